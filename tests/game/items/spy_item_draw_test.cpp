// Items drawn on the offscreen driver and read back: the highlight is the active view drawn a
// second time, additively, at part of its alpha; the hover object is the hover highlight itself.
#include "../scene/offscreen_scene.h"

#include "ox3k/gfx/a_image_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <cstdlib>
#include <functional>

namespace {

class ItemDrawTest : public game_testing::OffscreenSceneTest {
protected:
    ItemDrawTest()
    {
        test.engine.files().setAssign("gamedata", dir / "gamedata" + "/");
        flatPng("images/gray.png", 4, 4, 0xFF808080);
        flatPng("images/dark.png", 4, 4, 0xFF404040);
        for (const char* name : {"gray", "dark"})
            hub->GetImageManager()->LoadFile(dir / "images/", std::string(name) + ".png 8888 8888", "Hall");
    }

    // The item A showing the gray picture at (2, 2), with the dark one as its hover object.
    CSpyItem& build(const std::string& keys)
    {
        write("gamedata/_Locations/Rooms/Hall/objects.ini",
            "[a]\nClass=image\nImage=gray\nAlphaClick=0\nX=2\nY=2\n[h]\nClass=image\nImage=dark\nX=2\nY=2\n");
        write("gamedata/_Locations/Rooms/Hall/items.ini", "[A]\nObject=a\nObjectOnMouseHover=h\n" + keys + "\n");
        items.CreateItems(nullptr, "Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:none/",
            "gamedata:_Locations/Rooms/Hall/objects.ini");
        items.ResolveAll();
        return *items.GetItem("A");
    }

    std::unique_ptr<CSpyItemManager> itemsOwner = std::make_unique<CSpyItemManager>(*services);
    CSpyItemManager& items = *itemsOwner;
};

// Each channel within one step of the expected grey level.
bool grey(u32 rgb, int level)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((rgb >> shift) & 0xFF) - level) > 1)
            return false;
    return true;
}

TEST_F(ItemDrawTest, TheHighlightAddsTheViewAgainAtItsStrength)
{
    struct Case {
        const char* what;
        std::string keys;
        std::function<void(CSpyItem&, CSpyItemManager&)> arrange;
        int level;
    };
    const auto unlock = [](CSpyItem&, CSpyItemManager& m) { m.UpdateAll(0); };
    const Case cases[] = {
        {"plain", "", unlock, 0x80},
        {"highlighted", "", [](CSpyItem& a, CSpyItemManager& m) { m.UpdateAll(0); a.SetHighlight(true); }, 0xC0},
        {"locked", "UsedItem=key", [](CSpyItem& a, CSpyItemManager&) { a.SetHighlight(true); }, 0x80},
        {"locked with effects", "UsedItem=key\nHighlightForLocked=1",
            [](CSpyItem& a, CSpyItemManager&) { a.SetHighlight(true); }, 0xC0},
        // 127 of 255 of 0x80 added.
        {"smooth, full", "Flash=Smooth",
            [](CSpyItem&, CSpyItemManager& m) {
                for (int i = 0; i < 5; ++i)
                    m.UpdateAll(0.25f);
            },
            0xC0},
        // 63 of 255 of 0x80 added.
        {"smooth, half", "Flash=Smooth",
            [](CSpyItem&, CSpyItemManager& m) {
                for (int i = 0; i < 3; ++i)
                    m.UpdateAll(0.25f);
            },
            0x9F},
        {"rapid, dark half", "Flash=Rapid",
            [](CSpyItem&, CSpyItemManager& m) {
                for (int i = 0; i < 3; ++i)
                    m.UpdateAll(0.25f);
            },
            0x80},
        {"rapid, bright half", "Flash=Rapid",
            [](CSpyItem&, CSpyItemManager& m) {
                for (int i = 0; i < 4; ++i)
                    m.UpdateAll(0.25f);
            },
            0xC0},
        // The hover object is drawn once, as it is.
        {"hovered", "HighlightOnMouseHover=1",
            [](CSpyItem& a, CSpyItemManager& m) {
                m.UpdateAll(0);
                ASSERT_TRUE(a.HitTest(3, 3));
            },
            0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSpyItem& a = build(c.keys);
        c.arrange(a, items);
        newFrame();
        a.Draw();
        EXPECT_TRUE(grey(screen(3, 3), c.level)) << std::hex << screen(3, 3);
        EXPECT_EQ(screen(7, 7), 0u) << "only the picture";
        EXPECT_EQ(a.GetColor(), 0xFFFFFFFFu) << "the colour is put back";
        EXPECT_EQ(gs.getBlendMode(), 0u);
    }
}

} // namespace
