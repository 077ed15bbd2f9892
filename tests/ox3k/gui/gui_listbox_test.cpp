// Scroll containers and list boxes: the clamped scroll offset and its scroll bars, rows and
// insets, the selection modes of clicks, sorting, scrolling a clicked row into view, drawing
// (selection rectangles, clipping) read back from the back buffer, and a click through the GUI
// server.
#include "ox3k/gui/gui_listbox.h"

#include "frame_fixture.h"
#include "gui_server_fixture.h"
#include "log_capture.h"
#include "ox3k/gfx/a_gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using gui_testing::Lines;

// An item of a fixed height ordered by its key; it records what the list box asks of it.
class Item : public GUI::ListboxItem {
public:
    Item(std::string itemLabel, int itemKey, float itemHeight) : label(std::move(itemLabel)), key(itemKey), height(itemHeight) {}

    // The width is a constant 50, so on a list 100 wide the content never overflows sideways; only
    // the height varies between tests.
    Size GetSize() const override { return {50, height}; }
    // The rectangle is recorded before painting and even without a graph server, so tests can
    // check positions and the number of Draw calls without reading pixels.
    void Draw(const aRect16& rect) override
    {
        drawn.push_back(rect);
        if (paintOn) {
            aGDI gdi(paintOn);
            gdi.color = 0xFF00FF00;
            gdi.drawRect(rect, true);
        }
    }
    void Update(float dt) override { updated += dt; }
    // The cast relies on every item in the list being an Item. Two items with equal keys are
    // neither greater nor less, which lets the sorting tests check that ties keep their insertion
    // order.
    bool IsGreater(const ListboxItem& other) const override { return key > static_cast<const Item&>(other).key; }
    bool IsLess(const ListboxItem& other) const override { return key < static_cast<const Item&>(other).key; }

    std::string label;
    int key;
    float height;
    aGraphServer* paintOn = nullptr;  // fills its rectangle green on this graph server
    // One entry per Draw call: a size of 1 shows that the row was drawn exactly once, and an empty
    // vector that it was skipped.
    std::vector<aRect16> drawn;
    float updated = 0;
};

// Counts the list box's events by name.
class EventCounter {
public:
    // The widget is given a raw pointer to each binder, so the binders live on the heap: their
    // addresses stay the same while m_binders grows.
    explicit EventCounter(GUI::Widget& widget)
    {
        for (const char* name : {"PositionChanged", "ListContentsChanged", "SelectionChanged", "SortingModeChanged",
                 "MultiselectModeChanged", "MouseDown"}) {
            auto& binder = m_binders.emplace_back(std::make_unique<Counting>(name, m_counts, &widget));
            widget.SubscribeEvent(name, binder.get());
        }
    }
    // Uses find instead of the map's own operator[], so that it can be const and an event that
    // never fired reads as 0 without an entry being made.
    int operator[](const std::string& name) const
    {
        const auto found = m_counts.find(name);
        return found == m_counts.end() ? 0 : found->second;
    }
    // Only the counts are dropped; the subscriptions stay, so counting goes on from 0.
    void reset() { m_counts.clear(); }

private:
    class Counting : public GUI::Subscriber {
    public:
        Counting(std::string name, std::map<std::string, int>& counts, GUI::Widget* source)
            : m_name(std::move(name)), m_counts(counts), m_source(source)
        {
        }
        bool operator()(const GUI::EventArgs& args) override
        {
            const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
            // An event whose arguments are not WidgetEventArgs, or that names another window, is
            // counted under a different key. The plain count then stays too low and the test's
            // expectation fails, so each count also checks the source of the event.
            ++m_counts[widgetArgs && widgetArgs->window == m_source ? m_name : m_name + " (wrong window)"];
            return false;
        }

    private:
        std::string m_name;
        std::map<std::string, int>& m_counts;
        GUI::Widget* m_source;
    };

    // Declared before m_binders because each binder keeps a reference to this map; members are
    // destroyed in reverse order, so the map outlives them.
    std::map<std::string, int> m_counts;
    std::vector<std::unique_ptr<Counting>> m_binders;
};

// A list box "lb" of width 100 holding items of the given heights (keys 0, 1, 2, ...).
struct ListboxFixture {
    // The optional bar has to be a child of the list before list.Initialize(), which is when the
    // list picks it up; the same goes for the thumb and bar->Initialize(). The bar's name is the
    // list's name followed by "_auto_vscroll".
    explicit ListboxFixture(const std::vector<float>& heights, u16 height = 100, bool withBar = false) : list("lb")
    {
        list.SetArea({0, 0, 100, height});
        if (withBar) {
            bar = new GUI::Scrollbar("lb_auto_vscroll");
            bar->SetVertical(true);
            bar->SetArea({90, 0, 10, height});
            auto* thumb = new GUI::Widget("lb_auto_vscroll_auto_thumb");
            thumb->SetArea({0, 0, 10, 10});
            bar->AddChild(thumb);
            list.AddChild(bar);
            bar->Initialize();
        }
        list.Initialize();
        for (std::size_t i = 0; i < heights.size(); ++i) {
            // The fixture owns the items and the list gets plain pointers. Item i has key i and
            // label "i" plus its number, so index, key and label agree until something sorts or
            // removes.
            items.push_back(std::make_unique<Item>("i" + std::to_string(i), static_cast<int>(i), heights[i]));
            list.AddItem(items.back().get());
        }
        // Setting up the list and adding items raises events of its own; dropping them here lets
        // each test count only what it causes itself.
        events.reset();
    }

    // Calls the handler directly, without the GUI server's hit testing or focus handling. The list
    // sits at 0,0, so x and y are the same in list and screen coordinates.
    void click(int x, int y, u32 modifiers = 0, int button = 0)
    {
        GUI::MouseEventArgs args;
        args.window = &list;
        args.x = x;
        args.y = y;
        args.button = button;
        args.modifiers = modifiers;
        list.OnMouseDown(args);
    }
    // Reads the flag on each item instead of asking the list, so comparing it with
    // GetSelectedCount() also checks that the two agree.
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->IsSelected())
                out.push_back(i);
        return out;
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(static_cast<Item*>(list.GetItem(i))->label);
        return out;
    }

    GUI::Listbox list;
    GUI::Scrollbar* bar = nullptr;
    std::vector<std::unique_ptr<Item>> items;
    // Subscribes to list while the fixture is being built, so it must stay declared after list;
    // members are initialised in declaration order.
    EventCounter events{list};
};

constexpr u32 kListboxShift = GUI::KeyModShift;
constexpr u32 kListboxCtrl = GUI::KeyModCtrl;

// ---------------------------------------------------------------------------------------------
// Selection

TEST(Listbox, ClicksSelectByMode)
{
    struct Click {
        int row; // -1: below the rows
        u32 modifiers = 0;
        int button = 0;
    };
    struct Case {
        const char* name;
        bool multiselect;
        std::vector<Click> clicks;
        std::vector<int> selected;
        // Counts reports, not net changes: a repeated plain click adds none, while a repeated
        // shift click over the same range adds one.
        int selectionEvents;
        // The focus is the row last acted on and the anchor is the fixed end of a shift range; -1
        // means none. Clicking 1 and then shift-clicking 3 gives focus 3 and anchor 1, and a later
        // shift click on 2 still ranges from 1. A ctrl click moves both to its row, or sets both
        // to -1 when it deselects that row.
        int focus, anchor;
    };
    const std::vector<Case> cases{
        {"single click", false, {{1}}, {1}, 1, 1, 1},
        {"single click again changes nothing", false, {{1}, {1}}, {1}, 1, 1, 1},
        {"single click moves the selection", false, {{1}, {3}}, {3}, 2, 3, 3},
        {"ctrl without multiselect is a plain click", false, {{1}, {3, kListboxCtrl}}, {3}, 2, 3, 3},
        {"shift without multiselect is a plain click", false, {{1}, {3, kListboxShift}}, {3}, 2, 3, 3},
        {"right button selects nothing", false, {{1, 0, 1}}, {}, 0, -1, -1},
        {"click below the rows", false, {{1}, {-1}}, {1}, 1, 1, 1},
        {"ctrl adds", true, {{1}, {3, kListboxCtrl}}, {1, 3}, 2, 3, 3},
        {"ctrl removes one of several", true, {{1}, {3, kListboxCtrl}, {1, kListboxCtrl}}, {3}, 3, -1, -1},
        {"ctrl keeps the only selected item", true, {{1}, {1, kListboxCtrl}}, {1}, 1, 1, 1},
        {"ctrl on an empty selection", true, {{2, kListboxCtrl}}, {2}, 1, 2, 2},
        {"ctrl wins over shift", true, {{1}, {3, kListboxCtrl | kListboxShift}}, {1, 3}, 2, 3, 3},
        {"shift without anchor selects the item", true, {{2, kListboxShift}}, {2}, 1, 2, 2},
        {"shift selects a range down", true, {{1}, {3, kListboxShift}}, {1, 2, 3}, 2, 3, 1},
        {"shift selects a range up", true, {{3}, {0, kListboxShift}}, {0, 1, 2, 3}, 2, 0, 3},
        {"shift reports even when nothing changed", true, {{1}, {3, kListboxShift}, {3, kListboxShift}}, {1, 2, 3}, 3, 3, 1},
        {"shift shrinks the range", true, {{1}, {4, kListboxShift}, {2, kListboxShift}}, {1, 2}, 3, 2, 1},
        {"shift drops a ctrl-added item", true, {{4}, {0, kListboxCtrl}, {1, kListboxShift}}, {0, 1}, 3, 1, 0},
        {"plain click on one of several", true, {{1}, {3, kListboxCtrl}, {3}}, {3}, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five rows of 20 fill 100 of the 120 pixels, so there is free space below them to click
        // in, and nothing can scroll.
        ListboxFixture f({20, 20, 20, 20, 20}, 120);
        f.list.SetMultiselect(c.multiselect);
        f.events.reset();
        // Row 3 is clicked at y 65, inside its span 60..79; row -1 becomes y 110, below the last
        // row's end at 100.
        for (const Click& click : c.clicks)
            f.click(10, click.row < 0 ? 110 : click.row * 20 + 5, click.modifiers, click.button);
        EXPECT_EQ(f.selected(), c.selected);
        EXPECT_EQ(f.list.GetSelectedCount(), c.selected.size());
        EXPECT_EQ(f.events["SelectionChanged"], c.selectionEvents);
        EXPECT_EQ(f.list.GetFocusIndex(), c.focus);
        EXPECT_EQ(f.list.GetAnchorIndex(), c.anchor);
        // MouseDown is raised for each click, including those with the right button or below the
        // rows that select nothing.
        EXPECT_EQ(f.events["MouseDown"], static_cast<int>(c.clicks.size()));
        EXPECT_EQ(f.events["PositionChanged"], 0);
    }
}

TEST(Listbox, SelectionCallsAndClearing)
{
    ListboxFixture f({20, 20, 20});
    // Three calls but two events: selecting an item that is already selected reports nothing.
    f.list.SetItemSelected(0, true);
    f.list.SetItemSelected(0, true);
    f.list.SetItemSelected(2, true);
    EXPECT_EQ(f.events["SelectionChanged"], 2);
    EXPECT_TRUE(f.list.IsItemSelected(2));
    EXPECT_FALSE(f.list.IsItemSelected(1));

    // y 25 falls in row 1 (20..39). The plain click replaces the earlier selection and sets the
    // focus, which ClearSelection must then take back to -1.
    f.click(5, 25); // focus 1
    f.events.reset();
    // The argument decides whether SelectionChanged is raised; the selection and the focus are
    // cleared even when it is false.
    f.list.ClearSelection(false);
    EXPECT_EQ(f.list.GetSelectedCount(), 0u);
    EXPECT_EQ(f.list.GetFocusIndex(), -1);
    EXPECT_EQ(f.events["SelectionChanged"], 0);

    f.list.SetItemSelected(1, true);
    f.events.reset();
    f.list.ClearSelection(true);
    f.list.ClearSelection(true); // nothing was selected: no event
    EXPECT_EQ(f.events["SelectionChanged"], 1);
}

// Negative indexes used to reach the item sequence unchecked; they are refused like those past
// the end, with the same log line and no change.
TEST(Listbox, IndexesOutsideTheListAreRefused)
{
    testing_support::LogCapture log;
    ListboxFixture f({20, 20, 20});
    f.list.SetItemSelected(0, true);
    f.events.reset();
    // With three items the valid indexes are 0 to 2, so 3 is the first one past the end; the INT
    // limits would expose any arithmetic done on the index before the check.
    for (int index : {-1, -2, INT_MIN, 3, 4, INT_MAX}) {
        SCOPED_TRACE(index);
        const std::string suffix = " - item index " + std::to_string(index) + " is out of range";
        EXPECT_FALSE(f.list.IsItemSelected(index));
        EXPECT_TRUE(log.has("Listbox::IsItemSelected" + suffix));
        f.list.SetItemSelected(index, true);
        f.list.SetItemSelected(index, false);
        // Both calls log, whether they select or deselect. The index is part of the text, so lines
        // from earlier rounds of the loop are not counted again.
        EXPECT_EQ(log.count("Listbox::SetItemSelected" + suffix), 2);
        EXPECT_FALSE(f.list.RemoveItem(index));
        EXPECT_TRUE(log.has("Listbox::RemoveItem" + suffix));
        // GetItem and GetRowHeight answer a bad index with null and 0; no log line is expected of
        // them here.
        EXPECT_EQ(f.list.GetItem(index), nullptr);
        EXPECT_EQ(f.list.GetRowHeight(index), 0);
    }
    EXPECT_EQ(f.selected(), (std::vector<int>{0}));
    EXPECT_EQ(f.list.GetItemCount(), 3);
    EXPECT_EQ(f.events["SelectionChanged"], 0);
    EXPECT_EQ(f.events["ListContentsChanged"], 0);
}

// ---------------------------------------------------------------------------------------------
// Sorting and modes

TEST(Listbox, SortingFromTheScript)
{
    struct Case {
        const char* text;
        // 0 is ascending, 1 descending and 2 unsorted, the default. Case and surrounding spaces
        // are ignored, but the word must match in full: "ascending" is not "ascend", so the mode
        // stays 2 and no event is raised.
        int mode;
        std::vector<std::string> order;
        int events;
    };
    // Keys 3, 1, 2, 1: the two items of key 1 keep their order.
    const std::vector<Case> cases{
        {"ascend", 0, {"b1", "d1", "c2", "a3"}, 1},
        {"ASCEND", 0, {"b1", "d1", "c2", "a3"}, 1},
        {"descend", 1, {"a3", "c2", "b1", "d1"}, 1},
        {"dEsCeNd", 1, {"a3", "c2", "b1", "d1"}, 1},
        {"  descend ", 1, {"a3", "c2", "b1", "d1"}, 1},
        {"none", 2, {"a3", "b1", "c2", "d1"}, 0},
        {"ascending", 2, {"a3", "b1", "c2", "d1"}, 0},
        {"", 2, {"a3", "b1", "c2", "d1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ListboxFixture f({});
        // The letter gives the order of insertion and the digit the key, so the expected strings
        // show at once whether b1 and d1, which tie, kept their order.
        const std::vector<std::pair<const char*, int>> made{{"a3", 3}, {"b1", 1}, {"c2", 2}, {"d1", 1}};
        for (const auto& [label, key] : made) {
            f.items.push_back(std::make_unique<Item>(label, key, 20));
            f.list.AddItem(f.items.back().get());
        }
        f.events.reset();
        f.list.BeginFillProperties();
        f.list.Set("Sorting", c.text);
        f.list.EndFillProperties();
        EXPECT_EQ(f.list.GetSorting(), c.mode);
        EXPECT_EQ(f.order(), c.order);
        EXPECT_EQ(f.events["SortingModeChanged"], c.events);
    }
}

TEST(Listbox, SortingModeChanges)
{
    // An event is raised when the mode value differs from the current one, whether or not rows
    // move: {0, 0} gives one, and the unknown mode 7 gives one without reordering. Going from 1 to
    // 2 does not bring back the insertion order, so the rows stay a3, c2, b1.
    struct Case {
        const char* name;
        std::vector<int> modes;
        std::vector<std::string> order;
        int events;
    };
    const std::vector<Case> cases{
        {"same mode twice", {0, 0}, {"b1", "c2", "a3"}, 1},
        {"the default mode", {2}, {"a3", "b1", "c2"}, 0},
        {"back to none keeps the order", {1, 2}, {"a3", "c2", "b1"}, 2},
        {"descending then ascending", {1, 0}, {"b1", "c2", "a3"}, 2},
        {"an unknown mode keeps the order", {7}, {"a3", "b1", "c2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListboxFixture f({});
        for (const auto& [label, key] : std::vector<std::pair<const char*, int>>{{"a3", 3}, {"b1", 1}, {"c2", 2}}) {
            f.items.push_back(std::make_unique<Item>(label, key, 20));
            f.list.AddItem(f.items.back().get());
        }
        f.events.reset();
        for (int mode : c.modes)
            f.list.SetSorting(mode);
        EXPECT_EQ(f.order(), c.order);
        EXPECT_EQ(f.events["SortingModeChanged"], c.events);
    }
}

TEST(Listbox, AddedItemsKeepTheSortedOrder)
{
    ListboxFixture f({});
    // The mode is set while the list is empty, so the order can only come from where AddItem puts
    // each item: a2, then b5 before it, then c2 behind its equal a2, then d9 in front.
    f.list.SetSorting(GUI::Listbox::SortDescending);
    for (const auto& [label, key] : std::vector<std::pair<const char*, int>>{{"a2", 2}, {"b5", 5}, {"c2", 2}, {"d9", 9}}) {
        f.items.push_back(std::make_unique<Item>(label, key, 20));
        f.list.AddItem(f.items.back().get());
    }
    EXPECT_EQ(f.order(), (std::vector<std::string>{"d9", "b5", "a2", "c2"}));
}

TEST(Listbox, MultiselectAndColourProperties)
{
    ListboxFixture f({});
    f.list.BeginFillProperties();
    f.list.Set("Multiselect", "1");
    f.list.Set("SelectionColor", "80FF4000");
    f.list.EndFillProperties();
    EXPECT_TRUE(f.list.GetMultiselect());
    EXPECT_EQ(f.events["MultiselectModeChanged"], 1);
    // The text is hexadecimal alpha, red, green, blue, while the floats come back as red, green,
    // blue, alpha: 80FF4000 gives 255/255, 64/255, 0 and 128/255.
    const float* colour = f.list.GetSelectionColor();
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 64 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
    EXPECT_FLOAT_EQ(colour[3], 128 / 255.0f);

    // Setting the value it already has raises nothing, so the count stays at 1 until the mode
    // really changes.
    f.list.SetMultiselect(true);
    EXPECT_EQ(f.events["MultiselectModeChanged"], 1);
    f.list.SetMultiselect(false);
    EXPECT_EQ(f.events["MultiselectModeChanged"], 2);
    // IsKindOf accepts the widget's own class name and that of its base, and is case-sensitive.
    EXPECT_TRUE(f.list.IsKindOf("Listbox"));
    EXPECT_TRUE(f.list.IsKindOf("ScrollContainer"));
    EXPECT_FALSE(f.list.IsKindOf("listbox"));
    EXPECT_TRUE(f.list.CanTakeFocus());
}

// ---------------------------------------------------------------------------------------------
// Rows

TEST(Listbox, BoundsAreHexadecimalInsets)
{
    ListboxFixture f({20, 20.9f, 20});
    f.list.BeginFillProperties();
    // The order is left, right, top, bottom, and "10" is read as hexadecimal 16.
    f.list.Set("Bounds", "10 8 4 4");
    f.list.EndFillProperties();
    EXPECT_EQ(f.list.GetLeftInset(), 16);
    EXPECT_EQ(f.list.GetRightInset(), 8);
    EXPECT_EQ(f.list.GetTopInset(), 4);
    EXPECT_EQ(f.list.GetBottomInset(), 4);
    // Each row is 4 + 20 + 4 = 28 high; the item height 20.9 loses its fraction, so all three rows
    // are equal.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.list.GetRowHeight(i), 28);

    // Rows start at 0, 28 and 56 and end at 84. The insets belong to the row, so x 0 still hits.
    // The far edges are exclusive: x 100 and y 100 are outside a list of 100 by 100, and y 84 is
    // inside the list but below its rows.
    struct Hit {
        int x, y, index;
    };
    for (const Hit& h : std::vector<Hit>{{0, 0, 0}, {99, 27, 0}, {0, 28, 1}, {50, 55, 1}, {50, 56, 2}, {50, 83, 2},
             {50, 84, -1}, {-1, 10, -1}, {100, 10, -1}, {10, -1, -1}, {10, 100, -1}}) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
        EXPECT_EQ(f.list.GetItemAt(h.x, h.y), h.index);
    }
}

// Insets from a script can be any 32-bit number and heights anything an item answers: rows
// never get a negative height and the sums do not overflow.
TEST(Listbox, ExtremeInsetsAndHeightsStayBounded)
{
    ListboxFixture f({NAN, INFINITY, -50, 1e30f});
    f.list.SetInsets(0, 0, INT_MAX, INT_MAX);
    // The sum of both insets and the item height stops at INT_MAX instead of wrapping round to a
    // negative number.
    EXPECT_EQ(f.list.GetRowHeight(0), INT_MAX);
    EXPECT_EQ(f.list.GetItemAt(5, 5), 0);
    f.list.DrawSelf();
    // Row 0 alone covers the whole list, and it is still drawn exactly once.
    EXPECT_EQ(f.items[0]->drawn.size(), 1u);

    f.list.SetInsets(-100, -100, INT_MIN, INT_MIN);
    // Here the sums are negative, even for the item of height 1e30, and are raised to 0. A row of
    // height 0 contains no point, so the hit test below finds nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.list.GetRowHeight(i), 0);
    EXPECT_EQ(f.list.GetItemAt(5, 5), -1);
    f.list.DrawSelf();
    // Nothing is expected of these last two calls except that they return with every row at height
    // 0.
    f.click(5, 5);
    f.list.SetScrollPosition(0, 1e30f);
}

TEST(Listbox, AddingAndRemovingItems)
{
    ListboxFixture f({20, 20, 20, 20}, 50);
    EXPECT_FLOAT_EQ(f.list.GetContentHeight(), 80);
    // Null and an item that is already in the list are both refused with -1, leaving the content
    // height at 80.
    EXPECT_EQ(f.list.AddItem(nullptr), -1);
    EXPECT_EQ(f.list.AddItem(f.items[1].get()), -1);

    f.list.SetMultiselect(true);
    f.click(5, 5);            // anchor 0
    f.click(5, 45, kListboxShift); // items 0..2, focus 2
    // 30 is the largest offset possible here: 80 of content less 50 of list.
    f.list.SetScrollPosition(0, 30);
    f.events.reset();

    // Item 0 is selected and is the anchor. Removing it shifts the focus from 2 to 1 along with
    // its item, clears the anchor and deselects the item. The content shrinks to 60, so the offset
    // can be at most 60 - 50 = 10.
    ASSERT_TRUE(f.list.RemoveItem(0));
    EXPECT_EQ(f.list.GetFocusIndex(), 1);
    EXPECT_EQ(f.list.GetAnchorIndex(), -1);
    EXPECT_FALSE(f.items[0]->IsSelected());
    EXPECT_FLOAT_EQ(f.list.GetContentHeight(), 60);
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 10); // pulled back inside the shorter content
    EXPECT_EQ(f.list.GetFirstVisibleIndex(), 0u);
    EXPECT_EQ(f.list.GetFirstRowOffset(), -10);
    EXPECT_EQ(f.events["ListContentsChanged"], 1);
    EXPECT_EQ(f.events["SelectionChanged"], 1);

    // Index 2 is now the former item 3, which was outside the selected range, so SelectionChanged
    // stays at 1. The two remaining rows take 40 of 50 pixels, which leaves no room to scroll.
    ASSERT_TRUE(f.list.RemoveItem(2)); // not selected
    EXPECT_EQ(f.events["SelectionChanged"], 1);
    EXPECT_EQ(f.list.GetItemCount(), 2);
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 0);
}

TEST(Listbox, UpdateReachesEveryItem)
{
    ListboxFixture f({20, 20});
    // Each call must hand its own dt on to the items once; two calls of 0.25 add up to 0.5.
    f.list.Update(0.25f);
    f.list.Update(0.25f);
    EXPECT_FLOAT_EQ(f.items[0]->updated, 0.5f);
    EXPECT_FLOAT_EQ(f.items[1]->updated, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST(Listbox, ScrollPositionIsClampedToTheContent)
{
    struct Case {
        const char* name;
        std::vector<float> heights;
        float x, y;
        float wantX, wantY;
        int events;
    };
    // Five rows of 40 in a list 100 high allow offsets from 0 to 200 - 100 = 100. Each case starts
    // at 0, and the event is raised only if the clamped offset differs from that, so a request
    // clamped back to 0 is silent.
    const std::vector<Case> cases{
        {"no content", {}, 50, 50, 0, 0, 0},
        {"content smaller than the list", {20, 20}, 50, 50, 0, 0, 0},
        {"inside the range", {40, 40, 40, 40, 40}, 0, 60, 0, 60, 1},
        {"past the end", {40, 40, 40, 40, 40}, 0, 500, 0, 100, 1},
        {"negative", {40, 40, 40, 40, 40}, -5, -5, 0, 0, 0},
        {"not a number", {40, 40, 40, 40, 40}, NAN, NAN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListboxFixture f(c.heights);
        f.list.SetScrollPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(f.list.GetScrollX(), c.wantX);
        EXPECT_FLOAT_EQ(f.list.GetScrollY(), c.wantY);
        EXPECT_EQ(f.events["PositionChanged"], c.events);
    }
}

TEST(Listbox, FirstVisibleRowFollowsTheOffset)
{
    ListboxFixture f({20, 30, 20, 20, 20, 20, 20}, 50);
    struct Step {
        float y;
        unsigned first;
        int offset;
    };
    // The rows start at 0, 20, 50, 70, 90, 110 and 130. The row offset is the first visible row's
    // top minus the scroll offset, cut towards zero: 49.9 is 29.9 into row 1 and gives -29, and
    // 100 is 10 into row 4 and gives -10.
    for (const Step& s : std::vector<Step>{{19.5f, 0, -19}, {20, 1, 0}, {49.9f, 1, -29}, {50, 2, 0}, {100, 4, -10}, {0, 0, 0}}) {
        SCOPED_TRACE(s.y);
        f.list.SetScrollPosition(0, s.y);
        EXPECT_EQ(f.list.GetFirstVisibleIndex(), s.first);
        EXPECT_EQ(f.list.GetFirstRowOffset(), s.offset);
    }
    f.list.SetScrollPosition(0, 55);
    EXPECT_EQ(f.list.GetItemAt(5, 0), 2);
    EXPECT_EQ(f.list.GetItemAt(5, 15), 3);
}

TEST(Listbox, AClickedRowIsScrolledIntoView)
{
    ListboxFixture f({20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, 50);
    f.list.SetScrollPosition(0, 30); // row 1 shows its lower 10 pixels
    f.events.reset();
    f.click(5, 5);
    EXPECT_EQ(f.list.IsItemSelected(1), true);
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 20);
    EXPECT_EQ(f.list.GetFirstRowOffset(), 0);
    EXPECT_EQ(f.events["PositionChanged"], 1);

    f.click(5, 45); // row 3 spans 40..60 of a list 50 high
    EXPECT_TRUE(f.list.IsItemSelected(3));
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 30);
    EXPECT_EQ(f.events["PositionChanged"], 2);

    f.click(5, 15); // fully visible: stays
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 30);
    EXPECT_EQ(f.events["PositionChanged"], 2);
}

TEST(Listbox, ScrollBarAndListMoveTogether)
{
    // Ten rows of 20 make 200 of content; the list passes that and its own height of 50 to the bar
    // as content size and page size.
    ListboxFixture f({20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, 50, true);
    ASSERT_EQ(f.list.GetVScrollbar(), f.bar);
    EXPECT_EQ(f.list.GetHScrollbar(), nullptr);
    EXPECT_FALSE(f.bar->GetClipByParent());
    EXPECT_FLOAT_EQ(f.bar->GetPageSize(), 50);
    EXPECT_FLOAT_EQ(f.bar->GetContentSize(), 200);

    // The list moves the bar without hearing its own move back.
    f.list.SetScrollPosition(0, 70);
    EXPECT_FLOAT_EQ(f.bar->GetPosition(), 70);
    // If the list also reacted to the bar's answering event, this count would be 2.
    EXPECT_EQ(f.events["PositionChanged"], 1);

    // The bar moves the list.
    f.bar->SetPosition(105);
    // The position 105 lies within 200 - 50 = 150, so it is taken as it is: row 5 starts at 100,
    // hence the offset of -5.
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), 105);
    EXPECT_EQ(f.list.GetFirstVisibleIndex(), 5u);
    EXPECT_EQ(f.list.GetFirstRowOffset(), -5);
    EXPECT_EQ(f.events["PositionChanged"], 2);

    // Resizing the list must pass the new height on to the bar.
    f.list.SetSize(100, 80);
    EXPECT_FLOAT_EQ(f.bar->GetPageSize(), 80);
}

// A bar reports a negative offset while the content is shorter than its page; the list then
// shows its first row at the top, where clicks also find it.
TEST(Listbox, ANegativeBarOffsetShowsTheTop)
{
    ListboxFixture f({20, 20}, 100, true);
    f.bar->SetPosition(5); // clamped by the bar to 40 - 100
    // The list takes over the bar's value unchanged, unlike SetScrollPosition, which clamps to 0.
    // The first row and its offset must therefore cope with a negative scroll offset, or the rows
    // would be drawn 60 pixels down.
    EXPECT_FLOAT_EQ(f.list.GetScrollY(), -60);
    EXPECT_EQ(f.list.GetFirstVisibleIndex(), 0u);
    EXPECT_EQ(f.list.GetFirstRowOffset(), 0);
    EXPECT_EQ(f.list.GetItemAt(5, 5), 0);
    EXPECT_EQ(f.list.GetItemAt(5, 45), -1);
}

// A bar kept alive by someone else must not call back into a destroyed list box.
TEST(Listbox, AKeptBarOutlivesItsListBox)
{
    auto list = std::make_unique<GUI::Listbox>("lb");
    list->SetArea({0, 0, 100, 50});
    auto bar = std::make_unique<GUI::Scrollbar>("lb_auto_vscroll");
    // Keeps the list from deleting the bar along with itself; the unique_ptr stays the only owner.
    bar->SetDeleteWithParent(false);
    list->AddChild(bar.get());
    list->Initialize();
    ASSERT_EQ(list->GetVScrollbar(), bar.get());
    list.reset();
    // With the list gone, these calls move the bar; a subscriber the list had left behind would be
    // called on freed memory.
    bar->SetContentSize(500);
    bar->SetPosition(30);
    EXPECT_EQ(bar->GetEvent("PositionChanged")->GetSubscriberCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Drawing

// The list boxes draw through their host, the engine's GUI server, onto its graph server.
class ListboxDrawTest : public testing_support::FrameTest {
protected:
    // Reads a single pixel and masks off its alpha, so expected colours are written as plain
    // RRGGBB.
    u32 rgb(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }

    GUI::Server& server = test.engine.startGui();
};

TEST_F(ListboxDrawTest, SelectedRowsGetTheColourAndRowsAreClipped)
{
    GUI::Widget root("root");
    // Only the root gets a host; the list has to reach the server through its parent.
    root.SetHost(&server);
    root.SetArea({0, 0, 64, 48});
    auto* list = new GUI::Listbox("lb");
    root.AddChild(list);
    list->SetArea({8, 8, 40, 20});
    list->BeginFillProperties();
    list->Set("Bounds", "4 4 1 1");
    list->Set("SelectionColor", "FFFF0000");
    list->EndFillProperties();
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(std::make_unique<Item>("i", i, 6));
        items.back()->paintOn = &gs;
        list->AddItem(items.back().get());
    }
    // Multiselect is off, yet both rows stay selected: SetItemSelected adds to the selection and
    // does not apply the click rules.
    list->SetItemSelected(1, true);
    list->SetItemSelected(2, true);
    // Clipping the rows changes the viewport while drawing, and Render has to put the old one
    // back.
    const aRect16 before = gs.getViewport();
    root.Render();
    EXPECT_EQ(gs.getViewport(), before);

    // Rows of 8 from y 8; the list ends at y 28, inside the third row.
    struct Probe {
        int x, y;
        u32 colour;
    };
    for (const Probe& p : std::vector<Probe>{
             {10, 12, 0x000000}, // left inset of an unselected row
             {20, 12, 0x00FF00}, // item 0
             {8, 16, 0xFF0000},  // top inset of selected row 1
             {47, 20, 0xFF0000}, // right inset of row 1
             {48, 20, 0x000000}, // right of the list
             {20, 20, 0x00FF00}, // item 1
             {10, 27, 0xFF0000}, // row 2, last line inside the list
             {20, 27, 0x00FF00},
             {10, 28, 0x000000}, // clipped
             {20, 30, 0x000000},
             {20, 36, 0x000000}, // item 3 below the list
         }) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(rgb(p.x, p.y), p.colour);
    }
    ASSERT_EQ(items[0]->drawn.size(), 1u);
    // Items are drawn in screen coordinates with the insets taken off: x 8 + 4, y 8 + 1, width 40
    // - 4 - 4. The width comes from the list, not from the 50 that GetSize() reports.
    EXPECT_EQ(items[0]->drawn[0], (aRect16{12, 9, 32, 6}));
    // Row 2 spans 24..31 and is cut at 28, but it is still drawn; row 3 would start at 32 and is
    // skipped altogether.
    EXPECT_EQ(items[2]->drawn.size(), 1u);
    EXPECT_TRUE(items[3]->drawn.empty());
}

TEST_F(ListboxDrawTest, DrawingFollowsTheScrollOffset)
{
    GUI::Listbox list("lb");
    list.SetHost(&server);
    list.SetArea({0, 0, 20, 20});
    // The number is laid out as alpha, red, green, blue, so this is opaque blue. The items have no
    // paintOn here, so the only colour on screen is that of the selection.
    list.SetSelectionColor(0xFF0000FF);
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_unique<Item>("i", i, 10));
        list.AddItem(items.back().get());
    }
    list.SetItemSelected(1, true);
    // Row 1 moves from 10..19 up to 5..14, which the four pixels below probe on either side of
    // both edges.
    list.SetScrollPosition(0, 5);
    list.Render();
    EXPECT_EQ(rgb(5, 4), 0x000000);
    EXPECT_EQ(rgb(5, 5), 0x0000FF);
    EXPECT_EQ(rgb(5, 14), 0x0000FF);
    EXPECT_EQ(rgb(5, 15), 0x000000);
    ASSERT_EQ(items[0]->drawn.size(), 1u);
    // The rectangle is passed on unclipped, with a negative y; the cutting is left to the
    // viewport.
    EXPECT_EQ(items[0]->drawn[0], (aRect16{0, -5, 20, 10}));
    EXPECT_EQ(items[2]->drawn.size(), 1u);
    EXPECT_TRUE(items[3]->drawn.empty());
}

// ---------------------------------------------------------------------------------------------
// Through the GUI server

class ListboxServerTest : public gui_testing::ServerTest {};

TEST_F(ListboxServerTest, CtrlClickThroughTheServer)
{
    auto* list = new GUI::Listbox("lb");
    list->SetArea({10, 10, 100, 60});
    list->SetMultiselect(true);
    server->GetRoot()->AddChild(list);
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_unique<Item>("i", i, 20));
        list->AddItem(items.back().get());
    }
    constexpr int kLeftCtrl = 0x1D;
    frame(20, 15);
    frame(20, 15, {0});
    frame(20, 15);
    frame(20, 55, {}, {kLeftCtrl});
    frame(20, 55, {0}, {kLeftCtrl});
    frame(20, 55, {}, {kLeftCtrl});
    EXPECT_TRUE(list->IsItemSelected(0));
    EXPECT_FALSE(list->IsItemSelected(1));
    EXPECT_TRUE(list->IsItemSelected(2));
    EXPECT_EQ(server->GetFocusWidget(), list);
    // The server's tree outlives this function but the items are locals, so the list is taken out
    // and deleted while its items still exist.
    server->GetRoot()->RemoveChild(list);
    delete list;
}

} // namespace
