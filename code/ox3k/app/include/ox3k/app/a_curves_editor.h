// The developer curve editor and its pop-up menus.
//
// aCurvesEditor keeps a list of named trajectories and draws them over a game screen: the
// selected curve in white with its control nodes and Bezier handles, the others in grey, the
// node selections as filled squares, the selection rectangle and the main menu. Its commands
// are a table of Russian texts in Windows-1251 shared by its two menus.
//
// aContextMenu is a small immediate-mode pop-up menu drawn with primitives and one named system
// font ("ContextMenuFont") of the graph server that all menus share.
//
// Only the drawing is built. Showing and placing the menus, hovering and choosing items,
// opening sub-menus, selecting curves and nodes and what each command does are for an
// interactive layer that does not exist yet; the setters below are what it (and the tests)
// drive the drawn state with.
//
// Main thread only.
#pragma once

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/platform/types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class aGraphServer;
class aInputServer;

namespace platform {
class SystemFont;
}

class aContextMenu {
public:
    enum ItemKind : i32 { Plain = 0, Check = 1, Radio = 2, Submenu = 3 };
    // Operations of setItemState.
    enum ItemState : i32 { SetEnabled = 0, SetChecked = 1, SetSubmenu = 2 };

    struct ItemDefinition {
        std::string text;  // Windows-1251
        i32 kind = Plain;
        aContextMenu* submenu = nullptr;  // not owned
    };
    // A shown item, top to bottom.
    struct Item {
        i32 id = 0;
        u8 enabled = 1;
        u8 checked = 0;
        aContextMenu* submenu = nullptr;  // not owned
        i32 yOffset = 0;                  // from the top of the box
    };

    // Draws through the graph server and reads the input server (each missing one is logged);
    // the first live menu creates the shared font (Arial, height 16). Delete menus before the
    // graph server: the last one deletes the font there.
    aContextMenu(aGraphServer* graph, aInputServer* input);
    // The last live menu deletes the shared font.
    ~aContextMenu();
    aContextMenu(const aContextMenu&) = delete;
    aContextMenu& operator=(const aContextMenu&) = delete;

    // Replaces the shared font: the height is a Windows cell height (ascent plus descent); the
    // line height becomes height + height / 5. Every face draws as DejaVu Sans.
    void setFont(const std::string& face, int height);
    static int getFontHeight() { return ms_fontHeight; }
    static int getLineHeight() { return ms_lineHeight; }
    // The shared font, or null while no menu exists or when it could not be opened.
    platform::SystemFont* getFont() const;

    // Copies every entry into the item definitions (plain, without a sub-menu) and takes the
    // separator id and the anchor; x and y both 0 make the anchor the back buffer's size.
    void setTable(const std::map<i32, std::string>& table, i32 separatorId, i32 x, i32 y);
    // Changes a defined item's kind (unknown ids are ignored).
    void setItemKind(i32 id, i32 kind);
    // Makes a defined item a sub-menu item opening the menu (unknown ids are ignored).
    void setSubmenu(i32 id, aContextMenu* menu);
    // Shows the listed ids (up to a -1, if any), top to bottom, and lays the box out: 4 pixels
    // of margin, a line per item and 60% of the font height for the separator; the width fits
    // the longest text (by characters) with room for the signs on either side.
    void setItems(const std::vector<i32>& ids);
    // On the first shown item with the id: SetEnabled and SetChecked set the flag from value
    // (a radio item is checked through selectRadio); SetSubmenu sets the item's sub-menu.
    void setItemState(i32 id, i32 operation, i32 value, aContextMenu* submenu = nullptr);
    // Unchecks the run of radio items that ends at the last radio item following the index
    // (counting back to the first non-radio item), then checks the item at the index.
    void selectRadio(int index);
    // The box, its hover band, the items and the open sub-menu; nothing while hidden.
    void render();

    // Drawn state.
    void show(float x, float y);
    void hide() { m_visible = false; }
    bool isVisible() const { return m_visible; }
    // The index of the shown item under the band; -1 none; any other negative value puts the
    // band on the open item while a sub-menu is open.
    void setHoverItem(i32 index) { m_hoverItem = index; }
    // Opens the sub-menu of the shown item at the index (drawn after this menu when it is
    // visible itself); a negative index closes it.
    void setOpenItem(i32 index);

    const std::vector<Item>& getItems() const { return m_items; }
    const std::map<i32, ItemDefinition>& getDefinitions() const { return m_definitions; }
    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    i32 getAnchorX() const { return m_anchorX; }
    i32 getAnchorY() const { return m_anchorY; }
    i32 getSeparatorId() const { return m_separatorId; }

private:
    i32 kindOf(i32 id) const;
    const std::string* textOf(i32 id) const;
    void drawItem(const Item& item);

    static int ms_instances;
    static int ms_fontHeight;
    static int ms_lineHeight;

    aGraphServer* m_graph;
    aInputServer* m_input;
    aGDI m_drawer;
    i32 m_anchorX = 0, m_anchorY = 0;
    i32 m_separatorId = -1;
    bool m_visible = false;
    bool m_submenuOpen = false;
    i32 m_openItem = -1;
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    i32 m_hoverItem = -1;
    std::map<i32, ItemDefinition> m_definitions;
    std::vector<Item> m_items;
};

class aCurvesEditor {
public:
    enum DisplayMode : i32 { ShowAllNodes = 0, ShowNoNodes = 1, ShowNodesNearFocus = 2 };
    static constexpr i32 kSeparatorId = 255;
    static constexpr i32 kRectangleTool = 4;
    // Handles this many nodes away from the focus node (or less) are drawn in ShowNodesNearFocus.
    static constexpr int kNearDistance = 5;

    // Draws through the graph server and reads the input server (a missing one is logged); fills
    // the command table and builds both menus: the display menu shows the three display modes
    // as radio items with the third checked; the main menu knows its kinds and its sub-menu but
    // shows nothing yet.
    aCurvesEditor(aGraphServer* graph, aInputServer* input);
    ~aCurvesEditor();
    aCurvesEditor(const aCurvesEditor&) = delete;
    aCurvesEditor& operator=(const aCurvesEditor&) = delete;

    // Draws every curve (the selected one in white with its nodes, the others grey), the main
    // menu when shown, the selection rectangle with the rectangle tool, and the node selections.
    void render();

    // Whether node index lies within kNearDistance - 1 of the focus node, around the end of a
    // closed curve of count nodes too; never without a focus node (negative).
    static bool isNearFocus(int index, int focus, int count, bool closed);

    // The command texts by id (Windows-1251); id 255 is the empty separator.
    const std::map<i32, std::string>& getCommands() const { return m_commands; }
    aContextMenu& getMainMenu() { return *m_mainMenu; }
    aContextMenu& getDisplayMenu() { return *m_displayMenu; }

    // Drawn state.
    aTrajectory& addCurve(const std::string& name);
    int getCurvesCount() const { return static_cast<int>(m_curves.size()); }
    aTrajectory& getCurve(int index) { return m_curves[static_cast<std::size_t>(index)]->curve; }
    const std::string& getCurveName(int index) const { return m_curves[static_cast<std::size_t>(index)]->name; }
    // The curve at the index becomes the selected one; out of range: none.
    void selectCurve(int index);
    // Marks nodes of a curve to be drawn as filled squares (indices past its nodes are skipped).
    void addNodeSelection(int curveIndex, const std::vector<i32>& nodes);
    void setMenuShown(bool shown) { m_menuShown = shown; }
    void setFocusNode(i32 index) { m_focusNode = index; }
    void setSelectedNode(i32 index) { m_selectedNode = index; }
    void setDisplayMode(i32 mode) { m_displayMode = mode; }
    i32 getDisplayMode() const { return m_displayMode; }
    void setTool(i32 tool) { m_tool = tool; }
    void setRectangle(i32 x0, i32 y0, i32 x1, i32 y1);

private:
    struct Selection {
        const std::vector<aTrajectory::Node>* nodes = nullptr;  // a curve's node list, not owned
        std::vector<i32> indices;
    };
    struct Curve {
        aTrajectory curve;
        std::string name;
    };

    void drawNodes(const aTrajectory& curve);
    void drawSquare(float x, float y, bool filled);

    std::vector<std::unique_ptr<Selection>> m_selections;
    std::map<i32, std::string> m_commands;
    std::unique_ptr<aContextMenu> m_mainMenu;
    std::unique_ptr<aContextMenu> m_displayMenu;
    aInputServer* m_inputServer = nullptr;
    aGDI m_drawer;
    std::vector<std::unique_ptr<Curve>> m_curves;
    Curve* m_selectedCurve = nullptr;
    bool m_menuShown = false;
    i32 m_focusNode = -1;
    i32 m_selectedNode = -1;
    i32 m_displayMode = ShowNodesNearFocus;
    i32 m_tool = 0;
    i32 m_rectX1 = 0, m_rectY1 = 0, m_rectX0 = 0, m_rectY0 = 0;
};
