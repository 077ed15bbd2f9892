// cClocks: the heads-up panel's clock, which counts an investigation's time down. Two hands on
// the panel's widget "clock" show the time used up (the minute hand steps once a second, the hour
// hand once a minute, each round in 60 steps), the widget "clock_text" shows the time left as
// "mm:ss" or the pause text, the picture "clock_warning" blinks after a penalty and pulses once a
// second while time is short, and the sound "time_warning" ticks every 5 seconds then.
//
// The owner (the game-layer investigation) constructs it, calls Init once the panel's GUI script
// is read and its pictures are loaded, Setup for each investigation, rewinds it to the time Setup
// gave at a restart, and calls Update every frame of timed play; the clock draws itself from the
// "BeginRender" event of "clock". The clock runs only while the remaining time is above 0;
// penalties may take it below 0 (it stops) and bonuses above the total. Whatever it holds, its
// whole seconds are pinned to the int range.
//
// Every widget, picture and sound it uses may be missing: Init logs the missing widgets and
// pictures in one line, and the clock goes on without them (no text, no hand, no warning
// picture, or nothing drawn at all without "clock"); a missing sound is logged by the sound
// manager and nothing ticks.
//
// The clock subscribes to events of the widget "clock" and removes its subscriptions in its
// destructor, so it must go before the GUI server's widget tree. Main thread only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_event_set.h"
#include "ox3k/util/a_bytes.h"

#include <cstddef>
#include <memory>
#include <string>

class aSound;
class CResManager;
namespace GUI {
class Server;
class Widget;
} // namespace GUI

class cClocks {
public:
    static constexpr const char* kClockWidget = "clock";
    static constexpr const char* kTextWidget = "clock_text";
    static constexpr const char* kHourHandImage = "clock_hand_h";
    static constexpr const char* kMinuteHandImage = "clock_hand_m";
    static constexpr const char* kWarningImage = "clock_warning";
    static constexpr const char* kWarningSound = "time_warning";
    // The text shown while paused (empty text group).
    static constexpr const char* kPauseTextKey = "clock.pause";
    // One step of a hand, in radians (6 degrees).
    static constexpr float kHandStep = 0.10471976f;
    // The shortest time between two warning ticks, in seconds.
    static constexpr float kWarningInterval = 5.0f;
    // The updates the clock stands still after Pause.
    static constexpr u16 kPauseUpdates = 5;
    // The warning picture's highest alpha.
    static constexpr int kWarningAlpha = 192;
    // The saved record: four float32.
    static constexpr std::size_t kRecordSize = 16;

    // Nothing bound, no subscriptions; stopped (remaining 0), no blinks. The server must outlive
    // the clock.
    explicit cClocks(GUI::Server& gui);
    // Removes the clock's subscriptions from "clock" (which must still exist).
    virtual ~cClocks();
    cClocks(const cClocks&) = delete;
    cClocks& operator=(const cClocks&) = delete;

    // Binds the widgets "clock" and "clock_text" (searched from the GUI root), the hand and
    // warning pictures of the image group and the sound "time_warning" of the empty group;
    // works out the centre of "clock", the hands' pivots (2, half their height) and where the
    // warning picture is centred; remaining time 0, no pause, warning timer 5; subscribes Draw
    // to the "BeginRender" of "clock" in place of an earlier subscription. What is missing is
    // logged once, in one line. The resource hub must outlive the clock.
    void Init(CResManager& resources, const std::string& imageGroup);
    // The investigation's times; the clock stops (remaining -1) and forgets its blinks.
    void Setup(float total, float warningTime, float blinkPeriod, int blinkCount);
    // One frame: the elapsed whole seconds split for the hands; then, unless it stands still
    // after a pause or has stopped, the time runs down by dt, the text shows the time left, the
    // warning ticks and the blink goes on.
    void Update(float dt);
    // Takes the seconds off (no bound) and blinks the warning picture blink-count times anew.
    void Penalty(float seconds);
    // Bonus seconds (taken off when negative), added to the remaining time and to the total
    // alike, so that the hands stay; each time stays within what the record holds
    // (kMaxRecordSeconds either way).
    void AddTime(float seconds);
    // A new attempt: the total back to the one Setup gave (the bonuses of earlier attempts are
    // not carried over) and the remaining time to it.
    void Rewind();
    // The hands and the warning picture, drawn at the clock; nothing without "clock". True.
    bool Draw();
    // The handler of the "Click" of "clock", in place of the one before; the clock keeps it.
    // Nothing is subscribed without "clock".
    void SubscribeClick(std::unique_ptr<GUI::Subscriber> subscriber);
    // A text that begins with a digit (the time) becomes the localized "clock.pause"; any other
    // text stays.
    void ShowPauseText();
    // The pause text, and the clock stands still for the next five updates.
    void Pause();
    // The pause text while the clock still stands still.
    void RefreshPause();

    // The record: float32 total, warning time, remaining time, warning timer.
    virtual void Save(aByteWriter& out) const;
    // Reads the record; false, nothing changed, when the bytes end early or hold a time that is
    // not a number of at most kMaxRecordSeconds in size (logged).
    virtual bool Load(aByteReader& in);
    // The largest time, in seconds either way, that a record may hold: with it the clock's
    // whole seconds stay within a 32-bit integer.
    static constexpr float kMaxRecordSeconds = 1.0e9f;

    float GetRemaining() const { return m_remaining; }
    void SetRemaining(float seconds) { m_remaining = seconds; }
    float GetTotal() const { return m_total; }
    void SetTotal(float seconds) { m_total = seconds; }
    float GetWarningTime() const { return m_warningTime; }
    float GetWarningTimer() const { return m_warningTimer; }
    u16 GetPauseUpdatesLeft() const { return m_skip; }
    // The elapsed time as the hands show it, from the last Update.
    int GetMinutes() const { return m_minutes; }
    int GetSeconds() const { return m_seconds; }
    // Both hands back to 0.
    void ClearElapsed();

    // A hand's angle after n steps, in the image draw's convention: pi/2 - n * kHandStep.
    static float HandAngle(int steps);
    float GetMinuteHandAngle() const { return HandAngle(m_seconds); }
    float GetHourHandAngle() const { return HandAngle(m_minutes); }
    // The alpha the warning picture is drawn with (0 to 192), or -1 when it is not drawn: while
    // a blink runs, the triangle of its time left; otherwise, while time is short, the triangle
    // of the elapsed time's fraction of a second.
    int GetWarningAlpha() const;

private:
    bool OnBeginRender(const GUI::EventArgs& args);
    void drawHand(const aImage* hand, const aVector2& pivot, int steps) const;
    void unsubscribe(GUI::EventConnection*& connection);

    GUI::Server& m_gui;
    CResManager* m_resources = nullptr;
    GUI::Widget* m_clockWidget = nullptr;
    GUI::Widget* m_text = nullptr;
    const aImage* m_hourHand = nullptr;
    const aImage* m_minuteHand = nullptr;
    const aImage* m_warningImage = nullptr;
    aSound* m_warningSound = nullptr;
    aVector2 m_centre;
    aVector2 m_hourPivot;
    aVector2 m_minutePivot;
    aVector2 m_warningPosition;
    float m_remaining = 0;
    float m_warningTime = 0;
    float m_blinkPeriod = 0;
    int m_blinkCount = 0;
    float m_total = 0;
    float m_setupTotal = 0;
    float m_blinkTimer = 0;
    int m_blinksLeft = 0;
    u16 m_skip = 0;
    float m_warningTimer = kWarningInterval;
    int m_minutes = 0;
    int m_seconds = 0;
    std::unique_ptr<GUI::Subscriber> m_renderSubscriber;
    std::unique_ptr<GUI::Subscriber> m_clickSubscriber;
    GUI::EventConnection* m_renderConnection = nullptr;
    GUI::EventConnection* m_clickConnection = nullptr;
};
