// Fuzzes the ini parser from bytes in memory, with a few real files to include (through the
// "fuzz:" alias: a self-include, a two-file loop, a chain deeper than includes may nest, a file
// with keys before its first section, and a fan: each of 13 files includes the next four times,
// 4^12 reads if nothing bounded them), then checks the parsed shape and the queries.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct OptionsFileIncludeFolder {
    fuzzing::FuzzFolder folder{"options"};
    aFileServer server;

    OptionsFileIncludeFolder()
    {
        write("self.ini", "[Self]\nk=1\n#include \"fuzz:self.ini\"\nafter=2\n");
        write("a.ini", "[A]\n#include \"fuzz:b.ini\"\na=1\n");
        write("b.ini", "[B]\nb=1\n#include \"fuzz:a.ini\"\n");
        write("keys.ini", "early = 1\n[Inc]\nx = 2, 3\n");
        for (int i = 0; i < 20; ++i)
            write("d" + std::to_string(i) + ".ini", "[D" + std::to_string(i) + "]\n#include \"fuzz:d" + std::to_string(i + 1) + ".ini\"\n");
        for (int i = 0; i < 13; ++i) {
            std::string text = "[F" + std::to_string(i) + "]\n";
            for (int k = 0; i < 12 && k < 4; ++k)
                text += "#include \"fuzz:fan" + std::to_string(i + 1) + ".ini\"\n";
            write("fan" + std::to_string(i) + ".ini", text);
        }
        folder.assignTo(server);
    }
    void write(const std::string& name, const std::string& text) const { folder.write(name, text); }
};

using fuzzing::check;

struct Pair {
    std::string key, value;
};
struct Walked {
    std::string name;
    std::vector<Pair> keys;
};

std::vector<Walked> walk(aOptionsFile& file)
{
    std::vector<Walked> out;
    for (file.firstSection(); !file.isSectionsEnd(); file.nextSection()) {
        Walked section{file.getSectionName(), {}};
        for (check(file.firstKey()); !file.isKeysEnd(); check(file.nextKey()))
            section.keys.push_back({file.getKeyName(), file.getKeyValue()});
        check(!file.nextKey());
        check(file.getKeysCount() == std::min<std::size_t>(section.keys.size(), 65535));
        out.push_back(std::move(section));
    }
    check(!file.firstKey());
    return out;
}

bool optionsFileSame(const std::vector<Walked>& a, const std::vector<Walked>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].keys.size() != b[i].keys.size())
            return false;
        for (std::size_t k = 0; k < a[i].keys.size(); ++k) {
            if (a[i].keys[k].key != b[i].keys[k].key || a[i].keys[k].value != b[i].keys[k].value)
                return false;
        }
    }
    return true;
}

// Include names are read from the real file system: only names inside the fuzz folder are let
// through, so no run reads the fuzzer's own logs, binaries or anything under /proc. The lines
// are taken as the parser takes them, cuts included.
bool includesStayInFolder(std::string_view text)
{
    aStringList lines;
    lines.setText(text.data(), static_cast<u32>(text.size()));
    for (lines.first(); !lines.isEnd(); lines.next()) {
        const std::string& line = lines.getLine();
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
            continue;
        const std::size_t quote = line.find('"', start);
        if (quote == std::string::npos)
            continue;
        const std::string_view name = std::string_view(line).substr(quote + 1);
        if (name.empty() || name[0] == '"')
            continue;
        if (name.substr(0, 5) != "fuzz:" || name.find_first_of("/\\") != std::string_view::npos)
            return false;
    }
    return true;
}

bool clean(std::string_view text) { return text.size() <= 1023 && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static OptionsFileIncludeFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!includesStayInFolder(text))
        return 0;

    aOptionsFile file;
    file.loadText(text.data(), static_cast<u32>(size), "fuzz:input.ini");
    check(file.isKeysEnd());
    const std::vector<Walked> sections = walk(file);

    for (const Walked& section : sections) {
        check(clean(section.name) && section.name.find(']') == std::string::npos);
        check(file.selectSection(section.name) && file.getSectionName() == section.name);
        for (const Pair& pair : section.keys) {
            check(clean(pair.key) && pair.key.find_first_of(" =") == std::string::npos);
            check(clean(pair.value) && pair.value.find(';') == std::string::npos);
            check(pair.value.empty() || (pair.value[0] != ' ' && pair.value[0] != '='));
            check(file.isExist(section.name, pair.key));
            // Tokens are never empty and never hold a delimiter; together they are the value
            // without its delimiters.
            std::vector<std::string> tokens;
            aOptionsFile::splitList(tokens, pair.value);
            std::string joined, stripped;
            for (const std::string& token : tokens) {
                check(!token.empty() && token.find_first_of(", ") == std::string::npos);
                joined += token;
            }
            for (const char c : pair.value) {
                if (c != ',' && c != ' ')
                    stripped += c;
            }
            check(joined == stripped);
            std::vector<int> numbers;
            aOptionsFile::splitIntList(numbers, pair.value);
            check(numbers.size() == tokens.size());
        }
    }
    // The first section of each name, and the first pair of each key in it, answer the queries.
    for (std::size_t i = sections.size(); i-- > 0;) {
        const Walked& section = sections[i];
        bool first = true;
        for (std::size_t j = 0; j < i; ++j)
            first = first && sections[j].name != section.name;
        if (!first)
            continue;
        check(file.selectSection(section.name));
        for (std::size_t k = section.keys.size(); k-- > 0;) {
            bool firstKey = true;
            for (std::size_t m = 0; m < k; ++m)
                firstKey = firstKey && section.keys[m].key != section.keys[k].key;
            if (firstKey) {
                check(file.getValue(section.name, section.keys[k].key) == section.keys[k].value);
                check(file.getKey(section.keys[k].key) == section.keys[k].value);
                (void)file.getInt(section.name, section.keys[k].key);
            }
        }
    }

    aOptionsFile copy(file);
    check(optionsFileSame(walk(copy), sections));
    if (!sections.empty()) {
        copy.setValue(sections[0].name, "fuzz key", "fuzz value");
        check(copy.getValue(sections[0].name, "fuzz key") == "fuzz value");
        check(optionsFileSame(walk(file), sections));
    }
    return 0;
}
