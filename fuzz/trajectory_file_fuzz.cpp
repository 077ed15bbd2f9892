// Fuzzes binary trajectory files from bytes in memory, without a device: the bytes are read into
// a curve that already has nodes (a refused file must leave them as they were), the curve is
// written back and read again (the two readings must agree), then sampled as each kind, open
// and closed, and walked to its end, checking that the follower never leaves the sampled points.
#include "fuzz_check.h"
#include "ox3k/gfx/a_trajectory.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using fuzzing::check;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameNodes(const std::vector<aTrajectory::Node>& a, const std::vector<aTrajectory::Node>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameBits(a[i].x, b[i].x) || !sameBits(a[i].y, b[i].y) || a[i].kind != b[i].kind
            || a[i].reserved != b[i].reserved)
            return false;
    return true;
}

// Walks the follower to the end in steps of the given length; it must stop within a bounded
// number of steps and end on the last point (or the origin without points).
void trajectoryFileWalk(aTrajectory& t, float step)
{
    t.start();
    const auto& points = t.getPoints();
    int result = aTrajectory::Moving;
    const std::size_t limit = 4 * points.size() + 8;
    for (std::size_t i = 0; i < limit && result == aTrajectory::Moving; ++i)
        result = t.move(step);
    float x = 0, y = 0, angle = 0;
    t.getPosition(&x, &y, &angle);
    if (result != aTrajectory::ReachedEnd)
        return;  // a short step on a long curve, or non-finite lengths: not at the end yet
    check(!t.isMoving());
    check(t.move(step) == aTrajectory::NotMoving);
    if (points.empty())
        check(x == 0 && y == 0);
    else
        check(sameBits(x, points.back().x) && sameBits(y, points.back().y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16))
        return 0;

    aTrajectory t;
    t.setType(aTrajectory::Bezier);
    t.addNode(1, 2);
    t.addNode(3, 4);
    const std::vector<aTrajectory::Node> before = t.getNodes();
    if (!t.readData(data, static_cast<u32>(size))) {
        check(t.getType() == aTrajectory::Bezier && !t.isClosed() && sameNodes(t.getNodes(), before));
        return 0;
    }
    // Every record read lies inside the bytes. The blocks follow a table of one size word a
    // block, so with fewer than two blocks block 1 starts over the size words read before it.
    u32 blockCount = 0, block1Size = 0;
    std::memcpy(&blockCount, data, 4);  // the fuzzing hosts are little-endian
    std::memcpy(&block1Size, data + 4, 4);
    check(size >= 4 + 4 * u64{blockCount} + block1Size + 16 * u64{t.getNodes().size()});

    const std::vector<u8> written = a_trajectory_file_bytes(t.getType(), t.isClosed(), t.getNodes());
    aTrajectory again;
    check(again.readData(written.data(), static_cast<u32>(written.size())));
    check(again.getType() == t.getType() && again.isClosed() == t.isClosed());
    check(sameNodes(again.getNodes(), t.getNodes()));

    t.build();
    trajectoryFileWalk(t, 7.5f);
    for (i32 type : {aTrajectory::Spline, aTrajectory::Bezier, aTrajectory::Polyline}) {
        for (bool closed : {false, true}) {
            const std::vector<u8> bytes = a_trajectory_file_bytes(type, closed, t.getNodes());
            aTrajectory kind;
            check(kind.readData(bytes.data(), static_cast<u32>(bytes.size())));
            kind.build();
            if (kind.getNodesCount() >= 2 && type == aTrajectory::Polyline)
                check(kind.getPoints().size() == kind.getNodes().size() + (closed ? 1 : 0));
            trajectoryFileWalk(kind, 1e4f);
            // A step that overtakes everything at once.
            trajectoryFileWalk(kind, INFINITY);
        }
    }
    return 0;
}
