// The real main form opened on a Zurizud table in the side view, as the looks tests see it.
#ifndef ZZ_TESTS_LOOKS_TABLEFIXTURE_H
#define ZZ_TESTS_LOOKS_TABLEFIXTURE_H

#include <array>
#include <cstdint>

class Tglapp;
struct TDrawnLabel;

// Starts the display at w x h with the fonts, pictures, texts and dialogs of the program; false when
// there is no OpenGL.
bool OpenMainFormDisplay(Tglapp& app, int w, int h);
// Starts the display at w x h with the fonts, pictures, texts and dialogs of the program and starts
// a Zurizud game of `players` seats; false when there is no OpenGL or the game has another seat
// count. The test then lays out its own table.
bool OpenZurizudTable(Tglapp& app, int w, int h, int players);
// Undoes what the drawing and the game kept of the test.
void CloseZurizudTable();
// Starts the display at w x h with the table engine, the games and the scene, names the computer
// seats, seeds the random sequence and starts `gameType` from its options dialog (with `seats`
// players when above 0), its cards flying instantly; false when there is no OpenGL or the game has
// no options dialog. The test then runs frames to the moment it looks at.
bool OpenFamilyTable(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats = 0);
// Undoes what OpenFamilyTable and the game kept of the test.
void CloseFamilyTable();
// Shows Zurizud's question while cards are owed, asked of seat 1: the heading and its three answers
// on the action panel.
void AskZurizudToLayCards(Tglapp& app);
// A drawn plate or label keeps its text inside its box (a pixel of rounding either way), and the box
// lies on the w x h screen.
void ExpectLabelInsideAndOnScreen(const TDrawnLabel& d, int w, int h);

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

#endif
