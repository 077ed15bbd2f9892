/*
 * Tests the text edit box by calling its handlers and setters directly and then reading back its
 * text, cursor, selection and events. Most tests put a box into a known state with place() and
 * send it keys with press(), which works out the character of a key and passes both to the box.
 * The clipboard and the keyboard layout are replaced for the length of a test by objects it
 * controls. Widths come from a font built in memory with round numbers, and only the drawing tests
 * at the end render pixels and read them back.
 */
#include "ox3k/gui/gui_editbox.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gui/gui_keys.h"
#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/keyboard.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/gui/gui_server.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using GUI::Editbox;
using namespace platform;

constexpr u32 kShift = GUI::KeyModShift;
constexpr u32 kCtrl = GUI::KeyModCtrl;

// Widens byte by byte, so it is right for ASCII only; other expected texts are written as u""
// literals.
std::u16string boxText(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Modifiers default to none, so {DIK_BACK} in the tables is the plain key.
struct Key {
    int code;
    u32 modifiers = 0;
};

// Presses a key as the GUI server would: its US character comes with it.
GUI::KeybEventArgs press(Editbox& box, Key key)
{
    GUI::KeybEventArgs args;
    args.window = &box;
    args.key = key.code;
    args.modifiers = key.modifiers;
    // The character is filled in for ctrl combinations too, which is how ctrl+C can type a "c"
    // when the clipboard keys are off.
    args.character = GUI::KeyToChar(key.code, key.modifiers);
    box.OnKeyDown(args);
    // The arguments are returned as the box left them, so a test can see a character that the box
    // replaced.
    return args;
}

// A box holding the text with the cursor and the selection placed directly.
void place(Editbox& box, const std::string& text, u32 cursor, u32 selStart, u32 selEnd)
{
    // The selection runs from selStart up to but not including selEnd: 1 and 4 in "abcdef" select
    // "bcd". Equal values mean that nothing is selected.
    box.SetText(boxText(text));
    box.SetSelection(selStart, selEnd);
    box.SetCursorPos(cursor);
}

// Records how often an event was launched.
struct Counter {
    bool onEvent(const GUI::EventArgs&)
    {
        ++count;
        return true;
    }
    int count = 0;
};

// A measuring font: letters 10 wide, the space 5, '|' 2, no spacing. The atlas is never read.
// Made on the engine's null graph server (started when it has none yet).
std::unique_ptr<aFont> boxMetricFont(testing_support::TestEngine& engine)
{
    // An engine that already has a graph server keeps it; starting graphics is left to the first
    // font.
    if (!engine.engine.graph())
        engine.startGraphics(64, 48);
    // A character line is the code in hexadecimal, then x, y, width and height of the glyph on the
    // texture: 20 is the space, 5 wide, and 7c is '|', 2 wide. '|' matters because it is the
    // cursor whose width the scroll and width tests count.
    std::string text = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 0\n"
                       "[Charlist]\n20 = 0 0 5 10 0 0\n7c = 0 0 2 10 0 0\n";
    for (char c = 'a'; c <= 'z'; ++c) {
        // %x writes the letter's code as the list wants it, 61 for 'a'.
        char line[32];
        std::snprintf(line, sizeof line, "%x = 0 0 10 10 0 0\n", c);
        text += line;
    }
    aOptionsFile description;
    description.loadText(text.data(), static_cast<u32>(text.size()), "mem/font.ini");
    return std::make_unique<aFont>(engine.graph(), description, "mem/font.ini");
}

// ---------------------------------------------------------------------------------------------
// Editing keys.

TEST(EditboxKeys, WordMovesAndSelections)
{
    struct Case {
        const char* name;
        std::string text;
        // With a selection, the end away from the cursor is the anchor that shift moves keep.
        // Cursor 3 with selection 3 to 5 is anchored at 5: three shift+Rights take the cursor over
        // 4 and 5 to 6, and the selection turns round to 5 to 6.
        u32 cursor, selStart, selEnd;
        std::vector<Key> keys;
        std::string wantText;
        u32 wantCursor, wantStart, wantEnd;
    };
    // Going back, a word move first skips blanks and then letters: from 9 in "foo bar  " it passes
    // the blanks to 7 and the word to 4. Going forward, it skips the rest of the word and then the
    // blanks, so ctrl+Right from 0 in "foo bar" stops at 4. A plain Left with a selection steps
    // one from the cursor, 5 to 4, and does not jump to the selection's start.
    const Case cases[] = {
        {"ctrl+Backspace takes the word and its trailing blanks", "foo bar  ", 9, 9, 9, {{DIK_BACK, kCtrl}}, "foo ", 4, 4, 4},
        {"ctrl+Backspace inside the first word", "foo bar", 2, 2, 2, {{DIK_BACK, kCtrl}}, "o bar", 0, 0, 0},
        {"ctrl+Delete takes the word and the blank", "foo bar", 0, 0, 0, {{DIK_DELETE, kCtrl}}, "bar", 0, 0, 0},
        {"ctrl+Delete in the last word runs to the end", "foo bar", 5, 5, 5, {{DIK_DELETE, kCtrl}}, "foo b", 5, 5, 5},
        {"Backspace", "abc", 2, 2, 2, {{DIK_BACK}}, "ac", 1, 1, 1},
        {"Backspace at the start", "abc", 0, 0, 0, {{DIK_BACK}}, "abc", 0, 0, 0},
        {"Delete", "abc", 1, 1, 1, {{DIK_DELETE}}, "ac", 1, 1, 1},
        {"Delete at the end", "abc", 3, 3, 3, {{DIK_DELETE}}, "abc", 3, 3, 3},
        {"Backspace removes the selection", "abcdef", 4, 1, 4, {{DIK_BACK}}, "aef", 1, 1, 1},
        {"ctrl+Delete removes the selection only", "ab cd ef", 5, 1, 5, {{DIK_DELETE, kCtrl}}, "a ef", 1, 1, 1},
        {"shift+Left twice, then shift+Right", "abcdefg", 5, 5, 5,
            {{DIK_LEFT, kShift}, {DIK_LEFT, kShift}, {DIK_RIGHT, kShift}}, "abcdefg", 4, 4, 5},
        {"shift+Left twice", "abcdefg", 5, 5, 5, {{DIK_LEFT, kShift}, {DIK_LEFT, kShift}}, "abcdefg", 3, 3, 5},
        {"shift+Right past the anchor", "abcdefg", 3, 3, 5, {{DIK_RIGHT, kShift}, {DIK_RIGHT, kShift}, {DIK_RIGHT, kShift}},
            "abcdefg", 6, 5, 6},
        {"Left collapses the selection", "abcdefg", 5, 2, 5, {{DIK_LEFT}}, "abcdefg", 4, 4, 4},
        {"Right at the end stays", "abc", 3, 3, 3, {{DIK_RIGHT}}, "abc", 3, 3, 3},
        {"ctrl+Left by words", "foo bar baz", 11, 11, 11, {{DIK_LEFT, kCtrl}, {DIK_LEFT, kCtrl}}, "foo bar baz", 4, 4, 4},
        {"ctrl+Right by words", "foo  bar baz", 0, 0, 0, {{DIK_RIGHT, kCtrl}, {DIK_RIGHT, kCtrl}, {DIK_RIGHT, kCtrl}},
            "foo  bar baz", 12, 12, 12},
        {"ctrl+shift+Right selects a word", "foo bar", 0, 0, 0, {{DIK_RIGHT, kCtrl | kShift}}, "foo bar", 4, 0, 4},
        {"shift+Home then shift+End", "abcdefg", 5, 5, 5, {{DIK_HOME, kShift}, {DIK_END, kShift}}, "abcdefg", 7, 5, 7},
        {"shift+End from the selection end", "abcdefg", 4, 2, 4, {{DIK_END, kShift}}, "abcdefg", 7, 2, 7},
        {"Home collapses at the start", "abcdefg", 5, 2, 5, {{DIK_HOME}}, "abcdefg", 0, 0, 0},
        {"End collapses at the end", "abcdefg", 2, 2, 5, {{DIK_END}}, "abcdefg", 7, 7, 7},
        {"typing replaces the selection", "abcdef", 4, 1, 4, {{DIK_Q}}, "aqef", 2, 2, 2},
    };
    for (const Case& c : cases) {
        // Each case gets a new box, so no cursor, selection or text carries over.
        Editbox box("e");
        place(box, c.text, c.cursor, c.selStart, c.selEnd);
        for (const Key& key : c.keys)
            press(box, key);
        EXPECT_EQ(box.GetText(), boxText(c.wantText)) << c.name;
        EXPECT_EQ(box.GetCursorPos(), c.wantCursor) << c.name;
        EXPECT_EQ(box.GetSelectionStart(), c.wantStart) << c.name;
        EXPECT_EQ(box.GetSelectionEnd(), c.wantEnd) << c.name;
    }
}

TEST(EditboxKeys, TypingLaunchesTextPositionAndKeyEvents)
{
    Editbox box("e");
    Counter text, position, keys;
    // The bound handlers stay owned by these locals while the box is given bare pointers, so they
    // have to live for as long as keys are pressed.
    auto onText = GUI::bindMember(&text, &Counter::onEvent);
    auto onPosition = GUI::bindMember(&position, &Counter::onEvent);
    auto onKey = GUI::bindMember(&keys, &Counter::onEvent);
    box.SubscribeEvent("TextChanged", onText.get());
    box.SubscribeEvent("PositionChanged", onPosition.get());
    box.SubscribeEvent("KeyDown", onKey.get());

    press(box, {DIK_Q});
    press(box, {DIK_SPACE});
    press(box, {DIK_RETURN}); // no character: dropped, but still a key
    EXPECT_EQ(box.GetText(), u"q ");
    EXPECT_EQ(text.count, 2);
    EXPECT_EQ(position.count, 2);
    EXPECT_EQ(keys.count, 3);
    press(box, {DIK_RIGHT}); // already at the end: no move
    EXPECT_EQ(position.count, 2);
}

// A "TextChanged" handler that takes a typed character back out (a name that cannot hold it)
// leaves the cursor where it was, before the next character, not one past it.
TEST(EditboxKeys, ACharacterTheTextChangedHandlerTakesOutLeavesTheCursorWhereItWas)
{
    struct Refuser {
        GUI::Editbox* box = nullptr;
        bool onEvent(const GUI::EventArgs&)
        {
            std::u16string text = box->GetText();
            // The text is set only when a q was found, so a launch nested inside SetText would
            // find nothing more to remove and end there.
            if (const std::size_t at = text.find(u'q'); at != std::u16string::npos) {
                text.erase(at, 1);
                box->SetText(text);
            }
            return true;
        }
    };
    Editbox box("e");
    Refuser refuser{&box};
    auto onText = GUI::bindMember(&refuser, &Refuser::onEvent);
    box.SubscribeEvent("TextChanged", onText.get());
    place(box, "abcd", 2, 2, 2);
    // The text passes through "abqcd" and is back to "abcd" when the key press ends. A cursor at 3
    // would then stand behind the c; merely clamping it to the text's length would not notice, as
    // 3 is still inside.
    press(box, {DIK_Q});
    EXPECT_EQ(box.GetText(), u"abcd");
    EXPECT_EQ(box.GetCursorPos(), 2u);
    // A letter the handler lets through moves the cursor as usual, so only the refused one is
    // undone.
    press(box, {DIK_W});
    EXPECT_EQ(box.GetText(), u"abwcd");
    EXPECT_EQ(box.GetCursorPos(), 3u);
    // At the end too.
    place(box, "abcd", 4, 4, 4);
    // Here a cursor moved on to 5 would lie beyond the four characters.
    press(box, {DIK_Q});
    EXPECT_EQ(box.GetCursorPos(), 4u);
}

TEST(EditboxKeys, ClipboardKeysNeedAllowCopyPaste)
{
    MemoryClipboard clipboard;
    // Declared after the clipboard it installs, so it is destroyed first and never refers to a
    // dead one.
    ScopedClipboard scoped(clipboard);
    clipboard.contents = u"zz";
    Editbox box("e");
    // All of "ab" is selected, so the c replaces it and the other two letters follow. Had ctrl+V
    // pasted, "zz" would show up in the text.
    place(box, "ab", 2, 0, 2);
    press(box, {DIK_C, kCtrl});
    press(box, {DIK_V, kCtrl});
    press(box, {DIK_A, kCtrl});
    EXPECT_EQ(box.GetText(), u"cva"); // each key typed its letter over the selection
    EXPECT_EQ(clipboard.writes, 0);
}

TEST(EditboxKeys, SelectAllCopyCutAndPaste)
{
    MemoryClipboard clipboard;
    ScopedClipboard scoped(clipboard);
    Editbox box("e");
    // The clipboard keys are off until this is set, as the test above shows.
    box.SetAllowCopyPaste(true);
    place(box, "hello world", 0, 0, 0);

    // Select all also moves the cursor to the end of the text.
    press(box, {DIK_A, kCtrl});
    EXPECT_EQ(box.GetSelectionStart(), 0u);
    EXPECT_EQ(box.GetSelectionEnd(), 11u);
    EXPECT_EQ(box.GetCursorPos(), 11u);

    box.SetSelection(6, 11);
    press(box, {DIK_C, kCtrl});
    EXPECT_EQ(clipboard.contents, u"world");
    EXPECT_EQ(box.GetText(), u"hello world");

    // Characters 0 to 5 are "hello " with its blank. After the cut the cursor has to stand where
    // the cut text began.
    box.SetSelection(0, 6);
    press(box, {DIK_X, kCtrl});
    EXPECT_EQ(clipboard.contents, u"hello ");
    EXPECT_EQ(box.GetText(), u"world");
    EXPECT_EQ(box.GetCursorPos(), 0u);

    // Moves the cursor behind "world", so the paste appends.
    press(box, {DIK_END});
    press(box, {DIK_V, kCtrl});
    EXPECT_EQ(box.GetText(), u"worldhello ");
}

// Copy and cut with nothing selected leave both the clipboard and the text alone: a cut does not
// fall through to deleting the next word.
TEST(EditboxKeys, CopyAndCutWithoutSelectionChangeNothing)
{
    for (const int code : {DIK_C, DIK_X}) {
        MemoryClipboard clipboard;
        ScopedClipboard scoped(clipboard);
        clipboard.contents = u"keep";
        Editbox box("e");
        box.SetAllowCopyPaste(true);
        place(box, "foo bar", 0, 0, 0);
        press(box, {code, kCtrl});
        EXPECT_EQ(clipboard.contents, u"keep") << code;
        // The write count also catches a write that happens to store the same text again.
        EXPECT_EQ(clipboard.writes, 0) << code;
        EXPECT_EQ(box.GetText(), u"foo bar") << code;
        EXPECT_EQ(box.GetCursorPos(), 0u) << code;
    }
}

TEST(EditboxKeys, CutKeepsTheTextWhenTheClipboardRefusesIt)
{
    MemoryClipboard clipboard;
    ScopedClipboard scoped(clipboard);
    // Makes the copy half of the cut fail. The box may delete only after the clipboard took the
    // text, or the text would be lost in both places.
    clipboard.writable = false;
    Editbox box("e");
    box.SetAllowCopyPaste(true);
    place(box, "secret", 6, 0, 6);
    press(box, {DIK_X, kCtrl});
    EXPECT_EQ(box.GetText(), u"secret");
    EXPECT_EQ(box.GetSelectionEnd(), 6u);
}

// The text replaced from outside leaves the cursor and selection beyond its end; every operation
// must work on them brought within the text, not only focus gain.
TEST(EditboxKeys, CursorAndSelectionPastAShortenedTextAreClampedOnUse)
{
    struct Case {
        const char* name;
        std::function<void(Editbox&)> act;
        std::string wantText;
        u32 wantCursor, wantStart, wantEnd;
    };
    // Cursor 7 and selection 3 to 7 all come down to 2 in "ab", which leaves an empty selection at
    // the end. Backspace therefore removes only the b, shift+Left selects 1 to 2, and ctrl+X has
    // nothing to cut.
    const Case cases[] = {
        {"Backspace", [](Editbox& b) { press(b, {DIK_BACK}); }, "a", 1, 1, 1},
        {"Delete", [](Editbox& b) { press(b, {DIK_DELETE}); }, "ab", 2, 2, 2},
        {"typing", [](Editbox& b) { press(b, {DIK_Q}); }, "abq", 3, 3, 3},
        {"Left", [](Editbox& b) { press(b, {DIK_LEFT}); }, "ab", 1, 1, 1},
        {"shift+Left", [](Editbox& b) { press(b, {DIK_LEFT, kShift}); }, "ab", 1, 1, 2},
        {"ctrl+Left", [](Editbox& b) { press(b, {DIK_LEFT, kCtrl}); }, "ab", 0, 0, 0},
        {"shift+Home", [](Editbox& b) { press(b, {DIK_HOME, kShift}); }, "ab", 0, 0, 2},
        {"ctrl+Backspace", [](Editbox& b) { press(b, {DIK_BACK, kCtrl}); }, "", 0, 0, 0},
        {"DeleteSelection", [](Editbox& b) { b.DeleteSelection(); }, "ab", 2, 2, 2},
        {"InsertChar", [](Editbox& b) { b.InsertChar(u'z'); }, "abz", 3, 3, 3},
        {"Paste", [](Editbox& b) { b.Paste(); }, "abpp", 4, 4, 4},
        {"ctrl+X", [](Editbox& b) { press(b, {DIK_X, kCtrl}); }, "ab", 2, 2, 2},
    };
    for (const Case& c : cases) {
        MemoryClipboard clipboard;
        ScopedClipboard scoped(clipboard);
        clipboard.contents = u"pp";
        Editbox box("e");
        box.SetAllowCopyPaste(true);
        place(box, "abcdefgh", 7, 3, 7);
        // SetText alone leaves the cursor and selection where they were, which makes the stale
        // state under test.
        box.SetText(u"ab");
        c.act(box);
        EXPECT_EQ(box.GetText(), boxText(c.wantText)) << c.name;
        EXPECT_EQ(box.GetCursorPos(), c.wantCursor) << c.name;
        EXPECT_EQ(box.GetSelectionStart(), c.wantStart) << c.name;
        EXPECT_EQ(box.GetSelectionEnd(), c.wantEnd) << c.name;
        EXPECT_EQ(clipboard.contents, u"pp") << c.name; // the clamped selection is empty
    }
}

TEST(EditboxKeys, ScrollKeepsTheCursorInside)
{
    // Declared before the font and the box, so the box is destroyed before its font, and the font
    // before the graph server it was made on.
    testing_support::TestEngine engine;
    const auto font = boxMetricFont(engine);
    Editbox box("e");
    box.SetFont(font.get());
    box.SetSize(30, 10);
    // With a length limit the width no longer stops the typing. Without one, a box 30 wide would
    // refuse the third letter, as 20 + 2 + 10 is 32, and the text could never outgrow the box.
    box.SetMaxLength(100);
    for (int i = 0; i < 5; ++i)
        press(box, {DIK_Q});
    // Five letters and the cursor take 52 in a box of 30, so the text shifts left by 22 and the
    // cursor ends flush with the right edge.
    EXPECT_FLOAT_EQ(box.GetScrollOffset(), 30.0f - 50.0f - 2.0f);
    // The cursor is now at 40 in the text, which shows at 40 - 22 = 18 in the box, so there is no
    // need to scroll.
    press(box, {DIK_LEFT});
    EXPECT_FLOAT_EQ(box.GetScrollOffset(), -22.0f); // still inside: unchanged
    // At the start of the text the cursor would show at -22, so the offset has to return to 0.
    press(box, {DIK_HOME});
    EXPECT_FLOAT_EQ(box.GetScrollOffset(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Filter, case and limits.

TEST(EditboxFilter, CaseCharsetAndLengthLimits)
{
    struct Case {
        const char* name;
        int charCase;
        // Null and "" differ: null leaves the default set in place, while "" allows no single-byte
        // character at all.
        const char* charset; // null: the default set
        int maxLength;
        std::u16string typed;
        std::u16string want;
        int refusedAt; // index of the first InsertChar answering false, -1 for none
    };
    // A character outside the set is dropped but InsertChar still answers true; it answers false
    // only when the box is full, as for the sixth letter, index 5, with length 5. Characters above
    // U+00FF skip the set, so "digits only" keeps the Cyrillic б but drops é, which is U+00E9.
    // Dropped characters do not count towards the length.
    const Case cases[] = {
        {"upper", Editbox::CaseUpper, nullptr, 0, u"aа zZ", u"AА ZZ", -1},
        {"lower", Editbox::CaseLower, nullptr, 0, u"AА zZ", u"aа zz", -1},
        {"as typed", Editbox::CaseAsTyped, nullptr, 0, u"aАzZ", u"aАzZ", -1},
        {"upper leaves other letters", Editbox::CaseUpper, nullptr, 0, u"ёé@", u"ёé@", -1},
        {"digits only", Editbox::CaseAsTyped, "0123456789", 0, u"a1б2Z\u00e93", u"1б23", -1},
        {"empty charset keeps wide characters", Editbox::CaseAsTyped, "", 0, u"ab\u2116", u"\u2116", -1},
        {"length 5", Editbox::CaseAsTyped, nullptr, 5, u"abcdefg", u"abcde", 5},
        {"dropped characters do not fill", Editbox::CaseAsTyped, nullptr, 2, u"\x01" u"a\x02" u"b", u"ab", -1},
        {"negative length has no limit", Editbox::CaseAsTyped, nullptr, -1, u"abcdef", u"abcdef", -1},
    };
    for (const Case& c : cases) {
        Editbox box("e");
        box.SetCharCase(c.charCase);
        if (c.charset)
            box.SetCharset(c.charset);
        box.SetMaxLength(c.maxLength);
        int refused = -1;
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            // InsertChar stands first in the condition so that it runs for every character; behind
            // the test of refused, the typing would stop at the first refusal.
            if (!box.InsertChar(c.typed[i]) && refused < 0)
                refused = static_cast<int>(i);
        }
        EXPECT_EQ(box.GetText(), c.want) << c.name;
        EXPECT_EQ(refused, c.refusedAt) << c.name;
    }
}

TEST(EditboxFilter, DefaultSetAllowsPrintableAsciiAndMostOf1251)
{
    Editbox box("e");
    for (int code = 0; code < 256; ++code) {
        // The bytes 128 to 191 and the last two, 254 and 255, are outside the default set.
        const bool want = (code >= 32 && code <= 127) || (code >= 192 && code <= 253);
        EXPECT_EQ(box.IsCharAllowed(static_cast<u8>(code)), want) << code;
    }
    // U+00FF is byte 255, so it is dropped although the answer is true. U+0100 is the first code
    // beyond a byte and goes in without a look at the set.
    EXPECT_TRUE(box.InsertChar(u'\xFF'));
    EXPECT_TRUE(box.InsertChar(u'\u0100'));
    EXPECT_EQ(box.GetText(), u"\u0100");
}

// With MaxLength 0 the width decides: the text, the cursor and the new character must fit.
TEST(EditboxFilter, WidthLimitCountsTheCursor)
{
    testing_support::TestEngine engine;
    const auto font = boxMetricFont(engine);
    struct Case {
        u16 width;
        std::u16string want;
    };
    // Even an empty box needs 12 for its first letter, 2 for the cursor and 10 for the letter, so
    // a width of 11 takes nothing.
    const Case cases[] = {
        {51, u"abcd"},  // 40 + 2 + 10 = 52 does not fit in 51
        {52, u"abcde"}, // fits exactly; the sixth (62) does not
        {11, u""},
    };
    for (const Case& c : cases) {
        Editbox box("e");
        box.SetFont(font.get());
        // The length limit stays at its default, which leaves the decision to the width.
        box.SetSize(c.width, 10);
        for (const char16_t ch : std::u16string(u"abcdefgh")) {
            if (!box.InsertChar(ch))
                break;
        }
        EXPECT_EQ(box.GetText(), c.want) << c.width;
    }
}

// ---------------------------------------------------------------------------------------------
// Cyrillic mapping.

TEST(EditboxCyrillic, MapsKeysOnEveryLayoutButUsEnglish)
{
    struct Case {
        const char* layout;
        bool allow;
        Key key;
        std::u16string want;
    };
    // The mapping needs AllowCyrillic and any layout other than 00000409. It starts from the US
    // character of the key, so shift+3 arrives as # and becomes №, and the slash key gives a full
    // stop. Digits stay as they are.
    const Case cases[] = {
        {"00000409", true, {DIK_Q}, u"q"},
        {"00000419", true, {DIK_Q}, u"й"},
        {"00000419", true, {DIK_Q, kShift}, u"Й"},
        {"00000419", true, {DIK_GRAVE, kShift}, u"\u0401"},
        {"00000419", true, {DIK_GRAVE}, u"\u0451"},
        {"00000419", true, {DIK_3, kShift}, u"\u2116"},
        {"00000419", true, {DIK_SLASH}, u"."},
        {"00000419", true, {DIK_1}, u"1"},
        {"0000040C", true, {DIK_Q}, u"й"}, // French reads as 40
        {"00000419", false, {DIK_Q}, u"q"},
    };
    for (const Case& c : cases) {
        FakeKeyboardState keyboard;
        keyboard.layout = c.layout;
        ScopedKeyboardState scoped(keyboard);
        Editbox box("e");
        box.SetAllowCyrillic(c.allow);
        press(box, c.key);
        EXPECT_EQ(box.GetText(), c.want) << c.layout << " key " << c.key.code;
    }
}

TEST(EditboxCyrillic, KeyDownSubscribersSeeTheMappedByte)
{
    FakeKeyboardState keyboard;
    keyboard.layout = "00000419";
    ScopedKeyboardState scoped(keyboard);
    Editbox box("e");
    box.SetAllowCyrillic(true);
    const GUI::KeybEventArgs args = press(box, {DIK_Q});
    // The box has overwritten the 'q' that press() put into the arguments. The cast is needed
    // because a signed char holding 0xE9 would compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(args.character), 0xE9); // й in Windows-1251
}

TEST(EditboxCyrillic, LayoutOverrideFromTheEnvironment)
{
    for (const auto& [layout, want] : {std::pair{"00000419", u"й"}, std::pair{"00000409", u"q"}}) {
        // No keyboard state is installed in this test, so the variable alone picks the layout.
        testing_support::ScopedEnv env("OX3K_KEYBOARD_LAYOUT", std::string(layout));
        Editbox box("e");
        box.SetAllowCyrillic(true);
        press(box, {DIK_Q});
        EXPECT_EQ(box.GetText(), std::u16string(want)) << layout;
    }
}

TEST(EditboxCyrillic, TableIsTheRussianLayout)
{
    FakeKeyboardState keyboard;
    keyboard.layout = "00000419";
    ScopedKeyboardState scoped(keyboard);
    struct Row {
        std::string us;
        std::u16string ru;
    };
    // The strings of a row match position by position: the key that types us[i] on a US keyboard
    // must give ru[i]. The last row holds the characters that the two layouts share.
    const Row rows[] = {
        {"`qwertyuiop[]asdfghjkl;'zxcvbnm,.", u"ёйцукенгшщзхъфывапролджэячсмитьбю"},
        {"~QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>", u"ЁЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ"},
        {"@#$^&*|/?", u"\"№;:?*/.,"},
        {"0123456789-=\\!%()_+ ", u"0123456789-=\\!%()_+ "},
    };
    for (const Row& row : rows) {
        std::string mapped;
        for (const char c : row.us)
            mapped += GUI::map_key_to_layout(c);
        // The mapping yields Windows-1251 bytes, so they are widened before the comparison.
        EXPECT_EQ(a_1251_to_wide(mapped), row.ru) << row.us;
    }
    // No two keys type the same character.
    std::set<char> seen;
    // insert() reports false in second when the character was already there, so one doubled entry
    // among the printable codes 32 to 126 fails the test.
    for (int c = 32; c < 127; ++c)
        EXPECT_TRUE(seen.insert(GUI::map_key_to_layout(static_cast<char>(c))).second) << c;

    // The installed state is changed in place and the next call must follow it, so the mapping
    // cannot keep a layout it read earlier. On the US layout every byte maps to itself.
    keyboard.layout = "00000409";
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(GUI::map_key_to_layout(static_cast<char>(c)), static_cast<char>(c));
}

// ---------------------------------------------------------------------------------------------
// Paste.

TEST(EditboxPaste, LineBreaksAreDroppedAndFullStopsThePaste)
{
    struct Case {
        std::u16string clipboard;
        std::string text;
        u32 cursor, selStart, selEnd;
        int maxLength;
        std::string want;
        u32 wantCursor;
    };
    // Both CR and LF vanish without a blank in their place. In the fourth case the selected "bcde"
    // gives way to "xyz", so the cursor lands at 1 + 3 = 4. With length 6 the paste keeps the four
    // characters that fit behind "ab" and drops the rest. An empty clipboard changes nothing.
    const Case cases[] = {
        {u"ab\r\ncd\r\n", "", 0, 0, 0, 0, "abcd", 4},
        {u"ab\ncd\n", "", 0, 0, 0, 0, "abcd", 4},
        {u"one\r\ntwo", "[]", 1, 1, 1, 0, "[onetwo]", 7},
        {u"xy\nz", "abcdef", 5, 1, 5, 0, "axyzf", 4},
        {u"1234\r\n5678", "ab", 2, 2, 2, 6, "ab1234", 6},
        {u"", "abc", 1, 1, 1, 0, "abc", 1},
    };
    for (const Case& c : cases) {
        MemoryClipboard clipboard;
        ScopedClipboard scoped(clipboard);
        clipboard.contents = c.clipboard;
        Editbox box("e");
        box.SetAllowCopyPaste(true);
        box.SetMaxLength(c.maxLength);
        place(box, c.text, c.cursor, c.selStart, c.selEnd);
        press(box, {DIK_V, kCtrl});
        EXPECT_EQ(box.GetText(), boxText(c.want)) << c.want;
        EXPECT_EQ(box.GetCursorPos(), c.wantCursor) << c.want;
    }
}

TEST(EditboxPaste, DesktopTextGoesThroughUtf8)
{
    MemoryClipboard clipboard;
    ScopedClipboard scoped(clipboard);
    clipboard.contents = utf8ToUtf16("Привет\r\n");
    Editbox box("e");
    // Called directly, Paste works without SetAllowCopyPaste; the permission holds back the keys,
    // not the method.
    box.Paste();
    EXPECT_EQ(box.GetText(), u"Привет");
    EXPECT_TRUE(GUI::clipboard_copy_text(u"ёж"));
    EXPECT_EQ(GUI::clipboard_get_text(), u"ёж");
}

// ---------------------------------------------------------------------------------------------
// Focus, blink and properties.

TEST(EditboxState, FocusGainSelectsAllOnlyWithCopyPaste)
{
    for (const bool copyPaste : {false, true}) {
        Editbox box("e");
        box.SetAllowCopyPaste(copyPaste);
        // The cursor starts at 1 so that the move to the end on gaining focus shows in both
        // passes. Only with copy and paste allowed does the selection change as well, to the whole
        // text.
        place(box, "hello", 1, 1, 1);
        GUI::WidgetEventArgs args;
        args.window = &box;
        box.OnFocusGain(args);
        EXPECT_TRUE(box.HasFocus());
        EXPECT_TRUE(box.IsCursorVisible());
        EXPECT_EQ(box.GetCursorPos(), 5u);
        EXPECT_EQ(box.GetSelectionStart(), copyPaste ? 0u : 1u);
        EXPECT_EQ(box.GetSelectionEnd(), copyPaste ? 5u : 1u);
    }
}

TEST(EditboxState, CursorBlinks)
{
    Editbox box("e");
    GUI::WidgetEventArgs args;
    args.window = &box;
    box.OnFocusGain(args);
    box.SetCursorOnTime(0.5f);
    box.SetCursorOffTime(0.25f);
    // The period is 0.5 + 0.25 = 0.75. The clock reads 0.25 (on), 0.625 (off), 0.75, which wraps
    // to 0 (on), and 0.5 (off, as the on time ends exactly there). These fractions are exact in
    // binary, so the edges are hit without rounding error.
    const std::pair<float, bool> steps[] = {{0.25f, true}, {0.375f, false}, {0.125f, true}, {0.5f, false}};
    for (const auto& [dt, visible] : steps) {
        box.UpdateSelf(dt);
        EXPECT_EQ(box.IsCursorVisible(), visible) << dt;
    }
    // With both times zero the period is zero, and taking a remainder by it would give NaN. The
    // cursor is hidden meanwhile and must come back once there is an on time again.
    box.SetCursorOnTime(0);
    box.SetCursorOffTime(0);
    box.UpdateSelf(0.1f);
    EXPECT_FALSE(box.IsCursorVisible());
    box.SetCursorOnTime(1);
    box.UpdateSelf(0.1f); // the blink time is still a number
    EXPECT_TRUE(box.IsCursorVisible());
}

TEST(EditboxState, ScriptProperties)
{
    Editbox box("e");
    box.BeginFillProperties();
    box.Set("Centered", "1");
    box.Set("MaxLength", "12");
    box.Set("Charset", "ab");
    // The value is compared without regard to case.
    box.Set("CharCase", "LoWeR");
    // Only the first character counts.
    box.Set("CursorChar", "_x");
    box.Set("CursorOnTime", "0.25");
    box.Set("CursorOffTime", "1.5");
    box.Set("AllowCopyPaste", "1");
    box.Set("ForceIntXY", "0");
    box.Set("AllowCyrillic", "1");
    box.EndFillProperties();
    EXPECT_TRUE(box.IsCentered());
    EXPECT_EQ(box.GetMaxLength(), 12);
    EXPECT_TRUE(box.IsCharAllowed('a'));
    EXPECT_FALSE(box.IsCharAllowed('c'));
    EXPECT_EQ(box.GetCharCase(), Editbox::CaseLower);
    EXPECT_EQ(box.GetCursorChar(), '_');
    EXPECT_FLOAT_EQ(box.GetCursorOnTime(), 0.25f);
    EXPECT_FLOAT_EQ(box.GetCursorOffTime(), 1.5f);
    EXPECT_TRUE(box.GetAllowCopyPaste());
    EXPECT_EQ(box.GetTextDrawFlags(), 0u);
    EXPECT_TRUE(box.GetAllowCyrillic());

    box.BeginFillProperties();
    box.Set("CharCase", "upper");
    box.EndFillProperties();
    EXPECT_EQ(box.GetCharCase(), Editbox::CaseUpper);
    EXPECT_EQ(box.GetMaxLength(), 12); // unset properties stay
    box.BeginFillProperties();
    // An unknown value sets the case back to as typed; it does not keep the earlier "upper".
    box.Set("CharCase", "title");
    box.EndFillProperties();
    EXPECT_EQ(box.GetCharCase(), Editbox::CaseAsTyped);
    EXPECT_TRUE(box.IsKindOf("Editbox"));
    EXPECT_FALSE(box.IsKindOf("Widget"));
}

// ---------------------------------------------------------------------------------------------
// Drawing. The pixel font: letters 3 x 4 white blocks advancing 4, '|' one column of 4. The
// boxes draw through their host, the engine's GUI server.

class EditboxDrawTest : public testing_support::FrameTest {
protected:
    std::unique_ptr<aFont> pixelFont()
    {
        std::vector<u32> atlas(8 * 4, 0);
        // Only the left half of the 8 x 4 atlas is white. Letters and '|' are cut from it, while
        // the space is cut from x 4 on, where the pixels are transparent.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                atlas[static_cast<std::size_t>(y * 8 + x)] = 0xFFFFFFFF;
        const std::string folder = dir / "font";
        std::filesystem::create_directories(folder);
        testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
        // Spacing 1 makes a letter 3 wide advance by 4.
        std::string text = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n"
                           "[Charlist]\n20 = 4 0 2 4 0 0\n7c = 0 0 1 4 0 0\n";
        for (char c = 'a'; c <= 'z'; ++c) {
            char line[32];
            std::snprintf(line, sizeof line, "%x = 0 0 3 4 0 0\n", c);
            text += line;
        }
        testing_support::writeFile(folder + "/font.ini", text);
        return std::make_unique<aFont>(gs, folder + "/font.ini");
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }

    // This member starts the GUI server once the base fixture is built, so it is running before
    // any test body creates a box.
    GUI::Server& server = test.engine.startGui();

    static constexpr u32 kWhite = 0xFFFFFFFF;
    static constexpr u32 kRed = 0xFFFF0000;
    static constexpr u32 kBlue = 0xFF0000FF;
    static constexpr u32 kBlack = 0xFF000000;
};

TEST_F(EditboxDrawTest, SelectionAndCursorOnlyWhileFocusedAndEnabled)
{
    const auto font = pixelFont();
    // "a b": 'a' on x 0..2, the blank 4..5, 'b' 7..9; the cursor after the blank at x 6.
    struct Case {
        const char* name;
        bool focused, enabled;
        u32 cursor, text, selection; // at the cursor, inside 'b', behind 'a' (text transparent)
    };
    // A box that has focus but is disabled shows neither cursor nor selection, and its text takes
    // the default disabled colour, grey.
    const Case cases[] = {
        {"focused", true, true, kRed, kWhite, kBlue},
        {"unfocused", false, true, kBlack, kWhite, kBlack},
        {"disabled", true, false, kBlack, 0xFF808080, kBlack},
    };
    for (const Case& c : cases) {
        startFrame();
        Editbox box("e");
        box.SetHost(&server);
        box.SetFont(font.get());
        box.SetSize(40, 8);
        box.SetAllowCopyPaste(true);
        box.SetCursorColor(kRed);
        box.SetSelectionColor(kBlue);
        box.SetText(u"a b");
        // Focus has to come before the selection and cursor are set: with copy and paste allowed,
        // gaining it selects everything and moves the cursor to the end.
        if (c.focused) {
            GUI::WidgetEventArgs args;
            args.window = &box;
            box.OnFocusGain(args);
        }
        box.SetSelection(0, 1);
        // Position 2 puts the cursor in the gap at x 6, where no letter hides it.
        box.SetCursorPos(2);
        box.SetEnabled(c.enabled);
        box.DrawSelf();
        // The text is 4 high in a box 8 high: rows 2..5.
        EXPECT_EQ(pixel(1, 1), kBlack) << c.name;
        EXPECT_EQ(pixel(6, 3), c.cursor) << c.name;
        EXPECT_EQ(pixel(8, 3), c.text) << c.name;

        // Zero alpha makes the text invisible, so the pixel behind 'a' shows the selection itself.
        // Both colours are set because the disabled case draws with the second.
        box.SetNormalTextColor(0x00FFFFFF);
        box.SetDisabledTextColor(0x00FFFFFF);
        // A new frame clears the white letters of the first drawing, which would otherwise still
        // be there at (8, 3).
        startFrame();
        box.DrawSelf();
        EXPECT_EQ(pixel(1, 3), c.selection) << c.name;
        EXPECT_EQ(pixel(8, 3), kBlack) << c.name;
    }
}

TEST_F(EditboxDrawTest, ClipsToTheBoxAndSurvivesAShortenedText)
{
    const auto font = pixelFont();
    Editbox box("e");
    box.SetHost(&server);
    box.SetFont(font.get());
    box.SetSize(6, 8);
    box.SetAllowCopyPaste(true);
    box.SetText(u"abcdef");
    GUI::WidgetEventArgs args;
    args.window = &box;
    box.OnFocusGain(args);
    box.SetSelection(3, 6);
    // The selection 3 to 6 now lies wholly beyond the two letters, and drawing must cope with it
    // without a key press having clamped it first.
    box.SetText(u"ab");
    box.DrawSelf();
    EXPECT_EQ(pixel(5, 3), kWhite);
    EXPECT_EQ(pixel(6, 3), kBlack); // 'b' spans 4..6 but the box ends at 6
    // Clipping must not leak out of DrawSelf: the viewport is the full frame again, or later
    // widgets would be cut to this box.
    EXPECT_EQ(gs.getViewport(), (aRect16{0, 0, 64, 48}));
}

} // namespace
