// The play screen's story dialogs: a text from the investigation's tables beside one or two
// portraits, closed by "Continue" (code 3), which Escape presses too.
//   CDialogEventForItem  "EventForItem": a character reacts to an item ("text", "NPC").
//   CDialogItemIdent     "ItemIdent": a character identifies an item, which the investigation
//                        draws into GetItemRect while the dialog is open ("DialogWindow" with
//                        its "text", "NPC", "IdentItem").
//   CDialogPhoneCall     "PhoneCall": a telephone conversation over a screen that darkens in
//                        half a second, in a text box that grows upwards with its text
//                        ("DialogWindow" with "over_style" (its frame) and "text", "LeftPers",
//                        "RightPers").
// The owner fills text and pictures, shows the dialog and polls it (dialog_base.h). Main
// thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <string>

class aImage;

class CDialogEventForItem : public CDialogBase {
public:
    static constexpr const char* kWindowName = "EventForItem";

    using CDialogBase::CDialogBase;
    // Once only: the window, its "text" and "NPC", "BeginRender" -> 2, "Continue" -> 3.
    void Create() override;

    using CDialogBase::SetText;
    // The key's localized text (or "String '<key>' not found!") in "text", laid out at once.
    void SetText(const std::string& key, const std::string& group = std::string());

private:
    GUI::Widget* m_text = nullptr;
};

class CDialogItemIdent : public CDialogBase {
public:
    static constexpr const char* kWindowName = "ItemIdent";

    using CDialogBase::CDialogBase;
    // Once only: the window, "DialogWindow" and its "text", "NPC", "IdentItem", "BeginRender"
    // -> 2, "Continue" -> 3.
    void Create() override;

    using CDialogBase::SetText;
    // As CDialogEventForItem::SetText, on DialogWindow's "text".
    void SetText(const std::string& key, const std::string& group = std::string());
    // "IdentItem"'s area moved by the window's position (not by the positions of the widgets
    // between them): where the investigation draws the identified item.
    aRect16 GetItemRect() const;

private:
    GUI::Widget* m_dialogWindow = nullptr;
    GUI::Widget* m_text = nullptr;
    GUI::Widget* m_identItem = nullptr;
};

class CDialogPhoneCall : public CDialogBase {
public:
    static constexpr const char* kWindowName = "PhoneCall";
    // Darkening per second: clear to full in half a second.
    static constexpr float kFadeSpeed = 2;
    // The alpha of the darkening at full fade (trunc(0.5 * 255)).
    static constexpr float kDarkness = 0.5f;

    using CDialogBase::CDialogBase;
    // When created, gives DialogWindow, its frame and text back the areas of the script.
    ~CDialogPhoneCall() override;

    // Once only: the window and its widgets, the window's "BeginRender" to the darkening (which
    // also sets 2), "Continue" -> 3; keeps the script's areas of DialogWindow, text and frame.
    void Create() override;
    // Starts the darkening from clear, then the base Show.
    void Show() override;
    // Every frame: while shown and not yet dark, the fade grows by kFadeSpeed * dt up to 1.
    void Update(float dt);

    // The key's localized text (or the missing-key line) laid out in the box.
    void SetText(const std::string& key, const std::string& group = std::string());
    // Sizes the box to the text: text, DialogWindow and frame take the script's heights changed
    // by what the laid-out text needs more or less than the script's text height; DialogWindow
    // keeps its bottom edge, so the box grows upwards.
    void LayoutText(const std::u16string& text);
    // The whole image in "LeftPers", respectively "RightPers"; null shows none.
    void SetLeftPortrait(const aImage* image);
    void SetRightPortrait(const aImage* image);

    float GetFade() const { return m_fade; }

private:
    bool OnBeginRender(const GUI::EventArgs& args);

    GUI::Widget* m_dialogWindow = nullptr;
    GUI::Widget* m_overStyle = nullptr;
    GUI::Widget* m_text = nullptr;
    aRect16 m_keptDialogWindow{};
    aRect16 m_keptText{};
    aRect16 m_keptOverStyle{};
    float m_fade = 0;
};
