/*
 * Runs a room that serves as a map: its items are places the player goes to, some of them gathered
 * in mini-maps that open over the rest. Init reads the mini-maps and the locations from the room's
 * ini; Enter then shows, hides or disables the places by the current personage's use targets and
 * ends in RefreshLocations, which settles the mini-maps. From there Update clears the hover state
 * and runs the pulse, OnMouse finds the place under the cursor and spends the click, and DrawItems
 * swaps in the lit pictures while it draws. The open mini-map's name and the list of items
 * disabled for its sake are shared by the opening, closing and refreshing methods, which must keep
 * the two in step.
 */
#include "spygame/rooms/global_map.h"

#include "room_helpers.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <algorithm>
#include <set>

using room_helpers::useRoomOf;

namespace {

// The use target that marks an item as open to a personage.
constexpr const char* kSelfUse = "ONESELF";
// Companion items are found by name alone: a location X may have X_CAPTION, X_STARS and X_ON, and
// a mini-map X may have X_BACK and X_CLOSE. Renaming an item in the room's data cuts this tie.
constexpr const char* kCaption = "_CAPTION";
constexpr const char* kStars = "_STARS";
constexpr const char* kLit = "_ON";
constexpr const char* kBack = "_BACK";
constexpr const char* kClose = "_CLOSE";
// One item shared by the mini-maps: hiding the frame of one hides it for another that is open.
constexpr const char* kBlackRect = "#H_BLACKRECT";
// The glow's alpha at its brightest, half way through its two-second pulse.
constexpr float kGlowAlpha = 96.0f;
// In seconds. DrawItems turns the pulse round at 1.0, half of this, so the two change together.
constexpr float kGlowPeriod = 2.0f;
constexpr float kCloudsSpeed = 3.0f;
// Width of the name balloon over a door.
constexpr int kBalloonWidth = 100;

// Compares class names, so a class derived from the door but with a name of its own does not
// count.
bool isDoor(const CSpyItem& item) { return item.GetClassName() == CSpyItemDoor::GetClassStaticName(); }

// Looks at the item part of the target and ignores its room, unlike the bonus round's test, which
// also wants the room empty.
bool usedOnItself(CPersonage& personage, const std::string& item) { return personage.GetUseTarget(item).item == kSelfUse; }

} // namespace

CGlobalMap::CGlobalMap(const CRoomServices& services)
    : CRoomBase(services)
{
    m_properties.m_inventoryEnabled = false;
    // The transform gets the addresses of the room's offset and scale, not their present values.
    m_transform.Attach(&m_offset, &m_scale);
}

CGlobalMap::~CGlobalMap() = default;

std::string CGlobalMap::GetClassName() const { return GetClassStaticName(); }

// Asks HasItem before GetItem, so an empty or unknown name gives null. It serves where an item may
// rightly be absent, such as a location's lit picture.
CSpyItem* CGlobalMap::FindItem(const std::string& name) const
{
    return !name.empty() && m_items.HasItem(name) ? m_items.GetItem(name) : nullptr;
}

// Drops the pointers into the room's items along with the names read from the ini. Init calls it
// before reading, because the readers add to what is there, and Unload calls it once the base has
// unloaded the room.
void CGlobalMap::ForgetItems()
{
    m_suggestedLocation = nullptr;
    m_hoverSound = nullptr;
    m_miniMaps.clear();
    m_locations.clear();
    m_bonusRound = nullptr;
    m_hoverGlow = nullptr;
    m_hoverLocation = nullptr;
    m_cloudsItem = nullptr;
    m_openMiniMap.clear();
    m_disabledByMiniMap.clear();
}

void CGlobalMap::Init(CInvDockets* dockets, CInvCards* cards)
{
    // Leaves without a trace until the room is configured and its resources are loaded, so an
    // early call does no harm and a later one can still do the work.
    if (m_state != kRoomConfigured || !GetServices().scene.resources.IsLoadingDone())
        return;
    CRoomBase::Init(dockets, cards);
    ForgetItems();
    m_hoverSound = GetSound("cursor_hover_icon");
    ReadMiniMaps();
    ReadLocations();
    m_bonusRound = GetItem("BONUS_ROUND");
    m_cloudsItem = GetItem("CLOUDS");
    m_birds.Load(*this, m_roomIni, "birds");
    m_car1.Load(*this, m_roomIni, "car1");
    m_car2.Load(*this, m_roomIni, "car2");
    m_splashes.Load(*this, m_roomIni, "Splashes");
    m_splashesShine.Load(*this, m_roomIni, "SplashesLights");
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    // Without an image manager or the picture, the clouds are given a null image.
    aImage* clouds = images && images->HasImage("clouds", m_name) ? images->GetImage("clouds", m_name) : nullptr;
    m_clouds.Init(clouds, kCloudsSpeed, {0, 0});
}

// Reads one mini-map per key, the key being its badge and the value its places, and then checks
// the names in a second pass. The order list keeps the file's order for the log and lets entries
// be erased from the map while the loop goes on.
void CGlobalMap::ReadMiniMaps()
{
    if (!m_roomIni.selectSection("MiniMaps"))
        return;
    std::vector<std::string> order;
    for (m_roomIni.firstKey(); !m_roomIni.isKeysEnd(); m_roomIni.nextKey()) {
        const std::string key = m_roomIni.getKeyName();
        if (key.empty())
            continue;
        if (!m_miniMaps.contains(key))
            order.push_back(key);
        split_string_to_list(m_miniMaps[key], m_roomIni.getKeyValue());
    }
    // A mini-map nobody can click, a listed name the room lacks, or a mini-map listing itself
    // (which would keep itself available once it had been) cannot work: each is said once
    // here, and left out.
    for (const std::string& miniMap : order) {
        // This reference dies when the entry is erased, so both branches that erase go straight on
        // to the next name. The name itself belongs to the order list and outlives the erase.
        std::vector<std::string>& list = m_miniMaps[miniMap];
        if (!FindItem(miniMap)) {
            a_log("CGlobalMap::Init(). Not exist mini-map item '%s'", miniMap.c_str());
            m_miniMaps.erase(miniMap);
            continue;
        }
        // If A lists B, A, B and C and the room has no C, then A and C are logged, the second B is
        // dropped silently and B alone is kept.
        std::vector<std::string> kept;
        for (const std::string& name : list) {
            if (name == miniMap)
                a_log("CGlobalMap::Init(). Mini-map '%s' lists itself", miniMap.c_str());
            else if (!FindItem(name))
                a_log("CGlobalMap::Init(). Mini-map '%s' lists not existing location '%s'", miniMap.c_str(), name.c_str());
            else if (std::find(kept.begin(), kept.end(), name) == kept.end())
                kept.push_back(name);
        }
        // Once erased, the name is no mini-map to OpenMiniMap, and a click on it is handled as on
        // an ordinary location.
        if (kept.empty()) {
            a_log("CGlobalMap::Init(). Mini-map '%s' has no locations", miniMap.c_str());
            m_miniMaps.erase(miniMap);
            continue;
        }
        list = std::move(kept);
    }
}

// Takes the keys and ignores their values. The order counts: ShowPlacesOf lets the last available
// place win as the suggestion.
void CGlobalMap::ReadLocations()
{
    if (!m_roomIni.selectSection("ROOMS_LIST"))
        return;
    for (m_roomIni.firstKey(); !m_roomIni.isKeysEnd(); m_roomIni.nextKey()) {
        const std::string name = m_roomIni.getKeyName();
        if (name.empty())
            continue;
        CSpyItem* location = FindItem(name);
        if (!location)
            a_log("CGlobalMap::Init(). Not exist location item '%s'", name.c_str());
        // Listed twice, a location would glow twice as bright.
        else if (std::find(m_locations.begin(), m_locations.end(), location) == m_locations.end())
            m_locations.push_back(location);
    }
}

void CGlobalMap::Unload()
{
    CRoomBase::Unload();
    ForgetItems();
    // The animations' items and sounds and the clouds' picture went with the room's items and
    // resources; Reset and Update, which the contract allows after an unload, must not reach them.
    for (cAnimationWithSounds* animation : m_animations)
        animation->Release();
    m_clouds.Release();
}

void CGlobalMap::Reset()
{
    CRoomBase::Reset();
    m_openMiniMap.clear();
    m_glowTime = 0;
    m_suggestedLocation = nullptr;
    m_hoveredItem = nullptr;
    m_hoverGlow = nullptr;
    m_hoverLocation = nullptr;
    // The reset items are enabled again by their own reset.
    m_disabledByMiniMap.clear();
    for (cAnimationWithSounds* animation : m_animations)
        animation->Reset();
}

void CGlobalMap::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    // A room neither active nor idle is left as it is. An active one may be entered again, which
    // works the places out afresh.
    if (!IsActive() && m_state != kRoomIdle)
        return;
    m_suggestedLocation = nullptr;
    CRoomBase::Enter(investigationName, itemToPass);
    if (m_playGui) {
        m_playGui->panel.SetMapEnabled(false);
        m_playGui->panel.SetBackButtonVisible(false);
    }
    m_hoverSoundPlayed = false;
    // With a personages manager its current personage is taken, even if that is null; the room's
    // own serves only when there is no manager.
    ShowPlacesOf(m_personagesManager ? m_personagesManager->GetCurrentPersonage() : m_personage);
}

// A door's visibility is set by whether its room exists; other locations keep the visibility they
// had. Then the use target decides for those still visible: empty hides the place, ONESELF leaves
// it enabled, and anything else leaves it visible but disabled. Without a personage the targets
// are not looked at.
void CGlobalMap::ShowPlacesOf(CPersonage* personage)
{
    m_suggestedLocation = nullptr;
    for (CSpyItem* location : m_locations) {
        const std::string& name = location->GetName();
        if (personage)
            personage->SetFocusedItem(name);
        if (isDoor(*location))
            ShowLocation(name, LeadsToARoom(*location));
        if (!location->IsVisible() || !personage)
            continue;
        if (personage->GetUseTarget(name).item.empty()) {
            ShowLocation(name, false);
            continue;
        }
        const bool available = IsOpenTo(*location, *personage);
        location->SetDisabled(!available);
        // The tip points at a place the player can go to, never at a closed one; whether a
        // mini-map is open to the personage is the refresh's to say.
        if (available && !m_miniMaps.contains(name))
            m_suggestedLocation = location;
    }
    // Must come last: it hides the places listed by mini-maps that the loop may just have shown,
    // and may move the suggestion.
    RefreshLocations(personage);
}

// Without a rooms manager no door leads anywhere, so ShowPlacesOf hides them.
bool CGlobalMap::LeadsToARoom(const CSpyItem& door) const
{
    return m_roomsManager && m_roomsManager->RoomExists(useRoomOf(door));
}

// A door needs both an existing room and a use target of ONESELF; other locations need the target
// alone.
bool CGlobalMap::IsOpenTo(const CSpyItem& location, CPersonage& personage) const
{
    return (!isDoor(location) || LeadsToARoom(location)) && usedOnItself(personage, location.GetName());
}

// Offers the visitor the doors outside the mini-maps first, then those inside them, and stops at
// the first it accepts. A door listed by two mini-maps may be offered twice, so a visitor must not
// count its calls.
template <class Visit>
bool CGlobalMap::AnyDoor(Visit visit) const
{
    const auto listed = [this](const CSpyItem* location) {
        return std::any_of(m_miniMaps.begin(), m_miniMaps.end(), [&](const auto& entry) {
            return std::find(entry.second.begin(), entry.second.end(), location->GetName()) != entry.second.end();
        });
    };
    for (CSpyItem* location : m_locations) {
        // A place of an inset shows only while its mini-map is open: it is reached through that.
        if (isDoor(*location) && !listed(location) && visit(*location))
            return true;
    }
    for (const auto& [miniMap, list] : m_miniMaps) {
        // An inset opens only from its badge on the map, one of the locations.
        const CSpyItem* badge = FindItem(miniMap);
        if (std::find(m_locations.begin(), m_locations.end(), badge) == m_locations.end())
            continue;
        for (const std::string& name : list) {
            const CSpyItem* location = FindItem(name);
            if (location && isDoor(*location) && visit(*location))
                return true;
        }
    }
    return false;
}

// Goes by use targets and existing rooms, not by what is visible, so a place inside a closed
// mini-map counts too.
bool CGlobalMap::OffersPlaceTo(CPersonage* personage) const
{
    return personage && AnyDoor([&](const CSpyItem& door) { return IsOpenTo(door, *personage); });
}

// Takes no account of the personage: a door that is closed to the current one still counts.
bool CGlobalMap::LeadsTo(const std::string& roomName) const
{
    return !roomName.empty() &&
           AnyDoor([&](const CSpyItem& door) { return useRoomOf(door) == roomName && LeadsToARoom(door); });
}

// Settles the mini-maps from the personage's use targets. One is available as soon as one listed
// place has the target ONESELF; its badge is then shown, while its places and frame are hidden
// until it is opened. A null personage makes them all unavailable, which also closes the open one.
void CGlobalMap::RefreshLocations(CPersonage* personage)
{
    for (const auto& [miniMap, list] : m_miniMaps) {
        bool available = false;
        if (personage) {
            for (const std::string& name : list) {
                if (!usedOnItself(*personage, name))
                    continue;
                available = true;
                if (CSpyItem* location = GetItem(name); location && location->IsVisible())
                    m_suggestedLocation = location;
                break;
            }
        }
        // Forgetting the name here keeps the end of the method from opening it again, and lets the
        // items it had disabled be enabled.
        if (!available && m_openMiniMap == miniMap)
            m_openMiniMap.clear();
        for (const std::string& name : list)
            ShowLocation(name, false);
        ShowMiniMapFrame(miniMap, false);
        ShowLocation(miniMap, available);
        if (available && personage) {
            // A place suggested a few lines above has just been hidden with its list, so the tip
            // moves to the badge through which it is reached.
            if (!m_suggestedLocation || !m_suggestedLocation->IsVisible())
                m_suggestedLocation = GetItem(miniMap);
            const ItemRef self{kSelfUse, ""};
            // Gives the badge and the close button the target that marks them as usable. It is not
            // taken back when the mini-map becomes unavailable; the badge is hidden instead.
            personage->SetUseTargetForItem(ItemRef{miniMap, m_name}.ToString(), self);
            personage->SetUseTargetForItem(ItemRef{miniMap + kClose, m_name}.ToString(), self);
        }
    }
    if (m_bonusRound)
        m_bonusRound->SetVisible(personage && personage->GetUseTarget(m_bonusRound->GetName()) == ItemRef{kSelfUse, ""});
    if (m_openMiniMap.empty())
        EnableCompanionsAndMiniMaps();
    if (m_suggestedLocation && !m_suggestedLocation->IsVisible())
        m_suggestedLocation = nullptr;
    // The loop above hid the open mini-map's places and frame, and the shared black rectangle with
    // them, so it is opened again to bring them back.
    if (!m_openMiniMap.empty())
        OpenMiniMap(m_openMiniMap);
}

// Enables what OpenMiniMap recorded as disabled by it. A location that was already disabled, being
// closed to the personage, is not in that list and stays so; for the same reason the loop over the
// locations touches their companions and not the locations themselves.
void CGlobalMap::EnableCompanionsAndMiniMaps()
{
    for (CSpyItem* item : m_disabledByMiniMap)
        item->SetDisabled(false);
    m_disabledByMiniMap.clear();
    for (CSpyItem* location : m_locations)
        SetLocationCompanionsDisabled(location, false);
    for (const auto& entry : m_miniMaps) {
        if (CSpyItem* miniMap = GetItem(entry.first))
            miniMap->SetDisabled(false);
        SetMiniMapButtonsDisabled(entry.first, false);
    }
}

// Returns false and changes nothing when the name is no mini-map, which lets OnMouse try any
// location here first and go on to the door. Listed places the personage cannot use stay hidden.
bool CGlobalMap::OpenMiniMap(const std::string& miniMap)
{
    const auto found = m_miniMaps.find(miniMap);
    if (found == m_miniMaps.end())
        return false;
    const std::vector<std::string>& list = found->second;
    m_openMiniMap = miniMap;
    if (m_personage)
        for (const std::string& name : list)
            if (usedOnItself(*m_personage, name))
                ShowLocation(name, true);
    ShowMiniMapFrame(miniMap, true);
    // Only these exact names stay as they are; captions and stars of the listed places are
    // disabled with the rest of the map.
    std::set<std::string> open(list.begin(), list.end());
    open.insert(miniMap + kBack);
    open.insert(miniMap + kClose);
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (open.contains(item->GetName()))
            continue;
        // Items disabled earlier are not recorded, so closing does not enable them. It also makes
        // a second opening harmless: what the first one disabled is not listed twice.
        if (!item->IsDisabled() && !dynamic_cast<CSpyItemPassage*>(item))
            m_disabledByMiniMap.push_back(item);
        item->SetDisabled(true);
    }
    return true;
}

// Hides the places and the frame, then hands over to EnableCompanionsAndMiniMaps to enable the
// rest of the map. The name must be cleared, or the next refresh would open the mini-map again.
void CGlobalMap::CloseMiniMap(const std::string& miniMap)
{
    const auto found = m_miniMaps.find(miniMap);
    if (found == m_miniMaps.end())
        return;
    for (const std::string& name : found->second)
        ShowLocation(name, false);
    ShowMiniMapFrame(miniMap, false);
    if (CSpyItem* item = GetItem(miniMap))
        item->SetDisabled(false);
    m_openMiniMap.clear();
    EnableCompanionsAndMiniMaps();
}

// Builds each known mini-map's button name and compares, so M_CLOSE gives M only if M is a
// mini-map. An empty result means the item closes none.
std::string CGlobalMap::MiniMapClosedBy(const std::string& name) const
{
    for (const auto& entry : m_miniMaps)
        if (name == entry.first + kClose)
            return entry.first;
    return {};
}

void CGlobalMap::Leave()
{
    if (!IsActive())
        return;
    CRoomBase::Leave();
    if (m_playGui) {
        m_playGui->hint.Hide();
        // Gives back the panel's map button, which Enter had switched off.
        m_playGui->panel.SetMapEnabled(true);
    }
    for (cAnimationWithSounds* animation : m_animations)
        animation->StopSounds();
    for (cAnimationWithSounds* animation : m_animations)
        animation->Reset();
}

RoomState CGlobalMap::Update(float seconds, bool paused)
{
    // The animations, clouds and glow advance even when paused is set; the flag goes only to the
    // base.
    for (cAnimationWithSounds* animation : m_animations)
        animation->Update(seconds);
    m_clouds.Update(seconds);
    m_glowTime += seconds;
    // Past the pulse it starts over; a time that is no number or runs backwards starts over
    // too, so the glow's alpha always comes from a phase in [0, 2].
    if (!(m_glowTime >= 0 && m_glowTime <= kGlowPeriod))
        m_glowTime = 0;
    // Cleared on every update, so a place does not stay lit on a frame in which OnMouse does not
    // run.
    m_hoverGlow = nullptr;
    m_hoverLocation = nullptr;
    return CRoomBase::Update(seconds, paused);
}

// Steps past CRoomBase on purpose of the call: whatever that class adds to its own UpdateTasks is
// not run for the map.
void CGlobalMap::UpdateTasks() { CBaseRoomBase::UpdateTasks(); }

void CGlobalMap::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);

    m_hoverLocation = nullptr;
    m_hoverGlow = nullptr;
    if (m_hoveredItem) {
        const std::string& hovered = m_hoveredItem->GetName();
        for (CSpyItem* location : m_locations) {
            const std::string& name = location->GetName();
            // The cursor on X_CAPTION or X_STARS counts as being on location X. A locked location
            // still ends the search, but gives neither hover nor glow.
            if (hovered != name && hovered != name + kCaption && hovered != name + kStars)
                continue;
            if (!location->IsLocked()) {
                m_hoverLocation = location;
                m_hoverGlow = FindItem(name + kLit);
            }
            break;
        }
    }

    const bool sounding = m_hoverLocation && !m_hoverLocation->IsLocked()
        && (m_hoverLocation == m_bonusRound || m_miniMaps.contains(m_hoverLocation->GetName())
            || !MiniMapClosedBy(m_hoverLocation->GetName()).empty() || isDoor(*m_hoverLocation));
    // Once while the cursor stays on places that sound, whichever parts and locations it
    // crosses; again only after it has been off them.
    if (sounding) {
        if (!m_hoverSoundPlayed)
            PlayOnce(m_hoverSound);
        m_hoverSoundPlayed = true;
    } else {
        m_hoverSoundPlayed = false;
    }

    int x = 0, y = 0;
    // The balloon appears only over a door whose name has a text for this room, so a door without
    // one shows none.
    GetMousePos(x, y);
    if (m_hoveredItem && m_playGui && isDoor(*m_hoveredItem) && m_playGui->hint.CanShow(x, y)
        && GetServices().scene.resources.GetTextTable().findString(m_hoveredItem->GetName(), m_name))
        m_playGui->hint.ShowAt(x, y, kBalloonWidth, m_hoveredItem->GetName(), m_name);

    // The game room's handler may already have gone through the door: the click is spent.
    if (!IsMouseClicked() || m_state != kRoomEntered)
        return;
    const bool onItem = m_hoveredItem && !m_hoveredItem->IsLocked();
    const bool onLocation = m_hoverLocation && !m_hoverLocation->IsLocked();
    if (!onItem && !onLocation)
        return;
    // A mini-map's badge is tried before anything else, so clicking it opens the mini-map and does
    // not reach UseDoor.
    if (m_hoverLocation && OpenMiniMap(m_hoverLocation->GetName()))
        return;
    if (m_hoveredItem) {
        // Tested on the item itself, as a close button need not be among the locations.
        if (const std::string miniMap = MiniMapClosedBy(m_hoveredItem->GetName()); !miniMap.empty()) {
            CloseMiniMap(miniMap);
            return;
        }
    }
    if (m_hoveredItem && m_hoveredItem == m_bonusRound) {
        // The click leaves just this mark on the item; no door is used.
        m_bonusRound->userString = "X";
    } else if (m_hoverLocation && m_hoverLocation != m_bonusRound) {
        // The cursor may be on the caption or the stars, so the place itself is made the hovered
        // and focused item before the door is used.
        m_hoveredItem = m_hoverLocation;
        if (m_personage)
            m_personage->SetFocusedItem(m_hoverLocation->GetName());
        UseDoor();
    }
}

// Draws in the items' own order, with the hovered place hidden and its lit picture visible in its
// stead, then puts both back and draws the pulsing glow on top. Visibility is changed only for the
// length of the call.
void CGlobalMap::DrawItems()
{
    if (m_hoverLocation && !m_hoverLocation->IsVisible()) {
        m_hoverLocation = nullptr;
        // No lit picture for a location that is not there.
        m_hoverGlow = nullptr;
    }
    if (m_hoverGlow)
        m_hoverGlow->SetVisible(true);
    if (m_hoverLocation)
        m_hoverLocation->SetVisible(false);
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item == m_cloudsItem)
            m_clouds.Draw(m_scale);
        else
            item->Draw();
    }
    // Put back before the glow loop, which skips locations that are not visible.
    if (m_hoverGlow)
        m_hoverGlow->SetVisible(false);
    if (m_hoverLocation)
        m_hoverLocation->SetVisible(true);

    // The phase climbs from 0 to 1 and falls again: at 0.5 s the alpha is 48, at 1 s 96, at 1.5 s
    // 48 again.
    const float phase = m_glowTime <= 1.0f ? m_glowTime : kGlowPeriod - m_glowTime;
    const u8 alpha = static_cast<u8>(static_cast<int>(phase * kGlowAlpha) & 0xFF);
    for (CSpyItem* location : m_locations) {
        if (location->IsLocked() || !location->IsVisible())
            continue;
        CSpyItem* lit = FindItem(location->GetName() + kLit);
        // A lit picture that is already visible was drawn in the loop above.
        if (!lit || lit->IsVisible())
            continue;
        // The colour is kept and restored, or the next hover would draw the picture with the
        // pulse's alpha.
        const u32 color = lit->GetColor();
        lit->SetVisible(true);
        lit->SetColor(color_with_alpha(color, alpha), false);
        lit->Draw();
        lit->SetColor(color, false);
        lit->SetVisible(false);
    }
}

// Changes the first door leading to the room, and for the current personage alone. An unknown room
// is logged and a missing personage writes nothing, but the refresh runs in both cases.
void CGlobalMap::DisableLocationForCurrPersonage(const std::string& roomName, bool hide)
{
    if (!IsActive() && m_state != kRoomIdle)
        return;
    CPersonage* personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
    const auto found = std::find_if(m_locations.begin(), m_locations.end(),
        [&](const CSpyItem* location) { return isDoor(*location) && useRoomOf(*location) == roomName; });
    if (found == m_locations.end())
        a_log("CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with name '%s'", roomName.c_str());
    else if (personage)
        personage->ChangeItemInfo(ItemRef{(*found)->GetName(), m_name}, "UseTo", hide ? "" : "NONE");
    RefreshLocations(personage);
}

bool CGlobalMap::IsBonusRoundVisible() const { return m_bonusRound && m_bonusRound->IsVisible(); }

// Lasts until the next RefreshLocations, which decides the item's visibility afresh.
void CGlobalMap::HideBonusRound()
{
    if (m_bonusRound)
        m_bonusRound->SetVisible(false);
}

// Shows or hides a location with its caption and stars, skipping parts the room lacks. The lit
// picture is hidden either way, since DrawItems makes it visible just while drawing.
void CGlobalMap::ShowLocation(const std::string& name, bool show)
{
    for (const std::string& part : {name, name + kCaption, name + kStars})
        if (CSpyItem* item = GetItem(part))
            item->SetVisible(show);
    if (CSpyItem* lit = GetItem(name + kLit))
        lit->SetVisible(false);
}

// Leaves out the location itself, whose disabled state tells whether it is open to the personage.
void CGlobalMap::SetLocationCompanionsDisabled(CSpyItem* location, bool disabled)
{
    if (!location)
        return;
    const std::string& name = location->GetName();
    for (const std::string& part : {name + kCaption, name + kStars, name + kLit})
        if (CSpyItem* item = GetItem(part))
            item->SetDisabled(disabled);
}

void CGlobalMap::ShowMiniMapFrame(const std::string& miniMap, bool show)
{
    for (const std::string& part : {miniMap + kBack, miniMap + kClose, std::string(kBlackRect)})
        if (CSpyItem* item = GetItem(part))
            item->SetVisible(show);
}

void CGlobalMap::SetMiniMapButtonsDisabled(const std::string& miniMap, bool disabled)
{
    for (const std::string& part : {miniMap + kBack, miniMap + kClose})
        if (CSpyItem* item = GetItem(part))
            item->SetDisabled(disabled);
}
