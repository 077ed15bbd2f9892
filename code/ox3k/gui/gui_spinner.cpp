// GUI::Spinner: a number stepped by two buttons and shown in an edit box.
#include "ox3k/gui/gui_spinner.h"

#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace GUI {

namespace {

// Initialize appends these to the spinner's own name to find its parts, so a spinner named Volume
// looks for Volume_auto_editbox.
constexpr const char* kEditboxSuffix = "_auto_editbox";
constexpr const char* kIncButtonSuffix = "_auto_incbtn";
constexpr const char* kDecButtonSuffix = "_auto_decbtn";

// Numbers are ASCII: any other character stops the reading as a non-digit would.
std::string narrowed(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    // A bare cast would keep just the low byte and turn U+0131 into the digit 1. A zero character
    // is replaced too, because it would end the C string early.
    for (char16_t c : text)
        out.push_back(c < 0x80 && c != 0 ? static_cast<char>(c) : '\x7f');
    return out;
}

// "%d": a decimal integer; numbers beyond int saturate rather than wrap.
float readDecimal(const std::string& text)
{
    const char* end = nullptr;
    const long long value = platform::parseLong(text.c_str(), &end, 10);
    // An end pointer that has not moved means no digits were read, so an empty box counts as 0.
    if (end == text.c_str())
        return 0;
    // As a float this maximum rounds up to 2147483648, one more than int holds. truncatedToInt
    // therefore has to catch it again on the way back.
    if (value > std::numeric_limits<int>::max())
        return static_cast<float>(std::numeric_limits<int>::max());
    if (value < std::numeric_limits<int>::min())
        return static_cast<float>(std::numeric_limits<int>::min());
    return static_cast<float>(value);
}

// "%x": an unsigned hexadecimal integer (an optional 0x and sign as sscanf takes them, a minus
// negating modulo 2^32); numbers beyond 32 bits saturate.
float readHexadecimal(const std::string& text)
{
    const char* end = nullptr;
    const long long value = platform::parseLong(text.c_str(), &end, 16);
    if (end == text.c_str())
        return 0;
    constexpr long long kMax = std::numeric_limits<u32>::max();
    // Too large a magnitude gives the same positive maximum for either sign. Smaller negatives
    // pass on to the cast: -1 becomes 4294967295.
    if (value > kMax || value < -kMax)
        return static_cast<float>(std::numeric_limits<u32>::max());
    return static_cast<float>(static_cast<u32>(value));
}

// "%f".
float readFloat(const std::string& text)
{
    const char* end = nullptr;
    const double value = platform::parseDouble(text.c_str(), &end);
    if (end == text.c_str())
        return 0;
    // The limits are tested while the number is still a double, since narrowing a value outside
    // float's range is undefined. Not-a-number fails both tests and stays not-a-number.
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Truncated towards zero, saturated to int (the stored value is clamped, but a subclass may
// widen the range).
int truncatedToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // 2147483648 is the first float above int's range, hence >=. The lower limit is itself a valid
    // int, hence the strict < below.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value < -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::u16string widened(const std::string& text)
{
    // Copies char by char without decoding, which is enough for the ASCII digits, signs and
    // letters that SetValueText produces.
    return std::u16string(text.begin(), text.end());
}

// Depth-first search by address. The widget pointer is compared and never dereferenced, so it may
// belong to a part that has already been deleted. The root itself does not count as a descendant.
bool isDescendant(const Widget& root, const Widget* widget)
{
    for (const Widget* child : root.GetChildren())
        if (child == widget || isDescendant(*child, widget))
            return true;
    return false;
}

} // namespace

// The value starts as not-a-number, which equals nothing, so the first SetValue always gets past
// its equality test and fills the edit box, even when it sets 0.
Spinner::Spinner(const std::string& name)
    : Widget(name)
    , m_value(std::numeric_limits<float>::quiet_NaN())
    , m_onIncButtonDown(bindMember(this, &Spinner::OnIncButtonDown))
    , m_onDecButtonDown(bindMember(this, &Spinner::OnDecButtonDown))
    , m_onEditboxTextChanged(bindMember(this, &Spinner::OnEditboxTextChanged))
{
    AddProperty("Minimum", &m_propMinimum);
    AddProperty("Maximum", &m_propMaximum);
    AddProperty("Value", &m_propValue);
    AddProperty("Step", &m_propStep);
    AddProperty("InputMode", &m_propInputMode);
    AddEvent("MinimumValueChanged");
    AddEvent("MaximumValueChanged");
    AddEvent("ValueChanged");
    AddEvent("StepChanged");
    AddEvent("InputModeChanged");
}

Spinner::~Spinner()
{
    // The parts outlive the binders by a moment (the widget's destructor deletes the children);
    // parts kept alive by their owner must not call a destroyed spinner.
    releaseParts();
}

// Takes the handlers off the parts still found below the spinner and forgets all three pointers.
// Both Initialize and the destructor use it.
void Spinner::releaseParts()
{
    const auto release = [this](Widget*& part, const char* event, Subscriber* subscriber) {
        if (part && isDescendant(*this, part))
            if (Event* e = part->GetEvent(event))
                e->Unsubscribe(subscriber);
        // Cleared even when the part was no longer in the tree, so a second call finds nothing to
        // do.
        part = nullptr;
    };
    release(m_editbox, "TextChanged", m_onEditboxTextChanged.get());
    release(m_incButton, "MouseDown", m_onIncButtonDown.get());
    release(m_decButton, "MouseDown", m_onDecButtonDown.get());
}

void Spinner::Initialize()
{
    Widget::Initialize();
    // Old subscriptions go before new ones are made. Otherwise a second Initialize would leave two
    // on a button, and one press would step twice.
    releaseParts();

    m_editbox = GetChild(GetName() + kEditboxSuffix, true);
    if (m_editbox)
        m_editbox->SubscribeEvent("TextChanged", m_onEditboxTextChanged.get());
    else
        a_log("Spinner::Initialize - Editbox for spinner '%s' not found", GetName().c_str());

    m_incButton = GetChild(GetName() + kIncButtonSuffix, true);
    if (m_incButton) {
        m_incButton->SetMouseAutoRepeat(true);
        m_incButton->SubscribeEvent("MouseDown", m_onIncButtonDown.get());
    } else {
        a_log("Spinner::Initialize - Increment button for spinner '%s' not found", GetName().c_str());
    }

    m_decButton = GetChild(GetName() + kDecButtonSuffix, true);
    if (m_decButton) {
        m_decButton->SetMouseAutoRepeat(true);
        m_decButton->SubscribeEvent("MouseDown", m_onDecButtonDown.get());
    } else {
        a_log("Spinner::Initialize - Decrement button for spinner '%s' not found", GetName().c_str());
    }
}

// With an edit box its text is the value and m_value is ignored. The result is not clamped: with a
// maximum of 100, a typed 500 is returned as 500. Without an edit box a value that was never set
// reads as the minimum.
float Spinner::GetValue()
{
    if (!m_editbox)
        return std::isnan(m_value) ? m_minimum : m_value;
    const std::string text = narrowed(m_editbox->GetText());
    switch (m_inputMode) {
    case ModeDecimal:
        return readDecimal(text);
    case ModeHexadecimal:
        return readHexadecimal(text);
    case ModeFloat:
        return readFloat(text);
    default:
        return 0;
    }
}

std::u16string Spinner::SetValueText()
{
    std::ostringstream out;
    // The classic locale keeps a point as the decimal sign and adds no digit grouping, whatever
    // the global locale is.
    out.imbue(std::locale::classic());
    switch (m_inputMode) {
    case ModeDecimal:
        out << truncatedToInt(m_value);
        break;
    case ModeHexadecimal:
        // Going through int and then u32 shows a negative number as its two's complement: -1
        // becomes FFFFFFFF.
        out << std::hex << std::uppercase << static_cast<u32>(truncatedToInt(m_value));
        break;
    case ModeFloat:
        // The stream's default of six significant digits applies, so 1234567 is shown as
        // 1.23457e+06, and GetValue later reads that rounded text.
        out << m_value;
        break;
    default:
        break;
    }
    return widened(out.str());
}

void Spinner::SetValue(float x)
{
    // Compared before clamping. With a maximum and current value of 100, a request for 105 still
    // rewrites the text and raises the event, while a request for 100 does neither.
    if (x == m_value)
        return;
    float v = x;
    // Not-a-number fails both range comparisons and so reaches the last branch, which turns it
    // into the minimum.
    if (x < m_minimum)
        v = m_minimum;
    else if (x > m_maximum)
        v = m_maximum;
    else if (std::isnan(x))
        v = m_minimum;
    // Must be stored before the text is set, because SetValueText formats m_value and not an
    // argument.
    m_value = v;
    if (m_editbox)
        m_editbox->SetText(SetValueText());
    WidgetEventArgs args = widgetArgs();
    OnValueChanged(args);
}

bool Spinner::OnIncButtonDown(const EventArgs&)
{
    // Steps from what the edit box shows, so typing 7 and pressing with a step of 1 gives 8.
    // SetValue does the clamping.
    SetValue(GetValue() + m_step);
    return true;
}

bool Spinner::OnDecButtonDown(const EventArgs&)
{
    SetValue(GetValue() - m_step);
    return true;
}

// Typing alone neither changes m_value nor raises ValueChanged. The text is read when GetValue is
// next called.
bool Spinner::OnEditboxTextChanged(const EventArgs&)
{
    return true;
}

void Spinner::OnMinimumValueChanged(WidgetEventArgs& args)
{
    LaunchEvent("MinimumValueChanged", args);
}

void Spinner::OnMaximumValueChanged(WidgetEventArgs& args)
{
    LaunchEvent("MaximumValueChanged", args);
}

// SetValue calls this last, so subscribers find both the stored value and the edit box text
// already updated.
void Spinner::OnValueChanged(WidgetEventArgs& args)
{
    LaunchEvent("ValueChanged", args);
}

void Spinner::OnStepChanged(WidgetEventArgs& args)
{
    LaunchEvent("StepChanged", args);
}

void Spinner::OnInputModeChanged(WidgetEventArgs& args)
{
    LaunchEvent("InputModeChanged", args);
}

} // namespace GUI
