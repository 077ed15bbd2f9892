#include "spygame/model/find_groups.h"

namespace {

// The fewest bytes a saved group and a saved item take: their empty name's NUL and fixed fields.
constexpr std::size_t kMinGroupBytes = 1 + 2 + 4;
constexpr std::size_t kMinItemBytes = 1 + 4 + 3;

bool loadGroup(aByteReader& in, CFindItemsGroup& group)
{
    i16 left = 0;
    u32 count = 0;
    if (!in.readString(group.name) || !in.readI16(left) || !in.readCount(count, kMinItemBytes))
        return false;
    group.remaining = static_cast<u16>(left);
    group.items.resize(count);
    for (CFindItem& item : group.items) {
        if (!in.readString(item.name) || !in.readI32(item.kind) || !in.readU8(item.found) || !in.readU8(item.clicked)
            || !in.readU8(item.used))
            return false;
    }
    return true;
}

} // namespace

void save_find_groups(aByteWriter& out, const std::vector<CFindItemsGroup>& groups)
{
    out.writeU32(static_cast<u32>(groups.size()));
    for (const CFindItemsGroup& group : groups) {
        out.writeString(group.name);
        out.writeI16(static_cast<i16>(group.remaining));
        out.writeU32(static_cast<u32>(group.items.size()));
        for (const CFindItem& item : group.items) {
            out.writeString(item.name);
            out.writeI32(item.kind);
            out.writeU8(item.found);
            out.writeU8(item.clicked);
            out.writeU8(item.used);
        }
    }
}

bool load_find_groups(aByteReader& in, std::vector<CFindItemsGroup>& out)
{
    u32 count = 0;
    if (!in.readCount(count, kMinGroupBytes))
        return false;
    std::vector<CFindItemsGroup> groups(count);
    for (CFindItemsGroup& group : groups) {
        if (!loadGroup(in, group))
            return false;
    }
    out = std::move(groups);
    return true;
}
