// Fuzzes the tips' record reader: the bytes are the payload of a "<tip_manager>" record (a u32
// count, then per tip an enabled byte and two i32 counters), loaded into a manager of three
// tips, two of them named alike but for case. Checks: nothing reads outside its bytes (the
// sanitizers); a refused record leaves the counters as they were; one that loads writes back to
// a record that loads into the same counters; the tips then show, fade and count levels
// without harm.
#include "fuzz_check.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_window.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/tip_manager.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes tipsRecordSaved(CTipManager& tips)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    tips.SaveSelf(system, out);
    return bytes;
}

// An engine of null twins with its GUI, holding the window "ToolTip" with "balloon", "text",
// "dont_show" (with its tick) and "close", as the play screen's script makes it; and the tips'
// ini file in a folder of its own.
struct TipsRecordSetup {
    TipsRecordSetup()
    {
        const std::string folder = (std::filesystem::temp_directory_path() /
                                       ("tips_record_fuzz_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                                       .string() +
            "/";
        std::filesystem::create_directories(folder);
        ini = folder + "tips.ini";
        std::ofstream(ini, std::ios::binary | std::ios::trunc)
            << "[General]\nFadeTime = 0.25\nCloseAnywhereTime = 0.5\n"
               "[map]\nTimesPerLevel = 1\nLevelsCount = 2\n[Map]\nQuarter = 3\nTimesPerLevel = 2\n[a]\nX = 30\nY = 20\n";

        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        engine.startGraphics(graphics);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        GUI::Server& gui = engine.startGui();
        auto* window = new GUI::Window("ToolTip");
        gui.GetRoot()->AddChild(window);
        window->SetArea(aRect16{0, 0, 64, 48});
        auto* balloon = new GUI::Window("balloon");
        window->AddChild(balloon);
        balloon->SetArea(aRect16{5, 4, 40, 20});
        auto* text = new GUI::StaticText("text");
        balloon->AddChild(text);
        text->SetArea(aRect16{2, 2, 36, 8});
        auto* dontShow = new GUI::Window("dont_show");
        balloon->AddChild(dontShow);
        dontShow->SetArea(aRect16{2, 1, 10, 5});
        dontShow->AddChild(new GUI::Window("dont_show_auto_check"));
        balloon->AddChild(new GUI::Window("close"));
        gui.InitializeWidgets();
        services = std::make_unique<CDialogServices>(CDialogServices{gui, *hub, nullptr});
    }

    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CDialogServices> services;
    ProfilesManager profiles{"Fuzz", "/nonexistent/", "/nonexistent/"};
    std::string ini;
};

TipsRecordSetup& tipsRecordSetup()
{
    static TipsRecordSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TipsRecordSetup& s = tipsRecordSetup();
    SaveLoadSystem system;
    CTipManager tips(*s.services, s.profiles);
    tips.Init(s.ini);
    tips.ResetTips(true);
    const Bytes before = tipsRecordSaved(tips);

    aByteReader in(data, size);
    const bool loaded = tips.LoadSelf(system, in);
    check(in.position() <= size);
    if (!loaded) {
        check(tipsRecordSaved(tips) == before);
        return 0;
    }
    const Bytes after = tipsRecordSaved(tips);
    check(after.size() == before.size());
    aByteReader back(after.data(), after.size());
    check(tips.LoadSelf(system, back));
    check(back.position() == after.size());
    check(tipsRecordSaved(tips) == after);

    for (int level = 0; level < 3; ++level) {
        for (const char* name : {"map", "Map", "a"}) {
            if (tips.ShowTip(name, -1, -1, u"text"))
                check(tips.IsShown());
            for (int frame = 0; frame < 4; ++frame) {
                tips.Update(0.125f);
                s.services->gui.Update(0.125f);
                s.services->gui.Render();
            }
        }
        tips.NextLevel();
        check(!tips.IsShown());
    }
    return 0;
}
