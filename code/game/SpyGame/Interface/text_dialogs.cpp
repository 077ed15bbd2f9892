/*
 * Fills and shows three dialogs of localized text: one for an item event, one that identifies an
 * item, and a phone call. Create binds the script's widgets by name and hooks up their events
 * before it hands over to CDialogBase::Create, and SetText then looks a string up by key and group
 * and puts it in the bound text widget. The phone call does more: it resizes its box to the text
 * and draws a darkening fade behind itself. Its layout starts from the areas kept in Create, and
 * its destructor puts those areas back on the widgets.
 */
#include "spygame/interface/text_dialogs.h"

#include "dialog_widgets.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "spygame/base/res_manager.h"

#include <algorithm>

using dialog_widgets::findIn;
using dialog_widgets::putImage;

namespace {

// LayoutText measures the widget straight after this call, so the text has to be set and the
// widget updated here first.
void putText(GUI::Widget* widget, const std::u16string& text)
{
    if (!widget)
        return;
    widget->SetText(text);
    widget->UpdateSelf(0);
}

} // namespace

void CDialogEventForItem::Create()
{
    // A second call does nothing, so the events are not subscribed twice.
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(kWindowName);
    if (window)
        window->SetNotifyRender(true);
    m_text = FindWidget("text");
    FindWidget("NPC");
    SubscribeButton(window, "BeginRender", Shown);
    SubscribeEscapeButton(FindWidget("Continue"), 3);
    CDialogBase::Create();
}

void CDialogEventForItem::SetText(const std::string& key, const std::string& group)
{
    putText(m_text, LocalizedText(GetServices().resources, key, group));
}

void CDialogItemIdent::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(kWindowName);
    if (window)
        window->SetNotifyRender(true);
    m_dialogWindow = FindWidget("DialogWindow");
    // Looked for inside DialogWindow only, so a widget named "text" elsewhere in the window is not
    // taken.
    m_text = findIn(m_dialogWindow, "text", kWindowName);
    FindWidget("NPC");
    m_identItem = FindWidget("IdentItem");
    SubscribeButton(window, "BeginRender", Shown);
    SubscribeEscapeButton(FindWidget("Continue"), 3);
    CDialogBase::Create();
}

void CDialogItemIdent::SetText(const std::string& key, const std::string& group)
{
    putText(m_text, LocalizedText(GetServices().resources, key, group));
}

// Moves the item's area by the dialog's own position: an item at (40, 30) in a dialog at (100,
// 200) gives (140, 230), its size unchanged. Without the widget the result is an empty rectangle.
aRect16 CDialogItemIdent::GetItemRect() const
{
    if (!m_identItem)
        return aRect16{};
    aRect16 area = m_identItem->GetArea();
    const aRect16 window = GetRect();
    area.x = static_cast<i16>(area.x + window.x);
    area.y = static_cast<i16>(area.y + window.y);
    return area;
}

CDialogPhoneCall::~CDialogPhoneCall()
{
    // The kept areas are filled in by Create; before that there is nothing to put back.
    if (GetState() == NotCreated)
        return;
    if (m_dialogWindow)
        m_dialogWindow->SetArea(m_keptDialogWindow);
    if (m_text)
        m_text->SetArea(m_keptText);
    if (m_overStyle)
        m_overStyle->SetArea(m_keptOverStyle);
}

void CDialogPhoneCall::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(kWindowName);
    if (window)
        window->SetNotifyRender(true);
    m_dialogWindow = FindWidget("DialogWindow");
    m_overStyle = findIn(m_dialogWindow, "over_style", kWindowName);
    m_text = findIn(m_dialogWindow, "text", kWindowName);
    FindWidget("LeftPers");
    FindWidget("RightPers");
    SubscribeEvent(window, "BeginRender", GUI::bindMember(this, &CDialogPhoneCall::OnBeginRender));
    SubscribeEscapeButton(FindWidget("Continue"), 3);
    // Kept before a text is laid out: LayoutText works from these areas, not the current ones, so
    // one text's growth does not add to the next.
    if (m_dialogWindow)
        m_keptDialogWindow = m_dialogWindow->GetArea();
    if (m_text)
        m_keptText = m_text->GetArea();
    if (m_overStyle)
        m_keptOverStyle = m_overStyle->GetArea();
    CDialogBase::Create();
}

void CDialogPhoneCall::Show()
{
    m_fade = 0;
    CDialogBase::Show();
}

void CDialogPhoneCall::Update(float dt)
{
    // The fade waits for the first render, which sets Shown, and stops at exactly 1.
    if (GetState() == Shown && m_fade < 1)
        m_fade = std::min(1.0f, m_fade + kFadeSpeed * dt);
}

bool CDialogPhoneCall::OnBeginRender(const GUI::EventArgs&)
{
    SetState(Shown);
    aGDI& gdi = GetServices().resources.GetGDI();
    const u32 alpha = static_cast<u32>(static_cast<int>(m_fade * kDarkness * 255)) & 0xFF;
    // Only the top byte, the alpha, is set, so the rectangle is black and darkens as m_fade rises.
    gdi.color = alpha << 24;
    gdi.drawRect(0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight()), true);
    return true;
}

void CDialogPhoneCall::SetText(const std::string& key, const std::string& group)
{
    LayoutText(LocalizedText(GetServices().resources, key, group));
}

// Grows or shrinks the box with the text while its bottom edge stays put. With a kept text height
// of 40, a box at y 300 of height 120 and a measured height of 70, grown is 30, the box becomes
// 150 high and moves to y 270, and its bottom stays at 420. A shorter text makes grown negative
// and the box lower.
void CDialogPhoneCall::LayoutText(const std::u16string& text)
{
    using dialog_widgets::rect;
    if (!m_text)
        return;
    putText(m_text, text);
    const int height = dialog_widgets::textHeight(*m_text);
    m_text->SetSize(m_keptText.width, static_cast<u16>(height));
    const int grown = height - m_keptText.height;
    if (m_overStyle)
        m_overStyle->SetSize(m_keptOverStyle.width, static_cast<u16>(m_keptOverStyle.height + grown));
    if (m_dialogWindow) {
        const u16 boxHeight = static_cast<u16>(m_keptDialogWindow.height + grown);
        m_dialogWindow->SetArea(rect(m_keptDialogWindow.x, m_keptDialogWindow.y + m_keptDialogWindow.height - boxHeight,
            m_keptDialogWindow.width, boxHeight));
    }
}

void CDialogPhoneCall::SetLeftPortrait(const aImage* image)
{
    putImage(FindWidget("LeftPers"), image);
}

void CDialogPhoneCall::SetRightPortrait(const aImage* image)
{
    putImage(FindWidget("RightPers"), image);
}
