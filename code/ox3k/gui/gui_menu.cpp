// The menu and tooltip kinds: identities over the plain widget.
#include "ox3k/gui/gui_menu.h"

namespace GUI {

MenuBase::MenuBase(const std::string& name) : Widget(name) {}

MenuBase::~MenuBase() = default;

// The match is on the exact string and stops here: Widget is not asked, so among the menu kinds
// the chain ends with "MenuBase".
bool MenuBase::IsKindOf(const std::string& className) const
{
    return className == "MenuBase";
}

MainMenu::MainMenu(const std::string& name) : MenuBase(name) {}

bool MainMenu::IsKindOf(const std::string& className) const
{
    // Own name first, then the base: a MainMenu answers to "MainMenu" and "MenuBase", but not to
    // "PopupMenu".
    return className == "MainMenu" || MenuBase::IsKindOf(className);
}

PopupMenu::PopupMenu(const std::string& name) : MenuBase(name) {}

bool PopupMenu::IsKindOf(const std::string& className) const
{
    return className == "PopupMenu" || MenuBase::IsKindOf(className);
}

MenuItem::MenuItem(const std::string& name) : Widget(name) {}

MenuItem::~MenuItem() = default;

bool MenuItem::IsKindOf(const std::string& className) const
{
    // MenuItem derives from Widget, not MenuBase, so asking it for "MenuBase" gives false.
    return className == "MenuItem";
}

Tooltip::Tooltip(const std::string& name) : Widget(name) {}

Tooltip::~Tooltip() = default;

bool Tooltip::IsKindOf(const std::string& className) const
{
    return className == "Tooltip";
}

} // namespace GUI
