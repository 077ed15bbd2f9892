#include "spygame/base/save_container.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// The scramble: byte i of the file is XORed with the low 8 bits of (i mod kScrambleModulus)
// and with kScrambleMask. Fixed for ever: every save ever written depends on them.
constexpr u32 kScrambleModulus = 251;
constexpr u8 kScrambleMask = 0x5C;

constexpr std::array<u8, kScrambleModulus> scramblePattern()
{
    std::array<u8, kScrambleModulus> pattern{};
    for (u32 i = 0; i < kScrambleModulus; ++i)
        pattern[i] = static_cast<u8>((i & 0xFFu) ^ kScrambleMask);
    return pattern;
}
constexpr std::array<u8, kScrambleModulus> kScramblePattern = scramblePattern();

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

} // namespace

u32 save_checksum(const u8* data, std::size_t size)
{
    // From the end towards the start, x is the XOR of the bytes from k to the end, and the sum
    // adds it at every k. The bytes past the last whole word go one by one.
    u32 sum = 0;
    u8 x = 0;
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

void save_scramble(u8* data, std::size_t size)
{
    for (std::size_t start = 0; start < size; start += kScrambleModulus) {
        const std::size_t n = std::min<std::size_t>(kScrambleModulus, size - start);
        u8* part = data + start;
        for (std::size_t i = 0; i < n; ++i)
            part[i] ^= kScramblePattern[i];
    }
}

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

std::size_t keyHash(std::string_view key) { return std::hash<std::string_view>{}(key); }

} // namespace

void SaveLoadSystem::clearIndex()
{
    m_records = {};
    m_index = {};
    m_nextRecord = 0;
}

void SaveLoadSystem::index()
{
    Record& record = m_records.back();
    const std::size_t mask = m_index.size() - 1;
    for (std::size_t at = keyHash(record.key) & mask;; at = (at + 1) & mask) {
        u32& slot = m_index[at];
        if (slot == 0) {
            slot = static_cast<u32>(m_records.size());
            record.found = true;
            return;
        }
        if (m_records[slot - 1].key == record.key)
            return;
    }
}

const SaveLoadSystem::Record* SaveLoadSystem::find(std::string_view key)
{
    const Record* found = nullptr;
    if (m_nextRecord < m_records.size() && m_records[m_nextRecord].found && m_records[m_nextRecord].key == key) {
        found = &m_records[m_nextRecord];
    } else if (!m_index.empty()) {
        const std::size_t mask = m_index.size() - 1;
        for (std::size_t at = keyHash(key) & mask; m_index[at] != 0; at = (at + 1) & mask) {
            if (m_records[m_index[at] - 1].key == key) {
                found = &m_records[m_index[at] - 1];
                break;
            }
        }
    }
    if (found)
        m_nextRecord = static_cast<std::size_t>(found - m_records.data()) + 1;
    return found;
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
        out.writeU32(save_checksum(m_saveBuffer.data(), m_saveBuffer.size()));
        save_scramble(m_saveBuffer.data(), m_saveBuffer.size());
        if (m_saveTooLarge || !file_writeFull(m_path, m_saveBuffer.data(), static_cast<u32>(m_saveBuffer.size()))) {
            a_log("SaveLoadSystem: file \"%s\" save failed!", m_path.c_str());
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
    if (size < kEmptySize) {
        // A missing file was logged by the read.
        if (m_loadBuffer || file_isExist(path))
            a_log("SaveLoadSystem: file \"%s\" holds %u bytes, fewer than %zu", path.c_str(), size, kEmptySize);
        return refuseLoad(before);
    }
    u8* bytes = m_loadBuffer.get();
    save_scramble(bytes, size);
    const u32 stored = loadU32(bytes);
    if (format != kAnyFormat && stored != format) {
        a_log("SaveLoadSystem: file \"%s\" has the format word %u, not %u", path.c_str(), stored, format);
        return refuseLoad(before);
    }
    const u32 expected = loadU32(bytes + size - 4);
    if (const u32 sum = save_checksum(bytes, size - 4); sum != expected) {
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
    std::size_t slots = 16;
    while (slots < 2 * std::size_t{count})
        slots *= 2;
    m_index.assign(slots, 0);
    m_records.reserve(count);
    for (u32 i = 0; i < count; ++i) {
        const u8* key = bytes + in.position();
        const void* end = std::memchr(key, 0, in.remaining());
        u32 length = 0;
        const u8* payload = nullptr;
        if (!end) {
            a_log("SaveLoadSystem: file \"%s\" record %u of %u: its key has no end", path.c_str(), i + 1, count);
            return refuseLoad(before);
        }
        const auto keyLength = static_cast<std::size_t>(static_cast<const u8*>(end) - key);
        if (!in.skip(keyLength + 1) || !in.readU32(length) || !in.readView(payload, length)) {
            a_log("SaveLoadSystem: file \"%s\" record %u of %u: %s", path.c_str(), i + 1, count, in.error());
            return refuseLoad(before);
        }
        m_records.push_back({std::string_view(reinterpret_cast<const char*>(key), keyLength), payload, length});
        index();
    }
    m_recordCount = count;
    m_state = State::Loaded;
    return true;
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
    const Record* found = find(std::string_view(entity.GetKey().c_str()));
    if (!found)
        return false;
    const Record record = *found;
    aByteReader in(record.payload, record.size);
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
