#include "ox3k/gui/gui_script_reader.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_string_list.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kBlanks = " \t";
constexpr std::string_view kDefineWord = "#define";
constexpr std::string_view kIncludeWord = "#include";

// Tokens of a trimmed line: runs between blanks and tabs, or quoted runs that keep their blanks.
// An unclosed quote ends the splitting and drops the rest of the line.
std::vector<std::string> splitTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t next;
        if (line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string::npos)
                break;
            tokens.push_back(line.substr(pos + 1, close - pos - 1));
            next = close + 1;
        } else {
            const std::size_t end = std::min(line.find_first_of(kBlanks, pos), line.size());
            tokens.push_back(line.substr(pos, end - pos));
            next = end;
        }
        pos = line.find_first_not_of(kBlanks, next);
    }
    return tokens;
}

} // namespace

void aScriptLoader::beginScript(const std::string&) {}

void aScriptLoader::endScript(const std::string&) {}

void aScriptLoader::load(const std::string& path)
{
    beginScript(path);
    parseFile(path, true);
    // A file that opens no section (not a GUI script, or one whose braces were lost) builds
    // nothing at all; that must not pass in silence. (A missing one was said already.)
    if (!m_openedAny && file_isExist(path))
        a_log("Error in script \"%s\": no section opens in it", path.c_str());
    endScript(path);
}

void aScriptLoader::parseFile(const std::string& path, bool topLevel)
{
    if (topLevel) {
        m_pending.clear();
        m_pendingTokens.clear();
        m_sections.clear();
        m_macros.clear();
        m_files.clear();
        m_openedAny = false;
    }
    m_files.push_back(path);
    // A list of its own: an included file is read while the including file's list is walked.
    aStringList lines(path);
    int lineNumber = 0;
    for (lines.first(); !lines.isEnd(); lines.next()) {
        ++lineNumber;
        std::string line = lines.getLine();
        if (!readLine(line))
            a_log("Error in script \"%s\", line %i", path.c_str(), lineNumber);
    }
    m_files.pop_back();
}

bool aScriptLoader::readLine(std::string& line)
{
    expandMacros(line);
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos || line[first] == ';')
        return true;
    if (line.compare(first, kDefineWord.size(), kDefineWord) == 0)
        return define(line, first);
    if (line.compare(first, kIncludeWord.size(), kIncludeWord) == 0)
        return include(line, first);
    const char c = line[first];
    if ((c == '{' || c == '}') && line.find_first_not_of(kBlanks, first + 1) == std::string::npos)
        return c == '{' ? openBrace() : closeBrace();
    ordinaryLine(line, first);
    return true;
}

void aScriptLoader::expandMacros(std::string& line) const
{
    std::size_t open = line.find('$');
    while (open != std::string::npos) {
        const std::size_t close = line.find('$', open + 1);
        if (close == std::string::npos)
            return;
        const auto macro = m_macros.find(line.substr(open + 1, close - open - 1));
        if (macro == m_macros.end()) {
            // The closing '$' may open the next reference.
            open = close;
            continue;
        }
        line.replace(open, close - open + 1, macro->second);
        // The inserted value is not expanded again.
        open = line.find('$', open + macro->second.size());
    }
}

bool aScriptLoader::define(const std::string& line, std::size_t first)
{
    // The character right after the keyword is passed over whatever it is.
    const std::size_t nameStart = line.find_first_not_of(kBlanks, first + kDefineWord.size() + 1);
    if (nameStart == std::string::npos)
        return false;
    const std::size_t nameEnd = line.find_first_of(kBlanks, nameStart);
    if (nameEnd == std::string::npos)
        return false;
    std::string& value = m_macros[line.substr(nameStart, nameEnd - nameStart)];
    value.clear();
    const std::size_t open = line.find('"', nameEnd);
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return false;
    value = line.substr(open + 1, close - open - 1);
    return true;
}

bool aScriptLoader::include(const std::string& line, std::size_t first)
{
    const std::size_t open = line.find('"', std::min(first + kIncludeWord.size() + 1, line.size()));
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open)
        return false;
    const std::string path = line.substr(open + 1, close - open - 1);
    // A file that includes itself, directly or round a loop, would recurse until the stack
    // overflows; one file named in two ways is caught by the depth limit instead.
    if (std::find(m_files.begin(), m_files.end(), path) != m_files.end())
        return false;
    if (m_files.size() > static_cast<std::size_t>(kMaxIncludeDepth))
        return false;
    parseFile(path, false);
    return true;
}

bool aScriptLoader::openBrace()
{
    if (m_pending.empty())
        return false;
    m_openedAny = true;
    // Past the deepest nesting a GUI needs, the section and all within it are skipped (with
    // one error line, for the section at the limit): a tree thousands deep would exhaust the
    // stack of every walk over it.
    const bool tooDeep = m_sections.size() >= kMaxSectionDepth && m_sections.back() != kSkip;
    if (tooDeep || (!m_sections.empty() && m_sections.back() == kSkip))
        m_sections.push_back(kSkip);
    else
        m_sections.push_back(openSection(m_sections.empty() ? kSkip : m_sections.back(), m_pendingTokens));
    m_pending.clear();
    m_pendingTokens.clear();
    return !tooDeep;
}

bool aScriptLoader::closeBrace()
{
    if (m_sections.empty())
        return false;
    const Handle section = m_sections.back();
    if (section != kSkip) {
        if (!m_pending.empty())
            sectionLine(section, m_pendingTokens);
        closeSection(section);
    }
    m_sections.pop_back();
    m_pending.clear();
    m_pendingTokens.clear();
    return true;
}

void aScriptLoader::ordinaryLine(const std::string& line, std::size_t first)
{
    if (!m_pending.empty() && !m_sections.empty() && m_sections.back() != kSkip)
        sectionLine(m_sections.back(), m_pendingTokens);
    const std::size_t last = line.find_last_not_of(kBlanks);
    m_pending = line.substr(first, last - first + 1);
    m_pendingTokens = splitTokens(m_pending);
}
