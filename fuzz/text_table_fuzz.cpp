// Fuzzes the text-table parser and the code-page conversions with the same bytes.
//
// The table is parsed as "<folder>/table.txt" of a private folder that holds one file,
// "ref.txt". Separators and colons in the input are turned into '_', so every file reference
// is a bare name inside that folder and the fuzzer never reads anything else.
#include "ox3k/util/a_locale.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace {

// The private folder, made on first use and removed at exit.
struct Folder {
    std::filesystem::path path;
    Folder()
    {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("ox3k_text_table_fuzz_" + std::to_string(random()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "ref.txt", std::ios::binary) << "\xEF\xBB\xBFreferenced\r\ntext \"quoted\" \\n\xD0\x90";
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string tablePath()
{
    static const Folder folder;
    return (folder.path / "table.txt").string();
}

std::string encodeUtf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Well-formed UTF-16 turned back into UTF-8; aborts on a lone surrogate.
std::string reencode(const std::u16string& wide)
{
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (isHigh(wide[i])) {
            if (i + 1 == wide.size() || !isLow(wide[i + 1]))
                std::abort();
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (isLow(wide[i])) {
            std::abort();
        }
        out += encodeUtf8(c);
    }
    return out;
}

void checkConversions(std::string_view bytes)
{
    // Decoding keeps exactly a prefix of the input: what it returns encodes back to it.
    const std::u16string wide = a_utf8_to_wide(bytes.data(), bytes.size());
    const std::string back = reencode(wide);
    if (back.size() > bytes.size() || bytes.substr(0, back.size()) != back)
        std::abort();

    // Every byte string survives the 1251 round trip.
    const std::u16string cyrillic = a_1251_to_wide(bytes);
    if (cyrillic.size() != bytes.size() || a_wide_to_1251(cyrillic) != bytes)
        std::abort();

    // Arbitrary units: one byte per character, a surrogate pair being one character.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    std::size_t characters = units.size();
    for (std::size_t i = 0; i + 1 < units.size(); ++i) {
        if (isHigh(units[i]) && isLow(units[i + 1])) {
            --characters;
            ++i;
        }
    }
    const std::string narrow = a_wide_to_1251(units);
    if (narrow.size() != characters)
        std::abort();
}

void checkTable(std::string_view bytes)
{
    std::string text(bytes);
    for (char& c : text) {
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    }
    aLocaleServer server;
    server.parseText(text.data(), static_cast<u32>(text.size()), tablePath(), "g");

    // Whatever a line's first word names, its text is well-formed UTF-16 without a carriage
    // return: lines never hold one, and references drop them.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line = std::string_view(text).substr(pos, end - pos);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos) {
            const std::size_t stop = line.find_first_of(" =\t", start + 1);
            const std::string key(line.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
            if (const std::u16string* found = server.findString(key, "g")) {
                if (found->find(u'\r') != std::u16string::npos)
                    std::abort();
                reencode(*found);
            }
        }
        pos = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkConversions(bytes);
    checkTable(bytes);
    return 0;
}
