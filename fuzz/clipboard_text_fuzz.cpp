// Text from the desktop's clipboard: UTF-8 of any quality turned into the engine's UTF-16 and
// back. Once ill-formed sequences have become U+FFFD, a round trip changes nothing.
#include "ox3k/platform/clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = platform::utf8ToUtf16(bytes);
    const std::string utf8 = platform::utf16ToUtf8(wide);
    if (platform::utf8ToUtf16(utf8) != wide)
        std::abort();
    // Every UTF-16 input also survives the way out and back, lone surrogates as U+FFFD.
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::u16string back = platform::utf8ToUtf16(platform::utf16ToUtf8(units));
    if (back.size() != units.size())
        std::abort();
    return 0;
}
