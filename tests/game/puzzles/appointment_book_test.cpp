// The appointment book played through the puzzle-room driver on a page of 40 x 20 at (100, 100)
// whose right half is picture: the coal carried as its own scene picture with the pointer hidden,
// rubbed over the page (the layer painted, the pen sound looping only in frames that paint), the
// stroke ended by the margin, the text revealed past the threshold (below, at and above it) with
// the coal back in the inventory and taken away on leaving, Solve only with the coal in the
// inventory; the record (opened, then the layer's blob packed by the run-length codec) saved,
// loaded into a fresh room pixel for pixel and saved again, written by hand for a small page,
// refused when cut, when its runs overrun or when it is another page's; and rooms missing their
// data.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rle.h"
#include "frame_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/appointment_book_room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Book = cAppointmentBookRoom;

constexpr int kPageX = 100, kPageY = 100;
constexpr int kPageW = 40, kPageH = 20;
// The picture's left half is the key colour: 20 x 20 = 400 pixels to uncover.
constexpr int kPictureFrom = 20;
constexpr u32 kInk = 0xFF2040C0;
// A 5 x 5 brush of full alpha: a sixth of 5 truncates every jitter to 0, and at paintspeed 100
// one dab of a frame (0.02 s) raises its 25 pixels to the cap at once. The first dab of a stroke
// covers 25 / 400 = 1/16 of the picture, exactly.
constexpr int kBrush = 5;
constexpr const char* kSettings = "[TeraPaint]\npagerect=100 100 40 20\npensize=7\npaintspeed=100\nmaxalpha=200\n"
                                  "winpercent=0.5\nCursorName=COAL\n";

std::string settingsWith(const std::string& key, const std::string& value)
{
    std::string s = kSettings;
    const std::size_t at = s.find("\n" + key + "=");
    const std::size_t end = s.find('\n', at + 1);
    return s.substr(0, at + 1) + (value.empty() ? "" : key + "=" + value + "\n") + s.substr(end + 1);
}

struct BookData {
    std::string settings = kSettings;
    bool coalView = true;
    bool page = true;
    bool hiddenText = true;
    bool pen = true;
    bool source = true;
    bool brush = true;
    // The page item's place; the page rectangle of the settings is at (100, 100).
    int pageItemX = kPageX;
};

class BookTest : public PuzzleDriver {
protected:
    explicit BookTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Book", video)
    {
    }

    Book& startBook(const BookData& d = {})
    {
        picture("background", 640, 480);
        picture("sheet", kPageW, kPageH, 0xFFF0F0E0);
        picture("lump", 8, 8, 0xFF202020);
        picture("icon", 16, 16, 0xFF404040);
        picture("words", kPageW, kPageH, 0xFF101010);
        if (d.source) {
            std::vector<u32> ink(static_cast<std::size_t>(kPageW * kPageH), Book::kKeyColour);
            for (int y = 0; y < kPageH; ++y)
                for (int x = kPictureFrom; x < kPageW; ++x)
                    ink[static_cast<std::size_t>(y * kPageW + x)] = kInk;
            picture("paint_layer", kPageW, kPageH, ink);
        }
        if (d.brush)
            picture("marker", kBrush, kBrush, 0xFFFFFFFF);
        if (d.page)
            item("PAINT_LAYER", d.pageItemX, kPageY, "sheet", "IsQuestItem=None\nVisible=0\n");
        if (d.coalView)
            item("PIECE_OF_COAL", 0, 0, "lump", "IsQuestItem=None\nVisible=0\n");
        if (d.hiddenText)
            item("HIDDEN_TEXT", kPageX, kPageY, "words", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        item("COAL", 500, 400, "icon", "IsQuestItem=Cursor\nVisible=0\n");
        item("PENCIL", 500, 420, "icon", "IsQuestItem=Cursor\nVisible=0\n");
        if (d.pen)
            sound("book_pen_use");
        start("AppointmentBookRoom", d.settings);
        inventory().AddItem(itemOf("COAL"));
        inventory().AddItem(itemOf("PENCIL"));
        move(300, 300);
        return book();
    }

    Book& book() { return static_cast<Book&>(*room); }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }

    // Off the inventory onto the cursor, as the panel hands it over.
    void take(const std::string& itemName)
    {
        CSpyItem* taken = itemOf(itemName);
        ASSERT_NE(taken, nullptr) << itemName;
        inventory().RemoveItem(itemName);
        room->SetItemOnCursor(taken, nullptr, nullptr);
    }
    // One frame with the mouse moved to (x, y) (screen) by the motion since the last frame.
    RoomState move(int x, int y, int left = kUp)
    {
        test.input->mouse.dx = x - m_x;
        test.input->mouse.dy = y - m_y;
        m_x = x;
        m_y = y;
        return frame(x, y, left);
    }
    // One dab at the page point (px, py): a press there, then a release.
    void dab(int px, int py)
    {
        move(kPageX + px, kPageY + py, kPressed);
        move(kPageX + px, kPageY + py, kReleased);
    }
    // A stroke along the page row py from column x0 to x1, one pixel a frame.
    void stroke(int py, int x0, int x1)
    {
        move(kPageX + x0, kPageY + py, kPressed);
        for (int x = x0 + 1; x <= x1; ++x)
            move(kPageX + x, kPageY + py, kHeld);
        move(kPageX + x1, kPageY + py, kReleased);
    }
    u8 alphaAt(int px, int py) { return static_cast<u8>(book().GetLayer().GetLayerPixel(px, py) >> 24); }
    bool penLooping()
    {
        aSound* pen = hub.GetSoundManager()->GetSound("book_pen_use", "Book");
        if (!pen || !pen->isPlaying())
            return false;
        const auto state = test.engine.mixer()->query(pen->getChannel());
        return state && state->loop;
    }
    Lines bookLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("AppointmentBookRoom: ", 0) == 0 || line.rfind("cPaintLayer: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The record's own fields: behind the game room's record, the u8 opened and the stream.
    static std::size_t ownFieldsAt(const std::vector<u8>& bytes)
    {
        u32 total = 0;
        for (std::size_t at = 0; at + 9 <= bytes.size(); ++at) {
            std::memcpy(&total, &bytes[at + 1], 4);
            if (at + 1 + total == bytes.size() && total >= 8 && bytes[at] <= 1)
                return at;
        }
        return bytes.size();
    }

    int m_x = 0, m_y = 0;
};

TEST_F(BookTest, StartsCoveredWithoutSolveAndReadsItsSettings)
{
    startBook();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(book().IsOpened());
    EXPECT_EQ(book().GetCursorName(), "COAL");
    EXPECT_EQ(book().GetWinPercent(), 0.5f);
    const cPaintLayer& layer = book().GetLayer();
    EXPECT_EQ(layer.GetLayer().width(), kPageW);
    EXPECT_EQ(layer.GetLayer().height(), kPageH);
    EXPECT_EQ(layer.GetPaintable(), 400 * 200.0f);
    EXPECT_EQ(layer.GetPaintedFraction(), 0.0f);
    // The picture's colours lie in under alpha 0; the margin is the key's.
    EXPECT_EQ(layer.GetLayerPixel(30, 10), kInk & 0x00FFFFFFu);
    EXPECT_EQ(layer.GetLayerPixel(5, 10), 0u);
    EXPECT_FALSE(visible("HIDDEN_TEXT"));
    EXPECT_FALSE(visible("PAINT_LAYER"));
    EXPECT_TRUE(book().IsPointerShownOverScene());
}

TEST_F(BookTest, TheCoalIsCarriedAsItsScenePictureWithThePointerHiddenAndAnythingElseAsGiven)
{
    startBook();
    take("COAL");
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("COAL"));
    EXPECT_FALSE(book().IsPointerShownOverScene());
    move(200, 250);
    const aVector2 at = itemOf("PIECE_OF_COAL")->GetPosition();
    EXPECT_EQ(at.x, 200 + Book::kCoalOffsetX);
    EXPECT_EQ(at.y, 250 + Book::kCoalOffsetY);

    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    inventory().AddItem(itemOf("COAL"));
    EXPECT_TRUE(book().IsPointerShownOverScene());
    take("PENCIL");
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("PENCIL"));
    EXPECT_TRUE(book().IsPointerShownOverScene());
    // The pencil paints nothing.
    stroke(5, 22, 34);
    EXPECT_EQ(book().GetLayer().GetPaintedFraction(), 0.0f);
}

TEST_F(BookTest, RubbingThePageWithTheCoalUncoversThePictureAndRevealsTheTextPastTheThreshold)
{
    // The page lies away from the room's corner: the layer, the picture and the dabs meet there.
    startBook();
    take("COAL");
    stroke(2, 22, 34);
    EXPECT_EQ(alphaAt(24, 4), 200);
    EXPECT_EQ(alphaAt(30, 2), 200);
    EXPECT_EQ(alphaAt(24, 12), 0);
    // The margin is no picture: rubbed, it counts for nothing.
    const float share = book().GetLayer().GetPaintedFraction();
    EXPECT_GT(share, 0.0f);
    stroke(2, 2, 12);
    EXPECT_EQ(book().GetLayer().GetPaintedFraction(), share);
    EXPECT_FALSE(book().IsOpened());

    // Row after row until half the picture shows.
    for (int row = 7; !book().IsOpened() && row <= 14; row += 5)
        stroke(row, 20, 34);
    EXPECT_TRUE(book().IsOpened());
    EXPECT_GT(book().GetLayer().GetPaintedFraction(), 0.5f);
    EXPECT_TRUE(visible("HIDDEN_TEXT"));
    EXPECT_TRUE(itemOf("HIDDEN_TEXT")->IsWon());
    // The coal is back in the inventory, its picture gone from the scene, the pointer back.
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("PIECE_OF_COAL"));
    EXPECT_TRUE(inventory().HasItem("COAL"));
    EXPECT_TRUE(book().IsPointerShownOverScene());
    EXPECT_FALSE(book().IsPenPlaying());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);

    // Leaving takes the coal away for good; the pencil stays.
    room->Leave();
    EXPECT_FALSE(inventory().HasItem("COAL"));
    EXPECT_TRUE(inventory().HasItem("PENCIL"));
}

TEST_F(BookTest, ThePageIsRubbedWhereTheRoomIsPlaced)
{
    startBook();
    room->SetOffset({50, 30}, nullptr);
    take("COAL");
    move(50 + kPageX + 22, 30 + kPageY + 2, kPressed);
    move(50 + kPageX + 30, 30 + kPageY + 2, kHeld);
    EXPECT_EQ(alphaAt(22, 2), 200);
    EXPECT_EQ(alphaAt(28, 4), 200);
    EXPECT_EQ(alphaAt(22, 10), 0);
    // Where the page stood before the room moved is no longer the page.
    move(kPageX + 22, kPageY + 12, kReleased);
    move(kPageX + 23, kPageY + 12, kPressed);
    EXPECT_EQ(alphaAt(23, 12), 0);
    EXPECT_EQ(book().GetLayer().GetLastX(), -1);
}

TEST_F(BookTest, LeavingBeforeTheTextIsOutKeepsTheCoal)
{
    startBook();
    stroke(2, 22, 34);
    room->Leave();
    EXPECT_TRUE(inventory().HasItem("COAL"));
}

struct ThresholdCase {
    const char* name;
    const char* winPercent;
    // Dabs of 1/16 of the picture each.
    int dabs;
    bool opened;
};

const ThresholdCase kThresholds[] = {
    {"below", "0.25", 3, false},
    {"at", "0.25", 4, false},
    {"above", "0.25", 5, true},
    {"just below", "0.2500001", 4, false},
    {"just above", "0.2499999", 4, true},
    {"none at 0 before the first dab", "0", 0, false},
    {"the first dab past 0", "0", 1, true},
    {"at one half", "0.5", 8, false},
    {"past one half", "0.5", 9, true},
};

class BookThresholdTest : public BookTest, public testing::WithParamInterface<int> {};

TEST_P(BookThresholdTest, TheTextComesOutOnlyOnceThePaintedSharePassesTheThreshold)
{
    const ThresholdCase& c = kThresholds[GetParam()];
    startBook({.settings = settingsWith("winpercent", c.winPercent)});
    take("COAL");
    // Dabs side by side, none overlapping, 3 by 3 (a brush reaching the page's right or bottom
    // edge is not applied).
    for (int n = 0; n < c.dabs; ++n)
        dab(kPictureFrom + 5 * (n % 3), 5 * (n / 3));
    EXPECT_EQ(book().GetLayer().GetPaintedFraction(), static_cast<float>(c.dabs) / 16.0f);
    EXPECT_EQ(book().IsOpened(), c.opened);
    EXPECT_EQ(visible("HIDDEN_TEXT"), c.opened);
    // Nothing more than the frame of a still mouse is needed for the check.
    move(m_x, m_y);
    EXPECT_EQ(book().IsOpened(), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Cases, BookThresholdTest, testing::Range(0, static_cast<int>(std::size(kThresholds))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kThresholds[info.param].name); });

TEST_F(BookTest, RubbingOffThePageEndsTheStrokeSoTheNextDoesNotJoinTheLastPoint)
{
    startBook();
    take("COAL");
    move(kPageX + 22, kPageY + 2, kPressed);
    EXPECT_EQ(book().GetLayer().GetLastX(), 22);
    // Off the page with the button held, then back on it further along.
    move(kPageX + 22, kPageY - 30, kHeld);
    EXPECT_EQ(book().GetLayer().GetLastX(), -1);
    move(kPageX + 32, kPageY + 2, kHeld);
    // The two dabs, and nothing between them.
    EXPECT_EQ(alphaAt(22, 2), 200);
    EXPECT_EQ(alphaAt(32, 2), 200);
    EXPECT_EQ(alphaAt(28, 2), 0);

    // Without leaving the page the same move paints the way between.
    move(kPageX + 22, kPageY + 12, kReleased);
    move(kPageX + 23, kPageY + 12, kPressed);
    move(kPageX + 32, kPageY + 12, kHeld);
    EXPECT_EQ(alphaAt(28, 12), 200);
}

TEST_F(BookTest, ThePenSoundsOnlyInFramesThatPaint)
{
    startBook();
    take("COAL");
    move(kPageX + 22, kPageY + 2, kPressed);
    EXPECT_TRUE(penLooping());
    move(kPageX + 25, kPageY + 2, kHeld);
    EXPECT_TRUE(penLooping());
    // The button held, the mouse still: nothing painted, no sound.
    move(kPageX + 25, kPageY + 2, kHeld);
    EXPECT_FALSE(book().IsPenPlaying());
    move(kPageX + 28, kPageY + 2, kHeld);
    EXPECT_TRUE(penLooping());
    // Moving with the button up.
    move(kPageX + 30, kPageY + 2, kReleased);
    EXPECT_FALSE(book().IsPenPlaying());
    move(kPageX + 31, kPageY + 4, kPressed);
    EXPECT_TRUE(penLooping());
    // Off the page.
    move(kPageX + 31, kPageY + 40, kHeld);
    EXPECT_FALSE(book().IsPenPlaying());
    move(kPageX + 31, kPageY + 4, kHeld);
    EXPECT_TRUE(penLooping());
    // The coal put away while painting.
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_FALSE(book().IsPenPlaying());
    take("COAL");
    move(kPageX + 22, kPageY + 10, kPressed);
    EXPECT_TRUE(penLooping());
    // Leaving silences it.
    room->Leave();
    EXPECT_FALSE(book().IsPenPlaying());
}

TEST_F(BookTest, SolveRevealsTheTextOnlyWhileTheCoalIsInTheInventory)
{
    startBook();
    // In hand it is not in the inventory.
    take("COAL");
    room->Solve();
    EXPECT_FALSE(book().IsOpened());
    EXPECT_FALSE(visible("HIDDEN_TEXT"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    inventory().AddItem(itemOf("COAL"));

    room->Solve();
    EXPECT_TRUE(book().IsOpened());
    EXPECT_TRUE(visible("HIDDEN_TEXT"));
    EXPECT_TRUE(inventory().HasItem("COAL"));
    room->Leave();
    EXPECT_FALSE(inventory().HasItem("COAL"));
}

TEST_F(BookTest, ResetCoversThePageAgain)
{
    startBook();
    take("COAL");
    for (int row = 2; !book().IsOpened() && row <= 14; row += 5)
        stroke(row, 20, 34);
    ASSERT_TRUE(book().IsOpened());
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_FALSE(book().IsOpened());
    EXPECT_FALSE(visible("HIDDEN_TEXT"));
    EXPECT_EQ(book().GetLayer().GetPaintedFraction(), 0.0f);
    EXPECT_EQ(alphaAt(24, 4), 0);
    EXPECT_EQ(book().GetLayer().GetPaintable(), 400 * 200.0f);
}

// Drawn offscreen and read back: the room's background is 0xFF808080, the rubbed picture kInk
// at the cap's alpha 200 over it.
class BookDrawing : public BookTest {
protected:
    BookDrawing()
        : BookTest(testing_support::TestVideo::Offscreen)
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

TEST_F(BookDrawing, TheRubbedPageIsDrawnOverTheRoomAndTheRestOfThePageLeftClear)
{
    startBook();
    EXPECT_EQ(look(kPageX + 24, kPageY + 4), 0xFF808080u);
    take("COAL");
    stroke(2, 22, 34);
    ASSERT_EQ(alphaAt(24, 4), 200);
    // Each channel of the ink laid at 200 / 255 over the grey, give or take the blending's
    // rounding.
    const u32 rubbed = look(kPageX + 24, kPageY + 4);
    for (const int shift : {16, 8, 0}) {
        const int ink = static_cast<int>((kInk >> shift) & 0xFF);
        const int expected = (ink * 200 + 0x80 * 55) / 255;
        EXPECT_NEAR(static_cast<int>((rubbed >> shift) & 0xFF), expected, 2) << shift;
    }
    // Below the stroke the page is not rubbed: the room shows through.
    EXPECT_EQ(look(kPageX + 24, kPageY + 14), 0xFF808080u);
}

// ---------------------------------------------------------------------------------------------
// The record

class BookRecordTest : public BookTest {
protected:
    // The record loaded into a fresh room as a continued game gives it (initialised and reset).
    std::unique_ptr<CRoomBase> continued(const std::vector<u8>& bytes)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }
    // Every alpha of the layer, row by row.
    static std::vector<u8> alphas(const cPaintLayer& layer)
    {
        std::vector<u8> out;
        for (int y = 0; y < layer.GetLayer().height(); ++y)
            for (int x = 0; x < layer.GetLayer().width(); ++x)
                out.push_back(static_cast<u8>(layer.GetLayerPixel(x, y) >> 24));
        return out;
    }
    // The record with its own fields replaced by opened and the stream packed from blob.
    static std::vector<u8> withOwnFields(const std::vector<u8>& bytes, u8 opened, const std::vector<u8>& stream)
    {
        std::vector<u8> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ownFieldsAt(bytes)));
        out.push_back(opened);
        out.insert(out.end(), stream.begin(), stream.end());
        return out;
    }
    static std::vector<u8> packed(std::vector<u8> blob)
    {
        const std::size_t length = blob.size();
        blob.resize(a_rle_max_stream_size(length));
        const u8* end = a_rle_encode(blob.data(), blob.data() + length, blob.size());
        blob.resize(static_cast<std::size_t>(end - blob.data()));
        return blob;
    }
    // The unpacked blob of the record's stream.
    static std::vector<u8> blobOf(const std::vector<u8>& bytes)
    {
        const u8* at = bytes.data() + ownFieldsAt(bytes) + 1;
        return a_rle_decode(at, bytes.data() + bytes.size());
    }
    void expectRefused(const std::vector<u8>& bent, const char* what)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        const std::vector<u8> before = savedRecord(*fresh);
        SaveLoadSystem system;
        aByteReader in(bent.data(), bent.size());
        EXPECT_FALSE(fresh->LoadSelf(system, in)) << what;
        EXPECT_TRUE(in.failed()) << what;
        EXPECT_EQ(savedRecord(*fresh), before) << what;
    }
};

TEST_F(BookRecordTest, AHalfRubbedPageLoadsIntoAFreshRoomPixelForPixelAndSavesTheSameBytes)
{
    startBook();
    take("COAL");
    stroke(2, 20, 34);
    stroke(9, 24, 30);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("book_half_rubbed", bytes);
    ASSERT_LT(ownFieldsAt(bytes), bytes.size());
    EXPECT_EQ(bytes[ownFieldsAt(bytes)], 0);
    // The layer's blob is packed: far fewer bytes than its 800 alphas.
    EXPECT_LT(bytes.size() - ownFieldsAt(bytes), 37u + 800u);
    EXPECT_EQ(blobOf(bytes).size(), 37u + 800u);

    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    const Book& loaded = static_cast<const Book&>(*fresh);
    EXPECT_EQ(alphas(loaded.GetLayer()), alphas(book().GetLayer()));
    EXPECT_EQ(loaded.GetLayer().GetPaintedFraction(), book().GetLayer().GetPaintedFraction());
    EXPECT_FALSE(loaded.IsOpened());
    // Into a room loaded but not reset, too.
    std::unique_ptr<CRoomBase> bare = reloaded(bytes);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(savedRecord(*bare), bytes);
}

TEST_F(BookRecordTest, ARevealedPageSurvivesSavingAndLoadingPixelForPixel)
{
    startBook();
    take("COAL");
    for (int row = 2; !book().IsOpened() && row <= 14; row += 5)
        stroke(row, 20, 34);
    ASSERT_TRUE(book().IsOpened());
    const std::vector<u8> bytes = saved();
    keepForFuzzing("book_revealed", bytes);
    EXPECT_EQ(bytes[ownFieldsAt(bytes)], 1);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    const Book& loaded = static_cast<const Book&>(*fresh);
    EXPECT_TRUE(loaded.IsOpened());
    EXPECT_EQ(alphas(loaded.GetLayer()), alphas(book().GetLayer()));
}

TEST_F(BookRecordTest, TheOwnFieldsOfASmallPageAreWrittenAsTheseBytes)
{
    // A page of 4 x 2 at (3, 2), the page item at (100, 100): the picture's place is kept from
    // the page's corner.
    startBook({.settings = "[TeraPaint]\npagerect=3 2 4 2\npaintspeed=100\nmaxalpha=200\nwinpercent=0.5\n"
                           "CursorName=COAL\n"});
    const std::vector<u8> bytes = saved();
    keepForFuzzing("book_small_page", bytes);
    const std::vector<u8> own = {
        0x00,                                            // opened
        0x26, 0x00, 0x00, 0x00,                          // stream: 38 bytes in all
        0x2D, 0x00, 0x00, 0x00,                          // unpacking to the 45 bytes of the blob
        0x47, 0xFF,                                      // the last point (-1, -1): eight 0xFF
        0x87, 0x61, 0x00, 0x62, 0x00, 0x05, 0x00, 0x05, 0x00,  // source (97, 98), brush 5 x 5
        0x03,                                            // the layer at (0, 0): four zeros
        0x83, 0x04, 0x00, 0x02, 0x00,                    // 4 x 2
        0x02,                                            // the key colour's three zeros ...
        0x85, 0xFF, 0x00, 0x00, 0xC8, 0x42, 0x00,        // ... its 0xFF, speed 100, painted's first 0
        0x02,                                            // painted's other three zeros
        0x81, 0xC8, 0x00,                                // maximum alpha 200, the first alpha
        0x06,                                            // the other seven alphas
    };
    ASSERT_EQ(ownFieldsAt(bytes), bytes.size() - own.size());
    EXPECT_EQ(std::vector<u8>(bytes.end() - static_cast<std::ptrdiff_t>(own.size()), bytes.end()), own);
    // Laid out by field: i32 -1, i32 -1, i16 97, i16 98, i16 5, i16 5, i16 0, i16 0, i16 4, i16 2,
    // u32 0xFF000000, f32 100, f32 0, u8 200, then eight alphas of 0.
    const std::vector<u8> blob = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, //
        0x61, 0x00, 0x62, 0x00, 0x05, 0x00, 0x05, 0x00, //
        0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00, //
        0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xC8, 0x42, //
        0x00, 0x00, 0x00, 0x00, 0xC8,                   //
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(blobOf(bytes), blob);
}

TEST_F(BookRecordTest, ARecordCutAtAnyLengthIsRefusedAndChangesNothing)
{
    startBook();
    take("COAL");
    stroke(2, 20, 34);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);
}

TEST_F(BookRecordTest, AStreamWhoseRunsOverrunItsSizeOrThatIsNotThisPageIsRefusedWhole)
{
    startBook();
    take("COAL");
    stroke(2, 20, 34);
    const std::vector<u8> bytes = saved();
    const std::vector<u8> blob = blobOf(bytes);
    ASSERT_EQ(blob.size(), 37u + 800u);
    // A stream by hand: its header (total, declared size), then its records.
    const auto stream = [](u32 declared, const std::vector<u8>& records) {
        std::vector<u8> out;
        aByteWriter w(out);
        w.writeU32(static_cast<u32>(8 + records.size()));
        w.writeU32(declared);
        w.writeBytes(records.data(), records.size());
        return out;
    };
    // The whole blob as literal records, with one more zero run behind it.
    std::vector<u8> literal;
    for (std::size_t at = 0; at < blob.size(); at += 64) {
        const std::size_t n = std::min<std::size_t>(64, blob.size() - at);
        literal.push_back(static_cast<u8>(0x80 | (n - 1)));
        literal.insert(literal.end(), blob.begin() + static_cast<std::ptrdiff_t>(at),
            blob.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    std::vector<u8> overrun = literal;
    overrun.push_back(0x3F);  // 64 zeros past the declared size
    std::vector<u8> longer = blob;
    longer.push_back(0);
    std::vector<u8> otherPage = blob;
    otherPage[20] = 41;  // the layer's width
    std::vector<u8> otherBrush = blob;
    otherBrush[12] = 6;
    std::vector<u8> shorter(blob.begin(), blob.end() - 1);
    const struct {
        const char* name;
        u8 opened;
        std::vector<u8> stream;
    } kBent[] = {
        {"runs past the declared size", 0, stream(static_cast<u32>(blob.size()), overrun)},
        {"a declared size larger than the runs give", 0, stream(static_cast<u32>(blob.size() + 64), literal)},
        {"a declared size the runs pass at once", 0, stream(4, literal)},
        {"a byte run with no byte", 0, stream(static_cast<u32>(blob.size()), {0x41})},
        {"a total below the header", 0, {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"a blob with a byte too many", 0, packed(longer)},
        {"a blob a byte short", 0, packed(shorter)},
        {"another page width", 0, packed(otherPage)},
        {"another brush", 0, packed(otherBrush)},
        {"opened neither 0 nor 1", 2, packed(blob)},
    };
    // The hand-made stream of the same blob is taken: the cases differ from it only as named.
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, withOwnFields(bytes, 0, stream(static_cast<u32>(blob.size()), literal))));
        EXPECT_EQ(savedRecord(*fresh), bytes);
    }
    for (const auto& b : kBent) {
        const std::vector<u8> bent = withOwnFields(bytes, b.opened, b.stream);
        keepForFuzzing(std::string("book_bent_") + caseName(b.name), bent);
        expectRefused(bent, b.name);
    }
}

// ---------------------------------------------------------------------------------------------
// Rooms missing their parts

struct BookMissingCase {
    const char* name;
    BookData data;
    Lines lines;
    // Whether play still uncovers the picture and reveals the text.
    bool paints;
    // Whether Solve reveals it with the coal in the inventory.
    bool solves = true;
};

const BookMissingCase kBookMissing[] = {
    {"coal picture", {.coalView = false}, {"AppointmentBookRoom: Room 'Book' has no item 'PIECE_OF_COAL'"}, true},
    {"page", {.page = false}, {"AppointmentBookRoom: Room 'Book' has no item 'PAINT_LAYER'"}, false},
    {"pen sound", {.pen = false}, {"AppointmentBookRoom: Room 'Book' has no sound 'book_pen_use'"}, true},
    {"hidden text", {.hiddenText = false}, {"AppointmentBookRoom: Room 'Book' has no item 'HIDDEN_TEXT'"}, true},
    {"picture to uncover", {.source = false}, {"AppointmentBookRoom: Room 'Book' has no image 'paint_layer'"}, false},
    {"brush", {.brush = false}, {"AppointmentBookRoom: Room 'Book' has no image 'marker'"}, false},
    {"section", {.settings = ""}, {"AppointmentBookRoom: Room 'Book' has no section [TeraPaint]: nothing can be painted"},
        false, false},
    {"cursor name", {.settings = settingsWith("CursorName", "")},
        {"AppointmentBookRoom: Room 'Book' names no CursorName: nothing paints"}, false, false},
    {"negative page side", {.settings = settingsWith("pagerect", "100 100 -40 20")},
        {"AppointmentBookRoom: Room 'Book' has a bad [TeraPaint] pagerect '100 100 -40 20': no page"}, false},
    {"page side past the limit", {.settings = settingsWith("pagerect", "100 100 5000 20")},
        {"AppointmentBookRoom: Room 'Book' has a bad [TeraPaint] pagerect '100 100 5000 20': no page"}, false},
    {"maximum alpha 0", {.settings = settingsWith("maxalpha", "0")},
        {"AppointmentBookRoom: Room 'Book' has a bad [TeraPaint] maxalpha '0': taken as 1"}, true},
    {"maximum alpha past 255", {.settings = settingsWith("maxalpha", "300")},
        {"AppointmentBookRoom: Room 'Book' has a bad [TeraPaint] maxalpha '300': taken as 255"}, true},
    {"threshold not a number", {.settings = settingsWith("winpercent", "nan")},
        {"AppointmentBookRoom: Room 'Book' has a bad [TeraPaint] winpercent 'nan': taken as 0"}, true},
};

class BookMissingTest : public BookTest, public testing::WithParamInterface<int> {};

TEST_P(BookMissingTest, IsSaidOnceWithTheClassNameAndItsStepSkipped)
{
    const BookMissingCase& c = kBookMissing[GetParam()];
    logged();
    startBook(c.data);
    // Twice: the coal taken and rubbed over the whole picture, put away, drawn, Solve with the
    // coal in the inventory, left, and a Reset.
    for (int round = 0; round < 2; ++round) {
        if (!inventory().HasItem("COAL"))
            inventory().AddItem(itemOf("COAL"));
        take("COAL");
        for (int row = 0; row <= 15 && !book().IsOpened(); row += 3)
            stroke(row, 20, 34);
        EXPECT_EQ(book().IsOpened(), c.paints) << round;
        EXPECT_EQ(book().GetLayer().GetPaintedFraction() > 0, c.paints) << round;
        room->DrawCursorItem();
        room->DrawItems();
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
        if (!inventory().HasItem("COAL"))
            inventory().AddItem(itemOf("COAL"));
        room->Solve();
        EXPECT_EQ(book().IsOpened(), c.paints || c.solves) << round;
        EXPECT_EQ(visible("HIDDEN_TEXT"), c.data.hiddenText && book().IsOpened()) << round;
        room->Leave();
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(bookLines(), c.lines);
    const std::vector<u8> bytes = saved();
    // Those without the pictures are the rooms the fuzz target can build.
    keepForFuzzing("book_missing_" + caseName(c.name), bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Parts, BookMissingTest, testing::Range(0, static_cast<int>(std::size(kBookMissing))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kBookMissing[info.param].name); });

} // namespace
} // namespace game_testing
