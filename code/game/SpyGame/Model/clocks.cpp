/*
 * Counts a time limit down and shows it as a text, two hands and a warning picture on a clock
 * widget. Init binds the images, widgets and sound, Setup sets the limits but leaves the countdown
 * stopped, and Rewind starts it. Update then moves the time, while Draw, run by the clock widget's
 * BeginRender event, reads what Update left behind. Both work from m_total and m_remaining, whose
 * difference is the elapsed time that the hands show.
 */
#include "spygame/model/clocks.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_whole_number.h"
#include "spygame/base/res_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

// 192 times the triangle of x in [0, 2] (up to 1, then down again), truncated.
int triangleAlpha(float x)
{
    const float t = x <= 1.0f ? x : 2.0f - x;
    // Both 0.5 and 1.5 give 96, and the peak of 192 is at 1.
    return static_cast<int>(static_cast<float>(cClocks::kWarningAlpha) * t);
}

} // namespace

cClocks::cClocks(GUI::Server& gui)
    : m_gui(gui)
{
}

cClocks::~cClocks()
{
    // The connections point at subscribers this object owns, so they are undone before those are
    // destroyed.
    unsubscribe(m_renderConnection);
    unsubscribe(m_clickConnection);
}

// Clears the caller's pointer as well, so a second call on the same connection does nothing.
void cClocks::unsubscribe(GUI::EventConnection*& connection)
{
    // A connection to an event the widget lacked belongs to the widget and needs no undoing.
    if (connection && connection->event)
        connection->event->Unsubscribe(connection->subscriber);
    connection = nullptr;
}

void cClocks::Init(CResManager& resources, const std::string& imageGroup)
{
    m_resources = &resources;
    m_remaining = 0;

    std::vector<std::string> missing;
    aImageManager* images = resources.GetImageManager();
    // A missing image or widget becomes null and its name is collected, so one log line reports
    // them all; the later code tests each pointer before using it.
    const auto image = [&](const char* name) -> const aImage* {
        if (images && images->HasImage(name, imageGroup))
            return images->GetImage(name, imageGroup);
        missing.push_back(std::string("image \"") + name + "\"");
        return nullptr;
    };
    m_hourHand = image(kHourHandImage);
    m_minuteHand = image(kMinuteHandImage);
    m_warningImage = image(kWarningImage);

    GUI::Widget* root = m_gui.GetRoot();
    const auto widget = [&](const char* name) -> GUI::Widget* {
        GUI::Widget* found = root ? root->GetChild(name, true) : nullptr;
        if (!found)
            missing.push_back(std::string("widget \"") + name + "\"");
        return found;
    };
    // The drawing's earlier subscription belongs to the widget bound before.
    unsubscribe(m_renderConnection);
    m_clockWidget = widget(kClockWidget);
    m_text = widget(kTextWidget);

    if (!missing.empty()) {
        std::string list;
        for (const std::string& entry : missing)
            list += (list.empty() ? "" : ", ") + entry;
        a_log("cClocks: missing %s (image group \"%s\"); the clock goes on without them", list.c_str(),
            imageGroup.c_str());
    }

    if (m_clockWidget) {
        // Taken once, here: a widget at x 100 and 60 wide has its centre at 130. The hands and the
        // warning picture do not follow a widget that moves later.
        m_centre = {static_cast<float>(m_clockWidget->GetAbsoluteX()) + 0.5f * static_cast<float>(m_clockWidget->GetWidth()),
            static_cast<float>(m_clockWidget->GetAbsoluteY()) + 0.5f * static_cast<float>(m_clockWidget->GetHeight())};
    }
    if (m_warningImage) {
        m_warningPosition = {m_centre.x - 0.5f * static_cast<float>(m_warningImage->width()),
            m_centre.y - 0.5f * static_cast<float>(m_warningImage->height())};
    }
    // The hands turn about a point two pixels in from the image's left edge, at half its height.
    if (m_hourHand)
        m_hourPivot = {2.0f, 0.5f * static_cast<float>(m_hourHand->height())};
    if (m_minuteHand)
        m_minutePivot = {2.0f, 0.5f * static_cast<float>(m_minuteHand->height())};

    m_skip = 0;
    aSoundManager* sounds = resources.GetSoundManager();
    m_warningSound = sounds ? sounds->GetSound(kWarningSound, "") : nullptr;
    // Update plays the sound only when the timer is above the interval, so the first warning
    // update just adds its dt and the next one plays.
    m_warningTimer = kWarningInterval;

    if (m_clockWidget) {
        m_clockWidget->SetNotifyRender(true);
        if (!m_renderSubscriber)
            m_renderSubscriber = GUI::bindMember(this, &cClocks::OnBeginRender);
        m_renderConnection = m_clockWidget->SubscribeEvent("BeginRender", m_renderSubscriber.get());
    }
}

void cClocks::Setup(float total, float warningTime, float blinkPeriod, int blinkCount)
{
    m_total = total;
    // Kept apart because AddTime changes m_total; Rewind goes back to this value.
    m_setupTotal = total;
    m_warningTime = warningTime;
    m_blinkPeriod = blinkPeriod;
    m_blinkCount = blinkCount;
    // Below zero, so Update does not count until Rewind, AddTime or Load makes the time positive.
    m_remaining = -1;
    m_blinkTimer = 0;
    m_blinksLeft = 0;
}

void cClocks::Update(float dt)
{
    // Worked out before the checks below, so the hands stay current even when the countdown is
    // paused or over. An elapsed time of 125 gives 2 minutes and 5 seconds.
    const int elapsed = a_wholeNumber(m_total - m_remaining);
    m_minutes = elapsed / 60;
    m_seconds = elapsed - m_minutes * 60;
    if (m_skip != 0) {
        --m_skip;
        return;
    }
    // Written as a negation so that a NaN stops the clock too.
    if (!(m_remaining > 0))
        return;
    m_remaining -= dt;

    if (m_text) {
        // The time left as of the start of this frame, in whole seconds.
        const std::int64_t shown = std::int64_t{a_wholeNumber(m_total)} - elapsed;
        // With a total of 300 and 125 elapsed, 175 is left and the text reads 02:55.
        m_text->SetTextFormat(u"%02d:%02d", static_cast<int>(shown / 60), static_cast<int>(shown % 60));
    }

    if (m_warningTime > m_remaining && m_warningSound) {
        if (m_warningTimer > kWarningInterval) {
            m_warningSound->play();
            m_warningTimer = 0;
        }
        m_warningTimer += dt;
    }

    // Each pass through a full period uses up one blink. From a timer resting at the full period,
    // a count of 3 gives three passes before it rests there again.
    if (!(m_blinkTimer > 0)) {
        --m_blinksLeft;
        m_blinkTimer = m_blinkPeriod;
    }
    // With no blink left the timer stays at the full period: the picture stays at alpha 0.
    if (m_blinksLeft > 0)
        m_blinkTimer -= dt;
}

// Leaves m_total alone, so the elapsed time and the hands jump forward by the penalty; it also
// starts the blinking.
void cClocks::Penalty(float seconds)
{
    m_remaining -= seconds;
    m_blinksLeft = m_blinkCount;
}

void cClocks::AddTime(float seconds)
{
    // A record holding more would not be loaded back: every continue would start the case anew.
    const auto held = [](float time) { return std::clamp(time, -kMaxRecordSeconds, kMaxRecordSeconds); };
    // Both values move together, so the elapsed time stays the same unless one of them meets the
    // limit.
    m_remaining = held(m_remaining + seconds);
    m_total = held(m_total + seconds);
}

void cClocks::Rewind()
{
    m_total = m_setupTotal;
    m_remaining = m_total;
}

// Zero steps give a quarter turn, and each further step takes kHandStep off the angle.
float cClocks::HandAngle(int steps)
{
    return std::numbers::pi_v<float> / 2 - static_cast<float>(steps) * kHandStep;
}

// Gives the alpha of the warning picture, or -1 when Draw is to leave it out. A positive blink
// timer is asked first and decides alone: with a period of 0.5 and 0.375 left, x is 1.5 and the
// alpha 96.
int cClocks::GetWarningAlpha() const
{
    if (m_blinkTimer > 0)
        return triangleAlpha(m_blinkTimer / m_blinkPeriod * 2);
    if (m_warningTime > m_remaining) {
        // Once a second while time is short.
        const float elapsed = m_total - m_remaining;
        return triangleAlpha((elapsed - std::floor(elapsed)) * 2);
    }
    return -1;
}

void cClocks::drawHand(const aImage* hand, const aVector2& pivot, int steps) const
{
    if (!hand)
        return;
    const aRect16 source{0, 0, hand->width(), hand->height()};
    // The pivot lands on the clock's centre and the hand turns about it.
    const aVector2 position{m_centre.x - pivot.x, m_centre.y - pivot.y};
    hand->draw(&position, &source, 0xFFFFFFFF, nullptr, HandAngle(steps), &pivot);
}

bool cClocks::Draw()
{
    if (!m_clockWidget)
        return true;
    // The hour hand's image shows the elapsed minutes and the minute hand's the elapsed seconds.
    drawHand(m_hourHand, m_hourPivot, m_minutes);
    drawHand(m_minuteHand, m_minutePivot, m_seconds);
    const int alpha = GetWarningAlpha();
    if (m_warningImage && alpha >= 0) {
        const aRect16 source{0, 0, m_warningImage->width(), m_warningImage->height()};
        m_warningImage->draw(&m_warningPosition, &source, static_cast<u32>(alpha) << 24 | 0xFFFFFF);
    }
    return true;
}

bool cClocks::OnBeginRender(const GUI::EventArgs&) { return Draw(); }

// The old connection is undone before its subscriber is replaced, as it still refers to it. Call
// this after Init: without a clock widget the subscriber is stored but not connected.
void cClocks::SubscribeClick(std::unique_ptr<GUI::Subscriber> subscriber)
{
    unsubscribe(m_clickConnection);
    m_clickSubscriber = std::move(subscriber);
    if (m_clockWidget && m_clickSubscriber)
        m_clickConnection = m_clockWidget->SubscribeEvent("Click", m_clickSubscriber.get());
}

void cClocks::ShowPauseText()
{
    if (!m_text || !m_resources)
        return;
    const std::u16string& text = m_text->GetText();
    // Replaces only a text that starts with a digit, as the running time does; other texts stay.
    if (!text.empty() && text.front() >= u'0' && text.front() <= u'9')
        m_text->SetText(m_resources->GetString(kPauseTextKey));
}

// Makes the next kPauseUpdates updates pass without counting. Another call sets that number afresh
// and does not add to it.
void cClocks::Pause()
{
    ShowPauseText();
    m_skip = kPauseUpdates;
}

void cClocks::RefreshPause()
{
    if (m_skip != 0)
        ShowPauseText();
}

// Holds only until the next Update, which works both values out again.
void cClocks::ClearElapsed()
{
    m_minutes = 0;
    m_seconds = 0;
}

// Load reads these four in the same order. The total from Setup and the blink state are not in the
// record.
void cClocks::Save(aByteWriter& out) const
{
    out.writeFloat(m_total);
    out.writeFloat(m_warningTime);
    out.writeFloat(m_remaining);
    out.writeFloat(m_warningTimer);
}

bool cClocks::Load(aByteReader& in)
{
    float total = 0, warningTime = 0, remaining = 0, warningTimer = 0;
    in.readFloat(total);
    in.readFloat(warningTime);
    in.readFloat(remaining);
    in.readFloat(warningTimer);
    if (in.failed())
        return false;
    for (const float time : {total, warningTime, remaining, warningTimer}) {
        // The negated test turns away NaN as well as values too large; negative times such as the
        // -1 of Setup pass. Nothing is assigned until all four have passed.
        if (!(std::fabs(time) <= kMaxRecordSeconds)) {
            a_log("cClocks: the saved clock holds a time it cannot count (total %g, warning %g, remaining %g, "
                  "warning timer %g); not loaded",
                static_cast<double>(total), static_cast<double>(warningTime), static_cast<double>(remaining),
                static_cast<double>(warningTimer));
            return false;
        }
    }
    m_total = total;
    m_warningTime = warningTime;
    m_remaining = remaining;
    m_warningTimer = warningTimer;
    return true;
}
