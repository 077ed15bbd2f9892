/*
 * Runs a message window that slides up from the bottom edge of the screen, rests, and slides back
 * or is hidden. ShowText and ShowTextFor set the text and call Show, which starts the slide;
 * Update then moves m_slide between 0 and 1, and place turns that one number into both height and
 * alpha. m_mode tells which way the slide goes, and a timer can start the way out. Saving writes
 * this state with the text and the icon's name, so a loaded message goes on from the same point of
 * its slide.
 */
#include "spygame/interface/dialog_message.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/res_manager.h"

#include <cmath>

CDialogMessage::CDialogMessage(const CDialogServices& services)
    : CDialogBase(services)
    , SaveLoadEntity(kKey)
{
}

CDialogMessage::~CDialogMessage()
{
    // The slide leaves the window moved and partly transparent, so the values read in Create go
    // back into it.
    if (GUI::Widget* window = GetWindow(); window && GetState() != NotCreated) {
        window->SetPosition(static_cast<i16>(m_keptX), static_cast<i16>(m_shownY));
        window->SetAlpha(m_keptAlpha);
    }
}

void CDialogMessage::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(kWindowName);
    if (window) {
        window->SetNotifyRender(true);
        m_keptX = window->GetX();
        // The place the window has before the first slide is where each slide in ends; m_hiddenY,
        // the screen's height, is where it starts.
        m_shownY = window->GetY();
        m_keptAlpha = window->GetAlpha(true);
    }
    m_text = FindWidget("text");
    m_hiddenY = ScreenHeight();
    SubscribeButton(window, "BeginRender", Shown);
    SubscribeEvent(FindWidget("Close"), "Click", GUI::bindMember(this, &CDialogMessage::OnClose));
    SubscribeEvent(window, "Click", GUI::bindMember(this, &CDialogMessage::OnClose));
    if (aSoundManager* sounds = GetServices().resources.GetSoundManager())
        m_appearSound = sounds->GetSound("message_appear");
    CDialogBase::Create();
}

void CDialogMessage::Show()
{
    // Moved down before the base shows it, or the window could be seen at its resting place before
    // the slide.
    if (GUI::Widget* window = GetWindow())
        window->SetPosition(window->GetX(), static_cast<i16>(m_hiddenY));
    m_mode = SlidingIn;
    m_slide = 0;
    if (m_appearSound)
        m_appearSound->play(false, -1, -2);
    CDialogBase::Show();
}

bool CDialogMessage::IsVisible() const
{
    // The slide in counts as visible whatever the base reports, so the timer in Update runs during
    // it and ShowText with the same key does not start it over.
    return CDialogBase::IsVisible() || m_mode == SlidingIn;
}

void CDialogMessage::Close()
{
    // Works from rest alone: a call during either slide changes nothing, so the slide never jumps
    // to 1 from halfway.
    if (IsVisible() && m_mode == Still) {
        m_mode = SlidingOut;
        m_slide = 1;
    }
}

bool CDialogMessage::OnClose(const GUI::EventArgs&)
{
    // A click hides the window at once, without the slide out that Close starts.
    Hide();
    return true;
}

void CDialogMessage::Update(float dt)
{
    if (IsVisible() && m_autoClose) {
        m_autoCloseTime -= dt;
        if (m_autoCloseTime <= 0) {
            // Cleared first, so that one timer asks for one close.
            m_autoClose = false;
            // Still sliding in: the close is dropped and the message stays.
            if (IsVisible() && m_mode == Still) {
                m_mode = SlidingOut;
                m_slide = 1;
            }
        }
    }
    switch (m_mode) {
    case SlidingIn:
        m_slide += kSlideSpeed * dt;
        if (m_slide >= 1) {
            m_slide = 1;
            m_mode = Still;
        }
        place();
        break;
    case SlidingOut:
        m_slide -= kSlideSpeed * dt;
        if (m_slide <= 0) {
            m_slide = 0;
            m_mode = Still;
            // Hidden before place runs, which then leaves the window at the bottom edge with alpha
            // 0.
            Hide();
        }
        place();
        break;
    default:
        break;
    }
}

void CDialogMessage::place()
{
    GUI::Widget* window = GetWindow();
    if (!window)
        return;
    window->SetAlpha(m_slide);
    // Linear between the two heights: with m_hiddenY 600, m_shownY 400 and a slide of 0.25, y is
    // 600 - 200 * 0.25 = 550, at alpha 0.25.
    const float y = static_cast<float>(m_hiddenY) - static_cast<float>(m_hiddenY - m_shownY) * m_slide;
    window->SetPosition(window->GetX(), static_cast<i16>(static_cast<int>(y)));
}

void CDialogMessage::SetText(const std::string& key, const std::string& group)
{
    // Kept even without a text widget, since ShowText compares it and SaveSelf writes it.
    m_textKey = key;
    if (m_text) {
        m_text->SetText(LocalizedText(GetServices().resources, key, group));
        m_text->UpdateSelf(0);
    }
}

void CDialogMessage::ShowText(const std::string& key, const std::string& group)
{
    if (IsVisible() && key == m_textKey)
        return;
    SetText(key, group);
    Show();
}

void CDialogMessage::ShowTextFor(const std::string& key, const std::string& group, float seconds)
{
    // The same message already up gets the new time but no second slide or sound.
    if (IsVisible() && key == m_textKey) {
        m_autoCloseTime = seconds;
        m_autoClose = true;
        return;
    }
    SetText(key, group);
    m_autoCloseTime = seconds;
    m_autoClose = true;
    Show();
}

void CDialogMessage::SetPersonageIcon(const std::string& name)
{
    // Kept before the widget is looked up, so a save holds the name even where no icon can be
    // drawn.
    m_iconPersonage = name;
    auto* icon = dynamic_cast<GUI::StaticImage*>(FindWidget("PersIcon"));
    if (!icon)
        return;
    aImageManager* images = GetServices().resources.GetImageManager();
    const std::string image = name + "_icon";
    if (images && images->HasImage(image, "GamePanel"))
        icon->SetImage(images->GetImage(image, "GamePanel"));
    else
        icon->SetImage(nullptr);
}

void CDialogMessage::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    // LoadSelf reads these fields in exactly this order, so a change here needs the same change
    // there.
    out.writeI32(GetState());
    out.writeFloat(m_autoCloseTime);
    out.writeU8(m_autoClose ? 1 : 0);
    out.writeFloat(m_slide);
    out.writeI32(m_mode);
    // Up to the first 0 unit: the 0 ends the text on load.
    if (m_text) {
        for (const char16_t unit : m_text->GetText()) {
            if (unit == 0)
                break;
            out.writeU16(static_cast<u16>(unit));
        }
    }
    // Written without a text widget too, because the reading loop stops at this 0.
    out.writeU16(0);
    out.writeString(m_textKey);
    out.writeString(m_iconPersonage);
    out.writeI32(m_text ? m_text->GetX() : 0);
    out.writeI32(m_text ? m_text->GetY() : 0);
}

bool CDialogMessage::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    i32 state = 0;
    float autoCloseTime = 0;
    u8 autoClose = 0;
    float slide = 0;
    i32 mode = 0;
    in.readI32(state);
    in.readFloat(autoCloseTime);
    in.readU8(autoClose);
    in.readFloat(slide);
    in.readI32(mode);
    // Grows only by units that are there: a text without its 0 fails at the record's end.
    std::u16string text;
    u16 unit = 0;
    while (in.readU16(unit) && unit != 0)
        text.push_back(static_cast<char16_t>(unit));
    std::string key;
    std::string icon;
    i32 x = 0;
    i32 y = 0;
    in.readString(key);
    in.readString(icon);
    in.readI32(x);
    in.readI32(y);
    // Everything is read into locals up to here, so a bad record leaves the dialog as it was.
    if (in.failed())
        return false;
    if (state < 0 || mode < Still || mode > SlidingOut || !std::isfinite(slide) || !std::isfinite(autoCloseTime))
        return false;

    // A dialog not created yet has no window to show: it keeps state 0 and takes the rest. A
    // created one stays created.
    if (GetState() != NotCreated)
        SetState(state == NotCreated ? Hidden : state);
    m_autoCloseTime = autoCloseTime;
    m_autoClose = autoClose != 0;
    // Clamped, since place would carry the window past its ends: a slide of 1.5 would lift it half
    // the way again above its resting height.
    m_slide = std::fmin(std::fmax(slide, 0.0f), 1.0f);
    m_mode = mode;
    m_textKey = key;
    if (m_text) {
        m_text->SetText(text);
        m_text->SetPosition(static_cast<i16>(x), static_cast<i16>(y));
        m_text->UpdateSelf(0);
    }
    SetPersonageIcon(icon);
    // The base's Show, not this class's own, which would start the slide again and play the sound.
    if (GetState() == Shown) {
        CDialogBase::Show();
    } else if (GUI::Widget* window = GetWindow()) {
        // A message on the screen before the load goes with it.
        window->SetVisible(false);
    }
    place();
    return true;
}
