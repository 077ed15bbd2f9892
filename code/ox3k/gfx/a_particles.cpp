#include "ox3k/gfx/a_particles.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265f;
constexpr u32 kVerticesPerQuad = 4;

// The quad buffer every system fills when it draws, made with the first system and released
// with the last. Corners per quad: top-left, top-right, bottom-left, bottom-right.
struct SharedQuads {
    u32 users = 0;
    std::unique_ptr<platform::Vertex[]> vertices;
};

SharedQuads& sharedQuads()
{
    static SharedQuads quads;
    return quads;
}

// The blanks sscanf skips and stops words at.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the values of a definition line one after another as sscanf's conversions do: each
// skips blanks, then reads as much as forms its value; a failed read leaves its target alone
// and ends the line (later reads fail too).
class LineReader {
public:
    explicit LineReader(const char* text) : m_p(text) {}

    // "%s": the next blank-separated word, of any length.
    bool word(std::string& out)
    {
        if (!skipBlanks())
            return false;
        const char* start = m_p;
        while (*m_p && !isBlank(*m_p))
            ++m_p;
        out.assign(start, static_cast<std::size_t>(m_p - start));
        return true;
    }

    // "%d": a decimal integer; values beyond 32 bits wrap as the C library stores them.
    bool integer(i32& out)
    {
        if (!skipBlanks())
            return false;
        const char* end = nullptr;
        const long long value = platform::parseLong(m_p, &end, 10);
        if (end == m_p)
            return fail();
        m_p = end;
        out = static_cast<i32>(static_cast<u32>(static_cast<unsigned long long>(value)));
        return true;
    }

    // "%x": an unsigned hexadecimal number with an optional sign and "0x" prefix, as strtoul
    // reads it (a negative one is negated as unsigned, an overflow saturates), cut to 32 bits.
    bool hex(u32& out)
    {
        if (!skipBlanks())
            return false;
        const char* p = m_p;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = *p++ == '-';
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && hexDigit(p[2]) >= 0)
            p += 2;
        if (hexDigit(*p) < 0)
            return fail();
        unsigned long long value = 0;
        bool overflow = false;
        for (int digit; (digit = hexDigit(*p)) >= 0; ++p) {
            if (value > (std::numeric_limits<unsigned long long>::max() >> 4))
                overflow = true;
            value = value << 4 | static_cast<unsigned>(digit);
        }
        if (overflow)
            value = std::numeric_limits<unsigned long long>::max();
        else if (negative)
            value = 0 - value;
        m_p = p;
        out = static_cast<u32>(value);
        return true;
    }

    // "%f": a C-locale floating-point number, rounded to float (beyond the float range it is
    // an infinity, as strtof gives).
    bool real(float& out)
    {
        if (!skipBlanks())
            return false;
        const char* end = nullptr;
        const double value = platform::parseDouble(m_p, &end);
        if (end == m_p)
            return fail();
        m_p = end;
        if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            out = value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        else
            out = static_cast<float>(value);
        return true;
    }

    // Reads up to count floats into out[0..]; the number read.
    int reals(float* out, int count)
    {
        int read = 0;
        while (read < count && real(out[read]))
            ++read;
        return read;
    }

private:
    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    bool skipBlanks()
    {
        if (!m_p)
            return false;
        while (*m_p && isBlank(*m_p))
            ++m_p;
        if (*m_p)
            return true;
        return fail();
    }
    bool fail()
    {
        m_p = nullptr;
        return false;
    }

    const char* m_p;
};

// An AARRGGBB word as r, g, b, a in 0..1.
void splitColor(u32 word, float out[4])
{
    out[0] = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(word & 0xFF) / 255.0f;
    out[3] = static_cast<float>(word >> 24) / 255.0f;
}

// A colour value as a byte: 255 from 1 up, 0 from 0 down (and for a non-number).
u32 channelByte(float value)
{
    if (value >= 1)
        return 255;
    if (!(value > 0))
        return 0;
    return static_cast<u32>(value * 255.0f + 0.5f);
}

// Truncation toward zero into 16 bits as the processor's conversion gives it: a value outside
// the 32-bit range (or not a number) converts to 0x80000000, whose low half is 0.
i16 truncTo16(float value)
{
    const i32 whole = (value > -2147483648.0f && value < 2147483648.0f) ? static_cast<i32>(value)
                                                                         : std::numeric_limits<i32>::min();
    return static_cast<i16>(static_cast<u16>(static_cast<u32>(whole)));
}

// Whole particles due, as an unsigned count (0 for a non-number or a negative value, saturated
// above 32 bits). The clock sums float steps and the emission time sums float shares of a second,
// so a whole particle due exactly at a step can come out a few millionths short; the slack lets
// it out at that step instead of the next (fps 60 and 30 a second emit at every second step).
u32 dueCount(float due)
{
    constexpr float kSlack = 1.0f / 1024.0f;
    due += kSlack;
    if (!(due >= 1))
        return 0;
    if (due >= 4294967296.0f)
        return std::numeric_limits<u32>::max();
    return static_cast<u32>(due);
}

} // namespace

aParticleSystem::aParticleSystem()
{
    setDefaults();
    createBuffers();
}

aParticleSystem::aParticleSystem(const std::string& fileName, aImageManager* images, const std::string& group)
    : aParticleSystem()
{
    aStringList definition(fileName);
    readDefinition(definition, fileName);
    loadTexture(images, group);
}

aParticleSystem::aParticleSystem(
    aStringList& definition, const std::string& fileName, aImageManager* images, const std::string& group)
    : aParticleSystem()
{
    readDefinition(definition, fileName);
    loadTexture(images, group);
}

aParticleSystem::aParticleSystem(const aParticleSystem& other) : aParticleSystem() { *this = other; }

aParticleSystem& aParticleSystem::operator=(const aParticleSystem& other)
{
    params = other.params;
    boundsFlag = other.boundsFlag;
    killLive();
    setTexture(other.m_texture.get(), &other.m_source);
    return *this;
}

aParticleSystem::~aParticleSystem()
{
    SharedQuads& quads = sharedQuads();
    if (quads.users > 0 && --quads.users == 0)
        quads.vertices.reset();
}

void aParticleSystem::createBuffers()
{
    SharedQuads& quads = sharedQuads();
    if (quads.users++ == 0)
        quads.vertices = std::make_unique<platform::Vertex[]>(kMaxParticles * kVerticesPerQuad);
}

void aParticleSystem::setDefaults()
{
    params = Params{};
    m_pool.clear();
    m_live = nullptr;
    m_free = nullptr;
    liveCount = 0;
    m_texture.reset();
    m_source = aRect16{};
    m_u0 = m_v0 = m_u1 = m_v1 = 0;
    m_clock = m_lastEmission = m_emissionStart = m_accumulator = 0;
    m_previousX = m_previousY = m_emitterX = m_emitterY = 0;
    emitting = false;
    boundsFlag = false;
    bounds = Bounds{};
}

void aParticleSystem::readDefinition(aStringList& definition, const std::string& fileName)
{
    const auto bad = [&](const std::string& line) {
        a_log("aParticleSystem. Error in %s: %s", fileName.c_str(), line.c_str());
    };
    Params& p = params;
    for (definition.first(); !definition.isEnd(); definition.next()) {
        const std::string& line = definition.getLine();
        LineReader values(line.c_str());
        std::string key;
        if (!values.word(key))
            continue;  // a line of blanks
        if (key.size() >= kMaxWordLength) {
            bad(line);
            continue;
        }
        // Values go straight into the parameters, so what a line does not supply keeps its value;
        // the flags and colours are taken only from values actually read.
        bool read = true;
        i32 number = 0;
        u32 word = 0;
        if (key == "max_particles") {
            read = values.integer(p.maxParticles);
        } else if (key == "fps") {
            read = values.integer(p.fps);
        } else if (key == "emitter_type") {
            read = values.integer(p.emitterType);
        } else if (key == "emitter_life") {
            read = values.real(p.emitterLife);
        } else if (key == "emitter_size") {
            read = values.reals(p.emitterSize, 2) > 0;
        } else if (key == "emitter_angle") {
            read = values.real(p.emitterAngle);
        } else if (key == "emit_per_sec") {
            if ((read = values.integer(number)))
                p.emitPerSec = static_cast<u32>(number);
        } else if (key == "blend_mode") {
            if ((read = values.integer(number)))
                p.blendMode = static_cast<u32>(number);
        } else if (key == "spread") {
            read = values.reals(p.spread, 2) > 0;
        } else if (key == "spread_relative") {
            if ((read = values.integer(number)))
                p.spreadRelative = number != 0;
        } else if (key == "spin_by_dir") {
            if ((read = values.integer(number)))
                p.spinByDir = number != 0;
        } else if (key == "particle_life") {
            read = values.reals(p.particleLife, 2) > 0;
        } else if (key == "gravity") {
            read = values.reals(p.gravity, 2) > 0;
        } else if (key == "wind") {
            read = values.reals(p.wind, 2) > 0;
        } else if (key == "radial_acc") {
            read = values.reals(p.radialAcc, 2) > 0;
        } else if (key == "tangential_acc") {
            read = values.reals(p.tangentialAcc, 2) > 0;
        } else if (key == "velocity") {
            read = values.reals(p.velocity, 2) > 0;
        } else if (key == "spin") {
            read = values.reals(p.spin, 3) > 0;
        } else if (key == "size") {
            read = values.reals(p.size, 3) > 0;
        } else if (key == "color") {
            if ((read = values.hex(word))) {
                splitColor(word, p.startColor);
                if (values.hex(word)) {
                    splitColor(word, p.endColor);
                    if (values.real(p.colorVariance))
                        values.real(p.alphaVariance);
                }
            }
        } else if (key == "texture") {
            std::string name;
            read = values.word(name) && name.size() < kMaxWordLength;
            if (read)
                textureName = name;
        }
        if (!read)
            bad(line);
    }
}

void aParticleSystem::loadTexture(aImageManager* images, const std::string& group)
{
    if (images)
        setTexture(images->GetImage(textureName, group), nullptr);
}

void aParticleSystem::setTexture(const aImage* image, const aRect16* source)
{
    // The copy and the rectangle are taken before anything is let go: the image may be this
    // system's own texture (an assignment to itself).
    std::unique_ptr<aImage> copy = image ? std::make_unique<aImage>(*image) : nullptr;
    const aRect16 rect = source ? *source : copy ? aRect16{0, 0, copy->width(), copy->height()} : aRect16{};
    m_texture = std::move(copy);
    m_source = rect;
    m_u0 = m_v0 = m_u1 = m_v1 = 0;
    if (!m_texture)
        return;
    const float width = m_texture->textureWidth(), height = m_texture->textureHeight();
    if (width > 0) {
        m_u0 = static_cast<float>(rect.x) / width;
        m_u1 = static_cast<float>(rect.x + rect.width) / width;
    }
    if (height > 0) {
        m_v0 = static_cast<float>(rect.y) / height;
        m_v1 = static_cast<float>(rect.y + rect.height) / height;
    }
}

u32 aParticleSystem::cap() const
{
    const u32 most = static_cast<u32>(params.maxParticles);
    return most >= kMaxParticles ? kMaxParticles : most;
}

void aParticleSystem::update(float dt)
{
    // A negative rate read as unsigned would be billions of steps a second: it never steps.
    if (params.fps <= 0) {
        m_accumulator = 0;
        return;
    }
    if (std::isnan(dt))
        return;  // it would stop the accumulator for good
    const float h = 1.0f / static_cast<float>(static_cast<u32>(params.fps));
    m_accumulator += dt;
    // A huge dt (or an accumulator too large to shrink by one step) runs at most
    // kMaxStepsPerUpdate steps; the rest is dropped.
    u32 steps = 0;
    while (m_accumulator >= h) {
        if (steps++ == kMaxStepsPerUpdate) {
            m_accumulator = 0;
            break;
        }
        m_clock += h;
        step(h);
        m_accumulator -= h;
    }
}

void aParticleSystem::step(float h)
{
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    Particle** link = &m_live;
    while (Particle* p = *link) {
        if (p->life <= m_clock - p->birth) {
            *link = p->next;
            p->next = m_free;
            m_free = p;
            --liveCount;
            continue;
        }
        const float r = p->radialAcc * h;
        p->velocityX += r * p->directionX;
        p->velocityY += r * p->directionY;
        const float t = p->tangentialAcc * h;
        p->velocityX += t * -p->directionY;
        p->velocityY += t * p->directionX;
        p->velocityX += p->wind * h;
        p->velocityY += p->gravity * h;
        for (int c = 0; c < 4; ++c)
            p->color[c] += p->colorRate[c] * h;
        p->size += p->sizeRate * h;
        p->x += p->velocityX * h;
        p->y += p->velocityY * h;
        const float dx = p->x - p->originX, dy = p->y - p->originY;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length != 0) {
            p->directionX = dx / length;
            p->directionY = dy / length;
        }
        if (p->spinByDir)
            p->angle = std::atan2(p->velocityY, p->velocityX);
        else
            p->angle += p->spinRate * h;
        if (boundsFlag) {
            minX = std::min(minX, p->x);
            minY = std::min(minY, p->y);
            maxX = std::max(maxX, p->x);
            maxY = std::max(maxY, p->y);
        }
        link = &p->next;
    }

    if (boundsFlag && liveCount > 0)
        bounds = Bounds{truncTo16(minX), truncTo16(minY), truncTo16(maxX - minX), truncTo16(maxY - minY)};
    else
        bounds = Bounds{};

    if (emitting && params.emitterLife != 0) {
        if (params.emitPerSec != 0) {
            const float perSecond = static_cast<float>(params.emitPerSec);
            const u32 due = dueCount((m_clock - m_lastEmission) * perSecond);
            m_lastEmission += static_cast<float>(due) / perSecond;
            emit(due);
        } else {
            m_lastEmission = m_clock;
        }
    }
    if (emitting && params.emitterLife > 0 && params.emitterLife <= m_clock - m_emissionStart)
        emitting = false;
    m_previousX = m_emitterX;
    m_previousY = m_emitterY;
}

aParticleSystem::Particle* aParticleSystem::takeRecord()
{
    if (Particle* p = m_free) {
        m_free = p->next;
        *p = Particle{};
        return p;
    }
    return &m_pool.emplace_back();
}

void aParticleSystem::emit(u32 count)
{
    const Params& d = params;
    const u32 most = cap();
    if (count == 0 || liveCount >= most)
        return;
    const float base = d.spreadRelative ? std::atan2(m_emitterY - m_previousY, m_emitterX - m_previousX) + kPi : 0.0f;
    float c = 1, s = 0;
    if (d.emitterType != 0) {
        c = std::cos(d.emitterAngle);
        s = std::sin(d.emitterAngle);
    }
    for (u32 i = 0; i < count && liveCount < most; ++i) {
        Particle* p = takeRecord();
        p->next = m_live;
        m_live = p;
        p->birth = m_clock;

        // The draws keep this order, so that a seeded generator repeats a run exactly.
        p->life = random_float(d.particleLife[0], d.particleLife[1]);
        p->radialAcc = random_float(d.radialAcc[0], d.radialAcc[1]);
        p->tangentialAcc = random_float(d.tangentialAcc[0], d.tangentialAcc[1]);
        p->wind = random_float(d.wind[0], d.wind[1]);
        p->gravity = random_float(d.gravity[0], d.gravity[1]);

        const float sizeT = random_float(0, d.size[2]);
        p->size = d.size[0] + (d.size[1] - d.size[0]) * sizeT;
        p->sizeRate = (d.size[1] - p->size) / p->life;

        const float colorT = random_float(0, d.colorVariance);
        for (int k = 0; k < 3; ++k)
            p->color[k] = d.startColor[k] + (d.endColor[k] - d.startColor[k]) * colorT;
        const float alphaT = random_float(0, d.alphaVariance);
        p->color[3] = d.startColor[3] + (d.endColor[3] - d.startColor[3]) * alphaT;
        for (int k = 0; k < 4; ++k)
            p->colorRate[k] = (d.endColor[k] - p->color[k]) / p->life;

        const float angle = random_float(d.spread[0], d.spread[1]) + base;
        p->directionX = std::cos(angle);
        p->directionY = std::sin(angle);
        const float speed = random_float(d.velocity[0], d.velocity[1]);
        p->velocityX = speed * p->directionX;
        p->velocityY = speed * p->directionY;

        p->spinByDir = d.spinByDir;
        if (d.spinByDir) {
            p->angle = std::atan2(p->directionY, p->directionX);
        } else {
            const float spinT = random_float(0, d.spin[2]);
            p->angle = d.spin[0] + (d.spin[1] - d.spin[0]) * spinT;
        }
        p->spinRate = (d.spin[1] - p->angle) / p->life;

        if (d.emitterType == 1) {
            const float a = random_float(-d.emitterSize[0], d.emitterSize[0]);
            const float b = random_float(-d.emitterSize[1], d.emitterSize[1]);
            p->x = p->originX = m_emitterX - a * c + b * s;
            p->y = p->originY = m_emitterY - a * s - b * c;
        } else if (d.emitterType == 2) {
            const float a = random_float(-d.emitterSize[0], d.emitterSize[1]);
            p->x = p->originX = m_emitterX + a * c;
            p->y = p->originY = m_emitterY + a * s;
        } else {
            const float distance = random_float(d.emitterSize[0], d.emitterSize[1]);
            p->originX = m_emitterX;
            p->originY = m_emitterY;
            p->x = m_emitterX + distance * p->directionX;
            p->y = m_emitterY + distance * p->directionY;
        }
        ++liveCount;
    }
}

void aParticleSystem::fire(float x, float y)
{
    m_emitterX = m_previousX = x;
    m_emitterY = m_previousY = y;
    start();
}

void aParticleSystem::start()
{
    if (params.emitterLife == 0) {
        emit(params.emitPerSec);
    } else if (!emitting) {
        emitting = true;
        m_lastEmission = m_emissionStart = m_clock;
    }
}

void aParticleSystem::moveTo(float x, float y)
{
    const float dx = x - m_emitterX, dy = y - m_emitterY;
    for (Particle* p = m_live; p; p = p->next) {
        p->x += dx;
        p->y += dy;
        p->originX += dx;
        p->originY += dy;
    }
    m_previousX = m_emitterX;
    m_previousY = m_emitterY;
    m_emitterX = x;
    m_emitterY = y;
}

void aParticleSystem::killLive()
{
    if (!m_live)
        return;
    Particle* last = m_live;
    while (last->next)
        last = last->next;
    last->next = m_free;
    m_free = m_live;
    m_live = nullptr;
    liveCount = 0;
}

void aParticleSystem::killAll()
{
    killLive();
    m_clock = 0;
    m_accumulator = 0;
    emitting = false;
    bounds = Bounds{};
}

void aParticleSystem::render()
{
    // The system draws through the graph server its picture was made on.
    aGraphServer* graphServer = m_texture ? m_texture->graphServer() : nullptr;
    SharedQuads& quads = sharedQuads();
    const platform::Texture* texture = m_texture ? m_texture->texture() : nullptr;
    if (!graphServer || !texture || !m_live || !quads.vertices)
        return;

    const float halfWidth = static_cast<float>(m_source.width) / 2.0f;
    const float halfHeight = static_cast<float>(m_source.height) / 2.0f;
    const float cornerX[4] = {-halfWidth, halfWidth, -halfWidth, halfWidth};
    const float cornerY[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
    const float cornerU[4] = {m_u0, m_u1, m_u0, m_u1};
    const float cornerV[4] = {m_v0, m_v0, m_v1, m_v1};
    u32 count = 0;
    for (const Particle* p = m_live; p && count < kMaxParticles; p = p->next, ++count) {
        const float c = std::cos(p->angle) * p->size, s = std::sin(p->angle) * p->size;
        const u32 color = channelByte(p->color[3]) << 24 | channelByte(p->color[0]) << 16 |
                          channelByte(p->color[1]) << 8 | channelByte(p->color[2]);
        platform::Vertex* v = &quads.vertices[count * kVerticesPerQuad];
        for (int k = 0; k < 4; ++k) {
            v[k].x = p->x + cornerX[k] * c - cornerY[k] * s;
            v[k].y = p->y + cornerX[k] * s + cornerY[k] * c;
            v[k].u = cornerU[k];
            v[k].v = cornerV[k];
            v[k].color = color;
        }
    }

    // The device ends a run where the state changes: a system whose picture or blend differs
    // from what came before is a run (one draw call) of its own, and systems that share a
    // state join one run.
    platform::RenderDevice& device = graphServer->device();
    const aGraphServer::BlendMode previous = graphServer->getBlendMode();
    graphServer->setBlendMode(params.blendMode);
    for (u32 q = 0; q < count; ++q) {
        const platform::Vertex* v = &quads.vertices[q * kVerticesPerQuad];
        const platform::Vertex corners[4] = {v[0], v[1], v[3], v[2]};  // the batcher goes round
        device.drawQuad(texture, corners);
    }
    graphServer->setBlendMode(previous);
}
