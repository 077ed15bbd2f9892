/*
 * Joins a resource's name and group into one key and orders keys with ASCII case ignored, so "Fog"
 * and "fog" are equivalent.
 */
#include "spygame/base/resource_key.h"

#include <algorithm>

namespace {

unsigned char foldAscii(char c)
{
    // Unsigned, so bytes from 0x80 up sort after ASCII whatever char's sign.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

std::string MakeResourceKey(const std::string& name, const std::string& group)
{
    return group.empty() ? name : name + ":" + group;
}

bool ResourceKeyLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return foldAscii(x) < foldAscii(y); });
}
