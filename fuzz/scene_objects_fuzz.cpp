// Fuzzes the object manager's record reader: the bytes are the payload of a room's
// "SpyObjManager : <room>" record, loaded into a room whose objects are those of
// kSceneObjectsIni (names that are prefixes and suffixes of one another, and a clone under the
// name of another object; scene_objects_room.h). The bytes hold names of objects the room has and of objects it does
// not, and records of every length a kind writes.
// Checks: nothing reads outside its bytes (the sanitizers); a refused record changes no object
// and only a refused record fails the reader; a record that loads whole writes back to a
// record that loads into the same state.
#include "fuzz_check.h"
#include "ox3k/util/a_options_file.h"
#include "scene_fuzz_room.h"
#include "scene_objects_room.h"
#include "spygame/scene/spy_obj_manager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

struct SceneObjectsSetup : SceneFuzzRoom {
    SceneObjectsSetup()
        : SceneFuzzRoom("scene_objects_fuzz_")
    {
        write("objects.ini", kSceneObjectsIni);
    }

    // A room's manager, made from the ini, with a clone of "b" under its own name.
    void build(CSpyObjManager& manager) const
    {
        manager.CreateObjects(folder + "objects.ini", "Hall", folder);
        for (const auto& object : manager.GetObjects())
            object->Reset();
        manager.CloneObject("b", "b", aVector2{70, 80}, 0x80FFFFFFu)->Reset();
    }
};

SceneObjectsSetup& sceneObjectsSetup()
{
    static SceneObjectsSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SceneObjectsSetup& s = sceneObjectsSetup();
    SaveLoadSystem system;
    CSpyObjManager manager(s.services);
    s.build(manager);
    const std::vector<u8> before = savedPayload(manager);

    aByteReader in(data, size);
    const bool loaded = manager.LoadSelf(system, in);
    check(in.position() <= size);
    check(in.failed() == !loaded);
    const std::vector<u8> after = savedPayload(manager);
    if (!loaded) {
        check(after == before);
        return 0;
    }
    // The state read writes back whole and reads into the same state again.
    CSpyObjManager again(s.services);
    s.build(again);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(again) == after);
    return 0;
}
