// GUI::Widget: the base of every element of the GUI, a rectangle in a tree of widgets.
//
// A widget has a name, 30 script properties (PropertySet) and 24 named events (EventSet), and
// the behaviour every widget shares: anchoring to its parent, visibility, enabled state and
// alpha inherited down the tree, a font and font size looked up the tree, a z-order among
// siblings with always-on-top and modal children, hit testing (optionally through a bitmap
// region), hotkeys, click counting (double and triple clicks), a hover fade, a click sound and
// clipping of children to their parent while drawing. Subclasses draw themselves in DrawSelf.
//
// THE HOST SEAM. Everything a widget needs from outside itself (focus and hover bookkeeping,
// the mouse cursor, fonts, regions, images, styles, sounds and texts by name, and the graph
// server it draws through) it asks of its GUI::WidgetHost, an interface defined below and
// implemented by the GUI server. The server gives itself to every widget it creates; a widget
// attached to a parent takes its parent's host, and one that outlives its parent's destruction
// loses it. Without a host every such call is skipped and the lookups give null: widgets then
// work on their own, which is what the tests and tools use. Regions are known to the widget
// only as GUI::Region*; their size and mask are asked of the host, which owns them.
//
// Ownership. The tree does not own by itself: a parent's destruction (DestroyChildren) deletes
// the children whose delete-with-parent flag is set, which is the default, and only detaches
// the others. A widget that the game creates and holds itself (e.g. in a std::shared_ptr) must
// have SetDeleteWithParent(false) before it is attached. A widget destroyed while attached
// detaches itself from its parent first.
//
// Main thread only. Handlers must not add, remove or delete children of a widget while its
// Update, Render, GetChildAt or DispatchHotkey walks them.
#pragma once

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/gui/gui_property_set.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class aFont;
class aGDI;
class aGraphServer;
class aImage;
class aSound;

namespace GUI {

class Region;
class Style;
class Widget;

// What a widget asks of the GUI server. Every lookup may return null; the server logs its own
// lines for unknown names.
class WidgetHost {
public:
    virtual ~WidgetHost() = default;

    // Named shared resources (not owned by the widget).
    virtual aFont* GetFont(const std::string& name) = 0;
    virtual Region* GetRegion(const std::string& name) = 0;
    virtual aImage* GetImage(const std::string& name) = 0;
    virtual Style* GetStyle(const std::string& name) = 0;
    // The text of a key in the text tables (default group), or null when it has none. Logs
    // nothing.
    virtual const std::u16string* FindText(const std::string& key) = 0;
    // The graph server the widgets draw through (render state, clipping, primitives).
    virtual aGraphServer* GetGraphServer() = 0;
    // The top of the host's widget tree.
    virtual Widget* GetRoot() const = 0;
    // A new clone of the named sound that the widget owns until it gives it back.
    virtual aSound* NewSound(const std::string& name) = 0;
    virtual void ReleaseSound(aSound* clone) = 0;

    // Region hit testing: the mask size and whether the mask pixel (x, y) is inside
    // (GUI::Region::Contains: false outside the mask or without one).
    virtual void GetRegionSize(const Region& region, u32& width, u32& height) = 0;
    virtual bool RegionContains(const Region& region, u32 x, u32 y) = 0;

    // Focus, hover and cursor bookkeeping.
    virtual void SetFocus(Widget* widget) = 0;
    virtual void ResetFocusAndHover() = 0;
    virtual void SetMouseCursor(const std::string& name) = 0;
};

// Hotkey names: the key-name table (99 names with DirectInput key codes, in table order) and
// the reader of a hotkey text such as "ctrl|s" or "shift|alt|f4".
struct KeyName {
    const char* name;
    int key;
};
inline constexpr std::size_t kKeyNameCount = 99;
extern const KeyName key_name_table[kKeyNameCount];

struct Hotkey {
    int key = 0;       // DirectInput key code, 0 = none
    int modifiers = 0; // KeyModifiers bits 1, 2, 4
};
// Words are separated by '|', blanks and tabs; every word followed by a separator is a
// modifier matched case-insensitively over its own length against "shift", "alt", "ctrl" (so
// "c" is ctrl); the last word is looked up in the key-name table. An unknown key gives key 0.
Hotkey parse_hotkey(std::string_view text);

// A colour component or alpha as the GUI turns it into a byte: 255 at 1 or more, 0 at 0 or less
// (and for a value that is not a number), else value x 255 + 0.5 truncated.
u32 colour_byte(float value);
// A float colour (r, g, b, a; 0..1) as an ARGB word, its alpha multiplied by alpha, and an ARGB
// word as a float colour.
u32 colour_argb(const float (&colour)[4], float alpha = 1);
void colour_floats(u32 argb, float (&out)[4]);

class Widget : public PropertySet, public EventSet {
public:
    enum HorizontalAlign { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    enum VerticalAlign { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

    // The shared buffer of SetTextFormat, in wide characters (terminator included).
    static constexpr std::size_t kTextFormatCapacity = 2000;

    explicit Widget(const std::string& name);
    ~Widget() override;

    // Converts the changed widget properties; subclasses call this first.
    void EndFillProperties() override;

    // Identity.
    virtual const char* GetClassName() const { return "Widget"; }
    // False here; a subclass answers true for its own class name and its bases' up to (not
    // including) "Widget", compared exactly.
    virtual bool IsKindOf(const std::string& className) const;
    const std::string& GetName() const { return m_name; }
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Frame work.
    // Clears the click count and the focus flag; compound widgets find their parts here.
    virtual void Initialize();
    // UpdateSelf, then every child in creation order, visible or not.
    virtual void Update(float dt);
    // Draws the widget and its subtree when it is visible with its parent chain.
    virtual void Render();
    virtual void DrawSelf() {}
    // Hover fade and click timer.
    virtual void UpdateSelf(float dt);
    virtual bool CanTakeFocus() const { return false; }

    // Handlers: each launches the event of its name (after the work said beside it).
    virtual void OnMouseEnter(WidgetEventArgs& args); // sets hovered
    virtual void OnMouseLeave(WidgetEventArgs& args); // clears hovered
    // Shows the widget's cursor, launches "MouseMove", then makes the next press count anew.
    virtual void OnMouseMove(MouseEventArgs& args);
    // Click counting (double and triple clicks on the left button), then asks for the focus.
    virtual void OnMouseDown(MouseEventArgs& args);
    // A left release inside the widget after exactly one counted press is a click.
    virtual void OnMouseUp(MouseEventArgs& args);
    // The server's capture ends at a release that this widget, disabled while the button was
    // down, does not get as "MouseUp": kinds that push, drag or track end that state here. No
    // event is launched; nothing happens in the base.
    virtual void OnCaptureEnded(MouseEventArgs& args);
    virtual void OnMouseWheel(MouseEventArgs& args);
    // Plays the click sound, if any, then launches "Click".
    virtual void OnClick(MouseEventArgs& args);
    virtual void OnDoubleClick(MouseEventArgs& args);
    virtual void OnTripleClick(MouseEventArgs& args);
    virtual void OnFocusGain(WidgetEventArgs& args); // sets has-focus
    virtual void OnFocusLost(WidgetEventArgs& args); // clears has-focus
    virtual void OnKeyDown(KeybEventArgs& args);
    virtual void OnKeyUp(KeybEventArgs& args);
    // A character typed while the widget has the focus (KeybEventArgs::unicode).
    virtual void OnKeyPress(KeybEventArgs& args);
    virtual void OnEnabled(WidgetEventArgs& args);
    virtual void OnDisabled(WidgetEventArgs& args);
    virtual void OnShow(WidgetEventArgs& args);
    virtual void OnHide(WidgetEventArgs& args);
    virtual void OnTextChanged(WidgetEventArgs& args);
    virtual void OnFontChanged(WidgetEventArgs& args);
    virtual void OnMoved(WidgetEventArgs& args);
    virtual void OnSized(WidgetEventArgs& args);
    // Launch "BeginRender" / "EndRender" only while NotifyRender is on.
    virtual void OnBeginRender(WidgetEventArgs& args);
    virtual void OnEndRender(WidgetEventArgs& args);

    // Geometry. x, y are relative to the parent's anchor point.
    // Stores the area, then calls OnMoved if x or y changed and OnSized if the size changed.
    void SetArea(const aRect16& area);
    void SetPosition(i16 x, i16 y);
    void SetSize(u16 width, u16 height);
    void SetX(i16 x);
    void SetY(i16 y);
    void SetWidth(u16 width);
    void SetHeight(u16 height);
    const aRect16& GetArea() const { return m_area; }
    i16 GetX() const { return m_area.x; }
    i16 GetY() const { return m_area.y; }
    u16 GetWidth() const { return m_area.width; }
    u16 GetHeight() const { return m_area.height; }
    // The position in the parent's coordinates after the alignment to the parent.
    int GetAnchoredX() const;
    int GetAnchoredY() const;
    // Back-buffer coordinates.
    int GetAbsoluteX() const;
    int GetAbsoluteY() const;
    aRect16 GetAbsoluteRect() const;
    // x, y relative to the widget's top-left; through the region when there is one (stretched
    // over the widget). A region with no host to ask, or a widget of no width or height, is
    // never hit.
    bool HitTestLocal(int x, int y) const;

    int GetHorizontalAlign() const { return m_horizontalAlign; }
    int GetVerticalAlign() const { return m_verticalAlign; }
    void SetHorizontalAlign(int align) { m_horizontalAlign = align; }
    void SetVerticalAlign(int align) { m_verticalAlign = align; }

    // State. Unless thisOnly, enabled and visible also need every ancestor's flag.
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    bool IsEnabled(bool thisOnly = false) const;
    bool IsVisible(bool thisOnly = false) const;
    // Unless thisOnly, multiplied by the parent's while inherits alpha is on.
    float GetAlpha(bool thisOnly = false) const;
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool GetInheritsAlpha() const { return m_inheritsAlpha; }
    void SetInheritsAlpha(bool inherits) { m_inheritsAlpha = inherits; }

    // Fonts: size 0 and a null font mean "the parent chain's" (unless thisOnly).
    void SetFontSize(float size);
    float GetFontSize(bool thisOnly = false) const;
    void SetFont(aFont* font);
    aFont* GetFont(bool thisOnly = false) const;

    // Text: both always launch "TextChanged".
    void SetText(const std::u16string& text);
    // Formats into one shared buffer of kTextFormatCapacity wide characters (see format_wide);
    // a longer result is cut.
    void SetTextFormat(const char16_t* format, ...);
    const std::u16string& GetText() const { return m_text; }

    // The host this widget asks for shared things, or null.
    WidgetHost* GetHost() const { return m_host; }
    // Gives the widget and its whole subtree the host (null takes it away).
    void SetHost(WidgetHost* host);
    // The host's graph server, or null.
    aGraphServer* GetGraphServer() const;

    // Tree.
    Widget* GetParent() const { return m_parent; }
    // Adopts the child: detaches it from its current parent, appends it to the children and
    // puts it at the front of the z-order (behind any always-on-top siblings); the child's
    // subtree takes this widget's host when it has one. A null child, the widget itself or one
    // of its ancestors is refused: the tree must stay a tree.
    void AddChild(Widget* child);
    // Removes the child from the z-order and, when it is one of the children, detaches it.
    void RemoveChild(Widget* child);
    void SetParent(Widget* parent);
    void BringToFront();
    // Raises this widget and each ancestor with rise-on-click to the front of its parent.
    void RaiseOnClick();
    void InsertIntoZOrder(Widget* child, bool toBack);
    void RemoveFromZOrder(Widget* child);
    // Depth-first in creation order, names without case.
    Widget* GetChild(std::string_view name, bool recursive = true) const;
    // The widget is one of this widget's own children. Compares addresses only, so a pointer
    // that may have gone stale can be asked about.
    bool HasChild(const Widget* widget) const;
    // The front-most child under (x, y) relative to this widget's top-left; null when none.
    Widget* GetChildAt(int x, int y, bool recursive = true, bool skipStatic = false) const;
    // Offers a newly pressed key to the subtree's hotkeys; true when one took it.
    bool DispatchHotkey(int key, u32 modifiers);
    // Detaches every child and deletes those with delete-with-parent set; the others lose their
    // host.
    void DestroyChildren();
    // Creation order, and back-to-front drawing order.
    const std::vector<Widget*>& GetChildren() const { return m_children; }
    const std::vector<Widget*>& GetZOrder() const { return m_zOrder; }
    bool GetDeleteWithParent() const { return m_deleteWithParent; }
    void SetDeleteWithParent(bool deleteWithParent) { m_deleteWithParent = deleteWithParent; }

    // Flags and settings (script properties of the same names).
    bool IsStatic() const { return m_static; }
    void SetStatic(bool isStatic) { m_static = isStatic; }
    bool IsMouseAutoRepeat() const { return m_mouseAutoRepeat; }
    void SetMouseAutoRepeat(bool repeat) { m_mouseAutoRepeat = repeat; }
    float GetAutoRepeatRate() const { return m_autoRepeatRate; }
    void SetAutoRepeatRate(float rate) { m_autoRepeatRate = rate; }
    float GetAutoRepeatDelay() const { return m_autoRepeatDelay; }
    void SetAutoRepeatDelay(float delay) { m_autoRepeatDelay = delay; }
    bool IsAlwaysOnTop() const { return m_alwaysOnTop; }
    void SetAlwaysOnTop(bool onTop) { m_alwaysOnTop = onTop; }
    float GetFadeInTime() const { return m_fadeInTime; }
    void SetFadeInTime(float seconds) { m_fadeInTime = seconds; }
    float GetFadeOutTime() const { return m_fadeOutTime; }
    void SetFadeOutTime(float seconds) { m_fadeOutTime = seconds; }
    float GetHoverFade() const { return m_hoverFade; }
    bool GetNotifyRender() const { return m_notifyRender; }
    void SetNotifyRender(bool notify) { m_notifyRender = notify; }
    bool HasFocus() const { return m_hasFocus; }
    bool GetRiseOnClick() const { return m_riseOnClick; }
    void SetRiseOnClick(bool rise) { m_riseOnClick = rise; }
    int GetClickCount() const { return m_clickCount; }
    float GetTimeSinceLastPress() const { return m_timeSinceLastPress; }
    float GetMultiClickTime() const { return m_multiClickTime; }
    void SetMultiClickTime(float seconds) { m_multiClickTime = seconds; }
    bool GetMultiClick() const { return m_multiClick; }
    void SetMultiClick(bool multiClick) { m_multiClick = multiClick; }
    bool IsModal() const { return m_modal; }
    void SetModal(bool modal) { m_modal = modal; }
    bool GetClipByParent() const { return m_clipByParent; }
    void SetClipByParent(bool clip) { m_clipByParent = clip; }
    const std::string& GetCursorName() const { return m_cursorName; }
    void SetCursorName(const std::string& name) { m_cursorName = name; }
    bool IsHovered() const { return m_hovered; }
    Region* GetRegion() const { return m_region; }
    void SetRegion(Region* region) { m_region = region; }
    aSound* GetClickSound() const { return m_clickSound; }
    aSound* GetMoveSound() const { return m_moveSound; }
    int GetHotkeyKey() const { return m_hotkeyKey; }
    int GetHotkeyModifiers() const { return m_hotkeyModifiers; }
    void SetHotkey(int key, int modifiers)
    {
        m_hotkeyKey = key;
        m_hotkeyModifiers = modifiers;
    }

protected:
    // Fills a record for an event of this widget.
    WidgetEventArgs widgetArgs() { WidgetEventArgs args; args.window = this; return args; }
    // The region scaled over the widget: (x * mask width / width, y * mask height / height).
    bool regionContains(u32 x, u32 y) const;
    // The widget's own primitive drawer on its host's graph server, made on first use (and
    // again for another graph server); null without one.
    aGDI* GetDrawer();

    bool m_enabled = true;
    bool m_visible = true;
    Widget* m_parent = nullptr;
    WidgetHost* m_host = nullptr;
    std::unique_ptr<aGDI> m_drawer;
    aGraphServer* m_drawerGraph = nullptr;
    bool m_static = false;
    bool m_mouseAutoRepeat = false;
    float m_autoRepeatRate = 0.05f;
    float m_autoRepeatDelay = 0.3f;
    bool m_alwaysOnTop = false;
    float m_fadeInTime = 0;
    float m_fadeOutTime = 0;
    float m_hoverFade = 0;
    float m_alpha = 1;
    bool m_inheritsAlpha = true;
    bool m_deleteWithParent = true;
    bool m_notifyRender = false;
    bool m_hasFocus = false;
    bool m_riseOnClick = false;
    int m_clickCount = 0;
    float m_timeSinceLastPress = 0;
    float m_multiClickTime;
    bool m_multiClick = false;
    bool m_modal = false;
    bool m_clipByParent = true;
    std::string m_cursorName = "default";
    aFont* m_font = nullptr;
    float m_fontSize = 1;
    aSound* m_moveSound = nullptr;
    aSound* m_clickSound = nullptr;
    std::string m_name;
    aRect16 m_area{0, 0, 1, 1};
    int m_tag = 0;
    bool m_hovered = false;
    Region* m_region = nullptr;
    std::vector<Widget*> m_children;
    std::vector<Widget*> m_zOrder;
    int m_verticalAlign = AlignTop;
    int m_horizontalAlign = AlignLeft;
    std::u16string m_text;
    int m_hotkeyKey = 0;
    int m_hotkeyModifiers = 0;

    Property m_propAreaRect, m_propRegion, m_propVisible, m_propEnabled, m_propStatic,
        m_propMouseAutoRepeat, m_propFadeInTime, m_propFadeOutTime, m_propSoundMove, m_propSoundClick,
        m_propParent, m_propFont, m_propFontSize, m_propText, m_propAlpha, m_propInheritsAlpha,
        m_propRiseOnClick, m_propAutoRepeatDelay, m_propAutoRepeatRate, m_propAlwaysOnTop,
        m_propHorizontalAlign, m_propVerticalAlign, m_propNotifyRender, m_propMultiClick,
        m_propMultiClickTime, m_propModal, m_propCursor, m_propClipByParent, m_propTag, m_propHotkey;

private:
    void replaceSound(aSound*& slot, const std::string& name);
};

} // namespace GUI
