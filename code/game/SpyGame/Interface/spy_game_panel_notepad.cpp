// The panel's notepad: the personage's photo, title and notepad page, the three task texts and
// the find lists drawn under them.
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/spy_game_panel.h"

bool CDialogSpyGamePanel::showOnly(GUI::Widget* holder, const std::string& name)
{
    // A missing holder reports no match. Otherwise the loop goes through all the children, so a
    // name that none of them has hides every one and returns false.
    if (!holder)
        return false;
    bool matched = false;
    for (GUI::Widget* child : holder->GetChildren()) {
        const bool match = child->GetName() == name;
        child->SetVisible(match);
        matched = matched || match;
    }
    return matched;
}

void CDialogSpyGamePanel::SetPersonage(const std::string& name)
{
    if (!showOnly(m_fotos, name))
        a_log("CDialogSpyGamePanel::SetPersonage(). Foto for personage '%s' not exist", name.c_str());
    if (!showOnly(m_titles, name))
        a_log("CDialogSpyGamePanel::SetPersonage(). Title for personage '%s' not exist", name.c_str());
    // The current personage changes only when a page with that name exists. Otherwise the earlier
    // name stays, and later task texts still go to that personage's page.
    if (showOnly(m_notepads, name))
        m_currentPersonage = name;
    else
        a_log("CDialogSpyGamePanel::SetPersonage(). Notepad for personage '%s' not exist", name.c_str());
}

void CDialogSpyGamePanel::SetInvestigationTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items,
    const std::string& group)
{
    setTask(SlotInvestigation, "text", key, items, group);
}

void CDialogSpyGamePanel::SetRoomTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items,
    const std::string& group)
{
    setTask(SlotRoom, "text2", key, items, group);
}

void CDialogSpyGamePanel::SetOptionalTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items,
    const std::string& group)
{
    // Investigation and optional tasks write the same "text" widget, so the later call decides
    // what it says, although each has its own slot and list.
    setTask(SlotOptional, "text", key, items, group);
}

void CDialogSpyGamePanel::setTask(Slot slot, const char* widgetName, const std::string& key,
    const std::vector<CFindItemsGroup>* items, const std::string& group)
{
    TaskSlot& task = m_slots[slot];
    // Only the pointer is kept and it is read on each draw, so the caller's vector must live until
    // the task is set again or cleared.
    task.items = items;
    task.group = group;
    // A new task lays its list out anew, so a text changed in the tables under the same key
    // shows from here on.
    task.view.ClearLines();
    // Only the notepad of a personage shown so far can take the text: without one the task
    // keeps no widget and draws nothing.
    GUI::Widget* notepad = m_notepads && !m_currentPersonage.empty() ? m_notepads->GetChild(m_currentPersonage, false) : nullptr;
    GUI::Widget* widget = notepad ? notepad->GetChild(widgetName, true) : nullptr;
    // A widget of another type leaves this null: its text is still set below, but no list is drawn
    // for the slot.
    task.text = dynamic_cast<GUI::StaticText*>(widget);
    if (!notepad)
        return;
    // Stored per personage, so OnEndRender finds a point only for pages on which this slot was
    // set.
    task.points[m_currentPersonage] = SetNotepadText(widget, key, group);
}

aVector2 CDialogSpyGamePanel::SetNotepadText(GUI::Widget* text, const std::string& key, const std::string& group)
{
    // The result is where the find list starts, just under the text. With the holder at (10, 20),
    // the text at (5, 30) and a text height of 40, it is (15, 90); an empty key adds no height and
    // gives (15, 50).
    aVector2 point;
    if (m_notepads) {
        point.x = m_notepads->GetX();
        point.y = m_notepads->GetY();
    }
    if (!text)
        return point;
    point.x += text->GetX();
    point.y += text->GetY();
    if (key.empty()) {
        text->SetText(std::u16string());
        return point;
    }
    // The text has to be set before its height is asked for, since the height depends on it.
    text->SetText(GetServices().resources.GetString(key, group));
    if (auto* laidOut = dynamic_cast<GUI::StaticText*>(text))
        point.y += laidOut->GetTextHeight();
    return point;
}

void CDialogSpyGamePanel::ClearTaskTexts()
{
    // Empty keys blank the widgets and null lists stop the drawing. Without a current personage
    // there is no page to clear.
    if (!m_currentPersonage.empty()) {
        SetRoomTaskText({}, nullptr, {});
        SetOptionalTaskText({}, nullptr, {});
        SetInvestigationTaskText({}, nullptr, {});
    }
    newEvidenceFlag = false;
    newCluesFlag = false;
}

void CDialogSpyGamePanel::DrawItemTasks(CFindListView& view, GUI::StaticText& text, const std::string& group,
    const std::vector<CFindItemsGroup>* items, float x, float y)
{
    // A task without a list shows its text alone.
    if (!items || items->empty())
        return;
    CResManager& resources = GetServices().resources;
    const CFindListView::Context context{&GetServices().gui, &resources.GetTextTable(), &resources.GetGDI(), &m_strikes};
    view.Draw(context, text, group, *items, x, y);
}
