// Fuzzes the developer item locator's line cutting against a plain model of its rules: the
// lines are the LF-terminated ones, each without one CR before its LF, the empty ones skipped and
// those longer than the longest line dropped; the same lines come whether the bytes arrive in
// one read, one byte a read, or in reads of seven.
#include "spygame/program/item_locator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> model(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.size() <= CItemLocatorLines::kLongestLine)
            lines.emplace_back(line);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> expected = model(text);
    for (const std::size_t readSize : {std::max<std::size_t>(size, 1), std::size_t{1}, std::size_t{7}}) {
        CItemLocatorLines lines;
        for (std::size_t at = 0; at < size; at += readSize)
            lines.Accept(text.substr(at, readSize));
        if (lines.GetHeld() != expected.size())
            std::abort();
        for (const std::string& line : expected) {
            if (lines.Take() != line)
                std::abort();
        }
        if (lines.Take() || lines.GetHeld() != 0)
            std::abort();
    }
    return 0;
}
