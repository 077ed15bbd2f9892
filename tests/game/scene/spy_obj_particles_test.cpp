/*
 * Checks how a particle object drives its own copy of a shared particle definition, without
 * drawing to a screen. The fixture loads three definitions into the hub and keeps a pointer to one
 * of them, the prototype; objects made from ini text then play copies of it. Tests change scale,
 * colour, position or pause through the object and read the result from the system's parameters
 * and from snapshots of its live particles. Most effects need a Reset first, since creation alone
 * starts nothing. The prototype must come through unchanged, because later scales and colours are
 * worked out from it.
 */
#include "spygame/scene/spy_obj_particles.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "saved_record.h"
#include "scene_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// A continuous emitter on a 20 x 12 rectangle whose particles do not fly but fall (gravity),
// and two more definitions: a single burst and an emitter that emits nothing.
class ParticlesTest : public game_testing::SceneTest {
protected:
    ParticlesTest()
    {
        png("images/particles/dot.png", 4, 4);
        write("images/particles/_images.list", "dot.png 8888 8888\n");
        // The pictures are loaded before the definitions, which refer to one of them by the name
        // dot.
        images.AddListToTask("images:particles/_images.list", "particles");
        images.LoadAllTasks();
        // The emitter size is given as half extents: 10 and 6 make the 20 x 12 rectangle, so an
        // object at (100, 80) emits between x 90 and 110 and y 74 and 86. Zero velocity and a
        // purely vertical gravity keep particles in the column where they were born.
        write("particles/sparks.psys",
            "fps 50\nmax_particles 200\nemitter_type 1\nemitter_size 10 6\nemitter_life -1\nemit_per_sec 20\n"
            "particle_life 2 3\nvelocity 0 0\nspread 0 1\ngravity 5 5\nsize 1.5 0.5 0\n"
            "color ffff8040 c0ffffff 0 0\ntexture dot\n");
        write("particles/burst.psys", "fps 50\nemitter_life 0\nemit_per_sec 10\nparticle_life 1 1\ntexture dot\n");
        write("particles/idle.psys", "fps 50\nemitter_life -1\nemit_per_sec 0\ntexture dot\n");
        for (const char* name : {"sparks", "burst", "idle"})
            hub.GetParticleManager().LoadFile(dir / "particles/", name, "room");
        prototype = hub.GetParticle("sparks", "room");
        // Takes the set-up's own lines out of the log, so that a test expecting an empty log sees
        // just what it caused itself.
        logged();
    }

    // The live particles of the object's system, newest first.
    static std::vector<aParticleSystem::Particle> live(CSpyObject& object)
    {
        // The particles are copied by value because the system changes them in place; a snapshot
        // taken before a call can then be compared with one taken after it. The copied next
        // pointers still lead into the system's list and must not be followed. The object must
        // have a system.
        std::vector<aParticleSystem::Particle> particles;
        for (const auto* p = object.GetParticleSystem()->liveParticles(); p; p = p->next)
            particles.push_back(*p);
        return particles;
    }
    // Seconds the particle has left: its life less its age, with birth measured on the system's
    // own clock. Born at 4 with a life of 3, it has 2 left when the clock reads 5.
    static float remaining(const aParticleSystem& system, const aParticleSystem::Particle& p)
    {
        return p.life - (system.clock() - p.birth);
    }
    static Bytes saved(CSpyObject& object) { return game_testing::savedRecord(object); }

    aImageManager& images = *test.engine.images();
    // Borrowed from the hub's particle manager and not deleted here; tests read it to see that the
    // definition is untouched.
    aParticleSystem* prototype = nullptr;
};

TEST_F(ParticlesTest, CreatePlaysACopyOfThePrototypeWhichStaysIdle)
{
    auto object = make<CSpyObjParticles>("[sparks]\nClass=particles\nX=100\nY=80\n");
    EXPECT_EQ(object->GetClassName(), "particles");
    ASSERT_NE(prototype, nullptr);
    aParticleSystem* system = object->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, prototype);
    EXPECT_EQ(system->texture() != nullptr, true);
    EXPECT_FALSE(object->IsPlaying());

    object->Reset();
    // Five seconds already run: the effect shows under way, the prototype rests.
    EXPECT_NEAR(system->clock(), 5.0f, 1e-3f);
    // At 20 particles per second living 2 to 3 seconds, roughly 40 to 60 are alive once the effect
    // is under way, so 20 is a wide margin.
    EXPECT_GT(system->liveCount, 20u);
    EXPECT_TRUE(system->emitting);
    EXPECT_TRUE(system->boundsFlag);
    EXPECT_TRUE(object->IsPlaying());
    EXPECT_FLOAT_EQ(system->emitterX(), 100);
    EXPECT_FLOAT_EQ(system->emitterY(), 80);
    EXPECT_EQ(prototype->liveCount, 0u);
    EXPECT_FALSE(prototype->emitting);
    EXPECT_TRUE(logged().empty());
}

// The failed lookup is logged at creation and leaves a null system. The calls below must each cope
// with that, while the plain object state, such as the position, still works.
TEST_F(ParticlesTest, AMissingDefinitionLeavesAnObjectWithoutSystemThatDoesNothing)
{
    auto object = make<CSpyObjParticles>("[fog]\nX=1\nY=2\n");
    EXPECT_TRUE(loggedLine("CParticleManager. Cannot find particle: fog : room"));
    EXPECT_EQ(object->GetParticleSystem(), nullptr);
    object->Reset();
    object->SetScale({2, 2}, true);
    object->SetColor(0x80FFFFFF);
    object->Update(1);
    object->Draw();
    EXPECT_FALSE(object->IsPlaying());
    EXPECT_FALSE(object->HitTest(1, 2));
    EXPECT_FLOAT_EQ(object->GetWidth(), 0);
    EXPECT_FLOAT_EQ(object->GetPosition().x, 1);
}

// A scale change multiplies the current values by new scale over old, here 2 / 1 and 3 / 1: the
// emitter goes from 10 x 6 to 20 x 18 and the lives from 2..3 to 4..6 seconds. Particles already
// flying are adjusted as well, so the picture does not mix old and new sizes.
TEST_F(ParticlesTest, ScalingFromOneToTwoDoublesTheEmitterSizesLivesAndTheLiveParticles)
{
    auto object = make<CSpyObjParticles>("[sparks]\nX=100\nY=80\n");
    object->Reset();
    aParticleSystem& system = *object->GetParticleSystem();
    const auto before = live(*object);
    ASSERT_GT(before.size(), 20u);
    std::vector<float> remainingBefore;
    for (const auto& p : before)
        remainingBefore.push_back(remaining(system, p));

    object->SetScale({2, 3}, false);
    const aParticleSystem::Params& p = system.params;
    // Widths and sizes and lives by x, the emitter's height by y.
    EXPECT_FLOAT_EQ(p.emitterSize[0], 20);
    EXPECT_FLOAT_EQ(p.emitterSize[1], 18);
    EXPECT_FLOAT_EQ(p.size[0], 3);
    EXPECT_FLOAT_EQ(p.size[1], 1);
    EXPECT_FLOAT_EQ(p.size[2], 0);
    EXPECT_FLOAT_EQ(p.particleLife[0], 4);
    EXPECT_FLOAT_EQ(p.particleLife[1], 6);
    // Motion stays.
    EXPECT_FLOAT_EQ(p.velocity[1], 0);
    EXPECT_FLOAT_EQ(p.gravity[0], 5);
    EXPECT_FLOAT_EQ(p.spread[1], 1);

    const auto after = live(*object);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].size, 2 * before[i].size) << i;
        EXPECT_FLOAT_EQ(after[i].sizeRate, 2 * before[i].sizeRate) << i;
        // What doubles is the time left, not the whole life: a particle with 0.5 seconds to go
        // gets 1. The value comes from subtracting clock times, hence the tolerance.
        EXPECT_NEAR(remaining(system, after[i]), 2 * remainingBefore[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(after[i].x, before[i].x) << i;
    }
    // The prototype is the definition still.
    EXPECT_FLOAT_EQ(prototype->params.emitterSize[0], 10);
    EXPECT_FLOAT_EQ(prototype->params.size[0], 1.5f);
}

// Resets must not build on one another. After the scale of (0.25, 4) the emitter width stands at
// 2.5; multiplying that by ZoomX would give 5, whereas starting from the prototype's 10 gives 20
// each time.
TEST_F(ParticlesTest, TheInitialScaleAppliesToThePrototypesValuesAtEveryReset)
{
    auto object = make<CSpyObjParticles>("[sparks]\nX=0\nY=0\nZoomX=2\nZoomY=0.5\n");
    for (int reset = 0; reset < 3; ++reset) {
        object->Reset();
        const aParticleSystem::Params& p = object->GetParticleSystem()->params;
        EXPECT_FLOAT_EQ(p.emitterSize[0], 20) << reset;
        EXPECT_FLOAT_EQ(p.emitterSize[1], 3) << reset;
        EXPECT_FLOAT_EQ(p.size[0], 3) << reset;
        EXPECT_FLOAT_EQ(p.particleLife[1], 6) << reset;
        EXPECT_FLOAT_EQ(object->GetScale().x, 2) << reset;
        // Whatever the scale was before the next reset.
        object->SetScale({0.25f, 4}, false);
    }
}

TEST_F(ParticlesTest, FromAScaleOfZeroTheValuesComeFromThePrototype)
{
    auto object = make<CSpyObjParticles>("[sparks]\nX=0\nY=0\n");
    object->Reset();
    // A reference into the object's system, so the checks below read the current values after each
    // change of scale.
    const aParticleSystem::Params& p = object->GetParticleSystem()->params;
    // A negative scale is stored as 0, and the values follow what is stored.
    object->SetScale({-1, 0}, false);
    EXPECT_FLOAT_EQ(object->GetScale().x, 0);
    EXPECT_FLOAT_EQ(p.emitterSize[0], 0);
    EXPECT_FLOAT_EQ(p.emitterSize[1], 0);
    EXPECT_FLOAT_EQ(p.size[0], 0);
    EXPECT_FLOAT_EQ(p.particleLife[0], 0);
    object->Update(0.5f);  // particles of no life and no size come and go

    // With the old scale at 0 there is no ratio to multiply by, and the parameters are all 0
    // anyway. The prototype supplies them: 10 x 2 = 20 across and 6 x 0.5 = 3 down.
    object->SetScale({2, 0.5f}, false);
    EXPECT_FLOAT_EQ(p.emitterSize[0], 20);
    EXPECT_FLOAT_EQ(p.emitterSize[1], 3);
    EXPECT_FLOAT_EQ(p.size[0], 3);
    EXPECT_FLOAT_EQ(p.size[1], 1);
    EXPECT_FLOAT_EQ(p.particleLife[0], 4);
    // And the ratio again from there.
    object->SetScale({1, 1}, false);
    EXPECT_FLOAT_EQ(p.emitterSize[0], 10);
    EXPECT_FLOAT_EQ(p.emitterSize[1], 6);
}

// The object's colour is a ceiling for each channel, not a factor: the result is the smaller of
// the defined value and the colour's. Under FF808080 the starting red drops from 255 to 128, while
// the blue of 64 is already lower and stays.
TEST_F(ParticlesTest, AColourOnlyLowersTheDefinedColours)
{
    // The definition starts at (r, g, b, a) = (1, 128, 64, 255) / 255 and ends at (1, 1, 1, 192/255).
    const float k = 1.0f / 255.0f;
    struct Case {
        u32 color;
        float start[4];
        float end[4];
    };
    const Case cases[] = {
        {0xFFFFFFFF, {1, 128 * k, 64 * k, 1}, {1, 1, 1, 192 * k}},
        {0x80FFFFFF, {1, 128 * k, 64 * k, 128 * k}, {1, 1, 1, 128 * k}},
        {0xFF808080, {128 * k, 128 * k, 64 * k, 1}, {128 * k, 128 * k, 128 * k, 192 * k}},
        {0x00000000, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new object for each case, since lowered live particles do not get their colour back
        // and would spoil the next comparison.
        auto object = make<CSpyObjParticles>("[sparks]\nX=50\nY=50\n");
        object->Reset();
        const auto before = live(*object);
        object->SetColor(c.color);
        EXPECT_EQ(object->GetColor(), c.color);
        const aParticleSystem::Params& p = object->GetParticleSystem()->params;
        // The colour is packed with alpha in the top byte, then red, green and blue; the system's
        // arrays run red, green, blue, alpha.
        const float tint[4] = {((c.color >> 16) & 0xFF) * k, ((c.color >> 8) & 0xFF) * k, (c.color & 0xFF) * k,
            (c.color >> 24) * k};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p.startColor[i], c.start[i], 1e-6f) << std::hex << c.color << " channel " << i;
            EXPECT_NEAR(p.endColor[i], c.end[i], 1e-6f) << std::hex << c.color << " channel " << i;
        }
        const auto after = live(*object);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t n = 0; n < after.size(); ++n)
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(after[n].color[i], std::min(before[n].color[i], tint[i])) << std::hex << c.color;
    }

    // A colour of the ini caps the particles emitted after the reset.
    auto faded = make<CSpyObjParticles>("[sparks]\nX=50\nY=50\nColor=80FFFFFF\n");
    faded->Reset();
    const auto particles = live(*faded);
    ASSERT_FALSE(particles.empty());
    for (const auto& p : particles)
        EXPECT_LE(p.color[3], 128 * k + 1e-6f);
    // A later brighter colour gives back the definition, the live particles stay lowered.
    faded->SetColor(0xFFFFFFFF);
    EXPECT_FLOAT_EQ(faded->GetParticleSystem()->params.startColor[3], 1);
    EXPECT_LE(live(*faded).front().color[3], 128 * k + 1e-6f);
    EXPECT_FLOAT_EQ(prototype->params.startColor[3], 1);
}

TEST_F(ParticlesTest, SizeAndHitsAreTheBoundingBoxOfTheLiveParticles)
{
    // Leaving AlphaClick out, or setting it to 0 or 200, must give the same hits: the box decides,
    // not the picture's transparency. The value 255 is handled on its own below.
    for (const char* alpha : {"", "AlphaClick=0\n", "AlphaClick=200\n"}) {
        auto object = make<CSpyObjParticles>(std::string("[sparks]\nX=100\nY=80\n") + alpha);
        object->Reset();
        // There is no upper limit to check for y: gravity carries particles below the emitter's
        // lower edge at 86.
        const aParticleSystem::Bounds box = object->GetParticleSystem()->bounds;
        ASSERT_GT(box.width, 0);
        ASSERT_GT(box.height, 0);
        // Every particle is born inside the emitter's rectangle, and falls.
        EXPECT_GE(box.x, 90);
        EXPECT_LE(box.x + box.width, 110);
        EXPECT_GE(box.y, 74);
        EXPECT_FLOAT_EQ(object->GetWidth(), box.width);
        EXPECT_FLOAT_EQ(object->GetHeight(), box.height);
        // Scale plays no part.
        object->SetScale({1, 1}, false);
        EXPECT_FLOAT_EQ(object->GetWidth(), box.width);

        // Both edges are exclusive: a box at 90 with width 20 is hit at 109 and missed at 110.
        const int right = box.x + box.width, bottom = box.y + box.height;
        struct Point {
            int x, y;
            bool hit;
        };
        const Point points[] = {
            {box.x, box.y, true},
            {right - 1, bottom - 1, true},
            {box.x + 65536, box.y, true},  // only the low 16 bits count
            {right, box.y, false},
            {box.x, bottom, false},
            {box.x - 1, box.y, false},
            {box.x, box.y - 1, false},
        };
        for (const Point& p : points)
            EXPECT_EQ(object->HitTest(p.x, p.y), p.hit) << alpha << p.x << "," << p.y;
    }
    // 255: never.
    auto never = make<CSpyObjParticles>("[sparks]\nX=100\nY=80\nAlphaClick=255\n");
    never->Reset();
    const aParticleSystem::Bounds box = never->GetParticleSystem()->bounds;
    // The scan covers the whole box and a margin of one pixel around it.
    for (int x = box.x - 1; x <= box.x + box.width; ++x)
        for (int y = box.y - 1; y <= box.y + box.height; ++y)
            ASSERT_FALSE(never->HitTest(x, y)) << x << "," << y;
}

TEST_F(ParticlesTest, WithoutLiveParticlesTheSizeIsZeroAndNothingHits)
{
    struct Case {
        const char* ini;
        bool reset;
        bool playing;  // emitting without particles still plays
    };
    // An object plays while its emitter runs or particles are left. The burst ends both within the
    // five seconds a reset runs ahead, as its particles live 1 second; the idle emitter never
    // stops, though it has nothing to show.
    const Case cases[] = {
        {"[sparks]\nX=10\nY=10\nAlphaClick=0\n", false, false},  // never reset: nothing fired
        {"[burst]\nX=10\nY=10\nAlphaClick=0\n", true, false},    // one burst, dead after 5 s
        {"[idle]\nX=10\nY=10\nAlphaClick=0\n", true, true},      // emits nothing, on and on
    };
    for (const Case& c : cases) {
        auto object = make<CSpyObjParticles>(c.ini);
        if (c.reset)
            object->Reset();
        EXPECT_EQ(object->GetParticleSystem()->liveCount, 0u) << c.ini;
        EXPECT_EQ(object->IsPlaying(), c.playing) << c.ini;
        EXPECT_FLOAT_EQ(object->GetWidth(), 0) << c.ini;
        EXPECT_FLOAT_EQ(object->GetHeight(), 0) << c.ini;
        for (int x = 8; x <= 12; ++x)
            for (int y = 8; y <= 12; ++y)
                EXPECT_FALSE(object->HitTest(x, y)) << c.ini << x << "," << y;
    }
    // A burst plays while its particles live.
    auto burst = make<CSpyObjParticles>("[burst]\nX=10\nY=10\n");
    burst->Reset();
    // Unlike Reset, Restart does not run the effect ahead, so the ten particles of the burst are
    // still there to be counted.
    burst->Restart();
    EXPECT_EQ(burst->GetParticleSystem()->liveCount, 10u);
    EXPECT_TRUE(burst->IsPlaying());
}

TEST_F(ParticlesTest, MovingDragsTheParticlesAndRestartFiresAtTheCurrentPosition)
{
    auto object = make<CSpyObjParticles>("[sparks]\nX=100\nY=80\n");
    object->Reset();
    aParticleSystem& system = *object->GetParticleSystem();
    const auto before = live(*object);
    object->SetPosition({150, 90});
    EXPECT_FLOAT_EQ(system.emitterX(), 150);
    EXPECT_FLOAT_EQ(system.emitterY(), 90);
    const auto after = live(*object);
    ASSERT_EQ(after.size(), before.size());
    // The particles shift by the same step as the emitter: from (100, 80) to (150, 90) is 50
    // across and 10 down.
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FLOAT_EQ(after[i].x, before[i].x + 50) << i;
        EXPECT_FLOAT_EQ(after[i].y, before[i].y + 10) << i;
    }

    // Paused, the system stands still; an update moves it on.
    object->SetPaused(true);
    const float stood = system.clock();
    object->Update(0.5f);
    EXPECT_FLOAT_EQ(system.clock(), stood);
    EXPECT_TRUE(object->IsPlaying());
    object->SetPaused(false);
    object->Update(0.1f);
    EXPECT_NEAR(system.clock(), stood + 0.1f, 1e-3f);

    // Cleared by hand so that the check below proves Restart turns it on again.
    system.boundsFlag = false;
    object->Restart();
    EXPECT_EQ(system.liveCount, 0u);
    EXPECT_TRUE(system.emitting);
    EXPECT_TRUE(system.boundsFlag);
    EXPECT_FLOAT_EQ(system.clock(), 0);
    // Restart leaves the system empty at clock 0, so time must pass before there are particles to
    // look at; these lie within 10 of the new x of 150.
    object->Update(0.5f);
    ASSERT_GT(system.liveCount, 0u);
    for (const auto& p : live(*object)) {
        EXPECT_GE(p.x, 140);
        EXPECT_LE(p.x, 160);
    }

    // A reset unpauses, and icon mode is no mode of particles.
    object->SetPaused(true);
    object->SetIconMode(true);
    EXPECT_FALSE(object->IsIconMode());
    object->Reset();
    EXPECT_FALSE(object->IsPaused());
    // Reset goes back to the ini's X of 100, whereas Restart kept the position set by the move.
    EXPECT_FLOAT_EQ(system.emitterX(), 100);
}

TEST_F(ParticlesTest, ACopySharesThePrototypeAndPlaysItsOwnSystem)
{
    auto source = make<CSpyObjParticles>("[sparks]\nX=100\nY=80\nZoomX=2\n");
    source->Reset();
    // Built without ini text, so the name, scale and system found below can have come from
    // CopyFrom alone.
    auto copy = std::make_unique<CSpyObjParticles>(services);
    EXPECT_EQ(copy->CopyFrom(*source), copy.get());
    EXPECT_EQ(copy->GetName(), "sparks");
    aParticleSystem* system = copy->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, source->GetParticleSystem());
    // The source's scaled parameters, none of its particles.
    EXPECT_FLOAT_EQ(system->params.emitterSize[0], 20);
    EXPECT_EQ(system->liveCount, 0u);
    EXPECT_FALSE(copy->IsPlaying());
    copy->Reset();
    // Still 20, not 10 or 40: the initial scale of 2 was copied too, and the reset applies it once
    // to the prototype's value.
    EXPECT_FLOAT_EQ(system->params.emitterSize[0], 20);
    EXPECT_GT(system->liveCount, 0u);
    // The copy's scale from 2 down to 1 is measured against the prototype too.
    copy->SetScale({1, 1}, false);
    EXPECT_FLOAT_EQ(system->params.emitterSize[0], 10);
    // Copying an object onto itself must leave its system in place; replacing it would destroy the
    // source of the copy.
    EXPECT_EQ(copy->CopyFrom(*copy), copy.get());
    EXPECT_EQ(copy->GetParticleSystem(), system);
}

TEST_F(ParticlesTest, TheRecordIsTheCommonOneAndTheSystemFollowsTheLoadedScale)
{
    auto object = make<CSpyObjParticles>("[sparks]\nX=100\nY=80\n");
    object->Reset();
    object->SetPosition({1.5f, -2});
    object->SetScale({2, 0.25f}, false);
    object->SetColor(0x80402010);
    object->SetAngle(-1);
    object->SetPaused(true);
    const Bytes bytes = saved(*object);
    // The comparison is byte for byte, so a field added, resized or moved in the record fails
    // here. Changing the layout would also make records saved earlier unreadable.
    const Bytes golden = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
        0x80, 0x3E, 0x10, 0x20, 0x40, 0x80, 0x00, 0x00, 0x80, 0xBF, 0x00, 0x01};
    EXPECT_EQ(bytes, golden);

    auto other = make<CSpyObjParticles>("[sparks]\nX=5\nY=6\n");
    // Reset first, so the system stands at scale 1 and the load has to rescale it: 10 x 2 = 20 and
    // 6 x 0.25 = 1.5.
    other->Reset();
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(other->LoadSelf(system, in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(saved(*other), bytes);
    const aParticleSystem::Params& p = other->GetParticleSystem()->params;
    EXPECT_FLOAT_EQ(p.emitterSize[0], 20);
    EXPECT_FLOAT_EQ(p.emitterSize[1], 1.5f);
    EXPECT_FLOAT_EQ(p.size[0], 3);
    // The next reset starts over from the ini.
    other->Reset();
    EXPECT_FLOAT_EQ(other->GetPosition().x, 5);
    EXPECT_FLOAT_EQ(p.emitterSize[0], 10);

    // A record cut short loads nothing.
    const Bytes before = saved(*other);
    // One byte less than a full record. The load must fail before it stores anything, which the
    // unchanged saved bytes and emitter size confirm.
    aByteReader shortIn(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(other->LoadSelf(system, shortIn));
    EXPECT_EQ(saved(*other), before);
    EXPECT_FLOAT_EQ(p.emitterSize[0], 10);

    // A scale that is no number or infinite, as a damaged record may hold: stored as read, the
    // system goes to nothing, and the next scale is the prototype's again.
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Bytes record = bytes;
        // Replaces just the saved horizontal scale; the rest of the record stays valid, so the
        // load itself succeeds.
        std::memcpy(&record[8], &odd, sizeof odd);
        aByteReader oddIn(record.data(), record.size());
        ASSERT_TRUE(other->LoadSelf(system, oddIn));
        EXPECT_FLOAT_EQ(p.emitterSize[0], 0) << odd;
        other->Update(0.1f);
        for (const auto& particle : live(*other))
            ASSERT_TRUE(std::isfinite(particle.size)) << odd;
        // A ratio is useless here: 1 over infinity is 0 and anything over NaN is NaN, so the sizes
        // have to be taken from the prototype. This also leaves the object at scale 1 for the next
        // value in the loop.
        other->SetScale({1, 1}, false);
        EXPECT_FLOAT_EQ(p.emitterSize[0], 10) << odd;
        EXPECT_FLOAT_EQ(p.size[0], 1.5f) << odd;
    }
}

} // namespace
