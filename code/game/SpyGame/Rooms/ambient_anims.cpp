#include "spygame/rooms/ambient_anims.h"

cAnimationWithSounds::~cAnimationWithSounds() = default;
void cAnimationWithSounds::Load(CBaseRoomBase&, aOptionsFile&, const std::string&) {}
void cAnimationWithSounds::Run() {}
void cAnimationWithSounds::ScheduleNext() {}
void cAnimationWithSounds::Reset() {}
void cAnimationWithSounds::Update(float) {}
void cAnimationWithSounds::StopSounds() {}

cParticlesWithSounds::cParticlesWithSounds(const cRoomTransform& transform)
    : m_transform(&transform)
{
}
void cParticlesWithSounds::Load(CBaseRoomBase& room, aOptionsFile& ini, const std::string& section)
{
    cAnimationWithSounds::Load(room, ini, section);
}
void cParticlesWithSounds::Run() {}

cScrollingLayer::cScrollingLayer(const cRoomTransform& transform)
    : m_transform(&transform)
{
}
void cScrollingLayer::Init(aImage*, float, aVector2) {}
void cScrollingLayer::Update(float) {}
void cScrollingLayer::Draw(aVector2) {}

void cLoopedSounds::Load(aOptionsFile&, CBaseRoomBase&) {}
void cLoopedSounds::Update() {}
void cLoopedSounds::Resume() {}
void cLoopedSounds::Pause() {}
void cLoopedSounds::Reset() {}
