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
// The editor is interactive while it is active: its owner calls update() once a frame (before
// the screen under it reads the input) and render() after drawing that screen. A right click
// shows the main menu at the pointer; the left button picks and drags nodes and handles, picks
// curves and draws the selection rectangle; a double click on the selected curve adds a node
// there. See update() and runCommand() for the rules.
//
// Node kinds: handles are aTrajectory::Handle (3); an anchor's kind says how its handles behave
// (Smooth 0, Straight 1, Corner 2) and is written to saved files. A fixed node carries
// kFixedMark in its record's reserved word while the editor holds it; saved files get 0 there.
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

    // What update() reports besides a chosen id.
    static constexpr i32 kNothing = -1;  // nothing chosen
    static constexpr i32 kOutside = -2;  // a button went down outside the menu and its sub-menu

    // Shows the menu with its top-left corner at the point, moved left and up as far as the box
    // needs to stay inside the anchor (the screen's size unless setTable was given one), but
    // never past 0; no item is hovered and no sub-menu open.
    void popup(float x, float y);
    // One frame of the pointer from the input server, while visible: the band follows the item
    // under the pointer; resting on a sub-menu item opens its sub-menu beside it (kept inside
    // the anchor as well), resting on another item closes it; a pointer inside the open
    // sub-menu works that menu instead. A left or right button going down over an enabled item
    // that is neither a separator nor a sub-menu item chooses it: its id is returned (the menu
    // stays shown; the caller hides it). A button going down outside the box and the open
    // sub-menu gives kOutside; anything else kNothing.
    i32 update();
    // The shown item (not a separator) whose band holds the point; -1 none.
    int itemAt(int x, int y) const;
    // The point lies in the box, or in the open sub-menu's.
    bool contains(int x, int y) const;

    // Drawn state.
    void show(float x, float y);
    // Hides the menu and closes its open sub-menu.
    void hide();
    bool isVisible() const { return m_visible; }
    i32 getHoverItem() const { return m_hoverItem; }
    // The index of the item whose sub-menu is open; -1 none.
    i32 getOpenItem() const { return m_submenuOpen ? m_openItem : -1; }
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
    aContextMenu* openSubmenu() const;
    // Shows the sub-menu of the item beside it and marks the item open.
    void openSubmenuOf(int index);
    void closeSubmenu();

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
    // The command ids of the table (the texts say what they do; see runCommand).
    enum Command : i32 {
        CmdShowAllNodes = 0,
        CmdShowNoNodes = 1,
        CmdShowSelectedNodes = 2,
        CmdSmoothNode = 3,
        CmdStraightNode = 4,
        CmdCornerNode = 5,
        CmdFix = 6,
        CmdDeleteNode = 7,
        CmdAddSpline = 8,
        CmdAddBezier = 9,
        CmdAddPolyline = 10,
        CmdDelete = 11,
        CmdCopy = 12,
        CmdShowPath = 13,
        CmdClosedCurve = 14,
        CmdDeleteAll = 15,
        CmdSave = 16,
        CmdAddFromFile = 17,
        CmdExit = 18,
        CmdDisplay = 19,
    };
    // An anchor's kind, kept in its node's kind (handles are aTrajectory::Handle).
    enum AnchorKind : i32 { Smooth = 0, Straight = 1, Corner = 2 };
    static constexpr i32 kFixedMark = 1;  // in a node's reserved word
    static constexpr i32 kSeparatorId = 255;
    static constexpr i32 kAppendTool = 1;
    static constexpr i32 kRectangleTool = 4;
    // Handles this many nodes away from the focus node (or less) are drawn in ShowNodesNearFocus.
    static constexpr int kNearDistance = 5;
    // How far from a node's mark, or from a curve's line, the pointer still picks it (pixels).
    static constexpr int kNodeReach = 4;
    static constexpr float kLineReach = 5;
    // The speed of the marker that shows a curve's path, in pixels per second.
    static constexpr float kPathSpeed = 120;
    // Copies are placed this far right of and below their curve.
    static constexpr float kCopyOffset = 16;

    // Draws through the graph server and reads the input server (a missing one is logged); fills
    // the command table and builds both menus: the display menu shows the three display modes
    // as radio items with the third checked; the main menu knows its kinds and its sub-menu and
    // shows its items when it pops up. Inactive; files go to "home:".
    aCurvesEditor(aGraphServer* graph, aInputServer* input);
    ~aCurvesEditor();
    aCurvesEditor(const aCurvesEditor&) = delete;
    aCurvesEditor& operator=(const aCurvesEditor&) = delete;

    // One frame: moves the path markers by dt, then, while active, reads the input server and
    // returns whether the editor took this frame's input (the screen under it should then leave
    // the buttons and keys alone). Inactive, it takes nothing.
    //  - The main menu, while shown, takes everything: see aContextMenu::update. A chosen item
    //    hides it and runs its command; a button going down outside hides it (a right one pops
    //    it up again there); Escape hides it.
    //  - Escape ends the append tool, or else leaves the editor (CmdExit).
    //  - A right button going down ends the append tool, or else picks what lies under the
    //    pointer as a left press would (a node already selected keeps the selection) and pops
    //    the main menu up there, its items enabled and checked for the selection.
    //  - With the append tool a left press appends a node at the pointer to the selected curve.
    //  - A left press on a node (the drawn nodes of the selected curve, and every selected node)
    //    makes it the focus and selected node and, unless it is selected already, the only
    //    selected node (with Ctrl it is added or, when selected, let go); its curve becomes the
    //    selected one. Until the release, moving the pointer drags the selected nodes that are
    //    not fixed (an anchor takes its handles along; a single handle of a smooth anchor turns
    //    the opposite handle to stay in line, one of a straight anchor makes the anchor a corner;
    //    straight anchors keep their handles on the lines to their neighbours).
    //  - A left press on a curve's line selects that curve and lets go of the nodes (unless
    //    Ctrl); a double click on the selected curve's line adds a node there, which becomes the
    //    selected one.
    //  - A left press elsewhere draws the selection rectangle until the release, which selects
    //    the anchors of every curve inside it and the drawn handles of the selected curve (Ctrl
    //    adds them to the selection); the selected curve becomes, when there was none, the curve
    //    of the first selected node. A release without a rectangle (under 3 pixels both ways)
    //    lets go of the nodes and the curve (unless Ctrl).
    //  - A button press the editor took is taken until its release.
    bool update(float dt);
    // Draws every curve (the selected one in white with its nodes, the others grey), the path
    // markers, the main menu when shown, the selection rectangle with the rectangle tool, and
    // the node selections.
    void render();

    // Inactive, update() takes no input; becoming inactive hides the menu and ends the drags
    // and tools. Drawing does not depend on it.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // What choosing the command does:
    //  0, 1, 2   the display mode, checked in the display menu
    //  3, 4, 5   the selected anchors of Bezier curves (not fixed) become smooth (handles in
    //            line through the anchor, along the direction from the previous anchor to the
    //            next, a sixth of that distance each way), straight (each handle a third of the
    //            way to the neighbouring anchor) or corner (handles left where they are, moved
    //            on their own from then on)
    //  6         fixes the selected nodes (or frees them, when all are fixed already)
    //  7         deletes the selected anchors that are not fixed, with their handles
    //  8, 9, 10  a new empty curve (spline, Bezier, polyline) named "curveNNN" becomes the
    //            selected one and the append tool starts (ended by a right click or Escape; a
    //            curve still without nodes then goes)
    //  11        deletes the selected curve; 12 copies it (a new name, kCopyOffset away), and
    //            the copy becomes the selected one
    //  13        a marker walks the selected curve (on or off)
    //  14        the selected curve closes or opens (a Bezier curve gains or loses the two
    //            handles between its last and first anchors)
    //  15        deletes every curve
    //  16        writes every curve to <folder><name>.trj
    //  17        adds the curves whose files lie in the folder and are not open: the names the
    //            editor has held, then curve000, curve001... up to the first missing file
    //  18        leaves the editor (inactive)
    void runCommand(i32 id);

    // Where curves are saved and added from: an alias path ending in a separator.
    void setFolder(const std::string& folder) { m_folder = folder; }
    const std::string& getFolder() const { return m_folder; }
    // The file of the curve at the index: <folder><name>.trj.
    std::string getCurveFile(int index) const;

    // Whether node index lies within kNearDistance - 1 of the focus node, around the end of a
    // closed curve of count nodes too; never without a focus node (negative).
    static bool isNearFocus(int index, int focus, int count, bool closed);

    // The command texts by id (Windows-1251); id 255 is the empty separator.
    const std::map<i32, std::string>& getCommands() const { return m_commands; }
    aContextMenu& getMainMenu() { return *m_mainMenu; }
    aContextMenu& getDisplayMenu() { return *m_displayMenu; }

    // Curves. Each curve is owned by the editor and lives until a command deletes it.
    aTrajectory& addCurve(const std::string& name);
    int getCurvesCount() const { return static_cast<int>(m_curves.size()); }
    aTrajectory& getCurve(int index) { return m_curves[static_cast<std::size_t>(index)]->curve; }
    const std::string& getCurveName(int index) const { return m_curves[static_cast<std::size_t>(index)]->name; }
    // The index of the first curve of that name; -1 none.
    int findCurve(const std::string& name) const;
    // The curve at the index becomes the selected one; out of range: none.
    void selectCurve(int index);
    // The selected curve's index; -1 none.
    int getSelectedCurve() const;
    // Marks nodes of a curve to be drawn as filled squares (indices past its nodes are skipped).
    void addNodeSelection(int curveIndex, const std::vector<i32>& nodes);
    // The selected nodes of the curve, ascending, each once.
    std::vector<i32> getSelectedNodes(int curveIndex) const;
    bool isShowingPath(int curveIndex) const { return m_curves[static_cast<std::size_t>(curveIndex)]->showPath; }

    // Drawn state.
    void setMenuShown(bool shown) { m_menuShown = shown; }
    bool isMenuShown() const { return m_menuShown; }
    void setFocusNode(i32 index) { m_focusNode = index; }
    i32 getFocusNode() const { return m_focusNode; }
    void setSelectedNode(i32 index) { m_selectedNode = index; }
    i32 getSelectedNode() const { return m_selectedNode; }
    // Also checks the mode in the display menu.
    void setDisplayMode(i32 mode);
    i32 getDisplayMode() const { return m_displayMode; }
    void setTool(i32 tool) { m_tool = tool; }
    i32 getTool() const { return m_tool; }
    void setRectangle(i32 x0, i32 y0, i32 x1, i32 y1);

private:
    struct Selection {
        const std::vector<aTrajectory::Node>* nodes = nullptr;  // a curve's node list, not owned
        std::vector<i32> indices;
    };
    struct Curve {
        aTrajectory curve;
        std::string name;
        bool showPath = false;
    };
    // A node under the pointer.
    struct Pick {
        Curve* curve = nullptr;
        int node = -1;
    };
    enum class Drag { None, Nodes, Rectangle };

    void drawNodes(const aTrajectory& curve);
    void drawSquare(float x, float y, bool filled);

    // Input (a_curves_editor_edit.cpp).
    bool updateMenu(int x, int y);
    void leftPress(int x, int y, bool ctrl, bool doubleClick);
    void rightPress(int x, int y);
    void dragTo(int x, int y);
    void endDrag(bool ctrl);
    void openMenu(int x, int y);
    void closeMenu();
    Pick pickNode(int x, int y) const;
    Curve* pickCurve(int x, int y) const;
    bool isNodeDrawn(const Curve& curve, int index) const;

    // Selections and edits.
    int indexOf(const Curve* curve) const;
    std::vector<i32> selectedOf(const Curve& curve) const;
    bool isSelected(const Curve& curve, int index) const;
    void setSelected(Curve& curve, std::vector<i32> indices);
    void clearSelections();
    void select(Curve* curve);
    void removeCurve(int index);
    std::string newCurveName() const;
    void startCurve(i32 type);
    void endAppend();
    void appendNode(int x, int y);
    void moveSelected(int dx, int dy);
    void setAnchorKinds(i32 kind);
    void toggleFix();
    void deleteSelectedNodes();
    void copyCurve();
    void toggleClosed();
    void save();
    void addFromFile();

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

    bool m_active = false;
    std::string m_folder = "home:";
    // Every name a curve has had here: what CmdAddFromFile looks for first.
    std::vector<std::string> m_knownNames;
    Drag m_drag = Drag::None;
    int m_lastX = 0, m_lastY = 0;            // the pointer at the last drag step
    int m_rectStartX = 0, m_rectStartY = 0;  // where the rectangle began
    bool m_ownedButtons[3] = {};             // presses taken, until their release
};
