// The appointment book: the player rubs a piece of coal over a page of the book to bring out the
// text pressed into it. While the coal (an inventory item) is on the cursor the scene shows it as
// "PIECE_OF_COAL" and the pointer is hidden over the scene; holding the left button over the page
// ("PAINT_LAYER", a hidden item whose area is the page) paints a see-through layer (cPaintLayer)
// with the "marker" brush, uncovering the "paint_layer" picture, and the pen sound
// "book_pen_use" loops in the frames that paint. Once the painted share of the page passes the
// threshold, "HIDDEN_TEXT" shows, the coal goes back to the inventory, and leaving the room
// afterwards takes the coal away for good. No Solve button; Solve reveals the text only while the
// coal is in the inventory.
//
// room.ini [TeraPaint]: pagerect "x y width height" (the layer's room rectangle), pensize (read,
// unused: the brush picture sizes the brush), paintspeed, maxalpha, winpercent (the threshold on
// the painted share, 0..1), CursorName (the inventory item that paints).
//
// The layer is kept in page coordinates (its rectangle at 0, 0, the picture placed from the page
// item's position less the page's corner, its transform moved to the page): the layer lays the
// picture in and dabs in the coordinates of its own rectangle, so a page anywhere but at the
// room's corner would otherwise never show a thing.
//
// Mended inputs: a missing item, sound, picture or section skips the steps that need it (no
// painting without the page, the pictures, the section or a CursorName), logged once with the
// class's prefix. A page rectangle with a negative side or a side past kMaxPageSide is refused
// (no layer); a maxalpha outside 1..255 is held inside it (0 would make the page unrevealable);
// a winpercent that is not a number counts as 0; paintspeed is held to 1..kMaxPaintSpeed and
// pensize to 1..kMaxPageSide (no number: 1). Each is logged once.
//
// Saved after the game room's record: u8 opened, then the layer's blob packed by the engine's
// run-length codec (its stream, self-delimiting). A record is taken only when the stream unpacks
// to exactly its declared size and that is exactly one layer blob of this page, so a cut, a
// stream whose runs overrun its size, or a blob of another page changes nothing.
// Main thread only.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/paint_layer.h"

#include <string>
#include <vector>

class CInventory;

class cAppointmentBookRoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kAppointmentBookRoom; }

    // Where the coal's picture hangs from the mouse.
    static constexpr float kCoalOffsetX = -5.0f;
    static constexpr float kCoalOffsetY = -20.0f;
    // The largest side of a page layer: room pictures are far smaller, and a larger rectangle
    // would only be bad data asking for gigabytes of layer.
    static constexpr int kMaxPageSide = 4096;
    // The fastest paintspeed: the alpha a dab adds is the brush texel's times the speed times the
    // frame's seconds, and no pixel takes more than 255.
    static constexpr int kMaxPaintSpeed = 255;
    // The colour of the picture that is not part of it.
    static constexpr u32 kKeyColour = 0xFF000000;

    explicit cAppointmentBookRoom(const CRoomServices& services);
    ~cAppointmentBookRoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The items and the sound go with the room's resources until Init finds them again.
    void Unload() override;
    // The room's Leave; once the text is out, the coal leaves the inventory.
    void Leave() override;
    // The coal is carried as "PIECE_OF_COAL" with the pointer hidden over the scene; anything
    // else as given, with the pointer, and the pen silent.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // The coal paints over the page; the text comes out past the threshold.
    void OnUseCursorItem(float seconds) override;
    // The items, then the layer over them all.
    void DrawItems() override;
    void StopSounds() override;
    // Reveals the text when it is not out yet and the coal is in the inventory.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The text shown: the coal back into the inventory (from the cursor), its picture hidden,
    // the cursor cleared, Solve withdrawn, "HIDDEN_TEXT" made visible.
    void OpenHiddenText();

    bool IsOpened() const { return m_completed; }
    const cPaintLayer& GetLayer() const { return m_layer; }
    cPaintLayer& GetLayer() { return m_layer; }
    float GetWinPercent() const { return m_winPercent; }
    const std::string& GetCursorName() const { return m_cursorName; }
    bool IsPenPlaying() const;
    // Whether the system pointer shows over the scene (hidden while the coal is carried).
    bool IsPointerShownOverScene() const { return m_mouseSharedInside; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void ReadSettings();
    // The current personage's inventory; null without one.
    CInventory* CurrentInventory() const;
    bool IsCoal(const CSpyItem* item) const;
    // The mouse is over the page item (shown for the test only).
    bool IsOverPage();
    void StopPen();
    // The layer's transform follows the room's offset and scale, moved to the page.
    void PlaceLayer();

    // The page's room position (pagerect's x and y) and its screen position.
    i16 m_pageX = 0;
    i16 m_pageY = 0;
    aVector2 m_layerOffset{0, 0};
    cRoomTransform m_transform;
    cPaintLayer m_layer;
    CSpyItem* m_coal = nullptr;
    CSpyItem* m_page = nullptr;
    aSound* m_pen = nullptr;
    std::string m_cursorName;
    float m_winPercent = 0;

    // The layer's blob while it is packed for a save, and a record's unpacked blob until the
    // whole record has read.
    std::vector<u8> m_packing;
    bool m_stagedOpened = false;
    std::vector<u8> m_stagedLayer;
};
