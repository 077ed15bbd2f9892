// The report of the machine written into the log after the banner: operating system, names,
// memory, the application's folder and the mounted drives.
#pragma once

#include "ox3k/platform/system_info.h"

#include <string>
#include <vector>

struct aSystemFacts {
    std::string operatingSystem;
    std::string computerName;
    std::string userName;
    platform::MemoryStatus memory;
    std::string applicationPath;
    std::vector<platform::DriveInfo> drives;
};

aSystemFacts a_gather_system_facts(const std::string& applicationPath);
// The report's lines, from the "System configuration" rule to the closing rule.
std::vector<std::string> a_system_report_lines(const aSystemFacts& facts);
// "fixed <ext4>, label, 10 of 20 MB free", "remote", "cdrom", ...
std::string a_drive_description(const platform::DriveInfo& drive);
// Gathers the facts and logs the report.
void a_log_system_report(const std::string& applicationPath);
