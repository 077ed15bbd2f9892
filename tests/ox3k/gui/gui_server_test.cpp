// The GUI server's scripts and shared resources: the root, the sections of a script, widget
// headers and templates, the order in which widgets are filled and initialised, and lookups.
#include "gui_server_fixture.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_cursor.h"
#include "ox3k/gui/gui_factory.h"
#include "ox3k/gui/gui_region.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/platform/key_codes.h"
#include "wav.h"

#include "image_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using gui_testing::Lines;

Lines g_journal;

// A 1-bit BMP of a disc filling a size x size square (bit 1 inside). The demo's "round.bmp"
// region is this at 32 pixels.
std::string discBitmap(int size)
{
    return ox3k_tools::encodeMaskBmp(ox3k_tools::discMask(size));
}

// A widget kind ("recorder") that writes its fill and initialisation into g_journal: the end
// of each fill with the texts its Tag and Visible properties ended with.
class Recorder : public GUI::Widget {
public:
    explicit Recorder(const std::string& name) : Widget(name) {}
    void BeginFillProperties() override
    {
        g_journal.push_back("begin " + GetName());
        Widget::BeginFillProperties();
    }
    void EndFillProperties() override
    {
        g_journal.push_back("end " + GetName() + " Tag=" + Get("Tag") + " Visible=" + Get("Visible"));
        Widget::EndFillProperties();
    }
    void Initialize() override
    {
        g_journal.push_back("init " + GetName());
        Widget::Initialize();
    }
};

class ServerScriptTest : public gui_testing::ServerTest {
protected:
    ServerScriptTest()
    {
        server->GetFactory().RegisterClass<Recorder>("recorder");
        g_journal.clear();
    }
    Lines journal()
    {
        Lines out;
        out.swap(g_journal);
        return out;
    }
    GUI::Widget* child(const std::string& name) { return server->GetRoot()->GetChild(name); }
    // The names of the root's subtree, depth-first in creation order.
    Lines tree()
    {
        Lines names;
        std::vector<const GUI::Widget*> stack{server->GetRoot()};
        while (!stack.empty()) {
            const GUI::Widget* w = stack.back();
            stack.pop_back();
            names.push_back(w->GetName());
            const auto& kids = w->GetChildren();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
        return names;
    }
};

TEST_F(ServerScriptTest, TheRootCoversTheBackBufferAndTheServerIsTheSingletonAndTheRootsHost)
{
    GUI::Widget* root = server->GetRoot();
    EXPECT_EQ(root->GetName(), "__root__");
    EXPECT_STREQ(root->GetClassName(), "Widget");
    EXPECT_EQ(root->GetWidth(), 640);
    EXPECT_EQ(root->GetHeight(), 480);
    EXPECT_EQ(aSingleton<GUI::Server>::getSingleton(), server);
    EXPECT_EQ(test.engine.gui(), server);
    EXPECT_EQ(root->GetHost(), server);
    EXPECT_EQ(server->GetGraphServer(), test.engine.graph());
    EXPECT_TRUE(loggedLine("Created new Widget '__root__'"));
    test.engine.stopGui();
    server = nullptr;
    EXPECT_EQ(aSingleton<GUI::Server>::getSingleton(), nullptr);
}

TEST_F(ServerScriptTest, TheServerHostsTheWidgetsItMakesAndTheChildrenAddedUnderThem)
{
    load("recorder Aa\n{\n  recorder Aa1\n  {\n  }\n}\n");
    EXPECT_EQ(child("Aa")->GetHost(), server);
    EXPECT_EQ(child("Aa1")->GetHost(), server);
    // A widget the program makes itself takes the host when it joins the tree, with its subtree.
    auto* later = new GUI::Widget("Later");
    later->AddChild(new GUI::Widget("LaterChild"));
    EXPECT_EQ(later->GetHost(), nullptr);
    child("Aa1")->AddChild(later);
    EXPECT_EQ(later->GetHost(), server);
    EXPECT_EQ(child("LaterChild")->GetHost(), server);
}

// A widget's text is the text of that key in the engine's text tables (default group), or the
// text itself when no table has the key.
TEST_F(ServerScriptTest, TextsAreLookedUpInTheEnginesTextTables)
{
    const std::string table = "GREETING = \"Hello\\nthere\"\n";
    const std::string roomTable = "NOTE = \"in a room's group\"\n";
    test.engine.locale().parseText(table.data(), static_cast<u32>(table.size()), "gs:texts.txt");
    test.engine.locale().parseText(roomTable.data(), static_cast<u32>(roomTable.size()), "gs:room.txt", "room");
    load("recorder Aa\n{\nText GREETING\n}\nrecorder Bb\n{\nText NOTE\n}\nrecorder Cc\n{\nText Plain words\n}\n");
    EXPECT_EQ(child("Aa")->GetText(), u"Hello\nthere");
    EXPECT_EQ(child("Bb")->GetText(), u"NOTE");
    EXPECT_EQ(child("Cc")->GetText(), u"Plain words");
}

// A widget kept alive when the server goes (delete-with-parent off) loses its host, so its own
// destruction later hands nothing back to the destroyed server (AddressSanitizer would report
// the use of freed memory).
TEST_F(ServerScriptTest, AWidgetKeptThroughTheServersEndLosesItsHost)
{
    test.engine.startSound();
    testing_support::writeFile(dir / "gs/click.wav", testing_support::wavBytes(22050, 2000));
    test.engine.sounds()->LoadFile("gs:", "click.wav 1", "");
    load("recorder Kept\n{\nSoundClick click\n  recorder Inner\n  {\n  }\n}\n");
    GUI::Widget* kept = child("Kept");
    GUI::Widget* inner = child("Inner");
    ASSERT_NE(kept->GetClickSound(), nullptr);
    kept->SetDeleteWithParent(false);

    test.engine.stopGui();
    server = nullptr;
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetHost(), nullptr);
    EXPECT_EQ(inner->GetHost(), nullptr);
    // What would ask the host now asks nobody.
    GUI::MouseEventArgs move;
    kept->OnMouseMove(move);
    kept->OnMouseDown(move);
    delete kept;
}

TEST_F(ServerScriptTest, FillOrderIsTemplatesThenBodyLinesAndChildrenBeforeTheirParent)
{
    load("template Hidden\n{\nVisible 0\nTag 1\n}\n"
         "template Tagged\n{\nTag 5\n}\n"
         "recorder Parent <Hidden>\n{\nVisible 1\n"
         "  recorder Child <Hidden> <Tagged>\n  {\n  }\n"
         "Tag 2\n}\n");
    EXPECT_EQ(journal(), (Lines{
        "begin Parent", "begin Child", "end Child Tag=5 Visible=0", "end Parent Tag=2 Visible=1",
        "init Parent", "init Child"}));
    EXPECT_TRUE(child("Parent")->IsVisible());
    EXPECT_FALSE(child("Child")->IsVisible(true));
    EXPECT_EQ(child("Parent")->GetTag(), 2);
    EXPECT_EQ(child("Child")->GetParent(), child("Parent"));
    // A name only sets the empty text, which reads as 0.
    load("recorder Empty\n{\nTag 9\nTag\n}\n");
    EXPECT_EQ(child("Empty")->GetTag(), 0);
}

TEST_F(ServerScriptTest, WidgetHeaders)
{
    struct Case {
        const char* header;
        const char* name;   // of the new widget
        Lines logged;       // beside the factory's line
        const char* tag;    // the Tag text it ended with
    };
    const Case cases[] = {
        {"recorder", "auto0000", {}, ""},
        {"recorder x <T1>", "auto0001", {"Server - invalid template parameter 1"}, "1"},
        {"recorder <T1>", "auto0002", {}, "1"},
        {"recorder Named <T1> <T2>", "Named", {}, "2"},
        {"recorder Other <T2> bogus <> <T1> <Nope>",
            "Other",
            {"Server - invalid template parameter 2", "Server - invalid template parameter 3",
                "Server::ApplyTemplate - template 'Nope' not found"},
            "1"},
        {"Recorder ab", "ab", {}, ""},
    };
    load("template T1\n{\nTag 1\n}\ntemplate T2\n{\nTag 2\n}\n");
    logged();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        journal();
        server->load(script("h.agui", std::string(c.header) + "\n{\n}\n"));
        Lines lines = logged();
        Lines own;
        for (const std::string& line : lines)
            if (line.rfind("GUI script", 0) != 0 && line.rfind("Created new", 0) != 0)
                own.push_back(line);
        EXPECT_EQ(own, c.logged);
        EXPECT_EQ(journal(), (Lines{std::string("begin ") + c.name, std::string("end ") + c.name + " Tag=" + c.tag + " Visible="}));
    }
}

TEST_F(ServerScriptTest, AnUnknownTypeSkipsItsSectionWithItsChildrenButUsesANumber)
{
    load("recorder Aa\n{\n  fontlist\n  {\n    recorder Lost\n    {\n    }\n  }\n  recorder Bb\n  {\n  }\n}\n"
         "recorder\n{\n}\n");
    EXPECT_EQ(tree(), (Lines{"__root__", "Aa", "Bb", "auto0001"}));
    EXPECT_TRUE(loggedLine("WidgetFactory::NewWidget - cannot create widget 'auto0000' of unregistered class 'fontlist'"));
    // Unnamed widgets are numbered across scripts, the skipped ones included.
    load("button\n{\n}\nrecorder\n{\n}\n");
    EXPECT_EQ(tree(), (Lines{"__root__", "Aa", "Bb", "auto0001", "auto0003"}));
}

TEST_F(ServerScriptTest, ResourceSections)
{
    // A region file that is not a bitmap still makes a region, without a mask.
    testing_support::writeFile(dir / "gs/bad.bmp", "not a bitmap");
    load("fontlist\n{\nMain gs:none.ini\nMain gs:other.ini\nshort\n}\n"
         "fontlist\n{\nSecond gs:none.ini extra\n}\n"
         "regionlist\n{\nBad gs:bad.bmp\nBad gs:bad.bmp\n}\n"
         "style Frame\n{\n}\nstyle Frame\n{\nImage x\n}\nstyle\n{\n}\n"
         "cursor Hand\n{\nNumFrames 2\nHotSpot 3 4\n}\ncursor Hand\n{\nHotSpot 9 9\n}\ncursor\n{\n}\n"
         "template T\n{\nTag 1\n  recorder Nested\n  {\n  }\n}\ntemplate T\n{\nTag 2\n}\ntemplate\n{\n}\n");
    const Lines lines = logged();
    for (const char* expected : {"Server - font with name 'Main' already exists", "Region::LoadFromBitmap - invalid bitmap file 'gs:bad.bmp'",
             "Server - region with name 'Bad' already exists", "Server - style 'Frame' already exists",
             "Server - style name not specified in section header", "Server - mouse cursor 'Hand' already exists",
             "Server - mouse cursor name not specified in section header", "Server - template 'T' already exists",
             "Server. Template name not specified section header"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // The duplicate style's body was skipped whole: nothing tried to set "Image".
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PropertySet::Set - property 'Image' not found"), 0);

    EXPECT_NE(server->GetFont("main"), nullptr);
    EXPECT_NE(server->GetFont("SECOND"), nullptr);
    GUI::Region* region = server->GetRegion("bad");
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(region->HasMask());
    EXPECT_NE(server->GetStyle("frame"), nullptr);
    GUI::MouseCursor* hand = server->GetMouseCursor("HAND");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->GetHotSpotX(), 3);
    EXPECT_EQ(hand->GetHotSpotY(), 4);
    // Nested sections exist only in widget sections: the template kept only its own line.
    EXPECT_EQ(child("Nested"), nullptr);
    GUI::Widget probe("probe");
    server->ApplyTemplate("t", probe);
    EXPECT_EQ(probe.Get("Tag"), "1");
    logged();

    EXPECT_EQ(server->GetFont("nope"), nullptr);
    EXPECT_EQ(server->GetRegion("nope"), nullptr);
    EXPECT_EQ(server->GetStyle("nope"), nullptr);
    EXPECT_EQ(server->GetMouseCursor("nope"), nullptr);
    EXPECT_EQ(server->GetImage("nope"), nullptr);
    EXPECT_EQ(server->NewSound("nope"), nullptr);
    EXPECT_EQ(logged(), (Lines{"Server::GetFont - font 'nope' not found!", "Server::GetRegion - region 'nope' not found!",
                            "Server::GetStyle - style 'nope' not found!",
                            "Server::GetMouseCursor - mouse cursor 'nope' not found!",
                            "GUI::Server::GetImage - image \"nope\" not found!",
                            "Server::NewSound - sound 'nope' not found!"}));
}

TEST_F(ServerScriptTest, InitializationVisitsParentsFirstAndChildrenLastCreatedFirst)
{
    load("recorder Aa\n{\n  recorder Aa1\n  {\n  }\n  recorder Aa2\n  {\n    recorder Aa21\n    {\n    }\n  }\n}\n"
         "recorder Bb\n{\n}\n");
    Lines inits;
    for (const std::string& line : journal())
        if (line.rfind("init ", 0) == 0)
            inits.push_back(line.substr(5));
    EXPECT_EQ(inits, (Lines{"Bb", "Aa", "Aa2", "Aa21", "Aa1"}));
    // A second script adds to the same tree, and every widget is initialised again.
    load("recorder Cc\n{\n}\n");
    inits.clear();
    for (const std::string& line : journal())
        if (line.rfind("init ", 0) == 0)
            inits.push_back(line.substr(5));
    EXPECT_EQ(inits, (Lines{"Cc", "Bb", "Aa", "Aa2", "Aa21", "Aa1"}));
}

TEST_F(ServerScriptTest, InitializeWidgetsResetsTheInputState)
{
    load("recorder Aa\n{\nAreaRect 10 10 50 50\n}\n");
    frame(20, 20);
    frame(20, 20, {0});
    EXPECT_EQ(server->GetHoverWidget(), child("Aa"));
    EXPECT_EQ(server->GetPressedButton(), GUI::Server::ButtonLeft);
    server->InitializeWidgets();
    EXPECT_EQ(server->GetHoverWidget(), nullptr);
    EXPECT_EQ(server->GetPressedButton(), GUI::Server::NoButton);
    EXPECT_EQ(server->GetRepeatingKey(), -1);
}

TEST_F(ServerScriptTest, SoundsAreClonedToBeKeptThroughStopAll)
{
    test.engine.startSound();
    aSoundManager& sounds = *test.engine.sounds();
    testing_support::writeFile(dir / "gs/click.wav", testing_support::wavBytes(22050, 2000));
    sounds.LoadFile("gs:", "click.wav 1", "");
    aSound* clone = server->NewSound("click");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, sounds.GetSound("click"));
    std::string name, group;
    EXPECT_FALSE(sounds.FindSoundName(clone, name, group));  // a clone, not a stored sound
    server->ReleaseSound(clone);
    EXPECT_FALSE(sounds.ReleaseClone(clone));  // already given back
}

TEST_F(ServerScriptTest, MouseCursorsAreShownOneAtATime)
{
    load("cursor default\n{\n}\ncursor hand\n{\n}\nrecorder A\n{\nAreaRect 10 10 50 50\nCursor hand\n}\n");
    GUI::MouseCursor* arrow = server->GetMouseCursor("default");
    GUI::MouseCursor* hand = server->GetMouseCursor("hand");
    frame(5, 5);
    frame(20, 20);  // the move over A shows its cursor
    EXPECT_EQ(server->GetCurrentMouseCursor(), hand);
    EXPECT_TRUE(hand->IsShown());
    server->SetMouseCursor("default");
    EXPECT_TRUE(arrow->IsShown());
    EXPECT_FALSE(hand->IsShown());
    logged();
    server->SetMouseCursor("");
    server->SetMouseCursor("missing");
    EXPECT_EQ(server->GetCurrentMouseCursor(), arrow);
    EXPECT_EQ(logged(), (Lines{"Server::GetMouseCursor - mouse cursor 'missing' not found!"}));
}

// The demo GUI script of the sample: it reads with the demo's region (made here, as the sample's
// build makes it) and a stand-in for the sample's font; every widget it creates is logged.
TEST_F(ServerScriptTest, TheDemoScriptLoads)
{
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path() / "../../../demo/GameData/Language/English/GUI/sample.agui";
    std::filesystem::create_directories(dir / "gui");
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(source, dir / "gui/sample.agui");
    testing_support::writeFile(dir / "gui/round.bmp", discBitmap(32));
    testing_support::writeFile(dir / "fonts/sample.ini",
        "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = sample.png\nCharSpacing = 0\n[Charlist]\n41 = 1 1 8 12 0 0\n");
    testing_support::writeFile(dir / "click.wav", testing_support::wavBytes(22050, 2000));
    test.engine.files().setAssign("gui", dir.path() + "/gui/");
    test.engine.files().setAssign("fonts", dir.path() + "/fonts/");
    test.engine.startSound();
    test.engine.sounds()->LoadFile(dir.path() + "/", "click.wav 1", "");
    logged();

    server->load("gui:sample.agui");
    server->InitializeWidgets();
    Lines created;
    for (const std::string& line : logged()) {
        if (line.rfind("Created new ", 0) == 0) {
            created.push_back(line);
            std::printf("%s\n", line.c_str());
        }
        EXPECT_EQ(line.find("Server - "), std::string::npos) << line;
        EXPECT_EQ(line.find("Error in script"), std::string::npos) << line;
        EXPECT_EQ(line.find("Region::"), std::string::npos) << line;
    }
    EXPECT_EQ(created, (Lines{
        "Created new Widget 'SamplePanel'", "Created new Shape 'PanelBack'", "Created new Widget 'RoundButton'",
        "Created new Widget 'OkButton'", "Created new Widget 'auto0000'", "Created new StyleButton 'EditLoop'",
        "Created new Scrollbar 'Pace'", "Created new StaticImage 'PaceTrack'", "Created new ImageButton 'Pace_auto_thumb'",
        "Created new ImageButton 'Pace_auto_decbtn'", "Created new ImageButton 'Pace_auto_incbtn'",
        "Created new StaticText 'PaceLabel'", "Created new Window 'Dialog'",
        "Created new StaticText 'DialogText'", "Created new StaticImage 'DialogPicture'",
        "Created new ImageButton 'PressButton'", "Created new StaticImage 'VolumeGroove'",
        "Created new Slider 'Volume'", "Created new ImageButton 'Volume_auto_thumb'",
        "Created new Checkbox 'Lanterns'", "Created new StaticImage 'Lanterns_auto_check'",
        "Created new Checkbox 'Bells'", "Created new StaticImage 'Bells_auto_check'",
        "Created new RadioButton 'Dawn'", "Created new StaticImage 'Dawn_auto_check'",
        "Created new RadioButton 'Dusk'", "Created new StaticImage 'Dusk_auto_check'",
        "Created new Window 'Notebook'", "Created new Shape 'NameBack'", "Created new Shape 'NotesBack'",
        "Created new Shape 'CluesBack'", "Created new Shape 'CountBack'", "Created new Editbox 'Name'",
        "Created new Memo 'Notes'", "Created new Listbox 'Clues'", "Created new Scrollbar 'Clues_auto_vscroll'",
        "Created new StaticImage 'CluesTrack'", "Created new ImageButton 'Clues_auto_vscroll_auto_thumb'",
        "Created new Spinner 'Count'",
        "Created new Editbox 'Count_auto_editbox'", "Created new ImageButton 'Count_auto_incbtn'",
        "Created new ImageButton 'Count_auto_decbtn'", "Created new OptionButton 'Weather'",
        "Created new StaticAnim 'Flame'", "Created new Shape 'Moon'", "Created new Shape 'Frame'",
        "Created new MainMenu 'Menu'", "Created new MenuItem 'MenuFile'", "Created new PopupMenu 'Popup'",
        "Created new Tooltip 'Hint'"}));
    // Both windows come to the front when clicked.
    for (const char* window : {"Dialog", "Notebook"}) {
        ASSERT_NE(child(window), nullptr) << window;
        EXPECT_TRUE(child(window)->GetRiseOnClick()) << window;
    }

    GUI::Widget* panel = child("SamplePanel");
    GUI::Widget* round = child("RoundButton");
    GUI::Widget* ok = child("OkButton");
    ASSERT_TRUE(panel && round && ok);
    EXPECT_NE(server->GetFont("Caption"), nullptr);
    EXPECT_EQ(ok->GetAbsoluteRect().x, 24 + 320 - 96);
    EXPECT_EQ(ok->GetAbsoluteRect().y, 24 + 200 - 48);
    EXPECT_NE(round->GetClickSound(), nullptr);
    // The disc: its centre is the button, its corner the panel behind it; the caption strip
    // lets the pointer through to the panel.
    const int rx = 24 + 16, ry = 24 + 40;
    EXPECT_EQ(server->GetRoot()->GetChildAt(rx + 32, ry + 32, true, true), round);
    EXPECT_EQ(server->GetRoot()->GetChildAt(rx + 2, ry + 2, true, true), panel);
    EXPECT_EQ(server->GetRoot()->GetChildAt(30, 30, true, true), panel);

    // Over the button the pointer shows the hand; ctrl+R and Enter are the buttons' hotkeys.
    static int clicks[2];
    clicks[0] = clicks[1] = 0;
    GUI::FreeBinder onRound([](const GUI::EventArgs&) { return ++clicks[0] > 0; });
    GUI::FreeBinder onOk([](const GUI::EventArgs&) { return ++clicks[1] > 0; });
    round->SubscribeEvent("Click", &onRound);
    ok->SubscribeEvent("Click", &onOk);
    frame(rx + 30, ry + 30);
    frame(rx + 32, ry + 32);
    EXPECT_EQ(server->GetCurrentMouseCursor(), server->GetMouseCursor("hand"));
    frame(0, 0, {}, {platform::DIK_LCONTROL});
    frame(0, 0, {}, {platform::DIK_LCONTROL, platform::DIK_R});
    frame(0, 0);
    frame(0, 0, {}, {platform::DIK_RETURN});
    frame(0, 0);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
}

} // namespace
