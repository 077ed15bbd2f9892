/*
 * Implements a popup menu and the drawing half of a curve editor that uses two such menus. A menu
 * is built in stages: definitions go in by id, then a list of ids is laid out into items with
 * offsets and a total size, and then item states are set; a new list drops those states. Each
 * frame the menu's update turns the pointer into a hover, an opened submenu or a chosen id, and
 * render paints the same layout. The editor owns its curves through pointers that stay put,
 * because the selected curve and the node selections refer to them by address. Its render draws
 * the curve list back to front, then path markers, the menu, the selection rectangle and the
 * selected nodes.
 */
#include "ox3k/app/a_curves_editor.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The key of the shared font in the graph server. Deleting or creating a font under this name
// affects every menu drawn there, which is why the instances are counted.
constexpr const char* kFontName = "ContextMenuFont";

// Menu colours.
constexpr u32 kFaceColor = 0xFFD4D0C8;
constexpr u32 kFrameColor = 0xFF404040;
constexpr u32 kShadowColor = 0xFF808080;
constexpr u32 kLightColor = 0xFFFFFFFF;
constexpr u32 kTextColor = 0xFF000000;
constexpr u32 kDisabledTextColor = 0xFF909090;
constexpr u32 kSignColor = 0xFF404040;

// Editor colours.
constexpr u32 kSelectedCurveColor = 0xFFFFFFFF;
constexpr u32 kCurveColor = 0xFFB0B0B0;
constexpr u32 kHandleLineColor = 0xFF1010FF;
constexpr u32 kNodeColor = 0xFFFFFFFF;
constexpr u32 kPathMarkerColor = 0xFFFFD040;

// The system font takes UTF-8.
std::string cp1251ToUtf8(const std::string& text) { return platform::utf16ToUtf8(a_1251_to_wide(text)); }

// A node coordinate as the editor places its marks: truncated toward zero, and kept inside int
// for values a damaged file may hold.
float truncated(float value)
{
    // NaN is the one value that differs from itself; it is drawn at 0.
    if (!(value == value))
        return 0;
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so the result still converts to int
    // without overflow. Infinities end up here too.
    if (std::fabs(value) >= 2147483520.0f)
        return value < 0 ? -2147483520.0f : 2147483520.0f;
    // Truncation goes toward zero, so -2.7 becomes -2, where floor would give -3. Picking converts
    // coordinates the same way, which keeps the marks and the pick areas together.
    return std::trunc(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// aContextMenu

int aContextMenu::ms_instances = 0;
// The font metrics are static: one setFont changes the layout of every menu.
int aContextMenu::ms_fontHeight = 16;
// A line is the font height plus a fifth of it in integer division: 16 + 3 = 19.
int aContextMenu::ms_lineHeight = 16 + 16 / 5;

aContextMenu::aContextMenu(aGraphServer* graph, aInputServer* input)
    : m_graph(graph)
    , m_input(input)
    , m_drawer(graph)
{
    // A missing server is only logged. The methods that need it test the pointer themselves, so
    // the menu can still be built and laid out.
    if (!m_graph)
        a_log("aContextMenu. Error, aGraphServer object not created!");
    if (!m_input)
        a_log("aContextMenu. Error, aInputServer object not created!");
    // The font lives in the graph server under its name, shared by every menu drawn there.
    if (ms_instances == 0 || (m_graph && !getFont()))
        setFont("Arial", 16);
    // Counted after the font test above, so that the first menu sees zero and creates the font.
    ++ms_instances;
}

aContextMenu::~aContextMenu()
{
    // While other menus remain the font is still in use; the last one to go deletes it.
    if (--ms_instances > 0)
        return;
    if (m_graph && getFont())
        m_graph->deleteFont(kFontName);
}

// Looked up by name on each call instead of being kept, since setFont replaces the font object and
// a stored pointer would dangle.
platform::SystemFont* aContextMenu::getFont() const { return m_graph ? m_graph->font(kFontName) : nullptr; }

// Recreates the shared font and its metrics. Offsets and sizes that setItems has already computed
// keep the old metrics until it runs again.
void aContextMenu::setFont(const std::string& face, int height)
{
    if (m_graph && getFont())
        m_graph->deleteFont(kFontName);
    // The metrics are set even without a graph server, because setItems lays out with them in
    // either case.
    ms_fontHeight = height;
    ms_lineHeight = height + height / 5;
    if (!m_graph)
        return;

    // A positive Windows font height is the cell (ascent plus descent); the system font is
    // sized by its em, so shrink the em until the cell fits.
    aFontDesc desc;
    desc.face = face;
    desc.bold = false;
    desc.height = height;
    m_graph->createFont(kFontName, desc, nullptr);
    const platform::SystemFont* font = getFont();
    // When the line comes out too tall, the em is scaled by the ratio. For height 16 and a line of
    // 18 the next em is 16 * 16 / 18 = 14.
    if (font && height > 0 && font->lineHeight() > height) {
        desc.height = height * height / font->lineHeight();
        // Rounding may leave the scaled font a little too tall, so up to four sizes are tried,
        // each one smaller: 14, 13, 12, 11 in the example above.
        for (int tries = 0; tries < 4 && desc.height > 0; ++tries) {
            m_graph->deleteFont(kFontName);
            m_graph->createFont(kFontName, desc, nullptr);
            // The old pointer refers to the font just deleted, so it has to be fetched again
            // before it is used.
            font = getFont();
            if (!font || font->lineHeight() <= height)
                break;
            --desc.height;
        }
    }
}

// Merges the table into the definitions. An id that is already there becomes Plain again and loses
// its submenu, so setItemKind and setSubmenu have to come after this call. x and y are the right
// and bottom limits that popup keeps the menu within.
void aContextMenu::setTable(const std::map<i32, std::string>& table, i32 separatorId, i32 x, i32 y)
{
    for (const auto& [id, text] : table)
        m_definitions[id] = ItemDefinition{text, Plain, nullptr};
    m_separatorId = separatorId;
    m_anchorX = x;
    m_anchorY = y;
    // Zero for both means the whole back buffer, at the size it has now; a later change of size is
    // not followed.
    if (x == 0 && y == 0 && m_graph) {
        m_anchorX = m_graph->backBufferWidth();
        m_anchorY = m_graph->backBufferHeight();
    }
}

void aContextMenu::setItemKind(i32 id, i32 kind)
{
    if (const auto it = m_definitions.find(id); it != m_definitions.end())
        it->second.kind = kind;
}

// Marks the item as Submenu, which draws its arrow, and stores a plain pointer. The menu does not
// own the submenu, which must outlive it. setItems copies the pointer into the items, so call this
// first.
void aContextMenu::setSubmenu(i32 id, aContextMenu* menu)
{
    if (const auto it = m_definitions.find(id); it != m_definitions.end()) {
        it->second.kind = Submenu;
        it->second.submenu = menu;
    }
}

i32 aContextMenu::kindOf(i32 id) const
{
    // An id without a definition counts as Plain.
    const auto it = m_definitions.find(id);
    return it == m_definitions.end() ? Plain : it->second.kind;
}

const std::string* aContextMenu::textOf(i32 id) const
{
    // The pointer leads into the definition itself; null means that the id is unknown.
    const auto it = m_definitions.find(id);
    return it == m_definitions.end() ? nullptr : &it->second.text;
}

// Lays the items out from the top and computes the menu's size. With a 16 pixel font three plain
// items start at 4, 23 and 42, and the height is 61 + 4 = 65. The items are made anew, so enabled
// and checked states must be set after each call.
void aContextMenu::setItems(const std::vector<i32>& ids)
{
    m_items.clear();
    m_hoverItem = -1;
    m_openItem = -1;
    m_submenuOpen = false;
    i32 offset = 4;
    const std::string* longest = nullptr;
    for (i32 id : ids) {
        // An id of -1 ends the list early; whatever follows it is ignored.
        if (id == -1)
            break;
        // An unknown id still takes a line, with no text and no submenu.
        const auto it = m_definitions.find(id);
        Item item;
        item.id = id;
        item.submenu = it == m_definitions.end() ? nullptr : it->second.submenu;
        item.yOffset = offset;
        m_items.push_back(item);
        // A separator takes 0.6 of the font height, cut to an integer: 9 pixels for a height of
        // 16.
        offset += id == m_separatorId ? static_cast<i32>(static_cast<float>(ms_fontHeight) * 0.6f) : ms_lineHeight;
        // The longest text is found by its number of characters (one byte each in Windows-1251),
        // the first among equals, and only that one is measured.
        if (const std::string* text = textOf(id); text && (!longest || text->size() > longest->size()))
            longest = text;
    }
    m_height = static_cast<float>(offset + 4);
    int textWidth = 0, textHeight = 0;
    if (platform::SystemFont* font = getFont(); longest && font && !font->measure(cp1251ToUtf8(*longest), textWidth, textHeight))
        textWidth = 0;
    // One font height is left free on either side, for the sign on the left and the arrow on the
    // right, plus two borders of 4. A text of 100 pixels with a 16 pixel font gives 100 + 32 + 8 =
    // 140.
    m_width = static_cast<float>(textWidth + 2 * ms_fontHeight + 8);
}

// Changes the first laid out item with this id; an id that is not in the current list is ignored.
// The change lasts until the next setItems.
void aContextMenu::setItemState(i32 id, i32 operation, i32 value, aContextMenu* submenu)
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item& item = m_items[i];
        if (item.id != id)
            continue;
        switch (operation) {
        case SetEnabled:
            item.enabled = value != 0 ? 1 : 0;
            break;
        case SetChecked:
            // Checking a radio item has to uncheck its neighbours, so it goes through selectRadio.
            // Unchecking one touches that item alone.
            if (value != 0 && kindOf(id) == Radio)
                selectRadio(static_cast<int>(i));
            else
                item.checked = value != 0 ? 1 : 0;
            break;
        case SetSubmenu:
            // Only the laid out item changes. The arrow depends on the kind in the definition, and
            // the next setItems takes the definition's submenu again.
            item.submenu = submenu;
            break;
        default:
            break;
        }
        return;
    }
}

// A radio group is an unbroken run of Radio items; a separator, being Plain, ends it. The index
// should name a Radio item, which is not checked here.
void aContextMenu::selectRadio(int index)
{
    const int count = static_cast<int>(m_items.size());
    if (index < 0 || index >= count)
        return;
    // Finds the end of the run first, so that one walk backwards can clear all of it. In a group
    // at 0, 1, 2 with index 0, last becomes 2 and the walk clears 2, 1, 0.
    int last = index;
    while (last + 1 < count && kindOf(m_items[static_cast<std::size_t>(last + 1)].id) == Radio)
        ++last;
    for (int i = last; i >= 0 && kindOf(m_items[static_cast<std::size_t>(i)].id) == Radio; --i)
        m_items[static_cast<std::size_t>(i)].checked = 0;
    m_items[static_cast<std::size_t>(index)].checked = 1;
}

// Places the menu exactly at x, y. Unlike popup it neither keeps the menu inside the limits nor
// closes an open submenu.
void aContextMenu::show(float x, float y)
{
    m_x = x;
    m_y = y;
    m_visible = true;
}

void aContextMenu::hide()
{
    // Hiding runs down the chain, since closing a submenu hides it and so closes its own.
    closeSubmenu();
    m_visible = false;
}

void aContextMenu::setOpenItem(i32 index)
{
    // Keeps the flag and the index in step: closed goes with -1. The index is not compared with
    // the item count here; openSubmenu and render do that.
    m_submenuOpen = index >= 0;
    m_openItem = index >= 0 ? index : -1;
}

void aContextMenu::popup(float x, float y)
{
    closeSubmenu();
    // The size must be known from setItems. With a limit of 1024 and a width of 140, x = 1000
    // becomes 884. The zero bound is applied last, so a menu larger than the area starts at its
    // top left corner.
    m_x = std::max(0.0f, std::min(x, static_cast<float>(m_anchorX) - m_width));
    m_y = std::max(0.0f, std::min(y, static_cast<float>(m_anchorY) - m_height));
    m_hoverItem = -1;
    m_visible = true;
}

aContextMenu* aContextMenu::openSubmenu() const
{
    if (!m_submenuOpen || m_openItem < 0 || m_openItem >= static_cast<i32>(m_items.size()))
        return nullptr;
    aContextMenu* submenu = m_items[static_cast<std::size_t>(m_openItem)].submenu;
    // A menu set as its own submenu is treated as having none; otherwise contains, hide and render
    // would recurse without end.
    return submenu != this ? submenu : nullptr;
}

// The index must be valid; update passes what itemAt found.
void aContextMenu::openSubmenuOf(int index)
{
    closeSubmenu();
    const Item& item = m_items[static_cast<std::size_t>(index)];
    aContextMenu* submenu = item.submenu;
    if (!submenu || submenu == this)
        return;
    // Beside the item, its first line level with it; on the left when the right has no room.
    float x = m_x + m_width - 4;
    // The submenu overlaps this menu by 4 pixels on either side. The limit tested is the submenu's
    // own.
    if (x + submenu->m_width > static_cast<float>(submenu->m_anchorX))
        x = m_x - submenu->m_width + 4;
    // Subtracting 4 cancels the submenu's top border, which brings its first line level with the
    // item. popup may still shift it to fit.
    submenu->popup(x, m_y + static_cast<float>(item.yOffset) - 4);
    // Recorded last, because closeSubmenu above has reset the open item.
    setOpenItem(index);
}

void aContextMenu::closeSubmenu()
{
    // The submenu is found through m_openItem, so it must be hidden before that is reset.
    if (aContextMenu* submenu = openSubmenu())
        submenu->hide();
    setOpenItem(-1);
}

// Gives the item under the point, or -1 over a separator, in the 4 pixel side borders or outside.
// Disabled items are found as well; update decides what they may do.
int aContextMenu::itemAt(int x, int y) const
{
    if (!m_visible)
        return -1;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    if (px < m_x + 4 || px >= m_x + m_width - 4)
        return -1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const float top = m_y + static_cast<float>(item.yOffset);
        if (item.id != m_separatorId && py >= top && py < top + static_cast<float>(ms_lineHeight))
            return static_cast<int>(i);
    }
    return -1;
}

bool aContextMenu::contains(int x, int y) const
{
    if (!m_visible)
        return false;
    const float px = static_cast<float>(x), py = static_cast<float>(y);
    if (px >= m_x && px < m_x + m_width && py >= m_y && py < m_y + m_height)
        return true;
    // An open submenu counts as part of the menu, and so on down the chain. A press in it is
    // therefore not a press outside.
    const aContextMenu* submenu = openSubmenu();
    return submenu && submenu->contains(x, y);
}

// Handles one frame of input and returns the chosen id, kOutside for a press beyond the whole
// chain, or kNothing. An open submenu is asked first because it overlaps this menu.
i32 aContextMenu::update()
{
    if (!m_visible || !m_input)
        return kNothing;
    const int x = m_input->cursorX, y = m_input->cursorY;
    // A press of either of the first two buttons chooses an item.
    const bool press = m_input->buttonStates[0] == aInputServer::Pressed || m_input->buttonStates[1] == aInputServer::Pressed;

    aContextMenu* submenu = openSubmenu();
    if (submenu && submenu->contains(x, y)) {
        m_hoverItem = -2;  // the band stays on the open item
        const i32 chosen = submenu->update();
        // Only a real choice is passed up; any other answer of the submenu becomes kNothing, so
        // the caller keeps the menu open.
        return chosen >= 0 ? chosen : kNothing;
    }
    // The pointer has left the submenu, so its highlight goes, while it stays open until another
    // item is hovered.
    if (submenu)
        submenu->setHoverItem(-1);

    const int index = itemAt(x, y);
    if (index >= 0) {
        m_hoverItem = index;
        const Item& item = m_items[static_cast<std::size_t>(index)];
        if (item.submenu && item.submenu != this) {
            // Opened once on entering the item. Without the second test it would be closed and
            // opened again on each frame the pointer stays there.
            if (item.enabled && getOpenItem() != index)
                openSubmenuOf(index);
            return kNothing;
        }
        // Moving to an item without a submenu closes the one opened beside another item.
        closeSubmenu();
        return press && item.enabled ? item.id : kNothing;
    }
    m_hoverItem = m_submenuOpen ? -2 : -1;
    // A press on the border or on a separator is inside the menu and leaves it open.
    return press && !contains(x, y) ? kOutside : kNothing;
}

void aContextMenu::render()
{
    if (!m_visible)
        return;
    const float x = m_x, y = m_y, w = m_width, h = m_height;
    m_drawer.color = kFaceColor;
    m_drawer.drawRect(x, y, w, h, true);
    m_drawer.color = kFrameColor;
    m_drawer.drawRect(x, y, w, h, false);
    m_drawer.color = kShadowColor;
    m_drawer.drawRect(x + 1, y + 1, w - 2, h - 2, false);

    const int count = static_cast<int>(m_items.size());
    i32 band = m_hoverItem;
    // A hover of -2 means that the pointer is elsewhere while a submenu is open, so the band goes
    // to the item that opened it.
    if (band < -1)
        band = m_submenuOpen ? m_openItem : -1;
    if (band >= 0 && band < count) {
        m_drawer.color = kShadowColor;
        m_drawer.drawRect(x + 4, y + static_cast<float>(m_items[static_cast<std::size_t>(band)].yOffset), w - 8,
            static_cast<float>(ms_lineHeight), true);
    }

    for (int i = count - 1; i >= 0; --i)
        drawItem(m_items[static_cast<std::size_t>(i)]);

    // Drawn after this menu's own items, so the submenu covers them where the two overlap.
    if (m_submenuOpen && m_openItem < count) {
        if (aContextMenu* submenu = m_items[static_cast<std::size_t>(m_openItem)].submenu; submenu && submenu != this)
            submenu->render();
    }
}

void aContextMenu::drawItem(const Item& item)
{
    const float x = m_x, w = m_width;
    const float t = m_y + static_cast<float>(item.yOffset);
    const int F = ms_fontHeight;
    const float f = static_cast<float>(F);
    if (item.id == m_separatorId) {
        // With a 16 pixel font the dark line is 4 pixels down and the light one 5, which looks
        // like a groove within the separator's 9.
        const float line = t + static_cast<float>(F / 4);
        m_drawer.color = kShadowColor;
        m_drawer.drawLine(x + 5, line, x + w - 5, line);
        m_drawer.color = kLightColor;
        m_drawer.drawLine(x + 5, line + 1, x + w - 5, line + 1);
        return;
    }

    platform::SystemFont* const font = getFont();
    if (const std::string* text = textOf(item.id); text && !text->empty() && font) {
        const float left = x + f + 4;
        // The text box is one font height tall, less than the line; setFont has shrunk the font to
        // fit it.
        const platform::Rect rect{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(t)),
            static_cast<int>(std::floor(left + w)), static_cast<int>(std::floor(t + f))};
        font->draw(cp1251ToUtf8(*text), rect, item.enabled ? kTextColor : kDisabledTextColor);
    }

    // The signs are drawn in the free column left of the text and scale with the font height.
    const float u = x + 4;
    const float half = static_cast<float>(F / 2), third = static_cast<float>(F / 3), quarter = static_cast<float>(F / 4);
    m_drawer.color = kSignColor;
    switch (kindOf(item.id)) {
    case Check:
        // The tick is two quads, a short stroke going down and a long one going up. At 16 pixels
        // the short one runs from (4, 8) to (8, 12), measured from u and t.
        if (item.checked) {
            m_drawer.drawQuad(u + quarter, t + half, u + third, t + half, u + half, t + 0.75f * f, u + third,
                t + 0.75f * f, true);
            m_drawer.drawQuad(u + third, t + 0.75f * f, u + 0.4f * f, t + 0.9f * f, u + 0.8f * f, t + quarter,
                u + 0.75f * f, t + quarter, true);
        }
        break;
    case Radio:
        if (item.checked)
            m_drawer.drawEllipse(u + half, t + half, quarter, quarter, true);
        break;
    case Submenu:
        // The arrow points right: at 16 pixels its tip is 7.2 from the menu's right edge and its
        // base 12.
        m_drawer.drawTriangle(x + w - 0.2f * f - 4, t + half, x + w - 0.5f * f - 4, t + 3, x + w - 0.5f * f - 4,
            t + f - 3, true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// aCurvesEditor

aCurvesEditor::aCurvesEditor(aGraphServer* graph, aInputServer* input)
    : m_inputServer(input)
    , m_drawer(graph)
{
    if (!m_inputServer)
        a_log("aCurvesEditor. Error, aInputServer object not created!");

    // The texts are kept in Windows-1251, as the menus store every narrow text.
    static const std::pair<i32, const char*> kCommands[] = {
        {0, "Показать все узлы"},
        {1, "Не показывать узлы"},
        {2, "Показывать выделенные узлы"},
        {3, "Гладкий узел"},
        {4, "Прямой узел"},
        {5, "Угловой узел"},
        {6, "Зафиксировать"},
        {7, "Удалить узел"},
        {8, "Добавить простую кривую"},
        {9, "Добавить кривую Безье"},
        {10, "Добавить ломаную кривую"},
        {11, "Удалить"},
        {12, "Копировать"},
        {13, "Показать путь"},
        {14, "Замкнутая кривая"},
        {15, "Удалить всё"},
        {16, "Сохранить"},
        {17, "Добавить из файла"},
        {18, "Выйти"},
        {19, "Отображение"},
        {kSeparatorId, ""},
    };
    // The source literals are UTF-8 and the menus convert from Windows-1251 when drawing, so the
    // texts are converted once here.
    for (const auto& [id, utf8] : kCommands)
        m_commands[id] = a_wide_to_1251(a_utf8_string_to_wide(utf8));

    m_mainMenu = std::make_unique<aContextMenu>(graph, input);
    m_displayMenu = std::make_unique<aContextMenu>(graph, input);

    m_displayMenu->setTable(m_commands, kSeparatorId, 0, 0);
    // The kinds come before the check mark below: setItemState treats an item as one of a group
    // only if it is already Radio.
    for (i32 id : {0, 1, 2})
        m_displayMenu->setItemKind(id, aContextMenu::Radio);
    m_displayMenu->setItems({0, 1, 2});
    m_displayMenu->setItemState(2, aContextMenu::SetChecked, 1);

    m_mainMenu->setTable(m_commands, kSeparatorId, 0, 0);
    for (i32 id : {14, 13, 6})
        m_mainMenu->setItemKind(id, aContextMenu::Check);
    for (i32 id : {0, 1, 2, 3, 4, 5})
        m_mainMenu->setItemKind(id, aContextMenu::Radio);
    // The main menu gets definitions only; openMenu lays its items out each time it opens.
    m_mainMenu->setSubmenu(19, m_displayMenu.get());
}

aCurvesEditor::~aCurvesEditor()
{
    m_selectedCurve = nullptr;
    m_curves.clear();
    m_selections.clear();
    // The main menu goes first, as it holds a plain pointer to the display menu.
    m_mainMenu.reset();
    m_displayMenu.reset();
}

// Adds a curve at the end of the list, which is the bottom of the drawing order. The reference
// stays valid as the list grows, because each curve has its own allocation. The name is also
// remembered after the curve is removed: newCurveName will not hand it out again, and addFromFile
// looks for its file.
aTrajectory& aCurvesEditor::addCurve(const std::string& name)
{
    m_curves.push_back(std::make_unique<Curve>());
    m_curves.back()->name = name;
    if (std::find(m_knownNames.begin(), m_knownNames.end(), name) == m_knownNames.end())
        m_knownNames.push_back(name);
    return m_curves.back()->curve;
}

int aCurvesEditor::findCurve(const std::string& name) const
{
    // With equal names the first curve in the list wins.
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

void aCurvesEditor::selectCurve(int index)
{
    // An index outside the list leaves no curve selected.
    m_selectedCurve = index >= 0 && index < getCurvesCount() ? m_curves[static_cast<std::size_t>(index)].get() : nullptr;
}

int aCurvesEditor::getSelectedCurve() const { return indexOf(m_selectedCurve); }

std::vector<i32> aCurvesEditor::getSelectedNodes(int curveIndex) const
{
    if (curveIndex < 0 || curveIndex >= getCurvesCount())
        return {};
    return selectedOf(*m_curves[static_cast<std::size_t>(curveIndex)]);
}

// The folder is joined as it stands, so it has to end with its separator.
std::string aCurvesEditor::getCurveFile(int index) const { return m_folder + getCurveName(index) + ".trj"; }

void aCurvesEditor::setDisplayMode(i32 mode)
{
    // The mode is also the id of its item in the display menu, which is how the radio mark finds
    // its place.
    m_displayMode = mode;
    const auto& items = m_displayMenu->getItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == mode)
            m_displayMenu->selectRadio(static_cast<int>(i));
}

void aCurvesEditor::addNodeSelection(int curveIndex, const std::vector<i32>& nodes)
{
    if (curveIndex < 0 || curveIndex >= getCurvesCount())
        return;
    auto selection = std::make_unique<Selection>();
    // The selection refers to the curve's node list by address, and selectedOf matches on that
    // address. Indices are taken unchecked; readers skip those outside the list. A curve may have
    // several selections at once, and they add up.
    selection->nodes = &m_curves[static_cast<std::size_t>(curveIndex)]->curve.getNodes();
    selection->indices = nodes;
    m_selections.push_back(std::move(selection));
}

// Stores the corners as given; rendering takes the differences as width and height, so the
// dragging code passes them in order.
void aCurvesEditor::setRectangle(i32 x0, i32 y0, i32 x1, i32 y1)
{
    m_rectX0 = x0;
    m_rectY0 = y0;
    m_rectX1 = x1;
    m_rectY1 = y1;
}

// Tells whether a node is fewer than kNearDistance places from the focus node, counting across the
// ends of a closed curve. With 12 nodes, index 0 and focus 11, the distance is -11, and adding 12
// makes it 1. For index 11 and focus 0 it is 11, and |11 - 12| is again 1.
bool aCurvesEditor::isNearFocus(int index, int focus, int count, bool closed)
{
    // A negative focus means that there is none, and then nothing is near it.
    if (focus < 0)
        return false;
    const i64 distance = static_cast<i64>(index) - focus;
    if (std::llabs(distance) < kNearDistance)
        return true;
    if (!closed)
        return false;
    i64 d = distance;
    if (d < 0)
        d += count;
    else if (d > static_cast<i64>(count) - kNearDistance)
        d = std::llabs(d - count);
    return d < kNearDistance;
}

void aCurvesEditor::drawSquare(float x, float y, bool filled)
{
    m_drawer.drawRect(truncated(x) - 3, truncated(y) - 3, 6, 6, filled);
}

void aCurvesEditor::drawNodes(const aTrajectory& curve)
{
    const std::vector<aTrajectory::Node>& nodes = curve.getNodes();
    const int count = static_cast<int>(nodes.size());
    const bool bezier = curve.getType() == aTrajectory::Bezier;
    i32 previousKind = aTrajectory::Anchor;
    for (int i = 0; i < count; ++i) {
        const aTrajectory::Node& node = nodes[static_cast<std::size_t>(i)];
        // The kind of the node before in the list, drawn or not: it tells a handle's partner.
        const i32 kindBefore = previousKind;
        // Updated before the skip below, so that a handle left undrawn still counts for the next
        // node.
        previousKind = node.kind;
        if (bezier && node.kind == aTrajectory::Handle) {
            if (m_displayMode == ShowNodesNearFocus && !isNearFocus(i, m_focusNode, count, curve.isClosed()))
                continue;
            // A handle joins the anchor before it, unless it follows another handle; then it joins
            // the next one. The last node of the list joins anchor 0, which closes the curve. For
            // anchors at 0 and 3 of a closed list of six, handles 1, 2, 4 and 5 join 0, 3, 3 and
            // 0.
            int anchor = i - 1;
            if (i == count - 1)
                anchor = 0;
            else if (kindBefore == aTrajectory::Handle)
                anchor = i + 1;
            // A file may start with a handle: it has no anchor before it to join.
            if (anchor >= 0) {
                const aTrajectory::Node& to = nodes[static_cast<std::size_t>(anchor)];
                m_drawer.color = kHandleLineColor;
                m_drawer.drawLine(truncated(node.x), truncated(node.y), truncated(to.x), truncated(to.y));
            }
        }
        m_drawer.color = kNodeColor;
        drawSquare(node.x, node.y, false);
        if (i == m_selectedNode)
            drawSquare(node.x, node.y, true);
    }
}

void aCurvesEditor::render()
{
    // Drawn from the last curve to the first, so the first ends up on top; pickCurve searches in
    // the matching order.
    for (auto it = m_curves.rbegin(); it != m_curves.rend(); ++it) {
        Curve& curve = **it;
        if (&curve == m_selectedCurve) {
            curve.curve.setColor(kSelectedCurveColor);
            if (m_displayMode != ShowNoNodes)
                drawNodes(curve.curve);
        } else {
            curve.curve.setColor(kCurveColor);
        }
        curve.curve.draw(m_drawer);
    }

    m_drawer.color = kPathMarkerColor;
    for (const auto& curve : m_curves) {
        // Without sampled points there is no position to mark.
        if (!curve->showPath || curve->curve.getPoints().empty())
            continue;
        float x = 0, y = 0;
        curve->curve.getPosition(&x, &y, nullptr);
        m_drawer.drawEllipse(x, y, 4, 4, true);
    }

    if (m_menuShown)
        m_mainMenu->render();

    m_drawer.color = kNodeColor;
    if (m_tool == kRectangleTool)
        m_drawer.drawRect(static_cast<float>(m_rectX0), static_cast<float>(m_rectY0),
            static_cast<float>(m_rectX1 - m_rectX0), static_cast<float>(m_rectY1 - m_rectY0), false);

    for (auto it = m_selections.rbegin(); it != m_selections.rend(); ++it) {
        const Selection& selection = **it;
        for (auto index = selection.indices.rbegin(); index != selection.indices.rend(); ++index) {
            // Selections may hold indices that the curve's list does not have, so each is tested
            // before use.
            if (*index < 0 || static_cast<std::size_t>(*index) >= selection.nodes->size())
                continue;
            const aTrajectory::Node& node = (*selection.nodes)[static_cast<std::size_t>(*index)];
            drawSquare(node.x, node.y, true);
        }
    }
}
