// Fuzzes the message panel's record reader: the bytes are the payload of a "<DialogMessage>"
// record (state, auto-close time and flag, slide, mode, the UTF-16 text up to its 0 unit, the
// text key, the icon personage, the text's place), loaded into a created message panel.
// Checks: nothing reads outside its bytes (the sanitizers); a refused record leaves the panel
// as it was; one that loads writes back to a record that loads into the same state; the panel
// then updates and draws without harm.
#include "fuzz_check.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_window.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/dialog_message.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes dialogMessageRecordSaved(CDialogMessage& message)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    message.SaveSelf(system, out);
    return bytes;
}

// An engine of null twins with its GUI, holding the window "Message" with "text", "PersIcon"
// and "Close", as the play screen's script makes it.
struct DialogMessageRecordSetup {
    DialogMessageRecordSetup()
    {
        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        engine.startGraphics(graphics);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        GUI::Server& gui = engine.startGui();
        auto* window = new GUI::Window("Message");
        gui.GetRoot()->AddChild(window);
        window->SetArea(aRect16{4, 20, 50, 20});
        auto* text = new GUI::StaticText("text");
        window->AddChild(text);
        text->SetArea(aRect16{10, 2, 38, 16});
        window->AddChild(new GUI::StaticImage("PersIcon"));
        window->AddChild(new GUI::Window("Close"));
        gui.InitializeWidgets();
        services = std::make_unique<CDialogServices>(CDialogServices{gui, *hub, nullptr});
    }

    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CDialogServices> services;
};

DialogMessageRecordSetup& dialogMessageRecordSetup()
{
    static DialogMessageRecordSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DialogMessageRecordSetup& s = dialogMessageRecordSetup();
    SaveLoadSystem system;
    CDialogMessage message(*s.services);
    message.Create();
    const Bytes before = dialogMessageRecordSaved(message);

    aByteReader in(data, size);
    const bool loaded = message.LoadSelf(system, in);
    check(in.position() <= size);
    if (!loaded) {
        check(dialogMessageRecordSaved(message) == before);
        return 0;
    }
    const Bytes after = dialogMessageRecordSaved(message);
    aByteReader back(after.data(), after.size());
    check(message.LoadSelf(system, back));
    check(back.position() == after.size());
    check(dialogMessageRecordSaved(message) == after);

    for (int frame = 0; frame < 8; ++frame) {
        message.Update(0.125f);
        s.services->gui.Update(0.125f);
        s.services->gui.Render();
    }
    return 0;
}
