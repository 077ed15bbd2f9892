// The save container: the one file format of everything the game keeps across a restart (the
// profiles file, format word 2; a profile's game save, format word 4735).
//
// A container is a run of keyed records, each the payload of one saved object:
//
//   offset 0      u32 format word
//   offset 4      u32 record count N
//   offset 8      N records: the key's bytes and a 0 byte, a u32 payload length L, L bytes
//   end - 4       u32 checksum of every byte before it (save_checksum)
//
// all little-endian, and on disk every byte scrambled (save_scramble). The smallest container,
// with no records, is 12 bytes.
//
// Saving builds the whole container in memory and writes it at once through the safe
// whole-file write (file_writeFull): the old file stays until the new one is whole and on the
// disk. Loading reads the whole file, checks it, and indexes the records by key in place; each
// object then reads its own payload through a cursor that ends where its record ends.
//
// Main thread only.
#pragma once

#include "ox3k/util/a_bytes.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SaveLoadSystem;

// The base of every saved object. Its key names its record in a container: fixed ("<profiles>")
// or made from an owner's name ("SpyObjManager : " and the room's name). Keys must be unique in
// one container: of two records with the same key only the first is ever found on load. A key
// is stored up to its first 0 byte.
class SaveLoadEntity {
public:
    explicit SaveLoadEntity(std::string key = {})
        : m_key(std::move(key))
    {
    }
    virtual ~SaveLoadEntity() = default;

    // Reads the payload that SaveSelf wrote, mirroring it field by field. The reader starts at
    // the record's first payload byte and ends at its last: reading past it fails the reader,
    // which fails the record's load (the container logs it) and leaves the rest of the file
    // loadable. Returning false refuses the record the same way, for a payload that reads whole
    // but holds something this object cannot take. Apply what was read only once all of it has
    // been read without failure, so a refused record leaves the object as it was.
    virtual bool LoadSelf(SaveLoadSystem& system, aByteReader& in) = 0;
    // Appends the payload: the packed little-endian fields of this object, nothing else (the
    // container frames it). Sub-objects saved as records of their own go in SaveChildren.
    virtual void SaveSelf(SaveLoadSystem& system, aByteWriter& out) = 0;
    // Calls system.SaveEntity for each owned object saved as a record of its own; their records
    // come before this object's. The default owns none.
    virtual void SaveChildren(SaveLoadSystem& system);
    // Calls system.LoadEntity for the same objects, in the same order. The default owns none.
    virtual void LoadChildren(SaveLoadSystem& system);

    const std::string& GetKey() const { return m_key; }

protected:
    // For objects whose name is known only after construction (rooms, once configured).
    void SetKey(std::string key) { m_key = std::move(key); }

private:
    std::string m_key;
};

// Writes and reads one container at a time.
//
//   Saving:  BeginSave(path, format); SaveEntity(e) for each top-level object; Finish()
//   Loading: if (BeginLoad(path, format)) { LoadEntity(e) ...; Finish(); }
//
// Between BeginLoad and Finish the file stays in memory, so objects may load in later frames.
// BeginSave and BeginLoad may be called in any state and drop what the system held.
class SaveLoadSystem {
public:
    enum class State { Idle, Saving, Loaded };

    // The format word BeginLoad takes to accept a container of any format.
    static constexpr u32 kAnyFormat = 0xFFFFFFFFu;
    // The header (format word, record count) and the checksum: an empty container's size.
    static constexpr std::size_t kEmptySize = 12;

    SaveLoadSystem() = default;
    virtual ~SaveLoadSystem() = default;
    SaveLoadSystem(const SaveLoadSystem&) = delete;
    SaveLoadSystem& operator=(const SaveLoadSystem&) = delete;

    // Starts a container in memory for the file at the path (a name in the alias form).
    void BeginSave(const std::string& path, u32 format);
    // Appends the records of the entity's children (theirs first, recursively), then its own.
    // Refused with a log line unless a save is in progress, and from inside a SaveSelf (a record
    // cannot hold another).
    void SaveEntity(SaveLoadEntity& entity);
    // Ends a save or a load. A save is written here: true only when the whole file is on the
    // disk; otherwise the old file is kept, "SaveLoadSystem: file \"<path>\" save failed! <why>"
    // (the system's reason) is logged and the result is false. Ending a load (or nothing) always gives true.
    [[nodiscard]] bool Finish();

    // Reads and checks the whole file: refused as a whole, logging why and then
    // "SaveLoadSystem: file \"<path>\" load failed!", when it is missing, shorter than 12 bytes,
    // of another format word than the one expected (kAnyFormat accepts any), fails its
    // checksum, or its records do not fill its bytes exactly (a count too small would hide the
    // records after it). A refusal empties the index and leaves
    // the state as it was, except that a save in progress is dropped (idle).
    [[nodiscard]] bool BeginLoad(const std::string& path, u32 format);
    // Loads the entity's children, then the entity from its record. False when its key has no
    // record (the entity keeps its state), when its LoadSelf refused the record or read past its
    // end (logged), and outside a load (logged). A LoadSelf that stops short of the record's end
    // is logged and still counts as loaded.
    bool LoadEntity(SaveLoadEntity& entity);

    // Loaded: the keys of the file's records in file order, each once (the first record of a key
    // is the one loads find); empty otherwise. Views into the loaded file, valid until the next
    // BeginSave, BeginLoad or Finish.
    std::vector<std::string_view> GetRecordKeys() const;

    State GetState() const { return m_state; }
    // Records written since BeginSave, or held by the loaded file.
    u32 GetRecordCount() const { return m_recordCount; }

private:
    // A record of the loaded file, by its place in the file's bytes: the key at `key`, then its
    // 0 byte and the 4-byte length, then `size` payload bytes. Small, so that a big file's
    // table stays in the cache while it is indexed.
    struct Record {
        u32 key = 0;
        u32 keyLength = 0;
        u32 size = 0;
        u32 found = 0;  // 1: the first record of its key, the one loads find
    };

    bool refuseLoad(State before);
    void clearIndex();
    // Walks the records of the unscrambled file into m_records and indexes them; false (logged)
    // when they do not fill its bytes exactly.
    bool indexRecords(const u8* bytes, std::size_t end, u32 count);
    // Indexes m_records[record], whose key has the hash, unless its key is there already from a
    // record before it.
    void index(std::size_t record, u64 hash);
    std::string_view keyOf(const Record& record) const;
    // The record loads find for the key (stored up to its first 0 byte), or null.
    const Record* find(const std::string& key);

    State m_state = State::Idle;
    std::string m_path;
    u32 m_recordCount = 0;
    // Saving: the container being built; it grows as records are added.
    std::vector<u8> m_saveBuffer;
    // A record did not fit the format's 32-bit sizes: the save fails whole at Finish.
    bool m_saveTooLarge = false;
    // Depth of SaveSelf calls in progress.
    int m_writingPayload = 0;
    // Loaded: the unscrambled file, and the records' keys and payloads inside it.
    std::unique_ptr<u8[]> m_loadBuffer;
    std::size_t m_loadSize = 0;
    std::vector<Record> m_records;  // in file order
    // Indexes into m_records plus 1 (0: free) with the high half of their key's hash, by key
    // hash: open addressing over a power-of-two table at most half full, so nothing is
    // allocated per record.
    std::vector<u64> m_index;
    // Objects load in the order they were saved (children first both ways), so the record
    // after the last one loaded is tried before the index.
    std::size_t m_nextRecord = 0;
    // How far ahead of the records loaded the file's lines have been asked for.
    std::size_t m_fetched = 0;
};

// The container's checksum of bytes b[0..n-1]: the sum, modulo 2^32, over every position k of
// the XOR of the bytes from k to the end. "abc" gives 196.
u32 save_checksum(const u8* data, std::size_t size);
// Scrambles the bytes of a container as they sit in the file (position 0 at the file's start),
// or unscrambles them: the transformation undoes itself.
void save_scramble(u8* data, std::size_t size);
// The two in one pass over the bytes, as a load and a save need them. Unscrambles the bytes
// (position 0 at the file's start) and gives the checksum of the result: save_scramble, then
// save_checksum.
u32 save_unscrambleChecksum(u8* data, std::size_t size);
// Gives the checksum of the bytes as they are and scrambles them: save_checksum, then
// save_scramble.
u32 save_checksumScramble(u8* data, std::size_t size);

// The machine code of those passes. The functions above take the fastest one the machine runs;
// the forms below take the one named, so that tests can hold each to the same results. A path
// the machine does not run falls back to Portable.
enum class SaveBytePath { Portable, Sse2, Avx2 };
bool save_bytePathRuns(SaveBytePath path);
u32 save_checksum(const u8* data, std::size_t size, SaveBytePath path);
u32 save_unscrambleChecksum(u8* data, std::size_t size, SaveBytePath path);
u32 save_checksumScramble(u8* data, std::size_t size, SaveBytePath path);

// A list of strings in a payload: a u32 count, then each string's bytes and a 0 byte, in order.
// Strings are stored up to their first 0 byte.
void save_string_list(aByteWriter& out, const std::list<std::string>& list);
// Reads what save_string_list wrote into the list, replacing its contents. The count is checked
// against the bytes left before anything is read; on any failure the reader fails, the result
// is false and the list keeps what it held.
bool load_string_list(aByteReader& in, std::list<std::string>& list);
