/*
 * Implements the base node of the GUI tree: geometry, state, input, script properties and drawing.
 * A parent lists its children twice: m_children, in the order they were added, serves updates,
 * name searches and destruction; m_zOrder, from back to front, serves drawing, picking and
 * hotkeys. Positions are relative to the parent, while font, visibility, enabled state and alpha
 * are found by walking up the parents. Script values wait in the properties until
 * EndFillProperties copies changed ones into the live members. Sounds, fonts and the cursor come
 * through m_host, which may be null.
 */
#include "ox3k/gui/gui_widget.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_format_wide.h"
#include "ox3k/util/a_locale.h"

#include <algorithm>
#include <limits>

namespace GUI {

namespace {

// The platform's double-click time, in milliseconds.
constexpr float kSystemDoubleClickMs = 500.0f;

} // namespace

// Clamps to 0..255 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
u32 colour_byte(float value)
{
    if (value >= 1)
        return 255;
    // Written as a negated test so that a NaN, which fails every comparison, gives 0 and never
    // reaches the cast.
    if (!(value > 0))
        return 0;
    return static_cast<u32>(value * 255 + 0.5f);
}

// The array is in the order red, green, blue, alpha, and alpha scales only its last entry. {1,
// 0.5, 0, 1} with alpha 0.5 gives 0x80FF8000.
u32 colour_argb(const float (&colour)[4], float alpha)
{
    return colour_byte(colour[3] * alpha) << 24 | colour_byte(colour[0]) << 16 | colour_byte(colour[1]) << 8
        | colour_byte(colour[2]);
}

// Reverse of colour_argb at alpha 1. The top byte needs no mask, since the shift of an unsigned
// value fills with zeros.
void colour_floats(u32 argb, float (&out)[4])
{
    out[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    out[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction

Widget::Widget(const std::string& name) : m_multiClickTime(kSystemDoubleClickMs / 1000.0f), m_name(name)
{
    // The On... handlers below pass these names to LaunchEvent, so a new event needs both an entry
    // here and a matching launch.
    static const char* const kEvents[] = {"FocusGain", "FocusLost", "Hide", "Show", "Enabled", "Disabled",
        "MouseEnter", "MouseLeave", "MouseDown", "MouseUp", "MouseMove", "MouseWheel", "Click", "DoubleClick",
        "TripleClick", "KeyDown", "KeyUp", "KeyPress", "TextChanged", "FontChanged", "Moved", "Sized",
        "BeginRender", "EndRender"};
    for (const char* event : kEvents)
        AddEvent(event);

    // Registering a property only makes it known to scripts by name. To have an effect, its value
    // must also be taken over somewhere, for most of these by a branch in EndFillProperties.
    AddProperty("AreaRect", &m_propAreaRect);
    AddProperty("Region", &m_propRegion);
    AddProperty("Visible", &m_propVisible);
    AddProperty("Enabled", &m_propEnabled);
    AddProperty("Static", &m_propStatic);
    AddProperty("MouseAutoRepeat", &m_propMouseAutoRepeat);
    AddProperty("FadeInTime", &m_propFadeInTime);
    AddProperty("FadeOutTime", &m_propFadeOutTime);
    AddProperty("SoundMove", &m_propSoundMove);
    AddProperty("SoundClick", &m_propSoundClick);
    AddProperty("Parent", &m_propParent);
    AddProperty("Font", &m_propFont);
    AddProperty("FontSize", &m_propFontSize);
    AddProperty("Text", &m_propText);
    AddProperty("Alpha", &m_propAlpha);
    AddProperty("InheritsAlpha", &m_propInheritsAlpha);
    AddProperty("RiseOnClick", &m_propRiseOnClick);
    AddProperty("AutoRepeatDelay", &m_propAutoRepeatDelay);
    AddProperty("AutoRepeatRate", &m_propAutoRepeatRate);
    AddProperty("AlwaysOnTop", &m_propAlwaysOnTop);
    AddProperty("HorizontalAlign", &m_propHorizontalAlign);
    AddProperty("VerticalAlign", &m_propVerticalAlign);
    AddProperty("NotifyRender", &m_propNotifyRender);
    AddProperty("MultiClick", &m_propMultiClick);
    AddProperty("MultiClickTime", &m_propMultiClickTime);
    AddProperty("Modal", &m_propModal);
    AddProperty("Cursor", &m_propCursor);
    AddProperty("ClipByParent", &m_propClipByParent);
    AddProperty("Tag", &m_propTag);
    AddProperty("Hotkey", &m_propHotkey);
}

Widget::~Widget()
{
    // Whoever deletes an attached widget may have forgotten to detach it; a parent left holding
    // a dangling child would draw and pick freed memory.
    if (m_parent)
        m_parent->RemoveChild(this);
    // Runs while m_host is still set. RemoveChild does not clear a child's host, so a child
    // deleted here can still hand back its own sounds.
    DestroyChildren();
    // The host may already be gone (widgets outliving the GUI server): then there is nobody to
    // hand the sounds back to or to forget this widget.
    if (WidgetHost* host = m_host) {
        if (m_clickSound)
            host->ReleaseSound(m_clickSound);
        if (m_moveSound)
            host->ReleaseSound(m_moveSound);
        host->ResetFocusAndHover();
    }
    m_clickSound = nullptr;
    m_moveSound = nullptr;
}

bool Widget::IsKindOf(const std::string&) const
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Script properties

namespace {

// The results 0, 1 and 2 are the cases anchorOffset works with: near side, middle and far side.
int readAlign(const std::string& text, const char* center, const char* far)
{
    if (platform::asciiEqualNoCase(text, center))
        return 1;
    if (platform::asciiEqualNoCase(text, far))
        return 2;
    return 0; // the near word and any other
}

// The host's text table comes first, with the value as key. A value not found there, or a widget
// without a host, shows the value itself, read as UTF-8.
std::u16string localisedText(WidgetHost* host, const std::string& value)
{
    if (host) {
        if (const std::u16string* found = host->FindText(value))
            return *found;
    }
    return a_utf8_string_to_wide(value);
}

} // namespace

// The widget holds the new sound until the next replaceSound or its destructor releases it through
// the host.
void Widget::replaceSound(aSound*& slot, const std::string& name)
{
    WidgetHost* host = m_host;
    // A second section naming the sound again must not leak the earlier clone.
    if (slot && host)
        host->ReleaseSound(slot);
    slot = host ? host->NewSound(name) : nullptr;
}

// Takes over only properties marked as changed, so a second script section leaves the rest as they
// were. Font, font size, text, enabled and visible go through their setters and can raise events;
// the other members are assigned directly.
void Widget::EndFillProperties()
{
    PropertySet::EndFillProperties();
    WidgetHost* host = m_host;

    // Assigned without SetArea, so a script area raises neither Moved nor Sized.
    if (m_propAreaRect.changed)
        m_area = m_propAreaRect.GetRect();
    if (m_propRegion.changed)
        m_region = host ? host->GetRegion(m_propRegion.value) : nullptr;
    if (m_propSoundMove.changed)
        replaceSound(m_moveSound, m_propSoundMove.value);
    if (m_propSoundClick.changed)
        replaceSound(m_clickSound, m_propSoundClick.value);
    if (m_propFont.changed)
        SetFont(host ? host->GetFont(m_propFont.value) : nullptr);
    if (m_propFontSize.changed)
        SetFontSize(m_propFontSize.GetFloat());
    // The setters call their handlers at once. A handler run from here still sees the old values
    // of whatever is copied further down, such as alpha, tag and cursor.
    if (m_propText.changed)
        SetText(localisedText(m_host, m_propText.value));
    if (m_propEnabled.changed)
        SetEnabled(m_propEnabled.GetBool());
    if (m_propVisible.changed)
        SetVisible(m_propVisible.GetBool());
    if (m_propStatic.changed)
        m_static = m_propStatic.GetBool();
    if (m_propMouseAutoRepeat.changed)
        m_mouseAutoRepeat = m_propMouseAutoRepeat.GetBool();
    if (m_propAutoRepeatDelay.changed)
        m_autoRepeatDelay = m_propAutoRepeatDelay.GetFloat();
    if (m_propAutoRepeatRate.changed)
        m_autoRepeatRate = m_propAutoRepeatRate.GetFloat();
    if (m_propFadeInTime.changed)
        m_fadeInTime = m_propFadeInTime.GetFloat();
    if (m_propFadeOutTime.changed)
        m_fadeOutTime = m_propFadeOutTime.GetFloat();
    if (m_propHorizontalAlign.changed)
        m_horizontalAlign = readAlign(m_propHorizontalAlign.value, "center", "right");
    if (m_propVerticalAlign.changed)
        m_verticalAlign = readAlign(m_propVerticalAlign.value, "center", "bottom");
    if (m_propAlwaysOnTop.changed)
        m_alwaysOnTop = m_propAlwaysOnTop.GetBool();
    if (m_propRiseOnClick.changed)
        m_riseOnClick = m_propRiseOnClick.GetBool();
    if (m_propNotifyRender.changed)
        m_notifyRender = m_propNotifyRender.GetBool();
    if (m_propMultiClick.changed)
        m_multiClick = m_propMultiClick.GetBool();
    if (m_propMultiClickTime.changed)
        m_multiClickTime = m_propMultiClickTime.GetFloat();
    if (m_propModal.changed)
        m_modal = m_propModal.GetBool();
    if (m_propCursor.changed)
        m_cursorName = m_propCursor.value;
    if (m_propClipByParent.changed)
        m_clipByParent = m_propClipByParent.GetBool();
    if (m_propTag.changed)
        m_tag = m_propTag.GetInt();
    if (m_propAlpha.changed)
        m_alpha = m_propAlpha.GetFloat();
    if (m_propInheritsAlpha.changed)
        m_inheritsAlpha = m_propInheritsAlpha.GetBool();
    // Key and modifiers are replaced together, so text that parse_hotkey rejects also removes the
    // earlier hotkey.
    if (m_propHotkey.changed) {
        const Hotkey hotkey = parse_hotkey(m_propHotkey.value);
        m_hotkeyKey = hotkey.key;
        m_hotkeyModifiers = hotkey.modifiers;
    }
}

// ---------------------------------------------------------------------------------------------
// Frame work

void Widget::Initialize()
{
    // Clears the press count and the focus flag without raising FocusLost.
    m_clickCount = 0;
    m_hasFocus = false;
}

// Updates this widget before its children.
void Widget::Update(float dt)
{
    UpdateSelf(dt);
    // The count is taken once, so a child added during the loop waits for the next update. The
    // second test guards the index when an update removes children.
    const std::size_t count = m_children.size();
    for (std::size_t i = 0; i < count && i < m_children.size(); ++i)
        m_children[i]->Update(dt);
}

void Widget::UpdateSelf(float dt)
{
    if (m_hovered) {
        // A time of 0 means an instant change, and it must be caught here because the other branch
        // divides by it.
        if (m_fadeInTime == 0)
            m_hoverFade = 1;
        else
            m_hoverFade = std::min(1.0f, m_hoverFade + dt / m_fadeInTime);
    } else {
        if (m_fadeOutTime == 0)
            m_hoverFade = 0;
        else
            m_hoverFade = std::max(0.0f, m_hoverFade - dt / m_fadeOutTime);
    }
    m_timeSinceLastPress += dt;
}

// Raises BeginRender, draws this widget, then its children, then raises EndRender. Children
// therefore cover their parent.
void Widget::Render()
{
    if (!IsVisible())
        return;
    aGraphServer* graph = GetGraphServer();
    const aRect16 saved = graph ? graph->getViewport() : aRect16{};
    const aRect16 absolute = GetAbsoluteRect();

    WidgetEventArgs begin = widgetArgs();
    OnBeginRender(begin);
    DrawSelf();

    bool clipped = false;
    const std::size_t count = m_zOrder.size();
    // Goes from back to front, so the last child ends up on top. As in Update, a child's drawing
    // may change the list while the loop runs.
    for (std::size_t i = 0; i < count && i < m_zOrder.size(); ++i) {
        Widget* child = m_zOrder[i];
        // The viewport changes only when a child's clipping differs from the previous child's.
        // Clipped children get the saved viewport cut by this widget's rectangle, so nested clips
        // can only get narrower.
        if (child->m_clipByParent != clipped) {
            clipped = child->m_clipByParent;
            if (graph)
                graph->setViewport(clipped ? saved.intersect(absolute) : saved);
        }
        child->Render();
    }
    // The caller goes on drawing with the viewport it had before, so a clip left by the last child
    // must not remain.
    if (clipped && graph)
        graph->setViewport(saved);

    WidgetEventArgs end = widgetArgs();
    OnEndRender(end);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Widget::OnMouseEnter(WidgetEventArgs& args)
{
    // UpdateSelf reads this flag to fade in; it is set before the event so that a handler sees the
    // new state.
    m_hovered = true;
    LaunchEvent("MouseEnter", args);
}

void Widget::OnMouseLeave(WidgetEventArgs& args)
{
    m_hovered = false;
    LaunchEvent("MouseLeave", args);
}

void Widget::OnMouseMove(MouseEventArgs& args)
{
    // Set on each move, since the pointer may have come from a widget with another cursor.
    if (WidgetHost* host = m_host)
        host->SetMouseCursor(m_cursorName);
    LaunchEvent("MouseMove", args);
    // Any movement makes the next press count from one.
    m_timeSinceLastPress = m_multiClickTime + 1;
}

// Counts quick presses of the left button and then takes the focus, which happens for any button.
void Widget::OnMouseDown(MouseEventArgs& args)
{
    LaunchEvent("MouseDown", args);
    if (args.button == 0) {
        // With a time of 0.5, presses at 0, 0.3 and 0.6 seconds count 1, 2 and 3, and a fourth
        // starts again at 1. With m_multiClick off, each press counts as 1.
        if (!m_multiClick || m_clickCount >= 3 || m_timeSinceLastPress > m_multiClickTime)
            m_clickCount = 0;
        ++m_clickCount;
        // Double and triple clicks fire on the press, while a single click waits for the release
        // in OnMouseUp.
        if (m_clickCount == 2)
            OnDoubleClick(args);
        else if (m_clickCount == 3)
            OnTripleClick(args);
        // The time allowed runs from press to press, not from the first one.
        m_timeSinceLastPress = 0;
    }
    if (WidgetHost* host = m_host)
        host->SetFocus(this);
}

void Widget::OnMouseUp(MouseEventArgs& args)
{
    LaunchEvent("MouseUp", args);
    // A click needs the release to lie inside the widget, so dragging off cancels it. The count
    // test keeps the release of a double or triple press from also raising Click.
    if (args.button == 0 && m_clickCount == 1 && HitTestLocal(args.x, args.y))
        OnClick(args);
}

// The base widget does nothing here and raises no event.
void Widget::OnCaptureEnded(MouseEventArgs&) {}

void Widget::OnMouseWheel(MouseEventArgs& args)
{
    LaunchEvent("MouseWheel", args);
}

// Reached from a mouse release and from DispatchHotkey. The hotkey path sets no position, so code
// here should not rely on args.x or args.y.
void Widget::OnClick(MouseEventArgs& args)
{
    if (m_clickSound)
        m_clickSound->play(false);
    LaunchEvent("Click", args);
}

void Widget::OnDoubleClick(MouseEventArgs& args)
{
    LaunchEvent("DoubleClick", args);
}

void Widget::OnTripleClick(MouseEventArgs& args)
{
    LaunchEvent("TripleClick", args);
}

void Widget::OnFocusGain(WidgetEventArgs& args)
{
    // Set before the event, so a handler asking for the state gets the new one.
    m_hasFocus = true;
    LaunchEvent("FocusGain", args);
}

void Widget::OnFocusLost(WidgetEventArgs& args)
{
    m_hasFocus = false;
    LaunchEvent("FocusLost", args);
}

void Widget::OnKeyDown(KeybEventArgs& args)
{
    LaunchEvent("KeyDown", args);
}

void Widget::OnKeyUp(KeybEventArgs& args)
{
    LaunchEvent("KeyUp", args);
}

void Widget::OnKeyPress(KeybEventArgs& args)
{
    LaunchEvent("KeyPress", args);
}

void Widget::OnEnabled(WidgetEventArgs& args)
{
    LaunchEvent("Enabled", args);
}

void Widget::OnDisabled(WidgetEventArgs& args)
{
    LaunchEvent("Disabled", args);
}

void Widget::OnShow(WidgetEventArgs& args)
{
    LaunchEvent("Show", args);
}

void Widget::OnHide(WidgetEventArgs& args)
{
    LaunchEvent("Hide", args);
}

void Widget::OnTextChanged(WidgetEventArgs& args)
{
    LaunchEvent("TextChanged", args);
}

void Widget::OnFontChanged(WidgetEventArgs& args)
{
    LaunchEvent("FontChanged", args);
}

void Widget::OnMoved(WidgetEventArgs& args)
{
    LaunchEvent("Moved", args);
}

void Widget::OnSized(WidgetEventArgs& args)
{
    LaunchEvent("Sized", args);
}

void Widget::OnBeginRender(WidgetEventArgs& args)
{
    // These two would fire in each frame for each drawn widget, so they are launched only where
    // m_notifyRender asks for them.
    if (m_notifyRender)
        LaunchEvent("BeginRender", args);
}

void Widget::OnEndRender(WidgetEventArgs& args)
{
    if (m_notifyRender)
        LaunchEvent("EndRender", args);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Widget::SetArea(const aRect16& area)
{
    // Both comparisons must come before the assignment. Saving them also keeps the second event
    // right when the Moved handler changes the area again. An unchanged area raises nothing.
    const bool moved = area.x != m_area.x || area.y != m_area.y;
    const bool sized = area.width != m_area.width || area.height != m_area.height;
    m_area = area;
    if (moved) {
        WidgetEventArgs args = widgetArgs();
        OnMoved(args);
    }
    if (sized) {
        WidgetEventArgs args = widgetArgs();
        OnSized(args);
    }
}

// This and the setters below go through SetArea, so the change test and the events live in one
// place.
void Widget::SetPosition(i16 x, i16 y)
{
    SetArea({x, y, m_area.width, m_area.height});
}

void Widget::SetSize(u16 width, u16 height)
{
    SetArea({m_area.x, m_area.y, width, height});
}

void Widget::SetX(i16 x)
{
    SetArea({x, m_area.y, m_area.width, m_area.height});
}

void Widget::SetY(i16 y)
{
    SetArea({m_area.x, y, m_area.width, m_area.height});
}

void Widget::SetWidth(u16 width)
{
    SetArea({m_area.x, m_area.y, width, m_area.height});
}

void Widget::SetHeight(u16 height)
{
    SetArea({m_area.x, m_area.y, m_area.width, height});
}

namespace {

// Moves the origin, not the widget's own middle. In a parent 200 wide, align 1 gives 100; a widget
// 40 wide therefore needs x = -20 to stand centred, from 80 to 120.
int anchorOffset(int align, int parentSize)
{
    switch (align) {
    case 1:
        return parentSize / 2;
    case 2:
        return parentSize;
    default:
        return 0;
    }
}

} // namespace

// Position inside the parent after alignment. Without a parent there is nothing to align to, so
// the plain x is used.
int Widget::GetAnchoredX() const
{
    if (!m_parent)
        return m_area.x;
    return m_area.x + anchorOffset(m_horizontalAlign, m_parent->m_area.width);
}

int Widget::GetAnchoredY() const
{
    if (!m_parent)
        return m_area.y;
    return m_area.y + anchorOffset(m_verticalAlign, m_parent->m_area.height);
}

// Adds up the anchored positions as far as the root, so moving a parent carries its children along
// without touching their m_area.
int Widget::GetAbsoluteX() const
{
    return GetAnchoredX() + (m_parent ? m_parent->GetAbsoluteX() : 0);
}

int Widget::GetAbsoluteY() const
{
    return GetAnchoredY() + (m_parent ? m_parent->GetAbsoluteY() : 0);
}

aRect16 Widget::GetAbsoluteRect() const
{
    return {static_cast<i16>(GetAbsoluteX()), static_cast<i16>(GetAbsoluteY()), m_area.width, m_area.height};
}

// Scales a point in widget coordinates to the region's mask, which may have another size: x 100 on
// a widget 200 wide with a mask 50 wide asks for mask column 25.
bool Widget::regionContains(u32 x, u32 y) const
{
    WidgetHost* host = m_host;
    // A region nobody can answer for behaves as one without a mask: never hit. A widget of no
    // width or height contains nothing (and must not divide by zero).
    if (!host || !m_region || m_area.width == 0 || m_area.height == 0)
        return false;
    u32 maskWidth = 0;
    u32 maskHeight = 0;
    host->GetRegionSize(*m_region, maskWidth, maskHeight);
    // Multiplied in 64 bits before dividing, since the product can exceed 32 bits.
    const u64 maskX = static_cast<u64>(x) * maskWidth / m_area.width;
    const u64 maskY = static_cast<u64>(y) * maskHeight / m_area.height;
    // Negative coordinates arrive as huge unsigned numbers: -1 on a widget 100 wide with a mask
    // 200 wide gives 8589934590. Narrowed to 32 bits, such a value would be a different column.
    if (maskX > 0xFFFFFFFFu || maskY > 0xFFFFFFFFu)
        return false;
    return host->RegionContains(*m_region, static_cast<u32>(maskX), static_cast<u32>(maskY));
}

bool Widget::HitTestLocal(int x, int y) const
{
    // The right and bottom borders lie outside: a width of 10 accepts x from 0 to 9. With a
    // region, the mask alone decides.
    if (!m_region)
        return x >= 0 && x < m_area.width && y >= 0 && y < m_area.height;
    return regionContains(static_cast<u32>(x), static_cast<u32>(y));
}

// ---------------------------------------------------------------------------------------------
// State

void Widget::SetEnabled(bool enabled)
{
    // Setting the same state again raises no event. Children keep their own flag and get no event;
    // they find out through the walk in IsEnabled.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    WidgetEventArgs args = widgetArgs();
    if (enabled)
        OnEnabled(args);
    else
        OnDisabled(args);
}

void Widget::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    WidgetEventArgs args = widgetArgs();
    if (visible)
        OnShow(args);
    else
        OnHide(args);
}

bool Widget::IsEnabled(bool thisOnly) const
{
    if (thisOnly)
        return m_enabled;
    // One disabled ancestor is enough to disable the widget, though its own flag stays set and
    // counts again once the ancestor is enabled.
    for (const Widget* w = this; w; w = w->m_parent) {
        if (!w->m_enabled)
            return false;
    }
    return true;
}

bool Widget::IsVisible(bool thisOnly) const
{
    if (thisOnly)
        return m_visible;
    // Hiding a parent hides the whole branch below it without changing any child's flag.
    for (const Widget* w = this; w; w = w->m_parent) {
        if (!w->m_visible)
            return false;
    }
    return true;
}

float Widget::GetAlpha(bool thisOnly) const
{
    if (thisOnly || !m_inheritsAlpha || !m_parent)
        return m_alpha;
    return m_alpha * m_parent->GetAlpha(false);
}

void Widget::SetFontSize(float size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    WidgetEventArgs args = widgetArgs();
    OnFontChanged(args);
}

float Widget::GetFontSize(bool thisOnly) const
{
    if (thisOnly)
        return m_fontSize;
    // A size of 0 means not set, so the nearest ancestor with a size decides. The result is 0 when
    // nobody has one.
    for (const Widget* w = this; w; w = w->m_parent) {
        if (w->m_fontSize != 0)
            return w->m_fontSize;
    }
    return 0;
}

// Unlike SetFontSize, this raises FontChanged even when the same font is set again.
void Widget::SetFont(aFont* font)
{
    m_font = font;
    WidgetEventArgs args = widgetArgs();
    OnFontChanged(args);
}

aFont* Widget::GetFont(bool thisOnly) const
{
    if (thisOnly)
        return m_font;
    // A null font means inherited from the nearest ancestor that has one.
    for (const Widget* w = this; w; w = w->m_parent) {
        if (w->m_font)
            return w->m_font;
    }
    return nullptr;
}

void Widget::SetText(const std::u16string& text)
{
    m_text = text;
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
}

void Widget::SetTextFormat(const char16_t* format, ...)
{
    // One buffer for all widgets, as the text is copied out at once.
    static char16_t buffer[kTextFormatCapacity];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = a_format_wide(buffer, kTextFormatCapacity, format, args);
    va_end(args);
    // The string is complete before SetText calls its handler, so a handler that formats another
    // text can overwrite the shared buffer without harm to this one.
    SetText(std::u16string(buffer, length));
}

// ---------------------------------------------------------------------------------------------
// Tree

void Widget::AddChild(Widget* child)
{
    // A widget cannot hold itself or one of its ancestors: the walks would never end. Only a
    // widget with children can be an ancestor, so adding a leaf (every widget a script adds)
    // needs no walk, and building a tree costs the same at any depth.
    if (!child || child == this)
        return;
    if (!child->m_children.empty()) {
        for (const Widget* w = m_parent; w; w = w->m_parent) {
            if (w == child)
                return;
        }
    }
    // Also runs when the child is already here, which moves it to the end of both lists instead of
    // listing it twice.
    if (child->m_parent)
        child->m_parent->RemoveChild(child);
    child->m_parent = this;
    // Passed on only when there is a host, so building a branch before attaching it does not wipe
    // a host already set in the child.
    if (m_host)
        child->SetHost(m_host);
    m_children.push_back(child);
    InsertIntoZOrder(child, false);
}

// Covers the whole branch, with its own stack in place of recursion, so a deep tree does not use
// up the call stack. Null is allowed and cuts the branch off from the host.
void Widget::SetHost(WidgetHost* host)
{
    std::vector<Widget*> stack{this};
    while (!stack.empty()) {
        Widget* widget = stack.back();
        stack.pop_back();
        widget->m_host = host;
        stack.insert(stack.end(), widget->m_children.begin(), widget->m_children.end());
    }
}

aGraphServer* Widget::GetGraphServer() const
{
    return m_host ? m_host->GetGraphServer() : nullptr;
}

aGDI* Widget::GetDrawer()
{
    aGraphServer* const graph = GetGraphServer();
    if (!graph)
        return nullptr;
    // The drawer is bound to one graph server, so it is kept between calls and built anew when the
    // host offers another server.
    if (!m_drawer || m_drawerGraph != graph) {
        m_drawer = std::make_unique<aGDI>(graph);
        m_drawerGraph = graph;
    }
    return m_drawer.get();
}

// Unlinks without deleting, so the caller now has to look after the child. The child keeps its
// m_host. A widget that is not a child here is left alone.
void Widget::RemoveChild(Widget* child)
{
    RemoveFromZOrder(child);
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) {
        m_children.erase(it);
        child->m_parent = nullptr;
    }
}

// The first test makes sure that m_parent is set when parent is null. AddChild takes the widget
// out of its old parent, and it may refuse, in which case the old parent stays.
void Widget::SetParent(Widget* parent)
{
    if (parent == m_parent)
        return;
    if (parent)
        parent->AddChild(this);
    else
        m_parent->RemoveChild(this);
}

void Widget::BringToFront()
{
    if (!m_parent)
        return;
    m_parent->RemoveFromZOrder(this);
    m_parent->InsertIntoZOrder(this, false);
}

// Raises the clicked widget and each ancestor that asks for it within its own parent, so a click
// deep inside a window can bring the window forward.
void Widget::RaiseOnClick()
{
    for (Widget* w = this; w; w = w->m_parent) {
        if (w->m_riseOnClick && w->m_parent)
            w->BringToFront();
    }
}

// Keeps m_zOrder in two groups: ordinary children first, always-on-top ones behind them at the
// end. Front and back are meant within the child's own group.
void Widget::InsertIntoZOrder(Widget* child, bool toBack)
{
    if (!child)
        return;
    // One entry per child: a second would draw and pick it twice.
    RemoveFromZOrder(child);
    if (!toBack) {
        if (child->m_alwaysOnTop) {
            m_zOrder.push_back(child);
            return;
        }
        // Steps back over the on-top group: in a list of two ordinary children and one on top, a
        // new ordinary child goes in at index 2.
        std::size_t pos = m_zOrder.size();
        while (pos > 0 && m_zOrder[pos - 1]->m_alwaysOnTop)
            --pos;
        m_zOrder.insert(m_zOrder.begin() + static_cast<std::ptrdiff_t>(pos), child);
        return;
    }
    if (!child->m_alwaysOnTop) {
        m_zOrder.insert(m_zOrder.begin(), child);
        return;
    }
    // The back of the on-top group is just before its first member, or the end of the list if the
    // group is empty.
    const auto firstOnTop =
        std::find_if(m_zOrder.begin(), m_zOrder.end(), [](const Widget* w) { return w->m_alwaysOnTop; });
    m_zOrder.insert(firstOnTop, child);
}

void Widget::RemoveFromZOrder(Widget* child)
{
    const auto it = std::find(m_zOrder.begin(), m_zOrder.end(), child);
    if (it != m_zOrder.end())
        m_zOrder.erase(it);
}

bool Widget::HasChild(const Widget* widget) const
{
    return widget && std::find(m_children.begin(), m_children.end(), widget) != m_children.end();
}

// Searches depth first: a match below the first child is found before a later direct child of the
// same name.
Widget* Widget::GetChild(std::string_view name, bool recursive) const
{
    for (Widget* child : m_children) {
        if (platform::asciiEqualNoCase(child->m_name, name))
            return child;
        if (recursive) {
            if (Widget* found = child->GetChild(name, true))
                return found;
        }
    }
    return nullptr;
}

// Takes x and y relative to this widget's top left corner and returns the frontmost match. Null
// means that no child was hit, even if the point lies in this widget itself.
Widget* Widget::GetChildAt(int x, int y, bool recursive, bool skipStatic) const
{
    if (!IsVisible())
        return nullptr;
    const std::size_t count = m_zOrder.size();
    const aRect16 own{0, 0, m_area.width, m_area.height};
    for (std::size_t i = count; i-- > 0;) {
        if (i >= m_zOrder.size())
            continue;
        Widget* child = m_zOrder[i];
        // Skipping comes before the modal test, so a hidden or skipped static child does not block
        // those behind it, and its own children are not searched either.
        if (!child->m_visible || (skipStatic && child->m_static))
            continue;
        const int ax = child->GetAnchoredX();
        const int ay = child->GetAnchoredY();
        if (recursive) {
            // Descendants come first, and are tried even when the point lies outside the child,
            // since they may stick out of it. With x 50 and the child at 30, they are asked about
            // 20.
            if (Widget* found = child->GetChildAt(x - ax, y - ay, true, skipStatic))
                return found;
        }
        aRect16 rect{static_cast<i16>(ax), static_cast<i16>(ay), child->m_area.width, child->m_area.height};
        // A clipped child can be hit only where it can be seen, inside this widget.
        if (child->m_clipByParent)
            rect = rect.intersect(own);
        if (rect.isInside(static_cast<i16>(x), static_cast<i16>(y))
            && (!child->m_region || child->regionContains(static_cast<u32>(x - ax), static_cast<u32>(y - ay))))
            return child;
        // A modal child that was missed still hides its siblings further back from the pointer.
        if (child->m_modal)
            return nullptr;
    }
    return nullptr;
}

// Offers the key to the children from front to back and then to this widget, and stops at the
// first one that takes it.
bool Widget::DispatchHotkey(int key, u32 modifiers)
{
    const std::size_t count = m_zOrder.size();
    for (std::size_t i = count; i-- > 0;) {
        if (i >= m_zOrder.size())
            continue;
        Widget* child = m_zOrder[i];
        if (!child->m_visible)
            continue;
        if (child->m_enabled && child->DispatchHotkey(key, modifiers))
            return true;
        // Ends the search among the siblings behind, even when the modal child is disabled. This
        // widget's own hotkey is still tried after the loop.
        if (child->m_modal)
            break;
    }
    // The low three modifier bits must match exactly, so a hotkey for Ctrl and S does not react to
    // Ctrl, Shift and S.
    if (m_hotkeyKey != 0 && m_hotkeyKey == key && static_cast<int>(modifiers & 7u) == m_hotkeyModifiers) {
        // A hotkey stands for a left click: subclasses that act on the left button only must
        // see button 0.
        MouseEventArgs args;
        args.window = this;
        args.handled = true;
        args.modifiers = modifiers;
        args.button = 0;
        OnClick(args);
        return true;
    }
    return false;
}

void Widget::DestroyChildren()
{
    while (!m_children.empty()) {
        Widget* child = m_children.front();
        // Unlinking first shortens the list, which ends the loop, and leaves the child without a
        // parent, so its destructor does not try to remove it again.
        RemoveChild(child);
        // A child kept alive may outlive the host too (the GUI server deletes its root last).
        if (child->m_deleteWithParent)
            delete child;
        else
            child->SetHost(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Hotkeys

const KeyName key_name_table[kKeyNameCount] = {
    {"0", 11}, {"1", 2}, {"2", 3}, {"3", 4}, {"4", 5}, {"5", 6}, {"6", 7}, {"7", 8}, {"8", 9}, {"9", 10},
    {"a", 30}, {"b", 48}, {"c", 46}, {"d", 32}, {"e", 18}, {"f", 33}, {"g", 34}, {"h", 35}, {"i", 23},
    {"j", 36}, {"k", 37}, {"l", 38}, {"m", 50}, {"n", 49}, {"o", 24}, {"p", 25}, {"q", 16}, {"r", 19},
    {"s", 31}, {"t", 20}, {"u", 22}, {"v", 47}, {"w", 17}, {"x", 45}, {"y", 21}, {"z", 44},
    {"f1", 59}, {"f2", 60}, {"f3", 61}, {"f4", 62}, {"f5", 63}, {"f6", 64}, {"f7", 65}, {"f8", 66},
    {"f9", 67}, {"f10", 68}, {"f11", 87}, {"f12", 88},
    {"num0", 82}, {"num1", 79}, {"num2", 80}, {"num3", 81}, {"num4", 75}, {"num5", 76}, {"num6", 77},
    {"num7", 71}, {"num8", 72}, {"num9", 73}, {"numenter", 156}, {"num+", 78}, {"num/", 181},
    {"num.", 83}, {"num*", 55}, {"num-", 74},
    {"'", 40}, {"`", 41}, {"/", 53}, {"\\", 43}, {".", 52}, {"-", 12}, {"=", 13}, {"[", 26}, {"]", 27},
    {";", 39},
    {"backspace", 14}, {"capslock", 58}, {"scrolllock", 70}, {"numlock", 69}, {"insert", 210},
    {"delete", 211}, {"left", 203}, {"right", 205}, {"up", 200}, {"down", 208}, {"end", 207}, {"esc", 1},
    {"home", 199}, {"enter", 28}, {"pageup", 201}, {"pagedown", 209}, {"pause", 197}, {"lctrl", 29},
    {"rctrl", 157}, {"lalt", 56}, {"ralt", 184}, {"lshift", 42}, {"rshift", 54}, {"tab", 15},
    {"space", 57},
};

namespace {

bool isHotkeySeparator(char c)
{
    return c == '|' || c == ' ' || c == '\t';
}

// The word compared over its own length: "c" is a short form of "ctrl", "ctrlx" is nothing.
bool isModifierWord(std::string_view word, std::string_view name)
{
    // An empty word would match here, which is why parse_hotkey drops empty words beforehand.
    return word.size() <= name.size() && platform::asciiEqualNoCase(word, name.substr(0, word.size()));
}

} // namespace

// The last word names the key and those before it are modifiers, so the text must end with the
// key: "ctrl|shift|s" gives key 31 with both modifiers, "f5" gives 63 with none.
Hotkey parse_hotkey(std::string_view text)
{
    Hotkey hotkey;
    int modifiers = 0;
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        // Also reached after a trailing separator or blank, as in "ctrl|", because the word before
        // it was already taken as a modifier.
        if (pos >= text.size())
            return {}; // no key word: no hotkey
        const std::size_t start = pos;
        while (pos < text.size() && !isHotkeySeparator(text[pos]))
            ++pos;
        const std::string_view word = text.substr(start, pos - start);
        // Something follows this word, so it can only be a modifier. In "ctrl | s" the bar after
        // the blank yields an empty word, which is passed over.
        if (pos < text.size()) {
            ++pos; // the separator
            // An empty word (two separators in a row) is no word, so it is no modifier either.
            if (word.empty())
                continue;
            // Short forms work, so "s|a" means Shift with the key a. A word that fits none of the
            // three is ignored, and the key still counts.
            if (isModifierWord(word, "shift"))
                modifiers |= KeyModShift;
            else if (isModifierWord(word, "alt"))
                modifiers |= KeyModAlt;
            else if (isModifierWord(word, "ctrl"))
                modifiers |= KeyModCtrl;
            continue;
        }
        for (const KeyName& entry : key_name_table) {
            if (platform::asciiEqualNoCase(word, entry.name)) {
                hotkey.key = entry.key;
                hotkey.modifiers = modifiers;
                return hotkey;
            }
        }
        // The last word is not in the table, so the modifiers found before it are dropped too.
        return {};
    }
}

} // namespace GUI
