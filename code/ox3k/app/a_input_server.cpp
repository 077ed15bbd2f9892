/*
 * Turns each frame's raw keyboard, mouse and cursor readings into key and button states, double
 * clicks, a cursor position and a list of press and character events. update drives it in a fixed
 * order, keyboard, mouse, cursor, events, which is also the order of a frame's parts in the input
 * log. In each of these steps m_logMode decides whether values come from the devices, also go to
 * the log, or are read from it instead. A log that is short or malformed drops the mode to LogOff,
 * and the devices are read again from there on. The choice of cursor image is kept here too.
 */
#include "ox3k/app/a_input_server.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"

#include <cstdlib>

namespace {

constexpr int kKeyEnd = 256;    // ends a frame's keyboard entries in the log
constexpr int kButtonEnd = 3;   // ends a frame's button entries
// Counted twice for a double click: once from press to release and again from release to the
// second press.
constexpr u32 kDoubleClickMs = 500;
// The head of a log of the current format; a first-format log starts with a key code or 256.
constexpr i32 kLogMark = 0x4933584F;  // "OX3I"
constexpr i32 kLogVersion = 2;
constexpr i32 kLogTypesCharacters = 1;  // flag: characters come as character events
// The smallest event in a log: a key press's kind, code and modifiers.
constexpr std::size_t kSmallestLoggedEvent = 3;

// Turns down zero, the surrogates D800 to DFFF and values above 10FFFF. A negative number from the
// log is cast to u32 first, so -1 arrives as FFFFFFFF and is turned down as well.
bool isScalarValue(u32 c) { return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Derives the edges from the last state: a key that reads down, down, up, up after Up goes through
// Pressed, Held, Released, Up. It must run once per reading, since a second call in the same frame
// would turn Pressed into Held.
int nextState(bool down, int previous)
{
    const bool wasDown = previous == aInputServer::Pressed || previous == aInputServer::Held;
    if (down)
        return wasDown ? aInputServer::Held : aInputServer::Pressed;
    return wasDown ? aInputServer::Released : aInputServer::Up;
}

} // namespace

// Either argument may be null: without devices update does nothing, and without a graph server
// window positions are used as back buffer positions unchanged.
aInputServer::aInputServer(std::unique_ptr<platform::InputDevices> devices, const aGraphServer* graph)
    : m_devices(std::move(devices))
    , m_graph(graph)
{
    // A frame never has more presses than keys: nothing is allocated per frame. Events beyond
    // this many in one frame (a long stall) grow the list once.
    m_pressOrder.reserve(256);
    m_events.reserve(256);
    createMouse(true, true);
}

// A recording still running is saved here, under the record name or, without one, under the prefix
// "error".
aInputServer::~aInputServer()
{
    if (m_logMode == LogRecord) {
        if (!m_recordName.empty()) {
            saveLog(m_recordName.c_str());
        } else {
            a_log("~aInputServer. Input log not saved. A error occured???");
            saveLog("error");
        }
    }
    if (m_devices)
        m_devices->setExclusiveMouse(false);
}

// Ends the exclusive mouse before the devices change hands. m_devices is null afterwards, so
// update and setMousePos return at once.
std::unique_ptr<platform::InputDevices> aInputServer::releaseDevices()
{
    if (m_devices)
        m_devices->setExclusiveMouse(false);
    return std::move(m_devices);
}

// With resetState false the button states survive the change of mode, so a button held across it
// does not count as pressed anew.
void aInputServer::createMouse(bool nonExclusive, bool resetState)
{
    if (m_devices)
        m_devices->setExclusiveMouse(!nonExclusive);
    if (resetState) {
        m_mouse = {};
        // The log holds only changes against these bytes, and playback applies the changes to
        // m_mouse. Both must be cleared together, or a replay would start from other buttons than
        // the recorder compared with.
        for (u8& b : m_loggedButtons)
            b = 0;
        for (int& s : buttonStates)
            s = Up;
        for (DoubleClick& d : doubleClick)
            d = {};
    }
    m_nonExclusive = nonExclusive;
}

// An inactive frame logs only the cursor, 8 bytes; an active one without any change takes 32: 4
// for the keyboard's end, 16 for the mouse, 8 for the cursor and 4 for the event count. Nothing in
// the log tells the two apart, so playback needs the same active value frame by frame as the
// recording had.
void aInputServer::update(bool active)
{
    if (!m_devices)
        return;
    // Taken before the steps run, so that a playback ending within this frame can still be told
    // from one that was never on, and m_playbackEnd is called once.
    const bool playing = m_logMode == LogPlayback;
    if (playing && m_logVersion != 1 && m_logVersion != kLogVersion) {
        a_log("aInputServer. Input log has the unknown version %d; playback ended", m_logVersion);
        endPlayback(nullptr);
    } else if (playing && m_logReader.remaining() == 0) {
        endPlayback(nullptr);  // a recording without a frame
    }
    updateKeyboard(active);
    updateMouse(active);
    updateCursor();
    updateEvents(active);
    // The log is used up right after its last frame, so the end is reported in that same update
    // and not one frame later.
    if (playing && m_logMode == LogPlayback && m_logReader.remaining() == 0) {
        endPlayback(nullptr);
        if (m_playbackEnd)
            m_playbackEnd();
    } else if (playing && m_logMode == LogOff && m_playbackEnd) {
        m_playbackEnd();  // ended early by a broken log
    }
    if (m_cursorAnim)
        m_cursorAnim->update(m_timer.getSeconds());
    // The times read for double clicks and the cursor animation count from here, the end of the
    // last update.
    m_timer.reset();
}

// Reads or replays the 256 raw bytes, logs the changed ones, then steps the states. In the log
// each change is a code and a byte, 5 bytes in all, and 256 closes the list. When a log read fails
// it returns early and the states stay as they were in the last frame.
void aInputServer::updateKeyboard(bool active)
{
    if (!active)
        return;
    // The order the keys went down in a first-format log, from the order of its entries.
    m_pressOrder.clear();
    if (m_logMode == LogPlayback) {
        for (;;) {
            i32 key = 0;
            u8 byte = 0;
            if (!readLog(key))
                return;
            if (key == kKeyEnd)
                break;
            if (key < 0 || key > 255) {
                a_log("aInputServer. Input log holds the key code %d; playback ended", key);
                endPlayback(nullptr);
                return;
            }
            if (!readLog(byte))
                return;
            // Only a change from up to down is a press; an entry that changes just the low bit of
            // a key already down must not be listed again.
            if ((byte & 0x80) != 0 && (m_rawKeys[key] & 0x80) == 0)
                m_pressOrder.push_back(static_cast<u8>(key));
            m_rawKeys[key] = byte;
        }
    } else if (!m_devices->readKeyboard(m_rawKeys)) {
        a_log("aInputServer. Keyboard GetDeviceState failed (%s)", "no keyboard");
        // With no reading all keys count as up, so a held key goes to Released and then Up and
        // does not stay Held.
        for (u8& k : m_rawKeys)
            k = 0;
    }
    if (m_logMode == LogRecord) {
        for (int key = 0; key < 256; ++key) {
            if (m_rawKeys[key] == m_loggedKeys[key])
                continue;
            m_logWriter.writeI32(key);
            m_logWriter.writeU8(m_rawKeys[key]);
            m_loggedKeys[key] = m_rawKeys[key];
        }
        m_logWriter.writeI32(kKeyEnd);
    }
    for (int key = 0; key < 256; ++key)
        keyStates[key] = nextState((m_rawKeys[key] & 0x80) != 0, keyStates[key]);
}

// Comes last in the frame because addUnlistedPresses needs this frame's states and cursor
// position.
void aInputServer::updateEvents(bool active)
{
    m_events.clear();
    if (!active)
        return;
    if (m_logMode == LogPlayback) {
        // A first-format log has no events: its presses are added below, in its order.
        if (m_logVersion == kLogVersion && !readLoggedEvents())
            return;
    } else {
        m_devices->readEvents(m_events);
        for (platform::InputEvent& event : m_events) {
            // Converted before logging, so logged presses are in back buffer pixels and replay the
            // same in a window of another size.
            if (event.kind == platform::InputEvent::ButtonDown && m_graph) {
                int x = 0, y = 0;
                m_graph->device().windowToBackBuffer(event.x, event.y, x, y);
                event.x = x;
                event.y = y;
            }
        }
    }
    // Runs before the list is written, so a log of the current format already holds the added
    // presses, and on playback they are found as listed and not doubled.
    addUnlistedPresses();
    if (m_logMode == LogRecord)
        writeLoggedEvents();
}

// Gives every key or button that went to Pressed this frame an event if the list has none for it,
// so that states and events agree.
void aInputServer::addUnlistedPresses()
{
    bool keyListed[256] = {};
    bool buttonListed[3] = {};
    for (const platform::InputEvent& event : m_events) {
        if (event.kind == platform::InputEvent::KeyDown)
            keyListed[event.key] = true;
        else if (event.kind == platform::InputEvent::ButtonDown && event.key < 3)
            buttonListed[event.key] = true;
    }
    // An added press carries no modifiers of its own, so all of them get those down at this
    // reading.
    u8 modifiers = 0;
    const auto down = [this](int key) { return keyStates[key] == Pressed || keyStates[key] == Held; };
    if (down(platform::DIK_LSHIFT) || down(platform::DIK_RSHIFT))
        modifiers |= platform::InputShift;
    if (down(platform::DIK_LCONTROL) || down(platform::DIK_RCONTROL))
        modifiers |= platform::InputCtrl;
    if (down(platform::DIK_LMENU) || down(platform::DIK_RMENU))
        modifiers |= platform::InputAlt;
    const auto list = [&](int key) {
        if (keyStates[key] == Pressed && !keyListed[key]) {
            keyListed[key] = true;
            m_events.push_back(platform::keyDownEvent(static_cast<u8>(key), modifiers));
        }
    };
    // The order of a first-format log goes first: with 50 before 30 in m_pressOrder the events
    // come as 50, 30, and the loop by key code below then finds both listed.
    for (const u8 key : m_pressOrder)
        list(key);
    for (int key = 0; key < 256; ++key)
        list(key);
    for (u8 button = 0; button < 3; ++button) {
        if (buttonStates[button] == Pressed && !buttonListed[button])
            m_events.push_back(platform::buttonDownEvent(button, cursorX, cursorY));
    }
}

// Fills m_events from the log. On false the playback has already been ended, and the events read
// before the fault remain in the list.
bool aInputServer::readLoggedEvents()
{
    u32 count = 0;
    // The count comes from the log, so it is checked against the least size of an event: a key
    // press takes 3 bytes, a character 5 and a button press 10.
    if (!checkLogRead(m_logReader.readCount(count, kSmallestLoggedEvent)))
        return false;
    for (u32 i = 0; i < count; ++i) {
        u8 kind = 0;
        if (!readLog(kind))
            return false;
        platform::InputEvent event;
        if (kind == platform::InputEvent::KeyDown) {
            if (!readLog(event.key) || !readLog(event.modifiers))
                return false;
        } else if (kind == platform::InputEvent::Character) {
            i32 character = 0;
            if (!readLog(character))
                return false;
            if (!isScalarValue(static_cast<u32>(character))) {
                a_log("aInputServer. Input log holds the character %d; playback ended", character);
                endPlayback(nullptr);
                return false;
            }
            event.character = static_cast<char32_t>(character);
        } else if (kind == platform::InputEvent::ButtonDown) {
            if (!readLog(event.key) || !readLog(event.x) || !readLog(event.y))
                return false;
            // Checked here because code that takes a button from the list may use it as an index
            // of the three buttons.
            if (event.key > 2) {
                a_log("aInputServer. Input log holds the button %d; playback ended", event.key);
                endPlayback(nullptr);
                return false;
            }
        } else {
            a_log("aInputServer. Input log holds the event kind %d; playback ended", kind);
            endPlayback(nullptr);
            return false;
        }
        // The cast comes after the branches above, which let only the three known kinds through.
        event.kind = static_cast<platform::InputEvent::Kind>(kind);
        m_events.push_back(event);
    }
    return true;
}

// Must write the same fields in the same order and widths as readLoggedEvents reads; a change to
// either needs a new log version.
void aInputServer::writeLoggedEvents()
{
    m_logWriter.writeU32(static_cast<u32>(m_events.size()));
    for (const platform::InputEvent& event : m_events) {
        m_logWriter.writeU8(event.kind);
        switch (event.kind) {
        case platform::InputEvent::KeyDown:
            m_logWriter.writeU8(event.key);
            m_logWriter.writeU8(event.modifiers);
            break;
        case platform::InputEvent::Character:
            m_logWriter.writeU32(static_cast<u32>(event.character));
            break;
        case platform::InputEvent::ButtonDown:
            m_logWriter.writeU8(event.key);
            m_logWriter.writeI32(event.x);
            m_logWriter.writeI32(event.y);
            break;
        }
    }
}

// Works as updateKeyboard does, with 3 closing the button entries, but the three motion values
// follow in every active frame, changed or not.
void aInputServer::updateMouse(bool active)
{
    if (!active)
        return;
    if (m_logMode == LogPlayback) {
        for (;;) {
            i32 button = 0;
            u8 byte = 0;
            if (!readLog(button))
                return;
            if (button == kButtonEnd)
                break;
            if (button < 0 || button > 2) {
                a_log("aInputServer. Input log holds the button %d; playback ended", button);
                endPlayback(nullptr);
                return;
            }
            if (!readLog(byte))
                return;
            m_mouse.buttons[button] = byte;
        }
        if (!readLog(m_mouse.dx) || !readLog(m_mouse.dy) || !readLog(m_mouse.dz))
            return;
    } else if (!m_devices->readMouse(m_mouse)) {
        a_log("aInputServer. Mouse GetDeviceState failed (%s)", "no mouse");
        // Clears motion as well as buttons, so the last movement is not applied again while the
        // mouse cannot be read.
        m_mouse = {};
    }
    if (m_logMode == LogRecord) {
        for (int button = 0; button < 3; ++button) {
            if (m_mouse.buttons[button] != m_loggedButtons[button]) {
                m_logWriter.writeI32(button);
                m_logWriter.writeU8(m_mouse.buttons[button]);
                m_loggedButtons[button] = m_mouse.buttons[button];
            }
        }
        m_logWriter.writeI32(kButtonEnd);
        m_logWriter.writeI32(m_mouse.dx);
        m_logWriter.writeI32(m_mouse.dy);
        m_logWriter.writeI32(m_mouse.dz);
    }
    // These are movements since the last reading, not a position; the position is cursorX and
    // cursorY.
    mouseX = m_mouse.dx;
    mouseY = m_mouse.dy;
    mouseZ = m_mouse.dz;
    for (int button = 0; button < 3; ++button)
        buttonStates[button] = nextState((m_mouse.buttons[button] & 0x80) != 0, buttonStates[button]);
    // updateCursor has not run yet in this frame, so clicks are compared by the cursor position
    // left from before.
    updateDoubleClicks(m_timer.getMilliseconds());
}

void aInputServer::updateDoubleClicks(u32 elapsedMs)
{
    // Press, release, press within the double-click time each, the cursor not moved at all.
    for (int button = 0; button < 3; ++button) {
        DoubleClick& click = doubleClick[button];
        const int state = buttonStates[button];
        click.doubleClicked = false;
        // A negative elapsed means no click is under way. Press, release after 400 ms and press
        // after 400 ms more is a double click, as the count restarts at the release; holding the
        // first press for 500 ms drops it.
        if (click.elapsed >= 0) {
            click.elapsed += static_cast<int>(elapsedMs);
            if (click.elapsed >= static_cast<int>(kDoubleClickMs) || cursorX != click.x || cursorY != click.y) {
                click.elapsed = -1;
                click.firstReleased = false;
            } else if (click.firstReleased) {
                if (state == Pressed) {
                    click.doubleClicked = true;
                    click.firstReleased = false;
                    // Back to idle, so a third quick press begins a new click and does not make a
                    // second double click with this one.
                    click.elapsed = -1;
                }
            } else if (state == Released) {
                click.firstReleased = true;
                click.elapsed = 0;
            }
        } else if (state == Pressed) {
            click.elapsed = 0;
            click.x = cursorX;
            click.y = cursorY;
        }
    }
}

// Runs in inactive frames too. Playback moves the real cursor along through setMousePos; otherwise
// a cursor outside the window gives 0, 0.
void aInputServer::updateCursor()
{
    if (m_logMode == LogPlayback) {
        i32 x = 0, y = 0;
        if (readLog(x) && readLog(y))
            setMousePos(x, y);
        return;
    }
    int windowX = 0, windowY = 0;
    if (m_devices->cursorInWindow(windowX, windowY)) {
        if (m_graph)
            m_graph->device().windowToBackBuffer(windowX, windowY, cursorX, cursorY);
        else {
            cursorX = windowX;
            cursorY = windowY;
        }
    } else {
        cursorX = cursorY = 0;
    }
    if (m_logMode == LogRecord) {
        m_logWriter.writeI32(cursorX);
        m_logWriter.writeI32(cursorY);
    }
}

int aInputServer::keyState(int keyCode) const { return keyCode >= 0 && keyCode < 256 ? keyStates[keyCode] : Up; }

platform::LockKeys aInputServer::lockKeys() const
{
    // The switch states ride in the low bit of the lock keys' raw bytes, as in a Windows
    // keyboard state, so the input log records and replays them with the keys.
    platform::LockKeys locks;
    locks.capsLock = (m_rawKeys[platform::DIK_CAPITAL] & 1) != 0;
    locks.numLock = (m_rawKeys[platform::DIK_NUMLOCK] & 1) != 0;
    locks.scrollLock = (m_rawKeys[platform::DIK_SCROLL] & 1) != 0;
    return locks;
}

// Looks for the Pressed edge only, so a key that is held stops counting at the next active update.
bool aInputServer::isKeyPressed() const
{
    for (const int s : keyStates)
        if (s == Pressed)
            return true;
    return false;
}

bool aInputServer::isMouseButtonPressed() const
{
    for (const int s : buttonStates)
        if (s == Pressed)
            return true;
    return false;
}

bool aInputServer::isMouseButtonDown() const
{
    for (const int s : buttonStates)
        if (s == Pressed || s == Held)
            return true;
    return false;
}

void aInputServer::getMousePos(int* x, int* y) const
{
    if (x)
        *x = cursorX;
    if (y)
        *y = cursorY;
}

// Takes back buffer pixels. The new position is stored at once for getMousePos, and the next
// updateCursor replaces it with what the device or the log says.
void aInputServer::setMousePos(int x, int y)
{
    if (!m_devices)
        return;
    cursorX = x;
    cursorY = y;
    int windowX = x, windowY = y;
    if (m_graph)
        m_graph->device().backBufferToWindow(x, y, windowX, windowY);
    m_devices->warpCursor(windowX, windowY);
}

// Plays a copy of the source. Setting the same source again keeps the animation running and
// changes only the hotspot; sources are compared by address, so new contents behind the same
// pointer are not copied.
void aInputServer::setCursorAnim(const aAnim* source, i16 x, i16 y)
{
    if (!source) {
        m_cursorAnim.reset();
    } else if (source != m_cursorSource || !m_cursorAnim) {
        if (m_cursorAnim)
            *m_cursorAnim = *source;
        else
            m_cursorAnim = std::make_unique<aAnim>(*source);
        m_cursorAnim->play();
    }
    m_cursorSource = source;
    m_cursorChanged = true;
    hotspotX = x;
    hotspotY = y;
}

void aInputServer::setSystemCursor(platform::SystemCursor id)
{
    m_cursorAnim.reset();
    m_cursorSource = nullptr;
    m_cursorId = id;
    m_cursorChanged = true;
}

// Gives the picture's top left corner: a cursor at 100, 80 with the hotspot 8, 4 gives 92, 76. On
// null x and y are left untouched. The animation stays owned by the server and is gone once a
// system cursor or a null source is set.
const aAnim* aInputServer::spriteCursor(int& x, int& y) const
{
    if (!m_cursorAnim || isMouseExclusive())
        return nullptr;
    // Positions are 16-bit in the frame's drawing, as everywhere on the back buffer.
    x = static_cast<i16>(cursorX - hotspotX);
    y = static_cast<i16>(cursorY - hotspotY);
    return m_cursorAnim.get();
}

// Reading the flag clears it, so only one caller per change gets true.
bool aInputServer::takeCursorChange()
{
    const bool changed = m_cursorChanged;
    m_cursorChanged = false;
    return changed;
}

// Throws away any log held so far and writes the head: mark, version and flags.
void aInputServer::startRecording()
{
    m_log.clear();
    m_logReader = {};
    m_logWriter.writeI32(kLogMark);
    m_logWriter.writeI32(kLogVersion);
    m_logWriter.writeI32(typesCharacters() ? kLogTypesCharacters : 0);
    // Starting from all up, a key or button already down gets an entry in the first active frame.
    for (u8& k : m_loggedKeys)
        k = 0;
    for (u8& b : m_loggedButtons)
        b = 0;
    m_logMode = LogRecord;
}

// False only for an empty log, which leaves the mode as it was. The reader points into m_log, so
// the bytes are moved there first and must not change while playback runs.
bool aInputServer::startPlayback(std::vector<u8> log)
{
    if (log.empty())
        return false;
    m_log = std::move(log);
    m_logReader = aByteReader(m_log.data(), m_log.size());
    m_logMode = LogPlayback;
    m_logVersion = 1;
    m_logTypesCharacters = false;
    i32 mark = 0;
    if (m_logReader.readI32(mark) && mark == kLogMark) {
        // An unreadable version is an unknown one, which the first frame turns down.
        i32 flags = 0;
        if (!m_logReader.readI32(m_logVersion) || !m_logReader.readI32(flags))
            m_logVersion = 0;
        m_logTypesCharacters = (flags & kLogTypesCharacters) != 0;
    } else {
        // No mark means the bytes just read were already the first frame's, such as a 256 for no
        // key changes, so reading starts over from the first byte.
        m_logReader = aByteReader(m_log.data(), m_log.size());
    }
    return true;
}

// Takes the first free number: "run" gives run000.input, or run001.input if that exists. The
// recording ends even when the write fails.
void aInputServer::saveLog(const char* name)
{
    if (m_logMode != LogRecord)
        return;
    const std::string prefix = name ? name : "";
    // A name with a folder in it is a path of its own; a bare name goes beside the executable.
    const std::string base = prefix.find('/') != std::string::npos ? prefix : file_getExePath() + prefix;
    std::string path;
    for (int n = 0;; ++n) {
        path = platform::formatC("%s%03d.input", base.c_str(), n);
        if (!file_isExist(path))
            break;
    }
    if (file_writeFull(path, m_log.data(), static_cast<u32>(m_log.size())))
        a_log("Input log saved: %s", path.c_str());
    m_logMode = LogOff;
}

// Does not call m_playbackEnd; update does that once the frame's steps are through.
void aInputServer::endPlayback(const char*)
{
    m_logMode = LogOff;
    m_logReader = {};
}

// A replay answers from the log's head, so the program takes the same path as in the recording
// whatever the present devices do.
bool aInputServer::typesCharacters() const
{
    if (m_logMode == LogPlayback)
        return m_logTypesCharacters;
    return m_devices && m_devices->typesCharacters();
}

// The check of the mode makes reads after an ended playback fail without a second message.
bool aInputServer::readLog(i32& value) { return m_logMode == LogPlayback && checkLogRead(m_logReader.readI32(value)); }

bool aInputServer::readLog(u8& value) { return m_logMode == LogPlayback && checkLogRead(m_logReader.readU8(value)); }

bool aInputServer::checkLogRead(bool read)
{
    if (!read) {
        a_log("aInputServer. Input log ends inside a frame; playback ended");
        endPlayback(nullptr);
    }
    return read;
}
