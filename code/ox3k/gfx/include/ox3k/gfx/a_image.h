// aImage: the handle through which everything textured is drawn. An image is a texture made from
// an image file (PNG, JPEG, BMP, TGA and the other formats the image decoder reads, and JNG) or
// made blank for pixels produced at run time (video frames, painted layers).
//
// Handles are cheap to copy: every handle made from another shares one aImage::SharedData, which
// owns the textures, the file name and the two texture formats (one for 16-bit colour, one for
// the graph server's HiColor mode). Every live shared data is listed in aImage::ms_SharedList so
// that the graph server can release and recreate all textures when it reloads them.
//
// A handle may show an effect instead of its plain picture: a blurred copy, a bloom (the picture
// with a soft glow below it and added again above it) or a gray copy. The effect belongs to the
// handle; the effect textures and their parameters belong to the shared data, so every handle on
// one shared data sees the same blur radius and the same gray picture.
//
// Pixels are read from the base texture's CPU copy: getPixel for hit tests and alpha scans,
// lock/unlock for painting, and the effects build from it. A picture made blank always has one; a
// picture loaded from a file keeps one only when its loader asked for it (CpuCopy::Kept), else
// only the device holds its pixels, and the first read makes the copy again from the file (a
// second decode, once; the picture keeps the copy from then on). Pixels are never read back
// from the device.
//
// A file is decoded and sent to the device a band of rows at a time (kPiecePixels pixels a
// band); beginLoad and loadPiece let a loader spread one picture over several frames.
//
// An image is made on a graph server, given when it is loaded or made blank, and draws through it
// for as long as it lives. Main thread only. Images must be released before the graph server
// that made their textures.
#pragma once

#include "ox3k/platform/image_decoder.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class aGraphServer;

// A 2D vector of back-buffer pixels or scale factors.
struct aVector2 {
    float x = 0;
    float y = 0;
};

class aImage {
public:
    using PixelFormat = platform::PixelFormat;

    // One texture of a shared data with the size of the picture it holds.
    struct TextureInfo {
        std::unique_ptr<platform::Texture> texture;  // null when there is none
        u16 width = 0;          // the picture's own size
        u16 height = 0;
        u16 textureWidth = 0;   // the texture's size; filled for the base record only
        u16 textureHeight = 0;
    };

    // Parameters of an effect, passed to setEffect by pointer to this base.
    struct EffectParamInterface {
        virtual ~EffectParamInterface() = default;
    };
    // Effects 1 (blur) and 2 (bloom).
    struct BloomParam : EffectParamInterface {
        i32 radius = 0;          // blur radius in pixels, 0..kMaxBlurRadius
        float intensity = 1.0f;  // glow strength: a factor 0..1 on the drawing alpha
    };
    // Effect 3 (grayscale).
    struct GrayScaleParam : EffectParamInterface {
        bool inPlace = false;  // true: the base texture itself is turned gray
    };

    // The result of lock: the first locked pixel (ARGB words), the row pitch in pixels and the
    // locked rectangle.
    struct LockedRect {
        u32* bits = nullptr;
        i32 pitch = 0;
        aRect16 rect;
    };

    // Effect numbers.
    static constexpr i32 kEffectNone = 0;
    static constexpr i32 kEffectBlur = 1;
    static constexpr i32 kEffectBloom = 2;
    static constexpr i32 kEffectGrayScale = 3;
    // The widest blur: a larger (or negative) radius builds no blur texture and logs the
    // blur-texture failure, so a radius from data never drives an absurd allocation.
    static constexpr i32 kMaxBlurRadius = 256;
    // The largest image file read (64 MiB): a picture of 4096 x 4096 in uncompressed 32-bit
    // BMP, beyond the largest texture the game draws; a larger file is refused unread.
    static constexpr u64 kMaxFileBytes = u64{64} << 20;

    // Whether a picture loaded from a file keeps a copy of its pixels in memory beside the
    // device's: Kept for pictures something reads back (hit tests, alpha scans, painting).
    enum class CpuCopy : u8 { Dropped, Kept };

    // The pixels of one band of rows of a load (a 1024-pixel-wide picture loads 64 rows a piece).
    static constexpr int kPiecePixels = 1 << 16;

    // Results of the texture loaders: 0 on success, else one of these.
    static constexpr int kLoadNoData = -1;        // the file could not be read or is empty
    static constexpr int kLoadNotAnImage = -2;    // the bytes are no image the decoders read
    static constexpr int kLoadTooLarge = -3;      // larger than the device's textures may be
    static constexpr int kLoadNoTexture = -4;     // the device made no texture
    // The short reason logged for a loader result ("not an image" and so on).
    static const char* loadErrorText(int code);

    class SharedData;

    // An empty image: no file name, no texture.
    aImage();
    // Loads the file (an alias name or a real path) at once into a texture of the graph server's
    // mode format (format32 when it runs HiColor, else format16; Unknown keeps the file's own
    // pixels but then reads 0 from getPixel and cannot be locked), with a CPU copy when asked. A
    // failed load is logged and leaves an image without texture.
    aImage(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32,
        CpuCopy cpuCopy = CpuCopy::Dropped);
    // Copies share the other's data and show its plain picture (effect 0), whatever it shows.
    aImage(const aImage& other);
    aImage& operator=(const aImage& other);
    ~aImage();

    // Gives this handle a fresh empty shared data of its own when its data holds a texture (the
    // other handles keep the old picture); nothing when there is no texture.
    void detach();
    // detach, then loads the file into this handle's shared data on that graph server (when
    // that data had no texture and was shared, every handle on it gets the new picture).
    // Effect 0; returns the base record.
    TextureInfo* reload(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32,
        CpuCopy cpuCopy = CpuCopy::Dropped);
    // reload in pieces: beginLoad does what reload does before the decoding (the image has no
    // texture until the load is over: it draws nothing and reads 0), then each loadPiece reads
    // the file (the first), decodes the next band of rows and sends it to the device, until it
    // gives true: the picture is complete, or its failure logged as reload logs it. share is set
    // to the part of the picture done, 0 to 1. A loadPiece without a load begun gives true.
    void beginLoad(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32,
        CpuCopy cpuCopy = CpuCopy::Dropped);
    bool loadPiece(float& share);
    // From now on the picture keeps a CPU copy, across reloads too; one dropped is made again
    // from the file now. For a reader that knows it will read the pixels, so that the decode
    // does not fall in the middle of its first read.
    void keepCpuCopy();
    // detach, then makes a blank (all zero) A8R8G8B8 texture of the size. Effect 0.
    void createBlank(aGraphServer& graph, int width, int height);

    // Locks the rectangle of the base texture (the whole picture without one) for direct pixel
    // access. False, with a log line, unless the mode format is A8R8G8B8 ("Image format !=
    // A8R8G8B8, lock failed!") and there is a texture holding the rectangle ("Image lock
    // failed!"). Changes reach the screen at unlock.
    bool lock(LockedRect& out, const aRect16* rect, bool readOnly);
    // Ends the locks: sends the pixels changed through writable locks to the device.
    void unlock();
    // The base texture's pixel at (x, y) as ARGB, converted from the mode format (16-bit pixels
    // come back with zero low bits). 0 without texture, outside it, or in the Unknown format.
    u32 getPixel(int x, int y) const;

    // The picture size of the shown texture (the blur picture is larger by the radius on each
    // side); 0 without texture.
    u16 width() const { return m_current->width; }
    u16 height() const { return m_current->height; }
    // The base texture's own size (divide by it for texture coordinates).
    u16 textureWidth() const;
    u16 textureHeight() const;
    // The base texture, or null.
    platform::Texture* texture() const;
    // The graph server the picture was made on, or null for an image never loaded.
    aGraphServer* graphServer() const;
    SharedData& sharedData() const { return *m_shared; }
    // The number of handles on this handle's shared data.
    long shareCount() const { return m_shared.use_count(); }
    i32 effect() const { return m_effect; }
    // The record drawn: the base, blur or gray record of the shared data.
    const TextureInfo* currentTexture() const { return m_current; }

    // Draws the source rectangle (texels) of the shown texture with its top-left corner at the
    // position (null: 0, 0), scaled by scale (null: 1, 1), rotated by angle radians about centre
    // (unscaled source pixels; null: the middle of the source), the colour multiplied into the
    // texels after the graph server's global colour is multiplied into it. part: the source is a
    // piece of a larger picture (frames, glyphs, tiles), so a bloom glow takes the same piece of
    // the blur picture. Draws nothing without texture or for an empty source. Between the graph
    // server's beginScene and endScene.
    void draw(const aVector2* position, const aRect16* source, u32 color = 0xFFFFFFFF,
        const aVector2* scale = nullptr, float angle = 0, const aVector2* centre = nullptr,
        bool part = false) const;
    // The whole shown picture at (x, y).
    void drawAt(float x, float y, u32 color = 0xFFFFFFFF, const aVector2* scale = nullptr, float angle = 0,
        const aVector2* centre = nullptr) const;
    void drawAt(const aVector2& position, u32 color = 0xFFFFFFFF, const aVector2* scale = nullptr,
        float angle = 0, const aVector2* centre = nullptr) const;
    // A piece of the picture at (x, y) (a part, for the bloom glow).
    void drawRectAt(i16 x, i16 y, const aRect16* source, u32 color = 0xFFFFFFFF,
        const aVector2* scale = nullptr, float angle = 0, const aVector2* centre = nullptr) const;

    // Chooses the effect of this handle: 0 the plain picture (false when there is no texture),
    // 1 blur and 2 bloom (params: a BloomParam whose radius rebuilds the shared blur picture and,
    // for bloom, whose intensity is kept; null keeps what was set), 3 grayscale (params: a
    // GrayScaleParam, in place or a separate gray picture; null: separate). Another number is
    // only stored and draws the shown texture. True except for 0 without texture.
    bool setEffect(i32 effect, const EffectParamInterface* params = nullptr);

    // Pixel arithmetic, also used by the sprite, font and video code and by tests.

    // A stored pixel of the format (in the low bits) as ARGB; 0 for formats other than
    // A8R8G8B8, R5G6B5, A1R5G5B5 and A4R4G4B4.
    static u32 pixelToArgb(PixelFormat format, u32 stored);
    // ARGB as a stored pixel of the format (bits truncated); 0 for other formats.
    static u32 argbToPixel(PixelFormat format, u32 argb);
    // True for the four formats the pixel code converts.
    static bool isPixelFormatSupported(PixelFormat format);
    // The gray of an ARGB pixel: alpha kept, each colour (R + G + B) / 3.
    static u32 grayPixel(u32 argb);
    // Stack Blur of ARGB pixels in place, each channel separately: along rows, then along
    // columns, every pixel becomes the sum over i = -r..r of (r + 1 - |i|) times the pixel at
    // i (positions clamped to the area), divided by (r + 1)^2 and truncated.
    static void stackBlur(u32* argb, int width, int height, int radius);
    // The colour draw sends: each channel of colour times the same channel of the global
    // colour (A, R, G, B, each 0..255), divided by 255 and truncated.
    static u32 modulateColor(u32 color, const i32 globalColor[4]);
    // The four corners (top-left, top-right, bottom-right, bottom-left) of a sprite draw: the
    // source rectangle (texels of a texture of the size) scaled, rotated by angle about centre
    // (in scaled pixels), then moved by translation; every corner takes the colour.
    static void spriteQuad(int sourceX, int sourceY, int sourceWidth, int sourceHeight, int textureWidth,
        int textureHeight, aVector2 scale, aVector2 centre, float angle, aVector2 translation, u32 color,
        platform::Vertex corners[4]);

    // Decoding of image files, without a device.

    // The bytes start like a JNG file (0x8B 'J' 'N' 'G'); fewer than 4 bytes never do.
    static bool isJng(const u8* data, std::size_t size);
    // Decodes an image file held in memory into ARGB pixels: JNG through libmng, the rest
    // through the image decoder. 0, or kLoadNotAnImage, or kLoadTooLarge when a side is larger
    // than maxSide (refused from the file's header, before any pixel is allocated).
    static int decodeFileData(const u8* data, std::size_t size, int maxSide, platform::DecodedImage& out);
    // The JNG half of decodeFileData. Logs "aImage::createFromMNG - mnglib init/read error!"
    // when libmng cannot read the data.
    static int decodeJng(const u8* data, std::size_t size, int maxSide, platform::DecodedImage& out);

    // Every live shared data, in creation order. A graph server walks it to release and reload
    // the textures it made; it may also empty it (entries are dropped, the shared data
    // untouched).
    static std::vector<SharedData*> ms_SharedList;

private:
    void release();
    void drawSprite(const platform::Texture* texture, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
        aVector2 scale, aVector2 centre, float angle, aVector2 translation, u32 color) const;

    std::shared_ptr<SharedData> m_shared;  // never null
    TextureInfo* m_current;                // a record of *m_shared
    i32 m_effect = kEffectNone;
};

// What every handle on one picture shares: the textures, the file name and formats, the effect
// parameters. Made by aImage; the graph server uses releaseTextures and loadTexture.
class aImage::SharedData {
public:
    // An empty shared data: no name, formats Unknown, no graph server, nothing loaded. Enters
    // the registry.
    SharedData();
    // Stores the graph server, the name and formats, enters the registry and loads the texture.
    SharedData(aGraphServer& graph, const std::string& fileName, PixelFormat format16, PixelFormat format32);
    // Releases everything and leaves the registry.
    ~SharedData();
    SharedData(const SharedData&) = delete;
    SharedData& operator=(const SharedData&) = delete;

    // The format textures are made in now: format32 in the graph server's HiColor mode, else
    // format16.
    PixelFormat modeFormat() const;
    // The largest picture side a texture may have: the device's limit, at most 65535.
    int maxTextureSide() const;

    // (Re)creates the base texture from the file, or the blank texture once, on the graph
    // server, and rebuilds the effect textures in use. Failures (no graph server among them) are
    // logged and leave the base texture null.
    void loadTexture();
    // deleteAll false (before the device reloads): a shared data with a file name lets go of its
    // three textures, to be recreated by loadTexture; a blank one keeps its pixels. deleteAll
    // true: releases the textures and the effect parameters.
    void releaseTextures(bool deleteAll);
    // Builds the blur picture of radius r: the base picture with a transparent gray border of r
    // pixels, blurred. Nothing when r is the radius built already or when there is no base
    // texture; a radius outside 0..kMaxBlurRadius, or a picture too large for the device, is
    // logged as "aImage: Failed create empty texture for blur".
    void makeBlurTexture(i32 radius);
    // Builds the gray picture ((R + G + B) / 3 per pixel, alpha kept), or grays the base texture
    // itself in place. Nothing without base texture, or when a separate gray picture exists.
    void makeGrayTexture(bool inPlace);
    // Starts loadTexture's work without decoding: the piece-by-piece loads of loadPiece follow
    // (the effects in use are rebuilt when the last one is over).
    void beginLoadTexture();
    // The next piece of the load begun; true when none is left (also when none was begun).
    bool loadTexturePiece(float& share);
    // The base texture's CPU copy, made again from the file when it was dropped (the picture
    // keeps it from then on); null without base texture. A file that no longer decodes to the
    // same size leaves a copy of zeros, and says so in the log.
    u8* baseCpuCopy();
    // The picture keeps a CPU copy when it is loaded from now on.
    bool keepsCpuCopy() const { return m_keepCpuCopy; }
    void setKeepCpuCopy(bool keep) { m_keepCpuCopy = keep; }

    // Pixel access while an effect texture is built: the texture of lockTexture is read and
    // written as ARGB through the format it was locked with (reads 0 and writes nothing in a
    // format the pixel code does not convert, or when the texture is in another format).
    void lockTexture(platform::Texture* texture, PixelFormat format);
    u32 readLockedPixel(int x, int y) const;
    void writeLockedPixel(int x, int y, u32 argb);

    BloomParam* bloomParam() const { return static_cast<BloomParam*>(effectParams[kEffectBloom].get()); }
    GrayScaleParam* grayScaleParam() const
    {
        return static_cast<GrayScaleParam*>(effectParams[kEffectGrayScale].get());
    }

    // Effect numbers whose parameters exist, in the order they were asked for (at most one of
    // 1 and 2, and 3); replayed after every load.
    std::vector<i32> effectsInUse;
    TextureInfo base, blur, gray;
    // Indexed by effect number: [2] the BloomParam of effects 1 and 2, [3] the GrayScaleParam.
    std::unique_ptr<EffectParamInterface> effectParams[4];
    // The graph server whose device holds the textures; null until the first load.
    aGraphServer* graph = nullptr;
    PixelFormat format16 = PixelFormat::Unknown;
    PixelFormat format32 = PixelFormat::Unknown;
    std::string fileName;  // empty for an empty or blank image
    i32 blankWidth = 0, blankHeight = 0;
    bool blankCreated = false;

private:
    friend class aImage;
    struct PendingLoad;
    // The end of a load: the base record from the texture made (null after a failure, logged
    // with the loader's result), and the effects in use rebuilt.
    void finishLoad(std::unique_ptr<platform::Texture> texture, int result, int width, int height);

    bool m_keepCpuCopy = false;
    // The load under way, between beginLoadTexture and its last piece.
    std::unique_ptr<PendingLoad> m_load;
    // Work fields of readLockedPixel and writeLockedPixel.
    u8* m_lockedPixels = nullptr;
    int m_lockedPitch = 0;       // bytes
    int m_lockedWidth = 0, m_lockedHeight = 0;
    PixelFormat m_lockedFormat = PixelFormat::Unknown;
    // The part of the base texture changed through writable locks, sent at unlock.
    bool m_dirty = false;
    int m_dirtyLeft = 0, m_dirtyTop = 0, m_dirtyRight = 0, m_dirtyBottom = 0;
};
