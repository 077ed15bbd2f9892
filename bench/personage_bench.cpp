// A personage answering what a room asks on every click, in a room of 300 items: the item made
// the focused one (SetFocusedItem), whether it may be taken or used (IsFocusedItemUsable) and
// whether a click uses it in place (IsFocusedItemSelfUse); 10,000 queries over the room's items,
// two thirds of them with a script (a use target, a self-use or a text only), the rest without,
// answered from the room's hidden-item list of 20 groups. The bare baseline is the lookup such an
// answer cannot do without: the same 10,000 names found in an ordered map of the same
// references. Goal: under 1 us a query.
#include "spygame/model/personage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 300;
constexpr int kQueries = 10000;

std::string itemName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "ITEM_%03d", i);
    return name;
}

struct Room {
    Room()
    {
        std::string script = "[ROOM]\nRoomTask = task\n";
        for (int i = 0; i < kItems; ++i) {
            names.push_back(itemName(i));
            if (i % 3 == 2)
                continue;  // no script
            script += "[" + names.back() + "]\nAbout = about_" + names.back() + "\n";
            if (i % 3 == 0)
                script += "UseTo = " + std::string(i % 2 ? "ONESELF" : "Hall:" + itemName(i + 1)) + "\n";
        }
        personage.LoadAIText(script, "bench/Bench.ai", "Hall");
        personage.Reset(true);
        personage.EnterRoom("Hall");
        // Twenty hidden items among those without a script.
        for (int i = 2; i < kItems && personage.GetRoomInfo("Hall").findList.size() < 20; i += 3)
            personage.GetRoomInfo("Hall").findList.push_back(CFindItemsGroup::OfItem(names[i], CFindItem::kFound));
        for (int q = 0; q < kQueries; ++q)
            queries.push_back(&names[static_cast<std::size_t>((q * 7919) % kItems)]);
        for (const auto& [ref, info] : personage.GetItemInfos())
            bare.emplace(ref, 0);
    }
    CScriptedPersonage personage{"Bench"};
    std::vector<std::string> names;
    std::vector<const std::string*> queries;
    std::map<ItemRef, int> bare;
};

Room& room()
{
    static Room shared;
    return shared;
}

void BM_PersonageFocusQueries(benchmark::State& state)
{
    Room& r = room();
    for (auto _ : state) {
        int answers = 0;
        for (const std::string* name : r.queries) {
            answers += r.personage.SetFocusedItem(*name);
            answers += r.personage.IsFocusedItemUsable();
            answers += r.personage.IsFocusedItemSelfUse();
        }
        benchmark::DoNotOptimize(answers);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PersonageFocusQueries)->Unit(benchmark::kMicrosecond);

void BM_BareReferenceLookup(benchmark::State& state)
{
    Room& r = room();
    ItemRef key{"", "Hall"};
    for (auto _ : state) {
        int answers = 0;
        for (const std::string* name : r.queries) {
            key.item = *name;
            answers += r.bare.count(key) != 0;
        }
        benchmark::DoNotOptimize(answers);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BareReferenceLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
