// Temporary folders and environment overrides for tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing '/'.
    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Sets (or, with nullopt, unsets) an environment variable until destruction.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Small file helpers for checks.
std::optional<std::string> readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool exists(const std::string& path);
// The messages of an engine log file, one per line, without their time stamps.
std::vector<std::string> logMessages(const std::string& logPath);
// The messages written since the last call with the same counter, which it moves on: each step
// of a test sees only what it logged itself.
std::vector<std::string> newLogMessages(const std::string& logPath, std::size_t& seen);
// Every regular file below root, as paths relative to it, sorted.
std::vector<std::string> listFilesRecursive(const std::string& root);

} // namespace testing_support
