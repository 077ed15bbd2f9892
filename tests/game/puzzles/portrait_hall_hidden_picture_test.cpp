// The portrait hall's hidden picture played through the puzzle-room driver: three parts of a
// picture held still until "BENDING_2" shows, then falling with their bodies until each lies
// below the background and stops there; the 10 s of motion that entering the room adds, the room
// placed at an offset, rooms lacking their sections or items, and the record saved, loaded into a
// fresh room and saved again, and refused when cut or holding a fader this room never writes.
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/portrait_hall_hidden_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// Gravity 100 at speed 1, no wind, no drag: a part falls 220 pixels in about 2 s of frames.
const std::string kWorld = "[PHMAN]\ng=100\nspeed=1\nwind_speed=0 0\ncalc_range=-200 -200 1424 1168\n"
                           "[PHMAN:MIN_DEF]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n"
                           "[PHMAN:MAX_DEF]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n"
                           "[PHMAN:RWG]\nmin_speed=0 0\nmax_speed=0 0\n";
const std::string kParts = "[PicOptions]\nCountParts=3\nPrefixParts=PART\n";

// Positions compared whole, printed as pairs.
struct Spot {
    float x, y;
    Spot(aVector2 v)
        : x(v.x)
        , y(v.y)
    {
    }
    bool operator==(const Spot&) const = default;
};
void PrintTo(const Spot& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

// The background is 320 x 240: a part stops once below y 240.
constexpr float kBottom = 240;
// Part n stands at (50 + 60n, 20).
Spot home(int n) { return aVector2{50.0f + 60.0f * static_cast<float>(n), 20}; }

struct PortraitLacks {
    std::vector<std::string> items;
};

class PortraitHallHiddenPictureTest : public PuzzleDriver {
protected:
    PortraitHallHiddenPictureTest()
        : PuzzleDriver("Portraits")
    {
    }

    // The background, the hidden "BENDING_2", parts PART0 to PART3 (the fourth beyond the count)
    // and a body section for each.
    void describe(const PortraitLacks& lacks = {})
    {
        const auto has = [&](const std::string& n) {
            return std::find(lacks.items.begin(), lacks.items.end(), n) == lacks.items.end();
        };
        picture("background", 320, 240);
        picture("piece", 10, 10, 0xFF806040);
        if (has("BENDING_2"))
            item("BENDING_2", 0, 0, "piece", "IsQuestItem=None\nVisible=0\n");
        for (int n = 0; n <= 3; ++n)
            if (has("PART" + std::to_string(n)))
                item("PART" + std::to_string(n), static_cast<int>(home(n).x), static_cast<int>(home(n).y), "piece",
                    "IsQuestItem=None\n");
    }
    std::string bodies() const
    {
        std::string text;
        for (int n = 0; n <= 3; ++n)
            text += "[PART" + std::to_string(n) + "]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n";
        return text;
    }
    CPortraitHallHiddenPicture& startHall(const std::string& text)
    {
        return static_cast<CPortraitHallHiddenPicture&>(start("PortraitHallHiddenPicture", text));
    }
    CPortraitHallHiddenPicture& startHall() { return startHall(kWorld + kParts + bodies()); }
    CPortraitHallHiddenPicture& hall() { return static_cast<CPortraitHallHiddenPicture&>(*room); }

    Spot at(const std::string& itemName) { return itemOf(itemName)->GetPosition(); }
    const PHYSICS::PhysicsBodyParams* body(const std::string& bodyName)
    {
        return hall().GetPhysics().GetBodyState(bodyName);
    }
    void bend() { itemOf("BENDING_2")->SetVisible(true); }
    Lines saidByTheRoom()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("PortraitHallHiddenPicture: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Frames until every part lies still or the frames run out; the frames it took.
    int fallToTheEnd(int limit = 2000)
    {
        int frames = 0;
        const auto falling = [&] {
            for (const i32 n : hall().GetPartNumbers())
                if (!hall().GetPhysics().IsBodyStopped(hall().PartName(n)))
                    return true;
            return false;
        };
        do {
            frame(0, 0);
            ++frames;
        } while (falling() && frames < limit);
        return frames;
    }
};

TEST_F(PortraitHallHiddenPictureTest, PartsHoldUntilBendingShowsThenFallUntilEachLiesBelowTheBackground)
{
    describe();
    startHall();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    // Numbered from 0: the count of 3 takes PART0 to PART2, not PART3.
    EXPECT_EQ(hall().GetPartNumbers(), (std::vector<i32>{0, 1, 2}));
    EXPECT_EQ(hall().GetPhysics().Bodies().size(), 3u);
    EXPECT_EQ(body("PART3"), nullptr);

    frames(30);
    for (int n = 0; n <= 3; ++n) {
        const std::string part = "PART" + std::to_string(n);
        EXPECT_EQ(at(part), home(n)) << part;
        if (n < 3)
            EXPECT_TRUE(body(part)->stopped) << part;
    }
    keepForFuzzing("portraits_still", saved());

    bend();
    frames(10);
    for (int n = 0; n < 3; ++n) {
        const std::string part = "PART" + std::to_string(n);
        EXPECT_GT(at(part).y, home(n).y) << part;
        EXPECT_FLOAT_EQ(at(part).x, home(n).x) << part;
        EXPECT_EQ(at(part), Spot(body(part)->position)) << part;
    }
    EXPECT_EQ(at("PART3"), home(3));
    keepForFuzzing("portraits_falling", saved());

    // Every part comes to rest below the background, and stays there.
    EXPECT_LT(fallToTheEnd(), 2000);
    std::vector<Spot> rest;
    for (int n = 0; n < 3; ++n) {
        const std::string part = "PART" + std::to_string(n);
        EXPECT_GT(at(part).y, kBottom) << part;
        EXPECT_LT(at(part).y, kBottom + 20) << part;
        rest.push_back(at(part));
    }
    frames(30);
    room->Leave();
    room->Enter("Case", nullptr);
    frames(5);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(at("PART" + std::to_string(n)), rest[static_cast<std::size_t>(n)]) << n;
    EXPECT_TRUE(saidByTheRoom().empty());
    keepForFuzzing("portraits_fallen", saved());
}

TEST_F(PortraitHallHiddenPictureTest, EnteringAgainMovesFallingPartsOnByTenSecondsAndStillOnesNot)
{
    describe();
    startHall();
    room->Leave();
    room->Enter("Case", nullptr);
    frame(0, 0);
    EXPECT_EQ(at("PART0"), home(0));

    bend();
    frames(3);
    const PHYSICS::PhysicsBodyParams before = *body("PART0");
    ASSERT_FALSE(before.stopped);
    room->Leave();
    room->Enter("Case", nullptr);
    PHYSICS::PhysicsBodyParams expected = before;
    const auto& physics = hall().GetPhysics();
    PHYSICS::integrate(expected, physics.wind, physics.g, physics.speed * 10.0f);
    EXPECT_FLOAT_EQ(body("PART0")->position.y, expected.position.y);
    EXPECT_FLOAT_EQ(body("PART0")->velocity.y, expected.velocity.y);
    EXPECT_GT(body("PART0")->position.y, before.position.y + 100);
}

// The bodies are not saved: Reset makes them anew, held at their items' places.
TEST_F(PortraitHallHiddenPictureTest, ResetPutsFallenPartsBackAndHoldsThemTillBendingShowsAgain)
{
    describe();
    startHall();
    bend();
    fallToTheEnd();
    ASSERT_GT(at("PART0").y, kBottom);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_FALSE(visible("BENDING_2"));
    EXPECT_EQ(hall().GetPhysics().Bodies().size(), 3u);
    frames(10);
    for (int n = 0; n < 3; ++n) {
        const std::string part = "PART" + std::to_string(n);
        EXPECT_EQ(at(part), home(n)) << part;
        EXPECT_EQ(Spot(body(part)->position), home(n)) << part;
        EXPECT_TRUE(body(part)->stopped) << part;
    }
    bend();
    frames(5);
    EXPECT_GT(at("PART0").y, home(0).y);
}

TEST_F(PortraitHallHiddenPictureTest, AMissingBendingItemHoldsThePartsAndIsSaidOnce)
{
    describe({{"BENDING_2"}});
    startHall();
    logged();
    frames(40);
    const Lines said = logged();
    EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const std::string& line) { return line.find("BENDING_2") != std::string::npos; }), 1)
        << testing::PrintToString(said);
    EXPECT_EQ(said, (Lines{"PortraitHallHiddenPicture: Room 'Portraits' has no item 'BENDING_2'"}));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(at("PART" + std::to_string(n)), home(n));
}

TEST_F(PortraitHallHiddenPictureTest, ARoomPlacedAtAnOffsetKeepsItsPartsUnderTheirItems)
{
    describe();
    startHall();
    room->SetOffset({10, 0}, nullptr);
    room->SetOffset({30, 5}, nullptr);
    const Spot shifted = aVector2{home(0).x + 30, home(0).y + 5};
    EXPECT_EQ(at("PART0"), shifted);
    EXPECT_EQ(Spot(body("PART0")->position), shifted);

    bend();
    frames(3);
    EXPECT_FLOAT_EQ(at("PART0").x, shifted.x);
    EXPECT_GT(at("PART0").y, shifted.y);
    // The bottom moves with the room: a part stops below the placed background.
    fallToTheEnd();
    EXPECT_GT(at("PART0").y, kBottom + 5);
}

struct BadCase {
    const char* name;
    std::string sections;
    PortraitLacks lacks;
    std::vector<i32> parts;
    // What the room says, once, beyond the section check's own line.
    Lines said;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class PortraitHallHiddenPictureBadData : public PortraitHallHiddenPictureTest,
                                         public testing::WithParamInterface<BadCase> { };

// Each room lacks something; nothing crashes, what it lacks is said once (however many frames and
// resets), and the parts it has still fall.
TEST_P(PortraitHallHiddenPictureBadData, SaysWhatItLacksOnceAndFallsWithWhatItHas)
{
    const BadCase& c = GetParam();
    describe(c.lacks);
    startHall(c.sections);
    EXPECT_EQ(hall().GetPartNumbers(), c.parts);
    EXPECT_EQ(hall().GetPhysics().Bodies().size(), c.parts.size());
    bend();
    frames(20);
    room->Reset();
    room->Enter("Case", nullptr);
    bend();
    frames(20);
    EXPECT_EQ(saidByTheRoom(), c.said);
    for (const i32 n : c.parts)
        EXPECT_GT(at("PART" + std::to_string(n)).y, home(n).y) << n;
    if (std::find(c.parts.begin(), c.parts.end(), 3) == c.parts.end())
        EXPECT_EQ(at("PART3"), home(3));
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> again = reloaded(bytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(savedRecord(*again), bytes);
}

std::string bodiesText()
{
    std::string text;
    for (int n = 0; n <= 3; ++n)
        text += "[PART" + std::to_string(n) + "]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(Rooms, PortraitHallHiddenPictureBadData,
    testing::Values(BadCase{"no picture options", kWorld + bodiesText(), {}, {},
                        {"PortraitHallHiddenPicture: Section PicOptions not find !"}},
        BadCase{"a part item missing", kWorld + kParts + bodiesText(), {{"PART1"}}, {0, 2},
            {"PortraitHallHiddenPicture: Room 'Portraits' lacks 1 of its 3 part items PART0 on"}},
        BadCase{"a huge count", kWorld + "[PicOptions]\nCountParts=2000000000\nPrefixParts=PART\n" + bodiesText(), {},
            {0, 1, 2, 3},
            // No more parts than the room's five items.
            {"PortraitHallHiddenPicture: Room 'Portraits' has CountParts 2000000000: held to 5",
                "PortraitHallHiddenPicture: Room 'Portraits' lacks 1 of its 5 part items PART0 on"}},
        BadCase{"a negative count", kWorld + "[PicOptions]\nCountParts=-5\nPrefixParts=PART\n" + bodiesText(), {}, {},
            {"PortraitHallHiddenPicture: Room 'Portraits' has CountParts -5: held to 0"}},
        BadCase{"no world nor body sections", "[PHMAN:MIN_DEF]\nfrict_kf=0\n[PHMAN:MAX_DEF]\nfrict_kf=0\n" + kParts, {},
            {0, 1, 2}, {}}),
    [](const testing::TestParamInfo<BadCase>& info) { return caseName(info.param.name); });

TEST_F(PortraitHallHiddenPictureTest, TheRecordLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    describe();
    startHall();
    bend();
    frames(10);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> again = reloaded(bytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(savedRecord(*again), bytes);
    keepForFuzzing("portraits_saved", bytes);
}

TEST_F(PortraitHallHiddenPictureTest, EveryCutOfTheRecordIsRefusedAndChangesNothing)
{
    describe();
    startHall();
    bend();
    frames(5);
    expectEveryCutRefused(*freshReset(), saved());
}

// The fader's blob at the record's end: f32 duration, u8 propagate, i32 count, then the entries.
TEST_F(PortraitHallHiddenPictureTest, ARecordWithAFaderThisRoomNeverWritesIsRefused)
{
    describe();
    startHall();
    const std::vector<u8> bytes = saved();
    ASSERT_GE(bytes.size(), 9u);
    const std::size_t fader = bytes.size() - 9;
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);

    std::vector<u8> otherDuration = bytes;
    otherDuration[fader + 3] ^= 0x40;
    std::vector<u8> noPropagation = bytes;
    noPropagation[fader + 4] = 0;
    // One entry fading PART0 with 0.5 s left.
    std::vector<u8> withEntry(bytes.begin(), bytes.end() - 4);
    for (const int b : {1, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F, 0x50, 0x41, 0x52, 0x54, 0x30, 0} /* "PART0" */)
        withEntry.push_back(static_cast<u8>(b));
    for (const auto* bad : {&otherDuration, &noPropagation, &withEntry}) {
        EXPECT_FALSE(loadRecord(*fresh, *bad));
        EXPECT_EQ(savedRecord(*fresh), before);
    }
}

} // namespace
} // namespace game_testing
