// The rose garden of "Ashes at Wren Lane" (the puzzle room "Puzzles/RoseGarden") as its room
// will load it from the built demo data, checked without the room's class: its pictures, items,
// sounds and spray particles under its own group; every part a bush is put together from (stems,
// buds, leaves, thorns, the shadow) with its section, the stems 32-bit with one opaque run a row
// and their hot spot on the top row's middle, the buds a target of at least 40 x 40 that opens
// in about a second, the leaves opening; the generation's numbers, five bushes side by side on
// the bed, each section grown in about a second and a half; the spray's options; and the
// parlour's garden door that opens the garden, in sight. Nothing is logged on the way.
#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_options_file.h"
#include "demo_scene.h"
#include "room_files.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;
using game_testing::listLines;

const std::string kRoom = "RoseGarden";
const std::string kInvestigation = "gamedata:_Investigations/WrenLane/";

// Two numbers of a key, read as the garden reads them; false when they are not both there.
bool pair(aOptionsFile& ini, const std::string& key, float& a, float& b)
{
    return ini.isKeyExist(key) && std::sscanf(ini.getKey(key).c_str(), "%f %f", &a, &b) == 2;
}

float number(aOptionsFile& ini, const std::string& key)
{
    float value = -1;
    EXPECT_TRUE(ini.isKeyExist(key)) << key;
    EXPECT_EQ(std::sscanf(ini.getKey(key).c_str(), "%f", &value), 1) << key;
    return value;
}

// The names of one kind of part: the prefix and the count of section [FlowerResources], each
// name the prefix, the side ("L" or "R" for a pair, none otherwise) and the number.
Lines partNames(aOptionsFile& ini, const char* prefixKey, const char* countKey, const char* side = "")
{
    EXPECT_TRUE(ini.selectSection("FlowerResources"));
    const int count = ini.getKeyInt(countKey);
    EXPECT_GT(count, 0) << countKey;
    Lines names;
    for (int i = 0; i < count; ++i)
        names.push_back(ini.getKey(prefixKey) + side + std::to_string(i));
    return names;
}

class RoseGardenDataTest : public game_testing::DemoSceneTest {
protected:
    RoseGardenDataTest()
    {
        const game_testing::RoomFolders folders(kRoom, "Puzzles/");
        game_testing::queueRoomFiles(hub, folders, kRoom);
        game_testing::loadAll(hub);
        items.CreateItems(nullptr, kRoom, folders.data, kInvestigation + kRoom + "/", folders.language + "objects.ini");
        items.ResolveAll();
        ini.load(folders.data + "room.ini");
    }

    aImage* image(const std::string& name) { return hub.GetImageManager()->GetImage(name, kRoom); }

    // A playing copy of the room's animation.
    std::unique_ptr<aAdvAnim> animation(const std::string& name)
    {
        const aAdvAnim* shared = hub.GetAdvAnimManager()->GetAnimation(name, kRoom);
        if (!shared)
            return nullptr;
        auto copy = std::make_unique<aAdvAnim>(*shared);
        copy->Play();
        return copy;
    }

    // Seconds of frames of dt, each advancing the animation by rate x dt, until it stops.
    static float playTime(aAdvAnim& anim, float rate)
    {
        constexpr float dt = 1.0f / 60;
        float t = 0;
        for (; anim.IsPlaying() && t < 10; t += dt)
            anim.Update(rate * dt);
        return t;
    }

    CSpyItemManager items{services};
    aOptionsFile ini;
};

// The room's own pictures, items and sounds. The garden's picture fills the play area and is no
// item (the room draws its bushes under its items); the spray rides on the cursor by its nozzle
// and hisses when it touches nothing; the way back leads to the parlour; the back gate into the
// hedge maze, the rose arch into the old rose bed, the shed and the overgrown wicket up to their
// doors, and so does the wicket standing open, each a close-up of the garden, so that the panel's
// Back from there comes back to it; the end's light and the completion item wait hidden, the
// completion won when it shows.
TEST_F(RoseGardenDataTest, TheGardenBuildsItsItemsAndFindsItsPicturesAndSounds)
{
    EXPECT_EQ(logged(), Lines{});
    const aImage* background = image("background");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->width(), 845);
    EXPECT_EQ(background->height(), 768);

    const struct {
        const char* name;
        const char* kind;
        bool visible;
    } expected[] = {{"SPRAY", "Item", true}, {"BACK_TO_PARLOUR", "Door", true}, {"MAZE_GATE", "ZoomRoom", true},
        {"#N_FINAL", "Item", false}, {"GAME_COMPLETE", "Item", false}, {"ROSE_ARCH", "ZoomRoom", true},
        {"SHED_DOOR", "ZoomRoom", true}, {"SHED_OPEN", "ZoomRoom", true}, {"HEDGE_DOOR", "ZoomRoom", true},
        {"WICKET_OPEN", "ZoomRoom", true}};
    ASSERT_EQ(items.GetCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const CSpyItem& item = *items.GetAt(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(item.GetName(), expected[i].name);
        EXPECT_EQ(item.GetClassName(), expected[i].kind);
        EXPECT_EQ(item.IsVisible(), expected[i].visible);
        EXPECT_FALSE(item.IsISpyItem());
        EXPECT_NE(item.GetMainObject(), nullptr);
    }
    const CSpyItem& spray = *items.GetItem("SPRAY");
    EXPECT_EQ(spray.GetQuestMode(), CSpyItem::QuestCursor);
    EXPECT_TRUE(spray.IsCursorItem());
    EXPECT_EQ(spray.GetCursorHotSpot().x, 1.0f);
    EXPECT_EQ(spray.GetCursorHotSpot().y, 11.0f);
    EXPECT_EQ(spray.GetSoundOnBadApplyItem(), hub.GetSoundManager()->GetSound("hiss", kRoom));
    EXPECT_EQ(dynamic_cast<const CSpyItemDoor&>(*items.GetItem("BACK_TO_PARLOUR")).GetUseRoom(), "_BACK");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("MAZE_GATE")).GetUseRoom(), "HedgeMaze");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("ROSE_ARCH")).GetUseRoom(), "RoseBed");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("SHED_DOOR")).GetUseRoom(), "ShedDoor");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("SHED_OPEN")).GetUseRoom(), "ShedDoor");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("HEDGE_DOOR")).GetUseRoom(), "HedgeDoor");
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(*items.GetItem("WICKET_OPEN")).GetUseRoom(), "HedgeDoor");
    EXPECT_EQ(items.GetItem("GAME_COMPLETE")->GetWinCondition(), "Examine");

    // The four sounds the room plays, each its own (not a global one).
    for (const char* name : {"hiss", "leaf_unfurl", "rose_grow", "rose_growed"}) {
        ASSERT_TRUE(hub.GetSoundManager()->HasSound(name, kRoom)) << name;
        EXPECT_FALSE(hub.GetSoundManager()->HasSound(name)) << name;
        const float length = hub.GetSoundManager()->GetSound(name, kRoom)->getLength();
        EXPECT_GT(length, 0.2f) << name;
        EXPECT_LT(length, 2.0f) << name;
    }
    EXPECT_EQ(logged(), Lines{});
}

// The two spray bursts, each fired at the nozzle on every spray: a burst of particles with their
// texture, all gone within two seconds so that the next spray starts clean.
TEST_F(RoseGardenDataTest, TheSprayBurstsAreTheRoomsAndDieOut)
{
    for (const char* name : {"SprayRose1", "SprayRose2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(hub.GetParticleManager().HasParticle(name, kRoom));
        aParticleSystem burst(*hub.GetParticle(name, kRoom));
        ASSERT_NE(burst.texture(), nullptr);
        burst.killAll();
        burst.fire(400, 300);
        EXPECT_GT(burst.liveCount, 5u);
        EXPECT_FALSE(burst.emitting);
        burst.update(0.2f);
        EXPECT_GT(burst.liveCount, 0u);
        burst.update(2.0f);
        EXPECT_EQ(burst.liveCount, 0u);
    }
    EXPECT_EQ(logged(), Lines{});
}

// The stems: 32-bit pictures in both colour modes (the garden reads their alpha), 30 to 60 wide
// and 280 to 340 high, every row one opaque run, the middle of the top row where the section's
// hot spot says and the foot at its bottom; each grows a section of three in about a second and
// a half. The shadow is there too.
TEST_F(RoseGardenDataTest, EveryStemIsThereWithItsSection)
{
    Lines formats;
    for (const std::string& line : listLines("gamedata:_Locations/Puzzles/RoseGarden/Images/_images.list"))
        if (line.rfind("TRUNK", 0) == 0)
            formats.push_back(line.substr(line.find(' ') + 1));
    const Lines trunks = partNames(ini, "TrunkPrefix", "TrunkCount");
    EXPECT_EQ(formats, Lines(trunks.size(), "8888 8888"));
    ASSERT_TRUE(ini.selectSection("FlowerGeneration"));
    const int sections = ini.getKeyInt("GenSection");
    ASSERT_GT(sections, 1);
    for (const std::string& name : trunks) {
        SCOPED_TRACE(name);
        aImage* trunk = image(name);
        ASSERT_NE(trunk, nullptr);
        const int width = trunk->width(), height = trunk->height();
        EXPECT_GE(width, 30);
        EXPECT_LE(width, 60);
        EXPECT_GE(height, 280);
        EXPECT_LE(height, 340);
        aImage::LockedRect locked;
        ASSERT_TRUE(trunk->lock(locked, nullptr, true));
        trunk->unlock();
        // Each row: transparent, one opaque run, transparent; the run's middle as the garden
        // takes it (the left count and half the run, in whole pixels).
        int topMiddle = -1;
        for (int y = 0; y < height; ++y) {
            int x = 0;
            while (x < width && (trunk->getPixel(x, y) >> 24) == 0)
                ++x;
            const int left = x;
            while (x < width && (trunk->getPixel(x, y) >> 24) != 0)
                ++x;
            const int run = x - left;
            while (x < width && (trunk->getPixel(x, y) >> 24) == 0)
                ++x;
            ASSERT_GT(run, 2) << "row " << y;
            ASSERT_EQ(x, width) << "a second run in row " << y;
            if (y == 0)
                topMiddle = left + run / 2;
        }
        ASSERT_TRUE(ini.selectSection("RES_" + name));
        float hotX = 0, hotY = 0, a = 0, b = 0;
        ASSERT_TRUE(pair(ini, "HotSpot", hotX, hotY));
        EXPECT_EQ(hotX, static_cast<float>(topMiddle));
        EXPECT_EQ(hotY, static_cast<float>(height));
        EXPECT_TRUE(pair(ini, "ZoomBegin", a, b));
        EXPECT_TRUE(pair(ini, "ZoomEnd", a, b));
        const float secondsPerSection = 1.0f / sections / number(ini, "GrowTime");
        EXPECT_GT(secondsPerSection, 1.2f);
        EXPECT_LT(secondsPerSection, 1.8f);
    }
    const aImage* shadow = image("SHADOW");
    ASSERT_NE(shadow, nullptr);
    EXPECT_GT(shadow->width(), shadow->height());
    EXPECT_EQ(logged(), Lines{});
}

// The buds: animations whose frame, standing on the top of a bush, is what a spray must hit: at
// least 40 x 40, the hot spot (the stem's end) in the frame near its bottom. One stops on its
// last frame, still shown, after about a second of blooming (20 x the bloom rate a second), but
// not while its bush grows its three sections (the bloom rate a second, about five seconds).
TEST_F(RoseGardenDataTest, EveryBudIsASprayTargetThatOpensInASecond)
{
    for (const std::string& name : partNames(ini, "BudPrefix", "BudCount")) {
        SCOPED_TRACE(name);
        std::unique_ptr<aAdvAnim> bud = animation(name);
        ASSERT_NE(bud, nullptr);
        aRect16 frame;
        ASSERT_TRUE(bud->GetFrameRect(frame));
        EXPECT_GE(frame.width, 40);
        EXPECT_GE(frame.height, 40);
        EXPECT_TRUE(bud->showWhenStopped());
        ASSERT_TRUE(ini.selectSection("RES_" + name));
        float hotX = 0, hotY = 0, a = 0, b = 0;
        ASSERT_TRUE(pair(ini, "HotSpot", hotX, hotY));
        EXPECT_EQ(hotX, static_cast<float>(frame.width / 2));
        EXPECT_GE(hotY, static_cast<float>(frame.height - 4));
        EXPECT_LE(hotY, static_cast<float>(frame.height));
        EXPECT_TRUE(pair(ini, "ZoomBegin", a, b));
        EXPECT_TRUE(pair(ini, "ZoomEnd", a, b));
        const float bloomRate = number(ini, "GrowTime");
        bud->Update(bloomRate * 5.0f);
        EXPECT_TRUE(bud->IsPlaying());
        bud->Play();
        const float bloom = playTime(*bud, bloomRate * 20);
        EXPECT_GT(bloom, 0.8f);
        EXPECT_LT(bloom, 1.2f);
        EXPECT_FALSE(bud->IsPlaying());
        ASSERT_TRUE(bud->GetFrameRect(frame));
    }
    EXPECT_EQ(logged(), Lines{});
}

// The leaves and thorns, in left and right pairs: both pictures of every pair, each hot spot (the
// foot that sits on the stem) inside its picture, a left one's on its right half and a right
// one's on its left half. A leaf opens in about a second of its animation, stops open and stays
// shown; each pair has an opening rate.
TEST_F(RoseGardenDataTest, EveryLeafAndThornPairIsThereWithItsFootOnTheStem)
{
    ASSERT_TRUE(ini.selectSection("FlowerResources"));
    const Lines leaves = partNames(ini, "LeafPrefix", "LeafCount", "L"), rightLeaves = partNames(ini, "LeafPrefix", "LeafCount", "R");
    const Lines thorns = partNames(ini, "TornsPrefix", "TornsCount", "L"), rightThorns = partNames(ini, "TornsPrefix", "TornsCount", "R");
    const auto expectFoot = [&](const std::string& name, int width, int height, bool left) {
        ASSERT_TRUE(ini.selectSection("RES_" + name)) << name;
        float x = -1, y = -1;
        ASSERT_TRUE(pair(ini, "HotSpot", x, y)) << name;
        EXPECT_GE(y, 0) << name;
        EXPECT_LT(y, height) << name;
        EXPECT_TRUE(left ? x >= width / 2.0f && x <= width : x >= 0 && x < width / 2.0f) << name << " " << x;
    };
    for (const Lines* side : {&leaves, &rightLeaves}) {
        for (const std::string& name : *side) {
            SCOPED_TRACE(name);
            std::unique_ptr<aAdvAnim> leaf = animation(name);
            ASSERT_NE(leaf, nullptr);
            aRect16 frame;
            ASSERT_TRUE(leaf->GetFrameRect(frame));
            expectFoot(name, frame.width, frame.height, side == &leaves);
            EXPECT_GT(number(ini, "GrowTime"), 0.0f);
            EXPECT_TRUE(leaf->showWhenStopped());
            const float open = playTime(*leaf, 1.0f);
            EXPECT_GT(open, 0.8f);
            EXPECT_LT(open, 1.2f);
        }
    }
    for (const Lines* side : {&thorns, &rightThorns}) {
        for (const std::string& name : *side) {
            const aImage* thorn = image(name);
            ASSERT_NE(thorn, nullptr) << name;
            EXPECT_LE(thorn->width(), 16) << name;
            expectFoot(name, thorn->width(), thorn->height(), side == &thorns);
        }
    }
    EXPECT_EQ(logged(), Lines{});
}

// The garden grown at every reset: five bushes whose 87-wide boxes fit the range of their places
// with room for a sixth (placing is random, so a tight range would take many tries), all on the
// bed in the picture and clear of the table the spray stands on, and a grown bush with its bud
// inside the picture; a correction for each section's leaves, a range of leaves and thorns,
// leaves that wait some seconds before they drop, a start size below the full one.
TEST_F(RoseGardenDataTest, TheGenerationPutsFiveBushesSideBySideOnTheBed)
{
    ASSERT_TRUE(ini.selectSection("FlowerGeneration"));
    EXPECT_EQ(ini.getKeyInt("Count"), 5);
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, a = 0, b = 0;
    ASSERT_TRUE(pair(ini, "RndRangeX", x0, x1));
    ASSERT_TRUE(pair(ini, "RndRangeY", y0, y1));
    EXPECT_GE(x1 - x0, 5 * 87.0f) << "room for a sixth box";
    EXPECT_GT(y1, y0);
    EXPECT_LT(y1 - y0, 370.0f) << "bushes side by side, not in rows";
    ASSERT_TRUE(pair(ini, "AddLeafGreenColorRnd", a, b));
    EXPECT_LE(a, b);
    EXPECT_GE(number(ini, "WaitDropLeaf"), 4.0f);
    for (const char* key : {"GenLeafs", "GenTorns"}) {
        ASSERT_TRUE(pair(ini, key, a, b)) << key;
        EXPECT_GT(a, 0) << key;
        EXPECT_GE(b, a) << key;
    }
    const int sections = ini.getKeyInt("GenSection");
    EXPECT_EQ(sections, 3);
    for (int s = 0; s < sections; ++s)
        EXPECT_GT(number(ini, "SectionSpeedCorrection" + std::to_string(s)), 0.0f) << s;
    ASSERT_TRUE(pair(ini, "StartGlobalZoom", a, b));
    EXPECT_GT(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    EXPECT_EQ(a, b);

    // The widest and tallest stem, and a bud on top of it, at the extremes of the ranges (the
    // garden moves each place up to 5 pixels more either way).
    int widest = 0, tallest = 0;
    for (const std::string& name : partNames(ini, "TrunkPrefix", "TrunkCount")) {
        ASSERT_NE(image(name), nullptr) << name;
        widest = std::max<int>(widest, image(name)->width());
        tallest = std::max<int>(tallest, image(name)->height());
    }
    const aImage* background = image("background");
    ASSERT_NE(background, nullptr);
    EXPECT_GE(x0 - 5, 0.0f);
    EXPECT_LT(y1 + 5, background->height());
    EXPECT_GT(y0 - 5 - tallest - 56, 0.0f);
    const CSpyItem& spray = *items.GetItem("SPRAY");
    EXPECT_LT(x1 + 5 + widest, spray.GetPosition().x) << "a bush in front of the spray";
    EXPECT_EQ(logged(), Lines{});
}

// The garden draws its items over its bushes, so the old wicket in the wall stands where no bush
// can reach: right of the rightmost leaf or rose a bush at the far end of the range can put out
// (its base moved the most at random, the stem's middle at its widest row, the widest reach of a
// right leaf or a bud from its foot, at full size), or left of the leftmost. So does the wicket
// standing open, laid over it in the same place and size. Until the wicket's close-up shows its
// completion the open one is locked, and while locked it draws a clear picture that takes no
// click, so that the overgrown one shows and takes it.
TEST_F(RoseGardenDataTest, TheWicketStandsWhereNoBushReachesAndOpensWithItsCloseUp)
{
    ASSERT_TRUE(ini.selectSection("FlowerGeneration"));
    float x0 = 0, x1 = 0;
    ASSERT_TRUE(pair(ini, "RndRangeX", x0, x1));
    float leftMiddle = 1e9f, rightMiddle = -1e9f;
    for (const std::string& name : partNames(ini, "TrunkPrefix", "TrunkCount")) {
        aImage* trunk = image(name);
        ASSERT_NE(trunk, nullptr) << name;
        aImage::LockedRect locked;
        ASSERT_TRUE(trunk->lock(locked, nullptr, true));
        trunk->unlock();
        for (int y = 0; y < trunk->height(); ++y) {
            int x = 0;
            while (x < trunk->width() && (trunk->getPixel(x, y) >> 24) == 0)
                ++x;
            int end = x;
            while (end < trunk->width() && (trunk->getPixel(end, y) >> 24) != 0)
                ++end;
            const float middle = static_cast<float>(x + (end - x) / 2);
            leftMiddle = std::min(leftMiddle, middle);
            rightMiddle = std::max(rightMiddle, middle);
        }
    }
    // How far a part reaches out on each side of the point of the stem its hot spot sits on.
    float leftReach = 0, rightReach = 0;
    const auto reach = [&](const std::string& name, float width) {
        float hotX = 0, hotY = 0;
        ASSERT_TRUE(ini.selectSection("RES_" + name)) << name;
        ASSERT_TRUE(pair(ini, "HotSpot", hotX, hotY)) << name;
        leftReach = std::max(leftReach, hotX);
        rightReach = std::max(rightReach, width - hotX);
    };
    const auto frameWidth = [&](const std::string& name) {
        std::unique_ptr<aAdvAnim> anim = animation(name);
        aRect16 frame;
        EXPECT_TRUE(anim && anim->GetFrameRect(frame)) << name;
        return anim ? static_cast<float>(frame.width) : 0.0f;
    };
    for (const char* side : {"L", "R"})
        for (const std::string& name : partNames(ini, "LeafPrefix", "LeafCount", side))
            reach(name, frameWidth(name));
    for (const std::string& name : partNames(ini, "BudPrefix", "BudCount"))
        reach(name, frameWidth(name));
    const float leftmost = x0 - 5 + leftMiddle - leftReach, rightmost = x1 - 1 + 5 + rightMiddle + rightReach;

    CSpyItem& wicket = *items.GetItem("HEDGE_DOOR");
    CSpyItem& open = *items.GetItem("WICKET_OPEN");
    const aVector2 at = wicket.GetPosition();
    EXPECT_TRUE(at.x >= rightmost || at.x + wicket.GetWidth() <= leftmost)
        << "the wicket from x " << at.x << " to " << at.x + wicket.GetWidth() << ", the bushes from " << leftmost << " to "
        << rightmost;
    EXPECT_EQ(open.GetPosition().x, at.x);
    EXPECT_EQ(open.GetPosition().y, at.y);
    EXPECT_EQ(open.GetWidth(), wicket.GetWidth());
    EXPECT_EQ(open.GetHeight(), wicket.GetHeight());
    const aImage* background = image("background");
    ASSERT_NE(background, nullptr);
    EXPECT_LE(at.x + wicket.GetWidth(), background->width());

    const aOptionsFile declared("gamedata:_Locations/Puzzles/RoseGarden/items.ini");
    EXPECT_EQ(declared.getValue("WICKET_OPEN", "DepFromVisibleItem"), "HedgeDoor:GAME_COMPLETE");
    const aOptionsFile closeUp("gamedata:_Locations/Puzzles/HedgeDoor/items.ini");
    EXPECT_EQ(closeUp.getValue("GAME_COMPLETE", "Visible"), "0");
    EXPECT_EQ(closeUp.getValue("GAME_COMPLETE", "IsWinItem"), "Examine");
    ASSERT_TRUE(open.IsLocked());
    ASSERT_NE(open.GetLockedObject(), nullptr);
    for (const aVector2 point : {aVector2{at.x + 1, at.y + 1}, aVector2{at.x + 35, at.y + 70}})
        EXPECT_FALSE(open.HitTest(static_cast<int>(point.x), static_cast<int>(point.y))) << point.x << " " << point.y;
    EXPECT_TRUE(wicket.HitTest(static_cast<int>(at.x) + 35, static_cast<int>(at.y) + 70));
    EXPECT_EQ(logged(), Lines{});
}

// The garden's ways out (the arch, the back gate, the wicket, the shed, open or shut) are plain
// to see and lead where they look to: none sparkles as a hint does, nor does anything else of
// the garden, which means no sparkle anywhere.
TEST_F(RoseGardenDataTest, NothingOfTheGardenSparklesNotEvenItsWaysOut)
{
    // The sparkle exists: an item that asks for it gets it.
    ASSERT_NE(hub.GetParticle("MagicStars"), nullptr);
    int ways = 0;
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        CSpyItem& item = *items.GetAt(i);
        SCOPED_TRACE(item.GetName());
        ways += dynamic_cast<const CSpyItemPassage*>(&item) ? 1 : 0;
        EXPECT_EQ(item.GetMagicStars(), nullptr);
    }
    EXPECT_EQ(ways, 7) << "the way back, the gate, the arch, the shed shut and open, the wicket shut and open";
    EXPECT_EQ(logged(), Lines{});
}

// Once the shed's door has been opened in its close-up (its opened view shows there), the garden
// shows the shed with its door open, over the shut one, in its place and of its size; until
// then the open shed is clear and takes no click, the shut one taking it.
TEST_F(RoseGardenDataTest, TheShedStandsOpenInTheGardenOnceItsCloseUpOpensIt)
{
    ASSERT_TRUE(items.HasItem("SHED_OPEN"));
    CSpyItem& shut = *items.GetItem("SHED_DOOR");
    CSpyItem& open = *items.GetItem("SHED_OPEN");
    const aVector2 at = shut.GetPosition();
    EXPECT_EQ(open.GetPosition().x, at.x);
    EXPECT_EQ(open.GetPosition().y, at.y);
    EXPECT_EQ(open.GetWidth(), shut.GetWidth());
    EXPECT_EQ(open.GetHeight(), shut.GetHeight());
    const aOptionsFile declared("gamedata:_Locations/Puzzles/RoseGarden/items.ini");
    EXPECT_EQ(declared.getValue("SHED_OPEN", "DepFromVisibleItem"), "ShedDoor:GAMEWIN");
    const aOptionsFile closeUp("gamedata:_Locations/Puzzles/ShedDoor/items.ini");
    EXPECT_EQ(closeUp.getValue("GAMEWIN", "Visible"), "0");
    // Shut: the open view clear where the shut shed takes the click, on its door and its roof.
    ASSERT_TRUE(open.IsLocked());
    ASSERT_NE(open.GetLockedObject(), nullptr);
    const int doorX = static_cast<int>(at.x) + 47, doorY = static_cast<int>(at.y) + 130;
    for (const aVector2 point : {aVector2{at.x + 60, at.y + 30}, aVector2{static_cast<float>(doorX), static_cast<float>(doorY)}})
        EXPECT_FALSE(open.HitTest(static_cast<int>(point.x), static_cast<int>(point.y))) << point.x << " " << point.y;
    EXPECT_TRUE(shut.HitTest(doorX, doorY));
    // Open: its doorway dark where the shut door shows its planks.
    aImage* shutPicture = image("garden_shed");
    aImage* openPicture = image("garden_shed_open");
    ASSERT_NE(shutPicture, nullptr);
    ASSERT_NE(openPicture, nullptr);
    const auto brightness = [](u32 argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); };
    for (aImage* picture : {shutPicture, openPicture}) {
        aImage::LockedRect locked;
        ASSERT_TRUE(picture->lock(locked, nullptr, true));
        picture->unlock();
    }
    EXPECT_GT(brightness(shutPicture->getPixel(47, 170)), 200);
    EXPECT_LT(brightness(openPicture->getPixel(47, 170)), 150);
    EXPECT_EQ(openPicture->getPixel(47, 170) >> 24, 0xFFu);
    EXPECT_EQ(logged(), Lines{});
}

// What one spray wets and the item that sprays: a box large enough to hit a bud's frame without
// a pixel hunt, near the nozzle at the mouse; and the item is the room's cursor item.
TEST_F(RoseGardenDataTest, TheSprayOptionsNameTheCursorItem)
{
    ASSERT_TRUE(ini.selectSection("PuzzleOptions"));
    ASSERT_TRUE(items.HasItem(ini.getKey("SprayItem")));
    EXPECT_TRUE(items.GetItem(ini.getKey("SprayItem"))->IsCursorItem());
    float w = 0, h = 0, dx = 0, dy = 0;
    ASSERT_TRUE(pair(ini, "SprayRect", w, h));
    EXPECT_GE(w, 40.0f);
    EXPECT_GE(h, 40.0f);
    ASSERT_TRUE(pair(ini, "SprayRectDeltaMouse", dx, dy));
    // The mouse (the nozzle) lies inside the box or on its edge.
    EXPECT_LE(std::abs(dx), w / 2);
    EXPECT_LE(std::abs(dy), h / 2);
    EXPECT_EQ(logged(), Lines{});
}

// The garden is opened from the parlour by its garden door, a close-up opener leading to the
// garden and shown where the parlour's picture is in sight: the parlour is 1024 wide and centred
// on the 845-wide play area, so its pixels 89 to 934 across show.
TEST_F(RoseGardenDataTest, TheParlourOpensTheGardenThroughADoorInSight)
{
    const game_testing::RoomFolders parlour("WrenParlour");
    game_testing::queueRoomFiles(hub, parlour, "WrenParlour");
    game_testing::loadAll(hub);
    CSpyItemManager parlourItems(services);
    parlourItems.CreateItems(nullptr, "WrenParlour", parlour.data, kInvestigation + "WrenParlour/", parlour.language + "objects.ini");
    parlourItems.ResolveAll();
    ASSERT_TRUE(parlourItems.HasItem("GARDEN_DOOR"));
    const CSpyItem& door = *parlourItems.GetItem("GARDEN_DOOR");
    ASSERT_NE(dynamic_cast<const CSpyItemZoomRoom*>(&door), nullptr);
    EXPECT_EQ(dynamic_cast<const CSpyItemZoomRoom&>(door).GetUseRoom(), kRoom);
    EXPECT_TRUE(door.IsVisible());
    EXPECT_FALSE(door.IsISpyItem());
    const aVector2 at = door.GetPosition();
    EXPECT_GE(at.x, (1024 - 845) / 2);
    EXPECT_LE(at.x + door.GetWidth(), 1024 - (1024 - 845) / 2);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LE(at.y + door.GetHeight(), 768);
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
