// ox3k_videogen: makes an Ogg Theora video from formulas, for the demo data and the video tests.
//   ox3k_videogen [--pixel-format 420|422|444] [--picture ball|waves|title|shopwindow] <out.ogv> [frames]
//                 [width] [height] [fps]
// Defaults: 30 frames of 160x128 at 15 frames per second, chroma in 4:2:0. The picture "ball" (the
// default) is a gradient drifting across the frame with a ball bouncing off its edges. Its
// top-left 16x16 block is a flat gray whose level tells the frame number: 32 + 8 x (frame mod
// 24), so that a player can be checked frame by frame after lossy coding. The picture "waves" is
// a river at night for the game's main menu: dark water whose crests catch the moon and a lamp,
// near waves broad and far ones fine, fading out toward the top edge; its last frame runs on into
// its first, so it loops without a seam, and it has no marker block. The picture "title" is the
// game's name in motion for its splash screen (see title.h), and "shopwindow" the clockmaker's
// shop window at night for the workshop (see shop_window.h), with no marker block either. Sizes
// that are not multiples of 16 are coded in a frame rounded up to 16 with the picture in its
// top-left corner (the stream's encoded size is the rounded one).
//
// Colours are turned into Y'CbCr with the inverse of the engine's own conversion, so the engine
// shows the colours the formulas meant. The ball is computed in integers, the waves and the
// title with the C library's functions (the same on every run of one build), and the stream has a
// fixed Ogg serial number, so the same arguments always give the same bytes.
#include "command_line.h"
#include "shop_window.h"
#include "title.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultFrames = 30;
constexpr int kDefaultWidth = 160;
constexpr int kDefaultHeight = 128;
constexpr int kDefaultFps = 15;
constexpr int kMaxFrames = 10000;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 1024;
constexpr int kMaxFps = 120;
constexpr int kSerialNumber = 0x0A3E7D01;
constexpr int kQuality = 60;  // of 0..63: high, so that flat areas come back within a step or two

// Chroma planes against the luma plane: halved in both directions, in width only, or not at all.
struct PixelFormat {
    const char* name;
    th_pixel_fmt format;
    int shiftX, shiftY;
};
constexpr PixelFormat kPixelFormats[] = {{"420", TH_PF_420, 1, 1}, {"422", TH_PF_422, 1, 0}, {"444", TH_PF_444, 0, 0}};

enum class Scene { Ball, Waves, Title, ShopWindow };

struct Settings {
    std::string output;
    PixelFormat pixels = kPixelFormats[0];
    Scene scene = Scene::Ball;
    int frames = kDefaultFrames;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int fps = kDefaultFps;
};

// The engine turns Y'CbCr into RGB with R = Y + a.V', G = Y - b.U' - c.V', B = Y + d.U' (U', V'
// centred on 128; a, b, c, d in 16.16 fixed point). Its inverse: Y = (R.c/a + G + B.b/d) / (1 +
// b/d + c/a), U' = (B - Y) / d, V' = (R - Y) / a. Weights of Y in 16.16, summing to 65536.
constexpr std::int64_t kRedFromV = 113443, kGreenFromV = 45744, kGreenFromU = 22020, kBlueFromU = 113508;
constexpr double kWr = double(kGreenFromV) / kRedFromV, kWb = double(kGreenFromU) / kBlueFromU;
constexpr std::int64_t kYr = std::int64_t(kWr / (1 + kWr + kWb) * 65536 + 0.5);
constexpr std::int64_t kYb = std::int64_t(kWb / (1 + kWr + kWb) * 65536 + 0.5);
constexpr std::int64_t kYg = 65536 - kYr - kYb;

int clampByte(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); }

using videogen::Rgb;

int lumaOf(Rgb c) { return clampByte((kYr * c.r + kYg * c.g + kYb * c.b + 32768) >> 16); }
// n / d rounded to nearest, halves away from zero (d > 0).
std::int64_t roundDiv(std::int64_t n, std::int64_t d) { return n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)); }
// Chroma before centring: (B - Y) / d and (R - Y) / a.
int blueDiff(Rgb c, int y) { return static_cast<int>(roundDiv((c.b - y) * std::int64_t{65536}, kBlueFromU)); }
int redDiff(Rgb c, int y) { return static_cast<int>(roundDiv((c.r - y) * std::int64_t{65536}, kRedFromV)); }

// 0..255..0 over a period of 512.
int wave(int t)
{
    t &= 511;
    return t < 256 ? t : 511 - t;
}

// Position 0..span and back at time t (one unit per step).
int bounce(int t, int span)
{
    if (span <= 0)
        return 0;
    t %= 2 * span;
    return t <= span ? t : 2 * span - t;
}

int markerLevel(int frame) { return 32 + 8 * (frame % 24); }

// The colour of picture pixel (x, y) of the frame; the marker block is handled by the caller.
Rgb pixelAt(const Settings& s, int frame, int x, int y)
{
    const int radius = std::max(3, std::min(s.width, s.height) / 6);
    // The ball starts at the middle of the bottom edge, clear of the marker block.
    const int spanX = s.width - 2 * radius, spanY = s.height - 2 * radius;
    const int cx = radius + bounce(frame * 5 + spanX / 2, spanX);
    const int cy = radius + bounce(frame * 3 + spanY, spanY);
    const int dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy <= radius * radius)
        return {250, 220, 60};
    const int r = wave(x * 256 / s.width + frame * 8);
    const int g = wave(y * 256 / s.height + frame * 5);
    return {r, g, 200 - r / 4};
}

bool isMarker(int x, int y) { return x < 16 && y < 16; }

// The river: each row is a depth, 0 far (top) to 1 near (bottom). Travelling ripples whose
// wavelength grows with nearness add up to a swell; where it rises past a threshold a crest
// shines, silver under the moon (right) and warm under the lamp (left), little elsewhere. Every
// ripple moves a whole number of periods over the video, so the loop is seamless. The level of
// plain water stays under 18, which the menu takes away from every pixel before it adds the
// picture to the screen: only the crests show.
Rgb wavesAt(const Settings& s, int frame, int x, int y)
{
    constexpr double kTwoPi = 6.283185307179586;
    const double depth = (y + 0.5) / s.height;
    const double time = kTwoPi * frame / s.frames;
    const double scale = 0.35 + depth;  // far ripples are small
    const double u = x / (40.0 * scale), v = y / (6.0 * scale);
    const double swell = std::sin(u + 0.9 * v - 2 * time) + 0.7 * std::sin(0.63 * u - 1.3 * v + 3 * time + 1.7)
        + 0.5 * std::sin(1.71 * u + 0.4 * v - 5 * time + 0.4) + 0.3 * std::sin(2.9 * u - 0.2 * v + 7 * time + 2.2);
    const double crest = std::max(0.0, swell - 1.1);
    const double moon = std::exp(-std::pow((x - 0.78 * s.width) / (0.12 * s.width + 60 * depth), 2));
    const double lamp = std::exp(-std::pow((x - 0.29 * s.width) / (0.07 * s.width + 30 * depth), 2));
    const double fade = std::min(1.0, depth / 0.3);
    const double light = crest * crest * fade * (18 + 80 * moon + 60 * lamp);
    const int base = static_cast<int>(6 + 8 * depth);
    return {clampByte(static_cast<std::int64_t>(base + light * (0.75 + 0.35 * lamp))),
        clampByte(static_cast<std::int64_t>(base + light * (0.82 + 0.05 * lamp))),
        clampByte(static_cast<std::int64_t>(base + 2 + light * (1.0 - 0.45 * lamp)))};
}

class Encoder {
public:
    explicit Encoder(const Settings& settings)
        : m_settings(settings)
    {
        if (settings.scene == Scene::Title)
            m_title.emplace(settings.width, settings.height, settings.fps);
        th_info_init(&m_info);
        m_info.frame_width = static_cast<ogg_uint32_t>((settings.width + 15) & ~15);
        m_info.frame_height = static_cast<ogg_uint32_t>((settings.height + 15) & ~15);
        m_info.pic_width = static_cast<ogg_uint32_t>(settings.width);
        m_info.pic_height = static_cast<ogg_uint32_t>(settings.height);
        m_info.pic_x = 0;
        m_info.pic_y = 0;
        m_info.fps_numerator = static_cast<ogg_uint32_t>(settings.fps);
        m_info.fps_denominator = 1;
        m_info.aspect_numerator = 1;
        m_info.aspect_denominator = 1;
        m_info.colorspace = TH_CS_UNSPECIFIED;
        m_info.pixel_fmt = settings.pixels.format;
        m_info.target_bitrate = 0;
        m_info.quality = kQuality;
        m_info.keyframe_granule_shift = 6;
        th_comment_init(&m_comment);
        ogg_stream_init(&m_stream, kSerialNumber);
        m_encoder = th_encode_alloc(&m_info);
    }
    ~Encoder()
    {
        if (m_encoder)
            th_encode_free(m_encoder);
        ogg_stream_clear(&m_stream);
        th_comment_clear(&m_comment);
        th_info_clear(&m_info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool run()
    {
        if (!m_encoder) {
            ox3k_tools::cli::complain("the encoder refused the settings");
            return false;
        }
        // The first header goes alone on the first page, as Ogg requires of a stream's start.
        ogg_packet packet;
        bool first = true;
        for (;;) {
            const int result = th_encode_flushheader(m_encoder, &m_comment, &packet);
            if (result < 0) {
                ox3k_tools::cli::complain("header error " + std::to_string(result));
                return false;
            }
            if (result == 0)
                break;
            ogg_stream_packetin(&m_stream, &packet);
            if (first)
                flushPages();
            first = false;
        }
        flushPages();

        const int fw = static_cast<int>(m_info.frame_width), fh = static_cast<int>(m_info.frame_height);
        const int cw = fw >> m_settings.pixels.shiftX, ch = fh >> m_settings.pixels.shiftY;
        std::vector<unsigned char> luma(static_cast<std::size_t>(fw) * fh);
        std::vector<unsigned char> cb(static_cast<std::size_t>(cw) * ch);
        std::vector<unsigned char> cr(cb.size());
        for (int frame = 0; frame < m_settings.frames; ++frame) {
            paint(frame, fw, fh, luma, cb, cr);
            th_ycbcr_buffer buffer;
            buffer[0] = {fw, fh, fw, luma.data()};
            buffer[1] = {cw, ch, cw, cb.data()};
            buffer[2] = {cw, ch, cw, cr.data()};
            if (th_encode_ycbcr_in(m_encoder, buffer) != 0) {
                ox3k_tools::cli::complain("frame " + std::to_string(frame) + " refused");
                return false;
            }
            const int last = frame + 1 == m_settings.frames ? 1 : 0;
            while (th_encode_packetout(m_encoder, last, &packet) > 0) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) > 0)
                    append(page);
            }
        }
        flushPages();
        return true;
    }

    const std::string& bytes() const { return m_bytes; }

private:
    void append(const ogg_page& page)
    {
        m_bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        m_bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
    void flushPages()
    {
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) > 0)
            append(page);
    }

    // Fills the planes of a frame; outside the picture the picture's edge is repeated.
    void paint(int frame, int fw, int fh, std::vector<unsigned char>& luma, std::vector<unsigned char>& cb,
        std::vector<unsigned char>& cr) const
    {
        std::vector<int> blue(static_cast<std::size_t>(fw) * fh), red(blue.size());
        for (int y = 0; y < fh; ++y) {
            for (int x = 0; x < fw; ++x) {
                const int px = std::min(x, m_settings.width - 1), py = std::min(y, m_settings.height - 1);
                const std::size_t i = static_cast<std::size_t>(y) * fw + x;
                if (m_settings.scene == Scene::Ball && isMarker(px, py)) {
                    luma[i] = static_cast<unsigned char>(markerLevel(frame));
                    blue[i] = red[i] = 0;
                    continue;
                }
                const Rgb c = m_title ? m_title->at(frame, px, py)
                    : m_settings.scene == Scene::Waves      ? wavesAt(m_settings, frame, px, py)
                    : m_settings.scene == Scene::ShopWindow ? videogen::shopWindowAt(frame, m_settings.frames, px, py, m_settings.width, m_settings.height)
                                                            : pixelAt(m_settings, frame, px, py);
                const int l = lumaOf(c);
                luma[i] = static_cast<unsigned char>(l);
                blue[i] = blueDiff(c, l);
                red[i] = redDiff(c, l);
            }
        }
        // Each chroma sample is the rounded mean of the luma pixels it covers (2x2 in 4:2:0, 2x1
        // in 4:2:2, one in 4:4:4).
        const int sx = m_settings.pixels.shiftX, sy = m_settings.pixels.shiftY;
        const int cw = fw >> sx, ch = fh >> sy, covered = 1 << (sx + sy);
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                int sumBlue = 0, sumRed = 0;
                for (int dy = 0; dy <= sy; ++dy) {
                    for (int dx = 0; dx <= sx; ++dx) {
                        const std::size_t i = static_cast<std::size_t>((y << sy) + dy) * fw + (x << sx) + dx;
                        sumBlue += blue[i];
                        sumRed += red[i];
                    }
                }
                const std::size_t at = static_cast<std::size_t>(y) * cw + x;
                cb[at] = static_cast<unsigned char>(clampByte(128 + roundDiv(sumBlue, covered)));
                cr[at] = static_cast<unsigned char>(clampByte(128 + roundDiv(sumRed, covered)));
            }
        }
    }

    const Settings& m_settings;
    std::optional<videogen::TitleScene> m_title;
    th_info m_info;
    th_comment m_comment;
    ogg_stream_state m_stream;
    th_enc_ctx* m_encoder = nullptr;
    std::string m_bytes;
};

} // namespace

int main(int argc, char** argv)
{
    const auto range = [](int low, int high) { return std::to_string(low) + " to " + std::to_string(high); };
    const ox3k_tools::cli::Syntax syntax{"ox3k_videogen", {{"--pixel-format", "F"}, {"--picture", "P"}}, {"out.ogv"},
        {"frames", "width", "height", "fps"},
        "Encodes an Ogg Theora video of a drifting gradient and a bouncing ball, its top-left 16x16 block\n"
        "a gray telling the frame number.\n"
        "  frames           " + range(1, kMaxFrames) + " (default " + std::to_string(kDefaultFrames) + ")\n"
        "  width, height    " + range(kMinSide, kMaxSide) + " (default " + std::to_string(kDefaultWidth) + " x "
            + std::to_string(kDefaultHeight) + ")\n"
        "  fps              " + range(1, kMaxFps) + " (default " + std::to_string(kDefaultFps) + ")\n"
        "  --pixel-format F chroma sampling: 420 (the default), 422 or 444\n"
        "  --picture P      ball (the default); waves: a river at night that loops without a seam; or\n"
        "                   title: the game's name in motion on a black ground, for its splash screen;\n"
        "                   shopwindow: the clockmaker's shop window at night, its clocks on their shelves\n"
        "                   and the rain running down the glass, looping without a seam\n"
        "The same arguments give the same bytes. The output's folder is made when missing.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        Settings settings;
        settings.output = args[0];
        if (const auto name = args.option("--pixel-format")) {
            const auto* found = std::find_if(std::begin(kPixelFormats), std::end(kPixelFormats),
                [&](const PixelFormat& f) { return *name == f.name; });
            if (found == std::end(kPixelFormats))
                throw ox3k_tools::cli::BadArgument("--pixel-format: 420, 422 or 444, not '" + *name + "'");
            settings.pixels = *found;
        }
        if (const auto picture = args.option("--picture")) {
            if (*picture == "waves")
                settings.scene = Scene::Waves;
            else if (*picture == "title")
                settings.scene = Scene::Title;
            else if (*picture == "shopwindow")
                settings.scene = Scene::ShopWindow;
            else if (*picture != "ball")
                throw ox3k_tools::cli::BadArgument("--picture: ball, waves, title or shopwindow, not '" + *picture + "'");
        }
        if (args.size() > 1)
            settings.frames = args.number(1, 1, kMaxFrames);
        if (args.size() > 2)
            settings.width = args.number(2, kMinSide, kMaxSide);
        if (args.size() > 3)
            settings.height = args.number(3, kMinSide, kMaxSide);
        if (args.size() > 4)
            settings.fps = args.number(4, 1, kMaxFps);
        Encoder encoder(settings);
        if (!encoder.run())
            return 1;
        return ox3k_tools::cli::writeFile(settings.output, encoder.bytes()) ? 0 : 1;
    });
}
