// HeldNumbers: the one reader of the numbers the rooms take from their data (a room's room.ini,
// and the sections the toolkit reads for it). Every number it hands on is a finite number within
// the range its use can take: a value written by hand as 2147483647 or nan would otherwise turn
// into a count that is looked up for minutes, a wait that never ends, a place off the screen or
// a figure no conversion can take.
//
// A value holding a number that does not fit is said in one line naming the room, the key and
// the value as written, with what was taken in its place: the number's fallback (the key's
// documented default, else the sane value its caller names) for one that is no finite number, the
// nearest end of its range (or the value its range names) for one outside it:
//   "Room '<room>' has <key> <value>: held to <taken>"
//   "Room '<room>' has <key> '<value>' that is no finite number: <taken> taken"
// The line goes to the owner's sink (a puzzle room says it once, with its class in front).
//
// Numbers are read as a formatted scan reads them, one after the other, blanks between: a float
// as "%f" does (one beyond the float range counts as no finite number), a whole number as a
// decimal number truncated towards zero. A value holding text that is no number where a number
// is asked for counts as no finite number. A value holding fewer numbers than asked leaves the
// rest as they were, and a missing key or an empty value changes nothing: those are the callers'
// defaults, not bad numbers. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class aOptionsFile;

// The inclusive range of one number, and what a number outside it takes when that is not the
// nearest end (a flag that is on only when it is exactly 1 is off for any other number).
struct NumberRange {
    double low = 0;
    double high = 0;
    std::optional<double> outside{};
};

class HeldNumbers {
public:
    using Sink = std::function<void(const std::string&)>;

    // The room named in the lines, and where they go.
    HeldNumbers(std::string room, Sink say);

    // What a value gave: how many numbers it held (of those asked for), and whether each was
    // taken as written.
    struct Reading {
        std::size_t count = 0;
        bool asWritten = true;
    };

    // The first values.size() numbers of the text, each through its range and fallback (one
    // range or fallback serves every number, else one each).
    Reading Floats(const std::string& key, std::string_view text, std::span<float> values,
        std::span<const NumberRange> ranges, std::span<const float> fallbacks);
    Reading Wholes(const std::string& key, std::string_view text, std::span<int> values,
        std::span<const NumberRange> ranges, std::span<const int> fallbacks);

    // One number: absent when the text holds none (a missing key), else what Floats or Wholes take.
    float Float(const std::string& key, std::string_view text, float absent, NumberRange range, float fallback);
    int Whole(const std::string& key, std::string_view text, int absent, NumberRange range, int fallback);

    // The key of the ini's current section, read as above; a missing key is absent.
    float Float(const aOptionsFile& ini, const std::string& key, float absent, NumberRange range, float fallback);
    int Whole(const aOptionsFile& ini, const std::string& key, int absent, NumberRange range, int fallback);

    const std::string& Room() const { return m_room; }

private:
    template <class Number>
    Reading Read(const std::string& key, std::string_view text, std::span<Number> values,
        std::span<const NumberRange> ranges, std::span<const Number> fallbacks);

    std::string m_room;
    Sink m_say;
};

// The whole range of an int, and of the finite floats.
NumberRange whole_range();
NumberRange float_range();
// No room's picture is wider or higher than this.
inline constexpr double kMaxPictureSide = 4096;
// A scale a picture is drawn at: from 0 (not seen) to kMaxZoom.
inline constexpr double kMaxZoom = 16;
NumberRange zoom_range();
