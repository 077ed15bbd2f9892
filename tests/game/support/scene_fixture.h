// The resource fixture with a resource hub, the GUI started and the services scene objects are
// made with; and an "objects.ini" reader positioned on a section written in the test.
#pragma once

#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_options_file.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_object.h"

#include <memory>
#include <string>

namespace game_testing {

class SceneTest : public ResourceTest {
protected:
    explicit SceneTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
    }

    // A reader holding the ini text, positioned on its first section (or on the named one).
    static aOptionsFile section(const std::string& text, const std::string& name = {})
    {
        aOptionsFile ini;
        ini.loadText(text.c_str(), static_cast<u32>(text.size()), "objects.ini");
        ini.firstSection();
        if (!name.empty())
            ini.selectSection(name);
        return ini;
    }

    // Makes an object of the kind and creates it from the ini text's first section.
    template <class Kind>
    std::unique_ptr<Kind> make(const std::string& text, const std::string& group = "room",
        const std::string& folder = "gamedata:_Locations/Rooms/room/")
    {
        auto object = std::make_unique<Kind>(services);
        aOptionsFile ini = section(text);
        object->Create(ini.getSectionName(), group, ini, folder);
        return object;
    }

    CResManager hub{test.engine};
    // The GUI is started here: the services take its server as they are made.
    CSceneServices services{hub, test.graph(), &test.engine.startGui(), 6};
};

} // namespace game_testing
