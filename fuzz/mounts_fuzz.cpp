// Fuzzes the reader of the mounts table.
#include "ox3k/platform/system_info.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : platform::parseMounts(text)) {
        // Decoding only ever shortens a field, and every entry has its three fields.
        if (entry.device.size() > size || entry.mountPoint.size() > size || entry.fileSystem.empty())
            std::abort();
    }
    return 0;
}
