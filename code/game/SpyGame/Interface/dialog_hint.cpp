/*
 * Shows a hint window near a given point once the mouse has rested, and takes it away again.
 * Update measures the rest from the mouse position it sees on each call, CanShow compares that
 * time with the limit, and ShowAt fills, sizes and places the window at alpha 0 for later Update
 * calls to fade in. Create has to run first, because it finds the widgets and keeps the window
 * size that ShowAt takes as its least width.
 */
#include "spygame/interface/dialog_hint.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/res_manager.h"

#include <algorithm>

CDialogHint::CDialogHint(const CDialogServices& services)
    : CDialogBase(services)
{
}

CDialogHint::~CDialogHint()
{
    // ShowAt resizes the window, so its first size is put back here. Without Create there is no
    // kept size to restore, hence the check of the state.
    if (GUI::Widget* window = GetWindow(); window && GetState() != NotCreated)
        window->SetSize(static_cast<u16>(m_keptWidth), static_cast<u16>(m_keptHeight));
}

void CDialogHint::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(kWindowName);
    m_text = FindWidget("text");
    if (window) {
        window->SetNotifyRender(true);
        m_keptWidth = window->GetWidth();
        m_keptHeight = window->GetHeight();
    }
    SubscribeButton(window, "BeginRender", Shown);
    if (aSoundManager* sounds = GetServices().resources.GetSoundManager())
        m_showSound = sounds->GetSound("show_hint");
    CDialogBase::Create();
}

void CDialogHint::Hide()
{
    CDialogBase::Hide();
    // The mouse must rest for the whole of kRestTime again before CanShow allows another hint.
    m_restTime = 0;
}

bool CDialogHint::CanShow(int x, int y) const
{
    return !IsVisible() && m_restTime >= kRestTime && (x != m_lastX || y != m_lastY);
}

void CDialogHint::ShowAt(int x, int y, int width, const std::string& key, const std::string& group)
{
    // Kept even when there is no window: CanShow refuses this same point until the mouse is
    // elsewhere.
    m_lastX = x;
    m_lastY = y;
    GUI::Widget* window = GetWindow();
    if (!window)
        return;

    const u16 w = static_cast<u16>(std::max(width, m_keptWidth));
    window->SetWidth(w);
    // The text's x serves as the margin on all four sides: with a window 200 wide and a margin of
    // 10 the text gets 180, and a text 34 high makes the window 54 high.
    const int margin = m_text ? m_text->GetX() : 0;
    if (m_text) {
        m_text->SetSize(static_cast<u16>(w - 2 * margin), 1000);
        m_text->SetText(LocalizedText(GetServices().resources, key, group));
        float textHeight = 0;
        if (auto* text = dynamic_cast<GUI::StaticText*>(m_text))
            textHeight = text->GetTextHeight();
        m_text->SetHeight(static_cast<u16>(static_cast<int>(textHeight + 0.5f)));
        window->SetHeight(static_cast<u16>(m_text->GetHeight() + 2 * margin));
    }

    const int height = window->GetHeight();
    // Above the point if it fits: y 100 and height 40 give 58, while y 30 gives -12 and sends the
    // window below.
    int top = y - height - 2;
    if (top < 0)
        top = y + kBelowOffset;
    if (top + height > ScreenHeight())
        top = ScreenHeight() - height;
    window->SetPosition(window->GetX(), static_cast<i16>(top));

    const int windowWidth = window->GetWidth();
    int left = x - (windowWidth >> 1);
    if (left < 0)
        left = 0;
    if (left + windowWidth > ScreenWidth())
        left = ScreenWidth() - windowWidth;
    window->SetPosition(static_cast<i16>(left), window->GetY());

    // Alpha is cleared before Show, so the window does not flash up opaque before its fade.
    m_fade = 0;
    m_shownTime = 0;
    window->SetAlpha(0);
    if (m_showSound)
        m_showSound->play(false, -1, -2);
    Show();
}

void CDialogHint::Update(float dt)
{
    int x = m_mouseX, y = m_mouseY;
    const aInputServer* input = GetServices().input;
    if (input)
        input->getMousePos(&x, &y);
    if (x == m_mouseX && y == m_mouseY)
        m_restTime += dt;
    else
        m_restTime = 0;
    m_mouseX = x;
    m_mouseY = y;

    if (!IsVisible())
        return;
    const auto down = [input](int button) {
        const int state = input ? input->buttonStates[button] : aInputServer::Up;
        return state == aInputServer::Pressed || state == aInputServer::Held;
    };
    // A move found above has just set the rest time to 0, so moving the mouse closes the hint as a
    // held button does.
    if (m_restTime == 0 || down(0) || down(1)) {
        Hide();
        return;
    }
    if (m_fade < 1) {
        m_fade = std::min(m_fade + kFadeSpeed * dt, 1.0f);
        if (GUI::Widget* window = GetWindow())
            window->SetAlpha(m_fade);
    }
    m_shownTime += dt;
    if (m_shownTime >= kShowTime)
        Hide();
}
