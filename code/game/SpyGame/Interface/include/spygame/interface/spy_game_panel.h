// The heads-up panel of the play screen: the navigation buttons, the hint button with its count,
// the clue and evidence buttons, the inventory with its two scroll arrows, the current
// personage's photo, title and notepad with the task texts and their find lists, and the number
// of the investigation. It is a dialog over the window "SpyGameInterface" (polled for a result
// code, never modal) and a saved entity, "<SpyGameInterface>", so its buttons' states survive a
// save.
//
// CDialogSpyGamePanel is the panel; CMarnothDialogSpyGamePanel, the one the play screen builds,
// adds a Continue button, a bonus button and the investigation's name, and puts its own two
// bytes in front of the saved record.
//
// Result codes (GetState), each living until the window's next end of drawing: 3 Back, 4 Map,
// 5 Menu, 6 ArrowLeft, 7 ArrowRight, 8 Clues, 9 Evidences, 10 a hint was taken (the count is
// already one lower), 11 the hint button was pressed while disabled, 12 Solve, 13 Continue,
// 14 BonusConfirm_button.
//
// Positions. The find lists are placed from the positions of "PersonagesNotepads" and of the
// notepads' text widgets relative to their parents, and the pulsing overlays and the disabled
// hint button's click area from the buttons' positions relative to theirs, taken as screen
// positions: the script keeps the window, the panel body and each personage's notepad page at
// (0, 0) of their parents. The hit test reads the real screen rectangles.
//
// Widgets the script lacks are logged once (by the dialog base) and the panel goes on without
// them. Main thread only; the panel must go before the GUI server's widget tree.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_rect16.h"
#include "spygame/base/save_container.h"
#include "spygame/interface/dialog_base.h"
#include "spygame/interface/find_list_view.h"
#include "spygame/modelservices/find_items.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CInventory;

namespace GUI {
class StaticText;
class Widget;
} // namespace GUI

class CDialogSpyGamePanel : public CDialogBase, public SaveLoadEntity {
public:
    enum Result {
        ResultBack = 3,
        ResultMap = 4,
        ResultMenu = 5,
        ResultArrowLeft = 6,
        ResultArrowRight = 7,
        ResultClues = 8,
        ResultEvidences = 9,
        ResultHintTaken = 10,
        ResultHintUnavailable = 11,
        ResultSolve = 12,
    };
    // The task slots: the investigation's task (in the notepad's "text"), the room's task
    // ("text2") and the room's optional task (in "text" again: the one set last shows its text,
    // and both lists are drawn).
    enum Slot { SlotInvestigation = 0, SlotRoom = 1, SlotOptional = 2, kSlotCount = 3 };

    static constexpr const char* kWindowName = "SpyGameInterface";
    static constexpr const char* kSaveKey = "<SpyGameInterface>";
    // The bytes this class saves.
    static constexpr std::size_t kRecordSize = 25;
    // How fast the overlay pulses: phase units per second, over a phase of 0 to 2.
    static constexpr float kPulseSpeed = 0.7f;
    // The most hints a count holds: far more than a case gives, and so far from the int limits
    // that a count and anything added to it never overflow. Counts that come from files or
    // saves, and the sums of counts, are held to 0..kMaxHints.
    static constexpr int kMaxHints = 9999;

    // n held to 0..kMaxHints; a value out of that range is said in one line that starts with
    // who, and the nearer end is taken.
    static int HoldHintsCount(long long n, std::string_view who);

    // State 0, nothing looked up. The services must outlive the panel.
    explicit CDialogSpyGamePanel(const CDialogServices& services);
    ~CDialogSpyGamePanel() override;

    // Only in state 0: reads the bullet of the find lists, finds the window and its widgets,
    // subscribes the buttons and the drawing hooks, resets the counters (1 hint, allowed, no
    // bonus, no new flags, no inventory) and ends hidden, with "BlockWidget" hidden too.
    void Create() override;
    // "LevelNumber" shows the text of "investigation", a blank and n: the number of the
    // investigation named investigation in the list of investigations.
    virtual void SetLevelNumber(int n, std::string_view investigation);
    // The per-frame step, right after the GUI server's update: the pulse moves on while
    // "BlockWidget" is hidden, and a press of the left button on the disabled (and visible)
    // hint button reports 11.
    void Update(float dt);

    // Hints. The Hints button is enabled exactly when the count is not 0 and hints are allowed.
    // SetHintsCount also writes the count into "HintsCount".
    void SetHintsCount(int n);
    // Adds to the count (the sum held to 0..kMaxHints, logged when it is not) and to the
    // bonus hints.
    void AddHints(int n);
    // The bonus hints not used up yet: the smaller of the bonus hints and the count, compared
    // as unsigned numbers.
    unsigned GetBonusHintsCount() const;
    // The bonus hints received over the whole game (what AddHints adds to); a new game and a
    // restart of the investigation set it, the count is left alone.
    void SetBonusHintsTotal(unsigned total) { m_bonusHints = total; }
    unsigned GetBonusHintsTotal() const { return m_bonusHints; }
    void SetHintsEnabled(bool allowed);
    int GetHintsCount() const { return m_hintsCount; }
    bool GetHintsAllowed() const { return m_hintsAllowed; }

    // Shows or hides the holder of the Solve button ("SolveBtnPanel").
    void SetSolveButtonVisible(bool visible);

    // Whether the screen point lies on the panel body, or on the back button's holder while it
    // shows (left and top edges inside, right and bottom outside).
    bool HitTest(i16 x, i16 y) const;
    // The area of "InventoryArea" (x, y relative to its parent); all 0 without it.
    aRect16 GetInventoryArea();
    // The same widget's rectangle on the screen, where the strip takes the mouse and draws.
    aRect16 GetInventoryScreenArea();
    // "BlockWidget", the layer laid over the panel while it must not be used (an item flies to
    // the inventory or rides on the cursor, a tip is up); null before Create or without it.
    GUI::Widget* GetBlockWidget() const { return m_blockWidget; }

    // The notepad. Shows the named personage's photo, title and notepad (exact names); a part
    // the personage lacks is logged, and without a notepad the current personage stays.
    void SetPersonage(const std::string& name);
    // A task's text (a key of the group; empty: no text) in the current personage's notepad,
    // and its find list (the personage's, kept by pointer; null: none) drawn under the text.
    void SetInvestigationTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items, const std::string& group);
    void SetRoomTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items, const std::string& group);
    void SetOptionalTaskText(const std::string& key, const std::vector<CFindItemsGroup>* items, const std::string& group);
    // Empties the three tasks (when a personage is shown) and clears both new flags.
    void ClearTaskTexts();
    // Puts the key's text of the group into the text widget (empty key: no text) and gives
    // where a list under it starts: the position of "PersonagesNotepads" plus the widget's,
    // moved down by the laid-out text's height.
    aVector2 SetNotepadText(GUI::Widget* text, const std::string& key, const std::string& group);

    const std::string& GetCurrentPersonage() const { return m_currentPersonage; }
    float GetPulsePhase() const { return m_pulsePhase; }
    char16_t GetPrefixChar() const { return m_prefixChar; }
    // The find list view of a slot, for tests and tools.
    const CFindListView& GetListView(Slot slot) const { return m_slots[slot].view; }
    const CStrikeHeights& GetStrikeHeights() const { return m_strikes; }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // Written directly by others: the investigation points the panel at the current
    // personage's inventory (drawn every frame, null: none), and the docket and card screens
    // raise and clear the new flags (the buttons pulse while they are set). While inventoryOn
    // is false "BlockInventory" is drawn over the inventory; a new panel has it on.
    CInventory* currentInventory = nullptr;
    bool inventoryOn = true;
    bool newEvidenceFlag = false;
    bool newCluesFlag = false;

    // The album screens' hold on the panel: while a screen is entered its own button ("Clues",
    // "Evidences") is disabled and the back button's holder "BackBtnPanel" shows. Nothing for a
    // widget the script lacks; the queries are false then.
    void SetCluesEnabled(bool enabled);
    void SetEvidencesEnabled(bool enabled);
    void SetBackButtonVisible(bool visible);
    bool IsCluesEnabled() const;
    bool IsEvidencesEnabled() const;
    bool IsBackButtonVisible() const;
    // The location map's hold on the panel: its "Map" button is disabled while the map is
    // entered. Nothing without the widget; the query is false then.
    void SetMapEnabled(bool enabled);
    bool IsMapEnabled() const;
    // The inventory's hold on the panel: its scroll arrows ("ArrowLeft", "ArrowRight") show
    // while there is something to scroll to on their side. Nothing for an arrow the script
    // lacks; its query is false then.
    void ShowInventoryArrows(bool left, bool right);
    bool IsLeftInventoryArrowVisible() const;
    bool IsRightInventoryArrowVisible() const;

protected:
    // The base's part of the saved record, read whole before any of it is applied.
    struct Record {
        u32 bonusHints = 0;
        float pulsePhase = 0;
        i32 hintsCount = 0;
        bool hintsAllowed = false, inventoryOn = false, newEvidence = false, newClues = false;
        bool windowVisible = false, blockHidden = false, backVisible = false, solveVisible = false;
        bool mapEnabled = false, cluesEnabled = false, evidencesEnabled = false;
        bool arrowLeftVisible = false, arrowRightVisible = false;
    };
    // Reads the 25 bytes; false (the reader failed, or a pulse phase outside [0, 2)) refuses
    // the record. A hints count outside 0..kMaxHints is held to it, with a line.
    static bool ReadRecord(aByteReader& in, Record& record);
    void ApplyRecord(const Record& record);

    // The widget found by name under the window, logged once when missing.
    GUI::Widget* Find(const char* name) { return FindWidget(name); }

    // Event handlers; each reports the event handled.
    bool OnEndRender(const GUI::EventArgs& args);
    bool OnBackEndRender(const GUI::EventArgs& args);
    bool OnEvidencesEndRender(const GUI::EventArgs& args);
    bool OnCluesEndRender(const GUI::EventArgs& args);
    bool OnHintsClick(const GUI::EventArgs& args);

    // The fifth look of the button's picture strip, faded in and out by the pulse, over the
    // button at its position moved by (dx, dy); not over a disabled button nor under the cursor.
    void DrawButtonPulse(GUI::Widget* button, int dx, int dy);
    // One find list in the style of the text widget, its first line's top at (x, y).
    void DrawItemTasks(CFindListView& view, GUI::StaticText& text, const std::string& group,
        const std::vector<CFindItemsGroup>* items, float x, float y);

private:
    struct TaskSlot {
        // Where the list starts, per personage.
        std::map<std::string, aVector2> points;
        const std::vector<CFindItemsGroup>* items = nullptr;
        GUI::StaticText* text = nullptr;
        std::string group;
        CFindListView view;
    };
    // A button's picture strip, looked up on its first pulse.
    struct PulseImage {
        const GUI::Widget* button = nullptr;
        const aImage* image = nullptr;
    };

    void setTask(Slot slot, const char* widgetName, const std::string& key, const std::vector<CFindItemsGroup>* items,
        const std::string& group);
    void updateHintsButton();
    const aImage* pulseImage(GUI::Widget& button);
    // Shows the child of the holder named exactly so and hides the others; false when none has
    // the name.
    static bool showOnly(GUI::Widget* holder, const std::string& name);

    std::string m_currentPersonage;
    float m_pulsePhase = 0;
    int m_hintsCount = 1;
    u32 m_bonusHints = 0;
    bool m_hintsAllowed = true;

    GUI::Widget* m_gamePanel = nullptr;
    GUI::Widget* m_blockWidget = nullptr;
    GUI::Widget* m_backHolder = nullptr;
    GUI::Widget* m_back = nullptr;
    GUI::Widget* m_solveHolder = nullptr;
    GUI::Widget* m_solve = nullptr;
    GUI::Widget* m_hints = nullptr;
    GUI::Widget* m_hintsCountText = nullptr;
    GUI::Widget* m_evidences = nullptr;
    GUI::Widget* m_clues = nullptr;
    GUI::Widget* m_map = nullptr;
    GUI::Widget* m_arrowLeft = nullptr;
    GUI::Widget* m_arrowRight = nullptr;
    GUI::Widget* m_blockInventory = nullptr;
    GUI::Widget* m_fotos = nullptr;
    GUI::Widget* m_titles = nullptr;
    GUI::Widget* m_notepads = nullptr;
    GUI::Widget* m_levelNumber = nullptr;

    std::array<TaskSlot, kSlotCount> m_slots;
    char16_t m_prefixChar = u'-';
    CStrikeHeights m_strikes;
    std::array<PulseImage, 3> m_pulseImages;
};

class CMarnothDialogSpyGamePanel : public CDialogSpyGamePanel {
public:
    enum GameResult { ResultContinue = 13, ResultBonusConfirm = 14 };
    // The bytes this class saves: its own two, then the base's.
    static constexpr std::size_t kRecordSize = 2 + CDialogSpyGamePanel::kRecordSize;

    explicit CMarnothDialogSpyGamePanel(const CDialogServices& services);

    // Only in state 0: the panel's Create, then "Continue" (13), "BonusConfirm_button" (14)
    // and "LevelName".
    void Create() override;
    // Also "LevelName": the investigation's title (CResLoader::InvestigationName).
    void SetLevelNumber(int n, std::string_view investigation) override;
    void ShowContinueButton(bool show);
    // The investigation makes the Continue button transparent (alpha 0) in the evidence and
    // card rooms and opaque (alpha 1) elsewhere, and a click on a transparent one does not hide
    // it. The button's own alpha counts, not its parents'; the queries are false without it.
    // While transparent the button shows no caption either (a caption does not fade with its
    // button's alpha); made opaque it has its caption back.
    void SetContinueButtonTransparent(bool transparent);
    bool IsContinueButtonTransparent() const;
    bool IsContinueButtonVisible() const;
    // The bonus round's button, shown on the map while the bonus round is offered.
    void ShowBonusConfirmButton(bool show);
    bool IsBonusConfirmButtonVisible() const;
    // The "Continue" button, where its effects are placed; null before Create or when the
    // script lacks it.
    GUI::Widget* GetContinueButton() const { return m_continue; }

    // The visibility of "Continue" and "BonusConfirm_button" (with their ancestors), then the
    // base's record; loading applies the two before the base's part.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

private:
    GUI::Widget* m_continue = nullptr;
    GUI::Widget* m_bonusConfirm = nullptr;
    GUI::Widget* m_levelName = nullptr;
    // Continue's caption, kept while the button is transparent.
    std::u16string m_continueCaption;
    bool m_continueCaptionHeld = false;
};
