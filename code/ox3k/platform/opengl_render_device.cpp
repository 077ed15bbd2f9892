#include "opengl_render_device.h"

#include "draw_batcher.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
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

// One program per colour operation (COLOR_OP is the ColorOp's number), so that each is a plain
// expression the software renderer can run on its quick paths. Alpha is texture x colour always.
constexpr const char* kFragmentShaderVersion = "#version 330 core\n";
constexpr const char* kFragmentShader = R"(
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    vec4 t = texture(uTexture, vTexCoord);
#if COLOR_OP == 0
    // Both factors are 0..1, so no clamp is needed.
    oColor = t * vColor;
#elif COLOR_OP == 1
    oColor = vec4(clamp(t.rgb + vColor.rgb, 0.0, 1.0), t.a * vColor.a);
#elif COLOR_OP == 2
    oColor = vec4(clamp(t.rgb - vColor.rgb, 0.0, 1.0), t.a * vColor.a);
#elif COLOR_OP == 3
    oColor = vec4(clamp(vColor.rgb - t.rgb, 0.0, 1.0), t.a * vColor.a);
#else
    oColor = vec4(vColor.rgb, t.a * vColor.a);
#endif
}
)";
constexpr int kColorOps = 5;

// The vertex buffer holds a region for each of the last few frames, used in turn: a frame never
// writes where the frames before it may still be read from, and needs no new storage for it. A
// region starts with room for some 2700 quads and grows (the buffer gets new storage) when a
// frame outgrows it, up to 4 full batches (3.9 MB); a frame bigger than that is drawn in parts.
// Counts in vertices.
constexpr std::size_t kStreamRegions = 3;
constexpr std::size_t kInitialRegionVertices = 16384;
constexpr std::size_t kMaxRegionVertices = 4 * DrawBatcher::kMaxBatchVertices;

GLuint compileShader(GLenum type, const char* source, const char* prefix = "")
{
    const GLuint shader = glCreateShader(type);
    const char* parts[2] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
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

// The program for the colour operation.
GLuint linkProgram(int colorOp)
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%s#define COLOR_OP %d\n", kFragmentShaderVersion, colorOp);
    const GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader, prefix);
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
    GLuint programs[kColorOps], GLuint& vertexArray, GLuint& vertexBuffer, GLuint& whiteTexture, GLuint samplers[2],
    int& maxTextureSize)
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

    for (int op = kColorOps - 1; op >= 0; --op) {
        const GLuint program = linkProgram(op);
        if (!program) return false;
        programs[op] = program;
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "uScale"), 2.0f / static_cast<float>(config.backBufferWidth),
            2.0f / static_cast<float>(config.backBufferHeight));
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    }

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kStreamRegions * kInitialRegionVertices * sizeof(Vertex)),
        nullptr, GL_STREAM_DRAW);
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

// ---------------------------------------------------------------------------------------------
// The device

class OpenGLRenderDevice final : public RenderDevice, private DrawBatcher::Target {
public:
    explicit OpenGLRenderDevice(const Config& config)
        : m_config(config)
        , m_batcher(*this, config.backBufferWidth, config.backBufferHeight)
    {
        m_recordedVertices.reserve(kInitialRegionVertices);
        m_recordedBatches.reserve(64);
    }
    ~OpenGLRenderDevice() override { release(); }

    // Opens the window and the context; the failure's word, or nullptr.
    const char* open();

    GpuInfo gpuInfo() const override;
    int backBufferWidth() const override { return m_config.backBufferWidth; }
    int backBufferHeight() const override { return m_config.backBufferHeight; }

    void setTitle(const std::string& title) override;
    bool isFullscreen() const override { return m_config.fullscreen; }
    void setFullscreen() override;
    void setWindowed(int windowX, int windowY, int clientWidth, int clientHeight) override;
    bool waitsForVerticalBlank() const override { return m_waitsForVerticalBlank; }
    void minimize() override { SDL_MinimizeWindow(m_window); }
    void restore() override { SDL_RestoreWindow(m_window); }
    int clientWidth() const override { return m_surfaceWidth; }
    int clientHeight() const override { return m_surfaceHeight; }
    bool cursorInWindow(int& x, int& y) const override;
    void windowToBackBuffer(int windowX, int windowY, int& x, int& y) const override;
    void backBufferToWindow(int x, int y, int& windowX, int& windowY) const override;

    void beginFrame(u32 clearColor) override;
    void endFrame() override;

    void setBlendFunc(BlendFunc func) override { m_batcher.setBlendFunc(func); }
    void setColorOp(ColorOp op) override { m_batcher.setColorOp(op); }
    void setLinearFilter(bool linear) override { m_batcher.setLinearFilter(linear); }
    void setClip(int x, int y, int width, int height) override { m_batcher.setClip(x, y, width, height); }
    BlendFunc blendFunc() const override { return m_batcher.blendFunc(); }
    ColorOp colorOp() const override { return m_batcher.colorOp(); }
    bool linearFilter() const override { return m_batcher.linearFilter(); }

    void drawQuad(const Texture* texture, const Vertex corners[4]) override { m_batcher.drawQuad(texture, corners); }
    void drawPrimitive(PrimitiveType type, const Vertex* vertices, int count) override
    {
        m_batcher.drawPrimitive(type, vertices, count);
    }
    void flush() override
    {
        m_batcher.flush();
        drawRecorded();
    }
    void setFastPaths(bool enabled) override
    {
        flush();
        applyPendingClear();
        m_fastPaths = enabled;
    }
    void setRasterizing(bool on) override
    {
        if (on == m_rasterizing) return;
        // What was handed over before goes as it was handed over: drawn, or dropped.
        drawRecorded();
        applyPendingClear();
        m_rasterizing = on;
    }
    bool backBufferExact() const override { return m_exact; }

    std::vector<u32> readBackBuffer(int x, int y, int width, int height) override;
    u32 drawCalls() const override { return m_batcher.drawCalls(); }

private:
    int maxTextureSize() const override { return m_maxTextureSize; }
    TextureHandle createTexture(const Texture& texture) override;
    void uploadTexture(const Texture& texture, int x, int y, int width, int height, const u8* pixels) override;
    void releaseTexture(TextureHandle handle) override;

    // Records the batch; it is drawn by drawRecorded.
    void drawBatch(const BatchState& state, const BatchContent& content, const std::vector<Vertex>& vertices) override;
    // Draws the recorded batches in their order, their vertices sent to GL in one upload.
    void drawRecorded();
    // Whether a recorded batch draws with the texture.
    bool recordedWith(TextureHandle texture) const;
    // Sends the recorded vertices into the frame's region of the vertex buffer; the index of the
    // first.
    std::size_t uploadRecorded();
    void apply(const BatchState& state, const BatchContent& content);
    // Clears the whole back buffer to the ARGB colour now (or drops the clear).
    void clearBackBuffer(u32 clearColor);
    // Scales the back buffer into the window, clearing the bars beside it.
    void present();
    void applyPendingClear();
    void bindTexture(GLuint name);
    // Reads the size of what the window shows (after every change of the window, and once a
    // frame, since a window manager may grant a change later or not at all).
    void refreshSurface() { presentedSurfaceSize(m_window, m_surfaceWidth, m_surfaceHeight); }
    // Asks for presenting on the vertical blank (or not) and notes whether it holds.
    void waitForVerticalBlank(bool wait);
    void release();

    Config m_config;
    bool m_videoInit = false;
    bool m_waitsForVerticalBlank = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    // The window's drawable as last read: the presentation and the mouse mapping both use it.
    int m_surfaceWidth = 0, m_surfaceHeight = 0;

    GLuint m_frameBuffer = 0;
    GLuint m_colorTexture = 0;
    GLuint m_programs[kColorOps] = {};  // by colour operation
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    // The frame's batches wait here, with their vertices one after the other, until something
    // needs them drawn: the frame's end, a read-back, a change to a texture they use, or a batch
    // that would not fit. Then the vertices go to GL in one upload and the batches are drawn in
    // their order, so a frame uploads once however many batches it has.
    struct RecordedBatch {
        BatchState state;
        BatchContent content;
        std::size_t first, count;  // in m_recordedVertices
    };
    std::vector<RecordedBatch> m_recordedBatches;
    std::vector<Vertex> m_recordedVertices;
    // The vertex buffer holds kStreamRegions regions of m_regionVertices each; this frame uploads
    // into region m_region, after the m_regionUsed vertices it has already sent there.
    std::size_t m_regionVertices = kInitialRegionVertices;
    std::size_t m_region = 0;
    std::size_t m_regionUsed = 0;
    GLuint m_whiteTexture = 0;
    GLuint m_samplers[2] = {0, 0};  // point, linear
    int m_maxTextureSize = 0;

    DrawBatcher m_batcher;

    bool m_fastPaths = true;
    // Off: clears, draws and the presentation are dropped (see setRasterizing); m_exact tells
    // whether the back buffer is still what drawing everything would have made of it.
    bool m_rasterizing = true;
    bool m_exact = true;
    // The frame's clear colour while the clear is held back (0: none is).
    u32 m_pendingClear = 0;
    // The colour the whole back buffer was cleared to, while nothing has been drawn since (0:
    // unknown).
    u32 m_clearedTo = 0;

    // What the GL context has now, so a flush touches only what changed.
    bool m_glStateKnown = false;
    BatchState m_applied;
    bool m_appliedLinear = true;   // the sampler bound (the filter asked for, or point sampling)
    bool m_blendEnabled = true;
    GLuint m_boundTexture = 0;
};

const char* OpenGLRenderDevice::open()
{
    const Config& config = m_config;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "video";
    m_videoInit = true;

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
    m_window = SDL_CreateWindow(config.title.c_str(), config.windowX, config.windowY, width, height, flags);
    if (!m_window) return "context";
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) return "context";
    if (SDL_GL_MakeCurrent(m_window, m_context) != 0) return "context";
    keepGlDriverLoaded();
    if (!createGlObjects(config, m_frameBuffer, m_colorTexture, m_programs, m_vertexArray, m_vertexBuffer,
            m_whiteTexture, m_samplers, m_maxTextureSize)) {
        return "context";
    }
    m_boundTexture = m_whiteTexture;
    waitForVerticalBlank(config.fullscreen && config.vsync);
    refreshSurface();

    // The back buffer starts opaque black, as a fresh Direct3D back buffer shows.
    clearBackBuffer(0xFF000000);
    return nullptr;
}

void OpenGLRenderDevice::release()
{
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, m_context);
        const GLuint textures[] = {m_colorTexture, m_whiteTexture};
        glDeleteTextures(2, textures);
        if (m_frameBuffer) glDeleteFramebuffers(1, &m_frameBuffer);
        if (m_samplers[0]) glDeleteSamplers(2, m_samplers);
        if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
        if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
        for (GLuint program : m_programs)
            if (program) glDeleteProgram(program);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoInit) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoInit = false;
    }
}

GpuInfo OpenGLRenderDevice::gpuInfo() const
{
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    GpuInfo info{text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION), m_maxTextureSize};
    // Only NVIDIA's extension states the adapter's own memory; others give free pools or nothing.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        constexpr GLenum kDedicatedVideoMemoryKB = 0x9047;
        GLint kilobytes = 0;
        glGetIntegerv(kDedicatedVideoMemoryKB, &kilobytes);
        if (kilobytes > 0)
            info.memoryMB = kilobytes / 1024;
    }
    return info;
}

// ---------------------------------------------------------------------------------------------
// GL state

void OpenGLRenderDevice::bindTexture(GLuint name)
{
    if (m_boundTexture != name) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        m_boundTexture = name;
    }
}

void OpenGLRenderDevice::apply(const BatchState& state, const BatchContent& content)
{
    bindTexture(state.texture ? state.texture : m_whiteTexture);
    // Shortcuts that give the same pixels for cheaper: the software renderer samples a texel
    // without filtering and writes a pixel without reading the one below it much faster.
    const bool linear = state.linear && !(m_fastPaths && content.texelExact);
    const bool blend = !(m_fastPaths && content.opaque && state.blend == BlendFunc::Alpha);
    if (!m_glStateKnown || m_blendEnabled != blend) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        m_blendEnabled = blend;
    }
    if (!m_glStateKnown || m_applied.blend != state.blend) {
        // The colour follows Direct3D's blend; the back buffer's alpha channel is composited
        // "over" in both modes so it stays a coverage value (screenshots ignore it).
        if (state.blend == BlendFunc::Additive) {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    if (!m_glStateKnown || m_applied.op != state.op) {
        glUseProgram(m_programs[static_cast<int>(state.op)]);
    }
    if (!m_glStateKnown || m_appliedLinear != linear) {
        glBindSampler(0, m_samplers[linear ? 1 : 0]);
        m_appliedLinear = linear;
    }
    if (!m_glStateKnown || !(m_applied.clip == state.clip)) {
        glScissor(state.clip.x, state.clip.y, state.clip.width, state.clip.height);
    }
    m_applied = state;
    m_glStateKnown = true;
}

void OpenGLRenderDevice::drawBatch(const BatchState& state, const BatchContent& content, const std::vector<Vertex>& vertices)
{
    if (m_recordedVertices.size() + vertices.size() > kMaxRegionVertices) drawRecorded();
    m_recordedBatches.push_back({state, content, m_recordedVertices.size(), vertices.size()});
    m_recordedVertices.insert(m_recordedVertices.end(), vertices.begin(), vertices.end());
}

bool OpenGLRenderDevice::recordedWith(TextureHandle texture) const
{
    return std::any_of(m_recordedBatches.begin(), m_recordedBatches.end(),
        [texture](const RecordedBatch& batch) { return batch.state.texture == texture; });
}

void OpenGLRenderDevice::drawRecorded()
{
    if (m_recordedBatches.empty()) return;
    if (!m_rasterizing) {
        // The held-back clear goes with them: it would have been under them. What was drawn
        // before no longer shows what it would.
        m_pendingClear = 0;
        m_clearedTo = 0;
        m_exact = false;
        m_recordedBatches.clear();
        m_recordedVertices.clear();
        return;
    }
    const std::size_t base = uploadRecorded();
    for (const RecordedBatch& batch : m_recordedBatches) {
        if (m_pendingClear != 0) {
            if (m_fastPaths && batch.content.coversTarget) {
                m_pendingClear = 0;
            } else {
                clearBackBuffer(m_pendingClear);
            }
        }
        // Whatever was under it, dropped or not, no longer shows.
        if (batch.content.coversTarget) m_exact = true;
        apply(batch.state, batch.content);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(base + batch.first), static_cast<GLsizei>(batch.count));
    }
    m_clearedTo = 0;
    OX3K_GL_CHECK();
    m_recordedBatches.clear();
    m_recordedVertices.clear();
}

std::size_t OpenGLRenderDevice::uploadRecorded()
{
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    const std::size_t count = m_recordedVertices.size();
    if (m_regionUsed + count > m_regionVertices) {
        // A frame that has outgrown its region gets regions big enough for all it has drawn so
        // far and these, so the next such frame fits whole (up to the limit: past it a frame
        // starts its region over). The new storage leaves draws still reading the old one
        // undisturbed; the recorded vertices never exceed the limit, so they always fit.
        const std::size_t wanted = std::min(m_regionUsed + count, kMaxRegionVertices);
        while (m_regionVertices < wanted)
            m_regionVertices = std::min(2 * m_regionVertices, kMaxRegionVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kStreamRegions * m_regionVertices * sizeof(Vertex)),
            nullptr, GL_STREAM_DRAW);
        m_regionUsed = 0;
    }
    const std::size_t first = m_region * m_regionVertices + m_regionUsed;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
        static_cast<GLsizeiptr>(count * sizeof(Vertex)), m_recordedVertices.data());
    m_regionUsed += count;
    return first;
}

// ---------------------------------------------------------------------------------------------
// The window

void OpenGLRenderDevice::setTitle(const std::string& title)
{
    m_config.title = title;
    SDL_SetWindowTitle(m_window, title.c_str());
}

void OpenGLRenderDevice::setFullscreen()
{
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_config.fullscreen = true;
    waitForVerticalBlank(m_config.vsync);
    refreshSurface();
}

void OpenGLRenderDevice::waitForVerticalBlank(bool wait)
{
    // Software renderers (and Xvfb's displays) refuse a swap interval; what the driver reports
    // afterwards is what holds, and without it the frames are paced by sleeping.
    const bool granted = SDL_GL_SetSwapInterval(wait ? 1 : 0) == 0;
    m_waitsForVerticalBlank = wait && granted && SDL_GL_GetSwapInterval() != 0;
}

void OpenGLRenderDevice::setWindowed(int windowX, int windowY, int clientWidth, int clientHeight)
{
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowSize(m_window, clientWidth, clientHeight);
    SDL_SetWindowPosition(m_window, windowX, windowY);
    m_config.fullscreen = false;
    m_config.windowX = windowX;
    m_config.windowY = windowY;
    m_config.clientWidth = clientWidth;
    m_config.clientHeight = clientHeight;
    waitForVerticalBlank(false);
    refreshSurface();
}

bool OpenGLRenderDevice::cursorInWindow(int& x, int& y) const
{
    if (SDL_GetMouseFocus() == m_window) {
        SDL_GetMouseState(&x, &y);
        return true;
    }
    // Without focus SDL's window-relative position is stale; the desktop position is not.
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(m_window, &windowX, &windowY);
    x = globalX - windowX;
    y = globalY - windowY;
    return true;
}

// The window is made without high-DPI scaling, so window pixels (the mouse's) are drawable pixels.
void OpenGLRenderDevice::windowToBackBuffer(int windowX, int windowY, int& x, int& y) const
{
    platform::windowToBackBuffer(m_surfaceWidth, m_surfaceHeight, m_config.backBufferWidth, m_config.backBufferHeight,
        windowX, windowY, x, y);
}

void OpenGLRenderDevice::backBufferToWindow(int x, int y, int& windowX, int& windowY) const
{
    platform::backBufferToWindow(m_surfaceWidth, m_surfaceHeight, m_config.backBufferWidth, m_config.backBufferHeight,
        x, y, windowX, windowY);
}

// ---------------------------------------------------------------------------------------------
// The frame

void OpenGLRenderDevice::beginFrame(u32 clearColor)
{
    m_batcher.beginFrame();
    // What was drawn between frames lands before this frame's clear, as it was drawn.
    drawRecorded();
    m_region = (m_region + 1) % kStreamRegions;
    m_regionUsed = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glViewport(0, 0, m_config.backBufferWidth, m_config.backBufferHeight);
    if (clearColor == 0) return;
    if (!m_fastPaths) {
        clearBackBuffer(clearColor);
        return;
    }
    // Nothing drawn since the same clear: the back buffer already is that colour.
    if (m_clearedTo == clearColor) return;
    // Held back until something needs the back buffer: a frame that begins by covering it all
    // with an opaque picture never needs it.
    m_pendingClear = clearColor;
}

void OpenGLRenderDevice::clearBackBuffer(u32 clearColor)
{
    if (!m_rasterizing) {
        // A back buffer that already holds the colour needs no clear, dropped or not.
        if (m_clearedTo != clearColor) {
            m_clearedTo = 0;
            m_exact = false;
        }
        m_pendingClear = 0;
        return;
    }
    // The clear covers the whole back buffer whatever the clip.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(static_cast<float>((clearColor >> 16) & 0xFF) / 255.0f,
        static_cast<float>((clearColor >> 8) & 0xFF) / 255.0f, static_cast<float>(clearColor & 0xFF) / 255.0f,
        static_cast<float>(clearColor >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    OX3K_GL_CHECK();
    m_pendingClear = 0;
    m_clearedTo = clearColor;
    m_exact = true;
}

void OpenGLRenderDevice::applyPendingClear()
{
    if (m_pendingClear != 0) clearBackBuffer(m_pendingClear);
}

void OpenGLRenderDevice::endFrame()
{
    flush();
    applyPendingClear();
    refreshSurface();
    if (m_rasterizing) present();
    SDL_GL_SwapWindow(m_window);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glEnable(GL_SCISSOR_TEST);
    OX3K_GL_CHECK();
}

void OpenGLRenderDevice::present()
{
    const int backWidth = m_config.backBufferWidth;
    const int backHeight = m_config.backBufferHeight;
    const int w = m_surfaceWidth, h = m_surfaceHeight;
    const Presentation p = fitInto(w, h, backWidth, backHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const bool shown = p.width > 0 && p.height > 0;
    if (!m_fastPaths || !shown) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
    } else {
        // Only the bars: the picture covers the rest. In GL's rows, bottom up.
        const int bars[4][4] = {{0, 0, p.x, h}, {p.x + p.width, 0, w - p.x - p.width, h},
            {p.x, 0, p.width, h - p.y - p.height}, {p.x, h - p.y, p.width, p.y}};
        for (const auto& bar : bars) {
            if (bar[2] <= 0 || bar[3] <= 0) continue;
            glScissor(bar[0], bar[1], bar[2], bar[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        m_glStateKnown = false;  // the scissor is no longer the clip
    }
    if (shown) {
        // Shown one to one, a pixel of the picture is a pixel of the window under either filter.
        const bool oneToOne = p.width == backWidth && p.height == backHeight;
        // Row 0 of the back buffer is the picture's top row; the window's row 0 is its bottom.
        glBlitFramebuffer(0, 0, backWidth, backHeight, p.x, h - p.y, p.x + p.width, h - p.y - p.height,
            GL_COLOR_BUFFER_BIT, m_fastPaths && oneToOne ? GL_NEAREST : GL_LINEAR);
    }
}

std::vector<u32> OpenGLRenderDevice::readBackBuffer(int x, int y, int width, int height)
{
    flush();
    applyPendingClear();
    if (width <= 0 || height <= 0) return {};
    std::vector<u32> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const i64 left = std::max<i64>(x, 0);
    const i64 top = std::max<i64>(y, 0);
    const i64 right = std::min<i64>(static_cast<i64>(x) + width, m_config.backBufferWidth);
    const i64 bottom = std::min<i64>(static_cast<i64>(y) + height, m_config.backBufferHeight);
    if (right <= left || bottom <= top) return out;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frameBuffer);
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

TextureHandle OpenGLRenderDevice::createTexture(const Texture& texture)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    bindTexture(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const UploadFormat upload = uploadFormat(texture.format());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, upload.format, upload.type,
        texture.pixels());
    OX3K_GL_CHECK();
    return name;
}

void OpenGLRenderDevice::uploadTexture(const Texture& texture, int x, int y, int width, int height, const u8* pixels)
{
    // Primitives drawn with the texture before its change show its pixels as they were.
    m_batcher.flushTexture(texture.handle());
    if (recordedWith(texture.handle())) drawRecorded();
    bindTexture(texture.handle());
    const UploadFormat upload = uploadFormat(texture.format());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, upload.format, upload.type, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    OX3K_GL_CHECK();
}

void OpenGLRenderDevice::releaseTexture(TextureHandle handle)
{
    m_batcher.flushTexture(handle);
    if (recordedWith(handle)) drawRecorded();
    if (m_boundTexture == handle) m_boundTexture = 0;
    if (m_applied.texture == handle) m_glStateKnown = false;
    const GLuint name = handle;
    glDeleteTextures(1, &name);
}

} // namespace

std::unique_ptr<RenderDevice> createOpenGLRenderDevice(const RenderDevice::Config& config, std::string* error)
{
    auto fail = [error](const char* what) {
        if (error) *error = what;
        return std::unique_ptr<RenderDevice>();
    };
    if (config.backBufferWidth <= 0 || config.backBufferHeight <= 0) return fail("context");
    auto device = std::make_unique<OpenGLRenderDevice>(config);
    if (const char* failure = device->open()) return fail(failure);
    return device;
}

} // namespace platform

#undef OX3K_GL_CHECK
