// Printed words for the pictures that carry them (a card's title, a speech balloon, a banner),
// set in DejaVu Sans, the face the game's own fonts are made from, so that a picture's words
// read like the game's texts beside it.
#pragma once

#include "picture.h"

#include <cstdint>
#include <string>
#include <vector>

// The value of the key in one of the game's text files ("key = \"value\"" lines); empty when the
// file or the key is missing.
std::string gameText(const std::string& file, const std::string& key);

struct PrintStyle {
    int size = 20;             // the font's pixel size
    bool bold = false;
    std::uint32_t colour = 0xFF000000;
};

// The width in pixels of one line of UTF-8 text; 0 where the font cannot be opened.
int printWidth(const std::string& text, const PrintStyle& style);
// The height in pixels from one line's top to the next's.
int printLineHeight(const PrintStyle& style);
// The text broken at blanks into lines no wider than width (a word wider than that stands alone).
std::vector<std::string> printLines(const std::string& text, int width, const PrintStyle& style);
// One line laid over the picture, its left top at (x, y); false where the font cannot be opened.
bool printLine(Picture& p, const std::string& text, int x, int y, const PrintStyle& style);
// The text broken into lines no wider than width, each centred on cx, the block centred on cy.
bool printCentred(Picture& p, const std::string& text, double cx, double cy, int width, const PrintStyle& style);
