// CDialogMessage: the message panel of the play screen. The window "Message" slides up from
// below the screen's bottom edge while it fades in (a third of a second), shows one localized
// story text with the current personage's icon, optionally closes itself after a time, and
// slides back down. It does not stop the game. A click on the window or on its "Close" button
// removes it at once. Owners look at IsVisible; the panel has no result codes.
//
// It is a saved entity "<DialogMessage>": a message on the screen survives a save and a load,
// a slide in progress included (the window's place is computed from the slide every frame).
// The record, packed little-endian:
//   i32 state, f32 auto-close time, u8 auto-close on, f32 slide, i32 mode,
//   the text of "text" as UTF-16 units and a 0 unit, the text key and a 0 byte,
//   the icon personage and a 0 byte, i32 x and i32 y of "text" (in its parent).
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/interface/dialog_base.h"

#include <string>

class aSound;

class CDialogMessage : public CDialogBase, public SaveLoadEntity {
public:
    static constexpr const char* kKey = "<DialogMessage>";
    static constexpr const char* kWindowName = "Message";
    // Slide units (0 out, 1 in) per second.
    static constexpr float kSlideSpeed = 3;

    enum Mode { Still = 0, SlidingIn = 1, SlidingOut = 2 };

    explicit CDialogMessage(const CDialogServices& services);
    // When created, puts the window back where and as opaque as the script made it.
    ~CDialogMessage() override;

    // Finds "Message", its "text", "Close" and "PersIcon", keeps the window's x, y and own alpha
    // (the screen's height is where it hides), subscribes "BeginRender" -> 2 and the clicks of
    // "Close" and of the window to OnClose, looks up the sound "message_appear". Once only.
    void Create() override;
    // Starts the slide in from below the screen: the window at the screen's bottom edge, the
    // appear sound played once; then the base Show.
    void Show() override;
    // The window's own visible flag, or sliding in.
    bool IsVisible() const override;

    // Starts the slide out, only while visible and still; otherwise nothing.
    void Close();
    // "Click" of "Close" or of the window: hides at once, without a slide. Handled.
    bool OnClose(const GUI::EventArgs& args);
    // Every frame: the auto-close countdown, then the slide (which moves and fades the window).
    void Update(float dt);

    // Keeps the key and shows its localized text (or the missing key line) in "text".
    void SetText(const std::string& key, const std::string& group);
    // Shows the key's text, unless that key is already on the screen.
    void ShowText(const std::string& key, const std::string& group);
    // As ShowText, closing itself after the seconds; with that key already on the screen only
    // the countdown restarts.
    void ShowTextFor(const std::string& key, const std::string& group, float seconds);
    // The image "<name>_icon" of the group "GamePanel" in "PersIcon", or none when the image
    // manager lacks it.
    void SetPersonageIcon(const std::string& name);

    // Takes the state (a created panel stays created), the timers, the slide and mode, the
    // text, key and icon, and the text's place; the window takes the place and alpha of the
    // slide, and shows (without a new slide or sound) when the state is 2, else hides. A record
    // that reads whole but holds a mode other than 0, 1, 2, a negative state or a slide or time
    // that is not a finite number is refused, changing nothing.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    int GetMode() const { return m_mode; }
    float GetSlide() const { return m_slide; }
    float GetAutoCloseTime() const { return m_autoCloseTime; }
    bool IsAutoClose() const { return m_autoClose; }
    const std::string& GetTextKey() const { return m_textKey; }
    const std::string& GetIconPersonage() const { return m_iconPersonage; }

private:
    // The window's alpha and y from the slide.
    void place();

    GUI::Widget* m_text = nullptr;
    float m_autoCloseTime = 0;
    bool m_autoClose = false;
    int m_keptX = 0;
    int m_shownY = 0;
    int m_hiddenY = 0;
    float m_keptAlpha = 1;
    float m_slide = 0;
    int m_mode = Still;
    std::string m_textKey;
    std::string m_iconPersonage;
    aSound* m_appearSound = nullptr;
};
