#include "spygame/base/res_manager.h"

#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_timer.h"

namespace {

// Files below this size weigh as much as one of this size: opening a file costs something.
constexpr u32 kMinimumWeighedSize = 1024;

struct ExtensionWeight {
    const char* extension;
    float factor;
};

// Loading cost per byte of each file type, relative to one another.
constexpr ExtensionWeight kImageWeights[] = {
    {"png", 15.230181f}, {"jpg", 40.593037f}, {"jng", 126.943245f}, {"bmp", 17.628851f}};
constexpr ExtensionWeight kSoundWeights[] = {{"ogg", 90.618645f}, {"mp3", 38.645351f}, {"wav", 2.711985f}};
constexpr ExtensionWeight kMusicWeights[] = {{"ogg", 8.430028f}, {"mp3", 1.0f}, {"wav", 2.622646f}};
constexpr ExtensionWeight kParticleWeights[] = {{"psys", 1.0f}};

template <std::size_t N>
void registerWeights(aBaseManager* manager, const ExtensionWeight (&weights)[N])
{
    if (!manager)
        return;
    for (const ExtensionWeight& weight : weights)
        manager->SetExtWeight(weight.extension, weight.factor, kMinimumWeighedSize);
}

bool finished(const aBaseManager* manager) { return !manager || manager->IsTaskRunFinished(); }

} // namespace

CResManager::CResManager(aEngine& engine)
    : aSingleton(this)
    , m_images(engine.images())
    , m_sounds(engine.sounds())
    , m_texts(engine.locale())
    , m_music(engine.music())
    , m_advAnims(engine.advAnims())
    , m_gdi(engine.graph())
{
    m_particles.SetImageManager(m_images, kParticleTextureGroup);
    m_anims.SetImageManager(m_images);
    if (m_advAnims)
        m_advAnims->SetImageManager(m_images);

    registerWeights(m_images, kImageWeights);
    registerWeights(m_sounds, kSoundWeights);
    registerWeights(m_music, kMusicWeights);
    registerWeights(&m_particles, kParticleWeights);
    const auto onItem = [this](const std::string& name) {
        if (m_itemHook)
            m_itemHook(name);
    };
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_images), static_cast<aBaseManager*>(m_sounds),
             static_cast<aBaseManager*>(m_music), static_cast<aBaseManager*>(&m_particles)})
        if (manager)
            manager->SetCallback(onItem);
}

CResManager::~CResManager()
{
    // The engine's managers outlive the hub: they must not call back into it.
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_images), static_cast<aBaseManager*>(m_sounds),
             static_cast<aBaseManager*>(m_music)})
        if (manager)
            manager->SetCallback({});
}

void CResManager::ClearTasks()
{
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_images), static_cast<aBaseManager*>(m_sounds),
             static_cast<aBaseManager*>(m_music), static_cast<aBaseManager*>(&m_particles),
             static_cast<aBaseManager*>(m_advAnims)})
        if (manager)
            manager->ClearTasks();
    m_anims.ClearTasks();
}

void CResManager::PrepareLoading()
{
    m_loadedWeight = 0;
    m_loadingDone = false;
    m_weights.clear();
    // In the order the files load, so that each loaded file takes its own weight, and the
    // prediction of a step's time is made with the weight of the file it is about.
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_music), static_cast<aBaseManager*>(m_images),
             static_cast<aBaseManager*>(m_sounds)})
        if (manager)
            manager->GetTasksWeights(m_weights);
    m_totalWeight = 0;
    for (const float weight : m_weights)
        m_totalWeight += weight;
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_images), static_cast<aBaseManager*>(m_sounds),
             static_cast<aBaseManager*>(m_music)})
        if (manager)
            manager->ResetTaskCursor();
}

void CResManager::BeginStep(bool afterLoadStep)
{
    if (!afterLoadStep)
        m_stepStart = aTimer::tickCount();
    m_stepOpen = true;
}

bool CResManager::HasStepTimeLeft() const
{
    return !m_stepOpen || aTimer::tickCount() - m_stepStart < kStepBudgetMs;
}

bool CResManager::BeginWork(StepWork kind)
{
    // One reading of the clock for the answer and the piece's start, so that a piece logged as
    // begun is one that began within the budget.
    const u32 now = aTimer::tickCount();
    if (m_stepOpen && now - m_stepStart >= kStepBudgetMs)
        return false;
    ++m_workBegun[kind];
    m_lastWorkBegan = now;
    return true;
}

void CResManager::LoadStep()
{
    m_stepStart = aTimer::tickCount();
    aBaseManager::LoadStep step{m_stepStart, 0, kStepBudgetMs};
    // Music, images, sounds: each begins when the one before has no file left. One that would
    // begin after another loaded in this step waits for the next step unless its first file is
    // predicted to fit in the budget, by the rule LoadTasksStep goes on by; so a step ends near
    // its budget, not a whole file of each kind past it.
    bool loadedInStep = false;
    for (aBaseManager* manager : {static_cast<aBaseManager*>(m_music), static_cast<aBaseManager*>(m_images),
             static_cast<aBaseManager*>(m_sounds)}) {
        if (finished(manager))
            continue;
        if (loadedInStep && !nextFitsBudget(step))
            break;
        manager->LoadTasksStep(m_weights, step);
        loadedInStep = true;
        if (!manager->IsTaskRunFinished())
            break;
    }
    if (finished(m_music) && finished(m_images) && finished(m_sounds)) {
        m_particles.LoadAllTasks();
        m_anims.RunTasks();
        if (m_advAnims)
            m_advAnims->LoadAllTasks();
        m_loadingDone = true;
    }
    m_loadedWeight += step.done;
    // The shares of files loaded in pieces, summed in floats, need not add up to the total
    // exactly; a finished loading is the full bar.
    if (m_loadingDone)
        m_loadedWeight = m_totalWeight;
}

bool CResManager::nextFitsBudget(const aBaseManager::LoadStep& step) const
{
    const u32 elapsed = aTimer::tickCount() - step.start;
    if (elapsed == 0)
        return true;
    if (step.done == 0)
        return false;  // no rate to predict from
    const float next = m_weights.empty() ? 0.0f : m_weights.front();
    return (next + step.done) / (step.done / static_cast<float>(elapsed)) < static_cast<float>(step.budget);
}

float CResManager::GetProgress() const
{
    // Nothing weighed to load is all of it loaded (and no 0 / 0 for the bar).
    if (!(m_totalWeight > 0))
        return 1.0f;
    return m_loadedWeight / m_totalWeight;
}

std::u16string CResManager::GetString(const std::string& key, const std::string& group) const
{
    return m_texts.getString(key, group);
}

aParticleSystem* CResManager::GetParticle(const std::string& name, const std::string& group)
{
    return m_particles.GetParticle(name, group);
}
