// Fuzzes ".psys" particle definitions from bytes in memory, without a device: the text is read
// into a system, whose parameters are written back as a definition and read again (the two
// readings must agree to the bit); then a copy is fired, stepped, moved and emptied, checking
// the pool, the cap, the live list and the bounds after every step.
#include "fuzz_check.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_string_list.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using fuzzing::check;

aParticleSystem read(const std::string& text)
{
    aStringList lines;
    lines.setText(text.data(), static_cast<u32>(text.size()));
    return aParticleSystem(lines, "fuzz.psys", nullptr, "");
}

bool same(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool same(const float* a, const float* b, int count)
{
    for (int i = 0; i < count; ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// A colour channel is always a whole number of 255ths; the word it came from.
u32 colorWord(const float rgba[4])
{
    u32 word = 0;
    for (const int k : {3, 0, 1, 2}) {
        const float scaled = rgba[k] * 255.0f;
        const long whole = std::lround(scaled);
        check(whole >= 0 && whole <= 255 && rgba[k] == static_cast<float>(whole) / 255.0f);
        word = word << 8 | static_cast<u32>(whole);
    }
    return word;
}

std::string reals(const char* key, const float* values, int count)
{
    std::string line = key;
    for (int i = 0; i < count; ++i)
        line += platform::formatC(" %a", static_cast<double>(values[i]));
    return line + "\n";
}

// The parameters as a definition that reads back to the same values.
std::string write(const aParticleSystem& system)
{
    const aParticleSystem::Params& p = system.params;
    std::string text;
    text += platform::formatC("max_particles %d\nfps %d\nemitter_type %d\n", p.maxParticles, p.fps, p.emitterType);
    text += reals("emitter_life", &p.emitterLife, 1) + reals("emitter_size", p.emitterSize, 2);
    text += reals("emitter_angle", &p.emitterAngle, 1);
    text += platform::formatC("emit_per_sec %d\nblend_mode %d\n", static_cast<i32>(p.emitPerSec), static_cast<i32>(p.blendMode));
    text += reals("spread", p.spread, 2);
    text += platform::formatC("spread_relative %d\r\nspin_by_dir %d\n", p.spreadRelative ? 7 : 0, p.spinByDir ? -1 : 0);
    text += reals("particle_life", p.particleLife, 2) + reals("gravity", p.gravity, 2) + reals("wind", p.wind, 2);
    text += reals("radial_acc", p.radialAcc, 2) + reals("tangential_acc", p.tangentialAcc, 2);
    text += reals("velocity", p.velocity, 2) + reals("spin", p.spin, 3) + reals("size", p.size, 3);
    text += platform::formatC("color %08X 0x%x %a %a\n", colorWord(p.startColor), colorWord(p.endColor),
        static_cast<double>(p.colorVariance), static_cast<double>(p.alphaVariance));
    if (!system.textureName.empty())
        text += "\t texture " + system.textureName + "\n";
    return text;
}

bool sameParams(const aParticleSystem& a, const aParticleSystem& b)
{
    const aParticleSystem::Params& x = a.params;
    const aParticleSystem::Params& y = b.params;
    return x.maxParticles == y.maxParticles && x.fps == y.fps && x.emitterType == y.emitterType &&
           same(x.emitterLife, y.emitterLife) && same(x.emitterSize, y.emitterSize, 2) &&
           same(x.emitterAngle, y.emitterAngle) && x.emitPerSec == y.emitPerSec && x.blendMode == y.blendMode &&
           same(x.spread, y.spread, 2) && x.spreadRelative == y.spreadRelative && x.spinByDir == y.spinByDir &&
           same(x.particleLife, y.particleLife, 2) && same(x.gravity, y.gravity, 2) && same(x.wind, y.wind, 2) &&
           same(x.radialAcc, y.radialAcc, 2) && same(x.tangentialAcc, y.tangentialAcc, 2) &&
           same(x.velocity, y.velocity, 2) && same(x.spin, y.spin, 3) && same(x.size, y.size, 3) &&
           same(x.startColor, y.startColor, 4) && same(x.endColor, y.endColor, 4) &&
           same(x.colorVariance, y.colorVariance) && same(x.alphaVariance, y.alphaVariance) &&
           a.textureName == b.textureName;
}

// The live list holds liveCount records, all pooled; the pool stays within the hard cap.
void checkState(const aParticleSystem& system)
{
    check(system.cap() <= aParticleSystem::kMaxParticles);
    check(system.pooledRecords() <= aParticleSystem::kMaxParticles);
    check(system.liveCount <= system.pooledRecords());
    u32 walked = 0;
    for (const aParticleSystem::Particle* p = system.liveParticles(); p; p = p->next)
        check(++walked <= system.liveCount);
    check(walked == system.liveCount);
    if (system.liveCount == 0 || !system.boundsFlag)
        check(system.bounds == aParticleSystem::Bounds{});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::seedRandom(static_cast<u32>(size));
    const aParticleSystem system = read(text);
    check(system.textureName.size() < aParticleSystem::kMaxWordLength);
    check(system.textureName.find_first_of(" \t\v\f\r\n") == std::string::npos);
    check(system.liveCount == 0 && !system.emitting);

    const aParticleSystem again = read(write(system));
    check(sameParams(system, again));
    // An over-long word is refused whole and changes nothing.
    const aParticleSystem longer = read(text + "\nfps" + std::string(200, '9') + " 1\ntexture " + std::string(100, 'x'));
    check(sameParams(system, longer));

    // The simulation, on a copy with the bounds flag; huge step counts only on small systems,
    // to keep the runs fast.
    aParticleSystem running(system);
    check(running.liveCount == 0 && running.textureName.empty());
    running.boundsFlag = true;
    running.fire(512, 384);
    checkState(running);
    const bool small = running.cap() <= 8;
    if (!small && running.params.fps > 200)
        running.params.fps = 200;
    for (int i = 0; i < 12; ++i) {
        running.update(i == 5 && small ? 1e30f : 0.05f);
        checkState(running);
        if (i == 3)
            running.moveTo(100, 700);
        if (i == 7) {
            running.fire(-30000, 40000);
            checkState(running);
        }
    }
    running.update(std::nanf(""));
    running.stop();
    check(!running.emitting);
    running.killAll();
    check(running.liveCount == 0 && running.clock() == 0 && !running.emitting);
    checkState(running);
    running.start();
    checkState(running);

    aParticleSystem assigned;
    assigned = running;
    check(assigned.liveCount == 0);
    checkState(assigned);
    return 0;
}
