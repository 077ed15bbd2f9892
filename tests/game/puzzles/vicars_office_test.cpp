// The stained-glass window played through the puzzle-room driver: interchangeable pieces filling
// the window's places in table order, the special piece that fills only its own place from the
// region, drops beside the window, tables and glow pictures that are missing, the record saved,
// loaded and saved again, and the glow laid additively over the drawn room.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "frame_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/vicars_office_puzzle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_testing {
namespace {

// Pieces (20 x 20) at y 250: GLASS1, GLASS2, #N_GLASS9 and BOOK, which is no glass. The window's
// places (40 x 40, hidden) PLACE1, PLACE2, PLACE9 at y 100 from x 100 on, the region (shown) at
// (300, 100). The glow, 100 x 50 of 0xFF202020, over a 400 x 300 background of 0xFF808080.
class OfficeTest : public PuzzleDriver {
public:
    static constexpr const char* kGlow = "[VicarOptions]\nlightimage = glow\n";
    static constexpr const char* kTable = "[Vitrage]\nGLASS1 = PLACE1\nGLASS2 = PLACE2\n#N_GLASS9 = PLACE9\n";

    explicit OfficeTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Office", video)
    {
    }

protected:

    CVicarsOfficePuzzle& startOffice(const std::string& sections = std::string(kGlow) + kTable, bool glowPicture = true,
        bool shownPlace = false, bool putSound = true)
    {
        picture("background", 400, 300);
        picture("small", 20, 20, 0xFF20C020);
        picture("box", 40, 40, 0xFF806040);
        if (glowPicture)
            picture("glow", 100, 50, 0xFF202020);
        if (putSound)
            sound("stained_glass_piece_put");
        int x = 20;
        for (const char* piece : {"GLASS1", "GLASS2", "#N_GLASS9", "BOOK"}) {
            item(piece, x, 250, "small", "IsQuestItem=Cursor\n");
            x += 40;
        }
        x = 100;
        for (const char* place : {"PLACE1", "PLACE2", "PLACE9"}) {
            item(place, x, 100, "box", "IsQuestItem=None\nVisible=0\n");
            x += 50;
        }
        item("PANE", 250, 180, "box", std::string("IsQuestItem=None\n") + (shownPlace ? "" : "Visible=0\n"));
        item("#N_VPART_REGION", 300, 100, "box", "IsQuestItem=None\n");
        return static_cast<CVicarsOfficePuzzle&>(start("VicarsOfficePuzzle", sections));
    }
    CVicarsOfficePuzzle& office() { return static_cast<CVicarsOfficePuzzle&>(*room); }
    CSpyItem* cursor() { return room->GetItemOnCursor(); }
    void drop(int x, int y) { frame(x, y, kPressed); }
    bool playing(const std::string& soundName, const std::string& group)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, group);
        return s && s->isPlaying();
    }
    bool put() { return playing("stained_glass_piece_put", name); }
    bool bad() { return playing("object_click_bad", ""); }
    void hush()
    {
        for (aSound* s : {hub.GetSoundManager()->GetSound("stained_glass_piece_put", name),
                 hub.GetSoundManager()->GetSound("object_click_bad", "")})
            if (s)
                s->stop();
    }
    // The piece carried and dropped at (x, y), after the sounds were stopped.
    void carryTo(const std::string& piece, int x, int y)
    {
        carry(piece);
        hush();
        drop(x, y);
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("VicarsOfficePuzzle: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    void expectSentBack(const std::string& piece)
    {
        EXPECT_EQ(cursor(), nullptr);
        EXPECT_TRUE(visible(piece));
        EXPECT_TRUE(bad());
        EXPECT_FALSE(put());
    }
};

TEST_F(OfficeTest, ThePiecesFillTheWindowInTableOrderAndTheSpecialPieceOnlyItsOwnPlaceFromTheRegion)
{
    startOffice();
    ASSERT_EQ(office().Pairs().size(), 3u);
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);

    // The special piece on an item that is not the region (BOOK) goes back.
    carryTo("#N_GLASS9", 145, 255);
    expectSentBack("#N_GLASS9");

    // Any piece fills the first empty place: GLASS2 on the region fills PLACE1.
    carryTo("GLASS2", 310, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(put());
    EXPECT_FALSE(visible("GLASS2"));
    ASSERT_EQ(office().Fader().Entries().size(), 1u);
    EXPECT_EQ(office().Fader().Entries()[0].item, itemOf("PLACE1"));
    frames(40);
    EXPECT_TRUE(visible("PLACE1"));
    EXPECT_FALSE(visible("PLACE2"));

    // A filled place is the window too: GLASS1 on PLACE1 fills PLACE2, never the last place.
    carryTo("GLASS1", 110, 110);
    EXPECT_TRUE(put());
    frames(40);
    EXPECT_TRUE(visible("PLACE2"));
    EXPECT_FALSE(visible("PLACE9"));

    carryTo("#N_GLASS9", 339, 139);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(put());
    frames(40);
    EXPECT_TRUE(visible("PLACE9"));
    EXPECT_FALSE(visible("#N_GLASS9"));
    EXPECT_TRUE(office().Fader().Entries().empty());
}

TEST_F(OfficeTest, WithEveryOtherPlaceFilledAnOrdinaryPieceGoesBackAndTheLastPlaceStaysEmpty)
{
    startOffice(std::string(kGlow) + "[Vitrage]\nGLASS1 = PLACE1\n#N_GLASS9 = PLACE9\nGLASS2 = PLACE2\n");
    carryTo("GLASS1", 310, 110);
    carryTo("#N_GLASS9", 310, 110);
    frames(40);
    EXPECT_TRUE(visible("PLACE1"));
    EXPECT_TRUE(visible("PLACE9"));
    carryTo("GLASS2", 310, 110);
    expectSentBack("GLASS2");
    frames(40);
    EXPECT_FALSE(visible("PLACE2"));
}

// The place of the last pair is no window for an ordinary piece, unless it is the region.
TEST_F(OfficeTest, AnOrdinaryPieceOnTheLastPairsPlaceCountsOnlyWhenThatPlaceIsTheRegion)
{
    startOffice(std::string(kGlow) + "[Vitrage]\nGLASS1 = PLACE1\nGLASS2 = PANE\n", true, true);
    carryTo("GLASS1", 260, 190);
    expectSentBack("GLASS1");
    EXPECT_TRUE(office().Fader().Entries().empty());
}

TEST_F(OfficeTest, WhenTheLastPairsPlaceIsTheRegionADropOnItFillsTheFirstPlace)
{
    startOffice(std::string(kGlow) + "[Vitrage]\nGLASS1 = PLACE1\nGLASS2 = #N_VPART_REGION\n");
    carryTo("GLASS2", 310, 110);
    EXPECT_TRUE(put());
    ASSERT_EQ(office().Fader().Entries().size(), 1u);
    EXPECT_EQ(office().Fader().Entries()[0].item, itemOf("PLACE1"));
}

TEST_F(OfficeTest, BesideEveryItemAPieceGoesBackAndAnythingElseIsLeftToTheRoom)
{
    startOffice();
    carryTo("GLASS1", 5, 5);
    expectSentBack("GLASS1");
    EXPECT_TRUE(office().Fader().Entries().empty());

    // No glass, beside the items or on the window: the room's own drop (which plays its bad
    // sound too) takes it, and nothing is filled.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{310, 110}}) {
        SCOPED_TRACE(x);
        carryTo("BOOK", x, y);
        EXPECT_TRUE(bad());
        EXPECT_FALSE(put());
        EXPECT_TRUE(office().Fader().Entries().empty());
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
    }
}

TEST_F(OfficeTest, WithoutItsPlaceSoundThePieceStillFillsThePlace)
{
    logged();
    startOffice(std::string(kGlow) + kTable, true, false, false);
    carryTo("GLASS1", 310, 110);
    EXPECT_EQ(cursor(), nullptr);
    frames(40);
    EXPECT_TRUE(visible("PLACE1"));
    room->Reset();
    EXPECT_EQ(ownLines(), Lines{"VicarsOfficePuzzle: Room 'Office' has no sound 'stained_glass_piece_put'"});
}

// Two drops before the fader has stepped (the room's update not run between them): the place
// fading in is taken, and the second piece fills the next one.
TEST_F(OfficeTest, APlaceFadingInIsTakenBeforeItShows)
{
    startOffice();
    carryTo("GLASS1", 310, 110);
    carry("GLASS2");
    room->OnUseCursorItem(kDt);
    EXPECT_EQ(cursor(), nullptr);
    ASSERT_EQ(office().Fader().Entries().size(), 2u);
    EXPECT_EQ(office().Fader().Entries()[1].item, itemOf("PLACE2"));
}

TEST_F(OfficeTest, ACarriedPieceHangsByItsCentre)
{
    startOffice();
    carry("GLASS1");
    frame(150, 160);
    room->DrawCursorItem();
    EXPECT_EQ(itemOf("GLASS1")->GetPosition().x, 140);
    EXPECT_EQ(itemOf("GLASS1")->GetPosition().y, 150);
}

TEST_F(OfficeTest, SavedMidFadeLoadsSavesTheSameBytesAndRefusesEveryCut)
{
    startOffice();
    carryTo("GLASS1", 310, 110);
    frame(0, 0);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("vicars_office_fade", bytes);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
    ASSERT_EQ(static_cast<CVicarsOfficePuzzle&>(*fresh).Fader().Entries().size(), 1u);
    EXPECT_EQ(static_cast<CVicarsOfficePuzzle&>(*fresh).Fader().Entries()[0].item->GetName(), "PLACE1");
    expectEveryCutRefused(*freshReset(), bytes);

    // A room at rest saves an empty fader.
    frames(40);
    keepForFuzzing("vicars_office_rest", saved());
    ASSERT_TRUE(loadRecord(*fresh, saved()));
    EXPECT_EQ(savedRecord(*fresh), saved());
}

// A record's fader is the room's own fade of its places: a fade of a placed piece would show it
// to be placed again, and a fade longer than the room's would hold a filled place unseen.
TEST_F(OfficeTest, ARecordsFadeOfAPieceOrBeyondTheRoomsLengthIsNotTaken)
{
    startOffice();
    std::vector<u8> bytes = saved();
    // The fader at rest closes the record: f32 duration, u8 propagate, i32 count 0.
    bytes.resize(bytes.size() - 9);
    aByteWriter out(bytes);
    out.writeFloat(1e30f);
    out.writeU8(1);
    out.writeI32(2);
    out.writeFloat(1e30f);
    out.writeString("PLACE2");
    out.writeFloat(0.5f);
    out.writeString("GLASS2");
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    fresh->Enter("Case", nullptr);
    const cItemsFader& fader = static_cast<CVicarsOfficePuzzle&>(*fresh).Fader();
    ASSERT_EQ(fader.Entries().size(), 1u);
    EXPECT_EQ(fader.Entries()[0].item->GetName(), "PLACE2");
    EXPECT_EQ(fader.duration, CVicarsOfficePuzzle::kFadeSeconds);
    room = std::move(fresh);
    frames(40);
    EXPECT_TRUE(visible("PLACE2"));
    EXPECT_EQ(itemOf("PLACE2")->GetColor(), 0xFFFFFFFFu);
}

struct OfficeCase {
    const char* what;
    std::string sections;
    bool glowPicture;
    std::size_t pairs;
    Lines lines;
};

class OfficeBadDataTest : public OfficeTest, public testing::WithParamInterface<OfficeCase> {};

INSTANTIATE_TEST_SUITE_P(Data, OfficeBadDataTest,
    testing::Values(OfficeCase{"no glow picture", std::string(OfficeTest::kGlow) + OfficeTest::kTable, false, 3,
                        {"VicarsOfficePuzzle: Room 'Office' has no glow image 'glow'"}},
        OfficeCase{"no glow named", std::string("[VicarOptions]\n") + OfficeTest::kTable, true, 3,
            {"VicarsOfficePuzzle: Room 'Office' has no glow image ''"}},
        OfficeCase{"no options", OfficeTest::kTable, true, 3, {"VicarsOfficePuzzle: Section VicarOptions not find !"}},
        OfficeCase{"no table", OfficeTest::kGlow, true, 0, {"VicarsOfficePuzzle: Section Vitrage not find !"}},
        OfficeCase{"no place", std::string(OfficeTest::kGlow) + "[Vitrage]\nGLASS1 = PLACE7\nGLASS2 = PLACE2\n", true,
            1,
            {"VicarsOfficePuzzle: Room 'Office' has no item 'PLACE7'"}},
        OfficeCase{"no piece", std::string(OfficeTest::kGlow) + "[Vitrage]\nSHARD = PLACE1\nGLASS2 = PLACE2\n", true, 1,
            {"VicarsOfficePuzzle: Room 'Office' has no item 'SHARD'"}},
        OfficeCase{"no place named", std::string(OfficeTest::kGlow) + "[Vitrage]\nGLASS1 =\nGLASS2 = PLACE2\n", true, 1,
            {"VicarsOfficePuzzle: Room 'Office' has no item ''"}}),
    [](const testing::TestParamInfo<OfficeCase>& param) { return caseName(param.param.what); });

// Named once over two resets; the room draws, and the pieces kept still play.
TEST_P(OfficeBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const OfficeCase& c = GetParam();
    logged();
    startOffice(c.sections, c.glowPicture);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(office().Pairs().size(), c.pairs);
    const bool named = c.sections.find("lightimage") != std::string::npos;
    EXPECT_EQ(office().Glow() != nullptr, c.glowPicture && named);
    EXPECT_EQ(ownLines(), c.lines);
    room->Draw();
    carry("GLASS2");
    room->DrawCursorItem();
    drop(310, 110);
    // With two pairs or more GLASS2 fills; with none it is no piece and stays for the room.
    if (c.pairs > 1)
        EXPECT_EQ(office().Fader().Entries().size(), 1u);
    else
        EXPECT_TRUE(office().Fader().Entries().empty());
}

// Drawn offscreen and read back: the glow 0xFF202020 added to the background 0xFF808080 at the
// room's corner, the rest of the room as it was.
class OfficeDrawing : public OfficeTest {
protected:
    OfficeDrawing()
        : OfficeTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 look(int x, int y)
    {
        openFrame.next();
        room->Draw();
        return openFrame.pixel(x, y) | 0xFF000000;
    }

    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(OfficeDrawing, TheGlowIsAddedOverTheRoomAndTheBlendModeRestored)
{
    startOffice();
    const u32 lit = look(10, 10);
    for (const int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((lit >> shift) & 0xFF), 0xA0, 2) << shift;
    EXPECT_EQ(look(150, 60), 0xFF808080u);
    EXPECT_EQ(test.graph().getBlendMode(), 0u);
}

TEST_F(OfficeDrawing, WithoutItsGlowPictureTheRoomIsDrawnPlain)
{
    startOffice(std::string(kGlow) + kTable, false);
    EXPECT_EQ(look(10, 10), 0xFF808080u);
}

} // namespace
} // namespace game_testing
