// Facts about the machine for the log's system report, from Linux sources.
#pragma once

#include "ox3k/platform/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64 x86_64)": the distribution's pretty
// name from /etc/os-release (or "Linux" when it has none) and the kernel from uname.
std::string operatingSystemName();
std::string computerName();
// The user's login name, from the password database, else $USER, else "".
std::string userName();

struct MemoryStatus {
    u32 loadPercent = 0;         // share of physical memory in use
    u64 physicalAvailable = 0;   // bytes (MemAvailable)
    u64 physicalTotal = 0;       // bytes
    // Virtual memory as this process can use it: its address space (RLIMIT_AS when set), as far
    // as memory and swap can back it. A 64-bit address space (128 TiB) is never the limit a
    // process meets, so it alone would mislead.
    u64 virtualAvailable = 0;    // bytes: not yet mapped, and backed by available memory and swap
    u64 virtualTotal = 0;        // bytes: the address space, at most physical memory and swap
    u64 swapUsed = 0;            // bytes
    u64 swapTotal = 0;           // bytes
};
MemoryStatus memoryStatus();

struct VirtualMemory {
    u64 available = 0;
    u64 total = 0;
};
// The virtual memory fields from their sources: the address space, the part of it mapped, and
// the memory and swap behind it (total and still available; a total of 0 is unknown and bounds
// nothing).
VirtualMemory usableVirtualMemory(u64 addressSpace, u64 mapped, u64 backingTotal, u64 backingAvailable);

enum class DriveKind { Unknown, Removable, Fixed, Remote, CdRom, RamDisk };

struct DriveInfo {
    std::string mountPoint;
    DriveKind kind = DriveKind::Unknown;
    std::string fileSystem;   // "ext4"
    std::string volumeName;   // the file system's label, "" when none
    u64 freeBytes = 0;        // available to the user
    u64 totalBytes = 0;
};

// The mounted storage in place of drive letters, in /proc/mounts order: block devices, network
// file systems and the root, not the kernel's pseudo file systems.
std::vector<DriveInfo> drives();

// One entry of a mounts table (the /proc/mounts format, octal escapes decoded).
struct MountEntry {
    std::string device, mountPoint, fileSystem;
};
// Parses the text of a mounts table; malformed lines are skipped. Exposed for tests and fuzzing.
std::vector<MountEntry> parseMounts(std::string_view text);

} // namespace platform
