// CDialogBase: the base of every game dialog and of the heads-up panel. A dialog is not a
// widget of its own: it is a thin controller over a window that the GUI scripts have built in
// the GUI server's tree. Create finds the window by name and subscribes to its buttons; from
// then on the dialog reports the button pressed last through one integer, its state.
//
// Dialogs are polled, never modal. The owner's protocol:
//   1. construct the dialog with its owner, once the GUI server exists;
//   2. once the GUI scripts are loaded, call Create (the dialog is hidden, state 1);
//   3. fill its texts and images, then Show (state 2);
//   4. each frame run the GUI server's update first: a click on a subscribed button writes the
//      button's code (3 and above) into the state during that update;
//   5. in the same frame, before anything is drawn, read GetState and act on a code (most
//      owners then Hide);
//   6. the window's next "BeginRender" sets the state back to 2, so a code lives from the click
//      to the next draw and no owner sees the same click twice.
//
// A window or widget that the scripts lack is logged once per dialog and name ("CDialogBase:
// window '<name>' not found!", "CDialogBase: widget '<name>' not found in window '<window>'!")
// and the dialog carries on without it: every operation on it is skipped.
//
// The dialog owns the subscribers it subscribes and removes every subscription in its
// destructor, so it must go before the GUI server's widget tree (an owner holds its dialogs as
// members and is destroyed before the GUI stops). Main thread only.
#pragma once

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/util/a_rect16.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class aImage;
class aInputServer;
class CResManager;

namespace GUI {
class Server;
class Widget;
} // namespace GUI

// The engine services a dialog uses, handed over by its owner.
struct CDialogServices {
    // The GUI server whose tree holds the dialog's window; Show runs its update once.
    GUI::Server& gui;
    // Texts (GetString), images and sounds.
    CResManager& resources;
    // The mouse and buttons, for dialogs that watch them themselves (the hint balloon, the
    // panel's disabled hint button); null when input is not started (they then see no input).
    aInputServer* input = nullptr;
};

class CDialogBase {
public:
    // The states below 3; 3 and above are result codes.
    enum State { NotCreated = 0, Hidden = 1, Shown = 2 };

    // State 0, no subscriptions. The services must outlive the dialog.
    explicit CDialogBase(const CDialogServices& services);
    // Removes every subscription the dialog made; the window stays in the tree.
    virtual ~CDialogBase();
    CDialogBase(const CDialogBase&) = delete;
    CDialogBase& operator=(const CDialogBase&) = delete;

    // Subclasses find their window (FindWindow), subscribe and find their widgets, then call
    // this as their last step: state 0 becomes 1 and the virtual Hide runs. Subclasses return
    // at once when the state is not 0, so Create runs once.
    virtual void Create();
    // Nothing in state 0. Otherwise the window becomes visible and comes to the front of its
    // parent, the state becomes 2 and the GUI server's update runs once with a time step of 0.
    virtual void Show();
    // The window's own visible flag (its ancestors are not consulted); false without a window.
    virtual bool IsVisible() const;
    // Nothing in state 0. Otherwise the window becomes invisible and the state 1.
    virtual void Hide();
    virtual int GetState() const { return m_state; }
    // The window's area (x, y relative to its parent); all 0 without a window.
    virtual aRect16 GetRect() const;
    // The window's area in back-buffer pixels; all 0 without a window.
    aRect16 GetScreenRect() const;

    // Binds the widget's named event to the result code: when it fires, the state becomes the
    // code. False, changing nothing, when the widget's name already has a code in this dialog
    // or the widget is null. An event the widget lacks is logged by the GUI library and the
    // subscription is kept as a dead one.
    bool SubscribeButton(GUI::Widget* widget, const std::string& event, int code);
    // SubscribeButton of the widget's "Click", and Escape for it (PressOnEscape): the dialog's
    // Cancel, No or only button.
    bool SubscribeEscapeButton(GUI::Widget* widget, int code);
    // Subscribes a handler of the subclass to the widget's named event; the dialog keeps the
    // subscriber and undoes the subscription in its destructor. Nothing for a null widget.
    void SubscribeEvent(GUI::Widget* widget, const std::string& event, std::unique_ptr<GUI::Subscriber> subscriber);
    // The handler behind SubscribeButton: the state becomes the code recorded under the name of
    // the widget that launched the event (handled); false, state unchanged, for a name without
    // a code or arguments that name no widget.
    bool OnButtonEvent(const GUI::EventArgs& args);

    // Sets the text of the window's descendant "text" and lays it out at once (its update with
    // a time step of 0).
    void SetText(const std::u16string& text);
    // The localized text of the key in the group; "String '<key>' not found!" when the tables
    // lack it.
    void SetTextFromTable(const std::string& key, const std::string& group = std::string());
    // The whole image in the window's descendant "NPC" (a StaticImage); null shows none.
    void SetNpcImage(const aImage* image);

    // The localized text of the key, or "String '<key>' not found!" (Windows-1251 key bytes)
    // when it is empty.
    static std::u16string LocalizedText(const CResManager& resources, const std::string& key,
        const std::string& group);

    // Escape (its DirectInput code).
    static constexpr int kEscapeKey = 1;
    // Escape stands for a click on the button while the button and its window show, as players
    // expect of a dialog's Cancel, No or only button: the GUI takes the key for the click, the
    // front window first. A hotkey the script gives the button stays its own. Nothing for a null
    // button. Every game window that answers Escape does it this one way.
    static void PressOnEscape(GUI::Widget* button);

protected:
    // Looks the window up under the GUI root by name (case-insensitive, depth-first) and keeps
    // it; logs a missing one. Returns it, or null.
    GUI::Widget* FindWindow(const std::string& name);
    // The window's descendant of that name (recursive), or null: logged once per name (quietly
    // null when the window itself is missing).
    GUI::Widget* FindWidget(const std::string& name);
    GUI::Widget* GetWindow() const { return m_window; }
    void SetState(int state) { m_state = state; }
    const CDialogServices& GetServices() const { return m_services; }
    // The height and width of the back buffer (the GUI root's size).
    int ScreenWidth() const;
    int ScreenHeight() const;

private:
    struct DialogSubscription {
        int code = -1;  // -1: no result code
        GUI::Widget* widget = nullptr;
        std::vector<GUI::EventConnection*> connections;
    };

    DialogSubscription& entryFor(GUI::Widget& widget);

    CDialogServices m_services;
    GUI::Widget* m_window = nullptr;
    std::string m_windowName;
    int m_state = NotCreated;
    std::map<std::string, DialogSubscription> m_subscriptions;
    // Every subscriber this dialog made or was given; they outlive their connections.
    std::vector<std::unique_ptr<GUI::Subscriber>> m_subscribers;
    // Names already reported missing.
    std::set<std::string> m_reported;
};
