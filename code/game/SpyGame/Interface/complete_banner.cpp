#include "spygame/interface/complete_banner.h"

#include "ox3k/gfx/a_particles.h"

InvestigationCompleteBanner::InvestigationCompleteBanner(const CDialogServices& services) : m_services(services) {}

InvestigationCompleteBanner::~InvestigationCompleteBanner() = default;

void InvestigationCompleteBanner::Create() {}
void InvestigationCompleteBanner::Start() {}
void InvestigationCompleteBanner::Update(float) {}
void InvestigationCompleteBanner::Draw() {}
void InvestigationCompleteBanner::Stop() {}
