// aStringList: a text file as an ordered list of lines with a cursor over them. It is the line
// reader under the ini parser, the text tables, the resource list files and the GUI scripts.
//
// It splits bytes only: no encoding is assumed (a UTF-8 signature stays in the first line), and
// comments or blank lines mean nothing to it. Any run of CR and LF bytes ends exactly one line,
// so blank lines vanish; only a text that starts with a line break yields an empty first line.
// A line keeps at most kMaxLineLength bytes: a longer one is cut there and logged as
// "aStringList. Long string". A zero byte ends a line's text (the rest up to the break is lost).
//
// A file larger than a list can need (kMaxFileBytes) is refused before it is read, with the file
// layer's "File too large" or "Archive member too large" line, and gives an empty list: each
// line costs a string, so the bytes read bound what a list holds.
//
// The usual walk: first(); while (!isEnd()) { use getLine(); next(); }
// One list is used by one thread at a time.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <string>
#include <vector>

class aStringList {
public:
    // The most bytes a line keeps.
    static constexpr std::size_t kMaxLineLength = 1023;
    // The largest file a list reads (4 MiB): the longest line lists of a game (a text table of
    // every text, the widgets of its whole GUI) run to a few hundred kilobytes.
    static constexpr u64 kMaxFileBytes = u64{4} << 20;

    // An empty list, cursor past the end.
    aStringList() = default;
    // loadFile(path); the cursor is on the first line.
    explicit aStringList(const std::string& path);

    // Replaces the lines by those of the whole file (on disk or in an archive, by an alias
    // name), when it holds at most maxBytes (and kMaxFileBytes). A missing or larger file gives
    // an empty list and the file layer's log lines; an empty file gives an empty list silently.
    // Returns the file's size in bytes: of the file read, or of the file refused for being
    // larger (the list is then empty); 0 for a missing or empty file.
    u64 loadFile(const std::string& path, u64 maxBytes = kMaxFileBytes);
    // Replaces the lines by those split from length bytes of text; the cursor is on the first
    // line. Zero length (or a null text) gives no lines.
    void setText(const char* text, u32 length);
    // Removes every line; walk again only after first() or a new load.
    void clear();

    // Cursor on the first line (past the end when there is none).
    void first() { m_cursor = 0; }
    // Cursor one line on; does nothing when already past the end.
    void next()
    {
        if (m_cursor < m_lines.size())
            ++m_cursor;
    }
    // The cursor is past the last line.
    bool isEnd() const { return m_cursor >= m_lines.size(); }
    // The cursor is on the first line (false for an empty list).
    bool isFirst() const { return m_cursor == 0 && !m_lines.empty(); }
    // The line under the cursor, without its line break; the reference stays valid until the
    // list changes. Past the end it is an empty text (callers check isEnd() first).
    const std::string& getLine() const;
    // The number of lines; a list of more than 65535 lines reports 65535.
    u16 getCount() const;

private:
    std::vector<std::string> m_lines;
    std::size_t m_cursor = 0;
};
