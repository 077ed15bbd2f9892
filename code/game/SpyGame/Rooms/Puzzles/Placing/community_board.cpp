/*
 * Lets the player pin carried items onto a board. Init reads which names count as room items and
 * which as inventory items, the pairs that name the board item for each, and the hot spots for
 * dragging. On a drop OnUseCursorItem shows the board item if the mouse is in its zone; otherwise
 * a room item is sent back and an inventory item returns to the inventory.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

CCommunityBoardPuzzle::CCommunityBoardPuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
}

CCommunityBoardPuzzle::~CCommunityBoardPuzzle() = default;

std::string CCommunityBoardPuzzle::GetClassName() const { return GetClassStaticName(); }

void CCommunityBoardPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_put = FindSound("letter_put");
    m_roomItems.clear();
    m_invItems.clear();
    if (m_roomIni.selectSection("Options")) {
        if (m_roomIni.isKeyExist("RoomItems"))
            split_string_to_list(m_roomItems, m_roomIni.getKey("RoomItems"));
        if (m_roomIni.isKeyExist("InvItems"))
            split_string_to_list(m_invItems, m_roomIni.getKey("InvItems"));
    } else {
        LogOnce("Section Options not find !");
    }
    // The pairs add to what they hold: a second Init starts from none.
    m_pairs = cScreenInventaryPair{};
    if (m_roomIni.selectSection("ScreenInventaryPair"))
        m_pairs.Init(m_roomIni);
    else
        LogOnce("Section ScreenInventaryPair not find !");
    LoadHotSpots(m_hotSpots);
}

void CCommunityBoardPuzzle::OnUseCursorItem(float seconds)
{
    // The carried item and all that depends on its name are taken before the base call, which may
    // change the cursor. If the cursor item differs afterwards, the drop is left alone.
    CSpyItem* carried = m_cursorItem;
    const std::string name = carried ? carried->GetName() : std::string();
    const bool roomItem = carried && listed(m_roomItems, name);
    const bool invItem = carried && listed(m_invItems, name);
    const std::string boardName = carried ? m_pairs.GetInventaryName(name) : std::string();
    CPlacingRoom::OnUseCursorItem(seconds);
    if (!IsDrop() || !carried || m_cursorItem != carried || !(roomItem || invItem) || boardName.empty())
        return;
    CSpyItem* board = FindItem(boardName);
    if (!board)
        return;
    const aVector2 at = board->GetPosition();
    const int left = truncate_to_int(at.x);
    // Only the top moves by kZoneDrop and the height stays, so the whole zone shifts: a board item
    // at y 200 with height 50 takes drops from 200 + kZoneDrop to 249 + kZoneDrop.
    const int top = truncate_to_int(at.y) + kZoneDrop;
    const int width = static_cast<int>(std::lround(board->GetWidthF()));
    const int height = static_cast<int>(std::lround(board->GetHeightF()));
    int x = 0, y = 0;
    GetMousePos(x, y);
    if (x >= left && x < left + width && y >= top && y < top + height) {
        board->SetVisible(true);
        ClearCursor();
        // The room list is asked first, so a name in both lists is handled as a room item.
        PlayOnce(m_put);
    } else if (roomItem) {
        SendBack(carried);
    } else {
        if (CPersonage* personage = Personage())
            personage->GetInventory().AddItem(carried);
        ClearCursor();
    }
}

void CCommunityBoardPuzzle::DrawCursorItem()
{
    // In an active room the hot spots get the first chance to draw the item, and the base draws it
    // only when DragItem returns false.
    if (!IsActive() || !m_hotSpots.DragItem(m_cursorItem, GetServices().input))
        CPlacingRoom::DrawCursorItem();
}
