// aAdvAnim: an animation described by a definition file. Named blocks of frames are cut from the
// image manager's pictures, and a play list runs blocks one after another, each at its own frame
// rate, direction and loop count; the whole list loops, plays reversed or ping-pongs. Time left
// over when a frame or a block ends flows into the next one, so playback keeps to the clock
// whatever the game's frame rate.
//
// The definition is an ini file (aOptionsFile), sections matched with exact bytes:
//   [_General_]  Width, Height (frame size for AutoFrames; read always, an absent key is logged
//                and reads 0), Speed, NLoops (0 endless), Reverse, PingPong, PixelIndent,
//                AutoStart, ShowStoped: integers, non-zero = true, Speed a decimal.
//   [_Play_]     one play entry per key, in file order: the key names a block, the value holds
//                bracketed parameters, e.g. "Idle=(Fps=12)(NLoops=0)" (Fps, NLoops, Reverse,
//                PingPong; anything else is ignored).
//   [Block]      any other section is a block of that name; its keys, in order: "Texture=<image
//                name>" picks the picture for the frames that follow, "AutoFrames=n" cuts n
//                frames of Width x Height in rows, "Frame=(Disp=x y)(Rect=x y w h)" adds one.
//
// Frame numbers count across the whole play list (block loops included), upwards while playing
// forwards and downwards while playing reversed; a play list with an endless entry has no
// meaningful total.
//
// The manager (aAdvAnimManager) keeps template animations; each user plays its own copy. A copy
// takes everything (settings, state, blocks with their frames) and shares only the pictures,
// which belong to the image manager and must outlive the animation.
//
// Failures are logged and leave an animation that draws nothing; nothing throws. Main thread
// only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class aImageManager;
class aOptionsFile;

namespace advAnim {

// One line of the play list: the block to run and how to run it.
struct PlayEntry {
    std::string block;    // block name, matched with exact bytes
    u32 fps = 30;         // frames per second; 0 holds the block on its first frame
    u32 nLoops = 1;       // passes through the block's frames; 0 endless
    bool reverse = false; // runs the frames last to first (a reversed animation always does)
    bool pingPong = false;// turns round after every pass instead of restarting
};

// A named list of frames and the state of one run through them.
class aAdvAnimBlock {
public:
    // One frame: a rectangle of a picture placed at a displacement in animation space.
    struct Frame {
        aImage* image = nullptr;  // the image manager's picture, not owned; null draws nothing
        aRect16 source;           // texels of the picture
        i32 dispX = 0;
        i32 dispY = 0;
    };

    // The most frames a block holds; AutoFrames and AddFrame add no more (a definition with a
    // zero frame size or a huge count cannot fill memory).
    static constexpr std::size_t kMaxFrames = 65535;

    aAdvAnimBlock() = default;
    // Copies take the frames (sharing the pictures) and the run state.
    aAdvAnimBlock(const aAdvAnimBlock&) = default;
    aAdvAnimBlock& operator=(const aAdvAnimBlock&) = default;
    virtual ~aAdvAnimBlock();

    // Reads the keys of the definition's current section in order (Texture, AutoFrames, Frame;
    // others ignored). Textures are looked up in images (may be null: no picture) in the group;
    // width, height and pixelIndent are the animation's, for AutoFrames.
    void Load(aOptionsFile& definition, aImageManager* images, const std::string& group, i32 width,
        i32 height, bool pixelIndent);
    // Cuts count frames of width x height from the picture, in rows left to right (see
    // AutoFrameRects). Nothing for a count below 1, no picture, or a picture narrower than width
    // or lower than height.
    void AutoFrames(aImage* image, int count, i32 width, i32 height, bool pixelIndent);
    // The rectangles AutoFrames cuts from a picture of imageWidth x imageHeight: from (0, 0)
    // rightwards while another frame starts inside the picture (the last one may reach past its
    // right edge), then down a row (one pixel apart with pixelIndent) until a row would start at
    // or below the bottom. At most kMaxFrames.
    static std::vector<aRect16> AutoFrameRects(int imageWidth, int imageHeight, int count, i32 width, i32 height,
        bool pixelIndent);
    // Appends a frame; false (and nothing) once the block holds kMaxFrames.
    bool AddFrame(aImage* image, const aRect16& source, i32 dispX, i32 dispY);

    // Takes the entry's parameters, the animation's speed and direction, and, when there are
    // frames, starts running from the first frame (the last when running backwards: the
    // animation is reversed or the entry says Reverse). A block without frames stays stopped.
    void Start(const PlayEntry& entry, float speed, bool animationReversed);
    // Gives the block dt seconds (scaled by the speed) and returns the part it did not use, in
    // the caller's unscaled seconds. At most one frame change per call: the left-over belongs to
    // the next frame. A stopped block returns dt; a block at Fps 0 or speed 0 holds its frame and
    // uses all the time. When the last loop ends the block stops on its end frame.
    float Update(float dt);
    // Draws the current frame at position + displacement x scale (scale null: 1, 1), through
    // aImage::draw as a part of a larger picture. Nothing without a frame or a picture.
    void Draw(const aVector2* position, u32 color, const aVector2* scale, float angle, const aVector2* centre) const;
    // Follows the animation's direction: when the flag changes while running, the direction
    // flips on the spot (the time within the frame is kept).
    void SetReverse(bool animationReversed);
    // Jumps a running, non-endless block to its frame number m (counted as GetFrameNumber counts:
    // loops included, in the order the block plays them), restarting the frame's time. The loop
    // and direction are those the block would have there when playing from Start. False when not
    // running, endless, or m is past NLoops x frame count.
    bool SetFrame(u32 m);
    // NLoops x frame count (wrapping in 32 bits), or 0xFFFFFFFF for an endless entry.
    u32 GetTotalFrames(const PlayEntry& entry) const;
    // Frames shown since Start: frame count x loops done + the position within the loop.
    u32 GetFrameNumber() const;
    // The current frame's pixel (ARGB) at the point of animation space, 0 outside the frame or
    // without picture; coordinates are taken as 16-bit values.
    u32 GetPixel(int x, int y) const;

    // The current frame, or null when there is none.
    const Frame* currentFrame() const;
    const std::vector<Frame>& frames() const { return m_frames; }
    bool isRunning() const { return m_running; }
    bool isBackwards() const { return m_backwards; }
    u32 currentFrameIndex() const { return m_current; }
    u32 loopsDone() const { return m_loopsDone; }
    // Seconds within the current frame: up from 0 forwards, down from the duration backwards.
    float time() const { return m_time; }
    float frameDuration() const { return m_duration; }

private:
    // Puts the block on the first frame of a loop in its current direction.
    void restartLoop();
    // Whether loop number `loop` (from 0) runs backwards when playing from Start.
    bool loopRunsBackwards(u32 loop) const;

    std::vector<Frame> m_frames;
    u32 m_fps = 30;
    u32 m_nLoops = 1;
    bool m_reverse = false;
    bool m_pingPong = false;
    float m_speed = 1.0f;
    bool m_animationReversed = false;
    bool m_running = false;
    bool m_backwards = false;
    u32 m_current = 0;
    float m_time = 0;
    float m_duration = 1.0f / 30;
    u32 m_loopsDone = 0;
};

} // namespace advAnim

class aAdvAnim {
public:
    using PlayEntry = advAnim::PlayEntry;
    using Block = advAnim::aAdvAnimBlock;

    // Splits a definition value into plain text and bracketed parameters "(Name=value)". The
    // text is scanned from the left: up to the next '(' is plain text, from there to the next
    // ')' a parameter, named by its text before the first '=' and valued by the rest (no '=':
    // the whole text is the name, the value empty). Names and values are not trimmed, so
    // "( Fps=12)" names " Fps"; empty pieces are dropped and plain pieces that then meet are
    // joined; a '(' without a ')' ends the scan.
    class ParamTokenizer {
    public:
        struct Token {
            bool parameter = false;  // false: plain text, held in name
            std::string name;
            std::string value;
        };
        explicit ParamTokenizer(std::string_view text);
        const std::vector<Token>& tokens() const { return m_tokens; }

    private:
        std::vector<Token> m_tokens;
    };

    // The most steps (frame changes and passed-over entries) one Update takes. Time still left
    // then is dropped, so a huge time step, a tiny frame duration (a huge or negative Fps reads
    // as a huge unsigned rate) or an absurd speed cannot stall the caller.
    static constexpr int kMaxStepsPerUpdate = 10000;

    // Empty: no blocks, no play list, speed 1, one pass, not playing.
    aAdvAnim() = default;
    // Copies take everything and then play independently; only the pictures are shared.
    aAdvAnim(const aAdvAnim&) = default;
    aAdvAnim& operator=(const aAdvAnim&) = default;
    virtual ~aAdvAnim();

    // Reads the definition file (an alias name) and stands the animation ready on its first
    // frame, playing when the file says AutoStart. A missing file logs "aAdvAnim::Load(). File
    // '<path>' not exist!" and returns false. Texture names are looked up in images (may be
    // null) under the group. The name becomes the file name without folder and extension.
    bool Load(const std::string& path, aImageManager* images, const std::string& group);
    // Load from a definition already read (from memory or a file): replaces the blocks, play list
    // and settings, then as Load. The definition's section and key cursors are moved.
    void LoadDefinition(aOptionsFile& definition, const std::string& name, aImageManager* images,
        const std::string& group);

    // Starts from the beginning of the play list (its end when reversed). Nothing for an empty
    // play list.
    void Play();
    // Plays dt seconds, through as many frames and entries as the time covers (at most
    // kMaxStepsPerUpdate steps). Nothing when not playing, when paused, or for a dt of 0 or
    // one that is not finite. A play list with no frame at all stops at the end of its pass.
    void Update(float dt);
    // Draws the current frame while playing (paused included), or also when stopped with
    // ShowStoped (see aAdvAnimBlock::Draw). Position null: (0, 0).
    void Draw(const aVector2* position, u32 color = 0xFFFFFFFF, const aVector2* scale = nullptr, float angle = 0,
        const aVector2* centre = nullptr) const;
    // Playing and not paused.
    bool IsPlaying() const { return m_playing && !m_paused; }
    // Sets the direction of the whole animation; while playing, the current block turns round.
    void SetReverse(bool reverse);
    // Jumps to the frame number n of the play list and starts the entry holding it. False when
    // not playing, n is negative or not below the total, or an endless entry comes before it.
    bool SetFrame(i32 n);
    // The block of the current play entry, or null when there is none.
    Block* GetCurrentBlock();
    const Block* GetCurrentBlock() const;
    // The current frame's pixel (ARGB) at a point of animation space; 0 outside the frame.
    u32 GetPixel(int x, int y) const;
    // The current frame's rectangle in animation space (displacement, source size); false when
    // there is no current block or frame.
    bool GetFrameRect(aRect16& out) const;

    const std::string& name() const { return m_name; }
    i32 width() const { return m_width; }
    i32 height() const { return m_height; }
    float speed() const { return m_speed; }
    i32 loops() const { return m_loops; }
    bool reverse() const { return m_reverse; }
    bool pingPong() const { return m_pingPong; }
    // Whether the direction flips at the end of each pass; a change while playing takes effect
    // at the end of the current pass (a saved animation restores its flag this way).
    void setPingPong(bool pingPong) { m_pingPong = pingPong; }
    bool pixelIndent() const { return m_pixelIndent; }
    bool showWhenStopped() const { return m_showWhenStopped; }
    // Sum of the entries' block totals; each endless entry adds -1.
    i32 totalFrames() const { return m_totalFrames; }
    i32 frameNumber() const { return m_frameNumber; }
    bool playing() const { return m_playing; }
    bool paused() const { return m_paused; }
    // A paused animation keeps its state and still draws.
    void setPaused(bool paused) { m_paused = paused; }
    u32 currentEntry() const { return m_entry; }
    u32 passes() const { return m_passes; }
    bool backwards() const { return m_backwards; }
    const std::map<std::string, Block>& blocks() const { return m_blocks; }
    const std::vector<PlayEntry>& playList() const { return m_playList; }

protected:
    // Hooks for derived animations; they do nothing here.
    // The frame number changed.
    virtual void OnFrameChange() {}
    // Playback moved into a play entry and started its block.
    virtual void OnBlockStart() {}
    // A pass through the play list ended.
    virtual void OnPlayListEnd() {}

private:
    void readGeneral(aOptionsFile& definition);
    void readPlayList(aOptionsFile& definition);
    Block* blockOf(const PlayEntry& entry);
    bool hasAnyFrame() const;
    void stepFrameNumber();

    std::string m_name;
    float m_speed = 1.0f;
    i32 m_loops = 1;
    bool m_reverse = false;
    bool m_pingPong = false;
    bool m_pixelIndent = false;
    i32 m_width = 0;
    i32 m_height = 0;
    bool m_playing = false;
    bool m_paused = false;
    bool m_showWhenStopped = false;
    bool m_autoStart = false;
    i32 m_totalFrames = 0;
    i32 m_frameNumber = 0;
    u32 m_entry = 0;
    u32 m_passes = 0;
    bool m_backwards = false;
    // Playback moved to another entry whose block has not been started yet.
    bool m_entryChanged = false;
    std::map<std::string, Block> m_blocks;
    std::vector<PlayEntry> m_playList;
};
