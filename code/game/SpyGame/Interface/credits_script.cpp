/*
 * Turns a credits script into an ordered list of blocks, each holding its elements, a copy of the
 * layout settings and its own trajectory. Parse reads the bytes and hands them to ParseText, which
 * first collects fonts, trajectory prototypes and styles by name, then runs the pairs of [Main] in
 * order through AddCommand. Those commands work on running state (properties, settings, current
 * trajectory, open block) that stays in force until changed, so a line affects what follows it.
 * AddElement fills the open block and CloseBlock freezes it into the list. Bad lines are logged
 * and skipped.
 */
#include "spygame/interface/credits_script.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace {

// Numbers read from the script: in the C locale whatever the process's locale, finite, and of a
// size the credits can place and time without overflowing (a million pixels or seconds).
constexpr float kLargestNumber = 1e6f;

// Returns text.size() when nothing but blanks is left, so callers can still form a valid end
// pointer from the result.
std::size_t SkipBlanks(const std::string& text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// The leading decimal number at `at` (blanks before it skipped); at moves past it.
bool ReadFloatAt(const std::string& text, std::size_t& at, float& out)
{
    at = SkipBlanks(text, at);
    // from_chars takes a leading minus but not a plus, so the plus is stepped over by hand.
    if (at < text.size() && text[at] == '+')
        ++at;
    float value = 0;
    const char* const first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", hence the isfinite test. On failure out keeps its
    // value, which callers rely on for their defaults, though at may already have moved past
    // blanks and a plus.
    if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > kLargestNumber)
        return false;
    at += static_cast<std::size_t>(end - first);
    out = value;
    return true;
}

// The integer twin of ReadFloatAt. A number too big for int fails, and reading stops at the first
// character that is no digit: "3.7" gives 3 and leaves at on the dot.
bool ReadIntAt(const std::string& text, std::size_t& at, int& out)
{
    at = SkipBlanks(text, at);
    if (at < text.size() && text[at] == '+')
        ++at;
    int value = 0;
    const char* const first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, 10);
    if (error != std::errc())
        return false;
    at += static_cast<std::size_t>(end - first);
    out = value;
    return true;
}

// Text after the number is ignored, so "2.5 sec" gives 2.5. A failed read leaves out as it was.
bool LeadingFloat(const std::string& text, float& out)
{
    std::size_t at = 0;
    return ReadFloatAt(text, at, out);
}

bool LeadingInt(const std::string& text, int& out)
{
    std::size_t at = 0;
    return ReadIntAt(text, at, out);
}

// Writes both numbers or neither. Only blanks separate them: "10 20" works, while "10,20" fails
// because the second read starts on the comma.
bool TwoFloats(const std::string& text, float& a, float& b)
{
    std::size_t at = 0;
    float first = 0, second = 0;
    if (!ReadFloatAt(text, at, first) || !ReadFloatAt(text, at, second))
        return false;
    a = first;
    b = second;
    return true;
}

bool FourInts(const std::string& text, int (&out)[4])
{
    std::size_t at = 0;
    int values[4] = {};
    for (int& value : values) {
        if (!ReadIntAt(text, at, value) || std::abs(value) > static_cast<int>(kLargestNumber))
            return false;
    }
    // Copied only once all four have been read, so a bad fourth number cannot leave the caller
    // with half a vector.
    std::copy(values, values + 4, out);
    return true;
}

// An ARGB colour in hexadecimal, "0x" allowed, at most eight digits.
bool HexColor(const std::string& text, u32& out)
{
    std::size_t at = SkipBlanks(text, 0);
    // from_chars does not know the prefix: it would read "0x80FF0000" as 0 and stop at the x.
    // Without alpha digits the alpha is zero, as "FF0000" gives 0x00FF0000.
    if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0)
        at += 2;
    u32 value = 0;
    const char* const first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, 16);
    // Nine significant digits overflow the 32 bits and are refused here, not cut short.
    if (error != std::errc())
        return false;
    out = value;
    return true;
}

const std::string* FindProperty(const UC::PropertyMap& properties, const char* name)
{
    const auto it = properties.find(name);
    return it == properties.end() ? nullptr : &it->second;
}

// The line of each key of each section, and of each section's header, found by walking the
// script's lines by the ini reader's own rules. Only the script's own lines are known: when an
// included file adds sections or keys the shapes differ and no line numbers are given (0).
struct LineIndex {
    // Both lists run parallel to the reader's sections: headers[s] is the line of section s,
    // keys[s][k] that of its pair k.
    std::vector<int> headers;
    std::vector<std::vector<int>> keys;

    static LineIndex Build(const char* text, u32 length)
    {
        LineIndex index;
        // Pairs before the first header belong to no section. They are left out, and keys.back()
        // is not called on an empty list.
        bool opened = false;
        int number = 1;
        std::size_t p = 0;
        while (p < length) {
            const std::size_t start = p;
            while (p < length && text[p] != '\r' && text[p] != '\n')
                ++p;
            std::string line(text + start, p - start);
            // Cuts the line at its first NUL. Without one, find gives npos and min keeps the full
            // length.
            line.resize(std::min(line.find('\0'), line.size()));
            // Saved before the breaks are consumed, because number then moves on to the next line
            // that has text.
            const int lineNumber = number;
            // Every break counts as a line, but a CR LF pair as one.
            while (p < length && (text[p] == '\r' || text[p] == '\n')) {
                if (text[p] == '\n' || p + 1 >= length || text[p + 1] != '\n')
                    ++number;
                ++p;
            }
            const std::size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || line[first] == ';' || line.compare(first, 8, "#include") == 0)
                continue;
            if (line[first] == '[') {
                opened = true;
                index.headers.push_back(lineNumber);
                index.keys.emplace_back();
            } else if (opened) {
                index.keys.back().push_back(lineNumber);
            }
        }
        return index;
    }

    // Compares the number of sections and of pairs in each, not their names. That is enough to
    // make every index taken from the reader's sections valid in headers and keys.
    bool Matches(const aOptionsFile& file) const
    {
        const auto& sections = file.sections();
        if (sections.size() != keys.size())
            return false;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (sections[i].keys.size() != keys[i].size())
                return false;
        }
        return true;
    }
};

} // namespace

// ----- elements -----------------------------------------------------------------------------

namespace UC {

// The cast drops the fraction: a width of 10.9 is reported as 10.
int ElementBase::GetWidth() const
{
    float width = 0, height = 0;
    GetSize(width, height);
    return static_cast<int>(width);
}

int ElementBase::GetHeight() const
{
    float width = 0, height = 0;
    GetSize(width, height);
    return static_cast<int>(height);
}

void ElementBase::Update(float) {}
void ElementBase::OnStart() {}
void ElementBase::SetSize(float, float) {}

void ElementBase::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void ElementBase::SetAngle(float a) { angle = a; }
void ElementBase::SetColor(u32 argb) { color = argb; }

// Starts from opaque white and no rotation, which stay when the property is absent or unreadable.
// The base values are kept apart from color and angle, so SetColor and SetAngle do not lose what
// the script asked for.
void ElementBase::InitColorAndAngle(const PropertyMap& properties)
{
    baseColor = 0xFFFFFFFF;
    if (const std::string* text = FindProperty(properties, "Color"))
        HexColor(*text, baseColor);
    baseAngle = 0;
    if (const std::string* text = FindProperty(properties, "Angle"))
        LeadingFloat(*text, baseAngle);
    color = baseColor;
    angle = baseAngle;
}

// Copies what it needs from the properties, so later property lines do not touch this image. It
// always returns true: whatever GetImage gives is stored as it is, and AddElement keeps the
// element.
bool ElementImage::Init(const std::string& argument, const PropertyMap& properties)
{
    InitColorAndAngle(properties);
    scaleX = scaleY = 1;
    if (const std::string* text = FindProperty(properties, "ImageSize"))
        TwoFloats(*text, scaleX, scaleY);
    const std::string* group = FindProperty(properties, "ImageGroup");
    m_image = m_images.GetImage(argument, group ? *group : std::string());
    return true;
}

// Fails when the Font property is absent or names no loaded font, and AddElement then drops the
// element. An unreadable FontSize leaves the size at 1.
bool ElementText::Init(const std::string& argument, const PropertyMap& properties)
{
    InitColorAndAngle(properties);
    fontSize = 1;
    if (const std::string* text = FindProperty(properties, "FontSize"))
        LeadingFloat(*text, fontSize);
    const std::string* name = FindProperty(properties, "Font");
    const auto font = name ? m_fonts.find(*name) : m_fonts.end();
    if (font == m_fonts.end() || !font->second)
        return false;
    // A plain pointer into the font table, which keeps ownership: the font must stay in the table
    // for as long as this element uses it.
    m_font = font->second.get();
    m_text = m_texts.getString(argument);
    return true;
}

// ----- trajectories: reading ----------------------------------------------------------------

void TrajectoryBase::SetBlockSize(int width, int height)
{
    blockWidth = width;
    blockHeight = height;
}

void TrajectoryBase::TransformSize(float&, float&) const {}

namespace {

// A number key of the trajectory's section: absent and required, the ini reader's own log line
// and 0; absent and optional, the fallback; present but not a number, reported and 0 or the
// fallback.
float ReadFloatKey(const aOptionsFile& file, const SectionReporter& report, const char* key, bool required, float fallback)
{
    if (!file.isKeyExist(key)) {
        if (required)
            (void)file.getKey(key);
        return fallback;
    }
    // Starts at the fallback because LeadingFloat writes nothing on failure, so a malformed value
    // ends as the fallback too.
    float value = fallback;
    if (!LeadingFloat(file.getKey(key), value))
        report.Malformed(key, std::string(key) + " expects a number");
    return value;
}

} // namespace

// A full copy, so overrides from [Main] change only the current trajectory and the named prototype
// can be used again with its own values.
std::unique_ptr<TrajectoryBase> TrCurve::Clone() const { return std::make_unique<TrCurve>(*this); }

// Curve wins when both Curve and Vector are given; with neither, the path stays empty. A bad value
// is reported and replaced by its default, and the rest of the section is still read.
void TrCurve::Load(const aOptionsFile& file, const SectionReporter& report)
{
    path.clear();
    if (file.isKeyExist("Curve")) {
        const std::string name = file.getKey("Curve");
        if (!path.load(name))
            a_log("UC::TrCurve: trajectory '%s' not found!", name.c_str());
    } else if (file.isKeyExist("Vector")) {
        int points[4] = {};
        if (FourInts(file.getKey("Vector"), points)) {
            // The four integers are two end points: "0 480 0 -100" makes a straight line from (0,
            // 480) to (0, -100).
            path.setType(aTrajectory::Polyline);
            path.addNode(static_cast<float>(points[0]), static_cast<float>(points[1]));
            path.addNode(static_cast<float>(points[2]), static_cast<float>(points[3]));
        } else {
            report.Malformed("Vector", "Vector expects four integers x1 y1 x2 y2");
        }
    }
    speed = ReadFloatKey(file, report, "Speed", true, 0);
    interval = ReadFloatKey(file, report, "Interval", false, 1);
    intervalAsPix = false;
    if (file.isKeyExist("IntervalAsPix")) {
        int value = 0;
        if (LeadingInt(file.getKey("IntervalAsPix"), value))
            intervalAsPix = value != 0;
        else
            report.Malformed("IntervalAsPix", "IntervalAsPix expects an integer");
    }
}

// Applies one override from [Main] to the current trajectory. Unlike Load, an unreadable value
// leaves the earlier one in force, and the result tells AddCommand which message to log.
ParamResult TrCurve::SetParam(const std::string& key, const std::string& value)
{
    if (key == "Curve") {
        path.load(value);
        return ParamResult::Set;
    }
    if (key == "Vector") {
        int points[4] = {};
        if (!FourInts(value, points))
            return ParamResult::BadValue;
        path.clear();
        path.addNode(static_cast<float>(points[0]), static_cast<float>(points[1]));
        path.addNode(static_cast<float>(points[2]), static_cast<float>(points[3]));
        return ParamResult::Set;
    }
    if (key == "Speed")
        return LeadingFloat(value, speed) ? ParamResult::Set : ParamResult::BadValue;
    if (key == "Interval")
        return LeadingFloat(value, interval) ? ParamResult::Set : ParamResult::BadValue;
    if (key == "IntervalAsPix") {
        int number = 0;
        if (!LeadingInt(value, number))
            return ParamResult::BadValue;
        intervalAsPix = number != 0;
        return ParamResult::Set;
    }
    return ParamResult::UnknownKey;
}

std::unique_ptr<TrajectoryBase> TrGhostCurve::Clone() const { return std::make_unique<TrGhostCurve>(*this); }

std::unique_ptr<TrajectoryBase> TrPos::Clone() const { return std::make_unique<TrPos>(*this); }

void TrPos::Load(const aOptionsFile& file, const SectionReporter& report)
{
    // An absent Position is asked for all the same, to get the ini reader's own log line; posX and
    // posY then keep the values they had.
    if (!file.isKeyExist("Position"))
        (void)file.getKey("Position");
    else if (!TwoFloats(file.getKey("Position"), posX, posY))
        report.Malformed("Position", "Position expects two numbers x y");
    fadeUpTime = ReadFloatKey(file, report, "FadeUpTime", true, 0);
    fadeDnTime = ReadFloatKey(file, report, "FadeDnTime", true, 0);
    periodShow = ReadFloatKey(file, report, "PeriodShow", true, 0);
    periodAfterDn = ReadFloatKey(file, report, "PeriodAfterDn", true, 0);
}

ParamResult TrPos::SetParam(const std::string& key, const std::string& value)
{
    if (key == "Position")
        return TwoFloats(value, posX, posY) ? ParamResult::Set : ParamResult::BadValue;
    // Picks the field by key so that the four times share one read below. A null target means the
    // key is none of them.
    float* const target = key == "FadeUpTime" ? &fadeUpTime
        : key == "FadeDnTime"                 ? &fadeDnTime
        : key == "PeriodShow"                 ? &periodShow
        : key == "PeriodAfterDn"              ? &periodAfterDn
                                              : nullptr;
    if (!target)
        return ParamResult::UnknownKey;
    return LeadingFloat(value, *target) ? ParamResult::Set : ParamResult::BadValue;
}

} // namespace UC

// ----- the server: building the timeline ----------------------------------------------------

// Reports a trajectory section's bad keys by their lines.
class UCServer::Reporter final : public UC::SectionReporter {
public:
    Reporter(const UCServer& server, const aOptionsFile::Section& section, const std::vector<int>* lines)
        : m_server(server), m_section(section), m_lines(lines)
    {
    }
    void Malformed(const std::string& key, const std::string& what) const override { m_server.Malformed(LineOf(key), what); }
    // The line of the key's first pair (the one the reader reads), 0 when unknown.
    int LineOf(const std::string& key) const
    {
        // The position of the pair in the section is also its position in m_lines, which holds
        // because ParseText passes a list only after Matches has agreed. A null list means the
        // lines are unknown.
        for (std::size_t i = 0; i < m_section.keys.size(); ++i) {
            if (m_section.keys[i].first == key)
                return m_lines ? (*m_lines)[i] : 0;
        }
        return 0;
    }

private:
    // Borrowed, not copied: a Reporter must not outlive the server, the section or the line index.
    // ParseText makes a new one for each section it visits.
    const UCServer& m_server;
    const aOptionsFile::Section& m_section;
    const std::vector<int>* m_lines;
};

// Reset also fills the command table, without which AddCommand would take every name for a
// property.
UCServer::UCServer(aImageManager& images, aLocaleServer& texts) : m_images(images), m_texts(texts)
{
    Reset();
}

UCServer::UCServer(const std::string& scriptPath, aImageManager& images, aLocaleServer& texts)
    : UCServer(images, texts)
{
    Parse(scriptPath);
}

UCServer::~UCServer() = default;

// Drops everything a script has built, so that a second parse does not mix with the first. The
// image manager and string table belong to the caller and stay as they are.
void UCServer::Reset()
{
    m_settings = UC::BlockSettings();
    m_current.reset();
    m_properties.clear();
    m_fonts.clear();
    m_trajectories.clear();
    m_styles.clear();
    m_labels.clear();
    m_blocks.clear();
    m_open.reset();
    m_inBlock = false;
    m_applying.clear();
    // The position in this table is the code that AddCommand switches on: "Image" is 0,
    // "BlockVert" 5, "BlendMode" 15. A new name goes at the end, with kCommandCount and the switch
    // changed to match.
    static const char* const kCommands[kCommandCount] = {"Image", "Text", "FogText", "Style", "Trajectory", "BlockVert",
        "BlockHor", "BlockEnd", "Label", "StartFromLabel", "StartTime", "AlignH", "AlignV", "Interval", "IntervalAsPix",
        "BlendMode"};
    m_commands.clear();
    for (int code = 0; code < kCommandCount; ++code)
        m_commands[kCommands[code]] = code;
}

void UCServer::Parse(const std::string& scriptPath)
{
    u32 size = 0;
    const std::unique_ptr<u8[]> bytes = file_readFullAndMalloc(scriptPath, &size);
    if (!bytes) {
        // ParseText is not reached on this path, so the earlier timeline is cleared here. The name
        // is set afterwards for the log.
        Reset();
        m_name = scriptPath;
        // A file that is there but empty is read without a word of the file layer.
        if (file_isExist(scriptPath))
            a_log("UC: '%s' is empty; there are no credits", m_name.c_str());
        return;
    }
    ParseText(reinterpret_cast<const char*>(bytes.get()), size, scriptPath);
}

void UCServer::ParseText(const char* text, u32 length, const std::string& name)
{
    Reset();
    m_name = name;
    aOptionsFile file;
    file.loadText(text, length, name);
    LineIndex index = LineIndex::Build(text, length);
    const bool known = index.Matches(file);
    const auto& sections = file.sections();
    // The index is touched only when its shape matches the reader's; otherwise each line is given
    // as 0.
    const auto keyLine = [&](std::size_t section, std::size_t key) { return known ? index.keys[section][key] : 0; };
    const auto headerLine = [&](std::size_t section) { return known ? index.headers[section] : 0; };

    // Loaded before [Main] runs, because a Text element fetches its string as soon as it is made.
    const std::string table = file.getValue("Loc", "File");
    if (!table.empty())
        m_texts.loadFile(table);

    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (sections[s].name != "Fonts")
            continue;
        // The first [Fonts] only, as the ini reader's look-ups read.
        for (std::size_t k = 0; k < sections[s].keys.size(); ++k) {
            const auto& [fontName, description] = sections[s].keys[k];
            if (description.empty()) {
                Malformed(keyLine(s, k), "font '" + fontName + "' needs a font description");
                continue;
            }
            // A font name given twice keeps the later description.
            m_fonts[fontName] = std::make_unique<aFont>(m_images.graphServer(), description);
        }
        break;
    }

    std::size_t s = 0;
    // s moves in step with the reader's cursor: isKeyExist and getKey look at the section under
    // the cursor, while sections[s] gives the same one by index. Both advance in the loop header,
    // so a continue keeps them together.
    for (file.firstSection(); !file.isSectionsEnd(); file.nextSection(), ++s) {
        const aOptionsFile::Section& section = sections[s];
        const Reporter report(*this, section, known ? &index.keys[s] : nullptr);
        if (section.name == "Trajectory") {
            if (!file.isKeyExist("Name")) {
                Malformed(headerLine(s), "a [Trajectory] needs a Name");
                continue;
            }
            const std::string trajectoryName = file.getKey("Name");
            const std::string kind = file.isKeyExist("Class") ? file.getKey("Class") : std::string();
            std::unique_ptr<UC::TrajectoryBase> trajectory;
            if (kind == "Curve")
                trajectory = std::make_unique<UC::TrCurve>();
            else if (kind == "GhostCurve")
                trajectory = std::make_unique<UC::TrGhostCurve>();
            else if (kind == "Position")
                trajectory = std::make_unique<UC::TrPos>();
            if (!trajectory) {
                // A wrong Class is reported at its own line. An absent one has no line, so the
                // section's header stands in.
                const int line = file.isKeyExist("Class") ? report.LineOf("Class") : headerLine(s);
                Malformed(line, "trajectory '" + trajectoryName + "' needs a Class of Curve, GhostCurve or Position");
                continue;
            }
            trajectory->Load(file, report);
            // A later [Trajectory] of the same Name replaces the earlier one.
            m_trajectories[trajectoryName] = std::move(trajectory);
        } else if (section.name == "Style") {
            if (!file.isKeyExist("Name")) {
                Malformed(headerLine(s), "a [Style] needs a Name");
                continue;
            }
            Style style;
            for (std::size_t k = 0; k < section.keys.size(); ++k) {
                // Each value is stored with its line, so an error found when the style is applied
                // points into the [Style] section and not at the command that applied it. A
                // repeated key keeps its last value.
                if (section.keys[k].first != "Name")
                    style[section.keys[k].first] = {section.keys[k].second, keyLine(s, k)};
            }
            m_styles[file.getKey("Name")] = std::move(style);
        }
    }

    m_current.reset();
    m_inBlock = false;
    m_open = std::make_unique<UC::Block>();
    bool hasMain = false;
    // Run last, so [Main] can use fonts, styles and trajectories defined below it in the script.
    // Only the first [Main] counts.
    for (s = 0; s < sections.size(); ++s) {
        if (sections[s].name != "Main")
            continue;
        hasMain = true;
        for (std::size_t k = 0; k < sections[s].keys.size(); ++k)
            AddCommand(sections[s].keys[k].first, sections[s].keys[k].second, keyLine(s, k));
        break;
    }
    if (!hasMain)
        a_log("UC: no [Main] commands in '%s'!", m_name.c_str());
    m_line = 0;
    // Keeps a last block that has no BlockEnd after it.
    CloseBlock();
    m_open.reset();
}

// One list serves both axes, and any word not listed, an empty one included, means centre.
int UCServer::ParseAlign(const std::string& keyword)
{
    if (keyword == "Left")
        return UC::AlignLeft;
    if (keyword == "Right")
        return UC::AlignRight;
    if (keyword == "Top")
        return UC::AlignTop;
    if (keyword == "Bottom")
        return UC::AlignBottom;
    return UC::AlignCentre;
}

void UCServer::Malformed(int line, const std::string& what) const
{
    a_log("UC: '%s' line %d skipped: %s", m_name.c_str(), line, what.c_str());
}

// Tests a value before it is stored, so a bad line leaves the earlier property in force. The
// numbers read here are thrown away, since the elements read the text again in Init. Names without
// a check, such as Font or ImageGroup, pass.
bool UCServer::CheckProperty(const std::string& name, const std::string& value, int line) const
{
    float a = 0, b = 0;
    u32 colour = 0;
    if (name == "Color" && !HexColor(value, colour)) {
        Malformed(line, "Color expects a hexadecimal ARGB colour");
        return false;
    }
    if ((name == "Angle" || name == "FontSize") && !LeadingFloat(value, a)) {
        Malformed(line, name + " expects a number");
        return false;
    }
    if (name == "ImageSize" && !TwoFloats(value, a, b)) {
        Malformed(line, "ImageSize expects two numbers");
        return false;
    }
    return true;
}

// Sorts a pair into one of three kinds: a known command, a name with a dot that overrides a key of
// the current trajectory, or else a property for the elements that follow. Styles come back
// through here for each of their pairs, so a style may hold any of the three.
void UCServer::AddCommand(const std::string& name, const std::string& argument, int line)
{
    // CloseBlock takes no line of its own and reports against this one.
    m_line = line;
    const auto command = m_commands.find(name);
    if (command == m_commands.end()) {
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos) {
            if (CheckProperty(name, argument, line))
                m_properties[name] = argument;
            return;
        }
        // Only the part after the first dot matters: "Trajectory.Speed" and "T.Speed" both set
        // Speed.
        const std::string key = name.substr(dot + 1);
        if (!m_current) {
            Malformed(line, "'" + name + "' comes before any Trajectory");
            return;
        }
        switch (m_current->SetParam(key, argument)) {
        case UC::ParamResult::Set:
            break;
        case UC::ParamResult::UnknownKey:
            Malformed(line, "the current trajectory has no key '" + key + "'");
            break;
        case UC::ParamResult::BadValue:
            Malformed(line, "'" + argument + "' is no value for the trajectory's " + key);
            break;
        }
        return;
    }
    const auto needsName = [&] {
        if (!argument.empty())
            return true;
        Malformed(line, name + " needs a name");
        return false;
    };
    float number = 0;
    int integer = 0;
    switch (command->second) {
    case 0:  // Image
        if (needsName())
            AddElement(std::make_unique<UC::ElementImage>(m_images), argument, line);
        break;
    case 1:  // Text
        if (needsName())
            AddElement(std::make_unique<UC::ElementText>(m_fonts, m_texts), argument, line);
        break;
    case 2:  // FogText
        break;
    case 3: {  // Style
        const auto style = m_styles.find(argument);
        if (style == m_styles.end()) {
            a_log("UC: style '%s' not found!", argument.c_str());
            Malformed(line, "style '" + argument + "' is not defined");
            break;
        }
        // A style naming itself, directly or round a loop, would never end.
        if (!m_applying.insert(argument).second) {
            Malformed(line, "style '" + argument + "' applies itself");
            break;
        }
        // A pair may itself be a Style command, which nests; m_applying holds the names now being
        // applied.
        for (const auto& [key, entry] : style->second)
            AddCommand(key, entry.value, entry.line);
        // Only nesting is refused. Once finished, the same style can be applied again further
        // down.
        m_applying.erase(argument);
        break;
    }
    case 4: {  // Trajectory
        // Cleared before the look-up, so after an unknown name the next block is refused by
        // CloseBlock and does not silently follow the previous trajectory.
        m_current.reset();
        const auto prototype = m_trajectories.find(argument);
        if (prototype == m_trajectories.end()) {
            a_log("UC: trajectory '%s' not found!", argument.c_str());
            Malformed(line, "trajectory '" + argument + "' is not defined");
        } else {
            m_current = prototype->second->Clone();
        }
        break;
    }
    case 5:  // BlockVert
    case 6:  // BlockHor
        // The block still open is closed before the direction changes, so it keeps the direction
        // it was begun with.
        CloseBlock();
        m_inBlock = true;
        m_settings.direction = command->second == 5 ? 0 : 1;
        break;
    case 7:  // BlockEnd
        // Settings and trajectory are taken at this moment, so commands written between the
        // elements apply to the whole block.
        CloseBlock();
        m_inBlock = false;
        break;
    case 8:  // Label
        if (needsName())
            m_labels[argument] = static_cast<int>(m_blocks.size());
        break;
    case 9: {  // StartFromLabel
        const auto label = m_labels.find(argument);
        // A label written just before, or at the end, names a block not yet closed.
        if (label == m_labels.end() || label->second < 0 || label->second >= static_cast<int>(m_blocks.size())) {
            a_log("UC: label '%s' not found!", argument.c_str());
            Malformed(line, "label '" + argument + "' names no block before this line");
            break;
        }
        // The link is stored in the labelled block and points forward to the next block to be
        // closed. With the label at 1 and four blocks closed, block 1 gets startLink 4. A second
        // command for the same label overwrites the first.
        m_blocks[static_cast<std::size_t>(label->second)]->settings.startLink = static_cast<int>(m_blocks.size());
        break;
    }
    case 10:  // StartTime
    case 13:  // Interval
        if (!LeadingFloat(argument, number)) {
            Malformed(line, name + " expects a number");
            break;
        }
        (command->second == 10 ? m_settings.startTime : m_settings.interval) = number;
        break;
    case 11:  // AlignH
        m_settings.alignH = ParseAlign(argument);
        break;
    case 12:  // AlignV
        m_settings.alignV = ParseAlign(argument);
        break;
    case 14:  // IntervalAsPix
    case 15:  // BlendMode
        if (!LeadingInt(argument, integer)) {
            Malformed(line, name + " expects an integer");
            break;
        }
        if (command->second == 14)
            m_settings.intervalAsPix = integer != 0 ? 1 : 0;
        else
            m_settings.blendMode = integer;
        break;
    default:
        break;
    }
}

// Init reads the properties as they stand now, so Font, Color and the like must come before the
// element in the script. A refused element is destroyed here and the open block stays as it was.
void UCServer::AddElement(std::unique_ptr<UC::ElementBase> element, const std::string& argument, int line)
{
    if (!m_open)
        m_open = std::make_unique<UC::Block>();
    if (!element->Init(argument, m_properties)) {
        Malformed(line, "text '" + argument + "' needs a Font of [Fonts]");
        return;
    }
    m_open->elements.push_back(std::move(element));
    // Outside BlockVert or BlockHor, each element becomes a block of its own.
    if (!m_inBlock)
        CloseBlock();
}

void UCServer::CloseBlock()
{
    // An empty block is not stored, so a BlockEnd directly after a BlockVert adds nothing and
    // label numbers do not shift.
    if (!m_open || m_open->elements.empty())
        return;
    if (!m_current) {
        // Without a trajectory the block could never move nor end.
        Malformed(m_line, "a block of " + std::to_string(m_open->elements.size()) + " element(s) has no Trajectory");
        // The elements go with the old block; otherwise they would turn up in the next one.
        m_open = std::make_unique<UC::Block>();
        return;
    }
    m_open->settings = m_settings;
    // A copy for each block, so several blocks can follow the same current trajectory without
    // sharing its state.
    m_open->trajectory = m_current->Clone();
    m_blocks.push_back(std::move(m_open));
    m_open = std::make_unique<UC::Block>();
    m_settings.startLink = -1;
}

// Gives the prototype as its section defined it, without overrides from [Main], or null for an
// unknown name. The server keeps ownership, and the next parse ends the pointer's life.
const UC::TrajectoryBase* UCServer::GetTrajectory(const std::string& name) const
{
    const auto it = m_trajectories.find(name);
    return it == m_trajectories.end() ? nullptr : it->second.get();
}

const aFont* UCServer::GetFont(const std::string& name) const
{
    const auto it = m_fonts.find(name);
    return it == m_fonts.end() ? nullptr : it->second.get();
}
