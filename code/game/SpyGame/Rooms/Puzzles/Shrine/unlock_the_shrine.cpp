/*
 * Runs a candle puzzle: candles are set in a grid of holders and lit with a match, and the doors
 * open when the lit ones form the winning pattern. Two sets of states work together: m_cursorMode
 * says what is in hand, and each holder's state says what stands in it, which SetHolderState turns
 * into visible items. CreateHolders must run before LayOutCandles, which places and empties the
 * holders at a reset. OnUseCursorItem and OnMouse change the states, CheckWin judges them, and Win
 * starts a zoom that Update carries to its end.
 */
#include "spygame/puzzles/unlock_the_shrine.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <cstdio>

using puzzle_helpers::kWhite;
using puzzle_helpers::kWinItem;

namespace {

constexpr const char* kZoomInItem = "ZOOM_IN";
constexpr const char* kWinMessage = "WIN_MESSAGE";
constexpr const char* kCandleView = "CANDLE_CURSOR";
constexpr const char* kMatchView = "MATCH";
constexpr const char* kMatchbox = "MATCHBOX";
constexpr const char* kInventoryCandle = "ICANDLE";
constexpr const char* kCloneStem = "CLONECANDLE";
// The order is that of the flame arrays in CreateFlames and GetFlame: match flame, candle flame,
// candle light. Change all three together.
constexpr const char* kFlames[] = {"#h_match_fire", "#h_candle_fire", "#h_candle_light"};
// Effect templates and their clones' stems, in the order of the holder's items; the offset keys
// are read in the reverse (reflection first).
constexpr const char* kEffectTemplates[]
    = {"#H_CANDLE_FIRE", "#H_CANDLE_LIGHT", "#H_CANDLE_SMOKE", "#H_CANDLE_REFLECT"};
constexpr const char* kEffectStems[] = {"CANDLE_PS_FIRE", "CANDLE_PS_LIGHT", "CANDLE_PS_SMOKE", "CANDLE_PS_REFLECT"};
constexpr const char* kEffectOffsetKeys[] = {"PS_FIRE", "PS_LIGHT", "PS_SMOKE", "PS_REFLECT"};

constexpr u32 kPreviewCandle = 0x80FFFFFF;
constexpr u32 kPreviewFlame = 0x60FFFFFF;
// Where a flame waits, off the screen, until what carries it comes over the picture.
constexpr float kFlameParked = -200.0f;
// Carried items and their views are moved here when they leave the hand.
constexpr i16 kItemParked = -100;

// Gives the address of the holder's own field, so that CreateHolders can store a clone through it.
// The order must stay that of kEffectTemplates, and i must be 0 to 3, as it is not checked.
CSpyItem** effectOf(CUnlockTheShrine::CCandlePos& holder, int i)
{
    CSpyItem** effects[] = {&holder.fire, &holder.light, &holder.smoke, &holder.reflection};
    return effects[i];
}

void show(CSpyItem* item, bool visible)
{
    if (item)
        item->SetVisible(visible);
}

void tint(CSpyItem* item, u32 colour)
{
    if (item)
        item->SetColor(colour, false);
}

// The right and bottom edges are outside: a rect at x 10 with width 5 holds 10 to 14, so rects
// that only touch never share a point.
bool isInside(const aRect16& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

} // namespace

CUnlockTheShrine::CUnlockTheShrine(const CRoomServices& services)
    : CPuzzleRoom(services, true)
{
    m_properties.m_inventoryEnabled = true;
}

CUnlockTheShrine::~CUnlockTheShrine() = default;

std::string CUnlockTheShrine::GetClassName() const { return GetClassStaticName(); }

// An index outside 0 to 2 gives null, and so does a flame that has not been made.
const aParticleSystem* CUnlockTheShrine::GetFlame(int i) const
{
    const std::shared_ptr<aParticleSystem>* flames[] = {&m_matchFlame, &m_candleFlame, &m_candleLight};
    return i >= 0 && i < 3 ? flames[i]->get() : nullptr;
}

void CUnlockTheShrine::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_completed = false;
    CreateHolders();
    m_matchFiring = FindSound("match_firing");
    m_candleFiring = FindSound("candle_firing");
    m_candleFire = FindSound("candle_fire");
    m_doorsOpen = FindSound("doors_open");
    // Made here as well as at Reset, so that a game continued straight after Init has its flames.
    CreateFlames();
}

void CUnlockTheShrine::Unload()
{
    // After the base has unloaded, everything that refers to the room's items and sounds is
    // dropped. The two indexes go back to -1 because they point into m_holders, which is now
    // empty.
    CPuzzleRoom::Unload();
    m_holders.clear();
    m_previewIndex = -1;
    m_hoverIndex = -1;
    m_matchbox = nullptr;
    for (aSound** sound : {&m_matchFiring, &m_candleFiring, &m_candleFire, &m_doorsOpen})
        *sound = nullptr;
}

void CUnlockTheShrine::CreateHolders()
{
    // The grid is filled row by row, so the holder at row r and column c has index r * kColumns +
    // c, which the layout and the win table rely on. Clones carry both digits: row 1, column 2
    // gives "CLONECANDLE12" and "CANDLE_PS_FIRE12".
    m_holders.clear();
    for (int r = 0; r < kRows; ++r) {
        const std::string row = int_to_string(r);
        const bool hasRow = FindItem("CANDLE" + row) != nullptr;
        for (int c = 0; c < kColumns; ++c) {
            auto holder = std::make_shared<CCandlePos>();
            const std::string place = row + int_to_string(c);
            if (hasRow)
                holder->candle = m_items.CloneItem("CANDLE" + row, kCloneStem + place);
            for (int e = 0; e < 4; ++e)
                if (FindItem(kEffectTemplates[e]))
                    *effectOf(*holder, e) = m_items.CloneItem(kEffectTemplates[e], kEffectStems[e] + place);
            // A holder is added even when its templates are missing, so the indexes stay right.
            // Its item pointers may then be null, which is why later code tests them before use.
            m_holders.push_back(std::move(holder));
        }
    }
}

void CUnlockTheShrine::CreateFlames()
{
    std::shared_ptr<aParticleSystem>* flames[] = {&m_matchFlame, &m_candleFlame, &m_candleLight};
    for (int i = 0; i < 3; ++i)
        *flames[i] = FreshParticles(kFlames[i]);
}

// Puts the play back to its start without rebuilding the holders: LayOutCandles empties the ones
// Init made. The burning loop is stopped along with its flag, or Enter would start it again with
// no candle lit.
void CUnlockTheShrine::ResetPuzzle()
{
    m_hoverTimer = 0;
    m_previewIndex = -1;
    m_hoverIndex = -1;
    m_drawMatchFlame = false;
    m_drawCandleFlame = false;
    m_completed = false;
    m_zooming = false;
    m_candleFireLoop = false;
    ReadZoom();
    m_cursorMode = kHoldingNothing;
    m_matchbox = nullptr;
    LayOutCandles();
    m_matchFresh = true;
    if (m_candleFire)
        m_candleFire->stop();
    CreateFlames();
}

void CUnlockTheShrine::ReadZoom()
{
    // A key that is absent or refused leaves the value as it stands, so a room may set the speed
    // alone.
    if (!m_roomIni.selectSection("ZoomInit"))
        return;
    // A zoom that could never reach its end would never show the win: such values are refused.
    const auto read = [this](const char* key, float& value) {
        if (!m_roomIni.isKeyExist(key))
            return;
        const float given = parse_float(m_roomIni.getKey(key));
        if (std::isfinite(given) && given > 0)
            value = given;
        else
            LogOnce(std::string("Room '") + m_name + "' has a bad [ZoomInit] " + key);
    };
    read("ZoomMax", m_zoomMax);
    read("Speed", m_zoomSpeed);
}

void CUnlockTheShrine::LayOutCandles()
{
    if (!m_roomIni.selectSection("CandlePosition")) {
        // Said exactly so, as the room's data tools look for it; once per room.
        if (!m_settingsLogged)
            a_log("CUnlockTheShrine: Don't find SETTINGS!!!");
        m_settingsLogged = true;
        return;
    }
    for (const char* name : kEffectTemplates)
        show(FindOptionalItem(name), false);
    // A row is laid out only if all its holders exist, so an empty m_holders ends the loop at once
    // and the index below stays in range.
    for (int r = 0; r < kRows && static_cast<std::size_t>(r * kColumns + kColumns) <= m_holders.size(); ++r) {
        const std::string row = int_to_string(r);
        if (m_roomIni.isKeyExist("CANDLE" + row)) {
            // Fields the text lacks keep the row before's; the holders stand in the room.
            const NumberRange places[6] = {RoomYRange(), RoomXRange(), RoomXRange(), RoomXRange(), RoomXRange(), RoomXRange()};
            const int none = 0;
            Numbers().Wholes("CANDLE" + row, m_roomIni.getKey("CANDLE" + row), m_rowPlaces, places, {&none, 1});
        }
        const float y = static_cast<float>(m_rowPlaces[0]);
        for (int c = 0; c < kColumns; ++c) {
            CCandlePos& holder = *m_holders[static_cast<std::size_t>(r * kColumns + c)];
            // The first number of a row is the y its candles share, and the x of column c comes at
            // c + 1. "300, 100, 150" puts column 0 at (100, 300) and column 1 at (150, 300).
            const float x = static_cast<float>(m_rowPlaces[static_cast<std::size_t>(c) + 1]);
            if (holder.candle) {
                holder.candle->SetPosition(x, y, false);
                m_items.MoveToTop(holder.candle->GetName());
            }
            // Like the places, the zoom and the effect offsets are members, so a row without its
            // own key takes over the values of the row before.
            if (m_roomIni.isKeyExist("PS_ZOOM" + row))
                m_effectZoom = ReadScale("PS_ZOOM" + row, m_roomIni.getKey("PS_ZOOM" + row), {0, 0});
            // Each item is moved to the top in turn, so the order of the calls is the drawing
            // order: candle, reflection, smoke, light and last the fire. Counting upwards would
            // put the reflection over the flame.
            for (int e = 3; e >= 0; --e) {
                const std::string key = kEffectOffsetKeys[e] + row;
                if (m_roomIni.isKeyExist(key))
                    m_effectOffsets[static_cast<std::size_t>(e)] = ReadOffset(key, m_roomIni.getKey(key));
                CSpyItem* effect = *effectOf(holder, e);
                if (!effect)
                    continue;
                const aVector2 d = m_effectOffsets[static_cast<std::size_t>(e)];
                effect->SetPosition(x + d.x, y + d.y, false);
                m_items.MoveToTop(effect->GetName());
                effect->SetScale(m_effectZoom, false, false);
            }
            SetHolderState(holder, kEmpty);
        }
    }
    if (FindOptionalItem("LIGHT"))
        m_items.MoveToTop("LIGHT");
    else
        FindItem("LIGHT");
}

// The one place where a holder's state becomes what is seen. It plays no sound and checks no win;
// callers do that. Because a preview looks different with a lit candle in hand, m_cursorMode must
// already be right when this is called.
void CUnlockTheShrine::SetHolderState(CCandlePos& holder, i32 state)
{
    holder.state = state;
    const bool lit = state == kLit;
    const bool shown = state != kEmpty;
    if (holder.candle) {
        if (shown) {
            holder.candle->SetColor(state == kPreview ? kPreviewCandle : kWhite, false);
            holder.candle->SetFlashMode(state == kPreview ? CSpyItem::FlashSmooth : CSpyItem::FlashNone);
        }
        holder.candle->SetVisible(shown);
    }
    if (lit) {
        tint(holder.fire, kWhite);
        tint(holder.light, kWhite);
    }
    // Before a lit candle is set down, its preview shows a paler fire as well, but no smoke or
    // reflection.
    const bool ghostFlame = state == kPreview && m_cursorMode == kHoldingLitCandle;
    if (ghostFlame) {
        tint(holder.fire, kPreviewFlame);
        tint(holder.light, kPreviewFlame);
    }
    // Each effect is set on every call, so leaving the lit state hides them without a separate
    // step.
    show(holder.fire, lit || ghostFlame);
    show(holder.light, lit);
    show(holder.smoke, lit);
    show(holder.reflection, lit);
}

void CUnlockTheShrine::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CPuzzleRoom::Enter(investigationName, itemToPass);
    // m_candleFireLoop remembers that the fire should be heard, even while the player is away.
    // StopSounds only pauses the loop, so it can go on from where it was.
    if (!m_candleFireLoop || !m_candleFire)
        return;
    // A game continued elsewhere left the loop to start here.
    if (m_candleFire->isPlaying())
        m_candleFire->pause(false);
    else
        m_candleFire->play(true);
}

void CUnlockTheShrine::StopSounds()
{
    CPuzzleRoom::StopSounds();
    if (m_candleFire && m_candleFire->isPlaying())
        m_candleFire->pause(true);
}

RoomState CUnlockTheShrine::Update(float seconds, bool paused)
{
    if (IsActive()) {
        // The current flag is passed on every active frame, so the same call both halts the sounds
        // and lets them go on after a pause.
        for (aSound* sound : {m_candleFire, m_candleFiring, m_matchFiring})
            if (sound)
                sound->pause(paused);
        if (m_zooming)
            StepZoom(seconds);
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void CUnlockTheShrine::StepZoom(float seconds)
{
    // Both axes grow at the same rate: at speed 0.5 a frame of 0.1 seconds takes a scale of 1 to
    // 1.05. A step past the maximum is cut back to it, and that is the frame that ends the zoom
    // and shows the message and the zoom item.
    aVector2 s{m_scale.x + m_zoomSpeed * seconds, m_scale.y + m_zoomSpeed * seconds};
    if (m_zoomMax < s.x || m_zoomMax < s.y) {
        s = {m_zoomMax, m_zoomMax};
        m_zooming = false;
        if (GetServices().scene.resources.GetTextTable().findString(kWinMessage, m_name))
            ShowMessage(kWinMessage);
        show(FindOptionalItem(kZoomInItem), true);
    }
    SetScale(s, true);
}

void CUnlockTheShrine::SetScale(aVector2 scale, bool keepCentre)
{
    constexpr float kSmallest = 0.01f;
    // The floor keeps the scale above zero, since the next call divides by it when it works out
    // positions.
    const aVector2 s{scale.x > kSmallest ? scale.x : kSmallest, scale.y > kSmallest ? scale.y : kSmallest};
    const aVector2 s0 = m_scale;
    const aVector2 o = m_offset;
    m_scale = s;
    // The doors stay at the top of the screen: only the horizontal centre is kept.
    if (keepCentre && m_background) {
        const float w = m_background->width();
        // For a background 800 wide going from scale 1 to 1.1, the offset moves by (800 - 880) / 2
        // = -40. The middle at x 400 then lands on 440 - 40 = 400 and stays put.
        m_offset.x += (w * s0.x - s.x * w) * 0.5f;
    }
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        const aVector2 itemScale = item->GetScale();
        // The change in the room's scale is added, not multiplied: an item at 0.5 goes to 0.6 when
        // the room goes from 1 to 1.1.
        item->SetScale({itemScale.x + s.x - s0.x, itemScale.y + s.y - s0.y}, false, false);
        if (item->IsInInventory())
            continue;
        // The position is taken back to room units with the old offset and scale, then out again
        // with the new ones. That is why both were copied before the members changed.
        const aVector2 p = item->GetPosition();
        item->SetPosition((p.x - o.x) / s0.x * s.x + m_offset.x, (p.y - o.y) / s0.y * s.y + m_offset.y, false);
    }
}

// Accepts the stem and exactly one digit from 0 to 8: "ICANDLE3" passes, "ICANDLE9" and
// "ICANDLE10" do not. Solve takes the same nine names out of the inventory.
bool CUnlockTheShrine::IsShrineCandle(const CSpyItem* item)
{
    if (!item)
        return false;
    const std::string name = item->GetName();
    const std::string stem = kInventoryCandle;
    return name.size() == stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 && name.back() >= '0'
        && name.back() <= '8';
}

// Every change of what is in hand passes through here so that m_cursorMode follows it. A candle or
// the matchbox gets its own view, whatever the caller passed; a null item empties the hand;
// anything else goes straight to the base class. A candle always comes in as unlit, so a caller
// handing over a lit one must raise the mode afterwards.
void CUnlockTheShrine::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    if (IsShrineCandle(item)) {
        CSpyItem* candleView = FindItem(kCandleView);
        if (candleView) {
            const aVector2 hang{
                -0.5f * static_cast<float>(candleView->GetHeight()), -static_cast<float>(candleView->GetWidth())};
            CPuzzleRoom::SetItemOnCursor(item, candleView, &hang);
        } else {
            CPuzzleRoom::SetItemOnCursor(item, nullptr, nullptr);
        }
        for (const auto& flame : {m_candleFlame, m_candleLight})
            if (flame)
                flame->fire(kFlameParked, kFlameParked);
        m_cursorMode = kHoldingCandle;
        m_mouseSharedInside = false;
        return;
    }
    if (item && item->GetName() == kMatchbox) {
        CPuzzleRoom::SetItemOnCursor(item, FindItem(kMatchView), nullptr);
        if (m_matchFlame)
            m_matchFlame->fire(kFlameParked, kFlameParked);
        m_cursorMode = kHoldingMatch;
        m_mouseSharedInside = false;
        m_matchbox = item;
        return;
    }
    if (!item) {
        // The item held is looked at before the base call at the end replaces it, since the mode
        // and the fresh match depend on what is being let go.
        if (CSpyItem* held = m_cursorItem) {
            CheckWin();
            if (held->GetName() == kMatchbox) {
                m_cursorMode = kHoldingNothing;
                m_matchFresh = true;
            } else if (IsShrineCandle(held)) {
                m_cursorMode = kHoldingNothing;
            }
        }
        m_mouseSharedInside = true;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

CInventory* CUnlockTheShrine::CurrentInventory() const
{
    CPersonage* personage = Personage();
    return personage ? &personage->GetInventory() : nullptr;
}

bool CUnlockTheShrine::IsInAltar(int x, int y) const
{
    const int left = static_cast<int>(m_offset.x) + kAltarX;
    const int top = static_cast<int>(m_offset.y) + kAltarY;
    return x >= left && x < left + kAltarWidth && y >= top && y < top + kAltarHeight;
}

void CUnlockTheShrine::ReturnMatch()
{
    if (m_cursorView) {
        m_cursorView->SetPositionInt(kItemParked, kItemParked, false);
        m_cursorView->SetVisible(false);
    }
    // Kept in a local because clearing the cursor can reach CheckWin, and a win there would come
    // back into this method and clear m_matchbox.
    CSpyItem* box = m_matchbox;
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (CInventory* inventory = CurrentInventory(); inventory && box)
        inventory->AddItem(box);
    m_matchbox = nullptr;
    m_cursorMode = kHoldingNothing;
    m_matchFresh = true;
}

void CUnlockTheShrine::MoveMatchFlame(int x, int y, float seconds)
{
    if (!m_matchFlame || !IsInRoomRect(x, y))
        return;
    // The flame sits at the tip of the match rather than at the mouse: a mouse at (100, 200) puts
    // it at (103, 186).
    m_matchFlame->moveTo(static_cast<float>(x) + 3.0f, static_cast<float>(y) - 14.0f);
    m_matchFlame->update(seconds);
    // Raised only on a frame that moved the flame, and taken down again by DrawCursorItem. Outside
    // the room's rect it stays down and no flame is drawn.
    m_drawMatchFlame = true;
}

void CUnlockTheShrine::MoveCandleFlame(int x, int y, float seconds)
{
    if (!IsInRoomRect(x, y))
        return;
    if (m_candleFlame) {
        // A mouse at (100, 200) puts the fire at (95, 140) and the light just below at (100, 140).
        m_candleFlame->moveTo(static_cast<float>(x) - 5.0f, static_cast<float>(y) - 60.0f);
        m_candleFlame->update(seconds);
    }
    if (m_candleLight) {
        m_candleLight->moveTo(static_cast<float>(x) + 0.0f, static_cast<float>(y) - 60.0f);
        m_candleLight->update(seconds);
    }
    m_drawCandleFlame = true;
}

void CUnlockTheShrine::LightCandle(CCandlePos& holder)
{
    SetHolderState(holder, kLit);
    PlayOnce(m_candleFiring);
    CheckWin();
}

void CUnlockTheShrine::OnUseCursorItem(float seconds)
{
    int x = 0, y = 0;
    GetMousePos(x, y);
    const bool left = ButtonState(0) == 2;
    if (m_cursorMode == kHoldingMatch) {
        if (m_matchFresh) {
            // Used up even when the mouse is outside the room, so the striking sound has one
            // chance for each match taken.
            m_matchFresh = false;
            if (IsInRoomRect(x, y))
                PlayOnce(m_matchFiring);
        }
        // Lighting a candle may win the room, which puts the match away. The mode is therefore
        // tested on each pass and again after the loop, so nothing more is lit and no flame
        // follows an empty hand.
        for (std::size_t i = 0; i < m_holders.size() && m_cursorMode == kHoldingMatch; ++i) {
            CCandlePos& holder = *m_holders[i];
            if ((holder.state != kStanding && holder.state != kPreview) || !holder.candle)
                continue;
            aRect16 wick = item_rect(*holder.candle);
            // Only the top third of the candle catches fire: one 61 high gives 20 rows, as the
            // division drops the remainder.
            wick.height = static_cast<u16>(wick.height / 3);
            if (!isInside(wick, x, y))
                continue;
            // The first frame on a wick only starts the countdown of kWickSeconds; later frames on
            // the same wick run it down and light the candle at 0. Going to another wick starts
            // the count anew.
            if (m_hoverIndex == static_cast<i32>(i)) {
                if (m_hoverTimer > 0)
                    m_hoverTimer -= seconds;
                if (m_hoverTimer <= 0)
                    LightCandle(holder);
            } else {
                m_hoverIndex = static_cast<i32>(i);
                m_hoverTimer = kWickSeconds;
            }
            // The left button lights the candle without the wait. The state is tested again
            // because the countdown may have lit it a moment ago.
            if (left && holder.state != kLit)
                LightCandle(holder);
        }
        if (m_cursorMode == kHoldingMatch && ButtonState(1) == 2) {
            ReturnMatch();
            return;
        }
        if (m_cursorMode == kHoldingMatch)
            MoveMatchFlame(x, y, seconds);
    }

    if (m_cursorItem && !m_completed) {
        const bool holdingCandle = m_cursorMode == kHoldingCandle || m_cursorMode == kHoldingLitCandle;
        if (holdingCandle && IsInAltar(x, y)) {
            for (std::size_t i = 0; i < m_holders.size(); ++i) {
                CCandlePos& holder = *m_holders[i];
                // The holder already previewed is passed over, so its flashing is not restarted
                // each frame. Where candles overlap, the later holder ends up with the preview.
                if (holder.state != kEmpty || !holder.candle || static_cast<i32>(i) == m_previewIndex
                    || !isInside(item_rect(*holder.candle), x, y))
                    continue;
                if (m_previewIndex >= 0)
                    SetHolderState(*m_holders[static_cast<std::size_t>(m_previewIndex)], kEmpty);
                m_previewIndex = static_cast<i32>(i);
                SetHolderState(holder, kPreview);
            }
            // The preview stays while the mouse is between holders inside the altar, so the candle
            // goes to the holder last previewed, not necessarily one under the mouse.
            if (left && m_previewIndex >= 0) {
                CCandlePos& holder = *m_holders[static_cast<std::size_t>(m_previewIndex)];
                CSpyItem* held = m_cursorItem;
                // The item, its view and its offset are kept with the holder, as OnMouse needs
                // them to put the same candle back in hand.
                holder.placedItem = held;
                holder.placedView = m_cursorView;
                holder.placedOffset = m_cursorOffset.value_or(aVector2{0, 0});
                if (m_cursorView)
                    m_cursorView->SetPositionInt(kItemParked, kItemParked, false);
                m_mouseSharedInside = true;
                // Done while m_cursorMode still tells a lit candle from an unlit one, and before
                // the cursor is cleared, since clearing it runs CheckWin, which must see the new
                // state.
                SetHolderState(holder, m_cursorMode == kHoldingLitCandle ? kLit : kStanding);
                m_previewIndex = -1;
                held->SetPositionInt(kItemParked, kItemParked, false);
                held->SetVisible(false);
                SetItemOnCursor(nullptr, nullptr, nullptr);
                m_cursorMode = kHoldingNothing;
                CheckWin();
            }
        } else if (m_previewIndex >= 0) {
            // Leaving the altar, or holding something other than a candle, takes the preview away.
            SetHolderState(*m_holders[static_cast<std::size_t>(m_previewIndex)], kEmpty);
            m_previewIndex = -1;
        }
    }

    if (m_cursorMode == kHoldingLitCandle)
        MoveCandleFlame(x, y, seconds);
}

void CUnlockTheShrine::OnMouse(float)
{
    if (!m_hoveredItem || m_completed || m_cursorMode != kHoldingNothing || ButtonState(0) != 2)
        return;
    int x = 0, y = 0;
    GetMousePos(x, y);
    // Runs from the last holder to the first, because later candles were moved above earlier ones:
    // where two overlap, the one on top is taken. The test lowers i before the body, so index 0 is
    // still reached with an unsigned counter.
    for (std::size_t i = m_holders.size(); i-- > 0;) {
        CCandlePos& holder = *m_holders[i];
        if (holder.state == kEmpty || !holder.candle || !isInside(item_rect(*holder.candle), x, y))
            continue;
        if (!holder.placedItem) {
            // Lit by Solve, or a reference that no longer resolves: nothing to take up.
            LogOnce("Room '" + m_name + "' has no candle set in holder " + int_to_string(static_cast<int>(i)));
            return;
        }
        const aVector2 offset = holder.placedOffset;
        SetItemOnCursor(holder.placedItem, holder.placedView, &offset);
        // Must follow SetItemOnCursor, which has just marked the candle as unlit. The holder's
        // state is read here before it is emptied below.
        if (holder.state == kLit) {
            m_cursorMode = kHoldingLitCandle;
            m_drawCandleFlame = true;
        } else {
            m_cursorMode = kHoldingCandle;
        }
        SetHolderState(holder, kEmpty);
        return;
    }
}

void CUnlockTheShrine::DrawCursorItem()
{
    CPuzzleRoom::DrawCursorItem();
    // Flames are drawn after the base has drawn the item, so they lie over it. Each flag serves
    // for one frame and must be raised again by the next move.
    if (m_drawMatchFlame) {
        if (m_matchFlame)
            m_matchFlame->render();
        m_drawMatchFlame = false;
    }
    if (m_drawCandleFlame) {
        for (const auto& flame : {m_candleFlame, m_candleLight})
            if (flame)
                flame->render();
        m_drawCandleFlame = false;
    }
}

// The winning pattern may stand in either of two places, one row apart: window 0 compares holder 0
// with entry 0 of the table, window 1 with entry kColumns. Only lit or not lit counts, so an unlit
// candle in a place that should be dark does no harm. A grid of the wrong size never matches.
bool CUnlockTheShrine::MatchesWindow(const std::vector<i32>& states, int window)
{
    if (states.size() != static_cast<std::size_t>(kHolderCount) || window < 0 || window > 1)
        return false;
    for (int i = 0; i < kHolderCount; ++i)
        if ((states[static_cast<std::size_t>(i)] == kLit)
            != (kWinTable[static_cast<std::size_t>(window * kColumns + i)] == 1))
            return false;
    return true;
}

// Judges the holders as they are now, so it must be called after a state has changed. It also
// keeps the sound in step: the loop starts with the first lit candle and stops when none is left.
// Once the room is won it returns at once, and the loop burns on.
void CUnlockTheShrine::CheckWin()
{
    if (m_completed)
        return;
    std::vector<i32> states;
    for (const auto& holder : m_holders)
        states.push_back(holder->state);
    const bool burning = std::find(states.begin(), states.end(), kLit) != states.end();
    if (burning) {
        if (m_candleFire && !m_candleFire->isPlaying()) {
            m_candleFire->play(true);
            m_candleFireLoop = true;
        }
    } else {
        if (m_candleFire)
            m_candleFire->stop();
        m_candleFireLoop = false;
    }
    if (MatchesWindow(states, 0) || MatchesWindow(states, 1))
        Win();
}

void CUnlockTheShrine::Win()
{
    // First, so that the cursor cleared below runs no second check.
    m_completed = true;
    // The box goes back to the inventory here, because a match still in hand would otherwise stay
    // there after the win.
    if (m_cursorMode == kHoldingMatch)
        ReturnMatch();
    Complete(kWinItem, m_doorsOpen);
    m_zooming = true;
}

void CUnlockTheShrine::Solve()
{
    // The base call comes first; the rest needs the player in the room, an unfinished puzzle and a
    // full grid, as the loop below indexes every holder.
    CRoomBase::Solve();
    if (m_state != kRoomEntered || m_completed || m_holders.size() != static_cast<std::size_t>(kHolderCount))
        return;
    // A candle still in hand could never be set once the doors are open: it goes with the rest.
    if (m_cursorMode == kHoldingCandle || m_cursorMode == kHoldingLitCandle) {
        if (CSpyItem* held = m_cursorItem) {
            if (m_cursorView)
                m_cursorView->SetPositionInt(kItemParked, kItemParked, false);
            held->SetVisible(false);
            SetItemOnCursor(nullptr, nullptr, nullptr);
        }
        m_cursorMode = kHoldingNothing;
    }
    m_previewIndex = -1;
    // Lays out window 0 of the win table. Holders filled this way may have no placed item, which
    // OnMouse checks for.
    for (int i = 0; i < kHolderCount; ++i)
        SetHolderState(*m_holders[static_cast<std::size_t>(i)], kWinTable[static_cast<std::size_t>(i)] ? kLit : kEmpty);
    // Candles left over have no more use, so all nine possible names are taken out, those not
    // carried being passed over.
    if (CInventory* inventory = CurrentInventory())
        for (int n = 0; n <= 8; ++n) {
            const std::string name = kInventoryCandle + int_to_string(n);
            if (inventory->HasItem(name))
                inventory->RemoveItem(name);
        }
    // Wins by the same road as the player does, which also starts the fire loop and puts away a
    // match still in hand.
    CheckWin();
}
