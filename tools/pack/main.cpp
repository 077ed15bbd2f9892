// ox3k_pack: packs a folder of our own data into a ZIP archive that stands in for that folder.
//   ox3k_pack <folder> <archive.zip>
// Members are deflated and named relative to the folder, with folder entries, in sorted order,
// so the same folder always gives the same archive.
#include "zip_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ox3k_pack <folder> <archive.zip>\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        std::fprintf(stderr, "ox3k_pack: %s is not a folder\n", argv[1]);
        return 1;
    }
    std::vector<fs::path> entries;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        entries.push_back(it->path());
    if (error) {
        std::fprintf(stderr, "ox3k_pack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::sort(entries.begin(), entries.end());

    std::vector<ox3k_tools::ZipMember> members;
    for (const fs::path& entry : entries) {
        std::string name = fs::relative(entry, root).generic_string();
        if (fs::is_directory(entry)) {
            members.push_back({name + "/", ""});
            continue;
        }
        std::ifstream in(entry, std::ios::binary);
        members.push_back({name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    const std::string archive = ox3k_tools::makeZip(members);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    return out ? 0 : 1;
}
