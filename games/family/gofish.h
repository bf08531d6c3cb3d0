// Go Fish for two to six seats: the seat on turn raises a card and asks another seat for its
// rank; the asked seat hands over every card of that rank or sends the asker fishing at the stock.
// Four cards of a rank (two with pairs) make a book, laid out before the seat. Receiving cards or
// laying a book keeps the turn; a fished card that makes no book passes it. The round scores each
// seat's books.
//
// Piles: 1 to 6 the hands, 11 the stock, 12 the transfer pile the handed cards pass through,
// 14 + seat each seat's book pile.
#ifndef ZZ_GAMES_FAMILY_GOFISH_H
#define ZZ_GAMES_FAMILY_GOFISH_H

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

// The turn modes of Go Fish's step.
enum : int32_t { gfAct = 2, gfOpenQuestion = 4, gfCarryOut = 8 };
// The steps of carrying out a question: the asked seat answers, hands its cards over or the asker
// draws, then every book the asker holds is named and laid out before the turn goes on.
enum : int32_t {
    gsAnswer = 10,       // the asked seat says whether it holds the rank
    gsGiveCards = 11,    // its cards of the rank go to the transfer pile
    gsDraw = 12,         // "go fish": the asker draws from the stock
    gsTakeCards = 13,    // the given cards go from the transfer pile into the asker's hand
    gsNameBook = 14,     // a book found: its rank is spoken
    gsLayBook = 15,      // the book's cards go to the transfer pile
    gsLookForBook = 16,  // the asker's hand is searched for a book
    gsTurnDone = 17,     // no book left: the turn goes on or passes
    gsBookToPile = 18,   // the book goes from the transfer pile onto the seat's books
};
constexpr int kGoFishPromptAsk = 118;
constexpr int kGoFishPromptNone = 119;  // the asked seat holds no such card: "Go fish!"
constexpr int kGoFishPromptGive = 120;
constexpr int kGoFishPromptDraw = 121;
constexpr int kGoFishPromptGiveSeat1 = 123;
constexpr int kGoFishPromptDrawSeat1 = 124;
constexpr int kGoFishTransfer = 12;

struct TGoFishState {
    TFamilyOptions opt;
    int32_t cardsPerHand = 7;
    uint8_t pairs = 0;       // lay pairs instead of fours
    uint8_t spreadDraw = 0;  // kept with the options; no rule reads it
    int32_t bookSize = 4;
    // A seat without cards: draws this many (0 none); endFlag ends the round instead.
    int32_t drawCount = 0;
    uint8_t endFlag = 0;
    int32_t askedSeat = 0;
    int32_t askedRank = 0;
    int32_t asker = 0;
    THand givenCards;  // the cards seat 1 had raised when it chose the seat
    THand bookHand;    // the book being laid, each card with its hand position
    int32_t bookRank = 0;
    // 1 after a draw from the stock (the turn passes), 2 after cards were received or a book laid.
    int32_t continueFlag = 0;
    int32_t phaseCounter = 0;
    int32_t lastPrompt = 0;  // the prompt the step showed last, shown again after an answer it cannot use
    // Per seat 1..6 the ask counter of a strong computer player, which lives in the computer
    // player: copied here when the game is saved and given back to it when a save is loaded.
    int32_t askCounters[7] = {};
};
TGoFishState& GoFishSt();

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t GoFishStateBytes();
std::vector<uint8_t> EncodeGoFishState(const TGoFishState& s);
bool DecodeGoFishState(const std::vector<uint8_t>& bytes, TGoFishState& out, std::string& why);

// The option limits: six seats cannot hold nine cards each from 52.
int GoFishCardsForPlayers(int cards, int players);
void GoFishSetCardOrder();
int GoFishBookPile(int seat);
// The books of a seat (or of a book pile, 15 to 20).
int GoFishBookCount(int seat);
int GoFishSeatAfter(int n);
// Raised cards in the hand of the seat on turn: the shell raises one at a time.
int GoFishSelectedCount();
bool GoFishRaised(const TCardSlot& slot);
// Looks for a book in the hand of the seat on turn; fills the book hand and answers its rank (0:
// none).
int GoFishFindBook();
bool GoFishSeatHoldsRank(int seat, int rank);
// A seat the seat on turn may ask: another seat that holds cards.
bool GoFishMayAsk(int seat);
// The next seat after `seat` (in seat order) that the seat on turn may ask; 0 when none.
int GoFishNextAskable(int seat);
// The seat's cards of the rank moved to the hand's end, the others keeping their order.
void GoFishRankToHandEnd(int seat, int rank);
void GoFishTableLayout();

// --- Computer players ---------------------------------------------------------------------------
constexpr int kGoFishMemorySeats = 7;
constexpr int kGoFishMemoryRanks = 13;
constexpr int kGoFishNeverAgain = -100000;
// Every memory count stays within this of zero, in play and in a loaded memory, so that the sums
// the players form with it cannot overflow.
constexpr int32_t kGoFishMemoryBound = 1000000;
constexpr size_t kGoFishMemoryBytes = kGoFishMemorySeats * kGoFishMemoryRanks * 4;

// What the computer seats believe each seat holds, per seat 1..7 and rank 1..13.
struct TGoFishMemory {
    int32_t v[kGoFishMemorySeats][kGoFishMemoryRanks] = {};
    int32_t& at(int seat, int rank) { return v[seat - 1][rank - 1]; }
    int32_t at(int seat, int rank) const { return v[seat - 1][rank - 1]; }
};

class TFishPlayer : public TAIPlayer {
public:
    TFishPlayer(int32_t seat, bool normal);
    std::string ClassText() const override;
    // Chooses a seat and a rank and answers the prompt waiting.
    virtual void Ask(const TGoFishMemory& memory);
    // Answers the prompt waiting with the choice made: the seat first, then a card of the rank.
    void Submit();
    bool Normal() const { return normal_; }
    // The choice of the last Ask (seat, rank) and the picks it made, for the tests.
    int chosenSeat = 0, chosenRank = 0, picks = 0;

    void Choose(const TGoFishMemory& memory);
    int RankCardPos(int rank) const;

private:
    bool normal_;
};

class TFishProPlayer : public TFishPlayer {
public:
    explicit TFishProPlayer(int32_t seat);
    std::string ClassText() const override;
    void Ask(const TGoFishMemory& memory) override;
    int32_t askCounter = 0;
    // For every seat and rank: 1 when the seat holds such a card, else never-again.
    static TGoFishMemory TrueHoldings();
};

class TGoFishAI : public TAbstractCardAIImpl {
public:
    TGoFishAI();
    void Cleanup() override;
    void karte_bewegt(int32_t a, int32_t b, int32_t card) override;
    // The memory as one 364-byte record, written through a temporary file; false on any failure,
    // the old file then stays.
    bool SaveState(const std::string& fileName) override;
    bool LoadState(const std::string& fileName) override;
    void MakeMove() override;

    TGoFishMemory memory;
    TFishPlayer* Player(int seat);

private:
    void ResetMemory();
    void AddMemory(int seat, int rank, int amount);
    std::vector<std::unique_ptr<TFishPlayer>> players_;
    std::vector<int> levels_;
};
std::unique_ptr<TAbstractCardAIImpl> CreateGoFishAI();
// The strong players' ask counters between the computer player and GoFishSt().askCounters.
void GoFishKeepAskCounters();
void GoFishGiveAskCounters();
std::string GoFishRankName(int rank);

namespace gofish {
void ReadOptions();
void OptionsDialogSetup();
void NewGame(bool newMatch);
void Prepare(bool flag);
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
bool CardSelectable(const TCardSlot& slot);
void ShowTurnMarker();
void Register();
}  // namespace gofish

#endif
