/*
 * Gives tests a throwaway folder, scoped environment overrides and helpers that read files and
 * logs back. TempDir looks at TMPDIR only while being constructed, so an override must come first.
 * The log helpers go through readFile, and a log that cannot be opened counts as empty.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <algorithm>

namespace fs = std::filesystem;

namespace testing_support {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/ox3k-test-XXXXXX";
    // mkdtemp replaces the X's in place, so templ then holds the real folder name.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = templ;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value)
    : m_name(name)
{
    // Copied before setenv, which may invalidate the pointer; an empty m_old means the variable
    // was unset.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

std::vector<std::string> logMessages(const std::string& logPath)
{
    std::vector<std::string> out;
    std::istringstream in(readFile(logPath).value_or(""));
    // Without a tab, npos + 1 wraps to 0 and the whole line is kept.
    for (std::string line; std::getline(in, line);)
        out.push_back(line.substr(line.find('\t') + 1));
    return out;
}

std::vector<std::string> listFilesRecursive(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            out.push_back(fs::relative(it->path(), root, ec).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> newLogMessages(const std::string& logPath, std::size_t& seen)
{
    std::vector<std::string> all = logMessages(logPath);
    // The min keeps the range valid when the log has shrunk: with seen 5 and 3 messages, nothing
    // is fresh and seen becomes 3.
    std::vector<std::string> fresh(all.begin() + static_cast<long>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return fresh;
}

} // namespace testing_support
