/*
 * Checks how the keyboard layout is turned into an eight-digit Windows layout name.
 * SystemKeyboardState takes the name from OX3K_KEYBOARD_LAYOUT when that is valid, and ends at US
 * English when neither it nor a display gives one; the parser for XKB symbol strings is tested by
 * itself. The last test swaps the global state returned by keyboardState() for a fake.
 */
#include "ox3k/platform/keyboard.h"

#include "temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::layoutNameFromXkbSymbols;
using testing_support::ScopedEnv;

TEST(KeyboardLayout, XkbSymbolsNameAndGroup)
{
    struct Case {
        const char* symbols;
        unsigned group;
        std::optional<std::string> name;
    };
    // Groups are counted from 0 here but from 1 in the string, where no suffix means the first: in
    // pc+us+ru:2, group 1 selects ru and gives 00000419. Parts such as pc and inet(evdev) are not
    // layouts, and a variant in brackets does not change the name.
    const std::vector<Case> cases = {
        {"pc+us+inet(evdev)", 0, "00000409"},
        {"pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", 0, "00000409"},
        {"pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", 1, "00000419"},
        {"pc+ru+us:2+inet(evdev)", 0, "00000419"},
        {"pc+ru(phonetic)+inet(evdev)", 0, "00000419"},
        {"pc+de(nodeadkeys)+fr:2+inet(evdev)", 1, "0000040C"},
        {"pc+us+ru:2", 2, std::nullopt},           // no third group
        {"pc+epo+ru:2+inet(evdev)", 0, std::nullopt},  // a layout without a Windows name
        {"pc+epo+ru:2+inet(evdev)", 1, "00000419"},
        {"pc+inet(evdev)+us", 0, "00000409"},
        {"pc+us+ru:x", 1, std::nullopt},           // a malformed group number is skipped
        {"", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutNameFromXkbSymbols(c.symbols, c.group), c.name) << c.symbols << " group " << c.group;
}

TEST(KeyboardLayout, EnvironmentOverridesTheServer)
{
    platform::SystemKeyboardState keyboard;
    {
        ScopedEnv forced("OX3K_KEYBOARD_LAYOUT", "00000419");
        EXPECT_EQ(keyboard.layoutName(), "00000419");
    }
    {
        // Lower-case hex is accepted, yet the name comes back in upper case.
        ScopedEnv forced("OX3K_KEYBOARD_LAYOUT", "0000040c");
        EXPECT_EQ(keyboard.layoutName(), "0000040C");
    }
    // A wrong length, a non-hex digit and an empty value all count as no override.
    for (const char* bad : {"ru", "0000041", "000004190", "0000041G", ""}) {
        ScopedEnv forced("OX3K_KEYBOARD_LAYOUT", bad);
        EXPECT_EQ(platform::layoutNameOverride(), std::nullopt) << bad;
    }
}

TEST(KeyboardLayout, UnreachableDisplayGivesNoName)
{
    EXPECT_EQ(platform::layoutNameFromDisplay(":4093"), std::nullopt);
}

TEST(KeyboardLayout, UnknownWithoutADisplay)
{
    // Without a display (as in these tests) the system state falls back to US English.
    if (std::getenv("DISPLAY"))
        GTEST_SKIP() << "a display is set";
    ScopedEnv noOverride("OX3K_KEYBOARD_LAYOUT", std::nullopt);
    platform::SystemKeyboardState keyboard;
    EXPECT_EQ(keyboard.layoutName(), "00000409");
}

TEST(KeyboardState, FakeIsInstalledForTheGuardsLifetime)
{
    platform::FakeKeyboardState fake;
    fake.layout = "00000419";
    {
        platform::ScopedKeyboardState use(fake);
        EXPECT_EQ(platform::keyboardState().layoutName(), "00000419");
    }
    EXPECT_NE(&platform::keyboardState(), &fake);
}

} // namespace
