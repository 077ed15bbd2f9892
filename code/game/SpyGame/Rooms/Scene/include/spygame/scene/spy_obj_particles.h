// CSpyObjParticles ("particles"): a scene object that runs a particle system.
//
// The definition is the prototype the resource hub holds under the object's name in the room's
// group (shared, never changed here); the object plays its own copy, so several objects run
// the same definition apart. The copy's parameters are always the prototype's scaled by the
// current scale: Reset takes the prototype's parameters again and scales them to the initial
// scale, SetScale rescales them (and the live particles) by the ratio to the old scale.
//
// The object's position is the emitter's (SetPosition drags the live particles along); its
// colour caps the definition's colours channel by channel, so a tint only darkens or fades the
// effect. Its size and hit box are the bounding box of the live particles as of the last
// update; the angle and icon mode play no part, and AlphaClick 255 makes it never hit.
//
// Saved as the 26-byte record of every object and nothing more: the effect starts over at the
// next reset.
//
// Without a prototype (the hub logged the missing definition) the object has no system: it
// draws nothing, never hits and never plays.
#pragma once

#include "spygame/scene/spy_object.h"

#include <memory>

class CSpyObjParticles : public CSpyObject {
public:
    explicit CSpyObjParticles(const CSceneServices& services);
    ~CSpyObjParticles() override;

    static const char* GetClassStaticName() { return "particles"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    // The base record; the system is rescaled to the loaded scale, so that later scalings keep
    // measuring from the scale its parameters have.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    // Shares other's prototype and plays a copy of other's system (no particles, emitter at
    // (0, 0) until the next reset).
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    // The base keys; then the prototype and the object's own copy of it.
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    void Draw() override;
    void Update(float seconds) override;
    bool HitTest(int x, int y) override;
    // The prototype's parameters and texture again (the live particles stay), then the base
    // reset (moved, tinted, scaled to the initial scale, restarted), then 5 seconds of running
    // so that the effect shows already under way.
    void Reset() override;
    void SetPosition(aVector2 position) override;
    // Scales the emitter's width (x) and height (y), the three size values (start, end and
    // variance alike) and the particle life range by the ratio of the new scale to the old one,
    // and each live particle's size, size change and lifetime along (its age too, so that the
    // time it has left scales the same). Speeds, spread and gravity stay. From an old scale of 0
    // there is no ratio: that axis's parameters are the prototype's times the new scale, and
    // the live particles stay as they are.
    void SetScale(aVector2 scale, bool keepCentre) override;
    // Start and end colour become, channel by channel, the smaller of the prototype's and the
    // new colour's; live particles are lowered to the new colour where they are above it.
    void SetColor(u32 color) override;
    float GetWidth() const override;
    float GetHeight() const override;
    // Particle objects have no icon variant.
    void SetIconMode(bool) override {}
    // Every particle dies, and emission starts again at the current position, the system
    // keeping the bounding box of its particles.
    void Restart() override;
    // Live particles or still emitting.
    bool IsPlaying() const override;
    aParticleSystem* GetParticleSystem() override { return m_system.get(); }

private:
    // Multiplies the scaled parameters and the live particles by new / old per axis.
    void Rescale(aVector2 oldScale, aVector2 newScale);

    // The hub's prototype (not owned; null when the definition is missing).
    aParticleSystem* m_prototype = nullptr;
    std::shared_ptr<aParticleSystem> m_system;
};
