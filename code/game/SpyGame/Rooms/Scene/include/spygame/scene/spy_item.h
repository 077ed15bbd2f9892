// CSpyItem: the unit of interaction in a room: a thing to find, a quest item for the inventory
// or the cursor, something another item is used on, a container, a door, a close-up opener.
//
// An item draws nothing of its own: it shows up to three scene objects of its room (the main
// object, one while the mouse is over it, one while it is locked) and adds the game rules to
// them: locking and unlocking from the item that must be used on it and from dependencies on
// other items and groups, highlight, flash and magic stars, its sounds and its win condition.
//
// The room's item manager (CSpyItemManager) makes an item by its class name, calls Create and
// OneTimeInit once with the item's section of the merged items list, ResolveLinks at every room
// reset, Update and Draw every frame, and saves it inside its own record.
//
// Views. The active view is the locked object while the item is locked and has one, else the
// hover object while the mouse is over the item and it has one, else the main object. Drawing
// and the colour queries use the active view; position, angle, scale, size, text and playing
// state are the main object's; every setter goes to all three objects, so that the views stay
// on top of one another, and to the shadow twin when the caller asks for propagation. An item
// without a main object answers every query with zero, an empty text or false.
//
// Shadow twin: an item of the same room named "#S_" + the item's name (for a name "#x_rest",
// "#S_rest" is tried first) follows the item's visibility, and its position, angle, scale,
// colour, pause and restarts when asked. An item whose name begins "#S_" is a shadow itself.
//
// Saved as 27 + n bytes (little-endian, packed; n the length of the user string):
//
//   0 inInventory, 1 visible, 2 applied, 3 highlight, 4 won, 5 highlightOnHover (bytes),
//   6 flashMode (i32), 10 flashPhase (f32), 14 flashRising, 15 magicStarsOn,
//   16 effectsWhenLocked, 17 hovered, 18 disabled, 19 disabled again (the copy kept on load),
//   20 locked, 21 shadowFollows (bytes), 22 restartTimer (f32), 26 user string and a 0 byte
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/spy_obj_manager.h"

#include <memory>
#include <string>

class aOptionsFile;
class aParticleSystem;
class aSound;
class CSpyItemManager;

class CSpyItem : public SaveLoadEntity {
public:
    enum QuestMode : i32 { QuestNone = 0, QuestInventory = 1, QuestCursor = 2, QuestOnlyCursor = 3 };
    enum FlashMode : i32 { FlashNone = 0, FlashRapid = 1, FlashSmooth = 2 };

    static constexpr std::size_t kRecordSize = 27;  // with an empty user string

    CSpyItem();
    ~CSpyItem() override;
    CSpyItem(const CSpyItem&) = delete;

    static const char* GetClassStaticName() { return "Item"; }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // Items own no records of their own.
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

    virtual std::string GetClassName() const { return GetClassStaticName(); }
    // Keeps the reference and the managers (none owned; rooms may be null when there is no
    // rooms manager, and then references into other rooms resolve to nothing) and gives every
    // configuration value its default.
    virtual void Create(const ItemRef& ref, CRoomItemLookup* rooms, CSpyItemManager* items, CSpyObjManager* objects);
    // Reads the item's keys from the reader's current section.
    virtual void OneTimeInit(aOptionsFile& section);
    // The reset: finds the objects and the shadow, resets the objects and the run-time state,
    // drops dependency groups that do not exist (logged).
    virtual void ResolveLinks();
    virtual void Update(float seconds);
    // Updates the main object only.
    virtual void UpdateObject(float seconds);
    virtual void Draw();
    // The main object's inventory icon, for quest items only.
    virtual void DrawIcon();
    virtual bool IsVisible() const { return m_visible; }
    // Into (or out of) an inventory: icon mode, hidden while in; returns whether that won.
    virtual bool SetInInventory(bool inInventory);
    virtual bool IsInInventory() const { return m_inInventory; }
    // The locked object's test while locked (when there is one), else the main object's; the
    // result is kept as the hover state. A shadow, or an item without a main object, is never
    // hit.
    virtual bool HitTest(int x, int y);
    // False while locked; else plays the click sound, may win or lock, true.
    virtual bool OnClick();
    virtual void SetVisible(bool visible);
    virtual aVector2 GetPosition() const;
    // Half the rounded width and height, each halved as a whole number.
    virtual aVector2 GetHalfSize() const;
    virtual aVector2 GetInitialPosition() const;
    void SetPositionInt(i16 x, i16 y, bool propagate);
    virtual void SetPosition(float x, float y, bool propagate);
    virtual float GetAngle() const;
    virtual void SetAngle(float angle, bool propagate);
    virtual aVector2 GetScale() const;
    virtual aVector2 GetInitialScale() const;
    virtual void SetScale(aVector2 scale, bool keepCentre, bool propagate);
    // Quest mode Inventory or Cursor.
    virtual bool IsInventoryItem() const;
    // Quest mode Cursor or OnlyCursor.
    virtual bool IsCursorItem() const;
    virtual std::string GetUsedItem() const { return m_usedItem; }
    // True (sound played, applied) when the name is the UsedItem and the item is neither
    // disabled nor already applied.
    virtual bool ApplyItem(const std::string& name);
    virtual bool IsNotVanishOnApply() const { return m_notVanishOnApply; }
    virtual void SetDisabled(bool disabled) { m_disabled = disabled; }
    virtual void Unlock();
    virtual void Lock();
    // The access condition: not disabled, applied, and every dependency holds.
    virtual bool IsApplied() const;
    virtual bool IsAutoActivateOnUnlock() const { return m_autoActivateOnUnlock; }
    virtual bool IsLocked() const { return m_locked || m_disabled; }
    virtual bool IsDisabled() const { return m_disabled; }
    virtual void SetHighlight(bool highlight) { m_highlight = highlight; }
    virtual bool IsHighlight() const { return m_highlight; }
    virtual void SetHighlightOnHover(bool on) { m_highlightOnHover = on; }
    virtual void SetFlashMode(FlashMode mode) { m_flashMode = mode; }
    virtual void StartMagicStars(bool on);
    virtual void SetEffectsWhenLocked(bool on) { m_effectsWhenLocked = on; }
    virtual bool IsEffectsWhenLocked() const { return m_effectsWhenLocked; }
    virtual float GetWidthF() const;
    virtual u16 GetWidth() const;
    virtual float GetHeightF() const;
    virtual u16 GetHeight() const;
    // The active view's colours.
    virtual u32 GetColor() const;
    virtual u32 GetInitialColor() const;
    virtual void SetColor(u32 color, bool propagate);
    virtual bool IsWon() const { return m_won; }
    virtual std::string GetGroup() const { return m_group; }
    // Main, hover and locked objects; not the shadow.
    virtual void SetText(const std::u16string& text);
    virtual std::u16string GetText() const;
    virtual void RestartAnimation(bool propagate);
    virtual bool IsPlaying() const;
    virtual void SetPaused(bool paused, bool propagate);
    // AutoPickItem, not in an inventory, visible, an inventory item and not locked.
    virtual bool IsAutoPickable() const;

    // A copy of every field of other (configuration, run-time state, user string and links:
    // the copy shares other's objects, shadow and magic stars). Kinds copy their own data too.
    // Used by the manager's clone, which then renames the copy.
    virtual void CopyFrom(const CSpyItem& other);

    ItemRef GetItemRef() const { return m_ref; }
    const std::string& GetName() const { return m_ref.item; }
    bool HasName(const std::string& name) const { return m_ref.item == name; }
    std::string GetISpyGroup() const { return m_iSpyGroup; }
    void SetShadowFollows(bool follows);
    // Resolve a reference text as seen from this item: no room name asks this item's manager,
    // else the rooms manager. An empty text gives false or null; GetItemByRef logs a miss.
    bool HasItemRef(const std::string& text) const;
    CSpyItem* GetItemByRef(const std::string& text) const;
    // The sound named by the key of the reader's current section: the room's sound group
    // first, then the global sounds; null without the key or without such a sound.
    aSound* GetSoundByKey(const aOptionsFile& section, const std::string& key) const;

    // Read directly by the room's picking and the personage's find lists.
    bool IsISpyItem() const { return m_isISpyItem; }
    u8 GetDiffLevel() const { return m_diffLevel; }
    QuestMode GetQuestMode() const { return m_questMode; }
    aVector2 GetCursorHotSpot() const { return m_cursorHotSpot; }
    const std::string& GetWinCondition() const { return m_isWinItem; }
    bool IsShadow() const { return m_isShadow; }
    CSpyItem* GetShadow() const { return m_shadowItem; }
    bool IsHovered() const { return m_hovered; }
    aSound* GetSoundOnBadClickUse() const { return m_soundOnBadClickUse; }
    aSound* GetSoundOnBadApplyItem() const { return m_soundOnBadApplyItem; }
    aSound* GetSoundOnPick() const { return m_soundOnPick; }
    const std::string& GetObjectName() const { return m_object; }
    CSpyObject* GetMainObject() const { return m_mainObject.get(); }
    CSpyObject* GetHoverObject() const { return m_hoverObject.get(); }
    CSpyObject* GetLockedObject() const { return m_lockedObject.get(); }
    aParticleSystem* GetMagicStars() const { return m_magicStars.get(); }

    // Free for rooms to change; set from UserData at every reset.
    std::string userString;

protected:
    // Every field at once, for CopyFrom.
    CSpyItem& operator=(const CSpyItem&) = default;

    // The manager's clone: the copy's new name, and its main object (name and object).
    friend class CSpyItemManager;
    void Rename(const std::string& name) { m_ref.item = name; }
    void SetMainObject(const std::string& objectName, CSpyObjManager::ObjectPtr object);

    // The active view, or null without a main object.
    CSpyObject* ActiveView() const;
    // Plays a sound once, when there is one.
    static void Play(aSound* sound);
    // The room's services (through the object manager).
    const CSceneServices* Services() const;
    // a + r (b - a) / 32767 with the next draw of the game's generator.
    float DrawRestartTimer() const;
    // Parses the three dependency item references (at every reset), so that the access test of
    // every frame resolves them through the managers' indexes without making strings.
    void ParseDependencies();
    // The item a parsed reference names as seen from this item, or null (nothing logged).
    CSpyItem* ResolveRef(const ItemRef& ref) const;

    ItemRef m_ref;

    // Configuration, one string per key (empty when absent).
    std::string m_object;
    std::string m_objectOnMouseHover;
    std::string m_objectOnItemLocked;
    std::string m_usedItem;
    std::string m_isWinItem;
    std::string m_group;
    std::string m_iSpyGroup;
    std::string m_depFromAccessItem;
    std::string m_depFromAccessGroup;
    std::string m_depFromVisibleItem;
    std::string m_depFromVisibleGroup;
    std::string m_depFromInvisibleItem;
    std::string m_depFromInvisibleGroup;
    std::string m_userData;

    aSound* m_soundOnClickUse = nullptr;
    aSound* m_soundOnBadClickUse = nullptr;
    aSound* m_soundOnApplyItem = nullptr;
    aSound* m_soundOnBadApplyItem = nullptr;
    aSound* m_soundOnUnlock = nullptr;
    aSound* m_soundOnPick = nullptr;
    aSound* m_soundOnStartAnim = nullptr;

    float m_autoRestartMin = 0;
    float m_autoRestartMax = 0;
    QuestMode m_questMode = QuestNone;
    bool m_visibleAtStart = true;
    bool m_highlightOnMouseHover = false;
    bool m_magicStarsAtStart = false;
    bool m_highlightForLocked = false;
    bool m_notVanishOnApply = false;
    bool m_autoActivateOnUnlock = false;
    bool m_autoLockAfterOneUse = false;
    bool m_autoPickItem = false;
    bool m_isISpyItem = false;
    u8 m_diffLevel = 1;
    FlashMode m_flashAtStart = FlashNone;
    aVector2 m_cursorHotSpot;

    // Links (none owned).
    CRoomItemLookup* m_rooms = nullptr;
    CSpyItemManager* m_items = nullptr;
    CSpyObjManager* m_objects = nullptr;
    CSpyObjManager::ObjectPtr m_mainObject;
    bool m_isShadow = false;
    CSpyItem* m_shadowItem = nullptr;
    CSpyObjManager::ObjectPtr m_hoverObject;
    CSpyObjManager::ObjectPtr m_lockedObject;
    std::shared_ptr<aParticleSystem> m_magicStars;

    // Run-time state (saved).
    bool m_inInventory = false;
    bool m_visible = true;
    bool m_applied = true;
    bool m_highlight = false;
    bool m_won = false;
    bool m_highlightOnHover = false;
    FlashMode m_flashMode = FlashNone;
    float m_flashPhase = 0;
    bool m_flashRising = true;
    bool m_magicStarsOn = false;
    bool m_effectsWhenLocked = false;
    bool m_hovered = false;
    bool m_disabled = false;
    bool m_locked = true;
    bool m_shadowFollows = true;
    float m_restartTimer = 0;

    // DepFromAccessItem, DepFromVisibleItem and DepFromInvisibleItem, parsed.
    ItemRef m_depAccessRef;
    ItemRef m_depVisibleRef;
    ItemRef m_depInvisibleRef;
};
