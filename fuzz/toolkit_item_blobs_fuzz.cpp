// Fuzzes the readers of the puzzle toolkit's item records: the same bytes are loaded as the
// record of an item fader, an item group, a pulse, a tint, a screen/inventory pairing and a
// two-button menu, each into an object with a state of its own, then each loaded object is run a
// step. Checks: nothing reads outside its bytes (the sanitizers); only a failed cursor fails a
// load, and a failed load leaves the object's record as it was; a record that loads writes back
// to one that loads whole into a fresh object and writes back the same; stepping what was loaded
// (whatever floats it holds) is safe.
#include "fuzz_check.h"
#include "scene_fuzz_room.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"
#include "spygame/toolkit/hot_spots.h"
#include "spygame/toolkit/item_faders.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using fuzzing::check;

// Items without objects: every query answers zero, every setter is kept or ignored.
struct Items {
    Items()
    {
        a.Create(ItemRef{"A", "Lab"}, nullptr, nullptr, nullptr);
        b.Create(ItemRef{"B", "Lab"}, nullptr, nullptr, nullptr);
    }
    CSpyItem* find(const std::string& room, const std::string& name)
    {
        if (room != "Lab")
            return nullptr;
        return name == "A" ? &a : name == "B" ? &b : nullptr;
    }
    CSpyItem a;
    CSpyItem b;
};

class Rooms : public CRoomItemLookup {
public:
    explicit Rooms(Items& items)
        : m_items(items)
    {
    }
    virtual ~Rooms() = default;
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return m_items.find(room, item) != nullptr;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override { return m_items.find(room, item); }

private:
    Items& m_items;
};

// The room the fader looks its items up in, by name.
class LabRoom : public CBaseRoomBase {
public:
    LabRoom(const CRoomServices& services, Items& items)
        : CBaseRoomBase(services)
        , m_items(items)
    {
    }
    CSpyItem* GetItem(const std::string& name) override { return m_items.find("Lab", name); }

private:
    Items& m_items;
};

struct ToolkitItemBlobsSetup : SceneFuzzRoom {
    ToolkitItemBlobsSetup()
        : SceneFuzzRoom("toolkit_item_blobs_fuzz_")
    {
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
    Items items;
    Rooms rooms{items};
    LabRoom room{roomServices, items};
    aVector2 offset{3, 4};
    aVector2 scale{1, 2};
    cRoomTransform transform{&offset, &scale};
};

ToolkitItemBlobsSetup& toolkitItemBlobsSetup()
{
    static ToolkitItemBlobsSetup instance;
    return instance;
}

// Loads the bytes into make()'s object and checks the record rules; then steps the object.
template <class T>
void fuzzRecord(const std::uint8_t* data, std::size_t size, const std::function<std::unique_ptr<T>()>& make,
    const std::function<void(T&, aByteWriter&)>& save, const std::function<bool(T&, aByteReader&)>& load,
    const std::function<void(T&)>& step)
{
    const std::unique_ptr<T> object = make();
    std::vector<u8> before;
    aByteWriter beforeOut(before);
    save(*object, beforeOut);

    aByteReader in(data, size);
    const bool loaded = load(*object, in);
    check(loaded == !in.failed());
    check(in.position() <= size);
    std::vector<u8> after;
    aByteWriter afterOut(after);
    save(*object, afterOut);
    if (!loaded) {
        check(after == before);
        return;
    }
    const std::unique_ptr<T> again = make();
    aByteReader back(after.data(), after.size());
    check(load(*again, back));
    check(back.remaining() == 0);
    std::vector<u8> twice;
    aByteWriter twiceOut(twice);
    save(*again, twiceOut);
    check(twice == after);
    step(*object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ToolkitItemBlobsSetup& s = toolkitItemBlobsSetup();
    CSpyItem* a = &s.items.a;
    CSpyItem* b = &s.items.b;

    fuzzRecord<cItemsFader>(
        data, size,
        [&] {
            auto fader = std::make_unique<cItemsFader>();
            fader->Add(a);
            return fader;
        },
        [](cItemsFader& f, aByteWriter& out) { f.Save(out); },
        [&](cItemsFader& f, aByteReader& in) { return f.Load(in, s.room); },
        [](cItemsFader& f) {
            f.Update(0.25f);
            f.fadeOut = false;
            f.Update(1e30f);
            f.Update(0);
        });

    fuzzRecord<cItemsAsOne>(
        data, size,
        [&] {
            auto group = std::make_unique<cItemsAsOne>(s.transform);
            group->AddItem(b);
            return group;
        },
        [](cItemsAsOne& g, aByteWriter& out) { g.Save(out); },
        [&](cItemsAsOne& g, aByteReader& in) { return g.Load(in, s.rooms); }, [](cItemsAsOne& g) { g.SetVisible(true); });

    fuzzRecord<cAnimateItems>(
        data, size,
        [&] {
            auto pulse = std::make_unique<cAnimateItems>(s.transform);
            pulse->AddItem(a);
            pulse->SetParams(1, 1, 2, 1);
            return pulse;
        },
        [](cAnimateItems& p, aByteWriter& out) { p.Save(out); },
        [&](cAnimateItems& p, aByteReader& in) { return p.Load(in, s.rooms); },
        [](cAnimateItems& p) {
            p.Update(0.25f);
            p.Update(1e30f);
        });

    fuzzRecord<cAnimHidingByColor>(
        data, size,
        [&] {
            auto tint = std::make_unique<cAnimHidingByColor>(s.transform);
            tint->AddItem(b);
            tint->SetParams(1, 0xFFFFFFFF, 0);
            return tint;
        },
        [](cAnimHidingByColor& t, aByteWriter& out) { t.Save(out); },
        [&](cAnimHidingByColor& t, aByteReader& in) { return t.Load(in, s.rooms); },
        [](cAnimHidingByColor& t) {
            t.Update(0.25f);
            t.Update(1e30f);
        });

    fuzzRecord<cScreenInventaryPair>(
        data, size,
        [&] {
            auto pairs = std::make_unique<cScreenInventaryPair>();
            pairs->screenToInventory["S"] = "I";
            pairs->screenItems["S"] = a;
            return pairs;
        },
        [](cScreenInventaryPair& p, aByteWriter& out) { p.Save(out); },
        [&](cScreenInventaryPair& p, aByteReader& in) { return p.Load(in, s.rooms); },
        [](cScreenInventaryPair& p) {
            for (const auto& [screen, inventory] : p.screenToInventory)
                check(p.GetInventaryName(screen) == inventory);
        });

    fuzzRecord<cMenu>(
        data, size,
        [&] {
            auto menu = std::make_unique<cMenu>(nullptr);
            menu->AddButton(a, nullptr, b);
            menu->AddButton(b, nullptr);
            return menu;
        },
        [](cMenu& m, aByteWriter& out) { m.Save(out); },
        [&](cMenu& m, aByteReader& in) { return m.Load(in, s.rooms); },
        [&](cMenu& m) {
            for (const cMenu::Button& button : m.Buttons())
                check(button.item != nullptr);
            m.OnMouse(a);
            m.SetVisible(false);
        });
    return 0;
}
