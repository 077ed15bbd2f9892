/*
 * Translates key codes and keyboard state into characters and modifier bits for the GUI. A table
 * ordered by character code is searched in reverse, from key and shift state to character, so an
 * entry's place gives its character. ReadModifiers takes key states and lock keys from the input
 * server, ModifiersFromKeys packs them into one mask, and KeyToChar reads the shift and caps lock
 * bits of such a mask.
 */
#include "ox3k/gui/gui_keys.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/key_codes.h"

#include <array>

namespace GUI {

namespace {

// The key codes alone: a unity build shares this namespace with the other files of its batch.
using enum platform::KeyCode;

// One way to type a character: the key, and whether shift must be held with it. The character is
// not stored, since the entry's index plus 32 gives it.
struct KeyEntry {
    bool shift;
    int key;
};

// One entry per ASCII character from 32 (space) to 126 ('~'), in order.
constexpr std::array<KeyEntry, 95> kCharKeys{{
    {false, DIK_SPACE}, {true, DIK_1}, {true, DIK_APOSTROPHE}, {true, DIK_3}, {true, DIK_4},
    {true, DIK_5}, {true, DIK_7}, {false, DIK_APOSTROPHE}, {true, DIK_9}, {true, DIK_0},
    {true, DIK_8}, {true, DIK_EQUALS}, {false, DIK_COMMA}, {false, DIK_MINUS}, {false, DIK_PERIOD},
    {false, DIK_SLASH},
    // '0' to '9'
    {false, DIK_0}, {false, DIK_1}, {false, DIK_2}, {false, DIK_3}, {false, DIK_4}, {false, DIK_5},
    {false, DIK_6}, {false, DIK_7}, {false, DIK_8}, {false, DIK_9},
    {true, DIK_SEMICOLON}, {false, DIK_SEMICOLON}, {true, DIK_COMMA}, {false, DIK_EQUALS},
    {true, DIK_PERIOD}, {true, DIK_SLASH}, {true, DIK_2},
    // 'A' to 'Z'
    {true, DIK_A}, {true, DIK_B}, {true, DIK_C}, {true, DIK_D}, {true, DIK_E}, {true, DIK_F},
    {true, DIK_G}, {true, DIK_H}, {true, DIK_I}, {true, DIK_J}, {true, DIK_K}, {true, DIK_L},
    {true, DIK_M}, {true, DIK_N}, {true, DIK_O}, {true, DIK_P}, {true, DIK_Q}, {true, DIK_R},
    {true, DIK_S}, {true, DIK_T}, {true, DIK_U}, {true, DIK_V}, {true, DIK_W}, {true, DIK_X},
    {true, DIK_Y}, {true, DIK_Z},
    {false, DIK_LBRACKET}, {false, DIK_BACKSLASH}, {false, DIK_RBRACKET}, {true, DIK_6},
    {true, DIK_MINUS}, {false, DIK_GRAVE},
    // 'a' to 'z'
    {false, DIK_A}, {false, DIK_B}, {false, DIK_C}, {false, DIK_D}, {false, DIK_E}, {false, DIK_F},
    {false, DIK_G}, {false, DIK_H}, {false, DIK_I}, {false, DIK_J}, {false, DIK_K}, {false, DIK_L},
    {false, DIK_M}, {false, DIK_N}, {false, DIK_O}, {false, DIK_P}, {false, DIK_Q}, {false, DIK_R},
    {false, DIK_S}, {false, DIK_T}, {false, DIK_U}, {false, DIK_V}, {false, DIK_W}, {false, DIK_X},
    {false, DIK_Y}, {false, DIK_Z},
    {true, DIK_LBRACKET}, {true, DIK_BACKSLASH}, {true, DIK_RBRACKET}, {true, DIK_GRAVE},
}};

// Entries missing from the initialiser are filled with zeros, so a key of 0 reveals a table that
// is too short. One that is too long does not compile, because the array size is fixed.
constexpr bool everyEntryHasAKey()
{
    for (const KeyEntry& entry : kCharKeys)
        if (entry.key == 0)
            return false;
    return true;
}
static_assert(everyEntryHasAKey(), "one entry for each character from 32 to 126");

bool isDown(const int keyStates[256], int key)
{
    return IsKeyDown(keyStates[key]);
}

} // namespace

char KeyToChar(int key, u32 modifiers)
{
    // Shift has to match the entry exactly. Ctrl, alt, num lock and scroll lock play no part in
    // the result.
    const bool shift = (modifiers & KeyModShift) != 0;
    for (std::size_t i = 0; i < kCharKeys.size(); ++i) {
        if (kCharKeys[i].shift != shift || kCharKeys[i].key != key)
            continue;
        // DIK_A with shift is entry 33, so 32 + 33 = 65, which is 'A'.
        char c = static_cast<char>(32 + i);
        // Caps lock swaps the case after the lookup: shift and caps lock together turn that 'A'
        // into 'a'. Digits and signs stay as they are.
        if (modifiers & KeyModCapsLock) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return c;
    }
    // 0 means that the key types no character; Memo ignores it on insertion.
    return 0;
}

u32 ModifiersFromKeys(const int keyStates[256], const platform::LockKeys& locks)
{
    u32 modifiers = 0;
    // Left and right keys set the same bit, so the mask does not tell the side.
    if (isDown(keyStates, DIK_LSHIFT) || isDown(keyStates, DIK_RSHIFT))
        modifiers |= KeyModShift;
    if (isDown(keyStates, DIK_LMENU) || isDown(keyStates, DIK_RMENU))
        modifiers |= KeyModAlt;
    if (isDown(keyStates, DIK_LCONTROL) || isDown(keyStates, DIK_RCONTROL))
        modifiers |= KeyModCtrl;
    if (locks.capsLock)
        modifiers |= KeyModCapsLock;
    if (locks.numLock)
        modifiers |= KeyModNumLock;
    if (locks.scrollLock)
        modifiers |= KeyModScrollLock;
    return modifiers;
}

u32 ReadModifiers(const aInputServer& input)
{
    return ModifiersFromKeys(input.keyStates, input.lockKeys());
}

} // namespace GUI
