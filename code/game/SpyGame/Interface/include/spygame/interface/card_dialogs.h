// The play screen's card and evidence dialogs, closed by "Continue" (code 3), which Escape
// presses too.
//   CDialogInvCard ("InvCard", in the card screen CDialogInvCardInCluesRoom on
//   "InvCardInCluesRoom"): an evidence card picture in "InvCardArea", which takes the
//   picture's size; hiding the dialog lets the picture go.
//   CDialogPickEvidence ("InvEvidence", in the clue screen CDialogInvEvidenceInCluesRoom on
//   "InvEvidenceInCluesRoom"): a picked evidence item or a clue picture in a box with an
//   optional text under it. The window holds "panel" (with its frame "over_style", the box
//   "item_box" and "text_window", which holds its frame "text_window_over_style" and "text")
//   and "Continue". The whole layout grows around the box and the text from the areas the
//   script gave these widgets, and the window stays centred where the script put it.
// The owner fills them, shows them and polls them (dialog_base.h). Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <string>

class aImage;

class CDialogInvCard : public CDialogBase {
public:
    static constexpr const char* kWindowName = "InvCard";

    explicit CDialogInvCard(const CDialogServices& services);
    // Once only: the window, "BeginRender" -> 2, "Continue" -> 3, "InvCardArea".
    void Create() override;
    // When created, "InvCardArea" drops its picture; then the base Hide.
    void Hide() override;

    // The whole image in "InvCardArea", which takes its width and height where it stands.
    void SetCardImage(const aImage* image);

protected:
    CDialogInvCard(const CDialogServices& services, const char* window);

private:
    const char* m_windowName;
    GUI::Widget* m_cardArea = nullptr;
};

class CDialogInvCardInCluesRoom : public CDialogInvCard {
public:
    static constexpr const char* kWindowName = "InvCardInCluesRoom";
    explicit CDialogInvCardInCluesRoom(const CDialogServices& services);
};

class CDialogPickEvidence : public CDialogBase {
public:
    static constexpr const char* kWindowName = "InvEvidence";
    // The box is this much larger than the picture it shows, on both axes.
    static constexpr int kBoxMargin = 12;

    explicit CDialogPickEvidence(const CDialogServices& services);
    // When created, gives the seven laid-out widgets back the areas of the script.
    ~CDialogPickEvidence() override;

    // Once only: the window and its widgets, "BeginRender" -> 2, "Continue" -> 3; keeps the
    // areas of the window, item_box, panel, over_style, text_window, text_window_over_style
    // and text.
    void Create() override;

    // Lays the dialog out for a box of at least minWidth x minHeight (never smaller than the
    // script's) and the text under it: the panel and window grow by what the box and the text
    // need beyond the script's sizes; an empty text hides text_window and ends the panel at
    // the box's bottom plus the script's margin below the text window. The box shows nothing.
    void SetContent(int minWidth, int minHeight, const std::u16string& text);
    // SetContent for the image plus kBoxMargin, then the image in the box, which narrows to the
    // image's width and moves right to keep it centred.
    void ShowItem(const aImage* image, const std::u16string& text);
    // item_box's area moved by the window's position: where the owner draws the picked item.
    aRect16 GetItemBoxRect() const;

protected:
    CDialogPickEvidence(const CDialogServices& services, const char* window);

private:
    struct Kept {
        GUI::Widget* widget = nullptr;
        aRect16 area{};
    };
    // The laid-out widgets, in the order their areas are kept.
    enum { Window, ItemBox, Panel, OverStyle, TextWindow, TextWindowOverStyle, Text, KeptCount };

    const aRect16& kept(int which) const { return m_kept[which].area; }
    GUI::Widget* widget(int which) const { return m_kept[which].widget; }

    const char* m_windowName;
    Kept m_kept[KeptCount];
};

class CDialogInvEvidenceInCluesRoom : public CDialogPickEvidence {
public:
    static constexpr const char* kWindowName = "InvEvidenceInCluesRoom";
    explicit CDialogInvEvidenceInCluesRoom(const CDialogServices& services);
};
