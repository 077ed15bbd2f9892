// GUI::MenuBase, GUI::MainMenu, GUI::PopupMenu, GUI::MenuItem and GUI::Tooltip: widget kinds that
// scripts may name ("mainmenu", "popupmenu", "menuitem", "tooltip") and that behave exactly like
// the plain widget: they hold children, take the widget properties, launch the widget events and
// draw nothing of their own. Only their identity differs, so game code can tell them apart with
// GetClassName and IsKindOf (names compared exactly; none answers true for "Widget").
//
// Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <string>

namespace GUI {

// The common base of the two menus.
class MenuBase : public Widget {
public:
    explicit MenuBase(const std::string& name);
    ~MenuBase() override;

    const char* GetClassName() const override { return "MenuBase"; }
    // True for "MenuBase".
    bool IsKindOf(const std::string& className) const override;
};

class MainMenu : public MenuBase {
public:
    explicit MainMenu(const std::string& name);

    const char* GetClassName() const override { return "MainMenu"; }
    // True for "MainMenu" and "MenuBase".
    bool IsKindOf(const std::string& className) const override;
};

class PopupMenu : public MenuBase {
public:
    explicit PopupMenu(const std::string& name);

    const char* GetClassName() const override { return "PopupMenu"; }
    // True for "PopupMenu" and "MenuBase".
    bool IsKindOf(const std::string& className) const override;
};

class MenuItem : public Widget {
public:
    explicit MenuItem(const std::string& name);
    ~MenuItem() override;

    const char* GetClassName() const override { return "MenuItem"; }
    // True for "MenuItem".
    bool IsKindOf(const std::string& className) const override;
};

class Tooltip : public Widget {
public:
    explicit Tooltip(const std::string& name);
    ~Tooltip() override;

    const char* GetClassName() const override { return "Tooltip"; }
    // True for "Tooltip".
    bool IsKindOf(const std::string& className) const override;
};

} // namespace GUI
