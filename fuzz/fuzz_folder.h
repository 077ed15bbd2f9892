// What the fuzz targets that read real files share: a folder of their own under the temporary
// folder (removed when the target ends), named through the "fuzz:" alias, and the guard on
// names that come from the fuzzed bytes.
#pragma once

#include "ox3k/util/a_file_server.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzing {

class FuzzFolder {
public:
    // "ox3k_<target>_fuzz_<random>" under the temporary folder, made empty.
    explicit FuzzFolder(const std::string& target)
        : dir(std::filesystem::temp_directory_path() / ("ox3k_" + target + "_fuzz_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(dir);
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // The folder becomes "fuzz:" on the file server.
    void assignTo(aFileServer& files) const { files.setAssign("fuzz", dir.string() + "/"); }
    // Writes (or replaces) a file of the folder.
    void write(const std::string& name, std::string_view text) const
    {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    const std::filesystem::path dir;
};

// Names from the bytes reach the file layer, which reads real files: with no separator in the
// bytes and every colon after "fuzz", a name can only reach the fuzz folder or a plain name in
// the working folder, never the fuzzer's own files elsewhere, devices or /proc.
inline bool namesStayInFuzzFolder(std::string_view text)
{
    if (text.find_first_of("/\\") != std::string_view::npos)
        return false;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        if (colon < 4 || text.substr(colon - 4, 4) != "fuzz")
            return false;
    }
    return true;
}

} // namespace fuzzing
