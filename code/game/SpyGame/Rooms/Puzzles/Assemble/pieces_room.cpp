/*
 * Holds what rooms with movable pieces share: finding the numbered pieces, matching each with its
 * inventory twin, and telling where a piece belongs and whether it is there. FindPieces fills
 * m_pieces, m_flags and m_dependencies together, and the other methods work from them. The pieces
 * are plain pointers to room items, so Unload drops them along with the pairs.
 */
#include "spygame/puzzles/pieces_room.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>

cPiecesRoom::cPiecesRoom(const CRoomServices& services)
    : CPuzzleRoom(services, true)
    , m_transform(&m_offset, &m_scale)
{
}

cPiecesRoom::~cPiecesRoom() = default;

void cPiecesRoom::Unload()
{
    CPuzzleRoom::Unload();
    m_pieces.clear();
    m_pairs.inventoryItems.clear();
    m_pairs.screenItems.clear();
}

i32 cPiecesRoom::ReadCount(const std::string& key, i32 most)
{
    // A negative limit is raised to 0, so the range never turns upside down.
    return Numbers().Whole(key, m_roomIni.getKey(key), 0, {0, static_cast<double>(std::max(most, 0))}, 0);
}

// Looks for each number plainly and then with a zero before it: with the prefix "part", 3 is tried
// as "part3" and then "part03". Numbers without an item are skipped, so m_pieces can be shorter
// than count and an index need not match the number in the name.
void cPiecesRoom::FindPieces(i32 count, const std::string& prefix, bool flagEachPiece)
{
    m_pieces.clear();
    m_dependencies.clear();
    m_flags.clear();
    for (i32 n = 1; n <= count; ++n) {
        CSpyItem* piece = FindOptionalItem(prefix + int_to_string(n));
        if (!piece)
            piece = FindItem(prefix + "0" + int_to_string(n));
        if (!piece || std::find(m_pieces.begin(), m_pieces.end(), piece) != m_pieces.end())
            continue;
        m_pieces.push_back(piece);
        if (flagEachPiece)
            m_flags[piece->GetName()] = false;
        if (!m_roomIni.selectSection("Dependenses") || !m_roomIni.isKeyExist(piece->GetName()))
            continue;
        // The expression is given the address of m_flags rather than a copy, so m_flags has to
        // outlive it.
        auto expression = std::make_unique<aLogicalParser>(&m_flags);
        if (expression->parse(m_roomIni.getKey(piece->GetName())))
            m_dependencies[piece->GetName()] = std::move(expression);
        else
            LogOnce("Room '" + m_name + "' cannot read the dependency of '" + piece->GetName() + "'");
    }
}

CSpyItem* cPiecesRoom::PieceOfTwin(const CSpyItem* twin)
{
    if (!twin)
        return nullptr;
    const std::string name = m_pairs.GetScreenName(twin->GetName());
    if (name.empty())
        return nullptr;
    for (CSpyItem* piece : m_pieces)
        if (piece->GetName() == name)
            return piece;
    return nullptr;
}

// Tries the recorded twin first, then an item of this room, then the main room; null means that
// none of them has it.
CSpyItem* cPiecesRoom::TwinOf(const CSpyItem& piece)
{
    const std::string name = m_pairs.GetInventaryName(piece.GetName());
    if (name.empty())
        return nullptr;
    if (CSpyItem* twin = m_pairs.FindInventaryItem(name))
        return twin;
    if (CSpyItem* own = FindOptionalItem(name))
        return own;
    if (!m_mainRoom.empty() && m_roomsManager && m_roomsManager->RoomHasItem(m_mainRoom, name))
        return m_roomsManager->GetRoomItem(m_mainRoom, name);
    return nullptr;
}

CInventory* cPiecesRoom::CurrentInventory() const
{
    CPersonage* personage = Personage();
    return personage ? &personage->GetInventory() : nullptr;
}

// The initial position is in room coordinates, so the result follows the room's current offset and
// scale.
aVector2 cPiecesRoom::TargetOf(const CSpyItem& piece) const
{
    const aVector2 initial = piece.GetInitialPosition();
    return m_transform.ToScreen(initial.x, initial.y);
}

void cPiecesRoom::HideOutline(const CSpyItem& piece)
{
    if (m_shadowPrefix.empty())
        return;
    if (CSpyItem* outline = FindItem(m_shadowPrefix + piece.GetName()))
        outline->SetVisible(false);
}

void cPiecesRoom::PlacePiece(CSpyItem& piece)
{
    m_flags[piece.GetName()] = true;
    piece.SetDisabled(true);
    piece.SetVisible(true);
    const aVector2 target = TargetOf(piece);
    piece.SetPosition(target.x, target.y, false);
    piece.SetInInventory(false);
}

// With no pieces at all this is true.
bool cPiecesRoom::EveryPieceInPlace() const
{
    return std::all_of(m_pieces.begin(), m_pieces.end(), [](const CSpyItem* piece) { return piece->IsDisabled(); });
}

// A piece without a readable dependency has no entry and is held back by nothing.
bool cPiecesRoom::DependencyHolds(const std::string& pieceName)
{
    const auto found = m_dependencies.find(pieceName);
    return found == m_dependencies.end() || found->second->evaluate();
}

// Overwrites every flag with whether the item of that name is visible now; a name without an item
// becomes false.
void cPiecesRoom::RefreshDependencyFlags()
{
    for (auto& [name, flag] : m_flags) {
        const CSpyItem* item = FindOptionalItem(name);
        flag = item && item->IsVisible();
    }
}
