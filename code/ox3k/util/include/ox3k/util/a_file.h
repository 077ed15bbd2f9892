// The engine's file functions: every read, existence test and write of the system goes through
// them, by names in the alias form ("gamedata:Images/a.png"; see aFileServer).
//
// Reading is archive-aware: a file that is not on disk is looked for inside ZIP archives named
// after the folders of its path ("<folder>.zip", then "<folder>.pak"), from the innermost folder
// outwards, but never above the folder of the alias the name came from. So game data can ship as
// loose files, as archives, or as a mix; a real file always wins over an archived one. On disk,
// a name that is missing with its exact letter case is found without regard to ASCII case, and
// '\' is accepted as a separator. Each archive's directory (ZIP64 archives included) is indexed
// once, when first needed, and stays cached until the program ends: a member is found by name in
// that index, whatever the archive's size. Members are stored or deflated.
//
// A file read whole is never larger than its reader's own bound (what its format can need; each
// reader's header gives its bound) nor the file server's maxMemberSize: the size is taken from
// the file system or the archive's directory and checked before anything is allocated or read.
//
// Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <limits>
#include <memory>
#include <string>

// Reads a whole file of at most maxBytes (and at most the file server's maxMemberSize). Returns
// the bytes (not zero-terminated) and stores their count in *size; an empty file gives null with
// size 0 and no log line; a file that cannot be opened or read whole gives null with size 0 and
// the line "file_readFullAndMalloc. Error open file: <path>". What was refused is said on the
// line before it:
//   "file_readFullAndMalloc. File too large: <path> (<size> bytes, limit <limit>)"
//   "file_readFullAndMalloc. File cannot be read: <path> (<the system's reason>)"
//   "file_readFullAndMalloc. Archive member too large: <path> (<size> bytes, limit <limit>)"
//   "file_readFullAndMalloc. Damaged archive: <archive file> (no ZIP directory can be read in it)"
//   "file_readFullAndMalloc. Archive member cannot be read: <path> in <archive file> (<why>)"
// Only regular files are read: a FIFO or a device in a file's place cannot be opened. When the
// file was refused for its size, *refusedSize (if given) gets that size; else it gets 0.
std::unique_ptr<u8[]> file_readFullAndMalloc(const std::string& path, u32* size = nullptr,
    u64 maxBytes = std::numeric_limits<u64>::max(), u64* refusedSize = nullptr);
// The size in bytes (of an archive member: uncompressed); members are matched with exact case.
// 0 with the line "file_getSize. Error open file: <path>" when the file cannot be opened, after
// a line that says why when an archive is damaged ("file_getSize. Damaged archive: ..." and
// "file_getSize. Archive member cannot be read: ...", as for file_readFullAndMalloc).
i32 file_getSize(const std::string& path);
// The file opens, on disk or inside an archive (members matched without case). No log line.
bool file_isExist(const std::string& path);
// The file system has an entry (file or folder) of that name. Archives are not consulted.
bool file_isExistOnDisk(const std::string& path);
// The name is a folder on disk (one trailing separator is ignored).
bool file_isDir(const std::string& path);
// The name is a folder on disk, or a folder entry stored inside an archive.
bool file_isDirExist(const std::string& path);
// Replaces the file with the bytes: written to a temporary file ("<name>.tmp" beside it),
// synced, renamed over the target, and the folder synced, so neither a crash nor a full disk
// ever leaves a cut file: the old one stays unless the new one is whole. True only when every
// byte was written and is on the disk (platform::writeFileAtomic); on failure why (when given)
// gets the system's reason.
[[nodiscard]] bool file_writeFull(const std::string& path, const void* data, u32 size, std::string* why = nullptr);
// Moves a file (or a folder) on disk to another name of the same folder tree (both in the alias
// form), never replacing anything: false when the source is missing, the target exists, or the
// rename fails; both names are then as they were. The new name is on the disk when it returns
// true.
[[nodiscard]] bool file_rename(const std::string& from, const std::string& to);
// Removes a file on disk; false when there was none or it could not be removed.
bool file_delete(const std::string& path);
// The path the operating system knows a name by: its alias resolved by the file server (the
// name unchanged while there is none), separators as the system writes them. Letter case is not
// matched on disk.
std::string file_realPath(const std::string& path);
// Parts of the mangled path; separators are '\' and '/'.
std::string file_getPath(const std::string& path);  // up to and including the last separator
std::string file_getName(const std::string& path);  // after the last separator
std::string file_getExt(const std::string& path);   // after the last '.' of the name, or ""
// Closes and forgets every cached archive directory, and forgets what was learnt about the
// folders on disk (call it after changing the data tree by other means than these functions).
void file_closeArchives();

// A whole file in memory. Users read the three fields directly.
class aFileBuffer {
public:
    u8* data = nullptr;  // the bytes, not zero-terminated; null when empty
    bool owned = false;  // the buffer frees data
    u32 size = 0;

    aFileBuffer() = default;
    // Reads the whole file of at most maxBytes (file_readFullAndMalloc).
    explicit aFileBuffer(const std::string& path, u64 maxBytes = std::numeric_limits<u64>::max())
    {
        load(path, maxBytes);
    }
    ~aFileBuffer() { reset(); }
    aFileBuffer(const aFileBuffer&) = delete;
    aFileBuffer& operator=(const aFileBuffer&) = delete;

    // Frees owned data and empties the buffer.
    void reset();
    // Replaces the contents with the whole file of at most maxBytes; false when it could not be
    // read, is larger (then *refusedSize, if given, gets its size), or is empty.
    bool load(const std::string& path, u64 maxBytes = std::numeric_limits<u64>::max(), u64* refusedSize = nullptr);
};
