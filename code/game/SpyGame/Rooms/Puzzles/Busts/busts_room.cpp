#include "spygame/puzzles/busts_room.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_object.h"

#include <algorithm>

namespace {

// Each emitter goes on as if it had been running this long when the room resets.
constexpr float kEmitterRunAhead = 100.0f;
// The preview of a carried object on the item that takes it.
constexpr u32 kPreviewColour = 0xA0FFFFFF;

std::vector<std::string> listOf(aOptionsFile& ini, const std::string& section, const std::string& key)
{
    std::vector<std::string> names;
    if (ini.selectSection(section) && ini.isKeyExist(key))
        split_string_to_list(names, ini.getKey(key));
    return names;
}

} // namespace

cBustsRoom::cBustsRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
}

cBustsRoom::~cBustsRoom() = default;

std::string cBustsRoom::GetClassName() const { return GetClassStaticName(); }

std::vector<CSpyItem*> cBustsRoom::ItemsOf(const std::vector<std::string>& names)
{
    std::vector<CSpyItem*> items;
    for (const std::string& name : names)
        if (CSpyItem* item = FindItem(name))
            items.push_back(item);
    return items;
}

aParticleSystem* cBustsRoom::EmitterOf(CSpyItem* item)
{
    CSpyObject* object = item->GetMainObject();
    aParticleSystem* system = object ? object->GetParticleSystem() : nullptr;
    if (!system)
        LogOnce("Item '" + item->GetName() + "' has no particle emitter");
    return system;
}

void cBustsRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);

    // Only the listed objects the room has are watched and given hot spots.
    m_returnNames.clear();
    for (CSpyItem* item : ItemsOf(listOf(m_roomIni, "Options", "cursorItemsToHideIfBadUse")))
        m_returnNames.push_back(item->GetName());
    HeldNumbers numbers = Numbers();
    load_hot_spots(m_roomIni, *this, m_returnNames, m_hotSpots, &numbers, OffsetXRange(), OffsetYRange());
    m_restart = ItemsOf(listOf(m_roomIni, "Anim", "restartAnim"));
    m_emitters = ItemsOf(listOf(m_roomIni, "Anim", "killEmiter"));
    m_winItems = ItemsOf(listOf(m_roomExtIni, "Options", "winItems"));

    m_returnSound = nullptr;
    if (m_roomIni.selectSection("Sounds") && m_roomIni.isKeyExist("OnReturn"))
        m_returnSound = FindSound(m_roomIni.getKey("OnReturn"));
    m_looped = cLoopedSounds();
    m_looped.Load(m_roomIni, *this);
}

void cBustsRoom::Unload()
{
    m_looped.Reset();
    CPuzzleRoom::Unload();
    m_returnNames.clear();
    m_restart.clear();
    m_emitters.clear();
    m_winItems.clear();
    m_hotSpots.clear();
    m_returnSound = nullptr;
    m_looped = cLoopedSounds();
}

void cBustsRoom::Reset()
{
    CRoomBase::Reset();
    // Pairwise: lives kept by an older list (or record) longer or shorter than this one are cut.
    for (std::size_t i = 0; i < m_savedLives.size() && i < m_emitters.size(); ++i)
        if (aParticleSystem* system = EmitterOf(m_emitters[i]))
            system->params.emitterLife = m_savedLives[i];
    for (CSpyItem* item : m_emitters) {
        item->RestartAnimation(false);
        item->Update(kEmitterRunAhead);
    }
    m_looped.Reset();
    m_completed = false;
}

void cBustsRoom::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CPuzzleRoom::Enter(investigationName, itemToPass);
    m_looped.Resume();
}

RoomState cBustsRoom::Update(float seconds, bool paused)
{
    m_looped.Update();
    return CBaseRoomBase::Update(seconds, paused);
}

void cBustsRoom::StopSounds()
{
    CBaseRoomBase::StopSounds();
    m_looped.Pause();
}

void cBustsRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    if (offset && item) {
        CPuzzleRoom::SetItemOnCursor(item, view, offset);
        return;
    }
    const aVector2 hotSpot = hot_spot_of(m_hotSpots, item);
    CPuzzleRoom::SetItemOnCursor(item, view, &hotSpot);
}

void cBustsRoom::DrawCursorItem()
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const bool viewShown = m_cursorView && IsInRoomRect(mouseX, mouseY);
    if (!IsActive() || !m_cursorItem || viewShown || !m_cursorOffset) {
        CPuzzleRoom::DrawCursorItem();
        return;
    }
    // The carried icon hangs from the mouse by its hot spot.
    const aVector2 at = m_cursorItem->GetPosition();
    m_cursorItem->SetPosition(at.x - m_cursorOffset->x, at.y - m_cursorOffset->y, false);
    m_cursorItem->DrawIcon();
    m_cursorItem->SetPosition(at.x, at.y, false);
}

void cBustsRoom::DrawItems()
{
    CPuzzleRoom::DrawItems();
    CSpyItem* carried = m_cursorItem;
    CSpyItem* target = m_hoveredItem;
    if (!carried || !target || m_cursorView || !has_hot_spot(m_hotSpots, carried))
        return;
    CPersonage* personage = Personage();
    if (!personage || personage->GetUseTarget(carried->GetName()).IsEmpty() || target->GetUsedItem().empty())
        return;
    const aVector2 at = carried->GetPosition();
    const u32 colour = carried->GetColor();
    const aVector2 onto = target->GetPosition();
    carried->SetPosition(onto.x, onto.y, false);
    carried->SetColor(kPreviewColour, false);
    carried->DrawIcon();
    carried->SetColor(colour, false);
    carried->SetPosition(at.x, at.y, false);
}

void cBustsRoom::OnUseCursorItem(float seconds)
{
    CSpyItem* carried = m_cursorItem;
    const bool listed
        = carried && std::find(m_returnNames.begin(), m_returnNames.end(), carried->GetName()) != m_returnNames.end();
    CPuzzleRoom::OnUseCursorItem(seconds);
    if (!listed || ButtonState(0) != 2)
        return;
    if (m_cursorItem == carried) {
        SetItemOnCursor(nullptr, nullptr, nullptr);
        if (!ReturnToInventory(carried)) {
            const aVector2 home = carried->GetInitialPosition();
            carried->SetPosition(home.x + m_offset.x, home.y + m_offset.y, false);
            carried->SetShadowFollows(true);
            carried->SetVisible(true);
        }
        PlayOnce(m_returnSound);
        return;
    }
    if (!m_cursorItem && carried->IsVisible())
        return;
    // Used up: the puzzle ends. The lives are taken only the first time, so that a second end
    // keeps the values the emitters had before any end stopped them.
    if (m_savedLives.empty())
        for (CSpyItem* item : m_emitters) {
            aParticleSystem* system = EmitterOf(item);
            // An item without an emitter keeps its place in the pairs with a stopped life.
            m_savedLives.push_back(system ? system->params.emitterLife : 0.0f);
        }
    ApplyEnd();
    m_completed = true;
}

void cBustsRoom::ApplyEnd()
{
    for (CSpyItem* item : m_restart)
        item->RestartAnimation(false);
    for (CSpyItem* item : m_emitters) {
        item->RestartAnimation(false);
        if (aParticleSystem* system = EmitterOf(item))
            system->params.emitterLife = 0;
    }
}

void cBustsRoom::Solve()
{
    for (CSpyItem* item : m_winItems)
        item->SetVisible(true);
    CRoomBase::Solve();
}

void cBustsRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    out.writeU8(m_completed ? 1 : 0);
    out.writeU32(static_cast<u32>(m_savedLives.size()));
    for (float life : m_savedLives)
        out.writeFloat(life);
    CRoomBase::SaveSelf(system, out);
}

bool cBustsRoom::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    u8 done = 0;
    u32 count = 0;
    if (!in.readU8(done) || !in.readCount(count, 4))
        return false;
    std::vector<float> lives(count);
    for (float& life : lives)
        if (!in.readFloat(life))
            return false;
    // The game room's record refuses itself whole; only then do the own fields take, the end
    // too: applied before that record had read, a record cut in it would leave the flames out
    // and the animations restarted in a room that is not done. The game room's record touches
    // neither.
    if (!CRoomBase::LoadSelf(system, in))
        return false;
    m_savedLives = std::move(lives);
    m_completed = done != 0;
    // Continued after the end: the scene as the end left it, without its sounds.
    if (m_completed)
        ApplyEnd();
    return true;
}

bool cBustsRoom::IsRecordTailWhole(aByteReader&) { return true; }

// ---------------------------------------------------------------------------------------------
// cRoomParlor

cRoomParlor::cRoomParlor(const CRoomServices& services)
    : cBustsRoom(services)
{
}

cRoomParlor::~cRoomParlor() = default;

std::string cRoomParlor::GetClassName() const { return GetClassStaticName(); }

void cRoomParlor::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    cBustsRoom::Init(dockets, cards);
    if (m_roomIni.selectSection("userItem") && m_roomIni.isKeyExist("item"))
        m_hiddenItem = m_roomIni.getKey("item");
}

void cRoomParlor::DrawItems()
{
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item->GetName() != m_hiddenItem)
            item->Draw();
    }
}
