#include "spygame/scene/spy_item_manager.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The file when it exists, else nothing (a missing items list is an empty one, not an error).
void loadIfExists(aOptionsFile& ini, const std::string& path)
{
    if (file_isExist(path))
        ini.load(path);
}

// The first value of the key in the section, "" without it.
std::string valueOf(const aOptionsFile::Section& section, const std::string& key)
{
    for (const auto& [name, value] : section.keys)
        if (name == key)
            return value;
    return {};
}

bool hasKey(const aOptionsFile::Section& section, const std::string& key)
{
    return std::any_of(section.keys.begin(), section.keys.end(), [&](const auto& pair) { return pair.first == key; });
}

// Sets the first pair of the key, or appends it.
void setValue(aOptionsFile::Section& section, const std::string& key, const std::string& value)
{
    for (auto& pair : section.keys)
        if (pair.first == key) {
            pair.second = value;
            return;
        }
    section.keys.emplace_back(key, value);
}

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> names;
    aOptionsFile::splitList(names, list);
    return names;
}

} // namespace

CSpyItemManager::CSpyItemManager(const CSceneServices& services)
    : m_objects(services)
{
}

CSpyItemManager::~CSpyItemManager() { DeleteAll(); }

std::unique_ptr<CSpyItem> CSpyItemManager::CreateItem(const std::string& className) const
{
    if (className == CSpyItem::GetClassStaticName())
        return std::make_unique<CSpyItem>();
    if (className == CSpyItemContainer::GetClassStaticName())
        return std::make_unique<CSpyItemContainer>();
    if (className == CSpyItemZoomRoom::GetClassStaticName())
        return std::make_unique<CSpyItemZoomRoom>();
    if (className == CSpyItemDoor::GetClassStaticName())
        return std::make_unique<CSpyItemDoor>();
    return nullptr;
}

void CSpyItemManager::CreateItems(CRoomItemLookup* rooms, const std::string& roomName, const std::string& dataDir,
    const std::string& invRoomDir, const std::string& objectsIni)
{
    SetKey("SpyItemManager : " + roomName);
    // A room building its items again gets one set of them, as it gets one set of objects.
    DeleteAll();
    m_objects.CreateObjects(objectsIni, roomName, dataDir);

    aOptionsFile items;
    aOptionsFile ext;
    loadIfExists(items, dataDir + "items.ini");
    loadIfExists(ext, invRoomDir + "items_ext.ini");

    // Every section not declared a quest item becomes an item to find, unless the extension
    // hides it.
    for (items.firstSection(); !items.isSectionsEnd(); items.nextSection()) {
        const std::string name = items.getSectionName();
        const bool quest = ext.isExist(name, "IsQuestItem") || items.isExist(name, "IsQuestItem");
        const bool hidden = ext.isExist(name, "Visible") && ext.getInt(name, "Visible") == 0;
        if (!quest && !hidden)
            items.setKey("IsISpyItem", "1");
    }

    // The extension overrides keys and adds items; an added item whose name is an object's,
    // lower-cased, shows that object.
    for (const aOptionsFile::Section& section : ext.sections()) {
        for (const auto& [key, value] : section.keys) {
            if (!items.selectSection(section.name)) {
                items.addSection(section.name);
                const std::string object = lowerCase(section.name);
                if (m_objects.HasObject(object))
                    items.setValue(section.name, "Object", object);
            }
            items.setValue(section.name, key, value);
        }
    }

    // Which section each object belongs to, as main object or as a view; the later mapping of
    // an object wins.
    std::map<std::string, const aOptionsFile::Section*> objectSections;
    for (const aOptionsFile::Section& section : items.sections()) {
        if (hasKey(section, "Object"))
            for (const std::string& object : split(valueOf(section, "Object")))
                objectSections[object] = &section;
        for (const char* view : {"ObjectOnMouseHover", "ObjectOnItemLocked"})
            if (const std::string object = valueOf(section, view); !object.empty())
                objectSections[object] = &section;
    }

    // One section per item, in the objects' order, then the items without an object.
    std::vector<aOptionsFile::Section> list;
    for (const CSpyObjManager::ObjectPtr& object : m_objects.GetObjects()) {
        const std::string objectName = object->GetName();
        const auto found = objectSections.find(objectName);
        if (found == objectSections.end()) {
            list.push_back({upperCase(objectName), {{"Object", objectName}}});
            continue;
        }
        const aOptionsFile::Section& section = *found->second;
        if (objectName == valueOf(section, "ObjectOnMouseHover") || objectName == valueOf(section, "ObjectOnItemLocked"))
            continue;
        const std::vector<std::string> names = split(valueOf(section, "Object"));
        if (names.size() <= 1) {
            list.push_back(section);
        } else if (std::find(names.begin(), names.end(), objectName) != names.end()) {
            aOptionsFile::Section item{upperCase(objectName), section.keys};
            setValue(item, "Object", objectName);
            setValue(item, "ISpyGroup", section.name);
            list.push_back(std::move(item));
        }
    }
    for (const aOptionsFile::Section& section : items.sections())
        if (valueOf(section, "Object").empty())
            list.push_back(section);

    aOptionsFile made;
    for (aOptionsFile::Section& section : list)
        made.addSection(std::move(section));
    made.firstSection();
    for (const aOptionsFile::Section& section : made.sections()) {
        const std::string className = hasKey(section, "Class") ? valueOf(section, "Class") : CSpyItem::GetClassStaticName();
        const ItemRef ref{section.name, roomName};
        if (std::unique_ptr<CSpyItem> item = CreateItem(className)) {
            item->Create(ref, rooms, this, &m_objects);
            item->OneTimeInit(made);
            if (item->GetClassName() != className)
                a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
                    className.c_str());
            m_items.push_back(std::move(item));
        } else {
            a_log("CSpyObjManager::CreateItems(). Not find class '%s' for item '%s'", className.c_str(),
                ref.ToString().c_str());
        }
        made.nextSection();
    }

    for (const auto& item : m_items) {
        if (const std::string group = item->GetGroup(); !group.empty())
            m_groups[group].push_back(item.get());
        if (const std::string group = item->GetISpyGroup(); !group.empty())
            m_iSpyGroups[group].push_back(item.get());
    }
    RebuildIndex();
    m_cursor = 0;
}

void CSpyItemManager::RebuildIndex()
{
    m_byName.clear();
    for (const auto& item : m_items)
        m_byName.try_emplace(item->GetName(), item.get());
}

CSpyItem* CSpyItemManager::GetItem(const std::string& name) const
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) {
        a_log("CSpyItemManager::GetItem(). Cannot find item: %s", name.c_str());
        return nullptr;
    }
    return found->second;
}

bool CSpyItemManager::HasItem(const std::string& name) const { return m_byName.contains(name); }

const CSpyItemManager::ItemQueue* CSpyItemManager::GetGroup(const std::string& name) const
{
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? nullptr : &found->second;
}

const CSpyItemManager::ItemQueue* CSpyItemManager::GetISpyGroup(const std::string& name) const
{
    const auto found = m_iSpyGroups.find(name);
    return found == m_iSpyGroups.end() ? nullptr : &found->second;
}

void CSpyItemManager::ResolveAll()
{
    for (const auto& item : m_items)
        item->ResolveLinks();
}

void CSpyItemManager::UpdateAll(float seconds)
{
    // By index, so that an item cloned during the walk cannot invalidate it.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->Update(seconds);
}

void CSpyItemManager::DrawAll()
{
    for (const auto& item : m_items)
        item->Draw();
}

CSpyItem* CSpyItemManager::CloneItem(
    const std::string& source, const std::string& newName, std::optional<aVector2> position, std::optional<u32> color)
{
    CSpyItem* original = GetItem(source);
    if (!original)
        return nullptr;
    CSpyObjManager::ObjectPtr object;
    std::string objectName;
    if (!original->GetObjectName().empty() && !newName.empty()) {
        objectName = lowerCase(newName);
        object = m_objects.CloneObject(original->GetObjectName(), objectName, position, color);
        if (!object)
            objectName.clear();
    }
    std::unique_ptr<CSpyItem> clone = CreateItem(original->GetClassName());
    if (!clone)
        return nullptr;
    clone->CopyFrom(*original);
    clone->Rename(newName);
    clone->SetMainObject(objectName, std::move(object));
    m_items.push_back(std::move(clone));
    m_byName.try_emplace(m_items.back()->GetName(), m_items.back().get());
    return m_items.back().get();
}

void CSpyItemManager::MoveToTop(const std::string& name)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item->HasName(name); });
    if (found == m_items.end())
        return;
    // The index first: erasing at the front moves begin().
    m_cursor = static_cast<std::size_t>(found - m_items.begin());
    std::unique_ptr<CSpyItem> item = std::move(*found);
    m_items.erase(found);
    m_items.push_back(std::move(item));
    RebuildIndex();
}

void CSpyItemManager::DeleteAll()
{
    m_items.clear();
    m_cursor = 0;
    m_groups.clear();
    m_iSpyGroups.clear();
    m_byName.clear();
}

void CSpyItemManager::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    out.writeU32(static_cast<u32>(m_items.size()));
    for (const auto& item : m_items) {
        out.writeString(item->GetName());
        item->SaveSelf(system, out);
    }
}

bool CSpyItemManager::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    u32 count = 0;
    // Each entry is at least an empty name's 0 byte and a record with an empty user string.
    if (!in.readCount(count, 1 + CSpyItem::kRecordSize))
        return false;
    // The k-th entry of a name goes to the k-th item of that name, so clones sharing a name get
    // their own states back.
    std::unordered_map<std::string, std::size_t> seen;
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        if (!in.readString(name))
            return false;
        CSpyItem* item = nullptr;
        for (std::size_t k = 0, n = seen[name]++; k < m_items.size(); ++k)
            if (m_items[k]->HasName(name) && n-- == 0) {
                item = m_items[k].get();
                break;
            }
        if (item) {
            // A record read whole but refused leaves that item as it was; the next entry still
            // follows it.
            if (!item->LoadSelf(system, in)) {
                if (in.failed())
                    return false;
                a_log("CSpyItemManager::LoadSelf(). Item '%s' refused its saved state", name.c_str());
            }
        } else {
            // The room no longer has the item: its record is read over.
            std::string rest;
            if (!in.skip(CSpyItem::kRecordSize - 1) || !in.readString(rest))
                return false;
        }
    }
    return true;
}

void CSpyItemManager::SaveChildren(SaveLoadSystem& system) { system.SaveEntity(m_objects); }

void CSpyItemManager::LoadChildren(SaveLoadSystem& system) { system.LoadEntity(m_objects); }
