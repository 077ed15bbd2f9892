// aInterpolator: a curve over the unit interval made of knots. Each knot has a position, a value,
// the kind of the segment that starts at it and a period count for the periodic kinds; the
// curve between two neighbouring knots (by position) follows the start knot's kind.
//
// Kinds (y0, y1 the segment's end values, t in [0, 1] within the segment, n the start knot's
// period count, p = 1/n, u = fmod(t, p), m0, m1 the knots' tangents):
//   0 step         y0
//   1 linear       y0 + (y1 - y0) t
//   2 exp in       y0 + (y1 - y0) (e^t - 1) / (e - 1)
//   3 exp out      y1 - (y1 - y0) (e^(1-t) - 1) / (e - 1)
//   4 smooth       y0 (2t^3 - 3t^2 + 1) + y1 (3t^2 - 2t^3)
//   5 Hermite      smooth plus m0 (t^3 - 2t^2 + t) + m1 (t^3 - t^2)
//   6 square       y0 while u <= p/2, else y1
//   7 triangle     y0 + (y1 - y0) 2f, f = u/p folded to 1 - f above 0.5
//   8 cosine       y0 + (y1 - y0) (0.5 + 0.5 sin(2 pi n t - pi/2))
//   9 saw          y0 + (y1 - y0) u/p
//   10             stands for the interpolator's default kind when a knot is added
// A knot's tangent is half the difference of its neighbours' values (of its own and its one
// neighbour at either end), uniform in the knot index, not scaled by positions.
//
// The constructor adds knots at 0 and 1, both of value 0; added knots come after knots of the
// same position that were there before (so an added knot at 1 lies after the constructor's).
// Sorting and tangents are brought up to date lazily, once after each batch of added knots;
// once they are, evaluation allocates nothing (adding a knot reserves what they need).
//
// Faulty input is logged as "<method>: <condition> (<file>, line <n>)" and the call goes on:
// positions outside [0, 1] are kept (the end segments extrapolate). What would otherwise turn
// into NaN is mended, with the same kind of log line: a knot with a non-finite position or value
// is not added, a period count that is not a finite number above 0 is taken as 1, a kind outside
// 0 to 10 as the default kind; a non-finite x is evaluated at the nearer end knot (NaN at the
// first); a segment of zero length gives its end knot's value; without knots (a moved-from
// interpolator) the value is Value{}.
//
// Only aInterpolator<float, 0> is built (the second parameter only tells instantiations apart).
// Main thread only: the log and the lazily updated caches are not shared safely.
#pragma once

#include <cstddef>
#include <vector>

template <class Value, int Tag>
class aInterpolator {
public:
    enum Kind : int {
        Step = 0,
        Linear = 1,
        ExpIn = 2,
        ExpOut = 3,
        Smooth = 4,
        Hermite = 5,
        Square = 6,
        Triangle = 7,
        Cosine = 8,
        Saw = 9,
        DefaultKind = 10,
        KindCount = 10,
    };

    struct Knot {
        float pos = 0;
        Value value{};
        int kind = Linear;
        float periodsCount = 1;
    };

    // Knots (0, 0) and (1, 0) of the default kind and period count; a default kind outside 0 to
    // 9 is logged and taken as linear, a period count that is not a finite number above 0 as 1.
    aInterpolator(int defaultKind, float periodsCount);
    virtual ~aInterpolator() = default;
    aInterpolator(const aInterpolator&) = default;
    aInterpolator& operator=(const aInterpolator&) = default;
    aInterpolator(aInterpolator&&) = default;
    aInterpolator& operator=(aInterpolator&&) = default;

    // Appends a knot (kind 10 taking the default kind); the sorted copy and the tangents are
    // redone at the next evaluation.
    void AddKnot(float pos, Value value, int kind, float periodsCount);
    // The curve at x: the first segment whose end position is at least x (the last one above
    // the last knot).
    Value Evaluate(float x) const;
    // Segment index (sorted knot index to index + 1) at t; an index past the last segment is
    // logged and the last segment used.
    Value EvaluateSegment(std::size_t index, float t) const;

    // The knots in the order they were added.
    const std::vector<Knot>& Knots() const { return m_knots; }
    int GetDefaultKind() const { return m_defaultKind; }

private:
    using Evaluator = Value (*)(const aInterpolator&, std::size_t index, float t);

    void SortIfNeeded() const;
    void TangentsIfNeeded() const;
    Value Segment(std::size_t index, float t) const;

    static Value EvalStep(const aInterpolator& self, std::size_t index, float t);
    static Value EvalLinear(const aInterpolator& self, std::size_t index, float t);
    static Value EvalExpIn(const aInterpolator& self, std::size_t index, float t);
    static Value EvalExpOut(const aInterpolator& self, std::size_t index, float t);
    static Value EvalSmooth(const aInterpolator& self, std::size_t index, float t);
    static Value EvalHermite(const aInterpolator& self, std::size_t index, float t);
    static Value EvalSquare(const aInterpolator& self, std::size_t index, float t);
    static Value EvalTriangle(const aInterpolator& self, std::size_t index, float t);
    static Value EvalCosine(const aInterpolator& self, std::size_t index, float t);
    static Value EvalSaw(const aInterpolator& self, std::size_t index, float t);

    Evaluator m_evaluators[KindCount] = {};
    int m_defaultKind = Linear;
    std::vector<Knot> m_knots;
    // Caches of the knots, brought up to date by the const evaluation.
    mutable std::vector<Knot> m_sortedKnots;
    mutable bool m_sortedDirty = false;
    mutable std::vector<Value> m_tangents;
    mutable bool m_tangentsDirty = true;
    // 1 / (e - 1), for the exponential kinds.
    float m_expScale = 0;
};

extern template class aInterpolator<float, 0>;
