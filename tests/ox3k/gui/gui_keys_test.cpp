#include "ox3k/gui/gui_keys.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace platform;
using GUI::KeyToChar;

constexpr u32 kShift = GUI::KeyModShift;
constexpr u32 kCaps = GUI::KeyModCapsLock;

TEST(KeyToChar, CapsLockShiftKeypadAndSpace)
{
    struct Case {
        int key;
        u32 modifiers;
        char expected;
    };
    const std::vector<Case> cases = {
        // letters: caps lock swaps whatever shift gave
        {DIK_A, 0, 'a'},
        {DIK_A, kShift, 'A'},
        {DIK_A, kCaps, 'A'},
        {DIK_A, kCaps | kShift, 'a'},
        {DIK_Z, kCaps | kShift, 'z'},
        // caps lock leaves digits and signs alone
        {DIK_1, 0, '1'},
        {DIK_1, kCaps, '1'},
        {DIK_1, kCaps | kShift, '!'},
        {DIK_LBRACKET, kCaps | kShift, '{'},
        {DIK_0, kShift, ')'},
        {DIK_2, kShift, '@'},
        {DIK_6, kShift, '^'},
        {DIK_APOSTROPHE, kShift, '"'},
        {DIK_GRAVE, 0, '`'},
        {DIK_GRAVE, kShift, '~'},
        {DIK_BACKSLASH, kShift, '|'},
        // ctrl and alt do not matter
        {DIK_S, GUI::KeyModCtrl, 's'},
        {DIK_S, GUI::KeyModAlt | kShift, 'S'},
        {DIK_S, GUI::KeyModNumLock | GUI::KeyModScrollLock, 's'},
        // space types only without shift
        {DIK_SPACE, 0, ' '},
        {DIK_SPACE, kShift, 0},
        {DIK_SPACE, kCaps, ' '},
        // the keypad types nothing, num lock or not
        {DIK_NUMPAD0, 0, 0},
        {DIK_NUMPAD7, GUI::KeyModNumLock, 0},
        {DIK_DECIMAL, 0, 0},
        {DIK_ADD, 0, 0},
        {DIK_SUBTRACT, kShift, 0},
        {DIK_MULTIPLY, 0, 0},
        {DIK_DIVIDE, 0, 0},
        {DIK_NUMPADENTER, 0, 0},
        // nor do other keys, or codes that are no keys
        {DIK_RETURN, 0, 0},
        {DIK_TAB, 0, 0},
        {DIK_F1, kShift, 0},
        {DIK_OEM_102, 0, 0},
        {0, 0, 0},
        {-1, 0, 0},
        {256, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyToChar(c.key, c.modifiers), c.expected) << "key " << c.key << " modifiers " << c.modifiers;
}

TEST(KeyToChar, EveryPrintableCharacterHasExactlyOneKey)
{
    std::map<char, int> seen;
    for (int key = 0; key < 256; ++key) {
        for (u32 modifiers : {0u, kShift}) {
            if (char c = KeyToChar(key, modifiers))
                ++seen[c];
        }
    }
    ASSERT_EQ(seen.size(), 95u);
    for (const auto& [c, count] : seen) {
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 126);
        EXPECT_EQ(count, 1) << c;
    }
}

TEST(Modifiers, FromKeyStatesAndLockKeys)
{
    struct Case {
        std::map<int, int> states;
        platform::LockKeys locks;
        u32 expected;
    };
    const std::vector<Case> cases = {
        {{}, {}, 0},
        {{{DIK_LSHIFT, 2}}, {}, GUI::KeyModShift},                      // pressed this frame
        {{{DIK_RSHIFT, 3}}, {}, GUI::KeyModShift},                      // held
        {{{DIK_LSHIFT, 1}}, {}, 0},                                     // released this frame
        {{{DIK_RCONTROL, 3}, {DIK_LMENU, 2}}, {}, GUI::KeyModCtrl | GUI::KeyModAlt},
        {{{DIK_RMENU, 3}}, {true, false, false}, GUI::KeyModAlt | GUI::KeyModCapsLock},
        {{}, {false, true, true}, GUI::KeyModNumLock | GUI::KeyModScrollLock},
        {{{DIK_CAPITAL, 3}}, {}, 0},  // holding the caps-lock key is not the lock being on
    };
    for (const Case& c : cases) {
        int states[256] = {};
        for (const auto& [key, state] : c.states)
            states[key] = state;
        EXPECT_EQ(GUI::ModifiersFromKeys(states, c.locks), c.expected);
    }
}

// The lock keys' switch states ride in bit 0 of their raw key bytes, apart from the keys being
// down (bit 7), so they come with the input server's frame.
TEST(Modifiers, ReadFromTheInputServersFrame)
{
    auto devices = std::make_unique<platform::FakeInputDevices>();
    platform::FakeInputDevices& fake = *devices;
    aInputServer input(std::move(devices), nullptr);
    struct Frame {
        std::map<int, u8> raw;
        u32 expected;
    };
    const std::vector<Frame> frames = {
        {{{DIK_RSHIFT, 0x80}, {DIK_CAPITAL, 0x01}}, kShift | kCaps},
        {{{DIK_CAPITAL, 0x81}, {DIK_NUMLOCK, 0x01}, {DIK_SCROLL, 0x01}},
            kCaps | GUI::KeyModNumLock | GUI::KeyModScrollLock},
        {{{DIK_CAPITAL, 0x80}}, 0},  // the key held down as the lock goes off
        {{}, 0},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::fill(std::begin(fake.keys), std::end(fake.keys), u8{0});
        for (const auto& [key, byte] : frames[i].raw)
            fake.keys[key] = byte;
        input.update();
        EXPECT_EQ(GUI::ReadModifiers(input), frames[i].expected) << "frame " << i;
        if (i == 0) {
            EXPECT_EQ(KeyToChar(DIK_Q, GUI::ReadModifiers(input)), 'q');
        }
    }
}

} // namespace
