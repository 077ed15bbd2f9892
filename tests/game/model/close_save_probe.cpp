// Closes the game's window in every state both cases of the demo pass through, and continues each
// save in a fresh game:
//   spygame_model_close_probe <folder> <game home> [<investigation states>]
//
// The game's own running game over the demo data, headless (headless_running_game.h), plays
// "The Stopped Clock" and "Ashes at Wren Lane" to the credits as the whole-case sessions play
// them (demo_story.h), with every kind of state they pass through: each dialog, the telephone
// call, the comic's pages, the banner, the tips, the help, the in-game menu and its quit question,
// the next case's loading. A probe is taken at every frame in which the running game's or the
// investigation's state, the room played or its pick's state (flying, waiting for its dialog)
// changes, and at every comic page: the player's process forks a copy that saves as the window's
// close saves (CRunningGame::SaveOnClose) and hands the save on. A copy of a fresh game (made,
// with the save's case loaded, in its main menu: CaseGame) continues each save as the main
// menu's Play does, and is judged (close_save_facts.h):
//   (a) nothing lost: every thing is where the save left it (held, on its way, sent on, showing,
//       not showing; a thing on its way may have arrived, and has once play rests), every thing
//       held is held, and a comic page being read is shown again;
//   (b) the events fired at the save are fired after it, and those the continued game fires until
//       play rests are among those the player's game had fired when it rested next;
//   (c) a way on: play rests (whatever was up is closed by its own buttons) within a bound, where
//       the player's game rested next (the case, the state, the room, the rooms stacked, the
//       personage), or the credits come as they came to him; the things the case's win waits for
//       (the things the conditions of its events not fired yet name) are still within reach; the
//       panel's buttons the player could press when his own game rested next can be pressed;
//       and the Menu button opens the in-game menu.
// A save that was not written is a fault, but before the first case's play (nothing to save yet)
// and at the credits (the end's save point holds the game): there the continue starts a new
// game. With investigation states given (a list, "6,14"), only the probes in those states are
// taken (the story is still played to the credits).
//
// Prints for each probe "probe <n>: <case> <running state> <investigation state> page <p>;
// continued: <the same of the continued game after its first frames>" and "fault: <probe>: <what>"
// for each fault found; then per case "<case>: saved and continued <n> states", the states and
// comic pages the probes were taken in, and the story's frames; exits 1 on a fault.
//
// The game is made once and forked for each save and each continue, and each case is loaded once
// for the continues of its saves: made and loaded anew each time under the sanitizers it would
// take most of a second, some hundreds of times.
#include "close_save_facts.h"
#include "demo_story.h"
#include "headless_running_game.h"
#include "story_player.h"

#include "ox3k/platform/random.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using model_testing::Facts;
using model_testing::HeadlessRunningGame;
using model_testing::StoryPlayer;

constexpr float kDt = 0.05f;
// The continued game's frames without input before what is up is closed, and the most frames
// closing it may take (the banner, the next case's loading and a comic's pages among them).
constexpr int kIdleFrames = 10;
constexpr int kSettleFrames = 3000;
// The frames the Menu button may take to open the menu.
constexpr int kMenuFrames = 40;

std::string probePath(const std::string& folder, int probe, const char* what)
{
    return folder + "/probe" + std::to_string(probe) + "." + what;
}

// ---------------------------------------------------------------------------------------------
// The player's process

class Prober {
public:
    Prober(HeadlessRunningGame& rig, const std::string& folder, int toMain, const std::set<int>& onlyStates)
        : m_rig(rig)
        , m_folder(folder)
        , m_toMain(toMain)
        , m_onlyStates(onlyStates)
    {
    }
    void Attach(StoryPlayer& player) { m_player = &player; }

    // After every frame: a probe where something changed, and the player's rest recorded for
    // the probes taken since the last.
    void AfterFrame()
    {
        const std::string key = Key();
        if (key != m_lastKey) {
            m_lastKey = key;
            if (m_onlyStates.empty() || m_onlyStates.count(m_rig.Investigation().GetState()))
                Probe();
        }
        m_rested = m_player->AtRest() ? m_rested + 1 : 0;
        if (m_rested > StoryPlayer::kRestFrames)
            RecordRest();
    }
    // The story is over: the probes still waiting for a rest get the end.
    void Finish() { RecordRest(); }
    int Probes() const { return m_next; }
    std::string Fault() const { return m_fault; }

private:
    // What a probe is taken on a change of.
    std::string Key() const
    {
        CRunningGame& running = m_rig.Running();
        CInvestigation& investigation = m_rig.Investigation();
        std::ostringstream key;
        key << running.GetState() << ' ' << investigation.GetState() << ' ';
        if (CBaseRoomBase* room = investigation.GetCurrentRoom()) {
            key << room->GetName() << ' ' << (room->GetState() == kRoomPickDone) << ' '
                << !room->GetFlyingPicks().empty();
        }
        const ScenePlayer& comics = running.GetPlayGui().scenePlayer;
        if (comics.active)
            key << " page " << comics.GetShownPage();
        return key.str();
    }

    void Probe()
    {
        const int probe = m_next++;
        const std::string save = m_rig.SaveFileName();
        std::fflush(stdout);
        const pid_t saver = fork();
        if (saver < 0) {
            m_fault = "no fork";
            return;
        }
        if (saver == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The file holds only what this close writes.
            std::error_code error;
            fs::remove(save, error);
            const Facts before = model_testing::takeFacts(m_rig, *m_player);
            const bool said = m_rig.Running().SaveOnClose();
            const bool written = fs::exists(save, error);
            if (written)
                fs::rename(save, probePath(m_folder, probe, "save"), error);
            const Facts after = model_testing::takeFacts(m_rig, *m_player);
            std::ofstream out(probePath(m_folder, probe, "saved"));
            out << "frame " << m_player->Frames() << "\nsaid " << said << "\nwritten " << written << "\n";
            before.write(out);
            after.write(out);
            out.close();
            _exit(out ? 0 : 3);
        }
        int status = 0;
        waitpid(saver, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ofstream(probePath(m_folder, probe, "crashed"))
                << "the save as the window closes ended with status " << status << "\n";
        }
        m_waitingForRest.push_back(probe);
        const std::string line = std::to_string(probe) + "\n";
        if (write(m_toMain, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            m_fault = "the pipe to the continues broke";
    }

    void RecordRest()
    {
        if (m_waitingForRest.empty())
            return;
        const Facts rest = model_testing::takeFacts(m_rig, *m_player);
        for (const int probe : m_waitingForRest) {
            std::ofstream out(probePath(m_folder, probe, "rest"));
            out << "atrest " << m_player->AtRest() << '\n';
            rest.write(out);
            out.close();
        }
        m_waitingForRest.clear();
    }

    HeadlessRunningGame& m_rig;
    StoryPlayer* m_player = nullptr;
    std::string m_folder;
    int m_toMain;
    std::set<int> m_onlyStates;
    std::string m_lastKey;
    int m_next = 0;
    int m_rested = 0;
    std::vector<int> m_waitingForRest;
    std::string m_fault;
};

[[noreturn]] void playAndProbe(
    HeadlessRunningGame& rig, const std::string& folder, int toMain, const std::set<int>& onlyStates)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Prober prober(rig, folder, toMain, onlyStates);
    StoryPlayer player(rig, kDt, [&prober] { prober.AfterFrame(); });
    prober.Attach(player);
    const std::string fault = model_testing::playTheDemoStory(player, rig);
    prober.Finish();
    std::ofstream out(folder + "/story");
    out << "frames " << player.Frames() << "\nprobes " << prober.Probes() << "\nfault " << fault << prober.Fault()
        << "\n";
    out.close();
    close(toMain);
    _exit(0);
}

// ---------------------------------------------------------------------------------------------
// A continue, in a copy of a fresh game

// The save of the probe in the file of a player of the given name, that player the current one:
// the saving copies and the other continues write their own files meanwhile.
std::string takeOverSave(HeadlessRunningGame& rig, const std::string& folder, int probe, const std::string& player)
{
    rig.Profiles().Current().name = player;
    const std::string save = rig.SaveFileName();
    std::error_code error;
    fs::remove(save, error);
    if (fs::exists(probePath(folder, probe, "save")))
        fs::copy_file(probePath(folder, probe, "save"), save, error);
    return save;
}

[[noreturn]] void continueProbe(HeadlessRunningGame& rig, const std::string& folder, int probe)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    takeOverSave(rig, folder, probe, "Fresh" + std::to_string(probe));
    CRunningGame& running = rig.Running();
    StoryPlayer player(rig, kDt);
    std::ofstream out(probePath(folder, probe, "continued"));
    running.ContinuePlay();
    const bool played = player.WaitUntil([&] { return running.GetState() == CRunningGame::kPlaying; }, 4000);
    out << "played " << played << "\nmode " << running.GetEnterMode() << "\n";
    model_testing::takeFacts(rig, player).write(out);
    player.Stay(kIdleFrames);
    model_testing::takeFacts(rig, player).write(out);
    // The credits are a way on too.
    const bool rests = player.Settle(kSettleFrames);
    out << "rests " << rests << "\n";
    model_testing::takeFacts(rig, player).write(out);
    bool menu = false;
    if (rests && player.ClickPanel("Menu"))
        menu = player.WaitUntil([&] { return running.GetState() == CRunningGame::kInGameMenu; }, kMenuFrames);
    out << "menu " << menu << "\n";
    out.close();
    _exit(out ? 0 : 3);
}

// The probe continued in a copy of this process's game, until it is done.
void continueInACopy(HeadlessRunningGame& rig, const std::string& folder, int probe)
{
    const pid_t child = fork();
    if (child == 0)
        continueProbe(rig, folder, probe);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
}

// A fresh game with a case loaded, which continues the saves of that case handed to it: the case
// is read and built once (the first save's Play, up to the entry), the game back in its main menu
// as after a quit without saving, and each continue forked from it. Loading a case is most of a
// continue's cost; a game made, loaded and left that way has played nothing of it, and each
// continue's Play enters it as a fresh program's would (the investigation restarted, then its
// records loaded).
struct CaseGame {
    pid_t process = -1;
    int requests = -1;
};

// closeInChild: the ends of pipes the new process must not hold (the other games' requests:
// held, they would never end).
CaseGame startCaseGame(
    HeadlessRunningGame& rig, const std::string& folder, int firstProbe, const std::vector<int>& closeInChild)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t process = fork();
    if (process != 0) {
        close(pipeEnds[0]);
        return {process, pipeEnds[1]};
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(pipeEnds[1]);
    for (const int end : closeInChild)
        close(end);
    takeOverSave(rig, folder, firstProbe, "Loaded");
    CRunningGame& running = rig.Running();
    StoryPlayer player(rig, kDt);
    running.ContinuePlay();
    const bool loaded = player.WaitUntil([&] { return running.GetState() == CRunningGame::kEntering; }, 4000);
    running.GoToMainMenu();
    FILE* requests = fdopen(pipeEnds[0], "r");
    int probe = 0;
    while (std::fscanf(requests, "%d", &probe) == 1) {
        if (loaded)
            continueInACopy(rig, folder, probe);
    }
    _exit(0);
}

// The case a probe's save holds ("" when none was written).
std::string savedCase(const std::string& folder, int probe)
{
    std::ifstream saved(probePath(folder, probe, "saved"));
    std::string tag;
    long frame = 0;
    int said = 0, written = 0;
    Facts live, atSave;
    if (!(saved >> tag >> frame >> tag >> said >> tag >> written) || !written || !live.read(saved) ||
        !atSave.read(saved))
        return {};
    return atSave.caseName;
}

// ---------------------------------------------------------------------------------------------
// The judgement

// The case's events by name, from its "_events.ini": the kind (the section), and the names of
// the keys each gives.
struct DeclaredEvent {
    std::string kind;
    std::map<std::string, std::string> keys;
};

std::map<std::string, DeclaredEvent> declaredEvents(const std::string& home, const std::string& investigation)
{
    std::ifstream in(home + "/GameData/_Investigations/" + investigation + "/_events.ini");
    std::map<std::string, DeclaredEvent> events;
    std::string line, kind;
    DeclaredEvent current;
    std::string name;
    const auto flush = [&] {
        if (!name.empty())
            events[name] = current;
        name.clear();
        current = {};
    };
    static const std::regex section(R"(^\s*\[(\w+)\]\s*$)"), key(R"(^\s*(\w+)\s*=\s*(.*?)\s*$)");
    std::smatch match;
    while (std::getline(in, line)) {
        if (std::regex_match(line, match, section)) {
            flush();
            current.kind = match[1];
        } else if (line.find(';') != 0 && std::regex_match(line, match, key)) {
            if (match[1] == "EventName")
                name = match[2];
            else
                current.keys[match[1]] = match[2];
        }
    }
    flush();
    return events;
}

std::vector<std::string> listOf(const std::string& text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

// The things the case's win still waits for: the conditions' things (WinItemsList,
// ItemInInventory, VisibilityItems, without the negated ones) of every event the win comes
// after, by AfterEvents, not fired yet; as "Room:Item" (a personage's prefix taken off; an
// ItemInInventory, which names no room, as "*:Item").
std::set<std::string> thingsTheWinNeeds(
    const std::map<std::string, DeclaredEvent>& events, const std::set<std::string>& fired)
{
    std::set<std::string> needed, seen;
    std::vector<std::string> open;
    for (const auto& [name, event] : events) {
        if (event.kind == "InvestigationWin")
            open.push_back(name);
    }
    while (!open.empty()) {
        const std::string name = open.back();
        open.pop_back();
        if (!seen.insert(name).second || fired.count(name) || !events.count(name))
            continue;
        const DeclaredEvent& event = events.at(name);
        const auto key = [&event](const char* k) { return event.keys.count(k) ? event.keys.at(k) : std::string(); };
        for (const std::string& after : listOf(key("AfterEvents")))
            open.push_back(after);
        for (const char* list : {"WinItemsList", "VisibilityItems"}) {
            for (std::string thing : listOf(key(list))) {
                if (thing[0] == '!')
                    continue;
                if (thing[0] == '@')
                    thing = thing.substr(thing.find(':') + 1);
                // A room's own task is no thing of the room.
                if (thing.size() > 5 && thing.substr(thing.size() - 5) == ":TASK")
                    continue;
                needed.insert(thing);
            }
        }
        if (const std::string item = key("ItemInInventory"); !item.empty())
            needed.insert("*:" + item);
    }
    return needed;
}

struct Judged {
    std::vector<std::string> faults;
    long frame = 0;
    // Play in the player's game as the window closed, and in the continued game after its first
    // frames (what came up again).
    Facts live;
    Facts upAgain;
};

Judged judge(const std::string& folder, const std::string& home, int probe, const std::string& firstCase)
{
    Judged judged;
    const auto fault = [&judged](const std::string& what) { judged.faults.push_back(what); };
    if (fs::exists(probePath(folder, probe, "crashed"))) {
        fault(std::string("the saving copy crashed"));
        return judged;
    }
    std::ifstream saved(probePath(folder, probe, "saved"));
    std::string tag;
    int said = 0, written = 0;
    Facts& live = judged.live;
    Facts atSave;
    if (!(saved >> tag >> judged.frame >> tag >> said >> tag >> written) || !live.read(saved) || !atSave.read(saved)) {
        fault("no record of the save");
        return judged;
    }
    std::ifstream continued(probePath(folder, probe, "continued"));
    int played = 0, mode = -1, rests = 0, menu = 0;
    Facts atContinue, atRest;
    Facts& atIdle = judged.upAgain;
    if (!(continued >> tag >> played >> tag >> mode) || !atContinue.read(continued) || !atIdle.read(continued) ||
        !(continued >> tag >> rests) || !atRest.read(continued) || !(continued >> tag >> menu)) {
        fault("the continue did not finish (crashed or cut short)");
        return judged;
    }
    std::ifstream restFile(probePath(folder, probe, "rest"));
    int playerRested = 0;
    Facts playerRest;
    const bool hasPlayerRest = restFile >> tag >> playerRested && playerRest.read(restFile);

    if (!said)
        fault("SaveOnClose said the game is not saved");
    if (!played) {
        fault("the continue did not reach play");
        return judged;
    }
    if (!written) {
        // Nothing to save before the first case is played; at the credits the end's save point
        // holds the game. Either way Play starts a new game.
        const bool beforePlay = live.running < CRunningGame::kPlaying && live.caseName == firstCase;
        const bool credits = live.running == CSpyMain::kGameOver;
        if (!beforePlay && !credits)
            fault("the game was not saved as the window closed (running state " + std::to_string(live.running) + ")");
        else if (mode != CRunningGame::kNewGame || atContinue.caseName != firstCase)
            fault("with nothing saved the continue is no new game of " + firstCase);
        return judged;
    }
    // Saved as over (the last case's banner closed): Play starts a new game.
    if (atSave.caseName == CRunningGame::kEndGame) {
        if (mode != CRunningGame::kNewGame || atContinue.caseName != firstCase)
            fault("the game saved as over continues as no new game of " + firstCase);
        return judged;
    }
    if (atContinue.caseName != atSave.caseName) {
        fault("the save holds '" + atSave.caseName + "', the continue plays '" + atContinue.caseName + "'");
        return judged;
    }
    const auto events = declaredEvents(home, atSave.caseName);
    for (const auto& [name, event] : events) {
        if (event.kind == "InvestigationWin" && atSave.fired.count(name))
            fault("the save holds '" + atSave.caseName + "' after its win (" + name +
                "): the next Play loads the case again only to close it");
    }
    // (a) Nothing lost.
    for (const auto& [thing, place] : atSave.things) {
        const auto found = atContinue.things.find(thing);
        const char after = found == atContinue.things.end() ? '?' : found->second;
        const bool arrived = place == static_cast<char>(model_testing::Place::OnItsWay) &&
            (after == static_cast<char>(model_testing::Place::Held) ||
                after == static_cast<char>(model_testing::Place::SentOn));
        if (after != place && !arrived)
            fault(thing + " was " + model_testing::placeName(place) + " at the save, and is " +
                (after == '?' ? "gone" : model_testing::placeName(after)) + " after the continue");
    }
    for (const auto& [thing, holder] : atSave.held) {
        if (!atContinue.held.count(thing))
            fault(thing + " was held (" + holder + ") at the save and is not after the continue");
    }
    // A comic page being read at the save is shown again.
    if (live.page >= 0 && atIdle.page != live.page)
        fault("the comic's page " + std::to_string(live.page) + " was being read at the save, and the continue shows " +
            (atIdle.page < 0 ? std::string("no comic") : "its page " + std::to_string(atIdle.page)));
    // What was on its way has arrived once play rests (its dialog closed by its own button).
    for (const auto& [thing, place] : atSave.things) {
        const auto at = atRest.things.find(thing);
        if (place == static_cast<char>(model_testing::Place::OnItsWay) && rests && at != atRest.things.end() &&
            at->second != static_cast<char>(model_testing::Place::Held) &&
            at->second != static_cast<char>(model_testing::Place::SentOn))
            fault(thing + " was on its way to the strip at the save and is " + model_testing::placeName(at->second) +
                " once the continued game rests");
    }
    // (b) The events fired stay fired; none fires without its cause.
    for (const std::string& event : atSave.fired) {
        if (!atContinue.fired.count(event))
            fault("the event " + event + " had fired at the save and has not after the continue");
    }
    if (hasPlayerRest && playerRest.caseName == atRest.caseName) {
        for (const std::string& event : atRest.fired) {
            if (!atSave.fired.count(event) && !playerRest.fired.count(event))
                fault("the continued game fired " + event + ", which the player's had not when it rested next");
        }
    }
    // (c) A way on.
    if (!rests) {
        fault("no way on: play does not rest after the continue (" + atRest.where() + ")");
        return judged;
    }
    const bool over = atRest.running == CSpyMain::kGameOver;
    if (!menu && !over)
        fault("no way on: the Menu button does not open the in-game menu (" + atRest.where() + ")");
    if (hasPlayerRest && playerRest.where() != atRest.where())
        fault("the continued game rests " + atRest.where() + ", the player's " + (playerRested ? "rested" : "ended") +
            " next " + playerRest.where());
    for (const std::string& thing : thingsTheWinNeeds(declaredEvents(home, atRest.caseName), atRest.fired)) {
        if (thing.rfind("*:", 0) == 0) {
            const std::string item = thing.substr(2);
            const auto heldAnywhere = [&item](const Facts& facts) {
                return std::any_of(facts.held.begin(), facts.held.end(), [&item](const auto& held) {
                    return held.first.size() > item.size() &&
                        held.first.substr(held.first.size() - item.size() - 1) == ":" + item;
                });
            };
            if (heldAnywhere(atSave) && !heldAnywhere(atRest))
                fault("no way on: the win waits for " + item + " held, held at the save and not after the continue");
            continue;
        }
        const auto before = atSave.things.find(thing);
        const auto after = atRest.things.find(thing);
        if (after == atRest.things.end()) {
            fault("no way on: the win waits for " + thing + ", which the continued game does not have");
            continue;
        }
        if (before != atSave.things.end() && before->second != static_cast<char>(model_testing::Place::NotShowing) &&
            after->second == static_cast<char>(model_testing::Place::NotShowing))
            fault("no way on: the win waits for " + thing + ", " + model_testing::placeName(before->second) +
                " at the save and out of reach after the continue");
    }
    if (hasPlayerRest && playerRested && playerRest.where() == atRest.where()) {
        for (const std::string& button : playerRest.usable) {
            if (!atRest.usable.count(button))
                fault("no way on: the panel's " + button +
                    " could be pressed in the player's game and cannot after the continue (" + atRest.where() + ")");
        }
    }
    return judged;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return 2;
    const std::string folder = argv[1];
    const std::string home = argv[2];
    std::set<int> onlyStates;
    if (argc == 4) {
        std::stringstream list(argv[3]);
        for (std::string state; std::getline(list, state, ',');)
            onlyStates.insert(std::atoi(state.c_str()));
    }
    RegisterPuzzleRooms();
    platform::seedRandom(7);
    HeadlessRunningGame rig(home, folder);
    if (!rig.Ready()) {
        std::printf("fault: the running game did not reach its main menu\n");
        return 1;
    }
    const std::string firstCase =
        rig.Running().GetInvestigations().empty() ? "" : rig.Running().GetInvestigations().front();
    std::fflush(stdout);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 4;
    const pid_t playerProcess = fork();
    if (playerProcess < 0)
        return 4;
    if (playerProcess == 0) {
        close(pipeEnds[0]);
        playAndProbe(rig, folder, pipeEnds[1], onlyStates);
    }
    close(pipeEnds[1]);

    // Each save the player's copies hand on is continued in a copy of a fresh game with its case
    // loaded, one at a time for each case, while the player plays on; a save of no case (none
    // written, the game over) in a copy of the fresh game itself.
    FILE* probes = fdopen(pipeEnds[0], "r");
    std::vector<int> taken;
    std::map<std::string, CaseGame> caseGames;
    int probe = 0;
    while (std::fscanf(probes, "%d", &probe) == 1) {
        taken.push_back(probe);
        const std::string caseName = savedCase(folder, probe);
        if (caseName.empty() || caseName == CRunningGame::kEndGame) {
            continueInACopy(rig, folder, probe);
            continue;
        }
        if (!caseGames.count(caseName)) {
            std::vector<int> held{pipeEnds[0]};
            for (const auto& [name, game] : caseGames)
                held.push_back(game.requests);
            caseGames[caseName] = startCaseGame(rig, folder, probe, held);
        }
        const std::string line = std::to_string(probe) + "\n";
        if (write(caseGames[caseName].requests, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            std::printf("fault: the case '%s' cannot be handed probe %d\n", caseName.c_str(), probe);
    }
    std::fclose(probes);
    for (auto& [name, game] : caseGames) {
        close(game.requests);
        int status = 0;
        waitpid(game.process, &status, 0);
    }
    int status = 0;
    waitpid(playerProcess, &status, 0);

    std::ifstream storyFile(folder + "/story");
    std::string storyText((std::istreambuf_iterator<char>(storyFile)), std::istreambuf_iterator<char>());
    int faults = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || storyText.find("fault \n") == std::string::npos) {
        std::printf("fault: the story was not played to the credits (status %d): %s\n", status, storyText.c_str());
        ++faults;
    }
    std::map<std::string, int> continuedPerCase;
    std::set<int> runningStates, investigationStates, pages;
    for (const int each : taken) {
        const Judged judged = judge(folder, home, each, firstCase);
        const Facts& live = judged.live;
        ++continuedPerCase[live.caseName];
        runningStates.insert(live.running);
        investigationStates.insert(live.investigation);
        if (live.page >= 0)
            pages.insert(live.page);
        const Facts& up = judged.upAgain;
        std::printf("probe %d: %s %d %d page %d; continued: %s %d %d page %d\n", each, live.caseName.c_str(),
            live.running, live.investigation, live.page, up.caseName.c_str(), up.running, up.investigation, up.page);
        for (const std::string& what : judged.faults) {
            std::printf("fault: probe %d (frame %ld, running state %d, investigation state %d in '%s'): %s\n", each,
                judged.frame, live.running, live.investigation, live.room.c_str(), what.c_str());
            ++faults;
        }
    }
    for (const auto& [name, count] : continuedPerCase)
        std::printf("%s: saved and continued %d states\n", name.c_str(), count);
    // The kinds of state the probes were taken in.
    const auto print = [](const char* what, const std::set<int>& states) {
        std::printf("%s", what);
        for (const int state : states)
            std::printf(" %d", state);
        std::printf("\n");
    };
    print("running states:", runningStates);
    print("investigation states:", investigationStates);
    print("comic pages:", pages);
    std::printf("%s", storyText.c_str());
    return faults == 0 ? 0 : 1;
}
