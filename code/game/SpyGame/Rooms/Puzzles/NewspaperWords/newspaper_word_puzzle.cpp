/*
 * Lets the player spell words from a row of letters and fills the places on a newspaper page with
 * the ones the dictionary holds. Init reads the layout, then the options and letters, then the
 * dictionary, each step using what the one before has set. Update moves the letter cells and keeps
 * m_currentWord in step with them, and OnSubmit moves that word to m_foundWords, whose size also
 * tells which place is being filled. Complete ends the puzzle when the page is full, when the
 * bonus is skipped or when it is solved. A saved record is read into m_staged first and replaces
 * the live state in ApplyOwnFields.
 */
#include "spygame/puzzles/newspaper_word_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_event_set.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/base/res_manager.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

using puzzle_helpers::kAddColour;

namespace {

constexpr const char* kNewspaperCompleteItem = "COMPLETE";
// The colours of the page.
constexpr u32 kHoveredColour = 0x6600FF00;
constexpr u32 kFoundAgainColour = 0xFFFF0000;
constexpr u32 kFoundColour = 0xFF4000E3;
constexpr u32 kPlaceColour = 0xFFFFFF80;
constexpr u32 kBonusPlaceColour = 0xFFFF8080;

// The text ends with a zero unit and has no length in front, so three letters take 8 bytes and an
// empty text takes 2.
void writeWide(aByteWriter& out, const std::u16string& text)
{
    for (char16_t unit : text)
        out.writeU16(static_cast<u16>(unit));
    out.writeU16(0);
}

// UTF-16 units up to a zero unit, at most maxUnits before it; false when the bytes end first or
// the text is longer.
bool readWide(aByteReader& in, std::u16string& out, std::size_t maxUnits)
{
    std::u16string text;
    for (u16 unit = 0;;) {
        if (!in.readU16(unit))
            return false;
        if (unit == 0)
            break;
        // Checked after the zero unit, so a text of exactly maxUnits is accepted. With a limit of
        // 3, three letters and a zero pass, while a fourth letter is refused.
        if (text.size() == maxUnits) {
            // Asking for one byte more than is left makes the reader itself fail, as it would on a
            // record that ran out.
            in.skip(in.remaining() + 1);
            return false;
        }
        text.push_back(static_cast<char16_t>(unit));
    }
    // The caller's text is replaced only here, so a failed read leaves it as it was.
    out = std::move(text);
    return true;
}

// Over an item reference (two texts) or an item list, as cMenu's record holds them.
bool skipItemRef(aByteReader& in)
{
    std::string name;
    return in.readString(name) && in.readString(name);
}

bool skipItemList(aByteReader& in)
{
    u32 count = 0;
    // An item reference is two texts of at least a NUL each, hence 2 bytes as the least an element
    // can take.
    if (!in.readCount(count, 2))
        return false;
    for (u32 i = 0; i < count; ++i)
        if (!skipItemRef(in))
            return false;
    return true;
}

// cMenu's record of a menu of that many buttons, read whole.
bool skipMenuRecord(aByteReader& in, std::size_t buttons)
{
    u8 open = 0;
    if (!in.readU8(open) || !skipItemRef(in) || !skipItemRef(in) || !skipItemList(in))
        return false;
    // The number of buttons is not in the record and has to come from the menu as built. A room
    // whose options add SKIP_BONUS has one button more, so its record is longer by two item
    // references.
    for (std::size_t i = 0; i < buttons; ++i)
        if (!skipItemRef(in) || !skipItemRef(in))
            return false;
    return true;
}

} // namespace

// The transform takes the addresses of the offset and scale, not their values, so it follows the
// room as it scrolls or is scaled.
cNewspaperWordPuzzle::cNewspaperWordPuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, true)
    , m_menu(services.input)
    , m_transform(&m_offset, &m_scale)
{
}

cNewspaperWordPuzzle::~cNewspaperWordPuzzle() = default;

std::string cNewspaperWordPuzzle::GetClassName() const { return GetClassStaticName(); }

void cNewspaperWordPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_letterSelect = FindSound("letter_select");
    m_wordSubmit = FindSound("word_submit");
    m_wordClear = FindSound("word_clear");
    // Has to come before ReadOptions, because AddLetters lays the row out from the start point and
    // letter size read here.
    ReadTextPlaces();

    m_submit = FindItem("SUBMIT");
    m_menu.AddButton(m_submit, GUI::bindMember(this, &cNewspaperWordPuzzle::OnSubmit));
    m_clear = FindItem("CLEAR");
    m_menu.AddButton(m_clear, GUI::bindMember(this, &cNewspaperWordPuzzle::OnClear));

    ReadOptions();
    // Has to come last: the filter on the words needs the letters, the least length and the
    // OptimizeDict switch from ReadOptions.
    LoadDictionary();
}

void cNewspaperWordPuzzle::ReadTextPlaces()
{
    if (!check_room_section(m_roomIni, "TextPlaces", m_name))
        return;
    // A word place lies on the page, its first letter inside it.
    HeldNumbers numbers = Numbers();
    m_placeWidth = numbers.Float("width", m_roomIni.getKey("width"), 0, RoomXRange(), 0);
    m_placeHeight = numbers.Float("height", m_roomIni.getKey("height"), 0, RoomYRange(), 0);
    m_cellDx = numbers.Float("cell_dx", m_roomIni.getKey("cell_dx"), 0, OffsetXRange(), 0);
    m_cellDy = numbers.Float("cell_dy", m_roomIni.getKey("cell_dy"), 0, OffsetYRange(), 0);
    m_wordWidth = m_roomIni.getKeyInt("wordWidth");
    m_wordHeight = m_roomIni.getKeyInt("wordHeight");
    // Where the first letter of the row stands. AddLetters moves this member along as it places
    // the letters.
    m_rowStart = parse_vec2(m_roomIni.getKey("wordBaseVariants"));
}

void cNewspaperWordPuzzle::ReadOptions()
{
    // Without the section its keys are read from the one still current.
    if (!m_roomIni.selectSection("Options"))
        a_log("cNewspaperWordPuzzle. cann't find Section \"Options\"!!!");
    // No word longer than kMaxWordLength is kept, so more would keep none and the page could
    // not be filled by play.
    HeldNumbers numbers = Numbers();
    // Limits a whole number from the options to the range from 0 to the given maximum, so that the
    // loops below cannot run away on a bad setting.
    const auto count = [&](const char* key, int most) {
        return numbers.Whole(key, m_roomIni.getKey(key), 0, {0, static_cast<double>(most)}, 0);
    };
    m_minChars = static_cast<i16>(count("MinChars", static_cast<int>(kMaxWordLength)));
    m_wordsTotal = count("WordsTotal", kMaxWordPlaces);
    m_wordsMin = m_roomIni.getKeyInt("WordsMin");
    m_optimizeDict = m_roomIni.getKeyInt("OptimizeDict") == 1;
    m_renderRects = m_roomIni.getKeyInt("RenderRects") == 1;

    // Places beyond WordsMin are a bonus. With WordsTotal 8 and WordsMin 5 the last three may be
    // skipped; when the two are equal there is nothing to skip and no button is added.
    if (m_wordsTotal != m_wordsMin) {
        m_skipBonus = FindItem("SKIP_BONUS");
        m_menu.AddButton(m_skipBonus, GUI::bindMember(this, &cNewspaperWordPuzzle::OnSkipBonus));
    }
    // The keys count from 1 and the vector from 0, so rect1 is the place of the first word found.
    for (int n = 1; n <= m_wordsTotal; ++n)
        m_wordPlaces.push_back(parse_vec2(m_roomIni.getKey("rect" + std::to_string(n))));

    AddLetters(count("LettersCount", kMaxLetters));
}

// Makes one cell for each letter text that exists. A missing text is skipped before the row moves
// on, so it leaves no gap. A missing image still gives a cell, which can be spelt with but is not
// drawn.
void cNewspaperWordPuzzle::AddLetters(int count)
{
    CResManager& hub = GetServices().scene.resources;
    aImageManager* images = hub.GetImageManager();
    for (int n = 1; n <= count; ++n) {
        const std::string key = "LOC_" + std::to_string(n);
        const std::u16string* text = hub.GetTextTable().findString(key, m_name);
        if (!text || text->empty()) {
            LogOnce("Room '" + m_name + "' has no text '" + key + "'");
            continue;
        }
        LetterCell cell;
        // Just the first UTF-16 unit of the text is the letter.
        cell.letter = static_cast<u16>((*text)[0]);
        // A zero is put in front whatever the number, so the tenth image is "010", not "10".
        const std::string image = "0" + std::to_string(n);
        if (images && images->HasImage(image, m_name))
            m_letterImages[cell.letter] = images->GetImage(image, m_name);
        else
            LogOnce("Room '" + m_name + "' has no image '" + image + "'");
        cell.baseX = m_rowStart.x;
        cell.baseY = m_rowStart.y;
        // With a start of 100 and a width of 40 the letters stand at 100, 140 and 180.
        m_rowStart.x += static_cast<float>(m_wordWidth);
        cell.wordY = m_cellDy;
        m_letters.push_back(cell);
    }
}

// With OptimizeDict set, keeps just the words that can be spelt here: length within the limits,
// each unit present in the row and none used twice. From the letters c, a, t and s, "cast" stays
// and "tact" is dropped for its second t. Without the switch each line goes in, and SolvePuzzle
// may then pick words that the row cannot spell.
void cNewspaperWordPuzzle::LoadDictionary()
{
    // The list bounds the file's size and each line's length; blank lines are dropped by it.
    aStringList lines;
    lines.loadFile(m_dataDir + "dictionary.txt");
    for (lines.first(); !lines.isEnd(); lines.next()) {
        std::u16string word = a_1251_to_wide(lines.getLine());
        if (m_optimizeDict) {
            if (word.size() < static_cast<std::size_t>(std::max<int>(m_minChars, 0)) || word.size() > kMaxWordLength)
                continue;
            bool fits = !m_letters.empty();
            for (std::size_t i = 0; fits && i < word.size(); ++i) {
                const u16 unit = static_cast<u16>(word[i]);
                // A cell can stand in the word once, hence the test for a repeated unit. The
                // comparison is exact, so a capital does not match a small letter.
                fits = word.find(word[i], i + 1) == std::u16string::npos
                    && std::any_of(m_letters.begin(), m_letters.end(), [unit](const LetterCell& cell) { return cell.letter == unit; });
            }
            if (!fits)
                continue;
        }
        m_dictionary.insert(std::move(word));
    }
}

// An index outside the places gives a default rectangle. Update and Draw do ask for one when the
// page is full, as they pass the number of words found.
aRect16 cNewspaperWordPuzzle::GetWordPlaceRect(int index) const
{
    aRect16 rect;
    if (index < 0 || index >= static_cast<int>(m_wordPlaces.size()))
        return rect;
    rect.x = static_cast<i16>(truncate_to_int(m_wordPlaces[static_cast<std::size_t>(index)].x));
    rect.y = static_cast<i16>(truncate_to_int(m_wordPlaces[static_cast<std::size_t>(index)].y));
    rect.width = static_cast<u16>(truncate_to_int(m_placeWidth));
    rect.height = static_cast<u16>(truncate_to_int(m_placeHeight));
    return rect;
}

void cNewspaperWordPuzzle::LayoutWord()
{
    // Gives each letter in the word its x within the place: with m_cellDx 6 and a width of 40, the
    // third letter gets 6 + 2 * 40 = 86. A letter with index -1 keeps its old x on purpose, as one
    // on its way back to the row still slides from there.
    for (LetterCell& cell : m_letters)
        if (cell.wordIndex >= 0)
            cell.wordX = m_cellDx + static_cast<float>(m_wordWidth) * static_cast<float>(cell.wordIndex);
}

// Accepts a null item, so callers need not ask whether the room has the button.
void cNewspaperWordPuzzle::SetShown(CSpyItem* item, bool shown)
{
    if (item)
        item->SetVisible(shown);
}

// Puts the letters back in the row at once, without the slide that a click on a letter gives.
// SKIP_BONUS is judged by the words found so far, so a new word has to be in m_foundWords before
// this is called.
void cNewspaperWordPuzzle::ClearWord()
{
    for (LetterCell& cell : m_letters) {
        cell.state = kFree;
        cell.wordIndex = -1;
    }
    m_currentWord.clear();
    SetShown(m_submit, false);
    SetShown(m_clear, false);
    SetShown(m_skipBonus, static_cast<i32>(m_foundWords.size()) >= m_wordsMin);
}

bool cNewspaperWordPuzzle::IsWordFound(const std::u16string& word) const
{
    return std::find(m_foundWords.begin(), m_foundWords.end(), word) != m_foundWords.end();
}

void cNewspaperWordPuzzle::Complete()
{
    // The word is emptied so that no unfinished spelling outlives the puzzle, and the menu is
    // hidden until ResetPuzzle shows it again.
    m_currentWord.clear();
    m_menu.Reset();
    m_menu.SetVisible(false);
    CPuzzleRoom::Complete(kNewspaperCompleteItem, nullptr);
}

// Does not check the word again: Update shows SUBMIT just for a dictionary word not yet found. The
// word is stored before ClearWord empties it. With WordsTotal 8 and WordsMin 5, the fifth word
// brings up SKIP_BONUS and the eighth completes the page.
bool cNewspaperWordPuzzle::OnSubmit(const GUI::EventArgs&)
{
    m_foundWords.push_back(m_currentWord);
    ClearWord();
    if (static_cast<i32>(m_foundWords.size()) == m_wordsTotal)
        Complete();
    else if (static_cast<i32>(m_foundWords.size()) >= m_wordsMin)
        SetShown(m_skipBonus, true);
    PlayOnce(m_wordSubmit);
    return true;
}

bool cNewspaperWordPuzzle::OnClear(const GUI::EventArgs&)
{
    ClearWord();
    PlayOnce(m_wordClear);
    return true;
}

bool cNewspaperWordPuzzle::OnSkipBonus(const GUI::EventArgs&)
{
    Complete();
    return true;
}

RoomState cNewspaperWordPuzzle::Update(float seconds, bool paused)
{
    // Letters and buttons rest once the puzzle is complete or while an item is on the cursor; the
    // caret timer and the base update go on.
    if (!m_completed && !m_cursorItem) {
        m_menu.OnMouse(m_hoveredItem);
        int mouseX = 0, mouseY = 0;
        GetMousePos(mouseX, mouseY);
        // The cells are kept in room coordinates, so the mouse is brought there once rather than
        // each cell to the screen.
        const aVector2 mouse = m_transform.ToRoom(static_cast<float>(mouseX), static_cast<float>(mouseY));
        const aRect16 place = GetWordPlaceRect(static_cast<int>(m_foundWords.size()));
        LetterCell* hovered = nullptr;
        // The share of a full move made in this frame; a whole move takes kMoveTime.
        const float step = seconds / kMoveTime;
        for (LetterCell& cell : m_letters) {
            // Progress rises towards 1 for a letter that is hovered or moving in and falls towards
            // 0 for one that rests or moves out. For the moving states it is the position between
            // row and word.
            if (cell.state == kFreeHovered || cell.state == kInWordHovered || cell.state == kMovingIn)
                cell.progress = std::min(cell.progress + step, 1.0f);
            else if (cell.state == kFree || cell.state == kInWord || cell.state == kMovingOut)
                cell.progress = std::max(cell.progress - step, 0.0f);
            // The exact comparison works because the clamp above yields exactly 1. With steps of
            // 0.3 the progress goes 0.3, 0.6, 0.9 and then 1, where the letter comes to rest.
            if (cell.state == kMovingIn && cell.progress == 1.0f)
                cell.state = kInWord;
            else if (cell.state == kMovingOut && cell.progress == 0.0f)
                cell.state = kFree;
            // Leaves out the letters on the move, which cannot be hovered or pressed, and any
            // other number a loaded record may have brought.
            if (cell.state < kFree || cell.state > kInWordHovered)
                continue;
            const bool inWord = cell.state >= kInWord;
            const float x = inWord ? static_cast<float>(place.x) + cell.wordX : cell.baseX;
            const float y = inWord ? static_cast<float>(place.y) + cell.wordY : cell.baseY;
            const float left = static_cast<float>(truncate_to_int(x));
            const float top = static_cast<float>(truncate_to_int(y));
            const bool inside = mouse.x >= left && mouse.x < left + static_cast<float>(m_wordWidth) && mouse.y >= top
                && mouse.y < top + static_cast<float>(m_wordHeight);
            // The lowest bit of a resting state is the hover mark, so kFree and kInWord have to
            // stay even, each with its hovered state right after it. Renumbering them breaks this
            // line.
            cell.state = inside ? (cell.state | 1) : (cell.state & ~1);
            // Where cells overlap, the first in the row takes the press, though each one under the
            // mouse is marked as hovered.
            if (inside && !hovered)
                hovered = &cell;
        }

        // A press on the message panel or the play panel over the letters is theirs.
        if (hovered && ButtonState(0) == aInputServer::Pressed && !IsMouseOverPlayGui(mouseX, mouseY)) {
            PlayOnce(m_letterSelect);
            if (hovered->state == kFreeHovered) {
                // Taken before the letter is appended: after two letters the next one gets index
                // 2.
                hovered->wordIndex = static_cast<i32>(m_currentWord.size());
                // Hovering may have raised the progress already, and the slide has to start from
                // the row.
                hovered->progress = 0;
                hovered->state = kMovingIn;
                m_currentWord.push_back(static_cast<char16_t>(hovered->letter));
            } else {
                // This letter and every one after it go back to the row.
                const i32 cut = hovered->wordIndex;
                // Pressing the second letter of "cats" has a cut of 1 and leaves "c". The limits
                // on both sides keep resize from growing the word, since a loaded index may be any
                // number.
                m_currentWord.resize(std::min(m_currentWord.size(), static_cast<std::size_t>(std::max(cut, 0))));
                for (LetterCell& cell : m_letters) {
                    if (cell.wordIndex >= cut) {
                        cell.wordIndex = -1;
                        // A progress of 1 is the place in the word, from which kMovingOut counts
                        // down to the row.
                        cell.progress = 1;
                        cell.state = kMovingOut;
                    }
                }
            }
            // A letter just added has no x in the word until this runs.
            LayoutWord();
        }

        // The dictionary is asked only when the word has changed. A word already found is not
        // offered for submission, and Draw marks its letters instead.
        if (m_currentWord != m_lastCheckedWord) {
            m_lastCheckedWord = m_currentWord;
            SetShown(m_submit, m_dictionary.count(m_currentWord) && !IsWordFound(m_currentWord));
        }
        SetShown(m_clear, !m_currentWord.empty());
    }
    // Rises from 0 to 1 and starts over; Draw turns it into the caret's opacity.
    m_caretTimer += seconds;
    if (m_caretTimer > 1.0f)
        m_caretTimer = 0;
    return CBaseRoomBase::Update(seconds, paused);
}

// Takes room coordinates, but steps from letter to letter on the screen, hence the scaled width:
// 40 at a scale of 0.5 moves by 20. A letter without an image leaves its space blank.
void cNewspaperWordPuzzle::DrawWord(float x, float y, const std::u16string& word, u32 colour)
{
    aVector2 at = m_transform.ToScreen(x, y);
    for (char16_t unit : word) {
        const auto image = m_letterImages.find(static_cast<u16>(unit));
        if (image != m_letterImages.end() && image->second)
            image->second->drawAt(at.x, at.y, colour, &m_scale);
        at.x += static_cast<float>(m_wordWidth) * m_scale.x;
    }
}

// Works out where a letter is in room coordinates. The same line serves both directions of
// movement: from 100 in the row to 300 in the word, a progress of 0.25 gives 150, whether the
// letter is coming or going.
aVector2 cNewspaperWordPuzzle::LetterPosition(const LetterCell& cell, const aRect16& place) const
{
    const aVector2 base{cell.baseX, cell.baseY};
    const aVector2 inWord{static_cast<float>(place.x) + cell.wordX, static_cast<float>(place.y) + cell.wordY};
    switch (cell.state) {
    case kInWord:
    case kInWordHovered:
        return inWord;
    case kMovingIn:
    case kMovingOut:
        return {base.x + (inWord.x - base.x) * cell.progress, base.y + (inWord.y - base.y) * cell.progress};
    default:
        return base;
    }
}

void cNewspaperWordPuzzle::Draw()
{
    CBaseRoomBase::Draw();
    aGraphServer& graph = GetServices().scene.graph;
    aGDI& gdi = GetServices().scene.resources.GetGDI();
    bool foundAgain = false;
    bool caretDrawn = false;
    // Found words fill the places from the first on, and the first place after them gets the
    // caret. Later places stay empty apart from their frames, which are drawn when RenderRects is
    // set.
    for (i32 i = 0; i < m_wordsTotal; ++i) {
        const aRect16 place = GetWordPlaceRect(i);
        if (m_renderRects) {
            const cRoomTransform::Rect screen = m_transform.RectToScreen(place);
            gdi.color = i < m_wordsMin ? kPlaceColour : kBonusPlaceColour;
            gdi.drawRect(screen.x, screen.y, screen.width, screen.height, false);
        }
        const float x = static_cast<float>(place.x) + m_cellDx;
        const float y = static_cast<float>(place.y) + m_cellDy;
        if (static_cast<std::size_t>(i) < m_foundWords.size()) {
            const std::u16string& word = m_foundWords[static_cast<std::size_t>(i)];
            // The word spelt again is refused in its own place; the row that took it keeps the
            // colour of a word found, red there would say that row was refused.
            foundAgain = foundAgain || word == m_currentWord;
            DrawWord(x, y, word, kFoundColour);
        } else if (!caretDrawn) {
            caretDrawn = true;
            // With all letters used there is nothing more to add, so no caret is drawn.
            if (m_currentWord.size() < m_letters.size()) {
                const aVector2 screen = m_transform.ToScreen(static_cast<float>(place.x), static_cast<float>(place.y));
                // A timer of 0.5 gives 127. The clamp is there because a loaded timer may lie
                // outside 0 to 1.
                gdi.color = color_with_alpha(0, static_cast<u8>(std::clamp(truncate_to_int(m_caretTimer * 255), 0, 255)));
                // The bar lies under the next free letter position and is 5 shorter at each end: a
                // width of 40 gives a bar of 30.
                gdi.drawRect(screen.x + static_cast<float>(m_wordWidth) * static_cast<float>(m_currentWord.size()) + 5,
                    screen.y + static_cast<float>(m_wordHeight) + 10, static_cast<float>(m_wordWidth) - 10, 3, true);
            }
        }
    }

    // The letters are drawn after the found words and so lie over them. Those in the word stand in
    // the place now being filled.
    const aRect16 place = GetWordPlaceRect(static_cast<int>(m_foundWords.size()));
    for (const LetterCell& cell : m_letters) {
        const auto image = m_letterImages.find(cell.letter);
        if (image == m_letterImages.end() || !image->second)
            continue;
        const aVector2 room = LetterPosition(cell, place);
        const aVector2 at = m_transform.ToScreen(room.x, room.y);
        if (cell.state == kFreeHovered || cell.state == kInWordHovered) {
            // Hovering goes before the mark for a word found again, so the letter under the mouse
            // still shows that it can be pressed.
            image->second->drawAt(at.x, at.y, kHoveredColour, &m_scale);
        } else if (foundAgain && m_currentWord.find(static_cast<char16_t>(cell.letter)) != std::u16string::npos) {
            graph.setBlendMode(kAddColour);
            image->second->drawAt(at.x, at.y, kFoundAgainColour, &m_scale);
            // Put back at once, or the letters and whatever is drawn after them would be added to
            // the picture too.
            graph.setBlendMode(0);
        } else {
            image->second->drawAt(at.x, at.y, 0xFFFFFFFF, &m_scale);
        }
    }
}

void cNewspaperWordPuzzle::ResetPuzzle()
{
    m_foundWords.clear();
    // Complete hides the menu, so a puzzle played again has to bring it back.
    m_menu.SetVisible(true);
    SetShown(m_submit, false);
    SetShown(m_skipBonus, false);
}

void cNewspaperWordPuzzle::SolvePuzzle()
{
    ClearWord();
    PlayOnce(m_wordClear);
    // When the dictionary runs out of words not yet found, fewer than WordsMin are filled.
    for (i32 i = 0; i < m_wordsMin; ++i) {
        // Words the player has found are kept. With three found and WordsMin 5, two are added, and
        // the bonus places stay empty.
        if (static_cast<std::size_t>(i) < m_foundWords.size())
            continue;
        // The search starts from the beginning each time; words added in earlier rounds are passed
        // over because they already count as found.
        const auto next = std::find_if(
            m_dictionary.begin(), m_dictionary.end(), [this](const std::u16string& word) { return !IsWordFound(word); });
        if (next == m_dictionary.end())
            break;
        m_foundWords.push_back(*next);
    }
    Complete();
}

void cNewspaperWordPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    // The number of letters is not written. ReadOwnFields reads as many as the room has, so the
    // record fits a room set up with the same letters. Each cell takes 38 bytes.
    for (const LetterCell& cell : m_letters) {
        out.writeU16(cell.letter);
        out.writeFloat(cell.baseX);
        out.writeFloat(cell.baseY);
        out.writeFloat(cell.wordX);
        out.writeFloat(cell.wordY);
        out.writeU32(cell.reserved[0]);
        out.writeU32(cell.reserved[1]);
        out.writeI32(cell.state);
        out.writeI32(cell.wordIndex);
        out.writeFloat(cell.progress);
    }
    writeWide(out, m_currentWord);
    out.writeI32(static_cast<i32>(m_foundWords.size()));
    for (const std::u16string& word : m_foundWords)
        writeWide(out, word);
    out.writeU8(m_completed ? 1 : 0);
    out.writeFloat(m_caretTimer);
    m_menu.Save(out);
}

bool cNewspaperWordPuzzle::ReadOwnFields(aByteReader& in)
{
    // Dropped first, so that after a failed read ApplyOwnFields finds nothing and leaves the room
    // as it is.
    m_staged.reset();
    auto staged = std::make_unique<Staged>();
    // Starting from the live cells gives the number of records to expect.
    staged->letters = m_letters;
    for (LetterCell& cell : staged->letters) {
        if (!in.readU16(cell.letter) || !in.readFloat(cell.baseX) || !in.readFloat(cell.baseY)
            || !in.readFloat(cell.wordX) || !in.readFloat(cell.wordY) || !in.readU32(cell.reserved[0])
            || !in.readU32(cell.reserved[1]) || !in.readI32(cell.state) || !in.readI32(cell.wordIndex)
            || !in.readFloat(cell.progress))
            return false;
    }
    // The word being spelt holds each letter at most once.
    if (!readWide(in, staged->currentWord, m_letters.size()))
        return false;
    u32 count = 0;
    // Each word takes at least its closing zero unit, which is 2 bytes, so the count cannot size
    // the list beyond what the record could hold.
    if (!in.readCount(count, 2))
        return false;
    // A found word may come from the dictionary through Solve, whatever its length: at most the
    // longest line the dictionary keeps.
    staged->foundWords.resize(count);
    for (std::u16string& word : staged->foundWords)
        if (!readWide(in, word, std::max(m_letters.size(), aStringList::kMaxLineLength)))
            return false;
    u8 complete = 0;
    if (!in.readU8(complete) || !in.readFloat(staged->caretTimer))
        return false;
    staged->complete = complete != 0;
    // A copy of the reader, standing at the start of the menu's record. The original then runs
    // over that record to prove it complete, while the menu itself is loaded from the copy in
    // ApplyOwnFields.
    staged->menu = in;
    if (!skipMenuRecord(in, m_menu.Buttons().size()))
        return false;
    m_staged = std::move(staged);
    return true;
}

// Moves a fully read record into the room; without one it does nothing. The staged state is
// released last, because the menu still reads from the reader kept in it.
void cNewspaperWordPuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_letters = std::move(m_staged->letters);
    m_currentWord = std::move(m_staged->currentWord);
    m_foundWords = std::move(m_staged->foundWords);
    m_completed = m_staged->complete;
    m_caretTimer = m_staged->caretTimer;
    // Read whole once already.
    m_menu.Load(m_staged->menu, SavedItemLookup());
    m_staged.reset();
}
