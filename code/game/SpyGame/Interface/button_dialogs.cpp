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
    for (const DialogButton& button : m_layout.buttons)
        if (button.name)
            SubscribeButton(FindWidget(button.name), "Click", button.code);
    CDialogBase::Create();
}
