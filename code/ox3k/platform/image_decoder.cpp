#include "ox3k/platform/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace platform {
namespace {

// The decoders allocate the whole picture from the size in its header before reading a pixel,
// so a few damaged header bytes could ask for gigabytes. Sizes are read and checked here first;
// no texture of the game comes near these limits.
constexpr u32 kMaxSide = 16384;
constexpr u64 kMaxPixels = u64{64} * 1024 * 1024;

enum class Format { Png, Jpeg, Bmp, Pnm, Tga };

struct Header {
    Format format;
    u32 width = 0, height = 0;
};

u32 be16(const u8* p) { return static_cast<u32>(p[0]) << 8 | p[1]; }
u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3]; }
u32 le16(const u8* p) { return static_cast<u32>(p[1]) << 8 | p[0]; }
u32 le32(const u8* p) { return static_cast<u32>(p[3]) << 24 | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0]; }

// |value| of a signed 32-bit header field (BMP heights are negative for top-down rows).
u32 magnitude(u32 raw)
{
    const bool negative = (raw & 0x80000000u) != 0;
    return negative ? ~raw + 1 : raw;
}

// JPEG: the frame header (any SOFn marker) gives the size; it must come before the first scan.
std::optional<Header> jpegHeader(const u8* data, std::size_t size)
{
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {  // stray bytes between segments, which libjpeg skips as well
            ++at;
            continue;
        }
        const u8 marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::size_t length = be16(data + at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 > size) return std::nullopt;
            return Header{Format::Jpeg, be16(data + at + 7), be16(data + at + 5)};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan or end before any frame
        at += 2 + length;
    }
    return std::nullopt;
}

// PNM: "P1".."P6", then width and height as decimal numbers between blanks and # comments.
std::optional<Header> pnmHeader(const u8* data, std::size_t size)
{
    std::size_t at = 2;
    u32 numbers[2] = {0, 0};
    for (u32& number : numbers) {
        for (;;) {
            if (at >= size) return std::nullopt;
            if (data[at] == '#') {
                while (at < size && data[at] != '\n' && data[at] != '\r') ++at;
            } else if (std::strchr(" \t\r\n\v\f", data[at]) && data[at] != 0) {
                ++at;
            } else {
                break;
            }
        }
        if (data[at] < '0' || data[at] > '9') return std::nullopt;
        u64 value = 0;
        while (at < size && data[at] >= '0' && data[at] <= '9') {
            value = value * 10 + static_cast<u64>(data[at] - '0');
            if (value > kMaxSide) return std::nullopt;
            ++at;
        }
        number = static_cast<u32>(value);
    }
    return Header{Format::Pnm, numbers[0], numbers[1]};
}

// The format by its signature (TGA, which has none, when nothing else matches) and the picture
// size its header declares; nullopt when the header is cut short or malformed.
std::optional<Header> readHeader(const u8* data, std::size_t size)
{
    static const u8 pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
        return Header{Format::Png, be32(data + 16), be32(data + 20)};
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegHeader(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < 26) return std::nullopt;
        if (le32(data + 14) == 12) return Header{Format::Bmp, le16(data + 18), le16(data + 20)};
        return Header{Format::Bmp, magnitude(le32(data + 18)), magnitude(le32(data + 22))};
    }
    if (size >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6' && std::strchr(" \t\r\n", data[2]) && data[2] != 0) {
        return pnmHeader(data, size);
    }
    if (size >= 18) return Header{Format::Tga, le16(data + 12), le16(data + 14)};
    return std::nullopt;
}

bool sizeAllowed(const Header& header)
{
    return header.width > 0 && header.height > 0 && header.width <= kMaxSide && header.height <= kMaxSide
        && u64{header.width} * header.height <= kMaxPixels;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the function that called into libjpeg (only libjpeg's C frames lie between, and the
// functions that set the jump target hold nothing that needs destroying). Warnings (a file cut
// short is one: libjpeg pads it) are not printed.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

// A colour component from CMYK ink and black: what paper reflects under both. Photoshop's files,
// which carry Adobe's marker, store the inks inverted (0 is full ink), and so do the files of
// every program that writes that marker, ImageMagick among them.
u32 fromInk(u32 ink, u32 black, bool inverted)
{
    if (!inverted) {
        ink = 255 - ink;
        black = 255 - black;
    }
    return (ink * black + 127) / 255;
}

// A JPEG decoded scanline by scanline. libjpeg writes grey and YCbCr pictures straight into the
// caller's rows as B, G, R, A bytes, which are ARGB words on this little-endian machine (alpha
// 255); CMYK and YCCK ones come as four inks per pixel into one row of libjpeg's own and are
// turned into RGB by fromInk. SDL_image hands out the four components of such files as if they
// were BGRA, which is why the JPEGs are all decoded here.
struct JpegRows {
    jpeg_decompress_struct info{};  // zero: destroying it is safe even if creating it failed
    JpegErrors errors;
    bool created = false;
    bool cmyk = false;
    bool inverted = false;
    JSAMPARRAY inks = nullptr;  // one row of four inks per pixel, freed with the decompressor

    ~JpegRows()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// Reads the header and starts the decompression; false when libjpeg finds the file unreadable or
// it is not the picture its frame header declared.
bool jpegStart(JpegRows& jpeg, const u8* data, std::size_t size, const Header& header)
{
    jpeg.info.err = jpeg_std_error(&jpeg.errors.manager);
    jpeg.errors.manager.error_exit = jpegFailed;
    jpeg.errors.manager.output_message = jpegQuiet;
    if (setjmp(jpeg.errors.jump) != 0)
        return false;
    jpeg_create_decompress(&jpeg.info);
    jpeg.created = true;
    jpeg_mem_src(&jpeg.info, data, static_cast<unsigned long>(size));
    // The size checked from the frame header must be the size decoded.
    if (jpeg_read_header(&jpeg.info, TRUE) != JPEG_HEADER_OK || jpeg.info.image_width != header.width
        || jpeg.info.image_height != header.height)
        return false;
    jpeg.cmyk = jpeg.info.num_components == 4;
    if (jpeg.cmyk && jpeg.info.jpeg_color_space != JCS_CMYK && jpeg.info.jpeg_color_space != JCS_YCCK)
        return false;
    jpeg.info.out_color_space = jpeg.cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&jpeg.info);
    if (jpeg.info.output_components != 4 || jpeg.info.output_width != header.width
        || jpeg.info.output_height != header.height)
        return false;
    jpeg.inverted = jpeg.info.saw_Adobe_marker != 0;
    if (jpeg.cmyk)
        jpeg.inks = (*jpeg.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&jpeg.info), JPOOL_IMAGE,
            static_cast<JDIMENSION>(jpeg.info.output_width * 4), 1);
    return true;
}

// The next count rows (the caller asks for no more than are left); after the last one, the rest
// of the file is read. False when libjpeg fails.
bool jpegRows(JpegRows& jpeg, u32* out, std::size_t pitch, int count)
{
    if (setjmp(jpeg.errors.jump) != 0)
        return false;
    const std::size_t width = jpeg.info.output_width;
    for (int i = 0; i < count; ++i) {
        u32* row = out + static_cast<std::size_t>(i) * pitch;
        JSAMPROW target = jpeg.cmyk ? jpeg.inks[0] : reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(&jpeg.info, &target, 1) != 1)
            return false;
        if (!jpeg.cmyk)
            continue;
        const JSAMPLE* ink = jpeg.inks[0];
        for (std::size_t x = 0; x < width; ++x, ink += 4) {
            const u32 black = ink[3];
            row[x] = 0xFF000000u | fromInk(ink[0], black, jpeg.inverted) << 16
                | fromInk(ink[1], black, jpeg.inverted) << 8 | fromInk(ink[2], black, jpeg.inverted);
        }
    }
    if (jpeg.info.output_scanline == jpeg.info.output_height)
        jpeg_finish_decompress(&jpeg.info);
    return true;
}

// A PNG decoded row by row, each straight into the caller's row as B, G, R, A bytes (ARGB words),
// by libpng's own transforms: 16-bit channels cut to 8 bits, palettes and greys made RGB, a
// missing alpha filled with 255, as SDL_image's loader does for these pictures.
struct PngRows {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const u8* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;

    ~PngRows()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// libpng's error handler must not return either: it jumps back like libjpeg's.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    PngRows& rows = *static_cast<PngRows*>(png_get_io_ptr(png));
    if (length > rows.size - rows.at)
        png_error(png, "cut short");
    std::memcpy(out, rows.data + rows.at, length);
    rows.at += length;
}

enum class PngStart { Rows, Whole, Failed };

// Reads the header chunks and sets the transforms. Whole for the pictures whose meaning SDL_image
// decides with its own rules (a transparent colour or palette entries from tRNS) or that libpng
// hands out only in passes (interlaced): the decoder then takes SDL_image's result whole.
PngStart pngStart(PngRows& rows, const Header& header)
{
    rows.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngQuiet);
    if (!rows.png)
        return PngStart::Failed;
    rows.info = png_create_info_struct(rows.png);
    if (!rows.info)
        return PngStart::Failed;
    if (setjmp(png_jmpbuf(rows.png)) != 0)
        return PngStart::Failed;
    png_set_read_fn(rows.png, &rows, pngRead);
    png_read_info(rows.png, rows.info);
    if (png_get_image_width(rows.png, rows.info) != header.width
        || png_get_image_height(rows.png, rows.info) != header.height)
        return PngStart::Failed;
    if (png_get_interlace_type(rows.png, rows.info) != PNG_INTERLACE_NONE
        || png_get_valid(rows.png, rows.info, PNG_INFO_tRNS) != 0)
        return PngStart::Whole;
    const int type = png_get_color_type(rows.png, rows.info);
    if (png_get_bit_depth(rows.png, rows.info) == 16)
        png_set_strip_16(rows.png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(rows.png);
    if (type == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(rows.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(rows.png);
    if ((type & PNG_COLOR_MASK_ALPHA) == 0)
        png_set_filler(rows.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(rows.png);
    png_read_update_info(rows.png, rows.info);
    if (png_get_rowbytes(rows.png, rows.info) != static_cast<png_size_t>(header.width) * 4)
        return PngStart::Failed;
    return PngStart::Rows;
}

// The next count rows. The last one ends the picture's data (its check sum included); the
// chunks after it are not needed, and SDL_image does not read them either. False when libpng
// fails.
bool pngRows(PngRows& rows, u32* out, std::size_t pitch, int count)
{
    if (setjmp(png_jmpbuf(rows.png)) != 0)
        return false;
    for (int i = 0; i < count; ++i)
        png_read_row(rows.png, reinterpret_cast<png_bytep>(out + static_cast<std::size_t>(i) * pitch), nullptr);
    return true;
}

SDL_Surface* load(Format format, SDL_RWops* source)
{
    switch (format) {
    case Format::Png: return IMG_LoadPNG_RW(source);
    case Format::Jpeg: return IMG_LoadJPG_RW(source);
    case Format::Bmp: return IMG_LoadBMP_RW(source);
    case Format::Pnm: return IMG_LoadPNM_RW(source);
    case Format::Tga: return IMG_LoadTGA_RW(source);
    }
    return nullptr;
}

// The file's bytes as SDL_image reads them, except that a read past the end fills what it could
// not read with zeros. SDL_image's TGA loader reads its run-length packets without looking at
// what the read returned, and its packet byte and repeated pixel live uninitialised on its
// stack: a file cut inside its pixel data would otherwise come out as whatever that stack held,
// another picture at every load. With zeros it comes out the same each time, as a TGA cut
// before its raw pixel data already does (SDL's new surfaces are cleared).
struct ZeroFilledBytes {
    const u8* data;
    std::size_t size;
    std::size_t at = 0;

    static ZeroFilledBytes& of(SDL_RWops* source) { return *static_cast<ZeroFilledBytes*>(source->hidden.unknown.data1); }

    static Sint64 sizeOf(SDL_RWops* source) { return static_cast<Sint64>(of(source).size); }

    static Sint64 seek(SDL_RWops* source, Sint64 offset, int whence)
    {
        ZeroFilledBytes& bytes = of(source);
        const Sint64 size = static_cast<Sint64>(bytes.size);
        Sint64 base = 0;
        if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(bytes.at);
        else if (whence == RW_SEEK_END) base = size;
        else if (whence != RW_SEEK_SET) return SDL_SetError("Unknown value for 'whence'");
        // Clamped to the file like SDL's own memory reader, without overflowing on a wild offset.
        const Sint64 target = offset < -base ? 0 : offset > size - base ? size : base + offset;
        bytes.at = static_cast<std::size_t>(target);
        return target;
    }

    static std::size_t read(SDL_RWops* source, void* out, std::size_t size, std::size_t count)
    {
        ZeroFilledBytes& bytes = of(source);
        if (size == 0 || count == 0) return 0;
        const std::size_t whole = std::min(count, (bytes.size - bytes.at) / size);
        std::memcpy(out, bytes.data + bytes.at, whole * size);
        if (count - whole <= SIZE_MAX / size)
            std::memset(static_cast<u8*>(out) + whole * size, 0, (count - whole) * size);
        bytes.at += whole * size;
        return whole;
    }

    static std::size_t write(SDL_RWops*, const void*, std::size_t, std::size_t) { return 0; }

    static int close(SDL_RWops* source)
    {
        SDL_FreeRW(source);
        return 0;
    }
};

// A picture decoded whole by SDL_image (never a JPEG: those are decoded by rows here).
std::optional<DecodedImage> decodeWhole(const u8* data, std::size_t size, Format format)
{
    ZeroFilledBytes bytes{data, size};
    SDL_RWops* source = SDL_AllocRW();
    if (!source) return std::nullopt;
    source->type = SDL_RWOPS_UNKNOWN;
    source->hidden.unknown.data1 = &bytes;
    source->size = &ZeroFilledBytes::sizeOf;
    source->seek = &ZeroFilledBytes::seek;
    source->read = &ZeroFilledBytes::read;
    source->write = &ZeroFilledBytes::write;
    source->close = &ZeroFilledBytes::close;
    SDL_Surface* loaded = load(format, source);
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;

    std::optional<DecodedImage> image;
    if (argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
        image.emplace();
        image->width = argb->w;
        image->height = argb->h;
        const std::size_t width = static_cast<std::size_t>(argb->w);
        image->pixels.resize(width * static_cast<std::size_t>(argb->h));
        for (int row = 0; row < argb->h; ++row) {
            // SDL's ARGB8888 is a native 32-bit word 0xAARRGGBB, which is what the image holds.
            std::memcpy(image->pixels.data() + static_cast<std::size_t>(row) * width,
                static_cast<const u8*>(argb->pixels) + static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->pitch),
                width * sizeof(u32));
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return image;
}

} // namespace

struct ImageRowDecoder::State {
    const u8* data = nullptr;
    std::size_t size = 0;
    Format format = Format::Png;
    std::unique_ptr<PngRows> png;
    std::unique_ptr<JpegRows> jpeg;
    // A picture decoded whole: decoded by the first readRows, then handed out row by row.
    bool whole = false;
    std::optional<DecodedImage> decoded;
};

ImageRowDecoder::ImageRowDecoder(const u8* data, std::size_t size)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return;
    const std::optional<Header> header = readHeader(data, size);
    if (!header || !sizeAllowed(*header)) return;
    m_state = std::make_unique<State>();
    m_state->data = data;
    m_state->size = size;
    m_state->format = header->format;
    m_width = static_cast<int>(header->width);
    m_height = static_cast<int>(header->height);
    if (header->format == Format::Jpeg) {
        m_state->jpeg = std::make_unique<JpegRows>();
        m_failed = !jpegStart(*m_state->jpeg, data, size, *header);
    } else if (header->format == Format::Png) {
        m_state->png = std::make_unique<PngRows>();
        m_state->png->data = data;
        m_state->png->size = size;
        switch (pngStart(*m_state->png, *header)) {
        case PngStart::Rows: break;
        case PngStart::Whole:
            m_state->png.reset();
            m_state->whole = true;
            break;
        case PngStart::Failed: m_failed = true; break;
        }
    } else {
        m_state->whole = true;
    }
}

ImageRowDecoder::~ImageRowDecoder() = default;

bool ImageRowDecoder::ok() const { return m_state && !m_failed; }

int ImageRowDecoder::readRows(u32* out, std::size_t pitch, int count)
{
    if (!ok() || !out || count <= 0 || pitch < static_cast<std::size_t>(m_width)) return 0;
    const int rows = std::min(count, m_height - m_rowsRead);
    if (rows <= 0) return 0;
    State& state = *m_state;
    bool read = false;
    if (state.whole) {
        if (m_rowsRead == 0 && !state.decoded) {
            state.decoded = decodeWhole(state.data, state.size, state.format);
            // The size decoded must be the size the header declared (and checked).
            if (state.decoded && (state.decoded->width != m_width || state.decoded->height != m_height))
                state.decoded.reset();
        }
        if (state.decoded) {
            const std::size_t width = static_cast<std::size_t>(m_width);
            for (int i = 0; i < rows; ++i)
                std::memcpy(out + static_cast<std::size_t>(i) * pitch,
                    state.decoded->pixels.data() + static_cast<std::size_t>(m_rowsRead + i) * width, width * sizeof(u32));
            read = true;
            if (m_rowsRead + rows == m_height) state.decoded.reset();
        }
    } else if (state.jpeg) {
        read = jpegRows(*state.jpeg, out, pitch, rows);
    } else if (state.png) {
        read = pngRows(*state.png, out, pitch, rows);
    }
    if (!read) {
        m_failed = true;
        m_state.reset();  // the libraries' state after a failure is of no more use
        return 0;
    }
    m_rowsRead += rows;
    if (m_rowsRead == m_height) {
        m_state->png.reset();
        m_state->jpeg.reset();
    }
    return rows;
}

std::optional<DecodedImage> decodeImage(const u8* data, std::size_t size)
{
    ImageRowDecoder decoder(data, size);
    if (!decoder.ok()) return std::nullopt;
    std::optional<DecodedImage> image(std::in_place);
    image->width = decoder.width();
    image->height = decoder.height();
    const std::size_t width = static_cast<std::size_t>(decoder.width());
    image->pixels.resize(width * static_cast<std::size_t>(decoder.height()));
    if (decoder.readRows(image->pixels.data(), width, decoder.height()) != decoder.height() || !decoder.done())
        return std::nullopt;
    return image;
}

} // namespace platform
