/*
 * Checks the two message pumps that feed a Windows-style loop: the fake one, which hands out what
 * was posted, and the SDL one, which also turns SDL events into messages. Tests push events or
 * post messages, then read them back with peek, wait or drain and compare the sequences. Posted
 * messages go ahead of SDL events, except that the two halves of one mouse motion stay together.
 * Observers registered on the side see the raw SDL events as the pump takes them.
 */
#include "ox3k/platform/messages.h"

#include "ox3k/platform/process.h"
#include "ox3k/platform/sdl_event_observer.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <ostream>
#include <vector>

namespace platform {

// Readable failures for the message sequences below.
inline bool operator==(const Message& a, const Message& b)
{
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
inline std::ostream& operator<<(std::ostream& os, const Message& m)
{
    // Switches back to decimal so that later numbers in the same stream do not print in hex.
    return os << "{0x" << std::hex << m.message << std::dec << ", " << m.wParam << ", " << m.lParam << "}";
}

namespace {

// Empties the pump through peek, not wait, because an empty queue has to end the loop: the first
// false peek does.
std::vector<Message> drain(MessagePump& pump)
{
    std::vector<Message> out;
    Message m;
    while (pump.peek(m)) {
        out.push_back(m);
    }
    return out;
}

TEST(FakeMessagePump, HandsOutPostedMessagesInOrderAndThenNothing)
{
    FakeMessagePump pump;
    pump.post({WM_PAINT, 0, 0});
    pump.post({WM_USER, 7, -3});
    pump.post({WM_SIZE, SIZE_MAXIMIZED, 0});
    EXPECT_EQ(pump.pending(), 3u);

    Message first;
    pump.wait(first);
    EXPECT_EQ(first, (Message{WM_PAINT, 0, 0}));
    EXPECT_EQ(drain(pump), (std::vector<Message>{{WM_USER, 7, -3}, {WM_SIZE, SIZE_MAXIMIZED, 0}}));

    Message untouched{WM_CLOSE, 5, 6};
    EXPECT_FALSE(pump.peek(untouched));
    EXPECT_EQ(pump.pending(), 0u);
}

TEST(FakeMessagePump, WaitOnEmptyQueueEndsTheLoopWithQuitZero)
{
    FakeMessagePump pump;
    // Filled with other values so that the comparison proves wait wrote the message.
    Message m{WM_PAINT, 9, 9};
    pump.wait(m);
    EXPECT_EQ(m, (Message{WM_QUIT, 0, 0}));
    pump.wait(m);
    EXPECT_EQ(pump.waits(), 2u);
}

TEST(FakeMessagePump, PostQuitCarriesTheExitCodeThroughWParam)
{
    for (const int code : {0, 3, -1, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(code);
        FakeMessagePump pump;
        pump.post({WM_PAINT, 0, 0});
        pump.postQuit(code);
        Message m;
        ASSERT_TRUE(pump.peek(m));
        ASSERT_TRUE(pump.peek(m));
        EXPECT_EQ(m.message, WM_QUIT);
        // Narrowing back through i64 must restore the code, so -1 and INT_MIN have to survive the
        // trip through wParam with their sign.
        EXPECT_EQ(static_cast<int>(static_cast<i64>(m.wParam)), code);
    }
}

// The SDL pump shares SDL's global event queue, so each test starts from an empty one.
class SdlMessagePumpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pump is made first because SDL's event queue must be running before it can be
        // flushed; the flush drops events left by an earlier test or by start-up.
        pump = makeSdlMessagePump();
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS)) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Takes a copy because SDL_PushEvent wants a pointer to a non-const event. It returns 1 only
    // when the event was queued; 0 means a filter dropped it.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event windowEvent(SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = 1;
        e.window.event = static_cast<Uint8>(id);
        return e;
    }
    static SDL_Event quitEvent()
    {
        SDL_Event e{};
        e.type = SDL_QUIT;
        return e;
    }
    static SDL_Event keyEvent()
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = 1;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_A;
        e.key.keysym.sym = SDLK_a;
        return e;
    }
    static SDL_Event motionEvent(int x, int y, Uint32 buttons)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = 1;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = buttons;
        return e;
    }

    std::unique_ptr<MessagePump> pump;
};

// The terminal the program was started from closes (SIGHUP): the window is asked to close, as
// SIGTERM asks it, instead of the process ending on the spot with nothing saved. A hang-up the
// program was started to ignore (nohup) stays ignored.
TEST_F(SdlMessagePumpTest, AHangUpClosesTheWindowAsTerminateDoesUnlessIgnored)
{
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &before), 0);
    // A runner started under nohup would pass on an ignored SIGHUP, so the default is set before
    // treatHangUpAsTerminate runs; the original handling is put back at the end.
    std::signal(SIGHUP, SIG_DFL);
    treatHangUpAsTerminate();
    std::raise(SIGHUP);
    EXPECT_EQ(drain(*pump), (std::vector<Message>{{WM_CLOSE, 0, 0}}));

    std::signal(SIGHUP, SIG_IGN);
    treatHangUpAsTerminate();
    std::raise(SIGHUP);
    EXPECT_TRUE(drain(*pump).empty());
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGHUP, &before, nullptr);
}

TEST_F(SdlMessagePumpTest, TranslatesEachEventKind)
{
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word: 1 | 0x0200 << 16 is 0x02000001.
    const i64 setCursorLParam = 1 | (i64{WM_MOUSEMOVE} << 16); // HTCLIENT, WM_MOUSEMOVE
    struct Case {
        const char* name;
        SDL_Event event;
        std::vector<Message> expected;
    };
    // An empty list means the event yields no message. A motion yields two, the second with x in
    // the low word and y in the high word: 300 | 200 << 16 is 13107500. In the far case x 0x10005
    // keeps only its low 16 bits, 5, while 0x11 joins the left (0x01) and middle (0x10) button
    // flags; i64 keeps 65535 << 16 from overflowing int.
    const Case cases[] = {
        {"quit", quitEvent(), {{WM_CLOSE, 0, 0}}},
        {"close", windowEvent(SDL_WINDOWEVENT_CLOSE), {{WM_CLOSE, 0, 0}}},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {{WM_ACTIVATEAPP, 1, 0}}},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {{WM_ACTIVATEAPP, 0, 0}}},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), {{WM_PAINT, 0, 0}}},
        {"maximized", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), {{WM_SIZE, SIZE_MAXIMIZED, 0}}},
        {"minimized", windowEvent(SDL_WINDOWEVENT_MINIMIZED), {{WM_SIZE, SIZE_MINIMIZED, 0}}},
        {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), {{WM_SIZE, SIZE_RESTORED, 0}}},
        {"moved", windowEvent(SDL_WINDOWEVENT_MOVED), {}},
        {"key", keyEvent(), {}},
        {"motion",
         motionEvent(300, 200, 0),
         {{WM_SETCURSOR, 0, setCursorLParam}, {WM_MOUSEMOVE, 0, 300 | (200 << 16)}}},
        // Window pixels past 16 bits wrap like MAKELPARAM; left and middle buttons are MK_ flags.
        {"motion far, buttons",
         motionEvent(0x1'0005, 65535, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK),
         {{WM_SETCURSOR, 0, setCursorLParam}, {WM_MOUSEMOVE, 0x11, 5 | (i64{65535} << 16)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push(c.event);
        EXPECT_EQ(drain(*pump), c.expected);
    }
}

TEST_F(SdlMessagePumpTest, KeepsEventOrderAcrossMixedEvents)
{
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    push(keyEvent());
    push(motionEvent(1, 2, 0));
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    std::vector<u32> kinds;
    for (const Message& m : drain(*pump)) {
        kinds.push_back(m.message);
    }
    EXPECT_EQ(kinds, (std::vector<u32>{WM_ACTIVATEAPP, WM_SETCURSOR, WM_MOUSEMOVE, WM_PAINT}));
}

TEST_F(SdlMessagePumpTest, PostedMessagesComeBeforeSdlEvents)
{
    push(quitEvent());
    pump->post({WM_USER, 1, 2});
    pump->postQuit(4);
    // The quit event was pushed first but comes out last, as WM_CLOSE: it asks the window to
    // close, while the WM_QUIT here comes from postQuit.
    EXPECT_EQ(drain(*pump), (std::vector<Message>{{WM_USER, 1, 2}, {WM_QUIT, 4, 0}, {WM_CLOSE, 0, 0}}));
}

TEST_F(SdlMessagePumpTest, MessagePostedBetweenMotionHalvesComesAfterTheMove)
{
    push(motionEvent(10, 20, 0));
    Message m;
    ASSERT_TRUE(pump->peek(m));
    EXPECT_EQ(m.message, static_cast<u32>(WM_SETCURSOR));
    // The pump still owes the WM_MOUSEMOVE half here, so the posted message has to wait behind it.
    pump->post({WM_USER, 0, 0});
    std::vector<u32> kinds;
    for (const Message& rest : drain(*pump)) {
        kinds.push_back(rest.message);
    }
    EXPECT_EQ(kinds, (std::vector<u32>{WM_MOUSEMOVE, WM_USER}));
}

TEST_F(SdlMessagePumpTest, UntranslatedEventIsConsumedWithoutAMessage)
{
    push(keyEvent());
    Message m{WM_PAINT, 1, 1};
    EXPECT_FALSE(pump->peek(m));
    // Counts without removing: zero shows the key event was taken off SDL's queue, though peek
    // returned false.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST_F(SdlMessagePumpTest, WaitSkipsUntranslatedEventsAndServesPostedFirst)
{
    pump->post({WM_USER, 0, 0});
    push(keyEvent());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Message m;
    pump->wait(m);
    EXPECT_EQ(m, (Message{WM_USER, 0, 0}));
    pump->wait(m);
    EXPECT_EQ(m, (Message{WM_ACTIVATEAPP, 0, 0}));
}

// Passed as the observer's user pointer, so it must outlive the registration.
struct SeenEvents {
    std::vector<Uint32> types;
    bool removeSelf = false;
};

// An observer is identified by function and user pointer together, which lets recordEvent be
// registered twice and remove just one of the two, even during its own call.
void recordEvent(const SDL_Event& event, void* user)
{
    auto* seen = static_cast<SeenEvents*>(user);
    seen->types.push_back(event.type);
    if (seen->removeSelf) {
        detail::removeSdlEventObserver(&recordEvent, user);
    }
}

TEST_F(SdlMessagePumpTest, ObserversSeeEveryEventIncludingUntranslatedOnes)
{
    SeenEvents all;
    SeenEvents once;
    once.removeSelf = true;
    detail::addSdlEventObserver(&recordEvent, &all);
    detail::addSdlEventObserver(&recordEvent, &once);

    push(keyEvent());
    push(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    pump->post({WM_USER, 0, 0});
    drain(*pump);
    detail::removeSdlEventObserver(&recordEvent, &all);
    push(quitEvent());
    drain(*pump);

    // Posted messages are not SDL events; the removal inside a call takes effect at once.
    EXPECT_EQ(all.types, (std::vector<Uint32>{SDL_KEYDOWN, SDL_WINDOWEVENT}));
    EXPECT_EQ(once.types, (std::vector<Uint32>{SDL_KEYDOWN}));
}

} // namespace
} // namespace platform
