// Blackjack's rules around the round: values, comparison, payout, bets, seats and their saved form.
#include "games/casino/blackjack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/controller.h"
#include "core/actionpanel.h"
#include "core/ctlservices.h"
#include "core/deck.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/moveslots.h"
#include "core/outsidehooks.h"
#include "core/recordio.h"
#include "core/savegame.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack_local.h"
#include "games/casino/blackjackki.h"
#include "games/casino/casinodialog.h"
#include "games/casino/chipmoney.h"
#include "platform/encoding.h"
#include "games/casino/chips.h"
#include "table/glu.h"

namespace {
using blackjack_local::Frag;
using blackjack_local::Variant;
using blackjack_local::Work;

// Gives 0 for a seat number outside 1 to kBlackjackMaxSeats, so callers such as BlackjackClampBet
// can pass cg.gs.akspieler unchecked; with no valid seat to act, the stack simply counts as empty.
int Stack(int seat) {
    return seat >= 1 && seat <= kBlackjackMaxSeats ? ChipStackTotal(seat) : 0;
}

// --- The saved form ---------------------------------------------------------------------------------
void WriteSeat(TRecordWriter& w, const TBlackjackSeat& s) {
    // ReadSeat takes the fields back in this same order and with these same widths. A field added,
    // dropped or moved here must change there too, or the values after it are read from the wrong
    // bytes.
    w.U8(s.state);
    w.I32(s.bet);
    w.U8(s.doubled);
    w.I32(s.result);
    w.I32(s.amount);
    w.I32(s.finalStack);
    w.I32(s.place);
}

void ReadSeat(TRecordReader& r, TBlackjackSeat& s) {
    s.state = r.U8();
    r.Range(s.state, bsOut, bsDone, "seat state");
    s.bet = r.I32();
    r.Range(s.bet, 0, INT32_MAX, "bet");
    s.doubled = r.U8();
    r.Range(s.doubled, 0, 1, "doubled flag");
    s.result = r.I32();
    r.Range(s.result, -1, 1, "result");
    // The amount has no range check because it is signed: a seat lost without a comparison holds
    // minus its bet, and the dealer's seat holds minus the sum of the players' amounts.
    s.amount = r.I32();
    s.finalStack = r.I32();
    r.Range(s.finalStack, 0, INT32_MAX, "final stack");
    s.place = r.I32();
    r.Range(s.place, 0, kBlackjackMaxSeats, "place");
}

// The record must come out equally long whatever the state holds, because BlackjackStateBytes
// measures it once on a default state and DecodeBlackjackState expects that length. ReadState
// mirrors the order of the writes step by step.
void WriteState(TRecordWriter& w, const TBlackjackState& s) {
    const TBlackjackSettings& o = s.opt;
    for (int32_t v : {o.roundsLimit, o.startCapital, o.minBet, o.maxBet})
        w.I32(v);
    for (uint8_t v : {o.dealerSecondOpen, o.playersSecondOpen, o.hitSoft17, o.twoAcesDouble, o.doubling, o.newShoe})
        w.U8(v);
    w.I32(o.decks);
    w.I32(o.dealerChange);
    // Seats count from 1, so element 0 of both arrays is left out of the record. Both copies are
    // written because a game may be saved while the work seats differ from the saved ones.
    for (int i = 1; i <= kBlackjackMaxSeats; ++i)
        WriteSeat(w, s.saved[i]);
    for (int i = 1; i <= kBlackjackMaxSeats; ++i)
        WriteSeat(w, s.work[i]);
    for (const auto& row : s.revealed)
        for (uint8_t v : row)
            w.U8(v);
    for (int32_t v : {s.currency, s.proposedBet, s.dealer, s.dealerFinal})
        w.I32(v);
    w.U8(s.collect);
    for (int32_t v : {s.lastBet, s.blackjackSeat, s.roundsWithoutBlackjack, s.speechSeat})
        w.I32(v);
    w.Str(s.speech, kBlackjackSpeechLength);
    for (uint8_t v : {s.variant, s.shoeKept, s.changeFlag})
        w.U8(v);
    w.I32(s.usedCards);
    w.I32(s.savedStep);
    // The computer players' memory; the seen list in a field of fixed length, rank and suit a card.
    const TBlackjackAIMemory& m = s.ai;
    for (int32_t v : {m.runningCount, m.seenCount, m.shoeSize})
        w.I32(v);
    // The count goes before the cards so that the reader can tell them from the padding. With 3
    // cards seen, entries 0 to 2 are real and the rest are default cards; a list longer than
    // kBlackjackSeenMax loses its tail.
    const int n = std::min<int>(static_cast<int>(m.seen.size()), kBlackjackSeenMax);
    w.I32(n);
    for (int i = 0; i < kBlackjackSeenMax; ++i) {
        const TKarte k = i < n ? m.seen[static_cast<size_t>(i)] : TKarte{};
        w.U8(k.rank);
        w.U8(k.suit);
    }
    for (uint8_t v : m.style)
        w.U8(v);
    for (uint8_t v : m.allowance)
        w.U8(v);
}

// Each group of values is read first and checked afterwards, in the order WriteState wrote it.
// Some bounds come from values read earlier, so those must have passed their own check first.
void ReadState(TRecordReader& r, TBlackjackState& s) {
    TBlackjackSettings& o = s.opt;
    for (int32_t* v : {&o.roundsLimit, &o.startCapital, &o.minBet, &o.maxBet})
        *v = r.I32();
    r.Range(o.roundsLimit, 1, kBlackjackNoRoundsLimit, "rounds limit");
    r.Range(o.startCapital, 1, kBlackjackBrokeAt, "starting capital");
    r.Range(o.minBet, 0, 1000, "minimum bet");
    // The lower bound is the minimum bet checked just above. ReadOptions keeps the same rule by
    // raising the maximum to at least the minimum.
    r.Range(o.maxBet, o.minBet, INT32_MAX, "maximum bet");
    for (uint8_t* v :
         {&o.dealerSecondOpen, &o.playersSecondOpen, &o.hitSoft17, &o.twoAcesDouble, &o.doubling, &o.newShoe}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "setting flag");
    }
    o.decks = r.I32();
    r.Range(o.decks, 1, 3, "deck count");
    o.dealerChange = r.I32();
    // The allowed values are not one continuous range. Anything else goes to a check that only -1
    // could pass, so a value such as 4 is refused in the same way as the other bad fields.
    // ReadOptions picks from the same four values.
    if (o.dealerChange != -1 && o.dealerChange != 3 && o.dealerChange != 5 && o.dealerChange != 10)
        r.Range(o.dealerChange, -1, -1, "dealer change interval");
    for (int i = 1; i <= kBlackjackMaxSeats; ++i)
        ReadSeat(r, s.saved[i]);
    for (int i = 1; i <= kBlackjackMaxSeats; ++i)
        ReadSeat(r, s.work[i]);
    for (auto& row : s.revealed)
        for (uint8_t& v : row) {
            v = r.U8();
            r.Range(v, 0, 1, "revealed flag");
        }
    for (int32_t* v : {&s.currency, &s.proposedBet, &s.dealer, &s.dealerFinal})
        *v = r.I32();
    r.Range(s.currency, 1, 3, "currency");
    r.Range(s.proposedBet, -1, INT32_MAX, "proposed bet");
    r.Range(s.dealer, 0, kBlackjackMaxSeats, "dealer seat");
    r.Range(s.dealerFinal, 0, 200, "dealer's total");
    s.collect = r.U8();
    r.Range(s.collect, 0, 1, "collect flag");
    for (int32_t* v : {&s.lastBet, &s.blackjackSeat, &s.roundsWithoutBlackjack, &s.speechSeat})
        *v = r.I32();
    r.Range(s.lastBet, -1, INT32_MAX, "last bet");
    r.Range(s.blackjackSeat, 0, kBlackjackMaxSeats, "blackjack seat");
    r.Range(s.roundsWithoutBlackjack, 0, INT32_MAX, "rounds without a blackjack");
    r.Range(s.speechSeat, 0, kBlackjackMaxSeats, "speaking seat");
    s.speech = r.Str(kBlackjackSpeechLength);
    for (uint8_t* v : {&s.variant, &s.shoeKept, &s.changeFlag}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "flag");
    }
    s.usedCards = r.I32();
    r.Range(s.usedCards, 0, kPileSlots, "used cards");
    s.savedStep = r.I32();
    TBlackjackAIMemory& m = s.ai;
    for (int32_t* v : {&m.runningCount, &m.seenCount, &m.shoeSize})
        *v = r.I32();
    // Three decks of 52 make 156 cards, the largest shoe BlackjackBuildShoe can ask for; 0 is
    // allowed because a state may be saved before any shoe was counted.
    r.Range(m.shoeSize, 0, 3 * 52, "shoe size");
    r.Range(m.seenCount, 0, INT32_MAX, "cards seen");
    // The count may lie no further from zero than the number of cards seen: after 10 cards, from
    // -10 to 10. The check of seenCount must come first, since a negative number there would turn
    // the two bounds round.
    r.Range(m.runningCount, -m.seenCount, m.seenCount, "running count");
    const int32_t n = r.I32();
    r.Range(n, 0, kBlackjackSeenMax, "seen list");
    m.seen.clear();
    // All kBlackjackSeenMax entries are read even when n is smaller, otherwise the styles and
    // allowances that follow would be taken from the padding. Only the first n entries are judged
    // and kept.
    for (int i = 0; i < kBlackjackSeenMax; ++i) {
        TKarte k;
        k.rank = r.U8();
        k.suit = r.U8();
        if (i < n) {
            // A rank beyond rkSix is refused here even where kvalid would accept the card. Padding
            // entries do not get this far.
            if (!kvalid(k) || k.rank > rkSix)
                r.Fail("an impossible card in the seen list");
            m.seen.push_back(k);
        }
    }
    for (uint8_t& v : m.style) {
        v = r.U8();
        r.Range(v, bjStrictly, bjIncreasingly, "betting style");
    }
    for (uint8_t& v : m.allowance) {
        v = r.U8();
        r.Range(v, 0, 3, "zero-bet allowance");
    }
}
}  // namespace

// The one state of the game, made on the first call and kept until the program ends. Nearly
// everything here reads or changes it through this reference, so a change made in one function is
// seen at once by the others.
TBlackjackState& BlackjackSt() {
    static TBlackjackState s;
    return s;
}

size_t BlackjackStateBytes() {
    // The size is found by writing a default state, not kept as a number by hand, so a field added
    // to WriteState changes it by itself. It is worked out once and then reused.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, TBlackjackState()); });
    return n;
}

std::vector<uint8_t> EncodeBlackjackState(const TBlackjackState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeBlackjackState(const std::vector<uint8_t>& bytes, TBlackjackState& out, std::string& why) {
    return ReadStateRecord(bytes, BlackjackStateBytes(), "Blackjack", ReadState, out, why);
}

// --- Card and hand values ------------------------------------------------------------------------
std::vector<TKarte> BlackjackSeatCards(int seat) {
    // A negative seat number means the same pile as its positive one. A number outside the table's
    // seats gives an empty list, which the value and blackjack functions below then judge as a
    // hand without cards.
    seat = std::abs(seat);
    std::vector<TKarte> cards;
    if (seat < 1 || seat > kBlackjackMaxSeats)
        return cards;
    const TSpieler& p = TablePile(seat);
    // Pile slots count from 1, and the list keeps their order, so slot 2, the card that may lie
    // hidden, becomes element 1.
    for (int i = 1; i <= p.anzahl; ++i)
        cards.push_back(p.slot(i).karte);
    return cards;
}

// Counts every card of the pile, the hidden one too. Code that shows the value must therefore
// decide for itself whether the players may know it yet.
int BlackjackHandValue(int seat, int mode) {
    return BlackjackCardsValue(BlackjackSeatCards(seat), mode, Variant());
}

bool BlackjackHasBlackjack(int seat) {
    return BlackjackCardsBlackjack(BlackjackSeatCards(seat), Variant());
}

bool BlackjackTwoAces(int seat) {
    return BlackjackCardsTwoAces(BlackjackSeatCards(seat), Variant());
}

bool BlackjackIsSoft17(int seat) {
    return BlackjackCardsSoft17(BlackjackSeatCards(seat));
}

// --- Bets and seats --------------------------------------------------------------------------------
int BlackjackClampBet(int amount) {
    const TBlackjackSettings& o = BlackjackSt().opt;
    return BlackjackClampBetTo(amount, o.minBet, o.maxBet, Stack(cg.gs.akspieler));
}

bool BlackjackCanDouble() {
    const int seat = cg.gs.akspieler;
    // The seat is checked before Work and TablePile are asked for it, because akspieler need not
    // name a seat of the table at all times.
    if (seat < 1 || seat > kBlackjackMaxSeats)
        return false;
    return BlackjackCanDoubleWith(BlackjackSt().opt, Variant(), Stack(seat), Work(seat).bet, TablePile(seat).anzahl);
}

// The count is held between 1 and kBlackjackMaxSeats, so that loops from 1 to this number stay
// within the seat arrays whatever SeatCount holds.
int BlackjackPlayerCount() {
    return std::clamp<int>(SeatCount, 1, kBlackjackMaxSeats);
}

int BlackjackDealerSeat() {
    return BlackjackSt().dealer;
}

// Asks the saved seats, not the work seats. A seat changed only in the working copy still counts
// as it did until the copies are brought together.
bool BlackjackSeatActive(int seat) {
    return seat >= 1 && seat <= BlackjackPlayerCount() && BlackjackSt().saved[seat].state != bsOut;
}

int BlackjackActiveSeatCount() {
    int n = 0;
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        n += BlackjackSeatActive(s);
    return n;
}

// Starts from the active seats and takes off, from seat 2 on, the dealer and each seat that cannot
// pay the minimum bet. Seat 1 gets no such test. With five active seats, the dealer on 3 and seat
// 4 holding 2 where the minimum is 5, the answer is 5 - 1 - 1 = 3. The activity test keeps a seat
// that is already out from being taken off twice.
int BlackjackPlayersLeft() {
    const int n = BlackjackPlayerCount();
    int left = BlackjackActiveSeatCount();
    for (int s = 2; s <= n; ++s)
        if (BlackjackSeatActive(s) && (s == BlackjackDealerSeat() || Stack(s) < BlackjackSt().opt.minBet))
            --left;
    return left;
}

// Only a seat still in bsPlaying holds the round up. Seats that are out count as done, and the
// dealer is left aside because it plays after this answer turns true or has no bet to settle.
bool BlackjackAllPlayersDone() {
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        if (s != BlackjackDealerSeat() && Work(s).state == bsPlaying)
            return false;
    return true;
}

namespace {
// Seats that are out are passed over only while cards are dealt, hands are played or bets are
// taken. In the other phases a step goes to the plain neighbour, whether it is still in or not.
bool SkipsOut() {
    return cg.gs.phase == bpDeal || cg.gs.phase == bpPlay || cg.gs.phase == bpBets;
}
// Walks round the table in direction dir and wraps at both ends: with five seats, 5 steps on to 1,
// and 1 steps back to 5. At most n steps are taken, so the loop ends even when every seat is out,
// and then gives the starting seat again. The dealer's seat is not skipped.
int StepSeat(int seat, int dir) {
    const int n = BlackjackPlayerCount();
    for (int i = 0; i < n; ++i) {
        seat += dir;
        if (seat > n)
            seat = 1;
        if (seat < 1)
            seat = n;
        if (!SkipsOut() || Work(seat).state != bsOut)
            return seat;
    }
    return seat;
}
}  // namespace

int BlackjackNextSeatFrom(int seat) {
    return StepSeat(seat, 1);
}

int BlackjackPrevSeatFrom(int seat) {
    return StepSeat(seat, -1);
}

int BlackjackNextSeat() {
    return BlackjackNextSeatFrom(cg.gs.akspieler);
}

int BlackjackPrevSeat() {
    return BlackjackPrevSeatFrom(cg.gs.akspieler);
}

// The weakest level among seats 2 to n, each held between 1 and 3, so levels 3, 2 and 3 give 2.
// The dealer and seats already out count as well, so the answer does not shift as players drop
// out. A table without such seats gives 3.
int BlackjackLowestAILevel() {
    const int n = BlackjackPlayerCount();
    if (n < 2)
        return 3;
    int level = 3;
    for (int s = 2; s <= n; ++s)
        level = std::min<int>(level, std::clamp<int>(cg.gs.setup[s].level, 1, 3));
    return level;
}

bool BlackjackPlayerBreaksBank() {
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        if (s != BlackjackDealerSeat() && BlackjackBreaksBank(Stack(s)))
            return true;
    return false;
}

// More than a question: when a player's stack breaks the bank, the bank's five chip piles are
// emptied at once, without any flight of chips. The answer rests on the players' stacks and not on
// the bank, so asking again gives the same result.
bool BlackjackDealerBroke() {
    if (!BlackjackPlayerBreaksBank())
        return false;
    for (int t = 0; t <= 4; ++t)
        ChipPile(kBlackjackBank, t).count = 0;
    return true;
}

// Seats that fall below the minimum bet together share one place, so the first pass must count
// them all before the second hands the place out. With recordOnly the seats get their place but
// stay in; a later call with false still finds them and takes them out.
void BlackjackRankEliminated(bool recordOnly) {
    TBlackjackState& st = BlackjackSt();
    const int n = BlackjackPlayerCount();
    const int minBet = st.opt.minBet;
    // Players only: the dealer holds no chips of its own and plays on whatever its stack.
    int active = 0, below = 0;
    for (int s = 1; s <= n; ++s) {
        if (s == st.dealer || st.saved[s].state == bsOut)
            continue;
        ++active;
        below += Stack(s) < minBet;
    }
    const int place = BlackjackEliminationPlace(active, below);
    for (int s = 1; s <= n; ++s) {
        if (s == st.dealer || st.saved[s].state == bsOut || Stack(s) >= minBet)
            continue;
        // The place goes into both copies, so that neither BlackjackSeatsToWork nor
        // BlackjackWorkToSeats can bring back the old one.
        st.saved[s].place = st.work[s].place = place;
        if (!recordOnly) {
            // The round's fields go; the place and the final stack stay for the standings.
            for (TBlackjackSeat* r : {&st.saved[s], &st.work[s]}) {
                *r = TBlackjackSeat{bsOut, 0, 0, 0, 0, r->finalStack, place};
            }
        }
    }
}

// The final stacks are stored before any of the returns, because the high score and the check of a
// saved game read them whichever way the match ends or goes on. The bank is asked last, since
// BlackjackDealerBroke empties it when the answer is yes.
bool BlackjackMatchOver() {
    TBlackjackState& st = BlackjackSt();
    for (int s = 1; s <= kBlackjackMaxSeats; ++s)
        st.saved[s].finalStack = st.work[s].finalStack = s <= BlackjackPlayerCount() ? Stack(s) : 0;
    if (cg.gs.roundCounter >= st.opt.roundsLimit)
        return true;
    if (Stack(1) < st.opt.minBet)
        return true;
    return BlackjackDealerBroke();
}

void BlackjackStartSeats(bool newMatch) {
    TBlackjackState& st = BlackjackSt();
    const int n = BlackjackPlayerCount();
    if (newMatch) {
        st.roundsWithoutBlackjack = 0;
        st.usedCards = 0;
        st.lastBet = st.opt.minBet;
        // The dealer sits opposite seat 1, in the middle of the numbering: seat 3 at a table of
        // four or five, seat 2 at a table of two. The layout functions work out the same middle
        // again for themselves, so the two must agree.
        st.dealer = n / 2 + 1;
        st.collect = 0;
        st.speechSeat = 0;
        st.speech.clear();
        for (int s = 1; s <= kBlackjackMaxSeats; ++s)
            st.saved[s] = st.work[s] = TBlackjackSeat{s <= n ? bsPlaying : bsOut, 0, 0, 0, 0, 0, 0};
    } else {
        // blackjackSeat still tells of the round just finished, so it must be read before the next
        // line clears it. After 4 rounds without a blackjack, a 0 here makes 5, and any seat
        // number starts again from 0.
        st.roundsWithoutBlackjack = st.blackjackSeat == 0 ? st.roundsWithoutBlackjack + 1 : 0;
        st.blackjackSeat = 0;
        // Seats that can no longer bet must be taken out before the loop below, which puts every
        // seat not marked bsOut back into play.
        BlackjackRankEliminated(false);
    }
    for (int s = 1; s <= kBlackjackMaxSeats; ++s) {
        TBlackjackSeat& w = st.work[s];
        // Only the round's own fields are cleared; the final stack and the place survive. Seats
        // that are out keep everything. The saved copy is then made equal to the working one, so
        // both start the round alike.
        if (w.state != bsOut) {
            w.state = bsPlaying;
            w.bet = 0;
            w.doubled = 0;
            w.result = 0;
            w.amount = 0;
        }
        st.saved[s] = w;
    }
    // Opens no second card by itself: with the marks cleared, only the two settings decide whether
    // it shows.
    for (auto& row : st.revealed)
        std::fill(std::begin(row), std::end(row), uint8_t{0});
}

// Only the proposal changes here. No chip moves and no bet is booked until BlackjackBookBet is
// called.
int BlackjackPressBetButton(int button) {
    TBlackjackState& st = BlackjackSt();
    st.proposedBet = BlackjackProposalAfterButton(st.proposedBet, button, Variant(), st.opt.minBet, st.opt.maxBet,
                                                  Stack(cg.gs.akspieler));
    return st.proposedBet;
}

bool BlackjackBetCanRaise() {
    const TBlackjackSettings& o = BlackjackSt().opt;
    // The ceiling is the lower of the maximum bet and seat 1's stack: with a maximum of 100 and 60
    // in chips, a proposal of 60 cannot go up. Seat 1 is asked directly because the bet controls
    // appear only on its turn.
    return BlackjackSt().proposedBet < std::min(o.maxBet, Stack(1));
}

bool BlackjackBetCanLower() {
    return BlackjackSt().proposedBet > BlackjackSt().opt.minBet;
}

// Overwrites the whole working copy. Changes made to it and not yet carried over by
// BlackjackWorkToSeats are lost.
void BlackjackSeatsToWork() {
    TBlackjackState& st = BlackjackSt();
    std::copy(std::begin(st.saved), std::end(st.saved), std::begin(st.work));
}

void BlackjackWorkToSeats() {
    TBlackjackState& st = BlackjackSt();
    std::copy(std::begin(st.work), std::end(st.work), std::begin(st.saved));
}

// --- The shoe and the comparison -------------------------------------------------------------------
bool BlackjackShoeDue(bool newMatch) {
    const TBlackjackState& st = BlackjackSt();
    return BlackjackShoeDueWith(newMatch, st.opt.newShoe != 0, st.usedCards);
}

// Replaces whatever the shoe still held with the number of decks set, held between 1 and 3. The
// used cards go back to 0 and the computer players' memory is reset to the new size, because what
// they counted belonged to the old shoe.
int BlackjackBuildShoe() {
    TBlackjackState& st = BlackjackSt();
    TSpieler& shoe = TablePile(kBlackjackShoe);
    const int decks = std::clamp<int>(st.opt.decks, 1, 3);
    shoe.anzahl = Variant() ? BuildShoe32(shoe, decks) : BuildShoe52(shoe, decks);
    ShuffleStock(shoe);
    st.usedCards = 0;
    st.shoeKept = 0;
    BlackjackAIReset(shoe.anzahl);
    return shoe.anzahl;
}

// Swaps each face-down second card for a random one without changing what the shoe and the hands
// hold together. Only the card value is copied, so the other data of the slots stays where it was.
void BlackjackExchangeHiddenCards() {
    TSpieler& shoe = TablePile(kBlackjackShoe);
    for (int s = 1; s <= BlackjackPlayerCount(); ++s) {
        TSpieler& p = TablePile(s);
        // The hidden card needs a free slot in the shoe for a moment, so a full shoe leaves the
        // seat as it is. Hands without a second card, or with an open one, have nothing to
        // exchange.
        if (p.anzahl < 2 || BlackjackCardFaceUp(s, 2) || shoe.anzahl >= kPileSlots)
            continue;
        // The hidden card joins the shoe, and one drawn from the whole shoe takes its place.
        shoe.slot(++shoe.anzahl).karte = p.slot(2).karte;
        // The draw includes the card just put in, so a seat may get its own card back. With 100
        // cards in the shoe the hidden one becomes number 101; if 40 is drawn, cards 41 to 101
        // move down one slot and 100 remain.
        const int drawn = 1 + Random(shoe.anzahl);
        p.slot(2).karte = shoe.slot(drawn).karte;
        for (int i = drawn; i < shoe.anzahl; ++i)
            shoe.slot(i).karte = shoe.slot(i + 1).karte;
        --shoe.anzahl;
    }
    // Each exchanged card was added at the end of the shoe, and the shuffle spreads these cards
    // through it again.
    ShuffleStock(shoe);
}

// Stores the result and the amount but moves no chips; BlackjackSettleChips does that from these
// fields when called with compared set. The dealer's total must already stand in dealerFinal.
// Returns the name of the text for a win, a draw or a loss.
std::string BlackjackComparePlayer(int seat) {
    TBlackjackState& st = BlackjackSt();
    TBlackjackSeat& w = Work(seat);
    const std::vector<TKarte> cards = BlackjackSeatCards(seat);
    const TBlackjackOutcome o = BlackjackOutcome(cards, w.bet, st.dealerFinal, BlackjackHasBlackjack(st.dealer),
                                                 Variant(), st.opt.twoAcesDouble != 0);
    w.result = o.result;
    w.amount = o.amount;
    // Any seat number here ends the run of rounds without a blackjack at the next start. When
    // several players have one, the seat compared last remains.
    if (BlackjackCardsBlackjack(cards, Variant()))
        st.blackjackSeat = seat;
    return w.result > 0 ? "f_blackjack_win" : w.result == 0 ? "f_blackjack_unentschieden" : "f_blackjack_lose";
}

// The round's scores add up to zero, because the dealer gets the opposite of the players' sum.
// Players with +10, -20 and +5 come to -5, so the dealer has +5. Its amount is stored in the work
// seat as well.
TGameResult BlackjackRoundScores() {
    TBlackjackState& st = BlackjackSt();
    TGameResult r;
    int sum = 0;
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        if (s != st.dealer) {
            r.scores[s] = st.work[s].amount;
            sum += st.work[s].amount;
        }
    if (st.dealer >= 1 && st.dealer <= kBlackjackMaxSeats) {
        st.work[st.dealer].amount = -sum;
        r.scores[st.dealer] = -sum;
    }
    return r;
}

// --- Chips -------------------------------------------------------------------------------------------
namespace {
// An amount of 0 or less, or a table without a chip queue, adds no move, so callers need not test
// for either.
void Move(int from, int to, int amount, int method) {
    if (amount > 0 && ChipQueue())
        ChipQueue()->AddMove(from, to, amount, 0, method, 1);
}
}  // namespace

// The bet spot of a seat is stack number seat + 8. The amount is added to the bet, not put in its
// place, so booking 20 and then 20 more makes a bet of 40. The bet counts at once, while the chips
// only join the queue.
void BlackjackBookBet(int seat, int amount) {
    if (amount <= 0)
        return;
    Move(seat, seat + 8, amount, 1);
    Work(seat).bet += amount;
}

// Without a comparison the player has lost the whole bet, and the result is written here so that
// BlackjackRoundScores finds it. With compared set, BlackjackComparePlayer must have run for the
// seat first. The dealer has no bet, so its seat is only marked done.
void BlackjackSettleChips(int seat, bool compared) {
    TBlackjackSeat& w = Work(seat);
    if (seat != BlackjackDealerSeat()) {
        if (!compared) {
            w.result = -1;
            w.amount = -w.bet;
        }
        if (w.result < 0) {
            Move(seat + 8, kBlackjackBank, w.bet, smMax);
        } else if (w.result == 0) {
            Move(seat + 8, seat, w.bet, smMax);
        } else {
            // The amount is the win alone, so the stake goes back as a second move. A bet of 20
            // with an amount of 30 adds 50 to the stack.
            Move(kBlackjackBank, seat, w.amount, smMax);
            Move(seat + 8, seat, w.bet, smMax);
        }
    }
    w.state = bsDone;
}

// --- The table -------------------------------------------------------------------------------------
int BlackjackSeatSideOf(int pile, int n) {
    const int middle = n / 2 + 1;
    if (pile == kBlackjackShoe || pile == middle)
        return 0;
    // The distance counts the steps from seat 1 the shorter way round, negative for seats numbered
    // below the dealer. With five seats, seat 2 gives -1, seat 4 gives 2 and seat 5 gives 1. Seat
    // 1 itself gives 0, as the dealer does, so callers must tell these two apart by number.
    const int d = std::min(std::abs(pile - 1), std::abs(pile - (n + 1)));
    return pile < middle ? -d : d;
}

int BlackjackSeatSide(int pile) {
    return BlackjackSeatSideOf(pile, BlackjackPlayerCount());
}

// Spreads the seats on both sides of seat 1, which stands at 95 degrees. The seats next to it are
// pushed out a little further, more so in a narrow window. With five seats m is 6: seat 4 stands
// at 95 + 115 * 2 / 5 = 141, and seat 5 in a narrow window at 123.75. m is at least 2, so the
// divisor cannot be 0.
double BlackjackSeatAngleFor(int pile, int n, bool wide) {
    const int side = BlackjackSeatSideOf(pile, n);
    if (side == 0)
        return 95;
    const int m = n + n % 2;
    const double r = std::abs(side) == 1 ? (wide ? 1.1 : 1.25) : std::abs(side);
    return side < 0 ? 95 - 115 * r / (m - 1) : 95 + 115 * r / (m - 1);
}

float BlackjackSeatAngle(int pile) {
    return static_cast<float>(BlackjackSeatAngleFor(pile, BlackjackPlayerCount(), IsWideAspect()));
}

void BlackjackPileAnchorFor(int pile, int n, bool wide, float anchor[6]) {
    constexpr double kDeg = 3.14159265358979323846 / 180;
    // The shoe has a fixed place that depends on neither the seats nor the window. Only three of
    // its six values are set, and the others keep what the caller's array held.
    if (pile == kBlackjackShoe) {
        anchor[0] = 1000;
        anchor[2] = -1510;
        anchor[5] = -80;
        return;
    }
    anchor[3] = -80;
    anchor[4] = -6;
    anchor[1] = 273;
    // The dealer's angle from the function above would be that of seat 1, so its place is worked
    // out separately, on a smaller arc.
    if (pile == n / 2 + 1) {
        anchor[5] = 0;
        anchor[0] = static_cast<float>(std::cos(97 * kDeg) * 950 + 620 - 60);
        anchor[2] = static_cast<float>(-(std::sin(97 * kDeg) * 1000) - 60);
        return;
    }
    const double a = BlackjackSeatAngleFor(pile, n, wide);
    const double w = wide ? 1100 : 880;
    // The arc's middle lies left of the window's, and the seats left of the dealer turn their
    // cards out towards the edge: they move in, further in a narrow window, so that their hands
    // stay inside it with room for their money plates.
    const double in = pile > n / 2 + 1 ? (wide ? 200 : 250) : 0;
    // Seat 1 comes out at 0 here, since its angle is 95. In a narrow window its other two values
    // are about 428 and -320; the extra 30 applies to this seat alone.
    anchor[5] = static_cast<float>(pile == 1 ? 95 - a : 95 - a - 180);
    anchor[0] = static_cast<float>(std::cos(a * kDeg) * w * 1.07 + 580 - 40 - (pile == 1 ? 30 : 0) + in);
    anchor[2] = static_cast<float>(std::sin(a * kDeg) * 1450 * 1.08 - 1780 - 100);
}

void BlackjackPileLayout(TSpieler& pile) {
    BlackjackPileAnchorFor(std::abs(pile.nummer), BlackjackPlayerCount(), IsWideAspect(), pile.anker);
}

void BlackjackRefreshLayout() {
    // The layout is left alone during the deal and while anything is in flight, so the piles'
    // places do not change under a card on its way.
    if (cg.gameType != gtBlackjack || cg.gs.phase == bpDeal || FlightsInProgress > 0)
        return;
    SetupTableLayout(false);
    // The stacks and bet spots follow their seats' piles, the bank its own place.
    RelayoutChipStacks();
    LayoutAllChipStacks();
}

// --- The cards on the table ------------------------------------------------------------------------
bool BlackjackCardFaceUp(int seat, int index) {
    seat = std::abs(seat);
    if (seat < 1 || seat > BlackjackPlayerCount() || index < 1 || index > 15)
        return false;
    if (index != 2)
        return true;
    const TBlackjackState& st = BlackjackSt();
    const bool open = seat == st.dealer ? st.opt.dealerSecondOpen : st.opt.playersSecondOpen;
    return open || st.revealed[seat - 1][1] != 0;
}

// Searches from the last card down. For a seat at the table with no more than 15 cards the answer
// can only be 2 or 0.
int BlackjackLastHiddenCard(int seat) {
    seat = std::abs(seat);
    if (seat < 1 || seat > kBlackjackMaxSeats)
        return 0;
    for (int i = TablePile(seat).anzahl; i >= 1; --i)
        if (!BlackjackCardFaceUp(seat, i))
            return i;
    return 0;
}

std::string BlackjackHandText(int seat) {
    if (BlackjackHasBlackjack(seat))
        return Frag("f_blackjack_blackjack");
    return std::to_string(BlackjackHandValue(seat, -1)) + Frag("f_dialog_punkte");
}

// --- High scores -----------------------------------------------------------------------------------
int BlackjackHighscoreScore() {
    const int64_t units = BlackjackSt().saved[1].finalStack;
    // A final stack of 400 scores 800 with euro chips and 10000 with the others. The product is
    // made in 64 bits, because a large stack times 25 would overflow an int before the clamp could
    // hold it.
    return static_cast<int>(std::clamp<int64_t>(units * (UseEuroChips() ? 2 : 25), 0, INT32_MAX));
}

int BlackjackHighscoreTable() {
    const int level = BlackjackLowestAILevel();
    return level == 2 || level == 3 ? level : 1;
}

bool SavedBlackjackMatches(const TSavedGame& g, const TBlackjackState& s, std::string& why) {
    // The shoe's decks: 52 cards each, or 32 in Siebzehn und Vier.
    const int decks = std::clamp<int>(s.opt.decks, 1, 3);
    TDeckCounts deck;
    if (s.variant)
        deck.Ranks({rkSeven, rkEight, rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce}, decks);
    else
        deck = TDeckCounts::Full52(decks);
    if (!SavedPilesMatchDeck(g, deck, {}, why))
        return false;
    // The chips. A bet spot holds no more than the seat's bet (its chips may still be on their way
    // there, or already gone back at the settlement); a seat beyond the table has none. Until a
    // seat is settled its money only moves between its stack and its bet spot: together they hold
    // what the seat had when the game began, the starting capital in the first game once it has
    // been handed out, later the stack the last game left.
    const int n = std::clamp<int>(g.seatCount, 1, kBlackjackMaxSeats);
    // In the first game the stacks may still be empty before the betting, so the sum of stack and
    // bet spot is compared only once bets or play have begun, or after a finished round.
    const bool capitalGiven = g.gs.roundCounter >= 1 || g.gs.phase == bpPlay || g.gs.phase == bpBets;
    for (int seat = 1; seat <= kBlackjackMaxSeats; ++seat) {
        const int spot = ChipBlockStackTotal(g.chips, seat + 8);
        const int stack = ChipBlockStackTotal(g.chips, seat);
        const TBlackjackSeat& r = s.saved[seat];
        const int bet = seat <= n ? r.bet : 0;
        const bool unsettled = seat <= n && seat != s.dealer && r.state == bsPlaying && capitalGiven;
        // A seat that began with 400 and has 20 on its spot must still hold 380. The dealer and
        // seats already settled are exempt from this sum, since their chips may come from or go to
        // the bank.
        const int held = g.gs.roundCounter >= 1 ? r.finalStack : s.opt.startCapital;
        // Three separate faults: a spot with more than the bet, chips at a place beyond the table,
        // and a sum that differs from what the seat had. For seats beyond the table the bet is
        // taken as 0, so a chip on their spot fails the first test.
        if (spot > bet || (seat > n && stack != 0) || (unsettled && stack + spot != held)) {
            why = "seat " + std::to_string(seat) + " has chips of " + std::to_string(stack) + " and " +
                  std::to_string(spot) + " on its bet spot where it bets " + std::to_string(bet) +
                  (unsettled ? " of " + std::to_string(held) : std::string());
            return false;
        }
    }
    return true;
}

namespace blackjack {
std::string HighscoreEntry() {
    // A match that ends below the starting capital lost money: it earns no place on the list, not
    // even on a list with free places.
    const TBlackjackState& st = BlackjackSt();
    // Ending with exactly the starting capital is enough to be entered. The final stack comes from
    // BlackjackMatchOver, which must have run before.
    if (st.saved[1].finalStack < st.opt.startCapital)
        return std::string();
    const int place = InsertHighscore(Variant() ? gtSiebzehnUndVier : gtBlackjack, BlackjackHighscoreTable(),
                                      BlackjackHighscoreScore(), false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

namespace {
// The chips of a Blackjack table: the start credit, the seats that play, the angle of each seat's
// stacks on the arc, and the change flag the queue reads.
void InstallChipHooks() {
    // The hooks read the state when they are called, not when they are set, so later changes to
    // the options or seats need no new installation.
    TChipGameHooks& h = ChipGameHooks();
    h.StartCredit = [] { return BlackjackSt().opt.startCapital; };
    h.SeatActive = [](int seat) { return BlackjackSeatActive(seat); };
    h.BlackjackChangeFlag = [] { return BlackjackSt().changeFlag != 0; };
    h.BlackjackSeatAngle = [](int seat) { return BlackjackSeatAngle(seat); };
}

// The shoe is left out because NewGame decides about it separately, through BlackjackShoeDue.
void EmptyTablePiles() {
    for (int p = 1; p <= 16; ++p)
        if (p != kBlackjackShoe) {
            TablePile(p).anzahl = 0;
            handsyncfromcards(TablePile(p));
        }
}
}  // namespace

namespace {
// The options dialog of the variant being chosen or played; 0 when it is not built.
int OptionsDialog(bool variant) {
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(variant ? gtSiebzehnUndVier : gtBlackjack).optionsDialog;
    return app && d > 0 && app->Dialog(d) ? d : 0;
}
// The leading number of a rounds entry ("5 Runden"); "Keine Grenze" and anything else without one
// is no limit. Read as the family games read their limits (the casino library cannot call theirs).
int ParseRoundsLimit(const std::string& text) {
    // A number counts only when a blank follows it: "5 Runden" gives 5, while "5" alone or "0
    // Runden" means no limit.
    const size_t blank = text.find(' ');
    if (text.empty() || blank == std::string::npos || blank == 0)
        return kBlackjackNoRoundsLimit;
    long v = 0;
    for (size_t i = 0; i < blank; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return kBlackjackNoRoundsLimit;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so a long row of digits stops here before v can overflow.
        if (v > kBlackjackNoRoundsLimit)
            return kBlackjackNoRoundsLimit;
    }
    return v > 0 ? static_cast<int>(v) : kBlackjackNoRoundsLimit;
}
void ReloadChipPictures() {
    const TBlackjackServices& sv = BlackjackServices();
    if (sv.LoadChipPictures)
        sv.LoadChipPictures();
}
}  // namespace

// Moves the dialog's choices into the settings. If the dialog is not there, the settings stay as
// they were. st.variant must be set beforehand, since it decides which dialog is read and which
// rules are taken from it.
void ReadOptions() {
    TBlackjackState& st = BlackjackSt();
    const bool variant = st.variant != 0;
    const int d = OptionsDialog(variant);
    if (d == 0)
        return;
    TQLXApplication* app = QLXApp();
    TBlackjackSettings& o = st.opt;
    const TGameDialogIds& ids = GameDialogs(variant ? gtSiebzehnUndVier : gtBlackjack);
    if (ids.playerCountList > 0) {
        // At least two seats are needed: with one, the dealer's place n / 2 + 1 would fall on seat
        // 1.
        const int n = std::clamp(app->GetTopIndex(d, ids.playerCountList) + 1, 2, kBlackjackMaxSeats);
        SeatCount = n;
        cg.seatCount = n;
    }
    const int rounds = ids.Control("rounds");
    if (rounds > 0)
        o.roundsLimit = ParseRoundsLimit(app->GetCurrentItemText(d, rounds));
    // One currency for the game's texts and its chips.
    const int currency = casino::Entry(ids, d, "currency");
    if (currency >= 1 && currency <= 3)
        st.currency = ChipCurrency().blackjack = currency;
    ReloadChipPictures();
    static const int kCapital[4] = {100, 200, 400, 800};
    const int capital = casino::Entry(ids, d, "credit");
    // Entry 2 gives 200. Entry 4 and any entry that cannot be used give 800.
    o.startCapital = capital >= 1 && capital <= 3 ? kCapital[capital - 1] : kCapital[3];
    o.minBet = BlackjackMinBetOption(casino::Entry(ids, d, "minBet"), variant, o.minBet);
    o.maxBet = std::max(o.minBet, BlackjackMaxBetOption(casino::Entry(ids, d, "maxBet"), variant, o.maxBet));
    if (variant) {
        o.dealerSecondOpen = o.playersSecondOpen = 0;
        static const int kChange[4] = {-1, 3, 5, 10};
        const int change = casino::Entry(ids, d, "dealerChange");
        o.dealerChange = change >= 1 && change <= 4 ? kChange[change - 1] : -1;
        o.twoAcesDouble = casino::Checked(ids, d, "twoAcesDouble") ? 1 : 0;
    } else {
        // Entry 1 opens the second card for everyone, entry 2 for the players only, and any other
        // entry leaves both hidden until they are revealed.
        const int second = casino::Entry(ids, d, "secondCard");
        o.dealerSecondOpen = second == 1 ? 1 : 0;
        o.playersSecondOpen = second == 1 || second == 2 ? 1 : 0;
        // The box asks for standing on a soft 17 while the setting says to draw, so the value is
        // turned round.
        o.hitSoft17 = casino::Checked(ids, d, "standOnSoft17") ? 0 : 1;
        o.doubling = casino::Checked(ids, d, "doubling") ? 1 : 0;
    }
    o.newShoe = casino::Checked(ids, d, "newShoe") ? 1 : 0;
    const int decks = casino::Entry(ids, d, "decks");
    o.decks = decks >= 1 && decks <= 3 ? decks : 1;
}

// Refreshes the open dialog after a change. Only the currency goes into the state at once, because
// the amounts in the lists are written with it; the other choices wait for ReadOptions.
void OptionsDialogSetup(int gameType) {
    const bool variant = gameType == gtSiebzehnUndVier;
    const int d = OptionsDialog(variant);
    if (d == 0)
        return;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(variant ? gtSiebzehnUndVier : gtBlackjack);
    const int currency = casino::Entry(ids, d, "currency");
    if (currency >= 1 && currency <= 3)
        BlackjackSt().currency = ChipCurrency().blackjack = currency;
    ReloadChipPictures();
    // The money lists are written in the currency now chosen.
    auto refill = [&](const char* name, int entries, const auto& amount) {
        const int l = ids.Control(name);
        // List entries count from 1. A dialog without the named control gives no number above 0,
        // and the loop then does nothing.
        for (int k = 1; l > 0 && k <= entries; ++k)
            app->SetContainerString(amount(k), d, l, k);
    };
    static const int kCapital[4] = {100, 200, 400, 800};
    refill("credit", 4, [](int k) { return FormatChipAmount(kCapital[k - 1]); });
    const int entries = variant ? 5 : 6;
    refill("minBet", entries, [variant](int k) { return FormatChipAmount(BlackjackMinBetOption(k, variant, 0)); });
    refill("maxBet", entries, [variant, app](int k) {
        const int amount = BlackjackMaxBetOption(k, variant, 0);
        return amount == kBlackjackNoLimit ? app->GetFragment("f_unbegrenzt") : FormatChipAmount(amount);
    });
}

// Starts a match or its next round. The variant must be known before the options are read, and the
// options before the shoe is built and the seats are set, because these use the deck count, the
// seat count and the minimum bet. Between rounds the options are not read again, so a match keeps
// its rules.
void NewGame(bool newMatch) {
    TBlackjackState& st = BlackjackSt();
    st.variant = cg.gs.seventeenFourFlag ? 1 : 0;
    if (newMatch) {
        st.roundsWithoutBlackjack = 0;
        st.usedCards = 0;
        ReadOptions();
        InstallChipHooks();
    }
    cg.gs.table.blackjackDecks = std::clamp<int>(st.opt.decks, 1, 3);
    cg.NewRound();
    st.collect = 0;
    if (newMatch)
        EmptyTablePiles();
    // When the old shoe goes on, only shoeKept records it, and the computer players keep what they
    // have counted.
    if (BlackjackShoeDue(newMatch))
        BlackjackBuildShoe();
    else
        st.shoeKept = 1;
    if (newMatch) {
        BlackjackAIReset(TablePile(kBlackjackShoe).anzahl);
        BlackjackStartSeats(true);
        // All stacks start empty, the bank, the pot, the seats and their bet spots alike. The
        // starting capital is handed out later.
        for (int s : {kBlackjackBank, kChipPot})
            SetupChipStacks(s, 0);
        for (int s = 1; s <= kBlackjackMaxSeats; ++s) {
            SetupChipStacks(s, 0);
            SetupChipStacks(s + 8, 0);
        }
        RandomizeChipFaces(true);
    } else {
        BlackjackStartSeats(false);
    }
}

// Sets up the table for play: hooks, pictures and layout first, then the chip stacks, which take
// their places from that layout, and last the cards.
void Prepare() {
    InstallChipHooks();
    ReloadChipPictures();
    cg.NewGame();
    // The stacks stand by the seats' places on the table just laid out.
    RelayoutChipStacks();
    RandomizeChipFaces(true);
    TSpieler& holding = TablePile(kBlackjackHolding);
    const TSpieler& shoe = TablePile(kBlackjackShoe);
    // The holding pile takes over all six of the shoe's values and differs only in the second, by
    // 380. It is a copy, so a later change to the shoe's place does not reach it.
    std::copy(shoe.anker, shoe.anker + 6, holding.anker);
    holding.anker[1] -= 380;
    // The cards are placed before the hidden ones are exchanged below. That works because the
    // exchange changes no seat's number of cards and no card's visibility.
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        for (int i = 1; i <= TablePile(s).anzahl; ++i)
            PositionPileCards(s, i, 1, BlackjackCardFaceUp(s, i) ? 3 : 2, 0, 0);
    if (GameEntries(gtBlackjack).UpdateStakeControls)
        GameEntries(gtBlackjack).UpdateStakeControls();
    const TBlackjackServices& sv = BlackjackServices();
    if (sv.UpdatePanel)
        sv.UpdatePanel();
    // A resumed game shows no card that lay hidden when it was saved.
    BlackjackExchangeHiddenCards();
}

std::string MatchInfoText() {
    return std::string();
}

void Register() {
    // Nearly all entries go under gtBlackjack, because 17 und 4 runs as the same game with a flag
    // set. Only its dealer figure and its option events are entered under its own type.
    TGameEntries& e = GameEntries(gtBlackjack);
    // How the core's helpers treat the game.
    e.Core.FewLimitedComments = true;
    e.Core.VoiceNamesKeepMarks = true;
    // Where the answer panel stands and how it lays the answers out.
    e.Panel.BaseOffset = -23;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtBlackjack);
        rh.Figures.UsesChips = true;
        rh.Figures.HouseDealer = true;
        rh.Figures.RoundsUnannounced = true;
        rh.Figures.NoWinApplause = true;
        rh.Figures.NameWidth = 85;
        GameResultHooks(gtSiebzehnUndVier).Figures.HouseDealer = true;
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { blackjackki::AIMove(); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    e.ResultText = [](const TGameResult& r) { return cg.GetResultMessage(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    TTableHooks& t = TableHooks(gtBlackjack);
    // How the card drawing and the seat labels show this table.
    t.DealerShoe = true;
    t.ShrinksLessonTable = true;
    t.MirrorAlpha = [](float alpha, int pile, bool moving, int target, TKarte, float) {
        // The limits apply one after another. A full alpha of 1 becomes 0.4, on pile 1 only 0.08,
        // and on pile 13 0.4 * 0.7 = 0.28.
        alpha = std::min(alpha, 0.4f);
        if (pile == 1) alpha = std::min(alpha, 0.08f);
        if (pile == 13 || (pile == 11 && moving && target == 13)) alpha *= 0.7f;
        return alpha;
    };
    TFlightHooks& flights = FlightHooks(gtBlackjack);
    TMoveEntries& moves = MoveEntries(gtBlackjack);
    // 17 und 4 is Blackjack with its flag: its type names the options.
    moves.VariantType = [](const TGameState& gs) {
        return gs.seventeenFourFlag ? int(gtSiebzehnUndVier) : int(gtBlackjack);
    };
    moves.PositionsDealerCards = true;
    // The flights: cards are placed before they fly and go after the held ones, the seat layout
    // lays the hands out, a drawn card shows on its place when it lands; no landing on or from the
    // discard pile sounds, and of the shoe's only the first and third.
    flights.PlacesCardsBeforeFlight = true;
    flights.AppendsDrawnCards = true;
    flights.SeatLaysDrawnHand = true;
    flights.DrawnCardBlank = true;
    flights.FlatHighArc = true;
    flights.Style3High = true;
    flights.LandingSound = [](int from, int to, int toIndex) {
        return from != 13 && to != 13 && (to != 11 || toIndex == 1 || toIndex == 3);
    };
    t.HandFaceUp = [](int) { return true; };
    t.CardFaceUp = [](int pile, int index) { return BlackjackCardFaceUp(pile, index); };
    t.SeatSide = [](int seat) { return BlackjackSeatSide(seat); };
    t.SeatToAct = [] { return cg.gs.akspieler; };
    t.SeatLayout = [](TSpieler& pile, bool, float) { BlackjackPileLayout(pile); };
    // The dealer's table (larger, shifted, its piles kept and its seats' cards laid as dealt), the
    // stock nearer, the first pile of won cards further right and back, chips, finer card strips
    // on the seats' piles.
    t.Layout.DealerTable = true;
    t.Layout.ChipGame = true;
    t.Layout.StockNearer = 190;
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickPileNudge[0] = 160;
    t.Layout.TrickPileNudge[1] = -60;
    t.Layout.MiddleKeepsHeight = true;
    t.Layout.FineStripPiles = 10;
    t.Layout.SeatArc.uAdd = -0.12f;
    // The shoe stands behind the dealer's right hand, not where the other games keep their stock.
    t.TableLayout = [] { BlackjackPileAnchorFor(kBlackjackShoe, BlackjackPlayerCount(), IsWideAspect(), TablePile(kBlackjackShoe).anker); };
    // The cards the computer players see land face up; the engine names the kind of landing.
    t.CardSeen = [](int, int, int, int toIndex, TKarte card, bool faceUp, int code) {
        BlackjackAICardSeen(code, faceUp, card, toIndex);
    };
    e.DealerSeat = [] { return BlackjackDealerSeat(); };
    e.DealerCardFaceUp = [] { return BlackjackCardFaceUp(BlackjackDealerSeat(), 2); };
    // The four bet controls beside the bet answer, while seat 1 is asked for its bet.
    e.UpdateStakeControls = [] {
        const TShellDialogIds& ids = ShellDialogIds();
        const TGameState& gs = cg.gs;
        // Every condition must hold, so the controls vanish as soon as seat 1 has answered or
        // another prompt appears. While hidden, their enabled state is left as it was.
        const bool show = cg.gameType == gtBlackjack && gs.phase == bpBets && gs.akspieler == 1 &&
                          gs.prompt.code == kBlackjackPromptBet && gs.promptState == psAwaiting;
        const bool raise = BlackjackBetCanRaise(), lower = BlackjackBetCanLower();
        for (int i = 1; i <= 4; ++i) {
            ctlui::SetVisible(ids.actionPanel, ids.betControls[i], show);
            // Controls 1 and 3 raise the bet, 2 and 4 lower it.
            if (show)
                ctlui::SetEnabled(ids.actionPanel, ids.betControls[i], i % 2 == 1 ? raise : lower);
        }
    };
    TResultHooks& rh = GameResultHooks(gtBlackjack);
    rh.RankEliminated = [](bool record) { BlackjackRankEliminated(record); };
    rh.PlayersLeft = [] { return BlackjackPlayersLeft(); };
    rh.LowestAILevel = [] { return BlackjackLowestAILevel(); };
    rh.SeatActive = [](int seat) { return BlackjackSeatActive(seat); };
    rh.MinStake = [] { return BlackjackSt().opt.minBet; };
    rh.DealerBroke = [] { return BlackjackDealerBroke(); };
    // The standings' chip totals, places and rounds.
    rh.ChipStackTotal = [](int seat) { return seat >= 1 && seat <= kBlackjackMaxSeats ? ChipStackTotal(seat) : 0; };
    rh.EliminationPlace = [](int seat) {
        // A seat still in the game gives 0, even if BlackjackRankEliminated has already noted its
        // place with recordOnly.
        return seat >= 1 && seat <= kBlackjackMaxSeats && !BlackjackSeatActive(seat) ? BlackjackSt().saved[seat].place
                                                                                     : 0;
    };
    rh.RoundsLimit = [] { return static_cast<int>(BlackjackSt().opt.roundsLimit); };

    BlackjackLessonRows();
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFromOnePlayer = true;
    e.OptionsDurationHeight = 82;
    e.VariantPlayed = [] { return cg.gs.seventeenFourFlag ? int(gtSiebzehnUndVier) : -1; };
    e.RestoreNames = [](TGameNameTables& names, const std::function<std::string(const char*)>& fragment) {
        names.display[gtBlackjack] = fragment("f_blackjack_name");
        names.internal[gtBlackjack] = "blackjack";
        names.code[gtBlackjack] = "bjk";
    };
    e.RefreshLayout = [] { BlackjackRefreshLayout(); };
    e.ShortPauseFactor = 1.5;
    e.LongPauseFactor = 1.5;
    e.CardScale = 0.93f;
    for (int type : {int(gtBlackjack), int(gtSiebzehnUndVier)}) {
        // Each handler keeps its own copy of type, since the loop variable is gone by the time the
        // dialog calls it.
        GameEntries(type).OptionsChanged = [type](int, bool) { OptionsDialogSetup(type); };
        GameEntries(type).OptionsOpened = [type] { OptionsDialogSetup(type); };
    }
    // The saved record.
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        // The record is decoded first, with its range checks, and only then compared with the
        // piles and chips of the saved game.
        return CheckSavedRecord<TBlackjackState>(
            g, "Blackjack", DecodeBlackjackState,
            [&g](const TBlackjackState& s, std::string& w) { return SavedBlackjackMatches(g, s, w); }, why);
    };
    // The chips keep their currency outside the state, so loading a record must also pass it on,
    // or the texts and the chips would differ.
    RegisterSavedRecord(e, BlackjackSt, EncodeBlackjackState, DecodeBlackjackState,
                        [](const TBlackjackState& s) { ChipCurrency().blackjack = s.currency; });
    // Clearing the slots puts back the chip table's hooks, the services the flow calls and the
    // money texts.
    InstallChipMoney();
    SetOutsideHooksReset(gtBlackjack, [] {
        ChipGameHooks() = TChipGameHooks();
        BlackjackServices() = TBlackjackServices();
        ResultServices().FormatChipAmount = nullptr;
    });
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintLongStartsNewLine = true;
    // The stake is the only answer of its row.
    e.PressStakeControl = [](int control) {
        PressBetControl(control);
        return std::pair<int, int>(1, 1);
    };
}
}  // namespace blackjack
