// A game saved as its window closes goes on with nothing lost, in any state of play. The close-save
// probe (close_save_probe.cpp) plays both cases of the demo to the credits, saves as the window's
// close saves in every state they pass through and continues each save in a fresh game, judging
// what it finds there (nothing lost, the events fired kept and none without its cause, a way on).
// The whole check runs here, with how many states it saved and continued for each case; and the
// states with something up over play, each of which comes up again after the continue (the
// picked thing's dialog, the story event's dialog, the telephone call, the comic at the page
// being read), but the banner of a case won, which is saved at the next case's save point (or,
// after the last, as over: a new game).
#include "child_process.h"
#include "temp_dir.h"

#include "spygame/model/investigation.h"
#include "spygame/model/running_game.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the probe printed: its faults, its count of states per case, the states its probes were
// taken in, and per probe where play was and what the continue showed after its first frames.
struct ProbeRun {
    testing_support::ChildResult result;
    std::vector<std::string> faults;
    std::map<std::string, int> continued;
    std::set<int> runningStates, investigationStates, pages;
    struct Probe {
        std::string caseName;
        int investigation = 0;
        int page = -1;
        std::string continuedCase;
        int continuedInvestigation = 0;
        int continuedPage = -1;
    };
    std::vector<Probe> probes;
};

std::set<int> numbersAfter(const std::string& out, const std::string& label)
{
    std::set<int> numbers;
    const std::size_t at = out.find(label);
    if (at == std::string::npos)
        return numbers;
    std::istringstream line(out.substr(at + label.size(), out.find('\n', at) - at - label.size()));
    for (int n = 0; line >> n;)
        numbers.insert(n);
    return numbers;
}

ProbeRun runProbe(const std::vector<std::string>& states = {})
{
    testing_support::TempDir folder;
    testing_support::ChildOptions options;
    options.args = {folder.path(), SPYGAME_MODEL_PROBE_HOME};
    if (!states.empty()) {
        std::string list;
        for (const std::string& state : states)
            list += (list.empty() ? "" : ",") + state;
        options.args.push_back(list);
    }
    options.timeoutSeconds = 280;
    ProbeRun run;
    run.result = testing_support::runChild(SPYGAME_MODEL_CLOSE_PROBE, options);
    const std::string& out = run.result.out;
    static const std::regex fault(R"(fault: ([^\n]+))"), count(R"((\w+): saved and continued (\d+) states)"),
        probe(R"(probe \d+: (\w+) \d+ (\d+) page (-?\d+); continued: (\S+) \d+ (\d+) page (-?\d+))");
    for (std::sregex_iterator it(out.begin(), out.end(), fault), end; it != end; ++it)
        run.faults.push_back((*it)[1].str());
    for (std::sregex_iterator it(out.begin(), out.end(), count), end; it != end; ++it)
        run.continued[(*it)[1].str()] = std::stoi((*it)[2].str());
    for (std::sregex_iterator it(out.begin(), out.end(), probe), end; it != end; ++it) {
        run.probes.push_back({(*it)[1].str(), std::stoi((*it)[2].str()), std::stoi((*it)[3].str()), (*it)[4].str(),
            std::stoi((*it)[5].str()), std::stoi((*it)[6].str())});
    }
    run.runningStates = numbersAfter(out, "running states:");
    run.investigationStates = numbersAfter(out, "investigation states:");
    run.pages = numbersAfter(out, "comic pages:");
    return run;
}

void expectClean(const ProbeRun& run)
{
    EXPECT_TRUE(run.result.exited) << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.result.out << run.result.err;
    EXPECT_EQ(run.faults, std::vector<std::string>{}) << run.result.out;
    // The story's own last line: "fault" and nothing after it, played to the credits.
    EXPECT_NE(run.result.out.find("\nfault \n"), std::string::npos) << run.result.out << run.result.err;
}

// Every state both cases pass through, saved as the window closes and continued: at every change
// of the running game's or the investigation's state, of the room or of its pick, and at every
// comic page; inside every kind of dialog, the call, the comic's pages, the banner, the tips, the
// help, the in-game menu, its quit question and the next case's loading.
TEST(CloseSave, EveryStateOfBothCasesToTheCreditsGoesOnWithNothingLost)
{
    const ProbeRun run = runProbe();
    expectClean(run);
    // The story and its probes reached the credits: both cases were continued many times.
    EXPECT_GE(run.continued.count("StoppedClock") ? run.continued.at("StoppedClock") : 0, 50) << run.result.out;
    EXPECT_GE(run.continued.count("WrenLane") ? run.continued.at("WrenLane") : 0, 10) << run.result.out;
    EXPECT_EQ(run.continued.count("EndGame"), 1u) << run.result.out;
    for (const auto& [name, count] : run.continued)
        RecordProperty("continued_" + name, count);
    const std::set<int> running{CRunningGame::kLoadingInvestigation, CRunningGame::kChosen,
        CRunningGame::kLoadingScreen, CRunningGame::kEntering, CRunningGame::kPlaying, CRunningGame::kInGameMenu,
        CRunningGame::kHelp, CRunningGame::kQuitConfirmation, CSpyMain::kGameOver};
    const std::set<int> investigation{kInvInRoom, kInvPhoneCall, kInvPickItem, kInvPickEvidence, kInvCard,
        kInvEvidenceRoom, kInvCardRoom, kInvItemIdent, kInvEventForItem, kInvComics, kInvTip, kInvSearchFinish,
        kInvLocationFinish, kInvCompleteBanner, kInvOnMap, kInvInGameMenu, kInvMultiClick, kInvClue, kInvBonusConfirm};
    for (const int state : running)
        EXPECT_TRUE(run.runningStates.count(state)) << "no probe in the running game's state " << state;
    for (const int state : investigation)
        EXPECT_TRUE(run.investigationStates.count(state)) << "no probe in the investigation's state " << state;
    EXPECT_EQ(run.pages, (std::set<int>{0, 1})) << run.result.out;
}

// A suite of its own, so that it runs beside the whole check.
// Closed with something up that holds the player's progress, the continue shows it again: the
// picked thing's dialog (the loupe's, Wren Lane's charred letter's evidence dialog, the tube's, the
// note's card, the screw's clue), the story event's (the yard's and the shop's ends, the cuckoo
// clock's search, the lamplighter, the clockmaker), the telephone call, and the comic at the page
// being read. The banner of a case won is not shown again: the next case is.
TEST(CloseSaveShowsAgain, WhatIsUpAsTheWindowClosesComesUpAgainAndTheBannerGoesOnToTheNextCase)
{
    const std::vector<int> again{kInvPhoneCall, kInvPickItem, kInvPickEvidence, kInvCard, kInvItemIdent,
        kInvEventForItem, kInvComics, kInvSearchFinish, kInvLocationFinish, kInvClue};
    std::vector<std::string> states{std::to_string(kInvCompleteBanner)};
    for (const int state : again)
        states.push_back(std::to_string(state));
    const ProbeRun run = runProbe(states);
    expectClean(run);
    std::map<int, int> seen;
    for (const ProbeRun::Probe& probe : run.probes) {
        SCOPED_TRACE(probe.caseName + " state " + std::to_string(probe.investigation));
        ++seen[probe.investigation];
        if (probe.investigation == kInvCompleteBanner) {
            // Saved at the next case's save point: Wren Lane; after the last case, a new game.
            EXPECT_EQ(probe.continuedCase, probe.caseName == "StoppedClock" ? "WrenLane" : "StoppedClock");
            continue;
        }
        EXPECT_EQ(probe.continuedCase, probe.caseName);
        EXPECT_EQ(probe.continuedInvestigation, probe.investigation);
        // The comic at the page being read; one saved before its first page showed, at its first.
        if (probe.investigation == kInvComics)
            EXPECT_EQ(probe.continuedPage, probe.page < 0 ? 0 : probe.page);
    }
    for (const int state : again)
        EXPECT_GE(seen[state], 1) << "no probe in state " << state << "\n" << run.result.out;
    EXPECT_EQ(seen[kInvCompleteBanner], 2) << run.result.out;
    EXPECT_EQ(seen[kInvPickEvidence], 2) << "the tube's and the charred letter's evidence dialogs\n" << run.result.out;
}

} // namespace
