// The message panel: its slide and fade, the auto-close, closing by a click, the icon, and its
// save record (golden bytes, a slide continued after loading, records refused whole).
#include "spygame/interface/dialog_message.h"

#include "dialog_fixture.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "saved_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Shown at y 300 on a 480-pixel screen: it hides at y 480, 180 pixels below.
const char* const kMessageScript =
    "Window Message\n{\nAreaRect 120 300 400 150\nAlpha 0.5\n"
    "  StaticText text\n  {\n  AreaRect 80 20 300 100\n  }\n"
    "  StaticImage PersIcon\n  {\n  AreaRect 10 20 64 64\n  }\n"
    "  StyleButton Close\n  {\n  AreaRect 370 5 24 24\n  }\n"
    "}\n";

// The fixtures' sixteenth of a second gives slide steps of 3/16.
using game_testing::kDt;

class DialogMessageTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        load(kMessageScript);
        texts("GREETING = \"Hi\"\nNEWS = \"News\"\n");
        wav("sounds/message_appear.wav", 2000);
        hub.GetSoundManager()->LoadFile(dir / "sounds/", "message_appear.wav 1", "");
    }
    // Runs the panel's own Update without the GUI server's. Six calls make a whole slide: 6 x 3/16
    // is 1.125, held at 1.
    void update(CDialogMessage& message, int frames)
    {
        for (int i = 0; i < frames; ++i)
            message.Update(kDt);
    }
    GUI::Widget& window() { return *widget("Message"); }
    // A new play shows as a change of the channel number; -1 means that the sound has not been
    // played.
    int appearChannel() { return hub.GetSoundManager()->GetSound("message_appear")->getChannel(); }
};

// What an owner does between two looks at the panel.
struct Step {
    char op;  // s ShowText, t ShowTextFor, c Close, u frames of Update, k a click on the window,
              // x a click on "Close"
    const char* key = "GREETING";
    float value = 0;  // seconds for t, frames for u
    // After the step.
    int mode;
    // 0 is at the bottom edge and 1 in place. The y below follows as 480 - 180 x slide with the
    // fraction cut off: 0.1875 gives 446.25, so 446.
    float slide;
    // Mode 0 stands both for a panel at rest and for a hidden one; this flag tells them apart.
    bool visible;
    int y;
};

struct SlideCase {
    const char* name;
    std::vector<Step> steps;
};

// The countdown starts with the call, not with the end of the slide in: 30 s are 480 updates, of
// which 479 leave the panel in place, and the 480th both starts the slide out and makes its first
// step, to 0.8125. A time of 0.125 s runs out on the second update, when the panel is still
// sliding in, and is lost, just as Close is in that mode.
TEST_F(DialogMessageTest, ItSlidesAndFadesInAndOutAtThreePerSecond)
{
    const SlideCase cases[] = {
        {"a shown message rises from the bottom edge as it fades in",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 1, 1, 0.1875f, true, 446},
             {'u', "", 4, 1, 0.9375f, true, 311},
             {'u', "", 1, 0, 1, true, 300},
             {'u', "", 10, 0, 1, true, 300}}},
        {"Close slides it out and hides it at the bottom",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 6, 0, 1, true, 300},
             {'c', "", 0, 2, 1, true, 300},
             {'u', "", 1, 2, 0.8125f, true, 333},
             {'u', "", 4, 2, 0.0625f, true, 468},
             {'u', "", 1, 0, 0, false, 480}}},
        {"Close while sliding in does nothing",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 2, 1, 0.375f, true, 412},
             {'c', "", 0, 1, 0.375f, true, 412},
             {'u', "", 4, 0, 1, true, 300}}},
        {"an auto-close that runs out while sliding in is dropped",
            {{'t', "GREETING", 0.125f, 1, 0, true, 480},
             {'u', "", 2, 1, 0.375f, true, 412},
             {'u', "", 40, 0, 1, true, 300}}},
        {"a 30-second message leaves 30 s later, sliding out for a third of a second",
            {{'t', "GREETING", 30, 1, 0, true, 480},
             {'u', "", 479, 0, 1, true, 300},
             {'u', "", 1, 2, 0.8125f, true, 333},
             {'u', "", 4, 2, 0.0625f, true, 468},
             {'u', "", 1, 0, 0, false, 480}}},
        {"ShowTextFor with the key on the screen only restarts the countdown",
            {{'t', "GREETING", 30, 1, 0, true, 480},
             {'u', "", 470, 0, 1, true, 300},
             {'t', "GREETING", 30, 0, 1, true, 300},
             {'u', "", 479, 0, 1, true, 300},
             {'u', "", 1, 2, 0.8125f, true, 333}}},
        {"ShowText with the key on the screen does not restart the slide",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 2, 1, 0.375f, true, 412},
             {'s', "GREETING", 0, 1, 0.375f, true, 412},
             {'s', "NEWS", 0, 1, 0, true, 480}}},
        {"another key while sliding out starts a new slide in",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 6, 0, 1, true, 300},
             {'c', "", 0, 2, 1, true, 300},
             {'u', "", 2, 2, 0.625f, true, 367},
             {'s', "NEWS", 0, 1, 0, true, 480}}},
        {"a click on the window hides it at once",
            {{'s', "GREETING", 0, 1, 0, true, 480},
             {'u', "", 6, 0, 1, true, 300},
             {'k', "", 0, 0, 1, false, 300}}},
        {"a click on Close hides it at once",
            {{'t', "GREETING", 30, 1, 0, true, 480},
             {'u', "", 6, 0, 1, true, 300},
             {'x', "", 0, 0, 1, false, 300},
             {'u', "", 600, 0, 1, false, 300}}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed at the end of each case, which also takes its subscriptions back; otherwise a
        // click in the next case would reach two dialogs.
        CDialogMessage message(services);
        message.Create();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.op) {
            case 's': message.ShowText(step.key, ""); break;
            case 't': message.ShowTextFor(step.key, "", step.value); break;
            case 'c': message.Close(); break;
            case 'u': update(message, static_cast<int>(step.value)); break;
            // The point (10, 130) inside the window is below the icon, the text and "Close", so
            // the click lands on the window itself. GetY keeps the point on the window wherever
            // the slide has brought it.
            case 'k': click(130, window().GetY() + 130); break;
            // The point (380, 10) inside the window is within "Close", which covers 370..394 by
            // 5..29.
            case 'x': click(500, window().GetY() + 10); break;
            }
            SCOPED_TRACE(testing::Message() << "step " << i << " " << step.op);
            EXPECT_EQ(message.GetMode(), step.mode);
            EXPECT_FLOAT_EQ(message.GetSlide(), step.slide);
            EXPECT_EQ(message.IsVisible(), step.visible);
            EXPECT_EQ(window().GetY(), step.y);
            // An update sets the alpha to the slide, in place of the script's 0.5, so the two are
            // compared after updates.
            if (step.op == 'u') {
                EXPECT_FLOAT_EQ(window().GetAlpha(true), step.slide);
            }
        }
    }
    // Each dialog put the window back as the script made it.
    EXPECT_EQ(window().GetArea(), (aRect16{120, 300, 400, 150}));
    EXPECT_FLOAT_EQ(window().GetAlpha(true), 0.5f);
}

TEST_F(DialogMessageTest, TheAppearSoundPlaysOncePerNewText)
{
    CDialogMessage message(services);
    message.Create();
    message.ShowText("GREETING", "");
    const int first = appearChannel();
    EXPECT_NE(first, -1);
    // The key already on the screen is no new text, whether it comes through ShowText or
    // ShowTextFor, so the sound is not started again and the channel stays.
    message.ShowText("GREETING", "");
    EXPECT_EQ(appearChannel(), first);
    message.ShowTextFor("GREETING", "", 5);
    EXPECT_EQ(appearChannel(), first);
    message.ShowText("NEWS", "");
    EXPECT_NE(appearChannel(), first);
    EXPECT_EQ(widget("text")->GetText(), u"News");
    // A key without a text is shown too, as the missing-key line.
    message.ShowText("LOST", "");
    EXPECT_EQ(widget("text")->GetText(), u"String 'LOST' not found!");
}

TEST_F(DialogMessageTest, ThePersonageIconComesFromTheGamePanelImages)
{
    png("images/anna_icon.png", 6, 6);
    // The panel looks for the name with "_icon" added in the group "GamePanel", so "anna" finds
    // this image, while the one for "bert", loaded without a group, is not found.
    hub.GetImageManager()->LoadFile(dir / "images/", "anna_icon.png 8888 8888", "GamePanel");
    png("images/bert_icon.png", 6, 6);
    hub.GetImageManager()->LoadFile(dir / "images/", "bert_icon.png 8888 8888", "");
    CDialogMessage message(services);
    message.Create();
    auto* icon = dynamic_cast<GUI::StaticImage*>(widget("PersIcon"));
    ASSERT_NE(icon, nullptr);
    message.SetPersonageIcon("anna");
    EXPECT_NE(icon->GetNormalImage(), nullptr);
    message.SetPersonageIcon("bert");  // not of the group
    // A failed lookup clears the icon instead of leaving the previous one there, but the name
    // asked for is still kept.
    EXPECT_EQ(icon->GetNormalImage(), nullptr);
    EXPECT_EQ(message.GetIconPersonage(), "bert");
}

TEST_F(DialogMessageTest, TheRecordHoldsStateTimersSlideTextKeyIconAndTextPlace)
{
    CDialogMessage message(services);
    message.Create();
    // No image of this name is loaded; the record takes the name all the same.
    message.SetPersonageIcon("ann");
    message.ShowTextFor("GREETING", "", 30);
    // Two updates of 1/16 s leave 30 - 0.125 = 29.875 s and bring the slide to 2 x 3/16 = 0.375.
    update(message, 2);
    // A negative x shows that the place is written as a signed number.
    widget("text")->SetPosition(-5, 20);
    // Numbers are little-endian and nothing is padded: 4 + 4 + 1 + 4 + 4 = 17 bytes come before
    // the text. The strings carry no length and end with a zero, two bytes wide for the text and
    // one for the key and the icon's name.
    const Bytes expected = {
        0x02, 0x00, 0x00, 0x00,  // state 2
        0x00, 0x00, 0xEF, 0x41,  // 29.875 s left
        0x01,                    // auto-close on
        0x00, 0x00, 0xC0, 0x3E,  // slide 0.375
        0x01, 0x00, 0x00, 0x00,  // sliding in
        'H', 0x00, 'i', 0x00, 0x00, 0x00,
        'G', 'R', 'E', 'E', 'T', 'I', 'N', 'G', 0x00,
        'a', 'n', 'n', 0x00,
        0xFB, 0xFF, 0xFF, 0xFF,  // x -5
        0x14, 0x00, 0x00, 0x00,  // y 20
    };
    EXPECT_EQ(game_testing::savedRecord(message), expected);
}

// Feeds the bytes straight to LoadSelf, without a save file around them, so that a test can pass a
// damaged record. False means that it was refused.
bool loadRecord(CDialogMessage& message, const Bytes& bytes)
{
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    return message.LoadSelf(system, in);
}

TEST_F(DialogMessageTest, AMessageSavedMidSlideContinuesAfterLoading)
{
    // Through a save file, as a child of the running investigation is saved.
    const std::string file = dir / "game.save";
    Bytes record;
    {
        CDialogMessage message(services);
        message.Create();
        message.ShowTextFor("GREETING", "", 30);
        update(message, 2);
        record = game_testing::savedRecord(message);
        SaveLoadSystem system;
        system.BeginSave(file, 4735);
        system.SaveEntity(message);
        ASSERT_TRUE(system.Finish());
    }
    // The first dialog wrote "Hi" into this shared widget; once it is emptied, the "Hi" expected
    // below has to come from the record.
    widget("text")->SetText(u"");
    CDialogMessage message(services);
    EXPECT_EQ(message.GetKey(), "<DialogMessage>");
    message.Create();
    // Hidden before the load, so that the visible window below is the record's doing.
    ASSERT_FALSE(message.IsVisible());
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(file, 4735));
    ASSERT_TRUE(system.LoadEntity(message));
    EXPECT_EQ(message.GetState(), 2);
    EXPECT_TRUE(window().IsVisible(true));
    EXPECT_EQ(message.GetMode(), CDialogMessage::SlidingIn);
    // The window's y is not in the record but follows from the slide: 480 - 180 x 0.375 = 412.5,
    // cut to 412.
    EXPECT_EQ(window().GetY(), 412);
    EXPECT_EQ(widget("text")->GetText(), u"Hi");
    EXPECT_EQ(message.GetTextKey(), "GREETING");
    // 0.375 + 4 x 3/16 passes 1, which ends the slide, while the countdown goes on from 29.875 to
    // 29.625 s.
    update(message, 4);
    EXPECT_EQ(message.GetMode(), CDialogMessage::Still);
    EXPECT_EQ(window().GetY(), 300);
    EXPECT_FLOAT_EQ(message.GetAutoCloseTime(), 29.625f);
    // The text, key and icon name are the same, so the length is too, although the timer and the
    // slide have moved on.
    EXPECT_EQ(game_testing::savedRecord(message).size(), record.size());
}

TEST_F(DialogMessageTest, ALoadedHiddenMessageTakesTheOneOnTheScreenAway)
{
    Bytes record;
    {
        CDialogMessage message(services);
        message.Create();
        // Created but not shown, so the record holds state 1.
        record = game_testing::savedRecord(message);
    }
    CDialogMessage message(services);
    message.Create();
    message.ShowText("NEWS", "");
    update(message, 6);
    ASSERT_TRUE(loadRecord(message, record));
    EXPECT_EQ(message.GetState(), 1);
    EXPECT_FALSE(message.IsVisible());
}

// Each damaged record is loaded over a panel at rest that shows "NEWS". Damage may sit in the last
// byte, so LoadSelf has to read and check the whole record before it changes anything.
TEST_F(DialogMessageTest, ABrokenRecordIsRefusedWholeAndChangesNothing)
{
    Bytes good;
    {
        CDialogMessage message(services);
        message.Create();
        message.ShowTextFor("GREETING", "", 30);
        update(message, 2);
        good = game_testing::savedRecord(message);
    }
    const std::size_t textEnd = 17 + 6;  // after "Hi" and its 0 unit
    // Overwrites bytes in a copy of the good record and keeps its length, so the bytes must fit
    // after the offset. The offsets used are 0 for the state, 4 for the time, 9 for the slide and
    // 13 for the mode.
    auto changed = [&](std::size_t at, std::vector<u8> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // The cuts fall at 12, inside the slide; at 21, after "Hi" but before its 0 unit; at 27, after
    // "GREE"; and one byte before the end. Modes run from 0 to 2, so 3 is refused. The bad slide
    // is a NaN and the bad time an infinity.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in the header", Bytes(good.begin(), good.begin() + 12)},
        {"a text without its 0 unit", Bytes(good.begin(), good.begin() + 21)},
        {"a key without its 0 byte", Bytes(good.begin(), good.begin() + textEnd + 4)},
        {"cut in the place", Bytes(good.begin(), good.end() - 1)},
        {"mode 3", changed(13, {3, 0, 0, 0})},
        {"a negative state", changed(0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a slide that is no number", changed(9, {0x00, 0x00, 0xC0, 0x7F})},
        {"a time that is no number", changed(4, {0x00, 0x00, 0x80, 0x7F})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogMessage message(services);
        message.Create();
        message.ShowText("NEWS", "");
        update(message, 6);
        const Bytes before = game_testing::savedRecord(message);
        EXPECT_FALSE(loadRecord(message, c.bytes));
        // Comparing whole records covers the state, timers, slide, strings and text place at once;
        // the window's own y and visibility are checked separately below.
        EXPECT_EQ(game_testing::savedRecord(message), before);
        EXPECT_EQ(window().GetY(), 300);
        EXPECT_TRUE(message.IsVisible());
    }
}

} // namespace
