// The timed fade sequence at a fixed time step: which effect runs on each frame (an effect ends
// only once its time is past its duration), the alpha each fade gives its items, the inputs that
// would put NaN into an item's colour, and the saved blob (golden bytes, round trip, refusals).
#include "spygame/toolkit/timed_fades.h"

#include "allocation_counter.h"
#include "log_capture.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_options_file.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// An item whose colour and visibility are plain fields, so the fades' effect on them shows.
class FakeItem : public CSpyItem {
public:
    u32 GetColor() const override { return color; }
    void SetColor(u32 value, bool propagate) override
    {
        color = value;
        ++colorSets;
        propagated = propagated || propagate;
    }
    bool IsVisible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }

    int alpha() const { return static_cast<int>(color >> 24); }

    u32 color = 0xFF123456u;
    bool visible = false;
    int colorSets = 0;
    bool propagated = false;
};

aOptionsFile iniOf(const std::string& text)
{
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "fades.ini");
    return ini;
}

std::vector<u8> saved(const cAutoFramesChanging& sequence)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    sequence.Save(out);
    return bytes;
}

TEST(TimedFades, StoppedSequenceDoesNothing)
{
    FakeItem item;
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(&item, 1.0f, nullptr);
    EXPECT_EQ(sequence.time, -1.0f);
    EXPECT_EQ(sequence.Update(0.5f), -1);
    EXPECT_EQ(item.colorSets, 0);
    EXPECT_FALSE(item.visible);
    EXPECT_EQ(sequence.time, -1.0f);
}

// Two fades of 1 s at 0.5 s a frame: the first runs until its time is past 1 s, the second
// starts on the frame after that, and the frame that finds both done finishes the sequence.
TEST(TimedFades, TwoFadesFrameByFrame)
{
    FakeItem a, b;
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(&a, 1.0f, nullptr);
    sequence.AddSimpleFadeShow(&b, 1.0f, nullptr);

    struct Frame {
        int index;
        int alphaA, alphaB;
        float time;
        float progressA, progressB;
    };
    // Start (Update(0)), then one row per 0.5 s update.
    const Frame frames[] = {
        {0, 0, 0, 0.0f, 0.0f, 0.0f},
        {0, 127, 0, 0.5f, 0.5f, 0.0f},
        {0, 255, 0, 1.0f, 1.0f, 0.0f},  // elapsed equals the duration: not finished, alpha 255
        {0, 255, 0, 1.5f, 1.0f, 0.0f},  // now past it
        {1, 255, 127, 2.0f, 1.0f, 0.5f},
        {1, 255, 255, 2.5f, 1.0f, 1.0f},
        {1, 255, 255, 3.0f, 1.0f, 1.0f},
        {1, 255, 255, -1.0f, 1.0f, 1.0f},  // both finished: Finish, stopped
        {-1, 255, 255, -1.0f, 1.0f, 1.0f},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        const int index = i == 0 ? sequence.Start() : sequence.Update(0.5f);
        EXPECT_EQ(index, f.index) << "frame " << i;
        EXPECT_EQ(a.alpha(), f.alphaA) << "frame " << i;
        EXPECT_EQ(b.alpha(), f.alphaB) << "frame " << i;
        EXPECT_FLOAT_EQ(sequence.time, f.time) << "frame " << i;
        EXPECT_FLOAT_EQ(sequence.GetEffectProgress(0), f.progressA) << "frame " << i;
        EXPECT_FLOAT_EQ(sequence.GetEffectProgress(1), f.progressB) << "frame " << i;
    }
    // Start made both visible; the colour's RGB is kept and nothing propagated.
    EXPECT_TRUE(a.visible && b.visible);
    EXPECT_EQ(a.color & 0xFFFFFFu, 0x123456u);
    EXPECT_FALSE(a.propagated || b.propagated);
    EXPECT_EQ(sequence.GetEffectProgress(2), 0.0f);
    EXPECT_EQ(sequence.GetEffectProgress(-1), 0.0f);
}

TEST(TimedFades, CrossFadeEndsWithAHiddenAndBShown)
{
    FakeItem a, b;
    cAutoFramesChanging sequence;
    sequence.AddDoubleFade(&a, &b, 1.0f, nullptr);
    const int alphaB[] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(i == 0 ? sequence.Start() : sequence.Update(0.25f), 0);
        EXPECT_EQ(b.alpha(), alphaB[i]) << "step " << i;
        EXPECT_EQ(a.alpha(), 255 - alphaB[i]) << "step " << i;
        EXPECT_TRUE(a.visible) << "step " << i;
    }
    EXPECT_EQ(sequence.Update(0.25f), 0);  // past the end now
    EXPECT_FALSE(a.visible);
    EXPECT_EQ(a.color, 0u);
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.alpha(), 255);
    EXPECT_EQ(sequence.Update(0.25f), 0);
    EXPECT_EQ(sequence.Update(0.25f), -1);
}

TEST(TimedFades, CurveFadeFollowsItsSection)
{
    testing_support::LogCapture log;
    FakeItem item;
    aOptionsFile ini = iniOf("[other]\nk=1 1\n[fade]\na=0 0\nb=0.5 1\n");
    cAutoFramesChanging sequence;
    sequence.AddFadeInterpolyator(&item, "fade", ini, nullptr);
    EXPECT_EQ(ini.getSectionName(), "fade");
    ASSERT_EQ(sequence.GetEffectsCount(), 1u);
    EXPECT_FLOAT_EQ(sequence.GetEffect(0)->GetDuration(), 0.5f);

    const int alpha[] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(i == 0 ? sequence.Start() : sequence.Update(0.125f), 0);
        EXPECT_EQ(item.alpha(), alpha[i]) << "step " << i;
    }
    EXPECT_TRUE(item.visible);
    EXPECT_TRUE(log.messages().empty());
}

TEST(TimedFades, MissingSectionGivesAnEmptyFadeThatEndsAtOnce)
{
    testing_support::LogCapture log;
    FakeItem item;
    aOptionsFile ini = iniOf("[other]\nk=1 1\n");
    cAutoFramesChanging sequence;
    sequence.AddFadeInterpolyator(&item, "fade", ini, nullptr);
    EXPECT_TRUE(log.has("AddFadeInterpolyator cann't find section: 'fade'"));
    ASSERT_EQ(sequence.GetEffectsCount(), 1u);
    EXPECT_EQ(sequence.GetEffect(0)->GetDuration(), 0.0f);

    EXPECT_EQ(sequence.Start(), 0);
    EXPECT_EQ(item.alpha(), 255);
    EXPECT_EQ(sequence.Update(0.1f), 0);  // the first positive step finishes it
    EXPECT_EQ(sequence.Update(0.1f), 0);  // found finished: Finish
    EXPECT_EQ(sequence.Update(0.1f), -1);
}

// Frame times from a stalled or rewound clock, durations that are not numbers, alphas outside
// 0 to 1 and missing items: every item keeps a colour made from a number, and time stays finite.
TEST(TimedFades, BadTimesAndDurationsAreSafe)
{
    testing_support::LogCapture log;
    for (float dt : {kNaN, kInf, -kInf, -0.5f}) {
        FakeItem item;
        cAutoFramesChanging sequence;
        sequence.AddSimpleFadeShow(&item, 1.0f, nullptr);
        sequence.Start();
        EXPECT_EQ(sequence.Update(dt), 0) << dt;
        EXPECT_EQ(sequence.time, 0.0f) << dt;
        EXPECT_EQ(sequence.GetEffect(0)->GetElapsed(), 0.0f) << dt;
        EXPECT_EQ(item.alpha(), 0) << dt;
        EXPECT_EQ(sequence.Update(0.5f), 0);
        EXPECT_EQ(item.alpha(), 127) << dt;
    }

    struct DurationCase {
        float duration;
        bool logged;
    };
    for (const DurationCase c : {DurationCase{0.0f, false}, DurationCase{kNaN, true}, DurationCase{-1.0f, true},
             DurationCase{kInf, true}}) {
        FakeItem a, b, c2;
        cAutoFramesChanging sequence;
        sequence.AddSimpleFadeShow(&a, c.duration, nullptr);
        sequence.AddDoubleFade(&b, &c2, c.duration, nullptr);
        EXPECT_EQ(log.has("cAutoFramesChanging: duration " + std::to_string(c.duration) + " of a fade of item '' taken as 0"),
            c.logged)
            << c.duration;
        EXPECT_EQ(sequence.Start(), 0) << c.duration;
        EXPECT_EQ(a.alpha(), 255) << "a fade of no length is at its end at once";
        EXPECT_FLOAT_EQ(sequence.GetEffectProgress(0), 1.0f);
        EXPECT_EQ(sequence.Update(1.0f / 60), 0);
        EXPECT_EQ(sequence.Update(1.0f / 60), 1);
        EXPECT_EQ(c2.alpha(), 255);
        EXPECT_EQ(b.alpha(), 0);
        EXPECT_EQ(sequence.Update(1.0f / 60), 1);
        EXPECT_EQ(sequence.Update(1.0f / 60), -1);
    }

    // Alphas outside 0 to 1 keep the low 8 bits of trunc(x * 255); NaN knots are not taken.
    struct AlphaCase {
        const char* line;
        int alpha;
    };
    for (const AlphaCase c : {AlphaCase{"0.25 2", 254}, AlphaCase{"0.25 -1", 1}, AlphaCase{"0.25 1e30", 0},
             AlphaCase{"0.25 nan", 0}, AlphaCase{"nan 1", 0}}) {
        FakeItem item;
        aOptionsFile ini = iniOf(std::string("[fade]\na=0 0\nb=") + c.line + "\nc=0.5 0\n");
        cAutoFramesChanging sequence;
        sequence.AddFadeInterpolyator(&item, "fade", ini, nullptr);
        EXPECT_FLOAT_EQ(sequence.GetEffect(0)->GetDuration(), 0.5f) << c.line;
        sequence.Start();
        sequence.Update(0.25f);
        EXPECT_EQ(item.alpha(), c.alpha) << c.line;
    }

    // No item: nothing to fade, nothing breaks.
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(nullptr, 1.0f, nullptr);
    sequence.AddDoubleFade(nullptr, nullptr, 1.0f, nullptr);
    aOptionsFile ini = iniOf("[fade]\na=0.5 1\n");
    sequence.AddFadeInterpolyator(nullptr, "fade", ini, nullptr);
    EXPECT_EQ(sequence.Start(), 0);
    sequence.Finish();
    EXPECT_EQ(sequence.time, -1.0f);
    EXPECT_FLOAT_EQ(sequence.GetEffectProgress(2), 1.0f);
}

TEST(TimedFades, RunningFramesAllocateNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    FakeItem a, b, c, d;
    aOptionsFile ini = iniOf("[fade]\na=0.5 0.25\nb=0.25 1\nc=0.75 0.5\n");
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(&a, 0.5f, nullptr);
    sequence.AddDoubleFade(&b, &c, 0.5f, nullptr);
    sequence.AddFadeInterpolyator(&d, "fade", ini, nullptr);
    sequence.Start();
    testing_support::AllocationCounter counter;
    int frames = 0;
    while (sequence.Update(1.0f / 60) != -1)
        ++frames;
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_GT(frames, 100);
    EXPECT_EQ(d.alpha(), 255);
}

TEST(TimedFades, ClearKeepsTheTime)
{
    FakeItem item;
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(&item, 1.0f, nullptr);
    sequence.Start();
    sequence.Update(0.5f);
    sequence.Clear();
    EXPECT_EQ(sequence.GetEffectsCount(), 0u);
    EXPECT_EQ(sequence.time, 0.5f);
    // With no effects left the next update finishes at once and reports no effect.
    EXPECT_EQ(sequence.Update(0.5f), -1);
    EXPECT_EQ(sequence.time, -1.0f);
}

// The room's side of a saved sequence: two fades of 1 s made in the same order each time.
struct TwoFades {
    TwoFades()
    {
        sequence.AddSimpleFadeShow(&a, 1.0f, nullptr);
        sequence.AddDoubleFade(&b, &c, 1.0f, nullptr);
    }
    FakeItem a, b, c;
    cAutoFramesChanging sequence;
};

TEST(TimedFades, SavedBlobIsGoldenAndResumesWhereItWas)
{
    TwoFades before;
    // Golden bytes of a stopped sequence: time -1, both elapsed 0.
    EXPECT_EQ(saved(before.sequence), (std::vector<u8>{0, 0, 0x80, 0xBF, 0, 0, 0, 0, 0, 0, 0, 0}));

    before.sequence.Start();
    for (int i = 0; i < 4; ++i)
        before.sequence.Update(0.5f);
    // time 2, elapsed 1.5 and 0.5.
    const std::vector<u8> bytes = saved(before.sequence);
    EXPECT_EQ(bytes, (std::vector<u8>{0, 0, 0, 0x40, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0x3F}));

    TwoFades after;
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(after.sequence.Load(in));
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_EQ(after.sequence.time, 2.0f);
    EXPECT_FLOAT_EQ(after.sequence.GetEffectProgress(0), 1.0f);
    EXPECT_FLOAT_EQ(after.sequence.GetEffectProgress(1), 0.5f);
    EXPECT_EQ(saved(after.sequence), bytes);
    // It goes on with the cross-fade, as the saved one does.
    EXPECT_EQ(after.sequence.Update(0.25f), 1);
    EXPECT_EQ(before.sequence.Update(0.25f), 1);
    EXPECT_EQ(after.c.alpha(), 191);
    EXPECT_EQ(after.c.alpha(), before.c.alpha());
    EXPECT_EQ(saved(after.sequence), saved(before.sequence));

    // Inside a longer record the reader stops at the blob's end.
    std::vector<u8> record = bytes;
    record.push_back(7);
    TwoFades third;
    aByteReader inRecord(record.data(), record.size());
    ASSERT_TRUE(third.sequence.Load(inRecord));
    EXPECT_EQ(inRecord.position(), bytes.size());
}

TEST(TimedFades, RefusedBlobsChangeNothing)
{
    testing_support::LogCapture log;
    std::vector<u8> good;
    {
        TwoFades running;
        running.sequence.Start();
        running.sequence.Update(0.5f);
        good = saved(running.sequence);
    }
    const auto withFloat = [&](std::size_t at, float value) {
        std::vector<u8> bytes = good;
        std::vector<u8> f;
        aByteWriter out(f);
        out.writeFloat(value);
        std::copy(f.begin(), f.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        const char* line;
    };
    std::vector<Case> cases;
    for (std::size_t size : {0u, 3u, 4u, 8u, 11u})
        cases.push_back({"cut", std::vector<u8>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)),
            nullptr});
    cases.push_back({"NaN time", withFloat(0, kNaN), "cAutoFramesChanging::Load: bad time nan"});
    cases.push_back({"infinite time", withFloat(0, kInf), "cAutoFramesChanging::Load: bad time inf"});
    cases.push_back({"negative time", withFloat(0, -0.5f), "cAutoFramesChanging::Load: bad time -0.500000"});
    cases.push_back({"NaN elapsed", withFloat(8, kNaN), "cAutoFramesChanging::Load: bad elapsed time nan of effect 1"});
    cases.push_back({"negative elapsed", withFloat(4, -1.0f),
        "cAutoFramesChanging::Load: bad elapsed time -1.000000 of effect 0"});

    for (const Case& c : cases) {
        TwoFades target;
        const std::vector<u8> before = saved(target.sequence);
        aByteReader in(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(target.sequence.Load(in)) << c.what << " " << c.bytes.size();
        EXPECT_TRUE(in.failed()) << c.what;
        EXPECT_EQ(saved(target.sequence), before) << c.what << " " << c.bytes.size();
        if (c.line) {
            EXPECT_TRUE(log.has(c.line)) << c.line;
        }
    }
    for (std::size_t size : {0u, 3u, 11u}) {
        EXPECT_TRUE(log.has("cAutoFramesChanging::Load: the blob is cut short (" + std::to_string(size)
            + " bytes, 12 needed)"))
            << size;
    }

    // As a whole blob, one byte too many is refused as well.
    std::vector<u8> longer = good;
    longer.push_back(0);
    TwoFades target;
    const std::vector<u8> before = saved(target.sequence);
    EXPECT_FALSE(target.sequence.Load(longer.data(), longer.size()));
    EXPECT_EQ(saved(target.sequence), before);
    EXPECT_TRUE(log.has("cAutoFramesChanging::Load: the blob is 13 bytes, 12 expected"));
    EXPECT_TRUE(target.sequence.Load(good.data(), good.size()));
    EXPECT_EQ(saved(target.sequence), good);
}

// Only the curve fade plays its sound, on each update that begins at elapsed 0: at the head of
// the sequence that is Start's own update and the first frame's.
class TimedFadeSounds : public game_testing::ResourceTest {
protected:
    aSound& sound(const std::string& name)
    {
        wav("sounds/" + name + ".wav", 22050 * 4);
        hub.GetSoundManager()->LoadFile(dir / "sounds/", name + ".wav 1", "");
        return *hub.GetSoundManager()->GetSound(name);
    }

    CResManager hub{test.engine};
};

TEST_F(TimedFadeSounds, CurveFadePlaysItsSoundAtItsStart)
{
    aSound& whoosh = sound("whoosh");
    FakeItem item;
    aOptionsFile ini = iniOf("[fade]\na=0.5 1\n");
    cAutoFramesChanging sequence;
    sequence.AddFadeInterpolyator(&item, "fade", ini, &whoosh);

    sequence.Start();
    EXPECT_TRUE(whoosh.isPlaying());
    whoosh.stop();
    sequence.Update(0.1f);
    EXPECT_TRUE(whoosh.isPlaying()) << "the first frame begins at elapsed 0 again";
    whoosh.stop();
    sequence.Update(0.1f);
    EXPECT_FALSE(whoosh.isPlaying());
}

TEST_F(TimedFadeSounds, FadeInAndCrossFadeKeepTheirSoundsSilent)
{
    aSound& first = sound("first");
    aSound& second = sound("second");
    FakeItem a, b, c;
    cAutoFramesChanging sequence;
    sequence.AddSimpleFadeShow(&a, 0.25f, &first);
    sequence.AddDoubleFade(&b, &c, 0.25f, &second);
    sequence.Start();
    while (sequence.Update(0.1f) != -1) {
        EXPECT_FALSE(first.isPlaying());
        EXPECT_FALSE(second.isPlaying());
    }
}

} // namespace
