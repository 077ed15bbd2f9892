// The classes a section of "_events.ini" can name, besides "EventBase" (CSpyEventBase): each
// reads its own keys after the base keys and holds them for the investigation, which executes
// the event when it fires. A class's static name is the section name that makes it. Keys marked
// required are reported when missing; every other key is optional. Item references in keys have
// the text form "Room:Item".
//
// Main thread only.
#pragma once

#include "spygame/model/spy_events.h"

#include <string>
#include <vector>

namespace SpyEvents {

// A phone call (TextId set: a dialog with two portraits and a ringtone) or a silent switch that
// changes the active personages, hands items and finished tasks between them, and goes to the
// map or back into the room.
class EChangePersonages final : public CSpyEventBase {
public:
    // One SendItemsList entry "Source:Item>Target".
    struct Transfer {
        std::string source, target, item;
    };

    static const char* GetClassStaticName() { return "ChangePersonages"; }
    ~EChangePersonages() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // QuitPersonages, NewPersonages (lists), TextId, LeftPersImage, RightPersImage, Ringtone,
    // IsGoToMap (default 1), SendItemsList, SendFinishedTasks ("Pers:Task" each). A transfer
    // without a ":" before its first ">" is logged and dropped.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::vector<std::string>& GetQuitPersonages() const { return m_quitPersonages; }
    const std::vector<std::string>& GetNewPersonages() const { return m_newPersonages; }
    const std::string& GetTextId() const { return m_textId; }
    const std::string& GetLeftPersImage() const { return m_leftPersImage; }
    const std::string& GetRightPersImage() const { return m_rightPersImage; }
    const std::string& GetRingtone() const { return m_ringtone; }
    bool IsGoToMap() const { return m_goToMap; }
    const std::vector<Transfer>& GetSendItemsList() const { return m_sendItems; }
    const std::vector<std::string>& GetSendFinishedTasks() const { return m_sendFinishedTasks; }

private:
    std::vector<std::string> m_quitPersonages;
    std::vector<std::string> m_newPersonages;
    std::string m_textId;
    std::string m_leftPersImage;
    std::string m_rightPersImage;
    std::string m_ringtone;
    bool m_goToMap = true;
    std::vector<Transfer> m_sendItems;
    std::vector<std::string> m_sendFinishedTasks;
};

// Identifies the item the personage carries (the base ItemInInventory, required here) in a dialog
// with a portrait.
class ENpcItemIdent final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "NpcItemIdent"; }
    ~ENpcItemIdent() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // NPC_Image, TextId (required), ShowItem (required), IsDelItem, OpenItem.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetNpcImage() const { return m_npcImage; }
    const std::string& GetTextId() const { return m_textId; }
    // The item to identify: the base ItemInInventory value.
    const std::string& GetIdentItem() const { return m_identItem; }
    const std::string& GetShowItem() const { return m_showItem; }
    bool IsDelItem() const { return m_delItem; }
    const std::string& GetOpenItem() const { return m_openItem; }

private:
    std::string m_npcImage;
    std::string m_textId;
    std::string m_identItem;
    std::string m_showItem;
    bool m_delItem = false;
    std::string m_openItem;
};

// A text in the message panel.
class EShowMessage final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "ShowMessage"; }
    ~EShowMessage() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // TextId (required).
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetTextId() const { return m_textId; }

private:
    std::string m_textId;
};

// Hides one item and shows another, after a dialog with a portrait when NPC_Image is set.
class EEventForItem final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "EventForItem"; }
    ~EEventForItem() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // NPC_Image, TextId, HideItem, ShowItem.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetNpcImage() const { return m_npcImage; }
    const std::string& GetTextId() const { return m_textId; }
    const std::string& GetHideItem() const { return m_hideItem; }
    const std::string& GetShowItem() const { return m_showItem; }

private:
    std::string m_npcImage;
    std::string m_textId;
    std::string m_hideItem;
    std::string m_showItem;
};

// Changes a text of an item's script or of a room ("Room:ROOM") for a personage: the base
// Personage key, which is also the condition, or the current one.
class EChangePersonageInfo final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "ChangePersonageInfo"; }
    ~EChangePersonageInfo() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // WaitCloseMessage is not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // Item, TypeInfo, NewInfo (all required).
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetItem() const { return m_item; }
    const std::string& GetTypeInfo() const { return m_typeInfo; }
    const std::string& GetNewInfo() const { return m_newInfo; }

private:
    std::string m_item;
    std::string m_typeInfo;
    std::string m_newInfo;
};

// Pages of a comic with their music.
class EEventForComics final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "EventForComics"; }
    ~EEventForComics() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // ComicsName (required), ComicsMusic ("Group:Name", or a name alone with no group).
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetComicsName() const { return m_comicsName; }
    const std::string& GetMusicGroup() const { return m_musicGroup; }
    const std::string& GetMusicName() const { return m_musicName; }

private:
    std::string m_comicsName;
    std::string m_musicGroup;
    std::string m_musicName;
};

// Starts or stops the sparkle of items.
class EMagicStarsChanger final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "MagicStarsChanger"; }
    ~EMagicStarsChanger() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // Location, NotInCloseUp and WaitCloseMessage are not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // Items (list, required), ShowStars.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::vector<std::string>& GetItems() const { return m_items; }
    bool IsShowStars() const { return m_showStars; }

private:
    std::vector<std::string> m_items;
    bool m_showStars = false;
};

// Takes the player into a room.
class EJumpToRoom final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "JumpToRoom"; }
    ~EJumpToRoom() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // JumpRoomName (required), BackDisable, MapDisable.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetJumpRoomName() const { return m_jumpRoomName; }
    bool IsBackDisable() const { return m_backDisable; }
    bool IsMapDisable() const { return m_mapDisable; }

private:
    std::string m_jumpRoomName;
    bool m_backDisable = false;
    bool m_mapDisable = false;
};

// The search of a room is over: a dialog, then the map when IsGoToMap.
class ESearchFinish final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "SearchFinish"; }
    ~ESearchFinish() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // Location is required, NotInCloseUp not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // IsGoToMap, TextId.
    void ReadFromIniFile(aOptionsFile& ini) override;

    bool IsGoToMap() const { return m_goToMap; }
    const std::string& GetTextId() const { return m_textId; }

private:
    bool m_goToMap = false;
    std::string m_textId;
};

// A location is over: a dialog, its place on the map disabled or hidden, then the map.
class ELocationFinish final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "LocationFinish"; }
    ~ELocationFinish() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // Location is required, NotInCloseUp not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // DisableOnMap (default 1), HideOnMap, TextId.
    void ReadFromIniFile(aOptionsFile& ini) override;

    bool IsDisableOnMap() const { return m_disableOnMap; }
    bool IsHideOnMap() const { return m_hideOnMap; }
    const std::string& GetTextId() const { return m_textId; }

private:
    bool m_disableOnMap = true;
    bool m_hideOnMap = false;
    std::string m_textId;
};

// The investigation is solved: the complete banner.
class EInvestigationWin final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "InvestigationWin"; }
    ~EInvestigationWin() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // Location, NotInCloseUp and Personage are not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
    // IsEndGame, IsGoToMap.
    void ReadFromIniFile(aOptionsFile& ini) override;

    bool IsEndGame() const { return m_endGame; }
    bool IsGoToMap() const { return m_goToMap; }

private:
    bool m_endGame = false;
    bool m_goToMap = false;
};

// The investigation ends; the game goes on to the next.
class EInvestigationClose final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "InvestigationClose"; }
    ~EInvestigationClose() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // Location, NotInCloseUp and Personage are not used.
    void Init(CInvestigation* investigation, CSpyEventsManager* manager) override;
};

// Hints and seconds given (or taken, when negative) in an unsolved room.
class EBonusEvent final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "BonusEvent"; }
    ~EBonusEvent() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // AddHints, AddTime: integers kept as signed 16-bit values; one beyond them is held to
    // the nearer end, with a line naming the file and the event.
    void ReadFromIniFile(aOptionsFile& ini) override;

    i16 GetAddHints() const { return m_addHints; }
    i16 GetAddTime() const { return m_addTime; }

private:
    // The key's integer held to the 16 bits kept.
    i16 ReadShortKey(aOptionsFile& ini, const char* key);

    i16 m_addHints = 0;
    i16 m_addTime = 0;
};

// A tutorial tip given to items of the current room, or switched off for good.
class ETipEvent final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "TipEvent"; }
    ~ETipEvent() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // ItemName (list), TipText (required), OnlyAddToList, Disable: the last two are true only
    // when exactly 1.
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::vector<std::string>& GetItemNames() const { return m_itemNames; }
    const std::string& GetTipText() const { return m_tipText; }
    bool IsOnlyAddToList() const { return m_onlyAddToList; }
    bool IsDisable() const { return m_disable; }

private:
    std::vector<std::string> m_itemNames;
    std::string m_tipText;
    bool m_onlyAddToList = false;
    bool m_disable = false;
};

// Shows or hides the panel's Continue button.
class EContinueEvent final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "ContinueEvent"; }
    ~EContinueEvent() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // ShowButton (required).
    void ReadFromIniFile(aOptionsFile& ini) override;

    bool IsShowButton() const { return m_showButton; }

private:
    bool m_showButton = false;
};

// Exchanges the texts of two evidences in the evidence room.
class ESwapEvidencesEvent final : public CSpyEventBase {
public:
    static const char* GetClassStaticName() { return "SwapEvidencesEvent"; }
    ~ESwapEvidencesEvent() override;
    const char* GetClassName() const override { return GetClassStaticName(); }
    // ItemFrom, ItemTo, NewAbout (all required).
    void ReadFromIniFile(aOptionsFile& ini) override;

    const std::string& GetItemFrom() const { return m_itemFrom; }
    const std::string& GetItemTo() const { return m_itemTo; }
    const std::string& GetNewAbout() const { return m_newAbout; }

private:
    std::string m_itemFrom;
    std::string m_itemTo;
    std::string m_newAbout;
};

} // namespace SpyEvents
