#include "spygame/puzzles/vicars_office_puzzle.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

// The one piece with a place of its own, and the window it must be dropped on.
constexpr const char* kSpecialPiece = "#N_GLASS9";
constexpr const char* kRegion = "#N_VPART_REGION";

} // namespace

CVicarsOfficePuzzle::CVicarsOfficePuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
    m_fader.duration = kFadeSeconds;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
}

CVicarsOfficePuzzle::~CVicarsOfficePuzzle() = default;

std::string CVicarsOfficePuzzle::GetClassName() const { return GetClassStaticName(); }

void CVicarsOfficePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_put = FindSound("stained_glass_piece_put");
    m_bad = FindSound("object_click_bad");
}

void CVicarsOfficePuzzle::ReadGlow()
{
    m_glow = nullptr;
    if (!m_roomIni.selectSection("VicarOptions")) {
        LogOnce("Section VicarOptions not find !");
        return;
    }
    const std::string name = m_roomIni.getKey("lightimage");
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    // Without its picture the window is drawn without the glow rather than through a null image.
    if (images && !name.empty() && images->HasImage(name, m_name))
        m_glow = images->GetImage(name, m_name);
    else
        LogOnce("Room '" + m_name + "' has no glow image '" + name + "'");
}

void CVicarsOfficePuzzle::ResetPuzzle()
{
    m_fader.Clear();
    ReadGlow();
    m_pairs.clear();
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadSection("Vitrage", true, lines))
        return;
    for (const auto& [piece, place] : lines) {
        // A line naming what the room does not have would fill nothing, or fill with nothing.
        std::vector<CSpyItem*> items;
        if (FindItems({piece, place}, items))
            m_pairs.push_back({items[0], items[1]});
    }
}

bool CVicarsOfficePuzzle::IsPiece(const CSpyItem* item) const
{
    return item && std::any_of(m_pairs.begin(), m_pairs.end(), [&](const Pair& pair) { return pair.piece == item; });
}

bool CVicarsOfficePuzzle::IsWindow(const CSpyItem* under) const
{
    if (under->GetName() == kRegion)
        return true;
    // The last pair's place is not part of the window an ordinary piece fills.
    return !m_pairs.empty()
        && std::any_of(m_pairs.begin(), m_pairs.end() - 1, [&](const Pair& pair) { return pair.place == under; });
}

void CVicarsOfficePuzzle::Fill(CSpyItem* place)
{
    ClearCursor();
    const aVector2 initial = place->GetInitialPosition();
    place->SetPosition(initial.x + m_offset.x, initial.y + m_offset.y, false);
    PlayOnce(m_put);
    m_fader.Add(place);
}

void CVicarsOfficePuzzle::OnUseCursorItem(float seconds)
{
    CSpyItem* carried = m_cursorItem;
    if (!IsDrop() || !carried) {
        CPlacingRoom::OnUseCursorItem(seconds);
        return;
    }
    const bool piece = IsPiece(carried);
    CSpyItem* under = m_hoveredItem;
    if (under) {
        for (const Pair& pair : m_pairs) {
            if (pair.piece != carried)
                continue;
            if (carried->GetName() == kSpecialPiece) {
                if (under->GetName() == kRegion) {
                    Fill(pair.place);
                    return;
                }
                continue;
            }
            if (!IsWindow(under))
                continue;
            // A place already fading in is taken, though it shows only from the fader's next step.
            const auto empty = std::find_if(m_pairs.begin(), m_pairs.end() - 1,
                [&](const Pair& other) { return !other.place->IsVisible() && !m_fader.Contains(other.place); });
            if (empty != m_pairs.end() - 1) {
                Fill(empty->place);
                return;
            }
        }
    }
    if (piece) {
        SendBack(carried);
        PlayOnce(m_bad);
        return;
    }
    // An object that is no glass is the room contract's to handle, on an item or beside them, so
    // it never hangs on the cursor with nothing to take it.
    CPlacingRoom::OnUseCursorItem(seconds);
}

void CVicarsOfficePuzzle::DrawCursorItem()
{
    if (!IsActive() || !m_cursorItem || !IsPiece(m_cursorItem)) {
        CPlacingRoom::DrawCursorItem();
        return;
    }
    int x = 0, y = 0;
    GetMousePos(x, y);
    const int width = static_cast<int>(std::lround(m_cursorItem->GetWidthF()));
    const int height = static_cast<int>(std::lround(m_cursorItem->GetHeightF()));
    m_cursorItem->SetPosition(static_cast<float>(x - width / 2), static_cast<float>(y - height / 2), false);
    m_cursorItem->DrawIcon();
}

void CVicarsOfficePuzzle::DrawItems()
{
    CPlacingRoom::DrawItems();
    if (!m_glow)
        return;
    aGraphServer& graph = GetServices().scene.graph;
    const aGraphServer::BlendMode before = graph.getBlendMode();
    graph.setBlendMode(kAdditive);
    const aVector2 at = m_offset;
    const aRect16 source{0, 0, m_glow->width(), m_glow->height()};
    m_glow->draw(&at, &source, 0xFFFFFFFF);
    graph.setBlendMode(before);
}

RoomState CVicarsOfficePuzzle::Update(float seconds, bool paused)
{
    if (IsActive())
        m_fader.Update(seconds);
    return CPlacingRoom::Update(seconds, paused);
}

void CVicarsOfficePuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
}

bool CVicarsOfficePuzzle::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<cItemsFader>(m_fader);
    if (!staged->Load(in, *this))
        return false;
    m_staged = std::move(staged);
    return true;
}

void CVicarsOfficePuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_fader = *m_staged;
    m_staged.reset();
    // The fade is the room's own: a record's length or a fade of an item that is no place (a
    // piece shown again to be placed twice) is not taken.
    m_fader.duration = kFadeSeconds;
    m_fader.propagate = true;
    std::vector<const CSpyItem*> places;
    for (const Pair& pair : m_pairs)
        places.push_back(pair.place);
    m_fader.KeepOnly(places);
}
