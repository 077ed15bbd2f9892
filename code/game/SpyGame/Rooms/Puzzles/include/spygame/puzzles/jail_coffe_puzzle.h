// The jail's coffee machine: the player makes coffee by using the room's items on each other.
// Fill the pot at the tap, pour the water into the machine (the empty pot comes back to the
// cursor), put the pot in, put a filter and then coffee into the holder, fit the holder, and
// press the button, which fades in "#N_WITH_COFFE_IN", the item the story waits for.
//
// The puzzle runs only in a room that has the item "MAKE_COFFE"; any other room of the class is
// an ordinary room. A left press with an item on the cursor tries the rules below in order; one
// that matches nothing sends the item back to its place.
//
//   cursor item              dropped on                               when                    then
//   #N_BOTTLE_EMPTY          #N_BOTTLE_ZALIV_WATER                    -                       tap hidden, the pot
//                                                                                             with water on the cursor
//   #N_BOTTLE_WITH_WATER     #N_COFFEE_MASHINE_ZALIV_WATER            -                       inlet hidden, the open
//                                                                                             machine fades out, the
//                                                                                             empty pot on the cursor
//   #N_BOTTLE_EMPTY          #N_COFFEE_BOTTLE_INSERT, #N_FILTER_IN    inlet hidden            the pot in the machine
//   #N_COFFE_FILTERS         #N_FILTER_EMPTY                          no filter in            a filter in the holder
//   #N_COFFEE                #N_FILTER_EMPTY, #N_FILTER_INSERT        a filter in             coffee in the holder
//   #N_FILTER_WITH_COFFEE    #N_COFFEE_MASHINE, #N_OPEN_COFFEE_MASHINE,
//                            #N_COFFE_MACHINE_EMPTY_IN                -                       the holder fitted
//
// The holder's three layers give way to "#N_FILTER_WITH_COFFEE" once the coffee has faded in;
// the button shows while the holder and the filled pot are in the machine and it was not pressed.
// Items the room lacks are said once ("JailCoffePuzzle: Room 'R' has no item 'I'") and what
// needs them is skipped; a rule whose condition item is missing never matches. Sounds
// "coffee_done", "coffee_install_cup", "coffee_install_holder", "coffee_install_water",
// "coffee_pot_down", "coffee_pot_up", "coffee_pot_fill_water", "coffee_put_coffee_in_holder",
// "coffee_put_filter_in_holder", each said once when missing. No Solve button.
//
// Saved after the game room's record: u8 done, u8 active, the fade-in, fade-out, cursor fade-in
// and cursor fade-out faders' records, the leaving item's reference. A record whose faders are
// not this class's (duration, propagate flag, a time left past the duration or not a number) or
// whose leaving item is not an item of this room is refused.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <array>
#include <memory>
#include <string>

class CJailCoffePuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kJailCoffePuzzle; }

    // The room's items the puzzle works with.
    enum Part : int {
        kBottleEmpty,
        kBottleWithWater,
        kBottleTap,
        kMachineInlet,
        kOpenMachine,
        kMachine,
        kBottleInsert,
        kMachineWithPot,
        kFilters,
        kCoffee,
        kFilterEmpty,
        kFilterInsert,
        kFilterWithCoffeeOnly,
        kFilterWithCoffee,
        kFilterIn,
        kButton,
        kWithCoffee,
        kPartCount
    };
    static const char* PartName(Part part);

    explicit CJailCoffePuzzle(const CRoomServices& services);
    ~CJailCoffePuzzle() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The parts and faders forgotten with the items.
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    // The pot that leaves the cursor in a cross-fade follows the mouse until it has faded.
    void DrawCursorItem() override;
    // Taking the empty pot makes "coffee_pot_up".
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // A press tries the rules on the item under the mouse (beneath the leaving pot, which only
    // shows there); nothing matched, the cursor item goes back.
    void OnUseCursorItem(float seconds) override;
    void OnMouse(float seconds) override;
    // The game room's Solve (the room offers none).
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The cursor item off the cursor and back in its place (an inventory item back in the
    // current personage's inventory), its shadow following it again; the pot makes
    // "coffee_pot_down".
    void ReturnCursorItem();

    bool IsDone() const { return m_done; }
    // The room makes coffee (it has "MAKE_COFFE").
    bool IsMakingCoffee() const { return m_active; }
    CSpyItem* GetLeavingItem() const { return m_leaving; }
    const cItemsFader& GetFadeIn() const { return m_fadeIn; }
    const cItemsFader& GetFadeOut() const { return m_fadeOut; }
    const cItemsFader& GetCursorFadeIn() const { return m_cursorFadeIn; }
    const cItemsFader& GetCursorFadeOut() const { return m_cursorFadeOut; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    enum Sound : int {
        kSoundDone,
        kSoundInstallCup,
        kSoundInstallHolder,
        kSoundInstallWater,
        kSoundPotDown,
        kSoundPotUp,
        kSoundPotFillWater,
        kSoundPutCoffee,
        kSoundPutFilter,
        kSoundCount
    };

    // The parts looked up in the room (a missing one said once when the room makes coffee).
    void FindParts();
    CSpyItem* Item(Part part) const { return m_parts[part]; }
    bool Is(const CSpyItem* item, Part part) const { return item && item == m_parts[part]; }
    // A condition on a part the room lacks does not hold, either way.
    bool Shown(Part part) const;
    bool Hidden(Part part) const;
    void Hide(Part part);
    void Play(Sound sound) const { PlayOnce(m_sounds[sound]); }
    // The first rule that the cursor item used on the focused item matches; false when none.
    bool ApplyRule(CSpyItem* carried, CSpyItem* focused);
    // The cursor item leaves (fading out at the mouse) and the part takes its place on the
    // cursor, fading in.
    void CrossFade(Part part);
    // The item under the mouse beneath the leaving item, which hangs there only to be seen fading.
    CSpyItem* ItemBeneathLeaving();
    // The cursor item used up: off the cursor, and no longer fading in.
    void ClearCursor();
    // The fader belongs to this class and its times are ones a fade can have.
    static bool IsOwnFader(const cItemsFader& read, const cItemsFader& own);

    std::array<CSpyItem*, kPartCount> m_parts{};
    std::array<aSound*, kSoundCount> m_sounds{};
    bool m_done = false;
    bool m_active = false;
    cItemsFader m_fadeIn;
    cItemsFader m_fadeOut;
    cItemsFader m_cursorFadeIn;
    cItemsFader m_cursorFadeOut;
    CSpyItem* m_leaving = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        bool done = false;
        bool active = false;
        cItemsFader fadeIn;
        cItemsFader fadeOut;
        cItemsFader cursorFadeIn;
        cItemsFader cursorFadeOut;
        CSpyItem* leaving = nullptr;
    };
    std::unique_ptr<Staged> m_staged;
};
