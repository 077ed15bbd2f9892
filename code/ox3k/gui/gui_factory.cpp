/*
 * Creates widgets from the type words used in scripts, through a map from word to creator
 * function. The constructor fills the map from the kKinds table, and RegisterCreator accepts
 * further words. NewWidget looks up the word, calls the creator with the widget's name and hands
 * ownership to the caller. An unknown word is logged and gives null, so the result has to be
 * tested.
 */
#include "ox3k/gui/gui_factory.h"

#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_editbox.h"
#include "ox3k/gui/gui_listbox.h"
#include "ox3k/gui/gui_memo.h"
#include "ox3k/gui/gui_menu.h"
#include "ox3k/gui/gui_option_button.h"
#include "ox3k/gui/gui_shape.h"
#include "ox3k/gui/gui_spinner.h"
#include "ox3k/gui/gui_static_anim.h"
#include "ox3k/gui/gui_image_button.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_window.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"

namespace GUI {

namespace {

// One row of the table: a word and the function that builds its widget. A new kind needs a row
// here and the include for its class.
struct Kind {
    const char* type;
    WidgetFactory::Creator create;  // null until the class exists in the library
};

// Every type word a script may use, in registration order. A word without a creator reads as
// an unregistered type, so a script naming a kind the library lacks skips that section.
const Kind kKinds[] = {
    {"checkbox", &WidgetFactory::Create<Checkbox>},
    {"editbox", &WidgetFactory::Create<Editbox>},
    {"imagebutton", &WidgetFactory::Create<ImageButton>},
    {"listbox", &WidgetFactory::Create<Listbox>},
    {"mainmenu", &WidgetFactory::Create<MainMenu>},
    {"menuitem", &WidgetFactory::Create<MenuItem>},
    {"optionbutton", &WidgetFactory::Create<OptionButton>},
    {"popupmenu", &WidgetFactory::Create<PopupMenu>},
    {"radiobutton", &WidgetFactory::Create<RadioButton>},
    {"scrollbar", &WidgetFactory::Create<Scrollbar>},
    {"shape", &WidgetFactory::Create<Shape>},
    {"slider", &WidgetFactory::Create<Slider>},
    {"spinner", &WidgetFactory::Create<Spinner>},
    {"staticanim", &WidgetFactory::Create<StaticAnim>},
    {"staticimage", &WidgetFactory::Create<StaticImage>},
    {"statictext", &WidgetFactory::Create<StaticText>},
    {"stylebutton", &WidgetFactory::Create<StyleButton>},
    {"tooltip", &WidgetFactory::Create<Tooltip>},
    {"widget", &WidgetFactory::Create<Widget>},
    {"window", &WidgetFactory::Create<Window>},
    {"memo", &WidgetFactory::Create<Memo>},
};

} // namespace

WidgetFactory::WidgetFactory()
{
    for (const Kind& kind : kKinds)
        RegisterCreator(kind.type, kind.create);
}

void WidgetFactory::RegisterCreator(const std::string& type, Creator creator)
{
    // A null creator is dropped, so NewWidget can call what it finds without a test. emplace does
    // not overwrite: the first creator registered for a word stays.
    if (creator)
        m_creators.emplace(type, creator);
}

bool WidgetFactory::IsRegistered(const std::string& type) const
{
    return m_creators.find(type) != m_creators.end();
}

std::unique_ptr<Widget> WidgetFactory::NewWidget(const std::string& type, const std::string& name) const
{
    const auto creator = m_creators.find(type);
    if (creator == m_creators.end()) {
        a_log("WidgetFactory::NewWidget - cannot create widget '%s' of unregistered class '%s'", name.c_str(), type.c_str());
        return nullptr;
    }
    std::unique_ptr<Widget> widget = creator->second(name);
    // A creator may itself return null, which is passed on without a log line.
    if (!widget)
        return nullptr;
    // Asked of the finished object, so the log shows the class it reports and not the word from
    // the script.
    const std::string className = widget->GetClassName();
    a_log("Created new %s '%s'", className.c_str(), name.c_str());
    return widget;
}

} // namespace GUI
