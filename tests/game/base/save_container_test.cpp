#include "spygame/base/save_container.h"

#include "full_disk.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "unreadable_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using Bytes = std::vector<u8>;

constexpr u32 kGameSave = 4735;
constexpr u32 kProfiles = 2;

// The checksum as its definition reads, one byte at a time from the end.
u32 referenceChecksum(const Bytes& bytes)
{
    u32 sum = 0;
    u8 x = 0;
    for (std::size_t k = bytes.size(); k-- > 0;) {
        x ^= bytes[k];
        sum += x;
    }
    return sum;
}

void appendU32(Bytes& out, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}
void appendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void appendRecord(Bytes& out, const std::string& key, const Bytes& payload)
{
    appendText(out, key);
    out.push_back(0);
    appendU32(out, static_cast<u32>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}
// A whole file as it is on disk: the plain container, its checksum, scrambled.
Bytes sealed(Bytes plain)
{
    appendU32(plain, referenceChecksum(plain));
    save_scramble(plain.data(), plain.size());
    return plain;
}

Bytes readBytes(const std::string& path)
{
    const auto text = testing_support::readFile(path);
    return text ? Bytes(text->begin(), text->end()) : Bytes();
}
void writeBytes(const std::string& path, const Bytes& bytes)
{
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
}
// The container in a file, unscrambled.
Bytes plainFile(const std::string& path)
{
    Bytes bytes = readBytes(path);
    save_scramble(bytes.data(), bytes.size());
    return bytes;
}

// A saved object for the tests: its payload is a u32 and a string, unless a test gives it
// other readers and writers. Every call is noted in the shared journal.
class Fake : public SaveLoadEntity {
public:
    Fake(std::string key, std::vector<std::string>& journal)
        : SaveLoadEntity(std::move(key))
        , m_journal(journal)
    {
    }

    u32 value = 0;
    std::string text;
    std::vector<Fake*> children;
    std::function<void(aByteWriter&)> write;  // replaces the payload
    std::function<bool(aByteReader&)> read;   // replaces the reader

    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        m_journal.push_back("load " + GetKey());
        if (read)
            return read(in);
        u32 v = 0;
        std::string t;
        if (!in.readU32(v) || !in.readString(t))
            return false;
        value = v;
        text = t;
        return true;
    }
    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        m_journal.push_back("save " + GetKey());
        if (write)
            return write(out);
        out.writeU32(value);
        out.writeString(text);
    }
    void SaveChildren(SaveLoadSystem& system) override
    {
        for (Fake* child : children)
            system.SaveEntity(*child);
    }
    void LoadChildren(SaveLoadSystem& system) override
    {
        for (Fake* child : children)
            system.LoadEntity(*child);
    }

private:
    std::vector<std::string>& m_journal;
};

class SaveContainerTest : public ::testing::Test {
public:
    TempDir dir;
    LogCapture log;
    std::vector<std::string> journal;
    std::string file = dir / "game.save";

    // Saves a record under each key, its value the key's index.
    void saveKeys(const std::vector<std::string>& keys)
    {
        std::vector<std::unique_ptr<Fake>> saved;
        for (u32 i = 0; i < keys.size(); ++i) {
            saved.push_back(std::make_unique<Fake>(keys[i], journal));
            saved.back()->value = i;
        }
        SaveLoadSystem system;
        system.BeginSave(file, kGameSave);
        for (auto& fake : saved)
            system.SaveEntity(*fake);
        ASSERT_TRUE(system.Finish());
    }
};

TEST_F(SaveContainerTest, ChildrenAreWrittenAndLoadedBeforeTheirOwner)
{
    Fake p("P", journal), q("Q", journal), r("R", journal);
    p.children = {&q};
    q.children = {&r};
    r.value = 7;
    r.text = "r";
    q.write = [](aByteWriter& out) { out.writeString("q"); };
    p.write = [](aByteWriter&) {};  // a payload of no bytes still makes a record

    SaveLoadSystem system;
    system.BeginSave(file, kGameSave);
    system.SaveEntity(p);
    EXPECT_EQ(system.GetRecordCount(), 3u);
    ASSERT_TRUE(system.Finish());
    EXPECT_EQ(journal, (std::vector<std::string>{"save R", "save Q", "save P"}));

    Bytes expected;
    appendU32(expected, kGameSave);
    appendU32(expected, 3);
    appendRecord(expected, "R", {7, 0, 0, 0, 'r', 0});
    appendRecord(expected, "Q", {'q', 0});
    appendRecord(expected, "P", {});
    EXPECT_EQ(readBytes(file), sealed(expected));

    journal.clear();
    r.value = 0;
    q.read = [&](aByteReader& in) {
        std::string t;
        return in.readString(t) && t == "q";
    };
    p.read = [](aByteReader& in) { return in.remaining() == 0; };
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_EQ(system.GetRecordCount(), 3u);
    EXPECT_TRUE(system.LoadEntity(p));
    EXPECT_EQ(journal, (std::vector<std::string>{"load R", "load Q", "load P"}));
    EXPECT_EQ(r.value, 7u);
    EXPECT_EQ(r.text, "r");
    EXPECT_TRUE(system.Finish());
    EXPECT_EQ(system.GetState(), SaveLoadSystem::State::Idle);
    EXPECT_TRUE(log.messages().empty());
}

// The on-disk bytes of the empty container fix the format word's place, the checksum and the
// scramble for every save that will ever be read.
TEST_F(SaveContainerTest, TheEmptyContainerIsTwelveBytes)
{
    SaveLoadSystem system;
    system.BeginSave(file, kGameSave);
    ASSERT_TRUE(system.Finish());
    EXPECT_EQ(plainFile(file), (Bytes{0x7F, 0x12, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0}));
    EXPECT_EQ(readBytes(file), (Bytes{0x23, 0x4F, 0x5E, 0x5F, 0x58, 0x59, 0x5A, 0x5B, 0x2B, 0x55, 0x56, 0x57}));

    Fake a("a", journal);
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_EQ(system.GetState(), SaveLoadSystem::State::Loaded);
    EXPECT_EQ(system.GetRecordCount(), 0u);
    EXPECT_FALSE(system.LoadEntity(a));
    EXPECT_TRUE(system.Finish());
}

TEST(SaveChecksum, MatchesItsDefinition)
{
    const auto of = [](const std::string& text) {
        return save_checksum(reinterpret_cast<const u8*>(text.data()), text.size());
    };
    EXPECT_EQ(of("abc"), 196u);
    EXPECT_EQ(of(std::string(8, '\0')), 0u);
    EXPECT_EQ(of(""), 0u);
    // Every length around the eight-byte steps, and a long run, against the byte-wise form.
    std::mt19937 random(5);
    for (std::size_t size : {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 64, 1000, 100003}) {
        Bytes bytes(size);
        for (u8& b : bytes)
            b = static_cast<u8>(random());
        EXPECT_EQ(save_checksum(bytes.data(), bytes.size()), referenceChecksum(bytes)) << size;
    }
}

// The scramble as its definition reads, byte by byte from position 0.
void referenceScramble(u8* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        data[i] ^= static_cast<u8>((i % 251) ^ 0x5C);
}

// Every path the machine runs, for the three passes, against the byte-wise forms: every length
// up to past two periods of the scramble pattern and a few large ones, at every start address
// modulo 32 (the vectors cover the aligned middle and the bytes around it go one by one). The
// bytes around the data must stay as they were.
TEST(SaveChecksum, EveryPathMatchesTheByteWiseForms)
{
    constexpr std::size_t kGuard = 64;
    std::mt19937 random(11);
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 600; ++size)
        sizes.push_back(size);
    for (std::size_t size : {4095u, 4096u, 4097u, 8200u, 100003u, 1u << 21})
        sizes.push_back(size);
    Bytes source(sizes.back());
    for (u8& b : source)
        b = static_cast<u8>(random());
    // Room for the data at any offset from a 64-byte boundary, and guards.
    Bytes space(sizes.back() + 3 * kGuard);
    const auto base = reinterpret_cast<std::uintptr_t>(space.data());
    u8* const aligned = space.data() + (kGuard - base % kGuard) % kGuard + kGuard;

    for (SaveBytePath path : {SaveBytePath::Portable, SaveBytePath::Sse2, SaveBytePath::Avx2}) {
        if (!save_bytePathRuns(path))
            continue;
        for (std::size_t size : sizes) {
            const Bytes plain(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(size));
            Bytes scrambled = plain;
            referenceScramble(scrambled.data(), scrambled.size());
            const u32 expected = referenceChecksum(plain);
            const u32 expectedScrambled = referenceChecksum(scrambled);
            for (std::size_t misalign = 0; misalign < 32; misalign += size > 600 ? 5 : 1) {
                const auto where = ::testing::Message() << "path " << static_cast<int>(path) << " size " << size
                                                        << " at +" << misalign;
                u8* data = aligned + misalign;
                u8* const before = aligned - kGuard;
                u8* const after = data + size + kGuard;
                std::fill(before, after, u8{0xA5});
                const auto guardsHold = [&] {
                    return std::all_of(before, data, [](u8 b) { return b == 0xA5; })
                        && std::all_of(data + size, after, [](u8 b) { return b == 0xA5; });
                };
                std::copy(plain.begin(), plain.end(), data);
                ASSERT_EQ(save_checksum(data, size, path), expected) << where;
                ASSERT_TRUE(std::equal(plain.begin(), plain.end(), data)) << where;

                ASSERT_EQ(save_checksumScramble(data, size, path), expected) << where;
                ASSERT_TRUE(std::equal(scrambled.begin(), scrambled.end(), data)) << where;

                ASSERT_EQ(save_checksum(data, size, path), expectedScrambled) << where;
                ASSERT_EQ(save_unscrambleChecksum(data, size, path), expected) << where;
                ASSERT_TRUE(std::equal(plain.begin(), plain.end(), data)) << where;
                ASSERT_TRUE(guardsHold()) << where;
            }
        }
    }
}

// The sum is kept modulo 2^32: 17 million bytes whose every suffix XORs to 255 pass 2^32.
TEST(SaveChecksum, TheSumWrapsAt32Bits)
{
    constexpr std::size_t kSize = 17'000'001;
    Bytes bytes(kSize, 0);
    bytes.back() = 0xFF;
    const u32 expected = static_cast<u32>(u64{kSize} * 255u);
    for (SaveBytePath path : {SaveBytePath::Portable, SaveBytePath::Sse2, SaveBytePath::Avx2}) {
        if (save_bytePathRuns(path)) {
            EXPECT_EQ(save_checksum(bytes.data(), bytes.size(), path), expected) << static_cast<int>(path);
        }
    }
}

// Whatever is wrong with a file, it is refused whole, saying why and then "load failed".
TEST_F(SaveContainerTest, DamagedFilesAreRefusedWhole)
{
    Bytes good;
    appendU32(good, kGameSave);
    appendU32(good, 1);
    appendRecord(good, "<SpyMain>", {1, 2, 3, 4, 'x', 0});
    const Bytes goodFile = sealed(good);
    const std::string name = dir / "bad.save";
    const std::string failed = "SaveLoadSystem: file \"" + name + "\" load failed!";
    Bytes flipped = good;
    flipped[23] ^= 0x10;
    const u32 flippedSum = referenceChecksum(flipped);

    struct Case {
        const char* what;
        std::function<void()> make;  // writes the file (or not)
        u32 format;
        std::vector<std::string> logged;
        bool unreadable = false;  // the system will not open it for reading
    } cases[] = {
        {"missing", [] {}, kGameSave, {"file_readFullAndMalloc. Error open file: " + name, failed}},
        // Not taken for an empty one: the system's reason is said.
        {"a whole save the system will not read", [&] { writeBytes(name, Bytes(17138, 0x5A)); }, kGameSave,
            {"file_readFullAndMalloc. File cannot be read: " + name + " (Permission denied)",
                "file_readFullAndMalloc. Error open file: " + name, failed},
            true},
        {"empty", [&] { writeBytes(name, {}); }, kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" holds 0 bytes, fewer than 12", failed}},
        {"11 bytes", [&] { writeBytes(name, Bytes(goodFile.begin(), goodFile.begin() + 11)); }, kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" holds 11 bytes, fewer than 12", failed}},
        {"a profiles file where a game save belongs",
            [&] {
                Bytes profiles;
                appendU32(profiles, kProfiles);
                appendU32(profiles, 0);
                writeBytes(name, sealed(profiles));
            },
            kGameSave, {"SaveLoadSystem: file \"" + name + "\" has the format word 2, not 4735", failed}},
        {"a flipped payload byte",
            [&] {
                Bytes bytes = goodFile;
                bytes[23] ^= 0x10;
                writeBytes(name, bytes);
            },
            kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" has the checksum " + std::to_string(referenceChecksum(good))
                    + ", its bytes give " + std::to_string(flippedSum),
                failed}},
        {"more records than bytes, checksum right",
            [&] {
                Bytes bytes = good;
                bytes[4] = 5;
                writeBytes(name, sealed(bytes));
            },
            kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" cannot hold its records: count: 5 items of 5 bytes at offset 4, only 20 bytes left",
                failed}},
        {"a payload length past the end, checksum right",
            [&] {
                Bytes bytes = good;
                bytes[18] = 7;
                writeBytes(name, sealed(bytes));
            },
            kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" record 1 of 1: bytes: 7 bytes at offset 22 of 28", failed}},
        {"fewer records than it holds, checksum right",
            [&] {
                Bytes bytes;
                appendU32(bytes, kGameSave);
                appendU32(bytes, 1);
                appendRecord(bytes, "<SpyMain>", {1, 2, 3, 4, 'x', 0});
                appendRecord(bytes, "Investigation : Case", {4, 0, 0, 0});
                writeBytes(name, sealed(bytes));
            },
            kGameSave,
            {"SaveLoadSystem: file \"" + name + "\" holds 29 bytes after its 1 record(s)", failed}},
        {"a key without its end, checksum right",
            [&] {
                Bytes bytes;
                appendU32(bytes, kGameSave);
                appendU32(bytes, 1);
                appendText(bytes, "<SpyMain>");
                writeBytes(name, sealed(bytes));
            },
            kGameSave, {"SaveLoadSystem: file \"" + name + "\" record 1 of 1: its key has no end", failed}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(name);
        c.make();
        std::optional<testing_support::UnreadableFiles> unreadable;
        if (c.unreadable)
            unreadable.emplace([&](const std::string& path) { return path == name; });
        LogCapture caseLog;
        SaveLoadSystem system;
        EXPECT_FALSE(system.BeginLoad(name, c.format)) << c.what;
        EXPECT_EQ(system.GetState(), SaveLoadSystem::State::Idle) << c.what;
        EXPECT_EQ(caseLog.messages(), c.logged) << c.what;
    }

    // The same good file is accepted, and with any format word.
    writeBytes(name, goodFile);
    SaveLoadSystem system;
    EXPECT_TRUE(system.BeginLoad(name, kGameSave));
    EXPECT_TRUE(system.BeginLoad(name, SaveLoadSystem::kAnyFormat));
    EXPECT_FALSE(system.BeginLoad(name, kProfiles));
}

// A record that its reader cannot take fails alone: the file's other records still load.
TEST_F(SaveContainerTest, ABadRecordFailsAloneAndTheRestLoads)
{
    Fake shortOne("short", journal), partly("partly", journal), refused("refused", journal), good("good", journal);
    shortOne.write = [](aByteWriter& out) { out.writeU16(9); };  // two bytes where a u32 and a string are read
    partly.value = 5;
    partly.text = "kept";
    partly.write = [&](aByteWriter& out) {
        out.writeU32(5);
        out.writeString("kept");
        out.writeU32(0xFFFF);  // a field this version does not know
    };
    good.value = 42;
    good.text = "fine";
    SaveLoadSystem system;
    system.BeginSave(file, kGameSave);
    for (Fake* e : {&shortOne, &partly, &refused, &good})
        system.SaveEntity(*e);
    ASSERT_TRUE(system.Finish());

    for (Fake* e : {&shortOne, &partly, &refused, &good}) {
        e->value = 1;
        e->text = "before";
    }
    refused.read = [](aByteReader&) { return false; };
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_FALSE(system.LoadEntity(shortOne));
    EXPECT_EQ(shortOne.value, 1u);  // left as it was
    EXPECT_TRUE(system.LoadEntity(partly));
    EXPECT_EQ(partly.text, "kept");
    EXPECT_FALSE(system.LoadEntity(refused));
    EXPECT_TRUE(system.LoadEntity(good));
    EXPECT_EQ(good.value, 42u);
    EXPECT_EQ(good.text, "fine");
    EXPECT_TRUE(system.Finish());

    const std::string at = "SaveLoadSystem: file \"" + file + "\" record ";
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  at + "\"short\" load failed: u32: 4 bytes at offset 0 of 2",
                                  at + "\"partly\": 4 of its 13 bytes left unread",
                                  at + "\"refused\" load failed: its reader refused it",
                              }));
}

TEST_F(SaveContainerTest, MissingRecordsAndRepeatedKeys)
{
    Fake first("twin", journal), second("twin", journal), owner("owner", journal), child("child", journal);
    first.value = 1;
    second.value = 2;
    child.value = 3;
    SaveLoadSystem system;
    system.BeginSave(file, kGameSave);
    system.SaveEntity(first);
    system.SaveEntity(second);
    system.SaveEntity(child);  // the owner itself was never saved
    ASSERT_TRUE(system.Finish());

    first.value = second.value = child.value = 0;
    owner.children = {&child};
    owner.value = 9;
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_EQ(system.GetRecordCount(), 3u);
    EXPECT_TRUE(system.LoadEntity(first));
    EXPECT_TRUE(system.LoadEntity(second));
    EXPECT_EQ(first.value, 1u);
    EXPECT_EQ(second.value, 1u);  // the first record of a key wins
    EXPECT_FALSE(system.LoadEntity(owner));
    EXPECT_EQ(child.value, 3u);  // children load whatever became of their owner's record
    EXPECT_EQ(owner.value, 9u);
    EXPECT_TRUE(system.Finish());
    EXPECT_TRUE(log.messages().empty());
}

// Thousands of keys, many of the same length and most of the same beginning, loaded in a
// shuffled order so that every load goes through the index; every key also saved a second
// time later on, which no load may find; and keys never saved, which none may find.
TEST_F(SaveContainerTest, TheIndexFindsEveryKeyInAnyOrder)
{
    constexpr u32 kKeys = 3000;
    const auto keyOf = [](u32 i) { return "SpyObjManager : room" + std::to_string(i); };
    std::vector<std::string> keys;
    for (u32 i = 0; i < 2 * kKeys; ++i)
        keys.push_back(keyOf(i % kKeys));
    ASSERT_NO_FATAL_FAILURE(saveKeys(keys));
    SaveLoadSystem system;

    std::vector<u32> order(kKeys + 100);
    for (u32 i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_EQ(system.GetRecordCount(), 2 * kKeys);
    for (u32 i : order) {
        Fake fake(keyOf(i), journal);
        fake.value = 0xFFFFFFFFu;
        EXPECT_EQ(system.LoadEntity(fake), i < kKeys) << i;
        EXPECT_EQ(fake.value, i < kKeys ? i : 0xFFFFFFFFu) << i;
    }
    EXPECT_TRUE(system.Finish());
    EXPECT_TRUE(log.messages().empty());
}

// Keys of every short length, each differing from its neighbours in one byte only, at every
// place: loads in the saved order (each record found after the one before) and in a shuffled
// order (each through the index) tell them all apart. A key with a 0 byte in it names the
// record of its part before the 0.
TEST_F(SaveContainerTest, KeysThatDifferInOneByteAreToldApart)
{
    std::vector<std::string> keys;
    for (std::size_t length = 0; length <= 19; ++length) {
        keys.push_back(std::string(length, 'a'));
        for (std::size_t at = 0; at < length; ++at) {
            keys.push_back(std::string(length, 'a'));
            keys.back()[at] = 'b';
        }
    }
    ASSERT_NO_FATAL_FAILURE(saveKeys(keys));

    SaveLoadSystem system;
    std::vector<u32> shuffled(keys.size());
    for (u32 i = 0; i < shuffled.size(); ++i)
        shuffled[i] = i;
    std::vector<u32> inOrder = shuffled;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
    for (const auto* order : {&inOrder, &shuffled}) {
        ASSERT_TRUE(system.BeginLoad(file, kGameSave));
        for (u32 i : *order) {
            Fake fake(keys[i], journal);
            EXPECT_TRUE(system.LoadEntity(fake)) << "\"" << keys[i] << "\"";
            EXPECT_EQ(fake.value, i) << "\"" << keys[i] << "\"";
        }
        Fake cut(std::string("aaa\0b", 5), journal);
        EXPECT_TRUE(system.LoadEntity(cut));
        EXPECT_EQ(cut.value, static_cast<u32>(std::find(keys.begin(), keys.end(), "aaa") - keys.begin()));
        EXPECT_TRUE(system.Finish());
    }
    EXPECT_TRUE(log.messages().empty());
}

// Calls out of order are refused with their messages and touch no buffer.
TEST_F(SaveContainerTest, CallsOutOfOrderAreRefused)
{
    SaveLoadSystem system;
    Fake a("a", journal), inner("inner", journal), outer("outer", journal);
    outer.write = [&](aByteWriter&) {
        // A record inside another would break the framing.
        system.SaveEntity(inner);
    };
    EXPECT_FALSE(system.LoadEntity(a));
    system.SaveEntity(a);
    EXPECT_TRUE(system.Finish());
    EXPECT_FALSE(testing_support::exists(file));

    system.BeginSave(file, kGameSave);
    EXPECT_FALSE(system.LoadEntity(a));
    system.SaveEntity(outer);
    ASSERT_TRUE(system.Finish());
    ASSERT_TRUE(system.BeginLoad(file, kGameSave));
    EXPECT_EQ(system.GetRecordCount(), 1u);
    system.SaveEntity(a);
    EXPECT_TRUE(system.Finish());

    // A failed load drops a save in progress: nothing is written.
    system.BeginSave(file + "2", kGameSave);
    EXPECT_FALSE(system.BeginLoad(dir / "none.save", kGameSave));
    EXPECT_EQ(system.GetState(), SaveLoadSystem::State::Idle);
    EXPECT_TRUE(system.Finish());
    EXPECT_FALSE(testing_support::exists(file + "2"));

    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "SaveLoadSystem: LoadEntity(\"a\") with no file loaded",
                                  "SaveLoadSystem: SaveEntity(\"a\") with no save begun",
                                  "SaveLoadSystem: Error call to LoadEntity() in save progress!",
                                  "SaveLoadSystem: SaveEntity(\"inner\") inside another record's payload: saved children belong in SaveChildren",
                                  "SaveLoadSystem: Error call to SaveEntity() in load progress!",
                                  "file_readFullAndMalloc. Error open file: " + dir / "none.save",
                                  "SaveLoadSystem: file \"" + dir / "none.save" + "\" load failed!",
                              }));
}

TEST(SaveStringList, BytesAndChecks)
{
    Bytes bytes;
    aByteWriter out(bytes);
    save_string_list(out, {"a", "bc"});
    EXPECT_EQ(bytes, (Bytes{2, 0, 0, 0, 'a', 0, 'b', 'c', 0}));

    struct Case {
        const char* what;
        Bytes in;
        bool ok;
        std::list<std::string> after;  // the list, which held {"old"}
        std::size_t position;          // where the reader stands after
    } cases[] = {
        {"two strings", bytes, true, {"a", "bc"}, 9},
        {"none empties the list", {0, 0, 0, 0, 'x', 0}, true, {}, 4},
        {"empty strings", {2, 0, 0, 0, 0, 0}, true, {"", ""}, 6},
        {"more strings than bytes", {3, 0, 0, 0, 'a', 0}, false, {"old"}, 0},
        {"a huge count", {0xFF, 0xFF, 0xFF, 0xFF, 0}, false, {"old"}, 0},
        {"the last string has no end", {2, 0, 0, 0, 'a', 0, 'b'}, false, {"old"}, 6},
        {"no count", {1, 0}, false, {"old"}, 0},
    };
    for (const auto& c : cases) {
        std::list<std::string> list{"old"};
        aByteReader in(c.in.data(), c.in.size());
        EXPECT_EQ(load_string_list(in, list), c.ok) << c.what;
        EXPECT_EQ(in.failed(), !c.ok) << c.what;
        EXPECT_EQ(list, c.after) << c.what;
        EXPECT_EQ(in.position(), c.position) << c.what;
    }
}

// A full disk or a folder that takes no file: the save says it failed, and the old save stays
// whole and loadable.
TEST_F(SaveContainerTest, AFailedSaveKeepsTheOldFileAndSaysSo)
{
    Fake state("<SpyMain>", journal);
    const auto save = [&](const std::string& path, u32 value) {
        state.value = value;
        state.text = std::string(5000, 'x');
        SaveLoadSystem system;
        system.BeginSave(path, kGameSave);
        system.SaveEntity(state);
        return system.Finish();
    };
    const auto loaded = [&](const std::string& path) -> u32 {
        SaveLoadSystem system;
        state.value = 0;
        if (!system.BeginLoad(path, kGameSave) || !system.LoadEntity(state))
            return 0;
        (void)system.Finish();
        return state.value;
    };
    ASSERT_TRUE(save(file, 1));
    {
        // Room for part of the new file only.
        testing_support::FullDisk disk(1000, [](const std::string& path) { return path.ends_with(".tmp"); });
        EXPECT_FALSE(save(file, 2));
    }
    EXPECT_EQ(loaded(file), 1u);
    EXPECT_FALSE(testing_support::exists(file + ".tmp"));
    // With the system's reason.
    EXPECT_EQ(log.count("SaveLoadSystem: file \"" + file + "\" save failed! No space left on device"), 1);

    // A folder that is gone.
    const std::string lost = dir / "gone/game.save";
    EXPECT_FALSE(save(lost, 3));
    EXPECT_EQ(log.count("SaveLoadSystem: file \"" + lost + "\" save failed! No such file or directory"), 1);
}

// The folder refuses the new file. Permissions do not stop root, under whom the tests run: for
// root the folder's place for the temporary file is taken by a folder, which no user can open
// for writing, so the save fails the same way: it cannot make its file.
TEST_F(SaveContainerTest, AReadOnlyFolderKeepsTheOldFile)
{
    const std::string folder = dir / "ro";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/game.save";
    Fake state("<SpyMain>", journal);
    state.value = 1;
    SaveLoadSystem system;
    system.BeginSave(path, kGameSave);
    system.SaveEntity(state);
    ASSERT_TRUE(system.Finish());
    const Bytes old = readBytes(path);

    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const bool permissionsHold = !std::ofstream(folder + "/probe").is_open();
    if (!permissionsHold) {
        fs::remove(folder + "/probe");
        fs::create_directories(path + ".tmp/taken");
    }
    const std::vector<std::string> before = testing_support::listFilesRecursive(folder);
    state.value = 2;
    system.BeginSave(path, kGameSave);
    system.SaveEntity(state);
    EXPECT_FALSE(system.Finish());
    EXPECT_EQ(testing_support::listFilesRecursive(folder), before);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_TRUE(log.has("SaveLoadSystem: file \"" + path + "\" save failed! " +
        (permissionsHold ? "Permission denied" : "Is a directory")));
}

} // namespace
