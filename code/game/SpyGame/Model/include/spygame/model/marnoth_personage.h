// The game's personage: a scripted personage with optional rooms. A personage script may give a
// room an optional task beside its own ([ROOM_OPT]): a text and a list of quest items, quest item
// groups and items to click and to use, drawn and shuffled like the room's task list but without
// hidden items, saved for every room that has one (entered or not). The panel shows it beside the
// room's task, and story conditions and tips test it. In this game an item used on itself
// ("ONESELF") is also one the rooms may take.
//
// Main thread only.
#pragma once

#include "spygame/model/personage.h"

#include <map>
#include <string>
#include <vector>

class CMarnothPersonage final : public CScriptedPersonage {
public:
    // The personage's optional task in one room.
    struct COptionalRoomInfo : CPersonage::CRoomInfo {
        std::string roomTask, scriptRoomTask;
        std::vector<std::string> questItemsGroupsToFind;
        std::vector<CFindItemsGroup> questItemsToFind;
        std::vector<CFindItemsGroup> mustClickItems;
        std::vector<CFindItemsGroup> mustUseItems;

        // The script's text current, every mark of the list cleared.
        void Reset();
    };

    using CScriptedPersonage::CScriptedPersonage;

    // The base reading, then the file's [ROOM_OPT] sections for the room.
    bool LoadAIText(std::string_view text, const std::string& path, const std::string& room) override;
    // The optional rooms first (drawn anew with regenerate), then the base reset.
    void Reset(bool regenerate) override;
    // The base answer, or a script that uses the item on itself.
    bool IsFocusedItemUsable() override;
    // The optional list: quest items and quest item groups shuffled, then the items to click and
    // to use in script order.
    void GenItemsListToFind(const std::string& room, COptionalRoomInfo& info);
    using CScriptedPersonage::GenItemsListToFind;
    // The base recording, then the optional list of the reference's room (which takes used
    // events too).
    void OnItemFound(const ItemRef& ref) override;
    void OnItemClicked(const ItemRef& ref) override;
    void OnItemUsed(const ItemRef& ref) override;

    // The room's optional record, made empty when missing.
    COptionalRoomInfo& GetOptionalRoomInfo(const std::string& room) { return m_optionalRooms[room]; }
    const std::map<std::string, COptionalRoomInfo>& GetOptionalRooms() const { return m_optionalRooms; }
    // The current room's (made when missing); the rooms give it to the panel.
    CPersonage::CRoomInfo* GetOptionalRoomInfo() override;
    std::string GetOptionalRoomTask() override;
    // True without an optional record for the room, or when its list is done.
    bool IsOptionalRoomDone(const std::string& room) const;

    // The base record, then the optional rooms: uint32 count, per room in name order its name,
    // its current RoomTask and its list.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

private:
    template <typename Event> void RecordOptional(const ItemRef& ref, Event event);

    std::map<std::string, COptionalRoomInfo> m_optionalRooms;
};
