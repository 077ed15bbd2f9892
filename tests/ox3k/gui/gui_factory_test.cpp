/*
 * Checks how a widget factory turns a type name into a widget, or into a null result with a log
 * line. The fixture opens a log in a temporary directory and holds a fresh factory for each test.
 * A test registers or requests kinds, then compares the returned pointer, the widget's class name
 * and the lines logged since the previous check. Because reading the log moves a shared position
 * forward, each check must follow the calls whose lines it expects.
 */
#include "ox3k/gui/gui_factory.h"

#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using GUI::WidgetFactory;
using Lines = std::vector<std::string>;

// A kind registered by the tests themselves. Its own class name shows up in the creation log line,
// so a result can be told from a plain Widget.
class ProbeWidget : public GUI::Widget {
public:
    using Widget::Widget;
    const char* GetClassName() const override { return "ProbeWidget"; }
};

// A second class, needed to see which of two registrations under one name won.
class OtherProbe : public GUI::Widget {
public:
    using Widget::Widget;
    const char* GetClassName() const override { return "OtherProbe"; }
};

class WidgetFactoryTest : public ::testing::Test {
protected:
    // The log opens in the constructor body, after every member is built, so m_dir already exists
    // and nothing logged while building the factory lands in this file.
    WidgetFactoryTest() { a_log_open(m_dir / "test.log"); }
    // Runs before the members are destroyed, so the log is closed while its directory still
    // exists.
    ~WidgetFactoryTest() override { a_log_close(); }
    // The messages logged since the last call.
    Lines logged()
    {
        return testing_support::newLogMessages(m_dir / "test.log", m_seen);
    }
    // Builds the expected failure line. The type is quoted in the caller's spelling, so a request
    // for "Checkbox" is not reported as "checkbox".
    static std::string unregistered(const std::string& name, const std::string& type)
    {
        return "WidgetFactory::NewWidget - cannot create widget '" + name + "' of unregistered class '" + type + "'";
    }

    testing_support::TempDir m_dir;
    // Carries the reading position between calls of logged(); a loop can then expect exactly one
    // line per round.
    std::size_t m_seen = 0;
    WidgetFactory factory;
};

// Each GUI server owns its factory: a kind registered on one is unknown to another.
TEST_F(WidgetFactoryTest, KindsRegisteredOnOneFactoryStayInIt)
{
    factory.RegisterClass<ProbeWidget>("probe");
    const WidgetFactory other;
    EXPECT_TRUE(factory.IsRegistered("probe"));
    EXPECT_FALSE(other.IsRegistered("probe"));
    EXPECT_TRUE(other.IsRegistered("widget"));
    EXPECT_EQ(other.NewWidget("probe", "p"), nullptr);
    // Both factories write to the same log, so the line from the other one is read here.
    EXPECT_EQ(logged(), Lines{unregistered("p", "probe")});
}

TEST_F(WidgetFactoryTest, TypeNamesIgnoreLetterCase)
{
    for (const char* type : {"widget", "Widget", "WIDGET", "wIdGeT"}) {
        const std::unique_ptr<GUI::Widget> widget = factory.NewWidget(type, "__root__");
        // Stops the test on null, since the next checks dereference the widget.
        ASSERT_NE(widget, nullptr) << type;
        EXPECT_STREQ(widget->GetClassName(), "Widget") << type;
        EXPECT_EQ(widget->GetName(), "__root__") << type;
        // The line carries the class name, not the requested spelling: "wIdGeT" still logs
        // "Widget".
        EXPECT_EQ(logged(), Lines{"Created new Widget '__root__'"}) << type;
    }
}

TEST_F(WidgetFactoryTest, UnregisteredTypesGiveNullAndOneLine)
{
    struct Case {
        const char* type;
        const char* name;
    };
    const Case cases[] = {
        {"button", "auto0003"},      // an abstract kind has no type name
        {"style", "Ok"},             // a top-level word used inside a widget section
        {"", "empty"},
        {"widget2", "w"},
        {"buttonbase", "b"},
        {"scrollcontainer", "s"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(factory.IsRegistered(c.type)) << c.type;
        EXPECT_EQ(factory.NewWidget(c.type, c.name), nullptr) << c.type;
        // One line for two calls: IsRegistered logs nothing, only NewWidget does.
        EXPECT_EQ(logged(), Lines{unregistered(c.name, c.type)}) << c.type;
    }
}

// Every type word a script may use makes its own class once that kind is in the library, and
// until then is reported as unregistered; the plain widget is always there.
TEST_F(WidgetFactoryTest, ScriptTypeWordsMakeTheirClassOrAreReported)
{
    struct Case {
        const char* type;
        const char* className;
    };
    const Case cases[] = {
        {"checkbox", "Checkbox"}, {"editbox", "Editbox"}, {"imagebutton", "ImageButton"}, {"listbox", "Listbox"},
        {"mainmenu", "MainMenu"}, {"menuitem", "MenuItem"}, {"optionbutton", "OptionButton"},
        {"popupmenu", "PopupMenu"}, {"radiobutton", "RadioButton"}, {"scrollbar", "Scrollbar"}, {"shape", "Shape"},
        {"slider", "Slider"}, {"spinner", "Spinner"}, {"staticanim", "StaticAnim"}, {"staticimage", "StaticImage"},
        {"statictext", "StaticText"}, {"stylebutton", "StyleButton"}, {"tooltip", "Tooltip"}, {"widget", "Widget"},
        {"window", "Window"}, {"memo", "Memo"},
    };
    EXPECT_TRUE(factory.IsRegistered("widget"));
    for (const Case& c : cases) {
        // Written as the class name: the same kind.
        for (const std::string& type : {std::string(c.type), std::string(c.className)}) {
            const std::unique_ptr<GUI::Widget> widget = factory.NewWidget(type, "x1");
            // Both answers must agree whether or not the kind is in the library, so the table
            // holds in either state.
            EXPECT_EQ(factory.IsRegistered(type), widget != nullptr) << type;
            if (widget) {
                EXPECT_STREQ(widget->GetClassName(), c.className) << type;
                EXPECT_EQ(logged(), Lines{"Created new " + std::string(c.className) + " 'x1'"}) << type;
            } else {
                EXPECT_EQ(logged(), Lines{unregistered("x1", type)}) << type;
            }
        }
    }
}

TEST_F(WidgetFactoryTest, FirstRegistrationOfANameStays)
{
    factory.RegisterClass<ProbeWidget>("probe");
    factory.RegisterClass<OtherProbe>("PROBE");  // the same name in other letters: kept silently
    // "widget" is registered from construction, so this one comes second and loses, as the plain
    // widget below shows.
    factory.RegisterClass<ProbeWidget>("Widget");
    // A null creator is dropped without a log line and leaves the name unregistered.
    factory.RegisterCreator("nothing", nullptr);
    EXPECT_EQ(logged(), Lines{});
    EXPECT_FALSE(factory.IsRegistered("nothing"));

    const std::unique_ptr<GUI::Widget> probe = factory.NewWidget("Probe", "p");
    ASSERT_NE(probe, nullptr);
    EXPECT_STREQ(probe->GetClassName(), "ProbeWidget");
    // Checks the real type, since the class name alone is just a string.
    EXPECT_NE(dynamic_cast<ProbeWidget*>(probe.get()), nullptr);
    EXPECT_EQ(logged(), Lines{"Created new ProbeWidget 'p'"});

    const std::unique_ptr<GUI::Widget> plain = factory.NewWidget("widget", "w");
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->GetClassName(), "Widget");
    EXPECT_EQ(logged(), Lines{"Created new Widget 'w'"});
}

} // namespace
