/*
 * Reads and writes binary data whose multi-byte numbers are little-endian, built byte by byte so
 * host byte order and alignment do not matter. The reader walks a buffer with one position, and a
 * read either fits in the bytes left and moves past them, or fails and moves nothing. The first
 * failure sticks: later reads return false and keep its message, so a caller may chain reads and
 * test once at the end. The writer appends to m_out and can overwrite four bytes already there.
 */
#include "ox3k/util/a_bytes.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// A null buffer counts as empty whatever size comes with it.
aByteReader::aByteReader(const u8* data, std::size_t size)
    : m_data(data)
    , m_size(data ? size : 0)
{
}

// Returns false so that a caller can record the error and leave in one statement; a message longer
// than m_error is cut.
bool aByteReader::fail(const char* format, ...)
{
    m_failed = true;
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_error, sizeof m_error, format, args);
    va_end(args);
    return false;
}

bool aByteReader::take(const char* what, std::size_t n, const u8*& at)
{
    if (m_failed)
        return false;
    // Compared with the bytes left, since adding a huge n to the position could wrap. At position
    // 8 of 10, n = 3 fails and the position stays 8.
    if (n > remaining())
        return fail("%s: %zu bytes at offset %zu of %zu", what, n, m_position, m_size);
    at = m_data + m_position;
    m_position += n;
    return true;
}

bool aByteReader::readU8(u8& out)
{
    const u8* p = nullptr;
    if (!take("u8", 1, p))
        return false;
    out = p[0];
    return true;
}

bool aByteReader::readU16(u16& out)
{
    const u8* p = nullptr;
    if (!take("u16", 2, p))
        return false;
    out = static_cast<u16>(p[0] | p[1] << 8);
    return true;
}

namespace {

// Each byte is widened first so the shifts stay unsigned: 78 56 34 12 gives 0x12345678.
u32 littleEndian32(const u8* p) { return u32{p[0]} | u32{p[1]} << 8 | u32{p[2]} << 16 | u32{p[3]} << 24; }

} // namespace

bool aByteReader::readU32(u32& out)
{
    const u8* p = nullptr;
    if (!take("u32", 4, p))
        return false;
    out = littleEndian32(p);
    return true;
}

bool aByteReader::readI16(i16& out)
{
    const u8* p = nullptr;
    if (!take("i16", 2, p))
        return false;
    out = static_cast<i16>(p[0] | p[1] << 8);
    return true;
}

bool aByteReader::readI32(i32& out)
{
    const u8* p = nullptr;
    if (!take("i32", 4, p))
        return false;
    out = static_cast<i32>(littleEndian32(p));
    return true;
}

bool aByteReader::readFloat(float& out)
{
    const u8* p = nullptr;
    if (!take("float", 4, p))
        return false;
    out = std::bit_cast<float>(littleEndian32(p));
    return true;
}

bool aByteReader::readBytes(void* out, std::size_t n)
{
    const u8* p = nullptr;
    if (!take("bytes", n, p))
        return false;
    // memcpy needs valid pointers even for zero bytes, and an empty read may have none.
    if (n)
        std::memcpy(out, p, n);
    return true;
}

// Nothing is copied: the view points into the reader's buffer and is good only while that lives.
bool aByteReader::readView(const u8*& out, std::size_t n)
{
    const u8* p = nullptr;
    if (!take("bytes", n, p))
        return false;
    out = p;
    return true;
}

bool aByteReader::readString(std::string& out)
{
    if (m_failed)
        return false;
    const u8* start = m_data + m_position;
    const void* nul = remaining() ? std::memchr(start, 0, remaining()) : nullptr;
    if (!nul)
        return fail("string: no NUL in the %zu bytes at offset %zu of %zu", remaining(), m_position, m_size);
    const auto length = static_cast<std::size_t>(static_cast<const u8*>(nul) - start);
    out.assign(reinterpret_cast<const char*>(start), length);
    // Steps over the NUL too: "ab" moves the position by 3.
    m_position += length + 1;
    return true;
}

// Refuses a count that the bytes after it cannot hold, before a caller sizes anything by it. With
// 24 bytes left and 8-byte items, 20 / 8 allows 2, so 3 fails with the position still before the
// count.
bool aByteReader::readCount(u32& count, std::size_t minItemSize)
{
    if (m_failed)
        return false;
    if (remaining() < 4)
        return fail("count: 4 bytes at offset %zu of %zu", m_position, m_size);
    const u32 value = littleEndian32(m_data + m_position);
    const std::size_t itemSize = minItemSize ? minItemSize : 1;
    const std::size_t left = remaining() - 4;
    // Divided, not multiplied: a count times an item size may not fit in any integer.
    if (value > left / itemSize)
        return fail("count: %u items of %zu bytes at offset %zu, only %zu bytes left", value, itemSize, m_position, left);
    count = value;
    m_position += 4;
    return true;
}

bool aByteReader::skip(std::size_t n)
{
    const u8* p = nullptr;
    return take("skip", n, p);
}

// Moves either way, and the end itself is allowed; a failed reader stays failed.
bool aByteReader::seek(std::size_t position)
{
    if (m_failed)
        return false;
    if (position > m_size)
        return fail("seek: offset %zu past the end at %zu", position, m_size);
    m_position = position;
    return true;
}

void aByteWriter::writeU8(u8 value) { m_out.push_back(value); }

void aByteWriter::writeU16(u16 value)
{
    m_out.push_back(static_cast<u8>(value));
    m_out.push_back(static_cast<u8>(value >> 8));
}

void aByteWriter::writeU32(u32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_out.push_back(static_cast<u8>(value >> shift));
}

void aByteWriter::writeI16(i16 value) { writeU16(static_cast<u16>(value)); }

void aByteWriter::writeI32(i32 value) { writeU32(static_cast<u32>(value)); }

void aByteWriter::writeFloat(float value) { writeU32(std::bit_cast<u32>(value)); }

void aByteWriter::writeBytes(const void* data, std::size_t n)
{
    const auto* bytes = static_cast<const u8*>(data);
    m_out.insert(m_out.end(), bytes, bytes + n);
}

// The text should hold no NUL, as readString stops at the first.
void aByteWriter::writeString(std::string_view text)
{
    writeBytes(text.data(), text.size());
    m_out.push_back(0);
}

void aByteWriter::writeZeros(std::size_t n) { m_out.insert(m_out.end(), n, 0); }

bool aByteWriter::patchU32(std::size_t offset, u32 value)
{
    // The first test keeps the subtraction from wrapping; with 10 bytes written, 6 is the last
    // valid offset.
    if (offset > m_out.size() || m_out.size() - offset < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        m_out[offset + static_cast<std::size_t>(i)] = static_cast<u8>(value >> (8 * i));
    return true;
}
