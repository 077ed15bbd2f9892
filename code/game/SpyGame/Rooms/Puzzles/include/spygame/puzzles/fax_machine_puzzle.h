// The fax machine: the player mends a fax machine from its parts, then watches it print a
// message. A part's inventory twin is carried with the room's item "<part>_DRAG" as its picture,
// centred on the mouse (the pointer hidden over the scene); it is never turned. A left press
// fits the part when the drag picture lies less than 60 pixels from that picture's own place in
// x and in y and the part's dependency holds (its expression over the parts' visibility); any
// other drop keeps it on the cursor. When the last part is in, the machine receives: "RECEIVING",
// "LIGHT1" and "LIGHT2" light up, "fax_receive" loops and the message sheet (the picture named
// faxMessage) rises out of the machine at faxMessageSpeed pixels a second from the bottom edge
// of the message item. Once the whole sheet is out the machine waits ("WAITING"), and the
// message, its border ("<message>_BORDER") and "GAME_COMPLETE", the item the story waits for,
// show. Solve fits every part at once and prints four times as fast.
//
// room.ini: sounds "fax_install_part" and "fax_receive" by name; [ScreenInventaryPair] part ->
// twin; [OPTIONS] count, mPiecesToLock, mainRoom, prefix, SnadowPrefix, ItemsToResetColor as
// the assembling room reads them, RotatedItemsCount and bMoveToFrontItems (read, unused here),
// faxMessage (one word: its first 31 characters are taken, a longer one is cut and named in the
// log) and faxMessageSpeed; [Dependenses] part -> expression over part names.
//
// Saved after the game room's record: u8 receiving, f32 progress (pixels of the sheet out),
// u8 start state to build; only when 0, the screen/inventory pairs' record and u8 completed.
#pragma once

#include "spygame/puzzles/assemble_invitation_room.h"

class aImage;

class CFaxMachinePuzzle : public cAssembleInviationRoom {
public:
    static const char* GetClassStaticName() { return room_class::kFaxMachinePuzzle; }

    // A drag picture closer than this (pixels, in x and in y) to its place fits its part.
    static constexpr float kFitDistance = 60.0f;
    // The message names a room item and a picture; longer names are cut to this many characters.
    static constexpr std::size_t kMessageNameMax = 31;
    // Solve prints this many times as fast.
    static constexpr float kSolveSpeedUp = 4.0f;

    explicit CFaxMachinePuzzle(const CRoomServices& services);
    ~CFaxMachinePuzzle() override;

    std::string GetClassName() const override;
    // Sounds, pairs, options, the message's pictures, the parts and their dependencies.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The assembling room's Unload; the message's pictures and the sounds are gone with it.
    void Unload() override;
    // The start state when it is still to be built; then the dependency flags follow the parts.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // The receiving sound pauses with a dialog; the sheet comes out; the room's Update.
    RoomState Update(float seconds, bool paused) override;
    // The room's items, then the sheet out so far and the message's border.
    void DrawItems() override;
    // Only the game room's clicks: parts are taken from the inventory.
    void OnMouse(float seconds) override;
    // A part's twin is carried as the part's drag picture; while anything is carried no part
    // highlights on hover.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // A left press fits the carried part or leaves it on the cursor.
    void OnUseCursorItem(float seconds) override;
    // No hints once the machine has started receiving.
    bool CanShowHint() override;
    // The room's sounds, then the receiving loop.
    void StopSounds() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::string& MessageName() const { return m_message; }
    float MessageSpeed() const { return m_speed; }
    bool IsReceiving() const { return m_receiving; }
    float Progress() const { return m_progress; }

protected:
    void ResetPuzzle() override;
    void BuildStartState() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;
    // Flag set, disabled, visible, on its place and out of inventory mode.
    void LockPiece(CSpyItem& piece) override;

private:
    void ReadOptions();
    // faxMessage and faxMessageSpeed of the current section.
    void ReadMessage();
    // The room's picture of the name, null (logged once) when it has none or the name is empty.
    aImage* MessageImage(const std::string& name);
    // The message's room item (null, logged once, without one).
    CSpyItem* MessageItem();
    // Every part fitted; Solve withdrawn; the listed items white again.
    void FitEveryPart();
    void StartReceiving();
    void EndReceiving();
    void ShowItem(const std::string& name, bool shown);

    std::string m_message;
    float m_speed = 0;
    i32 m_rotatedItemsCount = 0;
    bool m_moveToFrontItems = false;
    aImage* m_messageImage = nullptr;
    aImage* m_borderImage = nullptr;
    aSound* m_install = nullptr;
    aSound* m_receive = nullptr;
    bool m_receiving = false;
    float m_progress = 0;

    struct Staged {
        bool receiving = false;
        float progress = 0;
        bool startStateToBuild = false;
        bool completed = false;
        cScreenInventaryPair pairs;
    };
    std::unique_ptr<Staged> m_stagedFax;
};
