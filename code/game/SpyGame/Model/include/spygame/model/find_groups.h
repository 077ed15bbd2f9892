// Lists of find groups: the one completion a story event makes, the shuffle of a generated task
// list, and the saved form, a part of the personage's and the personages' records: uint32 group
// count, then per group its name, int16 items left, uint32 item count and per item its name,
// int32 kind and the found, clicked and used marks (one byte each).
//
// Main thread only.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "spygame/modelservices/find_items.h"

#include <map>
#include <string>
#include <vector>

// A room's hidden items sorted by difficulty: bucket number to the groups in it.
using FindGroupBuckets = std::map<i32, std::vector<CFindItemsGroup>>;

// What the lists need to know of one item of a room.
struct RoomItemFacts {
    std::string name;
    // The group it is found with (a double when several share it); empty when alone.
    std::string iSpyGroup;
    u8 diffLevel = 0;
    // An item to find (not a quest item).
    bool hidden = false;
    // A quest item for the inventory or the cursor.
    bool quest = false;
};

// Sorts a room's hidden items (in the room's item order) into buckets by difficulty: the items
// of each group, groups in name order, as one named group in the bucket of their mean
// difficulty, a half going up; then every hidden item of no group alone in the bucket of its own.
FindGroupBuckets sort_hidden_items(const std::vector<RoomItemFacts>& items);

// The last group whose display name is the name counts as done (its items' marks stay); false
// when no group has that name.
bool complete_find_group(std::vector<CFindItemsGroup>& groups, const std::string& name);
// Shuffles the list with the engine's 15-bit generator: each position from the second on trades
// places with one at or before it, drawn from as many 15-bit steps as the span needs, so a seed
// gives the same order on every machine.
void shuffle_find_groups(std::vector<CFindItemsGroup>& groups);

void save_find_groups(aByteWriter& out, const std::vector<CFindItemsGroup>& groups);
// Reads a whole list into out, replacing it; counts are checked against the bytes left. A list
// that does not read whole fails the reader and leaves out as it was.
bool load_find_groups(aByteReader& in, std::vector<CFindItemsGroup>& out);
