// Reading a personage's ".ai" scripts: the investigation's task, the room records and one script
// per item, with the change entries parsed once at reading.
//
// A damaged script is read as far as it makes sense and said once per file, with the line of
// its first damage: data written by hand must not stop an investigation, nor flood the log.
#include "spygame/model/personage.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <optional>

namespace {

constexpr std::string_view kIncludeWord = "#include";

// A leading decimal integer with its sign, as the ini reader's numbers are written; nothing
// when the value does not start with one.
std::optional<int> leadingInt(std::string_view text, bool& whole)
{
    whole = false;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return std::nullopt;
    long long value = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        value = text[0] == '-' ? LLONG_MIN : LLONG_MAX;
    std::string_view rest = text.substr(static_cast<std::size_t>(end - text.data()));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    whole = rest.empty();
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// Where each section and key of a script stands in its file, and the damage that line reading
// finds (a section line without ']', a line cut at the line reader's length). Mirrors the ini
// reader's walk; an included file's keys have no line here.
struct LineMap {
    struct Damage {
        int line = 0;
        std::string what;
    };
    std::vector<int> sectionLines;
    std::vector<std::vector<int>> keyLines;
    std::vector<Damage> damage;

    explicit LineMap(std::string_view text)
    {
        int number = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(at, end - at);
            at = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            line = line.substr(0, line.find('\0'));
            if (line.size() > aStringList::kMaxLineLength)
                damage.push_back({number, "a line longer than " + std::to_string(aStringList::kMaxLineLength)
                        + " bytes is cut"});
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos || line[start] == ';' || line.substr(start).starts_with(kIncludeWord))
                continue;
            if (line[start] == '[') {
                if (line.find(']', start + 1) == std::string_view::npos)
                    damage.push_back({number, "a section without ']'"});
                sectionLines.push_back(number);
                keyLines.emplace_back();
                continue;
            }
            if (!keyLines.empty())
                keyLines.back().push_back(number);
        }
    }

    int KeyLine(std::size_t section, std::size_t key) const
    {
        if (section < keyLines.size() && key < keyLines[section].size())
            return keyLines[section][key];
        return section < sectionLines.size() ? sectionLines[section] : 0;
    }
};

} // namespace

class CScriptedPersonage::ScriptReader {
public:
    ScriptReader(CScriptedPersonage& personage, std::string_view text, const std::string& path, const std::string& room)
        : m_personage(personage)
        , m_path(path)
        , m_room(room)
        , m_lines(text)
    {
        m_damage = m_lines.damage;
        m_file.loadText(text.data(), static_cast<u32>(text.size()), path);
    }

    void Read()
    {
        const std::vector<aOptionsFile::Section>& sections = m_file.sections();
        for (m_section = 0; m_section < sections.size(); ++m_section) {
            const aOptionsFile::Section& section = sections[m_section];
            if (section.name == "INVESTIGATION")
                ReadInvestigation(section);
            else if (section.name == "ROOM")
                ReadRoom(section);
            else
                ReadItem(section);
        }
        Report();
    }

private:
    // The first value of the key in the section, and where it stands.
    const std::string* Find(const aOptionsFile::Section& section, std::string_view key)
    {
        for (std::size_t i = 0; i < section.keys.size(); ++i) {
            if (section.keys[i].first == key) {
                m_line = m_lines.KeyLine(m_section, i);
                return &section.keys[i].second;
            }
        }
        return nullptr;
    }

    void Text(const aOptionsFile::Section& section, std::string_view key, std::string& out)
    {
        if (const std::string* value = Find(section, key))
            out = *value;
    }

    void List(const aOptionsFile::Section& section, std::string_view key, std::vector<CFindItemsGroup>& out, i32 kind)
    {
        if (const std::string* value = Find(section, key))
            ParseKey_ItemsList(out, *value, kind);
    }

    // An integer key; absent: the default. A value that is not a number counts as absent.
    int Number(const aOptionsFile::Section& section, std::string_view key, int absent)
    {
        const std::string* value = Find(section, key);
        if (!value)
            return absent;
        bool whole = false;
        const std::optional<int> number = leadingInt(*value, whole);
        if (!whole)
            Damaged(std::string(key) + " is not a number: '" + *value + "'");
        return number.value_or(absent);
    }

    // A number of the key held to low .. high: one beyond is damage, and outside (the nearer end
    // unless given) is taken.
    int Held(std::string_view key, int number, int low, int high, std::optional<int> outside = std::nullopt)
    {
        if (number >= low && number <= high)
            return number;
        const int taken = outside.value_or(number < low ? low : high);
        Damaged(std::string(key) + " " + std::to_string(number) + " is out of " + std::to_string(low) + ".."
            + std::to_string(high) + ": " + std::to_string(taken) + " taken");
        return taken;
    }

    void ReadInvestigation(const aOptionsFile::Section& section)
    {
        CInvestigationInfo& info = m_personage.m_investigation;
        Text(section, "InvTask", info.invTask);
        List(section, "MustClickItems", info.taskList, CFindItem::kClicked);
        List(section, "MustUseItems", info.taskList, CFindItem::kUsed);
        List(section, "EvidencesToFind", info.taskList, CFindItem::kFound);
    }

    void ReadRoom(const aOptionsFile::Section& section)
    {
        CRoomInfo& info = m_personage.GetRoomInfo(m_room);
        Text(section, "FirstEnter", info.scriptFirstEnter);
        Text(section, "EnterToRoom", info.scriptEnterToRoom);
        Text(section, "RoomTask", info.scriptRoomTask);
        // A count below 0 asks for nothing; what a room holds it is held to when its list is
        // drawn. A list has no more doubles than lines.
        info.iSpyItemsCount = Held("ISpyItemsCount", Number(section, "ISpyItemsCount", 0), 0, INT_MAX);
        info.maxDoubleItemsCount = Find(section, "MaxDoubleItemsCount")
            ? Held("MaxDoubleItemsCount", Number(section, "MaxDoubleItemsCount", 2), 0, info.iSpyItemsCount)
            : 2;
        // A level below 0 is as far out of range as one above 5 (it was read unsigned).
        info.iSpyDiffLevel = Held("ISpyDiffLevel", Number(section, "ISpyDiffLevel", 3), 0, 5, 5);
        List(section, "QuestItemsToFind", info.questItemsToFind, CFindItem::kFound);
        if (const std::string* value = Find(section, "QuestItemsGroupsToFind"))
            aOptionsFile::splitList(info.questItemsGroupsToFind, *value);
        List(section, "MustClickItems", info.mustClickItems, CFindItem::kClicked);
        List(section, "MustUseItems", info.mustUseItems, CFindItem::kUsed);
    }

    void ReadItem(const aOptionsFile::Section& section)
    {
        CItemInfo info;
        Text(section, "About", info.scriptAbout);
        Text(section, "ClickUse", info.scriptClickUse);
        Text(section, "SuccessApply", info.scriptSuccessApply);
        Text(section, "BadUse", info.scriptBadUse);
        if (const std::string* value = Find(section, "UseTo"))
            info.scriptUseTo = ItemRef::Parse(*value);
        Changes(section, "ChangeItemInfoAtUse", info.changeItemInfoAtUse);
        Changes(section, "ChangeItemInfoAtPick", info.changeItemInfoAtPick);
        if (const std::string* value = Find(section, "ChangeStateAtUse")) {
            std::vector<std::string> entries;
            aOptionsFile::splitList(entries, *value);
            for (const std::string& entry : entries) {
                info.changeStateAtUse.push_back(m_personage.ParseKey_ChangeState(entry));
                if (info.changeStateAtUse.back().type.empty())
                    Damaged("a state change without a type: '" + entry + "'");
            }
        }
        m_personage.m_items[ItemRef{section.name, m_room}] = std::move(info);
    }

    void Changes(const aOptionsFile::Section& section, std::string_view key, std::vector<ItemInfoChange>& out)
    {
        const std::string* value = Find(section, key);
        if (!value)
            return;
        std::vector<std::string> entries;
        aOptionsFile::splitList(entries, *value);
        for (const std::string& entry : entries) {
            out.push_back(m_personage.ParseKey_ChangeItemInfo(entry));
            if (out.back().type.empty())
                Damaged("a change without a type: '" + entry + "'");
        }
    }

    void Damaged(std::string what) { m_damage.push_back({m_line, std::move(what)}); }

    void Report() const
    {
        if (m_damage.empty())
            return;
        // The first damage in file order is the one worth fixing first.
        const LineMap::Damage* first = &m_damage.front();
        for (const LineMap::Damage& damage : m_damage) {
            if (damage.line < first->line)
                first = &damage;
        }
        a_log("CPersonage::LoadAI(). [%s] Damaged script %s:%d: %s (%zu damaged place(s) in the file; read as far as "
              "it goes)",
            m_personage.m_name.c_str(), m_path.c_str(), first->line, first->what.c_str(), m_damage.size());
    }

    CScriptedPersonage& m_personage;
    const std::string& m_path;
    const std::string& m_room;
    LineMap m_lines;
    aOptionsFile m_file;
    std::vector<LineMap::Damage> m_damage;
    std::size_t m_section = 0;
    int m_line = 0;
};

bool CScriptedPersonage::LoadAI(const std::string& folder, const std::string& room)
{
    if (m_name.empty())
        return false;
    const std::string path = folder + m_name + ".ai";
    if (!file_isExist(path))
        return false;
    aFileBuffer file(path, aOptionsFile::kMaxLoadBytes);
    const char* text = reinterpret_cast<const char*>(file.data);
    return LoadAIText(std::string_view(text ? text : "", file.size), path, room);
}

bool CScriptedPersonage::LoadAIText(std::string_view text, const std::string& path, const std::string& room)
{
    if (m_name.empty())
        return false;
    ScriptReader(*this, text, path, room).Read();
    return true;
}

void CScriptedPersonage::ParseKey_ItemsList(std::vector<CFindItemsGroup>& list, std::string_view value, i32 kind)
{
    std::vector<std::string> names;
    aOptionsFile::splitList(names, value);
    for (const std::string& name : names)
        list.push_back(CFindItemsGroup::OfItem(name, kind));
}

namespace {

// One tag of a change entry: the text after the tag character up to the next ':'. Scanning goes
// on after that ':'; a tag left open takes the rest and scanning starts over.
std::string readTag(std::string_view entry, char tag, std::size_t& scan)
{
    const std::size_t at = entry.find(tag, scan);
    if (at == std::string_view::npos)
        return {};
    const std::size_t close = entry.find(':', at + 1);
    if (close == std::string_view::npos) {
        scan = 0;
        return std::string(entry.substr(at + 1));
    }
    scan = close + 1;
    return std::string(entry.substr(at + 1, close - at - 1));
}

// The type up to the next ':' and the value after it; false without that ':' (the value is
// then the rest).
bool readTypeAndValue(std::string_view entry, std::size_t scan, std::string& type, std::string& value)
{
    const std::size_t colon = entry.find(':', scan);
    if (colon == std::string_view::npos) {
        type.clear();
        value = std::string(entry.substr(scan));
        return false;
    }
    type = std::string(entry.substr(scan, colon - scan));
    value = std::string(entry.substr(colon + 1));
    return true;
}

} // namespace

ItemInfoChange CScriptedPersonage::ParseKey_ChangeItemInfo(std::string_view entry) const
{
    ItemInfoChange change;
    std::size_t scan = 0;
    change.personage = readTag(entry, '@', scan);
    change.target.room = readTag(entry, '#', scan);
    change.target.item = readTag(entry, '$', scan);
    if (!readTypeAndValue(entry, scan, change.type, change.value))
        a_log("CPersonage::ParseKey_ChangeItemInfo(). [%s] Not found type in script '%.*s'", m_name.c_str(),
            static_cast<int>(entry.size()), entry.data());
    if (change.value == "CLS")
        change.value.clear();
    return change;
}

StateChange CScriptedPersonage::ParseKey_ChangeState(std::string_view entry) const
{
    StateChange change;
    std::size_t scan = 0;
    change.personage = readTag(entry, '@', scan);
    if (!readTypeAndValue(entry, scan, change.type, change.value))
        a_log("CPersonage::ChangeState(). [%s] Not found type in script '%.*s'", m_name.c_str(),
            static_cast<int>(entry.size()), entry.data());
    return change;
}
