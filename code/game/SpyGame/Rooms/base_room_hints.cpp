// What the room knows of the current personage's tasks: the items still to find, the hints that
// point at them (a flashing item in a turning ring of stars), the panel's task texts, the doors
// the personage may use, the solver behind the Solve button; and the room's sounds.
#include "spygame/rooms/base_room.h"

#include "room_helpers.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

using room_helpers::currentPersonage;

namespace {

constexpr const char* kStarImage = "star";
constexpr const char* kHintSound = "show_hint";
constexpr int kSolvePasses = 16;

bool isPassage(const CSpyItem& item)
{
    const std::string kind = item.GetClassName();
    return kind == CSpyItemDoor::GetClassStaticName() || kind == CSpyItemZoomRoom::GetClassStaticName();
}

} // namespace

CBaseRoomBase::HintStarRing CBaseRoomBase::MakeHintStarRing(
    aVector2 position, aVector2 halfSize, u16 width, u16 height, u16 starWidth, u16 starHeight, float time)
{
    HintStarRing ring;
    const float dx = std::min(halfSize.x, static_cast<float>(width) - halfSize.x);
    const float dy = std::min(halfSize.y, static_cast<float>(height) - halfSize.y);
    ring.radius = std::max(std::sqrt(dx * dx + dy * dy), kHintMinRadius);
    // The star's centre on the item's centre.
    ring.centre = {position.x - static_cast<float>(starWidth / 2) + halfSize.x,
        position.y - static_cast<float>(starHeight / 2) + halfSize.y};

    float strength = 1.0f;
    if (time < kHintFadeIn)
        strength = time / kHintFadeIn;
    else if (time >= kHintFadeOutFrom)
        strength = (kHintSeconds - time) / (kHintSeconds - kHintFadeOutFrom);
    u32 alpha = 255;
    if (strength <= 0)
        alpha = 0;
    else if (strength < 1)
        alpha = static_cast<u32>(static_cast<i32>(strength * 255.0f + 0.5f)) & 0xFF;
    ring.colour = (alpha << 24) | 0x00FFFFFF;

    // One star more for every further 10 pixels of radius.
    ring.count = static_cast<int>((ring.radius - kHintMinRadius) * 0.1f + 9.0f);
    ring.step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(ring.count);
    return ring;
}

void CBaseRoomBase::DrawHintStar()
{
    if (!m_hintItem)
        return;
    aImageManager* images = m_services.scene.resources.GetImageManager();
    // ShowHint asked for the star once, so a missing one is logged once per hint.
    if (!images || !images->HasImage(kStarImage))
        return;
    const aImage* star = images->GetImage(kStarImage);
    const HintStarRing ring = MakeHintStarRing(m_hintItem->GetPosition(), m_hintItem->GetHalfSize(),
        m_hintItem->GetWidth(), m_hintItem->GetHeight(), star->width(), star->height(), m_hintTime);
    // The ring turns at one radian a second; each star keeps its bearing to the ring.
    for (int i = 0; i < ring.count; ++i) {
        const float angle = m_hintTime + static_cast<float>(i) * ring.step;
        star->drawAt(ring.centre.x + ring.radius * std::cos(angle), ring.centre.y + ring.radius * std::sin(angle),
            ring.colour, nullptr, std::numbers::pi_v<float> - angle);
    }
}

void CBaseRoomBase::ShowHint()
{
    if (m_itemsToFind.empty())
        return;
    // Every item still to find is shown once before any is shown again.
    std::vector<const std::string*> candidates;
    for (const std::string& name : m_itemsToFind)
        if (!m_hintedItems.count(name))
            candidates.push_back(&name);
    std::string name;
    if (!candidates.empty()) {
        name = *candidates[static_cast<std::size_t>(random_int()) % candidates.size()];
    } else {
        m_hintedItems.clear();
        name = m_itemsToFind[static_cast<std::size_t>(random_int()) % m_itemsToFind.size()];
    }
    m_hintedItems.insert(name);

    // A hint asked for while another runs takes its place; the old item stops flashing.
    if (m_hintItem)
        m_hintItem->SetFlashMode(CSpyItem::FlashNone);
    m_hintItem = GetItem(name);
    m_hintTime = 0;
    if (m_hintItem) {
        m_hintItem->SetFlashMode(CSpyItem::FlashRapid);
        if (aImageManager* images = m_services.scene.resources.GetImageManager(); images && !images->HasImage(kStarImage))
            images->GetImage(kStarImage);
    }
    if (aSound* sound = GetSound(kHintSound))
        sound->play();
}

bool CBaseRoomBase::CanShowHint() { return !m_itemsToFind.empty() && !m_hintItem; }

void CBaseRoomBase::UpdateTasks()
{
    m_personage = currentPersonage(m_personagesManager, m_personage);
    if (m_personage) {
        m_personage->EnterRoom(m_name);
        if (m_playGui) {
            CPersonage::CRoomInfo* room = m_personage->GetRoomInfo();
            m_playGui->panel.SetRoomTaskText(m_personage->GetRoomTask(), room ? &room->taskList : nullptr, m_name);
            CPersonage::CRoomInfo* optional = m_personage->GetOptionalRoomInfo();
            m_playGui->panel.SetOptionalTaskText(
                m_personage->GetOptionalRoomTask(), optional ? &optional->taskList : nullptr, m_name);
        }
        // A door opens only for a personage whose script uses it on itself.
        for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
            CSpyItem* item = m_items.GetAt(i);
            m_personage->SetFocusedItem(item->GetName());
            if (isPassage(*item))
                item->SetDisabled(!m_personage->IsFocusedItemSelfUse());
        }
    }
    BuildItemsToFind();
}

void CBaseRoomBase::BuildItemsToFind()
{
    m_itemsToFind.clear();
    CPersonage* personage = currentPersonage(m_personagesManager, m_personage);
    CPersonage::CRoomInfo* room = personage ? personage->GetRoomInfo() : nullptr;
    if (!room)
        return;
    for (const CFindItemsGroup& group : room->taskList) {
        if (group.remaining == 0)
            continue;
        for (const CFindItem& entry : group.items) {
            if (entry.found || !m_items.HasItem(entry.name))
                continue;
            const CSpyItem* item = m_items.GetItem(entry.name);
            if (item->IsVisible() && !item->IsDisabled())
                m_itemsToFind.push_back(entry.name);
        }
    }
}

void CBaseRoomBase::Solve()
{
    CPersonage* personage = currentPersonage(m_personagesManager, m_personage);
    if (m_state == kRoomEntered && personage) {
        // An item is clicked at most once per call; every pass that makes progress starts
        // over from the first item, as a click or a use may have changed what the others do.
        std::set<const CSpyItem*> clicked;
        for (int pass = 0; pass < kSolvePasses; ++pass) {
            bool progress = false;
            for (std::size_t i = 0; i < m_items.GetCount() && !progress; ++i) {
                CSpyItem* item = m_items.GetAt(i);
                item->Update(0);
                personage->SetFocusedItem(item->GetName());
                if (!item->IsVisible())
                    continue;

                if (personage->IsFocusedItemUsable()) {
                    PickItem(item, false);
                    personage->OnPickFocusedItem();
                    PutPickedItemToInventory();
                }

                if (!clicked.count(item) && personage->IsFocusedItemSelfUse() && !isPassage(*item) && item->OnClick()) {
                    clicked.insert(item);
                    personage->OnClickAtFocusedItem();
                    progress = true;
                    continue;
                }

                const std::string used = item->GetUsedItem();
                if (used.empty() || !(personage->GetUseTarget(used) == item->GetItemRef()))
                    continue;
                CInventory& inventory = personage->GetInventory();
                if (!inventory.HasItem(used))
                    continue;
                CSpyItem* usedItem = inventory.RemoveItem(used);
                item->ApplyItem(used);
                personage->OnUseInventoryItemToFocusedItem(used);
                if (usedItem && usedItem->IsNotVanishOnApply())
                    inventory.AddItem(usedItem);
                progress = true;
            }
            if (!progress)
                break;
        }
    }
    UpdateTasks();
}

aSound* CBaseRoomBase::GetSound(const std::string& name)
{
    aSoundManager* sounds = m_services.scene.resources.GetSoundManager();
    if (!sounds)
        return nullptr;
    if (sounds->HasSound(name, m_name))
        return sounds->GetSound(name, m_name);
    if (sounds->HasSound(name))
        return sounds->GetSound(name);
    return nullptr;
}

aSound* CBaseRoomBase::GetSoundByKey(const aOptionsFile& ini, const std::string& key)
{
    if (!ini.isKeyExist(key))
        return nullptr;
    aSoundManager* sounds = m_services.scene.resources.GetSoundManager();
    if (!sounds)
        return nullptr;
    const std::string name = ini.getKey(key);
    if (sounds->HasSound(name, m_name))
        return sounds->GetSound(name, m_name);
    return sounds->GetSound(name);
}

void CBaseRoomBase::StopSounds()
{
    m_ambient.stop();
    if (m_soundOnEntry && m_soundOnEntry->isPlaying())
        m_soundOnEntry->stop();
}
