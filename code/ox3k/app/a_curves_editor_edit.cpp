// The curve editor's input and commands: picking, dragging and the selection rectangle, the main
// menu, and the edits of node lists behind the commands. Its drawing is in a_curves_editor.cpp.
#include "ox3k/app/a_curves_editor.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Node = aTrajectory::Node;

struct Vec {
    float x = 0, y = 0;
};

Vec at(const Node& node) { return {node.x, node.y}; }
// Moves a node and leaves its kind and its fixed mark as they were.
void place(Node& node, Vec v)
{
    node.x = v.x;
    node.y = v.y;
}
Vec lerp(Vec a, Vec b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// A new handle has no marks, so it is not fixed.
Node handleAt(Vec v) { return Node{v.x, v.y, aTrajectory::Handle, 0}; }

bool isFixed(const Node& node) { return (node.reserved & aCurvesEditor::kFixedMark) != 0; }

// A node's mark sits on its coordinates truncated toward zero; picking measures from there.
int markCoordinate(float value)
{
    // NaN and huge values become a coordinate too far from the pointer to be picked, yet small
    // enough that subtracting the pointer position does not overflow an int.
    if (!(value == value) || std::fabs(value) >= 1.0e9f)
        return value < 0 ? -1000000000 : 1000000000;
    return static_cast<int>(value);
}

// The squared distance from p to the segment [a, b], and the nearest point of it.
float distanceSquared(Vec p, Vec a, Vec b, Vec& nearest)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    // This is the squared length, which makes the division give t directly. For p = (4, 3) and a
    // segment from (0, 0) to (10, 0), t is 40 / 100 = 0.4, the nearest point is (4, 0) and the
    // result is 9. A segment of no length takes t = 0, its start.
    const float length = dx * dx + dy * dy;
    float t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    // Beyond either end of the segment the end itself is the nearest point.
    t = std::clamp(t, 0.0f, 1.0f);
    nearest = {a.x + dx * t, a.y + dy * t};
    const float ex = p.x - nearest.x, ey = p.y - nearest.y;
    return ex * ex + ey * ey;
}

// ---------------------------------------------------------------------------------------------
// Bezier node lists: anchor, handle, handle, anchor ..., 3k + 1 nodes when open, 3k when closed
// (the last two handles lead back to the first anchor). Only lists of that shape are
// restructured; the indices below assume it.

bool isBezierShape(const std::vector<Node>& nodes, bool closed)
{
    const std::size_t n = nodes.size();
    // An empty list is accepted, open or closed, so a new curve can take its first node.
    if (n == 0)
        return true;
    if (closed ? n % 3 != 0 : n % 3 != 1)
        return false;
    // Handles must stand exactly where the index is not a multiple of 3. Open lists have 1, 4, 7
    // ... nodes and closed ones 3, 6, 9 ...
    for (std::size_t i = 0; i < n; ++i)
        if ((nodes[i].kind == aTrajectory::Handle) != (i % 3 != 0))
            return false;
    return true;
}

// Neighbours in a list of that shape; -1 when there is none.
int handleBefore(int anchor, int n, bool closed) { return anchor > 0 ? anchor - 1 : closed && n > 1 ? n - 1 : -1; }
// Only the last anchor of an open curve has no handle after it.
int handleAfter(int anchor, int n) { return anchor + 1 < n ? anchor + 1 : -1; }
// The first handle of a segment belongs to the anchor before it, the second to the one after. The
// remainder wraps the last handle of a closed list: 5 of 6 gives anchor 0.
int anchorOf(int handle, int n) { return handle % 3 == 1 ? handle - 1 : (handle + 1) % n; }
// The handle across the same anchor, or -1 at an open end. In a closed list of six, handles 1 and
// 5 are opposite across anchor 0, and 2 and 4 across anchor 3.
int oppositeHandle(int handle, int n, bool closed)
{
    const int anchor = anchorOf(handle, n);
    return handle % 3 == 1 ? handleBefore(anchor, n, closed) : handleAfter(anchor, n);
}
// On a closed curve with a single anchor, the previous and the next anchor are that anchor itself.
int previousAnchor(int anchor, int n, bool closed) { return anchor >= 3 ? anchor - 3 : closed ? n - 3 : -1; }
int nextAnchor(int anchor, int n, bool closed) { return anchor + 3 < n ? anchor + 3 : closed ? 0 : -1; }

// An anchor with the handles on either side of it. The ends of an open curve have no handle
// outside: one is made on the anchor, and dropped again when the list is rebuilt.
struct Knot {
    Node in, anchor, out;
};

// Regroups a list of the Bezier shape by anchor, so anchors can be added or removed without index
// arithmetic. An open list A0 H1 H2 A3 gives two knots, (made, A0, H1) and (H2, A3, made).
std::vector<Knot> toKnots(const std::vector<Node>& nodes, bool closed)
{
    const int n = static_cast<int>(nodes.size());
    std::vector<Knot> knots;
    for (int a = 0; a < n; a += 3) {
        const Node& anchor = nodes[static_cast<std::size_t>(a)];
        const int before = handleBefore(a, n, closed), after = handleAfter(a, n);
        knots.push_back({before >= 0 ? nodes[static_cast<std::size_t>(before)] : handleAt(at(anchor)), anchor,
            after >= 0 ? nodes[static_cast<std::size_t>(after)] : handleAt(at(anchor))});
    }
    return knots;
}

// The inverse of toKnots. For k knots it yields 3k - 2 nodes when open and 3k when closed. An open
// curve drops the first knot's in and the last knot's out, so passing the other value of closed is
// enough to open or close a list.
std::vector<Node> fromKnots(const std::vector<Knot>& knots, bool closed)
{
    std::vector<Node> nodes;
    for (std::size_t k = 0; k < knots.size(); ++k) {
        nodes.push_back(knots[k].anchor);
        if (k + 1 < knots.size()) {
            nodes.push_back(knots[k].out);
            nodes.push_back(knots[k + 1].in);
        } else if (closed) {
            // The closing segment ends with the first knot's in handle, which therefore stands
            // last in the list.
            nodes.push_back(knots[k].out);
            nodes.push_back(knots[0].in);
        }
    }
    return nodes;
}

// Places the handles of the anchor as its kind says (a corner keeps them); fixed ones stay.
void shapeHandles(std::vector<Node>& nodes, bool closed, int anchor)
{
    const int n = static_cast<int>(nodes.size());
    const Vec a = at(nodes[static_cast<std::size_t>(anchor)]);
    const int p = previousAnchor(anchor, n, closed), q = nextAnchor(anchor, n, closed);
    // At an open end the missing neighbour is replaced by the anchor itself, so the formulas below
    // need no special case.
    const Vec previous = p >= 0 ? at(nodes[static_cast<std::size_t>(p)]) : a;
    const Vec next = q >= 0 ? at(nodes[static_cast<std::size_t>(q)]) : a;
    Vec in, out;
    switch (nodes[static_cast<std::size_t>(anchor)].kind) {
    case aCurvesEditor::Smooth: {
        // The handles run parallel to the line between the neighbours, a sixth of its length to
        // either side. With neighbours (0, 0) and (12, 0) and the anchor at (6, 3), they land on
        // (4, 3) and (8, 3).
        const Vec step{(next.x - previous.x) / 6, (next.y - previous.y) / 6};
        in = {a.x - step.x, a.y - step.y};
        out = {a.x + step.x, a.y + step.y};
        break;
    }
    case aCurvesEditor::Straight:
        in = lerp(a, previous, 1.0f / 3);
        // A third of the way to the neighbour: from (0, 0) toward (9, 0) the handle is at (3, 0).
        out = lerp(a, next, 1.0f / 3);
        break;
    default:
        return;
    }
    const int before = handleBefore(anchor, n, closed), after = handleAfter(anchor, n);
    if (before >= 0 && !isFixed(nodes[static_cast<std::size_t>(before)]))
        place(nodes[static_cast<std::size_t>(before)], in);
    if (after >= 0 && !isFixed(nodes[static_cast<std::size_t>(after)]))
        place(nodes[static_cast<std::size_t>(after)], out);
}

// Turns the other handle of the handle's anchor to the opposite direction, keeping its length
// (a handle lying on the anchor takes the dragged one's length).
void alignOpposite(std::vector<Node>& nodes, bool closed, int handle)
{
    const int n = static_cast<int>(nodes.size());
    const int other = oppositeHandle(handle, n, closed);
    // An open end has no opposite handle, and a fixed one must not turn.
    if (other < 0 || other == handle || isFixed(nodes[static_cast<std::size_t>(other)]))
        return;
    const Vec a = at(nodes[static_cast<std::size_t>(anchorOf(handle, n))]);
    const Vec h = at(nodes[static_cast<std::size_t>(handle)]), o = at(nodes[static_cast<std::size_t>(other)]);
    const float dx = a.x - h.x, dy = a.y - h.y;
    const float length = std::hypot(dx, dy);
    // A dragged handle lying on its anchor gives no direction. Written this way, the test also
    // stops on NaN.
    if (!(length > 0))
        return;
    float keep = std::hypot(o.x - a.x, o.y - a.y);
    if (!(keep > 0))
        keep = length;
    // For an anchor at (0, 0), a dragged handle at (3, 4) and the other one 10 away, the direction
    // is (-0.6, -0.8) and the other handle goes to (-6, -8).
    place(nodes[static_cast<std::size_t>(other)], {a.x + dx / length * keep, a.y + dy / length * keep});
}

Vec cubicAt(Vec a, Vec b, Vec c, Vec d, float t)
{
    const float u = 1 - t;
    // The cubic Bernstein weights, which add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8, 1/8.
    const float wa = u * u * u, wb = 3 * t * u * u, wc = 3 * t * t * u, wd = t * t * t;
    return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

// Splits the Bezier segment nearest p (no farther than reach) at the point nearest p, keeping
// the curve's shape: the new anchor (smooth) and its two handles go between the segment's
// handles, which shorten. Returns the new anchor's index, or -1.
int splitBezier(std::vector<Node>& nodes, bool closed, Vec p, float reach)
{
    const int n = static_cast<int>(nodes.size());
    int best = -1;
    // The search starts from the squared reach, so a point farther away can never become the best.
    float bestT = 0, bestDistance = reach * reach;
    const auto distanceAt = [&](int a, float t) {
        const int b = nextAnchor(a, n, closed);
        const Vec q = cubicAt(at(nodes[static_cast<std::size_t>(a)]), at(nodes[static_cast<std::size_t>(a + 1)]),
            at(nodes[static_cast<std::size_t>(a + 2)]), at(nodes[static_cast<std::size_t>(b)]), t);
        return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    };
    constexpr int kSteps = 64;
    // The last anchor of an open curve starts no segment, which ends the loop there.
    for (int a = 0; a < n && nextAnchor(a, n, closed) >= 0; a += 3) {
        // Each segment is sampled at 65 parameters, both ends included, to find the right
        // neighbourhood before refining.
        for (int step = 0; step <= kSteps; ++step) {
            const float t = static_cast<float>(step) / kSteps;
            if (const float d = distanceAt(a, t); d <= bestDistance) {
                best = a;
                bestT = t;
                bestDistance = d;
            }
        }
    }
    if (best < 0)
        return -1;
    // Narrow the parameter down around the best step.
    float low = std::max(0.0f, bestT - 1.0f / kSteps), high = std::min(1.0f, bestT + 1.0f / kSteps);
    // Each round drops the third of the range on the worse side. The range is at most 1/32 wide,
    // and 24 rounds leave about two millionths of the parameter. This relies on the distance
    // having one minimum between the neighbouring steps.
    for (int i = 0; i < 24; ++i) {
        const float m1 = low + (high - low) / 3, m2 = high - (high - low) / 3;
        if (distanceAt(best, m1) < distanceAt(best, m2))
            high = m2;
        else
            low = m1;
    }
    const float t = (low + high) / 2;
    // Never on an anchor itself: that would make an empty segment.
    if (t <= 0.001f || t >= 0.999f)
        return -1;

    const std::size_t a = static_cast<std::size_t>(best);
    // The four control points are copied out, because the erase and insert below shift the list.
    const Vec p0 = at(nodes[a]), p1 = at(nodes[a + 1]), p2 = at(nodes[a + 2]);
    const Vec p3 = at(nodes[static_cast<std::size_t>(nextAnchor(best, n, closed))]);
    // Repeated halfway-style interpolation at t (de Casteljau) gives both parts of the curve. On a
    // straight segment with x = 0, 3, 6, 9 and t = 0.5, q is 1.5, 4.5, 7.5, r is 3, 6 and s is
    // 4.5, so the x values become 0, 1.5, 3, 4.5, 6, 7.5, 9.
    const Vec q0 = lerp(p0, p1, t), q1 = lerp(p1, p2, t), q2 = lerp(p2, p3, t);
    const Vec r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t), s = lerp(r0, r1, t);
    // The outer handles start as copies of the old ones, which keeps their fixed marks although
    // they move.
    Node first = nodes[a + 1], last = nodes[a + 2];
    place(first, q0);
    place(last, q2);
    const Node inserted[] = {first, handleAt(r0), Node{s.x, s.y, aCurvesEditor::Smooth, 0}, handleAt(r1), last};
    // Two handles go out and five nodes come in, three more in total, so the Bezier shape holds.
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(a + 1), nodes.begin() + static_cast<std::ptrdiff_t>(a + 3));
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(a + 1), std::begin(inserted), std::end(inserted));
    // After anchor best come its shortened handle and the new anchor's first handle, then the new
    // anchor.
    return best + 3;
}

// The segment of a spline or a polyline (from node i to the next) whose sampled points pass
// nearest p, no farther than reach; false when none does. The points run through every node in
// order, so counting the nodes met along them tells the segment.
bool nearestSegment(const aTrajectory& curve, Vec p, float reach, int& segment)
{
    const std::vector<aTrajectory::Point>& points = curve.getPoints();
    const std::vector<Node>& nodes = curve.getNodes();
    const int n = static_cast<int>(nodes.size());
    // A line needs two sampled points, and a segment needs two nodes.
    if (points.size() < 2 || n < 2)
        return false;
    float best = reach * reach;
    bool found = false;
    int current = 0;
    for (std::size_t j = 1; j < points.size(); ++j) {
        Vec nearest;
        const float d = distanceSquared(p, {points[j - 1].x, points[j - 1].y}, {points[j].x, points[j].y}, nearest);
        // The point j still belongs to the current segment, so the distance is taken before the
        // counter moves on.
        if (d <= best) {
            best = d;
            segment = current;
            found = true;
        }
        // The comparison is exact: it depends on the sampled points repeating the node coordinates
        // bit for bit. The counter stops at n - 1, which on a closed curve stands for the segment
        // back to node 0.
        const Node& end = nodes[static_cast<std::size_t>((current + 1) % n)];
        if (current < n - 1 && points[j].x == end.x && points[j].y == end.y)
            ++current;
    }
    return found;
}

// The squared distance from p to the curve's sampled line.
float lineDistanceSquared(const aTrajectory& curve, Vec p)
{
    const std::vector<aTrajectory::Point>& points = curve.getPoints();
    // A curve without sampled points stays infinitely far away and cannot be picked.
    float best = std::numeric_limits<float>::infinity();
    Vec nearest;
    // A single point is measured as a segment of no length, since the loop below needs pairs.
    if (points.size() == 1)
        best = distanceSquared(p, {points[0].x, points[0].y}, {points[0].x, points[0].y}, nearest);
    for (std::size_t j = 1; j < points.size(); ++j)
        best = std::min(best, distanceSquared(p, {points[j - 1].x, points[j - 1].y}, {points[j].x, points[j].y}, nearest));
    return best;
}

// Replaces the curve's nodes (and closed flag), keeping its type, and rebuilds it. Goes through
// the file format's one writer and reader, the curve's only way to take a whole node list.
void setNodes(aTrajectory& curve, bool closed, const std::vector<Node>& nodes)
{
    // The type is read from the curve, so a new curve needs its setType before this call.
    // Selections are not adjusted: a caller that adds, removes or reorders nodes has to set or
    // clear them afterwards.
    const std::vector<u8> bytes = a_trajectory_file_bytes(curve.getType(), closed, nodes);
    curve.readData(bytes.data(), static_cast<u32>(bytes.size()));
    curve.build();
}

// The guard for every use of index % 3 as a test for anchors. A Bezier curve of another shape is
// treated as a plain list of nodes when moved.
bool isBezierCurve(const aTrajectory& curve)
{
    return curve.getType() == aTrajectory::Bezier && isBezierShape(curve.getNodes(), curve.isClosed());
}

// The index must be inside the node list.
bool isHandleOf(const aTrajectory& curve, int index)
{
    return curve.getType() == aTrajectory::Bezier && curve.getNodes()[static_cast<std::size_t>(index)].kind == aTrajectory::Handle;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Selections

int aCurvesEditor::indexOf(const Curve* curve) const
{
    // A null pointer matches no entry and gives -1, which removeCurve ignores.
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i].get() == curve)
            return static_cast<int>(i);
    return -1;
}

// Collects every selection that refers to this curve into one list that is in range, sorted and
// free of duplicates. Callers depend on the order for their binary searches and on the range for
// direct indexing.
std::vector<i32> aCurvesEditor::selectedOf(const Curve& curve) const
{
    const std::vector<aTrajectory::Node>& nodes = curve.curve.getNodes();
    std::vector<i32> indices;
    for (const auto& selection : m_selections) {
        if (selection->nodes != &nodes)
            continue;
        for (i32 index : selection->indices)
            if (index >= 0 && static_cast<std::size_t>(index) < nodes.size())
                indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

bool aCurvesEditor::isSelected(const Curve& curve, int index) const
{
    const std::vector<i32> indices = selectedOf(curve);
    return std::binary_search(indices.begin(), indices.end(), index);
}

// Replaces all selections of this one curve and leaves those of the others. An empty list just
// removes them.
void aCurvesEditor::setSelected(Curve& curve, std::vector<i32> indices)
{
    const std::vector<aTrajectory::Node>* nodes = &curve.curve.getNodes();
    std::erase_if(m_selections, [nodes](const std::unique_ptr<Selection>& s) { return s->nodes == nodes; });
    if (indices.empty())
        return;
    auto selection = std::make_unique<Selection>();
    selection->nodes = nodes;
    selection->indices = std::move(indices);
    m_selections.push_back(std::move(selection));
}

void aCurvesEditor::clearSelections() { m_selections.clear(); }

void aCurvesEditor::select(Curve* curve)
{
    // Selecting the same curve again must keep its focus, because the node indices below are reset
    // only when they would refer to another curve.
    if (curve == m_selectedCurve)
        return;
    m_selectedCurve = curve;
    m_focusNode = -1;
    m_selectedNode = -1;
}

void aCurvesEditor::removeCurve(int index)
{
    if (index < 0 || index >= getCurvesCount())
        return;
    Curve* curve = m_curves[static_cast<std::size_t>(index)].get();
    // The selections and m_selectedCurve point into the curve, so they have to let go before the
    // erase destroys it.
    setSelected(*curve, {});
    if (m_selectedCurve == curve)
        select(nullptr);
    m_curves.erase(m_curves.begin() + index);
}

std::string aCurvesEditor::newCurveName() const
{
    std::string name;
    for (int i = 0; i < 100000; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "curve%03d", i);
        name = text;
        // A name is free when no curve has it, none had it in this session and no file uses it, so
        // saving a new curve does not overwrite an older file. With curve000 on disk and curve001
        // removed earlier, the result is curve002.
        if (findCurve(name) < 0 && std::find(m_knownNames.begin(), m_knownNames.end(), name) == m_knownNames.end()
            && !file_isExist(m_folder + name + ".trj"))
            break;
    }
    return name;
}

// ---------------------------------------------------------------------------------------------
// Input

void aCurvesEditor::setActive(bool active)
{
    // Repeating the current state does nothing. Turning the editor off ends whatever is under way:
    // the menu, an append, a drag and the buttons held.
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        return;
    closeMenu();
    // Goes through endAppend so that a curve without nodes is not left behind.
    if (m_tool == kAppendTool)
        endAppend();
    if (m_drag == Drag::Rectangle)
        m_tool = 0;
    m_drag = Drag::None;
    for (bool& owned : m_ownedButtons)
        owned = false;
}

bool aCurvesEditor::update(float dt)
{
    // Runs before the test for an active editor, so shown paths keep moving while it is off. A
    // marker that has stopped moving starts over, which makes the path loop.
    for (const auto& curve : m_curves)
        if (curve->showPath && curve->curve.move(kPathSpeed * dt) != aTrajectory::Moving)
            curve->curve.start();
    if (!m_active || !m_inputServer)
        return false;

    const aInputServer& input = *m_inputServer;
    const int x = input.cursorX, y = input.cursorY;
    const int left = input.buttonStates[0], right = input.buttonStates[1];
    const bool ctrl = input.keyState(platform::DIK_LCONTROL) >= aInputServer::Pressed
        || input.keyState(platform::DIK_RCONTROL) >= aInputServer::Pressed;
    const bool escape = input.keyState(platform::DIK_ESCAPE) == aInputServer::Pressed;

    // A press taken earlier is taken up to its release.
    bool took = false;
    // A button pressed in the editor stays the editor's until released, so the caller also gets
    // true for the held frames and the release. This loop must precede the one that records new
    // presses: its last test would clear a button pressed in this very frame.
    for (int button = 0; button < 3; ++button) {
        if (!m_ownedButtons[button])
            continue;
        const int state = input.buttonStates[button];
        if (state == aInputServer::Held || state == aInputServer::Released)
            took = true;
        if (state != aInputServer::Held)
            m_ownedButtons[button] = false;
    }
    for (int button = 0; button < 3; ++button)
        if (input.buttonStates[button] == aInputServer::Pressed)
            m_ownedButtons[button] = true;

    // While the menu is open it takes all input, whatever it answers. Escape wins over a choice
    // made in the same frame.
    if (m_menuShown && m_mainMenu->isVisible()) {
        const i32 chosen = m_mainMenu->update();
        if (escape) {
            closeMenu();
        } else if (chosen >= 0) {
            closeMenu();
            runCommand(chosen);
        } else if (chosen == aContextMenu::kOutside) {
            closeMenu();
            // A right press outside closes this menu and opens a new one at the pointer in the
            // same frame.
            if (right == aInputServer::Pressed)
                rightPress(x, y);
        }
        return true;
    }
    if (escape) {
        // Escape first ends an append; only with no append under way does it leave the editor.
        if (m_tool == kAppendTool)
            endAppend();
        else
            runCommand(CmdExit);
        return true;
    }
    // A drag is handled before new presses, so a right press in the middle of it opens no menu.
    // The last movement is applied before the drag ends.
    if (m_drag != Drag::None) {
        dragTo(x, y);
        if (left != aInputServer::Held && left != aInputServer::Pressed)
            endDrag(ctrl);
        return true;
    }
    // The menu opened here is first updated on the next frame, when the button is no longer newly
    // pressed, so the press that opens it does not also choose an item.
    if (right == aInputServer::Pressed) {
        rightPress(x, y);
        return true;
    }
    if (left == aInputServer::Pressed) {
        leftPress(x, y, ctrl, input.doubleClick[0].doubleClicked);
        return true;
    }
    // Pressed buttons the editor did nothing with (the middle one) are not taken.
    m_ownedButtons[2] = false;
    return took;
}

// Has to follow the same conditions as render and drawNodes; otherwise invisible nodes could be
// picked or visible ones missed.
bool aCurvesEditor::isNodeDrawn(const Curve& curve, int index) const
{
    if (&curve != m_selectedCurve || m_displayMode == ShowNoNodes)
        return false;
    const aTrajectory& t = curve.curve;
    if (isHandleOf(t, index) && m_displayMode == ShowNodesNearFocus)
        return isNearFocus(index, m_focusNode, t.getNodesCount(), t.isClosed());
    return true;
}

// Searches all curves for the node mark nearest the pointer. When nothing is in reach the result
// keeps its initial state, and callers test its curve.
aCurvesEditor::Pick aCurvesEditor::pickNode(int x, int y) const
{
    Pick best;
    // One more than the reach, so that "nearer than the best" accepts a distance equal to the
    // reach.
    int bestDistance = kNodeReach + 1;
    bool bestIsHandle = false;
    for (const auto& curvePtr : m_curves) {
        const Curve& curve = *curvePtr;
        const std::vector<Node>& nodes = curve.curve.getNodes();
        const std::vector<i32> selected = selectedOf(curve);
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            // A selected node is drawn as a filled square on any curve and in any display mode, so
            // it can be picked even when the curve's other nodes are hidden.
            if (!isNodeDrawn(curve, i) && !std::binary_search(selected.begin(), selected.end(), i))
                continue;
            const Node& node = nodes[static_cast<std::size_t>(i)];
            // The larger of the two offsets, which makes the pick area a square like the mark: a
            // pointer 3 across and 2 down is at distance 3.
            const int distance = std::max(std::abs(markCoordinate(node.x) - x), std::abs(markCoordinate(node.y) - y));
            const bool handle = isHandleOf(curve.curve, i);
            // The nearest mark; of equal ones an anchor (it takes its handles along).
            if (distance < bestDistance || (distance == bestDistance && bestIsHandle && !handle)) {
                best = {curvePtr.get(), i};
                bestDistance = distance;
                bestIsHandle = handle;
            }
        }
    }
    return best;
}

aCurvesEditor::Curve* aCurvesEditor::pickCurve(int x, int y) const
{
    const Vec p{static_cast<float>(x), static_cast<float>(y)};
    // Squared, to be compared with squared distances.
    const float reach = kLineReach * kLineReach;
    // The selected curve is tried first, so where curves cross, a press does not switch away from
    // it.
    if (m_selectedCurve && lineDistanceSquared(m_selectedCurve->curve, p) <= reach)
        return m_selectedCurve;
    // The first curve is drawn last, on top of the others.
    for (const auto& curve : m_curves)
        if (lineDistanceSquared(curve->curve, p) <= reach)
            return curve.get();
    return nullptr;
}

// The press is tried in a fixed order: append tool, node, curve line, and finally empty space,
// which starts a selection rectangle.
void aCurvesEditor::leftPress(int x, int y, bool ctrl, bool doubleClick)
{
    if (m_tool == kAppendTool) {
        appendNode(x, y);
        return;
    }
    if (const Pick pick = pickNode(x, y); pick.curve) {
        Curve& curve = *pick.curve;
        select(&curve);
        std::vector<i32> chosen = selectedOf(curve);
        // The place found serves twice: it tells whether the node is already selected, and it is
        // where an insertion keeps the list sorted.
        const auto at = std::lower_bound(chosen.begin(), chosen.end(), pick.node);
        const bool wasSelected = at != chosen.end() && *at == pick.node;
        // Ctrl on a selected node takes it out, and no drag starts.
        if (ctrl && wasSelected) {
            chosen.erase(at);
            setSelected(curve, chosen);
            return;
        }
        // A press on a node that is already selected changes nothing in the selection, so a whole
        // group can be dragged by any of its nodes.
        if (!wasSelected) {
            if (ctrl) {
                chosen.insert(at, pick.node);
            } else {
                clearSelections();
                chosen = {pick.node};
            }
            setSelected(curve, chosen);
        }
        m_focusNode = m_selectedNode = pick.node;
        m_drag = Drag::Nodes;
        m_lastX = x;
        m_lastY = y;
        return;
    }
    if (Curve* curve = pickCurve(x, y)) {
        // The curve must already be selected, which the first click of the pair normally does;
        // otherwise the double click only selects it.
        if (doubleClick && curve == m_selectedCurve) {
            // A node where the pointer is on a spline or polyline; on a Bezier curve the split
            // point nearest it, so the curve keeps its shape.
            aTrajectory& t = curve->curve;
            std::vector<Node> nodes = t.getNodes();
            const Vec p{static_cast<float>(x), static_cast<float>(y)};
            int index = -1;
            if (t.getType() == aTrajectory::Bezier) {
                if (isBezierShape(nodes, t.isClosed()))
                    index = splitBezier(nodes, t.isClosed(), p, kLineReach + 1);
            } else if (int segment = 0; nearestSegment(t, p, kLineReach + 1, segment)) {
                // Segment i runs from node i to the next, so the new node goes to i + 1. For the
                // closing segment of three nodes, i is 2 and the node is added at the end.
                index = segment + 1;
                nodes.insert(nodes.begin() + index, Node{p.x, p.y, aTrajectory::Anchor, 0});
            }
            // No place was found for a node, and the curve stays as it was.
            if (index < 0)
                return;
            // The nodes go in first, because the index selected below belongs to the new list.
            setNodes(t, t.isClosed(), nodes);
            clearSelections();
            setSelected(*curve, {index});
            m_focusNode = m_selectedNode = index;
            return;
        }
        select(curve);
        if (!ctrl)
            clearSelections();
        return;
    }
    m_tool = kRectangleTool;
    // The starting corner is kept apart, because the rectangle itself is reordered when the
    // pointer moves left or up of it.
    m_rectStartX = x;
    m_rectStartY = y;
    setRectangle(x, y, x, y);
    m_drag = Drag::Rectangle;
    m_lastX = x;
    m_lastY = y;
}

void aCurvesEditor::rightPress(int x, int y)
{
    // While appending, a right press ends the curve instead of opening the menu.
    if (m_tool == kAppendTool) {
        endAppend();
        return;
    }
    if (const Pick pick = pickNode(x, y); pick.curve) {
        select(pick.curve);
        // On a node already in the selection the whole selection is kept, so the chosen command
        // applies to all of it. A press on empty space keeps it as well.
        if (!isSelected(*pick.curve, pick.node)) {
            clearSelections();
            setSelected(*pick.curve, {pick.node});
        }
        m_focusNode = m_selectedNode = pick.node;
    } else if (Curve* curve = pickCurve(x, y); curve && curve != m_selectedCurve) {
        select(curve);
        clearSelections();
    }
    openMenu(x, y);
}

void aCurvesEditor::dragTo(int x, int y)
{
    // Nodes move by the pointer's step since the last call, so the last position must be updated
    // each time or the movement would be added twice. The rectangle is taken from its start
    // instead, with the smaller coordinates first.
    if (m_drag == Drag::Nodes && (x != m_lastX || y != m_lastY))
        moveSelected(x - m_lastX, y - m_lastY);
    else if (m_drag == Drag::Rectangle)
        setRectangle(std::min(m_rectStartX, x), std::min(m_rectStartY, y), std::max(m_rectStartX, x), std::max(m_rectStartY, y));
    m_lastX = x;
    m_lastY = y;
}

void aCurvesEditor::endDrag(bool ctrl)
{
    if (m_drag == Drag::Rectangle) {
        m_tool = 0;
        // Less than 3 pixels in both directions counts as a click on empty space, which deselects
        // unless Ctrl is held. One of 5 by 1 is already a rectangle.
        if (m_rectX1 - m_rectX0 < 3 && m_rectY1 - m_rectY0 < 3) {
            if (!ctrl) {
                clearSelections();
                select(nullptr);
            }
        } else {
            if (!ctrl)
                clearSelections();
            Curve* first = nullptr;
            for (const auto& curvePtr : m_curves) {
                Curve& curve = *curvePtr;
                // With Ctrl this still holds the earlier selection and the new nodes are added to
                // it; without Ctrl it is empty by now.
                std::vector<i32> chosen = selectedOf(curve);
                const std::vector<Node>& nodes = curve.curve.getNodes();
                bool added = false;
                for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
                    const int nx = markCoordinate(nodes[static_cast<std::size_t>(i)].x);
                    const int ny = markCoordinate(nodes[static_cast<std::size_t>(i)].y);
                    // The edges belong to the rectangle.
                    if (nx < m_rectX0 || nx > m_rectX1 || ny < m_rectY0 || ny > m_rectY1)
                        continue;
                    // Nodes of unselected curves are taken although they are not drawn, but a
                    // handle only when it is visible.
                    if (isHandleOf(curve.curve, i) && !isNodeDrawn(curve, i))
                        continue;
                    chosen.push_back(i);
                    added = true;
                }
                if (!added)
                    continue;
                // A node may be both selected before and inside the rectangle, so duplicates are
                // removed.
                std::sort(chosen.begin(), chosen.end());
                chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
                setSelected(curve, chosen);
                if (!first)
                    first = &curve;
            }
            // An existing curve selection is kept; without one, the first curve that had a node
            // inside is selected.
            if (!m_selectedCurve && first)
                select(first);
        }
    }
    m_drag = Drag::None;
}

void aCurvesEditor::openMenu(int x, int y)
{
    static const std::vector<i32> kItems = {CmdSmoothNode, CmdStraightNode, CmdCornerNode, kSeparatorId, CmdFix,
        CmdDeleteNode, kSeparatorId, CmdAddSpline, CmdAddBezier, CmdAddPolyline, kSeparatorId, CmdDelete, CmdCopy,
        CmdShowPath, CmdClosedCurve, kSeparatorId, CmdDeleteAll, CmdSave, CmdAddFromFile, kSeparatorId, CmdDisplay,
        kSeparatorId, CmdExit};
    aContextMenu& menu = *m_mainMenu;
    // Rebuilds the items and thereby drops the states of the last opening, so every state is
    // worked out again below.
    menu.setItems(kItems);

    // What the selected nodes are: fixed, deletable, Bezier anchors of one kind.
    bool anyNode = false, allFixed = true, anyDeletable = false, bezierAnchors = false, oneKind = true;
    i32 kind = -1;
    for (const auto& curve : m_curves) {
        const aTrajectory& t = curve->curve;
        const bool bezier = isBezierCurve(t);
        for (i32 index : selectedOf(*curve)) {
            const Node& node = t.getNodes()[static_cast<std::size_t>(index)];
            anyNode = true;
            allFixed = allFixed && isFixed(node);
            // Handles do not count: they are deleted together with their anchor, not alone.
            if (!isHandleOf(t, index) && !isFixed(node))
                anyDeletable = true;
            // In a list of the Bezier shape the anchors are at the multiples of 3.
            if (bezier && index % 3 == 0) {
                // Comparing with the anchor before is enough: a single difference anywhere clears
                // the flag.
                if (bezierAnchors && node.kind != kind)
                    oneKind = false;
                bezierAnchors = true;
                kind = node.kind;
            }
        }
    }
    const auto enable = [&menu](std::initializer_list<i32> ids, bool enabled) {
        for (i32 id : ids)
            menu.setItemState(id, aContextMenu::SetEnabled, enabled ? 1 : 0);
    };
    enable({CmdSmoothNode, CmdStraightNode, CmdCornerNode}, bezierAnchors);
    // The three node commands have consecutive ids in the order of the kinds, so the id is the
    // first one plus the kind; runCommand subtracts it again. A kind outside that range checks
    // nothing.
    if (bezierAnchors && oneKind && kind >= Smooth && kind <= Corner)
        menu.setItemState(CmdSmoothNode + kind, aContextMenu::SetChecked, 1);
    enable({CmdFix}, anyNode);
    menu.setItemState(CmdFix, aContextMenu::SetChecked, anyNode && allFixed ? 1 : 0);
    enable({CmdDeleteNode}, anyDeletable);
    const bool curve = m_selectedCurve != nullptr;
    enable({CmdDelete, CmdCopy, CmdShowPath, CmdClosedCurve}, curve);
    menu.setItemState(CmdShowPath, aContextMenu::SetChecked, curve && m_selectedCurve->showPath ? 1 : 0);
    menu.setItemState(CmdClosedCurve, aContextMenu::SetChecked, curve && m_selectedCurve->curve.isClosed() ? 1 : 0);
    enable({CmdDeleteAll, CmdSave}, !m_curves.empty());

    // popup needs the size that setItems has computed, so it comes after it.
    menu.popup(static_cast<float>(x), static_cast<float>(y));
    m_menuShown = true;
}

void aCurvesEditor::closeMenu()
{
    m_mainMenu->hide();
    m_menuShown = false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void aCurvesEditor::runCommand(i32 id)
{
    // CmdDisplay has no case, because its item opens the submenu and is never returned as a
    // choice.
    switch (id) {
    case CmdShowAllNodes:
    case CmdShowNoNodes:
    case CmdShowSelectedNodes:
        // The ids of these three commands serve directly as display modes.
        setDisplayMode(id);
        break;
    case CmdSmoothNode:
    case CmdStraightNode:
    case CmdCornerNode:
        setAnchorKinds(id - CmdSmoothNode);
        break;
    case CmdFix:
        toggleFix();
        break;
    case CmdDeleteNode:
        deleteSelectedNodes();
        break;
    case CmdAddSpline:
        startCurve(aTrajectory::Spline);
        break;
    case CmdAddBezier:
        startCurve(aTrajectory::Bezier);
        break;
    case CmdAddPolyline:
        startCurve(aTrajectory::Polyline);
        break;
    case CmdDelete:
        // With no curve selected the index is -1 and nothing is removed.
        removeCurve(indexOf(m_selectedCurve));
        break;
    case CmdCopy:
        copyCurve();
        break;
    case CmdShowPath:
        if (m_selectedCurve) {
            m_selectedCurve->showPath = !m_selectedCurve->showPath;
            // Each time the path is shown it begins with a fresh start().
            if (m_selectedCurve->showPath)
                m_selectedCurve->curve.start();
        }
        break;
    case CmdClosedCurve:
        toggleClosed();
        break;
    case CmdDeleteAll:
        // Selections and the selected curve are released before the curves they point to are
        // destroyed.
        clearSelections();
        select(nullptr);
        m_curves.clear();
        break;
    case CmdSave:
        save();
        break;
    case CmdAddFromFile:
        addFromFile();
        break;
    case CmdExit:
        // Leaving only turns the editor off; the curves stay in memory and nothing is saved.
        setActive(false);
        break;
    default:
        break;
    }
}

void aCurvesEditor::startCurve(i32 type)
{
    // The name is found before the curve is added, as addCurve makes it taken.
    const std::string name = newCurveName();
    addCurve(name).setType(type);
    clearSelections();
    select(m_curves.back().get());
    // From now on each left press adds a node, until Escape, a right press or deactivation.
    m_tool = kAppendTool;
}

void aCurvesEditor::endAppend()
{
    m_tool = 0;
    // A curve that never got a node is removed again; one node is enough to keep it.
    if (m_selectedCurve && m_selectedCurve->curve.getNodesCount() == 0)
        removeCurve(indexOf(m_selectedCurve));
}

void aCurvesEditor::appendNode(int x, int y)
{
    if (!m_selectedCurve) {
        m_tool = 0;
        return;
    }
    Curve& curve = *m_selectedCurve;
    aTrajectory& t = curve.curve;
    const bool closed = t.isClosed();
    std::vector<Node> nodes = t.getNodes();
    const Vec a{static_cast<float>(x), static_cast<float>(y)};
    const Node anchor{a.x, a.y, Smooth, 0};
    int index = 0;
    if (t.getType() == aTrajectory::Bezier) {
        // A Bezier list of another shape cannot be regrouped by anchor and is left alone.
        if (!isBezierShape(nodes, closed))
            return;
        // The new segment starts out straight, its handles at the thirds of the chord.
        std::vector<Knot> knots = toKnots(nodes, closed);
        Knot knot{handleAt(a), anchor, handleAt(a)};
        if (!knots.empty()) {
            const Vec last = at(knots.back().anchor), first = at(knots.front().anchor);
            // From a last anchor at (0, 0) to a press at (9, 0), the handles land on (3, 0) and
            // (6, 0). On a closed curve the old closing segment gives way to two: one to the new
            // anchor and one from it to the first.
            place(knots.back().out, lerp(last, a, 1.0f / 3));
            knot.in = handleAt(lerp(last, a, 2.0f / 3));
            knot.out = handleAt(lerp(a, first, 1.0f / 3));
            if (closed)
                place(knots.front().in, lerp(a, first, 2.0f / 3));
        }
        knots.push_back(knot);
        // Each knot before the new one takes three places, so a third anchor is at index 6.
        index = 3 * (static_cast<int>(knots.size()) - 1);
        nodes = fromKnots(knots, closed);
    } else {
        nodes.push_back(anchor);
        index = static_cast<int>(nodes.size()) - 1;
    }
    setNodes(t, closed, nodes);
    setSelected(curve, {index});
    m_focusNode = m_selectedNode = index;
}

void aCurvesEditor::moveSelected(int dx, int dy)
{
    for (const auto& curvePtr : m_curves) {
        Curve& curve = *curvePtr;
        const std::vector<i32> selected = selectedOf(curve);
        if (selected.empty())
            continue;
        aTrajectory& t = curve.curve;
        const bool closed = t.isClosed();
        std::vector<Node> nodes = t.getNodes();
        const int n = static_cast<int>(nodes.size());
        const bool bezier = isBezierCurve(t);
        // Flags, not direct moves: a handle can be selected itself and also be carried by its
        // anchor, and must still move only once.
        std::vector<char> moving(nodes.size(), 0);
        bool anchorMoved = false;
        for (i32 index : selected) {
            // A fixed anchor is passed over completely, so it does not carry its handles either.
            if (isFixed(nodes[static_cast<std::size_t>(index)]))
                continue;
            moving[static_cast<std::size_t>(index)] = 1;
            if (bezier && index % 3 != 0)
                continue;
            anchorMoved = true;
            if (!bezier)
                continue;
            // A moved anchor takes its free handles along, which keeps the curve's form around it.
            for (int handle : {handleBefore(index, n, closed), handleAfter(index, n)})
                if (handle >= 0 && !isFixed(nodes[static_cast<std::size_t>(handle)]))
                    moving[static_cast<std::size_t>(handle)] = 1;
        }
        bool moved = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!moving[i])
                continue;
            nodes[i].x += static_cast<float>(dx);
            nodes[i].y += static_cast<float>(dy);
            moved = true;
        }
        // With every selected node fixed, the curve need not be rebuilt.
        if (!moved)
            continue;
        if (bezier) {
            // One handle dragged alone reshapes its anchor: a smooth anchor turns the opposite
            // handle with it, and a straight one becomes a corner, since its handle has left the
            // line to the neighbour.
            if (selected.size() == 1 && selected[0] % 3 != 0) {
                const int handle = selected[0];
                Node& anchor = nodes[static_cast<std::size_t>(anchorOf(handle, n))];
                if (anchor.kind == Smooth)
                    alignOpposite(nodes, closed, handle);
                else if (anchor.kind == Straight)
                    anchor.kind = Corner;
            }
            // The handles of a straight anchor depend on its neighbours' positions, so all
            // straight anchors are recomputed, including those that did not move.
            if (anchorMoved)
                for (int a = 0; a < n; a += 3)
                    if (nodes[static_cast<std::size_t>(a)].kind == Straight)
                        shapeHandles(nodes, closed, a);
        }
        setNodes(t, closed, nodes);
    }
}

void aCurvesEditor::setAnchorKinds(i32 kind)
{
    for (const auto& curve : m_curves) {
        aTrajectory& t = curve->curve;
        if (!isBezierCurve(t))
            continue;
        std::vector<Node> nodes = t.getNodes();
        bool changed = false;
        for (i32 index : selectedOf(*curve)) {
            // Selected handles have no kind to set, and fixed anchors keep theirs.
            if (index % 3 != 0 || isFixed(nodes[static_cast<std::size_t>(index)]))
                continue;
            nodes[static_cast<std::size_t>(index)].kind = kind;
            // The handles are moved to suit the new kind at once. For a corner this changes
            // nothing, so the curve keeps its form.
            shapeHandles(nodes, t.isClosed(), index);
            changed = true;
        }
        if (changed)
            setNodes(t, t.isClosed(), nodes);
    }
}

void aCurvesEditor::toggleFix()
{
    // The decision is made over all curves before anything changes: only if every selected node is
    // fixed are they released, otherwise all become fixed. With one fixed and one free, the first
    // call fixes both and the second releases both.
    bool any = false, allFixed = true;
    for (const auto& curve : m_curves)
        for (i32 index : selectedOf(*curve)) {
            any = true;
            allFixed = allFixed && isFixed(curve->curve.getNodes()[static_cast<std::size_t>(index)]);
        }
    if (!any)
        return;
    for (const auto& curve : m_curves) {
        const std::vector<i32> selected = selectedOf(*curve);
        if (selected.empty())
            continue;
        aTrajectory& t = curve->curve;
        std::vector<Node> nodes = t.getNodes();
        for (i32 index : selected) {
            i32& reserved = nodes[static_cast<std::size_t>(index)].reserved;
            // Only the mark's own bits change; the rest of the field is kept.
            reserved = allFixed ? reserved & ~kFixedMark : reserved | kFixedMark;
        }
        setNodes(t, t.isClosed(), nodes);
    }
}

void aCurvesEditor::deleteSelectedNodes()
{
    for (const auto& curve : m_curves) {
        const std::vector<i32> selected = selectedOf(*curve);
        aTrajectory& t = curve->curve;
        const bool closed = t.isClosed();
        std::vector<Node> nodes = t.getNodes();
        // A node goes when it is selected and not fixed. The binary search relies on the sorted
        // list from selectedOf.
        const auto goes = [&](int index) {
            return std::binary_search(selected.begin(), selected.end(), index) && !isFixed(nodes[static_cast<std::size_t>(index)]);
        };
        std::vector<Node> kept;
        if (t.getType() == aTrajectory::Bezier) {
            if (!isBezierShape(nodes, closed))
                continue;
            // An anchor goes with its handles; the handles around it join its neighbours.
            const std::vector<Knot> all = toKnots(nodes, closed);
            std::vector<Knot> left;
            // Only anchors are asked about, at index 3k, so a handle selected alone stays.
            // Deleting anchor 3 from A0 H1 H2 A3 H4 H5 A6 leaves A0 H1 H5 A6.
            for (std::size_t k = 0; k < all.size(); ++k)
                if (!goes(3 * static_cast<int>(k)))
                    left.push_back(all[k]);
            kept = fromKnots(left, closed);
        } else {
            for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
                if (!goes(i))
                    kept.push_back(nodes[static_cast<std::size_t>(i)]);
        }
        // Nodes are only ever dropped here, so an equal count means no change and no rebuild.
        if (kept.size() != nodes.size())
            setNodes(t, closed, kept);
    }
    // The remaining nodes have new indices, so the old selections and the focus would point at the
    // wrong ones.
    clearSelections();
    m_focusNode = m_selectedNode = -1;
}

void aCurvesEditor::copyCurve()
{
    if (!m_selectedCurve)
        return;
    // The reference stays good while addCurve extends the list, because that moves only the
    // pointers to the curves.
    const aTrajectory& source = m_selectedCurve->curve;
    aTrajectory& copy = addCurve(newCurveName());
    // setNodes takes the type from the target, so it has to be set first.
    copy.setType(source.getType());
    setNodes(copy, source.isClosed(), source.getNodes());
    // Shifted, so that the copy does not lie exactly on the original.
    copy.offset(kCopyOffset, kCopyOffset);
    clearSelections();
    select(m_curves.back().get());
}

void aCurvesEditor::toggleClosed()
{
    if (!m_selectedCurve)
        return;
    Curve& curve = *m_selectedCurve;
    aTrajectory& t = curve.curve;
    const bool closed = !t.isClosed();
    std::vector<Node> nodes = t.getNodes();
    // Other types, and an empty Bezier list, need no new handles; only the flag changes.
    if (t.getType() == aTrajectory::Bezier && !nodes.empty()) {
        if (!isBezierShape(nodes, t.isClosed()))
            return;
        std::vector<Knot> knots = toKnots(nodes, t.isClosed());
        // With the last anchor at (0, 0) and the first at (9, 0), the new handles are at (3, 0)
        // and (6, 0). Opening instead loses the two closing handles in fromKnots, so six nodes
        // become four.
        if (closed) {
            // The closing segment starts out straight, from the last anchor to the first.
            const Vec last = at(knots.back().anchor), first = at(knots.front().anchor);
            place(knots.back().out, lerp(last, first, 1.0f / 3));
            place(knots.front().in, lerp(last, first, 2.0f / 3));
        }
        nodes = fromKnots(knots, closed);
    }
    setNodes(t, closed, nodes);
    setSelected(curve, {});
    // Opening a curve can shorten its list, so indices past the new end are reset.
    if (m_focusNode >= t.getNodesCount())
        m_focusNode = -1;
    if (m_selectedNode >= t.getNodesCount())
        m_selectedNode = -1;
}

void aCurvesEditor::save()
{
    for (int i = 0; i < getCurvesCount(); ++i) {
        const aTrajectory& t = getCurve(i);
        // Works on a copy: the fixed marks are cleared in the file but stay on the curves in
        // memory.
        std::vector<Node> nodes = t.getNodes();
        for (Node& node : nodes)
            node.reserved = 0;
        const std::vector<u8> bytes = a_trajectory_file_bytes(t.getType(), t.isClosed(), nodes);
        const std::string file = getCurveFile(i);
        // A failed write is logged, and the remaining curves are still saved.
        if (file_writeFull(file, bytes.data(), static_cast<u32>(bytes.size())))
            a_log("aCurvesEditor. Curve '%s' saved to %s (%d nodes)", getCurveName(i).c_str(), file.c_str(), t.getNodesCount());
        else
            a_log("aCurvesEditor. Error, curve '%s' not saved to %s", getCurveName(i).c_str(), file.c_str());
    }
}

void aCurvesEditor::addFromFile()
{
    // Starts with the names used in this session, so a curve that was deleted here can be read
    // back if its file exists.
    std::vector<std::string> names = m_knownNames;
    for (int i = 0; i < 1000; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "curve%03d", i);
        // The numbered files are followed up to the first gap: with curve000, curve001 and
        // curve003 on disk, the last is found only if its name is already known.
        if (!file_isExist(m_folder + text + ".trj"))
            break;
        if (std::find(names.begin(), names.end(), text) == names.end())
            names.push_back(text);
    }
    int added = 0;
    for (const std::string& name : names) {
        const std::string file = m_folder + name + ".trj";
        // A curve that is still in the editor is not loaded a second time, so unsaved changes to
        // it are kept.
        if (findCurve(name) >= 0 || !file_isExist(file))
            continue;
        aTrajectory loaded;
        // Loaded into a temporary first, so a file that cannot be read adds no empty curve.
        if (!loaded.load(file))
            continue;
        addCurve(name) = loaded;
        a_log("aCurvesEditor. Curve '%s' added from %s (%d nodes)", name.c_str(), file.c_str(), loaded.getNodesCount());
        // Repeated for each file, which leaves the last one added as the selected curve.
        select(m_curves.back().get());
        ++added;
    }
    if (added == 0)
        a_log("aCurvesEditor. No curve file to add from %s", m_folder.c_str());
    else
        clearSelections();
}
