#include "spygame/base/save_container.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The scramble: byte i of the file is XORed with the low 8 bits of (i mod kScrambleModulus)
// and with kScrambleMask. Fixed for ever: every save ever written depends on them.
constexpr std::size_t kScrambleModulus = 251;
constexpr u8 kScrambleMask = 0x5C;

// The pattern, and past its period the start of it again, so that the bytes of a vector at any
// phase are one load.
constexpr std::size_t kPatternRun = 32;
using ScramblePattern = std::array<u8, kScrambleModulus + kPatternRun>;
constexpr ScramblePattern scramblePattern()
{
    ScramblePattern pattern{};
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<u8>(((i % kScrambleModulus) & 0xFFu) ^ kScrambleMask);
    return pattern;
}
alignas(64) constexpr ScramblePattern kScramblePattern = scramblePattern();

// The format stores every size as a u32; the whole file must fit too.
constexpr std::size_t kMaxContainerSize = std::numeric_limits<u32>::max();

// The smallest record: an empty key's 0 byte and the length.
constexpr std::size_t kMinRecordSize = 1 + 4;

u32 loadU32(const u8* p) { return u32{p[0]} | u32{p[1]} << 8 | u32{p[2]} << 16 | u32{p[3]} << 24; }

u64 loadU64(const u8* p)
{
    u64 value = 0;
    std::memcpy(&value, p, sizeof value);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    return value;
}

} // namespace

void SaveLoadEntity::SaveChildren(SaveLoadSystem&) {}

void SaveLoadEntity::LoadChildren(SaveLoadSystem&) {}

namespace {

// What a pass over the bytes does besides summing them: Check leaves them as they are;
// Unscramble (a load) unscrambles them and sums the result; Scramble (a save) sums them as they
// are and scrambles them.
enum class Pass { Check, Unscramble, Scramble };

// The phase in the scramble pattern of the position `step` bytes below one of the given phase.
constexpr std::size_t phaseBack(std::size_t phase, std::size_t step)
{
    return phase >= step ? phase - step : phase + kScrambleModulus - step;
}

// Scrambles (or unscrambles) bytes whose first one sits at the given phase of the pattern.
void scrambleFrom(u8* data, std::size_t size, std::size_t phase)
{
    while (size > 0) {
        const std::size_t n = std::min(size, kScrambleModulus - phase);
        for (std::size_t i = 0; i < n; ++i)
            data[i] ^= kScramblePattern[phase + i];
        data += n;
        size -= n;
        phase = 0;
    }
}

// The bytes from hi down to lo one by one: x is the XOR of every byte above the one at hand,
// and the sum adds it at every byte, as the checksum reads.
template <Pass P>
void bytesDown(u8* data, std::size_t lo, std::size_t hi, u8& x, u32& sum)
{
    std::size_t phase = hi % kScrambleModulus;
    for (std::size_t k = hi; k-- > lo;) {
        phase = phaseBack(phase, 1);
        u8 b = data[k];
        if constexpr (P == Pass::Unscramble) {
            b ^= kScramblePattern[phase];
            data[k] = b;
        } else if constexpr (P == Pass::Scramble) {
            data[k] = static_cast<u8>(b ^ kScramblePattern[phase]);
        }
        x ^= b;
        sum += x;
    }
}

constexpr u64 kEveryByte = 0x0101010101010101ull;

// The checksum's share of the eight bytes at p (byte 0 lowest), given x, the XOR of every byte
// after them; x becomes the XOR from p on. Within the word, three shifts give each byte the XOR
// of itself and every byte above it; x laid over every byte extends that to the end, and the
// eight results are summed at once.
inline u32 wordShare(const u8* p, u8& x)
{
    u64 word = loadU64(p);
    word ^= word >> 8;
    word ^= word >> 16;
    word ^= word >> 32;
    word ^= kEveryByte * x;
    constexpr u64 kEvenBytes = 0x00FF00FF00FF00FFull;
    const u64 pairs = (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
    x = static_cast<u8>(word);
    return static_cast<u32>((pairs * 0x0001000100010001ull) >> 48);
}

// The XOR of the bytes of n words.
u8 xorOfWords(const u8* p, std::size_t n)
{
    u64 all = 0;
    for (std::size_t i = 0; i < n; ++i)
        all ^= loadU64(p + 8 * i);
    all ^= all >> 32;
    all ^= all >> 16;
    all ^= all >> 8;
    return static_cast<u8>(all);
}

// The checksum's share of the bytes, given x, the XOR of every byte after them (0 at the end of
// the data); x becomes the XOR of all of them and x before. Portable: eight bytes at a time.
u32 wordChecksum(const u8* data, std::size_t size, u8& x)
{
    // The bytes past the last whole word go one by one.
    u32 sum = 0;
    std::size_t k = size;
    while (k % 8 != 0) {
        --k;
        x ^= data[k];
        sum += x;
    }
    // The words go in four lanes side by side, so the sums do not wait on each other: each
    // lane starts from the XOR of everything above it, which a quick pass over the lanes above
    // gives. Words below the lanes go last.
    constexpr std::size_t kLanes = 4;
    const std::size_t words = k / 8;
    const std::size_t perLane = words / kLanes;
    const std::size_t below = words - perLane * kLanes;
    const u8* lane[kLanes];
    u8 laneX[kLanes];
    for (std::size_t i = kLanes; i-- > 0;) {
        lane[i] = data + 8 * (below + i * perLane);
        laneX[i] = i + 1 == kLanes ? x : static_cast<u8>(laneX[i + 1] ^ xorOfWords(lane[i + 1], perLane));
    }
    u32 laneSum[kLanes] = {};
    for (std::size_t w = perLane; w-- > 0;) {
        for (std::size_t i = 0; i < kLanes; ++i)
            laneSum[i] += wordShare(lane[i] + 8 * w, laneX[i]);
    }
    for (std::size_t i = 0; i < kLanes; ++i)
        sum += laneSum[i];
    x = perLane > 0 ? laneX[0] : x;
    for (std::size_t w = below; w-- > 0;)
        sum += wordShare(data + 8 * w, x);
    return sum;
}

template <Pass P>
u32 portablePass(u8* data, std::size_t size)
{
    u8 x = 0;
    if constexpr (P == Pass::Check) {
        return wordChecksum(data, size, x);
    } else {
        // Block by block from the end, each small enough to stay in the cache between its
        // scramble and its sum.
        constexpr std::size_t kBlock = 4096;
        u32 sum = 0;
        for (std::size_t hi = size; hi > 0;) {
            const std::size_t lo = (hi - 1) / kBlock * kBlock;
            if constexpr (P == Pass::Unscramble)
                scrambleFrom(data + lo, hi - lo, lo % kScrambleModulus);
            sum += wordChecksum(data + lo, hi - lo, x);
            if constexpr (P == Pass::Scramble)
                scrambleFrom(data + lo, hi - lo, lo % kScrambleModulus);
            hi = lo;
        }
        return sum;
    }
}

#if defined(__x86_64__)

// The vector forms take the bytes from hi down to lo (both aligned to the vector) a vector at
// a time, as bytesDown does one byte at a time. In a vector, byte i becomes the XOR of bytes i
// to the vector's top in a few shifts; the carry, x laid over every byte, extends that to the
// end of the data, and the bytes are summed at once. The next carry adds the vector's own XOR
// (its byte 0 before the carry), so that the carry waits on one XOR per vector and the rest of
// each vector's work overlaps the next ones'.

template <Pass P>
void sse2Down(u8* data, std::size_t lo, std::size_t hi, u8& x, u32& sum)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = _mm_set1_epi8(static_cast<char>(x));
    __m128i sums = zero;
    std::size_t phase = hi % kScrambleModulus;
    for (std::size_t k = hi; k > lo;) {
        k -= 16;
        phase = phaseBack(phase, 16);
        auto* at = reinterpret_cast<__m128i*>(data + k);
        __m128i v = _mm_load_si128(at);
        if constexpr (P != Pass::Check) {
            const __m128i pattern = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kScramblePattern.data() + phase));
            if constexpr (P == Pass::Unscramble) {
                v = _mm_xor_si128(v, pattern);
                _mm_store_si128(at, v);
            } else {
                _mm_store_si128(at, _mm_xor_si128(v, pattern));
            }
        }
        __m128i w = _mm_xor_si128(v, _mm_srli_si128(v, 1));
        w = _mm_xor_si128(w, _mm_srli_si128(w, 2));
        w = _mm_xor_si128(w, _mm_srli_si128(w, 4));
        w = _mm_xor_si128(w, _mm_srli_si128(w, 8));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_xor_si128(w, carry), zero));
        __m128i all = _mm_unpacklo_epi8(w, w);
        all = _mm_shufflelo_epi16(all, 0);
        all = _mm_shuffle_epi32(all, 0);
        carry = _mm_xor_si128(carry, all);
    }
    x = static_cast<u8>(_mm_cvtsi128_si32(carry));
    sum += static_cast<u32>(_mm_cvtsi128_si64(sums)) + static_cast<u32>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}

// 32 bytes at a time. The shifts work within each 8-byte word (cheaper than shuffles); then
// the low word of each 16-byte half takes the XOR of the high one, and the low half that of
// the high half.
template <Pass P>
__attribute__((target("avx2"))) void avx2Down(u8* data, std::size_t lo, std::size_t hi, u8& x, u32& sum)
{
    const __m256i zero = _mm256_setzero_si256();
    constexpr char kNone = -128;  // a shuffle index that gives 0
    const __m256i highWordByte0 = _mm256_setr_epi8(8, 8, 8, 8, 8, 8, 8, 8, kNone, kNone, kNone, kNone, kNone, kNone,
        kNone, kNone, 8, 8, 8, 8, 8, 8, 8, 8, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone);
    __m256i carry = _mm256_set1_epi8(static_cast<char>(x));
    __m256i sums = zero;
    std::size_t phase = hi % kScrambleModulus;
    for (std::size_t k = hi; k > lo;) {
        k -= 32;
        phase = phaseBack(phase, 32);
        auto* at = reinterpret_cast<__m256i*>(data + k);
        __m256i v = _mm256_load_si256(at);
        if constexpr (P != Pass::Check) {
            const __m256i pattern
                = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kScramblePattern.data() + phase));
            if constexpr (P == Pass::Unscramble) {
                v = _mm256_xor_si256(v, pattern);
                _mm256_store_si256(at, v);
            } else {
                _mm256_store_si256(at, _mm256_xor_si256(v, pattern));
            }
        }
        __m256i w = _mm256_xor_si256(v, _mm256_srli_epi64(v, 8));
        w = _mm256_xor_si256(w, _mm256_srli_epi64(w, 16));
        w = _mm256_xor_si256(w, _mm256_srli_epi64(w, 32));
        w = _mm256_xor_si256(w, _mm256_shuffle_epi8(w, highWordByte0));
        const __m256i highHalf = _mm256_permute2x128_si256(w, w, 0x81);
        w = _mm256_xor_si256(w, _mm256_shuffle_epi8(highHalf, zero));
        sums = _mm256_add_epi64(sums, _mm256_sad_epu8(_mm256_xor_si256(w, carry), zero));
        carry = _mm256_xor_si256(carry, _mm256_broadcastb_epi8(_mm256_castsi256_si128(w)));
    }
    x = static_cast<u8>(_mm_cvtsi128_si32(_mm256_castsi256_si128(carry)));
    const __m128i pairs = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    sum += static_cast<u32>(_mm_cvtsi128_si64(pairs)) + static_cast<u32>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(pairs, pairs)));
}

bool avx2Runs()
{
    static const bool runs = __builtin_cpu_supports("avx2");
    return runs;
}

#endif

SaveBytePath bestPath()
{
#if defined(__x86_64__)
    return avx2Runs() ? SaveBytePath::Avx2 : SaveBytePath::Sse2;
#else
    return SaveBytePath::Portable;
#endif
}

template <Pass P>
u32 runPass(u8* data, std::size_t size, SaveBytePath path)
{
    if (!save_bytePathRuns(path))
        path = SaveBytePath::Portable;
#if defined(__x86_64__)
    if (path != SaveBytePath::Portable) {
        // The vectors cover the aligned middle; the bytes above and below it go one by one.
        const std::size_t width = path == SaveBytePath::Avx2 ? 32 : 16;
        const auto start = reinterpret_cast<std::uintptr_t>(data);
        const std::uintptr_t first = (start + width - 1) / width * width;
        const std::uintptr_t last = (start + size) / width * width;
        if (last <= first)
            path = SaveBytePath::Portable;
        else {
            const std::size_t lo = first - start;
            const std::size_t hi = last - start;
            u8 x = 0;
            u32 sum = 0;
            bytesDown<P>(data, hi, size, x, sum);
            if (path == SaveBytePath::Avx2)
                avx2Down<P>(data, lo, hi, x, sum);
            else
                sse2Down<P>(data, lo, hi, x, sum);
            bytesDown<P>(data, 0, lo, x, sum);
            return sum;
        }
    }
#endif
    return portablePass<P>(data, size);
}

} // namespace

bool save_bytePathRuns(SaveBytePath path)
{
    switch (path) {
    case SaveBytePath::Portable:
        return true;
#if defined(__x86_64__)
    case SaveBytePath::Sse2:
        return true;
    case SaveBytePath::Avx2:
        return avx2Runs();
#else
    case SaveBytePath::Sse2:
    case SaveBytePath::Avx2:
        return false;
#endif
    }
    return false;
}

u32 save_checksum(const u8* data, std::size_t size, SaveBytePath path)
{
    // A check pass only reads.
    return runPass<Pass::Check>(const_cast<u8*>(data), size, path);
}

u32 save_unscrambleChecksum(u8* data, std::size_t size, SaveBytePath path)
{
    return runPass<Pass::Unscramble>(data, size, path);
}

u32 save_checksumScramble(u8* data, std::size_t size, SaveBytePath path)
{
    return runPass<Pass::Scramble>(data, size, path);
}

u32 save_checksum(const u8* data, std::size_t size) { return save_checksum(data, size, bestPath()); }

u32 save_unscrambleChecksum(u8* data, std::size_t size) { return save_unscrambleChecksum(data, size, bestPath()); }

u32 save_checksumScramble(u8* data, std::size_t size) { return save_checksumScramble(data, size, bestPath()); }

void save_scramble(u8* data, std::size_t size) { scrambleFrom(data, size, 0); }

void save_string_list(aByteWriter& out, const std::list<std::string>& list)
{
    out.writeU32(static_cast<u32>(list.size()));
    for (const std::string& text : list)
        out.writeString(std::string_view(text.c_str()));
}

bool load_string_list(aByteReader& in, std::list<std::string>& list)
{
    u32 count = 0;
    // Every string takes at least its 0 byte.
    if (!in.readCount(count, 1))
        return false;
    std::list<std::string> read;
    for (u32 i = 0; i < count; ++i) {
        std::string text;
        if (!in.readString(text))
            return false;
        read.push_back(std::move(text));
    }
    list = std::move(read);
    return true;
}

namespace {

// The n bytes at p (at most 8) as one number that tells them apart (for a given n), read
// without a call: two overlapping halves, or for 1 to 3 bytes the first, middle and last.
u64 loadShort(const char* p, std::size_t n)
{
    if (n >= 4) {
        u32 low = 0, high = 0;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);
        return u64{low} | u64{high} << 32;
    }
    if (n > 0)
        return u64{static_cast<u8>(p[0])} | u64{static_cast<u8>(p[n / 2])} << 8 | u64{static_cast<u8>(p[n - 1])} << 16;
    return 0;
}

// A quick 64-bit hash of a key, eight bytes at a time, the last eight overlapping the ones
// before: a load hashes every key of the file, and keys are short.
u64 keyHash(std::string_view key)
{
    constexpr u64 kMix = 0xFF51AFD7ED558CCDull;
    const char* p = key.data();
    const std::size_t size = key.size();
    u64 hash = 0x9E3779B97F4A7C15ull ^ size;
    auto mix = [&hash](u64 word) {
        hash = (hash ^ word) * kMix;
        hash ^= hash >> 32;
    };
    if (size <= 8) {
        mix(loadShort(p, size));
    } else {
        u64 word = 0;
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, p + at, 8);
            mix(word);
        }
        std::memcpy(&word, p + size - 8, 8);
        mix(word);
    }
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 32);
}

// Whether the n bytes at a and b are the same, compared a word at a time in place (keys are
// short, and a call would cost more than the comparison).
bool sameBytes(const char* a, const char* b, std::size_t n)
{
    if (n <= 8)
        return loadShort(a, n) == loadShort(b, n);
    u64 x = 0, y = 0;
    for (std::size_t at = 0; at + 8 < n; at += 8) {
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y)
            return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

// The first 0 byte of the n bytes at p, or null; sixteen at a time where the machine can.
const u8* findZero(const u8* p, std::size_t n)
{
#if defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 16 <= n; at += 16) {
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), zero)));
        if (mask != 0)
            return p + at + static_cast<std::size_t>(std::countr_zero(mask));
    }
    for (; at < n; ++at) {
        if (p[at] == 0)
            return p + at;
    }
    return nullptr;
#else
    return static_cast<const u8*>(std::memchr(p, 0, n));
#endif
}

// Reading a file's records one after another, each found from the one before, waits on the
// memory for every record once the file is bigger than the cache. The lines ahead of the reader
// are fetched as a stream a few kilobytes ahead of it instead: `fetched` is where the stream has
// got to, and lines before `from` are passed over (a long payload nobody reads costs nothing).
constexpr std::size_t kLine = 64;
constexpr std::size_t kStreamAhead = 8192;
void streamAhead(const u8* bytes, std::size_t& fetched, std::size_t from, std::size_t until)
{
    fetched = std::max(fetched, from);
    for (; fetched < until; fetched += kLine)
        __builtin_prefetch(bytes + fetched);
}

// A slot of the index: the record's place plus 1 in its low half (0: free), and in its high
// half the high half of its key's hash, so that a probe compares keys only when those match.
u64 indexSlot(u64 hash, std::size_t record) { return (hash & 0xFFFFFFFF00000000ull) | (record + 1); }
bool slotMayHold(u64 slot, u64 hash) { return (slot ^ hash) >> 32 == 0; }
std::size_t slotRecord(u64 slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1; }

} // namespace

void SaveLoadSystem::clearIndex()
{
    m_records = {};
    m_index = {};
    m_nextRecord = 0;
    m_fetched = 0;
}

std::string_view SaveLoadSystem::keyOf(const Record& record) const
{
    return {reinterpret_cast<const char*>(m_loadBuffer.get()) + record.key, record.keyLength};
}

void SaveLoadSystem::index(std::size_t record, u64 hash)
{
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        u64& slot = m_index[at];
        if (slot == 0) {
            slot = indexSlot(hash, record);
            m_records[record].found = 1;
            return;
        }
        if (slotMayHold(slot, hash)) {
            const Record& other = m_records[slotRecord(slot)];
            const Record& mine = m_records[record];
            if (other.keyLength == mine.keyLength && sameBytes(keyOf(other).data(), keyOf(mine).data(), mine.keyLength))
                return;
        }
    }
}

bool SaveLoadSystem::indexRecords(const u8* bytes, std::size_t end, u32 count)
{
    std::size_t slots = 16;
    while (slots < 2 * std::size_t{count})
        slots *= 2;
    m_index.assign(slots, 0);
    m_records.resize(count);
    // A record's slot is wanted a few records after its key is hashed, once the slot's line
    // has been fetched: a big file's table does not fit the cache, and waiting on each slot in
    // turn would make every record cost a trip to memory. Records go in in file order all the
    // same, so the first of a key is the one found.
    constexpr std::size_t kAhead = 16;
    u64 hashes[kAhead];
    // The walk reads one key after another, each found from the one before: left to itself it
    // would wait on the memory for every record of a file bigger than the cache.
    std::size_t fetched = 0;
    std::size_t at = 8;
    for (u32 i = 0; i < count; ++i) {
        streamAhead(bytes, fetched, at, std::min(end, at + kStreamAhead));
        const u8* key = bytes + at;
        const u8* zero = findZero(key, end - at);
        if (!zero) {
            a_log("SaveLoadSystem: file \"%s\" record %u of %u: its key has no end", m_path.c_str(), i + 1, count);
            return false;
        }
        const auto keyLength = static_cast<std::size_t>(zero - key);
        const std::size_t lengthAt = at + keyLength + 1;
        const u32 length = end - lengthAt >= 4 ? loadU32(bytes + lengthAt) : 0;
        if (end - lengthAt < 4 || end - lengthAt - 4 < length) {
            // The bounded reader tells what did not fit, as every reader of outside bytes does.
            aByteReader in(bytes, end);
            const u8* payload = nullptr;
            u32 readLength = 0;
            in.seek(lengthAt);
            (void)(in.readU32(readLength) && in.readView(payload, readLength));
            a_log("SaveLoadSystem: file \"%s\" record %u of %u: %s", m_path.c_str(), i + 1, count, in.error());
            return false;
        }
        m_records[i] = {static_cast<u32>(at), static_cast<u32>(keyLength), length, 0};
        const u64 hash = keyHash({reinterpret_cast<const char*>(key), keyLength});
        __builtin_prefetch(&m_index[hash & (slots - 1)], 1);
        if (i >= kAhead)
            index(i - kAhead, hashes[i % kAhead]);
        hashes[i % kAhead] = hash;
        at = lengthAt + 4 + length;
    }
    for (u32 i = count > kAhead ? count - kAhead : 0; i < count; ++i)
        index(i, hashes[i % kAhead]);
    // Records the count leaves out would never be found: the file is not what was written.
    if (at != end) {
        a_log("SaveLoadSystem: file \"%s\" holds %zu bytes after its %u record(s)", m_path.c_str(), end - at, count);
        return false;
    }
    return true;
}

const SaveLoadSystem::Record* SaveLoadSystem::find(const std::string& key)
{
    // Objects load in the order they were saved, so the record after the last one found is
    // tried first: its key is compared with the object's in place (the object's key counts up to
    // its first 0 byte), without measuring or hashing it.
    if (m_nextRecord < m_records.size() && m_records[m_nextRecord].found) {
        const Record& next = m_records[m_nextRecord];
        if (key.size() >= next.keyLength && (key.size() == next.keyLength || key[next.keyLength] == '\0')
            && sameBytes(key.data(), keyOf(next).data(), next.keyLength)) {
            ++m_nextRecord;
            return &next;
        }
    }
    if (m_index.empty())
        return nullptr;
    const std::string_view stored(key.c_str());
    const u64 hash = keyHash(stored);
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t at = hash & mask; m_index[at] != 0; at = (at + 1) & mask) {
        const u64 slot = m_index[at];
        if (!slotMayHold(slot, hash))
            continue;
        const Record& record = m_records[slotRecord(slot)];
        if (record.keyLength == stored.size() && sameBytes(stored.data(), keyOf(record).data(), stored.size())) {
            m_nextRecord = slotRecord(slot) + 1;
            return &record;
        }
    }
    return nullptr;
}

void SaveLoadSystem::BeginSave(const std::string& path, u32 format)
{
    m_path = path;
    clearIndex();
    m_loadBuffer.reset();
    m_saveBuffer.clear();
    m_saveBuffer.reserve(64 * 1024);
    aByteWriter out(m_saveBuffer);
    out.writeU32(format);
    out.writeU32(0);  // the record count, stored by Finish
    m_state = State::Saving;
    m_recordCount = 0;
    m_saveTooLarge = false;
}

void SaveLoadSystem::SaveEntity(SaveLoadEntity& entity)
{
    if (m_state == State::Loaded) {
        a_log("SaveLoadSystem: Error call to SaveEntity() in load progress!");
        return;
    }
    if (m_state != State::Saving) {
        a_log("SaveLoadSystem: SaveEntity(\"%s\") with no save begun", entity.GetKey().c_str());
        return;
    }
    if (m_writingPayload > 0) {
        a_log("SaveLoadSystem: SaveEntity(\"%s\") inside another record's payload: saved children belong in SaveChildren",
            entity.GetKey().c_str());
        return;
    }
    entity.SaveChildren(*this);
    if (m_state != State::Saving)
        return;  // a child began something else

    ++m_recordCount;
    aByteWriter out(m_saveBuffer);
    out.writeString(std::string_view(entity.GetKey().c_str()));
    const std::size_t lengthAt = out.size();
    out.writeU32(0);
    const std::size_t start = out.size();
    ++m_writingPayload;
    entity.SaveSelf(*this, out);
    --m_writingPayload;
    const std::size_t length = out.size() - start;
    // Room for the checksum is kept, so Finish cannot outgrow the format either.
    if (length > std::numeric_limits<u32>::max() || out.size() > kMaxContainerSize - 4) {
        if (!m_saveTooLarge)
            a_log("SaveLoadSystem: record \"%s\" takes the container past 4 GB", entity.GetKey().c_str());
        m_saveTooLarge = true;
        // What was built is of no use; keep the memory from growing further.
        m_saveBuffer.resize(8);
        return;
    }
    out.patchU32(lengthAt, static_cast<u32>(length));
}

bool SaveLoadSystem::Finish()
{
    bool result = true;
    if (m_state == State::Saving) {
        aByteWriter out(m_saveBuffer);
        out.patchU32(4, m_recordCount);
        const std::size_t checked = m_saveBuffer.size();
        out.writeU32(save_checksumScramble(m_saveBuffer.data(), checked));
        scrambleFrom(m_saveBuffer.data() + checked, 4, checked % kScrambleModulus);
        std::string why;
        if (m_saveTooLarge || !file_writeFull(m_path, m_saveBuffer.data(), static_cast<u32>(m_saveBuffer.size()), &why)) {
            a_log("SaveLoadSystem: file \"%s\" save failed! %s", m_path.c_str(),
                m_saveTooLarge ? "It would take the container past 4 GB" : why.c_str());
            result = false;
        }
    }
    m_saveBuffer = {};
    clearIndex();
    m_loadBuffer.reset();
    m_state = State::Idle;
    return result;
}

bool SaveLoadSystem::refuseLoad(State before)
{
    clearIndex();
    m_loadBuffer.reset();
    a_log("SaveLoadSystem: file \"%s\" load failed!", m_path.c_str());
    // A save in progress lost its buffer with the attempt.
    m_state = before == State::Saving ? State::Idle : before;
    if (m_state == State::Idle)
        m_recordCount = 0;
    return false;
}

bool SaveLoadSystem::BeginLoad(const std::string& path, u32 format)
{
    const State before = m_state;
    m_path = path;
    clearIndex();
    m_loadBuffer.reset();
    m_saveBuffer = {};

    u32 size = 0;
    m_loadBuffer = file_readFullAndMalloc(path, &size);
    m_loadSize = size;
    if (size < kEmptySize) {
        // A file missing, or one the read refused (too large, or not to be read: the system's
        // reason), was logged by the read; what is left is a file too short to be a save.
        if (m_loadBuffer || (file_isExist(path) && file_getSize(path) == 0))
            a_log("SaveLoadSystem: file \"%s\" holds %u bytes, fewer than %zu", path.c_str(), size, kEmptySize);
        return refuseLoad(before);
    }
    u8* bytes = m_loadBuffer.get();
    const u32 sum = save_unscrambleChecksum(bytes, size - 4);
    scrambleFrom(bytes + size - 4, 4, (size - 4) % kScrambleModulus);
    const u32 stored = loadU32(bytes);
    if (format != kAnyFormat && stored != format) {
        a_log("SaveLoadSystem: file \"%s\" has the format word %u, not %u", path.c_str(), stored, format);
        return refuseLoad(before);
    }
    if (const u32 expected = loadU32(bytes + size - 4); sum != expected) {
        a_log("SaveLoadSystem: file \"%s\" has the checksum %u, its bytes give %u", path.c_str(), expected, sum);
        return refuseLoad(before);
    }

    // The checksum holds, but a file is trusted for nothing else: every record must fit.
    aByteReader in(bytes, size - 4);
    u32 count = 0;
    in.seek(4);
    if (!in.readCount(count, kMinRecordSize)) {
        a_log("SaveLoadSystem: file \"%s\" cannot hold its records: %s", path.c_str(), in.error());
        return refuseLoad(before);
    }
    if (!indexRecords(bytes, size - 4, count))
        return refuseLoad(before);
    m_recordCount = count;
    m_state = State::Loaded;
    return true;
}

std::vector<std::string_view> SaveLoadSystem::GetRecordKeys() const
{
    std::vector<std::string_view> keys;
    if (m_state != State::Loaded)
        return keys;
    for (const Record& record : m_records) {
        if (record.found)
            keys.push_back(keyOf(record));
    }
    return keys;
}

bool SaveLoadSystem::LoadEntity(SaveLoadEntity& entity)
{
    if (m_state == State::Saving) {
        a_log("SaveLoadSystem: Error call to LoadEntity() in save progress!");
        return false;
    }
    if (m_state != State::Loaded) {
        a_log("SaveLoadSystem: LoadEntity(\"%s\") with no file loaded", entity.GetKey().c_str());
        return false;
    }
    entity.LoadChildren(*this);
    if (m_state != State::Loaded)
        return false;  // a child ended the load
    const Record* found = find(entity.GetKey());
    if (!found)
        return false;
    const Record record = *found;
    const std::size_t payload = std::size_t{record.key} + record.keyLength + 1 + 4;
    streamAhead(m_loadBuffer.get(), m_fetched, payload, std::min(m_loadSize, payload + record.size + kStreamAhead));
    aByteReader in(m_loadBuffer.get() + payload, record.size);
    const bool taken = entity.LoadSelf(*this, in);
    if (in.failed() || !taken) {
        a_log("SaveLoadSystem: file \"%s\" record \"%s\" load failed: %s", m_path.c_str(), entity.GetKey().c_str(),
            in.failed() ? in.error() : "its reader refused it");
        return false;
    }
    if (in.remaining() != 0) {
        a_log("SaveLoadSystem: file \"%s\" record \"%s\": %zu of its %zu bytes left unread", m_path.c_str(),
            entity.GetKey().c_str(), in.remaining(), std::size_t{record.size});
    }
    return true;
}
