// A bare GL baseline for a frame drawn through the engine: the GL calls of one engine frame are
// recorded (through libepoxy's dispatch pointers, which every GL call of the process goes
// through) and then played back on their own, with no engine: the same framebuffer work, state
// changes and draws in the same order on the same context, textures and programs, from a vertex
// buffer of its own that holds the frame's vertices from the start. What a client whose vertices
// never change needs to draw the same frame; played with the frame's uploads, what a client that
// sends its vertices as the engine does needs.
//
// Only the calls the OpenGL device makes in a frame are known; a frame that makes another one
// (a texture upload, a read-back) cannot be played back. Main thread, the device's context
// current.
#pragma once

#include "ox3k/platform/render_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace bench_support {

class GlFrameReplay {
public:
    GlFrameReplay() = default;
    GlFrameReplay(const GlFrameReplay&) = delete;
    GlFrameReplay& operator=(const GlFrameReplay&) = delete;
    ~GlFrameReplay()
    {
        if (m_buffer)
            glDeleteBuffers(1, &m_buffer);
        if (m_vertexArray)
            glDeleteVertexArrays(1, &m_vertexArray);
    }

    // Records the GL calls that frame() makes; false (see failure()) when one of them cannot be
    // played back.
    template <class Frame>
    bool record(Frame&& frame)
    {
        m_calls.clear();
        m_failure.clear();
        begin(this);
        frame();
        begin(nullptr);
        if (!m_failure.empty())
            return false;
        makeBuffer();
        return true;
    }
    const std::string& failure() const { return m_failure; }
    // The draw calls of the recorded frame.
    std::size_t draws() const
    {
        std::size_t n = 0;
        for (const Call& call : m_calls)
            n += call.kind == Kind::DrawArrays;
        return n;
    }

    // Plays the recorded frame back and presents it (after its blit, where the device presents).
    // With `uploads` the vertices are sent again as the frame sent them.
    void play(bool uploads)
    {
        GLint vertexArray = 0, arrayBuffer = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        for (const Call& c : m_calls) {
            switch (c.kind) {
            case Kind::BindFramebuffer: glBindFramebuffer(c.e[0], c.u[0]); break;
            case Kind::Viewport: glViewport(c.i[0], c.i[1], c.i[2], c.i[3]); break;
            case Kind::Scissor: glScissor(c.i[0], c.i[1], c.i[2], c.i[3]); break;
            case Kind::Enable: glEnable(c.e[0]); break;
            case Kind::Disable: glDisable(c.e[0]); break;
            case Kind::ClearColor: glClearColor(c.f[0], c.f[1], c.f[2], c.f[3]); break;
            case Kind::Clear: glClear(c.u[0]); break;
            case Kind::BlendFuncSeparate: glBlendFuncSeparate(c.e[0], c.e[1], c.e[2], c.e[3]); break;
            case Kind::UseProgram: glUseProgram(c.u[0]); break;
            case Kind::BindSampler: glBindSampler(c.u[0], c.u[1]); break;
            case Kind::ActiveTexture: glActiveTexture(c.e[0]); break;
            case Kind::BindTexture: glBindTexture(c.e[0], c.u[0]); break;
            case Kind::DrawArrays: glDrawArrays(c.e[0], c.i[0], c.i[1]); break;
            case Kind::BufferSubData:
                if (uploads)
                    glBufferSubData(GL_ARRAY_BUFFER, c.offset, c.size, m_vertices.data() + c.offset);
                break;
            case Kind::Blit:
                glBlitFramebuffer(c.i[0], c.i[1], c.i[2], c.i[3], c.i[4], c.i[5], c.i[6], c.i[7], c.u[0], c.e[0]);
                SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
                break;
            }
        }
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    }

private:
    enum class Kind : unsigned char {
        BindFramebuffer, Viewport, Scissor, Enable, Disable, ClearColor, Clear, BlendFuncSeparate, UseProgram,
        BindSampler, ActiveTexture, BindTexture, DrawArrays, BufferSubData, Blit,
    };
    struct Call {
        Kind kind;
        GLenum e[4] = {};
        GLuint u[2] = {};
        GLint i[8] = {};
        GLfloat f[4] = {};
        std::size_t offset = 0, size = 0;  // BufferSubData: bytes of m_vertices
    };

    // The replay's own vertex array and buffer, laid out as the device's.
    void makeBuffer()
    {
        if (!m_vertexArray) {
            GLint vertexArray = 0, arrayBuffer = 0;
            glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
            glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
            glGenVertexArrays(1, &m_vertexArray);
            glGenBuffers(1, &m_buffer);
            glBindVertexArray(m_vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
            using platform::Vertex;
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                reinterpret_cast<const void*>(offsetof(Vertex, color)));
            glBindVertexArray(static_cast<GLuint>(vertexArray));
            glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        }
        GLint arrayBuffer = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size()), m_vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    }

    // The recording: every hooked entry point adds its call and goes on to the real one.
    static inline GlFrameReplay* s_recording = nullptr;
    static void add(const Call& call) { s_recording->m_calls.push_back(call); }
    static void fail(const char* what)
    {
        if (s_recording->m_failure.empty())
            s_recording->m_failure = std::string("the frame calls ") + what + ", which is not played back";
    }

#define OX3K_REPLAY_HOOKS(X)                                                                                        \
    X(glBindFramebuffer, (GLenum target, GLuint name), (target, name), add({Kind::BindFramebuffer, {target}, {name}})) \
    X(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), add({Kind::Viewport, {}, {}, {x, y, w, h}})) \
    X(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), add({Kind::Scissor, {}, {}, {x, y, w, h}}))   \
    X(glEnable, (GLenum cap), (cap), add({Kind::Enable, {cap}}))                                                      \
    X(glDisable, (GLenum cap), (cap), add({Kind::Disable, {cap}}))                                                    \
    X(glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a),                                       \
        add({Kind::ClearColor, {}, {}, {}, {r, g, b, a}}))                                                            \
    X(glClear, (GLbitfield mask), (mask), add({Kind::Clear, {}, {mask}}))                                             \
    X(glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d),                                    \
        add({Kind::BlendFuncSeparate, {a, b, c, d}}))                                                                 \
    X(glUseProgram, (GLuint program), (program), add({Kind::UseProgram, {}, {program}}))                              \
    X(glBindSampler, (GLuint unit, GLuint sampler), (unit, sampler), add({Kind::BindSampler, {}, {unit, sampler}}))   \
    X(glActiveTexture, (GLenum unit), (unit), add({Kind::ActiveTexture, {unit}}))                                     \
    X(glBindTexture, (GLenum target, GLuint name), (target, name), add({Kind::BindTexture, {target}, {name}}))        \
    X(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count),                                  \
        add({Kind::DrawArrays, {mode}, {}, {first, count}}))                                                          \
    X(glBlitFramebuffer,                                                                                              \
        (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield mask, GLenum filter),     \
        (a, b, c, d, e, f, g, h, mask, filter), add({Kind::Blit, {filter}, {mask}, {a, b, c, d, e, f, g, h}}))        \
    X(glBindBuffer, (GLenum target, GLuint name), (target, name), (void)0)                                            \
    X(glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage),    \
        bufferData(target, size, data))                                                                               \
    X(glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                           \
        (target, offset, size, data), bufferSubData(target, offset, size, data))                                      \
    X(glTexImage2D,                                                                                                   \
        (GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint f, GLenum g, GLenum h, const void* p),               \
        (a, b, c, d, e, f, g, h, p), fail("glTexImage2D"))                                                            \
    X(glTexSubImage2D,                                                                                                \
        (GLenum a, GLint b, GLint c, GLint d, GLsizei e, GLsizei f, GLenum g, GLenum h, const void* p),               \
        (a, b, c, d, e, f, g, h, p), fail("glTexSubImage2D"))                                                         \
    X(glReadPixels, (GLint a, GLint b, GLsizei c, GLsizei d, GLenum e, GLenum f, void* p), (a, b, c, d, e, f, p),     \
        fail("glReadPixels"))

    // The vertices the frame sent, at their places in its vertex buffer.
    static void bufferData(GLenum target, GLsizeiptr size, const void* data)
    {
        if (target != GL_ARRAY_BUFFER)
            return fail("glBufferData on another target");
        auto& vertices = s_recording->m_vertices;
        vertices.assign(static_cast<std::size_t>(size), 0);
        if (data)
            std::memcpy(vertices.data(), data, vertices.size());
    }
    static void bufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
    {
        if (target != GL_ARRAY_BUFFER)
            return fail("glBufferSubData on another target");
        auto& vertices = s_recording->m_vertices;
        const auto at = static_cast<std::size_t>(offset), bytes = static_cast<std::size_t>(size);
        if (vertices.size() < at + bytes)
            vertices.resize(at + bytes);
        std::memcpy(vertices.data() + at, data, bytes);
        Call call{Kind::BufferSubData};
        call.offset = at;
        call.size = bytes;
        add(call);
    }

#define OX3K_REPLAY_HOOK(name, params, args, what)                                                                  \
    static inline decltype(epoxy_##name) s_real_##name = nullptr;                                                   \
    static void EPOXY_CALLSPEC hook_##name params                                                                   \
    {                                                                                                               \
        what;                                                                                                       \
        s_real_##name args;                                                                                         \
        /* A first call goes through epoxy's resolver, which puts the real entry point in place of the hook. */   \
        if (epoxy_##name != &hook_##name) {                                                                         \
            s_real_##name = epoxy_##name;                                                                           \
            epoxy_##name = &hook_##name;                                                                            \
        }                                                                                                           \
    }
    OX3K_REPLAY_HOOKS(OX3K_REPLAY_HOOK)
#undef OX3K_REPLAY_HOOK

    // Installs the hooks for the recording (or takes them away with nullptr).
    static void begin(GlFrameReplay* recording)
    {
        s_recording = recording;
#define OX3K_REPLAY_INSTALL(name, params, args, what)                                                               \
    if (recording) {                                                                                                \
        s_real_##name = epoxy_##name;                                                                               \
        epoxy_##name = &hook_##name;                                                                                \
    } else {                                                                                                        \
        epoxy_##name = s_real_##name;                                                                               \
    }
        OX3K_REPLAY_HOOKS(OX3K_REPLAY_INSTALL)
#undef OX3K_REPLAY_INSTALL
    }
#undef OX3K_REPLAY_HOOKS

    std::vector<Call> m_calls;
    std::vector<unsigned char> m_vertices;
    std::string m_failure;
    GLuint m_vertexArray = 0;
    GLuint m_buffer = 0;
};

} // namespace bench_support
