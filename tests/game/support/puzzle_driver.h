// The headless puzzle-room driver: one puzzle room built from a small data folder the test
// writes, driven frame by frame at a fixed dt with scripted mouse positions and button states,
// and read back by its items' visibility, the log and its saved record.
//
// A test describes its room (items with their pictures and keys, room.ini, pictures, animation
// and particle definitions, sounds) under "gamedata:_Locations/Puzzles/<room>/", then start()
// makes the room of the class key through the room factory (after the puzzle classes have
// registered), attaches it to fake rooms and personages managers (the personage "Orvek" current,
// free to take and use what a test scripts), configures it, runs the hub's loading, Init, Reset
// and Enter. frame() sets the mouse for one frame exactly as scripted (button states 0 up,
// 1 released, 2 pressed, 3 held) and runs the room's Update. saved() is the room's record;
// reloaded() a fresh room of the same class, loaded and initialised but not reset, that took
// the record.
//
// The room sits at the top-left of the 640 x 480 null display, at scale 1. It has no play GUI
// unless a test makes one with playGuiAt before start().
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "fixture_png.h"
#include "image_writer.h"
#include "model_fakes.h"
#include "room_files.h"
#include "saved_record.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {

// A table case's name as a test's name: its blanks made underscores.
inline std::string caseName(std::string name)
{
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// The bytes of a record, written out by hand field by field.
class RecordBytes {
public:
    RecordBytes& u8v(u8 v)
    {
        out.push_back(v);
        return *this;
    }
    RecordBytes& i16v(i16 v) { return raw(&v, 2); }
    RecordBytes& u16v(u16 v) { return raw(&v, 2); }
    RecordBytes& i32v(i32 v) { return raw(&v, 4); }
    RecordBytes& u32v(u32 v) { return raw(&v, 4); }
    RecordBytes& f32(float v) { return raw(&v, 4); }
    RecordBytes& text(const std::string& t)
    {
        out.insert(out.end(), t.begin(), t.end());
        return u8v(0);
    }
    RecordBytes& noItem() { return text("").text(""); }
    std::vector<u8> out;

private:
    RecordBytes& raw(const void* v, std::size_t n)
    {
        const u8* p = static_cast<const u8*>(v);
        out.insert(out.end(), p, p + n);
        return *this;
    }
};

class PuzzleDriver : public SceneTest {
protected:
    static constexpr float kDt = 0.02f;

    // Button states of the input server.
    enum Button : int { kUp = 0, kReleased = 1, kPressed = 2, kHeld = 3 };

    explicit PuzzleDriver(std::string roomName, testing_support::TestVideo video = testing_support::TestVideo::Null)
        : SceneTest(video)
        , name(std::move(roomName))
    {
        write("Game.ini", "[Graphics]\nHiColor=1\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nLanguage=English\n"
                          "SplashScrEnabled=0\n[Sound]\nAmbient=0\nMusic=0\n");
        settings.Load(dir / "Game.ini");
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        for (const char* sound : {"object_click_good", "pick_quest_item", "pick_item_on_cursor", "found_clue",
                 "found_clue_card", "object_click_bad", "message_appear"}) {
            wav(std::string("GameData/Sounds/") + sound + ".wav", 2205);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", std::string(sound) + ".wav 1", "");
        }
        // The global bursts of picks every room copies.
        for (const char* burst : {"PickAnim1", "PickAnim2", "PickAnim3", "PickAnim4"}) {
            write(std::string("GameData/Particles/") + burst + ".psys", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n");
            hub.GetParticleManager().LoadFile("particles:", burst, "");
        }
        personages.current = &personages.byName["Orvek"];
        RegisterPuzzleRooms();
    }

    // The room's folders, relative to the test's folder.
    std::string data() const { return "GameData/_Locations/Puzzles/" + name + "/"; }
    std::string language() const { return "GameData/Language/English/_Locations/Puzzles/" + name + "/"; }

    // An item of the room: its image object at (x, y) and its items.ini keys. Items are drawn in
    // the order they are added.
    void item(const std::string& itemName, int x, int y, const std::string& image, const std::string& keys = {})
    {
        const std::string object = "o_" + itemName;
        m_objects += "[" + object + "]\nClass=image\nImage=" + image + "\nX=" + std::to_string(x) + "\nY="
            + std::to_string(y) + "\n";
        m_items += "[" + itemName + "]\nObject=" + object + "\n" + keys;
    }
    // An item whose main object plays the room's animation of the name (the object is named like
    // its animation), at (x, y), with its items.ini keys; kind is the object's class, "animation"
    // (the room's "animations.ini") or "adv_animation".
    void animatedItem(const std::string& itemName, int x, int y, const std::string& animName, const std::string& keys = {},
        const std::string& kind = "adv_animation")
    {
        m_objects += "[" + animName + "]\nClass=" + kind + "\nX=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
        m_items += "[" + itemName + "]\nObject=" + animName + "\n" + keys;
    }
    // An item of the room whose object runs the room's particle system of the name (defined with
    // particles()) at (x, y).
    void particleItem(const std::string& itemName, int x, int y, const std::string& system, const std::string& keys = {})
    {
        m_objects += "[" + system + "]\nClass=particles\nX=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
        m_items += "[" + itemName + "]\nObject=" + system + "\n" + keys;
    }
    // A picture of the room (listed in its images list as a 32-bit picture with alpha).
    void picture(const std::string& file, int width, int height, const std::vector<u32>& argb)
    {
        write(data() + "Images/" + file + ".png", ox3k_tools::encodePng(width, height, argb.data(), testing_support::kFixturePngLevel));
        m_images += file + ".png 8888 8888\n";
    }
    void picture(const std::string& file, int width, int height, u32 argb = 0xFF808080)
    {
        picture(file, width, height, std::vector<u32>(static_cast<std::size_t>(width * height), argb));
    }
    // An advanced animation of the room from its definition.
    void animation(const std::string& animName, const std::string& definition)
    {
        write(data() + "AdvAnims/" + animName + ".ini", definition);
        m_animations += animName + "\n";
    }
    // A particle system of the room from its definition.
    void particles(const std::string& systemName, const std::string& definition)
    {
        write(data() + "Particles/" + systemName + ".psys", definition);
        m_particles += systemName + "\n";
    }
    // A sound of the room, 0.1 s long.
    void sound(const std::string& soundName)
    {
        wav(data() + "Sounds/" + soundName + ".wav", 2205);
        m_sounds += soundName + ".wav 1\n";
    }

    // Writes the room's files (room.ini with [Room] Class = classKey and the sections given) and
    // makes the room through the factory: attached, configured, loaded, initialised, reset and
    // entered.
    CRoomBase& start(const std::string& key, const std::string& sections = {})
    {
        classKey = key;
        roomIni = "[Room]\nClass=" + key + "\n" + sections;
        write(data() + "room.ini", roomIni);
        write(data() + "items.ini", m_items);
        write(language() + "objects.ini", m_objects);
        if (!m_images.empty())
            write(data() + "Images/_images.list", m_images);
        if (!m_animations.empty())
            write(data() + "AdvAnims/_animations.list", m_animations);
        if (!m_particles.empty())
            write(data() + "Particles/_particles.list", m_particles);
        if (!m_sounds.empty())
            write(data() + "Sounds/_sounds.list", m_sounds);
        room = make();
        if (!room)
            throw std::runtime_error("no room of the class " + key);
        configure(*room);
        loadAll(hub);
        room->Init(nullptr, nullptr);
        room->Reset();
        room->Enter("Case", nullptr);
        return *room;
    }

    // A play GUI of its own small script over the room: the heads-up panel "GamePanel" and the
    // message panel's window "Message" on the screen rectangles given, both created, the
    // message hidden. Rooms started or reloaded after this are attached to it.
    CPlayGameGui& playGuiAt(const aRect16& panel, const aRect16& message)
    {
        const auto rect = [](const aRect16& r) {
            return "    AreaRect  " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width)
                + " " + std::to_string(r.height) + "\n";
        };
        write("GameData/Language/English/GUI/play.agui",
            "Window SpyGameInterface\n{\n" + rect(panel) + "    StaticImage GamePanel\n    {\n    "
                + rect({0, 0, panel.width, panel.height}) + "    }\n}\n\nWindow Message\n{\n" + rect(message) + "}\n");
        services.gui->load("gui:play.agui");
        services.gui->InitializeWidgets();
        profiles = std::make_unique<ProfilesManager>("Cindrel", dir / "user/", dir / "saves/");
        playGui = std::make_unique<CPlayGameGui>(dialogServices, *profiles);
        playGui->panel.Create();
        playGui->message.Create();
        return *playGui;
    }
    // The message panel shown and slid into its place.
    void showMessage()
    {
        playGui->message.Show();
        while (playGui->message.GetMode() != CDialogMessage::Still)
            playGui->message.Update(kDt);
    }

    // A new room of the class, attached and configured (its resources queued, not loaded).
    std::unique_ptr<CRoomBase> make() { return CRoomsManager::CreateRoom(classKey, roomServices); }
    void configure(CRoomBase& target)
    {
        target.Attach(&rooms, &personages, playGui.get());
        aOptionsFile ini;
        ini.loadText(roomIni.c_str(), static_cast<u32>(roomIni.size()), "room.ini");
        target.Configure(name, "gamedata:_Locations/Puzzles/" + name + "/", "gamedata:_Investigations/Case/" + name + "/",
            "language:_Locations/Puzzles/" + name + "/", ini);
        rooms.rooms[name] = target.GetItemManager();
    }

    // One frame: the mouse at (x, y) with the buttons' states, then the room's Update.
    RoomState frame(int x, int y, int left = kUp, int right = kUp, bool paused = false)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.input->mouse.buttons[0] = left >= kPressed ? 0x80 : 0;
        test.input->mouse.buttons[1] = right >= kPressed ? 0x80 : 0;
        input.update();
        input.cursorX = x;
        input.cursorY = y;
        input.buttonStates[0] = left;
        input.buttonStates[1] = right;
        return room->Update(kDt, paused);
    }
    // Frames with the mouse resting at (x, y), buttons up.
    void frames(int count, int x = 0, int y = 0)
    {
        for (int i = 0; i < count; ++i)
            frame(x, y);
    }
    // A left click at (x, y): pressed in one frame, released in the next.
    RoomState click(int x, int y)
    {
        frame(x, y, kPressed);
        return frame(x, y, kReleased);
    }

    CSpyItem* itemOf(const std::string& itemName) { return room->GetItemManager()->HasItem(itemName) ? room->GetItem(itemName) : nullptr; }
    bool visible(const std::string& itemName)
    {
        const CSpyItem* found = itemOf(itemName);
        return found && found->IsVisible();
    }
    // The item onto the cursor, as the room does when the player takes it.
    void carry(const std::string& itemName)
    {
        CSpyItem* carried = itemOf(itemName);
        ASSERT_NE(carried, nullptr) << itemName;
        ASSERT_TRUE(room->PickItemToCursor(carried));
    }

    std::vector<u8> saved() { return savedRecord(*room); }
    // A fresh room of the class, loaded, initialised and reset: the room as the game has it when it
    // gives a room its saved record.
    std::unique_ptr<CRoomBase> freshReset()
    {
        std::unique_ptr<CRoomBase> fresh = make();
        configure(*fresh);
        loadAll(hub);
        fresh->Init(nullptr, nullptr);
        fresh->Reset();
        return fresh;
    }
    // Every cut of the record (each length short of the whole) is refused by the room, whose own
    // record stays as it was.
    static void expectEveryCutRefused(CRoomBase& target, const std::vector<u8>& bytes)
    {
        const std::vector<u8> before = savedRecord(target);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_FALSE(loadRecord(target, std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))));
            ASSERT_EQ(savedRecord(target), before);
        }
    }
    // With OX3K_PUZZLE_CORPUS naming a folder, the record goes there as a seed of the puzzle
    // records' fuzz target (its class's place among the built puzzle classes, then the record).
    void keepForFuzzing(const std::string& seedName, const std::vector<u8>& record) const
    {
        const char* folder = std::getenv("OX3K_PUZZLE_CORPUS");
        const auto built = GetBuiltPuzzleClasses();
        const auto found = std::find(built.begin(), built.end(), classKey);
        if (!folder || found == built.end())
            return;
        std::string bytes(1, static_cast<char>(found - built.begin()));
        bytes.append(record.begin(), record.end());
        testing_support::writeFile(std::string(folder) + "/" + seedName, bytes);
    }
    // A fresh room of the class, loaded and initialised, that took the record (null when it
    // refused it).
    // A sound as the room finds it: its own group's first, else the global one of that name.
    aSound* soundOf(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, name);
        return s ? s : hub.GetSoundManager()->GetSound(soundName);
    }
    // Whether the sound was started and holds a channel.
    bool played(const char* soundName)
    {
        aSound* s = soundOf(soundName);
        return s && s->getChannel() != -1;
    }
    // The sounds named stopped, so that the next check sees only what comes after.
    void hush(std::initializer_list<const char*> soundNames)
    {
        for (const char* soundName : soundNames)
            if (aSound* s = soundOf(soundName))
                s->stop();
    }

    std::unique_ptr<CRoomBase> reloaded(const std::vector<u8>& bytes)
    {
        std::unique_ptr<CRoomBase> fresh = make();
        configure(*fresh);
        loadAll(hub);
        fresh->Init(nullptr, nullptr);
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }

    std::string name;
    std::string classKey;
    std::string roomIni;
    aInputServer& input{startInput()};
    CGameIni settings;
    CRoomServices roomServices{services, settings, &input};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    // Made by playGuiAt only; before the room, which keeps a pointer to it.
    CDialogServices dialogServices{*services.gui, hub, &input};
    std::unique_ptr<ProfilesManager> profiles;
    std::unique_ptr<CPlayGameGui> playGui;
    std::unique_ptr<CRoomBase> room;

private:
    aInputServer& startInput()
    {
        test.engine.startInput();
        return *test.engine.input();
    }

    std::string m_objects;
    std::string m_items;
    std::string m_images;
    std::string m_animations;
    std::string m_particles;
    std::string m_sounds;
};

} // namespace game_testing
