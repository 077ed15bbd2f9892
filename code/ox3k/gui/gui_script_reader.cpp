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
    if (!m_openedAny && !m_stopped && file_isExist(path))
        a_log("Error in script \"%s\": no section opens in it", path.c_str());
    // A section still open here was cut short (a truncated file, a lost '}'): everything read
    // after it went inside it. Said once, where the outermost of them opened.
    if (!m_sections.empty()) {
        const Position& opened = m_sections.front().opened;
        a_log("Error in script \"%s\", line %i: the section opened here is not closed by the end of \"%s\"",
            m_fileNames[opened.file].c_str(), opened.line, path.c_str());
    }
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
        m_fileNames.clear();
        m_bytes = 0;
        m_at = {};
        m_stopped = false;
        m_openedAny = false;
    }
    // A list of its own: an included file is read while the including file's list is walked.
    // Only what is left of the script's bytes is read: a larger file is refused unread.
    aStringList lines;
    const u64 left = m_bytes < kMaxScriptBytes ? kMaxScriptBytes - m_bytes : 0;
    const u64 size = lines.loadFile(path, left);
    if (size > left) {
        stop("the script's files hold more than " + std::to_string(kMaxScriptBytes) + " bytes");
        return;
    }
    m_bytes += size;
    const Position including = m_at;
    m_fileNames.push_back(path);
    m_files.push_back(path);
    m_at = {m_fileNames.size() - 1, 0};
    for (lines.first(); !lines.isEnd() && !m_stopped; lines.next()) {
        ++m_at.line;
        std::string line = lines.getLine();
        if (!readLine(line))
            a_log("Error in script \"%s\", line %i", path.c_str(), m_at.line);
    }
    m_files.pop_back();
    m_at = including;
}

void aScriptLoader::stop(const std::string& why)
{
    m_stopped = true;
    // When the file given to the read was refused, the file layer has said so.
    if (m_fileNames.empty())
        return;
    a_log("Error in script \"%s\", line %i: %s; the rest of it is not read", m_fileNames[m_at.file].c_str(),
        m_at.line, why.c_str());
}

bool aScriptLoader::readLine(std::string& line)
{
    const std::size_t before = line.size();
    if (!expandMacros(line)) {
        a_log("Error in script \"%s\", line %i: its macros expand past %zu bytes", m_fileNames[m_at.file].c_str(),
            m_at.line, kMaxExpandedLine);
        return true;
    }
    // What expansion adds is read as much as what the files hold: a few bytes of references
    // must not stand for megabytes of lines.
    if (line.size() > before) {
        m_bytes += line.size() - before;
        if (m_bytes > kMaxScriptBytes) {
            stop("the script passes " + std::to_string(kMaxScriptBytes) + " bytes with its macros expanded");
            return true;
        }
    }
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

bool aScriptLoader::expandMacros(std::string& line) const
{
    // The expanded line is built in one pass (each reference costs its value's length, never a
    // move of the rest of the line), and given up as soon as it would pass the bound.
    std::string out;
    std::size_t copied = 0;  // the line is in out up to here
    std::size_t open = line.find('$');
    while (open != std::string::npos) {
        const std::size_t close = line.find('$', open + 1);
        if (close == std::string::npos)
            break;
        const auto macro = m_macros.find(std::string_view(line).substr(open + 1, close - open - 1));
        if (macro == m_macros.end()) {
            // The closing '$' may open the next reference.
            open = close;
            continue;
        }
        if (out.size() + (open - copied) + macro->second.size() + (line.size() - close - 1) > kMaxExpandedLine)
            return false;
        out.append(line, copied, open - copied);
        out += macro->second;
        copied = close + 1;
        // The inserted value is not expanded again.
        open = line.find('$', copied);
    }
    if (copied > 0) {
        out.append(line, copied);
        line = std::move(out);
    }
    return true;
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
    std::string name = line.substr(nameStart, nameEnd - nameStart);
    if (m_macros.size() >= kMaxMacros && m_macros.find(name) == m_macros.end()) {
        a_log("Error in script \"%s\", line %i: more than %zu macros", m_fileNames[m_at.file].c_str(), m_at.line,
            kMaxMacros);
        return true;
    }
    std::string& value = m_macros[std::move(name)];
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
    // A fan of includes (each file including several others, level upon level) is bounded by
    // the count of files as a chain is by the depth.
    if (m_fileNames.size() >= kMaxScriptFiles) {
        stop("the script reads more than " + std::to_string(kMaxScriptFiles) + " files");
        return true;
    }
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
    const bool tooDeep = m_sections.size() >= kMaxSectionDepth && m_sections.back().handle != kSkip;
    if (tooDeep || (!m_sections.empty() && m_sections.back().handle == kSkip)) {
        m_sections.push_back({kSkip, m_at});
    } else {
        const Handle parent = m_sections.empty() ? kSkip : m_sections.back().handle;
        m_sections.push_back({openSection(parent, m_pendingTokens), m_at});
    }
    m_pending.clear();
    m_pendingTokens.clear();
    return !tooDeep;
}

bool aScriptLoader::closeBrace()
{
    if (m_sections.empty())
        return false;
    const Handle section = m_sections.back().handle;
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
    if (!m_pending.empty() && !m_sections.empty() && m_sections.back().handle != kSkip)
        sectionLine(m_sections.back().handle, m_pendingTokens);
    const std::size_t last = line.find_last_not_of(kBlanks);
    m_pending = line.substr(first, last - first + 1);
    m_pendingTokens = splitTokens(m_pending);
}
