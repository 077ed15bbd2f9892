// CBaseRoomBase: what every screen of an investigation is (a painted room, a close-up, a puzzle,
// the location map, the card and docket screens) and how the investigation drives it.
//
// A room lives through RoomState:
//   constructed (0) -> Attach (1: knows its managers) -> Configure (2: paths made, the folder's
//   files queued with the resource hub under the room's name) -> the hub loads the queue ->
//   AfterLoadInit (3: items made, background, sounds and options looked up) -> Reset (4: start
//   state) -> Enter (9: on screen) ... Leave (4) ... -> Unload (1: items deleted, resources
//   released); Configure may then start it over. States 5 to 8 are the moments of play the
//   investigation answers (a door used, a close-up opened, a pick flying, a pick done); a room
//   is active in 5 to 9. Every operation that changes the state does nothing outside the
//   states it needs.
//
// The room reads its folder "gamedata:_Locations/<category><name>/", its language folder (the
// one the rooms manager gives, or the room's own "Locale/" when room.ini's InternalLanguage is
// the game's language) and the investigation's "room_ext.ini" for it, which may shuffle groups
// of items at every reset and hand items to personages' inventories.
//
// Saved as the record "<class> : <room>", after its child, the item manager. Main thread only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_rect16.h"
#include "spygame/base/save_container.h"
#include "spygame/scene/spy_item_manager.h"
#include "spygame/scene/spy_object.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class aInputServer;
class aParticleSystem;
class aSound;
class CGameIni;
class CInvCards;
class CInvDockets;
class CPersonage;
class CPersonagesManager;
class CPlayGameGui;
class CResManager;
class CRoomsManager;
class CSpyItem;

enum RoomState : i32 {
    kRoomNew = 0,
    kRoomAttached = 1,         // also the state after Unload
    kRoomConfigured = 2,       // resources queued
    kRoomLoaded = 3,           // items made
    kRoomIdle = 4,             // reset, or left
    kRoomDoorClicked = 5,      // the door's target waits for the investigation
    kRoomZoomRoomClicked = 6,  // the close-up's target waits for the investigation
    kRoomPickFlying = 7,       // an inventory item with a description flies to the inventory
    kRoomPickDone = 8,         // the picked item waits for the investigation
    kRoomEntered = 9,          // on screen, taking the mouse
};

// What a room is made with: the services of its scene objects (the resource hub among them),
// the game's settings (the language and the ambient-sound switch) and the mouse. All must outlive
// the room.
struct CRoomServices {
    CSceneServices scene;
    const CGameIni& settings;
    // The mouse the room reads in play; null: no input (the mouse stays at 0, 0, never clicked).
    aInputServer* input = nullptr;
};

// Three flags of a room, saved inside the room's record (3 bytes, in member order).
class CRoomPropertys : public SaveLoadEntity {
public:
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // Kept and saved; nothing reads it.
    bool m_reservedFlag = true;
    // The personage's inventory strip is usable in the room.
    bool m_inventoryEnabled = true;
    // The room offers the Solve button.
    bool m_solveEnabled = false;
};

// A picked item on its way to the inventory, with the trails that carry it there (all three
// particle systems or none).
struct FlyingPick {
    CSpyItem* item = nullptr;
    // From 1, growing with unpaused play.
    float time = 1.0f;
    aTrajectory path;
    std::shared_ptr<aParticleSystem> trail1;
    std::shared_ptr<aParticleSystem> trail2;
    std::shared_ptr<aParticleSystem> burst;
};

class CBaseRoomBase : public SaveLoadEntity {
public:
    static const char* GetClassStaticName() { return "BaseRoomBase"; }

    // New (state 0), offset and rectangle zero, both mouse modes shared, no items.
    explicit CBaseRoomBase(const CRoomServices& services);
    CBaseRoomBase(const CBaseRoomBase&) = delete;
    CBaseRoomBase& operator=(const CBaseRoomBase&) = delete;

    // The virtual operations, in the order every room class keeps.

    // Unload, then the members.
    ~CBaseRoomBase() override;
    // The room's record (see base_room_save.cpp): flags, state, geometry, mouse modes, the
    // cursor item, the hint, the flying picks, the investigation's name and, in state 8 only,
    // the picked item. Loading assigns without transitions; a record that does not read whole
    // changes nothing.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // The item manager (and through it the objects).
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;
    virtual std::string GetClassName() const;
    // State 0 only: keeps the managers (any may be null). State 1.
    virtual void Attach(CRoomsManager* rooms, CPersonagesManager* personages, CPlayGameGui* playGui);
    // State 2 and the resource hub done loading only: the items, the background (whose size
    // becomes the rectangle's), the standard sounds, the ambient sounds, room.ini's Room keys,
    // room_ext.ini's shuffle groups and automatic picks (bad entries logged and dropped), a
    // silent copy of "PickAnim3". Either screen room may be null. State 3.
    virtual void AfterLoadInit(CInvDockets* dockets, CInvCards* cards);
    // Any state but 0: Unload, then the paths and the entity key ("<class> : <name>"), a copy of
    // the room.ini reader, room_ext.ini, and the folder's files queued with the resource hub
    // under the name (the ambient definition and the texts are read at once). Folders end in
    // "/". State 2.
    virtual void Configure(const std::string& name, const std::string& dataDir, const std::string& invRoomDir,
        const std::string& langDir, const aOptionsFile& roomIni);
    // Any state but 0 and 1: deletes the items and their objects, forgets every item and sound
    // the room pointed to and releases what Configure loaded. State 1.
    virtual void Unload();
    // Any state but 0, 1 and 2: sounds stopped, item links resolved again, offset, scale, cursor
    // and personage back to the start, shuffle groups shuffled, automatic picks given, hints and
    // flying picks dropped. State 4.
    virtual void Reset();
    // Active or state 4 only: the ambient sounds start and the entry sound plays unless it plays
    // already. State 9.
    virtual void Enter(const std::string& investigationName, CSpyItem* itemToPass);
    // Active only: sounds stopped, the hint switched off, the pick burst ended. State 4.
    virtual void Leave();
    virtual RoomState Update(float seconds, bool paused);
    // Always null.
    virtual CSpyItem* GetItemToPass();
    virtual void Draw();
    virtual void DrawCursorItem();
    virtual std::string GetName() const;
    virtual i32 GetState() const;
    virtual CRoomPropertys* GetProperties();
    virtual void SetOffset(aVector2 offset, const aRect16* clip);
    virtual aVector2 GetOffset() const;
    // The background's size times the scale, rounded half up; 0 without a background.
    virtual u16 GetWidth() const;
    virtual u16 GetHeight() const;
    virtual void SetScale(aVector2 scale, bool keepCentre);
    virtual aVector2 GetScale() const;
    virtual CSpyItem* GetItemAt(i32 x, i32 y);
    virtual CSpyItemManager* GetItemManager();
    // Null (logged by the item manager) when the room has no such item.
    virtual CSpyItem* GetItem(const std::string& name);
    virtual void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset);
    virtual CSpyItem* GetItemOnCursor();
    // In state 5 (6): leaves and gives the target room; otherwise "".
    virtual std::string GetDoorTarget();
    virtual std::string GetZoomRoomTarget();
    // The item of the last pick in state 8; null in every other state.
    virtual CSpyItem* GetPickedItem();
    virtual void PutPickedItemToInventory();
    virtual void ShowHint();
    virtual void UpdateTasks();
    virtual void Solve();
    virtual bool CanShowHint();
    virtual bool CheckItemsFoundInOrigPlace(const std::string& group);
    // States 5 to 9.
    virtual bool IsActive() const;
    virtual void OnUseCursorItem(float seconds);
    virtual bool ApplyCursorItem();
    virtual void OnMouse(float seconds);
    virtual bool UseDoor();
    virtual bool PickItem(CSpyItem* item, bool animate);
    virtual bool PickItemToCursor(CSpyItem* item);
    virtual void UpdateCursorItem(float seconds);
    virtual void ShowMessage(const std::string& textKey);
    virtual bool PickAutoItem();
    // Every item, in drawing order.
    virtual void DrawItems();
    virtual void BuildItemsToFind();
    // The sound of the name in the room's group, else in the global group, else null.
    virtual aSound* GetSound(const std::string& name);
    // The ambient sounds stop, and the entry sound when it plays.
    virtual void StopSounds();

    // Null when the reader's current section has no such key; else the sound the key names, in
    // the room's group when it is there, else in the global group (a missing one logged by the
    // sound manager).
    aSound* GetSoundByKey(const aOptionsFile& ini, const std::string& key);

    // An item in the save form of its reference (its name and its room's name, each with a NUL),
    // no item as two NULs.
    static void SaveItemRef(aByteWriter& out, const CSpyItem* item);
    // Reads a reference written by SaveItemRef; the item is found through the rooms manager (of
    // any room), null when a name is empty, the item is gone or there is no rooms manager.
    // False, the reader failed, when the bytes run out.
    bool LoadItemRef(aByteReader& in, CSpyItem*& item);

protected:
    // Members, in declaration order. Those the investigation and the personages manager read
    // directly are public.
    std::string m_name;
    aOptionsFile m_roomIni;
    aOptionsFile m_roomExtIni;
    std::string m_invRoomDir;
    std::string m_dataDir;
    std::string m_langDir;
    std::string m_objectsIniPath;
    std::string m_roomTxtPath;
    std::string m_itemsTxtPath;
    std::string m_imagesList;
    std::string m_langImagesList;
    std::string m_imagesExtList;
    std::string m_langImagesExtList;
    std::string m_particlesList;
    std::string m_animationsIni;
    std::string m_advAnimsList;
    std::string m_soundsList;
    std::string m_ambientIni;
    CResManager* m_resManager = nullptr;
    CRoomsManager* m_roomsManager = nullptr;
    CPersonagesManager* m_personagesManager = nullptr;
    CPlayGameGui* m_playGui = nullptr;

public:
    // room.ini's EveryFullReset: the personages manager draws the room's find lists afresh at
    // every full reset.
    bool m_everyFullReset = false;

protected:
    std::vector<std::string> m_shuffleGroups;
    // Personage name -> names of the items given to its inventory at every reset.
    std::map<std::string, std::vector<std::string>> m_autoPickItems;
    aImage* m_background = nullptr;
    std::string m_investigationName;
    CInvDockets* m_docketsRoom = nullptr;
    CInvCards* m_cardsRoom = nullptr;
    CSpyItem* m_pickedItem = nullptr;
    CSpyItem* m_hoveredItem = nullptr;
    std::string m_doorTarget;
    aAmbientSoundSystem m_ambient;

public:
    aSound* m_soundOnEntry = nullptr;
    // Played by the investigation when the player goes back out of the room.
    aSound* m_soundOnBack = nullptr;

protected:
    aSound* m_soundBadClick = nullptr;
    aSound* m_soundClickGood = nullptr;
    aSound* m_soundPickQuestItem = nullptr;
    aSound* m_soundPickToCursor = nullptr;
    aSound* m_soundFoundClue = nullptr;
    aSound* m_soundFoundClueCard = nullptr;
    aSound* m_soundMessageAppear = nullptr;
    CPersonage* m_personage = nullptr;
    std::vector<std::string> m_itemsToFind;

public:
    // A RoomState, or what a saved record gave.
    i32 m_state = kRoomNew;

protected:
    CRoomPropertys m_properties;
    CSpyItemManager m_items;
    aVector2 m_offset{0, 0};
    aVector2 m_scale{1, 1};
    aRect16 m_rect{};
    bool m_mouseSharedInside = true;
    bool m_mouseSharedOutside = true;
    CSpyItem* m_cursorItem = nullptr;
    CSpyItem* m_cursorView = nullptr;
    // Added to the mouse position for the cursor view; none: the view's own hot spot.
    std::optional<aVector2> m_cursorOffset;
    // Kept and saved; nothing uses it further.
    CSpyItem* m_itemToPass = nullptr;
    CSpyItem* m_hintItem = nullptr;
    float m_hintTime = 0;
    std::set<std::string> m_hintedItems;
    std::list<FlyingPick> m_flyingPicks;
    std::shared_ptr<aParticleSystem> m_pickAnim3;

    // What the room was made with.
    const CRoomServices& GetServices() const { return m_services; }

private:
    CRoomServices m_services;
};
