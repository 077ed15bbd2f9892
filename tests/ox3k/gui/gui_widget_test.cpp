// The widget base: properties, geometry and anchors, inherited state, the tree and z-order,
// picking, hotkeys, click counting, hover fades, destruction and clipped drawing.
#include "ox3k/gui/gui_widget.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "gui_quiet_host.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using GUI::Widget;

// Stand-ins for the server's shared objects: the widget only carries their addresses.
aFont* fontToken(int i)
{
    // The addresses are compared and never read as a font. Being static, a slot keeps its address
    // between calls, so a later fontToken(1) equals an earlier one; i must stay in 0 to 3.
    static int tokens[4];
    return reinterpret_cast<aFont*>(&tokens[i]);
}
aSound* soundToken(int i)
{
    // Four slots stand for four distinguishable clones. NewSound wraps its counter to stay inside
    // them, so a fifth clone would share the address of the first and a test could no longer tell
    // the two apart.
    static int tokens[4];
    return reinterpret_cast<aSound*>(&tokens[i]);
}
GUI::Region* regionToken()
{
    static int token;
    return reinterpret_cast<GUI::Region*>(&token);
}

// The host seam faked: records every call, answers from small tables.
class FakeHost final : public gui_testing::QuietHost {
public:
    aFont* GetFont(const std::string& name) override
    {
        calls.push_back("GetFont " + name);
        return name == "big" ? fontToken(0) : nullptr;
    }
    GUI::Region* GetRegion(const std::string& name) override
    {
        calls.push_back("GetRegion " + name);
        return name == "blob" ? regionToken() : nullptr;
    }
    aSound* NewSound(const std::string& name) override
    {
        calls.push_back("NewSound " + name);
        // The counter moves only on a successful lookup, because the other branch is not
        // evaluated. Asking for "none" and then "tick" therefore still yields token 0, and the
        // next "tick" token 1.
        return name == "tick" ? soundToken(newSounds++ % 4) : nullptr;
    }
    void ReleaseSound(aSound* clone) override { released.push_back(clone); }
    void GetRegionSize(const GUI::Region&, u32& width, u32& height) override
    {
        width = maskWidth;
        height = maskHeight;
    }
    bool RegionContains(const GUI::Region&, u32 x, u32 y) override
    {
        maskQueries.emplace_back(x, y);
        // Both range checks come before the index, so a query outside the mask answers false
        // instead of reading past the vector. Rows are stored one after the other: pixel (1, 1)
        // reads entry 1 * 2 + 1 = 3, which is inside, and (1, 0) reads entry 1, which is not.
        return x < maskWidth && y < maskHeight && mask[y * maskWidth + x];
    }
    void SetFocus(Widget* widget) override { focusRequests.push_back(widget); }
    void ResetFocusAndHover() override { ++resets; }
    void SetMouseCursor(const std::string& name) override { cursors.push_back(name); }

    std::vector<std::string> calls;
    std::vector<aSound*> released;
    std::vector<Widget*> focusRequests;
    std::vector<std::string> cursors;
    std::vector<std::pair<u32, u32>> maskQueries;
    int resets = 0;
    int newSounds = 0;
    // A 2 x 2 mask with only the top-left and bottom-right pixels inside.
    u32 maskWidth = 2, maskHeight = 2;
    // The length must stay maskWidth * maskHeight, since RegionContains checks its coordinates
    // against those two and not against the vector.
    std::vector<u8> mask{1, 0, 0, 1};
};

// Records the events of widgets as "name.Event" lines.
class EventLog {
public:
    void watch(Widget& widget, std::initializer_list<const char*> events)
    {
        for (const char* event : events) {
            // One subscriber is made per widget and event, because the callback receives only the
            // arguments and needs its line prepared in advance. The widget is handed a plain
            // pointer while m_subs keeps the ownership. Each subscriber also points back at this
            // log, so the log must stay where it is once it watches something.
            auto sub = std::make_unique<Sub>();
            sub->log = this;
            sub->text = widget.GetName() + "." + event;
            widget.SubscribeEvent(event, sub.get());
            m_subs.push_back(std::move(sub));
        }
    }
    std::string text() const
    {
        std::string out;
        // The separator is added only when something is already in the result, so an empty log
        // gives an empty string and there is no blank at either end.
        for (const std::string& line : lines)
            out += (out.empty() ? "" : " ") + line;
        return out;
    }

    std::vector<std::string> lines;
    GUI::MouseEventArgs lastMouse;
    bool lastHandled = false;

private:
    // Turns a callback into a line of the owning log. The text is fixed when the subscription is
    // made, so a widget renamed afterwards would still be logged under its former name.
    struct Sub : GUI::Subscriber {
        bool operator()(const GUI::EventArgs& args) override
        {
            log->lines.push_back(text);
            // The flag is sampled during the callback, so it shows what the widget had set before
            // it launched the event and not what it may set later.
            log->lastHandled = args.handled;
            // Events without mouse data fail the cast and leave the previous lastMouse in place,
            // so a test must read it after a mouse event. The arguments are copied because the
            // reference is only good during the call.
            if (const auto* mouse = dynamic_cast<const GUI::MouseEventArgs*>(&args))
                log->lastMouse = *mouse;
            return false;
        }
        EventLog* log = nullptr;
        std::string text;
    };
    std::vector<std::unique_ptr<Sub>> m_subs;
};

// The array behind a namespace-scope initializer_list lives as long as the list itself, so tests
// can walk it at any time. RegistersItsEventsAndPropertiesWithTheirDefaults subscribes to each
// name here and then expects an empty log.
const std::initializer_list<const char*> kAllEvents = {"FocusGain", "FocusLost", "Hide", "Show", "Enabled",
    "Disabled", "MouseEnter", "MouseLeave", "MouseDown", "MouseUp", "MouseMove", "MouseWheel", "Click", "DoubleClick",
    "TripleClick", "KeyDown", "KeyUp", "KeyPress", "TextChanged", "FontChanged", "Moved", "Sized", "BeginRender",
    "EndRender"};

class WidgetTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
    // without an open log. TearDown closes the log before the fixture's members, the temporary
    // directory among them, are destroyed.
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }
    std::vector<std::string> logged() const { return testing_support::logMessages(m_log); }

    // A widget attached to parent (not deleted by it: the test owns it).
    static std::unique_ptr<Widget> make(const std::string& name, Widget* parent, aRect16 area)
    {
        auto w = std::make_unique<Widget>(name);
        // This has to be cleared before the widget can outlive or precede its parent: with the
        // default setting the parent would delete the child on its own destruction and the
        // unique_ptr would delete it a second time.
        w->SetDeleteWithParent(false);
        w->SetArea(area);
        if (parent)
            parent->AddChild(w.get());
        return w;
    }
    // Fills a widget as a script section would.
    static void fill(Widget& w, const std::vector<std::pair<std::string, std::string>>& lines)
    {
        // Values set between the two calls are converted when the section ends, so the order of
        // the pairs does not decide the order of the lookups and events; the widget's own order
        // does.
        w.BeginFillProperties();
        for (const auto& [name, value] : lines)
            w.Set(name, value);
        w.EndFillProperties();
    }

    testing_support::TempDir m_dir;
    // Initialized from m_dir, which must therefore stay declared above it: members are constructed
    // in order of declaration.
    std::string m_log = m_dir / "gui.log";
};

// Reduces a list of widgets to their names, so that a failed comparison of orders prints readable
// names instead of addresses. The order of the input is kept.
std::vector<std::string> names(const std::vector<Widget*>& widgets)
{
    std::vector<std::string> out;
    for (const Widget* w : widgets)
        out.push_back(w->GetName());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Identity and properties

TEST_F(WidgetTest, RegistersItsEventsAndPropertiesWithTheirDefaults)
{
    Widget w("Panel");
    EventLog events;
    events.watch(w, kAllEvents);
    for (const char* property : {"AreaRect", "Region", "Visible", "Enabled", "Static", "MouseAutoRepeat", "FadeInTime",
             "FadeOutTime", "SoundMove", "SoundClick", "Parent", "Font", "FontSize", "Text", "Alpha", "InheritsAlpha",
             "RiseOnClick", "AutoRepeatDelay", "AutoRepeatRate", "AlwaysOnTop", "HorizontalAlign", "VerticalAlign",
             "NotifyRender", "MultiClick", "MultiClickTime", "Modal", "Cursor", "ClipByParent", "Tag", "Hotkey"})
        w.Set(property, "");
    // The streamed part is evaluated only when the expectation fails, that is when the log has at
    // least one line, so front() is not called on an empty vector.
    EXPECT_TRUE(logged().empty()) << logged().front();

    EXPECT_STREQ(w.GetClassName(), "Widget");
    // The base class does not count as a kind of itself, although GetClassName gives the same
    // word.
    EXPECT_FALSE(w.IsKindOf("Widget"));
    EXPECT_EQ(w.GetArea(), (aRect16{0, 0, 1, 1}));
    EXPECT_EQ(w.GetCursorName(), "default");
    EXPECT_FLOAT_EQ(w.GetMultiClickTime(), 0.5f);
    EXPECT_FLOAT_EQ(w.GetAutoRepeatDelay(), 0.3f);
    EXPECT_FLOAT_EQ(w.GetAutoRepeatRate(), 0.05f);
    EXPECT_TRUE(w.GetClipByParent());
    EXPECT_TRUE(w.GetInheritsAlpha());
    // The argument true asks for the widget's own value. Without it the getter may answer with a
    // value inherited from the parents, as the tests of inherited state show.
    EXPECT_EQ(w.GetFontSize(true), 1.0f);
}

TEST_F(WidgetTest, ScriptPropertiesAreConvertedWhenTheSectionCloses)
{
    FakeHost host;
    Widget w("Button");
    // The host has to be in place before the section closes, because fonts, regions and sounds are
    // looked up through it during the conversion. WithoutAHostLookupsGiveNothing shows the same
    // properties ending up null.
    w.SetHost(&host);
    EventLog events;
    events.watch(w, {"Moved", "Sized", "Hide", "Disabled", "TextChanged", "FontChanged"});
    // The values also cover the ways a script may write them: a property name in another case,
    // alignment words in mixed case, a hexadecimal number (0x10 is 16) and UTF-8 text, whose two
    // bytes C3 A9 become the single character U+00E9.
    fill(w, {{"arearect", "10 20 30 40"}, {"Visible", "0"}, {"Enabled", "0"}, {"Static", "1"}, {"Parent", "Whatever"},
                {"Font", "big"}, {"FontSize", "1.5"}, {"Text", "Caf\xC3\xA9"}, {"Alpha", "0.25"},
                {"HorizontalAlign", "RIGHT"}, {"VerticalAlign", "Center"}, {"Tag", "0x10"}, {"Cursor", "hand"},
                {"Hotkey", "ctrl|s"}, {"MultiClick", "1"}, {"MultiClickTime", "0.25"}, {"Modal", "1"},
                {"ClipByParent", "0"}, {"AlwaysOnTop", "1"}, {"RiseOnClick", "1"}, {"NotifyRender", "1"},
                {"Region", "blob"}, {"SoundClick", "tick"}, {"SoundMove", "none"}, {"FadeInTime", "0.5"},
                {"FadeOutTime", "0.75"}, {"MouseAutoRepeat", "1"}, {"AutoRepeatDelay", "0.5"},
                {"AutoRepeatRate", "0.1"}, {"InheritsAlpha", "0"}});

    EXPECT_EQ(w.GetArea(), (aRect16{10, 20, 30, 40}));
    // The area is written directly; the other conversions go through the setters, in order.
    EXPECT_EQ(events.text(), "Button.FontChanged Button.FontChanged Button.TextChanged Button.Disabled Button.Hide");
    // The lookups run in the widget's order, region, move sound, click sound, font, although the
    // section names the font first and the click sound before the move sound.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"GetRegion blob", "NewSound none", "NewSound tick", "GetFont big"}));
    EXPECT_EQ(w.GetRegion(), regionToken());
    // Token 0 and not 1: the earlier request for "none" failed and used up no clone.
    EXPECT_EQ(w.GetClickSound(), soundToken(0));
    EXPECT_EQ(w.GetMoveSound(), nullptr);
    EXPECT_EQ(w.GetFont(true), fontToken(0));
    EXPECT_FLOAT_EQ(w.GetFontSize(true), 1.5f);
    EXPECT_EQ(w.GetText(), u"Caf\u00E9");
    EXPECT_FALSE(w.IsVisible(true));
    EXPECT_FALSE(w.IsEnabled(true));
    EXPECT_TRUE(w.IsStatic());
    EXPECT_FLOAT_EQ(w.GetAlpha(true), 0.25f);
    EXPECT_EQ(w.GetHorizontalAlign(), Widget::AlignRight);
    EXPECT_EQ(w.GetVerticalAlign(), 1);
    EXPECT_EQ(w.GetTag(), 16);
    EXPECT_EQ(w.GetCursorName(), "hand");
    EXPECT_EQ(w.GetHotkeyKey(), 31);
    EXPECT_EQ(w.GetHotkeyModifiers(), GUI::KeyModCtrl);
    EXPECT_TRUE(w.GetMultiClick());
    EXPECT_FLOAT_EQ(w.GetMultiClickTime(), 0.25f);
    EXPECT_TRUE(w.IsModal());
    EXPECT_FALSE(w.GetClipByParent());
    EXPECT_TRUE(w.IsAlwaysOnTop());
    EXPECT_TRUE(w.GetRiseOnClick());
    EXPECT_TRUE(w.GetNotifyRender());
    EXPECT_FLOAT_EQ(w.GetFadeInTime(), 0.5f);
    EXPECT_FLOAT_EQ(w.GetFadeOutTime(), 0.75f);
    EXPECT_TRUE(w.IsMouseAutoRepeat());
    EXPECT_FLOAT_EQ(w.GetAutoRepeatDelay(), 0.5f);
    EXPECT_FLOAT_EQ(w.GetAutoRepeatRate(), 0.1f);
    EXPECT_FALSE(w.GetInheritsAlpha());

    // A second section naming the click sound again hands the first clone back.
    fill(w, {{"SoundClick", "tick"}, {"HorizontalAlign", "middle"}});
    // The first clone must go back to the host when a new one takes its place, otherwise nobody
    // would hold its address any more. The second "tick" is token 1.
    EXPECT_EQ(host.released, (std::vector<aSound*>{soundToken(0)}));
    EXPECT_EQ(w.GetClickSound(), soundToken(1));
    // The alignment was AlignRight before this section, so an unknown word does not keep the old
    // value but sets it back to left.
    EXPECT_EQ(w.GetHorizontalAlign(), Widget::AlignLeft) << "an unknown word is left";
    EXPECT_EQ(w.GetArea(), (aRect16{10, 20, 30, 40})) << "unchanged properties keep their members";
}

TEST_F(WidgetTest, WithoutAHostLookupsGiveNothing)
{
    Widget w("Lonely");
    fill(w, {{"Font", "big"}, {"Region", "blob"}, {"SoundClick", "tick"}, {"AreaRect", "10 10"}});
    EXPECT_EQ(w.GetFont(), nullptr);
    EXPECT_EQ(w.GetRegion(), nullptr);
    EXPECT_EQ(w.GetClickSound(), nullptr);
    // The two numbers missing from "10 10" become 0. They do not keep the default width and height
    // of 1.
    EXPECT_EQ(w.GetArea(), (aRect16{10, 10, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST_F(WidgetTest, SetAreaLaunchesMovedThenSizedOnlyForWhatChanged)
{
    Widget w("W");
    EventLog events;
    events.watch(w, {"Moved", "Sized"});
    w.SetArea({1, 2, 3, 4});
    w.SetArea({1, 2, 3, 4});
    w.SetY(5);
    w.SetWidth(9);
    w.SetHeight(9);
    w.SetSize(9, 9);
    w.SetPosition(7, 5);
    // Traced call by call: the first SetArea changes position and size and gives Moved, Sized;
    // repeating it gives nothing; SetY gives Moved; SetWidth and SetHeight give a Sized each;
    // SetSize(9, 9) finds the size already there; SetPosition(7, 5) changes only x and gives the
    // last Moved.
    EXPECT_EQ(events.text(), "W.Moved W.Sized W.Moved W.Sized W.Sized W.Moved");
    EXPECT_EQ(w.GetArea(), (aRect16{7, 5, 9, 9}));
}

TEST_F(WidgetTest, ChildrenAreAnchoredToTheirParent)
{
    Widget root("root");
    root.SetArea({100, 50, 300, 201});
    auto child = make("child", &root, {-50, 10, 20, 20});
    EventLog events;
    events.watch(*child, {"Moved"});

    struct Case {
        int h, v;
        int x, y;
    };
    // The alignment picks the parent's edge or middle as the origin, and the child's own size
    // plays no part. Centred, x is 300 / 2 - 50 = 100 and y is 201 / 2 + 10 = 110, the odd height
    // rounding down. At the far side x is 300 - 50 = 250 and y is 201 + 10 = 211. The absolute
    // position adds the parent's 100 and 50.
    for (const Case& c : {Case{0, 0, -50, 10}, Case{1, 1, 100, 110}, Case{2, 2, 250, 211}}) {
        child->SetHorizontalAlign(c.h);
        child->SetVerticalAlign(c.v);
        EXPECT_EQ(child->GetAnchoredX(), c.x);
        EXPECT_EQ(child->GetAnchoredY(), c.y);
        EXPECT_EQ(child->GetAbsoluteX(), 100 + c.x);
        EXPECT_EQ(child->GetAbsoluteY(), 50 + c.y);
    }
    // The child is still aligned to the far side, so its anchored x follows the new width: 400 -
    // 50 = 350, or 450 absolute. Its stored area stays as it was, which is why no Moved is
    // launched for it.
    root.SetSize(400, 201);
    EXPECT_EQ(child->GetAnchoredX(), 350);
    EXPECT_EQ(child->GetAbsoluteRect(), (aRect16{450, 261, 20, 20}));
    EXPECT_TRUE(events.lines.empty()) << "the parent's resize moves the child without its own Moved";
    EXPECT_EQ(root.GetAnchoredX(), 100) << "without a parent the position is its own";
}

// ---------------------------------------------------------------------------------------------
// Inherited state

TEST_F(WidgetTest, VisibilityEnabledStateAlphaAndFontsInheritDownTheTree)
{
    Widget root("root");
    auto mid = make("mid", &root, {0, 0, 10, 10});
    auto leaf = make("leaf", mid.get(), {0, 0, 5, 5});
    EventLog events;
    events.watch(*mid, {"Hide", "Show", "Enabled", "Disabled"});

    mid->SetVisible(false);
    // Setting the state it already has launches nothing, so the log below holds a single Hide.
    mid->SetVisible(false);
    EXPECT_FALSE(leaf->IsVisible());
    EXPECT_TRUE(leaf->IsVisible(true));
    mid->SetVisible(true);
    mid->SetEnabled(false);
    EXPECT_FALSE(leaf->IsEnabled());
    EXPECT_TRUE(leaf->IsEnabled(true));
    mid->SetEnabled(true);
    EXPECT_EQ(events.text(), "mid.Hide mid.Show mid.Disabled mid.Enabled");

    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25 for the leaf, with the root at its default.
    // Once the leaf stops inheriting, only its own 0.5 counts, while the argument true gives that
    // 0.5 in both cases.
    mid->SetAlpha(0.5f);
    leaf->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(leaf->GetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(leaf->GetAlpha(true), 0.5f);
    leaf->SetInheritsAlpha(false);
    EXPECT_FLOAT_EQ(leaf->GetAlpha(), 0.5f);

    root.SetFontSize(1.5f);
    // A size of 0 means "ask the parent". The leaf passes through mid, which is 0 as well, and
    // finds 1.5 at the root. When the root is set to 0 too, the search ends with nothing and the
    // answer is 0.
    mid->SetFontSize(0);
    leaf->SetFontSize(0);
    EXPECT_FLOAT_EQ(leaf->GetFontSize(), 1.5f);
    EXPECT_EQ(leaf->GetFontSize(true), 0.0f);
    root.SetFontSize(0);
    EXPECT_EQ(leaf->GetFontSize(), 0.0f);

    EXPECT_EQ(leaf->GetFont(), nullptr);
    // A null font is inherited in the same way: the leaf holds none, so it answers with the font
    // of its nearest ancestor that has one, while its own value stays null.
    mid->SetFont(fontToken(1));
    EXPECT_EQ(leaf->GetFont(), fontToken(1));
    EXPECT_EQ(leaf->GetFont(true), nullptr);
}

TEST_F(WidgetTest, FontAndTextSettersLaunchTheirEvents)
{
    Widget w("W");
    EventLog events;
    events.watch(w, {"FontChanged", "TextChanged"});
    w.SetFontSize(1);    // the current size: nothing
    w.SetFontSize(2);    // FontChanged
    w.SetFont(nullptr);  // the current font: still FontChanged
    w.SetText(u"same");
    w.SetText(u"same");  // the same text: still TextChanged
    EXPECT_EQ(events.text(), "W.FontChanged W.FontChanged W.TextChanged W.TextChanged");
}

TEST_F(WidgetTest, SetTextFormatCutsALongTextToTheSharedBuffer)
{
    Widget w("W");
    EventLog events;
    events.watch(w, {"TextChanged"});
    w.SetTextFormat(u"%s: %d", u"Coins", 12);
    EXPECT_EQ(w.GetText(), u"Coins: 12");

    const std::u16string longText(5000, u'x');
    // One place of the buffer is kept for the terminator, so kTextFormatCapacity - 1 characters
    // remain. The expected text is all x's, which holds only while the capacity is at most 5001;
    // with a larger one a part of "tail" would fit. The cut text still launches its TextChanged.
    w.SetTextFormat(u"%s%s", longText.c_str(), u"tail");
    EXPECT_EQ(w.GetText(), std::u16string(Widget::kTextFormatCapacity - 1, u'x'));
    EXPECT_EQ(events.lines.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Tree and z-order

TEST_F(WidgetTest, ZOrderKeepsAlwaysOnTopChildrenInFront)
{
    Widget root("root");
    auto a = make("a", &root, {0, 0, 1, 1});
    auto top1 = std::make_unique<Widget>("top1");
    top1->SetDeleteWithParent(false);
    // The flag is set before AddChild because the place in the z-order is chosen at insertion.
    // This is why the two are built by hand: make attaches the widget before a caller could set
    // the flag.
    top1->SetAlwaysOnTop(true);
    root.AddChild(top1.get());
    auto top2 = std::make_unique<Widget>("top2");
    top2->SetDeleteWithParent(false);
    top2->SetAlwaysOnTop(true);
    root.AddChild(top2.get());
    auto b = make("b", &root, {0, 0, 1, 1});
    // The list runs from back to front. b was added last but is an ordinary child, so it is placed
    // behind both always-on-top ones.
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"a", "b", "top1", "top2"}));

    a->BringToFront();
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"b", "a", "top1", "top2"}));
    // An always-on-top child can pass its equals, so top1 moves to the very end, whereas a above
    // stopped just before them.
    top1->BringToFront();
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"b", "a", "top2", "top1"}));

    root.RemoveFromZOrder(top2.get());
    // The argument true asks for the back instead of the front. An ordinary child really goes to
    // index 0, as a does next, while an always-on-top one stops above the ordinary ones.
    root.InsertIntoZOrder(top2.get(), true);
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"b", "a", "top2", "top1"}))
        << "an always-on-top child sent back stays before the first always-on-top one";
    root.RemoveFromZOrder(a.get());
    root.InsertIntoZOrder(a.get(), true);
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"a", "b", "top2", "top1"}));
    // The list of children keeps the order of creation through all of this. Updating and searching
    // by name rely on that order, drawing and picking on the z-order.
    EXPECT_EQ(names(root.GetChildren()), (std::vector<std::string>{"a", "top1", "top2", "b"}));
}

TEST_F(WidgetTest, ScriptAlwaysOnTopTakesEffectAtTheNextInsertion)
{
    Widget root("root");
    auto a = make("a", &root, {0, 0, 1, 1});
    auto b = make("b", &root, {0, 0, 1, 1});
    // The script conversion stores the flag without moving the widget, so a stays at index 0,
    // behind the ordinary b, until something inserts it again.
    fill(*a, {{"AlwaysOnTop", "1"}});
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"a", "b"}));
    auto c = make("c", &root, {0, 0, 1, 1});
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"a", "b", "c"}))
        << "a later sibling goes behind the run of always-on-top children at the front only";
    // Raising a inserts it again, now with its flag in force, and it reaches the end. Raising c
    // afterwards can bring it no further than the place before a.
    a->BringToFront();
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"b", "c", "a"}));
    c->BringToFront();
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(WidgetTest, RaiseOnClickRaisesEveryAncestorThatAsksForIt)
{
    Widget root("root");
    auto window1 = make("window1", &root, {0, 0, 50, 50});
    auto window2 = make("window2", &root, {0, 0, 50, 50});
    auto button = make("button", window1.get(), {0, 0, 5, 5});
    auto other = make("other", window1.get(), {0, 0, 5, 5});
    // Only window1 asks to rise. The walk starts at the button, which does not ask and keeps its
    // place among its siblings, and goes on upwards, so window1 is still raised over window2.
    window1->SetRiseOnClick(true);
    button->RaiseOnClick();
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"window2", "window1"}));
    EXPECT_EQ(names(window1->GetZOrder()), (std::vector<std::string>{"button", "other"}))
        << "the button itself does not rise";
}

TEST_F(WidgetTest, TreeOperationsMoveChildrenBetweenParents)
{
    Widget first("first"), second("second");
    auto child = make("child", &first, {0, 0, 1, 1});
    // Giving a child a new parent takes it out of both lists of the old one, the children and the
    // z-order. A stale entry in either would be walked later by drawing or picking.
    child->SetParent(&second);
    EXPECT_TRUE(first.GetChildren().empty());
    EXPECT_TRUE(first.GetZOrder().empty());
    EXPECT_EQ(child->GetParent(), &second);
    child->SetParent(nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(second.GetChildren().empty());
    // A widget cannot become its own descendant.
    second.AddChild(&first);
    // Accepting this would close a loop, since first is already a child of second, and every walk
    // up or down the tree would run without end. Both this call and the one adding first to itself
    // leave the tree unchanged.
    first.AddChild(&second);
    first.AddChild(&first);
    EXPECT_EQ(first.GetParent(), &second);
    EXPECT_TRUE(first.GetChildren().empty());
    // The two are local variables and second is destroyed first. By default a parent deletes its
    // children, so first has to be detached or it would be deleted although it lives on the stack.
    second.RemoveChild(&first);
}

TEST_F(WidgetTest, GetChildSearchesDepthFirstInCreationOrderWithoutCase)
{
    Widget root("root");
    auto a = make("a", &root, {0, 0, 1, 1});
    auto deep = make("Target", a.get(), {0, 0, 1, 1});
    auto b = make("target", &root, {0, 0, 1, 1});
    // "Target" lies one level deeper but under a, which was created before b, and the whole
    // subtree of a is searched before b. With the second argument false only direct children
    // count, so b is found.
    EXPECT_EQ(root.GetChild("TARGET"), deep.get());
    EXPECT_EQ(root.GetChild("target", false), b.get());
    EXPECT_EQ(root.GetChild("nobody"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Picking

TEST_F(WidgetTest, GetChildAtFindsTheFrontMostVisibleChild)
{
    Widget root("root");
    root.SetArea({0, 0, 100, 100});
    auto back = make("back", &root, {10, 10, 50, 50});
    auto front = make("front", &root, {30, 30, 50, 50});
    auto inner = make("inner", front.get(), {0, 0, 10, 10});
    auto outside = make("outside", front.get(), {40, 0, 20, 20}); // reaches out of front

    struct Case {
        int x, y;
        bool recursive;
        const char* expected;
    };
    // In absolute terms back covers 10 to 59, front 30 to 79 and inner 30 to 39 on both axes;
    // outside covers x 70 to 89 and y 30 to 49. At 70,70 only front is left, as outside ends at
    // row 49. At 85,35 the point is in outside but past front's last column, 79.
    const Case cases[] = {
        {35, 35, true, "inner"}, {35, 35, false, "front"}, {15, 15, true, "back"}, {70, 70, true, "front"},
        {75, 35, true, "outside"}, {5, 5, true, nullptr},
        {85, 35, true, nullptr}, // outside's part beyond front's right edge is clipped away
    };
    for (const Case& c : cases) {
        const Widget* hit = root.GetChildAt(c.x, c.y, c.recursive, false);
        EXPECT_EQ(hit ? hit->GetName() : "null", c.expected ? c.expected : "null") << c.x << "," << c.y;
    }
    // Without clipping the child can be hit where its parent is not, so the search cannot reject a
    // subtree merely because the point misses its top widget.
    outside->SetClipByParent(false);
    EXPECT_EQ(root.GetChildAt(85, 35), outside.get());

    front->SetVisible(false);
    EXPECT_EQ(root.GetChildAt(35, 35), back.get());
    front->SetVisible(true);
    root.SetVisible(false);
    EXPECT_EQ(root.GetChildAt(35, 35), nullptr);
    Widget holder("holder");
    holder.AddChild(&root);
    root.SetVisible(true);
    holder.SetVisible(false);
    EXPECT_EQ(root.GetChildAt(35, 35), nullptr) << "a hidden parent hides the whole subtree";
    // holder is destroyed before root and would delete it as its child, although root is a local
    // variable.
    holder.RemoveChild(&root);
}

TEST_F(WidgetTest, ModalChildrenHideTheSiblingsBehindThem)
{
    Widget root("root");
    root.SetArea({0, 0, 100, 100});
    auto behind = make("behind", &root, {0, 0, 100, 100});
    auto dialog = make("dialog", &root, {40, 40, 20, 20});
    dialog->SetModal(true);
    EXPECT_EQ(root.GetChildAt(50, 50), dialog.get());
    // The point misses the dialog, yet the search stops there instead of going on to the widget
    // behind it, which covers the whole root.
    EXPECT_EQ(root.GetChildAt(5, 5), nullptr);

    dialog->SetStatic(true);
    // Being static is not enough to unblock the siblings: the last argument decides whether static
    // widgets are skipped. Only a skipped modal child, or a hidden one as below, lets the search
    // pass.
    EXPECT_EQ(root.GetChildAt(5, 5, true, false), nullptr);
    EXPECT_EQ(root.GetChildAt(5, 5, true, true), behind.get()) << "a skipped static modal child blocks nothing";
    dialog->SetVisible(false);
    EXPECT_EQ(root.GetChildAt(5, 5, true, false), behind.get());
}

TEST_F(WidgetTest, RegionsStretchOverTheWidget)
{
    FakeHost host;
    Widget root("root");
    root.SetHost(&host);
    root.SetArea({0, 0, 200, 200});
    auto shaped = make("shaped", &root, {10, 10, 100, 60});
    shaped->SetRegion(regionToken());

    struct Case {
        int x, y;
        bool hit;
        std::pair<u32, u32> maskPixel;
    };
    // The widget is 100 x 60 and the mask 2 x 2, so the mask pixel is x * 2 / 100 and y * 2 / 60,
    // rounded down. 49,29 gives 0,0 and one step further on both axes, 50,30, gives 1,1. The last
    // two cases fall on mask pixels that are not inside.
    for (const Case& c : {Case{49, 29, true, {0, 0}}, Case{50, 30, true, {1, 1}}, Case{50, 29, false, {1, 0}},
             Case{99, 0, false, {1, 0}}}) {
        // Cleared for each case because the picking at the end of the loop asks the mask too, and
        // its queries would spoil the count checked in the next round.
        host.maskQueries.clear();
        EXPECT_EQ(shaped->HitTestLocal(c.x, c.y), c.hit) << c.x << "," << c.y;
        ASSERT_EQ(host.maskQueries.size(), 1u);
        EXPECT_EQ(host.maskQueries[0], c.maskPixel);
        EXPECT_EQ(root.GetChildAt(10 + c.x, 10 + c.y) == shaped.get(), c.hit);
    }
    // A widget of no width contains nothing, and nothing divides by it.
    shaped->SetSize(0, 60);
    EXPECT_FALSE(shaped->HitTestLocal(0, 0));
}

// ---------------------------------------------------------------------------------------------
// Hotkeys

TEST(ParseHotkey, ReadsModifierWordsAndAKeyName)
{
    struct Case {
        const char* text;
        int key;
        int modifiers;
    };
    // The modifiers are bits: shift 1, ctrl 2, alt 4, so shift and alt together make 5. The key
    // name comes last; if no key is recognized there, the modifiers are dropped as well, as in
    // "ctrl|". An unknown word before the key, as in "ctrlx|s", is ignored, and so is an empty
    // one.
    const Case cases[] = {
        {"ctrl|s", 31, 2}, {"CTRL|S", 31, 2}, {"c|s", 31, 2}, {"a|x", 45, 4}, {"shift|alt|f4", 62, 5},
        {"esc", 1, 0}, {"  Shift \t enter", 28, 1}, {"s|ctrl", 0, 0}, {"ctrl|", 0, 0}, {"", 0, 0},
        {"ctrlx|s", 31, 0}, {"ctrl||s", 31, 2}, {"\\", 43, 0}, {"`", 41, 0}, {"num+", 78, 0}, {",", 0, 0},
        {"space", 57, 0}, {"f12", 88, 0},
    };
    for (const Case& c : cases) {
        const GUI::Hotkey hotkey = GUI::parse_hotkey(c.text);
        EXPECT_EQ(hotkey.key, c.key) << c.text;
        EXPECT_EQ(hotkey.modifiers, c.modifiers) << c.text;
    }
    EXPECT_STREQ(GUI::key_name_table[0].name, "0");
    EXPECT_STREQ(GUI::key_name_table[GUI::kKeyNameCount - 1].name, "space");
}

TEST_F(WidgetTest, HotkeysGoToChildrenFirstAndClickWithTheLeftButton)
{
    Widget root("root");
    auto window = make("window", &root, {0, 0, 10, 10});
    auto save = make("save", window.get(), {0, 0, 1, 1});
    auto quit = make("quit", &root, {0, 0, 1, 1});
    fill(*save, {{"Hotkey", "ctrl|s"}});
    fill(*window, {{"Hotkey", "ctrl|s"}});
    fill(*quit, {{"Hotkey", "esc"}});
    EventLog events;
    for (Widget* w : {window.get(), save.get(), quit.get()})
        events.watch(*w, {"Click"});

    // Caps, scroll and num lock do not take part.
    EXPECT_TRUE(root.DispatchHotkey(31, GUI::KeyModCtrl | GUI::KeyModCapsLock | GUI::KeyModNumLock));
    // window has the same hotkey and is the parent, but its child is asked first, and the first
    // taker ends the search.
    EXPECT_EQ(events.text(), "save.Click");
    EXPECT_EQ(events.lastMouse.button, 0) << "a hotkey stands for a left click";
    EXPECT_EQ(events.lastMouse.window, save.get());
    EXPECT_TRUE(events.lastHandled);

    // The modifiers must match exactly: an extra shift is a different hotkey, unlike the lock keys
    // above.
    EXPECT_FALSE(root.DispatchHotkey(31, GUI::KeyModCtrl | GUI::KeyModShift));
    // A disabled widget does not take its hotkey. The search goes on, and the same keys now reach
    // the parent.
    save->SetEnabled(false);
    EXPECT_TRUE(root.DispatchHotkey(31, GUI::KeyModCtrl));
    EXPECT_EQ(events.lines.back(), "window.Click");

    // A modal child stops the siblings behind it, not the parent's own hotkey.
    root.SetHotkey(59, 0);
    events.watch(root, {"Click"});
    auto modal = make("modal", &root, {0, 0, 1, 1});
    // The modal child has no hotkey itself. quit was created earlier and lies behind it, so key 1
    // finds no taker until the modal child is hidden.
    modal->SetModal(true);
    events.lines.clear();
    EXPECT_FALSE(root.DispatchHotkey(1, 0));
    EXPECT_TRUE(root.DispatchHotkey(59, 0));
    EXPECT_EQ(events.text(), "root.Click");
    modal->SetVisible(false);
    EXPECT_TRUE(root.DispatchHotkey(1, 0));
    EXPECT_EQ(events.lines.back(), "quit.Click");
}

// A widget that acts on left clicks only, as buttons do: a hotkey must reach it.
class LeftOnly : public Widget {
public:
    using Widget::Widget;
    void OnClick(GUI::MouseEventArgs& args) override
    {
        if (args.button == 0)
            ++leftClicks;
        // The base call launches the Click event, so subscribers still hear clicks of any button
        // while the counter takes only left ones.
        Widget::OnClick(args);
    }
    int leftClicks = 0;
};

TEST_F(WidgetTest, AHotkeyClickIsALeftClick)
{
    Widget root("root");
    LeftOnly button("ok");
    // The button is a local variable, so its parent must not delete it.
    button.SetDeleteWithParent(false);
    root.AddChild(&button);
    button.SetHotkey(28, 0);
    ASSERT_TRUE(root.DispatchHotkey(28, 0));
    EXPECT_EQ(button.leftClicks, 1);
    root.RemoveChild(&button);
}

// ---------------------------------------------------------------------------------------------
// Mouse

// Plays a sequence on a 10 x 10 widget: D left press, U left release inside, O left release
// outside, R right press, M move, Tn time passing in seconds.
std::string play(Widget& w, const std::string& steps)
{
    EventLog events;
    events.watch(w, {"Click", "DoubleClick", "TripleClick"});
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
        // Built anew for each step, so the button of an R or the outside position of an O does not
        // carry over into the next step. The default button is 0, the left one.
        GUI::MouseEventArgs args;
        args.window = &w;
        args.x = args.y = 5;
        switch (step[0]) {
        case 'D':
            w.OnMouseDown(args);
            break;
        case 'R':
            args.button = 1;
            w.OnMouseDown(args);
            break;
        case 'O':
            // Column 20 is outside a widget 10 wide. Everything else about the release is the same
            // as for U.
            args.x = 20;
            [[fallthrough]];
        case 'U':
            w.OnMouseUp(args);
            break;
        case 'M':
            args.dx = 1;
            w.OnMouseMove(args);
            break;
        case 'T':
            // The seconds follow the letter directly, so "T0.3" passes 0.3. A step with no number
            // after the T would make std::stof throw.
            w.Update(std::stof(step.substr(1)));
            break;
        }
    }
    std::string out;
    // Cuts the widget's name and the dot off each line, so "w.Click" becomes "Click" and the
    // expected strings do not depend on the name.
    for (const std::string& line : events.lines)
        out += (out.empty() ? "" : " ") + line.substr(line.find('.') + 1);
    return out;
}

TEST_F(WidgetTest, ClicksAreCountedIntoDoubleAndTripleClicks)
{
    struct Case {
        bool multiClick;
        const char* steps;
        const char* events;
    };
    // The default multi-click time is 0.5, so a pause of 0.3 still counts and 0.6 starts again. A
    // move between the clicks also starts the count again, and so does a completed triple click,
    // which makes the fourth a plain Click. A release outside gives no click at all.
    const Case cases[] = {
        {true, "D U T0.3 D U", "Click DoubleClick"},
        {true, "D U M T0.3 D U", "Click Click"},
        {true, "D U T0.6 D U", "Click Click"},
        {true, "D U D U D U D U", "Click DoubleClick TripleClick Click"},
        {false, "D U T0.1 D U", "Click Click"},
        {true, "D O", ""},
        {true, "D R U", "Click"},         // a right press neither counts nor resets
        {true, "D U R D U", "Click DoubleClick"},
    };
    for (const Case& c : cases) {
        Widget w("w");
        w.SetArea({0, 0, 10, 10});
        w.SetMultiClick(c.multiClick);
        EXPECT_EQ(play(w, c.steps), c.events) << c.steps;
    }
}

TEST_F(WidgetTest, PressesAskForTheFocusAndMovesForTheCursor)
{
    FakeHost host;
    Widget w("w");
    w.SetHost(&host);
    w.SetArea({0, 0, 10, 10});
    w.SetCursorName("hand");
    play(w, "R D M");
    // Both presses ask, the right one as well as the left. The cursor is set once, by the move
    // alone.
    EXPECT_EQ(host.focusRequests, (std::vector<Widget*>{&w, &w}));
    EXPECT_EQ(host.cursors, (std::vector<std::string>{"hand"}));
}

TEST_F(WidgetTest, HoverFadesFollowTheHoveredFlag)
{
    Widget w("w");
    GUI::WidgetEventArgs args;
    w.SetFadeInTime(0.5f);
    // Entering only sets the flag; the fade itself advances in Update. With a time of 0.5, a step
    // of 0.25 brings it to 0.25 / 0.5 = 0.5, and the next step, which would reach 1.5, is held at
    // 1.
    w.OnMouseEnter(args);
    EXPECT_TRUE(w.IsHovered());
    w.Update(0.25f);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 0.5f);
    w.Update(0.5f);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 1.0f);
    w.OnMouseLeave(args);
    w.Update(0.01f);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 0.0f) << "fade-out time 0 drops at once";
    w.SetFadeInTime(0);
    w.SetFadeOutTime(1);
    w.OnMouseEnter(args);
    w.Update(0.01f);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 1.0f);
    w.OnMouseLeave(args);
    // Fading out over 1 second, a step of 0.25 leaves 0.75. The step of 2 after it would go below
    // zero and stops at 0.
    w.Update(0.25f);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 0.75f);
    w.Update(2);
    EXPECT_FLOAT_EQ(w.GetHoverFade(), 0.0f);
}

// Records the order of Update and Initialize calls.
class Traced : public Widget {
public:
    Traced(const std::string& name, std::vector<std::string>* trace) : Widget(name), m_trace(trace) {}
    void UpdateSelf(float dt) override
    {
        // The name is noted before the base update runs, so the trace shows the order in which the
        // widgets begin their turn.
        m_trace->push_back(GetName());
        Widget::UpdateSelf(dt);
    }

private:
    std::vector<std::string>* m_trace;
};

TEST_F(WidgetTest, UpdateRunsParentsFirstAndChildrenInCreationOrderVisibleOrNot)
{
    std::vector<std::string> trace;
    Traced root("root", &trace);
    // These children have no other owner: the root deletes them by default when it goes. The trace
    // is declared before the root and so outlives all of them.
    root.AddChild(new Traced("a", &trace));
    root.AddChild(new Traced("b", &trace));
    root.GetChild("a")->AddChild(new Traced("a1", &trace));
    // Raising a changes the z-order only, and hiding b changes only what is drawn and picked.
    // Neither shows in the trace, so hidden widgets keep their timers and fades running.
    root.GetChild("a")->BringToFront();
    root.GetChild("b")->SetVisible(false);
    root.Update(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"root", "a", "a1", "b"}));

    GUI::MouseEventArgs press;
    // The press alone raises the count, without a release. Initialize must bring it back to 0, so
    // that a press from before does not count towards a later double click.
    root.GetChild("a1")->OnMouseDown(press);
    ASSERT_EQ(root.GetChild("a1")->GetClickCount(), 1);
    root.GetChild("a1")->Initialize();
    EXPECT_EQ(root.GetChild("a1")->GetClickCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Destruction

TEST_F(WidgetTest, ADestroyedWidgetDetachesItselfFromItsParent)
{
    Widget root("root");
    root.SetArea({0, 0, 50, 50});
    auto keep = make("keep", &root, {0, 0, 50, 50});
    {
        // Added last and of the same size, this widget lies in front of keep. Had it left its
        // address in the z-order, the picking after the block would reach a destroyed object
        // first.
        auto gone = make("gone", &root, {0, 0, 50, 50});
        ASSERT_EQ(root.GetChildren().size(), 2u);
    }
    EXPECT_EQ(names(root.GetChildren()), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(names(root.GetZOrder()), (std::vector<std::string>{"keep"}));
    // The tree walks see only the living child.
    EXPECT_EQ(root.GetChildAt(5, 5), keep.get());
    root.Update(0.1f);
    EXPECT_EQ(root.GetChild("gone"), nullptr);
}

TEST_F(WidgetTest, DestroyChildrenDeletesOnlyTheChildrenThatGoWithTheirParent)
{
    auto parent = std::make_unique<Widget>("parent");
    auto held = make("held", parent.get(), {0, 0, 1, 1});
    auto* owned = new Widget("owned"); // deleted with its parent (the default)
    parent->AddChild(owned);
    owned->AddChild(new Widget("grandchild"));
    parent.reset();
    // The surviving child must lose its pointer to the parent, since its own destruction later
    // would otherwise try to detach it from freed memory.
    EXPECT_EQ(held->GetParent(), nullptr);
    // ASan reports a leak here if "owned" or its child were left behind.
}

TEST_F(WidgetTest, DestructionHandsSoundsBackAndResetsFocusOnlyWhileTheHostExists)
{
    FakeHost host;
    auto w = std::make_unique<Widget>("w");
    w->SetHost(&host);
    fill(*w, {{"SoundClick", "tick"}, {"SoundMove", "tick"}});
    ASSERT_NE(w->GetClickSound(), nullptr);
    w.reset();
    // SoundMove is converted first; the click sound is handed back first.
    EXPECT_EQ(host.released, (std::vector<aSound*>{soundToken(1), soundToken(0)}));
    // The focus and hover are reset once per destroyed widget that still has its host, so the
    // server is not left with an address that is gone.
    EXPECT_EQ(host.resets, 1);

    // A widget kept alive through its parent's destruction loses its host (as one outliving the
    // server does, whose root goes first): it calls nothing when it goes.
    auto parent = std::make_unique<Widget>("parent");
    parent->SetHost(&host);
    auto late = make("late", parent.get(), {0, 0, 1, 1});
    fill(*late, {{"SoundClick", "tick"}});
    parent.reset();
    // Read after the parent is gone, because the parent still had its host and added a reset of
    // its own. Only what late does is compared below.
    const int resets = host.resets;
    late.reset();
    EXPECT_EQ(host.released.size(), 2u);
    EXPECT_EQ(host.resets, resets);
}

TEST_F(WidgetTest, TheHostGoesDownTheTreeAndLeavesWithADestroyedParent)
{
    FakeHost host;
    auto parent = std::make_unique<Widget>("parent");
    parent->SetHost(&host);
    // A subtree built apart takes the host when it is attached, every level of it.
    auto kept = make("kept", nullptr, {0, 0, 1, 1});
    // inner belongs to kept and is deleted with it. It stands for the deeper levels, which must
    // get and lose the host together with the widget that is attached.
    kept->AddChild(new Widget("inner"));
    Widget* inner = kept->GetChild("inner");
    EXPECT_EQ(inner->GetHost(), nullptr);
    parent->AddChild(kept.get());
    EXPECT_EQ(kept->GetHost(), &host);
    EXPECT_EQ(inner->GetHost(), &host);
    // Attached under a widget without a host, it keeps the one it has.
    Widget loose("loose");
    auto other = make("other", &loose, {0, 0, 1, 1});
    EXPECT_EQ(other->GetHost(), nullptr);

    parent.reset();
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetHost(), nullptr);
    // The loss goes down the whole subtree as well. inner was never a direct child of the
    // destroyed parent, yet it would otherwise keep calling a host it no longer belongs to.
    EXPECT_EQ(inner->GetHost(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Drawing

// A widget that fills its absolute rectangle with one colour.
class Box : public Widget {
public:
    // The boxes are local variables in the tests, so the constructor already stops a parent from
    // deleting them.
    Box(const std::string& name, u32 colour) : Widget(name), m_colour(colour) { SetDeleteWithParent(false); }
    void DrawSelf() override
    {
        aGDI* gdi = GetDrawer();
        // The fatal assertion leaves only this method, which has to return void for it. The test
        // itself goes on, but the null drawer is not used.
        ASSERT_NE(gdi, nullptr) << GetName() << " has no graph server to draw on";
        gdi->color = m_colour;
        gdi->drawRect(GetAbsoluteRect(), true);
    }

private:
    u32 m_colour;
};

// The widgets draw through their host, the engine's GUI server, onto its graph server.
class WidgetRenderTest : public testing_support::FrameTest {
protected:
    // Drops the top byte, the alpha, so a box filled with 0xFF0000FF reads back as 0x0000FF.
    u32 rgb(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }

    // The base fixture is constructed before this member, so its engine already exists when the
    // GUI is started here.
    GUI::Server& server = test.engine.startGui();
};

TEST_F(WidgetRenderTest, ChildrenAreClippedToTheirParentUnlessTheyOptOut)
{
    Box root("root", 0xFF000080);
    root.SetHost(&server);
    root.SetArea({0, 0, 64, 48});
    Box panel("panel", 0xFF0000FF);
    panel.SetArea({10, 10, 20, 20});
    root.AddChild(&panel);
    Box clipped("clipped", 0xFFFF0000);
    clipped.SetArea({15, 0, 20, 5}); // absolute 25..44 x 10..14
    panel.AddChild(&clipped);
    Box free("free", 0xFF00FF00);
    free.SetArea({15, 15, 20, 5}); // absolute 25..44 x 25..29
    free.SetClipByParent(false);
    panel.AddChild(&free);

    const aRect16 before{0, 0, 64, 48};
    // Clipping narrows the viewport while the children are drawn, so a known one is set first and
    // compared afterwards. A viewport left narrow would cut everything drawn later in the frame.
    gs.setViewport(before);
    root.Render();
    EXPECT_EQ(gs.getViewport(), before) << "the viewport is restored";
    EXPECT_EQ(rgb(2, 2), 0x000080u);
    EXPECT_EQ(rgb(12, 20), 0x0000FFu);
    // The panel covers 10 to 29 on both axes and the red box begins at column 25, so 27 is inside
    // both while 35 is in the red box only and shows the root's colour.
    EXPECT_EQ(rgb(27, 12), 0xFF0000u) << "inside the panel";
    EXPECT_EQ(rgb(35, 12), 0x000080u) << "cut at the panel's edge";
    EXPECT_EQ(rgb(35, 27), 0x00FF00u) << "not clipped by the panel";

    // Drawn back to front: the front child covers the other where they overlap.
    startFrame();
    free.SetClipByParent(true);
    // The green box now covers columns 22 to 41 and rows 10 to 14, so it shares 28,12 with the red
    // one. It was added later and lies in front until the red box is raised.
    free.SetArea({12, 0, 20, 5});
    root.Render();
    EXPECT_EQ(rgb(28, 12), 0x00FF00u);
    clipped.BringToFront();
    startFrame();
    root.Render();
    EXPECT_EQ(rgb(28, 12), 0xFF0000u);

    // A hidden parent hides its subtree.
    startFrame();
    panel.SetVisible(false);
    root.Render();
    EXPECT_EQ(rgb(27, 12), 0x000080u);
    EXPECT_EQ(rgb(12, 20), 0x000080u);
    panel.RemoveChild(&clipped);
    panel.RemoveChild(&free);
    root.RemoveChild(&panel);
}

TEST_F(WidgetRenderTest, AClippedChildInsideAClippedParentKeepsTheOuterClip)
{
    Box root("root", 0xFF000000);
    root.SetHost(&server);
    root.SetArea({0, 0, 64, 48});
    Box outer("outer", 0xFF0000FF);
    outer.SetArea({0, 0, 20, 20});
    root.AddChild(&outer);
    Box middle("middle", 0xFF00FF00);
    middle.SetArea({10, 10, 40, 30}); // clipped by outer to 10..19
    outer.AddChild(&middle);
    Box inner("inner", 0xFFFF0000);
    inner.SetArea({0, 0, 40, 30});
    inner.SetClipByParent(false); // clipped only by what clipped middle
    middle.AddChild(&inner);
    // middle and inner both begin at 10,10 and reach far beyond outer, which ends at 19. Column 15
    // shows inner on top. Column 25 must stay black: inner opts out of middle's clip but not of
    // outer's. 5,5 lies before middle and shows outer.
    root.Render();
    EXPECT_EQ(rgb(15, 15), 0xFF0000u);
    EXPECT_EQ(rgb(25, 15), 0x000000u);
    EXPECT_EQ(rgb(5, 5), 0x0000FFu);
    middle.RemoveChild(&inner);
    outer.RemoveChild(&middle);
    root.RemoveChild(&outer);
}

TEST_F(WidgetRenderTest, RenderEventsAreLaunchedOnlyWhenAskedFor)
{
    Box root("root", 0xFF000000);
    root.SetHost(&server);
    EventLog events;
    events.watch(root, {"BeginRender", "EndRender"});
    // A new widget does not notify, so this first pass draws without launching anything. The log
    // therefore holds just the pair from the second pass.
    root.Render();
    EXPECT_TRUE(events.lines.empty());
    root.SetNotifyRender(true);
    root.Render();
    EXPECT_EQ(events.text(), "root.BeginRender root.EndRender");
}

} // namespace
