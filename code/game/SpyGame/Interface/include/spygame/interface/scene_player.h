// ScenePlayer: the comic-page player. A story scene is a numbered series of full-screen JPEG
// pages, "<folder><scene>_p<n>.jpg" numbered from 1 without gaps, shown in the window "Comics"
// ("picture", and the buttons "skip", "prev", "next", "finish") and cross-faded one into the
// next by the picture's "FadeOutTime" and "FadeInTime" script properties. "prev" and "next"
// step by their "Tag" property, kept inside the scene's pages. A scene may bring its own music; the track that played before
// comes back when the scene ends. Only the shown page's image is held.
//
// The play GUI owns it; a story event starts a scene and waits while `active`. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <memory>
#include <string>
#include <vector>

class ProfilesManager;

class ScenePlayer {
public:
    static constexpr const char* kWindowName = "Comics";

    // The profiles give the music volume the previous track comes back at. Both must outlive
    // the player.
    ScenePlayer(const CDialogServices& services, ProfilesManager& profiles);
    ~ScenePlayer();
    ScenePlayer(const ScenePlayer&) = delete;
    ScenePlayer& operator=(const ScenePlayer&) = delete;

    // Once: finds the window (hidden) and its widgets and subscribes the buttons.
    void Create();
    // Counts the pages and starts the scene; a scene without pages is logged and changes
    // nothing (a player that was inactive stays so, and its caller sees the scene over).
    void PlayScene(const std::string& folder, const std::string& scene, bool skipAllowed,
        const std::string& musicName, const std::string& musicGroup);
    // While a scene is shown: the page it goes to next (from 0), kept between its first and its
    // last; before its first page shows, the page it starts on (a scene taken up again where it
    // was left).
    void TurnTo(int page);
    // The page's file name (page from 0).
    std::string GetPagePath(int page) const;
    void Update(float dt);
    // Ends the scene at once; the previous music comes back.
    void Hide();

    // "skip" and "finish": Hide. Handled.
    bool OnCloseClick(const GUI::EventArgs& args);
    // "prev" and "next", only while no fade runs: the target page becomes the shown page plus
    // the button's Tag, kept between the first and the last page. Handled.
    bool OnStepClick(const GUI::EventArgs& args);

    int GetPageCount() const { return pageCount; }
    int GetShownPage() const { return shownPage; }
    int GetTargetPage() const { return targetPage; }
    float GetIdleTime() const { return idleTime; }

    // True while a scene is shown.
    bool active = false;

private:
    // "finish" on the last page, "skip" (when allowed) before it, "prev" and "next" where there
    // is a page to step to.
    void UpdateButtons();
    // The buttons shown during page changes, faded out after 2 seconds without input, faded in
    // again on any input.
    void FadeButtons(float dt);
    // The picture's own alpha (the player's own value when the scripts lack the picture).
    float PictureAlpha() const;
    void SetPictureAlpha(float alpha);
    // Drops the page shown and loads the page's file into the picture.
    void ShowPageImage(int page);
    static std::string PagePath(const std::string& folder, const std::string& scene, int page);

    CDialogServices m_services;
    ProfilesManager& m_profiles;
    GUI::Widget* m_window = nullptr;
    GUI::Widget* m_skip = nullptr;
    GUI::Widget* m_prev = nullptr;
    GUI::Widget* m_next = nullptr;
    GUI::Widget* m_finish = nullptr;
    GUI::Widget* m_picture = nullptr;
    std::string m_prevMusic;
    std::string m_prevMusicGroup;
    std::string m_folder;
    std::string m_scene;
    std::string m_musicName;
    std::string m_musicGroup;
    bool skipAllowed = false;
    int pageCount = 0;
    int shownPage = -1;
    int targetPage = 0;
    float idleTime = -1;
    float m_alphaWithoutPicture = 0;
    bool m_created = false;
    // The button handlers, and their connections, undone when the player goes.
    std::vector<std::unique_ptr<GUI::Subscriber>> m_subscribers;
    std::vector<GUI::EventConnection*> m_connections;
};
