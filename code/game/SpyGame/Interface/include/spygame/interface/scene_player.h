// ScenePlayer: the comic-page player. A story scene is a numbered series of full-screen JPEG
// pages, "<folder><scene>_p<n>.jpg" numbered from 1 without gaps, shown in the window "Comics"
// ("picture", and the buttons "skip", "prev", "next", "finish") and cross-faded one into the
// next by the picture's "FadeOutTime" and "FadeInTime" script properties. "prev" and "next"
// step by their "Tag" property. A scene may bring its own music; the track that played before
// comes back when the scene ends. Only the shown page's image is held.
//
// The play GUI owns it; a story event starts a scene and waits while `active`. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <memory>
#include <string>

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
    // nothing.
    void PlayScene(const std::string& folder, const std::string& scene, bool skipAllowed,
        const std::string& musicName, const std::string& musicGroup);
    // The page's file name (page from 0).
    std::string GetPagePath(int page) const;
    void Update(float dt);
    // Ends the scene at once; the previous music comes back.
    void Hide();

    bool OnCloseClick(const GUI::EventArgs& args);
    bool OnStepClick(const GUI::EventArgs& args);

    int GetPageCount() const { return pageCount; }
    int GetShownPage() const { return shownPage; }
    int GetTargetPage() const { return targetPage; }
    float GetIdleTime() const { return idleTime; }

    // True while a scene is shown.
    bool active = false;

private:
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
};
