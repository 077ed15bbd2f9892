// Writes the seed corpus of the save container's fuzz target with the container's own writer:
//   spygame_save_corpus <folder>      (the corpus lives in fuzz/corpus/save_container)
// Each seed is one mode byte and its bytes (see fuzz/save_container_fuzz.cpp): 0 a file as on
// disk, 1 the same container before its checksum and scramble, 2 a string list.
#include "spygame/base/save_container.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// A record whose payload a function writes.
class Written : public SaveLoadEntity {
public:
    Written(std::string key, std::function<void(aByteWriter&)> write, Written* child = nullptr)
        : SaveLoadEntity(std::move(key))
        , m_write(std::move(write))
        , m_child(child)
    {
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader&) override { return true; }
    // Called without a check, so a record with an empty payload still needs a callable that writes
    // nothing; an empty std::function would throw here.
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override { m_write(out); }
    void SaveChildren(SaveLoadSystem& system) override
    {
        if (m_child)
            system.SaveEntity(*m_child);
    }

private:
    std::function<void(aByteWriter&)> m_write;
    // Not owned, and null for a record without a child; the child must outlive every save of this
    // record.
    Written* m_child;
};

// Payload layout: value, text with its ending 0, blob length, blob. With value 12, text "key" and
// blob 40 that is 4 + 4 + 4 + 40 = 52 bytes. The blob's bytes wrap at 256, so byte 20 is 260 - 256
// = 4.
void item(aByteWriter& out, u32 value, const std::string& text, std::size_t blob)
{
    out.writeU32(value);
    out.writeString(text);
    out.writeU32(static_cast<u32>(blob));
    for (std::size_t i = 0; i < blob; ++i)
        out.writeU8(static_cast<u8>(i * 13));
}

// The file the writer makes of the records.
Bytes container(const std::string& scratch, u32 format, const std::vector<Written*>& records)
{
    SaveLoadSystem system;
    system.BeginSave(scratch, format);
    for (Written* record : records)
        system.SaveEntity(*record);
    // Finish has to come before the read, as it is what puts the container on disk.
    if (!system.Finish())
        return {};
    std::ifstream in(scratch, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void seed(const std::filesystem::path& folder, const std::string& name, u8 mode, const Bytes& bytes)
{
    // Binary mode keeps bytes that look like line ends unchanged, and trunc lets a second run
    // replace a longer old seed.
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.put(static_cast<char>(mode));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Both forms of a container: as on disk, and plain without its checksum.
void seedContainer(const std::filesystem::path& folder, const std::string& name, const Bytes& file)
{
    seed(folder, name + ".save", 0, file);
    Bytes plain = file;
    // The scramble is an XOR by position, so applying it again restores the plain bytes. It must
    // run over the whole file before the cut.
    save_scramble(plain.data(), plain.size());
    // The checksum is the last four bytes: an empty container shrinks from 12 bytes to 8.
    plain.resize(plain.size() - 4);
    seed(folder, name + ".plain", 1, plain);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    // Each container call overwrites this one file, so its bytes are read back before the next
    // call.
    const std::string scratch = (folder / "scratch.tmp").string();

    Written list("<list>", [](aByteWriter& out) {
        save_string_list(out, {"Hall", "Library", "", "Cellar"});
        out.writeU32(3);
    });
    Written child("<item>", [](aByteWriter& out) { item(out, 12, "key", 40); });
    Written owner("<owner>", [](aByteWriter& out) { item(out, 5, "chest", 3); }, &child);
    Written empty("<empty>", [](aByteWriter&) {});
    // Repeats the first record's key, so the file holds two records under one key with different
    // payloads.
    Written twin("<list>", [](aByteWriter& out) {
        save_string_list(out, {});
        out.writeU32(0);
    });
    // Read as a string list, this is a count of 9 with no bytes left for the strings.
    Written shortList("<list>", [](aByteWriter& out) { out.writeU32(9); });

    const Bytes full = container(scratch, 4735, {&list, &owner, &empty, &twin});
    seedContainer(folder, "empty", container(scratch, 4735, {}));
    seedContainer(folder, "records", full);
    seedContainer(folder, "profiles", container(scratch, 2, {&list}));
    seedContainer(folder, "short_list", container(scratch, 4735, {&shortList, &owner}));
    // One byte short of the 12 that even an empty container takes.
    seed(folder, "cut.save", 0, Bytes(full.begin(), full.begin() + 11));
    Bytes flipped = full;
    // Flipped after sealing, so the stored checksum is not recomputed for the changed byte.
    flipped[full.size() / 2] ^= 1;
    seed(folder, "flipped.save", 0, flipped);

    const auto strings = [](std::list<std::string> names) {
        Bytes bytes;
        aByteWriter out(bytes);
        save_string_list(out, names);
        return bytes;
    };
    seed(folder, "list.strings", 2, strings({"a", "bc"}));
    seed(folder, "none.strings", 2, strings({}));
    // The count reads as 0x7FFFFFFF, with two bytes behind it.
    seed(folder, "huge_count.strings", 2, {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0});
    seed(folder, "no_end.strings", 2, {2, 0, 0, 0, 'a', 0, 'b'});
    // Removed last, or the scratch file would stay in the folder among the seeds.
    std::filesystem::remove(scratch);
    std::printf("seeds written to %s\n", folder.string().c_str());
    return 0;
}
