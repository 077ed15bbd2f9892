/*
 * Runs the main menu: its buttons, the ambience, the waves video and the title particles. The
 * state decides the order of calls: LoadAmbientSounds moves kAmbientNotLoaded to NotCreated,
 * Create works from NotCreated, and Show does nothing before both are done. Show and Hide open and
 * close the video along with the window, while UpdateEffects moves the effects on and the draw
 * methods render them. MainMenuScreen joins the menu with the options dialog and drives both
 * through one GUI server.
 */
#include "spygame/interface/main_menu.h"

#include "dialog_widgets.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"

namespace {

constexpr const char* kAmbientDefinition = "sounds:main_menu_ambient.ini";
constexpr const char* kAmbientList = "ambients:_sounds.list";
constexpr const char* kWavesFile = "video:waves.ogg";

// The position in this list is the index in m_buttons, and Create subscribes by index, so a new or
// moved name needs its subscription changed too.
constexpr const char* kButtonNames[] = {"Play", "Options", "Help", "Credits", "Exit"};

// The title particles and where each is fired, in the order they are kept.
struct TitleParticle {
    const char* name;
    float x, y;
};
constexpr TitleParticle kTitleParticles[] = {{"title_fog", 510, 311}, {"title_stars", 435, 101}, {"title_sky", 360, 49}};
// Drawn stars first, then the sky, then the fog over both.
constexpr int kDrawOrder[] = {1, 2, 0};

} // namespace

CDialogMainMenu::CDialogMainMenu(const CDialogServices& services, const CGameIni& settings)
    : CDialogBase(services)
    , m_settings(settings)
{
    // Without a graph server there is no video object, hence the null checks wherever m_waves is
    // used.
    if (aGraphServer* graph = services.gui.GetGraphServer())
        m_waves = std::make_unique<aTheoraVideo>(*graph);
    SetState(kAmbientNotLoaded);
}

CDialogMainMenu::~CDialogMainMenu()
{
    m_ambient.release();
    m_waves.reset();
}

// Works once, and moves the state on even when the ambience is switched off or its definition is
// absent: a silent menu can still be created.
void CDialogMainMenu::LoadAmbientSounds()
{
    if (GetState() != kAmbientNotLoaded)
        return;
    if (m_settings.Ambient && file_isExist(kAmbientDefinition)) {
        m_ambient.load(kAmbientDefinition, kAmbientList, GetServices().resources.GetSoundManager());
        // An empty or damaged definition would leave the menu silent without a word.
        if (m_ambient.getSounds().empty())
            a_log("CDialogMainMenu: \"%s\" defines no ambient sound it can play; the menu has no ambience",
                kAmbientDefinition);
    }
    SetState(NotCreated);
}

void CDialogMainMenu::Create()
{
    if (GetState() != NotCreated)
        return;
    if (GUI::Widget* window = FindWindow("MainMenu"))
        window->SetNotifyRender(true);
    m_userName = FindWidget("UserName");
    // Read before SetUserName fits a name, so that later fits start from this size and not from
    // one left by a longer name.
    if (m_userName)
        m_userNameSize = m_userName->GetFontSize(false);
    m_selector = FindWidget("Selector");
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] = FindWidget(kButtonNames[i]);
    SubscribeButton(GetWindow(), "BeginRender", Shown);
    SubscribeButton(m_buttons[0], "Click", Play);
    SubscribeButton(m_buttons[1], "Click", Options);
    SubscribeButton(m_buttons[2], "Click", Help);
    SubscribeButton(m_buttons[3], "Click", Credits);
    SubscribeButton(m_buttons[4], "Click", Exit);
    SubscribeButton(FindWidget("ChangeProfile"), "Click", ChangeProfile);
    if (m_selector)
        m_selector->SetAlpha(0);
    m_background = FindWidget("Background");
    CParticleManager& particles = GetServices().resources.GetParticleManager();
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        const TitleParticle& title = kTitleParticles[i];
        m_particles[i] = particles.GetParticle(title.name);
        // Killed before it is fired, so no particle from earlier use remains. "title_fog", for
        // example, starts at (510, 311).
        if (m_particles[i]) {
            m_particles[i]->killAll();
            m_particles[i]->fire(title.x, title.y);
        }
    }
    m_ambient.prepare();
    CDialogBase::Create();
}

void CDialogMainMenu::Show()
{
    // Before Create there is no window to show, and a menu shown too early would never load its
    // ambience.
    if (GetState() == NotCreated || GetState() == kAmbientNotLoaded)
        return;
    if (m_waves && m_waves->open(kWavesFile, true))
        m_waves->update(0);
    m_ambient.start();
    CDialogBase::Show();
}

// Has no check of the state, since HideAll may come before Create; the widgets and the video are
// tested one by one instead.
void CDialogMainMenu::Hide()
{
    if (m_waves)
        m_waves->close();
    m_ambient.stop();
    if (m_selector)
        m_selector->SetAlpha(0);
    CDialogBase::Hide();
}

void CDialogMainMenu::setButtonsVisible(bool visible)
{
    if (m_selector)
        m_selector->SetVisible(visible);
    for (GUI::Widget* button : m_buttons)
        if (button)
            button->SetVisible(visible);
}

// Sets the welcome text too, so a caller who wants it to differ from the buttons calls ShowWelcome
// afterwards.
void CDialogMainMenu::ShowButtons(bool visible)
{
    setButtonsVisible(visible);
    for (const char* name : {"GameBrand", "GameName"})
        if (GUI::Widget* widget = FindWidget(name))
            widget->SetVisible(visible);
    ShowWelcome(visible);
}

void CDialogMainMenu::ShowWelcome(bool visible)
{
    if (GUI::Widget* welcome = FindWidget("Welcome"))
        welcome->SetVisible(visible);
}

// The name comes in Windows-1251 bytes. Before Create the label is not looked up yet, and the call
// is lost.
void CDialogMainMenu::SetUserName(const std::string& name)
{
    if (!m_userName)
        return;
    m_userName->SetText(a_1251_to_wide(name));
    // The plate has one line for the name, and a name may be as long as the name box allows.
    dialog_widgets::fitOnOneLine(m_userName, m_userNameSize);
}

void CDialogMainMenu::UpdateEffects(float dt, bool ambientOnly)
{
    m_ambient.update(dt);
    // With ambientOnly the sound goes on while the waves and particles stand still.
    if (ambientOnly)
        return;
    // The factor that slows or speeds the video here also stretches its height in DrawWaves, so
    // changing it alters both.
    if (m_waves)
        m_waves->update(kWavesScale * dt);
    for (aParticleSystem* particles : m_particles)
        if (particles)
            particles->update(dt);
}

void CDialogMainMenu::DrawTitleParticles()
{
    for (const int index : kDrawOrder)
        if (aParticleSystem* particles = m_particles[static_cast<std::size_t>(index)])
            particles->render();
}

void CDialogMainMenu::DrawWaves()
{
    aGraphServer* graph = GetServices().gui.GetGraphServer();
    if (!graph || !m_waves || !m_waves->isOpen())
        return;
    // An x of 0 marks the scale as not filled in yet. Only the height is stretched; the width
    // stays as it is in the video.
    if (m_wavesScale.x == 0) {
        m_wavesScale.x = 1.0f;
        m_wavesScale.y = kWavesScale;
    }
    const aRect16 area = m_background ? m_background->GetArea() : aRect16{0, 0, 0, 0};
    // Puts the lower edge of the waves on the lower edge of the background. With a background from
    // y 0 of height 768, a video 256 high and a scale of 2, y is 768 - 512 = 256.
    const float y = static_cast<float>(area.y + area.height) - static_cast<float>(m_waves->getHeight()) * kWavesScale;
    graph->setBlendMode(kWavesBlend);
    m_waves->draw(0, y, kWavesColor, nullptr, &m_wavesScale, 0);
    // Set back to 0 so that what is drawn next does not inherit the waves' blending.
    graph->setBlendMode(0);
}

MainMenuScreen::MainMenuScreen(const CDialogServices& services, const CGameIni& settings, ProfilesManager& profiles,
    CDialogOptions::FullScreenQuery canToggleFullScreen)
    : mainMenu(services, settings)
    , options(services, profiles, std::move(canToggleFullScreen))
    , m_gui(services.gui)
{
}

// The menu's LoadAmbientSounds has to come first, otherwise mainMenu.Create returns without doing
// anything.
void MainMenuScreen::Create()
{
    mainMenu.Create();
    options.Create();
}

void MainMenuScreen::HideAll()
{
    mainMenu.Hide();
    options.Hide();
}

void MainMenuScreen::Update(float dt)
{
    m_gui.Update(dt);
    mainMenu.UpdateEffects(dt, false);
}

// The waves come after the widgets and so lie over them.
void MainMenuScreen::Draw()
{
    m_gui.Render();
    mainMenu.DrawWaves();
}
