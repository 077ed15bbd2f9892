// Fuzzes the run-length decoder with arbitrary streams, and the codec with arbitrary data as a
// round trip.
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A stream header's total and decoded size; false when fewer than 8 bytes are left.
bool readHeader(const u8* start, std::size_t left, u32& total, u32& declared)
{
    aByteReader in(start, left);
    return in.readU32(total) && in.readU32(declared);
}

// The bytes as a run of streams, one after another, as a reader of several streams would go.
void decodeAll(const u8* data, std::size_t size)
{
    const u8* const end = data + size;
    const u8* position = data;
    while (position != end) {
        const u8* start = position;
        const std::size_t left = static_cast<std::size_t>(end - start);
        const auto decoded = a_rle_decode(position, end);
        if (position < start || position > end)
            std::abort();
        u32 total = 0, declared = 0;
        const bool isStream = readHeader(start, left, total, declared) && total >= 8 && total <= left;
        if (!isStream) {
            // A header that is not a stream decodes to nothing and ends the reading.
            if (position != end || !decoded.empty())
                std::abort();
            break;
        }
        // A stream ends at its total and never yields more than its decoded size.
        if (position != start + total || decoded.size() > declared)
            std::abort();
    }
}

void roundTrip(const u8* data, std::size_t size)
{
    const std::size_t room = a_rle_max_stream_size(size);
    // Exactly the room the codec may use, so a write past it is caught by the sanitizer.
    const std::unique_ptr<u8[]> buffer(new u8[room]);
    if (size)
        std::memcpy(buffer.get(), data, size);
    u8* const end = a_rle_encode(buffer.get(), buffer.get() + size, room);
    if (!end || end < buffer.get() + 8 || end > buffer.get() + room)
        std::abort();
    const std::size_t streamSize = static_cast<std::size_t>(end - buffer.get());

    const u8* position = buffer.get();
    const auto decoded = a_rle_decode(position, buffer.get() + room);
    if (position != end || decoded.size() != size || (size && std::memcmp(decoded.data(), data, size) != 0))
        std::abort();

    // One byte short of the stream: refused, and the buffer is untouched.
    if (size <= streamSize - 1) {
        const std::unique_ptr<u8[]> tight(new u8[streamSize - 1]);
        if (size)
            std::memcpy(tight.get(), data, size);
        if (a_rle_encode(tight.get(), tight.get() + size, streamSize - 1) != nullptr)
            std::abort();
        if (size && std::memcmp(tight.get(), data, size) != 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    decodeAll(data, size);
    roundTrip(data, size);
    return 0;
}
