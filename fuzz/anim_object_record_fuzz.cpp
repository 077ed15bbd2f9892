// Fuzzes the saved records of the animated scene objects. The first byte picks the object that
// loads the rest: 0 an animation with an icon, 1 one without, 2 an advanced animation with an
// icon, 3 one without (both run four frames cut from a picture of their own). Checks: nothing
// reads outside the bytes (the sanitizers), a refused record leaves the object as it was, an
// object that took a record still updates and tests hits, and what it then saves loads back
// into a fresh object to the same bytes.
#include "fuzz_check.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_options_file.h"
#include "image_writer.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_obj_anim.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// An engine of null twins with its resources, the pictures and the animations: group "A" has
// the icons, group "B" not.
struct AnimObjectRecordSetup {
    AnimObjectRecordSetup()
    {
        folder = (std::filesystem::temp_directory_path() /
                     ("anim_object_record_fuzz_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string() +
            "/";
        std::filesystem::create_directories(folder);
        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        engine.startGraphics(graphics);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        services = std::make_unique<CSceneServices>(CSceneServices{*hub, *engine.graph(), nullptr, 6});

        std::vector<std::uint32_t> pixels(32 * 8);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (i % 3 == 0 ? 0xFF000000u : 0x40000000u) | static_cast<std::uint32_t>(i);
        writeFile(folder + "frames.png", ox3k_tools::encodePng(32, 8, pixels.data()));
        const std::string walk = "TextureName = frames\nRectFirstSprite = 0 0 8 8\nFramesCount = 4\nAnimSpeed = 0.25\n";
        writeFile(folder + "A.ini", "[walk]\n" + walk + "[walk_icon]\n" + walk);
        writeFile(folder + "B.ini", "[walk]\n" + walk);
        const std::string adv = "[_General_]\nWidth=8\nHeight=8\nNLoops=0\n[_Play_]\nRun=(Fps=4)(PingPong=1)\n"
                                "[Run]\nTexture=frames\nAutoFrames=4\n";
        writeFile(folder + "fountain.ini", adv);
        writeFile(folder + "fountain_icon.ini", adv);
        for (const char* group : {"A", "B"}) {
            engine.images()->LoadFile(folder, "frames.png 8888 8888", group);
            hub->GetAnimManager().LoadFile(folder + group + ".ini", group);
            hub->GetAdvAnimManager()->LoadFile(folder, "fountain", group);
        }
        hub->GetAdvAnimManager()->LoadFile(folder, "fountain_icon", "A");
    }
    ~AnimObjectRecordSetup()
    {
        hub.reset();
        std::filesystem::remove_all(folder);
    }

    // A fresh object of the kind the selector names, reset as its item would.
    std::unique_ptr<CSpyObject> make(unsigned selector)
    {
        std::unique_ptr<CSpyObject> object;
        const bool adv = selector >= 2;
        if (adv)
            object = std::make_unique<CSpyObjAdvAnim>(*services);
        else
            object = std::make_unique<CSpyObjAnimation>(*services);
        const std::string text = adv ? "[fountain]\nX=1\nY=2\n" : "[walk]\nX=1\nY=2\n";
        aOptionsFile section;
        section.loadText(text.c_str(), static_cast<u32>(text.size()), "objects.ini");
        section.firstSection();
        object->Create(section.getSectionName(), selector % 2 == 0 ? "A" : "B", section, folder);
        object->Reset();
        return object;
    }

    std::string folder;
    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CSceneServices> services;
};

AnimObjectRecordSetup& animObjectRecordSetup()
{
    static AnimObjectRecordSetup instance;
    return instance;
}

std::vector<u8> animObjectRecordSaved(CSpyObject& object)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    object.SaveSelf(system, out);
    return bytes;
}

bool animObjectRecordLoad(CSpyObject& object, const std::vector<u8>& bytes)
{
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    return object.LoadSelf(system, in);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    AnimObjectRecordSetup& s = animObjectRecordSetup();
    const unsigned selector = data[0] % 4;
    const std::vector<u8> record(data + 1, data + size);

    std::unique_ptr<CSpyObject> object = s.make(selector);
    const std::vector<u8> before = animObjectRecordSaved(*object);
    if (!animObjectRecordLoad(*object, record)) {
        check(animObjectRecordSaved(*object) == before);
        return 0;
    }
    object->Update(0.25f);
    for (const bool icon : {false, true}) {
        object->SetIconMode(icon);
        object->HitTest(1, 2);
        object->HitTest(8, 9);
    }
    check(object->GetFrameCount() == 4);

    const std::vector<u8> bytes = animObjectRecordSaved(*object);
    std::unique_ptr<CSpyObject> again = s.make(selector);
    check(animObjectRecordLoad(*again, bytes));
    check(animObjectRecordSaved(*again) == bytes);
    return 0;
}
