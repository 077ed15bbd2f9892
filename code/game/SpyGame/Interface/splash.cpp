/*
 * Plays the [splash] sections of an ini file in order, each a picture or a video with an optional
 * sound. Start(true) opens the first entry, Update steps it through fade-in, show and fade-out and
 * then opens the next, and Render draws it with the alpha that Update left. m_currentIndex carries
 * the running state, with -1 for idle. m_current is a working copy whose times count down, while
 * m_entries keeps the full lengths that the fades are divided by.
 */
#include "spygame/interface/splash.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kSpace = 57;
constexpr int kEscape = 1;
constexpr u32 kOpaqueBlack = 0xFF000000u;

// As a formatted scan reads "%x" and "%f": leading blanks skipped, trailing text ignored, 0
// without a number.
u32 scanHex(const std::string& text)
{
    return static_cast<u32>(std::strtoul(text.c_str(), nullptr, 16));
}
float scanFloat(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

} // namespace

SplashManager::SplashManager(const std::string& path, const Services& services)
    : m_services(services)
{
    // Picture and sound names in the ini are taken relative to the folder of the ini itself.
    const std::string folder = file_getPath(file_realPath(path));
    aOptionsFile ini(path);
    for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
        if (ini.getSectionName() != "splash")
            continue;
        Entry entry;
        // A missing key leaves the path empty instead of naming the bare folder; StartEntry relies
        // on that to tell an entry without sound.
        if (const std::string image = ini.getKey("image"); !image.empty())
            entry.image = folder + image;
        if (const std::string sound = ini.getKey("sound"); !sound.empty())
            entry.sound = folder + sound;
        entry.video = ini.getKeyInt("video") != 0;
        entry.centered = ini.getKeyInt("centered") != 0;
        entry.fadeInColor = scanHex(ini.getKey("fadeincolor"));
        entry.fadeOutColor = scanHex(ini.getKey("fadeoutcolor"));
        entry.fadeInTime = scanFloat(ini.getKey("fadeintime"));
        entry.fadeOutTime = scanFloat(ini.getKey("fadeouttime"));
        entry.skip = ini.getKeyInt("skip");
        entry.showTime = scanFloat(ini.getKey("showtime"));
        m_entries.push_back(entry);
    }
    // A missing file is logged by the ini reader; an empty or damaged one only here.
    if (m_entries.empty() && file_isExist(path))
        a_log("SplashManager: \"%s\" holds no [splash] section; no splash screen is shown", path.c_str());
}

SplashManager::~SplashManager() = default;

void SplashManager::SetVolume(float volume)
{
    // Kept even while no sound plays, because StartEntry gives it to every sound it creates later.
    m_volume = volume;
    if (m_sound)
        m_sound->setMasterVolume(volume);
}

void SplashManager::Start(bool run)
{
    if (run) {
        if (!m_entries.empty())
            StartEntry(0);
        return;
    }
    // Index -1 makes Update and Render return at once, so the media can be released without either
    // of them touching it.
    m_currentIndex = -1;
    m_services.graph.clearColor = kOpaqueBlack;
    ReleaseMedia();
}

// The index must lie within m_entries. The entry is copied, so counting its times down leaves the
// stored lengths intact.
void SplashManager::StartEntry(i32 index)
{
    m_currentIndex = index;
    m_current = m_entries[static_cast<std::size_t>(index)];
    m_services.graph.clearColor = m_current.fadeInColor;
    if (m_current.video) {
        // The player is created for the first video entry and reused by later ones, as the image
        // is below. Either may outlive its entry, so Update and Render check m_current.video
        // before using it.
        if (!m_video)
            m_video = std::make_unique<aTheoraVideo>(m_services.graph);
        m_video->open(m_current.image, true);
    } else {
        if (!m_image)
            m_image = std::make_unique<aImage>();
        m_image->reload(m_services.graph, m_current.image, aImage::PixelFormat::A4R4G4B4, aImage::PixelFormat::A8R8G8B8);
    }
    // The previous entry's sound ends here even when the new entry has none.
    m_sound.reset();
    if (!m_current.sound.empty() && m_services.mixer) {
        // The kept volume is the sound's master volume, as SetVolume changes it later.
        m_sound = std::make_unique<aSound>(*m_services.mixer, m_current.sound, 1.0f);
        m_sound->setMasterVolume(m_volume);
        m_sound->play(false, -1, -2);
    }
    // The new picture stays invisible until the next Update works out its alpha.
    m_fadeAlpha = 0;
}

void SplashManager::ReleaseMedia()
{
    if (m_video)
        m_video->close();
    m_video.reset();
    m_image.reset();
    m_sound.reset();
}

bool SplashManager::SkipPressed() const
{
    const aInputServer* input = m_services.input;
    // Without an input server nothing counts as pressed, and the entries run their full time.
    return input
        && (input->isMouseButtonPressed() || input->keyState(kSpace) == 2 || input->keyState(kEscape) == 2);
}

bool SplashManager::Update(float seconds)
{
    if (m_currentIndex < 0)
        return false;
    // A NaN step would turn the remaining times into NaN, and a negative one would lengthen them;
    // both count as no time passed.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (m_video && m_current.video)
        m_video->update(seconds);
    // The fades are timed by the entry at the current index, which a skip-all moves to the last.
    const Entry& timed = m_entries[static_cast<std::size_t>(m_currentIndex)];

    // A fade that the timing entry gives no length is complete at once.
    if (!(timed.fadeInTime > 0))
        m_current.fadeInTime = 0;
    // With a fade-in of 2 s and 0.5 s left, alpha is 1 - 0.5 / 2 = 0.75. A step that takes the
    // rest below zero falls through to the show stage in the same call.
    if (m_current.fadeInTime > 0) {
        m_current.fadeInTime -= seconds;
        if (m_current.fadeInTime >= 0) {
            m_fadeAlpha = 1 - m_current.fadeInTime / timed.fadeInTime;
            m_services.graph.clearColor = m_current.fadeInColor;
            return true;
        }
    }
    // Skipping is tested only in this stage, so a press during a fade has no effect.
    if (m_current.showTime > 0) {
        m_current.showTime -= seconds;
        m_fadeAlpha = 1;
        m_services.graph.clearColor = m_current.fadeInColor;
        if (m_current.skip != 0 && SkipPressed()) {
            m_current.showTime = 0;
            m_current.fadeInTime = 0;
            // Moving the index to the last entry makes the end check below finish the whole
            // sequence. m_current is not reloaded, so the picture on screen is the one that fades
            // out.
            if (m_current.skip == 2)
                m_currentIndex = static_cast<i32>(m_entries.size()) - 1;
        }
        return true;
    }
    if (!(timed.fadeOutTime > 0))
        m_current.fadeOutTime = 0;
    if (m_current.fadeOutTime > 0) {
        m_current.fadeOutTime -= seconds;
        if (m_current.fadeOutTime >= 0) {
            m_fadeAlpha = m_current.fadeOutTime / timed.fadeOutTime;
            m_services.graph.clearColor = m_current.fadeOutColor;
            return true;
        }
    }
    if (m_currentIndex == static_cast<i32>(m_entries.size()) - 1) {
        m_currentIndex = -1;
        m_services.graph.clearColor = kOpaqueBlack;
        ReleaseMedia();
        return false;
    }
    StartEntry(m_currentIndex + 1);
    return true;
}

void SplashManager::Render()
{
    if (m_currentIndex < 0)
        return;
    // The fade is rounded to a byte: 0.5 gives 127.5 + 0.5 = 128. Values outside 0..1 are held at
    // the ends.
    u32 alpha = 0;
    if (m_fadeAlpha >= 1)
        alpha = 255;
    else if (m_fadeAlpha > 0)
        alpha = static_cast<u32>(m_fadeAlpha * 255 + 0.5f);
    const u32 color = (alpha << 24) | 0x00FFFFFFu;

    float width = 0;
    float height = 0;
    // Media without a size leaves width and height at zero, and the return below then keeps them
    // out of the scale division.
    if (m_current.video && m_video && m_video->getWidth() > 0) {
        width = static_cast<float>(m_video->getWidth());
        height = static_cast<float>(m_video->getHeight());
    } else if (!m_current.video && m_image && m_image->texture()) {
        width = m_image->width();
        height = m_image->height();
    }
    if (width <= 0 || height <= 0)
        return;
    const float screenWidth = m_services.graph.backBufferWidth();
    const float screenHeight = m_services.graph.backBufferHeight();
    aVector2 position{0, 0};
    aVector2 scale{1, 1};
    // A centered picture keeps its size and starts on a whole pixel: 555 wide on an 800 screen
    // gives 122.5, cut to 122. Any other is stretched to the screen on each axis separately, so
    // its proportions may change.
    if (m_current.centered) {
        position = {static_cast<float>(static_cast<int>((screenWidth - width) / 2)),
            static_cast<float>(static_cast<int>((screenHeight - height) / 2))};
    } else {
        scale = {screenWidth / width, screenHeight / height};
    }
    if (m_current.video)
        m_video->draw(position.x, position.y, color, nullptr, &scale);
    else
        m_image->drawAt(position, color, &scale);
}
