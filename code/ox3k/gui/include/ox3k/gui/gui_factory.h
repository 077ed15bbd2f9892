// GUI::WidgetFactory: makes the widget that a GUI script's header names by its type word
// ("statictext", "Window", ...; letter case does not matter). The GUI server asks it for every
// widget section and for its own root ("Widget").
//
// Each widget kind is registered under its type name with a creator that constructs the class
// from the widget's name. The constructor registers the kinds from one table of the 21 script
// type words in gui_factory.cpp; a word whose class is not in the library yet has no creator
// there, and a kind joins by filling in its creator. A type with no creator is reported as
// unregistered, never guessed at.
//
// The GUI server owns one. Main thread only.
#pragma once

#include "ox3k/platform/text.h"

#include <map>
#include <memory>
#include <string>

namespace GUI {

class Widget;

class WidgetFactory {
public:
    // Builds a new widget of one class from the widget's name.
    using Creator = std::unique_ptr<Widget> (*)(const std::string& name);

    // Registers the library's widget kinds.
    WidgetFactory();
    virtual ~WidgetFactory() = default;
    WidgetFactory(const WidgetFactory&) = delete;
    WidgetFactory& operator=(const WidgetFactory&) = delete;

    // The creator of class T: a new T constructed with the name.
    template <typename T>
    static std::unique_ptr<Widget> Create(const std::string& name)
    {
        return std::make_unique<T>(name);
    }
    // Stores T's creator under the type name unless that name (in any letter case) already has
    // one; the first registration stays, silently.
    template <typename T>
    void RegisterClass(const std::string& type)
    {
        RegisterCreator(type, &Create<T>);
    }
    // RegisterClass with a creator of one's own; a null creator registers nothing.
    void RegisterCreator(const std::string& type, Creator creator);
    // The type name (in any letter case) has a creator.
    bool IsRegistered(const std::string& type) const;

    // A new widget of the type's class named name, logged as "Created new <class> '<name>'";
    // the caller owns it. An unregistered type gives null and the line
    // "WidgetFactory::NewWidget - cannot create widget '<name>' of unregistered class '<type>'".
    std::unique_ptr<Widget> NewWidget(const std::string& type, const std::string& name) const;

private:
    std::map<std::string, Creator, platform::AsciiLessNoCase> m_creators;
};

} // namespace GUI
