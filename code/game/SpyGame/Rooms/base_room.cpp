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
    if (!in.readU8(reserved) || !in.readU8(inventory) || !in.readU8(solve))
        return false;
    m_reservedFlag = reserved != 0;
    m_inventoryEnabled = inventory != 0;
    m_solveEnabled = solve != 0;
    return true;
}

void CRoomPropertys::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU8(m_reservedFlag ? 1 : 0);
    out.writeU8(m_inventoryEnabled ? 1 : 0);
    out.writeU8(m_solveEnabled ? 1 : 0);
}

CBaseRoomBase::CBaseRoomBase(const CRoomServices& services)
    : m_services(services)
    , m_items(m_services.scene)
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

std::string CBaseRoomBase::GetName() const { return m_name; }

i32 CBaseRoomBase::GetState() const { return m_state; }

CRoomPropertys* CBaseRoomBase::GetProperties() { return &m_properties; }

aVector2 CBaseRoomBase::GetOffset() const { return m_offset; }

u16 CBaseRoomBase::GetWidth() const
{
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

CSpyItem* CBaseRoomBase::GetPickedItem() { return m_state == kRoomPickDone ? m_pickedItem : nullptr; }

bool CBaseRoomBase::IsActive() const { return m_state >= kRoomDoorClicked && m_state <= kRoomEntered; }

void CBaseRoomBase::DrawItems() { m_items.DrawAll(); }

