/*
 * Runs a room of clocks whose cuckoos come out at random intervals and give up a detector when
 * clicked. Init builds one clock per listed cuckoo, and Reset places its parts and draws its first
 * wait. Update then opens and closes the clocks, while OnMouse passes a clicked cuckoo to Catch,
 * which reveals a detector and starts a pulse that DrawItems paints. The flag m_done ties these
 * together: once it is set no clock opens again, though an appearance already under way runs to
 * its end. It is the one value this class adds to the saved record.
 */
#include "spygame/puzzles/cuckoos_room.h"

#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A clock cannot open while its pulse is active, so a longer pulse can also put off its next
// appearance.
constexpr float kCuckooPulseSeconds = 0.7f;
constexpr float kCuckooPulseStart = 0.9f;
constexpr float kCuckooPulsePeak = 1.7f;
constexpr float kCuckooPulseEnd = 1.0f;

// Seconds as "%g" writes them.
std::string secondsText(float seconds)
{
    // Six significant digits with sign and exponent fit easily in 32 characters. The text may also
    // be inf or nan, since refused ranges are logged through here.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

} // namespace

cCuckoosRoom::cCuckoosRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
    , m_transform(&m_offset, &m_scale)
{
}

cCuckoosRoom::~cCuckoosRoom() = default;

std::string cCuckoosRoom::GetClassName() const { return GetClassStaticName(); }

void cCuckoosRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_doorOpen = FindSound("cuckoo_door_open");
    m_doorClose = FindSound("cuckoo_door_close");
    m_winList.clear();
    if (m_roomExtIni.selectSection("Options"))
        m_roomExtIni.getKeyList(m_winList, "winItems");
    // The investigation's win items are what the detectors lead to: without them a cuckoo
    // would hand out detectors for nothing.
    m_done = m_winList.empty();
    if (m_done)
        LogOnce("Room '" + m_name + "' has no winItems: no cuckoo will come out");
    // Emptied first, so a second Init does not add the same clocks and detectors again.
    m_cuckoos.clear();
    m_detectors.clear();
    if (m_roomIni.selectSection("Options"))
        ReadClocks();
    else
        LogOnce("Room '" + m_name + "' has no [Options]: no clocks");
}

void cCuckoosRoom::ReadClocks()
{
    // A missing key is logged and gives an empty list, so the size comparison below counts it as
    // 0.
    const auto list = [this](const char* key) {
        std::vector<std::string> names;
        if (m_roomIni.isKeyExist(key))
            m_roomIni.getKeyList(names, key);
        else
            LogOnce("Room '" + m_name + "' names no " + key);
        return names;
    };
    const std::vector<std::string> cuckoos = list("listOfCuckoos");
    const std::vector<std::string> stands = list("listOfPodstavok");
    const std::vector<std::string> doors = list("listOfDoors");
    const std::vector<std::string> detectors = list("listOfDetectors");
    aVector2 range = kDefaultTimeRange;
    if (m_roomIni.isKeyExist("MinMaxCuckoosTime")) {
        const aVector2 read = parse_vec2(m_roomIni.getKey("MinMaxCuckoosTime"));
        // A clock whose waits are all 0 or less opens again in the frame after its cuckoo went
        // in, and one whose wait is no finite number never opens.
        if (std::isfinite(read.x) && std::isfinite(read.y) && std::max(read.x, read.y) > 0)
            range = read;
        else
            LogOnce("Room '" + m_name + "' has MinMaxCuckoosTime " + secondsText(read.x) + " " + secondsText(read.y)
                + ", no finite wait above 0: " + secondsText(range.x) + " " + secondsText(range.y) + " taken");
    } else {
        LogOnce("Room '" + m_name + "' names no MinMaxCuckoosTime");
    }
    if (stands.size() != cuckoos.size() || doors.size() != cuckoos.size())
        LogOnce("Room '" + m_name + "' lists " + std::to_string(cuckoos.size()) + " cuckoos, " + std::to_string(stands.size())
            + " stands and " + std::to_string(doors.size()) + " doors");

    // One clock per cuckoo; a stand or door the shorter lists lack is no item.
    const auto named = [this](const std::vector<std::string>& names, std::size_t i) {
        return i < names.size() ? FindItem(names[i]) : nullptr;
    };
    for (std::size_t i = 0; i < cuckoos.size(); ++i) {
        Cuckoo clock(m_transform);
        clock.cuckoo = FindItem(cuckoos[i]);
        clock.stand = named(stands, i);
        clock.door = named(doors, i);
        if (clock.door) {
            // The index is within the list here: a door was found, and named() gives null for any
            // i past its end.
            const std::string& door = doors[i];
            if (!m_roomIni.selectSection(door) || !m_roomIni.isKeyExist("ItemsDelta"))
                LogOnce("Room '" + m_name + "' has no ItemsDelta of '" + door + "'");
            else
                clock.delta = ReadOffset("ItemsDelta", m_roomIni.getKey("ItemsDelta"));
            // Reading the delta made the door's section the current one, so [Options] is selected
            // again for later reads.
            m_roomIni.selectSection("Options");
        }
        clock.pulse.SetParams(kCuckooPulseSeconds, kCuckooPulseStart, kCuckooPulsePeak, kCuckooPulseEnd);
        if (clock.cuckoo)
            clock.pulse.AddItem(clock.cuckoo);
        clock.call = FindSound("cuckoo_" + std::to_string(i + 1));
        m_cuckoos.push_back(std::move(clock));
    }
    // Names that find no item keep their place as null, and Catch steps over them.
    for (const std::string& detector : detectors)
        m_detectors.push_back(FindItem(detector));
    m_timeRange = range;
}

float cCuckoosRoom::RandomTime() const { return random_float(m_timeRange.x, m_timeRange.y); }

void cCuckoosRoom::Reset()
{
    // Every state: the game room guards its own part, and a room not initialised has no clocks.
    CRoomBase::Reset();
    for (Cuckoo& clock : m_cuckoos) {
        if (clock.door) {
            const aVector2 at = clock.door->GetPosition();
            // The anchor is the door's bottom right corner moved by the delta, and parts are set
            // by their own bottom right corner. With a door at x 100, 50 wide, and a delta of 5,
            // the anchor is 155 and a part 40 wide goes to x 115.
            const float anchorX = at.x + clock.door->GetWidth() + clock.delta.x;
            const float anchorY = at.y + clock.door->GetHeight() + clock.delta.y;
            for (CSpyItem* part : {clock.cuckoo, clock.stand})
                if (part)
                    part->SetPosition(anchorX - part->GetWidth(), anchorY - part->GetHeight(), false);
        }
        // Drawn per clock, so that they do not all open together.
        clock.timer = RandomTime();
        if (clock.cuckoo)
            clock.cuckoo->SetVisible(false);
        if (clock.stand)
            clock.stand->SetVisible(false);
        // A pulse left running would still draw the caught cuckoo and hold the clock shut after
        // the reset.
        clock.pulse.Stop();
        clock.called = 0;
    }
}

RoomState cCuckoosRoom::Update(float seconds, bool paused)
{
    for (Cuckoo& clock : m_cuckoos) {
        // The stand's visibility is what marks a clock as open; its animation running out ends the
        // appearance.
        if (clock.stand && clock.stand->IsVisible()) {
            if (!clock.stand->IsPlaying()) {
                if (clock.cuckoo)
                    clock.cuckoo->SetVisible(false);
                clock.stand->SetVisible(false);
                PlayOnce(m_doorClose);
                clock.called = 1;
            } else if (clock.called == 0) {
                const CSpyObject* shown = clock.stand->GetMainObject();
                const int frame = shown ? shown->GetFrame() : 1;
                const int count = shown ? shown->GetFrameCount() : 1;
                // The call sounds a third of the way through: with 30 frames, at frame 10, as 10 *
                // 3 >= 30. Without a main object 1 * 3 >= 1 holds at once. The wide type keeps the
                // product from overflowing.
                if (static_cast<long long>(frame) * 3 >= count) {
                    PlayOnce(clock.call);
                    clock.called = 1;
                }
            }
        } else if (clock.stand && clock.cuckoo && !clock.pulse.IsActive() && !m_done) {
            // The stand's animation times an appearance and the cuckoo is what is caught: a
            // clock lacking either (logged at Init) never opens.
            clock.timer -= seconds;
            if (clock.timer < 0) {
                // Drawn now, but it counts down only after the stand is hidden and any pulse is
                // over, because this branch is not reached before then.
                clock.timer = RandomTime();
                clock.cuckoo->SetVisible(true);
                clock.stand->SetVisible(true);
                clock.cuckoo->RestartAnimation(false);
                // A visible stand that is not playing would be closed on the next Update.
                clock.stand->RestartAnimation(false);
                clock.called = 0;
                PlayOnce(m_doorOpen);
            }
        }
        clock.pulse.Update(seconds);
    }
    return CBaseRoomBase::Update(seconds, paused);
}

void cCuckoosRoom::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);
    if (ButtonState(0) != 2 || !m_hoveredItem)
        return;
    // The hovered item is not null here, so a clock without a cuckoo cannot match it.
    for (Cuckoo& clock : m_cuckoos) {
        if (clock.cuckoo != m_hoveredItem)
            continue;
        bool stop = false;
        Catch(clock, stop);
        if (stop)
            return;
    }
}

void cCuckoosRoom::Catch(Cuckoo& clock, bool& stop)
{
    // Detectors are handed out in list order, the first one not yet in the inventory. With three
    // listed and two taken, i is 2 and i + 1 equals the size, so this catch ends the game.
    for (std::size_t i = 0; i < m_detectors.size(); ++i) {
        CSpyItem* detector = m_detectors[i];
        if (!detector || detector->IsInInventory() || !detector->IsInventoryItem())
            continue;
        // Only the cuckoo is hidden: the stand plays on, and Update closes the door when it stops.
        clock.cuckoo->SetVisible(false);
        clock.pulse.Start();
        detector->SetVisible(true);
        if (i + 1 == m_detectors.size())
            m_done = true;
        else
            stop = true;
        return;
    }
    // No detector was left to give, as when the last names in the list found no item. The cuckoo
    // then stays out until its stand finishes.
    m_done = true;
}

void cCuckoosRoom::DrawItems()
{
    CBaseRoomBase::DrawItems();
    // A caught cuckoo stays hidden in the scene; its pulse shows in front of it.
    for (Cuckoo& clock : m_cuckoos) {
        if (!clock.pulse.IsActive() || !clock.cuckoo)
            continue;
        clock.cuckoo->SetVisible(true);
        clock.cuckoo->Draw();
        clock.cuckoo->SetVisible(false);
    }
}

void cCuckoosRoom::Solve()
{
    for (const std::string& name : m_winList)
        if (CSpyItem* item = FindItem(name))
            item->SetVisible(true);
    // Clocks still waiting stay shut from here on.
    m_done = true;
    CRoomBase::Solve();
}

void cCuckoosRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    // Written ahead of the base record, and LoadSelf must read in the same order. Waits and open
    // clocks are not saved.
    out.writeU8(m_done ? 1 : 0);
    CRoomBase::SaveSelf(system, out);
}

bool cCuckoosRoom::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    u8 done = 0;
    if (!in.readU8(done))
        return false;
    // Not a flag: a spoilt record, refused like one that ran out (its reader failed, as the loader
    // tells a refused record by).
    if (done > 1) {
        // Skipping one byte more than remains makes the reader fail: with 12 left it is asked for
        // 13.
        in.skip(in.remaining() + 1);
        return false;
    }
    // The game room's part applies only once its record and what follows it read whole.
    if (!CRoomBase::LoadSelf(system, in))
        return false;
    // Set last, so a refused record leaves the flag as it was.
    m_done = done != 0;
    return true;
}
