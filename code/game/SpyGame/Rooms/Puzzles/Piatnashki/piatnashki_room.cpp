/*
 * Runs a sliding-tile grid that opens a box and then shows a card. Init reads the solved grid into
 * m_home, ResetPuzzle copies it to m_play, hides a tile and shuffles, and OnMouse swaps a pressed
 * tile with a hidden neighbour, which stands for the free cell. CheckWin tests the listed tiles
 * after each slide and OpenBox starts the fade that Update waits for before it shows the card.
 * Saved fields go to m_staged first and reach the room in ApplyOwnFields.
 */
#include "spygame/puzzles/piatnashki_room.h"

#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kBoxFadeSeconds = 1.0f;
constexpr u32 kBoxStartColor = 0x00FFFFFF;
constexpr u32 kBoxEndColor = 0xFFFFFFFF;
// Tries of the shuffle before the grid is taken as the last pass left it.
constexpr int kShuffleTries = 10;
// Ends the fade still running in one update.
constexpr float kEndFade = 2000.0f;
// The grid's sides are read from the room's data; beyond this a side is taken as this.
constexpr int kMaxSide = 64;

// Rows and columns count from 0 in the grid but from 1 in item names: row 0, column 1 gives
// CELL12. The entries of win_order carry these digits without the prefix.
std::string cellName(int row, int col) { return "CELL" + int_to_string(row + 1) + int_to_string(col + 1); }

} // namespace

cPiatnashkiRoom::cPiatnashkiRoom(const CRoomServices& services)
    : CPuzzleRoom(services, true)
    , m_transform(&m_offset, &m_scale)
    , m_boxFader(m_transform)
{
}

cPiatnashkiRoom::~cPiatnashkiRoom() = default;

std::string cPiatnashkiRoom::GetClassName() const { return GetClassStaticName(); }

// Goes by the cell's name, so it gives the tile that belongs in the cell, whichever tile lies
// there in m_play.
CSpyItem* cPiatnashkiRoom::GetCellItem(int row, int col) { return FindOptionalItem(cellName(row, col)); }

void cPiatnashkiRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (CanInit()) {
        CRoomBase::Init(dockets, cards);
        if (m_roomIni.selectSection("Options")) {
            HeldNumbers numbers = Numbers();
            const int rows = numbers.Whole("rows", m_roomIni.getKey("rows"), 0, {0, kMaxSide}, 0);
            const int cols = numbers.Whole("cols", m_roomIni.getKey("cols"), 0, {0, kMaxSide}, 0);
            // An item that is not found still takes its slot as null, so m_home[r][c] keeps
            // matching the name of its cell. Code that walks the grid has to test for null.
            m_home.assign(static_cast<std::size_t>(rows), {});
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    m_home[static_cast<std::size_t>(r)].push_back(FindItem(cellName(r, c)));
            m_hole = m_roomIni.isKeyExist("notExsistItem") ? FindItem(m_roomIni.getKey("notExsistItem")) : nullptr;
            // The slides need a shadow; a missing one is logged here once and skipped there.
            if (m_roomIni.isKeyExist("shadow_item"))
                m_shadow = FindItem(m_roomIni.getKey("shadow_item"));
            else
                LogOnce("Room '" + m_name + "' names no shadow item");
            m_box = FindItem(m_roomIni.getKey("win_box"));
            m_card = FindItem(m_roomIni.getKey("win_card"));
            std::vector<std::string> order;
            m_roomIni.getKeyList(order, "win_order");
            m_listed.clear();
            for (const std::string& cell : order)
                m_listed.push_back(FindItem("CELL" + cell));
        }
    }
    m_boxFader.SetParams(kBoxFadeSeconds, kBoxStartColor, kBoxEndColor);
}

// m_play is restored before a tile is hidden, because HideRandomTile and ShuffleCells both work on
// it. A hidden tile of the grid is shuffled like the others.
void cPiatnashkiRoom::ResetPuzzle()
{
    m_boxFader.Reset();
    m_opened = false;
    m_current = nullptr;
    m_play = m_home;
    if (m_hole)
        m_hole->SetVisible(false);
    else
        HideRandomTile();
    ShuffleCells();
    if (m_shadow)
        m_shadow->SetVisible(true);
}

bool cPiatnashkiRoom::IsListed(const CSpyItem* tile) const
{
    return tile && std::find(m_listed.begin(), m_listed.end(), tile) != m_listed.end();
}

void cPiatnashkiRoom::HideRandomTile()
{
    // The draws below end only when some cell holds an unlisted tile.
    bool any = false;
    for (const auto& row : m_play)
        for (const CSpyItem* tile : row)
            any = any || (tile && !IsListed(tile));
    if (!any) {
        LogOnce("Room '" + m_name + "' has no unlisted tile to hide: no free cell drawn");
        return;
    }
    // Draws a row, then a column in it, and tries again on an empty row, a null or a listed tile.
    // The free cell is thus never a tile that CheckWin needs in place.
    for (;;) {
        const auto& row = m_play[static_cast<std::size_t>(random_int()) % m_play.size()];
        if (row.empty())
            continue;
        CSpyItem* tile = row[static_cast<std::size_t>(random_int()) % row.size()];
        if (tile && !IsListed(tile)) {
            tile->SetVisible(false);
            return;
        }
    }
}

// Swaps each cell in turn with a random one next to it, diagonals included, and repeats the pass
// rows * rows times. A 4 by 4 grid gets 16 passes of 16 swaps, 256 in one try. An empty grid swaps
// nothing and is accepted at once.
void cPiatnashkiRoom::ShuffleCells()
{
    const int rows = static_cast<int>(m_play.size());
    std::size_t cells = 0;
    for (const auto& row : m_play)
        cells += row.size();
    // A single cell has no neighbour to swap with: its draws would never end.
    if (cells == 1) {
        LogOnce("Room '" + m_name + "' has a single cell: no shuffle");
        return;
    }
    for (int attempt = 1;; ++attempt) {
        for (int pass = 0; pass < rows * rows; ++pass) {
            for (int i = 0; i < rows; ++i) {
                const int cols = static_cast<int>(m_play[static_cast<std::size_t>(i)].size());
                for (int j = 0; j < cols; ++j) {
                    // The upper bounds are exclusive and clipped to the grid. In a 4 by 4 grid,
                    // cell (0, 0) draws from rows and columns 0 to 1, cell (2, 2) from 1 to 3.
                    const int rowLo = std::max(i - 1, 0);
                    const int rowHi = std::min(i + 2, rows);
                    const int colLo = std::max(j - 1, 0);
                    const int colHi = std::min(j + 2, cols);
                    int r2 = i;
                    int c2 = j;
                    while (r2 == i && c2 == j) {
                        r2 = rowLo + random_int() % (rowHi - rowLo);
                        c2 = colLo + random_int() % (colHi - colLo);
                    }
                    SwapCells(i, j, r2, c2);
                }
            }
        }
        // A refused try is not undone: the next one shuffles on from the grid it left.
        if (IsShuffleAccepted() || attempt >= kShuffleTries)
            return;
    }
}

// Walks the grid row by row and keeps the cells of listed tiles that share no row or column with
// one kept before. The first clash decides: the grid passes only if all listed tiles but one were
// kept by then. With four listed tiles lastMet is 3, so a clash at the second finds 1 kept and
// refuses, while a clash at the fourth finds 3 and accepts.
bool cPiatnashkiRoom::IsShuffleAccepted() const
{
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    const std::size_t lastMet = m_listed.empty() ? 0 : m_listed.size() - 1;
    for (std::size_t i = 0; i < m_play.size(); ++i) {
        for (std::size_t j = 0; j < m_play[i].size(); ++j) {
            if (!IsListed(m_play[i][j]))
                continue;
            const bool clash = std::any_of(kept.begin(), kept.end(), [&](const auto& p) { return p.first == i || p.second == j; });
            if (clash)
                return kept.size() >= lastMet;
            kept.emplace_back(i, j);
        }
    }
    return true;
}

void cPiatnashkiRoom::SwapCells(int row1, int col1, int row2, int col2)
{
    CSpyItem*& a = m_play[static_cast<std::size_t>(row1)][static_cast<std::size_t>(col1)];
    CSpyItem*& b = m_play[static_cast<std::size_t>(row2)][static_cast<std::size_t>(col2)];
    // A cell without its tile (logged by Init) has no place to move to: the pair stays.
    if (!a || !b)
        return;
    // Both places are read before the swap, since a and b refer to the grid's slots and name the
    // other tile afterwards. With T at x 10 in slot a and U at x 60 in slot b, slot a then holds
    // U, which is put at 10.
    const aVector2 placeA = a->GetPosition();
    const aVector2 placeB = b->GetPosition();
    std::swap(a, b);
    a->SetPosition(placeA.x, placeA.y, false);
    b->SetPosition(placeB.x, placeB.y, false);
}

// Looks up, left, down and right, in that order, and takes the first hidden tile as the free cell.
// freeRow and freeCol are written only when one is found.
CSpyItem* cPiatnashkiRoom::FindFreeNeighbour(int row, int col, int& freeRow, int& freeCol)
{
    const std::pair<int, int> around[] = {{row - 1, col}, {row, col - 1}, {row + 1, col}, {row, col + 1}};
    for (const auto& [r, c] : around) {
        if (r < 0 || c < 0 || r >= static_cast<int>(m_play.size()) || c >= static_cast<int>(m_play[static_cast<std::size_t>(r)].size()))
            continue;
        CSpyItem* tile = m_play[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (tile && !tile->IsVisible()) {
            freeRow = r;
            freeCol = c;
            return tile;
        }
    }
    return nullptr;
}

void cPiatnashkiRoom::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);
    if (m_boxFader.IsActive() || (m_box && m_box->IsVisible()) || m_opened)
        return;
    const bool pressed = ButtonState(0) == 2;
    CSpyItem* tile = m_hoveredItem;
    // A tile that stays hovered needs no new search unless it is pressed, as its highlight was set
    // when the mouse came onto it.
    if (!tile || (tile == m_current && !pressed))
        return;
    m_current = tile;
    for (int i = 0; i < static_cast<int>(m_play.size()); ++i) {
        for (int j = 0; j < static_cast<int>(m_play[static_cast<std::size_t>(i)].size()); ++j) {
            if (m_play[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != tile)
                continue;
            // The shadow must not be taken for the free cell.
            if (m_shadow)
                m_shadow->SetVisible(false);
            int freeRow = 0;
            int freeCol = 0;
            CSpyItem* free = FindFreeNeighbour(i, j, freeRow, freeCol);
            if (m_shadow)
                m_shadow->SetVisible(true);
            tile->SetHighlightOnHover(free != nullptr);
            if (pressed && free) {
                SwapCells(i, j, freeRow, freeCol);
                Play("tile_slide");
                CheckWin();
                // The slide has to end both loops: a tile moved right or down would be met again
                // at its new cell and could slide straight back.
                return;
            }
        }
    }
}

// Each listed tile must lie in the cell of its own name, while the others may lie anywhere. An
// empty list therefore wins at the first slide.
void cPiatnashkiRoom::CheckWin()
{
    for (int i = 0; i < static_cast<int>(m_play.size()); ++i)
        for (int j = 0; j < static_cast<int>(m_play[static_cast<std::size_t>(i)].size()); ++j) {
            CSpyItem* tile = m_play[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (IsListed(tile) && tile != GetCellItem(i, j))
                return;
        }
    OpenBox();
}

void cPiatnashkiRoom::OpenBox()
{
    DisableSolve();
    if (m_box && m_box->IsVisible())
        return;
    // Without a box (logged by Init) nothing fades: the card shows in the next update.
    if (m_box) {
        m_box->SetVisible(true);
        m_boxFader.Update(kEndFade);
        m_boxFader.Clear();
        m_boxFader.AddItem(m_box);
        m_boxFader.Start();
    }
    Play("catch_open");
    for (const auto& row : m_play)
        for (CSpyItem* tile : row)
            if (tile)
                tile->SetDisabled(true);
    m_completed = true;
}

RoomState cPiatnashkiRoom::Update(float seconds, bool paused)
{
    // The fader moves first, so the card can show in the same update that ends the fade. m_opened
    // keeps the step from repeating.
    m_boxFader.Update(seconds);
    const bool boxShown = m_box ? m_box->IsVisible() : m_completed;
    if (!m_opened && boxShown && !m_boxFader.IsActive()) {
        if (m_card)
            m_card->SetVisible(true);
        m_opened = true;
    }
    return CBaseRoomBase::Update(seconds, paused);
}

// Puts the tiles back at their initial places and wins through CheckWin. m_play must equal m_home
// by then, or CheckWin would find listed tiles out of their cells and leave the box shut.
void cPiatnashkiRoom::Solve()
{
    for (const auto& row : m_play)
        for (CSpyItem* tile : row) {
            if (!tile)
                continue;
            const aVector2 home = tile->GetInitialPosition();
            const aVector2 place = m_transform.ToScreen(home.x, home.y);
            tile->SetPosition(place.x, place.y, false);
        }
    Play("tile_slide");
    m_play = m_home;
    CheckWin();
    DisableSolve();
    m_solved = true;
}

void cPiatnashkiRoom::Play(const std::string& sound) { PlayOnce(FindSound(sound)); }

void cPiatnashkiRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeI32(static_cast<i32>(m_play.size()));
    for (const auto& row : m_play)
        save_item_list(out, row);
    SaveItemRef(out, m_current);
    out.writeU8(m_opened ? 1 : 0);
    m_boxFader.Save(out);
}

// Reads rows, current tile, opened flag and fader in the order SaveSelf writes them. m_staged is
// set only after the last field, so a record that fails midway leaves the grid in play as it was.
bool cPiatnashkiRoom::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>(m_transform);
    CRoomItemLookup& rooms = SavedItemLookup();
    u32 rows = 0;
    // Each row holds at least its count.
    if (!in.readCount(rows, 4))
        return false;
    staged->play.resize(rows);
    for (auto& row : staged->play)
        if (!load_item_list(rooms, in, row))
            return false;
    u8 opened = 0;
    if (!load_item_ref(rooms, in, staged->current) || !in.readU8(opened) || !staged->fader.Load(in, rooms))
        return false;
    if (opened > 1) {
        // Not a flag: the record is refused as one that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    staged->opened = opened != 0;
    m_staged = std::move(staged);
    return true;
}

void cPiatnashkiRoom::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_play = std::move(m_staged->play);
    m_current = m_staged->current;
    m_opened = m_staged->opened;
    m_boxFader = m_staged->fader;
    // A box visible in mid-fade already counts as completed, though m_opened is still false and
    // Update has yet to show the card.
    m_completed = m_opened || (m_box && m_box->IsVisible());
    m_staged.reset();
}
