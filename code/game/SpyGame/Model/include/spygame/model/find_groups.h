// The saved form of a list of find groups, a part of the personage's and the personages'
// records: uint32 group count, then per group its name, int16 items left, uint32 item count and
// per item its name, int32 kind and the found, clicked and used marks (one byte each).
//
// Main thread only.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "spygame/modelservices/find_items.h"

#include <vector>

void save_find_groups(aByteWriter& out, const std::vector<CFindItemsGroup>& groups);
// Reads a whole list into out, replacing it; counts are checked against the bytes left. A list
// that does not read whole fails the reader and leaves out as it was.
bool load_find_groups(aByteReader& in, std::vector<CFindItemsGroup>& out);
