// The garden's parts read from the room's options, the random garden grown from them, and the
// operations handed to every bush in list order.
#include "spygame/puzzles/flower_manager.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "ox3k/util/a_timer.h"
#include "spygame/scene/held_numbers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// The value of the key in the current section, "" when it has none (without the reader's log
// line: an absent key is no fault here).
std::string keyText(const aOptionsFile& ini, const char* key)
{
    return ini.isKeyExist(key) ? ini.getKey(key) : std::string();
}

// Reads numbers from the key's value into the outputs in turn, as a formatted scan ("%d %d",
// "%f %f") reads them: blanks skipped, reading stops at the first text that is not a number, and
// what is not read keeps its value (an absent key reads nothing). Integers beyond the int range
// are held at its edges.
void scanInts(const aOptionsFile& ini, const char* key, std::initializer_list<int*> outputs)
{
    const std::string text = keyText(ini, key);
    const char* at = text.c_str();
    for (int* output : outputs) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at)
            return;
        *output = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
        at = end;
    }
}
// As scanInts; returns how many were read.
int scanFloats(const aOptionsFile& ini, const char* key, std::initializer_list<float*> outputs)
{
    const std::string text = keyText(ini, key);
    const char* at = text.c_str();
    int read = 0;
    for (float* output : outputs) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        if (end == at)
            break;
        *output = value;
        at = end;
        ++read;
    }
    return read;
}
void scanVector(const aOptionsFile& ini, const char* key, aVector2& out)
{
    scanFloats(ini, key, {&out.x, &out.y});
}

// Selects the part's own section "RES_<name>"; logged when it is missing.
bool selectPartSection(aOptionsFile& ini, const std::string& name)
{
    if (ini.selectSection("RES_" + name))
        return true;
    a_log("CFlowerManager: Don't find %s resource section", name.c_str());
    return false;
}

// For each pixel row from the bottom up, the x of the middle of its first opaque run (half the
// width for a row that is all transparent), read from the picture's CPU copy.
std::vector<float> trunkCentres(const aImage& image)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<float> centres;
    centres.reserve(static_cast<std::size_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        int left = 0;
        while (left < width && image.getPixel(left, y) >> 24 == 0)
            ++left;
        int run = 0;
        if (left == width)
            left = width / 2;
        else
            while (left + run < width && image.getPixel(left + run, y) >> 24 != 0)
                ++run;
        centres.push_back(static_cast<float>(left + run / 2));
    }
    return centres;
}

// The pictures of one resource group; a manager that is missing finds nothing.
struct PartFinder {
    aImageManager* images;
    aAdvAnimManager* animations;
    const std::string& group;

    aImage* image(const std::string& name) const
    {
        return images && images->HasImage(name, group) ? images->GetImage(name, group) : nullptr;
    }
    aAdvAnim* animation(const std::string& name) const
    {
        return animations && animations->HasAnimation(name, group) ? animations->GetAnimation(name, group) : nullptr;
    }
};

// Generation.

// The box a bush takes: two bases closer than this across and down would overlap.
constexpr int kBushWidth = 87;
constexpr int kBushHeight = 370;
// A placing pass starts afresh after this many tries; after this many passes the garden keeps
// what the last pass placed (ranges too small for the bushes wanted would never fill).
constexpr int kTriesPerPass = 1000;
constexpr int kMaxPasses = 100;

// The keys every bush reads.
struct BushKeys {
    int leafLow = 0, leafHigh = 0;
    int thornLow = 0, thornHigh = 0;
    int sections = 0;
};

BushKeys readBushKeys(const aOptionsFile& ini)
{
    BushKeys keys;
    scanInts(ini, "GenLeafs", {&keys.leafLow, &keys.leafHigh});
    scanInts(ini, "GenTorns", {&keys.thornLow, &keys.thornHigh});
    scanInts(ini, "GenSection", {&keys.sections});
    return keys;
}

// A range key's two numbers held to at most limit; true when one was above it (said when say is
// set: once a generation).
bool holdRange(const char* key, int& low, int& high, int limit, const char* what, bool say)
{
    if (low <= limit && high <= limit)
        return false;
    const int heldLow = std::min(low, limit);
    const int heldHigh = std::min(high, limit);
    if (say)
        a_log("CFlowerManager: %s %d %d held to %d %d: a bush takes at most %d %s", key, low, high, heldLow, heldHigh,
            limit, what);
    low = heldLow;
    high = heldHigh;
    return true;
}

// low when the two are equal, else low + rand() mod (high - low) with a signed remainder.
int countBetween(int low, int high)
{
    if (low == high)
        return low;
    return static_cast<int>(low + random_int() % (static_cast<i64>(high) - low));
}

// Passes of tries until count bases are placed: each try draws a top-left corner in the ranges
// (ranges not empty) and keeps it when its box overlaps no box placed in the pass. False when
// the passes ran out; placed then holds the last pass's bases.
bool placeBases(int count, int x0, int x1, int y0, int y1, std::list<aVector2>& placed)
{
    const u32 spanX = static_cast<u32>(static_cast<i64>(x1) - x0);
    const u32 spanY = static_cast<u32>(static_cast<i64>(y1) - y0);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        placed.clear();
        for (int attempt = 0; attempt < kTriesPerPass && static_cast<int>(placed.size()) < count; ++attempt) {
            const int x = static_cast<i16>(x0 + static_cast<i64>(static_cast<u32>(random_int()) % spanX));
            const int y = static_cast<i16>(y0 + static_cast<i64>(static_cast<u32>(random_int()) % spanY));
            const bool overlaps = std::any_of(placed.begin(), placed.end(), [&](const aVector2& point) {
                const int px = static_cast<int>(point.x);
                const int py = static_cast<int>(point.y);
                return x < px + kBushWidth && y < py + kBushHeight && px < x + kBushWidth && py < y + kBushHeight;
            });
            if (!overlaps)
                placed.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
        if (static_cast<int>(placed.size()) >= count)
            return true;
    }
    return false;
}

// How many leaves and thorns of each side a section gets.
struct SideCounts {
    int leftThorns = 0, rightThorns = 0;
    int leftLeaves = 0, rightLeaves = 0;
};

// rand() & 1, drawn again while it equals other (-1: either side). Side 1 is left, 0 right.
int drawSide(int other)
{
    int side = 0;
    do
        side = random_int() & 1;
    while (side == other);
    return side;
}

void addLeaf(SideCounts& counts, int side)
{
    ++(side == 1 ? counts.leftLeaves : counts.rightLeaves);
}
void addThorn(SideCounts& counts, int side)
{
    ++(side == 1 ? counts.leftThorns : counts.rightThorns);
}

// Spreads the leaves and thorns over the sections: an even share to every section, sides
// alternating, then the rest to random sections above the bottom one (to the only section when
// there is one: the result is then true). Reseeds through reseed where the garden always has.
template <class Reseed>
bool distribute(std::vector<SideCounts>& sections, int leaves, int thorns, const Reseed& reseed)
{
    const int n = static_cast<int>(sections.size());
    int last = -1;
    if (leaves > n) {
        const int share = leaves / n;
        for (SideCounts& section : sections)
            for (int k = 0; k < share; ++k) {
                last = drawSide(last);
                addLeaf(section, last);
                --leaves;
                if (last == 0)
                    reseed();
            }
    }
    if (thorns > n) {
        const int share = thorns / n;
        for (SideCounts& section : sections)
            for (int k = 0; k < share; ++k) {
                last = drawSide(last);
                addThorn(section, last);
                --thorns;
            }
    }
    bool intoOnlySection = false;
    while (leaves > 0 || thorns > 0) {
        int s = 0;
        if (n > 1)
            s = 1 + random_int() % (n - 1);
        else
            intoOnlySection = true;
        const bool thornRound = thorns > 0;
        if (thornRound) {
            const int side = drawSide(last);
            addThorn(sections[static_cast<std::size_t>(s)], side);
            --thorns;
            if (side == 1)
                reseed();
        } else {
            reseed();
        }
        if (leaves > 0) {
            const int side = drawSide(thornRound ? last : -1);
            addLeaf(sections[static_cast<std::size_t>(s)], side);
            --leaves;
            if (side == 0)
                reseed();
        } else {
            reseed();
        }
    }
    return intoOnlySection;
}

// The parts a section is built from.
struct SectionParts {
    const std::vector<RosePairResource>& leaves;
    const std::vector<RosePairResource>& thorns;
    const std::vector<float>& speeds;
    aVector2 green;  // the range of the leaves' tints
};

void addLeaves(RoseSection& section, const SectionParts& parts, int s, int n, int count, u8 side)
{
    // Left leaves sit in the middle of their slots, right ones a third of the way up.
    const float within = side == 0 ? 0.5f : 1.0f / 3.0f;
    const float speed = static_cast<std::size_t>(s) < parts.speeds.size() ? parts.speeds[static_cast<std::size_t>(s)] : 0.0f;
    for (int k = 0; k < count; ++k) {
        const RosePairResource& part = parts.leaves[static_cast<std::size_t>(random_int()) % parts.leaves.size()];
        RoseLeaf leaf;
        leaf.side = side;
        leaf.place = (static_cast<float>(s) + (static_cast<float>(k) + within) / static_cast<float>(count)) / static_cast<float>(n);
        leaf.name = side == 0 ? part.leftName : part.rightName;
        if (const aAdvAnim* animation = side == 0 ? part.leftAnimation : part.rightAnimation) {
            leaf.animation = *animation;
            leaf.animation.Play();
        }
        leaf.hotSpot = side == 0 ? part.leftHotSpot : part.rightHotSpot;
        leaf.openingRate = part.growTime * speed;
        leaf.tint = random_float(parts.green.x, parts.green.y);
        section.leaves.push_back(std::move(leaf));
    }
}

void addThorns(RoseSection& section, const SectionParts& parts, int s, int n, int count, u8 side)
{
    if (count <= 0)
        return;
    // The first sits between a quarter and a third of a step up its section's share.
    const float step = 1.0f / static_cast<float>(count);
    const float first = step / (3.0f + static_cast<float>(random_int()) / 32767.0f);
    for (int k = 0; k < count; ++k) {
        const RosePairResource& part = parts.thorns[static_cast<std::size_t>(random_int()) % parts.thorns.size()];
        RoseThorn thorn;
        thorn.side = side;
        thorn.place = (static_cast<float>(s) + first + static_cast<float>(k) * step) / static_cast<float>(n);
        thorn.name = side == 0 ? part.leftName : part.rightName;
        thorn.image = side == 0 ? part.leftImage : part.rightImage;
        thorn.hotSpot = side == 0 ? part.leftHotSpot : part.rightHotSpot;
        section.thorns.push_back(std::move(thorn));
    }
}

} // namespace

CFlowerManager::CFlowerManager()
    : m_tickClock([] { return aTimer::tickCount(); })
{
}

void CFlowerManager::LoadFlowerResources(aOptionsFile& options, const std::string& section, aImageManager* images,
    aAdvAnimManager* animations, const std::string& group)
{
    m_trunks.clear();
    m_buds.clear();
    m_leaves.clear();
    m_thorns.clear();
    const PartFinder find{images, animations, group};
    // Said at every reading, as the garden's other faults are.
    HeldNumbers numbers(group, [](const std::string& line) { a_log("CFlowerManager: %s", line.c_str()); });
    // A part's grip point lies across its picture either way, and it grows between two scales.
    const NumberRange across{-kMaxPictureSide, kMaxPictureSide};
    const auto point = [&](aOptionsFile& ini, const char* key, aVector2& out, NumberRange range, float fallback) {
        float pair[2] = {out.x, out.y};
        numbers.Floats(key, keyText(ini, key), pair, {&range, 1}, {&fallback, 1});
        out = {pair[0], pair[1]};
    };
    if (images) {
        m_graph = &images->graphServer();
        if (aImage* shadow = find.image("SHADOW"))
            m_shadow = shadow;
    }

    // Each kind selects the section again (the parts' own sections were selected in between).
    auto selectKind = [&](const char* prefixKey, const char* countKey, std::string& prefix,
                          int& count) {
        if (!options.selectSection(section)) {
            a_log("CFlowerManager: Don't find init resources section!");
            return false;
        }
        prefix = keyText(options, prefixKey);
        // Each part is looked up by name: a garden takes at most kMaxParts of a kind.
        count = numbers.Whole(countKey, keyText(options, countKey), 0, {0, kMaxParts}, 0);
        return true;
    };
    // A trunk's or a bud's keys, from its own section when there is one. Its grow time must let
    // the bush finish growing or blooming; without one that does, the fallback is used.
    const auto readPartKeys = [&](aOptionsFile& ini, RosePartResource& part, float fallback) {
        part.growTime = fallback;
        if (!selectPartSection(ini, part.name))
            return;
        point(ini, "HotSpot", part.hotSpot, across, 0);
        point(ini, "ZoomBegin", part.zoomBegin, zoom_range(), 1);
        point(ini, "ZoomEnd", part.zoomEnd, zoom_range(), 1);
        float rate = 0;
        if (scanFloats(ini, "GrowTime", {&rate}) == 0)
            a_log("CFlowerManager: %s has no GrowTime; %g used", part.name.c_str(), fallback);
        else if (CFlower::FinishingRate(rate, fallback) != rate)
            a_log("CFlowerManager: %s GrowTime %g would never finish; %g used", part.name.c_str(), rate, fallback);
        else
            part.growTime = rate;
    };
    std::string prefix;
    int count = 0;

    if (selectKind("TrunkPrefix", "TrunkCount", prefix, count)) {
        for (int i = 0; i < count; ++i) {
            RosePartResource part;
            part.name = prefix + std::to_string(i);
            part.image = find.image(part.name);
            if (!part.image)
                continue;
            readPartKeys(options, part, CFlower::kDefaultGrowthRate);
            // Scanned once here: every bush grown on this trunk copies them.
            part.centres = trunkCentres(*part.image);
            m_trunks.push_back(std::move(part));
        }
    }
    if (selectKind("BudPrefix", "BudCount", prefix, count)) {
        for (int i = 0; i < count; ++i) {
            RosePartResource part;
            part.name = prefix + std::to_string(i);
            part.animation = find.animation(part.name);
            if (!part.animation)
                continue;
            readPartKeys(options, part, CFlower::kDefaultBloomRate);
            m_buds.push_back(std::move(part));
        }
    }
    if (selectKind("LeafPrefix", "LeafCount", prefix, count)) {
        for (int i = 0; i < count; ++i) {
            RosePairResource pair;
            pair.leftName = prefix + "L" + std::to_string(i);
            pair.rightName = prefix + "R" + std::to_string(i);
            pair.leftAnimation = find.animation(pair.leftName);
            pair.rightAnimation = find.animation(pair.rightName);
            // One grow time for the pair: the right side's replaces the left side's.
            if (pair.leftAnimation && selectPartSection(options, pair.leftName)) {
                point(options, "HotSpot", pair.leftHotSpot, across, 0);
                scanFloats(options, "GrowTime", {&pair.growTime});
            }
            if (pair.rightAnimation && selectPartSection(options, pair.rightName)) {
                point(options, "HotSpot", pair.rightHotSpot, across, 0);
                scanFloats(options, "GrowTime", {&pair.growTime});
            }
            if (pair.leftAnimation && pair.rightAnimation)
                m_leaves.push_back(std::move(pair));
        }
    }
    if (selectKind("TornsPrefix", "TornsCount", prefix, count)) {
        for (int i = 0; i < count; ++i) {
            RosePairResource pair;
            pair.leftName = prefix + "L" + std::to_string(i);
            pair.rightName = prefix + "R" + std::to_string(i);
            pair.leftImage = find.image(pair.leftName);
            pair.rightImage = find.image(pair.rightName);
            if (pair.leftImage && selectPartSection(options, pair.leftName))
                point(options, "HotSpot", pair.leftHotSpot, across, 0);
            if (pair.rightImage && selectPartSection(options, pair.rightName))
                point(options, "HotSpot", pair.rightHotSpot, across, 0);
            if (pair.leftImage && pair.rightImage)
                m_thorns.push_back(std::move(pair));
        }
    }
}

void CFlowerManager::SetSounds(aSound* leafDrop, aSound* grow, aSound* bloom)
{
    m_leafDropSound = leafDrop;
    m_growSound = grow;
    m_bloomSound = bloom;
}

struct CFlowerManager::Generation {
    aVector2 green{0, 0};
    float dropWait = 0;
    bool saidNoLeafPart = false;
    bool saidNoThornPart = false;
    bool saidOnlySection = false;
    bool saidLeafBound = false;
    bool saidThornBound = false;
    bool saidSectionBound = false;
};

void CFlowerManager::Reseed() const
{
    random_seed(m_tickClock ? m_tickClock() : aTimer::tickCount());
}

void CFlowerManager::GenerateFlower(aOptionsFile& options, const std::string& section)
{
    m_bushes.clear();
    m_sectionSpeeds.clear();
    m_placements.clear();
    if (!options.selectSection(section)) {
        a_log("CFlowerManager: Don't find generate flower section!");
        return;
    }
    int count = 0;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Generation generation;
    scanInts(options, "Count", {&count});
    scanInts(options, "RndRangeX", {&x0, &x1});
    scanInts(options, "RndRangeY", {&y0, &y1});
    scanVector(options, "AddLeafGreenColorRnd", generation.green);
    scanFloats(options, "WaitDropLeaf", {&generation.dropWait});
    if (count <= 0)
        return;

    // Data that cannot grow a garden leave it empty, said before anything is drawn.
    bool usable = true;
    if (x1 <= x0 || y1 <= y0) {
        a_log("CFlowerManager: the placing range RndRangeX %d %d, RndRangeY %d %d is empty; no bush is grown", x0, x1,
            y0, y1);
        usable = false;
    }
    if (m_trunks.empty()) {
        a_log("CFlowerManager: no trunk part; no bush is grown");
        usable = false;
    }
    if (m_buds.empty()) {
        a_log("CFlowerManager: no bud part; no bush is grown");
        usable = false;
    }
    const BushKeys keys = readBushKeys(options);
    if (keys.sections < 1) {
        a_log("CFlowerManager: GenSection %d is below 1; no bush is grown", keys.sections);
        usable = false;
    }
    if (!usable)
        return;

    if (!placeBases(count, x0, x1, y0, y1, m_placements))
        a_log("CFlowerManager: only %zu of %d bushes fit in the placing range after %d passes of %d tries",
            m_placements.size(), count, kMaxPasses, kTriesPerPass);
    for (const aVector2& base : m_placements)
        BuildBush(options, base, generation);
}

void CFlowerManager::BuildBush(const aOptionsFile& options, aVector2 base, Generation& generation)
{
    BushKeys keys = readBushKeys(options);
    generation.saidLeafBound |= holdRange("GenLeafs", keys.leafLow, keys.leafHigh, kMaxLeaves, "leaves",
        !generation.saidLeafBound);
    generation.saidThornBound |= holdRange("GenTorns", keys.thornLow, keys.thornHigh, kMaxThorns, "thorns",
        !generation.saidThornBound);
    if (keys.sections > kMaxSections) {
        if (!generation.saidSectionBound)
            a_log("CFlowerManager: GenSection %d held to %d: a bush takes at most %d sections", keys.sections,
                kMaxSections, kMaxSections);
        generation.saidSectionBound = true;
        keys.sections = kMaxSections;
    }
    const int n = std::max(keys.sections, 1);
    int leaves = countBetween(keys.leafLow, keys.leafHigh);
    int thorns = countBetween(keys.thornLow, keys.thornHigh);
    if (leaves > 0 && m_leaves.empty()) {
        if (!generation.saidNoLeafPart)
            a_log("CFlowerManager: leaves are wanted but there is no leaf part; the bushes get none");
        generation.saidNoLeafPart = true;
        leaves = 0;
    }
    if (thorns > 0 && m_thorns.empty()) {
        if (!generation.saidNoThornPart)
            a_log("CFlowerManager: thorns are wanted but there is no thorn part; the bushes get none");
        generation.saidNoThornPart = true;
        thorns = 0;
    }
    for (int s = 0; s < n; ++s) {
        float speed = 0;
        if (scanFloats(options, ("SectionSpeedCorrection" + std::to_string(s)).c_str(), {&speed}) == 1)
            m_sectionSpeeds.push_back(speed);
    }

    CFlower bush;
    aVector2 zoom;
    if (scanFloats(options, "StartGlobalZoom", {&zoom.x, &zoom.y}) == 2) {
        bush.startZoom = zoom;
        bush.zoomSpan = {1 - zoom.x, 1 - zoom.y};
    }
    bush.progress = 1.0f / static_cast<float>(n) / 5.0f;
    bush.globalZoom = {bush.startZoom.x + bush.progress * bush.zoomSpan.x,
        bush.startZoom.y + bush.progress * bush.zoomSpan.y};
    bush.dropWait = generation.dropWait;
    bush.leafDropSound = m_leafDropSound;
    bush.growSound = m_growSound;
    bush.bloomSound = m_bloomSound;
    bush.shadow = m_shadow;
    bush.graph = m_graph;

    bush.position.x = static_cast<float>(base.x + (random_int() * 10.0 / 32767 - 5.0));
    bush.position.y = static_cast<float>(base.y + (random_int() * 10.0 / 32767 - 5.0));

    const RosePartResource& trunk = m_trunks[static_cast<std::size_t>(random_int()) % m_trunks.size()];
    bush.name = trunk.name;
    bush.trunk = trunk.image;
    bush.trunkHotSpot = trunk.hotSpot;
    bush.zoomBegin = trunk.zoomBegin;
    bush.zoomNow = trunk.zoomBegin;
    bush.zoomEnd = trunk.zoomEnd;
    bush.growthRate = trunk.growTime;
    if (trunk.image) {
        bush.trunkWidth = trunk.image->width();
        bush.trunkHeight = trunk.image->height();
    }
    bush.trunkCentres = trunk.centres;

    const RosePartResource& bud = m_buds[static_cast<std::size_t>(random_int()) % m_buds.size()];
    bush.bud.name = bud.name;
    if (bud.animation) {
        bush.bud.animation = *bud.animation;
        bush.bud.animation.Play();
    }
    bush.bud.hotSpot = bud.hotSpot;
    bush.bud.zoomBegin = bud.zoomBegin;
    bush.bud.zoomNow = bud.zoomBegin;
    bush.bud.zoomEnd = bud.zoomEnd;
    bush.bud.bloomRate = bud.growTime;

    std::vector<SideCounts> counts(static_cast<std::size_t>(n));
    if (distribute(counts, leaves, thorns, [this] { Reseed(); }) && !generation.saidOnlySection) {
        a_log("CFlowerManager: one section and leaves or thorns left over for the sections above it; they go to "
              "section 0");
        generation.saidOnlySection = true;
    }
    const SectionParts parts{m_leaves, m_thorns, m_sectionSpeeds, generation.green};
    bush.sections.reserve(static_cast<std::size_t>(n));
    for (int s = 0; s < n; ++s) {
        const SideCounts& sides = counts[static_cast<std::size_t>(s)];
        RoseSection section;
        addLeaves(section, parts, s, n, sides.leftLeaves, 0);
        addLeaves(section, parts, s, n, sides.rightLeaves, 1);
        addThorns(section, parts, s, n, sides.leftThorns, 0);
        addThorns(section, parts, s, n, sides.rightThorns, 1);
        bush.sections.push_back(std::move(section));
    }
    m_bushes.push_back(std::move(bush));
}

void CFlowerManager::Update(float dt)
{
    for (CFlower& bush : m_bushes)
        bush.Grow(dt);
}

void CFlowerManager::Draw()
{
    for (CFlower& bush : m_bushes)
        bush.Draw();
}

void CFlowerManager::Spray(const aRect16& spray)
{
    for (CFlower& bush : m_bushes)
        bush.Spray(spray);
}

bool CFlowerManager::IsFinished() const
{
    return std::all_of(m_bushes.begin(), m_bushes.end(), [](const CFlower& bush) { return bush.IsFinished(); });
}

void CFlowerManager::Solve()
{
    for (CFlower& bush : m_bushes)
        bush.StartSolve();
}

void CFlowerManager::SetOffset(aVector2 offset)
{
    for (CFlower& bush : m_bushes)
        bush.SetOffset(offset);
}

void CFlowerManager::SetScale(aVector2 scale)
{
    for (CFlower& bush : m_bushes)
        bush.SetScale(scale);
}
