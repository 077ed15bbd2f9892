// Fuzzes the line splitter of aStringList against a plain model of its rules: lines are the
// maximal runs of bytes without CR or LF (plus one empty line when the text starts with a break),
// each cut at its first zero byte and at the longest line kept.
#include "ox3k/util/a_string_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> stringListModel(std::string_view text)
{
    std::vector<std::string> lines;
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    if (!text.empty() && isBreak(text.front()))
        lines.emplace_back();
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBreak(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !isBreak(text[j]))
            ++j;
        std::string_view line = text.substr(i, j - i);
        line = line.substr(0, std::min(line.find('\0'), aStringList::kMaxLineLength));
        lines.emplace_back(line);
        i = j;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    aStringList list;
    list.setText(text.data(), static_cast<u32>(size));

    const std::vector<std::string> expected = stringListModel(text);
    if (list.getCount() != std::min<std::size_t>(expected.size(), 65535))
        std::abort();
    if (!expected.empty() && !list.isFirst())
        std::abort();
    std::size_t n = 0;
    for (list.first(); !list.isEnd(); list.next(), ++n) {
        if (n >= expected.size() || list.getLine() != expected[n])
            std::abort();
    }
    if (n != expected.size())
        std::abort();
    // Walking on past the end changes nothing.
    list.next();
    if (!list.isEnd() || !list.getLine().empty())
        std::abort();
    return 0;
}
