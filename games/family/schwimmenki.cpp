// Schwimmen's computer player: it tries every exchange with the middle and judges, besides its own
// new hand, what the next seats could make of the middle it leaves behind (looking at their
// actual hands). Its three levels differ only in how two candidate moves are compared.
#include <algorithm>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/family/schwimmen.h"
#include "table/glu.h"

namespace {
bool Pasch() {
    return SchwimmenSt().pasch != 0;
}
int Value(const TSwimHand& h) {
    return SchwimmenHandValue(h, Pasch());
}
void Submit(int kind, int a, int b) {
    cg.SubmitMove(kind, a, b, nullptr, false, false);
}
int AnswerAt(int i) {
    const TPromptRecord& q = cg.gs.prompt;
    return i >= 1 && i <= q.answerCount ? q.codes[i] : 0;
}
bool Offers(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int i = 1; i <= q.answerCount; ++i)
        if (q.codes[i] == code)
            return true;
    return false;
}

// A card as the plan records keep it: 100 x rank + suit.
int CardCode(TKarte c) {
    return 100 * c.rank + c.suit;
}
TKarte CardOf(int code) {
    return makek(code / 100, code % 100);
}

// What a seat says of the hand it is about to make.
void ValueComment(int seat, int value) {
    const TFamilyServices& sv = FamilyServices();
    if (seat == 1 || !sv.SayMoodComment)
        return;
    if (value >= 300)
        sv.SayMoodComment(seat, 0, 90, 3, 3);
    else if (value >= 280)
        sv.SayMoodComment(seat, 0, 80, 3, 2);
    else if (value >= 250)
        sv.SayMoodComment(seat, 0, 50, 3, 1);
    else
        sv.SayMoodComment(seat, 0, 60, 3, 1);
}

struct TCandidate {
    int own = 0, next = 0, later = 0, future = 0;
    int kind = 0, give = -1, take = 0;
    TKarte giveCard{}, takeCard{};
    int key = 0;
    int score = 0;
};

// The best a hand can make by one exchange with a middle.
int BestExchange(const TSwimHand& hand, const TSwimHand& middle) {
    int best = 0;
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m) {
            TSwimHand h = hand;
            h[static_cast<size_t>(k)] = middle[static_cast<size_t>(m)];
            best = std::max(best, Value(h));
        }
    return best;
}

// The threats a move leaves: what the other seats still to play, and the seat itself next turn,
// could reach with the middle it leaves.
void Judge(TCandidate& c, const TSwimHand& own, const TSwimHand& middle, bool evaluateSelf) {
    const int self = cg.gs.akspieler;
    const int next = FamilySeatAfter(SchwimmenSt().opt, 1);
    for (int s = 1; s <= FamilyPlayers(); ++s) {
        if (s == self) {
            if (evaluateSelf && !SchwimmenKnocked())
                c.future = BestExchange(own, middle);
            continue;
        }
        if (!SchwimmenStillToPlay(s))
            continue;
        const int threat = BestExchange(SchwimmenPileHand(s), middle);
        if (s == next)
            c.next = std::max(c.next, threat);
        else
            c.later = std::max(c.later, threat);
    }
}

int Adjusted(const TCandidate& c) {
    int score = c.own;
    if (!SchwimmenSt().positiv)
        return score;
    if (c.future > c.own && c.future > c.next && c.future > c.later) {
        if (c.future > 304)
            score = c.future;
        else if (c.future >= 290)
            score += 15;
    }
    if (score == c.own) {
        if (c.next > score) {
            score -= c.next >= 300 ? 155 : c.next >= 290 ? 45 : c.next >= 280 ? 15 : 0;
        } else if (c.later > score) {
            score -= c.later > 304 ? 25 : c.later >= 300 ? 5 : 0;
        }
    }
    return score;
}

bool Better(const TCandidate& a, const TCandidate& b) {
    const int level = cg.gs.setup[cg.gs.akspieler].level;
    if (level == 1 && RandomReal() < 0.2)
        return RandomReal() > 0.5;
    if (level >= 3)
        return Adjusted(a) > Adjusted(b);
    return a.own > b.own;
}

void Store(int plan[12], const TCandidate& c) {
    plan[spGive] = c.give;
    plan[spTakePos] = c.take;
    plan[spGiveCard] = CardCode(c.giveCard);
    plan[spTakeCard] = CardCode(c.takeCard);
    plan[spKind] = c.kind;
    plan[spKey] = c.key;
    plan[spScore] = c.score;
}

int KeyOf(const TCandidate& c, const TSwimHand& middle) {
    const int passes = SchwimmenSt().passes;
    if (c.kind == 1)
        return 10000 + 1000 * c.giveCard.rank + 100 * c.takeCard.rank + c.giveCard.suit + c.takeCard.rank + 33 * passes;
    return 10000 * c.kind + 101 * middle[0].rank + 33 * passes;
}
}  // namespace

bool SchwimmenKnocked() {
    return SchwimmenSt().knocked != 0;
}

// The level-3 player gives up a little now for a better hand next turn and shuns a middle that
// hands the next seat a strong hand; while the others pass, such a seat can exchange round a
// circle of four or more plans for ever, longer than the repetition guard looks back, and a round
// of passing seats renews its middle for ever. Nobody knocks and the round never ends. Once every
// seat has had this many turns without a knock, the round counts as going in circles.
bool SchwimmenLongRound() {
    const TSchwimmenState& st = SchwimmenSt();
    return !st.knocked && st.turnsThisRound > kSwimLongRoundTurns * FamilyPlayers();
}

int SchwimmenPlannedValue(const int plan[12]) {
    const TSwimHand hand = SchwimmenPileHand(cg.gs.akspieler);
    if (plan[spKind] == 2)
        return Value(SchwimmenPileHand(kSwimMiddle));
    if (plan[spKind] != 1 || plan[spGive] < 1 || plan[spGive] > 3)
        return Value(hand);
    TSwimHand h = hand;
    h[static_cast<size_t>(plan[spGive] - 1)] = CardOf(plan[spTakeCard]);
    return Value(h);
}

bool SchwimmenStillToPlay(int seat) {
    const TSchwimmenState& st = SchwimmenSt();
    const int onTurn = cg.gs.akspieler;
    return !st.knocked || seat > onTurn || seat < onTurn - st.sinceKnock;
}

namespace {
// Every seat holding more than one card of a suit (or a rank) collects it.
void NoteCollections() {
    TSchwimmenState& st = SchwimmenSt();
    for (int s = 1; s <= FamilyPlayers(); ++s) {
        const TSwimHand h = SchwimmenPileHand(s);
        for (const TKarte& c : h) {
            int suits = 0, ranks = 0;
            for (const TKarte& d : h) {
                suits += d.suit == c.suit;
                ranks += d.rank == c.rank;
            }
            if (suits > 1)
                st.plans[s][spSuit] = c.suit;
            if (ranks > 1)
                st.plans[s][spRank] = c.rank;
        }
    }
}
}  // namespace

bool SchwimmenSuitFree(int suit) {
    NoteCollections();
    const TSchwimmenState& st = SchwimmenSt();
    for (int s = 1; s <= FamilyPlayers(); ++s)
        if (s != cg.gs.akspieler && SchwimmenStillToPlay(s) && st.plans[s][spSuit] == suit)
            return false;
    return true;
}

bool SchwimmenRankFree(int rank) {
    NoteCollections();
    const TSchwimmenState& st = SchwimmenSt();
    for (int s = 1; s <= FamilyPlayers(); ++s)
        if (s != cg.gs.akspieler && st.plans[s][spRank] == rank)
            return false;
    return true;
}

void SchwimmenOnMove(int, int, int) {
    TSchwimmenState& st = SchwimmenSt();
    if (cg.gs.phase != phPlay || (MenuButtonMode != 1 && MenuButtonMode != 2))
        return;
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers())
        return;
    int* plan = st.plans[seat];
    plan[spSuit] = 0;
    plan[spRank] = 0;
    const TSwimHand h = SchwimmenPileHand(seat);
    for (const TKarte& c : h) {
        int suits = 0, ranks = 0;
        for (const TKarte& d : h) {
            suits += d.suit == c.suit;
            ranks += d.rank == c.rank;
        }
        if (suits > 1 || (suits == 1 && !st.pasch))
            plan[spSuit] = c.suit;
        if (st.pasch && ranks >= 2)
            plan[spRank] = c.rank;
    }
}

void SchwimmenFind31(int plan[12]) {
    const TSwimHand hand = SchwimmenPileHand(cg.gs.akspieler);
    const TSwimHand middle = SchwimmenPileHand(kSwimMiddle);
    TCandidate found;
    if (SchwimmenSt().alleTauschen && Value(middle) == 310) {
        found.kind = 2;
        found.give = 0;
        found.own = 310;
    } else {
        for (int k = 0; k < 3; ++k)
            for (int m = 0; m < 3; ++m) {
                TSwimHand h = hand;
                h[static_cast<size_t>(k)] = middle[static_cast<size_t>(m)];
                if (Value(h) == 310) {
                    found.kind = 1;
                    found.give = k + 1;
                    found.take = m + 1;
                    found.giveCard = hand[static_cast<size_t>(k)];
                    found.takeCard = middle[static_cast<size_t>(m)];
                    found.own = 310;
                }
            }
    }
    found.key = found.kind == 0 ? 0 : KeyOf(found, middle);
    found.score = found.own;
    Store(plan, found);
}

void SchwimmenBestMove(int plan[12]) {
    const TSchwimmenState& st = SchwimmenSt();
    const TSwimHand hand = SchwimmenPileHand(cg.gs.akspieler);
    const TSwimHand middle = SchwimmenPileHand(kSwimMiddle);
    TCandidate best;
    best.own = Value(hand);
    best.key = KeyOf(best, middle);
    std::vector<TCandidate> candidates;
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m) {
            TCandidate c;
            c.kind = 1;
            c.give = k + 1;
            c.take = m + 1;
            c.giveCard = hand[static_cast<size_t>(k)];
            c.takeCard = middle[static_cast<size_t>(m)];
            TSwimHand h = hand;
            TSwimHand mid = middle;
            h[static_cast<size_t>(k)] = c.takeCard;
            mid[static_cast<size_t>(m)] = c.giveCard;
            c.own = Value(h);
            Judge(c, h, mid, true);
            c.key = KeyOf(c, middle);
            candidates.push_back(c);
        }
    if (st.alleTauschen) {
        TCandidate keep;
        keep.own = Value(hand);
        Judge(keep, hand, middle, false);
        keep.key = KeyOf(keep, middle);
        candidates.push_back(keep);
        TCandidate all;
        all.kind = 2;
        all.give = 0;
        all.own = Value(middle);
        Judge(all, middle, hand, true);
        all.key = KeyOf(all, middle);
        candidates.push_back(all);
    }
    for (const TCandidate& c : candidates)
        if (Better(c, best))
            best = c;
    best.score = Adjusted(best);
    // A hand of 29 is not broken up.
    if (st.positiv && Value(hand) >= 290)
        best.kind = 0;
    Store(plan, best);
}

void SchwimmenAIMove() {
    TGameState& gs = cg.gs;
    TSchwimmenState& st = SchwimmenSt();
    const int seat = gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers() || gs.promptState != psAwaiting)
        return;
    int* plan = st.plans[seat];
    const int letter = gs.prompt.code;
    if (letter == swPromptTake) {
        // The planned card, wherever it now lies in the middle.
        const TKarte want = CardOf(plan[spTakeCard]);
        int at = 0;
        for (int i = 1; i <= FamilyPileCount(kSwimMiddle); ++i)
            if (ksame(TablePile(kSwimMiddle).slot(i).karte, want))
                at = i;
        if (at == 0)
            at = std::clamp(plan[spTakePos], 1, std::max(1, FamilyPileCount(kSwimMiddle)));
        Submit(mkTakeCard, kSwimMiddle, at);
        return;
    }
    if (letter == swPromptDealer) {
        // The hand he would get: the next three cards of the stock.
        TSwimHand next{};
        for (int i = 0; i < 3 && FamilyPileCount(kSwimStock) - i >= 1; ++i)
            next[static_cast<size_t>(i)] = TablePile(kSwimStock).slot(FamilyPileCount(kSwimStock) - i).karte;
        Submit(mkAnswer, 0, Value(next) > SchwimmenPileValue(seat) ? AnswerAt(1) : AnswerAt(2));
        return;
    }
    if (letter != swPromptTurn && letter != swPromptTurnAll)
        return;
    SchwimmenFind31(plan);
    if (plan[spKind] == 0) {
        SchwimmenBestMove(plan);
        const int key = plan[spKey];
        // A plan that repeats one of two or three turns ago is not carried out.
        if (key != 0 && (key == plan[spKeys + 1] || key == plan[spKeys + 2]))
            plan[spKind] = 0;
        plan[spKeys + 2] = plan[spKeys + 1];
        plan[spKeys + 1] = plan[spKeys];
        plan[spKeys] = key;
        // A long round without a knock goes in circles: the seat knocks rather than pass or make
        // an exchange that does not raise its hand.
        if (SchwimmenLongRound() && !SchwimmenKnocked() && Offers(swAnswerKnock) &&
            SchwimmenPlannedValue(plan) <= SchwimmenPileValue(seat)) {
            Submit(mkAnswer, 0, swAnswerKnock);
            return;
        }
    }
    if (plan[spKind] == 2 && Offers(swAnswerAll)) {
        Submit(mkAnswer, 0, swAnswerAll);
        return;
    }
    if (plan[spKind] == 1) {
        const int value = SchwimmenPileValue(seat);
        const int s = plan[spScore];
        const TKarte give = CardOf(plan[spGiveCard]);
        if (plan[spTakePos] == st.laidPos && st.laidPos > 0) {
            if (s - value > 29 && s >= 250)
                ValueComment(seat, s);
        } else if (SchwimmenCardValue(give) >= 10 && s - value > 29 && s > 259) {
            ValueComment(seat, s - 30);
        }
        Submit(mkPlayCard, seat, std::clamp(plan[spGive], 1, 3));
        return;
    }
    if (!SchwimmenKnocked() && SchwimmenPileValue(seat) >= 290 && Offers(swAnswerKnock)) {
        Submit(mkAnswer, 0, swAnswerKnock);
        return;
    }
    Submit(mkAnswer, 0, swAnswerPass);
}
