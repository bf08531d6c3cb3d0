// Names of ranks and cards in the player's deck style, the short card labels, the seat name
// items of the in-game panel, and the random identities of computer opponents.
#ifndef ZZ_CORE_CARDNAMES_H
#define ZZ_CORE_CARDNAMES_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"

// Filled by the shell from the localised fragments when it builds its dialogs.
struct TCardNameTables {
    std::string rankNames[5][21];  // [deck style 1..5][rank 0..20]
    std::string suitNames[4][31];  // [deck style 1..4][suit 0..30]; row 4: the Schnapsen names by rank
    // Checked access (ERangeError outside the table).
    std::string& Rank(int style, int rank);
    std::string& Suit(int style, int suit);
};
TCardNameTables& CardNameTables();

// The deck style of the environment settings; unset: style 1.
extern int (*DeckStyleHook)();
int DeckStyle();

std::string RankName(int rank);
std::string CardName(TKarte card);
std::string RankShortName(TKarte card);
std::string CardShortName(TKarte16 card);
bool IsLetterBOrJ(int code);
// The computer players of Schafkopf and Doppelkopf leave notes here; nothing is kept.
void AIDebugNote(const std::string& text, int a, int b);

// What the seat name items need of the dialogs, the table and the games; set by the shell.
struct TSeatPanelHooks {
    std::function<bool(int seat)> NameItemVisible;
    std::function<float(int seat)> NameItemAlpha;
    std::function<void(int seat, bool visible)> SetNameItemVisible;
    std::function<void(int seat, bool visible)> SetMarkerVisible;
    std::function<int()> PlayerCount;
    // The seat under the mouse pointer by the table's pointer test; 0 for none.
    std::function<int()> SeatUnderPointer;
    // In the tutorial the first seat named by the current lesson section; 0 otherwise.
    std::function<int()> TutorialSeat;
    // Zurizud with partner marking on: the seat is a partner of seat 1.
    std::function<bool(int seat)> MarksPartner;
};
TSeatPanelHooks& SeatPanelHooks();

float SeatItemValue(int seat);
void MarkSeatLabels();
void HideSeatMarkers();

// --- Opponent identities ------------------------------------------------------------------------
struct TSeatIdentity {
    std::string name;    // at most 255 characters
    uint8_t gender = 0;  // non-zero: voices 1 to 3
    uint8_t voice = 0;
};

// First names of computer opponents, filled by the shell: entries 0..29 one half, 30..59 the
// other; namesPerHalf of each half are in use (16 in the family games, 30 otherwise).
struct TOpponentNames {
    std::string names[60];
    int namesPerHalf = 30;
};
TOpponentNames& OpponentNames();

void RandomOpponentIdentity(TSeatIdentity& id);
// Seat `seat` (2..6) of a new match gets an identity whose first name clashes with no seat before
// it and whose voice, where the draws allow, differs from theirs. fixedName (the Blackjack
// dealer) replaces the drawn name. seats[0] is seat 1.
void DrawSeatIdentity(TSeatIdentity (&seats)[6], int seat, const std::string* fixedName = nullptr);

#endif
