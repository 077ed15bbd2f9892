// Fuzzes the save container's load and the string-list reader. The first byte picks what the
// rest is:
//   0  a file as it lies on disk: the checks of a whole file (size, format, checksum, records)
//   1  a container before its checksum and scramble, which are added here, so mutations reach
//      the record walk and the payload readers behind the checksum
//   2  the bytes of a string list, read by load_string_list alone
// Checks: nothing reads outside its bytes (the sanitizers), a refused record or list leaves its
// object as it was, and what the readers took writes back to the same bytes.
#include "fuzz_check.h"
#include "spygame/base/save_container.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

// A file of this process's own in the temporary folder, removed at exit.
struct ScratchFile {
    std::string path;
    ScratchFile()
    {
        std::random_device random;
        path = (std::filesystem::temp_directory_path() / ("spygame-save-fuzz-" + std::to_string(random()))).string();
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

using fuzzing::check;

// The payload a reader consumed, written back by its writer, must be the same bytes.
void checkWrittenBack(const std::vector<u8>& written, const u8* consumed, std::size_t size)
{
    check(written.size() == size && std::equal(written.begin(), written.end(), consumed));
}

// "<list>": a string list and a u32.
class ListEntity : public SaveLoadEntity {
public:
    ListEntity()
        : SaveLoadEntity("<list>")
    {
    }
    std::list<std::string> names{"before"};
    u32 value = 7;

    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        std::list<std::string> read{"old"};
        u32 v = 0;
        const std::size_t start = in.position();
        const bool listed = load_string_list(in, read);
        if (!listed)
            check(read == std::list<std::string>{"old"} && in.failed());
        if (!listed || !in.readU32(v))
            return false;
        std::vector<u8> back;
        aByteWriter out(back);
        save_string_list(out, read);
        out.writeU32(v);
        const u8* consumed = nullptr;
        aByteReader again = in;
        again.seek(start);
        again.readView(consumed, in.position() - start);
        checkWrittenBack(back, consumed, in.position() - start);
        names = read;
        value = v;
        return true;
    }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        save_string_list(out, names);
        out.writeU32(value);
    }
};

// "<item>" and its owner "<owner>": a u32, a string, a counted run of bytes.
class ItemEntity : public SaveLoadEntity {
public:
    explicit ItemEntity(std::string key)
        : SaveLoadEntity(std::move(key))
    {
    }
    u32 value = 1;
    std::string text = "before";
    std::vector<u8> blob;
    ItemEntity* child = nullptr;

    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        u32 v = 0, size = 0;
        std::string t;
        const u8* bytes = nullptr;
        if (!in.readU32(v) || !in.readString(t) || !in.readCount(size, 1) || !in.readView(bytes, size))
            return false;
        value = v;
        text = t;
        blob.assign(bytes, bytes + size);
        return true;
    }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        out.writeU32(value);
        out.writeString(text);
        out.writeU32(static_cast<u32>(blob.size()));
        out.writeBytes(blob.data(), blob.size());
    }
    void SaveChildren(SaveLoadSystem& system) override
    {
        if (child)
            system.SaveEntity(*child);
    }
    void LoadChildren(SaveLoadSystem& system) override
    {
        if (child)
            system.LoadEntity(*child);
    }
};

void loadContainer(const u8* data, std::size_t size, bool seal)
{
    static ScratchFile scratch;
    std::vector<u8> file(data, data + size);
    if (seal) {
        aByteWriter out(file);
        out.writeU32(save_checksum(file.data(), file.size()));
        save_scramble(file.data(), file.size());
    }
    std::ofstream(scratch.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    SaveLoadSystem system;
    if (!system.BeginLoad(scratch.path, SaveLoadSystem::kAnyFormat)) {
        check(system.GetState() == SaveLoadSystem::State::Idle);
        return;
    }
    check(system.GetRecordCount() <= (file.size() - SaveLoadSystem::kEmptySize) / 5);
    ListEntity list;
    ItemEntity item("<item>"), owner("<owner>");
    owner.child = &item;
    if (!system.LoadEntity(list))
        check(list.names == std::list<std::string>{"before"} && list.value == 7);
    if (!system.LoadEntity(owner))
        check(owner.value == 1 && owner.text == "before" && owner.blob.empty());
    check(system.Finish());
}

void readStringList(const u8* data, std::size_t size)
{
    aByteReader in(data, size);
    std::list<std::string> list{"old"};
    if (!load_string_list(in, list)) {
        check(in.failed() && list == std::list<std::string>{"old"});
        return;
    }
    std::vector<u8> back;
    aByteWriter out(back);
    save_string_list(out, list);
    checkWrittenBack(back, data, in.position());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const u8 mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 2)
        readStringList(data, size);
    else
        loadContainer(data, size, mode == 1);
    return 0;
}
