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
#include "spygame/base/game_ini.h"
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
// the game's settings (the language, the ambient-sound switch and the objects' click threshold)
// and the mouse. All must outlive the room.
struct CRoomServices {
    // The scene's services as given, except the default click threshold of the room's scene
    // objects: that is always the settings' "alphaClick" (its low 8 bits).
    CRoomServices(const CSceneServices& sceneServices, const CGameIni& gameSettings, aInputServer* mouse = nullptr)
        : scene(sceneServices)
        , settings(gameSettings)
        , input(mouse)
    {
        scene.alphaClick = static_cast<u8>(gameSettings.alphaClick);
    }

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
    // Active or state 4 only: the ambient sounds start, the tasks are brought up to date (the
    // current personage enters the room), its entry text shows, its inventory strip is enabled
    // by the room's flag, and the entry sound plays unless it plays already. State 9.
    virtual void Enter(const std::string& investigationName, CSpyItem* itemToPass);
    // Enter, back out of a close-up or an album that lay over the room: the player never left
    // it, so its entry text is not shown again (the message would come up over the scene and
    // take the player's next click there to close itself), unless the personage's EnterToRoom
    // text of the room changed since the room's last entry: then it is shown.
    void Return(const std::string& investigationName);
    // Active only: sounds stopped, an exclusive mouse shared again, the hint switched off, every
    // flying pick ended at once (an inventory item through state 8 and PutPickedItemToInventory,
    // any other into its inventory mode), the pick burst ended. State 4. A pick done that waits
    // for the investigation stays where it is, unless an inventory item still flying would
    // take its place: then it goes through PutPickedItemToInventory first.
    virtual void Leave();
    // The frame, in the active states only: particles, ambient sounds, tasks when the current
    // personage changed, items and the cursor item; unless paused also the flying picks, the
    // hint's clock, the automatic picks and, in state 9 with the mouse off the panel and the
    // message, the item under the mouse and the click handler. Returns the state after it.
    virtual RoomState Update(float seconds, bool paused);
    // Always null.
    virtual CSpyItem* GetItemToPass();
    virtual void Draw();
    // The cursor item: its view while the mouse is over the room, else its inventory icon.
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
    // In state 9: the last-drawn visible item hit at the point inside the room's rectangle,
    // never the cursor item; null otherwise. INT32_MAX in a coordinate stands for the mouse's.
    virtual CSpyItem* GetItemAt(i32 x, i32 y);
    virtual CSpyItemManager* GetItemManager();
    // Null (logged by the item manager) when the room has no such item.
    virtual CSpyItem* GetItem(const std::string& name);
    // Carries the item (null: none) on the cursor, shown over the room as the view when there
    // is one, placed at the mouse plus the offset (null: minus the view's hot spot). The panel
    // is blocked while an item is carried. The inventory is left to the caller.
    virtual void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset);
    virtual CSpyItem* GetItemOnCursor();
    // In state 5 (6): leaves and gives the target room; otherwise "".
    virtual std::string GetDoorTarget();
    virtual std::string GetZoomRoomTarget();
    // The item of the last pick in state 8; null in every other state.
    virtual CSpyItem* GetPickedItem();
    // The picks still on their way to the strip, oldest first.
    const std::list<FlyingPick>& GetFlyingPicks() const { return m_flyingPicks; }
    // State 8 only: the picked item leaves the scene. By the personage's ClickUse for it, a
    // docket opens in the dockets screen and a card in the cards screen when the room has that
    // screen (a refusal is logged); a card without its screen, a docket and any other item go
    // into the personage's inventory unless the item's use target is "NONE". The room then
    // takes the mouse again (state 9). Without a picked item it logs and only goes back to 9.
    virtual void PutPickedItemToInventory();
    // One of the items still to find, not hinted since the hinted set was last emptied (the set
    // is emptied when all were), flashes for kHintSeconds in a ring of stars; "show_hint" plays.
    virtual void ShowHint();
    // The current personage becomes the room's and enters it; the panel's room and optional
    // tasks; each door and close-up enabled exactly when the personage uses it on itself; the
    // items to find.
    virtual void UpdateTasks();
    // In state 9: up to 16 passes over the items, taking what the personage may take, clicking
    // (once per call) what it uses on itself, applying inventory items; each click or use
    // starts a new pass. Doors and close-ups are never opened. Then UpdateTasks.
    virtual void Solve();
    // Items to find, and no hint running.
    virtual bool CanShowHint();
    // Every item of the group lies at its start position moved by the room's offset; false
    // (logged) for a group the room does not have.
    virtual bool CheckItemsFoundInOrigPlace(const std::string& group);
    // States 5 to 9.
    virtual bool IsActive() const;
    // The click handlers of Update, with and without an item on the cursor.
    virtual void OnUseCursorItem(float seconds);
    // Uses the cursor item on the hovered item; true when the hovered item took it.
    virtual bool ApplyCursorItem();
    virtual void OnMouse(float seconds);
    // Offers the click to the hovered item (the focused one): a door gives state 5, a close-up
    // state 6, with the target in m_doorTarget; any item that takes it shows its ClickUse text
    // and counts the click. False when the item refused.
    virtual bool UseDoor();
    // State 9 only, an inventory or I-spy item: true when the pick started. An I-spy item, or
    // an inventory item when animated, flies (state 7 for an inventory item with an About and
    // no ClickUse, else the room stays in 9); an inventory item that does not fly is picked at
    // once (state 8).
    virtual bool PickItem(CSpyItem* item, bool animate);
    // State 9 only, a cursor item: it leaves the scene for the cursor.
    virtual bool PickItemToCursor(CSpyItem* item);
    virtual void UpdateCursorItem(float seconds);
    // The key's text (of the room's group) in the play GUI's message panel, timed; nothing for
    // an empty key or without a play GUI.
    virtual void ShowMessage(const std::string& textKey);
    // State 9 only: picks the first automatic item the personage can use.
    virtual bool PickAutoItem();
    // Every item, in drawing order.
    virtual void DrawItems();
    // The current personage's find list for the room: every entry not found, of a group not
    // done, whose item the room has, visible and enabled, in list order (twice when two groups
    // list it).
    virtual void BuildItemsToFind();
    // The sound of the name in the room's group, else in the global group, else null.
    virtual aSound* GetSound(const std::string& name);
    // The ambient sounds stop, and the entry sound when it plays.
    virtual void StopSounds();

    // Null when the reader's current section has no such key; else the sound the key names, in
    // the room's group when it is there, else in the global group (a missing one logged by the
    // sound manager).
    aSound* GetSoundByKey(const aOptionsFile& ini, const std::string& key);
    // The trails and bursts of the flying picks, then "PickAnim3": drawn by the investigation
    // after the room and the play GUI, so that they lie over the panel.
    void DrawPickEffects();

    // An item in the save form of its reference (its name and its room's name, each with a NUL),
    // no item as two NULs.
    static void SaveItemRef(aByteWriter& out, const CSpyItem* item);
    // Reads a reference written by SaveItemRef; the item is found through the rooms manager (of
    // any room), null when a name is empty, the item is gone or there is no rooms manager.
    // False, the reader failed, when the bytes run out.
    bool LoadItemRef(aByteReader& in, CSpyItem*& item);

    // A hint runs this long; its star ring fades in over the first kHintFadeIn seconds and out
    // from kHintFadeOutFrom on.
    static constexpr float kHintSeconds = 4.0f;
    static constexpr float kHintFadeIn = 0.4f;
    static constexpr float kHintFadeOutFrom = 3.6f;
    // The star ring is never smaller than this radius (pixels).
    static constexpr float kHintMinRadius = 60.0f;

    // The ring of stars around a hinted item at time seconds into the hint: its radius (the
    // item's half diagonal, inside its size, at least kHintMinRadius), where a star's top-left
    // goes for the ring's centre (the star's centre on the item's centre), its colour (white
    // with the fading alpha), the number of stars (9, and one more for every further 10 pixels
    // of radius) and the angle between them.
    struct HintStarRing {
        float radius = 0;
        aVector2 centre{0, 0};
        u32 colour = 0;
        int count = 0;
        float step = 0;
    };
    static HintStarRing MakeHintStarRing(aVector2 position, aVector2 halfSize, u16 width, u16 height, u16 starWidth,
        u16 starHeight, float time);

protected:
    // The running hint's ring of stars ("star" of the global images), turning at one radian a
    // second; nothing without a hint or without the picture. The last thing Draw draws.
    void DrawHintStar();
    // Room classes whose own fields follow the room's record: whether the rest of the record,
    // from where the room's part ends, holds them whole (read on a copy of the record's reader,
    // which a failed read leaves failed). The room's part applies itself only
    // when it does, so a record cut in those fields changes nothing. The base has none: true.
    virtual bool IsRecordTailWhole(aByteReader& rest);

private:
    // What the room was made with: first, so that the item manager, made next, can keep a
    // reference to the room's own copy (the caller's may be gone).
    CRoomServices m_services;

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
    // Set while Return runs Enter.
    bool m_returning = false;
    // The personage's EnterToRoom text of the room at its last entry or return.
    std::string m_enteredAgainText;
    CSpyItem* m_hintItem = nullptr;
    float m_hintTime = 0;
    std::set<std::string> m_hintedItems;
    std::list<FlyingPick> m_flyingPicks;
    std::shared_ptr<aParticleSystem> m_pickAnim3;

    // The flying picks' items, popping and fading where they stood (the step of Draw after the
    // items).
    void DrawFlyingPicks();
    // What the room was made with.
    const CRoomServices& GetServices() const { return m_services; }
    // The mouse in back-buffer pixels, (0, 0) without input; the first button pressed this frame.
    void GetMousePos(int& x, int& y) const;
    bool IsMouseClicked() const;
    // Inside m_rect: left and top edges in, right and bottom out.
    bool IsInRoomRect(int x, int y) const;
    // Plays the sound once with its own volume and pan; nothing for null.
    static void PlayOnce(aSound* sound);
    // The click handlers' shared steps for a clicked item that is not locked and is the
    // personage's focused item: taken when the personage can use it (to the cursor or by a
    // pick), used on itself (doors, close-ups), or else described when it is no inventory item.
    // True when it was taken or used.
    bool TakeOrUseClickedItem(CSpyItem* item, CPersonage* personage);
    // The item's bad-click sound (or the room's), unless the message's sound is playing.
    void PlayBadClick(const CSpyItem* item);
    // The mouse lies on the heads-up panel or on the message panel while it shows. Rooms that
    // read the button themselves in Update leave a press there to the play GUI.
    bool IsMouseOverPlayGui(int x, int y) const;

private:
    // The investigation's current personage, asked anew each time; null before it has one.
    CPersonage* CurrentPersonage() const;
    // The panel's blocking layer shown or hidden; nothing without a play GUI.
    void SetPanelBlocked(bool blocked);
    // One frame of the flying picks: their time, trails and fading, and the ending of those
    // that arrived.
    void StepFlyingPicks(float seconds);
    // The pick's item counts as picked; false, nothing changed, while it must wait for the
    // investigation to take the pick done before it.
    bool EndFlyingPick(FlyingPick& pick);
};
