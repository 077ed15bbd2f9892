/*
 * Wires dialog windows from a layout table, giving each named button its code, and lets the
 * save-failure dialog show one centred button or two side by side.
 */
#include "spygame/interface/button_dialogs.h"

#include "ox3k/gui/gui_widget.h"

CButtonDialog::CButtonDialog(const CDialogServices& services, const ButtonDialogLayout& layout)
    : CDialogBase(services)
    , m_layout(layout)
{
}

void CButtonDialog::Create()
{
    if (GetState() != NotCreated)
        return;
    if (GUI::Widget* window = FindWindow(m_layout.window)) {
        window->SetNotifyRender(true);
        SubscribeButton(window, "BeginRender", Shown);
    }
    for (const DialogButton& button : m_layout.buttons) {
        if (!button.name)
            continue;
        GUI::Widget* widget = FindWidget(button.name);
        // An escape code of 0 means the layout has no escape button, so a button whose own code is
        // 0 stays a plain click button.
        if (m_layout.escape != 0 && button.code == m_layout.escape)
            SubscribeEscapeButton(widget, button.code);
        else
            SubscribeButton(widget, "Click", button.code);
    }
    CDialogBase::Create();
}

void CDialogSaveFailed::OfferLeave(bool offer)
{
    GUI::Widget* window = GetWindow();
    GUI::Widget* ok = FindWidget(GetLayout().buttons[0].name);
    GUI::Widget* leave = FindWidget(GetLayout().buttons[1].name);
    if (!window || !ok || !leave)
        return;
    // Remembered before the first move, since centring overwrites it and a later offer has to
    // restore it.
    if (!m_okX)
        m_okX = ok->GetX();
    leave->SetVisible(offer);
    // Alone, the button stands in the middle rather than beside a gap.
    ok->SetX(offer ? *m_okX : static_cast<i16>((window->GetArea().width - ok->GetArea().width) / 2));
}
