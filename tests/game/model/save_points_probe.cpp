// Kills the running game while it saves, again and again, and continues the game after each kill:
//   spygame_model_save_probe <folder> <game home> <kills> <seed>
//
// The game's own running game over the demo data, headless (headless_running_game.h), its
// player's save file in the folder, plays as the main menu's Play makes it (a new game without a
// save). For each kill the probe forks: the child saves the game in a loop through
// CRunningGame::SaveGame, one generation after another, each in its own place
// (save_points_plan.h), and says "saved <n>" once each save is confirmed. A random moment (up to
// 6 ms) after its first confirmation the child is killed (SIGKILL). The probe then continues the
// game from the file as Play does after a quit to the main menu, and checks that it plays the
// last confirmed generation or the one being written, in that generation's place; the next
// child goes on from there.
//
// The game is made once and each saving child is a fork of it, since making it is most of the
// cost: made anew for each kill under the sanitizers it would take most of a second, 200 times.
//
// Prints "kill <k>: confirmed <c>, held <h>" for each kill and, at the end,
// "survived <kills> kills, <w> while writing" (the kills that left the new file half written
// beside the old one); on a fault "fault: ..." and exits with 1.
#include "headless_running_game.h"
#include "kill_while_saving.h"
#include "save_points_plan.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using model_testing::HeadlessRunningGame;

// The longest a saving child may run: it is killed long before, unless the probe is gone.
constexpr auto kChildLimit = std::chrono::seconds(30);

int fail(const std::string& fault)
{
    std::printf("fault: %s\n", fault.c_str());
    return 1;
}

std::vector<std::string> names(const std::vector<CBaseRoomBase*>& rooms)
{
    std::vector<std::string> result;
    for (const CBaseRoomBase* room : rooms)
        result.push_back(room ? room->GetName() : "(null)");
    return result;
}

// The child: saves generation after generation from the one after `from`, writing "saved <n>"
// to the pipe after each confirmed save, until it is killed.
[[noreturn]] void saveUntilKilled(HeadlessRunningGame& rig, const std::vector<std::string>& rooms, u32 from, int out)
{
    // Ended with the probe, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto& investigation = dynamic_cast<model_testing::PlannedInvestigation&>(rig.Investigation());
    const auto start = std::chrono::steady_clock::now();
    for (u32 generation = from + 1; std::chrono::steady_clock::now() - start < kChildLimit; ++generation) {
        if (!investigation.Visit(generation, rooms))
            _exit(5);
        if (!rig.Running().SaveGame())
            _exit(4);
        const std::string line = "saved " + std::to_string(generation) + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            _exit(6);
    }
    _exit(7);
}

// Appends the child's output to text: until its first complete line, or (untilFirstLine false)
// all of it, to the pipe's end.
void readChild(int in, std::string& text, bool untilFirstLine)
{
    char buffer[256];
    while (!untilFirstLine || text.find('\n') == std::string::npos) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// What a continue of the save file brings back: the generation it holds in that generation's
// place, or a fault.
std::string continueGame(HeadlessRunningGame& rig, const std::vector<std::string>& rooms, const std::string& name,
    u32& held)
{
    CRunningGame& running = rig.Running();
    CInvestigation& investigation = rig.Investigation();
    rig.LeaveToMainMenu();
    if (!rig.Play())
        return "the continue did not reach play";
    if (running.GetEnterMode() != CRunningGame::kContinueGame || running.GetCurrentInvestigationName() != name)
        return "the continue started a new game of '" + running.GetCurrentInvestigationName() + "'";
    const auto generation = model_testing::generationOf(investigation.GetMapReturnRoom());
    if (!generation)
        return "the continued investigation holds no generation ('" + investigation.GetMapReturnRoom() + "')";
    held = *generation;
    const model_testing::Place place = model_testing::placeOf(held, rooms);
    const std::string at = "generation " + std::to_string(held) + ": ";
    CBaseRoomBase* room = investigation.GetCurrentRoom();
    // Saved before its entry, the investigation is entered again, wherever its entry goes.
    if (place.state == kInvReady) {
        if ((investigation.GetState() != kInvInRoom && investigation.GetState() != kInvOnMap) || !room)
            return at + "the entry left state " + std::to_string(investigation.GetState()) + " without a room";
        return {};
    }
    // Saved in the in-game menu, it resumes where the menu was opened.
    const int state = place.state == kInvInGameMenu ? kInvInRoom : place.state;
    if (investigation.GetState() != state)
        return at + "state " + std::to_string(investigation.GetState()) + ", saved " + std::to_string(place.state);
    if (!room || room->GetName() != place.room)
        return at + "the current room is '" + (room ? room->GetName() : "") + "', saved '" + place.room + "'";
    if (names(investigation.GetRoomStack()) != place.stack)
        return at + "the stacked rooms are not those saved";
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const int kills = std::atoi(argv[3]);
    std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    HeadlessRunningGame rig(argv[2], argv[1], [](const CInvestigationServices& services) {
        return std::make_unique<model_testing::PlannedInvestigation>(services);
    });
    if (!rig.Ready() || !rig.Play())
        return fail("the running game did not reach play");
    const std::string name = rig.Running().GetCurrentInvestigationName();
    const std::vector<std::string> rooms = model_testing::investigationRooms(rig.Running());
    const std::string save = rig.SaveFileName();
    std::fflush(stdout);

    u32 held = 0;
    int whileWriting = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string at = "kill " + std::to_string(kill) + ": ";
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return fail(at + "no pipe");
        const pid_t child = fork();
        if (child < 0)
            return fail(at + "no fork");
        if (child == 0) {
            close(pipeEnds[0]);
            saveUntilKilled(rig, rooms, held, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::string text;
        readChild(pipeEnds[0], text, true);
        const bool started = testing_support::lastConfirmed(text).has_value();
        if (started) {
            const double delay = std::uniform_real_distribution<double>(0, 0.006)(random);
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        readChild(pipeEnds[0], text, false);
        const auto confirmed = testing_support::lastConfirmed(text);
        close(pipeEnds[0]);
        if (!started || !confirmed || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return fail(at + "the child was not killed while saving (status " + std::to_string(status) + ")");
        if (std::filesystem::exists(save + ".tmp"))
            ++whileWriting;

        SaveLoadSystem system;
        if (!system.BeginLoad(save, CRunningGame::kSaveFormat))
            return fail(at + "the save file does not load");
        (void)system.Finish();
        if (const std::string fault = continueGame(rig, rooms, name, held); !fault.empty())
            return fail(at + fault);
        // The one it was writing may have been in place before it could say so.
        if (held != *confirmed && held != *confirmed + 1)
            return fail(at + "the continue holds generation " + std::to_string(held) + ", the last confirmed is " +
                        std::to_string(*confirmed));
        std::printf("%sconfirmed %u, held %u\n", at.c_str(), *confirmed, held);
    }
    std::printf("survived %d kills, %d while writing\n", kills, whileWriting);
    return 0;
}
