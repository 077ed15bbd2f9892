// The curve editor at work: its menus under the pointer, each command of its table, and the
// rules of picking, dragging and the selection rectangle. On the null twins: the input goes
// through fake devices and the input server, nothing is drawn.
#include "ox3k/app/a_curves_editor.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/util/a_locale.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Node = aTrajectory::Node;
using E = aCurvesEditor;
using testing_support::LogCapture;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLeft = 0, kRight = 1;

Node A(float x, float y, i32 kind = E::Smooth) { return Node{x, y, kind, 0}; }
Node H(float x, float y) { return Node{x, y, aTrajectory::Handle, 0}; }

// Replaces a curve's nodes through the file format, as a loaded file would give them.
void setCurve(aTrajectory& t, i32 type, bool closed, const std::vector<Node>& nodes)
{
    const std::vector<u8> bytes = a_trajectory_file_bytes(type, closed, nodes);
    ASSERT_TRUE(t.readData(bytes.data(), static_cast<u32>(bytes.size())));
    t.build();
}

void expectNodes(const aTrajectory& t, const std::vector<Node>& expected)
{
    const std::vector<Node>& nodes = t.getNodes();
    ASSERT_EQ(nodes.size(), expected.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE("node " + std::to_string(i));
        EXPECT_NEAR(nodes[i].x, expected[i].x, 0.01);
        EXPECT_NEAR(nodes[i].y, expected[i].y, 0.01);
        EXPECT_EQ(nodes[i].kind, expected[i].kind);
    }
}

// Public: the tables' steps are lambdas that drive the fixture.
class EditorInputTest : public ::testing::Test {
public:
    EditorInputTest()
    {
        editor.setFolder(dir.path() + "/");
        editor.setActive(true);
    }

    // The engine's input server, made before the editor that reads it.
    static aInputServer* startInput(testing_support::TestEngine& engine)
    {
        if (!engine.startGraphics(kWidth, kHeight))
            throw std::runtime_error("the graph server did not start");
        engine.engine.startInput();
        return engine.engine.input();
    }

    // One frame: the pointer at (x, y) with these buttons and keys down; the input server reads
    // the devices, then the editor its input server. What the editor's update returned.
    bool frame(int x, int y, std::vector<int> buttons = {}, std::vector<int> keys = {})
    {
        platform::FakeInputDevices& fake = *test.input;
        fake.cursorX = x;
        fake.cursorY = y;
        for (int b = 0; b < 3; ++b)
            fake.mouse.buttons[b] = std::find(buttons.begin(), buttons.end(), b) != buttons.end() ? 0x80 : 0;
        std::fill(std::begin(fake.keys), std::end(fake.keys), u8{0});
        for (int key : keys)
            fake.keys[key] = 0x80;
        input->update();
        return editor.update(0.02f);
    }
    // Down in one frame, up in the next.
    void click(int x, int y, int button = kLeft, std::vector<int> keys = {})
    {
        frame(x, y, {button}, keys);
        frame(x, y, {}, keys);
    }
    // The input server measures a double click from where the pointer was before the first press.
    void doubleClick(int x, int y)
    {
        frame(x, y);
        click(x, y);
        click(x, y);
    }
    // The left button down at the start, the pointer moved in two steps, let go at the end.
    void drag(int x0, int y0, int x1, int y1, std::vector<int> keys = {})
    {
        frame(x0, y0, {kLeft}, keys);
        frame((x0 + x1) / 2, (y0 + y1) / 2, {kLeft}, keys);
        frame(x1, y1, {kLeft}, keys);
        frame(x1, y1, {}, keys);
    }
    // The key pressed and let go where the pointer is.
    void key(int code)
    {
        const int x = test.input->cursorX, y = test.input->cursorY;
        frame(x, y, {}, {code});
        frame(x, y);
    }

    // The middle of the band of the shown item with the id; false when the menu does not show it.
    static bool itemPoint(const aContextMenu& menu, i32 id, int& x, int& y)
    {
        for (const auto& item : menu.getItems()) {
            if (item.id != id)
                continue;
            x = static_cast<int>(menu.getX()) + 24;
            y = static_cast<int>(menu.getY()) + item.yOffset + aContextMenu::getLineHeight() / 2;
            return true;
        }
        return false;
    }
    // A right click at (x, y), then a left click on the command's item.
    void choose(i32 id, int x = 600, int y = 60)
    {
        click(x, y, kRight);
        ASSERT_TRUE(editor.isMenuShown());
        int ix = 0, iy = 0;
        ASSERT_TRUE(itemPoint(editor.getMainMenu(), id, ix, iy)) << id;
        frame(ix, iy);
        click(ix, iy);
        EXPECT_FALSE(editor.isMenuShown()) << id;
    }
    bool enabled(i32 id)
    {
        for (const auto& item : editor.getMainMenu().getItems())
            if (item.id == id)
                return item.enabled != 0;
        ADD_FAILURE() << "no item " << id;
        return false;
    }
    bool checked(i32 id)
    {
        for (const auto& item : editor.getMainMenu().getItems())
            if (item.id == id)
                return item.checked != 0;
        ADD_FAILURE() << "no item " << id;
        return false;
    }

    aTrajectory& curve(const std::string& name, i32 type, bool closed, const std::vector<Node>& nodes)
    {
        aTrajectory& t = editor.addCurve(name);
        t.setType(type);
        setCurve(t, type, closed, nodes);
        return t;
    }
    // An open polyline of three nodes along y = 100, and an open Bezier curve of three anchors
    // below it (its first anchor lower than the others).
    aTrajectory& line() { return curve("line", aTrajectory::Polyline, false, {A(100, 100), A(200, 100), A(300, 100)}); }
    aTrajectory& bezier(bool closed = false)
    {
        std::vector<Node> nodes = {A(100, 360), H(120, 280), H(180, 280), A(200, 300), H(220, 320), H(280, 320), A(300, 300)};
        if (closed) {
            nodes.push_back(H(260, 340));
            nodes.push_back(H(140, 380));
        }
        return curve("bez", aTrajectory::Bezier, closed, nodes);
    }
    std::vector<i32> selected(int curveIndex) const { return editor.getSelectedNodes(curveIndex); }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    aInputServer* input = startInput(test);
    aCurvesEditor editor{&test.graph(), input};
};

// ---------------------------------------------------------------------------------------------
// The menus

TEST_F(EditorInputTest, ARightClickPopsTheMenuUpAtThePointerInsideTheScreen)
{
    click(100, 100, kRight);
    ASSERT_TRUE(editor.isMenuShown());
    const aContextMenu& menu = editor.getMainMenu();
    const int w = static_cast<int>(menu.getWidth()), h = static_cast<int>(menu.getHeight());
    ASSERT_GT(w, 100);
    ASSERT_LT(h, kHeight);
    const struct {
        int x, y, menuX, menuY;
    } cases[] = {
        {100, 100, 100, 100},
        {0, 0, 0, 0},
        {kWidth - 5, 100, kWidth - w, 100},
        {100, kHeight - 5, 100, kHeight - h},
        {kWidth - 1, kHeight - 1, kWidth - w, kHeight - h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        click(c.x, c.y, kRight);  // a right click outside the menu moves it
        ASSERT_TRUE(editor.isMenuShown());
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.getX(), static_cast<float>(c.menuX));
        EXPECT_EQ(menu.getY(), static_cast<float>(c.menuY));
        EXPECT_EQ(menu.getHoverItem(), -1);
    }
    // Every command of the table is on it, but the display modes, which are in its sub-menu.
    std::set<i32> ids;
    for (const auto& item : menu.getItems())
        ids.insert(item.id);
    for (i32 id = E::CmdSmoothNode; id <= E::CmdDisplay; ++id)
        EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(ids.count(E::CmdShowAllNodes), 0u);
}

TEST_F(EditorInputTest, TheItemsFollowTheSelection)
{
    const struct {
        const char* what;
        std::function<void(EditorInputTest&)> setUp;
        std::set<i32> enabled;  // of ids 3 to 17
        std::set<i32> checked;
    } cases[] = {
        {"no curve", [](EditorInputTest&) {}, {8, 9, 10, 17}, {}},
        {"a curve", [](EditorInputTest& t) { t.line(); t.editor.selectCurve(0); },
            {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {}},
        {"a closed curve showing its path",
            [](EditorInputTest& t) {
                t.curve("c", aTrajectory::Spline, true, {A(10, 10), A(50, 10), A(50, 50)});
                t.editor.selectCurve(0);
                t.editor.runCommand(E::CmdShowPath);
            },
            {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {13, 14}},
        {"a node of a polyline", [](EditorInputTest& t) { t.line(); t.editor.addNodeSelection(0, {1}); },
            {6, 7, 8, 9, 10, 15, 16, 17}, {}},
        {"a fixed node", [](EditorInputTest& t) {
             t.line();
             t.editor.addNodeSelection(0, {1});
             t.editor.runCommand(E::CmdFix);
         },
            {6, 8, 9, 10, 15, 16, 17}, {6}},
        {"a straight Bezier anchor", [](EditorInputTest& t) {
             t.bezier();
             t.editor.addNodeSelection(0, {3});
             t.editor.runCommand(E::CmdStraightNode);
         },
            {3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17}, {4}},
        {"Bezier anchors of two kinds", [](EditorInputTest& t) {
             t.bezier();
             t.editor.addNodeSelection(0, {3});
             t.editor.runCommand(E::CmdCornerNode);
             t.editor.addNodeSelection(0, {0});
         },
            {3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17}, {}},
        {"a Bezier handle", [](EditorInputTest& t) { t.bezier(); t.editor.addNodeSelection(0, {1}); },
            {6, 8, 9, 10, 15, 16, 17}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.runCommand(E::CmdDeleteAll);
        c.setUp(*this);
        click(700, 20, kRight);  // away from every curve: the selection stays
        ASSERT_TRUE(editor.isMenuShown());
        for (i32 id = E::CmdSmoothNode; id <= E::CmdAddFromFile; ++id) {
            EXPECT_EQ(enabled(id), c.enabled.count(id) == 1) << "enabled " << id;
            EXPECT_EQ(checked(id), c.checked.count(id) == 1) << "checked " << id;
        }
        EXPECT_TRUE(enabled(E::CmdDisplay));
        EXPECT_TRUE(enabled(E::CmdExit));
        frame(700, 20, {}, {platform::DIK_ESCAPE});
        EXPECT_FALSE(editor.isMenuShown());
    }
}

TEST_F(EditorInputTest, HoveringOpensTheDisplayMenuAndAChoiceRunsIt)
{
    aContextMenu& menu = editor.getMainMenu();
    aContextMenu& display = editor.getDisplayMenu();
    click(100, 100, kRight);
    int x = 0, y = 0;
    ASSERT_TRUE(itemPoint(menu, E::CmdSave, x, y));
    EXPECT_TRUE(frame(x, y));  // hovering is the menu's
    const int saveIndex = menu.itemAt(x, y);
    EXPECT_EQ(menu.getHoverItem(), saveIndex);
    EXPECT_FALSE(display.isVisible());

    ASSERT_TRUE(itemPoint(menu, E::CmdDisplay, x, y));
    frame(x, y);
    const int displayIndex = menu.itemAt(x, y);
    EXPECT_EQ(menu.getHoverItem(), displayIndex);
    EXPECT_EQ(menu.getOpenItem(), displayIndex);
    ASSERT_TRUE(display.isVisible());
    // Beside the item, its first line level with it.
    EXPECT_EQ(display.getX(), menu.getX() + menu.getWidth() - 4);
    EXPECT_EQ(display.getY(), menu.getY() + static_cast<float>(menu.getItems()[static_cast<std::size_t>(displayIndex)].yOffset) - 4);
    click(x, y);  // a sub-menu item is not a command
    EXPECT_TRUE(editor.isMenuShown());

    int dx = 0, dy = 0;
    ASSERT_TRUE(itemPoint(display, E::CmdShowAllNodes, dx, dy));
    frame(dx, dy);
    EXPECT_EQ(menu.getHoverItem(), -2);  // the band stays on the open item
    EXPECT_EQ(display.getHoverItem(), 0);
    EXPECT_EQ(menu.getOpenItem(), displayIndex);
    click(dx, dy);
    EXPECT_FALSE(editor.isMenuShown());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(display.isVisible());
    EXPECT_EQ(editor.getDisplayMode(), E::ShowAllNodes);
    EXPECT_EQ(display.getItems()[0].checked, 1);
    EXPECT_EQ(display.getItems()[2].checked, 0);

    // Another item closes the sub-menu again.
    click(100, 100, kRight);
    ASSERT_TRUE(itemPoint(menu, E::CmdDisplay, x, y));
    frame(x, y);
    EXPECT_TRUE(display.isVisible());
    ASSERT_TRUE(itemPoint(menu, E::CmdSave, x, y));
    frame(x, y);
    EXPECT_FALSE(display.isVisible());
    EXPECT_EQ(menu.getOpenItem(), -1);

    // Near the right edge the sub-menu opens on the left of the menu.
    click(kWidth - 1, 100, kRight);
    ASSERT_TRUE(itemPoint(menu, E::CmdDisplay, x, y));
    frame(x, y);
    ASSERT_TRUE(display.isVisible());
    EXPECT_EQ(display.getX(), menu.getX() - display.getWidth() + 4);
}

TEST_F(EditorInputTest, TheMenuGoesWithoutAChoice)
{
    line();
    editor.selectCurve(0);
    const struct {
        const char* what;
        std::function<void(EditorInputTest&)> act;
    } cases[] = {
        {"a left click outside", [](EditorInputTest& t) { t.click(100, 550); }},
        {"Escape", [](EditorInputTest& t) { t.key(platform::DIK_ESCAPE); }},
        {"a disabled item's click, then Escape",
            [](EditorInputTest& t) {
                int x = 0, y = 0;
                ASSERT_TRUE(itemPoint(t.editor.getMainMenu(), E::CmdDeleteNode, x, y));
                t.click(x, y);
                EXPECT_TRUE(t.editor.isMenuShown());
                t.key(platform::DIK_ESCAPE);
            }},
        {"leaving the editor", [](EditorInputTest& t) { t.editor.setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setActive(true);
        click(400, 300, kRight);
        ASSERT_TRUE(editor.isMenuShown());
        c.act(*this);
        EXPECT_FALSE(editor.isMenuShown());
        EXPECT_FALSE(editor.getMainMenu().isVisible());
        // Nothing else happened: no rectangle, the curve still there and selected.
        EXPECT_EQ(editor.getTool(), 0);
        EXPECT_EQ(editor.getCurvesCount(), 1);
        EXPECT_EQ(editor.getSelectedCurve(), 0);
    }
    // Escape without the menu leaves the editor, and the inactive editor takes nothing.
    editor.setActive(true);
    EXPECT_TRUE(frame(10, 10, {}, {platform::DIK_ESCAPE}));
    EXPECT_FALSE(editor.isActive());
    EXPECT_FALSE(frame(10, 10, {kRight}));
    EXPECT_FALSE(editor.isMenuShown());
}

// ---------------------------------------------------------------------------------------------
// The commands

TEST_F(EditorInputTest, DisplayModesDecideWhichNodesCanBePicked)
{
    bezier();
    const struct {
        i32 command;
        bool handle, anchor;  // picked by a click on them
    } cases[] = {
        {E::CmdShowAllNodes, true, true},
        {E::CmdShowNoNodes, false, false},
        {E::CmdShowSelectedNodes, false, true},  // handles only near the focus node, and there is none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        editor.runCommand(c.command);
        EXPECT_EQ(editor.getDisplayMode(), c.command);
        for (const auto& item : editor.getDisplayMenu().getItems())
            EXPECT_EQ(item.checked, item.id == c.command ? 1 : 0) << item.id;
        for (const auto& [x, y, index, picked] : {std::tuple{120, 280, 1, c.handle}, std::tuple{200, 300, 3, c.anchor}}) {
            click(600, 500);
            editor.selectCurve(0);
            click(x, y);
            EXPECT_EQ(selected(0), picked ? std::vector<i32>{index} : std::vector<i32>{}) << index;
            EXPECT_EQ(editor.getSelectedCurve(), picked || index == 3 ? 0 : -1) << index;  // the anchor is on the line
        }
    }
}

TEST_F(EditorInputTest, AnchorKindsPlaceTheHandles)
{
    // Anchor 3 at (200, 300) between (100, 360) and (300, 300).
    const struct {
        i32 command;
        Node in, out;
        i32 kind;
    } cases[] = {
        // A sixth of (300, 300) - (100, 360) each way.
        {E::CmdSmoothNode, H(200 - 200.0f / 6, 300 + 10), H(200 + 200.0f / 6, 300 - 10), E::Smooth},
        // A third of the way to each neighbour.
        {E::CmdStraightNode, H(200 - 100.0f / 3, 320), H(200 + 100.0f / 3, 300), E::Straight},
        {E::CmdCornerNode, H(180, 280), H(220, 320), E::Corner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        editor.runCommand(E::CmdDeleteAll);
        aTrajectory& t = bezier();
        editor.addNodeSelection(0, {3, 4});  // the handle in the selection changes nothing
        choose(c.command);
        expectNodes(t, {A(100, 360), H(120, 280), c.in, A(200, 300, c.kind), c.out, H(280, 320), A(300, 300)});
    }
    // An end anchor has one handle; a fixed anchor keeps its handles and its kind.
    editor.runCommand(E::CmdDeleteAll);
    aTrajectory& t = bezier();
    editor.addNodeSelection(0, {0, 6});
    editor.runCommand(E::CmdStraightNode);
    expectNodes(t, {A(100, 360, E::Straight), H(133.33f, 340), H(180, 280), A(200, 300), H(220, 320),
                       H(266.67f, 300), A(300, 300, E::Straight)});
    editor.runCommand(E::CmdFix);
    editor.runCommand(E::CmdSmoothNode);
    EXPECT_EQ(t.getNodes()[0].kind, E::Straight);
    EXPECT_NEAR(t.getNodes()[1].x, 133.33f, 0.01);
}

TEST_F(EditorInputTest, FixedNodesStayWhereTheyAre)
{
    aTrajectory& t = line();
    editor.selectCurve(0);
    click(200, 100);  // the middle node
    ASSERT_EQ(selected(0), (std::vector<i32>{1}));
    choose(E::CmdFix);
    EXPECT_EQ(t.getNodes()[1].reserved, E::kFixedMark);
    drag(200, 100, 230, 140);
    EXPECT_EQ(t.getNodes()[1].x, 200);
    editor.runCommand(E::CmdDeleteNode);
    EXPECT_EQ(t.getNodesCount(), 3);
    // Fixed with another node and freed only when all are fixed.
    editor.addNodeSelection(0, {1, 2});
    editor.runCommand(E::CmdFix);
    EXPECT_EQ(t.getNodes()[2].reserved, E::kFixedMark);
    editor.runCommand(E::CmdFix);
    EXPECT_EQ(t.getNodes()[1].reserved, 0);
    EXPECT_EQ(t.getNodes()[2].reserved, 0);
    drag(200, 100, 230, 140);
    EXPECT_EQ(t.getNodes()[1].x, 230);
    EXPECT_EQ(t.getNodes()[2].x, 330);
}

TEST_F(EditorInputTest, DeletingAnAnchorTakesItsHandles)
{
    const struct {
        const char* what;
        i32 type;
        bool closed;
        std::vector<Node> nodes;
        std::vector<i32> selection;
        std::vector<Node> left;
    } cases[] = {
        {"polyline", aTrajectory::Polyline, false, {A(0, 0), A(10, 0), A(20, 0)}, {1}, {A(0, 0), A(20, 0)}},
        {"spline, two", aTrajectory::Spline, true, {A(0, 0), A(10, 0), A(20, 0), A(20, 9)}, {0, 3}, {A(10, 0), A(20, 0)}},
        {"open Bezier, first", aTrajectory::Bezier, false,
            {A(0, 0), H(1, 0), H(2, 0), A(3, 0), H(4, 0), H(5, 0), A(6, 0)}, {0}, {A(3, 0), H(4, 0), H(5, 0), A(6, 0)}},
        {"open Bezier, middle", aTrajectory::Bezier, false,
            {A(0, 0), H(1, 0), H(2, 0), A(3, 0), H(4, 0), H(5, 0), A(6, 0)}, {3}, {A(0, 0), H(1, 0), H(5, 0), A(6, 0)}},
        {"open Bezier, last", aTrajectory::Bezier, false,
            {A(0, 0), H(1, 0), H(2, 0), A(3, 0), H(4, 0), H(5, 0), A(6, 0)}, {6}, {A(0, 0), H(1, 0), H(2, 0), A(3, 0)}},
        {"open Bezier, a handle only", aTrajectory::Bezier, false, {A(0, 0), H(1, 0), H(2, 0), A(3, 0)}, {1},
            {A(0, 0), H(1, 0), H(2, 0), A(3, 0)}},
        // The list still starts on an anchor; its handles keep their segments.
        {"closed Bezier, first", aTrajectory::Bezier, true,
            {A(0, 0), H(1, 0), H(2, 0), A(3, 0), H(4, 0), H(5, 0), A(6, 0), H(7, 0), H(8, 0)}, {0},
            {A(3, 0), H(4, 0), H(5, 0), A(6, 0), H(7, 0), H(2, 0)}},
        {"closed Bezier, all", aTrajectory::Bezier, true, {A(0, 0), H(1, 0), H(2, 0)}, {0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.runCommand(E::CmdDeleteAll);
        aTrajectory& t = curve("c", c.type, c.closed, c.nodes);
        editor.addNodeSelection(0, c.selection);
        editor.runCommand(E::CmdDeleteNode);
        expectNodes(t, c.left);
        EXPECT_EQ(t.isClosed(), c.closed);
        EXPECT_TRUE(selected(0).empty());
    }
}

TEST_F(EditorInputTest, NewCurvesTakeTheClicksUntilARightClick)
{
    const struct {
        i32 command;
        i32 type;
        std::vector<Node> nodes;
    } cases[] = {
        {E::CmdAddSpline, aTrajectory::Spline, {A(100, 400), A(190, 400), A(190, 490)}},
        {E::CmdAddPolyline, aTrajectory::Polyline, {A(100, 400), A(190, 400), A(190, 490)}},
        // Each new segment starts straight: its handles at the thirds of the chord.
        {E::CmdAddBezier, aTrajectory::Bezier,
            {A(100, 400), H(130, 400), H(160, 400), A(190, 400), H(190, 430), H(190, 460), A(190, 490)}},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        editor.runCommand(E::CmdDeleteAll);
        line();
        choose(c.command);
        ASSERT_EQ(editor.getCurvesCount(), 2);
        // Names once held are not given again (their files may come back).
        EXPECT_EQ(editor.getCurveName(1), "curve00" + std::to_string(made++));
        EXPECT_EQ(editor.getSelectedCurve(), 1);
        EXPECT_EQ(editor.getTool(), E::kAppendTool);
        click(100, 400);
        click(190, 400);
        click(190, 490);
        EXPECT_EQ(editor.getTool(), E::kAppendTool);
        click(500, 500, kRight);  // ends the tool, no menu
        EXPECT_EQ(editor.getTool(), 0);
        EXPECT_FALSE(editor.isMenuShown());
        aTrajectory& t = editor.getCurve(1);
        EXPECT_EQ(t.getType(), c.type);
        EXPECT_FALSE(t.isClosed());
        expectNodes(t, c.nodes);
        EXPECT_EQ(selected(1), (std::vector<i32>{t.getNodesCount() - 1}));  // the last node added
        EXPECT_EQ(editor.getCurve(0).getNodesCount(), 3);
    }
    // A new curve that got no node goes when the tool ends.
    choose(E::CmdAddPolyline);
    EXPECT_EQ(editor.getCurveName(2), "curve003");
    key(platform::DIK_ESCAPE);
    EXPECT_EQ(editor.getCurvesCount(), 2);
    EXPECT_TRUE(editor.isActive());
}

TEST_F(EditorInputTest, CurveCommands)
{
    const struct {
        const char* what;
        i32 command;
        std::function<void(EditorInputTest&)> check;
    } cases[] = {
        {"delete", E::CmdDelete,
            [](EditorInputTest& t) {
                ASSERT_EQ(t.editor.getCurvesCount(), 1);
                EXPECT_EQ(t.editor.getCurveName(0), "bez");
                EXPECT_EQ(t.editor.getSelectedCurve(), -1);
            }},
        {"copy", E::CmdCopy,
            [](EditorInputTest& t) {
                ASSERT_EQ(t.editor.getCurvesCount(), 3);
                EXPECT_EQ(t.editor.getCurveName(2), "curve000");
                EXPECT_EQ(t.editor.getSelectedCurve(), 2);
                EXPECT_TRUE(t.editor.getSelectedNodes(0).empty());
                const aTrajectory& copy = t.editor.getCurve(2);
                EXPECT_EQ(copy.getType(), aTrajectory::Polyline);
                expectNodes(copy, {A(116, 116), A(216, 116), A(316, 116)});
                expectNodes(t.editor.getCurve(0), {A(100, 100), A(200, 100), A(300, 100)});
            }},
        {"show path", E::CmdShowPath,
            [](EditorInputTest& t) {
                EXPECT_TRUE(t.editor.isShowingPath(0));
                EXPECT_FALSE(t.editor.isShowingPath(1));
                float x = 0, y = 0;
                t.editor.getCurve(0).getPosition(&x, &y, nullptr);
                const float before = x;
                t.editor.setActive(false);
                t.editor.update(0.5f);  // the marker walks also while the editor is not active
                t.editor.getCurve(0).getPosition(&x, &y, nullptr);
                EXPECT_NEAR(x - before, E::kPathSpeed * 0.5f, 0.5f);
                t.editor.setActive(true);
                t.choose(E::CmdShowPath);
                EXPECT_FALSE(t.editor.isShowingPath(0));
            }},
        {"closed", E::CmdClosedCurve,
            [](EditorInputTest& t) {
                EXPECT_TRUE(t.editor.getCurve(0).isClosed());
                expectNodes(t.editor.getCurve(0), {A(100, 100), A(200, 100), A(300, 100)});
                t.choose(E::CmdClosedCurve);
                EXPECT_FALSE(t.editor.getCurve(0).isClosed());
            }},
        {"delete all", E::CmdDeleteAll, [](EditorInputTest& t) { EXPECT_EQ(t.editor.getCurvesCount(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.runCommand(E::CmdDeleteAll);
        line();
        bezier();
        click(150, 100);  // the line, between its nodes
        ASSERT_EQ(editor.getSelectedCurve(), 0);
        choose(c.command);
        c.check(*this);
    }
}

TEST_F(EditorInputTest, ClosingABezierCurveAddsTheHandlesBackToItsStart)
{
    aTrajectory& t = bezier();
    editor.selectCurve(0);
    editor.addNodeSelection(0, {3});
    editor.runCommand(E::CmdClosedCurve);
    EXPECT_TRUE(t.isClosed());
    // From (300, 300) back to (100, 360), straight.
    expectNodes(t, {A(100, 360), H(120, 280), H(180, 280), A(200, 300), H(220, 320), H(280, 320), A(300, 300),
                       H(300 - 200.0f / 3, 320), H(300 - 400.0f / 3, 340)});
    EXPECT_TRUE(selected(0).empty());
    EXPECT_GT(t.getPoints().size(), 10u);
    editor.runCommand(E::CmdClosedCurve);
    EXPECT_FALSE(t.isClosed());
    expectNodes(t, {A(100, 360), H(120, 280), H(180, 280), A(200, 300), H(220, 320), H(280, 320), A(300, 300)});
}

TEST_F(EditorInputTest, SavedCurvesComeBackFromTheirFiles)
{
    aTrajectory& t = bezier(true);
    line();
    editor.addNodeSelection(0, {3});
    editor.runCommand(E::CmdFix);
    LogCapture log;
    choose(E::CmdSave);
    const std::string bezFile = dir / "bez.trj", lineFile = dir / "line.trj";
    EXPECT_EQ(editor.getCurveFile(0), bezFile);
    EXPECT_TRUE(log.has("aCurvesEditor. Curve 'bez' saved to " + bezFile + " (9 nodes)"));
    EXPECT_TRUE(log.has("aCurvesEditor. Curve 'line' saved to " + lineFile + " (3 nodes)"));
    // The writer's bytes; the fixed mark is the editor's own and is not written.
    std::vector<Node> nodes = t.getNodes();
    EXPECT_EQ(nodes[3].reserved, E::kFixedMark);
    nodes[3].reserved = 0;
    const std::vector<u8> expected = a_trajectory_file_bytes(aTrajectory::Bezier, true, nodes);
    EXPECT_EQ(testing_support::readFile(bezFile), std::string(expected.begin(), expected.end()));

    // Deleted curves come back from their files, under their names, with their kinds.
    editor.runCommand(E::CmdDeleteAll);
    testing_support::writeFile(dir / "curve000.trj", testing_support::readFile(lineFile).value_or(""));
    testing_support::writeFile(dir / "curve002.trj", testing_support::readFile(lineFile).value_or(""));  // after a gap
    choose(E::CmdAddFromFile);
    ASSERT_EQ(editor.getCurvesCount(), 3);
    EXPECT_EQ(editor.getCurveName(0), "bez");
    EXPECT_EQ(editor.getCurveName(1), "line");
    EXPECT_EQ(editor.getCurveName(2), "curve000");
    EXPECT_TRUE(log.has("aCurvesEditor. Curve 'bez' added from " + bezFile + " (9 nodes)"));
    expectNodes(editor.getCurve(0), nodes);
    EXPECT_TRUE(editor.getCurve(0).isClosed());
    EXPECT_EQ(editor.getCurve(0).getType(), aTrajectory::Bezier);
    expectNodes(editor.getCurve(2), {A(100, 100), A(200, 100), A(300, 100)});
    EXPECT_EQ(editor.getSelectedCurve(), 2);

    // Open curves are not added twice; with nothing new there is nothing to add.
    editor.runCommand(E::CmdAddFromFile);
    EXPECT_EQ(editor.getCurvesCount(), 3);
    EXPECT_TRUE(log.has("aCurvesEditor. No curve file to add from " + dir.path() + "/"));
    // A new curve does not take the name of a file that exists.
    editor.runCommand(E::CmdAddPolyline);
    EXPECT_EQ(editor.getCurveName(3), "curve001");

    // A folder that cannot be written: logged.
    editor.setFolder(dir / "missing/");
    editor.runCommand(E::CmdSave);
    EXPECT_TRUE(log.has("aCurvesEditor. Error, curve 'bez' not saved to " + dir.path() + "/missing/bez.trj"));
}

TEST_F(EditorInputTest, ExitLeavesTheEditor)
{
    line();
    choose(E::CmdExit);
    EXPECT_FALSE(editor.isActive());
    EXPECT_FALSE(frame(150, 100, {kLeft}));  // taken by nobody
    EXPECT_EQ(editor.getSelectedCurve(), -1);
    frame(150, 100);
    editor.setActive(true);
    EXPECT_TRUE(frame(150, 100, {kLeft}));
    EXPECT_EQ(editor.getSelectedCurve(), 0);
}

// ---------------------------------------------------------------------------------------------
// Picking, dragging, the rectangle

TEST_F(EditorInputTest, ClicksPickNodesAndCurves)
{
    line();
    bezier();
    editor.setDisplayMode(E::ShowNodesNearFocus);
    const struct {
        const char* what;
        std::function<void(EditorInputTest&)> act;
        int curve;                    // the selected curve after it
        std::vector<i32> line, bez;   // their selected nodes
        i32 focus;
    } cases[] = {
        {"a curve's line selects it", [](EditorInputTest& t) { t.click(250, 103); }, 0, {}, {}, -1},
        {"nodes of a curve not selected are not drawn: its line", [](EditorInputTest& t) { t.click(200, 100); }, 0, {},
            {}, -1},
        {"a node of the selected curve", [](EditorInputTest& t) {
             t.click(250, 100);
             t.click(203, 97);
         },
            0, {1}, {}, 1},
        {"another node replaces it", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(200, 100);
             t.click(300, 100);
         },
            0, {2}, {}, 2},
        {"with Ctrl it is added", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(200, 100);
             t.click(300, 100, kLeft, {platform::DIK_LCONTROL});
         },
            0, {1, 2}, {}, 2},
        {"with Ctrl a selected one is let go", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(200, 100);
             t.click(300, 100, kLeft, {platform::DIK_RCONTROL});
             t.click(200, 100, kLeft, {platform::DIK_RCONTROL});
         },
            0, {2}, {}, 2},
        {"handles show near the focus node only", [](EditorInputTest& t) {
             t.editor.selectCurve(1);
             t.click(120, 280);  // not drawn yet: on nothing
             t.editor.selectCurve(1);
             t.click(100, 360);  // the first anchor: its handles show
             t.click(120, 280);
         },
            1, {}, {1}, 1},
        // The line's nodes are not drawn while the other curve is selected, but a selected one is.
        {"a selected node is picked on any curve", [](EditorInputTest& t) {
             t.editor.selectCurve(1);
             t.click(200, 300);
             t.editor.addNodeSelection(0, {0});
             t.click(100, 100);
         },
            0, {0}, {3}, 0},
        {"a click on nothing lets everything go", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(200, 100);
             t.click(600, 500);
         },
            -1, {}, {}, -1},
        {"with Ctrl a click on nothing keeps everything", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(200, 100);
             t.click(600, 500, kLeft, {platform::DIK_LCONTROL});
         },
            0, {1}, {}, 1},
        {"a right click on a node picks it", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.click(300, 100, kRight);
             t.key(platform::DIK_ESCAPE);
         },
            0, {2}, {}, 2},
        {"a right click keeps a selection it falls on", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.editor.addNodeSelection(0, {0, 2});
             t.click(300, 100, kRight);
             t.key(platform::DIK_ESCAPE);
         },
            0, {0, 2}, {}, 2},
        {"a right click on another curve's line selects it", [](EditorInputTest& t) {
             t.editor.selectCurve(0);
             t.editor.addNodeSelection(0, {0});
             t.click(300, 302, kRight);
             t.key(platform::DIK_ESCAPE);
         },
            1, {}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        click(600, 500);  // nothing selected
        ASSERT_EQ(editor.getSelectedCurve(), -1);
        c.act(*this);
        EXPECT_EQ(editor.getSelectedCurve(), c.curve);
        EXPECT_EQ(selected(0), c.line);
        EXPECT_EQ(selected(1), c.bez);
        EXPECT_EQ(editor.getFocusNode(), c.focus);
        EXPECT_EQ(editor.getSelectedNode(), c.focus);
        EXPECT_FALSE(editor.isMenuShown());
    }
}

TEST_F(EditorInputTest, DraggingMovesTheSelectedNodes)
{
    // The handles of anchor 3, (180, 280) and (220, 320), lie in line through it, 28.28 away.
    const float keep = std::hypot(20.0f, 20.0f), dragged = std::hypot(30.0f, 10.0f);
    const struct {
        const char* what;
        i32 kind;                    // of anchor 3
        std::vector<i32> selection;  // before the drag
        int fromX, fromY, dx, dy;    // the press, and how far the pointer goes
        std::vector<Node> after;
    } cases[] = {
        {"an anchor takes its handles", E::Corner, {3}, 200, 300, 10, 10,
            {A(100, 360), H(120, 280), H(190, 290), A(210, 310, E::Corner), H(230, 330), H(280, 320), A(300, 300)}},
        {"selected handles move once", E::Corner, {3, 4}, 200, 300, 10, 10,
            {A(100, 360), H(120, 280), H(190, 290), A(210, 310, E::Corner), H(230, 330), H(280, 320), A(300, 300)}},
        {"a handle of a corner moves alone", E::Corner, {4}, 220, 320, 10, -10,
            {A(100, 360), H(120, 280), H(180, 280), A(200, 300, E::Corner), H(230, 310), H(280, 320), A(300, 300)}},
        // Dragged to (230, 310): the other handle turns to the far side, keeping its length.
        {"a handle of a smooth anchor turns the other", E::Smooth, {4}, 220, 320, 10, -10,
            {A(100, 360), H(120, 280), H(200 - 30 / dragged * keep, 300 - 10 / dragged * keep), A(200, 300),
                H(230, 310), H(280, 320), A(300, 300)}},
        {"a handle of a straight anchor makes it a corner", E::Straight, {4}, 220, 320, 10, -10,
            {A(100, 360), H(120, 280), H(180, 280), A(200, 300, E::Corner), H(230, 310), H(280, 320), A(300, 300)}},
        // The end anchors move; the straight middle one puts its handles on the lines to them.
        {"straight anchors follow their neighbours", E::Straight, {0, 6}, 100, 360, 10, 10,
            {A(110, 370), H(130, 290), H(170, 323.33f), A(200, 300, E::Straight), H(236.67f, 303.33f), H(290, 330),
                A(310, 310)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        editor.runCommand(E::CmdDeleteAll);
        std::vector<Node> nodes = {A(100, 360), H(120, 280), H(180, 280), A(200, 300, c.kind), H(220, 320),
            H(280, 320), A(300, 300)};
        aTrajectory& t = curve("bez", aTrajectory::Bezier, false, nodes);
        editor.selectCurve(0);
        editor.setDisplayMode(E::ShowAllNodes);
        editor.addNodeSelection(0, c.selection);
        drag(c.fromX, c.fromY, c.fromX + c.dx, c.fromY + c.dy);
        expectNodes(t, c.after);
        EXPECT_EQ(selected(0), c.selection);
        EXPECT_EQ(editor.getTool(), 0);
    }
}

TEST_F(EditorInputTest, TheRectangleSelectsTheNodesInside)
{
    line();
    bezier();
    const struct {
        const char* what;
        std::function<void(EditorInputTest&)> before;
        int x0, y0, x1, y1;
        bool ctrl;
        int curve;
        std::vector<i32> line, bez;
    } cases[] = {
        {"anchors of every curve", [](EditorInputTest&) {}, 150, 50, 250, 320, false, 0, {1}, {3}},
        {"dragged up and left too", [](EditorInputTest&) {}, 260, 330, 150, 50, false, 0, {1}, {3}},
        {"drawn handles of the selected curve", [](EditorInputTest& t) {
             t.editor.selectCurve(1);
             t.editor.setDisplayMode(E::ShowAllNodes);
         },
            150, 50, 250, 330, false, 1, {1}, {2, 3, 4}},
        {"hidden handles are not taken", [](EditorInputTest& t) {
             t.editor.selectCurve(1);
             t.editor.setDisplayMode(E::ShowNoNodes);
         },
            150, 50, 250, 330, false, 1, {1}, {3}},
        {"Ctrl adds to the selection", [](EditorInputTest& t) { t.editor.addNodeSelection(0, {0}); }, 250, 50, 350,
            150, true, 0, {0, 2}, {}},
        {"without Ctrl it replaces it", [](EditorInputTest& t) { t.editor.addNodeSelection(0, {0}); }, 250, 50, 350,
            150, false, 0, {2}, {}},
        {"an empty rectangle keeps the curve", [](EditorInputTest& t) { t.editor.selectCurve(1); }, 500, 500, 600, 580,
            false, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        click(700, 580);
        editor.setDisplayMode(E::ShowNodesNearFocus);
        c.before(*this);
        const std::vector<int> keys = c.ctrl ? std::vector<int>{platform::DIK_LCONTROL} : std::vector<int>{};
        EXPECT_TRUE(frame(c.x0, c.y0, {kLeft}, keys));
        EXPECT_TRUE(frame(c.x1, c.y1, {kLeft}, keys));
        EXPECT_EQ(editor.getTool(), E::kRectangleTool);
        EXPECT_TRUE(frame(c.x1, c.y1, {}, keys));
        EXPECT_EQ(editor.getTool(), 0);
        EXPECT_EQ(editor.getSelectedCurve(), c.curve);
        EXPECT_EQ(selected(0), c.line);
        EXPECT_EQ(selected(1), c.bez);
    }
}

TEST_F(EditorInputTest, ADoubleClickOnTheSelectedCurveAddsANode)
{
    aTrajectory& l = line();
    aTrajectory& b = bezier();
    doubleClick(150, 102);  // the first click selects the line, the second adds the node
    expectNodes(l, {A(100, 100), A(150, 102), A(200, 100), A(300, 100)});
    EXPECT_EQ(selected(0), (std::vector<i32>{1}));
    EXPECT_EQ(editor.getFocusNode(), 1);
    // On a Bezier curve the node splits the segment where the pointer is, keeping the shape.
    const std::vector<aTrajectory::Point> before = b.getPoints();
    const auto nearLine = [](const std::vector<aTrajectory::Point>& points, float x, float y) {
        float best = 1e9f;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const float dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
            const float length = dx * dx + dy * dy;
            const float t = length > 0 ? std::clamp(((x - points[i - 1].x) * dx + (y - points[i - 1].y) * dy) / length, 0.0f, 1.0f) : 0;
            best = std::min(best, std::hypot(points[i - 1].x + t * dx - x, points[i - 1].y + t * dy - y));
        }
        return best;
    };
    // The first segment's middle, (150, 292.5): (100, 360) (120, 280) (180, 280) (200, 300) at
    // t = 0.5. The first click selects that curve.
    doubleClick(150, 294);
    ASSERT_EQ(b.getNodesCount(), 10);
    const Node& added = b.getNodes()[3];
    EXPECT_EQ(added.kind, E::Smooth);
    EXPECT_EQ(b.getNodes()[2].kind, aTrajectory::Handle);
    EXPECT_EQ(b.getNodes()[4].kind, aTrajectory::Handle);
    EXPECT_LT(nearLine(before, added.x, added.y), 0.6f);
    EXPECT_LT(std::hypot(added.x - 150, added.y - 294), 1.5f);  // the curve's point nearest the pointer
    for (const auto& p : b.getPoints())
        EXPECT_LT(nearLine(before, p.x, p.y), 0.6f);
    EXPECT_EQ(selected(1), (std::vector<i32>{3}));
    // Off the curve: nothing added.
    doubleClick(150, 200);
    EXPECT_EQ(b.getNodesCount(), 10);
}

TEST_F(EditorInputTest, ThePressesItTookAreItsUntilTheirRelease)
{
    line();
    const struct {
        int x, y;
        std::vector<int> buttons;
        bool took;
    } frames[] = {
        {600, 500, {}, false},       // a move
        {600, 500, {2}, false},      // the middle button is nobody's here
        {600, 500, {}, false},
        {200, 100, {kLeft}, true},   // a press on the line
        {210, 100, {kLeft}, true},   // held
        {210, 100, {}, true},        // its release
        {210, 100, {}, false},
        {400, 400, {kRight}, true},  // the menu
        {400, 400, {}, true},
        {420, 420, {}, true},        // the menu takes the pointer while it is shown
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame(frames[i].x, frames[i].y, frames[i].buttons), frames[i].took);
    }
}

} // namespace
