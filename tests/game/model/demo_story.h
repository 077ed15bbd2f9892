// Both cases of the demo game played through by a StoryPlayer, as the whole-case sessions of
// tests/game/e2e play them (cindrel_story_test.cpp): "The Stopped Clock" from the workshop's tips,
// the clicking about and its warning, the loupe (its pick dialog and the ledger's tip) read on
// the ledger, the in-game menu with its help and the quit question (answered No), the map and its
// tip, the yard's lantern, the loft's message tube (its evidence dialog), the yard's end (the
// location's dialog, to the map), the bonus round played, the oil can on the cuckoo clock, its
// close-up (the bird's door, the note in the card dialog, the screw's clue, the feather, the find
// list drawn at the start) to its search's end, both albums (each with its help at the first
// visit and its tips), the telephone call that hands the case to Mira, the lamplighter's
// identification, Continue and midnight's two comic pages, the jump into the cuckoo clock, the
// clockmaker home, the shop open again, the banner of the case won; then "Ashes at Wren Lane"
// from its tips, its map to the parlour, the notepad's other lines, the charred letter in the
// evidence dialog and its message, to the banner and the credits.
//
// Aimed as a player aims (story_player.h): the fixed places of the screen where the sessions
// click them (the map's places, the workshop's wall, the oil can and the cuckoo clock, whose
// hit areas lie there), the room's things by name where the room hits them (the ledge's things
// are shuffled at every visit, the find list drawn at random), and whatever is up closed by its
// own button.
#pragma once

#include "story_player.h"

#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <string>

namespace model_testing {

// A step of the story did not come about: what was missing; empty when the credits came.
inline std::string playTheDemoStory(StoryPlayer& player, HeadlessRunningGame& rig)
{
    constexpr int kSettle = 2000;
    CRunningGame& running = rig.Running();
    CInvestigation& investigation = rig.Investigation();
    const auto room = [&investigation]() -> std::string {
        return investigation.GetCurrentRoom() ? investigation.GetCurrentRoom()->GetName() : std::string();
    };
    const auto settle = [&](const char* where, StoryPlayer::Answers answers = {false, false}) -> std::string {
        return player.Settle(kSettle, answers) ? std::string() : std::string("play did not rest ") + where;
    };
    const auto in = [&](const char* where, const std::string& expected) -> std::string {
        return room() == expected ? std::string()
                                  : std::string(where) + ": in '" + room() + "', not '" + expected + "'";
    };
    const auto item = [&](const char* name) -> std::string {
        return player.ClickItem(name) ? std::string() : std::string("no ") + name + " to click in '" + room() + "'";
    };
    const auto icon = [&](const char* name) -> std::string {
        return player.ClickIcon(name) ? std::string() : std::string("no ") + name + " in the strip";
    };
    const auto panel = [&](const char* name) -> std::string {
        return player.ClickPanel(name) ? std::string()
                                       : std::string("the panel's ") + name + " cannot be pressed in '" + room() + "'";
    };
    const auto widget = [&](const GUI::Widget* window, const char* name) -> std::string {
        return player.ClickWidget(StoryPlayer::ButtonOf(window, {name})) ? std::string()
                                                                         : std::string("no button ") + name;
    };
    const auto runningIn = [&](int state, const char* what) -> std::string {
        return player.WaitUntil([&] { return running.GetState() == state; }, 200) ? std::string() : std::string(what);
    };
    // Every thing still on the personage's task list of the room to be found or looked at,
    // clicked where it shows; a thing locked until the rest is done is left for last, and the
    // thing named last is left to the caller.
    const auto findTheList = [&](const std::string& last = {}) -> std::string {
        for (int round = 0; round < 20; ++round) {
            CPersonage* personage = investigation.GetPersonages()->GetCurrentPersonage();
            CPersonage::CRoomInfo* info = personage ? personage->GetRoomInfo() : nullptr;
            if (!info)
                return "no task list in '" + room() + "'";
            bool clicked = false;
            for (const CFindItemsGroup& group : info->taskList) {
                for (const CFindItem& entry : group.items) {
                    const bool done = entry.kind == CFindItem::kFound     ? entry.found != 0
                                      : entry.kind == CFindItem::kClicked ? entry.clicked != 0
                                                                          : true;
                    if (clicked || group.remaining == 0 || done || entry.name == last)
                        continue;
                    const CSpyItem* thing =
                        investigation.GetCurrentRoom() ? investigation.GetCurrentRoom()->GetItem(entry.name) : nullptr;
                    if (thing && thing->IsLocked())
                        continue;
                    clicked = player.ClickItem(entry.name);
                }
            }
            if (!clicked)
                return {};
            if (std::string fault = settle("after a find"); !fault.empty())
                return fault;
        }
        return "the task list of '" + room() + "' is never done";
    };
#define STEP(expression)                                                                                               \
    if (std::string fault = (expression); !fault.empty())                                                              \
        return fault;

    // The Stopped Clock: Play, a new game in the workshop; its tips.
    running.ContinuePlay();
    STEP(player.WaitUntil([&] { return running.GetState() == CRunningGame::kPlaying; }, 4000) ? "" : "no play");
    STEP(settle("in the workshop"));
    STEP(in("the start", "ClockShop"));
    // Clicking about on the bare wall: the warning, closed.
    for (int i = 0; i < 5; ++i)
        player.ClickAt(520, 60);
    STEP(settle("after the warning"));
    // The loupe, its pick dialog, the ledger's tip; the loupe read on the ledger.
    STEP(item("LOUPE"));
    STEP(settle("after the loupe"));
    STEP(icon("LOUPE"));
    STEP(item("LEDGER"));
    STEP(settle("after the ledger"));
    // The in-game menu: its help, the quit question answered No, Resume.
    STEP(panel("Menu"));
    STEP(runningIn(CRunningGame::kInGameMenu, "no in-game menu"));
    player.Stay(5);
    STEP(widget(rig.FindWidget("InGameMenu"), "help"));
    STEP(runningIn(CRunningGame::kHelp, "no help from the menu"));
    player.Stay(5);
    STEP(widget(rig.FindWidget(cHelpScreenWindow::kWindowName), "button_ok"));
    STEP(runningIn(CRunningGame::kInGameMenu, "the help did not return to the menu"));
    player.Stay(5);
    STEP(widget(rig.FindWidget("InGameMenu"), "exit"));
    STEP(runningIn(CRunningGame::kQuitConfirmation, "no quit question"));
    player.Stay(5);
    STEP(widget(rig.FindWidget("ConfirmSaveExit"), "btn_no"));
    STEP(runningIn(CRunningGame::kInGameMenu, "the quit question did not return to the menu"));
    player.Stay(5);
    STEP(settle("after the menu"));
    // The map (its tip), the old town's inset, the yard; the lantern.
    STEP(panel("Map"));
    STEP(settle("on the map"));
    player.ClickAt(435, 668);
    player.Stay(10);
    player.ClickAt(602, 278);
    STEP(settle("in the yard"));
    STEP(in("the map's yard", "WorkshopYard"));
    STEP(item("LANTERN"));
    STEP(settle("after the lantern"));
    // The loft close up, its message tube in the evidence dialog; back in the yard its search is
    // over: the location's dialog, the map, the bonus round's tip; the round played.
    STEP(item("LOFT"));
    STEP(settle("in the loft"));
    STEP(in("the loft", "PigeonLoft"));
    STEP(item("MESSAGE_TUBE"));
    STEP(settle("after the tube"));
    STEP(panel("Back"));
    STEP(settle("after the yard"));
    STEP(in("the yard's end", "GlobalMap"));
    STEP(panel("BonusConfirm_button"));
    STEP(settle("after the bonus round", {true, false}));
    // The inset closed, the workshop; the oil can onto the cuckoo clock, then its close-up.
    player.ClickAt(818, 228);
    player.Stay(10);
    player.ClickAt(427, 300);
    STEP(settle("back in the workshop"));
    STEP(in("the map's workshop", "ClockShop"));
    player.ClickAt(994, 584);
    player.Stay(4);
    player.ClickAt(942, 152);
    STEP(settle("after the oil can"));
    player.ClickAt(942, 152);
    STEP(settle("in the cuckoo clock"));
    STEP(in("the cuckoo clock", "CuckooClock"));
    // The bird's door, the note behind it (the card dialog), the screw (its clue), the feather,
    // the find list.
    STEP(item("CUCKOO_DOOR"));
    STEP(settle("after the door"));
    STEP(item("HIDDEN_NOTE"));
    STEP(settle("after the note"));
    STEP(item("SCREW"));
    STEP(settle("after the screw"));
    STEP(item("FEATHER"));
    STEP(settle("after the feather"));
    STEP(findTheList());
    STEP(settle("after the cuckoo clock's search"));
    // Both albums, each with its help at the first visit; back to the workshop, where the
    // telephone rings: the call, Mira's message, the lamplighter.
    STEP(panel("Clues"));
    STEP(settle("in the card album"));
    STEP(panel("Evidences"));
    STEP(settle("in the evidence album"));
    STEP(panel("Back"));
    STEP(settle("back from the albums"));
    STEP(panel("Back"));
    STEP(settle("after the call"));
    STEP(in("Mira's workshop", "ClockShop"));
    // Continue: midnight's comic pages, the jump into the cuckoo clock, its message; back out,
    // the clockmaker home, the shop open again, the banner; the next case.
    STEP(panel("Continue"));
    STEP(settle("after midnight"));
    STEP(in("midnight", "CuckooClock"));
    STEP(panel("Back"));
    STEP(
        player.SettleUntil([&] { return running.GetCurrentInvestigationName() == "WrenLane" && player.AtRest(); }, 4000)
            ? ""
            : "the first case did not end in the second");
    STEP(settle("in Wren Lane"));
    // Ashes at Wren Lane: the map to the parlour; the notepad's other lines (the teacups and the
    // poker found, the matchbox looked at), then the charred letter, its evidence dialog and its
    // message; the banner, the credits.
    STEP(panel("Map"));
    STEP(settle("on Wren Lane's map"));
    player.ClickAt(179 + 728, 82);
    player.Stay(10);
    player.ClickAt(179 + 220, 408);
    STEP(settle("in the parlour"));
    STEP(in("the parlour", "WrenParlour"));
    STEP(findTheList("CHARRED_LETTER"));
    STEP(settle("after the parlour's notepad"));
    STEP(item("CHARRED_LETTER"));
    STEP(player.SettleUntil([&] { return running.GetState() == CSpyMain::kGameOver; }, 2000) ? "" : "no credits");
#undef STEP
    return {};
}

} // namespace model_testing
