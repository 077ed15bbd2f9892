// The bytes a saved object writes: its record as its owner or the container frames it; and
// blobs of records that begin with a count.
#pragma once

#include "spygame/base/save_container.h"

#include <string>
#include <string_view>
#include <vector>

namespace game_testing {

inline std::vector<u8> savedRecord(SaveLoadEntity& object)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    object.SaveSelf(system, out);
    return bytes;
}

// Loads the record's bytes into the object; whether it took them.
inline bool loadRecord(SaveLoadEntity& object, const std::vector<u8>& bytes)
{
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    return object.LoadSelf(system, in);
}

// A record of a save file, its payload as it was written.
class RawRecord final : public SaveLoadEntity {
public:
    explicit RawRecord(std::string key) : SaveLoadEntity(std::move(key)) {}
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        bytes.resize(in.remaining());
        return bytes.empty() || in.readBytes(bytes.data(), bytes.size());
    }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override { out.writeBytes(bytes.data(), bytes.size()); }
    std::vector<u8> bytes;
};

// An i32 count followed by the bytes.
inline std::vector<u8> withCount(i32 count, std::string_view rest)
{
    std::vector<u8> out;
    aByteWriter writer(out);
    writer.writeI32(count);
    writer.writeBytes(rest.data(), rest.size());
    return out;
}

} // namespace game_testing
