// The rose garden's pictures, animations and sounds written by the test into the resource group
// "Garden", the room options that describe them, and a garden whose generator reseeds from a
// tick clock that stands still.
//
// Pictures: "Trunk0" 8 x 20, opaque blue in columns 2 to 5 (every trunk centre is 4); "Stem0"
// 6 x 4 with known alpha rows; "TornL0" and "TornR0" 2 x 2 red; "SHADOW" 4 x 2 white. Animations,
// each four frames of 4 x 4 played once and shown when stopped: "Bud0" (10 frames a second) and
// the leaves "LeafL0", "LeafR0" and "LeafL1" (2 frames a second, grey 0x808080); no "LeafR1", so
// the second leaf pair is never used.
#pragma once

#include "fixture_png.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "resource_fixture.h"
#include "spygame/puzzles/flower_manager.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rose_testing {

inline constexpr const char* kGroup = "Garden";
inline constexpr u32 kTicks = 4242;

// The parts of the fixture's pictures (one leaf pair and one thorn pair usable).
inline const std::string kResources =
    "[FlowerResources]\n"
    "TrunkPrefix=Trunk\nTrunkCount=2\n"
    "BudPrefix=Bud\nBudCount=1\n"
    "LeafPrefix=Leaf\nLeafCount=2\n"
    "TornsPrefix=Torn\nTornsCount=1\n"
    "[RES_Trunk0]\nHotSpot=4 0\nZoomBegin=0.5 0.25\nZoomEnd=1 0.75\nGrowTime=0.5\n"
    "[RES_Bud0]\nHotSpot=2 4\nZoomBegin=0.5 0.5\nZoomEnd=1 1\nGrowTime=0.25\n"
    "[RES_LeafL0]\nHotSpot=6 2\nGrowTime=1\n"
    "[RES_LeafR0]\nHotSpot=-2 2\nGrowTime=2\n"
    "[RES_TornL0]\nHotSpot=1 1\n"
    "[RES_TornR0]\nHotSpot=0 1\n";

// The generation section's keys, in the order they are written.
using Keys = std::vector<std::pair<std::string, std::string>>;
inline const Keys kGeneration = {
    {"Count", "2"},
    {"RndRangeX", "0 600"},
    {"RndRangeY", "100 400"},
    {"AddLeafGreenColorRnd", "-0.5 0.5"},
    {"WaitDropLeaf", "2"},
    {"GenLeafs", "4 4"},
    {"GenTorns", "2 2"},
    {"GenSection", "3"},
    {"SectionSpeedCorrection0", "1"},
    {"SectionSpeedCorrection1", "2"},
    {"SectionSpeedCorrection2", "3"},
    {"StartGlobalZoom", "0.5 0.6"},
};

// "[FlowerGeneration]" with the default keys, each changed to its value in changes, or left
// out when that value is "-"; keys only in changes come last.
inline std::string generation(const std::map<std::string, std::string>& changes = {})
{
    std::string text = "[FlowerGeneration]\n";
    std::map<std::string, std::string> left = changes;
    for (const auto& [key, value] : kGeneration) {
        const auto changed = left.find(key);
        const std::string written = changed == left.end() ? value : changed->second;
        if (changed != left.end())
            left.erase(changed);
        if (written != "-")
            text += key + "=" + written + "\n";
    }
    for (const auto& [key, value] : left)
        text += key + "=" + value + "\n";
    return text;
}

inline aOptionsFile iniOf(const std::string& text)
{
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    return ini;
}

inline std::vector<u32> flat(int width, int height, u32 argb)
{
    return std::vector<u32>(static_cast<std::size_t>(width * height), argb);
}

class RoseTest : public game_testing::ResourceTest {
protected:
    explicit RoseTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
        std::vector<u32> trunk;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 8; ++x)
                trunk.push_back(x >= 2 && x <= 5 ? 0xFF0000FFu : 0u);
        picture("Trunk0.png", 8, 20, trunk);
        // Rows from the top: clear; .XXX..; X...X.; ...XX.
        const u32 o = 0xFF00FF00u;
        picture("Stem0.png", 6, 4, {0, 0, 0, 0, 0, 0, 0, o, o, o, 0, 0, o, 0, 0, 0, o, 0, 0, 0, 0, o, o, 0});
        picture("TornL0.png", 2, 2, flat(2, 2, 0xFFFF0000u));
        picture("TornR0.png", 2, 2, flat(2, 2, 0xFFFF0000u));
        picture("SHADOW.png", 4, 2, flat(4, 2, 0xFFFFFFFFu));
        picture("bud.png", 16, 4, flat(16, 4, 0xFFFF00FFu));
        picture("leaf.png", 16, 4, flat(16, 4, 0xFF808080u));
        write("images/_images.list", "Trunk0.png 8888 8888\nStem0.png 8888 8888\nTornL0.png 8888 8888\n"
                                     "TornR0.png 8888 8888\nSHADOW.png 8888 8888\nbud.png 8888 8888\n"
                                     "leaf.png 8888 8888\n");
        images().SetCpuCopyKept(kGroup);
        images().AddListToTask("images:_images.list", kGroup);
        images().LoadAllTasks();

        animation("Bud0", "bud", 10);
        for (const char* leaf : {"LeafL0", "LeafR0", "LeafL1"})
            animation(leaf, "leaf", 2);

        wav("sounds/drop.wav", 2205);
        wav("sounds/grow.wav", 2205);
        wav("sounds/bloom.wav", 2205);
        dropSound = std::make_unique<aSound>(*test.engine.mixer(), dir / "sounds/drop.wav", 1.0f);
        growSound = std::make_unique<aSound>(*test.engine.mixer(), dir / "sounds/grow.wav", 1.0f);
        bloomSound = std::make_unique<aSound>(*test.engine.mixer(), dir / "sounds/bloom.wav", 1.0f);

        garden.SetTickClock([] { return kTicks; });
        logged();
    }

    aImageManager& images() { return *test.engine.images(); }
    aAdvAnimManager& animations() { return *test.engine.advAnims(); }

    void picture(const std::string& name, int width, int height, const std::vector<u32>& argb)
    {
        write("images/" + name, ox3k_tools::encodePng(width, height, argb.data(), testing_support::kFixturePngLevel));
    }
    // Four frames of 4 x 4 cut from the picture, played once at fps frames a second.
    void animation(const std::string& name, const std::string& picture, int fps)
    {
        write("anims/" + name + ".ini", "[_General_]\nWidth=4\nHeight=4\nNLoops=1\nShowStoped=1\n[_Play_]\nOpen=(Fps=" +
                                            std::to_string(fps) + ")\n[Open]\nTexture=" + picture + "\nAutoFrames=4\n");
        animations().SetImageManager(&images());
        animations().LoadFile("anims:", name, kGroup);
    }

    // The garden's parts from the options (the fixture's by default).
    void loadParts(const std::string& text = kResources, CFlowerManager* into = nullptr)
    {
        aOptionsFile ini = iniOf(text);
        CFlowerManager& target = into ? *into : garden;
        target.LoadFlowerResources(ini, "FlowerResources", &images(), &animations(), kGroup);
        target.SetSounds(dropSound.get(), growSound.get(), bloomSound.get());
    }
    // A garden generated from the section at the seed.
    void generate(const std::string& section, u32 seed, CFlowerManager* into = nullptr)
    {
        aOptionsFile ini = iniOf(section);
        random_seed(seed);
        (into ? *into : garden).GenerateFlower(ini, "FlowerGeneration");
    }

    static bool played(const std::unique_ptr<aSound>& sound) { return sound->getChannel() != -1; }
    void stopSounds()
    {
        for (auto* sound : {&dropSound, &growSound, &bloomSound})
            (*sound)->stop();
    }

    std::unique_ptr<aSound> dropSound, growSound, bloomSound;
    CFlowerManager garden;
};

} // namespace rose_testing
