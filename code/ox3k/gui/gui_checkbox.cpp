// GUI::Checkbox and GUI::RadioButton.
#include "ox3k/gui/gui_checkbox.h"

#include "ox3k/util/a_log.h"

namespace GUI {

// ---------------------------------------------------------------------------------------------
// Checkbox

Checkbox::Checkbox(const std::string& name) : ImageButton(name)
{
    AddEvent("CheckChanged");
    AddProperty("Checked", &m_propChecked);
    AddProperty("RightAlign", &m_propRightAlign);
}

Checkbox::~Checkbox() = default;

bool Checkbox::IsKindOf(const std::string& className) const
{
    // Each class tests its own name and then asks its base, so a RadioButton also answers to
    // "Checkbox".
    return className == "Checkbox" || ImageButton::IsKindOf(className);
}

void Checkbox::EndFillProperties()
{
    ImageButton::EndFillProperties();
    // Goes through SetChecked rather than the member, so a script that changes the state also
    // triggers OnCheckChanged.
    if (m_propChecked.changed)
        SetChecked(m_propChecked.GetBool());
    if (m_propRightAlign.changed)
        m_rightAlign = m_propRightAlign.GetBool();
}

void Checkbox::Initialize()
{
    ImageButton::Initialize();
    // The mark is a separate widget found by name: for a checkbox called "Sound" it is
    // "Sound_auto_check". Its visibility is then set from m_checked, which catches up with any
    // SetChecked made before the widget was found.
    m_checkWidget = GetChild(GetName() + "_auto_check", true);
    if (m_checkWidget)
        m_checkWidget->SetVisible(m_checked);
    else
        a_log("Checkbox::Initialize - Check widget for checkbox '%s' not found", GetName().c_str());
}

void Checkbox::SetChecked(bool checked)
{
    // Done before the equality test, so the mark is brought in line even when the state does not
    // change.
    if (m_checkWidget)
        m_checkWidget->SetVisible(checked);
    if (checked == m_checked)
        return;
    // Stored before the notification, so handlers read the new state, and a nested call with the
    // same value returns early instead of notifying again.
    m_checked = checked;
    WidgetEventArgs args = widgetArgs();
    OnCheckChanged(args);
}

void Checkbox::OnCheckChanged(WidgetEventArgs& args)
{
    LaunchEvent("CheckChanged", args);
}

void Checkbox::OnClick(MouseEventArgs& args)
{
    // The state flips before the base call, so click handling there already sees the new value.
    if (args.button == 0)
        SetChecked(!m_checked);
    ImageButton::OnClick(args);
}

void Checkbox::OnDoubleClick(MouseEventArgs& args)
{
    if (args.button == 0)
        SetChecked(!m_checked);
    ImageButton::OnDoubleClick(args);
}

void Checkbox::DrawSelf()
{
    const int x = GetAbsoluteX(), y = GetAbsoluteY();
    const int w = GetWidth(), h = GetHeight();
    // The normal state's rectangle fixes the box size for every state, so the layout does not
    // shift on hover or push.
    const aRect16& box = GetStateRect(StateNormal);
    const int bw = box.width, bh = box.height;

    // The box is centred vertically at the left or right edge. With a 100 x 20 widget and a 16 x
    // 16 box, right alignment puts it at x + 84, y + 2, and the caption gets the remaining 84
    // pixels.
    const aRect16 boxTarget{static_cast<i16>(m_rightAlign ? x + (w - bw) : x), static_cast<i16>(y + (h - bh) / 2),
        static_cast<u16>(bw), static_cast<u16>(bh)};
    DrawImages(boxTarget);
    DrawCaption(m_rightAlign ? x : x + bw, y, w - bw, h);
}

// ---------------------------------------------------------------------------------------------
// RadioButton

RadioButton::RadioButton(const std::string& name) : Checkbox(name)
{
    AddProperty("GroupID", &m_propGroupId);
}

RadioButton::~RadioButton() = default;

bool RadioButton::IsKindOf(const std::string& className) const
{
    return className == "RadioButton" || Checkbox::IsKindOf(className);
}

void RadioButton::EndFillProperties()
{
    // The group first: a button checked by its script unchecks the others of its group.
    if (m_propGroupId.changed)
        m_groupId = m_propGroupId.GetInt();
    Checkbox::EndFillProperties();
}

void RadioButton::OnClick(MouseEventArgs& args)
{
    // A click can only check a radio button, never uncheck it.
    if (args.button == 0 && !m_checked)
        SetChecked(true);
    // Calls Widget directly, because Checkbox::OnClick would toggle the button straight back off.
    Widget::OnClick(args);
}

void RadioButton::OnDoubleClick(MouseEventArgs& args)
{
    if (args.button == 0 && !m_checked)
        SetChecked(true);
    Widget::OnDoubleClick(args);
}

void RadioButton::OnCheckChanged(WidgetEventArgs&)
{
    // Group 0 means no exclusion. The test of m_checked also ends the recursion: unchecking a
    // sibling below calls this method on it, which returns here.
    if (!m_checked || m_groupId == 0 || !m_parent)
        return;
    // Unchecking a sibling changes no child list, so the walk stays valid.
    for (Widget* sibling : m_parent->GetChildren()) {
        if (sibling == this || !sibling->IsKindOf("RadioButton"))
            continue;
        auto* radio = dynamic_cast<RadioButton*>(sibling);
        if (radio && radio->m_groupId == m_groupId && radio->m_checked)
            radio->SetChecked(false);
    }
}

} // namespace GUI
