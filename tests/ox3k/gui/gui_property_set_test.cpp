// Property sets (texts, changed flags, the sscanf-style readers) and event sets (subscribers,
// launches, binders).
#include "ox3k/gui/gui_event_set.h"
#include "ox3k/gui/gui_property_set.h"

#include "ox3k/util/a_log.h"
#include "allocation_counter.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// Gives each test a log opened in its own temporary directory before the body runs and closed
// after it. Tests compare logged() with a complete list or with empty, so an unexpected extra
// message fails them just as a missing one does.
class LoggedTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a log.
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }
    std::vector<std::string> logged() const { return testing_support::logMessages(m_log); }

    // Must be declared before m_log, whose initializer uses it: members are initialized in
    // declaration order.
    TempDir m_dir;
    std::string m_log = m_dir / "gui.log";
};

// Fills value directly instead of going through a PropertySet, so the readers are tested without
// registration, names or changed flags.
GUI::Property text(const char* value)
{
    GUI::Property property;
    property.value = value;
    return property;
}

// ---------------------------------------------------------------------------------------------
// Readers

TEST(PropertyReaders, IntAndBoolReadAsPercentI)
{
    struct Case {
        const char* text;
        int number;
        bool flag;
    };
    // The prefix picks the base: "0x10" is 16 and "010" is octal 8. Text without a leading number
    // reads as 0, so the word "true" gives false, while any non-zero number, such as -3, gives
    // true.
    const Case cases[] = {
        {"0x10", 16, true}, {"010", 8, true}, {"1", 1, true}, {"-3", -3, true}, {"0", 0, false},
        {"", 0, false}, {"true", 0, false}, {"false", 0, false}, {"  42 rest", 42, true}, {"-0x10", -16, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.text).GetInt(), c.number) << c.text;
        EXPECT_EQ(text(c.text).GetBool(), c.flag) << c.text;
    }
}

TEST(PropertyReaders, FloatReadsAsPercentFInTheCLocale)
{
    EXPECT_FLOAT_EQ(text("1.5").GetFloat(), 1.5f);
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number: 2.5e1 is 25 and the x is ignored. The comma in "1,5" below ends the number in the
    // same way, leaving 1.
    EXPECT_FLOAT_EQ(text(" 2.5e1x").GetFloat(), 25.0f);
    EXPECT_FLOAT_EQ(text("1,5").GetFloat(), 1.0f);
    EXPECT_EQ(text("").GetFloat(), 0.0f);
    EXPECT_EQ(text("abc").GetFloat(), 0.0f);
    // Beyond float's range the value overflows as strtof does, never converted out of range.
    EXPECT_TRUE(std::isinf(text("1e300").GetFloat()));
}

TEST(PropertyReaders, RectReadsFourShortsAndLeavesTheRestZero)
{
    struct Case {
        const char* text;
        aRect16 rect;
    };
    // The first two fields are signed and the last two unsigned, so -1 stays -1 in the first pair
    // but wraps to 65535 in the second. A fifth number is ignored, and reading stops at the first
    // field that fails: in "4 x 5 6" the 5 and 6 are never reached.
    const Case cases[] = {
        {"5 6", {5, 6, 0, 0}},
        {"1 2 3 4", {1, 2, 3, 4}},
        {"10 10", {10, 10, 0, 0}},
        {"0x10 -2 010 7 99", {16, -2, 8, 7}},
        {"-1 -1 -1 65535", {-1, -1, 65535, 65535}},
        {"", {0, 0, 0, 0}},
        {"4 x 5 6", {4, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.text).GetRect(), c.rect) << c.text;
}

TEST(PropertyReaders, PointKeepsWhatWasNotRead)
{
    float x = 7, y = 8;
    text("").GetPoint(x, y);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 8.0f);
    // x and y carry over from call to call: only x is replaced here, so y is still the initial 8.
    // Callers must therefore give both a default before reading.
    text("3").GetPoint(x, y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 8.0f);
    text("-1.5 2.25").GetPoint(x, y);
    EXPECT_EQ(x, -1.5f);
    EXPECT_EQ(y, 2.25f);
}

TEST(PropertyReaders, ColoursReadAsHexadecimal)
{
    EXPECT_EQ(text("ff0000ff").GetColor(), 0xFF0000FFu);
    EXPECT_EQ(text("0x80FFFFFF").GetColor(), 0x80FFFFFFu);
    EXPECT_EQ(text("zz").GetColor(), 0u);
    // A single number fills only the first entry instead of being repeated over all four.
    EXPECT_EQ(text("ff0000ff").GetColors(), (std::array<u32, 4>{0xFF0000FF, 0, 0, 0}));
    EXPECT_EQ(text("1 2 3 4 5").GetColors(), (std::array<u32, 4>{1, 2, 3, 4}));
    EXPECT_EQ(text("").GetColors(), (std::array<u32, 4>{0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Property sets

// An owner in the way every GUI object is one: members registered in the constructor,
// converted in EndFillProperties when changed.
class Owner : public GUI::PropertySet {
public:
    Owner()
    {
        // The set keeps the address and writes through it: a later Set("SIZE", ...) shows up in
        // m_sizeProp.value. A registered property must stay in place for as long as the set is
        // used.
        AddProperty("Visible", &m_visibleProp);
        AddProperty("Size", &m_sizeProp);
    }
    void EndFillProperties() override
    {
        PropertySet::EndFillProperties();
        // Without this test, an unmentioned property would be converted from empty text, turning
        // visible into false and size into 0. The flags must still be set after the base call
        // above for this to work.
        if (m_visibleProp.changed)
            visible = m_visibleProp.GetBool();
        if (m_sizeProp.changed)
            size = m_sizeProp.GetFloat();
    }

    // These defaults differ from what empty text reads as, so a conversion that should not have
    // run shows up in the tests.
    bool visible = true;
    float size = 1;
    GUI::Property m_visibleProp, m_sizeProp;
};

using PropertySetTest = LoggedTest;

TEST_F(PropertySetTest, NamesIgnoreCaseAndLaterLinesReplaceEarlierOnes)
{
    Owner owner;
    owner.BeginFillProperties();
    owner.Set("VISIBLE", "1");
    // Both spellings reach the same property and nothing is converted until EndFillProperties, so
    // only the last text, "0", takes effect.
    owner.Set("visible", "0");
    owner.EndFillProperties();
    EXPECT_FALSE(owner.visible);
    EXPECT_EQ(owner.Get("ViSiBlE"), "0");
    EXPECT_EQ(owner.size, 1.0f) << "a property the section does not mention keeps its member";
    EXPECT_TRUE(logged().empty());
}

TEST_F(PropertySetTest, OnlyPropertiesChangedSinceBeginAreConverted)
{
    Owner owner;
    owner.BeginFillProperties();
    owner.Set("Size", "2.5");
    owner.EndFillProperties();
    ASSERT_EQ(owner.size, 2.5f);

    owner.size = 9; // the owner changed it meanwhile
    owner.BeginFillProperties();
    // BeginFillProperties has to clear the flag left by the first round; otherwise
    // EndFillProperties would convert the size again and overwrite the 9.
    EXPECT_FALSE(owner.m_sizeProp.changed);
    owner.Set("Visible", "0");
    owner.EndFillProperties();
    EXPECT_EQ(owner.size, 9.0f);
    EXPECT_FALSE(owner.visible);
}

TEST_F(PropertySetTest, UnknownAndDuplicateNamesAreLoggedAndHarmless)
{
    Owner owner;
    GUI::Property other;
    // Clashes with "Size" from the constructor because names ignore case, so other is never
    // attached and stays empty below.
    owner.AddProperty("size", &other);
    // A null property registers nothing and logs nothing by itself; the name is reported only when
    // Get looks for it.
    owner.AddProperty("Nothing", nullptr);
    owner.Set("Colour", "red");
    EXPECT_EQ(owner.Get("Colour"), "");
    EXPECT_EQ(owner.Get("Nothing"), "");
    owner.Set("SIZE", "3");
    EXPECT_EQ(owner.m_sizeProp.value, "3") << "the first registration stays";
    EXPECT_TRUE(other.value.empty());
    // Messages quote the name as the caller spelled it, 'size' and not the registered 'Size'. The
    // successful Set("SIZE", ...) adds no entry.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "PropertySet::AddProperty - property 'size' already exists",
                            "PropertySet::Set - property 'Colour' not found",
                            "PropertySet::Get - property 'Colour' not found",
                            "PropertySet::Get - property 'Nothing' not found",
                        }));
}

// ---------------------------------------------------------------------------------------------
// Events

using EventSetTest = LoggedTest;

// A subscriber that records its calls and answers a fixed result.
struct Recorder : GUI::Subscriber {
    // Needed for arrays of recorders. One built this way has a null order and must be given a list
    // before it is called.
    Recorder() = default;
    Recorder(std::vector<Recorder*>* calls, bool answer) : order(calls), result(answer) {}
    bool operator()(const GUI::EventArgs&) override
    {
        // Storing its own address lets tests check both which recorders ran and in what order.
        order->push_back(this);
        return result;
    }
    std::vector<Recorder*>* order = nullptr;
    bool result = false;
};

TEST_F(EventSetTest, EverySubscriberIsCalledInAddressOrderAndTheResultsAreOred)
{
    std::vector<Recorder*> calls;
    // Two recorders in one array: their addresses are ordered by index.
    Recorder pair[2] = {Recorder(&calls, false), Recorder(&calls, false)};
    // Both rounds are needed: with the first answering true, a launch that kept only the last
    // result would fail; with the second answering true, one that kept only the first would.
    for (const bool firstHandles : {true, false}) {
        GUI::EventSet set;
        set.AddEvent("Click");
        pair[0].result = firstHandles;
        pair[1].result = !firstHandles;
        // Subscribed in reverse order; called by address.
        set.SubscribeEvent("click", &pair[1]);
        set.SubscribeEvent("CLICK", &pair[0]);
        // The list is shared by both rounds, so the previous round's two entries must go before
        // the comparison.
        calls.clear();
        GUI::EventArgs args;
        set.LaunchEvent("Click", args);
        EXPECT_TRUE(args.handled) << firstHandles;
        EXPECT_EQ(calls, (std::vector<Recorder*>{&pair[0], &pair[1]}));
    }
}

TEST_F(EventSetTest, LaunchWithoutSubscribersKeepsTheCallersFlag)
{
    GUI::EventSet set;
    set.AddEvent("Show");
    for (const bool before : {false, true}) {
        GUI::EventArgs args;
        args.handled = before;
        set.LaunchEvent("show", args);
        EXPECT_EQ(args.handled, before);
    }
    std::vector<Recorder*> calls;
    Recorder no(&calls, false);
    set.SubscribeEvent("Show", &no);
    GUI::EventArgs args;
    args.handled = true;
    set.LaunchEvent("Show", args);
    EXPECT_TRUE(args.handled) << "a false result never clears the flag";
}

TEST_F(EventSetTest, ResubscribingCallsOnceAndUnsubscribingTwiceChangesNothing)
{
    GUI::EventSet set;
    set.AddEvent("Moved");
    std::vector<Recorder*> calls;
    Recorder r(&calls, false);
    GUI::EventConnection* first = set.SubscribeEvent("Moved", &r);
    GUI::EventConnection* second = set.SubscribeEvent("Moved", &r);
    // From here only second may be used, since first points to a deleted connection.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->event, set.GetEvent("moved"));
    EXPECT_EQ(second->subscriber, &r);
    (void)first; // replaced and deleted by the second subscription
    GUI::EventArgs args;
    set.LaunchEvent("Moved", args);
    EXPECT_EQ(calls.size(), 1u);

    second->event->Unsubscribe(&r);
    // Goes through the set instead of second, so it does not rely on the connection outliving its
    // subscription.
    set.GetEvent("Moved")->Unsubscribe(&r);
    set.LaunchEvent("Moved", args);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(set.GetEvent("Moved")->GetSubscriberCount(), 0u);
}

TEST_F(EventSetTest, UnknownNamesGiveANullEventConnectionAndCallNobody)
{
    GUI::EventSet set;
    set.AddEvent("Click");
    // The duplicate, equal but for case, is only logged.
    set.AddEvent("click");
    std::vector<Recorder*> calls;
    Recorder r(&calls, true);
    // For an unknown name the connection itself is not null, so callers must check its event
    // member. Its subscriber is a substitute that can be called and answers false, not the r
    // passed in.
    GUI::EventConnection* connection = set.SubscribeEvent("Clack", &r);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->event, nullptr);
    ASSERT_NE(connection->subscriber, nullptr);
    EXPECT_NE(connection->subscriber, &r);
    EXPECT_FALSE((*connection->subscriber)(GUI::EventArgs{}));
    GUI::EventArgs args;
    set.LaunchEvent("Clack", args);
    EXPECT_FALSE(args.handled);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "EventSet::AddEvent - event click already exists",
                            "EventSet::SubscribeEvent - event Clack not found",
                            "EventSet::LaunchEvent - event 'Clack' not found",
                        }));
}

// The way dialogs and compound widgets subscribe.
class Dialog {
public:
    bool OnOk(const GUI::EventArgs& args)
    {
        // The pointer form of dynamic_cast yields null for other argument types instead of
        // throwing. lastButton then tells three cases apart: -2 never called, -1 called without
        // mouse arguments, otherwise the button.
        const auto* mouse = dynamic_cast<const GUI::MouseEventArgs*>(&args);
        lastButton = mouse ? mouse->button : -1;
        ++clicks;
        return true;
    }
    int clicks = 0;
    int lastButton = -2;
};

bool freeHandler(const GUI::EventArgs&)
{
    return true;
}

TEST_F(EventSetTest, MemberAndFreeBindersCallTheirTargets)
{
    GUI::EventSet set;
    set.AddEvent("Click");
    Dialog dialog;
    auto binder = GUI::bindMember(&dialog, &Dialog::OnOk);
    // The event takes a raw pointer and does not own it, so binder must stay alive for as long as
    // the event may be launched.
    set.SubscribeEvent("Click", binder.get());
    GUI::MouseEventArgs args;
    args.button = 1;
    set.LaunchEvent("Click", args);
    EXPECT_EQ(dialog.clicks, 1);
    // The button arrives only if the launch passes on the original object by reference; a copy
    // made as a plain EventArgs would give -1.
    EXPECT_EQ(dialog.lastButton, 1);
    EXPECT_TRUE(args.handled);

    GUI::FreeBinder free(&freeHandler);
    GUI::EventArgs plain;
    EXPECT_TRUE(free(plain));
}

// A handler that unsubscribes another during the launch (which callers must not do) does not
// break the walk: the removed one is simply not called.
struct Unsubscriber : GUI::Subscriber {
    bool operator()(const GUI::EventArgs&) override
    {
        event->Unsubscribe(victim);
        return false;
    }
    GUI::Event* event = nullptr;
    GUI::Subscriber* victim = nullptr;
};

TEST_F(EventSetTest, UnsubscribingDuringALaunchIsSafe)
{
    GUI::EventSet set;
    set.AddEvent("Click");
    std::vector<Recorder*> calls;
    // Members declared later have higher addresses, which guarantees that first is called before
    // second.
    struct Pair {
        Unsubscriber first;
        Recorder second{nullptr, true};
    } pair;
    // A default member initializer in a local struct cannot use the local variable calls, so the
    // list is attached here.
    pair.second.order = &calls;
    pair.first.event = set.GetEvent("Click");
    pair.first.victim = &pair.second;
    set.SubscribeEvent("Click", &pair.first);
    set.SubscribeEvent("Click", &pair.second);
    GUI::EventArgs args;
    set.LaunchEvent("Click", args);
    EXPECT_TRUE(calls.empty());
    // second would have answered true, so an unset flag confirms that it was not called.
    EXPECT_FALSE(args.handled);
}

// However many subscribers an event has, each is called once in address order, and one removed
// by an earlier handler is not; launching to a handful allocates nothing (a window's drawing
// hooks are launched every frame).
TEST_F(EventSetTest, EverySubscriberOfAnyNumberIsTakenOnceAndAFewCostNoAllocation)
{
    // count includes the unsubscriber. 8 is the largest count held to no allocation below, and 9
    // is the first beyond it.
    for (const std::size_t count : {1u, 8u, 9u, 20u}) {
        GUI::EventSet set;
        set.AddEvent("EndRender");
        std::vector<Recorder*> calls;
        // The unsubscriber comes first by address: a Recorder array after it in one block.
        struct Block {
            Unsubscriber first;
            Recorder rest[20];
        };
        auto block = std::make_unique<Block>();
        std::vector<Recorder*> expected;
        // Leaves one place for the unsubscriber. For count 8 this subscribes rest[0] to rest[6];
        // rest[6] is the victim, so rest[0] to rest[5] are expected.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            block->rest[i] = Recorder(&calls, i == 0);
            set.SubscribeEvent("EndRender", &block->rest[i]);
            if (i + 2 < count)
                expected.push_back(&block->rest[i]);
        }
        block->first.event = set.GetEvent("EndRender");
        block->first.victim = count > 1 ? &block->rest[count - 2] : nullptr;
        // Subscribed last but called first, because calls follow addresses and first precedes rest
        // in the block.
        set.SubscribeEvent("EndRender", &block->first);
        // Reserved before counting starts, so that the recorders' push_back does not allocate
        // during the measured launch.
        calls.reserve(count);
        GUI::EventArgs args;
        testing_support::AllocationCounter counter;
        set.GetEvent("EndRender")->Launch(args);
        // Stops before the checks, whose own allocations must not be counted.
        counter.stop();
        if (counter.available() && count <= 8) {
            EXPECT_EQ(counter.count(), 0) << count;
        }
        EXPECT_EQ(calls, expected) << count;
        // Only rest[0] answers true. With a count of 2 it would itself be the victim, so the flag
        // needs more than two subscribers.
        EXPECT_EQ(args.handled, count > 2) << count;
        // One subscriber is gone after the launch, 8 becoming 7; with a count of 1 the victim is
        // null and the unsubscriber itself remains.
        EXPECT_EQ(set.GetEvent("EndRender")->GetSubscriberCount(), count > 1 ? count - 1 : 1u) << count;
    }
}

} // namespace
