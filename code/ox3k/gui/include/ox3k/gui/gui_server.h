// GUI::Server: the GUI's single owner and entry point.
//
// It holds the widget tree under a root widget named "__root__", reads GUI scripts (".agui",
// through aScriptLoader) into that tree and into its named fonts, hit-test regions, styles,
// property templates and mouse cursors, and is the host of every widget it makes: it hands them
// the engine's images, sounds and texts, and its graph server to draw through. Each frame
// Update turns the input server's mouse and keyboard states into widget calls and Render draws
// the tree. The engine object owns it (aEngine::startGui) and its named singleton points there.
//
// Script vocabulary. At the top level a section headed by
//   fontlist                 has lines "<name> <font description file>"
//   regionlist               has lines "<name> <1-bit BMP file>"
//   style <name>             has property lines of one style
//   cursor <name>            has property lines of one mouse cursor
//   template <name>          has property lines kept, in order, for widgets to apply
// and any other header is a widget: "<type> [<name>] [<Template1> <Template2> ...]", where the
// type is a factory type name, a second word shorter than two characters or starting with '<'
// leaves the widget unnamed ("auto0000", "auto0001", ... across every script), and each
// "<Template>" is applied at once, before the section's own lines, which override it. Widget
// sections nest into widget trees; inside any other section a nested header is skipped.
// A widget is attached to its parent when its section opens and its properties are converted
// when the section closes, so a parent's conversion runs after its children's.
//
// Input (Update, once per frame): the press of a mouse button goes to the widget under the place
// where it went down (which becomes the hover widget, also when the pointer jumped there in the
// same frame), and that widget then holds the mouse (capture) until the release; only one
// button is taken per frame. Key presses go out one by one in the order they came, each with
// its own modifiers (two presses of a key inside one frame are two presses), first to the
// hotkeys of the tree, then to the focus widget; keys are not newly dispatched while a button
// is held. Typed characters reach the focus widget between them, in their order, as "KeyPress"
// (OnKeyPress with the Unicode character), except those of a keystroke a hotkey took; where
// the input gives no characters (an input log of the first format), the focus reads them from
// the keys' US-layout character in "KeyDown" instead. A held key or a held button on a widget
// with mouse auto-repeat repeats after the target's delay (0.3 s by default), then at its rate
// (0.05 s), at most once per frame. Disabled widgets (or ones under a disabled ancestor) get no
// input and make no hover widget.
//
// Failures are log lines ("Server - ..." for script content) and null or skipped results; the
// first of two definitions of a name stays. Main thread only.
#pragma once

#include "ox3k/gui/gui_factory.h"
#include "ox3k/gui/gui_script_reader.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/text.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_singleton.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class aEngine;
class aFont;
class aImage;
class aInputServer;
class aSound;

namespace GUI {

class MouseCursor;
class PropertySet;
class Region;
class Style;

class Server final : public aScriptLoader, public aSingleton<Server>, public WidgetHost {
public:
    static constexpr const char* ms_ClassName = "GUI::Server";

    // Handles of the script sections.
    enum SectionType : Handle {
        SectionSkip = 0,
        SectionFontList = 1,
        SectionRegionList = 2,
        SectionStyle = 3,
        SectionTemplate = 4,
        SectionWidget = 5,
        SectionMouseCursor = 6,
    };

    // Mouse buttons as Update numbers them; NoButton while none is held.
    enum MouseButton { ButtonLeft = 0, ButtonRight = 1, ButtonMiddle = 2, NoButton = 3 };

    // An ordered list of (property name, value text) pairs.
    using Template = std::vector<std::pair<std::string, std::string>>;

    // Becomes the singleton, takes its services from the engine (the input server, the graph
    // server, the image and sound managers and the text tables; a service not started is
    // missing: no input, no images, no sounds) and creates the root with the area of the back
    // buffer (0 x 0 without a graph server). The engine must outlive the server.
    explicit Server(aEngine& engine);
    // Deletes the root (and the widgets its destruction deletes), then every font, template,
    // style, region and mouse cursor.
    ~Server() override;

    // Initialise every widget of the tree (parents before children), then reset the input
    // state: no focus, no hover, no held button, no cursor, no repeating key. Call after each
    // script has been read.
    void InitializeWidgets();

    // Set on the property set for each pair of the template, in order; an unknown name logs
    // "Server::ApplyTemplate - template '<name>' not found".
    void ApplyTemplate(const std::string& name, PropertySet& properties);

    // Lookups by name (without regard to case); null, with a log line, when there is none.
    aFont* GetFont(const std::string& name) override;
    Region* GetRegion(const std::string& name) override;
    MouseCursor* GetMouseCursor(const std::string& name);
    Style* GetStyle(const std::string& name) override;
    // The image manager's image of that name in the empty group.
    aImage* GetImage(const std::string& name) override;
    const std::u16string* FindText(const std::string& key) override;
    aGraphServer* GetGraphServer() override;
    // A new clone of the sound manager's sound of that name (empty group), kept through
    // StopAll; the caller gives it back with ReleaseSound.
    aSound* NewSound(const std::string& name) override;
    void ReleaseSound(aSound* clone) override;
    void GetRegionSize(const Region& region, u32& width, u32& height) override;
    bool RegionContains(const Region& region, u32 x, u32 y) override;

    Widget* GetRoot() const override { return m_root.get(); }
    // The widget kinds scripts can name; a program registers kinds of its own here.
    WidgetFactory& GetFactory() { return m_factory; }

    // The value of a property line: the tokens after the first joined with single blanks.
    static std::string JoinTokens(const std::vector<std::string>& tokens);

    // One frame of input dispatch, then Update of the whole tree.
    void Update(float dt);
    // Draws the tree.
    void Render();

    // Gives the focus to the widget (null clears it); a widget that cannot take the focus is
    // refused. The old focus gets "FocusLost", the new one "FocusGain", also when they are the
    // same widget; the keys' down flags are cleared, so keys still held reach the new focus as
    // new presses.
    void SetFocus(Widget* widget) override;
    // Forgets focus and hover without any event (a widget is going away).
    void ResetFocusAndHover() override;
    // Shows the named cursor in place of the current one; an empty or unknown name, or the
    // current cursor, changes nothing.
    void SetMouseCursor(const std::string& name) override;
    // Moves the hover to the widget: "MouseLeave" for the old chain below the common ancestors,
    // outermost first, then "MouseEnter" for the new chain below them, outermost first.
    void SetHoverWidget(Widget* widget);

    // Shift, ctrl, alt and the lock keys from the input server's keyboard of this frame.
    u32 GetModifiers() const;
    // The printable ASCII character of a key on the US layout, or 0.
    static char KeyToChar(int key, u32 modifiers);

    Widget* GetFocusWidget() const { return m_focus; }
    Widget* GetHoverWidget() const { return m_hover; }
    MouseCursor* GetCurrentMouseCursor() const { return m_mouseCursor; }
    int GetPressedButton() const { return m_pressedButton; }
    int GetRepeatingKey() const { return m_repeatingKey; }

protected:
    void beginScript(const std::string& path) override;
    void endScript(const std::string& path) override;
    Handle openSection(Handle parent, const std::vector<std::string>& header) override;
    void closeSection(Handle section) override;
    void sectionLine(Handle section, const std::vector<std::string>& tokens) override;

private:
    template <typename T>
    using NameMap = std::map<std::string, T, platform::AsciiLessNoCase>;

    Handle openWidget(const std::vector<std::string>& header);
    // Where style sections create their object: a GUI::Style.
    std::unique_ptr<PropertySet> NewStyle();

    // The widget and every ancestor are enabled.
    static bool isLive(const Widget* widget) { return widget && widget->IsEnabled(false); }
    int buttonState(int button) const;
    int keyState(int key) const;
    // At the pointer, or at (x, y) in back-buffer pixels.
    MouseEventArgs mouseArgs(Widget* window, int button, float wheel, int dx, int dy) const;
    MouseEventArgs mouseArgs(Widget* window, int button, float wheel, int dx, int dy, int x, int y) const;
    KeybEventArgs keybArgs(Widget* window, int key, u32 modifiers) const;
    // Where the button went down in this frame; the pointer when the input does not say.
    void pressPosition(int button, int& x, int& y) const;
    void dispatchButtons(float wheel, int dx, int dy);
    void dispatchKeys();
    // A key press to the hotkeys, then the focus; true when a hotkey took it.
    bool pressKey(int key, u32 modifiers);
    void typeCharacter(char32_t character);
    void dispatchKey(int key);
    void repeat(float dt, float wheel, int dx, int dy);
    void resetInputState();

    aEngine& m_engine;
    WidgetFactory m_factory;
    // Script resources (owned).
    NameMap<Template> m_templates;
    NameMap<std::unique_ptr<PropertySet>> m_styles;
    NameMap<std::unique_ptr<Region>> m_regions;
    NameMap<std::unique_ptr<aFont>> m_fonts;
    NameMap<std::unique_ptr<MouseCursor>> m_mouseCursors;
    // The widgets enclosing the widget section being read, innermost last.
    std::vector<Widget*> m_parentStack;
    aInputServer* m_input = nullptr;
    int m_unnamedCount = 0;
    std::unique_ptr<Widget> m_root;
    // The objects whose sections are open.
    Widget* m_currentWidget = nullptr;
    PropertySet* m_currentStyle = nullptr;
    Template* m_currentTemplate = nullptr;
    MouseCursor* m_currentMouseCursor = nullptr;

    // Input state.
    u32 m_modifiers = 0;
    int m_repeatingKey = -1;
    float m_repeatTimer = 0;
    bool m_repeatStarted = false;
    bool m_keyDown[256] = {};
    int m_pressedButton = NoButton;
    MouseCursor* m_mouseCursor = nullptr;
    int m_lastX = 0, m_lastY = 0;
    // The enabled widget under the pointer; the capture while a button is held.
    Widget* m_hover = nullptr;
    Widget* m_focus = nullptr;
};

} // namespace GUI
