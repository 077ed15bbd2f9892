// CTipManager: the tutorial tips. A speech balloon (the window "ToolTip" with its "balloon",
// "text", "close" and "dont_show") points at a place on the screen with a short text. Which tips
// exist, how often each may come up in a level, in how many levels, and where it points is data,
// "gamedata:tips.ini"; when a tip is due is the investigation's business, which asks the play
// GUI to show one by name.
//
// The manager counts the shows of each tip in the current level and the levels it may still
// appear in, honours the profile's show-tips switch (the "don't show" box flips it), fades the
// balloon in and out, and saves its counters under "<tip_manager>". The record carries no tip
// names: counters go to the tips by position in the byte order of their names, as stored saves
// rely on it. The record, packed little-endian:
//   u32 count N, then per tip in name order: u8 enabled, i32 shows left this level,
//   i32 levels left.
//
// FadeTime and CloseAnywhereTime come from [General] of the ini file; a missing, negative or
// unreadable one is 0, and a fade of 0 seconds is complete at once (the balloon shows opaque and
// goes at the close click).
//
// It is not a dialog: it drives the window directly. One instance lives in the play GUI and is
// the CTipManager singleton while it lives. Main thread only.
#pragma once

#include "ox3k/util/a_singleton.h"
#include "spygame/base/save_container.h"
#include "spygame/interface/dialog_base.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class aSound;
class ProfilesManager;

namespace GUI {
class Style;
} // namespace GUI

struct TipInfo {
    u8 enabled = 1;
    // Bit 0: the balloon lies left of the point; bit 1: above it; -1: chosen from the point.
    i32 Quarter = -1;
    // The point used when the caller passes -1.
    i32 X = 0;
    i32 Y = 0;
    // -1 never reaches 0: unlimited.
    i32 LevelsCount = -1;
    i32 levelsLeft = -1;
    i32 TimesPerLevel = -1;
    i32 showsLeftThisLevel = -1;
};

class CTipManager : public SaveLoadEntity, public aSingleton<CTipManager> {
public:
    static constexpr const char* ms_ClassName = "CTipManager";
    static constexpr const char* kKey = "<tip_manager>";
    static constexpr const char* kWindowName = "ToolTip";

    // The profiles give the show-tips switch of the current profile. Both must outlive it, and
    // so must the GUI tree.
    CTipManager(const CDialogServices& services, ProfilesManager& profiles);
    // Undoes the subscriptions and gives the balloon's parts back the places, sizes and skin
    // the script gave them.
    ~CTipManager() override;

    // Once, after the GUI scripts are loaded: the widgets and their clicks (Escape standing for
    // a click on "close" while the balloon shows), the sound
    // "show_tip", the four styles "tip_style0" to "tip_style3", the positions the script gave,
    // and the tips of the ini file at the path.
    void Init(const std::string& path);
    // Shows the tip at (x, y) in back-buffer pixels (-1: the tip's own point) with the text, or
    // its "tip.<name>" entry when the text is empty. False when the tip is unknown, used up in
    // this level or for good, disabled, or tips are off (a show is still used up then). The
    // layout is the tip's Quarter (its two low bits), or without one from the x and y passed:
    // left of the point from x 512 on, above it below y 384.
    bool ShowTip(const std::string& name, int x, int y, const std::u16string& text);
    bool IsShown() const { return m_current != nullptr; }
    // Hides the balloon at once, without a fade.
    void Hide();
    // The fades and the time a click anywhere needs.
    void Update(float dt);
    // Shows left this level back to TimesPerLevel; with full also the levels and enabled.
    void ResetTips(bool full);
    // Hides the balloon; each tip shown in the finished level gets its shows back and one level
    // less.
    void NextLevel();
    // Null, logged "CTipManager::FindTip - tip '<name>' not defined", for an unknown name.
    TipInfo* FindTip(const std::string& name);
    void DisableTip(const std::string& name, bool disable);
    bool IsTipActive(const std::string& name);

    bool OnClick(const GUI::EventArgs& args);
    bool OnDontShowClick(const GUI::EventArgs& args);

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    float GetFadeTime() const { return m_fadeTime; }
    float GetCloseAnywhereTime() const { return m_closeAnywhereTime; }
    float GetTimer() const { return m_timer; }
    const TipInfo* GetCurrentTip() const { return m_current; }
    const std::map<std::string, TipInfo>& GetTips() const { return m_tips; }

private:
    CDialogServices m_services;
    ProfilesManager& m_profiles;
    aSound* m_showSound = nullptr;
    std::array<GUI::Style*, 4> m_styles{};
    GUI::Widget* m_window = nullptr;
    GUI::Widget* m_balloon = nullptr;
    GUI::Widget* m_text = nullptr;
    GUI::Widget* m_close = nullptr;
    GUI::Widget* m_dontShow = nullptr;
    int m_keptBalloonY = 0;
    int m_keptBalloonHeight = 0;
    int m_keptBalloonX = 0;
    int m_keptTextY = 0;
    int m_keptDontShowY = 0;
    float m_fadeTime = 0;
    float m_closeAnywhereTime = 0;
    std::map<std::string, TipInfo> m_tips;
    TipInfo* m_current = nullptr;
    float m_timer = 0;

    // Ends the tip on the screen: the window hidden, no tip current.
    void endTip();
    // A close click: the fade-out starts from the alpha reached (or, with no fade, the tip ends).
    void close();
    void subscribe(GUI::Widget* widget, bool (CTipManager::*handler)(const GUI::EventArgs&));

    // "dont_show_auto_check" under dont_show: the tick, shown while tips are off.
    GUI::Widget* m_dontShowTick = nullptr;
    // The areas and the skin the script gave, put back by the destructor, so that a manager
    // made later over the same tree measures the script's balloon, not the last one shown.
    aRect16 m_scriptBalloon{}, m_scriptText{}, m_scriptDontShow{}, m_scriptClose{};
    GUI::Style* m_scriptStyle = nullptr;
    // The handlers subscribed to the widgets' clicks, and their connections, undone by the
    // destructor (the widgets outlive the manager).
    std::vector<std::unique_ptr<GUI::Subscriber>> m_subscribers;
    std::vector<GUI::EventConnection*> m_connections;
};
