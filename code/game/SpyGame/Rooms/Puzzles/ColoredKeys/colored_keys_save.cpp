// The coloured keys' record: the room's state, then the six locks. Every value a lock is
// indexed or named by is checked before anything is taken, so a record no play could have
// written is refused whole.
#include "spygame/puzzles/colored_keys.h"

#include "puzzle_helpers.h"
#include "spygame/scene/spy_item.h"

#include <cmath>

using puzzle_helpers::refuse;

namespace {

bool isKeyNumber(const std::string& text)
{
    for (int key = 1; key <= CColoredKeys::kLockCount; ++key)
        if (text == int_to_string(key))
            return true;
    return false;
}

} // namespace

void CColoredKeys::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeI32(m_phase);
    out.writeU8(m_reserved ? 1 : 0);
    out.writeU8(m_opened ? 1 : 0);
    out.writeFloat(m_doorTimer);
    out.writeU8(m_dragDisarmed ? 1 : 0);
    out.writeU8(m_justInserted ? 1 : 0);
    out.writeI16(m_boxX);
    out.writeI16(m_boxY);
    out.writeI16(m_boxWidth);
    out.writeI16(m_boxHeight);
    out.writeI32(m_pressX);
    out.writeI32(m_pressY);
    for (const CHardLock& lock : m_locks) {
        out.writeI32(lock.face);
        out.writeI32(lock.startFace);
        out.writeString(lock.keyNumber);
        out.writeString(lock.ownNumber);
        SaveItemRef(out, lock.keyItem);
        out.writeI32(kPartCount);
        for (const CHardLock::Part& part : lock.parts) {
            SaveItemRef(out, part.item);
            out.writeFloat(part.x);
            out.writeFloat(part.y);
        }
        out.writeU8(lock.inserted ? 1 : 0);
    }
}

bool CColoredKeys::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    u8 reserved = 0, opened = 0, disarmed = 0, justInserted = 0;
    in.readI32(staged->phase);
    in.readU8(reserved);
    in.readU8(opened);
    in.readFloat(staged->doorTimer);
    in.readU8(disarmed);
    in.readU8(justInserted);
    in.readI16(staged->boxX);
    in.readI16(staged->boxY);
    in.readI16(staged->boxWidth);
    in.readI16(staged->boxHeight);
    in.readI32(staged->pressX);
    if (!in.readI32(staged->pressY))
        return false;
    staged->reserved = reserved != 0;
    staged->opened = opened != 0;
    staged->dragDisarmed = disarmed != 0;
    staged->justInserted = justInserted != 0;
    // A timer that never runs down would hold the door for good.
    if (staged->phase < kIdle || staged->phase > kPartGrowing || !std::isfinite(staged->doorTimer))
        return refuse(in);

    for (std::size_t i = 0; i < m_locks.size(); ++i) {
        const CHardLock& own = m_locks[i];
        CHardLock& lock = staged->locks.emplace_back();
        i32 parts = 0;
        u8 inserted = 0;
        in.readI32(lock.face);
        in.readI32(lock.startFace);
        in.readString(lock.keyNumber);
        in.readString(lock.ownNumber);
        if (!LoadItemRef(in, lock.keyItem) || !in.readI32(parts))
            return false;
        if (parts != kPartCount)
            return refuse(in);
        for (std::size_t p = 0; p < lock.parts.size(); ++p) {
            CHardLock::Part& part = lock.parts[p];
            if (!LoadItemRef(in, part.item) || !in.readFloat(part.x) || !in.readFloat(part.y))
                return false;
            // Only this lock's own item may stand in its place; its position is where the
            // pointer is sent and numbers are drawn.
            if ((part.item && part.item != own.parts[p].item) || !std::isfinite(part.x) || !std::isfinite(part.y))
                return refuse(in);
        }
        if (!in.readU8(inserted))
            return false;
        lock.inserted = inserted != 0;
        const bool faceKnown = (lock.face >= 0 && lock.face < kFaceCount) || (lock.face == kOpenFace && staged->opened);
        const bool keyKnown = lock.keyNumber.empty() ? !lock.inserted : isKeyNumber(lock.keyNumber);
        // The shown key is one of the room's own key pictures.
        bool keyItemKnown = lock.keyItem == nullptr;
        for (int key = 1; key <= kLockCount && !keyItemKnown; ++key)
            for (int face = 1; face <= kFaceCount && !keyItemKnown; ++face)
                keyItemKnown = lock.keyItem == FindOptionalItem("KEY" + int_to_string(key) + "_" + int_to_string(face));
        if (!faceKnown || lock.startFace < 0 || lock.startFace >= kFaceCount || !keyKnown
            || lock.ownNumber != own.ownNumber || !keyItemKnown)
            return refuse(in);
    }
    m_staged = std::move(staged);
    return true;
}

void CColoredKeys::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_phase = m_staged->phase;
    m_reserved = m_staged->reserved;
    m_opened = m_staged->opened;
    m_doorTimer = m_staged->doorTimer;
    m_dragDisarmed = m_staged->dragDisarmed;
    m_justInserted = m_staged->justInserted;
    m_boxX = m_staged->boxX;
    m_boxY = m_staged->boxY;
    m_boxWidth = m_staged->boxWidth;
    m_boxHeight = m_staged->boxHeight;
    m_pressX = m_staged->pressX;
    m_pressY = m_staged->pressY;
    for (std::size_t i = 0; i < m_locks.size() && i < m_staged->locks.size(); ++i) {
        CHardLock& lock = m_locks[i];
        const CHardLock& record = m_staged->locks[i];
        lock.inserted = record.inserted;
        lock.face = record.face;
        lock.startFace = record.startFace;
        lock.keyNumber = record.keyNumber;
        lock.ownNumber = record.ownNumber;
        lock.keyItem = record.keyItem;
        lock.parts = record.parts;
        lock.numberImage = NumberImage(lock.startFace);
    }
    // The growth timers are not saved: a puddle caught growing grows again from its start.
    m_puddleTimer = kPuddleSeconds;
    m_partTimer = kPartSeconds;
    // Won once the door has begun to open.
    m_completed = m_opened || m_phase == kDoorOpening;
    m_staged.reset();
}
