// Typing into the edit box and the memo through the recorded input path: an input log of the
// current format (the keyboard's keystrokes, each with its shift, and the characters its layout
// made, several to a frame as a slow frame gathers them) played back by the input server into
// the GUI server, as the game replays a session.
#include "gui_server_fixture.h"

#include "input_script.h"
#include "ox3k/gui/gui_editbox.h"
#include "ox3k/gui/gui_memo.h"
#include "ox3k/platform/key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform;
using testing_support::character;
using testing_support::InputFrame;
using testing_support::InputScript;
using testing_support::keystroke;
using testing_support::ScriptEvent;

constexpr int kShift = 1;

// Frames of keystrokes and characters: the keys of each frame's keystrokes read down in it and
// up in the next (as a press and release inside one frame are latched), unless struck again.
InputScript framesOf(const std::vector<std::vector<ScriptEvent>>& frames)
{
    InputScript script;
    std::set<int> down;
    for (const auto& events : frames) {
        InputFrame frame;
        std::set<int> now;
        for (const ScriptEvent& e : events)
            if (e.kind == ScriptEvent::Keystroke)
                now.insert(e.value);
        for (const int key : down)
            if (!now.count(key))
                frame.keys.push_back({key, false});
        for (const int key : now)
            if (!down.count(key))
                frame.keys.push_back({key, true});
        frame.events = events;
        script.add(frame);
        down = now;
    }
    InputFrame last;
    for (const int key : down)
        last.keys.push_back({key, false});
    script.add(last);
    return script;
}

// A keystroke of a key with the character it types, and with shift the character's capital.
std::vector<ScriptEvent> stroke(int key, char32_t c, bool shift = false)
{
    std::vector<ScriptEvent> out;
    if (shift)
        out.push_back(keystroke(DIK_LSHIFT, kShift));
    out.push_back(keystroke(key, shift ? kShift : 0));
    out.push_back(character(c));
    return out;
}

std::vector<ScriptEvent> join(std::initializer_list<std::vector<ScriptEvent>> parts)
{
    std::vector<ScriptEvent> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The keystrokes of a text of US letters and blanks, shift on the capitals.
std::vector<ScriptEvent> strokes(const std::string& text)
{
    std::vector<ScriptEvent> out;
    for (const char c : text) {
        const bool upper = c >= 'A' && c <= 'Z';
        const char lower = upper ? static_cast<char>(c + 32) : c;
        int key = 0;
        for (int k = 1; k < 0x3A && key == 0; ++k)
            key = testing_support::usCharacter(k) == static_cast<char32_t>(lower) ? k : 0;
        const auto one = stroke(key, static_cast<char32_t>(c), upper);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

std::vector<ScriptEvent> backspaces(int count)
{
    return std::vector<ScriptEvent>(static_cast<std::size_t>(count), keystroke(DIK_BACK));
}

class TypingTest : public gui_testing::ServerTest {
protected:
    // Plays the session at one frame per dt into a box with the focus; the box's text after it.
    std::u16string play(GUI::Editbox& box, const InputScript& script, float dt)
    {
        box.SetArea({10, 10, 300, 40});
        server->GetRoot()->AddChild(&box);
        box.Initialize();
        server->SetFocus(&box);
        const std::string bytes = script.bytes();
        EXPECT_TRUE(input().startPlayback(std::vector<u8>(bytes.begin(), bytes.end())));
        EXPECT_TRUE(input().typesCharacters());
        for (int i = 0; i < 1000 && input().logMode() == aInputServer::LogPlayback; ++i) {
            input().update();
            server->Update(dt);
        }
        EXPECT_EQ(input().logMode(), aInputServer::LogOff);
        server->GetRoot()->RemoveChild(&box);
        return box.GetText();
    }
};

TEST_F(TypingTest, EveryKeystrokeReachesTheBoxOnceInOrderWithItsOwnShift)
{
    struct Case {
        const char* what;
        float dt;
        std::vector<std::vector<ScriptEvent>> frames;
        std::u16string text;
    };
    const Case cases[] = {
        // Keys 150 ms and 300 ms apart, drawn at 3 frames a second: both l's in one frame.
        {"a doubled letter", 1 / 3.0f, {strokes("he"), strokes("ll"), strokes("o")}, u"hello"},
        {"fast typing, shift on the capitals alone", 0.25f,
            {strokes("Alex"), strokes("andra Q"), strokes("uickf"), strokes("inger")}, u"Alexandra Quickfinger"},
        {"a whole name in one frame", 1.0f, {strokes("Ann Lee")}, u"Ann Lee"},
        // 25 letters, then BackSpace 20 times at 9 frames a second, two or three to a frame.
        {"BackSpace at a low frame rate", 1 / 9.0f,
            {strokes("abcdefghijklmnopqrstuvwxy"), backspaces(3), backspaces(2), backspaces(3), backspaces(2),
                backspaces(3), backspaces(2), backspaces(3), backspaces(2)},
            u"abcde"},
        // Another layout's letters, a dead key's accented one: the characters as they came.
        {"a Cyrillic and an accented name", 0.25f,
            {join({stroke(DIK_SEMICOLON, U'Ж', true), stroke(DIK_U, U'у'), stroke(DIK_R, U'к')}),
                join({stroke(DIK_J, U'о'), stroke(DIK_D, U'в')}), strokes(" Zo"), {keystroke(DIK_RBRACKET), keystroke(DIK_E)},
                {character(U'ë')}},
            u"Жуков Zoë"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUI::Editbox box("name");
        EXPECT_EQ(play(box, framesOf(c.frames), c.dt), c.text);
    }
}

TEST_F(TypingTest, TheMemoTakesTheLinesTypedInOneFrame)
{
    GUI::Memo memo("notes");
    const auto frames = framesOf({join({strokes("Hi"), {keystroke(DIK_RETURN)}, strokes("yo")}), join({backspaces(1), strokes("u")})});
    EXPECT_EQ(play(memo, frames, 0.5f), u"Hi\nyu");
}

TEST_F(TypingTest, ATypedNameGoesThroughEveryFrameOfTheSessionHelpers)
{
    InputScript script;
    script.typeText(U"Алёна Zoë");
    script.type({DIK_A, DIK_N, DIK_N});
    GUI::Editbox box("name");
    EXPECT_EQ(play(box, script, 0.02f), u"Алёна Zoëann");
}

} // namespace
