/*
 * Evaluates a curve through knots, where the kind of each knot shapes the segment from it to the
 * next. AddKnot appends to m_knots and marks two caches as out of date: the knots sorted by
 * position and their tangents. Evaluate sorts if needed, finds the segment around x and turns x
 * into a fraction t of it; EvaluateSegment checks index and t, and Segment calls the evaluator for
 * the kind. Evaluation is const yet may rewrite the caches, so threads sharing one object need a
 * lock.
 */
#include "ox3k/util/a_interpolator.h"

#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kAddKnot = "aInterpolator<float,0>::AddKnot";
constexpr const char* kEvaluate = "aInterpolator<float,0>::Evaluate";
constexpr const char* kEvaluateSegment = "aInterpolator<float,0>::EvaluateSegment";
constexpr const char* kConstructor = "aInterpolator<float,0>::aInterpolator";

// Up to this many knots the sort is an insertion sort, which keeps knots of equal position in
// the order they were added; beyond it the order of such knots is not promised.
constexpr std::size_t kStableSortLimit = 32;

// The line is passed in because __LINE__ written here would name this function instead of the
// failed check.
void logFailed(const char* method, const char* condition, unsigned line)
{
    a_log("%s: %s %s", method, condition, a_source_location(__FILE__, line));
}

// False for NaN as well, since both comparisons then fail.
bool inUnit(float pos)
{
    return pos >= 0.0f && pos <= 1.0f;
}

} // namespace

// The evaluators must stand in the numeric order of the kinds, because Segment uses a knot's kind
// as the index into this table.
template <class Value, int Tag>
aInterpolator<Value, Tag>::aInterpolator(int defaultKind, float periodsCount)
    : m_evaluators{&EvalStep, &EvalLinear, &EvalExpIn, &EvalExpOut, &EvalSmooth, &EvalHermite, &EvalSquare,
          &EvalTriangle, &EvalCosine, &EvalSaw}
    , m_defaultKind(defaultKind)
{
    // The exponential kinds' factor, with e taken as the float exp(1).
    m_expScale = 1.0f / (std::exp(1.0f) - 1.0f);
    if (defaultKind < 0 || defaultKind >= KindCount) {
        logFailed(kConstructor, "defaultKind >= 0 && defaultKind < 10", __LINE__);
        m_defaultKind = Linear;
    }
    // Written as a negation so that NaN, which fails every comparison, is caught along with zero
    // and negative counts.
    if (!(periodsCount > 0.0f && std::isfinite(periodsCount))) {
        logFailed(kConstructor, "periodsCount > 0", __LINE__);
        periodsCount = 1.0f;
    }
    // A new curve has knots at 0 and 1 with a zero value, so it can be evaluated before anything
    // is added.
    m_knots.reserve(2);
    m_knots.push_back(Knot{0.0f, Value{}, m_defaultKind, periodsCount});
    m_knots.push_back(Knot{1.0f, Value{}, m_defaultKind, periodsCount});
    // The two knots are already in order, so no sort is due; the tangents are left until a Hermite
    // segment asks for them.
    m_sortedKnots = m_knots;
    m_sortedDirty = false;
    m_tangents.reserve(2);
    m_tangentsDirty = true;
}

template <class Value, int Tag>
void aInterpolator<Value, Tag>::AddKnot(float pos, Value value, int kind, float periodsCount)
{
    if (!(periodsCount > 0.0f)) {
        logFailed(kAddKnot, "periodsCount > 0", __LINE__);
        periodsCount = 1.0f;
    } else if (!std::isfinite(periodsCount)) {
        // An infinite count makes the period 0, and fmod by 0 is NaN.
        logFailed(kAddKnot, "std::isfinite(periodsCount)", __LINE__);
        periodsCount = 1.0f;
    }
    // A finite position outside 0 to 1 is only logged; the knot is still added and sorted in with
    // the others.
    if (!inUnit(pos))
        logFailed(kAddKnot, "pos >= 0.0f && pos <= 1.0f", __LINE__);
    if (!std::isfinite(pos) || !std::isfinite(value)) {
        // A NaN position cannot be sorted, and either would reach every value near the knot.
        logFailed(kAddKnot, "std::isfinite(pos) && std::isfinite(value)", __LINE__);
        return;
    }
    // The default is resolved now, so a stored kind is always a valid index into the evaluator
    // table.
    if (kind == DefaultKind) {
        kind = m_defaultKind;
    } else if (kind < 0 || kind > DefaultKind) {
        logFailed(kAddKnot, "kind >= 0 && kind <= 10", __LINE__);
        kind = m_defaultKind;
    }
    m_knots.push_back(Knot{pos, value, kind, periodsCount});
    // Room for the caches now, so that bringing them up to date allocates nothing.
    m_sortedKnots.reserve(m_knots.size());
    m_tangents.reserve(m_knots.size());
    m_sortedDirty = true;
    m_tangentsDirty = true;
}

template <class Value, int Tag>
void aInterpolator<Value, Tag>::SortIfNeeded() const
{
    if (!m_sortedDirty)
        return;
    // Starts again from m_knots, which keeps the order of adding, so the order of knots at equal
    // positions does not depend on earlier sorts.
    m_sortedKnots.assign(m_knots.begin(), m_knots.end());
    const auto before = [](const Knot& a, const Knot& b) { return a.pos < b.pos; };
    if (m_sortedKnots.size() <= kStableSortLimit) {
        // The comparison is strict, so a knot stops behind one of equal position. With positions
        // 0, 1, 0.5 the last moves past 1 and stops after 0.
        for (std::size_t i = 1; i < m_sortedKnots.size(); ++i) {
            const Knot knot = m_sortedKnots[i];
            std::size_t j = i;
            for (; j > 0 && before(knot, m_sortedKnots[j - 1]); --j)
                m_sortedKnots[j] = m_sortedKnots[j - 1];
            m_sortedKnots[j] = knot;
        }
    } else {
        std::sort(m_sortedKnots.begin(), m_sortedKnots.end(), before);
    }
    m_sortedDirty = false;
}

// Reads the sorted knots, so SortIfNeeded must have run before it; both public evaluation methods
// see to that.
template <class Value, int Tag>
void aInterpolator<Value, Tag>::TangentsIfNeeded() const
{
    if (!m_tangentsDirty)
        return;
    const std::vector<Knot>& k = m_sortedKnots;
    const std::size_t n = k.size();
    m_tangents.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An end knot stands in for its own missing neighbour. Values 0, 4, 10 give the tangents
        // 2, 5 and 3; the distances between positions play no part.
        const std::size_t previous = i == 0 ? 0 : i - 1;
        const std::size_t next = i + 1 < n ? i + 1 : n - 1;
        m_tangents[i] = (k[next].value - k[previous].value) / 2;
    }
    m_tangentsDirty = false;
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::Evaluate(float x) const
{
    SortIfNeeded();
    const std::size_t n = m_sortedKnots.size();
    if (n == 0)
        return Value{};
    if (n == 1)
        return m_sortedKnots[0].value;
    // A finite x outside the range is logged but not clamped: the first or last segment is
    // evaluated with a t below 0 or above 1, so a linear one runs on in a straight line.
    if (!inUnit(x))
        logFailed(kEvaluate, "pos >= 0.0f && pos <= 1.0f", __LINE__);
    // Positive infinity becomes the last knot's position; negative infinity and NaN become the
    // first's.
    if (!std::isfinite(x))
        x = x > 0 ? m_sortedKnots[n - 1].pos : m_sortedKnots[0].pos;
    // Stops at the last segment at the latest, so i + 1 stays a valid index. An x exactly on an
    // inner knot belongs to the segment that ends there: with positions 0, 0.5, 1, x = 0.5 gives
    // segment 0 and t = 1, while 0.75 gives segment 1 and t = 0.5.
    std::size_t i = 0;
    while (i + 2 < n && x > m_sortedKnots[i + 1].pos)
        ++i;
    const float start = m_sortedKnots[i].pos;
    const float length = m_sortedKnots[i + 1].pos - start;
    // Knots at the same position would mean a division by 0. The later one wins, so among few
    // knots one added at 0 replaces the initial value there.
    if (!(length > 0.0f))
        return m_sortedKnots[i + 1].value;
    return EvaluateSegment(i, (x - start) / length);
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvaluateSegment(std::size_t index, float t) const
{
    // Repeated here because callers can come straight to this method; after Evaluate it returns at
    // once.
    SortIfNeeded();
    const std::size_t n = m_sortedKnots.size();
    if (n == 0)
        return Value{};
    if (n == 1)
        return m_sortedKnots[0].value;
    if (!inUnit(t))
        logFailed(kEvaluateSegment, "pos >= 0.0f && pos <= 1.0f", __LINE__);
    // There is one segment fewer than there are knots. The returns above guarantee at least two
    // knots, so neither subtraction can wrap.
    if (index >= n - 1) {
        logFailed(kEvaluateSegment, "index < m_sortedKnots.size()-1", __LINE__);
        index = n - 2;
    }
    if (!std::isfinite(t))
        t = t > 0 ? 1.0f : 0.0f;
    return Segment(index, t);
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::Segment(std::size_t index, float t) const
{
    const Knot& start = m_sortedKnots[index];
    // Only Hermite segments read the tangents, so other curves never pay for them.
    if (start.kind == Hermite)
        TangentsIfNeeded();
    return m_evaluators[start.kind](*this, index, t);
}

// Holds the start value over the whole segment, even at t = 1.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalStep(const aInterpolator& self, std::size_t index, float)
{
    return self.m_sortedKnots[index].value;
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalLinear(const aInterpolator& self, std::size_t index, float t)
{
    const Value y0 = self.m_sortedKnots[index].value;
    const Value y1 = self.m_sortedKnots[index + 1].value;
    return y0 + (y1 - y0) * t;
}

// The factor (e^t - 1) / (e - 1) runs from 0 to 1, slowly at first: t = 0.5 gives about 0.38.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalExpIn(const aInterpolator& self, std::size_t index, float t)
{
    const Value y0 = self.m_sortedKnots[index].value;
    const Value y1 = self.m_sortedKnots[index + 1].value;
    return y0 + (y1 - y0) * ((std::exp(t) - 1.0f) * self.m_expScale);
}

// The mirror image of EvalExpIn, fast at first: t = 0.5 covers about 0.62 of the way.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalExpOut(const aInterpolator& self, std::size_t index, float t)
{
    const Value y0 = self.m_sortedKnots[index].value;
    const Value y1 = self.m_sortedKnots[index + 1].value;
    return y1 - (y1 - y0) * ((std::exp(1.0f - t) - 1.0f) * self.m_expScale);
}

// The two weights add up to 1 and the slope is 0 at both ends; t = 0.25 covers 0.15625 of the way.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalSmooth(const aInterpolator& self, std::size_t index, float t)
{
    const Value y0 = self.m_sortedKnots[index].value;
    const Value y1 = self.m_sortedKnots[index + 1].value;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return y0 * (2 * t3 - 3 * t2 + 1) + y1 * (3 * t2 - 2 * t3);
}

// The weights of EvalSmooth plus two for the tangents, which vanish at t = 0 and t = 1, so the
// curve still meets both knots. Values 0 and 4 with tangents 2 and 5 give 1.625 at t = 0.5.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalHermite(const aInterpolator& self, std::size_t index, float t)
{
    const Value y0 = self.m_sortedKnots[index].value;
    const Value y1 = self.m_sortedKnots[index + 1].value;
    const Value m0 = self.m_tangents[index];
    const Value m1 = self.m_tangents[index + 1];
    const float t2 = t * t;
    const float t3 = t2 * t;
    return y0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + y1 * (3 * t2 - 2 * t3) + m1 * (t3 - t2);
}

// Each period is the start value in its first half and the next knot's value in the second. With 2
// periods p is 0.5: t = 0.3 gives the next value, t = 0.6 the start value again.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalSquare(const aInterpolator& self, std::size_t index, float t)
{
    const Knot& start = self.m_sortedKnots[index];
    const float p = 1.0f / start.periodsCount;
    const float u = std::fmod(t, p);
    return u <= p / 2 ? start.value : self.m_sortedKnots[index + 1].value;
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalTriangle(const aInterpolator& self, std::size_t index, float t)
{
    const Knot& start = self.m_sortedKnots[index];
    const Value y1 = self.m_sortedKnots[index + 1].value;
    const float p = 1.0f / start.periodsCount;
    float f = std::fmod(t, p) / p;
    // Folds the second half of the period back, so the value peaks at the next knot's in the
    // middle and returns: with 1 period, t = 0.25 and t = 0.75 both lie halfway.
    if (f > 0.5f)
        f = 1.0f - f;
    return start.value + (y1 - start.value) * (2 * f);
}

template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalCosine(const aInterpolator& self, std::size_t index, float t)
{
    const Knot& start = self.m_sortedKnots[index];
    const Value y1 = self.m_sortedKnots[index + 1].value;
    // The shift by a quarter turn starts the sine at its minimum, so t = 0 gives the start value;
    // with 1 period the next knot's value is reached at t = 0.5.
    const float angle = start.periodsCount * 6.2831855f * t - 1.5707964f;
    return start.value + (y1 - start.value) * (0.5f + 0.5f * std::sin(angle));
}

// Climbs towards the next knot's value and drops back to the start value as each period ends. With
// 2 periods t = 0.75 is halfway up, and t = 1 is back at the start value.
template <class Value, int Tag>
Value aInterpolator<Value, Tag>::EvalSaw(const aInterpolator& self, std::size_t index, float t)
{
    const Knot& start = self.m_sortedKnots[index];
    const Value y1 = self.m_sortedKnots[index + 1].value;
    const float p = 1.0f / start.periodsCount;
    return start.value + (y1 - start.value) * (std::fmod(t, p) / p);
}

// The member definitions are in this source file, so another value type or tag needs its own
// instantiation here to link.
template class aInterpolator<float, 0>;
