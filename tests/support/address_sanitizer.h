// OX3K_ADDRESS_SANITIZER is defined when the build has AddressSanitizer (gcc says so one way,
// clang the other).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define OX3K_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OX3K_ADDRESS_SANITIZER 1
#endif
#endif
