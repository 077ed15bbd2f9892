#include "spygame/toolkit/timed_fades.h"

#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <cmath>

namespace {

// trunc(x * 255) keeping its low 8 bits, for any x: a NaN gives 0, and values far outside the
// int range still wrap instead of overflowing the conversion.
u8 alphaByte(float x)
{
    const float scaled = x * 255.0f;
    if (!std::isfinite(scaled))
        return 0;
    double wrapped = std::fmod(std::trunc(static_cast<double>(scaled)), 256.0);
    if (wrapped < 0)
        wrapped += 256.0;
    return static_cast<u8>(wrapped);
}

void setAlpha(CSpyItem* item, u8 alpha)
{
    if (item)
        item->SetColor(color_with_alpha(item->GetColor(), alpha), false);
}

void showTransparent(CSpyItem* item)
{
    if (!item)
        return;
    item->SetVisible(true);
    setAlpha(item, 0);
}

// Durations come from rooms' code and ini files; one that is not a finite number from 0 would
// keep an effect running for ever or turn its fraction into NaN.
float checkedDuration(float duration, const CSpyItem* item)
{
    if (std::isfinite(duration) && duration >= 0.0f)
        return duration;
    a_log("cAutoFramesChanging: duration %f of a fade of item '%s' taken as 0", static_cast<double>(duration),
        item ? item->GetName().c_str() : "");
    return 0.0f;
}

bool validElapsed(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

// Fails the reader where it stands, so that the owner's record, read on through the same reader,
// fails whole instead of reading on from the middle of this blob.
void failReader(aByteReader& in)
{
    in.skip(in.remaining() + 1);
}

} // namespace

cAutoFramesChanging::cEffect::cEffect(CSpyItem* item, float duration, aSound* sound)
    : m_duration(checkedDuration(duration, item))
    , m_sound(sound)
    , m_item(item)
{
}

bool cAutoFramesChanging::cEffect::IsFinished() const
{
    return m_elapsed > m_duration;
}

void cAutoFramesChanging::cEffect::Restart()
{
    m_elapsed = 0;
}

void cAutoFramesChanging::cEffect::Save(aByteWriter& out) const
{
    out.writeFloat(m_elapsed);
}

bool cAutoFramesChanging::cEffect::Load(aByteReader& in)
{
    float elapsed = 0;
    if (!in.readFloat(elapsed))
        return false;
    m_elapsed = elapsed;
    return true;
}

void cAutoFramesChanging::cSimpleFadeShow::Update(float dt)
{
    m_elapsed += dt;
    // A fade of duration 0 has nothing to show between its ends: it is at its end at once.
    const float x = IsFinished() || m_duration <= 0.0f ? 1.0f : m_elapsed / m_duration;
    setAlpha(m_item, alphaByte(x));
}

void cAutoFramesChanging::cSimpleFadeShow::Restart()
{
    m_elapsed = 0;
    showTransparent(m_item);
}

cAutoFramesChanging::cDoubleFade::cDoubleFade(CSpyItem* itemA, CSpyItem* itemB, float duration, aSound* sound)
    : cEffect(itemA, duration, sound)
    , m_itemB(itemB)
{
}

void cAutoFramesChanging::cDoubleFade::Update(float dt)
{
    m_elapsed += dt;
    const float x = IsFinished() || m_duration <= 0.0f ? 1.0f : m_elapsed / m_duration;
    const u8 a = alphaByte(x);
    setAlpha(m_item, static_cast<u8>(255 - a));
    setAlpha(m_itemB, a);
    if (IsFinished() && m_item) {
        m_item->SetVisible(false);
        m_item->SetColor(0, false);
    }
}

void cAutoFramesChanging::cDoubleFade::Restart()
{
    m_elapsed = 0;
    showTransparent(m_item);
    showTransparent(m_itemB);
}

cAutoFramesChanging::cFadeInterpolyator::cFadeInterpolyator(CSpyItem* item, aSound* sound)
    : cEffect(item, 0.0f, sound)
{
}

void cAutoFramesChanging::cFadeInterpolyator::AddKnot(float at, float alpha)
{
    m_interpolator.AddKnot(at, alpha, aInterpolator<float, 0>::DefaultKind, 1.0f);
    // Only knots the interpolator kept count: a NaN time must not become the duration.
    if (std::isfinite(at) && std::isfinite(alpha) && at > m_duration)
        m_duration = at;
}

void cAutoFramesChanging::cFadeInterpolyator::Update(float dt)
{
    if (m_elapsed == 0.0f && m_sound)
        m_sound->play(false, -1, -2);
    m_elapsed += dt;
    if (m_elapsed >= m_duration)
        setAlpha(m_item, 255);
    else
        setAlpha(m_item, alphaByte(m_interpolator.Evaluate(m_elapsed)));
}

void cAutoFramesChanging::cFadeInterpolyator::Restart()
{
    m_elapsed = 0;
    showTransparent(m_item);
}

void cAutoFramesChanging::AddSimpleFadeShow(CSpyItem* item, float duration, aSound* sound)
{
    m_effects.push_back(std::make_unique<cSimpleFadeShow>(item, duration, sound));
}

void cAutoFramesChanging::AddDoubleFade(CSpyItem* itemA, CSpyItem* itemB, float duration, aSound* sound)
{
    m_effects.push_back(std::make_unique<cDoubleFade>(itemA, itemB, duration, sound));
}

void cAutoFramesChanging::AddFadeInterpolyator(CSpyItem* item, const std::string& section, aOptionsFile& ini, aSound* sound)
{
    auto fade = std::make_unique<cFadeInterpolyator>(item, sound);
    if (ini.selectSection(section)) {
        if (ini.getKeysCount() > 0) {
            for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey()) {
                const aVector2 knot = parse_vec2(ini.getKeyValue());
                fade->AddKnot(knot.x, knot.y);
            }
        }
    } else {
        a_log("AddFadeInterpolyator cann't find section: '%s'", section.c_str());
    }
    m_effects.push_back(std::move(fade));
}

void cAutoFramesChanging::Clear()
{
    m_effects.clear();
}

int cAutoFramesChanging::Start()
{
    for (auto& effect : m_effects)
        effect->Restart();
    time = 0;
    return Update(0);
}

int cAutoFramesChanging::Update(float dt)
{
    if (time == -1.0f)
        return -1;
    // A frame time from a stalled or rewound clock must not run effects backwards or into NaN.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    time += dt;
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        if (!m_effects[i]->IsFinished()) {
            m_effects[i]->Update(dt);
            return static_cast<int>(i);
        }
    }
    Finish();
    return static_cast<int>(m_effects.size()) - 1;
}

void cAutoFramesChanging::Finish()
{
    for (auto& effect : m_effects)
        effect->Update(effect->m_duration);
    time = -1;
}

float cAutoFramesChanging::GetEffectProgress(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_effects.size())
        return 0.0f;
    const cEffect& effect = *m_effects[static_cast<std::size_t>(index)];
    if (effect.IsFinished() || effect.m_duration <= 0.0f)
        return 1.0f;
    return effect.m_elapsed / effect.m_duration;
}

void cAutoFramesChanging::Save(aByteWriter& out) const
{
    out.writeFloat(time);
    for (const auto& effect : m_effects)
        effect->Save(out);
}

bool cAutoFramesChanging::Load(aByteReader& in)
{
    // Everything is read and checked before anything changes, so a bad blob leaves the sequence
    // as it was: the elapsed times are checked in a first pass and read into the effects in a
    // second.
    const std::size_t start = in.position();
    float loadedTime = 0;
    if (!in.readFloat(loadedTime) || in.remaining() < 4 * m_effects.size()) {
        failReader(in);
        a_log("cAutoFramesChanging::Load: the blob is cut short (%zu bytes, %zu needed)",
            in.size() - start, GetBlobSize());
        return false;
    }
    if (!(loadedTime == -1.0f || (std::isfinite(loadedTime) && loadedTime >= 0.0f))) {
        a_log("cAutoFramesChanging::Load: bad time %f", static_cast<double>(loadedTime));
        failReader(in);
        return false;
    }
    const std::size_t elapsedAt = in.position();
    for (std::size_t i = 0; i < m_effects.size(); ++i) {
        float elapsed = 0;
        in.readFloat(elapsed);
        if (!validElapsed(elapsed)) {
            a_log("cAutoFramesChanging::Load: bad elapsed time %f of effect %zu", static_cast<double>(elapsed), i);
            failReader(in);
            return false;
        }
    }
    in.seek(elapsedAt);
    for (auto& effect : m_effects)
        effect->Load(in);
    time = loadedTime;
    return !in.failed();
}

bool cAutoFramesChanging::Load(const u8* data, std::size_t size)
{
    if (size > GetBlobSize()) {
        a_log("cAutoFramesChanging::Load: the blob is %zu bytes, %zu expected", size, GetBlobSize());
        return false;
    }
    aByteReader in(data, size);
    return Load(in);
}
