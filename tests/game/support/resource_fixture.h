// An engine of null twins (a 640 x 480 null display, or an offscreen one for tests that read
// pixels back; the null mixer) with its graph server, sound and resource managers started, the
// game's data aliases pointing into a temporary folder, the engine's clock replaced by a fake one
// that moves only when told, and the log read back.
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/platform/clock.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_string_list.h"
#include "fixture_png.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace game_testing {

using Lines = std::vector<std::string>;

// The lines of a list file ("_rooms.list", "_investigations.list"), in order.
inline Lines listLines(const std::string& path)
{
    Lines lines;
    aStringList list(path);
    for (list.first(); !list.isEnd(); list.next())
        lines.push_back(list.getLine());
    return lines;
}

class ResourceTest : public ::testing::Test {
protected:
    // On the null video by default; TestVideo::Offscreen for tests that read drawn pixels back.
    explicit ResourceTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : test(video)
    {
        test.engine.openLog(dir / "test.log");
        for (const char* alias : {"images", "sounds", "music", "particles", "language", "gui", "anims"}) {
            std::filesystem::create_directories(dir / alias);
            test.engine.files().setAssign(alias, dir / alias + "/");
        }
        test.startGraphics(640, 480);
        test.engine.startSound();
        test.engine.startResources();
    }
    ~ResourceTest() override { file_closeArchives(); }

    // Writes the file (its folders made) under the test's folder.
    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        testing_support::writeFile(dir / name, bytes);
    }
    // A PNG whose pixel (x, y) is 0xFF000000 | x << 8 | y (so a frame's origin can be read back),
    // padded with zero bytes after its end to padTo bytes (decoders stop at the end of the
    // picture), so that its loading weight is known.
    void png(const std::string& name, int width, int height, std::size_t padTo = 0)
    {
        std::vector<u32> pixels(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | static_cast<u32>((x & 0xFF) << 8) | static_cast<u32>(y & 0xFF);
        std::string bytes = ox3k_tools::encodePng(width, height, pixels.data(), testing_support::kFixturePngLevel);
        if (bytes.size() < padTo)
            bytes.resize(padTo, '\0');
        write(name, bytes);
    }
    void wav(const std::string& name, u32 frames) { write(name, testing_support::wavBytes(22050, frames)); }

    // The messages logged since the last call.
    Lines logged()
    {
        return testing_support::newLogMessages(dir / "test.log", m_seen);
    }
    bool loggedLine(const std::string& line)
    {
        const Lines fresh = logged();
        return std::find(fresh.begin(), fresh.end(), line) != fresh.end();
    }
    // The messages logged since the last call that begin with the prefix (a class's "Name: ").
    Lines loggedFrom(const std::string& prefix)
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }

    testing_support::TempDir dir;
    // Before the engine, whose music thread waits on it, and gone after it.
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TestEngine test;

private:
    std::size_t m_seen = 0;
};

} // namespace game_testing
