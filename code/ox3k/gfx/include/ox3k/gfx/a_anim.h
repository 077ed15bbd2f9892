// Sprites and frame animations.
//
// aSprite is a list of frames, each a rectangle of an aImage shown for a number of ticks, with a
// current frame and the ticks left on it. aAnim adds timing: every frame time it takes one step
// through the frames, forwards or backwards, once, looping or ping-pong.
//
// Copies are cheap: sprites share one frame list (and the image handles in it) until one of them
// rebuilds its frames with clearFrames or setFramesFromGrid. addFrame appends to the list the
// sprite holds, shared or not. Owners keep template animations and hand each user a copy, which
// shares the frames and has its own timing.
//
// Nothing fails: out-of-range frame indexes are ignored, an empty sprite draws nothing and reads
// 0 everywhere. Main thread only; the sharing of frame lists is not locked.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"
#include "ox3k/util/a_root.h"

#include <memory>
#include <vector>

class aSprite : public aRoot {
public:
    // One frame: a rectangle of an image shown for a number of steps.
    struct Frame {
        // Steps the frame lasts; 0 is left at the first step, like 1. A negative number is taken
        // as a 16-bit unsigned count (-1 lasts 65535 steps).
        i16 ticks = 0;
        aRect16 source;  // in the image's texels
        i16 hidden = 0;  // non-zero: drawing skips the frame
        // A handle of its own on the picture (sharing its texture), or null.
        std::unique_ptr<aImage> image;

        Frame() = default;
        // Copies hold a copy of the image handle.
        Frame(const Frame& other);
        Frame& operator=(const Frame& other);
        Frame(Frame&&) noexcept = default;
        Frame& operator=(Frame&&) noexcept = default;
        ~Frame() = default;
    };

    // The most frames a list holds: frame numbers and counts are 16-bit. Frames beyond it are
    // not added.
    static constexpr u16 kMaxFrames = 65535;

    // An empty list of its own, frame 0 current with 0 ticks left.
    aSprite();
    // Shares the other's frame list and takes its current frame and ticks left.
    aSprite(const aSprite& other);
    // Lets go of its own list (freed with its frames and image handles when no other sprite holds
    // it), then as the copy constructor. Assigning a sprite to itself changes nothing.
    aSprite& operator=(const aSprite& other);
    ~aSprite() override;

    // Empties the frame list: a list held by this sprite alone loses its frames, a shared list is
    // left to the others and this sprite takes a new empty one. Current frame and ticks left stay
    // as they were (every getter reads 0 while the list is empty).
    void clearFrames();
    // Appends a visible frame (a copy of the image handle, or none for null; a null source is the
    // empty rectangle) and makes frame 0 current with its ticks. Nothing once the list holds
    // kMaxFrames frames.
    void addFrame(i16 ticks, const aImage* image, const aRect16* source);
    // Replaces the frames with count equal frames of frameWidth x frameHeight texels cut from the
    // image, each lasting 1 tick: left to right in rows as wide as the area (the image's width at
    // (0, 0) when area is null), the rows running downwards as far as count needs (the area's
    // height is not consulted). The frames are cleared first; nothing more is added for a null
    // image, a frame width or height below 1 or above 65535, or a frame wider than the area.
    // At most kMaxFrames frames.
    void setFramesFromGrid(const aImage* image, const aRect16* area, int frameWidth, int frameHeight, int count);

    // Draws the current frame's rectangle of its image with its top-left corner at the position,
    // through aImage::draw as a part of a larger picture (scale and centre: null for none; angle
    // in radians). Nothing for an empty list, a hidden frame or a frame without image. Between
    // the graph server's beginScene and endScene.
    void draw(const aVector2& position, u32 color = 0xFFFFFFFF, const aVector2* scale = nullptr,
        float angle = 0, const aVector2* centre = nullptr) const;
    // draw at integer coordinates (the mouse cursor).
    void drawAt(int x, int y, u32 color = 0xFFFFFFFF, const aVector2* scale = nullptr, float angle = 0,
        const aVector2* centre = nullptr) const;

    // Makes the frame current with the given ticks left (0: the frame's own ticks). Ignored for an
    // empty list or an index past the last frame.
    void setFrame(u16 index, i16 ticks);
    // The first, or the last, frame becomes current with its own ticks; nothing for an empty list.
    void firstFrame();
    void lastFrame();
    // One step: one tick less on the current frame; when none is left, the next frame (the first
    // after the last) becomes current with its own ticks and the result is true. False, and
    // nothing, for an empty list.
    bool stepForward();
    // The mirror of stepForward: the previous frame, the last before the first.
    bool stepBackward();

    u16 getFrame() const { return m_frame; }
    u16 getFrameCount() const { return static_cast<u16>(m_frames->size()); }
    // The current frame's own ticks (0 for an empty list).
    i16 getFrameTicks() const;
    u16 getTicksLeft() const { return m_ticksLeft; }
    // The size of the current frame's rectangle (0 for an empty list).
    u16 getWidth() const;
    u16 getHeight() const;
    // The pixel (ARGB) of the current frame's image at (x, y) counted from the frame's top-left
    // corner, for hit tests; 0 for an empty list, a frame without image or outside the texture.
    u32 getPixel(int x, int y) const;
    // Whether frame 0, or the last frame, is current (false for an empty list).
    bool isFirstFrame() const;
    bool isLastFrame() const;

protected:
    // The current frame, or null when the list is empty (or the index is stale because another
    // holder of a shared list added frames after this one emptied it).
    const Frame* current() const;
    void setTicksLeft(u16 ticks) { m_ticksLeft = ticks; }

private:
    std::shared_ptr<std::vector<Frame>> m_frames;  // never null
    u16 m_frame = 0;
    u16 m_ticksLeft = 0;
};

// A sprite stepped by time: one step per frame time, in the direction and with the repetition of
// its mode. Mode bits: kLoop repeats, kBackwards runs towards frame 0, kPingPong turns at the end
// (once without kLoop). By initial mode: 0 plays forward once and stops on the last frame, 1 loops
// forward, 2 plays backwards once and stops on frame 0, 3 loops backwards, 4 plays forward, turns,
// plays back and stops on frame 0, 5 ping-pongs for ever, 6 is 4 starting backwards and stops on
// the last frame, 7 ping-pongs for ever starting backwards. An end frame is shown one frame time
// longer at a turn.
class aAnim : public aSprite {
public:
    static constexpr i32 kLoop = 1;
    static constexpr i32 kBackwards = 2;
    static constexpr i32 kPingPong = 4;

    // The most steps one update takes one by one; more due steps are taken in bulk, with the same
    // result, so a huge time costs no more than one pass through the frames or two.
    static constexpr int kMaxSingleSteps = 64;

    // An empty sprite, frame time 0.025 s, initial mode kLoop, stopped.
    aAnim();
    // Share the other's frames, then copyState.
    aAnim(const aAnim& other);
    aAnim& operator=(const aAnim& other);
    ~aAnim() override;

    // Takes the other's frame time, accumulated time, initial mode, mode and stopped flag, then
    // makes the other's current frame current with that frame's full ticks (ignored when this
    // list has no such frame).
    void copyState(const aAnim& other);
    // Seconds per step. Should be above 0: otherwise "aAnim::setFrameTime: t>0 (file, line n)" is
    // logged and t is stored all the same (each update then takes at most one step).
    void setFrameTime(float t);
    // Starts a run: mode = initialMode, no accumulated time, not stopped. The current frame stays;
    // call firstFrame or setFrame first to restart from the beginning.
    void play();
    // Adds dt seconds and takes one step per whole frame time, keeping the rest for the next
    // update; nothing while stopped. A run without kLoop that reaches its end stops on its end
    // frame. With a frame time not above 0 an update takes at most one step and keeps no time.
    // A dt that is not a number is ignored; a negative dt is owed by later updates.
    void update(float dt);

    float getFrameTime() const { return m_frameTime; }
    float getAccumulatedTime() const { return m_accumulated; }
    // The mode bits in force: 0 until the first play, then initialMode as changed by turns.
    i32 getMode() const { return m_mode; }

    // True from construction until play, and again once a run without kLoop has ended.
    bool stopped = true;
    // The mode the next play starts with; the owner sets it.
    i32 initialMode = kLoop;

private:
    // One step of update; false when the run ended on it (stopped is then set).
    bool stepOnce();
    // Takes that many steps as update would, without visiting every tick.
    void advance(u64 steps);

    float m_frameTime = 0.025f;
    float m_accumulated = 0;
    i32 m_mode = 0;
};
