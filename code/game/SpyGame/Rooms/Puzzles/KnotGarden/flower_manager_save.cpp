// The garden's record (its layout is in the header): written whole, read into a garden of its own
// that replaces the current one only when the record has read whole.
#include "spygame/puzzles/flower_manager.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"

#include <cstddef>
#include <string>
#include <utility>

using puzzle_helpers::readFlag;

namespace {

// The fewest bytes each counted element of the record takes (every string at least its NUL), so
// that a count is checked against the bytes left before anything is sized by it.
constexpr std::size_t kAnimationStateBytes = 1 + 1 + 4;
// An empty name gives 39 bytes: three single bytes for the flag, the side and the NUL, 8 for the
// hot spot, 4 for the place and 24 for the six zooms. A field added to the thorn loop in writeBush
// has to be added here too, or the count check no longer fits the record.
constexpr std::size_t kThornBytes = 1 + 1 + 1 + 8 + 4 + 6 * 4;
constexpr std::size_t kLeafBytes = 1 + 1 + 1 + kAnimationStateBytes + 8 + 4 + 6 * 4 + 4 + 8 + 4 + 4 + 4;
constexpr std::size_t kSectionBytes = 4 + 4;
constexpr std::size_t kCentreBytes = 4;
constexpr std::size_t kFallingLeafBytes = 1 + 8 + 4 + 4 + 4 + 4 + 8 + 8;
// The sum follows writeBush: 46 bytes for the trunk, 43 for the bud, 4 each for the section and
// centre counts, 101 for the placing and state fields and 4 for the falling leaf count. That makes
// 202, so a record claiming 3 bushes needs at least 606 bytes after the count.
constexpr std::size_t kBushBytes = (1 + 8 + 8 + 3 * 8 + 1 + 4) + (1 + kAnimationStateBytes + 8 + 3 * 8 + 4) + 4 + 4 +
                                   (8 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 6 * 8 + 4 + 1 + 4 + 8) + 4;

void writeVector(aByteWriter& out, aVector2 value)
{
    out.writeFloat(value.x);
    out.writeFloat(value.y);
}
// The animation itself is not written, just its two direction flags and its frame. The reader
// finds the animation again through the name that is written just before this.
void writeAnimationState(aByteWriter& out, const aAdvAnim& animation)
{
    out.writeU8(animation.pingPong() ? 1 : 0);
    out.writeU8(animation.reverse() ? 1 : 0);
    out.writeI32(animation.frameNumber());
}
void writeZooms(aByteWriter& out, const float (&zooms)[6])
{
    for (float zoom : zooms)
        out.writeFloat(zoom);
}
// Counts are kept as signed 32-bit numbers, the width that kSectionBytes and kBushBytes allow for
// each count.
void writeCount(aByteWriter& out, std::size_t count)
{
    out.writeI32(static_cast<i32>(count));
}

// Nothing in the record names or tags its fields, so the order here is the format. readBush and
// the readers it calls have to take the same fields in the same order and widths. The image and
// animation are left out and found again by name, while the sounds, shadow and graph server are
// handed out by Load.
void writeBush(aByteWriter& out, const CFlower& bush)
{
    out.writeString(bush.name);
    out.writeFloat(bush.trunkWidth);
    out.writeFloat(bush.trunkHeight);
    writeVector(out, bush.trunkHotSpot);
    writeVector(out, bush.zoomNow);
    writeVector(out, bush.zoomEnd);
    writeVector(out, bush.zoomBegin);
    out.writeU8(bush.fullHeight ? 1 : 0);
    out.writeFloat(bush.growthRate);

    out.writeString(bush.bud.name);
    writeAnimationState(out, bush.bud.animation);
    writeVector(out, bush.bud.hotSpot);
    writeVector(out, bush.bud.zoomNow);
    writeVector(out, bush.bud.zoomEnd);
    writeVector(out, bush.bud.zoomBegin);
    out.writeFloat(bush.bud.bloomRate);

    // Each list goes out as its count followed by its elements, and a section nests two of them,
    // thorns before leaves. An empty section therefore takes 8 bytes, which is kSectionBytes.
    writeCount(out, bush.sections.size());
    for (const RoseSection& section : bush.sections) {
        writeCount(out, section.thorns.size());
        for (const RoseThorn& thorn : section.thorns) {
            out.writeU8(thorn.visible ? 1 : 0);
            out.writeU8(thorn.side);
            out.writeString(thorn.name);
            writeVector(out, thorn.hotSpot);
            out.writeFloat(thorn.place);
            writeZooms(out, thorn.zooms);
        }
        writeCount(out, section.leaves.size());
        for (const RoseLeaf& leaf : section.leaves) {
            out.writeU8(leaf.attached ? 1 : 0);
            out.writeU8(leaf.side);
            out.writeString(leaf.name);
            writeAnimationState(out, leaf.animation);
            writeVector(out, leaf.hotSpot);
            out.writeFloat(leaf.place);
            writeZooms(out, leaf.zooms);
            out.writeFloat(leaf.openingRate);
            writeVector(out, leaf.lastDrawn);
            out.writeFloat(leaf.opened);
            out.writeFloat(leaf.reopened);
            out.writeFloat(leaf.tint);
        }
    }

    writeCount(out, bush.trunkCentres.size());
    for (float centre : bush.trunkCentres)
        out.writeFloat(centre);

    writeVector(out, bush.position);
    out.writeFloat(bush.trunkLeft);
    out.writeFloat(bush.trunkTop);
    out.writeI32(bush.sectionsDone);
    out.writeI32(bush.mode);
    out.writeFloat(bush.progress);
    out.writeFloat(bush.dropWait);
    out.writeFloat(bush.dropTimer);
    writeVector(out, bush.roomScale);
    writeVector(out, bush.previousOffset);
    writeVector(out, bush.offset);
    writeVector(out, bush.globalZoom);
    writeVector(out, bush.startZoom);
    writeVector(out, bush.zoomSpan);
    out.writeI32(bush.state);
    out.writeU8(bush.bloomed ? 1 : 0);
    out.writeFloat(bush.solveCountdown);
    out.writeI16(bush.hotSpotRect.x);
    out.writeI16(bush.hotSpotRect.y);
    out.writeU16(bush.hotSpotRect.width);
    out.writeU16(bush.hotSpotRect.height);

    writeCount(out, bush.fallingLeaves.size());
    for (const FallingLeaf& leaf : bush.fallingLeaves) {
        out.writeString(leaf.name);
        writeVector(out, leaf.position);
        out.writeFloat(leaf.life);
        out.writeFloat(leaf.angle);
        out.writeFloat(leaf.spin);
        out.writeFloat(leaf.tint);
        writeVector(out, leaf.velocity);
        writeVector(out, leaf.centre);
    }
}

// Reading: each reader returns whether everything so far has read.

struct AnimationState {
    u8 pingPong = 0;
    u8 reverse = 0;
    i32 frame = 0;
};

// The result of the first read is dropped because a reader that has failed stays failed, so the
// last read answers for both. The longer readers below lean on the same rule and test just their
// final read or the next count.
bool readVector(aByteReader& in, aVector2& value)
{
    in.readFloat(value.x);
    return in.readFloat(value.y);
}
bool readAnimationState(aByteReader& in, AnimationState& state)
{
    in.readU8(state.pingPong);
    in.readU8(state.reverse);
    return in.readI32(state.frame);
}
bool readZooms(aByteReader& in, float (&zooms)[6])
{
    for (float& zoom : zooms)
        in.readFloat(zoom);
    return !in.failed();
}

// The pictures, looked up again by their saved names; a name not found leaves the part without.
struct Pictures {
    // Either manager may be null. The parts then load without a picture or with an empty
    // animation, and the record still reads to its end.
    aImageManager* images;
    aAdvAnimManager* animations;
    // A reference, so the group name passed to Load has to outlive this object. Load keeps it as a
    // local for that reason.
    const std::string& group;

    aImage* image(const std::string& name) const
    {
        return images && images->HasImage(name, group) ? images->GetImage(name, group) : nullptr;
    }
    // A fresh copy of the animation with the saved direction flags, or an empty one.
    aAdvAnim animation(const std::string& name, const AnimationState& state) const
    {
        if (!animations || !animations->HasAnimation(name, group))
            return {};
        // Copied by value, since each part runs its own frame and direction; working on the
        // manager's animation would make parts of the same name move together.
        aAdvAnim copy = *animations->GetAnimation(name, group);
        copy.setPingPong(state.pingPong != 0);
        copy.SetReverse(state.reverse != 0);
        copy.Play();
        return copy;
    }
};

// Fills a thorn that already stands in its section. The picture is looked up after the last field
// has read, so a record that ends early never searches by a half-read name.
bool readThorn(aByteReader& in, const Pictures& pictures, RoseThorn& thorn)
{
    readFlag(in, thorn.visible);
    in.readU8(thorn.side);
    in.readString(thorn.name);
    readVector(in, thorn.hotSpot);
    in.readFloat(thorn.place);
    if (!readZooms(in, thorn.zooms))
        return false;
    thorn.image = pictures.image(thorn.name);
    return true;
}

// The animation state is read although its frame goes unused, because its 6 bytes lie in the
// middle of the leaf and the fields after them would shift otherwise.
bool readLeaf(aByteReader& in, const Pictures& pictures, RoseLeaf& leaf)
{
    AnimationState state;
    readFlag(in, leaf.attached);
    in.readU8(leaf.side);
    in.readString(leaf.name);
    readAnimationState(in, state);
    readVector(in, leaf.hotSpot);
    in.readFloat(leaf.place);
    readZooms(in, leaf.zooms);
    in.readFloat(leaf.openingRate);
    readVector(in, leaf.lastDrawn);
    in.readFloat(leaf.opened);
    in.readFloat(leaf.reopened);
    if (!in.readFloat(leaf.tint))
        return false;
    // The saved frame is not used: an attached leaf opens again as far as it had opened.
    leaf.animation = pictures.animation(leaf.name, state);
    // The whole opening time is given in one step. A leaf that is no longer attached keeps its
    // fresh animation at the start.
    if (leaf.attached)
        leaf.animation.Update(leaf.opened);
    return true;
}

// Elements are added one at a time and read in place. A failure may leave the section half filled,
// which does no harm because Load drops the whole list of bushes it belongs to.
bool readSection(aByteReader& in, const Pictures& pictures, RoseSection& section)
{
    u32 count = 0;
    if (!in.readCount(count, kThornBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        section.thorns.emplace_back();
        if (!readThorn(in, pictures, section.thorns.back()))
            return false;
    }
    if (!in.readCount(count, kLeafBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        section.leaves.emplace_back();
        if (!readLeaf(in, pictures, section.leaves.back()))
            return false;
    }
    return true;
}

bool readFallingLeaf(aByteReader& in, const Pictures& pictures, FallingLeaf& leaf)
{
    in.readString(leaf.name);
    readVector(in, leaf.position);
    in.readFloat(leaf.life);
    in.readFloat(leaf.angle);
    in.readFloat(leaf.spin);
    in.readFloat(leaf.tint);
    readVector(in, leaf.velocity);
    if (!readVector(in, leaf.centre))
        return false;
    // Started as a leaf is when it drops: its record keeps no frame of its own.
    leaf.animation = pictures.animation(leaf.name, {});
    return true;
}

// Mirrors writeBush field by field. The results in between are ignored on purpose: the checks at
// the bud, at each count and inside the element readers report an earlier failure before the
// pictures or lists that depend on it are made.
bool readBush(aByteReader& in, const Pictures& pictures, CFlower& bush)
{
    in.readString(bush.name);
    in.readFloat(bush.trunkWidth);
    in.readFloat(bush.trunkHeight);
    readVector(in, bush.trunkHotSpot);
    readVector(in, bush.zoomNow);
    readVector(in, bush.zoomEnd);
    readVector(in, bush.zoomBegin);
    readFlag(in, bush.fullHeight);
    in.readFloat(bush.growthRate);

    AnimationState budState;
    in.readString(bush.bud.name);
    readAnimationState(in, budState);
    readVector(in, bush.bud.hotSpot);
    readVector(in, bush.bud.zoomNow);
    readVector(in, bush.bud.zoomEnd);
    readVector(in, bush.bud.zoomBegin);
    if (!in.readFloat(bush.bud.bloomRate))
        return false;
    bush.trunk = pictures.image(bush.name);
    bush.bud.animation = pictures.animation(bush.bud.name, budState);
    // Unlike a leaf, the bud goes straight back to its saved frame, as it has no record of how
    // long it has been opening.
    bush.bud.animation.SetFrame(budState.frame);

    u32 count = 0;
    if (!in.readCount(count, kSectionBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        bush.sections.emplace_back();
        if (!readSection(in, pictures, bush.sections.back()))
            return false;
    }

    if (!in.readCount(count, kCentreBytes))
        return false;
    // The count has been checked against the bytes left at 4 bytes a centre, so this cannot grow
    // beyond what the record really holds.
    bush.trunkCentres.resize(count);
    for (float& centre : bush.trunkCentres)
        in.readFloat(centre);

    readVector(in, bush.position);
    in.readFloat(bush.trunkLeft);
    in.readFloat(bush.trunkTop);
    in.readI32(bush.sectionsDone);
    in.readI32(bush.mode);
    in.readFloat(bush.progress);
    in.readFloat(bush.dropWait);
    in.readFloat(bush.dropTimer);
    readVector(in, bush.roomScale);
    readVector(in, bush.previousOffset);
    readVector(in, bush.offset);
    readVector(in, bush.globalZoom);
    readVector(in, bush.startZoom);
    readVector(in, bush.zoomSpan);
    in.readI32(bush.state);
    readFlag(in, bush.bloomed);
    in.readFloat(bush.solveCountdown);
    in.readI16(bush.hotSpotRect.x);
    in.readI16(bush.hotSpotRect.y);
    in.readU16(bush.hotSpotRect.width);
    in.readU16(bush.hotSpotRect.height);

    // This check also answers for the fields from the position to the hot spot rectangle, whose
    // own results were not looked at.
    if (!in.readCount(count, kFallingLeafBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        bush.fallingLeaves.emplace_back();
        if (!readFallingLeaf(in, pictures, bush.fallingLeaves.back()))
            return false;
    }
    return true;
}

} // namespace

// Writes the bushes and nothing of the manager itself; the sounds, shadow and graph server stay
// with the garden that later loads the record.
void CFlowerManager::Save(aByteWriter& out) const
{
    writeCount(out, m_bushes.size());
    for (const CFlower& bush : m_bushes)
        writeBush(out, bush);
}

// Reads all bushes into a local list before touching a member, so a false return leaves this
// garden as it was. A count of zero is a valid record and gives an empty garden.
bool CFlowerManager::Load(aByteReader& in, aImageManager* images, aAdvAnimManager* animations, const std::string& group)
{
    const Pictures pictures{images, animations, group};
    u32 count = 0;
    if (!in.readCount(count, kBushBytes))
        return false;
    std::list<CFlower> bushes;
    for (u32 i = 0; i < count; ++i) {
        bushes.emplace_back();
        if (!readBush(in, pictures, bushes.back()))
            return false;
    }

    // Without an image manager the graph server already held is kept, and the new bushes get that
    // one.
    if (images)
        m_graph = &images->graphServer();
    // These members are not in the record, so each new bush has to be given them here before it
    // goes into use.
    for (CFlower& bush : bushes) {
        bush.leafDropSound = m_leafDropSound;
        bush.growSound = m_growSound;
        bush.bloomSound = m_bloomSound;
        bush.shadow = m_shadow;
        bush.graph = m_graph;
    }
    // The former bushes move into the local list and are destroyed when it goes out of scope.
    m_bushes.swap(bushes);
    return true;
}
