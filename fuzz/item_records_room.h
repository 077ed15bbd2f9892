// The room the item manager's fuzz target loads its records into, shared with the seeds: items
// made from objects whose names are prefixes and suffixes of one another, one item without an
// object, and (made by the target) a clone under the name of another item.
#pragma once

inline constexpr const char* kItemRecordsObjectsIni = "[a]\nClass=object\nX=1\nY=2\n"
                                                      "[hand]\nClass=object\nX=3\nY=4\n"
                                                      "[clock_hand]\nClass=object\nX=5\nY=6\n";
inline constexpr const char* kItemRecordsItemsIni = "[Note]\nUserData=n\n";
