/*
 * Runs the loading screen, from its images and layout to the bar that follows the hub's progress.
 * m_state decides what each call may do: Init makes the loader ready, Show fills in and reveals
 * the window, Start has the hub weigh its tasks, and each Update then runs one loading step until
 * the hub is done. A call to Init, Show or Start in the wrong state returns without effect.
 * Widgets the layout lacks are skipped, so loading goes on without them.
 */
#include "spygame/base/res_loader.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_format_wide.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/res_manager.h"

#include <cstdarg>
#include <string>

namespace {

constexpr const char* kImageGroup = "LoadingScreen";

// One conversion formatted on its own, so its argument always matches it.
std::u16string formatOne(const char16_t* format, ...)
{
    char16_t buffer[CResLoader::kTitleCapacity];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = a_format_wide(buffer, CResLoader::kTitleCapacity, format, args);
    va_end(args);
    return std::u16string(buffer, length);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

void showChild(GUI::Widget& window, const char* name, bool visible)
{
    if (GUI::Widget* child = window.GetChild(name, false))
        child->SetVisible(visible);
}

} // namespace

// The first integer conversion takes the number and the first string conversion the name, in
// either order; later or unknown ones stay as text. With 7 and "Fog", "No. %03d: %s" gives "No.
// 007: Fog".
std::u16string CResLoader::FormatInvestigationTitle(std::u16string_view text, int number, std::u16string_view name)
{
    // A view need not end in a 0, which %s relies on, hence the copy.
    const std::u16string nameText(name);
    bool numberUsed = false, nameUsed = false;
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size() && out.size() < kTitleCapacity) {
        if (text[i] != u'%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // %[flags][width][.precision][length]conversion; the length is dropped, as the
        // argument's type is ours to choose.
        std::size_t j = i + 1;
        std::u16string spec = u"%";
        while (j < text.size() && std::u16string_view(u"-+ #0").find(text[j]) != std::u16string_view::npos)
            spec += text[j++];
        while (j < text.size() && isDigit(text[j]))
            spec += text[j++];
        if (j < text.size() && text[j] == u'.') {
            spec += text[j++];
            while (j < text.size() && isDigit(text[j]))
                spec += text[j++];
        }
        if (text.substr(j, 3) == u"I64")
            j += 3;
        else
            while (j < text.size() && std::u16string_view(u"hlLw").find(text[j]) != std::u16string_view::npos)
                ++j;
        // A text that ends inside a conversion gives 0 here, which matches neither branch, so its
        // '%' is copied as text.
        const char16_t conversion = j < text.size() ? text[j] : u'\0';
        if (!numberUsed && std::u16string_view(u"diuoxX").find(conversion) != std::u16string_view::npos) {
            spec += conversion;
            out += formatOne(spec.c_str(), number);
            numberUsed = true;
            i = j + 1;
        } else if (!nameUsed && (conversion == u's' || conversion == u'S')) {
            spec += u's';
            out += formatOne(spec.c_str(), nameText.c_str());
            nameUsed = true;
            i = j + 1;
        } else {
            out += text[i++];  // the '%' as text; what follows is copied as text too
        }
    }
    // The loop checks the size only before each piece, so a formatted one can overshoot. The cut
    // must not leave the first half of a surrogate pair at the end.
    if (out.size() >= kTitleCapacity) {
        out.resize(kTitleCapacity - 1);
        if (out.back() >= 0xD800 && out.back() <= 0xDBFF)
            out.pop_back();
    }
    return out;
}

CResLoader::CResLoader() : aSingleton(this) {}

CResLoader::~CResLoader() = default;

void CResLoader::Init(CResManager& hub, GUI::Server& gui)
{
    if (m_state != StateConstructed)
        return;
    m_hub = &hub;
    m_gui = &gui;
    if (aImageManager* images = hub.GetImageManager()) {
        // Clearing first drops image tasks queued earlier, so only the screen's own lists load
        // here; clearing again keeps them out of the weights Start collects.
        images->ClearTasks();
        images->AddListToTask("images:LoadingScreen/_images.list", kImageGroup);
        images->AddListToTask("language:Images/LoadingScreen/_images.list", kImageGroup);
        images->LoadAllTasks();
        images->ClearTasks();
    }
    gui.load("gui:LoadingScreen.agui");
    gui.InitializeWidgets();
    m_window = gui.GetRoot()->GetChild("LoadingScreen", true);
    if (m_window) {
        m_bar = m_window->GetChild("ProgressBar", true);
        m_inlay = m_window->GetChild("ColoredInlay", true);
        // The full bar's area, kept because Show and Update both change the widget's own width.
        if (m_bar)
            m_barArea = m_bar->GetArea();
        m_window->SetVisible(false);
    }
    m_state = StateReady;
}

// The named text wins over the numbered one: for 3 and "fog", "inv_name_fog" is tried first, then
// "inv_name_3".
std::u16string CResLoader::InvestigationName(const CResManager& hub, int number, std::string_view name)
{
    if (!name.empty()) {
        if (const std::u16string* own = hub.GetTextTable().findString("inv_name_" + std::string(name)))
            return *own;
    }
    return hub.GetString("inv_name_" + std::to_string(number));
}

void CResLoader::Show(int investigation, std::string_view name)
{
    // StateDone is accepted too, so a new screen can follow a finished loading without another
    // Update.
    if (m_state != StateReady && m_state != StateDone)
        return;
    const bool forInvestigation = investigation != kNoInvestigation;
    if (m_window) {
        showChild(*m_window, "LoadInvText", forInvestigation);
        showChild(*m_window, "InvNumberFrame", forInvestigation);
        showChild(*m_window, "LoadMenu", !forInvestigation);
        showChild(*m_window, "LoadMenuBlood", !forInvestigation);
    }
    if (m_bar)
        m_bar->SetSize(0, m_bar->GetArea().height);
    if (forInvestigation && m_window) {
        if (GUI::Widget* title = m_window->GetChild("InvNumber", true)) {
            title->SetFont(m_gui->GetFont("blair"));
            const std::u16string text = m_hub->GetString("inv_load_nomer");
            title->SetText(FormatInvestigationTitle(text, investigation, InvestigationName(*m_hub, investigation, name)));
            // Laid out now: nothing updates the GUI while an investigation loads, and a text
            // not laid out draws nothing.
            title->UpdateSelf(0);
        }
    }
    if (m_window)
        m_window->SetVisible(true);
    if (m_inlay)
        m_inlay->SetAlpha(0);
    m_state = StateShown;
}

// Tasks must be queued before this call, as the hub totals their weights here and progress is
// measured against that total.
void CResLoader::Start()
{
    if (m_state != StateShown)
        return;
    m_hub->PrepareLoading();
    m_state = StateLoading;
}

// StateDone is returned by the call that finishes the loading; the next call moves on to
// StateReady.
int CResLoader::Update(float /*dt*/)
{
    if (m_state == StateLoading) {
        m_hub->LoadStep();
        const float progress = m_hub->GetProgress();
        if (m_bar) {
            aRect16 area = m_barArea;
            // Scaled from the full width each time, so rounding never adds up: 301 at 0.5 gives
            // 150.5, rounded to 151.
            area.width = static_cast<u16>(static_cast<int>(static_cast<float>(m_barArea.width) * progress + 0.5f));
            m_bar->SetArea(area);
        }
        if (m_inlay)
            m_inlay->SetAlpha(progress);
        // Checked after the bar is set, so the last step still draws it full.
        if (m_hub->IsLoadingDone())
            m_state = StateDone;
        return m_state;
    }
    if (m_state == StateDone) {
        m_state = StateReady;
        return m_state;
    }
    return m_state;
}

float CResLoader::GetProgress() const
{
    // The hub reports 1 when nothing is weighed, so outside a loading it is not asked.
    return m_state == StateLoading || m_state == StateDone ? m_hub->GetProgress() : 0.0f;
}

void CResLoader::Render()
{
    if (m_window && (m_state == StateShown || m_state == StateLoading || m_state == StateDone))
        m_window->Render();
}
