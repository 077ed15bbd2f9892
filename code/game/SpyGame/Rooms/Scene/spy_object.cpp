#include "spygame/scene/spy_object.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

CSpyObject::CSpyObject(const CSceneServices& services)
    : m_services(services)
{
}

CSpyObject::~CSpyObject() = default;

void CSpyObject::SaveChildren(SaveLoadSystem&) {}

void CSpyObject::LoadChildren(SaveLoadSystem&) {}

void CSpyObject::SetText(const std::u16string&) {}

void CSpyObject::SetFrame(int) {}

void CSpyObject::Update(float) {}

float CSpyObject::ReadNumberKey(const aOptionsFile& section, const std::string& key, float fallback) const
{
    if (!section.isKeyExist(key))
        return fallback;
    const std::string text = section.getKey(key);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE) {
        a_log("CSpyObject: object '%s': %s = '%s' is not a number", m_name.c_str(), key.c_str(), text.c_str());
        return fallback;
    }
    return value;
}

u32 CSpyObject::ReadColorKey(const aOptionsFile& section, const std::string& key, u32 fallback) const
{
    if (!section.isKeyExist(key))
        return fallback;
    const std::string text = section.getKey(key);
    // As "%x" reads: blanks, an optional 0x, then hexadecimal digits up to the first other
    // character. No digit at all is no colour.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    char* end = nullptr;
    const unsigned long value = std::strtoul(p, &end, 16);
    if (end == p || *p == '-' || *p == '+') {
        a_log("CSpyObject: object '%s': %s = '%s' is not a colour", m_name.c_str(), key.c_str(), text.c_str());
        return fallback;
    }
    return static_cast<u32>(value);
}

void CSpyObject::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    m_name = name;
    m_group = group;
    m_folder = folder;
    // X and Y have no default: a missing one is logged by the reader and reads as 0.
    m_initialPosition.x = static_cast<float>(section.getKeyInt("X"));
    m_initialPosition.y = static_cast<float>(section.getKeyInt("Y"));
    m_alphaClick = section.isKeyExist("AlphaClick") ? static_cast<u8>(section.getKeyInt("AlphaClick"))
                                                    : m_services.alphaClick;
    m_initialScale.x = ReadNumberKey(section, "ZoomX", 1.0f);
    m_initialScale.y = ReadNumberKey(section, "ZoomY", 1.0f);
    m_initialColor = ReadColorKey(section, "Color", 0xFFFFFFFF);
    m_blendMode = section.isKeyExist("BlendMode") ? section.getKeyInt("BlendMode") : 0;
    m_width = 0;
    m_height = 0;
}

void CSpyObject::Reset()
{
    SetPosition(m_initialPosition);
    SetColor(m_initialColor);
    SetScale(m_initialScale, false);
    SetIconMode(false);
    m_angle = 0;
    Restart();
    SetPaused(false);
}

void CSpyObject::SetScale(aVector2 scale, bool keepCentre)
{
    // !(v >= 0) also catches a NaN.
    if (!(scale.x >= 0))
        scale.x = 0;
    if (!(scale.y >= 0))
        scale.y = 0;
    const aVector2 old = m_scale;
    m_scale = scale;
    if (!keepCentre)
        return;
    // The unscaled size is the scaled one over the new scale; a new scale of 0 leaves nothing
    // to measure, and that axis keeps its position.
    aVector2 position = GetPosition();
    if (scale.x > 0)
        position.x -= GetWidth() / scale.x * 0.5f * (scale.x - old.x);
    if (scale.y > 0)
        position.y -= GetHeight() / scale.y * 0.5f * (scale.y - old.y);
    SetPosition(position);
}

namespace {

// Truncated towards zero as the hit tests take their floats, the callers keeping the low bits
// they need. A value beyond the 64-bit range is held at its edge and one that is not a number
// counts as 0: a loaded record may hold any bits, and converting those is otherwise undefined.
i64 truncated(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<i64>(std::clamp(v, -9.0e18, 9.0e18));
}

} // namespace

bool CSpyObject::HitTest(int x, int y)
{
    const i16 left = static_cast<i16>(truncated(m_position.x));
    const i16 top = static_cast<i16>(truncated(m_position.y));
    const u16 width = static_cast<u16>(truncated(GetWidth()));
    const u16 height = static_cast<u16>(truncated(GetHeight()));
    const int px = static_cast<i16>(x);
    const int py = static_cast<i16>(y);
    return left <= px && px < left + width && top <= py && py < top + height;
}

namespace {

// The whole number at or below v; the angle is a float, so a right angle turns a whole number
// into one a hair below it, which must not move the point a pixel.
i64 floorNearWhole(double v) { return truncated(std::floor(v + 1e-4)); }

} // namespace

bool CSpyObject::PicturePoint(int x, int y, const HitPicture& picture, int& px, int& py) const
{
    const int left = static_cast<i16>(truncated(m_position.x));
    const int top = static_cast<i16>(truncated(m_position.y));
    const int w = static_cast<u16>(truncated(static_cast<float>(picture.width) * picture.scale.x + 0.5f));
    const int h = static_cast<u16>(truncated(static_cast<float>(picture.height) * picture.scale.y + 0.5f));
    int tx = static_cast<i16>(x);
    int ty = static_cast<i16>(y);
    if (m_angle != 0) {
        // Turned back about the centre, the way the sprite draw turns the picture (a positive
        // angle turns it clockwise on the screen, y down), so that the hit area is what is
        // drawn: the centre of the screen pixel goes back by the angle and lands in a picture
        // pixel.
        const double cx = left + 0.5 * w;
        const double cy = top + 0.5 * h;
        const double c = std::cos(static_cast<double>(m_angle));
        const double s = std::sin(static_cast<double>(m_angle));
        const double dx = tx + 0.5 - cx;
        const double dy = ty + 0.5 - cy;
        tx = static_cast<i16>(floorNearWhole(cx + c * dx + s * dy));
        ty = static_cast<i16>(floorNearWhole(cy - s * dx + c * dy));
    }
    if (!(left <= tx && tx < left + w && top <= ty && ty < top + h))
        return false;
    // Back to picture pixels; a scale of 0 leaves an empty rectangle, never reached here.
    px = static_cast<int>(truncated(static_cast<float>(tx - left) / picture.scale.x));
    py = static_cast<int>(truncated(static_cast<float>(ty - top) / picture.scale.y));
    return true;
}

CSpyObject* CSpyObject::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    m_name = other.m_name;
    m_group = other.m_group;
    m_initialPosition = other.m_initialPosition;
    m_width = other.m_width;
    m_height = other.m_height;
    m_initialScale = other.m_initialScale;
    m_initialColor = other.m_initialColor;
    m_alphaClick = other.m_alphaClick;
    m_blendMode = other.m_blendMode;
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_color = other.m_color;
    m_angle = other.m_angle;
    m_iconMode = other.m_iconMode;
    return this;
}

bool CSpyObject::ReadRecord(aByteReader& in, Record& record)
{
    u8 iconMode = 0;
    u8 paused = 0;
    in.readFloat(record.position.x);
    in.readFloat(record.position.y);
    in.readFloat(record.scale.x);
    in.readFloat(record.scale.y);
    in.readU32(record.color);
    in.readFloat(record.angle);
    in.readU8(iconMode);
    in.readU8(paused);
    record.iconMode = iconMode != 0;
    record.paused = paused != 0;
    return !in.failed();
}

void CSpyObject::WriteRecord(aByteWriter& out) const
{
    out.writeFloat(m_position.x);
    out.writeFloat(m_position.y);
    out.writeFloat(m_scale.x);
    out.writeFloat(m_scale.y);
    out.writeU32(m_color);
    out.writeFloat(m_angle);
    out.writeU8(m_iconMode ? 1 : 0);
    out.writeU8(m_paused ? 1 : 0);
}

void CSpyObject::ApplyRecord(const Record& record)
{
    m_position = record.position;
    m_scale = record.scale;
    m_color = record.color;
    m_angle = record.angle;
    m_iconMode = record.iconMode;
    m_paused = record.paused;
}

bool CSpyObject::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    Record record;
    if (!ReadRecord(in, record))
        return false;
    ApplyRecord(record);
    return true;
}

void CSpyObject::SaveSelf(SaveLoadSystem&, aByteWriter& out) { WriteRecord(out); }
