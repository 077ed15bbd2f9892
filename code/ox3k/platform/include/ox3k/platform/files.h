// Plain file-system calls on real paths (already mangled by the file server). '\' is accepted
// as a separator and becomes '/' here, at the OS boundary.
//
// Every read here opens only regular files, and finds out what a path is without waiting: a
// FIFO, a device or a folder standing where a file belongs is refused at once, never read.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string toOsPath(std::string_view path);

bool isDirectory(std::string_view path);
bool isRegularFile(std::string_view path);
bool pathExists(std::string_view path);
std::optional<unsigned long long> fileSize(std::string_view path);

enum class MakeDirResult { Created, AlreadyExists, ParentMissing, Failed };
// Creates one folder (not its parents).
MakeDirResult makeDirectory(std::string_view path);

// Removes one file; false when it could not (missing, a folder, no permission).
bool removeFile(std::string_view path);

// Gives a file another name in the same file system, never replacing anything: false, with
// both names as they were, when the target exists or the rename fails. The folder is synced
// after, so the new name survives a power loss.
[[nodiscard]] bool renameNoReplace(std::string_view from, std::string_view to);

// Replaces the file with the bytes, atomically: writes "<path>.tmp" in the same folder, syncs it,
// renames it over the target and syncs the folder, so the new entry survives a power loss too.
// When anything before the rename fails, the old file is untouched, the temporary file is
// removed and the result is false. When only the folder sync fails, the new bytes are in place
// but not known to be on the disk, and the result is false as well: a caller told "saved" can
// rely on it. On failure why (when given) gets the system's reason.
[[nodiscard]] bool writeFileAtomic(std::string_view path, const void* data, std::size_t size, std::string* why = nullptr);

// Reads a whole regular file; nullopt when it is not one, cannot be opened or read. For small
// system files.
std::optional<std::string> readWholeFile(std::string_view path);

// The bytes of a regular file; data is null when the file is empty.
struct FileBytes {
    std::unique_ptr<u8[]> data;
    u64 size = 0;
};
// Reads a whole regular file of at most maxBytes. nullopt when it is not a regular file, cannot
// be opened, reads fewer bytes than its size (a file that shrank while being read is not passed
// off as whole), or is larger than maxBytes: then its size, taken from the opened file before
// anything is allocated or read, is stored in *refusedSize (0 in every other case). On failure
// why (when given) gets the reason, the system's where it gave one ("Permission denied").
std::optional<FileBytes> readFileBytes(std::string_view path, u64 maxBytes = std::numeric_limits<u64>::max(),
    u64* refusedSize = nullptr, std::string* why = nullptr);

// A regular file opened for reading with stdio, closed with the handle.
struct StdioCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioCloser>;
// Opens the path for reading when it is a regular file; null when it is anything else (a FIFO,
// a device, a folder) or cannot be opened.
StdioFile openRegularFile(std::string_view path);

// A regular file mapped read-only into memory: reading it costs no system calls. The file must
// not shrink while it is mapped (game data does not change while the game runs).
class MappedFile {
public:
    // nullptr when the path is not a regular file or cannot be mapped.
    static std::unique_ptr<MappedFile> open(std::string_view path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const u8* data() const { return m_data; }  // null for an empty file
    u64 size() const { return m_size; }

private:
    MappedFile() = default;
    const u8* m_data = nullptr;
    u64 m_size = 0;
};

// The path as it is on disk, for names written by people on a case-insensitive system: every
// component missing with its exact letter case is matched without regard to ASCII case in its
// folder (the smallest such name when several match). nullopt when a component is missing in
// any case. What it finds is what the disk holds now, whoever changed it. The exact path costs
// one status query. On a miss the folders below the deepest one there as written are listed;
// their listings and the outcome are kept while those folders keep their modification times
// (never while a time is too recent to tell a later change by), so that looking again costs a
// status query of each folder that decided the outcome: one for a name missing from a folder.
// forgetFolderListings() drops what is kept.
std::optional<std::string> findPathNoCase(std::string_view path);
void forgetFolderListings();

} // namespace platform
