// Sliders and scroll bars: positions and their clamping, the thumb's placement and length,
// dragging the thumb, the arrow buttons, the parts found by name, and one drag through the GUI
// server's input dispatch.
#include "ox3k/gui/gui_slider.h"

#include "gui_server_fixture.h"
#include "log_capture.h"
#include "ox3k/gui/gui_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using gui_testing::Lines;

// Writes the names of the events it hears into a journal.
class Listener {
public:
    // Subscribes a separate Named per event, because the arguments a subscriber receives are not
    // asked for the event's name here; the name is stored at subscription. The widget gets a bare
    // pointer, so the binders stay owned by this Listener, and holding them by unique_ptr keeps
    // their addresses fixed while the vector grows.
    void listen(GUI::Widget& widget)
    {
        for (const char* event : {"ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged"}) {
            auto& binder = m_binders.emplace_back(std::make_unique<Named>(event, m_journal, &widget));
            widget.SubscribeEvent(event, binder.get());
        }
    }
    // Hands over the journal and leaves it empty, so an expectation sees just the events since the
    // previous take(). Tests also call it and drop the result to discard events from their
    // preparation.
    Lines take()
    {
        Lines out;
        out.swap(m_journal);
        return out;
    }

private:
    class Named : public GUI::Subscriber {
    public:
        Named(std::string name, Lines& journal, GUI::Widget* source) : m_name(std::move(name)), m_journal(journal), m_source(source) {}
        // Checks the sender along with the event: arguments that are not WidgetEventArgs make the
        // cast null, and either that or a foreign window adds " (wrong window)" to the entry. A
        // plain comparison of names in a test therefore fails if the event came from the wrong
        // widget.
        bool operator()(const GUI::EventArgs& args) override
        {
            const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
            m_journal.push_back(widgetArgs && widgetArgs->window == m_source ? m_name : m_name + " (wrong window)");
            return false;
        }

    private:
        std::string m_name;
        // Refers to the owning Listener's journal, so a Listener must stay where it is once
        // listen() has run.
        Lines& m_journal;
        GUI::Widget* m_source;
    };

    Lines m_journal;
    std::vector<std::unique_ptr<Named>> m_binders;
};

// Makes a plain widget and puts it under parent, whose AddChild takes the bare pointer; the tests
// never delete the part themselves. The casts are needed because braces do not allow an int to
// narrow to the 16-bit fields.
GUI::Widget* addPart(GUI::Widget& parent, const std::string& name, int x, int y, int w, int h)
{
    auto* part = new GUI::Widget(name);
    part->SetArea({static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(w), static_cast<u16>(h)});
    parent.AddChild(part);
    return part;
}

// A bar of 100 along its axis and 10 across, a thumb of 20 (track 80) and both arrow buttons.
template <class T>
struct Assembly {
    // The order matters: direction, area and parts are set before Initialize(), which looks the
    // parts up by the bar's name plus a suffix such as "_auto_thumb". The listener joins last, so
    // events of the setup stay out of the journal. The thumb sits 3 pixels off across the axis,
    // which lets tests see that moving it along the axis leaves the other coordinate alone.
    explicit Assembly(bool vertical = false, int thumbLength = 20, bool initialize = true) : bar("bar")
    {
        bar.SetVertical(vertical);
        bar.SetArea(vertical ? aRect16{0, 0, 10, 100} : aRect16{0, 0, 100, 10});
        thumb = vertical ? addPart(bar, "bar_auto_thumb", 3, 0, 10, thumbLength) : addPart(bar, "bar_auto_thumb", 0, 3, thumbLength, 10);
        inc = addPart(bar, "bar_auto_incbtn", 0, 0, 5, 5);
        dec = addPart(bar, "bar_auto_decbtn", 0, 0, 5, 5);
        if (initialize)
            bar.Initialize();
        events.listen(bar);
    }
    // These three read the thumb along or across the bar's axis, so the same expected numbers
    // serve horizontal and vertical bars.
    int offset() const { return bar.IsVertical() ? thumb->GetY() : thumb->GetX(); }
    int across() const { return bar.IsVertical() ? thumb->GetX() : thumb->GetY(); }
    int length() const { return bar.IsVertical() ? thumb->GetHeight() : thumb->GetWidth(); }

    // Launches the event straight at the target, without the GUI server's hit testing or pointer
    // capture. The position, counted from the target's own corner, and the movement go into the y
    // fields for a vertical bar and the x fields otherwise; the other axis keeps its defaults.
    static void mouse(GUI::Widget& target, const char* event, int button, int local, int delta, bool vertical)
    {
        GUI::MouseEventArgs args;
        args.window = &target;
        args.button = button;
        (vertical ? args.y : args.x) = local;
        (vertical ? args.dy : args.dx) = delta;
        target.LaunchEvent(event, args);
    }
    void press(int local, int button = 0) { mouse(*thumb, "MouseDown", button, local, 0, bar.IsVertical()); }
    // The button is 0 in every move, whichever button was pressed before, so whether a drag is
    // running has to come from the press.
    void move(int local, int delta) { mouse(*thumb, "MouseMove", 0, local, delta, bar.IsVertical()); }
    void release(int button = 0) { mouse(*thumb, "MouseUp", button, 0, 0, bar.IsVertical()); }
    void click(GUI::Widget* button) { mouse(*button, "Click", 0, 0, 0, false); }

    // Declared before events, so the bar is destroyed after the binders that are subscribed to it.
    T bar;
    GUI::Widget* thumb;
    GUI::Widget* inc;
    GUI::Widget* dec;
    Listener events;
};

const Lines kChanged{"PositionChanged"};

// ---------------------------------------------------------------------------------------------
// Slider

TEST(Slider, SetPositionClampsToZeroOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float start;
        float request;
        float stored;
        int thumb; // offset on the track of 80
    };
    // The thumb column is the stored position times the track of 80, cut to a whole pixel: 0.333 *
    // 80 = 26.64 gives 26. NaN ends at 0, and infinity is clamped to 1 like any other value above
    // the range.
    const Case cases[] = {
        {0, 0.5f, 0.5f, 40},
        {0, 0.333f, 0.333f, 26}, // truncated, not rounded
        {0, 1.5f, 1, 80},
        {0.5f, -2, 0, 0},
        {0.5f, nan, 0, 0},
        {0.5f, std::numeric_limits<float>::infinity(), 1, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.request);
        for (bool vertical : {false, true}) {
            Assembly<GUI::Slider> s(vertical);
            // Starting from a chosen position shows that the clamped result replaces an earlier
            // value; the event this call raises is discarded before the request under test.
            s.bar.SetPosition(c.start);
            s.events.take();
            s.bar.SetPosition(c.request);
            EXPECT_EQ(s.bar.GetPosition(), c.stored);
            EXPECT_EQ(s.offset(), c.thumb);
            EXPECT_EQ(s.across(), 3);
            // One event per call, also when the request was clamped.
            EXPECT_EQ(s.events.take(), kChanged);
        }
    }
}

TEST(Slider, SetPositionToTheCurrentValueLeavesTheThumbButStillReports)
{
    Assembly<GUI::Slider> s;
    s.bar.SetPosition(0.5f);
    // Moves the thumb by hand to a place that does not match the position. A second placement
    // would put it back at 0.5 * 80 = 40, so finding it still at 7 proves that an equal value
    // skips the placement, while the event is raised all the same. The scroll bar differs: it
    // reports changes only.
    s.thumb->SetX(7);
    s.events.take();
    s.bar.SetPosition(0.5f);
    EXPECT_EQ(s.offset(), 7);
    EXPECT_EQ(s.events.take(), kChanged);
}

TEST(Slider, ArrowButtonsStepAndClamp)
{
    struct Case {
        float start;
        bool increment;
        float result;
    };
    // The step is the slider's default of 0.1, so 0.95 would become 1.05 and stops at 1, and 0.05
    // would become -0.05 and stops at 0.
    const Case cases[] = {{0.5f, true, 0.6f}, {0.95f, true, 1}, {0.5f, false, 0.4f}, {0.05f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.increment ? " +" : " -"));
        Assembly<GUI::Slider> s;
        s.bar.SetPosition(c.start);
        s.events.take();
        s.click(c.increment ? s.inc : s.dec);
        EXPECT_FLOAT_EQ(s.bar.GetPosition(), c.result);
        EXPECT_EQ(s.events.take(), kChanged);
    }
}

// A thumb longer than its slider has no track: it stays at the start rather than being thrown
// by a length difference read as a huge unsigned number.
TEST(Slider, AThumbLongerThanTheSliderStaysAtTheStart)
{
    // The track would be 100 - 150 = -50 pixels. The position is still stored and reported as 1,
    // and a press still starts tracking, but neither SetPosition nor the moves shift the thumb or
    // add a further PositionChanged.
    Assembly<GUI::Slider> s(false, 150);
    s.bar.SetPosition(1);
    EXPECT_EQ(s.bar.GetPosition(), 1);
    EXPECT_EQ(s.offset(), 0);
    s.press(5);
    s.move(5, -3);
    s.move(5, 3);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.events.take(), (Lines{"PositionChanged", "ThumbTrackStarted"}));
}

// ---------------------------------------------------------------------------------------------
// Dragging (the same rules in both classes)

template <class T>
void checkVerticalDrag()
{
    // Runs the same drag on both classes. The scroll bar first needs a range, here 300 - 100 =
    // 200. Stretch is switched off before the sizes are set, since otherwise they would resize the
    // thumb to 33 and the track would no longer be 80.
    Assembly<T> s(true);
    if constexpr (std::is_same_v<T, GUI::Scrollbar>) {
        s.bar.SetStretch(false);
        s.bar.SetContentSize(300);
        s.bar.SetPageSize(100);
    }
    s.press(5); // grabbed 5 pixels below the thumb's top
    EXPECT_TRUE(s.bar.IsTracking());
    EXPECT_EQ(s.events.take(), (Lines{"ThumbTrackStarted"}));

    struct Step {
        const char* what;
        int local; // pointer y in the thumb
        int dy;
        int offset; // thumb offset afterwards
        bool changed;
    };
    // The steps run on one bar, so an offset builds on the one before. With the grab point at 5, a
    // downward move counts when the pointer is below 5 and an upward one when it is above: at 15
    // moving +10 the thumb goes from 0 to 10, at 8 moving -2 it waits, at 1 moving -4 it goes to
    // 6. This keeps the thumb from running ahead of a pointer that is returning from beyond an
    // end.
    const Step steps[] = {
        {"at the start, upward", -3, -3, 0, false},
        {"downward but above the grab point", 2, 3, 0, false},
        {"downward past the grab point", 15, 10, 10, true},
        {"upward but below the grab point", 8, -2, 10, false},
        {"no movement", 5, 0, 10, false},
        {"upward above the grab point", 1, -4, 6, true},
        {"far downward stops at the end", 200, 500, 80, true},
        {"at the end, downward", 9, 4, 80, false},
        {"far upward stops at the start", -100, -100, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        s.move(step.local, step.dy);
        EXPECT_EQ(s.offset(), step.offset);
        EXPECT_EQ(s.across(), 3);
        // An event is due just when the thumb really moved, so pushing against either end stays
        // silent.
        EXPECT_EQ(s.events.take(), step.changed ? kChanged : Lines{});
    }

    // The last step left the thumb at 0, and 20 lies 15 past the grab point, so the offset becomes
    // 15. That is 15 / 80 = 0.1875 for the slider and 200 * 15 / 80 = 37.5 for the scroll bar,
    // whose position is in content units.
    s.move(20, 15);
    if constexpr (std::is_same_v<T, GUI::Slider>)
        EXPECT_FLOAT_EQ(s.bar.GetPosition(), 15.0f / 80);
    else
        EXPECT_FLOAT_EQ(s.bar.GetPosition(), 200 * 15.0f / 80);
    s.events.take();

    s.release(1); // other buttons do not end the drag
    EXPECT_TRUE(s.bar.IsTracking());
    s.release();
    EXPECT_FALSE(s.bar.IsTracking());
    EXPECT_EQ(s.events.take(), (Lines{"ThumbTrackFinished"}));
    // After the release a move that would have carried the thumb on leaves it at 15 and raises
    // nothing.
    s.move(30, 10);
    EXPECT_EQ(s.offset(), 15);
    EXPECT_EQ(s.events.take(), Lines{});
}

TEST(SliderDrag, VerticalThumbFollowsOnlyPastTheGrabPointWithinTheTrack) { checkVerticalDrag<GUI::Slider>(); }
TEST(ScrollbarDrag, VerticalThumbFollowsOnlyPastTheGrabPointWithinTheTrack) { checkVerticalDrag<GUI::Scrollbar>(); }

template <class T>
void checkOtherButtons()
{
    Assembly<T> s;
    // Button 1 does not grab the thumb, so the following move, although it goes past the pressed
    // point, finds no drag to continue.
    s.press(5, 1);
    s.move(15, 10);
    EXPECT_FALSE(s.bar.IsTracking());
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.events.take(), Lines{});
}

TEST(SliderDrag, ARightPressDoesNotTrack) { checkOtherButtons<GUI::Slider>(); }
TEST(ScrollbarDrag, ARightPressDoesNotTrack) { checkOtherButtons<GUI::Scrollbar>(); }

// A thumb as long as its bar has nowhere to go; the position must not become x / 0.
TEST(ScrollbarDrag, AThumbFillingTheBarDoesNotMove)
{
    // Both the track (100 - 100) and the range (content 100 - page 100) are 0 here. The press
    // still starts tracking; the moves in both directions must change neither offset nor position,
    // so no PositionChanged follows.
    Assembly<GUI::Scrollbar> s(false, 100);
    s.bar.SetStretch(false);
    s.bar.SetContentSize(100);
    s.bar.SetPageSize(100);
    s.press(5);
    s.move(20, 15);
    s.move(0, -20);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.bar.GetPosition(), 0);
    EXPECT_EQ(s.events.take(), (Lines{"ThumbTrackStarted"}));
}

// ---------------------------------------------------------------------------------------------
// Scroll bar

TEST(Scrollbar, SetPositionClampsToTheRangeAndReportsOnlyChanges)
{
    struct Case {
        const char* what;
        float content, page;
        std::vector<float> requests;
        float stored;
        int thumb; // offset on the track of 80 (Stretch off)
        int changes;
    };
    // The range is content minus page, and the thumb stands at position / range * 80, so 100 of
    // 200 gives 40. In "the same value twice" 250 is stored as 200, and the later 200 is no
    // change. With content 50 and page 100 the range is -50: a request of 0 passes the lower bound
    // and is then cut to -50, which puts the thumb at -50 / -50 * 80 = 80, while -1 is raised to 0
    // and stays there.
    const Case cases[] = {
        {"within the range", 300, 100, {100}, 100, 40, 1},
        {"beyond the end", 300, 100, {250}, 200, 80, 1},
        {"the same value twice", 300, 100, {250, 200}, 200, 80, 1},
        {"below the start", 300, 100, {50, -5}, 0, 0, 2},
        {"at the start already", 300, 100, {0}, 0, 0, 0},
        {"not a number", 300, 100, {50, std::numeric_limits<float>::quiet_NaN()}, 0, 0, 2},
        // The lower bound comes first, so a short content yields its negative range.
        {"content shorter than the page", 50, 100, {0}, -50, 80, 1},
        {"content shorter, below the start", 50, 100, {-1}, 0, 0, 0},
        {"content as long as the page", 100, 100, {40}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assembly<GUI::Scrollbar> s;
        s.bar.SetStretch(false);
        s.bar.SetContentSize(c.content);
        s.bar.SetPageSize(c.page);
        // With Stretch and AutoHide both off, setting sizes hides the thumb when the content is
        // shorter than the page, so it is shown again before positions are requested.
        s.thumb->SetVisible(true);
        for (float request : c.requests)
            s.bar.SetPosition(request);
        EXPECT_EQ(s.bar.GetPosition(), c.stored);
        EXPECT_EQ(s.offset(), c.thumb);
        // Builds a list of that many equal entries; a count of 0 gives the empty list.
        EXPECT_EQ(s.events.take(), Lines(static_cast<std::size_t>(c.changes), "PositionChanged"));
    }
}

// When the content shrinks to the page, the range is 0 and the thumb goes to the start instead
// of being placed at 0 / 0 of the track.
TEST(Scrollbar, AnEmptyRangePutsTheThumbAtTheStart)
{
    Assembly<GUI::Scrollbar> s;
    s.bar.SetStretch(false);
    s.bar.SetAutoHide(true);
    s.bar.SetContentSize(300);
    s.bar.SetPageSize(100);
    s.bar.SetPosition(150);
    EXPECT_EQ(s.offset(), 60);
    s.bar.SetContentSize(100);
    // The size change has already returned the thumb to the start, so it is moved away by hand;
    // the offset of 0 below is then the work of SetPosition alone. The stored position is still
    // 150 at this point, which is why the clamp to 0 counts as a change and is reported.
    s.thumb->SetX(33);
    s.events.take();
    s.bar.SetPosition(50);
    EXPECT_EQ(s.bar.GetPosition(), 0);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.events.take(), kChanged);
}

TEST(Scrollbar, AThumbLongerThanTheBarStaysAtTheStart)
{
    Assembly<GUI::Scrollbar> s(true, 150);
    s.bar.SetStretch(false);
    s.bar.SetContentSize(300);
    s.bar.SetPageSize(100);
    // The range of 200 does not depend on the thumb, so the position reaches its end even though
    // the thumb has no track to show it on.
    s.bar.SetPosition(200);
    EXPECT_EQ(s.bar.GetPosition(), 200);
    EXPECT_EQ(s.offset(), 0);
}

// The float offset and the widget's own placement are different calls.
TEST(Scrollbar, PlacingTheBarIsNotScrolling)
{
    Assembly<GUI::Scrollbar> s;
    s.bar.SetContentSize(300);
    s.bar.SetPageSize(100);
    s.bar.SetPosition(7);
    // Two arguments choose the widget's placement, one argument the scroll position; the scroll
    // position of 7 must survive the placement.
    s.bar.SetPosition(30, 40);
    EXPECT_EQ(s.bar.GetPosition(), 7);
    EXPECT_EQ(s.bar.GetX(), 30);
    EXPECT_EQ(s.bar.GetY(), 40);
}

TEST(Scrollbar, SizesSetTheThumbLengthAndVisibility)
{
    struct Case {
        const char* what;
        float content, page;
        bool stretch, autoHide;
        bool barBefore, barAfter; // the bar's own visibility
        int thumbLength;          // of 100, from 20
        bool thumbVisible;
        bool buttonsEnabled;
    };
    // A stretched thumb gets bar length * page / content, cut to whole pixels: 100 * 100 / 300 =
    // 33. When the content fits, AutoHide is looked at first: it hides the bar and leaves the
    // thumb at 20 even with Stretch on. Otherwise Stretch fills the bar with the thumb, and with
    // neither the thumb is hidden and the buttons are disabled while the bar stays visible. A page
    // of 0 counts as not fitting even for content 0, which also avoids 0 / 0.
    const Case cases[] = {
        {"content three pages long", 300, 100, true, false, false, true, 33, true, true},
        {"content three pages long, no stretch", 300, 100, false, true, false, true, 20, true, true},
        {"a page of 0 never fits", 300, 0, true, true, false, true, 0, true, true},
        {"nothing in a page of 0", 0, 0, true, true, false, true, 0, true, true},
        {"content shorter than the page", 50, 100, true, false, false, false, 100, true, true},
        {"content as long as the page", 100, 100, true, false, true, true, 100, true, true},
        {"content shorter, auto-hide", 50, 100, true, true, true, false, 20, true, true},
        {"content shorter, neither", 50, 100, false, false, true, true, 20, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool vertical : {false, true}) {
            Assembly<GUI::Scrollbar> s(vertical);
            s.bar.SetStretch(c.stretch);
            s.bar.SetAutoHide(c.autoHide);
            s.bar.SetVisible(c.barBefore);
            s.bar.SetPageSize(c.page);
            s.bar.SetContentSize(c.content);
            EXPECT_EQ(s.bar.IsVisible(true), c.barAfter);
            EXPECT_EQ(s.length(), c.thumbLength);
            EXPECT_EQ(s.thumb->IsVisible(true), c.thumbVisible);
            EXPECT_EQ(s.inc->IsEnabled(true), c.buttonsEnabled);
            EXPECT_EQ(s.dec->IsEnabled(true), c.buttonsEnabled);
        }
    }
}

TEST(Scrollbar, ASizeChangeReturnsTheThumbToTheStartAndKeepsThePosition)
{
    Assembly<GUI::Scrollbar> s(true);
    s.bar.SetStretch(false);
    s.bar.SetContentSize(300);
    s.bar.SetPageSize(100);
    s.bar.SetPosition(100);
    EXPECT_EQ(s.offset(), 40);
    s.events.take();
    // The range grows from 200 to 300, where position 100 would belong at pixel 26. The thumb goes
    // to 0 instead and no event is raised, so thumb and position disagree after this call.
    s.bar.SetContentSize(400);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.across(), 3);
    EXPECT_EQ(s.bar.GetPosition(), 100);
    EXPECT_EQ(s.events.take(), Lines{});
}

TEST(Scrollbar, ArrowButtonsStepByTheStepValue)
{
    Assembly<GUI::Scrollbar> s;
    s.bar.SetContentSize(300);
    s.bar.SetPageSize(100);
    s.bar.SetPosition(100);
    s.events.take();
    s.click(s.inc); // the default step of 0 changes nothing
    EXPECT_EQ(s.events.take(), Lines{});
    // A step of 150 overshoots both ends: 100 + 150 stops at 200, then 200 - 150 gives 50, and 50
    // - 150 stops at 0. These are the three changes reported.
    s.bar.SetStepValue(150);
    s.click(s.inc);
    EXPECT_EQ(s.bar.GetPosition(), 200);
    s.click(s.dec);
    s.click(s.dec);
    EXPECT_EQ(s.bar.GetPosition(), 0);
    EXPECT_EQ(s.events.take(), (Lines{"PositionChanged", "PositionChanged", "PositionChanged"}));
}

// ---------------------------------------------------------------------------------------------
// Parts and properties

TEST(SliderParts, FoundDeepAndWithoutCase)
{
    // The thumb lies one level down, inside a frame, and the parts are spelled in other cases than
    // the slider's name; Initialize() has to find them regardless. A part that is absent, here the
    // decrement button, is left as null.
    GUI::Slider slider("Volume");
    GUI::Widget* frame = addPart(slider, "frame", 0, 0, 100, 10);
    GUI::Widget* thumb = addPart(*frame, "VOLUME_AUTO_THUMB", 0, 0, 20, 10);
    GUI::Widget* inc = addPart(slider, "volume_Auto_IncBtn", 0, 0, 5, 5);
    slider.Initialize();
    EXPECT_EQ(slider.GetThumb(), thumb);
    EXPECT_EQ(slider.GetIncButton(), inc);
    EXPECT_EQ(slider.GetDecButton(), nullptr);
    // The slider leaves the parts' clipping as scripted; the scroll bar lets them draw outside.
    EXPECT_TRUE(thumb->GetClipByParent());
    EXPECT_TRUE(inc->GetClipByParent());

    // The Assembly has already run Initialize(), which is where the scroll bar turns the clipping
    // of its three parts off.
    Assembly<GUI::Scrollbar> s;
    EXPECT_FALSE(s.thumb->GetClipByParent());
    EXPECT_FALSE(s.inc->GetClipByParent());
    EXPECT_FALSE(s.dec->GetClipByParent());
}

TEST(SliderParts, WithoutAThumbTheLineIsLoggedAndPositionsAreOnlyStored)
{
    // Must exist before the Initialize() calls, as they write the lines it is to catch.
    testing_support::LogCapture log;
    GUI::Slider slider("Volume");
    slider.Initialize();
    GUI::Scrollbar bar("list_auto_vscroll");
    bar.Initialize();
    EXPECT_TRUE(log.has("Slider::Initialize - Thumb for slider 'Volume' not found"));
    EXPECT_TRUE(log.has("Scrollbar::Initialize - Thumb for scrollbar 'list_auto_vscroll' not found"));

    slider.SetPosition(0.25f);
    EXPECT_EQ(slider.GetPosition(), 0.25f);
    bar.SetContentSize(300);
    bar.SetPageSize(100);
    // 120 lies within the range of 200, so it is stored unchanged; without a thumb there is
    // nothing to place or resize, and the bar itself stays visible.
    bar.SetPosition(120);
    EXPECT_EQ(bar.GetPosition(), 120);
    EXPECT_TRUE(bar.IsVisible(true));
}

TEST(SliderParts, ScriptProperties)
{
    GUI::Slider slider("s");
    GUI::Scrollbar bar("b");
    // The default steps differ with the units: a slider runs from 0 to 1, so 0.1 is a tenth of its
    // way, while a scroll bar counts in content units and does not step until it is given a value.
    EXPECT_FLOAT_EQ(slider.GetStepValue(), 0.1f);
    EXPECT_EQ(bar.GetStepValue(), 0);
    EXPECT_TRUE(bar.GetStretch());
    EXPECT_FALSE(bar.GetAutoHide());

    slider.BeginFillProperties();
    // A number other than 0 switches the property on; it need not be 1.
    slider.Set("vertical", "2");
    slider.Set("StepValue", "0.25");
    slider.EndFillProperties();
    EXPECT_TRUE(slider.IsVertical());
    EXPECT_EQ(slider.GetStepValue(), 0.25f);

    bar.BeginFillProperties();
    bar.Set("Stretch", "0");
    bar.Set("AutoHide", "1");
    bar.Set("StepValue", "16");
    bar.EndFillProperties();
    EXPECT_FALSE(bar.GetStretch());
    EXPECT_TRUE(bar.GetAutoHide());
    EXPECT_FALSE(bar.IsVertical());
    EXPECT_EQ(bar.GetStepValue(), 16);

    // A later section that leaves a property out keeps the earlier value.
    bar.BeginFillProperties();
    bar.Set("Vertical", "true"); // read as a number: not one
    bar.EndFillProperties();
    EXPECT_TRUE(bar.GetAutoHide());
    EXPECT_FALSE(bar.IsVertical());

    EXPECT_STREQ(slider.GetClassName(), "Slider");
    EXPECT_STREQ(bar.GetClassName(), "Scrollbar");
    EXPECT_TRUE(slider.IsKindOf("Slider"));
    // Unlike the part names, class names are compared with case. The match is also limited to the
    // class itself: a Scrollbar can be used as a Widget in C++, yet IsKindOf("Widget") is false.
    EXPECT_FALSE(slider.IsKindOf("slider"));
    EXPECT_FALSE(slider.IsKindOf("Scrollbar"));
    EXPECT_TRUE(bar.IsKindOf("Scrollbar"));
    EXPECT_FALSE(bar.IsKindOf("Widget"));
}

// ---------------------------------------------------------------------------------------------
// Through the GUI server: the pressed thumb keeps the pointer while it is dragged off it.

class SliderServerTest : public gui_testing::ServerTest {};

TEST_F(SliderServerTest, DraggingTheThumbWithTheMouse)
{
    // The library's type table may not list the kind yet; the first registration stays.
    server->GetFactory().RegisterClass<GUI::Slider>("slider");
    // The part names repeat the slider's name, as load() ends with InitializeWidgets() and the
    // slider then finds its parts by them. The thumb is 20 wide in a slider of 100, so the track
    // is again 80; the increment button covers the slider's last 10 pixels.
    load("slider Volume\n{\nAreaRect 100 100 100 10\nStepValue 0.5\n"
         "  widget Volume_auto_thumb\n  {\n  AreaRect 0 0 20 10\n  }\n"
         "  widget Volume_auto_incbtn\n  {\n  AreaRect 90 0 10 10\n  }\n"
         "}\n");
    // The cast is null if the script's "slider" made some other kind of widget, so the test stops
    // here rather than going on without a slider.
    auto* slider = dynamic_cast<GUI::Slider*>(server->GetRoot()->GetChild("Volume"));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->GetThumb(), nullptr);
    Listener events;
    events.listen(*slider);

    // The pointer first comes to rest over the thumb with no button down, and the next frame
    // presses at 5 pixels inside it. Moving on to 125 then carries the thumb by 20.
    frame(105, 105);
    frame(105, 105, {0});
    frame(125, 105, {0});
    EXPECT_EQ(slider->GetThumb()->GetX(), 20);
    frame(250, 150, {0}); // far outside the slider: the thumb stops at the end
    EXPECT_EQ(slider->GetThumb()->GetX(), 80);
    EXPECT_EQ(slider->GetPosition(), 1);
    // The button is released while the pointer is still far outside, and the thumb must receive it
    // all the same, or the tracking would not end.
    frame(250, 150);
    EXPECT_EQ(events.take(), (Lines{"ThumbTrackStarted", "PositionChanged", "PositionChanged", "ThumbTrackFinished"}));
    EXPECT_FALSE(slider->IsTracking());

    // Returns the thumb to the start, so the later offset of 40 comes from the button alone. A
    // click takes a press frame and a release frame over the same button; it adds the scripted
    // step of 0.5, and 0.5 * 80 = 40.
    slider->SetPosition(0);
    frame(195, 105); // the increment button, in front of the track's end
    frame(195, 105, {0});
    frame(195, 105);
    EXPECT_EQ(slider->GetPosition(), 0.5f);
    EXPECT_EQ(slider->GetThumb()->GetX(), 40);
}

} // namespace
