/*
 * Plays frame animations described by a sectioned options file. LoadDefinition turns the sections
 * into named blocks of frames and a play list whose entries say which block to run, how fast and
 * how often. Update gives the elapsed time to the current block, which uses up to one frame of it
 * and hands the rest back, and so on through frames, entries and passes until the time is spent.
 * Entries that name the same block share one object, so Start has to load an entry's settings into
 * it before it is updated or positioned.
 */
#include "ox3k/gfx/a_adv_anim.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// atoi / atol of a 32-bit C runtime: leading blanks, a sign, digits; pinned to the int range.
i32 toInt(const std::string& text)
{
    return static_cast<i32>(std::clamp<long long>(platform::parseLong(text.c_str()), INT_MIN, INT_MAX));
}

// The numbers of a group such as "10 -5": blank-separated, each read as atol reads it. Numbers
// the group does not give read 0; extra ones are ignored.
template <std::size_t N>
void readNumbers(const std::string& text, i32 (&out)[N])
{
    std::fill(std::begin(out), std::end(out), 0);
    std::size_t pos = text.find_first_not_of(" \t");
    for (std::size_t i = 0; i < N && pos != std::string::npos; ++i) {
        const std::size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        out[i] = toInt(text.substr(pos, end - pos));
        pos = text.find_first_not_of(" \t", end);
    }
}

} // namespace

namespace advAnim {

aAdvAnimBlock::~aAdvAnimBlock() = default;

void aAdvAnimBlock::Load(aOptionsFile& definition, aImageManager* images, const std::string& group, i32 width,
    i32 height, bool pixelIndent)
{
    // The order of the keys matters: a texture serves the keys after it until the next Texture
    // key. While it is null, AutoFrames adds nothing, but Frame still adds a frame that takes its
    // time and draws nothing.
    aImage* image = nullptr;
    for (definition.firstKey(); !definition.isKeysEnd(); definition.nextKey()) {
        const std::string key = definition.getKeyName();
        const std::string value = definition.getKeyValue();
        if (key == "Texture") {
            image = images ? images->GetImage(value, group) : nullptr;
        } else if (key == "AutoFrames") {
            AutoFrames(image, toInt(value), width, height, pixelIndent);
        } else if (key == "Frame") {
            i32 disp[2] = {0, 0};
            i32 rect[4] = {0, 0, 0, 0};
            // A value such as "(Disp=10 -5)(Rect=0 0 32 32)" gives disp {10, -5} and a 32x32
            // source at 0,0; a group left out keeps its zeros.
            const aAdvAnim::ParamTokenizer groups(value);
            for (const auto& token : groups.tokens()) {
                if (!token.parameter)
                    continue;
                if (token.name == "Disp")
                    readNumbers(token.value, disp);
                else if (token.name == "Rect")
                    readNumbers(token.value, rect);
            }
            // The rectangle is 16-bit: larger numbers wrap, as they would when stored.
            const aRect16 source{static_cast<i16>(rect[0]), static_cast<i16>(rect[1]), static_cast<u16>(rect[2]),
                static_cast<u16>(rect[3])};
            AddFrame(image, source, disp[0], disp[1]);
        }
    }
}

// Cuts the image row by row from the top left until count cells are taken or the rows run out.
// With pixelIndent one pixel is skipped between cells: a 65x65 image with 32x32 frames gives cells
// starting at 0 and 33 in both directions, four in all.
std::vector<aRect16> aAdvAnimBlock::AutoFrameRects(int imageWidth, int imageHeight, int count, i32 width, i32 height,
    bool pixelIndent)
{
    std::vector<aRect16> rects;
    if (count <= 0 || imageWidth < width || imageHeight < height)
        return rects;
    // Positions are kept in 64 bits: a negative frame size walks them away without overflow.
    const long long gap = pixelIndent ? 1 : 0;
    long long x = 0, y = 0;
    // The cap also ends the loop when the frame size is 0 and there is no gap, as the position
    // then stays where it is.
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(count), kMaxFrames);
    while (rects.size() < wanted) {
        rects.push_back({static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(width), static_cast<u16>(height)});
        if (x + gap + width < imageWidth) {
            x += gap + width;
        } else if (y + gap + height >= imageHeight) {
            break;
        } else {
            y += gap + height;
            x = 0;
        }
    }
    return rects;
}

void aAdvAnimBlock::AutoFrames(aImage* image, int count, i32 width, i32 height, bool pixelIndent)
{
    if (count <= 0 || !image)
        return;
    // AddFrame also counts frames from earlier keys, so the block can fill up before the
    // rectangles run out.
    for (const aRect16& rect : AutoFrameRects(image->width(), image->height(), count, width, height, pixelIndent)) {
        if (!AddFrame(image, rect, 0, 0))
            break;
    }
}

bool aAdvAnimBlock::AddFrame(aImage* image, const aRect16& source, i32 dispX, i32 dispY)
{
    if (m_frames.size() >= kMaxFrames)
        return false;
    m_frames.push_back({image, source, dispX, dispY});
    return true;
}

// Loads the settings of one play list entry and goes to the start of its first loop. A block
// without frames is left not running, so Update returns its time untouched and the animation moves
// on to the next entry.
void aAdvAnimBlock::Start(const PlayEntry& entry, float speed, bool animationReversed)
{
    m_fps = entry.fps;
    m_nLoops = entry.nLoops;
    m_reverse = entry.reverse;
    m_pingPong = entry.pingPong;
    m_speed = speed;
    m_animationReversed = animationReversed;
    if (m_frames.empty()) {
        m_running = false;
        return;
    }
    m_running = true;
    // Two reversals do not cancel out: a reversed entry in a reversed animation still starts
    // backwards.
    m_backwards = animationReversed || entry.reverse;
    // Fps 0 would divide by zero: the frame simply never ends.
    m_duration = m_fps != 0 ? 1.0f / static_cast<float>(m_fps) : std::numeric_limits<float>::infinity();
    m_loopsDone = 0;
    restartLoop();
}

// A backward loop begins on the last frame with a full clock that runs down to 0, the mirror of a
// forward loop, whose clock climbs from 0 to m_duration.
void aAdvAnimBlock::restartLoop()
{
    m_current = m_backwards ? static_cast<u32>(m_frames.size() - 1) : 0;
    m_time = m_backwards ? m_duration : 0;
}

// Moves by one frame at most and returns the time it did not use, so the caller has to call again
// while time is left.
float aAdvAnimBlock::Update(float dt)
{
    if (!m_running)
        return dt;
    // A frame that never ends (Fps 0) or a clock that does not move (speed 0) keeps the frame
    // and takes all the time; dividing the left-over by the speed would give nonsense.
    if (!std::isfinite(m_duration) || m_speed == 0)
        return 0;

    const float step = dt * m_speed;
    float left;
    if (!m_backwards) {
        m_time += step;
        if (m_time < m_duration)
            return 0;
        // Dividing by the speed turns animation time back into the caller's time. At 10 fps and
        // speed 2, a dt of 0.08 from a fresh frame makes a step of 0.16, which is 0.06 past the
        // frame's 0.1, so 0.03 is returned.
        left = (m_time - m_duration) / m_speed;
    } else {
        m_time -= step;
        if (m_time > 0)
            return 0;
        left = -m_time / m_speed;
    }

    const u32 count = static_cast<u32>(m_frames.size());
    if (!m_backwards && m_current + 1 < count) {
        ++m_current;
        m_time = 0;
        return left;
    }
    if (m_backwards && m_current > 0) {
        --m_current;
        m_time = m_duration;
        return left;
    }
    // The last loop is not added to m_loopsDone and m_current stays put, so a finished block keeps
    // showing its end frame and GetFrameNumber keeps the last number. An nLoops of 0 repeats
    // without end.
    if (m_nLoops != 0 && m_loopsDone + 1 >= m_nLoops) {
        m_running = false;
        return left;
    }
    ++m_loopsDone;
    if (m_pingPong)
        m_backwards = !m_backwards;
    // After a ping-pong turn this starts on the frame just shown, so the end frames play twice: 0
    // 1 2 2 1 0 for three frames.
    restartLoop();
    return left;
}

void aAdvAnimBlock::Draw(const aVector2* position, u32 color, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    const Frame* frame = currentFrame();
    if (!frame || !frame->image)
        return;
    const aVector2 base = position ? *position : aVector2{};
    const aVector2 factor = scale ? *scale : aVector2{1, 1};
    // The frame's offset grows with the scale, so that frames with different offsets stay aligned
    // at any size; it is not turned by the angle.
    const aVector2 at{base.x + static_cast<float>(frame->dispX) * factor.x,
        base.y + static_cast<float>(frame->dispY) * factor.y};
    frame->image->draw(&at, &frame->source, color, scale, angle, centre, true);
}

// Takes effect in the middle of a frame. m_current and m_time are kept, so a frame shown forwards
// for 0.03 seconds runs back through those 0.03 before the previous one appears.
void aAdvAnimBlock::SetReverse(bool animationReversed)
{
    if (m_animationReversed == animationReversed)
        return;
    m_animationReversed = animationReversed;
    if (m_running)
        m_backwards = !m_backwards;
}

// Works out the direction of a loop from its number alone, so SetFrame can jump there without
// playing the loops before it: with ping-pong the odd loops run against the first one.
bool aAdvAnimBlock::loopRunsBackwards(u32 loop) const
{
    const bool first = m_animationReversed || m_reverse;
    return (m_pingPong && loop % 2 == 1) ? !first : first;
}

// Jumps to frame m, counted over all the loops of the entry that Start loaded. Endless blocks are
// refused because they have no total to check against; a running block has frames, so the
// divisions by count are sound.
bool aAdvAnimBlock::SetFrame(u32 m)
{
    if (!m_running || m_nLoops == 0)
        return false;
    const std::uint64_t count = m_frames.size();
    const std::uint64_t total = static_cast<std::uint64_t>(m_nLoops) * count;
    if (m >= total)
        return false;
    // A reversed animation counts its frame numbers down from the block's last loop, so the
    // block's own progress from Start is counted from the other end.
    const std::uint64_t progress = m_animationReversed ? total - 1 - m : m;
    // With three frames, two ping-pong loops and m = 4, this gives loop 1 and position 1. That
    // loop runs backwards, so m_current becomes 3 - 1 - 1 = 1, and GetFrameNumber gives 3 * 1 + 1
    // = 4 again.
    m_loopsDone = static_cast<u32>(progress / count);
    const u32 position = static_cast<u32>(progress % count);
    m_backwards = loopRunsBackwards(m_loopsDone);
    // The frame index mirrors in a backward loop, so GetFrameNumber reads the progress again.
    m_current = m_backwards ? static_cast<u32>(count) - 1 - position : position;
    m_time = m_backwards ? m_duration : 0;
    return true;
}

u32 aAdvAnimBlock::GetTotalFrames(const PlayEntry& entry) const
{
    if (entry.nLoops == 0)
        return 0xFFFFFFFFu;
    return entry.nLoops * static_cast<u32>(m_frames.size());
}

// Counts the frames passed since Start, rising in backward loops too. A ping-pong turn also raises
// it although the picture stays the same, which lets aAdvAnim::Update notice the turn as a frame
// change.
u32 aAdvAnimBlock::GetFrameNumber() const
{
    const u32 count = static_cast<u32>(m_frames.size());
    if (count == 0)
        return 0;
    return count * m_loopsDone + (m_backwards ? count - m_current - 1 : m_current);
}

const aAdvAnimBlock::Frame* aAdvAnimBlock::currentFrame() const
{
    return m_current < m_frames.size() ? &m_frames[m_current] : nullptr;
}

// Takes a point relative to the animation's position, without scale or angle. With an offset of
// 10,5 and a source at 32,0 the point 12,6 reads image pixel 34,1; points outside the frame read
// 0.
u32 aAdvAnimBlock::GetPixel(int x, int y) const
{
    const Frame* frame = currentFrame();
    if (!frame || !frame->image)
        return 0;
    const aRect16 rect{static_cast<i16>(frame->dispX), static_cast<i16>(frame->dispY), frame->source.width,
        frame->source.height};
    const i16 px = static_cast<i16>(x), py = static_cast<i16>(y);
    if (!rect.isInside(px, py))
        return 0;
    return frame->image->getPixel(frame->source.x + px - rect.x, frame->source.y + py - rect.y);
}

} // namespace advAnim

// ---------------------------------------------------------------------------------------------

aAdvAnim::ParamTokenizer::ParamTokenizer(std::string_view text)
{
    // Text outside brackets becomes plain tokens, and each non-empty "(name=value)" becomes a
    // parameter. Names and values are not trimmed, and text from an unclosed bracket on is
    // dropped.
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('(', pos);
        const std::string_view plain = text.substr(pos, open == std::string_view::npos ? std::string_view::npos : open - pos);
        if (!plain.empty()) {
            // An empty "()" leaves no token, so the plain text on both sides of it is joined:
            // "a()b" gives the single token "ab".
            if (!m_tokens.empty() && !m_tokens.back().parameter)
                m_tokens.back().name += plain;
            else
                m_tokens.push_back({false, std::string(plain), {}});
        }
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view inner = text.substr(open + 1, close - open - 1);
        if (!inner.empty()) {
            // The first equals sign divides the group; later ones stay in the value.
            const std::size_t equals = inner.find('=');
            if (equals == std::string_view::npos)
                m_tokens.push_back({true, std::string(inner), {}});
            else
                m_tokens.push_back({true, std::string(inner.substr(0, equals)), std::string(inner.substr(equals + 1))});
        }
        pos = close + 1;
    }
}

aAdvAnim::~aAdvAnim() = default;

bool aAdvAnim::Load(const std::string& path, aImageManager* images, const std::string& group)
{
    if (!file_isExist(path)) {
        a_log("aAdvAnim::Load(). File '%s' not exist!", path.c_str());
        return false;
    }
    const std::string file = file_getName(path);
    aOptionsFile definition(path);
    // A name without a dot is kept whole, because rfind then returns npos and substr takes
    // everything.
    LoadDefinition(definition, file.substr(0, file.rfind('.')), images, group);
    return true;
}

void aAdvAnim::LoadDefinition(aOptionsFile& definition, const std::string& name, aImageManager* images,
    const std::string& group)
{
    *this = aAdvAnim();
    m_name = name;
    // Sections act in the order they are read. _General_ has to come before the blocks that use
    // AutoFrames, because they are cut with the frame size and indent known at that moment.
    for (definition.firstSection(); !definition.isSectionsEnd(); definition.nextSection()) {
        const std::string section = definition.getSectionName();
        if (section == "_General_")
            readGeneral(definition);
        else if (section == "_Play_")
            readPlayList(definition);
        else
            m_blocks[section].Load(definition, images, group, m_width, m_height, m_pixelIndent);
    }

    // Summed in 32-bit unsigned arithmetic: an endless entry adds 0xFFFFFFFF, that is -1.
    u32 total = 0;
    // The lookup creates an empty block for an entry whose section does not exist. Such an entry
    // adds no frames here and is passed over during play.
    for (const PlayEntry& entry : m_playList)
        total += m_blocks[entry.block].GetTotalFrames(entry);
    m_totalFrames = static_cast<i32>(total);

    // Play runs even without AutoStart, so that the first block is started and has a frame ready
    // to show; it may set m_playing, which is why the flag is written afterwards.
    Play();
    m_playing = m_autoStart;
    m_paused = false;
}

void aAdvAnim::readGeneral(aOptionsFile& definition)
{
    m_width = definition.getKeyInt("Width");
    m_height = definition.getKeyInt("Height");
    if (definition.isKeyExist("Speed")) {
        // Kept within the float range: converting a larger double would be undefined.
        const double speed = platform::parseDouble(definition.getKey("Speed").c_str());
        m_speed = std::isnan(speed) ? 0.0f
                                    : static_cast<float>(std::clamp<double>(speed, -std::numeric_limits<float>::max(),
                                          std::numeric_limits<float>::max()));
    }
    // An absent key leaves the member at its default instead of clearing it.
    const auto flag = [&](const char* key, bool& out) {
        if (definition.isKeyExist(key))
            out = definition.getKeyInt(key) != 0;
    };
    flag("Reverse", m_reverse);
    flag("PingPong", m_pingPong);
    if (definition.isKeyExist("NLoops"))
        m_loops = definition.getKeyInt("NLoops");
    flag("PixelIndent", m_pixelIndent);
    flag("AutoStart", m_autoStart);
    flag("ShowStoped", m_showWhenStopped);
}

// Each key names a block and its value holds the settings, as in "(Fps=12)(NLoops=2)". Fps and
// NLoops are stored unsigned, so -1 becomes 4294967295, a huge count and not the endless 0.
void aAdvAnim::readPlayList(aOptionsFile& definition)
{
    for (definition.firstKey(); !definition.isKeysEnd(); definition.nextKey()) {
        PlayEntry entry;
        entry.block = definition.getKeyName();
        const ParamTokenizer parameters(definition.getKeyValue());
        for (const auto& token : parameters.tokens()) {
            if (!token.parameter)
                continue;
            if (token.name == "Fps")
                entry.fps = static_cast<u32>(toInt(token.value));
            else if (token.name == "NLoops")
                entry.nLoops = static_cast<u32>(toInt(token.value));
            else if (token.name == "Reverse")
                entry.reverse = toInt(token.value) != 0;
            else if (token.name == "PingPong")
                entry.pingPong = toInt(token.value) != 0;
        }
        m_playList.push_back(std::move(entry));
    }
}

aAdvAnim::Block* aAdvAnim::blockOf(const PlayEntry& entry)
{
    const auto found = m_blocks.find(entry.block);
    return found == m_blocks.end() ? nullptr : &found->second;
}

aAdvAnim::Block* aAdvAnim::GetCurrentBlock()
{
    return m_entry < m_playList.size() ? blockOf(m_playList[m_entry]) : nullptr;
}

const aAdvAnim::Block* aAdvAnim::GetCurrentBlock() const { return const_cast<aAdvAnim*>(this)->GetCurrentBlock(); }

bool aAdvAnim::hasAnyFrame() const
{
    return std::any_of(m_playList.begin(), m_playList.end(), [&](const PlayEntry& entry) {
        const auto found = m_blocks.find(entry.block);
        return found != m_blocks.end() && !found->second.frames().empty();
    });
}

// Unlike the block's own count, this number falls while the animation runs backwards, so it names
// the same place in the play list in both directions.
void aAdvAnim::stepFrameNumber()
{
    // Wrapping arithmetic: an endless animation counts on for ever.
    const u32 number = static_cast<u32>(m_frameNumber);
    m_frameNumber = static_cast<i32>(m_backwards ? number - 1 : number + 1);
}

// Starts again from the first entry, or from the last one when reversed: entries of 4 and 6 frames
// then begin at entry 1 with frame number 9. An empty list changes nothing, and m_paused is left
// alone, so a paused animation stays still.
void aAdvAnim::Play()
{
    if (m_playList.empty())
        return;
    m_backwards = m_reverse;
    m_entry = m_backwards ? static_cast<u32>(m_playList.size() - 1) : 0;
    m_frameNumber = m_backwards ? static_cast<i32>(static_cast<u32>(m_totalFrames) - 1) : 0;
    m_passes = 0;
    m_entryChanged = false;
    if (Block* block = GetCurrentBlock()) {
        block->Start(m_playList[m_entry], m_speed, m_backwards);
        m_playing = true;
    }
}

void aAdvAnim::Update(float dt)
{
    if (!m_playing || m_paused || dt == 0 || !std::isfinite(dt))
        return;
    // The bound keeps one call finite when the time covers a great many frames; time still left
    // after it is dropped.
    for (int steps = 0; steps < kMaxStepsPerUpdate; ++steps) {
        Block* block = GetCurrentBlock();
        if (!block) {
            m_playing = false;
            return;
        }
        // A new entry is started here and not where the old one ended, so its start waits for the
        // next Update if no time was left. Play starts its block itself and clears the flag, so
        // OnBlockStart is not called for that one.
        if (m_entryChanged) {
            m_entryChanged = false;
            block->Start(m_playList[m_entry], m_speed, m_backwards);
            OnBlockStart();
        }

        const u32 before = block->GetFrameNumber();
        dt = block->Update(dt);
        if (block->GetFrameNumber() != before) {
            stepFrameNumber();
            OnFrameChange();
        }

        if (!block->isRunning()) {
            const bool further = m_backwards ? m_entry > 0 : m_entry + 1 < m_playList.size();
            // A block that ends keeps its last number, so the comparison above did not see this
            // move. After a three-frame entry the number goes from 2 to 3 here, the first frame of
            // the next entry.
            if (further) {
                stepFrameNumber();
                OnFrameChange();
                m_entry = m_backwards ? m_entry - 1 : m_entry + 1;
                m_entryChanged = true;
            } else {
                // Called at the end of each pass, the final one included. With m_loops at 2 the
                // first pass goes on (0 + 1 < 2) and the second stops; m_entry stays on the last
                // entry, so Draw can still show its end frame when m_showWhenStopped is set.
                OnPlayListEnd();
                if (m_loops != 0 && m_passes + 1 >= static_cast<u32>(m_loops)) {
                    m_playing = false;
                    return;
                }
                // A pass that had no frame to show takes no time, so an endless list of empty
                // blocks would go round inside this call for ever.
                if (!hasAnyFrame()) {
                    m_playing = false;
                    return;
                }
                ++m_passes;
                // The direction has to turn before the frame number and entry are chosen: a
                // backward pass begins at the far end of the list.
                if (m_pingPong)
                    m_backwards = !m_backwards;
                m_frameNumber = m_backwards ? static_cast<i32>(static_cast<u32>(m_totalFrames) - 1) : 0;
                m_entry = m_backwards ? static_cast<u32>(m_playList.size() - 1) : 0;
                m_entryChanged = true;
            }
        }
        // A left-over that is not finite (an absurd speed) is dropped rather than played.
        if (dt == 0 || !std::isfinite(dt))
            return;
    }
}

void aAdvAnim::Draw(const aVector2* position, u32 color, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    if (!m_playing && !m_showWhenStopped)
        return;
    if (const Block* block = GetCurrentBlock())
        block->Draw(position, color, scale, angle, centre);
}

// Turns a playing animation on the spot, keeping the entry and the frame number, which then counts
// the other way. When stopped, only the flags change, and the next Play starts from the matching
// end.
void aAdvAnim::SetReverse(bool reverse)
{
    m_reverse = reverse;
    m_backwards = reverse;
    if (m_playing)
        if (Block* block = GetCurrentBlock())
            block->SetReverse(reverse);
}

// Finds the entry that holds frame n by adding up the totals of those before it. With entries of 4
// and 6 frames, n = 7 lands in entry 1 as its frame 3.
bool aAdvAnim::SetFrame(i32 n)
{
    if (!m_playing || n < 0 || n >= m_totalFrames)
        return false;
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < m_playList.size(); ++i) {
        const PlayEntry& entry = m_playList[i];
        Block* block = blockOf(entry);
        if (!block)
            continue;
        // No number can be placed beyond an endless entry, and the range check above may let one
        // through: an endless entry plus 5 frames wraps to a total of 4.
        if (entry.nLoops == 0)
            return false;
        const std::uint64_t total = block->GetTotalFrames(entry);
        if (static_cast<std::uint64_t>(n) < before + total) {
            m_frameNumber = n;
            m_entry = static_cast<u32>(i);
            // Left set, the flag would make the next Update start the block again and lose the
            // position.
            m_entryChanged = false;
            // Start has to come first: the block's SetFrame needs it running, with this entry's
            // loops and direction.
            block->Start(entry, m_speed, m_backwards);
            return block->SetFrame(static_cast<u32>(static_cast<std::uint64_t>(n) - before));
        }
        before += total;
    }
    return false;
}

u32 aAdvAnim::GetPixel(int x, int y) const
{
    const Block* block = GetCurrentBlock();
    return block ? block->GetPixel(x, y) : 0;
}

// The rectangle is the frame's offset and source size, relative to the animation's position and
// unscaled. When there is no frame, out is left as it was.
bool aAdvAnim::GetFrameRect(aRect16& out) const
{
    const Block* block = GetCurrentBlock();
    const Block::Frame* frame = block ? block->currentFrame() : nullptr;
    if (!frame)
        return false;
    out = {static_cast<i16>(frame->dispX), static_cast<i16>(frame->dispY), frame->source.width, frame->source.height};
    return true;
}
