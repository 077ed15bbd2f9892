/*
 * Lays out, edits and draws text of several lines, with an undo history. While a history exists,
 * edits are recorded as steps; a step holds a piece of text and toggles it in or out of the memo,
 * so undo and redo are the same operation on two lists. Layout splits the text into contiguous
 * lines, which cursor movement, scrolling and drawing read. The memo also keeps a copy of the text
 * it last knew: a recorded edit has to refresh that copy before it announces the change, or the
 * change counts as coming from outside and empties the history.
 */
#include "ox3k/gui/gui_memo.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/platform/key_codes.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// A character the layout can place: a line feed, or one with a glyph that has a width. Anything
// else would be dropped from the text by the next layout.
bool showable(const aFont& font, char16_t character)
{
    // Accepted without a glyph, because a line feed ends a line and is not placed on it.
    if (character == u'\n')
        return true;
    const aFont::Glyph* glyph = font.getGlyph(character);
    return glyph && glyph->width > 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// History

History::~History() = default;

void History::Add(std::unique_ptr<HistoryEvent> event)
{
    if (!event)
        return;
    // The newest step is at the front of both lists, so trimming takes the oldest from the back.
    m_undo.push_front(std::move(event));
    trim();
    // A new edit changes the text that the undone steps were to be applied to, so they can no
    // longer be redone.
    m_redo.clear();
}

void History::Undo()
{
    move(m_undo, m_redo);
}

void History::Redo()
{
    move(m_redo, m_undo);
    // Redoing makes the undo list longer, so the limit has to be enforced here as well. Undoing
    // only shortens it.
    trim();
}

void History::Clear()
{
    // Tells a step that is being toggled at this moment that it must not return to either list.
    ++m_generation;
    m_undo.clear();
    m_redo.clear();
}

void History::SetLimit(int limit)
{
    m_limit = limit;
    trim();
}

void History::trim()
{
    // A limit of 0 or less counts as 1 here. Switching the history off is done by the memo, which
    // then deletes it.
    const std::size_t limit = static_cast<std::size_t>(std::max(m_limit, 1));
    while (m_undo.size() > limit)
        m_undo.pop_back();
}

void History::move(std::deque<std::unique_ptr<HistoryEvent>>& from, std::deque<std::unique_ptr<HistoryEvent>>& to)
{
    if (from.empty())
        return;
    // Out of the list while it toggles: whatever the memo's subscribers do to the history then,
    // the step being toggled stays alive.
    std::unique_ptr<HistoryEvent> event = std::move(from.front());
    from.pop_front();
    const unsigned generation = m_generation;
    event->Toggle();
    // If the history was cleared during the toggle, the step describes a text that is gone, and it
    // is destroyed on return instead of being stored.
    if (generation == m_generation)
        to.push_front(std::move(event));
}

// ---------------------------------------------------------------------------------------------
// HistoryInsertTextEvent

HistoryInsertTextEvent::HistoryInsertTextEvent(i32 position, std::u16string text, Memo* memo, bool reselect)
    : m_position(position), m_text(std::move(text)), m_memo(memo), m_reselect(reselect)
{
}

bool HistoryInsertTextEvent::Toggle()
{
    // Takes the text out if it is present and puts it back if it is not, then returns the new
    // state. For "abc" at position 4, an undo removes 4 to 7 and leaves the cursor at 4; a redo
    // inserts it again and leaves the cursor at 7.
    if (!m_memo)
        return m_present;
    Memo& memo = *m_memo;
    std::u16string& text = memo.m_text;
    // The text may have changed since the step was made; never reach past it.
    const u32 position = static_cast<u32>(std::clamp<i64>(m_position, 0, static_cast<i64>(text.size())));
    // The clamped position is stored, so that the next toggle works at the same place.
    m_position = static_cast<i32>(position);
    u32 cursor = position;
    if (m_present) {
        const std::size_t count = std::min(m_text.size(), text.size() - position);
        // What goes is what a redo must bring back.
        m_text = text.substr(position, count);
        // The text is copied out above before this removes it.
        text.erase(position, count);
        // The copy of the known text is refreshed before the layout and the event, so that this
        // change is not mistaken for one from outside.
        memo.syncKnownText();
        memo.Layout();
        memo.SetSelection(position, position);
    } else {
        text.insert(position, m_text);
        memo.syncKnownText();
        // The selection and cursor set below need lines that match the new text, so the layout is
        // not left for the next frame.
        memo.Layout();
        cursor = position + static_cast<u32>(m_text.size());
        // With m_reselect the restored text comes back selected, as after a paste or the removal
        // of several characters.
        memo.SetSelection(m_reselect ? position : cursor, cursor);
    }
    m_present = !m_present;
    memo.SetCursorPos(cursor);
    WidgetEventArgs args;
    args.window = &memo;
    // Calls the Editbox handler directly: the work of Memo::OnTextChanged, comparing the text and
    // marking the layout, has already been done here.
    memo.Editbox::OnTextChanged(args);
    return m_present;
}

// ---------------------------------------------------------------------------------------------
// Memo

Memo::Memo(const std::string& name)
    : Editbox(name),
      m_onHScroll(bindMember(this, &Memo::OnHScrollPositionChanged)),
      m_onVScroll(bindMember(this, &Memo::OnVScrollPositionChanged))
{
    // Sent at the end of each completed layout, for those who depend on the lines or the content
    // size.
    AddEvent("RebuildLayout");
    AddProperty("LineSpacing", &m_propLineSpacing);
    AddProperty("WordWrap", &m_propWordWrap);
    AddProperty("HistorySize", &m_propHistorySize);
}

Memo::~Memo()
{
    // Done in the destructor's body, while the binders that the connections refer to still exist;
    // members are destroyed only afterwards.
    release_scrollbar(*this, m_hScroll, m_hConnection);
    release_scrollbar(*this, m_vScroll, m_vConnection);
}

void Memo::EndFillProperties()
{
    Editbox::EndFillProperties();
    // Only values the script has set are applied, after the Editbox has applied its own.
    if (m_propLineSpacing.changed)
        SetLineSpacing(m_propLineSpacing.GetFloat());
    if (m_propWordWrap.changed)
        SetWordWrap(m_propWordWrap.GetBool());
    if (m_propHistorySize.changed)
        SetHistorySize(m_propHistorySize.GetInt());
}

bool Memo::IsKindOf(const std::string& className) const
{
    // Only these two names are recognised; the base class is not asked.
    return className == "Memo" || className == "Editbox";
}

void Memo::SetWordWrap(bool wrap)
{
    if (wrap != m_wordWrap) {
        m_wordWrap = wrap;
        // Only marked here, so several changed settings cost a single layout, made by the next
        // update or cursor movement.
        m_layoutDirty = true;
    }
}

void Memo::SetLineSpacing(float spacing)
{
    if (spacing != m_lineSpacing) {
        m_lineSpacing = spacing;
        // The spacing changes the line height and with it the content height given to the vertical
        // bar.
        m_layoutDirty = true;
    }
}

void Memo::SetHistorySize(int n)
{
    if (n > 0) {
        // No history object means no recording, so it is created only when a positive size is
        // asked for. Calling this again with another size keeps the steps that fit.
        if (!m_history)
            m_history = std::make_unique<History>();
        m_history->SetLimit(n);
        // Withdraws a deletion requested earlier during the same undo or redo.
        m_dropHistory = false;
        return;
    }
    if (!m_history)
        return;
    if (m_historyBusy > 0) {
        // An undo or redo is running inside the history: empty it now, delete it afterwards.
        m_history->Clear();
        m_dropHistory = true;
    } else {
        m_history.reset();
    }
}

void Memo::Undo()
{
    if (!m_history)
        return;
    // A counter and not a flag, because a subscriber may call Undo or Redo again from within the
    // step. Only the outermost call may delete the history, as the inner ones return into it.
    ++m_historyBusy;
    m_history->Undo();
    if (--m_historyBusy == 0 && m_dropHistory) {
        m_dropHistory = false;
        m_history.reset();
    }
}

void Memo::Redo()
{
    if (!m_history)
        return;
    ++m_historyBusy;
    m_history->Redo();
    if (--m_historyBusy == 0 && m_dropHistory) {
        m_dropHistory = false;
        m_history.reset();
    }
}

void Memo::forgetHistory()
{
    // Counted even without a history. Erase and Paste compare the number before and after their
    // work to notice that the text was replaced in between.
    ++m_outsideChanges;
    if (m_history)
        m_history->Clear();
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

Scrollbar* Memo::liveBar(Scrollbar* bar) const
{
    // The stored pointer may refer to a bar that has left the tree. It is used only after HasChild
    // has confirmed it, so callers fetch it through here each time.
    return HasChild(bar) ? bar : nullptr;
}

Scrollbar* Memo::adoptScrollbar(const char* suffix, MemberBinder<Memo>* binder, EventConnection*& connection)
{
    return adopt_scrollbar(*this, dynamic_cast<Scrollbar*>(GetChild(m_name + suffix, true)), binder, connection);
}

void Memo::Initialize()
{
    Editbox::Initialize();
    // Gives up the previous connections before the pointers to them are overwritten, so the memo
    // can be initialised more than once.
    release_scrollbar(*this, m_hScroll, m_hConnection);
    release_scrollbar(*this, m_vScroll, m_vConnection);
    m_hScroll = adoptScrollbar("_auto_hscroll", m_onHScroll.get(), m_hConnection);
    if (m_hScroll)
        m_hScroll->SetPageSize(GetWidth());
    m_vScroll = adoptScrollbar("_auto_vscroll", m_onVScroll.get(), m_vConnection);
    if (m_vScroll)
        m_vScroll->SetPageSize(GetHeight());
    // The bars have just been looked up anew, so drawing starts from the top left corner.
    m_hScrollPos = 0;
    m_vScrollPos = 0;
}

bool Memo::OnHScrollPositionChanged(const EventArgs&)
{
    if (Scrollbar* bar = liveBar(m_hScroll)) {
        m_hScrollPos = bar->GetPosition();
        // A bar may report a negative position. Both the bar and the copy are put back to 0, so
        // that the two do not drift apart.
        if (m_hScrollPos < 0) {
            bar->SetPosition(0);
            m_hScrollPos = 0;
        }
    }
    return true;
}

bool Memo::OnVScrollPositionChanged(const EventArgs&)
{
    if (Scrollbar* bar = liveBar(m_vScroll)) {
        m_vScrollPos = bar->GetPosition();
        // Scrolling up past the first line, as the mouse wheel can request, ends here at 0.
        if (m_vScrollPos < 0) {
            bar->SetPosition(0);
            m_vScrollPos = 0;
        }
    }
    return true;
}

// Moves only the bar. The memo's own m_hScrollPos and m_vScrollPos are written by the two handlers
// above when the bar reports its change.
void Memo::setScroll(Scrollbar* bar, float position)
{
    if (bar)
        bar->SetPosition(position);
}

void Memo::updateScrollContent(Scrollbar* bar, float size, bool cursorOnLastLine)
{
    if (!bar)
        return;
    const float old = bar->GetContentSize();
    if (size == old)
        return;
    // Read before the content size changes and set again after it, so that the reading position
    // survives the change.
    float position = bar->GetPosition();
    // The view follows a growing text while the cursor is at its end.
    if (old != 0 && cursorOnLastLine)
        position = size;
    bar->SetContentSize(size);
    bar->SetPosition(position);
}

// ---------------------------------------------------------------------------------------------
// Layout

float Memo::GetLineHeight() const
{
    const aFont* font = GetFont(true);
    // Without a font only the spacing remains. A negative spacing can make the result 0 or less,
    // which is why callers test it before they divide by it.
    const float fontHeight = font ? font->getFontHeight() * GetFontSize(true) : 0;
    return fontHeight + m_lineSpacing;
}

int Memo::GetLineOf(i32 position) const
{
    if (m_lines.empty())
        return -1;
    if (position == m_lines.back().end)
        return static_cast<int>(m_lines.size()) - 1;
    // Lines are contiguous and ordered: the last one starting at or before the position.
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), position,
        [](i32 value, const Line& line) { return value < line.start; });
    if (after == m_lines.begin())
        return -1;
    const auto line = std::prev(after);
    // Past the last line, which happens when the text has grown since the last layout.
    if (position >= line->end)
        return -1;
    return static_cast<int>(line - m_lines.begin());
}

void Memo::Layout()
{
    // Cleared first, so that a change made by a subscriber during this layout marks it again.
    // Without a font the old lines remain, and OnFontChanged asks for a new layout.
    m_layoutDirty = false;
    aFont* const font = GetFont(true);
    if (!font)
        return;

    // Characters the font cannot place go. Typed and pasted ones never get here (InsertChar
    // drops them); a text from outside or a new font can bring them, and then the history's
    // positions would no longer match the text.
    if (!std::all_of(m_text.begin(), m_text.end(), [font](char16_t c) { return showable(*font, c); })) {
        std::erase_if(m_text, [font](char16_t c) { return !showable(*font, c); });
        syncKnownText();
        forgetHistory();
    }
    // The text may just have become shorter, and the cursor is used below.
    ClampToText();
    m_widestLine = 0;
    m_lines.clear();
    // Set before the lines are measured, because the scale belongs to the font and not to the
    // memo.
    font->setScale(GetFontSize(true));

    const i32 length = static_cast<i32>(m_text.size());
    const float width = GetWidth();
    i32 lineStart = 0;
    // Index of the last blank on the current line, or -1 if there is none yet.
    i32 lastBlank = -1;
    float lineWidth = 0;
    // Closes the line that began at lineStart and begins the next one at its end, which keeps the
    // lines free of gaps. Width and blank start anew.
    auto finishLine = [&](i32 end) {
        Line line{lineStart, end, m_text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(end - lineStart))};
        m_widestLine = std::max(m_widestLine, font->getTextSize(line.text).x);
        m_lines.push_back(std::move(line));
        lineStart = end;
        lineWidth = 0;
        lastBlank = -1;
    };
    i32 i = 0;
    while (i < length) {
        const char16_t c = m_text[static_cast<std::size_t>(i)];
        if (c == u'\n') {
            // The line feed belongs to the line it ends, so that line's text includes it.
            finishLine(++i);
            // A text that ends in a line feed gets one more, empty line for the cursor. Its end
            // lies one past the text, so that its range is not empty.
            if (i == length)
                m_lines.push_back(Line{length, length + 1, {}});
            continue;
        }
        // If the blank itself is what does not fit, lastBlank equals i, and the blank begins the
        // next line by the last branch below.
        if (c == u' ')
            lastBlank = i;
        const float charWidth = font->getGlyph(c)->width;
        // With a width of 50 and characters of 10, the fifth character reaches the edge and wraps.
        // In "ab cde" that is the 'd' at 4; the last blank is at 2, so the walk goes back to 3 and
        // the lines are "ab " and "cde".
        if (m_wordWrap && lineWidth + charWidth >= width) {
            if (i == lineStart) {
                // Wider than the memo by itself (or a memo of no width): alone on its line, so
                // that every line takes at least one character and the walk ends.
                finishLine(++i);
            } else if (lastBlank >= lineStart && lastBlank < i) {
                i = lastBlank + 1; // the word after the blank begins the next line
                finishLine(i);
            } else {
                finishLine(i); // the character begins the next line
            }
            // The index points at the first character of the new line, which is now tested against
            // an empty line.
            continue;
        }
        lineWidth += charWidth;
        ++i;
    }
    // The rest of a text that does not end in a line feed.
    if (lineStart < length)
        finishLine(length);

    const float h = GetLineHeight();
    // One line more than there are, to match the free line that scrollToCursor keeps below the
    // cursor: 3 lines of 20 give 80.
    m_contentHeight = m_lines.empty() ? 0 : std::max(0.0f, static_cast<float>(m_lines.size() + 1) * h);
    // Has to wait until here, because GetLineOf reads the lines just built.
    const bool onLastLine = !m_lines.empty() && GetLineOf(static_cast<i32>(m_cursorPos)) == static_cast<int>(m_lines.size()) - 1;
    // The extra font height leaves room for the cursor behind the widest line; scrollToCursor uses
    // the same margin.
    updateScrollContent(liveBar(m_hScroll), m_widestLine + font->getFontHeight(), onLastLine);
    updateScrollContent(liveBar(m_vScroll), m_contentHeight, onLastLine);

    WidgetEventArgs args = widgetArgs();
    LaunchEvent("RebuildLayout", args);
}

// Width of a part of one line. Both positions count from the line's start and are clamped to its
// text, so a reversed or outlying range measures as empty.
float Memo::measure(aFont& font, const Line& line, i32 from, i32 to) const
{
    const i32 size = static_cast<i32>(line.text.size());
    from = std::clamp(from, 0, size);
    to = std::clamp(to, from, size);
    return font.getTextSize(std::u16string_view(line.text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))).x;
}

void Memo::scrollToCursor()
{
    aFont* const font = GetFont(true);
    if (!font)
        return;
    ClampToText();
    const int index = GetLineOf(static_cast<i32>(m_cursorPos));
    // The cursor is on no line if the lines are older than the text; the next layout brings them
    // together again.
    if (index < 0)
        return;
    const Line& line = m_lines[static_cast<std::size_t>(index)];
    const float h = GetLineHeight();
    Scrollbar* const vbar = liveBar(m_vScroll);
    if (vbar && vbar->IsVisible(true) && h > 0) {
        const float top = static_cast<float>(index) * h;
        const float d = top - m_vScrollPos;
        const float height = GetHeight();
        if (d < 0)
            setScroll(vbar, top);
        else if (d >= height - h)
            setScroll(vbar, top + 2 * h - height); // one free line below the cursor's
    }
    Scrollbar* const hbar = liveBar(m_hScroll);
    if (hbar && hbar->IsVisible(true)) {
        font->setScale(GetFontSize(true));
        // Width of the text before the cursor, which is the cursor's distance from the line's left
        // edge.
        const float w = measure(*font, line, 0, std::min(static_cast<i32>(m_cursorPos), line.end) - line.start);
        const float fontHeight = font->getFontHeight();
        if (w - m_hScrollPos < 0)
            setScroll(hbar, w);
        else if (w - m_hScrollPos >= static_cast<float>(GetWidth()) - fontHeight)
            setScroll(hbar, w - hbar->GetPageSize() + fontHeight);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

void Memo::SetCursorPos(u32 index)
{
    Editbox::SetCursorPos(index);
    // During a paste the layout and scrolling are left to Paste, which does both once at the end.
    if (m_deferLayout)
        return;
    // Scrolling looks the cursor up in the lines, so they have to match the text first.
    if (m_layoutDirty)
        Layout();
    scrollToCursor();
}

bool Memo::InsertChar(char16_t character)
{
    return insertChar(character, nullptr);
}

bool Memo::insertChar(char16_t character, char16_t* inserted)
{
    // The result tells a caller whether to go on: a character that is merely dropped gives true, a
    // full text gives false. Only a character that really entered the text is written to inserted.
    ClampToText();
    // Keys without a character arrive as 0.
    if (character == 0)
        return true;
    if (character != u'\n') {
        if (!FilterChar(character))
            return true;
        // Dropped here rather than by the layout, so that what is recorded is what the text
        // keeps.
        if (const aFont* font = GetFont(true); font && !showable(*font, character))
            return true;
    }
    // A maximum length of 0 or less means no limit.
    if (m_maxLength > 0 && m_text.size() >= static_cast<std::size_t>(m_maxLength))
        return false;
    if (m_selStart != m_selEnd) {
        DeleteSelection();
        // Deleting runs subscribers, who may have changed the text, so the cursor is brought back
        // into it before it is used as a position.
        ClampToText();
    }
    const u32 position = m_cursorPos;
    m_text.insert(position, 1, character);
    syncKnownText();
    // Recorded before the change is announced: if a subscriber then replaces the text, clearing
    // the history removes this step too.
    if (m_history && !m_recordingSuppressed)
        m_history->Add(std::make_unique<HistoryInsertTextEvent>(static_cast<i32>(position), std::u16string(1, character), this, false));
    if (inserted)
        *inserted = character;
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
    SetCursorPos(position + 1);
    SetSelection(m_cursorPos, m_cursorPos);
    // Set again because SetCursorPos may have made a layout and cleared the mark.
    m_layoutDirty = true;
    return true;
}

void Memo::Erase(u32 index, u32 count)
{
    ClampToText();
    const u32 length = static_cast<u32>(m_text.size());
    // Limits the range to the text: in a text of 10, index 8 and count 5 remove 2 characters. A
    // range that ends up empty is not recorded.
    index = std::min(index, length);
    count = std::min(count, length - index);
    if (count == 0)
        return;
    if (!m_history || m_recordingSuppressed) {
        // Without recording the base class does the work, and the known text is refreshed
        // afterwards.
        Editbox::Erase(index, count);
        syncKnownText();
        m_layoutDirty = true;
        return;
    }
    const unsigned changes = m_outsideChanges;
    auto event = std::make_unique<HistoryInsertTextEvent>(static_cast<i32>(index), m_text.substr(index, count), this, count > 1);
    // The step does the removal itself, so erasing, undoing and redoing run through the same code.
    // It is recorded only afterwards, because its subscribers may replace the text or switch the
    // history off.
    event->Toggle();
    // A subscriber that replaced the text meanwhile made the step meaningless.
    if (m_history && changes == m_outsideChanges)
        m_history->Add(std::move(event));
}

void Memo::Paste()
{
    ClampToText();
    // Remembers whether layouts were already deferred on entry, so that !outer restores the
    // earlier state and a nested call leaves the final layout to the outer one.
    const bool outer = !m_deferLayout;
    if (!m_history || m_recordingSuppressed) {
        m_deferLayout = true;
        Editbox::Paste();
        m_deferLayout = !outer;
    } else {
        // Done before recording is switched off, so that removing the selection can be a step of
        // its own, separate from the pasted text.
        if (m_selStart != m_selEnd)
            DeleteSelection();
        ClampToText();
        // Read after the deletion, which may have moved the cursor to where the text goes in.
        const u32 position = m_cursorPos;
        const unsigned changes = m_outsideChanges;
        std::u16string collected;
        // The characters are not recorded one by one: they are collected and stored as a single
        // step, so one undo removes the whole paste.
        m_recordingSuppressed = true;
        m_deferLayout = true;
        for (const char16_t character : clipboard_get_text()) {
            char16_t inserted = 0;
            // False means that the maximum length is reached, so the rest of the clipboard is
            // given up. What was inserted up to here is still recorded.
            if (!insertChar(character, &inserted))
                break;
            if (inserted)
                collected += inserted;
        }
        m_recordingSuppressed = false;
        m_deferLayout = !outer;
        // Nothing is recorded if all characters were dropped, or if a subscriber replaced the text
        // or removed the history during the loop.
        if (m_history && !collected.empty() && changes == m_outsideChanges)
            m_history->Add(std::make_unique<HistoryInsertTextEvent>(static_cast<i32>(position), std::move(collected), this, true));
    }
    if (outer) {
        // One layout for the whole paste instead of one per character.
        if (m_layoutDirty)
            Layout();
        scrollToCursor();
    }
}

void Memo::placeCursor(u32 position, u32 modifiers)
{
    if (modifiers & KeyModShift) {
        // The end of the selection opposite the cursor stays fixed. With 3 to 8 selected and the
        // cursor at 8, a move to 5 keeps 3 and leaves 3 to 5. Without a selection the old cursor
        // position becomes the fixed end.
        const u32 anchor = m_cursorPos == m_selStart ? m_selEnd : m_cursorPos == m_selEnd ? m_selStart : m_cursorPos;
        SetSelection(position, anchor);
    } else {
        SetSelection(position, position);
    }
    SetCursorPos(position);
}

void Memo::Home(u32 modifiers)
{
    ClampToText();
    if (m_layoutDirty && !m_deferLayout)
        Layout();
    // The start of the cursor's line as laid out, which with word wrap need not follow a line
    // feed. Without a line the start of the text is used.
    const int index = GetLineOf(static_cast<i32>(m_cursorPos));
    placeCursor(index < 0 ? 0 : static_cast<u32>(m_lines[static_cast<std::size_t>(index)].start), modifiers);
}

void Memo::End(u32 modifiers)
{
    ClampToText();
    if (m_layoutDirty && !m_deferLayout)
        Layout();
    const int index = GetLineOf(static_cast<i32>(m_cursorPos));
    const bool last = index < 0 || index == static_cast<int>(m_lines.size()) - 1;
    placeCursor(last ? static_cast<u32>(m_text.size()) : static_cast<u32>(m_lines[static_cast<std::size_t>(index)].end - 1), modifiers);
}

void Memo::moveLines(int count, u32 modifiers)
{
    ClampToText();
    if (m_text.empty())
        return;
    if (m_layoutDirty && !m_deferLayout)
        Layout();
    if (m_lines.empty())
        return;
    const int lineCount = static_cast<int>(m_lines.size());
    const int current = std::max(0, GetLineOf(static_cast<i32>(m_cursorPos)));
    // Added in 64 bits and clamped to the existing lines, so a page beyond either end stops at the
    // first or last line.
    const int target = static_cast<int>(std::clamp<i64>(static_cast<i64>(current) + count, 0, lineCount - 1));
    if (target == current)
        return;
    const Line& from = m_lines[static_cast<std::size_t>(current)];
    const Line& to = m_lines[static_cast<std::size_t>(target)];
    // The column is counted in characters, not in pixels. From column 7 to a line covering 20 to
    // 25, 27 is limited to 24, the last position that still belongs to that line.
    const i64 column = static_cast<i64>(m_cursorPos) - from.start;
    const i64 limit = target == lineCount - 1 ? static_cast<i64>(m_text.size()) : to.end - 1;
    placeCursor(static_cast<u32>(std::min<i64>(to.start + column, limit)), modifiers);
}

// ---------------------------------------------------------------------------------------------
// Widget handlers

void Memo::UpdateSelf(float dt)
{
    // Collects the changes made since the last frame into one layout, before the base class does
    // its own update.
    if (m_layoutDirty)
        Layout();
    Editbox::UpdateSelf(dt);
}

void Memo::OnTextChanged(WidgetEventArgs& args)
{
    // The memo's recorded edits have refreshed the known text by now, so a difference means that
    // someone else has set the text.
    if (m_text != m_knownText) {
        // Replaced from outside: the steps recorded describe another text, and the cursor and
        // selection may lie past this one.
        syncKnownText();
        forgetHistory();
        ClampToText();
    }
    // Needed for the memo's own edits as well, whose lines are now out of date.
    m_layoutDirty = true;
    Editbox::OnTextChanged(args);
}

void Memo::OnFontChanged(WidgetEventArgs& args)
{
    // Character widths decide where lines wrap, and the new font may lack some of the characters.
    m_layoutDirty = true;
    Editbox::OnFontChanged(args);
}

void Memo::OnSized(WidgetEventArgs& args)
{
    // The width decides where lines wrap.
    m_layoutDirty = true;
    if (Scrollbar* bar = liveBar(m_hScroll))
        bar->SetPageSize(GetWidth());
    if (Scrollbar* bar = liveBar(m_vScroll))
        bar->SetPageSize(GetHeight());
    Editbox::OnSized(args);
}

void Memo::OnMouseWheel(MouseEventArgs& args)
{
    if (Scrollbar* bar = liveBar(m_vScroll)) {
        const float h = GetLineHeight();
        // A negative wheel value moves one line towards the end, a positive one towards the start.
        // The range is not checked here; a negative position is corrected when the bar reports it.
        if (args.wheel < 0)
            bar->SetPosition(bar->GetPosition() + h);
        else if (args.wheel > 0)
            bar->SetPosition(bar->GetPosition() - h);
    }
    Editbox::OnMouseWheel(args);
}

void Memo::OnKeyDown(KeybEventArgs& args)
{
    using namespace platform;
    ClampToText();
    const u32 modifiers = args.modifiers;
    const bool ctrl = (modifiers & KeyModCtrl) != 0;
    switch (args.key) {
    case DIK_BACK:
    case DIK_C:
    case DIK_V:
    case DIK_DELETE:
        // The key itself is left to the Editbox handler below; here the lines are only marked as
        // out of date.
        m_layoutDirty = true;
        break;
    case DIK_Y:
    case DIK_Z:
        // Goes around the Editbox handler and straight to Widget. Without a history the keys are
        // passed on like others.
        if (ctrl && m_history) {
            if (args.key == DIK_Z)
                Undo();
            else
                Redo();
            Widget::OnKeyDown(args);
            return;
        }
        break;
    case DIK_RETURN:
        // A line feed skips the character filter in insertChar, but still counts towards the
        // maximum length.
        InsertChar(u'\n');
        break;
    case DIK_HOME:
        if (ctrl)
            Editbox::Home(modifiers);
        break;
    case DIK_END:
        if (ctrl)
            Editbox::End(modifiers);
        break;
    case DIK_UP:
    case DIK_DOWN: {
        const bool up = args.key == DIK_UP;
        if (!ctrl) {
            // Lines exist only in the memo, so moving between them is done here and not in the
            // Editbox.
            moveLines(up ? -1 : 1, modifiers);
        } else if (Scrollbar* bar = liveBar(m_vScroll)) {
            const float h = GetLineHeight();
            bar->SetPosition(bar->GetPosition() + (up ? h : -h));
        }
        break;
    }
    case DIK_PRIOR:
    case DIK_NEXT: {
        const float h = GetLineHeight();
        // Caps the page: a very small line height would otherwise give a number too large for an
        // int. A view of 100 with lines of 30 moves by 3.
        const float lines = static_cast<float>(m_lines.size());
        // A line height of 0 or less has no pages: move one line.
        const float page = h > 0 ? std::min(std::trunc(static_cast<float>(GetHeight()) / h), lines) : 1;
        const int count = static_cast<int>(page);
        moveLines(args.key == DIK_PRIOR ? -count : count, modifiers);
        break;
    }
    default:
        break;
    }
    Editbox::OnKeyDown(args);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Memo::DrawSelf()
{
    aFont* const font = GetFont(true);
    aGraphServer* const graph = GetGraphServer();
    if (!font || !graph)
        return;
    ClampToText();

    const aRect16 saved = graph->getViewport();
    aRect16 clip = GetAbsoluteRect();
    // Clipping to the memo's own rectangle applies only along an axis that has a bar. Without one,
    // text may run past the memo's edge on that axis, up to the limits of the viewport found here.
    if (!liveBar(m_hScroll)) {
        clip.x = 0;
        clip.width = graph->backBufferWidth();
    }
    if (!liveBar(m_vScroll)) {
        clip.y = 0;
        clip.height = graph->backBufferHeight();
    }
    graph->setViewport(clip.intersect(saved));

    font->setScale(GetFontSize(true));
    const float alpha = GetAlpha(false);
    const bool enabled = IsEnabled(false);
    const u32 textColour = colour_argb(enabled ? m_normalTextColor : m_disabledTextColor, alpha);
    const bool showCursor = m_hasFocus && enabled && m_cursorVisible;
    // The selection is shown only while the memo has the focus and is enabled, so it disappears on
    // losing the focus without being cleared.
    const bool showSelection = m_allowCopyPaste && m_selStart != m_selEnd && m_hasFocus && enabled;
    const std::string_view cursorText(&m_cursorChar, 1);
    const float x0 = static_cast<float>(GetAbsoluteX()) - m_hScrollPos;
    const float top = static_cast<float>(GetAbsoluteY());
    // Widened to a signed type for the comparisons with line ends below.
    const i64 cursor = m_cursorPos;

    auto drawCursor = [&](float x, float y) {
        font->color = colour_argb(m_cursorColor, alpha);
        font->drawText(x, y, cursorText, aFont::kWholePixels);
    };

    // Without text there is no line to carry the cursor, so it is drawn at the top left. This way
    // out has to restore the viewport too.
    if (m_lines.empty()) {
        if (showCursor)
            drawCursor(x0, top);
        graph->setViewport(saved);
        return;
    }

    const float h = GetLineHeight();
    const float height = GetHeight();
    const std::size_t lineCount = m_lines.size();
    std::size_t first = 0;
    if (h > 0 && m_vScrollPos > 0)
        first = static_cast<std::size_t>(std::min(std::trunc(m_vScrollPos / h), static_cast<float>(lineCount)));
    float offset = 0;
    for (std::size_t i = first; i < lineCount && offset < height; ++i) {
        const Line& line = m_lines[i];
        const float y = top + offset;
        font->color = textColour;
        font->drawText(x0, y, line.text, aFont::kWholePixels);

        // A position on the border of two lines belongs to the later one. Only the last line
        // accepts a cursor at its end, so the cursor is not drawn twice.
        const i64 cursorEnd = i + 1 == lineCount ? static_cast<i64>(line.end) + 1 : line.end;
        if (showCursor && line.start <= cursor && cursor < cursorEnd)
            drawCursor(x0 + measure(*font, line, 0, static_cast<i32>(cursor - line.start)), y);

        if (showSelection) {
            // The part of the selection on this line. With 2 to 7 selected and a line covering 5
            // to 10 it is 5 to 7, so the rectangle spans the line's first two characters. It is
            // drawn after the text and lies over it.
            const i64 from = std::max<i64>(m_selStart, line.start);
            const i64 to = std::min<i64>(m_selEnd, line.end);
            if (from < to) {
                aGDI& gdi = *GetDrawer();
                const i32 a = static_cast<i32>(from - line.start);
                const i32 b = static_cast<i32>(to - line.start);
                gdi.color = colour_argb(m_selectionColor, alpha);
                gdi.drawRect(x0 + measure(*font, line, 0, a), y, measure(*font, line, a, b),
                    font->getFontHeight() * font->getEffectiveScale(), true);
            }
        }
        // Without a positive line height every line would land on the first.
        if (h <= 0)
            break;
        offset += h;
    }
    // Puts back the viewport that the other widgets draw with.
    graph->setViewport(saved);
}

} // namespace GUI
