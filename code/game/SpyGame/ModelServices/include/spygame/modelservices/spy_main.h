// CSpyMain: the running game as the top-level state machine drives it. The top-level states own
// one; it takes the player from the main menu through the investigations and back, and reports
// where it stands through its state after each frame. The investigation model implements it.
//
// The shell calls, over a run: Init, LoadData (while the shared resources are queued),
// OnResourcesLoaded (once they are loaded), GoToMainMenu, then for each Play ContinuePlay and
// FrameMove / Render once per frame until the state is kMainMenu or kGameOver; Pause and
// OnWindowMessage from the window; Reset when the player leaves from the main menu. Whenever it
// stands in kMainMenu the shell takes its notice (TakeNotice) and shows it over the menu. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

class cHelpScreen;
class CDialogOptions;

class CSpyMain {
public:
    // The states the shell acts on.
    enum State : int {
        kConstructed = 0,
        kInitialised = 1,
        kWaitingForResources = 3,
        kReady = 5,
        kMainMenu = 6,   // the shell shows its main menu
        kGameOver = 7,   // no investigation left: the shell plays the credits
    };

    virtual ~CSpyMain() = default;

    // Prepares the running game; the options dialog (the shell's) serves its in-game menu too
    // and outlives it.
    virtual void Init(CDialogOptions* options) = 0;
    // Queues the running game's own data on the resource hub, after the shared lists.
    virtual void LoadData() = 0;
    // Once the hub reports the loading done: builds the play screen and the help screen.
    virtual void OnResourcesLoaded() = 0;
    // Leaves play for the main menu (state kMainMenu).
    virtual void GoToMainMenu() = 0;
    // The main menu's Play: continues the current profile's saved game, or begins the game.
    // When the saved game cannot be read it stays in kMainMenu with a notice for the player
    // instead; the next Play begins the game.
    virtual void ContinuePlay() = 0;
    // One frame of play; returns the state after it.
    virtual int FrameMove(float dt) = 0;
    virtual void Render() = 0;
    // The window lost activation.
    virtual void Pause() = 0;
    // Every message of the game window, by its Windows number.
    virtual void OnWindowMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) = 0;
    // Whether the developer item locator's messages would act now (a room is played and the
    // settings allow the cheat keys): the shell holds its requests back until then.
    virtual bool IsItemLocatorOpen() const = 0;
    // Unloads the investigation (state kInitialised); the player left from the main menu.
    virtual void Reset() = 0;
    virtual int GetState() const = 0;
    // What the player is to be told over the main menu, once: the text id of a notice (the
    // saved game could not be read, the investigation could not start, the last save failed);
    // empty when nothing.
    virtual std::string TakeNotice() = 0;
    // The file or folder the notice TakeNotice gave last names, shown under its text; empty when
    // it names none.
    virtual std::string NoticeDetail() const = 0;
    // The game window closes, or the session ends, with the game played: the game is saved as
    // the quit confirmation saves it, so that closing the window never costs the player what he
    // did since the last save point. False only when a save was due and failed (logged); true
    // outside play.
    virtual bool SaveOnClose() = 0;
    // The help window the main menu's Help opens; null until OnResourcesLoaded built it (or
    // when the game has none).
    virtual cHelpScreen* GetHelpScreen() = 0;
};
