// GUI::Slider and GUI::Scrollbar: compound widgets that turn the dragging of a child "thumb"
// along a track into a number.
//
// Neither draws anything itself; what the user sees are the children that the GUI script puts
// inside, found by name in Initialize (recursively, names without case):
//   <own name>_auto_thumb    the dragged thumb (required; without it the widget logs a line
//                            and only stores positions)
//   <own name>_auto_incbtn   optional button stepping toward the end
//   <own name>_auto_decbtn   optional button stepping toward the start
// The thumb's own rectangle (relative to its parent) is the visible position: the widget moves
// it along one axis (x, or y when Vertical) and leaves the other coordinate alone.
//
// A slider holds a position in 0..1 (volume settings). A scroll bar holds the offset of a page
// within a content (the scrolling widgets own one each, call SetPageSize when resized,
// SetContentSize when their content changes and SetPosition to scroll, and listen to its
// "PositionChanged"). The scroll bar's position lies in 0..content - page; when the content is
// smaller than the page that range is negative and a request of 0 or more yields
// content - page (callers read a negative offset as 0).
//
// Events (each launched with a WidgetEventArgs whose window is the slider or scroll bar):
//   "ThumbTrackStarted"  a left press on the thumb begins a drag
//   "ThumbTrackFinished" the left button is released over the captured thumb
//   "PositionChanged"    slider: after every SetPosition and every drag step;
//                        scroll bar: when SetPosition changes the value, and every drag step
//
// The thumb is never moved outside its track, and a thumb longer than its bar (or a bar whose
// range is empty) leaves the thumb at the start rather than dividing by zero.
//
// Main thread only. The children belong to the widget tree; the subscriptions made in
// Initialize live as long as this widget (the children die with it).
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <memory>
#include <string>

namespace GUI {

// What the slider and the scroll bar share: the parts, the thumb's drag, the arrow buttons'
// steps and the three events. Not a kind of its own.
class ThumbTrack : public Widget {
public:
    ~ThumbTrack() override;

    // Reads Vertical ("%i", non-zero is true) and StepValue ("%f") when the section set them.
    void EndFillProperties() override;

    float GetPosition() const { return m_position; }
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    float GetStepValue() const { return m_stepValue; }
    void SetStepValue(float step) { m_stepValue = step; }
    bool IsTracking() const { return m_tracking; }

    // The parts found by Initialize (null when absent).
    Widget* GetThumb() const { return m_thumb; }
    Widget* GetIncButton() const { return m_incButton; }
    Widget* GetDecButton() const { return m_decButton; }

    // Subscribers of the thumb's "MouseDown", "MouseUp", "MouseMove" and the buttons' "Click"
    // (the records are the children's MouseEventArgs). Each returns true.
    virtual bool OnThumbMouseDown(const EventArgs& args);
    virtual bool OnThumbMouseUp(const EventArgs& args);
    virtual bool OnThumbMouseMove(const EventArgs& args);
    // SetPosition(position +/- StepValue).
    virtual bool OnIncButtonClick(const EventArgs& args);
    virtual bool OnDecButtonClick(const EventArgs& args);
    // Launch the event of the same name.
    virtual void OnThumbTrackStarted(WidgetEventArgs& args);
    virtual void OnThumbTrackFinished(WidgetEventArgs& args);
    virtual void OnPositionChanged(WidgetEventArgs& args);

protected:
    ThumbTrack(const std::string& name, float stepValue);

    // Finds the thumb and the arrow buttons and subscribes to them; unclipped: each part found
    // may draw outside the widget. False when there is no thumb.
    bool findParts(bool unclipped);
    // The position of a thumb dragged to offset along a track of that length (> 0).
    virtual float positionAt(int offset, int track) const = 0;
    // The kind's own SetPosition, for the arrow buttons.
    virtual void stepTo(float position) = 0;

    Widget* m_incButton = nullptr;
    Widget* m_decButton = nullptr;
    Widget* m_thumb = nullptr;
    int m_grabCoordinate = 0;
    bool m_tracking = false;
    bool m_vertical = false;
    float m_position = 0;
    float m_stepValue = 0;
    Property m_propVertical, m_propStepValue;

private:
    std::unique_ptr<MemberBinder<ThumbTrack>> m_onThumbDown, m_onThumbUp, m_onThumbMove, m_onIncClick,
        m_onDecClick;
};

class Slider : public ThumbTrack {
public:
    explicit Slider(const std::string& name);

    const char* GetClassName() const override { return "Slider"; }
    // True only for "Slider", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    // Finds the thumb and the arrow buttons and subscribes to them. Logs
    // "Slider::Initialize - Thumb for slider '<name>' not found" when there is no thumb.
    void Initialize() override;

    // Clamps to 0..1, stores, moves the thumb to trunc(track * position) and always launches
    // "PositionChanged" (also when the value did not change; then the thumb is not moved).
    void SetPosition(float position);
    // The widget's own placement, SetPosition(x, y), stays reachable.
    using Widget::SetPosition;

protected:
    float positionAt(int offset, int track) const override;
    void stepTo(float position) override { SetPosition(position); }
};

class Scrollbar : public ThumbTrack {
public:
    explicit Scrollbar(const std::string& name);

    // Reads Vertical, StepValue, Stretch and AutoHide when the section set them.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Scrollbar"; }
    // True only for "Scrollbar", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    // Finds the parts, subscribes to them and turns ClipByParent off on each part found so that
    // they may draw outside the bar. Logs
    // "Scrollbar::Initialize - Thumb for scrollbar '<name>' not found" when there is no thumb.
    void Initialize() override;

    // Clamps to 0 and then to content - page (in that order); when the result differs from the
    // stored offset, stores it, moves the thumb and launches "PositionChanged".
    void SetPosition(float position);
    using Widget::SetPosition;
    // Each stores its value and updates the thumb: back to the start of the track, its length
    // proportional to page / content (Stretch), and the bar hidden while the content fits
    // (AutoHide); see the source for the cases.
    void SetContentSize(float size);
    void SetPageSize(float size);
    float GetContentSize() const { return m_contentSize; }
    float GetPageSize() const { return m_pageSize; }

    bool GetAutoHide() const { return m_autoHide; }
    void SetAutoHide(bool autoHide) { m_autoHide = autoHide; }
    bool GetStretch() const { return m_stretch; }
    void SetStretch(bool stretch) { m_stretch = stretch; }

protected:
    float positionAt(int offset, int track) const override;
    void stepTo(float position) override { SetPosition(position); }

    float m_pageSize = 0;
    float m_contentSize = 0;
    bool m_autoHide = false;
    bool m_stretch = true;
    Property m_propStretch, m_propAutoHide;

private:
    void updateThumb();
};

// Scroll bars held by scrolling widgets (static text, memo). adopt_scrollbar makes the bar the
// owner's child and subscribes the handler to its "PositionChanged"; null, holding nothing,
// without a bar or when the bar is an ancestor of the owner (it cannot become its child).
Scrollbar* adopt_scrollbar(Widget& owner, Scrollbar* bar, Subscriber* handler, EventConnection*& connection);
// Lets go of a held bar: unsubscribes only while the bar is still the owner's child (a bar taken
// away may be gone), then forgets bar and connection.
void release_scrollbar(const Widget& owner, Scrollbar*& bar, EventConnection*& connection);

} // namespace GUI
