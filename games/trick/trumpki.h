// The card-play engine of the four-seat trump games' computer players (Schafkopf, later
// Doppelkopf): a model of the cards a seat cannot see, the chances counted from it, the evidence a
// played card gives of who plays with whom, and the choice of the card to play. Everything a game
// decides for itself reaches the engine through TTrumpGameRules, which the game's computer player
// installs before each call (UseTrumpRules); the engine keeps no rule of its own.
#ifndef ZZ_GAMES_TRICK_TRUMPKI_H
#define ZZ_GAMES_TRICK_TRUMPKI_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"

// The cells of one party view the intent evidence reads and writes (0 the table's view, 1..4 the
// seats'): per seat its known and guessed party codes (9 undecided, 10 and 11 the two parties),
// its evidence total, and the evidence that seat a plays with seat b (evidence[a - 1][b - 1]).
struct TPartyCells {
    int32_t* known[4] = {};
    int32_t* guessed[4] = {};
    int32_t* total[4] = {};
    int32_t* evidence[4][4] = {};
};

// What is known of one seat's hand.
struct TSeatKnowledge {
    uint8_t voids[6] = {};  // by suit class 1..6 (index class - 1; class 5 is never set): holds none
    THand mayHold;          // the cards the seat may still hold
    THand openCards;        // mayHold without sureCards
    THand sureCards;        // the cards the seat is known to hold
};

// What the evaluating seat knows of the unseen cards: seats 1..4 (seats[seat - 1]), the cards in
// the other three hands, and those of them no seat surely holds.
struct TPlayKnowledge {
    TSeatKnowledge seats[4];
    THand outstanding;
    THand unplaced;
};
// Back to the deal's start: no void, no hand.
void ClearPlayKnowledge(TPlayKnowledge& k);

class TRecordWriter;
class TRecordReader;
// The knowledge's part of a game's saved state: per seat its voids and up to `kept` cards it
// surely holds; what the knowledge derives from the table is not kept. The reader refuses a value
// out of range and a card `validCard` does not know.
constexpr size_t PlayKnowledgeBytes(int kept) {
    return 4 * (6 + 1 + 2 * static_cast<size_t>(kept));
}
void WritePlayKnowledge(TRecordWriter& w, const TPlayKnowledge& k, int kept);
void ReadPlayKnowledge(TRecordReader& r, TPlayKnowledge& k, int kept, bool (*validCard)(TKarte card));

// The computer player's working state, rebuilt by PrepareView before every decision.
struct AiView {
    int me = 1;
    bool partyFixed = false;  // the lone player plays against the other three
    int partner = 0;          // a seat the own view surely places in the own party
    int partnerGuess = 0;     // a seat the own view places there, known or guessed
    bool partnerLast = false;
    bool guessLast = false;
    int trickSize = 0;
    int lastSeat = 0;  // the seat that plays the current trick's last card
    THand ownHand;
    THand candidates;  // the playable cards
    TPlayKnowledge knowledge;
};
AiView& TrumpAIView();

// One question about cards.
struct TCardQuery {
    int kind = 1;         // 1 cards of a suit class, 4 König/Zehn/Sau of one, 5 of a priority, 6 any class
    int suitClass = 0;    // kinds 1 and 4; 0: any
    int above = -1;       // kind 5: the priority to match; else >= 0: only cards stronger than refCard
    int below = -1;       // >= 0 (with above < 0): only cards weaker than refCard
    int sideClass = 0;    // > 0: times the chance that the seat holds none of this class
    uint8_t byAugen = 0;  // stronger and weaker compare card points, not priority
    TKarte refCard;
};

struct TCandidateRating;

// What a game gives the engine. Seats are 1..4. The entries after Cells are optional: unset, the
// engine plays as for Schafkopf.
struct TTrumpGameRules {
    std::function<bool(TKarte card)> IsTrump;
    std::function<int(TKarte card)> CardAugen;
    std::function<int(const THand& trick)> TrickWinner;
    std::function<TKarte(const THand& trick)> BestCard;
    std::function<int(int seat, int n)> SeatNext;
    std::function<int(int seat, int viewer)> PartyCode;  // known, else guessed code of the view
    std::function<int(int seat, int viewer)> KnownCode;
    std::function<bool()> PartyFixed;  // may settle the lone player
    std::function<bool()> AnyUnknown;
    std::function<int()> LonePlayer;
    std::function<int()> Announcer;
    std::function<bool()> IsBettelOrRamsch;
    std::function<bool()> IsRamsch;
    // A Rufspiel whose called ace has not been played: the called suit; else 0.
    std::function<int()> OpenCalledSuit;
    std::function<const THand&()> Trick;     // the current trick, each card's seat in `hi`
    std::function<const THand&()> Playable;  // the seat on turn's playable cards
    std::function<int()> SeatOnTurn;
    std::function<int(int seat)> Level;  // the seat's computer level 1..3
    // The game's knowledge of the deal and its party views (0 the table's, 1..4 the seats').
    std::function<TPlayKnowledge&()> Knowledge;
    std::function<TPartyCells(int view)> Cells;
    std::function<void(int view)> CompleteView;  // the rules fill what two known seats decide

    // A card of the same priority as the query's card counts as stronger (Doppelkopf's second ten
    // of hearts beating the first).
    std::function<bool(TKarte card, TKarte ref)> EqualBeats;
    // The partner searches of the view are made (false while a Hochzeit waits for its partner).
    std::function<bool()> PartnerSearch;
    // Replaces the cards the move hook found surely held with the game's own (before the own hand
    // and the classes the other seats lack are added).
    std::function<void(TPlayKnowledge& k, int me)> SeedSureCards;
    // The lone player is taken to hold a trump while a few are out.
    bool loneHoldsTrump = true;
    // The move hook records intent evidence now (besides an unsettled party).
    std::function<bool()> EvidenceOpen;
    // The game's own evidence of the mover, who is about to play `card`, before the known parties
    // clear contradicting evidence.
    std::function<void(int mover, TKarte card)> MoverEvidence;
    // The seat on turn takes every trick as its own (trickChance 1 before the level noise).
    std::function<bool()> OwnsEveryTrick;
    // The game's own values of a candidate, after its trickChance is stored.
    std::function<void(TCandidateRating& e, TKarte card, const THand& trick)> RateExtras;
    // Added to a trump's bonus before it is tripled.
    std::function<float(TKarte card)> TrumpBonusExtra;
    // The score of a game with parties before the margin value and the level noise.
    std::function<long(const TCandidateRating& e)> PartyScore;
    // The card chosen by the rating (candidate i of the table).
    std::function<void(const TCandidateRating& e)> Chosen;
    // A trump pull's value of a candidate besides its priority and its count of higher cards.
    std::function<int(TKarte card, int higher)> PullBonus;
};
void UseTrumpRules(const TTrumpGameRules* rules);
const TTrumpGameRules& TrumpRules();

// --- The model ------------------------------------------------------------------------------------
int SuitClass(TKarte card);
// The move hook: `card` is about to be played by the seat on turn (before it leaves the hand).
void TrumpAIOnCard(TKarte card);
void PrepareView(int seat);
bool AreOpponents(int a, int b, int viewer);
bool AreAllies(int a, int b, int viewer);
bool CardMatches(TKarte card, const TCardQuery& q);
int CountMatches(const THand& hand, const TCardQuery& q);
float SeatHoldsChance(int seat, const TCardQuery& q, int mode);
float ChanceAugenAbove(int seat, int suitClass, TKarte card);
float ChanceAugenBelow(int seat, int suitClass, TKarte card);
float ChanceHasHigherAugen(int seat, TKarte card, int suitClass);
float ChanceHasLowerAugen(int seat, TKarte card, int suitClass);
float ChanceHigher(int seat, TKarte card);
float ChanceLower(int seat, TKarte card);
float ChanceVoid(int seat, int suitClass);
float ChanceHolds(int seat, int suitClass);
float ChanceRuff(int seat, int voidClass, int holdClass);
int OutstandingLower(TKarte card, bool sameClass);
int OutstandingHigher(TKarte card, bool sameClass);
int HandLower(TKarte card, const THand& hand, bool sameClass);
int HandHigher(TKarte card, const THand& hand, bool sameClass);
void BeatersInHand(TKarte card, const THand& hand, THand& out);
float AverageOutstandingAugen();
float LeadSafety(TKarte card);
void UpdateIntentEvidence(TKarte card);
int IntentWeight(float p);

// --- The card choice ------------------------------------------------------------------------------
struct TCandidateRating {
    float trickChance = 0;
    std::string reason;
    float trickValue = 0;
    int signal = 0;      // a card that tells the partner the own party (Doppelkopf)
    int foxValue = 0;    // the value of the fox in this trick
    int extraValue = 0;  // a trick of 40 Augen or more, or a trick won while a Hochzeit waits
    float trumpBonus = 0;
    float lowerAugen = 0;
};
constexpr int kMaxCandidates = 12;
TKarte ChooseCard();
// Ratings of the candidates 1..count (table[i - 1]).
void RateCandidates(TCandidateRating (&table)[kMaxCandidates]);
int ScoreCandidates(const TCandidateRating (&table)[kMaxCandidates]);
// The seat is the evaluating seat or a partner it is sure of.
bool SurelyAlly(int seat);
int LowestAugenIndex(bool trumpsHigh);
int BossCardCount();
int PartnerRuffLead();
int HighestPriorityIndex();
int TrumpPullIndex();
int RandomHonourIndex();
int LowestPriorityIndex();

// --- The computer player's moves --------------------------------------------------------------------
// The seat on turn plays the engine's choice (its first playable card should the choice not lie
// in its hand).
void PlayChosenCard(int seat);
// A card picked at random from the pile.
void TakeRandomCard(int pile);
// The move hook's entry: a card (b its slot) about to be played by the seat on turn during the card
// play (phase 4) of a running game is recorded; every other move is not.
void TrumpAIOnMove(int kind, int b);

#endif
