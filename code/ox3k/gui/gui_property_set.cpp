#include "ox3k/gui/gui_property_set.h"

#include "ox3k/util/a_log.h"

#include <limits>

namespace GUI {

namespace {

// One "%i"-style (base 0) or "%x"-style (base 16) conversion as sscanf performs it: blanks
// skipped, as much as forms a number read. Returns false when no digit was read; *cursor moves
// past the number. sscanf stores the converted long into the narrower target, which is what
// the callers' casts reproduce.
bool readInteger(const char*& cursor, int base, long long& out)
{
    const char* end = cursor;
    const long long value = platform::parseLong(cursor, &end, base);
    if (end == cursor)
        return false;
    out = value;
    cursor = end;
    return true;
}

bool readFloat(const char*& cursor, float& out)
{
    const char* end = cursor;
    const double value = platform::parseDouble(cursor, &end);
    if (end == cursor)
        return false;
    // strtof's range: a finite double beyond float's overflows to infinity, never converted
    // out of range.
    if (value > std::numeric_limits<float>::max())
        out = std::numeric_limits<float>::infinity();
    else if (value < -std::numeric_limits<float>::max())
        out = -std::numeric_limits<float>::infinity();
    else
        out = static_cast<float>(value);
    cursor = end;
    return true;
}

} // namespace

int Property::GetInt() const
{
    const char* cursor = value.c_str();
    long long number = 0;
    return readInteger(cursor, 0, number) ? static_cast<int>(number) : 0;
}

float Property::GetFloat() const
{
    const char* cursor = value.c_str();
    float number = 0.0f;
    return readFloat(cursor, number) ? number : 0.0f;
}

aRect16 Property::GetRect() const
{
    aRect16 rect;
    const char* cursor = value.c_str();
    long long fields[4] = {0, 0, 0, 0};
    for (long long& field : fields) {
        if (!readInteger(cursor, 0, field))
            break;
    }
    // "%hi" stores a short; width and height keep its bits as unsigned.
    rect.x = static_cast<i16>(fields[0]);
    rect.y = static_cast<i16>(fields[1]);
    rect.width = static_cast<u16>(static_cast<i16>(fields[2]));
    rect.height = static_cast<u16>(static_cast<i16>(fields[3]));
    return rect;
}

void Property::GetPoint(float& x, float& y) const
{
    const char* cursor = value.c_str();
    if (!readFloat(cursor, x))
        return;
    readFloat(cursor, y);
}

u32 Property::GetColor() const
{
    const char* cursor = value.c_str();
    long long number = 0;
    return readInteger(cursor, 16, number) ? static_cast<u32>(number) : 0u;
}

std::array<u32, 4> Property::GetColors() const
{
    std::array<u32, 4> colors{};
    const char* cursor = value.c_str();
    for (u32& colour : colors) {
        long long number = 0;
        if (!readInteger(cursor, 16, number))
            break;
        colour = static_cast<u32>(number);
    }
    return colors;
}

bool Property::GetBool() const
{
    return GetInt() != 0;
}

void PropertySet::BeginFillProperties()
{
    for (auto& entry : m_properties)
        entry.second->changed = false;
}

void PropertySet::AddProperty(std::string_view name, Property* property)
{
    if (!property)
        return;
    const auto [it, inserted] = m_properties.emplace(std::string(name), property);
    (void)it;
    if (!inserted)
        a_log("PropertySet::AddProperty - property '%s' already exists", std::string(name).c_str());
}

Property* PropertySet::find(std::string_view name) const
{
    const auto it = m_properties.find(name);
    return it == m_properties.end() ? nullptr : it->second;
}

void PropertySet::Set(std::string_view name, std::string_view value)
{
    Property* property = find(name);
    if (!property) {
        a_log("PropertySet::Set - property '%s' not found", std::string(name).c_str());
        return;
    }
    property->value.assign(value);
    property->changed = true;
}

std::string PropertySet::Get(std::string_view name) const
{
    const Property* property = find(name);
    if (!property) {
        a_log("PropertySet::Get - property '%s' not found", std::string(name).c_str());
        return {};
    }
    return property->value;
}

} // namespace GUI
