// The system clipboard for plain text, and the UTF-8 <-> UTF-16 conversions it needs.
//
// The engine's display texts are UTF-16; the desktop's clipboard (through SDL) speaks UTF-8.
// Text is exchanged through one replaceable Clipboard so that tests (and runs without a display)
// can use an in-memory one. Texts end at their first U+0000, as a clipboard text does.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16. Every ill-formed sequence (a stray continuation byte, a truncated or
// overlong sequence, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD per
// maximal invalid subpart, as the Unicode standard recommends; characters above U+FFFF become
// surrogate pairs.
std::u16string utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8. A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with the text (up to its first U+0000). False when the
    // clipboard could not be written; it is then unchanged.
    virtual bool setText(std::u16string_view text) = 0;
    // The clipboard's text; empty when it holds none or cannot be read.
    virtual std::u16string text() = 0;
};

// The desktop's clipboard through SDL. Needs SDL's video subsystem running (the game window
// exists); without it writes fail and reads give the empty text.
class SdlClipboard final : public Clipboard {
public:
    bool setText(std::u16string_view text) override;
    std::u16string text() override;
};

// A clipboard in memory, for tests: holds what was last set.
class MemoryClipboard final : public Clipboard {
public:
    bool setText(std::u16string_view text) override;
    std::u16string text() override { return contents; }

    std::u16string contents;
    bool writable = true;  // false: setText fails and keeps the contents
    int writes = 0;        // successful setText calls
};

// The current clipboard: SDL's unless a test installed another.
Clipboard& clipboard();
// Installs a clipboard (not owned); nullptr restores SDL's. Main thread.
void setClipboard(Clipboard* replacement);

// Installs a clipboard for the lifetime of the guard.
class ScopedClipboard {
public:
    explicit ScopedClipboard(Clipboard& replacement) { setClipboard(&replacement); }
    ~ScopedClipboard() { setClipboard(nullptr); }
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;
};

} // namespace platform
