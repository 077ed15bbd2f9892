// What the soak reads of a case from the demo's data files, as a player finds it on the screen:
// the case's rooms and start room, the places of the location map that its first personage may go
// to from the start (the map's doors, whose rooms the case has, that his script for the map uses
// on themselves), where each place and each inset's badge stands on the screen, and the first
// close-up each room opens. Read from the files alone, never through the game's code.
#pragma once

#include "temp_dir.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {

// An ini file's sections in their order, each with its keys.
using IniSection = std::map<std::string, std::string>;
using IniFile = std::vector<std::pair<std::string, IniSection>>;

inline IniFile readIni(const std::filesystem::path& file)
{
    IniFile ini;
    std::istringstream text(testing_support::readFile(file).value_or(""));
    static const std::regex sectionLine(R"(^\s*\[([^\]]+)\]\s*$)"), keyLine(R"(^\s*([^;=\s][^=]*?)\s*=\s*(.*?)\s*$)");
    for (std::string line; std::getline(text, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        std::smatch match;
        if (std::regex_match(line, match, sectionLine))
            ini.emplace_back(match[1].str(), IniSection{});
        else if (!ini.empty() && std::regex_match(line, match, keyLine))
            ini.back().second[match[1].str()] = match[2].str();
    }
    return ini;
}

inline std::string iniValue(const IniFile& ini, const std::string& section, const std::string& key)
{
    for (const auto& [name, keys] : ini) {
        if (name == section && keys.count(key))
            return keys.at(key);
    }
    return {};
}

// The names of a list file (one a line), in order.
inline std::vector<std::string> readList(const std::filesystem::path& file)
{
    std::vector<std::string> names;
    std::istringstream text(testing_support::readFile(file).value_or(""));
    for (std::string line; std::getline(text, line);) {
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

// "A, B, C" as its names.
inline std::vector<std::string> splitNames(const std::string& text)
{
    std::vector<std::string> names;
    static const std::regex name(R"([^,\s]+)");
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
        names.push_back(it->str());
    return names;
}

// A point of the screen.
struct ScreenSpot {
    int x, y;
};

// A place of the location map: its room, the middle of its picture on the screen, and the badge
// of the inset that shows it (none for a place on the map itself).
struct MapPlace {
    std::string item, room;
    ScreenSpot at;
    std::optional<ScreenSpot> badge;
};

struct SoakCase {
    std::string folder;                              // under GameData/_Investigations
    std::string startRoom;
    std::vector<std::string> rooms;                  // its _rooms.list
    std::vector<MapPlace> openPlaces;                // open to its first personage at the start
    std::vector<ScreenSpot> mapSpots;                // every place and badge of the map
    std::map<std::string, std::string> firstCloseUp; // a room's first close-up of the case
};

class SoakCaseReader {
public:
    // The map stands at the play area's left edge, right of the panel.
    static constexpr int kMapLeft = 179;

    explicit SoakCaseReader(std::filesystem::path home) : m_home(std::move(home))
    {
        static const std::regex language(R"(\bLanguage\s*=\s*(\S+))");
        const std::string ini = testing_support::readFile(m_home / "Game.ini").value_or("");
        std::smatch match;
        m_language = std::regex_search(ini, match, language) ? match[1].str() : "English";
    }

    SoakCase read(const std::string& folder) const
    {
        SoakCase c;
        c.folder = folder;
        const std::filesystem::path investigation = data() / "_Investigations" / folder;
        const IniFile main = readIni(investigation / "_investigation.ini");
        c.startRoom = iniValue(main, "Main", "StartRoom");
        c.rooms = readList(investigation / "_rooms.list");
        const std::vector<std::string> starting = splitNames(iniValue(main, "Personages", "StartPersonages"));
        const IniFile script = starting.empty() ? IniFile{}
                                                : readIni(investigation / "GlobalMap.AI" / (starting.front() + ".ai"));
        for (const std::string& room : c.rooms) {
            for (const auto& [item, keys] : readIni(roomFolder(room) / "items.ini")) {
                const auto useRoom = keys.find("UseRoom");
                if (keys.count("Class") && keys.at("Class") == "ZoomRoom" && useRoom != keys.end() && has(c.rooms, useRoom->second)) {
                    c.firstCloseUp.emplace(room, useRoom->second);
                    break;
                }
            }
        }
        // The map's places: its doors and the insets' badges.
        const std::filesystem::path map = roomFolder("GlobalMap");
        const IniFile items = readIni(map / "items.ini");
        std::map<std::string, std::string> insetOf;
        for (const auto& [inset, keys] : readIni(map / "room.ini")) {
            if (inset != "MiniMaps")
                continue;
            for (const auto& [badge, places] : keys) {
                for (const std::string& place : splitNames(places))
                    insetOf[place] = badge;
            }
        }
        const IniFile objects = readIni(languageFolder("GlobalMap") / "objects.ini");
        const auto spotOf = [&](const std::string& item) -> std::optional<ScreenSpot> {
            const std::string object = iniValue(items, item, "Object");
            const std::string image = iniValue(objects, object, "Image");
            const auto size = pngSize(map / "Images" / (image + ".png"));
            if (object.empty() || !size)
                return std::nullopt;
            return ScreenSpot{kMapLeft + std::stoi(iniValue(objects, object, "X")) + size->first / 2,
                std::stoi(iniValue(objects, object, "Y")) + size->second / 2};
        };
        std::vector<std::string> badges;
        for (const auto& [place, badge] : insetOf)
            if (!has(badges, badge))
                badges.push_back(badge);
        for (const std::string& badge : badges) {
            if (const auto spot = spotOf(badge))
                c.mapSpots.push_back(*spot);
        }
        for (const auto& [item, keys] : items) {
            if (!keys.count("Class") || keys.at("Class") != "Door" || !keys.count("UseRoom"))
                continue;
            const auto spot = spotOf(item);
            if (!spot)
                continue;
            c.mapSpots.push_back(*spot);
            const std::string room = keys.at("UseRoom");
            if (!has(c.rooms, room) || iniValue(script, item, "UseTo") != "ONESELF")
                continue;
            MapPlace place{item, room, *spot, std::nullopt};
            if (insetOf.count(item))
                place.badge = spotOf(insetOf.at(item));
            c.openPlaces.push_back(place);
        }
        return c;
    }

private:
    std::filesystem::path data() const { return m_home / "GameData"; }
    // The room's folder of the data, in whichever of the locations' kinds holds it.
    std::filesystem::path roomFolder(const std::string& room) const { return locations(data(), room); }
    std::filesystem::path languageFolder(const std::string& room) const
    {
        return locations(data() / "Language" / m_language, room);
    }
    static std::filesystem::path locations(const std::filesystem::path& root, const std::string& room)
    {
        for (const char* kind : {"Rooms", "CloseUps", "Puzzles", "Global"}) {
            const std::filesystem::path folder = root / "_Locations" / kind / room;
            if (std::filesystem::exists(folder))
                return folder;
        }
        return root / "_Locations" / room;
    }
    static bool has(const std::vector<std::string>& names, const std::string& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // A PNG file's width and height, from its header.
    static std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file)
    {
        const std::string bytes = testing_support::readFile(file).value_or("");
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
            return std::nullopt;
        const auto at = [&](std::size_t i) {
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < 4; ++k)
                v = v << 8 | static_cast<unsigned char>(bytes[i + k]);
            return static_cast<int>(v);
        };
        return std::make_pair(at(16), at(20));
    }

    std::filesystem::path m_home;
    std::string m_language;
};

} // namespace game_testing
