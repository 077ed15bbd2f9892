// What the OpenGL device's pixel tests share: a device on the headless window, the window's
// picture read back, and textures filled from a function of the pixel.
#pragma once

#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing_device {

// A device whose back buffer is backWidth x backHeight in a window of windowWidth x windowHeight.
inline std::unique_ptr<RenderDevice> makeOffscreenDevice(
    const char* title, int backWidth, int backHeight, int windowWidth, int windowHeight)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderDevice::Config config;
    config.title = title;
    config.backBufferWidth = backWidth;
    config.backBufferHeight = backHeight;
    config.clientWidth = windowWidth;
    config.clientHeight = windowHeight;
    std::string error;
    auto device = makeSdlVideoSystem()->createDevice(config, &error);
    EXPECT_TRUE(device) << "create failed: " << error;
    return device;
}

// The window's picture after endFrame (the headless window is single-buffered).
inline std::vector<u32> presented(int width, int height)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

// A texture of the format whose pixel (x, y) holds the word.
template <class Word>
std::unique_ptr<Texture> texture(RenderDevice& device, int width, int height, PixelFormat format, Word word)
{
    auto t = Texture::create(device, width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 value = word(x, y);
            if (bytesPerPixel(format) == 4) {
                std::memcpy(t->pixels() + (y * width + x) * 4, &value, 4);
            } else {
                const u16 half = static_cast<u16>(value);
                std::memcpy(t->pixels() + (y * width + x) * 2, &half, 2);
            }
        }
    }
    t->uploadAll();
    return t;
}

} // namespace platform::testing_device
