// Named events of GUI objects and the subscribers that listen to them.
//
// A widget owns an EventSet with events such as "Click" or "MouseEnter"; callers subscribe a
// callable (usually a member binder over a dialog's handler) and the widget launches an event
// by name with an argument record. Every subscriber of the event is called once per launch, in
// ascending order of the subscriber's address, and the record's handled flag becomes the OR of
// what it held and every result: a subscriber that reports handled does not stop the others.
//
// Ownership: the set owns its events, an event owns its connections; nothing here deletes a
// subscriber. Whoever creates a subscriber keeps it (a std::unique_ptr member is the usual way)
// and it must outlive its subscription. Names are compared without regard to ASCII case.
// Main thread only; a subscriber must not delete the object that launches the event.
#pragma once

#include "ox3k/platform/text.h"
#include "ox3k/platform/types.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GUI {

class Widget;

// Bits of the modifiers fields and of a widget's hotkey.
enum KeyModifiers : u32 {
    KeyModShift = 1,
    KeyModCtrl = 2,
    KeyModAlt = 4,
    KeyModCapsLock = 8,
    KeyModScrollLock = 16,
    KeyModNumLock = 32,
};

// Argument records. The caller owns the record for the duration of a launch.
class EventArgs {
public:
    virtual ~EventArgs() = default;
    bool handled = false; // set when any subscriber reports the event handled
};

class WidgetEventArgs : public EventArgs {
public:
    Widget* window = nullptr; // the widget whose event this is
};

class MouseEventArgs : public WidgetEventArgs {
public:
    u32 modifiers = 0; // KeyModifiers bits
    int button = 0;    // 0 left, 1 right, 2 middle
    float wheel = 0;   // wheel notches: raw wheel delta / 120
    int x = 0;         // pointer position minus the widget's absolute top-left
    int y = 0;
    int dx = 0; // pointer movement since the previous frame
    int dy = 0;
};

class KeybEventArgs : public WidgetEventArgs {
public:
    u32 modifiers = 0;  // KeyModifiers bits
    int key = 0;        // DirectInput key code 0-255; 0 in "KeyPress"
    // "KeyDown", "KeyUp": the printable ASCII character of the key on the US layout, or 0;
    // always 0 when the input's characters come on their own (see unicode).
    char character = 0;
    // "KeyPress": the character typed, a Unicode scalar value as the keyboard's layout or input
    // method made it; 0 in "KeyDown" and "KeyUp".
    char32_t unicode = 0;
};

// An abstract callable: takes the argument record, returns whether it handled the event.
template <class R, class A>
class SubscriberInterface {
public:
    virtual R operator()(A args) = 0;
    virtual ~SubscriberInterface() = default;
};

// Calls a member function on an object; the object must outlive the subscription.
template <class T, class R, class A>
class _memberBinder : public SubscriberInterface<R, A> {
public:
    using Function = R (T::*)(A);
    _memberBinder(Function function, T* object) : m_function(function), m_object(object) {}
    R operator()(A args) override { return (m_object->*m_function)(args); }

private:
    Function m_function;
    T* m_object;
};

// Calls a plain function.
template <class R, class A>
class _freeBinder : public SubscriberInterface<R, A> {
public:
    using Function = R (*)(A);
    explicit _freeBinder(Function function) : m_function(function) {}
    R operator()(A args) override { return m_function(args); }

private:
    Function m_function;
};

// The one subscriber signature of the GUI library.
using Subscriber = SubscriberInterface<bool, const EventArgs&>;
template <class T>
using MemberBinder = _memberBinder<T, bool, const EventArgs&>;
using FreeBinder = _freeBinder<bool, const EventArgs&>;

// A member binder the caller keeps, e.g. m_onClick = GUI::bindMember(this, &Dialog::OnOk).
template <class T>
std::unique_ptr<MemberBinder<T>> bindMember(T* object, bool (T::*function)(const EventArgs&))
{
    return std::make_unique<MemberBinder<T>>(function, object);
}

class Event;

// Returned by every subscription; unsubscribe later with
// connection->event->Unsubscribe(connection->subscriber) when event is not null.
// The connection belongs to its event (or, for an unknown event name, to the event set) and
// goes when it is unsubscribed or its owner is destroyed.
struct EventConnection {
    Event* event = nullptr;           // null when the event name was unknown
    Subscriber* subscriber = nullptr; // what the event calls
};

class Event {
public:
    explicit Event(std::string name);
    virtual ~Event();

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const std::string& GetName() const { return m_name; }

    // Stores a connection {this, subscriber} under the subscriber and returns it. Subscribing
    // again replaces the earlier connection; the subscriber is still called once per launch.
    EventConnection* Subscribe(Subscriber* subscriber);
    // Deletes the subscriber's connection; an absent subscriber changes nothing.
    void Unsubscribe(Subscriber* subscriber);
    // Calls every subscriber once in ascending address order, ORing each result into
    // args.handled.
    void Launch(EventArgs& args);

    std::size_t GetSubscriberCount() const { return m_connections.size(); }

private:
    std::string m_name;
    std::map<Subscriber*, std::unique_ptr<EventConnection>> m_connections;
};

class EventSet {
public:
    EventSet() = default;
    virtual ~EventSet();

    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;

    // Creates the named event; a name already present logs
    // "EventSet::AddEvent - event %s already exists" and keeps the first.
    void AddEvent(std::string_view name);
    // The named event's Subscribe. An unknown name logs
    // "EventSet::SubscribeEvent - event %s not found" and returns a connection whose event is
    // null and whose subscriber always reports not handled; the subscriber passed in is
    // neither kept nor deleted.
    EventConnection* SubscribeEvent(std::string_view name, Subscriber* subscriber);
    // The named event's Launch; an unknown name logs
    // "EventSet::LaunchEvent - event '%s' not found" and calls nobody.
    void LaunchEvent(std::string_view name, EventArgs& args);

    // The named event, or null (no log line).
    Event* GetEvent(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<Event>, platform::AsciiLessNoCase> m_events;
    // Connections handed out for unknown names, with their always-false subscribers.
    struct Orphan {
        std::unique_ptr<Subscriber> subscriber;
        std::unique_ptr<EventConnection> connection;
    };
    std::vector<Orphan> m_orphans;
};

} // namespace GUI
