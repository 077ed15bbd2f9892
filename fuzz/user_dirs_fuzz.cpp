// Fuzzes the reader of the XDG user-dirs file.
#include "ox3k/platform/folders.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", "XDG_DESKTOP_DIR"}) {
        if (const auto folder = platform::parseUserDirs(text, key, "/home/user")) {
            // Whatever is found must be an absolute path.
            if (folder->empty() || folder->front() != '/')
                std::abort();
        }
    }
    return 0;
}
