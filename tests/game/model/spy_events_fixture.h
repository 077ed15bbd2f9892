// The story events over the investigation's frame fixture: a real investigation in Hall of the
// investigation "Case" (rooms Hall, Study, Desk, Safe, the map, the evidence and card rooms, each
// with the items BOX, CUP1 and CUP2; Hall's BOX is won when unlocked), played by Orvek, and an
// events manager of the test's own over it, read from the test's text. Two more personages are
// known by name and never active: Anna, of the game's own class, and Bob, scripted without the
// game layer's optional lists.
#pragma once

#include "investigation_frame_fixture.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/model/personage.h"
#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"
#include "spygame/scene/spy_item.h"

#include <string>
#include <vector>

namespace events_testing {

using frame_testing::Names;

class SpyEventsFixture : public frame_testing::InvestigationFrameFixture {
protected:
    SpyEventsFixture()
    {
        testing_support::writeFile(home + "/GameData/_Locations/Rooms/Hall/items.ini",
            "[BOX]\nObject=box\nIsWinItem=Unlocked\n[CUPS]\nObject=cup1 cup2\n");
        // KEY is used on itself, BELL is only looked at.
        anna.LoadAIText("[KEY]\nUseTo = ONESELF\n[BELL]\nAbout = bell\n", "test/Anna.ai", "Hall");
        bob.LoadAIText("[KEY]\nUseTo = ONESELF\n", "test/Bob.ai", "Hall");
        cast.others = {{"Anna", &anna}, {"Bob", &bob}};
        start();
        manager.SetInvestigation(&inv());
    }

    // The events of the text (an "_events.ini"), in place of those held before; the log read.
    void read(const std::string& text)
    {
        manager.Clear();
        manager.AddEventsText(text, "test/_events.ini", "Case");
    }
    // The name of the next ready event, "" for none.
    std::string next()
    {
        const CSpyEventBase* event = manager.GetNextReadyEvent();
        return event ? event->GetName() : "";
    }
    CSpyEventBase& event(const std::string& name)
    {
        CSpyEventBase* found = manager.FindEvent(name);
        if (!found)
            throw std::runtime_error("no event " + name);
        return *found;
    }
    // Back to Hall as entered, with nothing shown, carried, stacked or done.
    void fresh()
    {
        inv().Restart(false);
        inv().Entry();
        playGui->message.Hide();
        playGui->panel.ShowContinueButton(false);
        cast.orvek.inventory.items.clear();
        investigation->Stack().clear();
        for (CScriptedPersonage* personage : {static_cast<CScriptedPersonage*>(&anna), &bob}) {
            personage->Reset(false);
            personage->GetRoomInfo("Hall").taskList.clear();
            personage->GetRoomInfo("Hall").findList.clear();
        }
        anna.GetOptionalRoomInfo("Hall").taskList.clear();
        logged();
    }
    CSpyItem& hallBox() { return *item("Hall", "BOX"); }

    CSpyEventsManager manager;
    CMarnothPersonage anna{"Anna"};
    CScriptedPersonage bob{"Bob"};
};

} // namespace events_testing
