// The hedge maze: the player leads a small figure (a unit) through a maze seen from above. The
// maze is larger than the room: a grid of tile items scrolled to keep the walking unit in view,
// its walls a path map read from the room's "PathMap/" folder. A left press on a free cell of the
// maze (never the last column or row) sends the current unit there along the path the engine's
// path finder finds; its figure follows its heading, a footstep loop sounds while it walks, and
// when its cell enters its goal rectangle, even mid-path, it stops and "GAME_COMPLETED" shows.
// The maze keeps taking clicks afterwards and never withdraws Solve by play.
//
// room.ini: [ParticlesSystem] Count, Prefix; [HedgeMazeSettings] load_map_index, units_count;
// [MAP_SETTINGS_<n>] the map's borders, zoom, cell size, size, scroll offset, path-map offset,
// tile name stem and grid, path-finder directions and path-map file; [Unit_<i>] each unit's
// start cell, goal rectangle, zoom, figure anchor, speed, path-finder mode, path length limit
// and figure name stem (figures <stem>L, R, U, D and IDLEL, IDLER, IDLEU, IDLED). Everything is
// read again at every Reset. Sound "footstep".
//
// Diagonal headings show the walking figure of their horizontal side (<stem>L or <stem>R).
//
// Saved after the game room's record: u8 reserved (0), f32 scroll offset x, y, f32 scroll limit
// x, y, f32 path-map offset x, y, u8 footstep flag, then for each unit Reset built (no count):
// i32 state, i32 heading, f32 travelled distance, u32 node count and that many i32 pairs (the
// path's nodes), f32 position x, y, i32 last target x, y, the figure's item reference, i32 cell
// x, y.
#pragma once

#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"
#include "ox3k/util/a_rect16.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"

#include <memory>
#include <string>
#include <vector>

class CHedgeMaze : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kHedgeMaze; }

    // What the room data may ask for; more is refused with a line in the log and the most taken
    // (a map size beyond its bound makes no map at all, a path-map offset beyond it is 0 0).
    // Only the first unit is led by the player; the others stand at their start cells, each with
    // eight figure items and a record of its own: no maze has a use for more than a handful.
    static constexpr i32 kMaxUnits = 64;
    // Tiles a side. Their names run row and column together, so past ten a side some name one
    // tile twice over; 16 x 16 tiles, each placed again at every step the maze scrolls and drawn
    // every frame, is more than twice the demo's 10 x 10.
    static constexpr i32 kMaxTileSide = 16;
    // Particle items, each placed again at every step the maze scrolls.
    static constexpr i32 kMaxParticles = 64;
    // Cells a side: the map is made anew at every Reset (6 bytes a cell with its work space), and
    // 1024 cells of even 8 pixels is ten screens to walk across.
    static constexpr i32 kMaxMapSide = 1024;
    // Path-map cells: a path map is at most 65535 cells a side (its file's sizes are 16-bit), so
    // from further out no click reaches it.
    static constexpr float kMaxPathMapOffset = 65535.0f;

    enum UnitState : i32 { kIdle = 0, kWalking = 1, kArrived = 2 };
    enum Heading : i32 {
        kLeft = 0,
        kRight = 1,
        kUp = 2,
        kDown = 3,
        kLeftUp = 4,
        kLeftDown = 5,
        kRightUp = 6,
        kRightDown = 7,
    };

    struct Unit {
        i32 state = kIdle;
        i32 heading = kRight;
        aTrajectory path;
        float travelled = 0;
        std::string prefix;
        aRect16 goal{};
        float x = 0, y = 0;
        float zoomX = 1, zoomY = 1;
        float drawOffsetX = 0, drawOffsetY = 0;
        float speed = 0;
        i32 size = 0;
        i32 maxPath = 0;
        i32 lastTargetX = 0, lastTargetY = 0;
        float angle = 0;
        CSpyItem* item = nullptr;
        i32 cellX = 0, cellY = 0;
    };

    // The sector bounds of the headings, summed step by step in single precision from 0: 0, then
    // pi/8, then pi/4 more for each of the next seven, then pi/8 more (the upper end, inclusive).
    static const float* HeadingBounds();
    // The heading of h = the path's angle + pi; a value in no sector keeps the previous one.
    static Heading HeadingOf(float h, Heading previous);

    explicit CHedgeMaze(const CRoomServices& services);
    ~CHedgeMaze() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The items and sounds are gone: the units, tiles and particle items that named them go too,
    // until Init and Reset build the maze again.
    void Unload() override;
    // Only in the active states and Idle; the footstep resumes when it was meant to play.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    void StopSounds() override;
    RoomState Update(float seconds, bool paused) override;
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    // The current unit arrives (stopping where it is at the next update) and the room counts as
    // solved; nothing else. Nothing in a room without units.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // Sends the unit along the path the finder finds to the path-map cell, as a click there does
    // for the current unit: nothing for the cell it was last sent to, or when no path is found.
    void SendUnit(Unit& unit, i32 targetX, i32 targetY);
    // The current unit (the first), or null in a room without units.
    Unit* GetCurrentUnit() { return m_units.empty() ? nullptr : &m_units.front(); }

    const std::vector<Unit>& GetUnits() const { return m_units; }
    aVector2 GetScroll() const { return {m_scrollX, m_scrollY}; }
    aVector2 GetScrollLimit() const { return {m_limitX, m_limitY}; }
    bool IsTargetValid() const { return m_targetValid; }
    bool IsFootstepOn() const { return m_footstepOn; }
    const aPathfindMap& GetPathMap() const { return m_pathMap; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void LoadMaze();
    // The highest index of the room's [MAP_SETTINGS_<n>] sections (0 without any): what
    // load_map_index is held to, so that a number past the maps the room holds still leads to
    // a maze and its walker.
    i32 LastMap() const;
    // The keys of the selected map (unit) section.
    void LoadMap();
    void LoadUnit();
    void UpdateUnit(Unit& unit, float seconds);
    void ChooseFigure(Unit& unit);
    void GoIdle(Unit& unit);
    void PlaceFigure(Unit& unit);
    void PlaceTiles();
    void ComputeScrollLimit();
    void FollowUnit(Unit& unit);
    // Moved to the top of the item order; nothing to do when it is drawn last already, so a
    // walking figure costs no pass over the maze's tiles every frame.
    void MoveToTop(CSpyItem* item);

    std::vector<Unit> m_units;
    std::vector<CSpyItem*> m_tiles;
    std::vector<aVector2> m_tilePositions;
    float m_cellW = 0, m_cellH = 0;
    float m_zoomX = 1, m_zoomY = 1;
    i32 m_mapW = 0, m_mapH = 0;
    float m_scrollX = 0, m_scrollY = 0;
    float m_limitX = 0, m_limitY = 0;
    bool m_targetValid = false;
    float m_targetX = 0, m_targetY = 0;
    float m_pathOffsetX = 0, m_pathOffsetY = 0;
    i32 m_borderL = 0, m_borderR = 0, m_borderU = 0, m_borderD = 0;
    i32 m_tileColumns = 0, m_tileRows = 0;
    std::string m_particlePrefix;
    i32 m_particleCount = 0;
    // The particle items the room has, found when the maze is laid out.
    std::vector<CSpyItem*> m_particles;
    aPathfindMap m_pathMap;
    std::unique_ptr<aPathfinder> m_finder;
    // The finder has a loaded map to search.
    bool m_pathReady = false;
    // The last route found and the nodes made of it, kept so that sending a unit allocates
    // nothing once they have grown.
    aPath m_route;
    std::vector<aTrajectory::Point> m_nodes;
    cRoomTransform m_transform;
    u8 m_reserved[2] = {0, 0};
    aSound* m_footstep = nullptr;
    bool m_footstepOn = false;

    // What a record read, until the whole record has read.
    struct Staged {
        float scrollX = 0, scrollY = 0, limitX = 0, limitY = 0, pathOffsetX = 0, pathOffsetY = 0;
        bool footstepOn = false;
        struct UnitRecord {
            i32 state = kIdle, heading = kRight;
            float travelled = 0;
            std::vector<aTrajectory::Point> nodes;
            float x = 0, y = 0;
            i32 lastTargetX = 0, lastTargetY = 0;
            CSpyItem* item = nullptr;
            i32 cellX = 0, cellY = 0;
        };
        std::vector<UnitRecord> units;
    };
    std::unique_ptr<Staged> m_staged;
};
