/*
 * Checks image and text scene objects by their state, without reading pixels back: sizes, hit
 * areas, log lines, widget layout and saved bytes. A test first writes pictures, fonts or string
 * tables into the engine, then builds an object from a piece of ini text, because names are looked
 * up when the object is created or reset. Reset, setters and expectations follow. Save tests pass
 * an object's bytes through a second object, or back into the same one, and compare the bytes
 * saved afterwards. Text objects add a GUI widget, whose area and font must follow the object's
 * position and scale.
 */
#include "spygame/scene/spy_obj_image.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_static_text.h"
#include "pixel_font.h"
#include "saved_record.h"
#include "scene_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

namespace {

using game_testing::SceneTest;
using Bytes = std::vector<u8>;

// Angles are in radians, and a positive one turns clockwise on a screen whose y grows downwards.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Two objects count as being in the same saved state when these bytes are equal, which the tests
// use instead of comparing member by member.
Bytes savedBytes(CSpyObject& object) { return game_testing::savedRecord(object); }

// Feeds the bytes to LoadSelf through a fresh SaveLoadSystem, so nothing carries over from an
// earlier load. The optional left receives the count of unread bytes, also after a failed load;
// callers set it to 1 beforehand so that a 0 can only come from here.
bool load(CSpyObject& object, const Bytes& bytes, std::size_t* left = nullptr)
{
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    const bool ok = object.LoadSelf(system, in);
    if (left)
        *left = in.remaining();
    return ok;
}

// Low byte first, as the record stores its numbers: u'a' (0x0061) becomes 61 00.
void putU16(Bytes& bytes, u16 v)
{
    bytes.push_back(static_cast<u8>(v));
    bytes.push_back(static_cast<u8>(v >> 8));
}
// Low byte first as well: 0xFF00FF00 becomes 00 FF 00 FF.
void putU32(Bytes& bytes, u32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<u8>(v >> (8 * i)));
}
// Copies the bit pattern instead of converting the value, so NaN and infinity can be written too.
// 80.0f is 0x42A00000 and becomes 00 00 A0 42.
void putFloat(Bytes& bytes, float v)
{
    u32 bits = 0;
    std::memcpy(&bits, &v, 4);
    putU32(bytes, bits);
}

// A picture whose pixel alpha is alphaAt(x, y) (white otherwise).
std::vector<u32> alphaPicture(int width, int height, u32 (*alphaAt)(int, int))
{
    // Row by row, top row first. alphaAt must stay within 0 to 255, since the shift by 24 drops
    // higher bits: 90 (0x5A) gives 0x5AFFFFFF.
    std::vector<u32> argb(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb[static_cast<std::size_t>(y * width + x)] = alphaAt(x, y) << 24 | 0xFFFFFF;
    return argb;
}

// Images of the room's group and the GUI's font "Pixel", on the scene fixture's engine.
class ImageSceneTest : public SceneTest {
protected:
    // An opaque picture of the fixture's pattern, in the group.
    void opaque(const std::string& name, int width, int height, const std::string& group = "room")
    {
        // The file has to exist before LoadFile reads it. The same name may be loaded into several
        // groups with different pictures, which is how a test can tell whether an object respects
        // its group.
        png("images/" + name + ".png", width, height);
        hub.GetImageManager()->LoadFile(dir / "images/", name + ".png 8888 8888", group);
    }
    // argb must hold width * height values, row by row, because the encoder gets only a pointer
    // and the two sizes.
    void picture(const std::string& name, int width, int height, const std::vector<u32>& argb,
        const std::string& group = "room")
    {
        write("images/" + name + ".png", ox3k_tools::encodePng(width, height, argb.data()));
        hub.GetImageManager()->LoadFile(dir / "images/", name + ".png 8888 8888", group);
    }
    // A text table of the empty group.
    void texts(const std::string& table)
    {
        // Parsed from memory, with no file written; a StringID key finds its text here, so the
        // table has to be filled before the object that names it is reset.
        hub.GetTextTable().parseText(table.c_str(), static_cast<u32>(table.size()), "mem.txt");
    }
    // The font's files come first, then the list that names them, and only then the load. A text
    // that should find "Pixel" must be made after this call.
    void pixelFont()
    {
        game_testing::writePixelFont(dir / "gui/font");
        write("gui/fonts.agui", "fontlist\n{\nPixel gui:font/font.ini\n}\n");
        test.engine.gui()->load("gui:fonts.agui");
    }
};

// ---------------------------------------------------------------------------------------------
// Image objects

TEST_F(ImageSceneTest, AnImageTakesItsPictureAndIconFromTheGroup)
{
    // The icon is found by the picture's name with "_icon" added. The 9 x 9 "desk" of another
    // group is a decoy: a lookup that ignored the group could give a width of 9 instead of 6.
    opaque("desk", 6, 4);
    opaque("desk_icon", 3, 2);
    opaque("lamp", 5, 5);
    opaque("desk", 9, 9, "other");
    // The result is dropped on purpose: lines logged while the pictures were loaded must not count
    // in the check below. That check also shows that a picture without an icon, like the lamp's,
    // is not reported.
    logged();
    auto desk = make<CSpyObjImage>("[desk]\nX=10\nY=20\nImage=desk\n");
    auto lamp = make<CSpyObjImage>("[lamp]\nX=0\nY=0\nImage=lamp\n");
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(desk->GetClassName(), "image");
    ASSERT_NE(desk->GetImage(), nullptr);
    ASSERT_NE(desk->GetIcon(), nullptr);
    EXPECT_EQ(desk->GetImage()->width(), 6);
    EXPECT_EQ(desk->GetIcon()->width(), 3);
    EXPECT_EQ(lamp->GetIcon(), nullptr);

    // Sizes: the picture scaled; in icon mode the icon (else the picture) unscaled.
    struct Case {
        CSpyObjImage* object;
        aVector2 scale;
        bool iconMode;
        float width, height;
    };
    // The desk at scale (2, 0.5) measures 6 * 2 by 4 * 0.5, so 12 x 2, and in icon mode 3 x 2
    // whatever the scale. The objects are reused, so every case sets both scale and mode.
    for (const Case& c : {Case{desk.get(), {1, 1}, false, 6, 4}, Case{desk.get(), {2, 0.5f}, false, 12, 2},
             Case{desk.get(), {2, 0.5f}, true, 3, 2}, Case{lamp.get(), {3, 3}, true, 5, 5},
             Case{lamp.get(), {3, 3}, false, 15, 15}}) {
        c.object->SetScale(c.scale, false);
        c.object->SetIconMode(c.iconMode);
        EXPECT_FLOAT_EQ(c.object->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(c.object->GetHeight(), c.height);
    }
}

// Covers two ways to have no picture, a name the group lacks and no Image key at all, each with
// its own log line. Both objects must then act as empty, in icon mode too.
TEST_F(ImageSceneTest, AMissingPictureDrawsMeasuresAndHitsNothing)
{
    logged();
    // With AlphaClick 0 every point of the rectangle would be a hit, so a miss at the object's own
    // corner can only come from the absent picture.
    auto object = make<CSpyObjImage>("[ghost]\nX=0\nY=0\nImage=nothing\nAlphaClick=0\n");
    EXPECT_TRUE(loggedLine("aImageManager. Cannot find image: nothing : room"));
    auto keyless = make<CSpyObjImage>("[keyless]\nX=0\nY=0\n");
    EXPECT_TRUE(loggedLine("aOptionsFile. Cannot find key \"Image\" in current section!"));
    for (CSpyObjImage* o : {object.get(), keyless.get()}) {
        o->Reset();
        EXPECT_EQ(o->GetImage(), nullptr);
        EXPECT_EQ(o->GetWidth(), 0);
        EXPECT_EQ(o->GetHeight(), 0);
        EXPECT_FALSE(o->HitTest(0, 0));
        o->SetIconMode(true);
        EXPECT_EQ(o->GetWidth(), 0);
        EXPECT_FALSE(o->HitTest(0, 0));
        // Drawing is allowed only between beginScene and endScene; the point here is that both
        // draw calls cope with null pictures.
        test.graph().beginScene();
        o->Draw();
        o->DrawIcon();
        test.graph().endScene();
    }
}

// The test point passes through the object's rectangle, the scale and the pixel's alpha, which is
// then compared with AlphaClick. Each case isolates one of these steps, mostly as a pair on either
// side of a limit.
TEST_F(ImageSceneTest, ThePixelTestReadsThePicture)
{
    // 8 x 4: the alpha of pixel (x, y) is 30 x x, except the column x = 7 which is 200.
    picture("ramp", 8, 4, alphaPicture(8, 4, [](int x, int) -> u32 { return x == 7 ? 200u : static_cast<u32>(30 * x); }));
    // Uniform alpha, so the icon cases depend only on the threshold and the icon's size, not on
    // the pixel that is hit.
    picture("ramp_icon", 4, 2, alphaPicture(4, 2, [](int, int) -> u32 { return 200; }));
    struct Case {
        const char* what;
        int alphaClick;
        aVector2 scale;
        u32 color;
        bool iconMode;
        int x, y;
        bool hit;
    };
    // Two traces at scale 2 and threshold 90: x = 106 is offset 6, column 3, alpha 90, a hit; x =
    // 105 is offset 5, column 2, alpha 60, a miss. For the weakened pair, 200 * 128 / 255 is just
    // over 100, so it reaches 100 but not 101.
    const Case cases[] = {
        // Every point of the rectangle with AlphaClick 0: left and top edges in, right and bottom out.
        {"0 top-left", 0, {1, 1}, 0xFFFFFFFF, false, 100, 50, true},
        {"0 transparent pixel", 0, {1, 1}, 0xFFFFFFFF, false, 100, 53, true},
        {"0 last column", 0, {1, 1}, 0xFFFFFFFF, false, 107, 53, true},
        {"0 right edge", 0, {1, 1}, 0xFFFFFFFF, false, 108, 50, false},
        {"0 bottom edge", 0, {1, 1}, 0xFFFFFFFF, false, 100, 54, false},
        {"0 left of it", 0, {1, 1}, 0xFFFFFFFF, false, 99, 50, false},
        {"0 above it", 0, {1, 1}, 0xFFFFFFFF, false, 100, 49, false},
        // 255: never, whatever the pixel.
        {"255 opaque-ish", 255, {1, 1}, 0xFFFFFFFF, false, 107, 51, false},
        // A threshold: alpha 0 never from 1 on; 90 reaches 90, 60 does not.
        {"1 alpha 0", 1, {1, 1}, 0xFFFFFFFF, false, 100, 51, false},
        {"90 alpha 90", 90, {1, 1}, 0xFFFFFFFF, false, 103, 51, true},
        {"90 alpha 60", 90, {1, 1}, 0xFFFFFFFF, false, 102, 51, false},
        // Scale 2: the pixel under the point is the offset halved.
        {"scaled 2 right edge", 0, {2, 2}, 0xFFFFFFFF, false, 115, 57, true},
        {"scaled 2 out", 0, {2, 2}, 0xFFFFFFFF, false, 116, 50, false},
        {"scaled 2 alpha 90", 90, {2, 2}, 0xFFFFFFFF, false, 106, 50, true},
        {"scaled 2 alpha 60", 90, {2, 2}, 0xFFFFFFFF, false, 105, 50, false},
        // The colour's alpha weakens the picture: 128 of a pixel of 200 weighs 100.
        {"weakened 100 vs 100", 100, {1, 1}, 0x80FFFFFF, false, 107, 52, true},
        {"weakened 100 vs 101", 101, {1, 1}, 0x80FFFFFF, false, 107, 52, false},
        // The icon at scale 1 (its 4 x 2), not weakened.
        {"icon 200 vs 101", 101, {3, 3}, 0x80FFFFFF, true, 103, 51, true},
        {"icon 200 vs 201", 201, {3, 3}, 0x80FFFFFF, true, 103, 51, false},
        {"icon outside its size", 0, {3, 3}, 0x80FFFFFF, true, 104, 50, false},
    };
    // A new object for each case keeps scale, colour and icon mode from leaking into the next.
    // Reset goes before the setters because it brings back the created state.
    for (const Case& c : cases) {
        auto object = make<CSpyObjImage>("[ramp]\nX=100\nY=50\nImage=ramp\nAlphaClick=" + std::to_string(c.alphaClick) + "\n");
        object->Reset();
        object->SetScale(c.scale, false);
        object->SetColor(c.color);
        object->SetIconMode(c.iconMode);
        EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.what;
    }
}

// A single opaque column makes the direction of the turn visible: turned the other way, the hits
// would lie in row 17 instead of row 26.
TEST_F(ImageSceneTest, AQuarterTurnTestsThePointTurnedBackAboutTheCentre)
{
    // 10 x 4 at (10, 20), centre (15, 22): only the last column is opaque.
    picture("bar", 10, 4, alphaPicture(10, 4, [](int x, int) -> u32 { return x == 9 ? 255u : 0u; }));
    auto object = make<CSpyObjImage>("[bar]\nX=10\nY=20\nImage=bar\nAlphaClick=1\n");
    object->Reset();
    object->SetAngle(kQuarterTurn);
    // The scanned 40 x 60 area contains the whole turned box, x from 13 to 16 and y from 17 to 26,
    // so a stray hit around it would show up as well.
    std::set<std::pair<int, int>> hits;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x)
            if (object->HitTest(x, y))
                hits.insert({x, y});
    // Turned clockwise as the sprite draw turns it, the picture's right end is its bottom: the
    // centre of (x, y) is tested as (cx + (y + 0.5 - cy), cy - (x + 0.5 - cx)), so the column
    // x' = 19 is y = 26, and 20 <= y' < 24 is 13 <= x < 17.
    const std::set<std::pair<int, int>> expected{{13, 26}, {14, 26}, {15, 26}, {16, 26}};
    // For (13, 26) the point turned back is (15 + 4.5, 22 + 1.5) = (19.5, 23.5), which is column
    // 9, row 3. For (17, 26) y' is 19.5, above the picture, so it is no hit.
    EXPECT_EQ(hits, expected);
}

// CopyFrom accepts any scene object. The common state, such as the name, is taken from every kind,
// but the pictures only from another image object.
TEST_F(ImageSceneTest, ACopyTakesThePicturesOnlyFromItsOwnKind)
{
    opaque("desk", 6, 4);
    opaque("desk_icon", 3, 2);
    opaque("note", 7, 7);
    auto desk = make<CSpyObjImage>("[desk]\nX=1\nY=2\nImage=desk\n");
    desk->Reset();
    // Never created from a section, so whatever the copy has must come from CopyFrom.
    auto copy = std::make_unique<CSpyObjImage>(services);
    EXPECT_EQ(copy->CopyFrom(*desk), copy.get());
    EXPECT_EQ(copy->GetName(), "desk");
    ASSERT_NE(copy->GetImage(), nullptr);
    // The same picture, shared: nothing is loaded again.
    EXPECT_EQ(&copy->GetImage()->sharedData(), &desk->GetImage()->sharedData());
    EXPECT_EQ(&copy->GetIcon()->sharedData(), &desk->GetIcon()->sharedData());
    EXPECT_FLOAT_EQ(copy->GetWidth(), 6);

    // From a text object (another kind, with a picture of its own): the common state only.
    auto note = make<CSpyObjText>("[note]\nX=1\nY=2\nImage=note\nFont=x\n");
    // The widths tell the pictures apart: 6 is its own desk, 7 would be the note's picture.
    auto other = make<CSpyObjImage>("[mine]\nX=0\nY=0\nImage=desk\n");
    other->CopyFrom(*note);
    EXPECT_EQ(other->GetName(), "note");
    EXPECT_EQ(other->GetImage()->width(), 6);
    // From an anchor: the pictures stay too.
    auto anchor = make<CSpyObject>("[a]\nX=0\nY=0\n");
    other->CopyFrom(*anchor);
    EXPECT_NE(other->GetImage(), nullptr);
}

// Pictures are not part of the record, so the loading object must already have been created from
// its section. Its position differs from the saved one, so equal bytes afterwards prove that the
// position was loaded.
TEST_F(ImageSceneTest, AnImageSavesOnlyTheCommonRecord)
{
    opaque("desk", 6, 4);
    auto desk = make<CSpyObjImage>("[desk]\nX=1\nY=2\nImage=desk\n");
    desk->Reset();
    desk->SetPosition({3.5f, 4});
    desk->SetScale({2, 3}, false);
    desk->SetAngle(0.25f);
    desk->SetIconMode(true);
    const Bytes bytes = savedBytes(*desk);
    ASSERT_EQ(bytes.size(), CSpyObject::kRecordSize);
    auto other = make<CSpyObjImage>("[desk]\nX=9\nY=9\nImage=desk\n");
    other->Reset();
    std::size_t left = 1;
    ASSERT_TRUE(load(*other, bytes, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(savedBytes(*other), bytes);
    // The saved scale of 2 would make this 12; getting 6 shows that the icon mode came back with
    // the record.
    EXPECT_FLOAT_EQ(other->GetWidth(), 6);  // icon mode without an icon: the picture, unscaled
}

// ---------------------------------------------------------------------------------------------
// Text objects

TEST_F(ImageSceneTest, ATextReadsItsKeysWithTheirDefaults)
{
    // The font has to be loaded before the text is made, or the lookup of "Pixel" below would
    // fail.
    pixelFont();
    logged();
    auto text = make<CSpyObjText>("[caption]\nX=10\nY=20\nWidth=60\nHeight=30\nFont=Pixel\n");
    // Image is read without a presence test; nothing else is logged.
    EXPECT_EQ(logged(), (game_testing::Lines{"aOptionsFile. Cannot find key \"Image\" in current section!"}));
    EXPECT_EQ(text->GetClassName(), "text");
    ASSERT_NE(text->GetWidget(), nullptr);
    EXPECT_EQ(text->GetWidget()->GetName(), "caption");
    EXPECT_EQ(text->GetWidget()->GetParent(), nullptr);
    EXPECT_EQ(text->GetImage(), nullptr);
    EXPECT_EQ(text->GetIcon(), nullptr);
    text->Reset();
    GUI::StaticText& widget = *text->GetWidget();
    EXPECT_EQ(text->GetFont(), test.engine.gui()->GetFont("Pixel"));
    EXPECT_NE(text->GetFont(), nullptr);
    EXPECT_FLOAT_EQ(text->GetWidth(), 60);
    EXPECT_FLOAT_EQ(text->GetHeight(), 30);
    // The defaults are the codes for left (1) and top (3), as the table of format words further
    // down confirms.
    EXPECT_EQ(widget.GetHorzFormatting(), 1);
    EXPECT_EQ(widget.GetVertFormatting(), 3);
    EXPECT_TRUE(widget.GetWordWrap());
    EXPECT_FALSE(widget.GetForceIntXY());
    EXPECT_FLOAT_EQ(widget.GetLineSpacing(), 0);
    // FontSize 1 at scale (1, 1): 2 x 0.5555555.
    EXPECT_FLOAT_EQ(widget.GetFontSize(true), 1.111111f);
    EXPECT_EQ(text->GetTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(text->GetText(), u"");
    EXPECT_EQ(widget.GetArea(), (aRect16{10, 20, 60, 30}));

    // Every key given.
    texts("HELLO = \"ab cd\"\n");
    // Every value differs from its default, so a key that was ignored would fail its check. Font
    // size and line spacing are both multiplied by the same factor, 1.111111 at scale 1.
    auto full = make<CSpyObjText>(
        "[full]\nX=10\nY=20\nWidth=60\nHeight=30\nFont=Pixel\nHorzBorders=4\nVertBorders=2\nFontSize=2\n"
        "LineSpacing=3\nHorzFormat=width\nVertFormat=bottom\nWordWrap=0\nStringID=HELLO\nTextColor=80102030\n");
    full->Reset();
    GUI::StaticText& fullWidget = *full->GetWidget();
    EXPECT_EQ(fullWidget.GetHorzFormatting(), 5);
    EXPECT_EQ(fullWidget.GetVertFormatting(), 4);
    EXPECT_FALSE(fullWidget.GetWordWrap());
    EXPECT_FLOAT_EQ(fullWidget.GetFontSize(true), 2 * 1.111111f);
    EXPECT_FLOAT_EQ(fullWidget.GetLineSpacing(), 3 * 1.111111f);
    EXPECT_EQ(full->GetText(), u"ab cd");
    EXPECT_EQ(full->GetTextColor(), 0x80102030u);
    // Inset by the borders; 60 - 8 + 0.5555555 and 30 - 4 + 0.5555555 truncated.
    EXPECT_EQ(fullWidget.GetArea(), (aRect16{14, 22, 52, 26}));

    // The format words.
    struct Format {
        const char* key;
        const char* word;
        int horz, vert;
    };
    // Both formats are checked each time, so that setting one does not disturb the other. The last
    // two words are unknown, and "Right" shows that case matters: an unknown word leaves the
    // default in place.
    for (const Format& f : {Format{"HorzFormat", "left", 1, 3}, Format{"HorzFormat", "center", 0, 3},
             Format{"HorzFormat", "right", 2, 3}, Format{"HorzFormat", "width", 5, 3}, Format{"VertFormat", "top", 1, 3},
             Format{"VertFormat", "center", 1, 0}, Format{"VertFormat", "bottom", 1, 4},
             Format{"HorzFormat", "Right", 1, 3}, Format{"VertFormat", "middle", 1, 3}}) {
        auto t = make<CSpyObjText>(std::string("[f]\nX=0\nY=0\nImage=\nWidth=1\nHeight=1\nFont=Pixel\n") + f.key + "=" + f.word + "\n");
        t->Reset();
        EXPECT_EQ(t->GetWidget()->GetHorzFormatting(), f.horz) << f.key << "=" << f.word;
        EXPECT_EQ(t->GetWidget()->GetVertFormatting(), f.vert) << f.key << "=" << f.word;
    }
    EXPECT_TRUE(loggedLine("CSpyObjText: object 'f': VertFormat = 'middle' is not a format"));
}

// Each side of the size is settled by itself: its own key first, then the picture's side. A
// missing key is reported when there is no picture either, and the size is then 0.
TEST_F(ImageSceneTest, ATextWithoutSizeOrFontIsLoggedAndOneWithAPictureTakesItsSize)
{
    opaque("paper", 40, 12);
    logged();
    auto bare = make<CSpyObjText>("[bare]\nX=0\nY=0\nImage=paper\n");
    bare->Reset();
    EXPECT_FLOAT_EQ(bare->GetWidth(), 40);
    EXPECT_FLOAT_EQ(bare->GetHeight(), 12);
    ASSERT_NE(bare->GetImage(), nullptr);
    EXPECT_EQ(bare->GetIcon(), nullptr);
    const game_testing::Lines lines = logged();
    // No font key, and the server does not know the empty name: no font of its own.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "aOptionsFile. Cannot find key \"Font\" in current section!"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Server::GetFont - font '' not found!"), lines.end());
    EXPECT_EQ(bare->GetFont(), nullptr);

    // Only the height is missing here, so it comes from the picture (12) while the given width of
    // 7 stands.
    auto sized = make<CSpyObjText>("[sized]\nX=0\nY=0\nImage=paper\nWidth=7\nFont=x\n");
    sized->Reset();
    EXPECT_FLOAT_EQ(sized->GetWidth(), 7);
    EXPECT_FLOAT_EQ(sized->GetHeight(), 12);

    auto none = make<CSpyObjText>("[none]\nX=0\nY=0\nImage=nope\nFont=x\n");
    none->Reset();
    // The earlier call already took the lines of the first object, so these belong to the two
    // objects made since.
    const game_testing::Lines missing = logged();
    for (const char* key : {"Width", "Height"})
        EXPECT_NE(std::find(missing.begin(), missing.end(), std::string("aOptionsFile. Cannot find key \"") + key + "\" in current section!"),
            missing.end()) << key;
    // An image the group lacks is no error of a text.
    EXPECT_EQ(std::count_if(missing.begin(), missing.end(), [](const std::string& l) { return l.find("aImageManager") != std::string::npos; }), 0);
    EXPECT_EQ(none->GetWidth(), 0);
}

// One object runs through all cases, so positions carry over while scales do not add up: each
// SetScale works from the created 40 x 20.
TEST_F(ImageSceneTest, ScalingATextResizesItsWidgetAndFont)
{
    pixelFont();
    auto text = make<CSpyObjText>("[t]\nX=100\nY=50\nImage=\nWidth=40\nHeight=20\nFont=Pixel\nHorzBorders=3\nVertBorders=1\nFontSize=1.5\nLineSpacing=2\n");
    text->Reset();
    GUI::StaticText& widget = *text->GetWidget();
    struct Case {
        aVector2 scale;
        bool keepCentre;
        float width, height;
        aVector2 position;
        aRect16 area;
    };
    // First case: the width grows by 40 and the height by 20, so the position moves from (100, 50)
    // to (80, 40). The borders double to 6 and 2, giving a widget at (86, 42) of 80 - 12 by 40 -
    // 4. In the last, both borders become 1.5, so 20 - 3 + 0.5555555 is truncated to 17 and 81.5
    // to 81.
    const Case cases[] = {
        // x 2 about the centre: 80 x 40, moved up and left by half the growth.
        {{2, 2}, true, 80, 40, {80, 40}, {86, 42, 68, 36}},
        // Back to 1 without the centre: the position stays, the insets follow the scale.
        {{1, 1}, false, 40, 20, {80, 40}, {83, 41, 34, 18}},
        // Unequal scales: the font by their mean.
        {{0.5f, 1.5f}, false, 20, 30, {80, 40}, {81, 41, 17, 27}},
    };
    for (const Case& c : cases) {
        text->SetScale(c.scale, c.keepCentre);
        EXPECT_FLOAT_EQ(text->GetWidth(), c.width);
        EXPECT_FLOAT_EQ(text->GetHeight(), c.height);
        EXPECT_FLOAT_EQ(text->GetPosition().x, c.position.x);
        EXPECT_FLOAT_EQ(text->GetPosition().y, c.position.y);
        EXPECT_EQ(widget.GetArea(), c.area) << c.scale.x << "," << c.scale.y;
        // Scales (0.5, 1.5) and (1, 1) have the same sum and so give the same font size, although
        // the boxes differ.
        const float factor = (c.scale.x + c.scale.y) * CSpyObjText::kFontScale;
        EXPECT_FLOAT_EQ(widget.GetFontSize(true), 1.5f * factor);
        EXPECT_FLOAT_EQ(widget.GetLineSpacing(), 2 * factor);
    }
    // A widget never goes below 0 wide.
    text->SetScale({0, 0}, false);
    EXPECT_EQ(widget.GetWidth(), 0);
}

// SetText lays the widget out itself, but SetScale only marks it dirty and leaves the work to the
// next Update. Pausing must not hold that back, or a scaled text would keep its old layout.
TEST_F(ImageSceneTest, UpdateLaysTheWidgetOutEvenWhenPaused)
{
    pixelFont();
    auto text = make<CSpyObjText>("[t]\nX=0\nY=0\nImage=\nWidth=40\nHeight=20\nFont=Pixel\n");
    text->Reset();
    text->SetText(u"ab cd");
    EXPECT_FALSE(text->GetWidget()->IsLayoutDirty());  // SetText lays out at once
    text->SetPaused(true);
    text->SetScale({2, 2}, false);
    EXPECT_TRUE(text->GetWidget()->IsLayoutDirty());
    text->Update(0.02f);
    EXPECT_FALSE(text->GetWidget()->IsLayoutDirty());
    EXPECT_GT(text->GetWidget()->GetTextWidth(), 0);
}

// Without a picture the widget's area decides, and of AlphaClick only the value 255 matters. With
// a picture its pixels decide and the area is ignored.
TEST_F(ImageSceneTest, ATextIsHitOnItsWidgetOrOnItsPicture)
{
    picture("half", 4, 2, alphaPicture(4, 2, [](int x, int) -> u32 { return x < 2 ? 255u : 0u; }));
    struct Case {
        const char* keys;
        int x, y;
        bool hit;
    };
    // The area spans x from 12 to 27 and y from 21 to 28, so (27, 28) is its last point inside.
    // With the picture at x = 10, columns 0 and 1 are opaque: x = 11 hits, x = 12 misses, and x =
    // 15 lies past its 4 columns although inside the 20 x 10 box.
    const Case cases[] = {
        // The widget's area: at (10 + 2, 20 + 1), 16 x 8 (20 - 4 and 10 - 2, the 0.5555555 truncated).
        {"Width=20\nHeight=10\nHorzBorders=2\nVertBorders=1\n", 12, 21, true},
        {"Width=20\nHeight=10\nHorzBorders=2\nVertBorders=1\n", 27, 28, true},
        {"Width=20\nHeight=10\nHorzBorders=2\nVertBorders=1\n", 28, 28, false},
        {"Width=20\nHeight=10\nHorzBorders=2\nVertBorders=1\n", 11, 21, false},
        {"Width=20\nHeight=10\nHorzBorders=2\nVertBorders=1\n", 12, 29, false},
        // AlphaClick 255: never. Any other value: the area, whatever it is.
        {"Width=20\nHeight=10\nAlphaClick=255\n", 15, 25, false},
        {"Width=20\nHeight=10\nAlphaClick=254\n", 15, 25, true},
        // With a picture: its pixels (AlphaClick 6 from the services).
        {"Image=half\nWidth=20\nHeight=10\n", 11, 21, true},
        {"Image=half\nWidth=20\nHeight=10\n", 12, 21, false},
        {"Image=half\nWidth=20\nHeight=10\n", 15, 25, false},
    };
    for (const Case& c : cases) {
        // The font name is unknown to the server; hit areas do not depend on a font.
        auto text = make<CSpyObjText>(std::string("[t]\nX=10\nY=20\nFont=x\n") + c.keys);
        text->Reset();
        EXPECT_EQ(text->HitTest(c.x, c.y), c.hit) << c.keys << " at " << c.x << "," << c.y;
    }
}

// The extras of a text: u"Hé" then 0, width, height, text colour.
TEST_F(ImageSceneTest, ATextSavesItsTextSizesAndColourAfterTheRecord)
{
    pixelFont();
    auto text = make<CSpyObjText>("[t]\nX=10\nY=20\nImage=\nWidth=40\nHeight=20\nFont=Pixel\n");
    text->Reset();
    // The saved sizes are the scaled ones: 40 * 2 = 80 and 20 * 0.5 = 10.
    text->SetScale({2, 0.5f}, false);
    text->SetText(u"H\u00e9");
    text->SetTextColor(0x80112233);
    const Bytes bytes = savedBytes(*text);
    // 26 bytes of common record, three 16-bit code units counting the ending 0, then two floats
    // and a 32-bit colour.
    ASSERT_EQ(bytes.size(), 26u + 6 + 12);
    const Bytes extras(bytes.begin() + 26, bytes.end());
    const Bytes golden = {0x48, 0x00, 0xE9, 0x00, 0x00, 0x00,  // text and its 0
        0x00, 0x00, 0xA0, 0x42,  // 80.0
        0x00, 0x00, 0x20, 0x41,  // 10.0
        0x33, 0x22, 0x11, 0x80};
    EXPECT_EQ(extras, golden);

    // Back into a fresh object of the same section: the same bytes, and the widget follows.
    auto other = make<CSpyObjText>("[t]\nX=10\nY=20\nImage=\nWidth=40\nHeight=20\nFont=Pixel\n");
    other->Reset();
    std::size_t left = 1;
    ASSERT_TRUE(load(*other, bytes, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(savedBytes(*other), bytes);
    EXPECT_EQ(other->GetText(), u"H\u00e9");
    EXPECT_EQ(other->GetTextColor(), 0x80112233u);
    // The scale comes from the common record and reaches the widget during the load, with no
    // Update or SetScale needed. The font factor is (2 + 0.5) times kFontScale.
    EXPECT_EQ(other->GetWidget()->GetArea(), (aRect16{10, 20, 80, 10}));
    EXPECT_FLOAT_EQ(other->GetWidget()->GetFontSize(true), 2.5f * CSpyObjText::kFontScale);
}

// Width and height are in the record and must be there, but after a load the size is worked out
// again from the created size and the loaded scale, here 40 x 20 at scale 1.
TEST_F(ImageSceneTest, SavedSizesDoNotSurviveTheLoad)
{
    auto text = make<CSpyObjText>("[t]\nX=0\nY=0\nImage=\nWidth=40\nHeight=20\nFont=x\n");
    text->Reset();
    Bytes bytes = savedBytes(*text);
    // Keeps the valid common record and replaces the extras by hand, in the order text, 0, width,
    // height, colour.
    bytes.resize(26);
    putU16(bytes, u'a');
    putU16(bytes, 0);
    putFloat(bytes, 999);
    putFloat(bytes, 999);
    putU32(bytes, 0xFF00FF00);
    ASSERT_TRUE(load(*text, bytes));
    EXPECT_FLOAT_EQ(text->GetWidth(), 40);
    EXPECT_FLOAT_EQ(text->GetHeight(), 20);
    EXPECT_EQ(text->GetText(), u"a");

    // Sizes that are not numbers (a damaged save) do not stick either.
    bytes.resize(26 + 4);
    putFloat(bytes, std::numeric_limits<float>::quiet_NaN());
    putFloat(bytes, std::numeric_limits<float>::infinity());
    putU32(bytes, 0xFF00FF00);
    ASSERT_TRUE(load(*text, bytes));
    EXPECT_FLOAT_EQ(text->GetWidth(), 40);
    EXPECT_FLOAT_EQ(text->GetHeight(), 20);
    // The widget's area is made of whole numbers, so a NaN reaching it would have no defined
    // conversion; 40 shows that it never gets that far.
    EXPECT_EQ(text->GetWidget()->GetWidth(), 40);
}

// A load is all or nothing: the extras are checked before the common record takes effect, so a
// failure leaves position, text and colour as they were.
TEST_F(ImageSceneTest, ABrokenTextRecordLoadsNothing)
{
    auto text = make<CSpyObjText>("[t]\nX=0\nY=0\nImage=\nWidth=40\nHeight=20\nFont=x\n");
    text->Reset();
    text->SetText(u"kept");
    const Bytes before = savedBytes(*text);

    // Position and text both differ from the target's, so a load that applied only part of the
    // record would change the bytes compared below.
    auto source = make<CSpyObjText>("[t]\nX=0\nY=0\nImage=\nWidth=40\nHeight=20\nFont=x\n");
    source->Reset();
    source->SetPosition({5, 6});
    source->SetText(u"new");
    const Bytes good = savedBytes(*source);
    const std::size_t textEnd = 26 + 2 * 4;  // "new" and its 0

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Its 20 code units take 40 bytes, more than the 20 bytes of extras in the good record, so it
    // must be refused for the missing 0 and not for being short.
    Bytes noTerminator(good.begin(), good.begin() + 26);
    for (char16_t c : std::u16string(u"new text without end"))
        putU16(noTerminator, static_cast<u16>(c));
    // Three bytes after the record: one whole code unit and half of the next.
    Bytes oddByte(good.begin(), good.begin() + 26 + 3);
    const Case cases[] = {
        {"no 0 inside the record", noTerminator},
        {"half a code unit", oddByte},
        {"the colour cut short", Bytes(good.begin(), good.end() - 1)},
        {"no sizes", Bytes(good.begin(), good.begin() + textEnd)},
        {"only the record", Bytes(good.begin(), good.begin() + 26)},
        {"the record cut short", Bytes(good.begin(), good.begin() + 25)},
    };
    // The same object goes through every failure in turn, so damage left by one would also show in
    // the next.
    for (const Case& c : cases) {
        EXPECT_FALSE(load(*text, c.bytes)) << c.what;
        EXPECT_EQ(savedBytes(*text), before) << c.what;
        EXPECT_EQ(text->GetText(), u"kept") << c.what;
    }
    // Shows that the source bytes were valid to begin with, so the failures above come from the
    // cuts, and that the object still loads after them.
    ASSERT_TRUE(load(*text, good));
    EXPECT_EQ(savedBytes(*text), good);
}

// A clone carries two layers: the current state, such as text and scale, and the settings read
// from the section, which a later Reset goes back to. Both must be copied, while the widget must
// not be shared.
TEST_F(ImageSceneTest, AClonedTextHasAWidgetAndTextSettingsOfItsOwn)
{
    pixelFont();
    texts("HELLO = \"hello\"\n");
    auto source = make<CSpyObjText>(
        "[t]\nX=10\nY=20\nImage=\nWidth=40\nHeight=20\nFont=Pixel\nHorzBorders=2\nFontSize=2\nHorzFormat=right\nStringID=HELLO\nTextColor=ff00ff00\n");
    source->Reset();
    // Moves the source away from its created state, so the clone's current state and its state
    // after Reset can be told apart.
    source->SetScale({2, 2}, false);
    source->SetText(u"changed");

    auto clone = std::make_unique<CSpyObjText>(services);
    clone->CopyFrom(*source);
    ASSERT_NE(clone->GetWidget(), nullptr);
    EXPECT_NE(clone->GetWidget(), source->GetWidget());
    // Usable at once: the text, font, format and place of the source.
    EXPECT_EQ(clone->GetText(), u"changed");
    EXPECT_EQ(clone->GetFont(), source->GetFont());
    EXPECT_EQ(clone->GetTextColor(), 0xFF00FF00u);
    EXPECT_EQ(clone->GetWidget()->GetHorzFormatting(), 2);
    EXPECT_EQ(clone->GetWidget()->GetArea(), source->GetWidget()->GetArea());
    EXPECT_FLOAT_EQ(clone->GetWidget()->GetFontSize(true), source->GetWidget()->GetFontSize(true));
    EXPECT_FLOAT_EQ(clone->GetWidth(), 80);
    EXPECT_EQ(savedBytes(*clone), savedBytes(*source));
    // Its own: changing it leaves the source alone; a reset brings the StringID's text.
    clone->SetText(u"mine");
    clone->SetPosition({0, 0});
    EXPECT_EQ(source->GetText(), u"changed");
    // The source's own place: 10 plus the border of 2 at scale 2. A shared widget would have moved
    // along with the clone.
    EXPECT_EQ(source->GetWidget()->GetX(), 14);
    clone->Reset();
    EXPECT_EQ(clone->GetText(), u"hello");
    // Back at scale 1 from the copied settings: x is 10 + 2 and the width 40 - 2 * 2.
    EXPECT_EQ(clone->GetWidget()->GetArea(), (aRect16{12, 20, 36, 20}));
    EXPECT_FLOAT_EQ(clone->GetWidget()->GetFontSize(true), 2 * 1.111111f);
}

TEST_F(ImageSceneTest, ATextWithoutAWidgetIsSafeInEveryOperation)
{
    // Never created, or a copy of another kind: no widget, and nothing uses one.
    opaque("desk", 6, 4);
    auto desk = make<CSpyObjImage>("[desk]\nX=1\nY=2\nImage=desk\n");
    desk->Reset();
    // The first round leaves the text uncreated, the second copies an image into it, which brings
    // the common state but no widget.
    for (int i = 0; i < 2; ++i) {
        auto text = std::make_unique<CSpyObjText>(services);
        if (i == 1)
            text->CopyFrom(*desk);
        EXPECT_EQ(text->GetWidget(), nullptr);
        text->Reset();
        text->SetText(u"x");
        // The text lives in the widget, so without one SetText has nowhere to put it.
        EXPECT_EQ(text->GetText(), u"");
        EXPECT_EQ(text->GetFont(), nullptr);
        text->SetScale({2, 2}, true);
        text->Update(0.1f);
        EXPECT_FALSE(text->HitTest(1, 2));
        test.graph().beginScene();
        text->Draw();
        text->DrawOverlay();
        test.graph().endScene();
        const Bytes bytes = savedBytes(*text);
        // An empty text still saves its ending 0 (2 bytes), both sizes and the colour, so the
        // record keeps its layout and loads again.
        EXPECT_EQ(bytes.size(), 26u + 2 + 12);
        EXPECT_TRUE(load(*text, bytes));
    }
}

TEST_F(ImageSceneTest, WithoutAGuiATextHasNoFont)
{
    pixelFont();
    // The font is known to the engine's server, so the null font below is due to these services
    // having no GUI. Declared before the text, they also outlive it.
    CSceneServices noGui{hub, test.graph(), nullptr, 6};
    CSpyObjText text(noGui);
    aOptionsFile ini = section("[t]\nX=0\nY=0\nImage=\nWidth=10\nHeight=10\nFont=Pixel\n");
    text.Create("t", "room", ini, "");
    text.Reset();
    EXPECT_EQ(text.GetFont(), nullptr);
    text.SetText(u"ab");
    // Unlike a text without a widget, this one was created and keeps its string even though it has
    // no font.
    EXPECT_EQ(text.GetText(), u"ab");
}

} // namespace
