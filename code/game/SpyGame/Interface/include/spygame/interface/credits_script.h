// The credits screen's timeline, built once from the credits script ("language:credits.ini") and
// played any number of times (credits_player.h).
//
// The script is an ini file:
//   [Loc]         File = a text table holding the credits' texts (loaded with the default group)
//   [Fonts]       <name> = a font description, one key per font
//   [Trajectory]  Class = Curve | GhostCurve | Position, Name = <name>, and the keys of the class
//                 (any number of such sections)
//   [Style]       Name = <name> and any command lines, applied together by "Style = <name>"
//   [Main]        the commands, in file order (see UCServer::AddCommand)
// Each element ("Image", "Text") joins the open block section ("BlockVert"/"BlockHor" ...
// "BlockEnd") or, outside one, makes a block of its own; a block moves along its own copy of the
// trajectory current when it closed, with the block settings in force then.
//
// A line the credits cannot use (a number that is not one, an element before any trajectory, a
// text without a known font, an unknown trajectory class, a name that is not defined) is logged
// with the file and its line number and skipped; everything else still plays.
//
// Main thread only; the script is parsed while the main menu is set up.
#pragma once

#include "ox3k/gfx/a_trajectory.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class aFont;
class aImage;
class aImageManager;
class aLocaleServer;
class aOptionsFile;

namespace UC {

// Element properties and other stored names, by name.
using PropertyMap = std::map<std::string, std::string>;
using FontMap = std::map<std::string, std::unique_ptr<aFont>>;

// Alignment codes of "AlignH" and "AlignV".
enum Align : int { AlignLeft = 0, AlignRight = 1, AlignTop = 2, AlignBottom = 3, AlignCentre = 4 };

// How a trajectory took a parameter.
enum class ParamResult { Set, UnknownKey, BadValue };

// The settings a block takes when it closes; commands change them for every later block.
struct BlockSettings {
    u8 direction = 0;  // 0 vertical, 1 horizontal
    int alignV = AlignCentre;
    int alignH = AlignCentre;
    u8 intervalAsPix = 0;
    float interval = 1.0f;
    float startTime = -1.0f;
    int startLink = -1;  // index of the block that starts together with this one, or -1
    int blendMode = 0;   // the graph server's blend word; plain alpha blending until "BlendMode"
};

// Gives a trajectory section's readers the line of a key, to report a bad value.
class SectionReporter {
public:
    virtual ~SectionReporter() = default;
    // Logs the key's line as malformed (what it should have held) and that it was skipped.
    virtual void Malformed(const std::string& key, const std::string& what) const = 0;
};

class ElementBase {
public:
    virtual ~ElementBase() = default;
    // Reads the element's properties; false when the element cannot exist (it is then dropped).
    virtual bool Init(const std::string& argument, const PropertyMap& properties) = 0;
    virtual void GetSize(float& width, float& height) const = 0;
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual void Draw() const = 0;
    virtual void Update(float dt);
    virtual void OnStart();
    virtual void SetPosition(float x, float y);
    virtual void SetSize(float width, float height);
    virtual void SetAngle(float a);
    virtual void SetColor(u32 argb);
    virtual float GetAngle() const { return baseAngle; }
    virtual u32 GetColor() const { return baseColor; }

    float x = 0, y = 0;
    float baseAngle = 0;
    float angle = 0;
    u32 baseColor = 0xFFFFFFFF;
    u32 color = 0xFFFFFFFF;

protected:
    // "Color" (hexadecimal ARGB) and "Angle", shared by both kinds.
    void InitColorAndAngle(const PropertyMap& properties);
};

class ElementImage final : public ElementBase {
public:
    explicit ElementImage(aImageManager& images) : m_images(images) {}
    // Any name: a missing image is logged by the image manager and the element draws nothing.
    bool Init(const std::string& argument, const PropertyMap& properties) override;
    // The image's own size, unscaled (0 x 0 without image).
    void GetSize(float& width, float& height) const override;
    void Draw() const override;

    const aImage* GetImage() const { return m_image; }
    float scaleX = 1, scaleY = 1;

private:
    aImageManager& m_images;
    aImage* m_image = nullptr;
};

class ElementText final : public ElementBase {
public:
    ElementText(const FontMap& fonts, const aLocaleServer& texts) : m_fonts(fonts), m_texts(texts) {}
    // False when "Font" names no font of the script.
    bool Init(const std::string& argument, const PropertyMap& properties) override;
    // The text's size in its font at the element's font size, truncated.
    void GetSize(float& width, float& height) const override;
    void Draw() const override;

    const aFont* GetFont() const { return m_font; }
    const std::u16string& GetText() const { return m_text; }
    float fontSize = 1;

private:
    const FontMap& m_fonts;
    const aLocaleServer& m_texts;
    aFont* m_font = nullptr;
    std::u16string m_text;
};

class TrajectoryBase {
public:
    virtual ~TrajectoryBase() = default;
    virtual std::unique_ptr<TrajectoryBase> Clone() const = 0;
    // Reads the file's current section; bad values are reported by key and skipped.
    virtual void Load(const aOptionsFile& file, const SectionReporter& report) = 0;
    virtual ParamResult SetParam(const std::string& key, const std::string& value) = 0;
    virtual void Start() = 0;
    virtual void GetPosition(float& x, float& y) const = 0;
    // One frame; the update flags of credits_player.h.
    virtual int Update(float dt) = 0;
    virtual void SetBlockSize(int width, int height);
    virtual float TransformAngle(float a) const { return a; }
    virtual u32 TransformColor(u32 argb) const { return argb; }
    virtual void TransformSize(float& width, float& height) const;

    int blockWidth = 0, blockHeight = 0;
};

// A block carried along a path at a constant speed; the next block may follow once this one has
// moved up by its own height (scaled or padded by the interval).
class TrCurve : public TrajectoryBase {
public:
    std::unique_ptr<TrajectoryBase> Clone() const override;
    void Load(const aOptionsFile& file, const SectionReporter& report) override;
    ParamResult SetParam(const std::string& key, const std::string& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) const override;
    int Update(float dt) override;

    aTrajectory path;
    float speed = 0;
    float interval = 1;
    bool intervalAsPix = false;
    bool nextStarted = false;
    bool finished = false;
};

// A curve whose blocks fade in over the bottom band of the screen and out over the top band.
class TrGhostCurve final : public TrCurve {
public:
    std::unique_ptr<TrajectoryBase> Clone() const override;
    int Update(float dt) override;
    u32 TransformColor(u32 argb) const override;

    float alphaFactor = 1;
};

// A block shown at a fixed place: faded in, shown, faded out, then a pause.
class TrPos final : public TrajectoryBase {
public:
    std::unique_ptr<TrajectoryBase> Clone() const override;
    void Load(const aOptionsFile& file, const SectionReporter& report) override;
    ParamResult SetParam(const std::string& key, const std::string& value) override;
    void Start() override;
    void GetPosition(float& x, float& y) const override;
    int Update(float dt) override;
    u32 TransformColor(u32 argb) const override;

    float posX = 0, posY = 0;
    float fadeUpTime = 0, fadeDnTime = 0, periodShow = 0, periodAfterDn = 0;
    bool done = false;
    int phase = 0;  // 0 fading in, 2 shown, 1 fading out, 3 after
    float timer = 0;
    float alphaFactor = 0;
};

class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Playing (credits_player.cpp).
    void Reset();
    void Start();
    int Update(float dt);
    void Render() const;

    std::vector<std::unique_ptr<ElementBase>> elements;
    std::unique_ptr<TrajectoryBase> trajectory;
    BlockSettings settings;
    int totalWidth = 0, totalHeight = 0;
    bool running = false;
    bool finished = false;
    float delay = -1.0f;
    // The elements have been placed since the block started: only then is it drawn.
    bool placed = false;

private:
    // The space after an element: the interval in pixels, or (interval - 1) x its size.
    int Gap(int size) const;
};

} // namespace UC

class UCServer {
public:
    static constexpr int kCommandCount = 16;

    // Parses the script. The image manager (its graph server draws the credits) and the text
    // tables must outlive the server.
    UCServer(const std::string& scriptPath, aImageManager& images, aLocaleServer& texts);
    // An empty timeline, for ParseText.
    UCServer(aImageManager& images, aLocaleServer& texts);
    ~UCServer();
    UCServer(const UCServer&) = delete;
    UCServer& operator=(const UCServer&) = delete;

    // Reads the script file and builds the timeline (ParseText); a missing file is logged by
    // the file layer and leaves the timeline empty.
    void Parse(const std::string& scriptPath);
    // The same from a script held in memory; name stands for the file in log lines.
    void ParseText(const char* text, u32 length, const std::string& name);
    // Executes one command of [Main] (or of a style); line is its line in the script for the
    // log (0: none).
    void AddCommand(const std::string& name, const std::string& argument, int line = 0);
    // Appends the open block to the timeline when it has elements.
    void CloseBlock();
    static int ParseAlign(const std::string& keyword);

    // Playing (credits_player.cpp).
    // Restarts the whole timeline.
    void Start();
    // One frame; true when no block was busy in it.
    bool Update(float dt);
    // Draws every running block whose elements have been placed.
    void Render();
    // Starts a block and those that start with it.
    void StartChain(int index);

    const std::vector<std::unique_ptr<UC::Block>>& GetBlocks() const { return m_blocks; }
    const UC::BlockSettings& GetSettings() const { return m_settings; }
    const UC::PropertyMap& GetProperties() const { return m_properties; }
    const std::map<std::string, int>& GetLabels() const { return m_labels; }
    const UC::TrajectoryBase* GetTrajectory(const std::string& name) const;
    const UC::TrajectoryBase* GetCurrentTrajectory() const { return m_current.get(); }
    const aFont* GetFont(const std::string& name) const;
    bool HasStyle(const std::string& name) const { return m_styles.count(name) != 0; }

private:
    struct StyleEntry {
        std::string value;
        int line = 0;
    };
    using Style = std::map<std::string, StyleEntry>;
    class Reporter;

    void Reset();
    void AddElement(std::unique_ptr<UC::ElementBase> element, const std::string& argument, int line);
    // Logs "UC: '<file>' line <n> skipped: <what>".
    void Malformed(int line, const std::string& what) const;
    // Checks a property value the elements read; false (logged) when it is not of its kind.
    bool CheckProperty(const std::string& name, const std::string& value, int line) const;

    aImageManager& m_images;
    aLocaleServer& m_texts;
    std::string m_name;
    UC::BlockSettings m_settings;
    std::unique_ptr<UC::TrajectoryBase> m_current;
    UC::PropertyMap m_properties;
    UC::FontMap m_fonts;
    std::map<std::string, std::unique_ptr<UC::TrajectoryBase>> m_trajectories;
    std::map<std::string, Style> m_styles;
    std::map<std::string, int> m_commands;
    std::map<std::string, int> m_labels;
    std::vector<std::unique_ptr<UC::Block>> m_blocks;
    std::unique_ptr<UC::Block> m_open;
    bool m_inBlock = false;
    // The line of the command being run, for a block it closes; the styles being applied.
    int m_line = 0;
    std::set<std::string> m_applying;
};
