// The rose-garden puzzle room: a garden of 6 bushes of 3 sections, each bush with 6 leaves and
// 4 thorns, buds and leaves played from strip pictures, the shadow under every trunk, leaf tints
// on both sides of zero (so the leaves switch between adding and subtracting their green). Every
// bush is sprayed up to full height and to bloom first, and the room runs on until its phase is
// complete (the final picture faded in, the win item shown); then:
//
// - BM_GardenFrame: the room's frame: its Update and the submission of what it shows (DrawItems:
//   the bushes, the spray bursts, the items) to the batcher, flushed to the device.
// - BM_BareGardenQuads: its baseline: the same quads in the same order (shadows, trunk source
//   rectangles, buds, thorns, leaves, the room's two visible pictures), with the same textures,
//   colours and colour-operation switches, handed straight to the device with no room and no
//   model. Before anything is timed, one frame of each is drawn and read back: the two must give
//   the same pixels, or the program ends.
// - The same pair on the null video system ("Headless"), whose device only batches: the CPU side
//   alone, where the room's and the model's own work shows; and that frame's two halves, the
//   room's Update and its drawing.
// - BM_GardenGeneration/<bushes>: the garden's part of the room's Reset, LoadFlowerResources and
//   GenerateFlower over the room's own options, for one bush and for the room's 6; its first half
//   alone (BM_GardenParts); against the bare copy of the same 6 bushes (BM_GardenCopy).
// - BM_GardenRoomReset: the room's whole Reset (the game room's, the garden's and the spray's).
//
// The frames on the offscreen driver (OpenGL through Mesa's software renderer, whose rasterising
// is most of either) report the CPU time of the whole process, as the other drawing benchmarks
// do. Frames report their draw calls and the allocations of a warm frame (on the offscreen driver
// the driver's included).
#include "image_writer.h"
#include "model_fakes.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "room_frames.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/puzzles/flower_manager.h"
#include "spygame/puzzles/knot_garden_puzzle.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoom = "Garden";
constexpr float kFrame = 1.0f / 60.0f;
constexpr u32 kTicks = 1234;
// Where the mouse rests: over the room, on none of its items.
constexpr int kMouseX = 980;
constexpr int kMouseY = 40;
// The room's visible pictures once complete, where they stand.
constexpr int kFinalX = 362, kFinalY = 60;
constexpr int kWinX = 40, kWinY = 40;

using bench_support::offscreenDisplay;
using bench_support::startedGraphics;

enum class Video { Offscreen, Null };

aEngine::Platform display(Video video)
{
    if (video == Video::Offscreen)
        return offscreenDisplay();
    aEngine::Platform machine;
    machine.video = platform::makeNullVideoSystem();
    return machine;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string png(int width, int height, const std::vector<u32>& argb)
{
    return ox3k_tools::encodePng(width, height, argb.data());
}

// A picture of one colour whose alpha falls off towards its edges (soft parts, as painted).
std::string softPicture(int width, int height, u32 rgb)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f;
            const float edge = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            pixels[static_cast<std::size_t>(y * width + x)] = static_cast<u32>(edge * 255.0f) << 24 | rgb;
        }
    return png(width, height, pixels);
}

// A strip of frames, each a soft blob of its own shade (frame k of count a little lighter).
std::string stripPicture(int frameWidth, int frameHeight, int count, u32 rgb)
{
    const int width = frameWidth * count;
    std::vector<u32> pixels(static_cast<std::size_t>(width * frameHeight));
    for (int k = 0; k < count; ++k)
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(frameWidth) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(frameHeight) - 0.5f;
                const float open = 0.3f + 0.7f * static_cast<float>(k + 1) / static_cast<float>(count);
                const float edge = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy) / open);
                const u32 lift = static_cast<u32>(k * 8) * 0x010101u;
                pixels[static_cast<std::size_t>(y * width + k * frameWidth + x)] =
                    static_cast<u32>(std::min(1.0f, edge * 1.5f) * 255.0f) << 24 | (rgb + lift);
            }
    return png(width, frameHeight, pixels);
}

// A trunk: a stem 10 pixels wide that sways from side to side up the picture, clear elsewhere
// (so every row has its own centre).
std::string trunkPicture(int width, int height, float sway)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        const int centre = width / 2 + static_cast<int>(std::lround(sway * std::sin(static_cast<float>(y) * 0.03f)));
        for (int x = centre - 5; x < centre + 5; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] = 0xFF4A6A28;
    }
    return png(width, height, pixels);
}

std::string animationDefinition(int frameWidth, int frameHeight, int fps, int frames, const std::string& strip)
{
    return "[_General_]\nWidth=" + std::to_string(frameWidth) + "\nHeight=" + std::to_string(frameHeight)
        + "\nSpeed=1.0\nNLoops=1\nAutoStart=0\nShowStoped=1\n[_Play_]\nOpen=(Fps=" + std::to_string(fps)
        + ")\n[Open]\nTexture=" + strip + "\nAutoFrames=" + std::to_string(frames) + "\n";
}

// The room's options: the garden's parts, its generation for the number of bushes, the spray.
std::string roomOptions(int bushes)
{
    std::string ini = "[Room]\nClass=KnotGardenPuzzle\n"
                      "[FlowerResources]\nTrunkPrefix=TRUNK\nTrunkCount=3\nBudPrefix=BUD\nBudCount=2\n"
                      "LeafPrefix=LEAF\nLeafCount=2\nTornsPrefix=TORNS\nTornsCount=2\n";
    for (int i = 0; i < 3; ++i)
        ini += "[RES_TRUNK" + std::to_string(i) + "]\nHotSpot=36 340\nZoomBegin=0.7 0.7\nZoomEnd=1 1\nGrowTime=0.8\n";
    for (int i = 0; i < 2; ++i)
        ini += "[RES_BUD" + std::to_string(i) + "]\nHotSpot=24 40\nZoomBegin=0.7 0.7\nZoomEnd=1 1\nGrowTime=0.5\n";
    for (int i = 0; i < 2; ++i) {
        ini += "[RES_LEAFL" + std::to_string(i) + "]\nHotSpot=28 10\nGrowTime=1\n";
        ini += "[RES_LEAFR" + std::to_string(i) + "]\nHotSpot=0 10\nGrowTime=1\n";
        ini += "[RES_TORNSL" + std::to_string(i) + "]\nHotSpot=8 3\n";
        ini += "[RES_TORNSR" + std::to_string(i) + "]\nHotSpot=0 3\n";
    }
    ini += "[FlowerGeneration]\nCount=" + std::to_string(bushes)
        + "\nRndRangeX=40 900\nRndRangeY=690 720\nAddLeafGreenColorRnd=-0.3 0.4\nWaitDropLeaf=3\n"
          "GenLeafs=6 6\nGenTorns=4 4\nGenSection=3\nSectionSpeedCorrection0=1\nSectionSpeedCorrection1=1.2\n"
          "SectionSpeedCorrection2=1.5\nStartGlobalZoom=0.7 0.7\n"
          "[PuzzleOptions]\nSprayItem=SPRAY\nSprayRect=40 40\nSprayRectDeltaMouse=0 0\n";
    return ini;
}

// One quad as the bare baseline draws it: the arguments of the sprite's corners, the texture and
// the colour operation in force.
struct BareSprite {
    const platform::Texture* texture = nullptr;
    aRect16 source{0, 0, 0, 0};
    aVector2 scale{1, 1};
    aVector2 centre{0, 0};
    aVector2 at{0, 0};
    u32 color = 0xFFFFFFFF;
    platform::ColorOp op = platform::ColorOp::Modulate;
};

// The garden room of the benchmark, entered, in a game folder of its own.
struct Scene {
    explicit Scene(Video video)
        : engine(display(video))
    {
        graph.clearColor = 0xFF000000;
        const std::string home = folder + "/";
        writeFile(home + "Game.ini", "[Graphics]\nHiColor=1\n[Other]\nLanguage=English\n[Sound]\nAmbient=0\n");
        settings.Load(home + "Game.ini");
        SetGameAliases(engine.files(), home + "GameData/", "English");
        describeRoom(home);

        // The global bursts of picks every room copies.
        engine.files().setAssign("particles", home + "GameData/Particles/");
        for (const char* burst : {"PickAnim1", "PickAnim2", "PickAnim3", "PickAnim4"}) {
            writeFile(home + "GameData/Particles/" + burst + ".psys",
                "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n");
            hub.GetParticleManager().LoadFile("particles:", burst, "");
        }

        RegisterPuzzleRooms();
        personages.current = &personages.byName["Orvek"];
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom("KnotGardenPuzzle", roomServices);
        room.reset(dynamic_cast<CKnotGardenPuzzle*>(made.release()));
        if (!room) {
            std::fprintf(stderr, "the room factory made no rose garden\n");
            std::exit(1);
        }
        room->Attach(&rooms, &personages, nullptr);
        const std::string ini = roomOptions(6);
        roomIni.loadText(ini.c_str(), static_cast<u32>(ini.size()), "room.ini");
        room->Configure(kRoom, std::string("gamedata:_Locations/Puzzles/") + kRoom + "/",
            std::string("gamedata:_Investigations/Case/") + kRoom + "/",
            std::string("language:_Locations/Puzzles/") + kRoom + "/", roomIni);
        rooms.rooms[kRoom] = room->GetItemManager();
        hub.PrepareLoading();
        for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
            hub.LoadStep();
        hub.ClearTasks();
        room->Init(nullptr, nullptr);
        input.cursorX = kMouseX;
        input.cursorY = kMouseY;
        bloom();
        collectBareSprites();
        // The null device keeps no pixels: the offscreen scene shows the quads the same.
        if (video == Video::Offscreen)
            checkSamePicture();
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    // A new garden (the room reset and entered), every bush sprayed up to full height and to
    // bloom as soon as it takes a spray, then frames until the room is complete.
    void bloom()
    {
        random_seed(7);
        room->GetGarden().SetTickClock([] { return kTicks; });
        room->Reset();
        room->Enter("Case", nullptr);
        CFlowerManager& garden = room->GetGarden();
        if (garden.Bushes().size() != 6) {
            std::fprintf(stderr, "the garden has %zu bushes, not 6\n", garden.Bushes().size());
            std::exit(1);
        }
        for (int i = 0; i < 5000 && room->GetPhase() != CKnotGardenPuzzle::kComplete; ++i) {
            drawnFrame();
            // The spray targets are where the buds were last drawn.
            for (CFlower& bush : garden.Bushes())
                if (!bush.bloomed && bush.hotSpotRect.width > 0)
                    bush.Spray(bush.hotSpotRect);
        }
        for (int i = 0; i < 120; ++i)
            drawnFrame();
        for (const CFlower& bush : garden.Bushes())
            if (!bush.bloomed || !bush.fallingLeaves.empty() || bush.progress != 1) {
                std::fprintf(stderr, "a bush has not bloomed (state %d, progress %g)\n", bush.state,
                    static_cast<double>(bush.progress));
                std::exit(1);
            }
        if (room->GetPhase() != CKnotGardenPuzzle::kComplete) {
            std::fprintf(stderr, "the garden room did not complete\n");
            std::exit(1);
        }
    }

    // One frame as the benchmark runs it.
    void drawnFrame()
    {
        graph.beginScene();
        room->Update(kFrame, false);
        room->DrawItems();
        graph.device().flush();
        graph.endScene();
    }

    // What the room draws once complete, as plain sprites in its order: per bush the shadow, the
    // trunk (the lowest part of its picture, as much as has grown), the bud, per section its
    // visible thorns then its attached leaves (their colour operation from the sign of their
    // tint, their green from its size); then the final picture and the win item.
    void collectBareSprites()
    {
        sprites.clear();
        const auto part = [](const aImage& image, aRect16 source, aVector2 at, aVector2 scale) {
            BareSprite sprite;
            sprite.texture = image.texture();
            sprite.source = source;
            sprite.scale = scale;
            sprite.centre = {0.5f * source.width * scale.x, 0.5f * source.height * scale.y};
            sprite.at = at;
            return sprite;
        };
        const auto whole = [&](const aImage& image, aVector2 at, aVector2 scale) {
            return part(image, {0, 0, image.width(), image.height()}, at, scale);
        };
        const auto frameOf = [&](const aAdvAnim& animation, aVector2 at, aVector2 scale, u32 color) {
            const aAdvAnim::Block::Frame* frame = animation.GetCurrentBlock()->currentFrame();
            BareSprite sprite = part(*frame->image, frame->source,
                {at.x + static_cast<float>(frame->dispX) * scale.x, at.y + static_cast<float>(frame->dispY) * scale.y},
                scale);
            sprite.color = color;
            return sprite;
        };
        for (const CFlower& bush : room->GetGarden().Bushes()) {
            const aVector2 zoom = bush.globalZoom;
            const aVector2 o = bush.offset;
            const float p = bush.progress;
            const int n = static_cast<int>(bush.trunkCentres.size());
            const float rows = static_cast<float>(n - 1);
            const auto mid = [&](int row) { return bush.trunkCentres[static_cast<std::size_t>(std::clamp(row, 0, n - 1))]; };
            if (bush.shadow)
                sprites.push_back(whole(*bush.shadow,
                    {o.x + bush.position.x + mid(0) - static_cast<float>(bush.shadow->width()) * p * 0.5f,
                        o.y + bush.position.y - static_cast<float>(bush.shadow->height()) * p * 0.5f},
                    {p, p}));
            const aRect16 grown{0, static_cast<i16>(bush.trunkHeight - p * bush.trunkHeight),
                static_cast<u16>(bush.trunkWidth), static_cast<u16>(p * bush.trunkHeight)};
            sprites.push_back(part(*bush.trunk, grown, {o.x + bush.trunkLeft, o.y + bush.trunkTop}, zoom));
            sprites.push_back(frameOf(bush.bud.animation,
                {o.x + mid(static_cast<int>(rows * zoom.y * p)) + bush.position.x - bush.bud.hotSpot.x * zoom.y,
                    o.y + bush.trunkTop - bush.bud.hotSpot.y * zoom.x},
                zoom, 0xFFFFFFFF));
            for (const RoseSection& section : bush.sections) {
                for (const RoseThorn& thorn : section.thorns) {
                    const int row = static_cast<int>(thorn.place * zoom.y * rows);
                    if (!thorn.visible || row < 0 || row >= n)
                        continue;
                    sprites.push_back(whole(*thorn.image,
                        {o.x + bush.position.x + mid(row) - thorn.hotSpot.x * zoom.x,
                            o.y + bush.position.y - static_cast<float>(row) - thorn.hotSpot.y * zoom.y},
                        zoom));
                }
                for (const RoseLeaf& leaf : section.leaves) {
                    if (!leaf.attached)
                        continue;
                    const float tint = std::abs(leaf.tint);
                    const u32 green = tint >= 1 ? 255 : static_cast<u32>(tint * 255.0f + 0.5f);
                    BareSprite sprite = frameOf(leaf.animation, {o.x + leaf.lastDrawn.x, o.y + leaf.lastDrawn.y}, zoom,
                        0xFF000000u | green << 8);
                    sprite.op = leaf.tint > 0 ? platform::ColorOp::Add : platform::ColorOp::Subtract;
                    sprites.push_back(sprite);
                }
            }
        }
        aImageManager& images = *hub.GetImageManager();
        sprites.push_back(whole(*images.GetImage("final", kRoom), {kFinalX, kFinalY}, {1, 1}));
        sprites.push_back(whole(*images.GetImage("win", kRoom), {kWinX, kWinY}, {1, 1}));
    }

    // The bare quads drawn once.
    void drawBare()
    {
        platform::RenderDevice& device = graph.device();
        for (const BareSprite& sprite : sprites) {
            device.setColorOp(sprite.op);
            platform::Vertex corners[4];
            aImage::spriteQuad(sprite.source.x, sprite.source.y, sprite.source.width, sprite.source.height,
                sprite.texture->width(), sprite.texture->height(), sprite.scale, sprite.centre, 0, sprite.at,
                sprite.color, corners);
            device.drawQuad(sprite.texture, corners);
        }
    }

    // The room's frame and the bare quads read back: the same pixels, or the baseline would not
    // be the room's picture.
    void checkSamePicture()
    {
        platform::RenderDevice& device = graph.device();
        const int width = device.backBufferWidth(), height = device.backBufferHeight();
        graph.beginScene();
        room->DrawItems();
        const std::vector<u32> roomPixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        graph.beginScene();
        drawBare();
        const std::vector<u32> barePixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        bench_support::requireSamePixels(roomPixels, barePixels, graph.clearColor, "picture");
    }

    std::string folder = (std::filesystem::temp_directory_path()
                             / ("rose_garden_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                             .string();
    aEngine engine;
    aGraphServer& graph = startedGraphics(engine);
    // The resource managers and an input server without devices: the benchmark sets the
    // cursor itself.
    aInputServer& input = bench_support::startedResourcesAndInput(engine);
    CResManager hub{engine};
    CGameIni settings;
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    game_testing::FakePersonages personages;
    CRoomServices roomServices{sceneServices, settings, &input};
    game_testing::FakeRoomsManager rooms{roomServices};
    aOptionsFile roomIni;
    std::unique_ptr<CKnotGardenPuzzle> room;
    std::vector<BareSprite> sprites;

private:
    // The room's folder: its options, pictures, animations, spray bursts and items.
    static void describeRoom(const std::string& home)
    {
        const std::string data = home + "GameData/_Locations/Puzzles/" + kRoom + "/";
        const std::string language = home + "GameData/Language/English/_Locations/Puzzles/" + kRoom + "/";
        writeFile(data + "room.ini", roomOptions(6));

        std::string images;
        const auto picture = [&](const std::string& name, const std::string& bytes) {
            writeFile(data + "Images/" + name + ".png", bytes);
            images += name + ".png 8888 8888\n";
        };
        picture("background", png(1024, 768, std::vector<u32>(1024 * 768, 0xFF6A8A4A)));
        for (int i = 0; i < 3; ++i)
            picture("TRUNK" + std::to_string(i), trunkPicture(72, 340, 4.0f + 3.0f * static_cast<float>(i)));
        picture("SHADOW", softPicture(90, 24, 0x000000));
        picture("bud0_frames", stripPicture(48, 48, 8, 0xC02040));
        picture("bud1_frames", stripPicture(48, 48, 8, 0xE0A0B0));
        for (int i = 0; i < 2; ++i) {
            picture("leafl" + std::to_string(i) + "_frames", stripPicture(28, 20, 6, 0x207020 + 0x101000u * static_cast<u32>(i)));
            picture("leafr" + std::to_string(i) + "_frames", stripPicture(28, 20, 6, 0x208030 + 0x101000u * static_cast<u32>(i)));
            picture("TORNSL" + std::to_string(i), softPicture(8, 6, 0x503020));
            picture("TORNSR" + std::to_string(i), softPicture(8, 6, 0x503020));
        }
        picture("spray", softPicture(40, 60, 0x2040C0));
        picture("final", softPicture(300, 120, 0xF0E060));
        picture("win", softPicture(64, 64, 0xF0F0F0));
        writeFile(data + "Images/_images.list", images);

        std::string animations;
        const auto animation = [&](const std::string& name, const std::string& definition) {
            writeFile(data + "AdvAnims/" + name + ".ini", definition);
            animations += name + "\n";
        };
        animation("BUD0", animationDefinition(48, 48, 8, 8, "bud0_frames"));
        animation("BUD1", animationDefinition(48, 48, 8, 8, "bud1_frames"));
        for (int i = 0; i < 2; ++i) {
            animation("LEAFL" + std::to_string(i), animationDefinition(28, 20, 12, 6, "leafl" + std::to_string(i) + "_frames"));
            animation("LEAFR" + std::to_string(i), animationDefinition(28, 20, 12, 6, "leafr" + std::to_string(i) + "_frames"));
        }
        writeFile(data + "AdvAnims/_animations.list", animations);

        writeFile(data + "Particles/SprayRose1.psys", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 0.5 0.5\n");
        writeFile(data + "Particles/SprayRose2.psys", "fps 50\nemitter_life 0\nemit_per_sec 10\nparticle_life 0.5 0.5\n");
        writeFile(data + "Particles/_particles.list", "SprayRose1\nSprayRose2\n");

        std::string objects, items;
        const auto item = [&](const std::string& name, int x, int y, const std::string& image, const std::string& keys) {
            objects += "[o_" + name + "]\nClass=image\nImage=" + image + "\nX=" + std::to_string(x) + "\nY="
                + std::to_string(y) + "\n";
            items += "[" + name + "]\nObject=o_" + name + "\n" + keys;
        };
        item("SPRAY", 960, 100, "spray", "IsQuestItem=Cursor\n");
        item("#N_FINAL", kFinalX, kFinalY, "final", "IsQuestItem=None\nVisible=0\n");
        item("GAME_COMPLETE", kWinX, kWinY, "win", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        writeFile(data + "items.ini", items);
        writeFile(language + "objects.ini", objects);
    }
};

// The scenes, each made when first asked for and kept until the benchmarks have run; they end in
// main, before the program's static objects (the file layer's among them) go.
bench_support::SceneCache<Scene> g_scenes;

Scene& scene(Video video) { return g_scenes.get(video); }

// The room's frame: Update, and the submission of the garden, the bursts and the items.
void gardenFrames(benchmark::State& state, Scene& s)
{
    bench_support::drawFrames(state, s.graph, [&] {
        s.room->Update(kFrame, false);
        s.room->DrawItems();
    });
    state.counters["quads"] = static_cast<double>(s.sprites.size());
}

// Baseline: the same quads, textures, colours and colour operations straight to the device.
void bareQuads(benchmark::State& state, Scene& s)
{
    bench_support::drawFrames(state, s.graph, [&] { s.drawBare(); });
    state.counters["quads"] = static_cast<double>(s.sprites.size());
}

void BM_GardenFrame(benchmark::State& state) { gardenFrames(state, scene(Video::Offscreen)); }
BENCHMARK(BM_GardenFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_BareGardenQuads(benchmark::State& state) { bareQuads(state, scene(Video::Offscreen)); }
BENCHMARK(BM_BareGardenQuads)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_GardenFrameHeadless(benchmark::State& state) { gardenFrames(state, scene(Video::Null)); }
BENCHMARK(BM_GardenFrameHeadless)->Unit(benchmark::kMicrosecond);
void BM_BareGardenQuadsHeadless(benchmark::State& state) { bareQuads(state, scene(Video::Null)); }
BENCHMARK(BM_BareGardenQuadsHeadless)->Unit(benchmark::kMicrosecond);

// The room's Update alone, nothing drawn.
void BM_GardenUpdateHeadless(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.room->Update(kFrame, false));
}
BENCHMARK(BM_GardenUpdateHeadless)->Unit(benchmark::kMicrosecond);

// The room's drawing alone: the garden's, the bursts' and the items' submission to the batcher.
void BM_GardenDrawHeadless(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    platform::RenderDevice& device = s.graph.device();
    for (auto _ : state) {
        s.graph.beginScene();
        s.room->DrawItems();
        device.flush();
        s.graph.endScene();
    }
}
BENCHMARK(BM_GardenDrawHeadless)->Unit(benchmark::kMicrosecond);

// The garden's part of the room's Reset: its parts read (the trunk centres scanned from the
// pictures) and a new garden of the given number of bushes generated, over the room's options
// and pictures.
void BM_GardenGeneration(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    const std::string text = roomOptions(static_cast<int>(state.range(0)));
    aOptionsFile options;
    options.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    CFlowerManager garden;
    garden.SetTickClock([] { return kTicks; });
    random_seed(7);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        garden.LoadFlowerResources(options, "FlowerResources", s.hub.GetImageManager(), s.hub.GetAdvAnimManager(), kRoom);
        garden.GenerateFlower(options, "FlowerGeneration");
        allocations += bench_support::allocationCount() - before;
        benchmark::DoNotOptimize(garden.Bushes().size());
    }
    if (garden.Bushes().size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the garden did not grow every bush");
    state.counters["bushes"] = static_cast<double>(garden.Bushes().size());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GardenGeneration)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// Its first half alone: the parts read, the trunk centres scanned.
void BM_GardenParts(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    const std::string text = roomOptions(6);
    aOptionsFile options;
    options.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    CFlowerManager garden;
    for (auto _ : state) {
        garden.LoadFlowerResources(options, "FlowerResources", s.hub.GetImageManager(), s.hub.GetAdvAnimManager(), kRoom);
        benchmark::DoNotOptimize(garden.TrunkParts().size());
    }
}
BENCHMARK(BM_GardenParts)->Unit(benchmark::kMillisecond);

// Baseline of the generation: the room's garden of 6 bushes copied, every bush, section, leaf
// and animation made anew with nothing read, drawn or placed.
void BM_GardenCopy(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    const std::list<CFlower>& bushes = s.room->GetGarden().Bushes();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        std::list<CFlower> copy = bushes;
        allocations += bench_support::allocationCount() - before;
        benchmark::DoNotOptimize(copy.size());
    }
    state.counters["bushes"] = static_cast<double>(bushes.size());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GardenCopy)->Unit(benchmark::kMillisecond);

// The room's whole Reset, the garden's generation in it. The garden is grown to bloom again
// afterwards, as the frames found it.
void BM_GardenRoomReset(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    for (auto _ : state)
        s.room->Reset();
    state.counters["bushes"] = static_cast<double>(s.room->GetGarden().Bushes().size());
    s.bloom();
    s.collectBareSprites();
}
BENCHMARK(BM_GardenRoomReset)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scenes.release();
    return 0;
}
