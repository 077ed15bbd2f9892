// A room in play, driven frame by frame at a fixed dt with the mouse of a fake input device: the
// study "Study" of the investigation "Case", entered, its items unlocked by a first frame, the
// personage "Orvek" current, and (when asked for) a play GUI whose panel and message panel come
// from a small script of their own.
//
// The room's screen rectangle is (0, 0) 320 x 200. Items, 16 x 16 pictures, in drawing order
// (the last on top); top-left corners:
//   SHELF 40,40 (under the panel)   COIN 120,20 (I-spy)        KEY 150,20 (inventory, its bad
//   use sound "clang")              CARD 180,20 (inventory, back into the inventory once used)
//   LAMP 240,20
//   DOOR 120,60 (a door to "Hall", opened by KEY, opening itself once unlocked)
//   GATE 150,60 (a door to "Yard", opened by KEY)              CHEST 240,60 (opened by KEY)
//   HOOK 180,60 (a cursor item)     BASE 210,60 and RING 210,60 on it, the group "Drawer" (a
//   ring: its 8 x 8 centre is clear, so the mouse falls through to BASE)              VASE 220,110 (under the message)
//   SAFE 150,110 (opened by CARD)
//   HAND 0,0 (hidden, hot spot 4,4: the view of an item carried over the scene)
//   AUTO 270,20 (hidden, an inventory item picked automatically)
//   NOTE 270,60 (inventory; last, on top of everything)
// COIN is the one item to find (I-spy); SHELF, LAMP, CHEST, BASE, RING, VASE, SAFE and HAND are
// scenery that is never taken. No item has a script until a test writes one into
// `orvek().scripts`.
//
// The play GUI's script (screen pixels): "GamePanel" 0..100 x 0..480 with "InventoryArea" at
// (10, 340) 80 x 20 and "BlockWidget" over it; the window "Message" at (200, 100) 100 x 50.
//
// Particles: "PickAnim1", "PickAnim2" (emitting while fired), "PickAnim4" (a burst) and
// "PickAnim3" in the global group. The personage's inventory strip lands picks at (310, 190).
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "image_writer.h"
#include "model_fakes.h"
#include "scene_fixture.h"
#include "room_files.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {

// An item script for the tests' tables: only what is named is set.
class Says {
public:
    Says& usable(bool on = true) { return set(m_script.usable, on); }
    // UseTo "ONESELF".
    Says& selfUse(bool on = true) { return set(m_script.selfUse, on); }
    Says& about(std::string key) { return set(m_script.about, std::move(key)); }
    Says& badUse(std::string key) { return set(m_script.badUse, std::move(key)); }
    Says& clickUse(std::string value) { return set(m_script.clickUse, std::move(value)); }
    Says& successApply(std::string key) { return set(m_script.successApply, std::move(key)); }
    Says& useTo(std::string item, std::string room) { return set(m_script.useTo, ItemRef{std::move(item), std::move(room)}); }
    operator FakePersonage::Script() const { return m_script; }

private:
    template <class T, class V>
    Says& set(T& field, V value)
    {
        field = std::move(value);
        return *this;
    }
    FakePersonage::Script m_script;
};

// The room contract with its members opened for the tests, and the operations the frame calls
// through the table written down as they are called.
class PlayRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::DrawFlyingPicks;
    using CBaseRoomBase::m_cursorItem;
    using CBaseRoomBase::m_cursorOffset;
    using CBaseRoomBase::m_cursorView;
    using CBaseRoomBase::m_flyingPicks;
    using CBaseRoomBase::m_hintItem;
    using CBaseRoomBase::m_hintTime;
    using CBaseRoomBase::m_hoveredItem;
    using CBaseRoomBase::m_mouseSharedInside;
    using CBaseRoomBase::m_offset;
    using CBaseRoomBase::m_pickAnim3;
    using CBaseRoomBase::m_pickedItem;
    using CBaseRoomBase::m_rect;

    // "UseDoor <hovered item> <locked|unlocked>".
    bool UseDoor() override
    {
        std::string call = "UseDoor ";
        if (m_hoveredItem)
            call += m_hoveredItem->GetName() + (m_hoveredItem->IsLocked() ? " locked" : " unlocked");
        table.push_back(call);
        return CBaseRoomBase::UseDoor();
    }
    bool PickItem(CSpyItem* item, bool animate) override
    {
        table.push_back(std::string("PickItem ") + (item ? item->GetName() : "") + (animate ? " animated" : ""));
        return CBaseRoomBase::PickItem(item, animate);
    }

    std::vector<std::string> table;
};

class RoomPlayTest : public SceneTest {
protected:
    static constexpr float kDt = 0.02f;
    static constexpr int kSide = 16;

    RoomPlayTest()
    {
        write("Game.ini", "[Graphics]\nHiColor=1\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nLanguage=English\n"
                          "SplashScrEnabled=0\n[Sound]\nAmbient=0\nMusic=0\n");
        settings.Load(dir / "Game.ini");
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");

        const std::string data = "GameData/_Locations/Rooms/Study/";
        const std::string language = "GameData/Language/English/_Locations/Rooms/Study/";
        png(data + "Images/background.png", 320, 200);
        picture(data + "Images/box.png", false);
        picture(data + "Images/ring.png", true);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\nring.png 8888 8888\n");
        wav(data + "Sounds/clang.wav", 2205);
        write(data + "Sounds/_sounds.list", "clang.wav 1\n");

        // Neither taken nor found: a quest item of no quest.
        constexpr const char* kScenery = "IsQuestItem=None\n";
        struct Placed {
            const char* name;
            int x, y;
            const char* keys;
            const char* image = "box";
        };
        const Placed items[] = {
            {"SHELF", 40, 40, kScenery},
            {"COIN", 120, 20, "IsISpyItem=1\n"},
            {"KEY", 150, 20, "IsQuestItem=Inventory\nSoundOnBadApplyItem=clang\n"},
            {"CARD", 180, 20, "IsQuestItem=Inventory\nNotVanishOnApply=1\n"},
            {"LAMP", 240, 20, kScenery},
            {"DOOR", 120, 60, "Class=Door\nUseRoom=Hall\nUsedItem=KEY\nAutoActivateOnUnlock=1\n"},
            {"GATE", 150, 60, "Class=Door\nUseRoom=Yard\nUsedItem=KEY\n"},
            {"CHEST", 240, 60, "IsQuestItem=None\nUsedItem=KEY\n"},
            {"HOOK", 180, 60, "IsQuestItem=Cursor\n"},
            {"BASE", 210, 60, "IsQuestItem=None\nGroup=Drawer\n"},
            {"RING", 210, 60, "IsQuestItem=None\nGroup=Drawer\n", "ring"},
            {"VASE", 220, 110, kScenery},
            {"SAFE", 150, 110, "IsQuestItem=None\nUsedItem=CARD\n"},
            {"HAND", 0, 0, "IsQuestItem=None\nVisible=0\nCursorHotSpot=4,4\n"},
            {"AUTO", 270, 20, "IsQuestItem=Inventory\nAutoPickItem=1\nVisible=0\n"},
            {"NOTE", 270, 60, "IsQuestItem=Inventory\n"},
        };
        std::string objects, itemsIni;
        for (const Placed& item : items) {
            const std::string object = "o_" + std::string(item.name);
            objects += "[" + object + "]\nClass=image\nImage=" + item.image + "\nX=" + std::to_string(item.x)
                + "\nY=" + std::to_string(item.y) + "\n";
            itemsIni += "[" + std::string(item.name) + "]\nObject=" + object + "\n" + item.keys;
        }
        write(language + "objects.ini", objects);
        write(data + "items.ini", itemsIni);

        for (const char* name : {"object_click_good", "pick_quest_item", "pick_item_on_cursor", "found_clue",
                 "found_clue_card", "object_click_bad", "message_appear"}) {
            wav(std::string("GameData/Sounds/") + name + ".wav", 22050);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", std::string(name) + ".wav 1", "");
        }
        const std::pair<const char*, const char*> particles[] = {
            {"PickAnim1", "fps 50\nemitter_life -1\nemit_per_sec 50\nparticle_life 0.5 0.5\n"},
            {"PickAnim2", "fps 50\nemitter_life -1\nemit_per_sec 50\nparticle_life 0.5 0.5\n"},
            {"PickAnim3", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n"},
            {"PickAnim4", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n"},
        };
        for (const auto& [name, definition] : particles) {
            write(std::string("GameData/Particles/") + name + ".psys", definition);
            hub.GetParticleManager().LoadFile("particles:", name, "");
        }

        personages.byName["Orvek"].inventory.area = aRect16{300, 180, 20, 20};
        personages.current = &personages.byName["Orvek"];
        logged();
    }

    // A 16 x 16 opaque picture; a ring has a clear 8 x 8 centre.
    void picture(const std::string& name, bool ring)
    {
        std::vector<u32> pixels(kSide * kSide, 0xFFC08040);
        if (ring)
            for (int y = 4; y < 12; ++y)
                for (int x = 4; x < 12; ++x)
                    pixels[static_cast<std::size_t>(y * kSide + x)] = 0;
        write(name, ox3k_tools::encodePng(kSide, kSide, pixels.data()));
    }

    // The play GUI over its own small script, its panel and message panel created.
    CPlayGameGui& playGui()
    {
        if (!m_playGui) {
            write("GameData/Language/English/GUI/play.agui", R"(Window SpyGameInterface
{
    AreaRect  0 0 100 480
    StaticImage GamePanel
    {
        AreaRect  0 0 100 480
        Widget InventoryArea
        {
            AreaRect  10 340 80 20
        }
    }
    StaticImage BlockWidget
    {
        AreaRect  0 0 100 480
    }
}

Window Message
{
    AreaRect  200 100 100 50
}
)");
            services.gui->load("gui:play.agui");
            services.gui->InitializeWidgets();
            m_playGui = std::make_unique<CPlayGameGui>(dialogServices, profiles);
            m_playGui->panel.Create();
            m_playGui->message.Create();
        }
        return *m_playGui;
    }

    // Attached (with the play GUI when asked), configured, loaded, reset and entered; a first
    // frame with the mouse away from every item unlocks the items.
    void enter(bool withPlayGui = false)
    {
        room.Attach(&rooms, &personages, withPlayGui ? &playGui() : nullptr);
        room.Configure("Study", "gamedata:_Locations/Rooms/Study/", "gamedata:_Investigations/Case/Study/",
            "language:_Locations/Rooms/Study/", aOptionsFile{});
        loadAll(hub);
        room.AfterLoadInit(nullptr, nullptr);
        room.Reset();
        room.Enter("Case", nullptr);
        ASSERT_EQ(room.GetState(), kRoomEntered);
        frame(310, 5);
        orvek().calls.clear();
        room.table.clear();
    }

    FakePersonage& orvek() { return personages.byName["Orvek"]; }
    CSpyItem* item(const std::string& name) { return room.GetItem(name); }
    // Where an item's picture is hit: its centre, or a point inside its edge.
    static std::pair<int, int> on(const CSpyItem* item, int dx = kSide / 2, int dy = kSide / 2)
    {
        const aVector2 at = item->GetPosition();
        return {static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy};
    }

    // The mouse for one frame: at (x, y), the left button down or up (down after up is a click).
    void mouse(int x, int y, bool down = false)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.input->mouse.buttons[0] = down ? 0x80 : 0;
        input.update();
    }
    // One frame of play: the mouse, then the room's Update.
    RoomState frame(int x, int y, bool down = false, bool paused = false)
    {
        mouse(x, y, down);
        return room.Update(kDt, paused);
    }
    // A click on the item: the mouse rests on it, the button goes down (the click's frame), then
    // up. The state after the click's frame.
    RoomState click(const CSpyItem* target)
    {
        const auto [x, y] = on(target);
        frame(x, y);
        const RoomState state = frame(x, y, true);
        frame(x, y);
        return state;
    }
    // Frames with the mouse resting in a corner of the room where no item lies, playing the
    // investigation: in state 8 it takes the picked item (recorded in `taken`) and puts it away.
    // The distinct states in the order they came, starting with the current one.
    std::vector<i32> play(int frames)
    {
        std::vector<i32> states{room.GetState()};
        for (int i = 0; i < frames; ++i) {
            const i32 state = frame(310, 5);
            if (state != states.back())
                states.push_back(state);
            if (state == kRoomPickDone) {
                CSpyItem* picked = room.GetPickedItem();
                taken.push_back(picked ? picked->GetName() : "");
                room.PutPickedItemToInventory();
                if (room.GetState() != states.back())
                    states.push_back(room.GetState());
            }
        }
        return states;
    }
    // The sound of the global group, and whether it was played since it was last stopped.
    aSound* sound(const std::string& name) { return hub.GetSoundManager()->GetSound(name); }
    bool played(const std::string& name) { return sound(name)->getChannel() != -1; }
    void stopSounds()
    {
        for (const char* name : {"object_click_good", "pick_quest_item", "pick_item_on_cursor", "found_clue",
                 "found_clue_card", "object_click_bad", "message_appear"})
            sound(name)->stop();
        hub.GetSoundManager()->GetSound("clang", "Study")->stop();
    }

    aInputServer& input{startInput()};
    CGameIni settings;
    CRoomServices roomServices{services, settings, &input};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    CDialogServices dialogServices{*services.gui, hub, &input};
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<CPlayGameGui> m_playGui;
    PlayRoom room{roomServices};
    // The items the investigation took in state 8, in order.
    std::vector<std::string> taken;

private:
    aInputServer& startInput()
    {
        test.engine.startInput();
        return *test.engine.input();
    }
};

} // namespace game_testing
