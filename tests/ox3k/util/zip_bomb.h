// A ZIP archive of one deflated member that inflates to far more than the archive holds, made in
// a few milliseconds: for the tests of the bounds on what a reader takes from an archive.
#pragma once

#include "ox3k/platform/types.h"
#include "ox3k/util/a_bytes.h"

#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace testing_support {

// The archive of one member `name` that inflates to `size` bytes (a whole number of mebibytes)
// of the pattern repeated, whose length must divide a mebibyte ("\0", "a\n"). About size / 1000
// bytes of deflate: the same flushed block of a mebibyte of the pattern again and again, then an
// empty last block.
inline std::string deflateBomb(u32 size, std::string_view pattern, const std::string& name)
{
    constexpr u32 kBlock = 1 << 20;
    std::string plain, block(8192, '\0'), last(64, '\0');
    while (plain.size() < kBlock)
        plain += pattern;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(plain.data());
    z.avail_in = kBlock;
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - z.avail_out);
    z.next_out = reinterpret_cast<Bytef*>(last.data());
    z.avail_out = static_cast<uInt>(last.size());
    deflate(&z, Z_FINISH);
    last.resize(last.size() - z.avail_out);
    deflateEnd(&z);
    std::string stream;
    for (u32 i = 0; i < size / kBlock; ++i)
        stream += block;
    stream += last;

    std::vector<u8> bytes;
    aByteWriter out(bytes);
    const auto header = [&](u32 signature, bool central) {
        out.writeU32(signature);
        if (central)
            out.writeU16(0x031E);
        out.writeU16(20);
        out.writeU16(0);
        out.writeU16(8);
        out.writeU32(0);
        out.writeU32(0);  // the checksum is not checked
        out.writeU32(static_cast<u32>(stream.size()));
        out.writeU32(size);
        out.writeU16(static_cast<u16>(name.size()));
        out.writeU16(0);
        if (central) {
            out.writeZeros(6);  // comment length, disk, internal attributes
            out.writeU32(0x81A40000u);
            out.writeU32(0);
        }
        out.writeBytes(name.data(), name.size());
    };
    header(0x04034b50, false);
    out.writeBytes(stream.data(), stream.size());
    const auto directory = static_cast<u32>(out.size());
    header(0x02014b50, true);
    const auto directorySize = static_cast<u32>(out.size()) - directory;
    out.writeU32(0x06054b50);
    out.writeZeros(4);
    out.writeU16(1);
    out.writeU16(1);
    out.writeU32(directorySize);
    out.writeU32(directory);
    out.writeU16(0);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testing_support
