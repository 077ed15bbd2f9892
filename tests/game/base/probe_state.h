// The state the save probe keeps: a generation number and bytes made from it, in an owner and
// its child, so a loaded file tells which save it holds and whether all of it is that save.
// Its size changes with every generation, so a file cut or mixed from two saves cannot pass.
#pragma once

#include "spygame/base/save_container.h"

#include <list>
#include <string>
#include <vector>

namespace probe {

constexpr u32 kFormat = 77;

inline std::vector<u8> bytesOf(u32 generation)
{
    std::vector<u8> bytes(200 + (generation * 7919u) % 1800u);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<u8>(generation + i * 31u);
    return bytes;
}

inline std::list<std::string> namesOf(u32 generation)
{
    std::list<std::string> names;
    for (u32 i = 0; i < generation % 5; ++i)
        names.push_back("name" + std::to_string(generation + i));
    return names;
}

class Child : public SaveLoadEntity {
public:
    Child()
        : SaveLoadEntity("<probe child>")
    {
    }
    u32 generation = 0;
    bool whole = false;

    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        out.writeU32(generation);
        save_string_list(out, namesOf(generation));
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        std::list<std::string> names;
        if (!in.readU32(generation) || !load_string_list(in, names))
            return false;
        whole = names == namesOf(generation) && in.remaining() == 0;
        return true;
    }
};

class State : public SaveLoadEntity {
public:
    State()
        : SaveLoadEntity("<probe>")
    {
    }
    u32 generation = 0;
    bool whole = false;
    Child child;

    void SaveChildren(SaveLoadSystem& system) override { system.SaveEntity(child); }
    void LoadChildren(SaveLoadSystem& system) override { system.LoadEntity(child); }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        const auto bytes = bytesOf(generation);
        out.writeU32(generation);
        out.writeU32(static_cast<u32>(bytes.size()));
        out.writeBytes(bytes.data(), bytes.size());
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        u32 size = 0;
        const u8* bytes = nullptr;
        if (!in.readU32(generation) || !in.readCount(size, 1) || !in.readView(bytes, size))
            return false;
        whole = std::vector<u8>(bytes, bytes + size) == bytesOf(generation) && in.remaining() == 0;
        return true;
    }
    // Sets the generation of the owner and its child.
    void set(u32 value) { generation = child.generation = value; }
    // Loaded whole and all of one save.
    bool consistent() const { return whole && child.whole && child.generation == generation; }
};

} // namespace probe
