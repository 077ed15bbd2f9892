// Loose-item physics and the random wind at a fixed dt: one integration step per drag law
// against hand-computed values, gravity, the wind's pull, the calculation range, bodies read
// from ini sections and templates, the tilt angle, the saved blob and the wind generator at a
// fixed seed.
#include "spygame/toolkit/physics.h"

#include "log_capture.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace PHYSICS;

// A stored NaN or infinity would spread through every later sum, so the tests below feed both in
// as time steps.
constexpr float kPhysicsNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPhysicsInf = std::numeric_limits<float>::infinity();

// Parses the text straight from memory under the file name room.ini. The size passed leaves out
// the terminating zero.
aOptionsFile ini(const std::string& text)
{
    aOptionsFile file;
    file.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    return file;
}

// A world without gravity or wind at speed 1 unless the text says otherwise.
const char* const kWorld = "[PHMAN]\ng=0\nspeed=1\nwind_speed=0 0\n";

// Sets only the law, the drag coefficient and the mass. Position and velocity keep the defaults of
// PhysicsBodyParams, which the drag test needs to be zero for its expected values to hold.
PhysicsBodyParams atRest(i32 law, float k, float mass)
{
    PhysicsBodyParams state;
    state.law = law;
    state.frict_kf = k;
    state.mass = mass;
    return state;
}

TEST(Physics, OneStepOfEachDragLawMatchesTheHandComputedValues)
{
    // At rest in a wind of (10, 0): relative speed 10 against +x, so the drag pulls towards +x
    // with a = F / mass; k = 0.001, mass 2, t = 1: x = F / 4, vx = F / 2.
    struct Case {
        // Shown in the trace when a case fails; the law itself is chosen by value.
        const char* law;
        i32 value;
        float force;
    };
    // With d = 10 and k = 0.001 the forces are k*d = 0.01, k*d^2 = 0.1, k*d^3 = 1, k*d^4 = 10 and
    // k*(e^10 - 1), about 22.03. A value outside the five laws ignores k and gives d itself.
    const Case cases[] = {
        {"LINE", LINE, 0.01f},
        {"SQR", SQR, 0.1f},
        {"TRIPLE", TRIPLE, 1.0f},
        {"QWAD", QWAD, 10.0f},
        {"EXP", EXP, 0.001f * (22026.4658f - 1)},
        {"another value: F = d", 9, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.law);
        // The forces span more than three orders of magnitude, so the tolerance scales with each
        // force; a fixed one would be too loose for LINE or too tight for EXP.
        EXPECT_NEAR(drag_force(c.value, 0.001f, 10), c.force, c.force * 1e-5f);
        PhysicsBodyParams state = atRest(c.value, 0.001f, 2);
        // The arguments after the state are the wind, gravity and the time step. With mass 2 the
        // SQR case gives a = 0.1 / 2 = 0.05, so x = 0.05 / 2 = 0.025 and vx = 0.05.
        integrate(state, {10, 0}, 0, 1);
        EXPECT_NEAR(state.position.x, c.force / 4, c.force * 1e-5f);
        EXPECT_NEAR(state.velocity.x, c.force / 2, c.force * 1e-5f);
        // Neither the wind nor gravity has a y part here, so y must be exactly zero and not just
        // close to it.
        EXPECT_EQ(state.position.y, 0.0f);
        EXPECT_EQ(state.velocity.y, 0.0f);
    }
}

TEST(Physics, ABodyAtRestFallsWithGravityAndStopsBelowTheDefaultRange)
{
    // The world section is empty, so gravity and speed come from the built-in defaults checked
    // below. The body gives all of its keys, so nothing random enters its path.
    aOptionsFile file = ini("[PHMAN]\n[LEAF]\nmass=1\nfrict_kf=1e-10\nspeed=0 0\ncoord=0 0\nfriction=QWAD\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "PHMAN:MIN_DEF", "PHMAN:MAX_DEF");
    EXPECT_FLOAT_EQ(world.g, 9.81f);
    EXPECT_FLOAT_EQ(world.speed, 5.0f);
    // The world speed multiplies dt. At the default of 5, Step(1) would integrate over five
    // seconds; at 1 it covers exactly one, which the next values assume.
    world.speed = 1;
    ASSERT_NE(world.AddBody("LEAF", &file, false), nullptr);
    world.Step(1);
    EXPECT_FLOAT_EQ(world.GetBodyPosition("LEAF").y, 4.905f);
    EXPECT_FLOAT_EQ(world.GetBodyState("LEAF")->velocity.y, 9.81f);
    // Drag 1e-10 * 9.81^4 is negligible at this speed.
    world.Step(1);
    // The second step starts at 9.81: 4.905 + 9.81 + 9.81 / 2 = 19.62. The drag of about 1e-6 is
    // the reason for a tolerance here.
    EXPECT_NEAR(world.GetBodyPosition("LEAF").y, 19.62f, 1e-4f);
    EXPECT_EQ(world.GetBodyPosition("LEAF").x, 0.0f);

    // From y 1160 at speed 10 with the default speed 5 and dt 0.1 (t = 0.5): 1166.226 and then
    // 1174.905, past 1168: stopped there for good.
    aOptionsFile low = ini("[PHMAN]\n[LEAF]\nmass=1\nfrict_kf=0\nspeed=0 10\ncoord=0 1160\n");
    cPhysicsManager falling;
    falling.LoadWorld(&low, "PHMAN", "MIN", "MAX");
    falling.AddBody("LEAF", &low, false);
    // With t = 0.5 the body moves 10 * 0.5 + 9.81 * 0.25 / 2 = 6.22625 and leaves with speed
    // 14.905. The next step adds 7.4525 + 1.22625 = 8.67875.
    falling.Step(0.1f);
    EXPECT_NEAR(falling.GetBodyPosition("LEAF").y, 1166.22625f, 1e-3f);
    EXPECT_FALSE(falling.IsBodyStopped("LEAF"));
    falling.Step(0.1f);
    // The range is tested after the move and the position is not pulled back to the limit, so the
    // body rests at 1174.905 and not at 1168.
    EXPECT_NEAR(falling.GetBodyPosition("LEAF").y, 1174.905f, 1e-3f);
    EXPECT_TRUE(falling.IsBodyStopped("LEAF"));
    falling.Step(0.1f);
    EXPECT_NEAR(falling.GetBodyPosition("LEAF").y, 1174.905f, 1e-3f);

    // Released by the room, it moves again; reset, it is back where it started.
    falling.SetBodyStopped("LEAF", false);
    // Clearing the flag leaves the body where it lies, past the limit. It still gets a full step,
    // because a position out of range does not hold back a body that is not marked as stopped.
    falling.Step(0.1f);
    EXPECT_GT(falling.GetBodyPosition("LEAF").y, 1175.0f);
    // A reset brings back the whole initial state, the stopped flag included, and not the position
    // alone.
    falling.ResetBody("LEAF");
    EXPECT_EQ(falling.GetBodyPosition("LEAF").y, 1160.0f);
    EXPECT_FALSE(falling.IsBodyStopped("LEAF"));
}

TEST(Physics, WithLinearDragTheSpeedApproachesTheWindExponentially)
{
    // a = wind - v with k = 1 and mass 1, so 10 - v shrinks by (1 - t) each step: v = 10 (1 - 0.9^n).
    aOptionsFile file = ini("[PHMAN]\ng=0\nspeed=1\nwind_speed=10 0\n[B]\nmass=1\nfrict_kf=1\nspeed=0 0\ncoord=0 0\nfriction=LINE\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    world.AddBody("B", &file, false);
    const float expected[] = {1.0f, 1.9f, 2.71f, 3.439f, 4.0951f};
    float x = 0;
    for (float v : expected) {
        // Has to be read before the step: the distance covered depends on the speed at the start
        // of the step, and Step overwrites it.
        const float before = world.GetBodyState("B")->velocity.x;
        world.Step(0.1f);
        // This is v*t + a*t^2/2 with a = 10 - v and t^2 = 0.01. The first step adds 0.05, the
        // second 0.1 + 0.045, so x is 0.195 after two.
        x += before * 0.1f + (10 - before) * 0.01f / 2;
        EXPECT_NEAR(world.GetBodyState("B")->velocity.x, v, 1e-5f);
        EXPECT_NEAR(world.GetBodyPosition("B").x, x, 1e-5f);
    }
    // Five more steps make ten in all: 10 * (1 - 0.9^10) = 6.513216. Rounding adds up over the
    // steps, hence the wider tolerance.
    for (int i = 5; i < 10; ++i)
        world.Step(0.1f);
    EXPECT_NEAR(world.GetBodyState("B")->velocity.x, 6.513216f, 1e-4f);
}

TEST(Physics, ABodyStopsWhereItLeavesTheCalculationRange)
{
    struct Case {
        // The numbers are x min, y min, x max, y max, as the cases below show by which side stops
        // the body.
        const char* range;
        const char* velocity;
        bool stopped;
    };
    // The body starts at (50, 50) and moves 100 per step (speed 1, dt 1).
    const Case cases[] = {
        {"0 0 200 200", "100 0", false},
        {"0 0 120 200", "100 0", true},     // past x max
        {"0 0 200 120", "0 100", true},     // past y max
        {"0 0 200 200", "-100 0", true},    // below x min
        {"0 0 200 200", "0 -100", true},    // below y min
        {"0 0 -1 200", "1000 0", false},    // x max -1 reads as 65535
        {"0 0 150", "0 100", false},        // y max missing: the default 1168
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.range << " / " << c.velocity);
        // kWorld ends inside the PHMAN section, so calc_range has to follow it directly to belong
        // to the world. Zero drag makes the mass irrelevant, which is why it may be left to a
        // random draw.
        aOptionsFile file = ini(std::string(kWorld) + "calc_range=" + c.range + "\n[B]\nfrict_kf=0\ncoord=50 50\nspeed="
            + c.velocity + "\n");
        cPhysicsManager world;
        world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
        world.AddBody("B", &file, false);
        world.Step(1);
        EXPECT_EQ(world.IsBodyStopped("B"), c.stopped);
        // The place where the body was left, outside the range if it stopped. The second step
        // shows that a stopped body is skipped, not moved and stopped again.
        const aVector2 left = world.GetBodyPosition("B");
        world.Step(1);
        if (c.stopped) {
            EXPECT_EQ(world.GetBodyPosition("B").x, left.x);
            EXPECT_EQ(world.GetBodyPosition("B").y, left.y);
        }
    }
}

TEST(Physics, TimeStepsAndMassesThatCannotBeIntegratedLeaveNoNaNBehind)
{
    // B has a velocity on both axes, so any accepted time step would show in its position. HEAVY
    // would divide by a zero mass, and NAN has bad values in four keys.
    aOptionsFile file = ini(std::string(kWorld) + "[B]\nmass=1\nspeed=3 4\ncoord=10 10\n[HEAVY]\nmass=0\nfrict_kf=0\ncoord=1 2\n"
        "[NAN]\nmass=nan\nfrict_kf=inf\ncoord=nan 5\nspeed=inf 0\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    world.AddBody("B", &file, false);
    world.AddBody("HEAVY", &file, false);
    world.AddBody("NAN", &file, false);
    // Such a step is dropped for the whole world before any body moves. It also must not stop a
    // body, or a single bad frame would freeze the scene.
    for (float dt : {-1.0f, kPhysicsNaN, kPhysicsInf}) {
        world.Step(dt);
        EXPECT_EQ(world.GetBodyPosition("B").x, 10.0f);
        EXPECT_EQ(world.GetBodyPosition("B").y, 10.0f);
    }
    world.Step(1);
    // Mass 0: the step cannot be taken; the body stops where it was.
    EXPECT_TRUE(world.IsBodyStopped("HEAVY"));
    EXPECT_EQ(world.GetBodyPosition("HEAVY").x, 1.0f);
    EXPECT_EQ(world.GetBodyPosition("HEAVY").y, 2.0f);
    // Numbers that are not finite count as missing keys: random defaults within the bounds.
    const PhysicsBodyParams* odd = world.GetBodyState("NAN");
    EXPECT_TRUE(std::isfinite(odd->mass));
    EXPECT_TRUE(std::isfinite(odd->frict_kf));
    EXPECT_TRUE(std::isfinite(odd->velocity.x));
    EXPECT_TRUE(std::isfinite(odd->position.x));
    EXPECT_EQ(odd->position.y, 5.0f);
    for (const auto& [name, body] : world.Bodies()) {
        EXPECT_TRUE(std::isfinite(body->current.position.x)) << name;
        EXPECT_TRUE(std::isfinite(body->current.position.y)) << name;
    }

    // An infinite world speed moves nothing either.
    world.speed = kPhysicsInf;
    const aVector2 before = world.GetBodyPosition("B");
    world.Step(1);
    EXPECT_EQ(world.GetBodyPosition("B").x, before.x);
}

TEST(Physics, BodiesReadTheirKeysAndDrawMissingOnesInOrder)
{
    // Without templates or section: mass, drag, velocity y then x, position y then x, each one
    // draw, pairs through their six-decimal text.
    random_seed(1234);
    // A dry run records the six numbers the generator gives after this seed. Seeding again below
    // makes load_body_params draw the same six.
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(random_int());
    // Maps draw i onto [low, high]: 0 gives low and 32767 gives high. For a mass between 1 and 10,
    // a draw of 16384 gives about 5.5.
    const auto r = [&](int i, float low, float high) { return low + static_cast<float>(draws[static_cast<std::size_t>(i)]) * (high - low) / 32767; };
    random_seed(1234);
    PhysicsBodyParams state;
    // Set beforehand to show that loading clears the flag and does not keep what the state held.
    state.stopped = true;
    load_body_params(state, "NONE", nullptr, nullptr, nullptr);
    EXPECT_FALSE(state.stopped);
    EXPECT_FLOAT_EQ(state.mass, r(0, 1, 10));
    EXPECT_FLOAT_EQ(state.frict_kf, r(1, 1e-10f, 1e-5f));
    // In each pair y takes the earlier draw and x the later one. Swapping them would give every
    // randomly placed item another start at the same seed. The six-decimal text can shift a value
    // by 0.0000005, so the comparison is not exact.
    EXPECT_NEAR(state.velocity.y, r(2, -5, 5), 1e-6f);
    EXPECT_NEAR(state.velocity.x, r(3, -5, 5), 1e-6f);
    EXPECT_NEAR(state.position.y, r(4, 0, 300), 1e-5f);
    EXPECT_NEAR(state.position.x, r(5, 0, 800), 1e-5f);
    EXPECT_EQ(state.law, QWAD);

    // Keys present: the draws are made all the same (the generator moves on by six).
    aOptionsFile file = ini("[B]\nmass=3\nfrict_kf=0.5\nspeed=1 2\ncoord=3 4\nfriction=SQR\n[C]\nfriction=sqr\n");
    random_seed(1234);
    load_body_params(state, "B", &file, nullptr, nullptr);
    EXPECT_EQ(state.mass, 3.0f);
    EXPECT_EQ(state.frict_kf, 0.5f);
    EXPECT_EQ(state.velocity.x, 1.0f);
    EXPECT_EQ(state.velocity.y, 2.0f);
    EXPECT_EQ(state.position.x, 3.0f);
    EXPECT_EQ(state.position.y, 4.0f);
    EXPECT_EQ(state.law, SQR);
    random_seed(1234);
    for (int i = 0; i < 6; ++i)
        random_int();
    // The seventh number after the seed. Loading a body whose keys are all present must leave the
    // generator just before it, so that adding or removing a key in a section does not shift the
    // draws of later bodies.
    const int next = random_int();
    random_seed(1234);
    load_body_params(state, "B", &file, nullptr, nullptr);
    EXPECT_EQ(random_int(), next);

    // The word in lower case is not one of the five: the min template's law stays.
    PhysicsBodyParams low = atRest(TRIPLE, 0, 1), high = atRest(EXP, 0, 1);
    load_body_params(state, "C", &file, &low, &high);
    EXPECT_EQ(state.law, TRIPLE);
    // The state still holds TRIPLE from the load before. Getting QWAD proves that the law is set
    // anew on each load.
    load_body_params(state, "C", &file, nullptr, nullptr);
    EXPECT_EQ(state.law, QWAD);
}

TEST(Physics, TemplatesAreOrderedAndBoundTheBodiesDrawnBetweenThem)
{
    // The sections are deliberately crossed: MIN has the larger mass, x velocity and x position,
    // while its y velocity and y position are already the smaller ones.
    aOptionsFile file = ini(std::string(kWorld)
        + "[MIN]\nmass=8\nfrict_kf=0.5\nspeed=3 -1\ncoord=100 0\nfriction=EXP\n"
          "[MAX]\nmass=2\nfrict_kf=0.1\nspeed=-3 1\ncoord=50 20\nfriction=LINE\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    EXPECT_EQ(world.minTemplate.mass, 2.0f);
    EXPECT_EQ(world.maxTemplate.mass, 8.0f);
    EXPECT_EQ(world.minTemplate.law, LINE);
    EXPECT_EQ(world.maxTemplate.law, EXP);
    // Pairs are ordered per component: x changes sides (3 and -3 become -3 and 3) while y stays at
    // -1 and 1. Swapping whole pairs would turn the y bounds round.
    EXPECT_EQ(world.minTemplate.velocity.x, -3.0f);
    EXPECT_EQ(world.maxTemplate.velocity.x, 3.0f);
    EXPECT_EQ(world.minTemplate.velocity.y, -1.0f);
    EXPECT_EQ(world.minTemplate.position.x, 50.0f);
    EXPECT_EQ(world.maxTemplate.position.x, 100.0f);
    EXPECT_EQ(world.minTemplate.position.y, 0.0f);
    // The drag coefficients stay as read.
    EXPECT_EQ(world.minTemplate.frict_kf, 0.5f);
    EXPECT_EQ(world.maxTemplate.frict_kf, 0.1f);

    for (int i = 0; i < 50; ++i) {
        // No section has this name, so every value is drawn between the templates and the law is
        // the min template's.
        const std::string name = "B" + std::to_string(i);
        const PhysicsBody* body = world.AddBody(name, &file, i % 2 == 0);
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->initial.mass, 2.0f);
        EXPECT_LE(body->initial.mass, 8.0f);
        EXPECT_GE(body->initial.position.x, 50.0f);
        EXPECT_LE(body->initial.position.x, 100.0f);
        EXPECT_EQ(body->initial.law, LINE);
        // The last argument of AddBody becomes part of the initial state, so a reset returns such
        // a body to being stopped.
        EXPECT_EQ(body->initial.stopped, i % 2 == 0);
        EXPECT_EQ(body->current.mass, body->initial.mass);
    }
}

TEST(Physics, AddingABodyTwiceLogsAndLeavesTheFirst)
{
    testing_support::LogCapture log;
    aOptionsFile file = ini(std::string(kWorld) + "[B]\ncoord=1 2\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    ASSERT_NE(world.AddBody("B", &file, false), nullptr);
    // Moves the body away from its ini position. Had the second AddBody replaced or reloaded it, x
    // would be 1 again and the body would be stopped.
    world.SetBodyPosition("B", {7, 8});
    EXPECT_EQ(world.AddBody("B", &file, true), nullptr);
    EXPECT_TRUE(log.has("cPhysicsManager: Item \"B\" exsist!"));
    EXPECT_EQ(world.GetBodyPosition("B").x, 7.0f);
    EXPECT_FALSE(world.IsBodyStopped("B"));
    EXPECT_EQ(world.Bodies().size(), 1u);
    // Unknown names: nothing to read, nothing changed.
    EXPECT_EQ(world.GetBodyState("X"), nullptr);
    world.SetBodyPosition("X", {1, 1});
    world.ResetBody("X");
    EXPECT_EQ(world.Bodies().size(), 1u);
}

TEST(Physics, TheTiltFollowsThePredictedMotionAndStaysWithinAQuarterTurn)
{
    // Zero drag and no wind keep each velocity constant, so the predicted motion is simply speed
    // times dt. D, L and R have no coord and start at random places; the tilt depends on the
    // motion, not on the place.
    aOptionsFile file = ini(std::string(kWorld) + "[B]\nfrict_kf=0\nspeed=1 1\ncoord=0 0\n[D]\nfrict_kf=0\nspeed=0 5\n"
        "[L]\nfrict_kf=0\nspeed=-2 0\n[R]\nfrict_kf=0\nspeed=3 0\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    for (const char* name : {"B", "D", "L", "R"})
        world.AddBody(name, &file, false);
    cRandomWindGenerator wind;
    // The generator looks bodies up by name through this pointer, so it must be set before any
    // tilt is asked for.
    wind.manager = &world;
    struct Case {
        const char* body;
        float angle, dt, expected;
    };
    // This is pi / 4; the limit of the tilt is twice that, 1.5707964.
    const float quarter = 0.7853982f;
    const Case cases[] = {
        {"B", 0.5f, 0.5f, 0.5f + 0.5f * quarter},
        {"D", 0.25f, 0.5f, 0.25f},                  // straight down: no turn
        {"L", 0.0f, 0.5f, -0.5f * 2 * quarter},     // towards -x
        {"R", 1.5f, 1.0f, 1.5707964f},              // clamped
        {"L", -1.5f, 1.0f, -1.5707964f},            // clamped
        {"GONE", 0.7f, 0.5f, 0.0f},                 // unknown body
        {"B", 0.3f, kPhysicsNaN, 0.3f},                    // no step to predict
    };
    // The angle goes in and the new one comes back; the generator keeps none, so the order of the
    // cases does not matter. B goes from 0.5 to 0.5 + 0.3927 = 0.8927. A bad dt returns the angle
    // unchanged, while an unknown body gives 0 whatever angle was passed.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.body << " " << c.angle << " " << c.dt);
        EXPECT_NEAR(wind.GetTiltAngle(c.body, c.angle, c.dt), c.expected, 1e-6f);
    }
    // The prediction leaves the body where it is.
    EXPECT_EQ(world.GetBodyPosition("B").x, 0.0f);
    EXPECT_EQ(world.GetBodyState("B")->velocity.x, 1.0f);
}

TEST(Physics, TheSavedBlobRestoresEveryBodyAndDropsTheOthers)
{
    aOptionsFile file = ini(std::string(kWorld) + "[A]\nmass=2\nfrict_kf=0.25\nspeed=1 2\ncoord=3 4\nfriction=SQR\n"
        "[B]\nmass=5\nfrict_kf=0\nspeed=0 0\ncoord=10 20\nfriction=EXP\n");
    cPhysicsManager world;
    world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    // B is added before A, yet A comes first in the blob: bodies are written in name order, not in
    // the order they were added.
    world.AddBody("B", &file, true);
    world.AddBody("A", &file, false);
    // Moves A so that its current state differs from its initial one. Without this step, a Load
    // that mixed up the two states would pass unnoticed.
    world.Step(1);
    std::vector<u8> blob;
    aByteWriter writer(blob);
    world.Save(writer);
    // A count of 4 bytes, then for each body its name with a terminating zero (2 bytes here) and
    // two states of 29 bytes: law, mass and drag at 4 each, velocity and position at 8 each, and 1
    // for the stopped flag.
    ASSERT_EQ(blob.size(), 4u + 2 * (2 + 58));
    // Count, then "A" first (name order) with its initial state.
    const std::vector<u8> head = {2, 0, 0, 0, 'A', 0, 1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x80, 0x3E};
    EXPECT_EQ(std::vector<u8>(blob.begin(), blob.begin() + 18), head);
    EXPECT_EQ(blob[4 + 2 + 28], 0);       // A's initial state: moving
    EXPECT_EQ(blob.back(), 1);            // B's current state: stopped

    cPhysicsManager loaded;
    loaded.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    // Load replaces the whole set of bodies and does not merge, so this one must be gone
    // afterwards.
    loaded.AddBody("OLD", &file, false);
    aByteReader reader(blob.data(), blob.size());
    ASSERT_TRUE(loaded.Load(reader));
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(loaded.GetBodyState("OLD"), nullptr);
    ASSERT_EQ(loaded.Bodies().size(), 2u);
    for (const auto& [name, body] : world.Bodies()) {
        SCOPED_TRACE(name);
        const PhysicsBody& other = *loaded.Bodies().at(name);
        for (auto [a, b] : {std::pair{&body->initial, &other.initial}, std::pair{&body->current, &other.current}}) {
            EXPECT_EQ(a->law, b->law);
            EXPECT_EQ(a->mass, b->mass);
            EXPECT_EQ(a->frict_kf, b->frict_kf);
            EXPECT_EQ(a->velocity.x, b->velocity.x);
            EXPECT_EQ(a->velocity.y, b->velocity.y);
            EXPECT_EQ(a->position.x, b->position.x);
            EXPECT_EQ(a->position.y, b->position.y);
            EXPECT_EQ(a->stopped, b->stopped);
        }
    }
    // A was never added to this manager from the ini text, so the x of 3 can only come from the
    // initial state in the blob.
    loaded.ResetBody("A");
    EXPECT_EQ(loaded.GetBodyPosition("A").x, 3.0f);
}

TEST(Physics, ABrokenBlobFailsWithALogLineAndKeepsTheBodies)
{
    cPhysicsManager source;
    aOptionsFile file = ini(std::string(kWorld) + "[A]\ncoord=3 4\n");
    source.LoadWorld(&file, "PHMAN", "MIN", "MAX");
    source.AddBody("A", &file, false);
    std::vector<u8> good;
    aByteWriter writer(good);
    source.Save(writer);

    // Copies the good blob and overwrites bytes from the given offset. The replacement has to fit
    // inside the blob, since nothing grows it.
    auto patched = [&](std::size_t at, std::vector<u8> bytes) {
        std::vector<u8> blob = good;
        std::copy(bytes.begin(), bytes.end(), blob.begin() + static_cast<std::ptrdiff_t>(at));
        return blob;
    };
    struct Case {
        const char* what;
        std::vector<u8> blob;
        const char* log;
    };
    // The good blob has 64 bytes, 60 after the count. A body takes at least 59 (an empty name's
    // zero plus 58), so two would need 118 and are refused before any is read. With the last byte
    // cut, 59 are left and the count passes; the failure then comes at the final flag. Offset 26
    // is the x position of the initial state: 4 for the count, 2 for the name, 20 into the state.
    const Case cases[] = {
        {"empty", {}, "cPhysicsManager: the saved bodies are cut short (count: 4 bytes at offset 0 of 0)"},
        {"negative count", patched(0, {0xFF, 0xFF, 0xFF, 0xFF}),
            "cPhysicsManager: the saved bodies are cut short (count: 4294967295 items of 59 bytes at offset 0, only 60 bytes left)"},
        {"one body too many", patched(0, {2}),
            "cPhysicsManager: the saved bodies are cut short (count: 2 items of 59 bytes at offset 0, only 60 bytes left)"},
        {"cut in the current state", std::vector<u8>(good.begin(), good.end() - 1),
            "cPhysicsManager: the saved bodies are cut short (u8: 1 bytes at offset 63 of 63)"},
        {"no name end", std::vector<u8>{1, 0, 0, 0, 'A', 'B'},
            "cPhysicsManager: the saved bodies are cut short (count: 1 items of 59 bytes at offset 0, only 2 bytes left)"},
        {"position not a number", patched(4 + 2 + 20, {0, 0, 0xC0, 0x7F}),
            "cPhysicsManager: the saved body \"A\" holds a number that is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        cPhysicsManager world;
        world.LoadWorld(&file, "PHMAN", "MIN", "MAX");
        world.AddBody("KEEP", &file, false);
        aByteReader reader(c.blob.data(), c.blob.size());
        EXPECT_FALSE(world.Load(reader));
        // The reader is marked as failed even where the bytes sufficed and only a value was bad,
        // so a caller reading on from the same reader notices as well.
        EXPECT_TRUE(reader.failed());
        EXPECT_TRUE(log.has(c.log)) << (log.messages().empty() ? "" : log.messages().back());
        // A blob has to be read and checked whole before the bodies are replaced; otherwise a late
        // error would leave the room without its items.
        EXPECT_NE(world.GetBodyState("KEEP"), nullptr);
        EXPECT_EQ(world.Bodies().size(), 1u);
    }
}

// Ties a generator to a world that was never loaded from an ini text, so the wind is set to zero
// by hand. The world is declared first and is therefore destroyed after the generator that points
// to it.
class WindTest : public ::testing::Test {
protected:
    WindTest()
    {
        wind.manager = &world;
        world.wind = {0, 0};
    }
    cPhysicsManager world;
    cRandomWindGenerator wind;
};

TEST_F(WindTest, PeriodsAlternateWithTheirDrawsAtAFixedSeed)
{
    aOptionsFile file = ini("[RWG]\nmin_speed=-20 0\nmax_speed=20 0\nmaxChangingTime=2\nmaxIdleTime=0.5\n");
    wind.Load(&file, "RWG");
    random_seed(99);
    // The order in which the generator uses its numbers: idle length, changing length, target x.
    // An axis with equal bounds takes no draw, so there is no fourth.
    const int idleDraw = random_int(), lengthDraw = random_int(), targetDraw = random_int();
    random_seed(99);
    // Reset draws nothing itself; the first number after the seed is still there for the idle
    // period that the first update starts.
    wind.Reset();

    // The first update starts an idle period.
    wind.Update(0.1f);
    EXPECT_TRUE(wind.idle);
    EXPECT_FLOAT_EQ(wind.period, static_cast<float>(idleDraw) * 0.5f / 32767);
    EXPECT_EQ(wind.elapsed, 0.0f);
    // The end of a period is noticed at the start of an update. A period of 0.23 takes three
    // frames of 0.1 to pass, all still idle, and the fourth update starts the change.
    const int idleFrames = static_cast<int>(std::ceil(wind.period / 0.1f));
    for (int i = 0; i < idleFrames; ++i) {
        wind.Update(0.1f);
        EXPECT_EQ(world.wind.x, 0.0f);
        EXPECT_TRUE(wind.idle);
    }

    // Then a changing period: its length, then a target for x only (y's bounds are equal).
    wind.Update(0.1f);
    EXPECT_FALSE(wind.idle);
    const float length = 2.0f * static_cast<float>(lengthDraw) / 32767;
    const float target = -20.0f + static_cast<float>(targetDraw) * 40.0f / 32767;
    EXPECT_FLOAT_EQ(wind.period, length);
    // The rate is the way to the target divided by the period's length. The wind is still 0 here,
    // so a target of 10 over 2 seconds would give 5 per second.
    EXPECT_FLOAT_EQ(wind.rate.x, target / length);
    EXPECT_EQ(wind.rate.y, 0.0f);
    EXPECT_EQ(world.wind.x, 0.0f);  // the frame that starts a period does not move the wind
    wind.Update(0.1f);
    EXPECT_FLOAT_EQ(world.wind.x, target / length * 0.1f);
    EXPECT_FLOAT_EQ(wind.elapsed, 0.1f);
}

TEST_F(WindTest, TheWindStaysWithinItsBoundsAndHoldsWhileIdle)
{
    aOptionsFile file = ini("[RWG]\nmin_speed=-5 -1\nmax_speed=8 2\nmaxChangingTime=1\nmaxIdleTime=0.3\n");
    wind.Load(&file, "RWG");
    random_seed(5);
    wind.Reset();
    int idleFrames = 0, changingFrames = 0;
    for (int i = 0; i < 20000; ++i) {
        const aVector2 before = world.wind;
        // Both are taken before the update, which may itself start a new period. Frames that
        // switch periods have no time left in the old one and count in neither group.
        const bool wasIdle = wind.idle, periodRunning = wind.period > wind.elapsed;
        wind.Update(1.0f / 60);
        ASSERT_GE(world.wind.x, -5.0f);
        ASSERT_LE(world.wind.x, 8.0f);
        ASSERT_GE(world.wind.y, -1.0f);
        ASSERT_LE(world.wind.y, 2.0f);
        if (wasIdle && periodRunning) {
            ++idleFrames;
            // Compared exactly: while idle the wind is not to be touched at all, so not even
            // rounding may change it.
            ASSERT_EQ(world.wind.x, before.x);
            ASSERT_EQ(world.wind.y, before.y);
        } else if (periodRunning) {
            ++changingFrames;
        }
    }
    // Guards the loop above: if one kind of period hardly occurred, its checks would pass without
    // having tested much.
    EXPECT_GT(idleFrames, 1000);
    EXPECT_GT(changingFrames, 1000);
}

TEST_F(WindTest, DefaultsZeroLengthPeriodsAndBadTimeStepsAreSafe)
{
    wind.Load(nullptr, "RWG");
    EXPECT_EQ(wind.minSpeed.x, -20.0f);
    EXPECT_EQ(wind.maxSpeed.x, 20.0f);
    EXPECT_EQ(wind.maxChangingTime, 2.0f);
    EXPECT_EQ(wind.maxIdleTime, 0.5f);
    aOptionsFile odd = ini("[RWG]\nmaxChangingTime=nan\nmin_speed=inf 0\n");
    // An unusable number counts as a missing key, so the defaults of 2 and -20 apply.
    wind.Load(&odd, "RWG");
    EXPECT_EQ(wind.maxChangingTime, 2.0f);
    EXPECT_EQ(wind.minSpeed.x, -20.0f);

    // Changing periods of length 0: the wind takes each target at once.
    wind.maxChangingTime = 0;
    wind.maxIdleTime = 0;
    wind.Reset();
    random_seed(3);
    for (int i = 0; i < 100; ++i) {
        wind.Update(0.05f);
        ASSERT_TRUE(std::isfinite(world.wind.x));
        // With a length of 0, dividing the distance by the length would give an infinite or
        // undefined rate. The rate must stay finite, as later updates build on it.
        ASSERT_TRUE(std::isfinite(wind.rate.x));
        ASSERT_GE(world.wind.x, -20.0f);
        ASSERT_LE(world.wind.x, 20.0f);
    }
    EXPECT_NE(world.wind.x, 0.0f);

    // Time steps that are negative or not numbers change nothing.
    const float elapsed = wind.elapsed;
    const aVector2 before = world.wind;
    for (float dt : {-1.0f, kPhysicsNaN, kPhysicsInf}) {
        wind.Update(dt);
        EXPECT_EQ(wind.elapsed, elapsed);
        EXPECT_EQ(world.wind.x, before.x);
    }
    // Without a manager there is neither a wind to change nor a body to look up: the update does
    // nothing and the tilt is 0, as for an unknown body.
    cRandomWindGenerator unattached;
    unattached.Update(0.1f);
    EXPECT_EQ(unattached.GetTiltAngle("B", 0.5f, 0.1f), 0.0f);
}

} // namespace
