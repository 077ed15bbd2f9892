// aOptionsFile: the ini reader behind every configuration and data file with sections (the
// game's "home:Game.ini", room, item, event and animation files, font descriptions, ambients).
//
// The format, line by line (lines come from aStringList, so CR/LF runs end a line, blank lines
// vanish and a line keeps at most 1023 bytes); leading blanks are skipped, tabs are ordinary:
//   ; comment                  an empty line or one starting with ';' is ignored
//   [Name                      a new section "Name", up to the first ']' (the ']' is optional)
//   #include "gamedata:x.ini"  parses that file here, appending its sections and keys
//   key = value ; comment      the key runs to the first blank or '='; every blank and '='
//                              after it is skipped; the value runs to the first ';' (blanks
//                              before the ';' stay). "key value" and "key" alone are valid too.
// A key line before any section is dropped with "aOptionsFile. Incorrect file: <path>"; a key
// line after an include goes to the last section of the whole object. An include that would
// re-enter a file still being parsed, or nest deeper than kMaxIncludeDepth, is skipped with a
// log line. One load reads at most kMaxLoadFiles files holding at most kMaxLoadBytes together
// (the loaded file and its includes), so a fan of includes (each file including several others,
// level upon level) costs no more than that: an include past either bound is skipped with the
// line "aOptionsFile. Include skipped: <name> (in <from>): ..." saying which (past the count of
// files only the first is said; a file too large for what is left is first refused by the file
// layer with its own line).
//
// Duplicates are kept in file order: two sections of one name are two sections, and a key given
// twice is stored twice. Names compare with exact bytes (case counts). Values are kept as raw
// text; the getters convert. Nothing is ever written back to a file: the set operations change
// this copy in memory only.
//
// Failures are logged and give "", 0 or false; nothing throws. Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class aStringList;

class aOptionsFile {
public:
    // One bracketed section: its name and its pairs, both exactly as the file wrote them.
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // (key, value) in file order
    };

    // How deep includes may nest below the loaded file; a deeper one is skipped and logged.
    static constexpr int kMaxIncludeDepth = 16;
    // The most files one load reads, the loaded file included: far more than any configuration
    // of the game includes (it includes a shared file or two, if any).
    static constexpr int kMaxLoadFiles = 64;
    // The most bytes those files hold together (4 MiB): ten times the largest ini a game of many
    // rooms writes (a room's objects and items run to tens of kilobytes).
    static constexpr u64 kMaxLoadBytes = u64{4} << 20;

    // An empty file with no current section.
    aOptionsFile() = default;
    // load(path).
    explicit aOptionsFile(const std::string& path);
    // Both copy every section with its keys in order; the copy's current section is its first
    // section and its current key that section's first key.
    aOptionsFile(const aOptionsFile& other);
    aOptionsFile& operator=(const aOptionsFile& other);

    // Replaces everything by the parse of the file (an alias name; disk or archive). A missing
    // file leaves the object empty after the file layer's log line. The first section becomes
    // current; the current key is unset until firstKey().
    void load(const std::string& path);
    // load() from bytes in memory; name stands for the file in log lines and include checks.
    // Includes inside the text are still read from files.
    void loadText(const char* text, u32 length, const std::string& name);
    // Removes every section; none is current.
    void clear();

    // Walking sections in order.
    void firstSection();
    // Moves to the next section; past the last one none is current. No effect past the end.
    void nextSection();
    // No section is current.
    bool isSectionsEnd() const { return m_section == kNone; }
    // Makes the first section of exactly that name current and returns true; when there is none
    // the current section stays and the result is false. The current key is not moved.
    bool selectSection(const std::string& name);
    // The current section's name; "" when none is current.
    std::string getSectionName() const;

    // Walking the keys of the current section.
    // The section's first key becomes current; false when no section is current.
    bool firstKey();
    // Steps one key on and returns true (even when that step reaches the end); false when
    // already at the end.
    bool nextKey();
    // No section is current, or the current key is past the last one (or unset).
    bool isKeysEnd() const;
    // The number of (key, value) pairs of the current section, 0 when none is current; a
    // section of more than 65535 pairs reports 65535.
    u16 getKeysCount() const;
    // The current key's name or value; "" at the end or with no current section.
    std::string getKeyName() const;
    std::string getKeyValue() const;

    // Queries. Where a section name repeats, only its first section is searched, and where a
    // key repeats, its first value is found.
    // The value, or "" with "aOptionsFile. Cannot find section: [S]" or
    // "aOptionsFile. Cannot find key: [S].K".
    std::string getValue(const std::string& section, const std::string& key) const;
    // The value in the current section, or "" with a log line (no current section, no key).
    std::string getKey(const std::string& key) const;
    // The value's leading decimal integer, read as atoi does (sign allowed, clamped to the int
    // range); 0 when it does not start with a number or the lookup failed (logged as above).
    int getInt(const std::string& section, const std::string& key) const;
    int getKeyInt(const std::string& key) const;
    // Any section of that name (not only the first) holds the key. Never logs.
    bool isExist(const std::string& section, const std::string& key) const;
    // The current section holds the key; false when none is current. Never logs.
    bool isKeyExist(const std::string& key) const;
    // The split value (splitList), appended to out.
    void getList(std::vector<std::string>& out, const std::string& section, const std::string& key) const;
    void getKeyList(std::vector<std::string>& out, const std::string& key) const;
    // The split value of the current section's key, each token read as getInt does.
    void getKeyIntList(std::vector<int>& out, const std::string& key) const;

    // Cuts the text into tokens at every run of commas and blanks and appends them to out (which
    // is not cleared); no empty token is produced: "a, b,,c  d" gives a, b, c, d. The text ends
    // at its first zero byte; any length is split whole.
    static void splitList(std::vector<std::string>& out, std::string_view text);
    // splitList, then each token read as an integer (as getInt does), appended to out.
    static void splitIntList(std::vector<int>& out, std::string_view text);

    // Changing this copy in memory (no file is written).
    // In every section of that name: replaces the first pair's value, or appends the pair when
    // the section lacks the key. No section of that name: a log line and no change.
    void setValue(const std::string& section, const std::string& key, const std::string& value);
    // The same in the current section only; with none current, a log line.
    void setKey(const std::string& key, const std::string& value);
    // Appends an empty section (even when the name is taken); the current section stays.
    void addSection(const std::string& name);
    // The same with its pairs, kept as they are (repeated keys included).
    void addSection(Section section);
    // Every section in file order, with its pairs: for copying sections whole, including the
    // repeated names and keys the queries cannot reach.
    const std::vector<Section>& sections() const { return m_sections; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct ParseState;

    void parse(ParseState& state, const std::string& path, aStringList& lines);
    void include(ParseState& state, const std::string& from, const std::string& name);
    void afterLoad();
    const Section* currentSection() const;
    const std::pair<std::string, std::string>* currentKey() const;
    const Section* findSection(const std::string& name) const;

    std::vector<Section> m_sections;
    std::size_t m_section = kNone;     // current section, or kNone
    std::size_t m_keySection = kNone;  // the section the current key belongs to
    std::size_t m_key = kNone;         // current key in m_keySection, or kNone past the end
};
