#include "spygame/base/res_loader.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/util/a_locale.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The loading screen of the tests: its bar is 202 pixels wide, so that a quarter of it rounds up.
constexpr const char* kScript = R"(
Widget LoadingScreen
{
    AreaRect  0 0 640 480
    StaticImage ColoredInlay
    {
        AreaRect     0 0 640 480
        NormalImage  inlay:LoadingScreen
    }
    Widget Frame
    {
        AreaRect  0 300 640 100
        StaticImage ProgressBar
        {
            AreaRect     100 80 202 20
            NormalImage  bar:LoadingScreen
        }
    }
    StaticText LoadMenu
    {
        AreaRect  0 0 200 20
    }
    StaticText LoadMenuBlood
    {
        AreaRect  0 20 200 20
    }
    StaticText LoadInvText
    {
        AreaRect  0 40 200 20
    }
    Widget InvNumberFrame
    {
        AreaRect  0 60 300 40
        StaticText InvNumber
        {
            AreaRect  0 0 300 40
        }
    }
}
)";

class ResLoaderTest : public game_testing::ResourceTest {
protected:
    ResLoaderTest()
    {
        write("gui/LoadingScreen.agui", kScript);
        png("images/LoadingScreen/bar.png", 4, 4);
        write("images/LoadingScreen/_images.list", "bar.png 8888 8888\n");
        png("language/Images/LoadingScreen/inlay.png", 4, 4);
        write("language/Images/LoadingScreen/_images.list", "inlay.png 8888 8888\n");
        write("language/Text/Main.txt",
            "inv_load_nomer = \"Case %d: %s\"\ninv_name_3 = \"The Lost Key\"\ninv_name_Ferry = \"The Night Ferry\"\n");
        test.engine.locale().loadFile("language:Text/Main.txt");
        gui = &test.engine.startGui();
        hub = std::make_unique<CResManager>(test.engine);
        logged();
    }
    ~ResLoaderTest() override
    {
        loader.reset();
        hub.reset();
        test.engine.stopGui();
    }

    GUI::Widget* widget(const char* name) const { return gui->GetRoot()->GetChild(name, true); }
    bool visible(const char* name) const { return widget(name) && widget(name)->IsVisible(true); }
    // The three pictures weighing 100, 100 and 200 parts, queued; each takes 60 ms to load.
    void queueThreePictures()
    {
        png("images/a.png", 8, 8, 2048);
        png("images/b.png", 8, 8, 2048);
        png("images/c.png", 8, 8, 4096);
        write("images/_images.list", "a.png 8888 8888\nb.png 8888 8888\nc.png 8888 8888\n");
        hub->SetItemHook([this](const std::string&) { clock.advanceMs(60); });
        hub->ClearTasks();
        hub->GetImageManager()->AddListToTask("images:_images.list", "");
    }

    GUI::Server* gui = nullptr;
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CResLoader> loader = std::make_unique<CResLoader>();
};

TEST_F(ResLoaderTest, InitBuildsTheHiddenScreenOnce)
{
    EXPECT_EQ(loader->GetState(), CResLoader::StateConstructed);
    EXPECT_EQ(CResLoader::getSingleton(), loader.get());
    loader->Init(*hub, *gui);
    EXPECT_EQ(loader->GetState(), CResLoader::StateReady);
    ASSERT_NE(loader->GetWindow(), nullptr);
    EXPECT_EQ(loader->GetWindow(), widget("LoadingScreen"));
    EXPECT_FALSE(loader->GetWindow()->IsVisible(true));
    // Its pictures, from the game's list and the language's, in their group; the queue is left
    // empty.
    EXPECT_TRUE(hub->GetImageManager()->HasImage("bar", "LoadingScreen"));
    EXPECT_TRUE(hub->GetImageManager()->HasImage("inlay", "LoadingScreen"));
    EXPECT_FALSE(hub->GetImageManager()->HasTasks());

    const std::size_t children = gui->GetRoot()->GetChildren().size();
    loader->Init(*hub, *gui);  // a second time: nothing
    EXPECT_EQ(gui->GetRoot()->GetChildren().size(), children);
}

TEST_F(ResLoaderTest, GoesThroughItsStatesAndReportsTheEndOnce)
{
    loader->Show(CResLoader::kNoInvestigation);  // before Init: nothing
    loader->Start();
    EXPECT_EQ(loader->Update(0.02f), CResLoader::StateConstructed);
    loader->Init(*hub, *gui);
    loader->Start();  // not shown: nothing
    EXPECT_EQ(loader->GetState(), CResLoader::StateReady);

    queueThreePictures();
    loader->Show(CResLoader::kNoInvestigation);
    EXPECT_EQ(loader->GetState(), CResLoader::StateShown);
    EXPECT_TRUE(visible("LoadingScreen"));
    loader->Start();
    EXPECT_EQ(loader->GetState(), CResLoader::StateLoading);
    loader->Show(3);  // while loading: nothing
    EXPECT_FALSE(visible("LoadInvText"));

    std::vector<int> states;
    for (int frame = 0; frame < 5; ++frame)
        states.push_back(loader->Update(0.02f));
    EXPECT_EQ(states, (std::vector<int>{3, 3, 4, 1, 1}));
    // The caller hides the window; a new loading may begin in the frame after the end.
    EXPECT_TRUE(visible("LoadingScreen"));
}

// The bar grows from nothing to the width of the script, each step to the nearest pixel, and the
// inlay fades in with it.
TEST_F(ResLoaderTest, TheBarAndTheInlayFollowTheProgress)
{
    loader->Init(*hub, *gui);
    queueThreePictures();
    loader->Show(CResLoader::kNoInvestigation);
    GUI::Widget* bar = widget("ProgressBar");
    GUI::Widget* inlay = widget("ColoredInlay");
    ASSERT_TRUE(bar && inlay);
    EXPECT_EQ(bar->GetArea().width, 0);
    EXPECT_EQ(bar->GetArea().height, 20);
    EXPECT_EQ(inlay->GetAlpha(true), 0.0f);
    loader->Start();

    struct Expected {
        u16 width;
        float alpha;
    };
    const Expected expected[] = {{51, 0.25f}, {101, 0.5f}, {202, 1.0f}};  // 50.5, 101, 202
    for (const Expected& e : expected) {
        loader->Update(0.02f);
        EXPECT_EQ(bar->GetArea().x, 100);
        EXPECT_EQ(bar->GetArea().y, 80);
        EXPECT_EQ(bar->GetArea().width, e.width);
        EXPECT_EQ(bar->GetArea().height, 20);
        EXPECT_FLOAT_EQ(inlay->GetAlpha(true), e.alpha);
    }
    EXPECT_EQ(loader->GetState(), CResLoader::StateDone);

    // Shown again for the next loading: the bar starts empty.
    loader->Show(CResLoader::kNoInvestigation);
    EXPECT_EQ(bar->GetArea().width, 0);
    EXPECT_EQ(inlay->GetAlpha(true), 0.0f);
}

// Nothing weighed to load is a full bar at once, not a bar of 0 / 0.
TEST_F(ResLoaderTest, NothingToLoadIsAFullBar)
{
    loader->Init(*hub, *gui);
    hub->ClearTasks();
    loader->Show(CResLoader::kNoInvestigation);
    loader->Start();
    EXPECT_EQ(loader->Update(0.02f), CResLoader::StateDone);
    EXPECT_EQ(widget("ProgressBar")->GetArea().width, 202);
    EXPECT_EQ(widget("ColoredInlay")->GetAlpha(true), 1.0f);
}

TEST_F(ResLoaderTest, TheGamesLoadingAndAnInvestigationsShowTheirOwnTexts)
{
    loader->Init(*hub, *gui);
    loader->Show(CResLoader::kNoInvestigation);
    EXPECT_TRUE(visible("LoadMenu") && visible("LoadMenuBlood"));
    EXPECT_FALSE(visible("LoadInvText") || visible("InvNumberFrame"));
    EXPECT_EQ(widget("InvNumber")->GetText(), u"");

    loader->Start();
    loader->Update(0.02f);
    logged();
    loader->Show(3);
    EXPECT_FALSE(visible("LoadMenu") || visible("LoadMenuBlood"));
    EXPECT_TRUE(visible("LoadInvText") && visible("InvNumberFrame"));
    EXPECT_EQ(widget("InvNumber")->GetText(), u"Case 3: The Lost Key");
    // Laid out at once, without a GUI update, so that it is drawn.
    EXPECT_FALSE(dynamic_cast<GUI::StaticText&>(*widget("InvNumber")).IsLayoutDirty());
    // The title's font is the GUI's "blair" (the tests' script has none).
    EXPECT_TRUE(loggedLine("Server::GetFont - font 'blair' not found!"));

    // An investigation without a name of its own: the table says so and the name is empty.
    loader->Start();
    loader->Update(0.02f);
    loader->Show(4);
    EXPECT_EQ(widget("InvNumber")->GetText(), u"Case 4: ");
    EXPECT_TRUE(loggedLine("aLocaleServer. String [inv_name_4] not found"));
}

// The title follows the investigation wherever the list puts it: the text keyed by its name in
// the list, before the one of its number; the number's when the texts give it no title of its own.
TEST_F(ResLoaderTest, AnInvestigationIsTitledByItsNameInTheListBeforeItsNumber)
{
    loader->Init(*hub, *gui);
    const struct {
        int number;
        const char* name;
        const char16_t* title;
    } cases[] = {
        {3, "Ferry", u"Case 3: The Night Ferry"},
        {1, "Ferry", u"Case 1: The Night Ferry"},
        {3, "Cellar", u"Case 3: The Lost Key"},
        {3, "", u"Case 3: The Lost Key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loader->Show(c.number, c.name);
        EXPECT_EQ(widget("InvNumber")->GetText(), c.title);
        EXPECT_EQ(CResLoader::InvestigationName(*hub, c.number, c.name), std::u16string(c.title).substr(8));
        loader->Start();
        loader->Update(0.02f);
    }
    logged();
}

// The title's text is data: one integer and one string conversion are filled, whatever their
// order; nothing else in it is a conversion, and it never grows past its buffer.
TEST(InvestigationTitle, FillsOneNumberAndOneNameAndCopiesTheRest)
{
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"Case %d: %s", u"Case 7: Lost Key"},
        {u"%s, case %i", u"Lost Key, case 7"},                   // either order
        {u"No. %03d [%-10s]", u"No. 007 [Lost Key  ]"},          // flags, width
        {u"%.3s %5u %x %X", u"Los     7 %x %X"},                 // precision; only the first number
        {u"%ld %ls %hs %S", u"7 Lost Key %hs %S"},               // length letters are dropped
        {u"%s %s %d %d", u"Lost Key %s 7 %d"},                   // a second of each stays text
        {u"%n %p %c %f %e %g %*d %.*s %d", u"%n %p %c %f %e %g %*d %.*s 7"},
        {u"100%% sure: %d", u"100% sure: 7"},
        {u"%", u"%"},
        {u"Case %", u"Case %"},
        {u"%-", u"%-"},
        {u"%I64d and %s", u"7 and Lost Key"},
        {u"", u""},
        {u"No conversions at all", u"No conversions at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CResLoader::FormatInvestigationTitle(c.text, 7, u"Lost Key"), c.expected)
            << std::string(c.text.begin(), c.text.end());
}

TEST(InvestigationTitle, IsCutToItsBuffer)
{
    const std::size_t most = CResLoader::kTitleCapacity - 1;
    const std::u16string longName(1000, u'n');
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(u"Case %d: %s", 7, longName), u"Case 7: " + longName.substr(0, most - 8));
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(std::u16string(1000, u'x') + u"%d", 7, u"").size(), most);
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(u"%999999999d", 7, u"").size(), most);
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(u"%.999999999d|%s", 7, u"n").size(), most);
    // A character in two units that the cut would halve is left out whole.
    const std::u16string text = std::u16string(most - 1, u'x') + u"\U0001F50D";
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(text, 7, u""), std::u16string(most - 1, u'x'));
    EXPECT_EQ(CResLoader::FormatInvestigationTitle(std::u16string(most - 2, u'x') + u"\U0001F50D", 7, u"").size(), most);
}

} // namespace
