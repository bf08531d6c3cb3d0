// The chips of Poker and Blackjack: the chip types and their values, the sixteen chip stacks with
// their piles and layout, the saved form of the stacks, the mouse tests over the seats' chip areas,
// and the one chip-move queue through which every amount travels chip by chip.
#ifndef ZZ_GAMES_CASINO_CHIPS_H
#define ZZ_GAMES_CASINO_CHIPS_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/gamephase.h"
#include "games/casino/chipstacks.h"

// --- Chip types --------------------------------------------------------------------------------
// Types 0..4 are the chips worth 1, 4, 20, 40 and 200 units; 5 stands for none (or all), 6 is a
// marker (dealer button and blind markers). The code is the type's number in texts and hover codes.
constexpr int kChipTypes = 7;
constexpr int kChipNone = 5;
constexpr int kChipMarker = 6;
constexpr int kMarkerValue = -111;  // the move value of a marker
int ChipTypeValue(int type);        // 0 for types 5, 6 and anything else
int ChipTypeCode(int type);         // 1..5, 0 for type 5, 10 for markers
int ChipTypeFromCode(int code);     // every unknown code gives 5
// The type of a single chip's value (-111 gives the marker), 5 for a value no chip has.
int ChipTypeFromValue(int value);

// --- Chip records --------------------------------------------------------------------------------
constexpr int kChipStacks = 16;  // 1..6 seats, 7 bank, 8 pot, 9..16 the seats' second stacks
constexpr int kChipBank = 7;
constexpr int kChipPot = 8;
constexpr int kChipPileSlots = 337;
constexpr int kChipPileFill = 320;  // new chips are refused from 320 - k slots on

enum : uint8_t { csFlight = 0, csPresent = 1, csGone = 2, csReserved = 3 };

struct TChipPose {
    float x = 0, y = 0, z = 0;
    float a1 = 0, a2 = 0, a3 = 0;  // a2: an anchor's heading; a3: a chip's spin about its axis
};

struct TChip {
    uint8_t type = 0;
    int32_t slot = 0;
    int16_t value = 0;  // units; a marker's kind word (0 dealer, 1 big blind, 2 small blind)
    int32_t stack = 0;
    uint8_t pileType = 0;
    float shade = 1;
    uint8_t state = csPresent;
    int32_t runningMove = -1;  // the running chip move that uses it, -1 none
    int32_t face = 0;          // 1: the second face picture
    TChipPose pose;            // relative to its column anchor
};

struct TChipPile {
    std::array<TChip, kChipPileSlots> chips;
    int32_t count = 0;     // slots in use, every state counted
    int32_t incoming = 0;  // chips flying here; their slots follow count
    TChipPose columns[3];  // base points of the pile's columns
};

struct TChipStack {
    std::array<TChipPile, kChipTypes> piles;
    uint8_t role = 1;  // 0 bank, 2 pot, 1 the others
    TChipPose position;
    TChipPose anchor;
    int32_t gone = 0;  // chips that have left and still hold their slot
};

// Stack 1..16; anything else raises the range error.
TChipStack& ChipStack(int stack);
TChipPile& ChipPile(int stack, int type);

// --- What the running chip game tells the chips -------------------------------------------------
// The chip games' phase in which the starting chips are handed out from the bank (the number is the
// same in Poker and Blackjack): the chip queue moves the bank's chips differently then.
enum : uint8_t { cpStartingChips = 2 };
// A seat's action display (the word beside a seat after its bet) that holds the queue's idle answer.
struct TChipSeatDisplay {
    uint8_t shown = 0;
    uint8_t lastAction = 0;  // 8: folded
    float progress = 0;
};
// Installed by Poker, Blackjack and the test chip game. Unset entries answer as noted.
struct TChipGameHooks {
    std::function<int()> StartCredit;                        // the running game's start credit in units; unset 0
    std::function<bool(int seat)> SeatActive;                // the seat takes part in the hand; unset true
    std::function<TChipSeatDisplay*(int seat)> SeatDisplay;  // null: no display
    std::function<bool()> BlackjackChangeFlag;               // false
    std::function<float(int seat)> BlackjackSeatAngle;       // degrees; 0
    std::function<int()> GameSpeed;                          // 1..6; unset 3
    std::function<int()> AnimationSpeed;                     // 1..6; unset 3
    // The fade of a seat's element in the table's seat-label set and in the name-label set
    // (0 when it is hidden); unset 1.
    std::function<float(int seat)> SeatChipLabelFade;
    std::function<float(int seat)> SeatNameLabelFade;
    std::function<bool(int seat)> SeatHandFaceUp;  // false
    std::function<float()> ViewFactor;             // the form's view factor; unset 1
    // The fade of the table's label dialog (the names beside the seats); unset 0.
    std::function<float()> LabelDialogFade;
    // The seat's name as its label shows it; unset: the controller's fitted name.
    std::function<std::string(int seat)> SeatName;
};
TChipGameHooks& ChipGameHooks();

// --- Money -----------------------------------------------------------------------------------------
bool IsChipGame();
bool UseEuroChips();
int ChipStartCredit();
int ChipStackTotal(int stack);
int ChipStackPresent(int stack, int type);
bool ChipStackHasOtherTypes(int stack, int type);
int ChipStackColumns(int stack, int type, int count);
// How many chips a column of the stack holds before the next begins (bank and pot 33, others 66);
// the last column takes the rest but is drawn no higher.
int ChipColumnChips(int stack);

// The 256-byte saved form: per stack 16 bytes, seven 16-bit counts (little-endian, by type) and the
// kind bytes of its first two marker chips.
constexpr int kChipBlockSize = 256;
void SaveChipStacks(uint8_t* block);
// Refuses (with a protocol-log line, the stacks as they were) a block whose counts cannot be laid
// out; false then.
bool RestoreChipStacks(const uint8_t* block);
// The money a stack of the saved block holds (its chips of types 0..4, in units).
int ChipBlockStackTotal(const uint8_t* block, int stack);
// Whether every count of the block can be laid out; a protocol-log line names the first that
// cannot.
bool ChipStacksBlockValid(const uint8_t* block);

// --- Mouse tests and label transforms -----------------------------------------------------------
int ChipStackAtMouse(bool useStored, int seat);
int ChipSeatAtMouse();
float SeatChipFade(int seat);
float SeatLabelFade(int seat);
void StackLabelTransform(int stack, bool lift);
void StackPlateTransform(int stack, bool lift, bool turn);

// --- Stacks and layout --------------------------------------------------------------------------
void SetupChipStacks(int stack, int keep);
void SetStackAnchor(int stack);
// Adds k chips to a pile (slot -1: appended); false when the pile refused them.
bool LayoutChipStack(int stack, int type, int k, int slot, int face);
// A landing chip joins its pile at its slot; unlike a new chip it may use every slot of the pile.
bool LandChip(int stack, int type, int slot, int face);
void LayoutAllChipStacks();
bool RelayoutChipStacks();
void RandomizeChipFaces(bool all);
TChipPose ChipLayoutPose(int mode, int index, int stack, bool build, int variant);
TChipPose PileLayoutPose(int mode, int type, int stack, bool build, int variant);
// The number of chip stacks in use: the seats, the bank and the pot, and the second stacks.
int ChipStacksInUse();
// Takes the gone chips out of the piles (a gone marker outside the bank keeps its slot reserved):
// the chips above move down, their slot fields and the source slots of running moves follow.
void RemoveGoneChips();
// The same for one stack.
void RemoveGoneChipsOf(int stack);
// The pose of a chip of the type in a slot of the stack (index: its height in the pile; markers
// lie by their kind), with the euro coins' heights when asked.
TChipPose ChipSlotPose(int stack, int type, int slot, int index, bool euroHeights);

// --- Drawing ----------------------------------------------------------------------------------
// The chip textures of the running game's currency (0: none): the faces, the second faces of
// chips whose face bit is 1, the edges, and the markers' picture. The shell fills them.
struct TChipTextures {
    int32_t face = 0, face2 = 0, edge = 0, markers = 0;
};
TChipTextures& ChipTextures();
// The chip scale: chips grow with the cards.
float ChipScale();
// Radius and thickness (table units) of a chip of the type in chips or euro coins at scale k.
void ChipModelSize(int type, bool euro, float k, float& radius, float& height);
// Segments of the coin's circle by the geometry detail (1..5) and the pass's culling class (0..3).
int ChipSegments(int detail, int culling);
// The height index of a slot within its column, no higher than the column's top.
int ChipColumnHeight(int slot, int stack);
// A present chip beyond the last column's height, lying where a chip above it lies: never drawn.
bool ChipMergedInColumn(const TChip& chip);
// The chip's top face can be seen: no present chip lies on it in the same column.
bool ChipTopVisible(const TChip& chip);
// A present chip (not a marker) with a chip on top of it.
bool ChipHiddenInPile(const TChip& chip);
TChipPose AddScaledPose(const TChipPose& a, const TChipPose& b, float t);
// Where a chip is drawn in the chip plane: one image, or two while it is exchanged with the bank
// (fading out at its source and in at its destination). The count of images; opacity above 0.
struct TChipImage {
    TChipPose pose;
    float opacity = 1;
};
int ChipImages(const TChip& chip, TChipImage images[2]);
// Where a stack stands in the chip plane as it is drawn: its laid-out position; in Blackjack seat 1's
// stack and bet spot are drawn further out from the bank, in front of seat 1 (its cards lie at the
// table's near edge, past the place the layout gives its chips).
TChipPose ChipStackPlace(int stack);
// The model-view transform of the chip plane (x and y on the table in table units, z up from the
// table top), mirrored below the table in the mirror pass.
void SetChipPlane(int pass);
// The chip plane moved to the pose: translation, then the three rotations.
void SetChipTransform(int pass, const TChipPose& pose);
// The coin of the code (1..5 chips, 10 + kind word for markers) at the current transform, textured,
// with the segments given; the top face only when it can be seen, the underside only mirrored. A
// coin that stands for `cover` chips (scaled that high) shows the edge picture once per chip.
void DrawChipModel(int code, int face, int segments, bool top, float brightness, float opacity, bool mirrored,
                   int cover = 1);
// One chip in its images; flags as ChipTopVisible and ChipHiddenInPile give them.
void DrawChip(const TChip& chip, int pass, int culling, bool topVisible, bool hidden);
// The chip layer of a pass: 0 main, 2 shadow, 3 and 4 (mirror) further passes, 7 no drawing. Every
// pass takes the gone chips out of the stacks it walks.
void DrawChips(int pass);
// The money labels of the last main pass: the stack, the text and where its text starts in the
// window (pixels, y from the top; a text after "!" ends there), and its plate's box (x0, y0, x1, y1;
// empty when no plate was drawn).
struct TDrawnChipLabel {
    int stack = 0;
    std::string text;
    double x = 0, y = 0;
    std::array<float, 4> box{0, 0, 0, 0};
};
std::vector<TDrawnChipLabel>& DrawnChipLabels();

// --- The chip-move queue -------------------------------------------------------------------------
struct TChipMoveOrder {
    int16_t from = 0, to = 0;
    int16_t value = 0;  // an amount, a chip's value, or -111 for a marker
    int16_t divisor = 1;
    uint8_t method = 0;  // 0 mixed, 2 selDIV, else selMAX
    uint8_t single = 0;
};
struct TRunningChipMove {
    uint8_t from = 0, to = 0;
    int16_t sourceSlot = 0, destSlot = 0;
    uint8_t sourceType = 0, destType = 0;
    uint8_t kind = 0;
    float speed = 0;
    float t = 0;
};
// Kinds of a running move.
enum : uint8_t {
    rkNewHover = 0,
    rkMove = 1,
    rkHoverOn = 2,
    rkHoverHeld = 3,
    rkHoverOff = 4,
    rkMarker = 5,
    rkExchange = 6
};
enum : uint8_t { smMixed = 0, smDiv = 2, smMax = 4 };

class tAnimationHandler {
public:
    static constexpr int kRunning = 181;
    static constexpr int kQueue = 501;

    tAnimationHandler();
    void Clear();
    // False when the move was refused (value out of range, no room, a full destination pile).
    bool AddMove(int from, int to, int value, int single, int method, int divisor);
    bool CheckIdle();
    bool Animate();
    void StartMove(TChip& source, const TChip& dest, int kind);
    void RemoveMove(int i);
    void SetHoverStack(int code, bool silent);
    void HoverChip(int stack, int type, int kind);
    void ClickChip();
    bool NeedsChange();
    bool LowTerminateNew();
    void BreakPotChip();
    static void DecodeHoverCode(int code, int& stack, int& type);

    uint8_t clickFlag = 0;
    int32_t runningCount = 0;
    std::array<TRunningChipMove, kRunning> running;
    std::array<TChipMoveOrder, kQueue> queue;
    int32_t queueCount = 0;
    int32_t hoverCode = 0;
    uint32_t lastTick = 0;

private:
    void SplitAmount(const TChipMoveOrder& e);
    bool StartSingle(const TChipMoveOrder& e);
    int QueuedSinglesFrom(int stack, int value) const;
    bool AddOne(int from, int to, int value);
    bool firstAnimate = true;
};

// The one queue; null until the shell creates it.
tAnimationHandler*& ChipQueue();
void CreateChipQueue();
void FreeChipQueue();

// Installs the chips into the controller's, the table's, the shell's and the tutorial's hooks.
void InstallChipServices();
// A chip game played headless at full speed, as the runners and the flow tests play it: the table
// engine, an empty chip queue and the chip services installed, chips and cards moving at once,
// then the game plugged in by `registerGame`.
void InstallChipGameAtFullSpeed(void (*registerGame)());

#endif
