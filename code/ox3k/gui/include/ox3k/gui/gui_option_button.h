// GUI::OptionButton: a button that cycles through a list of option texts. A left click selects
// the next option (the first click option 0), wrapping after the last; OnClick with the right
// button steps back, wrapping below the first. The caption is drawn on one line at the left
// margin and the selected option's text ends at the right margin, both in the caption colour of
// the button's state; there is no background.
//
// The list is supplied by the owner (SetOptions); no script property fills it, and the button has
// no script properties beyond the button base's. Event, after the widget's: "OptionChanged"
// (a WidgetEventArgs whose window is the button), launched when a click changes the selection.
//
// Main thread only.
#pragma once

#include "ox3k/gui/gui_button.h"
#include "ox3k/platform/types.h"

#include <string>
#include <vector>

namespace GUI {

class OptionButton : public ButtonBase {
public:
    explicit OptionButton(const std::string& name);
    ~OptionButton() override;

    const char* GetClassName() const override { return "OptionButton"; }
    // True for "OptionButton" and "ButtonBase".
    bool IsKindOf(const std::string& className) const override;
    // The caption at the left, the selected option at the right; nothing without a font.
    void DrawSelf() override;
    // The widget's click (sound, "Click"); then, with options, the left button selects the next
    // and the right button the previous one, and a change calls OnOptionChanged.
    void OnClick(MouseEventArgs& args) override;

    // Launches "OptionChanged".
    virtual void OnOptionChanged(WidgetEventArgs& args);

    // Replaces the option texts. The selection stays when the new list still has that index,
    // else none is selected; nothing is launched.
    void SetOptions(std::vector<std::u16string> options);
    const std::vector<std::u16string>& GetOptions() const { return m_options; }
    // The index of the selected option, -1 for none.
    i32 GetSelectedIndex() const { return m_selectedIndex; }

private:
    i32 m_selectedIndex = -1;
    std::vector<std::u16string> m_options;
};

} // namespace GUI
