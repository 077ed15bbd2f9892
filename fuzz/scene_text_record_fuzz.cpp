// Fuzzes the save record of a text scene object: the bytes are the object's record in a save
// (the 26 bytes every object has, then the text up to its 16-bit 0, the two sizes and the text
// colour). A record that does not read whole must leave the object as it was; one that does
// must save again into bytes that load back into the same state, and the object must then
// update and draw without harm.
#include "fuzz_check.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_obj_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

// An engine of null twins with its image manager and GUI, the hub and two text objects made
// from one section (with borders, so that moves and scales reach the widget's place).
struct SceneTextRecordSetup {
    SceneTextRecordSetup()
    {
        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        engine.startGraphics(graphics);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        services = std::make_unique<CSceneServices>(CSceneServices{*hub, *engine.graph(), &engine.startGui(), 6});
        for (auto* object : {&loaded, &reloaded}) {
            *object = std::make_unique<CSpyObjText>(*services);
            const std::string text = "[t]\nX=3\nY=4\nImage=\nWidth=40\nHeight=20\nFont=x\nHorzBorders=2\nVertBorders=1\n";
            aOptionsFile ini;
            ini.loadText(text.c_str(), static_cast<u32>(text.size()), "objects.ini");
            ini.firstSection();
            (*object)->Create("t", "room", ini, "");
            (*object)->Reset();
        }
    }

    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CSceneServices> services;
    std::unique_ptr<CSpyObjText> loaded, reloaded;
};

SceneTextRecordSetup& sceneTextRecordSetup()
{
    static SceneTextRecordSetup instance;
    return instance;
}

Bytes sceneTextRecordSaved(CSpyObject& object)
{
    Bytes bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    object.SaveSelf(system, out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SceneTextRecordSetup& s = sceneTextRecordSetup();
    SaveLoadSystem system;
    const Bytes before = sceneTextRecordSaved(*s.loaded);
    aByteReader in(data, size);
    if (!s.loaded->LoadSelf(system, in)) {
        check(sceneTextRecordSaved(*s.loaded) == before);
        return 0;
    }
    // Saved again and loaded into another object: the same record and text. The sizes are
    // made again from the scale, so they settle after one round; from then on a save loads
    // back into itself. The widget keeps its text with the "<#...#>" tags taken out, and what
    // stood around a tag can make a tag opening again: such a text loses one more layer at each
    // load, so only the rest of its record is the same.
    const Bytes after = sceneTextRecordSaved(*s.loaded);
    aByteReader again(after.data(), after.size());
    check(s.reloaded->LoadSelf(system, again));
    check(again.remaining() == 0);
    const Bytes settled = sceneTextRecordSaved(*s.reloaded);
    constexpr std::ptrdiff_t kBaseRecord = 26;
    check(Bytes(settled.begin(), settled.begin() + kBaseRecord) == Bytes(after.begin(), after.begin() + kBaseRecord));
    check(Bytes(settled.end() - 4, settled.end()) == Bytes(after.end() - 4, after.end()));
    if (s.loaded->GetText().find(u"<#") == std::u16string::npos) {
        check(Bytes(settled.begin(), settled.end() - 12) == Bytes(after.begin(), after.end() - 12));
        check(s.reloaded->GetText() == s.loaded->GetText());
        aByteReader third(settled.data(), settled.size());
        check(s.reloaded->LoadSelf(system, third));
        check(sceneTextRecordSaved(*s.reloaded) == settled);
    }

    aGraphServer& graph = *s.engine.graph();
    graph.beginScene();
    s.loaded->Update(0.02f);
    s.loaded->Draw();
    s.loaded->DrawOverlay();
    graph.endScene();
    return 0;
}
