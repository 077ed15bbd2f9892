/*
 * Lets code subscribe to named events and calls the subscribers when one is launched. An EventSet
 * owns its Event objects by name, and each Event owns one connection per subscriber. LaunchEvent
 * finds the event and Event::Launch calls the subscribers in turn, gathering their answers in
 * args.handled. Unknown names are logged, and even then SubscribeEvent returns a usable
 * connection.
 */
#include "ox3k/gui/gui_event_set.h"

#include "ox3k/util/a_log.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace GUI {

namespace {

bool notHandled(const EventArgs&)
{
    return false;
}

} // namespace

Event::Event(std::string name) : m_name(std::move(name)) {}

Event::~Event() = default;

EventConnection* Event::Subscribe(Subscriber* subscriber)
{
    auto connection = std::make_unique<EventConnection>();
    connection->event = this;
    connection->subscriber = subscriber;
    EventConnection* result = connection.get();
    // The subscriber is the key, so subscribing it again replaces its connection, and the pointer
    // returned earlier is then no longer valid.
    m_connections[subscriber] = std::move(connection);
    return result;
}

void Event::Unsubscribe(Subscriber* subscriber)
{
    m_connections.erase(subscriber);
}

void Event::Launch(EventArgs& args)
{
    if (m_connections.empty())
        return;
    // The subscribers are taken once, so a handler that subscribes or unsubscribes against the
    // rules cannot invalidate the walk; one removed meanwhile is not called. The few an event
    // usually has are taken on the stack: events launched every frame (a window's drawing
    // hooks) allocate nothing.
    constexpr std::size_t kOnStack = 8;
    Subscriber* onStack[kOnStack];
    std::vector<Subscriber*> onHeap;
    Subscriber** subscribers = onStack;
    const std::size_t count = m_connections.size();
    if (count > kOnStack) {
        onHeap.resize(count);
        subscribers = onHeap.data();
    }
    std::size_t taken = 0;
    for (const auto& entry : m_connections)
        subscribers[taken++] = entry.first;
    for (std::size_t i = 0; i < taken; ++i) {
        Subscriber* subscriber = subscribers[i];
        // The copied list may name a subscriber that an earlier handler has removed, so the
        // pointer is looked up before it is called.
        if (m_connections.find(subscriber) == m_connections.end())
            continue;
        const bool handled = (*subscriber)(args);
        // Once true, the flag stays true, yet the remaining subscribers are still called.
        args.handled = args.handled || handled;
    }
}

EventSet::~EventSet() = default;

void EventSet::AddEvent(std::string_view name)
{
    const std::string key(name);
    // The existing event is kept along with its connections; replacing it would drop its
    // subscribers.
    if (m_events.find(key) != m_events.end()) {
        a_log("EventSet::AddEvent - event %s already exists", key.c_str());
        return;
    }
    m_events.emplace(key, std::make_unique<Event>(key));
}

Event* EventSet::GetEvent(std::string_view name) const
{
    const auto it = m_events.find(name);
    return it == m_events.end() ? nullptr : it->second.get();
}

EventConnection* EventSet::SubscribeEvent(std::string_view name, Subscriber* subscriber)
{
    if (Event* event = GetEvent(name))
        return event->Subscribe(subscriber);
    a_log("EventSet::SubscribeEvent - event %s not found", std::string(name).c_str());
    // The caller gets a connection rather than null. It is tied to a stand-by subscriber owned by
    // the set, not to the one passed in, and adding the event later does not link them.
    Orphan orphan;
    orphan.subscriber = std::make_unique<FreeBinder>(&notHandled);
    orphan.connection = std::make_unique<EventConnection>();
    orphan.connection->subscriber = orphan.subscriber.get();
    EventConnection* result = orphan.connection.get();
    // Moving the orphan leaves the connection where it is on the heap, so result stays valid.
    m_orphans.push_back(std::move(orphan));
    return result;
}

void EventSet::LaunchEvent(std::string_view name, EventArgs& args)
{
    Event* event = GetEvent(name);
    if (!event) {
        a_log("EventSet::LaunchEvent - event '%s' not found", std::string(name).c_str());
        return;
    }
    event->Launch(args);
}

} // namespace GUI
