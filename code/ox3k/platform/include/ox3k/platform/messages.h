// The window messages of the shell, in place of the Windows message queue.
//
// SDL events are turned into a small record carrying the Windows message numbers the shell's
// window procedure is written against, so its handlers keep their meaning. A pump hands them
// out one at a time: peek() without waiting while the game is active, wait() while it is not.
#pragma once

#include "ox3k/platform/types.h"

#include <deque>
#include <memory>

namespace platform {

// Windows message numbers the shell handles.
enum : u32 {
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_ENTERMENULOOP = 0x0211,
    WM_EXITMENULOOP = 0x0212,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
    WM_USER = 0x0400, // 1024: the developer item locator's message
};

// wParam values of WM_SIZE and WM_SYSCOMMAND.
enum : u32 {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
    SC_KEYMENU = 0xF100,
    SC_SCREENSAVE = 0xF140,
    SC_MONITORPOWER = 0xF170,
};

struct Message {
    u32 message = 0;
    u64 wParam = 0;
    i64 lParam = 0;
};

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Takes the next message if one is waiting (PeekMessage with PM_REMOVE).
    virtual bool peek(Message& out) = 0;
    // Blocks until a message arrives and takes it (GetMessage).
    virtual void wait(Message& out) = 0;
    // Queues a message behind the ones already waiting (PostMessage).
    virtual void post(const Message& message) = 0;
    // Queues WM_QUIT with the exit code (PostQuitMessage).
    void postQuit(int exitCode) { post({WM_QUIT, static_cast<u64>(static_cast<i64>(exitCode)), 0}); }
};

// The pump over SDL's event queue. Posted messages come first; SDL window events become
// WM_ACTIVATEAPP (focus), WM_PAINT (exposed), WM_SIZE (maximized, minimized, restored),
// WM_CLOSE (quit or close request) and WM_SETCURSOR + WM_MOUSEMOVE (motion). Keyboard and mouse
// events also reach the platform input state. Initialises SDL's event subsystem.
std::unique_ptr<MessagePump> makeSdlMessagePump();

// A pump for tests: messages come from a queue the test fills. wait() on an empty queue
// returns WM_QUIT with code 0 rather than blocking forever.
class FakeMessagePump final : public MessagePump {
public:
    bool peek(Message& out) override;
    void wait(Message& out) override;
    void post(const Message& message) override { m_queue.push_back(message); }
    std::size_t pending() const { return m_queue.size(); }
    u32 waits() const { return m_waits; }

private:
    std::deque<Message> m_queue;
    u32 m_waits = 0;
};

} // namespace platform
