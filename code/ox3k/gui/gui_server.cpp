// The GUI server's resources and script vocabulary: the root, the named fonts, regions, styles,
// templates and mouse cursors, and the sections of a GUI script turned into them and into
// widgets. Input dispatch is in gui_server_input.cpp.
#include "ox3k/gui/gui_server.h"

#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_cursor.h"
#include "ox3k/gui/gui_factory.h"
#include "ox3k/gui/gui_region.h"
#include "ox3k/gui/gui_style.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/gfx/a_graph_server.h"

#include <cstdio>

namespace GUI {

namespace {

// Names and words shorter than this are not widget names.
constexpr std::size_t kMinNameLength = 2;

// "<big>" passes, while "<>" fails for want of a name between the brackets. The length test comes
// first, so front() and back() never see an empty string.
bool isTemplateParameter(const std::string& token)
{
    return token.size() >= 3 && token.front() == '<' && token.back() == '>';
}

} // namespace

Server::Server(aEngine& engine)
    : aSingleton(this), m_engine(engine), m_input(engine.input())
{
    m_root = m_factory.NewWidget("Widget", "__root__");
    // The rest of the server uses m_root without a null check, so a factory that yields nothing is
    // answered with a plain Widget.
    if (!m_root)
        m_root = std::make_unique<Widget>("__root__");
    m_root->SetHost(this);
    aRect16 area{0, 0, 0, 0};
    // Without a graph server the root keeps its 0 by 0 area.
    if (const aGraphServer* graph = engine.graph())
        area.set(0, 0, graph->backBufferWidth(), graph->backBufferHeight());
    m_root->SetArea(area);
    // Top-level widgets are attached to m_currentWidget, so it must point at the root before the
    // first section opens.
    m_currentWidget = m_root.get();
}


Server::~Server()
{
    // The widgets hand their sounds back and clear focus and hover while they go, so the tree
    // goes first.
    m_root.reset();
    m_currentWidget = nullptr;
    m_fonts.clear();
    m_templates.clear();
    m_styles.clear();
    m_regions.clear();
    // This is a bare pointer to a cursor owned by m_mouseCursors, so it is dropped before its
    // owner is emptied.
    m_mouseCursor = nullptr;
    m_mouseCursors.clear();
}

// GetStyle casts the entries of m_styles back to Style without a check, so whatever is made here
// must remain a Style.
std::unique_ptr<PropertySet> Server::NewStyle()
{
    return std::make_unique<Style>(this);
}

// Walks the tree with its own stack instead of recursion. A parent is initialized before its
// children, and siblings run last to first because the stack is popped from the back. Children are
// read after Initialize, so those a widget adds there are visited too. The reset comes last and
// drops any focus or hover set on the way.
void Server::InitializeWidgets()
{
    std::vector<Widget*> stack{m_root.get()};
    while (!stack.empty()) {
        Widget* widget = stack.back();
        stack.pop_back();
        widget->Initialize();
        for (Widget* child : widget->GetChildren())
            stack.push_back(child);
    }
    resetInputState();
}

// Replays the pairs that sectionLine stored, in script order. The lookup happens when a widget
// header is opened, so a template must be defined before the first widget that names it. An
// unknown name is logged and leaves the properties as they were.
void Server::ApplyTemplate(const std::string& name, PropertySet& properties)
{
    const auto found = m_templates.find(name);
    if (found == m_templates.end()) {
        a_log("Server::ApplyTemplate - template '%s' not found", name.c_str());
        return;
    }
    for (const auto& [property, value] : found->second)
        properties.Set(property, value);
}

// The font stays owned by m_fonts, so the caller must neither delete the pointer nor use it after
// the server is gone.
aFont* Server::GetFont(const std::string& name)
{
    const auto found = m_fonts.find(name);
    if (found == m_fonts.end()) {
        a_log("Server::GetFont - font '%s' not found!", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

Region* Server::GetRegion(const std::string& name)
{
    const auto found = m_regions.find(name);
    if (found == m_regions.end()) {
        a_log("Server::GetRegion - region '%s' not found!", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

MouseCursor* Server::GetMouseCursor(const std::string& name)
{
    const auto found = m_mouseCursors.find(name);
    if (found == m_mouseCursors.end()) {
        a_log("Server::GetMouseCursor - mouse cursor '%s' not found!", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

Style* Server::GetStyle(const std::string& name)
{
    const auto found = m_styles.find(name);
    if (found == m_styles.end()) {
        a_log("Server::GetStyle - style '%s' not found!", name.c_str());
        return nullptr;
    }
    // Every entry was made by NewStyle.
    return static_cast<Style*>(found->second.get());
}

// A missing image manager and an unknown name end the same way, logged and null, so callers have a
// single case to handle.
aImage* Server::GetImage(const std::string& name)
{
    aImageManager* images = m_engine.images();
    aImage* image = images ? images->GetImage(name) : nullptr;
    if (!image)
        a_log("GUI::Server::GetImage - image \"%s\" not found!", name.c_str());
    return image;
}

const std::u16string* Server::FindText(const std::string& key) { return m_engine.locale().findString(key, std::string()); }

aGraphServer* Server::GetGraphServer() { return m_engine.graph(); }

// The named sound is only the source; the caller gets a clone of its own and hands it back through
// ReleaseSound. The result is null when the engine has no sound manager or the name is unknown.
aSound* Server::NewSound(const std::string& name)
{
    aSoundManager* sounds = m_engine.sounds();
    aSound* sound = sounds ? sounds->GetSound(name) : nullptr;
    if (!sound) {
        a_log("Server::NewSound - sound '%s' not found!", name.c_str());
        return nullptr;
    }
    // Kept through StopAll: stopping the game's sounds spares the GUI's.
    return sounds->CloneSound(sound, 1);
}

void Server::ReleaseSound(aSound* clone)
{
    if (aSoundManager* sounds = m_engine.sounds())
        sounds->ReleaseClone(clone);
}

void Server::GetRegionSize(const Region& region, u32& width, u32& height)
{
    width = static_cast<u32>(region.GetWidth());
    height = static_cast<u32>(region.GetHeight());
}

bool Server::RegionContains(const Region& region, u32 x, u32 y)
{
    return region.Contains(x, y);
}

// Skips tokens[0], the property's name, and puts one space between the rest: {"Text", "Hello",
// "world"} gives "Hello world". A name alone gives an empty value.
std::string Server::JoinTokens(const std::vector<std::string>& tokens)
{
    std::string value;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (i > 1)
            value += ' ';
        value += tokens[i];
    }
    return value;
}

void Server::beginScript(const std::string& path)
{
    a_log("GUI script '%s' parsing started", path.c_str());
    // A widget left open by an earlier script would otherwise become the parent of this script's
    // top-level widgets.
    m_currentWidget = m_root.get();
    // Sections a former script left open can never be closed now.
    m_parentStack.clear();
}

void Server::endScript(const std::string& path)
{
    a_log("GUI script '%s' parsing finished", path.c_str());
}

// The handle returned tells only the kind of section. Which style, cursor, template or widget is
// being filled is kept in the m_current members, which sectionLine and closeSection then use.
aScriptLoader::Handle Server::openSection(Handle parent, const std::vector<std::string>& header)
{
    if (header.empty())
        return SectionSkip;
    // Inside a widget every header is taken as a child widget, even one whose first word is
    // "style" or "template".
    if (parent == SectionWidget)
        return openWidget(header);
    // Font lists, region lists, styles, cursors and templates take no sections of their own. The
    // words below are looked up only under SectionSkip, which is also the value returned for a
    // refused section.
    if (parent != SectionSkip)
        return SectionSkip;

    const std::string& word = header[0];
    if (platform::asciiEqualNoCase(word, "fontlist"))
        return SectionFontList;
    if (platform::asciiEqualNoCase(word, "regionlist"))
        return SectionRegionList;
    if (platform::asciiEqualNoCase(word, "style")) {
        if (header.size() < 2) {
            a_log("Server - style name not specified in section header");
            return SectionSkip;
        }
        // The first definition wins: the repeated section is refused whole, so none of its lines
        // reach the existing style.
        if (m_styles.count(header[1])) {
            a_log("Server - style '%s' already exists", header[1].c_str());
            return SectionSkip;
        }
        std::unique_ptr<PropertySet> style = NewStyle();
        // The pointer is taken before the move below and remains good after it, since only
        // ownership passes to the map and the object stays where it is.
        m_currentStyle = style.get();
        m_currentStyle->BeginFillProperties();
        m_styles.emplace(header[1], std::move(style));
        return SectionStyle;
    }
    if (platform::asciiEqualNoCase(word, "cursor")) {
        if (header.size() < 2) {
            a_log("Server - mouse cursor name not specified in section header");
            return SectionSkip;
        }
        if (m_mouseCursors.count(header[1])) {
            a_log("Server - mouse cursor '%s' already exists", header[1].c_str());
            return SectionSkip;
        }
        // The callback captures this. That holds because the cursors live in m_mouseCursors and go
        // with the server.
        auto cursor = std::make_unique<MouseCursor>(m_input, [this](const std::string& image) -> const aImage* {
            return GetImage(image);
        });
        m_currentMouseCursor = cursor.get();
        m_currentMouseCursor->BeginFillProperties();
        m_mouseCursors.emplace(header[1], std::move(cursor));
        return SectionMouseCursor;
    }
    if (platform::asciiEqualNoCase(word, "template")) {
        if (header.size() < 2) {
            a_log("Server. Template name not specified section header");
            return SectionSkip;
        }
        if (m_templates.count(header[1])) {
            a_log("Server - template '%s' already exists", header[1].c_str());
            return SectionSkip;
        }
        // The entry is created at once, so the name is taken even if the section turns out to have
        // no lines.
        m_currentTemplate = &m_templates[header[1]];
        return SectionTemplate;
    }
    // Any other word is tried as a widget type, so a type named like one of the words above could
    // not be created at the top level.
    return openWidget(header);
}

// The name is optional. {"Button", "ok", "<big>"} makes "ok" with parameters from index 2;
// {"Button", "<big>"} gets an automatic name and its parameters start at index 1.
aScriptLoader::Handle Server::openWidget(const std::vector<std::string>& header)
{
    std::string name;
    std::size_t firstParameter = 2;
    if (header.size() < 2 || header[1].size() < kMinNameLength || header[1].front() == '<') {
        char automatic[32];
        // Pads to four digits, as in "auto0007", and grows beyond them if needed; 32 bytes hold
        // any int. The count is not restarted by beginScript, so widgets of different scripts do
        // not share an automatic name.
        std::snprintf(automatic, sizeof automatic, "auto%04d", m_unnamedCount++);
        name = automatic;
        firstParameter = 1;
    } else {
        name = header[1];
    }
    std::unique_ptr<Widget> created = m_factory.NewWidget(header[0], name);
    // Nothing has been pushed on m_parentStack yet, which matches closeSection popping nothing for
    // a skipped section.
    if (!created)
        return SectionSkip;
    created->SetHost(this);

    // From here the tree owns the widget: its parent's destruction deletes it.
    Widget* widget = created.release();
    // Remembers the enclosing widget so that closeSection can step back to it.
    m_parentStack.push_back(m_currentWidget);
    m_currentWidget->AddChild(widget);
    m_currentWidget = widget;
    widget->BeginFillProperties();
    // Templates are applied in header order and before the section's own lines, so a line in the
    // section sets its property after the template did.
    for (std::size_t i = firstParameter; i < header.size(); ++i) {
        const std::string& parameter = header[i];
        if (isTemplateParameter(parameter))
            ApplyTemplate(parameter.substr(1, parameter.size() - 2), *widget);
        else
            a_log("Server - invalid template parameter %d", static_cast<int>(i - firstParameter + 1));
    }
    return SectionWidget;
}

// Lines go to whatever is current for the kind of section. As closeSection restores the parent,
// lines that follow a nested widget reach the outer one again.
void Server::sectionLine(Handle section, const std::vector<std::string>& tokens)
{
    switch (section) {
    case SectionFontList:
        // A line needs a name and a file; tokens after the second are ignored.
        if (tokens.size() < 2)
            return;
        if (m_fonts.count(tokens[0])) {
            a_log("Server - font with name '%s' already exists", tokens[0].c_str());
            return;
        }
        if (aGraphServer* graph = m_engine.graph())
            m_fonts.emplace(tokens[0], std::make_unique<aFont>(*graph, tokens[1]));
        else
            a_log("Server - font '%s' needs a graph server", tokens[0].c_str());
        return;
    case SectionRegionList: {
        if (tokens.size() < 2)
            return;
        if (m_regions.count(tokens[0])) {
            a_log("Server - region with name '%s' already exists", tokens[0].c_str());
            return;
        }
        // Kept also when the file is refused: widgets naming it are then never hit.
        auto region = std::make_unique<Region>();
        region->LoadFromBitmap(tokens[1]);
        m_regions.emplace(tokens[0], std::move(region));
        return;
    }
    case SectionStyle:
    case SectionWidget:
    case SectionMouseCursor: {
        if (tokens.empty())
            return;
        // The cast gives the branches a common type; Widget* and the cursor's pointer have none by
        // themselves.
        PropertySet* target = section == SectionStyle ? m_currentStyle
            : section == SectionWidget                ? static_cast<PropertySet*>(m_currentWidget)
                                                      : m_currentMouseCursor;
        if (target)
            target->Set(tokens[0], JoinTokens(tokens));
        return;
    }
    case SectionTemplate:
        // The pair is stored as text and first meets a property set in ApplyTemplate.
        if (!tokens.empty() && m_currentTemplate)
            m_currentTemplate->emplace_back(tokens[0], JoinTokens(tokens));
        return;
    default:
        return;
    }
}

void Server::closeSection(Handle section)
{
    switch (section) {
    case SectionStyle:
        if (m_currentStyle)
            m_currentStyle->EndFillProperties();
        return;
    case SectionMouseCursor:
        if (m_currentMouseCursor)
            m_currentMouseCursor->EndFillProperties();
        return;
    case SectionWidget:
        // Must run before m_currentWidget moves on, or the parent would be finished in place of
        // the widget being closed.
        m_currentWidget->EndFillProperties();
        if (!m_parentStack.empty()) {
            m_currentWidget = m_parentStack.back();
            m_parentStack.pop_back();
        } else {
            // With no parent recorded the root becomes current, so m_currentWidget is never left
            // null.
            m_currentWidget = m_root.get();
        }
        return;
    default:
        return;
    }
}

} // namespace GUI

// The engine's accessors of the GUI: the engine's library sits below this one.
GUI::Server& aEngine::startGui()
{
    // A second call returns the running GUI. The deleter is supplied here, where GUI::Server is a
    // complete type.
    if (!m_gui)
        m_gui = GuiOwner(new GUI::Server(*this), [](GUI::Server* server) { delete server; });
    return *m_gui;
}

void aEngine::stopGui() { m_gui.reset(); }

// Asks the singleton and not m_gui, which is assigned only after the server's constructor has
// returned.
GUI::Server* aEngine::gui() const { return GUI::Server::getSingleton(); }
