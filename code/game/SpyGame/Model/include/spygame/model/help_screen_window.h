// cHelpScreenWindow: the game's help window, the cHelpScreen the running game owns (the main menu
// reaches it through CSpyMain::GetHelpScreen). It is a window of the GUI scripts, found by name;
// it makes no widget of its own:
//
//   "Help_screen_back"            the window, shown and hidden as a whole
//     "pages"                     holds the pages (page index in brackets):
//       "How_to_play" [0], "evidence_room" [1], "clue_room" [2]
//     "buttons"                   holds "button_prev", "button_ok", "button_next"
//
// Every search is by name, recursive, without case: the window among the GUI root's
// descendants, the containers under the window, the pages and buttons under their container.
//
// A showing is a rotation of pages: How_to_play first, then the pages asked for, in that order;
// the first page of the rotation is the one on screen. Next moves the page on screen to the end,
// previous brings the last one to the front; both wrap around. The arrows are shown only when
// the showing has more than one page and its owner allows them; OK (or Escape, which presses it)
// hides the window, and the owner, which watches IsVisible each frame, goes back to where it was.
//
// Whatever the scripts lack is logged once, in one line, by Init, and every step that needs it
// is skipped: without the window nothing shows and IsVisible stays false; a missing page is left
// out of the rotation; a missing button is not shown and cannot be clicked.
//
// The window subscribes to the buttons' "Click" and removes its subscriptions in its
// destructor, so it must go before the GUI server's widget tree. Main thread only.
#pragma once

#include "ox3k/gui/gui_event_set.h"
#include "spygame/modelservices/help_screen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {
class Server;
class Widget;
} // namespace GUI

class cHelpScreenWindow final : public cHelpScreen {
public:
    static constexpr const char* kWindowName = "Help_screen_back";
    static constexpr const char* kPagesName = "pages";
    static constexpr const char* kButtonsName = "buttons";
    static constexpr const char* kPrevName = "button_prev";
    static constexpr const char* kOkName = "button_ok";
    static constexpr const char* kNextName = "button_next";
    // The pages by index.
    static constexpr std::size_t kPageCount = 3;
    static constexpr const char* kPageNames[kPageCount] = {"How_to_play", "evidence_room", "clue_room"};

    // Nothing bound: until Init, Show does nothing and the window is never visible.
    cHelpScreenWindow() = default;
    // Removes the subscriptions to the buttons (which must still exist).
    ~cHelpScreenWindow();
    cHelpScreenWindow(const cHelpScreenWindow&) = delete;
    cHelpScreenWindow& operator=(const cHelpScreenWindow&) = delete;

    // Finds the window, its containers, pages and buttons in the server's tree and subscribes
    // OnPrev, OnOk and OnNext to the "Click" of their buttons, in place of the subscriptions of
    // an earlier Init; Escape presses OK. Logs what is missing.
    void Init(GUI::Server& gui);

    // cHelpScreen. Shows the window in front of its siblings with How_to_play on screen and the
    // pages of the indices after it (an index that names no page is left out); the arrows when
    // arrowsAllowed and there is more than one page; then turns on start pages while the next
    // arrow is visible (with the arrows hidden the start is ignored; a start beyond the last
    // page wraps around, and one below 1 stays on How_to_play).
    void Show(const std::vector<std::uint16_t>& pages, bool arrowsAllowed, int start) override;
    // The window's own visible flag; false without a window.
    bool IsVisible() const override;

    // The buttons' handlers. Next and previous turn the rotation by one (false, nothing done,
    // with fewer than two pages); OK hides the window. Each returns whether it handled the click.
    bool OnPrev(const GUI::EventArgs& args);
    bool OnNext(const GUI::EventArgs& args);
    bool OnOk(const GUI::EventArgs& args);

    // The running game's state to go back to when the window closes; the running game writes it
    // when it opens help.
    int GetReturnState() const { return m_returnState; }
    void SetReturnState(int state) { m_returnState = state; }

    // The pages of the current showing in rotation order; the first is on screen.
    const std::vector<GUI::Widget*>& GetShownPages() const { return m_shown; }
    // The page of the index (null when the scripts lack it or the index is out of range).
    GUI::Widget* GetPage(std::size_t index) const { return index < kPageCount ? m_pages[index] : nullptr; }
    GUI::Widget* GetWindow() const { return m_window; }

private:
    void unsubscribe();
    // The first shown page hidden, the rotation turned (forwards: the first page to the end),
    // the new first page shown.
    bool turn(bool forwards);

    int m_returnState = 0;
    GUI::Widget* m_window = nullptr;
    GUI::Widget* m_pagesContainer = nullptr;
    GUI::Widget* m_buttonsContainer = nullptr;
    GUI::Widget* m_prev = nullptr;
    GUI::Widget* m_ok = nullptr;
    GUI::Widget* m_next = nullptr;
    std::array<GUI::Widget*, kPageCount> m_pages{};
    std::vector<GUI::Widget*> m_shown;
    std::array<std::unique_ptr<GUI::Subscriber>, 3> m_subscribers;
    std::vector<GUI::EventConnection*> m_connections;
};
