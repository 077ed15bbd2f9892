#include "ox3k/gfx/a_video.h"

#include "ox3k/util/a_log.h"
#include "allocation_counter.h"
#include "child_process.h"
#include "fifo.h"
#include "frame_fixture.h"
#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Conversion of single pixels and small pictures

// The bytes B, G, R, A of a converted pixel as one ARGB word.
u32 argbAt(const std::vector<u8>& pixels, std::size_t index)
{
    const u8* p = pixels.data() + index * 4;
    return static_cast<u32>(p[3]) << 24 | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0];
}

u32 convertOne(u8 y, u8 u, u8 v)
{
    aTheoraVideo::Picture picture;
    picture.y = &y;
    picture.u = &u;
    picture.v = &v;
    picture.yWidth = picture.yHeight = picture.yStride = 1;
    picture.uvWidth = picture.uvHeight = picture.uvStride = 1;
    std::vector<u8> pixels;
    EXPECT_TRUE(aTheoraVideo::convertPicture(picture, pixels));
    EXPECT_EQ(pixels.size(), 4u);
    return pixels.size() == 4 ? argbAt(pixels, 0) : 0;
}

TEST(VideoConversion, SinglePixelsFollowTheFixedPointTables)
{
    // R = Y + floor((dV x 113443 + 32768) / 65536), G = Y - floor((dU x 22020 + 32768) / 65536)
    // - floor((dV x 45744 + 32768) / 65536), B = Y + floor((dU x 113508 + 32768) / 65536), with
    // dU = U - 128, dV = V - 128, each clamped to 0..255; alpha is always 255.
    struct Case {
        u8 y, u, v;
        u32 argb;
    };
    const Case cases[] = {
        {128, 128, 128, 0xFF808080},  // neutral chroma: grey at the luma
        {16, 128, 128, 0xFF101010},
        {250, 128, 255, 0xFFFFA1FA},  // red 250 + 220 clamps to 255; green 250 - 89
        {0, 0, 0, 0xFF008400},        // red and blue clamp to 0; green 0 + 43 + 89
        {255, 255, 255, 0xFFFF7BFF},  // green 255 - 43 - 89
        {100, 200, 50, 0xFF0082E1},   // the tables round down: red 100 - 135, green 100 - 24 + 54, blue 100 + 125
        {235, 0, 255, 0xFFFFBD0D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertOne(c.y, c.u, c.v), c.argb) << int(c.y) << " " << int(c.u) << " " << int(c.v);
}

TEST(VideoConversion, ChromaIsSharedByEachTwoByTwoBlockAndStridesAreHonoured)
{
    // A 3x3 luma picture with 2x2 chroma; every plane has two bytes of padding per row.
    const u8 luma[] = {10, 20, 30, 0, 0, 40, 50, 60, 0, 0, 70, 80, 90, 0, 0};
    const u8 blue[] = {128, 200, 0, 0, 128, 128, 0, 0};  // chroma rows: [128 200] [128 128]
    const u8 red[] = {128, 128, 0, 0, 50, 128, 0, 0};    // chroma rows: [128 128] [50 128]
    aTheoraVideo::Picture picture{luma, blue, red, 3, 3, 5, 2, 2, 4};
    std::vector<u8> pixels;
    ASSERT_TRUE(aTheoraVideo::convertPicture(picture, pixels));
    ASSERT_EQ(pixels.size(), 3u * 3u * 4u);
    // Blue from U 200: +125; green from U 200: -24; red from V 50: -135; green from V 50: +54.
    const u32 expected[] = {
        0xFF0A0A0A, 0xFF141414, 0xFF1E069B,  // column 2 takes the second chroma column
        0xFF282828, 0xFF323232, 0xFF3C24B9,
        0xFF007C46, 0xFF008650, 0xFF5A5A5A,  // row 2 takes the second chroma row
    };
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(argbAt(pixels, i), expected[i]) << i;

    // The buffer follows the picture's size.
    picture.yWidth = picture.yHeight = 1;
    ASSERT_TRUE(aTheoraVideo::convertPicture(picture, pixels));
    EXPECT_EQ(pixels.size(), 4u);
}

TEST(VideoConversion, EachSubsamplingTakesChromaFromItsOwnSample)
{
    // A 4x2 luma picture; each chroma sample of a plane differs, so a pixel that takes another
    // pixel's chroma shows. Chroma planes hold 4x2 samples (rows 4 apart) whatever the
    // subsampling uses of them.
    const u8 luma[] = {60, 70, 80, 90, 100, 110, 120, 130};
    const u8 blue[] = {20, 60, 100, 140, 180, 220, 240, 0};
    const u8 red[] = {230, 190, 150, 110, 70, 30, 10, 250};
    struct Case {
        aTheoraVideo::Subsampling subsampling;
        int uvWidth, uvHeight, shiftX, shiftY;
    };
    const Case cases[] = {
        {aTheoraVideo::Subsampling::Yuv420, 2, 1, 1, 1},
        {aTheoraVideo::Subsampling::Yuv422, 2, 2, 1, 0},
        {aTheoraVideo::Subsampling::Yuv444, 4, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const aTheoraVideo::Picture picture{luma, blue, red, 4, 2, 4, c.uvWidth, c.uvHeight, 4, c.subsampling};
        std::vector<u8> pixels;
        ASSERT_TRUE(aTheoraVideo::convertPicture(picture, pixels)) << c.shiftX << c.shiftY;
        ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 4; ++j) {
                const int chroma = (i >> c.shiftY) * 4 + (j >> c.shiftX);
                EXPECT_EQ(argbAt(pixels, static_cast<std::size_t>(i * 4 + j)), convertOne(luma[i * 4 + j], blue[chroma], red[chroma]))
                    << "subsampling " << c.shiftX << c.shiftY << " pixel " << j << "," << i;
            }
        }
        // Chroma planes smaller than the subsampling needs are refused.
        aTheoraVideo::Picture small = picture;
        (c.shiftX == 0 ? small.uvWidth : small.uvHeight) -= 1;
        EXPECT_FALSE(aTheoraVideo::convertPicture(small, pixels)) << c.shiftX << c.shiftY;
    }
}

TEST(VideoConversion, PicturesThatDoNotHoldTheirSizeAreRefusedUntouched)
{
    static u8 plane[64] = {};
    const aTheoraVideo::Picture good{plane, plane, plane, 4, 4, 4, 2, 2, 2};
    struct Case {
        const char* what;
        aTheoraVideo::Picture picture;
    };
    auto with = [&](auto change) {
        aTheoraVideo::Picture p = good;
        change(p);
        return p;
    };
    const Case cases[] = {
        {"no picture", aTheoraVideo::Picture{}},
        {"no luma", with([](auto& p) { p.y = nullptr; })},
        {"no chroma", with([](auto& p) { p.v = nullptr; })},
        {"zero width", with([](auto& p) { p.yWidth = 0; })},
        {"negative height", with([](auto& p) { p.yHeight = -4; })},
        {"luma stride below width", with([](auto& p) { p.yStride = 3; })},
        {"chroma too narrow", with([](auto& p) { p.uvWidth = 1; })},
        {"chroma too short", with([](auto& p) { p.uvHeight = 1; })},
        {"chroma stride below width", with([](auto& p) { p.uvStride = 1; })},
        {"wider than the limit", with([](auto& p) { p.yWidth = p.yStride = 4097; })},
    };
    for (const Case& c : cases) {
        std::vector<u8> pixels(12, 7);
        EXPECT_FALSE(aTheoraVideo::convertPicture(c.picture, pixels)) << c.what;
        EXPECT_EQ(pixels, std::vector<u8>(12, 7)) << c.what;
    }
    std::vector<u8> pixels;
    EXPECT_TRUE(aTheoraVideo::convertPicture(good, pixels));
    EXPECT_EQ(pixels.size(), 64u);
}

// ---------------------------------------------------------------------------------------------
// Playing files made by the video maker

#ifdef OX3K_VIDEOGEN

// Videos from the maker, made once per test program for each set of arguments.
const std::string& madeVideo(int frames, int width, int height, int fps, const std::string& pixelFormat = "420")
{
    static testing_support::TempDir dir;
    static std::map<std::tuple<int, int, int, int, std::string>, std::string> made;
    const auto key = std::make_tuple(frames, width, height, fps, pixelFormat);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    const std::string path = dir / ("v" + std::to_string(made.size()) + ".ogv");
    testing_support::ChildOptions options;
    options.args = {"--pixel-format", pixelFormat, path, std::to_string(frames), std::to_string(width),
        std::to_string(height), std::to_string(fps)};
    const auto result = testing_support::runChild(OX3K_VIDEOGEN, options);
    EXPECT_TRUE(result.exited && result.exitCode == 0) << result.err;
    return made.emplace(key, path).first->second;
}

// The maker's standard test video: 5 frames of 32x32 at 25 frames per second.
const std::string& shortVideo() { return madeVideo(5, 32, 32, 25); }

std::string bytesOf(const std::string& path)
{
    const auto bytes = testing_support::readFile(path);
    EXPECT_TRUE(bytes.has_value()) << path;
    return bytes.value_or(std::string());
}

// The Ogg pages of a file as (offset, size).
std::vector<std::pair<std::size_t, std::size_t>> oggPages(const std::string& bytes)
{
    std::vector<std::pair<std::size_t, std::size_t>> pages;
    std::size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const std::size_t segments = static_cast<u8>(bytes[at + 26]);
        std::size_t size = 27 + segments;
        for (std::size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i)
            size += static_cast<u8>(bytes[at + 27 + i]);
        pages.emplace_back(at, size);
        at += size;
    }
    return pages;
}

// Stores the Ogg checksum of the page at offset (CRC-32, polynomial 0x04C11DB7, not reflected,
// over the page with its checksum field zeroed).
void resealPage(std::string& bytes, std::size_t offset, std::size_t size)
{
    for (int i = 22; i < 26; ++i)
        bytes[offset + i] = 0;
    u32 crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<u32>(static_cast<u8>(bytes[offset + i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        bytes[offset + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
}

// Big-endian field of the identification header (on the first page, after its one lacing byte).
void setHeaderField(std::string& bytes, std::size_t packetOffset, int byteCount, u32 value)
{
    const std::size_t at = 28 + packetOffset;
    for (int i = 0; i < byteCount; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * (byteCount - 1 - i))) & 0xFF);
}

// The bytes this process has read from files so far (the kernel's count of read calls), or none
// where the kernel does not tell.
std::optional<long long> bytesReadByProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return std::nullopt;
}

using testing_support::LogCapture;

// The frame number the maker painted into the shown picture (its top-left block is a flat gray
// of 32 + 8 x frame), or -1 when that block is not such a gray.
int shownFrame(const aTheoraVideo& video)
{
    const u32 argb = video.getTexture().getPixel(4, 4);
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if ((argb >> 24) != 0xFF || std::abs(r - g) > 3 || std::abs(g - b) > 3 || r < 28)
        return -1;
    const int frame = (r - 32 + 4) / 8;
    return std::abs(r - (32 + 8 * frame)) <= 3 ? frame : -1;
}

class VideoTest : public testing_support::FrameTest {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir / name;
        testing_support::writeFile(path, bytes);
        return path;
    }
    u32 screen(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
};

TEST_F(VideoTest, OpensAtTheEncodedSizeAndShowsTheFirstFrameAtTheFirstUpdate)
{
    struct Case {
        int width, height;
        unsigned encodedWidth, encodedHeight;
    };
    const Case cases[] = {{32, 32, 32, 32}, {40, 24, 48, 32}};
    for (const Case& c : cases) {
        aTheoraVideo video(gs);
        ASSERT_TRUE(video.open(madeVideo(3, c.width, c.height, 15), false));
        EXPECT_TRUE(video.isOpen());
        EXPECT_EQ(video.getWidth(), c.encodedWidth);
        EXPECT_EQ(video.getHeight(), c.encodedHeight);
        EXPECT_EQ(video.getTexture().width(), c.encodedWidth);
        EXPECT_EQ(video.getTexture().height(), c.encodedHeight);
        EXPECT_EQ(video.getTexture().getPixel(4, 4), 0u);  // blank until a frame is decoded
        video.update(0);
        EXPECT_EQ(shownFrame(video), 0) << c.width;
    }
}

TEST_F(VideoTest, DecodesOneFramePerUpdateAtTheVideosFrameRate)
{
    aTheoraVideo video(gs);
    ASSERT_TRUE(video.open(shortVideo(), false));  // 25 frames per second: 0.04 s per frame
    struct Step {
        float dt;
        int frame;
    };
    const Step steps[] = {
        {0.016f, 0},  // the first frame comes at once (elapsed 0.056, 0.016 left)
        {0.016f, 0},  // 0.032
        {0.016f, 1},  // 0.048: the next frame, 0.008 left
        {1.0f, 2},    // a long frame still decodes one frame only; the backlog is dropped
        {0.0f, 2},
        {0.04f, 3},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        video.update(steps[i].dt);
        EXPECT_EQ(shownFrame(video), steps[i].frame) << "step " << i;
    }
}

TEST_F(VideoTest, ALoopingVideoStartsAgainAndAnotherEndsKeepingItsLastFrame)
{
    for (const bool loop : {true, false}) {
        LogCapture log;  // a whole video ends without a word
        aTheoraVideo video(gs);
        ASSERT_TRUE(video.open(shortVideo(), loop));
        std::vector<int> shown;
        for (int i = 0; i < 12; ++i) {
            video.update(0.04f);
            shown.push_back(shownFrame(video));
        }
        if (loop) {
            EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
            EXPECT_TRUE(video.isOpen());
            EXPECT_EQ(video.getWidth(), 32u);
        } else {
            EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4}));
            EXPECT_FALSE(video.isOpen());
            EXPECT_EQ(video.getWidth(), 0u);
            EXPECT_EQ(video.getTexture().width(), 32);  // the texture still draws
        }
        EXPECT_TRUE(log.messages().empty()) << loop;
    }
}

TEST_F(VideoTest, ThePictureReachesTheTextureAndIsDrawnFromIt)
{
    aTheoraVideo video(gs);
    ASSERT_TRUE(video.open(madeVideo(1, 48, 32, 15), false));
    video.update(0);
    const aImage& texture = video.getTexture();
    EXPECT_EQ(texture.graphServer(), &gs);  // frames become textures of the video's graph server
    ASSERT_EQ(texture.width(), 48);
    int ball = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 48; ++x) {
            const u32 argb = texture.getPixel(x, y);
            EXPECT_EQ(argb >> 24, 0xFFu) << x << "," << y;
            const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
            if (r > 215 && g > 185 && b < 110)  // the maker's yellow ball (250, 220, 60)
                ++ball;
        }
    }
    EXPECT_GT(ball, 30);

    video.draw(8, 6);
    const aRect16 piece{16, 8, 8, 4};
    video.draw(30, 40, 0xFFFFFFFF, &piece);
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 4}, {20, 10}, {47, 31}})
        EXPECT_EQ(screen(8 + x, 6 + y) & 0xFFFFFF, texture.getPixel(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(screen(30, 40) & 0xFFFFFF, texture.getPixel(16, 8) & 0xFFFFFF);
    EXPECT_EQ(screen(37, 43) & 0xFFFFFF, texture.getPixel(23, 11) & 0xFFFFFF);
    EXPECT_EQ(screen(38, 43) & 0xFFFFFF, 0u);
}

TEST_F(VideoTest, EveryPixelFormatShowsTheColoursOfItsPicture)
{
    // The maker paints the same frames whatever the chroma sampling; decoded, they must agree
    // with the 4:2:0 picture except where the coarser chroma blurs an edge (the ball's rim).
    const auto frame = [&](const std::string& format) {
        aTheoraVideo video(gs);
        EXPECT_TRUE(video.open(madeVideo(3, 64, 48, 15, format), false)) << format;
        video.update(0);
        video.update(1);  // the second frame: the ball has moved off the middle
        std::vector<u32> pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(video.getTexture().getPixel(x, y));
        return pixels;
    };
    const std::vector<u32> reference = frame("420");
    ASSERT_EQ(reference.size(), 64u * 48u);
    for (const std::string format : {"422", "444"}) {
        const std::vector<u32> pixels = frame(format);
        ASSERT_EQ(pixels.size(), reference.size());
        // Read with the wrong sampling, most pixels are far off (a mean error of 35 and more).
        int far = 0;
        long error = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) - static_cast<int>((reference[i] >> shift) & 0xFF));
                error += d;
                worst = std::max(worst, d);
            }
            far += worst > 24 ? 1 : 0;
        }
        EXPECT_LT(far, static_cast<int>(pixels.size() / 20)) << format;
        EXPECT_LT(static_cast<double>(error) / (3.0 * static_cast<double>(pixels.size())), 6.0) << format;
    }
}

TEST_F(VideoTest, OpeningAnotherVideoTakesItsSize)
{
    aTheoraVideo video(gs);
    ASSERT_TRUE(video.open(madeVideo(3, 64, 48, 15), true));
    video.update(0);
    video.update(1);
    EXPECT_EQ(shownFrame(video), 1);
    ASSERT_TRUE(video.open(madeVideo(3, 16, 16, 15), false));
    EXPECT_EQ(video.getWidth(), 16u);
    EXPECT_EQ(video.getTexture().width(), 16);
    EXPECT_EQ(video.getTexture().height(), 16);
    video.update(0);
    EXPECT_EQ(shownFrame(video), 0);
    ASSERT_TRUE(video.open(madeVideo(3, 64, 48, 15), false));
    video.update(0);
    video.update(1);
    EXPECT_EQ(shownFrame(video), 1);
    EXPECT_EQ(video.getTexture().width(), 64);
}

TEST_F(VideoTest, FilesThatCannotBePlayedAreRefusedWithALogLineNamingThem)
{
    const std::string good = bytesOf(shortVideo());
    const auto pages = oggPages(good);
    ASSERT_GE(pages.size(), 3u);
    const std::size_t headersEnd = pages[1].first + pages[1].second;  // identification; comment and setup

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string noise(6000, '\0');
    std::minstd_rand random(14);
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    const Case cases[] = {
        {"empty", ""},
        {"not Ogg", std::string(20000, 'x')},
        {"random bytes", noise},
        {"the first half", good.substr(0, good.size() / 2)},
        {"cut in the first page", good.substr(0, 40)},
        {"cut after the first page", good.substr(0, pages[0].second)},
        {"cut in the setup header", good.substr(0, headersEnd - 10)},
        {"no beginning page", good.substr(pages[0].second)},
        {"first page damaged", [&] {
             std::string b = good;
             b[40] ^= 0x55;  // the checksum no longer matches: the page is skipped
             return b;
         }()},
    };
    for (const Case& c : cases) {
        LogCapture log;
        aTheoraVideo video(gs);
        const std::string path = write("bad.ogv", c.bytes);
        EXPECT_FALSE(video.open(path, true)) << c.what;
        EXPECT_FALSE(video.isOpen()) << c.what;
        EXPECT_EQ(video.getWidth(), 0u) << c.what;
        video.update(1);
        EXPECT_EQ(log.messages(), std::vector<std::string>{"aTheoraVideo::open(" + path + ") no readable Theora stream, refused"})
            << c.what;
    }
}

TEST_F(VideoTest, AMissingFileLogsTheOpenError)
{
    LogCapture log;
    aTheoraVideo video(gs);
    const std::string path = dir / "missing.ogv";
    EXPECT_FALSE(video.open(path, true));
    EXPECT_FALSE(video.isOpen());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"File open error! (" + path + ")"});
}

TEST_F(VideoTest, AFifoOrADeviceInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    testing_support::Fifo fifo(dir / "intro.ogv");
    ASSERT_TRUE(fifo.made());
    for (const std::string& path : {fifo.path(), std::string("/dev/null")}) {
        LogCapture log;
        aTheoraVideo video(gs);
        bool opened = true;
        EXPECT_TRUE(fifo.returnsPromptly([&] { opened = video.open(path, true); })) << path;
        EXPECT_FALSE(opened) << path;
        EXPECT_FALSE(video.isOpen()) << path;
        EXPECT_EQ(log.messages(), std::vector<std::string>{"File open error! (" + path + ")"}) << path;
    }
}

TEST_F(VideoTest, AFileWithoutHeadersInItsFirstBytesIsRefusedWithALogLine)
{
    // Files that do not end stand refused in the open: they are cut here at a little more than
    // the bytes the header search may read. Junk where the first page belongs, then junk after
    // the identification page where the other headers belong.
    const std::string good = bytesOf(shortVideo());
    const auto pages = oggPages(good);
    ASSERT_GE(pages.size(), 2u);
    struct Case {
        const char* what;
        std::string start;
    };
    const Case cases[] = {
        {"no page at all", std::string(1000, 'x')},
        {"only the first page", good.substr(0, pages[0].second)},
    };
    for (const Case& c : cases) {
        const std::string path = write("endless.ogv", c.start);
        std::filesystem::resize_file(path, aTheoraVideo::kMaxHeaderBytes + 100000);  // zero bytes
        LogCapture log;
        aTheoraVideo video(gs);
        EXPECT_FALSE(video.open(path, true)) << c.what;
        EXPECT_FALSE(video.isOpen()) << c.what;
        EXPECT_EQ(log.messages(),
            std::vector<std::string>{"aTheoraVideo::open(" + path + ") no stream headers in the first "
                + std::to_string(aTheoraVideo::kMaxHeaderBytes) + " bytes, refused"})
            << c.what;
    }
    // Headers complete within the budget open, whatever follows them.
    const std::string path = write("long.ogv", good);
    std::filesystem::resize_file(path, aTheoraVideo::kMaxHeaderBytes + 100000);
    aTheoraVideo video(gs);
    EXPECT_TRUE(video.open(path, false));
}

TEST_F(VideoTest, AnEndlessTailOfZerosCostsABoundedReadAndEndsInALogLine)
{
    // A preallocated or half-written file: what was written, then zeros up to 100 GB. The file
    // is sparse, so it costs nothing on disk.
    const std::string good = bytesOf(shortVideo());
    const auto pages = oggPages(good);
    ASSERT_GE(pages.size(), 3u);
    const std::size_t headersEnd = pages[1].first + pages[1].second;
    constexpr std::uintmax_t kSize = std::uintmax_t{100} << 30;
    constexpr long long kChunk = 8192;
    struct Case {
        const char* what;
        std::string start;
        bool opens;
        std::vector<int> shown;  // by updates of a whole second until the video stops
    };
    const Case cases[] = {
        {"nothing written", "", false, {}},
        {"the headers written", good.substr(0, headersEnd), true, {-1}},
        {"the whole video written", good, true, {0, 1, 2, 3, 4, 4}},
    };
    for (const bool loop : {false, true}) {
        for (const Case& c : cases) {
            const std::string path = write("endless.ogv", c.start);
            std::filesystem::resize_file(path, kSize);
            LogCapture log;
            aTheoraVideo video(gs);
            const auto before = bytesReadByProcess();
            ASSERT_EQ(video.open(path, loop), c.opens) << c.what;
            std::vector<int> shown;
            for (int i = 0; i < 10 && video.isOpen(); ++i) {
                video.update(1);
                shown.push_back(shownFrame(video));
            }
            const auto after = bytesReadByProcess();
            EXPECT_FALSE(video.isOpen()) << c.what;
            EXPECT_EQ(shown, c.shown) << c.what << " " << loop;
            const std::string logged = c.opens
                ? "aTheoraVideo::update(" + path + ") no frame in the next "
                    + std::to_string(aTheoraVideo::kMaxPacketBytes) + " bytes, stopped"
                : "aTheoraVideo::open(" + path + ") no stream headers in the first "
                    + std::to_string(aTheoraVideo::kMaxHeaderBytes) + " bytes, refused";
            EXPECT_EQ(log.messages(), std::vector<std::string>{logged}) << c.what;
            // What was written, one search's budget past it and a chunk of each search's slack.
            if (before && after) {
                const auto budget = static_cast<long long>(c.opens ? aTheoraVideo::kMaxPacketBytes : aTheoraVideo::kMaxHeaderBytes);
                EXPECT_LE(*after - *before, static_cast<long long>(c.start.size()) + budget + 2 * kChunk) << c.what;
            }
        }
    }
}

TEST_F(VideoTest, HeaderSizesBeyondTheLimitAreRefused)
{
    const std::string good = bytesOf(shortVideo());
    const auto pages = oggPages(good);
    ASSERT_FALSE(pages.empty());
    // Identification header: frame width and height in 16-pixel blocks (16 bits each) at 10 and
    // 12, picture width and height (24 bits each) at 14 and 17, frame rate (32 bits each) at 22.
    struct Case {
        u32 blocksWide, blocksHigh, fpsNumerator;
        bool opens;
    };
    const Case cases[] = {
        {256, 1, 25, true},    // 4096 x 16: at the limit
        {1, 256, 25, true},
        {257, 1, 25, false},   // 4112 pixels wide
        {1, 257, 25, false},
        {4095, 4095, 25, false},
        {2, 2, 0, false},      // no frame rate
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        setHeaderField(bytes, 10, 2, c.blocksWide);
        setHeaderField(bytes, 12, 2, c.blocksHigh);
        setHeaderField(bytes, 14, 3, 16);
        setHeaderField(bytes, 17, 3, 16);
        setHeaderField(bytes, 22, 4, c.fpsNumerator);
        resealPage(bytes, pages[0].first, pages[0].second);
        aTheoraVideo video(gs);
        EXPECT_EQ(video.open(write("size.ogv", bytes), false), c.opens) << c.blocksWide << "x" << c.blocksHigh;
        if (c.opens) {
            EXPECT_EQ(video.getWidth(), c.blocksWide * 16);
            EXPECT_EQ(video.getHeight(), c.blocksHigh * 16);
            video.update(1);  // the 32x32 frames do not fit this stream: bad packets, logged
        } else {
            EXPECT_EQ(video.getTexture().width(), 0);
        }
    }
}

TEST_F(VideoTest, TruncatedVideosPlayWhatTheyHoldThenEndOrLoop)
{
    // Two pages of frames, more than one chunk of 8 KB.
    const std::string good = bytesOf(madeVideo(20, 64, 48, 25));
    const auto pages = oggPages(good);
    ASSERT_GE(pages.size(), 4u);
    ASSERT_GT(good.size(), 8192u);
    const std::size_t headersEnd = pages[1].first + pages[1].second;
    // Each cut file says so once, however often it loops.
    const auto cutShort = [](const std::string& path) {
        return std::vector<std::string>{"aTheoraVideo::update(" + path + ") the file ends inside the stream, cut short"};
    };

    for (const bool loop : {false, true}) {
        // Only headers: nothing to show; a looping video must not rewind for ever.
        {
            LogCapture log;
            aTheoraVideo video(gs);
            const std::string path = write("headers.ogv", good.substr(0, headersEnd));
            ASSERT_TRUE(video.open(path, loop));
            video.update(1);
            EXPECT_FALSE(video.isOpen()) << loop;
            EXPECT_EQ(video.getTexture().getPixel(4, 4), 0u) << loop;  // no picture, no copy
            EXPECT_EQ(log.messages(), cutShort(path)) << loop;
        }
        // Cut inside the last page: the frames before it play, then the video ends or loops.
        {
            LogCapture log;
            aTheoraVideo video(gs);
            const auto& last = pages.back();
            const std::string path = write("cut.ogv", good.substr(0, last.first + last.second / 2));
            ASSERT_TRUE(video.open(path, loop));
            std::vector<int> shown;
            for (int i = 0; i < 40 && video.isOpen(); ++i) {
                video.update(1);
                shown.push_back(shownFrame(video));
            }
            ASSERT_GE(shown.size(), 4u);
            EXPECT_EQ(shown[0], 0);
            EXPECT_GE(*std::max_element(shown.begin(), shown.end()), 3) << loop;
            EXPECT_LT(*std::max_element(shown.begin(), shown.end()), 19) << loop;
            for (std::size_t i = 1; i < shown.size(); ++i)
                EXPECT_TRUE(shown[i] == shown[i - 1] + 1 || shown[i] == (loop ? 0 : shown[i - 1])) << loop << " " << i;
            EXPECT_EQ(video.isOpen(), loop);
            if (loop) {
                EXPECT_GE(std::count(shown.begin(), shown.end(), 0), 3);
            }
            EXPECT_EQ(log.messages(), cutShort(path)) << loop;
        }
    }
}

TEST_F(VideoTest, FramesInTheLastChunkReadWithTheHeadersAreNotLost)
{
    // The whole file fits the first 8 KB read while the headers are looked for.
    const std::string& path = madeVideo(4, 16, 16, 15);
    ASSERT_LT(bytesOf(path).size(), 8192u);
    aTheoraVideo video(gs);
    ASSERT_TRUE(video.open(path, false));
    for (int frame = 0; frame < 4; ++frame) {
        video.update(1);
        EXPECT_EQ(shownFrame(video), frame);
    }
    video.update(1);
    EXPECT_FALSE(video.isOpen());
}

// A menu's looping video plays for as long as the menu shows: once the first loop has warmed it,
// neither its frames nor its loops allocate.
using VideoWarmTest = testing_support::NullGraphTest;

TEST_F(VideoWarmTest, WarmLoopsOfALoopingVideoAllocateNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "counted only under AddressSanitizer";
    aTheoraVideo video(gs);
    // Two pages of frames, more than one chunk: each loop reads the file again in pieces.
    ASSERT_TRUE(video.open(madeVideo(20, 64, 48, 25), true));
    std::vector<int> shown;
    shown.reserve(75);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            video.update(0.04f);
            shown.push_back(shownFrame(video));
        }
    };
    frames(25);  // one loop and the start of the next
    testing_support::AllocationCounter counter;
    frames(50);  // two more loops
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
    ASSERT_TRUE(video.isOpen());
    ASSERT_EQ(shown.size(), 75u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<int>(i % 20)) << i;
}

TEST(Videogen, SameArgumentsGiveTheSameBytesAndBadArgumentsAreRefused)
{
    testing_support::TempDir dir;
    testing_support::ChildOptions options;
    options.args = {dir / "a.ogv", "3", "32", "16", "10"};
    ASSERT_EQ(testing_support::runChild(OX3K_VIDEOGEN, options).exitCode, 0);
    options.args[0] = dir / "b.ogv";
    ASSERT_EQ(testing_support::runChild(OX3K_VIDEOGEN, options).exitCode, 0);
    const auto a = testing_support::readFile(dir / "a.ogv");
    ASSERT_TRUE(a && a->size() > 100);
    EXPECT_EQ(a, testing_support::readFile(dir / "b.ogv"));

    const std::vector<std::vector<std::string>> bad = {
        {}, {dir / "c.ogv", "0"}, {dir / "c.ogv", "3", "8"}, {dir / "c.ogv", "3", "32", "abc"},
        {dir / "c.ogv", "3", "32", "32", "0"}, {dir / "c.ogv", "3", "32", "32", "15", "extra"},
        {"--pixel-format", "411", dir / "c.ogv"}, {dir / "c.ogv", "--pixel-format"},
    };
    for (const auto& args : bad) {
        options.args = args;
        const auto result = testing_support::runChild(OX3K_VIDEOGEN, options);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 1) << args.size();
    }
    EXPECT_FALSE(testing_support::exists(dir / "c.ogv"));
}

#endif // OX3K_VIDEOGEN

} // namespace
