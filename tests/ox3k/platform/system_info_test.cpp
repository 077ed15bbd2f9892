/*
 * Compares what the program learns about the machine with fixed tables or with the system's own
 * answers. The mount table parser and the virtual memory arithmetic run on fixed input with exact
 * results. The other queries run live, so their tests ask uname, sysinfo, stat or the password
 * database the same question, or check only relations that must hold on every machine, such as
 * available not exceeding total. The tests share no state, and the USER variable is changed only
 * inside the branch that needs it.
 */
#include "ox3k/platform/system_info.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;
using Entry = std::array<std::string, 3>; // device, mount point, file system

// Turns each entry into an array of strings, which has == and can be printed by gtest, so one
// EXPECT_EQ compares the whole list, its length and order included.
std::vector<Entry> parsed(std::string_view text)
{
    std::vector<Entry> entries;
    for (const platform::MountEntry& e : platform::parseMounts(text))
        entries.push_back({e.device, e.mountPoint, e.fileSystem});
    return entries;
}

struct MountsCase {
    const char* name;
    // A std::string and not a char pointer, so that a case can hold NUL bytes. Such cases need the
    // s suffix on the literal, since converting a plain literal stops at the first NUL.
    std::string text;
    std::vector<Entry> expected;
};

TEST(SystemInfo, ParseMountsHandlesTheKernelFormatAndBadLines)
{
    // The doubled backslashes are C++ escapes: the parser sees \040, a backslash and three octal
    // digits, 040 = 32, a space. Fields must be split before they are decoded, or "My\040Disk"
    // would fall apart into two fields. An escape that lacks three octal digits (\04, \4x9) or
    // exceeds a byte (\777 = 511) stays as written.
    const std::vector<MountsCase> cases = {
        {"empty text", "", {}},
        {"only newlines and blanks", "\n \t \n\n", {}},
        {"plain lines", "/dev/sda1 / ext4 rw,relatime 0 0\nproc /proc proc rw 0 0\n",
         {{"/dev/sda1", "/", "ext4"}, {"proc", "/proc", "proc"}}},
        {"no trailing newline", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /mnt vfat rw 0 0",
         {{"/dev/sda1", "/", "ext4"}, {"/dev/sdb1", "/mnt", "vfat"}}},
        {"tabs and repeated blanks", "\t/dev/sda1 \t /home\t\text4   rw 0 0\n", {{"/dev/sda1", "/home", "ext4"}}},
        {"only three fields", "srv:/x /net nfs", {{"srv:/x", "/net", "nfs"}}},
        {"octal escapes in device and mount point",
         "/dev/disk\\040a /media/My\\040Disk\\011x\\012y\\134z vfat rw 0 0\n",
         {{"/dev/disk a", "/media/My Disk\tx\ny\\z", "vfat"}}},
        {"short lines are skipped, neighbours kept",
         "a\n/dev/sda1 / ext4 rw 0 0\nb c\n  only two  \n/dev/sdb1 /b xfs\n",
         {{"/dev/sda1", "/", "ext4"}, {"/dev/sdb1", "/b", "xfs"}}},
        {"broken escapes stay literal", "d /m\\04 t\nd /m\\ t\nd /m\\4x9 t\nd /m\\777 t\nd /m\\ t",
         {{"d", "/m\\04", "t"}, {"d", "/m\\", "t"}, {"d", "/m\\4x9", "t"}, {"d", "/m\\777", "t"},
          {"d", "/m\\", "t"}}},
        {"escape at the very end", "d /m \\", {{"d", "/m", "\\"}}},
        {"escaped NUL and raw high bytes", "d\\000 /\xff\xfe t\n"s, {{"d\0"s, "/\xff\xfe", "t"}}},
        {"raw NUL bytes are ordinary", "d\0 /m t\n"s, {{"d\0"s, "/m", "t"}}},
    };
    for (const MountsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsed(c.text), c.expected);
    }
}

TEST(SystemInfo, OperatingSystemNameEndsWithTheKernel)
{
    utsname kernel{};
    ASSERT_EQ(uname(&kernel), 0);
    const std::string name = platform::operatingSystemName();
    // For a kernel that reports Linux, 6.1.0 and x86_64 the name must end in " (Linux 6.1.0
    // x86_64)".
    const std::string suffix = " ("s + kernel.sysname + " " + kernel.release + " " + kernel.machine + ")";
    // Strictly greater, so some system name has to stand before the suffix. It is an ASSERT
    // because the subtraction below would wrap around on a shorter name.
    ASSERT_GT(name.size(), suffix.size());
    EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // be taken for control bytes.
    for (char c : name)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "control byte in " << name;
}

TEST(SystemInfo, ComputerAndUserNamesAreAvailable)
{
    EXPECT_FALSE(platform::computerName().empty());

    // Only a user id missing from the password database exercises the $USER fallback.
    if (getpwuid(geteuid()) == nullptr) {
        testing_support::ScopedEnv user("USER", "ox3k-tester");
        EXPECT_EQ(platform::userName(), "ox3k-tester");
    } else {
        // A wrong name on purpose: the test fails if $USER wins over the password database.
        testing_support::ScopedEnv user("USER", "not-the-login-name");
        EXPECT_EQ(platform::userName(), getpwuid(geteuid())->pw_name);
    }
}

TEST(SystemInfo, MemoryStatusIsConsistentAndInBytes)
{
    const platform::MemoryStatus m = platform::memoryStatus();
    // Has to stop the test when it fails, because the total is the divisor in the load formula
    // below.
    ASSERT_GT(m.physicalTotal, 0u);
    EXPECT_LE(m.physicalAvailable, m.physicalTotal);
    EXPECT_LE(m.loadPercent, 100u);
    // Integer division rounds down: with 8 units in total and 3 available, 5 * 100 / 8 gives 62.
    // All three fields must come from the same reading, or the equality can miss by a percent.
    EXPECT_EQ(m.loadPercent, (m.physicalTotal - m.physicalAvailable) * 100 / m.physicalTotal);
    EXPECT_LE(m.swapUsed, m.swapTotal);

    // The kernel's own byte count must agree, which catches a missing kB conversion.
    struct sysinfo info{};
    ASSERT_EQ(sysinfo(&info), 0);
    // totalram counts blocks of mem_unit bytes, so only the product is a byte count.
    const double kernelTotal = static_cast<double>(info.totalram) * info.mem_unit;
    EXPECT_NEAR(static_cast<double>(m.physicalTotal), kernelTotal, kernelTotal * 0.01);

    EXPECT_GT(m.virtualTotal, 0u);
    EXPECT_LE(m.virtualAvailable, m.virtualTotal);
}

TEST(SystemInfo, VirtualMemoryIsTheAddressSpaceAsFarAsMemoryAndSwapBackIt)
{
    constexpr u64 GiB = u64{1} << 30;
    struct Case {
        const char* what;
        u64 addressSpace, mapped, backingTotal, backingAvailable;
        u64 available, total;
    };
    // Available is the smaller of addressSpace - mapped and backingAvailable, total the smaller of
    // addressSpace and backingTotal. With 3 GiB of addresses, 1 GiB mapped and 9 GiB available
    // behind them, that is min(2, 9) = 2 GiB. Mapping more than the limit gives 0 and must not
    // wrap around, and a backing total of 0 means unknown, so it sets no cap.
    const Case cases[] = {
        // 128 TiB of address space never limits a 64-bit process: the memory behind it does.
        {"64-bit", u64{1} << 47, 10 * GiB, 24 * GiB, 9 * GiB, 9 * GiB, 24 * GiB},
        {"3 GiB address space", 3 * GiB, 1 * GiB, 24 * GiB, 9 * GiB, 2 * GiB, 3 * GiB},
        {"RLIMIT_AS nearly used up", 1 * GiB, 1 * GiB - (64u << 20), 24 * GiB, 9 * GiB, 64u << 20, 1 * GiB},
        {"mapped past a limit lowered later", 1 * GiB, 2 * GiB, 24 * GiB, 9 * GiB, 0, 1 * GiB},
        {"memory unknown", 4 * GiB, 1 * GiB, 0, 0, 3 * GiB, 4 * GiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::VirtualMemory v = platform::usableVirtualMemory(c.addressSpace, c.mapped, c.backingTotal,
            c.backingAvailable);
        EXPECT_EQ(v.available, c.available);
        EXPECT_EQ(v.total, c.total);
    }
    // This process: never more than its memory and swap.
    const platform::MemoryStatus m = platform::memoryStatus();
    // An upper bound and not an equality, since an address space limit can make the total smaller.
    EXPECT_LE(m.virtualTotal, m.physicalTotal + m.swapTotal);
    EXPECT_LE(m.virtualAvailable, m.virtualTotal);
}

TEST(SystemInfo, DrivesAreRealMountedFolders)
{
    const std::vector<platform::DriveInfo> drives = platform::drives();
    ASSERT_FALSE(drives.empty());
    std::set<std::string> seen;
    for (const platform::DriveInfo& d : drives) {
        SCOPED_TRACE(d.mountPoint);
        // insert reports false in second when the path is already in the set.
        EXPECT_TRUE(seen.insert(d.mountPoint).second) << "mount point listed twice";
        EXPECT_FALSE(d.fileSystem.empty());
        EXPECT_NE(d.fileSystem, "proc");
        EXPECT_NE(d.fileSystem, "sysfs");
        EXPECT_LE(d.freeBytes, d.totalBytes);
        if (d.kind == platform::DriveKind::Remote) continue; // may be an unreachable server
        struct stat info{};
        // The mount point has to be a usable path: one that still held \040 in place of a space
        // would not be found here.
        ASSERT_EQ(stat(d.mountPoint.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
    }
    // The root is always storage: a disk, an overlay in a container or a network root.
    bool hasRoot = false;
    for (const platform::DriveInfo& d : drives) {
        if (d.mountPoint != "/") continue;
        hasRoot = true;
        // Only a fixed disk has to report a size; a root of another kind only has to be listed.
        if (d.kind == platform::DriveKind::Fixed) {
            EXPECT_GT(d.totalBytes, 0u);
        }
    }
    EXPECT_TRUE(hasRoot);
}

} // namespace
