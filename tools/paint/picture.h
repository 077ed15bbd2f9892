// The painting surface of ox3k_paint and the helpers both of its picture sets share: a picture
// of ARGB pixels, a colour maker, soft dots, rounded plates and the PNG writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// π, for the pictures' angles, arcs and waves.
inline constexpr double kPi = 3.14159265358979323846;

struct Picture {
    int width, height;
    std::vector<std::uint32_t> argb;  // top row first
    Picture(int w, int h)
        : width(w)
        , height(h)
        , argb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0)
    {
    }
    std::uint32_t& at(int x, int y) { return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Each component clamped to 0..255.
std::uint32_t rgba(int r, int g, int b, int a = 255);

// Colour and noise helpers of the computed pictures, one copy for every file that paints with
// them (the older picture files keep private ones of their own, hence the namespace).
namespace tone {
// A fixed value in [0, 1) for a pair of integers.
double hash01(int a, int b);
// One 8-bit channel of an ARGB colour: shift 24 alpha, 16 red, 8 green, 0 blue.
int channel(std::uint32_t c, int shift);
// Colour a towards colour b by t (0 to 1), alpha included.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t);
// The colour with every channel scaled by k (alpha kept).
std::uint32_t scaled(std::uint32_t c, double k);
// 0 below edge0, 1 above edge1, a smooth step between.
double smooth(double edge0, double edge1, double x);
// The colour with the alpha given (0 to 1).
std::uint32_t withAlpha(std::uint32_t c, double alpha);
// src laid over dst by src's alpha times cover (either may be partly clear).
std::uint32_t over(std::uint32_t dst, std::uint32_t src, double cover = 1.0);
// Share of a pixel inside an edge at signed distance d (inside negative).
double inside(double d);
// Signed distance to an ellipse (approximate, good near its rim).
double ellipse(double px, double py, double cx, double cy, double rx, double ry);
// Signed distance to a rectangle (negative inside).
double box(double px, double py, double x0, double y0, double x1, double y1);
// A straight stroke from (x0, y0) to (x1, y1) with round ends, halfWidth either side of its
// line, laid over the picture in the colour given with its edges smoothed.
void segment(Picture& p, double x0, double y0, double x1, double y1, double halfWidth, std::uint32_t c);
// A smooth value noise in [0, 1): the hashed corners of cells of that size, blended.
double noise(double x, double y, double cell, int seed);
// Share of a pixel inside a disc of radius r at distance d from its centre.
double disc(double d, double r);
// Share of a pixel covered by a stroke of that half width at distance d from its centre line.
double cover(double d, double halfWidth);
} // namespace tone

// Writes the bytes to path through the tool's safe write; empty bytes are an encoder failure.
bool writeFile(const std::string& path, const std::string& bytes);
bool writePng(const std::string& path, const Picture& p);

// A soft round dot for sparks, white with its alpha falling off to the rim.
Picture softDot(int size);

// A 36 x 36 inventory picture of a thing lying on its side (width x height, at most 48 long),
// turned to stand corner to corner, its left end low on the left, and drawn a little smaller so
// that its ends stay inside: colourAt gives the thing's colour at a point of it, 0 off it.
Picture standingIcon(int width, int height, const std::function<std::uint32_t(int x, int y)>& colourAt);

// A rounded plate of any size with a rim.
Picture plate(int width, int height, double radius, double rimWidth, std::uint32_t fill, std::uint32_t rim);

// A room's way back, 72 x 36: a rounded plate with a rim and an arrow pointing left.
Picture leftArrowPlate(std::uint32_t fill, std::uint32_t rim, std::uint32_t arrow);

// The pictures of the game's demo data, written into the tree of its GameData folder.
bool paintCindrel(const std::string& gameData);
// The pictures of the demo room "ClockShop", into its data folder below the GameData folder
// (part of paintCindrel).
bool paintClockShop(const std::string& gameData);
// The small things hidden about the workshop for the find lists, into the room's Images folder
// given (part of paintClockShop).
bool paintClockShopFinds(const std::string& images);
// The pictures of the close-up "CuckooClock", into its data folder below the GameData folder
// (part of paintCindrel).
bool paintCuckooClock(const std::string& gameData);
// The pictures of the demo room "WrenParlour" of the second investigation, into its data folder
// below the GameData folder (part of paintCindrel).
bool paintWrenParlour(const std::string& gameData);
// The pictures of the puzzle room "RoseGarden" behind the parlour (the garden, the parts of its
// rose bushes, its items) into its data folder, and the parlour's garden door that opens it into
// the parlour's (part of paintCindrel).
bool paintRoseGarden(const std::string& gameData);
// The pictures of the puzzle room "Newspaper", the morning paper from the parlour's side table
// with its word game (the page, the letter tiles, the buttons, the stamp of the end, the way
// back), into its data folder, and the folded paper on the side table that opens it into the
// parlour's (part of paintCindrel).
bool paintNewspaper(const std::string& gameData);
// The pictures of the puzzle room "PuzzleBox", the puzzle box from the parlour's mantelpiece seen
// close up (its room, the lid's nine sliding tiles, the box opened and the calling card inside),
// into its data folder, and the small box on the mantelpiece that opens it into the parlour's
// (part of paintCindrel).
bool paintPuzzleBox(const std::string& gameData);
// The pictures of the puzzle room "Invitation" (the writing table, the torn card's pieces, their
// outlines and inventory pictures, the mended card, the way back) into its data folder, and the
// card's scraps on the parlour's floor that open it into the parlour's (part of paintCindrel).
bool paintInvitation(const std::string& gameData);
// The pictures of the puzzle room "HedgeMaze" behind the rose garden (its maze in 100 tiles,
// painted from the maze's grid, its bar, Dr. Orvek walking and standing, its completion and way
// back) into its data folder, and the garden's back gate standing open into the garden's (part of
// paintCindrel).
bool paintHedgeMaze(const std::string& gameData);
// The pictures of the puzzle room "RoseBed", the old rose bed seen from above (the bed, its three
// rose bushes, the beetles crawling, startled and flying, the big insect spray, the way back)
// into its data folder, and the rose arch on the garden's lawn that leads there into the rose
// garden's (part of paintCindrel).
bool paintRoseBed(const std::string& gameData);
// The pictures of the puzzle room "Shrine", the little wall shrine of the parlour close up with
// its candle stand (the room, the candles of each step, a flame and its glow, smoke and gleam,
// the dusk over the corner, a candle and a match carried, the shrine open, its light once near,
// the candle and the matches in the inventory) into its data folder, and the shrine on the
// parlour's wall that opens it into the parlour's (part of paintCindrel).
bool paintShrine(const std::string& gameData);
// The pictures of the room "WrenStreet", Wren Lane outside the parlour (the street, its doors,
// the notice board, the way back in), into its data folder, and the parlour's ways out into its
// puzzle rooms into the parlour's (part of paintCindrel).
bool paintWrenStreet(const std::string& gameData);
// The pictures of the puzzle room "ShedDoor", the garden shed's door with its six coloured locks
// (the door, the locks and their numbers, the six keys in every turn, on the cursor and on their
// board, the shed opened, the hose, the water and the ash of its completion, the way back) into
// its data folder, and the shed by the garden wall that opens it into the garden's (part of
// paintCindrel).
bool paintShedDoor(const std::string& gameData);
// The pictures of the puzzle room "PostOffice", the sorting room of the village post office off
// Wren Street (the room with its rack and counter, the three letters left unsorted, the three
// mail bins empty and with their letters in) into its data folder (part of paintCindrel).
bool paintPostOffice(const std::string& gameData);
// The pictures of the puzzle room "TeaRoom", the village tea room on Wren Street (the room with
// its table, dresser and counter, the cup, jug, teapot and sponge to carry, their places on the
// table, and each thing standing in its place) into its data folder (part of paintCindrel).
bool paintTeaRoom(const std::string& gameData);
// The pictures of the puzzle room "Attic", the attic of 7 Wren Lane (the attic under its roof,
// with the patches on its wall where the boxes stood, and its four boxes: a trunk, a tea chest, a
// hatbox and a crate) into its data folder (part of paintCindrel).
bool paintAttic(const std::string& gameData);
// The pictures of the puzzle room "NoticeBoard", the village's notice board on Wren Street close
// up (the board full of notices with the paler cork where four are missing, those four pinned,
// the poster and the card fallen on the flagstones, the flyer and the card folded small) into
// its data folder (part of paintCindrel).
bool paintNoticeBoard(const std::string& gameData);
// The pictures of the puzzle room "PoliceStation", the constable's wall map of the village in
// the police station (the room with the map on its board and the tray on the desk, the crayon
// rings round four places, the four map flags) into its data folder (part of paintCindrel).
bool paintPoliceStation(const std::string& gameData);
// The pictures of the puzzle room "VicarsGarage", the inside of the vicar's garage (the room with
// the car, the bench and the basket, the washing line, four linens hanging and folded) into its
// data folder (part of paintCindrel).
bool paintVicarsGarage(const std::string& gameData);
// The pictures of the puzzle room "Cuckoos", the wall of cuckoo clocks in the parlour seen close
// up (the wall with its three clocks, a clock's door, the stand that comes out with the bird, the
// bird, and the three things the clocks hold) into its data folder (part of paintCindrel).
bool paintCuckoos(const std::string& gameData);
// The pictures of the puzzle room "Fireflies", the garden at night through the parlour's window
// (the garden and its pedestal, the jar, a firefly, the six fireflies caught in the jar) into its
// data folder (part of paintCindrel).
bool paintFireflies(const std::string& gameData);
// The pictures of the puzzle room "SewingBasket", the parlour's sewing basket from above (the
// table and the open basket, the pin cushion, the needle and pins lying in the basket and each of
// them pushed into the cushion) into its data folder (part of paintCindrel).
bool paintSewingBasket(const std::string& gameData);
// The pictures of the puzzle room "VillageHall", the row of busts in the village hall of Wren
// Lane (the hall and its plinths, the three busts, the spectacles, the wreath and the head that
// belong on them, the smoulder in the broken bust, the gleam on the mended head, the minute book
// in its drawer) into its data folder (part of paintCindrel).
bool paintVillageHall(const std::string& gameData);
// The pictures of the puzzle room "NumberNine", the neighbours' parlour at 9 Wren Lane (the
// parlour with the chimney breast it shares with number 7, the hole of a loose brick there, the
// brick's place as a mask, the brick, the canary singing) into its data folder (part of
// paintCindrel).
bool paintNumberNine(const std::string& gameData);
// The pictures of the puzzle room "CeramicCat", number 9's lit upstairs window close up with the
// china cat broken on its sill (the window, the cat's four pieces in each of their turns, their
// outlines and inventory pictures, the mended cat's gold and glow) into its data folder (part of
// paintCindrel).
bool paintCeramicCat(const std::string& gameData);
// The pictures of the puzzle room "FaxMachine", the fax machine in the post office's upstairs
// office (the office with the machine in pieces on its desk, its handset, paper roll and lid with
// their outlines and inventory pictures, its display and lamps lit, the message sheet named by
// the room's message, its paper rest and the glow of the end) into its data folder (part of
// paintCindrel).
bool paintFaxMachine(const std::string& gameData);
// The pictures of the puzzle room "CrowsNotes", Dr. Crow's case notes from the doctor's bag on
// the pavement of Wren Lane (the casebook's page on the desk, a patient's card, a note slip, the
// glow about a chosen card or slip, the stroke through a note, the doctor's stamp) into its data
// folder (part of paintCindrel).
bool paintCrowsNotes(const std::string& gameData);
// The pictures of the puzzle room "PillarBox", the red pillar box on the pavement of Wren Lane
// close up (the box with its door locked, the door alone, the postman's key turning in the lock,
// lying on the pavement and held, the door swinging open in three steps, the sealed letter on
// the post inside) into its data folder (part of paintCindrel).
bool paintPillarBox(const std::string& gameData);
// The pictures of the puzzle room "JailCell", the constable's coffee machine upstairs at the
// police station by the cell (the room with its basin and the cell's bars, the machine shut and
// opened, its tank's mouth, the water in the basin, the glass pot empty, with water and full of
// coffee and its place on the hotplate, the filters, the coffee tin, the filter holder and its
// layers, fitted, and the button lit) into its data folder (part of paintCindrel).
bool paintJailCell(const std::string& gameData);
// The pictures of the puzzle room "HedgeDoor", the overgrown wicket in the rose garden's wall
// close up (the wall under its hedge, the wicket shut and in three stages of opening, the three
// branches grown over it, its escutcheon, its key hanging and turning in the keyhole, the
// paraffin can in the lane outside, the way back) into its data folder (part of paintCindrel).
bool paintHedgeDoor(const std::string& gameData);
// The pictures of the village green at the end of Wren Lane, the room "WrenGreen" (the green,
// its bird table, fountain and old oak, its way back), and the lane's way on to it (part of
// paintCindrel).
bool paintWrenGreen(const std::string& gameData);
// The pictures of the puzzle room "AppointmentBook", the village hall's bookings book open on the
// committee room's table (the table and the open book with the next page's pressed grooves, what
// rubbing uncovers there, the brush, the page rubbed all over, the coal lying and held) into its
// data folder (part of paintCindrel).
bool paintAppointmentBook(const std::string& gameData);

// The pictures of the puzzle room "Fountain", the drinking fountain on the village green close up
// (the fountain with its dry basin and bare tap spindle, the dirt choking its spout and basin,
// the tap's wheel turning and lying loose, the trickle and the full stream, the basin full) into
// its data folder (part of paintCindrel).
bool paintFountain(const std::string& gameData);
// The pictures of the puzzle room "Bluebird", the old oak on the village green close up (the
// oak with its low branch over the bench, the bluebird flying in, landing, perched and flying
// off, the slip from the ring on its leg) into its data folder (part of paintCindrel).
bool paintBluebird(const std::string& gameData);
// The pictures of the puzzle room "BirdTable", the bird table on the village green close up (the
// table with its two tube feeders empty, each feeder full, the pail of bird seed and its seed, a
// robin, a blue tit and a chaffinch flying down, pecking and flying off) into its data folder
// (part of paintCindrel).
bool paintBirdTable(const std::string& gameData);
// The pictures of the puzzle room "ScoreBoard", the cricket scoreboard on the village green close
// up (the board with its three rows and the places of their number plates, and the plates 7, 2
// and 15) into its data folder (part of paintCindrel).
bool paintScoreBoard(const std::string& gameData);
// The pictures of the puzzle room "ChapelWindow", the stained-glass window of the little chapel
// on the village green seen from inside (the chapel wall with the window's opening and its
// candles, the window's glazing with its holes, a panel of quarries, the wren roundel, the
// light added over it all) into its data folder (part of paintCindrel).
bool paintChapelWindow(const std::string& gameData);
// The pictures of the puzzle room "ManorHedge", the manor's overgrown hedge on the village green
// close up (the hedge with its hollow, the four shoots grown out over it, the ferry lantern pushed
// into it, the garden shears on the lawn) into its data folder (part of paintCindrel).
bool paintManorHedge(const std::string& gameData);
// The pictures of the puzzle room "HiddenPortrait", the manor's portrait hall close up (the wall
// and the gilt frame round the older picture of the ferry landing by night, the squire's portrait
// painted over it in six pieces, its corner lifting and what stays of it once it has come away,
// the note tucked in between the canvases, folded and opened) into its data folder (part of
// paintCindrel).
bool paintHiddenPortrait(const std::string& gameData);
// The pictures of the puzzle room "HotHouse", the glasshouse on the village green from inside (the
// glasshouse and its potting bench, the geranium dry and in bloom, the seed pan and its
// seedlings, the big pot and the tin dug up from it, the watering can, the seed packet and the
// trowel) into its data folder (part of paintCindrel).
bool paintHotHouse(const std::string& gameData);
// The pictures of the puzzle room "StoneCircle", the ring of standing stones on the village
// green's far rise close up (the stones with the owl on the king stone, its eyes closing and
// opening, the rowan leaves that swing from the branch overhead, the brass seal in the grass) into
// its data folder (part of paintCindrel).
bool paintStoneCircle(const std::string& gameData);
// The pictures of the puzzle room "PortraitHall", the hall of the manor on the village green (the
// hall with its great gilt frame and its console table, the three sitters who take turns in the
// frame, the young lady's oval portrait, the vase, and the rose, the lily and the lavender lying
// and standing in the vase) into its data folder (part of paintCindrel).
bool paintPortraitHall(const std::string& gameData);
// The pictures of the workshop's yard across the street: the rooms "WorkshopYard" and "YardShed"
// and the close-up "PigeonLoft", each into its data folder below the GameData folder (part of
// paintCindrel).
bool paintYard(const std::string& gameData);
// The pictures of the play screen's panel (its column, notepad page, covers, button strips and
// the clock's face, hands and warning), into Images/GamePanel/ below the GameData folder (part
// of paintCindrel).
bool paintPanel(const std::string& gameData);
// The skins of the play screen's message panel and hint balloon, into the GamePanel images
// (part of paintCindrel).
bool paintDialogs(const std::string& gameData);
// The skins of the main menu's profiles dialog, into the Menu images (part of paintCindrel).
bool paintProfiles(const std::string& gameData);
// The skins of the play screen's tutorial tips (the balloon in its four layouts, the check box
// and its tick), into the GamePanel images (part of paintCindrel).
bool paintTips(const std::string& gameData);
// The pages of the demo comic scenes "intro" and "midnight" as JPEG files, into
// Language/English/Comics/ below the GameData folder (part of paintCindrel).
bool paintComics(const std::string& gameData);
// The drawing of the card or evidence docket named (NOTE, POCKET_WATCH, HIDDEN_NOTE, SPECTACLES,
// COBWEB, OIL_CAN, FEATHER, SCREW) laid over the picture in a square of the side given about
// (cx, cy); false for a name it has no drawing of.
bool drawClue(Picture& p, const std::string& name, double cx, double cy, double size);
// The pictures of the album screens "Global/InvCards" and "Global/InvDockets": backgrounds,
// thumbnails, buttons and the JNG pictures of the cards and dockets (part of paintCindrel).
bool paintScreens(const std::string& gameData);
// The pictures of the location map "Global/GlobalMap": the town map, the location badges plain
// and lit, the inset of the old town and its frame, the clouds, the cars, the splash and its
// glints, and the gull of the birds in the shared particle pictures (part of paintCindrel).
bool paintGlobalMap(const std::string& gameData);
// The picture of the game's first splash screen, into the SplashScr folder beside the GameData
// folder (part of paintCindrel).
bool paintSplash(const std::string& gameData);
// The game's mouse cursor, the brass arrow of the GUI's "default" cursor, into the Images folder
// below the GameData folder (part of paintCindrel).
bool paintCursor(const std::string& gameData);
// The title screen's quay at night and the light of its lamps, the menu's and options dialog's
// plates, slider and check box pictures, into the Menu images, and the title particles' mist
// into the Particles images (part of paintCindrel).
bool paintMainMenu(const std::string& gameData);
// The pictures of the help window (a small picture for each of its three pages and its two
// arrows), into Language/English/Help/ below the GameData folder (part of paintCindrel).
bool paintHelp(const std::string& gameData);
