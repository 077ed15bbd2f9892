// GUI::ScrollContainer and GUI::Listbox: a widget that shows part of a larger area through
// optional scroll bars, and the vertical list of items built on it.
//
// A scroll container keeps a content size and a scroll offset (scroll x, scroll y) within it.
// Its scroll bars are optional children found by name in Initialize (recursively, names without
// case): <own name>_auto_hscroll and <own name>_auto_vscroll, each a GUI::Scrollbar. Dragging a
// bar moves the container (the bar's position is taken as it is); SetScrollPosition moves the
// container and its bars together, clamped to the content. Without bars the container only
// keeps its own offset. The container is abstract: subclasses draw the visible part.
//
// A list box (script type "listbox") shows GUI::ListboxItem objects one row each, top to
// bottom. A row is trunc(item height) + top inset + bottom inset high (never less than 0) and
// as wide as the list box; the item draws itself in its row less the insets, and a selected row
// first gets a filled rectangle of the selection colour behind it. Clicks select: one item at a
// time, or with Multiselect ctrl-click toggles and shift-click selects a range from the anchor.
// A clicked row that is partly hidden is scrolled into view. Items may be kept sorted
// ascending (IsLess) or descending (IsGreater); among items that compare equal the earlier one
// stays first.
//
// Script properties of the list box (read when the section set them):
//   Sorting         "ascend" or "descend" (any letter case); anything else: unsorted
//   Multiselect     "%i", non-zero allows several selected items
//   Bounds          "%x %x %x %x": left, right, top, bottom insets, hexadecimal ("10" is 16)
//   SelectionColor  "%x": 0xAARRGGBB, default FFFFFFFF
//
// Events (each launched with a WidgetEventArgs whose window is the widget):
//   "PositionChanged"         the scroll offset changed (both classes)
//   "ListContentsChanged"     an item was added or removed
//   "SelectionChanged"        the selection changed (a shift-click reports once, even when
//                             the range was already selected)
//   "SortingModeChanged", "MultiselectModeChanged"
//
// Items are not owned: whoever adds an item keeps it alive until it is removed or the list box
// is destroyed. An item's height is read on every walk of the rows, but the content height that
// scrolling is clamped to is summed only when an item is added or removed or the insets change.
//
// Main thread only. Item handlers (Draw, Update, the comparisons) must not add or remove items.
#pragma once

#include "ox3k/gui/gui_slider.h"
#include "ox3k/gui/gui_widget.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI {

class ScrollContainer : public Widget {
public:
    explicit ScrollContainer(const std::string& name);
    // Unsubscribes from the scroll bars that are still in this widget's subtree.
    ~ScrollContainer() override;

    const char* GetClassName() const override { return "ScrollContainer"; }
    // True for "ScrollContainer", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    // Finds the scroll bars, listens to their "PositionChanged" and lets them draw outside this
    // widget (ClipByParent off). A child of the right name that is not a Scrollbar is ignored.
    void Initialize() override;
    // The bars' page sizes follow the width (horizontal) and the height (vertical).
    void OnSized(WidgetEventArgs& args) override;
    void DrawSelf() override = 0;

    // Clamps each coordinate to 0..content - own size (0 when the content is smaller; a value
    // that is not a number reads as 0). When the result differs from the current offset, moves
    // the bars, stores it and calls OnPositionChanged once.
    void SetScrollPosition(float x, float y);
    float GetScrollX() const { return m_scrollX; }
    float GetScrollY() const { return m_scrollY; }
    float GetContentWidth() const { return m_contentWidth; }
    float GetContentHeight() const { return m_contentHeight; }
    Scrollbar* GetHScrollbar() const { return m_hScroll; }
    Scrollbar* GetVScrollbar() const { return m_vScroll; }

    // Subscribers of the bars' "PositionChanged": the offset on that axis becomes the bar's
    // position, then OnPositionChanged. Ignored (false) while the container moves its bars.
    virtual bool OnHScrollPositionChanged(const EventArgs& args);
    virtual bool OnVScrollPositionChanged(const EventArgs& args);
    // Launches "PositionChanged".
    virtual void OnPositionChanged(WidgetEventArgs& args);

protected:
    // Stores the size of the whole scrollable area and gives it to the bars. The offset is not
    // clamped again here.
    void SetContentSize(float width, float height);

    Scrollbar* m_hScroll = nullptr;
    Scrollbar* m_vScroll = nullptr;
    float m_contentWidth = 0;
    float m_contentHeight = 0;
    float m_scrollX = 0;
    float m_scrollY = 0;
    bool m_updating = false;

private:
    Scrollbar* findBar(const char* suffix);
    bool isDescendant(const Widget* widget) const;

    std::unique_ptr<MemberBinder<ScrollContainer>> m_onHScroll, m_onVScroll;
};

// One row of a list box. The list box asks it for its height, has it draw itself and tick once
// a frame, and orders items with the two comparisons.
class ListboxItem {
public:
    struct Size {
        float width = 0;
        float height = 0; // the only part the list box uses
    };

    virtual ~ListboxItem() = default;

    virtual Size GetSize() const = 0;
    // rect: the row in back-buffer pixels, less the list box's insets.
    virtual void Draw(const aRect16& rect) = 0;
    virtual void Update(float dt) = 0;
    // This item goes before other in descending order.
    virtual bool IsGreater(const ListboxItem& other) const = 0;
    // This item goes before other in ascending order.
    virtual bool IsLess(const ListboxItem& other) const = 0;

    // Selected in the list box that holds it; written only by that list box.
    bool IsSelected() const { return m_selected; }

private:
    friend class Listbox;
    bool m_selected = false;
};

class Listbox : public ScrollContainer {
public:
    enum Sorting { SortAscending = 0, SortDescending = 1, SortNone = 2 };

    explicit Listbox(const std::string& name);
    ~Listbox() override;

    // Reads Sorting, Multiselect, Bounds and SelectionColor when the section set them.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Listbox"; }
    // True for "Listbox" and "ScrollContainer", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    // The container's, then the bars' page sizes from the width and height.
    void Initialize() override;
    // Rows from the first visible one down to the bottom edge, clipped to the list box.
    void DrawSelf() override;
    // The widget's per-frame work, then Update on every item in order.
    void UpdateSelf(float dt) override;
    bool CanTakeFocus() const override { return true; }
    // A left press selects (see the header comment) and scrolls the clicked row into view, then
    // the widget's handling (event "MouseDown", click counting, focus).
    void OnMouseDown(MouseEventArgs& args) override;
    // Finds the first visible row for the new offset, then launches "PositionChanged".
    void OnPositionChanged(WidgetEventArgs& args) override;

    // Items. AddItem appends the item (null or an item already in the list is refused), or
    // with sorting on puts it after the items that do not go after it; returns its index or -1.
    // RemoveItem takes the item at index out of the list (the item is not deleted); an index
    // outside 0..count - 1 logs "Listbox::RemoveItem - item index %i is out of range".
    // Both launch "ListContentsChanged", and "SelectionChanged" when a selected item left.
    int AddItem(ListboxItem* item);
    bool RemoveItem(int index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at index, or null outside 0..count - 1.
    ListboxItem* GetItem(int index) const;
    // The row height of the item at index: trunc(item height) + top + bottom, at least 0.
    int GetRowHeight(int index) const;

    // Selection. An index outside 0..count - 1 (negative ones too) logs
    // "Listbox::IsItemSelected - item index %i is out of range" (false) or
    // "Listbox::SetItemSelected - item index %i is out of range" (nothing changes).
    bool IsItemSelected(int index) const;
    // Launches "SelectionChanged" when the flag changes.
    void SetItemSelected(int index, bool selected);
    // Clears every flag and the focus index; with notify, launches "SelectionChanged" when a
    // flag was set.
    void ClearSelection(bool notify);
    unsigned GetSelectedCount() const;
    int GetFocusIndex() const { return m_focusIndex; }
    int GetAnchorIndex() const { return m_anchorIndex; }

    // The item under (x, y) relative to the list box's top-left, or -1.
    int GetItemAt(int x, int y) const;
    unsigned GetFirstVisibleIndex() const { return m_firstVisible; }
    int GetFirstRowOffset() const { return m_firstRowOffset; }

    // Modes. Each setter launches its event only when the mode changes. SetSorting reorders the
    // items for modes 0 and 1; the focus and anchor indices are not moved with them.
    void SetSorting(int mode);
    int GetSorting() const { return m_sorting; }
    void SetMultiselect(bool multiselect);
    bool GetMultiselect() const { return m_multiselect; }

    // Insets in pixels between a row's edges and the rectangle its item draws in. The rows are
    // measured again (content height, first visible row).
    void SetInsets(int left, int right, int top, int bottom);
    int GetLeftInset() const { return m_leftInset; }
    int GetRightInset() const { return m_rightInset; }
    int GetTopInset() const { return m_topInset; }
    int GetBottomInset() const { return m_bottomInset; }

    // 0xAARRGGBB; each byte / 255 into red, green, blue, alpha.
    void SetSelectionColor(u32 argb);
    const float* GetSelectionColor() const { return m_selectionColor; }

    // Fills the rectangle (back-buffer pixels) in the selection colour.
    virtual void DrawSelection(const aRect16& rect);
    // Each launches the event of its name.
    virtual void OnListContentsChanged(WidgetEventArgs& args);
    virtual void OnSelectionChanged(WidgetEventArgs& args);
    virtual void OnSortingModeChanged(WidgetEventArgs& args);
    virtual void OnMultiselectModeChanged(WidgetEventArgs& args);

protected:
    std::vector<ListboxItem*> m_items;
    int m_sorting = SortNone;
    bool m_multiselect = false;
    i32 m_rightInset = 0;
    i32 m_leftInset = 0;
    i32 m_bottomInset = 0;
    i32 m_topInset = 0;
    int m_focusIndex = -1;
    int m_anchorIndex = -1;
    u32 m_firstVisible = 0;
    int m_firstRowOffset = 0;
    float m_selectionColor[4] = {1, 1, 1, 1};
    Property m_propSorting, m_propMultiselect, m_propBounds, m_propSelectionColor;

private:
    bool validIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    long long rowHeight(const ListboxItem& item) const;
    void locateFirstRow();
    void contentsChanged(bool selectionLost);
    // Sums the content height again and finds the first visible row for the current offset.
    void layoutChanged();
    void selectAfterClick(int index, u32 modifiers);
    void scrollIntoView(int index);
    void launch(void (Listbox::*handler)(WidgetEventArgs&));
};

} // namespace GUI
