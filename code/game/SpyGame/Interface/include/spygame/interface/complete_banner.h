// InvestigationCompleteBanner: the short show when an investigation is won. The screen goes
// dark, the fanfare "investigation_completed" plays and the image "Investigation_complete"
// grows from a third of its size to full size in the middle of the screen, holds and fades,
// over a particle burst "inv_complete" at the centre. Its stages follow the fanfare's length
// (7 seconds without one):
//   0 not set up; 1 lead-in, time -1 to 0 (the burst only); 2 growing until half the length;
//   3 holding until the length; 4 fading for one more second; 5 idle.
// One stage at most is passed per update, however long the step. The play GUI owns it; the
// investigation starts it and waits while IsRunning. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <memory>

class aImage;
class aParticleSystem;
class aSound;

class InvestigationCompleteBanner {
public:
    static constexpr float kNoSoundDuration = 7.0f;

    explicit InvestigationCompleteBanner(const CDialogServices& services);
    ~InvestigationCompleteBanner();
    InvestigationCompleteBanner(const InvestigationCompleteBanner&) = delete;
    InvestigationCompleteBanner& operator=(const InvestigationCompleteBanner&) = delete;

    // In state 0 only: the sound and its length, a silent copy of the burst. State 5.
    void Create();
    // Not in state 0: every sound and the music stop, the fanfare plays, the burst fires at the
    // screen's centre. State 1, time -1.
    void Start();
    bool IsRunning() const { return state >= 1 && state <= 4; }
    void Update(float dt);
    // Over everything: the cover, the burst, the image.
    void Draw();
    // States 1 to 4 become 5.
    void Stop();

    int GetState() const { return state; }
    float GetTime() const { return time; }
    float GetDuration() const { return duration; }
    // The banner's own copy of the burst, or null.
    const aParticleSystem* GetEffect() const { return effect.get(); }

private:
    CDialogServices m_services;
    int state = 0;
    aImage* image = nullptr;
    aSound* sound = nullptr;
    float duration = kNoSoundDuration;
    float time = -1.0f;
    std::shared_ptr<aParticleSystem> effect;
};
