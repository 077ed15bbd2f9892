/*
 * Reads tables of keys and quoted texts into m_strings, hands those texts out by key and group,
 * and converts between UTF-8, Windows-1251 and UTF-16. loadFile and parseText both end in
 * parseLines, which walks the lines with forEachLine, splits off the key with findKey and stores
 * the decoded text under the name fullKey builds. unloadFile walks the file in the same way to
 * erase those names, and lookups build them with fullKey too. m_files records which path and group
 * pairs are loaded, so a pair must be loaded through loadFile before it can be unloaded.
 */
#include "ox3k/util/a_locale.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_string_list.h"

#include <algorithm>
#include <array>
#include <iterator>


namespace {

constexpr std::string_view kSignature = "\xEF\xBB\xBF";
constexpr std::string_view kFileReference = "file,";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Joins group and key into the one name under which a text is stored: key "ok" in group "menu"
// becomes "menu:ok", and with an empty group it stays "ok". Storing, erasing and lookup must all
// build the name here, or they would miss each other's entries.
std::string fullKey(std::string_view key, const std::string& group)
{
    if (group.empty())
        return std::string(key);
    std::string full;
    full.reserve(group.size() + 1 + key.size());
    full.append(group).append(1, ':').append(key);
    return full;
}

// What the first steps of the line reading make of a line; parsing and unloading share them
// so that unloading erases exactly the keys that loading may have stored.
struct LineKey {
    // Skip is a blank or comment line, Error a line that ends before its key is closed by a
    // separator. The two fields below are filled in for Key alone.
    enum Kind { Skip, Error, Key } kind = Skip;
    std::string_view key;
    std::size_t keyEnd = 0;  // index just after the key
};

LineKey findKey(std::string_view line)
{
    LineKey found;
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start == line.size() || line[start] == ';')
        return found;
    // The search starts one past the first character, so a key has at least one character even if
    // that is "=". For the line "  ok = ..." start is 2 and end is 4, giving the key "ok" with
    // keyEnd 4. A line with no blank, tab or "=" after the key cannot hold a value and is an
    // Error.
    const std::size_t end = line.find_first_of(" =\t", start + 1);
    if (end == std::string_view::npos) {
        found.kind = LineKey::Error;
        return found;
    }
    found.kind = LineKey::Key;
    found.key = line.substr(start, end - start);
    found.keyEnd = end;
    return found;
}

// The list's lines with the signature gone from the first one, handed out with their numbers.
template <typename Visit>
void forEachLine(aStringList& lines, Visit visit)
{
    int number = 0;
    for (lines.first(); !lines.isEnd(); lines.next()) {
        std::string_view line = lines.getLine();
        ++number;
        if (number == 1 && line.size() > 2 && line.substr(0, kSignature.size()) == kSignature)
            line.remove_prefix(kSignature.size());
        visit(line, number);
    }
}

// The whole referenced file as text: signature dropped, carriage returns removed, nothing else
// interpreted. A bare name lies in the table's folder.
std::u16string readReference(const std::string& tablePath, const std::string& name)
{
    // Either kind of slash makes the name a path of its own, used as it stands. Otherwise the
    // folder text is put in front with no separator added here.
    const std::string path = name.find_first_of("/\\") == std::string::npos ? file_getPath(tablePath) + name : name;
    const aFileBuffer file(path);
    // With no data the view is empty whatever the size says, so such a reference yields an empty
    // text that is still stored under its key.
    std::string_view bytes(reinterpret_cast<const char*>(file.data), file.data ? file.size : 0);
    if (bytes.size() > 2 && bytes.substr(0, kSignature.size()) == kSignature)
        bytes.remove_prefix(kSignature.size());
    std::string text;
    text.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(text), [](char c) { return c != '\r'; });
    return a_utf8_string_to_wide(text);
}

// Turns the two characters backslash and "n" into one line feed and copies everything else,
// including other backslashes. A backslash cannot be escaped: two of them before an "n" give one
// backslash and a line feed. The check on i + 1 keeps a backslash at the very end from reading
// past the view.
std::string expandLineFeeds(std::string_view quoted)
{
    std::string text;
    text.reserve(quoted.size());
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 1 < quoted.size() && quoted[i + 1] == 'n') {
            text.push_back('\n');
            ++i;
        } else {
            text.push_back(quoted[i]);
        }
    }
    return text;
}

} // namespace

// A repeated load of the same path and group does nothing, so it does not pick up changes made to
// the file. The same path under another group counts as a separate load. Paths are compared as
// plain text, so two spellings of one file are two entries.
void aLocaleServer::loadFile(const std::string& path, const std::string& group)
{
    const bool loaded = std::any_of(m_files.begin(), m_files.end(),
                                    [&](const FileEntry& entry) { return entry.path == path && entry.group == group; });
    if (loaded)
        return;
    m_files.push_back(FileEntry{path, group});
    aStringList lines(path);
    parseLines(lines, path, group);
}

bool aLocaleServer::unloadFile(const std::string& path, const std::string& group)
{
    const auto entry = std::find_if(m_files.begin(), m_files.end(),
                                    [&](const FileEntry& e) { return e.path == path && e.group == group; });
    if (entry == m_files.end())
        return false;
    // m_strings does not record which file a text came from, so the file is read again to learn
    // its keys. The entry iterator stays valid until the erase below because nothing in between
    // touches m_files.
    aStringList lines(path);
    // Every key the file names goes, whether or not its line was well formed: a line may have
    // been accepted when the file was loaded and changed since.
    forEachLine(lines, [&](std::string_view line, int) {
        const LineKey found = findKey(line);
        if (found.kind == LineKey::Key)
            m_strings.erase(fullKey(found.key, group));
    });
    m_files.erase(entry);
    return true;
}

// Parses a table already in memory. The path serves error messages and the folder of referenced
// files; no entry goes into m_files, so unloadFile does not find a table that came in this way.
void aLocaleServer::parseText(const char* text, u32 length, const std::string& path, const std::string& group)
{
    aStringList lines;
    lines.setText(text, length);
    parseLines(lines, path, group);
}

void aLocaleServer::parseLines(aStringList& lines, const std::string& path, const std::string& group)
{
    bool saidNotUtf8 = false;
    forEachLine(lines, [&](std::string_view line, int number) {
        const LineKey found = findKey(line);
        if (found.kind == LineKey::Skip)
            return;
        // The text runs from the first double quote after the key to the last one on the line, so
        // inner quotes need no escape: k = "say "hi"" gives say "hi". An Error line is given no
        // opening quote and so falls into the same message as a line with no quotes. When close
        // equals open the line has a single quote and no end to its text.
        const std::size_t open = found.kind == LineKey::Key ? line.find('"', found.keyEnd) : std::string_view::npos;
        const std::size_t close = line.rfind('"');
        if (open == std::string_view::npos || close == open) {
            a_log("aLocaleServer. Error in file %s, line %i", path.c_str(), number);
            return;
        }
        const std::string_view quoted = line.substr(open + 1, close - open - 1);
        // The reference word is looked for between the key and the opening quote, as in intro =
        // file,"intro.txt". The same word inside the quotes is ordinary text.
        const std::string_view between = line.substr(found.keyEnd, open - found.keyEnd);
        const bool reference = between.find(kFileReference) != std::string_view::npos;
        // A table saved in another encoding decodes to cut or empty texts; say so, once a file.
        if (!reference && !saidNotUtf8 && a_utf8_valid_length(quoted) != quoted.size()) {
            a_log("aLocaleServer. File %s is not UTF-8 (line %i): its texts stop at the first byte that is not",
                path.c_str(), number);
            saidNotUtf8 = true;
        }
        // For a reference the quoted part is a file name and goes on unexpanded, so a backslash
        // followed by "n" in a path is not turned into a line feed.
        std::u16string text = reference ? readReference(path, std::string(quoted))
                                        : a_utf8_string_to_wide(expandLineFeeds(quoted));
        // A key met again replaces the earlier text, so the last line read for a name wins, also
        // across tables.
        m_strings.insert_or_assign(fullKey(found.key, group), std::move(text));
    });
}

// Returns a copy, or logs the key and returns an empty text when it is missing. Use findString to
// tell a missing key from a stored empty text, or to look without logging.
std::u16string aLocaleServer::getString(const std::string& key, const std::string& group) const
{
    if (const std::u16string* text = findString(key, group))
        return *text;
    a_log("aLocaleServer. String [%s] not found", key.c_str());
    return std::u16string();
}

// The pointer leads into m_strings, so it must not be kept beyond an unload that erases the key.
const std::u16string* aLocaleServer::findString(const std::string& key, const std::string& group) const
{
    const auto it = m_strings.find(fullKey(key, group));
    return it == m_strings.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------------
// Conversions

namespace {

// Decodes the longest well-formed prefix into wide (when given); returns its length in bytes.
std::size_t decodeUtf8(const char* bytes, std::size_t length, std::u16string* wide)
{
    if (!bytes)
        return 0;
    // A sequence never gives more UTF-16 units than it has bytes: four bytes make two units,
    // shorter ones make one. The length is therefore enough room.
    if (wide)
        wide->reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + length;
    while (p < end) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            if (wide)
                wide->push_back(static_cast<char16_t>(lead));
            ++p;
            continue;
        }
        // The lead byte fixes the length and the range the first continuation byte may take,
        // which rules out overlong forms, encoded surrogates and values above U+10FFFF.
        std::size_t count = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        char32_t value = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            value = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            value = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A stray continuation byte, 0xC0, 0xC1 or anything above 0xF4 cannot start a
            // character, so decoding stops with p still on it.
            break;
        }
        // The sequence needs count + 1 bytes. If the input ends sooner, decoding stops before the
        // lead byte, which keeps p[i] below within bounds.
        if (static_cast<std::size_t>(end - p) <= count)
            break;
        bool valid = true;
        for (std::size_t i = 1; i <= count && valid; ++i) {
            const unsigned next = p[i];
            const unsigned min = i == 1 ? low : 0x80;
            const unsigned max = i == 1 ? high : 0xBF;
            valid = next >= min && next <= max;
            // Six bits are added per continuation byte. For E2 82 AC the lead leaves 0x2, then the
            // value becomes 0x82 and finally 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        if (!valid)
            break;
        if (value >= 0x10000) {
            // Values beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
            // upper ten bits give 0xD83D and lower ten 0xDE00.
            value -= 0x10000;
            if (wide) {
                wide->push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
                wide->push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
            }
        } else if (wide) {
            wide->push_back(static_cast<char16_t>(value));
        }
        p += count + 1;
    }
    return static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(bytes));
}

} // namespace

// Malformed input is cut at the first bad byte without an error, and a null pointer gives an empty
// text.
std::u16string a_utf8_to_wide(const char* bytes, std::size_t length)
{
    std::u16string wide;
    decodeUtf8(bytes, length, &wide);
    return wide;
}

// Runs the decoder without output. A result equal to the size of the text means that the whole
// text is well-formed UTF-8.
std::size_t a_utf8_valid_length(std::string_view text) { return decodeUtf8(text.data(), text.size(), nullptr); }

std::u16string a_utf8_string_to_wide(std::string_view text) { return a_utf8_to_wide(text.data(), text.size()); }

namespace {

// The Windows-1251 code page for the bytes 0x80..0xFF; 0x98 has no character and stands for
// U+FFFD so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::u16string a_1251_to_wide(std::string_view text)
{
    std::u16string wide(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, so the byte is made unsigned before it serves as an index.
        // Byte 0xC0 reads entry 0x40, which is U+0410.
        const auto byte = static_cast<unsigned char>(text[i]);
        wide[i] = byte < 0x80 ? static_cast<char16_t>(byte) : kCp1251[byte - 0x80];
    }
    return wide;
}

std::string a_wide_to_1251(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        // A surrogate pair is one character, and none of those has a 1251 form.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        // The position in the table gives the byte back: U+20AC is entry 8 and becomes 0x88.
        // Characters without an entry become "?", and a surrogate pair gives a single one because
        // its second half was skipped above.
        const auto found = std::find(kCp1251.begin(), kCp1251.end(), c);
        bytes.push_back(found == kCp1251.end() ? '?' : static_cast<char>(0x80 + (found - kCp1251.begin())));
    }
    return bytes;
}
