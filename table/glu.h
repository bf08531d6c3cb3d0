// The card-table engine: the twenty piles of the table and the second table of their future
// arrangement, the flight list, the layout of the table for every game, seat count and view, the
// hand fans of the seats, and the questions the engine asks the current game.
#ifndef ZZ_TABLE_GLU_H
#define ZZ_TABLE_GLU_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/controller.h"
#include "core/pile.h"

// --- Units and angles --------------------------------------------------------------------------
// Table units per GL unit: piles, cards and labels are placed in table units and drawn at 1/502.
constexpr float kTableScale = 502;
// Pi for the flight, fan and layout arithmetic; the same in single precision for the card drawing,
// whose sines are taken in float.
constexpr double kPi = 3.14159265358979323846;
constexpr float kPiFloat = 3.14159265f;
// The rounded pi (3.14) that shapes the arc of a card swinging sideways and up: the arc is drawn
// with it, not with pi.
constexpr float kArcPi = 3.14f;

// --- Pile tables --------------------------------------------------------------------------------
constexpr int kTablePiles = 20;

// "spi" (Spieler, player): pile n of the table (1..20) or, for -1..-20, pile -n of the second
// table. Anything else raises ERangeError.
TSpieler& spi(int n);

// One running card flight.
struct TFlightRecord {
    uint8_t style = 0;
    int32_t fromPile = 0;
    int32_t fromIndex = 0;
    int32_t toPile = 0;
    int32_t toIndex = 0;
    // The card that took off, kept apart from the slot: a re-sorting landing may refill the slot
    // before this card arrives. Not part of the stored five words.
    TKarte karte;
};
constexpr int kMaxFlights = 166;
// "Flugliste" (flight list): the running flights, 1..FlightsInProgress.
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
// Zeroes a card's flight pose: offset, flight angles, pivot shift, tilt, bend, rocking and skew.
void ClearFlightPose(TCardSlot& slot);
// The per-game nudges of a pile's anchor, chosen by the pile's number.
void AdjustPileAnchor(TSpieler& pile);

// --- What the engine reads of the shell ---------------------------------------------------------
enum : int { vwNormal = 0, vwTop = 1, vwSide = 2 };

struct TTableServices {
    std::function<int()> View;             // the Perspektive option; unset: vwNormal
    std::function<double()> AspectRatio;   // width / height; unset: the framework's value
    std::function<int()> AspectClass;      // the framework's aspect mode; unset: its value
    std::function<int()> HideStyle;        // the "Ausblenden" option; unset: 0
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
// Where a seat's name plate and markers go: x, y, z and three angles.
void GetSeatAnchor(int seat, float anchor[6]);
// The placement of a card that a seat plays to the middle (the count-th card it plays there).
void TrickCardPlacement(int seat, int count, TPlacement& placement);
// A resumed game's trick: the pile's cards where their seats laid them, the i-th card at height
// zStep * i above the cloth's trick level. `trick` holds the cards in play order, `hi` the seat.
void PlaceTrickCardsAgain(int pile, const THand& trick, float zStep);
// Blackjack's and War's placements of cards first..first+count-1 of a pile.
void PositionPileCards(int pile, int first, int count, int mode, int kind, int unused);
// Height of the index-th card of a face-down stack.
float StackHeight(int index);
// The height of Schwimmen's open middle cards in their pile: a little above the cloth, so that
// no view's table surface cuts through them.
constexpr float kSchwimmenMiddleZ = -90;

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

// --- Card flights -------------------------------------------------------------------------------
// The animation's time unit of the current frame: 1 / (10 x frames per second).
extern float AnimStep;
// Below this frame rate (before the first measurement the framework reports 0) the tick counts
// as if the rate were this, so steps stay finite and flights take their time.
constexpr double kMinFrameRate = 10;
// Every flight lands in the tick it is first advanced in, through the ordinary landing (tests
// and fast self-play).
extern bool InstantFlights;

// Shell state the flights reset: the hovered hand card, the card the hover raised last, and the
// hovered card of a draw pile or the meld area.
struct TPileIndex {
    int32_t pile = 0;
    int32_t index = 0;
};
extern int32_t Selcard;
extern int32_t RaisedCard;
extern TPileIndex Ziehcard;
extern TPileIndex PrevZiehcard;

// A landed flight waiting for the shell to hand it to the controller.
struct TFinishedFlight {
    int32_t fromPile = 0;
    int32_t toPile = 0;
    int32_t fromIndex = 0;
    int32_t toIndex = 0;
    uint8_t style = 0;
};
constexpr int kMaxFinishedFlights = 166;
struct TFinishedFlightQueue {
    int32_t count = 0;
    TFinishedFlight entries[kMaxFinishedFlights];
};
extern TFinishedFlightQueue FinishedFlightQueue;
// Appends an entry; a full queue refuses it with a log line.
bool AppendFinishedFlight(const TFinishedFlight& entry);
// Takes the newest entry; false when the queue is empty.
bool TakeFinishedFlight(TFinishedFlight& entry);

// The lay under way in the meld-group container, as the flights read and advance it.
struct TMeldLayState {
    uint8_t rearranging = 0;  // a lay is pending until its cards are stamped
    float progress = 0;
    int32_t movingPile = 0;  // the card whose speed drives the rearrangement
    int32_t movingIndex = 0;
    uint8_t exchange = 0;        // the lay frees a joker
    int32_t exchangePosition = 0;  // position in the new content taken by the hand card
    int32_t exchangeSlot = 0;      // the joker's slot in pile 12
    TKarte exchangeCard;           // the card that takes the joker's slot
    // The group the lay goes to, and for each of its earlier cards (by old position) its position
    // in the new content (0: it leaves the group).
    int32_t group = 0;
    int32_t oldCount = 0;
    int32_t oldToNew[65] = {};
};

// The meld-group container as the card table uses it; it installs these when it is created.
// Unset entries answer as a container with no groups: lays and lay-offs are refused.
struct TMeldContainerHooks {
    std::function<int(int seat, int count)> AddGroup;
    // "legen an Hand" (lay from the hand), Rommé and Zurizud: the group's content after laying the
    // cards on it; empty when they may not.
    std::function<void(const THand& cards, int group, THand& result, int position)> legenanhand;
    // "Canasta legen an Hand": Zurizud's lay-off, wild cards in front; empty when no meld results.
    std::function<void(const THand& cards, int group, THand& result)> calegenanhand;
    std::function<void(const THand& selection, const THand& laid, const THand& newContent, int group,
                       bool jokerExchange, float factor, int targetIndex, bool grows)>
        PrepareLay;
    std::function<void()> StampLaidCards;
    std::function<void(int group, int position)> RemoveCard;
    std::function<void()> BuildCardIndex;
    std::function<void(int group, THand& cards)> GetGroupCards;
    std::function<void(int group, int layout, float anchor[6])> GroupPosition;
    std::function<void(int group, int position, int layout, int index, TPlacement& placement)> CardPosition;
    std::function<TKarte(int group, int position)> CardAt;
    std::function<TMeldLayState*()> LayState;  // unset or null: no lay under way
};
TMeldContainerHooks& MeldContainer();

// Per-game values and services the flights read beyond the controller's fields. Unset entries
// answer neutrally (no sound, no chip game, flags clear).
struct TFlightServices {
    std::function<double()> FrameRate;   // unset: the framework's frames per second
    std::function<float()> FlightSpeed;  // the environment's flight speed; unset: 15
    std::function<void(int effect, int pile, int index)> PlayEffect;
    std::function<bool()> IsChipGame;
    std::function<void()> AnimateChips;
    std::function<int()> ExtraDrawPile;  // the pile whose cards rise upwards too; 0 none
    std::function<bool()> HandHoverLock;
    // Shows or hides at once the table panel's element of a hand position (Mau-Mau's playable cards).
    std::function<void(int index, bool visible)> ShowHandPanelCard;
};
TFlightServices& FlightServices();

// Move types of amove.
enum : uint8_t {
    amtDeal = 0,
    amtSelection = 1,
    amtSorted = 2,
    amtLayOut = 3,
    amtAnlegen = 4,  // "anlegen": lay cards off onto a meld group
    amtTakeDiscards = 5,
    amtOneByOne = 6,
    amtTakeDiscardsAny = 7,
};

// Turns one move of a game into card flights. False when the move was refused (a bad pile or
// index, an invalid lay-off): then no card flies and the tables are as they were.
bool amove(int from, int fromIndex, int to, int toIndex, int n, uint8_t type, int unused = 0);
// Sets one card on its way. False, with a log line and nothing changed, for a bad pile or index
// or a full flight list.
bool movecard(int fromPile, int fromIndex, int toPile, int toIndex, uint8_t pathFlag, uint8_t kind, uint8_t style,
              float delay = 0, int32_t mode = 0, float lift = 0);
bool MoveCardRecorded(int fromPile, int fromIndex, int toPile, int toIndex, uint8_t pathFlag, uint8_t kind,
                      uint8_t style, float delay = 0, int32_t mode = 0);
// Deals n cards of pile f (from index g - offset downwards; g 0: the top) into pile t.
bool sortinto(int t, int n, int offset, float delay, int f, int g);
// Plays one card; target -1 is pile 12, target index 0 after its last card. The index played,
// 0 when refused.
int32_t MoveSelection(int f, int i, int t, int j);
void LiftCard(TCardSlot& slot, uint8_t mode, int pile, int index);
void StartPileShift(const float anchor[6], int pile, float value);
void FinishFlight(int k);
void ShiftPileCards(int p, int a, int b);
int32_t SortedRankPos(const TSpieler& pile, const TCardSlot& slot);

// --- Animation tick -----------------------------------------------------------------------------
void AnimateFrame();
void PileShiftStep(int pile);
// "get player position": the anchor pile a is drawn at, the moving one while the pile shifts.
void getplayerpos(int a, int b, float anchor[6]);
void GetCardSlot(int a, int b, uint8_t flag, TCardSlot& slot);
void CardFlightStep(TCardSlot& slot);
// The frame rate the tick uses, floored.
double AnimFrameRate();

// Writes a consistency message to the protocol log.
void TableLog(const std::string& text);

#endif
