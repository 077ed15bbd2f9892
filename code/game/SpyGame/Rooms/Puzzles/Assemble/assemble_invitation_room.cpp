/*
 * Runs a puzzle in which scattered pieces are picked up, turned by quarter turns and dropped on
 * their places. A piece is paired through m_pairs with a twin item: the twin goes on the cursor
 * while the piece itself serves as its picture. Init reads the settings and finds the pieces,
 * BuildStartState locks some and scatters the others, and OnMouse and OnUseCursorItem carry the
 * play. A locked piece is a disabled one; once all are disabled, FinalArrangement and Complete end
 * the puzzle. The stacking order is rebuilt from m_initStacking with the pieces in m_loose on top.
 */
#include "spygame/puzzles/assemble_invitation_room.h"

#include "puzzle_helpers.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using puzzle_helpers::kAssembleCompleteItem;
using puzzle_helpers::kWhite;

namespace {

constexpr float kPulseSeconds = 0.4f;
constexpr float kPulseRest = 1.0f;
constexpr float kPulsePeak = 1.4f;
// A piece counts as upright while the cosine of its angle is above this.
constexpr float kUpright = 0.99f;

} // namespace

cAssembleInviationRoom::cAssembleInviationRoom(const CRoomServices& services)
    : cPiecesRoom(services)
    , m_pulse(m_transform)
{
}

cAssembleInviationRoom::~cAssembleInviationRoom() = default;

std::string cAssembleInviationRoom::GetClassName() const { return GetClassStaticName(); }

void cAssembleInviationRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (CanInit()) {
        CRoomBase::Init(dockets, cards);
        ReadSounds();
        m_pairs.Init(m_roomIni);
        ReadOptions();
        // Needs the count and the prefix that ReadOptions has just set. The last argument gives
        // each piece an entry in m_flags, which starts as not locked.
        FindPieces(m_count, m_prefix, true);
        m_pulse.SetParams(kPulseSeconds, kPulseRest, kPulsePeak, kPulseRest);
    }
    // The order recorded here is the one RebuildStacking and FinalArrangement return to.
    m_initStacking.clear();
    for (std::size_t i = 0; i < m_items.GetCount(); ++i)
        m_initStacking.push_back(m_items.GetAt(i)->GetName());
}

void cAssembleInviationRoom::Unload()
{
    cPiecesRoom::Unload();
    m_pulse.Stop();
    m_pulse.Clear();
    m_loose.clear();
    for (aSound** sound : {&m_grab, &m_placeBack, &m_lock, &m_rotate, &m_assembled})
        *sound = nullptr;
}

void cAssembleInviationRoom::ReadSounds()
{
    aSound** sounds[] = {&m_grab, &m_placeBack, &m_lock, &m_rotate, &m_assembled};
    const char* keys[] = {"letter_assemble_grab", "letter_assemble_placeback", "letter_assemble_lock",
        "letter_assemble_rotate", "letter_assemble_completed"};
    const bool hasSounds = m_roomIni.selectSection("Sounds");
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        *sounds[i] = nullptr;
        // A key the room does not set is no sound; one it sets to a sound the room lacks is named.
        if (hasSounds && m_roomIni.isKeyExist(keys[i]))
            *sounds[i] = FindSound(m_roomIni.getKey(keys[i]));
    }
}

void cAssembleInviationRoom::ReadOptions()
{
    // Defaults come first, so that a missing section or optional key leaves nothing over from an
    // earlier reading.
    m_count = 0;
    m_piecesToLock = 0;
    m_mainRoom.clear();
    m_prefix.clear();
    m_shadowPrefix.clear();
    m_itemsToResetColor.clear();
    m_returnPiecesBack = false;
    if (!m_roomIni.selectSection("OPTIONS")) {
        LogOnce("Room '" + m_name + "' has no section [OPTIONS]");
        return;
    }
    // These three are read whether set or not: the reader names a missing one.
    m_count = ReadPieceCount();
    // The piece count is the upper bound here, so it has to be read before this line.
    m_piecesToLock = static_cast<i16>(ReadCount("mPiecesToLock", m_count));
    m_shadowPrefix = m_roomIni.getKey("SnadowPrefix");
    if (m_roomIni.isKeyExist("mainRoom"))
        m_mainRoom = m_roomIni.getKey("mainRoom");
    if (m_roomIni.isKeyExist("prefix"))
        m_prefix = m_roomIni.getKey("prefix");
    if (m_roomIni.isKeyExist("ItemsToResetColor"))
        split_string_to_list(m_itemsToResetColor, m_roomIni.getKey("ItemsToResetColor"));
    if (m_roomIni.isKeyExist("ReturnPiecesBack"))
        m_returnPiecesBack = ReadFlag("ReturnPiecesBack", m_roomIni.getKey("ReturnPiecesBack"), false, true);
}

void cAssembleInviationRoom::ResetPuzzle()
{
    m_pulse.Stop();
    m_loose.clear();
    for (auto& [name, locked] : m_flags)
        locked = false;
    // Has to follow the clearing of m_loose, or the loose pieces would be lifted to the top again.
    RebuildStacking();
}

// Draws m_piecesToLock indices into m_pieces. If 1 and 5 are drawn from eight pieces, the second
// and the sixth are locked where they stand and lose their twins from the inventory, and the other
// six are hidden and scattered. With nothing to lock, the list stays empty and every piece is
// scattered.
void cAssembleInviationRoom::BuildStartState()
{
    std::vector<u16> drawn;
    if (m_piecesToLock != 0)
        generate_random_values(m_piecesToLock, static_cast<int>(m_pieces.size()), drawn);
    m_pulse.Clear();
    CInventory* inventory = CurrentInventory();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        CSpyItem& piece = *m_pieces[i];
        m_pairs.screenItems[piece.GetName()] = &piece;
        const std::string twinName = m_pairs.GetInventaryName(piece.GetName());
        CSpyItem* twin = nullptr;
        if (!twinName.empty()) {
            const bool held = inventory && inventory->HasItem(twinName);
            if (held)
                twin = TwinOf(piece);
            else if (!m_mainRoom.empty() && m_roomsManager) {
                // A twin the player does not hold yet is fetched from the main room by a
                // "room:item" reference. It is added before the piece is known to be drawn; the
                // removal below takes it out again if it is.
                twin = m_roomsManager->GetItemByRef(m_mainRoom + ":" + twinName);
                if (twin && inventory)
                    inventory->AddItem(twin);
            }
            // The entry is written even when no twin was found, and is then null.
            m_pairs.inventoryItems[twinName] = twin;
        }
        if (std::find(drawn.begin(), drawn.end(), static_cast<u16>(i)) != drawn.end()) {
            LockPiece(piece);
            piece.SetColor(kLockedTint, false);
            if (!m_returnPiecesBack)
                m_pulse.AddItem(&piece);
            if (inventory && !twinName.empty())
                inventory->RemoveItem(twinName);
        } else {
            ScatterPiece(piece);
        }
    }
    if (!m_returnPiecesBack)
        m_pulse.Start();
}

// Hides the piece, so OnMouse passes over it until it has been dropped in the room, and gives it a
// random quarter turn: 3 becomes three quarters of a circle. The angle, y and x are drawn in this
// order; changing it would change the layout that a given random sequence produces.
void cAssembleInviationRoom::ScatterPiece(CSpyItem& piece)
{
    piece.SetVisible(false);
    piece.SetAngle(static_cast<float>(random_int() & 3) * std::numbers::pi_v<float> / 2, false);
    // A room smaller than the 50-pixel margins gives a range of one place rather than none.
    const int width = std::max(1, static_cast<int>(GetWidth()) - 100);
    // With a height of 600 the range is 500, so a non-negative random number puts y between 50 and
    // 549.
    const int height = std::max(1, static_cast<int>(GetHeight()) - 100);
    const int y = random_int() % height + 50;
    const int x = random_int() % width + 50;
    piece.SetPosition(static_cast<float>(x), static_cast<float>(y), false);
}

// The disabled state is what counts as locked elsewhere: OnMouse skips such a piece and
// EveryPieceInPlace looks for nothing else. The position is left to the caller.
void cAssembleInviationRoom::LockPiece(CSpyItem& piece)
{
    m_flags[piece.GetName()] = true;
    piece.SetDisabled(true);
    piece.SetVisible(true);
    piece.SetShadowFollows(true);
}

RoomState cAssembleInviationRoom::Update(float seconds, bool paused)
{
    // The paused argument is not consulted for the pulse.
    m_pulse.Update(seconds);
    return CPuzzleRoom::Update(seconds, paused);
}

void cAssembleInviationRoom::DrawItems()
{
    CPuzzleRoom::DrawItems();
    // Drawn after the items, so that the pulsing pieces lie over them.
    m_pulse.Draw();
}

void cAssembleInviationRoom::OnMouse(float seconds)
{
    if (m_completed)
        return;
    CRoomBase::OnMouse(seconds);
    if (m_cursorItem || ButtonState(0) != 2)
        return;
    int x = 0, y = 0;
    GetMousePos(x, y);
    // Walks from the last item, which is the top of the stack, so that the uppermost of several
    // overlapping pieces is the one grabbed. The search ends there even if that piece has no twin.
    for (std::size_t i = m_items.GetCount(); i-- > 0;) {
        CSpyItem* item = m_items.GetAt(i);
        if (std::find(m_pieces.begin(), m_pieces.end(), item) == m_pieces.end() || item->IsDisabled()
            || !item->IsVisible() || !item->HitTest(x, y))
            continue;
        CSpyItem* twin = TwinOf(*item);
        if (!twin) {
            LogOnce("Room '" + m_name + "' has no twin of the piece '" + item->GetName() + "'");
            return;
        }
        SetItemOnCursor(twin, nullptr, nullptr);
        PlayOnce(m_grab);
        return;
    }
}

void cAssembleInviationRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // Pieces light up under the mouse only while nothing is carried.
    for (CSpyItem* piece : m_pieces)
        piece->SetHighlightOnHover(item == nullptr);
    if (CSpyItem* piece = PieceOfTwin(item)) {
        // Remembers the twin, so that TwinOf can find it when the piece is later picked up from
        // the room.
        m_pairs.inventoryItems[item->GetName()] = item;
        // The view hangs by its middle: a piece of 80 by 60 gets the offset -40, -30.
        const aVector2 centred{-static_cast<float>(piece->GetWidth()) / 2, -static_cast<float>(piece->GetHeight()) / 2};
        CPuzzleRoom::SetItemOnCursor(item, piece, &centred);
        return;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

// Handles a click made with a twin on the cursor. The right button turns the piece and wins if
// both are pressed; the left one drops it, which either locks it in its place or leaves it loose
// in the room. An item that is no piece's twin goes no further than the base class.
void cAssembleInviationRoom::OnUseCursorItem(float seconds)
{
    if (m_completed)
        return;
    CPuzzleRoom::OnUseCursorItem(seconds);
    const bool left = ButtonState(0) == 2;
    const bool right = ButtonState(1) == 2;
    CSpyItem* piece = m_cursorItem && (left || right) ? PieceOfTwin(m_cursorItem) : nullptr;
    if (!piece)
        return;
    if (right) {
        // The angle is never wrapped. Four turns give minus a full circle, which AcceptsDrop still
        // takes as upright because it compares the cosine.
        piece->SetAngle(piece->GetAngle() - std::numbers::pi_v<float> / 2, false);
        PlayOnce(m_rotate);
        return;
    }
    const bool locks = AcceptsDrop(*piece);
    // When pieces are to be returned, a drop off target is ignored here and the twin is not taken
    // off the cursor.
    if (!locks && m_returnPiecesBack)
        return;
    // Removed first in both cases: a locked piece must not stay in the list, and a loose one
    // dropped again must appear once, at its end.
    m_loose.erase(std::remove(m_loose.begin(), m_loose.end(), piece), m_loose.end());
    aSound* sound = nullptr;
    if (locks) {
        LockPiece(*piece);
        piece->SetColor(kLockedTint, false);
        const aVector2 target = TargetOf(*piece);
        piece->SetPosition(target.x, target.y, false);
        piece->SetInInventory(false);
        piece->SetShadowFollows(true);
        if (!m_returnPiecesBack) {
            // Only the piece just locked pulses; those before it are dropped.
            m_pulse.Clear();
            m_pulse.AddItem(piece);
            m_pulse.Start();
        }
        HideOutline(*piece);
        sound = m_lock;
    } else {
        m_loose.push_back(piece);
        m_items.MoveToTop(piece->GetName());
        piece->SetShadowFollows(false);
        // The room's rectangle on the screen: its offset and its size both scaled.
        const float left0 = m_offset.x * m_scale.x;
        const float top0 = m_offset.y * m_scale.y;
        const aVector2 at = piece->GetPosition();
        // Keeps the whole piece inside the room: with a left edge of 0, a room width of 800 and a
        // piece width of 120, x ends between 0 and 680.
        piece->SetPosition(clamp_value(at.x, left0, left0 + GetWidth() - piece->GetWidth()),
            clamp_value(at.y, top0, top0 + GetHeight() - piece->GetHeight()), false);
        sound = m_placeBack;
    }
    PlayOnce(sound);
    RebuildStacking();
    // A loose piece has to be visible, or OnMouse could not pick it up again.
    piece->SetVisible(true);
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (EveryPieceInPlace()) {
        FinalArrangement();
        Complete(kAssembleCompleteItem, m_assembled);
    }
}

// The distance is tested on each axis separately, so the accepted area is a square around the
// target. A cosine above 0.99 allows about 8 degrees either way; quarter turns give 1, 0 or -1, so
// only the upright one passes, rounding included.
bool cAssembleInviationRoom::AcceptsDrop(CSpyItem& piece)
{
    const aVector2 at = piece.GetPosition();
    const aVector2 target = TargetOf(piece);
    return std::fabs(at.x - target.x) < kLockDistance && std::fabs(at.y - target.y) < kLockDistance
        && std::cos(piece.GetAngle()) > kUpright;
}

// Lifting the names one by one in their recorded order restores that order: A, B, C ends with C on
// top. The loose pieces follow, the one dropped last being the highest.
void cAssembleInviationRoom::RebuildStacking()
{
    for (const std::string& name : m_initStacking)
        m_items.MoveToTop(name);
    for (const CSpyItem* piece : m_loose)
        if (piece)
            m_items.MoveToTop(piece->GetName());
}

// Sets every piece's lock, colour, place and angle whatever they were, so that playing to the end
// and solving give the same picture.
void cAssembleInviationRoom::FinalArrangement()
{
    for (const std::string& name : m_initStacking)
        m_items.MoveToTop(name);
    DisableSolve();
    for (CSpyItem* piece : m_pieces) {
        LockPiece(*piece);
        piece->SetColor(kWhite, false);
        const aVector2 target = TargetOf(*piece);
        piece->SetPosition(target.x, target.y, false);
        piece->SetAngle(0, false);
    }
    for (const std::string& name : m_itemsToResetColor)
        if (CSpyItem* item = FindItem(name))
            item->SetColor(kWhite, false);
}

// Twins leave the inventory and outlines are hidden here because pieces solved this way are never
// dropped by hand.
void cAssembleInviationRoom::SolvePuzzle()
{
    CInventory* inventory = CurrentInventory();
    for (CSpyItem* piece : m_pieces) {
        const std::string twinName = m_pairs.GetInventaryName(piece->GetName());
        if (inventory && !twinName.empty())
            inventory->RemoveItem(twinName);
        HideOutline(*piece);
    }
    FinalArrangement();
    Complete(kAssembleCompleteItem, m_assembled);
}
