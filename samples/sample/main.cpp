// The engine sample: its own application class on the engine's shell, run on the demo data
// beside the executable. It grows with the engine. It starts the shell (lock, folders, log with
// its system report), reads the demo data through aliases (settings, a text table, a list, a
// room file from the archive that stands in for a folder), opens the window and draws a scene
// of images (PNG and JNG, tinted, scaled, rotated, blurred, bloomed, gray) and primitives with
// the frame-rate text, a burning fire (an advanced animation) with sparks and smoke, fireflies
// and dust (particle systems), a looping video in a frame, a trail of sparks behind the cursor,
// a glowing beetle walking a loop round the oval window (a trajectory) drawn by the curve editor,
// a hedge maze with the path found through it, and the windows of the GUI script (a skinned
// dialog and a notebook that can be dragged and come to the front when clicked) with a panel
// whose scroll bar sets the beetle's pace; it plays its music from the start with the hall's
// ambient sounds, and a click's sound and a burst of magic sparks on a mouse click, until the
// window is closed or Escape is pressed.
//
// The loop can be edited: F2 (or the panel's button) hands the pointer to the curve editor, whose
// menu (a right click) saves the loop into the user's data folder, where the next run finds it;
// F2 or Escape hands the pointer back. While the editor holds a frame's input the GUI and the
// room ignore it.
//
// For unattended runs: OX3K_SAMPLE_FRAMES=n ends the run after n frames, and
// OX3K_SAMPLE_SCREENSHOT=1 saves a screenshot of the last one.
//
// The engine object owns every service; the sample owns its scene (what it draws and plays with
// those services), which goes in one step before the services do.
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
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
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

// What the sample draws and plays: made in Init from the engine's services, and let go of in
// one step before the services stop.
struct Scene {
    enum Picture { Hall, Door, Candle, Portrait, BlurredDoor, GlowingCandle, GrayDoor, PictureCount };
    enum Effect { Sparks, Smoke, Fireflies, Dust, Burst, Trail, EffectCount };

    explicit Scene(aGraphServer& graph, aInputServer* input) : gdi(&graph), video(graph), editor(&graph, input) {}

    aGDI gdi;
    std::vector<aImage> pictures;
    std::unique_ptr<aAnim> cursor;
    aAdvAnim fire;
    std::vector<aParticleSystem> effects;
    aTheoraVideo video;
    aCurvesEditor editor;
    aTrajectory walker;
    aPathfindMap maze;
    aPath mazePath;
    std::unique_ptr<aFont> font;
    std::unique_ptr<aAmbientSoundSystem> ambient;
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
            return failStart(1, "its game data was not found (" + files.manglePath("language:Text/Main.txt")
                    + " is missing; the game data belongs beside the program)");
        }
        aLocaleServer& texts = engine().locale();
        texts.loadFile("language:Text/Main.txt");
        for (const char* key : {"SAMPLE_TITLE", "SAMPLE_SIGN"})
            a_log("Sample. %s = %s", key, a_wide_to_1251(texts.getString(key)).c_str());

        // GameData/Rooms is not a folder on disk: GameData/Rooms.zip stands in for it.
        const aOptionsFile hall("gamedata:Rooms/Hall/room.ini");
        a_log("Sample. Hall room class %s, from the %s", hall.getValue("Room", "Class").c_str(),
            file_isDir("gamedata:Rooms") ? "folder" : "archive");

        aEngine::Graphics graphics;
        graphics.fullscreen = settings.getInt("Graphics", "FullScr") != 0;
        graphics.hiColor = settings.getInt("Graphics", "HiColor") != 0;
        graphics.vsync = settings.getInt("Graphics", "VSync") != 0;
        graphics.title = a_wide_to_1251(texts.getString("SAMPLE_TITLE"));
        // A failed start of the graphics is told by the shell, from its code.
        if (const u32 error = engine().startGraphics(graphics); error != 0)
            return static_cast<int>(error);
        aGraphServer& graph = *engine().graph();
        graph.showFps = settings.getInt("Graphics", "ShowFPS") != 0;
        if (!CreateInputServer())
            return 1;
        engine().startSound();
        engine().startResources();

        m_scene = std::make_unique<Scene>(graph, engine().input());
        loadPictures();
        loadEffects();
        loadPaths();
        startSound();
        loadGui();
        m_scene->font = std::make_unique<aFont>(graph, "fonts:sample.ini");
        m_title = texts.getString("SAMPLE_TITLE");
        m_sign = texts.getString("SAMPLE_SIGN");
        if (const char* frames = std::getenv("OX3K_SAMPLE_FRAMES"))
            m_frameLimit = static_cast<int>(std::strtol(frames, nullptr, 10));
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
        Scene& scene = *m_scene;
        scene.ambient->update(dt);
        GUI::Server& gui = *engine().gui();
        if (aInputServer* input = engine().input()) {
            // F2 shows or hides the curve editor, which reads the input before anything else.
            if (input->keyState(platform::DIK_F2) == aInputServer::Pressed)
                scene.editor.setActive(!scene.editor.isActive());
            const bool editorTook = scene.editor.update(dt);
            // Escape ends the sample; a click clicks and bursts into magic sparks; a trail of
            // sparks follows the cursor.
            if (!editorTook && input->keyState(platform::DIK_ESCAPE) == aInputServer::Pressed)
                return -1;
            const float x = static_cast<float>(input->cursorX), y = static_cast<float>(input->cursorY);
            // Clicks on the GUI's widgets are theirs.
            const GUI::Widget* root = gui.GetRoot();
            const GUI::Widget* under = root->GetChildAt(input->cursorX, input->cursorY, true, true);
            if (!editorTook && input->buttonStates[0] == aInputServer::Pressed && (!under || under == root)) {
                if (aSound* click = engine().sounds()->GetSound("click"))
                    click->play();
                scene.effects[Scene::Burst].fire(x, y);
            }
            scene.effects[Scene::Trail].moveTo(x, y);
            updateGui(gui, *input, editorTook, dt);
        } else {
            gui.Update(dt);
        }
        if (scene.editor.isActive() != m_editing) {
            m_editing = scene.editor.isActive();
            a_log("Sample. Curve editor %s", m_editing ? "shown" : "hidden");
        }
        scene.fire.Update(dt);
        for (aParticleSystem& effect : scene.effects)
            effect.update(dt);
        scene.video.update(dt);
        followLoop();
        if (scene.walker.move(m_pace * dt) != aTrajectory::Moving)
            scene.walker.start();  // round the loop again
        return 0;
    }

    int Render() override
    {
        aGraphServer& graph = *engine().graph();
        const bool lastShot = m_screenshotAtEnd && m_frames == m_frameLimit;
        // A replay that draws only the frames it keeps (OX3K_REPLAY_DRAW) keeps this one too.
        if (lastShot)
            graph.setRasterizing(true);
        if (!graph.beginScene())
            return 0;
        drawScene();
        graph.endScene();
        if (lastShot)
            graph.saveScreenshot(getScreenshotFolder(), "ScreenShot");
        return 0;
    }

    int Shutdown() override
    {
        logNotebook();
        m_scene.reset();  // what it draws and plays goes before the services it uses
        return aApplication::Shutdown();
    }

private:
    // The GUI's frame. A frame whose input the curve editor took reaches the GUI with every
    // button and key up, so the GUI ignores it.
    static void updateGui(GUI::Server& gui, aInputServer& input, bool editorTook, float dt)
    {
        if (!editorTook) {
            gui.Update(dt);
            return;
        }
        int buttons[3], keys[256];
        std::copy(std::begin(input.buttonStates), std::end(input.buttonStates), buttons);
        std::copy(std::begin(input.keyStates), std::end(input.keyStates), keys);
        std::fill(std::begin(input.buttonStates), std::end(input.buttonStates), aInputServer::Up);
        std::fill(std::begin(input.keyStates), std::end(input.keyStates), aInputServer::Up);
        gui.Update(dt);
        std::copy(std::begin(buttons), std::end(buttons), input.buttonStates);
        std::copy(std::begin(keys), std::end(keys), input.keyStates);
    }

    // The beetle walks the loop as the editor has it, from where it is on it.
    void followLoop()
    {
        Scene& scene = *m_scene;
        const int index = scene.editor.findCurve(kLoopName);
        if (index < 0)
            return;
        const aTrajectory& loop = scene.editor.getCurve(index);
        aTrajectory& walker = scene.walker;
        const auto same = [](const aTrajectory::Node& a, const aTrajectory::Node& b) {
            return a.x == b.x && a.y == b.y && a.kind == b.kind;
        };
        if (loop.getType() == walker.getType() && loop.isClosed() == walker.isClosed()
            && std::equal(loop.getNodes().begin(), loop.getNodes().end(), walker.getNodes().begin(), walker.getNodes().end(), same))
            return;
        const std::vector<u8> bytes = a_trajectory_file_bytes(loop.getType(), loop.isClosed(), loop.getNodes());
        walker.readData(bytes.data(), static_cast<u32>(bytes.size()));
        walker.build();
    }

    // Sounds from the sound list, the music from its playlist (played from its start, fading
    // in), and the hall's ambient sounds.
    void startSound()
    {
        aSoundManager& sounds = *engine().sounds();
        aMusicManager& music = *engine().music();
        sounds.AddListToTask("sounds:_sounds.list", "");
        sounds.LoadAllTasks();
        music.AddListToTask("music:playlist.txt", "");
        music.LoadAllTasks();
        music.Play("theme", 0.7f, false, true, "");
        auto& ambient = m_scene->ambient;
        ambient = std::make_unique<aAmbientSoundSystem>();
        ambient->load("sounds:hall_ambient.ini", "ambients:_sounds.list", &sounds);
        sounds.LoadAllTasks();  // the ambient files, queued by load
        ambient->prepare();
        ambient->start();
        std::string group;
        a_log("Sample. Music %s, %u ambient sounds", music.GetCurrentMusic(group).c_str(),
            static_cast<unsigned>(ambient->getSounds().size()));
    }

    void loadPictures()
    {
        // Every picture of the image list, found by name through the image manager.
        aImageManager& images = *engine().images();
        std::vector<aImage>& pictures = m_scene->pictures;
        images.AddListToTask("images:_images.list", "");
        images.LoadAllTasks();
        for (const char* name : {"hall", "door", "candle", "portrait"}) {
            const aImage* image = images.GetImage(name);
            pictures.push_back(image ? *image : aImage());
        }
        // Handles on the same pictures showing the effects.
        pictures.push_back(pictures[Scene::Door]);
        pictures.push_back(pictures[Scene::Candle]);
        pictures.push_back(pictures[Scene::Door]);
        aImage::BloomParam blur;
        blur.radius = 6;
        blur.intensity = 0.8f;
        pictures[Scene::BlurredDoor].setEffect(1, &blur);
        pictures[Scene::GlowingCandle].setEffect(2, &blur);
        aImage::GrayScaleParam gray;
        gray.inPlace = false;
        pictures[Scene::GrayDoor].setEffect(3, &gray);
        a_log("Sample. %u pictures loaded", static_cast<unsigned>(pictures.size()));

        // The sprite cursor: four frames cut from a strip, looping.
        if (const aImage* strip = images.GetImage("cursor")) {
            auto& cursor = m_scene->cursor;
            cursor = std::make_unique<aAnim>();
            cursor->setFramesFromGrid(strip, nullptr, 32, 32, 4);
            cursor->setFrameTime(0.1f);
            cursor->initialMode = aAnim::kLoop;
            cursor->firstFrame();
            engine().input()->setCursorAnim(cursor.get(), 0, 0);
        }
    }

    // The fire and the particle effects, from the animation list and the particle list: every
    // user plays a copy of the loaded definition. And the window's looping video.
    void loadEffects()
    {
        Scene& scene = *m_scene;
        aAdvAnimManager& animations = *engine().advAnims();
        animations.AddListToTask("advanimations:_animations.list", "");
        animations.LoadAllTasks();
        if (const aAdvAnim* fire = animations.GetAnimation("fire"))
            scene.fire = *fire;

        std::map<std::string, aParticleSystem> loaded;
        aStringList list("particles:_particles.list");
        for (list.first(); !list.isEnd(); list.next())
            loaded.try_emplace(list.getLine(), "particles:" + list.getLine() + ".psys", engine().images(), "");
        const char* const names[Scene::EffectCount] = {"fire_sparks", "smoke", "fireflies", "dust", "magic_burst", "trail"};
        scene.effects.resize(Scene::EffectCount);
        for (int i = 0; i < Scene::EffectCount; ++i)
            if (const auto it = loaded.find(names[i]); it != loaded.end())
                scene.effects[i] = it->second;
        scene.effects[Scene::Sparks].fire(kFireX + 32, kFireY + 40);
        scene.effects[Scene::Smoke].fire(kFireX + 32, kFireY + 8);
        scene.effects[Scene::Fireflies].fire(820, 600);
        scene.effects[Scene::Dust].fire(560, 150);
        scene.effects[Scene::Trail].fire(0, 0);

        const bool video = scene.video.open("video:window.ogv", true);
        a_log("Sample. Fire %s, %u particle effects, video %ux%u", scene.fire.totalFrames() != 0 ? "burning" : "missing",
            static_cast<unsigned>(loaded.size()), video ? scene.video.getWidth() : 0, video ? scene.video.getHeight() : 0);
    }

    // The GUI tree of the sample's script: its fonts, region, cursors, templates and widgets
    // (each created widget is logged).
    void loadGui()
    {
        GUI::Server& gui = engine().startGui();
        gui.load("gui:sample.agui");
        gui.InitializeWidgets();

        // The dialog answers: the button counts its presses in the dialog's text, the slider
        // fades the picture, the check boxes and radio buttons say what they are set to.
        GUI::Widget* root = gui.GetRoot();
        const auto subscribe = [root](const char* name, const char* event, GUI::Subscriber* handler) {
            if (GUI::Widget* widget = root->GetChild(name))
                widget->SubscribeEvent(event, handler);
        };
        m_onPress = GUI::bindMember(this, &SampleApplication::onPress);
        m_onVolume = GUI::bindMember(this, &SampleApplication::onVolume);
        m_onCheck = GUI::bindMember(this, &SampleApplication::onCheck);
        m_onEditLoop = GUI::bindMember(this, &SampleApplication::onEditLoop);
        m_onPace = GUI::bindMember(this, &SampleApplication::onPace);
        subscribe("PressButton", "Click", m_onPress.get());
        subscribe("Volume", "PositionChanged", m_onVolume.get());
        subscribe("EditLoop", "Click", m_onEditLoop.get());
        subscribe("Pace", "PositionChanged", m_onPace.get());
        for (const char* box : {"Lanterns", "Bells"})
            subscribe(box, "CheckChanged", m_onCheck.get());

        // The notebook's list of clues and its choice of weather are filled by the program.
        if (auto* clues = dynamic_cast<GUI::Listbox*>(root->GetChild("Clues"))) {
            for (const char16_t* clue : {u"Wet footprints", u"A torn letter", u"Candle wax", u"Bent key", u"Ash on the sill",
                     u"Missing portrait", u"Chimney soot"}) {
                m_clues.push_back(std::make_unique<ClueItem>(clue, gui.GetFont("Main")));
                clues->AddItem(m_clues.back().get());
            }
        }
        if (auto* weather = dynamic_cast<GUI::OptionButton*>(root->GetChild("Weather")))
            weather->SetOptions({u"fog", u"rain", u"snow", u"clear"});
        // The pace bar's content is the range of paces, its page a step of its arrows. The content
        // goes first: a page holding all of the content would hide the thumb and disable the arrows.
        if (auto* pace = dynamic_cast<GUI::Scrollbar*>(root->GetChild("Pace"))) {
            pace->SetContentSize(kFastestPace - kSlowestPace + kPaceStep);
            pace->SetPageSize(kPaceStep);
            pace->SetPosition(m_pace - kSlowestPace);
        }
    }

    // What the dialog and the notebook hold at the end: the slider, the name, the notes and the
    // chosen clues.
    void logNotebook()
    {
        // The GUI is loaded with the scene; an Init that ended early made neither.
        if (!m_scene)
            return;
        const GUI::Server* gui = engine().gui();
        a_log("Sample. Slider at %.2f", m_volume);
        a_log("Sample. Beetle's pace %.0f", m_pace);
        GUI::Widget* root = gui->GetRoot();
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
        if (GUI::Widget* text = engine().gui()->GetRoot()->GetChild("DialogText"))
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
        if (GUI::Widget* picture = engine().gui()->GetRoot()->GetChild("DialogPicture"))
            picture->SetAlpha(0.2f + 0.8f * slider->GetPosition());
        m_volume = slider->GetPosition();
        return true;
    }

    bool onEditLoop(const GUI::EventArgs&)
    {
        m_scene->editor.setActive(true);
        return true;
    }

    bool onPace(const GUI::EventArgs& args)
    {
        const auto* pace = dynamic_cast<const GUI::Scrollbar*>(static_cast<const GUI::WidgetEventArgs&>(args).window);
        if (!pace)
            return false;
        m_pace = kSlowestPace + pace->GetPosition();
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

    // The beetle's loop, held and drawn by the curve editor with its nodes (the copy the editor
    // saved into the user's folder, when there is one), and a follower of its own; the hedge
    // maze and the path through it from its top-left to its bottom-right.
    void loadPaths()
    {
        Scene& scene = *m_scene;
        scene.editor.setFolder(getUserDataFolder());
        aTrajectory& loop = scene.editor.addCurve(kLoopName);
        const std::string edited = scene.editor.getCurveFile(0);
        const bool fromUser = file_isExist(edited);
        const bool curve = loop.load(fromUser ? edited : "gamedata:Trajectories/hall_loop.trj");
        if (fromUser)
            a_log("Sample. The loop as it was saved: %s", edited.c_str());
        scene.editor.selectCurve(0);
        scene.editor.setDisplayMode(aCurvesEditor::ShowAllNodes);
        scene.walker = loop;
        scene.walker.start();

        bool found = false;
        if (scene.maze.load("gamedata:PathMaps/DemoMaze.map")) {
            aPathfinder finder;
            finder.init(&scene.maze, 8, false, true, 1);
            found = finder.findPath(&scene.mazePath, 1, 1, scene.maze.getWidth() - 3, scene.maze.getHeight() - 3, 0, 2000);
        }
        a_log("Sample. Loop of %d nodes %s, maze path of %u cells and %u waypoints", loop.getNodesCount(),
            curve ? "loaded" : "missing", found ? static_cast<unsigned>(scene.mazePath.route.size()) : 0,
            found ? static_cast<unsigned>(scene.mazePath.waypoints.size()) : 0);
    }

    void drawMaze()
    {
        Scene& scene = *m_scene;
        aGDI& gdi = scene.gdi;
        const int width = scene.maze.getWidth(), height = scene.maze.getHeight();
        gdi.color = 0xFF20381C;
        gdi.drawRect(kMazeX, kMazeY, static_cast<float>(width * kCell), static_cast<float>(height * kCell), true);
        gdi.color = 0xFF4C8A3C;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (scene.maze.getCell(row, column) == aPathfindMap::blockedValue())
                    gdi.drawRect(kMazeX + static_cast<float>(column * kCell), kMazeY + static_cast<float>(row * kCell),
                        kCell, kCell, true);
        const auto centre = [](const aPath::Point& p, float& x, float& y) {
            x = kMazeX + static_cast<float>(p.x * kCell) + kCell / 2.0f;
            y = kMazeY + static_cast<float>(p.y * kCell) + kCell / 2.0f;
        };
        gdi.color = 0xFFFFE040;
        const std::vector<aPath::Point>& waypoints = scene.mazePath.waypoints;
        for (std::size_t i = 1; i < waypoints.size(); ++i) {
            float x0, y0, x1, y1;
            centre(waypoints[i - 1], x0, y0);
            centre(waypoints[i], x1, y1);
            gdi.drawLine(x0, y0, x1, y1);
        }
    }

    void drawScene()
    {
        Scene& scene = *m_scene;
        std::vector<aImage>& pictures = scene.pictures;
        aGDI& gdi = scene.gdi;
        pictures[Scene::Hall].drawAt(0, 0);
        pictures[Scene::Door].drawAt(80, 250);
        pictures[Scene::BlurredDoor].drawAt(280, 250, 0xFFFFFFFF);
        pictures[Scene::GrayDoor].drawAt(480, 250);
        const aVector2 half{0.5f, 0.5f};
        pictures[Scene::Portrait].drawAt(680, 300, 0xC0FFFFFF, &half, 0.3f);
        const float flicker = 0.05f * std::sin(m_time * 9.0f);
        pictures[Scene::GlowingCandle].drawAt(860, 380, 0xFFFFFFFF, nullptr, flicker);
        pictures[Scene::Candle].drawAt(940, 380, 0xFFFF8080);

        // The window's video in its frame; dust drifting in the light below it.
        scene.video.draw(kVideoX, kVideoY);
        scene.effects[Scene::Dust].render();

        // The fire on the hearth, its smoke behind it and its sparks in front; fireflies over
        // the floor.
        gdi.color = 0xFF402818;
        gdi.drawRect(kFireX - 16, kFireY + 56, 96, 16, true);
        scene.effects[Scene::Smoke].render();
        const aVector2 fireAt{kFireX, kFireY};
        scene.fire.Draw(&fireAt);
        scene.effects[Scene::Sparks].render();
        scene.effects[Scene::Fireflies].render();

        gdi.color = 0xFFFFE080;
        gdi.drawRect(60, 230, 600, 300, false);
        gdi.drawRect(kVideoX - 4, kVideoY - 4, 168, 136, false);
        gdi.color = 0x80000000;
        gdi.drawRect(0, 700, 1024, 68, true);
        gdi.color = 0xFFE0C060;
        gdi.drawEllipse(760, 220, 120, 150, false);
        gdi.drawRing(120, 720, 14, 14, 120, 720, 22, 22);
        gdi.drawLine(200, 735, 900, 735);

        // Texts of the text table in the bitmap font: the title, underlined where the table
        // says, and the sign under the oval window, centred.
        aFont& font = *scene.font;
        font.color = 0xFFFFF0D0;
        font.drawText(200, 708, m_title, 0);
        font.color = 0xFFE0C060;
        font.drawText(760, 390, m_sign, aFont::kAlignCenter);

        // The curve editor's drawing of the loop (under the GUI unless it is being edited), and
        // the beetle walking it, heading where it goes.
        const bool editing = scene.editor.isActive();
        if (!editing)
            scene.editor.render();
        float x = 0, y = 0, angle = 0;
        scene.walker.getPosition(&x, &y, &angle);
        const aVector2 beetleScale{3.5f, 2.0f};
        if (const aImage* beetle = engine().images()->GetImage("spark"))
            beetle->drawAt(x - beetle->width() / 2.0f, y - beetle->height() / 2.0f, 0xFF60FF90, &beetleScale, angle);
        drawMaze();

        engine().gui()->Render();
        if (editing) {
            scene.editor.render();
            font.setScale(0.8f);
            font.color = 0xFFFFF0D0;
            font.drawText(520, 710, u"Editing the loop: right click for the menu", 0);
            font.setScale(1);
        }
        scene.effects[Scene::Burst].render();
        scene.effects[Scene::Trail].render();
    }

    std::unique_ptr<aCmdLine> m_cmdLine;
    // Outlive the GUI server (stopped with the services), whose widgets hold them.
    std::vector<std::unique_ptr<ClueItem>> m_clues;
    std::unique_ptr<GUI::MemberBinder<SampleApplication>> m_onPress, m_onVolume, m_onCheck, m_onEditLoop, m_onPace;
    std::unique_ptr<Scene> m_scene;
    int m_presses = 0;
    float m_volume = 0;
    std::u16string m_title;
    std::u16string m_sign;
    static constexpr float kFireX = 130, kFireY = 576;
    static constexpr float kVideoX = 420, kVideoY = 56;
    static constexpr const char* kLoopName = "hall_loop";
    // The beetle's pace in pixels per second, set by the pace bar in steps of its arrows.
    static constexpr float kSlowestPace = 40, kFastestPace = 240, kPaceStep = 20;
    float m_pace = 120;
    bool m_editing = false;
    static constexpr float kMazeX = 884, kMazeY = 596;
    static constexpr int kCell = 4;
    aTimer m_updateTimer;
    float m_time = 0;
    int m_frames = 0;
    int m_frameLimit = 0;
    bool m_screenshotAtEnd = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Not a static object: tearing it down needs the display and the music thread, which the
    // process's exit handlers must never wait for.
    auto sample = std::make_unique<SampleApplication>();
    const int exitCode = a_run_application(*sample, "Sample", "ox3k", argc, argv);
    // The log this run wrote, if any: a second instance writes none (the log there is the
    // other one's), and one that could not be opened is named as such.
    const std::string log = sample->getLogPath();
    std::string where;
    if (log.empty())
        where = "no log was written";
    else if (!sample->isLogOpened())
        where = "the log could not be opened: " + log;
    else
        where = "log: " + log;
    sample.reset();
    std::printf("ox3k sample ended with code %d; %s\n", exitCode, where.c_str());
    return exitCode;
}
