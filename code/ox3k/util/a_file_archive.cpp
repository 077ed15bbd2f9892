#include "a_file_archive.h"

#include "ox3k/platform/text.h"
#include "ox3k/util/a_bytes.h"

#include <zlib.h>
#include <zzip/mmapped.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr u32 kEndSignature = 0x06054b50;        // end of central directory record
constexpr u32 kEnd64Signature = 0x06064b50;      // ZIP64 end of central directory record
constexpr u32 kLocator64Signature = 0x07064b50;  // ZIP64 end of central directory locator
constexpr u32 kEntrySignature = 0x02014b50;      // central directory file header
constexpr u32 kLocalSignature = 0x04034b50;      // local file header
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocator64Size = 20;
constexpr std::size_t kEntrySize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
constexpr u16 kZip64Extra = 0x0001;
constexpr u32 kSaturated32 = 0xFFFFFFFF;  // "see the ZIP64 field"
constexpr u16 kSaturated16 = 0xFFFF;
constexpr u16 kEncrypted = 0x0001;
constexpr u16 kStored = 0;
constexpr u16 kDeflated = 8;

// FNV-1a over the name's bytes with ASCII letters lowered: names equal without case hash alike.
u32 hashNoCase(std::string_view name)
{
    u32 hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<u8>(platform::asciiLower(c));
        hash *= 16777619u;
    }
    return hash;
}

bool readU64(aByteReader& in, u64& out)
{
    u32 low = 0, high = 0;
    if (!in.readU32(low) || !in.readU32(high))
        return false;
    out = static_cast<u64>(high) << 32 | low;
    return true;
}

// Where the central directory lies and how many entries it claims.
struct Directory {
    u64 offset = 0, size = 0, entries = 0;
};

// The ZIP64 end record that the locator just before the end record points to, if there is one.
bool readDirectory64(const u8* data, std::size_t size, std::size_t endAt, Directory& directory)
{
    if (endAt < kLocator64Size)
        return false;
    aByteReader locator(data + endAt - kLocator64Size, kLocator64Size);
    u32 signature = 0, disk = 0;
    u64 recordAt = 0;
    if (!locator.readU32(signature) || signature != kLocator64Signature || !locator.readU32(disk)
        || !readU64(locator, recordAt) || recordAt > size)
        return false;
    aByteReader record(data + recordAt, size - recordAt);
    u64 recordSize = 0, entriesHere = 0;
    record.readU32(signature);
    readU64(record, recordSize);
    record.skip(2 + 2 + 4 + 4);  // versions, disk numbers
    readU64(record, entriesHere);
    readU64(record, directory.entries);
    readU64(record, directory.size);
    readU64(record, directory.offset);
    return !record.failed() && signature == kEnd64Signature;
}

// Finds the end record, searching back from the end past a comment of up to 64 KB; the last
// record whose directory fits before it wins (a comment may hold the signature too).
bool findDirectory(const u8* data, std::size_t size, Directory& directory)
{
    if (size < kEndSize)
        return false;
    const std::size_t lowest = size - kEndSize > kMaxComment ? size - kEndSize - kMaxComment : 0;
    for (std::size_t at = size - kEndSize + 1; at-- > lowest;) {
        if (data[at] != 0x50 || data[at + 1] != 0x4b || data[at + 2] != 0x05 || data[at + 3] != 0x06)
            continue;
        aByteReader end(data + at, size - at);
        u32 signature = 0, directorySize = 0, directoryOffset = 0;
        u16 disk = 0, directoryDisk = 0, entriesHere = 0, entries = 0;
        end.readU32(signature);
        end.readU16(disk);
        end.readU16(directoryDisk);
        end.readU16(entriesHere);
        end.readU16(entries);
        end.readU32(directorySize);
        end.readU32(directoryOffset);
        if (end.failed() || signature != kEndSignature)
            continue;
        Directory found{directoryOffset, directorySize, entries};
        // The ZIP64 record, when present, holds the real values of the fields it widens
        // (`zip -fz` saturates the directory's offset, for one).
        Directory wide;
        if (readDirectory64(data, size, at, wide))
            found = wide;
        if (found.offset <= at && found.size <= at - found.offset) {
            directory = found;
            return true;
        }
    }
    return false;
}

// The ZIP64 extra field widens each saturated field of the entry, in this order.
void applyZip64Extra(const u8* extra, std::size_t length, u32 size32, u32 compressed32, u32 offset32,
    aZipArchive::Entry& entry)
{
    aByteReader fields(extra, length);
    while (fields.remaining() >= 4) {
        u16 id = 0, fieldLength = 0;
        fields.readU16(id);
        fields.readU16(fieldLength);
        const u8* field = nullptr;
        if (!fields.readView(field, fieldLength))
            return;
        if (id != kZip64Extra)
            continue;
        aByteReader values(field, fieldLength);
        if (size32 == kSaturated32)
            readU64(values, entry.size);
        if (compressed32 == kSaturated32)
            readU64(values, entry.compressedSize);
        if (offset32 == kSaturated32)
            readU64(values, entry.localHeader);
        return;
    }
}

} // namespace

void aZipArchive::DiskCloser::operator()(zzip_disk* disk) const { zzip_disk_close(disk); }

aZipArchive::~aZipArchive() = default;

std::unique_ptr<aZipArchive> aZipArchive::open(const std::string& path)
{
    std::unique_ptr<aZipArchive> archive(new aZipArchive);
    archive->m_path = path;
    archive->m_file = platform::MappedFile::open(path);
    if (!archive->m_file || !archive->readDirectory())
        return nullptr;
    return archive;
}

bool aZipArchive::readDirectory()
{
    const u8* data = m_file->data();
    const std::size_t size = m_file->size();
    // Our own: zziplib's zzip_disk_findfirst reads a ZIP64 end record found by its signature
    // without checking that it lies inside the buffer (a ZIP64 archive cut short makes it read
    // past the mapping), and checks neither the ZIP64 locator nor the entry count. So the
    // directory is located here, and zziplib walks it from its first entry.
    Directory directory;
    if (!data || !findDirectory(data, size, directory))
        return false;
    // Every entry takes at least its fixed part: a count beyond that is damage, not a size.
    if (directory.entries > directory.size / kEntrySize)
        return false;
    // zziplib only reads the buffer (its disk API takes it non-const); the buffer stays ours.
    m_disk.reset(zzip_disk_buffer(const_cast<u8*>(data), size));
    if (!m_disk)
        return false;

    const u8* const end = data + directory.offset + directory.size;
    const u8* at = data + directory.offset;
    m_entries.reserve(directory.entries);
    for (u64 i = 0; i < directory.entries; ++i) {
        if (i > 0) {
            // zziplib reads the next entry's lengths before it knows that entry is in the
            // buffer: it is only asked for one whose fixed part lies in the directory.
            if (static_cast<std::size_t>(end - at) < kEntrySize)
                return false;
            auto* previous = reinterpret_cast<ZZIP_DISK_ENTRY*>(const_cast<u8*>(m_entries.back().record));
            const auto* next = reinterpret_cast<const u8*>(zzip_disk_findnext(m_disk.get(), previous));
            if (next != at)
                return false;  // no entry signature there, or one zziplib will not step to
        }
        // The entry's fields are read here: zziplib's field accessors (zzip/fetch.h) cannot be
        // included from Debian's package, which lacks the zzip/__hints.h they need.
        u32 signature = 0, crc = 0, compressed32 = 0, size32 = 0, attributes = 0, offset32 = 0;
        u16 made = 0, needed = 0, time = 0, date = 0, nameLength = 0, extraLength = 0, commentLength = 0, disk = 0,
            internal = 0;
        Entry entry;
        aByteReader in(at, static_cast<std::size_t>(end - at));
        in.readU32(signature);
        in.readU16(made);
        in.readU16(needed);
        in.readU16(entry.flags);
        in.readU16(entry.method);
        in.readU16(time);
        in.readU16(date);
        in.readU32(crc);
        in.readU32(compressed32);
        in.readU32(size32);
        in.readU16(nameLength);
        in.readU16(extraLength);
        in.readU16(commentLength);
        in.readU16(disk);
        in.readU16(internal);
        in.readU32(attributes);
        in.readU32(offset32);
        const u8* name = nullptr;
        const u8* extra = nullptr;
        in.readView(name, nameLength);
        in.readView(extra, extraLength);
        in.skip(commentLength);
        if (in.failed() || signature != kEntrySignature)
            return false;
        entry.name.assign(reinterpret_cast<const char*>(name), nameLength);
        entry.size = size32;
        entry.compressedSize = compressed32;
        entry.localHeader = offset32;
        entry.record = at;
        // Our own: zziplib's disk API knows the 32-bit fields only.
        if (size32 == kSaturated32 || compressed32 == kSaturated32 || offset32 == kSaturated32 || disk == kSaturated16)
            applyZip64Extra(extra, extraLength, size32, compressed32, offset32, entry);
        entry.wide = entry.size != size32 || entry.compressedSize != compressed32 || entry.localHeader != offset32;
        at += kEntrySize + nameLength + extraLength + commentLength;
        m_entries.push_back(std::move(entry));
    }

    std::size_t slots = 16;
    while (slots < 2 * m_entries.size())
        slots *= 2;
    m_slots.assign(slots, Slot{});
    for (u32 i = 0; i < m_entries.size(); ++i) {
        const u32 hash = hashNoCase(m_entries[i].name);
        Slot& slot = m_slots[slotFor(m_entries[i].name, hash)];
        if (slot.entry == kNone) {
            slot = {hash, i};
            continue;
        }
        // Another spelling of a name already there: it goes at the end of that name's chain.
        u32 last = slot.entry;
        while (m_entries[last].sameName != kNone)
            last = m_entries[last].sameName;
        m_entries[last].sameName = i;
    }
    return true;
}

std::size_t aZipArchive::slotFor(std::string_view name, u32 hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry == kNone || (slot.hash == hash && platform::asciiEqualNoCase(m_entries[slot.entry].name, name)))
            return i;
    }
}

const aZipArchive::Entry* aZipArchive::find(std::string_view name, bool ignoreCase) const
{
    if (m_slots.empty())
        return nullptr;
    for (u32 i = m_slots[slotFor(name, hashNoCase(name))].entry; i != kNone; i = m_entries[i].sameName) {
        if (ignoreCase || m_entries[i].name == name)
            return &m_entries[i];
    }
    return nullptr;
}

const char* aZipArchive::whyUnreadable(const Entry& entry)
{
    if ((entry.flags & kEncrypted) != 0)
        return "encrypted";
    if (entry.method != kStored && entry.method != kDeflated)
        return "neither stored nor deflated";
    return "its local header is damaged or its data lies outside the archive";
}

aZipArchive::Local aZipArchive::localOf(const Entry& entry) const
{
    if ((entry.flags & kEncrypted) != 0 || (entry.method != kStored && entry.method != kDeflated))
        return {};
    // Our own: zziplib reads the local header's fields before it knows the header is in the
    // buffer, so a header is checked here before zziplib is given its member.
    const u64 size = m_file->size();
    if (entry.localHeader > size || size - entry.localHeader < kLocalSize)
        return {};
    aByteReader local(m_file->data() + entry.localHeader, kLocalSize);
    u32 signature = 0, compressed32 = 0, size32 = 0;
    u16 method = 0, nameLength = 0, extraLength = 0;
    local.readU32(signature);
    local.skip(4);  // version, flags
    local.readU16(method);
    local.skip(8);  // time, date, checksum
    local.readU32(compressed32);
    local.readU32(size32);
    local.readU16(nameLength);
    local.readU16(extraLength);
    if (local.failed() || signature != kLocalSignature)
        return {};
    // The directory's sizes are the ones that count; the local header's may be zero (a writer
    // that streams) or saturated (ZIP64).
    const u64 dataAt = entry.localHeader + kLocalSize + nameLength + extraLength;
    const u64 length = entry.method == kStored ? entry.size : entry.compressedSize;
    if (dataAt > size || length > size - dataAt)
        return {};
    // zziplib 0.13.72 takes a deflated member's compressed size of exactly 0xFFFF for a ZIP64
    // mark and looks for the real one at the start of the extra field (or of the data when
    // there is none): such a member goes through our own reading too.
    const bool statesSizes = !entry.wide && method == entry.method && size32 == entry.size
        && compressed32 == entry.compressedSize && !(method == kDeflated && compressed32 == kSaturated16);
    return {m_file->data() + dataAt, statesSizes};
}

bool aZipArchive::readWithZziplib(const Entry& entry, u8* out) const
{
    auto* record = reinterpret_cast<ZZIP_DISK_ENTRY*>(const_cast<u8*>(entry.record));
    ZZIP_DISK_FILE* file = zzip_disk_entry_fopen(m_disk.get(), record);
    if (!file)
        return false;
    // A read gives what one inflate call (or copy) gives; none at all when the data is damaged
    // or has ended.
    u64 done = 0;
    while (done < entry.size) {
        const u64 got = zzip_disk_fread(out + done, 1, entry.size - done, file);
        if (got == 0 || got > entry.size - done)
            break;
        done += got;
    }
    zzip_disk_fclose(file);
    return done == entry.size;
}

bool aZipArchive::read(const Entry& entry, u8* out) const
{
    const Local local = localOf(entry);
    if (!local.data)
        return false;
    if (entry.size == 0)
        return true;
    // zziplib reads by the local header: a member whose header states the directory's method
    // and sizes.
    if (local.statesSizes)
        return readWithZziplib(entry, out);
    if (entry.method == kStored) {
        std::memcpy(out, local.data, entry.size);
        return true;
    }

    // Our own, for the rest (streamed members: sizes zero in the local header; ZIP64 members:
    // sizes saturated there), which zziplib's disk API reads as empty or refuses.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    // zlib counts in 32 bits: a member past 4 GB on either side goes through in pieces.
    constexpr u64 kPiece = u64{1} << 30;
    u64 inLeft = entry.compressedSize, outLeft = entry.size;
    const u8* in = local.data;
    u8* next = out;
    for (;;) {
        if (z.avail_in == 0 && inLeft > 0) {
            const u64 piece = std::min(inLeft, kPiece);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(piece);
            in += piece;
            inLeft -= piece;
        }
        if (z.avail_out == 0 && outLeft > 0) {
            const u64 piece = std::min(outLeft, kPiece);
            z.next_out = next;
            z.avail_out = static_cast<uInt>(piece);
            next += piece;
            outLeft -= piece;
        }
        // With everything in hand, Z_FINISH lets zlib inflate without a window of its own.
        const int result = inflate(&z, inLeft == 0 && outLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_END || (z.avail_out == 0 && outLeft == 0))
            break;  // the stream ended, or the stated size is all there: what more it holds is not read
        if (result != Z_OK)
            break;  // damaged, or out of input before the stated size
    }
    const bool whole = z.avail_out == 0 && outLeft == 0;
    inflateEnd(&z);
    return whole;
}
