/*
 * Walks through the game's tips in a fixed order and opens the first one that fits the current
 * room and that the play interface agrees to show. Init decides whether the walk runs at all.
 * Update then goes from the tips of the map, evidence and card screens to those of play rooms, the
 * introductions and last the disabled hints. Each step returns true once a balloon is up, which
 * ends the walk, so one call opens at most one. The requests end in Opened, which logs a tip and
 * passes the answer back.
 */
#include "spygame/model/tip_events.h"

#include "ox3k/util/a_log.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/inventory.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/model/running_game.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/scene/spy_item.h"

namespace {

// The tips' names, made once: the walk asks for them every frame.
const std::string kGlobalMap = "global_map";
const std::string kEvidenceClickRoom = "evidence_room_click_room";
const std::string kEvidenceClickClue = "evidence_room_click_clue";
const std::string kCardClickCard = "card_room_click_card";
const std::string kItemsList = "items_list";
const std::string kUseHints = "use_hints";
const std::string kFirstOptionalPuzzle = "FirstOptionalPuzzleMessage";
const std::string kClock = "clock";
const std::string kEvidenceIntro = "evidence_room_intro";
const std::string kCardIntro = "card_room_intro";
const std::string kInventory = "inventory";
const std::string kBonusRoom = "bonus_room";
const std::string kClickDisabledHints = "click_disabled_hints";
const std::string kClickHintsOnMap = "click_hints_on_map";

// The screen rooms' class names.
constexpr const char* kDocketsClass = "InvDockets";
constexpr const char* kCardsClass = "InvCards";
constexpr const char* kMapClass = "GlobalMap";

} // namespace

CTipEvents::CTipEvents(ProfilesManager& profiles)
    : CInvestigationTipEvents(kKey)
    , m_profiles(profiles)
{
}

// Tips need both the interface and a CMarnothInvestigation; with another kind of investigation the
// cast gives null and Update does nothing. The later steps use both pointers without testing them
// again, relying on m_enabled.
void CTipEvents::Init(CPlayGameGui* playGui, CInvestigation* investigation)
{
    m_playGui = playGui;
    m_investigation = dynamic_cast<CMarnothInvestigation*>(investigation);
    m_enabled = m_playGui && m_investigation;
}

void CTipEvents::Reset()
{
    m_savedFlag = 0;
}

bool CTipEvents::Update(float)
{
    if (!m_enabled || !m_profiles.Current().showTips)
        return false;
    CBaseRoomBase* room = m_investigation->GetCurrentRoom();
    // No tip opens while an item hangs on the cursor, nor, below, while the running game is in its
    // help state.
    if (!room || room->GetItemOnCursor())
        return false;
    if (const CRunningGame* game = m_investigation->GetRunningGame(); game && game->GetState() == CRunningGame::kHelp)
        return false;

    const std::string className = room->GetClassName();
    if (ShowScreenRoomTips(*room, className))
        return true;
    // A play room is any room other than the map, evidence and card rooms.
    const bool playRoom = room != m_investigation->GetMapRoom() && room != m_investigation->GetEvidenceRoom() &&
                          room != m_investigation->GetCardRoom();
    if (playRoom) {
        if (ShowTip(kItemsList))
            return true;
        // The condition must stand before ShowTip, here and in the tests below: ShowTip opens the
        // balloon as it is asked, so the other order would show it in the wrong room.
        if (room->CanShowHint() && ShowTip(kUseHints))
            return true;
        CInvestigationPersonages* personages = m_investigation->GetPersonages();
        auto* personage = dynamic_cast<CMarnothPersonage*>(personages ? personages->GetCurrentPersonage() : nullptr);
        // While the room is not a timed one, or its optional part is already done, the request
        // stays pending and the walk goes on to the clock tip.
        if (m_investigation->IsOptionalPuzzleTipPending() && m_investigation->IsTimedRoom(room) && personage &&
            !personage->IsOptionalRoomDone(room->GetName())) {
            // Asked for once per game, whether or not its balloon opens; the walk ends here
            // with what the balloon did, so that the investigation waits for a balloon only
            // when one is up.
            const bool shown = ShowTip(kFirstOptionalPuzzle);
            m_investigation->ClearOptionalPuzzleTipPending();
            return shown;
        }
        if (ShowTip(kClock))
            return true;
    }
    if (ShowIntroTips(*room))
        return true;
    return ShowDisabledHintsTips(*room, className);
}

// Tips that point at something on the map, evidence or card screen. The map is known by its
// pointer, the other two by class name. A failed cast or a missing item just passes to the next
// tip.
bool CTipEvents::ShowScreenRoomTips(const CBaseRoomBase& room, const std::string& className)
{
    if (&room == m_investigation->GetMapRoom()) {
        const auto* map = dynamic_cast<const CGlobalMap*>(&room);
        if (map && ShowTipAtItem(kGlobalMap, map->m_suggestedLocation))
            return true;
    }
    if (className == kDocketsClass) {
        if (const auto* dockets = dynamic_cast<const CInvDockets*>(m_investigation->GetEvidenceRoom())) {
            // The room button's tip has precedence; the docket's is asked for only when the first
            // did not open.
            if (ShowTipAtItem(kEvidenceClickRoom, dockets->m_tipRoomButton) ||
                ShowTipAtItem(kEvidenceClickClue, dockets->m_tipDocket))
                return true;
        }
    }
    if (className == kCardsClass) {
        const auto* cards = dynamic_cast<const CInvCards*>(m_investigation->GetCardRoom());
        if (cards && ShowTipAtItem(kCardClickCard, cards->m_tipCard))
            return true;
    }
    return false;
}

// Introduces what has become available: an unlocked evidence or card room, then an inventory with
// something in it. These may open in any room, while the bonus tip needs the map and its visible
// confirm button.
bool CTipEvents::ShowIntroTips(const CBaseRoomBase& room)
{
    if (!m_investigation->IsEvidenceRoomLocked() && ShowTip(kEvidenceIntro))
        return true;
    if (!m_investigation->IsCardRoomLocked() && ShowTip(kCardIntro))
        return true;
    CInvestigationPersonages* personages = m_investigation->GetPersonages();
    const CPersonageInventory* inventory = personages ? personages->GetCurrentInventory() : nullptr;
    if (inventory && inventory->GetCount() > 0 && ShowTip(kInventory))
        return true;
    return &room == m_investigation->GetMapRoom() && m_playGui->panel.IsBonusConfirmButtonVisible() &&
           ShowTip(kBonusRoom);
}

// Runs only while the panel reports that a hint is unavailable. A room with m_solveEnabled gets
// its own tip first; if that does not open, the three screen classes can still get the map one.
bool CTipEvents::ShowDisabledHintsTips(CBaseRoomBase& room, const std::string& className)
{
    if (m_playGui->panel.GetState() != CDialogSpyGamePanel::ResultHintUnavailable)
        return false;
    const CRoomPropertys* properties = room.GetProperties();
    if (properties && properties->m_solveEnabled && ShowTip(kClickDisabledHints))
        return true;
    const bool screenRoom = className == kDocketsClass || className == kCardsClass || className == kMapClass;
    return screenRoom && ShowTip(kClickHintsOnMap);
}

// Opens a tip at the middle of an item; without an item there is no tip. The cast drops the
// fraction: an item at x 100 with width 51 gives 125.5, so 125.
bool CTipEvents::ShowTipAtItem(const std::string& tip, const CSpyItem* item)
{
    if (!item || !m_playGui)
        return false;
    const aVector2 at = item->GetPosition();
    const int x = static_cast<int>(at.x + static_cast<float>(item->GetWidth()) / 2);
    const int y = static_cast<int>(at.y + static_cast<float>(item->GetHeight()) / 2);
    return Opened(tip, m_playGui->ShowTip(tip, x, y, {}));
}

// For tips tied to no item: -1, -1 is passed in place of a position.
bool CTipEvents::ShowTip(const std::string& tip)
{
    return Opened(tip, m_playGui->ShowTip(tip, -1, -1, {}));
}

// Logs only a balloon that opened, since the walk asks again every frame and refusals would flood
// the log.
bool CTipEvents::Opened(const std::string& tip, bool opened)
{
    if (opened)
        a_log("CTipEvents. Tip '%s'", tip.c_str());
    return opened;
}

// A failed read leaves the flag as it was.
bool CTipEvents::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    u8 flag = 0;
    if (!in.readU8(flag))
        return false;
    m_savedFlag = flag;
    return true;
}

// Writes the single byte LoadSelf reads; the two must change together, or whatever follows in the
// save is read from the wrong place.
void CTipEvents::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU8(m_savedFlag);
}
