#include "ox3k/platform/render_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace platform {

// In debug builds every group of GL calls is followed by a check that names the first error and
// where it was noticed; release builds never stall on glGetError.
#ifndef NDEBUG
namespace {
void checkGlErrors(const char* file, int line)
{
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        std::fprintf(stderr, "GL error 0x%04X at %s:%d\n", static_cast<unsigned>(error), file, line);
    }
}
} // namespace
#define OX3K_GL_CHECK() checkGlErrors(__FILE__, __LINE__)
#else
#define OX3K_GL_CHECK() ((void)0)
#endif

namespace {

// The batch uploads the engine's vertices as they are: two floats of position, two of texture
// coordinates and the ARGB word, which GL reads as BGRA bytes.
static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as 20-byte records");
static_assert(offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16, "Vertex layout is the GPU layout");

// A batch is drawn when it reaches this size even without a state change, so one frame's
// vertices never need an unbounded buffer.
constexpr std::size_t kMaxBatchVertices = 6 * 8192;

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

// The state a batch was collected under; a primitive that needs another one ends the batch.
struct BatchState {
    GLuint texture = 0;
    BlendFunc blend = BlendFunc::Alpha;
    ColorOp op = ColorOp::Modulate;
    bool linear = true;
    ClipRect clip;
    bool operator==(const BatchState&) const = default;
};

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    // Back-buffer pixels to clip space; y = 0 is row 0 of the framebuffer object, which holds
    // the top row of the picture (it is flipped once, when presented).
    gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uColorOp;
out vec4 oColor;
void main()
{
    vec4 t = texture(uTexture, vTexCoord);
    vec3 rgb;
    if (uColorOp == 0) rgb = t.rgb * vColor.rgb;
    else if (uColorOp == 1) rgb = t.rgb + vColor.rgb;
    else if (uColorOp == 2) rgb = t.rgb - vColor.rgb;
    else if (uColorOp == 3) rgb = vColor.rgb - t.rgb;
    else rgb = vColor.rgb;
    oColor = vec4(clamp(rgb, 0.0, 1.0), t.a * vColor.a);
}
)";

GLuint compileShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "RenderDevice: shader compile failed: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram()
{
    const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
            std::fprintf(stderr, "RenderDevice: shader link failed: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

// The packed GL upload type for each texture format; the CPU words have Direct3D's bit layout,
// which these types read directly on a little-endian machine.
struct UploadFormat {
    GLenum format;
    GLenum type;
};

UploadFormat uploadFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case PixelFormat::A1R5G5B5: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case PixelFormat::A4R4G4B4: return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    }
}

// The part of the back buffer that shows the picture inside a window of the size: scaled to fit,
// keeping the aspect, centred (black bars beside or above and below).
struct Presentation {
    int x = 0, y = 0, width = 0, height = 0;
};

Presentation fitInto(int windowWidth, int windowHeight, int backWidth, int backHeight)
{
    Presentation p;
    if (windowWidth <= 0 || windowHeight <= 0 || backWidth <= 0 || backHeight <= 0) {
        return p;
    }
    const i64 ww = windowWidth, wh = windowHeight, bw = backWidth, bh = backHeight;
    if (ww * bh <= wh * bw) {
        p.width = windowWidth;
        p.height = static_cast<int>((bh * ww + bw / 2) / bw);
    } else {
        p.height = windowHeight;
        p.width = static_cast<int>((bw * wh + bh / 2) / bh);
    }
    p.width = std::clamp(p.width, 1, windowWidth);
    p.height = std::clamp(p.height, 1, windowHeight);
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

// Points and lines are drawn as small quads in the triangle batch. GL's own line rules leave the
// end pixels of a line through pixel centres to the implementation (llvmpipe drops the first
// pixel of upward lines), while triangles follow one exact rule. Direct3D's pixel centres are
// at integers and GL's at half-integers; the quads below cover in GL exactly the pixels that
// Direct3D lights.

// A point lights the one pixel whose centre it is nearest: the pixel-sized square around it.
void pointQuad(std::vector<Vertex>& out, const Vertex& p)
{
    Vertex corners[4] = {p, p, p, p};
    corners[0].x = corners[3].x = p.x;
    corners[1].x = corners[2].x = p.x + 1.0f;
    corners[0].y = corners[1].y = p.y;
    corners[2].y = corners[3].y = p.y + 1.0f;
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// A line lights one pixel per step along its major axis, from its first pixel up to but not
// including its last, as Direct3D's line rule does: the parallelogram one pixel tall (or wide)
// along the line, moved back half a pixel along the major axis. A zero-length line draws
// nothing.
void lineQuad(std::vector<Vertex>& out, const Vertex& a, const Vertex& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (dx == 0.0f && dy == 0.0f) return;
    Vertex corners[4] = {a, b, b, a};
    // Half a pixel back along the line in major-axis units, then into GL's pixel grid (+0.5).
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major = xMajor ? std::fabs(dx) : std::fabs(dy);
    const float backX = -0.5f * dx / major + 0.5f;
    const float backY = -0.5f * dy / major + 0.5f;
    for (Vertex& v : corners) {
        v.x += backX;
        v.y += backY;
    }
    // One pixel across the minor axis.
    if (xMajor) {
        corners[0].y -= 0.5f;
        corners[1].y -= 0.5f;
        corners[2].y += 0.5f;
        corners[3].y += 0.5f;
    } else {
        corners[0].x -= 0.5f;
        corners[1].x -= 0.5f;
        corners[2].x += 0.5f;
        corners[3].x += 0.5f;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

} // namespace

int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: return 4;
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4: return 2;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Display modes

namespace {

PixelFormat displayFormat(Uint32 sdlFormat)
{
    const int bits = SDL_BITSPERPIXEL(sdlFormat);
    if (bits >= 24) return PixelFormat::X8R8G8B8;
    if (bits == 16) return PixelFormat::R5G6B5;
    return PixelFormat::Unknown;
}

DisplayMode toDisplayMode(const SDL_DisplayMode& mode)
{
    return DisplayMode{mode.w, mode.h, mode.refresh_rate, displayFormat(mode.format)};
}

// Holds SDL video for a query made without a device; SDL counts the users of the subsystem,
// so this is balanced with whatever else keeps it open.
class VideoUse {
public:
    VideoUse() : m_ready(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoUse()
    {
        if (m_ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoUse(const VideoUse&) = delete;
    VideoUse& operator=(const VideoUse&) = delete;
    bool ready() const { return m_ready; }

private:
    bool m_ready;
};

} // namespace

std::vector<DisplayMode> displayModes()
{
    std::vector<DisplayMode> modes;
    VideoUse video;
    if (!video.ready() || SDL_GetNumVideoDisplays() < 1) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Drivers without a mode list (the headless one) report a single empty mode.
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) modes.push_back(toDisplayMode(mode));
    }
    // A display always has at least the mode it is in.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        modes.push_back(toDisplayMode(desktop));
    }
    return modes;
}

std::optional<DisplayMode> desktopDisplayMode()
{
    VideoUse video;
    if (!video.ready() || SDL_GetNumVideoDisplays() < 1) return std::nullopt;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return toDisplayMode(mode);
}

// ---------------------------------------------------------------------------------------------
// The device's GL side

struct RenderDevice::Impl {
    bool videoInit = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    GLuint frameBuffer = 0;
    GLuint colorTexture = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint whiteTexture = 0;
    GLuint samplers[2] = {0, 0};  // point, linear
    GLint colorOpLocation = -1;
    int maxTextureSize = 0;
    int backWidth = 0, backHeight = 0;

    // The state the next primitive is drawn with.
    BatchState current;
    bool clipEmpty = false;

    // The batch: its vertices and the state they were collected under.
    std::vector<Vertex> batch;
    BatchState batchState;

    // What the GL context has now, so a flush touches only what changed.
    bool glStateKnown = false;
    BatchState applied;
    GLuint boundTexture = 0;

    // Draws the batch; returns whether a draw call was issued.
    bool flush();
    void apply(const BatchState& state);
    // Makes room for the primitive's vertices under the current state; false when nothing may
    // be drawn (empty clip).
    bool begin(GLuint texture, std::size_t vertexCount, u32& drawCalls);
    void bindTexture(GLuint name);
    void release();
};

void RenderDevice::Impl::bindTexture(GLuint name)
{
    if (boundTexture != name) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture = name;
    }
}

void RenderDevice::Impl::apply(const BatchState& state)
{
    bindTexture(state.texture);
    if (!glStateKnown || applied.blend != state.blend) {
        // The colour follows Direct3D's blend; the back buffer's alpha channel is composited
        // "over" in both modes so it stays a coverage value (screenshots ignore it).
        if (state.blend == BlendFunc::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    if (!glStateKnown || applied.op != state.op) {
        glUniform1i(colorOpLocation, static_cast<GLint>(state.op));
    }
    if (!glStateKnown || applied.linear != state.linear) {
        glBindSampler(0, samplers[state.linear ? 1 : 0]);
    }
    if (!glStateKnown || !(applied.clip == state.clip)) {
        glScissor(state.clip.x, state.clip.y, state.clip.width, state.clip.height);
    }
    applied = state;
    glStateKnown = true;
}

bool RenderDevice::Impl::flush()
{
    if (batch.empty()) return false;
    apply(batchState);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(),
        GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    OX3K_GL_CHECK();
    batch.clear();
    return true;
}

bool RenderDevice::Impl::begin(GLuint texture, std::size_t vertexCount, u32& drawCalls)
{
    if (clipEmpty) return false;
    current.texture = texture;
    if (!batch.empty() && (!(batchState == current) || batch.size() + vertexCount > kMaxBatchVertices)) {
        if (flush()) ++drawCalls;
    }
    batchState = current;
    return true;
}

void RenderDevice::Impl::release()
{
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        const GLuint textures[] = {colorTexture, whiteTexture};
        glDeleteTextures(2, textures);
        if (frameBuffer) glDeleteFramebuffers(1, &frameBuffer);
        if (samplers[0]) glDeleteSamplers(2, samplers);
        if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
        if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
        if (program) glDeleteProgram(program);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Creation

namespace {

// Mesa's DRI driver is loaded with the first context and unloaded when SDL video closes. It keeps
// a few allocations for the life of the process, and unloading it (with the LLVM it pulls in)
// while the process runs gains nothing; kept loaded, a later device reuses it and the leak
// checker can still tell where those allocations belong.
void keepGlDriverLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// Everything the batcher needs once the context is current; false when the context cannot do it.
bool createGlObjects(const RenderDevice::Config& config, GLuint& frameBuffer, GLuint& colorTexture,
    GLuint& program, GLuint& vertexArray, GLuint& vertexBuffer, GLuint& whiteTexture, GLuint samplers[2],
    GLint& colorOpLocation, int& maxTextureSize)
{
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (config.backBufferWidth > maxTextureSize || config.backBufferHeight > maxTextureSize) return false;

    glGenTextures(1, &colorTexture);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, config.backBufferWidth, config.backBufferHeight, 0, GL_BGRA,
        GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    program = linkProgram();
    if (!program) return false;
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "uScale"), 2.0f / static_cast<float>(config.backBufferWidth),
        2.0f / static_cast<float>(config.backBufferHeight));
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    colorOpLocation = glGetUniformLocation(program, "uColorOp");

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_BGRA as the size reads the little-endian ARGB word as red, green, blue, alpha.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
        reinterpret_cast<const void*>(offsetof(Vertex, color)));

    const u32 white = 0xFFFFFFFF;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);

    glGenSamplers(2, samplers);
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, config.backBufferWidth, config.backBufferHeight);
    OX3K_GL_CHECK();
    return true;
}

} // namespace

std::unique_ptr<RenderDevice> RenderDevice::create(const Config& config, std::string* error)
{
    auto fail = [error](const char* what) {
        if (error) *error = what;
        return std::unique_ptr<RenderDevice>();
    };
    if (config.backBufferWidth <= 0 || config.backBufferHeight <= 0) return fail("context");

    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->m_config = config;
    device->m_impl = std::make_unique<Impl>();
    Impl& impl = *device->m_impl;
    impl.backWidth = config.backBufferWidth;
    impl.backHeight = config.backBufferHeight;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    impl.videoInit = true;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int width = config.clientWidth > 0 ? config.clientWidth : config.backBufferWidth;
    const int height = config.clientHeight > 0 ? config.clientHeight : config.backBufferHeight;
    impl.window = SDL_CreateWindow(config.title.c_str(), config.windowX, config.windowY, width, height, flags);
    if (!impl.window) return fail("context");
    impl.context = SDL_GL_CreateContext(impl.window);
    if (!impl.context) return fail("context");
    if (SDL_GL_MakeCurrent(impl.window, impl.context) != 0) return fail("context");
    keepGlDriverLoaded();
    if (!createGlObjects(config, impl.frameBuffer, impl.colorTexture, impl.program, impl.vertexArray,
            impl.vertexBuffer, impl.whiteTexture, impl.samplers, impl.colorOpLocation, impl.maxTextureSize)) {
        return fail("context");
    }
    impl.boundTexture = impl.whiteTexture;
    impl.current.clip = ClipRect{0, 0, config.backBufferWidth, config.backBufferHeight};
    impl.current.texture = impl.whiteTexture;
    impl.batchState = impl.current;
    impl.batch.reserve(1024);
    SDL_GL_SetSwapInterval(config.fullscreen && config.vsync ? 1 : 0);

    // The back buffer starts opaque black, as a fresh Direct3D back buffer shows.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    OX3K_GL_CHECK();
    return device;
}

RenderDevice::~RenderDevice()
{
    if (m_impl) m_impl->release();
}

GpuInfo RenderDevice::gpuInfo() const
{
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    return GpuInfo{text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION), m_impl->maxTextureSize};
}

// ---------------------------------------------------------------------------------------------
// The window

void RenderDevice::setTitle(const std::string& title)
{
    m_config.title = title;
    SDL_SetWindowTitle(m_impl->window, title.c_str());
}

void RenderDevice::setFullscreen()
{
    SDL_SetWindowFullscreen(m_impl->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_config.fullscreen = true;
    SDL_GL_SetSwapInterval(m_config.vsync ? 1 : 0);
}

void RenderDevice::setWindowed(int windowX, int windowY, int clientWidth, int clientHeight)
{
    SDL_SetWindowFullscreen(m_impl->window, 0);
    SDL_SetWindowSize(m_impl->window, clientWidth, clientHeight);
    SDL_SetWindowPosition(m_impl->window, windowX, windowY);
    m_config.fullscreen = false;
    m_config.windowX = windowX;
    m_config.windowY = windowY;
    m_config.clientWidth = clientWidth;
    m_config.clientHeight = clientHeight;
    SDL_GL_SetSwapInterval(0);
}

void RenderDevice::minimize() { SDL_MinimizeWindow(m_impl->window); }

void RenderDevice::restore() { SDL_RestoreWindow(m_impl->window); }

int RenderDevice::clientWidth() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return w;
}

int RenderDevice::clientHeight() const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    return h;
}

bool RenderDevice::cursorInWindow(int& x, int& y) const
{
    if (SDL_GetMouseFocus() == m_impl->window) {
        SDL_GetMouseState(&x, &y);
        return true;
    }
    // Without focus SDL's window-relative position is stale; the desktop position is not.
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(m_impl->window, &windowX, &windowY);
    x = globalX - windowX;
    y = globalY - windowY;
    return true;
}

void RenderDevice::windowToBackBuffer(int windowX, int windowY, int& x, int& y) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    const Presentation p = fitInto(w, h, m_impl->backWidth, m_impl->backHeight);
    if (p.width <= 0 || p.height <= 0) {
        x = 0;
        y = 0;
        return;
    }
    // Signed integer division, as the input server has always scaled client pixels.
    x = static_cast<int>(static_cast<i64>(windowX - p.x) * m_impl->backWidth / p.width);
    y = static_cast<int>(static_cast<i64>(windowY - p.y) * m_impl->backHeight / p.height);
}

void RenderDevice::backBufferToWindow(int x, int y, int& windowX, int& windowY) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_impl->window, &w, &h);
    const Presentation p = fitInto(w, h, m_impl->backWidth, m_impl->backHeight);
    windowX = p.x + static_cast<int>(static_cast<i64>(x) * p.width / m_impl->backWidth);
    windowY = p.y + static_cast<int>(static_cast<i64>(y) * p.height / m_impl->backHeight);
}

// ---------------------------------------------------------------------------------------------
// The frame

void RenderDevice::beginFrame(u32 clearColor)
{
    Impl& impl = *m_impl;
    impl.flush();
    m_drawCalls = 0;
    impl.current.blend = BlendFunc::Alpha;
    impl.current.op = ColorOp::Modulate;
    glBindFramebuffer(GL_FRAMEBUFFER, impl.frameBuffer);
    glViewport(0, 0, impl.backWidth, impl.backHeight);
    if (clearColor != 0) {
        // The clear covers the whole back buffer whatever the clip.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(static_cast<float>((clearColor >> 16) & 0xFF) / 255.0f,
            static_cast<float>((clearColor >> 8) & 0xFF) / 255.0f, static_cast<float>(clearColor & 0xFF) / 255.0f,
            static_cast<float>(clearColor >> 24) / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    OX3K_GL_CHECK();
}

void RenderDevice::endFrame()
{
    Impl& impl = *m_impl;
    if (impl.flush()) ++m_drawCalls;

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl.window, &w, &h);
    const Presentation p = fitInto(w, h, impl.backWidth, impl.backHeight);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (p.width > 0 && p.height > 0) {
        // Row 0 of the back buffer is the picture's top row; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, impl.backWidth, impl.backHeight, p.x, h - p.y, p.x + p.width, h - p.y - p.height,
            GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(impl.window);
    glBindFramebuffer(GL_FRAMEBUFFER, impl.frameBuffer);
    glEnable(GL_SCISSOR_TEST);
    OX3K_GL_CHECK();
}

// ---------------------------------------------------------------------------------------------
// Render state

void RenderDevice::setBlendFunc(BlendFunc func) { m_impl->current.blend = func; }

void RenderDevice::setColorOp(ColorOp op) { m_impl->current.op = op; }

void RenderDevice::setLinearFilter(bool linear) { m_impl->current.linear = linear; }

BlendFunc RenderDevice::blendFunc() const { return m_impl->current.blend; }

ColorOp RenderDevice::colorOp() const { return m_impl->current.op; }

bool RenderDevice::linearFilter() const { return m_impl->current.linear; }

void RenderDevice::setClip(int x, int y, int width, int height)
{
    Impl& impl = *m_impl;
    const i64 left = std::max<i64>(x, 0);
    const i64 top = std::max<i64>(y, 0);
    const i64 right = std::min<i64>(static_cast<i64>(x) + std::max(width, 0), impl.backWidth);
    const i64 bottom = std::min<i64>(static_cast<i64>(y) + std::max(height, 0), impl.backHeight);
    impl.clipEmpty = right <= left || bottom <= top;
    if (!impl.clipEmpty) {
        impl.current.clip = ClipRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void RenderDevice::drawQuad(const Texture* texture, const Vertex corners[4])
{
    Impl& impl = *m_impl;
    if (!corners || !impl.begin(texture ? texture->glName() : impl.whiteTexture, 6, m_drawCalls)) {
        return;
    }
    const Vertex* order[6] = {&corners[0], &corners[1], &corners[2], &corners[0], &corners[2], &corners[3]};
    for (const Vertex* v : order) impl.batch.push_back(*v);
}

void RenderDevice::drawPrimitive(PrimitiveType type, const Vertex* vertices, int count)
{
    Impl& impl = *m_impl;
    if (!vertices || count <= 0) return;
    const std::size_t n = static_cast<std::size_t>(count);
    // Untextured triangles move into GL's pixel grid like points and lines, so shapes at
    // half-pixel positions (underlines, ellipses) light the pixels Direct3D lights; at whole
    // pixels the coverage is the same either way.
    auto triangle = [&impl](Vertex a, Vertex b, Vertex c) {
        for (Vertex* v : {&a, &b, &c}) {
            v->x += 0.5f;
            v->y += 0.5f;
        }
        impl.batch.push_back(a);
        impl.batch.push_back(b);
        impl.batch.push_back(c);
    };
    switch (type) {
    case PrimitiveType::Points:
        if (!impl.begin(impl.whiteTexture, 6 * n, m_drawCalls)) return;
        for (std::size_t i = 0; i < n; ++i) pointQuad(impl.batch, vertices[i]);
        break;
    case PrimitiveType::Lines:
        if (n < 2 || !impl.begin(impl.whiteTexture, 6 * (n / 2), m_drawCalls)) return;
        for (std::size_t i = 0; i + 1 < n; i += 2) lineQuad(impl.batch, vertices[i], vertices[i + 1]);
        break;
    case PrimitiveType::LineStrip:
        if (n < 2 || !impl.begin(impl.whiteTexture, 6 * (n - 1), m_drawCalls)) return;
        for (std::size_t i = 0; i + 1 < n; ++i) lineQuad(impl.batch, vertices[i], vertices[i + 1]);
        break;
    case PrimitiveType::TriangleStrip:
        if (n < 3 || !impl.begin(impl.whiteTexture, 3 * (n - 2), m_drawCalls)) return;
        for (std::size_t i = 0; i + 2 < n; ++i) {
            // Every other triangle of a strip is wound the other way; keep each one's own order.
            if (i & 1) {
                triangle(vertices[i + 1], vertices[i], vertices[i + 2]);
            } else {
                triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
            }
        }
        break;
    case PrimitiveType::TriangleFan:
        if (n < 3 || !impl.begin(impl.whiteTexture, 3 * (n - 2), m_drawCalls)) return;
        for (std::size_t i = 1; i + 1 < n; ++i) triangle(vertices[0], vertices[i], vertices[i + 1]);
        break;
    }
}

void RenderDevice::flush()
{
    if (m_impl->flush()) ++m_drawCalls;
}

std::vector<u32> RenderDevice::readBackBuffer(int x, int y, int width, int height)
{
    Impl& impl = *m_impl;
    flush();
    if (width <= 0 || height <= 0) return {};
    std::vector<u32> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const i64 left = std::max<i64>(x, 0);
    const i64 top = std::max<i64>(y, 0);
    const i64 right = std::min<i64>(static_cast<i64>(x) + width, impl.backWidth);
    const i64 bottom = std::min<i64>(static_cast<i64>(y) + height, impl.backHeight);
    if (right <= left || bottom <= top) return out;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.frameBuffer);
    glPixelStorei(GL_PACK_ROW_LENGTH, width);
    // Row 0 of the framebuffer object is the top row, so GL's bottom-up rows come out top first.
    u32* first = out.data() + static_cast<std::size_t>(top - y) * static_cast<std::size_t>(width)
        + static_cast<std::size_t>(left - x);
    glReadPixels(static_cast<GLint>(left), static_cast<GLint>(top), static_cast<GLsizei>(right - left),
        static_cast<GLsizei>(bottom - top), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, first);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    OX3K_GL_CHECK();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Textures

std::unique_ptr<Texture> Texture::create(RenderDevice& device, int width, int height, PixelFormat format)
{
    const int limit = device.m_impl->maxTextureSize;
    if (width <= 0 || height <= 0 || width > limit || height > limit) return nullptr;
    if (format == PixelFormat::Unknown || format == PixelFormat::X8R8G8B8 || bytesPerPixel(format) == 0) {
        return nullptr;
    }
    std::unique_ptr<Texture> texture(new Texture());
    texture->m_device = &device;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_format = format;
    texture->m_pixels.assign(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bytesPerPixel(format)),
        0);
    GLuint name = 0;
    glGenTextures(1, &name);
    texture->m_name = name;
    device.m_impl->bindTexture(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const UploadFormat upload = uploadFormat(format);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, upload.format, upload.type, texture->m_pixels.data());
    OX3K_GL_CHECK();
    return texture;
}

Texture::~Texture()
{
    if (!m_device || !m_name) return;
    RenderDevice::Impl& impl = *m_device->m_impl;
    // Primitives waiting to be drawn with this texture are drawn before it goes.
    if (!impl.batch.empty() && impl.batchState.texture == m_name) m_device->flush();
    if (impl.boundTexture == m_name) impl.boundTexture = 0;
    if (impl.applied.texture == m_name) impl.glStateKnown = false;
    const GLuint name = m_name;
    glDeleteTextures(1, &name);
}

void Texture::upload(int x, int y, int width, int height)
{
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = static_cast<int>(std::min<i64>(static_cast<i64>(x) + std::max(width, 0), m_width));
    const int bottom = static_cast<int>(std::min<i64>(static_cast<i64>(y) + std::max(height, 0), m_height));
    if (right <= left || bottom <= top) return;
    RenderDevice::Impl& impl = *m_device->m_impl;
    // The batched primitives were submitted with the old pixels.
    if (!impl.batch.empty() && impl.batchState.texture == m_name) m_device->flush();
    impl.bindTexture(m_name);
    const UploadFormat upload = uploadFormat(m_format);
    const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel(m_format));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, upload.format, upload.type,
        m_pixels.data() + (static_cast<std::size_t>(top) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(left)) * bpp);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    OX3K_GL_CHECK();
}

} // namespace platform
