/*
 * Runs a matching puzzle: the player picks a person and a text, and a right pair marks a note as
 * done and brings in its line. Init reads the persons and their notes from the room's ini into
 * m_persons, whose order the saved record relies on later. A click goes through UseDoor to
 * SelectClicked, which stores the choice, and then to CheckPair, which judges it; SolvePuzzle
 * feeds its pairs to the same CheckPair. Update watches the done flags and completes the room. A
 * loaded record is staged by ReadOwnFields and reaches the live fields in ApplyOwnFields.
 */
#include "spygame/puzzles/dr_crows_notes.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr float kLineFadeSeconds = 1.0f;
const std::string kPersonPrefix = "#N_PERSON";
const std::string kSelectionSuffix = "_H";

// The person's number of a section "#N_PERSON<i>" with i in plain decimal (no sign, no leading
// zero), or 0 for any other section.
int personNumber(const std::string& section)
{
    // The size test also guarantees at least one character after the prefix, so reading *first
    // below is valid.
    if (section.size() <= kPersonPrefix.size() || section.compare(0, kPersonPrefix.size(), kPersonPrefix) != 0)
        return 0;
    const char* first = section.data() + kPersonPrefix.size();
    const char* last = section.data() + section.size();
    if (*first == '0')
        return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    // Requiring end == last refuses trailing characters, as in "#N_PERSON3x". from_chars accepts a
    // minus sign, so number > 0 is what refuses "#N_PERSON-3"; a number too large for int comes
    // back as an error and also gives 0.
    return error == std::errc() && end == last && number > 0 ? number : 0;
}

} // namespace

CDrCrowsNotes::CDrCrowsNotes(const CRoomServices& services)
    : CPuzzleRoom(services, true)
{
    m_properties.m_inventoryEnabled = false;
    m_lineFader.duration = kLineFadeSeconds;
    m_lineFader.fadeOut = false;
    m_lineFader.propagate = true;
}

CDrCrowsNotes::~CDrCrowsNotes() = default;

std::string CDrCrowsNotes::GetClassName() const { return GetClassStaticName(); }

void CDrCrowsNotes::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    ReadPersons();
    m_penSound = FindSound("pen_strike");
    m_errorSound = FindSound("pair_error");
}

void CDrCrowsNotes::Unload()
{
    CPuzzleRoom::Unload();
    m_lineFader.Clear();
    m_penSound = m_errorSound = nullptr;
}

void CDrCrowsNotes::ReadPersons()
{
    m_persons.clear();
    m_currentPerson.reset();
    if (!m_roomIni.selectSection("Settings"))
        return;
    const int count = Numbers().Whole("Persons", m_roomIni.getKey("Persons"), 0, {0, kMaxPersons}, 0);
    // The sections that exist, in number order: counting up to Persons one by one would spin
    // for as long as the data likes.
    std::map<int, std::string> sections;
    for (const aOptionsFile::Section& section : m_roomIni.sections()) {
        const int number = personNumber(section.name);
        // Gaps are allowed: with a count of 3 and sections 1, 3 and 7, persons 1 and 3 are read
        // and 7 is ignored. The map's int key puts 10 after 2, where sorting by name would not.
        if (number > 0 && number <= count)
            sections.emplace(number, section.name);
    }
    for (const auto& [number, name] : sections) {
        if (!m_roomIni.selectSection(name))
            continue;
        auto person = std::make_shared<ORVEKNOTE_MAP>();
        person->name = name;
        // Added before its notes are read, so when ReadNotes fails this person stays in the list
        // with the notes read so far, and the later sections are not read.
        m_persons.push_back(person);
        if (!ReadNotes(*person))
            return;
    }
}

// Reads the section ReadPersons has just selected. The keys must alternate TEXT, LINE in file
// order; the first one out of place ends the reading with false.
bool CDrCrowsNotes::ReadNotes(ORVEKNOTE_MAP& person)
{
    // Integer division drops an odd key at the end: 7 keys give 3 pairs.
    const int pairs = m_roomIni.getKeysCount() / 2;
    m_roomIni.firstKey();
    for (int i = 0; i < pairs; ++i) {
        if (m_roomIni.getKeyName() != "TEXT") {
            a_log("CDrCrowNotes: Error don't find key TEXT: parsing room.ini");
            return false;
        }
        auto note = std::make_shared<ORVEKNOTE_DATA>();
        note->text = m_roomIni.getKeyValue();
        m_roomIni.nextKey();
        if (m_roomIni.getKeyName() != "LINE") {
            a_log("CDrCrowNotes: Error don't find key LINE: parsing room.ini");
            return false;
        }
        note->line = m_roomIni.getKeyValue();
        m_roomIni.nextKey();
        person.notes.push_back(std::move(note));
    }
    return true;
}

void CDrCrowsNotes::ResetPuzzle()
{
    m_lineFader.Clear();
    m_selectedPerson.clear();
    m_selectedText.clear();
    m_currentPerson.reset();
    m_pairPending = false;
    for (const auto& person : m_persons)
        for (const auto& note : person->notes)
            note->done = false;
}

// The highlight of an item is a separate item named with the suffix, so "#N_PERSON2" is marked by
// "#N_PERSON2_H". An empty name means no selection and has no mark to switch.
void CDrCrowsNotes::ShowSelection(const std::string& name, bool shown)
{
    if (name.empty())
        return;
    if (CSpyItem* mark = FindItem(name + kSelectionSuffix))
        mark->SetVisible(shown);
}

void CDrCrowsNotes::SelectPerson(const std::string& name)
{
    if (name == m_selectedPerson)
        return;
    // The old mark must be hidden before the name is overwritten, since the name is the only link
    // to it.
    ShowSelection(m_selectedPerson, false);
    m_selectedPerson = name;
    ShowSelection(m_selectedPerson, true);
}

void CDrCrowsNotes::SelectText(const std::string& name)
{
    if (name == m_selectedText)
        return;
    ShowSelection(m_selectedText, false);
    m_selectedText = name;
    ShowSelection(m_selectedText, true);
}

void CDrCrowsNotes::ClearSelection()
{
    SelectPerson({});
    SelectText({});
}

void CDrCrowsNotes::SelectClicked()
{
    if (!m_hoveredItem)
        return;
    const std::string clicked = m_hoveredItem->GetName();
    for (const auto& person : m_persons) {
        if (person->name == clicked) {
            SelectPerson(clicked);
            m_currentPerson = person;
            m_pairPending = true;
            return;
        }
        // The first note with this text is enough, whoever owns it: only the text's name is
        // stored, and CheckPair compares it with the selected person's notes.
        for (const auto& note : person->notes)
            if (note->text == clicked) {
                SelectText(clicked);
                m_pairPending = true;
                return;
            }
    }
}

// Judges the current choice. A text without a person simply waits, and so does a person without a
// text, unless one of that person's open notes has an empty text. With both chosen, a match
// strikes the note and a mismatch plays the error sound; either way the selection is cleared.
void CDrCrowsNotes::CheckPair()
{
    if (m_selectedPerson.empty())
        return;
    if (m_selectedText.empty() && !m_pairPending && m_completed)
        return;
    m_pairPending = false;
    // A selected person always has its record, except after a record that named none.
    if (m_currentPerson)
        for (const auto& note : m_currentPerson->notes) {
            // Skipping done notes lets a person have two notes with the same text: the first
            // pairing takes the first note, the next one the second.
            if (note->done || note->text != m_selectedText)
                continue;
            note->done = true;
            if (CSpyItem* line = FindItem(note->line))
                m_lineFader.Add(line);
            PlayOnce(m_penSound);
            ClearSelection();
            return;
        }
    if (!m_selectedText.empty()) {
        PlayOnce(m_errorSound);
        ClearSelection();
    }
}

bool CDrCrowsNotes::AllNotesDone() const
{
    // all_of is true for an empty range, so a person without notes never holds up completion.
    return std::all_of(m_persons.begin(), m_persons.end(), [](const auto& person) {
        return std::all_of(person->notes.begin(), person->notes.end(), [](const auto& note) { return note->done; });
    });
}

bool CDrCrowsNotes::UseDoor()
{
    // The base call stands first so that it runs even after completion; only the choosing and
    // judging stop then.
    if (CRoomBase::UseDoor() && !m_completed) {
        SelectClicked();
        CheckPair();
    }
    return true;
}

RoomState CDrCrowsNotes::Update(float seconds, bool paused)
{
    if (IsActive()) {
        m_lineFader.Update(seconds);
        // Completion is checked here rather than in CheckPair, so notes finished by clicks, by
        // SolvePuzzle or by a loaded record all lead to it.
        if (!m_completed && AllNotesDone()) {
            Complete("COMPLETE", nullptr);
            if (CSpyItem* block = FindItem("#H_TEXT_BLOCK"))
                block->SetVisible(true);
        }
    }
    return CRoomBase::Update(seconds, paused);
}

void CDrCrowsNotes::SolvePuzzle()
{
    // A choice the player left standing keeps no highlight behind the strikes.
    ClearSelection();
    for (const auto& person : m_persons)
        for (const auto& note : person->notes) {
            if (note->done)
                continue;
            // The pair is set directly, not through SelectPerson and SelectText, so no highlight
            // is shown. The pending flag keeps CheckPair from returning early on a note with an
            // empty text.
            m_currentPerson = person;
            m_selectedPerson = person->name;
            m_selectedText = note->text;
            m_pairPending = true;
            CheckPair();
        }
    m_itemsToFind.clear();
}

void CDrCrowsNotes::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    // The order of the writes after the base part is the record's format; ReadOwnFields must read
    // the same fields in the same order.
    CRoomBase::SaveSelf(system, out);
    m_lineFader.Save(out);
    out.writeU8(m_pairPending ? 1 : 0);
    out.writeU8(m_completed ? 1 : 0);
    out.writeString(m_selectedPerson);
    out.writeString(m_selectedText);
    for (const auto& person : m_persons) {
        out.writeString(person->name);
        for (const auto& note : person->notes) {
            out.writeU8(note->done ? 1 : 0);
            out.writeString(note->text);
            out.writeString(note->line);
        }
    }
}

bool CDrCrowsNotes::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    // Loading goes into a copy of the fader, so a record that fails halfway leaves the running one
    // untouched.
    staged->fader = m_lineFader;
    u8 pending = 0;
    u8 completed = 0;
    if (!staged->fader.Load(in, *this) || !in.readU8(pending) || !in.readU8(completed)
        || !in.readString(staged->person) || !in.readString(staged->text))
        return false;
    bool sound = pending <= 1 && completed <= 1;
    // The record has no counts: it must name the persons and notes this room read, in order, or
    // its done flags would land on other notes.
    for (const auto& person : m_persons) {
        std::string name;
        if (!in.readString(name))
            return false;
        // A mismatch is only remembered here and the reading goes on; the verdict falls after the
        // last note.
        sound = sound && name == person->name;
        std::vector<bool>& done = staged->done.emplace_back();
        for (const auto& note : person->notes) {
            u8 flag = 0;
            std::string text;
            std::string line;
            if (!in.readU8(flag) || !in.readString(text) || !in.readString(line))
                return false;
            sound = sound && flag <= 1 && text == note->text && line == note->line;
            done.push_back(flag != 0);
        }
    }
    if (!sound) {
        LogOnce("Room '" + m_name + "' refuses a record that is not of its notes");
        // Refused as a record that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    staged->pairPending = pending != 0;
    staged->completed = completed != 0;
    m_staged = std::move(staged);
    return true;
}

void CDrCrowsNotes::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_lineFader = m_staged->fader;
    m_pairPending = m_staged->pairPending;
    m_completed = m_staged->completed;
    m_selectedPerson = m_staged->person;
    m_selectedText = m_staged->text;
    for (std::size_t i = 0; i < m_persons.size(); ++i)
        for (std::size_t j = 0; j < m_persons[i]->notes.size(); ++j)
            m_persons[i]->notes[j]->done = m_staged->done[i][j];
    // The record holds the person's name, not the pointer, so it is looked up again; an empty or
    // unknown name gives null, which CheckPair tolerates.
    m_currentPerson = FindPerson(m_selectedPerson);
    m_staged.reset();
}

std::shared_ptr<CDrCrowsNotes::ORVEKNOTE_MAP> CDrCrowsNotes::FindPerson(const std::string& name) const
{
    for (const auto& person : m_persons)
        if (person->name == name)
            return person;
    return nullptr;
}
