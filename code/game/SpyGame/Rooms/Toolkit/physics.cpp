/*
 * Simulates named point bodies under gravity, wind and a choice of drag laws, and varies the wind
 * that pushes them. LoadWorld comes before AddBody, because the two templates it fills bound the
 * random values a body gets for keys its section lacks. Step advances the current state of the
 * bodies that are not stopped, while the initial state is kept for ResetBody. The wind generator
 * writes directly into the manager's wind, so the next Step feels it, and its tilt angle runs the
 * same integrate on a copy of a body's state.
 */
#include "spygame/toolkit/physics.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/scene/held_numbers.h"
#include "spygame/scene/room_funcs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace PHYSICS {

namespace {

// Size of one state as writeState lays it out: seven 4-byte values and one flag byte, 7 * 4 + 1 =
// 29. Load uses it to check the body count, so it has to change along with the fields written.
constexpr std::size_t kStateBytes = 29;
constexpr float kHalfPi = 1.5707964f;

bool finite(aVector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The law needs no check here: drag_force has a default branch for values outside the enum.
bool finite(const PhysicsBodyParams& state)
{
    return std::isfinite(state.mass) && std::isfinite(state.frict_kf) && finite(state.velocity)
        && finite(state.position);
}

// The key's number, or the fallback when the key is missing or its number is not finite.
float readFloat(const std::string& key, bool found, const aOptionsFile* ini, float fallback)
{
    // found is true only when selectSection had a non-null ini, so this return must come before
    // ini is dereferenced.
    if (!found)
        return fallback;
    const float value = read_float_key(key, found, *ini, fallback);
    return std::isfinite(value) ? value : fallback;
}

// The key's pair; the fallback pair goes through its text form first, as a key would.
aVector2 readPair(const std::string& key, bool found, const aOptionsFile* ini, aVector2 fallback)
{
    const std::string fallbackText = vec2_to_string(fallback);
    const aVector2 read = parse_vec2(fallbackText);
    aVector2 value = found ? parse_vec2(read_string_key(key, found, *ini, fallbackText)) : read;
    // The components are repaired one by one, so a bad x does not discard a good y.
    if (!std::isfinite(value.x))
        value.x = read.x;
    if (!std::isfinite(value.y))
        value.y = read.y;
    return value;
}

// A null ini counts as a missing section, which sends the readers above to their fallbacks.
bool selectSection(aOptionsFile* ini, const std::string& section) { return ini && ini->selectSection(section); }

// The order of these writes is the save format; readState must read the same fields in the same
// order.
void writeState(aByteWriter& out, const PhysicsBodyParams& state)
{
    out.writeI32(state.law);
    out.writeFloat(state.mass);
    out.writeFloat(state.frict_kf);
    out.writeFloat(state.velocity.x);
    out.writeFloat(state.velocity.y);
    out.writeFloat(state.position.x);
    out.writeFloat(state.position.y);
    out.writeU8(state.stopped ? 1 : 0);
}

// Single reads go unchecked and the reader is asked once at the end, so after a failure the state
// may be half filled and must be dropped.
bool readState(aByteReader& in, PhysicsBodyParams& state)
{
    u8 stopped = 0;
    in.readI32(state.law);
    in.readFloat(state.mass);
    in.readFloat(state.frict_kf);
    in.readFloat(state.velocity.x);
    in.readFloat(state.velocity.y);
    in.readFloat(state.position.x);
    in.readFloat(state.position.y);
    in.readU8(stopped);
    state.stopped = stopped != 0;
    return !in.failed();
}

} // namespace

// Size of the drag for speed d. The products are formed in double and rounded to float once: with
// k = 0.5 and d = 4, LINE gives 2 and SQR gives 8. An unknown law returns d itself and ignores k.
float drag_force(i32 law, float k, float d)
{
    const double kd = static_cast<double>(k), dd = static_cast<double>(d);
    switch (law) {
    case LINE: return static_cast<float>(kd * dd);
    case SQR: return static_cast<float>(kd * dd * dd);
    case TRIPLE: return static_cast<float>(kd * dd * dd * dd);
    case QWAD: return static_cast<float>(kd * dd * dd * dd * dd);
    // Subtracting 1 makes the force 0 at speed 0, as in the other laws. The float exp overflows to
    // infinity for d above about 88.7; Step then stops the body.
    case EXP: return static_cast<float>(kd * (static_cast<double>(std::exp(d)) - 1.0));
    default: return d;
    }
}

// Advances the state by t with the acceleration held constant. Drag acts against the velocity
// relative to the wind, so still air slows a body and wind carries a resting one along; g pulls
// towards +y. A mass of 0 yields numbers that are not finite, which callers have to check for.
void integrate(PhysicsBodyParams& state, aVector2 wind, float g, float t)
{
    const float ux = state.velocity.x - wind.x, uy = state.velocity.y - wind.y;
    float d = std::sqrt(ux * ux + uy * uy);
    // A body moving exactly with the wind has d = 0, and the divisions below would turn 0 / 0 into
    // NaN.
    if (d < 1e-8f)
        d = 1e-8f;
    const float force = drag_force(state.law, state.frict_kf, d);
    const float ax = -force * ux / (d * state.mass);
    const float ay = g - force * uy / (d * state.mass);
    // Position goes first because it needs the velocity from the start of the step. From rest
    // without wind, g = 10 and t = 1 move y by 5, and only then does the y velocity become 10.
    state.position.x += state.velocity.x * t + ax * t * t / 2;
    state.position.y += state.velocity.y * t + ay * t * t / 2;
    state.velocity.x += ax * t;
    state.velocity.y += ay * t;
}

// Fills a state from its section, with random fallbacks between the templates or, without
// templates, between built-in limits. The fallbacks are drawn even when the keys exist, so the
// calls to the random functions stay the same in number and order whatever the section holds.
void load_body_params(PhysicsBodyParams& state, const std::string& section, aOptionsFile* ini,
    const PhysicsBodyParams* minTemplate, const PhysicsBodyParams* maxTemplate)
{
    state.stopped = false;
    const bool found = selectSection(ini, section);

    const float mass = random_float(minTemplate ? minTemplate->mass : 1.0f, maxTemplate ? maxTemplate->mass : 10.0f);
    state.mass = readFloat("mass", found, ini, mass);

    const float frict = random_float(
        minTemplate ? minTemplate->frict_kf : 1e-10f, maxTemplate ? maxTemplate->frict_kf : 0.00001f);
    state.frict_kf = readFloat("frict_kf", found, ini, frict);

    aVector2 velocity;
    velocity.y = random_float(minTemplate ? minTemplate->velocity.y : -5.0f, maxTemplate ? maxTemplate->velocity.y : 5.0f);
    velocity.x = random_float(minTemplate ? minTemplate->velocity.x : -5.0f, maxTemplate ? maxTemplate->velocity.x : 5.0f);
    state.velocity = readPair("speed", found, ini, velocity);

    aVector2 position;
    position.y = random_float(minTemplate ? minTemplate->position.y : 0.0f, maxTemplate ? maxTemplate->position.y : 300.0f);
    position.x = random_float(minTemplate ? minTemplate->position.x : 0.0f, maxTemplate ? maxTemplate->position.x : 800.0f);
    state.position = readPair("coord", found, ini, position);

    // The law is not drawn at random: it defaults to the lower template's law, and a known word in
    // the section overrides it.
    state.law = minTemplate ? minTemplate->law : QWAD;
    const std::string word = found ? read_string_key("friction", found, *ini, "") : std::string();
    // Indexed by law, so the words must stay in enum order. A missing or unknown word matches none
    // and leaves the default.
    static const char* const kWords[] = {"LINE", "SQR", "TRIPLE", "QWAD", "EXP"};
    for (i32 law = LINE; law <= EXP; ++law)
        if (word == kWords[law])
            state.law = law;
}

cPhysicsManager::cPhysicsManager() = default;

cPhysicsManager::~cPhysicsManager() { RemoveAllBodies(); }

// Bodies already added are not touched. Selecting a section changes what the ini reads next, so
// the world's keys must be read before the templates are loaded.
void cPhysicsManager::LoadWorld(aOptionsFile* ini, const std::string& worldSection, const std::string& minSection,
    const std::string& maxSection, HeldNumbers* numbers)
{
    const bool found = selectSection(ini, worldSection);
    g = readFloat("g", found, ini, 9.81f);
    constexpr float kDefaultSpeed = 5.0f;
    speed = kDefaultSpeed;
    wind = {0, 0};
    if (found) {
        // Stands in when the caller passes no HeldNumbers; its callback ignores the text it gets.
        HeldNumbers silent("", [](const std::string&) {});
        HeldNumbers& reader = numbers ? *numbers : silent;
        // Any finite scale or wind is taken: a step that would leave a body no finite place stops it.
        speed = reader.Float(*ini, "speed", kDefaultSpeed, {0, float_range().high}, kDefaultSpeed);
        float pair[2] = {0, 0};
        const NumberRange any = float_range();
        const float calm = 0;
        if (ini->isKeyExist("wind_speed"))
            reader.Floats("wind_speed", ini->getKey("wind_speed"), pair, {&any, 1}, {&calm, 1});
        wind = {pair[0], pair[1]};
    }
    // OutOfRange takes the last two fields as the largest x and y, not as a size: here x runs from
    // -200 to 1424. The value is set first so that a missing section still leaves a usable range.
    calcRange = aRect16{-200, -200, 1424, 1168};
    if (found)
        parse_rect16(calcRange, read_string_key("calc_range", found, *ini, "-200 -200 1424 1168"));

    load_body_params(minTemplate, minSection, ini, nullptr, nullptr);
    load_body_params(maxTemplate, maxSection, ini, nullptr, nullptr);
    // The templates are filled independently, so a low value can exceed its high one: masses 7 and
    // 3 become 3 and 7. Each field is swapped on its own, so afterwards a template may mix values
    // from both sections.
    const auto order = [](auto& low, auto& high) {
        if (high < low)
            std::swap(low, high);
    };
    order(minTemplate.mass, maxTemplate.mass);
    order(minTemplate.law, maxTemplate.law);
    order(minTemplate.position.x, maxTemplate.position.x);
    order(minTemplate.position.y, maxTemplate.position.y);
    order(minTemplate.velocity.x, maxTemplate.velocity.x);
    order(minTemplate.velocity.y, maxTemplate.velocity.y);
}

// The name is both the map key and the ini section. A name already in use is refused with null and
// the first body stays. The manager owns the result; the pointer holds until RemoveAllBodies, a
// successful Load or the manager's end.
PhysicsBody* cPhysicsManager::AddBody(const std::string& name, aOptionsFile* ini, bool stopped)
{
    if (m_bodies.count(name)) {
        a_log("cPhysicsManager: Item \"%s\" exsist!", name.c_str());
        return nullptr;
    }
    auto body = std::make_unique<PhysicsBody>();
    load_body_params(body->initial, name, ini, &minTemplate, &maxTemplate);
    // Must follow load_body_params, which clears the flag, and precede the copy, so that ResetBody
    // also brings back this flag.
    body->initial.stopped = stopped;
    body->current = body->initial;
    PhysicsBody* added = body.get();
    m_bodies.emplace(name, std::move(body));
    return added;
}

void cPhysicsManager::ResetBody(const std::string& name)
{
    const auto it = m_bodies.find(name);
    if (it != m_bodies.end())
        it->second->current = it->second->initial;
}

// Points at the live state, so its values change with later steps; null for an unknown name.
const PhysicsBodyParams* cPhysicsManager::GetBodyState(const std::string& name) const
{
    const auto it = m_bodies.find(name);
    return it == m_bodies.end() ? nullptr : &it->second->current;
}

aVector2 cPhysicsManager::GetBodyPosition(const std::string& name) const
{
    const PhysicsBodyParams* state = GetBodyState(name);
    return state ? state->position : aVector2{};
}

// Changes only the current state, so ResetBody undoes it. A stopped body stays stopped at its new
// place.
void cPhysicsManager::SetBodyPosition(const std::string& name, aVector2 position)
{
    const auto it = m_bodies.find(name);
    if (it != m_bodies.end())
        it->second->current.position = position;
}

void cPhysicsManager::SetBodyStopped(const std::string& name, bool stopped)
{
    const auto it = m_bodies.find(name);
    if (it != m_bodies.end())
        it->second->current.stopped = stopped;
}

// An unknown name counts as stopped, so code waiting for a body to stop does not wait on one that
// is absent.
bool cPhysicsManager::IsBodyStopped(const std::string& name) const
{
    const PhysicsBodyParams* state = GetBodyState(name);
    return !state || state->stopped;
}

void cPhysicsManager::RemoveAllBodies() { m_bodies.clear(); }

// The edges count as inside. A NaN would pass as inside too, since its comparisons are false,
// which is why Step tests for finite numbers first.
bool cPhysicsManager::OutOfRange(aVector2 position) const
{
    return position.x < calcRange.x || position.x > static_cast<float>(calcRange.width) || position.y < calcRange.y
        || position.y > static_cast<float>(calcRange.height);
}

void cPhysicsManager::Step(float dt)
{
    // speed scales time, not velocity: at speed 5 a frame of 0.02 advances the bodies by 0.1. The
    // product is checked as well, because it can overflow when dt alone is finite.
    const float t = speed * dt;
    if (!std::isfinite(dt) || dt < 0 || !std::isfinite(t))
        return;
    for (auto& [name, body] : m_bodies) {
        PhysicsBodyParams& state = body->current;
        if (state.stopped)
            continue;
        // Integrates a copy, so a result that is not finite is thrown away and the body stops at
        // its last good place.
        PhysicsBodyParams next = state;
        integrate(next, wind, g, t);
        if (!finite(next.position) || !finite(next.velocity)) {
            state.stopped = true;
            continue;
        }
        state = next;
        // Tested after the move: a body that leaves the range keeps the outside position it
        // reached.
        if (OutOfRange(state.position))
            state.stopped = true;
    }
}

// Writes the count, then name, initial and current state for each body. Gravity, speed, wind,
// range and templates are not written, so they have to come from LoadWorld.
void cPhysicsManager::Save(aByteWriter& out) const
{
    out.writeI32(static_cast<i32>(m_bodies.size()));
    for (const auto& [name, body] : m_bodies) {
        out.writeString(name);
        writeState(out, body->initial);
        writeState(out, body->current);
    }
}

bool cPhysicsManager::Load(aByteReader& in)
{
    u32 count = 0;
    // The least a record can take is 59 bytes: one for the name and two states of 29. A count too
    // large for the remaining data is refused before the loop.
    if (!in.readCount(count, 1 + 2 * kStateBytes)) {
        a_log("cPhysicsManager: the saved bodies are cut short (%s)", in.error());
        return false;
    }
    // Bodies gather in a local map, so the failure returns below leave the manager's bodies as
    // they were.
    std::map<std::string, std::unique_ptr<PhysicsBody>> bodies;
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        auto body = std::make_unique<PhysicsBody>();
        in.readString(name);
        readState(in, body->initial);
        if (!readState(in, body->current)) {
            a_log("cPhysicsManager: the saved bodies are cut short (%s)", in.error());
            return false;
        }
        if (!finite(body->initial) || !finite(body->current)) {
            a_log("cPhysicsManager: the saved body \"%s\" holds a number that is not finite", name.c_str());
            // Skipping one byte more than is left fails the reader itself, so an owner reading on
            // through it fails as well.
            in.skip(in.remaining() + 1);  // the rest of the record cannot be trusted either
            return false;
        }
        bodies[name] = std::move(body);
    }
    // Destroys the previous bodies; pointers obtained earlier from AddBody or GetBodyState are
    // invalid from here on.
    m_bodies = std::move(bodies);
    return true;
}

} // namespace PHYSICS

void cRandomWindGenerator::Load(aOptionsFile* ini, const std::string& section)
{
    const bool found = PHYSICS::selectSection(ini, section);
    minSpeed = PHYSICS::readPair("min_speed", found, ini, {-20, 0});
    maxSpeed = PHYSICS::readPair("max_speed", found, ini, {20, 0});
    maxChangingTime = PHYSICS::readFloat("maxChangingTime", found, ini, 2.0f);
    maxIdleTime = PHYSICS::readFloat("maxIdleTime", found, ini, 0.5f);
}

// With period and elapsed both 0, the next Update starts a new phase at once, and as it flips
// idle, that phase is an idle one. The wind keeps its present value.
void cRandomWindGenerator::Reset()
{
    idle = false;
    elapsed = 0;
    rate = {0, 0};
    period = 0;
}

void cRandomWindGenerator::Update(float dt)
{
    if (!manager || !std::isfinite(dt) || dt < 0)
        return;
    aVector2& wind = manager->wind;
    // Idle and changing phases alternate. The call that finds a phase over only sets up the next
    // one; its dt is not counted.
    if (period <= elapsed) {
        elapsed = 0;
        idle = !idle;
        if (idle) {
            period = static_cast<float>(random_int()) * maxIdleTime / 32767.0f;
            return;
        }
        period = maxChangingTime * static_cast<float>(random_int()) / 32767.0f;
        // Picks a point between the two bounds in whichever order they come; equal bounds use no
        // random number.
        const auto target = [](float low, float high) {
            if (low == high)
                return low;
            return std::min(low, high) + static_cast<float>(random_int()) * std::fabs(high - low) / 32767.0f;
        };
        const float targetX = target(minSpeed.x, maxSpeed.x);
        const float targetY = target(minSpeed.y, maxSpeed.y);
        if (period > 0) {
            // Going from -5 to 10 within 1.5 seconds gives a rate of 10 per second.
            rate = {(targetX - wind.x) / period, (targetY - wind.y) / period};
        } else {
            // A period of length 0 would need an infinite rate: the wind takes the target now.
            rate = {0, 0};
            wind = {targetX, targetY};
        }
        return;
    }
    elapsed += dt;
    if (!idle) {
        // The last frame of a phase can run past its period and carry the wind beyond the target,
        // so it is held to the configured bounds.
        wind.x = clamp_value(wind.x + rate.x * dt, minSpeed.x, maxSpeed.x);
        wind.y = clamp_value(wind.y + rate.y * dt, minSpeed.y, maxSpeed.y);
    }
}

float cRandomWindGenerator::GetTiltAngle(const std::string& body, float angle, float dt) const
{
    const PHYSICS::PhysicsBodyParams* state = manager ? manager->GetBodyState(body) : nullptr;
    if (!state)
        return 0;
    const float t = manager->speed * dt;
    float tilted = angle;
    if (std::isfinite(t)) {
        PHYSICS::PhysicsBodyParams next = *state;
        PHYSICS::integrate(next, manager->wind, manager->g, t);
        const float turn = dt * std::atan2(next.position.x - state->position.x, next.position.y - state->position.y);
        if (std::isfinite(turn))
            tilted = angle + turn;
    }
    // Clamping would let a NaN angle through, because its comparisons are false.
    if (std::isnan(tilted))
        return 0;
    return std::clamp(tilted, -PHYSICS::kHalfPi, PHYSICS::kHalfPi);
}
