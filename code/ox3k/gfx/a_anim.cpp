// Sprites (frame lists shared between copies) and frame animations stepped by time.
#include "ox3k/gfx/a_anim.h"

#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Frames

aSprite::Frame::Frame(const Frame& other)
    : ticks(other.ticks), source(other.source), hidden(other.hidden),
      image(other.image ? std::make_unique<aImage>(*other.image) : nullptr)
{
}

aSprite::Frame& aSprite::Frame::operator=(const Frame& other)
{
    if (this != &other) {
        ticks = other.ticks;
        source = other.source;
        hidden = other.hidden;
        image = other.image ? std::make_unique<aImage>(*other.image) : nullptr;
    }
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Sprites

aSprite::aSprite() : m_frames(std::make_shared<std::vector<Frame>>()) {}

aSprite::aSprite(const aSprite& other)
    : aRoot(other), m_frames(other.m_frames), m_frame(other.m_frame), m_ticksLeft(other.m_ticksLeft)
{
}

aSprite& aSprite::operator=(const aSprite& other)
{
    if (this != &other) {
        m_frames = other.m_frames;
        m_frame = other.m_frame;
        m_ticksLeft = other.m_ticksLeft;
    }
    return *this;
}

aSprite::~aSprite() = default;

void aSprite::clearFrames()
{
    if (m_frames.use_count() > 1)
        m_frames = std::make_shared<std::vector<Frame>>();
    else
        m_frames->clear();
}

void aSprite::addFrame(i16 ticks, const aImage* image, const aRect16* source)
{
    if (m_frames->size() >= kMaxFrames)
        return;
    Frame frame;
    frame.ticks = ticks;
    if (source)
        frame.source = *source;
    frame.hidden = 0;
    if (image)
        frame.image = std::make_unique<aImage>(*image);
    m_frames->push_back(std::move(frame));
    firstFrame();
}

void aSprite::setFramesFromGrid(const aImage* image, const aRect16* area, int frameWidth, int frameHeight, int count)
{
    clearFrames();
    if (!image)
        return;
    const aRect16 cut = area ? *area : aRect16{0, 0, image->width(), image->height()};
    // A frame size of 0 would divide by zero below, and a row without one whole frame would
    // cut nothing sensible; a size beyond 16 bits does not fit a source rectangle.
    if (frameWidth < 1 || frameHeight < 1 || frameWidth > 65535 || frameHeight > 65535)
        return;
    const int perRow = cut.width / frameWidth;
    if (perRow < 1)
        return;
    const int frames = std::min(count, static_cast<int>(kMaxFrames));
    for (int i = 0; i < frames; ++i) {
        // Far rows may pass 16-bit coordinates: they wrap, as every aRect16 edge does.
        const i64 x = cut.x + static_cast<i64>(i % perRow) * frameWidth;
        const i64 y = cut.y + static_cast<i64>(i / perRow) * frameHeight;
        const aRect16 source{static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(frameWidth),
            static_cast<u16>(frameHeight)};
        addFrame(1, image, &source);
    }
}

const aSprite::Frame* aSprite::current() const
{
    return m_frame < m_frames->size() ? &(*m_frames)[m_frame] : nullptr;
}

void aSprite::draw(const aVector2& position, u32 color, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    const Frame* frame = current();
    if (!frame || frame->hidden || !frame->image)
        return;
    frame->image->draw(&position, &frame->source, color, scale, angle, centre, true);
}

void aSprite::drawAt(int x, int y, u32 color, const aVector2* scale, float angle, const aVector2* centre) const
{
    draw(aVector2{static_cast<float>(x), static_cast<float>(y)}, color, scale, angle, centre);
}

void aSprite::setFrame(u16 index, i16 ticks)
{
    if (index >= m_frames->size())
        return;
    m_frame = index;
    m_ticksLeft = static_cast<u16>(ticks != 0 ? ticks : (*m_frames)[index].ticks);
}

void aSprite::firstFrame()
{
    if (!m_frames->empty())
        setFrame(0, 0);
}

void aSprite::lastFrame()
{
    if (!m_frames->empty())
        setFrame(static_cast<u16>(m_frames->size() - 1), 0);
}

bool aSprite::stepForward()
{
    const std::size_t count = m_frames->size();
    if (count == 0)
        return false;
    if (m_ticksLeft > 0)
        --m_ticksLeft;
    if (m_ticksLeft != 0)
        return false;
    m_frame = m_frame + 1u < count ? static_cast<u16>(m_frame + 1) : 0;
    m_ticksLeft = static_cast<u16>((*m_frames)[m_frame].ticks);
    return true;
}

bool aSprite::stepBackward()
{
    const std::size_t count = m_frames->size();
    if (count == 0)
        return false;
    if (m_ticksLeft > 0)
        --m_ticksLeft;
    if (m_ticksLeft != 0)
        return false;
    m_frame = m_frame > 0 && m_frame <= count ? static_cast<u16>(m_frame - 1) : static_cast<u16>(count - 1);
    m_ticksLeft = static_cast<u16>((*m_frames)[m_frame].ticks);
    return true;
}

i16 aSprite::getFrameTicks() const
{
    const Frame* frame = current();
    return frame ? frame->ticks : 0;
}

u16 aSprite::getWidth() const
{
    const Frame* frame = current();
    return frame ? frame->source.width : 0;
}

u16 aSprite::getHeight() const
{
    const Frame* frame = current();
    return frame ? frame->source.height : 0;
}

u32 aSprite::getPixel(int x, int y) const
{
    const Frame* frame = current();
    if (!frame || !frame->image)
        return 0;
    return frame->image->getPixel(frame->source.x + x, frame->source.y + y);
}

bool aSprite::isFirstFrame() const { return !m_frames->empty() && m_frame == 0; }

bool aSprite::isLastFrame() const { return !m_frames->empty() && m_frame == m_frames->size() - 1; }

// ---------------------------------------------------------------------------------------------
// Animations

aAnim::aAnim() = default;

aAnim::aAnim(const aAnim& other) : aSprite(other) { copyState(other); }

aAnim& aAnim::operator=(const aAnim& other)
{
    if (this != &other) {
        aSprite::operator=(other);
        copyState(other);
    }
    return *this;
}

aAnim::~aAnim() = default;

void aAnim::copyState(const aAnim& other)
{
    m_frameTime = other.m_frameTime;
    m_accumulated = other.m_accumulated;
    initialMode = other.initialMode;
    m_mode = other.m_mode;
    stopped = other.stopped;
    setFrame(other.getFrame(), 0);
}

void aAnim::setFrameTime(float t)
{
    if (!(t > 0))
        a_log("%s: %s %s", "aAnim::setFrameTime", "t>0", a_source_location(__FILE__, __LINE__));
    m_frameTime = t;
}

void aAnim::play()
{
    m_mode = initialMode;
    m_accumulated = 0;
    stopped = false;
}

bool aAnim::stepOnce()
{
    const bool backwards = (m_mode & kBackwards) != 0;
    // A frame with 1 tick left - or 0, from a frame of 0 ticks - is left by the next step: at
    // the end of the run that step would leave the end.
    if ((backwards ? isFirstFrame() : isLastFrame()) && getTicksLeft() <= 1) {
        if (m_mode & kPingPong) {
            // Turn without changing the frame, so the end frame stays one frame time longer.
            m_mode = backwards ? (m_mode & ~kBackwards) : (m_mode | kBackwards);
            if (!(m_mode & kLoop))
                m_mode &= ~kPingPong;  // turn once only
            return true;
        }
        if (!(m_mode & kLoop)) {
            stopped = true;
            return false;
        }
    }
    if (backwards)
        stepBackward();
    else
        stepForward();
    return true;
}

void aAnim::advance(u64 steps)
{
    const u16 count = getFrameCount();
    if (count == 0)
        return;  // steps on an empty list change nothing
    // A looping run repeats: the state right after its first frame change or turn comes back
    // after one period, and whole periods are skipped. A run without kLoop ends within one pass
    // out and one back. No state recurs after more events than a period can hold; should one
    // fail to, the rest of the steps is dropped rather than walked.
    struct State {
        u16 frame, ticksLeft;
        i32 mode;
        bool operator==(const State&) const = default;
    };
    const u32 maxEvents = 4u * count + 16;
    bool tracking = false, reduced = false;
    State anchor{};
    u64 sinceAnchor = 0;
    u32 events = 0;
    while (steps > 0) {
        const u16 ticksLeft = getTicksLeft();
        if (ticksLeft > 1) {
            // Steps that only count a tick down: no end check applies to them.
            const u64 ticks = std::min<u64>(steps, ticksLeft - 1u);
            setTicksLeft(static_cast<u16>(ticksLeft - ticks));
            steps -= ticks;
            sinceAnchor += ticks;
            continue;
        }
        if (!stepOnce())
            return;
        --steps;
        ++sinceAnchor;
        if (!(m_mode & kLoop) || reduced)
            continue;
        const State now{getFrame(), getTicksLeft(), m_mode};
        if (!tracking) {
            tracking = true;
            anchor = now;
            sinceAnchor = 0;
        } else if (now == anchor) {
            steps %= sinceAnchor;
            reduced = true;
        } else if (++events > maxEvents) {
            return;
        }
    }
}

void aAnim::update(float dt)
{
    if (stopped || std::isnan(dt))
        return;
    m_accumulated += dt;
    if (std::isnan(m_accumulated))
        m_accumulated = 0;  // owed and due infinities cancel; NaN would freeze the animation
    if (!(m_frameTime > 0)) {
        // No frame time to measure the time by: at most one step, and nothing kept.
        if (m_frameTime <= m_accumulated)
            stepOnce();
        m_accumulated = 0;
        return;
    }
    for (int step = 0; m_frameTime <= m_accumulated; ++step) {
        if (step == kMaxSingleSteps) {
            // Many frame times at once (or a time so large that subtracting one changes nothing):
            // take the whole ones in bulk and keep the fraction.
            const double whole = std::floor(static_cast<double>(m_accumulated) / m_frameTime);
            const float rest = std::isfinite(m_accumulated)
                ? static_cast<float>(std::fmod(static_cast<double>(m_accumulated), m_frameTime))
                : 0.0f;
            m_accumulated = rest < m_frameTime ? rest : 0.0f;
            // Beyond 2^40 steps every run has ended or come round again many times.
            constexpr double kMostSteps = 1099511627776.0;
            advance(static_cast<u64>(std::min(whole, kMostSteps)));
            return;
        }
        m_accumulated -= m_frameTime;
        if (!stepOnce())
            return;
    }
}
