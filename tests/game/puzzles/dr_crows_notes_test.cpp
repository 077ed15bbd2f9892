// Paired notes played through the puzzle-room driver: the persons and notes read from room.ini
// (gaps, keys out of step, odd key counts, huge person counts, long names), pairs struck in
// either order with their fades and pen sound, wrong pairs and struck notes with the error
// sound, completion, Solve, a room lacking its marks, lines, completion item and sounds, and the
// record saved, loaded into a fresh room, played on and saved again, and refused when cut or
// not of the room's notes.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/dr_crows_notes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace game_testing {
namespace {

// The names carry their owner: T12 and L12 are the second note of person 1. So person 1 holds two
// notes and person 2 holds one, and three right pairs finish the room.
constexpr const char* kTwoPersons = "[Settings]\nPersons=2\n[#N_PERSON1]\nTEXT=T11\nLINE=L11\nTEXT=T12\nLINE=L12\n"
                                    "[#N_PERSON2]\nTEXT=T21\nLINE=L21\n";

class DrCrowsNotesTest : public PuzzleDriver {
protected:
    // The room's name must stay "Notes", since played() looks the sounds up under it and the
    // expected log lines quote it.
    DrCrowsNotesTest() : PuzzleDriver("Notes") {}

    // Where the clickable items stand, each 20 x 20.
    const std::map<std::string, std::pair<int, int>> kPlaces = {
        {"#N_PERSON1", {10, 10}}, {"#N_PERSON2", {10, 60}}, {"T11", {100, 10}}, {"T12", {100, 40}}, {"T21", {100, 70}}};

    // The room's items and sounds; bare leaves out the marks, lines, completion items and sounds.
    void describe(bool bare = false)
    {
        // The block's 20 x 20 size is what clickOn counts on when it adds 10 to reach an item's
        // middle.
        picture("background", 400, 300);
        picture("block", 20, 20, 0xFF806040);
        for (const auto& [itemName, at] : kPlaces) {
            item(itemName, at.first, at.second, "block", "IsQuestItem=None\n");
            personages.byName["Orvek"].scripts[itemName].selfUse = true;
        }
        // The clickable items are already in place here, so a bare room can still be played by
        // clicks.
        if (bare)
            return;
        // The nine hidden items stand 25 apart, from y 10 to y 210, in a column at x 300. At 20 x
        // 20 they neither overlap one another nor cover a clickable item.
        int y = 10;
        for (const char* hidden :
            {"#N_PERSON1_H", "#N_PERSON2_H", "T11_H", "T12_H", "T21_H", "L11", "L12", "L21", "#H_TEXT_BLOCK"}) {
            item(hidden, 300, y, "block", "IsQuestItem=None\nVisible=0\n");
            y += 25;
        }
        item("COMPLETE", 200, 250, "block", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        sound("pen_strike");
        sound("pair_error");
    }
    CDrCrowsNotes& startNotes(const std::string& sections = kTwoPersons, bool bare = false)
    {
        // The items, pictures and sounds are described before start() builds the room over them.
        // The cast is unchecked and rests on the type name "DrCrowsNotes" given to start().
        describe(bare);
        return static_cast<CDrCrowsNotes&>(start("DrCrowsNotes", sections));
    }
    // Reads whatever room currently holds, so after a test swaps another room in, the helpers
    // below look at that one.
    CDrCrowsNotes& notes() { return static_cast<CDrCrowsNotes&>(*room); }

    void clickOn(const std::string& itemName)
    {
        // A name outside kPlaces makes at() throw, so marks and lines can't be clicked through
        // here. T11 at (100, 10) is clicked at (110, 20).
        const auto [x, y] = kPlaces.at(itemName);
        click(x + 10, y + 10);
    }
    // Whether the sound played since the last look; it is stopped for the next one.
    bool played(const char* soundName)
    {
        // A channel of -1 counts as not playing, and so does a sound the room lacks. Asking uses
        // the answer up: a second call without a new strike gives false, so the order of the calls
        // in a test matters.
        aSound* s = hub.GetSoundManager()->GetSound(soundName, "Notes");
        const bool was = s && s->getChannel() != -1;
        if (s)
            s->stop();
        return was;
    }
    // Each person as "name: text/line(+ when done) ...", persons joined by "; ".
    std::string persons()
    {
        // With T11 struck, the two-person room gives "#N_PERSON1: T11/L11+ T12/L12; #N_PERSON2:
        // T21/L21". A person without notes leaves just "#N_PERSON1:", and a room without persons
        // an empty string.
        std::string out;
        for (const auto& person : notes().GetPersons()) {
            out += (out.empty() ? "" : "; ") + person->name + ":";
            for (const auto& note : person->notes)
                out += " " + note->text + "/" + note->line + (note->done ? "+" : "");
        }
        return out;
    }
    Lines linesWith(const std::string& prefix)
    {
        Lines lines;
        // Searching backwards from position 0 can match at the very start alone, so this is a test
        // for a leading prefix.
        for (const std::string& line : logged())
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Being in the fader is separate from being visible: a struck line leaves the fader when its
    // fade ends but stays shown.
    bool fading(const std::string& itemName) { return notes().GetLineFader().Contains(itemOf(itemName)); }
};

// The name becomes the test's suffix through caseName, persons is written in the form persons()
// returns, and logged lists the expected lines in their order.
struct ReadCase {
    std::string name;
    std::string sections;
    std::string persons;
    Lines logged;
};

// Under the line reader's bound, and far over it (a line is cut at 1023 bytes).
const std::string kLongName(1000, 'x');
// "TEXT=" takes 5 of the 1023 bytes, which leaves 1018 characters of the name. The y added to the
// LINE value lies beyond the cut and is lost, while the 1000-character name with its y comes to
// 1006 bytes and stays whole.
const std::string kOverlongName(5000, 'x');

class DrCrowsNotesReading : public DrCrowsNotesTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(DrCrowsNotesReading, ReadsThePersonsAndNotesOfTheData)
{
    startNotes(GetParam().sections);
    EXPECT_EQ(persons(), GetParam().persons);
    // The reading's own lines and the one that holds Persons to its bound.
    Lines said;
    // The two prefixes are spelled differently, and both have to match as they stand. Other lines
    // logged while the room starts are left out, so a case lists just what concerns its persons.
    for (const std::string& line : logged())
        if (line.rfind("CDrCrowNotes: ", 0) == 0 || line.rfind("DrCrowsNotes: Room 'Notes' has Persons ", 0) == 0)
            said.push_back(line);
    EXPECT_EQ(said, GetParam().logged);
}

// Expected when a TEXT is followed by something other than a LINE; kNoText is for a pair that
// doesn't begin with TEXT.
const Lines kNoLine{"CDrCrowNotes: Error don't find key LINE: parsing room.ini"};
const Lines kNoText{"CDrCrowNotes: Error don't find key TEXT: parsing room.ini"};

// Persons come out by number, not by their place in the data: sections 3 and 1 give 1, then 3.
// Keys are taken in pairs, so a fifth key is dropped without a line. A pair out of step ends the
// reading of later persons too, but keeps the pairs read before it, as A/a shows. With the count
// held to 64, person 7 is read while 65 and 2000000000 are not.
INSTANTIATE_TEST_SUITE_P(Data, DrCrowsNotesReading,
    testing::Values(
        ReadCase{"two persons in order", kTwoPersons, "#N_PERSON1: T11/L11 T12/L12; #N_PERSON2: T21/L21", {}},
        ReadCase{"a missing person is skipped",
            "[Settings]\nPersons=3\n[#N_PERSON3]\nTEXT=T3\nLINE=L3\n[#N_PERSON1]\nTEXT=T1\nLINE=L1\n",
            "#N_PERSON1: T1/L1; #N_PERSON3: T3/L3", {}},
        ReadCase{"persons past the count are not read",
            "[Settings]\nPersons=1\n[#N_PERSON1]\nTEXT=T1\nLINE=L1\n[#N_PERSON2]\nTEXT=T2\nLINE=L2\n", "#N_PERSON1: T1/L1", {}},
        ReadCase{"a fifth key is ignored", "[Settings]\nPersons=1\n[#N_PERSON1]\nTEXT=A\nLINE=a\nTEXT=B\nLINE=b\nTEXT=C\n",
            "#N_PERSON1: A/a B/b", {}},
        ReadCase{"a text without its line stops the reading",
            "[Settings]\nPersons=2\n[#N_PERSON1]\nTEXT=A\nTEXT=B\nLINE=b\n[#N_PERSON2]\nTEXT=T2\nLINE=L2\n", "#N_PERSON1:",
            kNoLine},
        ReadCase{"a line first stops the reading",
            "[Settings]\nPersons=2\n[#N_PERSON1]\nTEXT=A\nLINE=a\nLINE=b\nTEXT=B\n[#N_PERSON2]\nTEXT=T2\nLINE=L2\n",
            "#N_PERSON1: A/a", kNoText},
        ReadCase{"no settings gives no persons", "[#N_PERSON1]\nTEXT=A\nLINE=a\n", "", {}},
        ReadCase{"a number with a leading zero names no person",
            "[Settings]\nPersons=2\n[#N_PERSON01]\nTEXT=A\nLINE=a\n[#N_PERSON2]\nTEXT=B\nLINE=b\n", "#N_PERSON2: B/b", {}},
        ReadCase{"a count reads only the sections there are",
            "[Settings]\nPersons=64\n[#N_PERSON64]\nTEXT=A\nLINE=a\n[#N_PERSON7]\nTEXT=B\nLINE=b\n",
            "#N_PERSON7: B/b; #N_PERSON64: A/a", {}},
        ReadCase{"a huge count is held to its bound",
            "[Settings]\nPersons=2147483647\n[#N_PERSON2000000000]\nTEXT=A\nLINE=a\n[#N_PERSON7]\nTEXT=B\nLINE=b\n"
            "[#N_PERSON65]\nTEXT=C\nLINE=c\n",
            "#N_PERSON7: B/b", {"DrCrowsNotes: Room 'Notes' has Persons 2147483647: held to 64"}},
        ReadCase{"long names are read whole",
            "[Settings]\nPersons=1\n[#N_PERSON1]\nTEXT=" + kLongName + "\nLINE=" + kLongName + "y\n",
            "#N_PERSON1: " + kLongName + "/" + kLongName + "y", {}},
        ReadCase{"overlong names are cut at the line bound",
            "[Settings]\nPersons=1\n[#N_PERSON1]\nTEXT=" + kOverlongName + "\nLINE=" + kOverlongName + "y\n",
            "#N_PERSON1: " + std::string(1018, 'x') + "/" + std::string(1018, 'x'), {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return caseName(info.param.name); });

TEST_F(DrCrowsNotesTest, ARightPairStrikesItsNoteInEitherOrderAndTheLastOneCompletes)
{
    startNotes();
    EXPECT_FALSE(room->GetProperties()->m_inventoryEnabled);
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);

    clickOn("#N_PERSON1");
    // A choice is marked by the item of the same name with _H added. One choice alone is not
    // judged yet, hence no sound.
    EXPECT_TRUE(visible("#N_PERSON1_H"));
    EXPECT_EQ(notes().GetSelectedPerson(), "#N_PERSON1");
    EXPECT_FALSE(played("pen_strike"));
    clickOn("T11");
    EXPECT_TRUE(played("pen_strike"));
    EXPECT_FALSE(played("pair_error"));
    // The click that completes the pair does all of this at once: the line appears and starts its
    // fade, both marks go and both choices are emptied.
    EXPECT_TRUE(fading("L11"));
    EXPECT_TRUE(visible("L11"));
    EXPECT_FALSE(visible("#N_PERSON1_H"));
    EXPECT_FALSE(visible("T11_H"));
    EXPECT_EQ(notes().GetSelectedPerson(), "");
    EXPECT_EQ(notes().GetSelectedText(), "");

    // The text first, then its person.
    clickOn("T12");
    EXPECT_TRUE(visible("T12_H"));
    EXPECT_FALSE(played("pen_strike"));
    clickOn("#N_PERSON1");
    EXPECT_TRUE(played("pen_strike"));
    EXPECT_FALSE(visible("T12_H"));
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11+ T12/L12+; #N_PERSON2: T21/L21");

    // The fade runs its second and the line stays.
    frames(60);
    // Sixty frames of 0.02 s are 1.2 s, a little more than the fade's one second.
    EXPECT_FALSE(fading("L11"));
    EXPECT_TRUE(visible("L11"));
    // Person 1 is finished, but T21 is still open, and completion needs the notes of both persons.
    EXPECT_FALSE(notes().IsCompleted());
    EXPECT_FALSE(visible("COMPLETE"));

    clickOn("#N_PERSON2");
    clickOn("T21");
    // Completion is found by an update and not by the strike itself, so one more frame makes sure
    // an update has followed the last pair.
    frames(1);
    EXPECT_TRUE(notes().IsCompleted());
    EXPECT_TRUE(visible("COMPLETE"));
    EXPECT_TRUE(visible("#H_TEXT_BLOCK"));
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);

    // Clicks are no longer taken.
    clickOn("#N_PERSON1");
    EXPECT_FALSE(visible("#N_PERSON1_H"));
    EXPECT_EQ(notes().GetSelectedPerson(), "");
}

TEST_F(DrCrowsNotesTest, AWrongPairOrAStruckNotePlaysTheErrorAndClearsBothChoices)
{
    startNotes();
    clickOn("#N_PERSON1");
    clickOn("T21");
    EXPECT_TRUE(played("pair_error"));
    EXPECT_FALSE(played("pen_strike"));
    EXPECT_FALSE(visible("#N_PERSON1_H"));
    EXPECT_FALSE(visible("T21_H"));
    // No plus sign has appeared, so a wrong pair strikes neither the chosen person's notes nor the
    // text's.
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11 T12/L12; #N_PERSON2: T21/L21");

    // A second person replaces the first while no text is chosen.
    clickOn("#N_PERSON1");
    clickOn("#N_PERSON2");
    // Two persons in a row are a change of mind, not a pair: the mark moves over and no error
    // sounds.
    EXPECT_FALSE(visible("#N_PERSON1_H"));
    EXPECT_TRUE(visible("#N_PERSON2_H"));
    EXPECT_FALSE(played("pair_error"));
    clickOn("T21");
    EXPECT_TRUE(played("pen_strike"));

    // The pair is right but already struck, so it counts as an error. The note keeps its strike.
    clickOn("#N_PERSON2");
    clickOn("T21");
    EXPECT_TRUE(played("pair_error"));
    EXPECT_FALSE(played("pen_strike"));
    EXPECT_EQ(notes().GetSelectedPerson(), "");
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11 T12/L12; #N_PERSON2: T21/L21+");
}

TEST_F(DrCrowsNotesTest, ARoomWithoutPersonsCompletesOnItsFirstUpdate)
{
    startNotes("[Settings]\nPersons=0\n");
    // With no notes there is nothing left to strike, yet starting the room doesn't complete it;
    // that waits for an update.
    EXPECT_FALSE(notes().IsCompleted());
    frames(1);
    EXPECT_TRUE(notes().IsCompleted());
    EXPECT_TRUE(visible("COMPLETE"));
}

TEST_F(DrCrowsNotesTest, SolveStrikesEveryNoteLeftInOneFrameAndTheNextUpdateCompletes)
{
    startNotes();
    clickOn("#N_PERSON1");
    clickOn("T11");
    frames(60);
    // The answer is thrown away on purpose. The call stops the sound of T11's strike, so the check
    // after Solve hears Solve's own.
    played("pen_strike");
    // A choice left standing loses its mark, though no strike names it.
    clickOn("T11");
    EXPECT_TRUE(visible("T11_H"));

    room->Solve();
    EXPECT_TRUE(played("pen_strike"));
    EXPECT_FALSE(played("pair_error"));
    // L11 was struck and faded out before Solve. It must not fade again, while the two lines Solve
    // strikes do.
    EXPECT_FALSE(fading("L11"));
    EXPECT_TRUE(fading("L12"));
    EXPECT_TRUE(fading("L21"));
    EXPECT_FALSE(visible("T11_H"));
    EXPECT_EQ(notes().GetSelectedText(), "");
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11+ T12/L12+; #N_PERSON2: T21/L21+");
    EXPECT_FALSE(notes().IsCompleted());
    // Solve is switched off at once, one update before the room counts as completed.
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    frames(1);
    EXPECT_TRUE(notes().IsCompleted());
    EXPECT_TRUE(visible("COMPLETE"));

    // A reset brings the notes and the lines back.
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_FALSE(notes().IsCompleted());
    // L12 was shown by Solve alone, so finding it hidden proves that lines revealed that way are
    // put back too.
    EXPECT_FALSE(visible("L12"));
    EXPECT_FALSE(visible("COMPLETE"));
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11 T12/L12; #N_PERSON2: T21/L21");
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
}

TEST_F(DrCrowsNotesTest, ARoomLackingItsMarksLinesCompletionItemAndSoundsPlaysOnAndSaysSoOnce)
{
    startNotes(kTwoPersons, true);
    // The second round meets the same gaps again and must add no line. Each round also covers a
    // wrong pair, both orders of choosing and completion, so the missing marks, lines and sounds
    // are all called for.
    for (int round = 0; round < 2; ++round) {
        clickOn("#N_PERSON1");
        clickOn("T21");
        clickOn("#N_PERSON1");
        clickOn("T11");
        clickOn("T12");
        clickOn("#N_PERSON1");
        clickOn("#N_PERSON2");
        clickOn("T21");
        frames(2);
        EXPECT_TRUE(notes().IsCompleted());
        room->Reset();
        room->Enter("Case", nullptr);
    }
    // The order follows the play. The sounds come first, before a click has needed them. Then the
    // wrong pair asks for the marks of person 1 and T21, the right pairs ask for the remaining
    // marks and their lines, and completion asks for the last two items.
    EXPECT_EQ(linesWith("DrCrowsNotes: "), (Lines{
                                                "DrCrowsNotes: Room 'Notes' has no sound 'pen_strike'",
                                                "DrCrowsNotes: Room 'Notes' has no sound 'pair_error'",
                                                "DrCrowsNotes: Room 'Notes' has no item '#N_PERSON1_H'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'T21_H'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'T11_H'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'L11'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'T12_H'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'L12'",
                                                "DrCrowsNotes: Room 'Notes' has no item '#N_PERSON2_H'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'L21'",
                                                "DrCrowsNotes: Room 'Notes' has no item 'COMPLETE'",
                                                "DrCrowsNotes: Room 'Notes' has no item '#H_TEXT_BLOCK'",
                                            }));
}

TEST_F(DrCrowsNotesTest, ARecordLoadsIntoAFreshRoomThatPlaysOnAndSavesTheSameBytes)
{
    startNotes();
    clickOn("#N_PERSON2");
    clickOn("T21");
    // Ten frames are 0.2 s, so L21 is still fading when the record is taken. With person 1 chosen
    // next, the record holds both a running fade and half a pair.
    frames(10);
    clickOn("#N_PERSON1");
    const std::vector<u8> bytes = saved();
    keepForFuzzing("notes_person_chosen", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);

    // Continued as the game does it: a room reset, placed, then given the record.
    // Every room stays alive to the end: the end of one unloads the sounds the rooms share.
    std::unique_ptr<CRoomBase> continued = freshReset();
    continued->SetOffset({0, 0}, nullptr);
    ASSERT_TRUE(loadRecord(*continued, bytes));
    // The rooms share their sounds, and the first room's strike of T21 was not asked about yet.
    // Clearing it here lets the later check hear the continued room's strike.
    played("pen_strike");
    // After the swap, notes() and the clicks work on the continued room, and continued keeps the
    // first one alive.
    std::swap(room, continued);
    room->Enter("Case", nullptr);
    EXPECT_EQ(notes().GetSelectedPerson(), "#N_PERSON1");
    // The saved name has been matched to a person of this room. That is what lets the single click
    // on T12 complete the pair.
    ASSERT_NE(notes().GetCurrentPerson(), nullptr);
    EXPECT_TRUE(fading("L21"));
    clickOn("T12");
    EXPECT_TRUE(played("pen_strike"));
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11 T12/L12+; #N_PERSON2: T21/L21+");

    room->Solve();
    frames(1);
    keepForFuzzing("notes_completed", saved());
    std::unique_ptr<CRoomBase> done = reloaded(saved());
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(static_cast<CDrCrowsNotes&>(*done).IsCompleted());
    EXPECT_EQ(savedRecord(*done), saved());
}

TEST_F(DrCrowsNotesTest, ARecordCutOrNotOfTheRoomsNotesIsRefusedAndChangesNothing)
{
    startNotes();
    clickOn("#N_PERSON1");
    clickOn("T11");
    clickOn("T21");
    const std::vector<u8> bytes = saved();
    keepForFuzzing("notes_text_chosen", bytes);

    room->Reset();
    room->Enter("Case", nullptr);
    // The room is reset first so that its state differs from the record's. A refused record that
    // was taken in part would then show up against these bytes.
    const std::vector<u8> before = saved();
    expectEveryCutRefused(*room, bytes);

    // The record ends with the last note: 0 "T21" 0 "L21" 0 (done, text, line).
    const std::size_t lastDone = bytes.size() - 9;
    // The tail is one flag byte, then "T21" and "L21" with a closing 0 each: 1 + 4 + 4 = 9. T21
    // was chosen but not struck, so its flag has to be 0, which also confirms the offset.
    ASSERT_EQ(bytes[lastDone], 0);
    std::vector<u8> badFlag = bytes;
    // A flag of 2 is neither struck nor open.
    badFlag[lastDone] = 2;
    std::vector<u8> otherText = bytes;
    // One byte past the flag's neighbour is the 2 of T21, so the text becomes T91, which the room
    // doesn't have.
    otherText[lastDone + 2] = '9';
    std::vector<u8> otherPerson = bytes;
    // Two bytes before the flag, ahead of the closing 0, is the last character of the person's
    // name, so #N_PERSON2 becomes #N_PERSON9.
    otherPerson[lastDone - 2] = '9';
    for (const auto* bad : {&badFlag, &otherText, &otherPerson}) {
        EXPECT_FALSE(loadRecord(*room, *bad));
        EXPECT_EQ(saved(), before);
    }
    // Three altered records were turned away, yet the line is logged once.
    EXPECT_EQ(linesWith("DrCrowsNotes: Room 'Notes' refuses"),
        Lines{"DrCrowsNotes: Room 'Notes' refuses a record that is not of its notes"});

    // The earlier refusals must not spoil the room for a good record.
    ASSERT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(saved(), bytes);
}

TEST_F(DrCrowsNotesTest, ARecordWhoseSelectedPersonIsNoneOfTheRoomsPairsNothingAndPlaysTheError)
{
    startNotes();
    clickOn("#N_PERSON1");
    std::vector<u8> bytes = saved();
    // The selected person's text stands right after the two flags; another name of its length.
    const std::string chosen = std::string("#N_PERSON1") + '\0' + '\0';
    // The second 0 stands for the text not chosen yet. The search takes the first match, which
    // matters because person 1's own entry further on can hold the same bytes while its first note
    // is open.
    const auto at = std::search(bytes.begin(), bytes.end(), chosen.begin(), chosen.end());
    ASSERT_NE(at, bytes.end());
    *(at + 9) = '9';
    // "#N_PERSON" is nine characters long, so the byte changed was the digit. Unlike a wrong name
    // among the notes, an unknown chosen person doesn't get the record refused.
    ASSERT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(notes().GetSelectedPerson(), "#N_PERSON9");
    EXPECT_EQ(notes().GetCurrentPerson(), nullptr);

    // With no current person there is nothing T11 can belong to, so the click is judged as a wrong
    // pair and clears the unknown name.
    clickOn("T11");
    EXPECT_TRUE(played("pair_error"));
    EXPECT_FALSE(played("pen_strike"));
    EXPECT_EQ(notes().GetSelectedPerson(), "");
    EXPECT_EQ(persons(), "#N_PERSON1: T11/L11 T12/L12; #N_PERSON2: T21/L21");
}

} // namespace
} // namespace game_testing
