#include "spygame/scene/spy_obj_manager.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_obj_anim.h"
#include "spygame/scene/spy_obj_image.h"
#include "spygame/scene/spy_obj_particles.h"
#include "spygame/scene/spy_obj_video.h"

#include <algorithm>
#include <cstring>

namespace {

// The lengths a record can have, after the 26 bytes every kind writes:
//   object, image, particles, video   nothing
//   animation      u16 frame, u32 mode, u8 icon flag [, u16 frame, u32 mode]
//   adv_animation  u8 ping-pong, u8 reverse, u32 frame, u8 icon flag [, u8, u8, u32]
//   text           UTF-16 text up to its 16-bit 0, float width, float height, u32 colour
// Both animations put their icon flag at the same offset and come to the same two lengths.
constexpr std::size_t kBase = CSpyObject::kRecordSize;
constexpr std::size_t kAnimIconFlagAt = kBase + 6;
constexpr std::size_t kAnimNoIcon = kBase + 7;
constexpr std::size_t kAnimWithIcon = kBase + 13;
constexpr std::size_t kTextTail = 12;

} // namespace

CSpyObjManager::CSpyObjManager(const CSceneServices& services)
    : m_services(services)
{
}

CSpyObjManager::~CSpyObjManager() = default;

CSpyObjManager::ObjectPtr CSpyObjManager::CreateObject(const std::string& classKey) const
{
    if (classKey == CSpyObject::GetClassStaticName())
        return std::make_shared<CSpyObject>(m_services);
    if (classKey == CSpyObjImage::GetClassStaticName())
        return std::make_shared<CSpyObjImage>(m_services);
    if (classKey == CSpyObjAnimation::GetClassStaticName())
        return std::make_shared<CSpyObjAnimation>(m_services);
    if (classKey == CSpyObjAdvAnim::GetClassStaticName())
        return std::make_shared<CSpyObjAdvAnim>(m_services);
    if (classKey == CSpyObjParticles::GetClassStaticName())
        return std::make_shared<CSpyObjParticles>(m_services);
    if (classKey == CSpyObjText::GetClassStaticName())
        return std::make_shared<CSpyObjText>(m_services);
    if (classKey == CSpyObjVideo::GetClassStaticName())
        return std::make_shared<CSpyObjVideo>(m_services);
    return nullptr;
}

void CSpyObjManager::Clear()
{
    m_byName.clear();
    m_objects.clear();
}

void CSpyObjManager::append(ObjectPtr object)
{
    Named& named = m_byName[object->GetName()];
    if (named.count++ == 0)
        named.first = object;
    m_objects.push_back(std::move(object));
}

void CSpyObjManager::CreateObjects(const std::string& iniPath, const std::string& group, const std::string& folder)
{
    // Appending to what a room made before would leave the old objects first in line for every
    // look-up, holding resources the room has let go of since.
    Clear();
    SetKey("SpyObjManager : " + group);
    if (!file_isExist(iniPath))
        return;
    aOptionsFile ini(iniPath);
    for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
        const std::string name = ini.getSectionName();
        const std::string classKey = ini.getKey("Class");
        ObjectPtr object = CreateObject(classKey);
        if (!object) {
            a_log("CSpyObjManager::CreateObjects(). Not find class '%s' for object '%s'", classKey.c_str(), name.c_str());
            continue;
        }
        object->Create(name, group, ini, folder);
        const bool differs = object->GetClassName() != classKey;
        append(std::move(object));
        if (differs)
            a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
                classKey.c_str());
    }
}

CSpyObjManager::ObjectPtr CSpyObjManager::GetObject(const std::string& name) const
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        a_log("CSpyObjManager::GetObject(). Cannot find object: %s", name.c_str());
        return nullptr;
    }
    return found->second.first;
}

bool CSpyObjManager::HasObject(const std::string& name) const { return m_byName.count(name) != 0; }

CSpyObjManager::ObjectPtr CSpyObjManager::CloneObject(const std::string& source, const std::string& newName,
    std::optional<aVector2> position, std::optional<u32> color)
{
    const ObjectPtr original = GetObject(source);
    if (!original)
        return nullptr;
    ObjectPtr clone = CreateObject(original->GetClassName());
    if (!clone) {
        a_log("CSpyObjManager::CloneObject(). Not find class '%s' for object '%s'", original->GetClassName().c_str(),
            newName.c_str());
        return nullptr;
    }
    clone->CopyFrom(*original);
    clone->SetName(newName);
    clone->SetInitialPosition(position.value_or(original->GetInitialPosition()));
    clone->SetInitialColor(color.value_or(original->GetInitialColor()));
    append(clone);
    return clone;
}

CSpyObject* CSpyObjManager::findNth(const std::string& name, std::size_t n) const
{
    const auto first = m_byName.find(name);
    if (first == m_byName.end())
        return nullptr;
    if (n >= first->second.count)
        return nullptr;
    if (n == 0)
        return first->second.first.get();
    for (const ObjectPtr& object : m_objects)
        if (object->GetName() == name && n-- == 0)
            return object.get();
    return nullptr;
}

void CSpyObjManager::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    out.writeU32(static_cast<u32>(m_objects.size()));
    for (const ObjectPtr& object : m_objects) {
        out.writeString(object->GetName());
        object->SaveSelf(system, out);
    }
}

namespace {

// Where the entries of a record may end, over the whole payload.
struct Payload {
    const u8* bytes;
    std::size_t size;

    // The lengths the record starting at `start` may have (0: no such candidate), shortest
    // first.
    void candidates(std::size_t start, std::size_t (&out)[4]) const
    {
        const std::size_t left = size - start;
        const u8* record = bytes + start;
        std::size_t text = 0;
        for (std::size_t at = kBase; at + 1 < left; at += 2) {
            if (record[at] == 0 && record[at + 1] == 0) {
                text = at + 2 + kTextTail;
                break;
            }
        }
        const u8 iconFlag = left > kAnimIconFlagAt ? record[kAnimIconFlagAt] : 0xFF;
        out[0] = kBase;
        out[1] = iconFlag == 0 ? kAnimNoIcon : 0;
        out[2] = iconFlag == 1 ? kAnimWithIcon : 0;
        out[3] = text;
        for (std::size_t& length : out)
            if (length > left)
                length = 0;
    }
};

// Reaching the payload's end exactly after the last entry beats any number of entries.
constexpr int kReachesEnd = 1 << 20;
// How many entries past a skipped one are followed to tell its length.
constexpr int kLookAhead = 2;

} // namespace

bool CSpyObjManager::entryStartsAt(
    const u8* bytes, std::size_t size, std::size_t position, const Seen& seen, std::size_t& record) const
{
    // A name with an object of it still to read, its 0, then a record whose two flags are
    // flags. Both rule out names that only happen to stand in the bytes (a one-letter name in a
    // frame number or a text).
    if (position >= size)
        return false;
    const u8* end = static_cast<const u8*>(std::memchr(bytes + position, 0, size - position));
    if (!end)
        return false;
    record = static_cast<std::size_t>(end - bytes) + 1;
    if (size - record < kBase || bytes[record + kBase - 2] > 1 || bytes[record + kBase - 1] > 1)
        return false;
    const std::string name(reinterpret_cast<const char*>(bytes + position), end - (bytes + position));
    const auto named = m_byName.find(name);
    if (named == m_byName.end())
        return false;
    const auto read = seen.find(name);
    return (read == seen.end() ? 0 : read->second) < named->second.count;
}

int CSpyObjManager::reachFrom(
    const u8* bytes, std::size_t size, std::size_t position, u32 entriesLeft, const Seen& seen, int depth) const
{
    if (entriesLeft == 0)
        return position == size ? kReachesEnd : -1;
    std::size_t record = 0;
    if (!entryStartsAt(bytes, size, position, seen, record))
        return -1;
    if (depth == 0)
        return 1;
    std::size_t lengths[4];
    Payload{bytes, size}.candidates(record, lengths);
    int best = 0;
    for (const std::size_t length : lengths)
        if (length != 0)
            best = std::max(best, reachFrom(bytes, size, record + length, entriesLeft - 1, seen, depth - 1));
    return best == kReachesEnd ? kReachesEnd : 1 + best;
}

std::size_t CSpyObjManager::findRecordLength(const aByteReader& in, u32 entriesLeft, const Seen& seen) const
{
    // Each length a record may have is tried, and the one after which the following entries
    // can be followed furthest (to the payload's end at best) wins; the shorter of equals.
    aByteReader whole = in;
    const u8* bytes = nullptr;
    if (!whole.seek(0) || !whole.readView(bytes, whole.size()))
        return 0;
    const std::size_t start = in.position();
    std::size_t lengths[4];
    Payload{bytes, whole.size()}.candidates(start, lengths);
    std::size_t chosen = 0;
    int best = -1;
    for (const std::size_t length : lengths) {
        if (length == 0)
            continue;
        const int reach = reachFrom(bytes, whole.size(), start + length, entriesLeft, seen, kLookAhead);
        if (reach > best) {
            best = reach;
            chosen = length;
        }
    }
    return best >= 0 ? chosen : 0;
}

bool CSpyObjManager::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    u32 count = 0;
    if (!in.readCount(count, kMinEntrySize))
        return false;
    // How many entries of each name were read so far: the k-th goes to the k-th object.
    Seen seen;
    for (u32 i = 0; i < count; ++i) {
        // Every read goes through a probe first, so that a record that does not read leaves
        // this reader where it was, unfailed, for the skip.
        aByteReader probe = in;
        std::string name;
        if (!probe.readString(name)) {
            a_log("CSpyObjManager::LoadSelf(). Object %u of %u has no name: the rest of the objects cannot be read",
                i + 1, count);
            return true;
        }
        in.seek(probe.position());
        CSpyObject* object = findNth(name, seen[name]++);
        if (object) {
            if (object->LoadSelf(system, probe) && !probe.failed()) {
                in.seek(probe.position());
                continue;
            }
            a_log("CSpyObjManager::LoadSelf(). Object '%s' cannot be read from the save and keeps its state",
                name.c_str());
        }
        const std::size_t length = findRecordLength(in, count - i - 1, seen);
        if (length == 0) {
            a_log("CSpyObjManager::LoadSelf(). Cannot find the end of object '%s': the rest of the objects cannot be read",
                name.c_str());
            return true;
        }
        in.skip(length);
    }
    return true;
}
