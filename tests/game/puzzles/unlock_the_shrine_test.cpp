// The shrine played through the puzzle-room driver on an altar of 5 x 5 holders: candles set
// from the inventory, lit by the match held over the wick or clicked there, picked up and set
// elsewhere; the two crosses that win and the patterns that do not; the wick's second that
// restarts on another candle and goes on when the match comes back; the right button returning
// only the match; Solve; the winning zoom; the candle loop through Leave and Enter; the record
// saved, loaded into a fresh room and saved again, cut and bent records refused; and rooms
// missing their parts.
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/unlock_the_shrine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {
namespace {

using Shrine = CUnlockTheShrine;

// Holder (r, c) stands at (kLeft + kStepX c, kTop + kStepY r); a candle is 30 x 60, its wick the
// top 20 pixels.
constexpr int kLeft = 150;
constexpr int kStepX = 110;
constexpr int kTop = 320;
constexpr int kStepY = 100;
constexpr int kCandleW = 30;
constexpr int kCandleH = 60;

// The crosses' holders: bar in the middle row (window 0) or in the second row (window 1).
std::vector<std::pair<int, int>> cross(int window)
{
    const int bar = window == 0 ? 2 : 1;
    std::vector<std::pair<int, int>> at;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (r == bar || c == 2)
                at.emplace_back(r, c);
    return at;
}

struct ShrineOptions {
    bool settings = true;
    bool zoomInit = true;
    std::string zoomMax = "1.5";
    std::string speed = "2.5";
    // Row templates "CANDLE<r>"; the one named here is missing.
    int missingRow = -1;
    bool effects = true;
    bool candleView = true;
    bool matchView = true;
    bool winItem = true;
    bool sounds = true;
    bool particles = true;
    bool winMessage = true;
};

class ShrineTest : public PuzzleDriver {
protected:
    ShrineTest()
        : PuzzleDriver("Shrine")
    {
    }

    Shrine& startShrine(const ShrineOptions& o = {})
    {
        picture("background", 800, 820);
        picture("candle", kCandleW, kCandleH, 0xFFF0E0C0);
        picture("glow", 10, 10, 0xFFFFC040);
        picture("held", 20, 40, 0xFFF0E0C0);
        picture("stick", 8, 30, 0xFF804020);
        picture("icon", 16, 16);
        for (int r = 0; r < 5; ++r)
            if (r != o.missingRow)
                item("CANDLE" + std::to_string(r), 0, 0, "candle", "IsQuestItem=None\nVisible=0\n");
        if (o.effects)
            for (const char* effect : {"#H_CANDLE_FIRE", "#H_CANDLE_LIGHT", "#H_CANDLE_SMOKE", "#H_CANDLE_REFLECT"})
                item(effect, 0, 0, "glow", "IsQuestItem=None\n");
        item("LIGHT", 0, 0, "glow", "IsQuestItem=None\n");
        if (o.candleView)
            item("CANDLE_CURSOR", 0, 0, "held", "IsQuestItem=None\nVisible=0\n");
        if (o.matchView)
            item("MATCH", 0, 0, "stick", "IsQuestItem=None\nVisible=0\n");
        for (int n = 0; n < 9; ++n)
            item("ICANDLE" + std::to_string(n), 0, 0, "icon", "IsQuestItem=Cursor\nVisible=0\n");
        item("MATCHBOX", 0, 0, "icon", "IsQuestItem=Cursor\nVisible=0\n");
        if (o.winItem)
            item("GAME_COMPLETED", 0, 0, "icon", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        item("ZOOM_IN", 0, 0, "icon", "IsQuestItem=None\nVisible=0\n");
        if (o.sounds)
            for (const char* name : {"match_firing", "candle_firing", "candle_fire", "doors_open"})
                sound(std::string(name));
        if (o.particles)
            for (const char* name : {"#h_match_fire", "#h_candle_fire", "#h_candle_light"})
                particles(name, "fps 50\nemitter_life -1\nemit_per_sec 200\nparticle_life 1 1\n");
        if (o.winMessage)
            write(language() + "room.txt", "WIN_MESSAGE = \"The doors open\"\n");
        std::string ini;
        if (o.settings) {
            ini += "[CandlePosition]\n";
            for (int r = 0; r < 5; ++r) {
                const std::string n = std::to_string(r);
                ini += "CANDLE" + n + "=" + std::to_string(kTop + kStepY * r);
                for (int c = 0; c < 5; ++c)
                    ini += " " + std::to_string(kLeft + kStepX * c);
                ini += "\nPS_ZOOM" + n + "=1 1\nPS_REFLECT" + n + "=0 60\nPS_SMOKE" + n + "=10 -30\nPS_LIGHT" + n
                    + "=5 -20\nPS_FIRE" + n + "=10 -10\n";
            }
        }
        if (o.zoomInit)
            ini += "[ZoomInit]\nZoomMax=" + o.zoomMax + "\nSpeed=" + o.speed + "\n";
        playGuiAt({0, 0, 10, 10}, {10, 0, 10, 10});
        start("UnlockTheShrine", ini);
        for (int n = 0; n < 9; ++n)
            inventory().AddItem(itemOf("ICANDLE" + std::to_string(n)));
        inventory().AddItem(itemOf("MATCHBOX"));
        frame(400, 200);
        return shrine();
    }

    Shrine& shrine() { return static_cast<Shrine&>(*room); }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }
    i32 state(int r, int c) { return shrine().Holders()[static_cast<std::size_t>(r * 5 + c)]->state; }
    const Shrine::CCandlePos& holder(int r, int c) { return *shrine().Holders()[static_cast<std::size_t>(r * 5 + c)]; }
    static int candleX(int c) { return kLeft + kStepX * c + kCandleW / 2; }
    static int candleY(int r) { return kTop + kStepY * r + kCandleH / 2; }
    static int wickY(int r) { return kTop + kStepY * r + 5; }

    // Off the inventory onto the cursor, as the panel hands it over.
    void take(const std::string& itemName)
    {
        CSpyItem* taken = itemOf(itemName);
        ASSERT_NE(taken, nullptr) << itemName;
        inventory().RemoveItem(itemName);
        room->SetItemOnCursor(taken, nullptr, nullptr);
    }
    // The held candle set into holder (r, c).
    void place(int r, int c)
    {
        frame(candleX(c), candleY(r));
        frame(candleX(c), candleY(r), kPressed);
        frame(candleX(c), candleY(r), kReleased);
    }
    // Candle n of the inventory set into (r, c).
    void set(int n, int r, int c)
    {
        take("ICANDLE" + std::to_string(n));
        place(r, c);
    }
    // A click of the held match on the wick of (r, c).
    void strike(int r, int c)
    {
        frame(candleX(c), wickY(r), kPressed);
        frame(candleX(c), wickY(r), kReleased);
    }
    // A left press on the candle of (r, c) with nothing held.
    void pickUp(int r, int c)
    {
        frame(candleX(c), candleY(r), kPressed);
        frame(candleX(c), candleY(r), kReleased);
    }
    // Candles set at the holders, then each lit by a click of the match (kept in hand after).
    void setAndLight(const std::vector<std::pair<int, int>>& at)
    {
        int n = 0;
        for (const auto& [r, c] : at)
            set(n++ % 9, r, c);
        take("MATCHBOX");
        for (const auto& [r, c] : at)
            strike(r, c);
    }
    platform::VoiceState voice(const char* soundName)
    {
        aSound* s = soundOf(soundName);
        const auto state = s ? test.engine.mixer()->query(s->getChannel()) : std::nullopt;
        return state.value_or(platform::VoiceState{});
    }
    bool won() { return shrine().IsCompleted() && visible("GAME_COMPLETED"); }
    Lines shrineLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("UnlockTheShrine: ", 0) == 0 || line.rfind("CUnlockTheShrine: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Every zoom frame until it ends (at most limit).
    int zoomToTheEnd(int limit = 500)
    {
        int frames = 0;
        while (shrine().IsZooming() && frames < limit) {
            frame(0, 600);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ShrineTest, StartsWithTwentyFiveEmptyHoldersClonedAndLaidOutFromTheirRows)
{
    startShrine();
    ASSERT_EQ(shrine().Holders().size(), 25u);
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    EXPECT_TRUE(room->GetProperties()->m_inventoryEnabled);
    const Shrine::CCandlePos& h = holder(3, 4);
    ASSERT_NE(h.candle, nullptr);
    EXPECT_EQ(h.candle->GetName(), "CLONECANDLE34");
    EXPECT_EQ(h.fire->GetName(), "CANDLE_PS_FIRE34");
    EXPECT_EQ(h.light->GetName(), "CANDLE_PS_LIGHT34");
    EXPECT_EQ(h.smoke->GetName(), "CANDLE_PS_SMOKE34");
    EXPECT_EQ(h.reflection->GetName(), "CANDLE_PS_REFLECT34");
    EXPECT_EQ(h.candle->GetPosition().x, kLeft + 4 * kStepX);
    EXPECT_EQ(h.candle->GetPosition().y, kTop + 3 * kStepY);
    EXPECT_EQ(h.fire->GetPosition().x, kLeft + 4 * kStepX + 10);
    EXPECT_EQ(h.fire->GetPosition().y, kTop + 3 * kStepY - 10);
    EXPECT_EQ(h.reflection->GetPosition().y, kTop + 3 * kStepY + 60);
    for (const auto& each : shrine().Holders()) {
        EXPECT_EQ(each->state, Shrine::kEmpty);
        EXPECT_FALSE(each->candle->IsVisible());
        EXPECT_FALSE(each->fire->IsVisible());
    }
    EXPECT_FALSE(visible("#H_CANDLE_FIRE"));
    EXPECT_FALSE(visible("#H_CANDLE_REFLECT"));
    // The light over every candle, drawn last.
    const CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("LIGHT"));
    EXPECT_EQ(shrine().GetZoomMax(), 1.5f);
    EXPECT_EQ(shrine().GetZoomSpeed(), 2.5f);
}

TEST_F(ShrineTest, ACandleHeldOverAnEmptyHolderShowsItsGhostAndIsSetStandingOnAPress)
{
    startShrine();
    take("ICANDLE4");
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingCandle);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("ICANDLE4"));
    frame(candleX(1), candleY(3));
    EXPECT_EQ(state(3, 1), Shrine::kPreview);
    EXPECT_EQ(holder(3, 1).candle->GetColor(), 0x80FFFFFFu);
    EXPECT_TRUE(holder(3, 1).candle->IsVisible());
    EXPECT_FALSE(holder(3, 1).fire->IsVisible());
    // The ghost follows the mouse and leaves the holder it left empty.
    frame(candleX(2), candleY(3));
    EXPECT_EQ(state(3, 1), Shrine::kEmpty);
    EXPECT_EQ(state(3, 2), Shrine::kPreview);
    EXPECT_EQ(shrine().GetPreviewIndex(), 17);
    // Off the altar it goes.
    frame(400, 100);
    EXPECT_EQ(state(3, 2), Shrine::kEmpty);
    EXPECT_EQ(shrine().GetPreviewIndex(), -1);

    place(3, 2);
    EXPECT_EQ(state(3, 2), Shrine::kStanding);
    EXPECT_EQ(holder(3, 2).candle->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(holder(3, 2).placedItem, itemOf("ICANDLE4"));
    EXPECT_EQ(holder(3, 2).placedView, itemOf("CANDLE_CURSOR"));
    // The candle hangs from the mouse by half its view's height and its width.
    EXPECT_EQ(holder(3, 2).placedOffset.x, -20.0f);
    EXPECT_EQ(holder(3, 2).placedOffset.y, -20.0f);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
    EXPECT_FALSE(visible("ICANDLE4"));
    EXPECT_FALSE(shrine().IsCandleFireLooping());
}

TEST_F(ShrineTest, TheMatchLightsAStandingCandleOnlyOverTheTopThirdOfItsPicture)
{
    startShrine();
    set(0, 2, 2);
    take("MATCHBOX");
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingMatch);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("MATCHBOX"));
    // Below the wick: nothing however long, and no click lights it.
    const int body = kTop + 2 * kStepY + kCandleH / 3;
    for (int i = 0; i < 80; ++i)
        frame(candleX(2), body);
    frame(candleX(2), body, kPressed);
    EXPECT_EQ(state(2, 2), Shrine::kStanding);
    EXPECT_EQ(shrine().GetHoverIndex(), -1);
    EXPECT_TRUE(played("match_firing"));
    EXPECT_FALSE(played("candle_firing"));

    strike(2, 2);
    EXPECT_EQ(state(2, 2), Shrine::kLit);
    const Shrine::CCandlePos& lit = holder(2, 2);
    for (const CSpyItem* part : {lit.candle, lit.fire, lit.light, lit.smoke, lit.reflection})
        EXPECT_TRUE(part->IsVisible()) << part->GetName();
    EXPECT_TRUE(played("candle_firing"));
    EXPECT_TRUE(shrine().IsCandleFireLooping());
    EXPECT_TRUE(voice("candle_fire").loop);
    // The match stays in hand.
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingMatch);
}

TEST_F(ShrineTest, TheWickTakesOneSecondRestartsOnAnotherCandleAndGoesOnWhenTheMatchComesBack)
{
    startShrine();
    set(0, 2, 1);
    set(1, 2, 3);
    take("MATCHBOX");
    // The first frame over the wick starts the second; each after takes a frame's time off.
    frame(candleX(1), wickY(2));
    EXPECT_EQ(shrine().GetHoverIndex(), 11);
    EXPECT_EQ(shrine().GetHoverTimer(), 1.0f);
    for (int i = 0; i < 25; ++i)
        frame(candleX(1), wickY(2));
    EXPECT_NEAR(shrine().GetHoverTimer(), 0.5f, 1e-4f);
    // Away, over no wick: the time left waits.
    for (int i = 0; i < 40; ++i)
        frame(400, 200);
    EXPECT_NEAR(shrine().GetHoverTimer(), 0.5f, 1e-4f);
    EXPECT_EQ(state(2, 1), Shrine::kStanding);
    // Back: half a second more lights it, not much less.
    for (int i = 0; i < 23; ++i)
        frame(candleX(1), wickY(2));
    EXPECT_EQ(state(2, 1), Shrine::kStanding);
    for (int i = 0; i < 4 && state(2, 1) != Shrine::kLit; ++i)
        frame(candleX(1), wickY(2));
    EXPECT_EQ(state(2, 1), Shrine::kLit);

    // Another candle starts the second over; coming back to the first... it is lit already, so
    // half a second on the second candle, a look at a third place, and back to the second.
    for (int i = 0; i < 26; ++i)
        frame(candleX(3), wickY(2));
    EXPECT_EQ(shrine().GetHoverIndex(), 13);
    EXPECT_NEAR(shrine().GetHoverTimer(), 0.5f, 1e-4f);
    set(2, 0, 0);
    take("MATCHBOX");
    frame(candleX(0), wickY(0));
    EXPECT_EQ(shrine().GetHoverIndex(), 0);
    EXPECT_EQ(shrine().GetHoverTimer(), 1.0f);
    frame(candleX(3), wickY(2));
    EXPECT_EQ(shrine().GetHoverIndex(), 13);
    EXPECT_EQ(shrine().GetHoverTimer(), 1.0f) << "another candle restarts the second";
    for (int i = 0; i < 48; ++i)
        frame(candleX(3), wickY(2));
    EXPECT_EQ(state(2, 3), Shrine::kStanding);
    for (int i = 0; i < 4 && state(2, 3) != Shrine::kLit; ++i)
        frame(candleX(3), wickY(2));
    EXPECT_EQ(state(2, 3), Shrine::kLit);
}

struct PatternCase {
    const char* name;
    std::vector<std::pair<int, int>> lit;
    // Set and left standing (unlit).
    std::vector<std::pair<int, int>> standing;
    bool wins;
};

std::vector<std::pair<int, int>> without(std::vector<std::pair<int, int>> at, std::pair<int, int> gone)
{
    std::erase(at, gone);
    return at;
}

const PatternCase kPatterns[] = {
    {"middle cross", cross(0), {}, true},
    {"upper cross", cross(1), {}, true},
    {"a standing candle in the cross", without(cross(0), {4, 2}), {{4, 2}}, false},
    {"eight of the cross", without(cross(1), {1, 0}), {}, false},
};

class ShrinePatternTest : public ShrineTest, public testing::WithParamInterface<int> {};

TEST_P(ShrinePatternTest, WinsExactlyWhenTheLitCandlesAreOneCross)
{
    const PatternCase& c = kPatterns[GetParam()];
    startShrine();
    int n = 8;
    for (const auto& [r, col] : c.standing)
        set(n--, r, col);
    setAndLight(c.lit);
    EXPECT_EQ(won(), c.wins);
    EXPECT_EQ(shrine().IsZooming(), c.wins);
    EXPECT_EQ(played("doors_open"), c.wins);
    EXPECT_EQ(room->GetProperties()->m_solveEnabled, !c.wins);
    if (c.wins) {
        // The match went back into the box.
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
        EXPECT_TRUE(inventory().HasItem("MATCHBOX"));
        keepForFuzzing(std::string("shrine_won_") + std::to_string(GetParam()), saved());
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, ShrinePatternTest, testing::Range(0, static_cast<int>(std::size(kPatterns))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kPatterns[info.param].name); });

TEST(ShrineWindows, EachWindowIsItsCrossOfNineAndNothingElse)
{
    for (int window = 0; window < 2; ++window) {
        std::vector<i32> states(25, Shrine::kEmpty);
        for (const auto& [r, c] : cross(window))
            states[static_cast<std::size_t>(r * 5 + c)] = Shrine::kLit;
        EXPECT_TRUE(Shrine::MatchesWindow(states, window)) << window;
        EXPECT_FALSE(Shrine::MatchesWindow(states, 1 - window)) << window;
        states[24] = Shrine::kStanding;
        EXPECT_TRUE(Shrine::MatchesWindow(states, window)) << window;
        states[24] = Shrine::kLit;
        EXPECT_FALSE(Shrine::MatchesWindow(states, window)) << window;
    }
    EXPECT_FALSE(Shrine::MatchesWindow(std::vector<i32>(24, Shrine::kLit), 0));
}

TEST_F(ShrineTest, ALitCandleTakenUpLeavesThePatternAndLightsItsNewHolder)
{
    startShrine();
    // Eight of the cross and one lit candle beside it: no win.
    set(8, 4, 4);
    take("MATCHBOX");
    strike(4, 4);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    inventory().AddItem(itemOf("MATCHBOX"));
    setAndLight(without(cross(0), {0, 2}));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_FALSE(won());

    // Taken up lit: the candle burns on the cursor, the holder it left shows only its ghost.
    pickUp(4, 4);
    EXPECT_EQ(state(4, 4), Shrine::kPreview);
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingLitCandle);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("ICANDLE8"));
    EXPECT_TRUE(shrine().IsCandleFlameToDraw());
    EXPECT_FALSE(won());
    // The ghost moves on with a faint flame and no light, the holder left empties.
    frame(candleX(3), candleY(4));
    EXPECT_EQ(state(4, 4), Shrine::kEmpty);
    EXPECT_FALSE(holder(4, 4).candle->IsVisible());
    EXPECT_FALSE(holder(4, 4).fire->IsVisible());
    EXPECT_EQ(state(4, 3), Shrine::kPreview);
    EXPECT_TRUE(holder(4, 3).fire->IsVisible());
    EXPECT_EQ(holder(4, 3).fire->GetColor(), 0x60FFFFFFu);
    EXPECT_FALSE(holder(4, 3).light->IsVisible());
    // Set into the cross's last holder it burns there: the cross is whole.
    place(0, 2);
    EXPECT_EQ(state(4, 3), Shrine::kEmpty);
    EXPECT_EQ(state(0, 2), Shrine::kLit);
    EXPECT_EQ(holder(0, 2).fire->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(holder(0, 2).light->IsVisible());
    EXPECT_TRUE(won());
}

TEST_F(ShrineTest, ALitCandleOnTheCursorCarriesItsFlamesAndTheDrawTakesThem)
{
    startShrine();
    set(0, 1, 1);
    take("MATCHBOX");
    strike(1, 1);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    room->DrawCursorItem();
    EXPECT_FALSE(shrine().IsMatchFlameToDraw());
    pickUp(1, 1);
    frame(300, 250);
    const aParticleSystem* flame = shrine().GetFlame(1);
    const aParticleSystem* light = shrine().GetFlame(2);
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(flame->emitterX(), 295.0f);
    EXPECT_EQ(light->emitterX(), 300.0f);
    EXPECT_NE(flame->liveParticles(), nullptr);
    EXPECT_TRUE(shrine().IsCandleFlameToDraw());
    EXPECT_FALSE(shrine().IsMatchFlameToDraw());
    room->DrawCursorItem();
    EXPECT_FALSE(shrine().IsCandleFlameToDraw());

    // The match's flame, likewise.
    place(3, 3);
    room->DrawCursorItem();
    take("MATCHBOX");
    frame(300, 250);
    ASSERT_NE(shrine().GetFlame(0), nullptr);
    EXPECT_EQ(shrine().GetFlame(0)->emitterX(), 303.0f);
    EXPECT_TRUE(shrine().IsMatchFlameToDraw());
    EXPECT_FALSE(shrine().IsCandleFlameToDraw());
    room->DrawCursorItem();
    EXPECT_FALSE(shrine().IsMatchFlameToDraw());
}

TEST_F(ShrineTest, ARightPressReturnsTheMatchToTheInventoryButLeavesACandleInHand)
{
    startShrine();
    take("ICANDLE0");
    frame(candleX(0), candleY(0), kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("ICANDLE0"));
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingCandle);
    place(0, 0);

    take("MATCHBOX");
    frame(300, 250);
    EXPECT_FALSE(shrine().IsMatchFresh());
    EXPECT_FALSE(inventory().HasItem("MATCHBOX"));
    frame(300, 250, kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
    EXPECT_TRUE(inventory().HasItem("MATCHBOX"));
    EXPECT_TRUE(shrine().IsMatchFresh());
    EXPECT_FALSE(visible("MATCH"));
    EXPECT_EQ(itemOf("MATCH")->GetPosition().x, -100.0f);
    // Nothing in hand: a right press does nothing.
    const std::size_t count = inventory().items.size();
    frame(candleX(0), candleY(0), kUp, kPressed);
    EXPECT_EQ(inventory().items.size(), count);
    EXPECT_EQ(state(0, 0), Shrine::kStanding);
}

TEST_F(ShrineTest, SolveLightsTheMiddleCrossEmptiesTheRestTakesTheCandlesAndWins)
{
    startShrine();
    set(0, 0, 0);
    set(1, 2, 2);
    take("MATCHBOX");
    strike(0, 0);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    inventory().AddItem(itemOf("MATCHBOX"));
    room->Solve();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(state(r, c), r == 2 || c == 2 ? Shrine::kLit : Shrine::kEmpty) << r << c;
    for (int n = 0; n < 9; ++n)
        EXPECT_FALSE(inventory().HasItem("ICANDLE" + std::to_string(n))) << n;
    EXPECT_TRUE(inventory().HasItem("MATCHBOX"));
    EXPECT_TRUE(won());
    EXPECT_TRUE(itemOf("GAME_COMPLETED")->IsWon());
    EXPECT_TRUE(played("doors_open"));
    EXPECT_TRUE(shrine().IsZooming());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    keepForFuzzing("shrine_solved", saved());
    // Once solved the altar takes no more clicks.
    pickUp(2, 2);
    EXPECT_EQ(state(2, 2), Shrine::kLit);
}

TEST_F(ShrineTest, SolveWithACandleInHandTakesItToo)
{
    startShrine();
    take("ICANDLE3");
    frame(candleX(1), candleY(1));
    room->Solve();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
    EXPECT_EQ(shrine().GetPreviewIndex(), -1);
    EXPECT_EQ(state(1, 1), Shrine::kEmpty);
    EXPECT_TRUE(won());
}

TEST_F(ShrineTest, TheWinningZoomEndsAtZoomMaxAnchoredAtTheTopAroundTheHorizontalCentre)
{
    startShrine();
    const aVector2 before = holder(2, 2).candle->GetPosition();
    room->Solve();
    frame(0, 600);
    EXPECT_NEAR(room->GetScale().x, 1.05f, 1e-5f);
    EXPECT_NEAR(room->GetScale().y, 1.05f, 1e-5f);
    EXPECT_EQ(room->GetOffset().y, 0.0f);
    EXPECT_FALSE(visible("ZOOM_IN"));
    const int steps = zoomToTheEnd();
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 10);
    EXPECT_EQ(room->GetScale().x, 1.5f);
    EXPECT_EQ(room->GetScale().y, 1.5f);
    // The top edge stays, the horizontal centre of the 800-pixel picture stays at 400.
    EXPECT_EQ(room->GetOffset().y, 0.0f);
    EXPECT_NEAR(room->GetOffset().x, -200.0f, 1e-3f);
    EXPECT_NEAR(holder(2, 2).candle->GetPosition().x, before.x * 1.5f - 200.0f, 1e-2f);
    EXPECT_NEAR(holder(2, 2).candle->GetPosition().y, before.y * 1.5f, 1e-2f);
    EXPECT_NEAR(holder(2, 2).candle->GetScale().x, 1.5f, 1e-5f);
    EXPECT_TRUE(visible("ZOOM_IN"));
    EXPECT_EQ(playGui->message.GetTextKey(), "WIN_MESSAGE");
    frames(3);
    EXPECT_EQ(room->GetScale().x, 1.5f);
}

TEST_F(ShrineTest, AScaleBelowAHundredthIsAHundredth)
{
    startShrine();
    room->SetScale({0.0f, -1.0f}, false);
    EXPECT_EQ(room->GetScale().x, 0.01f);
    EXPECT_EQ(room->GetScale().y, 0.01f);
    EXPECT_EQ(room->GetOffset().x, 0.0f);
}

TEST_F(ShrineTest, TheCandleLoopIsPausedByLeaveResumedByEnterAndStoppedWhenNoCandleBurns)
{
    startShrine();
    set(0, 1, 1);
    take("MATCHBOX");
    strike(1, 1);
    ASSERT_TRUE(voice("candle_fire").playing);
    const int channel = soundOf("candle_fire")->getChannel();
    room->Leave();
    EXPECT_TRUE(voice("candle_fire").paused);
    EXPECT_EQ(soundOf("candle_fire")->getChannel(), channel);
    room->Enter("Case", nullptr);
    EXPECT_FALSE(voice("candle_fire").paused);
    EXPECT_TRUE(voice("candle_fire").playing);
    // A pause of the game holds it; the next frame lets it go.
    frame(300, 250, kUp, kUp, true);
    EXPECT_TRUE(voice("candle_fire").paused);
    frame(300, 250);
    EXPECT_FALSE(voice("candle_fire").paused);
    // The only burning candle taken up and put away: silence.
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    pickUp(1, 1);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_FALSE(voice("candle_fire").playing);
    EXPECT_FALSE(shrine().IsCandleFireLooping());
}

TEST_F(ShrineTest, ResetEmptiesTheAltarAndStopsTheLoop)
{
    startShrine();
    set(0, 1, 1);
    take("MATCHBOX");
    strike(1, 1);
    room->Reset();
    EXPECT_EQ(state(1, 1), Shrine::kEmpty);
    EXPECT_FALSE(holder(1, 1).candle->IsVisible());
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
    EXPECT_FALSE(voice("candle_fire").playing);
    EXPECT_FALSE(shrine().IsCandleFireLooping());
    EXPECT_TRUE(shrine().IsMatchFresh());
}

// The own fields' start in a record of the shrine: behind them 25 holders of references.
std::size_t ownFieldsAt(const std::vector<u8>& bytes, const Shrine& shrine)
{
    const auto ref = [](const CSpyItem* item) { return item ? item->GetName().size() + std::strlen("Shrine") + 2 : 2; };
    std::size_t tail = 20 + 1;
    for (const auto& h : shrine.Holders())
        tail += ref(h->candle) + ref(h->fire) + ref(h->light) + ref(h->smoke) + ref(h->reflection) + 4
            + ref(h->placedItem) + ref(h->placedView) + 8;
    return bytes.size() - tail;
}

class ShrineRecordTest : public ShrineTest {
protected:
    // A fresh room of the class, loaded, initialised and reset (its candles laid out, as the
    // item records of a continued game leave them), that took the record; null when it refused.
    std::unique_ptr<CRoomBase> continued(const std::vector<u8>& bytes)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }
    // Candles lit and standing, the match in hand half a second over a wick.
    void matchInHand()
    {
        set(0, 2, 2);
        set(1, 0, 0);
        set(2, 4, 1);
        take("MATCHBOX");
        strike(2, 2);
        for (int i = 0; i < 25; ++i)
            frame(candleX(0), wickY(0));
    }
    // A lit candle taken up and held as a ghost over an empty holder.
    void litCandleInHand()
    {
        set(0, 2, 2);
        take("MATCHBOX");
        strike(2, 2);
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
        pickUp(2, 2);
        frame(candleX(3), candleY(3));
    }
    // The record loaded into a fresh room that is played on from then; false when it refused.
    // The old room is kept, as it shares the room's resources.
    bool continueWith(const std::vector<u8>& bytes)
    {
        std::unique_ptr<CRoomBase> fresh = continued(bytes);
        if (!fresh)
            return false;
        for (CSpyItem*& held : inventory().items)
            held = fresh->GetItemManager()->GetItem(held->GetName());
        previous = std::move(room);
        room = std::move(fresh);
        return true;
    }
    // Saved, kept as a seed, continued in a fresh room that saves the same bytes.
    std::vector<u8> roundTrip(const char* seed)
    {
        const std::vector<u8> bytes = saved();
        keepForFuzzing(seed, bytes);
        EXPECT_TRUE(continueWith(bytes));
        EXPECT_EQ(saved(), bytes);
        return bytes;
    }
    std::unique_ptr<CRoomBase> previous;
};

TEST_F(ShrineRecordTest, AMatchInHandLoadsIntoAFreshRoomSavesTheSameBytesAndStillGoesBackToTheBox)
{
    startShrine();
    matchInHand();
    const float timer = shrine().GetHoverTimer();
    roundTrip("shrine_match_in_hand");
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingMatch);
    EXPECT_EQ(state(2, 2), Shrine::kLit);
    EXPECT_EQ(state(0, 0), Shrine::kStanding);
    EXPECT_EQ(holder(0, 0).placedItem, itemOf("ICANDLE1"));
    EXPECT_EQ(shrine().GetHoverTimer(), timer);
    EXPECT_TRUE(shrine().IsMatchFresh());
    // The flame burns again where the mouse is.
    ASSERT_NE(shrine().GetFlame(0), nullptr);
    EXPECT_NE(shrine().GetFlame(0)->liveParticles(), nullptr);
    EXPECT_TRUE(voice("candle_fire").playing);
    // The second goes on where it was.
    for (int i = 0; i < 23; ++i)
        frame(candleX(0), wickY(0));
    EXPECT_EQ(state(0, 0), Shrine::kStanding);
    for (int i = 0; i < 4 && state(0, 0) != Shrine::kLit; ++i)
        frame(candleX(0), wickY(0));
    EXPECT_EQ(state(0, 0), Shrine::kLit);
    // The box of the continued game is the one carried.
    frame(300, 250, kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(inventory().HasItem("MATCHBOX"));
}

TEST_F(ShrineRecordTest, ALitCandleInHandLoadsIntoAFreshRoomSavesTheSameBytesAndIsSetStillLit)
{
    startShrine();
    litCandleInHand();
    ASSERT_EQ(state(3, 3), Shrine::kPreview);
    roundTrip("shrine_lit_candle_in_hand");
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingLitCandle);
    EXPECT_EQ(shrine().GetPreviewIndex(), 18);
    ASSERT_NE(shrine().GetFlame(1), nullptr);
    EXPECT_NE(shrine().GetFlame(1)->liveParticles(), nullptr);
    place(3, 3);
    EXPECT_EQ(state(3, 3), Shrine::kLit);
    EXPECT_EQ(holder(3, 3).placedItem, itemOf("ICANDLE0"));
}

TEST_F(ShrineRecordTest, ACandleBurningInARoomLeftSoundsAgainOnlyWhenThePlayerComesBack)
{
    startShrine();
    set(0, 1, 1);
    take("MATCHBOX");
    strike(1, 1);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    room->Leave();
    roundTrip("shrine_left_burning");
    EXPECT_TRUE(shrine().IsCandleFireLooping());
    EXPECT_FALSE(voice("candle_fire").playing) << "not in another room";
    room->Enter("Case", nullptr);
    EXPECT_TRUE(voice("candle_fire").playing);
    EXPECT_TRUE(voice("candle_fire").loop);
}

TEST_F(ShrineRecordTest, ACandleWhoseInventoryItemIsGoneStaysWhereItStands)
{
    startShrine();
    set(0, 0, 0);
    std::vector<u8> bytes = saved();
    const std::string placed("ICANDLE0\0Shrine", 15);
    const auto at = std::search(bytes.begin(), bytes.end(), placed.begin(), placed.end());
    ASSERT_NE(at, bytes.end());
    *(at + 7) = 'X';
    ASSERT_TRUE(continueWith(bytes));
    EXPECT_EQ(holder(0, 0).placedItem, nullptr);
    logged();
    pickUp(0, 0);
    pickUp(0, 0);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(shrine().GetCursorMode(), Shrine::kHoldingNothing);
    EXPECT_EQ(state(0, 0), Shrine::kStanding);
    EXPECT_EQ(shrineLines(), (Lines{"UnlockTheShrine: Room 'Shrine' has no candle set in holder 0"}));
    // Another candle is still taken and set.
    set(1, 1, 1);
    EXPECT_EQ(state(1, 1), Shrine::kStanding);
}

TEST_F(ShrineRecordTest, AnUnloadedRoomForgetsItsHoldersAndSavesEmptyOnes)
{
    startShrine();
    set(0, 2, 2);
    room->Leave();
    room->Unload();
    EXPECT_TRUE(shrine().Holders().empty());
    // Its items are gone: the record names none of them.
    const std::vector<u8> bytes = saved();
    const std::string clone = "CLONECANDLE";
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), clone.begin(), clone.end()), bytes.end());
    std::unique_ptr<CRoomBase> fresh = make();
    fresh->Attach(&rooms, &personages, nullptr);
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

TEST_F(ShrineRecordTest, ARecordCutAtAnyLengthIsRefusedAndChangesNothing)
{
    startShrine();
    matchInHand();
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);
}

struct BentField {
    const char* name;
    // From the own fields' start.
    std::size_t at;
    i32 value;
};

TEST_F(ShrineRecordTest, ARecordWithACursorModeStateOrIndexOutOfRangeIsRefusedWhole)
{
    startShrine();
    litCandleInHand();
    const std::vector<u8> bytes = saved();
    const std::size_t own = ownFieldsAt(bytes, shrine());
    // The first holder's state: behind its five references.
    const auto& h = holder(0, 0);
    const std::size_t state0 = 20 + (h.candle->GetName().size() + 8) + (h.fire->GetName().size() + 8)
        + (h.light->GetName().size() + 8) + (h.smoke->GetName().size() + 8) + (h.reflection->GetName().size() + 8);
    i32 mode = 0;
    std::memcpy(&mode, &bytes[own], 4);
    ASSERT_EQ(mode, Shrine::kHoldingLitCandle);
    i32 first = -1;
    std::memcpy(&first, &bytes[own + state0], 4);
    ASSERT_EQ(first, Shrine::kEmpty);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    i32 nanBits = 0;
    std::memcpy(&nanBits, &nan, 4);
    const BentField kBent[] = {
        {"cursor mode 4", 0, 4},
        {"cursor mode -1", 0, -1},
        {"preview 25", 5, 25},
        {"preview -2", 5, -2},
        {"hover 25", 9, 25},
        {"timer not a number", 13, nanBits},
        {"state 4", state0, 4},
        {"state -1", state0, -1},
    };
    for (const BentField& b : kBent) {
        std::vector<u8> bent = bytes;
        std::memcpy(&bent[own + b.at], &b.value, 4);
        std::unique_ptr<CRoomBase> fresh = freshReset();
        const std::vector<u8> before = savedRecord(*fresh);
        EXPECT_FALSE(loadRecord(*fresh, bent)) << b.name;
        EXPECT_EQ(savedRecord(*fresh), before) << b.name;
    }
}

struct ShrineMissingCase {
    const char* name;
    ShrineOptions options;
    Lines lines;
};

const ShrineMissingCase kShrineMissing[] = {
    {"candle positions", {.settings = false}, {"CUnlockTheShrine: Don't find SETTINGS!!!"}},
    {"row template", {.missingRow = 3}, {"UnlockTheShrine: Room 'Shrine' has no item 'CANDLE3'"}},
    {"effect templates", {.effects = false},
        {"UnlockTheShrine: Room 'Shrine' has no item '#H_CANDLE_FIRE'",
            "UnlockTheShrine: Room 'Shrine' has no item '#H_CANDLE_LIGHT'",
            "UnlockTheShrine: Room 'Shrine' has no item '#H_CANDLE_SMOKE'",
            "UnlockTheShrine: Room 'Shrine' has no item '#H_CANDLE_REFLECT'"}},
    {"candle view", {.candleView = false}, {"UnlockTheShrine: Room 'Shrine' has no item 'CANDLE_CURSOR'"}},
    {"match view", {.matchView = false}, {"UnlockTheShrine: Room 'Shrine' has no item 'MATCH'"}},
    {"win item", {.winItem = false}, {"UnlockTheShrine: Room 'Shrine' has no item 'GAME_COMPLETED'"}},
    {"sounds", {.sounds = false},
        {"UnlockTheShrine: Room 'Shrine' has no sound 'match_firing'",
            "UnlockTheShrine: Room 'Shrine' has no sound 'candle_firing'",
            "UnlockTheShrine: Room 'Shrine' has no sound 'candle_fire'",
            "UnlockTheShrine: Room 'Shrine' has no sound 'doors_open'"}},
    {"particles", {.particles = false},
        {"UnlockTheShrine: Room 'Shrine' has no particles '#h_match_fire'",
            "UnlockTheShrine: Room 'Shrine' has no particles '#h_candle_fire'",
            "UnlockTheShrine: Room 'Shrine' has no particles '#h_candle_light'"}},
    {"zoom section", {.zoomInit = false}, {}},
    {"zoom that never ends", {.zoomMax = "nan", .speed = "0"},
        {"UnlockTheShrine: Room 'Shrine' has a bad [ZoomInit] ZoomMax",
            "UnlockTheShrine: Room 'Shrine' has a bad [ZoomInit] Speed"}},
    {"win message", {.winMessage = false}, {}},
};

class ShrineMissingTest : public ShrineTest, public testing::WithParamInterface<int> {};

TEST_P(ShrineMissingTest, IsSaidOnceWithTheClassNameAndItsStepSkipped)
{
    const ShrineMissingCase& c = kShrineMissing[GetParam()];
    logged();
    startShrine(c.options);
    // Twice: a candle set and lit, taken up burning, set again, the match back by the right
    // button; then Solve, the zoom to its end and a Reset.
    for (int round = 0; round < 2; ++round) {
        set(0, 0, 0);
        take("MATCHBOX");
        strike(0, 0);
        frame(300, 250, kUp, kPressed);
        pickUp(0, 0);
        frame(300, 250);
        room->DrawCursorItem();
        place(0, 1);
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
        pickUp(0, 1);
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
    }
    room->Solve();
    EXPECT_TRUE(shrine().IsCompleted());
    EXPECT_LT(zoomToTheEnd(), 500);
    if (!c.options.zoomInit || c.options.speed == "0")
        EXPECT_EQ(room->GetScale().x, 1.0f);
    EXPECT_EQ(playGui->message.GetTextKey(), c.options.winMessage ? "WIN_MESSAGE" : "");
    room->Reset();
    room->Enter("Case", nullptr);
    room->Solve();
    zoomToTheEnd();
    room->Reset();
    EXPECT_EQ(shrineLines(), c.lines);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Parts, ShrineMissingTest, testing::Range(0, static_cast<int>(std::size(kShrineMissing))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kShrineMissing[info.param].name); });

} // namespace
} // namespace game_testing
