// Loose-item physics: point bodies (cut branches, the parts of a torn picture) falling under
// gravity along +y (screen y grows downwards) with a drag towards the wind, and a generator that
// varies the wind at random. Bodies have no shape and never collide; a body that leaves the
// calculation range stops where it left it until its room resets or moves it.
//
// A puzzle room owns one manager, loads the world and two body templates from its ini, adds a
// body per loose item (named after the item), steps the world every frame and places its items
// at the bodies' positions, tilted by the wind generator's angle.
//
// Ini keys, world section: "g" (9.81), "speed" (5), "wind_speed" ("0 0"), "calc_range" (x min,
// y min, x max, y max as 16-bit integers; "-200 -200 1424 1168"). Body and template sections:
// "mass", "frict_kf", "speed" (the velocity), "coord" (the position), "friction" (one of "LINE",
// "SQR", "TRIPLE", "QWAD", "EXP", compared exactly). A missing number is drawn at random between
// the two templates' values (between built-in bounds for the templates themselves). Wind
// section: "min_speed" ("-20 0"), "max_speed" ("20 0"), "maxChangingTime" (2),
// "maxIdleTime" (0.5). Numbers that are not finite count as missing.
//
// Saved blob of the manager (little-endian, packed): i32 body count, then per body in name
// order its name and a 0 byte, its initial state and its current state, each 29 bytes: i32 law,
// f32 mass, f32 drag coefficient, f32 velocity x, y, f32 position x, y, u8 stopped.
//
// Main thread only (random defaults and the wind draw from the engine's random generator).
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rect16.h"

#include <map>
#include <memory>
#include <string>

class aOptionsFile;
class HeldNumbers;

namespace PHYSICS {

// The drag law of a body: the drag force for a relative speed d and a coefficient k. Any other
// value gives a force of d.
enum PhysicsForceLaw : i32 {
    LINE = 0,    // k d
    SQR = 1,     // k d^2
    TRIPLE = 2,  // k d^3
    QWAD = 3,    // k d^4
    EXP = 4,     // k (e^d - 1)
};

// The drag force of the law, rounded to a float.
float drag_force(i32 law, float k, float d);

// The state of a body, and the form of the two templates.
struct PhysicsBodyParams {
    i32 law = QWAD;
    float mass = 1;
    float frict_kf = 0;
    aVector2 velocity;
    aVector2 position;
    bool stopped = false;
};

// state moved on by the time t in the wind under gravity g (velocity and position; the stopped
// flag is left alone).
void integrate(PhysicsBodyParams& state, aVector2 wind, float g, float t);

struct PhysicsBody {
    PhysicsBodyParams initial;  // as loaded
    PhysicsBodyParams current;  // as simulated
};

// Reads a body's (or a template's) state from the section: stopped cleared, then mass,
// frict_kf, speed, coord and friction. Each number's random default is drawn whether or not
// its key exists (a pair draws y before x), between the templates' values, or between the
// built-in bounds without them: mass 1 to 10, frict_kf 1e-10 to 0.00001, speed -5 to 5 on each
// axis, coord 0 to 800 in x and 0 to 300 in y. The law defaults to the min template's ("QWAD"
// without one); a word that is none of the five leaves it at that default. No ini or no such
// section: every default.
void load_body_params(PhysicsBodyParams& state, const std::string& section, aOptionsFile* ini,
    const PhysicsBodyParams* minTemplate, const PhysicsBodyParams* maxTemplate);

class cPhysicsManager {
public:
    // Wind (10, 0), g 9.81, speed 3, the default range, no bodies.
    cPhysicsManager();
    virtual ~cPhysicsManager();
    cPhysicsManager(const cPhysicsManager&) = delete;
    cPhysicsManager& operator=(const cPhysicsManager&) = delete;

    virtual void Save(aByteWriter& out) const;
    // Replaces every body by the blob's. The blob is read whole first: when the bytes run out,
    // the count cannot fit in them or a number is not finite, it logs, fails the reader and
    // keeps the bodies as they were.
    virtual bool Load(aByteReader& in);

    // The world keys of the section, then the two templates (drawn between the built-in
    // bounds where keys are missing), then ordered so that the min template holds the smaller
    // mass, law, position x, position y, velocity x and velocity y (the drag coefficients stay
    // as read). The world's speed (a time scale: 0 stands still, and time does not run back) and
    // wind_speed go through the room's reader of numbers when one is given: one that is no
    // finite number is said and the default taken (without a reader, taken without a line).
    void LoadWorld(aOptionsFile* ini, const std::string& worldSection, const std::string& minSection,
        const std::string& maxSection, HeldNumbers* numbers = nullptr);
    // A body read from the section of its name between the templates, with the stopped flag,
    // its current state a copy of its initial one. Null, with the log line "cPhysicsManager:
    // Item "<name>" exsist!", when the name is taken (that body is left alone).
    PhysicsBody* AddBody(const std::string& name, aOptionsFile* ini, bool stopped);
    // Current state = initial state; nothing for an unknown name.
    void ResetBody(const std::string& name);
    // The current state, or null for an unknown name.
    const PhysicsBodyParams* GetBodyState(const std::string& name) const;
    // The current position; (0, 0) for an unknown name.
    aVector2 GetBodyPosition(const std::string& name) const;
    // The current position and stopped flag; an unknown name changes nothing (and reads as
    // stopped: it never moves).
    void SetBodyPosition(const std::string& name, aVector2 position);
    void SetBodyStopped(const std::string& name, bool stopped);
    bool IsBodyStopped(const std::string& name) const;
    void RemoveAllBodies();
    // Moves every body that is not stopped on by speed * dt, in name order; a body that leaves
    // the calculation range (the maxima compared as unsigned 16-bit values) stops there. A
    // negative or non-finite time moves nothing, and a step whose result is not finite (a mass
    // of 0, say) stops the body where it was.
    void Step(float dt);

    const std::map<std::string, std::unique_ptr<PhysicsBody>>& Bodies() const { return m_bodies; }

    aVector2 wind{10, 0};
    float g = 9.81f;
    float speed = 3.0f;
    // x min, y min, x max, y max (the maxima in width and height, read as unsigned).
    aRect16 calcRange{-200, -200, 1424, 1168};
    PhysicsBodyParams minTemplate;
    PhysicsBodyParams maxTemplate;

private:
    bool OutOfRange(aVector2 position) const;

    std::map<std::string, std::unique_ptr<PhysicsBody>> m_bodies;
};

} // namespace PHYSICS

// Drives the wind of a manager: idle periods (the wind holds) and changing periods (the wind
// moves at a steady rate towards a random target between min and max speed) in turn, each of
// random length up to its maximum.
class cRandomWindGenerator {
public:
    // The wind keys of the section; no ini or no such section gives the defaults.
    void Load(aOptionsFile* ini, const std::string& section);
    // Idle off, elapsed 0, rate (0, 0), period 0: the next update starts an idle period.
    void Reset();
    // One frame: a period that has run out gives way to the other kind (a changing period
    // draws its length, then a target per axis, x first, and sets the rate to reach it; a
    // changing period of length 0 sets the wind to its target at once); otherwise time runs
    // and a changing period moves the wind by rate * dt, each axis kept within min and max
    // speed. A negative or non-finite dt, or no manager, does nothing.
    void Update(float dt);
    // angle + dt * atan2(dx, dy) of the body's predicted motion over one step (speed * dt from
    // its current state, the body left as it is): 0 for straight down, positive towards +x;
    // clamped to [-pi/2, pi/2]. 0 for an unknown body; the angle alone (clamped) for a dt that
    // is not finite.
    float GetTiltAngle(const std::string& body, float angle, float dt) const;

    aVector2 maxSpeed{20, 0};
    aVector2 minSpeed{-20, 0};
    float maxChangingTime = 2.0f;
    float maxIdleTime = 0.5f;
    PHYSICS::cPhysicsManager* manager = nullptr;
    float elapsed = 0;
    aVector2 rate;
    bool idle = false;
    float period = 0;
};
