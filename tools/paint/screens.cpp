// The pictures of the two album screens, "Global/InvCards" (the cards the player collected) and
// "Global/InvDockets" (the evidence dockets, by the place they were found): their backgrounds,
// the thumbnails of the cards and dockets, the tab and close button of the card drawer, the
// place buttons, and the large pictures the card and clue dialogs show, as JNG files in the
// rooms' "Images/InvCards/" and "Images/Clues/" folders.
//
// Every surface is flat where the screens' pixel tests look: the middle of each thumbnail and of
// each place button is its face colour, and the backgrounds are one colour away from their
// frames. Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "image_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A flat screen of one colour with a frame of another a few pixels in from its edge.
Picture board(std::uint32_t fill, std::uint32_t frame)
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int edge = std::min(std::min(x, p.width - 1 - x), std::min(y, p.height - 1 - y));
            p.at(x, y) = edge >= 12 && edge < 20 ? frame : fill;
        }
    }
    return p;
}

// A thumbnail: a rounded plate with a dark rim, its face one colour, and a small dark emblem in
// its upper third (a ring, a bar or a dot by kind) that leaves the middle of the face clear.
Picture thumbnail(int width, int height, std::uint32_t face, int kind)
{
    Picture p = plate(width, height, 10, 4, face, rgba(40, 30, 24));
    const double cx = width / 2.0, cy = height / 4.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            bool mark = false;
            if (kind == 0)
                mark = r > 14 && r < 20;
            else if (kind == 1)
                mark = std::abs(y + 0.5 - cy) < 5 && std::abs(x + 0.5 - cx) < 26;
            else
                mark = r < 12;
            if (mark)
                p.at(x, y) = rgba(50, 40, 32);
        }
    }
    return p;
}

// A large picture of a card or docket for its dialog: the face colour with a paler band across
// the middle and a darker border, opaque.
Picture sheet(std::uint32_t face)
{
    Picture p(320, 240);
    const int r = static_cast<int>(face >> 16 & 0xFF), g = static_cast<int>(face >> 8 & 0xFF), b = static_cast<int>(face & 0xFF);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool border = x < 8 || y < 8 || x >= p.width - 8 || y >= p.height - 8;
            const bool band = y >= 100 && y < 140;
            p.at(x, y) = border ? rgba(r / 2, g / 2, b / 2) : band ? rgba(r + 30, g + 30, b + 30) : rgba(r, g, b);
        }
    }
    return p;
}

// A button: a plate with a pale face and a darker arrow or cross in its left part.
Picture button(int width, int height, std::uint32_t face, bool cross)
{
    Picture p = plate(width, height, 8, 3, face, rgba(60, 44, 30));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < std::min(width, height); ++x) {
            const double dx = x + 0.5 - height / 2.0, dy = y + 0.5 - height / 2.0;
            const bool mark = cross ? (std::abs(dx - dy) < 3 || std::abs(dx + dy) < 3) && std::abs(dx) < height / 4.0
                                    : dx > -height / 6.0 && dx < height / 6.0 && std::abs(dy) < (height / 6.0 - dx) * 0.8;
            if (mark)
                p.at(x, y) = rgba(70, 50, 34);
        }
    }
    return p;
}

bool writeJng(const std::string& path, const Picture& p)
{
    return writeFile(path, ox3k_tools::encodeJng(p.width, p.height, p.argb.data(), false));
}

struct Entry {
    const char* name;  // the card's or docket's name; its thumbnail is "ico_" + it in lower case
    std::uint32_t face;
};

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

bool paintScreens(const std::string& gameData)
{
    const std::string cards = gameData + "/_Locations/Global/InvCards/Images/";
    const std::string dockets = gameData + "/_Locations/Global/InvDockets/Images/";
    if (!ox3k_tools::cli::makeFolder(cards + "InvCards") || !ox3k_tools::cli::makeFolder(dockets + "Clues"))
        return false;

    // The card drawer: dark green felt in a brass frame.
    bool ok = writePng(cards + "background.png", board(rgba(30, 60, 40), rgba(176, 140, 64)));
    const Entry cardList[] = {
        {"NOTE", rgba(240, 230, 200)},
        {"POCKET_WATCH", rgba(200, 160, 60)},
        {"HIDDEN_NOTE", rgba(180, 200, 230)},
    };
    int kind = 0;
    for (const Entry& card : cardList) {
        ok = writePng(cards + "ico_" + lower(card.name) + ".png", thumbnail(160, 200, card.face, kind++ % 3)) && ok;
        ok = writeJng(cards + "InvCards/" + card.name + ".jng", sheet(card.face)) && ok;
    }
    ok = writePng(cards + "cards_tab.png", button(160, 48, rgba(214, 196, 150), false)) && ok;
    ok = writePng(cards + "close_cards.png", button(48, 48, rgba(214, 196, 150), true)) && ok;

    // The evidence board: a brown cork board in a dark frame.
    ok = writePng(dockets + "background.png", board(rgba(70, 50, 35), rgba(30, 22, 16))) && ok;
    const Entry docketList[] = {
        {"SPECTACLES", rgba(150, 190, 210)},
        {"COBWEB", rgba(210, 210, 210)},
        {"OIL_CAN", rgba(120, 150, 90)},
        {"FEATHER", rgba(230, 180, 190)},
        {"SCREW", rgba(190, 170, 120)},
    };
    for (const Entry& docket : docketList) {
        ok = writePng(dockets + "ico_" + lower(docket.name) + ".png", thumbnail(200, 260, docket.face, kind++ % 3)) && ok;
        ok = writeJng(dockets + "Clues/" + docket.name + ".jng", sheet(docket.face)) && ok;
    }
    ok = writePng(dockets + "place_clockshop.png", button(200, 64, rgba(220, 200, 160), false)) && ok;
    ok = writePng(dockets + "place_cuckooclock.png", button(200, 64, rgba(220, 200, 160), false)) && ok;
    return ok;
}
