#include "ox3k/util/a_rle.h"

#include "ox3k/util/a_bytes.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kMaxRecord = 64; // bytes one record stands for
constexpr u8 kZeroRun = 0x00;
constexpr u8 kByteRun = 0x40;
constexpr u8 kLiterals = 0x80;
constexpr u8 kPacked = 0xC0;

unsigned bitLength(unsigned value)
{
    unsigned bits = 0;
    for (; value; value >>= 1)
        ++bits;
    return bits;
}

// A full 64-byte literal record: bit-packed when its values lie within 128 of a base that is a
// multiple of 16, else stored as it is.
void writeBlock(const u8* block, std::vector<u8>& out)
{
    const u8 smallest = *std::min_element(block, block + kMaxRecord);
    const u8 base = smallest & 0xF0;
    unsigned spread = 0;
    u8 rebased[kMaxRecord];
    for (std::size_t i = 0; i < kMaxRecord; ++i) {
        rebased[i] = static_cast<u8>(block[i] - base);
        spread |= rebased[i];
    }
    unsigned width = std::max(bitLength(spread), 1u);
    if (width == 8) {
        out.push_back(static_cast<u8>(kLiterals | (kMaxRecord - 1)));
        out.insert(out.end(), block, block + kMaxRecord);
        return;
    }
    width = std::max(width, 4u);
    out.push_back(static_cast<u8>(kPacked | ((width - 4) << 4) | (smallest >> 4)));
    const std::size_t at = out.size();
    out.resize(at + width * 8);
    a_rle_pack_bits(out.data() + at, rebased, kMaxRecord, width);
}

void encodeRecords(const u8* in, std::size_t length, std::vector<u8>& out)
{
    std::size_t i = 0;
    while (i < length) {
        const u8 first = in[i];
        std::size_t run = 1;
        while (run < kMaxRecord && i + run < length && in[i + run] == first)
            ++run;
        if (first == 0 && run >= 2) {
            out.push_back(static_cast<u8>(kZeroRun | (run - 1)));
            i += run;
            continue;
        }
        if (first != 0 && run >= 3) {
            out.push_back(static_cast<u8>(kByteRun | (run - 1)));
            out.push_back(first);
            i += run;
            continue;
        }

        // A literal record, starting with the single byte or the pair of equal bytes. It stops
        // short when it comes to end in four equal bytes, giving the last three back so that
        // they start a run record.
        std::size_t count = run;
        int repeats = 0;
        while (count < kMaxRecord && i + count < length) {
            const u8 next = in[i + count];
            repeats = next == in[i + count - 1] ? repeats + 1 : 0;
            ++count;
            if (repeats == 3) {
                count -= 3;
                break;
            }
        }
        if (count == kMaxRecord) {
            writeBlock(in + i, out);
        } else {
            out.push_back(static_cast<u8>(kLiterals | (count - 1)));
            out.insert(out.end(), in + i, in + i + count);
        }
        i += count;
    }
}

} // namespace

u8* a_rle_encode(u8* start, u8* end, std::size_t capacity)
{
    if (!start || !end || end < start)
        return nullptr;
    const auto length = static_cast<std::size_t>(end - start);
    if (a_rle_max_stream_size(length) > std::numeric_limits<u32>::max())
        return nullptr;

    // The stream is built aside: it can grow past the input before it shrinks, and a stream
    // that turns out too long for capacity must leave the buffer as it was.
    std::vector<u8> stream;
    stream.reserve(a_rle_max_stream_size(length));
    aByteWriter header(stream);
    header.writeU32(0);  // the total, known once the records are written
    header.writeU32(static_cast<u32>(length));
    encodeRecords(start, length, stream);
    if (stream.size() > capacity)
        return nullptr;
    header.patchU32(0, static_cast<u32>(stream.size()));
    std::memcpy(start, stream.data(), stream.size());
    return start + stream.size();
}

std::vector<u8> a_rle_decode(const u8*& position, const u8* end, bool* whole)
{
    if (whole)
        *whole = false;
    const u8* start = position;
    aByteReader header(start, start && end > start ? static_cast<std::size_t>(end - start) : 0);
    u32 total = 0, declared = 0;
    if (!header.readU32(total) || !header.readU32(declared) || total < kHeaderSize || total > header.size()) {
        position = end;
        return {};
    }
    const u8* const stop = start + total;
    position = stop;

    std::vector<u8> out;
    // No record yields more than 64 bytes, so the header cannot make us reserve more than the
    // records could ever fill.
    out.reserve(std::min<std::size_t>(declared, (total - kHeaderSize) * kMaxRecord));
    const u8* in = start + kHeaderSize;
    while (in < stop) {
        const u8 control = *in++;
        const std::size_t inputLeft = static_cast<std::size_t>(stop - in);
        const std::size_t outputLeft = declared - out.size();
        const std::size_t count = (control & 0x3F) + 1u;
        switch (control & 0xC0) {
        case kZeroRun:
            if (count > outputLeft)
                return out;
            out.insert(out.end(), count, 0);
            break;
        case kByteRun:
            if (inputLeft < 1 || count > outputLeft)
                return out;
            out.insert(out.end(), count, *in++);
            break;
        case kLiterals:
            if (inputLeft < count || count > outputLeft)
                return out;
            out.insert(out.end(), in, in + count);
            in += count;
            break;
        default: {
            const unsigned width = 4 + ((control >> 4) & 3);
            if (inputLeft < width * 8 || kMaxRecord > outputLeft)
                return out;
            const u8 base = static_cast<u8>((control & 0x0F) << 4);
            const std::size_t at = out.size();
            out.resize(at + kMaxRecord);
            in = a_rle_unpack_bits(out.data() + at, in, kMaxRecord, width);
            for (std::size_t i = at; i < out.size(); ++i)
                out[i] = static_cast<u8>(out[i] + base);
            break;
        }
        }
    }
    if (whole)
        *whole = out.size() == declared;
    return out;
}

u8* a_rle_pack_bits(u8* out, const u8* values, std::size_t count, unsigned width)
{
    if (width < 1 || width > 8)
        return out;
    const unsigned mask = (1u << width) - 1;
    unsigned pending = 0; // bits not yet written, right-aligned
    unsigned pendingBits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        pending = (pending << width) | (values[i] & mask);
        pendingBits += width;
        while (pendingBits >= 8) {
            pendingBits -= 8;
            *out++ = static_cast<u8>(pending >> pendingBits);
            pending &= (1u << pendingBits) - 1;
        }
    }
    if (pendingBits > 0)
        *out++ = static_cast<u8>(pending << (8 - pendingBits));
    return out;
}

const u8* a_rle_unpack_bits(u8* out, const u8* in, std::size_t count, unsigned width)
{
    if (width < 1 || width > 8)
        return in;
    const unsigned mask = (1u << width) - 1;
    unsigned pending = 0;
    unsigned pendingBits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (pendingBits < width) {
            pending = (pending << 8) | *in++;
            pendingBits += 8;
        }
        pendingBits -= width;
        out[i] = static_cast<u8>((pending >> pendingBits) & mask);
        pending &= (1u << pendingBits) - 1;
    }
    return in;
}
