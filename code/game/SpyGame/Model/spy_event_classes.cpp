/*
 * Loads the settings of the game's scripted events from an ini source, one class per kind of
 * event. Where a class has its own Init, it runs the base Init and then states which of the shared
 * condition keys that kind requires or does not use. Each ReadFromIniFile here returns at once if
 * there is no investigation; otherwise it lets CSpyEventBase read the shared keys and then fills
 * its own members. Init therefore belongs before ReadFromIniFile. The code only stores values;
 * acting on them is left to whoever uses the event.
 */
#include "spygame/model/spy_event_classes.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace SpyEvents {

EChangePersonages::~EChangePersonages() = default;

void EChangePersonages::ReadFromIniFile(aOptionsFile& ini)
{
    // Without an investigation nothing is read, not even the shared keys, so the members keep the
    // values they had.
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    ReadListKey(ini, "QuitPersonages", kKeyOptional, m_quitPersonages);
    ReadListKey(ini, "NewPersonages", kKeyOptional, m_newPersonages);
    m_textId = ReadStringKey(ini, "TextId", kKeyOptional);
    m_leftPersImage = ReadStringKey(ini, "LeftPersImage", kKeyOptional);
    m_rightPersImage = ReadStringKey(ini, "RightPersImage", kKeyOptional);
    m_ringtone = ReadStringKey(ini, "Ringtone", kKeyOptional);
    // Leaving the key out means true here, whereas the same key in ESearchFinish and
    // EInvestigationWin falls back to false.
    m_goToMap = ReadBoolKey(ini, "IsGoToMap", kKeyOptional, 1) != 0;

    // Raw entries of the form from:item>to, held locally until they are split below.
    std::vector<std::string> transfers;
    ReadListKey(ini, "SendItemsList", kKeyOptional, transfers);
    // Entries are appended below, so without this a second read would add to the transfers of the
    // first.
    m_sendItems.clear();
    for (const std::string& entry : transfers) {
        // A view avoids copying while searching; the pieces are copied into strings of their own
        // before the list goes away.
        const std::string_view text = entry;
        // Both searches take the first match, so a further ":" after the ">" stays part of the
        // receiver's name.
        const std::size_t arrow = text.find('>');
        const std::size_t colon = text.find(':');
        // The item lies between the ":" and the ">": a ":" missing or only after the ">" leaves
        // none.
        if (arrow == std::string_view::npos || colon == std::string_view::npos || colon > arrow) {
            // A malformed entry costs only itself: it is logged and skipped, and the rest of the
            // list is still taken.
            a_log("EChangePersonages::ReadFromIniFile(). Error in expression: %s", entry.c_str());
            continue;
        }
        // For "Bob:key>Ann" the colon is at 3 and the arrow at 7: the giver is characters 0 to 2,
        // "Bob", the receiver starts at 8, "Ann", and the item is 7 - 3 - 1 = 3 characters from 4,
        // "key". Empty parts are not rejected: "Bob:>Ann" is stored with an empty item.
        m_sendItems.push_back({std::string(text.substr(0, colon)), std::string(text.substr(arrow + 1)),
            std::string(text.substr(colon + 1, arrow - colon - 1))});
    }
    ReadListKey(ini, "SendFinishedTasks", kKeyOptional, m_sendFinishedTasks);
}

ENpcItemIdent::~ENpcItemIdent() = default;

void ENpcItemIdent::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    // The item to identify is taken from this shared key, so this kind of event cannot do without
    // it. Setting the policy after the base Init keeps the base from replacing it there.
    SetPolicy(kEventItemInInventory, kKeyRequired);
}

void ENpcItemIdent::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_npcImage = ReadStringKey(ini, "NPC_Image", kKeyRequired);
    m_textId = ReadStringKey(ini, "TextId", kKeyRequired);
    // Taken from the shared condition rather than from a key of its own, so it must follow the
    // base read above.
    m_identItem = GetItemInInventory();
    m_showItem = ReadStringKey(ini, "ShowItem", kKeyRequired);
    m_delItem = ReadBoolKey(ini, "IsDelItem", kKeyOptional, 0) != 0;
    m_openItem = ReadStringKey(ini, "OpenItem", kKeyOptional);
}

EShowMessage::~EShowMessage() = default;

void EShowMessage::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_textId = ReadStringKey(ini, "TextId", kKeyRequired);
}

EEventForItem::~EEventForItem() = default;

void EEventForItem::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_npcImage = ReadStringKey(ini, "NPC_Image", kKeyOptional);
    m_textId = ReadStringKey(ini, "TextId", kKeyOptional);
    m_hideItem = ReadStringKey(ini, "HideItem", kKeyOptional);
    m_showItem = ReadStringKey(ini, "ShowItem", kKeyOptional);
}

EChangePersonageInfo::~EChangePersonageInfo() = default;

void EChangePersonageInfo::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    // This kind has no use for the shared wait-for-message condition, while its own three keys are
    // all required.
    SetPolicy(kEventWaitCloseMessage, kKeyUnused);
}

void EChangePersonageInfo::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_item = ReadStringKey(ini, "Item", kKeyRequired);
    m_typeInfo = ReadStringKey(ini, "TypeInfo", kKeyRequired);
    m_newInfo = ReadStringKey(ini, "NewInfo", kKeyRequired);
}

EEventForComics::~EEventForComics() = default;

void EEventForComics::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_comicsName = ReadStringKey(ini, "ComicsName", kKeyRequired);
    // Split as an item reference is: the group before the first ":", the name after it.
    const ItemRef music = ItemRef::Parse(ReadStringKey(ini, "ComicsMusic", kKeyOptional));
    m_musicGroup = music.room;
    m_musicName = music.item;
}

EMagicStarsChanger::~EMagicStarsChanger() = default;

void EMagicStarsChanger::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    // The change of stars is tied neither to a location nor to the close-up and message
    // conditions.
    SetPolicy(kEventLocation, kKeyUnused);
    SetPolicy(kEventNotInCloseUp, kKeyUnused);
    SetPolicy(kEventWaitCloseMessage, kKeyUnused);
}

void EMagicStarsChanger::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    ReadListKey(ini, "Items", kKeyRequired, m_items);
    m_showStars = ReadBoolKey(ini, "ShowStars", kKeyOptional, 0) != 0;
}

EJumpToRoom::~EJumpToRoom() = default;

void EJumpToRoom::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_jumpRoomName = ReadStringKey(ini, "JumpRoomName", kKeyRequired);
    m_backDisable = ReadBoolKey(ini, "BackDisable", kKeyOptional, 0) != 0;
    m_mapDisable = ReadBoolKey(ini, "MapDisable", kKeyOptional, 0) != 0;
}

ESearchFinish::~ESearchFinish() = default;

void ESearchFinish::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    // Unlike most kinds here that set a location policy, this one must name its location.
    SetPolicy(kEventLocation, kKeyRequired);
    SetPolicy(kEventNotInCloseUp, kKeyUnused);
}

void ESearchFinish::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_goToMap = ReadBoolKey(ini, "IsGoToMap", kKeyOptional, 0) != 0;
    m_textId = ReadStringKey(ini, "TextId", kKeyOptional);
}

ELocationFinish::~ELocationFinish() = default;

void ELocationFinish::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    SetPolicy(kEventLocation, kKeyRequired);
    SetPolicy(kEventNotInCloseUp, kKeyUnused);
}

void ELocationFinish::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    // With neither map key given, the location ends up disabled on the map but not hidden, as the
    // two fallbacks differ.
    m_disableOnMap = ReadBoolKey(ini, "DisableOnMap", kKeyOptional, 1) != 0;
    m_hideOnMap = ReadBoolKey(ini, "HideOnMap", kKeyOptional, 0) != 0;
    m_textId = ReadStringKey(ini, "TextId", kKeyOptional);
}

EInvestigationWin::~EInvestigationWin() = default;

void EInvestigationWin::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    // Winning does not depend on where the player is, on a close-up or on a personage, so all
    // three conditions are switched off.
    SetPolicy(kEventLocation, kKeyUnused);
    SetPolicy(kEventNotInCloseUp, kKeyUnused);
    SetPolicy(kEventPersonage, kKeyUnused);
}

void EInvestigationWin::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_endGame = ReadBoolKey(ini, "IsEndGame", kKeyOptional, 0) != 0;
    m_goToMap = ReadBoolKey(ini, "IsGoToMap", kKeyOptional, 0) != 0;
}

EInvestigationClose::~EInvestigationClose() = default;

void EInvestigationClose::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    CSpyEventBase::Init(investigation, manager);
    SetPolicy(kEventLocation, kKeyUnused);
    SetPolicy(kEventNotInCloseUp, kKeyUnused);
    SetPolicy(kEventPersonage, kKeyUnused);
}

EBonusEvent::~EBonusEvent() = default;

void EBonusEvent::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_addHints = ReadShortKey(ini, "AddHints");
    m_addTime = ReadShortKey(ini, "AddTime");
}

// Reads an optional whole number, 0 if absent, and fits it to i16. Negative values are allowed
// down to -32768.
i16 EBonusEvent::ReadShortKey(aOptionsFile& ini, const char* key)
{
    // ReadBoolKey hands back an int, not just 0 or 1, which is why it can serve for numbers here.
    const int value = ReadBoolKey(ini, key, kKeyOptional, 0);
    // Cut to 16 bits, a large bonus would come out as a loss: an AddTime of 999999999 took 3.8
    // hours off the clock, and the case ran out in its first frame after every restart.
    const int held = std::clamp(value, INT16_MIN, INT16_MAX);
    // Only a changed value is logged: 40000 is held at 32767 and reported, while -50 passes
    // silently.
    if (held != value)
        a_log("EBonusEvent::ReadFromIniFile(). %s: %s = %d is beyond %d..%d; %d taken", DescribeSource().c_str(), key,
            value, INT16_MIN, INT16_MAX, held);
    return static_cast<i16>(held);
}

ETipEvent::~ETipEvent() = default;

void ETipEvent::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    ReadListKey(ini, "ItemName", kKeyOptional, m_itemNames);
    m_tipText = ReadStringKey(ini, "TipText", kKeyRequired);
    // Only exactly 1 switches these two flags on; the flags of the other events accept any
    // non-zero value.
    m_onlyAddToList = ReadBoolKey(ini, "OnlyAddToList", kKeyOptional, 0) == 1;
    m_disable = ReadBoolKey(ini, "Disable", kKeyOptional, 0) == 1;
}

EContinueEvent::~EContinueEvent() = default;

void EContinueEvent::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    // The flag must be stated in the ini, unlike the other flags here, which are optional.
    m_showButton = ReadBoolKey(ini, "ShowButton", kKeyRequired, 0) != 0;
}

ESwapEvidencesEvent::~ESwapEvidencesEvent() = default;

void ESwapEvidencesEvent::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    CSpyEventBase::ReadFromIniFile(ini);
    m_itemFrom = ReadStringKey(ini, "ItemFrom", kKeyRequired);
    m_itemTo = ReadStringKey(ini, "ItemTo", kKeyRequired);
    m_newAbout = ReadStringKey(ini, "NewAbout", kKeyRequired);
}

} // namespace SpyEvents
