#include "spygame/base/loading_log.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"

namespace {

// More items than a frame of the demo loads: the hook then never allocates.
constexpr std::size_t kItemTimesReserved = 256;

} // namespace

CLoadingLog::CLoadingLog(CResManager& hub, const CResLoader& loader)
    : m_hub(hub)
    , m_loader(loader)
{
}

CLoadingLog::~CLoadingLog()
{
    if (m_hooked)
        m_hub.SetItemHook({});
}

void CLoadingLog::Start()
{
    m_frames = 0;
    m_itemTimes.clear();
    m_itemTimes.reserve(kItemTimesReserved);
    m_hub.SetItemHook([this](const std::string&) { m_itemTimes.push_back(aTimer::tickCount()); });
    m_hooked = true;
}

void CLoadingLog::BeginFrame()
{
    m_filesBefore = m_hub.GetFilesLeft();
    for (int kind = 0; kind < CResManager::kStepWorkKinds; ++kind)
        m_workBefore[kind] = m_hub.GetWorkBegun(static_cast<CResManager::StepWork>(kind));
    m_itemTimes.clear();
    m_frameClock.reset();
    m_processorBefore = aTimer::processorMicroseconds();
}

void CLoadingLog::EndFrame(bool last)
{
    const u64 work = (aTimer::processorMicroseconds() - m_processorBefore) / 1000;
    const u64 ms = m_frameClock.getElapsedMilliseconds();
    ++m_frames;
    // The weighed files come first among the frame's items (the definitions after them): the
    // last of them began when the one before it was in. Counted from the hub's step, as its
    // budget is: the frame's clock starts a little earlier, and more than a little when the
    // process is preempted in between.
    // (A frame that queues the loading's files loads none of them.)
    const std::size_t left = m_hub.GetFilesLeft();
    const std::size_t files = m_filesBefore > left ? m_filesBefore - left : 0;
    u32 lastBegan = files >= 2 && files <= m_itemTimes.size() ? m_itemTimes[files - 2] - m_hub.GetStepStart() : 0;
    unsigned pieces[CResManager::kStepWorkKinds] = {};
    unsigned allPieces = 0;
    for (int kind = 0; kind < CResManager::kStepWorkKinds; ++kind) {
        const std::size_t begun = m_hub.GetWorkBegun(static_cast<CResManager::StepWork>(kind));
        pieces[kind] = static_cast<unsigned>(begun - m_workBefore[kind]);
        allPieces += pieces[kind];
    }
    // The pieces of reading and building begin after the frame's files.
    if (allPieces > 0)
        lastBegan = m_hub.GetLastWorkBegan() - m_hub.GetStepStart();
    const GUI::Widget* window = m_loader.GetWindow();
    const GUI::Widget* bar = window ? window->GetChild("ProgressBar", true) : nullptr;
    a_log("Loading. Frame %d: %u ms, %u files, %u rooms read, %u rooms built, %u personages made, %u scripts read, the "
          "last begun at %u ms, progress %.3f, bar %u px, work %u ms",
        m_frames, static_cast<unsigned>(ms), static_cast<unsigned>(files), pieces[CResManager::kRoomRead],
        pieces[CResManager::kRoomBuilt], pieces[CResManager::kPersonagesMade], pieces[CResManager::kScriptsRead],
        static_cast<unsigned>(lastBegan), static_cast<double>(m_loader.GetProgress()),
        bar ? static_cast<unsigned>(bar->GetArea().width) : 0u, static_cast<unsigned>(work));
    if (!last)
        return;
    if (m_hooked)
        m_hub.SetItemHook({});
    m_hooked = false;
    const aImageManager* images = m_hub.GetImageManager();
    const aSoundManager* sounds = m_hub.GetSoundManager();
    const aMusicManager* music = m_hub.GetMusicManager();
    const aAdvAnimManager* advAnims = m_hub.GetAdvAnimManager();
    a_log("Loaded in %d frames: %u images, %u sounds, %u music tracks, %u particle systems, %u animations, %u advanced "
          "animations",
        m_frames, images ? static_cast<unsigned>(images->GetCount()) : 0u,
        sounds ? static_cast<unsigned>(sounds->GetCount()) : 0u, music ? static_cast<unsigned>(music->GetTrackCount()) : 0u,
        static_cast<unsigned>(m_hub.GetParticleManager().GetCount()), static_cast<unsigned>(m_hub.GetAnimManager().GetCount()),
        advAnims ? static_cast<unsigned>(advAnims->GetCount()) : 0u);
}
