#include "spygame/scene/spy_obj_image.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"

#include <cmath>
#include <initializer_list>

CSpyObjImage::CSpyObjImage(const CSceneServices& services)
    : CSpyObject(services)
{
}

CSpyObjImage::~CSpyObjImage() = default;

void CSpyObjImage::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);
    // Required: a missing key is logged by the reader, and the empty name then by the manager.
    const std::string imageName = section.getKey("Image");
    m_image.reset();
    m_icon.reset();
    aImageManager* images = m_services.resources.GetImageManager();
    if (!images)
        return;
    if (const aImage* image = images->GetImage(imageName, group))
        m_image = *image;
    const std::string iconName = imageName + "_icon";
    if (images->HasImage(iconName, group))
        if (const aImage* icon = images->GetImage(iconName, group))
            m_icon = *icon;
}

CSpyObject* CSpyObjImage::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObject::CopyFrom(other);
    const auto* image = dynamic_cast<const CSpyObjImage*>(&other);
    if (image && other.GetClassName() == GetClassName()) {
        m_image = image->m_image;
        m_icon = image->m_icon;
    }
    return this;
}

void CSpyObjImage::DrawPicture(const aImage& picture, const aVector2* scale, float angle) const
{
    aGraphServer& graph = m_services.graph;
    const aGraphServer::BlendMode remembered = graph.getBlendMode();
    // An unchanged mode is no state change: objects of one texture and mode stay in one batch.
    graph.setBlendMode(remembered | static_cast<aGraphServer::BlendMode>(m_blendMode));
    picture.drawAt(m_position, m_color, scale, angle);
    graph.setBlendMode(remembered);
}

void CSpyObjImage::Draw()
{
    if (m_image)
        DrawPicture(*m_image, &m_scale, m_angle);
}

void CSpyObjImage::DrawIcon()
{
    const aVector2 unscaled{1, 1};
    if (m_icon)
        DrawPicture(*m_icon, &unscaled, 0);
    else if (m_image)
        DrawPicture(*m_image, &unscaled, m_angle);
}

float CSpyObjImage::GetWidth() const
{
    if (m_iconMode)
        return m_icon ? m_icon->width() : m_image ? m_image->width() : 0.0f;
    return m_image ? static_cast<float>(m_image->width()) * m_scale.x : 0.0f;
}

float CSpyObjImage::GetHeight() const
{
    if (m_iconMode)
        return m_icon ? m_icon->height() : m_image ? m_image->height() : 0.0f;
    return m_image ? static_cast<float>(m_image->height()) * m_scale.y : 0.0f;
}

bool CSpyObjImage::HitTest(int x, int y)
{
    const bool useIcon = m_iconMode && m_icon;
    const aImage* picture = useIcon ? &*m_icon : m_image ? &*m_image : nullptr;
    if (!picture)
        return false;
    // The picture's CPU copy, never the device's texture.
    const HitPicture hit{picture->width(), picture->height(), useIcon ? aVector2{1, 1} : m_scale, !useIcon};
    return PictureHitTest(x, y, hit, [picture](int px, int py) { return picture->getPixel(px, py); });
}

// ---------------------------------------------------------------------------------------------
// Text objects

namespace {

// The widget's host: the services of the objects, and nothing of a GUI window. The widget is
// in no window's tree, so it never has the focus or the hover, plays no sounds and finds no
// scroll bars.
class TextWidgetHost final : public GUI::WidgetHost {
public:
    explicit TextWidgetHost(const CSceneServices& services)
        : m_services(services)
    {
    }

    aFont* GetFont(const std::string& name) override { return gui() ? gui()->GetFont(name) : nullptr; }
    GUI::Region* GetRegion(const std::string& name) override { return gui() ? gui()->GetRegion(name) : nullptr; }
    aImage* GetImage(const std::string& name) override { return gui() ? gui()->GetImage(name) : nullptr; }
    GUI::Style* GetStyle(const std::string& name) override { return gui() ? gui()->GetStyle(name) : nullptr; }
    const std::u16string* FindText(const std::string& key) override { return gui() ? gui()->FindText(key) : nullptr; }
    aGraphServer* GetGraphServer() override { return &m_services.graph; }
    GUI::Widget* GetRoot() const override { return nullptr; }
    aSound* NewSound(const std::string&) override { return nullptr; }
    void ReleaseSound(aSound*) override {}
    void GetRegionSize(const GUI::Region& region, u32& width, u32& height) override
    {
        width = height = 0;
        if (gui())
            gui()->GetRegionSize(region, width, height);
    }
    bool RegionContains(const GUI::Region& region, u32 x, u32 y) override
    {
        return gui() && gui()->RegionContains(region, x, y);
    }
    void SetFocus(GUI::Widget*) override {}
    void ResetFocusAndHover() override {}
    void SetMouseCursor(const std::string&) override {}

private:
    GUI::Server* gui() const { return m_services.gui; }

    const CSceneServices& m_services;
};

// A widget side from a float: truncated, and kept within what a widget can be (NaN is 0).
u16 widgetSide(float value)
{
    if (!(value > 0))
        return 0;
    return value >= 65535.0f ? u16{65535} : static_cast<u16>(value);
}

// A widget coordinate from a float: truncated, and kept within 16 bits (NaN is 0), so that no
// value from a damaged save goes through an undefined conversion.
i16 widgetCoordinate(float value)
{
    if (!(value > -32768.0f))
        return value == value ? i16{-32768} : i16{0};
    return value >= 32767.0f ? i16{32767} : static_cast<i16>(value);
}

} // namespace

CSpyObjText::CSpyObjText(const CSceneServices& services)
    : CSpyObjImage(services)
    , m_host(std::make_unique<TextWidgetHost>(services))
{
}

CSpyObjText::~CSpyObjText()
{
    // The widget points at the host until it is gone.
    m_widget.reset();
}

void CSpyObjText::MakeWidget(const std::string& name)
{
    m_widget = std::make_shared<GUI::StaticText>(name);
    m_widget->SetDeleteWithParent(false);
    // Initialised before it has a host: it belongs to no window and adopts no scroll bars.
    m_widget->Initialize();
    m_widget->SetHost(m_host.get());
}

void CSpyObjText::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);

    m_image.reset();
    m_icon.reset();
    const std::string imageName = section.getKey("Image");
    aImageManager* images = m_services.resources.GetImageManager();
    if (images && images->HasImage(imageName, group))
        if (const aImage* image = images->GetImage(imageName, group))
            m_image = *image;

    MakeWidget(name);

    if (m_image) {
        m_width = section.isKeyExist("Width") ? static_cast<u32>(section.getKeyInt("Width")) : m_image->width();
        m_height = section.isKeyExist("Height") ? static_cast<u32>(section.getKeyInt("Height")) : m_image->height();
    } else {
        m_width = static_cast<u32>(section.getKeyInt("Width"));
        m_height = static_cast<u32>(section.getKeyInt("Height"));
    }
    m_horzBorders = section.isKeyExist("HorzBorders") ? section.getKeyInt("HorzBorders") : 0;
    m_vertBorders = section.isKeyExist("VertBorders") ? section.getKeyInt("VertBorders") : 0;
    m_fontName = section.getKey("Font");
    m_fontSize = ReadNumberKey(section, "FontSize", 1.0f);
    m_lineSpacing = ReadNumberKey(section, "LineSpacing", 0.0f);

    struct Format {
        const char* word;
        i32 code;
    };
    // A word outside the list leaves the default, with a log line for whoever wrote the data.
    const auto readFormat = [&](const char* key, std::initializer_list<Format> formats, i32 fallback) {
        if (!section.isKeyExist(key))
            return fallback;
        const std::string value = section.getKey(key);
        for (const Format& format : formats)
            if (value == format.word)
                return format.code;
        a_log("CSpyObjText: object '%s': %s = '%s' is not a format", m_name.c_str(), key, value.c_str());
        return fallback;
    };
    m_horzFormat = readFormat("HorzFormat",
        {{"left", GUI::HorzLeft}, {"center", GUI::HorzCenter}, {"right", GUI::HorzRight}, {"width", GUI::HorzWidth}},
        GUI::HorzLeft);
    m_vertFormat = readFormat("VertFormat", {{"top", GUI::VertTop}, {"center", GUI::VertCenter}, {"bottom", GUI::VertBottom}},
        GUI::VertTop);
    m_wordWrap = section.isKeyExist("WordWrap") ? section.getKeyInt("WordWrap") != 0 : true;
    m_stringId = section.isKeyExist("StringID") ? section.getKey("StringID") : std::string();
    m_textColor = ReadColorKey(section, "TextColor", 0xFFFFFFFF);
}

void CSpyObjText::ApplyWidgetSettings()
{
    if (!m_widget)
        return;
    // The server logs a name it does not know; the widget then has no font of its own.
    m_widget->SetFont(m_services.gui ? m_services.gui->GetFont(m_fontName) : nullptr);
    m_widget->SetHorzFormatting(m_horzFormat);
    m_widget->SetVertFormatting(m_vertFormat);
    m_widget->SetForceIntXY(false);
    m_widget->SetWordWrap(m_wordWrap);
}

void CSpyObjText::Reset()
{
    m_currentWidth = static_cast<float>(m_width);
    m_currentHeight = static_cast<float>(m_height);
    SetTextColor(m_textColor);
    ApplyWidgetSettings();
    SetText(m_stringId.empty() ? std::u16string() : m_services.resources.GetString(m_stringId));
    CSpyObject::Reset();
}

CSpyObject* CSpyObjText::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObjImage::CopyFrom(other);
    const auto* source = dynamic_cast<const CSpyObjText*>(&other);
    if (!source || other.GetClassName() != GetClassName())
        return this;
    const CSpyObjText& text = *source;
    m_fontName = text.m_fontName;
    m_fontSize = text.m_fontSize;
    m_lineSpacing = text.m_lineSpacing;
    m_horzFormat = text.m_horzFormat;
    m_vertFormat = text.m_vertFormat;
    m_stringId = text.m_stringId;
    m_textColor = text.m_textColor;
    m_horzBorders = text.m_horzBorders;
    m_vertBorders = text.m_vertBorders;
    m_wordWrap = text.m_wordWrap;
    m_currentTextColor = text.m_currentTextColor;
    if (!text.m_widget)
        return this;
    // A widget of its own, set up as the source's: same font, formats, text, size and place.
    MakeWidget(text.m_widget->GetName());
    m_widget->SetFont(text.m_widget->GetFont(true));
    m_widget->SetHorzFormatting(text.m_widget->GetHorzFormatting());
    m_widget->SetVertFormatting(text.m_widget->GetVertFormatting());
    m_widget->SetForceIntXY(text.m_widget->GetForceIntXY());
    m_widget->SetWordWrap(text.m_widget->GetWordWrap());
    // Sized from Width and Height at the copied scale, then placed at the copied position.
    m_currentWidth = text.m_currentWidth;
    m_currentHeight = text.m_currentHeight;
    SetScale(m_scale, false);
    SetPosition(m_position);
    SetText(text.GetText());
    return this;
}

void CSpyObjText::SetText(const std::u16string& text)
{
    if (!m_widget)
        return;
    m_widget->SetText(text);
    // The layout follows at once (callers measure right after).
    m_widget->UpdateSelf(0);
}

std::u16string CSpyObjText::GetText() const { return m_widget ? m_widget->GetText() : std::u16string(); }

aFont* CSpyObjText::GetFont() const { return m_widget ? m_widget->GetFont(true) : nullptr; }

void CSpyObjText::SetPosition(aVector2 position)
{
    CSpyObject::SetPosition(position);
    if (!m_widget)
        return;
    m_widget->SetX(widgetCoordinate(static_cast<float>(m_horzBorders) * m_scale.x + position.x));
    m_widget->SetY(widgetCoordinate(static_cast<float>(m_vertBorders) * m_scale.y + position.y));
}

void CSpyObjText::SetScale(aVector2 scale, bool keepCentre)
{
    CSpyObject::SetScale(scale, false);
    // The size change is measured by the requested scale, before clamping (a negative one
    // shrinks the box below 0); a scale that is not a number requests nothing but the clamp.
    const float requestedX = scale.x == scale.x ? scale.x : m_scale.x;
    const float requestedY = scale.y == scale.y ? scale.y : m_scale.y;
    const float dW = static_cast<float>(m_width) * requestedX - m_currentWidth;
    const float dH = static_cast<float>(m_height) * requestedY - m_currentHeight;
    const float factor = (m_scale.x + m_scale.y) * kFontScale;
    m_currentWidth += dW;
    m_currentHeight += dH;
    if (m_widget) {
        m_widget->SetFontSize(m_fontSize * factor);
        m_widget->SetLineSpacing(m_lineSpacing * factor);
        m_widget->SetWidth(widgetSide(m_currentWidth - 2.0f * static_cast<float>(m_horzBorders) * requestedX + kFontScale));
        m_widget->SetHeight(widgetSide(m_currentHeight - 2.0f * static_cast<float>(m_vertBorders) * requestedY + kFontScale));
    }
    if (keepCentre)
        SetPosition({m_position.x - dW * 0.5f, m_position.y - dH * 0.5f});
    else if (m_horzBorders != 0 || m_vertBorders != 0)
        SetPosition(m_position);
}

void CSpyObjText::Draw()
{
    if (m_color == 0)
        return;
    if (m_image) {
        CSpyObjImage::Draw();
        return;
    }
    // The box does not turn with the angle.
    aGDI& gdi = m_services.resources.GetGDI();
    gdi.color = m_color;
    gdi.drawRect(m_position.x, m_position.y, m_currentWidth, m_currentHeight, true);
}

void CSpyObjText::DrawOverlay()
{
    if (!m_widget)
        return;
    m_widget->SetTextColor(m_currentTextColor);
    m_widget->DrawSelf();
}

void CSpyObjText::Update(float seconds)
{
    if (m_widget)
        m_widget->UpdateSelf(seconds);
}

bool CSpyObjText::HitTest(int x, int y)
{
    if (m_image)
        return CSpyObjImage::HitTest(x, y);
    if (m_alphaClick == 255 || !m_widget)
        return false;
    return m_widget->GetArea().isInside(static_cast<i16>(x), static_cast<i16>(y));
}

void CSpyObjText::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    WriteRecord(out);
    // Up to the first 0 unit: the 0 ends the text on load.
    const std::u16string text = GetText();
    for (const char16_t unit : text) {
        if (unit == 0)
            break;
        out.writeU16(static_cast<u16>(unit));
    }
    out.writeU16(0);
    out.writeFloat(m_currentWidth);
    out.writeFloat(m_currentHeight);
    out.writeU32(m_currentTextColor);
}

bool CSpyObjText::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    Record record;
    if (!ReadRecord(in, record))
        return false;
    // Grows only by units that are there: a text without its 0 fails at the record's end.
    std::u16string text;
    u16 unit = 0;
    while (in.readU16(unit) && unit != 0)
        text.push_back(static_cast<char16_t>(unit));
    float width = 0;
    float height = 0;
    u32 textColor = 0;
    in.readFloat(width);
    in.readFloat(height);
    in.readU32(textColor);
    if (in.failed())
        return false;

    ApplyRecord(record);
    // The sizes come from Width, Height and the scale again: the saved ones do not last. One
    // that is not a finite number (a damaged save) would stay so through that sum: it counts
    // as 0.
    m_currentWidth = std::isfinite(width) ? width : 0.0f;
    m_currentHeight = std::isfinite(height) ? height : 0.0f;
    SetScale(m_scale, false);
    SetPosition(m_position);
    SetText(text);
    SetTextColor(textColor);
    return true;
}
