/*
 * Exercises aTrajectory, a curve built from nodes and sampled into points, together with the
 * follower that is moved along those points by distance. Most tests make their curve by writing
 * nodes to file bytes, reading them back and building, so the file format is used well beyond the
 * tests about files. Reading bytes and building points are separate steps: readData leaves the
 * points empty until build runs, while load and the node-editing calls rebuild by themselves. The
 * later tests compare exact bytes and log messages, pixels read back from a drawn frame, and,
 * where OX3K_TRAJECTORY_TOOL is defined, the results of a child process that turns a text
 * description into a trajectory file.
 */
#include "ox3k/gfx/a_trajectory.h"

#include "child_process.h"
#include "frame_fixture.h"
#include "ox3k/util/a_log.h"
#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Node = aTrajectory::Node;
using testing_support::TempDir;

constexpr double kPi = 3.14159265358979323846;

// Goes through the writer and reader instead of addNode, so that a test can set node kinds, the
// closed flag and even unknown types freely. The build call is needed because readData does not
// sample the points. The check is an EXPECT because gtest's fatal ASSERT only works in functions
// returning void.
aTrajectory curve(i32 type, bool closed, const std::vector<Node>& nodes)
{
    const std::vector<u8> bytes = a_trajectory_file_bytes(type, closed, nodes);
    aTrajectory t;
    EXPECT_TRUE(t.readData(bytes.data(), static_cast<u32>(bytes.size())));
    t.build();
    return t;
}

std::vector<Node> anchors(const std::vector<std::pair<float, float>>& xy)
{
    std::vector<Node> out;
    for (const auto& [x, y] : xy)
        out.push_back(Node{x, y, aTrajectory::Anchor, 0});
    return out;
}

using testing_support::LogCapture;

// ---------------------------------------------------------------------------------------------
// The follower

struct Step {
    float distance;
    i32 result;
    float x, y;
    double angle;  // NAN: not checked
};

// The steps are cumulative: each one starts where the previous one left the follower, so their
// order matters and one wrong step usually upsets those after it. The trace message names the step
// by index and distance.
void walk(aTrajectory& t, const std::vector<Step>& steps)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + " by " + std::to_string(s.distance));
        EXPECT_EQ(t.move(s.distance), s.result);
        // Starting at -1 makes an output that getPosition fails to write show up, since no step
        // expects a coordinate of -1.
        float x = -1, y = -1, angle = -1;
        t.getPosition(&x, &y, &angle);
        EXPECT_NEAR(x, s.x, 1e-4);
        EXPECT_NEAR(y, s.y, 1e-4);
        // A NAN angle has to be skipped explicitly, because EXPECT_NEAR against NaN always fails.
        if (!std::isnan(s.angle)) {
            EXPECT_NEAR(angle, s.angle, 1e-6);
        }
    }
}

// The segments are 5 and 6 long. A step of 2 covers 2/5 of (3, 4), giving (1.2, 1.6). Another 5
// makes 7, which is 2 into the vertical segment, so (3, 6). The step of 100 is cut off at the last
// point and ends the walk, and after that a move changes nothing.
TEST(TrajectoryFollower, WalksAnOpenPolylineByDistance)
{
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{0, 0}, {3, 4}, {3, 10}}));
    t.start();
    EXPECT_TRUE(t.isMoving());
    walk(t, {
                {2, aTrajectory::Moving, 1.2f, 1.6f, std::atan2(4.0, 3.0)},
                {5, aTrajectory::Moving, 3, 6, kPi / 2},        // crosses into the second segment
                {100, aTrajectory::ReachedEnd, 3, 10, NAN},     // never past the last point
                {1, aTrajectory::NotMoving, 3, 10, NAN},
            });
    EXPECT_FALSE(t.isMoving());
}

// The segment lengths are 0, 4, 3 and 4, or 11 in all. Moving 0 reports the angle of the first
// segment that has a length. Moving 8 uses up 4 + 3 and goes 1 into the last segment, to (3, 3)
// heading left. One more gives (2, 3), and the final 3 would make 12, past the end.
TEST(TrajectoryFollower, MoveZeroEntersTheFirstSegmentAndLongStepsCrossMany)
{
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{0, 0}, {0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    t.start();
    walk(t, {
                {0, aTrajectory::Moving, 0, 0, 0},       // the zero-length first segment is passed over
                {8, aTrajectory::Moving, 3, 3, kPi},     // across two segments, onto the last
                {1, aTrajectory::Moving, 2, 3, kPi},
                {3, aTrajectory::ReachedEnd, 0, 3, NAN},
            });
}

// Closing adds a copy of the first node, so three nodes give four points. The first two segments
// measure 5 + 6 = 11, so the first step lands exactly on the joint at (3, 10). The expected angle
// is that of the closing segment: a joint belongs to the segment that starts there.
TEST(TrajectoryFollower, AClosedPolylineEndsBackOnItsFirstNode)
{
    aTrajectory t = curve(aTrajectory::Polyline, true, anchors({{0, 0}, {3, 4}, {3, 10}}));
    ASSERT_EQ(t.getPoints().size(), 4u);
    EXPECT_EQ(t.getPoints().back().x, 0);
    EXPECT_EQ(t.getPoints().back().y, 0);
    t.start();
    walk(t, {
                {11, aTrajectory::Moving, 3, 10, std::atan2(-10.0, -3.0)},  // on the closing segment
                {100, aTrajectory::ReachedEnd, 0, 0, NAN},
            });
}

// With no segment to walk, start still counts as moving: the first move, even by 0, returns
// ReachedEnd and the next returns NotMoving. The position is the single point if there is one,
// otherwise the origin. A polyline of one node has no points, so its follower sits at (0, 0) and
// not on the node.
TEST(TrajectoryFollower, FewerThanTwoPointsPutTheFollowerOnItsPointOrTheOrigin)
{
    struct Case {
        const char* name;
        i32 type;
        std::vector<Node> nodes;
        std::size_t points;
        float x, y;
    };
    const std::vector<Case> cases = {
        {"no nodes", aTrajectory::Spline, {}, 0, 0, 0},
        {"one node", aTrajectory::Polyline, anchors({{5, 6}}), 0, 0, 0},
        // A Bezier curve of two or three nodes has no complete segment: only its first point.
        {"bezier of two nodes", aTrajectory::Bezier, anchors({{5, 6}, {9, 9}}), 1, 5, 6},
        {"bezier of three nodes", aTrajectory::Bezier, anchors({{7, 8}, {9, 9}, {1, 1}}), 1, 7, 8},
        {"unknown type", 7, anchors({{5, 6}, {9, 9}}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aTrajectory t = curve(c.type, false, c.nodes);
        EXPECT_EQ(t.getPoints().size(), c.points);
        t.start();
        float x = -1, y = -1, angle = -1;
        t.getPosition(&x, &y, &angle);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(angle, 0);
        // Needs a move of 0 to show that the end is reported for lack of a segment and not for the
        // distance covered.
        EXPECT_EQ(t.move(0), aTrajectory::ReachedEnd);
        t.getPosition(&x, &y, &angle);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(t.move(1), aTrajectory::NotMoving);
    }
}

// The nodes are 10 apart, so 35 lies on the segment from 30 to 40. Clearing and adding nodes does
// not stop a moving follower, which still refers to that fourth segment when only one is left. The
// next move must then finish on the new last point, here (2, 2), instead of indexing past the
// points.
TEST(TrajectoryFollower, ARebuildThatDropsItsSegmentEndsTheWalk)
{
    aTrajectory t;
    t.setType(aTrajectory::Polyline);
    for (int i = 0; i < 6; ++i)
        t.addNode(static_cast<float>(10 * i), 0);
    t.start();
    EXPECT_EQ(t.move(35), aTrajectory::Moving);  // on the fourth segment
    t.clear();
    t.addNode(1, 1);
    t.addNode(2, 2);  // two points now: the follower's segment is gone
    EXPECT_EQ(t.move(0), aTrajectory::ReachedEnd);
    float x = 0, y = 0;
    // A null angle pointer is allowed when the caller wants only the position.
    t.getPosition(&x, &y, nullptr);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    t.start();
    t.clear();  // no points at all while moving
    EXPECT_EQ(t.move(1), aTrajectory::ReachedEnd);
    t.getPosition(&x, &y, nullptr);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A negative distance is remembered although the position is held at the start: after -4 the
// follower needs +4 to get back to zero, and only the following 5 moves it, from x = 2 to 7. The
// NAN step must leave that sum alone, since adding NaN would spoil every later step.
TEST(TrajectoryFollower, ANegativeFirstStepStaysOnTheStart)
{
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{2, 3}, {12, 3}}));
    t.start();
    walk(t, {
                {-4, aTrajectory::Moving, 2, 3, 0},
                {NAN, aTrajectory::Moving, 2, 3, 0},   // ignored
                {4, aTrajectory::Moving, 2, 3, 0},     // back to zero: the first segment's start
                {5, aTrajectory::Moving, 7, 3, 0},
            });
}

TEST(TrajectoryFollower, RebuildingPlacesAStoppedFollowerOnTheFirstPoint)
{
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{0, 0}, {0, 10}}));
    float x = -1, y = -1, angle = 0;
    // Never started, yet the build has already put the follower on the first point, facing along
    // the first segment.
    t.getPosition(&x, &y, &angle);
    EXPECT_EQ(x, 0);
    EXPECT_NEAR(angle, kPi / 2, 1e-6);
    t.offset(5, 0);  // not moving: back on the (moved) first point
    t.getPosition(&x, &y, &angle);
    EXPECT_EQ(x, 5);
    t.start();
    // Four along the shifted vertical line gives (5, 4). The offset that follows shifts the curve
    // to x = 15, but the stored position of a moving follower is not touched by the rebuild.
    t.move(4);
    t.offset(10, 0);  // moving: keeps its place
    t.getPosition(&x, &y, nullptr);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
}

// ---------------------------------------------------------------------------------------------
// Node editing

TEST(TrajectoryNodes, OffsetMovesByTheIntegerPartsOnly)
{
    // The fraction is dropped toward zero, not rounded or floored. From node (10, 20), an offset
    // of (2.7, -1.9) moves by (2, -1) to (12, 19), where flooring would give 18. An offset of
    // (0.99, -0.99) moves nothing.
    struct Case {
        float dx, dy, x, y;
    };
    const std::vector<Case> cases = {
        {2.7f, -1.9f, 12, 19},
        {-2.7f, 1.9f, 8, 21},
        {0.99f, -0.99f, 10, 20},
        {-3, 4, 7, 24},
    };
    for (const Case& c : cases) {
        aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{10, 20}, {30, 40}}));
        t.offset(c.dx, c.dy);
        float x = 0, y = 0;
        ASSERT_TRUE(t.getNode(0, &x, &y));
        EXPECT_EQ(x, c.x) << c.dx;
        EXPECT_EQ(y, c.y) << c.dy;
        // The nodes start 20 apart on both axes, so the second check shows that the whole curve
        // moves by the same whole amount.
        ASSERT_TRUE(t.getNode(1, &x, &y));
        EXPECT_EQ(x, c.x + 20) << c.dx;
        EXPECT_EQ(y, c.y + 20) << c.dy;
        EXPECT_EQ(t.getPoints()[0].x, c.x);  // rebuilt
    }
}

// The first addNode stores one anchor. Each later one stores two handles and an anchor, hence 4
// nodes after two calls. Both handles lie on the new anchor at x = 31, which keeps the segment
// straight and the node count in the 3k + 1 form that an open Bezier curve needs.
TEST(TrajectoryNodes, AddNodeOnABezierCurveAddsStraightHandles)
{
    aTrajectory t;
    t.setType(aTrajectory::Bezier);
    t.addNode(1, 2);
    EXPECT_EQ(t.getNodesCount(), 1);
    t.addNode(31, 2);
    ASSERT_EQ(t.getNodesCount(), 4);
    const std::vector<i32> kinds = {aTrajectory::Anchor, aTrajectory::Handle, aTrajectory::Handle, aTrajectory::Anchor};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.getNodes()[static_cast<std::size_t>(i)].kind, kinds[static_cast<std::size_t>(i)]);
    EXPECT_EQ(t.getNodes()[1].x, 31);
    EXPECT_EQ(t.getNodes()[2].x, 31);
    for (const aTrajectory::Point& p : t.getPoints())
        EXPECT_EQ(p.y, 2);  // a straight segment
    EXPECT_EQ(t.getPoints().back().x, 31);

    t.setType(aTrajectory::Polyline);  // nodes exist: the type stays
    EXPECT_EQ(t.getType(), aTrajectory::Bezier);
    t.clear();
    EXPECT_EQ(t.getNodesCount(), 0);
    EXPECT_TRUE(t.getPoints().empty());
    t.setType(aTrajectory::Polyline);
    EXPECT_EQ(t.getType(), aTrajectory::Polyline);
}

// addNodes must match a loop of addNode calls in nodes, kinds and sampled points, for each curve
// type. For Bezier the six positions become 1 + 5 * 3 = 16 nodes, so the handles have to be
// inserted by the batch call too.
TEST(TrajectoryNodes, AddNodesGivesTheCurveOfOneAddNodeAPoint)
{
    const std::vector<aTrajectory::Point> points = {{16, 48}, {48, 48}, {48, 80}, {112, 80}, {112, 16}};
    for (const i32 type : {aTrajectory::Spline, aTrajectory::Bezier, aTrajectory::Polyline}) {
        aTrajectory one, all;
        one.setType(type);
        all.setType(type);
        // Onto a node already there, as a walking figure's path starts where it stands.
        one.addNode(0, 48);
        all.addNode(0, 48);
        for (const aTrajectory::Point& p : points)
            one.addNode(p.x, p.y);
        all.addNodes(points);
        // Fatal on purpose: the loop below indexes both lists by the length of one of them. The
        // same goes for the point counts further down.
        ASSERT_EQ(all.getNodesCount(), one.getNodesCount()) << type;
        for (std::size_t i = 0; i < one.getNodes().size(); ++i) {
            EXPECT_EQ(all.getNodes()[i].x, one.getNodes()[i].x) << type << " " << i;
            EXPECT_EQ(all.getNodes()[i].y, one.getNodes()[i].y) << type << " " << i;
            EXPECT_EQ(all.getNodes()[i].kind, one.getNodes()[i].kind) << type << " " << i;
        }
        ASSERT_EQ(all.getPoints().size(), one.getPoints().size()) << type;
        for (std::size_t i = 0; i < one.getPoints().size(); ++i) {
            EXPECT_EQ(all.getPoints()[i].x, one.getPoints()[i].x) << type << " " << i;
            EXPECT_EQ(all.getPoints()[i].y, one.getPoints()[i].y) << type << " " << i;
        }
    }
}

// getNodeInt truncates toward zero, so (1.9, -2.9) reads as (1, -2). For an index out of range,
// negative ones included, both getters return false and leave the outputs alone, which the value
// 77 makes visible.
TEST(TrajectoryNodes, GetNodeChecksTheIndexAndTruncates)
{
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{1.9f, -2.9f}, {3, 4}}));
    int x = 77, y = 77;
    ASSERT_TRUE(t.getNodeInt(0, &x, &y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, -2);
    x = y = 77;
    float fx = 77, fy = 77;
    for (int index : {2, 100, -1}) {
        EXPECT_FALSE(t.getNodeInt(index, &x, &y));
        EXPECT_FALSE(t.getNode(index, &fx, &fy));
    }
    EXPECT_EQ(x, 77);
    EXPECT_EQ(fx, 77);
}

// Copy construction takes everything including the colour, while assignment takes the nodes and
// the follower but leaves the target's own colour. Code that assigns a trajectory to reuse its
// path must not expect the colour to come along.
TEST(TrajectoryNodes, CopiesTakeTheFollowerAndAssignmentKeepsTheColour)
{
    aTrajectory source = curve(aTrajectory::Polyline, false, anchors({{0, 0}, {10, 0}}));
    source.setColor(0xFF112233);
    source.start();
    source.move(4);
    const aTrajectory copy(source);
    EXPECT_EQ(copy.getColor(), 0xFF112233u);
    aTrajectory assigned;
    assigned.setColor(0xFF445566);
    assigned = source;
    EXPECT_EQ(assigned.getColor(), 0xFF445566u);
    for (const aTrajectory* t : std::vector<const aTrajectory*>{&copy, &assigned}) {
        // The pointers are to const, so a further copy is made to walk with. The line is 10 long
        // and the source had gone 4, so a move of 6 lands exactly on the end, which already counts
        // as ReachedEnd.
        aTrajectory walker = *t;
        EXPECT_TRUE(walker.isMoving());
        EXPECT_EQ(walker.getNodesCount(), 2);
        EXPECT_EQ(walker.move(6), aTrajectory::ReachedEnd);  // picks up where the source stood
    }
}

// ---------------------------------------------------------------------------------------------
// Sampling

// Indexes of the points equal to the nodes, in the order found walking the points.
std::vector<std::size_t> nodeHits(const aTrajectory& t, const std::vector<Node>& nodes)
{
    // Compares floats exactly, so it also demands that sampling passes through the nodes without
    // rounding. The search resumes after the last hit, which lets a first node repeated at the end
    // match the last point and not the first again. A node that is not found adds nothing, so
    // callers check the number of hits first.
    std::vector<std::size_t> hits;
    std::size_t from = 0;
    for (const Node& n : nodes) {
        for (std::size_t i = from; i < t.getPoints().size(); ++i)
            if (t.getPoints()[i].x == n.x && t.getPoints()[i].y == n.y) {
                hits.push_back(i);
                from = i + 1;
                break;
            }
    }
    return hits;
}

TEST(TrajectorySampling, AClosedSplineOfThreeNodesEndsOnItsFirstNode)
{
    const auto nodes = anchors({{100, 100}, {200, 120}, {150, 200}});
    aTrajectory t = curve(aTrajectory::Spline, true, nodes);
    const auto& points = t.getPoints();
    // Three segments in two halves each would give 1 + 3 * 2 = 7 points. More than that shows that
    // the curved segments were divided further.
    ASSERT_GT(points.size(), 7u);
    EXPECT_EQ(points.front().x, 100);
    EXPECT_EQ(points.back().x, 100);
    EXPECT_EQ(points.back().y, 100);
    // Three segments: node 0 -> 1 -> 2 -> 0, each curved (more than its two halves).
    std::vector<Node> loop = nodes;
    loop.push_back(nodes[0]);
    const auto hits = nodeHits(t, loop);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits.back(), points.size() - 1);
    // A gap of 2 between nodes is what an undivided segment gives, its middle and its end, so each
    // segment must exceed it.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_GT(hits[i] - hits[i - 1], 2u);

    aTrajectory open = curve(aTrajectory::Spline, false, nodes);
    EXPECT_EQ(open.getPoints().back().x, 150);  // open: two segments, ends on the last node
    EXPECT_EQ(nodeHits(open, nodes).size(), 3u);
}

TEST(TrajectorySampling, CollinearNodesGiveOnlyTheEndsOfTheFirstSubdivision)
{
    struct Case {
        const char* name;
        i32 type;
        bool closed;
        std::vector<Node> nodes;
        std::size_t points;
    };
    std::vector<Node> bezier = anchors({{0, 5}, {10, 5}, {20, 5}, {40, 5}});
    // A Bezier segment is anchor, handle, handle, anchor; the helper makes only anchors, so the
    // middle two are changed here.
    bezier[1].kind = bezier[2].kind = aTrajectory::Handle;
    const std::vector<Case> cases = {
        // Each spline segment is sampled in two halves: its middle and its end.
        {"open spline", aTrajectory::Spline, false, anchors({{0, 5}, {10, 5}, {30, 5}}), 1 + 2 * 2},
        // A Bezier segment in four quarters.
        {"bezier", aTrajectory::Bezier, false, bezier, 1 + 4},
        {"polyline", aTrajectory::Polyline, false, anchors({{0, 5}, {10, 5}, {30, 5}}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aTrajectory t = curve(c.type, c.closed, c.nodes);
        ASSERT_EQ(t.getPoints().size(), c.points);
        // Starts below the first x of 0. Requiring a strict increase rules out repeated points
        // where one segment ends and the next begins.
        float lastX = -1;
        for (const aTrajectory::Point& p : t.getPoints()) {
            EXPECT_EQ(p.y, 5);
            EXPECT_GT(p.x, lastX);
            lastX = p.x;
        }
    }
}

TEST(TrajectorySampling, CurvedPiecesStayWithinHalfAPixelOfTheCurve)
{
    // A closed Bezier circle of radius 100: every sampled point lies on the circle to within a
    // pixel, and every chord's middle lies within half a pixel of it.
    const float k = 55.2285f;
    // Four quarter arcs, each written as an anchor and two handles that lie k away from the
    // anchors along the tangents. There is no thirteenth node: closing the curve supplies the
    // first anchor again as the end of the last arc.
    std::vector<Node> nodes = {
        {200, 100, 0, 0}, {200, 100 + k, 3, 0}, {100 + k, 200, 3, 0},
        {100, 200, 0, 0}, {100 - k, 200, 3, 0}, {0, 100 + k, 3, 0},
        {0, 100, 0, 0}, {0, 100 - k, 3, 0}, {100 - k, 0, 3, 0},
        {100, 0, 0, 0}, {100 + k, 0, 3, 0}, {200, 100 - k, 3, 0},
    };
    aTrajectory t = curve(aTrajectory::Bezier, true, nodes);
    const auto& points = t.getPoints();
    // Four segments in their first quarters alone would give 1 + 4 * 4 = 17 points, so more than
    // 40 proves further halving, and the upper limit catches halving that goes on too long.
    ASSERT_GT(points.size(), 40u);
    ASSERT_LT(points.size(), 200u);
    EXPECT_EQ(points.back().x, 200);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The middle of each chord, taken relative to the circle's centre at (100, 100).
        const double mx = (points[i].x + points[i + 1].x) / 2.0 - 100, my = (points[i].y + points[i + 1].y) / 2.0 - 100;
        // A chord's middle lies inside the circle, so the radius minus its distance from the
        // centre is the gap to the curve. The limit is the half pixel plus a small margin for the
        // Bezier approximation and float rounding.
        EXPECT_LT(100 - std::sqrt(mx * mx + my * my), 0.6) << i;
    }
}

TEST(TrajectorySampling, AbsurdCoordinatesStayBounded)
{
    // Values a damaged file can hold: no endless halving, no runaway point count.
    const std::vector<std::vector<Node>> cases = {
        anchors({{0, 0}, {NAN, 1}, {5, 5}, {9, 1}}),
        anchors({{0, 0}, {INFINITY, 1}, {5, -INFINITY}, {9, 1}}),
        anchors({{-3e38f, 0}, {3e38f, 3e38f}, {0, -3e38f}, {1e30f, 1}}),
        anchors({{0, 0}, {1e7f, 1e7f}, {-1e7f, 1e7f}, {0, 0}}),
    };
    for (const auto& nodes : cases)
        for (i32 type : {aTrajectory::Spline, aTrajectory::Bezier}) {
            aTrajectory t = curve(type, true, nodes);
            EXPECT_LT(t.getPoints().size(), 5u * 4u * 4096u + 1u);
            t.start();
            // Ten moves at most, since a curve with huge or non-finite lengths may never report
            // its end. What matters is that each move returns.
            for (int i = 0; i < 10 && t.move(1e6f) == aTrajectory::Moving; ++i) {
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Files

std::vector<u8> words(const std::vector<u32>& values)
{
    // Lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
    std::vector<u8> out;
    for (u32 v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<u8>(v >> shift));
    return out;
}

// One 16-byte node record: x, y, kind and a zero word. The float bits are copied with memcpy,
// because reading them through a u32 pointer would break the aliasing rules.
std::vector<u8> nodeBytes(float x, float y, i32 kind)
{
    u32 fx, fy;
    std::memcpy(&fx, &x, 4);
    std::memcpy(&fy, &y, 4);
    return words({fx, fy, static_cast<u32>(kind), 0});
}

// Lets a test spell a file as header words plus loose bytes plus node records. The left side is
// taken by value so that it can be extended and returned.
std::vector<u8> operator+(std::vector<u8> a, const std::vector<u8>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(TrajectoryFile, WriterAndReaderAgree)
{
    std::vector<Node> nodes = anchors({{1.5f, -2.25f}, {3e5f, 4}, {0, 0}, {7, 8}});
    nodes[1].kind = nodes[2].kind = aTrajectory::Handle;
    const std::vector<u8> bytes = a_trajectory_file_bytes(aTrajectory::Bezier, true, nodes);
    EXPECT_EQ(bytes.size(), 20u + 16u * 4u);
    // The layout in full: the block count 2, the sizes of both blocks (8, and 4 nodes * 16 = 64),
    // then block 1 with the type word and the closed flag in one byte followed by three zeros.
    // That makes 20 bytes before the first node.
    const std::vector<u8> header = words({2, 8, 64, 1}) + std::vector<u8>{1, 0, 0, 0};
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 20), header);
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 20, bytes.begin() + 36), nodeBytes(1.5f, -2.25f, 0));

    aTrajectory t;
    ASSERT_TRUE(t.readData(bytes.data(), static_cast<u32>(bytes.size())));
    EXPECT_EQ(t.getType(), aTrajectory::Bezier);
    EXPECT_TRUE(t.isClosed());
    ASSERT_EQ(t.getNodesCount(), 4);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(t.getNodes()[i].x, nodes[i].x);
        EXPECT_EQ(t.getNodes()[i].y, nodes[i].y);
        EXPECT_EQ(t.getNodes()[i].kind, nodes[i].kind);
    }
    EXPECT_TRUE(t.getPoints().empty());  // readData does not rebuild
}

// Block 1 starts after the count and one size word per block: at 12 for two blocks, at 16 for
// three. Block 2 starts after the stated size of block 1, not after a fixed 8 bytes. In the ragged
// case 20 bytes hold one 16-byte record, and the remaining 4 are dropped without a message.
TEST(TrajectoryFile, OddButInsideBlocksAreLoggedAndRead)
{
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        std::vector<std::string> log;
        i32 type;
        bool closed;
        std::vector<float> xs;
    };
    const std::string countMessage = "aTrajectory. Possibly incorrect file, try converting...";
    const std::string sizeMessage = "aTrajectory. Incorrect structure size, try converting...";
    const std::vector<Case> cases = {
        // Three blocks: block 1 comes after four size words, at 16; the third word sizes block 2.
        {"three blocks", words({3, 8, 32, 99, 2}) + std::vector<u8>{1, 0, 0, 0} + nodeBytes(5, 0, 0) + nodeBytes(6, 0, 0),
            {countMessage}, 2, true, {5, 6}},
        // A longer block 1: block 2 starts after all of it, only its first 8 bytes count.
        {"block 1 of 12", words({2, 12, 16, 1}) + std::vector<u8>{1, 0, 0, 0} + words({0xDEADBEEF}) + nodeBytes(7, 0, 0),
            {sizeMessage}, 1, true, {7}},
        // A block 1 of 4 bytes sets the type only; the closed flag stays as it was (closed).
        {"block 1 of 4", words({2, 4, 16, 2}) + nodeBytes(8, 0, 0), {sizeMessage}, 2, true, {8}},
        // A block 2 that is not a whole number of records: the tail is ignored.
        {"ragged block 2", words({2, 8, 20, 0}) + std::vector<u8>{0, 0, 0, 0} + nodeBytes(9, 0, 0) + words({1}),
            {}, 0, false, {9}},
        {"no nodes", words({2, 8, 0, 2, 0}), {}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a closed Bezier curve of four nodes, so that anything the read leaves in
        // place shows: the closed flag surviving a 4-byte block 1, or old nodes that were not
        // replaced.
        aTrajectory t = curve(aTrajectory::Bezier, true, anchors({{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
        LogCapture log;
        ASSERT_TRUE(t.readData(c.bytes.data(), static_cast<u32>(c.bytes.size())));
        // Compares the whole list, so a case that expects no message also fails on an unexpected
        // one.
        EXPECT_EQ(log.messages(), c.log);
        EXPECT_EQ(t.getType(), c.type);
        EXPECT_EQ(t.isClosed(), c.closed);
        std::vector<float> xs;
        for (const Node& n : t.getNodes())
            xs.push_back(n.x);
        EXPECT_EQ(xs, c.xs);
    }
}

// The sizes must be checked without 32-bit wraparound. Block 1 starts at 12, and 12 + 0xFFFFFFF8
// wraps to 4, which would look as if it were inside the file; for block 2, 20 + 0xFFFFFFF0 wraps
// to 4 as well. The plain case is 12 + 9 = 21 in a file of 20 bytes. After a refusal the type,
// closed flag, nodes and points must all be as before.
TEST(TrajectoryFile, BlocksOutsideTheFileAreRefusedAndTheCurveKept)
{
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        std::string message;
    };
    const std::vector<u8> good = a_trajectory_file_bytes(2, false, anchors({{1, 2}, {3, 4}}));
    const std::vector<Case> cases = {
        {"empty", {}, "aTrajectory. Error, file too short (0 bytes)"},
        {"two words", words({2, 8}), "aTrajectory. Error, file too short (8 bytes)"},
        {"block table past the end", words({1000, 8, 16}) + std::vector<u8>(200, 0),
            "aTrajectory. Error, block table of 1000 blocks runs past the end of the file"},
        {"huge block count", words({0xFFFFFFFF, 8, 16, 0, 0}),
            "aTrajectory. Error, block table of 4294967295 blocks runs past the end of the file"},
        {"block 1 past the end", words({2, 9, 0, 0, 0}),
            "aTrajectory. Error, block 1 (9 bytes) runs past the end of the file"},
        {"block 1 wrapping", words({2, 0xFFFFFFF8, 0, 0, 0}),
            "aTrajectory. Error, block 1 (4294967288 bytes) runs past the end of the file"},
        {"block 2 one byte short", std::vector<u8>(good.begin(), good.end() - 1),
            "aTrajectory. Error, block 2 (32 bytes) runs past the end of the file"},
        {"block 2 wrapping", words({2, 8, 0xFFFFFFF0, 0, 0}) + nodeBytes(1, 1, 0),
            "aTrajectory. Error, block 2 (4294967280 bytes) runs past the end of the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aTrajectory t = curve(aTrajectory::Bezier, true, anchors({{1, 1}, {2, 2}, {3, 3}}));
        LogCapture log;
        const std::size_t points = t.getPoints().size();
        EXPECT_FALSE(t.readData(c.bytes.data(), static_cast<u32>(c.bytes.size())));
        const auto messages = log.messages();
        ASSERT_FALSE(messages.empty());
        // Only the last message is compared, because a note about an odd structure size can come
        // before the refusal.
        EXPECT_EQ(messages.back(), c.message);
        EXPECT_EQ(t.getType(), aTrajectory::Bezier);
        EXPECT_TRUE(t.isClosed());
        EXPECT_EQ(t.getNodesCount(), 3);
        EXPECT_EQ(t.getPoints().size(), points);
    }
}

TEST(TrajectoryFile, LoadReadsThroughTheFileLayerAndKeepsTheCurveOnFailure)
{
    TempDir dir;
    const std::vector<u8> bytes = a_trajectory_file_bytes(aTrajectory::Polyline, false, anchors({{0, 0}, {3, 4}}));
    testing_support::writeFile(dir / "path.trj", std::string(bytes.begin(), bytes.end()));
    // Four bytes short, so block 2 runs past the end and the file is refused after its header has
    // been read.
    testing_support::writeFile(dir / "bad.trj", std::string(bytes.begin(), bytes.end() - 4));

    aTrajectory t = curve(aTrajectory::Spline, false, anchors({{9, 9}, {19, 9}, {29, 19}}));
    EXPECT_FALSE(t.load(dir / "missing.trj"));
    EXPECT_FALSE(t.load(dir / "bad.trj"));
    EXPECT_EQ(t.getNodesCount(), 3);
    // Looks at the sampled points as well as the nodes: a failed load must neither replace nor
    // clear them.
    EXPECT_EQ(t.getPoints().front().x, 9);

    ASSERT_TRUE(t.load(dir / "path.trj"));
    EXPECT_EQ(t.getType(), aTrajectory::Polyline);
    ASSERT_EQ(t.getPoints().size(), 2u);  // rebuilt
    EXPECT_EQ(t.getPoints()[1].x, 3);
}

TEST(TrajectoryFile, LoadFromBytesInMemoryRebuildsAsLoadFromTheFileAndKeepsTheCurveOnRefusal)
{
    TempDir dir;
    const std::vector<u8> bytes =
        a_trajectory_file_bytes(aTrajectory::Spline, false, anchors({{0, 0}, {30, 40}, {60, 0}}));
    testing_support::writeFile(dir / "path.trj", std::string(bytes.begin(), bytes.end()));
    aTrajectory fromFile;
    ASSERT_TRUE(fromFile.load(dir / "path.trj"));

    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{9, 9}, {19, 9}}));
    // The cuts fail at different stages: no bytes at all, one byte less than the three words
    // needed at the start, and a last node record that lacks its final byte.
    for (const u32 cut : {0u, 11u, static_cast<u32>(bytes.size() - 1)}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(t.load(bytes.data(), cut));
        EXPECT_EQ(t.getType(), aTrajectory::Polyline);
        ASSERT_EQ(t.getPoints().size(), 2u);
        EXPECT_EQ(t.getPoints()[1].x, 19);
    }

    // Loaded twice from the same bytes: the curve of the file each time, rebuilt.
    for (int i = 0; i < 2; ++i) {
        // The second pass shows that loading replaces the nodes instead of appending to them, and
        // that the caller's bytes are still good for another load.
        ASSERT_TRUE(t.load(bytes.data(), static_cast<u32>(bytes.size())));
        EXPECT_EQ(t.getType(), aTrajectory::Spline);
        EXPECT_EQ(t.getNodesCount(), 3);
        ASSERT_EQ(t.getPoints().size(), fromFile.getPoints().size());
        for (std::size_t p = 0; p < t.getPoints().size(); ++p) {
            EXPECT_EQ(t.getPoints()[p].x, fromFile.getPoints()[p].x) << p;
            EXPECT_EQ(t.getPoints()[p].y, fromFile.getPoints()[p].y) << p;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

class TrajectoryDrawTest : public testing_support::FrameTest {};

TEST_F(TrajectoryDrawTest, DrawsThePolylineInItsColour)
{
    aGDI drawer(&gs);
    const aTrajectory empty;
    empty.draw(drawer);  // no points: nothing
    aTrajectory t = curve(aTrajectory::Polyline, false, anchors({{10, 10}, {30, 10}, {30, 30}}));
    t.setColor(0xFFFF0000);
    t.draw(drawer);
    EXPECT_EQ(drawer.color, 0xFFFF0000u);  // the drawer takes the trajectory's colour
    const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)]; };
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(at(x, 10), 0xFFFF0000u) << x;
    // Starts at 11 because the corner (30, 10) belongs to the second line; the total below
    // accounts for it.
    for (int y = 11; y < 30; ++y)
        EXPECT_EQ(at(30, y), 0xFFFF0000u) << y;
    // Counts every pixel that is not opaque black, so strays away from the two lines fail the test
    // too.
    std::size_t lit = 0;
    for (u32 p : pixels)
        lit += p != 0xFF000000 ? 1 : 0;
    EXPECT_EQ(lit, 20u + 20u);  // each line leaves out its end point; the first line's end is the second's start
}

// ---------------------------------------------------------------------------------------------
// The trajectory writer tool

#ifdef OX3K_TRAJECTORY_TOOL

testing_support::ChildResult runTool(const TempDir& dir, const std::string& description)
{
    // The description and the output share the caller's directory, which therefore has to outlive
    // the checks on out.trj.
    testing_support::writeFile(dir / "in.txt", description);
    testing_support::ChildOptions options;
    options.args = {dir / "in.txt", dir / "out.trj"};
    return testing_support::runChild(OX3K_TRAJECTORY_TOOL, options);
}

// Six nodes on a closed curve make two segments: anchor 0 with handles 1 and 2, then anchor 3 with
// handles 4 and 5 leading back to anchor 0. The text also mixes nodes with and without a kind, a
// comment line and a trailing comment.
TEST(TrajectoryTool, WritesTheDescribedCurve)
{
    TempDir dir;
    const auto result = runTool(dir,
        "# a closed Bezier loop\n"
        "type bezier\nclosed 1\n"
        "node 10 20\nnode 30.5 20 handle\nnode 40 -5 handle   # comment\n"
        "node 50 60 anchor\nnode 60 60 handle\nnode 10 40 handle\n");
    // Checks exited first, so that a child that did not end normally is not judged by its exit
    // code, and prints the child's error output on failure.
    ASSERT_TRUE(result.exited && result.exitCode == 0) << result.err;
    aTrajectory t;
    ASSERT_TRUE(t.load(dir / "out.trj"));
    EXPECT_EQ(t.getType(), aTrajectory::Bezier);
    EXPECT_TRUE(t.isClosed());
    ASSERT_EQ(t.getNodesCount(), 6);
    EXPECT_EQ(t.getNodes()[1].x, 30.5f);
    EXPECT_EQ(t.getNodes()[2].y, -5);
    EXPECT_EQ(t.getNodes()[2].kind, aTrajectory::Handle);
    EXPECT_EQ(t.getNodes()[3].kind, aTrajectory::Anchor);
    EXPECT_EQ(t.getPoints().back().x, 10);  // closed: back on the first anchor
}

TEST(TrajectoryTool, RefusesBadDescriptionsWithoutWritingAFile)
{
    // Each text breaks one rule: too few nodes, an unknown type, flag, kind or keyword, a
    // coordinate that is not a finite number, or Bezier nodes in the wrong number or order.
    const std::vector<std::string> bad = {
        "",
        "node 1 2\n",                                  // one node
        "type circle\nnode 1 2\nnode 3 4\n",
        "closed yes\nnode 1 2\nnode 3 4\n",
        "node 1 two\nnode 3 4\n",
        "node 1 nan\nnode 3 4\n",
        "node 1 2 middle\nnode 3 4\n",
        "speed 3\nnode 1 2\nnode 3 4\n",
        "type bezier\nnode 0 0\nnode 1 1\nnode 2 2\n",                              // not 3k + 1
        "type bezier\nnode 0 0\nnode 1 1 handle\nnode 2 2\nnode 3 3\n",              // kinds out of place
    };
    for (const std::string& text : bad) {
        // A new directory for each text, so an out.trj found afterwards can only come from this
        // run.
        TempDir dir;
        const auto result = runTool(dir, text);
        // Demands exit code 1 exactly, which tells a deliberate refusal from a crash.
        EXPECT_TRUE(result.exited && result.exitCode == 1) << text;
        EXPECT_FALSE(result.err.empty()) << text;
        EXPECT_FALSE(testing_support::exists(dir / "out.trj")) << text;
    }
}

TEST(TrajectoryTool, TheDemoLoopIsAClosedSplineInsideTheHall)
{
    TempDir dir;
    // The path is built from this source file's location, so the test does not depend on the
    // working directory but does need the source tree in place when it runs.
    const auto source = testing_support::readFile(
        (std::filesystem::path(__FILE__).parent_path() / "../../../demo/GameData/Trajectories/hall_loop.txt").string());
    ASSERT_TRUE(source.has_value());
    ASSERT_EQ(runTool(dir, *source).exitCode, 0);
    aTrajectory t;
    ASSERT_TRUE(t.load(dir / "out.trj"));
    EXPECT_EQ(t.getType(), aTrajectory::Spline);
    EXPECT_TRUE(t.isClosed());
    // Tests the sampled points and not the nodes, since a spline can swing outside the area its
    // nodes span.
    for (const aTrajectory::Point& p : t.getPoints()) {
        EXPECT_TRUE(p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768);
    }
    EXPECT_EQ(t.getPoints().front().x, t.getPoints().back().x);
    EXPECT_EQ(t.getPoints().front().y, t.getPoints().back().y);
}

#endif

} // namespace
