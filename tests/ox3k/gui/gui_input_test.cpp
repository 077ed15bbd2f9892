// The GUI server's frame: mouse buttons with capture, keys to the hotkeys and the focus, the
// GUI's auto-repeat, hover with its enter and leave chains, focus and modifiers.
#include "allocation_counter.h"
#include "gui_server_fixture.h"

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using gui_testing::Lines;

// A widget that writes every input call it gets into a shared journal as "<name> <call>", with
// the button or the key and character where there is one.
class Probe : public GUI::Widget {
public:
    Probe(const std::string& name, Lines& journal, bool focusable = false)
        : Widget(name), m_journal(journal), m_focusable(focusable)
    {
    }
    bool CanTakeFocus() const override { return m_focusable; }

    void OnMouseEnter(GUI::WidgetEventArgs& a) override { note("enter"); Widget::OnMouseEnter(a); }
    void OnMouseLeave(GUI::WidgetEventArgs& a) override { note("leave"); Widget::OnMouseLeave(a); }
    void OnMouseDown(GUI::MouseEventArgs& a) override { note("down " + std::to_string(a.button)); Widget::OnMouseDown(a); }
    void OnMouseUp(GUI::MouseEventArgs& a) override
    {
        note("up " + std::to_string(a.button) + " at " + std::to_string(a.x) + "," + std::to_string(a.y));
        Widget::OnMouseUp(a);
    }
    void OnCaptureEnded(GUI::MouseEventArgs& a) override { note("capture ended"); Widget::OnCaptureEnded(a); }
    void OnMouseWheel(GUI::MouseEventArgs& a) override { note("wheel " + std::to_string(a.wheel)); Widget::OnMouseWheel(a); }
    void OnClick(GUI::MouseEventArgs& a) override { note("click"); Widget::OnClick(a); }
    void OnKeyDown(GUI::KeybEventArgs& a) override { note(key("keydown", a)); Widget::OnKeyDown(a); }
    void OnKeyUp(GUI::KeybEventArgs& a) override { note(key("keyup", a)); Widget::OnKeyUp(a); }
    void OnKeyPress(GUI::KeybEventArgs& a) override
    {
        note("char " + platform::utf16ToUtf8(std::u16string(1, static_cast<char16_t>(a.unicode))));
        Widget::OnKeyPress(a);
    }
    void OnFocusGain(GUI::WidgetEventArgs& a) override { note("focus"); Widget::OnFocusGain(a); }
    void OnFocusLost(GUI::WidgetEventArgs& a) override { note("blur"); Widget::OnFocusLost(a); }

    // Shift, ctrl and alt are written too when set ("+1" for shift).
    bool showModifiers = false;

private:
    void note(const std::string& what) { m_journal.push_back(GetName() + " " + what); }
    std::string key(const char* what, const GUI::KeybEventArgs& a) const
    {
        std::string out = std::string(what) + " " + std::to_string(a.key);
        if (a.character)
            out += std::string(" '") + a.character + "'";
        if (const u32 held = a.modifiers & (GUI::KeyModShift | GUI::KeyModCtrl | GUI::KeyModAlt); held && showModifiers)
            out += " +" + std::to_string(held);
        return out;
    }

    Lines& m_journal;
    bool m_focusable;
};

class ServerInputTest : public gui_testing::ServerTest {
protected:
    // A child of parent (the root when null) at x, y of the given size.
    Probe* add(const std::string& name, int x, int y, int w, int h, GUI::Widget* parent = nullptr, bool focusable = false)
    {
        auto* probe = new Probe(name, journal, focusable);
        probe->SetArea({static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(w), static_cast<u16>(h)});
        (parent ? parent : server->GetRoot())->AddChild(probe);
        return probe;
    }
    // The journal since the last call.
    Lines calls()
    {
        Lines out;
        out.swap(journal);
        return out;
    }

    Lines journal;
};

// Two buttons side by side: A at 10..59, B at 100..149, both 10..39 high.
class ServerTwoButtons : public ServerInputTest {
protected:
    ServerTwoButtons()
    {
        a = add("A", 10, 10, 50, 30);
        b = add("B", 100, 10, 50, 30);
    }
    Probe* a;
    Probe* b;
};

TEST_F(ServerTwoButtons, APressGoesToTheWidgetWhereItWentDown)
{
    struct Case {
        const char* what;
        int restX;   // pointer x (y 20) in the frame before the press
        int pressX;  // pointer x when the left button goes down
        std::vector<platform::InputEvent> events;  // of the press frame
        Lines press; // calls in the press frame
        Lines release;
    };
    const Case cases[] = {
        {"resting on A, pressing there", 20, 20, {}, {"A down 0"}, {"A up 0 at 10,10", "A click"}},
        // A touch, a tablet, a remote desktop: the pointer jumps and presses in one frame.
        {"arriving on A in the press frame", 300, 20, {}, {"A enter", "A down 0"}, {"A up 0 at 10,10", "A click"}},
        {"jumping from A onto B and pressing there", 20, 120, {}, {"A leave", "B enter", "B down 0"},
            {"B up 0 at 20,10", "B click"}},
        // The capture holds the hover: B is entered only after the release.
        {"pressed on A, then moving onto B in the same frame", 20, 120, {platform::buttonDownEvent(0, 30, 20)},
            {"A down 0"}, {"A up 0 at 110,10", "A leave", "B enter"}},
        {"arriving on A and pressing, then moving off it in the same frame", 300, 200, {platform::buttonDownEvent(0, 20, 20)},
            {"A enter", "A down 0"}, {"A up 0 at 190,10", "A leave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(300, 300);
        frame(c.restX, 20);
        calls();
        test.input->events = c.events;
        frame(c.pressX, 20, {0});
        EXPECT_EQ(calls(), c.press);
        frame(c.pressX, 20);
        EXPECT_EQ(calls(), c.release);
    }
}

TEST_F(ServerTwoButtons, DraggingOffGivesNoClickAndNoOtherWidgetIsEnteredUntilTheRelease)
{
    frame(20, 20);
    calls();
    frame(20, 20, {0});
    frame(120, 20, {0});  // over B with the button held
    frame(130, 20, {0});
    EXPECT_EQ(calls(), (Lines{"A down 0"}));
    frame(130, 20);  // released over B: A gets the release with the pointer outside it
    EXPECT_EQ(calls(), (Lines{"A up 0 at 120,10", "A leave", "B enter"}));

    // Dragging back onto A before the release clicks.
    frame(20, 20);
    calls();
    frame(20, 20, {0});
    frame(120, 20, {0});
    frame(30, 20, {0});
    frame(30, 20);
    EXPECT_EQ(calls(), (Lines{"A down 0", "A up 0 at 20,10", "A click"}));
}

TEST_F(ServerTwoButtons, OneButtonPerFrame)
{
    frame(20, 20);
    calls();
    frame(20, 20, {0, 1});  // left and right together: only the left
    frame(20, 20, {0, 1});
    EXPECT_EQ(calls(), (Lines{"A down 0"}));
    frame(20, 20, {1});  // the left goes up: its release only
    EXPECT_EQ(calls(), (Lines{"A up 0 at 10,10", "A click"}));
    frame(20, 20, {1});  // the right, still held, is a new press
    EXPECT_EQ(calls(), (Lines{"A down 1"}));
    frame(20, 20);
    EXPECT_EQ(calls(), (Lines{"A up 1 at 10,10"}));
}

TEST_F(ServerInputTest, NoKeyIsDispatchedWhileAButtonIsHeld)
{
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    server->SetFocus(edit);
    frame(20, 20);
    calls();
    frame(20, 20, {0}, {platform::DIK_Q});         // pressed in the button's press frame
    frame(20, 20, {0}, {platform::DIK_Q, platform::DIK_W});
    frame(20, 20, {0}, {platform::DIK_W});         // Q goes up: never went down for the GUI
    EXPECT_EQ(calls(), (Lines{"E down 0", "E blur", "E focus"}));
    // The release frame is the first without a held button: W is taken there.
    frame(20, 20, {}, {platform::DIK_W});
    EXPECT_EQ(calls(), (Lines{"E up 0 at 10,10", "E click", "E keydown 17 'w'"}));
}

TEST_F(ServerInputTest, KeysPressedInOneFrameReachTheFocusInTheOrderTheyCame)
{
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    server->SetFocus(edit);
    frame(20, 20);
    calls();
    // "j", "a", "b" typed inside one frame: the order of the presses, not of the key codes.
    test.input->events = {platform::keyDownEvent(platform::DIK_J), platform::keyDownEvent(platform::DIK_A),
        platform::keyDownEvent(platform::DIK_B)};
    frame(20, 20, {}, {platform::DIK_A, platform::DIK_B, platform::DIK_J});
    EXPECT_EQ(calls(), (Lines{"E keydown 36 'j'", "E keydown 30 'a'", "E keydown 48 'b'"}));
}

// Input that gives characters on their own: each keystroke of a frame goes out once, in order,
// with its own modifiers and without a character of its own; the characters go out between them
// as "KeyPress".
TEST_F(ServerInputTest, EveryKeystrokeAndCharacterOfAFrameReachesTheFocusInTurn)
{
    using namespace platform;
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    edit->showModifiers = true;
    Probe* save = add("S", 100, 10, 50, 30);
    save->SetHotkey(DIK_F5, 0);
    test.input->typesText = true;
    server->SetFocus(edit);
    frame(20, 20);
    calls();
    struct Case {
        const char* what;
        std::set<int> down;  // the keys down at the end of the frame
        std::vector<InputEvent> events;
        Lines calls;
    };
    const Case cases[] = {
        {"a doubled letter inside one frame", {DIK_L},
            {keyDownEvent(DIK_E), characterEvent(U'e'), keyDownEvent(DIK_L), characterEvent(U'l'), keyDownEvent(DIK_L),
                characterEvent(U'l')},
            {"E keydown 18", "E char e", "E keydown 38", "E char l", "E keydown 38", "E char l"}},
        {"shift on the first letter only", {},
            {keyDownEvent(DIK_LSHIFT, InputShift), keyDownEvent(DIK_A, InputShift), characterEvent(U'A'), keyDownEvent(DIK_L),
                characterEvent(U'l')},
            {"E keydown 42 +1", "E keydown 30 +1", "E char A", "E keydown 38", "E char l", "E keyup 18"}},
        {"BackSpace three times in one frame, with ctrl at the last", {DIK_LCONTROL},
            {keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK), keyDownEvent(DIK_LCONTROL, InputCtrl), keyDownEvent(DIK_BACK, InputCtrl)},
            // (the releases come with the frame's modifiers: ctrl is down at its end)
            {"E keydown 14", "E keydown 14", "E keydown 29 +2", "E keydown 14 +2", "E keyup 30 +2", "E keyup 38 +2", "E keyup 42 +2"}},
        {"letters of other layouts", {},
            {characterEvent(U'Ж'), characterEvent(U'ë'), characterEvent(U'\u00FF')},
            {"E char Ж", "E char ë", "E char ÿ", "E keyup 14", "E keyup 29"}},
        {"a hotkey takes its keystroke and its character", {},
            {keyDownEvent(DIK_F5), characterEvent(U'x'), keyDownEvent(DIK_X), characterEvent(U'x')},
            {"S click", "E keydown 45", "E char x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test.input->events = c.events;
        frame(20, 20, {}, c.down);
        EXPECT_EQ(calls(), c.calls);
    }
    // Characters typed while a button is held still come; the keystroke waits for the release.
    frame(20, 20);
    calls();
    test.input->events = {keyDownEvent(DIK_Q), characterEvent(U'q')};
    frame(20, 20, {0}, {DIK_Q});
    frame(20, 20, {}, {DIK_Q});
    EXPECT_EQ(calls(), (Lines{"E down 0", "E blur", "E focus", "E char q", "E up 0 at 10,10", "E click", "E keydown 16"}));
}

TEST_F(ServerInputTest, KeyUpReachesTheFocusWhileAButtonIsHeld)
{
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    add("O", 100, 10, 50, 30);
    server->SetFocus(edit);
    frame(120, 20, {}, {platform::DIK_W});
    frame(120, 20, {0}, {platform::DIK_W});  // a press on a widget that cannot take the focus
    frame(120, 20, {0});
    EXPECT_EQ(calls(), (Lines{"E focus", "E keydown 17 'w'", "O enter", "O down 0", "E keyup 17 'w'"}));
}

TEST_F(ServerInputTest, AHotkeyTakesThePressAndTheFocusStillGetsRepeatsAndTheUp)
{
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    Probe* save = add("S", 100, 10, 50, 30);
    save->SetHotkey(platform::DIK_S, GUI::KeyModCtrl);
    server->SetFocus(edit);
    calls();

    frame(0, 0, {}, {platform::DIK_S});  // no ctrl: the focus types
    frame(0, 0);
    EXPECT_EQ(calls(), (Lines{"E keydown 31 's'", "E keyup 31 's'"}));

    frame(0, 0, {}, {platform::DIK_LCONTROL}, 0.02f);
    frame(0, 0, {}, {platform::DIK_LCONTROL, platform::DIK_S}, 0.1f);
    EXPECT_EQ(calls(), (Lines{"E keydown 29", "S click"}));
    frame(0, 0, {}, {platform::DIK_LCONTROL, platform::DIK_S}, 0.1f);
    frame(0, 0, {}, {platform::DIK_LCONTROL, platform::DIK_S}, 0.15f);  // 0.35 s since the press
    EXPECT_EQ(calls(), (Lines{"E keydown 31 's'"}));
    frame(0, 0, {}, {platform::DIK_LCONTROL});
    EXPECT_EQ(calls(), (Lines{"E keyup 31 's'"}));
}

TEST_F(ServerInputTest, HeldKeysRepeatAfterTheDelayThenAtTheRate)
{
    struct Case {
        const char* what;
        float delay, rate;
        std::vector<float> dts;     // frame times; the key goes down in the first
        std::vector<int> downs;     // the 1-based frames with a "keydown"
    };
    // Frame times of 1/32 s add up exactly; 0.3 s is reached in frame 10 (0.3125 s), then
    // 0.05 s in frame 12 (2/32 s), leaving 0.0125 s: frames 14, 15 and 17 follow.
    const std::vector<float> thirtySeconds(17, 1.0f / 32);
    const Case cases[] = {
        {"the defaults", 0.3f, 0.05f, thirtySeconds, {1, 10, 12, 14, 15, 17}},
        {"long frames: at most one repeat per frame", 0.3f, 0.05f, {0.01f, 0.5f, 0.5f, 0.5f}, {1, 2, 3, 4}},
        {"a delay of 0.25 s and a rate of 0.125 s", 0.25f, 0.125f, {0.125f, 0.125f, 0.0625f, 0.0625f, 0.125f, 0.25f}, {1, 2, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
        edit->SetAutoRepeatDelay(c.delay);
        edit->SetAutoRepeatRate(c.rate);
        server->SetFocus(edit);
        calls();
        std::vector<int> downs;
        for (std::size_t i = 0; i < c.dts.size(); ++i) {
            frame(0, 0, {}, {platform::DIK_A}, c.dts[i]);
            for (const std::string& line : calls())
                if (line == "E keydown 30 'a'")
                    downs.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(downs, c.downs);
        frame(0, 0);
        server->SetFocus(nullptr);
        server->GetRoot()->RemoveChild(edit);
        delete edit;
    }
}

TEST_F(ServerInputTest, AHeldButtonRepeatsOnlyOnAnAutoRepeatWidgetUnderThePointer)
{
    Probe* arrow = add("R", 10, 10, 50, 30);
    arrow->SetMouseAutoRepeat(true);
    add("P", 100, 10, 50, 30);
    frame(20, 20);
    calls();
    frame(20, 20, {0}, {}, 0.25f);
    frame(20, 20, {0}, {}, 0.25f);  // 0.5 s
    frame(20, 20, {0}, {}, 0.03f);
    frame(20, 20, {0}, {}, 0.03f);  // 0.06 s past the first repeat
    frame(200, 20, {0}, {}, 0.1f);  // off the widget: no repeat
    frame(200, 20);
    EXPECT_EQ(calls(), (Lines{"R down 0", "R down 0", "R down 0", "R up 0 at 190,10", "R leave"}));

    frame(120, 20);
    calls();
    frame(120, 20, {0}, {}, 0.5f);
    frame(120, 20, {0}, {}, 0.5f);
    frame(120, 20);
    EXPECT_EQ(calls(), (Lines{"P down 0", "P up 0 at 20,10", "P click"}));
}

TEST_F(ServerInputTest, EnterAndLeaveChainsSpareTheCommonAncestors)
{
    auto root = [this] { return server->GetRoot(); };
    Probe* window = add("W", 100, 100, 200, 100);
    add("C1", 10, 10, 50, 50, window);
    add("C2", 100, 10, 50, 50, window);
    struct Step {
        int x, y;
        Lines calls;
    };
    const Step steps[] = {
        {120, 120, {"W enter", "C1 enter"}},  // from nothing: every level (the root too, see below)
        {220, 120, {"C1 leave", "C2 enter"}},
        {190, 180, {"C2 leave"}},                // the window's empty area
        {500, 400, {"W leave"}},                 // off everything: the root is left as well
        {190, 180, {"W enter"}},
    };
    for (const Step& s : steps) {
        frame(s.x, s.y);
        EXPECT_EQ(calls(), s.calls) << s.x << "," << s.y;
    }
    // The root, not a probe, keeps its hovered flag through the same calls.
    EXPECT_TRUE(root()->IsHovered());
    frame(500, 400);
    EXPECT_FALSE(root()->IsHovered());
    EXPECT_FALSE(window->IsHovered());
}

TEST_F(ServerInputTest, AChainDeeperThanAnyScreenEntersAndLeavesInOrder)
{
    // 40 levels, each filling its parent: every one is under the pointer.
    GUI::Widget* parent = nullptr;
    Lines enters, leaves;
    for (int level = 0; level < 40; ++level) {
        const std::string name = "D" + std::to_string(level);
        parent = add(name, level == 0 ? 100 : 0, level == 0 ? 100 : 0, 100, 100, parent);
        enters.push_back(name + " enter");
        leaves.push_back(name + " leave");
    }
    frame(500, 400);
    calls();
    frame(150, 150);
    EXPECT_EQ(calls(), enters);
    EXPECT_EQ(server->GetHoverWidget(), parent);
    frame(500, 400);
    EXPECT_EQ(calls(), leaves);
}

// A game's play screen sees the pointer cross its widgets in every frame: moving the hover from
// widget to widget, through their common ancestors and off them, needs nothing new once warm.
TEST_F(ServerInputTest, MovingTheHoverBetweenWidgetsAllocatesNothing)
{
    auto* window = new GUI::Widget("W");
    window->SetArea({100, 100, 200, 100});
    server->GetRoot()->AddChild(window);
    for (const i16 x : {10, 100}) {
        auto* child = new GUI::Widget("C" + std::to_string(x));
        child->SetArea({x, 10, 50, 50});
        window->AddChild(child);
    }
    const std::pair<int, int> path[] = {{120, 120}, {220, 120}, {190, 180}, {500, 400}, {220, 120}, {120, 120}};
    auto walk = [&] {
        for (const auto& [x, y] : path)
            frame(x, y);
    };
    walk();
    testing_support::AllocationCounter counter;
    walk();
    counter.stop();
    if (!counter.available())
        GTEST_SKIP() << "this build cannot count allocations";
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(server->GetHoverWidget(), window->GetChild("C10", false));
}

TEST_F(ServerInputTest, StaticAndDisabledWidgetsInThePointersWay)
{
    Probe* button = add("B", 10, 10, 50, 30);
    Probe* label = add("L", 10, 10, 50, 30);  // in front of the button
    label->SetStatic(true);
    frame(20, 20);
    EXPECT_EQ(server->GetHoverWidget(), button);

    // A disabled widget under the pointer makes no hover widget and gets no press.
    label->SetStatic(false);
    label->SetEnabled(false);
    calls();
    frame(21, 20);
    EXPECT_EQ(server->GetHoverWidget(), nullptr);
    frame(21, 20, {0});
    frame(21, 20);
    EXPECT_EQ(calls(), (Lines{"B leave"}));

    // A child under a disabled parent counts as disabled too.
    Probe* panel = add("Pn", 200, 200, 100, 100);
    Probe* inner = add("In", 10, 10, 20, 20, panel);
    panel->SetEnabled(false);
    frame(215, 215);
    EXPECT_EQ(server->GetHoverWidget(), nullptr);
    panel->SetEnabled(true);
    frame(216, 215);
    EXPECT_EQ(server->GetHoverWidget(), inner);
}

TEST_F(ServerInputTest, ACaptureHolderDisabledWhileTheButtonIsDownGetsNoUpAndNoClick)
{
    Probe* slider = add("S", 10, 10, 50, 30);
    frame(20, 20);
    frame(20, 20, {0});
    calls();
    slider->SetEnabled(false);
    frame(25, 20, {0});
    frame(25, 20);
    EXPECT_EQ(calls(), (Lines{"S capture ended", "S leave"}));
    EXPECT_EQ(server->GetPressedButton(), GUI::Server::NoButton);
}

TEST_F(ServerInputTest, SetFocus)
{
    Probe* e1 = add("E1", 10, 10, 50, 30, nullptr, true);
    Probe* e2 = add("E2", 100, 10, 50, 30, nullptr, true);
    Probe* label = add("L", 200, 10, 50, 30);
    server->SetFocus(e1);
    server->SetFocus(label);  // refused
    server->SetFocus(e1);     // again: lost, then gained
    EXPECT_EQ(calls(), (Lines{"E1 focus", "E1 blur", "E1 focus"}));
    EXPECT_EQ(server->GetFocusWidget(), e1);

    // A key held across a change of focus reaches the new focus as a new press.
    frame(0, 0, {}, {platform::DIK_X});
    server->SetFocus(e2);
    frame(0, 0, {}, {platform::DIK_X});
    EXPECT_EQ(calls(), (Lines{"E1 keydown 45 'x'", "E1 blur", "E2 focus", "E2 keydown 45 'x'"}));

    // A disabled focus keeps the focus but gets no keys; a hidden one still does.
    e2->SetEnabled(false);
    frame(0, 0, {}, {platform::DIK_X});
    frame(0, 0);
    e2->SetEnabled(true);
    e2->SetVisible(false);
    frame(0, 0, {}, {platform::DIK_Y});
    frame(0, 0);
    EXPECT_EQ(calls(), (Lines{"E2 keydown 21 'y'", "E2 keyup 21 'y'"}));
    EXPECT_EQ(server->GetFocusWidget(), e2);

    server->SetFocus(nullptr);
    EXPECT_EQ(calls(), (Lines{"E2 blur"}));
}

TEST_F(ServerInputTest, ModifiersAndCharacters)
{
    Probe* edit = add("E", 10, 10, 50, 30, nullptr, true);
    server->SetFocus(edit);
    calls();
    struct Case {
        std::set<int> held;  // down before the key
        bool capsLock;
        int key;
        const char* keydown;
        u32 modifiers;
    };
    const Case cases[] = {
        {{}, false, platform::DIK_A, "E keydown 30 'a'", 0},
        {{platform::DIK_LSHIFT}, false, platform::DIK_A, "E keydown 30 'A'", GUI::KeyModShift},
        {{platform::DIK_RSHIFT}, true, platform::DIK_A, "E keydown 30 'a'", GUI::KeyModShift | GUI::KeyModCapsLock},
        {{}, true, platform::DIK_A, "E keydown 30 'A'", GUI::KeyModCapsLock},
        {{platform::DIK_LSHIFT}, true, platform::DIK_1, "E keydown 2 '!'", GUI::KeyModShift | GUI::KeyModCapsLock},
        {{platform::DIK_RCONTROL, platform::DIK_RMENU}, false, platform::DIK_A, "E keydown 30 'a'", GUI::KeyModCtrl | GUI::KeyModAlt},
        {{platform::DIK_LMENU}, false, platform::DIK_NUMPAD1, "E keydown 79", GUI::KeyModAlt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keydown);
        locks.capsLock = c.capsLock;
        frame(0, 0, {}, c.held);
        calls();
        std::set<int> all = c.held;
        all.insert(c.key);
        frame(0, 0, {}, all);
        EXPECT_EQ(calls(), (Lines{c.keydown}));
        EXPECT_EQ(server->GetModifiers(), c.modifiers);
        frame(0, 0);
        calls();
    }
}

// The lock keys come with the input server's frame, so a recorded input log brings them back
// into the GUI's modifiers when it is played, whatever the keyboard says meanwhile.
TEST_F(ServerInputTest, LockKeysReplayFromARecordedInputLog)
{
    struct Frame {
        platform::LockKeys locks;
        u32 modifiers;
    };
    const Frame frames[] = {
        {{true, false, false}, GUI::KeyModCapsLock},
        {{true, true, false}, GUI::KeyModCapsLock | GUI::KeyModNumLock},
        {{false, true, true}, GUI::KeyModNumLock | GUI::KeyModScrollLock},
        {{false, false, false}, 0},
    };
    input().startRecording();
    for (const Frame& f : frames) {
        locks = f.locks;
        frame(0, 0);
        EXPECT_EQ(server->GetModifiers(), f.modifiers);
    }
    ASSERT_TRUE(input().startPlayback(input().logData()));
    locks = {true, true, true};
    for (const Frame& f : frames) {
        frame(0, 0);
        EXPECT_EQ(server->GetModifiers(), f.modifiers);
    }
    EXPECT_EQ(input().logMode(), aInputServer::LogOff);
    frame(0, 0);
    EXPECT_EQ(server->GetModifiers(), GUI::KeyModCapsLock | GUI::KeyModNumLock | GUI::KeyModScrollLock);
}

TEST_F(ServerInputTest, WheelAndDestroyedHoverWidget)
{
    Probe* list = add("L", 10, 10, 50, 30);
    frame(20, 20);
    calls();
    frame(20, 20, {}, {}, 0.02f, -240);
    EXPECT_EQ(calls(), (Lines{"L wheel -2.000000"}));

    // A widget going away clears focus and hover without events; nothing reaches it later.
    server->GetRoot()->RemoveChild(list);
    delete list;
    EXPECT_EQ(server->GetHoverWidget(), nullptr);
    frame(21, 20, {0});
    frame(21, 20);
    EXPECT_EQ(calls(), Lines{});
}

} // namespace
