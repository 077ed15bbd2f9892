/*
 * Gathers facts about the machine for a report: system and host names, the user, memory and
 * mounted drives. Much of it is read as text from /proc, /sys and /etc through readSystemFile, and
 * small parsers take out single fields; a source that cannot be read leads to a fallback or an
 * empty value rather than an error. memoryStatus feeds its totals to usableVirtualMemory, and
 * drives runs the mount table through parseMounts before it classifies the entries. The functions
 * keep no state between calls.
 */
#include "ox3k/platform/system_info.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <unordered_map>

namespace platform {
namespace {

// /proc and /sys files report a size of 0, so read until EOF instead of trusting fstat. The cap
// keeps a strange file from eating memory; the report only needs the first few kilobytes.
std::optional<std::string> readSystemFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(fd);
            // A failed read discards what was already gathered, so a caller does not mistake a
            // broken read for a short file.
            if (got < 0) return std::nullopt;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after the append, so the text can pass 4 MiB (4194304 bytes) by up to one
        // buffer; it is then returned cut short, as a success.
        if (text.size() > (std::size_t{4} << 20)) {
            ::close(fd);
            return text;
        }
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The log writes these strings into single lines, so control bytes must not split them.
std::string withoutControlBytes(std::string text)
{
    // The cast matters: where char is signed, the bytes of UTF-8 letters are negative and would
    // pass for control bytes.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
}

// os-release values are shell-like: optionally quoted with " or ', with backslash escapes.
// Variable expansion is not supported there, so a backslash simply takes the next byte.
std::string osReleaseValue(std::string_view raw)
{
    std::string value;
    char quote = 0;
    std::size_t i = 0;
    if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) quote = raw[i++];
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        // Whatever follows the closing quote is dropped.
        if (quote != 0 && c == quote) break;
        // Inside single quotes a backslash is an ordinary character. Elsewhere it is removed and
        // the next byte taken as it is, so \" does not end a double-quoted value; a lone backslash
        // at the end is kept.
        if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
            value += raw[++i];
            continue;
        }
        value += c;
    }
    return value;
}

std::string prettyDistributionName()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const auto text = readSystemFile(path);
        if (!text) continue;
        std::string_view rest = *text;
        while (!rest.empty()) {
            // The last line may lack a newline: find then gives npos, which the min turns into the
            // rest of the text.
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
            while (!line.empty() && (isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
            constexpr std::string_view key = "PRETTY_NAME=";
            if (line.substr(0, key.size()) == key) {
                std::string value = withoutControlBytes(osReleaseValue(line.substr(key.size())));
                return value.empty() ? "Linux" : value;
            }
        }
        // The first file that exists is authoritative, even without a pretty name.
        return "Linux";
    }
    return "Linux";
}

// "MemTotal:       16315740 kB" -> bytes, or nullopt when the key is missing.
std::optional<u64> kilobyteField(std::string_view text, std::string_view key)
{
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string_view::npos) {
        // The key must fill the name from line start to colon: a search for Cached also finds the
        // tail of SwapCached, which has to be passed over.
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        at += key.size();
        if (!lineStart || at >= text.size() || text[at] != ':') continue;
        ++at;
        while (at < text.size() && isBlank(text[at])) ++at;
        u64 value = 0;
        bool any = false;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            value = value * 10 + static_cast<u64>(text[at] - '0');
            any = true;
        }
        if (!any) return std::nullopt;
        // The kernel's kB is 1024 bytes: 16315740 becomes 16707317760.
        return value * 1024;
    }
    return std::nullopt;
}

u64 addressSpaceSize()
{
    // A soft limit on the address space (ulimit -v) can be tighter than what the processor offers,
    // so it is asked first.
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<u64>(limit.rlim_cur);
    // The kernel's user address space size (TASK_SIZE) for the usual configurations.
#if defined(__x86_64__)
    return u64{1} << 47;
#elif defined(__aarch64__)
    return u64{1} << 48;
#else
    // Other processors are told apart by pointer size: 128 TiB for 64-bit, 4 GiB for 32-bit.
    return sizeof(void*) >= 8 ? (u64{1} << 47) : (u64{1} << 32);
#endif
}

// Decodes the octal escapes (\040 space, \011 tab, \012 newline, \134 backslash) the kernel
// writes into mount tables. Anything else after a backslash is kept as it is.
std::string decodeOctalEscapes(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Limiting the first digit to 3 keeps the value in one byte, \377 being 255. For \040 the
        // parts are 0, 4 * 8 and 0, which make 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The -1 doubles as the test for a valid digit in decodeHexEscapes.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// udev escapes unsafe bytes of /dev/disk/by-label names as \xHH.
std::string decodeHexEscapes(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hexDigit(name[i + 2]) >= 0 &&
            hexDigit(name[i + 3]) >= 0) {
            // For \x20 this is 2 * 16 + 0 = 32, a space.
            out += static_cast<char>(hexDigit(name[i + 2]) * 16 + hexDigit(name[i + 3]));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

std::string realPath(const std::string& path)
{
    // With a null buffer realpath allocates the result, which has to be freed here. An empty
    // return means the path could not be resolved.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool contains(std::initializer_list<std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isNetworkFileSystem(std::string_view type)
{
    return contains({"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p", "afs", "ceph", "glusterfs",
                     "fuse.glusterfs", "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "fuse.rclone",
                     "fuse.s3fs", "lustre", "gfs2", "ocfs2", "coda"},
                    type);
}

// Never storage, even when something odd is mounted at "/" or named like a device.
bool isPseudoFileSystem(std::string_view type)
{
    return contains({"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
                     "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl", "binfmt_misc",
                     "autofs", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "nfsd"},
                    type);
}

// A partition's removable flag lives on its whole disk: sysfs places the partition's folder
// inside the disk's, which covers sdb1, nvme0n1p2 and mmcblk0p1 alike.
bool isRemovableDevice(const std::string& deviceRealPath)
{
    const std::string name = baseName(deviceRealPath);
    if (name.empty()) return false;
    std::string disk = name;
    const std::string sysEntry = "/sys/class/block/" + name;
    struct stat info{};
    // Sysfs has the partition file just for partitions. /sys/class/block/sdb1 resolves to a path
    // ending in /block/sdb/sdb1; cutting the last part leaves sdb as the disk.
    if (::stat((sysEntry + "/partition").c_str(), &info) == 0) {
        const std::string resolved = realPath(sysEntry);
        const std::size_t slash = resolved.rfind('/');
        if (slash == std::string::npos || slash == 0) return false;
        disk = baseName(resolved.substr(0, slash));
    }
    const auto flag = readSystemFile(("/sys/block/" + disk + "/removable").c_str());
    return flag && !flag->empty() && (*flag)[0] == '1';
}

// device real path -> decoded label
std::unordered_map<std::string, std::string> volumeLabels()
{
    std::unordered_map<std::string, std::string> labels;
    const std::string folder = "/dev/disk/by-label/";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return labels;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string target = realPath(folder + name);
        // Keys are resolved paths because drives looks a label up by its resolved device. emplace
        // keeps the first label found when several links lead to one device.
        if (!target.empty()) labels.emplace(target, withoutControlBytes(decodeHexEscapes(name)));
    }
    ::closedir(dir);
    return labels;
}

bool isDirectoryPath(const std::string& path)
{
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string operatingSystemName()
{
    std::string name = prettyDistributionName();
    utsname kernel{};
    if (::uname(&kernel) == 0)
        name += std::string(" (") + kernel.sysname + " " + kernel.release + " " + kernel.machine + ")";
    return name;
}

std::string computerName()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // gethostname need not terminate a name it cuts; the zeroed buffer and the byte held back do
    // that.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return buffer;
}

std::string userName()
{
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::size_t size = suggested > 0 ? static_cast<std::size_t>(suggested) : 1024;
    // The buffer doubles while the entry does not fit: starting from 1024 bytes, the eighth
    // attempt has 131072.
    for (int attempt = 0; attempt < 8; ++attempt, size *= 2) {
        std::string buffer(size, '\0');
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) continue;
        // pw_name points into buffer, so it must be copied into the returned string before the
        // buffer goes.
        if (error == 0 && found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0')
            return found->pw_name;
        break;
    }
    // Containers often run with a user id the password database does not know.
    const char* fromEnvironment = std::getenv("USER");
    return fromEnvironment != nullptr ? fromEnvironment : "";
}

MemoryStatus memoryStatus()
{
    MemoryStatus status;
    if (const auto meminfo = readSystemFile("/proc/meminfo")) {
        status.physicalTotal = kilobyteField(*meminfo, "MemTotal").value_or(0);
        if (const auto available = kilobyteField(*meminfo, "MemAvailable")) {
            status.physicalAvailable = *available;
        } else {
            // Kernels before 3.14 lack MemAvailable; this is the estimate free(1) used then.
            status.physicalAvailable = kilobyteField(*meminfo, "MemFree").value_or(0) +
                                       kilobyteField(*meminfo, "Buffers").value_or(0) +
                                       kilobyteField(*meminfo, "Cached").value_or(0);
        }
        const u64 swapTotal = kilobyteField(*meminfo, "SwapTotal").value_or(0);
        const u64 swapFree = kilobyteField(*meminfo, "SwapFree").value_or(0);
        status.swapTotal = swapTotal;
        status.swapUsed = swapTotal > swapFree ? swapTotal - swapFree : 0;
    }
    struct sysinfo fallback{};
    // A total of 0 means /proc/meminfo was unreadable or lacked the key; sysinfo then replaces the
    // memory and swap figures together. Its counts are in units of mem_unit bytes.
    if (status.physicalTotal == 0 && ::sysinfo(&fallback) == 0) {
        const u64 unit = fallback.mem_unit != 0 ? fallback.mem_unit : 1;
        status.physicalTotal = u64{fallback.totalram} * unit;
        status.physicalAvailable = (u64{fallback.freeram} + u64{fallback.bufferram}) * unit;
        status.swapTotal = u64{fallback.totalswap} * unit;
        status.swapUsed =
            (u64{fallback.totalswap} - std::min(u64{fallback.freeswap}, u64{fallback.totalswap})) * unit;
    }
    // The two figures come from separate fields, so the clamp keeps the subtraction below from
    // wrapping around.
    status.physicalAvailable = std::min(status.physicalAvailable, status.physicalTotal);
    if (status.physicalTotal > 0) {
        // With 12 of 16 units used, the first quotient is 0 and the second term gives 12 * 100 /
        // 16 = 75; the first is 1 only when nothing is available.
        const u64 used = status.physicalTotal - status.physicalAvailable;
        // Split the division so a huge total cannot overflow used * 100.
        status.loadPercent = static_cast<u32>(used / status.physicalTotal * 100 +
                                              used % status.physicalTotal * 100 / status.physicalTotal);
    }

    // Stays 0 when the status file cannot be read, which counts the whole address space as
    // unmapped.
    u64 mapped = 0;
    if (const auto self = readSystemFile("/proc/self/status"))
        mapped = kilobyteField(*self, "VmSize").value_or(0);
    const VirtualMemory usable = usableVirtualMemory(addressSpaceSize(), mapped, status.physicalTotal + status.swapTotal,
        status.physicalAvailable + (status.swapTotal - status.swapUsed));
    status.virtualAvailable = usable.available;
    status.virtualTotal = usable.total;
    return status;
}

// The smaller of address space and backing memory (RAM plus swap) bounds both results. With 128
// TiB of address space, 1 GiB mapped and 10 of 24 GiB backing free, the total is 24 GiB and 10 are
// available; with a 4 GiB address limit they are 4 and 3. A backing total of 0 counts as unknown
// and leaves the address space as the bound.
VirtualMemory usableVirtualMemory(u64 addressSpace, u64 mapped, u64 backingTotal, u64 backingAvailable)
{
    VirtualMemory usable;
    usable.total = backingTotal > 0 ? std::min(addressSpace, backingTotal) : addressSpace;
    // A limit lowered after memory was mapped can be below mapped; that counts as no room left.
    const u64 unmapped = addressSpace > mapped ? addressSpace - mapped : 0;
    usable.available = std::min(unmapped, backingTotal > 0 ? std::min(backingAvailable, backingTotal) : unmapped);
    usable.available = std::min(usable.available, usable.total);
    return usable;
}

// Splits before decoding, so an escaped space does not end a field: /dev/sdb1 /mnt/My\040Disk vfat
// rw gives the mount point "/mnt/My Disk". What follows the third field is ignored.
std::vector<MountEntry> parseMounts(std::string_view text)
{
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));

        std::string_view fields[3];
        std::size_t count = 0;
        std::size_t at = 0;
        while (count < 3) {
            while (at < line.size() && isBlank(line[at])) ++at;
            if (at >= line.size()) break;
            const std::size_t start = at;
            while (at < line.size() && !isBlank(line[at])) ++at;
            fields[count++] = line.substr(start, at - start);
        }
        // Blank or incomplete lines are passed over without ending the parse.
        if (count < 3) continue;
        entries.push_back(
            {decodeOctalEscapes(fields[0]), decodeOctalEscapes(fields[1]), decodeOctalEscapes(fields[2])});
    }
    return entries;
}

// Works in two passes: the first finds the last mount on each point, the second filters and
// classifies in table order. The result is empty when neither mount table can be read.
std::vector<DriveInfo> drives()
{
    auto table = readSystemFile("/proc/mounts");
    if (!table) table = readSystemFile("/etc/mtab");
    if (!table) return {};
    const std::vector<MountEntry> mounts = parseMounts(*table);

    // Of several mounts on one point only the last is visible, so that one describes it.
    std::unordered_map<std::string, std::size_t> lastMount;
    for (std::size_t i = 0; i < mounts.size(); ++i) lastMount[mounts[i].mountPoint] = i;

    // Filled when the first resolved device needs it and then reused, so the label folder is read
    // at most once per call.
    std::optional<std::unordered_map<std::string, std::string>> labels;
    std::vector<DriveInfo> result;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const MountEntry& mount = mounts[i];
        if (lastMount[mount.mountPoint] != i || isPseudoFileSystem(mount.fileSystem)) continue;
        const bool blockDevice = mount.device.rfind("/dev/", 0) == 0;
        const bool remote = isNetworkFileSystem(mount.fileSystem);
        const bool overlay = mount.fileSystem == "overlay" || mount.fileSystem == "overlayfs";
        // Without a /dev/ source a mount must be remote, an overlay (as container roots often are)
        // or the root itself. A tmpfs on /tmp is therefore left out, while one mounted as / is
        // listed as a RAM disk.
        if (!blockDevice && !remote && !overlay && mount.mountPoint != "/") continue;

        DriveInfo drive;
        drive.mountPoint = mount.mountPoint;
        drive.fileSystem = mount.fileSystem;
        if (remote) {
            // stat or statvfs on an unreachable server can block for minutes, and the report
            // shows no sizes for remote drives anyway.
            drive.kind = DriveKind::Remote;
            result.push_back(std::move(drive));
            continue;
        }
        // Container bind mounts of single files (/etc/hosts and the like) are not drives.
        if (!isDirectoryPath(mount.mountPoint)) continue;

        // Links such as those under /dev/mapper are followed, since sysfs and the label map go by
        // the device's real name.
        const std::string deviceRealPath = blockDevice ? realPath(mount.device) : std::string();
        // The file system is asked before the removable flag, so a disc in a removable drive
        // counts as a CD-ROM.
        if (mount.fileSystem == "iso9660" || mount.fileSystem == "udf")
            drive.kind = DriveKind::CdRom;
        else if (mount.fileSystem == "tmpfs" || mount.fileSystem == "ramfs")
            drive.kind = DriveKind::RamDisk;
        else if (!deviceRealPath.empty() && isRemovableDevice(deviceRealPath))
            drive.kind = DriveKind::Removable;
        else
            drive.kind = DriveKind::Fixed;

        if (!deviceRealPath.empty()) {
            if (!labels) labels = volumeLabels();
            if (const auto found = labels->find(deviceRealPath); found != labels->end())
                drive.volumeName = found->second;
        }

        struct statvfs space{};
        if (::statvfs(mount.mountPoint.c_str(), &space) == 0) {
            // f_bavail is what an unprivileged user may still fill, so blocks reserved for root
            // are in the total but not in the free figure. Both counts are in f_frsize units: 1000
            // blocks of 4096 make 4096000 bytes.
            drive.freeBytes = u64{space.f_bavail} * u64{space.f_frsize};
            drive.totalBytes = u64{space.f_blocks} * u64{space.f_frsize};
        } else {
            // The drive stays in the list without sizes, and the kind found above is replaced.
            drive.kind = DriveKind::Unknown;
        }
        result.push_back(std::move(drive));
    }
    return result;
}

} // namespace platform
