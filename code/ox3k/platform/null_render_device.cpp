/*
 * Stands in for a real render device with neither window nor GPU behind it. State changes and
 * primitives go through a DrawBatcher as they would on a drawing device, and the finished batches
 * end in an empty drawBatch. Window queries are answered from the stored configuration and screen
 * size, so coordinate mapping still follows windowed and fullscreen mode. Texture changes and
 * read-backs flush the batcher first, which keeps batch boundaries where pending draws would need
 * them.
 */
#include "ox3k/platform/null_render_device.h"

#include "draw_batcher.h"

namespace platform {

// The batcher and the target that swallows its batches.
struct NullRenderDevice::Batch final : DrawBatcher::Target {
    // The batcher receives this object as its target, so the object has to stay at one address;
    // the device holds it through a unique_ptr.
    explicit Batch(int backWidth, int backHeight) : batcher(*this, backWidth, backHeight) {}
    void drawBatch(const BatchState&, const BatchContent&, const std::vector<Vertex>&) override {}
    DrawBatcher batcher;
};

NullRenderDevice::NullRenderDevice(const Config& config, int screenWidth, int screenHeight)
    : m_config(config)
    , m_screenWidth(screenWidth)
    , m_screenHeight(screenHeight)
    , m_batch(std::make_unique<Batch>(config.backBufferWidth, config.backBufferHeight))
{
    // A window opened without a size gets the back buffer's, as the OpenGL device's does.
    if (m_config.clientWidth <= 0) m_config.clientWidth = m_config.backBufferWidth;
    if (m_config.clientHeight <= 0) m_config.clientHeight = m_config.backBufferHeight;
    // One missing dimension replaces both, unlike the client size above: a 1920x0 screen with a
    // 640x480 back buffer becomes 640x480, not 1920x480.
    if (m_screenWidth <= 0 || m_screenHeight <= 0) {
        m_screenWidth = m_config.backBufferWidth;
        m_screenHeight = m_config.backBufferHeight;
    }
}

// Defined here, where Batch is a complete type, because the unique_ptr needs that to delete it.
NullRenderDevice::~NullRenderDevice() = default;

GpuInfo NullRenderDevice::gpuInfo() const { return GpuInfo{"ox3k", "null device", "1.0", kMaxTextureSize}; }

// ---------------------------------------------------------------------------------------------
// The window

void NullRenderDevice::setWindowed(int windowX, int windowY, int clientWidth, int clientHeight)
{
    m_config.fullscreen = false;
    m_config.windowX = windowX;
    m_config.windowY = windowY;
    // Stored as passed: the fallback to the back buffer's size is applied only in the constructor.
    m_config.clientWidth = clientWidth;
    m_config.clientHeight = clientHeight;
}

int NullRenderDevice::clientWidth() const { return m_config.fullscreen ? m_screenWidth : m_config.clientWidth; }

int NullRenderDevice::clientHeight() const { return m_config.fullscreen ? m_screenHeight : m_config.clientHeight; }

bool NullRenderDevice::cursorInWindow(int& x, int& y) const
{
    // With no cursor set, x and y keep the caller's values.
    if (!m_cursor) return false;
    x = m_cursor->first;
    y = m_cursor->second;
    return true;
}

void NullRenderDevice::windowToBackBuffer(int windowX, int windowY, int& x, int& y) const
{
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // namespace's function.
    platform::windowToBackBuffer(clientWidth(), clientHeight(), m_config.backBufferWidth, m_config.backBufferHeight,
        windowX, windowY, x, y);
}

void NullRenderDevice::backBufferToWindow(int x, int y, int& windowX, int& windowY) const
{
    platform::backBufferToWindow(clientWidth(), clientHeight(), m_config.backBufferWidth, m_config.backBufferHeight,
        x, y, windowX, windowY);
}

// ---------------------------------------------------------------------------------------------
// The frame, state and drawing: batched and counted as every device does, then dropped

void NullRenderDevice::beginFrame(u32 /*clearColor*/) { m_batch->batcher.beginFrame(); }

void NullRenderDevice::endFrame() { m_batch->batcher.flush(); }

void NullRenderDevice::setBlendFunc(BlendFunc func) { m_batch->batcher.setBlendFunc(func); }

void NullRenderDevice::setColorOp(ColorOp op) { m_batch->batcher.setColorOp(op); }

void NullRenderDevice::setLinearFilter(bool linear) { m_batch->batcher.setLinearFilter(linear); }

void NullRenderDevice::setClip(int x, int y, int width, int height) { m_batch->batcher.setClip(x, y, width, height); }

BlendFunc NullRenderDevice::blendFunc() const { return m_batch->batcher.blendFunc(); }

ColorOp NullRenderDevice::colorOp() const { return m_batch->batcher.colorOp(); }

bool NullRenderDevice::linearFilter() const { return m_batch->batcher.linearFilter(); }

void NullRenderDevice::drawQuad(const Texture* texture, const Vertex corners[4])
{
    m_batch->batcher.drawQuad(texture, corners);
}

void NullRenderDevice::drawPrimitive(PrimitiveType type, const Vertex* vertices, int count)
{
    m_batch->batcher.drawPrimitive(type, vertices, count);
}

void NullRenderDevice::flush() { m_batch->batcher.flush(); }

u32 NullRenderDevice::drawCalls() const { return m_batch->batcher.drawCalls(); }

std::vector<u32> NullRenderDevice::readBackBuffer(int /*x*/, int /*y*/, int width, int height)
{
    // Comes before the size check, so even an empty read-back ends the pending batch.
    flush();
    // A negative size must stop here, since the cast below would turn it into a huge count.
    if (width <= 0 || height <= 0) return {};
    // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int. The pixels are all
    // zero, whatever was drawn.
    return std::vector<u32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

// ---------------------------------------------------------------------------------------------
// Textures: the device side is a number; only a CPU copy holds pixels

TextureHandle NullRenderDevice::createTexture(const Texture& /*texture*/) { return ++m_lastTexture; }

void NullRenderDevice::uploadTexture(
    const Texture& texture, int /*x*/, int /*y*/, int /*width*/, int /*height*/, const u8* /*pixels*/)
{
    // Only the handle matters here, as the new pixels are not kept on the device side.
    m_batch->batcher.flushTexture(texture.handle());
}

// Nothing is freed, and createTexture just counts upward, so it does not look for released numbers
// to reuse.
void NullRenderDevice::releaseTexture(TextureHandle handle) { m_batch->batcher.flushTexture(handle); }

} // namespace platform
