#include "spygame/interface/dialog_profiles.h"

#include "dialog_widgets.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"

#include "ox3k/gui/gui_editbox.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_locale.h"

#include <algorithm>
#include <utility>

using dialog_widgets::setVisible;

namespace {

GUI::Widget* childOf(GUI::Widget* parent, const char* name, bool recursive)
{
    return parent ? parent->GetChild(name, recursive) : nullptr;
}

int tagOf(const GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    return widgetArgs && widgetArgs->window ? widgetArgs->window->GetTag() : -1;
}

bool isVisible(const GUI::Widget* widget) { return widget && widget->IsVisible(true); }

// How far a name in a row stays from each end of the row, where the highlight of the chosen
// row draws its rim.
constexpr float kRowMargin = 12;

// The sound of a character the name box does not take: the one a click that does nothing in a
// room makes.
constexpr const char* kRefusedSound = "object_click_bad";

} // namespace

CDialogProfiles::CDialogProfiles(const CDialogServices& services, ProfilesManager& profiles)
    : CDialogBase(services)
    , m_profiles(profiles)
{
}

void CDialogProfiles::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* root = GetServices().gui.GetRoot();
    m_list = FindWindow("profiles_list");
    m_create = childOf(root, "create_new_profile", false);
    m_confirm = childOf(root, "confirm_profile_delete", false);

    m_newProfile = childOf(m_list, "new_profile", true);
    m_delProfile = childOf(m_list, "del_profile", true);
    SubscribeEvent(m_newProfile, "Click", GUI::bindMember(this, &CDialogProfiles::OnNewProfile));
    SubscribeEvent(m_delProfile, "Click", GUI::bindMember(this, &CDialogProfiles::OnDelProfile));
    GUI::Widget* close = childOf(m_list, "close", true);
    SubscribeEvent(close, "Click", GUI::bindMember(this, &CDialogProfiles::OnClose));
    m_selection = childOf(m_list, "selection", false);
    if (m_list) {
        for (GUI::Widget* child : m_list->GetChildren()) {
            if (child->GetTag() == 0)
                continue;
            child->SetTag(static_cast<int>(m_rows.size()));
            m_rows.push_back(child);
            m_rowSizes.push_back(child->GetFontSize(false));
            SubscribeEvent(child, "MouseDown", GUI::bindMember(this, &CDialogProfiles::OnRowDown));
            SubscribeEvent(child, "DoubleClick", GUI::bindMember(this, &CDialogProfiles::OnRowDoubleClick));
        }
    }

    m_ok = childOf(m_create, "btn_ok", true);
    SubscribeEvent(m_ok, "Click", GUI::bindMember(this, &CDialogProfiles::OnCreatePanelButton));
    GUI::Widget* cancel = childOf(m_create, "btn_cancel", true);
    SubscribeEvent(cancel, "Click", GUI::bindMember(this, &CDialogProfiles::OnCreatePanelButton));
    m_exists = childOf(m_create, "profile_exist", false);
    m_name = childOf(m_create, "name", true);
    SubscribeEvent(m_name, "TextChanged", GUI::bindMember(this, &CDialogProfiles::OnNameChanged));
    SubscribeEvent(m_name, "KeyDown", GUI::bindMember(this, &CDialogProfiles::OnNameKey));
    SubscribeEvent(m_name, "KeyPress", GUI::bindMember(this, &CDialogProfiles::OnNameCharacter));
    if (aSoundManager* sounds = GetServices().resources.GetSoundManager())
        m_refusedSound = sounds->GetSound(kRefusedSound);

    SubscribeEvent(childOf(m_confirm, "btn_yes", true), "Click", GUI::bindMember(this, &CDialogProfiles::OnDeleteButton));
    GUI::Widget* no = childOf(m_confirm, "btn_no", true);
    SubscribeEvent(no, "Click", GUI::bindMember(this, &CDialogProfiles::OnDeleteButton));
    // Escape answers each panel as its way out does, wherever the focus is (the name box's own
    // Escape reaches only a box that has the focus): the list's Close, the new name's Cancel,
    // the deletion's No. The panel in front takes it.
    for (GUI::Widget* wayOut : {close, cancel, no})
        PressOnEscape(wayOut);
    m_deleteName = childOf(m_confirm, "name", true);

    setVisible(m_create, false);
    setVisible(m_confirm, false);
    CDialogBase::Create();
}

void CDialogProfiles::setMode(int mode)
{
    m_mode = mode;
    // The store's saves, the one at shutdown included, must know whether a choice is open.
    m_profiles.SetListOpen(mode != Closed);
}

void CDialogProfiles::bringUp(GUI::Widget* window)
{
    if (!window)
        return;
    window->BringToFront();
    window->SetVisible(true);
}

bool CDialogProfiles::ShowDialog(bool firstTime)
{
    if (m_mode != Closed)
        return false;
    if (!firstTime && !m_profiles.Profiles().empty()) {
        m_profiles.StoreCurrent();
        bringUp(m_list);
        setMode(Choosing);
        refreshList();
    } else if (m_profiles.Profiles().empty()) {
        showCreatePanel();
        setMode(CreatingFirst);
    }
    return m_mode != Closed;
}

void CDialogProfiles::refreshList()
{
    const auto& profiles = m_profiles.Profiles();
    const std::size_t shown = std::min(m_rows.size(), profiles.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i < shown) {
            m_rows[i]->SetText(a_1251_to_wide(profiles[i].name));
            // A row holds one line, and a name may be as long as the name box allows.
            dialog_widgets::fitOnOneLine(m_rows[i], m_rowSizes[i], kRowMargin);
        }
        m_rows[i]->SetVisible(i < shown);
    }
    moveSelection();
    if (m_newProfile)
        m_newProfile->SetEnabled(shown < m_rows.size());
    if (m_delProfile)
        m_delProfile->SetEnabled(shown > 1);
    // While the list is open, the profile chosen in it becomes the current one.
    (void)m_profiles.Save();
}

void CDialogProfiles::moveSelection()
{
    if (!m_selection)
        return;
    const int index = m_profiles.GetCurrentIndex();
    const bool onRow = index >= 0 && index < static_cast<int>(std::min(m_rows.size(), m_profiles.Profiles().size()));
    if (onRow)
        m_selection->SetArea(m_rows[static_cast<std::size_t>(index)]->GetArea());
    m_selection->SetVisible(onRow);
}

void CDialogProfiles::showCreatePanel()
{
    bringUp(m_create);
    setVisible(m_exists, false);
    if (m_name) {
        m_name->SetText(std::u16string());
        GetServices().gui.SetFocus(m_name);
    }
    if (m_ok)
        m_ok->SetEnabled(false);
}

void CDialogProfiles::selectProfile()
{
    setVisible(m_list, false);
    m_profiles.TakeSelected();
    setMode(Closed);
    // Written now, not at the end of the run: after a crash or a killed window the game must
    // come back as the player chosen here, and Play start that player's game.
    (void)m_profiles.Save();
}

void CDialogProfiles::CreateProfile(int scanCode)
{
    if (!isVisible(m_create))
        return;
    if (scanCode == kEscape) {
        if (m_mode == CreatingFirst) {
            m_profiles.AddCurrentProfile();
            m_defaultTaken = true;
            finishCreation();
        } else {
            setVisible(m_create, false);
        }
        return;
    }
    if (scanCode != kEnter || !m_ok || !m_ok->IsEnabled(true) || !m_name)
        return;
    switch (m_profiles.CreateProfile(a_wide_to_1251(m_name->GetText()))) {
    case ProfilesManager::CreateResult::Created:
        finishCreation();
        break;
    case ProfilesManager::CreateResult::Exists:
        setVisible(m_exists, true);
        break;
    case ProfilesManager::CreateResult::Blank:
        break;
    }
}

bool CDialogProfiles::TakeDefaultTaken()
{
    return std::exchange(m_defaultTaken, false);
}

void CDialogProfiles::finishCreation()
{
    if (m_mode == CreatingFirst) {
        m_profiles.TakeSelected();
        setMode(Closed);
    }
    refreshList();
    setVisible(m_create, false);
}

bool CDialogProfiles::OnNewProfile(const GUI::EventArgs&)
{
    showCreatePanel();
    return true;
}

bool CDialogProfiles::OnDelProfile(const GUI::EventArgs&)
{
    const int index = m_profiles.GetCurrentIndex();
    if (index < 0 || index >= static_cast<int>(m_profiles.Profiles().size()))
        return true;
    if (m_deleteName)
        m_deleteName->SetText(a_1251_to_wide(m_profiles.Profiles()[static_cast<std::size_t>(index)].name));
    bringUp(m_confirm);
    return true;
}

bool CDialogProfiles::OnClose(const GUI::EventArgs&)
{
    selectProfile();
    return true;
}

bool CDialogProfiles::OnRowDown(const GUI::EventArgs& args)
{
    const int row = tagOf(args);
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return false;
    m_profiles.SetCurrentIndex(row);
    moveSelection();
    return true;
}

bool CDialogProfiles::OnRowDoubleClick(const GUI::EventArgs&)
{
    selectProfile();
    return true;
}

bool CDialogProfiles::OnCreatePanelButton(const GUI::EventArgs& args)
{
    CreateProfile(tagOf(args) != 0 ? kEnter : kEscape);
    return true;
}

bool CDialogProfiles::OnNameChanged(const GUI::EventArgs&)
{
    if (m_name) {
        // A letter the profiles file cannot hold is refused as it is typed: the box shows the
        // name the file will keep, never one that is saved with "?" in its place.
        if (std::u16string kept = profile_storableName(m_name->GetText()); kept != m_name->GetText()) {
            m_name->SetText(kept);  // which comes back here with the name as it is kept
            // Gone without a word, the letter would leave the player wondering why the name
            // came out short.
            signalRefused();
            return true;
        }
    }
    if (m_ok && m_name) {
        const std::u16string& text = m_name->GetText();
        m_ok->SetEnabled(std::any_of(text.begin(), text.end(), [](char16_t c) { return c != u' ' && c != u'\t'; }));
    }
    setVisible(m_exists, false);
    return true;
}

bool CDialogProfiles::OnNameKey(const GUI::EventArgs& args)
{
    const auto* key = dynamic_cast<const GUI::KeybEventArgs*>(&args);
    if (!key || (key->key != kEnter && key->key != kEscape))
        return false;
    CreateProfile(key->key);
    return true;
}

bool CDialogProfiles::OnNameCharacter(const GUI::EventArgs& args)
{
    // Launched after the box tried the character. One that passes the box's filter and fits in
    // 16 bits reaches the text, where OnNameChanged refuses it when Windows-1251 cannot hold it;
    // the box drops the others on its own, and silently: those beyond U+FFFF and those its
    // filter does not allow (U+00FE and U+00FF among them).
    const auto* key = dynamic_cast<const GUI::KeybEventArgs*>(&args);
    if (!key || key->unicode < U' ' || (key->unicode >= 0x7F && key->unicode < 0xA0))
        return false;
    bool refused = key->unicode > 0xFFFF;
    if (const auto* box = dynamic_cast<const GUI::Editbox*>(m_name); box && !refused) {
        char16_t character = static_cast<char16_t>(key->unicode);
        refused = !box->FilterChar(character);
    }
    if (refused)
        signalRefused();
    return false;
}

void CDialogProfiles::signalRefused()
{
    if (m_refusedSound)
        m_refusedSound->play(false, -1, -2);
}

bool CDialogProfiles::OnDeleteButton(const GUI::EventArgs& args)
{
    if (tagOf(args) != 0 && m_profiles.DeleteProfile())
        refreshList();
    setVisible(m_confirm, false);
    return true;
}
