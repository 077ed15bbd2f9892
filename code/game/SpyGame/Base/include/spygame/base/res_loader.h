// CResLoader: the loading screen. It is the window "LoadingScreen" of the GUI script
// "gui:LoadingScreen.agui", shown while the game loads its shared resources and while an
// investigation loads, with a progress bar ("ProgressBar", whose width follows the progress
// from 0 to the width the script gave it) and a coloured inlay ("ColoredInlay", fading in with
// the progress). For an investigation it shows "LoadInvText" and "InvNumberFrame" with the
// investigation's number and name in "InvNumber"; for the game's own loading "LoadMenu" and
// "LoadMenuBlood" instead.
//
// Its pictures come from "images:LoadingScreen/_images.list" and
// "language:Images/LoadingScreen/_images.list" (group "LoadingScreen"), read at once by Init.
//
// Use: Init once; then for each loading the hub's ClearTasks, queue the lists, Show, Start, and
// Update every frame (Render meanwhile) until it returns StateDone; then hide the window.
// Calls in the wrong state do nothing. While it lives it is the CResLoader singleton. The GUI
// server and the hub given to Init must outlive it. Main thread only.
#pragma once

#include "ox3k/util/a_rect16.h"
#include "ox3k/util/a_singleton.h"

#include <cstddef>
#include <string>
#include <string_view>

class CResManager;

namespace GUI {
class Server;
class Widget;
}

class CResLoader : public aSingleton<CResLoader> {
public:
    static constexpr const char* ms_ClassName = "CResLoader";

    enum State : int {
        StateConstructed = 0,
        StateReady = 1,    // built, hidden
        StateShown = 2,
        StateLoading = 3,
        StateDone = 4,     // for the one Update in which the loading ended
    };
    // Show's number for the game's own loading.
    static constexpr int kNoInvestigation = -1;
    // The investigation's title holds at most this many UTF-16 units, its terminator included.
    static constexpr std::size_t kTitleCapacity = 384;

    // State StateConstructed; becomes the singleton.
    CResLoader();
    // Clears the singleton.
    ~CResLoader();
    CResLoader(const CResLoader&) = delete;
    CResLoader& operator=(const CResLoader&) = delete;

    // Builds the screen (only in StateConstructed): loads its pictures, reads the GUI script into
    // the GUI server and finds its widgets (a missing one is logged by the GUI and left out),
    // hides the window. StateReady.
    void Init(CResManager& hub, GUI::Server& gui);
    // Shows the screen (only in StateReady and StateDone) with an empty bar, for investigation
    // number investigation, named name in the list of investigations (its title as
    // InvestigationName finds it), or, with kNoInvestigation, for the game's own loading.
    // StateShown.
    void Show(int investigation, std::string_view name = {});
    // Starts the loading (only in StateShown): the hub's PrepareLoading. StateLoading.
    void Start();
    // In StateLoading: one loading step, then the bar and the inlay follow the progress; returns
    // StateDone in the frame in which the loading ended. In StateDone: StateReady. Otherwise the
    // state, unchanged.
    int Update(float dt);
    // Draws the window in StateShown, StateLoading and StateDone.
    void Render();

    int GetState() const { return m_state; }
    // The progress the bar shows: 0 until the loading starts, then the hub's.
    float GetProgress() const;
    // The "LoadingScreen" window (null before Init, or when the script lacks it).
    GUI::Widget* GetWindow() const { return m_window; }

    // The investigation's title from the text "inv_load_nomer" of the text table: the first
    // integer conversion (%d, %i, %u, %o, %x, %X with their flags, width and precision) is
    // replaced by the number and the first string conversion (%s, %S) by the name, in whichever
    // order they come; "%%" is a percent sign; everything else, other conversions included, is
    // copied as it stands, so the text can never make the formatter read what is not there. The
    // result is cut to kTitleCapacity - 1 units (without leaving half a surrogate pair).
    static std::u16string FormatInvestigationTitle(std::u16string_view text, int number, std::u16string_view name);
    // The title of the investigation of that number, named name in the list of investigations:
    // the text of "inv_name_" followed by its name, so that the title follows the investigation
    // wherever the list puts it; when the texts have none, the text of "inv_name_" followed by
    // the number (logged when missing, empty).
    static std::u16string InvestigationName(const CResManager& hub, int number, std::string_view name);

private:
    int m_state = StateConstructed;
    CResManager* m_hub = nullptr;
    GUI::Server* m_gui = nullptr;
    GUI::Widget* m_window = nullptr;
    GUI::Widget* m_bar = nullptr;
    GUI::Widget* m_inlay = nullptr;
    aRect16 m_barArea;
};
