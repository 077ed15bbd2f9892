/*
 * Turns text into numbers that fit their use and reports what had to be replaced. The public
 * readers all end in the template Read, which trims the text, scans one number at a time, checks
 * it against its range and writes it to the caller's span. The single-number forms preset that
 * span with the absent value, so empty text leaves it in place. If something was replaced, one
 * message goes to the sink after the whole text has been handled.
 */
#include "spygame/scene/held_numbers.h"

#include "ox3k/util/a_options_file.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's characters, and is empty when the text is all blanks.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One number at text: as "%f" takes a float (strtof, so that one beyond the float range is
// infinite), or a decimal number truncated towards zero for a whole one; where reading stopped,
// text itself when no number was there.
double scan(const char* text, const char*& end, float*)
{
    char* stop = nullptr;
    const float value = std::strtof(text, &stop);
    end = stop;
    return value;
}
// The unnamed pointer only selects the overload. The result stays a double so that 2147483648 can
// still be compared with a range; converting it to int first would be undefined. Truncation comes
// before the range check, so -0.5 passes a range starting at 0.
double scan(const char* text, const char*& end, int*)
{
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    end = stop;
    return std::trunc(value);
}

std::string shown(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
std::string shown(int value) { return std::to_string(value); }

} // namespace

NumberRange whole_range() { return {static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)}; }

NumberRange float_range() { return {-static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)}; }

// Sixteen times its size, a picture of a few dozen pixels covers any screen a room is drawn on.
NumberRange zoom_range() { return {0, kMaxZoom}; }

HeldNumbers::HeldNumbers(std::string room, Sink say)
    : m_room(std::move(room))
    , m_say(std::move(say))
{
}

// Ranges and fallbacks must each hold one entry or at least as many as values. For three numbers,
// "5 abc 7" stores 5 and the second fallback, leaves the third value alone and returns a count of
// 2.
template <class Number>
HeldNumbers::Reading HeldNumbers::Read(const std::string& key, std::string_view text, std::span<Number> values,
    std::span<const NumberRange> ranges, std::span<const Number> fallbacks)
{
    // A string_view need not end in a zero byte, which the scan functions rely on, hence the copy.
    const std::string written(trimmed(text));
    const char* at = written.c_str();
    bool refused = false;
    bool held = false;
    std::size_t read = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        while (isBlank(*at))
            ++at;
        if (*at == '\0')
            break;
        const NumberRange range = ranges[ranges.size() == 1 ? 0 : i];
        const Number fallback = fallbacks[fallbacks.size() == 1 ? 0 : i];
        // Counted before scanning, so a refused number is included in the count and in the
        // message.
        read = i + 1;
        const char* end = at;
        const double value = scan(at, end, static_cast<Number*>(nullptr));
        // NaN has to be caught here: both range comparisons below are false for it, and it would
        // reach the cast. An infinite or NaN number was still consumed, so "1e39 5" read as floats
        // gives the fallback, then 5.
        if (end == at || !std::isfinite(value)) {
            // Text that is no number stops the reading there: what follows has no place.
            values[i] = fallback;
            refused = true;
            if (end == at)
                break;
        } else if (value < range.low || value > range.high) {
            // With a range of 0 to 16, 20 becomes 16; with 0 to 1 and an outside value of 0, 5
            // becomes 0.
            values[i] = static_cast<Number>(range.outside.value_or(value < range.low ? range.low : range.high));
            held = true;
        } else {
            values[i] = static_cast<Number>(value);
        }
        at = end;
    }
    // Dropping a fraction is not reported: 2.9 read as a whole number gives 2 and still counts as
    // written.
    if (!refused && !held)
        return {read, true};
    std::string taken;
    for (std::size_t i = 0; i < read; ++i)
        taken += (i == 0 ? "" : " ") + shown(values[i]);
    // When one text has both kinds of trouble, only this message is sent, though the list shows
    // the held values too.
    if (refused)
        m_say("Room '" + m_room + "' has " + key + " '" + written + "' that is no finite number: " + taken + " taken");
    else
        m_say("Room '" + m_room + "' has " + key + " " + written + ": held to " + taken);
    return {read, false};
}

HeldNumbers::Reading HeldNumbers::Floats(const std::string& key, std::string_view text, std::span<float> values,
    std::span<const NumberRange> ranges, std::span<const float> fallbacks)
{
    return Read(key, text, values, ranges, fallbacks);
}

HeldNumbers::Reading HeldNumbers::Wholes(const std::string& key, std::string_view text, std::span<int> values,
    std::span<const NumberRange> ranges, std::span<const int> fallbacks)
{
    return Read(key, text, values, ranges, fallbacks);
}

float HeldNumbers::Float(const std::string& key, std::string_view text, float absent, NumberRange range, float fallback)
{
    float value = absent;
    Floats(key, text, {&value, 1}, {&range, 1}, {&fallback, 1});
    return value;
}

int HeldNumbers::Whole(const std::string& key, std::string_view text, int absent, NumberRange range, int fallback)
{
    int value = absent;
    Wholes(key, text, {&value, 1}, {&range, 1}, {&fallback, 1});
    return value;
}

// A key that exists with an empty value also ends up as absent, through the text overload.
float HeldNumbers::Float(const aOptionsFile& ini, const std::string& key, float absent, NumberRange range, float fallback)
{
    return ini.isKeyExist(key) ? Float(key, ini.getKey(key), absent, range, fallback) : absent;
}

int HeldNumbers::Whole(const aOptionsFile& ini, const std::string& key, int absent, NumberRange range, int fallback)
{
    return ini.isKeyExist(key) ? Whole(key, ini.getKey(key), absent, range, fallback) : absent;
}
