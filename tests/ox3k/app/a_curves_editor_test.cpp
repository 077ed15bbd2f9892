#include "ox3k/app/a_curves_editor.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kGrey = 0xFFB0B0B0;
constexpr u32 kHandle = 0xFF1010FF;
constexpr u32 kFace = 0xFFD4D0C8;
constexpr u32 kFrame = 0xFF404040;
constexpr u32 kShadow = 0xFF808080;

using testing_support::LogCapture;

constexpr const char* kMenuFont = "ContextMenuFont";

// The 64x48 offscreen frame of an engine whose input server reads fake devices, the two
// services the editor and its menus are handed.
class EditorFrameTest : public testing_support::FrameTest {
protected:
    EditorFrameTest() { test.engine.startInput(); }

    aInputServer* input() { return test.engine.input(); }

    u32 px(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
    // How many pixels of the colour lie in [x0, x1) x [y0, y1).
    int count(u32 color, int x0, int y0, int x1, int y1)
    {
        const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 48); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 64); ++x)
                n += pixels[static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)] == color ? 1 : 0;
        return n;
    }
    // The smallest red channel in [x0, x1) x [y0, y1): how dark the darkest text pixel is.
    int darkest(int x0, int y0, int x1, int y1)
    {
        const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
        int red = 255;
        for (int y = std::max(y0, 0); y < std::min(y1, 48); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 64); ++x)
                red = std::min(red, static_cast<int>((pixels[static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)] >> 16) & 0xFF));
        return red;
    }
};

// ---------------------------------------------------------------------------------------------
// aContextMenu

class ContextMenuTest : public EditorFrameTest {
protected:
    ContextMenuTest() { menu.setTable(table, 255, 0, 0); }

    std::map<i32, std::string> table = {{1, "Ab"}, {2, "Cd"}, {3, "Ef"}, {4, "W"}, {5, "iii"}, {6, "lll"}, {255, ""}};
    aContextMenu menu{&gs, input()};
};

TEST_F(ContextMenuTest, TheSharedFontLivesWithTheMenus)
{
    ASSERT_NE(menu.getFont(), nullptr);
    EXPECT_EQ(menu.getFont(), gs.font(kMenuFont));  // the graph server's, under its name
    EXPECT_EQ(aContextMenu::getFontHeight(), 16);
    EXPECT_EQ(aContextMenu::getLineHeight(), 19);
    EXPECT_LE(menu.getFont()->lineHeight(), 16);  // a Windows cell height of 16
    EXPECT_GE(menu.getFont()->lineHeight(), 13);

    LogCapture log;
    {
        aContextMenu second(&gs, input());
        EXPECT_EQ(second.getFont(), menu.getFont());  // shared, not made again
        second.setFont("Arial", 20);
        EXPECT_EQ(aContextMenu::getLineHeight(), 24);
        ASSERT_NE(menu.getFont(), nullptr);
        EXPECT_EQ(second.getFont(), menu.getFont());
        EXPECT_LE(menu.getFont()->lineHeight(), 20);
        EXPECT_GT(menu.getFont()->lineHeight(), 16);
    }
    EXPECT_NE(menu.getFont(), nullptr);  // the first menu still lives
    EXPECT_TRUE(log.messages().empty());
}

using ContextMenuFontTest = EditorFrameTest;

TEST_F(ContextMenuFontTest, TheLastMenuDeletesTheFont)
{
    EXPECT_EQ(gs.font(kMenuFont), nullptr);
    LogCapture log;
    {
        aContextMenu first(&gs, input());
        EXPECT_NE(first.getFont(), nullptr);
        {
            aContextMenu other(&gs, input());
        }
        EXPECT_NE(first.getFont(), nullptr);
    }
    EXPECT_EQ(gs.font(kMenuFont), nullptr);
    platform::SystemFont* font = nullptr;
    gs.createFont(kMenuFont, aFontDesc{}, &font);  // the name is free again
    EXPECT_NE(font, nullptr);
    EXPECT_TRUE(log.messages().empty());
    gs.deleteFont(kMenuFont);
}

TEST_F(ContextMenuTest, LayoutFollowsTheListedItems)
{
    EXPECT_EQ(menu.getAnchorX(), 64);  // x and y 0: the back buffer's size
    EXPECT_EQ(menu.getAnchorY(), 48);
    aContextMenu placed(&gs, input());
    placed.setTable(table, 255, 10, 0);
    EXPECT_EQ(placed.getAnchorX(), 10);
    EXPECT_EQ(placed.getAnchorY(), 0);

    menu.setItems({4, 255, 5, 6, -1, 1});
    ASSERT_EQ(menu.getItems().size(), 4u);  // the list ends at -1
    std::vector<i32> offsets;
    for (const auto& item : menu.getItems()) {
        offsets.push_back(item.yOffset);
        EXPECT_EQ(item.enabled, 1);
        EXPECT_EQ(item.checked, 0);
    }
    EXPECT_EQ(offsets, (std::vector<i32>{4, 23, 32, 51}));  // a separator takes 16 x 0.6 = 9
    EXPECT_EQ(menu.getHeight(), 51 + 19 + 4);
    // The longest text by characters, the first of equal ones: "iii", not the wider "W".
    int w = 0, h = 0;
    ASSERT_TRUE(menu.getFont()->measure("iii", w, h));
    EXPECT_EQ(menu.getWidth(), static_cast<float>(w + 2 * 16 + 8));
}

TEST_F(ContextMenuTest, RadioRunsAndItemStates)
{
    aContextMenu sub(&gs, input());
    for (i32 id : {1, 2, 4, 5, 6})
        menu.setItemKind(id, aContextMenu::Radio);
    menu.setItemKind(3, aContextMenu::Check);
    menu.setItemKind(99, aContextMenu::Check);  // not defined: ignored
    EXPECT_EQ(menu.getDefinitions().count(99), 0u);
    menu.setItems({1, 2, 3, 4, 5, 6});
    const auto checked = [&] {
        std::vector<int> out;
        for (const auto& item : menu.getItems())
            out.push_back(item.checked);
        return out;
    };

    menu.setItemState(1, aContextMenu::SetChecked, 1);
    menu.setItemState(4, aContextMenu::SetChecked, 1);
    menu.setItemState(3, aContextMenu::SetChecked, 1);
    EXPECT_EQ(checked(), (std::vector<int>{1, 0, 1, 1, 0, 0}));
    menu.setItemState(6, aContextMenu::SetChecked, 1);  // its run is 4, 5, 6
    EXPECT_EQ(checked(), (std::vector<int>{1, 0, 1, 0, 0, 1}));
    menu.selectRadio(1);
    EXPECT_EQ(checked(), (std::vector<int>{0, 1, 1, 0, 0, 1}));
    // On a non-radio item, the run after it is cleared and the item itself checked.
    menu.setItemState(3, aContextMenu::SetChecked, 0);
    menu.selectRadio(2);
    EXPECT_EQ(checked(), (std::vector<int>{0, 1, 1, 0, 0, 0}));
    menu.selectRadio(6);  // past the end: nothing
    menu.selectRadio(-1);
    EXPECT_EQ(checked(), (std::vector<int>{0, 1, 1, 0, 0, 0}));

    menu.setItemState(2, aContextMenu::SetEnabled, 0);
    menu.setItemState(2, aContextMenu::SetSubmenu, 0, &sub);
    EXPECT_EQ(menu.getItems()[1].enabled, 0);
    EXPECT_EQ(menu.getItems()[1].submenu, &sub);
    menu.setSubmenu(5, &sub);
    EXPECT_EQ(menu.getDefinitions().at(5).kind, aContextMenu::Submenu);
    EXPECT_EQ(menu.getDefinitions().at(5).submenu, &sub);
}

TEST_F(ContextMenuTest, DrawsTheBoxTheBandAndTheSeparator)
{
    menu.setItems({1, 255, 2});
    menu.render();  // hidden: nothing
    EXPECT_EQ(count(kBlack, 0, 0, 64, 48), 64 * 48);

    menu.show(2, 2);
    menu.render();
    EXPECT_EQ(px(2, 2), kFrame);
    EXPECT_EQ(px(3, 3), kShadow);  // the inner outline
    EXPECT_EQ(px(5, 10), kFace);
    EXPECT_EQ(px(7, 2 + 23 + 4), kShadow);  // the separator: at t + F / 4 ...
    EXPECT_EQ(px(30, 2 + 23 + 5), kWhite);  // ... and a light line below
    EXPECT_EQ(px(6, 6), kFace);             // no band

    const struct {
        i32 hover;
        i32 open;
        int bandTop;  // -1: no band
    } cases[] = {{0, -1, 2 + 4}, {2, -1, 2 + 32}, {-2, -1, -1}, {-2, 2, 2 + 32}, {-1, 2, -1}, {7, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("hover " + std::to_string(c.hover) + " open " + std::to_string(c.open));
        startFrame();
        menu.setHoverItem(c.hover);
        menu.setOpenItem(c.open);
        menu.render();
        for (int top : {2 + 4, 2 + 32}) {
            const bool band = top == c.bandTop;
            EXPECT_EQ(px(6, top), band ? kShadow : kFace);       // the band's corner (x + 4)
            if (top + 18 < 48) {
                EXPECT_EQ(px(6, top + 18), band ? kShadow : kFace);  // its last row
            }
        }
        EXPECT_EQ(px(5, 6), kFace);
    }
}

TEST_F(ContextMenuTest, DrawsTextsAndSigns)
{
    menu.setItemKind(1, aContextMenu::Check);
    menu.setItemKind(2, aContextMenu::Radio);
    menu.setItemKind(3, aContextMenu::Submenu);
    menu.setItems({1, 2, 3});
    // Above the top, so that the three items fit: tops at -16, 3 and 22.
    menu.show(2, -20);
    const int x = 2, u = x + 4, w = static_cast<int>(menu.getWidth());
    ASSERT_LT(x + w, 64);
    const auto signPixels = [&](int top) { return count(kFrame, u, top, u + 16, top + 16); };

    menu.render();
    EXPECT_EQ(signPixels(3), 0);  // unchecked
    // The sub-menu triangle, between x + w - 12 and x + w - 7.2 around t + 8.
    EXPECT_EQ(px(x + w - 11, 22 + 8), kFrame);
    EXPECT_LT(darkest(x + 20, 3, x + w - 2, 3 + 16), 0x40);  // enabled text in black

    startFrame();
    menu.setItemState(1, aContextMenu::SetChecked, 1);
    menu.setItemState(2, aContextMenu::SetChecked, 1);
    menu.setItemState(2, aContextMenu::SetEnabled, 0);
    menu.render();
    EXPECT_EQ(px(u + 8, 3 + 8), kFrame);  // the radio dot at (u + F / 2, t + F / 2), radius 4
    EXPECT_EQ(px(u + 8 + 5, 3 + 8), kFace);
    const int grey = darkest(x + 20, 3, x + w - 2, 3 + 16);
    EXPECT_GE(grey, 0x90);  // disabled text in 0x909090
    EXPECT_LT(grey, 0xC8);  // but there is text

    // The tick, drawn on screen: two quadrilaterals below and right of u + F / 4.
    startFrame();
    menu.show(2, 2);
    menu.render();
    EXPECT_EQ(px(u + 8, 25 + 8), kFrame);  // the radio item below it
    const int tick = signPixels(6);
    EXPECT_GT(tick, 15);
    EXPECT_LT(tick, 60);
    EXPECT_EQ(px(u + 5, 6 + 10), kFrame);  // inside the first quadrilateral
    EXPECT_EQ(px(u + 2, 6 + 2), kFace);
}

TEST_F(ContextMenuTest, AnOpenSubmenuIsDrawnAfterIt)
{
    aContextMenu sub(&gs, input());
    sub.setTable(table, 255, 0, 0);
    sub.setItems({1});
    sub.show(30, 10);
    menu.setSubmenu(2, &sub);
    menu.setItems({1, 2});
    menu.show(-40, 2);
    menu.render();
    EXPECT_EQ(px(30, 10), kBlack);
    startFrame();
    menu.setOpenItem(1);
    menu.setHoverItem(-2);
    menu.render();
    EXPECT_EQ(px(30, 10), kFrame);
    EXPECT_EQ(px(33, 16), kFace);
}

// ---------------------------------------------------------------------------------------------
// aCurvesEditor

TEST(CurvesEditorSetup, MissingServicesAreLoggedAndConstructionGoesOn)
{
    {
        LogCapture log;
        aCurvesEditor editor(nullptr, nullptr);
        EXPECT_TRUE(log.has("aCurvesEditor. Error, aInputServer object not created!"));
        EXPECT_TRUE(log.has("aContextMenu. Error, aGraphServer object not created!"));
        EXPECT_TRUE(log.has("aContextMenu. Error, aInputServer object not created!"));
        EXPECT_EQ(editor.getCommands().size(), 21u);
        EXPECT_EQ(editor.getMainMenu().getFont(), nullptr);
        EXPECT_EQ(editor.getDisplayMenu().getAnchorX(), 0);  // no back buffer to take
        editor.render();
    }
    {
        testing_support::TestEngine test;
        ASSERT_TRUE(test.startGraphics(64, 48));
        LogCapture log;
        aCurvesEditor editor(&test.graph(), nullptr);
        EXPECT_TRUE(log.has("aCurvesEditor. Error, aInputServer object not created!"));
        EXPECT_TRUE(log.has("aContextMenu. Error, aInputServer object not created!"));
        EXPECT_FALSE(log.has("aContextMenu. Error, aGraphServer object not created!"));
        EXPECT_EQ(editor.getDisplayMenu().getAnchorX(), 64);
    }
}

class CurvesEditorTest : public EditorFrameTest {
protected:
    // A polyline through the points.
    aTrajectory& polyline(const std::string& name, const std::vector<std::pair<float, float>>& points)
    {
        aTrajectory& t = editor.addCurve(name);
        t.setType(aTrajectory::Polyline);
        for (const auto& [x, y] : points)
            t.addNode(x, y);
        return t;
    }
    // An open Bezier curve from nodes given as x, y, kind.
    aTrajectory& bezier(const std::vector<aTrajectory::Node>& nodes, bool closed = false)
    {
        const auto bytes = a_trajectory_file_bytes(aTrajectory::Bezier, closed, nodes);
        aTrajectory& t = editor.addCurve("bezier");
        EXPECT_TRUE(t.readData(bytes.data(), static_cast<u32>(bytes.size())));
        t.build();
        return t;
    }
    // The outline square of a node at (x, y): its corners lit, its inside dark.
    bool outlined(int x, int y) { return px(x - 3, y - 3) == kWhite && px(x + 2, y + 2) == kWhite && px(x - 1, y - 1) == kBlack; }
    bool filled(int x, int y) { return px(x - 1, y - 1) == kWhite && px(x + 1, y + 1) == kWhite; }

    aCurvesEditor editor{&gs, input()};
};

TEST_F(CurvesEditorTest, CommandTableAndMenusAsBuilt)
{
    const auto& commands = editor.getCommands();
    ASSERT_EQ(commands.size(), 21u);
    EXPECT_EQ(commands.at(18), "\xC2\xFB\xE9\xF2\xE8");  // "Выйти" in Windows-1251
    EXPECT_EQ(a_1251_to_wide(commands.at(0)), u"Показать все узлы");
    EXPECT_EQ(a_1251_to_wide(commands.at(15)), u"Удалить всё");
    EXPECT_EQ(a_1251_to_wide(commands.at(19)), u"Отображение");
    EXPECT_EQ(commands.at(255), "");

    aContextMenu& display = editor.getDisplayMenu();
    ASSERT_EQ(display.getItems().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(display.getItems()[static_cast<std::size_t>(i)].id, i);
        EXPECT_EQ(display.getItems()[static_cast<std::size_t>(i)].checked, i == 2 ? 1 : 0);
        EXPECT_EQ(display.getDefinitions().at(i).kind, aContextMenu::Radio);
    }
    EXPECT_EQ(display.getSeparatorId(), 255);
    EXPECT_EQ(display.getAnchorX(), 64);

    aContextMenu& main = editor.getMainMenu();
    EXPECT_TRUE(main.getItems().empty());
    EXPECT_EQ(main.getDefinitions().size(), 21u);
    for (i32 id : {14, 13, 6})
        EXPECT_EQ(main.getDefinitions().at(id).kind, aContextMenu::Check) << id;
    for (i32 id : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(main.getDefinitions().at(id).kind, aContextMenu::Radio) << id;
    for (i32 id : {7, 8, 18, 255})
        EXPECT_EQ(main.getDefinitions().at(id).kind, aContextMenu::Plain) << id;
    EXPECT_EQ(main.getDefinitions().at(19).kind, aContextMenu::Submenu);
    EXPECT_EQ(main.getDefinitions().at(19).submenu, &display);
    EXPECT_EQ(editor.getDisplayMode(), aCurvesEditor::ShowNodesNearFocus);
}

TEST(CurvesEditorNear, NodesNearTheFocusNode)
{
    const struct {
        int index, focus, count;
        bool closed, near;
    } cases[] = {
        {3, -1, 20, false, false},  // no focus node
        {3, -1, 20, true, false},
        {7, 3, 20, false, true},
        {8, 3, 20, false, false},
        {0, 4, 20, false, true},
        {19, 1, 20, false, false},  // open: no wrap
        {19, 1, 20, true, true},    // closed: 18 > 15 gives |18 - 20| = 2
        {16, 1, 20, true, false},   // 15 is not above 15
        {0, 17, 20, true, true},    // -17 + 20 = 3
        {0, 15, 20, true, false},   // -15 + 20 = 5
        {11, 0, 12, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aCurvesEditor::isNearFocus(c.index, c.focus, c.count, c.closed), c.near)
            << c.index << " " << c.focus << " " << c.count << " " << c.closed;
}

TEST_F(CurvesEditorTest, TheSelectedCurveIsWhiteWithItsNodesAndOthersGrey)
{
    polyline("a", {{10, 10}, {40, 10}, {40, 30}});
    polyline("b", {{5, 42}, {60, 42}});
    editor.render();  // nothing selected: both grey, no nodes
    EXPECT_EQ(px(25, 10), kGrey);
    EXPECT_EQ(px(30, 42), kGrey);
    EXPECT_FALSE(outlined(10, 10));

    const struct {
        i32 mode;
        i32 selectedNode;
        bool nodes;
    } cases[] = {
        {aCurvesEditor::ShowAllNodes, -1, true},
        {aCurvesEditor::ShowNodesNearFocus, -1, true},  // not a Bezier curve: every node
        {aCurvesEditor::ShowNoNodes, -1, false},
        {aCurvesEditor::ShowAllNodes, 1, true},
    };
    editor.selectCurve(0);
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " selected " + std::to_string(c.selectedNode));
        startFrame();
        editor.setDisplayMode(c.mode);
        editor.setSelectedNode(c.selectedNode);
        editor.render();
        EXPECT_EQ(px(25, 10), kWhite);
        EXPECT_EQ(px(30, 42), kGrey);
        EXPECT_EQ(outlined(10, 10), c.nodes);
        EXPECT_EQ(outlined(40, 30), c.nodes);
        EXPECT_EQ(filled(40, 10), c.selectedNode == 1);
        EXPECT_EQ(px(37, 7) == kWhite, c.nodes);  // node 1's corner
        EXPECT_FALSE(outlined(5, 42));
    }
}

TEST_F(CurvesEditorTest, BezierHandlesShowNearTheFocusNode)
{
    using N = aTrajectory::Node;
    // Two segments: anchors at 0, 3, 6. The first arches up to y = 17.5 between its handles.
    bezier({N{10, 40, 0, 0}, N{10, 10, 3, 0}, N{50, 10, 3, 0}, N{50, 40, 0, 0}, N{56, 44, 3, 0}, N{60, 44, 3, 0},
        N{60, 40, 0, 0}});
    editor.selectCurve(0);
    const struct {
        i32 mode, focus;
        bool firstHandle, secondHandle;
    } cases[] = {
        {aCurvesEditor::ShowAllNodes, -1, true, true},
        {aCurvesEditor::ShowNodesNearFocus, -1, false, false},
        {aCurvesEditor::ShowNodesNearFocus, 3, true, true},
        {aCurvesEditor::ShowNodesNearFocus, 6, false, true},  // node 1 is five away
        {aCurvesEditor::ShowNoNodes, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " focus " + std::to_string(c.focus));
        startFrame();
        editor.setDisplayMode(c.mode);
        editor.setFocusNode(c.focus);
        editor.render();
        // Node 1 joins the anchor before it, node 2 (after a handle) the anchor after it.
        EXPECT_EQ(px(10, 15) == kHandle, c.firstHandle);
        EXPECT_EQ(outlined(10, 10), c.firstHandle);
        EXPECT_EQ(px(50, 15) == kHandle, c.secondHandle);
        EXPECT_EQ(outlined(50, 10), c.secondHandle);
        EXPECT_EQ(outlined(10, 40), c.mode != aCurvesEditor::ShowNoNodes);  // anchors always
        EXPECT_GT(count(kWhite, 30, 15, 31, 21), 0);  // the curve's top, near y = 17.5
    }
}

TEST_F(CurvesEditorTest, TheLastHandleOfAClosedCurveJoinsTheFirstAnchor)
{
    using N = aTrajectory::Node;
    bezier({N{10, 40, 0, 0}, N{10, 10, 3, 0}, N{50, 10, 3, 0}, N{50, 40, 0, 0}, N{50, 44, 3, 0}, N{20, 44, 3, 0}},
        true);
    // A file that starts on a handle has no anchor for it; nothing breaks.
    bezier({N{5, 5, 3, 0}, N{30, 5, 0, 0}});
    editor.selectCurve(0);
    editor.setDisplayMode(aCurvesEditor::ShowAllNodes);
    editor.render();
    // Node 5 is the last: joined to node 0 at (10, 40), along the row y = 44 .. 40.
    EXPECT_GT(count(kHandle, 11, 40, 20, 45), 0);
    startFrame();
    editor.selectCurve(1);
    editor.render();
    EXPECT_TRUE(outlined(5, 5));
}

TEST_F(CurvesEditorTest, RectangleSelectionsAndTheMenu)
{
    polyline("a", {{10, 30}, {30, 30}, {50, 30}});
    editor.addNodeSelection(0, {0, 2, 7, -1});  // 7 and -1 are not nodes
    editor.setTool(aCurvesEditor::kRectangleTool);
    editor.setRectangle(5, 5, 25, 20);
    editor.render();
    EXPECT_TRUE(filled(10, 30));
    EXPECT_TRUE(filled(50, 30));
    EXPECT_FALSE(filled(30, 30) && px(29, 29) == kWhite);
    EXPECT_EQ(px(5, 5), kWhite);    // the rectangle from (x0, y0) ...
    EXPECT_EQ(px(24, 19), kWhite);  // ... to (x1 - 1, y1 - 1)
    EXPECT_EQ(px(10, 10), kBlack);

    startFrame();
    editor.setTool(0);
    aContextMenu& menu = editor.getMainMenu();
    menu.setItems({18});
    menu.show(2, 2);
    editor.render();  // the menu is not shown by the editor yet
    EXPECT_EQ(px(5, 5), kBlack);
    EXPECT_EQ(px(2, 2), kBlack);
    editor.setMenuShown(true);
    startFrame();
    editor.render();
    EXPECT_EQ(px(2, 2), kFrame);
    EXPECT_EQ(px(5, 5), kFace);
    EXPECT_LT(darkest(22, 6, 63, 22), 0x40);  // "Выйти" drawn through the system font
    // The node selections are drawn after the menu, over it.
    EXPECT_TRUE(filled(10, 30));
}

// What the interactive editor adds to the drawing: the menu a right click pops up and the
// marker walking a curve's path.
TEST_F(CurvesEditorTest, APoppedUpMenuAndAPathMarkerAreDrawn)
{
    polyline("a", {{10, 30}, {60, 30}});
    editor.selectCurve(0);
    editor.setActive(true);
    editor.runCommand(aCurvesEditor::CmdShowPath);
    editor.update(0.1f);  // 12 pixels along
    editor.render();
    EXPECT_EQ(px(22, 30), 0xFFFFD040u);
    EXPECT_EQ(px(22, 25), kBlack);
    EXPECT_EQ(px(2, 2), kBlack);

    // The press, a frame after the pointer arrived; the menu is larger than the 64 x 48 screen,
    // so it goes to its top-left corner.
    test.input->cursorX = 40;
    test.input->cursorY = 10;
    input()->update();
    test.input->mouse.buttons[1] = 0x80;
    input()->update();
    EXPECT_TRUE(editor.update(0));
    ASSERT_TRUE(editor.isMenuShown());
    startFrame();
    editor.render();
    EXPECT_EQ(px(0, 0), kFrame);
    EXPECT_EQ(px(5, 10), kFace);
}

} // namespace
