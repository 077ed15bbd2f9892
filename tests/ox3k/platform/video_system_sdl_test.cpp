// The SDL video system where there is no display: it does not fall back on a driver that shows
// nothing unless that driver was asked for, and it says why the display could not be had.
#include "ox3k/platform/video_system.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using testing_support::ScopedEnv;

struct NoDisplayCase {
    // No value means the variable is unset, which is a different case from naming a driver that
    // cannot start.
    std::optional<std::string> driver;  // SDL_VIDEODRIVER
    const char* why;                    // in lastFailure
};

TEST(SdlVideoSystem, WithoutADisplayTheDisplayIsMissingAndSaysWhy)
{
    // Both variables are cleared because either one could lead SDL to a real display on a
    // developer's desktop.
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    const NoDisplayCase cases[] = {
        {std::nullopt, "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "SDL_VIDEODRIVER=offscreen runs without one"},
        {"nonexistent", "the video driver \"nonexistent\" named by SDL_VIDEODRIVER could not be started"},
        {"x11", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
    };
    for (const NoDisplayCase& c : cases) {
        SCOPED_TRACE(c.driver.value_or("(unset)"));
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        // Made anew for each case and after the driver variable is set, so neither a started
        // driver nor an old failure text carries over.
        const auto video = platform::makeSdlVideoSystem();
        // Creating the system reports no failure yet; the reason appears once the display mode has
        // been asked for.
        EXPECT_EQ(video->lastFailure(), "");
        EXPECT_EQ(video->desktopDisplayMode(), std::nullopt);
        // Searches for a part of the message, so a case may give a whole sentence or, like "x11",
        // only the fragment that matters.
        EXPECT_NE(video->lastFailure().find(c.why), std::string::npos) << video->lastFailure();
        EXPECT_TRUE(video->displayModes().empty());
        platform::RenderDevice::Config config;
        config.backBufferWidth = 64;
        config.backBufferHeight = 48;
        std::string error;
        EXPECT_EQ(video->createDevice(config, &error), nullptr);
        // The device's error is just this short word; the detailed reason is in lastFailure.
        EXPECT_EQ(error, "video");
    }
}

TEST(SdlVideoSystem, AnInvisibleDriverThatWasAskedForIsUsed)
{
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const auto video = platform::makeSdlVideoSystem();
    EXPECT_NE(video->desktopDisplayMode(), std::nullopt);
    platform::RenderDevice::Config config;
    config.backBufferWidth = 64;
    config.backBufferHeight = 48;
    std::string error;
    EXPECT_NE(video->createDevice(config, &error), nullptr) << error;
    // Still empty after both the mode query and the device creation, so success leaves no failure
    // text behind.
    EXPECT_EQ(video->lastFailure(), "");
}

} // namespace
