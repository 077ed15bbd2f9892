/*
 * Finds which Windows layout identifier matches the keyboard layout in use, and holds the keyboard
 * object that the rest of the program asks. A layout forced through the environment wins;
 * otherwise the X server gives the active group and the name of its symbols, which is split into
 * components until the one for that group is found and looked up in a table. When a step yields
 * nothing, an empty optional travels back up and SystemKeyboardState falls back to the default
 * name. An installed replacement takes the place of the system keyboard until it is reset to null.
 */
#include "ox3k/platform/keyboard.h"

#include <SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// XKB layout codes and the Windows layout identifiers of the same layouts.
constexpr std::array<std::pair<std::string_view, const char*>, 49> kLayouts{{
    {"us", "00000409"}, {"gb", "00000809"}, {"ie", "00001809"}, {"ru", "00000419"},
    {"ua", "00000422"}, {"by", "00000423"}, {"kz", "0000043F"}, {"de", "00000407"},
    {"at", "00000407"}, {"ch", "00000807"}, {"fr", "0000040C"}, {"be", "0000080C"},
    {"ca", "00001009"}, {"es", "0000040A"}, {"latam", "0000080A"}, {"pt", "00000816"},
    {"br", "00000416"}, {"it", "00000410"}, {"nl", "00000413"}, {"se", "0000041D"},
    {"no", "00000414"}, {"dk", "00000406"}, {"fi", "0000040B"}, {"is", "0000040F"},
    {"pl", "00000415"}, {"cz", "00000405"}, {"sk", "0000041B"}, {"hu", "0000040E"},
    {"ro", "00000418"}, {"bg", "00000402"}, {"rs", "00000C1A"}, {"hr", "0000041A"},
    {"si", "00000424"}, {"gr", "00000408"}, {"tr", "0000041F"}, {"lt", "00000427"},
    {"lv", "00000426"}, {"ee", "00000425"}, {"il", "0000040D"}, {"jp", "00000411"},
    {"kr", "00000412"}, {"cn", "00000804"}, {"tw", "00000404"}, {"ara", "00000401"},
    {"ir", "00000429"}, {"in", "00004009"}, {"th", "0000041E"}, {"vn", "0000042A"},
    {"mk", "0000042F"},
}};

// Components of a symbols name that are options or the base, never a group's layout.
constexpr std::array<std::string_view, 25> kNotLayouts{
    "pc", "inet", "group", "level3", "level5", "ctrl", "compose", "terminate", "altwin",
    "capslock", "caps", "shift", "keypad", "kpdl", "nbsp", "srvr_ctrl", "eurosign", "rupeesign",
    "lv3", "lv5", "japan", "korean", "mod_led", "grp_led", "empty"};

bool isNotLayout(std::string_view base)
{
    for (std::string_view name : kNotLayouts)
        if (name == base)
            return true;
    return false;
}

Display* openXkbDisplay(const char* name)
{
    // The version numbers go in as the ones this code was built with and come back as the
    // server's, so they must be variables.
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    return XkbOpenDisplay(const_cast<char*>(name), nullptr, nullptr, &major, &minor, &reason);
}

// The Windows name of the layout of the keyboard's active group.
std::optional<std::string> activeLayoutName(Display* display)
{
    std::optional<std::string> result;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return result;
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return result;
    // The symbols name is an atom, an id held by the server, so its text takes a second request
    // and must be released with XFree.
    if (XkbGetNames(display, XkbSymbolsNameMask, keyboard) == Success && keyboard->names
        && keyboard->names->symbols != None) {
        if (char* symbols = XGetAtomName(display, keyboard->names->symbols)) {
            result = layoutNameFromXkbSymbols(symbols, state.group);
            XFree(symbols);
        }
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return result;
}

// Not owned: whoever installs an object keeps it alive until it is replaced. Null selects the
// system keyboard.
KeyboardState* g_installedKeyboard = nullptr;

} // namespace

std::optional<std::string> windowsLayoutName(std::string_view xkbLayout)
{
    // A variant does not change the result: "de(nodeadkeys)" is looked up as "de" and gives
    // "00000407".
    const std::size_t paren = xkbLayout.find('(');
    if (paren != std::string_view::npos)
        xkbLayout = xkbLayout.substr(0, paren);
    for (const auto& [code, name] : kLayouts)
        if (code == xkbLayout)
            return std::string(name);
    return std::nullopt;
}

// Walks the components from left to right. With "pc+us+ru:2+inet(evdev)" and group 1, "pc" is
// skipped, "us" takes index 0, and "ru:2" takes index 1 and gives "00000419".
std::optional<std::string> layoutNameFromXkbSymbols(std::string_view symbols, unsigned group)
{
    bool sawFirstLayout = false;
    std::size_t start = 0;
    while (start <= symbols.size()) {
        std::size_t end = symbols.find_first_of("+|", start);
        if (end == std::string_view::npos)
            end = symbols.size();
        std::string_view component = symbols.substr(start, end - start);
        // Moved on before any continue below, so a skipped component cannot stall the loop; after
        // the last one, start passes size() and ends it.
        start = end + 1;

        std::optional<unsigned> index;
        const std::size_t colon = component.find(':');
        if (colon != std::string_view::npos) {
            unsigned n = 0;
            bool digits = colon + 1 < component.size();
            for (std::size_t i = colon + 1; i < component.size() && digits; ++i) {
                const char c = component[i];
                // The bound on n stops a fourth significant digit, so n stays below 1000 and
                // cannot overflow.
                digits = c >= '0' && c <= '9' && n < 100;
                n = n * 10 + static_cast<unsigned>(c - '0');
            }
            // Zero is refused too, since n - 1 would wrap around.
            if (!digits || n == 0)
                continue;
            // The name counts groups from 1, the keyboard state from 0.
            index = n - 1;
            component = component.substr(0, colon);
        }
        const std::string_view base = component.substr(0, component.find('('));
        if (base.empty() || isNotLayout(base))
            continue;
        if (!index) {
            // Only the first layout goes without a group number.
            if (sawFirstLayout)
                continue;
            index = 0;
        }
        if (*index == 0)
            sawFirstLayout = true;
        // The first match decides: a layout absent from the table gives nullopt, and later
        // components are not tried.
        if (*index == group)
            return windowsLayoutName(component);
    }
    return std::nullopt;
}

// Opens and closes its own connection on each call, and ignores the environment override.
std::optional<std::string> layoutNameFromDisplay(const char* displayName)
{
    Display* display = openXkbDisplay(displayName);
    if (!display)
        return std::nullopt;
    std::optional<std::string> result = activeLayoutName(display);
    XCloseDisplay(display);
    return result;
}

// Accepts exactly eight hex digits and raises them to upper case, as in the table: "0000040c"
// becomes "0000040C". Anything else counts as no override.
std::optional<std::string> layoutNameOverride()
{
    const char* value = std::getenv("OX3K_KEYBOARD_LAYOUT");
    if (!value)
        return std::nullopt;
    std::string name(value);
    if (name.size() != 8)
        return std::nullopt;
    for (char& c : name) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return std::nullopt;
    }
    return name;
}

std::string SystemKeyboardState::layoutName()
{
    if (std::optional<std::string> forced = layoutNameOverride())
        return *forced;
    // The layout may be switched while the game runs, so every call asks the server; the
    // connection itself is kept (or its failure remembered) for the rest of the run.
    static Display* display = std::getenv("DISPLAY") ? openXkbDisplay(nullptr) : nullptr;
    if (!display)
        return kDefaultLayoutName;
    // Covers a failed request as well as a layout with no Windows counterpart.
    return activeLayoutName(display).value_or(kDefaultLayoutName);
}

KeyboardState& keyboardState()
{
    static SystemKeyboardState system;
    return g_installedKeyboard ? *g_installedKeyboard : system;
}

void setKeyboardState(KeyboardState* replacement)
{
    g_installedKeyboard = replacement;
}

} // namespace platform
