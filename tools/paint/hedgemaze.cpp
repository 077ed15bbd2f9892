// The pictures of the puzzle room "HedgeMaze", the hedge maze behind the rose garden of 7 Wren
// Lane seen from above, into GameData/_Locations/Puzzles/HedgeMaze/Images/ where the room's image
// list names them:
//
//   hedge_<r>_<c>.png  the maze in 100 tiles of 128 x 64, row r and column c from 0 to 9: clipped
//                      yew hedges lit from the upper left over gravel walks, their shadows cast
//                      to the lower right, and the round lawn of the centre court with its
//                      sundial. Painted from the maze's grid (demo-game/Mazes/hedge_maze.txt,
//                      read at the path the build gives as CINDREL_HEDGE_MAZE), the one
//                      description from which the room's path map is made too
//   background.png     845 x 768: the hedge's green under the tiles and, below the maze, the
//                      room's bar: a lacquered green board with a gilt line, a brass plate and
//                      a compass rose
//   orvek_walk_l, _r, _u, _d (.png)  Dr. Orvek from above walking left, right, up and down: a
//                      strip of four 40 x 40 frames each (his hat, coat, arms and shoes)
//   orvek_idle_l, _r, _u, _d (.png)  the same standing still, one 40 x 40 frame each
//   maze_solved.png    the completion: a gilt medal with the sundial's sun between laurel
//                      branches on a red ribbon, for the brass plate of the bar
//   maze_back.png      the way back: the garden's gate, small, with a curved arrow
//   (Images/Particles) maze_leaf.png  a leaf off the hedges, the texture of the leaves drifting over
//                      the maze
//
// Computed from formulas and the grid, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::channel;
using tone::mix;
using tone::scaled;
using tone::over;

constexpr int kMazeCell = 32, kMazeColumns = 40, kMazeRows = 20;
constexpr int kTileWidth = 128, kTileHeight = 64, kTiles = 10;
constexpr int kRoomWidth = 845, kRoomHeight = 768, kMazeHeight = kMazeRows * kMazeCell;
constexpr int kMazeFrame = 40, kWalkFrames = 4;

// Smooth value noise of the lattice size given, in [0, 1).
double valueNoise(double x, double y, double size, int seed)
{
    const double fx = x / size, fy = y / size;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const auto at = [&](int i, int j) { return hash01(i * 31 + seed, j * 17 - seed); };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// ---------------------------------------------------------------------------------------------
// The maze.

using Grid = std::vector<std::string>;

// The grid's rows of cells, comment lines (';') and empty lines left out; false, said on the
// error stream, when the file is missing or not 40 x 20 cells of '#', '.' and '1'.
bool readGrid(const std::string& path, Grid& grid)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ox3k_paint: cannot read the maze's grid %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line.size() != kMazeColumns || line.find_first_not_of("#.1") != std::string::npos) {
            std::fprintf(stderr, "ox3k_paint: the maze's row %zu is not %d cells of '#', '.' and '1'\n", grid.size(), kMazeColumns);
            return false;
        }
        grid.push_back(line);
    }
    if (grid.size() != kMazeRows) {
        std::fprintf(stderr, "ox3k_paint: the maze has %zu rows, not %d\n", grid.size(), kMazeRows);
        return false;
    }
    return true;
}

class MazePainter {
public:
    explicit MazePainter(const Grid& grid)
        : m_grid(grid)
    {
    }

    bool hedgeCell(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= kMazeColumns || row >= kMazeRows)
            return true;
        return m_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
    }

    // The distance from the pixel's centre to the nearest walk (any cell not a hedge), up to 40.
    double toWalk(double x, double y) const
    {
        const int column = static_cast<int>(std::floor(x / kMazeCell)), row = static_cast<int>(std::floor(y / kMazeCell));
        double best = 40;
        for (int j = row - 2; j <= row + 2; ++j) {
            for (int i = column - 2; i <= column + 2; ++i) {
                if (hedgeCell(i, j))
                    continue;
                const double dx = std::max({i * kMazeCell - x, 0.0, x - (i + 1) * kMazeCell});
                const double dy = std::max({j * kMazeCell - y, 0.0, y - (j + 1) * kMazeCell});
                best = std::min(best, std::hypot(dx, dy));
            }
        }
        return best;
    }

    // Inside the hedge: a little way in from the walks, the edge ragged with leaves.
    bool inHedge(double x, double y) const { return toWalk(x, y) > 2.5 + 3.0 * valueNoise(x, y, 5, 3); }

    std::uint32_t pixel(int x, int y) const
    {
        const double px = x + 0.5, py = y + 0.5;
        const double d = toWalk(px, py);
        if (d > 2.5 + 3.0 * valueNoise(px, py, 5, 3)) {
            // Yew clipped into a rounded ridge: lighter along its top and on the sides the light
            // from the upper left falls on, leaf clumps over it.
            const double height = std::min(d, 13.0) / 13.0;
            const double facing = (toWalk(px + 3, py + 3) - toWalk(px - 3, py - 3)) / 8.5;
            const double clumps = valueNoise(px, py, 4, 7) * 0.6 + valueNoise(px, py, 1.7, 11) * 0.4;
            double light = 0.55 + 0.3 * std::sqrt(height) + 0.25 * std::clamp(facing, -1.0, 1.0) + 0.35 * (clumps - 0.5);
            light = std::floor(light * 12) / 12;  // in steps, so the tiles pack small
            return mix(rgba(22, 52, 26), rgba(104, 160, 72), light);
        }
        // The walks: pale gravel in grains, the court's lawn round the sundial.
        std::uint32_t c;
        const double fromDial = std::hypot(px - kDialX, py - kDialY);
        if (fromDial < 58) {
            const bool stripe = static_cast<int>((px + py) / 14) % 2 == 0;
            c = stripe ? rgba(104, 160, 74) : rgba(94, 148, 68);
            if (fromDial > 52)
                c = rgba(196, 186, 160);  // the court's stone edging
        } else {
            const int grain = static_cast<int>(hash01(x / 2, y / 2) * 4);
            c = rgba(190 + 8 * grain, 178 + 7 * grain, 148 + 6 * grain);
        }
        // The sundial: an octagonal stone plinth, its bronze plate with the hour marks and the
        // gnomon's wedge, and the gnomon's shadow falling across it.
        if (fromDial < 15) {
            const double angle = std::atan2(py - kDialY, px - kDialX);
            const double octagon = 15 * std::cos(kPi / 8) / std::cos(std::fmod(angle + kPi + kPi / 8, kPi / 4) - kPi / 8);
            if (fromDial < octagon) {
                c = fromDial > octagon - 3 ? rgba(150, 144, 132) : rgba(214, 208, 192);
                if (fromDial < 10) {
                    c = rgba(176, 128, 60);
                    const double hour = std::fmod(angle + 2 * kPi, kPi / 6);
                    if (fromDial > 7 && (hour < 0.08 || hour > kPi / 6 - 0.08))
                        c = rgba(90, 62, 30);
                    if (std::abs(py - kDialY) < 1.6 && px > kDialX - 1 && px < kDialX + 9)
                        c = rgba(230, 196, 120);  // the gnomon
                    if (std::abs((py - kDialY) - (px - kDialX) * 0.6) < 1.2 && px > kDialX && px < kDialX + 9)
                        c = scaled(c, 0.6);  // its shadow
                }
            }
            return c;
        }
        // Shadows cast by the hedges towards the lower right.
        if (inHedge(px - 5, py - 6))
            c = scaled(c, 0.68);
        else if (inHedge(px - 9, py - 10))
            c = scaled(c, 0.84);
        return c;
    }

    Picture map() const
    {
        Picture p(kMazeColumns * kMazeCell, kMazeHeight);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.at(x, y) = pixel(x, y);
        return p;
    }

private:
    // The middle of the sundial's cell, '1' in the grid (column 19, row 9).
    static constexpr double kDialX = 19 * kMazeCell + 16, kDialY = 9 * kMazeCell + 16;
    const Grid& m_grid;
};

Picture cut(const Picture& from, int x0, int y0, int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.at(x, y) = from.argb[static_cast<std::size_t>((y0 + y) * from.width + x0 + x)];
    return p;
}

// ---------------------------------------------------------------------------------------------
// The room's bar and its pictures.

// The hedge's dark green where the tiles lie over it, and below the maze the bar: a board of
// green lacquer with a fine grain, a gilt line along its top and a brass plate in its middle
// (x 312 to 532) for the completion's medal, and a compass rose inlaid at its right.
Picture mazeBackground()
{
    Picture p(kRoomWidth, kRoomHeight);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (y < kMazeHeight) {
                p.at(x, y) = rgba(30, 62, 32);
                continue;
            }
            const int by = y - kMazeHeight;
            std::uint32_t c = mix(rgba(32, 62, 44), rgba(18, 40, 28), by / 128.0);
            c = scaled(c, 0.94 + 0.12 * std::floor(valueNoise(x * 0.15, y * 3.0, 6, 5) * 4) / 4);
            if (by < 3)
                c = rgba(14, 26, 18);
            else if (by < 6)
                c = rgba(214, 176, 92);  // the gilt line
            else if (by == 6)
                c = rgba(120, 92, 40);
            // The brass plate, bevelled, with a rivet in each corner.
            if (x >= 312 && x < 532 && by >= 16 && by < 120) {
                const int ex = std::min(x - 312, 531 - x), ey = std::min(by - 16, 119 - by);
                c = std::min(ex, ey) < 3 ? (x - 312 < 3 || by - 16 < 3 ? rgba(236, 206, 132) : rgba(120, 88, 40))
                                         : mix(rgba(188, 150, 78), rgba(150, 112, 52), (by - 16) / 104.0);
                for (const int rx : {320, 523})
                    for (const int ry : {24, 111})
                        if (std::hypot(x - rx, by - ry) < 3)
                            c = rgba(96, 72, 34);
            }
            // A compass rose inlaid at the right: a brass ring, four long points and four short.
            const double dx = x + 0.5 - 720, dy = by + 0.5 - 64, r = std::hypot(dx, dy);
            if (std::abs(r - 30) < 1.5)
                c = rgba(196, 160, 84);
            const double angle = std::atan2(dy, dx), quarter = std::fmod(angle + 2 * kPi, kPi / 2);
            const double off = std::min(quarter, kPi / 2 - quarter);  // from the nearest long point
            const double eighth = std::abs(quarter - kPi / 4);        // from the nearest short point
            if (r < 40 * (1 - off / 0.2) || r < 22 * (1 - eighth / 0.22))
                c = std::fmod(angle + 2 * kPi + kPi / 4, kPi / 2) < kPi / 4 ? rgba(232, 196, 110) : rgba(160, 120, 56);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A filled ellipse about (cx, cy) with half axes a (along the unit vector (ux, uy)) and b
// (across it), laid over the picture with an anti-aliased edge.
void mazeEllipse(Picture& p, int x0, double cx, double cy, double ux, double uy, double a, double b, std::uint32_t colour)
{
    for (int y = 0; y < p.height; ++y) {
        for (int x = x0; x < x0 + kMazeFrame; ++x) {
            const double dx = x + 0.5 - x0 - cx, dy = y + 0.5 - cy;
            const double along = (dx * ux + dy * uy) / a, across = (-dx * uy + dy * ux) / b;
            const double r = std::sqrt(along * along + across * across);
            const double cover = std::clamp((1 - r) * std::min(a, b) + 0.5, 0.0, 1.0);
            if (cover > 0)
                p.at(x, y) = over(p.at(x, y), colour, cover);
        }
    }
}

// Dr. Orvek from above in the frame at x0, facing (fx, fy), his stride at phase s (-1 to 1, 0
// standing): his shoes stepping out under his coat, his arms swinging against them, the coat's
// shoulders and his hat with its red band on top, the brim's shadow on the ground.
void orvek(Picture& p, int x0, double fx, double fy, double s)
{
    const double sx = -fy, sy = fx;  // his left-to-right, across his facing
    const double c = kMazeFrame / 2.0, k = kMazeFrame / 32.0;  // drawn at 32 pixels, scaled to the frame
    const std::uint32_t shoe = rgba(40, 30, 24), coat = rgba(150, 112, 72), sleeve = rgba(128, 94, 60), hand = rgba(226, 190, 160);
    const auto part = [&](double along, double across, double ux, double uy, double a, double b, std::uint32_t colour) {
        mazeEllipse(p, x0, c + k * (along * fx + across * sx), c + k * (along * fy + across * sy), ux, uy, k * a, k * b, colour);
    };
    mazeEllipse(p, x0, c + 2 * k, c + 3 * k, 1, 0, 12 * k, 10 * k, rgba(0, 0, 0, 70));  // his shadow on the gravel
    for (const double side : {-1.0, 1.0})
        part(4 + 5 * s * side, side * 4, fx, fy, 3.6, 2.4, shoe);
    for (const double side : {-1.0, 1.0}) {
        const double swing = -3.5 * s * side;
        part(swing, side * 11, fx, fy, 5.5, 3, sleeve);
        part(swing + 5, side * 11, fx, fy, 2, 2, hand);
    }
    part(0, 0, sx, sy, 12.5, 7, coat);  // the shoulders
    part(-2, 0, sx, sy, 10, 4.5, scaled(coat, 0.75));  // the coat's back, in its shade
    part(0.5, 0, 1, 0, 7, 7, rgba(36, 32, 34));        // the brim
    part(0.5, 0, 1, 0, 4.8, 4.8, rgba(150, 36, 34));   // the band
    part(0.5, 0, 1, 0, 3.8, 3.8, rgba(52, 46, 50));    // the crown
    mazeEllipse(p, x0, c + k * (0.5 * fx - 1), c + k * (0.5 * fy - 1.5), 1, 0, 1.4 * k, 1.1 * k, rgba(120, 114, 120));  // the sheen
}

Picture walking(double fx, double fy)
{
    Picture p(kMazeFrame * kWalkFrames, kMazeFrame);
    for (int k = 0; k < kWalkFrames; ++k)
        orvek(p, k * kMazeFrame, fx, fy, std::sin(k * kPi / 2 + kPi / 4) * 1.2);
    return p;
}

Picture standing(double fx, double fy)
{
    Picture p(kMazeFrame, kMazeFrame);
    orvek(p, 0, fx, fy, 0);
    return p;
}

// The completion, 200 x 96: on a red ribbon that crosses the plate, a gilt medal with the sun of
// the sundial, rays and a face of hours, between two laurel branches.
Picture mazeSolved()
{
    Picture p(200, 96);
    const std::uint32_t gold = rgba(240, 200, 96), deep = rgba(164, 118, 40), leaf = rgba(62, 120, 52), ribbon = rgba(170, 34, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The ribbon, notched at both ends.
            const double ay = std::abs(py - 60), ax = std::abs(px - 100);
            if (ay < 12 && ax < 96 - std::max(0.0, 8 - ay) * 0.9)
                c = ay > 10 ? scaled(ribbon, 0.7) : ribbon;
            // The laurel: leaves along two arcs round the medal.
            for (const double side : {-1.0, 1.0}) {
                for (int k = 0; k < 7; ++k) {
                    const double a = kPi / 2 + side * (0.5 + k * 0.3);
                    const double lx = 100 + 44 * std::cos(a), ly = 50 - 40 * std::sin(a);
                    const double dx = px - lx, dy = py - ly;
                    const double ux = -std::sin(a), uy = std::cos(a);
                    const double along = (dx * ux + dy * uy) / 8, across = (-dx * uy + dy * ux) / 3.5;
                    if (along * along + across * across < 1)
                        c = k % 2 ? leaf : scaled(leaf, 1.25);
                }
            }
            // The medal: a gilt disc with a darker rim, rays of the sun and its round face.
            const double r = std::hypot(px - 100, py - 46), angle = std::atan2(py - 46, px - 100);
            if (r < 34) {
                c = r > 31 ? deep : mix(gold, rgba(255, 236, 170), (46 - py) / 60 + 0.3);
                const double rays = std::cos(angle * 12);
                if (r > 14 && r < 27 && rays > 0.55)
                    c = rgba(250, 222, 130);
                if (r < 13)
                    c = r > 11.5 ? deep : rgba(252, 228, 150);
                if (r < 13 && std::abs(py - 46) < 1.4 && px > 100)
                    c = deep;  // the gnomon's line
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A leaf off the hedges, 16 x 12: a pointed oval in yellowing green with a darker midrib, for the
// maze's drifting leaves.
Picture mazeLeaf()
{
    Picture p(16, 12);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = (x + 0.5 - 8) / 7.5, v = (y + 0.5 - 6) / 4.5;
            const double edge = 1 - (u * u + v * v * (1 + 0.6 * u * u));
            if (edge <= 0)
                continue;
            std::uint32_t c = mix(rgba(98, 140, 46), rgba(178, 170, 70), (u + 1) / 2);
            if (std::abs(v) < 0.18)
                c = scaled(c, 0.75);
            p.at(x, y) = over(0, c, std::min(1.0, edge * 6));
        }
    }
    return p;
}

// The way back, 96 x 96: a little garden gate under its arch on the bar's green, and a gilt arrow
// curving down and round to the left.
Picture mazeBack()
{
    Picture p(96, 96);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            const bool arch = (py >= 34 && py < 86 && std::abs(px - 52) < 20) || std::hypot(px - 52, py - 34) < 20;
            const bool frame = !arch && ((py >= 30 && py < 88 && std::abs(px - 52) < 25) || std::hypot(px - 52, py - 34) < 25);
            if (frame)
                c = (static_cast<int>(py) / 6 + (static_cast<int>(px) / 12) % 2) % 2 ? rgba(160, 84, 62) : rgba(178, 98, 70);
            if (arch)
                c = (static_cast<int>(px) - 32) % 8 < 1 ? rgba(60, 40, 28) : rgba(128, 90, 56);
            if (arch && ((py >= 50 && py < 54) || (py >= 72 && py < 76)))
                c = rgba(48, 46, 50);
            // The arrow: a thick arc from the gate's top round to its left, its head pointing down.
            const double r = std::hypot(px - 40, py - 40), a = std::atan2(py - 40, px - 40);
            if (std::abs(r - 30) < 4 && a > -kPi * 0.95 && a < -kPi * 0.25)
                c = rgba(236, 204, 110);
            const double hx = px - 11, hy = py - 40;
            if (hy > -2 && hy < 14 && std::abs(hx) < 9 - (hy + 2) * 0.56)
                c = rgba(236, 204, 110);
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintHedgeMaze(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/HedgeMaze/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    Grid grid;
    if (!readGrid(CINDREL_HEDGE_MAZE, grid))
        return false;
    const Picture map = MazePainter(grid).map();
    bool ok = true;
    for (int r = 0; r < kTiles; ++r)
        for (int c = 0; c < kTiles; ++c)
            ok = writePng(images + "hedge_" + std::to_string(r) + "_" + std::to_string(c) + ".png",
                     cut(map, c * kTileWidth, r * kTileHeight, kTileWidth, kTileHeight))
                && ok;
    ok = writePng(images + "background.png", mazeBackground()) && ok;
    const struct {
        const char* name;
        double fx, fy;
    } facings[] = {{"l", -1, 0}, {"r", 1, 0}, {"u", 0, -1}, {"d", 0, 1}};
    for (const auto& f : facings) {
        ok = writePng(images + "orvek_walk_" + f.name + ".png", walking(f.fx, f.fy)) && ok;
        ok = writePng(images + "orvek_idle_" + f.name + ".png", standing(f.fx, f.fy)) && ok;
    }
    ok = writePng(images + "maze_solved.png", mazeSolved()) && ok;
    ok = writePng(images + "maze_back.png", mazeBack()) && ok;
    // Among the particle pictures, where the particle systems find their textures.
    ok = writePng(gameData + "/Images/Particles/maze_leaf.png", mazeLeaf()) && ok;
    return ok;
}
