// The play screen's button dialogs: a window with one to four buttons, each bound to a fixed
// result code, and sometimes a text the owner fills through CDialogBase::SetText or
// SetTextFromTable ("text" of the window) before Show. They add nothing else to CDialogBase, so
// one table-driven class does the work and every named dialog is that class with its row of
// kButtonDialogs: the window's name and its buttons in the order they are looked up.
//
// The owner polls them as every dialog (dialog_base.h). Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <array>
#include <optional>

// One button of a dialog: the name of a descendant of the window and the code its click reports.
struct DialogButton {
    const char* name = nullptr;
    int code = 0;
};

// A dialog's window name and its buttons; unused slots have no name. Escape presses the button
// whose code is escape (CDialogBase::PressOnEscape): the Cancel, the No, the only button, or in a
// choice with neither the one that changes nothing; 0 leaves Escape alone.
struct ButtonDialogLayout {
    const char* window = nullptr;
    std::array<DialogButton, 4> buttons{};
    int escape = 0;
};

// Every button dialog of the play screen, one row each.
enum class ButtonDialogKind {
    InGameMenu,
    ConfirmSaveExit,
    SolveConfirm,
    BonusConfirm,
    MultiClick,
    OutOfTime,
    LocFinish,
    SearchFinish,
    PickItem,
    HelpPers,
    SaveFailed,
    Count
};

inline constexpr std::array<ButtonDialogLayout, static_cast<int>(ButtonDialogKind::Count)> kButtonDialogs{{
    // "help" answers 6 and "exit" 5: the owner's codes, not the order of the lookup. The menu's
    // way out is Resume: Escape goes back to play.
    {"InGameMenu", {{{"resume", 3}, {"options", 4}, {"exit", 5}, {"help", 6}}}, 3},
    {"ConfirmSaveExit", {{{"btn_yes", 3}, {"btn_no", 4}}}, 4},
    {"SolveConfirm", {{{"Yes", 3}, {"No", 4}}}, 4},
    {"BonusConfirm", {{{"Yes", 3}, {"No", 4}}}, 4},
    {"MessageMultiClick", {{{"Ok", 3}}}, 3},
    {"MessageOutOfTime", {{{"Ok", 3}}}, 3},
    {"LocFinish", {{{"Ok", 3}}}, 3},
    {"SearchFinish", {{{"Ok", 3}}}, 3},
    {"PickItem", {{{"Continue", 3}}}, 3},
    {"PersonagesHelp", {{{"Continue", 3}}}, 3},
    // Escape plays on: leaving unsaved is never a key's doing.
    {"SaveFailed", {{{"btn_ok", 3}, {"btn_leave", 4}}}, 3},
}};

class CButtonDialog : public CDialogBase {
public:
    CButtonDialog(const CDialogServices& services, const ButtonDialogLayout& layout);

    // Once only: finds the window, sets its NotifyRender, binds its "BeginRender" to 2 and each
    // button's "Click" to its code (in the layout's order), gives the layout's escape button
    // Escape, then the base Create (hidden).
    void Create() override;

    const ButtonDialogLayout& GetLayout() const { return m_layout; }

private:
    const ButtonDialogLayout& m_layout;
};

// A named dialog of the table.
template <ButtonDialogKind Kind>
class CButtonDialogOf : public CButtonDialog {
public:
    explicit CButtonDialogOf(const CDialogServices& services)
        : CButtonDialog(services, kButtonDialogs[static_cast<int>(Kind)])
    {
    }
};

// The in-game menu: 3 resume (its button, or Escape), 4 options (opened over the menu), 5 exit
// (the save-and-exit confirmation over it), 6 help.
class CDialogInGameMenu : public CButtonDialogOf<ButtonDialogKind::InGameMenu> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// 3 save and leave to the main menu, 4 back to the in-game menu.
class CDialogConfirmSaveExit : public CButtonDialogOf<ButtonDialogKind::ConfirmSaveExit> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// 3 the room solves itself, 4 only closes.
class CDialogSolveConfirm : public CButtonDialogOf<ButtonDialogKind::SolveConfirm> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// 3 the bonus round is taken, 4 only closes.
class CDialogBonusConfirm : public CButtonDialogOf<ButtonDialogKind::BonusConfirm> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// The notice of the first misclick penalty: 3 closes.
class CDialogMultiClick : public CButtonDialogOf<ButtonDialogKind::MultiClick> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// The clock ran out: 3 closes, the investigation asks for a restart.
class CDialogOutOfTime : public CButtonDialogOf<ButtonDialogKind::OutOfTime> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// A location finished, with the event's text: 3 closes, the location map opens.
class CDialogLocFinish : public CButtonDialogOf<ButtonDialogKind::LocFinish> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// A search finished, with the event's text: 3 closes.
class CDialogSearchFinish : public CButtonDialogOf<ButtonDialogKind::SearchFinish> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// A picked item with its description: 3, or 1 when hidden from outside, and the room takes the
// item, drawn at GetRect's x + 45, y + 50.
class CDialogPickItem : public CButtonDialogOf<ButtonDialogKind::PickItem> {
public:
    using CButtonDialogOf::CButtonDialogOf;
    static constexpr int kItemOffsetX = 45;
    static constexpr int kItemOffsetY = 50;
};
// The tutorial's help on the personages: 3 closes.
class CDialogHelpPers : public CButtonDialogOf<ButtonDialogKind::HelpPers> {
public:
    using CButtonDialogOf::CButtonDialogOf;
};
// The game could not be saved, with why and where in its "text": 3 plays on, 4 (only when
// offered) leaves play without saving.
class CDialogSaveFailed : public CButtonDialogOf<ButtonDialogKind::SaveFailed> {
public:
    enum Result { PlayOn = 3, LeaveUnsaved = 4 };
    using CButtonDialogOf::CButtonDialogOf;
    // Shows or hides the button that leaves without saving (the other then stands alone in the
    // middle); set before Show.
    void OfferLeave(bool offer);

private:
    // Where the scripts put the first button, beside the second.
    std::optional<i16> m_okX;
};
