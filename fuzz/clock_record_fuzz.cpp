// Fuzzes the clock's record reader: the bytes are the clock's part of the investigation's record
// (float32 total, warning time, remaining time, warning timer), loaded into a clock bound to a
// small panel ("clock" and "clock_text") and running on 1500 s. Checks: nothing reads outside
// its bytes (the sanitizers); a refused record leaves the clock as it was; one that loads writes
// back the bytes it read and loads again into the same clock; the clock then runs, takes a
// penalty and a bonus, pauses and draws without harm.
#include "fuzz_check.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_window.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/clocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes clockRecordSaved(const cClocks& clock)
{
    Bytes bytes;
    aByteWriter out(bytes);
    clock.Save(out);
    return bytes;
}

// An engine of null twins with its GUI, holding the panel's "clock" and "clock_text".
struct ClockRecordSetup {
    ClockRecordSetup()
    {
        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        engine.startGraphics(graphics);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        gui = &engine.startGui();
        auto* window = new GUI::Window("SpyGameInterface");
        gui->GetRoot()->AddChild(window);
        window->SetArea(aRect16{0, 0, 64, 48});
        auto* clock = new GUI::Window("clock");
        window->AddChild(clock);
        clock->SetArea(aRect16{10, 10, 30, 30});
        auto* text = new GUI::StaticText("clock_text");
        window->AddChild(text);
        text->SetArea(aRect16{10, 40, 30, 8});
        gui->InitializeWidgets();
    }

    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    GUI::Server* gui = nullptr;
};

ClockRecordSetup& clockRecordSetup()
{
    static ClockRecordSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClockRecordSetup& s = clockRecordSetup();
    cClocks clock(*s.gui);
    clock.Init(*s.hub, "GamePanel");
    clock.Setup(1500, 120, 0.5f, 3);
    clock.SetRemaining(1500);
    clock.Update(0);
    clock.ClearElapsed();
    const Bytes before = clockRecordSaved(clock);

    aByteReader in(data, size);
    const bool loaded = clock.Load(in);
    check(in.position() <= size);
    if (!loaded) {
        check(clockRecordSaved(clock) == before);
        return 0;
    }
    check(in.position() == cClocks::kRecordSize);
    const Bytes after = clockRecordSaved(clock);
    check(after.size() == cClocks::kRecordSize && std::memcmp(after.data(), data, after.size()) == 0);
    cClocks again(*s.gui);
    aByteReader back(after.data(), after.size());
    check(again.Load(back));
    check(clockRecordSaved(again) == after);

    s.engine.graph()->beginScene();
    for (int frame = 0; frame < 40; ++frame) {
        clock.Update(0.125f);
        if (frame == 5)
            clock.Penalty(30);
        if (frame == 10)
            clock.AddTime(60);
        if (frame == 20)
            clock.Pause();
        clock.RefreshPause();
        const int alpha = clock.GetWarningAlpha();
        check(alpha >= -1 && alpha <= cClocks::kWarningAlpha);
        s.gui->Render();
    }
    s.engine.graph()->endScene();
    return 0;
}
