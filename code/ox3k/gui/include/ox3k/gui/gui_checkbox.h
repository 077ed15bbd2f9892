// GUI::Checkbox and GUI::RadioButton: image buttons with a checked state.
//
// The box is the image button's state image, drawn at the size of the normal source rectangle
// at the left edge (the right edge with RightAlign), centred vertically; the caption fills the
// rest of the width. The whole widget is the hit area. The tick is a child widget named after
// the button with "_auto_check", found in Initialize (recursively) and made visible while the
// button is checked; without it the button logs a line and works without a visible tick.
//
// A check box toggles on a left click and on the second press of a double click (so with
// MultiClick on, a double click leaves it as it was) and launches "CheckChanged" (a
// WidgetEventArgs whose window is the box) whenever its state changes.
//
// A radio button belongs to a group (GroupID, 0 for none). A click only checks it; checking it
// unchecks the checked radio buttons of the same non-zero group among its siblings (same
// parent). Radio buttons never launch "CheckChanged".
//
// Script properties (after the image button's): Checked ("%i", non-zero checks), RightAlign
// ("%i"); radio buttons also GroupID ("%i"), which is read before Checked so that a button
// checked by its script unchecks the checked buttons of its group created before it.
//
// Main thread only. The tick widget belongs to the tree; it must not be destroyed while the
// button lives.
#pragma once

#include "ox3k/gui/gui_image_button.h"
#include "ox3k/platform/types.h"

#include <string>

namespace GUI {

class Checkbox : public ImageButton {
public:
    explicit Checkbox(const std::string& name);
    ~Checkbox() override;

    // The image button's properties, then Checked (through SetChecked) and RightAlign.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Checkbox"; }
    // True for "Checkbox", "ImageButton" and "ButtonBase" (exact case).
    bool IsKindOf(const std::string& className) const override;
    // Finds the tick widget and shows it when checked. Logs
    // "Checkbox::Initialize - Check widget for checkbox '<name>' not found" without it.
    void Initialize() override;
    // The box, then the caption beside it.
    void DrawSelf() override;
    // A left click toggles; then the widget's click (sound, "Click").
    void OnClick(MouseEventArgs& args) override;
    // The same toggle, then "DoubleClick".
    void OnDoubleClick(MouseEventArgs& args) override;

    // Shows or hides the tick (every call); on a change stores the state and calls
    // OnCheckChanged.
    virtual void SetChecked(bool checked);
    // Launches "CheckChanged".
    virtual void OnCheckChanged(WidgetEventArgs& args);

    bool IsChecked() const { return m_checked; }
    bool IsRightAligned() const { return m_rightAlign; }
    void SetRightAligned(bool rightAlign) { m_rightAlign = rightAlign; }
    Widget* GetCheckWidget() const { return m_checkWidget; }

protected:
    Widget* m_checkWidget = nullptr;
    bool m_checked = false;
    bool m_rightAlign = false;

    Property m_propChecked, m_propRightAlign;
};

class RadioButton : public Checkbox {
public:
    explicit RadioButton(const std::string& name);
    ~RadioButton() override;

    // GroupID, then the check box's properties.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "RadioButton"; }
    // True for "RadioButton", "Checkbox", "ImageButton" and "ButtonBase" (exact case).
    bool IsKindOf(const std::string& className) const override;
    // A left click checks an unchecked button; then the widget's click.
    void OnClick(MouseEventArgs& args) override;
    void OnDoubleClick(MouseEventArgs& args) override;
    // When now checked in a non-zero group: unchecks the checked siblings of the group. No
    // event.
    void OnCheckChanged(WidgetEventArgs& args) override;

    i32 GetGroupId() const { return m_groupId; }
    void SetGroupId(i32 group) { m_groupId = group; }

private:
    i32 m_groupId = 0;
    Property m_propGroupId;
};

} // namespace GUI
