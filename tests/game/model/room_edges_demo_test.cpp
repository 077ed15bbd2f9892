// The demo's rooms as the running game places them in the play area right of the panel (a room
// wider or taller than the area centred on it, its edges then under the panel or off the screen):
// every thing a room shows as it is entered stands whole inside the part of the room the player
// sees, clear of its edges, rather than cut by them or sitting on them. And on the location map,
// the village's inset holds its places and its green whole inside its frame.
#include "model_fixture.h"

#include "ox3k/gfx/a_image.h"
#include "spygame/base/shared_resources.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
#include "spygame/scene/spy_obj_image.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

// How far a thing's drawn pixels stand at least from the edges of what the player sees.
constexpr int kClear = 8;

// A rectangle by its edges, right and bottom out.
struct Box {
    int left, top, right, bottom;
};

class RoomEdgesDemoTest : public RunningGameTest {
protected:
    RoomEdgesDemoTest()
    {
        // The cases' puzzle rooms are made as the program makes them, for this test only.
        RegisterPuzzleRooms();
        make();
        // The sounds, particles and pictures all rooms share, as the game shell loads them.
        QueueSharedResources(*hub, false);
        setUp();
        enterTheFirstInvestigation();
    }
    ~RoomEdgesDemoTest() override
    {
        running.reset();
        for (const char* key : GetBuiltPuzzleClasses())
            CRoomsManager::RegisterRoomClass(key, nullptr);
    }
    CInvestigation& investigation() { return running->GetInvestigation(); }

    // What the item draws of itself where it stands: the pixels of its picture with some body
    // (an image's), or its whole rectangle (the other kinds); nothing without a view or for particles.
    static bool drawnBox(const CSpyItem& item, Box& box)
    {
        CSpyObject* view = item.IsLocked() && item.GetLockedObject() ? item.GetLockedObject() : item.GetMainObject();
        // Particles drift where they will: a swarm, a spray of light, no thing of the room.
        if (!view || view->GetParticleSystem())
            return false;
        const aVector2 at = view->GetPosition();
        const auto* image = dynamic_cast<const CSpyObjImage*>(view);
        if (!image || !image->GetImage()) {
            box = {static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.x + view->GetWidth()),
                static_cast<int>(at.y + view->GetHeight())};
            return view->GetWidth() > 0 && view->GetHeight() > 0;
        }
        const aImage& picture = *image->GetImage();
        const aVector2 scale = view->GetScale();
        bool any = false;
        box = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.getPixel(x, y) >> 24) >= 64) {
                    any = true;
                    box.left = std::min(box.left, static_cast<int>(at.x + static_cast<float>(x) * scale.x));
                    box.top = std::min(box.top, static_cast<int>(at.y + static_cast<float>(y) * scale.y));
                    box.right = std::max(box.right, static_cast<int>(at.x + static_cast<float>(x + 1) * scale.x));
                    box.bottom = std::max(box.bottom, static_cast<int>(at.y + static_cast<float>(y + 1) * scale.y));
                }
        return any;
    }

    // Every room of the case being played but the map and the albums (whose frames their own
    // tests hold), entered in turn: each thing it shows, clear of the edges of the part of it
    // on the screen. A thing as wide or as tall as the room is a layer of it (its ground, the
    // light over it), not a thing in it; a shadow goes with its item.
    void expectEveryThingClearOfTheEdges()
    {
        const aRect16& area = investigation().GetPlayArea();
        investigation().GetCurrentRoom()->Leave();
        int rooms = 0, things = 0;
        for (const auto& [name, shared] : running->GetRoomsManager().GetRooms()) {
            CBaseRoomBase* room = shared.get();
            if (!room || room == investigation().GetMapRoom() || room == investigation().GetCardRoom()
                || room == investigation().GetEvidenceRoom())
                continue;
            SCOPED_TRACE(name);
            room->Enter(investigation().GetName(), nullptr);
            for (int frame = 0; frame < 3; ++frame)
                room->Update(0.02f, false);
            ++rooms;
            const aVector2 offset = room->GetOffset();
            const Box seen{std::max<int>(area.x, static_cast<int>(offset.x)), std::max<int>(area.y, static_cast<int>(offset.y)),
                std::min<int>(area.x + area.width, static_cast<int>(offset.x) + room->GetWidth()),
                std::min<int>(area.y + area.height, static_cast<int>(offset.y) + room->GetHeight())};
            CSpyItemManager& items = *room->GetItemManager();
            for (std::size_t i = 0; i < items.GetCount(); ++i) {
                const CSpyItem& item = *items.GetAt(i);
                Box box{};
                if (!item.IsVisible() || item.IsShadow() || !drawnBox(item, box))
                    continue;
                if (box.right - box.left >= room->GetWidth() || box.bottom - box.top >= room->GetHeight())
                    continue;
                ++things;
                EXPECT_GE(box.left, seen.left + kClear) << item.GetName() << " at its left";
                EXPECT_GE(box.top, seen.top + kClear) << item.GetName() << " at its top";
                EXPECT_LE(box.right, seen.right - kClear) << item.GetName() << " at its right";
                EXPECT_LE(box.bottom, seen.bottom - kClear) << item.GetName() << " at its foot";
            }
            room->Leave();
        }
        EXPECT_GT(rooms, 4);
        EXPECT_GT(things, 20);
    }
};

TEST_F(RoomEdgesDemoTest, EveryThingTheRoomsOfBothCasesShowStandsClearOfTheEdgesOfThePlayArea)
{
    {
        SCOPED_TRACE("StoppedClock");
        expectEveryThingClearOfTheEdges();
    }
    ASSERT_TRUE(running->NextInvestigation());
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
    SCOPED_TRACE("WrenLane");
    expectEveryThingClearOfTheEdges();
}

// The village's inset on the map (its picture a sheet in a dark rim 6 pixels wide): its places,
// their lit looks, captions and stars, and its close button stand inside the rim; and the green
// it draws round its place, the grass and the trees on it, stands whole clear of the rim, not
// cut by it.
TEST_F(RoomEdgesDemoTest, TheVillagesInsetHoldsItsPlacesAndItsGreenWholeInsideItsFrame)
{
    constexpr int kRim = 6;
    ASSERT_TRUE(running->NextInvestigation());
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    CBaseRoomBase* map = investigation().GetMapRoom();
    ASSERT_NE(map, nullptr);
    map->Enter(investigation().GetName(), nullptr);
    const CSpyItemManager& items = *map->GetItemManager();
    const CSpyItem& inset = *items.GetItem("VILLAGE_BACK");
    const aVector2 at = inset.GetPosition();
    const Box frame{static_cast<int>(at.x) + kRim, static_cast<int>(at.y) + kRim, static_cast<int>(at.x) + inset.GetWidth() - kRim,
        static_cast<int>(at.y) + inset.GetHeight() - kRim};
    std::vector<std::string> things{"VILLAGE_CLOSE"};
    for (const char* place : {"WREN_PARLOUR", "WREN_STREET", "WREN_GREEN"})
        for (const char* part : {"", "_ON", "_CAPTION", "_STARS"})
            things.push_back(place + std::string(part));
    for (const std::string& name : things) {
        const CSpyItem& thing = *items.GetItem(name);
        const aVector2 p = thing.GetPosition();
        EXPECT_GE(p.x, frame.left) << name;
        EXPECT_GE(p.y, frame.top) << name;
        EXPECT_LE(p.x + thing.GetWidth(), frame.right) << name;
        EXPECT_LE(p.y + thing.GetHeight(), frame.bottom) << name;
    }

    // The green's grass and trees: green over red and blue.
    const auto* picture = dynamic_cast<const CSpyObjImage*>(inset.GetMainObject());
    ASSERT_TRUE(picture && picture->GetImage());
    const aImage& sheet = *picture->GetImage();
    Box green{sheet.width(), sheet.height(), -1, -1};
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const u32 c = sheet.getPixel(x, y);
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            if ((c >> 24) == 0xFF && g > r + 15 && g > b + 30) {
                green = {std::min(green.left, x), std::min(green.top, y), std::max(green.right, x + 1), std::max(green.bottom, y + 1)};
            }
        }
    ASSERT_GT(green.right, green.left);
    EXPECT_GE(green.left, kRim + kRim);
    EXPECT_GE(green.top, kRim + kRim);
    EXPECT_LE(green.right, sheet.width() - kRim - kRim);
    EXPECT_LE(green.bottom, sheet.height() - kRim - kRim);
    map->Leave();
}

} // namespace
