// The game's investigation's record: the investigation's, the clock's, then its own fields.
#include "spygame/model/marnoth_investigation.h"

#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

#include <cmath>

namespace {

// The game's own fields, read whole before any of them is applied.
struct OwnFields {
    u8 multiClickWarned = 0;
    u8 optionalPuzzleTipPending = 0;
    i16 clickLimit = 0;
    float clickWindow = 0;
    float penalty = 0;
    std::vector<std::string> noISpyRooms;
    CSpecialInfoSaver specialInfo;
    i32 comicPage = 0;
};

bool readOwnFields(aByteReader& in, OwnFields& fields)
{
    u32 count = 0;
    if (!in.readU8(fields.multiClickWarned) || !in.readU8(fields.optionalPuzzleTipPending) ||
        !in.readI16(fields.clickLimit) || !in.readFloat(fields.clickWindow) || !in.readFloat(fields.penalty) ||
        !in.readCount(count, 1))
        return false;
    fields.noISpyRooms.resize(count);
    for (std::string& name : fields.noISpyRooms) {
        if (!in.readString(name))
            return false;
    }
    if (!fields.specialInfo.Load(in))
        return false;
    // Saves made before the comic page was kept end here.
    if (in.remaining() != 0 && !in.readI32(fields.comicPage))
        return false;
    // Seconds the clock could not count would stop it or run it for good.
    if (!(std::fabs(fields.clickWindow) <= cClocks::kMaxRecordSeconds) ||
        !(std::fabs(fields.penalty) <= cClocks::kMaxRecordSeconds)) {
        a_log("CMarnothInvestigation: the saved clicks' window (%g s) or penalty (%g s) is no time; not loaded",
            static_cast<double>(fields.clickWindow), static_cast<double>(fields.penalty));
        return false;
    }
    return true;
}

std::vector<u8> recordOf(const cClocks& clock)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    clock.Save(out);
    return bytes;
}

} // namespace

bool CMarnothInvestigation::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // The investigation's part and the clock's apply as they are read; a refused rest takes them
    // back, so that a refused record changes nothing.
    std::vector<u8> before;
    aByteWriter kept(before);
    CInvestigation::SaveSelf(system, kept);
    const std::vector<u8> clockBefore = recordOf(m_clock);
    if (!CInvestigation::LoadSelf(system, in))
        return false;
    OwnFields fields;
    if (!m_clock.Load(in) || !readOwnFields(in, fields)) {
        aByteReader back(before.data(), before.size());
        CInvestigation::LoadSelf(system, back);
        aByteReader clockBack(clockBefore.data(), clockBefore.size());
        m_clock.Load(clockBack);
        return false;
    }

    m_multiClickWarned = fields.multiClickWarned;
    m_optionalPuzzleTipPending = fields.optionalPuzzleTipPending;
    m_clickLimit = fields.clickLimit;
    m_clickWindow = fields.clickWindow;
    m_penalty = fields.penalty;
    m_noISpyRooms.clear();
    for (const std::string& name : fields.noISpyRooms) {
        if (CBaseRoomBase* room = m_rooms->FindRoom(name))
            m_noISpyRooms.push_back(room);
        else
            a_log("CMarnothInvestigation. loading. Cann't find room: \"%s\" !", name.c_str());
    }
    ForgetClicks();
    if (m_currentRoom) {
        if (CPersonage* personage = m_personages->GetCurrentPersonage()) {
            CPersonage::CRoomInfo* optional = personage->GetOptionalRoomInfo();
            m_playGui->panel.SetOptionalTaskText(
                personage->GetOptionalRoomTask(), optional ? &optional->taskList : nullptr, m_currentRoom->GetName());
        }
    }
    m_specialInfo = std::move(fields.specialInfo);
    m_reopenPage = fields.comicPage;
    // A game saved with the Map button off where the map is the way on (as going back once left
    // it) goes on with the button as the rule has it now.
    const bool screenRoom =
        m_currentRoom == m_mapRoom || m_currentRoom == m_evidenceRoom || m_currentRoom == m_cardRoom;
    if (m_state != kInvReady && m_currentRoom && !screenRoom && m_roomStack.empty())
        UpdateMapButton();
    if (!HasKeyboardFocus())
        SetPause(true);
    return true;
}

void CMarnothInvestigation::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CInvestigation::SaveSelf(system, out);
    m_clock.Save(out);
    out.writeU8(m_multiClickWarned);
    out.writeU8(m_optionalPuzzleTipPending);
    out.writeI16(m_clickLimit);
    out.writeFloat(m_clickWindow);
    out.writeFloat(m_penalty);
    out.writeU32(static_cast<u32>(m_noISpyRooms.size()));
    for (const CBaseRoomBase* room : m_noISpyRooms)
        out.writeString(room->GetName());
    m_specialInfo.Save(out);
    const ScenePlayer& comics = m_playGui->scenePlayer;
    out.writeI32(comics.active ? comics.GetTargetPage() : 0);
}
