// Windows (state styles, hover cross-fade, dragging inside the parent) and static images
// (source rectangles, size from the picture, tint, alpha, rotation, disabled picture).
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_window.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "gui_draw_fixture.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using WindowProps = std::map<std::string, std::string>;

// Collects the names of the events it is subscribed to, in launch order.
class EventTrace {
public:
    // A separate heap-allocated Sub is made for each name, so the pointer handed to the widget
    // stays good while m_subs grows and moves its own elements.
    void watch(GUI::Widget& widget, std::initializer_list<const char*> events)
    {
        for (const char* event : events) {
            m_subs.push_back(std::make_unique<Sub>(*this, event));
            widget.SubscribeEvent(event, m_subs.back().get());
        }
    }
    std::string text;

private:
    struct Sub final : GUI::Subscriber {
        Sub(EventTrace& owner, std::string event) : trace(owner), name(std::move(event)) {}
        bool operator()(const GUI::EventArgs&) override
        {
            // The separator goes in front of the name only when there is already text, so two
            // events give "DragStarted Moved" with no space at either end, and the cases can
            // compare the whole string.
            trace.text += (trace.text.empty() ? "" : " ") + name;
            return false;
        }
        // The subscriber writes into its owner through this reference, so an EventTrace has to
        // stay where it is once watch has run.
        EventTrace& trace;
        std::string name;
    };
    std::vector<std::unique_ptr<Sub>> m_subs;
};

// Dragging needs no drawing and no server: the window lives in a 100 x 80 parent at (0, 0) and
// the pointer is given in the parent's coordinates, as the server would send it.
TEST(WindowDrag, FollowsTheLeftButtonWithinTheParent)
{
    // The first three kinds are pointer events sent to the window. DragOff is no pointer event: it
    // calls SetDrag(false) in the middle of the steps.
    enum Kind { Down, Move, Up, DragOff };
    struct Step {
        Kind kind;
        int x = 0, y = 0; // pointer in the parent
        // 0 stands for the left button and 1 for the right one, as the case names use them. Moves
        // leave it at 0.
        int button = 0;
    };
    struct Case {
        const char* name;
        i16 startX, startY;
        bool drag;
        std::vector<Step> steps;
        i16 endX, endY;
        std::string events;
    };
    // In "left drag" the pointer goes from (15, 15) to (25, 20), so the window moves by (10, 5)
    // from (10, 10) to (20, 15). In "past the right edge" the pointer counts as 99 instead of 300,
    // which takes x to 10 + 84 = 94. The move to 400 still counts as 99 and gives Dragging without
    // Moved, and coming back to 50 gives 94 - 49 = 45.
    const std::vector<Case> cases{
        {"left drag", 10, 10, true, {{Down, 15, 15}, {Move, 25, 20}, {Up, 25, 20}}, 20, 15,
            "DragStarted Moved Dragging DragFinished"},
        {"right button", 10, 10, true, {{Down, 15, 15, 1}, {Move, 25, 20}, {Up, 25, 20, 1}}, 10, 10, ""},
        {"drag off", 10, 10, false, {{Down, 15, 15}, {Move, 25, 20}, {Up, 25, 20}}, 10, 10, ""},
        // The pointer is limited to x 99: going further moves nothing, coming back moves by the
        // pointer's own movement from there.
        {"past the right edge", 10, 10, true, {{Down, 15, 15}, {Move, 300, 15}, {Move, 400, 15}, {Move, 50, 15}},
            45, 10, "DragStarted Moved Dragging Dragging Moved Dragging"},
        {"past the top-left corner", 10, 10, true, {{Down, 15, 15}, {Move, -50, -60}}, -5, -5,
            "DragStarted Moved Dragging"},
        {"pointer held still", 10, 10, true, {{Down, 15, 15}, {Move, 15, 15}, {Up, 15, 15}}, 10, 10,
            "DragStarted DragFinished"},
        // The window hangs out of its parent: a press on the outside part starts nothing.
        {"press outside the parent", 90, 70, true, {{Down, 105, 85}, {Move, 50, 50}}, 90, 70, ""},
        {"right release", 10, 10, true, {{Down, 15, 15}, {Up, 15, 15, 1}, {Move, 20, 20}}, 15, 15,
            "DragStarted Moved Dragging"},
        {"drag turned off mid-drag", 10, 10, true,
            {{Down, 15, 15}, {DragOff}, {Move, 20, 25}, {Up, 20, 25}, {Move, 40, 40}}, 15, 20,
            "DragStarted Moved Dragging DragFinished"},
    };
    for (const Case& c : cases) {
        GUI::Widget parent("parent");
        parent.SetArea({0, 0, 100, 80});
        auto* window = new GUI::Window("window");
        parent.AddChild(window);
        window->SetArea({c.startX, c.startY, 30, 20});
        window->SetDrag(c.drag);
        // The trace is attached after the window has been placed, so nothing that SetArea may
        // launch can get into the expected text.
        EventTrace trace;
        trace.watch(*window, {"DragStarted", "Dragging", "DragFinished", "Moved"});
        // The last pointer position, from which dx and dy are worked out. It starts at (0, 0), so
        // the first press of a case carries its full coordinates as movement.
        int lastX = 0, lastY = 0;
        for (const Step& step : c.steps) {
            GUI::MouseEventArgs args;
            args.window = window;
            args.button = step.button;
            // The handlers get the pointer relative to the window, taken from where the window is
            // now. In "left drag" the move to x 25 arrives as 15 while the window is at 10, and
            // the release at the same x 25 arrives as 5 because the window has gone to 20.
            args.x = step.x - window->GetAbsoluteX();
            args.y = step.y - window->GetAbsoluteY();
            args.dx = step.x - lastX;
            args.dy = step.y - lastY;
            // A DragOff step has no pointer of its own, just the default (0, 0). Storing that
            // would turn the next move to (20, 25) into a movement of (20, 25) where (5, 10) is
            // meant.
            if (step.kind != DragOff) {
                lastX = step.x;
                lastY = step.y;
            }
            switch (step.kind) {
            case Down: window->OnMouseDown(args); break;
            case Move: window->OnMouseMove(args); break;
            case Up: window->OnMouseUp(args); break;
            case DragOff: window->SetDrag(false); break;
            }
        }
        EXPECT_EQ(window->GetX(), c.endX) << c.name;
        EXPECT_EQ(window->GetY(), c.endY) << c.name;
        EXPECT_EQ(trace.text, c.events) << c.name;
    }
}

TEST(WindowIdentity, NamesAndEvents)
{
    GUI::Window window("w");
    EXPECT_STREQ(window.GetClassName(), "Window");
    EXPECT_TRUE(window.IsKindOf("Window"));
    // The base name is not accepted, although a window does convert to GUI::Widget& in
    // EventTrace::watch. Code that asks IsKindOf("Widget") gets false for a window.
    EXPECT_FALSE(window.IsKindOf("Widget"));
    // The drag events have to exist right after construction, before any drag or fill, so that a
    // subscriber can find them by name.
    for (const char* event : {"DragStarted", "Dragging", "DragFinished"})
        EXPECT_NE(window.GetEvent(event), nullptr) << event;
    GUI::StaticImage image("i");
    EXPECT_STREQ(image.GetClassName(), "StaticImage");
    EXPECT_TRUE(image.IsKindOf("StaticImage"));
    EXPECT_FALSE(image.IsKindOf("Window"));
}

// A graph server with an open frame, the engine's image manager and GUI server with the styles
// "Red", "Green", "Blue" (solid 3 x 3 skins, stretched) and "Tiles" (a 6 x 6 skin of 2 x 2
// parts, tiled). The widgets of a test are filled as the server's scripts fill theirs: hosted by
// the server.
class GuiDrawTest : public gui_testing::DrawTest {
protected:
    // The images are added before the style script is loaded, because the styles refer to them by
    // name. The script says "Red" where the image is "red", and the tests count on both image and
    // style names matching without regard to case.
    GuiDrawTest()
    {
        addImage("red", 3, 3, std::vector<u32>(9, 0xFFFF0000));
        addImage("green", 3, 3, std::vector<u32>(9, 0xFF00FF00));
        addImage("blue", 3, 3, std::vector<u32>(9, 0xFF0000FF));
        addImage("white", 4, 4, std::vector<u32>(16, 0xFFFFFFFF));
        // A row is 6 texels wide, an even number, so i % 2 depends on the column alone: even
        // columns are 0x6080A0 and odd ones 0x204060. The same stripes carry on across tiles of 2
        // x 2, which lets a test work out the colour from x.
        std::vector<u32> tiles;
        for (int i = 0; i < 36; ++i)
            tiles.push_back(i % 2 ? 0xFF204060 : 0xFF6080A0);
        addImage("tiles", 6, 6, tiles);
        // 4 x 2: red top-left texel, green top-right, blue bottom-right, the rest white.
        addImage("marked", 4, 2,
            {0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FF00, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF});
        // Plain grey, since the tests that show this picture look at its 64 x 32 size and not at
        // its pixels.
        std::vector<u32> photo(64 * 32, 0xFF808080);
        addImage("photo", 64, 32, photo);
        std::string script;
        for (const char* name : {"Red", "Green", "Blue"})
            script += std::string("style ") + name + "\n{\nImage " + name
                + "\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n}\n";
        script += "style Tiles\n{\nImage tiles\nAutoSlice all\nEdgeGlobal tile\nFillType tile\n}\n";
        testing_support::writeFile(dir / "styles.agui", script);
        server->load(dir / "styles.agui");
    }
    template <class W>
    void fill(W& widget, const WindowProps& lines)
    {
        // The host comes first because style and image names are looked up through it. The lines
        // then arrive sorted by property name, as a std::map gives them, and not in the order the
        // test wrote them: AreaRect before NormalImage, NormalImage before NormalRect.
        widget.SetHost(server);
        widget.BeginFillProperties();
        for (const auto& [name, value] : lines)
            widget.Set(name, value);
        widget.EndFillProperties();
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }
    // Compares channel by channel and allows a difference of 1, since half of 255 may come out as
    // 0x7F or 0x80. So 0x7F8000 and 0x807F00 count as near, while 0x7E8000 and 0x808000 do not.
    static bool near(u32 a, u32 b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 1)
                return false;
        return true;
    }
    // The bounding box of the pixels that are not black in the area (0, 0, 40, 40).
    aRect16 drawnBox()
    {
        const std::vector<u32> argb = gs.device().readBackBuffer(0, 0, 40, 40);
        // The box starts inside out, so the first lit pixel sets all four sides. If no pixel is
        // lit, right stays at -1 and an empty rectangle is returned.
        int left = 40, top = 40, right = -1, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (argb[static_cast<std::size_t>(y * 40 + x)] & 0xFFFFFF) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return {};
        // Both edges are part of the box, hence the + 1: columns 10 to 17 are a width of 8.
        return {static_cast<i16>(left), static_cast<i16>(top), static_cast<u16>(right - left + 1),
            static_cast<u16>(bottom - top + 1)};
    }

    // As a member it exists before the constructor body runs, so it also captures what loading the
    // styles logs.
    testing_support::LogCapture log;
};

TEST_F(GuiDrawTest, WindowLooksFollowStateAndHoverFade)
{
    struct Case {
        const char* name;
        bool enabled, parentEnabled, disabledStyle;
        // The seconds passed to UpdateSelf. With a FadeInTime of 1 this is also the share of the
        // hover style: 0.5 mixes red and green half and half to about 0x7F8000.
        float hoverFade, alpha;
        u32 expected;
    };
    // The disabled look wins over the hover fade, and a disabled parent brings it on too. Without
    // a DisabledStyle a disabled window keeps its normal and hover mix. Alpha 0.5 over the black
    // frame halves red to 0x80.
    const std::vector<Case> cases{
        {"normal", true, true, true, 0, 1, 0xFF0000},
        {"hovered", true, true, true, 1, 1, 0x00FF00},
        {"half faded", true, true, true, 0.5f, 1, 0x7F8000},
        {"disabled", false, true, true, 0.5f, 1, 0x0000FF},
        {"under a disabled parent", true, false, true, 1, 1, 0x0000FF},
        {"disabled without its style", false, true, false, 0.5f, 1, 0x7F8000},
        {"half transparent", true, true, true, 0, 0.5f, 0x800000},
    };
    for (const Case& c : cases) {
        GUI::Widget parent("parent");
        parent.SetArea({0, 0, 64, 48});
        parent.SetEnabled(c.parentEnabled);
        auto* window = new GUI::Window("window");
        parent.AddChild(window);
        WindowProps lines{{"AreaRect", "5 5 20 10"}, {"NormalStyle", "Red"}, {"HoverStyle", "green"},
            {"FadeInTime", "1"}, {"Enabled", c.enabled ? "1" : "0"}, {"Alpha", std::to_string(c.alpha)}};
        if (c.disabledStyle)
            lines["DisabledStyle"] = "BLUE";
        fill(*window, lines);
        if (c.hoverFade > 0) {
            GUI::WidgetEventArgs enter;
            // Entering starts the fade and UpdateSelf then moves it on. A case with a fade of 0
            // gets neither call and shows the plain normal style.
            window->OnMouseEnter(enter);
            window->UpdateSelf(c.hoverFade);
        }
        startFrame();
        window->DrawSelf();
        EXPECT_TRUE(near(pixel(10, 8), c.expected)) << c.name << ": " << std::hex << pixel(10, 8);
        // The area "5 5 20 10" covers x 5 to 24 and y 5 to 14, so (24, 14) is its last pixel and x
        // 25 the first one outside.
        EXPECT_TRUE(near(pixel(24, 14), c.expected)) << c.name;
        EXPECT_EQ(pixel(25, 8), 0u) << c.name;
    }
}

TEST_F(GuiDrawTest, WindowWithUnknownStylesDrawsNothing)
{
    GUI::Window window("window");
    fill(window, {{"AreaRect", "0 0 20 20"}, {"NormalStyle", "Nope"}, {"HoverStyle", "Nope"},
                     {"DisabledStyle", "Nope"}, {"Drag", "1"}});
    // One message for each of the three style lines. Drag sorts between them and still takes
    // effect, so a failed lookup does not stop the rest of the fill.
    EXPECT_EQ(log.count("Server::GetStyle - style 'Nope' not found!"), 3);
    EXPECT_TRUE(window.GetDrag());
    window.DrawSelf();
    EXPECT_EQ(drawnBox(), aRect16{});
}

// A full-screen window tiled with a 2 x 2 skin is 768 quads of one texture: they go out in one
// batch.
TEST_F(GuiDrawTest, TiledFullScreenWindowIsOneBatch)
{
    GUI::Window window("window");
    fill(window, {{"AreaRect", "0 0 64 48"}, {"NormalStyle", "Tiles"}});
    // Flushing before the first reading keeps earlier pending quads out of the difference, and
    // flushing after DrawSelf makes the window's own batch count.
    gs.device().flush();
    const u32 before = gs.device().drawCalls();
    window.DrawSelf();
    gs.device().flush();
    EXPECT_EQ(gs.device().drawCalls() - before, 1u);
    EXPECT_EQ(pixel(0, 0), 0x6080A0u);
    EXPECT_EQ(pixel(63, 47), 0x204060u);
    EXPECT_EQ(pixel(31, 20), 0x204060u);
}

TEST_F(GuiDrawTest, StaticImageTakesItsSizeFromThePicture)
{
    struct Case {
        WindowProps lines;
        u16 width, height;
        aRect16 rect;
        bool hasImage;
    };
    // A side of 0 in AreaRect is taken from the source rectangle, and a side that is given stays:
    // "0 0 20 0" with the 64 x 32 photo becomes 20 x 32. An unknown image name still lets
    // NormalRect set the size, though there is no picture to show.
    const std::vector<Case> cases{
        {{{"AreaRect", "0 0 0 0"}, {"NormalImage", "photo"}}, 64, 32, {0, 0, 64, 32}, true},
        {{{"AreaRect", "0 0 0 0"}, {"NormalImage", "photo"}, {"NormalRect", "2 3 10 6"}}, 10, 6, {2, 3, 10, 6}, true},
        {{{"AreaRect", "0 0 20 0"}, {"NormalImage", "photo"}}, 20, 32, {0, 0, 64, 32}, true},
        {{{"AreaRect", "1 1 5 5"}, {"NormalImage", "photo"}}, 5, 5, {0, 0, 64, 32}, true},
        // A rectangle without its image changes nothing.
        {{{"AreaRect", "0 0 0 0"}, {"NormalRect", "2 3 10 6"}}, 0, 0, {0, 0, 0, 0}, false},
        {{{"AreaRect", "0 0 0 0"}, {"NormalImage", "unknown"}, {"NormalRect", "2 3 10 6"}}, 10, 6, {2, 3, 10, 6},
            false},
    };
    for (const Case& c : cases) {
        GUI::StaticImage image("image");
        fill(image, c.lines);
        EXPECT_EQ(image.GetWidth(), c.width) << c.lines.begin()->second;
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetNormalRect(), c.rect);
        EXPECT_EQ(image.GetNormalImage() != nullptr, c.hasImage);
    }
}

TEST_F(GuiDrawTest, StaticImageStretchesItsSourceOverItsRectangle)
{
    GUI::StaticImage image("image");
    fill(image, {{"AreaRect", "10 10 8 4"}, {"NormalImage", "marked"}});
    image.DrawSelf();
    // The 4 x 2 picture fills 8 x 4 pixels, so each texel covers 2 x 2 without blending into its
    // neighbours: (10, 10) and (11, 11) are both the red texel.
    EXPECT_EQ(pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(pixel(11, 11), 0xFF0000u);
    EXPECT_EQ(pixel(17, 10), 0x00FF00u);
    EXPECT_EQ(pixel(17, 13), 0x0000FFu);
    EXPECT_EQ(drawnBox(), (aRect16{10, 10, 8, 4}));

    // A source rectangle of one texel: the widget is filled with it.
    const aRect16 green{3, 0, 1, 1};
    image.SetImage(images.GetImage("marked"), &green);
    startFrame();
    image.DrawSelf();
    EXPECT_EQ(pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(pixel(17, 13), 0x00FF00u);
}

TEST_F(GuiDrawTest, StaticImageTintAlphaAndDisabledPicture)
{
    struct Case {
        const char* name;
        WindowProps lines;
        bool enabled;
        u32 expected;
    };
    // The base picture is white, so a tint shows as its own colour. The tint's alpha byte has no
    // effect, while the widget's Alpha does. A disabled picture is drawn without the tint, but
    // with none set the normal picture is drawn and keeps it.
    const std::vector<Case> cases{
        {"tint alpha unused", {{"Color", "80ff0000"}}, true, 0xFF0000},
        {"opaque tint", {{"Color", "ffff0000"}}, true, 0xFF0000},
        {"widget alpha", {{"Color", "ffff0000"}, {"Alpha", "0.5"}}, true, 0x800000},
        {"disabled without its picture", {{"Color", "ff00ff00"}}, false, 0x00FF00},
        {"disabled picture untinted", {{"Color", "ff00ff00"}, {"DisabledImage", "blue"}}, false, 0x0000FF},
        {"disabled picture unused while enabled", {{"Color", "ff00ff00"}, {"DisabledImage", "blue"}}, true, 0x00FF00},
        {"disabled rectangle", {{"DisabledImage", "marked"}, {"DisabledRect", "0 0 1 1"}}, false, 0xFF0000},
    };
    for (const Case& c : cases) {
        GUI::StaticImage image("image");
        WindowProps lines = c.lines;
        lines["AreaRect"] = "4 4 6 6";
        lines["NormalImage"] = "white";
        lines["Enabled"] = c.enabled ? "1" : "0";
        fill(image, lines);
        startFrame();
        image.DrawSelf();
        EXPECT_TRUE(near(pixel(6, 6), c.expected)) << c.name << ": " << std::hex << pixel(6, 6);
    }
}

TEST_F(GuiDrawTest, StaticImageTurnsAboutTheMiddleOrItsCentre)
{
    struct Case {
        const char* name;
        WindowProps lines;
        aRect16 box;  // where the 8 x 4 picture lands
        int redX, redY; // the top-left texel (2 x 2 pixels) lands here
    };
    // The turn is clockwise on the screen. About (24, 22) the corner offset (-4, -2) becomes (2,
    // -4), which is (26, 18), so the red texel covers x 24 to 25 and y 18 to 19. RotCenter counts
    // from the widget's own corner, so "0 0" means (20, 20).
    const std::vector<Case> cases{
        {"unturned", {}, {20, 20, 8, 4}, 20, 20},
        // A quarter turn about (24, 22): 4 wide and 8 high around the same middle.
        {"about the middle", {{"RotAngle", "90"}}, {22, 18, 4, 8}, 24, 18},
        // About the top-left corner (20, 20).
        {"about the top-left", {{"RotAngle", "90"}, {"RotCenter", "0 0"}}, {16, 20, 4, 8}, 18, 20},
    };
    for (const Case& c : cases) {
        GUI::StaticImage image("image");
        WindowProps lines = c.lines;
        lines["AreaRect"] = "20 20 8 4";
        lines["NormalImage"] = "marked";
        fill(image, lines);
        startFrame();
        image.DrawSelf();
        EXPECT_EQ(drawnBox(), c.box) << c.name;
        EXPECT_EQ(pixel(c.redX, c.redY), 0xFF0000u) << c.name;
        EXPECT_EQ(pixel(c.redX + 1, c.redY + 1), 0xFF0000u) << c.name;
    }
}

TEST_F(GuiDrawTest, StaticImageSetImageKeepsItsOwnCopy)
{
    aImage* white = images.GetImage("white");
    GUI::StaticImage image("image");
    image.SetHost(server);
    image.SetArea({0, 0, 4, 4});
    // The image already has other holders, so the test compares against this starting count and
    // not against a fixed number.
    const long shares = white->shareCount();
    image.SetImage(white);
    EXPECT_EQ(white->shareCount(), shares + 1);
    EXPECT_EQ(image.GetNormalRect(), (aRect16{0, 0, 4, 4}));
    // The same picture again, and the widget's own handle given back: still one copy shown.
    image.SetImage(white);
    // The handle passed in is the one the widget holds. Letting go of the old picture before
    // taking the new one could drop the very picture being set.
    image.SetImage(image.GetNormalImage());
    EXPECT_EQ(white->shareCount(), shares + 1);
    image.DrawSelf();
    EXPECT_EQ(pixel(2, 2), 0xFFFFFFu);

    image.SetImage(nullptr);
    EXPECT_EQ(image.GetNormalImage(), nullptr);
    EXPECT_EQ(white->shareCount(), shares);
    // The new frame clears what the earlier DrawSelf left, so an empty box shows that the widget
    // without a picture draws nothing.
    startFrame();
    image.DrawSelf();
    EXPECT_EQ(drawnBox(), aRect16{});
}

} // namespace
