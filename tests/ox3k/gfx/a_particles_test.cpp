/*
 * Checks aParticleSystem from the reading of a definition text to the pixels it draws. The reader
 * tests compare the parsed parameters and the logged error lines. The stepping and particle tests
 * then fire an emitter, advance it with update() and inspect the linked list of live particles,
 * the clock and the record pool. The drawing tests render through a graph server and compare
 * pixels or draw calls. Expected positions and rates depend on the random generator, so the
 * fixtures seed it before a test body runs.
 */
#include "ox3k/gfx/a_particles.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/random.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Particle = aParticleSystem::Particle;
using testing_support::writeFile;

// Upper end of the default spread. The tests compare it with EXPECT_EQ, so this literal has to
// round to the very float that the particle system holds.
constexpr float kTwoPi = 6.2831855f;

// Builds a system from definition text without a file or an image manager. The name "test.psys"
// reaches the error log, and the tests expect it there word for word.
aParticleSystem fromText(const std::string& text)
{
    aStringList lines;
    lines.setText(text.data(), static_cast<u32>(text.size()));
    // The object is constructed directly in the caller's variable, with no copy in between. That
    // matters here: a copied system starts with an empty textureName, so the texture cases would
    // fail if this went through the copy constructor.
    return aParticleSystem(lines, "test.psys", nullptr, "");
}

// Follows the next links from the head of the list, so the result runs from the newest particle to
// the oldest. The pointers lead to the system's own records, which are reused after a particle
// dies; take a new list after a step that may kill particles.
std::vector<const Particle*> live(const aParticleSystem& system)
{
    std::vector<const Particle*> out;
    for (const Particle* p = system.liveParticles(); p; p = p->next)
        out.push_back(p);
    return out;
}

// A definition whose particles stay put and live long, for counting and placing.
const std::string kStill = "fps 10\nvelocity 0 0\nparticle_life 100 100\n";

// Gives a test its own log file and a fixed random seed. The log is what shows whether a
// definition line was rejected.
class ParticleTest : public ::testing::Test {
protected:
    // logDir is a member, so the directory already exists when this body opens the log inside it.
    ParticleTest()
    {
        a_log_open(logDir / "test.log");
        platform::seedRandom(12345);
    }
    // Runs before logDir is destroyed, so the log file is closed by the time its directory goes
    // away.
    ~ParticleTest() override { a_log_close(); }
    // Returns the messages logged since the test began, not since the previous call. A test that
    // checks several definitions has to subtract the earlier count.
    std::vector<std::string> logged() const { return testing_support::logMessages(logDir / "test.log"); }

    testing_support::TempDir logDir;
};

// ---- The definition reader ----

TEST_F(ParticleTest, EmptyDefinitionGivesTheDefaults)
{
    // An empty text leaves the parameters at their initial values, so this test pins the defaults
    // that other tests lean on: a cap of 100, 30 particles a second and an fps of 0.
    const aParticleSystem system = fromText("");
    const aParticleSystem::Params& p = system.params;
    EXPECT_EQ(p.maxParticles, 100);
    EXPECT_EQ(system.cap(), 100u);
    // With an fps of 0 the system takes no steps, which is why the tests that need movement set an
    // fps themselves.
    EXPECT_EQ(p.fps, 0);
    EXPECT_EQ(p.emitterType, 0);
    // A negative emitter life means emission goes on until stop(), while 0 means a single burst at
    // fire().
    EXPECT_EQ(p.emitterLife, -1.0f);
    EXPECT_EQ(p.emitPerSec, 30u);
    EXPECT_EQ(p.blendMode, 0u);
    EXPECT_EQ(p.spread[0], 0.0f);
    EXPECT_EQ(p.spread[1], kTwoPi);
    EXPECT_EQ(p.particleLife[0], 2.0f);
    EXPECT_EQ(p.particleLife[1], 3.0f);
    EXPECT_EQ(p.velocity[0], 30.0f);
    EXPECT_EQ(p.velocity[1], 50.0f);
    EXPECT_EQ(p.size[0], 1.0f);
    EXPECT_EQ(p.size[1], 0.0f);
    EXPECT_EQ(p.endColor[3], 0.0f);
    EXPECT_EQ(p.startColor[3], 1.0f);
    EXPECT_FALSE(p.spreadRelative);
    EXPECT_FALSE(p.spinByDir);
    EXPECT_EQ(system.textureName, "");
    EXPECT_EQ(system.liveCount, 0u);
    EXPECT_FALSE(system.emitting);
    EXPECT_TRUE(logged().empty());
}

// One definition text each: the values read and whether the line is logged as an error.
TEST_F(ParticleTest, LinesAndTheirQuirks)
{
    using Check = std::function<bool(const aParticleSystem&)>;
    // One row: the definition, a predicate on the parsed system, and whether exactly one error
    // line is expected. A row that logs also checks that the failed line left the earlier or
    // default value in place.
    struct Case {
        std::string text;
        Check check;
        bool logs;
    };
    // Both words are read up to 99 characters. One more makes the line an error, even when the key
    // is unknown and would otherwise be ignored without a message.
    const std::string key99(99, 'k'), key100(100, 'k');
    const std::string name99(99, 'n'), name100(100, 'n');
    // Captures v by value, because the returned predicate is called long after this lambda's
    // argument is gone.
    const auto fps = [](i32 v) { return Check([v](const aParticleSystem& s) { return s.params.fps == v; }); };
    // Three outcomes are told apart: a known key with a readable first value is stored, an unknown
    // key is passed over silently, and a known key without a usable value is logged. Only the
    // first value is required: "spread 1 oops" stores 1 and keeps the default second value. For
    // the cap, -5 read as unsigned is 4294967291, which the limit of 1000 cuts down. A byte such
    // as 0xFF counts as part of the key, not as a blank.
    const Case cases[] = {
        {"fps 60", fps(60), false},
        {"   fps\t60   and more", fps(60), false},       // blanks before and between; the rest ignored
        {"fps 60\nfps 25", fps(25), false},              // the later line wins
        {"FPS 60", fps(0), false},                       // keys are exact: unknown, ignored
        {"fps60", fps(0), false},                        // one word: an unknown key
        {"fps 30.9", fps(30), false},                    // "%d" stops at the point
        {"fps +7x", fps(7), false},
        {"fps 4294967356", fps(60), false},              // wraps to 32 bits as sscanf stores it
        {"fps", fps(0), true},                           // known key, no value
        {"fps abc", fps(0), true},
        {"fps 20\nfps -", fps(20), true},                // a failed line keeps the earlier value
        {"   ", fps(0), false},                          // a line of blanks
        {"# fps 60", fps(0), false},                     // no comments: an unknown key
        {"max_particles 5000", [](auto& s) { return s.params.maxParticles == 5000 && s.cap() == 1000; }, false},
        {"max_particles -5", [](auto& s) { return s.cap() == 1000; }, false},  // unsigned cap
        {"max_particles 999", [](auto& s) { return s.cap() == 999; }, false},
        {"max_particles 0", [](auto& s) { return s.cap() == 0; }, false},
        {"emit_per_sec -1", [](auto& s) { return s.params.emitPerSec == 0xFFFFFFFFu; }, false},
        {"blend_mode 257", [](auto& s) { return s.params.blendMode == 0x101u; }, false},
        {"emitter_type 2\nemitter_life 0.5\nemitter_angle -1.5",
            [](auto& s) {
                // Exact float comparison works here because 0.5 and -1.5 have exact binary forms.
                return s.params.emitterType == 2 && s.params.emitterLife == 0.5f && s.params.emitterAngle == -1.5f;
            },
            false},
        {"emitter_life 1e400", [](auto& s) { return std::isinf(s.params.emitterLife); }, false},
        {"emitter_size 5 6", [](auto& s) { return s.params.emitterSize[0] == 5 && s.params.emitterSize[1] == 6; }, false},
        {"spread 1", [](auto& s) { return s.params.spread[0] == 1 && s.params.spread[1] == kTwoPi; }, false},
        {"spread 1 oops", [](auto& s) { return s.params.spread[0] == 1 && s.params.spread[1] == kTwoPi; }, false},
        {"spread x 2", [](auto& s) { return s.params.spread[0] == 0 && s.params.spread[1] == kTwoPi; }, true},
        {"size 0.5 1.5 1",
            [](auto& s) { return s.params.size[0] == 0.5f && s.params.size[1] == 1.5f && s.params.size[2] == 1; }, false},
        {"spin 1 2 3 4", [](auto& s) { return s.params.spin[0] == 1 && s.params.spin[1] == 2 && s.params.spin[2] == 3; }, false},
        {"particle_life 1 4\ngravity 1 2\nwind 3 4\nradial_acc 5 6\ntangential_acc 7 8\nvelocity 9 10",
            [](auto& s) {
                // Checks the second value of the pairs, which shows that both numbers on a line
                // were read and that neighbouring keys do not write into one another.
                const auto& p = s.params;
                return p.particleLife[1] == 4 && p.gravity[1] == 2 && p.wind[1] == 4 && p.radialAcc[1] == 6 &&
                       p.tangentialAcc[1] == 8 && p.velocity[1] == 10;
            },
            false},
        {"spread_relative 2\nspin_by_dir 1", [](auto& s) { return s.params.spreadRelative && s.params.spinByDir; }, false},
        {"spin_by_dir 1\nspin_by_dir 0", [](auto& s) { return !s.params.spinByDir; }, false},
        // A flag line without a number changes nothing.
        {"spread_relative 1\nspread_relative", [](auto& s) { return s.params.spreadRelative; }, true},
        {"spin_by_dir x", [](auto& s) { return !s.params.spinByDir; }, true},
        {"color FF804020 00FFFFFF 0.5 0.25",
            [](auto& s) {
                // The hexadecimal word is ordered alpha, red, green, blue, but the array is red,
                // green, blue, alpha. FF804020 therefore gives 0x80 = 128 at index 0, 0x40 = 64 at
                // index 1, 0x20 = 32 at index 2 and full alpha at index 3.
                const auto& p = s.params;
                return p.startColor[0] == 128 / 255.0f && p.startColor[1] == 64 / 255.0f &&
                       p.startColor[2] == 32 / 255.0f && p.startColor[3] == 1 && p.endColor[3] == 0 &&
                       p.endColor[0] == 1 && p.colorVariance == 0.5f && p.alphaVariance == 0.25f;
            },
            false},
        {"color 0x80000000", [](auto& s) { return s.params.startColor[3] == 128 / 255.0f && s.params.startColor[0] == 0 &&
                                                  s.params.endColor[0] == 1 && s.params.endColor[3] == 0; }, false},
        {"color -1 100000000", [](auto& s) { return s.params.startColor[3] == 1 && s.params.endColor[3] == 0 &&
                                                    s.params.endColor[0] == 0; }, false},  // strtoul's wrap
        // Colours are taken only from words actually read.
        {"color 12345678 zz", [](auto& s) { return s.params.startColor[0] == 0x34 / 255.0f && s.params.endColor[0] == 1 &&
                                                   s.params.endColor[3] == 0; }, false},
        {"color zz", [](auto& s) { return s.params.startColor[0] == 1 && s.params.endColor[3] == 0; }, true},
        {"texture spark extra words", [](auto& s) { return s.textureName == "spark"; }, false},
        {"texture spark\ntexture", [](auto& s) { return s.textureName == "spark"; }, true},
        {"texture " + name99, [&](auto& s) { return s.textureName == name99; }, false},
        {"texture spark\ntexture " + name100, [](auto& s) { return s.textureName == "spark"; }, true},
        {key99 + " 1", fps(0), false},   // long, unknown: ignored
        {key100 + " 1\nfps 5", fps(5), true},
        {"fps\xff 7", fps(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log keeps growing through the loop, so the lines of this case are those beyond the
        // count taken here.
        const std::size_t before = logged().size();
        const aParticleSystem system = fromText(c.text);
        EXPECT_TRUE(c.check(system));
        const std::vector<std::string> lines = logged();
        // Stops the test on a mismatch, because the next check calls lines.back(), which needs at
        // least one line.
        ASSERT_EQ(lines.size() - before, c.logs ? 1u : 0u);
        if (c.logs) {
            // rfind with position 0 can match only at the start of the string, so this tests for a
            // prefix.
            EXPECT_EQ(lines.back().rfind("aParticleSystem. Error in test.psys: ", 0), 0u) << lines.back();
        }
    }
}

// The rejected line stands between two good ones and is the only one logged. The message carries
// the source name and the text of the line rather than its number.
TEST_F(ParticleTest, ErrorLineNamesFileAndLine)
{
    fromText("fps 10\nvelocity fast\nsize 2");
    EXPECT_EQ(logged(), std::vector<std::string>{"aParticleSystem. Error in test.psys: velocity fast"});
}

TEST_F(ParticleTest, DefinitionFileIsRead)
{
    testing_support::TempDir dir;
    // The lines end in CR LF. If the carriage return were kept, the texture name would be
    // "spark\r" and the comparison below would fail.
    writeFile(dir / "fire.psys", "fps 30\r\nemit_per_sec 12\r\ntexture spark\r\n");
    const aParticleSystem system(dir / "fire.psys", nullptr, "particles");
    EXPECT_EQ(system.params.fps, 30);
    EXPECT_EQ(system.params.emitPerSec, 12u);
    EXPECT_EQ(system.textureName, "spark");  // kept without an image manager
    EXPECT_EQ(system.texture(), nullptr);

    // A file that cannot be opened does not throw here; the system is left with its default
    // parameters.
    const aParticleSystem missing(dir / "none.psys", nullptr, "");
    EXPECT_EQ(missing.params.fps, 0);
}

// ---- Stepping and emission ----

TEST_F(ParticleTest, WithoutFpsBurstNeverMoves)
{
    // An emitter life of 0 makes fire() emit the whole emit_per_sec at once, here 5 particles.
    // Their default speed is 30 to 50, so they would visibly move if a single step ran; with fps
    // left at 0 none does.
    aParticleSystem system = fromText("emitter_life 0\nemit_per_sec 5\n");
    system.fire(100, 50);
    ASSERT_EQ(system.liveCount, 5u);
    std::vector<std::pair<float, float>> before;
    for (const Particle* p : live(system))
        before.emplace_back(p->x, p->y);
    for (int i = 0; i < 10; ++i)
        system.update(1.0f);
    EXPECT_EQ(system.clock(), 0.0f);
    ASSERT_EQ(system.liveCount, 5u);
    std::size_t i = 0;
    for (const Particle* p : live(system)) {
        EXPECT_EQ(p->x, before[i].first);
        EXPECT_EQ(p->y, before[i].second);
        ++i;
    }
}

// Particles emitted by each of the first steps of a running emitter.
TEST_F(ParticleTest, EmissionPerStep)
{
    // One emitter setting with the counts it should give. The opening counts show the rhythm of
    // the emission, the total shows that no fraction is lost over a longer run.
    struct Case {
        int fps;
        int perSecond;
        int steps;
        std::vector<u32> firstSteps;  // the counts of the first steps
        u32 total;                    // after all steps
    };
    // The fraction of a particle left after a step is carried to the next one. At 20 fps and 50 a
    // second a step is worth 2.5 particles: the first emits 2 and keeps 0.5, the second has 3.0
    // and emits 3. At 60 fps and 7 a second a step adds about 0.117, so the first particle has to
    // wait for the ninth step, yet 600 steps still give 70.
    const Case cases[] = {
        {60, 30, 60, {0, 1, 0, 1, 0, 1, 0, 1}, 30},
        {20, 50, 20, {2, 3, 2, 3, 2, 3}, 50},
        {10, 10, 10, {1, 1, 1, 1}, 10},
        {10, 0, 10, {0, 0, 0}, 0},
        {4, 1, 8, {0, 0, 0, 1}, 2},
        {25, 25, 250, {1, 1, 1, 1}, 250},  // a step that rounds below 1/25 s
        {30, 60, 300, {2, 2, 2}, 600},
        {60, 7, 600, {0, 0, 0}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fps " << c.fps << ", emit_per_sec " << c.perSecond);
        // The later fps line overrides the one in kStill. The cap is raised to 1000 because the
        // default of 100 would cut off totals such as 250 and 600.
        aParticleSystem system =
            fromText(kStill + "max_particles 1000\nfps " + std::to_string(c.fps) + "\nemit_per_sec " + std::to_string(c.perSecond));
        system.fire(0, 0);
        ASSERT_TRUE(system.emitting);
        EXPECT_EQ(system.liveCount, 0u);  // a running emitter emits at its steps only
        std::vector<u32> counts;
        u32 before = 0;
        const float dt = 1.0f / static_cast<float>(c.fps);
        for (int i = 0; i < c.steps; ++i) {
            system.update(dt);
            // The growth of liveCount equals the number emitted, since no particle dies: they live
            // 100 seconds and the longest run lasts 10.
            counts.push_back(system.liveCount - before);
            before = system.liveCount;
        }
        // Compares just as many opening counts as the case lists.
        EXPECT_EQ(std::vector<u32>(counts.begin(), counts.begin() + static_cast<long>(c.firstSteps.size())), c.firstSteps);
        EXPECT_EQ(system.liveCount, c.total);
    }
}

TEST_F(ParticleTest, UpdateRunsWholeStepsAndCarriesTheRest)
{
    // A step of 0.25 s has an exact float form, so the clock can be compared exactly. It advances
    // by whole steps, not by the time passed to update().
    aParticleSystem system = fromText("fps 4\n");
    system.update(0.2f);
    EXPECT_EQ(system.clock(), 0.0f);
    system.update(0.1f);  // 0.3 s: one step of 0.25
    EXPECT_EQ(system.clock(), 0.25f);
    system.update(0.75f);  // 0.05 + 0.75: three more
    EXPECT_EQ(system.clock(), 1.0f);
}

TEST_F(ParticleTest, ParticleDiesAtFirstStepWhoseClockReachesItsLife)
{
    // A step is 0.25 s and the life exactly 2 s. After seven steps the clock stands at 1.75 and
    // the particle lives; the eighth brings it to 2.0, and reaching the life is enough to die.
    aParticleSystem system = fromText("fps 4\nparticle_life 2 2\nemitter_life 0\nemit_per_sec 1\n");
    system.fire(0, 0);
    for (int step = 1; step <= 7; ++step) {
        system.update(0.25f);
        EXPECT_EQ(system.liveCount, 1u) << "step " << step;
    }
    system.update(0.25f);  // clock 2.0
    EXPECT_EQ(system.liveCount, 0u);
    EXPECT_EQ(system.liveParticles(), nullptr);
}

TEST_F(ParticleTest, TheCapHoldsAndRecordsArePooled)
{
    // A burst definition and the number of particles it should leave alive.
    struct Case {
        std::string definition;
        u32 expected;
    };
    // The count is the smaller of what is asked for and the cap, and the cap itself is never above
    // 1000: 2000 asked with max_particles 5000 gives 1000. A cap of 0 emits nothing. The values of
    // -1 become the largest unsigned number and are still stopped by the cap.
    const Case cases[] = {
        {"max_particles 5000\nemit_per_sec 200\n", 200},
        {"max_particles 5000\nemit_per_sec 2000\n", 1000},
        {"max_particles -1\nemit_per_sec 4000\n", 1000},
        {"max_particles 150\nemit_per_sec 200\n", 150},
        {"max_particles 0\nemit_per_sec 200\n", 0},
        {"emit_per_sec -1\n", 100},  // 4294967295 asked, the cap of 100 stops it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        aParticleSystem system = fromText(kStill + "emitter_life 0\n" + c.definition);
        system.fire(10, 10);
        EXPECT_EQ(system.liveCount, c.expected);
        // The counter and the linked list are kept separately, so they are compared with each
        // other.
        EXPECT_EQ(live(system).size(), c.expected);
        system.fire(20, 20);  // a second burst adds up to the cap
        EXPECT_LE(system.liveCount, std::min<u32>(2 * c.expected, system.cap()));
        // A record is allocated for a particle and kept after its death, so the pool must stay
        // within the cap as well.
        EXPECT_LE(system.pooledRecords(), static_cast<std::size_t>(system.cap()));
    }

    // A running emitter at the cap; dead records are reused, the pool never grows past it.
    aParticleSystem running = fromText("fps 20\nvelocity 0 0\nparticle_life 0.5 0.5\nmax_particles 30\nemit_per_sec 1000\n");
    // At 20 fps and 1000 a second a step asks for 50 particles, more than the cap of 30. With a
    // life of 0.5 s they die after about ten steps, so the 100 steps replace the whole set several
    // times while the pool stays at 30 records.
    running.fire(0, 0);
    for (int i = 0; i < 100; ++i) {
        running.update(0.05f);
        ASSERT_LE(running.liveCount, 30u);
    }
    EXPECT_EQ(running.liveCount, 30u);
    EXPECT_EQ(running.pooledRecords(), 30u);
}

TEST_F(ParticleTest, EmitterLifeEndsEmission)
{
    // Ten steps of 0.1 s make up the emitter life of 1 s. The emitter is still on after nine and
    // off after the tenth.
    aParticleSystem system = fromText(kStill + "emitter_life 1\nemit_per_sec 10\n");
    system.fire(0, 0);
    for (int i = 0; i < 9; ++i)
        system.update(0.1f);
    EXPECT_TRUE(system.emitting);
    system.update(0.1f);
    EXPECT_FALSE(system.emitting);
    const u32 emitted = system.liveCount;
    // The range allows for the last step either emitting its particle or ending the emission
    // first.
    EXPECT_GE(emitted, 9u);
    EXPECT_LE(emitted, 10u);
    // Ten further steps would add ten particles if the emitter were still running.
    system.update(1.0f);
    EXPECT_EQ(system.liveCount, emitted);

    // A start while emitting does not restart the emitter life.
    aParticleSystem again = fromText(kStill + "emitter_life 1\nemit_per_sec 10\n");
    again.fire(0, 0);
    for (int i = 0; i < 5; ++i)
        again.update(0.1f);
    // Fires halfway through the emitter life. If this restarted it, the emitter would still be on
    // after the next five steps, at 1.0 s in total.
    again.fire(50, 50);
    for (int i = 0; i < 5; ++i)
        again.update(0.1f);
    EXPECT_FALSE(again.emitting);

    // A negative life emits until stopped.
    aParticleSystem endless = fromText(kStill + "emit_per_sec 10\n");
    endless.fire(0, 0);
    // Fifty steps emit about 50 particles, well below the default cap of 100. The cap therefore
    // cannot be what keeps the count still after stop().
    endless.update(5.0f);
    EXPECT_TRUE(endless.emitting);
    endless.stop();
    const u32 count = endless.liveCount;
    endless.update(1.0f);
    EXPECT_EQ(endless.liveCount, count);
}

TEST_F(ParticleTest, HugeOrBrokenTimeAndRatesAreBounded)
{
    aParticleSystem system = fromText("fps 60\n");
    system.update(1e30f);  // would never end: the accumulator cannot shrink by a step
    // The number of steps in one update() is limited to kMaxStepsPerUpdate. The wide tolerance
    // absorbs the rounding that builds up when the clock adds many float steps.
    EXPECT_NEAR(system.clock(), aParticleSystem::kMaxStepsPerUpdate / 60.0f, 0.5f);
    const float clock = system.clock();
    system.update(1.0f / 60.0f);  // the dropped time is not carried
    // Exactly one step is added. Had the remainder of the huge time been kept, this call would run
    // up to the limit again.
    EXPECT_EQ(system.clock(), clock + 1.0f / 60.0f);
    system.update(std::numeric_limits<float>::infinity());
    system.update(std::numeric_limits<float>::quiet_NaN());  // ignored, does not stop the clock
    const float later = system.clock();
    system.update(1.0f / 60.0f);
    EXPECT_GT(system.clock(), later);

    // A negative rate never steps (as unsigned it meant billions of steps a second).
    aParticleSystem negative = fromText("fps -1\nemitter_life 0\nemit_per_sec 3\n");
    // The burst is made by fire() itself and needs no step, so the three particles exist even
    // though the clock never moves.
    negative.fire(0, 0);
    negative.update(1.0f);
    EXPECT_EQ(negative.clock(), 0.0f);
    EXPECT_EQ(negative.liveCount, 3u);

    // The game's own catch-up of 10 s runs in full.
    aParticleSystem catchUp = fromText("fps 60\nparticle_life 1 1\nemitter_life 0\nemit_per_sec 3\n");
    // Ten seconds at 60 fps are 600 steps in a single call, so the step limit must not be set
    // below that. The particles live 1 s and are gone long before the end.
    catchUp.fire(0, 0);
    catchUp.update(10.0f);
    EXPECT_NEAR(catchUp.clock(), 10.0f, 0.02f);  // the float steps may leave the last one carried
    EXPECT_EQ(catchUp.liveCount, 0u);
}

// ---- Particles ----

TEST_F(ParticleTest, ColourFadesOverTheLife)
{
    // The rate of a channel is (end - start) / life. Alpha goes from 1 to 0 in 2 s, a rate of -0.5
    // a second, and stands at 0.5 after 1 s. Red is the same in both colours, so its rate is 0.
    aParticleSystem fade = fromText("fps 4\nparticle_life 2 2\ncolor FFFFFFFF 00FFFFFF 0 0\nemitter_life 0\nemit_per_sec 3\n");
    fade.fire(0, 0);
    for (const Particle* p : live(fade)) {
        EXPECT_EQ(p->color[3], 1.0f);
        EXPECT_EQ(p->color[0], 1.0f);
        EXPECT_EQ(p->colorRate[3], -0.5f);
        EXPECT_EQ(p->colorRate[0], 0.0f);
    }
    fade.update(1.0f);
    for (const Particle* p : live(fade))
        EXPECT_FLOAT_EQ(p->color[3], 0.5f);

    // With variances 1 1 each particle starts somewhere between the two colours.
    aParticleSystem varied = fromText("particle_life 2 2\ncolor FF000000 00FF0000 1 1\nemitter_life 0\nemit_per_sec 50\n");
    // This definition sets no fps, so the particles keep their starting values and those can be
    // compared with the rates directly.
    varied.fire(0, 0);
    // Start outside the range 0 to 1, so the first particle replaces both.
    float lowest = 2, highest = -1;
    for (const Particle* p : live(varied)) {
        EXPECT_GE(p->color[0], 0.0f);
        EXPECT_LE(p->color[0], 1.0f);
        EXPECT_GE(p->color[3], 0.0f);
        EXPECT_LE(p->color[3], 1.0f);
        // Whatever colour a particle starts with, its rate must bring it to the end colour at the
        // end of its 2 s life: red to 1, and alpha, in the next check, to 0.
        EXPECT_FLOAT_EQ(p->colorRate[0], (1 - p->color[0]) / 2);
        EXPECT_FLOAT_EQ(p->colorRate[3], (0 - p->color[3]) / 2);
        lowest = std::min(lowest, p->color[0]);
        highest = std::max(highest, p->color[0]);
    }
    // Guards against a variance that is read but not applied: in that case the 50 particles would
    // start alike and the difference would be 0.
    EXPECT_GT(highest - lowest, 0.5f);
}

TEST_F(ParticleTest, SizeStartsInItsRangeAndEndsAtTheEndSize)
{
    // With a variance of 0 the particles start at exactly the first size, 1, and shrink at (0 - 1)
    // / 2 = -0.5 a second.
    aParticleSystem shrink = fromText("fps 4\nparticle_life 2 2\nsize 1 0 0\nemitter_life 0\nemit_per_sec 3\n");
    shrink.fire(0, 0);
    for (const Particle* p : live(shrink)) {
        EXPECT_EQ(p->size, 1.0f);
        EXPECT_EQ(p->sizeRate, -0.5f);
    }
    // Seven steps, one short of the life of 2 s, so the particles are still there to be measured:
    // 1 - 0.5 x 1.75 = 0.125.
    shrink.update(1.75f);
    for (const Particle* p : live(shrink))
        EXPECT_FLOAT_EQ(p->size, 0.125f);

    // With a variance of 1 the starting size lies between 0.5 and 1.5. The rate is fitted to it,
    // so size + rate x 2 s comes to the end size of 1.5 wherever a particle began.
    aParticleSystem grow = fromText("particle_life 2 2\nsize 0.5 1.5 1\nemitter_life 0\nemit_per_sec 50\n");
    grow.fire(0, 0);
    for (const Particle* p : live(grow)) {
        EXPECT_GE(p->size, 0.5f);
        EXPECT_LE(p->size, 1.5f);
        EXPECT_FLOAT_EQ(p->size + p->sizeRate * 2, 1.5f);
    }
}

// Where each emitter shape places 1000 particles around the emitter at (500, 300).
TEST_F(ParticleTest, EmitterShapes)
{
    // An emitter definition and the box its particles should fill. originAtEmitter tells which
    // origin the particles remember: the emitter's position or their own starting point.
    struct Case {
        std::string definition;
        float minX, maxX, minY, maxY;  // the area the particles must fill (within 2 pixels of each edge)
        bool originAtEmitter;
    };
    const float halfPi = std::numbers::pi_v<float> / 2;
    // Type 1 is a rectangle with emitter_size as half extents: 100 and 10 around (500, 300) give
    // 400 to 600 by 290 to 310, and a quarter turn swaps the two. Type 2 is a line that reaches 50
    // backwards and 100 forwards along the angle, so 450 to 600. The ring has an inner radius of
    // 10 and an outer one of 20.
    const Case cases[] = {
        {"emitter_type 1\nemitter_size 100 10\nemitter_angle 0", 400, 600, 290, 310, false},
        {"emitter_type 1\nemitter_size 100 10\nemitter_angle " + std::to_string(halfPi), 490, 510, 200, 400, false},
        {"emitter_type 2\nemitter_size 50 100\nemitter_angle 0", 450, 600, 300, 300, false},
        {"emitter_type 2\nemitter_size 50 100\nemitter_angle " + std::to_string(halfPi), 500, 500, 250, 400, false},
        {"emitter_type 0\nemitter_size 10 20", 480, 520, 280, 320, true},
        {"emitter_type 7\nemitter_size 10 20", 480, 520, 280, 320, true},  // any other type is a ring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        // A burst of 1000 particles is dense enough for the outermost ones to fall within 2 pixels
        // of the edges. The cap has to be raised, or only 100 would be emitted.
        aParticleSystem system = fromText(kStill + "max_particles 1000\nemitter_life 0\nemit_per_sec 1000\n" + c.definition);
        system.fire(500, 300);
        ASSERT_EQ(system.liveCount, 1000u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Particle* p : live(system)) {
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
            if (c.originAtEmitter) {
                EXPECT_EQ(p->originX, 500.0f);
                EXPECT_EQ(p->originY, 300.0f);
                const float distance = std::hypot(p->x - 500, p->y - 300);
                // The small margins on both radii allow for float rounding in the position and in
                // the distance.
                EXPECT_GE(distance, 9.999f);
                EXPECT_LE(distance, 20.001f);
            } else {
                EXPECT_EQ(p->originX, p->x);
                EXPECT_EQ(p->originY, p->y);
            }
        }
        EXPECT_NEAR(minX, c.minX, 2.0f);
        EXPECT_NEAR(maxX, c.maxX, 2.0f);
        EXPECT_NEAR(minY, c.minY, 2.0f);
        EXPECT_NEAR(maxY, c.maxY, 2.0f);
    }
}

TEST_F(ParticleTest, DirectionSpinAndAccelerations)
{
    // spread 0 0 sends every particle along +x at its speed; radial acceleration pushes outwards.
    aParticleSystem radial = fromText("fps 10\nspread 0 0\nvelocity 10 10\nradial_acc 100 100\nemitter_life 0\nemit_per_sec 1\n");
    // The second 0 of the spread replaces the default of a full turn, so the direction is exactly
    // +x and the velocities can be compared exactly.
    radial.fire(0, 0);
    const Particle* p = radial.liveParticles();
    EXPECT_EQ(p->velocityX, 10.0f);
    EXPECT_EQ(p->velocityY, 0.0f);
    radial.update(0.1f);
    // The velocity is changed first and the position then uses the new value: 10 + 100 x 0.1 = 20,
    // and 20 x 0.1 = 2. In the opposite order x would be 1.
    EXPECT_FLOAT_EQ(p->velocityX, 20.0f);
    EXPECT_FLOAT_EQ(p->x, 2.0f);

    // Tangential acceleration turns the velocity a quarter turn from the direction.
    aParticleSystem tangential = fromText("fps 10\nspread 0 0\nvelocity 0 0\ntangential_acc 10 10\nemitter_life 0\nemit_per_sec 1\n");
    tangential.fire(0, 0);
    tangential.update(0.1f);
    // The direction is +x, so the tangential push is along +y: 10 x 0.1 = 1, with nothing added to
    // x.
    EXPECT_FLOAT_EQ(tangential.liveParticles()->velocityY, 1.0f);
    EXPECT_FLOAT_EQ(tangential.liveParticles()->velocityX, 0.0f);

    // Spin by direction follows the velocity; otherwise the angle turns at the spin rate.
    aParticleSystem byDir = fromText("fps 10\nspread 0 0\nvelocity 10 10\ngravity 100 100\nspin_by_dir 1\nemitter_life 0\nemit_per_sec 1\n");
    byDir.fire(0, 0);
    // The angle is already set at emission, from a velocity that points along +x.
    EXPECT_EQ(byDir.liveParticles()->angle, 0.0f);
    byDir.update(0.1f);
    // Gravity adds 100 x 0.1 = 10 to the vertical velocity, which makes it (10, 10), an angle of
    // an eighth of a turn.
    EXPECT_FLOAT_EQ(byDir.liveParticles()->angle, std::atan2(10.0f, 10.0f));

    aParticleSystem spin = fromText("fps 4\nparticle_life 2 2\nspin 1 3 0\nemitter_life 0\nemit_per_sec 1\n");
    // The spin runs from 1 to 3 over the life of 2 s, so the rate is (3 - 1) / 2 = 1 and the angle
    // is 2 after one second.
    spin.fire(0, 0);
    EXPECT_EQ(spin.liveParticles()->angle, 1.0f);
    EXPECT_EQ(spin.liveParticles()->spinRate, 1.0f);
    spin.update(1.0f);
    EXPECT_FLOAT_EQ(spin.liveParticles()->angle, 2.0f);

    // Wind and gravity.
    aParticleSystem drift = fromText("fps 10\nvelocity 0 0\nwind 20 20\ngravity -10 -10\nemitter_life 0\nemit_per_sec 1\n");
    drift.fire(0, 0);
    drift.update(0.1f);
    // Wind acts on x and gravity on y: 20 x 0.1 = 2 and -10 x 0.1 = -1.
    EXPECT_FLOAT_EQ(drift.liveParticles()->velocityX, 2.0f);
    EXPECT_FLOAT_EQ(drift.liveParticles()->velocityY, -1.0f);
}

TEST_F(ParticleTest, SpreadRelativeGoesAgainstTheMovement)
{
    // At 10 fps and 10 a second a step emits one particle, so the direction can be checked
    // separately for a resting and for a moved emitter.
    aParticleSystem system = fromText("fps 10\nspread 0 0\nspread_relative 1\nvelocity 10 10\nparticle_life 100 100\nemit_per_sec 10\n");
    system.fire(0, 0);  // no movement: atan2(0, 0) + pi
    system.update(0.1f);
    ASSERT_EQ(system.liveCount, 1u);
    EXPECT_FLOAT_EQ(system.liveParticles()->velocityX, -10.0f);

    // The movement is (0, 50), since y grows downwards. Its angle plus half a turn points to (0,
    // -1), which gives a velocity of (0, -10).
    system.moveTo(0, 50);  // moved down: the new particles go up
    system.update(0.1f);
    ASSERT_EQ(system.liveCount, 2u);
    // The list starts with the newest particle, the one emitted after the move. Its x velocity is
    // only nearly 0 because the cosine is taken of a rounded angle.
    EXPECT_NEAR(system.liveParticles()->velocityX, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(system.liveParticles()->velocityY, -10.0f);
}

TEST_F(ParticleTest, FireMoveToAndKillAll)
{
    // The burst of 4 and the zero velocity keep the particles where they were put, so a change of
    // position can come only from fire() or moveTo().
    aParticleSystem system = fromText(kStill + "emitter_life 0\nemit_per_sec 4\n");
    system.fire(10, 20);
    std::vector<std::pair<float, float>> start;
    for (const Particle* p : live(system))
        start.emplace_back(p->x, p->y);

    system.moveTo(40, 60);  // live particles come along
    EXPECT_EQ(system.emitterX(), 40.0f);
    std::size_t i = 0;
    for (const Particle* p : live(system)) {
        // The move from (10, 20) to (40, 60) shifts the particles by (30, 40), and their origin is
        // carried along to the new emitter position.
        EXPECT_EQ(p->x, start[i].first + 30);
        EXPECT_EQ(p->y, start[i].second + 40);
        EXPECT_EQ(p->originX, 40.0f);
        ++i;
    }

    // Unlike moveTo(), fire() takes a new position without dragging the live particles with it.
    system.fire(500, 500);  // a new burst there; the old particles stay where they are
    ASSERT_EQ(system.liveCount, 8u);
    // New particles go to the front of the list. The second burst takes places 0 to 3, and the
    // first one follows in its old order, so place k matches start[k - 4].
    const auto all = live(system);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(all[k]->x, 500, 1.0f);  // newest first
    for (std::size_t k = 4; k < 8; ++k)
        EXPECT_EQ(all[k]->x, start[k - 4].first + 30);

    // Makes the clock and the box differ from zero first, so that the checks after killAll() prove
    // a reset.
    system.boundsFlag = true;
    system.update(0.1f);
    system.killAll();
    EXPECT_EQ(system.liveCount, 0u);
    EXPECT_EQ(system.liveParticles(), nullptr);
    EXPECT_EQ(system.clock(), 0.0f);
    EXPECT_FALSE(system.emitting);
    EXPECT_EQ(system.bounds, aParticleSystem::Bounds{});
    // killAll() gives the eight records back to the pool instead of freeing them, and the next
    // burst of four takes its records from there.
    EXPECT_EQ(system.pooledRecords(), 8u);
    system.fire(0, 0);
    EXPECT_EQ(system.pooledRecords(), 8u);  // reused

    aParticleSystem running = fromText(kStill + "emit_per_sec 10\n");
    running.fire(0, 0);
    // killAll() must also switch the emitter off, or the following second would emit ten new
    // particles.
    running.killAll();
    running.update(1.0f);
    EXPECT_EQ(running.liveCount, 0u);
}

TEST_F(ParticleTest, BoundsOfTheLiveParticles)
{
    aParticleSystem system = fromText(kStill + "emitter_life 0\nemit_per_sec 4\n");
    system.fire(0, 0);
    // Values for the four particles in list order. The extremes are -20 and 30 in x, 10 and 40 in
    // y, so the box is x -20, y 10, width 50, height 30.
    const float xs[] = {-20, 30, 0, 5}, ys[] = {10, 40, 25, 39.5f};
    int k = 0;
    for (Particle* p = system.liveParticles(); p; p = p->next, ++k) {
        p->x = xs[k];
        p->y = ys[k];
    }
    // Their velocity is 0, so a step leaves the positions written above unchanged.
    system.update(0.1f);
    EXPECT_EQ(system.bounds, aParticleSystem::Bounds{});  // flag off
    system.boundsFlag = true;
    system.update(0.1f);
    EXPECT_EQ(system.bounds, (aParticleSystem::Bounds{-20, 10, 50, 30}));

    // Fractions truncate toward zero; no live particle gives the zero box.
    system.liveParticles()->x = -20.5f;
    // The head of the list is the leftmost particle. Its -20.5 becomes -20, and the width of 50.5
    // becomes 50, so the box stays the same.
    system.update(0.1f);
    EXPECT_EQ(system.bounds, (aParticleSystem::Bounds{-20, 10, 50, 30}));
    system.killAll();
    system.update(0.1f);
    EXPECT_EQ(system.bounds, aParticleSystem::Bounds{});
}

// Copying takes over the parameters and the bounds flag but not the particles or the texture name.
// This is what lets one system serve as a prototype for others.
TEST_F(ParticleTest, CopiesShareParametersNotParticles)
{
    aParticleSystem prototype = fromText(kStill + "emitter_life 0\nemit_per_sec 3\ntexture spark\nblend_mode 1\n");
    prototype.boundsFlag = true;
    prototype.fire(5, 5);
    aParticleSystem copy(prototype);
    EXPECT_EQ(copy.liveCount, 0u);
    EXPECT_EQ(copy.params.emitPerSec, 3u);
    EXPECT_EQ(copy.params.blendMode, 1u);
    EXPECT_TRUE(copy.boundsFlag);
    EXPECT_EQ(copy.textureName, "");

    aParticleSystem other = fromText(kStill + "emitter_life 0\nemit_per_sec 2\n");
    // Gives the target its own emitter position, clock and two pool records, so the checks can
    // tell what the assignment overwrites and what it leaves alone.
    other.fire(7, 8);
    other.update(0.5f);
    other = prototype;  // the live particles die; clock and emitter stay
    EXPECT_EQ(other.liveCount, 0u);
    EXPECT_EQ(other.params.emitPerSec, 3u);
    EXPECT_EQ(other.emitterX(), 7.0f);
    EXPECT_FLOAT_EQ(other.clock(), 0.5f);
    EXPECT_EQ(other.pooledRecords(), 2u);
    // Emits with the assigned rate of 3. The two pooled records are used again and one more is
    // added, so the pool ends at 3.
    other.start();
    EXPECT_EQ(other.liveCount, 3u);
    EXPECT_EQ(other.pooledRecords(), 3u);
    // The prototype still has its own three particles, so copying from it took none away.
    EXPECT_EQ(prototype.liveCount, 3u);

    // A seeded generator repeats a run exactly.
    auto run = [&] {
        // Seeds inside the function so that both runs start from the same state. Seeding once
        // outside would let the second run continue the random sequence of the first.
        platform::seedRandom(99);
        aParticleSystem s = fromText("fps 30\nmax_particles 50\nemit_per_sec 40\nwind -5 5\nspin 0 1 1\n");
        s.fire(100, 100);
        s.update(1.0f);
        std::vector<float> values;
        for (const Particle* p : live(s))
            values.insert(values.end(), {p->x, p->y, p->angle, p->color[3]});
        return values;
    };
    EXPECT_EQ(run(), run());
}

// ---- Drawing ----

class ParticleDrawTest : public testing_support::FrameTest {
protected:
    // Seeds the generator here as well, because this fixture does not derive from ParticleTest.
    ParticleDrawTest() { platform::seedRandom(1); }
    // Drops the alpha byte, so the expected values are written as plain RRGGBB.
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }
    // One still particle of the definition at (x, y), drawn with a white texture of w x h.
    std::unique_ptr<aParticleSystem> still(const std::string& definition, float x, float y, const aImage& image)
    {
        // The caller's lines come last and, as a later line wins, can override the common ones. A
        // zero velocity, a long life and a burst of one leave a single particle at a known place.
        auto system = std::make_unique<aParticleSystem>(
            fromText("velocity 0 0\nparticle_life 100 100\nemitter_life 0\nemit_per_sec 1\n" + definition));
        // Passing null for the rectangle selects the whole picture.
        system->setTexture(&image, nullptr);
        system->fire(x, y);
        return system;
    }
    aImage white(int width, int height)
    {
        // With opaque white texels, multiplying by the particle colour gives that colour, so a
        // pixel shows the tint directly.
        return picture(width, height, std::vector<u32>(static_cast<std::size_t>(width * height), 0xFFFFFFFF));
    }
};

TEST_F(ParticleDrawTest, SystemsOfOneStateShareARunAndOthersHaveOneEach)
{
    const aImage image = white(2, 2);
    const aImage other = white(4, 4);
    // The systems to draw in order, and the draw calls expected for them together with the leading
    // image.
    struct Case {
        const char* name;
        // Per system: its blend mode and whether it draws the other picture.
        std::vector<std::pair<int, bool>> systems;
        u32 drawCalls;  // with an image of the first picture, alpha blended, drawn just before
    };
    // A new run begins where the picture or the blend mode differs from the one before. With
    // blends 0, 1, 0, 1 the image joins the first system and three changes follow: 4 runs. Where
    // the first system uses the other picture, the image stands alone and the three systems add
    // one run apiece, again 4.
    const Case cases[] = {
        {"one state: the image and every system in one run", {{0, false}, {0, false}, {0, false}}, 1},
        {"blends in turn: a run per change", {{0, false}, {1, false}, {0, false}, {1, false}}, 4},
        {"pictures in turn: a run per change", {{0, true}, {0, false}, {0, true}}, 4},
        {"additive, then alike: the image alone, then one run", {{1, false}, {1, false}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Systems are held by pointer: a copy would not take the particles.
        std::vector<std::unique_ptr<aParticleSystem>> systems;
        for (const auto& [blend, second] : c.systems) {
            systems.push_back(std::make_unique<aParticleSystem>(
                fromText("max_particles 1000\nemitter_life 0\nemit_per_sec 1000\nblend_mode " + std::to_string(blend) + "\n")));
            systems.back()->setTexture(second ? &other : &image, nullptr);
            systems.back()->fire(32, 24);
            ASSERT_EQ(systems.back()->liveCount, 1000u);
        }
        // Sends out whatever is still queued, so that it is not counted with this case.
        gs.device().flush();
        const u32 before = gs.device().drawCalls();
        image.drawAt(0, 0);
        for (const auto& system : systems)
            system->render();
        // Drawing is gathered and submitted later; without this flush the last run would be
        // missing from the count.
        gs.device().flush();
        EXPECT_EQ(gs.device().drawCalls() - before, c.drawCalls);
        EXPECT_EQ(gs.getBlendMode(), 0u);  // each system puts the blend back
    }

    // Nothing to draw: no call.
    aParticleSystem empty = fromText("");
    empty.setTexture(&image, nullptr);
    // The two systems cover the two reasons for drawing nothing: the first has a texture but no
    // particle, this one has particles but no texture.
    aParticleSystem untextured = fromText("emitter_life 0\n");
    untextured.fire(10, 10);
    const u32 after = gs.device().drawCalls();
    empty.render();
    untextured.render();
    gs.device().flush();
    EXPECT_EQ(gs.device().drawCalls(), after);
}

TEST_F(ParticleDrawTest, ASystemDrawsThroughTheGraphServerOfItsTexture)
{
    const aImage here = white(2, 2);
    // A second engine with its own device. Both devices count and store separately, which shows
    // where the system really drew.
    testing_support::TestEngine other;
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 64, 48);
    // Loads the same file for the second graph server, so the two textures have the same content
    // and differ in their owner.
    const aImage there(elsewhere, here.sharedData().fileName, platform::PixelFormat::A8R8G8B8,
        platform::PixelFormat::A8R8G8B8);
    const auto system = still("", 10, 10, there);
    ASSERT_TRUE(elsewhere.beginScene());
    system->render();
    elsewhere.device().flush();
    // The new device has drawn nothing else, so its total is the single call of this system. The
    // check after it shows that the first back buffer stayed black.
    EXPECT_EQ(elsewhere.device().drawCalls(), 1u);
    EXPECT_EQ(pixel(10, 10), 0u);
    elsewhere.endScene();

    // Given a texture made here, the same system draws here.
    system->setTexture(&here, nullptr);
    system->render();
    EXPECT_EQ(pixel(10, 10), 0xFFFFFFu);
}

TEST_F(ParticleDrawTest, QuadsAreSizedRotatedAndTinted)
{
    const aImage image = white(4, 2);
    // Size 2: the 4 x 2 picture covers 8 x 4 pixels centred on the particle.
    const auto wide = still("size 2 2 0\ncolor FFFF0000 FFFF0000 0 0\n", 20, 20, image);
    wide->render();
    // The covered columns are 16 to 23 and the rows 18 to 21. These two checks hit opposite
    // corners, and the next two hit pixels just outside.
    EXPECT_EQ(pixel(16, 18), 0xFF0000u);
    EXPECT_EQ(pixel(23, 21), 0xFF0000u);
    EXPECT_EQ(pixel(24, 20), 0u);
    EXPECT_EQ(pixel(20, 17), 0u);

    // A quarter turn stands it upright.
    startFrame();
    const float halfPi = std::numbers::pi_v<float> / 2;
    // Without a size line the picture keeps its 4 x 2 pixels. Turned upright around (20, 20) it
    // covers columns 19 and 20 and rows 18 to 21, so columns 18 and 21 stay black.
    const auto upright = still("spin " + std::to_string(halfPi) + " " + std::to_string(halfPi) + " 0\ncolor FF00FF00 FF00FF00 0 0\n", 20, 20, image);
    upright->render();
    EXPECT_EQ(pixel(19, 18), 0x00FF00u);
    EXPECT_EQ(pixel(20, 21), 0x00FF00u);
    EXPECT_EQ(pixel(18, 20), 0u);
    EXPECT_EQ(pixel(21, 20), 0u);
}

TEST_F(ParticleDrawTest, ColoursOutsideTheRangeAreClampedWhenDrawn)
{
    const aImage image = white(2, 2);
    const auto system = still("", 10, 10, image);
    // The values are written straight into the record, since colour words in a definition cannot
    // go beyond 0 to 1.
    Particle* p = system->liveParticles();
    p->color[0] = 2.0f;
    p->color[1] = -1.0f;
    p->color[2] = 0.5f;
    p->color[3] = 7.0f;
    system->render();
    // 2.0 is limited to FF, -1.0 to 00, and 0.5 becomes 80. The alpha of 7 counts as fully opaque,
    // so the black background does not show through.
    EXPECT_EQ(pixel(10, 10), 0xFF0080u);
    EXPECT_EQ(p->color[0], 2.0f);  // the stored values stay
    EXPECT_EQ(p->color[1], -1.0f);
}

TEST_F(ParticleDrawTest, BlendModeFromTheDefinitionAndRestored)
{
    const aImage image = white(2, 2);
    // A blend line and the pixel it should leave on the gray square.
    struct Case {
        const char* blend;
        u32 expected;
    };
    // A half-transparent red particle over a gray square.
    const Case cases[] = {
        {"blend_mode 0", 0xA02020u},    // alpha: red x 0.5 + gray x 0.5
        {"blend_mode 1", 0xC04040u},    // additive: red x 0.5 + gray
        {"blend_mode 257", 0xC0C0C0u},  // additive, texture + colour: white x 0.5 + gray
        {"blend_mode 513", 0x40C0C0u},  // additive, texture - colour: cyan x 0.5 + gray
    };
    const aImage gray = picture(1, 1, {0xFF404040});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        startFrame();
        // Stretches the single gray pixel to 8 x 8 from (6, 6), so it lies under the 2 x 2
        // particle at (10, 10).
        const aVector2 scale{8, 8};
        gray.drawAt(6, 6, 0xFFFFFFFF, &scale);
        const auto system = still(std::string(c.blend) + "\ncolor 80FF0000 80FF0000 0 0\n", 10, 10, image);
        // A mode that is neither the default nor the particle's own. It proves that render() puts
        // back the mode it found rather than setting 0.
        gs.setBlendMode(0x300);
        system->render();
        EXPECT_EQ(gs.getBlendMode(), 0x300u);
        // Returns to plain blending, so the gray square of the next case is drawn the same way.
        gs.setBlendMode(0);
        const u32 got = pixel(10, 10);
        const u32 want = c.expected;
        // Compares the channels one at a time with a tolerance of 2, because halving and adding
        // may round differently.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 2)
                << std::hex << got;
    }
}

TEST_F(ParticleDrawTest, SourceRectangleAndTexturesFromTheImageManager)
{
    // The left half is red and the right half blue, so the colour of a drawn pixel tells which
    // part of the picture was used.
    const aImage image = picture(4, 2, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,
                                        0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    const auto system = still("size 1 1 0\n", 20, 20, image);
    // Starts at column 2 and is 2 wide in a picture of 4, so u runs from 2 / 4 = 0.5 to 4 / 4 = 1.
    // The height of 2 covers the full picture, which makes v1 equal to 1.
    const aRect16 rightHalf{2, 0, 2, 2};
    system->setTexture(&image, &rightHalf);
    EXPECT_EQ(system->u0(), 0.5f);
    EXPECT_EQ(system->u1(), 1.0f);
    EXPECT_EQ(system->v1(), 1.0f);
    // Makes the next line a self-assignment. The texture and the rectangle must come through it,
    // since the pixels below depend on them.
    aParticleSystem& same = *system;
    *system = same;  // keeps its own texture and rectangle
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->u0(), 0.5f);
    // Emits a particle at the emitter's position, which assignment leaves at (20, 20), so there is
    // something to draw.
    system->start();
    system->render();
    EXPECT_EQ(pixel(19, 19), 0x0000FFu);
    EXPECT_EQ(pixel(20, 20), 0x0000FFu);
    // The quad takes its size from the rectangle, 2 x 2, and covers columns 19 and 20. With the
    // whole picture it would be 4 wide and reach this pixel.
    EXPECT_EQ(pixel(21, 20), 0u);

    // The texture is looked up by name in the group; a missing one leaves none.
    a_log_open(dir / "test.log");
    writeFile(dir / "_images.list", "p1.png 8888 8888\n");  // the picture above
    aImageManager images(gs);
    // The group name given here has to match the one passed to the particle systems, because
    // images are looked up by name and group together.
    images.LoadList(dir / "_images.list", "particles");
    writeFile(dir / "a.psys", "texture p1\nemitter_life 0\nemit_per_sec 1\n");
    writeFile(dir / "b.psys", "texture nope\n");
    const aParticleSystem found(dir / "a.psys", &images, "particles");
    ASSERT_NE(found.texture(), nullptr);
    EXPECT_EQ(found.texture()->width(), 4);
    // A texture found by name starts with the whole picture as its source rectangle.
    EXPECT_EQ(found.sourceRect().width, 4);
    const aParticleSystem missing(dir / "b.psys", &images, "particles");
    EXPECT_EQ(missing.texture(), nullptr);
    // The name from the definition is kept even though the lookup failed, so textureName alone
    // does not tell whether there is a texture.
    EXPECT_EQ(missing.textureName, "nope");
    a_log_close();
    const std::vector<std::string> lines = testing_support::logMessages(dir / "test.log");
    // Ends the test before back() is called on an empty list.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "aImageManager. Cannot find image: nope : particles");
}

} // namespace
