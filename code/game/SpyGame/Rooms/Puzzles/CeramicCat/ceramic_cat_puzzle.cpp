/*
 * Runs an assembly puzzle in which inventory items, the twins, stand for pieces of the scene.
 * BuildStartState puts some randomly drawn pieces in place and hides the others, whose twins wait
 * in the inventory. A carried twin is shown on the cursor as its piece or a turned view of it;
 * OnUseCursorItem turns it on a right press and fixes it on a left one. The last piece fixed leads
 * to FinalArrangement and Complete, which SolvePuzzle reaches too. A record is read into m_staged
 * first and takes effect only in ApplyOwnFields.
 */
#include "spygame/puzzles/ceramic_cat_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

using puzzle_helpers::kAssembleCompleteItem;
using puzzle_helpers::kWhite;

namespace {

constexpr const char* kPutSound = "ceramic_piece_put";

// Half the view's size, negated. The cast comes before the division and so keeps the half pixel: a
// view of 81 by 60 gives {-40.5, -30}.
aVector2 centredOn(const CSpyItem& view)
{
    return {-static_cast<float>(view.GetWidth()) / 2, -static_cast<float>(view.GetHeight()) / 2};
}

} // namespace

cCeramicCatPuzzle::cCeramicCatPuzzle(const CRoomServices& services)
    : cPiecesRoom(services)
{
}

cCeramicCatPuzzle::~cCeramicCatPuzzle() = default;

std::string cCeramicCatPuzzle::GetClassName() const { return GetClassStaticName(); }

void cCeramicCatPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_put = FindSound(kPutSound);
    m_pairs.Init(m_roomIni);
    ReadOptions();
    // Searches by m_count and m_prefix, so ReadOptions has to run before it.
    FindPieces(m_count, m_prefix, false);
}

void cCeramicCatPuzzle::Unload()
{
    cPiecesRoom::Unload();
    m_put = nullptr;
}

void cCeramicCatPuzzle::ReadOptions()
{
    // Cleared before the section is looked for: a room without [OPTIONS] then has no pieces,
    // instead of the values of an earlier Init.
    m_count = 0;
    m_rotatedCount = 0;
    m_piecesToLock = 0;
    m_mainRoom.clear();
    m_prefix.clear();
    m_shadowPrefix.clear();
    m_itemsToResetColor.clear();
    m_moveToFront = false;
    if (!check_room_section(m_roomIni, "OPTIONS", m_name))
        return;
    // These four are read whether set or not: the reader names a missing one.
    m_count = ReadPieceCount();
    m_rotatedCount = ReadCount("RotatedItemsCount", kMaxOrientations);
    // As many as there are pieces at most: every one locked leaves the room to its Solve.
    m_piecesToLock = static_cast<i16>(ReadCount("mPiecesToLock", m_count));
    m_mainRoom = m_roomIni.getKey("mainRoom");
    if (m_roomIni.isKeyExist("prefix"))
        m_prefix = m_roomIni.getKey("prefix");
    if (m_roomIni.isKeyExist("SnadowPrefix"))
        m_shadowPrefix = m_roomIni.getKey("SnadowPrefix");
    if (m_roomIni.isKeyExist("ItemsToResetColor"))
        split_string_to_list(m_itemsToResetColor, m_roomIni.getKey("ItemsToResetColor"));
    if (m_roomIni.isKeyExist("bMoveToFrontItems"))
        m_moveToFront = ReadFlag("bMoveToFrontItems", m_roomIni.getKey("bMoveToFrontItems"), false, false);
}

void cCeramicCatPuzzle::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CPuzzleRoom::Enter(investigationName, itemToPass);
    RefreshDependencyFlags();
}

// Pairs every piece with its twin, then either fixes the piece or hides it. If drawn holds 0 and
// 3, those two pieces are placed and their twins leave the inventory; the others are hidden and
// must be brought by their twins.
void cCeramicCatPuzzle::BuildStartState()
{
    std::vector<u16> drawn;
    // With nothing to lock, drawn stays empty and every piece starts hidden.
    if (m_piecesToLock != 0)
        generate_random_values(m_piecesToLock, static_cast<int>(m_pieces.size()), drawn);
    CInventory* inventory = CurrentInventory();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        CSpyItem& piece = *m_pieces[i];
        m_pairs.screenItems[piece.GetName()] = &piece;
        const std::string twinName = m_pairs.GetInventaryName(piece.GetName());
        if (!twinName.empty()) {
            CSpyItem* twin = nullptr;
            // A twin the player already holds is only looked up; otherwise it is fetched from the
            // main room by a "room:item" reference and added to the inventory.
            if (inventory && inventory->HasItem(twinName))
                twin = TwinOf(piece);
            else if (m_roomsManager) {
                twin = m_roomsManager->GetItemByRef(m_mainRoom + ":" + twinName);
                if (twin && inventory)
                    inventory->AddItem(twin);
            }
            // Written even when no twin was found, so the value can be null.
            m_pairs.inventoryItems[twinName] = twin;
        }
        if (std::find(drawn.begin(), drawn.end(), static_cast<u16>(i)) != drawn.end()) {
            PlacePiece(piece);
            // The twin may have been added a few lines above; a piece already in place must not
            // leave it to be carried.
            TakeTwin(piece);
        } else {
            piece.SetVisible(false);
        }
    }
}

void cCeramicCatPuzzle::TakeTwin(const CSpyItem& piece)
{
    CInventory* inventory = CurrentInventory();
    const std::string twinName = m_pairs.GetInventaryName(piece.GetName());
    if (inventory && !twinName.empty())
        inventory->RemoveItem(twinName);
}

void cCeramicCatPuzzle::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // Pieces light up under the pointer only while nothing is carried.
    for (CSpyItem* piece : m_pieces)
        piece->SetHighlightOnHover(item == nullptr);
    CSpyItem* piece = PieceOfTwin(item);
    if (!piece) {
        CPuzzleRoom::SetItemOnCursor(item, view, offset);
        return;
    }
    m_pairs.inventoryItems[item->GetName()] = item;
    const aVector2 centred = centredOn(*piece);
    CPuzzleRoom::SetItemOnCursor(item, piece, &centred);
    // The mask gives 0 to 3, so k is 1 to 4. A k above m_rotatedCount ends as the upright piece in
    // ViewOf: with a count of 2, the draws 1, 3 and 4 start upright and only 2 starts turned.
    ShowOrientation(*item, *piece, (random_int() & 3) + 1);
}

CSpyItem* cCeramicCatPuzzle::ViewOf(const CSpyItem& twin, CSpyItem& piece, int k)
{
    // An item past the room's orientations would show a turned piece that counts as upright.
    if (k < 2 || k > m_rotatedCount)
        return &piece;
    // Turned views are named after the twin: for k = 3, twin "ear" is shown by "ear_3". Without
    // such an item the piece itself serves.
    CSpyItem* view = FindOptionalItem(twin.GetName() + "_" + int_to_string(k));
    return view ? view : &piece;
}

void cCeramicCatPuzzle::ShowOrientation(CSpyItem& twin, CSpyItem& piece, int k)
{
    CSpyItem* view = ViewOf(twin, piece, k);
    // The new view takes over the place of the old one, so that a turn does not make the picture
    // jump.
    if (m_cursorView && m_cursorView != view) {
        const aVector2 at = m_cursorView->GetPosition();
        view->SetPosition(at.x, at.y, false);
    }
    const aVector2 centred = centredOn(*view);
    // The base is called directly, since this class's own SetItemOnCursor calls ShowOrientation
    // and the two would never end.
    CPuzzleRoom::SetItemOnCursor(&twin, view, &centred);
}

// No orientation is stored; it is found from the view on the cursor. 0 means that no twin is
// carried, 1 is upright, and 2 up to m_rotatedCount are the turned views. A missing view is
// replaced by the piece and so counts as 1.
int cCeramicCatPuzzle::CurrentOrientation()
{
    CSpyItem* piece = PieceOfTwin(m_cursorItem);
    if (!piece)
        return 0;
    for (int k = 2; k <= m_rotatedCount; ++k)
        if (m_cursorView && m_cursorView != piece && ViewOf(*m_cursorItem, *piece, k) == m_cursorView)
            return k;
    return 1;
}

void cCeramicCatPuzzle::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    const bool left = ButtonState(0) == 2;
    const bool right = ButtonState(1) == 2;
    CSpyItem* piece = m_cursorItem && (left || right) ? PieceOfTwin(m_cursorItem) : nullptr;
    if (!piece)
        return;
    if (right) {
        // Past the last orientation ViewOf falls back to the piece, which closes the circle: with
        // a count of 4, the step from 4 to 5 shows it upright again.
        ShowOrientation(*m_cursorItem, *piece, CurrentOrientation() + 1);
        return;
    }
    const aVector2 at = piece->GetPosition();
    const aVector2 target = TargetOf(*piece);
    // The two axes are tested apart, so the catching area is a square around the target. The
    // piece's own position can be used because the piece is itself the view while it is upright.
    if (std::fabs(at.x - target.x) >= kFixDistance || std::fabs(at.y - target.y) >= kFixDistance
        || CurrentOrientation() != 1 || !DependencyHolds(piece->GetName()))
        return;
    PlacePiece(*piece);
    // Carried again, the twin would take the fixed piece off its place as its view.
    TakeTwin(*piece);
    HideOutline(*piece);
    PlayOnce(m_put);
    // Goes through this class's override, which also turns the hover highlight back on.
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (EveryPieceInPlace()) {
        FinalArrangement();
        Complete(kAssembleCompleteItem, nullptr);
    }
}

void cCeramicCatPuzzle::FinalArrangement()
{
    DisableSolve();
    for (CSpyItem* piece : m_pieces)
        PlacePiece(*piece);
    for (const std::string& name : m_itemsToResetColor)
        if (CSpyItem* item = FindItem(name))
            item->SetColor(kWhite, false);
}

void cCeramicCatPuzzle::SolvePuzzle()
{
    // Twins still in the inventory go too, or they could be carried after the pieces are in place.
    for (CSpyItem* piece : m_pieces) {
        TakeTwin(*piece);
        HideOutline(*piece);
    }
    FinalArrangement();
    Complete(kAssembleCompleteItem, nullptr);
}

void cCeramicCatPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    // ReadOwnFields must follow the same order: the pending flag, then the pairs and the completed
    // flag only if the start state was built.
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_startStateToBuild ? 1 : 0);
    if (!m_startStateToBuild) {
        m_pairs.Save(out);
        out.writeU8(m_completed ? 1 : 0);
    }
}

bool cCeramicCatPuzzle::ReadOwnFields(aByteReader& in)
{
    CRoomItemLookup& rooms = SavedItemLookup();
    auto staged = std::make_unique<Staged>(Staged{false, false, m_pairs});
    u8 pending = 0;
    if (!in.readU8(pending))
        return false;
    staged->startStateToBuild = pending != 0;
    if (!staged->startStateToBuild) {
        u8 completed = 0;
        if (!staged->pairs.Load(in, rooms) || !in.readU8(completed))
            return false;
        staged->completed = completed != 0;
    }
    // Reached only when every read has succeeded; a record cut short leaves both the room and
    // m_staged as they were.
    m_staged = std::move(staged);
    return true;
}

void cCeramicCatPuzzle::ApplyOwnFields()
{
    // ApplyOwnFields empties m_staged at its end, so a second call without a new record changes
    // nothing.
    if (!m_staged)
        return;
    m_startStateToBuild = m_staged->startStateToBuild;
    // A room whose start state is still to be built has not been played.
    m_completed = !m_startStateToBuild && m_staged->completed;
    if (!m_startStateToBuild)
        m_pairs = m_staged->pairs;
    m_staged.reset();
    RefreshDependencyFlags();
}
