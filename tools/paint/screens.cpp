// The pictures of the two album screens, "Global/InvCards" (the cards the player collected) and
// "Global/InvDockets" (the evidence dockets, by the place they were found): their backgrounds,
// the thumbnails of the cards and dockets, the tab and close button of the card drawer, the
// place buttons, and the large pictures the card and clue dialogs show, as JNG files in the
// rooms' "Images/InvCards/" and "Images/Clues/" folders. A card is a plate with the drawing of
// its thing above its name; a docket a folder with a tab, the drawing above its name; a place
// button a plate with the place's name; each name as the album's English texts give it.
//
// Every surface is flat where the screens' pixel tests look: the middle of each thumbnail, the
// left end of each place button and the backgrounds are their face colours, the backgrounds one
// colour away from their frames. Computed from formulas, so the same build always writes the
// same bytes.
#include "picture.h"

#include "command_line.h"
#include "image_writer.h"
#include "print.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A flat screen of one colour with a frame of another a few pixels in from its edge, as wide
// as given and the screen's height.
Picture board(int width, std::uint32_t fill, std::uint32_t frame)
{
    Picture p(width, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int edge = std::min(std::min(x, p.width - 1 - x), std::min(y, p.height - 1 - y));
            p.at(x, y) = edge >= 12 && edge < 20 ? frame : fill;
        }
    }
    return p;
}

const std::uint32_t kInk = rgba(44, 32, 24);

// A thumbnail: a rounded plate with a dark rim, its face one colour, the drawing of its thing in
// its upper part and its name in its lower, the middle of the face left clear between them. A
// docket's plate is a folder, a tab standing up at its top left.
bool thumbnail(Picture& p, std::uint32_t face, const std::string& name, const std::string& title, bool docket)
{
    constexpr int kTab = 20;
    const int top = docket ? kTab - 4 : 0;
    const Picture body = plate(p.width, p.height - top, 10, 4, face, rgba(40, 30, 24));
    if (docket) {
        const Picture tab = plate(p.width / 2, kTab + 8, 8, 4, face, rgba(40, 30, 24));
        for (int y = 0; y < tab.height; ++y)
            for (int x = 0; x < tab.width; ++x)
                p.at(x + 12, y) = tab.argb[static_cast<std::size_t>(y * tab.width + x)];
    }
    for (int y = 0; y < body.height; ++y)
        for (int x = 0; x < body.width; ++x)
            p.at(x, y + top) = tone::over(p.at(x, y + top), body.argb[static_cast<std::size_t>(y * body.width + x)]);
    // The drawing fills the box above the middle, the name the box below it.
    const double middle = p.height / 2.0, box = middle - top - 18;
    const bool drawn = drawClue(p, name, p.width / 2.0, top + 8 + box / 2, box);
    PrintStyle style{p.width >= 200 ? 17 : 15, true, kInk};
    return drawn && !title.empty() && printCentred(p, title, p.width / 2.0, middle + (p.height - middle) / 2, p.width - 28, style);
}

// A large picture of a card or docket for its dialog, opaque: a frame of its face colour round
// a paler card with the drawing of its thing, its name along the foot.
bool screenSheet(Picture& p, std::uint32_t face, const std::string& name, const std::string& title)
{
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int edge = std::min(std::min(x, p.width - 1 - x), std::min(y, p.height - 1 - y));
            p.at(x, y) = edge < 4 ? tone::scaled(face, 0.5) : edge < 14 ? face : tone::mix(face, rgba(252, 248, 236), 0.7);
        }
    }
    for (int x = 24; x < p.width - 24; ++x)
        p.at(x, 194) = tone::scaled(face, 0.7);
    const bool drawn = drawClue(p, name, p.width / 2.0, 102, 160);
    // The name on one line along the foot, in smaller letters where it is long.
    PrintStyle style{20, true, kInk};
    while (style.size > 14 && printWidth(title, style) > p.width - 40)
        --style.size;
    return drawn && !title.empty() && printCentred(p, title, p.width / 2.0, 212, p.width - 40, style);
}

// A button: a plate with a pale face and a darker arrow or cross in its left part; a caption,
// where it has one, printed in the rest of the face.
Picture button(int width, int height, std::uint32_t face, bool cross, const std::string& caption = {})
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
    if (!caption.empty())
        printCentred(p, caption, (height + width - 8) / 2.0, height / 2.0, width - height - 12, PrintStyle{17, true, kInk});
    return p;
}

// A place button: a plate with a pale face and the place's name in its middle, the ends of the
// face left clear.
bool placeButton(Picture& p, const std::string& title)
{
    p = plate(p.width, p.height, 8, 3, rgba(220, 200, 160), rgba(60, 44, 30));
    return !title.empty() && printCentred(p, title, p.width / 2.0, p.height / 2.0, p.width - 48, PrintStyle{17, true, kInk});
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
    const std::string cardNames = std::string(CINDREL_TEXTS) + "/_Locations/Global/InvCards/items.txt";
    const std::string docketNames = std::string(CINDREL_TEXTS) + "/_Locations/Global/InvDockets/items.txt";

    // The card drawer: dark green felt in a brass frame, as wide as the play area right of the
    // panel, which shows it whole.
    bool ok = writePng(cards + "background.png", board(845, rgba(30, 60, 40), rgba(176, 140, 64)));
    const Entry cardList[] = {
        {"NOTE", rgba(240, 230, 200)},
        {"POCKET_WATCH", rgba(200, 160, 60)},
        {"HIDDEN_NOTE", rgba(180, 200, 230)},
        {"CALLING_CARD", rgba(236, 228, 212)},
    };
    for (const Entry& card : cardList) {
        const std::string title = gameText(cardNames, "ico_" + lower(card.name) + "_name");
        Picture thumb(160, 200), large(320, 240);
        ok = thumbnail(thumb, card.face, card.name, title, false) && writePng(cards + "ico_" + lower(card.name) + ".png", thumb) && ok;
        ok = screenSheet(large, card.face, card.name, title) && writeJng(cards + "InvCards/" + card.name + ".jng", large) && ok;
    }
    // The tab that shows the drawer's cards again, captioned with its name.
    const std::string tabName = gameText(cardNames, "cards_tab_name");
    ok = !tabName.empty() && writePng(cards + "cards_tab.png", button(160, 48, rgba(214, 196, 150), false, tabName)) && ok;
    ok = writePng(cards + "close_cards.png", button(48, 48, rgba(214, 196, 150), true)) && ok;

    // The evidence board: a brown cork board in a dark frame, as wide as the play area right of
    // the panel, which shows it whole.
    ok = writePng(dockets + "background.png", board(845, rgba(70, 50, 35), rgba(30, 22, 16))) && ok;
    const Entry docketList[] = {
        {"SPECTACLES", rgba(150, 190, 210)},
        {"COBWEB", rgba(210, 210, 210)},
        {"OIL_CAN", rgba(120, 150, 90)},
        {"FEATHER", rgba(230, 180, 190)},
        {"SCREW", rgba(190, 170, 120)},
        {"BRASS_KEY", rgba(168, 188, 204)},
        {"ROLLED_NOTE", rgba(226, 214, 176)},
        {"TRAIN_TICKET", rgba(176, 204, 168)},
    };
    for (const Entry& docket : docketList) {
        const std::string title = gameText(docketNames, "ico_" + lower(docket.name) + "_name");
        Picture thumb(200, 260), large(320, 240);
        ok = thumbnail(thumb, docket.face, docket.name, title, true) && writePng(dockets + "ico_" + lower(docket.name) + ".png", thumb) && ok;
        ok = screenSheet(large, docket.face, docket.name, title) && writeJng(dockets + "Clues/" + docket.name + ".jng", large) && ok;
    }
    for (const char* place : {"clockshop", "cuckooclock", "cuckoos"}) {
        Picture face(200, 64);
        ok = placeButton(face, gameText(docketNames, std::string(place) + "_name"))
            && writePng(dockets + "place_" + place + ".png", face) && ok;
    }
    return ok;
}
