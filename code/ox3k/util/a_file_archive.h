// Inside the utility library only: one ZIP archive, read with zziplib through an index of its
// directory.
//
// The archive is mapped into memory and handed to zziplib's mmapped "disk" API as a buffer.
// Its central directory is walked once, with zziplib stepping from entry to entry, into entries
// (ZIP64 fields applied) and a hash table of their names without ASCII case; a member is then
// found at a cost that does not grow with the archive, and read by zziplib straight from the
// mapping. The file functions (a_file.cpp) keep one such object per archive for as long as the
// program runs.
//
// zziplib (0.13.72, Debian 12) leaves gaps that our own code fills, narrowly (a_file_archive.cpp
// says where): locating the directory, ZIP64 fields of the entries, the bounds of each local
// header, and members whose local header does not state their sizes (streamed or ZIP64 ones).
//
// Members stored or deflated are read; other methods and encrypted members are not. Nothing is
// believed that would reach outside the mapping. Main thread only, like the file functions.
#pragma once

#include "ox3k/platform/files.h"
#include "ox3k/platform/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zzip_disk;

class aZipArchive {
public:
    // A member as the central directory states it (ZIP64 fields already applied).
    struct Entry {
        std::string name;         // as stored; a folder entry ends in '/'
        u64 size = 0;             // uncompressed
        u64 compressedSize = 0;
        u64 localHeader = 0;      // offset of the member's local header in the archive
        u16 method = 0;           // 0 stored, 8 deflated
        u16 flags = 0;            // general-purpose bits; bit 0: encrypted
        bool wide = false;        // a size or the offset came from the ZIP64 field
        const u8* record = nullptr;  // the entry in the mapped directory (zziplib's ZZIP_DISK_ENTRY)
        u32 sameName = kNone;     // the next entry (in directory order) of this name without case
    };
    static constexpr u32 kNone = 0xFFFFFFFF;

    // Maps the file and indexes its directory. nullptr when it is not a regular file, cannot be
    // mapped, or holds no readable ZIP directory (damaged or not an archive at all).
    static std::unique_ptr<aZipArchive> open(const std::string& path);
    ~aZipArchive();
    aZipArchive(const aZipArchive&) = delete;
    aZipArchive& operator=(const aZipArchive&) = delete;

    // The first member of the name in directory order: matched exactly, or without ASCII case.
    // nullptr when there is none.
    const Entry* find(std::string_view name, bool ignoreCase) const;

    // The member's data can be read: stored or deflated, not encrypted, and its local header
    // and data lie inside the archive.
    bool readable(const Entry& entry) const { return localOf(entry).data != nullptr; }
    // Why a member that is not readable cannot be read, in a few words for the log.
    static const char* whyUnreadable(const Entry& entry);

    // The archive file's path, as it was opened.
    const std::string& path() const { return m_path; }

    // Reads the member whole into out, which holds entry.size bytes: exactly that many must
    // come out. False (out's contents unspecified) when it is not readable, its data is damaged
    // or it ends before that size.
    bool read(const Entry& entry, u8* out) const;

private:
    aZipArchive() = default;
    bool readDirectory();

    // Where the member's data lies, and whether its local header states the directory's sizes
    // (then zziplib can read it: it reads by the local header).
    struct Local {
        const u8* data = nullptr;  // the first byte after the local header; null: not readable
        bool statesSizes = false;
    };
    Local localOf(const Entry& entry) const;
    bool readWithZziplib(const Entry& entry, u8* out) const;

    // A slot of the name table: the first entry of a name (without case) and that name's hash;
    // entry kNone marks an empty slot. Linear probing in a table at most half full.
    struct Slot {
        u32 hash = 0;
        u32 entry = kNone;
    };
    // The index of the slot holding the name, or of the empty slot where it would go.
    std::size_t slotFor(std::string_view name, u32 hash) const;

    struct DiskCloser {
        void operator()(zzip_disk* disk) const;
    };

    std::string m_path;
    std::unique_ptr<platform::MappedFile> m_file;
    std::unique_ptr<zzip_disk, DiskCloser> m_disk;  // zziplib's view of the mapping
    std::vector<Entry> m_entries;  // in directory order
    std::vector<Slot> m_slots;     // a power of two in size
};
