// Item faders and item groups at a fixed time step: the frame a fade or pulse ends on, the step
// after it, unusable steps and durations, and their records (golden bytes, round trips, cuts).
#include "spygame/toolkit/item_faders.h"

#include "toolkit_room_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace game_testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<u8> f32(float f)
{
    u32 v = 0;
    std::memcpy(&v, &f, 4);
    return le32(v);
}

using ItemFadersTest = ToolkitRoomTest;

// After each step: the item's colour, whether it shows and whether the fader still holds it.
struct FadeStep {
    float dt;
    u32 color;
    bool visible;
    bool held;
};

struct FadeCase {
    const char* name;
    float duration;
    bool fadeOut;
    std::vector<FadeStep> steps;
};

TEST_F(ItemFadersTest, FaderTimings)
{
    const FadeCase cases[] = {
        // Alpha 127 half way; 0 once the time is used up; finished off only on the next update.
        {"out, over the end", 1.0f, true,
            {{0.5f, 0x7FFFFFFF, true, true}, {0.6f, 0x00FFFFFF, true, true}, {0.1f, 0xFFFFFFFF, false, false}}},
        // Landing exactly on the end: alpha 0 on the fourth step, dropped on the fifth.
        {"out, exact quarters", 1.0f, true,
            {{0.25f, 0xBFFFFFFF, true, true}, {0.25f, 0x7FFFFFFF, true, true}, {0.25f, 0x3FFFFFFF, true, true},
                {0.25f, 0x00FFFFFF, true, true}, {0.25f, 0xFFFFFFFF, false, false}}},
        // Shown on the first update. The step is duration / 255 as a float, a hair above the true
        // one, so the last step of the time gives 254, and only the next update full white.
        {"in, exact quarters", 1.0f, false,
            {{0.25f, 0x3FFFFFFF, true, true}, {0.25f, 0x7FFFFFFF, true, true}, {0.25f, 0xBFFFFFFF, true, true},
                {0.25f, 0xFEFFFFFF, true, true}, {0.25f, 0xFFFFFFFF, true, false}}},
        // No time to fade in: done on the first update.
        {"out, zero duration", 0.0f, true, {{0.1f, 0xFFFFFFFF, false, false}}},
        {"in, zero duration", 0.0f, false, {{0.0f, 0xFFFFFFFF, true, false}}},
        // Steps that are not a number or negative stand still; a fade-in still shows the item.
        {"out, unusable steps", 1.0f, true,
            {{kNaN, 0xFEFFFFFF, true, true}, {-3.0f, 0xFEFFFFFF, true, true}, {0.5f, 0x7FFFFFFF, true, true}}},
        {"in, unusable steps", 1.0f, false, {{kNaN, 0x00FFFFFF, true, true}, {-1.0f, 0x00FFFFFF, true, true}}},
        // An endless step ends the fade without an alpha out of range.
        {"out, endless step", 1.0f, true, {{kInf, 0x00FFFFFF, true, true}, {kInf, 0xFFFFFFFF, false, false}}},
        {"in, endless step", 1.0f, false, {{kInf, 0xFFFFFFFF, true, true}, {0.0f, 0xFFFFFFFF, true, false}}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSpyItem* box = item("SMALL");
        box->SetColor(0xFFFFFFFF, false);
        box->SetVisible(c.fadeOut);
        cItemsFader fader;
        fader.duration = c.duration;
        fader.fadeOut = c.fadeOut;
        fader.propagate = false;
        fader.Add(box);
        EXPECT_TRUE(fader.Contains(box));
        int n = 0;
        for (const FadeStep& step : c.steps) {
            SCOPED_TRACE(++n);
            fader.Update(step.dt);
            EXPECT_EQ(box->GetColor(), step.color);
            EXPECT_EQ(box->IsVisible(), step.visible);
            EXPECT_EQ(fader.Contains(box), step.held);
        }
    }
}

// Entries run on their own times; one item added twice is held until both are done; Clear leaves
// the items as they are.
TEST_F(ItemFadersTest, FaderEntriesAndClear)
{
    cItemsFader fader;
    fader.Add(item("WIDE"));
    fader.Add(nullptr);  // nothing to fade: no entry
    fader.Update(0.5f);
    fader.Add(item("SMALL"));
    fader.Add(item("WIDE"));
    fader.Update(0.75f);  // WIDE's first entry used up
    EXPECT_EQ(item("SMALL")->GetColor(), 0x3FFFFFFFu);  // 0.25 s left
    EXPECT_EQ(fader.Entries().size(), 3u);
    fader.Update(0.125f);  // the first entry finished off (WIDE hidden), the second fades on
    ASSERT_EQ(fader.Entries().size(), 2u);
    EXPECT_TRUE(fader.Contains(item("WIDE")));
    EXPECT_FALSE(item("WIDE")->IsVisible());
    EXPECT_EQ(item("WIDE")->GetColor(), 0x1FFFFFFFu);  // 0.125 s left
    fader.Clear();
    EXPECT_FALSE(fader.Contains(item("WIDE")));
    EXPECT_TRUE(item("SMALL")->IsVisible());
    EXPECT_EQ(item("SMALL")->GetColor(), 0x1FFFFFFFu);
}

// Remove drops every entry of the item and only its entries, leaving it as the fade had made it.
TEST_F(ItemFadersTest, FaderRemove)
{
    cItemsFader fader;
    fader.fadeOut = false;
    fader.Add(item("WIDE"));
    fader.Add(item("SMALL"));
    fader.Add(item("WIDE"));
    fader.Update(0.5f);
    fader.Remove(item("WIDE"));
    fader.Remove(nullptr);
    EXPECT_FALSE(fader.Contains(item("WIDE")));
    ASSERT_EQ(fader.Entries().size(), 1u);
    EXPECT_EQ(item("WIDE")->GetColor(), 0x7FFFFFFFu);
    // No later update touches it.
    item("WIDE")->SetVisible(false);
    fader.Update(0.75f);
    fader.Update(0.1f);
    EXPECT_FALSE(item("WIDE")->IsVisible());
    EXPECT_EQ(item("WIDE")->GetColor(), 0x7FFFFFFFu);
    EXPECT_TRUE(fader.Entries().empty());
}

// KeepOnly leaves the fades of the items given, none with more than the duration left.
TEST_F(ItemFadersTest, FaderKeepOnly)
{
    cItemsFader fader;
    fader.fadeOut = false;
    fader.Add(item("WIDE"));
    fader.Add(item("SMALL"));
    fader.duration = 0.5f;
    fader.KeepOnly({item("SMALL")});
    ASSERT_EQ(fader.Entries().size(), 1u);
    EXPECT_EQ(fader.Entries()[0].item, item("SMALL"));
    EXPECT_EQ(fader.Entries()[0].timeLeft, 0.5f);
    fader.KeepOnly({});
    EXPECT_TRUE(fader.Entries().empty());
}

TEST_F(ItemFadersTest, FaderRecord)
{
    cItemsFader fader;
    fader.duration = 2.0f;
    fader.propagate = true;
    fader.Add(item("WIDE"));
    fader.Update(0.5f);
    fader.Add(item("SMALL"));
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    fader.Save(out);
    EXPECT_EQ(bytes, bytesOf({f32(2.0f), {1}, le32(2), f32(1.5f), str("WIDE"), f32(2.0f), str("SMALL")}));

    // Loading replaces duration, propagate and entries; the fade-out flag is the room's.
    cItemsFader loaded;
    loaded.propagate = false;
    loaded.fadeOut = false;
    loaded.Add(item("THIRD"));
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(in, room));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(loaded.duration, 2.0f);
    EXPECT_TRUE(loaded.propagate);
    EXPECT_FALSE(loaded.fadeOut);
    ASSERT_EQ(loaded.Entries().size(), 2u);
    EXPECT_EQ(loaded.Entries()[0].item, item("WIDE"));
    EXPECT_EQ(loaded.Entries()[0].timeLeft, 1.5f);
    EXPECT_EQ(loaded.Entries()[1].item, item("SMALL"));

    // A name the room does not have gives no entry; the rest is read on.
    const std::vector<u8> unknown = bytesOf({f32(1.0f), {0}, le32(2), f32(0.5f), str("GONE"), f32(0.25f), str("THIRD")});
    aByteReader in2(unknown.data(), unknown.size());
    ASSERT_TRUE(loaded.Load(in2, room));
    ASSERT_EQ(loaded.Entries().size(), 1u);
    EXPECT_EQ(loaded.Entries()[0].item, item("THIRD"));
    EXPECT_EQ(loaded.Entries()[0].timeLeft, 0.25f);
}

// Every cut of a record, and a count larger than the bytes left could hold, fails with a log line
// and leaves the object's state as it was; a whole record loads back to the same bytes.
TEST_F(ItemFadersTest, RecordsCutOrWhole)
{
    cItemsFader fader;
    fader.Add(item("WIDE"));
    fader.Add(item("SMALL"));
    cItemsAsOne group(transform);
    group.AddItem(item("WIDE"));
    group.AddItem(item("THIRD"));
    cAnimateItems pulse(transform);
    pulse.AddItem(item("WIDE"));
    pulse.AddItem(item("SMALL"));
    pulse.SetParams(2, 1, 1.5f, 1);
    pulse.Start();
    pulse.Update(0.5f);
    cAnimHidingByColor tint(transform);
    tint.AddItem(item("SMALL"));
    tint.SetParams(1, 0xFFFFFFFF, 0x00FFFFFF);
    tint.Start();
    tint.Update(0.25f);

    struct Saved {
        const char* who;
        std::function<void(aByteWriter&)> save;
        std::function<bool(aByteReader&)> load;
    };
    const Saved all[] = {
        {"cItemsFader", [&](aByteWriter& o) { fader.Save(o); }, [&](aByteReader& i) { return fader.Load(i, room); }},
        {"cItemsAsOne", [&](aByteWriter& o) { group.Save(o); }, [&](aByteReader& i) { return group.Load(i, rooms); }},
        {"cAnimateItems", [&](aByteWriter& o) { pulse.Save(o); }, [&](aByteReader& i) { return pulse.Load(i, rooms); }},
        {"cAnimHidingByColor", [&](aByteWriter& o) { tint.Save(o); },
            [&](aByteReader& i) { return tint.Load(i, rooms); }},
    };
    for (const Saved& s : all) {
        SCOPED_TRACE(s.who);
        std::vector<u8> whole;
        aByteWriter out(whole);
        s.save(out);
        logged();
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            aByteReader in(whole.data(), cut);
            ASSERT_FALSE(s.load(in)) << cut;
            EXPECT_TRUE(in.failed());
            EXPECT_TRUE(loggedCut(s.who)) << cut;
            std::vector<u8> after;
            aByteWriter again(after);
            s.save(again);
            ASSERT_EQ(after, whole) << cut;
        }
        aByteReader in(whole.data(), whole.size());
        ASSERT_TRUE(s.load(in));
        EXPECT_EQ(in.remaining(), 0u);
        std::vector<u8> after;
        aByteWriter again(after);
        s.save(again);
        EXPECT_EQ(after, whole);
    }

    // Counts no bytes left could hold are refused before anything is made for them.
    const std::vector<u8> huge = bytesOf({f32(1.0f), {1}, le32(0x7FFFFFFF), f32(0.5f), str("WIDE")});
    aByteReader in(huge.data(), huge.size());
    EXPECT_FALSE(fader.Load(in, room));
    EXPECT_EQ(fader.Entries().size(), 2u);
    const std::vector<u8> hugeList = le32(0xFFFFFFFF);
    aByteReader in2(hugeList.data(), hugeList.size());
    EXPECT_FALSE(group.Load(in2, rooms));
    EXPECT_EQ(group.Items().size(), 2u);
}

TEST_F(ItemFadersTest, GroupRecordAndVisibility)
{
    cItemsAsOne group(transform);
    group.AddItem(item("WIDE"));
    group.AddItem(item("SMALL"));
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    group.Save(out);
    EXPECT_EQ(bytes, bytesOf({le32(2), str("WIDE"), str("Lab"), str("SMALL"), str("Lab")}));

    // References to no item, to a missing item or a missing room are not kept.
    const std::vector<u8> mixed = bytesOf({le32(5), str("THIRD"), str("Lab"), str(""), str(""), str("GONE"), str("Lab"),
        str("WIDE"), str("Elsewhere"), str("WIDE"), str("Lab")});
    aByteReader in(mixed.data(), mixed.size());
    ASSERT_TRUE(group.Load(in, rooms));
    EXPECT_EQ(group.Items(), (std::vector<CSpyItem*>{item("THIRD"), item("WIDE")}));

    group.SetVisible(false);
    EXPECT_FALSE(item("THIRD")->IsVisible());
    EXPECT_FALSE(item("WIDE")->IsVisible());
    EXPECT_TRUE(item("SMALL")->IsVisible());
    group.SetVisible(true);
    EXPECT_TRUE(item("THIRD")->IsVisible());

    // Emptied, the group touches none of its former items, which stay as they were.
    group.Clear();
    EXPECT_TRUE(group.Items().empty());
    group.SetVisible(false);
    EXPECT_TRUE(item("THIRD")->IsVisible());
    EXPECT_TRUE(item("WIDE")->IsVisible());
    bytes.clear();
    aByteWriter empty(bytes);
    group.Save(empty);
    EXPECT_EQ(bytes, bytesOf({le32(0)}));
}

// The pulse at a fixed step: scales 1.25, 1.5, 1.25, then the update that reaches the duration
// puts every item back; the group keeps its layout about the first item at every step.
TEST_F(ItemFadersTest, PulseTimings)
{
    cAnimateItems pulse(transform);
    pulse.AddItem(item("WIDE"));
    pulse.AddItem(item("SMALL"));
    pulse.AddItem(item("THIRD"));
    pulse.SetParams(2, 1, 1.5f, 1);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(pulse.Elapsed(), 2.0f);
    item("THIRD")->SetInInventory(true);
    const aVector2 third = item("THIRD")->GetPosition();
    pulse.Start();
    ASSERT_TRUE(pulse.IsActive());
    ASSERT_EQ(pulse.Snapshots().size(), 3u);
    EXPECT_EQ(pulse.Snapshots()[1].position.x, 50.0f);  // room units
    EXPECT_EQ(pulse.Snapshots()[1].position.y, 40.0f);

    // The first step from scale 1 keeps the first item's centre (20 x 10 at (110, 70)).
    pulse.Update(0.5f);
    EXPECT_EQ(item("WIDE")->GetPosition().x, 107.5f);
    EXPECT_EQ(item("WIDE")->GetPosition().y, 68.75f);

    const float scales[] = {1.5f, 1.25f};
    for (float k : scales) {
        SCOPED_TRACE(k);
        pulse.Update(0.5f);
        EXPECT_TRUE(pulse.IsActive());
        for (const char* name : {"WIDE", "SMALL", "THIRD"}) {
            EXPECT_FLOAT_EQ(item(name)->GetScale().x, k) << name;
            EXPECT_FLOAT_EQ(item(name)->GetScale().y, k) << name;
        }
        // SMALL lay (40, 20) from WIDE at scale 1.
        const aVector2 wide = item("WIDE")->GetPosition();
        const aVector2 small = item("SMALL")->GetPosition();
        EXPECT_NEAR(small.x - wide.x, 40 * k, 1e-3);
        EXPECT_NEAR(small.y - wide.y, 20 * k, 1e-3);
        // In an inventory: scaled, not moved.
        EXPECT_EQ(item("THIRD")->GetPosition().x, third.x);
        EXPECT_EQ(item("THIRD")->GetPosition().y, third.y);
    }

    pulse.Update(0.5f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(pulse.Elapsed(), 2.0f);
    const float places[][2] = {{110, 70}, {150, 90}};
    for (int i = 0; i < 2; ++i) {
        CSpyItem* it = pulse.Items()[static_cast<std::size_t>(i)];
        EXPECT_EQ(it->GetPosition().x, places[i][0]);
        EXPECT_EQ(it->GetPosition().y, places[i][1]);
        EXPECT_EQ(it->GetScale().x, 1.0f);
    }
    EXPECT_EQ(pulse.Snapshots().size(), 3u);
    // Inactive: further updates change nothing.
    pulse.Update(0.5f);
    EXPECT_EQ(item("WIDE")->GetScale().x, 1.0f);
}

struct PulseCase {
    const char* name;
    float duration;
    float start;
    std::vector<float> steps;
    // After the steps.
    bool active;
    float scale;
};

// Scales at or below 0.01 are applied as 0.01; unusable steps stand still; a zero duration and an
// endless step finish at once; no NaN reaches a scale or a position.
TEST_F(ItemFadersTest, PulseEdges)
{
    const PulseCase cases[] = {
        {"start scale 0", 2, 0, {}, true, 0.01f},
        {"negative start", 2, -1, {}, true, 0.01f},
        {"not a number", 2, kNaN, {}, true, 0.01f},
        {"endless start", 2, kInf, {}, true, 10000},
        {"huge start", 2, 1e30f, {0.25f}, true, 10000},
        {"NaN and negative steps", 2, 0.5f, {kNaN, -1}, true, 0.5f},
        {"zero duration", 0, 0.5f, {0.0f}, false, 1},
        {"NaN duration", kNaN, 0.5f, {0.1f}, false, 1},
        {"endless step", 2, 0.5f, {kInf}, false, 1},
    };
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        cAnimateItems pulse(transform);
        pulse.AddItem(item("WIDE"));
        pulse.AddItem(item("SMALL"));
        pulse.SetParams(c.duration, c.start, 2, 1);
        pulse.Start();
        for (float dt : c.steps)
            pulse.Update(dt);
        EXPECT_EQ(pulse.IsActive(), c.active);
        for (const char* name : {"WIDE", "SMALL"}) {
            const aVector2 itemScale = item(name)->GetScale();
            const aVector2 at = item(name)->GetPosition();
            EXPECT_NEAR(itemScale.x, c.scale, 1e-5) << name;  // 1 + (0.01 - 1) in floats
            EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << name;
        }
        pulse.Finish();
    }
}

// A first item shrunk to nothing gives no ratio to keep the layout by: the others keep their
// distances instead of flying off to infinity.
TEST_F(ItemFadersTest, PulseFromAShrunkFirstItem)
{
    item("WIDE")->SetScale({0, 0}, false, false);
    cAnimateItems pulse(transform);
    pulse.AddItem(item("WIDE"));
    pulse.AddItem(item("SMALL"));
    pulse.SetParams(2, 1, 1.5f, 1);
    pulse.Start();
    EXPECT_EQ(item("SMALL")->GetPosition().x - item("WIDE")->GetPosition().x, 40.0f);
    pulse.Update(0.5f);
    for (const char* name : {"WIDE", "SMALL"}) {
        const aVector2 at = item(name)->GetPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << name;
    }
}

// Stop leaves the items where the pulse had them and forgets the snapshots.
TEST_F(ItemFadersTest, PulseStop)
{
    cAnimateItems pulse(transform);
    pulse.AddItem(item("WIDE"));
    pulse.SetParams(2, 1, 1.5f, 1);
    pulse.Start();
    pulse.Update(1.0f);
    pulse.Stop();
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_TRUE(pulse.Snapshots().empty());
    EXPECT_EQ(pulse.Elapsed(), 2.0f);
    EXPECT_FLOAT_EQ(item("WIDE")->GetScale().x, 1.5f);
    // An empty group starts and runs without touching anything.
    cAnimateItems empty(transform);
    empty.SetParams(1, 1, 2, 1);
    empty.Start();
    empty.Update(2);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(ItemFadersTest, PulseRecord)
{
    cAnimateItems pulse(transform);
    pulse.AddItem(item("SMALL"));
    pulse.SetParams(2, 1, 1.5f, 1);
    pulse.Start();
    pulse.Update(0.5f);
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    pulse.Save(out);
    EXPECT_EQ(bytes, bytesOf({le32(1), str("SMALL"), str("Lab"), f32(2), f32(1), f32(1.5f), f32(1), f32(0.5f), {1},
                         le32(1), f32(1), f32(1), f32(50), f32(40), str("SMALL"), str("Lab")}));

    // Loading replaces every field; a snapshot of an item that is gone is dropped.
    const std::vector<u8> saved = bytesOf({le32(1), str("WIDE"), str("Lab"), f32(4), f32(1), f32(2), f32(1), f32(1), {1},
        le32(2), f32(1), f32(1), f32(10), f32(20), str("WIDE"), str("Lab"), f32(1), f32(1), f32(0), f32(0), str("GONE"),
        str("Lab")});
    cAnimateItems loaded(transform);
    aByteReader in(saved.data(), saved.size());
    ASSERT_TRUE(loaded.Load(in, rooms));
    EXPECT_TRUE(loaded.IsActive());
    EXPECT_EQ(loaded.Elapsed(), 1.0f);
    ASSERT_EQ(loaded.Snapshots().size(), 1u);
    // The loaded pulse runs on from where it was: at 2 s of 4 it is at its peak.
    loaded.Update(1.0f);
    EXPECT_FLOAT_EQ(item("WIDE")->GetScale().x, 2.0f);
    loaded.Update(2.0f);
    EXPECT_FALSE(loaded.IsActive());
    EXPECT_EQ(item("WIDE")->GetPosition().x, 110.0f);
    EXPECT_EQ(item("WIDE")->GetScale().x, 1.0f);
}

struct TintStep {
    float dt;
    u32 color;
    bool active;
};

struct TintCase {
    const char* name;
    float duration;
    u32 from;
    u32 to;
    std::vector<TintStep> steps;
};

TEST_F(ItemFadersTest, TintTimings)
{
    const TintCase cases[] = {
        // 255 - 127.5 truncated; the end colour at exactly the duration, still active; inactive
        // on the next update.
        {"alpha out", 1, 0xFFFFFFFF, 0x00FFFFFF,
            {{0.5f, 0x7FFFFFFF, true}, {0.5f, 0x00FFFFFF, true}, {0.5f, 0x00FFFFFF, false}}},
        // Every channel on its own, down and up.
        {"channels", 1, 0xFF804020, 0x00FF0040, {{0.5f, 0x7FBF2030, true}, {0.25f, 0x3FDF1038, true}}},
        {"zero duration", 0, 0xFFFFFFFF, 0x10203040, {{0.0f, 0x10203040, false}}},
        {"NaN duration", kNaN, 0xFFFFFFFF, 0x10203040, {{0.5f, 0x10203040, false}}},
        {"unusable steps", 1, 0xFFFFFFFF, 0x00FFFFFF, {{kNaN, 0xFFFFFFFF, true}, {-2, 0xFFFFFFFF, true}}},
        {"endless step", 1, 0xFFFFFFFF, 0x00FFFFFF, {{kInf, 0x00FFFFFF, false}}},
        {"endless duration and step", kInf, 0xFFFFFFFF, 0x00FFFFFF, {{1, 0xFFFFFFFF, true}, {kInf, 0x00FFFFFF, false}}},
    };
    for (const TintCase& c : cases) {
        SCOPED_TRACE(c.name);
        cAnimHidingByColor tint(transform);
        tint.AddItem(item("WIDE"));
        tint.AddItem(item("SMALL"));
        tint.SetParams(c.duration, c.from, c.to);
        tint.Start();
        EXPECT_EQ(item("SMALL")->GetColor(), c.from);
        int n = 0;
        for (const TintStep& step : c.steps) {
            SCOPED_TRACE(++n);
            tint.Update(step.dt);
            EXPECT_EQ(item("WIDE")->GetColor(), step.color);
            EXPECT_EQ(item("SMALL")->GetColor(), step.color);
            EXPECT_EQ(tint.IsActive(), step.active);
        }
    }
}

TEST_F(ItemFadersTest, TintResetAndRecord)
{
    cAnimHidingByColor tint(transform);
    tint.AddItem(item("SMALL"));
    tint.SetParams(2, 0xFF00FF00, 0x0000FF00);
    tint.Start();
    tint.Update(0.5f);
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    tint.Save(out);
    EXPECT_EQ(bytes, bytesOf({le32(1), str("SMALL"), str("Lab"), {1}, le32(0xFF00FF00), le32(0x0000FF00), f32(2),
                         f32(0.5f)}));

    cAnimHidingByColor loaded(transform);
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(in, rooms));
    EXPECT_TRUE(loaded.IsActive());
    loaded.Update(0.5f);  // 1 s of 2
    EXPECT_EQ(item("SMALL")->GetColor(), 0x7F00FF00u);

    loaded.Reset();
    EXPECT_FALSE(loaded.IsActive());
    EXPECT_EQ(loaded.Elapsed(), 0.0f);
    EXPECT_EQ(item("SMALL")->GetColor(), 0xFF00FF00u);
    loaded.Update(0.5f);  // inactive: nothing
    EXPECT_EQ(item("SMALL")->GetColor(), 0xFF00FF00u);
}

} // namespace
} // namespace game_testing
