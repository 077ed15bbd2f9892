// Fuzzes the advanced-animation definition reader from bytes in memory (textures are looked up in
// an empty image manager on the null video system's graph server, so frames have no picture), then plays the animation and
// a copy through ordinary, huge, negative and non-numeric time steps, jumps and turns. Every call
// must return, the two copies must agree, and the play state must stay inside its lists.
// The frame cutter of AutoFrames is fed sizes taken from the same bytes.
#include "fuzz_check.h"
#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_options_file.h"
#include "null_graph_server.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

using fuzzing::check;

// The lists the state points into hold what it points at.
void advAnimDefinitionCheckState(const aAdvAnim& anim)
{
    check(anim.playList().empty() || anim.currentEntry() < anim.playList().size());
    for (const auto& [name, block] : anim.blocks()) {
        check(block.frames().size() <= aAdvAnim::Block::kMaxFrames);
        if (block.isRunning())
            check(block.currentFrameIndex() < block.frames().size());
    }
    aRect16 rect;
    const aAdvAnim::Block* block = anim.GetCurrentBlock();
    check(anim.GetFrameRect(rect) == (block && block->currentFrame()));
    check(anim.GetPixel(rect.x, rect.y) == 0);  // no pictures
}

void checkSame(const aAdvAnim& a, const aAdvAnim& b)
{
    check(a.frameNumber() == b.frameNumber());
    check(a.currentEntry() == b.currentEntry());
    check(a.playing() == b.playing());
    check(a.passes() == b.passes());
    const aAdvAnim::Block* x = a.GetCurrentBlock();
    const aAdvAnim::Block* y = b.GetCurrentBlock();
    check((x == nullptr) == (y == nullptr));
    if (x)
        check(x->currentFrameIndex() == y->currentFrameIndex() && x->loopsDone() == y->loopsDone());
}

template <typename T>
T take(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    T value{};
    if (at + sizeof(T) <= size)
        std::memcpy(&value, data + at, sizeof(T));
    return value;
}

void fuzzAutoFrameRects(const std::uint8_t* data, std::size_t size)
{
    const int imageWidth = take<std::uint16_t>(data, size, 0);
    const int imageHeight = take<std::uint16_t>(data, size, 2);
    const int count = take<std::int32_t>(data, size, 4);
    const std::int32_t width = take<std::int16_t>(data, size, 8);
    const std::int32_t height = take<std::int16_t>(data, size, 10);
    const bool indent = (take<std::uint8_t>(data, size, 12) & 1) != 0;
    const auto rects = aAdvAnim::Block::AutoFrameRects(imageWidth, imageHeight, count, width, height, indent);
    check(rects.size() <= aAdvAnim::Block::kMaxFrames);
    check(count > 0 || rects.empty());
    check(rects.size() <= static_cast<std::size_t>(count > 0 ? count : 0));
    if (!rects.empty())
        check(rects[0].x == 0 && rects[0].y == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzAutoFrameRects(data, size);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Includes read files; the ini reader's own target covers them.
    if (text.find("#include") != std::string_view::npos)
        return 0;

    static aImageManager images(nullGraphServer());
    aOptionsFile definition;
    definition.loadText(text.data(), static_cast<u32>(size), "fuzz:anim.ini");
    aAdvAnim anim;
    anim.LoadDefinition(definition, "fuzz", &images, "");

    // Every play entry has its block, and the total is the sum of their totals.
    u32 total = 0;
    for (const aAdvAnim::PlayEntry& entry : anim.playList()) {
        const auto found = anim.blocks().find(entry.block);
        check(found != anim.blocks().end());
        total += found->second.GetTotalFrames(entry);
    }
    check(static_cast<i32>(total) == anim.totalFrames());
    check(!anim.paused());
    advAnimDefinitionCheckState(anim);

    anim.Play();
    aAdvAnim copy(anim);
    const float steps[] = {0.016f, 0.25f, 1e30f, -0.1f, 0.04f, std::numeric_limits<float>::quiet_NaN(), 3.0f,
        std::numeric_limits<float>::infinity(), 0.0f, 1e-7f};
    int turn = 0;
    for (const float dt : steps) {
        anim.Update(dt);
        copy.Update(dt);
        checkSame(anim, copy);
        advAnimDefinitionCheckState(anim);
        const i32 n = anim.totalFrames() > 0 ? (turn * 7919) % anim.totalFrames() : turn;
        const bool jumped = anim.SetFrame(n);
        check(copy.SetFrame(n) == jumped);
        if (jumped) {
            check(anim.frameNumber() == n);
            check(anim.GetCurrentBlock() != nullptr);
        }
        if (turn % 3 == 2) {
            anim.SetReverse(!anim.reverse());
            copy.SetReverse(!copy.reverse());
        }
        checkSame(anim, copy);
        advAnimDefinitionCheckState(anim);
        ++turn;
    }

    // Copies go their own way afterwards.
    const i32 before = copy.frameNumber();
    anim.Play();
    anim.Update(0.5f);
    check(copy.frameNumber() == before);
    return 0;
}
