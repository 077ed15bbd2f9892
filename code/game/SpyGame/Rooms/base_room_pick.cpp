// Picking: an item taken by the player pops and fades where it stood while two particle trails
// carry it along a curve to the personage's inventory strip; then it counts as picked and the
// investigation decides where it goes (PutPickedItemToInventory for the inventory, a docket or
// a card). Also the automatic picks, the picks onto the cursor and the puzzles' check of items
// put back in place.
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

// A pick's clock starts here and grows this much per second of play.
constexpr float kPickStart = 1.0f;
constexpr float kPickRate = 1.3f;
// The item fades from kFadeStart to kTrailStart; the burst moves from kFadeStart, the trails
// set off at kTrailStart.
constexpr float kFadeStart = 2.0f;
constexpr float kTrailStart = 3.0f;
// Pixels per second along the path.
constexpr float kTrailSpeed = 1000.0f;

// The use target that sends an item nowhere.
constexpr const char* kNoTarget = "NONE";


aVector2 centreOf(const CSpyItem& item)
{
    const aVector2 position = item.GetPosition();
    const aVector2 half = item.GetHalfSize();
    return {position.x + half.x, position.y + half.y};
}

// A silent copy of a shared prototype; null when the hub lacks it (the hub logs it).
std::shared_ptr<aParticleSystem> silentCopy(CResManager& hub, const char* name)
{
    const aParticleSystem* prototype = hub.GetParticle(name, "");
    if (!prototype)
        return nullptr;
    auto copy = std::make_shared<aParticleSystem>(*prototype);
    copy->killAll();
    return copy;
}

// The pop: 125 % at time 1.25, 75 % at 1.75, then growing with the time.
float popFactor(float time)
{
    if (time <= 1.25f)
        return time;
    if (time <= 1.75f)
        return (1.75f - time) + 0.75f;
    return time - 1.0f;
}

// One coordinate of a control point: between one and two thirds of the way from the target
// back to from.
float controlCoordinate(float target, float from)
{
    const float d = (from - target) / 3.0f;
    const float r = static_cast<float>(random_int()) / 32767.0f;
    return std::trunc(target + d + r * d);
}

} // namespace

bool CBaseRoomBase::PickItem(CSpyItem* item, bool animate)
{
    if (m_state != kRoomEntered || !item)
        return false;
    const bool inventoryItem = item->IsInventoryItem();
    const bool iSpyItem = item->IsISpyItem();
    if (!inventoryItem && !iSpyItem)
        return false;

    CPersonage* personage = CurrentPersonage();
    std::string clickUse, about;
    if (personage) {
        personage->SetFocusedItem(item->GetName());
        clickUse = personage->GetFocusedItemClickUse();
        about = personage->GetFocusedItemAbout();
    }

    const bool flies = iSpyItem || animate;
    if (!flies) {
        m_pickedItem = item;
        if (personage)
            personage->OnPickFocusedItem();
        m_state = kRoomPickDone;
    } else {
        FlyingPick pick;
        pick.item = item;
        pick.time = kPickStart;
        item->SetVisible(false);
        item->SetShadowFollows(false);
        if (m_hintItem == item) {
            // The hint ends with the pick, flash and stars alike.
            item->SetFlashMode(CSpyItem::FlashNone);
            m_hintItem = nullptr;
        }

        const bool trails = personage && inventoryItem && animate
            && personage->GetUseTarget(item->GetName()).item != kNoTarget;
        if (trails) {
            CResManager& hub = m_services.scene.resources;
            pick.trail1 = silentCopy(hub, "PickAnim1");
            pick.trail2 = silentCopy(hub, "PickAnim2");
            pick.burst = silentCopy(hub, "PickAnim4");
            // All three or none.
            if (!pick.trail1 || !pick.trail2 || !pick.burst) {
                pick.trail1.reset();
                pick.trail2.reset();
                pick.burst.reset();
            }
        }
        if (pick.burst) {
            const aRect16 area = personage->GetInventory().GetInventoryArea();
            const float targetX = area.x + area.width * 0.5f;
            const float targetY = area.y + area.height * 0.5f;
            const aVector2 from = item->GetPosition();
            // The draws in this order: P1 x, P1 y, P2 x, P2 y.
            const float p1x = controlCoordinate(targetX, from.x);
            const float p1y = controlCoordinate(targetY, from.y);
            const float p2x = controlCoordinate(targetX, p1x);
            const float p2y = controlCoordinate(targetY, p1y);
            pick.path.setType(aTrajectory::Bezier);
            pick.path.addNode(std::trunc(from.x), std::trunc(from.y));
            pick.path.addNode(p1x, p1y);
            pick.path.addNode(p2x, p2y);
            pick.path.addNode(std::trunc(targetX), std::trunc(targetY));
            const aVector2 centre = centreOf(*item);
            pick.burst->fire(centre.x, centre.y);
            pick.path.start();
        }
        m_flyingPicks.push_back(std::move(pick));

        if (inventoryItem) {
            m_pickedItem = item;
            item->StartMagicStars(false);
            // Only a description waits for the investigation: the player watches it arrive.
            if (clickUse.empty() && !about.empty()) {
                SetPanelBlocked(true);
                m_state = kRoomPickFlying;
            }
        }
    }

    if (item->GetSoundOnPick()) {
        PlayOnce(item->GetSoundOnPick());
    } else {
        if (iSpyItem)
            PlayOnce(m_soundClickGood);
        if (inventoryItem) {
            aSound* sound = m_soundPickQuestItem;
            if (clickUse == "INVDOCKET" || clickUse == "EVIDENCE")
                sound = m_soundFoundClue;
            else if (clickUse == "INVCARD")
                sound = m_soundFoundClueCard;
            PlayOnce(sound ? sound : m_soundPickQuestItem);
        }
    }

    m_mouseSharedOutside = true;
    m_mouseSharedInside = true;
    BuildItemsToFind();
    return true;
}

void CBaseRoomBase::StepFlyingPicks(float seconds)
{
    for (auto it = m_flyingPicks.begin(); it != m_flyingPicks.end();) {
        FlyingPick& pick = *it;
        CSpyItem* item = pick.item;
        pick.time += seconds * kPickRate;

        bool done = true;
        if (pick.burst) {
            done = false;
            if (pick.time > kFadeStart)
                pick.burst->update(seconds);
            if (pick.time > kTrailStart) {
                item->SetColor(item->GetInitialColor(), false);
                // One step of the frame's whole distance: the follower stops on the last point.
                const i32 moved = pick.path.move(kTrailSpeed * seconds);
                done = moved == aTrajectory::ReachedEnd || moved == aTrajectory::NotMoving;
                pick.trail1->update(seconds);
                pick.trail2->update(seconds);
                if (done) {
                    // The pick ends with the path, whether the trails still show particles or
                    // not: a trail without live particles must not hold the room up.
                    pick.trail1->params.emitterLife = 0;
                    pick.trail2->params.emitterLife = 0;
                    pick.trail1->stop();
                    pick.trail2->stop();
                } else {
                    float x = 0, y = 0;
                    pick.path.getPosition(&x, &y, nullptr);
                    pick.trail1->fire(x, y);
                    pick.trail2->fire(x, y);
                }
            }
        }

        if (pick.time >= kFadeStart) {
            const float initialAlpha = static_cast<float>(item->GetInitialColor() >> 24);
            const int alpha = std::max(0, static_cast<int>(initialAlpha * (kTrailStart - pick.time)));
            item->SetColor((item->GetColor() & 0x00FFFFFFu) | (static_cast<u32>(alpha) & 0xFFu) << 24, false);
        }

        if (done && pick.time > kTrailStart && EndFlyingPick(pick))
            it = m_flyingPicks.erase(it);
        else
            ++it;
    }
}

bool CBaseRoomBase::EndFlyingPick(FlyingPick& pick)
{
    CSpyItem* item = pick.item;
    // The investigation takes one pick done at a time: a second inventory item arriving in
    // the meantime would overwrite the first, which would then be lost for good.
    const bool inventoryItem = item->IsInventoryItem();
    if (inventoryItem && m_state != kRoomEntered && m_state != kRoomPickFlying)
        return false;
    if (CPersonage* personage = CurrentPersonage()) {
        personage->SetFocusedItem(item->GetName());
        personage->OnPickFocusedItem();
    }
    if (inventoryItem) {
        m_state = kRoomPickDone;
        m_pickedItem = item;
        item->SetColor(item->GetInitialColor(), false);
        SetPanelBlocked(false);
    } else {
        item->SetInInventory(true);
    }
    return true;
}

void CBaseRoomBase::DrawFlyingPicks()
{
    for (const FlyingPick& pick : m_flyingPicks) {
        if (pick.time >= kTrailStart)
            continue;
        CSpyItem* item = pick.item;
        const aVector2 scale = item->GetScale();
        const float k = popFactor(pick.time);
        const aVector2 position = item->GetPosition();
        item->SetVisible(true);
        item->SetScale({scale.x * k, scale.y * k}, true, false);
        item->Draw();
        item->SetScale(scale, true, false);
        item->SetPosition(position.x, position.y, false);
        item->SetVisible(false);
    }
}

void CBaseRoomBase::DrawPickEffects()
{
    for (const FlyingPick& pick : m_flyingPicks)
        for (aParticleSystem* system : {pick.trail1.get(), pick.trail2.get(), pick.burst.get()})
            if (system)
                system->render();
    if (m_pickAnim3)
        m_pickAnim3->render();
}

void CBaseRoomBase::PutPickedItemToInventory()
{
    if (m_state != kRoomPickDone)
        return;
    if (!m_pickedItem) {
        a_log("CBaseRoomBase::PutPickedItemToInventory(). No picked item in room '%s'.", m_name.c_str());
        m_state = kRoomEntered;
        return;
    }
    CSpyItem* item = m_pickedItem;
    item->SetInInventory(true);
    CPersonage* personage = CurrentPersonage();
    const std::string clickUse = personage ? personage->GetItemClickUse(item->GetItemRef()) : std::string();

    if (m_docketsRoom && (clickUse == "INVDOCKET" || clickUse == "INVDOCKET_NOSHOW")) {
        const std::string value = personage ? personage->GetItemAbout(item->GetItemRef()) : std::string();
        if (!m_docketsRoom->OpenNewCard(item->GetName(), m_investigationName, value))
            a_log("CBaseRoomBase::PutPickedItemToInventory(). Not open investigation card '%s'.", item->GetName().c_str());
    }
    if (m_cardsRoom && clickUse == "INVCARD") {
        if (!m_cardsRoom->OpenNewCard(item->GetName(), m_investigationName))
            a_log("CBaseRoomBase::PutPickedItemToInventory(). Not open investigation card '%s'.", item->GetName().c_str());
    } else if (personage && personage->GetUseTarget(item->GetName()).item != kNoTarget) {
        personage->GetInventory().AddItem(item);
        if (m_pickAnim3) {
            // The item lies in its inventory cell by now.
            const aVector2 centre = centreOf(*item);
            m_pickAnim3->fire(centre.x, centre.y);
        }
    }
    m_state = kRoomEntered;
}

bool CBaseRoomBase::PickAutoItem()
{
    if (m_state != kRoomEntered)
        return false;
    CPersonage* personage = CurrentPersonage();
    if (!personage)
        return false;
    for (m_items.First(); !m_items.IsEnd(); m_items.Next()) {
        CSpyItem* item = m_items.Current();
        if (!item->IsAutoPickable())
            continue;
        personage->SetFocusedItem(item->GetName());
        if (personage->IsFocusedItemUsable())
            return PickItem(item, false);
    }
    return false;
}

bool CBaseRoomBase::PickItemToCursor(CSpyItem* item)
{
    if (m_state != kRoomEntered || !item || !item->IsCursorItem())
        return false;
    if (CPersonage* personage = CurrentPersonage()) {
        personage->SetFocusedItem(item->GetName());
        personage->OnPickFocusedItem();
    }
    PlayOnce(item->GetSoundOnPick() ? item->GetSoundOnPick() : m_soundPickToCursor);
    item->SetVisible(false);
    item->SetShadowFollows(false);
    item->StartMagicStars(false);
    SetItemOnCursor(item, nullptr, nullptr);
    if (m_hintItem == item) {
        item->SetFlashMode(CSpyItem::FlashNone);
        m_hintItem = nullptr;
    }
    return true;
}

bool CBaseRoomBase::CheckItemsFoundInOrigPlace(const std::string& group)
{
    const CSpyItemManager::ItemQueue* listItems = m_items.GetGroup(group);
    if (!listItems) {
        a_log("%s: %s %s", "CBaseRoomBase::CheckItemsFoundInOrigPlace", "&listItems != NULL",
            a_source_location(__FILE__, __LINE__));
        // A group that is not there is not in place: a puzzle that asks counts as unsolved.
        return false;
    }
    for (const CSpyItem* item : *listItems) {
        const aVector2 start = item->GetInitialPosition();
        const aVector2 now = item->GetPosition();
        if (start.x + m_offset.x != now.x || start.y + m_offset.y != now.y)
            return false;
    }
    return true;
}
