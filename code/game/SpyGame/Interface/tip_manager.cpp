#include "spygame/interface/tip_manager.h"

#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/gui/gui_window.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The layout bits: the balloon left of the point, above it.
constexpr int kLeftBit = 1;
constexpr int kAboveBit = 2;
// Where an automatic layout turns: the middle of the game's 1024 x 768 screen.
constexpr int kSplitX = 512;
constexpr int kSplitY = 384;
// A tip's record: u8 enabled, i32 shows left this level, i32 levels left.
constexpr std::size_t kTipRecordSize = 9;
// The text is laid out in a box this tall before it is measured.
constexpr u16 kMeasureHeight = 10000;

// A duration from the ini text: a negative or unreadable one is no duration, so that the
// fades and the click times stay well defined.
float readDuration(const std::string& text)
{
    const float value = std::strtof(text.c_str(), nullptr);
    return std::isfinite(value) && value > 0 ? value : 0.0f;
}

i16 toCoordinate(int value)
{
    return static_cast<i16>(value);
}

u16 toSize(int value)
{
    return static_cast<u16>(std::clamp(value, 0, 0xFFFF));
}

// One less; a count from a save at the bottom of the range stays there (it is unlimited, as every
// negative count is).
void countDown(i32& count)
{
    if (count != std::numeric_limits<i32>::min())
        --count;
}

} // namespace

CTipManager::CTipManager(const CDialogServices& services, ProfilesManager& profiles)
    : SaveLoadEntity(kKey), aSingleton<CTipManager>(this), m_services(services), m_profiles(profiles)
{
}

CTipManager::~CTipManager()
{
    if (m_balloon) {
        m_balloon->SetArea(m_scriptBalloon);
        if (auto* window = dynamic_cast<GUI::Window*>(m_balloon))
            window->SetNormalStyle(m_scriptStyle);
    }
    if (m_text)
        m_text->SetArea(m_scriptText);
    if (m_dontShow)
        m_dontShow->SetArea(m_scriptDontShow);
    if (m_close)
        m_close->SetArea(m_scriptClose);
    for (GUI::EventConnection* connection : m_connections) {
        // A dead connection (an event the widget lacked) belongs to the widget's event set.
        if (connection && connection->event)
            connection->event->Unsubscribe(connection->subscriber);
    }
}

void CTipManager::subscribe(GUI::Widget* widget, bool (CTipManager::*handler)(const GUI::EventArgs&))
{
    if (!widget)
        return;
    m_subscribers.push_back(GUI::bindMember(this, handler));
    m_connections.push_back(widget->SubscribeEvent("Click", m_subscribers.back().get()));
}

void CTipManager::Init(const std::string& path)
{
    GUI::Widget* root = m_services.gui.GetRoot();
    m_window = root ? root->GetChild(kWindowName, true) : nullptr;
    if (!m_window)
        a_log("CTipManager::Init - window '%s' not found", kWindowName);
    const auto child = [this](const char* name) -> GUI::Widget* {
        if (!m_window)
            return nullptr;
        GUI::Widget* widget = m_window->GetChild(name, true);
        if (!widget)
            a_log("CTipManager::Init - widget '%s' not found in window '%s'", name, kWindowName);
        return widget;
    };
    m_balloon = child("balloon");
    m_close = child("close");
    m_dontShow = child("dont_show");
    m_text = child("text");
    m_dontShowTick = m_dontShow ? m_dontShow->GetChild("dont_show_auto_check", true) : nullptr;

    subscribe(m_window, &CTipManager::OnClick);
    subscribe(m_balloon, &CTipManager::OnClick);
    subscribe(m_close, &CTipManager::OnClick);
    // Escape closes the balloon as its button does, as it answers every dialog's way out.
    CDialogBase::PressOnEscape(m_close);
    subscribe(m_dontShow, &CTipManager::OnDontShowClick);

    if (aSoundManager* sounds = m_services.resources.GetSoundManager())
        m_showSound = sounds->GetSound("show_tip");

    for (std::size_t layout = 0; layout < m_styles.size(); ++layout)
        m_styles[layout] = m_services.gui.GetStyle("tip_style" + std::to_string(layout));

    // The script's positions are the balloon's measures: the pointer's height (its y) and its
    // distance from the side edge (its x), the smallest height, the inner margin (the text's y)
    // and the gap above the row of the check box (its y).
    if (m_balloon) {
        m_scriptBalloon = m_balloon->GetArea();
        if (auto* window = dynamic_cast<GUI::Window*>(m_balloon))
            m_scriptStyle = window->GetNormalStyle();
        m_keptBalloonY = m_balloon->GetY();
        m_keptBalloonHeight = m_balloon->GetHeight();
        m_keptBalloonX = m_balloon->GetX();
    }
    if (m_text) {
        m_scriptText = m_text->GetArea();
        m_keptTextY = m_text->GetY();
    }
    if (m_dontShow) {
        m_scriptDontShow = m_dontShow->GetArea();
        m_keptDontShowY = m_dontShow->GetY();
    }
    if (m_close)
        m_scriptClose = m_close->GetArea();

    aOptionsFile ini(path);
    m_fadeTime = readDuration(ini.getValue("General", "FadeTime"));
    m_closeAnywhereTime = readDuration(ini.getValue("General", "CloseAnywhereTime"));
    // The first section is [General]; every later one is a tip.
    ini.firstSection();
    if (!ini.isSectionsEnd())
        ini.nextSection();
    for (; !ini.isSectionsEnd(); ini.nextSection()) {
        TipInfo& tip = m_tips[ini.getSectionName()];
        if (ini.isKeyExist("Quarter"))
            tip.Quarter = ini.getKeyInt("Quarter");
        if (ini.isKeyExist("TimesPerLevel"))
            tip.TimesPerLevel = ini.getKeyInt("TimesPerLevel");
        if (ini.isKeyExist("LevelsCount"))
            tip.LevelsCount = ini.getKeyInt("LevelsCount");
        tip.X = ini.isKeyExist("X") ? ini.getKeyInt("X") : 0;
        tip.Y = ini.isKeyExist("Y") ? ini.getKeyInt("Y") : 0;
    }
}

bool CTipManager::ShowTip(const std::string& name, int x, int y, const std::u16string& text)
{
    TipInfo* tip = FindTip(name);
    if (!tip || tip->levelsLeft == 0)
        return false;
    if (tip->showsLeftThisLevel == 0)
        return false;
    // Counted before the switches are asked: a tip refused because tips are off is used up
    // for this level all the same.
    countDown(tip->showsLeftThisLevel);
    if (tip->enabled == 0 || !m_profiles.Current().showTips)
        return false;

    m_current = tip;
    // Only the two layout bits mean anything; an out-of-range Quarter of the data keeps them.
    const int layout = tip->Quarter != -1 ? tip->Quarter & 3 : (x >= kSplitX ? kLeftBit : 0) | (y > kSplitY ? kAboveBit : 0);

    int textHeight = 0;
    if (m_text) {
        m_text->SetHeight(kMeasureHeight);
        m_text->SetText(text.empty() ? m_services.resources.GetString("tip." + name) : text);
        if (auto* staticText = dynamic_cast<GUI::StaticText*>(m_text))
            textHeight = static_cast<int>(staticText->GetTextHeight() + 0.5f);
        m_text->SetHeight(toSize(textHeight));
    }

    const int dontShowHeight = m_dontShow ? m_dontShow->GetHeight() : 0;
    const int balloonHeight = std::max(
        dontShowHeight + 2 * m_keptTextY + m_keptDontShowY + m_keptBalloonY + textHeight, m_keptBalloonHeight);
    if (m_balloon) {
        m_balloon->SetHeight(toSize(balloonHeight));
        if (auto* window = dynamic_cast<GUI::Window*>(m_balloon))
            window->SetNormalStyle(m_styles[static_cast<std::size_t>(layout)]);
    }

    const int pointX = x == -1 ? tip->X : x;
    const int pointY = y == -1 ? tip->Y : y;
    const int balloonWidth = m_balloon ? m_balloon->GetWidth() : 0;
    const int balloonX = (layout & kLeftBit) ? pointX + m_keptBalloonX - balloonWidth : pointX - m_keptBalloonX;
    int balloonY = pointY;
    // The pointer takes the top of the balloon when it lies below the point, the bottom when
    // it lies above.
    int textY = m_keptBalloonY + m_keptTextY;
    if (layout & kAboveBit) {
        balloonY = pointY - (m_balloon ? m_balloon->GetHeight() : balloonHeight);
        textY = m_keptTextY;
    }
    if (m_text)
        m_text->SetY(toCoordinate(textY));
    const int rowY = textY + m_keptDontShowY + textHeight;
    if (m_dontShow)
        m_dontShow->SetY(toCoordinate(rowY));
    if (m_dontShowTick)
        m_dontShowTick->SetVisible(false);
    if (m_close)
        m_close->SetY(toCoordinate(rowY));

    if (m_balloon) {
        m_balloon->SetAlpha(0);
        m_balloon->SetPosition(toCoordinate(balloonX), toCoordinate(balloonY));
    }
    if (m_window) {
        m_window->SetVisible(true);
        m_window->BringToFront();
    }
    if (m_showSound)
        m_showSound->play(false, -1, -2);
    m_timer = 0;
    return true;
}

void CTipManager::endTip()
{
    if (m_window)
        m_window->SetVisible(false);
    m_current = nullptr;
}

void CTipManager::Hide()
{
    if (m_current)
        endTip();
}

void CTipManager::close()
{
    // A fade of no length is over as soon as it starts.
    if (m_fadeTime <= 0) {
        endTip();
        return;
    }
    m_timer = m_timer >= m_fadeTime ? -m_fadeTime : -m_timer;
}

void CTipManager::Update(float dt)
{
    if (!m_current)
        return;
    if (m_timer < 0) {
        m_timer += dt;
        if (m_timer >= 0 || m_fadeTime <= 0) {
            endTip();
            return;
        }
        if (m_balloon)
            m_balloon->SetAlpha(-m_timer / m_fadeTime);
        return;
    }
    if (m_balloon)
        m_balloon->SetAlpha(m_timer < m_fadeTime ? m_timer / m_fadeTime : 1.0f);
    if (m_timer < m_fadeTime + m_closeAnywhereTime)
        m_timer += dt;
}

void CTipManager::ResetTips(bool full)
{
    for (auto& [name, tip] : m_tips) {
        tip.showsLeftThisLevel = tip.TimesPerLevel;
        if (full) {
            tip.levelsLeft = tip.LevelsCount;
            tip.enabled = 1;
        }
    }
}

void CTipManager::NextLevel()
{
    Hide();
    for (auto& [name, tip] : m_tips) {
        if (tip.showsLeftThisLevel == tip.TimesPerLevel)
            continue;
        tip.showsLeftThisLevel = tip.TimesPerLevel;
        // A tip used up (or disabled) stays so: one level less than none would be -1, which
        // counts as unlimited.
        if (tip.levelsLeft != 0)
            countDown(tip.levelsLeft);
    }
}

TipInfo* CTipManager::FindTip(const std::string& name)
{
    const auto found = m_tips.find(name);
    if (found == m_tips.end()) {
        a_log("CTipManager::FindTip - tip '%s' not defined", name.c_str());
        return nullptr;
    }
    return &found->second;
}

void CTipManager::DisableTip(const std::string& name, bool disable)
{
    if (TipInfo* tip = FindTip(name))
        tip->levelsLeft = disable ? 0 : tip->LevelsCount;
}

bool CTipManager::IsTipActive(const std::string& name)
{
    const TipInfo* tip = FindTip(name);
    return tip && tip->levelsLeft != 0;
}

bool CTipManager::OnClick(const GUI::EventArgs& args)
{
    if (!m_current)
        return true;
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    const bool onClose = widgetArgs && m_close && widgetArgs->window == m_close;
    if ((onClose && m_timer > 0) || m_timer >= m_fadeTime + m_closeAnywhereTime)
        close();
    return true;
}

bool CTipManager::OnDontShowClick(const GUI::EventArgs&)
{
    if (m_timer > 0) {
        bool& showTips = m_profiles.Current().showTips;
        showTips = !showTips;
        if (m_dontShowTick)
            m_dontShowTick->SetVisible(!showTips);
    }
    return true;
}

bool CTipManager::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    u32 count = 0;
    if (!in.readCount(count, kTipRecordSize))
        return false;
    struct Counters {
        u8 enabled = 0;
        i32 showsLeft = 0;
        i32 levelsLeft = 0;
    };
    // The counters go to the tips by position in name order: a record of more tips than the
    // map holds has its surplus passed over, one of fewer leaves the last tips as they are.
    // Nothing changes until the whole record has been read.
    const std::size_t taken = std::min<std::size_t>(count, m_tips.size());
    std::vector<Counters> read(taken);
    for (Counters& counters : read) {
        in.readU8(counters.enabled);
        in.readI32(counters.showsLeft);
        in.readI32(counters.levelsLeft);
    }
    in.skip((count - taken) * kTipRecordSize);
    if (in.failed())
        return false;
    auto tip = m_tips.begin();
    for (const Counters& counters : read) {
        tip->second.enabled = counters.enabled;
        tip->second.showsLeftThisLevel = counters.showsLeft;
        tip->second.levelsLeft = counters.levelsLeft;
        ++tip;
    }
    return true;
}

void CTipManager::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU32(static_cast<u32>(m_tips.size()));
    for (const auto& [name, tip] : m_tips) {
        out.writeU8(tip.enabled);
        out.writeI32(tip.showsLeftThisLevel);
        out.writeI32(tip.levelsLeft);
    }
}
