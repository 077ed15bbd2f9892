// The personage's answers to the rooms, its progress records and its change scripts.
#include "spygame/model/personage.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"
#include "spygame/model/find_groups.h"
#include "spygame/model/personages_roster.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// As the item of a use target, this marks an item that is used by clicking it, with no second
// item.
constexpr const char* kSelfUse = "ONESELF";
// As the item of a change's target, this sends the change to the room's texts instead of an
// item's.
constexpr const char* kRoomTarget = "ROOM";

std::vector<CScriptedPersonage*>& registry()
{
    // Built on the first call, so a personage constructed during static initialisation still finds
    // the list ready.
    static std::vector<CScriptedPersonage*> personages;
    return personages;
}

// From the last group to the first, until one takes the event.
template <typename Event> void recordInList(std::vector<CFindItemsGroup>& list, Event event)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (event(*it))
            return;
    }
}

bool listDone(const std::vector<CFindItemsGroup>& list)
{
    // An empty list counts as done.
    return std::all_of(list.begin(), list.end(), [](const CFindItemsGroup& group) { return group.remaining == 0; });
}

void resetGroups(std::vector<CFindItemsGroup>& list)
{
    for (CFindItemsGroup& group : list)
        group.ResetFlags();
}

// "?" stands for any one character; the lengths must agree.
bool matchesPattern(const std::string& name, const std::string& pattern)
{
    // Besides ruling out names such as "key_12" for the pattern "key_?", this keeps the index
    // below within both strings.
    if (name.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    }
    return true;
}

// The buckets searched for a wanted bucket: from it down to 0, then up from 0 to 2; the first
// holding a group (looking one up makes it).
std::vector<CFindItemsGroup>* pickBucket(FindGroupBuckets& buckets, int wanted)
{
    // For a wanted bucket of 1 the search order is 1, 0, then 0, 1, 2, so bucket 2 is used when
    // the lower ones are empty.
    for (int bucket = wanted; bucket >= 0; --bucket) {
        if (!buckets[bucket].empty())
            return &buckets[bucket];
    }
    for (int bucket = 0; bucket <= 2; ++bucket) {
        if (!buckets[bucket].empty())
            return &buckets[bucket];
    }
    return nullptr;
}

// How many tries a slot makes at a bucket before it counts as failed.
constexpr int kTriesPerSlot = 29;
// The bucket wanted for each draw of 0 to the difficulty level.
constexpr int kWantedBucket[] = {0, 1, 1, 2, 2, 2};

// The lines a find list of the room can hold: every group of its hidden items in a bucket a draw
// wants. Nothing known without the room.
std::optional<int> groupsToFind(const CPersonagesRoster& manager, const std::string& room)
{
    // No value means the room is unknown, which holdToRoom treats as no limit; a known room with
    // nothing hidden gives 0.
    const std::optional<std::vector<RoomItemFacts>> items = manager.GetRoomItems(room);
    if (!items)
        return std::nullopt;
    std::size_t groups = 0;
    // Groups sorted under a number outside 0 to 2 are left out, because pickBucket can't reach
    // them.
    for (const auto& [number, bucket] : sort_hidden_items(*items))
        groups += number >= 0 && number <= 2 ? bucket.size() : 0;
    return static_cast<int>(groups);
}

// A find list asking for more lines than the room holds would run the room dry, rebuild its
// buckets and still end short: it is held to what the room holds, said once (the count the
// script gave is held for the personage's later draws). A room holding nothing to find is the
// draw's own scarce line.
void holdToRoom(CPersonagesRoster& manager, const std::string& personage, const std::string& room,
    CScriptedPersonage::CRoomInfo& info)
{
    const std::optional<int> groups = info.iSpyItemsCount > 0 ? groupsToFind(manager, room) : std::nullopt;
    // A script count of 12 in a room with 9 groups becomes 9, while a count of 7 stays. With 0
    // groups the 12 is kept and DrawFindList reports the shortage.
    if (!groups || *groups == 0 || info.iSpyItemsCount <= *groups)
        return;
    a_log("CPersonage::GenItemsListToFind(). [%s] Room: %s. ISpyItemsCount %d held to %d, the lines the room holds",
        personage.c_str(), room.c_str(), info.iSpyItemsCount, *groups);
    info.iSpyItemsCount = *groups;
}

// Draws the room's hidden-item list from the manager's buckets: every slot wants a bucket by the
// room's difficulty and takes a group out of the nearest bucket that has one, a double only while
// fewer than MaxDoubleItemsCount were taken. A slot that finds nothing, or whose bucket refuses
// every try, has the buckets sorted anew once (without what the list already holds); a second
// time the list ends short. Every slot either fills or uses up one of those two chances, so the
// draw always ends.
void DrawFindList(CPersonagesRoster& manager, const std::string& room, CScriptedPersonage::CRoomInfo& info)
{
    // A pointer, because it has to be set again after the buckets are rebuilt. The groups are
    // taken out of the manager's own buckets, so a later draw for the same room starts with what
    // this one left.
    FindGroupBuckets* buckets = &manager.GetRoomItemGroups(room);
    int doubles = 0;
    bool refilled = false;
    bool failed = false;
    // The slot number moves on only when a group was taken; a failed slot comes round again after
    // the refill.
    for (int slot = 0; slot < info.iSpyItemsCount;) {
        std::vector<CFindItemsGroup>* bucket = nullptr;
        if (!failed) {
            // The reader keeps the level within 0 to 5; a level set otherwise is read as the
            // reader would have stored it, so the draw never divides by zero.
            const unsigned level = std::min(static_cast<unsigned>(info.iSpyDiffLevel), 5u);
            // Level 2 draws 0 to 2 and so wants buckets 0, 1, 1; level 5 wants bucket 0 once,
            // bucket 1 twice and bucket 2 three times in six. The unsigned cast keeps the
            // remainder from being negative.
            const unsigned draw = static_cast<unsigned>(random_int()) % (level + 1);
            bucket = pickBucket(*buckets, kWantedBucket[draw]);
            if (bucket) {
                bool taken = false;
                for (int attempt = 0; attempt < kTriesPerSlot && !taken; ++attempt) {
                    // The bucket can't be empty here: pickBucket returned it for holding a group,
                    // and the loop stops as soon as one is taken.
                    const auto index = static_cast<std::size_t>(random_int()) % bucket->size();
                    CFindItemsGroup& group = (*bucket)[index];
                    if (!group.name.empty()) {
                        // A group with a name is what counts as a double. Once the limit is
                        // reached, landing on one costs a try, so a bucket left with nothing but
                        // named groups uses up all its tries and fails.
                        if (doubles >= info.maxDoubleItemsCount)
                            continue;
                        ++doubles;
                    }
                    info.findList.push_back(std::move(group));
                    // The move above left a hollow group behind, which must go before anything can
                    // draw it. It also makes the reference to the group invalid, so nothing may
                    // use that afterwards.
                    bucket->erase(bucket->begin() + static_cast<std::ptrdiff_t>(index));
                    taken = true;
                }
                if (taken) {
                    ++slot;
                    continue;
                }
                // The next pass skips the draw and goes straight to the refill, still for the same
                // slot.
                failed = true;
                continue;
            }
        }
        // Cleared so that the slot draws again from the rebuilt buckets. The count of doubles is
        // not cleared, since the list keeps the ones it has.
        failed = false;
        if (refilled) {
            a_log("CPersonage::GenItemsListToFind(). Room: %s. Warning, scarce ISpy items!", room.c_str());
            return;
        }
        manager.BuildRoomItemGroups(room);
        buckets = &manager.GetRoomItemGroups(room);
        refilled = true;
        // What the list holds already is not drawn a second time.
        for (const CFindItemsGroup& held : info.findList) {
            for (int number = 0; number <= 2; ++number) {
                std::vector<CFindItemsGroup>& groups = (*buckets)[number];
                // Each held group removes at most one match, the first found from bucket 0 upward.
                const auto same = std::find_if(
                    groups.begin(), groups.end(), [&](const CFindItemsGroup& group) { return group.HasSameName(held); });
                if (same != groups.end()) {
                    groups.erase(same);
                    break;
                }
            }
        }
    }
}

} // namespace

void CScriptedPersonage::CItemInfo::Reset()
{
    // Change scripts write to the working values and leave the script copies alone, which is what
    // lets a restart bring the original texts and target back.
    useCount = 0;
    clickCount = 0;
    about = scriptAbout;
    clickUse = scriptClickUse;
    useTo = scriptUseTo;
    successApply = scriptSuccessApply;
    badUse = scriptBadUse;
}

void CScriptedPersonage::CRoomInfo::Reset()
{
    // Back at 0, the next EnterRoom makes it 1 again and the first-enter text is given once more.
    // The lists keep their groups and order; only their flags are reset.
    entryCount = 0;
    firstEnter = scriptFirstEnter;
    enterToRoom = scriptEnterToRoom;
    roomTask = scriptRoomTask;
    resetGroups(findList);
    resetGroups(taskList);
}

CScriptedPersonage::CScriptedPersonage(std::string name)
    : SaveLoadEntity("<Personage:" + name)
    , m_name(std::move(name))
{
    // The registry holds plain pointers and owns nothing. The destructor takes the pointer out
    // again, or ApplyItemScripts would call a dead personage.
    registry().push_back(this);
}

CScriptedPersonage::~CScriptedPersonage()
{
    std::vector<CScriptedPersonage*>& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list, not a copy: building or destroying a personage while walking it would
// upset the walk.
const std::vector<CScriptedPersonage*>& CScriptedPersonage::Registry() { return registry(); }

void CScriptedPersonage::Reset(bool regenerate)
{
    for (auto& [ref, info] : m_items)
        info.Reset();
    // Needed before regenerating as well, because GenItemsListToFind rebuilds the lists but does
    // not restore the texts or the entry count.
    for (auto& [room, info] : m_rooms)
        info.Reset();
    resetGroups(m_investigation.taskList);
    for (auto& [room, info] : m_rooms) {
        // With regenerate the room gets newly drawn lists; without it the player meets the same
        // lists again, unmarked.
        if (regenerate)
            GenItemsListToFind(room, info);
        else
            info.Reset();
    }
    m_inventory.Clear();
    // States return to their initial values, while m_focused is left as it was.
    m_states = m_initialStates;
}

void CScriptedPersonage::GenItemsListToFind(const std::string& room, CRoomInfo& info)
{
    // Cleared first, so without a manager the find list ends up empty and the task list holds just
    // what the script asked for.
    info.findList.clear();
    if (m_manager) {
        holdToRoom(*m_manager, m_name, room, info);
        DrawFindList(*m_manager, room, info);
    }

    info.taskList = info.questItemsToFind;
    for (const std::string& group : info.questItemsGroupsToFind) {
        CFindItemsGroup quest = QuestItemsGroup(room, group);
        // QuestItemsGroup gives an empty group when the name is unknown or none of its items is a
        // quest item; neither becomes a line.
        if (!quest.items.empty())
            info.taskList.push_back(std::move(quest));
    }
    // The task list gets its own copies of the drawn groups, so progress has to be recorded in
    // both lists.
    info.taskList.insert(info.taskList.end(), info.findList.begin(), info.findList.end());
    shuffle_find_groups(info.taskList);
    // Joined after the shuffle to stay last in script order. With 3 quest lines, 6 drawn, 1 to
    // click and 1 to use, the first 9 of 11 are mixed.
    info.taskList.insert(info.taskList.end(), info.mustClickItems.begin(), info.mustClickItems.end());
    info.taskList.insert(info.taskList.end(), info.mustUseItems.begin(), info.mustUseItems.end());
}

CFindItemsGroup CScriptedPersonage::QuestItemsGroup(const std::string& room, const std::string& group) const
{
    CFindItemsGroup quest;
    const std::optional<std::vector<RoomItemFacts>> items = m_manager ? m_manager->GetRoomItems(room) : std::nullopt;
    // An unknown room and an unknown group end in the same log line. The test ignores the quest
    // mark, so a group without quest items passes it and comes back named but empty.
    const bool exists = items && std::any_of(items->begin(), items->end(), [&](const RoomItemFacts& item) {
        return item.iSpyGroup == group;
    });
    if (!exists) {
        a_log("CPersonage::GenItemsListToFind(). Not found quest item group '%s' in room '%s'!", group.c_str(),
            room.c_str());
        return quest;
    }
    quest.name = group;
    for (const RoomItemFacts& item : *items) {
        if (item.iSpyGroup == group && item.quest)
            quest.AddItem(item.name, CFindItem::kFound);
    }
    return quest;
}

CScriptedPersonage::CRoomInfo& CScriptedPersonage::GetRoomInfo(const std::string& room)
{
    auto found = m_rooms.find(room);
    // A room without a script gets a blank entry here, so callers never have to check for a
    // missing one.
    if (found == m_rooms.end())
        found = m_rooms.emplace(room, CRoomInfo()).first;
    return found->second;
}

CPersonage::CRoomInfo* CScriptedPersonage::GetRoomInfo()
{
    // Stops an entry from being made under an empty room name before any room was entered.
    if (m_focused.room.empty())
        return nullptr;
    return &GetRoomInfo(m_focused.room);
}

// Makes a blank entry when there is none. Use FindItemInfo where a missing script has to be
// noticed, since its null is what tells callers so.
CScriptedPersonage::CItemInfo& CScriptedPersonage::ItemInfo(const ItemRef& ref) { return m_items[ref]; }

CScriptedPersonage::CItemInfo* CScriptedPersonage::FindItemInfo(const ItemRef& ref)
{
    const auto found = m_items.find(ref);
    return found == m_items.end() ? nullptr : &found->second;
}

const CScriptedPersonage::CItemInfo* CScriptedPersonage::FindItemInfo(const ItemRef& ref) const
{
    const auto found = m_items.find(ref);
    return found == m_items.end() ? nullptr : &found->second;
}

CScriptedPersonage::CItemInfo* CScriptedPersonage::FirstItemInfoNamed(const std::string& itemName)
{
    // The const_cast is allowed because this object is itself not const here.
    return const_cast<CItemInfo*>(std::as_const(*this).FirstItemInfoNamed(itemName));
}

const CScriptedPersonage::CItemInfo* CScriptedPersonage::FirstItemInfoNamed(const std::string& itemName) const
{
    // The room is ignored: of several entries with the same item name, the first in map order is
    // returned.
    for (const auto& [ref, info] : m_items) {
        if (ref.item == itemName)
            return &info;
    }
    return nullptr;
}

void CScriptedPersonage::EnterRoom(const std::string& room)
{
    m_focused.room = room;
    // Must run before GetRoomEnterText, which takes a count of 1 to mean the first visit.
    ++GetRoomInfo(room).entryCount;
}

std::string CScriptedPersonage::GetRoomEnterText()
{
    const CRoomInfo& info = GetRoomInfo(m_focused.room);
    // With no first-enter text, the first visit falls back to the ordinary one.
    if (info.entryCount == 1 && !info.firstEnter.empty())
        return info.firstEnter;
    return info.enterToRoom;
}

std::string CScriptedPersonage::GetRoomEnterAgainText() { return GetRoomInfo(m_focused.room).enterToRoom; }

std::string CScriptedPersonage::GetRoomTask() { return GetRoomInfo(m_focused.room).roomTask; }

bool CScriptedPersonage::SetFocusedItem(const std::string& itemName)
{
    // The focus moves even when the result is false; the result tells whether the item has an
    // entry in the current room.
    m_focused.item = itemName;
    return FindItemInfo(m_focused) != nullptr;
}

bool CScriptedPersonage::IsFocusedItemUsable()
{
    if (const CItemInfo* info = FindItemInfo(m_focused)) {
        // An item used on itself doesn't count here; IsItemSelfUse answers for that.
        if (!info->useTo.item.empty() && info->useTo.item != kSelfUse)
            return true;
    }
    // An item without a use target still counts when a group of the room's find list holds it.
    for (CFindItemsGroup& group : GetRoomInfo(m_focused.room).findList) {
        if (group.FindItem(m_focused.item))
            return true;
    }
    return false;
}

bool CScriptedPersonage::IsItemSelfUse(const ItemRef& ref) const
{
    const CItemInfo* info = FindItemInfo(ref);
    return info && info->useTo.item == kSelfUse;
}

ItemRef CScriptedPersonage::GetUseTarget(const std::string& itemName)
{
    // The item is looked up by name in any room, and an unknown one gives an empty reference.
    const CItemInfo* info = FirstItemInfoNamed(itemName);
    return info ? info->useTo : ItemRef();
}

std::string CScriptedPersonage::GetItemAbout(const ItemRef& ref)
{
    CItemInfo* info = FindItemInfo(ref);
    if (!info)
        return {};
    // Asking for the text counts as a click, both in the task lists and in the item's own count.
    // An item without an entry returned earlier and records nothing.
    OnItemClicked(ref);
    ++info->clickCount;
    return info->about;
}

std::string CScriptedPersonage::GetItemClickUse(const ItemRef& ref)
{
    const CItemInfo* info = FindItemInfo(ref);
    return info ? info->clickUse : std::string();
}

std::string CScriptedPersonage::GetItemSuccessApply(const std::string& itemName)
{
    const CItemInfo* info = FirstItemInfoNamed(itemName);
    return info ? info->successApply : std::string();
}

std::string CScriptedPersonage::GetItemBadUse(const ItemRef& ref)
{
    CItemInfo* info = FindItemInfo(ref);
    if (!info)
        return {};
    // Reading this text is a click too; PeekItemBadUse returns the same text without that effect.
    OnItemClicked(ref);
    ++info->clickCount;
    return info->badUse;
}

std::string CScriptedPersonage::PeekItemBadUse(const ItemRef& ref) const
{
    const CItemInfo* info = FindItemInfo(ref);
    return info ? info->badUse : std::string();
}

void CScriptedPersonage::OnPickFocusedItem()
{
    // Recorded before the pick script runs, so the lists are marked first and the script's changes
    // come on top.
    OnItemFound(m_focused);
    // A copy: the script may change this very item's script map.
    const std::vector<ItemInfoChange> changes = ItemInfo(m_focused).changeItemInfoAtPick;
    ApplyItemScripts(changes);
}

void CScriptedPersonage::OnClickAtFocusedItem(const ItemRef& ref)
{
    CItemInfo* info = FindItemInfo(ref);
    // An item without an entry or with any target but ONESELF is logged, and nothing is counted or
    // changed.
    if (!info || info->useTo.item != kSelfUse) {
        a_log("CPersonage::OnClickAtFocusedItem(). [%s] Not specification use item '%s'", m_name.c_str(),
            ref.ToString().c_str());
        return;
    }
    ++info->useCount;
    ++info->clickCount;
    // Copied before the scripts run, because they can change the item entry that holds this list.
    const std::vector<ItemInfoChange> changes = info->changeItemInfoAtUse;
    OnItemUsed(ref);
    OnItemClicked(ref);
    // Blank parts of a change's target are filled from m_focused, not from ref, so a ref other
    // than the focus would send those changes to the focused item.
    ApplyItemScripts(changes);
}

void CScriptedPersonage::OnUseInventoryItemToFocusedItem(const std::string& inventoryItemName)
{
    // The target is looked up by reference, the used item by name in any room: the first of its
    // scripts in reference order is the one that counts.
    const CItemInfo* used = FirstItemInfoNamed(inventoryItemName);
    if (!used) {
        a_log("CPersonage::OnUseInventoryItemToFocusedItem(). [%s] Not specification use item '%s' to '%s'",
            m_name.c_str(), inventoryItemName.c_str(), m_focused.item.c_str());
        return;
    }
    // Room and item must both match the focus. A wrong target is logged and leaves counts and
    // lists alone.
    if (used->useTo != m_focused) {
        a_log("CPersonage::OnUseInventoryItemToFocusedItem(). [%s] Error use item '%s' to '%s'", m_name.c_str(),
            inventoryItemName.c_str(), m_focused.item.c_str());
        return;
    }
    const ItemRef target = m_focused;
    const std::vector<ItemInfoChange> changes = used->changeItemInfoAtUse;
    // The lists are told about the target, not the inventory item, so a must-use line has to name
    // the thing acted on.
    OnItemUsed(target);
    OnItemClicked(target);
    ApplyItemScripts(changes);
    // Fetched after the scripts, and made if the target had no entry, so its counts are kept from
    // now on.
    CItemInfo& targetInfo = ItemInfo(target);
    ++targetInfo.clickCount;
    ++targetInfo.useCount;
    // Looked up again because a script may have added an entry with the same item name that comes
    // earlier in the map. The inventory item gains a click, the target a click and a use.
    if (CItemInfo* usedAfter = FirstItemInfoNamed(inventoryItemName))
        ++usedAfter->clickCount;
}

void CScriptedPersonage::SetUseTargetForItem(const std::string& item, const ItemRef& target)
{
    // This changes the working target alone, so a Reset undoes it unless the entry is also the one
    // set below.
    if (CItemInfo* first = FirstItemInfoNamed(item))
        first->useTo = target;
    CItemInfo& info = ItemInfo(ItemRef::Parse(item));
    info.useTo = target;
    // Writing the script copy as well makes the new target outlast a Reset.
    info.scriptUseTo = target;
}

void CScriptedPersonage::ChangeItemInfo(const ItemRef& ref, const std::string& type, const std::string& value)
{
    // The entry is made even if the type matches none of the names below, in which case no value
    // changes.
    CItemInfo& info = ItemInfo(ref);
    if (type == "About")
        info.about = value;
    else if (type == "ClickUse")
        info.clickUse = value;
    else if (type == "BadUse")
        info.badUse = value;
    else if (type == "SuccessApply")
        info.successApply = value;
    else if (type == "UseTo")
        info.useTo = ItemRef::Parse(value);
}

void CScriptedPersonage::ChangeRoomInfo(const std::string& room, const std::string& type, const std::string& value)
{
    // Like ChangeItemInfo, this edits the working texts, and CRoomInfo::Reset puts the script's
    // back.
    CRoomInfo& info = GetRoomInfo(room);
    if (type == "FirstEnter")
        info.firstEnter = value;
    else if (type == "EnterToRoom")
        info.enterToRoom = value;
    else if (type == "RoomTask")
        info.roomTask = value;
}

void CScriptedPersonage::ApplyItemScripts(const std::vector<ItemInfoChange>& changes)
{
    for (const ItemInfoChange& change : changes) {
        // Each blank half comes from this personage's focus: with the focus on "lamp" in "hall", a
        // target naming just the item "door" means "door" in "hall". The same target is used for
        // other personages, whatever their own focus.
        const ItemRef target{change.target.item.empty() ? m_focused.item : change.target.item,
            change.target.room.empty() ? m_focused.room : change.target.room};
        if (change.personage.empty()) {
            ApplyItemInfoChange(target, change.type, change.value);
            continue;
        }
        // A snapshot: applying a change never creates or destroys personages, but the registry
        // is not this loop's to trust.
        const std::vector<CScriptedPersonage*> everyone = Registry();
        bool matched = false;
        for (CScriptedPersonage* personage : everyone) {
            // "ALL" includes the personage running the script.
            if (change.personage == "ALL" || personage->GetName() == change.personage) {
                personage->ApplyItemInfoChange(target, change.type, change.value);
                matched = true;
            }
        }
        if (!matched)
            a_log("CPersonage::ApplyItemScripts(). [%s] Not found dest item '%s' for personage '%s'", m_name.c_str(),
                change.target.item.c_str(), change.personage.c_str());
    }
}

void CScriptedPersonage::ApplyItemInfoChange(const ItemRef& target, const std::string& type, const std::string& value)
{
    if (target.item == kRoomTarget) {
        ChangeRoomInfo(target.room, type, value);
        return;
    }
    // Without a "?" the change goes to exactly this item, whose entry is made if missing.
    if (target.item.find('?') == std::string::npos) {
        ChangeItemInfo(target, type, value);
        return;
    }
    // A pattern reaches existing entries of the target room and makes no new ones, so the map
    // doesn't grow while it is walked.
    for (auto& [ref, info] : m_items) {
        if (ref.room == target.room && matchesPattern(ref.item, target.item))
            ChangeItemInfo(ref, type, value);
    }
}

void CScriptedPersonage::OnItemFound(const ItemRef& ref)
{
    // Each of the three lists gets the event on its own, and in each one at most one group takes
    // it, so a single find can mark a line in all three.
    recordInList(m_investigation.taskList, [&](CFindItemsGroup& group) { return group.OnItemFound(ref.item); });
    CRoomInfo& room = GetRoomInfo(ref.room);
    recordInList(room.findList, [&](CFindItemsGroup& group) { return group.OnItemFound(ref.item); });
    recordInList(room.taskList, [&](CFindItemsGroup& group) { return group.OnItemFound(ref.item); });
}

void CScriptedPersonage::OnItemClicked(const ItemRef& ref)
{
    recordInList(m_investigation.taskList, [&](CFindItemsGroup& group) { return group.OnItemClicked(ref.item); });
    CRoomInfo& room = GetRoomInfo(ref.room);
    recordInList(room.findList, [&](CFindItemsGroup& group) { return group.OnItemClicked(ref.item); });
    recordInList(room.taskList, [&](CFindItemsGroup& group) { return group.OnItemClicked(ref.item); });
}

void CScriptedPersonage::OnItemUsed(const ItemRef& ref)
{
    recordInList(m_investigation.taskList, [&](CFindItemsGroup& group) { return group.OnItemUsed(ref.item); });
    // The find list is not told about uses, unlike finds and clicks.
    recordInList(GetRoomInfo(ref.room).taskList, [&](CFindItemsGroup& group) { return group.OnItemUsed(ref.item); });
}

int CScriptedPersonage::GetItemUseCount(const ItemRef& ref) const
{
    const CItemInfo* info = FindItemInfo(ref);
    return info ? info->useCount : 0;
}

int CScriptedPersonage::GetItemClickCount(const ItemRef& ref) const
{
    const CItemInfo* info = FindItemInfo(ref);
    return info ? info->clickCount : 0;
}

bool CScriptedPersonage::IsRoomISpyListDone(const std::string& room) const
{
    const auto found = m_rooms.find(room);
    // A room with no entry has nothing left to find and counts as done.
    return found == m_rooms.end() || listDone(found->second.findList);
}

bool CScriptedPersonage::IsRoomTaskListDone(const std::string& room) const
{
    const auto found = m_rooms.find(room);
    return found == m_rooms.end() || listDone(found->second.taskList);
}

bool CScriptedPersonage::CompleteInvestigationTask(const std::string& task)
{
    // Works on the investigation list alone; a line of the same name in a room's list stays open.
    return complete_find_group(m_investigation.taskList, task);
}
