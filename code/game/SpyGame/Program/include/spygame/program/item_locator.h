// The developer item locator's channel. On Windows a developer's tool sends the game window
// message 1024 (WM_USER): wParam 0 empties the locator's buffer, 1 appends the character in
// lParam's low byte, 2 acts on the buffer "Room.Item" (goes to the room, highlights the item).
// No other program can send a window message here, so the tool writes lines "Room.Item" into a
// file or a named pipe named on the command line (--item-locator), and the game turns each line
// into that message sequence on its own message queue: the investigation handles it as it would
// on Windows.
//
// The channel is opened only when Game.ini sets EnableCheatKeys: a player's game never reads
// it. It reads what has come every frame, and posts a line only on a frame where the game says
// the locator is open, at most one a frame: lines that come earlier wait, so a run over a regular
// file is repeatable (its first line acts on the first frame of play in a room).
//
// Main thread only.
#pragma once

#include "ox3k/util/a_polled_file.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class MessagePump;
}

// Bytes cut into the locator's requests, however they are split into reads: a line ends with
// LF, one CR before the LF is dropped, an empty line is skipped, and a line longer than
// kLongestLine bytes is dropped with the log line "CItemLocatorChannel: a line longer than 255
// bytes is dropped". Of a line being read no more than kLongestLine + 1 bytes are ever held.
class CItemLocatorLines {
public:
    static constexpr std::size_t kLongestLine = 255;

    // Takes the bytes; the lines they complete are held, in order.
    void Accept(std::string_view bytes);
    // The oldest line held, taken; nullopt when none is.
    std::optional<std::string> Take();
    std::size_t GetHeld() const { return m_lines.size(); }

private:
    void endLine();

    std::deque<std::string> m_lines;
    std::string m_partial;    // the line being read, with its CR if it has one
    bool m_overlong = false;  // the line being read is too long: the rest of it is dropped
};

// The file or named pipe the requests are read from. A named pipe without a writer neither
// blocks nor fails: it is polled, and so is one whose writer has gone (another may come); a
// regular file is read to its end and then polled for what is appended.
class CItemLocatorChannel {
public:
    // While this many lines are held no more is read: the rest waits in the file or pipe.
    static constexpr std::size_t kHeldLines = 16;
    // The most bytes read in one frame.
    static constexpr std::size_t kBytesPerFrame = 4096;

    // Opens the path (as it is given) for reading, never waiting, with the line
    // "CItemLocatorChannel: reading the item locator's requests from \"<path>\"". nullptr when it
    // cannot be opened, with the line "CItemLocatorChannel: \"<path>\" cannot be opened (<why>);
    // the game runs without the item locator".
    static std::unique_ptr<CItemLocatorChannel> Open(const std::string& path);

    // Reads what has come, up to kBytesPerFrame and while fewer than kHeldLines lines are held.
    // A file that cannot be read (a folder, an I/O error) is said once in the log, with the
    // lines already held still given, and is read no more.
    void Poll();
    // The oldest complete line, taken; nullopt when none has come.
    std::optional<std::string> TakeLine() { return m_lines.Take(); }
    std::size_t GetHeld() const { return m_lines.GetHeld(); }

private:
    CItemLocatorChannel(std::string path, std::unique_ptr<aPolledFile> file);

    std::string m_path;
    std::unique_ptr<aPolledFile> m_file;  // null once it could not be read
    CItemLocatorLines m_lines;
};

// The channel of the command line's path, when the settings enable the cheat keys
// (EnableCheatKeys). Otherwise the path is not opened, the line "cMain: the item locator
// channel is off (Game.ini does not set EnableCheatKeys); \"<path>\" is not read" is logged, and
// the result is null, as it is for a path that cannot be opened.
std::unique_ptr<CItemLocatorChannel> OpenItemLocator(const std::string& path, bool cheatKeysEnabled);

// One frame of the channel: it reads what has come; then, when the locator is open and a line
// is held, that line is posted to the queue as WM_USER with wParam 0, one WM_USER with wParam 1
// and lParam the byte (0 to 255) for each byte of the line, then WM_USER with wParam 2, and
// logged as "CItemLocatorChannel: posted \"<line>\"".
void FeedItemLocator(CItemLocatorChannel& channel, bool locatorOpen, platform::MessagePump& pump);
