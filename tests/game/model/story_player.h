// A player of the demo game over the headless running game (headless_running_game.h): the mouse
// moved and clicked as a recorded input log has it (played back through the input server, a
// click at a time), aimed as a player aims, at what is on the screen: a widget of a dialog or of
// the panel, a thing of the room the player is in, an icon of the strip, a place of the screen.
// Settle closes whatever is up the way its own buttons close it (a dialog, the telephone call, a
// comic's pages, a tip, the message panel, the help, the in-game menu and the quit question),
// until play rests in a room, the map or an album with nothing up.
//
// A watch, when given, is called after every frame the player runs.
#pragma once

#include "headless_running_game.h"
#include "input_script.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_image_button.h"
#include "ox3k/gui/gui_widget.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/model/investigation.h"
#include "spygame/model/running_game.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace model_testing {

class StoryPlayer {
public:
    using Watch = std::function<void()>;

    StoryPlayer(HeadlessRunningGame& rig, float dt, Watch watch = {})
        : m_rig(rig)
        , m_dt(dt)
        , m_watch(std::move(watch))
    {
    }

    // The frames run so far.
    long Frames() const { return m_frames; }

    // One frame of the game, the input what the input server reads (the log played back, or
    // nothing), then the watch.
    void Frame()
    {
        m_rig.Frame(m_dt);
        ++m_frames;
        if (m_watch)
            m_watch();
    }
    // The script played back to its end, a frame each of its frames.
    void Play(const testing_support::InputScript& script)
    {
        if (script.frames() == 0)
            return;
        const std::string bytes = script.bytes();
        m_rig.Input().startPlayback(std::vector<u8>(bytes.begin(), bytes.end()));
        while (m_rig.Input().logMode() == aInputServer::LogPlayback)
            Frame();
    }
    // Frames with the pointer where it is.
    void Stay(int frames)
    {
        testing_support::InputScript script;
        script.stay(m_x, m_y, frames);
        Play(script);
    }
    // The left button clicked over the point (the pointer there a frame before).
    void ClickAt(int x, int y)
    {
        testing_support::InputScript script;
        script.click(x, y);
        m_x = x;
        m_y = y;
        Play(script);
    }
    // Frames until done holds, at most frames; whether it held.
    bool WaitUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Stay(1);
        return done();
    }

    // The middle of a widget that shows and takes clicks, clicked; false otherwise.
    bool ClickWidget(const GUI::Widget* widget)
    {
        if (!widget || !widget->IsVisible() || !widget->IsEnabled())
            return false;
        const aRect16 area = widget->GetAbsoluteRect();
        ClickAt(area.x + area.width / 2, area.y + area.height / 2);
        return true;
    }
    // The first button of the window (by the names given, in their order; any button without
    // names) that shows and takes clicks.
    static const GUI::Widget* ButtonOf(const GUI::Widget* window, std::initializer_list<const char*> names = {})
    {
        if (!window || !window->IsVisible())
            return nullptr;
        for (const char* name : names) {
            const GUI::Widget* button = window->GetChild(name, true);
            if (button && button->IsVisible() && button->IsEnabled())
                return button;
        }
        if (names.size() != 0)
            return nullptr;
        return anyButton(window);
    }
    // The panel's button of that name ("Map", "Menu", "Back", ...).
    const GUI::Widget* PanelButton(const char* name) const
    {
        const GUI::Widget* panel = m_rig.FindWidget(CDialogSpyGamePanel::kWindowName);
        return panel ? panel->GetChild(name, true) : nullptr;
    }
    // Whether the player can press the panel's button: it shows, takes clicks and nothing blocks
    // the panel.
    bool PanelButtonUsable(const char* name) const
    {
        const GUI::Widget* button = PanelButton(name);
        const GUI::Widget* block = m_rig.FindWidget("BlockWidget");
        return button && button->IsVisible() && button->IsEnabled() && !(block && block->IsVisible());
    }
    bool ClickPanel(const char* name) { return PanelButtonUsable(name) && ClickWidget(PanelButton(name)); }

    // Where the room's thing of that name takes a click, on the screen: its middle when the
    // room hits it there, else the first point of its rectangle (on a grid of 3 pixels) that
    // does. False when the room has no such thing showing, or nowhere hits it.
    bool FindItemPoint(CBaseRoomBase& room, const std::string& name, int& x, int& y)
    {
        if (!room.GetItemManager() || !room.GetItemManager()->HasItem(name))
            return false;
        CSpyItem* item = room.GetItem(name);
        if (!item || !item->IsVisible())
            return false;
        const aVector2 at = item->GetPosition();
        const int left = static_cast<int>(at.x), top = static_cast<int>(at.y);
        const int width = item->GetWidth(), height = item->GetHeight();
        x = left + width / 2;
        y = top + height / 2;
        if (room.GetItemAt(x, y) == item)
            return true;
        for (int dy = 1; dy < height; dy += 3) {
            for (int dx = 1; dx < width; dx += 3) {
                if (room.GetItemAt(left + dx, top + dy) == item) {
                    x = left + dx;
                    y = top + dy;
                    return true;
                }
            }
        }
        return false;
    }
    // The current room's thing, clicked where the room hits it.
    bool ClickItem(const std::string& name)
    {
        CBaseRoomBase* room = m_rig.Investigation().GetCurrentRoom();
        int x = 0, y = 0;
        if (!room || !FindItemPoint(*room, name, x, y))
            return false;
        ClickAt(x, y);
        return true;
    }
    // The thing of that name in the current personage's strip, clicked (onto the cursor).
    bool ClickIcon(const std::string& name)
    {
        CInvestigationPersonages* personages = m_rig.Investigation().GetPersonages();
        CPersonage* personage = personages ? personages->GetCurrentPersonage() : nullptr;
        if (!personage || !personage->GetInventory().HasItem(name))
            return false;
        for (CSpyItem* item : personageItems(*personage)) {
            if (item->GetName() != name)
                continue;
            const aVector2 at = item->GetPosition();
            ClickAt(static_cast<int>(at.x) + item->GetWidth() / 2, static_cast<int>(at.y) + item->GetHeight() / 2);
            return true;
        }
        return false;
    }

    // Play rests: the running game plays a room, the map or an album, nothing is up over it
    // (no dialog, tip, comic, banner or message), no pick is on its way, nothing is on the
    // cursor.
    bool AtRest()
    {
        CRunningGame& running = m_rig.Running();
        CInvestigation& investigation = m_rig.Investigation();
        const int state = investigation.GetState();
        if (running.GetState() != CRunningGame::kPlaying)
            return false;
        if (state != kInvInRoom && state != kInvOnMap && state != kInvEvidenceRoom && state != kInvCardRoom)
            return false;
        CBaseRoomBase* room = investigation.GetCurrentRoom();
        if (!room || room->GetState() != kRoomEntered || !room->GetFlyingPicks().empty() || room->GetItemOnCursor())
            return false;
        CPlayGameGui& gui = running.GetPlayGui();
        return !gui.message.IsVisible() && !gui.tips.IsShown();
    }

    // Closes what is up, once, the way a player would: the dialog's button (the answers given
    // for the questions, No otherwise), a comic's Next or Finish, a tip's close button, the
    // message panel's, the help's OK, the in-game menu's Resume; or a frame of waiting when
    // nothing can be clicked yet (a banner, a loading, a pick on its way). False at rest.
    struct Answers {
        bool bonus; // the bonus round's question
        bool solve; // the solve question
    };
    bool Step(const Answers& answers = {false, false})
    {
        if (AtRest() || IsOver())
            return false;
        if (const GUI::Widget* button = Closer(answers); button && ClickWidget(button))
            return true;
        Stay(1);
        return true;
    }
    // Play is over: the credits, or the main menu.
    bool IsOver() const
    {
        const int state = m_rig.Running().GetState();
        return state == CSpyMain::kGameOver || state == CSpyMain::kMainMenu;
    }
    // Steps until play rests (or is over), at most frames frames; whether it does. Play rests
    // once it has rested for kRestFrames frames: a story event becomes ready a frame after what
    // readied it.
    static constexpr int kRestFrames = 3;
    bool Settle(int frames, const Answers& answers = {false, false})
    {
        const long until = m_frames + frames;
        int rested = 0;
        while (m_frames < until) {
            if (Step(answers)) {
                rested = 0;
                continue;
            }
            if (IsOver() || ++rested > kRestFrames)
                return true;
            Stay(1);
        }
        return AtRest() || IsOver();
    }
    // Steps (or, at rest, frames of waiting) until done holds, at most frames frames; whether it
    // holds.
    bool SettleUntil(const std::function<bool()>& done, int frames, const Answers& answers = {false, false})
    {
        const long until = m_frames + frames;
        while (m_frames < until && !done()) {
            if (!Step(answers))
                Stay(1);
        }
        return done();
    }

    // The button that closes what is up; null when nothing can be clicked now.
    const GUI::Widget* Closer(const Answers& answers)
    {
        CRunningGame& running = m_rig.Running();
        CMarnothPlayGameGui& gui = running.GetPlayGui();
        switch (running.GetState()) {
        case CRunningGame::kInGameMenu:
            return ButtonOf(window("InGameMenu"), {"resume"});
        case CRunningGame::kQuitConfirmation:
            return ButtonOf(window("ConfirmSaveExit"), {"btn_no"});
        case CRunningGame::kHelp:
            return ButtonOf(m_rig.FindWidget(cHelpScreenWindow::kWindowName), {"button_ok"});
        case CRunningGame::kSaveFailed:
            return ButtonOf(window("SaveFailed"));
        case CRunningGame::kPlaying:
            break;
        default:
            return nullptr;
        }
        switch (m_rig.Investigation().GetState()) {
        case kInvPhoneCall:
            return ButtonOf(window("PhoneCall"));
        case kInvPickItem:
            return ButtonOf(window("PickItem"));
        case kInvPickEvidence:
        case kInvClue:
            return firstOf({ButtonOf(window("InvEvidence")), ButtonOf(window("InvEvidenceInCluesRoom"))});
        case kInvCard:
            return firstOf({ButtonOf(window("InvCard")), ButtonOf(window("InvCardInCluesRoom"))});
        case kInvItemIdent:
            return ButtonOf(window("ItemIdent"));
        case kInvEventForItem:
            return ButtonOf(window("EventForItem"));
        case kInvSearchFinish:
            return ButtonOf(window("SearchFinish"));
        case kInvLocationFinish:
            return ButtonOf(window("LocFinish"));
        case kInvHelpPers:
            return ButtonOf(window("PersonagesHelp"));
        case kInvMultiClick:
            return ButtonOf(window("MessageMultiClick"));
        case kInvOutOfTime:
            return ButtonOf(window("MessageOutOfTime"));
        case kInvSolveConfirm:
            return ButtonOf(window("SolveConfirm"), {answers.solve ? "Yes" : "No"});
        case kInvBonusConfirm:
            return ButtonOf(window("BonusConfirm"), {answers.bonus ? "Yes" : "No"});
        case kInvComics:
            return ButtonOf(m_rig.FindWidget(ScenePlayer::kWindowName), {"next", "finish"});
        case kInvTip:
            return ButtonOf(m_rig.FindWidget(CTipManager::kWindowName), {"close"});
        case kInvInRoom:
        case kInvOnMap:
        case kInvEvidenceRoom:
        case kInvCardRoom:
            if (gui.tips.IsShown())
                return ButtonOf(m_rig.FindWidget(CTipManager::kWindowName), {"close"});
            if (gui.message.IsVisible())
                return ButtonOf(window("Message"), {"Close"});
            return nullptr;
        default:
            return nullptr;
        }
    }

    // The top window of that name, or null.
    const GUI::Widget* window(const char* name) const { return m_rig.FindWidget(name); }

    int X() const { return m_x; }
    int Y() const { return m_y; }

private:
    static const GUI::Widget* anyButton(const GUI::Widget* widget)
    {
        for (const GUI::Widget* child : widget->GetChildren()) {
            if (!child->IsVisible())
                continue;
            if (dynamic_cast<const GUI::ImageButton*>(child) && child->IsEnabled())
                return child;
            if (const GUI::Widget* found = anyButton(child))
                return found;
        }
        return nullptr;
    }
    static const GUI::Widget* firstOf(std::initializer_list<const GUI::Widget*> widgets)
    {
        for (const GUI::Widget* widget : widgets) {
            if (widget)
                return widget;
        }
        return nullptr;
    }
    static std::vector<CSpyItem*> personageItems(CPersonage& personage)
    {
        const auto* inventory = dynamic_cast<const CPersonageInventory*>(&personage.GetInventory());
        return inventory ? std::vector<CSpyItem*>(inventory->GetItems().begin(), inventory->GetItems().end())
                         : std::vector<CSpyItem*>{};
    }

    HeadlessRunningGame& m_rig;
    float m_dt;
    Watch m_watch;
    long m_frames = 0;
    int m_x = 512, m_y = 384;
};

} // namespace model_testing
