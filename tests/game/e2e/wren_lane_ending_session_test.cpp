// "Ashes at Wren Lane" played to its end as a player who does the parlour's notepad in its order
// plays it, with the charred letter drawn first on it (the seed of the session draws it so; a
// first run reads the order from the save): the letter, clicked first, stays in the grate while
// Dr. Orvek says why; the teacups, the poker and the matchbox follow in the notepad's order, and
// only then the letter is taken, read, and the case won and closed. The credits that follow the
// game's end stay up through a click in their first second, and a click later returns to the main
// menu.
#include "wren_lane_session.h"

#include "ox3k/util/a_bytes.h"
#include "saved_record.h"
#include "spygame/base/save_container.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace game_testing {
namespace {

namespace fs = std::filesystem;

class WrenLaneEnding : public WrenLaneSession {
protected:
    // Where each thing of the parlour is clicked: the letter in the grate, the two teacups (on the
    // mantelpiece and on the side table), the poker by the fireplace, the matchbox on the floor;
    // the evidence dialog's Continue.
    static constexpr std::pair<int, int> kLetter{596, 526}, kCupMantel{493, 226}, kCupTable{957, 456},
        kPoker{783, 440}, kMatchbox{411, 654};
    static constexpr int kEvidenceX = 512, kEvidenceY = 224;

    fs::path save() const { return user.parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save"; }

    // Each line of the parlour's notepad (Dr. Orvek's task list there) as its group's name, or its
    // item's for a line of one, in its order, as the save holds it: the parlour's record follows
    // its task text ("wrenparlour_task"), its find list and then its task list, each a u32 count
    // of lines, each line its name, i16 items left and a u32 count of items, each item its name,
    // i32 kind and three flag bytes.
    std::vector<std::string> savedNotepad() const
    {
        SaveLoadSystem system;
        RawRecord record("<Personage:Orvek");
        if (!system.BeginLoad(save().string(), 4735) || !system.LoadEntity(record))
            return {};
        (void)system.Finish();
        const std::string bytes(record.bytes.begin(), record.bytes.end());
        const std::string task = std::string("wrenparlour_task") + '\0';
        const std::size_t at = bytes.find(task);
        if (at == std::string::npos)
            return {};
        aByteReader in(record.bytes.data() + at + task.size(), record.bytes.size() - at - task.size());
        std::vector<std::string> lines;
        for (int list = 0; list < 2; ++list) {
            lines.clear();
            u32 count = 0;
            if (!in.readU32(count))
                return {};
            for (u32 g = 0; g < count; ++g) {
                std::string name, item;
                i16 left = 0;
                u32 items = 0;
                if (!in.readString(name) || !in.readI16(left) || !in.readU32(items))
                    return {};
                for (u32 i = 0; i < items; ++i) {
                    i32 kind = 0;
                    if (!in.readString(item) || !in.readI32(kind) || !in.skip(3))
                        return {};
                    if (i == 0)
                        lines.push_back(name.empty() ? item : name);
                }
            }
        }
        return lines;
    }
};

TEST_F(WrenLaneEnding, TheNotepadInItsOrderWithTheLetterFirstEndsWithTheLetterThenTheCreditsStayThroughAClick)
{
    // The notepad the session's seed (7, the sessions' own) draws: the letter first. A first run,
    // into the parlour and out with saving; then the player's files go, and the session starts
    // anew as the first run did.
    InputScript probe;
    startInTheParlour(probe);
    quitTheGame(probe);
    play(probe);
    ASSERT_EQ(savedNotepad(), (std::vector<std::string>{"CHARRED_LETTER", "TEACUPS", "POKER", "MATCHBOX"}));
    fs::remove_all(user);
    fs::remove_all(save().parent_path());

    InputScript script;
    startInTheParlour(script);                                         // shots 0, 1, 2
    // The notepad's first line: the letter stays in the grate, and Dr. Orvek says why.
    clickAndWait(script, kLetter.first, kLetter.second, 1.0);
    script.screenshot(300, 300);                                       // 3: not yet
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    // The other lines in their order: the teacups, the poker, then the matchbox looked at.
    for (const auto& [x, y] : {kCupMantel, kCupTable, kPoker})
        clickAndWait(script, x, y, 2.0);
    clickAndWait(script, kMatchbox.first, kMatchbox.second, 1.0);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 1.0);
    // Now the letter: the evidence dialog, what it says on the message panel, closed; the case is
    // won (its banner) and closed, and the credits come.
    clickAndWait(script, kLetter.first, kLetter.second, 2.4);
    clickAndWait(script, kEvidenceX, kEvidenceY, 0.8);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 5.9);
    // The credits a moment after they began, then a click on them; a second later they are still
    // up. Later, past their first seconds, a click returns to the main menu; Exit.
    script.screenshot(300, 300);                                       // 4: the credits begun
    clickAndWait(script, 300, 300, 1.0);
    script.screenshot(300, 300);                                       // 5: still the credits
    clickAndWait(script, 300, 300, 2.4);
    clickAndWait(script, 300, 300, 1.0);
    script.screenshot(300, 300);                                       // 6: the main menu
    clickAndWait(script, kMenuX, kExitY, 0.6);
    const std::string log = play(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    // The story: the notepad done but for the letter, then the letter read, the case won and
    // closed, and the credits.
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "NotepadDone", "LetterRead", "CaseWon", "CaseClosed"}))
        << log;
    // The letter clicked first: still in the grate, under Dr. Orvek's word on the message panel.
    const Shot parlour = shot(2), notYet = shot(3);
    ASSERT_TRUE(parlour.whole());
    ASSERT_TRUE(notYet.whole());
    EXPECT_LT(notYet.differing(parlour, 560, 500, 632, 552), 200) << "the letter taken from the grate";
    EXPECT_GT(notYet.differing(parlour, 240, 620, 760, 700), 5000) << "no word on the message panel";
    // The click on the credits came in their first second, and they stayed up through it: the
    // main menu came back only after the click past their first seconds.
    const double credits = lastLineAt(log, "\tCGame. State 12 -> 11\n"), clicked = lastLineAt(log, "ScreenShot004.bmp"),
                 stayed = lastLineAt(log, "ScreenShot005.bmp"), menu = lastLineAt(log, "\tCGame. State 11 -> 7\n");
    ASSERT_GT(credits, 0) << log;
    EXPECT_GE(clicked, credits);
    EXPECT_LT(clicked, credits + 1.0) << "the click was not in the credits' first second";
    EXPECT_GT(menu, stayed) << log;
    const Shot begun = shot(4), still = shot(5), mainMenu = shot(6);
    for (const Shot* s : {&begun, &still, &mainMenu})
        ASSERT_TRUE(s->whole());
    // The credits hide the menu's buttons; the menu shows them again.
    EXPECT_LT(still.differing(begun, 620, 320, 840, 620), 500);
    EXPECT_GT(mainMenu.differing(still, 620, 320, 840, 620), 5000);
}

} // namespace
} // namespace game_testing
