#include "ox3k/gfx/a_video.h"

#include "ox3k/platform/files.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <theora/theora.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

constexpr long kChunkSize = 8192;

// A chroma table entry for k = 0..255 in 16.16 fixed point: floor((d x factor + 32768) / 65536),
// d = k - 128 (the shift of a negative number rounds down).
constexpr int chromaEntry(int k, int factor) { return ((k - 128) * factor + 32768) >> 16; }

// A luma byte plus a chroma term (-222..220 each, at most 475 together, at least -222) clamped to a
// byte, by look-up: this runs for every pixel of every frame, and the table is branch-free even in
// an unoptimised build.
constexpr int kByteBias = 256;
constexpr std::array<u8, 768> kByteOf = [] {
    std::array<u8, 768> table{};
    for (int i = 0; i < 768; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<u8>(std::clamp(i - kByteBias, 0, 255));
    return table;
}();
u8 clampByte(int value) { return kByteOf[static_cast<std::size_t>(value + kByteBias)]; }

aTheoraVideo::Subsampling subsamplingOf(theora_pixelformat format)
{
    switch (format) {
    case OC_PF_422: return aTheoraVideo::Subsampling::Yuv422;
    case OC_PF_444: return aTheoraVideo::Subsampling::Yuv444;
    default: return aTheoraVideo::Subsampling::Yuv420;  // the reserved value never gets past the decoder
    }
}

} // namespace

// Everything libogg and libtheora keep for one video. Plain C structures, so that clearing can
// end by filling the block with zero bytes and a fresh block needs no constructor.
struct aTheoraVideo::Decoder {
    ogg_stream_state stream;  // the Theora logical stream
    ogg_sync_state sync;
    ogg_page page;
    ogg_packet packet;
    theora_comment comment;
    theora_info info;
    theora_state state;
    yuv_buffer picture;
    // theora_decode_init succeeded: state is a decoder.
    bool decoding;
    // The decoder has accepted a data packet: before that it has no picture to hand out, and
    // whatever theora_decode_YUVout gave would not be one.
    bool packetTaken;
    // The file has been read again from its start and its first data packet not reached yet.
    bool rewinding;
};

aTheoraVideo::aTheoraVideo(aGraphServer& graph)
    : m_graph(graph)
    , m_decoder(std::make_unique<Decoder>())
{
    static_assert(std::is_trivially_copyable_v<Decoder>);
    std::memset(m_decoder.get(), 0, sizeof(Decoder));
}

aTheoraVideo::~aTheoraVideo()
{
    close();
}

void aTheoraVideo::clearDecoder()
{
    Decoder& d = *m_decoder;
    // Each clear function accepts a zero-filled structure, so a half-read header is cleared the
    // same way as a running decoder.
    theora_clear(&d.state);
    theora_comment_clear(&d.comment);
    theora_info_clear(&d.info);
    ogg_stream_clear(&d.stream);
    ogg_sync_clear(&d.sync);
    std::memset(&d, 0, sizeof(Decoder));
}

void aTheoraVideo::closeFile()
{
    m_file.reset();
}

void aTheoraVideo::close()
{
    if (!m_file)
        return;
    clearDecoder();
    closeFile();
}

bool aTheoraVideo::open(const std::string& fileName, bool loop)
{
    close();

    std::string path = file_realPath(fileName);
    if (const auto onDisk = platform::findPathNoCase(path))
        path = *onDisk;
    m_file = platform::openRegularFile(path);
    if (!m_file) {
        a_log("File open error! (%s)", fileName.c_str());
        return false;
    }
    m_fileName = fileName;
    m_cutReported = false;
    const Headers headers = readHeaders();
    if (headers != Headers::Read) {
        if (headers == Headers::TooLong)
            a_log("aTheoraVideo::open(%s) no stream headers in the first %zu bytes, refused", m_fileName.c_str(),
                kMaxHeaderBytes);
        else
            a_log("aTheoraVideo::open(%s) no readable Theora stream, refused", m_fileName.c_str());
        clearDecoder();
        closeFile();
        return false;
    }

    const theora_info& info = m_decoder->info;
    m_texture.createBlank(m_graph, static_cast<int>(info.width), static_cast<int>(info.height));
    // The next picture decides the buffer's size.
    std::vector<u8>().swap(m_pixels);
    m_pixelWidth = m_pixelHeight = 0;

    m_loop = loop;
    m_frameTime = static_cast<float>(info.fps_denominator) / static_cast<float>(info.fps_numerator);
    m_elapsed = m_frameTime;
    return true;
}

std::size_t aTheoraVideo::readChunk()
{
    Decoder& d = *m_decoder;
    char* buffer = ogg_sync_buffer(&d.sync, kChunkSize);
    if (!buffer)
        return 0;
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(kChunkSize), m_file.get());
    ogg_sync_wrote(&d.sync, static_cast<long>(count));
    return count;
}

std::size_t aTheoraVideo::readChunkWithin(std::size_t budget)
{
    if (m_searchRead >= budget) {
        m_searchSpent = true;
        return 0;
    }
    const std::size_t count = readChunk();
    m_searchRead += count;
    return count;
}

void aTheoraVideo::startSearch()
{
    m_searchRead = 0;
    m_searchSpent = false;
}

aTheoraVideo::Headers aTheoraVideo::readHeaders()
{
    Decoder& d = *m_decoder;
    std::memset(&d, 0, sizeof(Decoder));
    ogg_sync_init(&d.sync);
    theora_comment_init(&d.comment);
    theora_info_init(&d.info);
    int headers = 0;

    // Bytes that are not Ogg pages are skipped in search of the next page, so a file that
    // never ends (a device, a link to one, a tail of zeros) would keep this loop going for ever:
    // the search is given a budget.
    startSearch();
    const auto more = [&] { return readChunkWithin(kMaxHeaderBytes) > 0; };
    const auto refused = [&] { return m_searchSpent ? Headers::TooLong : Headers::NoStream; };

    // The beginning-of-stream pages come first, one per logical stream; the Theora one is the
    // stream whose first packet the decoder takes as its first header.
    bool beginningDone = false;
    while (!beginningDone) {
        if (!more())
            return refused();
        for (;;) {
            const int result = ogg_sync_pageout(&d.sync, &d.page);
            if (result == 0)
                break;
            if (result < 0)
                continue;  // bytes skipped to the next page: go on from there
            if (!ogg_page_bos(&d.page)) {
                if (headers == 0)
                    return Headers::NoStream;  // past the beginning pages without a Theora stream
                ogg_stream_pagein(&d.stream, &d.page);
                beginningDone = true;
                break;
            }
            if (headers > 0)
                continue;  // another stream (sound) is not played
            ogg_stream_state scratch;
            if (ogg_stream_init(&scratch, ogg_page_serialno(&d.page)) != 0)
                return Headers::NoStream;
            const int packet =
                ogg_stream_pagein(&scratch, &d.page) != 0 ? -1 : ogg_stream_packetout(&scratch, &d.packet);
            if (packet < 0) {
                ogg_stream_clear(&scratch);
                return Headers::NoStream;
            }
            // Without a whole packet on the page there is nothing to try (and d.packet still
            // points into a stream already cleared).
            if (packet > 0 && theora_decode_header(&d.info, &d.comment, &d.packet) >= 0) {
                d.stream = scratch;
                headers = 1;
                // A size from the header is believed only within bounds: the decoder and the
                // texture would otherwise allocate whatever a damaged or hostile file claims.
                if (d.info.width > kMaxSide || d.info.height > kMaxSide)
                    return Headers::NoStream;
            } else {
                ogg_stream_clear(&scratch);
            }
        }
    }

    // The comment and setup headers, from the pages that follow.
    while (headers < 3) {
        const int result = ogg_stream_packetout(&d.stream, &d.packet);
        if (result < 0)
            return Headers::NoStream;
        if (result > 0) {
            if (theora_decode_header(&d.info, &d.comment, &d.packet) < 0)
                return Headers::NoStream;
            ++headers;
            continue;
        }
        const int page = ogg_sync_pageout(&d.sync, &d.page);
        if (page > 0)
            ogg_stream_pagein(&d.stream, &d.page);  // pages of other streams are refused: fine
        else if (page == 0 && !more())
            return refused();
    }

    // Without a frame rate no frame would ever be due.
    const theora_info& info = d.info;
    if (info.width == 0 || info.height == 0 || info.fps_numerator == 0 || info.fps_denominator == 0)
        return Headers::NoStream;
    if (theora_decode_init(&d.state, &d.info) != 0)
        return Headers::NoStream;
    d.decoding = true;
    return Headers::Read;
}

// Takes the next Theora packet into the decoder block: from the stream, else from the pages
// already read, else from a new chunk. A search that reads kMaxPacketBytes without finding one
// ends the video (logged). At the end of the file a looping video starts again from the file's
// start with the decoder it has: the headers it meets again are passed over, and the first frame
// is a key frame that needs nothing before it. It rewinds once per call, so a file that yields no
// packet after a rewind ends instead of rewinding for ever. False when the video has ended
// (closed).
bool aTheoraVideo::nextPacket()
{
    Decoder& d = *m_decoder;
    startSearch();
    bool rewound = false;
    for (;;) {
        const int packet = ogg_stream_packetout(&d.stream, &d.packet);
        if (packet > 0) {
            // Header packets are the only ones with the top bit of their first byte set.
            if (d.rewinding && d.packet.bytes > 0 && (d.packet.packet[0] & 0x80) != 0)
                continue;
            d.rewinding = false;
            return true;
        }
        if (packet < 0)
            continue;  // a gap in the stream: the next call goes on after it
        // Pages left in the sync buffer come before new bytes: the headers may have been read
        // from a chunk holding the whole rest of the file.
        const int page = ogg_sync_pageout(&d.sync, &d.page);
        if (page > 0)
            ogg_stream_pagein(&d.stream, &d.page);
        if (page != 0 || readChunkWithin(kMaxPacketBytes) > 0)
            continue;
        if (m_searchSpent) {
            a_log("aTheoraVideo::update(%s) no frame in the next %zu bytes, stopped", m_fileName.c_str(),
                kMaxPacketBytes);
            close();
            return false;
        }
        // The stream's last page carries its end mark: a file that ends without it was cut short.
        if (!d.stream.e_o_s && !m_cutReported) {
            a_log("aTheoraVideo::update(%s) the file ends inside the stream, cut short", m_fileName.c_str());
            m_cutReported = true;
        }
        if (!m_loop || rewound) {
            close();
            return false;
        }
        rewound = true;
        std::rewind(m_file.get());
        // Both keep their buffers: a loop allocates nothing.
        ogg_sync_reset(&d.sync);
        ogg_stream_reset(&d.stream);
        d.rewinding = true;
    }
}

bool aTheoraVideo::decodeFrame()
{
    if (!nextPacket())
        return false;
    Decoder& d = *m_decoder;
    const int result = theora_decode_packetin(&d.state, &d.packet);
    if (result == OC_BADPACKET)
        a_log("ERROR theora_decode_packetin");
    else if (result >= 0)
        d.packetTaken = true;

    // Without a picture the pixel buffer keeps the last one converted: the same frame shows on.
    bool converted = false;
    if (d.packetTaken && theora_decode_YUVout(&d.state, &d.picture) == 0) {
        const yuv_buffer& yuv = d.picture;
        Picture picture;
        picture.y = yuv.y;
        picture.u = yuv.u;
        picture.v = yuv.v;
        picture.yWidth = yuv.y_width;
        picture.yHeight = yuv.y_height;
        picture.yStride = yuv.y_stride;
        picture.uvWidth = yuv.uv_width;
        picture.uvHeight = yuv.uv_height;
        picture.uvStride = yuv.uv_stride;
        picture.subsampling = subsamplingOf(d.info.pixelformat);
        converted = convertPicture(picture, m_pixels);
        if (converted) {
            m_pixelWidth = picture.yWidth;
            m_pixelHeight = picture.yHeight;
        }
    }
    if (!converted)
        a_log("ERROR theora_decode_YUVout");
    return !m_pixels.empty();
}

bool aTheoraVideo::convertPicture(const Picture& p, std::vector<u8>& pixels)
{
    constexpr int kMax = static_cast<int>(kMaxSide);
    // Luma pixel (i, j) takes its chroma from (i >> shiftY, j >> shiftX).
    const int shiftX = p.subsampling == Subsampling::Yuv444 ? 0 : 1;
    const int shiftY = p.subsampling == Subsampling::Yuv420 ? 1 : 0;
    if (!p.y || !p.u || !p.v || p.yWidth <= 0 || p.yHeight <= 0 || p.yWidth > kMax || p.yHeight > kMax
        || std::abs(p.yStride) < p.yWidth || p.uvWidth < (p.yWidth + shiftX) >> shiftX
        || p.uvHeight < (p.yHeight + shiftY) >> shiftY || std::abs(p.uvStride) < p.uvWidth)
        return false;

    int redFromV[256], greenFromV[256], greenFromU[256], blueFromU[256];
    for (int k = 0; k < 256; ++k) {
        redFromV[k] = chromaEntry(k, 113443);
        greenFromV[k] = chromaEntry(k, 45744);
        greenFromU[k] = chromaEntry(k, 22020);
        blueFromU[k] = chromaEntry(k, 113508);
    }

    const std::size_t rowBytes = static_cast<std::size_t>(p.yWidth) * 4;
    pixels.resize(rowBytes * static_cast<std::size_t>(p.yHeight));
    for (int i = 0; i < p.yHeight; ++i) {
        const u8* luma = p.y + static_cast<std::ptrdiff_t>(i) * p.yStride;
        const std::ptrdiff_t chromaRow = static_cast<std::ptrdiff_t>(i >> shiftY) * p.uvStride;
        const u8* blue = p.u + chromaRow;
        const u8* red = p.v + chromaRow;
        u8* out = pixels.data() + rowBytes * static_cast<std::size_t>(i);
        for (int j = 0; j < p.yWidth; ++j) {
            const int y = luma[j], u = blue[j >> shiftX], v = red[j >> shiftX];
            out[0] = clampByte(y + blueFromU[u]);
            out[1] = clampByte(y - greenFromU[u] - greenFromV[v]);
            out[2] = clampByte(y + redFromV[v]);
            out[3] = 255;
            out += 4;
        }
    }
    return true;
}

void aTheoraVideo::copyToTexture()
{
    // Only what both the picture and the texture hold is copied.
    const int width = std::min(m_pixelWidth, static_cast<int>(m_texture.width()));
    const int height = std::min(m_pixelHeight, static_cast<int>(m_texture.height()));
    const aRect16 rect{0, 0, static_cast<u16>(width), static_cast<u16>(height)};
    aImage::LockedRect locked;
    if (!m_texture.lock(locked, &rect, false))
        return;
    const std::size_t sourcePitch = static_cast<std::size_t>(m_pixelWidth) * 4;
    for (int row = 0; row < height; ++row)
        std::memcpy(locked.bits + static_cast<std::size_t>(row) * static_cast<std::size_t>(locked.pitch),
            m_pixels.data() + sourcePitch * static_cast<std::size_t>(row), static_cast<std::size_t>(width) * 4);
    m_texture.unlock();
}

void aTheoraVideo::update(float dt)
{
    if (!m_file)
        return;
    m_elapsed += dt;
    if (m_elapsed < m_frameTime)
        return;
    m_elapsed = std::fmod(m_elapsed, m_frameTime);
    if (decodeFrame())
        copyToTexture();
}

void aTheoraVideo::draw(float x, float y, u32 color, const aRect16* source, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    if (!source) {
        m_texture.drawAt(x, y, color, scale, angle, centre);
        return;
    }
    // Whole pixels in 16 bits, as the rectangle drawing takes them; a float outside that range
    // would not convert at all.
    const auto toI16 = [](float value) {
        return static_cast<i16>(std::clamp(value, -32768.0f, 32767.0f));
    };
    m_texture.drawRectAt(toI16(x), toI16(y), source, color, scale, angle, centre);
}

unsigned aTheoraVideo::getWidth() const { return static_cast<unsigned>(m_decoder->info.width); }
unsigned aTheoraVideo::getHeight() const { return static_cast<unsigned>(m_decoder->info.height); }
