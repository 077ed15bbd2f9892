/*
 * Builds a ZIP archive in memory as one string and can write it to a file. For each member in
 * turn, a local header, the name and the data go to the output, while a matching directory record
 * gathers in a second string. That directory is appended after the last member, followed by the
 * end record that locates it.
 */
#include "zip_writer.h"

#include <fstream>
#include <zlib.h>

namespace ox3k_tools {
namespace {

// Low byte first, as ZIP requires: 0x0102 becomes 02 01. Bits above the sixteenth are dropped.
void put16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string rawDeflate(const std::string& data)
{
    z_stream z{};
    // Negative window bits give a bare deflate stream; ZIP members carry no zlib header or
    // checksum.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets a single Z_FINISH call complete the stream.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

std::string makeZip(const std::vector<ZipMember>& members, std::vector<ZipOffsets>* offsets)
{
    std::string out;
    std::string central;
    for (const auto& m : members) {
        const bool folder = !m.name.empty() && m.name.back() == '/';
        const bool deflated = m.deflate && !folder;
        const std::string stored = deflated ? rawDeflate(m.data) : m.data;
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()),
            static_cast<uInt>(m.data.size())));
        const auto size = m.claimedSize ? m.claimedSize : static_cast<std::uint32_t>(m.data.size());
        // A stored member's two sizes must agree, so a claim replaces both: 5 bytes claimed as 100
        // give 100 and 100. A deflated member keeps its true compressed size.
        const auto csize = (!deflated && m.claimedSize) ? m.claimedSize : static_cast<std::uint32_t>(stored.size());
        const auto headerOffset = static_cast<std::uint32_t>(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0);
        put16(out, deflated ? 8 : 0);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, crc);
        put32(out, csize);
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(m.name.size()));
        put16(out, 0);
        out += m.name;
        // Taken after the name, so the offset is that of the data itself. Entries are added behind
        // any the vector already holds.
        if (offsets)
            offsets->push_back({static_cast<std::uint32_t>(out.size()), static_cast<std::uint32_t>(stored.size())});
        out += stored;

        put32(central, 0x02014b50);
        put16(central, 0x031E);
        put16(central, 20);
        put16(central, 0);
        put16(central, deflated ? 8 : 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, csize);
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(m.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The upper half is the Unix mode, 040755 for folders and 0100644 for files; 0x10 is the
        // DOS directory flag.
        put32(central, folder ? 0x41ED0010u : 0x81A40000u);
        put32(central, headerOffset);
        central += m.name;
    }
    // Must be read before the directory is appended, since it marks where that begins.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(members.size()));
    put16(out, static_cast<std::uint32_t>(members.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

void writeZip(const std::string& path, const std::vector<ZipMember>& members)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << makeZip(members);
}

} // namespace ox3k_tools
