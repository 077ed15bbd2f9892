/*
 * Places dragged items so that a chosen point of each sits under the cursor, translates between
 * paired screen and inventory items, and runs a menu of buttons. Hot spots come from an options
 * file, either into a list matched by item name or into a map keyed by item pointer, through one
 * shared number reader. The pair class resolves names first and items second. The menu gets its
 * buttons through AddButton, is opened by SetVisible and is then fed the hovered item through
 * OnMouse; its Load needs the same buttons added beforehand.
 */
#include "spygame/toolkit/hot_spots.h"

#include "toolkit_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

using toolkit_helpers::refused;

namespace {

void playOnce(aSound* sound)
{
    if (sound)
        sound->play(false, -1, -2);
}

// The point of a hot spot's value, each number held to its range; the numbers the value lacks
// are 0, or both are 0 unless both are there when whole is set.
aVector2 readHotSpot(HeldNumbers* numbers, const std::string& key, const std::string& text, NumberRange x,
    NumberRange y, bool whole)
{
    // Stands in when the caller passes no reader; its callback does nothing, so out-of-range or
    // malformed numbers go unreported.
    HeldNumbers silent("", [](const std::string&) {});
    float point[2] = {0, 0};
    const NumberRange ranges[2] = {x, y};
    const float none = 0;
    const HeldNumbers::Reading read = (numbers ? *numbers : silent).Floats(key, text, point, ranges, {&none, 1});
    // With a lone "12" in the text, whole gives {0, 0}, while the looser form gives {12, 0} if 12
    // is inside the x range.
    if (whole && read.count < 2)
        return {0, 0};
    return {point[0], point[1]};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Hot spots

void CHotSpotManager::Load(aOptionsFile& ini, const std::string& section, HeldNumbers* numbers, NumberRange x, NumberRange y)
{
    // Cleared before the section check, so a missing section leaves no hot spots rather than those
    // of an earlier Load.
    m_entries.clear();
    if (!check_section(ini, section, "CHotSpotManager"))
        return;
    ini.firstKey();
    const u16 count = ini.getKeysCount();
    for (u16 i = 0; i < count && !ini.isKeysEnd(); ++i, ini.nextKey())
        m_entries.push_back({ini.getKeyName(), readHotSpot(numbers, ini.getKeyName(), ini.getKeyValue(), x, y, true)});
}

// The first entry whose name the item answers to wins. The pointer leads into m_entries, so it
// must not be kept across another Load.
const aVector2* CHotSpotManager::GetHotSpot(const CSpyItem* item) const
{
    if (!item)
        return nullptr;
    for (const Entry& entry : m_entries) {
        if (item->HasName(entry.name))
            return &entry.hotSpot;
    }
    return nullptr;
}

// False means the item is null or has no hot spot, and nothing was moved or drawn; the caller then
// has to handle the drag itself.
bool CHotSpotManager::DragItem(CSpyItem* item, const aInputServer* input) const
{
    const aVector2* hotSpot = GetHotSpot(item);
    if (!hotSpot)
        return false;
    // Without an input server the cursor counts as being at 0, 0.
    int x = 0;
    int y = 0;
    if (input)
        input->getMousePos(&x, &y);
    // The hot spot is an offset inside the item: with the mouse at (200, 150) and a hot spot of
    // (12, 8) the item goes to (188, 142).
    item->SetPosition(static_cast<float>(x) - hotSpot->x, static_cast<float>(y) - hotSpot->y, false);
    item->DrawIcon();
    return true;
}

void load_hot_spots(aOptionsFile& ini, CBaseRoomBase& room, const std::vector<std::string>& names, HotSpotMap& map,
    HeldNumbers* numbers, NumberRange x, NumberRange y)
{
    map.clear();
    for (const std::string& name : names) {
        CSpyItem* item = room.GetItem(name);
        // Items the room lacks and sections without the key get no map entry at all, which is what
        // has_hot_spot reports.
        if (item && ini.isExist(name, "hot_spot"))
            map[item] = readHotSpot(numbers, "hot_spot", ini.getValue(name, "hot_spot"), x, y, false);
    }
}

// An absent item and a stored hot spot of 0, 0 give the same answer here; has_hot_spot tells them
// apart.
aVector2 hot_spot_of(const HotSpotMap& map, const CSpyItem* item)
{
    const auto found = map.find(item);
    return found == map.end() ? aVector2{0, 0} : found->second;
}

bool has_hot_spot(const HotSpotMap& map, const CSpyItem* item) { return map.count(item) != 0; }

// ---------------------------------------------------------------------------------------------
// cScreenInventaryPair

void cScreenInventaryPair::Save(aByteWriter& out) const
{
    save_string_map(out, inventoryToScreen);
    save_string_map(out, screenToInventory);
    save_item_map(out, inventoryItems);
    save_item_map(out, screenItems);
}

bool cScreenInventaryPair::Load(aByteReader& in, CRoomItemLookup& rooms)
{
    std::map<std::string, std::string> toScreen;
    std::map<std::string, std::string> toInventory;
    std::map<std::string, CSpyItem*> invItems;
    std::map<std::string, CSpyItem*> scrItems;
    // The four maps are read in the order Save writes them, into locals, so a failed read leaves
    // the current pairs and items as they were.
    if (!load_string_map(in, toScreen) || !load_string_map(in, toInventory) || !load_item_map(rooms, in, invItems)
        || !load_item_map(rooms, in, scrItems))
        return refused("cScreenInventaryPair", in);
    inventoryToScreen = std::move(toScreen);
    screenToInventory = std::move(toInventory);
    inventoryItems = std::move(invItems);
    screenItems = std::move(scrItems);
    return true;
}

// Adds to the name maps without clearing them, and leaves the item maps alone: a name can be
// paired before it has an item.
void cScreenInventaryPair::Init(aOptionsFile& ini)
{
    if (!ini.selectSection("ScreenInventaryPair")) {
        a_log("cScreenInventaryPair. faild init!");
        return;
    }
    for (bool more = ini.firstKey(); more && !ini.isKeysEnd(); ini.nextKey()) {
        const std::string screen = ini.getKeyName();
        const std::string inventory = ini.getKeyValue();
        screenToInventory[screen] = inventory;
        inventoryToScreen[inventory] = screen;
    }
    // Two screen names sharing one inventory name give two entries one way and one the other,
    // where the later screen name wins. That is logged, and the maps are kept.
    if (inventoryToScreen.size() != screenToInventory.size())
        a_log("cScreenInventaryPair. identical names in screen or inventary!");
}

// An unknown name gives an empty string, not an error.
std::string cScreenInventaryPair::GetInventaryName(const std::string& screenName) const
{
    const auto found = screenToInventory.find(screenName);
    return found == screenToInventory.end() ? std::string() : found->second;
}

std::string cScreenInventaryPair::GetScreenName(const std::string& inventoryName) const
{
    const auto found = inventoryToScreen.find(inventoryName);
    return found == inventoryToScreen.end() ? std::string() : found->second;
}

// The name must be paired as well as have an item: an item stored under an unpaired name is not
// returned.
CSpyItem* cScreenInventaryPair::FindInventaryItem(const std::string& inventoryName) const
{
    if (!inventoryToScreen.count(inventoryName))
        return nullptr;
    const auto found = inventoryItems.find(inventoryName);
    return found == inventoryItems.end() ? nullptr : found->second;
}

CSpyItem* cScreenInventaryPair::FindScreenItem(const std::string& screenName) const
{
    if (!screenToInventory.count(screenName))
        return nullptr;
    const auto found = screenItems.find(screenName);
    return found == screenItems.end() ? nullptr : found->second;
}

CSpyItem* cScreenInventaryPair::GetInventaryItem(const std::string& screenName) const
{
    return FindInventaryItem(GetInventaryName(screenName));
}

CSpyItem* cScreenInventaryPair::GetScreenItem(const std::string& inventoryName) const
{
    return FindScreenItem(GetScreenName(inventoryName));
}

// ---------------------------------------------------------------------------------------------
// cMenu

void cMenu::Save(aByteWriter& out) const
{
    out.writeU8(m_open ? 1 : 0);
    save_item_ref(out, menuItem);
    save_item_ref(out, m_hovered);
    save_item_list(out, extraItems);
    // The number of buttons is not written, nor are handlers and sounds, so the record fits a menu
    // built with the same buttons in the same order.
    for (const Button& button : m_buttons) {
        save_item_ref(out, button.item);
        save_item_ref(out, button.pressed);
    }
}

bool cMenu::Load(aByteReader& in, CRoomItemLookup& rooms)
{
    u8 open = 0;
    CSpyItem* frame = nullptr;
    CSpyItem* hovered = nullptr;
    std::vector<CSpyItem*> extras;
    if (!in.readU8(open) || !load_item_ref(rooms, in, frame) || !load_item_ref(rooms, in, hovered)
        || !load_item_list(rooms, in, extras))
        return refused("cMenu", in);
    // Sized by the buttons this menu has now, since the record holds no count.
    std::vector<std::pair<CSpyItem*, CSpyItem*>> looks(m_buttons.size());
    for (auto& [item, pressed] : looks) {
        if (!load_item_ref(rooms, in, item) || !load_item_ref(rooms, in, pressed))
            return refused("cMenu", in);
    }
    m_open = open != 0;
    menuItem = frame;
    m_hovered = hovered;
    extraItems.clear();
    // Items that could not be found are dropped, because SetVisible calls each extra without a
    // null test.
    for (CSpyItem* extra : extras) {
        if (extra)
            extraItems.push_back(extra);
    }
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        // A button must keep a real item, so an unresolved one leaves the present item in place;
        // the pressed look may be null and is tested wherever it is used.
        if (looks[i].first)
            m_buttons[i].item = looks[i].first;
        m_buttons[i].pressed = looks[i].second;
    }
    return true;
}

void cMenu::AddButton(CSpyItem* item, std::unique_ptr<Handler> handler, CSpyItem* pressed, aSound* click, aSound* hover)
{
    if (!item)
        return;
    // Reached with a real item only, which Reset and SetVisible rely on. When the item is null the
    // handler is destroyed with the parameter and no button is added.
    item->SetHighlightOnHover(true);
    m_buttons.push_back({item, pressed, std::move(handler), click, hover});
}

void cMenu::Reset()
{
    m_hovered = nullptr;
    m_open = false;
    for (Button& button : m_buttons) {
        button.item->SetDisabled(false);
        button.item->SetHighlightOnHover(true);
    }
}

void cMenu::SetVisible(bool visible)
{
    m_open = visible;
    if (menuItem)
        menuItem->SetVisible(visible);
    for (Button& button : m_buttons) {
        button.item->SetVisible(visible);
        // Opening the menu does not bring up a pressed look that was hidden; closing it hides one
        // that was showing.
        if (button.pressed && button.pressed->IsVisible())
            button.pressed->SetVisible(visible);
    }
    for (CSpyItem* extra : extraItems)
        extra->SetVisible(visible);
}

void cMenu::OnMouse(CSpyItem* hovered)
{
    if (!m_open)
        return;
    const int state = m_input ? m_input->buttonStates[0] : aInputServer::Up;
    for (Button& button : m_buttons) {
        if (hovered && button.item == hovered) {
            // A locked button makes no sound and takes no press, and the loop ends there.
            if (hovered->IsLocked())
                break;
            // m_hovered still holds the item from the previous call, so the sound plays on
            // entering the button and not again while the cursor rests on it.
            if (hovered != m_hovered)
                playOnce(button.hover);
            if (state == aInputServer::Pressed) {
                button.item->SetVisible(false);
                if (button.pressed)
                    button.pressed->SetVisible(true);
                if (button.click && !button.click->isPlaying())
                    playOnce(button.click);
                if (button.handler) {
                    GUI::EventArgs args;
                    (*button.handler)(args);
                }
            }
            break;
        }
        if (button.pressed && button.pressed->IsVisible()) {
            const bool released = state == aInputServer::Released;
            // After a press the pressed look lies under the cursor in the button's place. Holding
            // over it keeps it; releasing, or moving off with the button down, brings the normal
            // look back.
            const bool movedOff = (state == aInputServer::Pressed || state == aInputServer::Held) && hovered != button.pressed;
            if (released || movedOff) {
                button.item->SetVisible(true);
                button.pressed->SetVisible(false);
            }
        }
    }
    // Stored last, since the hover test above needs the previous value.
    m_hovered = hovered;
}
