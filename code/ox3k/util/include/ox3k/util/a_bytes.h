// Bounded little-endian reading and writing of binary data: the one place where the engine's
// binary formats (trajectory files, path maps, bitmaps, run-length streams, input logs)
// turn bytes into values and back. Integers are little-endian, signed ones two's complement;
// a float is its IEEE-754 bit pattern as a u32, NaN payloads included.
//
// The reader and the writer come in pairs of the same kinds in the same order, so the code that
// reads a record mirrors the code that writes it:
//   void write(aByteWriter& out, const Rec& r) { out.writeU32(r.id); out.writeFloat(r.x); }
//   bool read(aByteReader& in, Rec& r) { in.readU32(r.id); in.readFloat(r.x); return !in.failed(); }
//
// No exceptions. A reader or writer is used by one thread at a time; neither keeps any global
// state.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads values from bytes the caller owns, [data, data + size): it never copies or frees them,
// and they must outlive the reader and every view it hands out.
//
// A read that would go past the end fails: it returns false, leaves its output untouched and the
// position where it was, and makes the reader failed. Failure is sticky: on a failed reader every
// read, skip and seek fails the same way, so a run of reads can be checked once at its end.
// error() keeps the first failure's reason, what was read and where, for the caller's log line.
// Bytes from files are trusted for nothing else: counts go through readCount.
class aByteReader {
public:
    // A reader over no bytes.
    aByteReader() = default;
    // A reader at offset 0 of the bytes; a null data reads as no bytes, whatever the size.
    aByteReader(const u8* data, std::size_t size);

    bool readU8(u8& out);
    bool readU16(u16& out);
    bool readU32(u32& out);
    bool readI16(i16& out);
    bool readI32(i32& out);
    bool readFloat(float& out);
    // Copies the next n bytes to out.
    bool readBytes(void* out, std::size_t n);
    // Points out at the next n bytes inside the caller's data, without copying them.
    bool readView(const u8*& out, std::size_t n);
    // The bytes up to the next NUL, which is read too; fails when no NUL comes before the end.
    bool readString(std::string& out);
    // A u32 count of items that each take at least minItemSize bytes (at least 1 is assumed):
    // fails, reading nothing, when that many items cannot fit in the bytes after the count. Read
    // every list length with it before sizing anything by it.
    bool readCount(u32& count, std::size_t minItemSize);

    // Moves n bytes on, or to the absolute position (the end itself is a valid position).
    bool skip(std::size_t n);
    bool seek(std::size_t position);

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_size - m_position; }
    std::size_t size() const { return m_size; }
    bool failed() const { return m_failed; }
    // Why the reader failed, e.g. "u32: 4 bytes at offset 10 of 12"; empty while it has not.
    const char* error() const { return m_error; }

private:
    // Hands out the next n bytes and moves past them, or fails naming `what`.
    bool take(const char* what, std::size_t n, const u8*& at);
    // Makes the reader failed with the formatted reason; always false.
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const u8* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    bool m_failed = false;
    char m_error[96] = {};
};

// Appends values to a byte vector the caller owns and hands over by reference; the writer holds
// only that reference, so it must not outlive the vector. What the vector held before stays, and
// offsets count from the vector's start. Appending cannot fail (short of memory).
class aByteWriter {
public:
    explicit aByteWriter(std::vector<u8>& out)
        : m_out(out)
    {
    }

    void writeU8(u8 value);
    void writeU16(u16 value);
    void writeU32(u32 value);
    void writeI16(i16 value);
    void writeI32(i32 value);
    void writeFloat(float value);
    void writeBytes(const void* data, std::size_t n);
    // The text's bytes and a NUL; text holding a NUL reads back only up to it.
    void writeString(std::string_view text);
    // n zero bytes: padding and reserved fields, the mirror of skip.
    void writeZeros(std::size_t n);

    // Overwrites the u32 at offset, for a size known only once what follows it is written.
    // False, changing nothing, when the four bytes at offset are not all written yet.
    bool patchU32(std::size_t offset, u32 value);

    std::size_t size() const { return m_out.size(); }
    const std::vector<u8>& bytes() const { return m_out; }

private:
    std::vector<u8>& m_out;
};
