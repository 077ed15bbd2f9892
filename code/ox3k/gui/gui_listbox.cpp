/*
 * Provides a scrolling container and, on top of it, a list of selectable rows. ScrollContainer
 * keeps an offset and a content size, passes them to two optional scroll bars and takes the offset
 * back from the bars' events. Listbox stacks its items by height, hands their total over as the
 * content size, and caches the first visible row with its offset, from which hit tests and drawing
 * start. A change of items or insets therefore goes through layoutChanged before the geometry is
 * used again. A click changes the selection first and then scrolls the row into view.
 */
#include "ox3k/gui/gui_listbox.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace GUI {

namespace {

// trunc(value) as an integer. Offsets come from scroll bars unclamped and heights from items we
// do not control: a value that is not a number reads as 0 and one beyond the int range stops at
// its edge instead of reaching an undefined conversion.
long long truncated(float value)
{
    if (std::isnan(value))
        return 0;
    constexpr float low = static_cast<float>(std::numeric_limits<int>::min());
    // The largest int has no exact float and rounds up to 2147483648, which is already outside the
    // range. That is why the test below uses >= and not >.
    constexpr float high = static_cast<float>(std::numeric_limits<int>::max());
    if (value <= low)
        return std::numeric_limits<int>::min();
    if (value >= high)
        return std::numeric_limits<int>::max();
    return static_cast<long long>(value);
}

// Saturates instead of wrapping: a row at 40000 is placed at 32767, where a plain cast would move
// it to a negative coordinate.
i16 toCoordinate(long long value)
{
    return static_cast<i16>(std::clamp<long long>(value, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
}

// Negative sizes become 0 and 70000 becomes 65535, so insets larger than a row give an empty
// rectangle and not a huge one.
u16 toExtent(long long value)
{
    return static_cast<u16>(std::clamp<long long>(value, 0, std::numeric_limits<u16>::max()));
}

// 0 .. maximum, where a negative maximum (content smaller than the view) pins the offset to 0.
float clampOffset(float value, float maximum)
{
    // The negated comparison also catches a maximum that is not a number. With a content of 500
    // and a view of 200 the maximum is 300, so 350 becomes 300 and -5 becomes 0.
    if (std::isnan(value) || value < 0 || !(maximum >= 0))
        return 0;
    return value > maximum ? maximum : value;
}

// The result is a view into the caller's text, so that text has to outlive it.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ScrollContainer

ScrollContainer::ScrollContainer(const std::string& name)
    : Widget(name),
      m_onHScroll(bindMember(this, &ScrollContainer::OnHScrollPositionChanged)),
      m_onVScroll(bindMember(this, &ScrollContainer::OnVScrollPositionChanged))
{
    // The event has to exist before a subscriber can ask for it by name; both binders are already
    // built by the initialiser list.
    AddEvent("PositionChanged");
}

ScrollContainer::~ScrollContainer()
{
    // A bar taken out of the tree and kept by someone else must not call our binders later.
    if (m_hScroll && isDescendant(m_hScroll)) {
        // The bar is dereferenced only after the search has found its address in the tree, because
        // the stored pointer does not keep the bar alive.
        if (Event* event = m_hScroll->GetEvent("PositionChanged"))
            event->Unsubscribe(m_onHScroll.get());
    }
    if (m_vScroll && isDescendant(m_vScroll)) {
        if (Event* event = m_vScroll->GetEvent("PositionChanged"))
            event->Unsubscribe(m_onVScroll.get());
    }
}

bool ScrollContainer::IsKindOf(const std::string& className) const
{
    // The chain of names ends here: the base class is not asked.
    return className == "ScrollContainer";
}

// Compares addresses only, so it is safe to ask about a pointer that may have gone stale.
bool ScrollContainer::isDescendant(const Widget* widget) const
{
    // Depth first with an explicit stack, so bars nested below other children are found too.
    std::vector<const Widget*> pending(m_children.begin(), m_children.end());
    while (!pending.empty()) {
        const Widget* current = pending.back();
        pending.pop_back();
        if (current == widget)
            return true;
        pending.insert(pending.end(), current->GetChildren().begin(), current->GetChildren().end());
    }
    return false;
}

// Bars are found by name: a container called "list" looks for "list_auto_hscroll". A missing
// child, or one of another type, gives null, and the callers treat that as having no bar.
Scrollbar* ScrollContainer::findBar(const char* suffix)
{
    return dynamic_cast<Scrollbar*>(GetChild(m_name + suffix));
}

void ScrollContainer::Initialize()
{
    Widget::Initialize();
    // The bars are looked up once and cached, so they have to be in the tree by the time this
    // runs.
    m_hScroll = findBar("_auto_hscroll");
    m_vScroll = findBar("_auto_vscroll");
    if (m_hScroll) {
        m_hScroll->SubscribeEvent("PositionChanged", m_onHScroll.get());
        m_hScroll->SetClipByParent(false);
    }
    if (m_vScroll) {
        m_vScroll->SubscribeEvent("PositionChanged", m_onVScroll.get());
        m_vScroll->SetClipByParent(false);
    }
}

void ScrollContainer::OnSized(WidgetEventArgs& args)
{
    // The page of a bar is the visible size of the container, so both bars have to follow each
    // resize.
    if (m_hScroll)
        m_hScroll->SetPageSize(GetWidth());
    if (m_vScroll)
        m_vScroll->SetPageSize(GetHeight());
    Widget::OnSized(args);
}

// Leaves the scroll offset alone even if the content became smaller than the view; the caller has
// to clamp it, as layoutChanged does through SetScrollPosition.
void ScrollContainer::SetContentSize(float width, float height)
{
    m_contentWidth = width;
    m_contentHeight = height;
    if (m_hScroll)
        m_hScroll->SetContentSize(width);
    if (m_vScroll)
        m_vScroll->SetContentSize(height);
}

void ScrollContainer::SetScrollPosition(float x, float y)
{
    const float newX = clampOffset(x, m_contentWidth - static_cast<float>(GetWidth()));
    const float newY = clampOffset(y, m_contentHeight - static_cast<float>(GetHeight()));
    // An unchanged offset launches no event, so code that needs its rows located anew cannot rely
    // on this call for it.
    if (newX == m_scrollX && newY == m_scrollY)
        return;
    // While this is set, the two handlers below ignore what the bars report. Otherwise moving one
    // bar could announce a position in which only one axis is up to date.
    m_updating = true;
    if (m_hScroll)
        m_hScroll->SetPosition(newX);
    if (m_vScroll)
        m_vScroll->SetPosition(newY);
    m_scrollX = newX;
    m_scrollY = newY;
    m_updating = false;
    // One event covers both axes, sent once the offsets are stored and the bars are listened to
    // again.
    WidgetEventArgs args = widgetArgs();
    OnPositionChanged(args);
}

bool ScrollContainer::OnHScrollPositionChanged(const EventArgs& args)
{
    if (m_updating)
        return false;
    // The bar named by the event is preferred; the cached one serves when the event carries no
    // scroll bar. If there is neither, the offset stays as it was, but the event still goes out.
    const auto* source = dynamic_cast<const WidgetEventArgs*>(&args);
    const auto* bar = source ? dynamic_cast<const Scrollbar*>(source->window) : nullptr;
    if (!bar)
        bar = m_hScroll;
    if (bar)
        m_scrollX = bar->GetPosition();
    WidgetEventArgs changed = widgetArgs();
    OnPositionChanged(changed);
    return true;
}

bool ScrollContainer::OnVScrollPositionChanged(const EventArgs& args)
{
    if (m_updating)
        return false;
    const auto* source = dynamic_cast<const WidgetEventArgs*>(&args);
    const auto* bar = source ? dynamic_cast<const Scrollbar*>(source->window) : nullptr;
    if (!bar)
        bar = m_vScroll;
    // Taken over without clamping, so the offset may be negative or past the end; locateFirstRow
    // copes with the negative case.
    if (bar)
        m_scrollY = bar->GetPosition();
    WidgetEventArgs changed = widgetArgs();
    OnPositionChanged(changed);
    return true;
}

void ScrollContainer::OnPositionChanged(WidgetEventArgs& args)
{
    LaunchEvent("PositionChanged", args);
}

// ---------------------------------------------------------------------------------------------
// Listbox

Listbox::Listbox(const std::string& name) : ScrollContainer(name)
{
    // These only register where the script's values are stored. They take effect in
    // EndFillProperties.
    AddProperty("Sorting", &m_propSorting);
    AddProperty("Multiselect", &m_propMultiselect);
    AddProperty("Bounds", &m_propBounds);
    AddProperty("SelectionColor", &m_propSelectionColor);
    for (const char* event : {"ListContentsChanged", "SelectionChanged", "SortingModeChanged", "MultiselectModeChanged"})
        AddEvent(event);
}

// Items are plain pointers and are not deleted here, nor in RemoveItem: whoever created them
// remains responsible for them.
Listbox::~Listbox() = default;

void Listbox::EndFillProperties()
{
    ScrollContainer::EndFillProperties();
    if (m_propSorting.changed) {
        // Blanks around the word and its case do not matter. Words other than the two known ones
        // switch sorting off.
        const std::string_view word = trimmed(m_propSorting.value);
        if (platform::asciiEqualNoCase(word, "ascend"))
            SetSorting(SortAscending);
        else if (platform::asciiEqualNoCase(word, "descend"))
            SetSorting(SortDescending);
        else
            SetSorting(SortNone);
    }
    if (m_propMultiselect.changed)
        SetMultiselect(m_propMultiselect.GetBool());
    if (m_propBounds.changed) {
        // The four numbers are read as left, right, top, bottom, which is not the order of a
        // rectangle's edges around its corners.
        const auto bounds = m_propBounds.GetColors();
        SetInsets(static_cast<i32>(bounds[0]), static_cast<i32>(bounds[1]), static_cast<i32>(bounds[2]),
            static_cast<i32>(bounds[3]));
    }
    if (m_propSelectionColor.changed)
        SetSelectionColor(m_propSelectionColor.GetColor());
}

bool Listbox::IsKindOf(const std::string& className) const
{
    return className == "Listbox" || ScrollContainer::IsKindOf(className);
}

void Listbox::Initialize()
{
    ScrollContainer::Initialize();
    // The base has only just found the bars, so a resize before this point could not reach them
    // and they need their page size now.
    if (m_hScroll)
        m_hScroll->SetPageSize(GetWidth());
    if (m_vScroll)
        m_vScroll->SetPageSize(GetHeight());
}

// Shared by all notifications: it builds the arguments on the stack and calls the handler through
// the member pointer, which still reaches an override if the handler is virtual. The arguments
// live only until the handler returns.
void Listbox::launch(void (Listbox::*handler)(WidgetEventArgs&))
{
    WidgetEventArgs args = widgetArgs();
    (this->*handler)(args);
}

// Insets come from the script as any 32-bit number and heights from the items: the sum is taken
// wide, and a row never has a negative height (that would walk the rows upward).
long long Listbox::rowHeight(const ListboxItem& item) const
{
    // A height of 16.7 with insets of 2 and 3 gives 16 + 2 + 3 = 21. With insets of -10 each the
    // sum is -4 and the row gets 0.
    const long long height = truncated(item.GetSize().height) + m_topInset + m_bottomInset;
    return std::max(0LL, height);
}

int Listbox::GetRowHeight(int index) const
{
    if (!validIndex(index))
        return 0;
    return static_cast<int>(std::min<long long>(rowHeight(*m_items[static_cast<std::size_t>(index)]), std::numeric_limits<int>::max()));
}

ListboxItem* Listbox::GetItem(int index) const
{
    return validIndex(index) ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// ----- items

int Listbox::AddItem(ListboxItem* item)
{
    // An item may be in the list once only, since its selected flag is stored in the item itself.
    // Null and duplicates are refused with -1.
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return -1;
    if (m_items.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return -1;
    auto at = m_items.end();
    if (m_sorting == SortAscending)
        at = std::upper_bound(m_items.begin(), m_items.end(), item,
            [](const ListboxItem* a, const ListboxItem* b) { return a->IsLess(*b); });
    else if (m_sorting == SortDescending)
        at = std::upper_bound(m_items.begin(), m_items.end(), item,
            [](const ListboxItem* a, const ListboxItem* b) { return a->IsGreater(*b); });
    // Taken before the insertion, which may reallocate the vector and invalidate the iterator. In
    // a sorted list upper_bound has placed the new item behind its equals, which matches the
    // stable sort in SetSorting.
    const int index = static_cast<int>(at - m_items.begin());
    item->m_selected = false;
    m_items.insert(at, item);
    // Both indexes keep pointing at the same item: after an insertion at 2, a focus of 2 becomes 3
    // and one of 1 stays. The value -1, meaning none, is below each valid index and is not moved.
    if (m_focusIndex >= index)
        ++m_focusIndex;
    if (m_anchorIndex >= index)
        ++m_anchorIndex;
    contentsChanged(false);
    return index;
}

bool Listbox::RemoveItem(int index)
{
    if (!validIndex(index)) {
        a_log("Listbox::RemoveItem - item index %i is out of range", index);
        return false;
    }
    ListboxItem* const item = m_items[static_cast<std::size_t>(index)];
    // Remembered because the flag is cleared on the next line, while SelectionChanged must wait
    // until the list is consistent again.
    const bool wasSelected = item->m_selected;
    item->m_selected = false;
    m_items.erase(m_items.begin() + index);
    // After removing row 2, an index of 2 becomes -1, 5 becomes 4 and 1 is untouched.
    for (int* kept : {&m_focusIndex, &m_anchorIndex}) {
        if (*kept == index)
            *kept = -1;
        else if (*kept > index)
            --*kept;
    }
    contentsChanged(wasSelected);
    return true;
}

void Listbox::contentsChanged(bool selectionLost)
{
    // The layout comes first, so that subscribers who ask for positions during the events get
    // those of the new rows.
    layoutChanged();
    launch(&Listbox::OnListContentsChanged);
    if (selectionLost)
        launch(&Listbox::OnSelectionChanged);
}

void Listbox::layoutChanged()
{
    long long total = 0;
    for (const ListboxItem* item : m_items)
        total += rowHeight(*item);
    SetContentSize(m_contentWidth, static_cast<float>(total));
    // The rows moved under the offset: find the first visible one anew, and pull the offset
    // back inside the content when it shrank.
    m_firstVisible = 0;
    // Both values are reset because locateFirstRow writes them only when it finds a row, which it
    // does not in an empty list.
    m_firstRowOffset = 0;
    locateFirstRow();
    // Does nothing when the offset is still valid, which is why the first row had to be located
    // separately above.
    SetScrollPosition(m_scrollX, m_scrollY);
}

// ----- selection

bool Listbox::IsItemSelected(int index) const
{
    if (!validIndex(index)) {
        a_log("Listbox::IsItemSelected - item index %i is out of range", index);
        return false;
    }
    return m_items[static_cast<std::size_t>(index)]->m_selected;
}

void Listbox::SetItemSelected(int index, bool selected)
{
    if (!validIndex(index)) {
        a_log("Listbox::SetItemSelected - item index %i is out of range", index);
        return;
    }
    // Touches this one item only: other selected items stay selected even without multiselect.
    // Focus and anchor are the caller's business.
    ListboxItem& item = *m_items[static_cast<std::size_t>(index)];
    if (item.m_selected == selected)
        return;
    item.m_selected = selected;
    launch(&Listbox::OnSelectionChanged);
}

void Listbox::ClearSelection(bool notify)
{
    // Passing false for notify lets a caller combine clearing and selecting into a single event.
    // The focus is dropped, but the anchor for range selection is kept.
    bool cleared = false;
    for (ListboxItem* item : m_items) {
        cleared = cleared || item->m_selected;
        item->m_selected = false;
    }
    m_focusIndex = -1;
    if (cleared && notify)
        launch(&Listbox::OnSelectionChanged);
}

unsigned Listbox::GetSelectedCount() const
{
    // Counted anew on each call, so it costs a walk over all items.
    return static_cast<unsigned>(std::count_if(m_items.begin(), m_items.end(), [](const ListboxItem* item) { return item->m_selected; }));
}

// ----- geometry

int Listbox::GetItemAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return -1;
    // Coordinates are relative to the listbox. With rows of 20 scrolled by 30, the first visible
    // row is 1 at offset -10: y = 5 hits row 1, which ends at 10, and y = 10 hits row 2. Rows of
    // no height are passed over.
    long long start = m_firstRowOffset;
    for (std::size_t i = m_firstVisible; i < m_items.size(); ++i) {
        const long long end = start + rowHeight(*m_items[i]);
        if (end > y)
            return static_cast<int>(i);
        start = end;
    }
    return -1;
}

// A scroll bar may report a negative offset while the content is shorter than its page: that
// shows the list from its top, keeping the first row's offset at 0 or above the top edge.
void Listbox::locateFirstRow()
{
    // Finds the first row that ends below the offset. With rows of 20 and an offset of 30.5, row 0
    // ends at 20 and is skipped; row 1 ends at 40 and is taken, at 20 - 30 = -10.
    const long long top = std::max(0LL, truncated(m_scrollY));
    const float scrollY = std::max(0.0f, m_scrollY);
    long long start = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const long long end = start + rowHeight(*m_items[i]);
        if (static_cast<float>(end) > scrollY) {
            m_firstVisible = static_cast<u32>(i);
            m_firstRowOffset = static_cast<int>(std::max<long long>(start - top, std::numeric_limits<int>::min()));
            return;
        }
        start = end;
    }
}

void Listbox::OnPositionChanged(WidgetEventArgs& args)
{
    // Must come before the event, so that subscribers already see the rows that belong to the new
    // offset.
    locateFirstRow();
    ScrollContainer::OnPositionChanged(args);
}

// ----- modes

void Listbox::SetSorting(int mode)
{
    if (mode == m_sorting)
        return;
    // A stable sort: items that compare equal keep their order, and a comparison that is not a
    // strict ordering cannot make it run outside the sequence.
    if (mode == SortAscending)
        std::stable_sort(m_items.begin(), m_items.end(), [](const ListboxItem* a, const ListboxItem* b) { return a->IsLess(*b); });
    else if (mode == SortDescending)
        std::stable_sort(m_items.begin(), m_items.end(), [](const ListboxItem* a, const ListboxItem* b) { return a->IsGreater(*b); });
    // Later additions are placed by this mode. Switching to SortNone leaves the present order and
    // only makes new items go to the end.
    m_sorting = mode;
    launch(&Listbox::OnSortingModeChanged);
}

void Listbox::SetMultiselect(bool multiselect)
{
    if (multiselect == m_multiselect)
        return;
    // Turning it off does not deselect anything; a plain click later reduces several selected
    // items to one.
    m_multiselect = multiselect;
    launch(&Listbox::OnMultiselectModeChanged);
}

void Listbox::SetInsets(int left, int right, int top, int bottom)
{
    m_leftInset = left;
    m_rightInset = right;
    m_topInset = top;
    m_bottomInset = bottom;
    // Top and bottom insets are part of each row's height, so the content size and the first
    // visible row change with them.
    layoutChanged();
}

void Listbox::SetSelectionColor(u32 argb)
{
    // The argument is packed as alpha, red, green, blue, but stored as red, green, blue, alpha
    // from 0 to 1: 0x80FF0000 becomes 1, 0, 0 and about 0.5.
    m_selectionColor[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    m_selectionColor[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    m_selectionColor[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    m_selectionColor[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

// ----- mouse

void Listbox::selectAfterClick(int index, u32 modifiers)
{
    // The index must be valid; OnMouseDown passes only rows that GetItemAt has found. Ctrl is
    // tested before shift, so it wins when both are held, and without multiselect both act as a
    // plain click.
    const bool ctrl = (modifiers & KeyModCtrl) != 0;
    const bool shift = (modifiers & KeyModShift) != 0;
    ListboxItem& clicked = *m_items[static_cast<std::size_t>(index)];

    if (m_multiselect && ctrl) {
        if (!clicked.m_selected) {
            // Set before the item is selected, because subscribers run inside that call.
            m_anchorIndex = m_focusIndex = index;
            SetItemSelected(index, true);
        } else if (GetSelectedCount() > 1) {
            // The last selected item stays: a ctrl-click never empties the selection.
            m_anchorIndex = m_focusIndex = -1;
            SetItemSelected(index, false);
        }
        return;
    }
    if (m_multiselect && shift) {
        // No anchor yet: the range starts at the clicked item.
        if (!validIndex(m_anchorIndex))
            m_anchorIndex = index;
        // The range runs in either direction and replaces the old selection. The anchor stays:
        // with an anchor of 2, a click on 5 selects 2 to 5, and a further one on 0 selects 0 to 2.
        const int low = std::min(m_anchorIndex, index);
        const int high = std::max(m_anchorIndex, index);
        for (int i = 0; i < GetItemCount(); ++i)
            m_items[static_cast<std::size_t>(i)]->m_selected = i >= low && i <= high;
        m_focusIndex = index;
        launch(&Listbox::OnSelectionChanged);
        return;
    }
    // A click on the only selected item changes nothing and sends no event.
    if (!clicked.m_selected || GetSelectedCount() > 1) {
        // Cleared silently, so that SetItemSelected sends the one event; it would return early if
        // the clicked item were still selected. The focus is set afterwards because clearing
        // resets it.
        ClearSelection(false);
        m_anchorIndex = m_focusIndex = index;
        SetItemSelected(index, true);
    }
}

void Listbox::scrollIntoView(int index)
{
    // A first row cut off at the top has a negative offset, for example -10; adding it scrolls up
    // by exactly the hidden part.
    if (static_cast<u32>(index) == m_firstVisible) {
        if (m_firstRowOffset != 0)
            SetScrollPosition(m_scrollX, m_scrollY + static_cast<float>(m_firstRowOffset));
        return;
    }
    // Adds up the rows down to the clicked one. If it ends at 65 in a view of 50, the list moves
    // by 15, which puts the row's lower edge on the view's.
    long long bottom = m_firstRowOffset;
    for (std::size_t i = m_firstVisible; i <= static_cast<std::size_t>(index) && i < m_items.size(); ++i)
        bottom += rowHeight(*m_items[i]);
    const long long height = GetHeight();
    if (bottom > height)
        SetScrollPosition(m_scrollX, m_scrollY + static_cast<float>(bottom - height));
}

void Listbox::OnMouseDown(MouseEventArgs& args)
{
    // Button 0 alone selects, but the base handler below receives each press, including those that
    // hit no row.
    if (args.button == 0) {
        const int index = GetItemAt(args.x, args.y);
        if (index >= 0) {
            selectAfterClick(index, args.modifiers);
            scrollIntoView(index);
        }
    }
    Widget::OnMouseDown(args);
}

// ----- frame

void Listbox::UpdateSelf(float dt)
{
    Widget::UpdateSelf(dt);
    // Walks by index and reads the size on each pass, so an Update that changes the list leaves no
    // stale iterator behind.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->Update(dt);
}

void Listbox::DrawSelf()
{
    aGraphServer* const graph = GetGraphServer();
    const aRect16 saved = graph ? graph->getViewport() : aRect16{};
    // Intersected with the viewport found here, so a listbox inside a clipped parent does not draw
    // outside it. Partly visible rows at both ends rely on this clipping.
    if (graph)
        graph->setViewport(saved.intersect(GetAbsoluteRect()));

    const long long x0 = GetAbsoluteX() - truncated(m_scrollX);
    const long long bottom = static_cast<long long>(GetAbsoluteY()) + GetHeight();
    const u16 width = GetWidth();
    // Starts at or above the top edge, since the first row's offset is 0 or negative. The loop
    // ends at the first row that begins below the view.
    long long y = static_cast<long long>(GetAbsoluteY()) + m_firstRowOffset;
    for (std::size_t i = m_firstVisible; i < m_items.size() && y < bottom; ++i) {
        ListboxItem& item = *m_items[i];
        const long long height = rowHeight(item);
        // Drawn before the item, so that the item lies over it. It covers the whole row, while the
        // item's own rectangle is reduced by the insets: a width of 200 with insets of 4 and 6
        // leaves 190.
        if (item.m_selected)
            DrawSelection({toCoordinate(x0), toCoordinate(y), width, toExtent(height)});
        item.Draw({toCoordinate(x0 + m_leftInset), toCoordinate(y + m_topInset),
            toExtent(static_cast<long long>(width) - m_leftInset - m_rightInset),
            toExtent(height - m_topInset - m_bottomInset)});
        y += height;
    }

    // The viewport is shared with the other widgets, so it has to be put back.
    if (graph)
        graph->setViewport(saved);
}

void Listbox::DrawSelection(const aRect16& rect)
{
    aGDI* const drawer = GetDrawer();
    if (!drawer)
        return;
    // Packs the stored colour back with alpha in the top byte, the reverse of SetSelectionColor.
    drawer->color = colour_byte(m_selectionColor[3]) << 24 | colour_byte(m_selectionColor[0]) << 16 |
                    colour_byte(m_selectionColor[1]) << 8 | colour_byte(m_selectionColor[2]);
    drawer->drawRect(rect, true);
}

// ----- events

void Listbox::OnListContentsChanged(WidgetEventArgs& args)
{
    // By now the list's own state is complete, so subscribers may query it.
    LaunchEvent("ListContentsChanged", args);
}

void Listbox::OnSelectionChanged(WidgetEventArgs& args)
{
    LaunchEvent("SelectionChanged", args);
}

void Listbox::OnSortingModeChanged(WidgetEventArgs& args)
{
    LaunchEvent("SortingModeChanged", args);
}

void Listbox::OnMultiselectModeChanged(WidgetEventArgs& args)
{
    LaunchEvent("MultiselectModeChanged", args);
}

} // namespace GUI
