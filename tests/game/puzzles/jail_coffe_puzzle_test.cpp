// The jail's coffee machine played through the puzzle-room driver: the six uses in order with
// their sounds and fades, the cross-fades of the pot on the cursor, the button at the end (never
// again once pressed), uses out of order refused with nothing changed, the room without
// "MAKE_COFFE" as an ordinary room, no Solve, its record saved, loaded into a fresh room and saved
// again at every step, cut or damaged records refused, and rooms missing their parts.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/jail_coffe_puzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace game_testing {
namespace {

using Part = CJailCoffePuzzle::Part;

constexpr int kSize = 30;
constexpr const char* kCoffeeSounds[] = {"coffee_done", "coffee_install_cup", "coffee_install_holder",
    "coffee_install_water", "coffee_pot_down", "coffee_pot_up", "coffee_pot_fill_water", "coffee_put_coffee_in_holder",
    "coffee_put_filter_in_holder"};

// Where each part lies (its top-left), whether it shows at the start and whether it is carried.
struct PartData {
    Part part;
    int x, y;
    bool visible;
    bool cursor;
};

const PartData kParts[] = {
    {CJailCoffePuzzle::kBottleEmpty, 20, 20, true, true},
    {CJailCoffePuzzle::kBottleWithWater, 20, 20, false, true},
    {CJailCoffePuzzle::kBottleTap, 80, 20, true, false},
    {CJailCoffePuzzle::kMachine, 140, 80, true, false},
    {CJailCoffePuzzle::kOpenMachine, 140, 20, true, false},
    {CJailCoffePuzzle::kMachineInlet, 200, 20, true, false},
    {CJailCoffePuzzle::kBottleInsert, 260, 20, true, false},
    {CJailCoffePuzzle::kMachineWithPot, 320, 20, false, false},
    {CJailCoffePuzzle::kFilters, 20, 200, true, true},
    {CJailCoffePuzzle::kCoffee, 80, 200, true, true},
    {CJailCoffePuzzle::kFilterEmpty, 140, 200, true, false},
    {CJailCoffePuzzle::kFilterInsert, 140, 200, false, false},
    {CJailCoffePuzzle::kFilterWithCoffeeOnly, 140, 200, false, false},
    {CJailCoffePuzzle::kFilterWithCoffee, 140, 200, false, true},
    {CJailCoffePuzzle::kFilterIn, 200, 200, false, false},
    {CJailCoffePuzzle::kButton, 260, 200, false, false},
    {CJailCoffePuzzle::kWithCoffee, 320, 200, false, false},
};

std::string nameOf(Part part) { return CJailCoffePuzzle::PartName(part); }

struct RoomOptions {
    bool makeCoffee = true;
    std::set<Part> missing;
    bool sounds = true;
};

class JailCoffeeTest : public PuzzleDriver {
protected:
    JailCoffeeTest()
        : PuzzleDriver("Jail")
    {
    }

    CJailCoffePuzzle& startJail(const RoomOptions& o = {})
    {
        picture("background", 400, 300);
        picture("part", kSize, kSize, 0xFF806040);
        if (o.makeCoffee)
            item("MAKE_COFFE", 0, 0, "part", "IsQuestItem=None\nVisible=0\n");
        for (const PartData& p : kParts) {
            if (o.missing.count(p.part))
                continue;
            std::string keys = p.cursor ? "IsQuestItem=Cursor\n" : "IsQuestItem=None\n";
            if (!p.visible)
                keys += "Visible=0\n";
            if (p.part == CJailCoffePuzzle::kWithCoffee)
                keys += "IsWinItem=Examine\n";
            if (p.cursor)
                keys += "CursorHotSpot=5 7\n";
            item(nameOf(p.part), p.x, p.y, "part", keys);
        }
        // The empty pot's shadow, below it.
        if (!o.missing.count(CJailCoffePuzzle::kBottleEmpty))
            item("#S_BOTTLE_EMPTY", 20, 50, "part", "IsQuestItem=None\n");
        item("STOOL", 360, 100, "part", "IsQuestItem=Cursor\n");
        if (o.sounds)
            for (const char* s : kCoffeeSounds)
                sound(s);
        write(language() + "room.txt", "INS_FILTER_FIRST = \"A filter first\"\n");
        playGuiAt({0, 400, 10, 10}, {20, 400, 10, 10});
        start("JailCoffePuzzle");
        frame(390, 290);
        stopSounds();
        return jail();
    }

    CJailCoffePuzzle& jail() { return static_cast<CJailCoffePuzzle&>(*room); }
    CSpyItem* part(Part p) { return itemOf(nameOf(p)); }
    bool shown(Part p) { return visible(nameOf(p)); }

    static const PartData& dataOf(Part p)
    {
        for (const PartData& d : kParts)
            if (d.part == p)
                return d;
        throw std::logic_error("no such part");
    }
    // A left press on the middle of the part's place, then the release.
    void useOn(Part p)
    {
        const PartData& d = dataOf(p);
        click(d.x + kSize / 2, d.y + kSize / 2);
    }
    // The part onto the cursor when the room has it and it shows.
    bool take(Part p)
    {
        CSpyItem* carried = part(p);
        if (!carried || !carried->IsVisible())
            return false;
        return room->PickItemToCursor(carried);
    }
    // Frames with the cursor drawn, as the game draws it every frame.
    void run(int count, int x = 390, int y = 290)
    {
        for (int i = 0; i < count; ++i) {
            frame(x, y);
            room->DrawCursorItem();
        }
    }

    aSound* soundOf(const char* name) { return hub.GetSoundManager()->GetSound(name, "Jail"); }
    bool played(const char* name)
    {
        aSound* s = soundOf(name);
        return s && s->getChannel() != -1;
    }
    std::set<std::string> playedSounds()
    {
        std::set<std::string> out;
        for (const char* s : kCoffeeSounds)
            if (played(s))
                out.insert(s);
        return out;
    }
    void stopSounds()
    {
        for (const char* s : kCoffeeSounds)
            if (aSound* sound = hub.GetSoundManager()->HasSound(s, "Jail") ? soundOf(s) : nullptr)
                sound->stop();
    }

    // Every item's visibility and place.
    std::map<std::string, std::tuple<bool, float, float>> scene()
    {
        std::map<std::string, std::tuple<bool, float, float>> out;
        CSpyItemManager& items = *room->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            const CSpyItem* it = items.GetAt(i);
            out[it->GetName()] = {it->IsVisible(), it->GetPosition().x, it->GetPosition().y};
        }
        return out;
    }

    // The record loads into a fresh room, which saves the same bytes; the rooms manager then finds
    // this room's items again. The fresh rooms are kept to the end of the test, as they share the
    // room's resources.
    void expectRoundTrip(const std::string& seed)
    {
        const std::vector<u8> bytes = saved();
        keepForFuzzing("jail_coffee_" + seed, bytes);
        std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
        rooms.rooms[name] = room->GetItemManager();
        ASSERT_NE(fresh, nullptr) << seed;
        EXPECT_EQ(savedRecord(*fresh), bytes) << seed;
        m_kept.push_back(std::move(fresh));
    }
    std::vector<std::unique_ptr<CRoomBase>> m_kept;

    // The six uses and the button, each step checked, the record round-tripped after each.
    void playToTheEnd()
    {
        ASSERT_TRUE(take(CJailCoffePuzzle::kBottleEmpty));
        EXPECT_EQ(playedSounds(), (std::set<std::string>{"coffee_pot_up"}));
        stopSounds();

        // 1: the pot filled at the tap; the full pot fades in on the cursor as the empty one fades out.
        useOn(CJailCoffePuzzle::kBottleTap);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleTap));
        EXPECT_EQ(room->GetItemOnCursor(), part(CJailCoffePuzzle::kBottleWithWater));
        EXPECT_EQ(jail().GetLeavingItem(), part(CJailCoffePuzzle::kBottleEmpty));
        EXPECT_TRUE(jail().GetCursorFadeIn().Contains(part(CJailCoffePuzzle::kBottleWithWater)));
        EXPECT_TRUE(jail().GetCursorFadeOut().Contains(part(CJailCoffePuzzle::kBottleEmpty)));
        EXPECT_EQ(playedSounds(), (std::set<std::string>{"coffee_pot_fill_water"}));
        stopSounds();
        expectRoundTrip("filled");
        run(40);
        EXPECT_EQ(jail().GetLeavingItem(), nullptr);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleEmpty));

        // 2: the water poured in; the open machine fades out, the empty pot comes back to the cursor.
        useOn(CJailCoffePuzzle::kMachineInlet);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kMachineInlet));
        EXPECT_TRUE(jail().GetFadeOut().Contains(part(CJailCoffePuzzle::kOpenMachine)));
        EXPECT_EQ(room->GetItemOnCursor(), part(CJailCoffePuzzle::kBottleEmpty));
        EXPECT_EQ(jail().GetLeavingItem(), part(CJailCoffePuzzle::kBottleWithWater));
        EXPECT_EQ(playedSounds(), (std::set<std::string>{"coffee_install_water", "coffee_pot_up"}));
        stopSounds();
        expectRoundTrip("poured");
        run(40);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kOpenMachine));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleWithWater));

        // 3: the pot in the machine.
        useOn(CJailCoffePuzzle::kBottleInsert);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleInsert));
        EXPECT_TRUE(jail().GetFadeIn().Contains(part(CJailCoffePuzzle::kMachineWithPot)));
        EXPECT_EQ(playedSounds(), (std::set<std::string>{"coffee_install_cup"}));
        stopSounds();
        run(40);
        EXPECT_TRUE(shown(CJailCoffePuzzle::kMachineWithPot));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleEmpty));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kButton));

        // 4: a filter in the holder.
        ASSERT_TRUE(take(CJailCoffePuzzle::kFilters));
        useOn(CJailCoffePuzzle::kFilterEmpty);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(jail().GetFadeIn().Contains(part(CJailCoffePuzzle::kFilterInsert)));
        EXPECT_TRUE(played("coffee_put_filter_in_holder"));
        stopSounds();
        expectRoundTrip("filter");
        run(40);
        EXPECT_TRUE(shown(CJailCoffePuzzle::kFilterInsert));

        // 5: coffee on the filter; the three layers give way to the filled holder once it has faded in.
        ASSERT_TRUE(take(CJailCoffePuzzle::kCoffee));
        useOn(CJailCoffePuzzle::kFilterInsert);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(played("coffee_put_coffee_in_holder"));
        stopSounds();
        run(20);
        EXPECT_TRUE(shown(CJailCoffePuzzle::kFilterWithCoffeeOnly));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kFilterWithCoffee));
        run(20);
        EXPECT_FALSE(shown(CJailCoffePuzzle::kFilterEmpty));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kFilterInsert));
        EXPECT_FALSE(shown(CJailCoffePuzzle::kFilterWithCoffeeOnly));
        EXPECT_TRUE(shown(CJailCoffePuzzle::kFilterWithCoffee));

        // 6: the holder fitted; the button shows once it has faded in.
        ASSERT_TRUE(take(CJailCoffePuzzle::kFilterWithCoffee));
        const PartData& machine = dataOf(CJailCoffePuzzle::kMachine);
        frame(machine.x + kSize / 2, machine.y + kSize / 2, kPressed);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(played("coffee_install_holder"));
        stopSounds();
        expectRoundTrip("holder");
        EXPECT_FALSE(shown(CJailCoffePuzzle::kButton));
        run(1);
        EXPECT_TRUE(shown(CJailCoffePuzzle::kButton));
        run(40);
        EXPECT_FALSE(jail().IsDone());
        expectRoundTrip("ready");
    }
    void pressTheButton()
    {
        useOn(CJailCoffePuzzle::kButton);
        EXPECT_TRUE(jail().IsDone());
        EXPECT_TRUE(played("coffee_done"));
        EXPECT_TRUE(jail().GetFadeIn().Contains(part(CJailCoffePuzzle::kWithCoffee)));
    }
};

TEST_F(JailCoffeeTest, TheSixUsesInOrderThenTheButtonMakeTheCoffeeAndTheButtonNeverShowsAgain)
{
    startJail();
    EXPECT_TRUE(jail().IsMakingCoffee());
    expectRoundTrip("start");
    playToTheEnd();
    pressTheButton();
    expectRoundTrip("done");
    run(1);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kButton));
    EXPECT_TRUE(shown(CJailCoffePuzzle::kWithCoffee));
    run(40);
    EXPECT_TRUE(part(CJailCoffePuzzle::kWithCoffee)->IsWon());
    EXPECT_EQ(part(CJailCoffePuzzle::kWithCoffee)->GetColor(), 0xFFFFFFFFu);
    // Every condition of the button still holds: it stays hidden, and a press where it was does
    // nothing more.
    stopSounds();
    useOn(CJailCoffePuzzle::kButton);
    run(10);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kButton));
    EXPECT_FALSE(played("coffee_done"));
    expectRoundTrip("after");
}

TEST_F(JailCoffeeTest, TheRoomOffersNoSolveButton)
{
    startJail();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    room->Reset();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
}

TEST_F(JailCoffeeTest, PouringGivesBackTheEmptyPotInACrossFadeAndTheFullOneFollowsTheMouseUntilFaded)
{
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    run(40);
    useOn(CJailCoffePuzzle::kMachineInlet);
    CSpyItem* full = part(CJailCoffePuzzle::kBottleWithWater);
    CSpyItem* empty = part(CJailCoffePuzzle::kBottleEmpty);
    ASSERT_EQ(jail().GetLeavingItem(), full);
    // The 0.3 s fade-in is over after 15 or 16 frames of 0.02 s, the 0.6 s fade-out after 30 or 31;
    // meanwhile the full pot hangs from the mouse by its hot spot, drawn over everything.
    int fadeInFrames = 0, fadeOutFrames = 0;
    for (int i = 1; i <= 40 && jail().GetLeavingItem(); ++i) {
        run(1, 100 + i, 150);
        if (jail().GetCursorFadeIn().Contains(empty))
            fadeInFrames = i;
        // The empty pot's shadow stays hidden while the pot is on the cursor.
        EXPECT_FALSE(visible("#S_BOTTLE_EMPTY"));
        if (jail().GetLeavingItem()) {
            fadeOutFrames = i;
            EXPECT_EQ(full->GetPosition().x, 100 + i - 5);
            EXPECT_EQ(full->GetPosition().y, 150 - 7);
            EXPECT_TRUE(full->IsVisible());
            const CSpyItemManager& items = *room->GetItemManager();
            EXPECT_EQ(items.GetAt(items.GetCount() - 1), full);
        }
    }
    EXPECT_GE(fadeInFrames, 14);
    EXPECT_LE(fadeInFrames, 16);
    EXPECT_GE(fadeOutFrames, 29);
    EXPECT_LE(fadeOutFrames, 31);
    EXPECT_EQ(jail().GetLeavingItem(), nullptr);
    EXPECT_FALSE(full->IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), empty);
}

// The pot that leaves the cursor hangs under the mouse while it fades: a click goes to what lies
// beneath it.
TEST_F(JailCoffeeTest, AClickWhileTheLeavingPotFadesUsesTheCursorItemOnWhatLiesBeneath)
{
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    const PartData& inlet = dataOf(CJailCoffePuzzle::kMachineInlet);
    run(2, inlet.x + kSize / 2, inlet.y + kSize / 2);
    CSpyItem* empty = part(CJailCoffePuzzle::kBottleEmpty);
    ASSERT_EQ(jail().GetLeavingItem(), empty);
    ASSERT_TRUE(empty->IsVisible());
    ASSERT_TRUE(empty->HitTest(inlet.x + kSize / 2, inlet.y + kSize / 2));
    useOn(CJailCoffePuzzle::kMachineInlet);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kMachineInlet));
    EXPECT_EQ(room->GetItemOnCursor(), empty);
    EXPECT_EQ(jail().GetLeavingItem(), part(CJailCoffePuzzle::kBottleWithWater));
}

TEST_F(JailCoffeeTest, ClickingEmptySpaceSendsTheItemBackWithThePotDownSoundForThePotOnly)
{
    startJail();
    room->SetOffset(aVector2{10, 5}, nullptr);
    const auto before = scene();
    take(CJailCoffePuzzle::kBottleEmpty);
    EXPECT_FALSE(visible("#S_BOTTLE_EMPTY"));
    stopSounds();
    frame(300, 150, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("#S_BOTTLE_EMPTY"));
    EXPECT_EQ(playedSounds(), (std::set<std::string>{"coffee_pot_down"}));
    EXPECT_EQ(part(CJailCoffePuzzle::kBottleEmpty)->GetPosition().x, 30);
    EXPECT_EQ(part(CJailCoffePuzzle::kBottleEmpty)->GetPosition().y, 25);
    EXPECT_EQ(scene(), before);

    stopSounds();
    take(CJailCoffePuzzle::kCoffee);
    stopSounds();
    frame(300, 150, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(playedSounds().empty());
    EXPECT_EQ(scene(), before);
}

// A use out of order: the steps done before it, the item carried and where it is dropped.
struct OutOfOrderCase {
    const char* name;
    int stepsDone;
    Part carried;
    Part onto;
    bool potDown;
    std::string message;
};

const OutOfOrderCase kOutOfOrder[] = {
    {"empty pot into the machine before the water", 0, CJailCoffePuzzle::kBottleEmpty, CJailCoffePuzzle::kBottleInsert,
        true, ""},
    {"empty pot on the inlet", 0, CJailCoffePuzzle::kBottleEmpty, CJailCoffePuzzle::kMachineInlet, true, ""},
    {"empty pot on the holder", 0, CJailCoffePuzzle::kBottleEmpty, CJailCoffePuzzle::kFilterEmpty, true, ""},
    {"full pot into the machine", 1, CJailCoffePuzzle::kBottleWithWater, CJailCoffePuzzle::kBottleInsert, true, ""},
    {"full pot on the machine", 1, CJailCoffePuzzle::kBottleWithWater, CJailCoffePuzzle::kMachine, true, ""},
    {"coffee before the filter", 0, CJailCoffePuzzle::kCoffee, CJailCoffePuzzle::kFilterEmpty, false,
        "INS_FILTER_FIRST"},
    {"coffee into the machine", 0, CJailCoffePuzzle::kCoffee, CJailCoffePuzzle::kMachine, false, ""},
    {"filters on the machine", 0, CJailCoffePuzzle::kFilters, CJailCoffePuzzle::kBottleInsert, false, ""},
    {"coffee on the open machine after the filter", 4, CJailCoffePuzzle::kCoffee, CJailCoffePuzzle::kOpenMachine, false,
        ""},
    {"the filled holder dropped where it lay", 5, CJailCoffePuzzle::kFilterWithCoffee,
        CJailCoffePuzzle::kFilterWithCoffee, false, ""},
    {"filters on the tap", 0, CJailCoffePuzzle::kFilters, CJailCoffePuzzle::kBottleTap, false, ""},
    {"empty pot on the machine after pouring", 2, CJailCoffePuzzle::kBottleEmpty, CJailCoffePuzzle::kMachine, true,
        ""},
    {"coffee on the machine with the pot in", 3, CJailCoffePuzzle::kCoffee, CJailCoffePuzzle::kMachineWithPot, false,
        ""},
    {"the filled holder on the pot place", 5, CJailCoffePuzzle::kFilterWithCoffee, CJailCoffePuzzle::kBottleInsert,
        false, ""},
};

class JailCoffeeOutOfOrderTest : public JailCoffeeTest, public testing::WithParamInterface<int> {
protected:
    // The first steps of the play: 1 the pot filled, 2 the water poured, 3 the pot in (the cursor
    // empty again), 4 a filter in, 5 the coffee in and the holder filled.
    void doSteps(int count)
    {
        if (count >= 1) {
            take(CJailCoffePuzzle::kBottleEmpty);
            useOn(CJailCoffePuzzle::kBottleTap);
            run(40);
        }
        if (count >= 2) {
            useOn(CJailCoffePuzzle::kMachineInlet);
            run(40);
        }
        if (count >= 3) {
            useOn(CJailCoffePuzzle::kBottleInsert);
            run(40);
        }
        if (count == 1 || count == 2) {
            // The pot goes back so that the case carries what it names.
            frame(390, 290, kPressed);
            run(2);
        }
        if (count >= 4) {
            take(CJailCoffePuzzle::kFilters);
            useOn(CJailCoffePuzzle::kFilterEmpty);
            run(40);
        }
        if (count >= 5) {
            take(CJailCoffePuzzle::kCoffee);
            useOn(CJailCoffePuzzle::kFilterInsert);
            run(40);
        }
    }
};

TEST_P(JailCoffeeOutOfOrderTest, IsRefusedTheItemGoesBackAndNothingElseChanges)
{
    const OutOfOrderCase& c = kOutOfOrder[GetParam()];
    startJail();
    doSteps(c.stepsDone);
    const auto before = scene();
    const std::vector<u8> record = saved();
    ASSERT_TRUE(take(c.carried));
    stopSounds();
    useOn(c.onto);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(playedSounds(), c.potDown ? std::set<std::string>{"coffee_pot_down"} : std::set<std::string>{});
    EXPECT_EQ(playGui->message.GetTextKey(), c.message);
    run(40);
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(saved(), record);
}

INSTANTIATE_TEST_SUITE_P(Uses, JailCoffeeOutOfOrderTest, testing::Range(0, static_cast<int>(std::size(kOutOfOrder))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kOutOfOrder[info.param].name); });

TEST_F(JailCoffeeTest, WithoutMakeCoffeeTheRoomIsAnOrdinaryRoom)
{
    startJail({.makeCoffee = false});
    EXPECT_FALSE(jail().IsMakingCoffee());
    take(CJailCoffePuzzle::kBottleEmpty);
    EXPECT_FALSE(played("coffee_pot_up"));
    // The base use: no script for the pot, so it stays on the cursor and the tap stays.
    useOn(CJailCoffePuzzle::kBottleTap);
    EXPECT_EQ(room->GetItemOnCursor(), part(CJailCoffePuzzle::kBottleEmpty));
    EXPECT_TRUE(shown(CJailCoffePuzzle::kBottleTap));
    frame(390, 290, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), part(CJailCoffePuzzle::kBottleEmpty));
    EXPECT_TRUE(playedSounds().empty());
    // Even with every condition of the button met, it does not show.
    part(CJailCoffePuzzle::kBottleTap)->SetVisible(false);
    part(CJailCoffePuzzle::kFilterIn)->SetVisible(true);
    part(CJailCoffePuzzle::kMachineWithPot)->SetVisible(true);
    run(3);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kButton));
    expectRoundTrip("ordinary");
}

TEST_F(JailCoffeeTest, ARecordCutAnywhereIsRefusedAndChangesNothing)
{
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    run(3);
    // Mid cross-fade: both cursor faders and the leaving item in the record.
    ASSERT_NE(jail().GetLeavingItem(), nullptr);
    ASSERT_FALSE(jail().GetCursorFadeOut().Entries().empty());
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

// The record's own fields: done, active, the four faders, the leaving item.
struct Tail {
    u8 done = 0;
    u8 active = 1;
    cItemsFader faders[4];
    std::string leavingItem, leavingRoom;

    std::vector<u8> bytes() const
    {
        std::vector<u8> out;
        aByteWriter w(out);
        w.writeU8(done);
        w.writeU8(active);
        for (const cItemsFader& f : faders)
            f.Save(w);
        w.writeString(leavingItem);
        w.writeString(leavingRoom);
        return out;
    }
};

// A fader of the duration and propagate flag given, holding the item with the time left given.
cItemsFader faderOf(float duration, bool propagate, CSpyItem* item = nullptr, float timeLeft = 0)
{
    cItemsFader f;
    f.propagate = propagate;
    f.duration = timeLeft;
    f.Add(item);
    f.duration = duration;
    return f;
}

struct DamagedCase {
    const char* name;
    // Which fader (0 fade-in, 1 fade-out, 2 cursor fade-in, 3 cursor fade-out) is replaced by what.
    int fader;
    float duration;
    bool propagate;
    float timeLeft;
    // The leaving item's room, when not the room itself.
    std::string leavingRoom;
    bool refused;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const DamagedCase kDamaged[] = {
    {"as saved", 3, 0.6f, false, 0.5f, "", false},
    {"a time left below zero", 3, 0.6f, false, -0.01f, "", false},
    {"a fade in of another duration", 0, 2.0f, true, 1.0f, "", true},
    {"a cursor fade out of another duration", 3, 100.0f, false, 0.5f, "", true},
    {"a fade out whose shadows do not follow", 1, 0.7f, false, 0.5f, "", true},
    {"a time left past the duration", 2, 0.3f, false, 0.31f, "", true},
    {"an endless time left", 0, 0.7f, true, kInf, "", true},
    {"a time left not a number", 1, 0.7f, true, kNaN, "", true},
    {"a leaving item of another room", 3, 0.6f, false, 0.5f, "Cell", true},
};

class JailCoffeeDamagedTest : public JailCoffeeTest, public testing::WithParamInterface<int> {};

TEST_P(JailCoffeeDamagedTest, RecordsWhoseFadesOrLeavingItemAreNotTheRoomsAreRefused)
{
    const DamagedCase& c = kDamaged[GetParam()];
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    run(3);
    const std::vector<u8> whole = saved();
    // The record ends with the own fields as the layout gives them.
    Tail tail;
    tail.faders[0] = jail().GetFadeIn();
    tail.faders[1] = jail().GetFadeOut();
    tail.faders[2] = jail().GetCursorFadeIn();
    tail.faders[3] = jail().GetCursorFadeOut();
    tail.leavingItem = nameOf(CJailCoffePuzzle::kBottleEmpty);
    tail.leavingRoom = name;
    const std::vector<u8> own = tail.bytes();
    ASSERT_GT(whole.size(), own.size());
    const std::vector<u8> head(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(own.size()));
    ASSERT_EQ(std::vector<u8>(whole.begin() + static_cast<std::ptrdiff_t>(head.size()), whole.end()), own);

    // Another room with the same items, known to the rooms manager as "Cell".
    std::unique_ptr<CRoomBase> cell = freshReset();
    rooms.rooms["Cell"] = cell->GetItemManager();
    rooms.rooms[name] = room->GetItemManager();

    tail.faders[c.fader] = faderOf(c.duration, c.propagate, part(CJailCoffePuzzle::kBottleEmpty), c.timeLeft);
    if (!c.leavingRoom.empty())
        tail.leavingRoom = c.leavingRoom;
    std::vector<u8> bytes = head;
    const std::vector<u8> changed = tail.bytes();
    bytes.insert(bytes.end(), changed.begin(), changed.end());
    keepForFuzzing("jail_coffee_damaged_" + caseName(c.name), bytes);

    const std::vector<u8> before = saved();
    EXPECT_EQ(loadRecord(*room, bytes), !c.refused);
    if (c.refused)
        EXPECT_EQ(saved(), before);
    else
        EXPECT_EQ(saved(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Records, JailCoffeeDamagedTest, testing::Range(0, static_cast<int>(std::size(kDamaged))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kDamaged[info.param].name); });

TEST_F(JailCoffeeTest, ThePotPutInBeforeItHasFadedInOnTheCursorStaysOutOfTheScene)
{
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    run(40);
    useOn(CJailCoffePuzzle::kMachineInlet);
    // At once, while the empty pot is still fading in on the cursor.
    ASSERT_TRUE(jail().GetCursorFadeIn().Contains(part(CJailCoffePuzzle::kBottleEmpty)));
    useOn(CJailCoffePuzzle::kBottleInsert);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    run(40);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleEmpty));
    EXPECT_TRUE(shown(CJailCoffePuzzle::kMachineWithPot));
}

TEST_F(JailCoffeeTest, AnInventoryItemThatFitsNothingGoesBackToTheInventoryNotIntoTheScene)
{
    startJail();
    CSpyItem* stool = itemOf("STOOL");
    // As the inventory strip hands over an item it held: in inventory mode, out of the strip.
    stool->SetInInventory(true);
    room->SetItemOnCursor(stool, nullptr, nullptr);
    useOn(CJailCoffePuzzle::kMachine);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    FakeInventory& inventory = personages.byName["Orvek"].inventory;
    EXPECT_EQ(inventory.names(), std::vector<std::string>{"STOOL"});
    EXPECT_TRUE(stool->IsInInventory());
    EXPECT_FALSE(stool->IsVisible());
}

// Unloaded mid cross-fade (its items deleted), the room holds nothing of them; loaded again it
// plays as before.
TEST_F(JailCoffeeTest, UnloadedMidFadeTheRoomForgetsItsFadesAndLeavingPot)
{
    startJail();
    take(CJailCoffePuzzle::kBottleEmpty);
    useOn(CJailCoffePuzzle::kBottleTap);
    run(3);
    ASSERT_NE(jail().GetLeavingItem(), nullptr);
    room->Unload();
    EXPECT_EQ(jail().GetLeavingItem(), nullptr);
    EXPECT_TRUE(jail().GetCursorFadeIn().Entries().empty());
    EXPECT_TRUE(jail().GetCursorFadeOut().Entries().empty());
    // Saving reads none of the deleted items.
    EXPECT_FALSE(saved().empty());
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->Enter("Case", nullptr);
    run(1);
    ASSERT_TRUE(take(CJailCoffePuzzle::kBottleEmpty));
    useOn(CJailCoffePuzzle::kBottleTap);
    EXPECT_FALSE(shown(CJailCoffePuzzle::kBottleTap));
    EXPECT_EQ(room->GetItemOnCursor(), part(CJailCoffePuzzle::kBottleWithWater));
}

// A room that lacks a part: said once with the class's name, what needs it skipped, the rest
// played on as far as it goes.
struct CoffeeMissingCase {
    const char* name;
    std::set<Part> missing;
    bool sounds;
    bool done;
    Lines lines;
};

Lines noItem(std::initializer_list<Part> parts)
{
    Lines out;
    for (Part p : parts)
        out.push_back("JailCoffePuzzle: Room 'Jail' has no item '" + nameOf(p) + "'");
    return out;
}

Lines noSounds()
{
    Lines out;
    for (const char* s : kCoffeeSounds)
        out.push_back(std::string("JailCoffePuzzle: Room 'Jail' has no sound '") + s + "'");
    return out;
}

const CoffeeMissingCase kCoffeeMissing[] = {
    {"sounds", {}, false, true, noSounds()},
    {"tap", {CJailCoffePuzzle::kBottleTap}, true, false, noItem({CJailCoffePuzzle::kBottleTap})},
    {"full pot", {CJailCoffePuzzle::kBottleWithWater}, true, false, noItem({CJailCoffePuzzle::kBottleWithWater})},
    {"inlet", {CJailCoffePuzzle::kMachineInlet}, true, false, noItem({CJailCoffePuzzle::kMachineInlet})},
    {"open machine", {CJailCoffePuzzle::kOpenMachine}, true, true, noItem({CJailCoffePuzzle::kOpenMachine})},
    {"pot place", {CJailCoffePuzzle::kBottleInsert}, true, true, noItem({CJailCoffePuzzle::kBottleInsert})},
    {"machine with the pot", {CJailCoffePuzzle::kMachineWithPot}, true, false,
        noItem({CJailCoffePuzzle::kMachineWithPot})},
    {"empty holder", {CJailCoffePuzzle::kFilterEmpty}, true, false, noItem({CJailCoffePuzzle::kFilterEmpty})},
    {"filter layer", {CJailCoffePuzzle::kFilterInsert}, true, false, noItem({CJailCoffePuzzle::kFilterInsert})},
    {"coffee layer", {CJailCoffePuzzle::kFilterWithCoffeeOnly}, true, false,
        noItem({CJailCoffePuzzle::kFilterWithCoffeeOnly})},
    {"filled holder", {CJailCoffePuzzle::kFilterWithCoffee}, true, false,
        noItem({CJailCoffePuzzle::kFilterWithCoffee})},
    {"fitted holder", {CJailCoffePuzzle::kFilterIn}, true, false, noItem({CJailCoffePuzzle::kFilterIn})},
    {"button", {CJailCoffePuzzle::kButton}, true, false, noItem({CJailCoffePuzzle::kButton})},
    {"coffee made", {CJailCoffePuzzle::kWithCoffee}, true, true, noItem({CJailCoffePuzzle::kWithCoffee})},
};

class JailCoffeeMissingTest : public JailCoffeeTest, public testing::WithParamInterface<int> {
protected:
    // Every use of the play tried, whatever came before, and the button pressed.
    void tryEverything()
    {
        // Out of order first: the pot into the machine before the water.
        if (take(CJailCoffePuzzle::kBottleEmpty))
            useOn(CJailCoffePuzzle::kBottleInsert);
        if (take(CJailCoffePuzzle::kBottleEmpty)) {
            useOn(CJailCoffePuzzle::kBottleTap);
            run(40);
        }
        if (room->GetItemOnCursor() || take(CJailCoffePuzzle::kBottleWithWater)) {
            useOn(CJailCoffePuzzle::kMachineInlet);
            run(40);
        }
        if (room->GetItemOnCursor() || take(CJailCoffePuzzle::kBottleEmpty)) {
            useOn(CJailCoffePuzzle::kBottleInsert);
            run(40);
        }
        if (room->GetItemOnCursor())
            frame(390, 290, kPressed);
        if (take(CJailCoffePuzzle::kFilters)) {
            useOn(CJailCoffePuzzle::kFilterEmpty);
            run(40);
        }
        if (take(CJailCoffePuzzle::kCoffee)) {
            useOn(shown(CJailCoffePuzzle::kFilterInsert) ? CJailCoffePuzzle::kFilterInsert
                                                         : CJailCoffePuzzle::kFilterEmpty);
            run(40);
        }
        if (take(CJailCoffePuzzle::kFilterWithCoffee)) {
            useOn(CJailCoffePuzzle::kMachine);
            run(40);
        }
        // The pot that found no place of its own goes in on the fitted holder.
        if (take(CJailCoffePuzzle::kBottleEmpty)) {
            useOn(CJailCoffePuzzle::kFilterIn);
            run(40);
        }
        useOn(CJailCoffePuzzle::kButton);
        run(40);
    }
};

TEST_P(JailCoffeeMissingTest, IsSaidOnceWithTheClassNameAndWhatNeedsItIsSkipped)
{
    const CoffeeMissingCase& c = kCoffeeMissing[GetParam()];
    logged();
    startJail({.missing = c.missing, .sounds = c.sounds});
    tryEverything();
    EXPECT_EQ(jail().IsDone(), c.done);
    // Played again after a Reset: nothing said twice.
    room->Reset();
    room->Enter("Case", nullptr);
    tryEverything();
    Lines lines;
    for (const std::string& line : logged())
        if (line.rfind("JailCoffePuzzle: ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    expectRoundTrip("missing_" + caseName(c.name));
}

INSTANTIATE_TEST_SUITE_P(Parts, JailCoffeeMissingTest, testing::Range(0, static_cast<int>(std::size(kCoffeeMissing))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kCoffeeMissing[info.param].name); });

} // namespace
} // namespace game_testing
