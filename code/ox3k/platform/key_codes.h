// Key identity across the engine: DirectInput scan codes (DIK_*), 0..255, by key position.
#pragma once

namespace platform {

enum KeyCode : int {
    DIK_ESCAPE = 0x01,
    DIK_RETURN = 0x1C,
    DIK_LMENU = 0x38, // left Alt
    DIK_SPACE = 0x39,
    DIK_SYSRQ = 0xB7, // Print Screen
    DIK_RMENU = 0xB8, // right Alt
};

} // namespace platform
