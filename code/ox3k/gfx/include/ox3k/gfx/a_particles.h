// aParticleSystem: a 2D particle emitter. A definition (".psys" text) sets the emitter's shape,
// rate and lifetime and each particle's life, motion, spin, size and colour ranges; the system
// steps its particles at a fixed rate of its own, independent of the frame rate, and draws them
// as textured, tinted, rotated quads with its own blend word.
//
// Owners keep one prototype per definition and hand users copies (copy constructor or
// operator=), each with its own particles and emitter position. A user fires the system at a
// point and calls update and render every frame; moveTo drags a running effect with its live
// particles, killAll empties it before reuse.
//
// A definition is a list of lines "<key> <values>": the first blank-separated word is the key
// (exact case), the values follow it in the key's format ("%d", "%f", "%x" as sscanf reads them).
// An unknown key is ignored; a key given twice takes the later line; values a line does not
// supply keep their current value. Keys and texture names of 100 characters or more, and lines
// whose key is known but none of whose values can be read, are logged as
// "aParticleSystem. Error in <file>: <line>" and skipped.
//
//   max_particles %d          most live particles, never more than 1000 (negative = 1000)   100
//   fps %d                    simulation steps per second; 0 (or negative) never steps         0
//   emitter_type %d           0 ring, 1 rectangle, 2 line (any other acts as 0)                0
//   emitter_life %f           seconds of emission per start; 0 = one burst; <0 = until stopped -1
//   emitter_size %f %f        the shape's extents s1, s2                                    0 0
//   emitter_angle %f          rotation of the rectangle and line shapes                        0
//   emit_per_sec %d           particles per second (unsigned), also a burst's size            30
//   blend_mode %d             the graph server's blend word                                    0
//   spread %f %f              emission angle range                                      0 2*pi
//   spread_relative %d        non-zero: angles from the direction opposite to the emitter's
//                             last movement                                                    0
//   spin_by_dir %d            non-zero: each particle's angle follows its velocity             0
//   particle_life %f %f       range of a particle's life                                     2 3
//   gravity, wind, radial_acc, tangential_acc %f %f   acceleration ranges                   0 0
//   velocity %f %f            initial speed range                                          30 50
//   spin %f %f %f             start angle, end angle, variance                             0 0 0
//   size %f %f %f             start size, end size, variance                               1 0 0
//   color %x %x %f %f         start and end colour (AARRGGBB), colour and alpha variance
//   texture <name>            image name in the image manager (looked up in the given group)
//
// Random draws are a + rand() x (b - a) / 32767 on the engine's generator (random_float), in a
// fixed order per particle, so a seeded run repeats exactly.
//
// Every system fills one shared buffer of 1000 quads when it draws and hands it to the device's
// batcher: a system whose picture or blend differs from what was drawn before is one run (one
// draw call) of its own, and systems that share a state join one run. Main thread only.
#pragma once

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"
#include "ox3k/util/a_string_list.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

class aImageManager;

class aParticleSystem {
public:
    // The most live particles of any system: the size of the shared quad buffer.
    static constexpr u32 kMaxParticles = 1000;
    // The most fixed steps one update runs; the rest of a longer dt is dropped. A game frame is
    // a few steps and the longest catch-up the game asks for (10 s at 60 steps per second) is
    // 600, so only absurd dt values or step rates reach it.
    static constexpr u32 kMaxStepsPerUpdate = 10000;
    // Keys and texture names this long or longer are refused.
    static constexpr std::size_t kMaxWordLength = 100;

    // One particle. Records are pooled: a dead particle's record goes to the free list and is
    // reused by the next emission. Callers may read and change the values of live particles
    // (walk them from liveParticles() along next) but must not relink them.
    struct Particle {
        float birth = 0;           // the system clock at emission
        float life = 0;            // seconds the particle lives
        float originX = 0, originY = 0;  // the point radial and tangential accelerations refer to
        float directionX = 0, directionY = 0;  // unit vector from the origin to the particle
        float wind = 0;            // horizontal acceleration, pixels/s^2
        float gravity = 0;         // vertical acceleration, pixels/s^2 (y grows downwards)
        float tangentialAcc = 0;   // along the direction turned by a quarter turn
        float radialAcc = 0;       // along the direction
        bool spinByDir = false;    // the angle follows the velocity
        float colorRate[4] = {};   // change per second of r, g, b, a
        float spinRate = 0;        // change of the angle per second (radians)
        float sizeRate = 0;        // change of the size per second
        float velocityX = 0, velocityY = 0;  // pixels per second
        float x = 0, y = 0;        // screen pixels
        float color[4] = {};       // r, g, b, a; 0..1 (clamped only when drawn)
        float angle = 0;           // rotation in radians
        float size = 0;            // scale of the source rectangle
        Particle* next = nullptr;  // the next record of the live or free list
    };

    // The bounding box of the live particles (see boundsFlag): 16-bit signed values.
    struct Bounds {
        i16 x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Bounds&) const = default;
    };

    // The default parameters, no texture, no particles. Needs no device.
    aParticleSystem();
    // Reads the definition file (an alias name or a real path; a missing file is logged by the
    // file layer and leaves the defaults). The texture name is kept even without an image
    // manager; with one, the texture is images->GetImage(name, group), the whole picture (a
    // missing image is logged by the manager and leaves the system without texture).
    aParticleSystem(const std::string& fileName, aImageManager* images, const std::string& group);
    // The same from a definition already split into lines (in memory); fileName only names the
    // definition in log lines. Reads from the list's first line to its end.
    aParticleSystem(aStringList& definition, const std::string& fileName, aImageManager* images,
        const std::string& group);
    // A system with the other's parameters and texture (not its texture name), no particles, a
    // fresh clock and the emitter at (0, 0).
    aParticleSystem(const aParticleSystem& other);
    // Takes every definition parameter and the bounds flag of the other, and its texture and
    // source rectangle; this system's live particles die (their records stay pooled). The texture
    // name, clock, emitter positions and emitting flag stay this system's.
    aParticleSystem& operator=(const aParticleSystem& other);
    ~aParticleSystem();

    // The definition's defaults; no particles (pooled records are freed), no texture, clock and
    // emitter state 0, not emitting, bounds flag false.
    void setDefaults();
    // Applies the lines of a definition to the parameters, from the list's first line to its end
    // (see the file comment); fileName names it in log lines. Sets no texture.
    void readDefinition(aStringList& definition, const std::string& fileName);
    // Replaces the texture by a copy of the image handle (null: none). source null: the whole
    // picture. Texture coordinates are taken against the texture's own size.
    void setTexture(const aImage* image, const aRect16* source);

    // Advances the simulation by dt seconds in fixed steps of 1/fps; the fraction left carries
    // to the next update. fps 0 or negative: nothing moves (the carried time is cleared). A
    // non-number dt is ignored; at most kMaxStepsPerUpdate steps run, the rest is dropped.
    void update(float dt);
    // Puts the emitter at (x, y) without dragging the live particles, then start().
    void fire(float x, float y);
    // emitterLife 0: emits a burst of emitPerSec particles now (up to the cap). Otherwise starts
    // emitting from the current clock unless it emits already.
    void start();
    // Ends emission; live particles live out their lives.
    void stop() { emitting = false; }
    // Moves the emitter to (x, y), dragging every live particle (and its origin) along.
    void moveTo(float x, float y);
    // Every live particle dies; clock and carried time 0; not emitting; bounds 0.
    void killAll();
    // Draws the live particles (newest first) with the system's blend word, restoring the graph
    // server's blend word afterwards. Nothing without graph server, texture or live particles.
    // Between the graph server's beginScene and endScene.
    void render();

    // The first live particle (the newest), or null.
    Particle* liveParticles() { return m_live; }
    const Particle* liveParticles() const { return m_live; }
    // The most particles this system holds at once: maxParticles, or kMaxParticles when that is
    // kMaxParticles or more as unsigned (so a negative value means kMaxParticles).
    u32 cap() const;
    // Particle records allocated so far (live and free); never more than the cap reached.
    std::size_t pooledRecords() const { return m_pool.size(); }
    // The system clock: seconds of fixed steps since creation or killAll.
    float clock() const { return m_clock; }
    float emitterX() const { return m_emitterX; }
    float emitterY() const { return m_emitterY; }
    const aImage* texture() const { return m_texture.get(); }
    const aRect16& sourceRect() const { return m_source; }
    // Texture coordinates of the top-left and bottom-right corners.
    float u0() const { return m_u0; }
    float v0() const { return m_v0; }
    float u1() const { return m_u1; }
    float v1() const { return m_v1; }

    // State read and written by the owner.
    u32 liveCount = 0;      // live particles
    bool emitting = false;  // emitting over time (never set by a burst)
    // Set: each step stores the box of the live particles in bounds (else a zero box).
    bool boundsFlag = false;
    Bounds bounds;

    // The definition's parameters (defaults as in the file comment). Copies and operator= take
    // them whole; callers may change them between updates.
    struct Params {
        i32 maxParticles = 100;
        i32 fps = 0;
        i32 emitterType = 0;
        float emitterLife = -1;
        float emitterSize[2] = {0, 0};
        float emitterAngle = 0;
        u32 emitPerSec = 30;
        aGraphServer::BlendMode blendMode = 0;
        float spread[2] = {0, 6.2831855f};
        bool spreadRelative = false;
        bool spinByDir = false;
        float particleLife[2] = {2, 3};
        float gravity[2] = {0, 0};
        float wind[2] = {0, 0};
        float radialAcc[2] = {0, 0};
        float tangentialAcc[2] = {0, 0};
        float velocity[2] = {30, 50};
        float spin[3] = {0, 0, 0};           // start, end, variance
        float size[3] = {1, 0, 0};           // start, end, variance
        float startColor[4] = {1, 1, 1, 1};  // r, g, b, a
        float endColor[4] = {1, 1, 1, 0};
        float colorVariance = 0;
        float alphaVariance = 0;
    };
    Params params;
    // The image name of the "texture" line (kept by the system, not taken by copies).
    std::string textureName;

private:
    static void createBuffers();
    void loadTexture(aImageManager* images, const std::string& group);
    void step(float h);
    void emit(u32 count);
    void killLive();
    Particle* takeRecord();

    std::deque<Particle> m_pool;  // owns every record; a deque keeps their addresses
    Particle* m_live = nullptr;   // newest first
    Particle* m_free = nullptr;
    float m_clock = 0;
    float m_lastEmission = 0;
    float m_emissionStart = 0;
    float m_accumulator = 0;
    float m_previousX = 0, m_previousY = 0;
    float m_emitterX = 0, m_emitterY = 0;
    std::unique_ptr<aImage> m_texture;
    aRect16 m_source;
    float m_u0 = 0, m_v0 = 0, m_u1 = 0, m_v1 = 0;
};
