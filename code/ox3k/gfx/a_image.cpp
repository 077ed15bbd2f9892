// Image handles, their shared data and registry, texture loading, locking and pixel reads.
#include "ox3k/gfx/a_image.h"

#include "a_image_load.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cstring>

// Constant-initialised, so images made during other static initialisation find it ready.
constinit std::vector<aImage::SharedData*> aImage::ms_SharedList;

namespace {

using platform::PixelFormat;

// x counts pixels, not bytes. memcpy reads the value without asking for an aligned address, and
// any size other than 4 is treated as 2 bytes.
u32 readRaw(const u8* row, int x, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        u32 value;
        std::memcpy(&value, row + x * 4, 4);
        return value;
    }
    u16 value;
    std::memcpy(&value, row + x * 2, 2);
    return value;
}

// The counterpart of readRaw: for 2-byte pixels the upper half of value is dropped, so the caller
// passes a value already packed by argbToPixel.
void writeRaw(u8* row, int x, int bytesPerPixel, u32 value)
{
    if (bytesPerPixel == 4) {
        std::memcpy(row + x * 4, &value, 4);
    } else {
        const u16 half = static_cast<u16>(value);
        std::memcpy(row + x * 2, &half, 2);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pixel formats

bool aImage::isPixelFormatSupported(PixelFormat format)
{
    // The accepted formats are the ones pixelToArgb and argbToPixel can convert. A format added
    // here needs a case in both, or its pixels turn to 0.
    switch (format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4:
        return true;
    default:
        return false;
    }
}

u32 aImage::pixelToArgb(PixelFormat format, u32 v)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
        return v;
    case PixelFormat::R5G6B5:
        // Each channel moves to the top of its byte and the low bits stay zero, so full white
        // 0xFFFF becomes 0xFFF8FCF8. The format has no alpha and reads as opaque.
        return 0xFF000000u | ((v >> 11) & 0x1F) << 19 | ((v >> 5) & 0x3F) << 10 | (v & 0x1F) << 3;
    case PixelFormat::A1R5G5B5:
        return ((v & 0x8000) ? 0xFF000000u : 0u) | ((v >> 10) & 0x1F) << 19 | ((v >> 5) & 0x1F) << 11
            | (v & 0x1F) << 3;
    case PixelFormat::A4R4G4B4:
        // Each nibble becomes the upper half of its byte: 0x8421 gives 0x80402010.
        return ((v >> 12) & 0xF) << 28 | ((v >> 8) & 0xF) << 20 | ((v >> 4) & 0xF) << 12 | (v & 0xF) << 4;
    default:
        return 0;
    }
}

// Low bits are cut without rounding: 0xFFFF8040 in R5G6B5 gives 31, 32 and 8, packed as 0xFC08. A
// 16-bit pixel sent through pixelToArgb and back keeps its value, so repeated read and write
// passes do not drift.
u32 aImage::argbToPixel(PixelFormat format, u32 argb)
{
    const u32 a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case PixelFormat::A8R8G8B8:
        return argb;
    case PixelFormat::R5G6B5:
        return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case PixelFormat::A1R5G5B5:
        // One bit is left for alpha, so 128 and above become opaque and anything lower becomes
        // fully transparent.
        return (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case PixelFormat::A4R4G4B4:
        return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    default:
        return 0;
    }
}

const char* aImage::loadErrorText(int code)
{
    switch (code) {
    case 0:
        return "ok";
    case kLoadNoData:
        return "no data";
    case kLoadNotAnImage:
        return "not an image";
    case kLoadTooLarge:
        return "texture too large";
    case kLoadNoTexture:
        return "no texture";
    default:
        return "unknown error";
    }
}

bool aImage::isJng(const u8* data, std::size_t size)
{
    return data && size >= 4 && data[0] == 0x8B && data[1] == 'J' && data[2] == 'N' && data[3] == 'G';
}

// Returns 0 or one of the kLoad codes. out is emptied first and, outside the JNG path, filled only
// on success, so a failed call does not leave an older picture in it.
int aImage::decodeFileData(const u8* data, std::size_t size, int maxSide, platform::DecodedImage& out)
{
    out = {};
    if (!data || size == 0)
        return kLoadNoData;
    if (isJng(data, size))
        return decodeJng(data, size, maxSide, out);
    // The header's size is refused before any pixel is decoded, as the loader refuses it: a few
    // bytes can claim a picture of hundreds of megabytes.
    if (const platform::ImageRowDecoder header(data, size); header.width() > maxSide || header.height() > maxSide)
        return kLoadTooLarge;
    auto decoded = platform::decodeImage(data, size);
    // The pixel count must match the stated size, since later code indexes by width and height.
    // The product is taken in size_t because two large int sides could overflow.
    if (!decoded || decoded->width <= 0 || decoded->height <= 0
        || decoded->pixels.size() != static_cast<std::size_t>(decoded->width) * static_cast<std::size_t>(decoded->height))
        return kLoadNotAnImage;
    // The limit is checked again on the decoded picture, because that is the size the caller
    // receives.
    if (decoded->width > maxSide || decoded->height > maxSide)
        return kLoadTooLarge;
    out = std::move(*decoded);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The handle

aImage::aImage()
    : m_shared(std::make_shared<SharedData>())
    , m_current(&m_shared->base)
{
}

// Loads the whole picture before returning. A failure is not reported here; the handle is then
// left without a texture.
aImage::aImage(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32,
    CpuCopy cpuCopy)
    : m_shared(std::make_shared<SharedData>())
    , m_current(&m_shared->base)
{
    reload(graph, fileName, format16, format32, cpuCopy);
}

// The copy shares the pixels and effect pictures but starts on the base picture, whatever effect
// the other handle has chosen.
aImage::aImage(const aImage& other)
    : m_shared(other.m_shared)
    , m_current(&m_shared->base)
{
}

aImage& aImage::operator=(const aImage& other)
{
    // Without this test, release would drop the very pointer that is copied on the next line.
    if (this == &other)
        return *this;
    release();
    m_shared = other.m_shared;
    m_current = &m_shared->base;
    m_effect = kEffectNone;
    return *this;
}

aImage::~aImage() = default;

// Afterwards the handle has no shared data, and the other methods use m_shared without a check.
// detach and operator= therefore give it new data at once.
void aImage::release()
{
    // The last handle's release destroys the shared data, which leaves the registry.
    m_shared.reset();
    m_current = nullptr;
}

// Loading into a handle must not change the picture of others that share it, so data with a
// texture is left to them and this handle starts anew. Data without a texture is reused, and
// handles sharing it will see the new picture.
void aImage::detach()
{
    if (!m_shared->base.texture)
        return;
    release();
    m_shared = std::make_shared<SharedData>();
    m_current = &m_shared->base;
    m_effect = kEffectNone;
}

aImage::TextureInfo* aImage::reload(aGraphServer& graph, const std::string& fileName, PixelFormat format16,
    PixelFormat format32, CpuCopy cpuCopy)
{
    beginLoad(graph, fileName, format16, format32, cpuCopy);
    // loadPiece returns true when the load is finished. Its share value is required by the call
    // but not used here.
    for (float share = 0; !loadPiece(share);) {
    }
    return &m_shared->base;
}

// Starts a load in steps: the caller repeats loadPiece until it returns true, while reload does
// the same in one go.
void aImage::beginLoad(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32,
    CpuCopy cpuCopy)
{
    // Must come before the reference below is taken, as it may replace the shared data.
    detach();
    SharedData& data = *m_shared;
    data.graph = &graph;
    data.fileName = fileName;
    data.format16 = format16;
    data.format32 = format32;
    data.setKeepCpuCopy(cpuCopy == CpuCopy::Kept);
    m_current = &data.base;
    m_effect = kEffectNone;
    data.beginLoadTexture();
}

bool aImage::loadPiece(float& share) { return m_shared->loadTexturePiece(share); }

void aImage::keepCpuCopy()
{
    // The flag is set first, then the copy is fetched at once rather than at the first lock or
    // pixel read.
    m_shared->setKeepCpuCopy(true);
    m_shared->baseCpuCopy();
}

void aImage::createBlank(aGraphServer& graph, int width, int height)
{
    detach();
    SharedData& data = *m_shared;
    data.graph = &graph;
    // An empty name marks a blank picture: it has no file to reload from, so
    // releaseTextures(false) leaves it alone. Both formats are the same so that lock works in
    // either colour mode.
    data.fileName.clear();
    data.format16 = PixelFormat::A8R8G8B8;
    data.format32 = PixelFormat::A8R8G8B8;
    data.blankWidth = width;
    data.blankHeight = height;
    data.blankCreated = false;
    data.loadTexture();
    m_current = &data.base;
    m_effect = kEffectNone;
}

u16 aImage::textureWidth() const { return m_shared->base.textureWidth; }
u16 aImage::textureHeight() const { return m_shared->base.textureHeight; }
platform::Texture* aImage::texture() const { return m_shared->base.texture.get(); }
aGraphServer* aImage::graphServer() const { return m_shared->graph; }

// Gives direct access to the CPU copy of the base picture, not of an effect picture. Writes reach
// the device when unlock uploads them, while a readOnly lock marks nothing for upload.
bool aImage::lock(LockedRect& out, const aRect16* rect, bool readOnly)
{
    SharedData& data = *m_shared;
    if (data.modeFormat() != PixelFormat::A8R8G8B8) {
        a_log("Image format != A8R8G8B8, lock failed!");
        return false;
    }
    const TextureInfo& base = data.base;
    out.rect = rect ? *rect : aRect16{0, 0, base.width, base.height};
    platform::Texture* texture = base.texture.get();
    // Only a texture holding the whole rectangle can be locked: no texture (a failed load or
    // blank creation) or a rectangle reaching outside fails instead of giving a wild pointer.
    const int left = out.rect.x, top = out.rect.y;
    // The sums are taken in int, so large 16-bit sides cannot wrap round and pass the test below.
    const int right = left + out.rect.width, bottom = top + out.rect.height;
    if (!texture || texture->format() != PixelFormat::A8R8G8B8 || out.rect.width == 0 || out.rect.height == 0
        || left < 0 || top < 0 || right > texture->width() || bottom > texture->height()) {
        a_log("Image lock failed!");
        return false;
    }
    u8* pixels = data.baseCpuCopy();
    // The texture's pitch is in bytes, out.pitch in pixels. With a pitch of 1024, a rectangle at
    // (10, 2) starts at byte 2 * 1024 + 10 * 4 = 2088, and out.pitch is 256.
    out.bits = reinterpret_cast<u32*>(pixels + static_cast<std::size_t>(top) * texture->pitch()
        + static_cast<std::size_t>(left) * 4);
    out.pitch = texture->pitch() / 4;
    if (!readOnly) {
        if (!data.m_dirty) {
            data.m_dirty = true;
            data.m_dirtyLeft = left;
            data.m_dirtyTop = top;
            data.m_dirtyRight = right;
            data.m_dirtyBottom = bottom;
        } else {
            // Locks before one unlock merge into a single enclosing rectangle: (0,0)-(10,10) and
            // (20,5)-(30,15) become (0,0)-(30,15), and pixels between them are uploaded as well.
            data.m_dirtyLeft = std::min(data.m_dirtyLeft, left);
            data.m_dirtyTop = std::min(data.m_dirtyTop, top);
            data.m_dirtyRight = std::max(data.m_dirtyRight, right);
            data.m_dirtyBottom = std::max(data.m_dirtyBottom, bottom);
        }
    }
    return true;
}

// The dirty rectangle belongs to the shared data, so an unlock through any handle uploads what the
// others wrote.
void aImage::unlock()
{
    SharedData& data = *m_shared;
    if (!data.m_dirty)
        return;
    data.m_dirty = false;
    if (platform::Texture* texture = data.base.texture.get())
        texture->upload(data.m_dirtyLeft, data.m_dirtyTop, data.m_dirtyRight - data.m_dirtyLeft,
            data.m_dirtyBottom - data.m_dirtyTop);
}

// Reads the base picture whatever effect is chosen. A result of 0 may mean a failed read or a
// transparent black pixel.
u32 aImage::getPixel(int x, int y) const
{
    const platform::Texture* texture = m_shared->base.texture.get();
    if (!texture || x < 0 || y < 0 || x >= texture->width() || y >= texture->height())
        return 0;
    const PixelFormat format = m_shared->modeFormat();
    if (texture->format() != format)
        return 0;  // the Unknown format (the file's own pixels) reads nothing
    const u8* pixels = m_shared->baseCpuCopy();
    const int bpp = platform::bytesPerPixel(format);
    return pixelToArgb(format, readRaw(pixels + static_cast<std::size_t>(y) * texture->pitch(), x, bpp));
}

// ---------------------------------------------------------------------------------------------
// The shared data

aImage::SharedData::SharedData()
{
    // The registry holds plain pointers and owns nothing; the destructor takes the entry out
    // again.
    ms_SharedList.push_back(this);
}

aImage::SharedData::SharedData(aGraphServer& graphServer, const std::string& name, PixelFormat f16, PixelFormat f32)
    : graph(&graphServer)
    , format16(f16)
    , format32(f32)
    , fileName(name)
{
    ms_SharedList.push_back(this);
    loadTexture();
}

aImage::SharedData::~SharedData()
{
    releaseTextures(true);
    const auto it = std::find(ms_SharedList.begin(), ms_SharedList.end(), this);
    if (it != ms_SharedList.end())
        ms_SharedList.erase(it);
}

int aImage::SharedData::maxTextureSide() const
{
    // A device that does not say takes this size.
    constexpr int kDefaultMaxTextureSide = 16384;
    // Without a graph server, or with a device that reports 0, the default applies. The cap of
    // 0xFFFF keeps sides within the 16-bit sizes the pictures store.
    int side = graph ? graph->device().gpuInfo().maxTextureSize : 0;
    if (side <= 0)
        side = kDefaultMaxTextureSide;
    return std::min(side, 0xFFFF);
}

PixelFormat aImage::SharedData::modeFormat() const
{
    // The answer follows the graph server's current colour mode, so a texture made in the other
    // mode can differ from it. That is why callers compare it with the texture's own format.
    return graph && graph->isHiColor() ? format32 : format16;
}

void aImage::SharedData::releaseTextures(bool deleteAll)
{
    if (!deleteAll && fileName.empty())
        return;  // blank textures keep their pixels
    m_load.reset();
    base.texture.reset();
    blur.texture.reset();
    gray.texture.reset();
    // The rectangle belonged to the texture just released; kept, it would make a later unlock
    // upload stale coordinates.
    m_dirty = false;
    // Otherwise the effect parameters stay, so the effects can be made again after a reload.
    if (deleteAll) {
        for (auto& param : effectParams)
            param.reset();
    }
}

void aImage::SharedData::loadTexture()
{
    beginLoadTexture();
    for (float share = 0; !loadTexturePiece(share);) {
    }
}

// Readies one texture at a time for readLockedPixel and writeLockedPixel. A null texture ends the
// access, and a failed lock makes reads give 0 and writes do nothing.
void aImage::SharedData::lockTexture(platform::Texture* texture, PixelFormat format)
{
    if (!texture || texture->format() != format || !isPixelFormatSupported(format)) {
        m_lockedPixels = nullptr;
        m_lockedPitch = m_lockedWidth = m_lockedHeight = 0;
        m_lockedFormat = PixelFormat::Unknown;
        return;
    }
    // The base picture's copy may have to be made again from its file; the others always have one.
    m_lockedPixels = texture == base.texture.get() ? baseCpuCopy() : texture->pixels();
    if (!m_lockedPixels) {
        m_lockedPitch = m_lockedWidth = m_lockedHeight = 0;
        m_lockedFormat = PixelFormat::Unknown;
        return;
    }
    m_lockedPitch = texture->pitch();
    m_lockedWidth = texture->width();
    m_lockedHeight = texture->height();
    m_lockedFormat = format;
}

u32 aImage::SharedData::readLockedPixel(int x, int y) const
{
    if (!m_lockedPixels || x < 0 || y < 0 || x >= m_lockedWidth || y >= m_lockedHeight)
        return 0;
    const int bpp = platform::bytesPerPixel(m_lockedFormat);
    return pixelToArgb(m_lockedFormat, readRaw(m_lockedPixels + static_cast<std::size_t>(y) * m_lockedPitch, x, bpp));
}

// Changes the CPU copy alone; the caller uploads the texture when all its pixels are written.
void aImage::SharedData::writeLockedPixel(int x, int y, u32 argb)
{
    if (!m_lockedPixels || x < 0 || y < 0 || x >= m_lockedWidth || y >= m_lockedHeight)
        return;
    const int bpp = platform::bytesPerPixel(m_lockedFormat);
    writeRaw(m_lockedPixels + static_cast<std::size_t>(y) * m_lockedPitch, x, bpp, argbToPixel(m_lockedFormat, argb));
}
