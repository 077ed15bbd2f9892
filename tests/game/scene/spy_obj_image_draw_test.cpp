// Image and text objects drawn on the offscreen driver and read back.
#include "spygame/scene/spy_obj_image.h"

#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_options_file.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "spygame/base/res_manager.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::TestEngine;
using testing_support::TestVideo;
using Pixels = std::set<std::pair<int, int>>;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr u32 kBlack = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFFFF;

// An engine on the offscreen driver with its image manager and GUI started, the "gui" alias in
// the test's folder, a resource hub and the services objects draw with; a frame is open, with
// point filtering so that a texel drawn 1:1 lands exactly on its pixel.
class SceneDrawTest : public ::testing::Test {
protected:
    ~SceneDrawTest() override { file_closeArchives(); }

    void frame() { openFrame.next(); }

    void picture(const std::string& name, int width, int height, const std::vector<u32>& argb)
    {
        testing_support::writeFile(dir / (name + ".png"), ox3k_tools::encodePng(width, height, argb.data()));
        hub.GetImageManager()->LoadFile(dir.path() + "/", name + ".png 8888 8888", "room");
    }
    void flat(const std::string& name, int width, int height, u32 argb)
    {
        picture(name, width, height, std::vector<u32>(static_cast<std::size_t>(width * height), argb));
    }

    template <class Kind>
    std::unique_ptr<Kind> make(const std::string& text)
    {
        auto object = std::make_unique<Kind>(services);
        aOptionsFile ini;
        ini.loadText(text.c_str(), static_cast<u32>(text.size()), "objects.ini");
        ini.firstSection();
        object->Create(ini.getSectionName(), "room", ini, "");
        object->Reset();
        return object;
    }

    std::vector<u32> backBuffer()
    {
        gs.device().flush();
        return gs.device().readBackBuffer(0, 0, kWidth, kHeight);
    }
    u32 pixel(int x, int y) { return openFrame.pixel(x, y); }
    // The pixels that are no longer the clear colour.
    Pixels drawn()
    {
        const std::vector<u32> pixels = backBuffer();
        Pixels out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixels[static_cast<std::size_t>(y * kWidth + x)] != kBlack)
                    out.insert({x, y});
        return out;
    }
    static Pixels hits(CSpyObject& object)
    {
        Pixels out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (object.HitTest(x, y))
                    out.insert({x, y});
        return out;
    }
    // Draw calls of what draw() sends.
    template <class Draw>
    u32 drawCalls(Draw&& draw)
    {
        gs.device().flush();
        const u32 before = gs.device().drawCalls();
        draw();
        gs.device().flush();
        return gs.device().drawCalls() - before;
    }

    testing_support::TempDir dir;
    TestEngine test{TestVideo::Offscreen};
    aGraphServer& gs{started(test, dir)};
    CResManager hub{test.engine};
    CSceneServices services{hub, gs, test.engine.gui(), 6};
    testing_support::OpenFrame openFrame{gs};

private:
    static aGraphServer& started(TestEngine& test, testing_support::TempDir& dir)
    {
        std::filesystem::create_directories(dir / "gui");
        test.engine.files().setAssign("gui", dir / "gui/");
        if (!test.startGraphics(kWidth, kHeight))
            throw std::runtime_error("the graph server did not start");
        test.engine.startResources();
        test.engine.startGui();
        return test.graph();
    }
};

TEST_F(SceneDrawTest, AnImageDrawsItsWholePictureAtItsPositionColourAndScale)
{
    // 3 x 2: a red column, a green one, a blue one.
    picture("rgb", 3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    auto object = make<CSpyObjImage>("[rgb]\nX=10\nY=5\nZoomX=2\nZoomY=3\nImage=rgb\n");
    object->Draw();
    EXPECT_EQ(pixel(10, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(11, 10), 0xFFFF0000u);
    EXPECT_EQ(pixel(12, 5), 0xFF00FF00u);
    EXPECT_EQ(pixel(15, 10), 0xFF0000FFu);
    EXPECT_EQ(pixel(16, 5), kBlack);
    EXPECT_EQ(pixel(10, 11), kBlack);
    EXPECT_EQ(pixel(9, 5), kBlack);
    EXPECT_EQ(drawn().size(), 6u * 6u);

    // The colour multiplies the picture; the icon picture of DrawIcon is unscaled.
    frame();
    object->SetColor(0xFF808080);
    object->Draw();
    EXPECT_EQ(pixel(10, 5), 0xFF800000u);
    frame();
    object->DrawIcon();
    EXPECT_EQ(drawn().size(), 3u * 2u);
}

TEST_F(SceneDrawTest, TheBlendModeIsOredIntoTheServersAndPutBack)
{
    flat("green", 4, 4, 0xFF00FF00);
    flat("red", 4, 4, 0xFFFF0000);
    auto green = make<CSpyObjImage>("[g]\nX=0\nY=0\nImage=green\n");
    auto plain = make<CSpyObjImage>("[p]\nX=0\nY=0\nImage=red\n");
    auto additive = make<CSpyObjImage>("[a]\nX=8\nY=0\nImage=red\nBlendMode=1\n");
    green->Draw();
    green->SetPosition({8, 0});
    green->Draw();
    plain->Draw();
    additive->Draw();
    EXPECT_EQ(gs.getBlendMode(), 0u);
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);  // alpha blending: red over green
    EXPECT_EQ(pixel(9, 1), 0xFFFFFF00u);  // additive: red onto green

    // ORed into what the server has, which comes back after.
    gs.setBlendMode(0x100);
    additive->Draw();
    EXPECT_EQ(gs.getBlendMode(), 0x100u);
}

TEST_F(SceneDrawTest, ObjectsOfOnePictureAndBlendModeDrawInOneCall)
{
    flat("dot", 2, 2, kWhite);
    flat("other", 2, 2, kWhite);
    std::vector<std::unique_ptr<CSpyObjImage>> plain, additive;
    for (int i = 0; i < 5; ++i) {
        const std::string at = "X=" + std::to_string(i * 3) + "\nY=0\n";
        plain.push_back(make<CSpyObjImage>("[p]\n" + at + "Image=dot\n"));
        additive.push_back(make<CSpyObjImage>("[a]\n" + at + "Image=dot\nBlendMode=1\n"));
    }
    auto other = make<CSpyObjImage>("[o]\nX=0\nY=10\nImage=other\n");
    EXPECT_EQ(drawCalls([&] {
        for (auto& o : plain)
            o->Draw();
    }), 1u);
    // The mode set and put back around each: the batch goes on.
    EXPECT_EQ(drawCalls([&] {
        for (auto& o : additive)
            o->Draw();
    }), 1u);
    // Another mode or another picture in between ends a batch.
    EXPECT_EQ(drawCalls([&] {
        plain[0]->Draw();
        additive[1]->Draw();
        plain[2]->Draw();
    }), 3u);
    EXPECT_EQ(drawCalls([&] {
        plain[0]->Draw();
        other->Draw();
        plain[2]->Draw();
    }), 3u);
}

// Every pixel of one set lies next to (or on) a pixel of the other, and they mostly agree.
bool sameUpToEdges(const Pixels& a, const Pixels& b)
{
    const auto near = [](const Pixels& set, std::pair<int, int> p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (set.count({p.first + dx, p.second + dy}))
                    return true;
        return false;
    };
    std::size_t common = 0;
    for (const auto& p : a) {
        if (!near(b, p))
            return false;
        common += b.count(p);
    }
    for (const auto& p : b)
        if (!near(a, p))
            return false;
    return !a.empty() && 2 * common >= a.size();
}

std::size_t overlap(const Pixels& a, const Pixels& b)
{
    std::size_t n = 0;
    for (const auto& p : a)
        n += b.count(p);
    return n;
}

// The sprite draw turns a positive angle clockwise on the screen (y down), and the hit test
// turns the screen point back the same way: a turned object that is not symmetric is hit where
// it shows, whichever way it is turned.
TEST_F(SceneDrawTest, TheHitAreaOfATurnedObjectIsWhereItIsDrawn)
{
    // 16 x 4, only the left 4 columns opaque: no half-turn symmetry.
    std::vector<u32> argb(16 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            argb[static_cast<std::size_t>(y * 16 + x)] = kWhite;
    picture("flag", 16, 4, argb);
    auto object = make<CSpyObjImage>("[flag]\nX=20\nY=20\nImage=flag\nAlphaClick=1\n");

    const float quarter = std::numbers::pi_v<float> / 2;
    for (const float angle : {std::numbers::pi_v<float>, quarter, -quarter, 0.5f, -2.0f}) {
        frame();
        object->SetAngle(angle);
        object->Draw();
        const Pixels shown = drawn();
        ASSERT_FALSE(shown.empty()) << angle;
        EXPECT_TRUE(sameUpToEdges(shown, hits(*object))) << angle;
        // Right angles turn pixels onto pixels: exactly what is drawn.
        if (angle == quarter || angle == -quarter || angle == std::numbers::pi_v<float>) {
            EXPECT_EQ(shown, hits(*object)) << angle;
        }
        // Turned the other way, the picture's opaque end lies elsewhere.
        object->SetAngle(-angle);
        if (std::fabs(std::sin(angle)) > 0.1f) {
            EXPECT_LT(overlap(shown, hits(*object)), shown.size() / 4) << angle;
        }
    }
    // Unturned, the hit area is exactly what is drawn.
    frame();
    object->SetAngle(0);
    object->SetScale({2, 1.5f}, false);
    object->Draw();
    EXPECT_EQ(drawn(), hits(*object));
}

// The pixel font "Pixel": letters a..z are 3 x 4 white blocks, one pixel apart.
void pixelFont(testing_support::TempDir& dir, GUI::Server& server)
{
    const std::string folder = dir / "gui/font";
    std::filesystem::create_directories(folder);
    std::vector<u32> atlas(8 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[static_cast<std::size_t>(y * 8 + x)] = kWhite;
    testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
    std::string ini = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n[Charlist]\n"
                      "20 = 4 0 2 4 0 0\n";
    for (char c = 'a'; c <= 'z'; ++c) {
        char line[64];
        std::snprintf(line, sizeof line, "%x = 0 0 3 4 0 0\n", c);
        ini += line;
    }
    testing_support::writeFile(folder + "/font.ini", ini);
    testing_support::writeFile(dir / "gui/fonts.agui", "fontlist\n{\nPixel gui:font/font.ini\n}\n");
    server.load("gui:fonts.agui");
}

TEST_F(SceneDrawTest, ATextOfColourZeroDrawsNoBoxButItsText)
{
    pixelFont(dir, *test.engine.gui());
    struct Case {
        u32 color;
        u32 textColor;
        u32 box;   // a pixel of the box away from the text
        u32 text;  // a pixel inside the first letter
    };
    for (const Case& c : {Case{0, kWhite, kBlack, kWhite}, Case{0xFF0000FF, kWhite, 0xFF0000FF, kWhite},
             Case{0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00}, Case{0, 0xFFFF0000, kBlack, 0xFFFF0000}}) {
        frame();
        char color[16];
        std::snprintf(color, sizeof color, "%08x", c.color);
        auto text = make<CSpyObjText>(std::string("[t]\nX=4\nY=6\nImage=\nWidth=40\nHeight=10\nFont=Pixel\nColor=") + color + "\n");
        text->SetText(u"ab");
        text->SetTextColor(c.textColor);
        text->Update(0);
        text->Draw();
        text->DrawOverlay();
        EXPECT_EQ(pixel(5, 7), c.text) << std::hex << c.color;
        EXPECT_EQ(pixel(40, 14), c.box) << std::hex << c.color;
        EXPECT_EQ(pixel(44, 14), kBlack) << std::hex << c.color;  // right of the box
        EXPECT_EQ(pixel(5, 16), kBlack) << std::hex << c.color;   // below it
    }
}

TEST_F(SceneDrawTest, ATextOverAPictureDrawsThePicture)
{
    pixelFont(dir, *test.engine.gui());
    flat("paper", 20, 10, 0xFF0000FF);
    auto text = make<CSpyObjText>("[t]\nX=4\nY=6\nImage=paper\nFont=Pixel\nTextColor=ff00ff00\nColor=ffff00ff\n");
    text->SetText(u"ab");
    text->Update(0);
    text->Draw();
    text->DrawOverlay();
    EXPECT_EQ(pixel(20, 14), 0xFF0000FFu);  // the picture under the colour ff00ff: blue stays
    EXPECT_EQ(pixel(5, 7), 0xFF00FF00u);
    EXPECT_EQ(pixel(24, 14), kBlack);
}

} // namespace
