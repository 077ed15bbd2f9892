// The engine log of one test, opened in a temporary folder and closed with the object, and the
// messages written into it (without their time stamps).
#pragma once

#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture() { a_log_open(m_dir / "ox3k.log"); }
    ~LogCapture() { a_log_close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> messages() const { return logMessages(m_dir / "ox3k.log"); }
    bool has(const std::string& message) const { return count(message) > 0; }
    int count(const std::string& message) const
    {
        const auto all = messages();
        return static_cast<int>(std::count(all.begin(), all.end(), message));
    }

private:
    TempDir m_dir;
};

} // namespace testing_support
