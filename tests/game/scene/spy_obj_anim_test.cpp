#include "spygame/scene/spy_obj_anim.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "frame_fixture.h"
#include "saved_record.h"
#include "scene_fixture.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The main pictures: four frames of 8 x 8 side by side. Frame f is opaque in its columns below
// 2 (f + 1) and clear to its right, so which frame is current shows in the hits; each pixel's
// colour names its place in the picture.
u32 framePixel(int x, int y)
{
    const int frame = x / 8;
    const u32 alpha = x % 8 < 2 * (frame + 1) ? 0xFF000000u : 0u;
    return alpha | static_cast<u32>(x) << 8 | static_cast<u32>(y);
}
// The icons: two opaque frames of 6 x 6, red, each pixel naming its place.
u32 iconPixel(int x, int y) { return 0xFFFF0000u | static_cast<u32>(x) << 8 | static_cast<u32>(y); }

// The animations' definitions in the resource group "room" (with icons) and "bare" (without):
// each animation steps one frame every quarter of a second.
class AnimObjectTest : public game_testing::SceneTest {
protected:
    explicit AnimObjectTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : SceneTest(video)
    {
        picture("frames.png", 32, 8, framePixel);
        picture("icon.png", 12, 6, iconPixel);
        write("images/_images.list", "frames.png 8888 8888\nicon.png 8888 8888\n");
        aImageManager& images = *hub.GetImageManager();
        for (const char* group : {"room", "bare"})
            images.AddListToTask("images:_images.list", group);
        images.LoadAllTasks();

        const std::string walk = "[walk]\nTextureName = frames\nRectFirstSprite = 0 0 8 8\nFramesCount = 4\n"
                                 "AnimSpeed = 0.25\n";
        write("anims/room.ini", walk +
                "[walk_icon]\nTextureName = icon\nRectFirstSprite = 0 0 6 6\nFramesCount = 2\nAnimSpeed = 0.25\n"
                "[back]\nTextureName = frames\nRectFirstSprite = 0 0 8 8\nFramesCount = 4\nAnimSpeed = 0.25\n"
                "AnimMode = 2\n");
        write("anims/bare.ini", walk);
        hub.GetAnimManager().LoadFile("anims:room.ini", "room");
        hub.GetAnimManager().LoadFile("anims:bare.ini", "bare");

        // Endless passes of one block of four frames at 4 frames a second.
        write("anims/fountain.ini", "[_General_]\nWidth=8\nHeight=8\nNLoops=0\n[_Play_]\nRun=(Fps=4)\n"
                                    "[Run]\nTexture=frames\nAutoFrames=4\n");
        write("anims/fountain_icon.ini", "[_General_]\nWidth=6\nHeight=6\nNLoops=0\n[_Play_]\nStill=(Fps=4)\n"
                                         "[Still]\nTexture=icon\nAutoFrames=2\n");
        write("anims/spring.ini", "[_General_]\nWidth=8\nHeight=8\nNLoops=0\nReverse=1\nPingPong=1\n[_Play_]\n"
                                  "Run=(Fps=4)\n[Run]\nTexture=frames\nAutoFrames=4\n");
        aAdvAnimManager& adv = *hub.GetAdvAnimManager();
        for (const char* name : {"fountain", "fountain_icon", "spring"})
            adv.LoadFile("anims:", name, "room");
        adv.LoadFile("anims:", "fountain", "bare");
        logged();
    }

    void picture(const std::string& name, int width, int height, u32 (*pixelAt)(int, int))
    {
        std::vector<u32> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(pixelAt(x, y));
        write("images/" + name, ox3k_tools::encodePng(width, height, pixels.data()));
    }

    // An object of the kind named as its animation, at (x, y), reset as its item would.
    template <class Kind>
    std::unique_ptr<Kind> object(const std::string& name, const std::string& group = "room", int x = 3, int y = 4,
        const std::string& keys = "")
    {
        auto made = make<Kind>("[" + name + "]\nX=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n" + keys, group);
        made->Reset();
        return made;
    }

    static Bytes saved(CSpyObject& object) { return game_testing::savedRecord(object); }
    static bool load(CSpyObject& object, const Bytes& bytes, std::size_t* left = nullptr)
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        const bool ok = object.LoadSelf(system, in);
        if (left)
            *left = in.remaining();
        return ok;
    }
    // The saved frame number of an advanced animation (its GetFrame is the base's 1).
    static u32 advFrame(CSpyObject& object)
    {
        const Bytes bytes = saved(object);
        return bytes[28] | bytes[29] << 8 | bytes[30] << 16 | static_cast<u32>(bytes[31]) << 24;
    }
};

// The 26-byte record of an object reset at (3, 4): scale 1, white, angle 0, no flags.
const Bytes kRecord = {0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80,
    0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

Bytes withRecord(const Bytes& extras)
{
    Bytes bytes = kRecord;
    bytes.insert(bytes.end(), extras.begin(), extras.end());
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Resources and the missing ones

TEST_F(AnimObjectTest, EachObjectPlaysItsOwnCopies)
{
    auto a = object<CSpyObjAnimation>("walk");
    auto b = object<CSpyObjAnimation>("walk");
    EXPECT_EQ(a->GetClassName(), "animation");
    EXPECT_EQ(a->GetFrameCount(), 4);
    a->Update(0.5f);
    EXPECT_EQ(a->GetFrame(), 2);
    EXPECT_EQ(b->GetFrame(), 0);
    // The manager's definition is not played by either.
    EXPECT_EQ(hub.GetAnimManager().GetAnimation("walk", "room")->getFrame(), 0);

    auto c = object<CSpyObjAdvAnim>("fountain");
    auto d = object<CSpyObjAdvAnim>("fountain");
    EXPECT_EQ(c->GetClassName(), "adv_animation");
    EXPECT_EQ(c->GetFrameCount(), 4);
    EXPECT_EQ(c->GetFrame(), 1);  // the base's
    c->Update(0.5f);
    EXPECT_EQ(advFrame(*c), 2u);
    EXPECT_EQ(advFrame(*d), 0u);
    EXPECT_TRUE(logged().empty());
}

TEST_F(AnimObjectTest, AMissingAnimationIsLoggedAndLeavesAnObjectOfNothing)
{
    struct Case {
        std::function<std::unique_ptr<CSpyObject>()> make;
        const char* line;
        std::size_t extras;
    };
    const Case cases[] = {
        {[&] { return object<CSpyObjAnimation>("ghost", "room", 3, 4, "AlphaClick=0\n"); },
            "AnimManager. Cannot find animation: ghost : room", 7},
        {[&] { return object<CSpyObjAdvAnim>("ghost", "room", 3, 4, "AlphaClick=0\n"); },
            "aAdvAnimManager. Cannot find animation: ghost", 7},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CSpyObject> ghost = c.make();
        EXPECT_TRUE(loggedLine(c.line)) << c.line;
        ghost->Update(1);
        ghost->Draw();
        ghost->DrawIcon();
        ghost->SetFrame(1);
        ghost->Restart();
        EXPECT_FALSE(ghost->HitTest(3, 4));
        EXPECT_EQ(ghost->GetWidth(), 0);
        EXPECT_EQ(ghost->GetHeight(), 0);
        EXPECT_EQ(ghost->GetFrameCount(), 0);
        EXPECT_FALSE(ghost->IsPlaying());
        ghost->SetIconMode(true);
        EXPECT_EQ(ghost->GetWidth(), 0);
        EXPECT_FALSE(ghost->HitTest(3, 4));
        // It still saves a record of the kind's layout, and loads one.
        ghost->SetIconMode(false);
        const Bytes bytes = saved(*ghost);
        EXPECT_EQ(bytes, withRecord(Bytes(c.extras, 0))) << c.line;
        std::size_t left = 1;
        EXPECT_TRUE(load(*ghost, bytes, &left));
        EXPECT_EQ(left, 0u);
    }
}

// ---------------------------------------------------------------------------------------------
// Saved bytes

TEST_F(AnimObjectTest, AnAnimationSavesFrameAndModeOfBothAnimations)
{
    auto walk = object<CSpyObjAnimation>("walk");
    walk->SetIconMode(true);
    walk->Update(0.25f);  // both advance in icon mode
    walk->SetIconMode(false);
    walk->Update(0.5f);  // the main one alone
    walk->SetPlayMode(aAnim::kPingPong | aAnim::kLoop);
    const Bytes golden = withRecord({0x03, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00});
    EXPECT_EQ(saved(*walk), golden);

    auto lone = object<CSpyObjAnimation>("walk", "bare");
    lone->SetFrame(2);
    EXPECT_EQ(saved(*lone), withRecord({0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));

    // Back into fresh objects: the state comes back whole.
    auto again = object<CSpyObjAnimation>("walk");
    std::size_t left = 1;
    ASSERT_TRUE(load(*again, golden, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(again->GetFrame(), 3);
    EXPECT_EQ(saved(*again), golden);
    // The loaded mode is the one the next restart plays: ping-pong turns at the last frame.
    again->Restart();
    again->Update(1.0f);
    EXPECT_EQ(again->GetFrame(), 3);
    again->Update(0.25f);
    EXPECT_EQ(again->GetFrame(), 2);
}

TEST_F(AnimObjectTest, AnAdvancedAnimationSavesItsFlagsAndFrameNumbers)
{
    auto fountain = object<CSpyObjAdvAnim>("fountain");
    fountain->SetIconMode(true);
    fountain->Update(0.25f);
    fountain->SetIconMode(false);
    fountain->SetFrame(3);
    const Bytes golden = withRecord({0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
    EXPECT_EQ(saved(*fountain), golden);

    // Reversed ping-pong, started from the end: frame number 3.
    auto spring = object<CSpyObjAdvAnim>("spring");
    EXPECT_EQ(saved(*spring), withRecord({0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00}));

    // Loaded flags and frames are applied, to the icon too.
    const Bytes turned = withRecord({0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00});
    auto again = object<CSpyObjAdvAnim>("fountain");
    std::size_t left = 1;
    ASSERT_TRUE(load(*again, turned, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(saved(*again), turned);
    // Reversed from frame 2: the next frame is 1.
    again->Update(0.25f);
    EXPECT_EQ(advFrame(*again), 1u);
}

TEST_F(AnimObjectTest, ARemovedIconStillHasItsBytesRead)
{
    struct Case {
        std::unique_ptr<CSpyObject> withIcon, withoutIcon;
    };
    Case cases[2];
    cases[0] = {object<CSpyObjAnimation>("walk"), object<CSpyObjAnimation>("walk", "bare")};
    cases[1] = {object<CSpyObjAdvAnim>("fountain"), object<CSpyObjAdvAnim>("fountain", "bare")};
    for (Case& c : cases) {
        c.withIcon->SetFrame(2);
        Bytes bytes = saved(*c.withIcon);
        ASSERT_EQ(bytes.size(), kRecord.size() + 13);
        // The next record's first byte, which must not be eaten.
        bytes.push_back(0xAB);
        std::size_t left = 0;
        ASSERT_TRUE(load(*c.withoutIcon, bytes, &left));
        EXPECT_EQ(left, 1u);
        // The main animation's state was applied; saved without the icon's six bytes.
        const Bytes back = saved(*c.withoutIcon);
        ASSERT_EQ(back.size(), 33u);
        EXPECT_EQ(Bytes(back.begin(), back.begin() + 32), Bytes(bytes.begin(), bytes.begin() + 32))
            << c.withIcon->GetClassName();
        EXPECT_EQ(back[32], 0);
    }
}

TEST_F(AnimObjectTest, ARecordCutShortLoadsNothing)
{
    std::unique_ptr<CSpyObject> kinds[] = {object<CSpyObjAnimation>("walk"), object<CSpyObjAdvAnim>("fountain")};
    for (auto& kind : kinds) {
        kind->SetFrame(2);
        kind->SetPaused(true);
        const Bytes full = saved(*kind);
        kind->Reset();
        const Bytes before = saved(*kind);
        for (std::size_t size = 0; size < full.size(); ++size) {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(load(*kind, cut)) << kind->GetClassName() << " " << size;
            ASSERT_EQ(saved(*kind), before) << kind->GetClassName() << " " << size;
        }
        // A flag byte of 0 ends the record there.
        Bytes noIcon(full.begin(), full.begin() + 33);
        noIcon[32] = 0;
        std::size_t left = 1;
        EXPECT_TRUE(load(*kind, noIcon, &left));
        EXPECT_EQ(left, 0u);
        EXPECT_TRUE(kind->IsPaused());
    }
}

// ---------------------------------------------------------------------------------------------
// Playing

TEST_F(AnimObjectTest, APausedObjectDoesNotAdvanceAndResetPlaysItAgain)
{
    auto walk = object<CSpyObjAnimation>("walk");
    EXPECT_TRUE(walk->IsPlaying());
    walk->Update(0.5f);
    walk->SetPaused(true);
    EXPECT_FALSE(walk->IsPlaying());
    walk->Update(0.25f);
    EXPECT_EQ(walk->GetFrame(), 2);
    walk->Reset();
    EXPECT_TRUE(walk->IsPlaying());
    EXPECT_EQ(walk->GetFrame(), 0);
    walk->Update(0.25f);
    EXPECT_EQ(walk->GetFrame(), 1);

    auto fountain = object<CSpyObjAdvAnim>("fountain");
    EXPECT_TRUE(fountain->IsPlaying());
    fountain->Update(0.5f);
    fountain->SetPaused(true);
    EXPECT_FALSE(fountain->IsPlaying());
    fountain->Update(0.25f);
    EXPECT_EQ(advFrame(*fountain), 2u);
    fountain->Reset();
    EXPECT_TRUE(fountain->IsPlaying());
    EXPECT_EQ(advFrame(*fountain), 0u);
    fountain->Update(0.25f);
    EXPECT_EQ(advFrame(*fountain), 1u);
}

TEST_F(AnimObjectTest, AnAnimationThatRanOutIsNotPlaying)
{
    auto walk = object<CSpyObjAnimation>("walk");
    walk->SetPlayMode(0);  // once forwards
    walk->Restart();
    walk->Update(1.0f);
    EXPECT_EQ(walk->GetFrame(), 3);
    EXPECT_FALSE(walk->IsPlaying());
    walk->Restart();
    EXPECT_TRUE(walk->IsPlaying());
    EXPECT_EQ(walk->GetFrame(), 0);
}

TEST_F(AnimObjectTest, ABackwardsPlayModeRestartsFromTheLastFrame)
{
    // From the definition, at the reset.
    auto back = object<CSpyObjAnimation>("back");
    EXPECT_EQ(back->GetFrame(), 3);
    back->Update(0.25f);
    EXPECT_EQ(back->GetFrame(), 2);

    // Set on the object: both animations go to their last frame at the next restart.
    auto walk = object<CSpyObjAnimation>("walk");
    walk->SetPlayMode(aAnim::kBackwards | aAnim::kLoop);
    EXPECT_EQ(walk->GetFrame(), 0);
    walk->Restart();
    EXPECT_EQ(walk->GetFrame(), 3);
    EXPECT_EQ(saved(*walk)[33], 1);  // the icon's last frame
    walk->Update(1.0f);
    EXPECT_EQ(walk->GetFrame(), 3);  // looped round backwards
    walk->SetPlayMode(aAnim::kLoop);
    walk->Restart();
    EXPECT_EQ(walk->GetFrame(), 0);
}

TEST_F(AnimObjectTest, SetFrameStaysWithinTheFrames)
{
    auto walk = object<CSpyObjAnimation>("walk");
    for (const int frame : {2, 4, -1, 65536 + 1})
        walk->SetFrame(frame);
    EXPECT_EQ(walk->GetFrame(), 2);

    auto fountain = object<CSpyObjAdvAnim>("fountain");
    for (const int frame : {3, 4, -1})
        fountain->SetFrame(frame);
    EXPECT_EQ(advFrame(*fountain), 3u);
}

TEST_F(AnimObjectTest, CopiesPlayApartFromTheirSource)
{
    auto walk = object<CSpyObjAnimation>("walk");
    walk->SetFrame(2);
    CSpyObjAnimation clone(services);
    EXPECT_EQ(clone.CopyFrom(*walk), &clone);
    EXPECT_EQ(clone.GetName(), "walk");
    EXPECT_EQ(clone.GetFrame(), 2);
    EXPECT_EQ(clone.GetFrameCount(), 4);
    EXPECT_EQ(saved(clone)[32], 1);  // the icon came along
    clone.Update(0.25f);
    EXPECT_EQ(clone.GetFrame(), 3);
    EXPECT_EQ(walk->GetFrame(), 2);

    auto fountain = object<CSpyObjAdvAnim>("fountain");
    fountain->SetFrame(2);
    CSpyObjAdvAnim advClone(services);
    advClone.CopyFrom(*fountain);
    EXPECT_EQ(advFrame(advClone), 2u);
    EXPECT_EQ(saved(advClone)[32], 1);
    advClone.Update(0.25f);
    EXPECT_EQ(advFrame(advClone), 3u);
    EXPECT_EQ(advFrame(*fountain), 2u);

    // A source of another kind gives only the common state.
    CSpyObjAnimation fromOther(services);
    fromOther.CopyFrom(*fountain);
    EXPECT_EQ(fromOther.GetName(), "fountain");
    EXPECT_EQ(fromOther.GetFrameCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Size and hits

TEST_F(AnimObjectTest, SizeIsTheFrameScaledOrTheIconUnscaled)
{
    std::unique_ptr<CSpyObject> kinds[] = {object<CSpyObjAnimation>("walk"), object<CSpyObjAdvAnim>("fountain"),
        object<CSpyObjAnimation>("walk", "bare"), object<CSpyObjAdvAnim>("fountain", "bare")};
    for (std::size_t i = 0; i < 4; ++i) {
        CSpyObject& kind = *kinds[i];
        kind.SetScale({2, 3}, false);
        EXPECT_FLOAT_EQ(kind.GetWidth(), 16) << i;
        EXPECT_FLOAT_EQ(kind.GetHeight(), 24) << i;
        kind.SetIconMode(true);
        const float iconSide = i < 2 ? 6 : 8;  // without an icon: the main frame, unscaled
        EXPECT_FLOAT_EQ(kind.GetWidth(), iconSide) << i;
        EXPECT_FLOAT_EQ(kind.GetHeight(), iconSide) << i;
    }
}

TEST_F(AnimObjectTest, HitsFollowThePixelsOfTheCurrentFrame)
{
    struct Point {
        int x, y;
        bool hit;
    };
    struct Step {
        int frame;
        aVector2 scale;
        std::vector<Point> points;
    };
    // Frame f is opaque left of column 2 (f + 1); the object sits at (100, 50).
    const Step steps[] = {
        {0, {1, 1}, {{100, 50, true}, {101, 57, true}, {102, 50, false}, {99, 50, false}, {100, 58, false}}},
        {3, {1, 1}, {{107, 50, true}, {107, 57, true}, {108, 50, false}}},
        {1, {2, 2}, {{107, 50, true}, {107, 65, true}, {108, 50, false}, {100, 66, false}}},
        {3, {2, 2}, {{115, 65, true}, {116, 50, false}}},
    };
    std::unique_ptr<CSpyObject> kinds[] = {
        object<CSpyObjAnimation>("walk", "room", 100, 50), object<CSpyObjAdvAnim>("fountain", "room", 100, 50)};
    for (auto& kind : kinds) {
        const std::string name = kind->GetClassName();
        for (const Step& step : steps) {
            kind->SetFrame(step.frame);
            kind->SetScale(step.scale, false);
            for (const Point& p : step.points)
                EXPECT_EQ(kind->HitTest(p.x, p.y), p.hit)
                    << name << " frame " << step.frame << " at " << p.x << "," << p.y;
        }
        // Half the colour's alpha weakens the main frame's pixels below an AlphaClick of 129...
        kind->SetScale({1, 1}, false);
        kind->SetColor(0x80FFFFFF);
        EXPECT_TRUE(kind->HitTest(100, 50)) << name;  // 128 against the default 6
        auto strict = name == "animation"
            ? std::unique_ptr<CSpyObject>(object<CSpyObjAnimation>("walk", "room", 100, 50, "AlphaClick=129\n"))
            : std::unique_ptr<CSpyObject>(object<CSpyObjAdvAnim>("fountain", "room", 100, 50, "AlphaClick=129\n"));
        strict->SetColor(0x80FFFFFF);
        EXPECT_FALSE(strict->HitTest(100, 50)) << name;
        // ...but not the icon's, tested at scale 1 on its 6 x 6 frame.
        strict->SetScale({2, 2}, false);
        strict->SetIconMode(true);
        EXPECT_TRUE(strict->HitTest(100, 50)) << name;
        EXPECT_TRUE(strict->HitTest(105, 55)) << name;
        EXPECT_FALSE(strict->HitTest(106, 50)) << name;
        EXPECT_FALSE(strict->HitTest(100, 56)) << name;
    }
}

TEST_F(AnimObjectTest, ARecordOfOddFloatsLoadsAndTheHitTestsStillAnswer)
{
    // Scale x not a number, position far beyond 16 bits, any angle bits: a saved file may hold
    // them all, and the hit tests must still answer.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes odd;
    aByteWriter out(odd);
    for (const float v : {1e30f, -1e30f, nan, 1.0f})
        out.writeFloat(v);
    out.writeU32(0xFFFFFFFF);
    out.writeFloat(nan);
    out.writeU8(0);
    out.writeU8(0);
    std::unique_ptr<CSpyObject> kinds[] = {object<CSpyObjAnimation>("walk", "room", 3, 4, "AlphaClick=0\n"),
        object<CSpyObjAdvAnim>("fountain", "room", 3, 4, "AlphaClick=0\n")};
    for (auto& kind : kinds) {
        Bytes bytes = odd;
        const Bytes extras = saved(*kind);
        bytes.insert(bytes.end(), extras.begin() + 26, extras.end());
        ASSERT_TRUE(load(*kind, bytes)) << kind->GetClassName();
        // A width that is not a number measures nothing to hit.
        for (const int x : {0, 3, 1000, -1000})
            EXPECT_FALSE(kind->HitTest(x, 4)) << kind->GetClassName() << " " << x;
        // A scale that is a number again: the far position lands somewhere, and the test answers.
        kind->SetScale({1, 1}, false);
        kind->HitTest(3, 4);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing, read back from an offscreen back buffer

class AnimDrawTest : public AnimObjectTest {
protected:
    AnimDrawTest()
        : AnimObjectTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 pixel(int x, int y) { return openFrame.pixel(x, y) | kBlack; }
    void newFrame() { openFrame.next(); }
    // Where the object is drawn at (100, 50) and scale 2 with frame 1 current: each texel of
    // the frame two pixels wide and high, opaque texels showing their picture's colour.
    void expectFrameOneAtScaleTwo(const std::string& name)
    {
        for (int ty = 0; ty < 8; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                const u32 texel = framePixel(8 + tx, ty);
                const u32 expected = texel >> 24 ? texel : kBlack;
                for (const int d : {0, 1})
                    ASSERT_EQ(pixel(100 + 2 * tx + d, 50 + 2 * ty + d), expected) << name << " texel " << tx << "," << ty;
            }
        }
        EXPECT_EQ(pixel(99, 50), kBlack) << name;
        EXPECT_EQ(pixel(100, 49), kBlack) << name;
        EXPECT_EQ(pixel(100, 66), kBlack) << name;
    }

    static constexpr u32 kBlack = 0xFF000000u;
    aGraphServer& graph = test.graph();
    testing_support::OpenFrame openFrame{graph};
};

TEST_F(AnimDrawTest, TheCurrentFrameIsDrawnAtThePositionAndScale)
{
    std::unique_ptr<CSpyObject> kinds[] = {
        object<CSpyObjAnimation>("walk", "room", 100, 50), object<CSpyObjAdvAnim>("fountain", "room", 100, 50)};
    for (auto& kind : kinds) {
        newFrame();
        kind->SetFrame(1);
        kind->SetScale({2, 2}, false);
        kind->Draw();
        expectFrameOneAtScaleTwo(kind->GetClassName());
    }
}

TEST_F(AnimDrawTest, TheIconIsDrawnUnscaledAndUntinted)
{
    std::unique_ptr<CSpyObject> kinds[] = {
        object<CSpyObjAnimation>("walk", "room", 100, 50), object<CSpyObjAdvAnim>("fountain", "room", 100, 50)};
    for (auto& kind : kinds) {
        const std::string name = kind->GetClassName();
        newFrame();
        kind->SetScale({2, 2}, false);
        kind->SetColor(0xFF000000);  // a black tint the icon does not take
        kind->DrawIcon();
        EXPECT_EQ(pixel(100, 50), iconPixel(0, 0)) << name;
        EXPECT_EQ(pixel(105, 55), iconPixel(5, 5)) << name;
        EXPECT_EQ(pixel(106, 50), kBlack) << name;
        EXPECT_EQ(pixel(100, 56), kBlack) << name;
    }
    // Without an icon the main frame stands in, still unscaled.
    std::unique_ptr<CSpyObject> bare[] = {
        object<CSpyObjAnimation>("walk", "bare", 100, 50), object<CSpyObjAdvAnim>("fountain", "bare", 100, 50)};
    for (auto& kind : bare) {
        newFrame();
        kind->SetFrame(3);
        kind->SetScale({2, 2}, false);
        kind->DrawIcon();
        EXPECT_EQ(pixel(100, 50), framePixel(24, 0)) << kind->GetClassName();
        EXPECT_EQ(pixel(107, 57), framePixel(31, 7)) << kind->GetClassName();
        EXPECT_EQ(pixel(108, 50), kBlack) << kind->GetClassName();
    }
}

TEST_F(AnimDrawTest, AMissingAnimationDrawsNothing)
{
    std::unique_ptr<CSpyObject> kinds[] = {
        object<CSpyObjAnimation>("ghost", "room", 0, 0), object<CSpyObjAdvAnim>("ghost", "room", 0, 0)};
    for (auto& kind : kinds) {
        kind->Draw();
        kind->DrawIcon();
    }
    for (const u32 p : graph.device().readBackBuffer(0, 0, 64, 64))
        ASSERT_EQ(p | kBlack, kBlack);
}

} // namespace
