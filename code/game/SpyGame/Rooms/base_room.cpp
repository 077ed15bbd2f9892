/*
 * Keeps a room's saved flags and items, puts the room on and off screen, and answers for its size,
 * items and sounds. m_state ties this together: Enter sets it to kRoomEntered, Leave sets it back
 * to kRoomIdle, and the getters for a target or a picked item answer only in the one state that
 * fits them. Asking for a target also leaves the room, so the answer comes once per click. Sounds
 * are looked up under the room's own name first.
 */
#include "spygame/rooms/base_room.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

bool CRoomPropertys::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    u8 reserved = 0;
    u8 inventory = 0;
    u8 solve = 0;
    // The three bytes come in the order SaveSelf writes them. They go into locals first, so a read
    // that fails halfway leaves the flags as they were.
    if (!in.readU8(reserved) || !in.readU8(inventory) || !in.readU8(solve))
        return false;
    m_reservedFlag = reserved != 0;
    m_inventoryEnabled = inventory != 0;
    m_solveEnabled = solve != 0;
    return true;
}

void CRoomPropertys::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    // Order and width must match LoadSelf: swapping two lines here alone would swap the flags when
    // a save is read back.
    out.writeU8(m_reservedFlag ? 1 : 0);
    out.writeU8(m_inventoryEnabled ? 1 : 0);
    out.writeU8(m_solveEnabled ? 1 : 0);
}

CBaseRoomBase::CBaseRoomBase(const CRoomServices& services)
    : m_items(services.scene)
    , m_services(services)
{
}

CBaseRoomBase::~CBaseRoomBase()
{
    // Room classes are gone by now: only what the contract loaded is left to let go of.
    CBaseRoomBase::Unload();
}



void CBaseRoomBase::SaveChildren(SaveLoadSystem& system) { system.SaveEntity(m_items); }

void CBaseRoomBase::LoadChildren(SaveLoadSystem& system) { system.LoadEntity(m_items); }

std::string CBaseRoomBase::GetClassName() const { return GetClassStaticName(); }

void CBaseRoomBase::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    // A room already on screen may be entered again, which drops a pending door click by setting
    // the state anew. A state that is neither active nor idle refuses the call, and nothing
    // changes.
    if (!IsActive() && m_state != kRoomIdle)
        return;
    m_ambient.start();
    m_investigationName = investigationName;
    m_itemToPass = itemToPass;
    // A quick way out and back in does not start the entry sound over.
    if (m_soundOnEntry && !m_soundOnEntry->isPlaying())
        m_soundOnEntry->play();
    m_state = kRoomEntered;
}

void CBaseRoomBase::Leave()
{
    // A second call in a row does nothing, because the first one ends in kRoomIdle.
    if (!IsActive())
        return;
    StopSounds();
    if (m_hintItem) {
        m_hintItem->SetFlashMode(CSpyItem::FlashNone);
        m_hintItem = nullptr;
    }
    // What the last pick fired dies out at once.
    if (m_pickAnim3) {
        m_pickAnim3->update(10.0f);
        m_pickAnim3->stop();
    }
    m_state = kRoomIdle;
}

CSpyItem* CBaseRoomBase::GetItemToPass() { return nullptr; }

std::string CBaseRoomBase::GetName() const { return m_name; }

i32 CBaseRoomBase::GetState() const { return m_state; }

CRoomPropertys* CBaseRoomBase::GetProperties() { return &m_properties; }

aVector2 CBaseRoomBase::GetOffset() const { return m_offset; }

u16 CBaseRoomBase::GetWidth() const
{
    // Adding 0.5 before the cast rounds to the nearest pixel: a width of 1023 at scale 0.5 gives
    // 511.5, then 512. Without a background the size is 0. The scaled size must fit in 16 bits.
    return m_background ? static_cast<u16>(static_cast<float>(m_background->width()) * m_scale.x + 0.5f) : 0;
}

u16 CBaseRoomBase::GetHeight() const
{
    return m_background ? static_cast<u16>(static_cast<float>(m_background->height()) * m_scale.y + 0.5f) : 0;
}

aVector2 CBaseRoomBase::GetScale() const { return m_scale; }

CSpyItemManager* CBaseRoomBase::GetItemManager() { return &m_items; }

CSpyItem* CBaseRoomBase::GetItem(const std::string& name) { return m_items.GetItem(name); }

CSpyItem* CBaseRoomBase::GetItemOnCursor() { return m_cursorItem; }

std::string CBaseRoomBase::GetDoorTarget()
{
    if (m_state != kRoomDoorClicked)
        return {};
    // Leave resets the state but not m_doorTarget, so the name can still be returned after it. A
    // second call finds kRoomIdle and gets an empty string.
    Leave();
    return m_doorTarget;
}

std::string CBaseRoomBase::GetZoomRoomTarget()
{
    // Shares m_doorTarget with GetDoorTarget; the state alone tells which of the two getters may
    // hand it out.
    if (m_state != kRoomZoomRoomClicked)
        return {};
    Leave();
    return m_doorTarget;
}

// m_pickedItem may still hold an older pick, so it is shown only while the state says a pick is
// done.
CSpyItem* CBaseRoomBase::GetPickedItem() { return m_state == kRoomPickDone ? m_pickedItem : nullptr; }

// Relies on the numeric order of the states: one added between these two counts as active at once,
// in Enter and Leave too.
bool CBaseRoomBase::IsActive() const { return m_state >= kRoomDoorClicked && m_state <= kRoomEntered; }

void CBaseRoomBase::DrawItems() { m_items.DrawAll(); }

aSound* CBaseRoomBase::GetSound(const std::string& name)
{
    aSoundManager* sounds = m_services.scene.resources.GetSoundManager();
    if (!sounds)
        return nullptr;
    // The room's own sound wins over a shared one of the same name; with neither, the caller gets
    // null.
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
    // Unlike GetSound, this last lookup has no HasSound test before it, so a name the manager does
    // not have is still passed on to it.
    return sounds->GetSound(name);
}

void CBaseRoomBase::StopSounds()
{
    m_ambient.stop();
    if (m_soundOnEntry && m_soundOnEntry->isPlaying())
        m_soundOnEntry->stop();
}

// The room in play (its frame and mouse, picks, doors, hints, tasks and solving, drawing and
// geometry) is not built yet: these keep the contract's shape and change nothing.

RoomState CBaseRoomBase::Update(float, bool) { return static_cast<RoomState>(m_state); }
void CBaseRoomBase::DrawCursorItem() {}
CSpyItem* CBaseRoomBase::GetItemAt(i32, i32) { return nullptr; }
void CBaseRoomBase::SetItemOnCursor(CSpyItem*, CSpyItem*, const aVector2*) {}
void CBaseRoomBase::PutPickedItemToInventory() {}
void CBaseRoomBase::ShowHint() {}
void CBaseRoomBase::UpdateTasks() {}
void CBaseRoomBase::Solve() {}
bool CBaseRoomBase::CanShowHint() { return false; }
bool CBaseRoomBase::CheckItemsFoundInOrigPlace(const std::string&) { return false; }
void CBaseRoomBase::OnUseCursorItem(float) {}
bool CBaseRoomBase::ApplyCursorItem() { return false; }
void CBaseRoomBase::OnMouse(float) {}
bool CBaseRoomBase::UseDoor() { return false; }
bool CBaseRoomBase::PickItem(CSpyItem*, bool) { return false; }
bool CBaseRoomBase::PickItemToCursor(CSpyItem*) { return false; }
void CBaseRoomBase::UpdateCursorItem(float) {}
void CBaseRoomBase::ShowMessage(const std::string&) {}
bool CBaseRoomBase::PickAutoItem() { return false; }
void CBaseRoomBase::BuildItemsToFind() {}
