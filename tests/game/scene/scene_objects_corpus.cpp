// Writes the seed corpus of the object manager's fuzz target with the manager's own writer:
//   spygame_scene_objects_corpus <folder>      (the corpus lives in fuzz/corpus/scene_objects)
// Each seed is the payload of a room's objects record, as loaded into the room of
// fuzz/scene_objects_room.h: the room's own record, records of rooms that had more objects
// (of every record length a kind writes), and broken ones.
#include "ox3k/app/a_engine.h"
#include "scene_objects_room.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_obj_manager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// An anchor whose record carries the extras of another kind, as a room that still had that
// object saved it.
class WithExtras : public CSpyObject {
public:
    WithExtras(const CSceneServices& services, Bytes extras)
        : CSpyObject(services)
        , m_extras(std::move(extras))
    {
    }
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override
    {
        CSpyObject::SaveSelf(system, out);
        out.writeBytes(m_extras.data(), m_extras.size());
    }

private:
    Bytes m_extras;
};

// A manager that makes "extras:<hex bytes>" sections as anchors with those extras.
class Room : public CSpyObjManager {
public:
    using CSpyObjManager::CSpyObjManager;
    ObjectPtr CreateObject(const std::string& classKey) const override
    {
        if (classKey.rfind("extras:", 0) != 0)
            return CSpyObjManager::CreateObject(classKey);
        Bytes extras;
        for (std::size_t i = 7; i + 1 < classKey.size(); i += 2)
            extras.push_back(static_cast<u8>(std::stoul(classKey.substr(i, 2), nullptr, 16)));
        return std::make_shared<WithExtras>(GetServices(), extras);
    }
};

struct Writer {
    std::filesystem::path folder;
    aEngine engine{aEngine::nullPlatform()};
    CResManager hub{engine};
    aGraphServer* graph = nullptr;

    // The record of a room made of the ini text; each object reset, then moved by its index.
    Bytes record(const std::string& ini, const CSceneServices& services, bool cloneB)
    {
        const std::string path = (folder / "objects.ini.tmp").string();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << ini;
        Room room(services);
        room.CreateObjects(path, "Hall", folder.string() + "/");
        std::filesystem::remove(path);
        if (cloneB)
            room.CloneObject("b", "b", aVector2{70, 80});
        float step = 1;
        for (const auto& object : room.GetObjects()) {
            object->Reset();
            object->SetPosition({step * 10, -step});
            object->SetAngle(step / 8);
            object->SetPaused(static_cast<int>(step) % 2 == 0);
            step += 1;
        }
        SaveLoadSystem system;
        Bytes bytes;
        aByteWriter out(bytes);
        room.SaveSelf(system, out);
        return bytes;
    }

    void seed(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

// The extras of each kind that writes any, as "extras:" class keys.
const char* const kExtras[][2] = {
    {"animation", "extras:03000100000000"},
    {"animation_icon", "extras:03000100000001070005000000"},
    {"adv_animation", "extras:01000900000000"},
    {"adv_animation_icon", "extras:00010900000001010102000000"},
    {"text", "extras:48006900000000000000f0420000004240302010"},
    {"text_empty", "extras:00000000f0420000004240302010"},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    Writer writer;
    writer.folder = argv[1];
    std::filesystem::create_directories(writer.folder);
    // Anchors use no service; the null video system stands in for the graph server.
    aEngine::Graphics graphics;
    graphics.width = 64;
    graphics.height = 48;
    writer.engine.startGraphics(graphics);
    const CSceneServices services{writer.hub, *writer.engine.graph(), nullptr, 6};

    const std::string room = kSceneObjectsIni;
    const Bytes own = writer.record(room, services, true);
    writer.seed("room.rec", own);
    writer.seed("room_without_clone.rec", writer.record(room, services, false));
    writer.seed("empty.rec", writer.record("", services, false));
    for (const auto& kind : kExtras) {
        // An object the room no longer has, between two it has, and last.
        const std::string gone = std::string("[gone]\nClass=") + kind[1] + "\nX=0\nY=0\n";
        writer.seed(std::string("gone_") + kind[0] + ".rec",
            writer.record("[a]\nClass=object\nX=1\nY=2\n" + gone + room.substr(room.find("[hand]")), services, true));
        writer.seed(std::string("gone_last_") + kind[0] + ".rec", writer.record(room + gone, services, false));
    }
    writer.seed("two_gone.rec", writer.record(room + "[old1]\nClass=object\nX=0\nY=0\n[old2]\nClass=object\nX=0\nY=0\n[a]\nClass=object\nX=0\nY=0\n", services, false));
    writer.seed("cut.rec", Bytes(own.begin(), own.end() - 3));
    Bytes tooMany = own;
    tooMany[0] = 0xFF;
    writer.seed("too_many.rec", tooMany);
    Bytes unnamed = {1, 0, 0, 0};
    unnamed.insert(unnamed.end(), 30, 'x');
    writer.seed("no_name_end.rec", unnamed);
    std::printf("seeds written to %s\n", writer.folder.string().c_str());
    return 0;
}
