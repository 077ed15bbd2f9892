// The small kit of free functions that rooms, screen rooms, effects and puzzle rooms share:
// ini section checks and value parsers, key readers with defaults, number-to-text builders,
// splitters, the game's two random helpers, item geometry, the room/screen coordinate
// transform, a colour helper, and the readers and writers of item lists and item maps inside
// the rooms' save records.
//
// Numbers in ini values are read as a formatted scan reads them: leading blanks skipped, a
// number ends where it cannot go on, trailing text ignored. Nothing here fails loudly: parsers
// give their defaults, readers of saved bytes give false.
//
// Blobs inside a room's record (little-endian, packed):
//   item reference  the item's name and a 0 byte, then its room's name and a 0 byte; no item is
//                   two 0 bytes
//   item list       i32 count, then count references in list order
//   item map        i32 count, then count entries in ascending key order: the key and a 0 byte,
//                   then the reference
//
// Main thread only (the random helpers share the engine's one generator).
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rect16.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class aOptionsFile;
class CRoomItemLookup;
class CSpyItem;

// Section checks. Both make the section current (the first of that name) and return true; when
// there is none they log and return false, the current section staying what it was.
// Logs "<context>: Section <section> not find !".
bool check_section(aOptionsFile& ini, const std::string& section, const std::string& context);
// Logs "Cann't find Section "<section>" in room <<room>>".
bool check_room_section(aOptionsFile& ini, const std::string& section, const std::string& roomName);

// Value parsers. A text holding no number gives 0; numbers beyond the type's range give its
// limits (infinity for floats).
int parse_int(const std::string& text);
float parse_float(const std::string& text);
// Two numbers "x y"; what is not read stays 0: "5" gives (5, 0).
aVector2 parse_vec2(const std::string& text);
// Two numbers "x y", or (0, 0) unless both are read: "5" gives (0, 0).
aVector2 parse_vec2_strict(const std::string& text);
// "x y width height", each a 16-bit integer written in decimal, or hexadecimal after 0x, or
// octal after a leading 0 (as "%hi" reads them; wider values keep their low 16 bits). Reading
// stops at the first field that is not a number; the fields from there keep what rect held, so
// callers preset their defaults. Returns rect.
aRect16& parse_rect16(aRect16& rect, const std::string& text);

// Key readers for the section the caller selected; found is what the selection returned. The
// default when the section was not found or has no such key, else the key's value (through
// parse_float for the float).
float read_float_key(const std::string& key, bool found, const aOptionsFile& ini, float fallback);
std::string read_string_key(const std::string& key, bool found, const aOptionsFile& ini, const std::string& fallback);

// Truncated towards zero; a value that is not a number counts as 0 and one beyond the int range
// is held at its edge (a plain conversion of those, which a saved record or an ini may hold, is
// undefined).
int truncate_to_int(double value);

// "%d", for numbered keys and names ("sound_" + int_to_string(1)).
std::string int_to_string(int n);
// "%f %f ": six decimals each and a blank after each number, the last too.
std::string vec2_to_string(aVector2 point);
// Equal when they differ only in the case of ASCII letters.
bool equal_no_case(std::string_view a, std::string_view b);

// The tokens of the text between any of the separator characters, in order; empty tokens are
// dropped. Callers pass ", ".
std::vector<std::string> split_string(std::string_view text, std::string_view separators);
// Appends the tokens of the text between commas and blanks, empty ones dropped (as
// aOptionsFile::splitList does; any length).
void split_string_to_list(std::vector<std::string>& list, std::string_view text);

// a + (b - a) t with t = (random_int() mod steps) / steps, the same t for x and y; one draw.
// steps below 1 count as 1 (t = 0).
aVector2 random_point_between(aVector2 a, aVector2 b, int steps);
// Replaces out by count values from 0 to n - 1, never one of excluded, and within each run of m
// consecutive outputs (m the number of usable values) every usable value at most once: with
// n = 3 and nothing excluded each block of three is a permutation of 0, 1, 2. Each draw is
// redrawn while it equals the draw before it, so a value follows itself only when an excluded
// draw came between (n = 2 with 0 excluded gives 1, 1, 1, ...). Draws until a value fits; a draw
// is made even for count 0.
//
// Requests that could never be met end instead of drawing forever: with no usable value (n < 1,
// everything excluded) nothing is drawn, and once the only drawable value has been drawn (n = 1)
// no further draw is made. out then holds what was placed, and a line is logged whenever it
// holds other than count values. Values from 32768 on cannot be drawn and are not usable; m
// counts each usable value once, however often excluded names it.
void generate_random_values(int count, int n, std::vector<u16>& out, std::span<const u16> excluded = {});

// The item's position truncated towards zero (low 16 bits) and its rounded width and height.
aRect16 item_rect(const CSpyItem& item);
// item_rect, or (0, 0, 0, 0) for no item.
aRect16 item_rect_or_empty(const CSpyItem* item);
// The position plus half the rounded width and height, each half a whole number: an item at
// (10, 20) of 5 by 7 has its centre at (12, 23).
aVector2 item_center(const CSpyItem& item);

// (alpha << 24) | the colour's RGB.
u32 color_with_alpha(u32 color, u8 alpha);
// low when low > value, else high when high < value, else value.
float clamp_value(float value, float low, float high);

// Room coordinates (those of the room's unscaled picture) to screen coordinates (back-buffer
// pixels) and back: screen = scale * room + offset. Follows the room's current offset and scale
// through pointers the room sets once (both must be set before any conversion).
class cRoomTransform {
public:
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    cRoomTransform() = default;
    cRoomTransform(const aVector2* offset, const aVector2* scale)
        : m_offset(offset)
        , m_scale(scale)
    {
    }
    void Attach(const aVector2* offset, const aVector2* scale)
    {
        m_offset = offset;
        m_scale = scale;
    }

    aVector2 ToScreen(float x, float y) const;
    aVector2 ToRoom(float x, float y) const;
    aVector2 SizeToScreen(float width, float height) const;
    aVector2 SizeToRoom(float width, float height) const;
    // Corner through ToScreen, size through SizeToScreen.
    Rect RectToScreen(const aRect16& rect) const;

private:
    const aVector2* m_offset = nullptr;
    const aVector2* m_scale = nullptr;
};

// Writers of item references, lists and maps: an item is written as its own reference
// (CSpyItem::GetItemRef), a null item as two 0 bytes.
void save_item_ref(aByteWriter& out, const CSpyItem* item);
void save_item_list(aByteWriter& out, const std::vector<CSpyItem*>& items);
void save_item_map(aByteWriter& out, const std::map<std::string, CSpyItem*>& items);

// Readers. A reference resolves through rooms.GetRoomItem only when both its names are
// non-empty, else it is no item (null); a reference to a missing room or item is null too, and
// reading goes on. Each reader replaces its output and returns true when the blob was read
// whole; when the bytes run out or a count cannot fit in the bytes left, it returns false, the
// reader is failed and the output is unchanged.
bool load_item_ref(CRoomItemLookup& rooms, aByteReader& in, CSpyItem*& item);
bool load_item_list(CRoomItemLookup& rooms, aByteReader& in, std::vector<CSpyItem*>& items);
bool load_item_map(CRoomItemLookup& rooms, aByteReader& in, std::map<std::string, CSpyItem*>& items);

// A map of texts inside a room's record: u32 count, then count entries in ascending key order
// (plain byte comparison), the key and a 0 byte, then the value and a 0 byte. The reader empties
// the map and fills it from the blob (a later duplicate key replaces the earlier value); when the
// bytes run out or the count cannot fit in the bytes left it returns false, the reader is failed
// and the map is unchanged.
void save_string_map(aByteWriter& out, const std::map<std::string, std::string>& map);
bool load_string_map(aByteReader& in, std::map<std::string, std::string>& map);
