/*
 * Binds the help window's widgets by name and shows its pages as a rotating list whose front entry
 * is the page on screen. Init looks the widgets up and connects the three buttons; Show then
 * rebuilds the list from the bound pages, and the click handlers for the arrows turn it through
 * the same helper that Show uses to reach its start page. Widgets are held as plain pointers that
 * may be null, so each use checks them first.
 */
#include "spygame/model/help_screen_window.h"

#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "spygame/interface/dialog_base.h"

#include <algorithm>
#include <string>
#include <utility>

cHelpScreenWindow::~cHelpScreenWindow()
{
    unsubscribe();
}

void cHelpScreenWindow::unsubscribe()
{
    // A connection to an event the widget lacked belongs to the widget and needs no undoing.
    for (GUI::EventConnection* connection : m_connections)
        if (connection && connection->event)
            connection->event->Unsubscribe(connection->subscriber);
    // Emptying the list makes a second call harmless, as when the destructor runs after Init has
    // already unsubscribed.
    m_connections.clear();
}

void cHelpScreenWindow::Init(GUI::Server& gui)
{
    unsubscribe();
    // Cleared before the search, so that the early return below leaves no pointer from a previous
    // Init in use.
    m_window = m_pagesContainer = m_buttonsContainer = m_prev = m_ok = m_next = nullptr;
    m_pages.fill(nullptr);
    m_shown.clear();

    GUI::Widget* root = gui.GetRoot();
    m_window = root ? root->GetChild(kWindowName, true) : nullptr;
    if (!m_window) {
        a_log("cHelpScreen: window \"%s\" not found; help is not shown", kWindowName);
        return;
    }
    // What lies under a missing container is not looked for: the container is the one missing.
    std::string missing;
    const auto find = [&missing](GUI::Widget* under, const char* name) -> GUI::Widget* {
        if (!under)
            return nullptr;
        GUI::Widget* found = under->GetChild(name, true);
        if (!found)
            missing += std::string(missing.empty() ? "" : ", ") + "\"" + name + "\"";
        return found;
    };
    // The containers come first because the later searches start from them.
    m_pagesContainer = find(m_window, kPagesName);
    m_buttonsContainer = find(m_window, kButtonsName);
    m_prev = find(m_buttonsContainer, kPrevName);
    m_ok = find(m_buttonsContainer, kOkName);
    m_next = find(m_buttonsContainer, kNextName);
    for (std::size_t i = 0; i < kPageCount; ++i)
        m_pages[i] = find(m_pagesContainer, kPageNames[i]);
    if (!missing.empty())
        a_log("cHelpScreen: window \"%s\" lacks %s; help goes on without them", kWindowName, missing.c_str());

    // Escape closes help as its OK does, over the main menu and over play alike.
    CDialogBase::PressOnEscape(m_ok);

    using Handler = bool (cHelpScreenWindow::*)(const GUI::EventArgs&);
    // The order matches the slots of m_subscribers: slot i keeps the subscriber for entry i.
    const std::pair<GUI::Widget*, Handler> bindings[] = {
        {m_prev, &cHelpScreenWindow::OnPrev}, {m_ok, &cHelpScreenWindow::OnOk}, {m_next, &cHelpScreenWindow::OnNext}};
    for (std::size_t i = 0; i < m_subscribers.size(); ++i) {
        const auto& [button, handler] = bindings[i];
        if (!button)
            continue;
        // Created once and reused by a later Init. The connection gets only a raw pointer, so the
        // member must keep the subscriber alive until unsubscribe has run.
        if (!m_subscribers[i])
            m_subscribers[i] = GUI::bindMember(this, handler);
        m_connections.push_back(button->SubscribeEvent("Click", m_subscribers[i].get()));
    }
}

void cHelpScreenWindow::Show(const std::vector<std::uint16_t>& pages, bool arrowsAllowed, int start)
{
    for (GUI::Widget* container : {m_pagesContainer, m_buttonsContainer})
        if (container)
            container->SetVisible(true);
    if (m_window) {
        m_window->SetVisible(true);
        m_window->BringToFront();
    }
    for (GUI::Widget* arrow : {m_prev, m_next})
        if (arrow)
            arrow->SetVisible(false);
    if (m_ok)
        m_ok->SetVisible(true);

    // The list may hold a page twice: asking for index 0 gives two entries for the first page.
    m_shown.clear();
    if (m_pages[0])
        m_shown.push_back(m_pages[0]);
    for (GUI::Widget* page : m_pages)
        if (page)
            page->SetVisible(false);
    for (const std::uint16_t index : pages)
        if (GUI::Widget* page = GetPage(index))
            m_shown.push_back(page);
    // Counts the pages actually found, so a request whose pages are all missing leaves one entry
    // and hidden arrows.
    if (m_shown.size() > 1)
        for (GUI::Widget* arrow : {m_prev, m_next})
            if (arrow)
                arrow->SetVisible(arrowsAllowed);
    // Also keeps front() and the remainder below from working on an empty list.
    if (m_shown.empty())
        return;
    m_shown.front()->SetVisible(true);

    // The rotation comes round again after as many turns as it has pages, so a start of any size
    // takes at most that many.
    const int turns = start > 0 ? start % static_cast<int>(m_shown.size()) : 0;
    for (int i = 0; i < turns; ++i)
        if (m_next && m_next->IsVisible())
            turn(true);
}

bool cHelpScreenWindow::IsVisible() const
{
    return m_window && m_window->IsVisible(true);
}

bool cHelpScreenWindow::turn(bool forwards)
{
    if (m_shown.size() < 2)
        return false;
    // Hiding comes before showing, so when neighbouring entries are the same widget it ends up
    // visible.
    m_shown.front()->SetVisible(false);
    if (forwards)
        std::rotate(m_shown.begin(), m_shown.begin() + 1, m_shown.end());
    else
        std::rotate(m_shown.begin(), m_shown.end() - 1, m_shown.end());
    m_shown.front()->SetVisible(true);
    return true;
}

bool cHelpScreenWindow::OnPrev(const GUI::EventArgs& /*args*/)
{
    return turn(false);
}

bool cHelpScreenWindow::OnNext(const GUI::EventArgs& /*args*/)
{
    return turn(true);
}

bool cHelpScreenWindow::OnOk(const GUI::EventArgs& /*args*/)
{
    // Only the window's flag changes; pages and arrows keep theirs until the next Show sets them
    // again.
    if (m_window)
        m_window->SetVisible(false);
    return true;
}
