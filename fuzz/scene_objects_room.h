// The room the object manager's fuzz target loads its records into, shared with the program
// that writes the target's seeds: names that are prefixes and suffixes of one another, each
// made as an anchor ("object"), and (made by the users) a clone of "b" under its own name.
#pragma once

inline constexpr const char* kSceneObjectsIni = "[a]\nClass=object\nX=1\nY=2\n"
                                                "[hand]\nClass=object\nX=3\nY=4\n"
                                                "[clock_hand]\nClass=object\nX=5\nY=6\n"
                                                "[b]\nClass=object\nX=7\nY=8\n";
