// Fuzzes the readers of the personages' records: the bytes are the payload of a "<Personage:..."
// record (the focused reference, the state values, the item scripts, the room records with their
// lists, the investigation's list, the optional rooms) loaded into a personage with scripts, and
// of the "<PersonagesManager>" record (the current name, the active list, the buckets). Checks: nothing reads outside its bytes (the sanitizers); a
// refused record leaves the personage as it was; one that loads writes back to a record that
// loads into the same bytes.
#include "fuzz_check.h"
#include "spygame/base/save_container.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/model/personages_roster.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using fuzzing::check;

template <typename Entity> std::vector<u8> personageRecordSaved(Entity& entity)
{
    SaveLoadSystem system;
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    entity.SaveSelf(system, out);
    return bytes;
}

template <typename Entity> void loadAndCheck(Entity& entity, const std::uint8_t* data, std::size_t size)
{
    const std::vector<u8> before = personageRecordSaved(entity);
    SaveLoadSystem system;
    aByteReader in(data, size);
    if (!entity.LoadSelf(system, in)) {
        check(personageRecordSaved(entity) == before);
        return;
    }
    const std::vector<u8> after = personageRecordSaved(entity);
    aByteReader back(after.data(), after.size());
    check(entity.LoadSelf(system, back));
    check(back.position() == after.size());
    check(personageRecordSaved(entity) == after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMarnothPersonage personage("Fuzz");
    personage.LoadAIText("[ROOM]\nRoomTask = t\nQuestItemsToFind = KEY\nMustClickItems = BELL\n"
                         "[ROOM_OPT]\nRoomTask = o\nMustUseItems = BOX\n"
                         "[KEY]\nAbout = a\nUseTo = Hall:BOX\n[BOX]\nBadUse = no\n",
        "fuzz/Fuzz.ai", "Hall");
    personage.Reset(true);
    personage.EnterRoom("Hall");
    loadAndCheck(personage, data, size);
    personage.SetFocusedItem("KEY");
    personage.IsFocusedItemUsable();
    personage.OnPickFocusedItem();
    personage.GetRoomEnterText();
    personage.IsOptionalRoomDone("Hall");

    CPersonagesRoster roster;
    loadAndCheck(roster, data, size);
    return 0;
}
