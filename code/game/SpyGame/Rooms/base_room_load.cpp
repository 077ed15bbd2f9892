// The room's life before and after play: attached, configured (its files queued), initialised
// once the hub has loaded them, reset, unloaded.
#include "spygame/rooms/base_room.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <cstddef>
#include <utility>

namespace {

constexpr const char* kRoomSection = "Room";
constexpr const char* kRoomExtIni = "room_ext.ini";
// Loaded under each room's own name next to the room's texts, so Unload can drop it by that same
// name.
constexpr const char* kCommonTexts = "language:Text/Room_common.txt";
constexpr const char* kAmbientSoundList = "ambients:_sounds.list";

} // namespace

// Works once, on a new room: Unload goes back to kRoomAttached and not to kRoomNew, so a later
// call changes nothing. The personages manager and the play GUI may be null; the code that uses
// them tests for it.
void CBaseRoomBase::Attach(CRoomsManager* rooms, CPersonagesManager* personages, CPlayGameGui* playGui)
{
    if (m_state != kRoomNew)
        return;
    m_roomsManager = rooms;
    m_personagesManager = personages;
    m_playGui = playGui;
    m_resManager = &m_services.scene.resources;
    m_state = kRoomAttached;
}

// Can be called from any state but kRoomNew, also on a room already in play, which is unloaded
// first. Pictures, animations, particles and sounds are put on the hub's tasks here, and
// AfterLoadInit picks them up once the hub reports that loading is done. The directories are
// joined to file names as they are, so they must end with a separator.
void CBaseRoomBase::Configure(const std::string& name, const std::string& dataDir, const std::string& invRoomDir,
    const std::string& langDir, const aOptionsFile& roomIni)
{
    if (m_state == kRoomNew)
        return;
    // Must come before the name and the paths change: Unload releases the previous files by the
    // old m_name and the old lists.
    Unload();

    // This name tags everything queued or loaded below; Unload passes the same name to release it.
    m_name = name;
    SetKey(GetClassName() + " : " + name);
    m_roomIni = roomIni;
    m_dataDir = dataDir;
    m_invRoomDir = invRoomDir;
    // Cleared first, so that a room without the extra ini does not keep the groups and automatic
    // picks of the one configured before.
    m_roomExtIni.clear();
    if (file_isExist(invRoomDir + kRoomExtIni))
        m_roomExtIni.load(invRoomDir + kRoomExtIni);

    // A room whose texts exist only in one language keeps them in its own folder.
    const bool ownLanguage = roomIni.isExist(kRoomSection, "InternalLanguage")
        && roomIni.getValue(kRoomSection, "InternalLanguage") == m_services.settings.GetLanguage();
    // With dataDir "Rooms/Hall/", a room whose InternalLanguage equals the current language reads
    // "Rooms/Hall/Locale/objects.ini"; any other room reads langDir + "objects.ini".
    m_langDir = ownLanguage ? dataDir + "Locale/" : langDir;

    m_objectsIniPath = m_langDir + "objects.ini";
    m_roomTxtPath = m_langDir + "room.txt";
    m_itemsTxtPath = m_langDir + "items.txt";
    m_imagesList = dataDir + "Images/_images.list";
    m_langImagesList = m_langDir + "Images/_images.list";
    m_imagesExtList = dataDir + "ImagesExt/_images.list";
    m_langImagesExtList = m_langDir + "ImagesExt/_images.list";
    m_particlesList = dataDir + "Particles/_particles.list";
    m_animationsIni = dataDir + "animations.ini";
    m_advAnimsList = dataDir + "AdvAnims/_animations.list";
    m_soundsList = dataDir + "Sounds/_sounds.list";
    m_ambientIni = dataDir + "Sounds/ambient.ini";

    CResManager& hub = m_services.scene.resources;
    if (aImageManager* images = hub.GetImageManager()) {
        // The scene's objects test clicks on their pictures' pixels, and the toolkit paints
        // from them: the room's pictures keep their CPU copies.
        images->SetCpuCopyKept(m_name);
        // Every room has pictures: a missing list is the image manager's to report.
        images->AddListToTask(m_imagesList, m_name);
        // These three lists are optional and are queued only if the file exists. Unload repeats
        // the same tests, so the two must be changed together.
        for (const std::string* list : {&m_langImagesList, &m_imagesExtList, &m_langImagesExtList})
            if (file_isExist(*list))
                images->AddListToTask(*list, m_name);
    }
    if (file_isExist(m_animationsIni))
        hub.GetAnimManager().AddFileToTask(m_animationsIni, m_name);
    if (aAdvAnimManager* advAnims = hub.GetAdvAnimManager(); advAnims && file_isExist(m_advAnimsList))
        advAnims->AddListToTask(m_advAnimsList, m_name);
    if (file_isExist(m_particlesList))
        hub.GetParticleManager().AddListToTask(m_particlesList, m_name);
    aSoundManager* sounds = hub.GetSoundManager();
    if (sounds && file_isExist(m_soundsList))
        sounds->AddListToTask(m_soundsList, m_name);
    // Only the loading depends on the setting. AfterLoadInit, Update and Unload call m_ambient
    // regardless, so with ambient sound off they work on an object that was given no file here.
    if (m_services.settings.Ambient && file_isExist(m_ambientIni))
        m_ambient.load(m_ambientIni, kAmbientSoundList, sounds);
    // Unlike the lists above, the texts are read at once and not put on a task.
    for (const std::string& texts : {std::string(kCommonTexts), m_roomTxtPath, m_itemsTxtPath})
        if (file_isExist(texts))
            hub.GetTextTable().loadFile(texts, m_name);

    m_state = kRoomConfigured;
}

// Can be called repeatedly while the hub loads: it returns until loading is done, then runs once
// per Configure, since the state moves on to kRoomLoaded. Reset must follow before the room
// becomes idle.
void CBaseRoomBase::AfterLoadInit(CInvDockets* dockets, CInvCards* cards)
{
    if (m_state != kRoomConfigured || !m_services.scene.resources.IsLoadingDone())
        return;
    // Either may be null; PutPickedItemToInventory then skips that destination.
    m_docketsRoom = dockets;
    m_cardsRoom = cards;

    // The items must exist before the extra ini is read below, because its groups and automatic
    // picks are checked against them.
    m_items.CreateItems(m_roomsManager, m_name, m_dataDir, m_invRoomDir, m_objectsIniPath);

    aImageManager* images = m_services.scene.resources.GetImageManager();
    // The background's size is the room's size. Without a picture the rectangle is 0 by 0,
    // IsInRoomRect is false for every point, and the room takes no clicks.
    m_background = images ? images->GetImage("background", m_name) : nullptr;
    m_rect.width = m_background ? m_background->width() : 0;
    m_rect.height = m_background ? m_background->height() : 0;

    if (aSoundManager* sounds = m_services.scene.resources.GetSoundManager()) {
        // Pairs each member's address with its sound name, so the loop can fill the members
        // directly. A new standard sound needs a row here and an entry in the list that Unload
        // sets to null.
        const std::pair<aSound**, const char*> standard[] = {
            {&m_soundClickGood, "object_click_good"},
            {&m_soundPickQuestItem, "pick_quest_item"},
            {&m_soundPickToCursor, "pick_item_on_cursor"},
            {&m_soundFoundClue, "found_clue"},
            {&m_soundFoundClueCard, "found_clue_card"},
            {&m_soundBadClick, "object_click_bad"},
            {&m_soundMessageAppear, "message_appear"},
        };
        for (const auto& [member, name] : standard)
            *member = sounds->GetSound(name);
    }

    m_ambient.prepare();

    if (m_roomIni.selectSection(kRoomSection)) {
        m_everyFullReset = m_roomIni.isKeyExist("EveryFullReset") && m_roomIni.getKeyInt("EveryFullReset") != 0;
        m_soundOnEntry = GetSoundByKey(m_roomIni, "SoundOnEntry");
        m_soundOnBack = GetSoundByKey(m_roomIni, "SoundOnBack");
        // Comes after the standard sounds, which would otherwise overwrite it. The room's own
        // sound replaces the standard one only if it was found.
        if (aSound* badClick = GetSoundByKey(m_roomIni, "SoundOnBadClick"))
            m_soundBadClick = badClick;
    }

    if (m_roomExtIni.selectSection(kRoomSection)) {
        const std::string prefix = "CBaseRoomBase::AfterLoadInit(). Room '" + m_name + "', error in " + kRoomExtIni + ",";
        if (m_roomExtIni.isKeyExist("ShuffleGroups")) {
            std::vector<std::string> groups;
            m_roomExtIni.getKeyList(groups, "ShuffleGroups");
            m_shuffleGroups.clear();
            for (std::string& group : groups) {
                // The name is moved only when the group exists, so the log line still has it
                // intact. Unknown groups are dropped here and never reach Reset.
                if (m_items.GetGroup(group))
                    m_shuffleGroups.push_back(std::move(group));
                else
                    a_log("%s ShuffleGroups - group '%s' not exist!", prefix.c_str(), group.c_str());
            }
        }
        if (m_roomExtIni.isKeyExist("AutoPickItems")) {
            std::vector<std::string> entries;
            m_roomExtIni.getKeyList(entries, "AutoPickItems");
            // An entry "anna:key" parses to room "anna" and item "key" and adds "key" to the list
            // under "anna": the room field carries the personage here. Only the item is checked
            // now; an unknown personage is logged by Reset.
            for (const std::string& entry : entries) {
                // "personage:item", the text form of an item reference.
                const ItemRef ref = ItemRef::Parse(entry);
                if (ref.room.empty() || ref.item.empty())
                    a_log("%s bad syntax in key 'AutoPickItems'!", prefix.c_str());
                else if (m_items.HasItem(ref.item))
                    m_autoPickItems[ref.room].push_back(ref.item);
                else
                    a_log("%s AutoPickItems - not find auto pick item '%s'!", prefix.c_str(), ref.item.c_str());
            }
        }
    }

    // The room fires its own copy where picks land; it shows nothing until fired.
    m_pickAnim3.reset();
    // If the hub lacks the prototype, the member stays null, and the code that updates, fires or
    // draws it tests for that.
    if (const aParticleSystem* pickAnim = m_services.scene.resources.GetParticle("PickAnim3")) {
        m_pickAnim3 = std::make_shared<aParticleSystem>(*pickAnim);
        m_pickAnim3->killAll();
    }

    m_state = kRoomLoaded;
}

// Starts a fresh play from any state after AfterLoadInit, without loading anything again, and
// leaves the room idle. In the three earlier states there are no items to reset, so it returns.
void CBaseRoomBase::Reset()
{
    if (m_state == kRoomNew || m_state == kRoomAttached || m_state == kRoomConfigured)
        return;
    StopSounds();
    // Comes before the shuffle and the automatic picks, which work on the items as this call
    // leaves them.
    m_items.ResolveAll();

    // CheckItemsFoundInOrigPlace adds this offset to the initial positions when it compares them
    // with the current ones.
    m_offset = {0, 0};
    m_cursorView = nullptr;
    m_cursorItem = nullptr;
    m_mouseSharedOutside = true;
    m_mouseSharedInside = true;
    m_scale = {1, 1};
    // With null here, the comparison in Update differs as soon as there is a current personage,
    // and UpdateTasks runs.
    m_personage = nullptr;
    m_itemToPass = nullptr;

    // Each item of a group trades places with a random partner (itself included); the shadows
    // stay where their items' data puts them.
    for (const std::string& name : m_shuffleGroups) {
        const CSpyItemManager::ItemQueue* group = m_items.GetGroup(name);
        if (!group)
            continue;
        // An empty group skips the loop, so the remainder below is never taken by zero.
        const std::size_t count = group->size();
        for (std::size_t i = 0; i < count; ++i) {
            // With four items, a draw of 10 gives partner 2. An item may be moved again by a later
            // turn of the loop.
            const std::size_t j = static_cast<std::size_t>(random_int()) % count;
            CSpyItem* first = (*group)[i];
            CSpyItem* second = (*group)[j];
            // Both positions are read before either is written; otherwise the second item would
            // get its own place back. Items at (10, 0) and (50, 0) end up at (50, 0) and (10, 0).
            const aVector2 firstAt = first->GetPosition();
            const aVector2 secondAt = second->GetPosition();
            first->SetPosition(secondAt.x, secondAt.y, false);
            second->SetPosition(firstAt.x, firstAt.y, false);
        }
    }

    for (const auto& [personageName, itemNames] : m_autoPickItems) {
        // A missing manager is treated like an unknown personage: the entry is logged and the
        // others still get their items.
        CPersonage* personage = m_personagesManager ? m_personagesManager->GetPersonage(personageName) : nullptr;
        if (!personage) {
            a_log("CBaseRoomBase::Reset(). AutoPickItems - personage '%s' not exist!", personageName.c_str());
            continue;
        }
        for (const std::string& itemName : itemNames)
            if (CSpyItem* item = GetItem(itemName))
                personage->GetInventory().AddItem(item);
    }

    m_hintedItems.clear();
    m_hintItem = nullptr;
    m_flyingPicks.clear();
    m_state = kRoomIdle;
}

// Undoes Configure and AfterLoadInit and returns to kRoomAttached, so the room can be configured
// again without a new Attach. The paths and m_name must still be those that Configure stored.
void CBaseRoomBase::Unload()
{
    if (m_state == kRoomNew || m_state == kRoomAttached)
        return;

    // The objects go with the items, so that a room configured again builds one set of them and
    // holds none of the pictures released below.
    m_items.DeleteAll();
    m_items.GetObjectManager().Clear();
    // These are plain pointers to the items just deleted, so none may outlive them.
    m_cursorItem = nullptr;
    m_hintItem = nullptr;
    m_hoveredItem = nullptr;
    m_pickedItem = nullptr;
    m_cursorView = nullptr;

    m_shuffleGroups.clear();
    m_autoPickItems.clear();
    m_itemsToFind.clear();
    m_hintedItems.clear();
    // Each flying pick holds a pointer to its item, which StepFlyingPicks and DrawFlyingPicks
    // would use without a test.
    m_flyingPicks.clear();

    CResManager& hub = m_services.scene.resources;
    if (file_isExist(m_animationsIni))
        hub.GetAnimManager().UnloadFile(m_animationsIni, m_name);
    if (aAdvAnimManager* advAnims = hub.GetAdvAnimManager(); advAnims && file_isExist(m_advAnimsList))
        advAnims->UnloadList(m_advAnimsList, m_name);
    if (file_isExist(m_particlesList))
        hub.GetParticleManager().UnloadList(m_particlesList, m_name);
    if (aSoundManager* sounds = hub.GetSoundManager(); sounds && file_isExist(m_soundsList))
        sounds->UnloadList(m_soundsList, m_name);
    m_ambient.release();
    for (const std::string& texts : {std::string(kCommonTexts), m_roomTxtPath, m_itemsTxtPath})
        if (file_isExist(texts))
            hub.GetTextTable().unloadFile(texts, m_name);
    if (aImageManager* images = hub.GetImageManager()) {
        // Unloaded without an existence test, just as Configure queues it without one.
        images->UnloadList(m_imagesList, m_name);
        for (const std::string* list : {&m_langImagesList, &m_imagesExtList, &m_langImagesExtList})
            if (file_isExist(*list))
                images->UnloadList(*list, m_name);
    }

    // The room's own sounds are gone with its sound list; AfterLoadInit looks them all up again.
    for (aSound** sound : {&m_soundOnEntry, &m_soundOnBack, &m_soundBadClick, &m_soundClickGood, &m_soundPickQuestItem,
             &m_soundPickToCursor, &m_soundFoundClue, &m_soundFoundClueCard, &m_soundMessageAppear})
        *sound = nullptr;
    // The picture came from the room's image list, which has just been released.
    m_background = nullptr;
    m_state = kRoomAttached;
}
