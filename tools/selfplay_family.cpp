/*
 * Referees self-played rounds of War, Old Maid, Go Fish and Hearts by reading the piles, the
 * result table and some of each game's own state, and words the first breach it finds as a fault.
 * The plug-in class at the end forwards the runner's calls: a match draws its options, a round
 * start clears the memory of the last one, each frame is judged, and the round's end compares
 * scores. Much of the frame check compares the table with what the previous look stored, so a look
 * has to judge first and store afterwards. Seat s keeps its hand on pile s in all four games.
 */
#include "tools/selfplay_family.h"

#include <cstdio>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_plugin.h"

namespace {
using selfplaycards::Count;
using selfplaycards::Text;
// Slots count from 1, so the last slot is the top card. An empty pile gives a default card instead
// of reading a slot that is not there.
TKarte Top(int pile) {
    return Count(pile) > 0 ? TablePile(pile).slot(Count(pile)).karte : TKarte{};
}
// War's order as a player knows it: two lowest, then up to the ace, the joker above all.
int WarValue(TKarte c) {
    // Rank codes do not rise with strength, so ranks have to be compared through this table: rank
    // 7 gives 10 and rank 4 gives 11, so the lower code wins. Hearts uses the same order to find
    // the winner of a trick.
    static const int kByRank[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 15};
    return c.rank <= 14 ? kByRank[c.rank] : 0;
}
// Hands lie on 1 and 2, won cards on 7 and 8, the running battle on 15 and 16. A card on a pile
// left out of this list would count as missing.
constexpr int kWarPilesUsed[] = {1, 2, 7, 8, 11, 15, 16};
// Hands lie on 1 to 6, and what seat s lays down on pile 14 + s, so up to 20 for six seats. Go
// Fish is counted over the same piles.
constexpr int kOldMaidPilesUsed[] = {1, 2, 3, 4, 5, 6, 11, 12, 15, 16, 17, 18, 19, 20};
bool HoldsRank(int seat, int rank) {
    for (int i = 1; i <= Count(seat); ++i)
        if (TablePile(seat).slot(i).karte.rank == rank)
            return true;
    return false;
}
bool Black(TKarte c) {
    return c.suit == suClubs || c.suit == suSpades;
}
}  // namespace

// A seat count below 2 leaves Old Maid and Go Fish to draw 2 to 6 seats, while War is fixed at two
// and Hearts at four. Random(n) has to yield 0 to n - 1, since it also indexes the four entries of
// kLimits.
void TFamilyCheck::DrawMatch(int seats) {
    (void)seats;
    if (gameType_ == gtWar) {
        TWarState& st = WarSt();
        static const int kLimits[] = {0, 3, 6, 9};
        st.jokers = static_cast<uint8_t>(Random(2));
        st.warsLimit = kLimits[Random(4)];
        st.opt.roundLimit = Random(3) + 1;
        st.opt.pointsLimit = 0;
        SeatCount = 2;
    }
    if (gameType_ == gtOldMaid) {
        TOldMaidState& st = OldMaidSt();
        SeatCount = seats >= 2 ? seats : Random(5) + 2;
        st.oldMaidCard = Random(2) + 1;
        st.anySeat = static_cast<uint8_t>(Random(2));
        st.colourRule = static_cast<uint8_t>(Random(2));
        st.opt.roundLimit = Random(3) + 1;
        st.opt.pointsLimit = 0;
    }
    if (gameType_ == gtHearts) {
        THeartsState& st = HeartsSt();
        SeatCount = 4;
        st.sonneoption = static_cast<uint8_t>(Random(2));
        // A Hearts match ends either after 1 to 5 rounds or at a limit of 40, 50, 60 or 70 points,
        // with the other limit switched off.
        if (Random(2) == 0) {
            st.opt.roundLimit = Random(5) + 1;
            st.opt.pointsLimit = 0;
        } else {
            st.opt.roundLimit = kFamilyNoLimit;
            st.opt.pointsLimit = 40 + 10 * Random(4);
        }
    }
    if (gameType_ == gtGoFish) {
        TGoFishState& st = GoFishSt();
        SeatCount = seats >= 2 ? seats : Random(5) + 2;
        st.pairs = static_cast<uint8_t>(Random(2));
        st.cardsPerHand = Random(5) + 5;
        // One draw picks among four settings so that endFlag and drawCount are never both set: 0
        // leaves both at zero, 1 sets one card, 2 takes the count from GoFishCardsForPlayers, 3
        // sets only the flag. The hand size and SeatCount must be set before this, because case 2
        // is worked out from them.
        const int rule = Random(4);
        st.endFlag = rule == 3 ? 1 : 0;
        st.drawCount = rule == 1 ? 1 : rule == 2 ? GoFishCardsForPlayers(st.cardsPerHand, SeatCount) : 0;
        st.opt.roundLimit = Random(3) + 1;
        st.opt.pointsLimit = 0;
    }
}

// The frame checks hold this sum against deck_, so a lost or doubled card shows up whatever the
// players did.
int TFamilyCheck::Cards() const {
    int n = 0;
    if (gameType_ == gtWar)
        for (int p : kWarPilesUsed)
            n += Count(p);
    else if (gameType_ == gtGoFish)
        for (int p : kOldMaidPilesUsed)
            n += Count(p);
    else if (gameType_ == gtHearts)
        for (int p : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12})
            n += Count(p);
    else
        for (int p : kOldMaidPilesUsed)
            n += Count(p);
    return n;
}

// Judges each pair once, in the frame where both its cards are down. discards_ holds the even
// number of cards already judged on each seat's pile.
bool TFamilyCheck::OldMaidFrame(std::string& fault) {
    if (Cards() != deck_) {
        fault = std::to_string(Cards()) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const bool colour = OldMaidSt().colourRule != 0;
    for (int s = 1; s <= SeatCount; ++s) {
        const int pile = 14 + s;
        // With 4 cards judged and 7 on the pile, k starts at 3 and compares slots 5 and 6; k = 4
        // would need slot 8, so the seventh card waits for its partner.
        for (int k = discards_[s] / 2 + 1; 2 * k <= Count(pile); ++k) {
            const TKarte a = TablePile(pile).slot(2 * k - 1).karte, b = TablePile(pile).slot(2 * k).karte;
            // Jokers never pair, not even with each other. Under the colour rule the two cards
            // must also both be black or both not black.
            if (a.rank != b.rank || a.rank == rkJoker || (colour && Black(a) != Black(b))) {
                fault = "seat " + std::to_string(s) + " laid down " + Text(a) + " and " + Text(b) + " as a pair";
                return false;
            }
            ++pairs;
        }
        discards_[s] = Count(pile) - Count(pile) % 2;
        // An odd card is accepted only while a card is in flight or lies on the transfer pile,
        // since its partner may still be on the way.
        if (Count(pile) > discards_[s] && FlightsInProgress == 0 && Count(kOldMaidTransfer) == 0) {
            fault = "seat " + std::to_string(s) + "'s discards hold half a pair";
            return false;
        }
    }
    // Old Maid takes its count of draws from the game, whereas War adds up its battles in the same
    // field; AfterRound turns either into longestRound.
    thisRound_ = OldMaidSt().drawsThisRound;
    return true;
}

// Clears only what belongs to one round. The counters printed in the report, such as battles,
// pairs and tricks, run on over all rounds.
void TFamilyCheck::RoundStarts() {
    deck_ = gameType_ == gtWar ? WarDeckSize() : gameType_ == gtOldMaid ? OldMaidSt().deckSize : 52;
    askedSeat_ = askedRank_ = asker_ = stepBefore_ = 0;
    questionChecked_ = false;
    for (auto& h : handSeen_)
        h.clear();
    middleSeen_.clear();
    trick_.clear();
    leader_ = 0;
    roundCards_ = roundTricks_ = 0;
    broken_ = false;
    passesSeen_ = passesChecked_ = false;
    for (auto& p : passed_)
        p.clear();
    for (int s = 0; s < 7; ++s)
        discards_[s] = 0;
    thisRound_ = 0;
    // With battle_ at zero WarFrame judges no battle until one of its own looks has stored fresh
    // pile counts, so wonBefore_ and handBefore_ need no reset here.
    for (int s = 0; s < 3; ++s) {
        battle_[s] = 0;
        topRank_[s] = 0;
    }
    // The totals before the round, to which AfterRound adds the round's points to get what the
    // controller should show.
    for (int s = 1; s <= 6; ++s)
        totals_[s] = cg.gs.totals[s];
    warsBySeat_[1] = warsBySeat_[2] = 0;
}

// The array counts from 0 for seat 1, while totals_ counts from 1. RoundStarts has to run first,
// as it would otherwise overwrite these totals with the current ones. Only Hearts must also
// rebuild its trick state from the table, because its checks depend on who played before.
void TFamilyCheck::RoundResumes(const int totals[6]) {
    RoundStarts();
    for (int s = 1; s <= 6; ++s)
        totals_[s] = totals[s - 1];
    if (gameType_ != gtHearts)
        return;
    if (cg.gs.roundCounter % 4 != 3 && cg.gs.promptKind != htAskCard) {
        // Still passing: the passes are checked as in any round.
        HeartsLook();
        return;
    }
    // The passes are behind (or the round has none); the middle's cards came from the seats before
    // the one on turn.
    passesSeen_ = passesChecked_ = cg.gs.roundCounter % 4 != 3;
    const int middle = Count(kHeartsMiddle);
    int won = 0;
    // Won cards lie on pile s + 6, four to a trick, and a heart among them proves that hearts are
    // broken. Counting them in lets the round still reach 52 cards and 13 tricks at its end.
    for (int s = 1; s <= 4; ++s) {
        won += Count(s + 6);
        for (int i = 1; i <= Count(s + 6); ++i)
            broken_ = broken_ || TablePile(s + 6).slot(i).karte.suit == suHearts;
    }
    roundTricks_ = won / 4;
    roundCards_ = won + middle;
    const int onTurn = cg.gs.akspieler;
    for (int i = 1; i <= middle; ++i) {
        const TKarte card = TablePile(kHeartsMiddle).slot(i).karte;
        // Counts back from the seat on turn: with seat 1 on turn and two cards in the middle they
        // came from seats 3 and 4. The inner + 4 is needed because % keeps a negative sign in C++.
        trick_.emplace_back(((onTurn - 1 - middle + i - 1) % 4 + 4) % 4 + 1, card);
        broken_ = broken_ || card.suit == suHearts;
    }
    // With an empty middle the seat on turn leads. Zero means the next player follows from trick_
    // or, before the first trick, from the two of clubs.
    leader_ = middle == 0 && roundTricks_ > 0 ? onTurn : 0;
    HeartsLook();
}

// With at most one card on each battle pile there was no war to go on from. This call cannot
// return a fault, so it is kept in promptFault_ for the next WarFrame to report.
void TFamilyCheck::BeforeMove() {
    if (gameType_ == gtWar && cg.gs.prompt.code == 37 && Count(15) <= 1 && Count(16) <= 1)
        promptFault_ = "seat 1 was asked to go on after a battle without a war";
}

bool TFamilyCheck::WarFrame(std::string& fault) {
    if (!promptFault_.empty()) {
        fault = promptFault_;
        return false;
    }
    if (Cards() != deck_) {
        fault = std::to_string(Cards()) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const bool jokers = WarSt().jokers != 0;
    // Both battle piles held cards at the last look and both are empty now, so the stored counts
    // and top cards describe the battle just taken.
    if (battle_[1] > 0 && battle_[2] > 0 && Count(15) == 0 && Count(16) == 0) {
        // The battle was collected: the won pile that grew is the winner's.
        const int cards = battle_[1] + battle_[2];
        // The winner's pile must have grown by at least the whole battle: after one card each, a
        // pile of 10 has to show 12 or more.
        int winner = 0;
        for (int s = 1; s <= 2; ++s)
            if (Count(s + 6) >= wonBefore_[s] + cards)
                winner = s;
        if (winner == 0) {
            fault = "a battle of " + std::to_string(cards) + " cards reached no won pile";
            return false;
        }
        const int loser = 3 - winner;
        // The last card laid on each side decides. In a deck with jokers, a joker on top of either
        // pile counts as a tie whatever lies opposite.
        const bool tie = topRank_[1] == topRank_[2] || (jokers && (topRank_[1] == 15 || topRank_[2] == 15));
        if (tie) {
            // A tie may be settled without a war when a seat had nothing left to lay. handBefore_
            // and wonBefore_ come from the look that still saw the battle on the table, so they
            // leave its cards out.
            if (Count(loser) + Count(loser + 6) + Count(winner) + Count(winner + 6 ) - cards > 0 &&
                handBefore_[loser] + wonBefore_[loser] > 0 && handBefore_[winner] + wonBefore_[winner] > 0) {
                fault = "a tie went to seat " + std::to_string(winner) + " without a war";
                return false;
            }
        } else if (topRank_[winner] < topRank_[loser]) {
            fault = "the lower card of seat " + std::to_string(winner) + " took the battle";
            return false;
        }
        ++battles;
        ++thisRound_;
        if (cards > 2) {
            ++wars;
            warsBySeat_[winner] += cards > 2 ? std::max(1, (cards + 2) / 4 / 2) : 0;
        }
    }
    // Stored last, because the comparison above needs the values of the previous frame.
    for (int s = 1; s <= 2; ++s) {
        battle_[s] = Count(s + 14);
        topRank_[s] = WarValue(Top(s + 14));
        wonBefore_[s] = Count(s + 6);
        handBefore_[s] = Count(s);
    }
    return true;
}

bool TFamilyCheck::AfterFrame(std::string& fault) {
    // Before phase 4 nothing is judged, but Hearts still records hands and middle so that its
    // first judged frame has something to compare with.
    if (cg.gs.phase < 4) {
        if (gameType_ == gtHearts)
            HeartsLook();
        return true;
    }
    if (gameType_ == gtGoFish)
        return GoFishFrame(fault);
    if (gameType_ == gtHearts)
        return HeartsFrame(fault);
    return gameType_ == gtWar ? WarFrame(fault) : OldMaidFrame(fault);
}

// --- Go Fish ---------------------------------------------------------------------------------------
bool TFamilyCheck::GoFishFrame(std::string& fault) {
    if (Cards() != deck_) {
        fault = std::to_string(Cards()) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const TGoFishState& st = GoFishSt();
    const int step = cg.gs.step;
    // A question is put: the asker holds the rank, the asked seat is another seat with cards.
    if (cg.gs.promptKind == gfCarryOut && step == 10 && !questionChecked_) {
        questionChecked_ = true;
        // Kept beyond step 10, because the hand-over check at step 16 needs to know who was asked
        // for which rank.
        asker_ = st.asker;
        askedSeat_ = st.askedSeat;
        askedRank_ = st.askedRank;
        if (!HoldsRank(asker_, askedRank_) || askedSeat_ == asker_ || askedSeat_ < 1 || askedSeat_ > SeatCount ||
            Count(askedSeat_) == 0) {
            fault = "seat " + std::to_string(asker_) + " asked seat " + std::to_string(askedSeat_) + " for rank " +
                    std::to_string(askedRank_);
            return false;
        }
        ++questions;
    }
    // Leaving step 10 arms the check again, so a question that lasts several frames counts once
    // and the next one is still examined.
    if (step != 10)
        questionChecked_ = false;
    // A hand-over takes every card of the rank.
    if (stepBefore_ == 13 && step == 16 && HoldsRank(askedSeat_, askedRank_)) {
        fault = "seat " + std::to_string(askedSeat_) + " kept cards of rank " + std::to_string(askedRank_);
        return false;
    }
    // Set after the comparison above, which recognises a hand-over by the previous frame standing
    // at step 13 and this one at step 16.
    stepBefore_ = step;
    // Every book pile holds whole books of one rank each, and no more than the deck has.
    const int size = st.pairs ? 2 : 4;
    int all = 0;
    for (int s = 1; s <= SeatCount; ++s) {
        const int pile = 14 + s;
        const int whole = Count(pile) - (FlightsInProgress == 0 ? 0 : Count(pile) % size);
        // An unfinished book at the end of the pile is not compared: with books of four, six cards
        // have only slots 1 to 4 checked, each against the first card of its book.
        for (int k = 0; k + size <= whole; k += size)
            for (int j = 2; j <= size; ++j)
                if (TablePile(pile).slot(k + j).karte.rank != TablePile(pile).slot(k + 1).karte.rank) {
                    fault = "seat " + std::to_string(s) + "'s books mix ranks";
                    return false;
                }
        all += GoFishBookCount(s);
    }
    // The deck yields 13 books of four or 26 pairs.
    if (all > 52 / size) {
        fault = std::to_string(all) + " books on the table";
        return false;
    }
    return true;
}

// The result table must give each seat one point per book laid. That every book is down is
// demanded only when piles 11 and 12 and all hands are empty, since a round may also end with
// cards left.
bool TFamilyCheck::GoFishRound(std::string& fault) {
    const int size = GoFishSt().pairs ? 2 : 4;
    int all = 0, held = Count(11) + Count(12);
    for (int s = 1; s <= SeatCount; ++s) {
        all += GoFishBookCount(s);
        held += Count(s);
    }
    books += all;
    if (held == 0 && all != 52 / size) {
        fault = "stock and hands are empty with " + std::to_string(all) + " books laid";
        return false;
    }
    const int r = cg.gs.roundCounter;
    for (int s = 1; s <= SeatCount; ++s)
        if (cg.GetTableInt(r, s) != GoFishBookCount(s)) {
            fault = "seat " + std::to_string(s) + " scored " + std::to_string(cg.GetTableInt(r, s)) + " for " +
                    std::to_string(GoFishBookCount(s)) + " books";
            return false;
        }
    return true;
}

bool TFamilyCheck::AfterRound(std::string& fault) {
    ++rounds;
    // Stays at 0 for Go Fish and Hearts, which do not count into thisRound_.
    if (thisRound_ > longestRound)
        longestRound = thisRound_;
    const int r = cg.gs.roundCounter;
    if (gameType_ == gtGoFish && !GoFishRound(fault))
        return false;
    if (gameType_ == gtHearts && !HeartsRound(fault))
        return false;
    if (gameType_ == gtOldMaid) {
        // Exactly one card is left, the old maid, and its holder lost the round.
        int cards = 0, holder = 0;
        for (int s = 1; s <= SeatCount; ++s)
            if (Count(s) > 0) {
                cards += Count(s);
                holder = s;
            }
        // If no hand holds a card there is no holder, and a default card stands in so that the
        // fault can still be worded.
        const TKarte last = holder > 0 ? TablePile(holder).slot(1).karte : TKarte{};
        // Setting 2 makes the joker the old maid, setting 1 the queen of spades.
        const bool oldMaid = OldMaidSt().oldMaidCard == 2 ? last.rank == rkJoker
                                                          : last.rank == rkQueen && last.suit == suSpades;
        if (cards != 1 || !oldMaid) {
            fault = "the round ended with " + std::to_string(cards) + " cards in the hands, the last " + Text(last);
            return false;
        }
        for (int s = 1; s <= SeatCount; ++s)
            if (cg.GetTableInt(r, s) != (s == holder ? -1 : 0)) {
                fault = "seat " + std::to_string(s) + " scored " + std::to_string(cg.GetTableInt(r, s));
                return false;
            }
    }
    // Ties the three records of a score together: the total at the round's start plus the table's
    // points must be the controller's new total, so 12 and 5 have to give 17. In War the points
    // must also match the wars WarFrame credited to the seat.
    for (int s = 1; s <= SeatCount; ++s) {
        const int points = cg.GetTableInt(r, s);
        if (cg.gs.totals[s] != totals_[s] + points) {
            fault = "seat " + std::to_string(s) + "'s total " + std::to_string(cg.gs.totals[s]) + " is not " +
                    std::to_string(totals_[s]) + " + " + std::to_string(points);
            return false;
        }
        if (gameType_ == gtWar && points != warsBySeat_[s]) {
            fault = "seat " + std::to_string(s) + " scored " + std::to_string(points) + " wars, the runner counted " +
                    std::to_string(warsBySeat_[s]);
            return false;
        }
    }
    return true;
}

// --- Hearts ----------------------------------------------------------------------------------------
namespace {
bool IsTwoOfClubs(TKarte c) {
    return c.rank == rkTwo && c.suit == suClubs;
}
// Thirteen hearts at 1 and the queen of spades at 13 make the 26 points that HeartsRound expects
// of an ordinary round.
int Points(TKarte c) {
    return c.rank == rkQueen && c.suit == suSpades ? 13 : c.suit == suHearts ? 1 : 0;
}
// Whether a seat holding `hand` may play `card` onto `trick`, by the rules as a player knows them.
bool MayPlay(const std::vector<TKarte>& hand, const std::vector<TKarte>& trick, TKarte card, bool broken) {
    auto any = [&](auto pred) {
        for (TKarte c : hand)
            if (pred(c))
                return true;
        return false;
    };
    // Whoever holds the two of clubs has to lead it, which settles the first lead of the round.
    if (trick.empty()) {
        if (any(IsTwoOfClubs))
            return IsTwoOfClubs(card);
        // Before hearts are broken a heart may be led only from a hand of nothing but hearts.
        if (card.suit == suHearts && !broken)
            return !any([](TKarte c) { return c.suit != suHearts; });
        return true;
    }
    const int led = trick[0].suit;
    if (any([&](TKarte c) { return c.suit == led; }))
        return card.suit == led;
    // Thirteen cards in hand mean the first trick, as the hand still includes the card being
    // played. There a seat that cannot follow may drop a point card only if it holds nothing else.
    if (hand.size() == 13 && Points(card) > 0)
        return !any([](TKarte c) { return Points(c) == 0; });
    return true;
}
}  // namespace

bool TFamilyCheck::HeartsFrame(std::string& fault) {
    if (Cards() != deck_) {
        fault = std::to_string(Cards()) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const TGameState& gs = cg.gs;
    const int r = gs.roundCounter % 4;
    // The passes: three cards of each seat's own hand on its pass pile, then in its receiver's hand.
    if (r != 3 && gs.promptKind == htPass && gs.step == kHeartsSeats && !passesSeen_ && FlightsInProgress == 0) {
        // The pass piles are copied once, when all seats have passed and nothing is in flight,
        // because piles 7 to 10 are also the won piles later in the round.
        passesSeen_ = true;
        for (int s = 1; s <= 4; ++s) {
            passed_[s].clear();
            for (int i = 1; i <= Count(s + 6); ++i)
                passed_[s].push_back(TablePile(s + 6).slot(i).karte);
            if (passed_[s].size() != 3) {
                fault = "seat " + std::to_string(s) + " passed " + std::to_string(passed_[s].size()) + " cards";
                return false;
            }
        }
    }
    if (passesSeen_ && !passesChecked_ && gs.promptKind == htAskCard) {
        // Done on the first look that asks for a card. The flag also lets HeartsPlays start
        // judging the middle in rounds with a pass.
        passesChecked_ = true;
        static const int kOffset[3] = {1, 3, 2};  // the receiver: the next seat, the previous one, across
        for (int s = 1; s <= 4; ++s) {
            // In a round with r = 1, seat 1 passes to (0 + 3) % 4 + 1 = 4, the seat before it;
            // with r = 2, seat 3 passes to (2 + 2) % 4 + 1 = 1, across the table.
            const int receiver = (s - 1 + kOffset[r]) % 4 + 1;
            for (TKarte c : passed_[s]) {
                bool held = false;
                for (int i = 1; i <= Count(receiver); ++i)
                    held = held || ksame(TablePile(receiver).slot(i).karte, c);
                if (!held) {
                    fault = "seat " + std::to_string(s) + "'s passed card " + Text(c) + " is not with seat " +
                            std::to_string(receiver);
                    return false;
                }
            }
            ++passes;
        }
    }
    if (r != 3 && gs.promptKind == htAskCard && !passesSeen_) {
        fault = "play began without the passes";
        return false;
    }
    // Has to come before HeartsLook, which overwrites the hands and the middle that the plays are
    // compared with.
    if (!HeartsPlays(fault))
        return false;
    HeartsLook();
    return true;
}

// What the table shows now, for the next look to compare against.
void TFamilyCheck::HeartsLook() {
    for (int s = 1; s <= 4; ++s) {
        handSeen_[s].clear();
        for (int i = 1; i <= Count(s); ++i)
            handSeen_[s].push_back(TablePile(s).slot(i).karte);
    }
    middleSeen_.clear();
    for (int i = 1; i <= Count(kHeartsMiddle); ++i)
        middleSeen_.push_back(TablePile(kHeartsMiddle).slot(i).karte);
}

// Every card that came onto the middle since the last look, in the order it lies there: whatever
// number of cards arrived, each is checked against the hand its seat held at the last look, which
// during play only ever loses the card played.
bool TFamilyCheck::HeartsPlays(std::string& fault) {
    std::vector<TKarte> middle;
    for (int i = 1; i <= Count(kHeartsMiddle); ++i)
        middle.push_back(TablePile(kHeartsMiddle).slot(i).karte);
    // The number of cards at the bottom of the middle that were judged before. If the middle
    // shrank or any of those cards differs, it holds a new trick and every card in it counts as
    // new: three cards seen before and one now give 0.
    size_t kept = middleSeen_.size();
    if (middle.size() < kept)
        kept = 0;
    for (size_t i = 0; i < kept; ++i)
        if (!ksame(middle[i], middleSeen_[i]))
            kept = 0;
    // Before the passes are done the middle holds passed cards only.
    const bool playing = cg.gs.roundCounter % 4 == 3 || passesChecked_;
    if (!playing)
        return true;
    // trick_ is emptied once its fourth card is judged, so if it still holds cards when the middle
    // changes, the trick left before all four were seen.
    if (kept < middleSeen_.size() && !trick_.empty()) {
        fault = "a trick left the middle after " + std::to_string(trick_.size()) + " checked cards";
        return false;
    }
    for (size_t i = kept; i < middle.size(); ++i) {
        const TKarte card = middle[i];
        int seat = 0;
        // The player is worked out from the card itself: it is the seat whose hand held it at the
        // last look.
        for (int s = 1; s <= 4 && seat == 0; ++s)
            for (TKarte c : handSeen_[s])
                if (ksame(c, card))
                    seat = s;
        if (seat == 0) {
            fault = Text(card) + " came onto the trick from no seat's hand";
            return false;
        }
        // The seat after the last player is due, with seat 4 followed by seat 1. On an empty trick
        // it is the winner of the last one, and at the round's start the holder of the two of
        // clubs.
        int due = 0;
        if (!trick_.empty())
            due = trick_.back().first % 4 + 1;
        else if (leader_ != 0)
            due = leader_;
        else
            for (int s = 1; s <= 4; ++s)
                for (TKarte c : handSeen_[s])
                    if (IsTwoOfClubs(c))
                        due = s;
        std::vector<TKarte> trick;
        for (const auto& played : trick_)
            trick.push_back(played.second);
        std::vector<TKarte>& hand = handSeen_[seat];
        if (seat != due || !MayPlay(hand, trick, card, broken_)) {
            fault = "seat " + std::to_string(seat) + " played " + Text(card) + " onto " + std::to_string(trick.size()) +
                    " cards" + (seat != due ? ", seat " + std::to_string(due) + " was on turn" : "");
            return false;
        }
        // Taken out only after MayPlay has seen the full hand, and at once, so that a further card
        // of this seat in the same frame is judged against what it really had left.
        for (size_t k = 0; k < hand.size(); ++k)
            if (ksame(hand[k], card)) {
                hand.erase(hand.begin() + static_cast<long>(k));
                break;
            }
        broken_ = broken_ || card.suit == suHearts;
        trick_.emplace_back(seat, card);
        ++cardsPlayed;
        ++roundCards_;
        if (trick_.size() == 4) {
            // The highest card of the led suit takes the trick and leads the next.
            leader_ = trick_[0].first;
            // Only a card of the same suit can replace the best one, so the suit compared stays
            // the one led and a discard never wins.
            TKarte best = trick_[0].second;
            for (const auto& played : trick_)
                if (played.second.suit == best.suit && WarValue(played.second) > WarValue(best)) {
                    best = played.second;
                    leader_ = played.first;
                }
            trick_.clear();
            ++tricks;
            ++roundTricks_;
        }
    }
    return true;
}

bool TFamilyCheck::HeartsRound(std::string& fault) {
    if (HeartsSt().stichzahl != 13) {
        fault = std::to_string(HeartsSt().stichzahl) + " tricks in the round";
        return false;
    }
    // Compares the runner's own count as well as the game's stichzahl, so a card that HeartsPlays
    // never saw is noticed even if the game counted 13 tricks.
    if (roundCards_ != 52 || roundTricks_ != 13) {
        fault = "the runner checked " + std::to_string(roundCards_) + " cards in " + std::to_string(roundTricks_) +
                " tricks, not 52 in 13";
        return false;
    }
    const int r = cg.gs.roundCounter;
    int sum = 0;
    for (int s = 1; s <= 4; ++s)
        sum += cg.GetTableInt(r, s);
    const THeartsState& st = HeartsSt();
    // An ordinary round shares out 26 points, one with durchmarschspieler set three times that,
    // one with sonnespieler set six times. sonnespieler is tested first and so decides if both are
    // set.
    const int expected = st.sonnespieler != 0 ? 156 : st.durchmarschspieler != 0 ? 78 : 26;
    moons += st.durchmarschspieler != 0;
    suns += st.sonnespieler != 0;
    if (sum != expected) {
        fault = "the round's scores add up to " + std::to_string(sum) + ", not " + std::to_string(expected) + " (";
        for (int s = 1; s <= 4; ++s)
            fault += std::to_string(cg.GetTableInt(r, s)) + " hand " + std::to_string(Count(s)) + " tricks " +
                     std::to_string(Count(s + 6)) + "; ";
        fault += ")";
        return false;
    }
    return true;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// War, Old Maid, Go Fish and Hearts on the card table, each match with its options drawn, the
// check above after every frame and round.
class TFamilySelfPlay : public TSelfPlayGame {
public:
    explicit TFamilySelfPlay(int type) : type_(type), check_(type) {}
    // Registers just the one game chosen at construction, after the table engine is in place. A
    // type other than these four would leave no game registered.
    void Install(const TSelfPlayOptions&) override {
        InstallTableEngine();
        if (type_ == gtWar)
            war::Register();
        if (type_ == gtOldMaid)
            oldmaid::Register();
        if (type_ == gtGoFish)
            gofish::Register();
        if (type_ == gtHearts)
            hearts::Register();
        InstantFlights = true;
    }
    void DrawMatch(const TSelfPlayRun& run) override { check_.DrawMatch(run.options.DrawnSeats()); }
    // A new round of Go Fish and Hearts reads the levels from the options: the match keeps those it
    // drew.
    int SeatsKeepingLevels() const override { return type_ == gtGoFish || type_ == gtHearts ? kMaxSeats : 0; }
    void RoundStarts(const TSelfPlayRun& run, bool resumed) override {
        // A round loaded in its middle needs the totals from its start, since the controller's
        // current ones are not known to be those. The runner counts seats from 1 and RoundResumes
        // expects them from 0, hence the copy.
        if (resumed) {
            const int totals[6] = {run.roundStartTotals[1], run.roundStartTotals[2], run.roundStartTotals[3],
                                   run.roundStartTotals[4], run.roundStartTotals[5], run.roundStartTotals[6]};
            check_.RoundResumes(totals);
        } else {
            check_.RoundStarts();
        }
    }
    void BeforeMove() override { check_.BeforeMove(); }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override { return check_.AfterFrame(fault); }
    bool CheckRound(bool, std::string& fault) override { return check_.AfterRound(fault); }
    bool ConsistencyFails() const override { return true; }
    void Report(const TSelfPlayRun& run) override {
        if (type_ == gtWar)
            std::printf("selfplay: %d battles, %d wars checked; longest round %d battles\n", check_.battles,
                        check_.wars, check_.longestRound);
        if (type_ == gtOldMaid)
            std::printf("selfplay: %d pairs checked; longest round %d draws\n", check_.pairs, check_.longestRound);
        if (type_ == gtGoFish)
            std::printf("selfplay: %d questions checked, %d books laid\n", check_.questions, check_.books);
        // The averages divide by the number of matches, so they are left out when none was played
        // to its end.
        if (type_ == gtHearts && run.matchesPlayed > 0) {
            std::printf("selfplay: average final totals per seat (level):");
            for (int s = 1; s <= 4; ++s)
                std::printf(" %d (%d): %.1f", s, cg.gs.setup[s].level,
                            static_cast<double>(run.totalsSum[s]) / run.matchesPlayed);
            std::printf("\n");
        }
        if (type_ == gtHearts)
            std::printf("selfplay: %d tricks, %d cards and %d passes checked; %d Durchmarsch, %d Sonne\n",
                        check_.tricks, check_.cardsPlayed, check_.passes, check_.moons, check_.suns);
    }

private:
    int type_;
    TFamilyCheck check_;
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewFamilySelfPlay(int type) {
    return std::make_unique<TFamilySelfPlay>(type);
}
