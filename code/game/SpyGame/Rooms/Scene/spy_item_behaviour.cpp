// What an item does: its reset, its per-frame step with the automatic locking and unlocking,
// its drawing with highlight, flash and magic stars, clicks, applied items, dependencies, win
// conditions, and how geometry and the other setters reach its views and its shadow.
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>

namespace {

constexpr aGraphServer::BlendMode kBlendAlpha = 0;
constexpr aGraphServer::BlendMode kBlendAdditive = 1;

// The fewest magic stars emitted per second, however small the item.
constexpr u32 kMinStarsPerSecond = 12;

// The hover and locked objects, each once: an item may name one object for several views, and
// an object must not be stepped, moved or reset twice for one call on the item.
template <class F>
void eachOtherView(CSpyObject* main, CSpyObject* hover, CSpyObject* locked, F&& f)
{
    if (hover && hover != main)
        f(*hover);
    if (locked && locked != main && locked != hover)
        f(*locked);
}

// Truncated towards zero, the low 16 bits kept (0 for what is no number or out of all range).
u16 lowBits16(float value)
{
    // Written as a negated range test so that NaN, which fails every comparison, also ends in the
    // return. The bounds lie inside the range of long long, which keeps the cast below well
    // defined.
    if (!(value > -9.2e18f && value < 9.2e18f))
        return 0;
    // 70000.7 becomes 70000 and then 4464; -1.5 becomes -1 and then 65535.
    return static_cast<u16>(static_cast<long long>(value));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Links and helpers

void CSpyItem::SetMainObject(const std::string& objectName, CSpyObjManager::ObjectPtr object)
{
    m_object = objectName;
    m_mainObject = std::move(object);
}

// The locked view comes before the hover view, and each is used only if it exists. The result is
// null only when there is no main object, which is why Draw can use it untested after its own
// check.
CSpyObject* CSpyItem::ActiveView() const
{
    if (!m_mainObject)
        return nullptr;
    if (m_lockedObject && IsLocked())
        return m_lockedObject.get();
    if (m_hoverObject && m_hovered)
        return m_hoverObject.get();
    return m_mainObject.get();
}

void CSpyItem::Play(aSound* sound)
{
    if (sound)
        sound->play(false, -1, -2);
}

// Null until Create has supplied an object manager, so callers have to test it.
const CSceneServices* CSpyItem::Services() const { return m_objects ? &m_objects->GetServices() : nullptr; }

// "Draw" here means picking a random delay between the two configured bounds; nothing is rendered.
float CSpyItem::DrawRestartTimer() const { return random_float(m_autoRestartMin, m_autoRestartMax); }

// The references are parsed once because IsApplied needs them on every Update. Whoever changes one
// of the three texts later must call this again, or the old reference stays in force.
void CSpyItem::ParseDependencies()
{
    m_depAccessRef = ItemRef::Parse(m_depFromAccessItem);
    m_depVisibleRef = ItemRef::Parse(m_depFromVisibleItem);
    m_depInvisibleRef = ItemRef::Parse(m_depFromInvisibleItem);
}

// A reference without a room is looked up among this item's own manager, one with a room through
// the room lookup. Existence is asked first, so a missing item comes back as null, which IsApplied
// treats as no condition.
CSpyItem* CSpyItem::ResolveRef(const ItemRef& ref) const
{
    if (ref.IsEmpty())
        return nullptr;
    if (ref.room.empty())
        return m_items && m_items->HasItem(ref.item) ? m_items->GetItem(ref.item) : nullptr;
    return m_rooms && m_rooms->RoomHasItem(ref.room, ref.item) ? m_rooms->GetRoomItem(ref.room, ref.item) : nullptr;
}

bool CSpyItem::HasItemRef(const std::string& text) const
{
    if (text.empty())
        return false;
    const ItemRef ref = ItemRef::Parse(text);
    if (ref.room.empty())
        return m_items && m_items->HasItem(text);
    return m_rooms && m_rooms->RoomHasItem(ref.room, ref.item);
}

// Unlike ResolveRef this does not ask whether the item exists, so the answer for an unknown name
// is whatever the lookup gives.
CSpyItem* CSpyItem::GetItemByRef(const std::string& text) const
{
    if (text.empty())
        return nullptr;
    const ItemRef ref = ItemRef::Parse(text);
    if (ref.room.empty())
        return m_items ? m_items->GetItem(text) : nullptr;
    return m_rooms ? m_rooms->GetRoomItem(ref.room, ref.item) : nullptr;
}

// Turning it on shows the shadow at once. Turning it off changes nothing yet: the next change in
// SetVisible then hides the shadow whichever way the item goes.
void CSpyItem::SetShadowFollows(bool follows)
{
    m_shadowFollows = follows;
    if (follows && m_shadowItem)
        m_shadowItem->SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// Reset and the per-frame step

void CSpyItem::ResolveLinks()
{
    // This is the reset: it finds the views by name, then puts all run-time state back to its
    // starting values. The main object has to be found and reset before StartMagicStars below,
    // which takes its position and scale from it.
    const auto find = [this](const std::string& name) -> CSpyObjManager::ObjectPtr {
        if (name.empty() || !m_objects)
            return nullptr;
        return m_objects->GetObject(name);
    };
    m_mainObject = find(m_object);
    ParseDependencies();

    m_shadowItem = nullptr;
    if (!m_isShadow && m_items) {
        const std::string& name = m_ref.item;
        // "#Q_Key" looks for "#S_Key" first and then for "#S_#Q_Key"; a plain "Key" looks for
        // "#S_Key" only.
        const bool prefixed = name.size() > 3 && name[0] == '#' && name[2] == '_';
        std::string candidate = prefixed ? "#S_" + name.substr(3) : "#S_" + name;
        if (!m_items->HasItem(candidate))
            candidate = "#S_" + name;
        if (m_items->HasItem(candidate)) {
            m_shadowItem = m_items->GetItem(candidate);
            // Written directly rather than through SetVisible, so the shadow cannot gain an
            // "Examine" win here. Its starting value is changed as well, so that its own reset, if
            // it comes later, arrives at the same visibility.
            m_shadowItem->m_visible = m_visibleAtStart;
            m_shadowItem->m_visibleAtStart = m_visibleAtStart;
        }
    }

    m_hoverObject = find(m_objectOnMouseHover);
    m_lockedObject = find(m_objectOnItemLocked);

    if (m_mainObject)
        m_mainObject->Reset();
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [](CSpyObject& view) { view.Reset(); });

    m_flashPhase = 0;
    m_highlightOnHover = m_highlightOnMouseHover;
    m_visible = m_visibleAtStart;
    m_flashMode = m_flashAtStart;
    m_inInventory = false;
    m_highlight = false;
    m_flashRising = true;
    StartMagicStars(m_magicStarsAtStart);
    // An item that needs no other item counts as applied from the start.
    m_applied = m_usedItem.empty();
    m_effectsWhenLocked = m_highlightForLocked;
    m_won = false;
    m_disabled = false;
    // Every item starts locked, even one without conditions. The first Update finds IsApplied true
    // and goes through Unlock, so the unlock sound, the "Unlocked" win and the automatic click
    // work the same way for all items.
    m_locked = true;
    m_shadowFollows = true;
    userString = m_userData;

    m_restartTimer = DrawRestartTimer();

    // A group that does not exist now never will until the items are made again: say so once
    // and stop testing it.
    for (std::string* group : {&m_depFromAccessGroup, &m_depFromVisibleGroup, &m_depFromInvisibleGroup}) {
        if (group->empty() || (m_items && m_items->GetGroup(*group)))
            continue;
        a_log("Item '%s' - not exist dependence group with name '%s'", m_ref.ToString().c_str(), group->c_str());
        group->clear();
    }
}

// Advances the main object alone, visible or not, without the restart timer, the effects or the
// lock check of Update.
void CSpyItem::UpdateObject(float seconds)
{
    if (m_mainObject)
        m_mainObject->Update(seconds);
}

void CSpyItem::Update(float seconds)
{
    // A hidden item stands still: its animation, restart timer and flash resume where they stopped
    // once it is visible again.
    if (m_mainObject && m_visible) {
        m_mainObject->Update(seconds);
        eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(),
            [seconds](CSpyObject& view) { view.Update(seconds); });

        // The delay counts only while the animation is stopped, so it is the pause between two
        // runs and not the time from start to start. A new delay is picked for each run.
        if (!m_mainObject->IsPlaying() && m_autoRestartMax != 0) {
            m_restartTimer -= seconds;
            if (m_restartTimer <= 0) {
                m_restartTimer = DrawRestartTimer();
                RestartAnimation(true);
            }
        }

        if (!IsLocked() || m_effectsWhenLocked) {
            if (m_magicStars && m_magicStarsOn)
                m_magicStars->update(seconds);
            if (m_flashMode != FlashNone) {
                if (m_highlight || (m_hovered && m_highlightOnHover)) {
                    // A steady highlight holds the flash; it starts again from its dark end.
                    m_flashRising = true;
                    m_flashPhase = 0;
                } else if (m_flashMode == FlashRapid) {
                    // The phase runs from 0 to 1 in one second and keeps its remainder: 0.9 plus a
                    // step of 0.2 goes on from 0.1. Draw lights the item in the second half.
                    m_flashPhase += seconds;
                    if (m_flashPhase >= 1)
                        m_flashPhase -= 1;
                } else if (m_flashMode == FlashSmooth) {
                    // The phase climbs for one second and falls for one second, stopping exactly
                    // at each end before it turns, so a full cycle takes about two seconds.
                    if (m_flashRising) {
                        m_flashPhase += seconds;
                        if (m_flashPhase >= 1) {
                            m_flashPhase = 1;
                            m_flashRising = false;
                        }
                    } else {
                        m_flashPhase -= seconds;
                        if (m_flashPhase <= 0) {
                            m_flashPhase = 0;
                            m_flashRising = true;
                        }
                    }
                }
            }
        }
    }

    // Hidden items too: an item may be unlocked (and win) before anybody sees it.
    if (IsLocked()) {
        // The lock follows the conditions automatically. ApplyItem only marks the item as applied,
        // and it opens here once the dependencies hold too. Other items that depend on this lock
        // notice the change when their own Update runs. Unlock must come before OnClick, which
        // refuses a locked item.
        if (IsApplied()) {
            Unlock();
            if (m_autoActivateOnUnlock)
                OnClick();
        }
    } else if (!IsApplied()) {
        // A condition that stops holding locks the item again, for instance when an item it needs
        // visible is hidden.
        Lock();
    }

    // Hover lasts for one step only. HitTest has to set it again after each Update, or Draw shows
    // no hover; it is cleared last because the flash code above still reads it.
    m_hovered = false;
}

// ---------------------------------------------------------------------------------------------
// Drawing and hits

void CSpyItem::Draw()
{
    if (!m_visible || !m_mainObject)
        return;
    // The view is drawn normally first, then a second time with additive blending if it is to
    // glow, and the overlay and stars go on top of both.
    CSpyObject* view = ActiveView();
    view->Draw();

    const bool effects = !IsLocked() || m_effectsWhenLocked;
    if (effects) {
        float strength = 0;
        if (m_highlight || (m_hovered && m_highlightOnHover))
            strength = 0.5f;
        else if (m_flashMode == FlashRapid)
            strength = m_flashPhase > 0.5f ? 0.5f : 0;
        else if (m_flashMode == FlashSmooth)
            strength = m_flashPhase * 0.5f;
        // The hover object is the hover highlight itself.
        if (strength != 0 && view != m_hoverObject.get() && Services()) {
            // The glow uses the view's own colour with its alpha scaled by the strength. At full
            // alpha, 255 * 0.5 gives 127; a smooth flash at phase 0.5 has strength 0.25 and gives
            // 63.
            aGraphServer& graph = Services()->graph;
            graph.setBlendMode(kBlendAdditive);
            const u32 color = view->GetColor();
            const u32 alpha = static_cast<u32>(static_cast<float>(color >> 24) * strength) & 0xFF;
            view->SetColor((color & 0x00FFFFFF) | alpha << 24);
            view->Draw();
            // Colour and blend mode are shared with later drawing, so both must be put back, or
            // the item would fade further with every frame.
            view->SetColor(color);
            graph.setBlendMode(kBlendAlpha);
        }
    }

    view->DrawOverlay();

    if (effects && m_magicStars && m_magicStarsOn)
        m_magicStars->render();
}

void CSpyItem::DrawIcon()
{
    if (m_questMode != QuestNone && m_mainObject)
        m_mainObject->DrawIcon();
}

bool CSpyItem::HitTest(int x, int y)
{
    // Besides answering, this records the hover that Update, Draw and ActiveView use.
    if (m_isShadow)
        return false;
    // The hover view is never the one tested, so the answer does not depend on the hover state it
    // sets, and the item cannot flicker between two differently shaped views.
    CSpyObject* target = m_lockedObject && IsLocked() ? m_lockedObject.get() : m_mainObject.get();
    // Without a main object the item answers false, whatever its locked view would say.
    m_hovered = m_mainObject && target->HitTest(x, y);
    return m_hovered;
}

// ---------------------------------------------------------------------------------------------
// Clicks, applied items, locking and the access condition

bool CSpyItem::OnClick()
{
    // A refused click has no effect at all, and derived kinds rely on the false to skip their own
    // action.
    if (IsLocked())
        return false;
    Play(m_soundOnClickUse);
    if (m_isWinItem == "CLICKUSE")
        m_won = true;
    // The lock comes last. It withdraws only an "Unlocked" win, so a "CLICKUSE" win granted just
    // above survives it.
    if (m_autoLockAfterOneUse)
        Lock();
    return true;
}

bool CSpyItem::ApplyItem(const std::string& name)
{
    // Each failure leaves the item as it was and plays nothing. Success does not unlock by itself:
    // that waits for Update, which also checks the dependencies.
    if (m_disabled || m_applied || name != m_usedItem)
        return false;
    Play(m_soundOnApplyItem);
    m_applied = true;
    return true;
}

void CSpyItem::Unlock()
{
    // Calling it on an open item does nothing, so the sound is heard only on a real change.
    if (!m_locked)
        return;
    m_locked = false;
    Play(m_soundOnUnlock);
    if (m_isWinItem == "Unlocked")
        m_won = true;
}

void CSpyItem::Lock()
{
    if (m_locked)
        return;
    m_locked = true;
    // An item that needs another one has to be given it again after locking. One that needs none
    // stays applied, so the next Update unlocks it again if its dependencies hold.
    if (!m_usedItem.empty())
        m_applied = false;
    if (m_isWinItem == "Unlocked")
        m_won = false;
}

bool CSpyItem::IsApplied() const
{
    // True when the item is enabled, has been given what it needs, and all its access, visible and
    // invisible dependencies hold. A dependency that is empty or cannot be found counts as met.
    if (m_disabled || !m_applied)
        return false;

    // Every member of the named group passes the test; a group that is gone is no condition.
    const auto wholeGroup = [this](const std::string& name, auto&& test) {
        if (name.empty() || !m_items)
            return true;
        const CSpyItemManager::ItemQueue* group = m_items->GetGroup(name);
        if (!group)
            return true;
        // An entry whose own group name differs from the one asked for is passed over, and an
        // empty group passes.
        return std::all_of(group->begin(), group->end(),
            [&](const CSpyItem* item) { return item->m_group != name || test(*item); });
    };

    if (const CSpyItem* item = ResolveRef(m_depAccessRef); item && item->IsLocked())
        return false;
    if (!wholeGroup(m_depFromAccessGroup, [](const CSpyItem& item) { return !item.IsLocked(); }))
        return false;

    if (const CSpyItem* item = ResolveRef(m_depVisibleRef); item && !item->IsVisible())
        return false;
    if (!wholeGroup(m_depFromVisibleGroup, [](const CSpyItem& item) { return item.IsVisible(); }))
        return false;

    if (const CSpyItem* item = ResolveRef(m_depInvisibleRef); item && item->IsVisible())
        return false;
    return wholeGroup(m_depFromInvisibleGroup, [](const CSpyItem& item) { return !item.IsVisible(); });
}

// ---------------------------------------------------------------------------------------------
// Visibility, inventory, magic stars

void CSpyItem::SetVisible(bool visible)
{
    // Only a real change goes on, so the "Examine" win needs a step from hidden to visible; an
    // item visible from the start does not earn it from being shown again.
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_shadowItem)
        m_shadowItem->SetVisible(visible && m_shadowFollows);
    if (visible && m_isWinItem == "Examine")
        m_won = true;
}

// Taking the item hides it from the scene and putting it back shows it. The win is assigned after
// SetVisible and replaces whatever that call set, so putting an item back always leaves it not
// won.
bool CSpyItem::SetInInventory(bool inInventory)
{
    m_inInventory = inInventory;
    if (m_mainObject)
        m_mainObject->SetIconMode(inInventory);
    SetVisible(!inInventory);
    m_won = inInventory && m_isWinItem == "InInventory";
    return m_won;
}

// Switching off only clears the flag; the particle system is kept and used again next time. The
// flag can be on with no system behind it, so users test both.
void CSpyItem::StartMagicStars(bool on)
{
    m_magicStarsOn = on;
    if (!on || m_magicStars || !m_mainObject || !Services())
        return;
    // The particle manager logs a missing definition; the item then shows no stars.
    const aParticleSystem* prototype = Services()->resources.GetParticle("MagicStars", "");
    if (!prototype)
        return;
    // A copy of the prototype is needed because the emitter's place, size and rate are set per
    // item. It must be stored in the member before the two calls below, since SetPosition and
    // SetScale adjust the emitter only if the member is set.
    m_magicStars = std::make_shared<aParticleSystem>(*prototype);
    m_magicStars->killAll();
    const aVector2 position = GetPosition();
    SetPosition(position.x, position.y, false);
    SetScale(GetScale(), false, false);
    m_magicStars->start();
}

// ---------------------------------------------------------------------------------------------
// Geometry and the setters passed on to the views and the shadow

void CSpyItem::SetPositionInt(i16 x, i16 y, bool propagate)
{
    SetPosition(static_cast<float>(x), static_cast<float>(y), propagate);
}

// The old position is read before the main object moves, as every other offset is measured from
// it. Moving from (100, 50) to (120, 50) takes a shadow at (104, 58) to (124, 58).
void CSpyItem::SetPosition(float x, float y, bool propagate)
{
    aVector2 old;
    if (m_mainObject) {
        old = m_mainObject->GetPosition();
        m_mainObject->SetPosition({x, y});
        if (propagate && m_shadowItem) {
            const aVector2 shadow = m_shadowItem->GetPosition();
            m_shadowItem->SetPosition(x + (shadow.x - old.x), y + (shadow.y - old.y), false);
        }
        if (m_magicStars) {
            const aVector2 now = m_mainObject->GetPosition();
            m_magicStars->moveTo(now.x + m_mainObject->GetWidth() * 0.5f, now.y + m_mainObject->GetHeight() * 0.5f);
        }
    }
    // The other views keep their offsets to the main object.
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [&](CSpyObject& view) {
        // With no main object there is no offset to keep, so the view goes straight to the given
        // point.
        if (!m_mainObject) {
            view.SetPosition({x, y});
            return;
        }
        const aVector2 at = view.GetPosition();
        view.SetPosition({x - (old.x - at.x), y - (old.y - at.y)});
    });
}

void CSpyItem::SetScale(aVector2 scale, bool keepCentre, bool propagate)
{
    if (m_mainObject) {
        m_mainObject->SetScale(scale, keepCentre);
        if (propagate && m_shadowItem)
            m_shadowItem->SetScale(scale, keepCentre, false);
        if (m_magicStars) {
            // The size is read after the scaling above, so the emitter fits the object as it is
            // now drawn.
            const float halfWidth = m_mainObject->GetWidth() * 0.5f;
            const float halfHeight = m_mainObject->GetHeight() * 0.5f;
            m_magicStars->params.emitterSize[0] = halfWidth;
            m_magicStars->params.emitterSize[1] = halfHeight;
            // Truncated; kept within the field's range for absurd sizes.
            const double rate = std::min(static_cast<double>(halfWidth) * halfHeight / 400.0, 4294967295.0);
            // An object of 300 by 200 gives 150 * 100 / 400 = 37.5, so 37 stars a second; one of
            // 40 by 40 gives 1 and is raised to 12.
            m_magicStars->params.emitPerSec = std::max(static_cast<u32>(rate), kMinStarsPerSecond);
        }
    }
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(),
        [&](CSpyObject& view) { view.SetScale(scale, keepCentre); });
}

// The shadow gets the same value and is called without propagation; the setters for colour and
// pause below work the same way.
void CSpyItem::SetAngle(float angle, bool propagate)
{
    if (m_mainObject)
        m_mainObject->SetAngle(angle);
    if (propagate && m_shadowItem)
        m_shadowItem->SetAngle(angle, false);
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [angle](CSpyObject& view) { view.SetAngle(angle); });
}

void CSpyItem::SetColor(u32 color, bool propagate)
{
    if (m_mainObject)
        m_mainObject->SetColor(color);
    if (propagate && m_shadowItem)
        m_shadowItem->SetColor(color, false);
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [color](CSpyObject& view) { view.SetColor(color); });
}

void CSpyItem::SetPaused(bool paused, bool propagate)
{
    if (m_mainObject)
        m_mainObject->SetPaused(paused);
    if (propagate && m_shadowItem)
        m_shadowItem->SetPaused(paused, false);
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [paused](CSpyObject& view) { view.SetPaused(paused); });
}

// Text reaches the item's own views only, not its shadow.
void CSpyItem::SetText(const std::u16string& text)
{
    if (m_mainObject)
        m_mainObject->SetText(text);
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [&text](CSpyObject& view) { view.SetText(text); });
}

// The start sound plays once per call, and the shadow's call plays its own if it has one.
void CSpyItem::RestartAnimation(bool propagate)
{
    Play(m_soundOnStartAnim);
    if (m_mainObject)
        m_mainObject->Restart();
    if (propagate && m_shadowItem)
        m_shadowItem->RestartAnimation(false);
    eachOtherView(m_mainObject.get(), m_hoverObject.get(), m_lockedObject.get(), [](CSpyObject& view) { view.Restart(); });
}

// ---------------------------------------------------------------------------------------------
// Queries

aVector2 CSpyItem::GetPosition() const { return m_mainObject ? m_mainObject->GetPosition() : aVector2{}; }

aVector2 CSpyItem::GetHalfSize() const
{
    // The halving is done on whole numbers, so a width of 30.6 is rounded to 31 and gives 15.
    return {static_cast<float>(GetWidth() / 2), static_cast<float>(GetHeight() / 2)};
}

aVector2 CSpyItem::GetInitialPosition() const { return m_mainObject ? m_mainObject->GetInitialPosition() : aVector2{}; }

float CSpyItem::GetAngle() const { return m_mainObject ? m_mainObject->GetAngle() : 0; }

aVector2 CSpyItem::GetScale() const { return m_mainObject ? m_mainObject->GetScale() : aVector2{}; }

aVector2 CSpyItem::GetInitialScale() const { return m_mainObject ? m_mainObject->GetInitialScale() : aVector2{}; }

float CSpyItem::GetWidthF() const { return m_mainObject ? m_mainObject->GetWidth() : 0; }

// Adding 0.5 before the truncation rounds to the nearest whole number for sizes that are not
// negative.
u16 CSpyItem::GetWidth() const { return lowBits16(GetWidthF() + 0.5f); }

float CSpyItem::GetHeightF() const { return m_mainObject ? m_mainObject->GetHeight() : 0; }

u16 CSpyItem::GetHeight() const { return lowBits16(GetHeightF() + 0.5f); }

u32 CSpyItem::GetColor() const
{
    // Colour is read from the view now showing, whereas position, scale and text come from the
    // main object.
    const CSpyObject* view = ActiveView();
    return view ? view->GetColor() : 0;
}

u32 CSpyItem::GetInitialColor() const
{
    const CSpyObject* view = ActiveView();
    return view ? view->GetInitialColor() : 0;
}

std::u16string CSpyItem::GetText() const { return m_mainObject ? m_mainObject->GetText() : std::u16string(); }

bool CSpyItem::IsPlaying() const { return m_mainObject && m_mainObject->IsPlaying(); }

bool CSpyItem::IsInventoryItem() const { return m_questMode == QuestInventory || m_questMode == QuestCursor; }

bool CSpyItem::IsCursorItem() const { return m_questMode == QuestCursor || m_questMode == QuestOnlyCursor; }

bool CSpyItem::IsAutoPickable() const
{
    // Items of the QuestOnlyCursor mode are ruled out by IsInventoryItem, even with AutoPickItem
    // set.
    return m_autoPickItem && !m_inInventory && m_visible && IsInventoryItem() && !IsLocked();
}
