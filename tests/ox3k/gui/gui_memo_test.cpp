/*
 * Checks a multi-line text widget by feeding it text and keys and comparing what it then reports.
 * Fixture joins an engine, a font with known letter sizes, an in-memory clipboard and a memo. Text
 * enters through InsertChar, a ctrl+V paste or SetText, and UpdateSelf brings the line layout up
 * to date before spans or heights are read. Undo scenarios are written as short strings, which run
 * turns into keys and stateOf turns back from the memo's state. The drawing tests swap in a font
 * with real pixels and read colours from the back buffer. Nearly every expected number rests on
 * the glyph sizes set here, so changing a font helper shifts the expectations with it.
 */
#include "ox3k/gui/gui_memo.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gui/gui_keys.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/gui/gui_server.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using GUI::Memo;
using namespace platform;

// Widens one byte to one UTF-16 unit with no decoding, so it is right for ASCII only; where char
// is signed, a byte above 127 would turn into a large unit.
std::u16string memoText(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
// Keeps the low byte of each unit, which loses nothing as long as the text came from memoText or
// from ASCII literals.
std::string memoNarrow(std::u16string_view wide) { return std::string(wide.begin(), wide.end()); }

// Must end inside [General] and with a line feed: both fonts append their own CharSpacing line
// directly after it, before opening [Charlist].
const std::string kMemoGeneral = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\n";

// Glyph lines: 'a'..'z' letterWidth x height, the space spaceWidth, '|' 1 wide, 'W' 200 wide
// (wider than any memo here) and '~' with no width. Digits and control characters have no glyph.
std::string memoCharlist(int letterWidth, int height, int spaceWidth)
{
    std::string lines;
    // Writes the character code in hexadecimal, followed by its numbers. With a letter width and
    // height of 10, 'a' becomes "61 = 0 0 10 10 0 0".
    auto add = [&](int code, int x, int width) {
        char line[64];
        std::snprintf(line, sizeof line, "%x = %d 0 %d %d 0 0\n", code, x, width, height);
        lines += line;
    };
    // The space takes its pixels from x 4 while the other glyphs start at x 0. In the drawing
    // tests' atlas only columns 0 to 3 are filled, so a space comes out blank.
    add(' ', 4, spaceWidth);
    for (int c = 'a'; c <= 'z'; ++c)
        add(c, 0, letterWidth);
    add('|', 0, 1);
    add('W', 0, 200);
    // Listed but 0 wide, unlike a digit, which has no entry at all. The two are separate reasons
    // for the memo to refuse a character, and the tests use both.
    add('~', 0, 0);
    return lines;
}

// Measures only: letters 10 wide, the space 5, lines 10 high, no spacing. Made on the engine's
// null graph server (started when it has none yet).
std::unique_ptr<aFont> memoMetricFont(testing_support::TestEngine& engine)
{
    if (!engine.engine.graph())
        engine.startGraphics(64, 48);
    const std::string text = kMemoGeneral + "CharSpacing = 0\n[Charlist]\n" + memoCharlist(10, 10, 5);
    aOptionsFile description;
    description.loadText(text.data(), static_cast<u32>(text.size()), "mem/font.ini");
    return std::make_unique<aFont>(engine.graph(), description, "mem/font.ini");
}

using Span = std::pair<int, int>;

// Spans are half-open, so "a\nb" gives {0,2} and {2,3} with the line feed counted in the first
// line. The empty line after a final line feed still gets a span of length one: "ab\n" ends with
// {3,4}, one past the text's size of 3.
std::vector<Span> spansOf(const Memo& memo)
{
    std::vector<Span> spans;
    for (const Memo::Line& line : memo.GetLines())
        spans.emplace_back(line.start, line.end);
    return spans;
}

// A memo 100 x 50 with the metric font, counting its layouts.
struct Fixture {
    // The default history size of 0 leaves the memo without a history, and GetHistory() is then
    // null; tests that count steps must pass a limit. The layout counter is subscribed last, so
    // nothing done during this setup is counted.
    explicit Fixture(int historySize = 0, u16 width = 100, u16 height = 50)
    {
        memo.SetFont(font.get());
        memo.SetSize(width, height);
        memo.SetAllowCopyPaste(true);
        memo.SetHistorySize(historySize);
        memo.SubscribeEvent("RebuildLayout", counter.get());
    }
    // Sends a key the way the window system would, with the character filled in even when ctrl is
    // down. That is why ctrl+Z can still type a 'z' in a memo that has no history.
    void key(int code, u32 modifiers = 0)
    {
        GUI::KeybEventArgs args;
        args.window = &memo;
        args.key = code;
        args.modifiers = modifiers;
        args.character = GUI::KeyToChar(code, modifiers);
        memo.OnKeyDown(args);
    }
    // Goes straight to InsertChar and skips key handling, so line feeds and characters without a
    // glyph can be offered as they are. The cast through unsigned char prevents sign extension.
    void type(const std::string& text)
    {
        for (char c : text)
            memo.InsertChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // Replaces the clipboard's contents, which stay there afterwards, and then pastes through the
    // real ctrl+V path.
    void paste(const std::string& text)
    {
        clip.contents = memoText(text);
        key(DIK_V, GUI::KeyModCtrl);
    }
    std::string text() const { return memoNarrow(memo.GetText()); }
    bool countLayout(const GUI::EventArgs&)
    {
        ++layouts;
        return false;
    }

    // The order of these members matters, since they are built downwards and destroyed upwards.
    // The font is made on the engine, the memo holds a plain pointer to the font and so must go
    // before it, and useClip refers to clip.
    testing_support::TestEngine engine;
    std::unique_ptr<aFont> font = memoMetricFont(engine);
    Memo memo{"memo"};
    MemoryClipboard clip;
    ScopedClipboard useClip{clip};
    // Goes up by one per RebuildLayout event. A test may set it back to 0 to count from a known
    // point.
    int layouts = 0;
    std::unique_ptr<GUI::MemberBinder<Fixture>> counter = GUI::bindMember(this, &Fixture::countLayout);
};

// ---------------------------------------------------------------------------------------------
// Layout

TEST(Memo, LaysTextOutIntoLines)
{
    struct Case {
        const char* text;
        bool wrap;
        u16 width;
        std::vector<Span> lines;
    };
    // Letters are 10 wide, so nine reach 90 and a tenth would reach 100, which already counts as
    // too wide: twelve letters split into {0,9} and {9,12}. In "aaaaaaaaa  b" the first blank ends
    // at 95 and fits, while the second would end at 100 and opens the next line at position 10.
    const Case cases[] = {
        {"", true, 100, {}},
        {"a\nb", true, 100, {{0, 2}, {2, 3}}},
        {"ab\n", true, 100, {{0, 3}, {3, 4}}}, // the empty line after a final line feed
        {"\n\n", true, 100, {{0, 1}, {1, 2}, {2, 3}}},
        // 40 + 5 + 60 would reach 105: the word after the blank moves, the blank stays.
        {"aaaa bbbbbb", true, 100, {{0, 5}, {5, 11}}},
        // Reaching the width exactly is too wide: the second blank itself begins the next line.
        {"aaaaaaaaa  b", true, 100, {{0, 10}, {10, 12}}},
        // A word without a blank before it breaks where it stops fitting.
        {"aaaaaaaaaaaa", true, 100, {{0, 9}, {9, 12}}},
        {"aaaaaaaaaaaa", false, 100, {{0, 12}}},
        // A character wider than the memo, or a memo of no width: one character per line.
        {"aWb", true, 100, {{0, 1}, {1, 2}, {2, 3}}},
        {"W", true, 100, {{0, 1}}},
        {"ab c", true, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.memo.SetWordWrap(c.wrap);
        f.memo.SetSize(c.width, 50);
        f.memo.SetText(memoText(c.text));
        // Called directly, so the case tests the line breaking alone and not the check in
        // UpdateSelf for whether a layout is due.
        f.memo.Layout();
        EXPECT_EQ(spansOf(f.memo), c.lines) << '"' << c.text << "\" width " << c.width;
        // Every line keeps its characters; together they are the text.
        std::u16string joined;
        // The empty last line has a span of length one but no characters, so it adds nothing here
        // and "ab\n" still joins to "ab\n".
        for (const Memo::Line& line : f.memo.GetLines())
            joined += line.text;
        EXPECT_EQ(memoNarrow(joined), c.text);
    }
}

TEST(Memo, LayoutMeasuresLinesAndFindsThem)
{
    Fixture f;
    f.memo.SetLineSpacing(2);
    f.memo.SetText(memoText("ab\nabcd"));
    f.memo.UpdateSelf(0.02f);
    EXPECT_FALSE(f.memo.IsLayoutDirty());
    EXPECT_EQ(f.layouts, 1);
    // The font's height of 10 plus the line spacing of 2.
    EXPECT_EQ(f.memo.GetLineHeight(), 12);
    EXPECT_EQ(f.memo.GetContentHeight(), 3 * 12); // (lines + 1) x h
    // The second line, "abcd", at four letters of 10.
    EXPECT_EQ(f.memo.GetWidestLine(), 40);
    // The text has 7 characters. The line feed at 2 belongs to the line it ends, and position 7,
    // just after the last character, still counts as the last line because the cursor can stand
    // there. Positions outside 0 to 7 give -1.
    const std::pair<int, int> positions[] = {{0, 0}, {2, 0}, {3, 1}, {7, 1}, {8, -1}, {-1, -1}};
    for (const auto& [position, line] : positions)
        EXPECT_EQ(f.memo.GetLineOf(position), line) << position;

    f.memo.SetFont(nullptr); // nothing to lay out with
    f.memo.UpdateSelf(0.02f);
    EXPECT_EQ(f.layouts, 1);
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

// One step of a scenario and the state after it ("abc|" style: the cursor as '|', a selection in
// brackets, e.g. "a[bc]|").
struct Step {
    std::string action; // type:<text>, paste:<text>, select:<a>,<b>, undo, redo, backspace, delete, cut
    std::string expect;
};

// The loop runs one step past the last character so that marks at the end of the text are written
// too. Brackets come before the cursor mark, hence "a[bc]|" for a cursor at the selection's end.
// An empty selection shows no brackets, a line feed shows as '/', and a cursor beyond the text
// shows no mark at all, which makes the comparison fail.
std::string stateOf(const Memo& memo)
{
    std::string text = memoNarrow(memo.GetText());
    std::string out;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (memo.GetSelectionStart() != memo.GetSelectionEnd()) {
            if (i == memo.GetSelectionStart())
                out += '[';
            if (i == memo.GetSelectionEnd())
                out += ']';
        }
        if (i == memo.GetCursorPos())
            out += '|';
        if (i < text.size())
            out += text[i] == '\n' ? '/' : text[i];
    }
    return out;
}

// Turns one action into the calls a user would cause. A prefix counts only at the very start of
// the string, and the numbers 5, 6 and 7 below are the prefix lengths. "enter" is accepted too.
// The function must return void, because FAIL() leaves it with a plain return.
void run(Fixture& f, const Step& step)
{
    const std::string& a = step.action;
    if (a.rfind("type:", 0) == 0)
        f.type(a.substr(5));
    else if (a.rfind("paste:", 0) == 0)
        f.paste(a.substr(6));
    else if (a.rfind("select:", 0) == 0) {
        unsigned from = 0, to = 0;
        std::sscanf(a.c_str() + 7, "%u,%u", &from, &to);
        // The cursor goes to the second number, so "select:1,4" on "hello" gives "h[ell]|o".
        f.memo.SetCursorPos(to);
        f.memo.SetSelection(from, to);
    } else if (a == "undo")
        f.key(DIK_Z, GUI::KeyModCtrl);
    else if (a == "redo")
        f.key(DIK_Y, GUI::KeyModCtrl);
    else if (a == "backspace")
        f.key(DIK_BACK);
    else if (a == "delete")
        f.key(DIK_DELETE);
    else if (a == "cut")
        f.key(DIK_X, GUI::KeyModCtrl);
    else if (a == "enter")
        f.key(DIK_RETURN);
    else
        FAIL() << "unknown action " << a;
}

TEST(Memo, UndoAndRedoStepByStep)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // A new step empties the redo side, so the redo after "type:x" changes nothing, and an undo
    // with nothing left is harmless too. Pasting over a selection records a removal and then an
    // insertion, so it takes two undos. Text that comes back is selected when it is longer than
    // one character; a single one returns with the cursor behind it, even after delete, which was
    // pressed with the cursor in front of it.
    const Case cases[] = {
        {"typed characters are one step each",
            {{"type:abc", "abc|"}, {"undo", "ab|"}, {"undo", "a|"}, {"undo", "|"}, {"undo", "|"},
                {"redo", "a|"}, {"redo", "ab|"}, {"type:x", "abx|"}, {"redo", "abx|"}, {"undo", "ab|"}}},
        {"a paste is one step and comes back selected",
            {{"type:ab", "ab|"}, {"paste:xyz", "abxyz|"}, {"undo", "ab|"}, {"redo", "ab[xyz]|"},
                {"undo", "ab|"}, {"undo", "a|"}}},
        {"a paste into a selection is two steps",
            {{"type:hello", "hello|"}, {"select:1,4", "h[ell]|o"}, {"paste:xy", "hxy|o"}, {"undo", "h|o"},
                {"undo", "h[ell]|o"}, {"redo", "h|o"}, {"redo", "h[xy]|o"}}},
        {"a deleted selection comes back selected",
            {{"type:abcdefg", "abcdefg|"}, {"select:1,6", "a[bcdef]|g"}, {"backspace", "a|g"},
                {"undo", "a[bcdef]|g"}, {"redo", "a|g"}}},
        {"a single backspace comes back with the cursor after it",
            {{"type:abc", "abc|"}, {"backspace", "ab|"}, {"undo", "abc|"}, {"redo", "ab|"}}},
        {"delete and cut are one step each",
            {{"type:abc", "abc|"}, {"select:0,1", "[a]|bc"}, {"cut", "|bc"}, {"delete", "|c"}, {"undo", "b|c"},
                {"undo", "a|bc"}}}, // one character: no reselection
        {"a line feed is a character",
            {{"type:ab", "ab|"}, {"enter", "ab/|"}, {"type:c", "ab/c|"}, {"undo", "ab/|"}, {"undo", "ab|"}}},
    };
    for (const Case& c : cases) {
        // The limit of 64 is well above the steps in a case, so none of them is lost to the limit.
        Fixture f(64);
        for (const Step& step : c.steps) {
            run(f, step);
            EXPECT_EQ(stateOf(f.memo), step.expect) << c.name << ", after " << step.action;
        }
    }
}

TEST(Memo, HistoryKeepsAtMostItsLimit)
{
    struct Case {
        int limit;
        const char* afterUndoingAll;
    };
    // With limit 1 only the step for 'c' survives, and undoing stops at "ab"; with limit 2 it
    // stops at "a". From 3 upwards the three typed letters can be undone down to the empty text.
    const Case cases[] = {{1, "ab"}, {2, "a"}, {3, ""}, {64, ""}};
    for (const Case& c : cases) {
        Fixture f(c.limit);
        f.type("abc");
        EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), static_cast<std::size_t>(std::min(c.limit, 3)));
        // Five undos for at most three steps: the surplus ones must leave the text alone.
        for (int i = 0; i < 5; ++i)
            f.key(DIK_Z, GUI::KeyModCtrl);
        EXPECT_EQ(f.text(), c.afterUndoingAll) << "limit " << c.limit;
    }

    // Lowering the limit drops the oldest steps at once; 0 removes the history, and ctrl+Z then
    // types like any letter.
    Fixture f(64);
    f.type("abcd");
    f.memo.SetHistorySize(2);
    EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), 2u);
    f.memo.SetHistorySize(0);
    EXPECT_EQ(f.memo.GetHistory(), nullptr);
    f.key(DIK_Z, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "abcdz");
}

TEST(Memo, PastesCrLfAndLfTextAsLineFeeds)
{
    struct Case {
        const char* clipboard;
        const char* text;
        std::size_t lines;
    };
    // A carriage return is dropped wherever it stands and is not turned into a line feed, so
    // "a\rb" becomes "ab" on one line. The line count includes the empty line after a final line
    // feed: "\r\n\r\n" gives two feeds and three lines.
    const Case cases[] = {
        {"ab\r\ncd", "ab\ncd", 2},
        {"ab\ncd", "ab\ncd", 2},
        {"ab\r\n", "ab\n", 2},
        {"\r\n\r\n", "\n\n", 3},
        {"a\rb", "ab", 1},
    };
    for (const Case& c : cases) {
        Fixture f(64);
        f.paste(c.clipboard);
        f.memo.UpdateSelf(0.02f);
        EXPECT_EQ(f.text(), c.text) << "pasting " << c.clipboard;
        EXPECT_EQ(f.memo.GetLines().size(), c.lines) << "pasting " << c.clipboard;
        EXPECT_EQ(f.memo.GetCursorPos(), f.memo.GetText().size());
        f.key(DIK_Z, GUI::KeyModCtrl); // the paste is one step
        EXPECT_EQ(f.text(), "");
        f.key(DIK_Y, GUI::KeyModCtrl);
        EXPECT_EQ(f.text(), c.text);
    }
}

// Tests the step list by itself, with no memo involved. Its events do nothing but count how often
// they are toggled.
TEST(History, AddingDropsTheOldestAndEmptiesRedo)
{
    struct Counter final : GUI::History::HistoryEvent {
        explicit Counter(int& count) : toggles(count) {}
        bool Toggle() override
        {
            ++toggles;
            return true;
        }
        // A reference to a counter outside the event, because the history owns the events and
        // destroys them when they drop out, while the total has to outlive them.
        int& toggles;
    };
    int toggles = 0;
    GUI::History history;
    EXPECT_EQ(history.GetLimit(), 64);
    history.SetLimit(2);
    for (int i = 0; i < 3; ++i)
        history.Add(std::make_unique<Counter>(toggles));
    // A null event is ignored: the count stays at the 2 left after three additions under a limit
    // of 2.
    history.Add(nullptr);
    EXPECT_EQ(history.GetUndoCount(), 2u);
    history.Undo();
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(history.GetRedoCount(), 1u);
    // The undo above moved one event to the redo side. Adding a new one discards it, so the Redo
    // below toggles nothing and the total stays at 1.
    history.Add(std::make_unique<Counter>(toggles));
    EXPECT_EQ(history.GetRedoCount(), 0u);
    history.Redo(); // nothing to redo
    EXPECT_EQ(toggles, 1);
}

// ---------------------------------------------------------------------------------------------
// Faults mended

TEST(Memo, DropsCharactersTheFontCannotShowBeforeRecordingThem)
{
    // '1' has no glyph, '~' no width: they must not reach the text or the history, or the later
    // layout would remove them and every recorded position after them would be off by one.
    Fixture f(64);
    // Five characters go in but only three steps are recorded. If '~' had been recorded as well,
    // the undos below would stop at the wrong letters.
    f.type("a1b~c");
    EXPECT_EQ(f.text(), "abc");
    f.memo.UpdateSelf(0.02f);
    f.key(DIK_Z, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "ab");
    f.paste("x9y~z");
    EXPECT_EQ(f.text(), "abxyz");
    // The first undo takes back the whole paste, which was stored as "xyz", and the second takes
    // back the typed 'b'.
    f.key(DIK_Z, GUI::KeyModCtrl);
    f.key(DIK_Z, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "a");
    f.key(DIK_Y, GUI::KeyModCtrl);
    f.key(DIK_Y, GUI::KeyModCtrl);
    EXPECT_EQ(stateOf(f.memo), "ab[xyz]|");

    // Without a font nothing can be checked; the first layout with one drops what it cannot
    // show, and the history, which no longer describes the text, is cleared.
    f.memo.SetFont(nullptr);
    f.memo.SetText(memoText("ab"));
    // SetText does not put the cursor at the end of the new text, so the test does it before
    // typing there.
    f.memo.SetCursorPos(2);
    f.type("1c");
    ASSERT_EQ(f.text(), "ab1c");
    // Both '1' and 'c' were recorded, since there was no font to refuse the '1'.
    ASSERT_EQ(f.memo.GetHistory()->GetUndoCount(), 2u);
    f.memo.SetFont(f.font.get());
    f.memo.UpdateSelf(0.02f);
    EXPECT_EQ(f.text(), "abc");
    EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), 0u);
    // The history is empty but still exists, so ctrl+Z is consumed as a shortcut and types no 'z',
    // unlike in a memo whose history was removed.
    f.key(DIK_Z, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "abc");
}

// Toggles hand-made events while the text changes underneath them. A toggle that takes text out
// returns false and one that puts text in returns true. The last constructor argument decides
// whether text that is put back becomes selected: true gives "a[b]|" below, false gives "axy|".
TEST(Memo, ToggleStaysWithinTheText)
{
    Fixture f;
    f.memo.SetText(memoText("abcdef"));
    // Made while position 4 still exists; the text then shrinks to two characters, so the position
    // has to be limited to 2 when it is used.
    GUI::HistoryInsertTextEvent removal(4, memoText("ef"), &f.memo, true);
    f.memo.SetText(memoText("ab"));
    EXPECT_FALSE(removal.Toggle()); // nothing left to remove at 2
    EXPECT_EQ(f.text(), "ab");
    EXPECT_TRUE(removal.Toggle()); // and nothing to put back
    EXPECT_EQ(f.text(), "ab");

    // Asks for three characters at 1 where only "b" remains. The event keeps what it really
    // removed, so toggling back restores "b" and does not invent "cd".
    GUI::HistoryInsertTextEvent insertion(1, memoText("bcd"), &f.memo, true);
    f.memo.SetText(memoText("ab"));
    EXPECT_FALSE(insertion.Toggle()); // removes "b", all there is at 1
    EXPECT_EQ(f.text(), "a");
    EXPECT_TRUE(insertion.Toggle()); // puts back exactly what it removed
    EXPECT_EQ(stateOf(f.memo), "a[b]|");

    f.memo.SetText(memoText("abxy"));
    GUI::HistoryInsertTextEvent tail(2, memoText("xy"), &f.memo, false);
    ASSERT_FALSE(tail.Toggle());
    f.memo.SetText(memoText("a"));
    EXPECT_TRUE(tail.Toggle()); // its position is past the text now: appended
    EXPECT_EQ(stateOf(f.memo), "axy|");
    // The event takes over the position where the text really went, 1 instead of 2, so that a
    // later removal starts at the right place.
    EXPECT_EQ(tail.GetPosition(), 1);
}

TEST(Memo, SetTextFromOutsideClearsTheHistoryAndClampsTheCursor)
{
    Fixture f(64);
    f.type("abcdef");
    f.memo.SetSelection(2, 6);
    // Leaves "abcde" and one step to redo, so both sides of the history hold something for SetText
    // to clear.
    f.key(DIK_Z, GUI::KeyModCtrl);
    ASSERT_EQ(f.memo.GetHistory()->GetRedoCount(), 1u);
    f.memo.SetText(memoText("xy"));
    EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), 0u);
    EXPECT_EQ(f.memo.GetHistory()->GetRedoCount(), 0u);
    // The cursor was at 5 in the old text and is brought back to the new length of 2; the
    // selection collapses to the same place.
    EXPECT_EQ(f.memo.GetCursorPos(), 2u);
    EXPECT_EQ(f.memo.GetSelectionStart(), 2u);
    EXPECT_EQ(f.memo.GetSelectionEnd(), 2u);
    f.key(DIK_Z, GUI::KeyModCtrl);
    f.key(DIK_Y, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "xy");

    // A subscriber that replaces the text while a step is made leaves no step behind.
    struct Replacer {
        // Replaces the text from inside the TextChanged event, while the memo is still carrying
        // out the edit that raised it.
        bool onChange(const GUI::EventArgs&)
        {
            if (armed) {
                // Disarmed before the call, so that a TextChanged raised by SetText itself cannot
                // start the replacement again.
                armed = false;
                memo->SetText(memoText("new"));
            }
            return false;
        }
        Memo* memo;
        bool armed = true;
    } replacer{&f.memo};
    auto binder = GUI::bindMember(&replacer, &Replacer::onChange);
    f.memo.SetSelection(0, 2);
    f.memo.SubscribeEvent("TextChanged", binder.get());
    f.key(DIK_BACK);
    EXPECT_EQ(f.text(), "new");
    // The backspace removed "xy", but that removal no longer fits the text "new". Recording it
    // would let the undo below insert "xy" into unrelated text.
    EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), 0u);
    f.key(DIK_Z, GUI::KeyModCtrl);
    EXPECT_EQ(f.text(), "new");
}

// Shrinks the text under a cursor and selection that were valid before, then runs one action on
// it. Afterwards the cursor and selection must lie within whatever text is left.
TEST(Memo, EveryOperationWorksOnACursorPastTheText)
{
    using Action = void (*)(Fixture&);
    const std::pair<const char*, Action> actions[] = {
        {"down", [](Fixture& f) { f.key(DIK_DOWN, GUI::KeyModShift); }},
        {"up", [](Fixture& f) { f.key(DIK_UP); }},
        {"page down", [](Fixture& f) { f.key(DIK_NEXT); }},
        {"end", [](Fixture& f) { f.key(DIK_END, GUI::KeyModShift); }},
        {"home", [](Fixture& f) { f.key(DIK_HOME); }},
        {"backspace", [](Fixture& f) { f.key(DIK_BACK); }},
        {"delete", [](Fixture& f) { f.key(DIK_DELETE); }},
        {"type", [](Fixture& f) { f.type("q"); }},
        {"paste", [](Fixture& f) { f.paste("pq"); }},
        {"undo", [](Fixture& f) { f.key(DIK_Z, GUI::KeyModCtrl); }},
        {"erase", [](Fixture& f) { f.memo.Erase(40, 3); }},
    };
    for (const auto& [name, action] : actions) {
        Fixture f(64);
        // Twelve characters with the cursor at 12. The selection 5 to 11 set next also lies beyond
        // the four characters of the replacement text.
        f.type("abc\ndefgh\nij");
        f.memo.SetSelection(5, 11);
        f.memo.UpdateSelf(0.02f);
        // There is no UpdateSelf between this and the action, so the action runs right after the
        // text changed, before the next update could tidy up.
        f.memo.SetText(memoText("ab\nc"));
        action(f);
        f.memo.UpdateSelf(0.02f);
        const u32 length = static_cast<u32>(f.memo.GetText().size());
        EXPECT_LE(f.memo.GetCursorPos(), length) << name;
        EXPECT_LE(f.memo.GetSelectionStart(), f.memo.GetSelectionEnd()) << name;
        EXPECT_LE(f.memo.GetSelectionEnd(), length) << name;
    }
}

TEST(Memo, CopyAndCutWithoutASelectionDoNothing)
{
    Fixture f(64);
    f.type("foo bar");
    f.memo.SetCursorPos(0);
    f.memo.SetSelection(0, 0);
    // Set directly and not through the clipboard's interface, so that an unwanted write shows both
    // in the contents and in the write count.
    f.clip.contents = memoText("kept");
    const int writes = f.clip.writes;
    const std::size_t steps = f.memo.GetHistory()->GetUndoCount();
    for (int code : {DIK_C, DIK_X}) {
        f.key(code, GUI::KeyModCtrl);
        EXPECT_EQ(memoNarrow(f.clip.contents), "kept");
        EXPECT_EQ(f.clip.writes, writes);
        EXPECT_EQ(f.text(), "foo bar"); // not even the next word goes, ctrl being down
        EXPECT_EQ(f.memo.GetHistory()->GetUndoCount(), steps);
    }
    // With a selection they work.
    f.memo.SetSelection(4, 7);
    f.key(DIK_X, GUI::KeyModCtrl);
    EXPECT_EQ(memoNarrow(f.clip.contents), "bar");
    EXPECT_EQ(f.text(), "foo ");
}

// With no line height, page and scroll sizes cannot be found by dividing by it. Page down must
// still advance by one line, and scrolling must stay at 0.
TEST(Memo, ZeroLineHeightIsGuarded)
{
    // LineSpacing -10 cancels the font's 10 pixels: no line has a height.
    Fixture f(64, 100, 50);
    // The name is the memo's own name followed by "_auto_vscroll", which is how the memo
    // recognises its vertical bar.
    f.memo.AddChild(new GUI::Scrollbar("memo_auto_vscroll"));
    f.memo.Initialize();
    f.memo.SetLineSpacing(-10);
    f.type("a\nb\nc\nd");
    f.memo.UpdateSelf(0.02f);
    EXPECT_EQ(f.memo.GetLineHeight(), 0);
    EXPECT_EQ(f.memo.GetContentHeight(), 0);
    f.memo.SetCursorPos(0);
    f.key(DIK_NEXT); // one line per page
    EXPECT_EQ(f.memo.GetCursorPos(), 2u);
    // Ctrl+up and the wheel both scroll by lines, so with a line height of 0 neither may move the
    // view.
    f.key(DIK_UP, GUI::KeyModCtrl);
    GUI::MouseEventArgs wheel;
    wheel.wheel = -1;
    f.memo.OnMouseWheel(wheel);
    EXPECT_EQ(f.memo.GetVScroll(), 0);

    f.memo.SetLineSpacing(-20); // negative: the same
    f.memo.UpdateSelf(0.02f);
    EXPECT_EQ(f.memo.GetContentHeight(), 0);
    // Again one line per page, from position 2 to the start of the third line at 4.
    f.key(DIK_NEXT);
    EXPECT_EQ(f.memo.GetCursorPos(), 4u);
}

TEST(Memo, APasteLaysOutOnceAtTheEnd)
{
    // 4000 characters with a line feed at the end of every 50. The rest are lowercase letters,
    // which the font can show, so nothing is filtered out and the sizes can be compared exactly.
    std::string big;
    for (int i = 0; i < 4000; ++i)
        big += (i % 50 == 49) ? '\n' : static_cast<char>('a' + i % 26);
    for (int history : {0, 64}) {
        Fixture f(history);
        // Gets a pending first layout out of the way before the counter is reset, so only the
        // paste's own layout is counted.
        f.memo.UpdateSelf(0.02f);
        f.layouts = 0;
        const auto start = std::chrono::steady_clock::now();
        f.paste(big);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(f.layouts, 1) << "history " << history;
        EXPECT_EQ(f.memo.GetText().size(), big.size());
        // The layout is current as soon as the key returns, without an UpdateSelf.
        EXPECT_FALSE(f.memo.IsLayoutDirty());
        EXPECT_EQ(f.memo.GetCursorPos(), big.size());
        // The time is only printed, not checked, so a slow machine cannot fail the test.
        std::printf("[ figures ] paste of %zu characters (history %d): %.1f ms\n", big.size(), history, seconds * 1000);
    }
}

// Random editing with a fixed seed: whatever happens, the cursor and selection stay within the
// text, the lines cover the text, an undo followed by a redo changes nothing, and undoing
// everything then redoing everything gives the text back.
TEST(Memo, RandomEditingKeepsHistoryAndLayoutConsistent)
{
    std::mt19937 random(1234);
    // Gives 0 to n - 1, and n must not be 0. Callers that choose a position pass length + 1, which
    // keeps the end of the text reachable and the empty text valid.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Mixes ordinary letters and a blank with a glyph wider than the memo, one without width, a
    // character without a glyph, and both line-end characters.
    const std::string alphabet = "ab cW~1\n\r";
    for (int round = 0; round < 4; ++round) {
        // The rounds use widths of 0, 40, 80 and 120, so the first one breaks after each
        // character. The last round keeps only 5 steps, so old steps are dropped while editing
        // goes on.
        Fixture f(round == 3 ? 5 : 64, static_cast<u16>(round * 40), 30);
        for (int step = 0; step < 600; ++step) {
            const u32 length = static_cast<u32>(f.memo.GetText().size());
            switch (pick(12)) {
            case 0: case 1: case 2:
                f.memo.InsertChar(static_cast<char16_t>(alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))]));
                break;
            case 3: f.key(DIK_BACK, pick(4) == 0 ? GUI::KeyModCtrl : 0u); break;
            case 4: f.key(DIK_DELETE, pick(4) == 0 ? GUI::KeyModCtrl : 0u); break;
            case 5: {
                // The two ends are drawn independently and may come in reverse order; the checks
                // after the step still require start <= end.
                const u32 a = static_cast<u32>(pick(static_cast<int>(length) + 1));
                const u32 b = static_cast<u32>(pick(static_cast<int>(length) + 1));
                f.memo.SetCursorPos(b);
                f.memo.SetSelection(a, b);
                break;
            }
            case 6: {
                std::string text;
                // The length is drawn once, from 0 to 5, so empty pastes occur as well.
                for (int i = pick(6); i > 0; --i)
                    text += alphabet[static_cast<std::size_t>(pick(static_cast<int>(alphabet.size())))];
                f.paste(text);
                break;
            }
            case 7: f.key(pick(2) ? DIK_X : DIK_C, GUI::KeyModCtrl); break;
            case 8: {
                const int keys[] = {DIK_UP, DIK_DOWN, DIK_PRIOR, DIK_NEXT, DIK_HOME, DIK_END, DIK_LEFT, DIK_RIGHT};
                f.key(keys[pick(8)], pick(2) ? GUI::KeyModShift : 0u);
                break;
            }
            case 9: f.key(DIK_Z, GUI::KeyModCtrl); break;
            case 10: f.key(DIK_Y, GUI::KeyModCtrl); break;
            default:
                // Only with something to undo: otherwise Undo would do nothing and Redo could
                // apply a step that was undone earlier, changing the text.
                if (f.memo.GetHistory()->GetUndoCount() > 0) {
                    const std::u16string before = f.memo.GetText();
                    f.memo.Undo();
                    f.memo.Redo();
                    ASSERT_EQ(f.memo.GetText(), before) << "round " << round << " step " << step;
                }
                break;
            }
            f.memo.UpdateSelf(0.02f);
            const u32 now = static_cast<u32>(f.memo.GetText().size());
            ASSERT_LE(f.memo.GetCursorPos(), now);
            ASSERT_LE(f.memo.GetSelectionStart(), f.memo.GetSelectionEnd());
            ASSERT_LE(f.memo.GetSelectionEnd(), now);
            // Walks the lines to prove that they join without gaps or overlaps and that none has
            // an empty span. The last end may be one more than the length, when the text ends in a
            // line feed.
            i32 next = 0;
            for (const Memo::Line& line : f.memo.GetLines()) {
                ASSERT_EQ(line.start, next);
                ASSERT_LT(line.start, line.end);
                next = line.end;
            }
            ASSERT_TRUE(f.memo.GetLines().empty() || next >= static_cast<i32>(now));
            // What the font cannot show must not be in the text after any step. 'W' may be: it is
            // too wide for a line but does have a width.
            ASSERT_EQ(f.memo.GetText().find_first_of(u"1\r~"), std::u16string::npos);
        }
        const std::u16string final = f.memo.GetText();
        std::size_t steps = 0;
        // The steps are counted, and exactly that many are redone. The redo side may already hold
        // steps undone during the editing, and redoing until it is empty would run past the text
        // being compared.
        while (f.memo.GetHistory()->GetUndoCount() > 0) {
            f.memo.Undo();
            ++steps;
        }
        for (std::size_t i = 0; i < steps; ++i)
            f.memo.Redo();
        EXPECT_EQ(f.memo.GetText(), final) << "round " << round;
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation

TEST(Memo, MovesByLines)
{
    struct Case {
        const char* text;
        u32 cursor;
        int key;
        u32 modifiers;
        u32 expectCursor;
        Span expectSelection;
    };
    const u32 shift = GUI::KeyModShift, ctrl = GUI::KeyModCtrl;
    const Case cases[] = {
        {"abc\ndef", 3, DIK_DOWN, 0, 7, {7, 7}},     // from the end of the first line: the text's end
        {"abcdef\nab\nabcd", 5, DIK_DOWN, 0, 9, {9, 9}}, // the column is limited by the line feed
        {"abcdef\nab\nabcd", 8, DIK_DOWN, 0, 11, {11, 11}},
        {"abc\ndef", 6, DIK_UP, 0, 2, {2, 2}},
        {"abc\ndef", 1, DIK_UP, 0, 1, {1, 1}},       // already on the first line
        {"abc\ndef", 1, DIK_DOWN, shift, 5, {1, 5}},
        {"a\nb\nc\nd\ne\nf\ng", 0, DIK_NEXT, 0, 10, {10, 10}}, // 50 / 10 = five lines
        {"a\nb\nc\nd\ne\nf\ng", 12, DIK_PRIOR, 0, 2, {2, 2}},
        {"abc\ndef", 5, DIK_HOME, 0, 4, {4, 4}},
        {"abc\ndef", 1, DIK_END, 0, 3, {3, 3}},       // before the line feed
        {"abc\ndef", 5, DIK_END, shift, 7, {5, 7}},   // the last line: the end of the text
        {"abc\ndef", 5, DIK_HOME, ctrl, 0, {0, 0}},
        {"abc\ndef", 1, DIK_END, ctrl, 7, {7, 7}},
        {"aaaaaaaaaaaa", 11, DIK_UP, 0, 2, {2, 2}},  // wrapped lines count as lines
        {"", 0, DIK_DOWN, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.memo.SetText(memoText(c.text));
        f.memo.SetCursorPos(c.cursor);
        f.memo.SetSelection(c.cursor, c.cursor);
        // No UpdateSelf runs after SetText, so moving by lines must work without a frame having
        // passed.
        f.key(c.key, c.modifiers);
        EXPECT_EQ(f.memo.GetCursorPos(), c.expectCursor) << c.text << " key " << c.key << " from " << c.cursor;
        EXPECT_EQ(Span(f.memo.GetSelectionStart(), f.memo.GetSelectionEnd()), c.expectSelection)
            << c.text << " key " << c.key << " from " << c.cursor;
    }
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

struct Scrolled {
    // Builds a memo inside a root widget with both scroll bars nested one level deeper. The bars'
    // names differ from "Notes" in case, so matching them must ignore case. They are added before
    // Initialize, after which the memo reports both.
    Scrolled()
    {
        root.SetSize(640, 480);
        memo = new Memo("Notes");
        root.AddChild(memo);
        memo->SetFont(font.get());
        memo->SetSize(100, 50);
        vbar = new GUI::Scrollbar("notes_AUTO_VSCROLL");
        hbar = new GUI::Scrollbar("Notes_auto_hscroll");
        auto* holder = new GUI::Widget("holder");
        memo->AddChild(holder);
        holder->AddChild(vbar); // any descendant: it is moved under the memo
        holder->AddChild(hbar);
        memo->Initialize();
    }
    // Leaves the window and the character unset, which is enough for navigation keys and Enter;
    // letters are sent through InsertChar instead.
    void key(int code, u32 modifiers = 0)
    {
        GUI::KeybEventArgs args;
        args.key = code;
        args.modifiers = modifiers;
        memo->OnKeyDown(args);
    }
    testing_support::TestEngine engine;
    std::unique_ptr<aFont> font = memoMetricFont(engine);
    GUI::Widget root{"root"};
    // Plain pointers into the widget tree under root, filled in by the constructor; this struct
    // does not delete them.
    Memo* memo = nullptr;
    GUI::Scrollbar* vbar = nullptr;
    GUI::Scrollbar* hbar = nullptr;
};

TEST(Memo, ScrollsTheCursorIntoView)
{
    Scrolled s;
    ASSERT_EQ(s.memo->GetVScrollbar(), s.vbar);
    ASSERT_EQ(s.memo->GetHScrollbar(), s.hbar);
    EXPECT_EQ(s.vbar->GetParent(), s.memo);
    // A bar's page is the memo's size along that bar: its height for the vertical one, its width
    // for the horizontal one.
    EXPECT_EQ(s.vbar->GetPageSize(), 50);
    EXPECT_EQ(s.hbar->GetPageSize(), 100);

    // Ten lines of 10 in a memo 50 high.
    for (int i = 0; i < 9; ++i) {
        s.memo->InsertChar(u'a');
        s.key(DIK_RETURN);
    }
    s.memo->InsertChar(u'a');
    // Ten lines of 10 plus one spare line, the same (lines + 1) x h rule as without scroll bars.
    EXPECT_EQ(s.memo->GetContentHeight(), 110);
    EXPECT_EQ(s.vbar->GetContentSize(), 110);
    // Line 9's top is 90: one free line below it, 90 + 20 - 50.
    EXPECT_EQ(s.memo->GetVScroll(), 60);
    s.key(DIK_HOME, GUI::KeyModCtrl);
    EXPECT_EQ(s.memo->GetVScroll(), 0);

    s.key(DIK_UP, GUI::KeyModCtrl); // one line further into the text
    EXPECT_EQ(s.memo->GetVScroll(), 10);
    s.key(DIK_DOWN, GUI::KeyModCtrl);
    EXPECT_EQ(s.memo->GetVScroll(), 0);
    GUI::MouseEventArgs wheel;
    // A negative wheel value moves further into the text, one line of 10 per call, so two calls
    // give 20 and one positive call brings it back to 10.
    wheel.wheel = -1;
    s.memo->OnMouseWheel(wheel);
    s.memo->OnMouseWheel(wheel);
    EXPECT_EQ(s.memo->GetVScroll(), 20);
    wheel.wheel = 1;
    s.memo->OnMouseWheel(wheel);
    EXPECT_EQ(s.memo->GetVScroll(), 10);

    // A long line scrolls sideways: the cursor at 120 is past 100 - 10.
    s.memo->SetWordWrap(false);
    // Wrapping is off, so the last line, which already holds one 'a', grows to twelve letters with
    // the eleven below: 120 wide. With wrapping on it would break after nine.
    s.key(DIK_END, GUI::KeyModCtrl);
    for (int i = 0; i < 11; ++i)
        s.memo->InsertChar(u'b');
    EXPECT_EQ(s.memo->GetHScroll(), 120 - 100 + 10);
    s.key(DIK_HOME);
    EXPECT_EQ(s.memo->GetHScroll(), 0);

    // Sized: the pages follow.
    s.memo->SetSize(80, 40);
    EXPECT_EQ(s.vbar->GetPageSize(), 40);
    EXPECT_EQ(s.hbar->GetPageSize(), 80);
}

// ---------------------------------------------------------------------------------------------
// Script properties

TEST(Memo, ReadsItsScriptProperties)
{
    // Needs neither engine nor font: properties can be read before the memo is able to lay
    // anything out.
    Memo memo("m");
    EXPECT_TRUE(memo.IsKindOf("Memo"));
    EXPECT_TRUE(memo.IsKindOf("Editbox"));
    EXPECT_FALSE(memo.IsKindOf("Widget"));
    EXPECT_STREQ(memo.GetClassName(), "Memo");
    EXPECT_TRUE(memo.GetWordWrap());
    EXPECT_EQ(memo.GetHistory(), nullptr);
    // Values arrive as text between the begin and end calls. A HistorySize above 0 creates the
    // history with that limit, and 0 removes it again.
    memo.BeginFillProperties();
    memo.Set("LineSpacing", "3.5");
    memo.Set("WordWrap", "0");
    memo.Set("HistorySize", "5");
    memo.EndFillProperties();
    EXPECT_EQ(memo.GetLineSpacing(), 3.5f);
    EXPECT_FALSE(memo.GetWordWrap());
    ASSERT_NE(memo.GetHistory(), nullptr);
    EXPECT_EQ(memo.GetHistory()->GetLimit(), 5);
    memo.BeginFillProperties();
    memo.Set("HistorySize", "0");
    memo.EndFillProperties();
    EXPECT_EQ(memo.GetHistory(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Drawing. The pixel font: letters 3 x 4 white blocks, the space 2 wide, char spacing 1; the
// cursor '|' is a 1 x 4 block. The memo draws through its host, the engine's GUI server.

class MemoDrawTest : public testing_support::FrameTest {
protected:
    MemoDrawTest()
    {
        // The left half of the atlas is opaque white and the right half is fully transparent.
        // Letters and the cursor glyph start at x 0 and the space at x 4, so only the space is
        // invisible.
        std::vector<u32> atlas(8 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                atlas[static_cast<std::size_t>(y * 8 + x)] = 0xFFFFFFFF;
        const std::string folder = dir / "font";
        std::filesystem::create_directories(folder);
        testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
        // Letters 3 wide with a spacing of 1 start 4 apart: with the memo at x 10, 'a' covers 10
        // to 12, 13 is the gap, and 'b' starts at 14.
        testing_support::writeFile(folder + "/font.ini", kMemoGeneral + "CharSpacing = 1\n[Charlist]\n" + memoCharlist(3, 4, 2));
        font = std::make_unique<aFont>(gs, folder + "/font.ini");
        memo.SetHost(&test.engine.startGui());
        memo.SetFont(font.get());
        memo.SetArea({10, 10, 40, 20});
        memo.SetCursorColor(0xFFFF0000);
        GUI::WidgetEventArgs args;
        // Calls the handler directly, without going through the host.
        memo.OnFocusGain(args);
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
    // Starts a new frame and updates before drawing, so text set by the test is laid out when
    // DrawSelf runs. A test may call it again after a change.
    void draw()
    {
        startFrame();
        memo.UpdateSelf(0.02f);
        memo.DrawSelf();
    }

    std::unique_ptr<aFont> font;
    Memo memo{"memo"};
    static constexpr u32 kWhite = 0xFFFFFFFF;
    static constexpr u32 kRed = 0xFFFF0000;
    static constexpr u32 kBlack = 0xFF000000;
};

// An empty text has no lines, so the cursor cannot take its place from one and must fall back to
// the memo's corner. It covers x 10 and y 10 to 13; the black pixels are its direct neighbours.
TEST_F(MemoDrawTest, AnEmptyMemoShowsOnlyTheCursorAtItsTopLeft)
{
    draw();
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(10, 13), kRed);
    EXPECT_EQ(pixel(11, 10), kBlack);
    EXPECT_EQ(pixel(10, 14), kBlack);
}

TEST_F(MemoDrawTest, DrawsLinesCursorAndSelection)
{
    memo.SetText(memoText("ab\ncd"));
    memo.SetCursorPos(4); // after 'c' on the second line: 10 + the width of "c"
    draw();
    EXPECT_EQ(pixel(10, 10), kWhite); // 'a'
    EXPECT_EQ(pixel(14, 10), kWhite); // 'b'
    EXPECT_EQ(pixel(10, 14), kWhite); // 'c' one line (4) lower
    EXPECT_EQ(pixel(13, 15), kRed);   // the cursor, in the gap before 'd'
    EXPECT_EQ(pixel(14, 15), kWhite); // 'd'
    EXPECT_EQ(pixel(13, 10), kBlack);
    EXPECT_EQ(pixel(18, 10), kBlack);

    // The selection's part on each line is covered in half-transparent blue.
    memo.SetAllowCopyPaste(true);
    // Covers 'b' and the line feed on the first line and 'c' on the second, so the highlight has
    // to be split across two lines.
    memo.SetSelection(1, 4);
    draw();
    // A pixel inside 'b', one row down. Blue over white lowers red and leaves blue high, so
    // comparing the two channels shows the tint without fixing an exact blend result.
    const u32 overLetter = pixel(14, 11);
    EXPECT_NE(overLetter, kWhite);
    EXPECT_GT(overLetter & 0xFF, (overLetter >> 16) & 0xFF); // bluer than red
    EXPECT_EQ(pixel(10, 11), kWhite); // 'a' is not selected
    EXPECT_NE(pixel(10, 15), kWhite); // 'c' is
}

} // namespace
