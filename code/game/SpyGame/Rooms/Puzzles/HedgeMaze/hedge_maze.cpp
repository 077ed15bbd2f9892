/*
 * Runs a maze larger than the room's view, through which the player sends a walking figure by
 * clicking. A reset reads the map first and then the units, since units are placed by the map's
 * cell size. In Update a click becomes a path-map cell, SendUnit finds a route and turns it into a
 * trajectory, and UpdateUnit walks it, picks the figure for the heading and scrolls the view. Unit
 * positions are in zoomed maze pixels; the scroll and the room's transform are applied only when
 * something is placed. Reaching the goal rectangle shows the win item on a later frame.
 */
#include "spygame/puzzles/hedge_maze.h"

#include "puzzle_helpers.h"
#include "ox3k/sound/a_sound.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

using puzzle_helpers::kWinItem;
using puzzle_helpers::scanFloats;
using puzzle_helpers::scanInt;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kPi8 = 0.3926991f;
constexpr float kPi4 = 0.7853982f;

// Edges of the eight heading sectors over a full turn. The first and last are half as wide as the
// rest, because the sector around 0 is split by the wrap: the edges run 0, pi/8, 3pi/8 and so on
// to 15pi/8 and 2pi.
constexpr auto kBounds = [] {
    std::array<float, 10> bounds{};
    bounds[1] = bounds[0] + kPi8;
    for (int i = 2; i < 9; ++i)
        bounds[i] = bounds[i - 1] + kPi4;
    bounds[9] = bounds[8] + kPi8;
    return bounds;
}();

// The value's fields as a formatted scan reads them: those not read keep what they held, so a
// missing key (an empty value) leaves them all. True when both were read.
bool scanInts(const std::string& text, i32& a, i32& b)
{
    return std::sscanf(text.c_str(), "%d %d", &a, &b) == 2;
}

// The path-map cell of a coordinate in cells, truncated; false when it lies beyond the int range
// or is no number, where no cell of any path map is.
bool toCell(double value, i32& cell)
{
    // The limits are open and one beyond the int range because the cast drops the fraction:
    // 2147483647.5 still fits, 2147483648 does not. A NaN fails both comparisons, and -0.5 becomes
    // cell 0.
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0))
        return false;
    cell = static_cast<i32>(value);
    return true;
}

// A path-map offset the maze can use.
bool isPathOffset(float value) { return std::isfinite(value) && std::fabs(value) <= CHedgeMaze::kMaxPathMapOffset; }

} // namespace

const float* CHedgeMaze::HeadingBounds() { return kBounds.data(); }

// Takes an angle from 0 to 2pi. For example 1.57 lies between 3pi/8 (1.18) and 5pi/8 (1.96), the
// third sector, so it gives kUp. Left owns both ends of the range. An angle outside it, or a NaN,
// matches no sector and keeps the previous heading.
CHedgeMaze::Heading CHedgeMaze::HeadingOf(float h, Heading previous)
{
    static constexpr Heading kSectors[] = {kLeft, kLeftUp, kUp, kRightUp, kRight, kRightDown, kDown, kLeftDown};
    for (int i = 0; i < 8; ++i)
        if (h >= kBounds[i] && h < kBounds[i + 1])
            return kSectors[i];
    if (h >= kBounds[8] && h <= kBounds[9])
        return kLeft;
    return previous;
}

CHedgeMaze::CHedgeMaze(const CRoomServices& services)
    : CPuzzleRoom(services, true)
    , m_finder(std::make_unique<aPathfinder>())
{
    m_properties.m_inventoryEnabled = false;
    m_transform.Attach(&m_offset, &m_scale);
}

CHedgeMaze::~CHedgeMaze() = default;

std::string CHedgeMaze::GetClassName() const { return GetClassStaticName(); }

void CHedgeMaze::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    // May be null when the room has no such sound, so each use of m_footstep tests it first.
    m_footstep = FindSound("footstep");
}

void CHedgeMaze::Unload()
{
    CPuzzleRoom::Unload();
    // The items and the room's sounds are gone: nothing may name them until Init and Reset
    // build the maze again.
    m_units.clear();
    m_tiles.clear();
    m_tilePositions.clear();
    m_particles.clear();
    m_footstep = nullptr;
    m_footstepOn = false;
    m_staged.reset();
}

void CHedgeMaze::ResetPuzzle()
{
    m_reserved[0] = m_reserved[1] = 0;
    m_footstepOn = false;
    // Stopped before the maze is rebuilt, so steps from a walk cut short by the reset do not go on
    // sounding.
    if (m_footstep)
        m_footstep->stop();
    LoadMaze();
}

void CHedgeMaze::LoadMaze()
{
    // Read before the map, because LoadMap places the particle items from this count and prefix. A
    // missing section is only logged.
    if (!m_roomIni.selectSection("ParticlesSystem")) {
        LogOnce("Don't find ParticlesSystem section");
    } else {
        scanInt(m_roomIni.getKey("Count"), m_particleCount);
        m_particlePrefix = m_roomIni.getKey("Prefix");
        if (m_particleCount > kMaxParticles) {
            LogOnce("Room '" + m_name + "' has Count " + int_to_string(m_particleCount) + ": only "
                + int_to_string(kMaxParticles) + " particle items are placed");
            m_particleCount = kMaxParticles;
        }
    }
    if (!m_roomIni.selectSection("HedgeMazeSettings")) {
        LogOnce("Don't find SETTINGS section, it's bad.");
        return;
    }
    // Stays 0 when the key is missing, and then no units are made.
    i32 unitsCount = 0;
    // The range ends at the highest map section there is. A gap in the numbering below it is still
    // possible and is caught when the section is selected.
    const i32 mapIndex =
        Numbers().Whole("load_map_index", m_roomIni.getKey("load_map_index"), 0, {0, static_cast<double>(LastMap())}, 0);
    scanInt(m_roomIni.getKey("units_count"), unitsCount);
    if (unitsCount > kMaxUnits) {
        LogOnce("Room '" + m_name + "' has units_count " + int_to_string(unitsCount) + ": only "
            + int_to_string(kMaxUnits) + " units are read");
        unitsCount = kMaxUnits;
    }

    const std::string mapSection = "MAP_SETTINGS_" + int_to_string(mapIndex);
    if (!m_roomIni.selectSection(mapSection))
        LogOnce("Don't find map section - " + mapSection);
    else
        LoadMap();

    // Units come after the map: LoadUnit needs its cell sizes and scroll, and their figures must
    // be moved above the tiles just laid.
    m_units.clear();
    for (i32 i = 0; i < unitsCount; ++i) {
        const std::string unitSection = "Unit_" + int_to_string(i);
        // A missing section is skipped, so a place in m_units need not be the section's number:
        // with Unit_0 and Unit_2 only, Unit_2 becomes the second unit.
        if (!m_roomIni.selectSection(unitSection)) {
            LogOnce("Don't find unit section - " + unitSection);
            continue;
        }
        LoadUnit();
    }
}

i32 CHedgeMaze::LastMap() const
{
    static constexpr std::string_view kPrefix = "MAP_SETTINGS_";
    i32 last = 0;
    for (const aOptionsFile::Section& section : m_roomIni.sections()) {
        const std::string_view name = section.name;
        if (name.substr(0, kPrefix.size()) != kPrefix)
            continue;
        // The maps the index names: "MAP_SETTINGS_" and the index as the room writes it.
        const std::string_view digits = name.substr(kPrefix.size());
        i32 index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The index must read back exactly as written, so "MAP_SETTINGS_7" counts while
        // "MAP_SETTINGS_07" and "MAP_SETTINGS_7b" do not. With no such section the result is 0.
        if (error == std::errc() && end == digits.data() + digits.size() && int_to_string(index) == digits)
            last = std::max(last, index);
    }
    return last;
}

void CHedgeMaze::LoadMap()
{
    // Cells of the map, taken off its sides for the scroll limit: more than a map can have would
    // overflow that difference.
    int borders[4] = {m_borderL, m_borderR, m_borderU, m_borderD};
    const NumberRange side{0, kMaxMapSide};
    const int none = 0;
    Numbers().Wholes("map_bordersLRUD", m_roomIni.getKey("map_bordersLRUD"), borders, {&side, 1}, {&none, 1});
    m_borderL = borders[0];
    m_borderR = borders[1];
    m_borderU = borders[2];
    m_borderD = borders[3];
    scanFloats(m_roomIni.getKey("map_zoom"), m_zoomX, m_zoomY);
    scanFloats(m_roomIni.getKey("map_cell_sizes_XY"), m_cellW, m_cellH);
    // From here on cell sizes are in zoomed pixels: a cell of 32 at zoom 1.5 is 48 wide. Unit
    // positions, clicks and scroll limits all rely on this.
    m_cellW *= m_zoomX;
    m_cellH *= m_zoomY;
    const std::string mapSize = m_roomIni.getKey("map_size");
    if (!scanInts(mapSize, m_mapW, m_mapH)) {
        LogOnce("Room '" + m_name + "' has map_size '" + mapSize + "' that is not two numbers: no map made");
        // With a size of 0 no click in Update can pass its test against the last column and row,
        // so no unit is sent.
        m_mapW = m_mapH = 0;
    } else if (m_mapW < 0 || m_mapH < 0 || m_mapW > kMaxMapSide || m_mapH > kMaxMapSide) {
        // Made at every Reset, a map of the size asked would be gigabytes: no maze takes clicks.
        LogOnce("Room '" + m_name + "' has map_size " + int_to_string(m_mapW) + " " + int_to_string(m_mapH)
            + ": more than " + int_to_string(kMaxMapSide) + " cells a side or below 0, no map made");
        m_mapW = m_mapH = 0;
    } else {
        m_pathMap.create(static_cast<u16>(m_mapW), static_cast<u16>(m_mapH), 1);
    }
    scanFloats(m_roomIni.getKey("map_offset"), m_scrollX, m_scrollY);
    scanFloats(m_roomIni.getKey("world_pathmap_offset"), m_pathOffsetX, m_pathOffsetY);
    // The same limit is applied to a saved record in ReadOwnFields, so the offset stays in range
    // whichever of the two sets it.
    if (!isPathOffset(m_pathOffsetX) || !isPathOffset(m_pathOffsetY)) {
        LogOnce("Room '" + m_name + "' has world_pathmap_offset '" + m_roomIni.getKey("world_pathmap_offset")
            + "' beyond any path map: 0 0 taken");
        m_pathOffsetX = m_pathOffsetY = 0;
    }
    const std::string tileStem = m_roomIni.getKey("map_item_name");
    scanInts(m_roomIni.getKey("map_segments"), m_tileColumns, m_tileRows);
    if (m_tileColumns <= 0 || m_tileRows <= 0) {
        // The maze still walks; only its pictures are missing.
        LogOnce("Room '" + m_name + "' has map_segments " + int_to_string(m_tileColumns) + " "
            + int_to_string(m_tileRows) + ": no tiles are laid");
        m_tileColumns = m_tileRows = 0;
    } else if (m_tileColumns > kMaxTileSide || m_tileRows > kMaxTileSide) {
        LogOnce("Room '" + m_name + "' has map_segments " + int_to_string(m_tileColumns) + " "
            + int_to_string(m_tileRows) + ": at most " + int_to_string(kMaxTileSide) + " tiles a side are laid");
        m_tileColumns = std::min(m_tileColumns, kMaxTileSide);
        m_tileRows = std::min(m_tileRows, kMaxTileSide);
    }

    m_tiles.clear();
    m_tilePositions.clear();
    float y = 0;
    for (i32 r = 0; r < m_tileRows; ++r) {
        float x = 0;
        float lastHeight = 0;
        for (i32 c = 0; c < m_tileColumns; ++c) {
            // Row and column run together in the name: a tile missing here is logged once.
            CSpyItem* tile = FindItem(tileStem + int_to_string(r) + int_to_string(c));
            if (!tile)
                continue;
            // m_tiles and m_tilePositions grow together, since PlaceTiles uses one index for both.
            // The stored position is without scroll, so it can be placed again for any scroll.
            m_tiles.push_back(tile);
            tile->SetPosition(x - m_scrollX, y - m_scrollY, false);
            m_tilePositions.push_back({x, y});
            MoveToTop(tile);
            lastHeight = tile->GetHeight();
            // The next tile starts where this one ends after zoom: a tile 512 wide at zoom 0.5
            // puts its neighbour at 256. A missing tile takes no width, so those after it close
            // up.
            x += tile->GetWidth() * m_zoomX;
            tile->SetScale({m_zoomX, m_zoomY}, false, false);
            tile->SetVisible(true);
        }
        // The row's height is that of the last tile found in it; a row with no tiles adds nothing.
        y += m_zoomY * lastHeight;
    }

    i32 directions = 4;
    scanInt(m_roomIni.getKey("find_directions"), directions);
    const std::string mapFile = m_roomIni.getKey("map_load_file");
    // SendUnit refuses to look for a route while this is false, so the finder is not used before
    // it has been given a loaded map.
    m_pathReady = !mapFile.empty() && m_pathMap.load(m_dataDir + "PathMap/" + mapFile);
    // The finder gets the address of the member map, so it is set up after the load. The direction
    // count is clamped because it is passed as a single byte.
    if (m_pathReady)
        m_finder->init(&m_pathMap, static_cast<u8>(std::clamp(directions, 0, 255)), true, false, 1);
    else
        LogOnce("Room '" + m_name + "' has no path map '" + mapFile + "'");

    m_particles.clear();
    // Particle items are numbered from 1, unlike tiles and units, and are raised after the tiles
    // so that they lie above them.
    for (i32 i = 1; i <= m_particleCount; ++i) {
        CSpyItem* particle = FindItem(m_particlePrefix + int_to_string(i));
        if (!particle)
            continue;
        m_particles.push_back(particle);
        MoveToTop(particle);
        particle->SetScale({m_zoomX, m_zoomY}, false, false);
        particle->SetVisible(true);
    }
}

void CHedgeMaze::LoadUnit()
{
    Unit& unit = m_units.emplace_back();
    i32 column = 0, row = 0;
    scanInts(m_roomIni.getKey("unit_map_pos"), column, row);
    unit.cellX = static_cast<i16>(column);
    unit.cellY = static_cast<i16>(row);
    // The unit stands in the middle of its cell: column 3 with cells 48 wide gives 3.5 * 48 = 168.
    unit.x = (static_cast<float>(unit.cellX) + 0.5f) * m_cellW;
    unit.y = (static_cast<float>(unit.cellY) + 0.5f) * m_cellH;
    parse_rect16(unit.goal, m_roomIni.getKey("unit_win_rect"));
    scanFloats(m_roomIni.getKey("unit_zoom"), unit.zoomX, unit.zoomY);
    float deltaX = 0, deltaY = 0;
    scanFloats(m_roomIni.getKey("unit_render_delta_coord"), deltaX, deltaY);
    // The drawing offset is scaled once here by the unit's own zoom; PlaceFigure and GoIdle
    // subtract it as it is.
    unit.drawOffsetX = deltaX * unit.zoomX;
    unit.drawOffsetY = deltaY * unit.zoomY;
    std::sscanf(m_roomIni.getKey("unit_speed_move").c_str(), "%f", &unit.speed);
    scanInt(m_roomIni.getKey("unit_size"), unit.size);
    scanInt(m_roomIni.getKey("unit_max_move_path"), unit.maxPath);
    unit.prefix = m_roomIni.getKey("unit_animation_prefix");

    unit.lastTargetX = unit.lastTargetY = 0;
    unit.heading = kRight;
    unit.path.setType(aTrajectory::Spline);
    // GoIdle derives the idle figure from the name of the current one, so a walking figure must be
    // set before the call.
    unit.item = FindItem(unit.prefix + "R");
    GoIdle(unit);
}

void CHedgeMaze::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    if (!IsActive() && m_state != kRoomIdle)
        return;
    CPuzzleRoom::Enter(investigationName, itemToPass);
    // Resumes the steps that StopSounds paused when the room was left; m_footstepOn carries that
    // fact between the two.
    if (m_footstepOn && m_footstep)
        m_footstep->pause(false);
}

void CHedgeMaze::StopSounds()
{
    CRoomBase::StopSounds();
    // Remembers whether the sound is still playing at this point, so that Enter resumes it only in
    // that case.
    m_footstepOn = m_footstep && m_footstep->isPlaying();
    if (m_footstepOn)
        m_footstep->pause(true);
}

RoomState CHedgeMaze::Update(float seconds, bool paused)
{
    // Runs even while paused, so that the first unit's figure and the step sound stop and resume
    // with the game.
    if (!m_units.empty() && m_units.front().item)
        m_units.front().item->SetPaused(paused, false);
    if (m_footstep)
        m_footstep->pause(paused);
    if (IsActive() && !paused && !m_units.empty()) {
        int mouseX = 0, mouseY = 0;
        GetMousePos(mouseX, mouseY);
        if (IsInRoomRect(mouseX, mouseY)) {
            const aVector2 room = m_transform.ToRoom(static_cast<float>(mouseX), static_cast<float>(mouseY));
            // The click in maze cells: a room x of 100 with a scroll of 300 and cells 48 wide is
            // 400 / 48 = 8.33, inside column 8.
            m_targetX = (room.x + m_scrollX) / m_cellW;
            m_targetY = (room.y + m_scrollY) / m_cellH;
            // The last column and row of the maze take no clicks.
            m_targetValid = m_targetX >= 0 && m_targetX < static_cast<float>(m_mapW - 1) && m_targetY >= 0
                            && m_targetY < static_cast<float>(m_mapH - 1);
            // A press on the message panel or the play panel over the maze is theirs.
            i32 cellX = 0, cellY = 0;
            // The path map may start at another cell than the picture, so its offset is added
            // before truncation: 8.33 with an offset of 2 gives path cell 10. Only the first unit
            // is sent by clicks.
            if (ButtonState(0) == 2 && m_targetValid && !IsMouseOverPlayGui(mouseX, mouseY)
                && toCell(static_cast<double>(m_pathOffsetX) + m_targetX, cellX)
                && toCell(static_cast<double>(m_pathOffsetY) + m_targetY, cellY))
                SendUnit(m_units.front(), cellX, cellY);
        }
        // Moved after the click is handled, so a unit just sent takes its first step in the same
        // frame.
        for (Unit& unit : m_units)
            UpdateUnit(unit, seconds);
    }
    return CBaseRoomBase::Update(seconds, paused);
}

// Finds a route to a path-map cell and starts the unit along it. On any early return the unit
// keeps its present path, state and last target.
void CHedgeMaze::SendUnit(Unit& unit, i32 targetX, i32 targetY)
{
    // Clicking the cell already asked for does not restart the walk.
    if (targetX == unit.lastTargetX && targetY == unit.lastTargetY)
        return;
    if (!m_pathReady) {
        LogOnce("Room '" + m_name + "' has no path map to walk");
        return;
    }
    i32 limit = unit.maxPath;
    const bool walking = unit.state == kWalking;
    // A walking unit starts its new route from where it is on the old path, so changing the target
    // does not throw it back.
    float px = unit.x, py = unit.y;
    if (walking)
        unit.path.getPosition(&px, &py, nullptr);
    // A unit far off every map (a record's position, a cell of next to no size) starts nowhere.
    i32 startX = 0, startY = 0;
    if (!toCell(static_cast<double>(px / m_cellW + m_pathOffsetX), startX)
        || !toCell(static_cast<double>(py / m_cellH + m_pathOffsetY), startY))
        return;

    // A straight run of free cells towards the target raises the limit to its length, so a
    // straight corridor longer than the unit's limit is still walked.
    i32 stepX = 0, stepY = 0;
    // Only a target in the same row or the same column gives a step; otherwise both stay 0 and the
    // limit is left alone.
    if (startX == targetX && startY != targetY)
        stepY = targetY > startY ? 1 : -1;
    else if (startY == targetY && startX != targetX)
        stepX = targetX > startX ? 1 : -1;
    if (stepX != 0 || stepY != 0) {
        // Counts cells with the start included: from column 2 to column 7 it reaches 6. A run cut
        // short by a blocked cell still counts up to that cell, and the limit is only ever raised.
        i32 count = 1;
        i32 x = startX, y = startY;
        // Cells outside the map read as blocked: the run ends at the map's edge at the latest.
        while (!(x == targetX && y == targetY)) {
            x += stepX;
            y += stepY;
            ++count;
            if (m_pathMap.getCell(y, x) == aPathfindMap::blockedValue())
                break;
        }
        if (count > limit)
            limit = count;
    }

    if (!m_finder->findPath(&m_route, startX, startY, targetX, targetY, unit.size, limit))
        return;

    // The nodes gathered first and handed over at once: the path is sampled once, not once a node.
    m_nodes.clear();
    // The route is read from its far end, since the finder's list runs from the target back to the
    // start.
    auto route = m_route.route.rbegin();
    if (walking) {
        // The exact position takes the place of the route's first node, the middle of the start
        // cell, so a unit turning in mid-walk does not step back to that middle first.
        m_nodes.push_back({std::trunc(px), std::trunc(py)});
        ++route;
    }
    const float originX = std::trunc(m_pathOffsetX);
    const float originY = std::trunc(m_pathOffsetY);
    // Path cells go back to maze pixels by taking the offset off: cell 10 with offset 2 and width
    // 48 gives 8 * 48 + 24 = 408. Whole numbers are used, and SaveSelf writes the nodes as
    // integers.
    for (; route != m_route.route.rend(); ++route)
        m_nodes.push_back({std::trunc((static_cast<float>(route->x) - originX) * m_cellW + m_cellW * 0.5f),
            std::trunc((static_cast<float>(route->y) - originY) * m_cellH + m_cellH * 0.5f)});
    unit.path.clear();
    // Distance is counted along the current path only, because ApplyOwnFields replays it on the
    // saved nodes.
    unit.travelled = 0;
    unit.path.addNodes(m_nodes);
    unit.path.start();
    // Set only once a route was found, so a click that failed can be tried again on the same cell.
    unit.lastTargetX = targetX;
    unit.lastTargetY = targetY;
    unit.state = kWalking;
    if (m_footstep) {
        // A sound already playing is left to run, so a change of target in mid-walk does not
        // restart the steps.
        if (!m_footstep->isPlaying())
            m_footstep->play(true, -1, -2);
        m_footstepOn = true;
    }
}

void CHedgeMaze::UpdateUnit(Unit& unit, float seconds)
{
    switch (unit.state) {
    case kWalking: {
        const float step = unit.speed * seconds;
        unit.travelled += step;
        // At the end of the path the unit goes idle at the position of its previous step, since x
        // and y are not read again.
        if (unit.path.move(step) == aTrajectory::ReachedEnd) {
            GoIdle(unit);
            return;
        }
        unit.path.getPosition(&unit.x, &unit.y, &unit.angle);
        unit.cellX = static_cast<i32>(unit.x / m_cellW);
        unit.cellY = static_cast<i32>(unit.y / m_cellH);
        // The goal is tested in picture cells, without the path-map offset. Touching it ends the
        // walk at once, even when the path leads further.
        const aRect16 cell{static_cast<i16>(unit.cellX), static_cast<i16>(unit.cellY), 1, 1};
        if (cell.overlaps(unit.goal)) {
            unit.state = kArrived;
            return;
        }
        ChooseFigure(unit);
        if (unit.item)
            unit.item->SetPaused(false, false);
        PlaceFigure(unit);
        // Called after the figure is placed: when the scroll changes, FollowUnit places it again
        // together with the tiles.
        FollowUnit(unit);
        return;
    }
    // Reached on the update after the goal was touched, or after Solve. Without a win item in the
    // room the unit stays in this state.
    case kArrived:
        if (m_items.HasItem(kWinItem)) {
            m_items.GetItem(kWinItem)->SetVisible(true);
            GoIdle(unit);
        }
        return;
    default:
        return;
    }
}

void CHedgeMaze::ChooseFigure(Unit& unit)
{
    // The path's angle runs from -pi to pi, and adding pi brings it into the range HeadingOf
    // expects: a path angle of 0 becomes pi, which is kRight.
    unit.heading = HeadingOf(unit.angle + kPi, static_cast<Heading>(unit.heading));
    // Indexed by the value of the heading, so the letters must keep the order of the Heading enum.
    // Eight headings share four figures.
    static constexpr const char* kFigures[] = {"L", "R", "U", "D", "L", "L", "R", "R"};
    CSpyItem* figure = FindItem(unit.prefix + kFigures[unit.heading]);
    // Without a figure for this heading the previous one stays shown, so the unit does not vanish.
    if (!figure)
        return;
    if (unit.item && unit.item != figure)
        unit.item->SetVisible(false);
    figure->SetVisible(true);
    unit.item = figure;
}

// Ends a walk: silences the steps, swaps the walking figure for the idle one facing the same way,
// and places it.
void CHedgeMaze::GoIdle(Unit& unit)
{
    if (m_footstep)
        m_footstep->stop();
    m_footstepOn = false;
    if (unit.item) {
        unit.item->SetPaused(true, false);
        unit.item->SetVisible(false);
        // The direction is taken from the figure's name, not from the heading, so the idle figure
        // matches what was last shown. A name that is already idle matches nothing and is kept.
        const std::string walking = unit.item->GetName();
        const auto is = [&](const char* suffix) { return walking == unit.prefix + suffix; };
        std::string idle;
        if (is("R"))
            idle = "IDLER";
        else if (is("L"))
            idle = "IDLEL";
        else if (is("U") || is("LU") || is("RU"))
            idle = "IDLEU";
        else if (is("D") || is("LD") || is("RD"))
            idle = "IDLED";
        // If the idle figure is missing, unit.item is still the walking figure, which is then
        // shown again, paused.
        if (!idle.empty())
            if (CSpyItem* figure = FindItem(unit.prefix + idle))
                unit.item = figure;
        // Placed as a walking figure is (the scroll taken off before the room's scale), so that
        // in a scaled room it stands where its last step took it, on the tiles drawn the same way.
        const aVector2 screen = m_transform.ToScreen(unit.x - m_scrollX, unit.y - m_scrollY);
        unit.item->SetPosition(screen.x - unit.drawOffsetX, screen.y - unit.drawOffsetY, false);
        unit.item->SetScale({unit.zoomX, unit.zoomY}, false, false);
        MoveToTop(unit.item);
        unit.item->SetVisible(true);
    }
    unit.state = kIdle;
}

void CHedgeMaze::PlaceFigure(Unit& unit)
{
    if (!unit.item)
        return;
    // The scroll is taken off in maze pixels before the transform, but the drawing offset after
    // it, so the room's scale does not change that offset.
    const aVector2 screen = m_transform.ToScreen(unit.x - m_scrollX, unit.y - m_scrollY);
    unit.item->SetPosition(screen.x - unit.drawOffsetX, screen.y - unit.drawOffsetY, false);
    unit.item->SetScale({unit.zoomX, unit.zoomY}, false, false);
    MoveToTop(unit.item);
}

void CHedgeMaze::PlaceTiles()
{
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        // Starts from the stored position each time, not from where the tile is now, so repeated
        // scrolling does not build up error.
        const aVector2 screen = m_transform.ToScreen(m_tilePositions[i].x - m_scrollX, m_tilePositions[i].y - m_scrollY);
        m_tiles[i]->SetPosition(screen.x, screen.y, false);
    }
    for (CSpyItem* particle : m_particles) {
        const aVector2 start = particle->GetInitialPosition();
        const aVector2 screen = m_transform.ToScreen(m_zoomX * start.x, m_zoomY * start.y);
        particle->SetPosition(screen.x - m_scrollX, screen.y - m_scrollY, false);
    }
}

// The furthest the view may scroll, in zoomed pixels, with the borders left out. A map of 40
// columns with one border column a side, cells 48 wide and a room 1024 wide gives 38 * 48 - 1024 =
// 800. A map smaller than the room gives 0.
void CHedgeMaze::ComputeScrollLimit()
{
    m_limitX = std::max(0.0f, static_cast<float>(m_mapW - m_borderR - m_borderL) * m_cellW - m_rect.width);
    m_limitY = std::max(0.0f, static_cast<float>(m_mapH - m_borderD - m_borderU) * m_cellH - m_rect.height);
}

void CHedgeMaze::FollowUnit(Unit& unit)
{
    const float halfW = static_cast<float>(m_rect.width / 2);
    const float halfH = static_cast<float>(m_rect.height / 2);
    // Keeps the unit in the middle except near the map's edges. With a half width of 512 and a
    // limit of 800, a unit at 400 gives scroll 0, at 700 gives 188 and at 1500 gives 800. At 0 or
    // below the scroll is left as it is.
    const auto follow = [](float position, float half, float limit, float current) {
        if (position <= 0)
            return current;
        return position < half ? 0.0f : std::min(position - half, limit);
    };
    const float x = follow(unit.x, halfW, m_limitX, m_scrollX);
    const float y = follow(unit.y, halfH, m_limitY, m_scrollY);
    // With the scroll unchanged the tiles are already in place, which spares moving them all on
    // each step.
    if (x == m_scrollX && y == m_scrollY)
        return;
    m_scrollX = x;
    m_scrollY = y;
    // The caller placed the figure with the old scroll, so it must be placed again along with the
    // tiles.
    PlaceFigure(unit);
    PlaceTiles();
}

void CHedgeMaze::MoveToTop(CSpyItem* item)
{
    const std::size_t count = m_items.GetCount();
    // The manager moves the first item of the name: that one must be this item to skip.
    if (count > 0 && m_items.GetAt(count - 1) == item && FindOptionalItem(item->GetName()) == item)
        return;
    m_items.MoveToTop(item->GetName());
}

void CHedgeMaze::SetOffset(aVector2 offset, const aRect16* clip)
{
    CBaseRoomBase::SetOffset(offset, clip);
    for (Unit& unit : m_units)
        PlaceFigure(unit);
    // The limit depends on the room's size and must be up to date before FollowUnit clamps to it.
    ComputeScrollLimit();
    if (!m_units.empty())
        FollowUnit(m_units.front());
}

void CHedgeMaze::Solve()
{
    if (m_units.empty())
        return;
    // The win item is not shown here: the next active update finds the unit arrived and takes the
    // same way as a real win.
    m_units.front().state = kArrived;
    m_solved = true;
}

// Writes the fields in the exact order ReadOwnFields reads them; a change on one side needs the
// same change on the other.
void CHedgeMaze::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_reserved[0]);
    for (float value : {m_scrollX, m_scrollY, m_limitX, m_limitY, m_pathOffsetX, m_pathOffsetY})
        out.writeFloat(value);
    out.writeU8(m_footstepOn ? 1 : 0);
    // The number of units is not written. The reader takes it from its own m_units, so the units
    // must be loaded from the room before a record is read.
    for (const Unit& unit : m_units) {
        out.writeI32(unit.state);
        out.writeI32(unit.heading);
        out.writeFloat(unit.travelled);
        out.writeU32(static_cast<u32>(unit.path.getNodesCount()));
        for (int i = 0; i < unit.path.getNodesCount(); ++i) {
            int x = 0, y = 0;
            unit.path.getNodeInt(i, &x, &y);
            out.writeI32(x);
            out.writeI32(y);
        }
        out.writeFloat(unit.x);
        out.writeFloat(unit.y);
        out.writeI32(unit.lastTargetX);
        out.writeI32(unit.lastTargetY);
        SaveItemRef(out, unit.item);
        out.writeI32(unit.cellX);
        out.writeI32(unit.cellY);
    }
}

bool CHedgeMaze::ReadOwnFields(aByteReader& in)
{
    // All values go into a staged copy that is handed over only at the end, so a record refused
    // halfway leaves the maze untouched.
    auto staged = std::make_unique<Staged>();
    u8 reserved = 0;
    u8 footstep = 0;
    in.readU8(reserved);
    for (float* value : {&staged->scrollX, &staged->scrollY, &staged->limitX, &staged->limitY, &staged->pathOffsetX,
             &staged->pathOffsetY})
        in.readFloat(*value);
    if (!in.readU8(footstep))
        return false;
    if (!isPathOffset(staged->pathOffsetX) || !isPathOffset(staged->pathOffsetY)) {
        // An offset no room.ini is allowed: refused as a record that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    staged->footstepOn = footstep != 0;
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        Staged::UnitRecord& unit = staged->units.emplace_back();
        u32 nodes = 0;
        in.readI32(unit.state);
        in.readI32(unit.heading);
        in.readFloat(unit.travelled);
        // A node takes 8 bytes in the record, two 32-bit numbers. A count that is turned down
        // returns before the vector is sized by it.
        if (!in.readCount(nodes, 8))
            return false;
        unit.nodes.resize(nodes);
        for (aTrajectory::Point& node : unit.nodes) {
            i32 x = 0, y = 0;
            in.readI32(x);
            in.readI32(y);
            node = {static_cast<float>(x), static_cast<float>(y)};
        }
        in.readFloat(unit.x);
        in.readFloat(unit.y);
        in.readI32(unit.lastTargetX);
        in.readI32(unit.lastTargetY);
        // The reads above are not tested one by one; failed() answers for all of them here, before
        // their values are used.
        if (in.failed() || !LoadItemRef(in, unit.item) || !in.readI32(unit.cellX) || !in.readI32(unit.cellY))
            return false;
        // The heading later indexes the figure table in ChooseFigure, so a value outside the enum
        // must not get through.
        if (unit.state < kIdle || unit.state > kArrived || unit.heading < kLeft || unit.heading > kRightDown) {
            // No state or heading of a unit: refused as a record that ran out would be.
            in.skip(in.remaining() + 1);
            return false;
        }
    }
    m_staged = std::move(staged);
    return true;
}

// Commits what ReadOwnFields staged. Without a staged record it does nothing, and the record is
// dropped after use so that it cannot be applied twice.
void CHedgeMaze::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_scrollX = m_staged->scrollX;
    m_scrollY = m_staged->scrollY;
    m_limitX = m_staged->limitX;
    m_limitY = m_staged->limitY;
    m_pathOffsetX = m_staged->pathOffsetX;
    m_pathOffsetY = m_staged->pathOffsetY;
    m_footstepOn = m_staged->footstepOn;
    for (std::size_t i = 0; i < m_units.size() && i < m_staged->units.size(); ++i) {
        Unit& unit = m_units[i];
        Staged::UnitRecord& record = m_staged->units[i];
        unit.state = record.state;
        unit.heading = record.heading;
        unit.travelled = record.travelled;
        unit.path.clear();
        unit.path.addNodes(record.nodes);
        if (!record.nodes.empty())
            unit.path.start();
        // The path's progress is not saved as such: the unit is moved along the rebuilt path by
        // the distance it had travelled, so the next update goes on from there.
        unit.path.move(unit.travelled);
        unit.x = record.x;
        unit.y = record.y;
        unit.lastTargetX = record.lastTargetX;
        unit.lastTargetY = record.lastTargetY;
        // The figure comes from the record too, because the walking or idle figure then in use may
        // differ from the one LoadUnit chose.
        unit.item = record.item;
        unit.cellX = record.cellX;
        unit.cellY = record.cellY;
    }
    m_staged.reset();
    if (m_footstepOn && m_footstep) {
        // The sound may have been left paused, so the pause is lifted before it is played.
        m_footstep->pause(false);
        m_footstep->play(true, -1, -2);
    }
}
