/*
 * Builds the groups of hidden items a player is to find, sorts them into buckets by difficulty,
 * and shuffles, completes, saves and loads lists of them. Saving and loading share one record
 * layout, so a field added to one has to be added to the other, and to the minimum sizes that
 * bound the counts read.
 */
#include "spygame/model/find_groups.h"

#include "ox3k/util/a_random.h"

#include <utility>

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
    // Undoes the cast made on saving: 40000 is written as -25536 and comes back as 40000.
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

FindGroupBuckets sort_hidden_items(const std::vector<RoomItemFacts>& items)
{
    // Holds pointers into items, which outlives it. Being a map, it hands the groups over in name
    // order.
    std::map<std::string, std::vector<const RoomItemFacts*>> groups;
    for (const RoomItemFacts& item : items) {
        if (!item.iSpyGroup.empty())
            groups[item.iSpyGroup].push_back(&item);
    }
    FindGroupBuckets buckets;
    for (const auto& [name, members] : groups) {
        CFindItemsGroup group;
        group.name = name;
        int sum = 0;
        for (const RoomItemFacts* item : members) {
            if (!item->hidden)
                continue;
            group.AddItem(item->name, CFindItem::kFound);
            sum += item->diffLevel;
        }
        if (group.items.empty())
            continue;
        const auto count = static_cast<int>(group.items.size());
        // The group's bucket is its mean level, rounded to the nearest with halves going up:
        // levels 1 and 2 give (6 + 2) / 4 = 2, and a sum of 4 over three items gives (8 + 3) / 6 =
        // 1.
        buckets[(2 * sum + count) / (2 * count)].push_back(std::move(group));
    }
    // Hidden items without a group become groups of one, placed after the named groups of their
    // bucket.
    for (const RoomItemFacts& item : items) {
        if (item.hidden && item.iSpyGroup.empty())
            buckets[item.diffLevel].push_back(CFindItemsGroup::OfItem(item.name, CFindItem::kFound));
    }
    return buckets;
}

bool complete_find_group(std::vector<CFindItemsGroup>& groups, const std::string& name)
{
    // Searched from the back, so of several groups with the same display name the last is
    // completed. The flags of its items are not touched.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if (it->GetDisplayName() == name) {
            it->remaining = 0;
            return true;
        }
    }
    return false;
}

// Swaps each group with one at or before its own place, so it may also stay where it is. Lists of
// up to one group draw no random number.
void shuffle_find_groups(std::vector<CFindItemsGroup>& groups)
{
    for (std::size_t k = 1; k < groups.size(); ++k) {
        u64 r = static_cast<u64>(random_int() & 0x7FFF);
        u64 span = 0x7FFF;
        // One draw gives 15 bits. When k + 1 is above 32767, say 40000, a second draw widens the
        // range to 30 bits so that every place can be reached.
        while (span < k + 1) {
            r = r * 0x8000 + static_cast<u64>(random_int() & 0x7FFF);
            span = span * 0x8000 + 0x7FFF;
        }
        std::swap(groups[k], groups[static_cast<std::size_t>(r % (k + 1))]);
    }
}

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
    // Read into a local list, so a record that fails part way leaves out as it was.
    std::vector<CFindItemsGroup> groups(count);
    for (CFindItemsGroup& group : groups) {
        if (!loadGroup(in, group))
            return false;
    }
    out = std::move(groups);
    return true;
}
