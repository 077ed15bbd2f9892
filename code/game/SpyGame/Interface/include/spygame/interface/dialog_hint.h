// CDialogHint: the hover balloon. When the mouse has rested on a spot for half a second, the
// owner may show a short localized text in the window "Hint", placed above the spot (below it
// near the top edge) and sized to the text. The balloon fades in and goes as soon as the mouse
// moves, the first or second mouse button is pressed or held, or twenty seconds pass.
//
// The owner's use, each frame while the mouse is over a place that has a hint:
//   if (hint.CanShow(x, y)) hint.ShowAt(x, y, width, key, group);
// CanShow refuses the point shown last, so a balloon closed by a small mouse move is not shown
// again for the same place until the owner passes another point. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <string>

class aSound;

class CDialogHint : public CDialogBase {
public:
    static constexpr const char* kWindowName = "Hint";
    // Seconds the mouse must rest before a balloon may show.
    static constexpr float kRestTime = 0.5f;
    // Seconds a balloon stays at most.
    static constexpr float kShowTime = 20;
    // Fade-in per second.
    static constexpr float kFadeSpeed = 5;
    // How far below the point a balloon goes when there is no room above it.
    static constexpr int kBelowOffset = 24;

    explicit CDialogHint(const CDialogServices& services);
    // When created, gives the window back the size the script gave it.
    ~CDialogHint() override;

    // Finds "Hint" and its "text" (whose x in the window is the balloon's margin on every
    // side), keeps the window's size (its width is the smallest balloon), subscribes
    // "BeginRender" -> 2, looks up the sound "show_hint". Once only.
    void Create() override;
    // The base Hide; the mouse's rest starts anew.
    void Hide() override;

    // Not visible, the mouse at rest for kRestTime, and another point than the last shown.
    bool CanShow(int x, int y) const;
    // Sizes the balloon to the key's text at the width (at least the script's), places it
    // about the point inside the screen, plays the sound and shows it fading in.
    void ShowAt(int x, int y, int width, const std::string& key, const std::string& group);
    // Every frame: the mouse's rest; a shown balloon hides on a move or a press of the first or
    // second button, fades in, and hides after kShowTime.
    void Update(float dt);

    float GetFade() const { return m_fade; }
    float GetShownTime() const { return m_shownTime; }
    float GetRestTime() const { return m_restTime; }

private:
    GUI::Widget* m_text = nullptr;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    float m_fade = 0;
    float m_shownTime = 0;
    int m_lastX = 0, m_lastY = 0;
    int m_mouseX = 0, m_mouseY = 0;
    float m_restTime = 0;
    aSound* m_showSound = nullptr;
};
