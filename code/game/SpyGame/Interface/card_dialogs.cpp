/*
 * Shows a card picture, or an evidence item with its text, in windows fitted to their content. The
 * evidence dialog records the areas of its widgets in Create and derives each later layout from
 * those records, never from the current sizes, so repeated calls do not add up. ShowItem first has
 * SetContent size everything, then puts the picture in. The destructor gives the widgets their
 * recorded areas back.
 */
#include "spygame/interface/card_dialogs.h"

#include "dialog_widgets.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"

#include <algorithm>

using dialog_widgets::findIn;
using dialog_widgets::putImage;
using dialog_widgets::rect;

CDialogInvCard::CDialogInvCard(const CDialogServices& services)
    : CDialogInvCard(services, kWindowName)
{
}

CDialogInvCard::CDialogInvCard(const CDialogServices& services, const char* window)
    : CDialogBase(services)
    , m_windowName(window)
{
}

void CDialogInvCard::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(m_windowName);
    if (window)
        window->SetNotifyRender(true);
    SubscribeButton(window, "BeginRender", Shown);
    SubscribeEscapeButton(FindWidget("Continue"), 3);
    m_cardArea = FindWidget("InvCardArea");
    CDialogBase::Create();
}

void CDialogInvCard::Hide()
{
    // The card area is looked up in Create, so there is a widget to clear only after that.
    if (GetState() != NotCreated)
        putImage(m_cardArea, nullptr);
    CDialogBase::Hide();
}

void CDialogInvCard::SetCardImage(const aImage* image)
{
    // A null image clears the picture but leaves the area at the size of the last card.
    putImage(m_cardArea, image);
    if (m_cardArea && image)
        m_cardArea->SetSize(image->width(), image->height());
}

CDialogInvCardInCluesRoom::CDialogInvCardInCluesRoom(const CDialogServices& services)
    : CDialogInvCard(services, kWindowName)
{
}

CDialogPickEvidence::CDialogPickEvidence(const CDialogServices& services)
    : CDialogPickEvidence(services, kWindowName)
{
}

CDialogPickEvidence::CDialogPickEvidence(const CDialogServices& services, const char* window)
    : CDialogBase(services)
    , m_windowName(window)
{
}

CDialogPickEvidence::~CDialogPickEvidence()
{
    // Without this a later dialog on the same window would record the stretched areas as its
    // originals.
    if (GetState() == NotCreated)
        return;
    for (const Kept& kept : m_kept)
        if (kept.widget)
            kept.widget->SetArea(kept.area);
}

void CDialogPickEvidence::Create()
{
    if (GetState() != NotCreated)
        return;
    GUI::Widget* window = FindWindow(m_windowName);
    if (window)
        window->SetNotifyRender(true);
    GUI::Widget* panel = FindWidget("panel");
    m_kept[Window].widget = window;
    m_kept[Panel].widget = panel;
    m_kept[ItemBox].widget = findIn(panel, "item_box", m_windowName);
    m_kept[OverStyle].widget = findIn(panel, "over_style", m_windowName);
    SubscribeButton(window, "BeginRender", Shown);
    SubscribeEscapeButton(FindWidget("Continue"), 3);
    GUI::Widget* textWindow = findIn(panel, "text_window", m_windowName);
    m_kept[TextWindow].widget = textWindow;
    m_kept[TextWindowOverStyle].widget = findIn(textWindow, "text_window_over_style", m_windowName);
    m_kept[Text].widget = findIn(textWindow, "text", m_windowName);
    // Has to run before any SetContent, as all later sizes are worked out as differences from
    // these areas.
    for (Kept& kept : m_kept)
        if (kept.widget)
            kept.area = kept.widget->GetArea();
    CDialogBase::Create();
}

// Works from the inside out: item box, text, text window, panel, then window, because each outer
// size needs the growth of the inner ones.
void CDialogPickEvidence::SetContent(int minWidth, int minHeight, const std::u16string& text)
{
    if (GetState() == NotCreated)
        return;
    const auto setArea = [this](int which, const aRect16& area) {
        if (GUI::Widget* w = widget(which))
            w->SetArea(area);
    };
    const auto setSize = [this](int which, int width, int height) {
        if (GUI::Widget* w = widget(which))
            w->SetSize(static_cast<u16>(width), static_cast<u16>(height));
    };
    const aRect16& box = kept(ItemBox);
    const aRect16& panel = kept(Panel);
    const aRect16& textWindow = kept(TextWindow);
    const aRect16& textArea = kept(Text);
    const aRect16& window = kept(Window);

    // The old picture goes before the box is resized, so a caller has to put the new one in after
    // this method, as ShowItem does.
    putImage(widget(ItemBox), nullptr);
    // The recorded size is the least the box can have: recorded at 200 wide, it becomes 260 for a
    // request of 260 and stays 200 for 150.
    const int itemW = std::max<int>(box.width, minWidth);
    const int itemH = std::max<int>(box.height, minHeight);
    setArea(ItemBox, rect(box.x, box.y, itemW, itemH));

    const bool hasText = !text.empty();
    GUI::Widget* textWidget = widget(Text);
    if (textWidget)
        textWidget->SetText(text);
    if (GUI::Widget* w = widget(TextWindow))
        w->SetVisible(hasText);

    // The box's growth is passed on so that the side margins stay as they were: a box going from
    // 200 to 260 takes a panel of 300 to 360 and a text window of 280 to 340.
    const int panelW = panel.width + (itemW - box.width);
    const int twW = textWindow.width - panel.width + panelW;
    const int textW = textArea.width - textWindow.width + twW;
    int textH = 0;
    int twH = 0;
    if (hasText) {
        // Laid out in a tall box so that the text's own height shows.
        constexpr int kTallEnough = 1000;
        setArea(Text, rect(textArea.x, textArea.y, textW, kTallEnough));
        if (textWidget) {
            // The height is read only once the final width is set and the widget has been updated
            // with no time passing.
            textWidget->SetText(text);
            textWidget->UpdateSelf(0);
            textH = dialog_widgets::textHeight(*textWidget);
        }
        twH = textWindow.height - textArea.height + textH;
    }
    setArea(TextWindow, rect(textWindow.x, textWindow.y + (itemH - box.height), twW, twH));
    setSize(TextWindowOverStyle, twW, twH);
    setArea(Text, rect(textArea.x, textArea.y, textW, textH));

    // With text, the panel grows by what the box and the text window gained. Without it, the panel
    // ends below the box by the margin that lay under the text window: panel 300 high, text window
    // at 200 and 80 high leave 20, so a box at 10 and 180 high gives 210.
    const int panelH = hasText ? panel.height + (itemH - box.height) + (twH - textWindow.height)
                               : box.y + itemH + (panel.height - textWindow.y - textWindow.height);
    setArea(Panel, rect(panel.x, panel.y, panelW, panelH));
    setSize(OverStyle, panelW, panelH);

    const u16 windowW = static_cast<u16>(window.width - panel.width + panelW);
    const u16 windowH = static_cast<u16>(window.height - panel.height + panelH);
    // Half the growth goes to the left and half upwards, which keeps the centre in place: at x
    // 100, widening from 300 to 360 gives x 70. The subtraction is done in int, so a window that
    // gets smaller moves the other way.
    setArea(Window, rect(window.x - (windowW - window.width) / 2, window.y - (windowH - window.height) / 2, windowW, windowH));
}

void CDialogPickEvidence::ShowItem(const aImage* image, const std::u16string& text)
{
    const int imageW = image ? image->width() : 0;
    const int imageH = image ? image->height() : 0;
    SetContent(imageW + kBoxMargin, imageH + kBoxMargin, text);
    GUI::Widget* box = widget(ItemBox);
    if (!box)
        return;
    putImage(box, image);
    const aRect16 area = box->GetArea();
    // The box is narrowed to the picture and centred in its former width: 260 wide with a picture
    // of 200 moves right by 30. The height is left alone.
    if (area.width > imageW)
        box->SetArea(rect(area.x + static_cast<int>((area.width - imageW) * 0.5f), area.y, imageW, area.height));
}

aRect16 CDialogPickEvidence::GetItemBoxRect() const
{
    const GUI::Widget* box = widget(ItemBox);
    if (!box)
        return aRect16{};
    aRect16 area = box->GetArea();
    const aRect16 window = GetRect();
    area.x = static_cast<i16>(area.x + window.x);
    area.y = static_cast<i16>(area.y + window.y);
    return area;
}

CDialogInvEvidenceInCluesRoom::CDialogInvEvidenceInCluesRoom(const CDialogServices& services)
    : CDialogPickEvidence(services, kWindowName)
{
}
