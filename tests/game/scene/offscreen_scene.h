// Scene objects drawn for real: an engine on SDL's offscreen video (OpenGL, pixels read back)
// with its image manager, a resource hub and the services objects are made with, the "images"
// and "particles" aliases in a temporary folder, the log captured, and an open frame cleared
// to black with point filtering (a texel drawn 1:1 lands on its pixel).
#pragma once

#include "ox3k/util/a_options_file.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "log_capture.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game_testing {

class OffscreenSceneTest : public ::testing::Test {
protected:
    OffscreenSceneTest()
    {
        for (const char* alias : {"images", "particles"}) {
            std::filesystem::create_directories(dir / alias);
            test.engine.files().setAssign(alias, dir / alias + "/");
        }
        test.engine.startResources();
        hub = std::make_unique<CResManager>(test.engine);
        services = std::make_unique<CSceneServices>(CSceneServices{*hub, gs, nullptr, 6});
        logged();
    }

    // Ends the open frame and begins a fresh, black one.
    void newFrame() { openFrame.next(); }
    // The messages logged since the last call (the graph server's start is the first).
    std::vector<std::string> logged()
    {
        std::vector<std::string> all = log.messages();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_seen, all.size())), all.end());
        m_seen = all.size();
        return fresh;
    }
    // The back buffer's pixel, without alpha.
    u32 screen(int x, int y) { return openFrame.pixel(x, y) & 0xFFFFFF; }

    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        testing_support::writeFile(dir / name, bytes);
    }
    // A PNG of one colour.
    void flatPng(const std::string& name, int width, int height, u32 argb)
    {
        const std::vector<u32> pixels(static_cast<std::size_t>(width * height), argb);
        write(name, ox3k_tools::encodePng(width, height, pixels.data()));
    }

    // An object of the kind created from the ini text's first section, in the group "room".
    template <class Kind>
    std::unique_ptr<Kind> make(const std::string& text, const std::string& folder = {})
    {
        auto object = std::make_unique<Kind>(*services);
        aOptionsFile ini;
        ini.loadText(text.c_str(), static_cast<u32>(text.size()), "objects.ini");
        ini.firstSection();
        object->Create(ini.getSectionName(), "room", ini, folder);
        return object;
    }

    testing_support::LogCapture log;
    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48)};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CSceneServices> services;
    // Last, so that the frame ends before the hub lets its pictures go.
    testing_support::OpenFrame openFrame{gs};

private:
    std::size_t m_seen = 0;
};

} // namespace game_testing
