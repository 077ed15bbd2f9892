// Plain file-system calls on real paths (already mangled by the file server). '\' is accepted
// as a separator and becomes '/' here, at the OS boundary.
#pragma once

#include <cstddef>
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

// Replaces the file with the bytes, atomically: writes "<path>.tmp" in the same folder, syncs it
// and renames it over the target. On any failure the old file is untouched, the temporary file
// is removed and the result is false.
bool writeFileAtomic(std::string_view path, const void* data, std::size_t size);

// Reads a whole file; nullopt when it cannot be opened or read. For small system files.
std::optional<std::string> readWholeFile(std::string_view path);

} // namespace platform
