// The engine's run-length codec: a small byte-stream compressor for data with long runs and
// small values, used for path-map files and for blocks of save records. It combines zero runs,
// byte runs, literal copies and, for 64-byte blocks of values lying close together, bit packing
// at 4 to 7 bits per byte.
//
// A stream is self-delimiting, so several streams and other data can follow each other in one
// buffer. Its layout, all integers little-endian:
//   u32 total         the whole stream's length in bytes, these 8 header bytes included
//   u32 decoded size  the number of bytes the stream decodes to
//   records           up to exactly offset total; each starts with a control byte c and
//                     n = (c & 0x3F) + 1:
//     0x00-0x3F  n zero bytes
//     0x40-0x7F  one value byte, repeated n times
//     0x80-0xBF  n literal bytes
//     0xC0-0xFF  a packed block: 64 values of w = 4 + ((c >> 4) & 3) bits in 8 x w bytes, most
//                significant bit first, each plus the base (c & 0x0F) x 16, modulo 256
//
// Streams come from files and saves, so the decoder trusts nothing in them. Main thread or any
// thread on its own buffers: the codec keeps no state.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <vector>

// The most bytes a stream of `length` input bytes can take: the input, one control byte per 64
// input bytes or part of them, and the header.
constexpr std::size_t a_rle_max_stream_size(std::size_t length) { return length + (length + 63) / 64 + 8; }

// Encodes the bytes [start, end) and writes the stream over them, from start on. capacity is the
// room in bytes from start that the stream may use; a stream can be longer than its input (see
// a_rle_max_stream_size), so a capacity of that bound always suffices. Returns the stream's end
// (start + total), or null when the stream does not fit in capacity or its input is too long for
// the header's 32-bit fields; the buffer is then left unchanged. Nothing is ever written at or
// past start + capacity.
u8* a_rle_encode(u8* start, u8* end, std::size_t capacity);

// Decodes the stream at position, reading nothing at or past end. Returns the decoded bytes and
// moves position to the stream's end (start + total).
//
// A malformed stream never makes the decoder read past its total or write past its decoded size:
// - a header that cannot be a stream (fewer than 8 bytes left, a total below 8 or past end) gives
//   an empty result and moves position to end, since nothing after it can be located;
// - otherwise decoding stops at the first record that would read past the total or produce more
//   than the decoded size, and the bytes decoded so far are returned. A result shorter than the
//   header's decoded size therefore means the stream was cut or malformed.
// With whole given, it is set to whether the stream was sound to its end: every record up to
// exactly the total read and exactly the decoded size produced. A reader that must take a stream
// whole tests it, as a stream can give its full size and still hold records past it.
std::vector<u8> a_rle_decode(const u8*& position, const u8* end, bool* whole = nullptr);

// Packs count values at width bits each (1 to 8; only the low width bits of each value count),
// back to back, most significant bit first, into ceil(count x width / 8) bytes at out; the last
// byte is written even when it is not full (its unused low bits are 0). Returns the position
// after the last byte written; another width writes nothing.
u8* a_rle_pack_bits(u8* out, const u8* values, std::size_t count, unsigned width);

// The reverse: reads count values of width bits (1 to 8) from ceil(count x width / 8) bytes at
// in, one value per output byte (high bits 0). Returns the position after the last input byte
// used; another width reads nothing.
const u8* a_rle_unpack_bits(u8* out, const u8* in, std::size_t count, unsigned width);
