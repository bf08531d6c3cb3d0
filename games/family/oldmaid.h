// Old Maid for two to six seats: the whole deck is dealt, every seat lays down its pairs, then in
// turn each seat draws a card from its right-hand neighbour (or from any seat) and lays down the
// pair it makes. The seat left holding the old maid, the queen of spades or the joker, loses the
// round; the match counts lost rounds.
//
// Piles: 1 to 6 the hands, 11 the stock (while dealing), 12 the pair on its way to the discards,
// 14 + seat each seat's discard pile.
#ifndef ZZ_GAMES_FAMILY_OLDMAID_H
#define ZZ_GAMES_FAMILY_OLDMAID_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/icardai.h"
#include "games/family/family.h"

struct TGameResult;
struct TGameState;

// The turn modes of Old Maid's step.
enum : int32_t { omPairs = 1, omDraw = 2, omDrawn = 8, omPairsOfDrawer = 4 };
// The step within them: a pair is looked for at the first step, then named, laid out and put on
// the seat's discards; while the pair's question shows the step waits at osPairAsked.
enum : int32_t {
    osNamePair = 1,     // the pair's rank is spoken
    osLayPair = 2,      // the pair's cards go to the transfer pile
    osDiscardPair = 3,  // from the transfer pile onto the seat's discards
    osPairAsked = 11,   // a pair is lifted and its question shown
    osCardDrawn = 2,    // after a draw: the card is sorted into the hand
};
constexpr int kOldMaidPromptDraw = 122;
constexpr int kOldMaidPromptPair = 123;
constexpr int kOldMaidTransfer = 12;

struct TOldMaidState {
    TFamilyOptions opt;
    uint8_t colourRule = 0;   // a pair is two black or two red cards of a rank
    int32_t oldMaidCard = 1;  // 1 the queen of spades (49 cards), 2 a joker (53 cards)
    uint8_t anySeat = 0;      // draw from any seat instead of the right-hand neighbour
    int32_t deckSize = 49;
    uint8_t opening = 1;      // every seat still lays down the pairs it was dealt
    int32_t passCounter = 0;  // seats in a row that found no pair
    int32_t keepTurn = 0;     // the seat laid down a pair after its draw and holds cards
    THand pairHand;           // the pair being laid down, each card with its hand position
    int32_t pairRank = 0;
    int32_t layStep = 0;      // the pair's cards sent to the transfer pile so far
    int32_t phaseCounter = 0;
    int32_t drawsThisRound = 0;
};
TOldMaidState& OldMaidSt();

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t OldMaidStateBytes();
std::vector<uint8_t> EncodeOldMaidState(const TOldMaidState& s);
bool DecodeOldMaidState(const std::vector<uint8_t>& bytes, TOldMaidState& out, std::string& why);

int OldMaidDiscardPile(int seat);
int OldMaidCardsFor(int seat);
int OldMaidFirstSeatWithCards();
// The rank of the first pair in the hand of the seat on turn (0: none), filling the pair hand.
int OldMaidFindPair();
void OldMaidLiftPair(int rank);
int OldMaidLastCardSeat();
int OldMaidLostCards(int seat);
// The deck of the round in the stock: 49 cards with the queen of spades, 53 with a joker.
void OldMaidBuildDeck();
// Whether a draw names a card the rule lets the seat on turn take.
bool OldMaidDrawAllowed(int seat, int position);

void OldMaidTableLayout();
void OldMaidScaleLayout(int pile);
void OldMaidReverseHandOrder();
// Fills the shared card order Old Maid's hands sort by.
void OldMaidSetCardOrder();

// Old Maid's computer player: the controller's random move, which draws as the rules do.
class TOldMaidAI : public TAbstractCardAIImpl {
public:
    TOldMaidAI() : TAbstractCardAIImpl("Old Maid KI", 17) {}
    void Cleanup() override;
    void karte_bewegt(int32_t, int32_t, int32_t) override {}
    void MakeMove() override;
};
std::unique_ptr<TAbstractCardAIImpl> CreateOldMaidAI();

namespace oldmaid {
void ReadOptions();
void NewGame(bool newMatch);
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
bool HandFaceUp(int seat);
void ShowTurnMarker();
void Register();
}  // namespace oldmaid

#endif
