#include "spygame/puzzles/puzzle_box_door.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kCurveSection = "FadeInterpolyator";
constexpr const char* kBoxDoorWinItem = "COMPLETE";

} // namespace

cPuzzleBoxDoor::cPuzzleBoxDoor(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
}

cPuzzleBoxDoor::~cPuzzleBoxDoor() = default;

std::string cPuzzleBoxDoor::GetClassName() const { return GetClassStaticName(); }

CSpyItem* cPuzzleBoxDoor::ItemNamed(const std::string& name)
{
    return name.empty() ? nullptr : FindItem(name);
}

void cPuzzleBoxDoor::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);

    m_keyInDoor = m_cursorKey = m_lastFrame = nullptr;
    m_keyName.clear();
    m_cursorKeyDelta = {0, 0};
    m_waitTime = 0;
    m_turns = 0;
    m_frames.Clear();
    m_frames.time = -1;

    aOptionsFile& ini = m_roomIni;
    if (ini.selectSection("Options")) {
        // Read as the room's data has always been read: a missing key is the ini reader's log
        // line and an empty value.
        m_keyInDoor = ItemNamed(ini.getKey("KeyInDoor"));
        m_keyName = ini.getKey("Key");
        m_cursorKey = ItemNamed(ini.getKey("CursorKey"));
        m_cursorKeyDelta = ReadOffset("CursorKeyDelta", ini.getKey("CursorKeyDelta"));
        m_waitTime = FiniteSeconds(parse_float(ini.getKey("timeOfWaitKeyInDoor")), "timeOfWaitKeyInDoor");
        HeldNumbers numbers = Numbers();
        m_turns = numbers.Whole("nKeyRotating", ini.getKey("nKeyRotating"), 0, {1, kMaxKeyTurns}, 1);
        const float fadingTime = numbers.Float("FadingTime", ini.getKey("FadingTime"), 0, SecondsRange(), 0);
        const std::string lastSound = ini.getKey("LastFrameSound");
        std::vector<std::string> frames;
        split_string_to_list(frames, ini.getKey("Frames"));

        if (frames.empty())
            LogOnce("Room '" + m_name + "' names no Frames: the door stays shut");
        else if (frames.size() < 2)
            LogOnce("Room '" + m_name + "' names one picture in Frames: the key is hidden when it has faded in");
        if (!frames.empty()) {
            for (std::size_t i = 0; i + 1 < frames.size(); ++i)
                m_frames.AddSimpleFadeShow(ItemNamed(frames[i]), fadingTime, nullptr);
            m_lastFrame = ItemNamed(frames.back());
            aSound* sound = lastSound.empty() ? nullptr : FindSound(lastSound);
            if (ini.selectSection(kCurveSection)) {
                m_frames.AddFadeInterpolyator(m_lastFrame, kCurveSection, ini, sound);
            } else {
                // A curve without knots: the last picture shows at once, with its sound.
                LogOnce("Room '" + m_name + "' has no [FadeInterpolyator]: the last picture shows at once");
                const std::string empty = std::string("[") + kCurveSection + "]\n";
                aOptionsFile flat;
                flat.loadText(empty.c_str(), static_cast<u32>(empty.size()), "flat curve");
                m_frames.AddFadeInterpolyator(m_lastFrame, kCurveSection, flat, sound);
            }
        }
    } else {
        LogOnce("Room '" + m_name + "' has no [Options]: no key and no door");
    }

    m_rotateSound = FindSound("key_rotate_in_door");
    m_openSound = FindSound("key_door_open");
    ResetKey();
}

void cPuzzleBoxDoor::Unload()
{
    CPuzzleRoom::Unload();
    m_keyInDoor = m_cursorKey = m_lastFrame = nullptr;
    m_frames.Clear();
    m_frames.time = -1;
    m_rotateSound = m_openSound = nullptr;
}

void cPuzzleBoxDoor::ResetKey()
{
    // The first turn is the key's own animation; below one turn there is nothing more to wait
    // for (counting down from zero would still turn it once more).
    m_turnsLeft = std::max(m_turns, 1) - 1;
    m_keyTimer = m_turnsLeft > 0 ? 0.0f : -1.0f;
}

void cPuzzleBoxDoor::ResetPuzzle()
{
    ResetKey();
    m_frames.time = -1;
}

void cPuzzleBoxDoor::TurnKey(float seconds)
{
    if (m_keyTimer == -1.0f) {
        m_keyInDoor->SetPaused(true, false);
        // Without pictures the sequence would end as soon as it starts and start again on the
        // next frame, its sound with it.
        if (m_frames.GetEffectsCount() == 0)
            return;
        m_frames.Start();
        PlayOnce(m_openSound);
        return;
    }
    m_keyTimer += seconds;
    if (!(m_keyTimer > m_waitTime))
        return;
    PlayOnce(m_rotateSound);
    m_keyInDoor->RestartAnimation(false);
    --m_turnsLeft;
    m_keyTimer = m_turnsLeft <= 0 ? -1.0f : 0.0f;
}

void cPuzzleBoxDoor::ShowKeyAt(int index)
{
    if (!m_keyInDoor)
        return;
    if (index == 0 && m_frames.time != -1.0f) {
        const float progress = m_frames.GetEffectProgress(0);
        const int alpha = std::clamp(static_cast<int>((1.0f - progress) * 255.0f), 0, 255);
        m_keyInDoor->SetColor(color_with_alpha(m_keyInDoor->GetColor(), static_cast<u8>(alpha)), false);
        return;
    }
    // Also once a single picture has faded in: a key left in the door would start the pictures
    // over.
    m_keyInDoor->SetVisible(false);
}

RoomState cPuzzleBoxDoor::Update(float seconds, bool paused)
{
    const float dt = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    if (m_frames.time == -1.0f) {
        if (m_keyInDoor && m_keyInDoor->IsVisible()) {
            if (!m_keyInDoor->IsPlaying())
                TurnKey(dt);
        } else if (m_lastFrame && m_lastFrame->IsVisible() && !m_completed) {
            Complete(kBoxDoorWinItem, nullptr);
        }
    } else {
        const int index = m_frames.Update(dt);
        ShowKeyAt(index);
    }
    return CBaseRoomBase::Update(seconds, paused);
}

void cPuzzleBoxDoor::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    if (item && m_cursorKey && !m_keyName.empty() && item->HasName(m_keyName)) {
        m_mouseSharedInside = false;
        CPuzzleRoom::SetItemOnCursor(item, m_cursorKey, &m_cursorKeyDelta);
        return;
    }
    // Also the key without its cursor picture: carried as given, the pointer showing.
    m_mouseSharedInside = true;
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void cPuzzleBoxDoor::RepaintFrames()
{
    int running = -1;
    for (std::size_t i = 0; i < m_frames.GetEffectsCount(); ++i) {
        cAutoFramesChanging::cEffect* effect = m_frames.GetEffect(i);
        // Not begun: as the start left it (shown, transparent). Begun: at its point, without
        // the sound that starts with it.
        if (effect->GetElapsed() > 0.0f) {
            if (CSpyItem* item = effect->GetItem())
                item->SetVisible(true);
            effect->Update(0.0f);
        } else
            effect->Restart();
        if (running < 0 && !effect->IsFinished())
            running = static_cast<int>(i);
    }
    ShowKeyAt(running < 0 ? static_cast<int>(m_frames.GetEffectsCount()) : running);
}

void cPuzzleBoxDoor::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    m_frames.Save(out);
    CRoomBase::SaveSelf(system, out);
}

bool cPuzzleBoxDoor::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    std::vector<u8> before;
    aByteWriter kept(before);
    m_frames.Save(kept);
    // A bad or cut blob fails the reader and changes nothing.
    if (!m_frames.Load(in))
        return false;
    // The game room's record refuses itself whole; the pictures then go back to what they were.
    if (!CPuzzleRoom::LoadSelf(system, in)) {
        m_frames.Load(before.data(), before.size());
        return false;
    }
    ResetKey();
    if (m_frames.time != -1.0f)
        RepaintFrames();
    return true;
}
