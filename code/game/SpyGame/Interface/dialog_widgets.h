// Small helpers of the dialogs that lay out widgets nested in their windows.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"

#include <cmath>
#include <string>

namespace dialog_widgets {

// The descendant of the parent by name (recursive), or null; a missing one is logged as the
// base dialog logs its own look-ups (quietly null when the parent itself is missing).
inline GUI::Widget* findIn(GUI::Widget* parent, const char* name, const char* window)
{
    if (!parent)
        return nullptr;
    GUI::Widget* widget = parent->GetChild(name, true);
    if (!widget)
        a_log("CDialogBase: widget '%s' not found in window '%s'!", name, window);
    return widget;
}

// The height of the widget's laid-out text, rounded to whole pixels; a widget that lays out no
// text keeps its own height.
inline int textHeight(GUI::Widget& widget)
{
    if (auto* text = dynamic_cast<GUI::StaticText*>(&widget))
        return static_cast<int>(text->GetTextHeight() + 0.5f);
    return widget.GetHeight();
}

inline aRect16 rect(int x, int y, int width, int height)
{
    return aRect16{static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(width), static_cast<u16>(height)};
}

// Lays the widget's text out on one line at the size, or smaller by as much as the widget's width
// (less the margin on each side) needs: a long name stands smaller in its box rather than wrapping
// out under it. Nothing for a widget that lays out no text, or without a size.
inline void fitOnOneLine(GUI::Widget* widget, float size, float margin = 0)
{
    auto* text = dynamic_cast<GUI::StaticText*>(widget);
    if (!text || size <= 0)
        return;
    text->SetWordWrap(false);
    text->SetFontSize(size);
    const float room = static_cast<float>(text->GetWidth()) - 2 * margin;
    const auto width = [text] {
        (void)text->GetTextHeight();  // lays it out
        return text->GetLayout().GetTextWidth();
    };
    if (width() <= room)
        return;
    // The width grows in step with the size, but the quotient may round a hair over the room.
    float fitted = size * room / width();
    text->SetFontSize(fitted);
    for (int step = 0; step < 16 && fitted > 0 && width() > room; ++step) {
        fitted = std::nextafter(fitted, 0.0f);
        text->SetFontSize(fitted);
    }
}

// Quietly nothing for a widget the script lacks.
inline void setVisible(GUI::Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

// Shows the image in the widget when it is a picture; null clears it.
inline void putImage(GUI::Widget* widget, const aImage* image)
{
    if (auto* picture = dynamic_cast<GUI::StaticImage*>(widget))
        picture->SetImage(image);
}

} // namespace dialog_widgets
