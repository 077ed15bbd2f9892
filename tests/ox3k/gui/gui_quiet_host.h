// A widget host that has nothing: every lookup gives null and every notice is dropped. Tests of
// widgets on their own derive from it and answer or record only what they look at; a widget
// takes it with SetHost (its subtree and children added later with it).
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <string>

namespace gui_testing {

class QuietHost : public GUI::WidgetHost {
public:
    aFont* GetFont(const std::string&) override { return nullptr; }
    GUI::Region* GetRegion(const std::string&) override { return nullptr; }
    aImage* GetImage(const std::string&) override { return nullptr; }
    GUI::Style* GetStyle(const std::string&) override { return nullptr; }
    const std::u16string* FindText(const std::string&) override { return nullptr; }
    aGraphServer* GetGraphServer() override { return nullptr; }
    GUI::Widget* GetRoot() const override { return nullptr; }
    aSound* NewSound(const std::string&) override { return nullptr; }
    void ReleaseSound(aSound*) override {}
    void GetRegionSize(const GUI::Region&, u32& width, u32& height) override { width = height = 0; }
    bool RegionContains(const GUI::Region&, u32, u32) override { return false; }
    void SetFocus(GUI::Widget*) override {}
    void ResetFocusAndHover() override {}
    void SetMouseCursor(const std::string&) override {}
};

} // namespace gui_testing
