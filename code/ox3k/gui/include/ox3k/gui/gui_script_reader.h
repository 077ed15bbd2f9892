// aScriptLoader: the reader of GUI scripts (".agui" files such as "gui:index.agui"). It knows
// nothing of widgets: it expands macros, follows includes, tracks sections and hands headers and
// body lines to a derived class, which gives them meaning (GUI::Server does).
//
// The format, line by line (lines come from aStringList, so runs of CR/LF end a line, blank
// lines vanish and a line keeps at most 1023 bytes):
//   $NAME$                      replaced by the macro's value first, in every kind of line;
//                               an undefined reference stays as written
//   ; comment                   only when ';' is the line's first non-blank character
//   #define NAME "value"        defines or redefines a macro (names are case-sensitive)
//   #include "gui:other.agui"   reads that file here; it shares the open sections, the waiting
//                               line and the macros with this one
//   {  and  }                   alone on their line: open a section headed by the line before,
//                               close the innermost open section
//   anything else               an ordinary line, split into tokens at blanks and tabs; a token
//                               that starts with '"' runs to the next '"' and keeps its blanks
// An ordinary line waits for the next line to say what it is: before '{' it heads a section,
// before an ordinary line or '}' it is a body line of the innermost open section, and outside
// any section it is dropped. At the end of a file the waiting line is dropped and open sections
// stay open (an including file may close them). A section still open when load() ends is
// logged once, where the outermost such section opened: "Error in script \"<file>\", line <n>:
// the section opened here is not closed by the end of \"<path>\"".
//
// Errors (a malformed #define or #include, '{' with nothing to head, '}' with nothing open, an
// include that would re-enter a file being read or nest deeper than kMaxIncludeDepth) are logged
// as "Error in script \"<path>\", line <n>" with the file's own path and line, and the line is
// skipped. A section opened inside kMaxSectionDepth open sections is logged the same way and
// skipped with everything in it (its '{' and '}' still pair up). A file that cannot be read
// reads as empty after the file layer's log line; a script in which no section opens at all
// logs "Error in script \"<path>\": no section opens in it".
//
// What one script may cost is bounded, so that a damaged or hostile file ends in milliseconds:
//   - a line whose macros would expand past kMaxExpandedLine bytes is skipped, logged as
//     "Error in script \"<path>\", line <n>: its macros expand past <bound> bytes" (so a chain
//     of definitions that each double the last stops growing at the bound);
//   - a definition of a new macro when kMaxMacros exist is skipped, logged as
//     "Error in script ..., line <n>: more than <bound> macros";
//   - one script reads at most kMaxScriptFiles files, its includes included, and at most
//     kMaxScriptBytes bytes, counting each file's size and what macro expansion adds to its
//     lines. A file is read only when it fits in what is left (else the file layer says "File
//     too large" or "Archive member too large"). Past either bound the rest of the script is
//     not read, with one line "Error in script \"<path>\", line <n>: <the bound passed>; the
//     rest of it is not read", <path> and <n> naming the line that passed it.
//
// Main thread only; one read at a time per loader (its state lives in the loader): the
// operations a derived class overrides must not start another read on the same loader.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class aScriptLoader {
public:
    // Chosen by the derived class for each section it opens; kSkip ignores the section, its
    // body and everything nested in it.
    using Handle = int;
    static constexpr Handle kSkip = 0;
    // How deep includes may nest below the file given to load().
    static constexpr int kMaxIncludeDepth = 16;
    // How deep sections may nest (widgets inside widgets; deeper ones are skipped).
    static constexpr std::size_t kMaxSectionDepth = 64;
    // The longest line after macro expansion: four lines of the longest length a file holds,
    // room for several full-length values in one line.
    static constexpr std::size_t kMaxExpandedLine = 4096;
    // The most macros one script defines (a game's whole GUI names a few dozen colours and
    // positions).
    static constexpr std::size_t kMaxMacros = 1024;
    // The most files one script reads, itself and its includes (a game's whole GUI is a few
    // dozen files).
    static constexpr std::size_t kMaxScriptFiles = 256;
    // The most bytes one script reads, its includes and its macro expansions counted in (4 MiB:
    // a game's whole GUI is a few hundred kilobytes).
    static constexpr u64 kMaxScriptBytes = u64{4} << 20;

    aScriptLoader() = default;
    virtual ~aScriptLoader() = default;
    aScriptLoader(const aScriptLoader&) = delete;
    aScriptLoader& operator=(const aScriptLoader&) = delete;

    // beginScript(path), parseFile(path, true), endScript(path).
    void load(const std::string& path);
    // Reads one file (an alias name; disk or archive). At the top level the waiting line, the
    // open sections and the macros are forgotten first; an included file is read with topLevel
    // false and so continues with the including file's.
    void parseFile(const std::string& path, bool topLevel);

protected:
    // Around one load().
    virtual void beginScript(const std::string& path);
    virtual void endScript(const std::string& path);
    // A '{' follows a header: returns the new section's handle (kSkip to ignore it). parent is
    // the innermost open section's handle, kSkip at the top level. header may be empty (a line
    // that is only an unclosed quote has no tokens).
    virtual Handle openSection(Handle parent, const std::vector<std::string>& header) = 0;
    // A '}' closes a section that was not skipped (after its last body line was delivered).
    virtual void closeSection(Handle section) = 0;
    // One body line of an open section that was not skipped. tokens is empty only for a line
    // that starts with an unclosed quote.
    virtual void sectionLine(Handle section, const std::vector<std::string>& tokens) = 0;

private:
    // Each returns false for an erroneous line, which then changes nothing (but a #define
    // whose name was read leaves that macro defined as empty, and a '{' too deep still opens
    // its skipped section).
    bool readLine(std::string& line);
    // Ends the read after one log line, at the line being read, saying which bound was passed.
    void stop(const std::string& why);
    bool define(const std::string& line, std::size_t first);
    bool include(const std::string& line, std::size_t first);
    bool openBrace();
    bool closeBrace();
    void ordinaryLine(const std::string& line, std::size_t first);
    // False, leaving the line as it was, when the expansion would pass kMaxExpandedLine.
    bool expandMacros(std::string& line) const;

    // A line of a file read by this script: an index into m_fileNames and a line number.
    struct Position {
        std::size_t file = 0;
        int line = 0;
    };
    struct OpenSection {
        Handle handle;
        Position opened;  // its '{'
    };

    // The last ordinary line, trimmed of blanks and tabs, and its tokens; empty when none waits.
    std::string m_pending;
    std::vector<std::string> m_pendingTokens;
    // The open sections, innermost last.
    std::vector<OpenSection> m_sections;
    // Macro name to value; names compare with exact bytes.
    std::map<std::string, std::string, std::less<>> m_macros;
    // The files being read, outermost first: includes may neither loop nor nest without end.
    std::vector<std::string> m_files;
    // Every file read by this script, in the order they were opened, and the line being read.
    std::vector<std::string> m_fileNames;
    Position m_at;
    // The bytes read so far (kMaxScriptBytes), and whether a bound ended the read.
    u64 m_bytes = 0;
    bool m_stopped = false;
    // A section opened during this load.
    bool m_openedAny = false;
};
