// GUI::Editbox: a single-line text entry over the widget's own wide text.
//
// The box edits GetText() with a blinking cursor, an optional selection, a length limit (or, with
// MaxLength 0, a width limit measured with its own font), a character filter, forced letter
// case, clipboard copy, cut and paste, and an optional mapping of the US key positions to the
// Russian layout. Editing keys arrive as DirectInput codes ("KeyDown"); typed characters arrive
// on their own, as the keyboard's layout made them ("KeyPress", KeybEventArgs::unicode), or,
// from input that has none of those, as the ASCII character the GUI server derived for a key
// ("KeyDown", KeybEventArgs::character), which alone goes through the Russian mapping.
//
// Cursor and selection are indices into the text (0..length); the selection is a pair
// start <= end, equal when empty, and the end the cursor is not on acts as the anchor. The text
// may be replaced from outside (SetText) while they point past its end: every operation brings
// them back within the text before it uses them.
//
// Events added: "PositionChanged" (the cursor moved) and "EditboxFull" (declared for scripts;
// the library never launches it), each with a WidgetEventArgs whose window is the box. Typing
// launches "TextChanged" and every key "KeyDown" (with the character after any Cyrillic mapping).
// A "TextChanged" handler that takes characters back out of the text typed keeps the cursor
// where it was before the character: the cursor steps past a typed character only when the text
// kept its length.
//
// The box draws and measures with its own font and font size only, never inherited ones.
// Without a font nothing is drawn, the width limit is off and the text is never scrolled.
//
// Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>


namespace GUI {

// The clipboard of the GUI (the platform's clipboard): true when the text was stored.
bool clipboard_copy_text(std::u16string_view text);
// The clipboard's text; empty when it holds none or cannot be read.
std::u16string clipboard_get_text();

// The character of a US key position on the active keyboard layout's Russian counterpart, as a
// Windows-1251 byte. The layout name (platform::keyboardState(), eight hexadecimal digits) is
// read as a decimal number up to its first non-digit: 409 (US English) leaves the character
// unchanged, any other number maps it through the Russian layout table; a character the table
// does not hold is returned unchanged.
char map_key_to_layout(char character);

class Editbox : public Widget {
public:
    enum CharCase { CaseUpper = 0, CaseLower = 1, CaseAsTyped = 2 };

    explicit Editbox(const std::string& name);
    ~Editbox() override;

    // Converts Centered, MaxLength, Charset, CharCase, the colours, CursorOnTime, CursorOffTime,
    // CursorChar, AllowCopyPaste, ForceIntXY and AllowCyrillic when the section set them.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Editbox"; }
    // True only for "Editbox", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    void DrawSelf() override;
    // Blinks the cursor while focused.
    void UpdateSelf(float dt) override;
    bool CanTakeFocus() const override { return true; }
    // With AllowCopyPaste the whole text becomes selected; the cursor shows and goes to the end.
    void OnFocusGain(WidgetEventArgs& args) override;
    // Editing, cursor and clipboard keys; other keys type their character (none when the
    // characters come on their own). Afterwards the text is scrolled to keep the cursor in view
    // and "KeyDown" is launched.
    void OnKeyDown(KeybEventArgs& args) override;
    // Types the character through the filter (a character beyond U+FFFF is not kept: the text
    // holds one 16-bit unit per character), scrolls the cursor into view and launches
    // "KeyPress".
    void OnKeyPress(KeybEventArgs& args) override;

    // Moves the cursor (clamped to the text); launches "PositionChanged" when it moved.
    virtual void SetCursorPos(u32 index);
    // Filters the character and inserts it at the cursor, replacing a non-empty selection.
    // True when it was inserted or dropped by the filter, false when the box is full (then
    // nothing changes).
    virtual bool InsertChar(char16_t character);
    // Removes count characters from index (both clamped to the text); no event.
    virtual void Erase(u32 index, u32 count);
    // Inserts the clipboard's text character by character until one is refused as full.
    virtual void Paste();
    // Cursor to the start / the end of the text; shift extends the selection.
    virtual void Home(u32 modifiers);
    virtual void End(u32 modifiers);
    // Launch "PositionChanged" / "EditboxFull".
    virtual void OnPositionChanged(WidgetEventArgs& args);
    virtual void OnEditboxFull(WidgetEventArgs& args);

    // Stores the pair ordered and within the text.
    void SetSelection(u32 a, u32 b);
    // Removes a non-empty selection, puts the cursor at its start and launches "TextChanged".
    void DeleteSelection();
    // Remove a non-empty selection, or else one character (ctrl: a word) before / after the
    // cursor, launching "TextChanged" when something went.
    void Backspace(u32 modifiers);
    void Delete(u32 modifiers);
    // One character (ctrl: to a word start) left / right; shift extends the selection.
    void MoveLeft(u32 modifiers);
    void MoveRight(u32 modifiers);
    // The allowed characters become exactly the bytes of the text (codes 0..255; characters
    // above 255 are always allowed).
    void SetCharset(std::string_view bytes);
    // The character filter: forces the letter case and tells whether the result is allowed.
    bool FilterChar(char16_t& character) const;

    // Colours from 0xAARRGGBB.
    void SetNormalTextColor(u32 argb);
    void SetDisabledTextColor(u32 argb);
    void SetCursorColor(u32 argb);
    void SetSelectionColor(u32 argb);

    u32 GetCursorPos() const { return m_cursorPos; }
    u32 GetSelectionStart() const { return m_selStart; }
    u32 GetSelectionEnd() const { return m_selEnd; }
    int GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int length) { m_maxLength = length; }
    int GetCharCase() const { return m_charCase; }
    void SetCharCase(int charCase) { m_charCase = charCase; }
    bool GetAllowCopyPaste() const { return m_allowCopyPaste; }
    void SetAllowCopyPaste(bool allow) { m_allowCopyPaste = allow; }
    bool GetAllowCyrillic() const { return m_allowCyrillic; }
    void SetAllowCyrillic(bool allow) { m_allowCyrillic = allow; }
    bool IsCentered() const { return m_centered; }
    void SetCentered(bool centered) { m_centered = centered; }
    char GetCursorChar() const { return m_cursorChar; }
    void SetCursorChar(char character) { m_cursorChar = character; }
    float GetCursorOnTime() const { return m_cursorOnTime; }
    void SetCursorOnTime(float seconds) { m_cursorOnTime = seconds; }
    float GetCursorOffTime() const { return m_cursorOffTime; }
    void SetCursorOffTime(float seconds) { m_cursorOffTime = seconds; }
    bool IsCursorVisible() const { return m_cursorVisible; }
    float GetScrollOffset() const { return m_scrollOffset; }
    u32 GetTextDrawFlags() const { return m_textDrawFlags; }
    bool IsCharAllowed(u8 code) const { return m_allowedChars[code]; }

protected:
    // Brings the cursor and the selection within the text (no event): the text may have been
    // replaced from outside since they were set.
    void ClampToText();
    // Where ctrl+Left / ctrl+Backspace and ctrl+Right / ctrl+Delete go from a position.
    u32 WordStartBefore(u32 position) const;
    u32 NextWordStart(u32 position) const;
    // Keeps the cursor inside the box after a key (needs the own font).
    void ScrollToCursor();

    char m_cursorChar = '|';
    float m_normalTextColor[4] = {1, 1, 1, 1};
    float m_disabledTextColor[4] = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
    float m_cursorColor[4] = {1, 1, 1, 1};
    float m_selectionColor[4] = {0, 0, 1, 128 / 255.0f};
    bool m_centered = false;
    int m_maxLength = 0;
    u32 m_cursorPos = 0;
    float m_cursorOnTime = 0.7f;
    float m_cursorOffTime = 0.7f;
    float m_blinkTime = 0;
    bool m_cursorVisible = false;
    std::array<bool, 256> m_allowedChars{};
    int m_charCase = CaseAsTyped;
    u32 m_selStart = 0;
    u32 m_selEnd = 0;
    bool m_allowCopyPaste = false;
    float m_scrollOffset = 0;
    u32 m_textDrawFlags = 16;
    bool m_allowCyrillic = false;

    Property m_propCentered, m_propMaxLength, m_propCharset, m_propCharCase, m_propNormalTextColor,
        m_propDisabledTextColor, m_propCursorOnTime, m_propCursorOffTime, m_propCursorChar,
        m_propCursorColor, m_propSelectionColor, m_propAllowCopyPaste, m_propForceIntXY,
        m_propAllowCyrillic;
};

} // namespace GUI
