#include "spygame/puzzles/appointment_book_room.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_rle.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kCoalView = "PIECE_OF_COAL";
constexpr const char* kPage = "PAINT_LAYER";
constexpr const char* kHiddenText = "HIDDEN_TEXT";
constexpr const char* kPenSound = "book_pen_use";
constexpr const char* kSection = "TeraPaint";
constexpr const char* kSourceImage = "paint_layer";
constexpr const char* kBrushImage = "marker";

// A room made without a mouse still has a layer: it reads an input server that never moves.
const aInputServer& inputOf(const CRoomServices& services)
{
    static const aInputServer still{nullptr, nullptr};
    return services.input ? *services.input : still;
}

} // namespace

cAppointmentBookRoom::cAppointmentBookRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
    , m_transform{&m_layerOffset, &m_scale}
    , m_layer(services.scene.graph, inputOf(services), m_transform)
{
}

cAppointmentBookRoom::~cAppointmentBookRoom() = default;

std::string cAppointmentBookRoom::GetClassName() const { return GetClassStaticName(); }

void cAppointmentBookRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_coal = FindItem(kCoalView);
    m_page = FindItem(kPage);
    m_pen = FindSound(kPenSound);
    if (!m_roomIni.selectSection(kSection)) {
        LogOnce("Room '" + m_name + "' has no section [" + kSection + "]: nothing can be painted");
        return;
    }
    ReadSettings();
}

void cAppointmentBookRoom::ReadSettings()
{
    const auto bad = [this](const std::string& key, const std::string& value, const std::string& taken) {
        LogOnce("Room '" + m_name + "' has a bad [" + kSection + "] " + key + " '" + value + "': " + taken);
    };

    aRect16 rect{0, 0, 0, 0};
    const std::string pageRect = m_roomIni.getKey("pagerect");
    parse_rect16(rect, pageRect);
    // The fields are read as 16-bit signed numbers: a negative side comes out as a huge one.
    if (rect.width > kMaxPageSide || rect.height > kMaxPageSide) {
        bad("pagerect", pageRect, "no page");
        rect.width = rect.height = 0;
    }
    // The layer works in page coordinates: its own transform carries the page's place in the
    // room, so that the picture laid in, the dabs and the drawing all meet wherever the page is.
    m_pageX = rect.x;
    m_pageY = rect.y;
    m_layer.SetSize(aRect16{0, 0, rect.width, rect.height});
    PlaceLayer();
    if (m_page)
        m_page->ResolveLinks();
    // pensize is read and has no effect: the brush picture sizes the brush. A coal no wider than
    // a page is all it may say.
    HeldNumbers numbers = Numbers();
    numbers.Whole("pensize", m_roomIni.getKey("pensize"), 0, {1, kMaxPageSide}, 1);
    // Below 1 the coal would rub nothing, and the room offers no Solve; from kMaxPaintSpeed on
    // the lightest texel of a brush already rubs its whole alpha in a second.
    const auto paintSpeed = static_cast<float>(
        numbers.Whole("paintspeed", m_roomIni.getKey("paintspeed"), 0, {1, kMaxPaintSpeed}, 1));

    const std::string maxAlphaText = m_roomIni.getKey("maxalpha");
    int maxAlpha = parse_int(maxAlphaText);
    if (maxAlpha < 1 || maxAlpha > 255) {
        maxAlpha = std::clamp(maxAlpha, 1, 255);
        bad("maxalpha", maxAlphaText, "taken as " + int_to_string(maxAlpha));
    }

    const std::string winText = m_roomIni.getKey("winpercent");
    m_winPercent = parse_float(winText);
    if (!std::isfinite(m_winPercent)) {
        bad("winpercent", winText, "taken as 0");
        m_winPercent = 0;
    }
    m_cursorName = m_roomIni.getKey("CursorName");
    if (m_cursorName.empty())
        LogOnce("Room '" + m_name + "' names no CursorName: nothing paints");

    aImageManager* images = GetServices().scene.resources.GetImageManager();
    const auto image = [&](const char* name) -> aImage* {
        if (images && images->HasImage(name, m_name))
            return images->GetImage(name, m_name);
        LogOnce("Room '" + m_name + "' has no image '" + name + "'");
        return nullptr;
    };
    aImage* source = image(kSourceImage);
    aImage* brush = image(kBrushImage);
    // Without the page the picture has no place; without the pictures nothing to uncover.
    if (m_page && source && brush) {
        const aVector2 at = m_page->GetPosition();
        m_layer.Init(*source, *brush, {at.x - static_cast<float>(m_pageX), at.y - static_cast<float>(m_pageY)},
            kKeyColour, static_cast<u8>(maxAlpha), paintSpeed);
    }
}

void cAppointmentBookRoom::PlaceLayer()
{
    m_layerOffset = {m_offset.x + static_cast<float>(m_pageX) * m_scale.x,
        m_offset.y + static_cast<float>(m_pageY) * m_scale.y};
}

void cAppointmentBookRoom::Unload()
{
    StopPen();
    CPuzzleRoom::Unload();
    m_coal = m_page = nullptr;
    m_pen = nullptr;
}

void cAppointmentBookRoom::ResetPuzzle() { m_layer.Reset(); }

void cAppointmentBookRoom::Leave()
{
    const bool wasActive = IsActive();
    CPuzzleRoom::Leave();
    if (!wasActive || !m_completed || m_cursorName.empty())
        return;
    if (CInventory* inventory = CurrentInventory())
        inventory->RemoveItem(m_cursorName);
}

bool cAppointmentBookRoom::IsCoal(const CSpyItem* item) const
{
    return item && !m_cursorName.empty() && item->HasName(m_cursorName);
}

void cAppointmentBookRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    if (IsCoal(item)) {
        m_mouseSharedInside = false;
        if (m_coal) {
            const aVector2 hang{kCoalOffsetX, kCoalOffsetY};
            CPuzzleRoom::SetItemOnCursor(item, m_coal, &hang);
            return;
        }
    } else {
        StopPen();
        m_mouseSharedInside = true;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

bool cAppointmentBookRoom::IsOverPage()
{
    if (!m_page)
        return false;
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    m_page->SetVisible(true);
    const bool over = m_page->HitTest(mouseX, mouseY);
    m_page->SetVisible(false);
    return over;
}

void cAppointmentBookRoom::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    bool painted = false;
    if (IsCoal(m_cursorItem)) {
        PlaceLayer();
        if (IsOverPage()) {
            painted = m_layer.Update(seconds);
            if (painted && m_pen && !m_pen->isPlaying())
                m_pen->play(true);
        } else {
            // The next stroke must not join this one's last point across the margin.
            m_layer.EndStroke();
        }
        if (m_layer.GetPaintedFraction() > m_winPercent && !m_completed)
            OpenHiddenText();
    }
    if (!painted)
        StopPen();
}

void cAppointmentBookRoom::OpenHiddenText()
{
    DisableSolve();
    if (CSpyItem* held = m_cursorItem) {
        if (CInventory* inventory = CurrentInventory())
            inventory->AddItem(held);
        if (m_coal)
            m_coal->SetVisible(false);
        SetItemOnCursor(nullptr, nullptr, nullptr);
    }
    m_completed = true;
    ShowWinItem(kHiddenText);
}

void cAppointmentBookRoom::DrawItems()
{
    CPuzzleRoom::DrawItems();
    PlaceLayer();
    m_layer.Draw();
}

void cAppointmentBookRoom::StopSounds()
{
    CPuzzleRoom::StopSounds();
    StopPen();
}

void cAppointmentBookRoom::StopPen()
{
    if (m_pen && m_pen->isPlaying())
        m_pen->stop();
}

bool cAppointmentBookRoom::IsPenPlaying() const { return m_pen && m_pen->isPlaying(); }

void cAppointmentBookRoom::Solve()
{
    CRoomBase::Solve();
    if (m_completed || m_cursorName.empty())
        return;
    if (CInventory* inventory = CurrentInventory(); inventory && inventory->HasItem(m_cursorName))
        OpenHiddenText();
}

CInventory* cAppointmentBookRoom::CurrentInventory() const
{
    CPersonage* personage = Personage();
    return personage ? &personage->GetInventory() : nullptr;
}

void cAppointmentBookRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_completed ? 1 : 0);
    // The blob is packed where it was written: the buffer is made as large as the longest stream
    // its bytes can give.
    m_packing.clear();
    aByteWriter blob(m_packing);
    m_layer.Save(blob);
    const std::size_t length = m_packing.size();
    m_packing.resize(a_rle_max_stream_size(length));
    const u8* end = a_rle_encode(m_packing.data(), m_packing.data() + length, m_packing.size());
    if (!end) {
        // Only a blob past the codec's 32-bit sizes, which no page reaches.
        LogOnce("Room '" + m_name + "' cannot pack its page");
        return;
    }
    out.writeBytes(m_packing.data(), static_cast<std::size_t>(end - m_packing.data()));
}

bool cAppointmentBookRoom::ReadOwnFields(aByteReader& in)
{
    const auto refuse = [&](const std::string& why) {
        LogOnce("Room '" + m_name + "' has a saved page that " + why);
        in.skip(in.remaining() + 1);
        return false;
    };
    u8 opened = 0;
    if (!in.readU8(opened))
        return false;
    if (opened > 1)
        return refuse("is neither covered nor revealed");
    // The stream's own header says how long it is; a stream cut short fails the reader.
    aByteReader header = in;
    u32 total = 0, declared = 0;
    if (!header.readU32(total) || !header.readU32(declared)) {
        in.skip(in.remaining() + 1);
        return false;
    }
    const u8* stream = nullptr;
    if (total < 8 || !in.readView(stream, total))
        return total < 8 ? refuse("is not a packed stream") : false;
    const u8* position = stream;
    bool whole = false;
    std::vector<u8> unpacked = a_rle_decode(position, stream + total, &whole);
    // The decoder stops at the first run that would pass the declared size or the stream's end;
    // such a stream is no page, even when what came before gave the whole size.
    if (!whole)
        return refuse("does not unpack to its size");
    aByteReader blob(unpacked.data(), unpacked.size());
    if (!m_layer.Check(blob) || blob.remaining() != 0)
        return refuse("is not a layer of this page");
    m_stagedOpened = opened != 0;
    m_stagedLayer = std::move(unpacked);
    return true;
}

void cAppointmentBookRoom::ApplyOwnFields()
{
    aByteReader blob(m_stagedLayer.data(), m_stagedLayer.size());
    m_layer.Load(blob);
    m_completed = m_stagedOpened;
    m_stagedLayer.clear();
}
