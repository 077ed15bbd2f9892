// The engine sample: its own application class on the engine's shell, run on the demo data
// beside the executable. It grows with the engine. It starts the shell (lock, folders, log with
// its system report), reads the demo data through aliases (settings, a text table, a list, a
// room file from the archive that stands in for a folder), opens the window and draws a scene
// of images (PNG and JNG, tinted, scaled, rotated, blurred, bloomed, gray) and primitives with
// the frame-rate text, a burning fire (an advanced animation) with sparks and smoke, fireflies
// and dust (particle systems), a looping video in a frame, a trail of sparks behind the cursor,
// a glowing beetle walking a loop of the room (a trajectory) drawn by the curve editor, a hedge
// maze with the path found through it, a skinned dialog of the GUI script that can be dragged,
// with text, a picture, a button, a slider, check boxes and radio buttons,
// plays its music from the start with the hall's ambient sounds, and a click's sound and a burst
// of magic sparks on a mouse click, until the window is closed or Escape is pressed.
//
// For unattended runs: OX3K_SAMPLE_FRAMES=n ends the run after n frames, and
// OX3K_SAMPLE_SCREENSHOT=1 saves a screenshot of the last one.
#include "ox3k/app/a_application.h"
#include "ox3k/app/a_curves_editor.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_listbox.h"
#include "ox3k/gui/gui_memo.h"
#include "ox3k/gui/gui_option_button.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/text.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_cmd_line.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"
#include "ox3k/util/a_string_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A row of the notebook's list of clues: a line of text in the GUI font, sorted by its text.
class ClueItem final : public GUI::ListboxItem {
public:
    ClueItem(std::u16string text, aFont* font) : m_text(std::move(text)), m_font(font) {}
    Size GetSize() const override { return {0, 22}; }
    void Draw(const aRect16& rect) override
    {
        if (!m_font)
            return;
        m_font->setScale(0.8f);
        m_font->color = IsSelected() ? 0xFFFFFFFF : 0xFFFFF0D0;
        m_font->drawText(rect.x, rect.y, m_text, 0);
    }
    void Update(float) override {}
    bool IsGreater(const ListboxItem& other) const override { return m_text > static_cast<const ClueItem&>(other).m_text; }
    bool IsLess(const ListboxItem& other) const override { return m_text < static_cast<const ClueItem&>(other).m_text; }

private:
    std::u16string m_text;
    aFont* m_font;
};

class SampleApplication final : public aApplication {
public:
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        m_cmdLine = std::make_unique<aCmdLine>(getCommandLine());
        a_log("Sample. %d command-line arguments", m_cmdLine->getArgc() - 1);

        const aOptionsFile settings("home:Game.ini");
        const std::string language = settings.getValue("Other", "Language");
        aFileServer& files = getFileServer();
        files.setAssign("gamedata", "home:GameData/");
        files.setAssign("images", "gamedata:Images/");
        files.setAssign("language", "gamedata:Language/" + language + "/");
        files.setAssign("fonts", "language:Fonts/");
        files.setAssign("gui", "language:GUI/");
        files.setAssign("sounds", "gamedata:Sounds/");
        files.setAssign("ambients", "sounds:Ambient/");
        files.setAssign("music", "gamedata:Music/");
        files.setAssign("particles", "gamedata:Particles/");
        files.setAssign("advanimations", "gamedata:AdvAnims/");
        files.setAssign("video", "gamedata:Video/");
        a_log("Sample. Language %s", language.c_str());

        if (!file_isExist("language:Text/Main.txt")) {
            a_log("Error: language \"%s\" not found.", language.c_str());
            return 1;
        }
        m_texts = std::make_unique<aLocaleServer>();
        m_texts->loadFile("language:Text/Main.txt");
        for (const char* key : {"SAMPLE_TITLE", "SAMPLE_SIGN"})
            a_log("Sample. %s = %s", key, a_wide_to_1251(m_texts->getString(key)).c_str());


        // GameData/Rooms is not a folder on disk: GameData/Rooms.zip stands in for it.
        const aOptionsFile hall("gamedata:Rooms/Hall/room.ini");
        a_log("Sample. Hall room class %s, from the %s", hall.getValue("Room", "Class").c_str(),
            file_isDir("gamedata:Rooms") ? "folder" : "archive");

        try {
            m_graphServer = std::make_unique<aGraphServer>(1024, 768, settings.getInt("Graphics", "FullScr") != 0,
                settings.getInt("Graphics", "HiColor") != 0, nullptr, 101, settings.getInt("Graphics", "VSync") != 0, false);
        } catch (u32 code) {
            return static_cast<int>(code);
        }
        m_graphServer->showFps = settings.getInt("Graphics", "ShowFPS") != 0;
        m_graphServer->setTitle(a_wide_to_1251(m_texts->getString("SAMPLE_TITLE")));
        setInputServer(std::make_unique<aInputServer>());
        loadPictures();
        loadEffects();
        loadPaths();
        startSound();
        loadGui();
        m_gdi = std::make_unique<aGDI>();
        m_font = std::make_unique<aFont>("fonts:sample.ini");
        m_title = m_texts->getString("SAMPLE_TITLE");
        m_sign = m_texts->getString("SAMPLE_SIGN");
        if (const char* frames = std::getenv("OX3K_SAMPLE_FRAMES"))
            m_frameLimit = static_cast<int>(platform::parseLong(frames));
        m_screenshotAtEnd = std::getenv("OX3K_SAMPLE_SCREENSHOT") != nullptr;
        m_updateTimer.reset();  // on the shell's clock, which a fixed frame time replaces
        return 0;
    }

    int Update() override
    {
        // The shell restarts its own frame timer just before Update: the sample measures its
        // frames with a timer of its own.
        const float elapsed = m_updateTimer.getSeconds();
        m_updateTimer.reset();
        m_time += elapsed < 0.04f ? elapsed : 0.04f;
        ++m_frames;
        if (m_frameLimit > 0 && m_frames > m_frameLimit)
            return -1;
        const float dt = elapsed < 0.04f ? elapsed : 0.04f;
        m_ambient->update(dt);
        if (const aInputServer* input = inputServer()) {
            // Escape ends the sample; a click clicks and bursts into magic sparks; a trail of
            // sparks follows the cursor.
            if (input->keyState(platform::DIK_ESCAPE) == aInputServer::Pressed)
                return -1;
            const float x = static_cast<float>(input->cursorX), y = static_cast<float>(input->cursorY);
            // Clicks on the GUI's widgets are theirs.
            const GUI::Widget* root = m_gui->GetRoot();
            const GUI::Widget* under = root->GetChildAt(input->cursorX, input->cursorY, true, true);
            if (input->buttonStates[0] == aInputServer::Pressed && (!under || under == root)) {
                if (aSound* click = m_sounds->GetSound("click"))
                    click->play();
                m_effects[Burst].fire(x, y);
            }
            m_effects[Trail].moveTo(x, y);
        }
        m_gui->Update(dt);
        m_fire.Update(dt);
        for (aParticleSystem& effect : m_effects)
            effect.update(dt);
        m_video->update(dt);
        if (m_walker.move(kWalkerSpeed * dt) != aTrajectory::Moving)
            m_walker.start();  // round the loop again
        return 0;
    }

    int Render() override
    {
        if (!m_graphServer->beginScene())
            return 0;
        drawScene();
        m_graphServer->endScene();
        if (m_screenshotAtEnd && m_frames == m_frameLimit)
            m_graphServer->saveScreenshot(getScreenshotFolder(), "ScreenShot");
        return 0;
    }

    int Shutdown() override
    {
        if (m_gui) {
            a_log("Sample. Slider at %.2f", m_volume);
            logNotebook();
        }
        m_gui.reset();  // its widgets hold clones of the sound manager's sounds
        if (m_ambient) {
            m_ambient->stop();
            m_ambient->release();
        }
        m_ambient.reset();
        m_music.reset();
        m_sounds.reset();
        setAudioMixer(nullptr);
        m_mixer.reset();
        DeleteInputServer();
        m_cursor.reset();
        m_video.reset();
        m_editor.reset();
        m_walker = aTrajectory();
        m_maze.reset();
        m_effects.clear();
        m_fire = aAdvAnim();
        m_advAnims.reset();
        m_font.reset();
        m_gdi.reset();
        m_pictures.clear();
        m_images.reset();
        m_graphServer.reset();
        m_texts.reset();
        m_cmdLine.reset();
        return aApplication::Shutdown();
    }

private:
    // Sounds from the sound list, the music from its playlist (played from its start, fading
    // in), and the hall's ambient sounds.
    void startSound()
    {
        m_mixer = platform::makeSdlAudioMixer();
        setAudioMixer(m_mixer.get());
        m_sounds = std::make_unique<aSoundManager>(*m_mixer);
        m_sounds->AddListToTask("sounds:_sounds.list", "");
        m_sounds->LoadAllTasks();
        m_music = std::make_unique<aMusicManager>(*m_mixer, platform::clock(), [this] { return isPaused(); });
        m_music->AddListToTask("music:playlist.txt", "");
        m_music->LoadAllTasks();
        m_music->Play("theme", 0.7f, false, true, "");
        m_ambient = std::make_unique<aAmbientSoundSystem>();
        m_ambient->load("sounds:hall_ambient.ini", "ambients:_sounds.list", m_sounds.get());
        m_sounds->LoadAllTasks();  // the ambient files, queued by load
        m_ambient->prepare();
        m_ambient->start();
        std::string group;
        a_log("Sample. Music %s, %u ambient sounds", m_music->GetCurrentMusic(group).c_str(),
            static_cast<unsigned>(m_ambient->getSounds().size()));
    }

    enum Picture { Hall, Door, Candle, Portrait, BlurredDoor, GlowingCandle, GrayDoor, PictureCount };

    void loadPictures()
    {
        // Every picture of the image list, found by name through the image manager.
        m_images = std::make_unique<aImageManager>();
        m_images->AddListToTask("images:_images.list", "");
        m_images->LoadAllTasks();
        for (const char* name : {"hall", "door", "candle", "portrait"}) {
            const aImage* image = m_images->GetImage(name);
            m_pictures.push_back(image ? *image : aImage());
        }
        // Handles on the same pictures showing the effects.
        m_pictures.push_back(m_pictures[Door]);
        m_pictures.push_back(m_pictures[Candle]);
        m_pictures.push_back(m_pictures[Door]);
        aImage::BloomParam blur;
        blur.radius = 6;
        blur.intensity = 0.8f;
        m_pictures[BlurredDoor].setEffect(1, &blur);
        m_pictures[GlowingCandle].setEffect(2, &blur);
        aImage::GrayScaleParam gray;
        gray.inPlace = false;
        m_pictures[GrayDoor].setEffect(3, &gray);
        a_log("Sample. %u pictures loaded", static_cast<unsigned>(m_pictures.size()));

        // The sprite cursor: four frames cut from a strip, looping.
        if (const aImage* strip = m_images->GetImage("cursor")) {
            m_cursor = std::make_unique<aAnim>();
            m_cursor->setFramesFromGrid(strip, nullptr, 32, 32, 4);
            m_cursor->setFrameTime(0.1f);
            m_cursor->initialMode = aAnim::kLoop;
            m_cursor->firstFrame();
            inputServer()->setCursorAnim(m_cursor.get(), 0, 0);
        }
    }

    enum Effect { Sparks, Smoke, Fireflies, Dust, Burst, Trail, EffectCount };

    // The fire and the particle effects, from the animation list and the particle list: every
    // user plays a copy of the loaded definition. And the window's looping video.
    void loadEffects()
    {
        m_advAnims = std::make_unique<aAdvAnimManager>();
        m_advAnims->SetImageManager(m_images.get());
        m_advAnims->AddListToTask("advanimations:_animations.list", "");
        m_advAnims->LoadAllTasks();
        if (const aAdvAnim* fire = m_advAnims->GetAnimation("fire"))
            m_fire = *fire;

        std::map<std::string, aParticleSystem> loaded;
        aStringList list("particles:_particles.list");
        for (list.first(); !list.isEnd(); list.next())
            loaded.try_emplace(list.getLine(), "particles:" + list.getLine() + ".psys", m_images.get(), "");
        const char* const names[EffectCount] = {"fire_sparks", "smoke", "fireflies", "dust", "magic_burst", "trail"};
        m_effects.resize(EffectCount);
        for (int i = 0; i < EffectCount; ++i)
            if (const auto it = loaded.find(names[i]); it != loaded.end())
                m_effects[i] = it->second;
        m_effects[Sparks].fire(kFireX + 32, kFireY + 40);
        m_effects[Smoke].fire(kFireX + 32, kFireY + 8);
        m_effects[Fireflies].fire(820, 600);
        m_effects[Dust].fire(560, 150);
        m_effects[Trail].fire(0, 0);

        m_video = std::make_unique<aTheoraVideo>();
        const bool video = m_video->open("video:window.ogv", true);
        a_log("Sample. Fire %s, %u particle effects, video %ux%u", m_fire.totalFrames() != 0 ? "burning" : "missing",
            static_cast<unsigned>(loaded.size()), video ? m_video->getWidth() : 0, video ? m_video->getHeight() : 0);
    }

    // The GUI tree of the sample's script: its fonts, region, cursors, templates and widgets
    // (each created widget is logged).
    void loadGui()
    {
        m_gui = std::make_unique<GUI::Server>(m_images.get(), m_sounds.get());
        m_gui->load("gui:sample.agui");
        m_gui->InitializeWidgets();

        // The dialog answers: the button counts its presses in the dialog's text, the slider
        // fades the picture, the check boxes and radio buttons say what they are set to.
        GUI::Widget* root = m_gui->GetRoot();
        const auto subscribe = [root](const char* name, const char* event, GUI::Subscriber* handler) {
            if (GUI::Widget* widget = root->GetChild(name))
                widget->SubscribeEvent(event, handler);
        };
        m_onPress = GUI::bindMember(this, &SampleApplication::onPress);
        m_onVolume = GUI::bindMember(this, &SampleApplication::onVolume);
        m_onCheck = GUI::bindMember(this, &SampleApplication::onCheck);
        subscribe("PressButton", "Click", m_onPress.get());
        subscribe("Volume", "PositionChanged", m_onVolume.get());
        for (const char* box : {"Lanterns", "Bells"})
            subscribe(box, "CheckChanged", m_onCheck.get());

        // The notebook's list of clues and its choice of weather are filled by the program.
        if (auto* clues = dynamic_cast<GUI::Listbox*>(root->GetChild("Clues"))) {
            for (const char16_t* clue : {u"Wet footprints", u"A torn letter", u"Candle wax", u"Bent key", u"Ash on the sill",
                     u"Missing portrait", u"Chimney soot"}) {
                m_clues.push_back(std::make_unique<ClueItem>(clue, m_gui->GetFont("Main")));
                clues->AddItem(m_clues.back().get());
            }
        }
        if (auto* weather = dynamic_cast<GUI::OptionButton*>(root->GetChild("Weather")))
            weather->SetOptions({u"fog", u"rain", u"snow", u"clear"});
    }

    // What the notebook holds at the end: the name, the notes and the chosen clues.
    void logNotebook()
    {
        GUI::Widget* root = m_gui->GetRoot();
        if (GUI::Widget* name = root->GetChild("Name"))
            a_log("Sample. Name \"%s\"", a_wide_to_1251(name->GetText()).c_str());
        if (GUI::Widget* notes = root->GetChild("Notes")) {
            std::string text = a_wide_to_1251(notes->GetText());
            std::replace(text.begin(), text.end(), '\n', '|');
            a_log("Sample. Notes \"%s\"", text.c_str());
        }
        if (auto* clues = dynamic_cast<GUI::Listbox*>(root->GetChild("Clues"))) {
            std::string chosen;
            for (int i = 0; i < clues->GetItemCount(); ++i)
                if (clues->IsItemSelected(i))
                    chosen += (chosen.empty() ? "" : ", ") + std::to_string(i);
            a_log("Sample. Clues chosen: %s", chosen.c_str());
        }
    }

    bool onPress(const GUI::EventArgs&)
    {
        ++m_presses;
        if (GUI::Widget* text = m_gui->GetRoot()->GetChild("DialogText"))
            text->SetTextFormat(u"The button was pressed <#color=FFFFE080#>%d<#color=FFFFF0D0#> time%s.", m_presses,
                m_presses == 1 ? u"" : u"s");
        a_log("Sample. Button pressed %d times", m_presses);
        return true;
    }

    bool onVolume(const GUI::EventArgs& args)
    {
        const auto* slider = dynamic_cast<const GUI::Slider*>(static_cast<const GUI::WidgetEventArgs&>(args).window);
        if (!slider)
            return false;
        if (GUI::Widget* picture = m_gui->GetRoot()->GetChild("DialogPicture"))
            picture->SetAlpha(0.2f + 0.8f * slider->GetPosition());
        m_volume = slider->GetPosition();
        return true;
    }

    bool onCheck(const GUI::EventArgs& args)
    {
        const auto* box = dynamic_cast<const GUI::Checkbox*>(static_cast<const GUI::WidgetEventArgs&>(args).window);
        if (!box)
            return false;
        a_log("Sample. %s %s", box->GetName().c_str(), box->IsChecked() ? "on" : "off");
        return true;
    }

    // The beetle's loop, held and drawn by the curve editor with its nodes, and a follower of
    // its own; the hedge maze and the path through it from its top-left to its bottom-right.
    void loadPaths()
    {
        m_editor = std::make_unique<aCurvesEditor>();
        aTrajectory& loop = m_editor->addCurve("hall_loop");
        const bool curve = loop.load("gamedata:Trajectories/hall_loop.trj");
        m_editor->selectCurve(0);
        m_editor->setDisplayMode(aCurvesEditor::ShowAllNodes);
        m_walker = loop;
        m_walker.start();

        m_maze = std::make_unique<aPathfindMap>();
        bool found = false;
        if (m_maze->load("gamedata:PathMaps/DemoMaze.map")) {
            aPathfinder finder;
            finder.init(m_maze.get(), 8, false, true, 1);
            found = finder.findPath(&m_mazePath, 1, 1, m_maze->getWidth() - 3, m_maze->getHeight() - 3, 0, 2000);
        }
        a_log("Sample. Loop of %d nodes %s, maze path of %u cells and %u waypoints", loop.getNodesCount(),
            curve ? "loaded" : "missing", found ? static_cast<unsigned>(m_mazePath.route.size()) : 0,
            found ? static_cast<unsigned>(m_mazePath.waypoints.size()) : 0);
    }

    void drawMaze()
    {
        const int width = m_maze->getWidth(), height = m_maze->getHeight();
        m_gdi->color = 0xFF20381C;
        m_gdi->drawRect(kMazeX, kMazeY, static_cast<float>(width * kCell), static_cast<float>(height * kCell), true);
        m_gdi->color = 0xFF4C8A3C;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (m_maze->getCell(row, column) == aPathfindMap::blockedValue())
                    m_gdi->drawRect(kMazeX + static_cast<float>(column * kCell), kMazeY + static_cast<float>(row * kCell),
                        kCell, kCell, true);
        const auto centre = [](const aPath::Point& p, float& x, float& y) {
            x = kMazeX + static_cast<float>(p.x * kCell) + kCell / 2.0f;
            y = kMazeY + static_cast<float>(p.y * kCell) + kCell / 2.0f;
        };
        m_gdi->color = 0xFFFFE040;
        for (std::size_t i = 1; i < m_mazePath.waypoints.size(); ++i) {
            float x0, y0, x1, y1;
            centre(m_mazePath.waypoints[i - 1], x0, y0);
            centre(m_mazePath.waypoints[i], x1, y1);
            m_gdi->drawLine(x0, y0, x1, y1);
        }
    }

    void drawScene()
    {
        m_pictures[Hall].drawAt(0, 0);
        m_pictures[Door].drawAt(80, 250);
        m_pictures[BlurredDoor].drawAt(280, 250, 0xFFFFFFFF);
        m_pictures[GrayDoor].drawAt(480, 250);
        const aVector2 half{0.5f, 0.5f};
        m_pictures[Portrait].drawAt(680, 300, 0xC0FFFFFF, &half, 0.3f);
        const float flicker = 0.05f * std::sin(m_time * 9.0f);
        m_pictures[GlowingCandle].drawAt(860, 380, 0xFFFFFFFF, nullptr, flicker);
        m_pictures[Candle].drawAt(940, 380, 0xFFFF8080);

        // The window's video in its frame; dust drifting in the light below it.
        m_video->draw(kVideoX, kVideoY);
        m_effects[Dust].render();

        // The fire on the hearth, its smoke behind it and its sparks in front; fireflies over
        // the floor.
        m_gdi->color = 0xFF402818;
        m_gdi->drawRect(kFireX - 16, kFireY + 56, 96, 16, true);
        m_effects[Smoke].render();
        const aVector2 fireAt{kFireX, kFireY};
        m_fire.Draw(&fireAt);
        m_effects[Sparks].render();
        m_effects[Fireflies].render();

        m_gdi->color = 0xFFFFE080;
        m_gdi->drawRect(60, 230, 600, 300, false);
        m_gdi->drawRect(kVideoX - 4, kVideoY - 4, 168, 136, false);
        m_gdi->color = 0x80000000;
        m_gdi->drawRect(0, 700, 1024, 68, true);
        m_gdi->color = 0xFFE0C060;
        m_gdi->drawEllipse(760, 220, 120, 150, false);
        m_gdi->drawRing(120, 720, 14, 14, 120, 720, 22, 22);
        m_gdi->drawLine(200, 735, 900, 735);

        // Texts of the text table in the bitmap font: the title, underlined where the table
        // says, and the Cyrillic sign over the oval window, centred.
        m_font->color = 0xFFFFF0D0;
        m_font->drawText(200, 708, m_title, 0);
        m_font->color = 0xFFE0C060;
        m_font->drawText(760, 390, m_sign, aFont::kAlignCenter);

        // The curve editor's drawing of the loop, and the beetle walking it, heading where it goes.
        m_editor->render();
        float x = 0, y = 0, angle = 0;
        m_walker.getPosition(&x, &y, &angle);
        const aVector2 beetleScale{3.5f, 2.0f};
        const aImage* beetle = m_images->GetImage("spark");
        if (beetle)
            beetle->drawAt(x - beetle->width() / 2.0f, y - beetle->height() / 2.0f, 0xFF60FF90, &beetleScale, angle);
        drawMaze();

        m_gui->Render();
        m_effects[Burst].render();
        m_effects[Trail].render();
    }

    std::unique_ptr<aCmdLine> m_cmdLine;
    std::unique_ptr<aLocaleServer> m_texts;
    std::unique_ptr<aGraphServer> m_graphServer;
    std::unique_ptr<aGDI> m_gdi;
    std::unique_ptr<aImageManager> m_images;
    std::vector<aImage> m_pictures;
    std::unique_ptr<aAnim> m_cursor;
    std::unique_ptr<aAdvAnimManager> m_advAnims;
    aAdvAnim m_fire;
    std::vector<aParticleSystem> m_effects;
    std::unique_ptr<aTheoraVideo> m_video;
    std::unique_ptr<aCurvesEditor> m_editor;
    std::vector<std::unique_ptr<ClueItem>> m_clues;  // outlive the GUI server, whose list holds them
    std::unique_ptr<platform::AudioMixer> m_mixer;    // outlives every sound, the GUI's clones too
    std::unique_ptr<GUI::Server> m_gui;
    std::unique_ptr<GUI::MemberBinder<SampleApplication>> m_onPress, m_onVolume, m_onCheck;
    int m_presses = 0;
    float m_volume = 0;
    aTrajectory m_walker;
    std::unique_ptr<aPathfindMap> m_maze;
    aPath m_mazePath;
    std::unique_ptr<aFont> m_font;
    std::unique_ptr<aSoundManager> m_sounds;
    std::unique_ptr<aMusicManager> m_music;
    std::unique_ptr<aAmbientSoundSystem> m_ambient;
    std::u16string m_title;
    std::u16string m_sign;
    static constexpr float kFireX = 130, kFireY = 576;
    static constexpr float kVideoX = 420, kVideoY = 56;
    static constexpr float kWalkerSpeed = 120;  // pixels per second
    static constexpr float kMazeX = 884, kMazeY = 596;
    static constexpr int kCell = 4;
    aTimer m_updateTimer;
    float m_time = 0;
    int m_frames = 0;
    int m_frameLimit = 0;
    bool m_screenshotAtEnd = false;
};

SampleApplication g_sample;

} // namespace

int main(int argc, char** argv)
{
    const int exitCode = a_run_application(g_sample, "Sample", "ox3k", argc, argv);
    const std::string log = g_sample.getFileServer().manglePath(g_sample.getUserDataFolder() + g_sample.getLogName());
    std::printf("ox3k sample ended with code %d; log: %s\n", exitCode, log.c_str());
    return exitCode;
}
