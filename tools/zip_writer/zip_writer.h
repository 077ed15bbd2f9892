// Writes ZIP archives for tests and benchmarks: stored or deflated members (zlib), optional
// folder entries, and deliberate damage to check readers against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ox3k_tools {

struct ZipMember {
    std::string name;     // '/'-separated; a name ending in '/' is a folder entry
    std::string data;
    bool deflate = true;
    // Damage: the directory states this uncompressed size instead of the real one (0: real).
    std::uint32_t claimedSize = 0;
};

struct ZipOffsets {
    std::uint32_t dataOffset = 0;    // where the member's (compressed) bytes start
    std::uint32_t compressedSize = 0;
};

// The bytes of a ZIP archive holding the members in order; offsets (when given) receives where
// each member's data lies.
std::string makeZip(const std::vector<ZipMember>& members, std::vector<ZipOffsets>* offsets = nullptr);
// makeZip written to a file.
void writeZip(const std::string& path, const std::vector<ZipMember>& members);

} // namespace ox3k_tools
