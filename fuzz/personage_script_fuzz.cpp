// Fuzzes the reader of a personage's ".ai" scripts: the bytes are a script file read for room
// "Hall" (sections, keys, lists, change entries with their tags, optional rooms), then the personage is reset and
// asked what the rooms ask, and its item scripts' change lists are run. Checks: nothing reads
// outside its bytes or loops without end (the sanitizers, the fuzzer's timeout); the difficulty
// stays within 0 to 5; the record the personage then writes loads back into the same bytes.
#include "fuzz_check.h"
#include "spygame/base/save_container.h"
#include "spygame/model/marnoth_personage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using fuzzing::check;

std::vector<u8> personageScriptSaved(CScriptedPersonage& personage)
{
    SaveLoadSystem system;
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    personage.SaveSelf(system, out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CMarnothPersonage personage("Fuzz");
    CMarnothPersonage other("Other");
    personage.LoadAIText(text, "fuzz/Fuzz.ai", "Hall");
    personage.Reset(true);
    for (const auto& [room, info] : personage.GetRoomInfos())
        check(info.iSpyDiffLevel >= 0 && info.iSpyDiffLevel <= 5);

    personage.EnterRoom("Hall");
    personage.GetRoomEnterText();
    // Copied first: running a change list may change the scripts it came from.
    std::vector<std::vector<ItemInfoChange>> lists;
    for (const auto& [ref, info] : personage.GetItemInfos()) {
        lists.push_back(info.changeItemInfoAtUse);
        lists.push_back(info.changeItemInfoAtPick);
    }
    for (const auto& [ref, info] : personage.GetItemInfos()) {
        if (ref.room != "Hall")
            continue;
        personage.SetFocusedItem(ref.item);
        personage.IsFocusedItemUsable();
        personage.GetFocusedItemAbout();
        personage.OnClickAtFocusedItem();
        personage.OnUseInventoryItemToFocusedItem(ref.item);
        break;
    }
    for (const auto& list : lists)
        personage.ApplyItemScripts(list);

    const std::vector<u8> bytes = personageScriptSaved(personage);
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    check(personage.LoadSelf(system, in));
    check(in.position() == bytes.size());
    check(personageScriptSaved(personage) == bytes);
    return 0;
}
