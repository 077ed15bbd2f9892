// The graph server's frame: begin and end, render state, fonts, frame rate and screenshots.
#include "ox3k/gfx/a_graph_server.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_bmp.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"

#include <cstdio>

// Brackets a frame on the device and keeps the state that frames share. beginScene clears the
// picture and sets known colour, blend and filter values; endScene adds the cursor and the frame
// rate text, hands the frame to the device and then waits if a frame limit is set. The state
// setters remember what the device was last told, and the blend and filter setters skip repeats.
// Fonts sit in a map by name whose entries outlive the opened fonts, so releaseFonts and
// createSpriteAndFonts can close and reopen them while outside pointers follow.
bool aGraphServer::beginScene()
{
    if (m_inScene) {
        a_log("aGraphServer::beginScene() - previous scene not finished");
        return false;
    }
    // The device is never lost: every frame can be drawn.
    const aRect16 remembered = m_viewport;
    m_device->beginFrame(clearColor);
    // The remembered rectangle is sent to the device for the new frame. endScene leaves it at the
    // whole back buffer, so a frame starts there unless another viewport was set in between.
    setViewport(remembered);

    setColor(1, 1, 1, 1);
    // Force normal alpha blending and linear filtering whatever the cached values say.
    m_blendMode = 1;
    setBlendMode(0);
    m_linearFilter = false;
    setTextureFilter(true);
    m_inScene = true;
    return true;
}

void aGraphServer::endScene()
{
    if (!m_inScene) {
        a_log("aGraphServer::endScene() - scene not started");
        return;
    }
    // The cursor and the frame rate text must not be clipped by the last viewport of the scene,
    // nor tinted by its last global colour.
    setViewport({0, 0, m_backBufferWidth, m_backBufferHeight});
    for (i32& channel : globalColor)
        channel = 255;

    // The sprite cursor is part of the frame (and of its screenshot).
    if (m_frameCursor)
        m_frameCursor->drawAt(m_frameCursorX, m_frameCursorY);
    // The cursor holds for one frame: setFrameCursor has to be called again before the next
    // endScene.
    m_frameCursor = nullptr;

    if (m_systemFontPtr && showFps) {
        const std::string text = platform::formatC("fps: %4.1f", static_cast<double>(m_currentFps));
        m_systemFontPtr->draw(text, platform::Rect{fpsTextX, fpsTextY, fpsTextX + 120, fpsTextY + 20}, 0xFFFFFFFF);
    }
    // (A frame that is not rasterised has nothing to wait for.)
    if (gpuSync && m_rasterizing)
        m_device->readBackBuffer(0, 0, 1, 1);  // waits until the frame is drawn
    m_device->endFrame();

    float now = m_fpsTimer.getSeconds();
    // The timer restarts at the end of the first frame, so the time spent before it does not count
    // towards the frame rate.
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        m_fpsTimer.reset();
        now = 0;
    } else {
        updateFrameRate(now);
    }
    if (maxFps > 0) {
        const float frame = now - m_previousNow;
        const float minimum = 1.0f / static_cast<float>(maxFps);
        if (frame < minimum) {
            // With maxFps 60 a frame may not be shorter than 16.67 ms. If it took 10 ms, 6.67
            // remain: the wait is cut to 6 whole milliseconds, but now moves on by the full 6.67,
            // so the lost fraction shortens the next measured frame and is waited for then.
            const float remaining = minimum - frame;
            m_fpsTimer.wait(static_cast<u32>(remaining * 1000.0f));
            now += remaining;
        }
    }
    m_previousNow = now;
    m_inScene = false;
}

void aGraphServer::setRasterizing(bool on)
{
    m_rasterizing = on;
    m_device->setRasterizing(on);
}

// The pointer is only borrowed: the cursor must stay alive until endScene has drawn it.
void aGraphServer::setFrameCursor(const aAnim* cursor, int x, int y)
{
    m_frameCursor = cursor;
    m_frameCursorX = x;
    m_frameCursorY = y;
}

void aGraphServer::updateFrameRate(float now)
{
    ++m_framesCounted;
    // m_previousNow already includes the limiter's wait, so waiting is left out of the sum and a
    // capped game shows the rate its work alone would reach.
    m_secondsCounted += now - m_previousNow;
    // The shown rate changes once a window of more than 0.3 seconds has passed: 20 frames in 0.32
    // counted seconds give 62.5.
    if (now - m_lastMeasurement > 0.3f) {
        m_currentFps = m_secondsCounted > 0 ? static_cast<float>(m_framesCounted) / m_secondsCounted : 0.0f;
        m_fpsSum += m_currentFps;
        ++m_fpsSamples;
        m_framesCounted = 0;
        m_secondsCounted = 0;
        m_lastMeasurement = now;
    }
}

void aGraphServer::setBlendMode(BlendMode mode)
{
    if (mode == m_blendMode)
        return;
    // The mode packs two choices: the low four bits pick the blend, bits 8 to 11 the colour
    // operation. 0x201 means additive blending with Subtract, as 0x200 >> 8 is index 2 of the
    // table. The limit of 0x400 keeps the index within its five entries.
    const u32 blend = mode & 0xF;
    if (blend != (m_blendMode & 0xF) && blend <= 1)
        m_device->setBlendFunc(blend == 0 ? platform::BlendFunc::Alpha : platform::BlendFunc::Additive);
    const u32 op = mode & 0xF00;
    if (op != (m_blendMode & 0xF00) && op <= 0x400) {
        static constexpr platform::ColorOp kOps[] = {platform::ColorOp::Modulate, platform::ColorOp::Add,
            platform::ColorOp::Subtract, platform::ColorOp::ReverseSubtract, platform::ColorOp::SelectColor};
        m_device->setColorOp(kOps[op >> 8]);
    }
    m_blendMode = mode;
}

void aGraphServer::setTextureFilter(bool linear)
{
    if (linear == m_linearFilter)
        return;
    m_linearFilter = linear;
    m_device->setLinearFilter(linear);
}

void aGraphServer::setViewport(const aRect16& viewport)
{
    m_viewport = viewport;
    m_device->setClip(viewport.x, viewport.y, viewport.width, viewport.height);
}

void aGraphServer::setColor(float r, float g, float b, float a)
{
    globalColor[0] = static_cast<i32>(a * 255.0f);
    globalColor[1] = static_cast<i32>(r * 255.0f);
    globalColor[2] = static_cast<i32>(g * 255.0f);
    globalColor[3] = static_cast<i32>(b * 255.0f);
}

// The entry remembers target and writes through it later, so that pointer must live as long as the
// entry. A font that fails to open keeps its entry with a null font, and createSpriteAndFonts
// tries it again.
void aGraphServer::createFont(const std::string& name, const aFontDesc& desc, platform::SystemFont** target)
{
    if (m_fonts.count(name) != 0) {
        a_log("aGraphServer. Font with name '%s' already exists", name.c_str());
        return;
    }
    FontEntry& entry = m_fonts[name];
    entry.desc = desc;
    entry.target = target;
    entry.font = platform::SystemFont::open(*m_device, desc.face, desc.height, desc.bold);
    if (!entry.font)
        a_log("aGraphServer. Font '%s' creation failed (%s)", name.c_str(), "font file not found");
    if (target)
        *target = entry.font.get();
}

void aGraphServer::deleteFont(const std::string& name)
{
    const auto it = m_fonts.find(name);
    if (it == m_fonts.end()) {
        a_log("aGraphServer::deleteFont. Font '%s' not exists", name.c_str());
        return;
    }
    // The outside pointer is cleared before the erase destroys the font it points to.
    if (it->second.target)
        *it->second.target = nullptr;
    m_fonts.erase(it);
}

platform::SystemFont* aGraphServer::font(const std::string& name) const
{
    const auto it = m_fonts.find(name);
    return it == m_fonts.end() ? nullptr : it->second.font.get();
}

void aGraphServer::releaseFonts()
{
    for (auto& [name, entry] : m_fonts) {
        entry.font.reset();
        if (entry.target)
            *entry.target = nullptr;
    }
}

void aGraphServer::createSpriteAndFonts()
{
    for (auto& [name, entry] : m_fonts) {
        // Fonts that are still open are left alone, so pointers to them stay valid.
        if (entry.font)
            continue;
        entry.font = platform::SystemFont::open(*m_device, entry.desc.face, entry.desc.height, entry.desc.bold);
        if (!entry.font)
            a_log("aGraphServer. Font '%s' creation failed (%s)", name.c_str(), "font file not found");
        if (entry.target)
            *entry.target = entry.font.get();
    }
}

void aGraphServer::saveScreenshot(const std::string& folder, const char* prefix)
{
    if (m_files && !m_files->isDirExist(folder, false))
        m_files->makeDir(folder);
    const std::string real = m_files ? m_files->manglePath(folder) : folder;

    // The folder's own separator is kept, never doubled.
    const bool separated = !real.empty() && (real.back() == '/' || real.back() == '\\');
    std::string name;
    // Takes the first free number: if shot000.bmp and shot001.bmp exist, the new file is
    // shot002.bmp. Past 999 the number just grows to four digits.
    for (int n = 0;; ++n) {
        name = platform::formatC("%s%s%s%03d.bmp", real.c_str(), separated ? "" : "/", prefix ? prefix : "", n);
        if (!file_isExist(name))
            break;
    }
    const std::vector<u32> pixels = m_device->readBackBuffer(0, 0, m_backBufferWidth, m_backBufferHeight);
    // Said where a test sees it and a person reads it, not in the log: the run itself is as it
    // would be, only the picture is not.
    if (!m_device->backBufferExact())
        std::fprintf(stderr, "ox3k: the screenshot %s misses drawing that was not rasterised (OX3K_REPLAY_DRAW)\n",
            name.c_str());
    const std::vector<u8> bmp = a_bmp_encode(pixels.data(), m_backBufferWidth, m_backBufferHeight);
    if (!bmp.empty() && file_writeFull(name, bmp.data(), static_cast<u32>(bmp.size())))
        a_log("Screenshot saved: %s", name.c_str());
    else
        a_log("Screenshot save failed: %s", name.c_str());
}
