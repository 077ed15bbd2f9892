/*
 * Keeps and draws an editable line of text whose cursor and selection are indices into m_text. Key
 * events arrive in OnKeyDown or OnKeyPress, which edit through InsertChar, Paste, Backspace,
 * Delete and the movement methods, then scroll the cursor into view and pass the event on to
 * Widget. A text handler may shorten m_text without updating the indices, so the key handlers and
 * editing commands begin with ClampToText. Characters to be entered pass FilterChar first.
 * Settings from a script are gathered as properties and take effect in EndFillProperties.
 */
#include "ox3k/gui/gui_editbox.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/keyboard.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_locale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace GUI {

namespace {

constexpr char16_t kBlank = u' ';

// The Windows-1251 byte of a character of the Russian layout table (Cyrillic or ASCII).
constexpr char cp1251(char16_t c)
{
    // U+0410 to U+044F is one unbroken run in both encodings, so an offset is enough: U+0439 is
    // 0x29 into the run and becomes 0xE9.
    if (c >= 0x410 && c <= 0x44F)
        return static_cast<char>(0xC0 + (c - 0x410));
    // Ё and ё lie outside that run in both encodings, so each needs a case of its own.
    if (c == 0x401)
        return static_cast<char>(0xA8);
    if (c == 0x451)
        return static_cast<char>(0xB8);
    if (c == 0x2116)
        return static_cast<char>(0xB9);
    // Correct for ASCII, which both encodings share. Another character would be cut to its low
    // byte, so the table must hold none that the cases above do not cover.
    return static_cast<char>(c);
}

struct LayoutPair {
    char us;
    char ru; // Windows-1251
};

constexpr LayoutPair pair(char us, char16_t ru) { return {us, cp1251(ru)}; }

// The Windows Russian layout over the US key positions: the shifted row, the unshifted row, then
// the punctuation that moves. Searched in order; no US character occurs twice.
constexpr LayoutPair kRussianLayout[] = {
    pair('~', u'Ё'), pair('Q', u'Й'), pair('W', u'Ц'), pair('E', u'У'), pair('R', u'К'),
    pair('T', u'Е'), pair('Y', u'Н'), pair('U', u'Г'), pair('I', u'Ш'), pair('O', u'Щ'),
    pair('P', u'З'), pair('{', u'Х'), pair('}', u'Ъ'), pair('A', u'Ф'), pair('S', u'Ы'),
    pair('D', u'В'), pair('F', u'А'), pair('G', u'П'), pair('H', u'Р'), pair('J', u'О'),
    pair('K', u'Л'), pair('L', u'Д'), pair(':', u'Ж'), pair('"', u'Э'), pair('Z', u'Я'),
    pair('X', u'Ч'), pair('C', u'С'), pair('V', u'М'), pair('B', u'И'), pair('N', u'Т'),
    pair('M', u'Ь'), pair('<', u'Б'), pair('>', u'Ю'),

    pair('`', u'ё'), pair('q', u'й'), pair('w', u'ц'), pair('e', u'у'), pair('r', u'к'),
    pair('t', u'е'), pair('y', u'н'), pair('u', u'г'), pair('i', u'ш'), pair('o', u'щ'),
    pair('p', u'з'), pair('[', u'х'), pair(']', u'ъ'), pair('a', u'ф'), pair('s', u'ы'),
    pair('d', u'в'), pair('f', u'а'), pair('g', u'п'), pair('h', u'р'), pair('j', u'о'),
    pair('k', u'л'), pair('l', u'д'), pair(';', u'ж'), pair('\'', u'э'), pair('z', u'я'),
    pair('x', u'ч'), pair('c', u'с'), pair('v', u'м'), pair('b', u'и'), pair('n', u'т'),
    pair('m', u'ь'), pair(',', u'б'), pair('.', u'ю'),

    pair('@', u'"'), pair('#', u'№'), pair('$', u';'), pair('^', u':'), pair('&', u'?'),
    pair('*', u'*'), pair('|', u'/'), pair('/', u'.'), pair('?', u','),
};
static_assert(std::size(kRussianLayout) == 75);

// The layout name read as C's atoi reads it: "00000409" is 409, but "0000040C" is 40.
long layoutNumber(const std::string& name)
{
    const char* end = name.c_str();
    return static_cast<long>(platform::parseLong(name.c_str(), &end, 10));
}

// The cursor character as the font sees it: a byte is the glyph code 0..255.
char16_t cursorCode(char cursor)
{
    // The step through unsigned char stops sign extension: where char is signed, byte 0xFF would
    // otherwise become 0xFFFF.
    return static_cast<char16_t>(static_cast<unsigned char>(cursor));
}

} // namespace

bool clipboard_copy_text(std::u16string_view text)
{
    return platform::clipboard().setText(text);
}

std::u16string clipboard_get_text()
{
    return platform::clipboard().text();
}

// Returns a Windows-1251 byte, not Unicode, so OnKeyDown has to widen the result. Under any layout
// number but 409 the table applies: 'q' gives 0xE9 (й), while a character without an entry, such
// as a digit, comes back unchanged.
char map_key_to_layout(char character)
{
    if (layoutNumber(platform::keyboardState().layoutName()) == 409)
        return character;
    for (const LayoutPair& entry : kRussianLayout) {
        if (entry.us == character)
            return entry.ru;
    }
    return character;
}

Editbox::Editbox(const std::string& name) : Widget(name)
{
    // The table is indexed by character code and covers 0 to 255 only. FilterChar lets higher
    // codes through without asking it, and a Charset property replaces these defaults altogether.
    for (int code = 32; code <= 127; ++code)
        m_allowedChars[static_cast<std::size_t>(code)] = true;
    for (int code = 192; code <= 253; ++code)
        m_allowedChars[static_cast<std::size_t>(code)] = true;

    AddEvent("PositionChanged");
    AddEvent("EditboxFull");

    // Each property is registered by the address of a member. Nothing takes effect here: the
    // values are read in EndFillProperties, and only where the changed flag is set.
    AddProperty("Centered", &m_propCentered);
    AddProperty("MaxLength", &m_propMaxLength);
    AddProperty("Charset", &m_propCharset);
    AddProperty("CharCase", &m_propCharCase);
    AddProperty("NormalTextColor", &m_propNormalTextColor);
    AddProperty("DisabledTextColor", &m_propDisabledTextColor);
    AddProperty("CursorOnTime", &m_propCursorOnTime);
    AddProperty("CursorOffTime", &m_propCursorOffTime);
    AddProperty("CursorChar", &m_propCursorChar);
    AddProperty("CursorColor", &m_propCursorColor);
    AddProperty("SelectionColor", &m_propSelectionColor);
    AddProperty("AllowCopyPaste", &m_propAllowCopyPaste);
    AddProperty("ForceIntXY", &m_propForceIntXY);
    AddProperty("AllowCyrillic", &m_propAllowCyrillic);
}

Editbox::~Editbox() = default;

void Editbox::EndFillProperties()
{
    Widget::EndFillProperties();
    if (m_propCentered.changed)
        m_centered = m_propCentered.GetBool();
    // The sign selects the rule in InsertChar: a positive value limits the number of characters,
    // zero limits the text to what fits the widget's width, and a negative value sets no limit.
    if (m_propMaxLength.changed)
        m_maxLength = m_propMaxLength.GetInt();
    if (m_propCharset.changed)
        SetCharset(m_propCharset.value);
    // Any word other than upper or lower, in whatever letter case, means that letters stay as
    // typed.
    if (m_propCharCase.changed) {
        if (platform::asciiEqualNoCase(m_propCharCase.value, "upper"))
            m_charCase = CaseUpper;
        else if (platform::asciiEqualNoCase(m_propCharCase.value, "lower"))
            m_charCase = CaseLower;
        else
            m_charCase = CaseAsTyped;
    }
    if (m_propNormalTextColor.changed)
        SetNormalTextColor(m_propNormalTextColor.GetColor());
    if (m_propDisabledTextColor.changed)
        SetDisabledTextColor(m_propDisabledTextColor.GetColor());
    if (m_propCursorOnTime.changed)
        m_cursorOnTime = m_propCursorOnTime.GetFloat();
    if (m_propCursorOffTime.changed)
        m_cursorOffTime = m_propCursorOffTime.GetFloat();
    if (m_propCursorChar.changed)
        m_cursorChar = m_propCursorChar.value.empty() ? '\0' : m_propCursorChar.value[0];
    if (m_propCursorColor.changed)
        SetCursorColor(m_propCursorColor.GetColor());
    if (m_propSelectionColor.changed)
        SetSelectionColor(m_propSelectionColor.GetColor());
    if (m_propAllowCopyPaste.changed)
        m_allowCopyPaste = m_propAllowCopyPaste.GetBool();
    if (m_propForceIntXY.changed)
        m_textDrawFlags = m_propForceIntXY.GetBool() ? aFont::kWholePixels : 0;
    if (m_propAllowCyrillic.changed)
        m_allowCyrillic = m_propAllowCyrillic.GetBool();
}

bool Editbox::IsKindOf(const std::string& className) const
{
    return className == "Editbox";
}

void Editbox::SetNormalTextColor(u32 argb) { colour_floats(argb, m_normalTextColor); }
void Editbox::SetDisabledTextColor(u32 argb) { colour_floats(argb, m_disabledTextColor); }
void Editbox::SetCursorColor(u32 argb) { colour_floats(argb, m_cursorColor); }
void Editbox::SetSelectionColor(u32 argb) { colour_floats(argb, m_selectionColor); }

void Editbox::SetCharset(std::string_view bytes)
{
    // The list replaces the table rather than adding to it, so a character absent from bytes is
    // refused from now on.
    m_allowedChars.fill(false);
    // Bytes from 0x80 up are negative where char is signed and would index before the array
    // without the cast.
    for (const char byte : bytes)
        m_allowedChars[static_cast<unsigned char>(byte)] = true;
}

// Applies the case setting to the caller's character in place, then tells whether it may be
// entered. The table is asked about the converted letter: with CaseUpper a typed 'q' is looked up
// as 'Q', so a charset of lower case letters alone would refuse it.
bool Editbox::FilterChar(char16_t& character) const
{
    // Bit 0x20 is what separates 'A' (0x41) from 'a' (0x61), so setting it folds both to one value
    // for the range test.
    const char16_t folded = static_cast<char16_t>(character | 0x20);
    const bool letter = (folded >= u'a' && folded <= u'z') || (folded >= 0x430 && folded <= 0x44F);
    if (letter && m_charCase == CaseUpper)
        character = static_cast<char16_t>(character & ~0x20);
    else if (letter && m_charCase == CaseLower)
        character = folded;
    return character > 255 || m_allowedChars[character];
}

// Pulls the cursor and both selection ends back inside the text. Later substr and insert calls
// throw when they start beyond the end, so this has to run before the indices are used. No event
// is launched for a cursor moved this way.
void Editbox::ClampToText()
{
    const u32 length = static_cast<u32>(m_text.size());
    m_cursorPos = std::min(m_cursorPos, length);
    m_selStart = std::min(m_selStart, length);
    m_selEnd = std::min(m_selEnd, length);
}

// Skips the blanks just before the position, then the word before them. In "ab cd  " position 7
// first steps back to 5, then to 3, where "cd" starts. Only the space character separates words.
u32 Editbox::WordStartBefore(u32 position) const
{
    u32 i = std::min(position, static_cast<u32>(m_text.size()));
    while (i > 0 && m_text[i - 1] == kBlank)
        --i;
    while (i > 0 && m_text[i - 1] != kBlank)
        --i;
    return i;
}

// Finds the next blank, then the first character after that run of blanks: in "ab  cd" position 0
// gives 4. With no further word the result is the text length, so it never lies before a position
// that is inside the text.
u32 Editbox::NextWordStart(u32 position) const
{
    const std::size_t blank = m_text.find(kBlank, position);
    if (blank == std::u16string::npos)
        return static_cast<u32>(m_text.size());
    const std::size_t word = m_text.find_first_not_of(kBlank, blank);
    if (word == std::u16string::npos)
        return static_cast<u32>(m_text.size());
    return static_cast<u32>(word);
}

// Launches PositionChanged only for a real move and leaves the selection alone, so callers adjust
// that themselves. The handler runs inside this call, before the callers below have finished their
// own updates.
void Editbox::SetCursorPos(u32 index)
{
    // Compared with the stored position as it is, so that a cursor left beyond a shortened text
    // still reports its move.
    index = std::min(index, static_cast<u32>(m_text.size()));
    if (index == m_cursorPos)
        return;
    m_cursorPos = index;
    WidgetEventArgs args = widgetArgs();
    OnPositionChanged(args);
}

// Takes the ends in either order and stores them sorted and clamped, which keeps m_selStart at or
// below m_selEnd. On a text of 4 characters, 5 and 2 become 2 and 4. The cursor does not move.
void Editbox::SetSelection(u32 a, u32 b)
{
    const u32 length = static_cast<u32>(m_text.size());
    m_selStart = std::min(std::min(a, b), length);
    m_selEnd = std::min(std::max(a, b), length);
}

// Returns false only when the text is full. A character refused by the filter returns true, which
// lets Paste skip it and carry on with the next one.
bool Editbox::InsertChar(char16_t character)
{
    ClampToText();
    if (!FilterChar(character))
        return true;
    // Here the width is the limit: the text, the cursor glyph and the new character must fit
    // together, so the cursor still has room at the end. Without a font nothing can be measured
    // and the character is accepted.
    if (m_maxLength == 0) {
        if (aFont* font = GetFont(true)) {
            font->setScale(GetFontSize(true));
            std::u16string probe = m_text;
            probe += cursorCode(m_cursorChar);
            probe += character;
            if (static_cast<float>(GetWidth()) < font->getTextSize(probe).x)
                return false;
        }
    } else if (m_maxLength > 0 && m_text.size() >= static_cast<std::size_t>(m_maxLength)) {
        return false;
    }

    // Typing replaces the selection, and this leaves the cursor at its start, where the character
    // goes in. Text handlers then run twice, once for the removal and once for the insertion.
    DeleteSelection();
    m_text.insert(m_cursorPos, 1, character);
    // The length is taken before the handler runs so that a shortened text can be noticed. Typing
    // 'c' after "ab" gives 3; if the handler restores "ab", the length is 2 and the cursor stays
    // at 2.
    const std::size_t typed = m_text.size();
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
    // A handler that took characters back out of the text (one that refused the character, say)
    // left the cursor before the next one: stepping over a character that is not there would
    // skip one.
    if (m_text.size() >= typed)
        SetCursorPos(m_cursorPos + 1);
    ClampToText();
    m_selStart = m_selEnd = m_cursorPos;
    return true;
}

void Editbox::Erase(u32 index, u32 count)
{
    // std::basic_string::erase throws for an index beyond the end, which a handler that shortened
    // the text could cause. A count that is too large is cut by erase itself.
    if (index >= m_text.size())
        return;
    m_text.erase(index, count);
}

void Editbox::DeleteSelection()
{
    ClampToText();
    if (m_selStart == m_selEnd)
        return;
    // Handlers called below see finished state: the text is already shorter, the selection is
    // collapsed and the cursor stands where the removed part began.
    const u32 start = m_selStart;
    Erase(start, m_selEnd - start);
    m_selStart = m_selEnd = start;
    SetCursorPos(start);
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
}

void Editbox::Paste()
{
    ClampToText();
    // Enters the text one character at a time, so filter, case and limit apply as for typing, and
    // text handlers run for each one. With the charset "0123456789", pasting "12a3" enters "123".
    // When the text is full the loop stops and keeps what went in.
    for (const char16_t character : clipboard_get_text()) {
        if (!InsertChar(character))
            break;
    }
}

void Editbox::Backspace(u32 modifiers)
{
    ClampToText();
    if (m_selStart != m_selEnd) {
        DeleteSelection();
        return;
    }
    if (m_cursorPos == 0)
        return;
    // The count must be worked out before the cursor moves. With ctrl, "ab cd" and the cursor at
    // 5, start is 3 and count 2, leaving "ab ".
    const u32 start = (modifiers & KeyModCtrl) ? WordStartBefore(m_cursorPos) : m_cursorPos - 1;
    const u32 count = m_cursorPos - start;
    SetCursorPos(start);
    m_selStart = m_selEnd = start;
    Erase(start, count);
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
}

void Editbox::Delete(u32 modifiers)
{
    ClampToText();
    if (m_selStart != m_selEnd) {
        DeleteSelection();
        return;
    }
    if (m_cursorPos >= m_text.size())
        return;
    // Removes forward, so the cursor keeps its index and no PositionChanged follows. With ctrl,
    // "ab cd" and the cursor at 0, end is 3 and "cd" remains.
    const u32 end = (modifiers & KeyModCtrl) ? NextWordStart(m_cursorPos) : m_cursorPos + 1;
    Erase(m_cursorPos, end - m_cursorPos);
    WidgetEventArgs args = widgetArgs();
    OnTextChanged(args);
}

void Editbox::MoveLeft(u32 modifiers)
{
    ClampToText();
    u32 position = m_cursorPos;
    if (position > 0)
        position = (modifiers & KeyModCtrl) ? WordStartBefore(position) : position - 1;
    SetCursorPos(position);
    // No anchor is stored, so the new position is compared with the selection to decide which end
    // moves. With 2 to 5 selected, going from 5 to 4 gives 2 to 4, while going from 2 to 1 gives 1
    // to 5. At position 0 the right end is kept, so repeating the key there does not collapse the
    // range.
    if (!(modifiers & KeyModShift))
        m_selStart = m_selEnd = position;
    else if (position != 0 && position >= m_selStart)
        SetSelection(m_selStart, position);
    else
        SetSelection(position, m_selEnd);
}

void Editbox::MoveRight(u32 modifiers)
{
    ClampToText();
    const u32 length = static_cast<u32>(m_text.size());
    u32 position = (modifiers & KeyModCtrl) ? NextWordStart(m_cursorPos) : m_cursorPos + 1;
    // At the end of the text the step to m_cursorPos + 1 would leave it.
    position = std::min(position, length);
    SetCursorPos(position);
    // The mirror of MoveLeft: with 2 to 5 selected, going from 2 to 3 gives 3 to 5, and going from
    // 5 to 6 gives 2 to 6. At the end of the text the left end is kept.
    if (!(modifiers & KeyModShift))
        m_selStart = m_selEnd = position;
    else if (position != length && m_selEnd >= position)
        SetSelection(position, m_selEnd);
    else
        SetSelection(m_selStart, position);
}

void Editbox::Home(u32 modifiers)
{
    ClampToText();
    // Read before the move, because the old cursor position tells which end of the selection is
    // the fixed one. With 2 to 5 selected, a cursor at 5 leaves 0 to 2 selected, and a cursor at 2
    // leaves 0 to 5.
    const u32 old = m_cursorPos;
    SetCursorPos(0);
    if (!(modifiers & KeyModShift))
        SetSelection(0, 0);
    else if (old != m_selStart)
        SetSelection(0, m_selStart);
    else
        SetSelection(0, m_selEnd);
}

void Editbox::End(u32 modifiers)
{
    ClampToText();
    // As in Home, the end away from the old cursor stays fixed. In a text of 8 with 2 to 5
    // selected, a cursor at 5 gives 2 to 8, and a cursor at 2 gives 5 to 8.
    const u32 old = m_cursorPos;
    const u32 length = static_cast<u32>(m_text.size());
    SetCursorPos(length);
    if (!(modifiers & KeyModShift))
        SetSelection(length, length);
    else if (old == m_selEnd)
        SetSelection(m_selStart, length);
    else
        SetSelection(m_selEnd, length);
}

void Editbox::OnPositionChanged(WidgetEventArgs& args)
{
    LaunchEvent("PositionChanged", args);
}

void Editbox::OnEditboxFull(WidgetEventArgs& args)
{
    LaunchEvent("EditboxFull", args);
}

void Editbox::OnFocusGain(WidgetEventArgs& args)
{
    ClampToText();
    const u32 length = static_cast<u32>(m_text.size());
    // Everything is selected on focus only where copy and paste are allowed; DrawSelf shows a
    // selection under the same condition.
    if (m_allowCopyPaste)
        SetSelection(0, length);
    m_blinkTime = 0;
    m_cursorVisible = true;
    SetCursorPos(length);
    Widget::OnFocusGain(args);
}

void Editbox::UpdateSelf(float dt)
{
    if (m_hasFocus) {
        // The cursor shows during the first m_cursorOnTime of each period. With 0.5 on and 0.5
        // off, a time of 0.9 plus a step of 0.2 wraps to 0.1, so it is visible again.
        const float period = m_cursorOnTime + m_cursorOffTime;
        // A period of zero (or a broken one) would make fmod give NaN and hide the cursor for good.
        m_blinkTime = period > 0 ? std::fmod(m_blinkTime + dt, period) : 0;
        m_cursorVisible = m_blinkTime < m_cursorOnTime;
    }
    Widget::UpdateSelf(dt);
}

void Editbox::OnKeyDown(KeybEventArgs& args)
{
    using namespace platform;
    ClampToText();
    const u32 modifiers = args.modifiers;
    // Without ctrl, or with copy and paste turned off, A, X, C and V are ordinary letters and go
    // on to be typed.
    const bool clipboardKey = m_allowCopyPaste && (modifiers & KeyModCtrl);
    bool typed = false;
    switch (args.key) {
    case DIK_BACK:
        Backspace(modifiers);
        break;
    case DIK_A:
        if (clipboardKey) {
            SetSelection(0, static_cast<u32>(m_text.size()));
            SetCursorPos(static_cast<u32>(m_text.size()));
        } else {
            typed = true;
        }
        break;
    case DIK_X:
    case DIK_C:
        if (!clipboardKey) {
            typed = true;
            break;
        }
        // With nothing selected there is nothing to copy: the clipboard keeps what it holds, and
        // a cut removes nothing (not even the next word, ctrl being down).
        if (m_selStart == m_selEnd)
            break;
        // A cut whose copy failed keeps the text rather than lose it.
        if (clipboard_copy_text(std::u16string_view(m_text).substr(m_selStart, m_selEnd - m_selStart)) &&
            args.key == DIK_X)
            DeleteSelection();
        break;
    case DIK_V:
        if (clipboardKey)
            Paste();
        else
            typed = true;
        break;
    case DIK_HOME:
        Home(modifiers);
        break;
    case DIK_LEFT:
        MoveLeft(modifiers);
        break;
    case DIK_RIGHT:
        MoveRight(modifiers);
        break;
    case DIK_END:
        End(modifiers);
        break;
    case DIK_DELETE:
        Delete(modifiers);
        break;
    default:
        typed = true;
        break;
    }

    if (typed) {
        char16_t character = static_cast<unsigned char>(args.character);
        if (m_allowCyrillic) {
            // The mapped byte is written back into args, so Widget::OnKeyDown below receives it
            // too. For 'q' it is 0xE9, which is then widened to U+0439 for m_text.
            args.character = map_key_to_layout(args.character);
            const std::u16string wide = a_1251_to_wide(std::string_view(&args.character, 1));
            character = wide.empty() ? u'\0' : wide[0];
        }
        InsertChar(character);
    }

    // Restarts the blink period so that the cursor is in its visible part while the user types or
    // moves.
    m_blinkTime = 0;
    ScrollToCursor();
    Widget::OnKeyDown(args);
}

void Editbox::OnKeyPress(KeybEventArgs& args)
{
    ClampToText();
    // m_text holds 16-bit units and InsertChar takes one of them, so a code above 0xFFFF, which
    // would need a surrogate pair, is not entered.
    if (args.unicode != 0 && args.unicode <= 0xFFFF)
        InsertChar(static_cast<char16_t>(args.unicode));
    m_blinkTime = 0;
    ScrollToCursor();
    Widget::OnKeyPress(args);
}

// Shifts the text just far enough for the cursor glyph to lie inside the widget. With width 100,
// 120 before the cursor and a glyph of 5, the offset becomes -25; moving back to 10 then makes it
// -10. An offset that is zero or less stays so, which DrawSelf relies on to recognise scrolled
// text.
void Editbox::ScrollToCursor()
{
    aFont* const font = GetFont(true);
    if (!font)
        return;
    ClampToText();
    // Measured at the scale DrawSelf draws with; another scale would put the offset in different
    // units.
    font->setScale(GetFontSize(true));
    const float before = font->getTextSize(std::u16string_view(m_text).substr(0, m_cursorPos)).x;
    const float cursor = font->getTextSize(std::string_view(&m_cursorChar, 1)).x;
    const float width = static_cast<float>(GetWidth());
    if (m_scrollOffset + before + cursor > width)
        m_scrollOffset = width - before - cursor;
    else if (m_scrollOffset + before < 0)
        m_scrollOffset = -before;
}

void Editbox::DrawSelf()
{
    aFont* const font = GetFont(true);
    aGraphServer* const graph = GetGraphServer();
    if (!font || !graph)
        return;
    ClampToText();

    // Drawing is clipped to the part of the widget inside the current viewport, which hides
    // scrolled text beyond the edges. The old viewport must be restored on leaving, and so the
    // early return stands before this.
    const aRect16 saved = graph->getViewport();
    graph->setViewport(GetAbsoluteRect().intersect(saved));

    font->setScale(GetFontSize(true));
    const std::u16string_view text(m_text);
    const aVector2 size = font->getTextSize(text);
    const float width = static_cast<float>(GetWidth());
    const float y = static_cast<float>(GetAbsoluteY()) + (static_cast<float>(GetHeight()) - size.y) / 2;
    float x = static_cast<float>(GetAbsoluteX()) + m_scrollOffset;
    // Centring applies only to unscrolled text: a width of 200 and a text of 80 leave 60 on the
    // left. Once scrolled, the text has to follow the offset or the cursor would leave the view.
    if (m_centered && !(m_scrollOffset < 0))
        x = static_cast<float>(GetAbsoluteX()) + (width - size.x) / 2;

    const float alpha = GetAlpha(false);
    const bool enabled = IsEnabled(false);

    // Drawn before the text so that the characters lie on top. Its left edge is the width of the
    // text before the selection.
    if (m_allowCopyPaste && m_selStart != m_selEnd && m_hasFocus && enabled) {
        aGDI& gdi = *GetDrawer();
        gdi.color = colour_argb(m_selectionColor, alpha);
        const float left = font->getTextSize(text.substr(0, m_selStart)).x;
        const float selected = font->getTextSize(text.substr(m_selStart, m_selEnd - m_selStart)).x;
        const float lineHeight = font->getFontHeight() * font->getEffectiveScale();
        gdi.drawRect(x + left, y, selected, lineHeight, true);
    }

    font->color = colour_argb(enabled ? m_normalTextColor : m_disabledTextColor, alpha);
    font->drawText(x, y, text, m_textDrawFlags);

    if (m_hasFocus && enabled && m_cursorVisible) {
        font->color = colour_argb(m_cursorColor, alpha);
        const float before = font->getTextSize(text.substr(0, m_cursorPos)).x;
        font->drawText(x + before, y, std::string_view(&m_cursorChar, 1), m_textDrawFlags);
    }

    graph->setViewport(saved);
}

} // namespace GUI
