// Items made the real way for the tests of what items do: a room "Hall" (and a second room
// "Attic" reachable through a rooms look-up) whose objects and items lists the test writes,
// built by the item manager and reset; the item sounds "click", "apply", "unlock" and "start"
// of the room's sound group on the null mixer; the "MagicStars" particle definition; pictures
// of known sizes; and the bytes of an item's record.
#pragma once

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "scene_fixture.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace item_testing {

using Bytes = std::vector<u8>;

// The rooms manager as the items see it: rooms by name, each an item manager.
class FakeRooms final : public CRoomItemLookup {
public:
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        const auto found = rooms.find(room);
        return found != rooms.end() && found->second->HasItem(item);
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        const auto found = rooms.find(room);
        return found == rooms.end() ? nullptr : found->second->GetItem(item);
    }
    std::map<std::string, CSpyItemManager*> rooms;
};

// Offsets of the item record's fields read by the tests.
enum RecordOffset : std::size_t {
    kHighlightOnHover = 5,
    kFlashPhase = 10,
    kFlashRising = 14,
    kMagicStarsOn = 15,
    kHovered = 17,
};

inline Bytes record(CSpyItem& item)
{
    Bytes bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    item.SaveSelf(system, out);
    return bytes;
}
inline float flashPhase(CSpyItem& item)
{
    const Bytes bytes = record(item);
    float phase = 0;
    std::memcpy(&phase, bytes.data() + kFlashPhase, 4);
    return phase;
}
inline bool recordFlag(CSpyItem& item, RecordOffset offset) { return record(item)[offset] != 0; }

class ItemRulesTest : public game_testing::SceneTest {
protected:
    ItemRulesTest()
    {
        test.engine.files().setAssign("gamedata", dir / "gamedata" + "/");
        for (const char* name : {"click", "apply", "unlock", "start"}) {
            wav(std::string("sounds/") + name + ".wav", 22050);
            sounds().LoadFile(dir / "sounds/", std::string(name) + ".wav 1", "Hall");
        }
        rooms.rooms["Hall"] = &hall;
        rooms.rooms["Attic"] = &attic;
        logged();
    }

    aSoundManager& sounds() { return *hub.GetSoundManager(); }

    // The stars every item copies: emitting for good, 30 steps a second.
    void magicStars()
    {
        write("particles/MagicStars.psys", "fps 30\nemitter_life -1\nemit_per_sec 30\nparticle_life 1 1\n");
        hub.GetParticleManager().LoadFile("particles:", "MagicStars", "");
    }
    // An opaque picture of the room's group.
    void picture(const std::string& name, int width, int height)
    {
        png("images/" + name + ".png", width, height);
        hub.GetImageManager()->LoadFile(dir / "images/", name + ".png 8888 8888", "Hall");
    }

    // An anchor object section (size 0, never hit).
    static std::string anchor(const std::string& name, int x = 0, int y = 0, const std::string& extra = {})
    {
        return "[" + name + "]\nClass=object\nX=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n" + extra;
    }
    // An image object section, hit over its whole rectangle.
    static std::string image(const std::string& name, const std::string& picture, int x, int y, const std::string& extra = {})
    {
        return "[" + name + "]\nClass=image\nImage=" + picture + "\nAlphaClick=0\nX=" + std::to_string(x) +
            "\nY=" + std::to_string(y) + "\n" + extra;
    }

    // Builds the room's items from the texts and resets them (as the room does at its reset).
    void build(const std::string& objects, const std::string& items, CSpyItemManager& manager, const std::string& room = "Hall")
    {
        const std::string folder = "_Locations/Rooms/" + room + "/";
        write("gamedata/" + folder + "objects.ini", objects);
        write("gamedata/" + folder + "items.ini", items);
        manager.CreateItems(&rooms, room, "gamedata:" + folder, "gamedata:_Investigations/Case/" + room + "/",
            "gamedata:" + folder + "objects.ini");
        manager.ResolveAll();
    }
    void build(const std::string& objects, const std::string& items) { build(objects, items, hall); }

    CSpyItem& item(const std::string& name)
    {
        CSpyItem* found = hall.GetItem(name);
        if (!found) {
            ADD_FAILURE() << "no item " << name;
            static CSpyItem none;
            return none;
        }
        return *found;
    }
    void frame(float seconds = 0) { hall.UpdateAll(seconds); }
    void frames(int count, float seconds)
    {
        for (int i = 0; i < count; ++i)
            frame(seconds);
    }

    // Whether the room's sound has played since the last question (stopped again for the next).
    bool played(const std::string& name)
    {
        aSound* sound = sounds().GetSound(name, "Hall");
        const bool started = sound && sound->getChannel() >= 0;
        if (sound)
            sound->stop();
        return started;
    }
    // Forgets every play so far.
    void quiet()
    {
        for (const char* name : {"click", "apply", "unlock", "start"})
            played(name);
    }

    FakeRooms rooms;
    CSpyItemManager hall{services};
    CSpyItemManager attic{services};
};

} // namespace item_testing
