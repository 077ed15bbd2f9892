// CResManager: the resource hub of the game. It is the one place where shared resources are
// loaded and the one way to the game's resource managers: the engine's image, sound and music
// managers, its text tables and its advanced-animation manager (all owned by the engine object),
// and the game's own particle prototypes and sprite animations (owned here).
//
// Loading is time-sliced on the main thread. The caller clears the queues (ClearTasks), queues
// lists on the managers, calls PrepareLoading, then LoadStep once per frame until
// IsLoadingDone. A step loads files for about kStepBudgetMs milliseconds: the music first, then
// the images, then the sounds, each beginning only when the one before has no file left (and,
// within a step, only while its first file is predicted to fit in what is left of the budget);
// in the step in which the sounds run out it also reads every queued particle definition,
// animation file and advanced animation at once, outside the budget. A sound is decoded a piece
// at a time (a fifth of a second of it, a few milliseconds), and so is a picture (a band of about
// 64K pixels, decoded and sent to the device), so a large one spreads over steps and such a step
// ends at most one piece past its budget; a music track loads whole, which only reads its file
// and decodes as it plays. Progress is weighted: each queued image, sound and music file weighs
// its type's factor x max(file size, 1024 bytes) (an unregistered type its size in bytes), and
// each loaded file adds its own weight (the list of weights is built in loading order, music,
// images, sounds, and a loaded file takes the one at its front; a sound or picture loading in
// pieces adds its weight share by share, and leaves the list when done). GetProgress is the
// weight loaded over the weight queued, and 1 when nothing weighed was queued.
//
// While it lives it is the CResManager singleton (aSingleton); it gets the engine's services
// from the engine object given to it, which must have started its graphics, sound and resources
// (a service not started is left out: its loading is skipped and its accessor gives null). It
// must go before the engine's services stop. Main thread only.
#pragma once

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/util/a_base_manager.h"
#include "ox3k/util/a_singleton.h"
#include "spygame/base/anim_manager.h"
#include "spygame/base/particle_manager.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

class aAdvAnimManager;
class aEngine;
class aImageManager;
class aLocaleServer;
class aMusicManager;
class aParticleSystem;
class aSoundManager;

class CResManager : public aSingleton<CResManager> {
public:
    static constexpr const char* ms_ClassName = "CResManager";
    // Milliseconds of loading per step.
    static constexpr u32 kStepBudgetMs = 100;
    // The texture group particle definitions look their pictures up in.
    static constexpr const char* kParticleTextureGroup = "particles";

    // Called with the name of every item an image, sound, music or particle manager loads.
    using ItemHook = std::function<void(const std::string& name)>;

    // Becomes the singleton; links the particle and animation managers (and the engine's
    // advanced-animation manager) to the engine's image manager, registers the loading weights
    // of the file types and hooks itself to the managers' item-loaded callbacks.
    explicit CResManager(aEngine& engine);
    // Unhooks itself from the engine's managers and drops the particle prototypes and the
    // animations; clears the singleton.
    ~CResManager();

    // Empties the queue of every manager: images, sounds, music, particles, animations and
    // advanced animations.
    void ClearTasks();
    // Weighs what is queued and starts a loading: nothing loaded, not done.
    void PrepareLoading();
    // One frame of loading (see the file comment).
    void LoadStep();
    // The tick count (aTimer::tickCount) the last LoadStep (or BeginStep) started at: what its
    // budget is counted from.
    u32 GetStepStart() const { return m_stepStart; }
    // Other loading work (an investigation read or built a room at a time) is held to a loading
    // step's budget between BeginStep and EndStep: a step of its own that begins now, or, with
    // afterLoadStep, the rest of the last LoadStep's.
    void BeginStep(bool afterLoadStep = false);
    void EndStep() { m_stepOpen = false; }
    // Between BeginStep and EndStep: the step has not yet spent its kStepBudgetMs (on a clock that
    // stands still within a frame it never does). Outside them there is no budget: true.
    bool HasStepTimeLeft() const;
    // The pieces of other work a step is held to its budget by, each begun only while it has time
    // left: a room read, a room built, the personages made, a personage's scripts read (the
    // location map's of every personage at once, or one room's of one personage).
    enum StepWork : int { kRoomRead, kRoomBuilt, kPersonagesMade, kScriptsRead, kStepWorkKinds };
    // HasStepTimeLeft, asked before a piece of the kind: when there is time left, the piece begins
    // now, and is counted (GetWorkBegun) with the tick count it began at (GetLastWorkBegan), so
    // that a loading's log can tell what each frame did.
    bool BeginWork(StepWork kind);
    // The pieces of the kind begun through BeginWork since the hub was made.
    std::size_t GetWorkBegun(StepWork kind) const { return m_workBegun[kind]; }
    // The tick count the last piece begun through BeginWork began at (0 before the first).
    u32 GetLastWorkBegan() const { return m_lastWorkBegan; }
    // Weight loaded over weight queued; 1 when the weight queued is 0.
    float GetProgress() const;
    // The definitions of the current loading have been read. False from PrepareLoading on.
    bool IsLoadingDone() const { return m_loadingDone; }
    float GetTotalWeight() const { return m_totalWeight; }
    // How many weighed files (images, sounds, music) of the current loading are still to load (a
    // sound half decoded among them).
    std::size_t GetFilesLeft() const { return m_weights.size(); }
    float GetLoadedWeight() const { return m_loadedWeight; }

    // The text of the key in the group's text table; a missing key is logged by the table and
    // gives the empty text.
    std::u16string GetString(const std::string& key, const std::string& group = std::string()) const;
    // The shared particle prototype under name[:group], or null (logged by the particle
    // manager). Copy it to play it, unless sharing it is the point.
    aParticleSystem* GetParticle(const std::string& name, const std::string& group = std::string());

    // The hook called for every loaded item (none by default; an empty function removes it).
    void SetItemHook(ItemHook hook) { m_itemHook = std::move(hook); }

    // The managers, for look-ups by name and group and for queueing.
    aImageManager* GetImageManager() const { return m_images; }
    aSoundManager* GetSoundManager() const { return m_sounds; }
    aLocaleServer& GetTextTable() const { return m_texts; }
    aMusicManager* GetMusicManager() const { return m_music; }
    CParticleManager& GetParticleManager() { return m_particles; }
    CAnimManager& GetAnimManager() { return m_anims; }
    aAdvAnimManager* GetAdvAnimManager() const { return m_advAnims; }
    // The untextured primitive drawer; set its colour before drawing.
    aGDI& GetGDI() { return m_gdi; }

private:
    // The next file of a manager that would begin within the step is predicted to end inside
    // the step's budget.
    bool nextFitsBudget(const aBaseManager::LoadStep& step) const;

    aImageManager* m_images;
    aSoundManager* m_sounds;
    aLocaleServer& m_texts;
    aMusicManager* m_music;
    CParticleManager m_particles;
    CAnimManager m_anims;
    aAdvAnimManager* m_advAnims;
    aGDI m_gdi;
    float m_totalWeight = 0;
    float m_loadedWeight = 0;
    u32 m_stepStart = 0;
    bool m_stepOpen = false;
    std::size_t m_workBegun[kStepWorkKinds] = {};
    u32 m_lastWorkBegan = 0;
    bool m_loadingDone = false;
    std::deque<float> m_weights;
    ItemHook m_itemHook;
};
