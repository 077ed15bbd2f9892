// cAutoFramesChanging: a sequence of timed effects on a room's items, played one after another:
// fading an item in, cross-fading two items, or fading an item along a curve read from an ini
// section. A close-up room owns one as a member: it adds the effects while it initialises,
// starts the sequence when the player has done the right thing, updates it every frame, reads
// which effect runs and how far it is, and saves and loads its progress with its own record.
// The effects change only their items' alpha and visibility.
//
// Timing: an effect is finished only once its elapsed time exceeds its duration (an effect whose
// elapsed time equals its duration is still running and already shows alpha 255). Each update
// gives its time to the first unfinished effect only; the update that finds every effect finished
// jumps each to its end, stops the sequence and returns the last effect's index, and from then on
// updates return -1.
//
// Alpha: a fade's fraction x becomes the alpha byte trunc(x * 255) mod 256 and replaces the
// alpha of the item's colour (colour set with propagation off).
//
// Mended inputs: a non-finite or negative time step counts as 0; a non-finite or negative
// duration is logged and taken as 0; a fade of duration 0 shows alpha 255 at once; no item
// (null) is faded by nothing. So no NaN reaches an item's colour.
//
// The saved blob (little-endian floats): the sequence's time (-1 when stopped), then each
// effect's elapsed time in list order. It holds no count and no kinds: the owner re-creates the
// same effects in the same order before it loads.
//
// Main thread only.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_interpolator.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class aOptionsFile;
class aSound;
class CSpyItem;

class cAutoFramesChanging {
public:
    // One timed effect on an item (none owned).
    class cEffect {
    public:
        cEffect(CSpyItem* item, float duration, aSound* sound);
        virtual ~cEffect() = default;
        cEffect(const cEffect&) = delete;
        cEffect& operator=(const cEffect&) = delete;

        // Elapsed time above the duration.
        virtual bool IsFinished() const;
        // Moves the effect on by dt (already checked to be finite and not negative).
        virtual void Update(float dt) = 0;
        virtual void Restart();
        virtual void Save(aByteWriter& out) const;
        // Reads the elapsed time; false (the reader failed, nothing changed) when it is cut.
        virtual bool Load(aByteReader& in);

        float GetDuration() const { return m_duration; }
        float GetElapsed() const { return m_elapsed; }
        CSpyItem* GetItem() const { return m_item; }

    protected:
        friend class cAutoFramesChanging;

        float m_duration = 0;
        float m_elapsed = 0;
        aSound* m_sound = nullptr;
        CSpyItem* m_item = nullptr;
    };

    // The item fades in over the duration (its sound is kept, not played).
    class cSimpleFadeShow : public cEffect {
    public:
        using cEffect::cEffect;
        void Update(float dt) override;
        // Elapsed 0, the item visible with alpha 0.
        void Restart() override;
    };

    // Item A fades out while item B fades in; at the end A is hidden with colour 0 (its sound is
    // kept, not played).
    class cDoubleFade : public cEffect {
    public:
        cDoubleFade(CSpyItem* itemA, CSpyItem* itemB, float duration, aSound* sound);
        void Update(float dt) override;
        // Elapsed 0, both items visible with alpha 0.
        void Restart() override;

        CSpyItem* GetItemB() const { return m_itemB; }

    private:
        CSpyItem* m_itemB = nullptr;
    };

    // The item's alpha follows a linear curve of (time in seconds, alpha 0 to 1) knots, with 255
    // from the last knot's time on. Its sound starts on each update that begins at elapsed 0.
    class cFadeInterpolyator : public cEffect {
    public:
        cFadeInterpolyator(CSpyItem* item, aSound* sound);
        void Update(float dt) override;
        // Elapsed 0, the item visible with alpha 0.
        void Restart() override;

        // Adds a knot and makes the duration the latest knot time seen (never below 0).
        void AddKnot(float at, float alpha);
        const aInterpolator<float, 0>& GetInterpolator() const { return m_interpolator; }

    private:
        aInterpolator<float, 0> m_interpolator{aInterpolator<float, 0>::Linear, 1.0f};
    };

    cAutoFramesChanging() = default;
    cAutoFramesChanging(const cAutoFramesChanging&) = delete;
    cAutoFramesChanging& operator=(const cAutoFramesChanging&) = delete;

    // Each appends one effect; the sound (may be null) stays with it.
    void AddSimpleFadeShow(CSpyItem* item, float duration, aSound* sound);
    void AddDoubleFade(CSpyItem* itemA, CSpyItem* itemB, float duration, aSound* sound);
    // A curve fade whose knots are the value lines "time alpha" of the ini's section (which
    // becomes current; keys are ignored). A missing section logs
    // "AddFadeInterpolyator cann't find section: '<section>'" and still appends the effect, of
    // duration 0.
    void AddFadeInterpolyator(CSpyItem* item, const std::string& section, aOptionsFile& ini, aSound* sound);
    // Destroys every effect; the time stays.
    void Clear();

    // Restarts every effect, time 0, then Update(0).
    int Start();
    // The running effect's index, or -1 when stopped (see the timing above).
    int Update(float dt);
    // Every effect moved on by its own duration, then stopped.
    void Finish();
    // 0 for no effect at the index, 1 for a finished effect, else elapsed / duration (1 for a
    // duration of 0).
    float GetEffectProgress(int index) const;

    void Save(aByteWriter& out) const;
    // Reads the blob into the existing effects. A blob cut short, or holding a time that is
    // neither -1 nor a finite number from 0 or an elapsed time that is not a finite number from 0,
    // is logged, fails the reader and changes nothing; false then.
    bool Load(aByteReader& in);
    // The blob as a whole: the same, and a blob longer than the effects need fails as well.
    bool Load(const u8* data, std::size_t size);
    // The blob's size for the effects there are.
    std::size_t GetBlobSize() const { return 4 * (1 + m_effects.size()); }

    std::size_t GetEffectsCount() const { return m_effects.size(); }
    cEffect* GetEffect(std::size_t index) const { return index < m_effects.size() ? m_effects[index].get() : nullptr; }

    // Seconds since the start, -1 when stopped; owners read it to know whether the sequence runs.
    float time = -1;

private:
    std::vector<std::unique_ptr<cEffect>> m_effects;
};
