// Generating every hidden-item list of an investigation for two personages, as a restart does
// (every room's hidden items sorted into difficulty buckets, then each personage's lists drawn
// from them and its task lists built and shuffled), over synthetic investigations of 10, 20 and
// 40 rooms of 300 items and of 40 rooms of 150: the time per room x item shows it linear. The bare
// baseline is one pass over the same rooms' items, each hidden item's name put in a vector by its
// difficulty: the least any drawing from buckets must touch. Goal: 40 x 300 under 5 ms.
#include "ox3k/util/a_random.h"
#include "spygame/model/find_groups.h"
#include "spygame/model/personages_roster.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Items of five difficulties, every tenth pair found together, every seventh a quest item.
std::vector<RoomItemFacts> roomItems(int items)
{
    std::vector<RoomItemFacts> facts;
    for (int i = 0; i < items; ++i) {
        RoomItemFacts item;
        item.name = "ITEM_" + std::to_string(i);
        item.diffLevel = static_cast<u8>(i % 5);
        item.hidden = i % 7 != 0;
        item.quest = !item.hidden;
        if (i % 10 < 2)
            item.iSpyGroup = "GROUP_" + std::to_string(i / 10);
        facts.push_back(std::move(item));
    }
    return facts;
}

struct Investigation {
    Investigation(int rooms, int items)
    {
        std::vector<std::string> names;
        for (int r = 0; r < rooms; ++r) {
            names.push_back("ROOM_" + std::to_string(r));
            contents[names.back()] = roomItems(items);
        }
        roster.SetRoomItemsSource([this](const std::string& room) -> std::optional<std::vector<RoomItemFacts>> {
            const auto found = contents.find(room);
            if (found == contents.end())
                return std::nullopt;
            return found->second;
        });
        roster.SetRooms(names, {});
        roster.MakePersonages({"Orvek", "Mira"}, {"Orvek"});
        const std::string script = "[ROOM]\nISpyItemsCount = 10\nISpyDiffLevel = 3\nMaxDoubleItemsCount = 2\n"
                                   "QuestItemsToFind = ITEM_0, ITEM_7\nQuestItemsGroupsToFind = GROUP_0\n"
                                   "MustClickItems = ITEM_14\n";
        for (const auto& personage : roster.GetPersonages()) {
            for (const std::string& room : names)
                personage->LoadAIText(script, room + "/bench.ai", room);
        }
    }
    std::map<std::string, std::vector<RoomItemFacts>> contents;
    CPersonagesRoster roster;
};

void BM_GenerateEveryList(benchmark::State& state)
{
    Investigation investigation(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    random_seed(1);
    for (auto _ : state)
        investigation.roster.Restart(false);
    state.counters["ns_per_room_item"] = benchmark::Counter(static_cast<double>(state.range(0) * state.range(1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateEveryList)->Args({10, 300})->Args({20, 300})->Args({40, 300})->Args({40, 150})->Unit(benchmark::kMicrosecond);

void BM_BareBucketPass(benchmark::State& state)
{
    Investigation investigation(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& [room, items] : investigation.contents) {
            std::vector<std::string> byLevel[5];
            for (const RoomItemFacts& item : items) {
                if (item.hidden)
                    byLevel[item.diffLevel].push_back(item.name);
            }
            for (const auto& level : byLevel)
                total += level.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["ns_per_room_item"] = benchmark::Counter(static_cast<double>(state.range(0) * state.range(1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareBucketPass)->Args({10, 300})->Args({20, 300})->Args({40, 300})->Args({40, 150})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
