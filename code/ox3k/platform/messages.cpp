#include "ox3k/platform/messages.h"

#include "ox3k/platform/sdl_event_observer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace platform {

bool FakeMessagePump::peek(Message& out)
{
    if (m_queue.empty()) {
        return false;
    }
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

void FakeMessagePump::wait(Message& out)
{
    ++m_waits;
    if (!peek(out)) {
        // A test that waits on nothing would otherwise hang; ending the loop is the useful answer.
        out = {WM_QUIT, 0, 0};
    }
}

namespace detail {
namespace {

struct ObserverEntry {
    SdlEventObserver observer;
    void* user;
};

std::vector<ObserverEntry> g_observers;
bool g_dispatching = false;

void notifyObservers(const SDL_Event& event)
{
    // Removals during the calls only blank entries, so indices stay valid; they are dropped after.
    // Observers added during the calls start with the next event.
    const bool outer = !g_dispatching;
    g_dispatching = true;
    const std::size_t count = g_observers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ObserverEntry entry = g_observers[i];
        if (entry.observer) {
            entry.observer(event, entry.user);
        }
    }
    if (outer) {
        g_dispatching = false;
        std::erase_if(g_observers, [](const ObserverEntry& e) { return e.observer == nullptr; });
    }
}

} // namespace

void addSdlEventObserver(SdlEventObserver observer, void* user)
{
    if (observer) {
        g_observers.push_back({observer, user});
    }
}

void removeSdlEventObserver(SdlEventObserver observer, void* user)
{
    for (ObserverEntry& entry : g_observers) {
        if (entry.observer == observer && entry.user == user) {
            entry.observer = nullptr;
        }
    }
    if (!g_dispatching) {
        std::erase_if(g_observers, [](const ObserverEntry& e) { return e.observer == nullptr; });
    }
}

} // namespace detail

namespace {

// Windows' MAKELPARAM: two 16-bit halves in a zero-extended 32-bit value.
i64 makeLParam(int low, int high)
{
    const u32 packed = static_cast<u32>(static_cast<u16>(low)) | (static_cast<u32>(static_cast<u16>(high)) << 16);
    return static_cast<i64>(packed);
}

constexpr i64 HTCLIENT = 1;

// WM_MOUSEMOVE's wParam button flags (MK_*).
u64 mouseKeyFlags(u32 sdlButtons)
{
    u64 flags = 0;
    if (sdlButtons & SDL_BUTTON_LMASK) {
        flags |= 0x0001;
    }
    if (sdlButtons & SDL_BUTTON_RMASK) {
        flags |= 0x0002;
    }
    if (sdlButtons & SDL_BUTTON_MMASK) {
        flags |= 0x0010;
    }
    return flags;
}

// WM_SIZE's lParam is the new client size; without a live window (tests) it stays 0.
i64 windowSizeLParam(u32 windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) {
        return 0;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return makeLParam(w, h);
}

class SdlMessagePump final : public MessagePump {
public:
    SdlMessagePump()
        : m_eventsReady(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
    {
    }
    ~SdlMessagePump() override
    {
        if (m_eventsReady) {
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
    }
    SdlMessagePump(const SdlMessagePump&) = delete;
    SdlMessagePump& operator=(const SdlMessagePump&) = delete;

    bool peek(Message& out) override
    {
        if (takePosted(out)) {
            return true;
        }
        if (!m_eventsReady) {
            return false;
        }
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (translate(event, out)) {
                return true;
            }
        }
        return false;
    }

    void wait(Message& out) override
    {
        if (takePosted(out)) {
            return;
        }
        SDL_Event event;
        while (m_eventsReady && SDL_WaitEvent(&event)) {
            if (translate(event, out)) {
                return;
            }
        }
        // Without a working event queue nothing can ever arrive: end the loop as GetMessage's
        // failure would, rather than spin or block forever.
        out = {WM_QUIT, 0, 0};
    }

    void post(const Message& message) override { m_posted.push_back(message); }

private:
    bool takePosted(Message& out)
    {
        if (m_posted.empty()) {
            return false;
        }
        out = m_posted.front();
        m_posted.pop_front();
        return true;
    }

    // Gives the first message for the event; a second one, if any, goes to the posted queue, which
    // is empty whenever SDL is read, so the pair comes out together and in order.
    bool translate(const SDL_Event& event, Message& out)
    {
        detail::notifyObservers(event);
        switch (event.type) {
        case SDL_QUIT:
            out = {WM_CLOSE, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
            return translateWindowEvent(event.window, out);
        case SDL_MOUSEMOTION:
            out = {WM_SETCURSOR, 0, makeLParam(HTCLIENT, WM_MOUSEMOVE)};
            m_posted.push_back({WM_MOUSEMOVE, mouseKeyFlags(event.motion.state), makeLParam(event.motion.x, event.motion.y)});
            return true;
        default:
            return false;
        }
    }

    static bool translateWindowEvent(const SDL_WindowEvent& event, Message& out)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out = {WM_CLOSE, 0, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out = {WM_ACTIVATEAPP, 1, 0};
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out = {WM_ACTIVATEAPP, 0, 0};
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out = {WM_PAINT, 0, 0};
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            out = {WM_SIZE, SIZE_MAXIMIZED, windowSizeLParam(event.windowID)};
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Windows reports a zero client size for a minimized window.
            out = {WM_SIZE, SIZE_MINIMIZED, 0};
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out = {WM_SIZE, SIZE_RESTORED, windowSizeLParam(event.windowID)};
            return true;
        default:
            return false;
        }
    }

    bool m_eventsReady;
    std::deque<Message> m_posted;
};

} // namespace

std::unique_ptr<MessagePump> makeSdlMessagePump() { return std::make_unique<SdlMessagePump>(); }

} // namespace platform
