/*
 * Runs the game's shell as a state machine: splash or straight to loading, then the main menu with
 * its profiles, options, help and credits, then play and back. Update handles one state per frame
 * and returns the state it ends in, and Render picks what to draw from the same m_state. Resources
 * must be queued and loaded before InitMenu builds the menu once, and the later states rest on
 * what it built. The investigation itself runs behind m_running, whose FrameMove result brings the
 * shell back to the menu or on to the credits. MenuLight, the wandering alpha of the menu's light,
 * is stepped only in kMainMenu.
 */
#include "spygame/program/game.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/base/shared_resources.h"
#include "spygame/interface/credits_script.h"
#include "spygame/interface/splash.h"
#include "spygame/modelservices/help_screen.h"
#include "spygame/modelservices/spy_main.h"
#include "spygame/program/application.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSplashSettings = "home:SplashScr/settings.ini";
constexpr const char* kCreditsScript = "language:credits.ini";
constexpr const char* kGuiScript = "gui:index.agui";
constexpr const char* kMenuTheme = "menu_theme";
constexpr const char* kMenuGroup = "Menu";
// Where the credits' particles burst: the middle of the screen.
constexpr float kCreditsX = 512, kCreditsY = 384;
// The menu background under the credits, dimmed.
constexpr u32 kCreditsBackColor = 0xFFA0A0A0;

// The low 8 bits of alpha x 255 truncated towards zero; a value no integer holds gives 0.
u32 alphaByte(float alpha)
{
    const double scaled = std::trunc(static_cast<double>(alpha) * 255.0);
    // Written as a negated "less than" so that NaN, which fails every comparison, also gives 0.
    // The bound lies just under the largest i64, so the cast below is always defined.
    if (!(std::fabs(scaled) < 9.0e18))
        return 0;
    // The value wraps rather than clamps: 1.0 gives 255, but 1.5 gives 382 and so 126, and -0.1
    // gives -25 and so 231.
    return static_cast<u32>(static_cast<i64>(scaled)) & 0xFFu;
}

// "min max" as "%f %f" reads it: what does not read stays 0. Limits that are not finite
// numbers would make the light's alpha meaningless: they are refused (0 0) and said once.
void readLimits(const aOptionsFile& ini, const std::string& section, const char* key, float& low, float& high)
{
    // Both limits are set before any return, so a missing key or a refused value leaves 0 0 and
    // not the old limits.
    low = high = 0;
    if (!ini.isExist(section, key))
        return;
    const std::string value = ini.getValue(section, key);
    float a = 0, b = 0;
    // The count tells which numbers were read: "0.4" gives 1 and sets low alone, and an empty
    // value gives EOF, which is negative and passes none of the tests below.
    const int read = std::sscanf(value.c_str(), "%f %f", &a, &b);
    // "%f" accepts "nan" and "inf" as numbers, so a successful read still has to be checked. A
    // number that was not read is not looked at.
    if ((read >= 1 && !std::isfinite(a)) || (read >= 2 && !std::isfinite(b))) {
        a_log("MenuLight: [%s] %s = \"%s\" is not two numbers; 0 0 is used", section.c_str(), key, value.c_str());
        return;
    }
    if (read >= 1)
        low = a;
    if (read >= 2)
        high = b;
}

} // namespace

void MenuLight::Load(aOptionsFile& ini, const std::string& section)
{
    readLimits(ini, section, "LightAlpha", alphaMin, alphaMax);
    readLimits(ini, section, "LightSpeed", speedMin, speedMax);
    readLimits(ini, section, "LightDelay", delayMin, delayMax);
    const float level = random_float(alphaMin, alphaMax);
    // Alpha and target start equal, so once the delay is over Update takes its rising branch,
    // arrives at once for a speed of 0 or more, and draws the first real target between alphaMin
    // and this level.
    StartMove(level, level);
}

// Begins one leg: a wait of delay seconds, then a move at speed alpha units per second. Update
// passes the target just reached as from, which drops any overshoot of the last step.
void MenuLight::StartMove(float from, float to)
{
    alpha = from;
    target = to;
    speed = random_float(speedMin, speedMax);
    delay = random_float(delayMin, delayMax);
}

void MenuLight::Update(float dt)
{
    // A NaN let through would stay in delay and alpha for good, as both are running sums.
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    // The frame that ends the wait moves by its whole dt: with 0.1 left and a dt of 0.25, alpha
    // still moves by speed x 0.25. The delay then runs on below 0 until StartMove draws a new one.
    delay -= dt;
    if (delay > 0)
        return;
    // Legs alternate: a fall ends by drawing a target between the level reached and alphaMax, a
    // rise by drawing one between alphaMin and the level reached.
    if (target < alpha) {
        alpha -= speed * dt;
        if (alpha <= target)
            StartMove(target, random_float(target, alphaMax));
    } else {
        alpha += speed * dt;
        if (alpha >= target)
            StartMove(target, random_float(alphaMin, target));
    }
}

// The running game is made here with a reference to m_loader, but neither is ready for use until
// Start initialises the loader and then the running game.
CGame::CGame(const CGameServices& services, const RunningGameFactory& makeRunningGame,
    CDialogOptions::FullScreenQuery canToggleFullScreen)
    : m_services(services)
    , m_dialogServices{services.gui, services.hub, services.input}
    , m_menu(m_dialogServices, services.settings, services.profiles, std::move(canToggleFullScreen))
    , m_profilesDialog(m_dialogServices, services.profiles)
    , m_notSaved(m_dialogServices, kNotSavedNotice)
    , m_gameNotice(m_dialogServices, kGameNotice)
    , m_loadingLog(services.hub, m_loader)
    , m_running(makeRunningGame(m_loader))
{
}

CGame::~CGame()
{
    // The hook calls a member of this object, while the window belongs to the GUI, which cMain
    // stops only after the game is gone. Left subscribed, a later EndRender would call into a
    // destroyed CGame.
    if (m_backgroundConnection && m_backgroundConnection->event)
        m_backgroundConnection->event->Unsubscribe(m_backgroundConnection->subscriber);
    // The running game first: it plays on the screens and dialogs below. The members then go
    // in their reverse order: the loading screen, the dialogs, the credits and the splash.
    m_running.reset();
}

void CGame::Start()
{
    if (m_state != kConstructed)
        return;
    m_loader.Init(m_services.hub, m_services.gui);
    m_running->Init(&m_menu.options);
    // The theme cannot play yet, as its track is still to be loaded; updateLoading starts it when
    // the track turns up.
    m_menuMusicPending = true;
    if (!m_services.settings.SplashScrEnabled) {
        m_state = kNoSplash;
        a_log("CGame. State 0 -> %d", m_state);
        return;
    }
    m_splash = std::make_shared<SplashManager>(
        kSplashSettings, SplashManager::Services{m_services.graph, m_services.mixer, m_services.input});
    // Reads the current profile, so the profiles must be loaded before Start.
    m_splash->SetVolume(m_services.profiles.Current().soundVolume);
    m_splash->Start(true);
    m_state = kSplash;
    a_log("CGame. State 0 -> %d", m_state);
}

// Queues the work only; the state stays kQueueResources and Update then starts the loader on the
// filled queue.
void CGame::LoadResources()
{
    if (m_state != kQueueResources)
        return;
    m_loader.Init(m_services.hub, m_services.gui);
    m_loader.Show(CResLoader::kNoInvestigation);
    m_services.hub.ClearTasks();
    QueueSharedResources(m_services.hub, m_services.settings.Music);
    m_menu.mainMenu.LoadAmbientSounds();
    m_running->LoadData();
}

void CGame::InitMenu()
{
    // Returning here leaves the state at kLoaded, so Update tries again on the next frame.
    if (m_state != kLoaded || !m_services.hub.IsLoadingDone())
        return;
    GUI::Server& gui = m_services.gui;
    gui.load(kGuiScript);
    gui.InitializeWidgets();
    // Without its main menu the game cannot be played: the data tree is broken.
    GUI::Widget* window = gui.GetRoot()->GetChild("MainMenu", true);
    if (!window) {
        fail("its GUI scripts (" + std::string(kGuiScript) + ") have no window \"MainMenu\"");
        return;
    }
    // Without an image manager m_credits stays null, and the credits state then ends on its first
    // frame.
    if (aImageManager* images = m_services.hub.GetImageManager())
        m_credits = std::make_shared<UCServer>(kCreditsScript, *images, m_services.hub.GetTextTable());
    m_profilesDialog.Create();
    m_notSaved.Create();
    m_gameNotice.Create();
    m_menu.Create();
    m_menu.mainMenu.SetUserName(m_services.profiles.Current().name);
    m_menu.options.ApplySettings();
    m_running->OnResourcesLoaded();

    aOptionsFile settings(kSettingsPath);
    m_light.Load(settings, "Lights");

    m_background = window->GetChild("Background", true);
    if (m_background) {
        m_background->SetNotifyRender(true);
        m_backgroundHook = GUI::bindMember(this, &CGame::OnMenuBackgroundRender);
        m_backgroundConnection = m_background->SubscribeEvent("EndRender", m_backgroundHook.get());
    } else {
        a_log("CGame: the window \"MainMenu\" has no \"Background\"; the lamp's light is not drawn");
    }
    if (aImageManager* images = m_services.hub.GetImageManager()) {
        m_menuLight = images->GetImage("main_menu_light", kMenuGroup);
        m_menuBack = images->GetImage("main_menu_back", kMenuGroup);
    }
    m_state = kMenuBuilt;
    m_creditsParticles = m_services.hub.GetParticle("Credits");
    fireCreditsParticles();
}

void CGame::GoToMainMenu()
{
    switch (m_state) {
    case kConstructed:
    case kNoSplash:
    case kQueueResources:
    case kLoading:
    case kExit:
        return;
    case kLoaded:
        InitMenu();
        // InitMenu can leave the state at kLoaded (the hub is not done) or at kExit (no main
        // menu); there is no menu to show in either case.
        if (m_state != kMenuBuilt)
            return;
        break;
    default:
        break;
    }
    m_menu.HideAll();
    m_running->GoToMainMenu();
    EnterMainMenu();
}

// Reached after the menu is first built and each time play returns to the menu. Either way it ends
// in kProfiles, in kMainMenu or, with FastStart, in play.
void CGame::EnterMainMenu()
{
    if (aMusicManager* music = m_services.hub.GetMusicManager()) {
        music->Stop(true);
        music->PlayTrack(kMenuTheme, "", true);
    }
    m_menu.mainMenu.Show();
    if (m_profilesDialog.ShowDialog(true)) {
        m_menu.mainMenu.ShowWelcome(false);
        m_state = kProfiles;
        m_firstEntry = false;
        return;
    }
    // Nothing else may save before the end; a folder that takes no file is found now, while
    // the player can be told (a first start's creation saves at once instead).
    if (m_firstEntry)
        (void)m_services.profiles.Save();
    // Read before m_firstEntry is cleared. FastStart thus acts on the first entry alone, and a
    // player coming back from the game is not thrown straight into it again.
    const bool fastStart = m_firstEntry && m_services.settings.FastStart;
    m_firstEntry = false;
    // Set before play(), which leaves the state alone when it has a notice to show, so the player
    // then stands in the menu.
    m_state = kMainMenu;
    if (fastStart)
        play();
}

void CGame::StartCredits(bool afterTheGame)
{
    // After the game, clicks are ignored for kCreditsDeafSeconds, so a click still meant for play
    // does not end the credits; from the menu they count at once.
    m_creditsDeaf = afterTheGame ? kCreditsDeafSeconds : 0;
    fireCreditsParticles();
    m_menu.mainMenu.Show();
    m_menu.mainMenu.ShowButtons(false);
    if (m_credits)
        m_credits->Start();
    m_state = kCredits;
}

// Leaves m_failure empty, which is how cMain::Update tells the player's own exit from fail(),
// where it reports the reason and ends with 1.
void CGame::Exit()
{
    m_running->Reset();
    m_state = kExit;
}

void CGame::fail(const std::string& reason)
{
    // The first reason is kept for the player; later ones reach only the log.
    if (m_failure.empty())
        m_failure = reason;
    a_log("CGame: the game cannot go on: %s", reason.c_str());
    m_state = kExit;
}

void CGame::fireCreditsParticles()
{
    if (!m_creditsParticles)
        return;
    // Clears the last burst first, since InitMenu and every StartCredits fire and the bursts would
    // otherwise pile up.
    m_creditsParticles->killAll();
    m_creditsParticles->fire(kCreditsX, kCreditsY);
}

int CGame::Update(float dt)
{
    const int before = m_state;
    switch (m_state) {
    case kSplash:
        m_splash->Update(dt);
        // An index of -1 means the splash is over. Its object goes in the same step as the state,
        // so kSplash always has one to update and draw.
        if (m_splash->GetCurrentIndex() == -1) {
            m_splash.reset();
            m_loader.Show(CResLoader::kNoInvestigation);
            m_state = kQueueResources;
        }
        break;
    case kNoSplash:
        m_loader.Show(CResLoader::kNoInvestigation);
        m_state = kQueueResources;
        break;
    case kQueueResources:
        LoadResources();
        m_loader.Start();
        m_loadingLog.Start();
        m_state = kLoading;
        break;
    case kLoading:
        updateLoading(dt);
        break;
    case kLoaded:
        if (GUI::Widget* window = m_loader.GetWindow())
            window->SetVisible(false);
        // GoToMainMenu sees how this went: kMenuBuilt goes on to the menu, kExit returns at once,
        // and kLoaded makes one more attempt.
        InitMenu();
        GoToMainMenu();
        break;
    case kMainMenu:
        m_light.Update(dt);
        m_menu.Update(dt);
        updateNotices();
        // Last, because it may change the state, and the menu and its notices are to be updated
        // before that.
        updateMainMenu(dt);
        break;
    case kProfiles:
        m_menu.Update(dt);
        updateNotices();
        if (m_profilesDialog.GetMode() == CDialogProfiles::Closed) {
            // The dialog may have changed the current profile, so the name on the menu and the
            // applied settings are taken from it anew.
            m_menu.mainMenu.ShowWelcome(true);
            m_menu.mainMenu.SetUserName(m_services.profiles.Current().name);
            m_menu.options.ApplySettings();
            m_state = kMainMenu;
            if (m_profilesDialog.TakeDefaultTaken())
                tellDefaultName();
        }
        break;
    case kOptions:
        // The menu only switches the state; the dialog itself opens here on the first frame of
        // kOptions.
        if (!m_menu.options.IsVisible())
            m_menu.options.Show();
        m_menu.Update(dt);
        updateNotices();
        if (const int result = m_menu.options.GetState();
            result == CDialogOptions::Cancelled || result == CDialogOptions::Applied) {
            m_menu.options.Hide();
            m_state = kMainMenu;
        }
        break;
    case kHelp: {
        m_services.gui.Update(dt);
        const cHelpScreen* help = m_running->GetHelpScreen();
        // Without a help screen this returns to the menu on the first frame.
        if (!help || !help->IsVisible())
            m_state = kMainMenu;
        break;
    }
    case kCredits: {
        m_menu.mainMenu.UpdateEffects(dt, true);
        if (m_creditsParticles)
            m_creditsParticles->update(dt);
        const bool finished = !m_credits || m_credits->Update(dt);
        const aInputServer* input = m_services.input;
        // Tested before this frame's time is taken off: with 0.1 left and a dt of 0.2, a click in
        // this frame is still ignored and one in the next counts.
        const bool clicked = m_creditsDeaf <= 0 && input && input->buttonStates[0] == aInputServer::Released;
        if (m_creditsDeaf > 0)
            m_creditsDeaf -= dt;
        if (finished || clicked) {
            m_menu.mainMenu.ShowButtons(true);
            m_state = kMainMenu;
        }
        break;
    }
    case kPlaying: {
        // Any result other than these two keeps the game in play.
        const int running = m_running->FrameMove(dt);
        if (running == CSpyMain::kMainMenu) {
            EnterMainMenu();
        } else if (running == CSpyMain::kGameOver) {
            if (aMusicManager* music = m_services.hub.GetMusicManager())
                music->PlayTrack(kMenuTheme, "", true);
            StartCredits(true);
        }
        break;
    }
    default:
        break;
    }
    // The screens the player went through, for whoever reads the log.
    if (m_state != before)
        a_log("CGame. State %d -> %d", before, m_state);
    return m_state;
}

void CGame::updateMainMenu(float /*dt*/)
{
    switch (m_menu.mainMenu.GetState()) {
    case CDialogMainMenu::Play:
        play();
        break;
    case CDialogMainMenu::Options:
        m_state = kOptions;
        break;
    case CDialogMainMenu::Help:
        // No extra pages and no arrows: the window shows the first help page alone.
        if (cHelpScreen* help = m_running->GetHelpScreen())
            help->Show({}, false, 0);
        else
            a_log("CGame: the running game has no help screen");
        m_state = kHelp;
        break;
    case CDialogMainMenu::Credits:
        StartCredits(false);
        break;
    case CDialogMainMenu::Exit:
        Exit();
        break;
    case CDialogMainMenu::ChangeProfile:
        m_profilesDialog.ShowDialog(false);
        m_state = kProfiles;
        break;
    default:
        break;
    }
}

// When the saved game cannot be read, ContinuePlay leaves a notice instead of starting. The notice
// is then shown over the menu, which stays up, and the next Play begins the game.
void CGame::play()
{
    m_running->ContinuePlay();
    if (showGameNotice())
        return;
    m_menu.mainMenu.Hide();
    m_state = kPlaying;
}

void CGame::updateNotices()
{
    // Answered notices are hidden before new ones are looked for, so one shown further down is not
    // closed by the old answer.
    for (CButtonDialog* notice : {&m_notSaved, &m_gameNotice}) {
        if (notice->GetState() == notice->GetLayout().buttons[0].code)
            notice->Hide();
    }
    showGameNotice();
    // Checked before the failure is taken, since taking it uses it up: untold here, it is left for
    // cMain::SaveOnEnd to print at the end.
    if (m_notSaved.GetState() == CDialogBase::NotCreated)
        return;
    ProfilesManager& profiles = m_services.profiles;
    if (!profiles.TakeSaveFailureNotice())
        return;
    m_notSaved.SetText(CDialogBase::LocalizedText(m_services.hub, "profiles_not_saved", "") + u"\n"
        + a_utf8_string_to_wide(profiles.GetFolderPath()));
    m_notSaved.Show();
}

// True only when a notice was taken and shown, which play() reads as "the game did not start".
bool CGame::showGameNotice()
{
    if (m_gameNotice.GetState() == CDialogBase::NotCreated)
        return false;
    const std::string notice = m_running->TakeNotice();
    if (notice.empty())
        return false;
    std::u16string text = CDialogBase::LocalizedText(m_services.hub, notice, "");
    // Asked after TakeNotice, because the detail belongs to the notice given last.
    if (const std::string detail = m_running->NoticeDetail(); !detail.empty())
        text += u"\n" + a_utf8_string_to_wide(detail);
    m_gameNotice.SetText(text);
    m_gameNotice.Show();
    return true;
}

void CGame::tellDefaultName()
{
    if (m_gameNotice.GetState() == CDialogBase::NotCreated)
        return;
    // A name nobody typed would otherwise stand on the menu without a word of where it came from.
    std::u16string text = CDialogBase::LocalizedText(m_services.hub, "profiles_default_taken", "");
    // Puts the name in place of the first "%s", two characters long; a text without one is shown
    // as it stands.
    if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos)
        text.replace(at, 2, a_1251_to_wide(m_services.profiles.Current().name));
    m_gameNotice.SetText(text);
    m_gameNotice.Show();
}

void CGame::updateLoading(float dt)
{
    // The two log calls must enclose the loader's step, the second being told whether that step
    // finished the loading.
    m_loadingLog.BeginFrame();
    const int loader = m_loader.Update(dt);
    m_loadingLog.EndFrame(loader == CResLoader::StateDone);
    if (loader == CResLoader::StateDone)
        m_state = kLoaded;
    if (!m_menuMusicPending)
        return;
    aMusicManager* music = m_services.hub.GetMusicManager();
    // Looked up every frame until the track is there. If loading ends first, EnterMainMenu starts
    // the theme instead.
    if (music && music->FindTrack(kMenuTheme, "") >= 0) {
        music->SetTrackVolume(kMenuTheme, m_services.profiles.Current().musicVolume, "");
        music->PlayTrack(kMenuTheme, "", true);
        m_menuMusicPending = false;
    }
}

// States not listed, such as kNoSplash and kExit, draw nothing.
void CGame::Render()
{
    switch (m_state) {
    case kSplash:
        m_splash->Render();
        break;
    case kQueueResources:
    case kLoading:
    case kLoaded:
        m_loader.Render();
        break;
    case kMainMenu:
    case kProfiles:
    case kOptions:
        m_menu.Draw();
        break;
    case kHelp:
        m_services.gui.Render();
        break;
    case kCredits:
        renderCredits();
        break;
    case kPlaying:
        m_running->Render();
        break;
    default:
        break;
    }
}

void CGame::renderCredits()
{
    // Drawn back to front: the dimmed background, the particles, then the text; whichever is
    // missing is left out.
    if (m_menuBack)
        m_menuBack->drawAt(0, 0, kCreditsBackColor);
    if (m_creditsParticles)
        m_creditsParticles->render();
    if (m_credits)
        m_credits->Render();
}

// Called by the GUI when the menu's background has been drawn, so the light lies on top of it.
bool CGame::OnMenuBackgroundRender(const GUI::EventArgs& /*args*/)
{
    aGraphServer& graph = m_services.graph;
    graph.setBlendMode(1);
    // An image of zero width or height would make the scale below divide by zero.
    if (m_menuLight && m_menuLight->width() > 0 && m_menuLight->height() > 0) {
        // Stretches the image over the whole screen: one half as wide as the screen gets a
        // horizontal scale of 2.
        const aVector2 scale{kScreenWidth / static_cast<float>(m_menuLight->width()),
            kScreenHeight / static_cast<float>(m_menuLight->height())};
        // The light's alpha goes into the top byte over white: 0.5 gives 127, so the colour is
        // 0x7FFFFFFF.
        m_menuLight->drawAt(0, 0, (alphaByte(m_light.alpha) << 24) | 0x00FFFFFFu, &scale);
    }
    graph.setBlendMode(0);
    m_menu.mainMenu.DrawTitleParticles();
    return true;
}

void CGame::OnDeactivate()
{
    m_running->Pause();
}

void CGame::OnActivate()
{
    // The options dialog exists only after InitMenu, while the window can be activated earlier,
    // during the splash or loading.
    if (m_menu.options.GetState() != CDialogBase::NotCreated)
        m_menu.options.RefreshFullScreenCheck();
}

void CGame::OnWindowMessage(u32 message, u64 wParam, i64 lParam)
{
    m_running->OnWindowMessage(message, wParam, lParam);
}

bool CGame::SaveOnClose()
{
    // Outside play nothing is due, which counts as success; cMain reports a false to the player as
    // a failed save.
    return m_state != kPlaying || m_running->SaveOnClose();
}

bool CGame::IsItemLocatorOpen() const
{
    return m_state == kPlaying && m_running->IsItemLocatorOpen();
}
