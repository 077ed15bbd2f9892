#include "spygame/rooms/room_base.h"

#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/special_info_saver.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// The smallest tooltip entry: an empty reference and an empty tip name.
constexpr std::size_t kMinToolTipSize = 2 + 1;

} // namespace

// Orders items by room and then by item reference, so the order does not depend on where they lie
// in memory. Both pointers must be non-null, and two items with equal references count as the same
// key.
bool CRoomBase::ByItemRef::operator()(const CSpyItem* a, const CSpyItem* b) const
{
    const ItemRef& ra = a->GetItemRef();
    const ItemRef& rb = b->GetItemRef();
    return std::tie(ra.room, ra.item) < std::tie(rb.room, rb.item);
}

CRoomBase::CRoomBase(const CRoomServices& services)
    : CBaseRoomBase(services)
{
}

CRoomBase::~CRoomBase() = default;

std::string CRoomBase::GetClassName() const { return GetClassStaticName(); }

void CRoomBase::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    // This part goes in front of the base room's, whereas the album screens append theirs behind
    // this record. LoadSelf has to read in the same order.
    out.writeU32(static_cast<u32>(m_autoToolTips.size()));
    for (const auto& [item, tip] : m_autoToolTips) {
        SaveItemRef(out, item);
        out.writeString(tip);
    }
    out.writeU8(m_solved ? 1 : 0);
    out.writeI32(m_textHintIndex);
    out.writeU8(m_solveAllowed ? 1 : 0);
    CBaseRoomBase::SaveSelf(system, out);
}

bool CRoomBase::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // The tips are collected aside, so a record that breaks off halfway leaves the present ones
    // alone.
    std::vector<std::pair<CSpyItem*, std::string>> tips;
    u32 count = 0;
    if (!in.readCount(count, kMinToolTipSize))
        return false;
    for (u32 i = 0; i < count; ++i) {
        CSpyItem* item = nullptr;
        std::string tip;
        if (!LoadItemRef(in, item) || !in.readString(tip))
            return false;
        tips.emplace_back(item, std::move(tip));
    }
    u8 solved = 0, solveAllowed = 0;
    i32 textHintIndex = 0;
    if (!in.readU8(solved) || !in.readI32(textHintIndex) || !in.readU8(solveAllowed))
        return false;
    // The base part comes last in the record and is loaded before anything below is applied; if it
    // fails, this class keeps its old values.
    if (!CBaseRoomBase::LoadSelf(system, in))
        return false;
    m_autoToolTips.clear();
    for (auto& [item, tip] : tips)
        if (item)
            m_autoToolTips[item] = std::move(tip);
    m_solved = solved != 0;
    m_textHintIndex = textHintIndex;
    m_solveAllowed = solveAllowed != 0;
    // Makes the first TakeClickHandled after a load answer true.
    m_clickHandled = true;
    return true;
}

void CRoomBase::Unload()
{
    CBaseRoomBase::Unload();
    // The items these point at are deleted; a pending tooltip's position named one of them.
    m_autoSaveItems.clear();
    m_autoToolTips.clear();
    m_pendingToolTip = -1;
}

void CRoomBase::Init(CInvDockets* dockets, CInvCards* cards)
{
    AfterLoadInit(dockets, cards);
    // Emptied first, so that a repeated Init does not mix old entries with new ones.
    m_autoToolTips.clear();
    m_hintsReplacer.clear();
    m_textHints.clear();
    m_autoSaveItems.clear();
    // Without this section nothing below is read, not even the sections of the extra ini. It also
    // stays selected for the key lookups in m_roomIni further down, which the extra ini's own
    // selections do not disturb.
    if (m_roomIni.selectSection("Room")) {
        if (m_roomExtIni.selectSection("AutoToolTips")) {
            for (m_roomExtIni.firstKey(); !m_roomExtIni.isKeysEnd(); m_roomExtIni.nextKey()) {
                const std::string key = m_roomExtIni.getKeyName();
                // The key names an item and the value its tip; a key that matches no item is
                // passed over, so the items must be loaded by now.
                if (!key.empty() && m_items.HasItem(key))
                    m_autoToolTips[m_items.GetItem(key)] = m_roomExtIni.getKeyValue();
            }
        }
        if (m_roomExtIni.selectSection("HintsReplacer")) {
            for (m_roomExtIni.firstKey(); !m_roomExtIni.isKeysEnd(); m_roomExtIni.nextKey())
                if (const std::string key = m_roomExtIni.getKeyName(); !key.empty())
                    m_hintsReplacer[key] = m_roomExtIni.getKeyValue();
        }
        if (m_roomIni.isKeyExist("TextHints")) {
            std::vector<std::string> hints;
            m_roomIni.getKeyList(hints, "TextHints");
            m_textHints.assign(hints.begin(), hints.end());
        }
        if (m_roomIni.isKeyExist("ItemsListWithAutoSaveSpecInfo")) {
            std::vector<std::string> names;
            m_roomIni.getKeyList(names, "ItemsListWithAutoSaveSpecInfo");
            for (const std::string& name : names) {
                if (m_items.HasItem(name))
                    m_autoSaveItems.push_back(m_items.GetItem(name));
                else
                    a_log("cSpecItemsManager. can'nt find Item: \"%s:%s\"!", m_name.c_str(), name.c_str());
            }
        }
    }
    // Remembered because Solve and DisableSolve switch the property off, and Reset needs the
    // starting value to bring it back.
    m_solveEnabledAtInit = m_properties.m_solveEnabled;
}

void CRoomBase::Reset()
{
    // A room without its items has nothing to restore them into.
    if (m_state == kRoomNew || m_state == kRoomAttached || m_state == kRoomConfigured)
        return;
    CBaseRoomBase::Reset();
    // Runs after the base reset, so the stored visibility has the last word.
    RestoreSpecialInfo();
    m_solved = false;
    m_textHintIndex = 0;
    m_clickHandled = false;
    m_solveAllowed = true;
    m_pendingToolTip = -1;
    m_properties.m_solveEnabled = m_solveEnabledAtInit;
}

void CRoomBase::Solve()
{
    CBaseRoomBase::Solve();
    m_solved = true;
    if (m_playGui)
        m_playGui->panel.SetSolveButtonVisible(false);
    // Two switches go off together: the property, which Reset sets back to its starting value, and
    // m_solveAllowed, which is saved with the room and also ends the text hints in CanShowHint.
    m_properties.m_solveEnabled = false;
    m_solveAllowed = false;
}

// Ends like Solve but leaves m_solved alone, so the room is not counted as solved.
void CRoomBase::DisableSolve()
{
    if (m_playGui)
        m_playGui->panel.SetSolveButtonVisible(false);
    m_properties.m_solveEnabled = false;
    m_solveAllowed = false;
}

bool CRoomBase::CanShowHint()
{
    // Text hints do not need an item left to find, just a room that is unsolved and may still be
    // solved.
    return CBaseRoomBase::CanShowHint() || (!m_textHints.empty() && !m_solved && m_solveAllowed);
}

void CRoomBase::ShowHint()
{
    if (!m_textHints.empty()) {
        // Wraps around: three hints are shown as 0, 1, 2, and then index 3 goes back to 0. An
        // index out of range in a loaded record, negative ones included, is caught here too.
        if (m_textHintIndex < 0 || static_cast<std::size_t>(m_textHintIndex) >= m_textHints.size())
            m_textHintIndex = 0;
        const std::string hint = *std::next(m_textHints.begin(), m_textHintIndex);
        ++m_textHintIndex;
        ShowMessage(hint);
        return;
    }
    // Reached by rooms without text hints; those that have them never point at an item from here.
    if (!m_itemsToFind.empty())
        CBaseRoomBase::ShowHint();
}

void CRoomBase::OnMouse(float)
{
    if (!m_hoveredItem) {
        int x = 0, y = 0;
        GetMousePos(x, y);
        // A click on empty space sounds only inside the room's area, so clicks elsewhere stay
        // quiet.
        if (IsInRoomRect(x, y) && IsMouseClicked() && m_soundBadClick)
            PlayOnce(m_soundBadClick);
        return;
    }
    if (!IsMouseClicked())
        return;
    CSpyItem* item = m_hoveredItem;
    CPersonage* personage = m_personage;
    // The focus is set first because the bad-use text below is asked for the focused item.
    if (personage)
        personage->SetFocusedItem(item->GetName());
    if (item->IsLocked()) {
        // A locked item with something to say says it; one without stays silent.
        if (personage && !personage->GetFocusedItemBadUse().empty()) {
            ShowMessage(personage->GetFocusedItemBadUse());
            return;
        }
    } else {
        if (TakeOrUseClickedItem(item, personage))
            return;
        // A refused click sounds and then still goes on to the tooltip, as does a click on a
        // locked item that has nothing to say.
        PlayBadClick(item);
    }
    QueueToolTip();
}

bool CRoomBase::handled(bool done)
{
    // A refusal does not lower the flag: after one success it stays up until TakeClickHandled or
    // Reset clears it.
    m_clickHandled = done || m_clickHandled;
    // This call's answer, not the flag: a click handled earlier must not make a refusal look
    // like a pick (a close-up after a door would never open).
    return done;
}

void CRoomBase::endReplacedHint(const CSpyItem* picked)
{
    if (m_state != kRoomEntered || !m_hintItem || !picked)
        return;
    const auto found = m_hintsReplacer.find(picked->GetName());
    // If the table maps "key" to "chest" and the chest is the current hint, picking the key stops
    // the chest from flashing. Picking something else leaves the hint running.
    if (found != m_hintsReplacer.end() && found->second == m_hintItem->GetName()) {
        m_hintItem->SetFlashMode(CSpyItem::FlashNone);
        m_hintItem = nullptr;
    }
}

bool CRoomBase::UseDoor()
{
    // Queued before the door is used, while m_hoveredItem is still the clicked item.
    QueueToolTip();
    return handled(CBaseRoomBase::UseDoor());
}

bool CRoomBase::PickItem(CSpyItem* item, bool animate)
{
    // Comes before the pick because it acts in the entered state alone, and a pick may move the
    // room out of that state.
    endReplacedHint(item);
    return handled(CBaseRoomBase::PickItem(item, animate));
}

bool CRoomBase::PickItemToCursor(CSpyItem* item)
{
    // Items that cannot go to the cursor leave the hint as it is.
    if (item && item->IsCursorItem())
        endReplacedHint(item);
    return handled(CBaseRoomBase::PickItemToCursor(item));
}

void CRoomBase::BuildItemsToFind()
{
    CBaseRoomBase::BuildItemsToFind();
    for (std::string& name : m_itemsToFind) {
        const auto found = m_hintsReplacer.find(name);
        if (found == m_hintsReplacer.end() || !m_items.HasItem(found->second))
            continue;
        const CSpyItem* replacement = m_items.GetItem(found->second);
        if (replacement->IsVisible() && !replacement->IsInInventory())
            name = found->second;
    }
    const CPersonage::CRoomInfo* info = m_personage ? m_personage->GetRoomInfo() : nullptr;
    for (const auto& [key, value] : m_hintsReplacer) {
        if (!m_items.HasItem(value))
            continue;
        const CSpyItem* shown = m_items.GetItem(value);
        if (!shown->IsVisible())
            continue;
        if (shown->IsInventoryItem()) {
            if (shown->IsInInventory())
                continue;
        } else if (!m_items.HasItem(key) || m_items.GetItem(key)->IsInInventory()) {
            continue;
        }
        if (std::find(m_itemsToFind.begin(), m_itemsToFind.end(), value) != m_itemsToFind.end())
            continue;
        bool open = true;
        if (info) {
            for (const CFindItemsGroup& group : info->taskList) {
                // The binding is captured through a reference of its own: clang 14 refuses to
                // capture a structured binding.
                const bool lists = std::any_of(group.items.begin(), group.items.end(),
                    [&wanted = key](const CFindItem& entry) { return entry.name == wanted; });
                if (!lists)
                    continue;
                open = group.remaining != 0;
                if (!open)
                    break;
            }
        }
        if (open)
            m_itemsToFind.push_back(value);
    }
}

aSound* CRoomBase::GetSound(const std::string& name) { return CBaseRoomBase::GetSound(name); }

void CRoomBase::SaveSpecialInfo()
{
    if (!m_specialInfo)
        return;
    // The room is selected first, since the keys are bare item names.
    m_specialInfo->SelectRoom(m_name);
    for (CSpyItem* item : m_autoSaveItems)
        SaveItemSpecialInfo(item);
}

void CRoomBase::RestoreSpecialInfo()
{
    if (!m_specialInfo)
        return;
    m_specialInfo->SelectRoom(m_name);
    for (CSpyItem* item : m_autoSaveItems)
        RestoreItemSpecialInfo(item);
}

void CRoomBase::SaveItemSpecialInfo(CSpyItem* item)
{
    // Writes to the room selected at the moment, so a caller outside SaveSpecialInfo must have
    // selected one.
    if (m_specialInfo)
        m_specialInfo->SetKey(item->GetName(), item->IsVisible() ? "1" : "0");
}

void CRoomBase::RestoreItemSpecialInfo(CSpyItem* item)
{
    if (!m_specialInfo || !m_specialInfo->HasKey(item->GetName()))
        return;
    const std::string value = m_specialInfo->GetKey(item->GetName());
    // A missing key or another value leaves the item as it is.
    if (value == "1" || value == "0")
        item->SetVisible(value == "1");
}

bool CRoomBase::TakeClickHandled()
{
    const bool handledClick = m_clickHandled;
    // Reading clears the flag, so one handled click is reported once.
    m_clickHandled = false;
    return handledClick;
}

std::string CRoomBase::GetSpecialInfo(const std::string& key)
{
    return m_specialInfo ? m_specialInfo->GetKey(key) : std::string();
}

void CRoomBase::QueueToolTip()
{
    // No tip is queued while an item is held on the cursor.
    if (m_cursorItem || !m_hoveredItem)
        return;
    const auto found = m_autoToolTips.find(m_hoveredItem);
    if (found != m_autoToolTips.end())
        m_pendingToolTip = static_cast<i32>(std::distance(m_autoToolTips.begin(), found));
}

void CRoomBase::TakeToolTip(CSpyItem*& item, std::string& tipName)
{
    // With nothing pending, both outputs stay untouched, so the caller must set them beforehand to
    // tell the cases apart.
    if (m_pendingToolTip < 0 || static_cast<std::size_t>(m_pendingToolTip) >= m_autoToolTips.size())
        return;
    const auto entry = std::next(m_autoToolTips.begin(), m_pendingToolTip);
    item = entry->first;
    tipName = entry->second;
    m_pendingToolTip = -1;
}

void CRoomBase::SetToolTip(CSpyItem* item, const std::string& tipName)
{
    // Replaces the item's present tip or adds one. It is saved with the room, but a new Init drops
    // it.
    if (item)
        m_autoToolTips[item] = tipName;
}
