/*
 * Checks the text of the system report: the whole layout from fixed facts, the wording for each
 * kind of drive, and a run on the real machine. Gathering the facts is separate from formatting
 * them, so the first two tests can compare exact text without depending on the host.
 */
#include "ox3k/util/a_system_report.h"

#include <gtest/gtest.h>

namespace {

using platform::DriveInfo;
using platform::DriveKind;

TEST(SystemReport, LinesAndLayout)
{
    aSystemFacts facts;
    facts.operatingSystem = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)";
    facts.computerName = "box";
    facts.userName = "ann%s"; // names are text, never formats
    facts.memory.loadPercent = 37;
    // Memory figures are held in bytes and printed in KB: 2048 * 1024 comes out as 2048.
    facts.memory.physicalAvailable = 2048ull * 1024;
    facts.memory.physicalTotal = 8192ull * 1024;
    // In KB this is 2^37 - 2^20 = 137437904896, well beyond 32 bits.
    facts.memory.virtualAvailable = (1ull << 47) - (1ull << 30);
    facts.memory.virtualTotal = 1ull << 47;
    facts.memory.swapUsed = 1024;
    facts.memory.swapTotal = 4096;
    facts.applicationPath = "/opt/game/";
    facts.drives = {{"/", DriveKind::Fixed, "ext4", "root", 10ull << 20, 20ull << 20}};

    // Labels are right-aligned to 20 characters before the colon, the drive's mount point
    // included.
    const std::vector<std::string> expected = {
        "----------------- System configuration --------------------------",
        "    Operating System: Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)",
        "       Computer Name: box",
        "           User Name: ann%s",
        "",
        "         Memory Load: 37%",
        "Free Physical Memory: 2048 of 8192 KB",
        // The address space of a 64-bit process does not fit a 32-bit figure.
        " Free Virtual Memory: 137437904896 of 137438953472 KB",
        "       Pagefile Used: 1 of 4 KB",
        "",
        "    Application Path: /opt/game/",
        "             Drive /: fixed <ext4>, root, 10 of 20 MB free",
        std::string(65, '-'),
    };
    EXPECT_EQ(a_system_report_lines(facts), expected);
}

TEST(SystemReport, DriveDescriptions)
{
    // Only a fixed drive shows its file system, name and space; the others give just their kind,
    // even when those fields are filled. For /big, 5 MB and 12345 bytes round down to 5, and the
    // total of 2^32 + 7 MB keeps its low 32 bits, which is 7.
    struct Case {
        DriveInfo drive;
        const char* text;
    } cases[] = {
        {{"/media/usb", DriveKind::Removable, "vfat", "STICK", 1, 2}, "removable"},
        {{"/net", DriveKind::Remote, "nfs4", "", 0, 0}, "remote"},
        {{"/media/cd", DriveKind::CdRom, "iso9660", "DISC", 0, 0}, "cdrom"},
        {{"/", DriveKind::RamDisk, "tmpfs", "", 0, 0}, "ramdisk"},
        {{"/x", DriveKind::Unknown, "ext4", "", 0, 0}, "unknown"},
        // No volume name: the free-space text follows the separator directly.
        {{"/data", DriveKind::Fixed, "xfs", "", 0, 0}, "fixed <xfs>, , 0 of 0 MB free"},
        // Sizes are whole megabytes, kept to 32 bits.
        {{"/big", DriveKind::Fixed, "ext4", "Big Disk", (5ull << 20) + 12345, (1ull << 52) + (7ull << 20)},
            "fixed <ext4>, Big Disk, 5 of 7 MB free"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a_drive_description(c.drive), c.text) << c.drive.mountPoint;
}

TEST(SystemReport, GathersTheLiveMachine)
{
    // The values differ from host to host, so only what must hold anywhere is checked.
    const aSystemFacts facts = a_gather_system_facts("/somewhere/");
    EXPECT_FALSE(facts.operatingSystem.empty());
    EXPECT_GT(facts.memory.physicalTotal, 0u);
    EXPECT_EQ(facts.applicationPath, "/somewhere/");
    const auto lines = a_system_report_lines(facts);
    // Twelve lines are fixed, counting the two blank ones and both rules, and each drive adds one.
    EXPECT_EQ(lines.size(), 12 + facts.drives.size());
}

} // namespace
