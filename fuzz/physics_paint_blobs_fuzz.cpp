// Fuzzes the readers of the paint layer's and the loose-item physics' blobs inside a room's
// record. The first 85 bytes (or all, when fewer) go to an 8 x 6 paint layer with a 3 x 3 brush
// (its whole blob is 85 bytes); the bytes after them to a physics world holding one body.
// Checks: nothing reads outside its bytes (the sanitizers); a reader that fails fails its cursor
// and leaves its object as it was; a paint load that succeeds saves back exactly the bytes it
// read; a physics load that succeeds holds no more bodies than its count, every number finite,
// and steps without a NaN.
#include "fuzz_check.h"
#include "null_graph_server.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/util/a_bytes.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/toolkit/paint_layer.h"
#include "spygame/toolkit/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kPaintBlob = 85;

using fuzzing::check;

aImage filled(int width, int height, u32 argb)
{
    aImage image;
    image.createBlank(nullGraphServer(), width, height);
    aImage::LockedRect locked;
    check(image.lock(locked, nullptr, false));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            locked.bits[y * locked.pitch + x] = argb;
    image.unlock();
    return image;
}

bool finite(const PHYSICS::PhysicsBodyParams& s)
{
    return std::isfinite(s.mass) && std::isfinite(s.frict_kf) && std::isfinite(s.velocity.x)
        && std::isfinite(s.velocity.y) && std::isfinite(s.position.x) && std::isfinite(s.position.y);
}

void fuzzPaint(const std::uint8_t* data, std::size_t size)
{
    static aInputServer input{nullptr, nullptr};
    static const aVector2 offset{0, 0}, scale{1, 1};
    static const cRoomTransform transform{&offset, &scale};
    cPaintLayer layer(nullGraphServer(), input, transform);
    layer.Init(filled(8, 6, 0xFF80A0C0), filled(3, 3, 0x80FFFFFF), {0, 0}, 0xFF000000, 255, 1);
    layer.SetSize(aRect16{0, 0, 8, 6});
    layer.Reset();
    layer.Paint(2, 2, 1);
    std::vector<u8> before;
    aByteWriter beforeWriter(before);
    layer.Save(beforeWriter);

    aByteReader in(data, size);
    const bool loaded = layer.Load(in);
    std::vector<u8> after;
    aByteWriter afterWriter(after);
    layer.Save(afterWriter);
    if (loaded) {
        check(!in.failed() && in.position() == kPaintBlob);
        check(after.size() == kPaintBlob && std::memcmp(after.data(), data, kPaintBlob) == 0);
        check(std::isfinite(layer.GetPainted()));
        // Painting on from a restored stroke stays within the layer and the frame's work.
        input.buttonStates[0] = 3;
        input.mouseX = 1;
        input.cursorX = 4;
        input.cursorY = 4;
        layer.Update(1.0f / 60);
        check(std::isfinite(layer.GetPainted()) && layer.GetLastX() == 4);
    } else {
        check(in.failed() && after == before);
    }
}

void fuzzPhysics(const std::uint8_t* data, std::size_t size)
{
    PHYSICS::cPhysicsManager world;
    world.LoadWorld(nullptr, "PHMAN", "MIN", "MAX");
    world.AddBody("KEEP", nullptr, false);
    const PHYSICS::PhysicsBodyParams kept = *world.GetBodyState("KEEP");
    u32 count = 0;
    if (size >= 4)
        std::memcpy(&count, data, 4);  // the fuzzing hosts are little-endian

    aByteReader in(data, size);
    if (world.Load(in)) {
        check(!in.failed() && world.Bodies().size() <= count);
        for (int i = 0; i < 3; ++i)
            world.Step(0.1f);
        for (const auto& [name, body] : world.Bodies())
            check(finite(body->initial) && finite(body->current));
    } else {
        check(in.failed() && world.Bodies().size() == 1);
        const PHYSICS::PhysicsBodyParams* state = world.GetBodyState("KEEP");
        check(state && std::memcmp(&state->position, &kept.position, sizeof kept.position) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzPaint(data, size);
    const std::size_t split = std::min(size, kPaintBlob);
    fuzzPhysics(data + split, size - split);
    return 0;
}
