// Hearts for four seats: 13 cards each, three cards passed before every round but every fourth
// (to the next seat, the previous one, across, then none), tricks that must follow suit, one point
// for every heart and 13 for the queen of spades. A seat that takes every point ("Durchmarsch")
// scores nothing and the others 26; with the option on, a seat that takes every card ("Sonne")
// scores nothing and the others 52. The lowest match total wins.
//
// Piles: 1 to 4 the hands, 7 to 10 each seat's trick pile (seat + 6; while passing it holds the
// three cards the seat gives away), 11 the stock, 12 the current trick.
#ifndef ZZ_GAMES_FAMILY_HEARTS_H
#define ZZ_GAMES_FAMILY_HEARTS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/icardai.h"
#include "games/family/family.h"

struct TGameResult;
struct TGameState;
struct TCardSlot;

// The turn modes of Hearts' step, besides the shared ones.
enum : int32_t {
    htPass = 0,
    htAskCard = 4,
    htCardPlayed = 8,
    htCollect = 5,
    htLastTrick = 7,
    htPassToPile = 9,  // the passed cards go on from the middle to the seat's pass pile
};
// The step: while the cards are passed it counts the seats that have passed (the seats' cards go
// to their receivers one step after the last); once the tricks are played it stays at hsTricks.
enum : int32_t { hsTricks = 1 };
constexpr int kHeartsPromptPass = 116;
constexpr int kHeartsPromptPlay = 117;
constexpr int kHeartsPassLeft = 114, kHeartsPassRight = 115, kHeartsPassAcross = 116;
constexpr int kHeartsMiddle = 12;
constexpr int kHeartsSeats = 4;

struct THeartsState {
    TFamilyOptions opt;
    int32_t schieberichtung = -1;  // "pass direction": -1 to seat + 1, 1 to seat - 1, 2 across
    THand schiebehand;             // "pass hand": the three cards the seat on turn gives away
    THand waehlhand;               // "choice hand": the cards the seat on turn may choose now
    THand zughand;                 // "move hand": the hand of the seat on turn as it was asked to play
    THand herzstich;               // "hearts trick": the trick in play order, hi = the seat
    int32_t herzstichpos = 1;      // the place of the next card in the trick, 1 the lead
    int32_t stichsieger = 0;       // "trick winner"
    int32_t stichzahl = 0;         // "trick count" of the round
    uint8_t sonneoption = 0;       // "sun option": taking every card scores as a Sonne
    uint8_t herzgebrochen = 0;     // "hearts broken"
    int32_t sonnespieler = 0;      // the seat that took every card
    int32_t durchmarschspieler = 0;  // the seat that took every point without every card
    int32_t phaseCounter = 0;
    int32_t passer = 0;  // the seat whose passed cards lie in the middle
    std::string passHint;  // the hint line of the pass prompt, empty when three cards are chosen
    int32_t lastPrompt = 0;  // the prompt the step showed last, shown again after an answer it cannot use
};
THeartsState& HeartsSt();

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t HeartsStateBytes();
std::vector<uint8_t> EncodeHeartsState(const THeartsState& s);
bool DecodeHeartsState(const std::vector<uint8_t>& bytes, THeartsState& out, std::string& why);

void HeartsFillOrderTables();
int HeartsCardPoints(TKarte c);
int HeartsPilePoints(int pile);
// The cards of `hand` a seat may play: leading (no led card) or following `led`; broken: hearts
// were played; firstTrick: the seat still holds 13 cards.
THand HeartsLegalFrom(const THand& hand, TKarte led, bool broken);
// The legal cards of a seat (0: the seat on turn) at a trick place (0: the current one).
void HeartsLegalCards(int seat, int position, THand& out);
bool HeartsFollows(TKarte card, TKarte led);
TKarte HeartsLedCard();
int HeartsTrickWinner();
int HeartsPassReceiver(int seat);
int HeartsSonneSeat();
int HeartsDurchmarschSeat();
int HeartsRoundScore(int seat);
std::string HeartsScoreText(int seat);
THand HeartsCollectSelected();
// After every change of seat 1's selection while it passes, and when the pass prompt opens: the
// pass hand collected, the pass button enabled only with three cards and the hint line shown until
// then.
void HeartsUpdatePassPrompt();
// The hover handler's part while seat 1 passes: the raised cards into the pass hand and the
// controller's submitted card set, where the pass button's answer finds them.
void HeartsCopyPassSelection();
bool HeartsRoundMod4Is(int n);

// --- Computer players ---------------------------------------------------------------------------
// Cards of the unit's own value: rank value + 10 x suit value.
int HeartsKey(TKarte c);
bool HeartsSpadeOrder(TKarte p, TKarte q);
bool HeartsDiscardOrder(TKarte p, TKarte q);

class THeartsAIPlayer : public TAIPlayer {
public:
    explicit THeartsAIPlayer(int32_t seat);
    std::string ClassText() const override { return "THeartsAIPlayer (rookie)"; }
    // The 1-based hand position of the card to play.
    virtual int ChooseCard();
    // Appends the three cards to pass to the pass hand.
    void ChoosePass(THand& pass) const;

protected:
    std::vector<TKarte> LegalList() const;  // hi = the hand position
};

class THeartsProAIPlayer : public THeartsAIPlayer {
public:
    explicit THeartsProAIPlayer(int32_t seat) : THeartsAIPlayer(seat) {}
    std::string ClassText() const override { return "THeartsProAIPlayer (normal)"; }
    int ChooseCard() override;
};

struct THeartsSimulationJob;

class THeartsUltraProAIPlayer : public THeartsProAIPlayer {
public:
    explicit THeartsUltraProAIPlayer(int32_t seat) : THeartsProAIPlayer(seat) {}
    std::string ClassText() const override { return "THeartsUltraProAIPlayer (pro)"; }
    // The whole decision at once, on the calling thread.
    int ChooseCard() override;
    // So that a decision never holds up a frame, the candidate leads are simulated on the
    // computer-player worker when the program has one (else one candidate per call): the hand
    // position to play once every candidate is done, else 0.
    int ChooseCardStep();
    // The simulated tricks of the last decision, per candidate.
    std::vector<long> tricksPerCandidate;

private:
    int Candidate(int i, long tricks, long score);
    THand candidates_;  // the legal leads of the decision under way, hi = the hand position
    int next_ = 0;      // candidates simulated so far
    int bestK_ = -1;
    long bestScore_ = 0;
    bool here_ = false;  // ChooseCard: no worker
    std::shared_ptr<THeartsSimulationJob> job_;  // the simulation out on the worker
};

// Plays out the rest of the round from a lead: every seat plays its first card of the led suit
// (or its first card), the winner leads each of its cards in turn below. Adds the points taken to
// the totals (seats 1..4) and counts the tricks.
void HeartsSimulateTrick(std::vector<TKarte> lists[5], int leader, int lead, long& tricks, long totals[5]);

class THeartsAIImpl : public TAbstractCardAIImpl {
public:
    THeartsAIImpl();
    void Cleanup() override;
    void karte_bewegt(int32_t, int32_t, int32_t) override {}
    bool SaveState(const std::string&) override { return true; }
    bool LoadState(const std::string&) override { return true; }
    void MakeMove() override;
    THeartsAIPlayer* Player(int seat);

private:
    std::vector<std::unique_ptr<THeartsAIPlayer>> players_;
    std::vector<int> levels_;
};
std::unique_ptr<TAbstractCardAIImpl> CreateHeartsAI();

namespace hearts {
void ReadOptions();
void NewGame(bool newMatch);
void Prepare(bool flag);
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
bool HandFaceUp(int seat);
bool CardSelectable(const TCardSlot& slot);
void ShowTurnMarker();
void Register();
// The random move's pass: while the seat on turn is to choose cards to pass, it passes the first three
// of its hand and answers; false when no pass is asked.
bool RandomPass();
}  // namespace hearts

#endif
