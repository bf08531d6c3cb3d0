// Poker's section of a saved game: the table's betting state, the six seat records, the hands shown
// and the options, in a fixed size, little-endian. The loader checks every value's range.
#include <climits>

#include "core/controller.h"
#include "core/recordio.h"
#include "core/savegame.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"

namespace poker {

namespace {

// WriteSeat and ReadSeat must pass the same width for the speech and both labels. A different
// width on one side would shift every field that follows them.
constexpr size_t kTextField = 150;
// The ceiling for a single amount. Even six seats at this limit add up to 600,000,000, which still
// fits a signed 32-bit number.
constexpr int32_t kMoneyMax = 100000000;

// The record holds no field names or tags, so the order of these calls is the format. A field that
// is added, moved or given another width here needs the same change at the same place in ReadSeat.
void WriteSeat(TRecordWriter& w, const TPokerSeat& p) {
    w.U8(p.state);
    w.U8(p.lastAction);
    w.I32(p.setsum);
    w.I32(p.lastRaise);
    w.U8(p.smallBlind);
    w.U8(p.bigBlind);
    w.Str(p.speech, kTextField);
    w.Str(p.label, kTextField);
    w.Str(p.previousLabel, kTextField);
    w.I32(p.speechAge);
    w.I32(p.available);
    w.U8(p.mayRaise);
    w.U8(p.mayCall);
    w.U8(p.mayAllIn);
    w.I32(p.raises);
    w.U8(p.allIn);
    w.U8(p.potWon);
    w.I32(p.firstPotWon);
    w.I32(p.winnings);
    w.I32(p.refund);
    w.I32(p.place);
    for (uint8_t f : p.combination)
        w.U8(f);
    w.F32(p.gain);
    w.F32(p.winValue);
    w.I32(p.eliminatedAfter);
}

// Takes the fields back in WriteSeat's order. The flags are stored as whole bytes, so a byte could
// hold up to 255, and the ranges narrow each flag to 0 or 1.
void ReadSeat(TRecordReader& r, TPokerSeat& p) {
    p.state = r.U8();
    r.Range(p.state, ssOut, ssFolded, "seat state");
    p.lastAction = r.U8();
    r.Range(p.lastAction, laBlind, laNoAction, "last action");
    p.setsum = r.I32();
    r.Range(p.setsum, 0, kMoneyMax, "stake");
    p.lastRaise = r.I32();
    r.Range(p.lastRaise, 0, kMoneyMax, "last raise");
    // The list order is the byte order, small blind first. Swapping the two pointers would
    // exchange the flags without any range noticing, as both allow the same values.
    for (uint8_t* v : {&p.smallBlind, &p.bigBlind}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "blind flag");
    }
    p.speech = r.Str(kTextField);
    p.label = r.Str(kTextField);
    p.previousLabel = r.Str(kTextField);
    p.speechAge = r.I32();
    p.available = r.I32();
    r.Range(p.available, 0, kMoneyMax, "available");
    for (uint8_t* v : {&p.mayRaise, &p.mayCall, &p.mayAllIn}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "move flag");
    }
    p.raises = r.I32();
    r.Range(p.raises, 0, INT32_MAX, "raises");
    for (uint8_t* v : {&p.allIn, &p.potWon}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "seat flag");
    }
    p.firstPotWon = r.I32();
    r.Range(p.firstPotWon, 0, 20, "first pot won");
    p.winnings = r.I32();
    r.Range(p.winnings, 0, kMoneyMax, "winnings");
    p.refund = r.I32();
    r.Range(p.refund, 0, kMoneyMax, "stake handed back");
    p.place = r.I32();
    r.Range(p.place, 0, kMaxSeats, "place");
    for (uint8_t& f : p.combination) {
        f = r.U8();
        r.Range(f, 0, 1, "combination flag");
    }
    p.gain = r.F32();
    p.winValue = r.F32();
    p.eliminatedAfter = r.I32();
    r.Range(p.eliminatedAfter, 0, INT32_MAX, "eliminated after");
}

// Writes the whole state in the one order that ReadState expects. All kMaxSeats seats and hands
// are written from index 1, even when t.n is smaller, so a match of two takes as many bytes as a
// full table.
void WriteState(TRecordWriter& w, const TPokerState& s) {
    const TPokerTable& t = s.t;
    w.I32(t.n);
    for (int i = 1; i <= kMaxSeats; ++i)
        WriteSeat(w, t.seats[i]);
    for (int32_t v : {t.pot, t.poteinsatz, t.minimum, t.smallBet, t.bigBet, t.rminimum, t.chosenRaise,
                      t.raiseMaximum, t.limitBet})
        w.I32(v);
    w.U8(t.betOpen);
    w.I32(t.raisesInHand);
    w.I32(t.raisesInRound);
    for (uint8_t v : {t.somebodyAllIn, t.stage, t.bettingRunning})
        w.U8(v);
    for (int32_t v : {t.smallBlindSeat, t.bigBlindSeat, t.dealerSeat, t.playDirection, t.seatOnTurn,
                      t.startCredit, t.startBigBlind, t.blindInterval})
        w.I32(v);
    for (uint8_t v : {t.potLimit, t.splitLimit})
        w.U8(v);
    w.I32(t.gamesPlayed);
    w.U8(t.bettingPhase);
    w.U8(t.seatOrderReversed);
    w.I32(t.activityIndex);
    // No element count goes into the record: writer and reader both take it from the array itself.
    // Another array length therefore means another record size.
    for (int32_t v : t.activityHistory)
        w.I32(v);
    for (int i = 1; i <= kMaxSeats; ++i) {
        const TPokerHandResult& h = s.hands[i];
        w.I32(h.category);
        w.I32(h.primary);
        w.I32(h.secondary);
        for (int32_t v : h.further)
            w.I32(v);
    }
    for (int32_t v : {s.currency, s.nameStyle, s.speed})
        w.I32(v);
    w.U8(s.germanTerms);
    w.I32(s.roundSetUp);
    w.I32(s.bettingStartSeat);
    for (uint8_t v : {s.commentFlags, s.resultShown, s.lastRefused})
        w.U8(v);
}

// Mirrors WriteState step by step. Where a loop reads several values at once, their ranges follow
// after it. The order of those checks is free, but the order of the reads is not.
void ReadState(TRecordReader& r, TPokerState& s) {
    TPokerTable& t = s.t;
    t.n = r.I32();
    r.Range(t.n, 2, kMaxSeats, "player count");
    for (int i = 1; i <= kMaxSeats; ++i)
        ReadSeat(r, t.seats[i]);
    for (int32_t* v : {&t.pot, &t.poteinsatz, &t.minimum, &t.smallBet, &t.bigBet, &t.rminimum, &t.chosenRaise,
                       &t.raiseMaximum, &t.limitBet})
        *v = r.I32();
    r.Range(t.pot, 0, kMoneyMax, "pot");
    r.Range(t.poteinsatz, 0, kMoneyMax, "stake to match");
    // The minimum, both bet sizes and the smallest raise start at 1, while the pot and the chosen
    // raise may be 0.
    r.Range(t.minimum, 1, kMoneyMax, "minimum");
    r.Range(t.smallBet, 1, kMoneyMax, "small bet");
    r.Range(t.bigBet, 1, kMoneyMax, "big bet");
    r.Range(t.rminimum, 1, kMoneyMax, "smallest raise");
    r.Range(t.chosenRaise, 0, kMoneyMax, "chosen raise");
    r.Range(t.raiseMaximum, 0, kMoneyMax, "raise maximum");
    r.Range(t.limitBet, 0, kMoneyMax, "limit bet");
    t.betOpen = r.U8();
    r.Range(t.betOpen, 0, 1, "bet open");
    t.raisesInHand = r.I32();
    t.raisesInRound = r.I32();
    r.Range(t.raisesInHand, 0, INT32_MAX, "raises in the hand");
    // The upper bound is the hand's count read just before, since a round's raises are part of the
    // hand's. With 3 raises in the hand, 2 in the round pass and 4 do not.
    r.Range(t.raisesInRound, 0, t.raisesInHand, "raises in the round");
    t.somebodyAllIn = r.U8();
    r.Range(t.somebodyAllIn, 0, 1, "all-in flag");
    t.stage = r.U8();
    r.Range(t.stage, 0, 7, "stage");
    t.bettingRunning = r.U8();
    r.Range(t.bettingRunning, 0, 2, "betting running");
    for (int32_t* v : {&t.smallBlindSeat, &t.bigBlindSeat, &t.dealerSeat, &t.playDirection, &t.seatOnTurn})
        *v = r.I32();
    // Zero is accepted besides the seats 1 to kMaxSeats.
    for (int32_t v : {t.smallBlindSeat, t.bigBlindSeat, t.dealerSeat, t.seatOnTurn})
        r.Range(v, 0, kMaxSeats, "seat");
    t.startCredit = r.I32();
    r.Range(t.startCredit, 1, kMoneyMax, "start credit");
    t.startBigBlind = r.I32();
    r.Range(t.startBigBlind, 1, kMoneyMax, "start big blind");
    t.blindInterval = r.I32();
    // kBlindsNeverRise doubles as the upper bound, so it has to stay the largest interval a match
    // can have.
    r.Range(t.blindInterval, 1, kBlindsNeverRise, "blind interval");
    for (uint8_t* v : {&t.potLimit, &t.splitLimit}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "variant flag");
    }
    // Each flag is valid alone, so the pair needs its own check. Both at 0 is No Limit, as the
    // lessons set it.
    if (t.potLimit && t.splitLimit)
        r.Fail("both Pot Limit and Split Limit");
    t.gamesPlayed = r.I32();
    r.Range(t.gamesPlayed, 0, INT32_MAX, "games played");
    t.bettingPhase = r.U8();
    t.seatOrderReversed = r.U8();
    r.Range(t.bettingPhase, 0, 1, "betting phase");
    r.Range(t.seatOrderReversed, 0, 1, "seat order");
    t.activityIndex = r.I32();
    for (int32_t& v : t.activityHistory) {
        v = r.I32();
        r.Range(v, 0, 100, "activity");
    }
    for (int i = 1; i <= kMaxSeats; ++i) {
        TPokerHandResult& h = s.hands[i];
        // Clears the hand first, so that nothing from an earlier result stays in a field the
        // record does not fill.
        h = TPokerHandResult();
        h.category = r.I32();
        r.Range(h.category, 0, phRoyalFlush, "hand category");
        h.primary = r.I32();
        h.secondary = r.I32();
        for (int32_t& v : h.further)
            v = r.I32();
    }
    for (int32_t* v : {&s.currency, &s.nameStyle, &s.speed})
        *v = r.I32();
    r.Range(s.currency, 1, 3, "currency");
    // The options dialog sets only 2 or 3, but 1 is accepted here too.
    r.Range(s.nameStyle, 1, 3, "name style");
    r.Range(s.speed, 1, 3, "speed");
    s.germanTerms = r.U8();
    r.Range(s.germanTerms, 0, 1, "terms");
    s.roundSetUp = r.I32();
    s.bettingStartSeat = r.I32();
    r.Range(s.bettingStartSeat, 0, kMaxSeats, "seat");
    s.commentFlags = r.U8();
    s.resultShown = r.U8();
    s.lastRefused = r.U8();
    r.Range(s.resultShown, 0, 1, "result shown");
    r.Range(s.lastRefused, 0, 1, "refused flag");
}

}  // namespace

// Compares the poker state with the piles and chips saved beside it, which ranges on single values
// cannot do. Cards come first, then money. The first mismatch returns false with its reason in
// why.
bool SavedPokerMatches(const TSavedGame& g, const TPokerState& s, std::string& why) {
    // One deck of 52 cards.
    // One deck of 52 cards, every card of it on the table all through a hand: a stock short of
    // cards would leave the board for ever waiting to be dealt out.
    int cards = 0;
    if (!SavedPilesMatchDeck(g, TDeckCounts::Full52(), {}, why, &cards))
        return false;
    // An empty table passes only in ppStart. So 51 cards are refused in every phase, and 0 cards
    // in every phase but that one.
    if (cards != 52 && !(cards == 0 && g.gs.phase == ppStart)) {
        why = "the table holds " + std::to_string(cards) + " of the deck's 52 cards";
        return false;
    }
    // The chips: once the starting credit has been handed out no money comes or goes: the seats'
    // stacks and the pot hold every seat's start credit.
    const TPokerTable& t = s.t;
    const int pot = ChipBlockStackTotal(g.chips, kPot);
    // The sum is skipped only before the first game is finished and while the phase is ppStart or
    // ppCredit. With one game played, ppStart is checked as well.
    if (t.gamesPlayed > 0 || (g.gs.phase != ppStart && g.gs.phase != ppCredit)) {
        int64_t total = pot;
        // Adds up all kMaxSeats seats, not just t.n, so chips lying at a seat outside the match
        // also show as a surplus.
        for (int seat = 1; seat <= kMaxSeats; ++seat)
            total += ChipBlockStackTotal(g.chips, seat);
        // Four players starting with 200 must hold 800 between seats and pot. Players who have
        // lost everything still count in t.n, because their chips are now in other stacks.
        const int64_t held = int64_t(t.n) * t.startCredit;
        if (total != held) {
            why = "the chips come to " + std::to_string(total) + " where the game holds " + std::to_string(held);
            return false;
        }
    }
    return true;
}

// Measures the size once by writing a default state, so a new field in WriteState is counted
// without further work. This holds only while each field takes the same space whatever its
// content.
size_t PokerStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, TPokerState()); });
    return n;
}

std::vector<uint8_t> EncodePokerState(const TPokerState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

// The expected length comes from PokerStateBytes. Two fields of equal width swapped in only one of
// WriteState and ReadState would leave that length unchanged.
bool DecodePokerState(const std::vector<uint8_t>& bytes, TPokerState& out, std::string& why) {
    // The protocol text is not part of the record: it stays as it is.
    TPokerState fresh;
    fresh.protocol = out.protocol;
    return ReadStateRecord(bytes, PokerStateBytes(), "Poker", ReadState, out, why, fresh);
}

}  // namespace poker
