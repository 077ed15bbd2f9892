// CGlobalMap ("GlobalMap"): the location map, the screen from which the player chooses where the
// investigation goes next. Everything on it is an item of the map room: the locations named in
// room.ini's ROOMS_LIST (doors to rooms, or mini-maps listing further locations), each with its
// caption "_CAPTION", stars "_STARS" and lit picture "_ON"; the mini-maps' frames ("_BACK",
// "_CLOSE" and the shared "#H_BLACKRECT"); "BONUS_ROUND"; and "CLOUDS", the place of the
// scrolling clouds in the drawing order. Birds, two cars, splashes and their lights come and go
// at random.
//
// What the current personage may use decides what shows: a location whose item script goes to
// "ONESELF" is shown and usable, one going elsewhere is shown disabled, one going nowhere is
// hidden. The available locations glow, pulsing, and the one under the cursor shows lit.
//
// A part the map's data lacks (a location's caption, stars or lit picture, a mini-map's frame,
// "BONUS_ROUND", "CLOUDS") is skipped wherever it is used; the item manager logs each look-up
// that misses it (so every entry says which parts are missing), while frames log nothing.
//
// The map saves nothing of its own (its record is the game room's): Enter rebuilds it from the
// personage, and so does ShowPlacesOf without entering. Main thread only.
#pragma once

#include "spygame/rooms/ambient_anims.h"
#include "spygame/rooms/room_base.h"

#include <map>
#include <string>
#include <vector>

class CGlobalMap : public CRoomBase {
public:
    static const char* GetClassStaticName() { return "GlobalMap"; }

    // No inventory strip on the map.
    explicit CGlobalMap(const CRoomServices& services);
    ~CGlobalMap() override;

    std::string GetClassName() const override;
    // Once loaded: the game room's Init, then the hover sound, the mini-maps, the locations,
    // "BONUS_ROUND", "CLOUDS", the five ambient animations and the clouds.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // No mini-map open, no glow, nothing hovered or suggested, the animations from the start.
    void Reset() override;
    // Active or state 4: shows the locations the current personage may see and use.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // Active only: the hint balloon hidden, the panel's "Map" button back, the animations'
    // sounds stopped and the animations reset.
    void Leave() override;
    // The animations, clouds and glow (also while paused), then the room's update.
    RoomState Update(float seconds, bool paused) override;
    void UpdateTasks() override;
    // The room's Unload; the map forgets the items it pointed to, the animations their items and
    // sounds, the clouds their picture.
    void Unload() override;
    // The hovered location, its sound and name balloon; a click opens or closes a mini-map, marks
    // the bonus round or goes through a location's door.
    void OnMouse(float seconds) override;
    // The items with the hovered location lit and the clouds in their place, then the glow of
    // every available location.
    void DrawItems() override;

    // An event closes the location leading to the room for the current personage: disabled
    // (hide false) or gone at the next Enter (hide true).
    virtual void DisableLocationForCurrPersonage(const std::string& roomName, bool hide);

    // Whether the map offers the personage a place to go: a door of the map, to a room the game
    // has, that the personage's scripts use on itself, standing on the map or in a mini-map's
    // inset. Decided as Enter decides which places it opens, whether or not the map was ever
    // entered, and without changing anything; false without a personage.
    bool OffersPlaceTo(CPersonage* personage) const;
    // Whether a door of the map (on it or in an inset) leads to the room, open to anybody or not.
    bool LeadsTo(const std::string& roomName) const;

    // What shows on the map, as Enter shows it, without entering it: the places as the
    // personage's scripts open, close or hide them, the insets' badges, and the bonus round's
    // ribbon. A restart, which resets the scripts, calls it, so that what the attempt before
    // opened on the map (its ribbon above all, which story events read) goes with that attempt.
    // Without a personage only the doors to rooms the game has show.
    void ShowPlacesOf(CPersonage* personage);

    bool IsBonusRoundVisible() const;
    void HideBonusRound();
    // Forgets the open mini-map, so that the next Enter opens the map with every mini-map closed
    // and gives back what the open one disabled (the next investigation starts on a closed map).
    // What shows now is left until then.
    void ClearOpenMiniMap() { m_openMiniMap.clear(); }

    // The location (or the mini-map holding one) the tutorial tip points at; null when none.
    CSpyItem* m_suggestedLocation = nullptr;

protected:
    void ShowLocation(const std::string& name, bool show);
    void SetLocationCompanionsDisabled(CSpyItem* location, bool disabled);
    void ShowMiniMapFrame(const std::string& miniMap, bool show);
    void SetMiniMapButtonsDisabled(const std::string& miniMap, bool disabled);
    bool OpenMiniMap(const std::string& miniMap);
    void RefreshLocations(CPersonage* personage);

    std::string m_openMiniMap;
    bool m_hoverSoundPlayed = false;
    aSound* m_hoverSound = nullptr;
    std::map<std::string, std::vector<std::string>> m_miniMaps;
    std::vector<CSpyItem*> m_locations;
    CSpyItem* m_bonusRound = nullptr;
    CSpyItem* m_hoverGlow = nullptr;
    CSpyItem* m_hoverLocation = nullptr;
    float m_glowTime = 0;
    cRoomTransform m_transform;
    cScrollingLayer m_clouds{m_transform};
    CSpyItem* m_cloudsItem = nullptr;
    cParticlesWithSounds m_birds{m_transform};
    cAnimationWithSounds m_car1;
    cAnimationWithSounds m_car2;
    cAnimationWithSounds m_splashes;
    cAnimationWithSounds m_splashesShine;

private:
    // The room's item of the name, or null, without a log line: for the lit pictures looked up
    // every frame (a missing one is said by every entry, which hides them all), and for the
    // checks of Init, which say what cannot work in lines of their own. Everything else is
    // looked up with GetItem, which logs a missing item.
    CSpyItem* FindItem(const std::string& name) const;
    // A door to a room the rooms manager has.
    bool LeadsToARoom(const CSpyItem& door) const;
    // The location, shown, is open to the personage (else shown closed): used on itself by the
    // personage's scripts, and for a door, leading to a room there is. Enter and OffersPlaceTo
    // both decide by it.
    bool IsOpenTo(const CSpyItem& location, CPersonage& personage) const;
    // Whether visit answers true for a door of the map: the locations, then the insets' places.
    template <class Visit>
    bool AnyDoor(Visit visit) const;
    // The mini-map whose "_CLOSE" item has the name; "" when none.
    std::string MiniMapClosedBy(const std::string& name) const;
    // Closes the mini-map and gives every location's companions and every mini-map's items
    // and buttons back.
    void CloseMiniMap(const std::string& miniMap);
    void EnableCompanionsAndMiniMaps();
    // Sections of room.ini, checked: what cannot work is logged once here and left out.
    void ReadMiniMaps();
    void ReadLocations();
    // Every pointer into the room's items, and the lists built from them, dropped.
    void ForgetItems();
    // The five ambient animations, in the order they are read.
    cAnimationWithSounds* const m_animations[5] = {&m_birds, &m_car1, &m_car2, &m_splashes, &m_splashesShine};
    // Items an open mini-map disabled that no other rule gives back on closing it (the bonus
    // round, the clouds); doors and close-ups are the personage's to open again.
    std::vector<CSpyItem*> m_disabledByMiniMap;
};
