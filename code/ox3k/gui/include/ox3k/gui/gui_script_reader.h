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
// stay open (an including file may close them).
//
// Errors (a malformed #define or #include, '{' with nothing to head, '}' with nothing open, an
// include that would re-enter a file being read or nest deeper than kMaxIncludeDepth) are logged
// as "Error in script \"<path>\", line <n>" with the file's own path and line, and the line is
// skipped. A section opened inside kMaxSectionDepth open sections is logged the same way and
// skipped with everything in it (its '{' and '}' still pair up). A file that cannot be read
// reads as empty after the file layer's log line; a script in which no section opens at all
// logs "Error in script \"<path>\": no section opens in it".
//
// Main thread only; one read at a time per loader (its state lives in the loader): the
// operations a derived class overrides must not start another read on the same loader.
#pragma once

#include <cstddef>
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
    bool define(const std::string& line, std::size_t first);
    bool include(const std::string& line, std::size_t first);
    bool openBrace();
    bool closeBrace();
    void ordinaryLine(const std::string& line, std::size_t first);
    void expandMacros(std::string& line) const;

    // The last ordinary line, trimmed of blanks and tabs, and its tokens; empty when none waits.
    std::string m_pending;
    std::vector<std::string> m_pendingTokens;
    // The open sections, innermost last.
    std::vector<Handle> m_sections;
    // Macro name to value; names compare with exact bytes.
    std::map<std::string, std::string> m_macros;
    // The files being read, outermost first: includes may neither loop nor nest without end.
    std::vector<std::string> m_files;
    // A section opened during this load.
    bool m_openedAny = false;
};
