// What the close-save check reads of a running game (close_save_probe.cpp), as a player would
// judge it, written as text lines for the probe's processes to hand on:
//   - where play is: the case, the running game's and the investigation's states, the room and
//     how many rooms are stacked under it;
//   - every thing of every room, as one of: held (in a personage's strip, or on the cursor),
//     on its way (a pick flying to the strip, or done and waiting for its dialog), sent on (taken
//     out of its room into a strip, an album, or used up), showing in its room, or not showing;
//   - the things held, each with its holder;
//   - the story events fired;
//   - the panel's buttons the player can press (showing, taking clicks, the panel not blocked).
// Read through the game's public objects, never through the save file or the code that writes it.
#pragma once

#include "story_player.h"

#include "spygame/model/inventory.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace model_testing {

// A thing's place, by the letter the lines use.
enum class Place : char {
    Held = 'H',
    OnItsWay = 'W',
    SentOn = 'T',
    Showing = 'S',
    NotShowing = '-',
};

inline const char* placeName(char place)
{
    switch (static_cast<Place>(place)) {
    case Place::Held:
        return "held";
    case Place::OnItsWay:
        return "on its way to the strip";
    case Place::SentOn:
        return "sent on (a strip, an album, used)";
    case Place::Showing:
        return "showing in its room";
    case Place::NotShowing:
        return "not showing";
    }
    return "?";
}

// The panel's buttons, by their widgets' names.
inline const std::vector<const char*>& panelButtons()
{
    static const std::vector<const char*> names{
        "Map", "Menu", "Back", "Clues", "Evidences", "Continue", "BonusConfirm_button", "Solve"};
    return names;
}

struct Facts {
    std::string caseName;
    int running = 0;
    int investigation = 0;
    int saved = 0;
    std::string room;
    int stacked = 0;
    std::string personage;
    // The comic page shown (from 0); -1 without a comic.
    int page = -1;
    std::map<std::string, char> things; // "Room:Item" -> Place
    std::map<std::string, std::string> held; // "Room:Item" -> its holder
    std::set<std::string> fired;
    std::set<std::string> usable;

    // Where play is, to tell two rests apart.
    std::string where() const
    {
        return caseName + " state " + std::to_string(investigation) + " in '" + room + "' over " +
            std::to_string(stacked) + " for " + personage;
    }

    void write(std::ostream& out) const
    {
        out << "case " << caseName << "\nstates " << running << ' ' << investigation << ' ' << saved << "\nroom "
            << room << "\nstacked " << stacked << "\npersonage " << personage << "\npage " << page << '\n';
        for (const auto& [name, place] : things)
            out << "thing " << place << ' ' << name << '\n';
        for (const auto& [name, holder] : held)
            out << "held " << name << ' ' << holder << '\n';
        for (const std::string& name : fired)
            out << "fired " << name << '\n';
        for (const std::string& name : usable)
            out << "usable " << name << '\n';
        out << "end\n";
    }
    // From the lines write left; false when they end before "end".
    bool read(std::istream& in)
    {
        std::string tag;
        while (in >> tag) {
            if (tag == "end")
                return true;
            if (tag == "case") {
                in >> caseName;
            } else if (tag == "states") {
                in >> running >> investigation >> saved;
            } else if (tag == "room") {
                std::getline(in >> std::ws, room);
            } else if (tag == "stacked") {
                in >> stacked;
            } else if (tag == "personage") {
                in >> personage;
            } else if (tag == "page") {
                in >> page;
            } else if (tag == "thing") {
                char place = 0;
                std::string name;
                in >> place >> name;
                things[name] = place;
            } else if (tag == "held") {
                std::string name, holder;
                in >> name >> holder;
                held[name] = holder;
            } else if (tag == "fired") {
                std::string name;
                in >> name;
                fired.insert(name);
            } else if (tag == "usable") {
                std::string name;
                in >> name;
                usable.insert(name);
            } else {
                return false;
            }
        }
        return false;
    }
};

// The case's name for a room's things: a room outside the case (the map, the albums) is shared.
inline Facts takeFacts(HeadlessRunningGame& rig, const StoryPlayer& player)
{
    Facts facts;
    CRunningGame& running = rig.Running();
    CInvestigation& investigation = rig.Investigation();
    facts.caseName = running.GetCurrentInvestigationName().empty() ? "-" : running.GetCurrentInvestigationName();
    facts.running = running.GetState();
    facts.investigation = investigation.GetState();
    facts.saved = investigation.GetSavedState();
    facts.room = investigation.GetCurrentRoom() ? investigation.GetCurrentRoom()->GetName() : "-";
    facts.stacked = static_cast<int>(investigation.GetRoomStack().size());
    CPersonagesRoster* roster = dynamic_cast<CPersonagesRoster*>(&running.GetPersonages());
    facts.personage = roster && roster->GetCurrent() ? roster->GetCurrent()->GetName() : "-";
    const ScenePlayer& comics = running.GetPlayGui().scenePlayer;
    facts.page = comics.active ? comics.GetShownPage() : -1;

    std::set<const CSpyItem*> held, onItsWay;
    if (roster) {
        for (const auto& personage : roster->GetPersonages()) {
            const auto* strip = dynamic_cast<const CPersonageInventory*>(&personage->GetInventory());
            if (!strip)
                continue;
            for (const CSpyItem* item : strip->GetItems()) {
                held.insert(item);
                facts.held[item->GetItemRef().ToString()] = personage->GetName();
            }
        }
    }
    for (const auto& [name, room] : running.GetRoomsManager().GetRooms()) {
        if (!room)
            continue;
        if (CSpyItem* carried = room->GetItemOnCursor()) {
            held.insert(carried);
            facts.held[carried->GetItemRef().ToString()] = "cursor";
        }
        if (room->GetState() == kRoomPickDone && room->GetPickedItem())
            onItsWay.insert(room->GetPickedItem());
        for (const FlyingPick& pick : room->GetFlyingPicks())
            onItsWay.insert(pick.item);
    }
    for (const auto& [name, room] : running.GetRoomsManager().GetRooms()) {
        CSpyItemManager* items = room ? room->GetItemManager() : nullptr;
        if (!items)
            continue;
        for (std::size_t i = 0; i < items->GetCount(); ++i) {
            const CSpyItem* item = items->GetAt(i);
            if (!item || item->IsShadow())
                continue;
            Place place = Place::NotShowing;
            if (held.count(item))
                place = Place::Held;
            else if (onItsWay.count(item))
                place = Place::OnItsWay;
            else if (item->IsInInventory())
                place = Place::SentOn;
            else if (item->IsVisible())
                place = Place::Showing;
            facts.things[item->GetItemRef().ToString()] = static_cast<char>(place);
        }
    }
    if (auto* events = dynamic_cast<CSpyEventsManager*>(&investigation.GetEvents())) {
        for (const auto& event : events->GetEvents()) {
            if (event->IsFired())
                facts.fired.insert(event->GetName());
        }
    }
    for (const char* button : panelButtons()) {
        if (player.PanelButtonUsable(button))
            facts.usable.insert(button);
    }
    return facts;
}

inline bool writeFacts(const std::string& path, const Facts& facts)
{
    std::ofstream out(path);
    facts.write(out);
    return static_cast<bool>(out);
}

inline bool readFacts(const std::string& path, Facts& facts)
{
    std::ifstream in(path);
    return in && facts.read(in);
}

} // namespace model_testing
