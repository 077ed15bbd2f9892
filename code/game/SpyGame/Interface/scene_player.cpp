#include "spygame/interface/scene_player.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"

#include <algorithm>

namespace {

// Seconds without input after which the buttons fade out, and the speed of their fades
// (alpha per second).
constexpr float kButtonsIdleSeconds = 2.0f;
constexpr float kButtonsFadeSpeed = 2.0f;

} // namespace

ScenePlayer::ScenePlayer(const CDialogServices& services, ProfilesManager& profiles)
    : m_services(services), m_profiles(profiles)
{
}

ScenePlayer::~ScenePlayer()
{
    for (GUI::EventConnection* connection : m_connections) {
        // A dead connection (an event the widget lacked) belongs to the widget's event set.
        if (connection->event)
            connection->event->Unsubscribe(connection->subscriber);
    }
}

void ScenePlayer::Create()
{
    if (m_created)
        return;
    m_created = true;
    GUI::Widget* root = m_services.gui.GetRoot();
    m_window = root ? root->GetChild(kWindowName, true) : nullptr;
    if (!m_window) {
        a_log("ScenePlayer: window '%s' not found!", kWindowName);
    } else {
        m_window->SetVisible(false);
        const auto find = [this](const char* name) {
            GUI::Widget* widget = m_window->GetChild(name, true);
            if (!widget)
                a_log("ScenePlayer: widget '%s' not found in window '%s'!", name, kWindowName);
            return widget;
        };
        m_picture = find("picture");
        m_skip = find("skip");
        m_prev = find("prev");
        m_next = find("next");
        m_finish = find("finish");
    }
    const auto subscribe = [this](GUI::Widget* button, bool (ScenePlayer::*handler)(const GUI::EventArgs&)) {
        if (!button)
            return;
        m_subscribers.push_back(GUI::bindMember(this, handler));
        m_connections.push_back(button->SubscribeEvent("Click", m_subscribers.back().get()));
    };
    subscribe(m_skip, &ScenePlayer::OnCloseClick);
    subscribe(m_finish, &ScenePlayer::OnCloseClick);
    subscribe(m_prev, &ScenePlayer::OnStepClick);
    subscribe(m_next, &ScenePlayer::OnStepClick);
    active = false;
}

std::string ScenePlayer::PagePath(const std::string& folder, const std::string& scene, int page)
{
    // As long as its parts: a long folder or scene name is never cut short.
    std::string path;
    path.reserve(folder.size() + scene.size() + 16);
    path += folder;
    path += scene;
    path += "_p";
    path += std::to_string(page + 1);
    path += ".jpg";
    return path;
}

std::string ScenePlayer::GetPagePath(int page) const { return PagePath(m_folder, m_scene, page); }

void ScenePlayer::PlayScene(const std::string& folder, const std::string& scene, bool allowSkip,
    const std::string& musicName, const std::string& musicGroup)
{
    int pages = 0;
    while (file_isExist(PagePath(folder, scene, pages)))
        ++pages;
    if (pages == 0) {
        // The scene shown, if any, goes on with its own pages and names.
        a_log("ScenePlayer::PlayScene - scene '%s' has 0 pages!", scene.c_str());
        return;
    }
    m_folder = folder;
    m_scene = scene;
    m_musicName = musicName;
    m_musicGroup = musicGroup;
    pageCount = pages;
    active = true;
    if (m_window) {
        m_window->SetVisible(true);
        m_window->BringToFront();
    }
    skipAllowed = allowSkip;
    shownPage = -1;
    targetPage = 0;
    SetPictureAlpha(0);
    UpdateButtons();
    if (!musicName.empty()) {
        if (aMusicManager* music = m_services.resources.GetMusicManager()) {
            m_prevMusic = music->GetCurrentMusic(m_prevMusicGroup);
            music->Pause(true);
            music->PlayTrack(musicName, musicGroup, true);
        }
    }
}

void ScenePlayer::TurnTo(int page)
{
    if (!active || pageCount <= 0)
        return;
    targetPage = std::clamp(page, 0, pageCount - 1);
    UpdateButtons();
}

void ScenePlayer::UpdateButtons()
{
    const int last = pageCount - 1;
    const auto show = [](GUI::Widget* button, bool visible) {
        if (button)
            button->SetVisible(visible);
    };
    show(m_finish, targetPage == last);
    show(m_skip, skipAllowed && targetPage != last);
    show(m_prev, targetPage > 0);
    show(m_next, targetPage < last);
}

bool ScenePlayer::OnStepClick(const GUI::EventArgs& args)
{
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    if (PictureAlpha() != 1.0f || !widgetArgs || !widgetArgs->window || pageCount <= 0)
        return true;
    // A step past either end stays on the scene's pages: the file of a page beyond the last
    // does not exist, and leaving the scene is what "skip" and "finish" are for.
    targetPage = std::clamp(shownPage + widgetArgs->window->GetTag(), 0, pageCount - 1);
    return true;
}

bool ScenePlayer::OnCloseClick(const GUI::EventArgs&)
{
    Hide();
    return true;
}

void ScenePlayer::Hide()
{
    if (!active)
        return;
    active = false;
    if (m_window)
        m_window->SetVisible(false);
    // The page's texture is not kept once the scene is over.
    if (auto* picture = dynamic_cast<GUI::StaticImage*>(m_picture))
        picture->SetImage(nullptr);
    if (!m_musicName.empty()) {
        if (aMusicManager* music = m_services.resources.GetMusicManager())
            music->Play(m_prevMusic, m_profiles.Current().musicVolume, false, true, m_prevMusicGroup);
    }
}

float ScenePlayer::PictureAlpha() const { return m_picture ? m_picture->GetAlpha(true) : m_alphaWithoutPicture; }

void ScenePlayer::SetPictureAlpha(float alpha)
{
    m_alphaWithoutPicture = alpha;
    if (m_picture)
        m_picture->SetAlpha(alpha);
}

void ScenePlayer::ShowPageImage(int page)
{
    auto* picture = dynamic_cast<GUI::StaticImage*>(m_picture);
    aGraphServer* graph = m_services.gui.GetGraphServer();
    if (!picture || !graph)
        return;
    // The page shown goes before the next is read, so one page's texture is held at a time.
    picture->SetImage(nullptr);
    const aImage image(*graph, GetPagePath(page), aImage::PixelFormat::R5G6B5, aImage::PixelFormat::R5G6B5);
    picture->SetImage(&image);
}

void ScenePlayer::Update(float dt)
{
    if (!active)
        return;
    const float alpha = PictureAlpha();
    if (shownPage != targetPage) {
        // Leaving the page: fade out, then switch. A fade time of 0 (or less) switches at once.
        const float fadeOut = m_picture ? m_picture->GetFadeOutTime() : 0.0f;
        const float faded = fadeOut > 0.0f ? alpha - dt / fadeOut : 0.0f;
        if (faded > 0.0f) {
            SetPictureAlpha(faded);
        } else {
            SetPictureAlpha(0);
            shownPage = targetPage;
            UpdateButtons();
            ShowPageImage(shownPage);
        }
        idleTime = -1;
    } else {
        const float fadeIn = m_picture ? m_picture->GetFadeInTime() : 0.0f;
        const float shown = std::min(fadeIn > 0.0f ? alpha + dt / fadeIn : 1.0f, 1.0f);
        SetPictureAlpha(shown);
        if (shown < 1.0f) {
            idleTime = 0;
        } else {
            const aInputServer* input = m_services.input;
            const bool touched = input
                && (input->mouseX != 0 || input->mouseY != 0 || input->isMouseButtonPressed() || input->isKeyPressed());
            // Counted from the moment the page is fully shown, also when it shows at once
            // after a switch (idle time -1).
            idleTime = touched ? 0.0f : std::max(idleTime, 0.0f) + dt;
        }
    }
    FadeButtons(dt);
}

void ScenePlayer::FadeButtons(float dt)
{
    float step;
    if (idleTime == -1.0f)
        step = 1.0f;
    else if (idleTime >= kButtonsIdleSeconds)
        step = -kButtonsFadeSpeed * dt;
    else
        step = kButtonsFadeSpeed * dt;
    for (GUI::Widget* button : {m_skip, m_prev, m_next, m_finish}) {
        if (button)
            button->SetAlpha(std::clamp(button->GetAlpha(true) + step, 0.0f, 1.0f));
    }
}
