// The newspaper word puzzle: the player spells words from a row of letter pictures. Pressing a
// free letter moves it into the word being built; pressing a letter of that word sends it and
// every letter after it back to the row. SUBMIT shows while the word is in the room's dictionary
// and not found yet, and stores it in the next of WordsTotal word places on the page; CLEAR sends
// the whole word back. Filling every place completes the puzzle; once WordsMin words are found,
// SKIP_BONUS (present only when WordsTotal differs from WordsMin) completes it early. The buttons
// are room items driven by a cMenu; completion hides them and shows "COMPLETE".
//
// room.ini: [TextPlaces] width, height, cell_dx, cell_dy (floats), wordWidth, wordHeight
// (integers), wordBaseVariants ("x y", the start of the letter row); [Options] MinChars,
// WordsTotal, WordsMin, OptimizeDict, RenderRects (1 or other), rect1..rect<WordsTotal> ("x y"),
// LettersCount. Letter n (1..LettersCount) is the first character of the room text "LOC_<n>",
// drawn with the room image "0<n>". The dictionary is "dictionary.txt" of the room's data folder,
// Windows-1251, one word a line. Sounds "letter_select", "word_submit", "word_clear".
//
// Whatever is missing (a letter's text or picture, a button item, a sound, a section) is logged
// once and its step skipped: a letter without text has no cell, a button without item is not in
// the menu; without [Options] its keys are read from the section still current. Counts from
// room.ini are bounded (kMaxLetters, kMaxWordPlaces), and MinChars is held to 0..kMaxWordLength,
// each said in the log.
//
// The dictionary is filtered in memory only: the shipped file is never written (it may be
// read-only or inside an archive).
//
// Saved after the game room's record: each letter cell (no count: the letters of Init), the
// current word as UTF-16 units and a zero unit, i32 count of found words and each as UTF-16 units
// and a zero unit, u8 complete, f32 caret timer, the menu's record. A record whose current word is
// longer than the row of letters, whose found word is longer than the row and than the longest
// dictionary line (Solve may find such words), or whose count cannot fit in its bytes, is refused.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/hot_spots.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class aImage;

namespace GUI {
class EventArgs;
}

class cNewspaperWordPuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kNewspaperWordPuzzle; }

    // Bounds of the counts room.ini gives.
    static constexpr int kMaxLetters = 256;
    static constexpr int kMaxWordPlaces = 256;
    // The longest word OptimizeDict keeps.
    static constexpr std::size_t kMaxWordLength = 8;
    // Seconds a letter takes into the word or back to the row.
    static constexpr float kMoveTime = 0.2f;

    enum LetterState : i32 {
        kFree = 0,
        kFreeHovered = 1,
        kInWord = 2,
        kInWordHovered = 3,
        kMovingIn = 4,
        kMovingOut = 5,
    };

    struct LetterCell {
        u16 letter = 0;
        float baseX = 0;
        float baseY = 0;
        float wordX = 0;
        float wordY = 0;
        // Not used; saved and loaded as they stand.
        u32 reserved[2] = {0, 0};
        i32 state = kFree;
        i32 wordIndex = -1;
        float progress = 0;
    };
    static constexpr std::size_t kCellRecordSize = 38;

    explicit cNewspaperWordPuzzle(const CRoomServices& services);
    ~cNewspaperWordPuzzle() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    RoomState Update(float seconds, bool paused) override;
    void Draw() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // Fills the dictionary from "dictionary.txt" (filtered when OptimizeDict is set).
    void LoadDictionary();
    // x and y of the word place (truncated), the place size; all zero outside the places.
    aRect16 GetWordPlaceRect(int index) const;
    // Every letter in the word takes its offset inside the place from its word index.
    void LayoutWord();
    // Every letter back to the row, the word emptied, SUBMIT and CLEAR hidden, SKIP_BONUS shown
    // exactly when WordsMin words are found.
    void ClearWord();
    bool IsWordFound(const std::u16string& word) const;
    // The word from the letter pictures at room point (x, y); a character without a picture
    // draws nothing but takes its place.
    void DrawWord(float x, float y, const std::u16string& word, u32 colour);
    // Buttons hidden, "COMPLETE" shown, Solve withdrawn.
    void Complete();

    bool OnSubmit(const GUI::EventArgs& args);
    bool OnClear(const GUI::EventArgs& args);
    bool OnSkipBonus(const GUI::EventArgs& args);

    const std::vector<LetterCell>& GetLetters() const { return m_letters; }
    const std::set<std::u16string>& GetDictionary() const { return m_dictionary; }
    const std::vector<std::u16string>& GetFoundWords() const { return m_foundWords; }
    const std::u16string& GetCurrentWord() const { return m_currentWord; }
    const cMenu& GetMenu() const { return m_menu; }

protected:
    void ResetPuzzle() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void ReadTextPlaces();
    void ReadOptions();
    void AddLetters(int count);
    void SetShown(CSpyItem* item, bool shown);
    aVector2 LetterPosition(const LetterCell& cell, const aRect16& place) const;

    std::vector<LetterCell> m_letters;
    std::set<std::u16string> m_dictionary;
    std::vector<std::u16string> m_foundWords;
    std::u16string m_currentWord;
    std::u16string m_lastCheckedWord;
    std::map<u16, aImage*> m_letterImages;
    std::vector<aVector2> m_wordPlaces;
    float m_placeWidth = 0;
    float m_placeHeight = 0;
    float m_cellDx = 0;
    float m_cellDy = 0;
    i32 m_wordWidth = 0;
    i32 m_wordHeight = 0;
    aVector2 m_rowStart{0, 0};
    i16 m_minChars = 0;
    i32 m_wordsTotal = 0;
    i32 m_wordsMin = 0;
    bool m_optimizeDict = false;
    bool m_renderRects = false;
    CSpyItem* m_submit = nullptr;
    CSpyItem* m_clear = nullptr;
    CSpyItem* m_skipBonus = nullptr;
    cMenu m_menu;
    cRoomTransform m_transform;
    float m_caretTimer = 0;
    aSound* m_letterSelect = nullptr;
    aSound* m_wordSubmit = nullptr;
    aSound* m_wordClear = nullptr;

    // What a record read, until the whole record has read; the menu's bytes are read again
    // from where they start.
    struct Staged {
        std::vector<LetterCell> letters;
        std::u16string currentWord;
        std::vector<std::u16string> foundWords;
        bool complete = false;
        float caretTimer = 0;
        aByteReader menu;
    };
    std::unique_ptr<Staged> m_staged;
};
