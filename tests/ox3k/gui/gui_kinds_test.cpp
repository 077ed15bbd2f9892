// The small widget kinds: static animations, shapes, option buttons, spinners, and the menu and
// tooltip identities. Drawing is read back from a 64 x 48 offscreen frame; the spinner's buttons
// are pressed through the GUI server's frames.
#include "gui_server_fixture.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_factory.h"
#include "ox3k/gui/gui_menu.h"
#include "ox3k/gui/gui_option_button.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_shape.h"
#include "ox3k/gui/gui_spinner.h"
#include "ox3k/gui/gui_static_anim.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/text.h"
#include "gui_draw_fixture.h"
#include "image_writer.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using gui_testing::fill;
using gui_testing::kBlack;
using gui_testing::kBlue;
using gui_testing::kGreen;
using gui_testing::kRed;
using gui_testing::kYellow;
using gui_testing::mouse;
using gui_testing::Props;

// Holds no alpha byte, because rgb() and box() mask pixels with 0xFFFFFF before comparing. Code
// that builds image data has to OR in 0xFF000000 itself.
constexpr u32 kWhite = 0xFFFFFF;
// Equal to the value box() starts from, where a negative left or top side means that no pixel has
// matched yet.
const std::vector<int> kNowhere{-1, -1, -1, -1};

// Widens char by char with no decoding, so it suits the ASCII text of these tests but not
// multi-byte UTF-8.
std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Cuts each UTF-16 unit down to a char; text outside ASCII would not survive the trip through
// wide() and back.
std::string narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Records launches of the named events of widgets as "<event>".
class KindsJournal {
public:
    // SubscribeEvent() is handed a bare pointer, so the journal keeps the binders alive in
    // m_binders. The event name is also the recorded line, which means two widgets watched for the
    // same event by one journal cannot be told apart; a test that needs that uses two journals.
    void watch(GUI::Widget& widget, const std::vector<std::string>& events)
    {
        for (const std::string& name : events) {
            m_binders.push_back(std::make_unique<Binder>(this, name));
            widget.SubscribeEvent(name, m_binders.back().get());
        }
    }
    // Swapping leaves the journal empty, so count() has to be called before take() when a test
    // wants both.
    Lines take()
    {
        Lines out;
        out.swap(m_lines);
        return out;
    }
    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), event));
    }

private:
    // Keeps a bare pointer to its journal, so the journal must stay at one address while a watched
    // widget can still launch events. As a nested class it may append to the private m_lines
    // directly.
    class Binder : public GUI::Subscriber {
    public:
        Binder(KindsJournal* journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
        bool operator()(const GUI::EventArgs&) override
        {
            m_journal->m_lines.push_back(m_name);
            return false;
        }

    private:
        KindsJournal* m_journal;
        std::string m_name;
    };
    std::vector<std::unique_ptr<Binder>> m_binders;
    Lines m_lines;
};

// ---------------------------------------------------------------------------------------------
// Drawing fixture: the engine's GUI server over its image manager, a white 4 x 4 font ('A' and
// 'B') and a panel covering the frame that owns the widgets of a test.

class KindsDrawTest : public gui_testing::DrawTest {
protected:
    KindsDrawTest()
    {
        // 128 x 64 in 32 x 32 cells, cell i (row by row) of colour cellColour(i).
        std::vector<u32> cells;
        // Integer division picks the cell: pixel (40, 33) gives 33 / 32 * 4 + 40 / 32 = 4 + 1,
        // cell 5. Four cells make a row, so the second row starts at cell 4.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                cells.push_back(cellColour(y / 32 * 4 + x / 32));
        addImage("cells", 128, 64, cells);
        // Two 4 x 4 frames: white, then blue.
        std::vector<u32> frames;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                frames.push_back(0xFF000000 | (x < 4 ? kWhite : kBlue));
        addImage("frames", 8, 4, frames);
        addImage("yellow", 4, 4, std::vector<u32>(16, 0xFF000000 | kYellow));

        // The atlas is solid white, so a glyph appears as a full 4 x 4 block in the caption's
        // colour and box() can find text by colour alone. Both files must be on disk before aFont
        // is constructed from the ini path below.
        testing_support::writeFile(dir / "atlas.png",
            ox3k_tools::encodePng(16, 4, std::vector<u32>(64, 0xFFFFFFFF).data()));
        testing_support::writeFile(dir / "font.ini",
            "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\n[Charlist]\n"
            "41 = 0 0 4 4 0 0\n42 = 4 0 4 4 0 0\n");
        font = std::make_unique<aFont>(gs, dir / "font.ini");

        // The panel sits at 0, 0 and is as large as the frame, so a child's AreaRect can be read
        // directly as back buffer coordinates in the tests.
        panel = new GUI::Widget("panel");
        panel->SetArea({0, 0, 64, 48});
        server->GetRoot()->AddChild(panel);
    }
    // A destructor's body runs before the members are destroyed, so the GUI is stopped while
    // `font` still exists. The widgets were given font.get(), a bare pointer, and would otherwise
    // outlive what it points to.
    ~KindsDrawTest() override { test.engine.stopGui(); }

    // Cell 0 is 0xFF101010 and cell 7 is 0xFF808080. Adding 1 to the index keeps cell 0 distinct
    // from the black background.
    static u32 cellColour(int index) { return 0xFF000000 | static_cast<u32>(index + 1) * 0x101010; }


    // A new widget of kind T in the panel, filled from the lines, with the test font.
    template <typename T>
    T* add(const std::string& name, const Props& lines, GUI::Widget* parent = nullptr)
    {
        // The returned pointer is bare although the widget is also a child of the parent. Tests
        // that add the same name again delete the earlier widget first, so that cases do not draw
        // over one another.
        auto* widget = new T(name);
        (parent ? parent : panel)->AddChild(widget);
        widget->SetFont(font.get());
        fill(*widget, lines);
        return widget;
    }

    // Cases in a loop share the back buffer, so a new frame has to start before rendering: the
    // shape with a fill of alpha 0 must read black where the case before it left green.
    void draw()
    {
        startFrame();
        server->Render();
    }
    // Drops the alpha byte so that the result compares directly with the colour constants, which
    // have none.
    u32 rgb(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }
    // The bounding box (left, top, right, bottom) of the pixels of one colour; all -1 when none.
    std::vector<int> box(u32 colour)
    {
        // Rows are scanned from the top, so the first match fixes the top side and the latest
        // match is always the bottom one. Left and right need a comparison per pixel. All four
        // sides are inclusive: an area of 10 10 40 20 comes back as 10, 10, 49, 29.
        const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
        std::vector<int> b = kNowhere;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if ((pixels[static_cast<std::size_t>(y * 64 + x)] & 0xFFFFFF) == colour) {
                    if (b[0] < 0 || x < b[0])
                        b[0] = x;
                    if (b[1] < 0)
                        b[1] = y;
                    b[2] = std::max(b[2], x);
                    b[3] = y;
                }
        return b;
    }

    std::unique_ptr<aFont> font;
    GUI::Widget* panel = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Static animation

TEST(StaticAnimPlayMode, WordsSetAndClearTheModeBits)
{
    struct Case {
        std::string text;
        i32 mode;
    };
    // The mode starts at 1; "noloop" clears bit 0, "back" sets bit 1 and "pingpong" sets bit 2, in
    // any order and case, so all three words give 2 + 4 = 6. Unknown words change nothing but use
    // up one of the three places. With 50 letters before "back" the second piece is "aback", which
    // is no mode word, hence 1.
    const Case cases[] = {
        {"", 1},
        {"other words", 1},
        {"back", 3},
        {"pingpong noloop", 4},
        {"PingPong", 5},
        {"  NOLOOP\tback ", 2},
        {"noloop back pingpong", 6},
        {"x y z back", 1},  // only three words are read
        // A word longer than 49 characters is read in pieces, each a word of its own.
        {std::string(49, 'a') + "back", 3},
        {std::string(50, 'a') + "back", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUI::StaticAnim::ParsePlayMode(c.text), c.mode) << '"' << c.text << '"';
}

// Checks how NumFrames, FrameSize and NormalRect turn an image into frames. Frames run left to
// right, then down. The whole image is 128 wide and holds four frames of 32 per row; the area
// starting at x = 32 is 64 wide and holds two, so it shows cells 1 and 2, then 5 and 6 from the
// row below.
TEST_F(KindsDrawTest, StaticAnimCutsItsFramesFromTheImageOrTheArea)
{
    struct Case {
        const char* what;
        Props props;
        std::vector<int> cells;  // the cell each frame shows
    };
    const Case cases[] = {
        {"two rows of four", {{"NumFrames", "8"}}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"rows as wide as the area", {{"NumFrames", "4"}, {"NormalRect", "32 0 64 64"}}, {1, 2, 5, 6}},
        {"the area without its image in the section counts for nothing", {{"NumFrames", "3"}}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props props = c.props;
        props.push_back({"NormalImage", "cells"});
        props.push_back({"FrameSize", "32 32"});
        props.push_back({"StartFrame", "0"});
        props.push_back({"AreaRect", "5 6 0 0"});
        auto* anim = add<GUI::StaticAnim>("anim", props);
        aAnim frames = anim->GetNormalAnim();
        // Fatal on purpose: the loop below selects frames by index and relies on there being as
        // many as the case lists.
        ASSERT_EQ(frames.getFrameCount(), c.cells.size());
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            frames.setFrame(static_cast<u16>(i), 0);
            // One pixel is enough to identify a frame, because a cell has a single flat colour.
            EXPECT_EQ(frames.getPixel(0, 0), cellColour(c.cells[i])) << "frame " << i;
            EXPECT_EQ(frames.getWidth(), 32);
        }
        // Defaults: loop forward, 40 frames per second, playing; the size taken from the frame.
        EXPECT_EQ(frames.initialMode, 1);
        EXPECT_FLOAT_EQ(frames.getFrameTime(), 1.0f / 40);
        EXPECT_FALSE(frames.stopped);
        // The section gave position 5, 6 and size 0 x 0. The position is kept and the zero size is
        // replaced by the 32 x 32 of a frame.
        EXPECT_EQ(anim->GetArea(), (aRect16{5, 6, 32, 32}));
        // No DisabledImage was given, so the disabled animation has no frames at all; it is not a
        // copy of the normal one.
        EXPECT_EQ(anim->GetDisabledAnim().getFrameCount(), 0);

        // A later section without an image leaves the animation as it is.
        fill(*anim, {{"FPS", "10"}, {"AnimType", "back"}, {"NumFrames", "1"}});
        // Had the second section counted, the frame time would be 0.1, the mode 3 and the frame
        // count 1. The old values show that these keys take effect together with an image in the
        // same section.
        EXPECT_FLOAT_EQ(anim->GetNormalAnim().getFrameTime(), 1.0f / 40);
        EXPECT_EQ(anim->GetNormalAnim().initialMode, 1);
        EXPECT_EQ(anim->GetNormalAnim().getFrameCount(), c.cells.size());
        delete anim;
    }
}

// Covers where an animation starts: a given StartFrame inside the range, one outside it, an
// animation without frames, and the random pick when the key is absent.
TEST_F(KindsDrawTest, StaticAnimStartFrame)
{
    const auto make = [this](const Props& extra) {
        Props props{{"NormalImage", "cells"}, {"FrameSize", "32 32"}, {"AreaRect", "0 0 8 8"}};
        // The extra lines go after the defaults because a later line for the same key wins; the
        // empty animation below relies on this to replace the 8 x 8 AreaRect.
        props.insert(props.end(), extra.begin(), extra.end());
        // The unique_ptr deletes the widget at the end of each case although the panel also has it
        // as a child, so no animation from an earlier case is left when draw() runs.
        return std::unique_ptr<GUI::StaticAnim>(add<GUI::StaticAnim>("anim", props));
    };
    struct Case {
        const char* what;
        Props props;
        int frame;
    };
    // Valid start frames run from 0 to NumFrames - 1. With 8 frames, 5 is kept, while 8 and -1
    // both fall back to 0; the value past the end is not clamped to 7.
    const Case cases[] = {
        {"given", {{"NumFrames", "8"}, {"StartFrame", "5"}}, 5},
        {"zero", {{"NumFrames", "8"}, {"StartFrame", "0"}}, 0},
        {"past the last frame", {{"NumFrames", "8"}, {"StartFrame", "8"}}, 0},
        {"negative", {{"NumFrames", "8"}, {"StartFrame", "-1"}}, 0},
        // No frames to pick a random one from: frame 0, and nothing to draw or size by.
        {"no frames", {{"NumFrames", "0"}}, 0},
        {"a negative frame count", {{"NumFrames", "-3"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto anim = make(c.props);
        EXPECT_EQ(anim->GetNormalAnim().getFrame(), c.frame);
    }

    const auto empty = make({{"NumFrames", "0"}, {"AreaRect", "0 0 0 0"}});
    EXPECT_EQ(empty->GetNormalAnim().getFrameCount(), 0);
    EXPECT_EQ(empty->GetArea(), (aRect16{0, 0, 0, 0}));
    // Stepping and drawing an animation without frames must be harmless. A black box that spans
    // the whole 64 x 48 frame proves that no pixel was touched.
    empty->Update(1.0f);
    draw();
    EXPECT_EQ(box(kBlack), (std::vector<int>{0, 0, 63, 47}));

    // Without StartFrame: the generator's next number modulo the frame count, for both animations.
    platform::seedRandom(1234);
    const int expected = platform::nextRandom() % 8;
    // Working out the expected frame used up a number, so the generator is seeded again to hand
    // the widget the same one. Comparing both animations with that one number also shows that the
    // widget draws once and shares the result.
    platform::seedRandom(1234);
    const auto picked = make({{"NumFrames", "8"}, {"DisabledImage", "cells"}});
    EXPECT_EQ(picked->GetNormalAnim().getFrame(), expected);
    EXPECT_EQ(picked->GetDisabledAnim().getFrame(), expected);
    // The generator runs on from the fixed seed, so the outcome is repeatable. More than one
    // distinct start among eight widgets shows that the pick moves on with the generator and is
    // not stuck on one frame.
    std::set<int> starts;
    for (int i = 0; i < 8; ++i)
        starts.insert(make({{"NumFrames", "8"}})->GetNormalAnim().getFrame());
    EXPECT_GT(starts.size(), 1u);
}

// Checks that FPS sets the time per frame and that the normal and the disabled animation advance
// together whichever of them is shown, so that enabling or disabling the widget does not make the
// animation jump.
TEST_F(KindsDrawTest, StaticAnimStepsBothAnimationsAtItsRate)
{
    auto* anim = add<GUI::StaticAnim>("anim", {{"NormalImage", "cells"}, {"DisabledImage", "cells"},
        {"NumFrames", "4"}, {"FrameSize", "32 32"}, {"StartFrame", "0"}, {"FPS", "10"}, {"AnimType", "noloop"}});
    EXPECT_FLOAT_EQ(anim->GetNormalAnim().getFrameTime(), 0.1f);
    EXPECT_EQ(anim->GetNormalAnim().initialMode, 0);
    anim->SetEnabled(false);  // the shown one and the hidden one alike
    // Each update is slightly longer than the 0.1 s frame time, so rounding cannot leave a step
    // just short. With "noloop" the fourth update stays on frame 3, the last one, instead of
    // returning to 0.
    for (int expected : {1, 2, 3, 3}) {
        anim->Update(0.1001f);
        EXPECT_EQ(anim->GetNormalAnim().getFrame(), expected);
        EXPECT_EQ(anim->GetDisabledAnim().getFrame(), expected);
    }
}

// Reads back how tint, alpha, frame and the enabled state choose the drawn colour. The image has a
// white and a blue frame: white shows a tint unchanged, and blue tells that the animation has
// stepped.
TEST_F(KindsDrawTest, StaticAnimDrawsItsFrameTintedFadedOrDisabled)
{
    struct Case {
        const char* what;
        Props props;
        float step;      // seconds of update before drawing
        bool disabled;   // the panel is disabled
        u32 colour;      // at the middle of the widget
    };
    const Case cases[] = {
        {"first frame, untinted", {}, 0, false, kWhite},
        {"tinted; the tint's own alpha is not used", {{"Color", "00ff0000"}}, 0, false, kRed},
        {"faded by the widget's alpha", {{"Alpha", "0.5"}}, 0, false, 0x808080},
        {"stepped to the second frame", {}, 0.1f, false, kBlue},
        {"disabled draws the disabled animation untinted", {{"DisabledImage", "yellow"}, {"Color", "ff0000ff"}}, 0,
            true, kYellow},
        {"disabled without a disabled animation draws the normal one", {{"Color", "ffff0000"}}, 0, true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props props = c.props;
        props.push_back({"NormalImage", "frames"});
        props.push_back({"NumFrames", "2"});
        props.push_back({"FrameSize", "4 4"});
        props.push_back({"StartFrame", "0"});
        props.push_back({"FPS", "10"});
        props.push_back({"AreaRect", "10 10 8 8"});
        auto* anim = add<GUI::StaticAnim>("anim", props);
        // At 10 frames per second a step of 0.1 s is exactly one frame time, which already has to
        // reach the second frame; a step of 0 leaves the first one showing.
        anim->Update(c.step);
        // Disabling the panel and not the widget itself also shows that a child follows the
        // enabled state of its parent.
        panel->SetEnabled(!c.disabled);
        draw();
        const u32 middle = rgb(13, 13);
        // The channels are compared one by one with a tolerance of 1, because white at half alpha
        // over black lies at 127.5 and may round either way.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>(middle >> shift & 0xFF), static_cast<int>(c.colour >> shift & 0xFF), 1);
        // The 4 x 4 frame is stretched over the 8 x 8 widget.
        EXPECT_EQ(rgb(10, 10), middle);
        // The widget covers 10..17 in both directions, so 17 is its last pixel and 18 the first
        // one outside.
        EXPECT_EQ(rgb(17, 17), middle);
        EXPECT_EQ(rgb(9, 9), kBlack);
        EXPECT_EQ(rgb(18, 18), kBlack);
        // The panel is shared by all the cases, so its state is put back before the next one.
        panel->SetEnabled(true);
        delete anim;
    }
}

// ---------------------------------------------------------------------------------------------
// Shape

TEST(ShapeProperties, StyleWordsAndDefaults)
{
    GUI::Shape shape("shape");
    EXPECT_EQ(shape.GetShapeStyle(), GUI::Shape::StyleRectangle);
    EXPECT_FLOAT_EQ(shape.GetPenWidth(), 1);
    EXPECT_EQ(shape.GetPenColor(), 0xFFFFFFFFu);
    EXPECT_EQ(shape.GetFillColor(), 0xFFFFFFFFu);
    EXPECT_STREQ(shape.GetClassName(), "Shape");
    EXPECT_TRUE(shape.IsKindOf("Shape"));
    // IsKindOf() does not answer for the Widget base class here, although a Shape can be used as a
    // widget everywhere.
    EXPECT_FALSE(shape.IsKindOf("Widget"));

    struct Case {
        const char* word;
        int style;
    };
    const Case cases[] = {{"ellipse", 1}, {"ELLIPSE", 1}, {"rectangle", 0}, {"box", 0}, {"ellipses", 0}, {"", 0}};
    for (const Case& c : cases) {
        // The style is set to ellipse first, so that an unknown or empty word is seen to bring
        // back the rectangle; starting from the default, a word that was merely ignored would pass
        // as well. The match ignores case but needs the whole word, so "ellipses" gives a
        // rectangle.
        fill(shape, {{"ShapeStyle", "ellipse"}});
        fill(shape, {{"ShapeStyle", c.word}});
        EXPECT_EQ(shape.GetShapeStyle(), c.style) << c.word;
    }
    // Colours are eight hex digits without a prefix, alpha first: 80102030 is read as alpha 0x80
    // over the colour 0x102030.
    fill(shape, {{"PenWidth", "2.5"}, {"PenColor", "80102030"}, {"FillColor", "00ff0000"}});
    EXPECT_FLOAT_EQ(shape.GetPenWidth(), 2.5f);
    EXPECT_EQ(shape.GetPenColor(), 0x80102030u);
    EXPECT_EQ(shape.GetFillColor(), 0x00FF0000u);
}

// The outline is drawn inside the widget's rectangle and the fill takes what is left. For 10..49 x
// 10..29 a pen of 2 leaves 12..47 x 12..27. A pen of 30 exceeds half of either side, so it covers
// the whole shape without spilling out and leaves no fill.
TEST_F(KindsDrawTest, ShapeRectangleFillsInsideItsOutline)
{
    struct Case {
        const char* what;
        Props props;
        float parentAlpha;
        std::vector<int> pen, fillBox;  // bounding boxes of red and green
        u32 middle;
    };
    // The shape covers 10..49 x 10..29.
    const Case cases[] = {
        {"pen 2 around the fill", {{"PenWidth", "2"}}, 1, {10, 10, 49, 29}, {12, 12, 47, 27}, kGreen},
        {"a fill of alpha 0 draws nothing", {{"PenWidth", "2"}, {"FillColor", "0000ff00"}}, 1, {10, 10, 49, 29},
            kNowhere, kBlack},
        {"pen width 0 draws no outline", {{"PenWidth", "0"}}, 1, kNowhere, {10, 10, 49, 29}, kGreen},
        {"a negative pen is none", {{"PenWidth", "-3"}}, 1, kNowhere, {10, 10, 49, 29}, kGreen},
        {"a pen wider than half the shape stays inside it", {{"PenWidth", "30"}}, 1, {10, 10, 49, 29}, kNowhere,
            kRed},
        {"the parent's alpha is not applied", {{"PenWidth", "2"}}, 0.5f, {10, 10, 49, 29}, {12, 12, 47, 27},
            kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props props{{"AreaRect", "10 10 40 20"}, {"PenColor", "ffff0000"}, {"FillColor", "ff00ff00"}};
        // The case's lines come last so that they override the defaults, as the FillColor with
        // alpha 0 does.
        props.insert(props.end(), c.props.begin(), c.props.end());
        panel->SetAlpha(c.parentAlpha);
        auto* shape = add<GUI::Shape>("shape", props);
        draw();
        EXPECT_EQ(box(kRed), c.pen);
        EXPECT_EQ(box(kGreen), c.fillBox);
        EXPECT_EQ(rgb(30, 20), c.middle);
        // Nothing outside the widget's rectangle.
        EXPECT_EQ(rgb(9, 9), kBlack);
        EXPECT_EQ(rgb(50, 30), kBlack);
        // Undoes the case's parent alpha, since later cases draw under the same panel.
        panel->SetAlpha(1);
        delete shape;
    }

    // The four strips, 2 wide: the corners are pen, one pixel further in is fill.
    auto* shape = add<GUI::Shape>("shape", {{"AreaRect", "10 10 40 20"}, {"PenWidth", "2"},
        {"PenColor", "ffff0000"}, {"FillColor", "ff00ff00"}});
    draw();
    // Probes the inner pixel row or column of the pen at the four corners and at the middle of the
    // four sides, so a strip that is one pixel too thin or too short is caught. The bounding box
    // alone would miss a gap.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{11, 11}, {48, 11}, {11, 28}, {48, 28}, {30, 11},
             {30, 28}, {11, 20}, {48, 20}})
        EXPECT_EQ(rgb(x, y), kRed) << x << "," << y;
    // The pen takes columns 10 and 11 on the left and 48 and 49 on the right, so 12 and 47 are the
    // outermost fill columns.
    EXPECT_EQ(rgb(12, 12), kGreen);
    EXPECT_EQ(rgb(47, 27), kGreen);

    // Without FillColor the interior is white.
    delete shape;
    add<GUI::Shape>("plain", {{"AreaRect", "10 10 40 20"}, {"PenWidth", "2"}, {"PenColor", "ffff0000"}});
    draw();
    EXPECT_EQ(box(kWhite), (std::vector<int>{12, 12, 47, 27}));
}

// The ellipse counterpart of the rectangle test: the pen forms a ring inside the widget's bounds,
// and the fill is a smaller ellipse within it. Sides are compared loosely, but nothing may be
// drawn outside the bounds.
TEST_F(KindsDrawTest, ShapeEllipseRingsItsFill)
{
    struct Case {
        const char* what;
        const char* penWidth;
        std::vector<int> pen, fillBox;  // bounding boxes of red and green
        u32 middle;
    };
    // The ellipse spans 10..49 x 10..29 (radii 20 and 10); a pen of 2 leaves an inner ellipse of
    // radii 18 and 8.
    const Case cases[] = {
        {"ring around the fill", "2", {10, 10, 49, 29}, {12, 12, 47, 27}, kGreen},
        {"no outline", "0", kNowhere, {10, 10, 49, 29}, kGreen},
        {"a pen wider than the radius fills with the pen", "50", {10, 10, 49, 29}, kNowhere, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* shape = add<GUI::Shape>("shape", {{"AreaRect", "10 10 40 20"}, {"ShapeStyle", "Ellipse"},
            {"PenWidth", c.penWidth}, {"PenColor", "ffff0000"}, {"FillColor", "ff00ff00"}});
        draw();
        // Edge pixels of a polygon ellipse fall either way: each side within a pixel.
        for (const auto& [colour, expected] : {std::pair{kRed, c.pen}, std::pair{kGreen, c.fillBox}}) {
            const std::vector<int> found = box(colour);
            // Found and not found must agree before the sides are compared. When neither is
            // present the loop below compares -1 with -1 and passes.
            ASSERT_EQ(found[0] < 0, expected[0] < 0) << std::hex << colour;
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(found[i], expected[i], 1) << std::hex << colour << " side " << i;
            if (found[0] >= 0) {
                // The tolerance of one pixel would also accept an ellipse that spills over its
                // area, so this allows the error inwards only.
                EXPECT_TRUE(found[0] >= 10 && found[1] >= 10 && found[2] <= 49 && found[3] <= 29);
            }
        }
        EXPECT_EQ(rgb(30, 20), c.middle);
        EXPECT_EQ(rgb(10, 10), kBlack) << "the corners are outside the ellipse";
        EXPECT_EQ(rgb(49, 29), kBlack);
        delete shape;
    }
}

// ---------------------------------------------------------------------------------------------
// Option button

TEST(OptionButtonClicks, StepForwardAndBackAndWrap)
{
    struct Case {
        const char* what;
        int options;
        std::vector<int> buttons;  // OnClick with these buttons, in order
        std::vector<int> indexes;  // the selection after each
        int changes;
    };
    // The selection starts at -1, meaning none. Button 0 moves to index + 1 and wraps to 0 at the
    // end; button 1 moves to index - 1, and from 0 or from none it goes to the last option.
    // "OptionChanged" counts real changes: with a single option the first click goes from -1 to 0,
    // and the next two land on 0 again, so there is one change for three clicks.
    const Case cases[] = {
        {"forward through three and round", 3, {0, 0, 0, 0}, {0, 1, 2, 0}, 4},
        {"back from none selects the last", 3, {1}, {2}, 1},
        {"back from the first selects the last", 3, {0, 1}, {0, 2}, 2},
        {"back and forth", 3, {0, 0, 1, 1, 1}, {0, 1, 0, 2, 1}, 5},
        {"the middle button changes nothing", 3, {2, 0, 2}, {-1, 0, 0}, 1},
        {"no options", 0, {0, 1}, {-1, -1}, 0},
        {"one option wraps onto itself", 1, {0, 0, 1}, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUI::OptionButton button("option");
        std::vector<std::u16string> options;
        for (int i = 0; i < c.options; ++i)
            options.push_back(u"option" + wide(std::to_string(i)));
        // The options are set before the journal starts watching, so the counts below hold what
        // the clicks caused and nothing else.
        button.SetOptions(options);
        KindsJournal journal;
        journal.watch(button, {"Click", "OptionChanged"});
        std::vector<int> indexes;
        for (int b : c.buttons) {
            GUI::MouseEventArgs args = mouse(b);
            button.OnClick(args);
            indexes.push_back(button.GetSelectedIndex());
        }
        EXPECT_EQ(indexes, c.indexes);
        // "Click" is launched for each call, even for the middle button or an empty list, where
        // the selection stays as it is.
        EXPECT_EQ(journal.count("Click"), static_cast<int>(c.buttons.size()));
        EXPECT_EQ(journal.count("OptionChanged"), c.changes);
        // The click comes first.
        const Lines lines = journal.take();
        EXPECT_TRUE(lines.empty() || lines.front() == "Click");
    }
}

TEST(OptionButtonClicks, IdentityAndNewOptions)
{
    GUI::OptionButton button("option");
    EXPECT_STREQ(button.GetClassName(), "OptionButton");
    EXPECT_TRUE(button.IsKindOf("OptionButton"));
    EXPECT_TRUE(button.IsKindOf("ButtonBase"));
    EXPECT_FALSE(button.IsKindOf("Widget"));
    EXPECT_NE(button.GetEvent("OptionChanged"), nullptr);

    button.SetOptions({u"a", u"b", u"c"});
    // Stepping back from no selection goes straight to the last option, which puts the index at 2
    // in a single click.
    GUI::MouseEventArgs back = mouse(1);
    button.OnClick(back);
    EXPECT_EQ(button.GetSelectedIndex(), 2);
    button.SetOptions({u"x", u"y", u"z", u"w"});
    EXPECT_EQ(button.GetSelectedIndex(), 2) << "still in the new list";
    // Index 2 does not exist in a list of one. The selection is dropped to -1 rather than moved to
    // the nearest remaining option.
    button.SetOptions({u"x"});
    EXPECT_EQ(button.GetSelectedIndex(), -1) << "past the new list";
}

// Checks where the caption and the selected option land. The button spans 2..61, so an x extent of
// 4 puts the caption at 6..9 and ends the option at 61 - 4 = 57. Centred text starts at 10 + (10 -
// 4) / 2 = 13; top alignment with extent 1 starts at 11, and bottom alignment ends at 19 - 1 = 18.
TEST_F(KindsDrawTest, OptionButtonDrawsCaptionLeftAndOptionRight)
{
    struct Case {
        const char* what;
        Props props;
        bool select, push, disable;
        std::vector<int> text;  // bounding box of the caption colour
        u32 colour;
    };
    // The button covers 2..61 x 10..19; 'A' and 'B' are 4 x 4; the option "AB" is 8 wide.
    const Case cases[] = {
        {"caption only without a selection", {}, false, false, false, {6, 13, 9, 16}, kWhite},
        {"the option ends at the right margin", {}, true, false, false, {6, 13, 57, 16}, kWhite},
        {"pushed: both move by the push offset", {{"TextPushOffset", "1 2"}}, true, true, false, {7, 15, 58, 18},
            kGreen},
        {"disabled: no push offset, disabled colour", {{"TextPushOffset", "1 2"}}, true, true, true,
            {6, 13, 57, 16}, kBlue},
        {"top uses the extent", {{"TextVertAlign", "top"}, {"TextExtent", "4 1"}}, true, false, false,
            {6, 11, 57, 14}, kWhite},
        {"bottom uses the extent", {{"TextVertAlign", "bottom"}, {"TextExtent", "4 1"}}, true, false, false,
            {6, 15, 57, 18}, kWhite},
        {"horizontal alignment is not used", {{"TextHorzAlign", "right"}}, false, false, false, {6, 13, 9, 16},
            kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props props{{"AreaRect", "2 10 60 10"}, {"Text", "A"}, {"TextExtent", "4 0"},
            {"TextColor", "ffffffff ffffffff ff00ff00 ff0000ff"}};
        props.insert(props.end(), c.props.begin(), c.props.end());
        auto* button = add<GUI::OptionButton>("option", props);
        button->SetOptions({u"AB"});
        if (c.select) {
            // A first click with button 0 goes from no selection to index 0, the option "AB".
            GUI::MouseEventArgs click = mouse(0);
            button->OnClick(click);
        }
        if (c.push) {
            GUI::MouseEventArgs press = mouse(0);
            // The button is pressed and not released, so it is still pushed when the frame is
            // drawn. Disabling it afterwards shows that the disabled look wins over the pushed
            // one.
            button->OnMouseDown(press);
        }
        button->SetEnabled(!c.disable);
        draw();
        // Caption and option share one colour, so a single box runs from the caption's left side
        // to the option's right side.
        EXPECT_EQ(box(c.colour), c.text);
        delete button;
    }

    // Between the caption and the option: the background.
    auto* button = add<GUI::OptionButton>("option", {{"AreaRect", "2 10 60 10"}, {"Text", "A"},
        {"TextExtent", "4 0"}});
    button->SetOptions({u"AB"});
    GUI::MouseEventArgs click = mouse(0);
    button->OnClick(click);
    draw();
    EXPECT_EQ(rgb(10, 14), kBlack);
    // The option is 8 wide and ends at 57, so it starts at 50; column 49 must still be background.
    EXPECT_EQ(rgb(49, 14), kBlack);
    EXPECT_EQ(rgb(50, 14), kWhite);

    // Without a font nothing is drawn.
    button->SetFont(nullptr);
    // The panel's font is cleared as well, so that neither the button nor its parent has one to
    // draw with.
    panel->SetFont(nullptr);
    draw();
    EXPECT_EQ(box(kWhite), kNowhere);
}

// ---------------------------------------------------------------------------------------------
// Through the GUI server's frames: option button clicks, spinners, menus and tooltips

class KindsInputTest : public gui_testing::ServerTest {
protected:
    KindsInputTest()
    {
        // The kinds these tests load from scripts (the factory keeps the first registration).
        GUI::WidgetFactory& factory = server->GetFactory();
        // The registered names are the words that open a section in the scripts below, so they
        // must be in place before a test calls load().
        factory.RegisterClass<GUI::Spinner>("spinner");
        factory.RegisterClass<GUI::Tooltip>("tooltip");
        factory.RegisterClass<GUI::MainMenu>("mainmenu");
        factory.RegisterClass<GUI::PopupMenu>("popupmenu");
        factory.RegisterClass<GUI::MenuItem>("menuitem");
    }

    // Rests on (x, y), presses the left button and releases it.
    void click(int x, int y)
    {
        // The third argument of frame() lists the buttons held during that frame. A frame without
        // the list after one with it is therefore the release.
        frame(x, y);
        frame(x, y, {0});
        frame(x, y);
    }

    // A spinner "Spin" at 10, 10: the edit box over 10..69, the increment button over 70..89 and
    // the decrement button over 90..109, all 20 high.
    GUI::Spinner* loadSpinner(const std::string& extra = "")
    {
        // The parts carry the spinner's own name plus a fixed suffix, which is how Initialize()
        // finds them. Their areas are relative to the spinner, so the increment button at 60
        // covers 70..89 on screen. The extra lines go before the parts, inside the spinner's own
        // section.
        load("spinner Spin\n{\n  AreaRect 10 10 100 20\n" + extra +
             "  widget Spin_auto_editbox\n  {\n    AreaRect 0 0 60 20\n  }\n"
             "  widget Spin_auto_incbtn\n  {\n    AreaRect 60 0 20 20\n  }\n"
             "  widget Spin_auto_decbtn\n  {\n    AreaRect 80 0 20 20\n  }\n}\n");
        // The cast gives null if the child is missing or was built as another kind, so callers
        // assert on the result before using it.
        return dynamic_cast<GUI::Spinner*>(server->GetRoot()->GetChild("Spin"));
    }
    // Points inside the two buttons: 75 lies in 70..89, 95 in 90..109, and 20 in the rows 10..29
    // that both share.
    static constexpr int kIncX = 75, kDecX = 95, kButtonY = 20;
};

// Runs the option button through real mouse frames, where the server decides what counts as a
// click, instead of calling OnClick() directly. Two options make the third click wrap back to
// index 0.
TEST_F(KindsInputTest, OptionButtonMovesForwardOnMouseClicks)
{
    auto* button = new GUI::OptionButton("option");
    button->SetArea({10, 10, 40, 20});
    server->GetRoot()->AddChild(button);
    button->SetOptions({u"a", u"b"});
    KindsJournal journal;
    journal.watch(*button, {"Click", "OptionChanged"});
    std::vector<int> indexes;
    for (int i = 0; i < 3; ++i) {
        click(20, 20);
        indexes.push_back(button->GetSelectedIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0}));
    // A right click is no click of the widget: nothing moves.
    frame(20, 20);
    // OnClick() called with button 1 would step back, but a right press through the server never
    // gets that far: the journal below holds the three left clicks alone.
    frame(20, 20, {1});
    frame(20, 20);
    EXPECT_EQ(button->GetSelectedIndex(), 0);
    EXPECT_EQ(journal.take(), (Lines{"Click", "OptionChanged", "Click", "OptionChanged", "Click", "OptionChanged"}));
}

// Checks reading the text, stepping, clamping and writing back as one sequence. The step is
// applied first and the result is then clamped to 0..100: "250" down is 249 and becomes 100, "-5"
// up is -4 and becomes 0, and an empty box down is -1 and becomes 0.
TEST_F(KindsInputTest, SpinnerStepsAndClamps)
{
    struct Case {
        const char* what;
        const char* text;  // in the edit box before the presses
        int x;             // the button pressed
        int presses;
        const char* shown;
    };
    const Case cases[] = {
        {"one step up", "41", kIncX, 1, "42"},
        {"one step down", "41", kDecX, 1, "40"},
        {"three steps down", "42", kDecX, 3, "39"},
        {"at the maximum: stays, rewritten", "100", kIncX, 1, "100"},
        {"at the minimum: stays, rewritten", "0", kDecX, 1, "0"},
        {"above the maximum comes down to it", "250", kDecX, 1, "100"},
        {"below the minimum comes up to it", "-5", kIncX, 1, "0"},
        {"decimal reads the integer part", "7.9", kIncX, 1, "8"},
        {"blanks before the number", "  12", kIncX, 1, "13"},
        {"not a number reads as 0", "abc", kIncX, 1, "1"},
        {"an empty box reads as 0", "", kDecX, 1, "0"},
        {"a huge number saturates and clamps", "99999999999999999999", kDecX, 1, "100"},
        {"a script minimum is not converted", "3", kDecX, 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These lines load without a "PropertySet" message yet leave the spinner at its defaults.
        // The results still follow minimum 0, maximum 100, step 1 and decimal text; with a minimum
        // of 5, stepping "3" down twice could not end at 1.
        GUI::Spinner* spinner = loadSpinner("  Minimum 5\n  Maximum 10\n  Step 3\n  InputMode 2\n  Value 7\n");
        ASSERT_NE(spinner, nullptr);
        ASSERT_NE(spinner->GetEditbox(), nullptr);
        const Lines loadLog = logged();
        EXPECT_TRUE(std::none_of(loadLog.begin(), loadLog.end(),
            [](const std::string& line) { return line.find("PropertySet") != std::string::npos; }));
        EXPECT_TRUE(spinner->GetIncButton()->IsMouseAutoRepeat());
        EXPECT_TRUE(spinner->GetDecButton()->IsMouseAutoRepeat());

        // The text is set before the journals subscribe, so this change is not counted among the
        // "TextChanged" events of the presses.
        spinner->GetEditbox()->SetText(wide(c.text));
        KindsJournal journal;
        journal.watch(*spinner, {"ValueChanged", "MinimumValueChanged", "MaximumValueChanged", "StepChanged",
                                    "InputModeChanged"});
        KindsJournal box;
        box.watch(*spinner->GetEditbox(), {"TextChanged"});
        for (int i = 0; i < c.presses; ++i)
            click(c.x, kButtonY);
        EXPECT_EQ(narrow(spinner->GetEditbox()->GetText()), c.shown);
        // Each press rewrites the text once and launches "ValueChanged" once; no other event.
        EXPECT_EQ(journal.take(), Lines(static_cast<std::size_t>(c.presses), "ValueChanged"));
        // The count also holds at the limits, where the spinner writes the same text again; code
        // that skipped an unchanged text would fail here.
        EXPECT_EQ(box.count("TextChanged"), c.presses);
        // Clears the spinner away so that the next case can load one of the same name. The widgets
        // go while the journals still exist, so no event can reach a destroyed binder.
        server->GetRoot()->DestroyChildren();
    }
}

// Holding a button must step the spinner by itself through the button's auto repeat. Delay, rate
// and frame time are powers of two, so the sums are exact and the number of repeats does not
// depend on rounding.
TEST_F(KindsInputTest, SpinnerHeldButtonRepeats)
{
    GUI::Spinner* spinner = loadSpinner();
    ASSERT_NE(spinner, nullptr);
    spinner->GetEditbox()->SetText(u"10");
    GUI::Widget* inc = spinner->GetIncButton();
    inc->SetAutoRepeatDelay(0.25f);
    inc->SetAutoRepeatRate(0.125f);
    KindsJournal journal;
    journal.watch(*spinner, {"ValueChanged"});
    frame(kIncX, kButtonY);
    for (int i = 0; i < 16; ++i)  // one second held, in frames of 1/16 s
        frame(kIncX, kButtonY, {0}, {}, 0.0625f);
    frame(kIncX, kButtonY);
    // The press, the first repeat after the delay, then one every 1/8 s.
    const int presses = journal.count("ValueChanged");
    // Of the one second held, 0.25 s is the delay and the remaining 0.75 s / 0.125 s gives six
    // further repeats. That makes 8 steps, taking the text from 10 to 18.
    EXPECT_EQ(presses, 1 + 1 + 6);
    EXPECT_EQ(narrow(spinner->GetEditbox()->GetText()), std::to_string(10 + presses));
}

// A spinner whose parts are missing logs one line for each, in the order edit box, increment
// button, decrement button, and goes on working with the parts it has.
TEST_F(KindsInputTest, SpinnerLogsMissingPartsAndWorksWithout)
{
    struct Case {
        const char* what;
        const char* children;
        Lines log;
    };
    const Case cases[] = {
        {"all three missing", "",
            {"Spinner::Initialize - Editbox for spinner 'Lone' not found",
                "Spinner::Initialize - Increment button for spinner 'Lone' not found",
                "Spinner::Initialize - Decrement button for spinner 'Lone' not found"}},
        {"deeper descendants are found, names without case",
            "  widget Holder\n  {\n    widget LONE_AUTO_EDITBOX\n    {\n    }\n"
            "    widget lone_auto_incbtn\n    {\n    }\n    widget Lone_Auto_DecBtn\n    {\n    }\n  }\n",
            {}},
        {"only the increment button", "  widget Lone_auto_incbtn\n  {\n    AreaRect 60 0 20 20\n  }\n",
            {"Spinner::Initialize - Editbox for spinner 'Lone' not found",
                "Spinner::Initialize - Decrement button for spinner 'Lone' not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(std::string("spinner Lone\n{\n  AreaRect 10 10 100 20\n") + c.children + "}\n");
        Lines log = logged();
        // Loading may log other lines too, so just those that begin with "Spinner::" are kept;
        // rfind() with position 0 tests the start of the line and nowhere else.
        log.erase(std::remove_if(log.begin(), log.end(),
                      [](const std::string& line) { return line.rfind("Spinner::", 0) != 0; }),
            log.end());
        EXPECT_EQ(log, c.log);
        server->GetRoot()->DestroyChildren();
    }

    // Without an edit box the increment button steps the stored value from the minimum.
    load("spinner Lone\n{\n  AreaRect 10 10 100 20\n  widget Lone_auto_incbtn\n  {\n    AreaRect 60 0 20 20\n"
         "  }\n}\n");
    auto* spinner = dynamic_cast<GUI::Spinner*>(server->GetRoot()->GetChild("Lone"));
    ASSERT_NE(spinner, nullptr);
    KindsJournal journal;
    journal.watch(*spinner, {"ValueChanged"});
    // With no text to read, the value kept in the spinner is the starting point. It begins at the
    // default minimum of 0, and two presses take it to 2.
    EXPECT_FLOAT_EQ(spinner->GetValue(), 0);
    click(kIncX, kButtonY);
    click(kIncX, kButtonY);
    EXPECT_FLOAT_EQ(spinner->GetValue(), 2);
    EXPECT_EQ(journal.count("ValueChanged"), 2);
    // The decrement button is missing: pressing where it would be steps nothing.
    click(kDecX, kButtonY);
    EXPECT_FLOAT_EQ(spinner->GetValue(), 2);
}

// A spinner whose input mode a test may set (no script property converts it).
class ModeSpinner : public GUI::Spinner {
public:
    using GUI::Spinner::Spinner;
    // Assigns the field directly, so no event is launched. The mode must be set before the button
    // handlers run, since they read and write the text by it.
    void setInputMode(int mode) { m_inputMode = mode; }
};

TEST(SpinnerInputModes, ReadAndWriteTheTextByMode)
{
    struct Case {
        const char* what;
        int mode;
        const char* text;
        bool up;
        const char* shown;
        float value;  // read back from the new text
    };
    // The text is parsed by mode, stepped by 1, clamped to 0..100 and written back by the same
    // mode. In hexadecimal "1e" is 30, so one up is 31, "1F"; "ff" up is 256, clamped to 100,
    // which is "64". Output carries no prefix. In floating point 1.1234567 is written as
    // "1.12346", and GetValue() then returns the shortened number.
    const Case cases[] = {
        {"decimal", 0, "41", true, "42", 42},
        {"hexadecimal in capitals", 1, "1e", true, "1F", 31},
        {"hexadecimal with a prefix", 1, "0x10", false, "F", 15},
        {"hexadecimal clamped", 1, "ff", true, "64", 100},
        {"hexadecimal: not a number reads as 0", 1, "xyz", true, "1", 1},
        {"floating point", 2, "7.25", true, "8.25", 8.25f},
        {"floating point keeps six digits", 2, "0.1234567", true, "1.12346", 1.12346f},
        {"floating point clamped", 2, "1e9", false, "100", 100},
        {"floating point: not a number becomes the minimum", 2, "nan", true, "0", 0},
        {"floating point: minus infinity comes up to the minimum", 2, "-inf", true, "0", 0},
        {"another mode reads 0 and writes nothing", 3, "12", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto spinner = std::make_unique<ModeSpinner>("Spin");
        auto* box = new GUI::Widget("Spin_auto_editbox");
        spinner->AddChild(box);
        spinner->setInputMode(c.mode);
        // Has to follow AddChild(), because this is where the spinner looks up its parts by name.
        // The text is set afterwards, so the test does not depend on what initialising does to it.
        spinner->Initialize();
        box->SetText(wide(c.text));
        GUI::EventArgs args;
        // No server or buttons exist here, so the handlers are called directly. Both are expected
        // to return true.
        EXPECT_TRUE(c.up ? spinner->OnIncButtonDown(args) : spinner->OnDecButtonDown(args));
        EXPECT_EQ(narrow(box->GetText()), c.shown);
        EXPECT_FLOAT_EQ(spinner->GetValue(), c.value);
    }
}

TEST(SpinnerLifetime, PartsKeptByTheirOwnerNoLongerCallADestroyedSpinner)
{
    GUI::Widget kept("Spin_auto_incbtn");
    // The widget lives on the stack, so the spinner must not delete it as one of its children.
    kept.SetDeleteWithParent(false);
    {
        GUI::Spinner spinner("Spin");
        spinner.AddChild(&kept);
        spinner.Initialize();
        spinner.Initialize();  // initialised again: still one subscription
        ASSERT_EQ(spinner.GetIncButton(), &kept);
        // A second subscription would make one press step the value twice.
        EXPECT_EQ(kept.GetEvent("MouseDown")->GetSubscriberCount(), 1u);
    }
    // The spinner is gone at this point. It must have detached the child and ended its
    // subscription, or the press below would call into a destroyed object.
    EXPECT_EQ(kept.GetParent(), nullptr);
    EXPECT_EQ(kept.GetEvent("MouseDown")->GetSubscriberCount(), 0u);
    GUI::MouseEventArgs press = mouse(0);
    kept.OnMouseDown(press);  // reaches no spinner
}

// ---------------------------------------------------------------------------------------------
// Menus and tooltip

TEST(MenuKinds, ClassNamesAndKinds)
{
    struct Case {
        std::unique_ptr<GUI::Widget> widget;
        const char* className;
        std::set<std::string> kinds;
    };
    // A unique_ptr member makes Case movable but not copyable. The array builds its elements in
    // place, whereas a vector filled from a braced list would need to copy them.
    Case cases[] = {
        {std::make_unique<GUI::MenuBase>("m"), "MenuBase", {"MenuBase"}},
        {std::make_unique<GUI::MainMenu>("m"), "MainMenu", {"MainMenu", "MenuBase"}},
        {std::make_unique<GUI::PopupMenu>("m"), "PopupMenu", {"PopupMenu", "MenuBase"}},
        {std::make_unique<GUI::MenuItem>("m"), "MenuItem", {"MenuItem"}},
        {std::make_unique<GUI::Tooltip>("m"), "Tooltip", {"Tooltip"}},
    };
    // The lower-case names show that IsKindOf() is case-sensitive, and "Widget" shows that none of
    // these classes reports the common base.
    const std::vector<std::string> names{"MenuBase", "MainMenu", "PopupMenu", "MenuItem", "Tooltip", "Widget",
        "menubase", "popupmenu", "tooltip"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_STREQ(c.widget->GetClassName(), c.className);
        // Checks the absent names as well as the listed ones, so a class that claims one kind too
        // many fails too.
        for (const std::string& name : names)
            EXPECT_EQ(c.widget->IsKindOf(name), c.kinds.count(name) == 1) << name;
    }
}

// Loads the same section body once under a menu or tooltip type and once as a plain widget, then
// compares the two. These kinds are expected to add a class name and no handling of their own for
// area, visibility, tag or children.
TEST_F(KindsInputTest, MenuAndTooltipSectionsBehaveLikeWidgetSections)
{
    const char* const types[] = {"tooltip", "mainmenu", "popupmenu", "menuitem"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        const std::string body = "\n{\n  AreaRect 5 6 30 40\n  Visible 0\n  Tag 7\n  widget Child\n  {\n"
                                 "    AreaRect 1 1 2 2\n  }\n}\n";
        load(std::string(type) + " Tip" + body + "widget Plain" + body);
        GUI::Widget* tip = server->GetRoot()->GetChild("Tip", false);
        GUI::Widget* plain = server->GetRoot()->GetChild("Plain", false);
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(plain, nullptr);
        // The script type is the class name in lower case, which ties the names registered in the
        // fixture to the classes they create.
        EXPECT_EQ(platform::asciiLowered(tip->GetClassName()), type);
        EXPECT_EQ(tip->GetArea(), plain->GetArea());
        EXPECT_EQ(tip->IsVisible(true), plain->IsVisible(true));
        EXPECT_EQ(tip->GetTag(), 7);
        ASSERT_EQ(tip->GetChildren().size(), 1u);
        EXPECT_EQ(tip->GetChildren()[0]->GetName(), "Child");
        KindsJournal journal;
        journal.watch(*tip, {"Click", "Show"});
        // The section loaded the widget with Visible 0, so this is a real change from hidden to
        // shown and launches "Show".
        tip->SetVisible(true);
        GUI::MouseEventArgs args = mouse(0);
        tip->OnClick(args);
        EXPECT_EQ(journal.take(), (Lines{"Show", "Click"}));
        server->GetRoot()->DestroyChildren();
    }
}

} // namespace
