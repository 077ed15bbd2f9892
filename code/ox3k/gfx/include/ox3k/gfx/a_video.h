// aTheoraVideo: plays the Theora stream of an Ogg file into a texture, frame by frame at the
// video's own frame rate, and draws that texture like any image. Sound is not played.
//
// Videos are read from plain files (the name is an alias name, resolved by the file server and
// matched on disk without ASCII case), never from archives: they must lie in plain folders. The
// file is read in 8 KB chunks as frames are needed. Each decoded frame is converted from Y'CbCr
// (4:2:0, 4:2:2 or 4:4:4, as the stream declares) to A8R8G8B8 with integer arithmetic and copied
// into a blank texture of the stream's encoded size.
//
// Main thread only: the critical section it derives from is never taken.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/files.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_critical_section.h"
#include "ox3k/util/a_rect16.h"

#include <memory>
#include <string>
#include <vector>

class aTheoraVideo : public aCriticalSection {
public:
    // The largest encoded width or height a video may declare. A larger one is refused from the
    // stream's first header, before the decoder or the texture allocates anything for it.
    static constexpr unsigned kMaxSide = 4096;
    // The most bytes read while looking for the stream's headers. Real headers take a few
    // kilobytes; a file that has not given them by then is refused (logged), so one that never
    // ends cannot hold the program.
    static constexpr std::size_t kMaxHeaderBytes = std::size_t{16} << 20;
    // The most bytes read while looking for the next frame's packet. A frame takes a few
    // kilobytes; a video that has not given one by then (a tail of zeros, bytes of no stream) is
    // stopped (logged), so no update reads more than this and one chunk.
    static constexpr std::size_t kMaxPacketBytes = std::size_t{16} << 20;

    // How the two chroma planes are sampled against the luma plane, as the stream's header
    // declares: half the width and height (4:2:0), half the width (4:2:2), or every pixel (4:4:4).
    enum class Subsampling { Yuv420, Yuv422, Yuv444 };

    // A decoded picture as the decoder hands it out: a luma plane and two chroma planes of the
    // size its subsampling gives (halves rounded up), each row stride bytes after the previous one.
    struct Picture {
        const u8* y = nullptr;
        const u8* u = nullptr;
        const u8* v = nullptr;
        int yWidth = 0, yHeight = 0, yStride = 0;
        int uvWidth = 0, uvHeight = 0, uvStride = 0;
        Subsampling subsampling = Subsampling::Yuv420;
    };

    // Closed: no file, an empty texture. Frames become textures of the graph server.
    explicit aTheoraVideo(aGraphServer& graph);
    ~aTheoraVideo() override;
    aTheoraVideo(const aTheoraVideo&) = delete;
    aTheoraVideo& operator=(const aTheoraVideo&) = delete;

    // Closes any open video, then opens the file and reads the stream's headers. On success the
    // texture is a blank picture of the encoded size and the first update shows the first frame
    // at once; loop makes the video start again from its first frame at the end of the file.
    // False, leaving the object closed, when the file cannot be opened or is not a regular file
    // (a FIFO, a device; found out without waiting on it), logged as "File open error!
    // (<file>)"; when its first kMaxHeaderBytes hold no complete headers (logged as
    // "aTheoraVideo::open(<file>) no stream headers in the first <n> bytes, refused"); or when it
    // holds no readable Theora stream of at most kMaxSide by kMaxSide (an empty, cut or foreign
    // file; logged as "aTheoraVideo::open(<file>) no readable Theora stream, refused").
    bool open(const std::string& fileName, bool loop);
    // Closes the file; the texture keeps the last frame shown.
    void close();
    // Advances the video by dt seconds: when a frame is due, decodes exactly one (a late caller
    // drops the backlog rather than racing to catch up) and copies it into the texture. At the
    // end of the file a looping video starts again, keeping its decoder (a warm loop allocates
    // nothing); another closes, keeping its last frame. A file that ends without the stream's
    // end mark logs "aTheoraVideo::update(<file>) the file ends inside the stream, cut short"
    // once per open. When kMaxPacketBytes hold no packet of the stream, the video closes, logging
    // "aTheoraVideo::update(<file>) no frame in the next <n> bytes, stopped".
    void update(float dt);
    // Draws the texture at (x, y): the whole picture without a source rectangle, else that part
    // of it (at x and y cut to whole pixels). Between the graph server's beginScene and endScene.
    void draw(float x, float y, u32 color = 0xFFFFFFFF, const aRect16* source = nullptr,
        const aVector2* scale = nullptr, float angle = 0, const aVector2* centre = nullptr) const;
    // The stream's encoded picture size (multiples of 16); 0 while nothing is open.
    unsigned getWidth() const;
    unsigned getHeight() const;
    // A video is open (it plays on with each update).
    bool isOpen() const { return m_file != nullptr; }
    // The texture the frames are copied into.
    const aImage& getTexture() const { return m_texture; }

    // Converts a picture into A8R8G8B8 pixels (the bytes B, G, R, 255 per pixel, rows packed at
    // yWidth x 4 bytes), resizing pixels to fit. False, leaving pixels untouched, for a picture
    // that is absent, empty, larger than kMaxSide, or whose planes are smaller than its size and
    // subsampling need.
    static bool convertPicture(const Picture& picture, std::vector<u8>& pixels);

private:
    struct Decoder;

    enum class Headers { Read, NoStream, TooLong };
    Headers readHeaders();
    std::size_t readChunk();
    // A search (for the headers, for the next packet) reads through these: 0 at the end of the
    // file, and once the search has read budget bytes (m_searchSpent then set).
    void startSearch();
    std::size_t readChunkWithin(std::size_t budget);
    bool nextPacket();
    bool decodeFrame();
    void copyToTexture();
    void clearDecoder();
    void closeFile();

    aGraphServer& m_graph;
    std::unique_ptr<Decoder> m_decoder;  // never null
    platform::StdioFile m_file;
    std::string m_fileName;  // as given to open, for the log
    bool m_loop = false;
    bool m_cutReported = false;  // the open file's missing end was logged
    std::size_t m_searchRead = 0;  // bytes the search under way has read
    bool m_searchSpent = false;    // it stopped at its budget
    aImage m_texture;
    // The last converted frame, m_pixelWidth x m_pixelHeight; empty until the first picture
    // after an open.
    std::vector<u8> m_pixels;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    float m_frameTime = 0;  // seconds per frame
    float m_elapsed = 0;    // seconds since the last decoded frame
};
