/*
 * Drives a room where beetles crawl along curves among roses and the player chases them off with a
 * spray can. LoadBeetles reads the settings and clones the pictures, SetOffset loads the curves,
 * and ResetPuzzle sets the pictures, speeds and counts back. From then on Update moves every
 * beetle through a small state machine, while OnUseCursorItem turns clicks into hits that start an
 * escape flight. The two sides meet in the beetle records, in m_scareRect and in two counts:
 * m_aliveCount drops on a hit, m_flyAwayCount when the flight is over. A saved game is read into
 * m_staged first and put in place by ApplyOwnFields.
 */
#include "spygame/puzzles/beetle_spray.h"

#include "puzzle_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_random.h"
#include "ox3k/util/a_timer.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <cstdio>

using puzzle_helpers::scanFloats;
using puzzle_helpers::scanInt;

namespace {

constexpr const char* kSpray = "SPRAY_BIG";
constexpr const char* kSettings = "SettingsBeetles";
constexpr const char* kSprayBursts[] = {"#h_spray_pshick1", "#h_spray_pshick2"};
// A beetle is turned by minus a quarter turn minus its heading. With our angles turning clockwise,
// a picture drawn looking down the screen faces its way along x, one drawn looking up faces its
// way straight up (the demo draws its crawling beetles the one way, its flying ones the other).
constexpr float kQuarterTurn = 1.5707963705062866f;
// Curve files are small (16 bytes a node); anything larger is no curve of ours.
constexpr u64 kMaxTrajectoryBytes = 1u << 20;

// The value's fields as a formatted scan reads them: those not read keep what they held, so a
// missing key (an empty value) leaves them all.
void scanFloat(const std::string& text, float& a) { std::sscanf(text.c_str(), "%f", &a); }

// Goes through i32 because a float outside the range of i16 may not be converted to it directly.
// The fraction is cut toward zero, so -3.9 gives -3, and a large value wraps: 40000.7 becomes
// 40000 and then -25536.
i16 truncated(float value) { return static_cast<i16>(static_cast<i32>(value)); }

// An escape is a new open spline through its anchors alone, whatever the crawling curve was:
// clear() keeps the old curve's closed flag, and a closed escape would bring the beetle from
// above the picture straight back across the bed. The nodes saved are the nodes loaded.
void setEscapePath(aTrajectory& path, const std::vector<aTrajectory::Point>& anchors)
{
    path = aTrajectory();
    path.setType(aTrajectory::Spline);
    path.addNodes(anchors);
}

} // namespace

CBeetleSpray::CBeetleSpray(const CRoomServices& services)
    : CPuzzleRoom(services, true)
    , m_tickClock([] { return aTimer::tickCount(); })
{
    m_properties.m_inventoryEnabled = false;
    m_transform.Attach(&m_offset, &m_scale);
}

CBeetleSpray::~CBeetleSpray() = default;

std::string CBeetleSpray::GetClassName() const { return GetClassStaticName(); }

// The base Init has to come first, since LoadBeetles and the sound lookups draw on the room's
// settings, items and sounds.
void CBeetleSpray::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    // A new load of the room's data: its curves are read afresh when next wanted.
    m_trajectoryFiles.clear();
    LoadBeetles();
    m_bugAway = FindSound("bug_away");
    m_hiss = FindSound("hiss");
}

// The beetle and rose records hold plain pointers to the room's items, so they are dropped
// together with the room. The curve bytes hold no such pointers and stay until the next Init.
void CBeetleSpray::Unload()
{
    CRoomBase::Unload();
    m_beetles.clear();
    m_roses.clear();
    m_spray1.reset();
    m_spray2.reset();
}

// Sets up what lasts for the whole visit: the shared settings and one record with its cloned
// pictures per beetle. Speeds, zoom and hit size are left to ResetBeetles, which reads the BEETLE_
// sections again on every reset. Without the settings section the room has no beetles.
void CBeetleSpray::LoadBeetles()
{
    // Defaults go in before anything is read, so a key that is absent leaves a factor of 1, not
    // the value of an earlier load.
    m_waitMin = m_waitMax = 1.0f;
    m_kx = 1.0f;
    m_kxDelta = 1.0f;
    m_flyAwaySpeed = 1.0f;
    m_beetles.clear();
    if (!m_roomIni.selectSection(kSettings)) {
        LogOnce("Don't find BEETLES SETTINGS!");
        return;
    }
    // Zero or a negative number gives no beetles, as the loop below does not start; a number above
    // kMaxBeetles is cut down to it.
    i32 count = 0;
    scanInt(m_roomIni.getKey("Beetles"), count);
    if (count > kMaxBeetles) {
        LogOnce("Room '" + m_name + "' has Beetles " + int_to_string(count) + ": only " + int_to_string(kMaxBeetles)
            + " are read");
        count = kMaxBeetles;
    }
    HeldNumbers numbers = Numbers();
    float wait[2] = {m_waitMin, m_waitMax};
    const NumberRange seconds = SecondsRange();
    const float defaultWait = 1.0f;
    numbers.Floats("WaitWhenHide", m_roomIni.getKey("WaitWhenHide"), wait, {&seconds, 1}, {&defaultWait, 1});
    m_waitMin = wait[0];
    m_waitMax = wait[1];
    // A head start runs along the path (one past its end leaves the beetle there): never back.
    float ahead[2] = {m_headStartMin, m_headStartMax};
    const NumberRange forward{0, float_range().high};
    const float none = 0;
    numbers.Floats("rndUpdateCurves", m_roomIni.getKey("rndUpdateCurves"), ahead, {&forward, 1}, {&none, 1});
    m_headStartMin = ahead[0];
    m_headStartMax = ahead[1];
    m_startKx = numbers.Float("startKxSpeed", m_roomIni.getKey("startKxSpeed"), m_startKx, {0, kMaxSpeedFactor}, 1.0f);
    scanFloat(m_roomIni.getKey("KxSpeedDelta"), m_kxDelta);
    scanFloat(m_roomIni.getKey("speedFlyAway"), m_flyAwaySpeed);
    scanInt(m_roomIni.getKey("DRadiusSpray"), m_sprayRadius);
    scanFloat(m_roomIni.getKey("SpraySpeedUpKoef"), m_scaredFactor);

    for (i32 i = 0; i < count; ++i) {
        auto beetle = std::make_shared<BEETLE_DATA>();
        // The record is stored before its section is looked for, so that its index stays equal to
        // the number in the section name. If BEETLE_1 is missing, BEETLE_2 is still at index 2,
        // where ResetBeetles expects it.
        m_beetles.push_back(beetle);
        const std::string index = int_to_string(i);
        if (!m_roomIni.selectSection("BEETLE_" + index)) {
            LogOnce("Beetle settings BEETLE_" + index + " don't find!");
            continue;
        }
        // SetOffset and ResetBeetles go by this flag and pass over a record whose section was not
        // found.
        beetle->configured = true;
        scanInt(m_roomIni.getKey("Trajectory"), beetle->pathNumber);
        i32 set = 0;
        scanInt(m_roomIni.getKey("Clone"), set);
        // Clone picks the set of template pictures, the beetle's index names the copy: for beetle
        // 0 with Clone 2, "#H_BEETLE2MOVE" is cloned as "_BEETLE_MOVE_0". Several beetles can
        // therefore share one set.
        const std::string stem = "#H_BEETLE" + int_to_string(set);
        // A missing template is said once and its clone left out; the beetle plays without it.
        const auto clone = [&](const char* kind, const char* prefix) -> CSpyItem* {
            if (!FindItem(stem + kind))
                return nullptr;
            return m_items.CloneItem(stem + kind, prefix + index);
        };
        beetle->crawling = clone("MOVE", "_BEETLE_MOVE_");
        beetle->flying = clone("FLY", "_BEETLE_FLY_");
        beetle->startled = clone("READY", "_BEETLE_READY_");
        for (CSpyItem* hidden : {beetle->flying, beetle->startled})
            if (hidden)
                hidden->SetVisible(false);
    }
}

// The order fixes the layers. ResetRoses lifts the roses above the beetles, so that a beetle can
// hide under one, and the can is lifted last, above the roses.
void CBeetleSpray::ResetPuzzle()
{
    ResetBeetles();
    ResetRoses();
    if (CSpyItem* spray = FindItem(kSpray)) {
        MoveToTop(spray);
        spray->SetVisible(true);
    }
    m_kx = m_startKx;
    m_sprayHeld = false;
    m_completed = false;

    m_spray1 = FreshParticles(kSprayBursts[0]);
    m_spray2 = FreshParticles(kSprayBursts[1]);
}

// The room's factor scales the beetle's own range: with m_kx at 1.5 and a range of 50 to 80 the
// result lies between 75 and 120.
float CBeetleSpray::RandomSpeed(const BEETLE_DATA& beetle) const
{
    return m_kx * random_float(beetle.minSpeed, beetle.maxSpeed);
}

// Puts every configured beetle back to crawling with only its crawling picture shown. It does not
// touch the path, which belongs to SetOffset.
void CBeetleSpray::ResetBeetles()
{
    for (std::size_t i = 0; i < m_beetles.size(); ++i) {
        BEETLE_DATA& beetle = *m_beetles[i];
        const std::string index = int_to_string(static_cast<i32>(i));
        if (!beetle.configured || !m_roomIni.selectSection("BEETLE_" + index)) {
            LogOnce("Beetle settings BEETLE_" + index + " don't find!");
            continue;
        }
        float zoomX = 1, zoomY = 1;
        scanFloats(m_roomIni.getKey("MinMaxSpeed"), beetle.minSpeed, beetle.maxSpeed);
        scanFloats(m_roomIni.getKey("BeetleZoom"), zoomX, zoomY);
        // Kx is still the one from before this Reset.
        beetle.speed = RandomSpeed(beetle);
        for (CSpyItem* item : {beetle.crawling, beetle.flying})
            if (item)
                item->SetScale({zoomX, zoomY}, false, false);
        beetle.currentRose = beetle.lastRose = nullptr;
        beetle.scared = false;
        beetle.state = kCrawling;
        if (beetle.crawling)
            beetle.crawling->SetVisible(true);
        if (beetle.flying)
            beetle.flying->SetVisible(false);
        // A beetle startled when the room was reset would leave its picture standing.
        if (beetle.startled)
            beetle.startled->SetVisible(false);
        const u16 width = beetle.crawling ? beetle.crawling->GetWidth() : 0;
        const u16 height = beetle.crawling ? beetle.crawling->GetHeight() : 0;
        // The hit area is a third of the picture each way, so a 90 by 60 picture gives 30 by 20.
        // Its corner stays at zero until HitRect works it out from the beetle's place.
        beetle.hit = {0, 0, static_cast<u16>(width / 3), static_cast<u16>(height / 3)};
        beetle.x = beetle.y = 0;
        beetle.timer = 0;
        // PlaceOnPath takes these off the path point, so that the middle of the picture, not its
        // corner, runs along the curve.
        beetle.halfWidth = static_cast<float>(width) * 0.5f;
        beetle.halfHeight = static_cast<float>(height) * 0.5f;
    }
    // Both start at the number of records but fall at different moments: m_aliveCount in Spray,
    // m_flyAwayCount once the beetle is out of sight. Between the two the last beetles are still
    // in the air, with nothing left to spray.
    m_flyAwayCount = m_aliveCount = static_cast<i32>(m_beetles.size());
}

void CBeetleSpray::ResetRoses()
{
    if (!m_roomIni.selectSection(kSettings)) {
        LogOnce("Don't find ROSES SETTINGS!");
        return;
    }
    i32 count = 0;
    scanInt(m_roomIni.getKey("Roses"), count);
    if (count > kMaxRoses) {
        LogOnce("Room '" + m_name + "' has Roses " + int_to_string(count) + ": only " + int_to_string(kMaxRoses)
            + " are read");
        count = kMaxRoses;
    }
    m_roses.clear();
    // The roses' names count from 1, while the beetles count from 0. A rose that is not found is
    // left out and the rest are still read.
    for (i32 n = 1; n <= count; ++n) {
        CSpyItem* rose = FindItem("ROSE" + int_to_string(n));
        if (!rose)
            continue;
        const aVector2 at = rose->GetPosition();
        const i32 x = static_cast<i32>(at.x), y = static_cast<i32>(at.y);
        const i32 width = rose->GetWidth(), height = rose->GetHeight();
        auto record = std::make_shared<ROSE_DATA>();
        // Two areas per rose. Being over the wide one shelters a beetle from the spray, touching
        // the small one in the middle makes it stop. A rose of 100 by 80 at (200, 100) gets an
        // area of 70 by 50 at (215, 115) and a heart of 4 by 4 at (248, 138). The sizes are
        // unsigned, so a rose must measure at least 30 each way.
        record->area = {static_cast<i16>(x + 15), static_cast<i16>(y + 15), static_cast<u16>(width - 30),
            static_cast<u16>(height - 30)};
        record->heart = {static_cast<i16>(x + width / 2 - 2), static_cast<i16>(y + height / 2 - 2), 4, 4};
        record->rose = rose;
        m_roses.push_back(record);
        rose->SetVisible(true);
        MoveToTop(rose);
    }
}

// Returns the curve's bytes from memory after the first request, so beetles sharing a number, and
// later calls of SetOffset, do not open the file again.
const std::vector<u8>& CBeetleSpray::TrajectoryBytes(i32 number)
{
    const auto found = m_trajectoryFiles.find(number);
    if (found != m_trajectoryFiles.end())
        return found->second;
    const std::string file = "Trajectory/" + int_to_string(number) + ".cvs";
    // The entry is made before the file is opened. If reading fails it stays behind empty, which
    // callers take as no curve, and the file is not tried again until Init clears the map.
    std::vector<u8>& bytes = m_trajectoryFiles[number];
    ++m_trajectoryReads;
    const aFileBuffer buffer(m_dataDir + file, kMaxTrajectoryBytes);
    if (buffer.data)
        bytes.assign(buffer.data, buffer.data + buffer.size);
    else
        LogOnce("Room '" + m_name + "' has no trajectory '" + file + "'");
    return bytes;
}

// Puts the configured beetles on fresh copies of their curves, each at a random distance from the
// start. Whatever path a beetle was on before the call is lost, an escape included.
void CBeetleSpray::SetOffset(aVector2 offset, const aRect16* clip)
{
    CBaseRoomBase::SetOffset(offset, clip);
    for (const auto& shared : m_beetles) {
        BEETLE_DATA& beetle = *shared;
        if (!beetle.configured)
            continue;
        const std::vector<u8>& bytes = TrajectoryBytes(beetle.pathNumber);
        // A curve that cannot be read leaves the beetle on no path at all, not on the last one.
        if (bytes.empty() || !beetle.path.load(bytes.data(), static_cast<u32>(bytes.size())))
            beetle.path.clear();
        // PlaceOnPath sends the path's points through m_transform, which is attached to the room's
        // offset, so that offset is taken out here. As the curve was just loaded anew, the shifts
        // of repeated calls do not add up.
        beetle.path.offset(-m_offset.x, -m_offset.y);
        beetle.path.start();
        beetle.travelled = 0;
        beetle.path.move(random_float(m_headStartMin, m_headStartMax));
    }
}

RoomState CBeetleSpray::Update(float seconds, bool paused)
{
    const RoomState state = CBaseRoomBase::Update(seconds, paused);
    if (!IsActive() || paused)
        return state;
    // Tested before the beetles move, so when the last one is handed over in this frame the room
    // is completed in the next. m_completed keeps this from running twice.
    if (m_flyAwayCount == 0 && !m_completed) {
        m_completed = true;
        DropSpray(true);
    }
    for (const auto& beetle : m_beetles)
        UpdateBeetle(*beetle, seconds);
    for (const auto& burst : {m_spray1.get(), m_spray2.get()})
        if (burst)
            burst->update(seconds);
    return state;
}

// Moves the beetle's stored hit area to its present place and returns that same field, so the
// result changes with the next call for this beetle. It needs x and y from PlaceOnPath. A beetle
// at (100, 200) with a hit size of 30 by 20 is hit at (130, 230).
const aRect16& CBeetleSpray::HitRect(BEETLE_DATA& beetle)
{
    // The width's third for y too.
    beetle.hit.x = static_cast<i16>(truncated(beetle.x) + beetle.hit.width);
    beetle.hit.y = static_cast<i16>(truncated(beetle.y) + beetle.hit.width);
    return beetle.hit;
}

// Works out the beetle's corner from its path and moves the given picture there. Without a picture
// x and y are still set, because HitRect depends on them. For a path point of (300, 200) and a
// picture of 90 by 60 the corner is (255, 170).
void CBeetleSpray::PlaceOnPath(BEETLE_DATA& beetle, CSpyItem* item)
{
    float heading = 0;
    beetle.path.getPosition(&beetle.x, &beetle.y, &heading);
    beetle.x -= beetle.halfWidth;
    beetle.y -= beetle.halfHeight;
    if (!item)
        return;
    const aVector2 screen = m_transform.ToScreen(beetle.x, beetle.y);
    item->SetPosition(screen.x, screen.y, false);
    item->SetAngle(-kQuarterTurn - heading, false);
}

// One step of a beetle's life. It goes between kCrawling and kHiding until Spray makes it
// kStartled; then it passes through kFlying and kFlownAway to kGone, where nothing more happens.
void CBeetleSpray::UpdateBeetle(BEETLE_DATA& beetle, float seconds)
{
    switch (beetle.state) {
    case kCrawling: {
        PlaceOnPath(beetle, beetle.crawling);
        // Worked out before RoseTest, which is where a beetle becomes scared, so the faster pace
        // begins with the next frame.
        const float speed = beetle.scared ? beetle.speed * m_scaredFactor : beetle.speed;
        // Tested before the step is taken: a beetle that stops at a rose stays exactly where it
        // was just drawn.
        if (RoseTest(beetle)) {
            beetle.timer = random_float(m_waitMin, m_waitMax);
            beetle.state = kHiding;
            if (beetle.crawling)
                beetle.crawling->SetPaused(true, false);
            return;
        }
        const float step = speed * seconds;
        beetle.travelled += step;
        // Round and round: at the end (or on a path that does not move at all) from the start
        // again, the distance counted from there, so that a saved distance puts it back.
        if (beetle.path.move(step) != aTrajectory::Moving) {
            beetle.path.start();
            beetle.travelled = 0;
        }
        return;
    }
    case kHiding:
        if (beetle.timer > 0) {
            beetle.timer -= seconds;
            return;
        }
        beetle.timer = 0;
        if (beetle.crawling)
            beetle.crawling->SetPaused(false, false);
        // Under the rose the beetle calms down and draws a new speed from the present m_kx, which
        // replaces whatever SpeedUp made of the old one. RoseTest does not stop it again here, as
        // lastRose still names this rose.
        beetle.scared = false;
        beetle.speed = RandomSpeed(beetle);
        beetle.state = kCrawling;
        return;
    case kStartled:
        if (beetle.timer > 0) {
            beetle.timer -= seconds;
            return;
        }
        if (beetle.startled)
            beetle.startled->SetVisible(false);
        if (beetle.flying)
            beetle.flying->SetVisible(true);
        beetle.state = kFlying;
        return;
    case kFlying: {
        PlaceOnPath(beetle, beetle.flying);
        const float step = beetle.speed * seconds;
        beetle.travelled += step;
        // A path that does not move (none at all) ends the flight as its end would.
        if (beetle.path.move(step) != aTrajectory::Moving)
            beetle.state = kFlownAway;
        return;
    }
    // The picture stays up for one more frame after the path has ended. kGone follows at once, so
    // the count script runs a single time for this flight.
    case kFlownAway:
        if (beetle.flying)
            beetle.flying->SetVisible(false);
        HandOverFlownAway();
        beetle.state = kGone;
        return;
    default:
        return;
    }
}

// The script is named after the count before it drops: with three beetles the flights run
// BTLCOUNT3, BTLCOUNT2 and BTLCOUNT1 in that order. Reaching 0 is what Update takes as completion.
void CBeetleSpray::HandOverFlownAway()
{
    RunCountingScript("BTLCOUNT" + int_to_string(m_flyAwayCount));
    if (m_flyAwayCount != 0)
        --m_flyAwayCount;
}

// Finds the rose the beetle is over, and returns true when it should stop there. currentRose is
// worked out anew in every call and also shields the beetle from the nozzle in OnUseCursorItem.
// lastRose changes only on a stop, so a beetle has to reach another rose before it can hide at the
// first again; with a single rose it hides once.
bool CBeetleSpray::RoseTest(BEETLE_DATA& beetle)
{
    beetle.currentRose = nullptr;
    const aRect16& hit = HitRect(beetle);
    for (const auto& rose : m_roses) {
        // Inside the loop over the roses: without roses nothing scares a beetle.
        if (m_sprayHeld && !beetle.scared && hit.overlaps(m_scareRect))
            beetle.scared = true;
        if (hit.overlaps(rose->area))
            beetle.currentRose = rose->rose;
        if (hit.overlaps(rose->heart) && beetle.currentRose != beetle.lastRose) {
            beetle.lastRose = beetle.currentRose;
            return true;
        }
    }
    return false;
}

// Adds the taking up of the can to the base's work. Calls for another item or for null go straight
// through; clearing m_sprayHeld is left to DropSpray.
void CBeetleSpray::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    const bool spray = item && item->GetName() == kSpray;
    CSpyItem* can = spray ? FindItem(kSpray) : nullptr;
    // Where the can stood in the scene: once on the cursor it follows the mouse.
    const aVector2 stood = can ? can->GetPosition() : aVector2{0, 0};
    CBaseRoomBase::SetItemOnCursor(item, view, offset);
    if (!spray)
        return;
    if (can) {
        can->SetVisible(false);
        // The pointer jumps to the can, so that the nozzle takes over where the can stood.
        if (aInputServer* input = GetServices().input)
            input->setMousePos(static_cast<int>(stood.x), static_cast<int>(stood.y));
    }
    // These two flags belong together: DropSpray turns both back when the can is let go.
    m_mouseSharedInside = false;
    m_sprayHeld = true;
}

// Handles the can while it is on the cursor; another item is passed on to the base. The areas
// compared with beetles are in room coordinates, the bursts are fired at the mouse position as it
// was read.
void CBeetleSpray::OnUseCursorItem(float seconds)
{
    if (!m_cursorItem || m_cursorItem->GetName() != kSpray) {
        CBaseRoomBase::OnUseCursorItem(seconds);
        return;
    }
    if (m_completed)
        return;
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const aVector2 room = m_transform.ToRoom(static_cast<float>(mouseX), static_cast<float>(mouseY));
    const i32 px = static_cast<i32>(room.x), py = static_cast<i32>(room.y);
    const i32 r = m_sprayRadius;
    const auto side = static_cast<u16>(2 * r);
    // Refreshed in every call, click or not, so that carrying the can near a beetle is enough for
    // RoseTest to scare it. With a radius of 60 and the pointer at (300, 200) the square is 120 by
    // 120 at (240, 140).
    m_scareRect = {static_cast<i16>(px - r), static_cast<i16>(py - r), side, side};

    if (ButtonState(0) == 2) {
        // Seeds the random numbers used after it, such as the escape point in Spray. m_tickClock
        // may be empty, in which case the timer is asked directly.
        random_seed(m_tickClock ? m_tickClock() : aTimer::tickCount());
        PlayOnce(m_hiss);
        for (const auto& burst : {m_spray1.get(), m_spray2.get()})
            if (burst)
                burst->fire(static_cast<float>(mouseX), static_cast<float>(mouseY));
        const aRect16 nozzle{static_cast<i16>(px - 10), static_cast<i16>(py - 10), 20, 20};
        for (const auto& shared : m_beetles) {
            BEETLE_DATA& beetle = *shared;
            // A beetle over a rose is out of reach, and one already startled or flying cannot be
            // hit twice. One click can take several beetles, and SpeedUp runs for each.
            if (beetle.state != kCrawling || beetle.currentRose || !HitRect(beetle).overlaps(nozzle))
                continue;
            Spray(beetle);
            SpeedUp();
        }
    }
    // The last hit may have taken the can away already.
    if (ButtonState(1) == 2 && m_cursorItem && m_cursorItem->GetName() == kSpray)
        DropSpray(true);
}

// The factor itself grows, and speeds are multiplied by all of it, not by the increase. With m_kx
// at 1 and a delta of 0.1, a beetle at 100 goes to 110 after the first hit and to 132 after the
// second. The beetle just hit is still kStartled, so its flight speed is raised as well.
void CBeetleSpray::SpeedUp()
{
    m_kx += m_kxDelta;
    for (const auto& beetle : m_beetles)
        if (beetle->state != kFlying && beetle->state != kFlownAway)
            beetle->speed *= m_kx;
}

// Turns a beetle into one on its way out: startled picture, new path, flight speed. It serves both
// a hit by the player and Solve. The old position must be read before setEscapePath replaces the
// path it comes from.
void CBeetleSpray::Spray(BEETLE_DATA& beetle)
{
    for (CSpyItem* hidden : {beetle.crawling, beetle.flying})
        if (hidden)
            hidden->SetVisible(false);
    if (beetle.startled)
        beetle.startled->SetVisible(true);
    beetle.timer = 0.1f;

    // Up and away: from where it is to a random point 100 pixels above the picture.
    float x = 0, y = 0;
    beetle.path.getPosition(&x, &y, nullptr);
    const i32 width = m_rect.width;
    // The width is tested first because a remainder by zero is undefined; with no width the target
    // is the left edge.
    const i32 awayX = m_rect.x + (width > 0 ? random_int() % width : 0);
    m_escape.clear();
    // SaveSelf writes the nodes as whole numbers, so the start is cut to whole numbers here and a
    // loaded escape has the same nodes.
    m_escape.push_back({std::trunc(x), std::trunc(y)});
    m_escape.push_back({static_cast<float>(awayX), static_cast<float>(m_rect.y - 100)});
    setEscapePath(beetle.path, m_escape);
    beetle.path.start();
    beetle.travelled = 0;
    beetle.speed = m_flyAwaySpeed;
    if (beetle.flying)
        MoveToTop(beetle.flying);
    if (beetle.startled)
        MoveToTop(beetle.startled);
    PlaceOnPath(beetle, beetle.startled);
    if (beetle.startled)
        beetle.startled->SetPaused(false, false);
    PlayOnce(m_bugAway);
    beetle.state = kStartled;
    if (m_aliveCount != 0)
        --m_aliveCount;
    // With nobody left to spray, the can goes at once, while the last flights still run on to
    // completion.
    if (m_aliveCount == 0) {
        DisableSolve();
        DropSpray(false);
        if (CSpyItem* spray = FindOptionalItem(kSpray))
            spray->SetVisible(false);
    }
}

// Lets go of the can, and with putBack shows it at its first place in the scene. The held flag or
// the can on the cursor is enough to act on.
void CBeetleSpray::DropSpray(bool putBack)
{
    const bool onCursor = m_cursorItem && m_cursorItem->GetName() == kSpray;
    // A second call finds nothing held and ends here. That is why the completion in Update, which
    // asks for the can to be put back, leaves it hidden after Spray has already taken it away.
    if (!m_sprayHeld && !onCursor)
        return;
    m_sprayHeld = false;
    if (onCursor)
        SetItemOnCursor(nullptr, nullptr, nullptr);
    m_mouseSharedInside = true;
    if (!putBack)
        return;
    if (CSpyItem* spray = FindOptionalItem(kSpray)) {
        const aVector2 home = spray->GetInitialPosition();
        const aVector2 screen = m_transform.ToScreen(home.x, home.y);
        spray->SetPosition(screen.x, screen.y, false);
        spray->SetVisible(true);
    }
}

// The top is the end of the item list. The item must not be null, so callers test it first.
void CBeetleSpray::MoveToTop(CSpyItem* item)
{
    const std::size_t count = m_items.GetCount();
    // The manager moves the first item of the name: that one must be this item to skip.
    if (count > 0 && m_items.GetAt(count - 1) == item && FindOptionalItem(item->GetName()) == item)
        return;
    m_items.MoveToTop(item->GetName());
}

void CBeetleSpray::DrawItems()
{
    CBaseRoomBase::DrawItems();
    for (const auto& burst : {m_spray1.get(), m_spray2.get()})
        if (burst)
            burst->render();
}

bool CBeetleSpray::CanShowHint() { return m_aliveCount != 0 && CRoomBase::CanShowHint(); }

// Sends the beetles off through Spray, so their flights and count scripts run in Update just as
// after real hits, but without SpeedUp. The can is taken away even when the condition fails.
void CBeetleSpray::Solve()
{
    if (m_state == kRoomEntered && !m_completed) {
        m_solved = true;
        DisableSolve();
        if (m_playGui)
            m_playGui->panel.SetHintsEnabled(false);
        for (const auto& beetle : m_beetles)
            if (beetle->state != kFlying && beetle->state != kFlownAway)
                Spray(*beetle);
    }
    DropSpray(false);
    if (CSpyItem* spray = FindOptionalItem(kSpray))
        spray->SetVisible(false);
}

// ReadOwnFields must read exactly this order. The number of beetles is not written: the reader
// goes by m_beetles, so the room has to be loaded with the same count. The nodes are present only
// in the two states tested below.
void CBeetleSpray::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_completed ? 1 : 0);
    out.writeI32(m_flyAwayCount);
    out.writeI32(m_aliveCount);
    out.writeFloat(m_kx);
    out.writeU8(m_sprayHeld ? 1 : 0);
    for (const auto& shared : m_beetles) {
        const BEETLE_DATA& beetle = *shared;
        out.writeI32(beetle.state);
        SaveItemRef(out, beetle.crawling);
        SaveItemRef(out, beetle.startled);
        SaveItemRef(out, beetle.flying);
        out.writeFloat(beetle.travelled);
        // The escape path from the moment the beetle is hit: a beetle saved while startled
        // flies off along it after loading too.
        if (beetle.state == kStartled || beetle.state == kFlying) {
            out.writeU32(static_cast<u32>(beetle.path.getNodesCount()));
            for (int i = 0; i < beetle.path.getNodesCount(); ++i) {
                int x = 0, y = 0;
                beetle.path.getNodeInt(i, &x, &y);
                out.writeI32(x);
                out.writeI32(y);
            }
        }
        out.writeI16(beetle.hit.x);
        out.writeI16(beetle.hit.y);
        out.writeU16(beetle.hit.width);
        out.writeU16(beetle.hit.height);
        out.writeU8(beetle.scared ? 1 : 0);
        out.writeFloat(beetle.speed);
        out.writeFloat(beetle.timer);
        out.writeFloat(beetle.x);
        out.writeFloat(beetle.y);
        SaveItemRef(out, beetle.currentRose);
        SaveItemRef(out, beetle.lastRose);
    }
}

// Reads everything into a separate record and hands it to m_staged only at the end, so data that
// breaks off halfway leaves the running puzzle as it was.
bool CBeetleSpray::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    u8 finished = 0, held = 0;
    in.readU8(finished);
    in.readI32(staged->flyAwayCount);
    in.readI32(staged->aliveCount);
    in.readFloat(staged->kx);
    if (!in.readU8(held))
        return false;
    staged->finished = finished != 0;
    staged->sprayHeld = held != 0;
    for (std::size_t i = 0; i < m_beetles.size(); ++i) {
        Staged::BeetleRecord& beetle = staged->beetles.emplace_back();
        if (!in.readI32(beetle.state) || !LoadItemRef(in, beetle.crawling) || !LoadItemRef(in, beetle.startled)
            || !LoadItemRef(in, beetle.flying) || !in.readFloat(beetle.travelled))
            return false;
        // The test needs kCrawling to be the lowest state and kGone the highest; a state added
        // outside them would be refused here.
        if (beetle.state < kCrawling || beetle.state > kGone) {
            // No state of a beetle: refused as a record that ran out would be.
            in.skip(in.remaining() + 1);
            return false;
        }
        if (beetle.state == kStartled || beetle.state == kFlying) {
            u32 nodes = 0;
            // A node takes 8 bytes, two i32, as SaveSelf wrote them.
            if (!in.readCount(nodes, 8))
                return false;
            beetle.nodes.resize(nodes);
            for (aTrajectory::Point& node : beetle.nodes) {
                i32 x = 0, y = 0;
                in.readI32(x);
                in.readI32(y);
                node = {static_cast<float>(x), static_cast<float>(y)};
            }
        }
        u8 scared = 0;
        in.readI16(beetle.hit.x);
        in.readI16(beetle.hit.y);
        in.readU16(beetle.hit.width);
        in.readU16(beetle.hit.height);
        in.readU8(scared);
        in.readFloat(beetle.speed);
        in.readFloat(beetle.timer);
        in.readFloat(beetle.x);
        if (!in.readFloat(beetle.y) || !LoadItemRef(in, beetle.currentRose) || !LoadItemRef(in, beetle.lastRose))
            return false;
        beetle.scared = scared != 0;
    }
    m_staged = std::move(staged);
    return true;
}

// Takes over the staged record, if there is one, and drops it, so it cannot be applied a second
// time. A crawling beetle's curve is not in the record: its path must already have been loaded by
// SetOffset.
void CBeetleSpray::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_completed = m_staged->finished;
    m_flyAwayCount = m_staged->flyAwayCount;
    m_aliveCount = m_staged->aliveCount;
    m_kx = m_staged->kx;
    m_sprayHeld = m_staged->sprayHeld;
    for (std::size_t i = 0; i < m_beetles.size() && i < m_staged->beetles.size(); ++i) {
        BEETLE_DATA& beetle = *m_beetles[i];
        Staged::BeetleRecord& record = m_staged->beetles[i];
        beetle.state = record.state;
        beetle.crawling = record.crawling;
        beetle.startled = record.startled;
        beetle.flying = record.flying;
        beetle.travelled = record.travelled;
        if (beetle.state == kStartled || beetle.state == kFlying) {
            setEscapePath(beetle.path, record.nodes);
        }
        // Comes after the escape path is rebuilt, because the travelled distance only has meaning
        // on the path it was measured on.
        beetle.path.start();
        beetle.path.move(beetle.travelled);
        beetle.hit = record.hit;
        beetle.scared = record.scared;
        beetle.speed = record.speed;
        beetle.timer = record.timer;
        beetle.x = record.x;
        beetle.y = record.y;
        beetle.currentRose = record.currentRose;
        beetle.lastRose = record.lastRose;
    }
    m_staged.reset();
}
