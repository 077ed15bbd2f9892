// Runs one fuzz target once over every file of the corpus folders (or files) given after its
// name: ox3k_fuzz_replay <target> <corpus>... Every target is built into this one program under a
// name of its own; a run sets up only the target it names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

struct ReplayTarget {
    std::string_view name;
    int (*run)(const std::uint8_t* data, std::size_t size);
};

} // namespace

#include "replay_targets.inc"

namespace {

void runOne(const ReplayTarget& target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

const ReplayTarget* findTarget(std::string_view name)
{
    for (const ReplayTarget& target : kReplayTargets)
        if (target.name == name)
            return &target;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const ReplayTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder or file>...\ntargets:", argv[0]);
        for (const ReplayTarget& known : kReplayTargets)
            std::fprintf(stderr, " %.*s", static_cast<int>(known.name.size()), known.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    int files = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    runOne(*target, entry.path());
                    ++files;
                }
            }
        } else {
            runOne(*target, root);
            ++files;
        }
    }
    std::printf("replayed %d inputs\n", files);
    // An empty corpus means the corpus went missing: fail rather than pass silently.
    return files > 0 ? 0 : 1;
}
