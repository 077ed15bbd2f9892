/*
 * Loads particle definitions from files written into a test folder and checks what
 * CParticleManager then holds, finds, reports and unloads. The fixture loads the images first and
 * then hands their manager over, because a definition names its texture and that name is looked up
 * among loaded images. Each test loads through a list or directly by folder, name and group, then
 * compares the count, the lookups, the names passed to the callback and the log text.
 */
#include "spygame/base/particle_manager.h"

#include "ox3k/gfx/a_image_manager.h"
#include "resource_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ParticleManagerTest : public game_testing::ResourceTest {
protected:
    // The bare logged() call at the end discards what the setup logged, so that tests comparing
    // the whole log see their own lines alone.
    ParticleManagerTest()
    {
        png("images/Particles/spark.png", 4, 4);
        write("images/Particles/_images.list", "spark.png 8888 8888\n");
        images.AddListToTask("images:Particles/_images.list", "Particles");
        images.LoadAllTasks();
        particles.SetImageManager(&images, "particles");
        particles.SetCallback([this](const std::string& name) { loaded.push_back(name); });
        write("particles/sparks.psys", "max_particles 50\nfps 30\nemit_per_sec 120\nemitter_life -1\ntexture spark\n");
        // This texture is absent from the image list on purpose, to drive the missing-texture
        // case.
        write("particles/smoke.psys", "max_particles 20\nemit_per_sec 5\ntexture nowhere\n");
        logged();
    }

    aImageManager& images = *test.engine.images();
    CParticleManager particles;
    std::vector<std::string> loaded;
};

TEST_F(ParticleManagerTest, AListLoadsIdlePrototypesWithTheirTextures)
{
    write("particles/_particles.list", "sparks\nsmoke\n");
    particles.AddListToTask("particles:_particles.list", "");
    particles.LoadAllTasks();
    // The callback runs in list order, and for smoke too, although its texture is not found.
    EXPECT_EQ(loaded, (std::vector<std::string>{"sparks", "smoke"}));
    ASSERT_EQ(particles.GetCount(), 2u);

    aParticleSystem* sparks = particles.GetParticle("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->params.maxParticles, 50);
    EXPECT_EQ(sparks->params.emitPerSec, 120u);
    // The texture is the one loaded under the texture group (its case aside).
    EXPECT_NE(sparks->texture(), nullptr);
    EXPECT_EQ(sparks->liveCount, 0u);
    EXPECT_FALSE(sparks->emitting);
    // A copy fires; the prototype rests.
    aParticleSystem copy(*sparks);
    copy.fire(10, 10);
    // At 120 particles a second, 0.1 s is worth about 12, well under the maximum of 50.
    copy.update(0.1f);
    EXPECT_GT(copy.liveCount, 0u);
    EXPECT_EQ(sparks->liveCount, 0u);

    // A missing texture is the image manager's line; the prototype stays, without texture.
    EXPECT_TRUE(loggedLine("aImageManager. Cannot find image: nowhere : particles"));
    ASSERT_NE(particles.GetParticle("smoke"), nullptr);
    EXPECT_EQ(particles.GetParticle("smoke")->texture(), nullptr);
}

TEST_F(ParticleManagerTest, KeysAreNameAndGroupWithoutCase)
{
    const std::string folder = dir / "particles/";
    particles.LoadFile(folder, "sparks", "Menu");
    // The same file under the empty group is a second entry, not a duplicate.
    particles.LoadFile(folder, "sparks", "");
    EXPECT_EQ(particles.GetCount(), 2u);
    EXPECT_TRUE(particles.HasParticle("SPARKS", "menu"));
    EXPECT_TRUE(particles.HasParticle("Sparks"));
    // An unknown group does not fall back to the entry without a group.
    EXPECT_FALSE(particles.HasParticle("sparks", "Room"));
    EXPECT_TRUE(logged().empty());

    // The key is taken whatever the definition: the first one stays.
    particles.LoadFile(folder, "SPARKS", "MENU");
    EXPECT_TRUE(loggedLine("CParticleManager. Particle with name \"SPARKS.psys\" already loaded!"));
    EXPECT_EQ(particles.GetCount(), 2u);
    // The callback gets the name without its group, hence two equal entries; the refused duplicate
    // adds no third.
    EXPECT_EQ(loaded, (std::vector<std::string>{"sparks", "sparks"}));

    EXPECT_EQ(particles.GetParticle("fog"), nullptr);
    EXPECT_EQ(particles.GetParticle("fog", "Menu"), nullptr);
    EXPECT_EQ(logged(), (game_testing::Lines{"CParticleManager. Cannot find particle: fog",
                            "CParticleManager. Cannot find particle: fog : Menu"}));
}

TEST_F(ParticleManagerTest, UnloadTakesTheLineUpToItsFirstBlank)
{
    const std::string folder = dir / "particles/";
    particles.LoadFile(folder, "sparks", "Menu");
    particles.LoadFile(folder, "smoke", "Menu");
    // Only "Sparks" is used as the name, and it matches "sparks" in "Menu" despite the case.
    EXPECT_TRUE(particles.UnloadFile("Sparks anything after", "menu"));
    EXPECT_FALSE(particles.HasParticle("sparks", "Menu"));
    EXPECT_FALSE(particles.UnloadFile("sparks", "Menu"));
    EXPECT_FALSE(particles.UnloadFile("smoke", ""));  // another group
    EXPECT_TRUE(particles.UnloadFile("smoke", "Menu"));
    EXPECT_EQ(particles.GetCount(), 0u);
}

TEST_F(ParticleManagerTest, NothingLoadsWithoutAnImageManager)
{
    CParticleManager bare;
    // The definition exists on disk, so the refusal comes from the unset image manager.
    bare.LoadFile(dir / "particles/", "sparks", "");
    EXPECT_EQ(logged(), game_testing::Lines{"CParticleManager. Class Not Initialized!"});
    EXPECT_EQ(bare.GetCount(), 0u);
}

} // namespace
