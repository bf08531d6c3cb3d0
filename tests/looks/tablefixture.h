// The real main form opened on a Zurizud table in the side view, as the looks tests see it.
#ifndef ZZ_TESTS_LOOKS_TABLEFIXTURE_H
#define ZZ_TESTS_LOOKS_TABLEFIXTURE_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class FakeClock;
class Tglapp;
struct TDrawnLabel;

// Starts the display at w x h with the fonts, pictures, texts and dialogs of the program; false when
// there is no OpenGL.
bool OpenMainFormDisplay(Tglapp& app, int w, int h);
// OpenMainFormDisplay, then the window's size picks the screen's shape, as a resized window's does,
// and the dialogs are fitted to it: a wide window shows the wide layout.
bool OpenShapedMainForm(Tglapp& app, int w, int h);
// Starts the display at w x h with the fonts, pictures, texts and dialogs of the program and starts
// a Zurizud game of `players` seats; false when there is no OpenGL or the game has another seat
// count. The test then lays out its own table.
bool OpenZurizudTable(Tglapp& app, int w, int h, int players);
// Undoes what the drawing and the game kept of the test.
void CloseZurizudTable();
// Starts the display at w x h with the table engine, the games and the scene, names the computer
// seats, seeds the random sequence (the games started draw from `seed` too, not from the clock:
// the same deal every run) and starts `gameType` from its options dialog (with `seats`
// players when above 0), its cards flying instantly; false when there is no OpenGL or the game has
// no options dialog. The test then runs frames to the moment it looks at. With `presets` the dialogs
// first take their presets, as the program's start loads them: the display options' table and room,
// the game's seat count.
bool OpenFamilyTable(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats = 0, bool presets = false);
// As OpenFamilyTable with the presets, in the collection's main form (constructed with its edition):
// the game is started as a player starts it, by the clicks on its button in the main menu, "Neues
// Spiel", "Einzelspiel" and the options' start button, and the menus stay behind the table as the
// program leaves them; with `seats` above 0 the options' seat count is set to it first. False where
// a step finds no dialog or button.
bool OpenGameThroughMenus(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats = 0);
// The display at w x h shaped by the window's size, the dialogs' presets without their saved states,
// the side view, the table engine, the games and the scene: where a lesson is walked. False when
// there is no OpenGL. `resized` false leaves the window's resize step and view to the caller's
// aspect mode (the help's lesson tests set it before).
bool OpenLessonTable(Tglapp& app, int w, int h, bool resized = true);
// Undoes what OpenFamilyTable and the game kept of the test.
void CloseFamilyTable();
// Frames of the real main loop, 40 ms apart on the test's clock, until seat 1 owes a move and no
// card flies: the prompt's code (0, and a failure, when none comes within `frames`).
int RunToSeatOnesPrompt(Tglapp& app, FakeClock& clock, int frames = 3000);
// RunToSeatOnesPrompt with the frames drawn only when their picture changed (FrameDrawnOnChange).
int RunToSeatOnesPromptDrawnOnChange(Tglapp& app, FakeClock& clock, int frames = 3000);
// Seat 1's question with these answers (at most eight) on the action panel, faded in on the test's
// clock.
void AskSeatOne(Tglapp& app, FakeClock& clock, const std::vector<std::string>& answers);
// The button (1..8) of the open prompt that gives the answer `code`, 0 when none does.
int OfferedAnswer(int code);
// Seat 1 plays the first card of its hand that it may play; false when it may play none.
bool PlayFirstAllowedCard();
// One frame of the real main loop, `ms` later on the test's clock, with the scene left out as the
// main loop leaves it out of a frame whose picture has not changed. For the frames a test steps
// through between its looks: a look draws the table itself (DrawnTable) before it reads pixels,
// the cards' places on the screen or the drawn labels. Not for a test of what the frame placed by
// the last drawn picture (the hint panel keeps clear of the name plates drawn last).
void UndrawnFrame(Tglapp& app, FakeClock& clock, int ms);

// The frame's work of the real main loop (evFrame with the scene left out), then the scene drawn
// when the picture changed since the last frame drawn here, as the main loop draws on change: the
// labels, the cards' places and what is placed by them (the hint panel keeps clear of the name
// plates drawn last) are those of the picture the player sees, while the frames in which nothing
// changed cost no drawing. The caller advances the clock and steps the fades as its frames do.
void FrameDrawnOnChange(Tglapp& app);

// A list element's rows, and the list filled again with `cells` scrolled to `topIndex` (the tests
// that look at one row at a time take the others out and put them back).
std::vector<std::string> ListCells(Tglapp& app, int dialog, int list);
void RefillList(Tglapp& app, int dialog, int list, const std::vector<std::string>& cells, int topIndex);
// Shows Zurizud's question while cards are owed, asked of seat 1: the heading and its three answers
// on the action panel.
void AskZurizudToLayCards(Tglapp& app);
// A drawn plate or label keeps its text inside its box (a pixel of rounding either way), and the box
// lies on the w x h screen.
void ExpectLabelInsideAndOnScreen(const TDrawnLabel& d, int w, int h);

// The table drawn as the player sees it, every effect on (with `gui` also the dialogs over it), and
// read back: w x h RGB pixels, rows from the bottom. When the environment variable named `shots` names
// a folder, the picture is kept there as <name>.png.
std::vector<unsigned char> DrawnTable(int w, int h, bool gui = false, const char* shots = nullptr,
                                      const std::string& name = "");

// A box on the screen: x0, y0, x1, y1 in pixels from the top left.
using ScreenBox = std::array<double, 4>;
// The screen box around a pile's card.
ScreenBox CardScreenBox(int pile, int index);
// The screen box around a chip stack's present chips on a w x h screen (empty: x0 above x1).
ScreenBox StackScreenBox(int stack, int h);
// A dialog element's box on the screen, at least `minHeight` design units high (a label's text of
// several lines runs below its one-line element).
ScreenBox DialogElementBox(Tglapp& app, int dialog, int element, int minHeight = 0);
// Whether two screen boxes share no area (touching edges do not count).
inline bool BoxesApart(const ScreenBox& a, const ScreenBox& b) {
    return a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
}
// A screen box for a failure message: "x0,y0 - x1,y1" in whole pixels.
std::string BoxText(const ScreenBox& b);

// A card's outline on the screen: four corners in order, either way round.
using ScreenQuad = std::array<std::array<double, 2>, 4>;
// Whether the screen point (x, y) lies inside the convex outline q (its edges count as inside).
inline bool InsideQuad(const ScreenQuad& q, double x, double y) {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const auto& a = q[k];
        const auto& b = q[(k + 1) % 4];
        const double c = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const int sc = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (sc != 0 && sign != 0 && sc != sign)
            return false;
        if (sc != 0)
            sign = sc;
    }
    return true;
}

// A card's outline on the screen, pulled towards its middle by `inset` of its size (the rounded
// corners lie inside the square ones).
ScreenQuad CardOutline(int pile, int index, float inset);
// Of the w x h pixels (RGB rows from the bottom) inside a card's outline, the share that is white:
// the ground of a face (a third or more even of a picture card's), hardly any of the red back. A
// failure when the card covers hardly a pixel of the screen.
double WhiteShare(const std::vector<unsigned char>& px, int w, int h, int pile, int index);

// What shows of a hand: of the w x h pixels (RGB rows from the bottom) that `inHand` holds and that
// lie outside every label box (and 2 px around it), those that change when the hand is taken away
// show it; the others are hidden by something drawn over the hand.
struct THandShows {
    long inside = 0, hidden = 0;
    double lowestHidden = -1;  // the lowest hidden row from the top, -1 without one
};
THandShows HandPixelsShown(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without, int w,
                           int h, const std::function<bool(double x, double y)>& inHand,
                           const std::vector<std::array<float, 4>>& labels);

#endif
