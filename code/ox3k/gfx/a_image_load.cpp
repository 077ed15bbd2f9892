// Loading a picture file into its texture a band of rows at a time, and making a dropped CPU copy
// again from the file.
#include "a_image_load.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cstring>

using platform::PixelFormat;

namespace image_load {

// Anything outside the formats the pixel code supports falls back to A8R8G8B8, which
// toTextureFormat can copy without converting.
PixelFormat textureFormatFor(PixelFormat modeFormat)
{
    return aImage::isPixelFormatSupported(modeFormat) ? modeFormat : PixelFormat::A8R8G8B8;
}

// The caller sizes out: 4 bytes a pixel for A8R8G8B8, 2 for the other formats. Pixels are taken as
// one unbroken run, so rows must lie next to each other on both sides.
void toTextureFormat(const u32* argb, u8* out, std::size_t pixels, PixelFormat format)
{
    if (format == PixelFormat::A8R8G8B8) {
        std::memcpy(out, argb, pixels * 4);
        return;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        // out is a plain byte pointer, so each 16-bit word goes in through memcpy rather than
        // through a u16 pointer that might be misaligned.
        const u16 word = static_cast<u16>(aImage::argbToPixel(format, argb[i]));
        std::memcpy(out + i * 2, &word, 2);
    }
}

// The source chosen here decides how read works: a JNG leaves m_decoder null and fills m_whole,
// anything else sets m_decoder. The size is stored only on success, so after a failure width() and
// height() are still 0.
int PictureRows::open(const u8* data, std::size_t size, int maxSide)
{
    if (!data || size == 0)
        return aImage::kLoadNoData;
    if (aImage::isJng(data, size)) {
        const int result = aImage::decodeJng(data, size, maxSide, m_whole);
        if (result != 0)
            return result;
        m_width = m_whole.width;
        m_height = m_whole.height;
        return 0;
    }
    m_decoder = std::make_unique<platform::ImageRowDecoder>(data, size);
    if (!m_decoder->ok())
        return aImage::kLoadNotAnImage;
    if (m_decoder->width() > maxSide || m_decoder->height() > maxSide)
        return aImage::kLoadTooLarge;
    m_width = m_decoder->width();
    m_height = m_decoder->height();
    return 0;
}

// Also false when no rows are left. m_done moves on only after a successful read, and callers
// count on getting the full number they asked for, so they never ask for more than remains.
bool PictureRows::read(u32* out, int rows)
{
    rows = std::min(rows, m_height - m_done);
    if (rows <= 0)
        return false;
    if (m_decoder) {
        if (m_decoder->readRows(out, static_cast<std::size_t>(m_width), rows) != rows)
            return false;
    } else {
        // An index in pixels, not bytes: with 100 rows done of a picture 64 wide, copying starts
        // at pixel 6400.
        const std::size_t first = static_cast<std::size_t>(m_done) * static_cast<std::size_t>(m_width);
        std::memcpy(out, m_whole.pixels.data() + first, static_cast<std::size_t>(rows) * static_cast<std::size_t>(m_width) * 4);
    }
    m_done += rows;
    return true;
}

} // namespace image_load

// A file is only queued here; loadTexturePiece does the reading and decoding. A blank picture goes
// through finishLoad before this returns.
void aImage::SharedData::beginLoadTexture()
{
    // Dropping a load still in progress makes the new one start again from the first row.
    m_load.reset();
    // With no file there is nothing to do once the blank has been tried, or when both of its sides
    // are unset. A blank with just one positive side goes on and is reported as kLoadNoTexture
    // below.
    if (fileName.empty() && (blankCreated || (blankWidth <= 0 && blankHeight <= 0)))
        return;
    if (!graph) {
        a_log("aImage. Error, aGraphServer object not created!");
        return;
    }

    // A new base picture makes the effect pictures of the old one stale.
    base.texture.reset();
    blur.texture.reset();
    gray.texture.reset();
    m_dirty = false;

    if (!fileName.empty()) {
        m_load = std::make_unique<PendingLoad>();
        return;
    }
    // A blank picture is made at once: all zero, with the CPU copy it is painted in.
    const int maxSide = maxTextureSide();
    std::unique_ptr<platform::Texture> texture;
    int result = 0;
    if (blankWidth <= 0 || blankHeight <= 0) {
        result = kLoadNoTexture;
    } else if (blankWidth > maxSide || blankHeight > maxSide) {
        result = kLoadTooLarge;
    } else {
        texture = platform::Texture::create(graph->device(), blankWidth, blankHeight, PixelFormat::A8R8G8B8);
        if (texture)
            texture->uploadAll();
        else
            result = kLoadNoTexture;
    }
    // Set after a failure too, so a blank that could not be made is not tried again on the next
    // call.
    blankCreated = true;
    finishLoad(std::move(texture), result, blankWidth, blankHeight);
}

// Returns true when there is nothing more to do, whether the load succeeded or failed, and false
// while rows remain. The first call reads the file, makes the texture and also sends the first
// band.
bool aImage::SharedData::loadTexturePiece(float& share)
{
    share = 1;
    if (!m_load)
        return true;
    PendingLoad& load = *m_load;
    // The size is copied out first because load refers to the object that m_load.reset() destroys.
    const auto fail = [&](int result) {
        const int width = load.rows.width(), height = load.rows.height();
        m_load.reset();
        finishLoad(nullptr, result, width, height);
        return true;
    };
    if (!load.started) {
        load.started = true;
        load.file.load(fileName, kMaxFileBytes);
        const int result = load.rows.open(load.file.data, load.file.size, maxTextureSide());
        if (result != 0)
            return fail(result);
        const PixelFormat format = image_load::textureFormatFor(modeFormat());
        const int width = load.rows.width(), height = load.rows.height();
        load.texture = platform::Texture::createForRows(graph->device(), width, height, format, m_keepCpuCopy);
        if (!load.texture) {
            if (isJng(load.file.data, load.file.size))
                a_log("aImage::createFromMNG - D3DXCreateTexture error (%s)", loadErrorText(kLoadNoTexture));
            return fail(kLoadNoTexture);
        }
        // As many whole rows as fit in kPiecePixels. A picture wider than that divides to 0, which
        // the clamp raises to one row so that each piece still advances.
        load.bandRows = std::clamp(kPiecePixels / width, 1, height);
        const std::size_t bandPixels = static_cast<std::size_t>(load.bandRows) * static_cast<std::size_t>(width);
        // Every row of a band is written by the decoder before it is read: nothing is filled.
        load.band = std::make_unique_for_overwrite<u32[]>(bandPixels);
        if (format != PixelFormat::A8R8G8B8)
            load.converted = std::make_unique_for_overwrite<u8[]>(bandPixels * 2);
    }

    platform::Texture& texture = *load.texture;
    // The last band may be shorter: 100 rows in bands of 32 go as 32, 32, 32 and 4.
    const int rows = std::min(load.bandRows, texture.height() - load.done);
    // Damage found halfway discards the partly filled texture with the pending load, so base never
    // receives an incomplete picture.
    if (!load.rows.read(load.band.get(), rows))
        return fail(kLoadNotAnImage);
    const u8* sent = reinterpret_cast<const u8*>(load.band.get());
    if (load.converted) {
        image_load::toTextureFormat(load.band.get(), load.converted.get(),
            static_cast<std::size_t>(rows) * static_cast<std::size_t>(texture.width()), texture.format());
        sent = load.converted.get();
    }
    texture.uploadRows(load.done, rows, sent);
    load.done += rows;
    if (load.done < texture.height()) {
        // After 64 of 256 rows the share is 0.25.
        share = static_cast<float>(load.done) / static_cast<float>(texture.height());
        return false;
    }
    // The texture is moved out before the reset, which would otherwise destroy it along with the
    // pending load.
    std::unique_ptr<platform::Texture> done = std::move(load.texture);
    const int width = done->width(), height = done->height();
    m_load.reset();
    finishLoad(std::move(done), 0, width, height);
    return true;
}

// Both blank and file loads end here. On failure the sizes are zeroed with the texture, so base
// never describes a picture it does not hold.
void aImage::SharedData::finishLoad(std::unique_ptr<platform::Texture> texture, int result, int width, int height)
{
    if (result != 0 || !texture) {
        a_log("Texture \"%s\" load failed (%s)", fileName.c_str(), loadErrorText(result != 0 ? result : kLoadNoTexture));
        base.texture.reset();
        base.width = base.height = 0;
        base.textureWidth = base.textureHeight = 0;
    } else {
        base.texture = std::move(texture);
        base.width = static_cast<u16>(width);
        base.height = static_cast<u16>(height);
        base.textureWidth = static_cast<u16>(base.texture->width());
        base.textureHeight = static_cast<u16>(base.texture->height());
    }

    // The effects in use are rebuilt from the stored parameters (the list is copied: building
    // does not change it, but the copy keeps the loop independent of that).
    const std::vector<i32> effects = effectsInUse;
    for (const i32 effect : effects) {
        // Blur and bloom use the same texture, so either entry rebuilds it from the bloom radius.
        if ((effect == kEffectBlur || effect == kEffectBloom) && bloomParam())
            makeBlurTexture(bloomParam()->radius);
        else if (effect == kEffectGrayScale && grayScaleParam())
            makeGrayTexture(grayScaleParam()->inPlace);
    }
}

// Null only when there is no base texture. An existing copy is returned untouched, which keeps
// anything painted in it.
u8* aImage::SharedData::baseCpuCopy()
{
    platform::Texture* texture = base.texture.get();
    if (!texture)
        return nullptr;
    // This stays set, so a later file load passes it to createForRows and keeps the copy from the
    // start.
    m_keepCpuCopy = true;
    if (texture->hasCpuCopy())
        return texture->pixels();

    // The device holds the pixels decoded from the file: decoding it again gives them exactly.
    u8* copy = texture->restoreCpuCopy();
    const std::size_t width = static_cast<std::size_t>(texture->width());
    const std::size_t pitch = static_cast<std::size_t>(texture->pitch());
    aFileBuffer file(fileName, kMaxFileBytes);
    image_load::PictureRows rows;
    // The file is read afresh and may differ from what was loaded; rows of another size would not
    // fit the buffer made for this texture.
    bool ok = rows.open(file.data, file.size, maxTextureSide()) == 0 && rows.width() == texture->width()
        && rows.height() == texture->height();
    if (ok && texture->format() == PixelFormat::A8R8G8B8) {
        // Rows are written width words apart straight into the copy, which relies on a pitch of
        // exactly width * 4.
        ok = rows.read(reinterpret_cast<u32*>(copy), texture->height());
    } else if (ok) {
        const int bandRows = std::clamp(kPiecePixels / texture->width(), 1, texture->height());
        const auto band = std::make_unique_for_overwrite<u32[]>(static_cast<std::size_t>(bandRows) * width);
        for (int y = 0; ok && y < texture->height(); y += bandRows) {
            const int count = std::min(bandRows, texture->height() - y);
            ok = rows.read(band.get(), count);
            if (ok)
                image_load::toTextureFormat(band.get(), copy + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(count) * width, texture->format());
        }
    }
    if (!ok) {
        // Rows decoded before the failure are wiped as well; the caller still gets a usable,
        // all-zero buffer.
        std::memset(copy, 0, pitch * static_cast<std::size_t>(texture->height()));
        a_log("aImage: the pixels of \"%s\" could not be read again", fileName.c_str());
    }
    return copy;
}
