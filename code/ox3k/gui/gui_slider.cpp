#include "ox3k/gui/gui_slider.h"

#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GUI {

namespace {

const char* const kEvents[] = {"ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged"};

int lengthOf(const Widget& widget, bool vertical)
{
    return vertical ? widget.GetHeight() : widget.GetWidth();
}

int offsetOf(const Widget& widget, bool vertical)
{
    return vertical ? widget.GetY() : widget.GetX();
}

// The room the thumb has to travel. A thumb longer than its bar has none: the difference must
// not be read as a huge unsigned track that would throw the thumb far outside the bar.
int trackOf(const Widget& self, const Widget& thumb, bool vertical)
{
    return std::max(0, lengthOf(self, vertical) - lengthOf(thumb, vertical));
}

// trunc(value) as a widget coordinate. A value that is not a number (0 / 0 of an empty range)
// or lies beyond the coordinate type must not reach the integer conversion.
int truncated(float value, int low, int high)
{
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<float>(low))
        return low;
    if (value >= static_cast<float>(high))
        return high;
    return static_cast<int>(value);
}

void placeThumb(Widget& thumb, bool vertical, int offset)
{
    const i16 coordinate = static_cast<i16>(std::clamp<int>(offset, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
    if (vertical)
        thumb.SetY(coordinate);
    else
        thumb.SetX(coordinate);
}

// One drag step of the thumb: the new offset on the axis, or -1 when the thumb stays. The
// thumb follows the pointer only while the pointer is on the leading side of the point where
// it was grabbed, and never leaves 0..track. A thumb with no room to travel stays where it is.
int dragStep(const Widget& self, const Widget& thumb, bool vertical, int grab, const MouseEventArgs& mouse)
{
    const int track = lengthOf(self, vertical) - lengthOf(thumb, vertical);
    if (track <= 0)
        return -1;
    const int local = vertical ? mouse.y : mouse.x;
    const int delta = vertical ? mouse.dy : mouse.dx;
    const int offset = offsetOf(thumb, vertical);
    if (delta < 0) {
        if (local > grab || offset < 1)
            return -1;
        return std::max(0, offset + delta);
    }
    if (delta > 0) {
        if (local < grab || offset >= track)
            return -1;
        return std::min(track, offset + delta);
    }
    return -1;
}

const MouseEventArgs* asMouse(const EventArgs& args)
{
    return dynamic_cast<const MouseEventArgs*>(&args);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// What both share

ThumbTrack::ThumbTrack(const std::string& name, float stepValue)
    : Widget(name),
      m_stepValue(stepValue),
      m_onThumbDown(bindMember(this, &ThumbTrack::OnThumbMouseDown)),
      m_onThumbUp(bindMember(this, &ThumbTrack::OnThumbMouseUp)),
      m_onThumbMove(bindMember(this, &ThumbTrack::OnThumbMouseMove)),
      m_onIncClick(bindMember(this, &ThumbTrack::OnIncButtonClick)),
      m_onDecClick(bindMember(this, &ThumbTrack::OnDecButtonClick))
{
    for (const char* event : kEvents)
        AddEvent(event);
    AddProperty("Vertical", &m_propVertical);
    AddProperty("StepValue", &m_propStepValue);
}

// The subscriptions die with the children, which the widget tree deletes after this body.
ThumbTrack::~ThumbTrack() = default;

void ThumbTrack::EndFillProperties()
{
    Widget::EndFillProperties();
    if (m_propVertical.changed)
        m_vertical = m_propVertical.GetBool();
    if (m_propStepValue.changed)
        m_stepValue = m_propStepValue.GetFloat();
}

bool ThumbTrack::findParts(bool unclipped)
{
    m_thumb = GetChild(m_name + "_auto_thumb");
    m_incButton = GetChild(m_name + "_auto_incbtn");
    m_decButton = GetChild(m_name + "_auto_decbtn");
    if (m_thumb) {
        m_thumb->SubscribeEvent("MouseDown", m_onThumbDown.get());
        m_thumb->SubscribeEvent("MouseUp", m_onThumbUp.get());
        m_thumb->SubscribeEvent("MouseMove", m_onThumbMove.get());
    }
    if (m_incButton)
        m_incButton->SubscribeEvent("Click", m_onIncClick.get());
    if (m_decButton)
        m_decButton->SubscribeEvent("Click", m_onDecClick.get());
    if (unclipped) {
        for (Widget* part : {m_thumb, m_incButton, m_decButton})
            if (part)
                part->SetClipByParent(false);
    }
    return m_thumb != nullptr;
}

bool ThumbTrack::OnThumbMouseDown(const EventArgs& args)
{
    const MouseEventArgs* mouse = asMouse(args);
    if (mouse && mouse->button == 0) {
        m_tracking = true;
        m_grabCoordinate = m_vertical ? mouse->y : mouse->x;
        WidgetEventArgs started = widgetArgs();
        OnThumbTrackStarted(started);
    }
    return true;
}

bool ThumbTrack::OnThumbMouseUp(const EventArgs& args)
{
    const MouseEventArgs* mouse = asMouse(args);
    if (mouse && mouse->button == 0) {
        m_tracking = false;
        WidgetEventArgs finished = widgetArgs();
        OnThumbTrackFinished(finished);
    }
    return true;
}

bool ThumbTrack::OnThumbMouseMove(const EventArgs& args)
{
    const MouseEventArgs* mouse = asMouse(args);
    if (!m_tracking || !mouse || !m_thumb)
        return true;
    const int offset = dragStep(*this, *m_thumb, m_vertical, m_grabCoordinate, *mouse);
    if (offset < 0)
        return true;
    placeThumb(*m_thumb, m_vertical, offset);
    m_position = positionAt(offset, lengthOf(*this, m_vertical) - lengthOf(*m_thumb, m_vertical));
    WidgetEventArgs changed = widgetArgs();
    OnPositionChanged(changed);
    return true;
}

bool ThumbTrack::OnIncButtonClick(const EventArgs&)
{
    stepTo(m_position + m_stepValue);
    return true;
}

bool ThumbTrack::OnDecButtonClick(const EventArgs&)
{
    stepTo(m_position - m_stepValue);
    return true;
}

void ThumbTrack::OnThumbTrackStarted(WidgetEventArgs& args)
{
    LaunchEvent("ThumbTrackStarted", args);
}

void ThumbTrack::OnThumbTrackFinished(WidgetEventArgs& args)
{
    LaunchEvent("ThumbTrackFinished", args);
}

void ThumbTrack::OnPositionChanged(WidgetEventArgs& args)
{
    LaunchEvent("PositionChanged", args);
}

// ---------------------------------------------------------------------------------------------
// Slider

Slider::Slider(const std::string& name) : ThumbTrack(name, 0.1f) {}

bool Slider::IsKindOf(const std::string& className) const
{
    return className == "Slider";
}

void Slider::Initialize()
{
    Widget::Initialize();
    if (!findParts(false))
        a_log("Slider::Initialize - Thumb for slider '%s' not found", m_name.c_str());
}

float Slider::positionAt(int offset, int track) const
{
    return static_cast<float>(offset) / static_cast<float>(track);
}

void Slider::SetPosition(float position)
{
    if (position != m_position) {
        // A position that is not a number would stay outside 0..1 through every comparison.
        if (std::isnan(position) || position < 0)
            position = 0;
        else if (position > 1)
            position = 1;
        m_position = position;
        if (m_thumb) {
            const int track = trackOf(*this, *m_thumb, m_vertical);
            placeThumb(*m_thumb, m_vertical, truncated(static_cast<float>(track) * m_position, 0, track));
        }
    }
    WidgetEventArgs args = widgetArgs();
    OnPositionChanged(args);
}

// ---------------------------------------------------------------------------------------------
// Scrollbar

Scrollbar::Scrollbar(const std::string& name) : ThumbTrack(name, 0)
{
    AddProperty("Stretch", &m_propStretch);
    AddProperty("AutoHide", &m_propAutoHide);
}

void Scrollbar::EndFillProperties()
{
    ThumbTrack::EndFillProperties();
    if (m_propStretch.changed)
        m_stretch = m_propStretch.GetBool();
    if (m_propAutoHide.changed)
        m_autoHide = m_propAutoHide.GetBool();
}

bool Scrollbar::IsKindOf(const std::string& className) const
{
    return className == "Scrollbar";
}

void Scrollbar::Initialize()
{
    Widget::Initialize();
    if (!findParts(true))
        a_log("Scrollbar::Initialize - Thumb for scrollbar '%s' not found", m_name.c_str());
}

float Scrollbar::positionAt(int offset, int track) const
{
    return (m_contentSize - m_pageSize) * static_cast<float>(offset) / static_cast<float>(track);
}

void Scrollbar::SetPosition(float position)
{
    const float range = m_contentSize - m_pageSize;
    // The lower bound first: a content smaller than its page gives a negative range, and any
    // request of 0 or more then yields that negative offset, which the scrolling widgets read
    // as "no scroll".
    if (std::isnan(position) || position < 0)
        position = 0;
    else if (position > range)
        position = range;
    if (position == m_position)
        return;
    m_position = position;
    if (m_thumb) {
        // An empty range (content equal to the page) leaves the thumb at the start instead of
        // dividing by zero.
        const int track = trackOf(*this, *m_thumb, m_vertical);
        const int offset = range != 0 ? truncated(m_position / range * static_cast<float>(track), 0, track) : 0;
        placeThumb(*m_thumb, m_vertical, offset);
    }
    WidgetEventArgs args = widgetArgs();
    OnPositionChanged(args);
}

void Scrollbar::SetContentSize(float size)
{
    m_contentSize = size;
    updateThumb();
}

void Scrollbar::SetPageSize(float size)
{
    m_pageSize = size;
    updateThumb();
}

void Scrollbar::updateThumb()
{
    if (m_thumb)
        placeThumb(*m_thumb, m_vertical, 0);

    // A page of 0 never holds the content (the ratio is infinite or not a number).
    const float ratio = m_contentSize / m_pageSize;
    const bool fits = !(std::isnan(ratio) || ratio > 1);
    if (!fits) {
        if (m_thumb && m_stretch) {
            const int length = truncated(static_cast<float>(lengthOf(*this, m_vertical)) / ratio, 0, std::numeric_limits<u16>::max());
            if (m_vertical)
                m_thumb->SetHeight(static_cast<u16>(length));
            else
                m_thumb->SetWidth(static_cast<u16>(length));
        }
        SetVisible(true);
    } else if (m_autoHide) {
        SetVisible(false);
    } else if (m_stretch) {
        if (m_thumb) {
            if (m_vertical)
                m_thumb->SetHeight(GetHeight());
            else
                m_thumb->SetWidth(GetWidth());
        }
    } else {
        if (m_thumb)
            m_thumb->SetVisible(false);
        if (m_incButton)
            m_incButton->SetEnabled(false);
        if (m_decButton)
            m_decButton->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll bars of other widgets

Scrollbar* adopt_scrollbar(Widget& owner, Scrollbar* bar, Subscriber* handler, EventConnection*& connection)
{
    if (!bar)
        return nullptr;
    bar->SetParent(&owner);
    if (bar->GetParent() != &owner)
        return nullptr;
    connection = bar->SubscribeEvent("PositionChanged", handler);
    return bar;
}

void release_scrollbar(const Widget& owner, Scrollbar*& bar, EventConnection*& connection)
{
    if (owner.HasChild(bar) && connection && connection->event)
        connection->event->Unsubscribe(connection->subscriber);
    bar = nullptr;
    connection = nullptr;
}

} // namespace GUI
