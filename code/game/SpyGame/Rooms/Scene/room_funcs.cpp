#include "spygame/scene/room_funcs.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

bool check_section(aOptionsFile& ini, const std::string& section, const std::string& context)
{
    if (ini.selectSection(section))
        return true;
    a_log("%s: Section %s not find !", context.c_str(), section.c_str());
    return false;
}

bool check_room_section(aOptionsFile& ini, const std::string& section, const std::string& roomName)
{
    if (ini.selectSection(section))
        return true;
    a_log("Cann't find Section \"%s\" in room <%s>", section.c_str(), roomName.c_str());
    return false;
}

namespace {

// One "%f" conversion at text: the number, and where reading stopped (text itself when no
// number was there). strtof takes what the scan takes and, unlike the scan, defines what a
// number out of range gives.
float scan_float(const char* text, const char*& end)
{
    char* stop = nullptr;
    const float value = std::strtof(text, &stop);
    end = stop;
    return value;
}

} // namespace

int parse_int(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

float parse_float(const std::string& text)
{
    const char* end = nullptr;
    return scan_float(text.c_str(), end);
}

aVector2 parse_vec2(const std::string& text)
{
    aVector2 point;
    const char* end = nullptr;
    const float x = scan_float(text.c_str(), end);
    if (end == text.c_str())
        return point;
    point.x = x;
    const char* from = end;
    const float y = scan_float(from, end);
    if (end != from)
        point.y = y;
    return point;
}

aVector2 parse_vec2_strict(const std::string& text)
{
    const char* end = nullptr;
    const float x = scan_float(text.c_str(), end);
    if (end == text.c_str())
        return {};
    const char* from = end;
    const float y = scan_float(from, end);
    if (end == from)
        return {};
    return {x, y};
}

aRect16& parse_rect16(aRect16& rect, const std::string& text)
{
    // "%hi": base from the prefix, the converted number cut to 16 bits. Width and height are
    // unsigned and take the same bits.
    u16 fields[4] = {static_cast<u16>(rect.x), static_cast<u16>(rect.y), rect.width, rect.height};
    const char* at = text.c_str();
    for (u16& field : fields) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 0);
        if (end == at)
            break;
        field = static_cast<u16>(value);
        at = end;
    }
    rect.set(static_cast<i16>(fields[0]), static_cast<i16>(fields[1]), fields[2], fields[3]);
    return rect;
}

float read_float_key(const std::string& key, bool found, const aOptionsFile& ini, float fallback)
{
    if (!found || !ini.isKeyExist(key))
        return fallback;
    return parse_float(ini.getKey(key));
}

std::string read_string_key(const std::string& key, bool found, const aOptionsFile& ini, const std::string& fallback)
{
    if (!found || !ini.isKeyExist(key))
        return fallback;
    return ini.getKey(key);
}

std::string int_to_string(int n)
{
    return std::to_string(n);
}

std::string vec2_to_string(aVector2 point)
{
    // The longest "%f" of a float is 47 characters.
    char text[128];
    std::snprintf(text, sizeof text, "%f %f ", static_cast<double>(point.x), static_cast<double>(point.y));
    return text;
}

bool equal_no_case(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string> split_string(std::string_view text, std::string_view separators)
{
    std::vector<std::string> tokens;
    std::size_t pos = text.find_first_not_of(separators);
    while (pos != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(separators, pos), text.size());
        tokens.emplace_back(text.substr(pos, end - pos));
        pos = text.find_first_not_of(separators, end);
    }
    return tokens;
}

void split_string_to_list(std::vector<std::string>& list, std::string_view text)
{
    aOptionsFile::splitList(list, text);
}

aVector2 random_point_between(aVector2 a, aVector2 b, int steps)
{
    steps = std::max(steps, 1);
    const float t = static_cast<float>(random_int() % steps) / static_cast<float>(steps);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void generate_random_values(int count, int n, std::vector<u16>& out, std::span<const u16> excluded)
{
    out.clear();
    // The generator never gives more than 32767, so larger values cannot be drawn.
    constexpr int kDrawable = 32768;
    const int drawable = std::clamp(n, 0, kDrawable);
    std::vector<bool> usable(static_cast<std::size_t>(drawable), true);
    for (const u16 value : excluded)
        if (value < drawable)
            usable[value] = false;
    const int m = static_cast<int>(std::count(usable.begin(), usable.end(), true));

    // Each run of m outputs is one round; a value may be placed once per round. Counting each
    // usable value once is what lets every round finish: a run never waits for a value that
    // cannot come.
    std::vector<int> uses(static_cast<std::size_t>(drawable), 0);
    const int wanted = std::max(count, 0);
    int round = 0;
    int previous = -1;
    int placed = 0;
    for (;;) {
        // A draw must differ from the one before: with nothing usable, or one drawable value
        // just drawn, the draws below would never end.
        if (m == 0 || (drawable == 1 && previous == 0))
            break;
        int v = 0;
        do
            v = random_int() % drawable;
        while (v == previous);
        previous = v;
        if (!usable[static_cast<std::size_t>(v)])
            continue;
        if (placed == wanted)
            break;
        if (placed > 0 && placed % m == 0)
            ++round;
        if (uses[static_cast<std::size_t>(v)] > round)
            continue;
        out.push_back(static_cast<u16>(v));
        ++uses[static_cast<std::size_t>(v)];
        ++placed;
    }
    if (placed != count)
        a_log("generate_random_values: %d of %d values placed (from 0 to %d, %zu excluded)", placed, count, n - 1,
            excluded.size());
}

namespace {

// A float position to a 16-bit coordinate: truncated towards zero, the low 16 bits kept; NaN
// and values beyond the int range (which a plain conversion leaves undefined) are clamped first.
i16 truncate_to_i16(float value) { return static_cast<i16>(truncate_to_int(value)); }

} // namespace

int truncate_to_int(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

aRect16 item_rect(const CSpyItem& item)
{
    const aVector2 position = item.GetPosition();
    return {truncate_to_i16(position.x), truncate_to_i16(position.y), item.GetWidth(), item.GetHeight()};
}

aRect16 item_rect_or_empty(const CSpyItem* item)
{
    return item ? item_rect(*item) : aRect16{};
}

aVector2 item_center(const CSpyItem& item)
{
    const aVector2 position = item.GetPosition();
    return {position.x + static_cast<float>(item.GetWidth() / 2), position.y + static_cast<float>(item.GetHeight() / 2)};
}

u32 color_with_alpha(u32 color, u8 alpha)
{
    return (static_cast<u32>(alpha) << 24) | (color & 0xFFFFFFu);
}

float clamp_value(float value, float low, float high)
{
    if (low > value)
        return low;
    if (high < value)
        return high;
    return value;
}

aVector2 cRoomTransform::ToScreen(float x, float y) const
{
    A_ASSERT(m_offset && m_scale);
    return {m_scale->x * x + m_offset->x, m_scale->y * y + m_offset->y};
}

aVector2 cRoomTransform::ToRoom(float x, float y) const
{
    A_ASSERT(m_offset && m_scale);
    return {(x - m_offset->x) / m_scale->x, (y - m_offset->y) / m_scale->y};
}

aVector2 cRoomTransform::SizeToScreen(float width, float height) const
{
    A_ASSERT(m_scale);
    return {width * m_scale->x, height * m_scale->y};
}

aVector2 cRoomTransform::SizeToRoom(float width, float height) const
{
    A_ASSERT(m_scale);
    return {width / m_scale->x, height / m_scale->y};
}

cRoomTransform::Rect cRoomTransform::RectToScreen(const aRect16& rect) const
{
    const aVector2 corner = ToScreen(rect.x, rect.y);
    const aVector2 size = SizeToScreen(rect.width, rect.height);
    return {corner.x, corner.y, size.x, size.y};
}

namespace {

// The smallest saved reference: two empty names.
constexpr std::size_t kMinRefSize = 2;
// The smallest map entry: an empty key and the smallest reference.
constexpr std::size_t kMinMapEntrySize = 1 + kMinRefSize;

} // namespace

void save_item_ref(aByteWriter& out, const CSpyItem* item)
{
    (item ? item->GetItemRef() : ItemRef{}).Save(out);
}

void save_item_list(aByteWriter& out, const std::vector<CSpyItem*>& items)
{
    out.writeI32(static_cast<i32>(items.size()));
    for (const CSpyItem* item : items)
        save_item_ref(out, item);
}

void save_item_map(aByteWriter& out, const std::map<std::string, CSpyItem*>& items)
{
    out.writeI32(static_cast<i32>(items.size()));
    for (const auto& [key, item] : items) {
        out.writeString(key);
        save_item_ref(out, item);
    }
}

bool load_item_ref(CRoomItemLookup& rooms, aByteReader& in, CSpyItem*& item)
{
    ItemRef ref;
    if (!ItemRef::Load(in, ref))
        return false;
    item = ref.item.empty() || ref.room.empty() ? nullptr : rooms.GetRoomItem(ref.room, ref.item);
    return true;
}

bool load_item_list(CRoomItemLookup& rooms, aByteReader& in, std::vector<CSpyItem*>& items)
{
    // The count is the blob's int32; a negative one reads as a count no blob can hold.
    u32 count = 0;
    if (!in.readCount(count, kMinRefSize))
        return false;
    std::vector<CSpyItem*> loaded;
    loaded.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        CSpyItem* item = nullptr;
        if (!load_item_ref(rooms, in, item))
            return false;
        loaded.push_back(item);
    }
    items = std::move(loaded);
    return true;
}

bool load_item_map(CRoomItemLookup& rooms, aByteReader& in, std::map<std::string, CSpyItem*>& items)
{
    u32 count = 0;
    if (!in.readCount(count, kMinMapEntrySize))
        return false;
    std::map<std::string, CSpyItem*> loaded;
    for (u32 i = 0; i < count; ++i) {
        std::string key;
        CSpyItem* item = nullptr;
        if (!in.readString(key) || !load_item_ref(rooms, in, item))
            return false;
        loaded.insert_or_assign(std::move(key), item);
    }
    items = std::move(loaded);
    return true;
}

void save_string_map(aByteWriter& out, const std::map<std::string, std::string>& map)
{
    out.writeU32(static_cast<u32>(map.size()));
    for (const auto& [key, value] : map) {
        out.writeString(key);
        out.writeString(value);
    }
}

bool load_string_map(aByteReader& in, std::map<std::string, std::string>& map)
{
    // The smallest entry: an empty key and an empty value.
    constexpr std::size_t kMinEntrySize = 2;
    u32 count = 0;
    if (!in.readCount(count, kMinEntrySize))
        return false;
    std::map<std::string, std::string> loaded;
    for (u32 i = 0; i < count; ++i) {
        std::string key, value;
        if (!in.readString(key) || !in.readString(value))
            return false;
        loaded.insert_or_assign(std::move(key), std::move(value));
    }
    map = std::move(loaded);
    return true;
}
