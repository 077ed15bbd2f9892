/*
 * Carries the life cycle that puzzle rooms share on top of the base room and leaves the puzzle
 * itself to hooks. Reset puts the room back and calls ResetPuzzle, the first successful Enter
 * after it builds the start state, and Solve or Complete ends the puzzle. Loading runs in two
 * steps, ReadOwnFields and then ApplyOwnFields, so that a record which breaks off changes none of
 * the derived room's live fields. The remaining helpers look up items, sounds and particles or
 * read settings, and many of them log a given problem once per room and carry on with null or a
 * fallback.
 */
#include "spygame/puzzles/puzzle_room.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <cmath>

CPuzzleRoom::CPuzzleRoom(const CRoomServices& services, bool solveEnabled)
    : CRoomBase(services)
{
    m_properties.m_solveEnabled = solveEnabled;
}

CPuzzleRoom::~CPuzzleRoom() = default;

// The key's value in [Sounds] is itself a sound name, which GetSound then resolves. A missing
// section or key gives null without a log line, unlike FindSound.
aSound* CPuzzleRoom::GetSoundFromIni(aOptionsFile& ini, const std::string& key)
{
    if (!ini.selectSection("Sounds") || !ini.isKeyExist(key))
        return nullptr;
    return GetSound(ini.getKey(key));
}

void CPuzzleRoom::Reset()
{
    if (!CanReset())
        return;
    CRoomBase::Reset();
    // Cleared before ResetPuzzle runs, so the derived class starts from an unfinished puzzle and
    // Solve works again.
    m_completed = false;
    m_startStateToBuild = true;
    ResetPuzzle();
}

void CPuzzleRoom::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CRoomBase::Enter(investigationName, itemToPass);
    // If the base did not enter the room, the flag stays set and a later Enter builds the start
    // state. Once built, coming back leaves the player's progress alone until the next Reset.
    if (m_state != kRoomEntered || !m_startStateToBuild)
        return;
    BuildStartState();
    m_startStateToBuild = false;
}

void CPuzzleRoom::Solve()
{
    if (RunsRoomSolve())
        CRoomBase::Solve();
    // A puzzle already won through Complete must not have SolvePuzzle run over its finished scene.
    if (m_completed)
        return;
    SolvePuzzle();
    // As the game room's Solve leaves it, also for the classes that do not run it.
    DisableSolve();
    m_solved = true;
}

void CPuzzleRoom::Complete(const std::string& winItem, aSound* sound)
{
    DisableSolve();
    PlayOnce(sound);
    if (!winItem.empty())
        ShowWinItem(winItem);
    // Set even when the win item is missing or its name is empty, so a later Solve still skips
    // SolvePuzzle.
    m_completed = true;
}

bool CPuzzleRoom::CanInit() const
{
    return m_state == kRoomConfigured && GetServices().scene.resources.IsLoadingDone();
}

bool CPuzzleRoom::CanReset() const
{
    return m_state != kRoomNew && m_state != kRoomAttached && m_state != kRoomConfigured;
}

// Without an input server, or for a button outside 0 to 2, the state reads as 0.
int CPuzzleRoom::ButtonState(int button) const
{
    const aInputServer* input = GetServices().input;
    return input && button >= 0 && button < 3 ? input->buttonStates[button] : 0;
}

CRoomItemLookup& CPuzzleRoom::SavedItemLookup()
{
    // Stateless, so one serves every room.
    class NoRooms final : public CRoomItemLookup {
    public:
        bool RoomHasItem(const std::string&, const std::string&) const override { return false; }
        CSpyItem* GetRoomItem(const std::string&, const std::string&) override { return nullptr; }
    };
    static NoRooms none;
    return m_roomsManager ? static_cast<CRoomItemLookup&>(*m_roomsManager) : none;
}

void CPuzzleRoom::LogOnce(const std::string& text)
{
    // The whole text is the key, so the same problem with two different item names gives two
    // lines.
    if (m_loggedOnce.insert(text).second)
        a_log("%s: %s", GetClassName().c_str(), text.c_str());
}

HeldNumbers CPuzzleRoom::Numbers()
{
    // The callback holds this room's pointer, so the returned reader must not outlive the room.
    return HeldNumbers(m_name, [this](const std::string& line) { LogOnce(line); });
}

NumberRange CPuzzleRoom::RoomXRange() const
{
    return {0, static_cast<double>(GetWidth() > 0 ? GetWidth() : kNoPictureSide)};
}

NumberRange CPuzzleRoom::RoomYRange() const
{
    return {0, static_cast<double>(GetHeight() > 0 ? GetHeight() : kNoPictureSide)};
}

// An offset may reach a full side either way: a room 800 wide gives -800 to 800.
NumberRange CPuzzleRoom::OffsetXRange() const { return {-RoomXRange().high, RoomXRange().high}; }

NumberRange CPuzzleRoom::OffsetYRange() const { return {-RoomYRange().high, RoomYRange().high}; }

NumberRange CPuzzleRoom::ItemCountRange() const { return {0, static_cast<double>(m_items.GetCount())}; }

namespace {

// The point starts out as the absent value; the single fallback is passed as a list of one for
// both coordinates. Places and offsets use 0, scales 1, since a scale of 0 would leave nothing to
// see.
aVector2 readPoint(HeldNumbers numbers, const std::string& key, const std::string& text, aVector2 absent,
    NumberRange x, NumberRange y, float fallback)
{
    float point[2] = {absent.x, absent.y};
    const NumberRange ranges[2] = {x, y};
    numbers.Floats(key, text, point, ranges, {&fallback, 1});
    return {point[0], point[1]};
}

} // namespace

aVector2 CPuzzleRoom::ReadPlace(const std::string& key, const std::string& text, aVector2 absent)
{
    return readPoint(Numbers(), key, text, absent, RoomXRange(), RoomYRange(), 0);
}

aVector2 CPuzzleRoom::ReadOffset(const std::string& key, const std::string& text, aVector2 absent)
{
    return readPoint(Numbers(), key, text, absent, OffsetXRange(), OffsetYRange(), 0);
}

aVector2 CPuzzleRoom::ReadScale(const std::string& key, const std::string& text, aVector2 absent)
{
    return readPoint(Numbers(), key, text, absent, zoom_range(), zoom_range(), 1);
}

bool CPuzzleRoom::ReadFlag(const std::string& key, const std::string& text, bool absent, bool nonZero)
{
    return Numbers().Whole(key, text, absent ? 1 : 0, {0, 1, nonZero ? 1 : 0}, 0) == 1;
}

float CPuzzleRoom::FiniteSeconds(float seconds, const std::string& key)
{
    // NaN compares false with everything, so a countdown holding it would never end. Negative
    // values pass unchanged.
    if (std::isfinite(seconds))
        return seconds;
    LogOnce("Room '" + m_name + "' has no number of seconds in " + key + ": 0 taken");
    return 0;
}

CSpyItem* CPuzzleRoom::FindOptionalItem(const std::string& name)
{
    return m_items.HasItem(name) ? m_items.GetItem(name) : nullptr;
}

CSpyItem* CPuzzleRoom::FindItem(const std::string& name)
{
    CSpyItem* item = FindOptionalItem(name);
    if (!item)
        LogOnce("Room '" + m_name + "' has no item '" + name + "'");
    return item;
}

aSound* CPuzzleRoom::FindSound(const std::string& name)
{
    aSoundManager* sounds = GetServices().scene.resources.GetSoundManager();
    // The room's own sound or one registered without a room will do.
    if (sounds && (sounds->HasSound(name, m_name) || sounds->HasSound(name)))
        return GetSound(name);
    LogOnce("Room '" + m_name + "' has no sound '" + name + "'");
    return nullptr;
}

std::shared_ptr<aParticleSystem> CPuzzleRoom::FreshParticles(const std::string& name)
{
    aParticleSystem* prototype = GetServices().scene.resources.GetParticle(name, m_name);
    if (!prototype) {
        LogOnce("Room '" + m_name + "' has no particles '" + name + "'");
        return nullptr;
    }
    auto fresh = std::make_shared<aParticleSystem>(*prototype);
    // Done on the copy, which would otherwise start with the particles alive in the prototype.
    fresh->killAll();
    return fresh;
}

bool CPuzzleRoom::ShowWinItem(const std::string& name)
{
    CSpyItem* item = FindItem(name);
    if (!item)
        return false;
    item->SetVisible(true);
    return true;
}

CPersonage* CPuzzleRoom::Personage() const
{
    // With a manager its answer counts even when null; m_personage serves only when there is no
    // manager.
    return m_personagesManager ? m_personagesManager->GetCurrentPersonage() : m_personage;
}

void CPuzzleRoom::RunCountingScript(const std::string& item)
{
    CPersonage* personage = Personage();
    if (!personage || !personage->SetFocusedItem(item))
        return;
    personage->OnPickFocusedItem();
    // Asked after the pick, so a room that the pick left inactive skips the task update.
    if (IsActive())
        UpdateTasks();
}

// False means nothing was moved, and the caller still has to place the item.
bool CPuzzleRoom::ReturnToInventory(CSpyItem* item)
{
    // Taken from the strip, an item stays marked as in the inventory while it is carried.
    CPersonage* personage = item && item->IsInInventory() ? Personage() : nullptr;
    if (!personage)
        return false;
    personage->GetInventory().AddItem(item);
    return true;
}

bool CPuzzleRoom::LoadItemList(aByteReader& in, std::vector<CSpyItem*>& items)
{
    if (m_roomsManager)
        return load_item_list(*m_roomsManager, in, items);
    // No rooms to resolve in: the references are read and stand for no item.
    u32 count = 0;
    if (!in.readCount(count, 2))
        return false;
    // Filled aside and moved over at the end, so a failed read leaves the caller's list as it was.
    std::vector<CSpyItem*> read(count, nullptr);
    for (CSpyItem*& item : read)
        if (!LoadItemRef(in, item))
            return false;
    items = std::move(read);
    return true;
}

bool CPuzzleRoom::ReadOwnFields(aByteReader&) { return true; }

void CPuzzleRoom::ApplyOwnFields() {}

// This trial run calls ReadOwnFields with no ApplyOwnFields after it, so overrides must stage what
// they read instead of changing live fields.
bool CPuzzleRoom::IsRecordTailWhole(aByteReader& rest) { return ReadOwnFields(rest); }

bool CPuzzleRoom::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    if (!CRoomBase::LoadSelf(system, in) || !ReadOwnFields(in))
        return false;
    ApplyOwnFields();
    return true;
}
