// aTrajectory: a curve through control nodes (a Catmull-Rom spline, a chain of cubic Bezier
// segments or a polyline), sampled into a dense polyline, with a follower that walks a point
// along that polyline by distance and reports its position and heading. Things that crawl,
// glide or walk along a path use it; the curves editor draws it.
//
// Trajectory files are binary, little-endian:
//   u32 block count (2), u32 size of block 1 (8), u32 size of block 2 (16 x node count),
//   block 1: i32 type, u8 closed, 3 bytes padding; block 2: the node records (see Node).
// Block 1 starts at 4 + 4 x block count, block 2 right after block 1; the third word is always
// the size of block 2. A different block count or block-1 size is logged and read all the same,
// but a file whose block table or blocks do not lie inside it is refused whole.
//
// Main thread only.
#pragma once

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/platform/types.h"

#include <string>
#include <vector>

class aTrajectory {
public:
    // The curve kinds.
    enum Type : i32 { Spline = 0, Bezier = 1, Polyline = 2 };
    // Node kinds: the samplers use positions only; the kind tells handles from anchors.
    enum NodeKind : i32 { Anchor = 0, Handle = 3 };

    // A control node, 16 bytes in the file: float x, float y, i32 kind, i32 reserved (0).
    // A Bezier curve runs anchor, handle, handle, anchor, ...: 3k + 1 nodes when open, 3k when
    // closed (its last two handles lead back to the first anchor).
    struct Node {
        float x = 0, y = 0;
        i32 kind = Anchor;
        i32 reserved = 0;
    };
    struct Point {
        float x = 0, y = 0;
    };

    // The follower's results of move().
    enum MoveResult : i32 { Moving = 0, ReachedEnd = 1, NotMoving = 2 };

    // A spline, open, without nodes, not moving, drawn in white.
    aTrajectory();
    // Copies the curve, its points and the follower; the copy is drawn in the source's colour.
    aTrajectory(const aTrajectory& other);
    // Copies the curve, its points and the follower; the target keeps its own colour.
    aTrajectory& operator=(const aTrajectory& other);
    ~aTrajectory() = default;

    // Reads the file (alias names, folders and archives) and rebuilds. False, with nothing
    // changed, when the file cannot be read or is refused.
    bool load(const std::string& fileName);
    // The same from the bytes of a trajectory file already in memory (a path read once and
    // loaded again and again): false, with nothing changed, when readData refuses them.
    bool load(const u8* data, u32 size);
    // Reads the file into the curve without rebuilding; false as load().
    bool readFile(const std::string& fileName);
    // Takes type, closed flag and nodes from the bytes of a trajectory file, without rebuilding.
    // A file whose block table, block 1 or block 2 does not lie inside the bytes is logged and
    // refused: false, and the curve keeps its type, closed flag and nodes.
    bool readData(const u8* data, u32 size);

    // Appends an anchor at (x, y); on a Bezier curve that has nodes, two handles at the same
    // place come first, so the new segment starts out straight. Rebuilds.
    void addNode(float x, float y);
    // Appends an anchor at each point in turn as addNode does, but rebuilds once, at the end: a
    // path of n nodes is sampled once instead of n times.
    void addNodes(const std::vector<Point>& points);
    // Removes every node and rebuilds (no points remain).
    void clear();
    // Changes the type only while the curve has no nodes; rebuilds in any case.
    void setType(i32 type);
    // Moves every node by the integer parts of dx and dy (truncated toward zero); rebuilds.
    void offset(float dx, float dy);
    // The node's position (truncated toward zero for the int form); false, with the outputs
    // untouched, when there is no node at the index.
    bool getNode(int index, float* x, float* y) const;
    bool getNodeInt(int index, int* x, int* y) const;
    int getNodesCount() const { return static_cast<int>(m_nodes.size()); }
    void setColor(u32 argb) { m_color = argb; }
    u32 getColor() const { return m_color; }
    i32 getType() const { return m_type; }
    bool isClosed() const { return m_closed; }
    const std::vector<Node>& getNodes() const { return m_nodes; }
    const std::vector<Point>& getPoints() const { return m_points; }

    // The sampled polyline in the trajectory's colour, with the drawer (whose colour it sets):
    // its first point, then a line from each point to the next. Nothing without points.
    void draw(aGDI& drawer) const;
    // Resamples the points from the nodes (none with fewer than two nodes). A follower that is
    // not moving goes back to the first point; a moving one keeps its segment, distance and
    // position, which then refer to the new points.
    void build();

    // Starts the follower on the first point, heading along the first segment.
    void start();
    // Advances the follower by the distance along the polyline, across as many segments as it
    // covers, never past the last point. Moving: still on the way; ReachedEnd: this call put it
    // on the last point and stopped it; NotMoving: nothing was done.
    i32 move(float distance);
    bool isMoving() const { return m_moving; }
    // The follower's position and, when angle is given, its heading in radians.
    void getPosition(float* x, float* y, float* angle) const;

private:
    // The follower at rest on the first point, heading along the first segment; with fewer
    // than two points on its only point (or the origin) with heading 0.
    void placeOnFirstPoint();
    // The anchor (after two handles at the same place on a Bezier curve that has nodes), not
    // rebuilt.
    void appendAnchor(float x, float y);
    void buildSpline();
    void buildBezier();
    void buildPolyline();

    i32 m_type = Spline;
    bool m_closed = false;
    std::vector<Node> m_nodes;
    std::vector<Point> m_points;
    float m_x = 0, m_y = 0;
    double m_angle = 0;
    double m_segmentLength = 0;
    double m_distance = 0;
    i32 m_segment = -1;
    bool m_moving = false;
    u32 m_color = 0xFFFFFFFF;
};

// The bytes of a trajectory file holding the curve (block count 2, block 1 of 8 bytes). The
// one writer of the format: the data tools and any saving code go through it.
std::vector<u8> a_trajectory_file_bytes(i32 type, bool closed, const std::vector<aTrajectory::Node>& nodes);
