// The demo room's objects as the game makes, saves and draws them: the clockmaker's workshop of
// the built demo data, its files loaded under the room's name, its objects made by the object
// manager from its "objects.ini" and reset. Their records (every kind's) save and load, and are
// skipped when the room no longer has the object. Drawn in file order on an offscreen OpenGL
// frame, each kind's pixels are checked where its picture is known, and objects that share a
// picture and a blend mode are drawn in one call.
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "room_files.h"
#include "spygame/base/game_aliases.h"
#include "spygame/scene/spy_obj_manager.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kGroup = "ClockShop";

class ClockShopTest : public ::testing::Test {
protected:
    ClockShopTest()
    {
        test.engine.openLog(dir / "test.log");
        SetGameAliases(test.engine.files(), std::string(CINDREL_HOME) + "/GameData/", "English");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startResources();
        gui = &test.engine.startGui();
        // The text's font, as the game's GUI scripts declare their fonts.
        std::ofstream(dir / "fonts.agui") << "fontlist\n{\n    plain fonts:plain.ini\n}\n";
        gui->load(dir / "fonts.agui");
        hub = std::make_unique<CResManager>(test.engine);
        images().LoadList("images:Particles/_images.list", "Particles");
        game_testing::queueRoomFiles(*hub, room, kGroup);
        game_testing::loadAll(*hub);
        services = std::make_unique<CSceneServices>(CSceneServices{*hub, test.graph(), gui, 6});
        manager = std::make_unique<CSpyObjManager>(*services);
        manager->CreateObjects(room.language + "objects.ini", kGroup, room.data);
        for (const auto& object : manager->GetObjects()) {
            object->Reset();
            object->Update(0.01f);
        }
        gs().clearColor = 0xFF000000;
        gs().setTextureFilter(false);
    }
    ~ClockShopTest() override
    {
        if (gs().isInScene())
            gs().endScene();
        manager.reset();
        hub.reset();
        test.engine.stopGui();
        file_closeArchives();
    }

    aGraphServer& gs() { return test.graph(); }
    aImageManager& images() { return *test.engine.images(); }
    CSpyObject& object(const std::string& name)
    {
        const auto found = manager->GetObject(name);
        if (!found)
            throw std::runtime_error("no object " + name);
        return *found;
    }
    // The room's picture's pixel (ARGB).
    u32 picturePixel(const std::string& picture, int x, int y) { return images().GetImage(picture, kGroup)->getPixel(x, y); }
    // The frame's pixel (RGB, alpha set).
    u32 pixel(int x, int y) { return gs().device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000u; }

    // A manager of the room made from its "objects.ini" without the objects named.
    std::unique_ptr<CSpyObjManager> roomWithout(const std::set<std::string>& gone)
    {
        std::ifstream in(std::string(CINDREL_HOME) + "/GameData/Language/English/_Locations/Rooms/ClockShop/objects.ini");
        std::ostringstream text;
        bool keep = true;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '[')
                keep = gone.count(line.substr(1, line.find(']') - 1)) == 0;
            if (keep)
                text << line << "\n";
        }
        std::ofstream(dir / "objects.ini") << text.str();
        auto made = std::make_unique<CSpyObjManager>(*services);
        made->CreateObjects(dir / "objects.ini", kGroup, room.data);
        for (const auto& each : made->GetObjects())
            each->Reset();
        return made;
    }
    // Moves, tints, turns and pauses every object of the manager its own way, and steps the
    // frames of the animations.
    static void change(CSpyObjManager& objects)
    {
        float step = 1;
        for (const auto& each : objects.GetObjects()) {
            each->SetPosition({step * 7, step * 3});
            each->SetColor(0xFF000000u | static_cast<u32>(step) * 0x10101u);
            each->SetAngle(step / 16);
            each->SetFrame(2);
            each->SetPaused(static_cast<int>(step) % 2 == 0);
            step += 1;
        }
    }
    static std::vector<u8> saved(CSpyObjManager& objects)
    {
        SaveLoadSystem system;
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        objects.SaveSelf(system, out);
        return bytes;
    }
    // The messages logged since the last call.
    std::vector<std::string> logged() { return testing_support::newLogMessages(dir / "test.log", m_seen); }

    // A fresh frame with the named objects drawn in the order given (all of them: none).
    void draw(const std::vector<std::string>& names = {})
    {
        if (gs().isInScene())
            gs().endScene();
        gs().beginScene();
        if (names.empty()) {
            for (const auto& each : manager->GetObjects()) {
                each->Draw();
                each->DrawOverlay();
            }
            return;
        }
        for (const std::string& name : names) {
            object(name).Draw();
            object(name).DrawOverlay();
        }
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    GUI::Server* gui = nullptr;
    const game_testing::RoomFolders room{kGroup};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CSceneServices> services;
    std::unique_ptr<CSpyObjManager> manager;

private:
    std::size_t m_seen = 0;
};

// Within a few steps per channel (video frames are coded lossily).
bool near(u32 a, u32 b, int tolerance)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(ClockShopTest, TheRoomHasAnObjectOfEveryClassInFileOrder)
{
    const char* expected[][2] = {{"clockshop_back", "image"}, {"gear_big", "image"}, {"gear_small", "image"},
        {"pocket_watch", "image"}, {"pendulum", "animation"}, {"cuckoo", "adv_animation"}, {"clock_dust", "particles"},
        {"clockshop_note", "text"}, {"shop_window", "video"}, {"street_door", "object"}, {"brass_key_shadow", "image"},
        {"brass_key", "image"}, {"spectacles", "image"}, {"oil_can", "image"}, {"drawer", "image"},
        {"drawer_hover", "image"}, {"drawer_locked", "image"}, {"cobweb", "image"}, {"winding_key", "image"},
        {"pendulum_still", "image"}, {"ledger", "image"}, {"loupe", "image"}, {"cloth", "image"}, {"calendar", "image"},
        {"photo", "image"}, {"scissors", "image"}, {"moth", "image"}, {"brass_weight", "image"}, {"mainspring", "image"},
        {"iron_weight", "image"}, {"thimble", "image"}, {"spool", "image"}, {"candle", "image"}, {"magnet", "image"},
        {"brush", "image"}, {"pencil", "image"}};
    ASSERT_EQ(manager->GetCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(manager->GetObjects()[i]->GetName(), expected[i][0]);
        EXPECT_EQ(manager->GetObjects()[i]->GetClassName(), expected[i][1]);
    }
    EXPECT_EQ(manager->GetKey(), "SpyObjManager : ClockShop");
}

TEST_F(ClockShopTest, EveryKindsRecordLoadsBackAndWritesTheSameBytes)
{
    change(*manager);
    const std::vector<u8> bytes = saved(*manager);
    auto again = roomWithout({});
    aByteReader in(bytes.data(), bytes.size());
    SaveLoadSystem system;
    logged();
    ASSERT_TRUE(again->LoadSelf(system, in));
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_EQ(saved(*again), bytes);
    for (const std::string& line : logged())
        EXPECT_EQ(line.find("CSpyObjManager"), std::string::npos) << line;
}

TEST_F(ClockShopTest, TheRecordOfAnObjectTheRoomNoLongerHasIsSkippedWhateverItsKind)
{
    change(*manager);
    const std::vector<u8> bytes = saved(*manager);
    // The record holds every kind's extras: the pendulum's with its icon's, the cuckoo's
    // without an icon, the note's text.
    std::size_t expected = 4;
    for (const auto& each : manager->GetObjects())
        expected += each->GetName().size() + 1 + CSpyObject::kRecordSize;
    expected += 13 + 7 + 2 * (object("clockshop_note").GetText().size() + 1) + 12;
    ASSERT_EQ(bytes.size(), expected);
    EXPECT_FALSE(object("clockshop_note").GetText().empty());
    // Each set leaves out objects with a kept one after each: every kind once, and the last.
    const std::set<std::string> gone[] = {
        {"gear_big", "pendulum", "clockshop_note"},
        {"cuckoo", "shop_window"},
        {"clock_dust", "street_door"},
        {"clockshop_back"},
    };
    for (const auto& set : gone) {
        SCOPED_TRACE(*set.begin());
        auto fewer = roomWithout(set);
        ASSERT_EQ(fewer->GetCount(), manager->GetCount() - set.size());
        aByteReader in(bytes.data(), bytes.size());
        SaveLoadSystem system;
        logged();
        ASSERT_TRUE(fewer->LoadSelf(system, in));
        EXPECT_EQ(in.position(), bytes.size());
        for (const std::string& line : logged())
            EXPECT_EQ(line.find("CSpyObjManager"), std::string::npos) << line;
        for (const auto& kept : fewer->GetObjects()) {
            const auto original = manager->GetObject(kept->GetName());
            EXPECT_EQ(kept->GetPosition().x, original->GetPosition().x) << kept->GetName();
            EXPECT_EQ(kept->GetColor(), original->GetColor()) << kept->GetName();
            EXPECT_EQ(kept->IsPaused(), original->IsPaused()) << kept->GetName();
            EXPECT_EQ(kept->GetFrame(), original->GetFrame()) << kept->GetName();
        }
    }
}

TEST_F(ClockShopTest, EachKindDrawsItsKnownPixels)
{
    draw();
    // The workshop's wall where nothing stands, and under the anchor, which draws nothing.
    EXPECT_EQ(pixel(500, 60), picturePixel("background", 500, 60) | 0xFF000000u);
    EXPECT_EQ(pixel(985, 385), picturePixel("background", 985, 385) | 0xFF000000u);
    // The gears' hubs: the big one at full size, the small one at half size.
    EXPECT_EQ(pixel(600 + 47, 400 + 47), picturePixel("gear", 47, 47));
    EXPECT_EQ(pixel(700 + 24, 500 + 24), picturePixel("gear", 47, 47));
    // The small gear is half as wide: past its 48 pixels the workshop shows.
    EXPECT_EQ(pixel(700 + 50, 500 + 24), picturePixel("background", 750, 524) | 0xFF000000u);
    // The watch's face below its centre, off its hands.
    EXPECT_EQ(pixel(300 + 31, 560 + 46), picturePixel("pocket_watch", 31, 46));
    // The cuckoo clock's first frame: its door shut.
    EXPECT_EQ(pixel(820 + 30, 120 + 30), picturePixel("cuckoo_frames", 30, 30));
    // The note's card at its left edge (inside the text's border), and its text in the text
    // colour somewhere on the card.
    EXPECT_EQ(pixel(300 + 4, 440 + 36), picturePixel("note_card", 4, 36));
    const std::vector<u32> card = gs().device().readBackBuffer(300, 440, 260, 72);
    int inked = 0;
    for (const u32 p : card)
        inked += near(p, 0xFF302418u, 40) ? 1 : 0;
    EXPECT_GT(inked, 50);
    // The video's first frame, the shop window: the cream face of the alarm clock on its upper
    // shelf below the face's middle, off its hands, inside the dark wood of the window's frame
    // (at its right: the wall clock's run-down look, drawn after it here, covers its left edge).
    EXPECT_TRUE(near(pixel(178 + 34, 40 + 52), 0xFFEEE6CEu, 16)) << std::hex << pixel(212, 92);
    EXPECT_TRUE(near(pixel(178 + 158, 40 + 60), 0xFF382618u, 16)) << std::hex << pixel(336, 100);
    // The wall clock going, drawn alone (its run-down look, after it in the file, covers it
    // whole): its first frame, the pendulum's bob swung out to the left.
    draw({"pendulum"});
    EXPECT_EQ(pixel(104 + 26, 40 + 220), picturePixel("pendulum_strip", 26, 220));
}

TEST_F(ClockShopTest, TheParticlesShowOverTheBackground)
{
    CSpyObject& dust = object("clock_dust");
    ASSERT_GT(dust.GetWidth(), 0);
    ASSERT_GT(dust.GetHeight(), 0);
    const int left = static_cast<int>(dust.GetPosition().x - 200), top = static_cast<int>(dust.GetPosition().y - 100);
    draw({"clockshop_back"});
    const std::vector<u32> without = gs().device().readBackBuffer(left, top, 400, 200);
    draw({"clockshop_back", "clock_dust"});
    const std::vector<u32> with = gs().device().readBackBuffer(left, top, 400, 200);
    int changed = 0;
    for (std::size_t i = 0; i < with.size(); ++i)
        changed += with[i] != without[i] ? 1 : 0;
    EXPECT_GT(changed, 20);
}

TEST_F(ClockShopTest, ACloneOfEveryKindResetsUpdatesAndDrawsWhereItWasPut)
{
    std::vector<std::string> names;
    for (const auto& each : manager->GetObjects())
        names.push_back(each->GetName());
    for (const std::string& name : names) {
        const auto clone = manager->CloneObject(name, name + "_copy", aVector2{500, 100});
        ASSERT_NE(clone, nullptr) << name;
        EXPECT_EQ(clone->GetClassName(), object(name).GetClassName()) << name;
        clone->Reset();
        clone->Update(0.05f);
        EXPECT_FLOAT_EQ(clone->GetPosition().x, 500) << name;
    }
    std::vector<std::string> copies;
    for (const std::string& name : names)
        copies.push_back(name + "_copy");
    draw(copies);
    // The watch's copy shows the same picture at its own place; the original stays where it was.
    draw({"pocket_watch_copy"});
    EXPECT_EQ(pixel(500 + 31, 100 + 46), picturePixel("pocket_watch", 31, 46));
    EXPECT_FLOAT_EQ(object("pocket_watch").GetPosition().x, 300);
}

TEST_F(ClockShopTest, ObjectsSharingAPictureAndBlendModeDrawInOneCall)
{
    draw({"gear_big", "gear_small"});
    gs().device().flush();
    EXPECT_EQ(gs().device().drawCalls(), 1u);
    // Another picture between them breaks the run.
    draw({"gear_big", "pocket_watch", "gear_small"});
    gs().device().flush();
    EXPECT_EQ(gs().device().drawCalls(), 3u);
}

} // namespace
