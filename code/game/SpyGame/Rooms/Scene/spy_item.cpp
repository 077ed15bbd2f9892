// The item's data: its configuration keys, its defaults and its save record. What the item does
// with them is in spy_item_behaviour.cpp.
#include "spygame/scene/spy_item.h"

#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"

#include <cstdio>
#include <vector>

namespace {

// An optional key of the current section: its value, or "" when absent (no log line).
std::string optionalKey(const aOptionsFile& section, const char* key)
{
    return section.isKeyExist(key) ? section.getKey(key) : std::string();
}

// A boolean key: an integer, non-zero meaning true.
bool boolKey(const aOptionsFile& section, const char* key, bool fallback)
{
    return section.isKeyExist(key) ? section.getKeyInt(key) != 0 : fallback;
}

// The match is exact and case-sensitive: any other word, "inventory" included, gives QuestNone.
CSpyItem::QuestMode questModeOf(const std::string& word)
{
    if (word == "Inventory")
        return CSpyItem::QuestInventory;
    if (word == "Cursor")
        return CSpyItem::QuestCursor;
    if (word == "OnlyCursor")
        return CSpyItem::QuestOnlyCursor;
    return CSpyItem::QuestNone;
}

// An absent Flash key arrives here as an empty string and ends as FlashNone, just as an unknown
// word does.
CSpyItem::FlashMode flashModeOf(const std::string& word)
{
    if (word == "Rapid")
        return CSpyItem::FlashRapid;
    if (word == "Smooth")
        return CSpyItem::FlashSmooth;
    return CSpyItem::FlashNone;
}

// Every field of the record, read whole before any of it is applied.
struct ItemRecord {
    // Flags are held as bytes, the way they are written, and LoadSelf takes any non-zero byte as
    // true. The flash mode stays a plain integer until its range has been checked, so an unknown
    // value is not cast to the enum.
    u8 inInventory = 0, visible = 0, applied = 0, highlight = 0, won = 0, highlightOnHover = 0;
    i32 flashMode = 0;
    float flashPhase = 0;
    u8 flashRising = 0, magicStarsOn = 0, effectsWhenLocked = 0, hovered = 0;
    u8 disabled = 0, disabledAgain = 0, locked = 0, shadowFollows = 0;
    float restartTimer = 0;
    std::string userString;
};

} // namespace

CSpyItem::CSpyItem() = default;

CSpyItem::~CSpyItem() = default;

// No nested records are written here and LoadChildren reads none; the two have to change together.
void CSpyItem::SaveChildren(SaveLoadSystem&) {}

void CSpyItem::LoadChildren(SaveLoadSystem&) {}

// Puts every configuration field at the value OneTimeInit would give it for an empty section, and
// stores the links OneTimeInit needs for its log line and its sounds, so it has to run first. The
// run-time state (visible, locked, applied and so on) is not set here but in ResolveLinks. The
// managers are kept as raw pointers and used on later calls, so they must outlive the item.
void CSpyItem::Create(const ItemRef& ref, CRoomItemLookup* rooms, CSpyItemManager* items, CSpyObjManager* objects)
{
    m_ref = ref;
    m_rooms = rooms;
    m_items = items;
    m_objects = objects;

    m_object.clear();
    m_objectOnMouseHover.clear();
    m_objectOnItemLocked.clear();
    m_usedItem.clear();
    m_isWinItem.clear();
    m_group.clear();
    m_iSpyGroup.clear();
    m_depFromAccessItem.clear();
    m_depFromAccessGroup.clear();
    m_depFromVisibleItem.clear();
    m_depFromVisibleGroup.clear();
    m_depFromInvisibleItem.clear();
    m_depFromInvisibleGroup.clear();
    m_userData.clear();
    m_soundOnClickUse = m_soundOnBadClickUse = m_soundOnApplyItem = m_soundOnBadApplyItem = nullptr;
    m_soundOnUnlock = m_soundOnPick = m_soundOnStartAnim = nullptr;
    m_autoRestartMin = m_autoRestartMax = 0;
    m_questMode = QuestNone;
    m_visibleAtStart = true;
    m_highlightOnMouseHover = m_magicStarsAtStart = m_highlightForLocked = m_notVanishOnApply = false;
    m_autoActivateOnUnlock = m_autoLockAfterOneUse = m_autoPickItem = m_isISpyItem = false;
    m_diffLevel = 1;
    m_flashAtStart = FlashNone;
    m_cursorHotSpot = {};
    // At least one character must follow the prefix: "#S_Key" is a shadow, a bare "#S_" is not. A
    // shadow never answers a hit test and looks for no shadow of its own.
    m_isShadow = ref.item.size() >= 4 && ref.item.compare(0, 3, "#S_") == 0;
}

// Absent keys are assigned their defaults too, so nothing is left over from an earlier section.
// The exception is m_questMode, written only when IsQuestItem is present; otherwise it keeps the
// value from Create.
void CSpyItem::OneTimeInit(aOptionsFile& section)
{
    m_object = optionalKey(section, "Object");
    // The cast keeps the low 8 bits, so 257 would be stored as 1.
    m_diffLevel = static_cast<u8>(section.isKeyExist("DiffLevel") ? section.getKeyInt("DiffLevel") : 1);
    m_isISpyItem = boolKey(section, "IsISpyItem", false);
    m_iSpyGroup = optionalKey(section, "ISpyGroup");
    m_group = optionalKey(section, "Group");
    m_visibleAtStart = boolKey(section, "Visible", true);
    // A conflict with IsISpyItem is only logged: both settings stay in force. The log comes for an
    // unknown word as well, since the test is on the key and not on the mode.
    if (section.isKeyExist("IsQuestItem")) {
        m_questMode = questModeOf(section.getKey("IsQuestItem"));
        if (m_isISpyItem)
            a_log("CSpyItem::OneTimeInit(). Error, item '%s' have two mutually exclusive flags - IsISpyItem and "
                  "IsQuestItem!",
                m_ref.ToString().c_str());
    }
    m_notVanishOnApply = boolKey(section, "NotVanishOnApply", false);
    m_highlightOnMouseHover = boolKey(section, "HighlightOnMouseHover", false);
    m_flashAtStart = flashModeOf(optionalKey(section, "Flash"));
    m_magicStarsAtStart = boolKey(section, "MagicStars", false);
    m_highlightForLocked = boolKey(section, "HighlightForLocked", false);
    m_autoLockAfterOneUse = boolKey(section, "AutoLockAfterOneUse", false);
    m_autoActivateOnUnlock = boolKey(section, "AutoActivateOnUnlock", false);
    m_autoPickItem = boolKey(section, "AutoPickItem", false);
    m_objectOnMouseHover = optionalKey(section, "ObjectOnMouseHover");
    m_objectOnItemLocked = optionalKey(section, "ObjectOnItemLocked");
    m_usedItem = optionalKey(section, "UsedItem");
    m_isWinItem = optionalKey(section, "IsWinItem");
    m_depFromAccessItem = optionalKey(section, "DepFromAccessItem");
    m_depFromAccessGroup = optionalKey(section, "DepFromAccessGroup");
    m_depFromVisibleItem = optionalKey(section, "DepFromVisibleItem");
    m_depFromVisibleGroup = optionalKey(section, "DepFromVisibleGroup");
    m_depFromInvisibleItem = optionalKey(section, "DepFromInvisibleItem");
    m_depFromInvisibleGroup = optionalKey(section, "DepFromInvisibleGroup");

    m_autoRestartMin = m_autoRestartMax = 0;
    if (section.isKeyExist("AutoRestartAnim")) {
        float low = 0;
        float high = 0;
        // "3/8" gives a range of 3 to 8 seconds, and "5" gives 5 to 5, a fixed delay. The slash
        // must follow the first number directly: "3 /8" stops after one number and gives 3 to 3.
        // Text without a leading number leaves both at 0, and an upper bound of 0 turns the
        // automatic restart off in Update.
        const int read = std::sscanf(section.getKey("AutoRestartAnim").c_str(), "%f/%f", &low, &high);
        if (read >= 1) {
            m_autoRestartMin = low;
            m_autoRestartMax = read == 2 ? high : low;
        }
    }

    // x the first number, y the last; a value without numbers leaves the spot at (0, 0).
    m_cursorHotSpot = {};
    if (section.isKeyExist("CursorHotSpot")) {
        // A single number serves as both coordinates, so 12 gives (12, 12); of three numbers the
        // middle one is ignored.
        std::vector<int> numbers;
        section.getKeyIntList(numbers, "CursorHotSpot");
        if (!numbers.empty())
            m_cursorHotSpot = {static_cast<float>(numbers.front()), static_cast<float>(numbers.back())};
    }

    // This is only the starting text. ResolveLinks copies it to userString, which is the one that
    // is saved and loaded.
    m_userData = optionalKey(section, "UserData");
    m_soundOnClickUse = GetSoundByKey(section, "SoundOnClickUse");
    m_soundOnBadClickUse = GetSoundByKey(section, "SoundOnBadClickUse");
    m_soundOnApplyItem = GetSoundByKey(section, "SoundOnApplyItem");
    m_soundOnBadApplyItem = GetSoundByKey(section, "SoundOnBadApplyItem");
    m_soundOnUnlock = GetSoundByKey(section, "SoundOnUnlock");
    m_soundOnPick = GetSoundByKey(section, "SoundOnPick");
    m_soundOnStartAnim = GetSoundByKey(section, "SoundOnStartAnim");
}

// Gives null when the key is absent or no sound manager can be reached; Play accepts null, so
// callers need no test of their own.
aSound* CSpyItem::GetSoundByKey(const aOptionsFile& section, const std::string& key) const
{
    if (!section.isKeyExist(key))
        return nullptr;
    const std::string name = section.getKey(key);
    const CSceneServices* services = Services();
    aSoundManager* sounds = services ? services->resources.GetSoundManager() : nullptr;
    if (!sounds)
        return nullptr;
    // A sound registered for the item's room wins over one found by name alone.
    if (sounds->HasSound(name, m_ref.room))
        return sounds->GetSound(name, m_ref.room);
    return sounds->GetSound(name);
}

// Copies the base part only; the derived kinds call this first and then add their own fields if
// the source is of the same kind.
void CSpyItem::CopyFrom(const CSpyItem& other)
{
    if (&other != this)
        *this = other;
}

// The order and width of these writes are the record format, and LoadSelf must read exactly the
// same sequence. Configuration is not part of it, since that comes from OneTimeInit.
void CSpyItem::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU8(m_inInventory);
    out.writeU8(m_visible);
    out.writeU8(m_applied);
    out.writeU8(m_highlight);
    out.writeU8(m_won);
    out.writeU8(m_highlightOnHover);
    out.writeI32(m_flashMode);
    out.writeFloat(m_flashPhase);
    out.writeU8(m_flashRising);
    out.writeU8(m_magicStarsOn);
    out.writeU8(m_effectsWhenLocked);
    out.writeU8(m_hovered);
    out.writeU8(m_disabled);
    // The flag takes two bytes in the record. LoadSelf reads both and uses the second, so dropping
    // either write would shift every field after it.
    out.writeU8(m_disabled);
    out.writeU8(m_locked);
    out.writeU8(m_shadowFollows);
    out.writeFloat(m_restartTimer);
    out.writeString(userString);
}

// Returns false with the item unchanged if the record is short or its flash mode is out of range.
// ResolveLinks has to run before this, because it finds the views and would otherwise overwrite
// the loaded state with the starting one.
bool CSpyItem::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    ItemRecord r;
    in.readU8(r.inInventory);
    in.readU8(r.visible);
    in.readU8(r.applied);
    in.readU8(r.highlight);
    in.readU8(r.won);
    in.readU8(r.highlightOnHover);
    in.readI32(r.flashMode);
    in.readFloat(r.flashPhase);
    in.readU8(r.flashRising);
    in.readU8(r.magicStarsOn);
    in.readU8(r.effectsWhenLocked);
    in.readU8(r.hovered);
    in.readU8(r.disabled);
    in.readU8(r.disabledAgain);
    in.readU8(r.locked);
    in.readU8(r.shadowFollows);
    in.readFloat(r.restartTimer);
    in.readString(r.userString);
    if (in.failed())
        return false;
    // A flash mode this game never writes would leave the item drawing no flash it could name.
    if (r.flashMode < FlashNone || r.flashMode > FlashSmooth)
        return false;

    // The members are written directly, not through SetVisible, Lock or Unlock, so loading plays
    // no sound, grants no win and does not touch the shadow.
    m_inInventory = r.inInventory != 0;
    m_visible = r.visible != 0;
    m_applied = r.applied != 0;
    m_highlight = r.highlight != 0;
    m_won = r.won != 0;
    m_highlightOnHover = r.highlightOnHover != 0;
    m_flashMode = static_cast<FlashMode>(r.flashMode);
    m_flashPhase = r.flashPhase;
    m_flashRising = r.flashRising != 0;
    m_magicStarsOn = r.magicStarsOn != 0;
    m_effectsWhenLocked = r.effectsWhenLocked != 0;
    m_hovered = r.hovered != 0;
    m_disabled = r.disabledAgain != 0;
    m_locked = r.locked != 0;
    m_shadowFollows = r.shadowFollows != 0;
    m_restartTimer = r.restartTimer;
    userString = std::move(r.userString);

    // The views follow the main object again: its own record has just put it back.
    if (m_magicStarsOn) {
        // The particle system itself is not in the record, so it is made anew here.
        if (!m_magicStars)
            StartMagicStars(true);
    } else {
        const aVector2 position = GetPosition();
        SetPosition(position.x, position.y, false);
        // Hands the main object's scale to the hover and locked views; the shadow is left out.
        SetScale(GetScale(), false, false);
    }
    return true;
}
