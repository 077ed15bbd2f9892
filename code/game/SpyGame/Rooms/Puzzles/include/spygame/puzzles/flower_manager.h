// The rose bushes of the rose garden: CFlowerManager reads the picture parts a bush is made of
// (trunks, buds, leaves, thorns) from the room's options, grows a random garden of bushes that
// do not overlap, and saves and restores it; CFlower is one bush, which grows a trunk section
// per spray, drops the leaves of a finished section when left alone too long, and blooms at full
// height.
//
// Pictures belong to the image and advanced-animation managers (which outlive the garden); each
// bud, leaf and falling leaf plays its own copy of its animation. Sounds belong to the sound
// manager; a missing one is null and never played.
//
// Random draws are the engine's 15-bit generator (random_int, random_float). Generation reseeds
// it from the tick count at the points the placing of leaves and thorns asks for; the tick
// count comes from an injectable clock (the engine's by default), so a fixed seed and a fixed
// clock give the same garden.
//
// The garden's record (little-endian, strings NUL-ended; an animation state is u8 ping-pong,
// u8 reverse, i32 frame):
//   i32 bushes, then per bush:
//     name, f32 trunk width, height, hot spot x, y, zoom now x, y, zoom end x, y, zoom begin x, y,
//     u8 full height, f32 growth rate;
//     bud: name, animation state, f32 hot spot x, y, zoom now x, y, zoom end x, y, zoom begin
//       x, y, bloom rate;
//     i32 sections, per section: i32 thorns, per thorn u8 visible, u8 side, name, f32 hot spot
//       x, y, place, six zooms; i32 leaves, per leaf u8 attached, u8 side, name, animation state,
//       f32 hot spot x, y, place, six zooms, opening rate, last drawn x, y, opened, reopened, tint;
//     i32 trunk centres, one f32 each;
//     f32 position x, y, trunk left, trunk top; i32 sections done, mode; f32 progress, drop wait,
//       drop timer, room scale x, y, previous offset x, y, offset x, y, global zoom x, y, start
//       zoom x, y, zoom span x, y; i32 state; u8 bloomed; f32 solve countdown; i16 hot spot
//       rectangle x, y, width, height;
//     i32 falling leaves, per leaf name, f32 position x, y, life, angle, spin, tint, velocity
//       x, y, rotation centre x, y.
// A record that does not read whole changes nothing. Main thread only.
#pragma once

#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rect16.h"

#include <functional>
#include <list>
#include <string>
#include <vector>

class aAdvAnimManager;
class aGraphServer;
class aImage;
class aImageManager;
class aOptionsFile;
class aSound;

// A trunk (picture: an image) or a bud (picture: an animation).
struct RosePartResource {
    std::string name;
    aImage* image = nullptr;
    aAdvAnim* animation = nullptr;
    aVector2 hotSpot{0, 0};
    aVector2 zoomBegin{1, 1};
    aVector2 zoomEnd{1, 1};
    // Trunk: height units (0 to 1) a second; bud: its bloom rate.
    float growTime = 0;
    // Trunk only: per pixel row from the bottom up, the x of the middle of its first opaque run.
    // Scanned once when the part is loaded, from the picture's CPU copy.
    std::vector<float> centres;
};

// A left and right leaf (animations) or thorn (images).
struct RosePairResource {
    std::string leftName, rightName;
    aImage* leftImage = nullptr;
    aImage* rightImage = nullptr;
    aAdvAnim* leftAnimation = nullptr;
    aAdvAnim* rightAnimation = nullptr;
    aVector2 leftHotSpot{0, 0};
    aVector2 rightHotSpot{0, 0};
    // Leaves: the base opening rate.
    float growTime = 0;
};

struct RoseBud {
    std::string name;
    aAdvAnim animation;
    aVector2 hotSpot{0, 0};
    aVector2 zoomNow{1, 1}, zoomEnd{1, 1}, zoomBegin{1, 1};
    float bloomRate = 0;
};

struct RoseThorn {
    bool visible = false;
    u8 side = 0;  // 0 left, 1 right
    std::string name;
    aImage* image = nullptr;
    aVector2 hotSpot{0, 0};
    float place = 0;  // height along the trunk, 0 at the ground, 1 at the top
    float zooms[6] = {1, 1, 1, 1, 1, 1};
};

struct RoseLeaf {
    bool attached = false;
    u8 side = 0;
    std::string name;
    aAdvAnim animation;
    aVector2 hotSpot{0, 0};
    float place = 0;
    float zooms[6] = {1, 1, 1, 1, 1, 1};
    float openingRate = 0;
    // Where it was last drawn, without the room offset.
    aVector2 lastDrawn{0, 0};
    // How far its animation advanced while the bush grew, and again after a drop.
    float opened = 0;
    float reopened = 0;
    // Above 0: the green added to the picture; 0 or below: subtracted (its magnitude).
    float tint = 0;
};

struct RoseSection {
    std::list<RoseThorn> thorns;
    std::list<RoseLeaf> leaves;
};

struct FallingLeaf {
    std::string name;
    aAdvAnim animation;
    aVector2 position{0, 0};
    float life = 1;
    float angle = 0;
    float spin = 0;
    float tint = 0;
    aVector2 velocity{0, 0};
    aVector2 centre{0, 0};
};

class CFlower {
public:
    // Growth states.
    enum State : i32 {
        kWaiting = 0,
        kGrowing = 1,
        kFullHeight = 2,
        kLeavesDropped = 3,
        kReopening = 4,
        kBlooming = 5,
        kSolveGrowing = 6,
    };

    // The rates a trunk grows and a bud blooms at when its part gives none that can finish (no
    // section, no GrowTime, 0 or below): a quarter of the bush's height a second, and the bud's
    // animation at its own speed once the bush is sprayed at full height.
    static constexpr float kDefaultGrowthRate = 0.25f;
    static constexpr float kDefaultBloomRate = 0.05f;
    // The rate when it is above 0 and finite, else the fallback: at any other rate the bush would
    // grow or bloom for ever, even after a Solve.
    static float FinishingRate(float rate, float fallback);

    // A spray that overlaps the hot spot rectangle moves the state on (nothing otherwise).
    void Spray(const aRect16& spray);
    // One frame: the solve countdown, the falling leaves, then the state's step.
    void Grow(float dt);
    // The solve countdown starts: 0.01 to 0.1 seconds.
    void StartSolve();
    // Bloomed, and no leaf in the air.
    bool IsFinished() const;
    // Trunk (with its shadow), bud, sections, falling leaves. A bush without trunk picture or
    // trunk centres is not drawn (said once in the log), so it cannot be sprayed either.
    void Draw();
    void SetOffset(aVector2 offset);
    void SetScale(aVector2 scale);

    // Fields, in record order.
    std::string name;
    aImage* trunk = nullptr;
    float trunkWidth = 0, trunkHeight = 0;
    aVector2 trunkHotSpot{0, 0};
    aVector2 zoomNow{1, 1}, zoomEnd{1, 1}, zoomBegin{1, 1};
    bool fullHeight = false;
    float growthRate = 0;
    RoseBud bud;
    std::vector<RoseSection> sections;
    std::vector<float> trunkCentres;
    aVector2 position{0, 0};
    float trunkLeft = 0, trunkTop = 0;
    i32 sectionsDone = 0;
    i32 mode = 2;
    float progress = 0;
    float dropWait = 0;
    float dropTimer = 0;
    aVector2 roomScale{1, 1};
    aVector2 previousOffset{0, 0}, offset{0, 0};
    aVector2 globalZoom{1, 1};
    aVector2 startZoom{1, 1};
    aVector2 zoomSpan{0, 0};
    i32 state = kWaiting;
    bool bloomed = false;
    float solveCountdown = 0;
    aSound* leafDropSound = nullptr;
    aSound* growSound = nullptr;
    aSound* bloomSound = nullptr;
    aImage* shadow = nullptr;
    // Where the bud was last drawn: what a spray must overlap. Empty until the first draw.
    aRect16 hotSpotRect{0, 0, 0, 0};
    std::list<FallingLeaf> fallingLeaves;
    // The graph server whose blend mode the leaves switch (null: not drawn).
    aGraphServer* graph = nullptr;

private:
    // The section whose leaves drop and come back: the last finished one, the top one at full
    // height; null when the bush has no such section.
    RoseSection* DropSection();
    // The attached leaves of the drop section fall; true when at least one did.
    bool DropLeaves();
    // One frame of the dropped leaves coming back; true while one still had opening to replay.
    bool ReopenLeaves(float dt);
    // After growth: the drop timer rearmed, the sections done, the bud and the parts below the
    // progress opening.
    void CommonStep(float dt);
    // The number of sections (at least 1, so that a bush without sections grows in one piece).
    i32 SectionCount() const;
    // The section boundary k / N, the same number wherever it is computed.
    float Boundary(i64 k) const;

    void DrawTrunk();
    void DrawBud();
    void DrawSections();
    void DrawFallingLeaves();
    // The trunk centre of the row, the row held inside the trunk (there is at least one).
    float Mid(i32 row) const;

    // A bush that cannot be drawn says so once.
    bool m_undrawableLogged = false;
};

class CFlowerManager {
public:
    // Where generation reads the tick count it reseeds the generator from (the engine's clock
    // by default).
    using TickClock = std::function<u32()>;

    // What one bush can use: every section is one spray of the player's and a slice of the trunk
    // picture, a few hundred pixels high, along which the leaves and thorns sit; each leaf plays
    // and draws an animation of its own every frame. The demo's bushes have 3 sections, at most
    // 6 leaves and 5 thorns.
    static constexpr int kMaxSections = 64;
    static constexpr int kMaxLeaves = 64;
    static constexpr int kMaxThorns = 64;
    // The parts of each kind a garden looks for (TrunkCount, BudCount, LeafCount, TornsCount):
    // each is a picture or an animation of the room's own, looked up by its number at every
    // Reset, and a bush takes one trunk and one bud chosen at random and leaves and thorns from
    // the pairs. The demo's garden has 3 trunks, 2 buds, 2 leaf pairs and 2 thorn pairs.
    static constexpr int kMaxParts = 64;

    CFlowerManager();

    // Fills the trunk, bud, leaf and thorn parts from the section (and the shadow "SHADOW" when
    // the group has it), every picture looked up in the group. A trunk or bud without a GrowTime
    // that can finish takes CFlower's default rate, said in the log (with its section missing,
    // that is said). A count above kMaxParts is held to it, said in the log.
    void LoadFlowerResources(aOptionsFile& options, const std::string& section, aImageManager* images,
        aAdvAnimManager* animations, const std::string& group);
    void SetSounds(aSound* leafDrop, aSound* grow, aSound* bloom);
    // Replaces every bush by a new random garden from the section. Data that cannot grow it (an
    // empty placing range, no trunk or bud part, fewer than one section) leave the garden empty;
    // leaves or thorns wanted without parts of their kind are left out; with one section the
    // leaves and thorns meant for the sections above it go to that section; GenSection, GenLeafs
    // and GenTorns are held to kMaxSections, kMaxLeaves and kMaxThorns. Each is said once in the
    // log. Placing gives up after 100 passes of 1000 tries, keeping the last pass's bushes.
    void GenerateFlower(aOptionsFile& options, const std::string& section);

    void Update(float dt);
    void Draw();
    void Spray(const aRect16& spray);
    // Every bush has bloomed and no leaf is falling (true for an empty garden).
    bool IsFinished() const;
    void Solve();
    void SetOffset(aVector2 offset);
    void SetScale(aVector2 scale);

    void Save(aByteWriter& out) const;
    // Rebuilds the garden from the record, every picture looked up again by its saved name; false,
    // the garden unchanged, when the record does not read whole.
    bool Load(aByteReader& in, aImageManager* images, aAdvAnimManager* animations, const std::string& group);

    void SetTickClock(TickClock clock) { m_tickClock = std::move(clock); }

    const std::vector<RosePartResource>& TrunkParts() const { return m_trunks; }
    const std::vector<RosePartResource>& BudParts() const { return m_buds; }
    const std::vector<RosePairResource>& ThornParts() const { return m_thorns; }
    const std::vector<RosePairResource>& LeafParts() const { return m_leaves; }
    const std::vector<float>& SectionSpeeds() const { return m_sectionSpeeds; }
    const std::list<aVector2>& Placements() const { return m_placements; }
    std::list<CFlower>& Bushes() { return m_bushes; }
    const std::list<CFlower>& Bushes() const { return m_bushes; }

private:
    // What one generation reads once and the faults it has said already (each once).
    struct Generation;
    // Appends a bush standing on the base point, from the generation section (selected).
    void BuildBush(const aOptionsFile& options, aVector2 base, Generation& generation);
    // Reseeds the random generator from the tick clock.
    void Reseed() const;

    std::vector<RosePartResource> m_trunks;
    std::vector<RosePartResource> m_buds;
    std::vector<RosePairResource> m_thorns;
    std::vector<RosePairResource> m_leaves;
    std::vector<float> m_sectionSpeeds;
    std::list<aVector2> m_placements;
    aSound* m_leafDropSound = nullptr;
    aSound* m_growSound = nullptr;
    aSound* m_bloomSound = nullptr;
    aImage* m_shadow = nullptr;
    std::list<CFlower> m_bushes;
    aGraphServer* m_graph = nullptr;
    TickClock m_tickClock;
};
