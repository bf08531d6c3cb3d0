/*
 * Supplies a complete small trick game that the controller runs through its normal entries, with
 * its state in the one TTestGame object. InstallTestGame resets that object and plugs the
 * callbacks into a slot. NewGameEntry deals and sets state 1, and FrameStepEntry then moves the
 * game on one step per call: ask, check the submitted move, lay the card, ask the next seat. The
 * fourth card of a trick hands over to EndTrick, which finds the winner and, after trick 13, shows
 * the result and parks the game in state 4. A seat's number is also the number of its hand pile.
 */
#include "tests/support/testgame.h"

#include <memory>

#include "core/icardai.h"
#include "framework/qlxrandom.h"

namespace {
constexpr int kTrickPile = 7;
constexpr int kWonPile = 8;
constexpr int kSeats = 4;

// The test game's computer player: answers the round question with a random answer and plays a
// random card of its hand.
class TTestGameAI : public TAbstractCardAIImpl {
public:
    explicit TTestGameAI(uint8_t type) : TAbstractCardAIImpl("Testspiel KI", type) {}
    void Cleanup() override {}
    void MakeMove() override {
        const TPromptRecord& q = cg.gs.prompt;
        if (q.questionOpen && q.answerCount > 0) {
            // The answer codes count from 1 while the random index counts from 0, hence the + 1.
            cg.SubmitMove(mkAnswer, 0, q.codes[Random(q.answerCount) + 1], nullptr, false, false);
            return;
        }
        const TPileRecord& hand = cg.piles[cg.gs.akspieler];
        int live[kPileSlots];
        int n = 0;
        // A played card leaves a slot of rank 0 that the pile still counts, so the choice is made
        // among the occupied slots and not among all up to anzahl.
        for (int i = 1; i <= hand.anzahl; ++i)
            if (hand.k(i).rank != 0) live[n++] = i;
        if (n > 0) cg.SubmitMove(mkPlayCard, 0, live[Random(n)], nullptr, false, false);
    }
};

// Works on the piles' hand lists: both are refreshed from the slots, the last card changes lists,
// and both are written back. EndTrick's loop relies on the write-back lowering the source pile's
// count.
void MoveTopCard(TSpieler& from, TSpieler& to) {
    handsyncfromcards(from);
    handsyncfromcards(to);
    const TKarte k = handdelat(from.hand, from.hand.anz);
    handaddk(to.hand, k);
    handsynctocards(from);
    handsynctocards(to);
}

void NewGameEntry(bool newMatch) {
    TTestGame& g = TestGame();
    if (newMatch)
        for (int s = 1; s <= kSeats; ++s) g.tricks[s] = 0;
    cg.NewRound();
    cg.BuildDeck52();
    TSpieler& stock = TablePile(11);
    for (int p = kTrickPile; p <= kWonPile; ++p) TablePile(p).anzahl = 0;
    // 13 passes over 4 seats hand out all 52 cards, one card to a seat at a time.
    for (int c = 0; c < 13; ++c)
        for (int s = 1; s <= kSeats; ++s) MoveTopCard(stock, TablePile(s));
    for (int s = 1; s <= kSeats; ++s) g.tricks[s] = 0;
    g.state = 1;
    g.cardsInTrick = 0;
    g.tricksPlayed = 0;
    // The opening seat moves on with the round counter: round 4 gives seat 1, round 5 gives seat
    // 2.
    cg.gs.akspieler = cg.gs.roundCounter % kSeats + 1;
    cg.gs.phase = 4;
}

void EndTrick() {
    TTestGame& g = TestGame();
    TSpieler& trick = TablePile(kTrickPile);
    int best = 1;
    for (int i = 2; i <= trick.anzahl; ++i)
        if (TestCardStrength(trick.slot(i).karte) > TestCardStrength(trick.slot(best).karte)) best = i;
    // The card's hi carries the seat that played it.
    const int winner = trick.slot(best).karte.hi;
    while (trick.anzahl > 0) MoveTopCard(trick, TablePile(kWonPile));
    ++g.tricks[winner];
    ++g.tricksPlayed;
    g.cardsInTrick = 0;
    cg.gs.akspieler = winner;
    if (g.tricksPlayed < 13) {
        g.state = 2;
        return;
    }
    // The round is over: the tricks are its points, the seat with the most tricks its winner.
    TGameResult result;
    result.kind = 0;
    result.winner = 1;
    // Only a strictly higher count replaces the winner, so a tie goes to the lowest seat: 4, 4, 3,
    // 2 tricks make seat 1 the winner.
    for (int s = 1; s <= kSeats; ++s) {
        result.scores[s] = g.tricks[s];
        if (g.tricks[s] > g.tricks[result.winner]) result.winner = s;
    }
    result.rowText = "Stiche";
    MenuButtonMode = 2;
    // FrameStepEntry has no case for state 4, so further frames only count steps until a new deal
    // sets state 1.
    g.state = 4;
    cg.ShowRoundResults(result);
}

bool IsMatchOverEntry(const TGameResult&) {
    for (int s = 1; s <= kSeats; ++s)
        if (cg.gs.totals[s] >= TestGame().matchTarget) return true;
    return false;
}

// The local player's match total enters the first list of the game's slot.
std::string HighscoreEntryEntry() {
    const int place = InsertHighscore(TestGame().slot, 1, cg.gs.relScores[1], false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

void FrameStepEntry(TGameState& gs) {
    TTestGame& g = TestGame();
    ++g.steps;
    switch (g.state) {
        case 1:
            cg.ShowPrompt(37);
            g.state = 5;
            break;
        case 5:
            // The round question was answered; the first card follows.
            if (gs.move.kind != mkAnswer) {
                g.state = 1;
                break;
            }
            // A valid answer leads to the card prompt within the same call, without a frame in
            // between.
            [[fallthrough]];
        case 2:
            cg.ShowPrompt(58);
            g.state = 3;
            break;
        case 3: {
            if (gs.move.kind != mkPlayCard) {
                g.state = 2;
                break;
            }
            const int seat = gs.akspieler;
            TSpieler& hand = TablePile(seat);
            const int slot = gs.move.b;
            // The submitted slot must lie within the hand and still hold a card; otherwise the
            // same seat is asked again.
            if (slot < 1 || slot > hand.anzahl || hand.slot(slot).karte.rank == 0) {
                g.state = 2;
                break;
            }
            TKarte k = hand.slot(slot).karte;
            k.hi = static_cast<uint16_t>(seat);
            TSpieler& trick = TablePile(kTrickPile);
            trick.slot(trick.anzahl + 1).karte = k;
            ++trick.anzahl;
            // The card leaves the hand in flight: its slot is emptied when the flight ends.
            hand.slot(slot).karte.rank = 0;
            gs.removal = {3, static_cast<int16_t>(seat), static_cast<int16_t>(slot)};
            // The move is used up here, so that state 3 cannot take it for the next seat's card.
            gs.move.kind = mkNone;
            if (++g.cardsInTrick == kSeats)
                EndTrick();
            else {
                gs.akspieler = seat % kSeats + 1;
                g.state = 2;
            }
            break;
        }
        default:
            break;
    }
}
}  // namespace

TTestGame& TestGame() {
    static TTestGame game;
    return game;
}

int TestCardStrength(TKarte card) {
    static const int kRankValue[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 0};
    const int r = card.rank < 15 ? kRankValue[card.rank] : 0;
    // Four steps per rank leave room for the suit as tie-breaker, suit 1 being the strongest. Rank
    // 9 of suit 1 gives 2 * 4 + 3 = 11, still below rank 10 of suit 4 with 3 * 4 + 0 = 12.
    return r * 4 + (4 - card.suit);
}

void InstallTestGame(int slot) {
    TTestGame& g = TestGame();
    g = TTestGame();
    g.slot = slot;
    TGameEntries& e = GameEntries(slot);
    e = TGameEntries();
    e.Prepare = [](bool) { cg.NewGame(); };
    e.NewGame = NewGameEntry;
    e.FrameStep = FrameStepEntry;
    e.ResultText = [](const TGameResult& r) { return cg.GetResultMessage(r); };
    e.IsMatchOver = IsMatchOverEntry;
    e.MatchInfoText = [](const TGameResult&) { return "Runde " + std::to_string(cg.gs.roundCounter); };
    e.HighscoreEntry = HighscoreEntryEntry;
    TTableHooks& h = TableHooks(slot);
    h = TTableHooks();
    h.CardSelectable = [](const TCardSlot& s) { return s.karte.rank != 0; };
    // The slot is captured by value because the factory is called after this function has
    // returned.
    CardAIFactory(slot).create = [slot] { return std::make_unique<TTestGameAI>(static_cast<uint8_t>(slot)); };
    CardAIFactory(slot).seatCount = 0;
    GameNames().internal[slot] = "testgame";
}

// Finds the computer-player factory through the slot InstallTestGame stored, so it undoes the
// latest installation.
void RemoveTestGame() {
    ClearGameSlots();
    CardAIFactory(TestGame().slot) = TCardAIFactory();
    CleanupCardAIs();
    GameNames().Reset();
}
