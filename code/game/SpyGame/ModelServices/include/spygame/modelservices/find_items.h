// A personage's find list as the panel and the rooms read it: ordered groups of items, each
// group struck out once all its items are found. The personage owns the lists; readers keep
// pointers to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CFindItem {
    std::string name;
    std::uint8_t found = 0;
};

struct CFindItemsGroup {
    // Empty for a group of one item shown under the item's own name.
    std::string name;
    std::vector<CFindItem> items;
    // The group's items not found yet; 0 when all are found.
    std::uint16_t remaining = 0;
};
