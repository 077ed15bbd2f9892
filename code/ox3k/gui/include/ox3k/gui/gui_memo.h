// GUI::Memo: a multi-line text entry (script type "memo"), and GUI::History, its undo history.
//
// The memo is an edit box whose text may hold line feeds. Its text is laid out into lines with
// its own font (optional word wrap at blanks), scrolled by two optional scroll bars found in
// Initialize as descendants named "<own name>_auto_hscroll" and "<own name>_auto_vscroll"
// (moved under the memo), and edited with the edit box's keys plus Enter, Up, Down, Page Up,
// Page Down, ctrl+Home/End (whole text) and Home/End (line start/end). Ctrl+Up / ctrl+Down and
// the wheel move the view one line.
//
// Undo: after SetHistorySize(n > 0) (script "HistorySize") every typed character, every
// deletion (selection, Backspace, Delete, cut) and every paste is one step; ctrl+Z undoes and
// ctrl+Y redoes it. Only characters that the memo can show are ever inserted (the filter of the
// edit box, and a glyph of non-zero width in the memo's font), so the recorded steps always
// describe the text exactly. A change of the text from outside (SetText), or characters the
// layout has to drop after a font change, clear the history: its positions no longer apply.
//
// Events added: "RebuildLayout" (a WidgetEventArgs with the memo) after every layout.
//
// The memo lays out and draws only with a font of its own (not an inherited one). Main thread
// only; the scroll bars are children in the tree and must stay the memo's children.
#pragma once

#include "ox3k/gui/gui_editbox.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

class Memo;
class Scrollbar;

// An undo and a redo list of reversible steps, newest first, the undo list holding at most
// GetLimit() steps.
class History {
public:
    // One reversible step.
    class HistoryEvent {
    public:
        virtual ~HistoryEvent() = default;
        // Applies the step, or takes it back when it is applied; returns the new state.
        virtual bool Toggle() = 0;
    };

    History() = default;
    virtual ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Puts the step at the front of the undo list, deletes the oldest steps beyond the limit,
    // then empties the redo list. A null step is ignored.
    void Add(std::unique_ptr<HistoryEvent> event);
    // Toggle the newest step of the undo (redo) list and move it to the other list. When the
    // history is cleared while the step toggles, the step is dropped with it.
    void Undo();
    void Redo();
    // Deletes every step.
    void Clear();

    int GetLimit() const { return m_limit; }
    // The undo list keeps at most max(limit, 1) steps; older ones are deleted at once.
    void SetLimit(int limit);
    std::size_t GetUndoCount() const { return m_undo.size(); }
    std::size_t GetRedoCount() const { return m_redo.size(); }

private:
    void trim();
    void move(std::deque<std::unique_ptr<HistoryEvent>>& from, std::deque<std::unique_ptr<HistoryEvent>>& to);

    std::deque<std::unique_ptr<HistoryEvent>> m_undo;
    std::deque<std::unique_ptr<HistoryEvent>> m_redo;
    int m_limit = 64;
    unsigned m_generation = 0; // counts Clear calls
};

// A text at a position of a memo, present in its text or removed from it. Created present.
class HistoryInsertTextEvent final : public History::HistoryEvent {
public:
    // reselect: select the text when it is put back (else the cursor goes after it).
    HistoryInsertTextEvent(i32 position, std::u16string text, Memo* memo, bool reselect);

    // Present: removes the text from the memo; absent: inserts it again. Positions are clamped
    // to the memo's text, and the text remembered becomes what was actually removed. Lays the
    // memo out, moves its cursor and launches its "TextChanged"; never recorded.
    bool Toggle() override;

    i32 GetPosition() const { return m_position; }
    const std::u16string& GetText() const { return m_text; }
    bool IsPresent() const { return m_present; }

private:
    i32 m_position;
    std::u16string m_text;
    Memo* m_memo;
    bool m_reselect;
    bool m_present = true;
};

class Memo : public Editbox {
public:
    // One laid-out line: text positions [start, end) and its characters (with its line feed).
    struct Line {
        i32 start = 0;
        i32 end = 0;
        std::u16string text;
    };

    explicit Memo(const std::string& name);
    ~Memo() override;

    // The edit box's properties, then LineSpacing, WordWrap and HistorySize.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Memo"; }
    // True for "Memo" and "Editbox".
    bool IsKindOf(const std::string& className) const override;
    // Adopts the scroll bars and scrolls back to the start.
    void Initialize() override;
    void DrawSelf() override;
    // Lays out when something changed, then blinks the cursor.
    void UpdateSelf(float dt) override;
    // With a vertical scroll bar the view moves one line per wheel turn.
    void OnMouseWheel(MouseEventArgs& args) override;
    void OnKeyDown(KeybEventArgs& args) override;
    void OnTextChanged(WidgetEventArgs& args) override;
    void OnFontChanged(WidgetEventArgs& args) override;
    void OnSized(WidgetEventArgs& args) override;

    // The edit box's, then the layout (when due) and the cursor's line and column scrolled into
    // view.
    void SetCursorPos(u32 index) override;
    // A line feed passes unfiltered; other characters go through the filter and must have a
    // glyph of non-zero width in the memo's font (dropped otherwise: true). False only when
    // MaxLength is reached. No width limit.
    bool InsertChar(char16_t character) override;
    // Recorded as one step when there is a history.
    void Erase(u32 index, u32 count) override;
    // One step (after the deletion of a selection); the text is laid out once at the end.
    void Paste() override;
    // Cursor to the start / the end of its line; shift extends the selection.
    void Home(u32 modifiers) override;
    void End(u32 modifiers) override;

    // Subscribers of the scroll bars' "PositionChanged".
    virtual bool OnHScrollPositionChanged(const EventArgs& args);
    virtual bool OnVScrollPositionChanged(const EventArgs& args);

    // n > 0: keep an undo history of n steps; n <= 0: no history.
    void SetHistorySize(int n);
    History* GetHistory() const { return m_history.get(); }
    // Ctrl+Z / ctrl+Y without the keys; nothing without a history.
    void Undo();
    void Redo();

    // Lays the text out now (nothing without an own font).
    void Layout();
    bool IsLayoutDirty() const { return m_layoutDirty; }
    const std::vector<Line>& GetLines() const { return m_lines; }
    // The line holding the position (the last line also holds its end), or -1.
    int GetLineOf(i32 position) const;
    // Font height at the own font size plus LineSpacing.
    float GetLineHeight() const;
    float GetContentHeight() const { return m_contentHeight; }
    float GetWidestLine() const { return m_widestLine; }
    float GetHScroll() const { return m_hScrollPos; }
    float GetVScroll() const { return m_vScrollPos; }
    Scrollbar* GetHScrollbar() const { return m_hScroll; }
    Scrollbar* GetVScrollbar() const { return m_vScroll; }

    bool GetWordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

private:
    friend class HistoryInsertTextEvent;

    // Marks the text as the memo's own work (not a change from outside).
    void syncKnownText() { m_knownText = m_text; }
    // The text changed behind the history's back: its positions no longer apply.
    void forgetHistory();
    bool insertChar(char16_t character, char16_t* inserted);
    void moveLines(int count, u32 modifiers);
    void placeCursor(u32 position, u32 modifiers);
    void scrollToCursor();
    void updateScrollContent(Scrollbar* bar, float size, bool cursorOnLastLine);
    void setScroll(Scrollbar* bar, float position);
    Scrollbar* adoptScrollbar(const char* suffix, MemberBinder<Memo>* binder, EventConnection*& connection);
    // The bar while it is still one of the memo's children, else null.
    Scrollbar* liveBar(Scrollbar* bar) const;
    float measure(aFont& font, const Line& line, i32 from, i32 to) const;

    std::vector<Line> m_lines;
    float m_contentHeight = 0;
    float m_widestLine = 0;
    bool m_layoutDirty = false;
    float m_hScrollPos = 0;
    float m_vScrollPos = 0;
    Scrollbar* m_hScroll = nullptr;
    Scrollbar* m_vScroll = nullptr;
    bool m_wordWrap = true;
    float m_lineSpacing = 0;
    std::unique_ptr<History> m_history;
    bool m_recordingSuppressed = false;
    Property m_propLineSpacing, m_propWordWrap, m_propHistorySize;

    // The text as the memo last left it: any other text seen in OnTextChanged came from outside.
    std::u16string m_knownText;
    // Counts changes from outside; a step begun before one must not be recorded after it.
    unsigned m_outsideChanges = 0;
    // While a paste inserts, the layout waits for its end.
    bool m_deferLayout = false;
    // Undo or redo in progress: SetHistorySize(0) then only empties the history, which is
    // deleted when the step is over.
    int m_historyBusy = 0;
    bool m_dropHistory = false;

    std::unique_ptr<MemberBinder<Memo>> m_onHScroll, m_onVScroll;
    EventConnection* m_hConnection = nullptr;
    EventConnection* m_vConnection = nullptr;
};

} // namespace GUI
