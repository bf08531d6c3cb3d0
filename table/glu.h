// The card-table engine: the twenty piles of the table and the second table of their future
// arrangement, the flight list, the layout of the table for every game, seat count and view, the
// hand fans of the seats, and the questions the engine asks the current game.
#ifndef ZZ_TABLE_GLU_H
#define ZZ_TABLE_GLU_H

#include <cstdint>
#include <functional>

#include "core/controller.h"
#include "core/pile.h"

// --- Pile tables --------------------------------------------------------------------------------
constexpr int kTablePiles = 20;

// Pile n of the table (1..20) or, for -1..-20, pile -n of the second table. Anything else raises
// ERangeError.
TSpieler& spi(int n);

// One running card flight.
struct TFlightRecord {
    uint8_t style = 0;
    int32_t fromPile = 0;
    int32_t fromIndex = 0;
    int32_t toPile = 0;
    int32_t toIndex = 0;
};
constexpr int kMaxFlights = 166;
extern PArray<TFlightRecord, 1, kMaxFlights> flugliste;
extern int32_t FlightsInProgress;

// Values of the table state byte `aStatus` (declared with the controller).
enum : uint8_t { asNone = 0, asWaiting = 1, asAnimation = 2, asMauMauStep = 3 };

// Number of table piles after pile 10 that the animation and drawing visit.
extern int32_t TablePileCount;
// The scene pass being drawn (2: shadow volumes).
extern int32_t DrawPass;
constexpr int32_t kShadowVolumePass = 2;

// The three hidden tuning sliders of the main form (0..100, at rest 50).
struct TLayoutSliders {
    int32_t varx = 50;
    int32_t vary = 50;
    int32_t varz = 50;
};
extern TLayoutSliders LayoutSliders;

// Empties both pile tables and the flight list and restores the engine's globals.
void ClearTable();

// The suit of the card on the play pile, or Mau-Mau's wished suit while the wish card lies there.
int PlayPileSuit();
// Zeroes the part of a placement that pile shifts carry (position, angles, bend, six rest words).
void ClearPlacement(TPlacement& placement);
// The per-game nudges of a pile's anchor, chosen by the pile's number.
void AdjustPileAnchor(TSpieler& pile);

// --- What the engine reads of the shell ---------------------------------------------------------
enum : int { vwNormal = 0, vwTop = 1, vwSide = 2 };

struct TTableServices {
    std::function<int()> View;             // the Perspektive option; unset: vwNormal
    std::function<double()> AspectRatio;   // width / height; unset: the framework's value
    std::function<int()> AspectClass;      // the framework's aspect mode; unset: its value
    std::function<int()> HideStyle;        // the "Ausblenden" option; unset: 0
    std::function<bool()> RommeLayOnRule;  // Rommé's lay-on rule option; unset: false
    std::function<void()> TutorialPlaceCards;
};
TTableServices& TableServices();

bool IsTopView();
bool IsSideView();

// Installs the engine as the controller's pile table and table services.
void InstallTableEngine();

// --- Table layout -------------------------------------------------------------------------------
// Lays out every pile for the current game; fresh also empties the table piles.
void SetupTableLayout(bool fresh);
// Zurizud's seat anchors seen from above and the tutorial's adjustments; the layout's last step.
void CanastaTopViewSeats(bool fresh);
// Where a seat's name plate and markers go: x, y, z and three angles.
void GetSeatAnchor(int seat, float anchor[6]);
// The placement of a card that a seat plays to the middle (the count-th card it plays there).
void TrickCardPlacement(int seat, int count, TPlacement& placement);
// Blackjack's and War's placements of cards first..first+count-1 of a pile.
void PositionPileCards(int pile, int first, int count, int mode, int kind, int unused);
// Height of the index-th card of a face-down stack.
float StackHeight(int index);

// --- Seat piles and hand fans -------------------------------------------------------------------
// Places a seat pile's anchor on the arc by its number and fans its cards for `count` cards.
void CardTargetPos(TSpieler& pile, bool shifted, float count);
// The fan placement of card i of a hand spread for n cards; writes position, angles and bend.
void HandFanPos(const TSpieler& pile, int i, TPlacement& placement, float n);

// --- Table queries ------------------------------------------------------------------------------
bool GameHandFaceUp(int seat);
bool GameMoveAllowed(TKarte card, int pile, int flag);
bool GameCardSelectable(const TCardSlot& slot);
bool GameAllCardsClickable();

// The table panel's element of card position n (0..54; beyond 54 the last).
int32_t CardElementId(int n);
// The screen class of a seat: 2 near left, 3 far left, 4 opposite, 5 far right, 6 near right.
int SeatScreenSlot(int seat);
bool IsTopRestingCard(int16_t pile, int16_t index);
bool IsStackPile(int pile);
bool MeldDisplayRule(int pile);

// The display's width / height.
double DisplayAspectRatio();
bool IsWideAspect();
float WideAspectShift();
float WideAspectScale();
float TableScale(bool flag);

// out = the upper 3 x 3 block of the column-major matrix m times (x, y, z).
void MatrixTimesVector(const double m[16], double out[3], double x, double y, double z);
// The inverse of the upper 3 x 3 block of m into the same block of out; out's other entries stay.
void InvertRotationMatrix(const double m[16], double out[16]);

#endif
