/*
 * Ties a dialog to a named window of the GUI and turns button events into a state its owner can
 * read. A derived dialog finds its window with FindWindow, which the later widget look-ups search
 * in, and subscribes buttons with a code each. When such an event arrives, OnButtonEvent puts that
 * code into m_state, the same field that holds NotCreated, Hidden and Shown. Missing windows and
 * widgets are logged once per name and otherwise tolerated.
 */
#include "spygame/interface/dialog_base.h"

#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"

CDialogBase::CDialogBase(const CDialogServices& services)
    : m_services(services)
{
}

// The widgets were given plain pointers to subscribers that this dialog owns, so the connections
// are undone before those subscribers are destroyed.
CDialogBase::~CDialogBase()
{
    for (auto& named : m_subscriptions) {
        DialogSubscription& entry = named.second;
        for (GUI::EventConnection* connection : entry.connections) {
            // A dead connection (an event the widget lacked) belongs to the widget's event set.
            if (connection->event)
                connection->event->Unsubscribe(connection->subscriber);
        }
        entry.connections.clear();
        entry.code = -1;
    }
}

void CDialogBase::Create()
{
    if (m_state != NotCreated)
        return;
    // Must come before Hide, which does nothing while the state is NotCreated.
    m_state = Hidden;
    Hide();
}

void CDialogBase::Show()
{
    if (m_state == NotCreated)
        return;
    if (m_window) {
        m_window->SetVisible(true);
        m_window->BringToFront();
    }
    // Overwrites a button code left from an earlier showing, so an old answer is not read again.
    m_state = Shown;
    m_services.gui.Update(0);
}

// Asks the window and not m_state, which holds a button code after a press although the window may
// still be on screen.
bool CDialogBase::IsVisible() const
{
    return m_window && m_window->IsVisible(true);
}

void CDialogBase::Hide()
{
    if (m_state == NotCreated)
        return;
    if (m_window)
        m_window->SetVisible(false);
    // This also discards a button code, so it has to be read before hiding.
    m_state = Hidden;
}

aRect16 CDialogBase::GetRect() const
{
    if (!m_window)
        return aRect16{0, 0, 0, 0};
    return m_window->GetArea();
}

aRect16 CDialogBase::GetScreenRect() const
{
    if (!m_window)
        return aRect16{0, 0, 0, 0};
    return m_window->GetAbsoluteRect();
}

// Entries are keyed by widget name, so widgets of the same name share one.
CDialogBase::DialogSubscription& CDialogBase::entryFor(GUI::Widget& widget)
{
    DialogSubscription& entry = m_subscriptions[widget.GetName()];
    entry.widget = &widget;
    return entry;
}

bool CDialogBase::SubscribeButton(GUI::Widget* widget, const std::string& event, int code)
{
    if (!widget)
        return false;
    DialogSubscription& entry = m_subscriptions[widget->GetName()];
    // One code per widget name: a second subscription is refused and the first stays. Since -1
    // marks an entry without a code, it cannot serve as one.
    if (entry.code != -1)
        return false;
    entry.widget = widget;
    m_subscribers.push_back(GUI::bindMember(this, &CDialogBase::OnButtonEvent));
    entry.connections.push_back(widget->SubscribeEvent(event, m_subscribers.back().get()));
    entry.code = code;
    return true;
}

bool CDialogBase::SubscribeEscapeButton(GUI::Widget* widget, int code)
{
    PressOnEscape(widget);
    return SubscribeButton(widget, "Click", code);
}

void CDialogBase::SubscribeEvent(GUI::Widget* widget, const std::string& event, std::unique_ptr<GUI::Subscriber> subscriber)
{
    if (!widget || !subscriber)
        return;
    DialogSubscription& entry = entryFor(*widget);
    m_subscribers.push_back(std::move(subscriber));
    entry.connections.push_back(widget->SubscribeEvent(event, m_subscribers.back().get()));
}

bool CDialogBase::OnButtonEvent(const GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    if (!widgetArgs || !widgetArgs->window)
        return false;
    const auto found = m_subscriptions.find(widgetArgs->window->GetName());
    // An entry of handlers alone has no code to report.
    if (found == m_subscriptions.end() || found->second.code == -1)
        return false;
    // Codes share this field with the states, so one equal to Hidden, for example, would read as
    // that state.
    m_state = found->second.code;
    return true;
}

std::u16string CDialogBase::LocalizedText(const CResManager& resources, const std::string& key, const std::string& group)
{
    std::u16string text = resources.GetString(key, group);
    // A missing string shows up on screen with its key instead of as a blank.
    if (text.empty())
        text = a_1251_to_wide("String '" + key + "' not found!");
    return text;
}

void CDialogBase::PressOnEscape(GUI::Widget* button)
{
    // A hotkey the button already has is kept.
    if (button && button->GetHotkeyKey() == 0)
        button->SetHotkey(kEscapeKey, 0);
}

void CDialogBase::SetText(const std::u16string& text)
{
    GUI::Widget* widget = FindWidget("text");
    if (!widget)
        return;
    widget->SetText(text);
    widget->UpdateSelf(0);
}

void CDialogBase::SetTextFromTable(const std::string& key, const std::string& group)
{
    SetText(LocalizedText(m_services.resources, key, group));
}

void CDialogBase::SetNpcImage(const aImage* image)
{
    // The cast gives null both for no widget and for one of another type, and the image is then
    // ignored.
    if (auto* npc = dynamic_cast<GUI::StaticImage*>(FindWidget("NPC")))
        npc->SetImage(image);
}

GUI::Widget* CDialogBase::FindWindow(const std::string& name)
{
    m_windowName = name;
    GUI::Widget* root = m_services.gui.GetRoot();
    m_window = root ? root->GetChild(name, true) : nullptr;
    // insert succeeds only the first time, which limits the log to one line per name; the prefix
    // keeps windows and widgets apart.
    if (!m_window && m_reported.insert("window " + name).second)
        a_log("CDialogBase: window '%s' not found!", name.c_str());
    return m_window;
}

GUI::Widget* CDialogBase::FindWidget(const std::string& name)
{
    if (!m_window)
        return nullptr;
    GUI::Widget* widget = m_window->GetChild(name, true);
    if (!widget && m_reported.insert("widget " + name).second)
        a_log("CDialogBase: widget '%s' not found in window '%s'!", name.c_str(), m_windowName.c_str());
    return widget;
}

int CDialogBase::ScreenWidth() const
{
    const GUI::Widget* root = m_services.gui.GetRoot();
    return root ? root->GetWidth() : 0;
}

int CDialogBase::ScreenHeight() const
{
    const GUI::Widget* root = m_services.gui.GetRoot();
    return root ? root->GetHeight() : 0;
}
