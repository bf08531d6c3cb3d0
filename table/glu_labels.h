// The label layer of the table: seat labels, name plates, status pictures and speech bubbles, the
// numbers drawn on cards, and the flying cards behind the menu.
#ifndef ZZ_TABLE_GLU_LABELS_H
#define ZZ_TABLE_GLU_LABELS_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/qlxservices.h"

// --- Text rules (pure) --------------------------------------------------------------------------
// A text beginning with "!" is centred: the mark is removed and `centred` set.
std::string StripCentreMark(const std::string& text, bool& centred);

// Where a seat label is broken into two lines: texts of `threshold` characters or more break at the
// first space after character `after`, or after the length minus `shortMinus` for shorter texts.
struct TLabelSplit {
    int threshold = 33;
    int after = 24;
    int shortMinus = 8;
};
// The rule in force for a seat: the usual one, the side seats of the top view, or Poker's seat 2 at a
// full table.
TLabelSplit SeatLabelSplit(int seat, bool topView, bool sideSeat, bool poker, int players);
std::vector<std::string> SplitSeatLabel(const std::string& text, const TLabelSplit& rule);
// Poker's label with the stake in brackets (with `anyEnd` any long label): two lines at the last
// space, padded to equal width.
std::vector<std::string> SplitPokerLabel(const std::string& text, bool anyEnd = false);

// The chat text of a speech bubble broken into lines of at most `maxWidth` text-width units (a line
// may reach 1.5 x that before it is broken inside a word); at most seven lines, without trailing
// empty lines or separators (code 5).
std::vector<std::string> WrapBubbleText(const std::string& text, float maxWidth,
                                        const std::function<float(const std::string&)>& width);
// The bubble's line width by the number of players.
float BubbleLineWidth(int players);
constexpr int kBubbleMaxLines = 7;

// --- Which card carries which label (pure) ------------------------------------------------------
// The stock card that shows the cards left (0: none). `moving(i)` and `kind(i)` read slot i of the
// stock: its flight flag and its animation kind.
int StockCountCarrier(int count, const std::function<bool(int)>& moving, const std::function<int(int)>& kind);
// The owner number a meld card carries: the owner when the card is its group's last and the owner
// is not seat 1, else 0.
int MeldOwnerLabel(int positionInGroup, int groupSize, int owner);
// Blackjack: the hand's card that carries the hand value (0: none).
struct TBlackjackHandView {
    int pile = 0, count = 0;
    bool topResting = false, secondFaceUp = false, secondMoving = false;
    bool firstFaceUp = false, lastShownFaceUp = false;  // the card at max(2, count)
};
int BlackjackValueCarrier(const TBlackjackHandView& h);

// --- What the labels read of the shell ----------------------------------------------------------
// Unset entries answer as the shell's hidden elements: the seat names of the controller, nothing shown.
struct TSeatLabelHooks {
    std::function<std::string(int seat)> NameText;  // the seat's name element of the table dialog
    std::function<float(int seat)> NameFade;        // its fade value, 0 when hidden
    std::function<float(int seat)> StatusFade;      // the status element, 0 when hidden
    std::function<int(int seat)> StatusPicture;     // texture of the status picture (0: none)
    // Textures of the seat's marks, drawn in a row beside its status picture (Doppelkopf's extras).
    std::function<std::vector<int>(int seat)> SeatMarks;
    std::function<float(int seat)> SeatItemValue;   // "#ipanel" name item of the seat
    std::function<float()> PlateDialogAlpha;
    std::function<float()> ResultBoxAlpha;  // the message box while it shows the hand's result
    std::function<int()> ShowPlates;        // the panel's switch, 0 or 1
    std::function<std::string(int seat)> ChatText;
    std::function<float(int seat)> BubbleAlpha;
    // The network status shown on a seat's label in place of `name` (empty: none; unset: none).
    std::function<std::string(int seat, const std::string& name)> NetStatus;
};
TSeatLabelHooks& SeatLabelHooks();

// --- What was drawn -----------------------------------------------------------------------------
// Screen rectangles (pixels, y downwards) of the plates and label texts of the last frame's label
// layer, so that a plate can be checked against its text and the screen.
struct TDrawnLabel {
    int seat = 0;
    int kind = 0;  // 1 name plate, 2 seat label, 3 speech bubble, 5 status picture (kDrawnStatusPicture)
    std::string text;
    int group = 0;                 // the meld group of an owner number
    float box[4] = {0, 0, 0, 0};   // x0, y0, x1, y1
    float textBox[4] = {0, 0, 0, 0};
    bool readsBackwards = false;   // its text runs right to left on the screen (seen from behind)
    int mark = 0;                  // a seat mark beside the status picture: its texture
};
std::vector<TDrawnLabel>& DrawnLabels();
// The kind of a seat's status picture (the turn marker beside its plate) among the drawn labels.
constexpr int kDrawnStatusPicture = 5;
// The kind of a speech bubble among the drawn labels.
constexpr int kDrawnSpeechBubble = 3;
// The meld groups' owner numbers of the last scene pass (kind 4, seat = the owner).
std::vector<TDrawnLabel>& DrawnMeldBadges();
// Screen boxes (pixels, y downwards) of what the chip layer of the last scene pass stood on the
// table: each stack's chips at rest and the money plates. Poker's seat labels and the hint panel
// keep off them.
std::vector<std::array<float, 4>>& DrawnChipBoxes();

// --- Drawing ------------------------------------------------------------------------------------
void SetSeatLabelTransform(int seat);
void SetPileTransform(int pile);
// With `box` the plate's screen box (pixels, y downwards) is written there.
void DrawTableLabel(const std::string& text, int seat, bool plate, float opacity, float* box = nullptr);
void DrawSpeechBubble(const std::string& text, int seat, float opacity);
void DrawSeatLabel(int seat);
// How high seat 1's name and turn marker stand in their frame (up the table from the hand).
float OwnNameHeight(int gameType);
void DrawSeatStatus(int seat, float xOffset);
void DrawSeatNamePlate(int seat);
void DrawStatusPicture(int texture, float opacity);
// The seat's network status (empty outside a network game), `name` being what its label shows.
std::string SeatNetStatusText(int seat, const std::string& name);
// The label text of a seat: with the flag, its network status in place of the text when there is one.
std::string SeatLabelText(const std::string& text, bool flag, int seat);
// The whole label layer: status, name plate, label and bubble of every seat.
void DrawAllSeatLabels();
// Speech bubble placement in front of a seat (after SetSeatLabelTransform).
void PlaceSpeechBubble(int seat);

// A meld group's owner number on its last card, in the card's frame.
void DrawMeldOwnerLabel(int owner, int group);
// The labels drawn with a card, in the card's frame (main pass only).
void DrawCardLabels(int pile, int index, bool backside);
// The panel under a meld group in the side view, drawn in place of the group's first card.
void DrawMeldGroupPanel(int index);

// --- Menu background ----------------------------------------------------------------------------
struct TMenuCard {
    float x = 0, y = 0, z = 0;
    float a[3] = {0, 0, 0};
    uint8_t kipp = 0;  // "tilt": bend axis
    float skew = 0;
    float phase = 0;
    float amplitude = 0;
    float vx = 0, vy = 0, vz = 0;
    float w[3] = {0, 0, 0};
    int32_t suit = 1, rank = 1, texture = 0;
    int32_t number = 0, slot = 0;
    uint8_t launch = 0;
};
extern TMenuCard MenuCards[11];  // 1..10
extern int32_t MenuBackgroundTexture;
void ResetMenuCard(TMenuCard& card);
void InitMenuScene();
// Advances the ten cards by one frame at `fps` (paused: no motion) without drawing.
void StepMenuScene(float fps, bool paused);
// Draws the menu's background picture and the cards where they are (the frame steps them first):
// the picture, then the cards over it.
void DrawMenuScene();
void DrawMenuBackground();
void DrawMenuCards();
// The window boxes the ten cards cover where they are now, found under the projection and viewport
// they were last drawn with (false before the first drawing).
bool MenuCardWindowBoxes(std::vector<TWindowBox>& boxes);

#endif
