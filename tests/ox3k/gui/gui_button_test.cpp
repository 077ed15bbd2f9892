// Buttons: the pushed state and the caption of the button base, image and style buttons, check
// boxes and radio groups. Drawing is read back from a 64 x 48 offscreen frame; the mouse runs
// through the GUI server's frames where capture matters.
#include "gui_server_fixture.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_button.h"
#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_image_button.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "gui_draw_fixture.h"
#include "image_writer.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <memory>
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

constexpr u32 kGrey = 0x808080;
// Caption colours: normal, hover, pushed, disabled.
constexpr u32 kTextNormal = 0xFFFF00FF, kTextHover = 0xFF00FFFF, kTextPushed = 0xFFFFFF00, kTextDisabled = 0xFF404040;

// Entering only starts the fade; the Update that follows moves it on. With no FadeInTime set, one
// step of 0.02 s already brings the full hover look, so callers can compare exact colours right
// afterwards.
void hover(GUI::Widget& w)
{
    GUI::WidgetEventArgs args;
    w.OnMouseEnter(args);
    w.Update(0.02f);
}

// Records launches of the named events of a widget as "<event>".
class Journal {
public:
    // Subscribes one Binder per event name. The widget is handed a raw pointer while the journal
    // keeps the ownership, so the journal must outlive any launch of a watched event. The looping
    // tests therefore delete their widget before the journal leaves its scope.
    void watch(GUI::Widget& widget, const std::vector<std::string>& events)
    {
        for (const std::string& name : events) {
            // Held by unique_ptr so that a Binder keeps its address when the vector grows; the
            // widget would otherwise be left with a dangling pointer after a later push_back.
            m_binders.push_back(std::make_unique<Binder>(this, name));
            widget.SubscribeEvent(name, m_binders.back().get());
        }
    }
    // Swapping empties the record, so a second take() returns just what was launched since the
    // first one.
    Lines take()
    {
        Lines out;
        out.swap(lines);
        return out;
    }
    Lines lines;

private:
    // Appends its event name to the journal's lines on every launch, so the order of the lines is
    // the order in which the widget launched the events.
    class Binder : public GUI::Subscriber {
    public:
        Binder(Journal* journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
        bool operator()(const GUI::EventArgs&) override
        {
            m_journal->lines.push_back(m_name);
            return false;
        }

    private:
        Journal* m_journal;
        std::string m_name;
    };
    std::vector<std::unique_ptr<Binder>> m_binders;
};

// ---------------------------------------------------------------------------------------------
// Drawing fixture: the engine's GUI server over its image manager, a white 4 x 4 font ('A'; 'B'
// too) and a panel covering the frame that owns the buttons of a test.

class ButtonDrawTest : public gui_testing::DrawTest {
protected:
    ButtonDrawTest()
    {
        // Glyph strip 4 x 16: normal red, pushed green, hover blue, disabled grey.
        std::vector<u32> strip;
        // Sixteen pixels per colour fill one 4 x 4 cell, so the four state glyphs start at y 0, 4,
        // 8 and 12. The order is normal, pushed, hover, disabled, which differs from that of the
        // TextColor property.
        for (u32 colour : {kRed, kGreen, kBlue, kGrey})
            strip.insert(strip.end(), 16, 0xFF000000 | colour);
        addImage("glyphs", 4, 16, strip);
        addImage("yellow", 4, 4, std::vector<u32>(16, 0xFF000000 | kYellow));
        addImage("blue", 4, 4, std::vector<u32>(16, 0xFF000000 | kBlue));
        // Left half red, right half green.
        std::vector<u32> halves;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                halves.push_back(0xFF000000 | (x < 4 ? kRed : kGreen));
        addImage("halves", 8, 8, halves);
        // The sizes of "tall" and "wide" make their cuts easy to tell apart: 200 high in four
        // gives glyphs of 100 x 50, 200 wide in two gives 100 x 40. Their widths of 100 and 200
        // also identify the image in the strip test.
        addImage("tall", 100, 200, std::vector<u32>(100 * 200, 0xFFFFFFFF));
        addImage("wide", 200, 40, std::vector<u32>(200 * 40, 0xFFFFFFFF));

        // The atlas is opaque white, so a drawn glyph shows the caption colour itself and can be
        // found by that exact value.
        testing_support::writeFile(dir / "atlas.png",
            ox3k_tools::encodePng(16, 4, std::vector<u32>(64, 0xFFFFFFFF).data()));
        // The keys are hexadecimal character codes: 41 is 'A' at x 0 of the atlas and 42 is 'B' at
        // x 4, both 4 x 4. Both files must exist before the font below is built from them.
        testing_support::writeFile(dir / "font.ini",
            "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\n[Charlist]\n"
            "41 = 0 0 4 4 0 0\n42 = 4 0 4 4 0 0\n");
        font = std::make_unique<aFont>(gs, dir / "font.ini");

        panel = new GUI::Widget("panel");
        panel->SetArea({0, 0, 64, 48});
        server->GetRoot()->AddChild(panel);
    }
    // This body runs before the members are destroyed, so the GUI stops while the font that the
    // widgets point to still exists.
    ~ButtonDrawTest() override { test.engine.stopGui(); }

    // A new widget of kind T in the panel, filled from the lines, with the test font.
    template <typename T>
    T* add(const std::string& name, const Props& lines)
    {
        // The widget joins the panel before it is filled, because image and style names in the
        // lines are looked up through the server. A button without a parent needs SetHost first,
        // as in the strip test.
        auto* widget = new T(name);
        panel->AddChild(widget);
        widget->SetFont(font.get());
        fill(*widget, lines);
        return widget;
    }

    // Renders one whole frame. The reads by rgb() and box() see the last frame drawn, so a changed
    // property shows up there only after another draw().
    void draw()
    {
        startFrame();
        server->Render();
    }
    u32 rgb(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }
    // The bounding box (left, top, right, bottom) of the pixels of one colour; all -1 when none.
    std::vector<int> box(u32 colour)
    {
        // Rows are scanned from the top, so the first hit fixes the top and the latest hit the
        // bottom, while left and right need a minimum and a maximum over the rows. The edges are
        // inclusive: a 4 x 4 glyph at (28, 18) gives 28, 18, 31, 21. The match is exact, so the
        // colour searched for must not occur elsewhere in the frame.
        const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
        std::vector<int> b{-1, -1, -1, -1};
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
// Button base

TEST_F(ButtonDrawTest, StatePrecedenceIsDisabledThenPushedThenHoverThenNormal)
{
    // One combination of states and the look it must give. The pushed column is kept apart from
    // the colours because a disabled button still reports its push while it shows the disabled
    // look.
    struct Case {
        const char* what;
        bool parentDisabled, disabled, hovered;
        int press;  // button pressed on it, -1 none
        u32 background, caption;
        bool pushed;
    };
    const Case cases[] = {
        {"normal", false, false, false, -1, kRed, kTextNormal, false},
        {"hovered", false, false, true, -1, kBlue, kTextHover, false},
        {"pushed and hovered", false, false, true, 0, kGreen, kTextPushed, true},
        {"pushed, hovered and disabled", false, true, true, 0, kGrey, kTextDisabled, true},
        {"under a disabled parent", true, false, true, 0, kGrey, kTextDisabled, true},
        {"right press does not push", false, false, true, 1, kBlue, kTextHover, false},
        {"middle press does not push", false, false, false, 2, kRed, kTextNormal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder sits between panel and button so that the button can be disabled through its
        // parent alone, without touching its own flag.
        auto* holder = add<GUI::Widget>("holder", {{"AreaRect", "10 10 8 8"}});
        auto* button = new GUI::ImageButton("button");
        holder->AddChild(button);
        button->SetFont(font.get());
        fill(*button, {{"Image", "glyphs"}, {"Text", "A"}, {"AreaRect", "0 0 8 8"},
                          {"TextColor", "ffff00ff ff00ffff ffffff00 ff404040"}});
        if (c.hovered)
            hover(*button);
        if (c.press >= 0) {
            // The press comes while the button is still enabled, and the disabling follows. The
            // push is thus already recorded when the disabled look has to win over it.
            GUI::MouseEventArgs press = mouse(c.press);
            button->OnMouseDown(press);
        }
        holder->SetEnabled(!c.parentDisabled);
        button->SetEnabled(!c.disabled);
        EXPECT_EQ(button->IsPushed(), c.pushed);
        EXPECT_EQ(button->GetTextColor(), c.caption);
        draw();
        // The 4 x 4 caption is centred in the 8 x 8 button at 10..17 and covers 12..15. Pixel (10,
        // 10) therefore shows the glyph image and (12, 12) the caption.
        EXPECT_EQ(rgb(10, 10), c.background);
        // rgb() drops the alpha, so it is put back as opaque to match the ARGB caption colours of
        // the table.
        EXPECT_EQ(rgb(12, 12) | 0xFF000000, c.caption) << "the caption, centred";
        delete holder;
    }
}

TEST_F(ButtonDrawTest, HoverFadeBlendsCaptionAndImagesButTheWidgetAlphaSparesTheCaption)
{
    // TextColor gives only the normal and the hover colour, opaque black and opaque white, so the
    // blended grey can be read directly as the fade.
    auto* button = add<GUI::ImageButton>("button", {{"NormalImage", "yellow"}, {"HoverImage", "blue"},
        {"AreaRect", "10 10 8 8"}, {"Text", "A"}, {"TextColor", "ff000000 ffffffff"}, {"FadeInTime", "0.2"}});
    GUI::WidgetEventArgs enter;
    button->OnMouseEnter(enter);
    // Half of the fade time of 0.2 s gives a fade of 0.5. Black to white at 0.5 is 127.5 per
    // channel, which rounds to 0x80.
    button->Update(0.1f);
    EXPECT_FLOAT_EQ(button->GetHoverFade(), 0.5f);
    EXPECT_EQ(button->GetTextColor(), 0xFF808080u);
    draw();
    // The hover image at half alpha over the normal one.
    const u32 blended = rgb(10, 10);
    // Yellow supplies the red channel and blue the blue one, so both end near 0x80 when the images
    // mix in equal parts. The tolerance of 1 leaves room for rounding in the blending.
    EXPECT_NEAR(static_cast<int>(blended >> 16), 0x80, 1);
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 0x80, 1);
    EXPECT_EQ(rgb(13, 13), 0x808080u);

    // With no fade times the hover image replaces the normal one only at a fade of 1.
    button->SetFadeInTime(0);
    // Setting the time alone does not move the fade; it takes this Update to reach 1.
    button->Update(0.01f);
    draw();
    EXPECT_EQ(rgb(10, 10), kBlue);

    // Alpha 0.5 halves the images, not the caption.
    button->SetAlpha(0.5f);
    draw();
    // The button now blends with the black frame, so blue falls from 0xFF to about 0x80, while the
    // caption pixel below stays full white.
    EXPECT_NEAR(static_cast<int>(rgb(10, 10) & 0xFF), 0x80, 1);
    EXPECT_EQ(rgb(13, 13), 0xFFFFFFu);
}

TEST_F(ButtonDrawTest, CaptionLayout)
{
    // Layout properties, a caption and the inclusive box its pixels must fill. Centred, 'A' starts
    // at x 10 + (40 - 4) / 2 = 28 and y 10 + (20 - 4) / 2 = 18. Aligned right and bottom with an
    // extent of 2 3, it starts at 50 - 4 - 2 = 44 and 30 - 4 - 3 = 23.
    struct Case {
        const char* what;
        Props props;
        const char* text;
        bool pushed;
        std::vector<int> box;  // of the caption colour
    };
    // The button covers 10..49 x 10..29; 'A' and 'B' are 4 x 4.
    const Case cases[] = {
        {"centred by default", {}, "A", false, {28, 18, 31, 21}},
        {"left and top use the extent", {{"TextHorzAlign", "left"}, {"TextVertAlign", "top"}, {"TextExtent", "2 3"}},
            "A", false, {12, 13, 15, 16}},
        {"right and bottom use the extent",
            {{"TextHorzAlign", "Right"}, {"TextVertAlign", "BOTTOM"}, {"TextExtent", "2 3"}}, "A", false,
            {44, 23, 47, 26}},
        {"centre ignores the extent", {{"TextHorzAlign", "center"}, {"TextExtent", "5 5"}}, "A", false,
            {28, 18, 31, 21}},
        {"unknown keywords are left and top", {{"TextHorzAlign", "middle"}, {"TextVertAlign", "centre"}}, "A",
            false, {10, 10, 13, 13}},
        {"push offset only while pushed", {{"TextPushOffset", "3 -2"}}, "A", true, {31, 16, 34, 19}},
        {"push offset unpushed", {{"TextPushOffset", "3 -2"}}, "A", false, {28, 18, 31, 21}},
        // Two lines of 4 + 1 pixels: 10 high, centred from y 15; each line centred on its width.
        {"lines centred each by its width", {{"LineSpacing", "1"}}, "AB\nA", false, {26, 15, 33, 23}},
        {"lines stack from the top", {{"TextVertAlign", "top"}, {"TextHorzAlign", "left"}, {"LineSpacing", "2"}},
            "A\nA", false, {10, 10, 13, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props props = c.props;
        props.push_back({"AreaRect", "10 10 40 20"});
        // Normal and pushed captions are both white, so the same colour search works for the
        // pushed case. The button has no image, which leaves the caption as the only thing drawn.
        props.push_back({"TextNormalColor", "ffffffff"});
        props.push_back({"TextPushedColor", "ffffffff"});
        auto* button = add<GUI::ImageButton>("button", props);
        // The iterator constructor widens the text char by char, which is right for the plain
        // ASCII captions used here but would not decode UTF-8.
        button->SetText(std::u16string(c.text, c.text + std::char_traits<char>::length(c.text)));
        if (c.pushed) {
            GUI::MouseEventArgs press = mouse(0);
            button->OnMouseDown(press);
        }
        draw();
        EXPECT_EQ(box(0xFFFFFF), c.box);
        // Removes the button so that its caption is not in the frame of the next case.
        delete button;
    }

    // The second line of "AB\nA" starts at x 28: each line is centred on its own width.
    auto* button = add<GUI::ImageButton>("button", {{"AreaRect", "10 10 40 20"}, {"LineSpacing", "1"}});
    button->SetText(u"AB\nA");
    draw();
    // A box covers both lines together and cannot show where the shorter one starts, so single
    // pixels are probed. Row 21 belongs to the second line at y 20..23, where the 4 pixel wide 'A'
    // covers x 28..31; row 16 belongs to the first, where "AB" starts at x 26.
    EXPECT_EQ(rgb(27, 21), kBlack);
    EXPECT_EQ(rgb(28, 21), 0xFFFFFFu);
    EXPECT_EQ(rgb(26, 16), 0xFFFFFFu);
}

TEST_F(ButtonDrawTest, NoCaptionWithoutTextOrFontAndWholePixelsByDefault)
{
    // add() has set the font, so the first frame lacks only the text. The second has the text but
    // no font, and either gap alone must suppress the caption.
    auto* button = add<GUI::ImageButton>("button", {{"AreaRect", "10 10 8 8"}});
    draw();
    EXPECT_EQ(box(0xFFFFFF), (std::vector<int>{-1, -1, -1, -1}));
    button->SetText(u"A");
    button->SetFont(nullptr);
    draw();
    EXPECT_EQ(box(0xFFFFFF), (std::vector<int>{-1, -1, -1, -1}));

    // Centring 'A' in 9 pixels puts it at x 12.5: snapped to a whole pixel by default.
    button->SetFont(font.get());
    // (9 - 4) / 2 = 2.5 puts the caption at 12.5, and the box from 13 to 16 shows that a half goes
    // up to the next whole pixel.
    button->SetWidth(9);
    EXPECT_EQ(button->GetTextFlags(), 16);
    draw();
    EXPECT_EQ(box(0xFFFFFF), (std::vector<int>{13, 12, 16, 15}));
    fill(*button, {{"ForceIntXY", "0"}});
    // ForceIntXY is the only source of the 16 here: switching it off leaves no text flag set.
    EXPECT_EQ(button->GetTextFlags(), 0);
}

TEST(ButtonProperties, CaptionColours)
{
    // Properties and the colour expected in each state. In the last case one single colour stands
    // before TextColor and one after it, which proves that the single ones win whatever the order
    // of the lines.
    struct Case {
        const char* what;
        Props props;
        u32 normal, hover, pushed, disabled;
    };
    const Case cases[] = {
        {"defaults are opaque white", {}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {"TextColor: missing values are 0", {{"TextColor", "ff00ff00"}}, 0xFF00FF00, 0, 0, 0},
        {"TextColor order is normal, hover, pushed, disabled", {{"TextColor", "1 2 3 4"}}, 1, 2, 3, 4},
        {"single colours win over TextColor",
            {{"TextHoverColor", "ffff0000"}, {"TextColor", "1 2 3 4"}, {"TextDisabledColor", "80123456"}}, 1,
            0xFFFF0000, 3, 0x80123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUI::ImageButton button("b");
        fill(button, c.props);
        EXPECT_EQ(button.GetTextColor(), c.normal);
        // The states pile up without being undone: hover, then the press, then the disabling. That
        // works because each new state outranks those before it.
        hover(button);
        EXPECT_EQ(button.GetTextColor(), c.hover);
        GUI::MouseEventArgs press = mouse(0);
        button.OnMouseDown(press);
        EXPECT_EQ(button.GetTextColor(), c.pushed);
        button.SetEnabled(false);
        EXPECT_EQ(button.GetTextColor(), c.disabled);
    }
}

TEST(ButtonProperties, ColourConversionRoundsAndClamps)
{
    using Color = GUI::ButtonBase::Color;
    const Color c = Color::FromArgb(0x80FF7F01);
    // 0x80 is 128, so the channel is divided by 255 and not by 256; this is what lets 0xFF become
    // exactly 1 and the value survive the way back.
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_EQ(c.ToArgb(), 0x80FF7F01u);
    // The members are listed as red, green, blue, alpha. Red 2 is clamped to 0xFF, green -1 to 0,
    // and blue 0.5 gives 127.5, which rounds up to 0x80.
    EXPECT_EQ((Color{2, -1, 0.5f, 1}).ToArgb(), 0xFFFF0080u);
}

TEST(ButtonProperties, KindsAndClassNames)
{
    GUI::ImageButton image("i");
    GUI::StyleButton style("s");
    GUI::Checkbox check("c");
    GUI::RadioButton radio("r");
    // A widget with its own class name and the kinds it must answer to, from the class itself down
    // to ButtonBase. Each name in the list below that is not among its kinds must be denied.
    struct Case {
        const GUI::Widget* widget;
        const char* className;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {&image, "ImageButton", {"ImageButton", "ButtonBase"}},
        {&style, "StyleButton", {"StyleButton", "ButtonBase"}},
        {&check, "Checkbox", {"Checkbox", "ImageButton", "ButtonBase"}},
        {&radio, "RadioButton", {"RadioButton", "Checkbox", "ImageButton", "ButtonBase"}},
    };
    // The last two names are expected to fail for all four widgets: the chain of kinds ends at
    // ButtonBase without naming Widget, and the comparison is case-sensitive.
    const std::vector<std::string> all{"RadioButton", "Checkbox", "ImageButton", "StyleButton", "ButtonBase",
        "Widget", "buttonbase"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_STREQ(c.widget->GetClassName(), c.className);
        for (const std::string& kind : all) {
            const bool expected = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(c.widget->IsKindOf(kind), expected) << kind;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Image button

TEST_F(ButtonDrawTest, StripsAreCutIntoStateGlyphs)
{
    using B = GUI::ImageButton;
    // The rectangles are parts of the state images, given as left, top, width and height. The
    // widths belong to the whole source image, so they tell which image a state uses: 100 for
    // "tall", 200 for "wide", 4 for "yellow".
    struct Case {
        const char* what;
        Props props;
        aRect16 normal, pushed, hover, disabled;
        std::vector<int> widths;  // of the state images (normal, pushed, hover, disabled); 0 none
        u16 width, height;
        Lines log;
    };
    // Worked cuts: an ImageRect of 10 20 60 80 with four glyphs gives heights of 80 / 4 = 20 and
    // tops at 20, 40, 60 and 80. Where the strip is unknown, the ImageRect still supplies a size
    // to cut, so there are rectangles of 40 x 10 but no images.
    const Case cases[] = {
        {"vertical strip of four", {{"Image", "tall"}}, {0, 0, 100, 50}, {0, 50, 100, 50}, {0, 100, 100, 50},
            {0, 150, 100, 50}, {100, 100, 100, 100}, 100, 50, {}},
        {"horizontal strip of two", {{"Image", "wide"}, {"Layout", "Horizontal"}, {"GlyphCount", "2"}},
            {0, 0, 100, 40}, {100, 0, 100, 40}, {}, {}, {200, 200, 0, 0}, 100, 40, {}},
        {"an invalid layout is vertical", {{"Image", "wide"}, {"Layout", "diagonal"}, {"GlyphCount", "2"}},
            {0, 0, 200, 20}, {0, 20, 200, 20}, {}, {}, {200, 200, 0, 0}, 200, 20,
            {"ImageButton::EndFillProperties - invalid layout type 'diagonal'"}},
        {"ImageRect chooses the part holding the glyphs", {{"Image", "tall"}, {"ImageRect", "10 20 60 80"}},
            {10, 20, 60, 20}, {10, 40, 60, 20}, {10, 60, 60, 20}, {10, 80, 60, 20}, {100, 100, 100, 100}, 60, 20,
            {}},
        {"a state image replaces its glyph", {{"Image", "tall"}, {"HoverImage", "yellow"}}, {0, 0, 100, 50},
            {0, 50, 100, 50}, {0, 0, 4, 4}, {0, 150, 100, 50}, {100, 100, 4, 100}, 100, 50, {}},
        {"a rectangle with its image", {{"NormalImage", "tall"}, {"NormalRect", "5 6 7 8"}}, {5, 6, 7, 8}, {}, {},
            {}, {100, 0, 0, 0}, 7, 8, {}},
        {"a rectangle without its image changes nothing", {{"NormalRect", "5 6 7 8"}}, {}, {}, {}, {},
            {0, 0, 0, 0}, 0, 0, {}},
        {"no glyph at a count of 0", {{"Image", "tall"}, {"GlyphCount", "0"}}, {}, {}, {}, {}, {0, 0, 0, 0}, 0, 0,
            {}},
        {"an unknown strip gives no image", {{"Image", "nothing"}, {"ImageRect", "0 0 40 40"}}, {0, 0, 40, 10},
            {0, 10, 40, 10}, {0, 20, 40, 10}, {0, 30, 40, 10}, {0, 0, 0, 0}, 40, 10,
            {"aImageManager. Cannot find image: nothing", "GUI::Server::GetImage - image \"nothing\" not found!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture per case, compared as a whole below, so an unexpected extra message fails the
        // case just as a missing one does.
        testing_support::LogCapture log;
        B button("b");
        // The button has no parent to get the server from, so it is set by hand before fill()
        // looks up the images.
        button.SetHost(server);
        Props props = c.props;
        // With an area of size 0 the button takes its width and height from the rectangle of the
        // normal state, which is what the two size checks rely on.
        props.push_back({"AreaRect", "0 0 0 0"});
        fill(button, props);
        EXPECT_EQ(button.GetStateRect(B::StateNormal), c.normal);
        EXPECT_EQ(button.GetStateRect(B::StatePushed), c.pushed);
        EXPECT_EQ(button.GetStateRect(B::StateHover), c.hover);
        EXPECT_EQ(button.GetStateRect(B::StateDisabled), c.disabled);
        const B::State states[] = {B::StateNormal, B::StatePushed, B::StateHover, B::StateDisabled};
        for (int i = 0; i < 4; ++i) {
            // A state without an image yields a null pointer, which the table records as width 0.
            const aImage* image = button.GetStateImage(states[i]);
            EXPECT_EQ(image ? image->width() : 0, c.widths[static_cast<std::size_t>(i)]) << "state " << i;
        }
        EXPECT_EQ(button.GetWidth(), c.width);
        EXPECT_EQ(button.GetHeight(), c.height);
        EXPECT_EQ(log.messages(), c.log);
    }
}

TEST_F(ButtonDrawTest, MissingLooksFallThroughToTheNormalGlyph)
{
    // Two glyphs (normal red, pushed green): hover and disabled show the normal glyph.
    auto* button = add<GUI::ImageButton>("button", {{"Image", "glyphs"}, {"ImageRect", "0 0 4 8"},
        {"GlyphCount", "2"}, {"AreaRect", "10 10 8 8"}});
    hover(*button);
    draw();
    EXPECT_EQ(rgb(10, 10), kRed);
    // The button is hovered but not pushed, so the green glyph must not appear for the disabled
    // look either.
    button->SetEnabled(false);
    draw();
    EXPECT_EQ(rgb(10, 10), kRed);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(ButtonDrawTest, RotationTurnsTheImagesButNotTheCaption)
{
    auto* button = add<GUI::ImageButton>("button", {{"NormalImage", "halves"}, {"AreaRect", "10 10 8 8"}});
    draw();
    EXPECT_EQ(rgb(11, 11), kRed);
    EXPECT_EQ(rgb(16, 11), kGreen);
    EXPECT_EQ(rgb(11, 16), kRed);

    // A quarter turn about the middle: the halves lie one above the other.
    fill(*button, {{"RotAngle", "90"}, {"Text", "A"}, {"TextColor", "ffffffff"}});
    EXPECT_FLOAT_EQ(button->GetRotAngle(), 90);
    draw();
    // Only the split between rows is checked, not which colour comes out on top, so the test does
    // not depend on the direction of the turn. The probes at 11 and 16 lie outside the caption,
    // which covers 12..15.
    EXPECT_EQ(rgb(11, 11), rgb(16, 11));
    EXPECT_NE(rgb(11, 11), rgb(11, 16));
    EXPECT_EQ(box(0xFFFFFF), (std::vector<int>{12, 12, 15, 15})) << "the caption stays upright";
}

// ---------------------------------------------------------------------------------------------
// Style button

TEST_F(ButtonDrawTest, StyleButtonDrawsTheStyleOfItsState)
{
    testing_support::writeFile(dir / "styles.agui",
        "style Plain\n{\nImage yellow\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n}\n"
        "style Pressed\n{\nImage blue\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n}\n");
    // The styles must be loaded before the button is filled, since their names are resolved then.
    server->load(dir / "styles.agui");
    using S = GUI::StyleButton;
    testing_support::LogCapture log;
    auto* button = add<S>("button",
        {{"NormalStyle", "plain"}, {"PushedStyle", "Pressed"}, {"HoverStyle", "missing"}, {"AreaRect", "10 10 12 12"}});
    // The property says "plain" while the style is named "Plain": style names match regardless of
    // case, unlike the kinds of a widget.
    EXPECT_EQ(button->GetStyle(S::StateNormal), server->GetStyle("Plain"));
    EXPECT_EQ(button->GetStyle(S::StateHover), nullptr);
    EXPECT_EQ(button->GetStyle(S::StateDisabled), nullptr);
    EXPECT_TRUE(log.has("Server::GetStyle - style 'missing' not found!"));

    struct Case {
        const char* what;
        bool hovered, pushed, disabled;
        u32 colour;
    };
    // The cases build on each other, as one button runs through the whole list and no state is
    // taken back. By the last one it is hovered, pushed and disabled together, and must fall back
    // to the pushed style rather than to the normal one.
    const Case cases[] = {
        {"normal", false, false, false, kYellow},
        {"hover without a hover style", true, false, false, kYellow},
        {"pushed", true, true, false, kBlue},
        {"disabled without a disabled style: pushed", true, true, true, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hovered)
            hover(*button);
        if (c.pushed) {
            GUI::MouseEventArgs press = mouse(0);
            button->OnMouseDown(press);
        }
        button->SetEnabled(!c.disabled);
        draw();
        // 12 pixels from 10 on cover 10..21, so both corners inside must have the colour of the
        // style and (22, 22) must still be background.
        EXPECT_EQ(rgb(10, 10), c.colour);
        EXPECT_EQ(rgb(21, 21), c.colour);
        EXPECT_EQ(rgb(22, 22), kBlack);
    }
}

// ---------------------------------------------------------------------------------------------
// Check box drawing

TEST_F(ButtonDrawTest, TheBoxKeepsItsImageSizeAndTheCaptionFillsTheRest)
{
    // The 4 x 4 box is centred in the height of 10 at y 10 + (10 - 4) / 2 = 13. At the right it
    // starts at x 50 - 4 = 46. The caption then begins at x 14 behind a left box, or at x 10 when
    // the box is at the right.
    struct Case {
        const char* what;
        bool rightAlign;
        std::vector<int> box, caption;
    };
    // 40 x 10 at (10, 10) with a 4 x 4 box: centred at y 13; the caption left-aligned in the rest.
    const Case cases[] = {
        {"box at the left", false, {10, 13, 13, 16}, {14, 13, 17, 16}},
        {"box at the right", true, {46, 13, 49, 16}, {10, 13, 13, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* check = add<GUI::Checkbox>("check", {{"NormalImage", "yellow"}, {"AreaRect", "10 10 40 10"},
            {"Text", "A"}, {"TextHorzAlign", "left"}, {"RightAlign", c.rightAlign ? "1" : "0"}});
        draw();
        EXPECT_EQ(box(kYellow), c.box);
        EXPECT_EQ(box(0xFFFFFF), c.caption);
        // Box and caption are drawn in separate parts of the widget, but the area it reports after
        // the frame must still be the full 40 x 10.
        EXPECT_EQ(check->GetAbsoluteRect(), (aRect16{10, 10, 40, 10})) << "the rectangle is unchanged";
        delete check;
    }
}

// ---------------------------------------------------------------------------------------------
// Through the GUI server's frames

class ButtonInputTest : public gui_testing::ServerTest {
protected:
    template <typename T>
    T* add(const std::string& name, int x, int y, GUI::Widget* parent = nullptr)
    {
        auto* widget = new T(name);
        widget->SetArea({static_cast<i16>(x), static_cast<i16>(y), 40, 20});
        (parent ? parent : server->GetRoot())->AddChild(widget);
        return widget;
    }
    // Presses the left button at (x, y) after resting there, and releases it.
    void click(int x, int y)
    {
        frame(x, y);
        frame(x, y, {0});
        frame(x, y);
    }
};

TEST_F(ButtonInputTest, PushedFollowsTheCaptureUntilTheRelease)
{
    // One frame: the pointer's x at y 20, the mouse buttons held down, and whether the button must
    // be pushed afterwards.
    struct Step {
        int x;
        std::set<int> buttons;
        bool disable;  // disable the button before this frame
        bool pushed;
    };
    // The events show who gets the release. Dragged to x 100, the captured button still receives
    // MouseUp but no Click, because the pointer is no longer over it. Disabled during the push, it
    // receives neither.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Lines events;
    };
    // The button covers 10..49 x 10..29.
    const Case cases[] = {
        {"press and release inside", {{20, {}, false, false}, {20, {0}, false, true}, {20, {}, false, false}},
            {"MouseDown", "MouseUp", "Click"}},
        {"dragged off keeps the push, released outside",
            {{20, {}, false, false}, {20, {0}, false, true}, {100, {0}, false, true}, {100, {}, false, false}},
            {"MouseDown", "MouseUp"}},
        {"disabled while pushed: pushed ends at the release without up or click",
            {{20, {}, false, false}, {20, {0}, false, true}, {20, {0}, true, true}, {20, {}, false, false}},
            {"MouseDown"}},
        {"a right press does not push", {{20, {}, false, false}, {20, {1}, false, false}, {20, {}, false, false}},
            {"MouseDown", "MouseUp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* button = add<GUI::ImageButton>("button", 10, 10);
        Journal journal;
        journal.watch(*button, {"MouseDown", "MouseUp", "Click"});
        // Moves the pointer away first, so that a case does not start with it resting on the spot
        // where the previous one ended.
        frame(300, 300);
        for (const Step& s : c.steps) {
            if (s.disable)
                button->SetEnabled(false);
            frame(s.x, 20, s.buttons);
            EXPECT_EQ(button->IsPushed(), s.pushed) << "at x " << s.x;
        }
        EXPECT_EQ(journal.take(), c.events);
        // The server must have let go of its pressed button in every case, including the one where
        // the widget was disabled and launched no MouseUp.
        EXPECT_EQ(server->GetPressedButton(), GUI::Server::NoButton);

        // Enabled again, the button shows its normal look, not a stale push.
        button->SetEnabled(true);
        frame(300, 300);
        EXPECT_FALSE(button->IsPushed());
        EXPECT_EQ(button->GetTextColor(), 0xFFFFFFFFu);
        delete button;
    }
}

TEST_F(ButtonInputTest, ClicksToggleACheckBoxAndADoubleClickLeavesItAsItWas)
{
    // Pairs the state seen after each press and release with the events. With single clicks the
    // toggle comes at each release. With multi-click on, the second toggle comes already at the
    // second press, so the box is unchecked before the last release.
    struct Case {
        const char* what;
        bool multiClick;
        // Checked after: press 1, release 1, press 2, release 2.
        std::vector<bool> checked;
        Lines events;
    };
    const Case cases[] = {
        {"two single clicks", false, {false, true, true, false},
            {"CheckChanged", "Click", "CheckChanged", "Click"}},
        {"a double click", true, {false, true, false, false}, {"CheckChanged", "Click", "CheckChanged", "DoubleClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* check = add<GUI::Checkbox>("check", 10, 10);
        check->SetMultiClick(c.multiClick);
        Journal journal;
        journal.watch(*check, {"CheckChanged", "Click", "DoubleClick"});
        frame(20, 20);
        std::vector<bool> seen;
        for (int i = 0; i < 2; ++i) {
            frame(20, 20, {0});
            seen.push_back(check->IsChecked());
            frame(20, 20);
            seen.push_back(check->IsChecked());
        }
        EXPECT_EQ(seen, c.checked);
        EXPECT_EQ(journal.take(), c.events);

        // A right click changes nothing.
        frame(20, 20, {1});
        frame(20, 20);
        // Both cases end unchecked, so a right click that toggled the box would show here as
        // checked.
        EXPECT_FALSE(check->IsChecked());
        EXPECT_TRUE(journal.take().empty());
        delete check;
    }
}

TEST_F(ButtonInputTest, TheTickFollowsTheCheckedState)
{
    auto* check = add<GUI::Checkbox>("box", 10, 10);
    // Initialize finds the tick by name, as the name of the check box followed by "_auto_check".
    // The different case of "BOX" shows that the match ignores case.
    auto* tick = add<GUI::Widget>("BOX_auto_check", 0, 0, check);
    Journal journal;
    journal.watch(*check, {"CheckChanged"});
    // Before Initialize only the state is recorded; Initialize then shows the tick.
    tick->SetVisible(false);
    check->SetChecked(true);
    EXPECT_FALSE(tick->IsVisible(true));
    check->Initialize();
    EXPECT_EQ(check->GetCheckWidget(), tick);
    EXPECT_TRUE(tick->IsVisible(true));
    // Drops whatever the first SetChecked launched, so that the checks below see only the events
    // of the later calls.
    journal.take();

    // Setting the same state again launches nothing but still shows the tick.
    tick->SetVisible(false);
    check->SetChecked(true);
    EXPECT_TRUE(tick->IsVisible(true));
    EXPECT_TRUE(journal.take().empty());
    check->SetChecked(false);
    EXPECT_FALSE(tick->IsVisible(true));
    EXPECT_EQ(journal.take(), (Lines{"CheckChanged"}));

    // Without a tick the box logs and still works.
    auto* plain = add<GUI::Checkbox>("plain", 10, 40);
    plain->Initialize();
    EXPECT_TRUE(loggedLine("Checkbox::Initialize - Check widget for checkbox 'plain' not found"));
    click(20, 50);
    EXPECT_TRUE(plain->IsChecked());
}

TEST_F(ButtonInputTest, RadioButtonsUncheckTheirGroupAmongTheirSiblings)
{
    GUI::Widget* window = add<GUI::Widget>("window", 0, 0);
    // add() gives a size of 40 x 20, so both parents are enlarged to hold their buttons. They do
    // not overlap: one ends at y 200 and the other starts at y 300.
    window->SetArea({0, 0, 400, 200});
    GUI::Widget* other = add<GUI::Widget>("other", 0, 300);
    other->SetArea({0, 300, 400, 100});
    GUI::RadioButton* r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = add<GUI::RadioButton>("r" + std::to_string(i), 10 + 50 * i, 10, window);
        // The same group number is used in both windows, so that only the parent separates
        // "elsewhere" from these three.
        fill(*r[i], {{"GroupID", "2"}});
    }
    auto* loose = add<GUI::RadioButton>("loose", 10, 100, window);  // group 0
    auto* check = add<GUI::Checkbox>("check", 60, 100, window);
    auto* elsewhere = add<GUI::RadioButton>("elsewhere", 10, 10, other);
    fill(*elsewhere, {{"GroupID", "2"}, {"Checked", "1"}});
    // Subscribed after "elsewhere" was checked by its properties, and only for the radio buttons
    // of group 2. The check box is left out because its toggle does launch CheckChanged.
    Journal journal;
    // The casts give the braced list one element type, which the loop needs in order to deduce it.
    for (GUI::Widget* w : {static_cast<GUI::Widget*>(r[0]), static_cast<GUI::Widget*>(r[1]),
             static_cast<GUI::Widget*>(r[2]), static_cast<GUI::Widget*>(elsewhere)})
        journal.watch(*w, {"CheckChanged"});

    // Reads the current states at each call, as one digit per button, so a step compares the whole
    // set at once and also catches a change in a button that was not clicked.
    auto states = [&] {
        std::string out;
        for (const GUI::Checkbox* b : {static_cast<GUI::Checkbox*>(r[0]), static_cast<GUI::Checkbox*>(r[1]),
                 static_cast<GUI::Checkbox*>(r[2]), static_cast<GUI::Checkbox*>(loose), check,
                 static_cast<GUI::Checkbox*>(elsewhere)})
            out += b->IsChecked() ? '1' : '0';
        return out;
    };
    // A click position and the states of the six buttons after it. The steps run on from each
    // other, starting at "000001" because only "elsewhere" is checked by its properties.
    struct Step {
        const char* what;
        int x, y;
        const char* states;  // r0 r1 r2 loose check elsewhere
    };
    // The last step shows the limits of a group: r2 takes the mark from r1, while "loose" in group
    // 0, the plain check box and the button in the other window keep theirs, giving "001111".
    const Step steps[] = {
        {"r0", 20, 20, "100001"},
        {"r1 unchecks r0 only in its window", 70, 20, "010001"},
        {"r1 again changes nothing", 70, 20, "010001"},
        {"group 0 only checks", 20, 110, "010101"},
        {"group 0 again stays checked", 20, 110, "010101"},
        {"a check box is no radio button", 70, 110, "010111"},
        {"r2", 120, 20, "001111"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        click(s.x, s.y);
        EXPECT_EQ(states(), s.states);
    }
    EXPECT_TRUE(journal.take().empty()) << "radio buttons never launch CheckChanged";

    // Checked from the script after the group is known: the earlier checked one is unchecked.
    auto* late = add<GUI::RadioButton>("late", 10, 150, window);
    // Checked stands before GroupID on purpose: if the check acted at once, the button would still
    // be in group 0 and r2 would stay checked. The result shows that it is applied once the group
    // is set.
    fill(*late, {{"Checked", "1"}, {"GroupID", "2"}});
    EXPECT_TRUE(late->IsChecked());
    EXPECT_FALSE(r[2]->IsChecked());
    EXPECT_EQ(late->GetGroupId(), 2);
}

} // namespace
