#include "saved_record.h"
#include "scene_fixture.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using game_testing::SceneTest;
using Bytes = std::vector<u8>;

// An object with a size of its own and a picture whose alpha is a pattern of its coordinates:
// the base's rectangle and the shared pixel test, seen from a kind.
class SizedObject : public CSpyObject {
public:
    using CSpyObject::CSpyObject;
    void setSize(u32 w, u32 h)
    {
        m_width = w;
        m_height = h;
    }
    void setAlphaClick(u8 value) { m_alphaClick = value; }
    // A w x h picture; the pixel (x, y) has the alpha alphaAt(x, y).
    bool pictureHit(int x, int y, u32 w, u32 h, aVector2 scale, bool weaken, u32 (*alphaAt)(int, int)) const
    {
        return PictureHitTest(x, y, HitPicture{w, h, scale, weaken}, [&](int px, int py) {
            EXPECT_GE(px, 0);
            EXPECT_GE(py, 0);
            EXPECT_LT(px, static_cast<int>(w));
            EXPECT_LT(py, static_cast<int>(h));
            return alphaAt(px, py) << 24;
        });
    }
};

u32 opaque(int, int) { return 255; }

TEST_F(SceneTest, CreateReadsTheCommonKeysWithTheirDefaults)
{
    logged();
    auto object = make<CSpyObject>("[anchor]\nClass=object\nX=12\nY=-7\n");
    EXPECT_EQ(object->GetName(), "anchor");
    EXPECT_EQ(object->GetGroup(), "room");
    EXPECT_EQ(object->GetFolder(), "gamedata:_Locations/Rooms/room/");
    EXPECT_FLOAT_EQ(object->GetInitialPosition().x, 12);
    EXPECT_FLOAT_EQ(object->GetInitialPosition().y, -7);
    EXPECT_EQ(object->GetAlphaClick(), 6);  // the setting's, as the services give it
    EXPECT_FLOAT_EQ(object->GetInitialScale().x, 1);
    EXPECT_FLOAT_EQ(object->GetInitialScale().y, 1);
    EXPECT_EQ(object->GetInitialColor(), 0xFFFFFFFFu);
    EXPECT_EQ(object->GetBlendMode(), 0);
    EXPECT_EQ(object->GetClassName(), "object");
    // Create sets only the initial values.
    EXPECT_FLOAT_EQ(object->GetPosition().x, 0);

    object = make<CSpyObject>(
        "[full]\nX=1\nY=2\nAlphaClick=300\nZoomX=0.5\nZoomY=2.25\nColor=80ff0010\nBlendMode=4\n");
    EXPECT_EQ(object->GetAlphaClick(), 300 & 0xFF);
    EXPECT_FLOAT_EQ(object->GetInitialScale().x, 0.5f);
    EXPECT_FLOAT_EQ(object->GetInitialScale().y, 2.25f);
    EXPECT_EQ(object->GetInitialColor(), 0x80FF0010u);
    EXPECT_EQ(object->GetBlendMode(), 4);
    EXPECT_TRUE(logged().empty());
}

TEST_F(SceneTest, MissingCoordinatesAndBadValuesAreLogged)
{
    logged();
    auto object = make<CSpyObject>("[odd]\nZoomX=2x\nColor=zz\n");
    EXPECT_FLOAT_EQ(object->GetInitialPosition().x, 0);
    EXPECT_FLOAT_EQ(object->GetInitialScale().x, 1);
    EXPECT_EQ(object->GetInitialColor(), 0xFFFFFFFFu);
    const game_testing::Lines lines = logged();
    for (const char* line : {"aOptionsFile. Cannot find key \"X\" in current section!",
             "aOptionsFile. Cannot find key \"Y\" in current section!",
             "CSpyObject: object 'odd': ZoomX = '2x' is not a number",
             "CSpyObject: object 'odd': Color = 'zz' is not a colour"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(SceneTest, ResetBringsBackTheInitialStateAndUnpauses)
{
    auto object = make<CSpyObject>("[a]\nX=10\nY=20\nZoomX=2\nZoomY=3\nColor=7f010203\n");
    object->SetPosition({1, 1});
    object->SetAngle(1.5f);
    object->SetIconMode(true);
    object->SetPaused(true);
    object->SetColor(0);
    object->Reset();
    EXPECT_FLOAT_EQ(object->GetPosition().x, 10);
    EXPECT_FLOAT_EQ(object->GetPosition().y, 20);
    EXPECT_FLOAT_EQ(object->GetScale().x, 2);
    EXPECT_FLOAT_EQ(object->GetScale().y, 3);
    EXPECT_EQ(object->GetColor(), 0x7F010203u);
    EXPECT_EQ(object->GetAngle(), 0);
    EXPECT_FALSE(object->IsIconMode());
    EXPECT_FALSE(object->IsPaused());
}

TEST_F(SceneTest, ScaleIsClampedAndKeepsTheCentreWhenAsked)
{
    SizedObject object(services);
    object.setSize(10, 20);
    struct Case {
        aVector2 scale;
        aVector2 stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{{-1, 2}, {0, 2}}, Case{{nan, 0.5f}, {0, 0.5f}}, Case{{3, -0.0f}, {3, 0}}}) {
        object.SetScale(c.scale, false);
        EXPECT_EQ(object.GetScale().x, c.stored.x);
        EXPECT_EQ(object.GetScale().y, c.stored.y);
    }
    // From 1 to 2 about the centre: up and left by half the unscaled size.
    object.SetScale({1, 1}, false);
    object.SetPosition({100, 100});
    object.SetScale({2, 2}, true);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 95);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 90);
    EXPECT_FLOAT_EQ(object.GetWidth(), 20);
    // Back to 1: where it started.
    object.SetScale({1, 1}, true);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 100);
    // To 0 on one axis: that axis stays put, the other still moves.
    object.SetScale({0, 2}, true);
    EXPECT_FLOAT_EQ(object.GetPosition().x, 100);
    EXPECT_FLOAT_EQ(object.GetPosition().y, 90);
}

TEST_F(SceneTest, TheRectangleTestTakesLeftAndTopEdgesButNotRightAndBottom)
{
    auto anchor = make<CSpyObject>("[a]\nX=10\nY=10\n");
    anchor->Reset();
    for (int x = 0; x < 30; ++x)
        EXPECT_FALSE(anchor->HitTest(x, 10));

    SizedObject object(services);
    object.setSize(5, 4);
    object.SetPosition({10.9f, -3.5f});  // truncated: left 10, top -3
    struct Case {
        int x, y;
        bool hit;
    };
    for (const Case& c : {Case{10, -3, true}, Case{14, 0, true}, Case{15, -3, false}, Case{10, 1, false},
             Case{9, -1, false}, Case{12, -4, false},
             // Only the low 16 bits of the point count, as signed numbers.
             Case{65536 + 12, -1, true}, Case{12, 65536 - 2, true}})
        EXPECT_EQ(object.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // The angle plays no part in the rectangle.
    object.SetAngle(1.0f);
    EXPECT_TRUE(object.HitTest(10, -3));
}

TEST_F(SceneTest, ThePixelTestFollowsEdgesScaleAlphaAndColour)
{
    SizedObject object(services);
    object.SetPosition({20, 30});
    object.setAlphaClick(0);
    // AlphaClick 0: every point of the rectangle, edges left and top in.
    EXPECT_TRUE(object.pictureHit(20, 30, 4, 3, {1, 1}, true, [](int, int) -> u32 { return 0; }));
    EXPECT_TRUE(object.pictureHit(23, 32, 4, 3, {1, 1}, true, [](int, int) -> u32 { return 0; }));
    EXPECT_FALSE(object.pictureHit(24, 32, 4, 3, {1, 1}, true, opaque));
    EXPECT_FALSE(object.pictureHit(23, 33, 4, 3, {1, 1}, true, opaque));
    // 255: never.
    object.setAlphaClick(255);
    EXPECT_FALSE(object.pictureHit(21, 31, 4, 3, {1, 1}, true, opaque));

    // A threshold against the pixel's alpha: x * 50 across the picture.
    object.setAlphaClick(100);
    auto ramp = [](int x, int) -> u32 { return static_cast<u32>(x * 50); };
    struct Case {
        int x;
        bool hit;
    };
    for (const Case& c : {Case{20, false}, Case{21, false}, Case{22, true}, Case{25, true}})
        EXPECT_EQ(object.pictureHit(c.x, 31, 6, 3, {1, 1}, true, ramp), c.hit) << c.x;
    // Scaled by 2: the picture pixel is the point's offset halved, truncated.
    for (const Case& c : {Case{23, false}, Case{24, true}, Case{31, true}, Case{32, false}})
        EXPECT_EQ(object.pictureHit(c.x, 31, 6, 3, {2, 2}, true, ramp), c.hit) << c.x;
    // Rounded size: 3 pixels at 1.5 make 4.5 + 0.5 = 5 screen pixels.
    EXPECT_TRUE(object.pictureHit(24, 30, 3, 3, {1.5f, 1.5f}, true, opaque));
    EXPECT_FALSE(object.pictureHit(25, 30, 3, 3, {1.5f, 1.5f}, true, opaque));

    // The colour's alpha weakens the main picture only: 128 of 255 of a pixel of 200 weighs 100.
    object.SetColor(0x80FFFFFF);
    auto flat200 = [](int, int) -> u32 { return 200; };
    EXPECT_TRUE(object.pictureHit(21, 31, 4, 3, {1, 1}, true, flat200));
    object.setAlphaClick(101);
    EXPECT_FALSE(object.pictureHit(21, 31, 4, 3, {1, 1}, true, flat200));
    EXPECT_TRUE(object.pictureHit(21, 31, 4, 3, {1, 1}, false, flat200));
    // A transparent pixel is never hit from 1 on.
    object.SetColor(0xFFFFFFFF);
    object.setAlphaClick(1);
    EXPECT_FALSE(object.pictureHit(21, 31, 4, 3, {1, 1}, true, [](int, int) -> u32 { return 0; }));
}

TEST_F(SceneTest, ThePixelTestTurnsThePointBackByTheAngle)
{
    SizedObject object(services);
    object.setAlphaClick(1);
    object.SetPosition({10, 20});
    object.SetAngle(std::numbers::pi_v<float> / 2);
    // A 10 x 4 picture: centre (15, 22). Only the pixel column x = 9 is opaque.
    auto lastColumn = [](int x, int) -> u32 { return x == 9 ? 255u : 0u; };
    // The sprite draw turns the picture clockwise by a positive angle: the centre of the screen
    // pixel (x, y) is turned back to (cx + (y + 0.5 - cy), cy - (x + 0.5 - cx)).
    const double cx = 15;
    const double cy = 22;
    int hits = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int tx = static_cast<int>(std::floor(cx + (y + 0.5 - cy)));
            const int ty = static_cast<int>(std::floor(cy - (x + 0.5 - cx)));
            const bool expected = tx == 19 && ty >= 20 && ty < 24;
            ASSERT_EQ(object.pictureHit(x, y, 10, 4, {1, 1}, true, lastColumn), expected) << x << "," << y;
            hits += expected;
        }
    }
    // The column at the picture's right end turned a quarter clockwise: a row at its bottom.
    EXPECT_TRUE(object.pictureHit(13, 26, 10, 4, {1, 1}, true, lastColumn));
    EXPECT_EQ(hits, 4);
}

Bytes saved(CSpyObject& object) { return game_testing::savedRecord(object); }

TEST_F(SceneTest, TheRecordIs26BytesAndLoadsBackExactly)
{
    auto object = make<CSpyObject>("[a]\nX=1\nY=2\n");
    object->SetPosition({1.5f, -2});
    object->SetScale({2, 0.25f}, false);
    object->SetColor(0x80402010);
    object->SetAngle(-1);
    object->SetIconMode(true);
    object->SetPaused(true);
    const Bytes bytes = saved(*object);
    const Bytes golden = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
        0x80, 0x3E, 0x10, 0x20, 0x40, 0x80, 0x00, 0x00, 0x80, 0xBF, 0x01, 0x01};
    EXPECT_EQ(bytes, golden);

    auto other = make<CSpyObject>("[a]\nX=5\nY=6\n");
    other->Reset();
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(other->LoadSelf(system, in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(saved(*other), bytes);
    // The initial values stay those of the ini.
    EXPECT_FLOAT_EQ(other->GetInitialPosition().x, 5);

    // A record cut short loads nothing.
    auto third = make<CSpyObject>("[a]\nX=5\nY=6\n");
    third->Reset();
    const Bytes before = saved(*third);
    aByteReader shortIn(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(third->LoadSelf(system, shortIn));
    EXPECT_EQ(saved(*third), before);
}

TEST_F(SceneTest, CopyTakesTheCommonStateButNotTheFolderOrThePause)
{
    auto source = make<CSpyObject>("[src]\nX=3\nY=4\nAlphaClick=9\nZoomX=2\nColor=11223344\nBlendMode=2\n", "g", "f/");
    source->Reset();
    source->SetAngle(0.5f);
    source->SetPaused(true);
    auto copy = make<CSpyObject>("[dst]\nX=0\nY=0\n", "other", "mine/");
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetName(), "src");
    EXPECT_EQ(copy->GetGroup(), "g");
    EXPECT_EQ(copy->GetFolder(), "mine/");
    EXPECT_FALSE(copy->IsPaused());
    EXPECT_EQ(copy->GetAlphaClick(), 9);
    EXPECT_EQ(copy->GetBlendMode(), 2);
    EXPECT_EQ(copy->GetInitialColor(), 0x11223344u);
    EXPECT_FLOAT_EQ(copy->GetInitialScale().x, 2);
    EXPECT_FLOAT_EQ(copy->GetAngle(), 0.5f);
    EXPECT_EQ(saved(*copy)[25], 0);  // the pause, not copied
    EXPECT_EQ(copy->CopyFrom(*copy), copy.get());
}

} // namespace
