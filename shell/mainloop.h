// The main form's work of every frame: what it keeps between frames, the hover pick's mouse cell
// and the hover raise of cards under the mouse.
#ifndef ZZ_SHELL_MAINLOOP_H
#define ZZ_SHELL_MAINLOOP_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/parray.h"

struct TFinishedFlight;

// The mouse position in cells of 2 x 2 pixels. The pair is compared as a pair: one number made of
// both would let a wide window's right half fall onto the rows below.
struct TMouseCell {
    int32_t x = -1;
    int32_t y = -1;
    bool operator==(const TMouseCell&) const = default;
};
TMouseCell MouseCellOf(int x, int y);

struct TFrameState {
    // In-game frames counted by the frame update; the hover pick runs when it divides evenly.
    int32_t frameCounter = 0;
    TMouseCell mouseCell;
    TMouseCell prevMouseCell;
    // Set while a game wants its hovered draw-pile card kept between picks.
    uint8_t keepDrawCard = 0;
    // A pile refill of the table is under way: the view option stays as it is.
    int32_t pileRefill = 0;
    // The "Perspektive" entry the table was last laid out for.
    int32_t lastView = -1;
    // The computer plays seat 1 because the developer switch asked for it.
    uint8_t autoPlaySeat = 0;
    // The last time an Enter activated a game list (lobby or LAN dialog).
    uint32_t lastListActivation = 0;
    // The element under the mouse as the hover callbacks report it (0: none).
    int32_t hoverDialog = 0;
    int32_t hoverElement = 0;
    std::string infoText;
    std::string testString;
};
TFrameState& FrameState();

// Hands the finished flights on, newest first, once no card flies any more.
void DrainFinishedFlights(const std::function<void(const TFinishedFlight&)>& done);
// The computer players and the animation of one frame: with fast simulation a hundred turns and
// ticks, never a computer move in a nested frame.
void FrameTurns(bool nested, bool gameOn, bool fastSimulation, bool animationPaused,
                const std::function<void(const TFinishedFlight&)>& done);

// The hover pick is due: the controller's frame counter divides by the interval and, below 40
// frames per second, the mouse has moved to another cell since the last pick.
bool HoverPickDue(TFrameState& st, int mouseX, int mouseY, float fps, int interval);

#endif
