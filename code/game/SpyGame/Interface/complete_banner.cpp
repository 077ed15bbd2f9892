/*
 * Runs a full-screen banner with a fanfare, a particle effect and an image that grows in and fades
 * out. One state number drives it: 0 is not created, 5 is at rest, and 1 to 4 are the stages,
 * which Update advances by time and Draw turns into scale and alpha. Create has to come before
 * Start, which does nothing in state 0. The length of the sound sets the pace of the stages.
 */
#include "spygame/interface/complete_banner.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/res_manager.h"

#include <algorithm>

namespace {

constexpr const char* kSoundName = "investigation_completed";
constexpr const char* kImageName = "Investigation_complete";
constexpr const char* kEffectName = "inv_complete";
constexpr float kStartScale = 0.33f;
// The additive frame-buffer blend, the colour modulated.
constexpr aGraphServer::BlendMode kAdditiveBlend = 1;

// An alpha byte of a factor 0..1, truncated.
u32 alphaByte(float factor) { return static_cast<u32>(static_cast<int>(factor * 255.0f)) & 0xFF; }

} // namespace

InvestigationCompleteBanner::InvestigationCompleteBanner(const CDialogServices& services) : m_services(services) {}

InvestigationCompleteBanner::~InvestigationCompleteBanner() = default;

void InvestigationCompleteBanner::Create()
{
    if (state != 0)
        return;
    CResManager& resources = m_services.resources;
    sound = nullptr;
    if (aSoundManager* sounds = resources.GetSoundManager())
        sound = sounds->GetSound(kSoundName);
    // Without the sound a fixed length takes its place, so the stages still run.
    duration = sound ? sound->getLength() : kNoSoundDuration;
    state = 5;
    if (resources.GetParticleManager().HasParticle(kEffectName)) {
        if (aParticleSystem* prototype = resources.GetParticle(kEffectName)) {
            // The banner fires and updates its own copy, leaving the shared prototype untouched.
            effect = std::make_shared<aParticleSystem>(*prototype);
            effect->killAll();
        }
    }
}

void InvestigationCompleteBanner::Start()
{
    if (state == 0)
        return;
    CResManager& resources = m_services.resources;
    // Everything else is silenced before the fanfare starts; the other way round it would be cut
    // off too.
    if (aSoundManager* sounds = resources.GetSoundManager())
        sounds->StopAll();
    if (aMusicManager* music = resources.GetMusicManager())
        music->Stop(false);
    if (sound)
        sound->play(false, -1, -2);
    image = resources.GetImageManager() ? resources.GetImageManager()->GetImage(kImageName) : nullptr;
    state = 1;
    // Starting below zero gives stage 1 a lead-in in which only the effect is drawn. With a
    // duration of 4, stage 2 then begins past time 0, stage 3 past 2, stage 4 past 4, and the
    // banner rests past 5.
    time = -1.0f;
    if (effect) {
        const aGraphServer* graph = m_services.gui.GetGraphServer();
        const float width = graph ? graph->backBufferWidth() : 0.0f;
        const float height = graph ? graph->backBufferHeight() : 0.0f;
        effect->fire(width * 0.5f, height * 0.5f);
    }
}

void InvestigationCompleteBanner::Update(float dt)
{
    if (!IsRunning())
        return;
    time += dt;
    // One stage per call, so a long frame still shows every stage.
    switch (state) {
    case 1:
        if (time > 0.0f)
            state = 2;
        break;
    case 2:
        if (time > duration * 0.5f)
            state = 3;
        break;
    case 3:
        if (time > duration)
            state = 4;
        break;
    case 4:
        if (time > duration + 1.0f)
            state = 5;
        break;
    default:
        break;
    }
    if (effect)
        effect->update(dt);
}

void InvestigationCompleteBanner::Draw()
{
    if (!IsRunning())
        return;
    // The factors stay in 0..1: a long frame may leave the time past the end of its stage
    // (stages advance one per frame), which must not blow the image up or wrap its alpha.
    float scale = 1.0f, cover = 1.0f, alpha = 1.0f;
    if (state == 2) {
        // A fanfare of no length has no growing to speak of: the image is at full size at once.
        const float half = duration * 0.5f;
        // With a duration of 4, time 1 gives k 0.5: scale 0.33 + 0.67 * 0.5 = 0.665, and alpha
        // byte 127.
        const float k = half > 0.0f ? std::clamp(time / half, 0.0f, 1.0f) : 1.0f;
        scale = kStartScale + (1.0f - kStartScale) * k;
        cover = k;
        alpha = k;
    } else if (state == 4) {
        // Only the image fades, over one unit of time; the black cover stays full until the banner
        // rests.
        alpha = std::clamp(1.0f - (time - duration), 0.0f, 1.0f);
    }
    aGraphServer* graph = m_services.gui.GetGraphServer();
    const float width = graph ? graph->backBufferWidth() : 0.0f;
    const float height = graph ? graph->backBufferHeight() : 0.0f;
    // Drawn in this order, the effect lies over the black and the image over both.
    if (state != 1) {
        aGDI& gdi = m_services.resources.GetGDI();
        gdi.color = alphaByte(cover) << 24;
        gdi.drawRect(0, 0, width, height, true);
    }
    if (effect)
        effect->render();
    if (state != 1 && image && graph) {
        // The additive mode is meant for this image alone, so the mode found is put back for
        // whatever is drawn next.
        const aGraphServer::BlendMode previous = graph->getBlendMode();
        graph->setBlendMode(kAdditiveBlend);
        const aVector2 scaling{scale, scale};
        image->drawAt((width - image->width() * scale) * 0.5f, (height - image->height() * scale) * 0.5f,
            alphaByte(alpha) << 24 | 0x00FFFFFFu, &scaling);
        graph->setBlendMode(previous);
    }
}

void InvestigationCompleteBanner::Stop()
{
    // Ends the stages and the drawing at once; a fanfare still sounding is not stopped here.
    if (IsRunning())
        state = 5;
}
