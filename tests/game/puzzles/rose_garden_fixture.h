// A small rose garden for the puzzle-room driver: the room "Garden" of the class
// "KnotGardenPuzzle", 400 x 300, with two bushes on a ground line near y 260.
//
// Parts: one trunk "TRUNK0" (20 x 100, opaque in columns 5 to 14: every trunk centre is 10), one
// bud "BUD0" (an animation of four 16 x 16 frames at 10 a second, played once), one leaf pair
// "LEAFL0"/"LEAFR0" (four 8 x 8 frames), one thorn pair "TORNSL0"/"TORNSR0" (4 x 4) and the shadow.
// Each bush: 2 sections, 2 leaves and 2 thorns, growing 2 height units a second (a section in a
// quarter of a second), its leaves dropping after 1 s of waiting.
//
// Items, in drawing order: SPRAY at (350, 20), the spray (a cursor item); PEBBLE at (350, 60),
// another cursor item; "#N_FINAL" and "GAME_COMPLETE", hidden, the latter the win item. The spray
// hits 40 x 40 pixels centred on the mouse. A bare garden lacks the sounds, the particles, the
// spray and the win item.
#pragma once

#include "puzzle_driver.h"
#include "spygame/puzzles/knot_garden_puzzle.h"

#include <string>
#include <vector>

namespace game_testing {

class RoseGardenTest : public PuzzleDriver {
protected:
    explicit RoseGardenTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Garden", video)
    {
    }

    static constexpr const char* kResources = R"([FlowerResources]
TrunkPrefix=TRUNK
TrunkCount=1
BudPrefix=BUD
BudCount=1
LeafPrefix=LEAF
LeafCount=1
TornsPrefix=TORNS
TornsCount=1
[RES_TRUNK0]
HotSpot=10 100
ZoomBegin=1 1
ZoomEnd=1 1
GrowTime=2
[RES_BUD0]
HotSpot=8 16
ZoomBegin=1 1
ZoomEnd=1 1
GrowTime=1
[RES_LEAFL0]
HotSpot=8 4
GrowTime=1
[RES_LEAFR0]
HotSpot=0 4
GrowTime=1
[RES_TORNSL0]
HotSpot=4 2
[RES_TORNSR0]
HotSpot=0 2
)";
    static constexpr const char* kGeneration = R"([FlowerGeneration]
Count=2
RndRangeX=20 300
RndRangeY=258 262
AddLeafGreenColorRnd=0.1 0.3
WaitDropLeaf=1
GenLeafs=2 2
GenTorns=2 2
GenSection=2
SectionSpeedCorrection0=1
SectionSpeedCorrection1=1
StartGlobalZoom=1 1
)";
    static constexpr const char* kOptions = "[PuzzleOptions]\nSprayItem=SPRAY\nSprayRect=40 40\nSprayRectDeltaMouse=0 0\n";

    // The room's files; withFinal: the room has its final picture "#N_FINAL".
    void describe(bool withFinal = true)
    {
        picture("background", 400, 300);
        std::vector<u32> trunk(20 * 100, 0);
        for (int y = 0; y < 100; ++y)
            for (int x = 5; x < 15; ++x)
                trunk[static_cast<std::size_t>(y * 20 + x)] = 0xFF406020;
        picture("TRUNK0", 20, 100, trunk);
        picture("bud_frames", 64, 16, 0xFFC02040);
        picture("leaf_frames", 32, 8, 0xFF208020);
        picture("TORNSL0", 4, 4, 0xFF303030);
        picture("TORNSR0", 4, 4, 0xFF303030);
        picture("SHADOW", 20, 6, 0x80000000);
        picture("spray", 16, 24, 0xFF2040C0);
        picture("final", 100, 50, 0xFFF0E060);
        const std::string strip = "[_General_]\nWidth=%d\nHeight=%d\nSpeed=1.0\nNLoops=1\nAutoStart=0\n"
                                  "[_Play_]\nOpen=(Fps=10)\n[Open]\nTexture=%s\nAutoFrames=4\n";
        animation("BUD0", format(strip, 16, "bud_frames"));
        animation("LEAFL0", format(strip, 8, "leaf_frames"));
        animation("LEAFR0", format(strip, 8, "leaf_frames"));
        item("PEBBLE", 350, 60, "spray", "IsQuestItem=Cursor\n");
        if (withFinal)
            item("#N_FINAL", 150, 20, "final", "IsQuestItem=None\nVisible=0\n");
        if (bare)
            return;
        particles("SprayRose1", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 0.5 0.5\n");
        particles("SprayRose2", "fps 50\nemitter_life 0\nemit_per_sec 10\nparticle_life 0.5 0.5\n");
        for (const char* name : {"hiss", "leaf_unfurl", "rose_grow", "rose_growed"})
            sound(name);
        item("SPRAY", 350, 20, "spray", "IsQuestItem=Cursor\n");
        item("GAME_COMPLETE", 20, 20, "spray", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
    }

    CKnotGardenPuzzle& startGarden(bool withFinal = true, const std::string& sections = std::string(kResources) + kGeneration + kOptions)
    {
        describe(withFinal);
        return static_cast<CKnotGardenPuzzle&>(start("KnotGardenPuzzle", sections));
    }
    // A room without its sounds, spray bursts, spray item and win item.
    bool bare = false;

    CKnotGardenPuzzle& garden() { return static_cast<CKnotGardenPuzzle&>(*room); }

    // A frame of play and its drawing (the bushes' spray targets are where they were last drawn).
    RoomState step(int x, int y, int left = kUp, int right = kUp)
    {
        const RoomState state = frame(x, y, left, right);
        test.graph().beginScene();
        room->Draw();
        test.graph().endScene();
        return state;
    }
    // The middle of the bush's spray target.
    static std::pair<int, int> target(const CFlower& bush)
    {
        return {bush.hotSpotRect.x + bush.hotSpotRect.width / 2, bush.hotSpotRect.y + bush.hotSpotRect.height / 2};
    }
    // Sprays every bush that takes a spray, then lets a second pass; returns whether any was
    // sprayed.
    bool sprayEveryBush()
    {
        bool any = false;
        for (const CFlower& bush : garden().GetGarden().Bushes()) {
            if (bush.bloomed || (bush.state != CFlower::kWaiting && bush.state != CFlower::kFullHeight
                                    && bush.state != CFlower::kLeavesDropped))
                continue;
            const auto [x, y] = target(bush);
            step(x, y, kPressed);
            step(x, y, kReleased);
            any = true;
        }
        return any;
    }

private:
    static std::string format(const std::string& pattern, int side, const char* texture)
    {
        std::string out;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern.compare(i, 2, "%d") == 0) {
                out += std::to_string(side);
                ++i;
            } else if (pattern.compare(i, 2, "%s") == 0) {
                out += texture;
                ++i;
            } else {
                out += pattern[i];
            }
        }
        return out;
    }
};

} // namespace game_testing
