/*
 * Reads options text into a list of named sections holding key and value pairs, then serves it by
 * name or through a current section and key. load and loadText clear the object and run parse,
 * which calls include for include lines; include calls parse again, with one ParseState carrying
 * the limits and the open files through the recursion. The sections keep file order and may repeat
 * names. The current position is held as indices: choose a section first, then call firstKey
 * before walking its keys.
 */
#include "ox3k/util/a_options_file.h"

#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_string_list.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <limits>

// State of one load, shared by the file and everything it includes.
struct aOptionsFile::ParseState {
    // Set by the first section line of the load; key lines before it have nowhere to go.
    bool sectionOpened = false;
    // The files being parsed, outermost first, to keep includes from looping.
    std::vector<std::string> open;
    // The files read by this load and the bytes they held, against kMaxLoadFiles and
    // kMaxLoadBytes.
    int files = 1;
    // Kept at or below kMaxLoadBytes, since include subtracts it from that limit in unsigned
    // arithmetic.
    u64 bytes = 0;
    // Once kMaxLoadFiles is reached every further include is skipped, the first one said.
    bool filesSaid = false;
};

namespace {

constexpr std::string_view kIncludeWord = "#include";

// Builds the message at its full length and hands it to a_log_text, so long paths are not cut by
// the fixed buffer that a_log formats into.
void logJoined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text += part;
    a_log_text(text.c_str());
}

// The name of an include line, read as the scan "#include%*[^\"]\"%[^\"]" reads it: at least
// one character that is not a double quote must follow the word, then a double quote opens the
// name, which runs to the next double quote or the end of the line. Anything else gives "".
std::string includeName(const std::string& line, std::size_t afterWord)
{
    // In #include "sub.ini" the word ends at index 8, the quotes stand at 9 and 17, and the name
    // is the 7 characters between them. With the quote directly after the word the name is empty.
    if (afterWord >= line.size() || line[afterWord] == '"')
        return {};
    const std::size_t open = line.find('"', afterWord);
    if (open == std::string::npos)
        return {};
    const std::size_t close = line.find('"', open + 1);
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

int toInt(const std::string& text)
{
    // atoi: blanks skipped, a sign, then digits; out-of-range values pin to the int limits.
    const long long value = platform::parseLong(text.c_str());
    // The clamp comes before the cast because the wider value may not fit an int: 3000000000 would
    // become 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Finds the first pair with exactly this key, or the end. Later pairs with the same key stay in
// the list but are not reached by name. Being a template, it serves both const and writable lists.
template <typename Keys>
auto findKey(Keys& keys, const std::string& key)
{
    return std::find_if(keys.begin(), keys.end(), [&](const auto& pair) { return pair.first == key; });
}

} // namespace

aOptionsFile::aOptionsFile(const std::string& path) { load(path); }

// The members take their values from the assignment, which also sets the position.
aOptionsFile::aOptionsFile(const aOptionsFile& other) { *this = other; }

// Copies the sections but not the position: the copy starts at the first section and its first
// key. Assigning an object to itself keeps its sections and still resets the position.
aOptionsFile& aOptionsFile::operator=(const aOptionsFile& other)
{
    if (this != &other)
        m_sections = other.m_sections;
    m_section = m_sections.empty() ? kNone : 0;
    m_keySection = m_section;
    m_key = (m_section != kNone && !m_sections[0].keys.empty()) ? 0 : kNone;
    return *this;
}

void aOptionsFile::load(const std::string& path)
{
    clear();
    ParseState state;
    // The outermost file is listed as open too, so an include that names it again is recognised as
    // a loop.
    state.open.push_back(path);
    aStringList lines;
    // The count is capped because loadFile can report more than the limit it was given, as the
    // check in include shows.
    state.bytes = std::min(lines.loadFile(path, kMaxLoadBytes), kMaxLoadBytes);
    parse(state, path, lines);
    afterLoad();
}

// The name takes the place of a path in messages and in the loop check. The length of the text
// counts against the byte limit, so a text that reaches it leaves no room for includes with
// content.
void aOptionsFile::loadText(const char* text, u32 length, const std::string& name)
{
    clear();
    ParseState state;
    state.open.push_back(name);
    aStringList lines;
    lines.setText(text, length);
    state.bytes = std::min<u64>(length, kMaxLoadBytes);
    parse(state, name, lines);
    afterLoad();
}

void aOptionsFile::clear()
{
    m_sections.clear();
    m_section = m_keySection = m_key = kNone;
}

// Makes the first section current but leaves the key unset, so firstKey must be called before keys
// are walked. The results of a copy differ here, as they already stand on a key.
void aOptionsFile::afterLoad()
{
    m_section = m_sections.empty() ? kNone : 0;
    m_keySection = m_key = kNone;
}

void aOptionsFile::parse(ParseState& state, const std::string& path, aStringList& lines)
{
    for (lines.first(); !lines.isEnd(); lines.next()) {
        const std::string& line = lines.getLine();
        // Only the blank is skipped: a tab is an ordinary character of a key.
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == ';')
            continue;
        if (line.compare(start, kIncludeWord.size(), kIncludeWord) == 0) {
            include(state, path, includeName(line, start + kIncludeWord.size()));
            continue;
        }
        if (line[start] == '[') {
            // The name ends at the first "]" and the rest of the line is ignored; without a "]" it
            // runs to the end of the line. A repeated name opens another section instead of
            // joining the earlier one.
            const std::size_t close = line.find(']', start + 1);
            m_sections.push_back({line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1), {}});
            state.sectionOpened = true;
            continue;
        }
        // The flag is shared by the whole load, so an included file may begin with keys if a
        // section was opened before it. The second test guards the call to back() below.
        if (!state.sectionOpened || m_sections.empty()) {
            logJoined({"aOptionsFile. Incorrect file: ", path});
            continue;
        }
        // For "width = 800 ; pixels" keyEnd is 5, valueStart 8 and valueEnd 12, so the value is
        // "800 " with its trailing blank kept. The min calls turn a failed search into the line's
        // end, which gives a key standing alone an empty value. A ";" ends the value wherever it
        // appears, so a value cannot contain one.
        const std::size_t keyEnd = std::min(line.find_first_of(" =", start), line.size());
        const std::size_t valueStart = std::min(line.find_first_not_of(" =", keyEnd), line.size());
        const std::size_t valueEnd = std::min(line.find(';', valueStart), line.size());
        // Included keys join the last section of the whole object, wherever it came from.
        m_sections.back().keys.emplace_back(line.substr(start, keyEnd - start), line.substr(valueStart, valueEnd - valueStart));
    }
}

void aOptionsFile::include(ParseState& state, const std::string& from, const std::string& name)
{
    // A file that includes itself, directly or round a loop, would recurse until the stack
    // overflows; names written differently for one file are caught by the depth limit.
    if (std::find(state.open.begin(), state.open.end(), name) != state.open.end()) {
        logJoined({"aOptionsFile. Recursive include skipped: ", name, " (in ", from, ")"});
        return;
    }
    // The list holds the outermost file as well, so this comparison lets kMaxIncludeDepth files
    // nest below it.
    if (state.open.size() > static_cast<std::size_t>(kMaxIncludeDepth)) {
        logJoined({"aOptionsFile. Include nested too deep, skipped: ", name, " (in ", from, ")"});
        return;
    }
    if (state.files >= kMaxLoadFiles) {
        if (!state.filesSaid) {
            logJoined({"aOptionsFile. Include skipped: ", name, " (in ", from, "): one load reads at most ",
                std::to_string(kMaxLoadFiles), " files; every later include of the load is skipped too"});
        }
        state.filesSaid = true;
        return;
    }
    // Counted before reading, so a file that is then refused for its size still uses up one of the
    // allowed files.
    ++state.files;
    // Only what is left of the load's bytes is read: a larger file is refused unread.
    const u64 left = kMaxLoadBytes - state.bytes;
    // Each include walks a list of its own, so the including file's place in its lines is kept
    // while this one is parsed.
    aStringList lines;
    const u64 size = lines.loadFile(name, left);
    // A refused file adds nothing to the byte count, so a smaller one later in the load may still
    // fit.
    if (size > left) {
        logJoined({"aOptionsFile. Include skipped: ", name, " (in ", from, "): the files of one load hold at most ",
            std::to_string(kMaxLoadBytes), " bytes"});
        return;
    }
    state.bytes += size;
    // The name is listed just while its file is being parsed. The same file may therefore be
    // included twice in a row, but not from within itself.
    state.open.push_back(name);
    parse(state, name, lines);
    state.open.pop_back();
}

void aOptionsFile::firstSection()
{
    m_section = m_sections.empty() ? kNone : 0;
}

// Stepping past the last section leaves none current, and further calls change nothing until a
// section is chosen again.
void aOptionsFile::nextSection()
{
    if (m_section == kNone)
        return;
    ++m_section;
    if (m_section >= m_sections.size())
        m_section = kNone;
}

// Chooses the first section of that name. On failure the current section stays as it was.
bool aOptionsFile::selectSection(const std::string& name)
{
    const Section* found = findSection(name);
    if (!found)
        return false;
    m_section = static_cast<std::size_t>(found - m_sections.data());
    return true;
}

std::string aOptionsFile::getSectionName() const
{
    const Section* section = currentSection();
    return section ? section->name : std::string();
}

// True means that a section is current, not that it has keys; for an empty one isKeysEnd is true
// at once.
bool aOptionsFile::firstKey()
{
    const Section* section = currentSection();
    if (!section)
        return false;
    m_keySection = m_section;
    m_key = section->keys.empty() ? kNone : 0;
    return true;
}

// Also returns true for the step off the last key: with two keys the calls after firstKey give
// true, true, false. Loops should therefore test isKeysEnd before reading a key.
bool aOptionsFile::nextKey()
{
    if (isKeysEnd())
        return false;
    ++m_key;
    if (m_key >= m_sections[m_keySection].keys.size())
        m_key = kNone;
    return true;
}

bool aOptionsFile::isKeysEnd() const { return currentKey() == nullptr; }

u16 aOptionsFile::getKeysCount() const
{
    const Section* section = currentSection();
    if (!section)
        return 0;
    // Capped at 65535, because a plain cast would wrap 65536 keys round to 0.
    return static_cast<u16>(std::min<std::size_t>(section->keys.size(), std::numeric_limits<u16>::max()));
}

std::string aOptionsFile::getKeyName() const
{
    const auto* pair = currentKey();
    return pair ? pair->first : std::string();
}

std::string aOptionsFile::getKeyValue() const
{
    const auto* pair = currentKey();
    return pair ? pair->second : std::string();
}

// Searches the first section of that name and no later one. A missing section or key is logged and
// gives an empty text, the same result as a key with an empty value.
std::string aOptionsFile::getValue(const std::string& section, const std::string& key) const
{
    const Section* found = findSection(section);
    if (!found) {
        logJoined({"aOptionsFile. Cannot find section: [", section, "]"});
        return {};
    }
    const auto pair = findKey(found->keys, key);
    if (pair == found->keys.end()) {
        logJoined({"aOptionsFile. Cannot find key: [", section, "].", key});
        return {};
    }
    return pair->second;
}

std::string aOptionsFile::getKey(const std::string& key) const
{
    const Section* section = currentSection();
    if (!section) {
        a_log("aOptionsFile. Error get key \"%s\" from unspecified current section!", key.c_str());
        return {};
    }
    const auto pair = findKey(section->keys, key);
    if (pair == section->keys.end()) {
        a_log("aOptionsFile. Cannot find key \"%s\" in current section!", key.c_str());
        return {};
    }
    return pair->second;
}

int aOptionsFile::getInt(const std::string& section, const std::string& key) const { return toInt(getValue(section, key)); }

int aOptionsFile::getKeyInt(const std::string& key) const { return toInt(getKey(key)); }

// Looks through every section of that name, while getValue reads the first one alone. Nothing is
// logged, so it suits optional keys.
bool aOptionsFile::isExist(const std::string& section, const std::string& key) const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [&](const Section& s) {
        return s.name == section && findKey(s.keys, key) != s.keys.end();
    });
}

bool aOptionsFile::isKeyExist(const std::string& key) const
{
    const Section* section = currentSection();
    return section && findKey(section->keys, key) != section->keys.end();
}

void aOptionsFile::getList(std::vector<std::string>& out, const std::string& section, const std::string& key) const
{
    splitList(out, getValue(section, key));
}

void aOptionsFile::getKeyList(std::vector<std::string>& out, const std::string& key) const { splitList(out, getKey(key)); }

void aOptionsFile::getKeyIntList(std::vector<int>& out, const std::string& key) const { splitIntList(out, getKey(key)); }

// Appends to out without clearing it. Runs of commas and blanks count as one separator, so "a,
// b,,c" gives three items and no empty ones. The text is cut at the first zero byte.
void aOptionsFile::splitList(std::vector<std::string>& out, std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    constexpr std::string_view kDelimiters = ", ";
    std::size_t pos = text.find_first_not_of(kDelimiters);
    while (pos != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(kDelimiters, pos), text.size());
        out.emplace_back(text.substr(pos, end - pos));
        pos = text.find_first_not_of(kDelimiters, end);
    }
}

void aOptionsFile::splitIntList(std::vector<int>& out, std::string_view text)
{
    std::vector<std::string> tokens;
    splitList(tokens, text);
    for (const std::string& token : tokens)
        out.push_back(toInt(token));
}

// Writes to every section of that name, adding the key where it is missing. A section that does
// not exist is logged and not created; addSection has to come first.
void aOptionsFile::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    bool any = false;
    for (Section& s : m_sections) {
        if (s.name != section)
            continue;
        any = true;
        const auto pair = findKey(s.keys, key);
        if (pair != s.keys.end())
            pair->second = value;
        else
            s.keys.emplace_back(key, value);
    }
    if (!any)
        logJoined({"aOptionsFile. Cannot find section for set: ", section});
}

void aOptionsFile::setKey(const std::string& key, const std::string& value)
{
    if (m_section == kNone) {
        a_log("aOptionsFile. Error set key \"%s\" to unspecified current section!", key.c_str());
        return;
    }
    auto& keys = m_sections[m_section].keys;
    const auto pair = findKey(keys, key);
    if (pair != keys.end())
        pair->second = value;
    else
        keys.emplace_back(key, value);
}

// The current section does not change, and because positions are indices they survive the list
// growing. In an empty object the new section must still be chosen before getKey or setKey can use
// it.
void aOptionsFile::addSection(const std::string& name) { m_sections.push_back({name, {}}); }

void aOptionsFile::addSection(Section section) { m_sections.push_back(std::move(section)); }

const aOptionsFile::Section* aOptionsFile::currentSection() const
{
    return m_section == kNone ? nullptr : &m_sections[m_section];
}

const std::pair<std::string, std::string>* aOptionsFile::currentKey() const
{
    // The key position belongs to the section where firstKey() set it; while another section
    // is current it reads as unset.
    if (m_section == kNone || m_keySection != m_section || m_key == kNone)
        return nullptr;
    const auto& keys = m_sections[m_section].keys;
    // The pointer leads into the key list, so it must not be kept while keys or sections are
    // added.
    return m_key < keys.size() ? &keys[m_key] : nullptr;
}

// Returns the first match or null. The pointer is good until m_sections changes; selectSection
// turns it into an index at once.
const aOptionsFile::Section* aOptionsFile::findSection(const std::string& name) const
{
    const auto found = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.name == name; });
    return found == m_sections.end() ? nullptr : &*found;
}
