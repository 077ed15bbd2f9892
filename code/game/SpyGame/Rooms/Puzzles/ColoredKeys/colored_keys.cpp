/*
 * Runs a puzzle of six locks, won when each holds its own key turned to the face drawn for it at
 * the reset. OnUseCursorItem puts a carried key in; OnMouse turns it on a release and pulls it out
 * on a drag. CheckWin starts the door phase, and Update steps the phases from there: the door
 * timer, OpenLocks, then idle again. A press on the hose next runs the puddle and its part, up to
 * the completion item. SolvePuzzle fills the locks itself and ends in the same CheckWin.
 */
#include "spygame/puzzles/colored_keys.h"

#include "puzzle_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

using puzzle_helpers::kWhite;

namespace {

constexpr const char* kKeyPrefix = "COLOREDKEY";
constexpr const char* kKeysWinItem = "GAMEWIN";
constexpr const char* kKeysCompleteItem = "GAMECOMPLETE";
constexpr const char* kHose = "SHLANG";
// Indexed by face, so the order must follow the turns: TurnKey adds 1 and goes from 3 back to 0.
constexpr const char* kNumberImages[CColoredKeys::kFaceCount] = {"NUMBER_12", "NUMBER_3", "NUMBER_6", "NUMBER_9"};

// Gives the item name for a lock counted from 1. Part 0 is the body and kCentrePart the cover; the
// parts between are the key's pictures, one for each face, with part = face + 1. Lock 2, part 3 is
// "KEY2_3", shown at face 2.
std::string partName(int lock, int part)
{
    const std::string number = int_to_string(lock);
    if (part == 0)
        return "LOCK" + number;
    if (part == CColoredKeys::kCentrePart)
        return "LOCK_CENTER" + number;
    return "KEY" + number + "_" + int_to_string(part);
}

} // namespace

CColoredKeys::CColoredKeys(const CRoomServices& services)
    : CPuzzleRoom(services, true)
{
    ClearLocks();
}

void CColoredKeys::ClearLocks()
{
    // Always six: a room without its items still reads and writes whole records.
    m_locks.assign(kLockCount, CHardLock{});
    // Numbers start at 1 while the index starts at 0: the first lock is opened by key "1".
    for (int i = 0; i < kLockCount; ++i)
        m_locks[static_cast<std::size_t>(i)].ownNumber = int_to_string(i + 1);
}

CColoredKeys::~CColoredKeys() = default;

std::string CColoredKeys::GetClassName() const { return GetClassStaticName(); }

void CColoredKeys::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    // Emptied first, so that a room without the key does not keep the name from an earlier Init.
    m_mainRoomName.clear();
    if (!m_roomIni.selectSection("Settings"))
        a_log("CColoredKeys: roomIniFile - dont find section Settings");
    else if (m_roomIni.isKeyExist("main_room_name"))
        m_mainRoomName = m_roomIni.getKey("main_room_name");
    else
        LogOnce("Room '" + m_name + "' has no key 'main_room_name' in [Settings]");
    m_doorOpen = FindSound("door_open");
    m_keyInsert = FindSound("key_insert");
    m_keyOut = FindSound("key_out");
    m_keyRotate = FindSound("key_rotate");
    m_puddle = FindItem("PUDDLE");
    m_puddlePart = FindItem("PUDDLE_PART");
    m_puddleTimer = 0;
    m_partTimer = 0;
    // A record loaded before the first reset finds its six locks here.
    BuildLocks(false);
}

void CColoredKeys::ResetPuzzle()
{
    m_phase = kIdle;
    m_opened = false;
    m_reserved = true;
    m_justInserted = false;
    // The first press on a key after a reset must set its own box and starting point before it can
    // pull.
    m_dragDisarmed = true;
    m_doorTimer = 0;
    BuildLocks(true);
}

void CColoredKeys::Unload()
{
    CPuzzleRoom::Unload();
    // The items are gone until Init finds the new ones.
    ClearLocks();
    m_puddle = nullptr;
    m_puddlePart = nullptr;
    m_doorOpen = m_keyInsert = m_keyOut = m_keyRotate = nullptr;
}

// Rebuilds the locks from nothing, so inserted keys and turned faces are lost. With drawFaces
// false every start face is 0; otherwise each lock gets a drawn one, and two locks may share a
// face, since there are more locks than faces.
void CColoredKeys::BuildLocks(bool drawFaces)
{
    std::vector<u16> faces;
    if (drawFaces)
        generate_random_values(kLockCount, kFaceCount, faces);
    ClearLocks();
    for (int i = 0; i < kLockCount; ++i) {
        CHardLock& lock = m_locks[static_cast<std::size_t>(i)];
        lock.startFace = static_cast<std::size_t>(i) < faces.size() ? faces[static_cast<std::size_t>(i)] : 0;
        for (int part = 0; part < kPartCount; ++part) {
            CHardLock::Part& entry = lock.parts[static_cast<std::size_t>(part)];
            entry.item = FindItem(partName(i + 1, part));
            if (entry.item) {
                // The place is remembered apart from the item, because ShowKey puts the pictures
                // of other locks' keys there.
                const aVector2 at = entry.item->GetPosition();
                entry.x = at.x;
                entry.y = at.y;
            }
        }
        lock.numberImage = NumberImage(lock.startFace);
    }
}

// Gives null for a face out of range or a missing image; DrawItems then leaves that lock's number
// out.
aImage* CColoredKeys::NumberImage(i32 face)
{
    if (face < 0 || face >= kFaceCount)
        return nullptr;
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    const std::string name = kNumberImages[face];
    if (images && images->HasImage(name, m_name))
        return images->GetImage(name, m_name);
    LogOnce("Room '" + m_name + "' has no image '" + name + "'");
    return nullptr;
}

// Gives the number in the key's name, 4 for "COLOREDKEY4", and 0 for anything else, so callers can
// use the result as a condition.
int CColoredKeys::KeyOf(const CSpyItem* item)
{
    if (!item)
        return 0;
    for (int key = 1; key <= kLockCount; ++key)
        if (item->GetName() == kKeyPrefix + int_to_string(key))
            return key;
    return 0;
}

CColoredKeys::CHardLock* CColoredKeys::LockOfBody(const CSpyItem* item)
{
    for (CHardLock& lock : m_locks)
        if (item && lock.parts[0].item == item)
            return &lock;
    return nullptr;
}

CColoredKeys::CHardLock* CColoredKeys::LockOfKey(const CSpyItem* item)
{
    for (CHardLock& lock : m_locks)
        if (item && lock.keyItem == item)
            return &lock;
    return nullptr;
}

bool CColoredKeys::IsKeyInAnyLock(int key) const
{
    const std::string number = int_to_string(key);
    for (const CHardLock& lock : m_locks)
        if (lock.inserted && lock.keyNumber == number)
            return true;
    return false;
}

// The picture belongs to the key, the place to the lock. Key 3 in lock 5 at face 1 shows the item
// "KEY3_2" at the spot remembered for "KEY5_2". If the picture is missing, keyItem becomes null
// and the lock cannot be turned or pulled by its key.
void CColoredKeys::ShowKey(CHardLock& lock)
{
    if (lock.face < 0 || lock.face >= kFaceCount)
        return;
    lock.keyItem = FindItem("KEY" + lock.keyNumber + "_" + int_to_string(lock.face + 1));
    if (!lock.keyItem)
        return;
    const CHardLock::Part& place = lock.parts[static_cast<std::size_t>(lock.face + 1)];
    if (place.item)
        lock.keyItem->SetPosition(place.x, place.y, false);
    lock.keyItem->SetVisible(true);
}

void CColoredKeys::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // For a key the caller's view and offset are ignored; its own cursor picture is used instead.
    if (const int key = KeyOf(item)) {
        CSpyItem* picture = FindItem("CURSOR_KEY" + int_to_string(key));
        // Without its picture the key would be carried invisibly: the pointer stays.
        m_mouseSharedInside = picture == nullptr;
        const aVector2 none{0, 0};
        CPuzzleRoom::SetItemOnCursor(item, picture, &none);
        return;
    }
    if (!item)
        m_mouseSharedInside = true;
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void CColoredKeys::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    // Only a fresh press counts, and only between phases: once the door is opening or open, keys
    // no longer go in.
    if (!m_cursorItem || !m_hoveredItem || ButtonState(0) != aInputServer::Pressed || m_phase != kIdle || m_opened)
        return;
    const int key = KeyOf(m_cursorItem);
    CHardLock* lock = key ? LockOfBody(m_hoveredItem) : nullptr;
    if (!lock)
        return;
    TakeKey(*lock, key);
    CheckWin();
}

void CColoredKeys::TakeKey(CHardLock& lock, int key)
{
    // The keys stay in the inventory while they sit in the locks, so the same key could be
    // brought twice: one key item cannot be shown in two locks.
    if (lock.inserted || IsKeyInAnyLock(key))
        return;
    lock.inserted = true;
    // The release of this same click arrives over the lock later and would turn the key at once;
    // OnMouse uses the flag to ignore it.
    m_justInserted = true;
    lock.keyNumber = int_to_string(key);
    // The face is not reset on insertion: the key appears as the lock was last turned.
    ShowKey(lock);
    // Moved while m_cursorView still points to the picture, since emptying the cursor below
    // replaces it.
    if (m_cursorView)
        m_cursorView->SetPosition(kHiddenViewAt, kHiddenViewAt, false);
    WarpPointerTo(lock);
    SetItemOnCursor(nullptr, nullptr, nullptr);
    m_mouseSharedInside = true;
    PlayOnce(m_keyInsert);
}

void CColoredKeys::WarpPointerTo(const CHardLock& lock)
{
    // The press that put the key in ends here: a drag armed before it (its press far away)
    // must not read the pointer's jump as a pull, so the held button arms afresh where it
    // landed.
    m_dragDisarmed = true;
    const CHardLock::Part& body = lock.parts[0];
    aInputServer* input = GetServices().input;
    if (!body.item || !input)
        return;
    // Through the input server, which moves the system cursor too: the mouse then reports the
    // landing point, an input log records it and a replayed session lands there again.
    input->setMousePos(truncate_to_int(body.x + body.item->GetWidth() / 2),
        truncate_to_int(body.y + body.item->GetHeight() / 2));
}

void CColoredKeys::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);
    const int left = ButtonState(0);
    // The release that ends the inserting click is the first one, wherever it comes.
    const bool endsInsert = left == aInputServer::Released && m_justInserted;
    if (endsInsert)
        m_justInserted = false;
    if (left == aInputServer::Pressed && m_hoveredItem && m_hoveredItem->GetName() == kHose)
        StartPuddle();
    if (!m_hoveredItem)
        return;
    CPersonage* personage = Personage();
    if (personage)
        personage->SetFocusedItem(m_hoveredItem->GetName());

    const bool down = left == aInputServer::Pressed || left == aInputServer::Held;
    if (down && m_phase == kIdle && !m_opened) {
        if (CHardLock* lock = LockOfKey(m_hoveredItem))
            Drag(*lock);
    } else {
        // A button that is up, or a phase that allows no dragging, ends the drag, so the next
        // press starts from its own point.
        m_dragDisarmed = true;
    }

    // Turning happens on the release, so that a press can still become a pull. The release that
    // ends an insertion is left out.
    if (left != aInputServer::Released || m_phase != kIdle || m_opened || endsInsert)
        return;
    for (CHardLock& lock : m_locks) {
        if (lock.parts[0].item != m_hoveredItem && lock.keyItem != m_hoveredItem)
            continue;
        // After a pull the same button's release may come over this lock; it is empty then and is
        // not turned.
        if (lock.inserted)
            TurnKey(lock);
        CheckWin();
        return;
    }
}

// Works over several frames. The first call only notes the press and a box centred on it; later
// calls compare the pointer with both. kPullDistance must stay below half of kDragBox, or the
// pointer would leave the box before it had gone far enough to pull.
void CColoredKeys::Drag(CHardLock& lock)
{
    int x = 0, y = 0;
    GetMousePos(x, y);
    if (m_dragDisarmed) {
        m_dragDisarmed = false;
        m_boxX = static_cast<i16>(x - kDragBox / 2);
        m_boxY = static_cast<i16>(y - kDragBox / 2);
        m_boxWidth = kDragBox;
        m_boxHeight = kDragBox;
        m_pressX = x;
        m_pressY = y;
        return;
    }
    // Wide arithmetic: the box and the press come from a record as well as from play.
    const i64 boxX = m_boxX, boxY = m_boxY;
    const bool inside = x >= boxX && x < boxX + m_boxWidth && y >= boxY && y < boxY + m_boxHeight;
    if (!inside) {
        // Out of the box the drag is given up, and the next call sets a new box where the pointer
        // is then.
        m_dragDisarmed = true;
        return;
    }
    if (std::llabs(i64{x} - m_pressX) > kPullDistance || std::llabs(i64{y} - m_pressY) > kPullDistance) {
        PullKey(lock);
        m_dragDisarmed = true;
    }
}

void CColoredKeys::PullKey(CHardLock& lock)
{
    if (!lock.inserted)
        return;
    lock.inserted = false;
    // The click that put a key in cannot end once the key is out again.
    m_justInserted = false;
    if (lock.keyItem)
        lock.keyItem->SetVisible(false);
    lock.keyItem = nullptr;
    // The number is still there although the key is out, and it names the item to put back on the
    // cursor.
    const std::string keyName = kKeyPrefix + lock.keyNumber;
    if (!m_mainRoomName.empty() && m_roomsManager) {
        if (m_roomsManager->RoomHasItem(m_mainRoomName, keyName))
            SetItemOnCursor(m_roomsManager->GetRoomItem(m_mainRoomName, keyName), nullptr, nullptr);
        else
            LogOnce("Room '" + m_mainRoomName + "' has no item '" + keyName + "'");
    }
    // The cover shows for faces 1 and 3 and is hidden for 0 and 2. The lock keeps its face without
    // a key, so this is how an empty lock is left.
    if (CSpyItem* cover = lock.parts[kCentrePart].item)
        cover->SetVisible(lock.face == 1 || lock.face == 3);
    PlayOnce(m_keyOut);
}

void CColoredKeys::TurnKey(CHardLock& lock)
{
    if (lock.face < 0 || lock.face >= kFaceCount)
        return;
    lock.face = (lock.face + 1) % kFaceCount;
    // Hidden before ShowKey, which replaces keyItem; afterwards nothing would lead to the old
    // picture and it would stay on screen.
    if (lock.keyItem)
        lock.keyItem->SetVisible(false);
    ShowKey(lock);
    PlayOnce(m_keyRotate);
}

void CColoredKeys::CheckWin()
{
    if (m_opened || m_phase == kDoorOpening || m_completed)
        return;
    // One lock that is empty, holds another key or stands at a wrong face is enough to stop. Lock
    // 2 with start face 3 needs key "2" turned to face 3.
    for (const CHardLock& lock : m_locks)
        if (!lock.inserted || lock.keyNumber != lock.ownNumber || lock.face != lock.startFace)
            return;
    // Solve withdrawn, the text hints left as they were.
    if (m_playGui) {
        m_playGui->panel.SetSolveButtonVisible(false);
        m_playGui->message.Close();
    }
    m_properties.m_solveEnabled = false;
    for (const char* hint : {"#N_HINT_TEXT", "#N_HINT_TEXT1"})
        if (CSpyItem* item = FindOptionalItem(hint))
            item->SetVisible(false);
    m_phase = kDoorOpening;
    // The wait follows the length of the door sound, with a fixed time when the room has none.
    m_doorTimer = m_doorOpen ? kDoorShare * m_doorOpen->getLength() : kDoorSeconds;
    PlayOnce(m_doorOpen);
    m_puddleTimer = kPuddleSeconds;
    m_partTimer = kPartSeconds;
    ScalePuddle(m_puddle, kPuddleStartScale, kPuddleStartScale);
    m_completed = true;
}

void CColoredKeys::ScalePuddle(CSpyItem* item, float x, float y)
{
    if (!item)
        return;
    // Sizes are given in room units and brought to the screen scale here.
    const cRoomTransform transform(&m_offset, &m_scale);
    item->SetScale(transform.SizeToScreen(x, y), false, false);
}

void CColoredKeys::StartPuddle()
{
    // Before the door has opened the hose has nothing to fill, and once the puddle spreads a
    // second press would only cut its growth short.
    const CSpyItem* complete = FindOptionalItem(kKeysCompleteItem);
    if (!m_opened || m_phase != kIdle || (complete && complete->IsVisible()))
        return;
    // Set here, not only when the door opened: a continued game saved in between has them too.
    m_puddleTimer = kPuddleSeconds;
    m_partTimer = kPartSeconds;
    ScalePuddle(m_puddle, kPuddleStartScale, kPuddleStartScale);
    m_phase = kPuddleGrowing;
}

RoomState CColoredKeys::Update(float seconds, bool paused)
{
    // The base goes first, and the phases advance only while the room is entered; in other states
    // the timers stand still.
    const RoomState state = CPuzzleRoom::Update(seconds, paused);
    if (state != kRoomEntered)
        return state;
    switch (m_phase) {
    case kDoorOpening:
        m_doorTimer -= seconds;
        // Only the phase changes here; the locks open on the next update.
        if (m_doorTimer < 0)
            m_phase = kDoorOpened;
        break;
    case kDoorOpened:
        OpenLocks();
        break;
    case kPuddleGrowing:
        StepPuddle(seconds);
        break;
    case kPartGrowing:
        StepPart(seconds);
        break;
    default:
        break;
    }
    return state;
}

void CColoredKeys::OpenLocks()
{
    m_opened = true;
    for (CHardLock& lock : m_locks) {
        lock.face = kOpenFace;
        if (lock.keyItem)
            lock.keyItem->SetVisible(false);
        for (const CHardLock::Part& part : lock.parts)
            if (part.item)
                part.item->SetVisible(false);
    }
    ShowWinItem(kKeysWinItem);
    // Idle together with m_opened is the state StartPuddle waits for.
    m_phase = kIdle;
}

void CColoredKeys::StepPuddle(float seconds)
{
    m_puddleTimer -= seconds;
    // The angle falls from a quarter circle to 0 as the timer runs out, so e rises from 0 to 1,
    // fast at first and slowly at the end. Halfway through, e is already about 0.71.
    const float e = std::cos(m_puddleTimer * (std::numbers::pi_v<float> / 2) / kPuddleSeconds);
    if (m_puddle) {
        const float scale = kPuddleStartScale + (1 - kPuddleStartScale) * e;
        ScalePuddle(m_puddle, scale, scale);
        const cRoomTransform transform(&m_offset, &m_scale);
        const aVector2 initial = m_puddle->GetInitialPosition();
        const aVector2 at = transform.ToScreen(initial.x, initial.y);
        // The shift makes up for the missing size, so that the puddle spreads from its middle.
        // With a width of 200 and e at 0.71, it stands 29 to the right of its final place.
        m_puddle->SetPosition(at.x + static_cast<float>(m_puddle->GetWidth() / 2) * (1 - e),
            at.y + static_cast<float>(m_puddle->GetHeight() / 2) * (1 - e), false);
    }
    // The phase goes on even without a puddle item, so a room lacking it still reaches the
    // completion item.
    if (m_puddleTimer >= 0)
        return;
    if (m_puddle)
        m_puddle->SetScale({1, 1}, false, false);
    if (m_puddlePart) {
        ScalePuddle(m_puddlePart, 1, kPartStartHeight);
        m_puddlePart->SetVisible(true);
    }
    m_phase = kPartGrowing;
}

void CColoredKeys::StepPart(float seconds)
{
    m_partTimer -= seconds;
    const float e = std::cos(m_partTimer * (std::numbers::pi_v<float> / 2) / kPartSeconds);
    // Only the height grows; the width is full from the start.
    ScalePuddle(m_puddlePart, 1, kPartStartHeight + (1 - kPartStartHeight) * e);
    if (m_partTimer >= 0)
        return;
    // Once visible, this item also keeps StartPuddle from running the puddle again.
    ShowWinItem(kKeysCompleteItem);
    if (m_puddlePart)
        m_puddlePart->SetScale({1, 1}, false, false);
    m_phase = kIdle;
}

void CColoredKeys::DrawItems()
{
    CPuzzleRoom::DrawItems();
    if (m_opened)
        return;
    for (const CHardLock& lock : m_locks) {
        const CHardLock::Part& body = lock.parts[0];
        if (!lock.numberImage || !body.item)
            continue;
        // Centres the number on the body, then moves it 5 to the left: a body 100 wide and an
        // image 20 wide give 50 - 10 - 5 = 35.
        const int dx = body.item->GetWidth() / 2 - lock.numberImage->width() / 2 - 5;
        lock.numberImage->drawAt(body.x + static_cast<float>(dx), body.y - 7, kWhite);
    }
}

void CColoredKeys::SetOffset(aVector2 offset, const aRect16* clip)
{
    // Taken from the old m_offset, so it must come before the base call. The remembered places are
    // screen positions and move by the difference: from 10 to 30 they shift by 20.
    const aVector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
    for (CHardLock& lock : m_locks)
        for (int part = 0; part < kCentrePart; ++part) {
            lock.parts[static_cast<std::size_t>(part)].x += d.x;
            lock.parts[static_cast<std::size_t>(part)].y += d.y;
        }
    CPuzzleRoom::SetOffset(offset, clip);
}

bool CColoredKeys::CanShowHint()
{
    // From the winning turn on there is nothing left to hint at in the locks.
    if (m_opened || m_phase == kDoorOpening)
        return false;
    return CPuzzleRoom::CanShowHint();
}

void CColoredKeys::SolvePuzzle()
{
    SetItemOnCursor(nullptr, nullptr, nullptr);
    m_mouseSharedInside = true;
    CPersonage* personage = Personage();
    if (personage)
        for (int key = 1; key <= kLockCount; ++key) {
            // Keys sitting in locks are still in the inventory, so the solved puzzle has to take
            // them out here.
            const std::string name = kKeyPrefix + int_to_string(key);
            if (personage->GetInventory().HasItem(name))
                personage->GetInventory().RemoveItem(name);
        }
    // A loop of its own, before any key is shown. If lock 2 held key 1, hiding its old picture
    // after lock 1 had been filled could hide the very picture lock 1 had just shown.
    for (CHardLock& lock : m_locks)
        if (lock.keyItem)
            lock.keyItem->SetVisible(false);
    for (CHardLock& lock : m_locks) {
        lock.inserted = true;
        lock.keyNumber = lock.ownNumber;
        lock.face = lock.startFace;
        ShowKey(lock);
    }
    m_justInserted = false;
    m_dragDisarmed = true;
    // The loop above has met every condition CheckWin tests, so this starts the same door phase as
    // a win by hand.
    CheckWin();
}
