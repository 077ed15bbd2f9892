// Paired notes: a page of notes about several persons. The player picks a person and a text
// block of that person, in either order; a right pair strikes the note out (its line item fades
// in over a second) with "pen_strike", a wrong one plays "pair_error" and clears both choices.
// A choice shows its "<name>_H" item while it stands. Once every note is struck out the room
// shows "COMPLETE" and "#H_TEXT_BLOCK" and withdraws Solve; Solve strikes every note left.
//
// room.ini: [Settings] Persons; sections "#N_PERSON<i>" (i from 1 to Persons; a missing one is
// skipped) hold pairs of keys TEXT (the text block's item) and LINE (the line item), in order.
// A section out of step (a pair not TEXT then LINE) is logged and stops the reading: the
// persons and notes read before it stay. Only the persons' sections that exist are visited;
// Persons is held to kMaxPersons, said in the log.
//
// Saved after the game room's record: the line fader's record, u8 pair pending, u8 completed,
// the selected person and text, then per person of Init its name and per note u8 done, text and
// line (texts NUL-ended, no counts). A record whose names are not those of the room's persons
// and notes, or whose flags are not 0 or 1, is refused.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <memory>
#include <string>
#include <vector>

class CDrCrowsNotes : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kDrCrowsNotes; }

    // The most persons a page is read with: each is an item of its own on the page, with its
    // selection item and its notes beside it, so a page holds a handful (the demo's has 3).
    static constexpr int kMaxPersons = 64;

    struct ORVEKNOTE_DATA {
        bool done = false;
        std::string text;
        std::string line;
    };
    struct ORVEKNOTE_MAP {
        std::string name;
        std::vector<std::shared_ptr<ORVEKNOTE_DATA>> notes;
    };
    using Persons = std::vector<std::shared_ptr<ORVEKNOTE_MAP>>;

    explicit CDrCrowsNotes(const CRoomServices& services);
    ~CDrCrowsNotes() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; the lines fading in and the sounds are gone with it (the persons and
    // notes are the data's, read again by Init).
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    // The room's door handling, then (until completed) the click's selection and the pair test.
    bool UseDoor() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    void SelectPerson(const std::string& name);
    void SelectText(const std::string& name);
    void ClearSelection();
    // The focused (clicked) item taken as a person or a text block.
    void SelectClicked();
    void CheckPair();
    bool AllNotesDone() const;

    const Persons& GetPersons() const { return m_persons; }
    const std::string& GetSelectedPerson() const { return m_selectedPerson; }
    const std::string& GetSelectedText() const { return m_selectedText; }
    const ORVEKNOTE_MAP* GetCurrentPerson() const { return m_currentPerson.get(); }
    bool IsPairPending() const { return m_pairPending; }
    const cItemsFader& GetLineFader() const { return m_lineFader; }

protected:
    void ResetPuzzle() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void ReadPersons();
    // Reads the section's keys in pairs into the person; false when a pair is out of step.
    bool ReadNotes(ORVEKNOTE_MAP& person);
    void ShowSelection(const std::string& name, bool shown);
    std::shared_ptr<ORVEKNOTE_MAP> FindPerson(const std::string& name) const;

    std::string m_selectedPerson;
    std::string m_selectedText;
    Persons m_persons;
    std::shared_ptr<ORVEKNOTE_MAP> m_currentPerson;
    bool m_pairPending = false;
    aSound* m_penSound = nullptr;
    aSound* m_errorSound = nullptr;
    cItemsFader m_lineFader;

    struct Staged {
        cItemsFader fader;
        bool pairPending = false;
        bool completed = false;
        std::string person;
        std::string text;
        std::vector<std::vector<bool>> done;
    };
    std::unique_ptr<Staged> m_staged;
};
