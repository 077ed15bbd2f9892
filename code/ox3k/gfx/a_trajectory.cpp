#include "ox3k/gfx/a_trajectory.h"

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <cmath>
#include <cstring>

namespace {

using Point = aTrajectory::Point;

constexpr u32 kNodeRecordSize = 16;
constexpr u32 kBlock1Size = 8;

// Block 1: the type, the closed flag and padding.
void writeBlock1(aByteWriter& out, i32 type, bool closed)
{
    out.writeI32(type);
    out.writeU8(closed ? 1 : 0);
    out.writeZeros(kBlock1Size - 5);
}

// Halving stops here even when the chord is still too far from the curve. Curves on a screen
// meet the half-pixel tolerance long before (a 2000-pixel arc needs about 7 levels); the cap
// only bounds the work for absurd coordinates read from a damaged file.
constexpr int kMaxSubdivisionDepth = 12;

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(float k, Point a) { return {k * a.x, k * a.y}; }

// Appends the end of [a, b] once the chord from A = S(a) to B = S(b) stays within half a unit
// of the curve's middle point, halving the interval (first half first) until it does.
template <class Curve>
void subdivide(const Curve& curve, float a, float b, Point A, Point B, int depth, std::vector<Point>& out)
{
    if (A.x == B.x && A.y == B.y) {
        out.push_back(B);
        return;
    }
    const float mid = (a + b) / 2;
    const Point M = curve(mid);
    const Point chord = B - A, toMid = M - A;
    const float cross = toMid.x * chord.y - toMid.y * chord.x;
    const float squared = cross * cross / (chord.x * chord.x + chord.y * chord.y);
    // A non-finite measure (NaN or overflowing coordinates) can never shrink by halving.
    if (squared < 0.25f || !std::isfinite(squared) || depth >= kMaxSubdivisionDepth) {
        out.push_back(B);
        return;
    }
    subdivide(curve, a, mid, A, M, depth + 1, out);
    subdivide(curve, mid, b, M, B, depth + 1, out);
}

Point at(const aTrajectory::Node& node) { return {node.x, node.y}; }

// Converts toward zero, keeping values a file may hold (NaN, huge) inside int.
int truncToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

} // namespace

aTrajectory::aTrajectory() = default;

aTrajectory::aTrajectory(const aTrajectory& other)
    : m_type(other.m_type)
    , m_closed(other.m_closed)
    , m_nodes(other.m_nodes)
    , m_points(other.m_points)
    , m_x(other.m_x)
    , m_y(other.m_y)
    , m_angle(other.m_angle)
    , m_segmentLength(other.m_segmentLength)
    , m_distance(other.m_distance)
    , m_segment(other.m_segment)
    , m_moving(other.m_moving)
    , m_color(other.m_color)
{
}

aTrajectory& aTrajectory::operator=(const aTrajectory& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_closed = other.m_closed;
    m_nodes = other.m_nodes;
    m_points = other.m_points;
    m_x = other.m_x;
    m_y = other.m_y;
    m_angle = other.m_angle;
    m_segmentLength = other.m_segmentLength;
    m_distance = other.m_distance;
    m_segment = other.m_segment;
    m_moving = other.m_moving;
    return *this;
}

bool aTrajectory::load(const std::string& fileName)
{
    if (!readFile(fileName))
        return false;
    build();
    return true;
}

bool aTrajectory::load(const u8* data, u32 size)
{
    if (!readData(data, size))
        return false;
    build();
    return true;
}

bool aTrajectory::readFile(const std::string& fileName)
{
    const aFileBuffer buffer(fileName);
    if (!buffer.data)
        return false;
    return readData(buffer.data, buffer.size);
}

bool aTrajectory::readData(const u8* data, u32 size)
{
    aByteReader in(data, size);
    u32 blockCount = 0, block1Size = 0, block2Size = 0;
    if (!in.readU32(blockCount) || !in.readU32(block1Size) || !in.readU32(block2Size)) {
        a_log("aTrajectory. Error, file too short (%u bytes)", size);
        return false;
    }
    if (blockCount != 2)
        a_log("aTrajectory. Possibly incorrect file, try converting...");
    if (block1Size != kBlock1Size)
        a_log("aTrajectory. Incorrect structure size, try converting...");

    // Computed in 64 bits, so no block count can wrap the offset around.
    const u64 block1 = 4 + 4 * u64{blockCount};
    if (!in.seek(static_cast<std::size_t>(block1))) {
        a_log("aTrajectory. Error, block table of %u blocks runs past the end of the file", blockCount);
        return false;
    }
    const u8* block1Bytes = nullptr;
    if (!in.readView(block1Bytes, block1Size)) {
        a_log("aTrajectory. Error, block 1 (%u bytes) runs past the end of the file", block1Size);
        return false;
    }
    if (in.remaining() < block2Size) {
        a_log("aTrajectory. Error, block 2 (%u bytes) runs past the end of the file", block2Size);
        return false;
    }

    // Block 1 lays over the type and the closed flag: a short block sets only the leading
    // bytes it has and leaves the rest as they were.
    std::vector<u8> header;
    aByteWriter overlay(header);
    writeBlock1(overlay, m_type, m_closed);
    std::memcpy(header.data(), block1Bytes, block1Size < kBlock1Size ? block1Size : kBlock1Size);
    aByteReader fields(header.data(), header.size());
    u8 closed = 0;
    fields.readI32(m_type);
    fields.readU8(closed);
    m_closed = closed != 0;

    // Block 2 lies inside the bytes, so no record read can fail.
    m_nodes.assign(block2Size / kNodeRecordSize, Node{});
    for (Node& node : m_nodes) {
        in.readFloat(node.x);
        in.readFloat(node.y);
        in.readI32(node.kind);
        in.readI32(node.reserved);
    }
    return true;
}

void aTrajectory::addNode(float x, float y)
{
    appendAnchor(x, y);
    build();
}

void aTrajectory::addNodes(const std::vector<Point>& points)
{
    for (const Point& point : points)
        appendAnchor(point.x, point.y);
    build();
}

void aTrajectory::appendAnchor(float x, float y)
{
    if (m_type == Bezier && !m_nodes.empty()) {
        m_nodes.push_back(Node{x, y, Handle, 0});
        m_nodes.push_back(Node{x, y, Handle, 0});
    }
    m_nodes.push_back(Node{x, y, Anchor, 0});
}

void aTrajectory::clear()
{
    m_nodes.clear();
    build();
}

void aTrajectory::setType(i32 type)
{
    if (m_nodes.empty())
        m_type = type;
    build();
}

void aTrajectory::offset(float dx, float dy)
{
    const float stepX = std::trunc(dx), stepY = std::trunc(dy);
    for (Node& node : m_nodes) {
        node.x += stepX;
        node.y += stepY;
    }
    build();
}

bool aTrajectory::getNode(int index, float* x, float* y) const
{
    if (index < 0 || index >= getNodesCount())
        return false;
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    if (x)
        *x = node.x;
    if (y)
        *y = node.y;
    return true;
}

bool aTrajectory::getNodeInt(int index, int* x, int* y) const
{
    float fx = 0, fy = 0;
    if (!getNode(index, &fx, &fy))
        return false;
    if (x)
        *x = truncToInt(fx);
    if (y)
        *y = truncToInt(fy);
    return true;
}

void aTrajectory::draw(aGDI& drawer) const
{
    if (m_points.empty())
        return;
    drawer.color = m_color;
    drawer.drawPoint(m_points[0].x, m_points[0].y);
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i)
        drawer.drawLine(m_points[i].x, m_points[i].y, m_points[i + 1].x, m_points[i + 1].y);
}

void aTrajectory::build()
{
    m_points.clear();
    if (m_nodes.size() < 2)
        return;
    switch (m_type) {
    case Spline:
        buildSpline();
        break;
    case Bezier:
        buildBezier();
        break;
    case Polyline:
        buildPolyline();
        break;
    default:
        break;
    }
    if (!m_moving)
        placeOnFirstPoint();
}

void aTrajectory::buildSpline()
{
    // One extra node at each end gives every segment its four control points.
    std::vector<Point> list;
    list.reserve(m_nodes.size() + 3);
    if (m_closed) {
        list.push_back(at(m_nodes.back()));
        for (const Node& node : m_nodes)
            list.push_back(at(node));
        list.push_back(at(m_nodes[0]));
        list.push_back(at(m_nodes[1]));
    } else {
        list.push_back(at(m_nodes.front()));
        for (const Node& node : m_nodes)
            list.push_back(at(node));
        list.push_back(at(m_nodes.back()));
    }

    m_points.push_back(list[1]);
    for (std::size_t i = 0; i + 3 < list.size(); ++i) {
        const Point p0 = list[i], p1 = list[i + 1], p2 = list[i + 2], p3 = list[i + 3];
        const Point c0 = 2.0f * p1;
        const Point c1 = p2 - p0;
        const Point c2 = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
        const Point c3 = 3.0f * p1 - p0 - 3.0f * p2 + p3;
        const auto curve = [&](float t) { return 0.5f * (c0 + t * c1 + (t * t) * c2 + (t * t * t) * c3); };
        const Point middle = curve(0.5f);
        subdivide(curve, 0.0f, 0.5f, p1, middle, 0, m_points);
        subdivide(curve, 0.5f, 1.0f, middle, p2, 0, m_points);
    }
}

void aTrajectory::buildBezier()
{
    std::vector<Point> list;
    list.reserve(m_nodes.size() + 1);
    for (const Node& node : m_nodes)
        list.push_back(at(node));
    if (m_closed)
        list.push_back(at(m_nodes[0]));

    m_points.push_back(list[0]);
    for (std::size_t i = 0; i + 3 < list.size(); i += 3) {
        const Point a = list[i], h1 = list[i + 1], h2 = list[i + 2], b = list[i + 3];
        const auto curve = [&](float t) {
            const float u = 1 - t;
            return (u * u * u) * a + (3 * t * u * u) * h1 + (3 * t * t * u) * h2 + (t * t * t) * b;
        };
        const Point q1 = curve(0.25f), q2 = curve(0.5f), q3 = curve(0.75f);
        subdivide(curve, 0.0f, 0.25f, a, q1, 0, m_points);
        subdivide(curve, 0.25f, 0.5f, q1, q2, 0, m_points);
        subdivide(curve, 0.5f, 0.75f, q2, q3, 0, m_points);
        subdivide(curve, 0.75f, 1.0f, q3, b, 0, m_points);
    }
}

void aTrajectory::buildPolyline()
{
    for (const Node& node : m_nodes)
        m_points.push_back(at(node));
    if (m_closed)
        m_points.push_back(at(m_nodes[0]));
}

void aTrajectory::placeOnFirstPoint()
{
    m_angle = 0;
    if (m_points.empty()) {
        m_x = m_y = 0;
        return;
    }
    m_x = m_points[0].x;
    m_y = m_points[0].y;
    if (m_points.size() >= 2)
        m_angle = std::atan2(static_cast<double>(m_points[1].y - m_points[0].y),
            static_cast<double>(m_points[1].x - m_points[0].x));
}

void aTrajectory::start()
{
    m_distance = 0;
    m_segmentLength = 0;
    m_segment = -1;
    m_moving = true;
    placeOnFirstPoint();
}

i32 aTrajectory::move(float distance)
{
    if (!m_moving)
        return NotMoving;
    // A NaN step would poison the distance for good; it moves nothing.
    if (distance == distance)
        m_distance += distance;

    const i64 last = static_cast<i64>(m_points.size()) - 1;
    const auto finish = [&] {
        if (last >= 0) {
            m_x = m_points[static_cast<std::size_t>(last)].x;
            m_y = m_points[static_cast<std::size_t>(last)].y;
        } else {
            m_x = m_y = 0;
        }
        m_moving = false;
        return ReachedEnd;
    };
    // A rebuild may have left the follower on a segment the new points no longer have.
    if (m_segment >= last)
        return finish();
    while (m_distance >= m_segmentLength) {
        ++m_segment;
        m_distance -= m_segmentLength;
        if (m_segment >= last)
            return finish();
        const Point& from = m_points[static_cast<std::size_t>(m_segment)];
        const Point& to = m_points[static_cast<std::size_t>(m_segment) + 1];
        const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
        m_angle = std::atan2(dy, dx);
        m_segmentLength = std::sqrt(dx * dx + dy * dy);
        // A segment through a NaN node has no length to walk; it is passed over like an empty one.
        if (!(m_segmentLength == m_segmentLength))
            m_segmentLength = 0;
    }
    // Before the first segment is entered (a negative first step) the follower stays put.
    if (m_segment < 0)
        return Moving;
    const Point& from = m_points[static_cast<std::size_t>(m_segment)];
    m_x = static_cast<float>(from.x + std::cos(m_angle) * m_distance);
    m_y = static_cast<float>(from.y + std::sin(m_angle) * m_distance);
    return Moving;
}

void aTrajectory::getPosition(float* x, float* y, float* angle) const
{
    if (x)
        *x = m_x;
    if (y)
        *y = m_y;
    if (angle)
        *angle = static_cast<float>(m_angle);
}

std::vector<u8> a_trajectory_file_bytes(i32 type, bool closed, const std::vector<aTrajectory::Node>& nodes)
{
    std::vector<u8> bytes;
    bytes.reserve(20 + kNodeRecordSize * nodes.size());
    aByteWriter out(bytes);
    out.writeU32(2);
    out.writeU32(kBlock1Size);
    out.writeU32(static_cast<u32>(kNodeRecordSize * nodes.size()));
    writeBlock1(out, type, closed);
    for (const aTrajectory::Node& node : nodes) {
        out.writeFloat(node.x);
        out.writeFloat(node.y);
        out.writeI32(node.kind);
        out.writeI32(node.reserved);
    }
    return bytes;
}
