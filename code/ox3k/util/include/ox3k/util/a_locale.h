// Text tables and code pages.
//
// Every text shown to the player comes from text tables: UTF-8 files (a leading signature is
// dropped) whose lines each give a key and a quoted text:
//
//     ; a comment
//     TITLE = "The Manor\nChapter one"        (\n is the only escape: a line feed)
//     LETTER = file,"letter.txt"              (the whole file is the text, CR bytes removed)
//
// The text runs from the first double quote after the key to the last one on the line, so it
// may hold double quotes itself. A referenced file given by a bare name lies beside the table;
// its contents are taken as they are, never parsed, so references cannot chain.
//
// aLocaleServer keeps one table of wide texts for all loaded files. Each file is loaded under a
// group name, and its keys are stored as "group:key" (the key alone for an empty group), so the
// tables of different rooms can use the same keys. A key defined again replaces the old text.
//
// The conversions turn UTF-8 into UTF-16 wide text, and Windows-1251 bytes into wide text and
// back.
//
// Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class aStringList;

class aLocaleServer {
public:
    // A loaded table: the path as the caller gave it and the group it was loaded under.
    struct FileEntry {
        std::string path;
        std::string group;
    };

    // An empty table.
    aLocaleServer() = default;
    ~aLocaleServer() = default;
    aLocaleServer(const aLocaleServer&) = delete;
    aLocaleServer& operator=(const aLocaleServer&) = delete;

    // Reads the table file (on disk or in an archive, by an alias name) into the table under
    // the group. Does nothing when this exact path and group are already loaded. A missing file
    // is logged by the file layer and stays registered, contributing no keys. Each malformed
    // line is logged as "aLocaleServer. Error in file <path>, line <n>" and skipped.
    void loadFile(const std::string& path, const std::string& group = std::string());
    // Reads the file again and erases every key it defines under the group, then forgets the
    // file so that loadFile reads it anew. False when this path and group were not loaded.
    // A key also defined by another file of the same group is erased all the same.
    bool unloadFile(const std::string& path, const std::string& group = std::string());
    // Parses a table held in memory into the table under the group, as loadFile would parse
    // the file at path: error lines name path, and bare file references are looked up in
    // path's folder. No file entry is recorded, so unloadFile does not know this text.
    void parseText(const char* text, u32 length, const std::string& path, const std::string& group = std::string());

    // A copy of the text under the key of the group. A missing key is logged as
    // "aLocaleServer. String [<key>] not found" and gives an empty text.
    std::u16string getString(const std::string& key, const std::string& group = std::string()) const;
    // The text under the key of the group, or null; never logs. The pointer stays valid until
    // that key is erased or replaced, or the server is destroyed.
    const std::u16string* findString(const std::string& key, const std::string& group = std::string()) const;

private:
    void parseLines(aStringList& lines, const std::string& path, const std::string& group);

    std::map<std::string, std::u16string> m_strings;  // by full key, exact bytes
    std::vector<FileEntry> m_files;                   // in load order
};

// Decodes UTF-8. Characters above U+FFFF become surrogate pairs. Decoding stops silently at
// the first malformed sequence (a stray continuation byte, a lead byte C0, C1 or F5..FF, an
// overlong form, an encoded surrogate, a value above U+10FFFF, a sequence cut off by the end):
// the result holds the characters before it and the rest of the input is dropped. A zero byte
// is an ordinary character.
std::u16string a_utf8_to_wide(const char* bytes, std::size_t length);
// The same for a whole byte string.
std::u16string a_utf8_string_to_wide(std::string_view text);
// The length of the text's well-formed UTF-8 prefix (the decoders' rule above): the text's own
// length when it is all UTF-8.
std::size_t a_utf8_valid_length(std::string_view text);
// Windows-1251 bytes to wide text: bytes below 128 as they are, the others through the code
// page; the one unassigned byte, 0x98, becomes U+FFFD. Any length.
std::u16string a_1251_to_wide(std::string_view text);
// Wide text to Windows-1251 bytes: each character without a 1251 form (including a character
// written as a surrogate pair, and a lone surrogate) becomes one '?'. U+FFFD gives 0x98, so
// a_wide_to_1251(a_1251_to_wide(b)) == b for every byte string b. Any length.
std::string a_wide_to_1251(std::u16string_view text);
