// The tutorial tips on a script of their own: counting shows per level and levels, the four
// layouts and the balloon's measures, the click times, the fades (a fade of no length too), the
// "don't show" box, and the saved record with its golden bytes and its loading by position.
#include "spygame/interface/tip_manager.h"

#include "dialog_fixture.h"
#include "pixel_font.h"
#include "saved_record.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/gui/gui_window.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using game_testing::kDt;

// The balloon's measures as the script gives them: the pointer 20 from the side edge and 10
// high, the smallest height 50, the width 100; the inner margin 4; the check-box row (10 high)
// 3 below the text. So a balloon is 10 + 2 * 4 + 3 + 10 = 31 pixels plus its text, at least 50.
// A line of the pixel font is 4 pixels high.
const char* const kScript =
    "fontlist\n{\nPixel gui:font/font.ini\n}\n"
    "style tip_style0\n{\n}\nstyle tip_style1\n{\n}\nstyle tip_style2\n{\n}\nstyle tip_style3\n{\n}\n"
    "Widget ToolTip\n{\nAreaRect 0 0 640 480\nVisible 0\n"
    "  Window balloon\n  {\n  AreaRect 20 10 100 50\n"
    "    StaticText text\n    {\n    AreaRect 6 4 88 8\n    Font Pixel\n    FontSize 1\n    WordWrap 1\n"
    "    Static 1\n    }\n"
    "    StyleButton dont_show\n    {\n    AreaRect 6 3 40 10\n"
    "      StaticImage dont_show_auto_check\n      {\n      AreaRect 0 0 10 10\n      Static 1\n      }\n    }\n"
    "    StyleButton close\n    {\n    AreaRect 80 3 10 10\n    }\n"
    "  }\n}\n";

// FadeTime 0.5, CloseAnywhereTime 1; tips of every kind of count and layout.
const char* const kTips =
    "[General]\nFadeTime = 0.5\nCloseAnywhereTime = 1\n"
    "[once]\nTimesPerLevel = 1\nLevelsCount = 2\n"
    "[twice]\nTimesPerLevel = 2\n"
    "[free]\n"
    "[fixed3]\nQuarter = 3\n"
    "[fixed0]\nQuarter = 0\n"
    "[home]\nX = 300\nY = 200\n"
    "[home2]\nQuarter = 2\nX = 300\nY = 200\n";

// Each test gets a fresh fixture, so profiles, files and windows start clean every time. Managers
// built within one test share its widgets and its profile, so a case that switches tips off has to
// switch them back on for the next.
class TipManagerTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        // The font has to be on disk before the script is loaded, because the script's fontlist
        // names gui:font/font.ini and the balloon's text is measured with it.
        std::filesystem::create_directories(dir / "gui/font");
        game_testing::writePixelFont(dir / "gui/font");
        load(kScript);
        // Only "once" and "fixed3" get a table entry, under "tip." plus the tip's name. The other
        // tips have none, which the test of the texts relies on.
        texts("tip.once = \"aaaa\"\ntip.fixed3 = \"aaaa\"\n");
        wav("sounds/show_tip.wav", 2000);
        // The sound is loaded from the file written just above and is later looked up as
        // "show_tip", without the extension.
        hub.GetSoundManager()->LoadFile(dir / "sounds/", "show_tip.wav 1", "");
    }
    // A manager initialised from the ini text, its tips fully reset.
    std::unique_ptr<CTipManager> make(const std::string& ini = kTips)
    {
        // Each call overwrites the same ini file, so a test can build several managers one after
        // another with different settings.
        write("language/tips.ini", ini);
        auto tips = std::make_unique<CTipManager>(services, profiles);
        tips->Init("language:tips.ini");
        // Init alone leaves the counters at -1, which means unlimited. The full reset copies
        // TimesPerLevel and LevelsCount into them.
        tips->ResetTips(true);
        return tips;
    }
    // Advances the tips by count steps of kDt. A step is 0.0625, so 8 steps make the fade of 0.5
    // and 24 make 1.5, the fade plus the wait. These values are exact in binary, so a limit is met
    // on the very step and not one later.
    void updates(CTipManager& tips, int count)
    {
        for (int i = 0; i < count; ++i)
            tips.Update(kDt);
    }
    GUI::Widget& balloon() { return *widget("balloon"); }
    // Asks the window itself, apart from the manager's IsShown, so the tests can catch the two
    // disagreeing.
    bool shown() { return widget("ToolTip")->IsVisible(true); }

    // The manager reads and flips showTips in the current profile of this object, so a test can
    // change the setting behind the manager's back and see what a click did to it.
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
};

// One step of a game's tips, and the tip's counters after it.
struct Step {
    // NextLevel closes the level and counts it if the tip was used in it. ResetLevel refills only
    // the shows of the level, and ResetFull the levels too.
    enum Op { Show, NextLevel, ResetLevel, ResetFull, TipsOff, TipsOn, Disable, Enable } op;
    bool shown;  // ShowTip's result (Show only)
    // What the counters must be after the step. Zero means used up, and a negative value means no
    // limit, though it still counts down.
    i32 showsLeft, levelsLeft;
    // True as long as levelsLeft is not 0. A tip whose shows for this level are gone, or one
    // refused because tips are off, still counts as active.
    bool active;
};

// Runs scripts of steps and checks both counters after each one. A show takes one from
// showsLeftThisLevel unless a counter is already 0. NextLevel takes one from levelsLeft if the tip
// was used in the level, then refills the shows. For "once" (1 show, 2 levels) that gives 1/2,
// show 0/2, next level 1/1, show 0/1, next level 1/0, and from there every show is refused.
TEST_F(TipManagerTest, ShowsAreCountedPerLevelAndLevelsPerTip)
{
    using S = Step;
    struct Case {
        const char* name;
        const char* tip;
        // False leaves out the full reset, so the case sees the counters as Init leaves them: -1
        // and -1, although the ini gives "once" 1 and 2.
        bool resetFirst;
        std::vector<Step> steps;
    } const cases[] = {
        {"once per level, in two levels", "once", true,
            {{S::Show, true, 0, 2, true}, {S::Show, false, 0, 2, true}, {S::NextLevel, false, 1, 1, true},
                {S::Show, true, 0, 1, true}, {S::Show, false, 0, 1, true}, {S::NextLevel, false, 1, 0, false},
                {S::Show, false, 1, 0, false}, {S::NextLevel, false, 1, 0, false}}},
        {"a level without a show costs no level", "once", true,
            {{S::NextLevel, false, 1, 2, true}, {S::NextLevel, false, 1, 2, true}, {S::Show, true, 0, 2, true},
                {S::NextLevel, false, 1, 1, true}}},
        {"tips off: refused, and the show is used up all the same", "once", true,
            {{S::TipsOff, false, 1, 2, true}, {S::Show, false, 0, 2, true}, {S::TipsOn, false, 0, 2, true},
                {S::Show, false, 0, 2, true}, {S::NextLevel, false, 1, 1, true}, {S::Show, true, 0, 1, true}}},
        {"twice per level, without a count of levels", "twice", true,
            {{S::Show, true, 1, -1, true}, {S::Show, true, 0, -1, true}, {S::Show, false, 0, -1, true},
                {S::NextLevel, false, 2, -2, true}, {S::Show, true, 1, -2, true}, {S::ResetLevel, false, 2, -2, true},
                {S::ResetFull, false, 2, -1, true}}},
        {"no counts: unlimited, -1 never reaches 0", "free", true,
            {{S::Show, true, -2, -1, true}, {S::Show, true, -3, -1, true}, {S::Show, true, -4, -1, true},
                {S::NextLevel, false, -1, -2, true}, {S::Show, true, -2, -2, true}}},
        {"before any reset a tip counts down from -1", "once", false,
            {{S::Show, true, -2, -1, true}, {S::Show, true, -3, -1, true}, {S::ResetFull, false, 1, 2, true}}},
        {"disabled: no levels left until enabled again", "once", true,
            {{S::Disable, false, 1, 0, false}, {S::Show, false, 1, 0, false}, {S::NextLevel, false, 1, 0, false},
                {S::Enable, false, 1, 2, true}, {S::Show, true, 0, 2, true}}},
        {"disabled after a show in the level: stays disabled, not unlimited", "once", true,
            {{S::Show, true, 0, 2, true}, {S::Disable, false, 0, 0, false}, {S::NextLevel, false, 1, 0, false},
                {S::Show, false, 1, 0, false}}},
        {"a full reset gives the levels back", "once", true,
            {{S::Show, true, 0, 2, true}, {S::NextLevel, false, 1, 1, true}, {S::Show, true, 0, 1, true},
                {S::NextLevel, false, 1, 0, false}, {S::ResetLevel, false, 1, 0, false},
                {S::ResetFull, false, 1, 2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have ended with tips off, and the profile outlives the manager of a
        // single case.
        profiles.Current().showTips = true;
        write("language/tips.ini", kTips);
        // Built by hand and not with make(), because make() always does the full reset that one of
        // the cases has to do without.
        CTipManager tips(services, profiles);
        tips.Init("language:tips.ini");
        if (c.resetFirst)
            tips.ResetTips(true);
        int index = 0;
        for (const Step& step : c.steps) {
            // Adds the step's index to the case's name in a failure message, since the same
            // operation occurs several times in one script.
            SCOPED_TRACE(index++);
            // Stays false for steps other than Show, so the two checks below also demand that such
            // a step leaves no tip on the screen.
            bool result = false;
            switch (step.op) {
            case S::Show: result = tips.ShowTip(c.tip, 100, 100, {}); break;
            case S::NextLevel: tips.NextLevel(); break;
            case S::ResetLevel: tips.ResetTips(false); break;
            case S::ResetFull: tips.ResetTips(true); break;
            case S::TipsOff: profiles.Current().showTips = false; break;
            case S::TipsOn: profiles.Current().showTips = true; break;
            // Disabling sets levelsLeft to 0 and leaves the shows alone. Enabling puts LevelsCount
            // back, so "once" goes from 0 to 2 levels again.
            case S::Disable: tips.DisableTip(c.tip, true); break;
            case S::Enable: tips.DisableTip(c.tip, false); break;
            }
            EXPECT_EQ(result, step.shown);
            EXPECT_EQ(tips.IsShown(), result);
            // Taken from the map anew at each step. The counters are read there because ShowTip's
            // result alone cannot tell a used-up level from a used-up tip.
            const TipInfo& info = tips.GetTips().at(c.tip);
            EXPECT_EQ(info.showsLeftThisLevel, step.showsLeft);
            EXPECT_EQ(info.levelsLeft, step.levelsLeft);
            EXPECT_EQ(tips.IsTipActive(c.tip), step.active);
            // A shown tip ends before the next step, as a player's close would.
            tips.Hide();
            EXPECT_FALSE(shown());
        }
    }
}

// Reads an ini with a section that comes twice and two names that differ only in case. Sections of
// the same name are merged into one tip, while "a" and "A" stay apart.
TEST_F(TipManagerTest, TheIniGivesTheTimesAndEachTipsCountsLayoutAndPoint)
{
    auto tips = make(
        "[General]\nFadeTime = 0.25\nCloseAnywhereTime = 3.5\n"
        "[b]\nQuarter = 1\nX = 7\nY = -9\nTimesPerLevel = 4\nLevelsCount = 5\n"
        "[a]\n"
        "[b]\nTimesPerLevel = 6\n"
        "[A]\nX = 3\n");
    EXPECT_FLOAT_EQ(tips->GetFadeTime(), 0.25f);
    EXPECT_FLOAT_EQ(tips->GetCloseAnywhereTime(), 3.5f);
    // Four tip sections make three tips, as the second [b] adds to the first.
    ASSERT_EQ(tips->GetTips().size(), 3u);
    // A repeated section changes what it gives; its point is taken anew (absent: 0).
    const TipInfo& b = tips->GetTips().at("b");
    // The second [b] gives no Quarter, so the 1 of the first stays, and so does LevelsCount 5.
    // TimesPerLevel is given again and goes from 4 to 6.
    EXPECT_EQ(b.Quarter, 1);
    EXPECT_EQ(b.X, 0);
    EXPECT_EQ(b.Y, 0);
    EXPECT_EQ(b.TimesPerLevel, 6);
    EXPECT_EQ(b.LevelsCount, 5);
    const TipInfo& a = tips->GetTips().at("a");
    // An empty section still makes a usable tip: enabled, with -1 for a layout that follows the
    // point and -1 for counts without a limit.
    EXPECT_EQ(a.enabled, 1);
    EXPECT_EQ(a.Quarter, -1);
    EXPECT_EQ(a.TimesPerLevel, -1);
    EXPECT_EQ(a.LevelsCount, -1);
    EXPECT_EQ(tips->GetTips().at("A").X, 3);
}

TEST_F(TipManagerTest, AnUnknownTipIsLoggedAndRefused)
{
    auto tips = make();
    logged();
    // The lookup respects case: the ini has "once", and "Once" does not find it.
    EXPECT_EQ(tips->FindTip("Once"), nullptr);
    EXPECT_TRUE(loggedLine("CTipManager::FindTip - tip 'Once' not defined"));
    // A text of its own does not help an unknown tip, as the name is looked up whether or not a
    // text is passed.
    EXPECT_FALSE(tips->ShowTip("nope", 100, 100, u"x"));
    EXPECT_TRUE(loggedLine("CTipManager::FindTip - tip 'nope' not defined"));
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(tips->IsTipActive("nope"));
    tips->DisableTip("nope", false);
    // Neither asking for an unknown name nor enabling it may add an entry. An extra tip would
    // shift the saved record, which goes by position.
    EXPECT_EQ(tips->GetTips().count("nope"), 0u);
}

// The layout is 0 to 3: add 1 for x from 512 on and 2 for y above 384, unless the tip has a
// Quarter. Even layouts put the left edge at x - 20, odd ones at x + 20 - 100. Layouts 0 and 1
// hang down from y, while 2 and 3 stand on it. So (600, 500) gives layout 3 with its corner at 600
// - 80 = 520 and 500 - 50 = 450.
TEST_F(TipManagerTest, TheLayoutComesFromThePointOrTheTipAndPlacesEveryPartOfTheBalloon)
{
    struct Case {
        const char* name;
        const char* tip;
        int x, y;
        std::u16string text;
        int layout;
        aRect16 balloon;
        // With the balloon below the point the text starts at 10 + 4 = 14, under the pointer, and
        // otherwise at 4. The row follows 3 below the text: 14 + 4 + 3 = 21, or 4 + 4 + 3 = 11.
        // Six lines are 24 high, so the balloon grows to 31 + 24 = 55 and its row moves to 41 or
        // 31.
        int textY, textHeight, rowY;
    } const cases[] = {
        {"right of and below", "free", 100, 100, u"aaaa", 0, {80, 100, 100, 50}, 14, 4, 21},
        {"left of and below from x 512", "free", 512, 100, u"aaaa", 1, {432, 100, 100, 50}, 14, 4, 21},
        {"right of x 512", "free", 511, 384, u"aaaa", 0, {491, 384, 100, 50}, 14, 4, 21},
        {"right of and above below y 384", "free", 100, 385, u"aaaa", 2, {80, 335, 100, 50}, 4, 4, 11},
        {"at (600, 500): left of and above", "free", 600, 500, u"aaaa", 3, {520, 450, 100, 50}, 4, 4, 11},
        {"a fixed Quarter wins over the point", "fixed3", 100, 100, u"aaaa", 3, {20, 50, 100, 50}, 4, 4, 11},
        {"a fixed Quarter 0 at (600, 500)", "fixed0", 600, 500, u"aaaa", 0, {580, 500, 100, 50}, 14, 4, 21},
        {"a tall text grows the balloon past its smallest height", "free", 100, 100, u"a\na\na\na\na\na", 0,
            {80, 100, 100, 55}, 14, 24, 41},
        {"a tall text above", "free", 600, 500, u"a\na\na\na\na\na", 3, {520, 445, 100, 55}, 4, 24, 31},
        {"no text at all", "free", 100, 100, u"", 0, {80, 100, 100, 50}, 14, 0, 17},
        {"the tip's own point: the layout of the point passed (-1, -1)", "home", -1, -1, u"aaaa", 0,
            {280, 200, 100, 50}, 14, 4, 21},
        {"the tip's own point with its own layout", "home2", -1, -1, u"aaaa", 2, {280, 150, 100, 50}, 4, 4, 11},
        {"only one coordinate of its own", "home", 50, -1, u"aaaa", 0, {30, 200, 100, 50}, 14, 4, 21},
    };
    // Fetched once for all the cases, as the sound belongs to the fixture's sound manager and not
    // to the tips.
    aSound* sound = hub.GetSoundManager()->GetSound("show_tip");
    ASSERT_NE(sound, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make();
        // Silenced first, so that a channel found after ShowTip comes from this show and not from
        // the case before.
        sound->stop();
        ASSERT_TRUE(tips->ShowTip(c.tip, c.x, c.y, c.text));
        // The current tip is the map's own entry and not a copy, so its counters and those seen
        // through GetTips are the same.
        EXPECT_EQ(tips->GetCurrentTip(), &tips->GetTips().at(c.tip));
        EXPECT_EQ(balloon().GetArea(), c.balloon);
        // The script declares the balloon as a Window, which makes the cast valid. The layout's
        // number picks the style, so layout 2 has to wear tip_style2.
        EXPECT_EQ(static_cast<GUI::Window&>(balloon()).GetNormalStyle(), gui.GetStyle("tip_style" + std::to_string(c.layout)));
        // Position and width must stay as the script gives them (6 and 88), and only y and height
        // follow the text. The casts are needed because an int in braces does not narrow to the
        // rectangle's 16-bit members.
        EXPECT_EQ(widget("text")->GetArea(), (aRect16{6, static_cast<i16>(c.textY), 88, static_cast<u16>(c.textHeight)}));
        EXPECT_EQ(widget("dont_show")->GetArea(), (aRect16{6, static_cast<i16>(c.rowY), 40, 10}));
        EXPECT_EQ(widget("close")->GetArea(), (aRect16{80, static_cast<i16>(c.rowY), 10, 10}));
        EXPECT_FALSE(widget("dont_show_auto_check")->IsVisible(true));
        // Already visible but fully transparent: ShowTip sets the alpha to 0, and the fade begins
        // with the updates that follow.
        EXPECT_EQ(balloon().GetAlpha(true), 0);
        EXPECT_TRUE(shown());
        EXPECT_NE(sound->getChannel(), -1);
        EXPECT_FLOAT_EQ(tips->GetTimer(), 0);
    }
}

// Shows three tips in a row without hiding the one before, so each ShowTip also has to replace the
// text of a balloon that is still up.
TEST_F(TipManagerTest, TheTextIsTheTipsTableEntryUnlessOneIsGiven)
{
    auto tips = make();
    ASSERT_TRUE(tips->ShowTip("once", 100, 100, {}));
    EXPECT_EQ(widget("text")->GetText(), u"aaaa");
    // "fixed3" has an entry of its own, "aaaa", so this shows that a text passed in wins over the
    // table.
    ASSERT_TRUE(tips->ShowTip("fixed3", 100, 100, u"b c"));
    EXPECT_EQ(widget("text")->GetText(), u"b c");
    // A tip without an entry comes up empty; the text tables log the miss.
    logged();
    ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
    EXPECT_EQ(widget("text")->GetText(), u"");
    EXPECT_TRUE(loggedLine("aLocaleServer. String [tip.free] not found"));
    // An empty text is 0 high, not one line, which is why a balloon without text has its row at 14
    // + 0 + 3 = 17.
    EXPECT_EQ(widget("text")->GetHeight(), 0);
}

// Where a click lands, with the balloon of "free" shown at (100, 100): the balloon covers
// (80, 100) to (180, 150), close (160, 121) to (170, 131), dont_show (86, 121) to (126, 131).
enum class Target { Close, Balloon, Elsewhere };

// The timer counts up from 0 to FadeTime + CloseAnywhereTime, here 1.5, and stops there. Closing
// sets it to minus the smaller of the timer and FadeTime, and it then runs back up to 0. After 12
// updates it stands at 0.75, so a close gives -0.5, while after one update it gives -0.0625.
TEST_F(TipManagerTest, ABalloonClickClosesOnlyAfterTheFadeAndTheWaitWhileCloseNeedsATimeAboveZero)
{
    struct Case {
        const char* name;
        int updates;  // of kDt before the click
        Target target;
        // A positive value equal to the time before the click means that the click did nothing.
        float timerAfter;  // negative: fading out
    } const cases[] = {
        {"close at once: the timer is 0", 0, Target::Close, 0},
        {"close while fading in: out from where it is", 1, Target::Close, -kDt},
        {"close standing", 12, Target::Close, -0.5f},
        {"the balloon while fading in", 1, Target::Balloon, kDt},
        {"the balloon just before FadeTime + CloseAnywhereTime", 23, Target::Balloon, 1.4375f},
        {"the balloon at FadeTime + CloseAnywhereTime", 24, Target::Balloon, -0.5f},
        {"the screen around it at FadeTime + CloseAnywhereTime", 24, Target::Elsewhere, -0.5f},
        {"the screen around it before", 20, Target::Elsewhere, 1.25f},
        {"the timer stops at FadeTime + CloseAnywhereTime", 40, Target::Balloon, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make();
        ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
        updates(*tips, c.updates);
        const float before = tips->GetTimer();
        // The cap matters for the case of 40 updates: 40 * 0.0625 would be 2.5, but the timer has
        // to hold at 1.5.
        EXPECT_FLOAT_EQ(before, std::min(c.updates * kDt, 1.5f));
        switch (c.target) {
        // The three points match the areas given above Target. The one for the balloon, (150,
        // 145), lies below the row, which ends at 131, so it hits neither button.
        case Target::Close: click(165, 126); break;
        case Target::Balloon: click(150, 145); break;
        case Target::Elsewhere: click(400, 300); break;
        }
        EXPECT_FLOAT_EQ(tips->GetTimer(), c.timerAfter);
        // A tip that is fading out still counts as shown. It ends only when the negative timer
        // gets back to 0.
        EXPECT_TRUE(tips->IsShown());
    }
}

// Escape answers a balloon as its close button does: not at the very first frame (the timer
// is 0, as for the button), then with the fade-out from where the fade-in stood.
TEST_F(TipManagerTest, EscapeClosesTheBalloonAsItsCloseButtonDoes)
{
    // Presses or releases the key and runs one frame with the mouse at (400, 300), outside the
    // balloon, so that only the key can be what closes it. The frame does not move the tips'
    // timer, which advances through Update alone.
    const auto escape = [this](bool down) {
        test.input->keys[CDialogBase::kEscapeKey] = down ? 0x80 : 0;
        frame(400, 300);
    };
    struct Case {
        const char* name;
        int updates;       // of kDt before Escape
        float timerAfter;  // negative: fading out
    } const cases[] = {
        {"at once: the timer is 0", 0, 0},
        {"while fading in: out from where it is", 1, -kDt},
        {"standing", 12, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make();
        ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
        updates(*tips, c.updates);
        escape(true);
        escape(false);
        EXPECT_FLOAT_EQ(tips->GetTimer(), c.timerAfter);
        EXPECT_TRUE(tips->IsShown());
    }
    // Closed by the key, the balloon fades out and is gone.
    auto tips = make();
    ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
    updates(*tips, 12);
    escape(true);
    escape(false);
    // The close at 0.75 set the timer to -0.5, and 8 steps of 0.0625 bring it to exactly 0, where
    // the tip ends.
    updates(*tips, 8);
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(shown());
}

// Follows the alpha frame by frame. Fading out, it is the rest of the time over FadeTime: a close
// at 1.0 sets the timer to -0.5, the next update makes it -0.4375, and the alpha is 0.4375 / 0.5 =
// 0.875.
TEST_F(TipManagerTest, TheBalloonFadesInAndOutAndAClosingHalfFadedInFadesOutFromThere)
{
    struct Case {
        const char* name;
        int updatesBeforeClose;
        // The update that brings the timer to 0 hides the balloon and has no entry here. Closed
        // after one update, the timer is at -0.0625 and the very next update ends the tip, so the
        // list is empty.
        std::vector<float> alphasAfterClose;  // one per update, until hidden
    } const cases[] = {
        {"standing: a whole fade-out", 16, {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f}},
        {"half faded in: out from half", 5, {0.5f, 0.375f, 0.25f, 0.125f}},
        {"barely faded in", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make();
        ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
        for (int i = 0; i < c.updatesBeforeClose; ++i) {
            tips->Update(kDt);
            // Fading in, an update takes the alpha from the timer as it was before the step. The
            // first update therefore still gives 0, and the fifth gives 4 * 0.0625 / 0.5 = 0.5.
            EXPECT_FLOAT_EQ(balloon().GetAlpha(true), std::min(i * kDt / 0.5f, 1.0f)) << i;
        }
        click(165, 126);
        // The loop below needs a tip that is fading out. If the click had missed the button, all
        // the alphas after it would be meaningless.
        ASSERT_LT(tips->GetTimer(), 0);
        for (const float alpha : c.alphasAfterClose) {
            tips->Update(kDt);
            ASSERT_TRUE(tips->IsShown());
            EXPECT_FLOAT_EQ(balloon().GetAlpha(true), alpha);
        }
        // One more step than the list has entries: the timer reaches 0 and both the tip and its
        // window have to go.
        tips->Update(kDt);
        EXPECT_FALSE(tips->IsShown());
        EXPECT_FALSE(shown());
        // Nothing more happens.
        tips->Update(kDt);
        EXPECT_FALSE(shown());
    }
}

// With a FadeTime of 0 the first update would compute 0 / 0. Times that are missing, negative or
// not finite are taken as 0, and a fade of 0 means full alpha on the first update and no fade-out
// at all.
TEST_F(TipManagerTest, AFadeOfNoLengthIsCompleteAtOnceInsteadOfDividingByZero)
{
    struct Case {
        const char* name;
        const char* general;
        float fade, wait;
        Target target;
        // The close button needs a timer above 0, hence one update even where nothing fades. A
        // click on the balloon needs only timer >= FadeTime + CloseAnywhereTime, which 0 >= 0
        // already meets without an update.
        int updates;
    } const cases[] = {
        {"FadeTime 0", "FadeTime = 0\nCloseAnywhereTime = 1\n", 0, 1, Target::Close, 1},
        {"no FadeTime", "CloseAnywhereTime = 1\n", 0, 1, Target::Close, 1},
        {"a negative FadeTime", "FadeTime = -2\nCloseAnywhereTime = 1\n", 0, 1, Target::Close, 1},
        {"a FadeTime that is no number", "FadeTime = nan\nCloseAnywhereTime = 1\n", 0, 1, Target::Close, 1},
        {"no times at all: a click anywhere closes at once", "", 0, 0, Target::Balloon, 0},
        {"no times at all, after a while", "", 0, 0, Target::Elsewhere, 5},
        {"a CloseAnywhereTime that is no number", "FadeTime = 0.5\nCloseAnywhereTime = inf\n", 0.5f, 0,
            Target::Balloon, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make(std::string("[General]\n") + c.general + "[free]\n");
        EXPECT_EQ(tips->GetFadeTime(), c.fade);
        EXPECT_EQ(tips->GetCloseAnywhereTime(), c.wait);
        ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
        for (int i = 0; i < c.updates; ++i) {
            tips->Update(kDt);
            const float alpha = balloon().GetAlpha(true);
            EXPECT_FALSE(std::isnan(alpha));
            // With a real fade the alpha is still on its way up, so only the case of no length
            // demands 1 from the first update on.
            if (c.fade == 0) {
                EXPECT_EQ(alpha, 1.0f);
            }
        }
        switch (c.target) {
        case Target::Close: click(165, 126); break;
        case Target::Balloon: click(150, 145); break;
        case Target::Elsewhere: click(400, 300); break;
        }
        if (c.fade == 0) {
            // Gone at the click, with no frame of fade.
            EXPECT_FALSE(tips->IsShown());
            EXPECT_FALSE(shown());
        } else {
            // Here the fade is 0.5 and the infinite wait became 0, so the click after 8 updates
            // closes at 0.5. One update later the timer is at -0.4375 and the tip is still fading.
            tips->Update(kDt);
            EXPECT_FALSE(std::isnan(balloon().GetAlpha(true)));
            EXPECT_LT(tips->GetTimer(), 0);
        }
    }
}

// The box shows a tick when tips are off, so the tick and showTips must always be opposites once
// the box has been clicked. Like the close button, it answers only to a timer above 0.
TEST_F(TipManagerTest, TheDontShowBoxFlipsTheProfilesTipsOnceTheTipHasBeenUp)
{
    auto tips = make();
    ASSERT_TRUE(tips->ShowTip("free", 100, 100, {}));
    GUI::Widget& tick = *widget("dont_show_auto_check");
    // At the timer's 0 the box does nothing.
    click(100, 126);
    EXPECT_TRUE(profiles.Current().showTips);
    EXPECT_FALSE(tick.IsVisible(true));
    tips->Update(kDt);
    click(100, 126);
    EXPECT_FALSE(profiles.Current().showTips);
    EXPECT_TRUE(tick.IsVisible(true));
    // The box does not close the tip.
    EXPECT_TRUE(tips->IsShown());
    // The click leaves the timer where it was, so the player can tick the box and go on reading.
    EXPECT_FLOAT_EQ(tips->GetTimer(), kDt);
    click(100, 126);
    EXPECT_TRUE(profiles.Current().showTips);
    EXPECT_FALSE(tick.IsVisible(true));
    click(100, 126);
    EXPECT_FALSE(profiles.Current().showTips);
    // With tips off the next one is refused; a new tip hides the tick again.
    EXPECT_FALSE(tips->ShowTip("twice", 100, 100, {}));
    // The refused show above has already used one of the two shows of "twice". That leaves exactly
    // one for the next line, where a tip with a single show per level would be refused.
    profiles.Current().showTips = true;
    ASSERT_TRUE(tips->ShowTip("twice", 100, 100, {}));
    EXPECT_FALSE(tick.IsVisible(true));
}

// Neither call goes through the fade-out: the window is gone without a further Update. Three
// updates before Hide put the tip in the middle of its fade-in.
TEST_F(TipManagerTest, HideAndNextLevelEndTheTipAtOnce)
{
    auto tips = make();
    ASSERT_TRUE(tips->ShowTip("once", 100, 100, {}));
    updates(*tips, 3);
    tips->Hide();
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(shown());
    ASSERT_TRUE(tips->ShowTip("twice", 100, 100, {}));
    tips->NextLevel();
    EXPECT_FALSE(tips->IsShown());
    EXPECT_FALSE(shown());
    // Hide without a tip leaves a window somebody else showed alone.
    widget("ToolTip")->SetVisible(true);
    tips->Hide();
    EXPECT_TRUE(shown());
}

// The record of the tips "Map", "a" and "map" (byte order: upper case first).
const char* const kCaseTips =
    "[General]\nFadeTime = 0.5\n"
    "[map]\nTimesPerLevel = 3\nLevelsCount = 4\n"
    "[Map]\nTimesPerLevel = 1\nLevelsCount = 2\n"
    "[a]\nTimesPerLevel = 5\nLevelsCount = 6\n";

// Lets the tables below write a record as plain numbers. A constant that does not fit a byte is a
// compile error in such a list, not a silent cut.
Bytes record(std::initializer_list<u8> bytes)
{
    return Bytes(bytes);
}

// Pins the layout of the record: a count of 4 bytes, low byte first, then 9 bytes per tip, namely
// the enabled byte, the shows left and the levels left. Three tips take 4 + 3 * 9 = 31 bytes. No
// names are stored, so the order of the map is the only link between a record and its tips.
TEST_F(TipManagerTest, NamesDifferingOnlyInCaseAreTwoTipsSavedInByteOrder)
{
    auto tips = make(kCaseTips);
    ASSERT_EQ(tips->GetTips().size(), 3u);
    ASSERT_TRUE(tips->ShowTip("map", 100, 100, {}));
    tips->Hide();
    // In the record this shows as 0 levels, while the enabled byte stays 1. DisableTip works
    // through the levels and does not touch that byte.
    tips->DisableTip("a", true);
    const Bytes expected = record({
        3, 0, 0, 0,                          // three tips
        1, 1, 0, 0, 0, 2, 0, 0, 0,           // "Map": enabled, 1 show left, 2 levels
        1, 5, 0, 0, 0, 0, 0, 0, 0,           // "a": 5 shows, disabled (no levels)
        1, 2, 0, 0, 0, 4, 0, 0, 0,           // "map": one of its 3 shows used
    });
    EXPECT_EQ(game_testing::savedRecord(*tips), expected);
    EXPECT_EQ(tips->GetKey(), "<tip_manager>");
}

// Loads records with as many tips as the map, fewer and more. The first 9 bytes after the count go
// to "Map", the next to "a" and the last to "map", so adding or renaming a tip in the ini moves
// the counters of older records to other tips.
TEST_F(TipManagerTest, SavedCountersGoToTheTipsByPositionInNameOrder)
{
    // Lists enabled, shows and levels of each tip in the map's order, which is also the order of
    // the record.
    const auto counters = [](const CTipManager& tips) {
        std::vector<std::vector<i32>> out;
        for (const auto& [name, tip] : tips.GetTips())
            out.push_back({tip.enabled, tip.showsLeftThisLevel, tip.levelsLeft});
        return out;
    };
    using Counters = std::vector<std::vector<i32>>;
    // The state after make(), in the order "Map", "a", "map". Tips that a short record does not
    // reach must keep these values.
    const Counters reset = {{1, 1, 2}, {1, 5, 6}, {1, 3, 4}};
    struct Case {
        const char* name;
        Bytes bytes;
        Counters after;
    } const cases[] = {
        {"as many as the map", record({3, 0, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 1, 9, 0, 0, 0, 10, 0, 0, 0, 1, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0, 0, 0, 0}),
            {{0, 7, 8}, {1, 9, 10}, {1, -1, 0}}},
        {"fewer: the last tips keep their counters", record({1, 0, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}),
            {{0, 7, 8}, {1, 5, 6}, {1, 3, 4}}},
        {"more: the surplus is passed over",
            record({4, 0, 0, 0, 1, 7, 0, 0, 0, 8, 0, 0, 0, 1, 9, 0, 0, 0, 10, 0, 0, 0, 1, 11, 0, 0, 0, 12, 0, 0, 0, 0, 13, 0,
                0, 0, 14, 0, 0, 0}),
            {{1, 7, 8}, {1, 9, 10}, {1, 11, 12}}},
        {"none", record({0, 0, 0, 0}), reset},
        {"an enabled byte other than 0 or 1 is kept", record({1, 0, 0, 0, 2, 7, 0, 0, 0, 8, 0, 0, 0}),
            {{2, 7, 8}, {1, 5, 6}, {1, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make(kCaseTips);
        ASSERT_EQ(counters(*tips), reset);
        SaveLoadSystem system;
        aByteReader in(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(tips->LoadSelf(system, in));
        // The reader has to stand at the end even when the record holds more tips than the map:
        // the surplus tips are read and dropped.
        EXPECT_EQ(in.position(), c.bytes.size());
        EXPECT_EQ(counters(*tips), c.after);
        // What was loaded saves back as it stands.
        if (c.bytes[0] == 3) {
            EXPECT_EQ(game_testing::savedRecord(*tips), c.bytes);
        }
    }
    // Counters at the bottom of the range are unlimited and stay there as they are used.
    {
        auto tips = make(kCaseTips);
        // One tip, enabled, with both counters at 0x80000000 stored low byte first, the smallest
        // i32. Taking one more from it would overflow, so the count down has to stop there.
        const Bytes bottom = record({1, 0, 0, 0, 1, 0, 0, 0, 0x80, 0, 0, 0, 0x80});
        SaveLoadSystem system;
        aByteReader in(bottom.data(), bottom.size());
        ASSERT_TRUE(tips->LoadSelf(system, in));
        EXPECT_TRUE(tips->ShowTip("Map", 100, 100, {}));
        tips->NextLevel();
        // The level counts as used, so the shows are refilled from TimesPerLevel, while levelsLeft
        // stays at the bottom and does not wrap round to a large positive number.
        EXPECT_EQ(tips->GetTips().at("Map").showsLeftThisLevel, 1);
        EXPECT_EQ(tips->GetTips().at("Map").levelsLeft, std::numeric_limits<i32>::min());
        EXPECT_TRUE(tips->ShowTip("Map", 100, 100, {}));
        EXPECT_EQ(tips->GetTips().at("Map").showsLeftThisLevel, 0);
    }
    // A tip loaded disabled is refused (its show counted) until a full reset.
    auto tips = make(kCaseTips);
    // "Map" with an enabled byte of 0 but 1 show and 2 levels left, so it can only be the byte
    // that refuses the tip.
    const Bytes disabled = record({1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    SaveLoadSystem system;
    aByteReader in(disabled.data(), disabled.size());
    ASSERT_TRUE(tips->LoadSelf(system, in));
    EXPECT_FALSE(tips->ShowTip("Map", 100, 100, {}));
    EXPECT_EQ(tips->GetTips().at("Map").showsLeftThisLevel, 0);
    // The full reset also sets the enabled byte again, or the show below would be refused although
    // its counters are full.
    tips->ResetTips(true);
    EXPECT_TRUE(tips->ShowTip("Map", 100, 100, {}));
}

// Goes through a real save file with two separate managers. The second starts from a full reset,
// so values that differ from the ini can only have come from the file.
TEST_F(TipManagerTest, TheCountersComeBackFromASaveFileUnderTheirKey)
{
    const std::string path = dir / "game.save";
    {
        auto tips = make(kCaseTips);
        ASSERT_TRUE(tips->ShowTip("a", 100, 100, {}));
        // "a" was shown, so its levels go from 6 to 5 and its shows from 4 back to 5. "map" was
        // not shown and keeps its 4 levels.
        tips->NextLevel();
        tips->DisableTip("Map", true);
        SaveLoadSystem system;
        system.BeginSave(path, 4735);
        system.SaveEntity(*tips);
        ASSERT_TRUE(system.Finish());
    }
    auto tips = make(kCaseTips);
    SaveLoadSystem system;
    // The same number as in BeginSave is passed, so the load meets a file of the version it
    // expects.
    ASSERT_TRUE(system.BeginLoad(path, 4735));
    logged();
    ASSERT_TRUE(system.LoadEntity(*tips));
    // Read whole: the container has nothing to say.
    EXPECT_EQ(logged(), game_testing::Lines{});
    EXPECT_EQ(tips->GetTips().at("Map").levelsLeft, 0);
    EXPECT_EQ(tips->GetTips().at("a").showsLeftThisLevel, 5);
    EXPECT_EQ(tips->GetTips().at("a").levelsLeft, 5);
    EXPECT_EQ(tips->GetTips().at("map").levelsLeft, 4);
}

// A record is taken whole or not at all. Several cases hold complete tips before the point where
// the bytes run out, and none of those may reach the map.
TEST_F(TipManagerTest, ARecordCutShortOrCountingMoreThanItHoldsIsRefusedWithoutChanges)
{
    const Bytes whole = record({3, 0, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 1, 9, 0, 0, 0, 10, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF,
        0xFF, 0, 0, 0, 0});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"half a count", record({3, 0})},
        {"the last tip cut short", Bytes(whole.begin(), whole.end() - 1)},
        {"the first tip cut short", Bytes(whole.begin(), whole.begin() + 9)},
        {"a count past the bytes", record({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"more tips than the map, cut short in the surplus", record({4, 0, 0, 0, 1, 7, 0, 0, 0, 8, 0, 0, 0, 1, 9, 0, 0,
                                                                 0, 10, 0, 0, 0, 1, 11, 0, 0, 0, 12, 0, 0, 0, 0, 13, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tips = make(kCaseTips);
        // Uses one show of "a", so that the state differs from a fresh one. A load that reset the
        // tips before failing would be noticed.
        ASSERT_TRUE(tips->ShowTip("a", 100, 100, {}));
        const Bytes before = game_testing::savedRecord(*tips);
        SaveLoadSystem system;
        aByteReader in(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(tips->LoadSelf(system, in));
        EXPECT_EQ(game_testing::savedRecord(*tips), before);
        // A refused load also leaves the balloon up, since nothing about the tips has changed.
        EXPECT_TRUE(tips->IsShown());
    }
}

} // namespace
