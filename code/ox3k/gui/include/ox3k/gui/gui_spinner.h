// GUI::Spinner: a number entry made of three descendants that the script provides: an edit box
// that shows and holds the number (named after the spinner with "_auto_editbox"), and an
// increment and a decrement button ("_auto_incbtn", "_auto_decbtn") that add or subtract the step
// while held (the spinner switches their mouse auto-repeat on). The spinner itself draws nothing.
//
// A button press reads the number from the edit box's text, steps it, keeps it between the
// minimum and the maximum (0 and 100), writes it back as text and launches "ValueChanged".
// Typing into the edit box changes only its text; the next press reads it. A text that is no
// number reads as 0.
//
// Script properties Minimum, Maximum, Value, Step and InputMode may be named in scripts but are
// not converted: the range, the step (1) and the input mode (decimal) keep their defaults.
// Events, after the widget's: "MinimumValueChanged", "MaximumValueChanged", "ValueChanged",
// "StepChanged", "InputModeChanged"; only "ValueChanged" is ever launched.
//
// The parts are found in Initialize; a missing one is logged and the spinner works without it.
// Without the edit box the buttons step the stored value alone. The parts belong to the
// spinner's tree and must stay in it while the spinner lives; the spinner lets go of their
// events when it is destroyed or initialised again. Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <memory>
#include <string>

namespace GUI {

class Spinner : public Widget {
public:
    // Text forms of the number.
    enum InputMode { ModeDecimal = 0, ModeHexadecimal = 1, ModeFloat = 2 };

    explicit Spinner(const std::string& name);
    ~Spinner() override;

    const char* GetClassName() const override { return "Spinner"; }
    // True for "Spinner".
    bool IsKindOf(const std::string& className) const override { return className == "Spinner"; }
    // The widget's, then finds the parts and subscribes to them. Logs
    // "Spinner::Initialize - Editbox for spinner '<name>' not found",
    // "Spinner::Initialize - Increment button for spinner '<name>' not found" or
    // "Spinner::Initialize - Decrement button for spinner '<name>' not found" for a missing part.
    void Initialize() override;

    // The number in the edit box's text by the input mode: decimal ("%d"), hexadecimal ("%x",
    // unsigned) or floating point ("%f"); any other mode reads 0. Without an edit box, the stored
    // value (the minimum before any was set).
    virtual float GetValue();
    // The stored value as text by the input mode: decimal or capital hexadecimal of the value
    // truncated towards zero, or the value with six significant digits; any other mode: empty.
    virtual std::u16string SetValueText();
    // SetValue(GetValue() + step); handled.
    virtual bool OnIncButtonDown(const EventArgs& args);
    // SetValue(GetValue() - step); handled.
    virtual bool OnDecButtonDown(const EventArgs& args);
    // Typing changes only the text: handled, nothing else.
    virtual bool OnEditboxTextChanged(const EventArgs& args);
    // Each launches the event of its name.
    virtual void OnMinimumValueChanged(WidgetEventArgs& args);
    virtual void OnMaximumValueChanged(WidgetEventArgs& args);
    virtual void OnValueChanged(WidgetEventArgs& args);
    virtual void OnStepChanged(WidgetEventArgs& args);
    virtual void OnInputModeChanged(WidgetEventArgs& args);

    // Nothing when x equals the stored value (compared before clamping, so a press at the maximum
    // still rewrites the text and launches). Otherwise stores x kept between minimum and maximum
    // (a value that is not a number becomes the minimum), writes the text into the edit box
    // (launching its "TextChanged") and launches "ValueChanged".
    void SetValue(float x);

    float GetMinimum() const { return m_minimum; }
    float GetMaximum() const { return m_maximum; }
    float GetStep() const { return m_step; }
    int GetInputMode() const { return m_inputMode; }
    // The parts found by the last Initialize, or null.
    Widget* GetIncButton() const { return m_incButton; }
    Widget* GetDecButton() const { return m_decButton; }
    Widget* GetEditbox() const { return m_editbox; }

protected:
    Widget* m_incButton = nullptr;
    Widget* m_decButton = nullptr;
    // Only its text and its "TextChanged" are used, so any widget so named serves.
    Widget* m_editbox = nullptr;
    float m_minimum = 0;
    float m_maximum = 100;
    // Not a number until the first SetValue, so that the first press always writes the text.
    float m_value;
    float m_step = 1;
    int m_inputMode = ModeDecimal;

    Property m_propMinimum, m_propMaximum, m_propValue, m_propStep, m_propInputMode;

private:
    // Unsubscribes from the parts still in the spinner's tree and forgets all three.
    void releaseParts();

    // Kept for the spinner's life: the parts call them.
    std::unique_ptr<Subscriber> m_onIncButtonDown, m_onDecButtonDown, m_onEditboxTextChanged;
};

} // namespace GUI
