/*
 * Draws a particle object to an off-screen picture and reads single pixels back, which ties its
 * position, colour and scale to what is seen. The fixture prepares one motionless particle; the
 * test draws it as created, then changes the object and draws it again.
 */
#include "spygame/scene/spy_obj_particles.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "offscreen_scene.h"

namespace {

// One still particle of a white 4 x 4 picture, living long, at the emitter: a size-1 particle
// at (20, 20) covers 18..21 on both axes.
class ParticlesDrawTest : public game_testing::OffscreenSceneTest {
protected:
    ParticlesDrawTest()
    {
        flatPng("images/particles/white.png", 4, 4, 0xFFFFFFFF);
        write("images/particles/_images.list", "white.png 8888 8888\n");
        test.engine.images()->AddListToTask("images:particles/_images.list", "particles");
        test.engine.images()->LoadAllTasks();
        // An emitter life of 0 makes this a single burst, here of one particle, and a particle
        // life of 100 seconds keeps it alive through the time a reset runs ahead.
        write("particles/still.psys",
            "fps 50\nemitter_life 0\nemit_per_sec 1\nparticle_life 100 100\nvelocity 0 0\nsize 1 1 0\n"
            "color ffffffff ffffffff 0 0\ntexture white\n");
        hub->GetParticleManager().LoadFile(dir / "particles/", "still", "room");
    }
};

TEST_F(ParticlesDrawTest, TheSystemIsDrawnWhereTheObjectIsTintedAndScaled)
{
    auto object = make<CSpyObjParticles>("[still]\nX=20\nY=20\n");
    object->Reset();
    ASSERT_EQ(object->GetParticleSystem()->liveCount, 1u);
    object->Draw();
    EXPECT_EQ(screen(18, 18), 0xFFFFFFu);
    EXPECT_EQ(screen(21, 21), 0xFFFFFFu);
    EXPECT_EQ(screen(22, 20), 0u);
    EXPECT_EQ(screen(17, 20), 0u);

    // Moved with its particle; darkened; twice the size (8 x 8 about the centre).
    object->SetPosition({30, 24});
    object->SetColor(0xFF808080);
    object->SetScale({2, 2}, false);
    // Without a fresh frame the first picture would remain and (20, 20) would not read black.
    newFrame();
    object->Draw();
    EXPECT_EQ(screen(20, 20), 0u);
    for (const auto& [x, y] : {std::pair{26, 20}, {33, 27}}) {
        const u32 rgb = screen(x, y);
        EXPECT_NEAR(static_cast<int>(rgb & 0xFF), 128, 2) << x << "," << y;
        EXPECT_EQ(rgb >> 16, rgb & 0xFF) << x << "," << y;
    }
    EXPECT_EQ(screen(34, 24), 0u);
    EXPECT_EQ(screen(25, 24), 0u);
}

} // namespace
