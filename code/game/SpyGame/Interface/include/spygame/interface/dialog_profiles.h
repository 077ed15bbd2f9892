// CDialogProfiles: the main menu's profiles dialog over the profiles store (ProfilesManager).
// Three windows of the GUI scripts, direct children of the GUI root, make it:
//
//   "profiles_list"           the list: rows (its direct children whose Tag is not 0, in
//                             creation order; their Tags become their row numbers 0, 1, ...),
//                             the highlight "selection", and the buttons "new_profile",
//                             "del_profile" and "close";
//   "create_new_profile"      the name box "name", the warning "profile_exist", and "btn_ok"
//                             (Tag not 0) and "btn_cancel" (Tag 0);
//   "confirm_profile_delete"  the name "name" of the profile to delete, "btn_yes" (Tag not 0)
//                             and "btn_no" (Tag 0).
//
// Its mode: 0 closed, 1 creating the first profile (no profile exists; Escape or Cancel takes
// the current one, "Player" on a first start, and the owner tells the player so), 2 choosing a
// profile from the list. The creation and deletion
// panels open over the list in mode 2 without changing the mode. Escape presses the way out of
// the panel in front: the list's "close", the creation's "btn_cancel", the deletion's "btn_no".
// A name stands on one line in its row, smaller when it is too long for it. The owner waits
// until the mode is 0 again. Every change of the list, and the profile chosen as the list
// closes, is saved at once; while the dialog is open the store knows it
// (ProfilesManager::SetListOpen), so any save, the one at shutdown included, takes the profile
// chosen in the list as the current one instead of writing the current one over it.
//
// A character typed into the name box that the name cannot take (one Windows-1251, the profiles
// file's text, has no form for, or one the box itself refuses) is not taken, and the game's
// "wrong click" sound, "object_click_bad", says so.
//
// Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <vector>

class ProfilesManager;
class aSound;

class CDialogProfiles : public CDialogBase {
public:
    enum Mode { Closed = 0, CreatingFirst = 1, Choosing = 2 };
    // The scan codes the creation panel takes from its name box and buttons.
    static constexpr int kEnter = 28;
    static constexpr int kEscape = kEscapeKey;

    // The store must outlive the dialog.
    CDialogProfiles(const CDialogServices& services, ProfilesManager& profiles);

    // Finds the three windows and their widgets under the GUI root and subscribes the handlers;
    // every window starts hidden.
    void Create() override;
    // Opens the list (not a first time, profiles exist) or, when no profile exists, the creation
    // panel. False when the dialog was open already or nothing opened (a first time with
    // profiles).
    bool ShowDialog(bool firstTime);
    int GetMode() const { return m_mode; }
    // The number of rows the list offers: no more profiles can be created.
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    // The creation panel's keys: Enter creates the typed name, Escape cancels (in mode 1 it
    // takes the current profile). Only while the panel is visible.
    void CreateProfile(int scanCode);
    // Whether the first name box was left without a name since the last call (mode 1's Escape
    // or Cancel took the current profile): the player is to be told the name he plays under.
    bool TakeDefaultTaken();

private:
    // The mode, told to the store too.
    void setMode(int mode);
    void refreshList();
    void showCreatePanel();
    void selectProfile();
    void moveSelection();
    void finishCreation();
    static void bringUp(GUI::Widget* window);
    void signalRefused();

    bool OnNewProfile(const GUI::EventArgs& args);
    bool OnDelProfile(const GUI::EventArgs& args);
    bool OnClose(const GUI::EventArgs& args);
    bool OnRowDown(const GUI::EventArgs& args);
    bool OnRowDoubleClick(const GUI::EventArgs& args);
    bool OnCreatePanelButton(const GUI::EventArgs& args);
    bool OnNameChanged(const GUI::EventArgs& args);
    bool OnNameKey(const GUI::EventArgs& args);
    bool OnNameCharacter(const GUI::EventArgs& args);
    bool OnDeleteButton(const GUI::EventArgs& args);

    ProfilesManager& m_profiles;
    int m_mode = Closed;
    bool m_defaultTaken = false;
    GUI::Widget* m_list = nullptr;
    GUI::Widget* m_create = nullptr;
    GUI::Widget* m_confirm = nullptr;
    GUI::Widget* m_selection = nullptr;
    GUI::Widget* m_newProfile = nullptr;
    GUI::Widget* m_delProfile = nullptr;
    GUI::Widget* m_name = nullptr;
    GUI::Widget* m_exists = nullptr;
    GUI::Widget* m_ok = nullptr;
    GUI::Widget* m_deleteName = nullptr;
    aSound* m_refusedSound = nullptr;
    std::vector<GUI::Widget*> m_rows;
    // Each row's font size as the script gives it; a long name is set smaller.
    std::vector<float> m_rowSizes;
};
