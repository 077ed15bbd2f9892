// Fuzzes whole-file reads from a ZIP archive: the input is the archive standing for a folder.
// Each member is read whole, and as a line list (which takes no more than a list can need).
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_string_list.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Kept for the whole run (never destroyed, so the cleanup below can still use it).
const std::string& folder()
{
    static const std::string* path = [] {
        std::random_device random;
        auto dir = std::filesystem::temp_directory_path() / ("ox3k-zip-fuzz-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
        return new std::string(dir.string());
    }();
    return *path;
}

struct RemoveFolder {
    ~RemoveFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder(), ec);
    }
} g_cleanup;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    file_closeArchives();
    {
        std::ofstream out(folder() + "/Data.zip", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* name : {"/Data/a.txt", "/Data/Images/b.png", "/Data/A.TXT", "/Data/"}) {
        const std::string path = folder() + name;
        u32 got = 0;
        const auto bytes = file_readFullAndMalloc(path, &got);
        if ((bytes != nullptr) != (got > 0))
            std::abort();
        const bool exists = file_isExist(path);
        if (bytes && !exists)
            std::abort();
        (void)file_getSize(path);
        aStringList lines;
        const u64 listed = lines.loadFile(path);
        if (listed > aStringList::kMaxFileBytes ? lines.getCount() != 0 : listed != got)
            std::abort();
    }
    (void)file_isDirExist(folder() + "/Data/Images");
    file_closeArchives();
    return 0;
}
