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
constexpr u32 kDoubleClickMs = 500;

int nextState(bool down, int previous)
{
    const bool wasDown = previous == aInputServer::Pressed || previous == aInputServer::Held;
    if (down)
        return wasDown ? aInputServer::Held : aInputServer::Pressed;
    return wasDown ? aInputServer::Released : aInputServer::Up;
}

} // namespace

aInputServer::aInputServer(std::unique_ptr<platform::InputDevices> devices, const aGraphServer* graph)
    : m_devices(std::move(devices))
    , m_graph(graph)
{
    // A frame never has more presses than keys: nothing is allocated per frame.
    m_pressOrder.reserve(256);
    m_keysPressedInOrder.reserve(256);
    createMouse(true, true);
}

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

std::unique_ptr<platform::InputDevices> aInputServer::releaseDevices()
{
    if (m_devices)
        m_devices->setExclusiveMouse(false);
    return std::move(m_devices);
}

void aInputServer::createMouse(bool nonExclusive, bool resetState)
{
    if (m_devices)
        m_devices->setExclusiveMouse(!nonExclusive);
    if (resetState) {
        m_mouse = {};
        for (u8& b : m_loggedButtons)
            b = 0;
        for (int& s : buttonStates)
            s = Up;
        for (DoubleClick& d : doubleClick)
            d = {};
    }
    m_nonExclusive = nonExclusive;
}

void aInputServer::update(bool active)
{
    if (!m_devices)
        return;
    const bool playing = m_logMode == LogPlayback;
    updateKeyboard(active);
    updateMouse(active);
    updateCursor();
    if (playing && m_logMode == LogPlayback && m_logReader.remaining() == 0) {
        m_logMode = LogOff;
        if (m_playbackEnd)
            m_playbackEnd();
    } else if (playing && m_logMode == LogOff && m_playbackEnd) {
        m_playbackEnd();  // ended early by a broken log
    }
    if (m_cursorAnim)
        m_cursorAnim->update(m_timer.getSeconds());
    m_timer.reset();
}

void aInputServer::updateKeyboard(bool active)
{
    m_keysPressedInOrder.clear();
    if (!active)
        return;
    // The order the keys went down in: the devices', or the order of the log's entries.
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
            if ((byte & 0x80) != 0 && (m_rawKeys[key] & 0x80) == 0)
                m_pressOrder.push_back(static_cast<u8>(key));
            m_rawKeys[key] = byte;
        }
    } else if (m_devices->readKeyboard(m_rawKeys)) {
        const std::vector<u8>& order = m_devices->keysPressedInOrder();
        m_pressOrder.assign(order.begin(), order.end());
    } else {
        a_log("aInputServer. Keyboard GetDeviceState failed (%s)", "no keyboard");
        for (u8& k : m_rawKeys)
            k = 0;
    }
    if (m_logMode == LogRecord) {
        // The keys pressed go first, in the order they came, so a playback types them in it.
        const auto logKey = [this](int key) {
            if (m_rawKeys[key] == m_loggedKeys[key])
                return;
            m_logWriter.writeI32(key);
            m_logWriter.writeU8(m_rawKeys[key]);
            m_loggedKeys[key] = m_rawKeys[key];
        };
        for (const u8 key : m_pressOrder)
            logKey(key);
        for (int key = 0; key < 256; ++key)
            logKey(key);
        m_logWriter.writeI32(kKeyEnd);
    }
    for (int key = 0; key < 256; ++key)
        keyStates[key] = nextState((m_rawKeys[key] & 0x80) != 0, keyStates[key]);

    // This frame's presses in the order they came; presses nobody ordered follow by code.
    bool listed[256] = {};
    const auto list = [&](int key) {
        if (keyStates[key] == Pressed && !listed[key]) {
            listed[key] = true;
            m_keysPressedInOrder.push_back(static_cast<u8>(key));
        }
    };
    for (const u8 key : m_pressOrder)
        list(key);
    for (int key = 0; key < 256; ++key)
        list(key);
}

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
    mouseX = m_mouse.dx;
    mouseY = m_mouse.dy;
    mouseZ = m_mouse.dz;
    for (int button = 0; button < 3; ++button)
        buttonStates[button] = nextState((m_mouse.buttons[button] & 0x80) != 0, buttonStates[button]);
    updateDoubleClicks(m_timer.getMilliseconds());
}

void aInputServer::updateDoubleClicks(u32 elapsedMs)
{
    // Press, release, press within the double-click time each, the cursor not moved at all.
    for (int button = 0; button < 3; ++button) {
        DoubleClick& click = doubleClick[button];
        const int state = buttonStates[button];
        click.doubleClicked = false;
        if (click.elapsed >= 0) {
            click.elapsed += static_cast<int>(elapsedMs);
            if (click.elapsed >= static_cast<int>(kDoubleClickMs) || cursorX != click.x || cursorY != click.y) {
                click.elapsed = -1;
                click.firstReleased = false;
            } else if (click.firstReleased) {
                if (state == Pressed) {
                    click.doubleClicked = true;
                    click.firstReleased = false;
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

const aAnim* aInputServer::spriteCursor(int& x, int& y) const
{
    if (!m_cursorAnim || isMouseExclusive())
        return nullptr;
    // Positions are 16-bit in the frame's drawing, as everywhere on the back buffer.
    x = static_cast<i16>(cursorX - hotspotX);
    y = static_cast<i16>(cursorY - hotspotY);
    return m_cursorAnim.get();
}

bool aInputServer::takeCursorChange()
{
    const bool changed = m_cursorChanged;
    m_cursorChanged = false;
    return changed;
}

void aInputServer::startRecording()
{
    m_log.clear();
    m_logReader = {};
    for (u8& k : m_loggedKeys)
        k = 0;
    for (u8& b : m_loggedButtons)
        b = 0;
    m_logMode = LogRecord;
}

bool aInputServer::startPlayback(std::vector<u8> log)
{
    if (log.empty())
        return false;
    m_log = std::move(log);
    m_logReader = aByteReader(m_log.data(), m_log.size());
    m_logMode = LogPlayback;
    return true;
}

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

void aInputServer::endPlayback(const char*)
{
    m_logMode = LogOff;
    m_logReader = {};
}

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
