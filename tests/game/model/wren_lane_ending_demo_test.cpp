// The end of "Ashes at Wren Lane", played by the running game in the parlour: the charred letter
// wins and closes the case, so it is the case's last step. Clicked before the rest of the
// parlour's notepad is done (its notepad's lines are drawn at random, and the letter may stand
// first), it stays in the grate and Dr. Orvek says why; once the teacups and the poker are found
// and the matchbox looked at, in any order, it is taken and read, and the case is won.
#include "model_fixture.h"

#include "spygame/interface/card_dialogs.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

class WrenLaneEndingTest : public RunningGameTest {
protected:
    WrenLaneEndingTest()
    {
        make();
        setUp();
        enterTheFirstInvestigation();
        closeTheTips();
        if (!running->NextInvestigation() || !framesUntil(CRunningGame::kPlaying))
            throw std::runtime_error("Ashes at Wren Lane was not entered");
        closeTheTips();
        if (room() != "WrenParlour")
            throw std::runtime_error("Ashes at Wren Lane does not begin in the parlour");
    }

    std::string room() { return investigation().GetCurrentRoom() ? investigation().GetCurrentRoom()->GetName() : ""; }
    CInvestigation& investigation() { return running->GetInvestigation(); }
    // Every item of the parlour of that name or counted under it (the teacups are two).
    std::vector<CSpyItem*> parlourItems(const std::string& name)
    {
        CSpyItemManager& items = *running->GetRoomsManager().FindRoom("WrenParlour")->GetItemManager();
        std::vector<CSpyItem*> found;
        for (std::size_t i = 0; i < items.GetCount(); ++i)
            if (items.GetAt(i)->GetName() == name || items.GetAt(i)->GetISpyGroup() == name)
                found.push_back(items.GetAt(i));
        if (found.empty())
            throw std::runtime_error("no item " + name + " in the parlour");
        return found;
    }
    CSpyItem& letter() { return *parlourItems("CHARRED_LETTER").front(); }
    // A click on the item where it is drawn, then the frames a found thing takes to fly to the
    // notepad and the story to answer.
    void clickOn(const CSpyItem& item)
    {
        // The message panel of the click before is closed first: it takes the clicks over it.
        if (running->GetPlayGui().message.IsVisible())
            click(*widget(CDialogMessage::kWindowName)->GetChild("Close", true));
        clickAt(static_cast<int>(item.GetPosition().x) + item.GetWidth() / 2,
            static_cast<int>(item.GetPosition().y) + item.GetHeight() / 2);
        for (int i = 0; i < 50; ++i)
            frame();
    }
    bool fired(const std::string& event)
    {
        const CSpyEventBase* found = dynamic_cast<CSpyEventsManager&>(investigation().GetEvents()).FindEvent(event);
        if (!found)
            throw std::runtime_error("no event " + event);
        return found->IsFired();
    }
    // The letter clicked before its time: still in the grate, Dr. Orvek's word on the message
    // panel, and the case not won.
    void expectTheLetterLeftForLast()
    {
        clickOn(letter());
        EXPECT_EQ(investigation().GetState(), kInvInRoom);
        EXPECT_TRUE(letter().IsVisible());
        EXPECT_FALSE(fired("LetterRead"));
        EXPECT_TRUE(running->GetPlayGui().message.IsVisible());
        EXPECT_EQ(running->GetPlayGui().message.GetTextKey(), "charred_letter_not_yet");
    }
};

// The notepad in an order that puts the letter first, then each of the other lines done in turn:
// the letter is left for last until the last of them is done, whichever it is.
struct Order {
    const char* name;
    std::vector<std::string> lines;
};

void PrintTo(const Order& order, std::ostream* out) { *out << order.name; }

class NotepadOrder : public WrenLaneEndingTest, public ::testing::WithParamInterface<Order> {};

TEST_P(NotepadOrder, TheLetterIsTakenOnlyOnceTheRestOfTheNotepadIsDone)
{
    expectTheLetterLeftForLast();
    for (const std::string& line : GetParam().lines) {
        SCOPED_TRACE(line);
        for (CSpyItem* item : parlourItems(line))
            clickOn(*item);
        if (&line != &GetParam().lines.back())
            expectTheLetterLeftForLast();
    }
    // The letter taken: shown as evidence, then read, and the case won.
    clickOn(letter());
    ASSERT_EQ(investigation().GetState(), kInvPickEvidence);
    click(*widget(CDialogPickEvidence::kWindowName)->GetChild("Continue", true));
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_TRUE(fired("LetterRead"));
    EXPECT_EQ(running->GetPlayGui().message.GetTextKey(), "msg_letter_read");
}

INSTANTIATE_TEST_SUITE_P(WrenLaneEnding, NotepadOrder,
    ::testing::Values(Order{"TeacupsPokerMatchbox", {"TEACUPS", "POKER", "MATCHBOX"}},
        Order{"MatchboxTeacupsPoker", {"MATCHBOX", "TEACUPS", "POKER"}},
        Order{"PokerMatchboxTeacups", {"POKER", "MATCHBOX", "TEACUPS"}}),
    [](const ::testing::TestParamInfo<Order>& info) { return info.param.name; });

} // namespace
