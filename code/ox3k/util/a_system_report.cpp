/*
 * Collects facts about the machine and turns them into a text block for the log. The work runs in
 * two stages: the platform layer is queried into a plain aSystemFacts value, then that value is
 * formatted into lines without asking the system again. Logging chains both stages and writes the
 * lines in order, so the formatting can also be used on facts filled in by hand.
 */
#include "ox3k/util/a_system_report.h"

#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"

aSystemFacts a_gather_system_facts(const std::string& applicationPath)
{
    aSystemFacts facts;
    facts.operatingSystem = platform::operatingSystemName();
    facts.computerName = platform::computerName();
    facts.userName = platform::userName();
    facts.memory = platform::memoryStatus();
    facts.applicationPath = applicationPath;
    facts.drives = platform::drives();
    return facts;
}

std::string a_drive_description(const platform::DriveInfo& drive)
{
    using platform::DriveKind;
    switch (drive.kind) {
    case DriveKind::Removable:
        return "removable";
    case DriveKind::Remote:
        return "remote";
    case DriveKind::CdRom:
        return "cdrom";
    case DriveKind::RamDisk:
        return "ramdisk";
    case DriveKind::Unknown:
        return "unknown";
    case DriveKind::Fixed:
        // A fixed drive leaves the switch because its text is built from the drive's own data, not
        // a constant label.
        break;
    }
    // Shifting by 20 divides by 1048576 and drops the remainder, so 1572864 free bytes print as 1
    // MB. The shift comes before the narrowing to u32, which keeps drives over 4 GB correct.
    return "fixed <" + drive.fileSystem + ">, " + drive.volumeName
        + platform::formatC(", %u of %u MB free", static_cast<u32>(drive.freeBytes >> 20),
            static_cast<u32>(drive.totalBytes >> 20));
}

std::vector<std::string> a_system_report_lines(const aSystemFacts& facts)
{
    // The cast makes the argument match %llu whatever type u64 is; partial KB are dropped, so 2047
    // bytes give 1.
    const auto kb = [](u64 bytes) { return static_cast<unsigned long long>(bytes / 1024); };
    const platform::MemoryStatus& m = facts.memory;
    std::vector<std::string> lines = {
        "----------------- System configuration --------------------------",
        "    Operating System: " + facts.operatingSystem,
        "       Computer Name: " + facts.computerName,
        "           User Name: " + facts.userName,
        "",
        platform::formatC("         Memory Load: %u%%", m.loadPercent),
        platform::formatC("Free Physical Memory: %llu of %llu KB", kb(m.physicalAvailable), kb(m.physicalTotal)),
        platform::formatC(" Free Virtual Memory: %llu of %llu KB", kb(m.virtualAvailable), kb(m.virtualTotal)),
        platform::formatC("       Pagefile Used: %llu of %llu KB", kb(m.swapUsed), kb(m.swapTotal)),
        "",
        "    Application Path: " + facts.applicationPath,
    };
    for (const auto& drive : facts.drives)
        lines.push_back("             Drive " + drive.mountPoint + ": " + a_drive_description(drive));
    lines.push_back(kLogRule);
    return lines;
}

void a_log_system_report(const std::string& applicationPath)
{
    // Tested first, so without an open log no system query is made.
    if (!a_log_is_open())
        return;
    for (const auto& line : a_system_report_lines(a_gather_system_facts(applicationPath)))
        a_log_text(line.c_str());
}
