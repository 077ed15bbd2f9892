// ox3k_pack: packs a folder of our own data into a ZIP archive that stands in for that folder.
//   ox3k_pack <folder> <archive.zip>
// Members are deflated and named relative to the folder, with folder entries, in sorted order,
// so the same folder always gives the same archive.
#include "command_line.h"
#include "zip_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_pack", {}, {"folder", "archive.zip"}, {},
        "Packs a folder into a ZIP archive that stands in for it: members deflated, named relative to\n"
        "the folder, with folder entries, in sorted order, so the same folder gives the same archive.\n"
        "The archive's folder is made when missing.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        const fs::path root = args[0];
        std::error_code error;
        if (!fs::is_directory(root, error)) {
            ox3k_tools::cli::complain(args[0] + " is not a folder");
            return 1;
        }
        std::vector<fs::path> entries;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            entries.push_back(it->path());
        if (error) {
            ox3k_tools::cli::complain("cannot read " + args[0] + ": " + error.message());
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
            if (!in) {
                ox3k_tools::cli::complain("cannot read " + entry.string() + ": " + std::strerror(errno));
                return 1;
            }
            members.push_back({name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        }
        return ox3k_tools::cli::writeFile(args[1], ox3k_tools::makeZip(members)) ? 0 : 1;
    });
}
