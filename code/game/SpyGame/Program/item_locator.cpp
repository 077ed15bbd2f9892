/*
 * Turns the bytes of a polled file or pipe into window messages for the item locator. Each frame
 * FeedItemLocator has the channel's Poll read raw chunks, which CItemLocatorLines cuts into lines
 * and queues; at most one queued line then leaves as a run of posted messages. An unfinished line
 * stays in the cutter between frames, so a last line without LF is held and not given.
 */
#include "spygame/program/item_locator.h"

// The shell's message queue (platform::MessagePump) comes with the application's header.
#include "ox3k/app/a_application.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <array>
#include <utility>

void CItemLocatorLines::Accept(std::string_view bytes)
{
    for (const char c : bytes) {
        if (c == '\n') {
            endLine();
        } else if (m_overlong) {
            continue;
        } else if (m_partial.size() > kLongestLine) {
            // Longer than the longest line and its CR: whatever follows, it is dropped.
            m_overlong = true;
            m_partial.clear();
        } else {
            m_partial.push_back(c);
        }
    }
}

void CItemLocatorLines::endLine()
{
    if (!m_partial.empty() && m_partial.back() == '\r')
        m_partial.pop_back();
    // 256 bytes ending in CR have become 255 by now and pass; 256 without a CR are dropped here,
    // m_overlong still being false.
    if (m_overlong || m_partial.size() > kLongestLine)
        a_log("CItemLocatorChannel: a line longer than %u bytes is dropped", static_cast<unsigned>(kLongestLine));
    else if (!m_partial.empty())
        m_lines.push_back(std::move(m_partial));
    // Also gives the moved-from string a known empty state before the next line.
    m_partial.clear();
    m_overlong = false;
}

std::optional<std::string> CItemLocatorLines::Take()
{
    if (m_lines.empty())
        return std::nullopt;
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    return line;
}

CItemLocatorChannel::CItemLocatorChannel(std::string path, std::unique_ptr<aPolledFile> file)
    : m_path(std::move(path))
    , m_file(std::move(file))
{
}

std::unique_ptr<CItemLocatorChannel> CItemLocatorChannel::Open(const std::string& path)
{
    std::string why;
    std::unique_ptr<aPolledFile> file = aPolledFile::open(path, &why);
    if (!file) {
        a_log("CItemLocatorChannel: \"%s\" cannot be opened (%s); the game runs without the item locator", path.c_str(),
            why.c_str());
        return nullptr;
    }
    a_log("CItemLocatorChannel: reading the item locator's requests from \"%s\"", path.c_str());
    return std::unique_ptr<CItemLocatorChannel>(new CItemLocatorChannel(path, std::move(file)));
}

void CItemLocatorChannel::Poll()
{
    std::array<char, 512> buffer;
    std::size_t budget = kBytesPerFrame;
    // The held count is checked between reads only: with 15 lines held, one 512-byte read of short
    // lines can take it well past kHeldLines.
    while (m_file && budget > 0 && m_lines.GetHeld() < kHeldLines) {
        const aPolledFile::Read read = m_file->readSome(buffer.data(), std::min(buffer.size(), budget));
        if (read.failed) {
            a_log("CItemLocatorChannel: \"%s\" cannot be read (%s); the item locator reads no more requests",
                m_path.c_str(), read.why.c_str());
            m_file.reset();
            return;
        }
        // Nothing has come for now; the file stays open and the next frame asks again.
        if (read.count == 0)
            return;
        m_lines.Accept({buffer.data(), read.count});
        budget -= read.count;
    }
}

std::unique_ptr<CItemLocatorChannel> OpenItemLocator(const std::string& path, bool cheatKeysEnabled)
{
    if (!cheatKeysEnabled) {
        a_log("cMain: the item locator channel is off (Game.ini does not set EnableCheatKeys); \"%s\" is not read",
            path.c_str());
        return nullptr;
    }
    return CItemLocatorChannel::Open(path);
}

void FeedItemLocator(CItemLocatorChannel& channel, bool locatorOpen, platform::MessagePump& pump)
{
    // Read even while the locator is closed, so that lines queue up for when it opens.
    channel.Poll();
    if (!locatorOpen)
        return;
    const std::optional<std::string> line = channel.TakeLine();
    if (!line)
        return;
    pump.post({platform::WM_USER, 0, 0});
    // The cast keeps bytes above 127 positive where char is signed: 0xE9 is posted as 233, not
    // -23.
    for (const char c : *line)
        pump.post({platform::WM_USER, 1, static_cast<unsigned char>(c)});
    pump.post({platform::WM_USER, 2, 0});
    a_log("CItemLocatorChannel: posted \"%s\"", line->c_str());
}
