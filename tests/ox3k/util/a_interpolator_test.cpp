// The knot curve: every segment kind against hand-computed values, the order knots are sorted
// in, the inputs that would otherwise turn into NaN, and evaluation allocating nothing.
#include "ox3k/util/a_interpolator.h"

#include "allocation_counter.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using Curve = aInterpolator<float, 0>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Sorted knots (0, 0) constructor, (0, 2) added, (0.5, 6) added, (1, 0) constructor: segment 1
// runs from 2 to 6 in the added knot's kind, and the tangents there are (6 - 0)/2 = 3 and
// (0 - 2)/2 = -1.
Curve segmentFrom2To6(int kind, float periods)
{
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(0.0f, 2.0f, kind, periods);
    curve.AddKnot(0.5f, 6.0f, Curve::Linear, 1.0f);
    return curve;
}

struct SegmentCase {
    int kind;
    float periods;
    float t;
    float expected;
};

class SegmentKinds : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentKinds, SegmentFrom2To6)
{
    const SegmentCase c = GetParam();
    const Curve curve = segmentFrom2To6(c.kind, c.periods);
    EXPECT_NEAR(curve.EvaluateSegment(1, c.t), c.expected, 2e-5f) << "kind " << c.kind << " n " << c.periods << " t " << c.t;
    // The same point through the position: segment 1 spans [0, 0.5].
    if (c.t > 0.0f) {
        EXPECT_NEAR(curve.Evaluate(c.t * 0.5f), c.expected, 2e-5f) << "kind " << c.kind << " at x " << c.t * 0.5f;
    }
}

// (e^0.5 - 1) / (e - 1) = 0.3775407.
INSTANTIATE_TEST_SUITE_P(Kinds, SegmentKinds,
    ::testing::Values(SegmentCase{0, 1, 0.7f, 2.0f}, SegmentCase{0, 1, 1.0f, 2.0f},
        SegmentCase{1, 1, 0.25f, 3.0f}, SegmentCase{1, 1, 1.0f, 6.0f},
        SegmentCase{2, 1, 0.0f, 2.0f}, SegmentCase{2, 1, 0.5f, 2.0f + 4.0f * 0.3775407f}, SegmentCase{2, 1, 1.0f, 6.0f},
        SegmentCase{3, 1, 0.0f, 2.0f}, SegmentCase{3, 1, 0.5f, 6.0f - 4.0f * 0.3775407f}, SegmentCase{3, 1, 1.0f, 6.0f},
        SegmentCase{4, 1, 0.25f, 2.625f}, SegmentCase{4, 1, 0.5f, 4.0f},
        SegmentCase{5, 1, 0.0f, 2.0f}, SegmentCase{5, 1, 0.5f, 4.5f}, SegmentCase{5, 1, 1.0f, 6.0f},
        // Square with two periods: y0 on [0, 0.25], y1 on (0.25, 0.5), y0 on [0.5, 0.75], y1 on
        // (0.75, 1), y0 at 1.
        SegmentCase{6, 2, 0.0f, 2.0f}, SegmentCase{6, 2, 0.25f, 2.0f}, SegmentCase{6, 2, 0.3f, 6.0f},
        SegmentCase{6, 2, 0.5f, 2.0f}, SegmentCase{6, 2, 0.75f, 2.0f}, SegmentCase{6, 2, 0.8f, 6.0f},
        SegmentCase{6, 2, 1.0f, 2.0f},
        SegmentCase{7, 1, 0.25f, 4.0f}, SegmentCase{7, 1, 0.5f, 6.0f}, SegmentCase{7, 1, 0.75f, 4.0f},
        SegmentCase{7, 2, 0.25f, 6.0f}, SegmentCase{7, 2, 0.5f, 2.0f},
        SegmentCase{8, 1, 0.0f, 2.0f}, SegmentCase{8, 1, 0.25f, 4.0f}, SegmentCase{8, 1, 0.5f, 6.0f},
        SegmentCase{8, 2, 0.25f, 6.0f}, SegmentCase{8, 2, 0.5f, 2.0f},
        // Saw with one period is linear except at its end, where it is back at y0.
        SegmentCase{9, 1, 0.5f, 4.0f}, SegmentCase{9, 1, 0.99f, 2.0f + 4.0f * 0.99f}, SegmentCase{9, 1, 1.0f, 2.0f},
        SegmentCase{9, 2, 0.25f, 4.0f}, SegmentCase{9, 2, 0.75f, 4.0f}));

TEST(Interpolator, NewCurveIsZeroAtAndBetweenItsKnots)
{
    const Curve curve(Curve::Linear, 1.0f);
    for (float x : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(curve.Evaluate(x), 0.0f) << x;
}

TEST(Interpolator, KnotsAddedOutOfOrderAreSortedByPosition)
{
    testing_support::LogCapture log;
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(0.75f, 3.0f, Curve::DefaultKind, 1.0f);
    curve.AddKnot(0.25f, 1.0f, Curve::DefaultKind, 1.0f);
    curve.AddKnot(0.5f, 2.0f, Curve::DefaultKind, 1.0f);
    // 0 -> 1 -> 2 -> 3 -> 0 at 0, 0.25, 0.5, 0.75, 1.
    const std::pair<float, float> cases[] = {
        {0.125f, 0.5f}, {0.25f, 1.0f}, {0.375f, 1.5f}, {0.625f, 2.5f}, {0.75f, 3.0f}, {0.875f, 1.5f}, {1.0f, 0.0f}};
    for (const auto& [x, expected] : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(x), expected) << x;
    // A knot added after an evaluation is sorted in at the next one.
    curve.AddKnot(0.125f, 4.0f, Curve::DefaultKind, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.125f), 4.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0625f), 2.0f);
    EXPECT_TRUE(log.messages().empty());
}

TEST(Interpolator, OneKnotAtTheMiddleRisesAndFallsBack)
{
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(0.5f, 1.0f, Curve::Linear, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.5f);
}

TEST(Interpolator, KnotsAtTheEndsComeAfterTheConstructorsOnes)
{
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(0.0f, 4.0f, Curve::Linear, 1.0f);
    curve.AddKnot(1.0f, 8.0f, Curve::Linear, 1.0f);
    // Sorted: (0, 0) (0, 4) (1, 0) (1, 8). Below 1 the curve falls from 4 to the constructor's 0
    // at 1; the added knot at 1 is past it.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 0.0f);
    // Exactly on the two knots at 0, the zero-length segment gives its later knot.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 4.0f);
}

TEST(Interpolator, KindTenTakesTheDefaultKind)
{
    Curve curve(Curve::Step, 1.0f);
    curve.AddKnot(0.5f, 1.0f, Curve::DefaultKind, 1.0f);
    EXPECT_EQ(curve.Knots().back().kind, Curve::Step);
    // The added knot's segment steps instead of falling linearly to 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 1.0f);
}

TEST(Interpolator, FaultyUseIsLoggedAndGoesOn)
{
    testing_support::LogCapture log;
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(1.5f, 3.0f, Curve::Linear, 1.0f);
    EXPECT_EQ(curve.Knots().size(), 3u) << "an outside position is still added";
    curve.AddKnot(0.5f, 1.0f, Curve::Linear, 0.0f);
    EXPECT_EQ(curve.Knots().back().periodsCount, 1.0f);
    // Sorted (0, 0) (0.5, 1) (1, 0) (1.5, 3): above 1 the last segment goes on to 3.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 1.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateSegment(7, 0.5f), 1.5f) << "a segment past the end is the last";

    const auto has = [&](const char* method, const char* condition) {
        const std::string prefix = std::string(method) + ": " + condition + " (a_interpolator.cpp, line ";
        for (const std::string& line : log.messages())
            if (line.rfind(prefix, 0) == 0 && line.back() == ')')
                return true;
        return false;
    };
    EXPECT_TRUE(has("aInterpolator<float,0>::AddKnot", "pos >= 0.0f && pos <= 1.0f"));
    EXPECT_TRUE(has("aInterpolator<float,0>::AddKnot", "periodsCount > 0"));
    EXPECT_TRUE(has("aInterpolator<float,0>::Evaluate", "pos >= 0.0f && pos <= 1.0f"));
    EXPECT_TRUE(has("aInterpolator<float,0>::EvaluateSegment", "index < m_sortedKnots.size()-1"));
}

// Inputs that would put NaN into the curve: every value stays a finite number.
TEST(Interpolator, NonFiniteInputsGiveFiniteValues)
{
    testing_support::LogCapture log;
    struct Case {
        const char* what;
        float pos;
        float value;
        int kind;
        float periods;
        float x;
    };
    const Case cases[] = {
        {"NaN position", kNaN, 1.0f, Curve::Linear, 1.0f, 0.5f},
        {"infinite position", kInf, 1.0f, Curve::Linear, 1.0f, 0.5f},
        {"NaN value", 0.5f, kNaN, Curve::Linear, 1.0f, 0.5f},
        {"NaN period count", 0.0f, 1.0f, Curve::Saw, kNaN, 0.25f},
        {"infinite period count", 0.0f, 1.0f, Curve::Square, kInf, 0.25f},
        {"kind out of range", 0.0f, 1.0f, 42, 1.0f, 0.25f},
        {"NaN x", 0.5f, 1.0f, Curve::Linear, 1.0f, kNaN},
        {"infinite x", 0.5f, 1.0f, Curve::Linear, 1.0f, kInf},
        {"minus infinite x", 0.5f, 1.0f, Curve::Linear, 1.0f, -kInf},
    };
    for (const Case& c : cases) {
        Curve curve(Curve::Linear, 1.0f);
        curve.AddKnot(c.pos, c.value, c.kind, c.periods);
        EXPECT_TRUE(std::isfinite(curve.Evaluate(c.x))) << c.what;
        EXPECT_TRUE(std::isfinite(curve.EvaluateSegment(0, c.x))) << c.what;
    }
}

TEST(Interpolator, WithoutKnotsTheValueIsZero)
{
    Curve curve(Curve::Linear, 1.0f);
    curve.AddKnot(0.5f, 1.0f, Curve::Linear, 1.0f);
    Curve taken = std::move(curve);
    EXPECT_FLOAT_EQ(taken.Evaluate(0.5f), 1.0f);
    // The moved-from curve has no knots left.
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(curve.EvaluateSegment(0, 0.5f), 0.0f);  // NOLINT(bugprone-use-after-move)
}

TEST(Interpolator, EvaluationAllocatesNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    Curve curve(Curve::Hermite, 1.0f);
    for (int i = 0; i < 40; ++i)
        curve.AddKnot(static_cast<float>((i * 7) % 40) / 40.0f, static_cast<float>(i), Curve::DefaultKind, 1.0f);
    float sum = 0;
    testing_support::AllocationCounter counter;
    // The first evaluation sorts and makes the tangents; neither allocates.
    for (int i = 0; i <= 100; ++i)
        sum += curve.Evaluate(static_cast<float>(i) / 100.0f);
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(std::isfinite(sum));
}

} // namespace
