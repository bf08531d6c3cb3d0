// Jass's rules: card orders, card points, the follow rules, the trick winner, Weis, Stöck and the
// state's record.
#include <algorithm>
#include <climits>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/recordio.h"
#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "games/trick/jass.h"
#include "platform/encoding.h"

namespace {

void CheckSeat(int seat) {
    if (seat < 1 || seat > kJassPlayers)
        throw ERangeError();
}

bool IsJassRank(int rank) {
    return (rank >= rkSeven && rank <= rkAce) || rank == rkSix;
}

// Rank values of the two styles by rank code 1..13 (0: not a Jass rank).
int ObenabeRank(int rank) {
    switch (rank) {
        case rkAce:
            return 90;
        case rkKing:
            return 80;
        case rkQueen:
            return 70;
        case rkJack:
            return 60;
        case rkTen:
            return 50;
        case rkNine:
            return 40;
        case rkEight:
            return 30;
        case rkSeven:
            return 20;
        case rkSix:
            return 10;
        default:
            return 0;
    }
}

int UndenufeRank(int rank) {
    const int v = ObenabeRank(rank);
    return v == 0 ? 0 : 100 - v;
}

// The rank's place in a run: six 1 up to ace 9 (0: not a Jass rank).
int RunPlace(int rank) {
    switch (rank) {
        case rkSix:
            return 1;
        case rkSeven:
            return 2;
        case rkEight:
            return 3;
        case rkNine:
            return 4;
        case rkTen:
            return 5;
        case rkJack:
            return 6;
        case rkQueen:
            return 7;
        case rkKing:
            return 8;
        case rkAce:
            return 9;
        default:
            return 0;
    }
}

// Weis are found in the game type's natural order: Undenufe style under 16 and 19, else Obenabe
// style without trumps.
bool NaturalUndenufe() {
    const int t = JassPlayedType();
    return t == jgUndenufe || t == jgSlalomUndenufe;
}

int NaturalValue(TKarte card) {
    return JassOrderValue(card, NaturalUndenufe(), true);
}

// The hand sorted by the natural order, highest first.
THand NaturallySorted(const THand& hand) {
    THand h = hand;
    std::stable_sort(h.cards, h.cards + std::max<int>(0, h.anz),
                     [](const TKarte& a, const TKarte& b) { return NaturalValue(a) > NaturalValue(b); });
    return h;
}

THand SortedByComparison(const THand& hand) {
    THand h = hand;
    SortCards(h, 1, 0, 0);
    return h;
}

void Say(const std::string& text, int seat) {
    if (JassServices().PlayVoice)
        JassServices().PlayVoice(text, seat, 1);
}

THand PileCards(int pile) {
    const TSpieler& p = TablePile(pile);
    THand h;
    for (int i = 1; i <= p.anzahl && i <= kHandSize; ++i)
        handaddk(h, p.slot(i).karte);
    return h;
}

bool HoldsSuit(const THand& h, int suit) {
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).suit == suit)
            return true;
    return false;
}

}  // namespace

JassState& JassSt() {
    static JassState state;
    return state;
}

TJassServices& JassServices() {
    static TJassServices services;
    return services;
}

// --- Card order and points -------------------------------------------------------------------------
int JassTrumpType() {
    return JassSt().trumpType;
}

int JassPlayedType() {
    const int t = JassSt().trumpType;
    return t == jgSlalom ? jgSlalomObenabe : t;
}

int JassOrderValue(TKarte card, bool undenufe, bool noTrumps) {
    if (!IsJassRank(card.rank) || card.suit < 1 || card.suit > 4)
        return 0;
    const int bySuit = (4 - card.suit) * 100;
    if (undenufe)
        return UndenufeRank(card.rank) + bySuit;
    const int t = JassSt().trumpType;
    if (!noTrumps && t >= 1 && t <= 4 && card.suit == t) {
        int v = ObenabeRank(card.rank) + 1000;
        if (card.rank == rkJack)
            v += 2000;
        else if (card.rank == rkNine)
            v += 1000;
        return v;
    }
    return ObenabeRank(card.rank) + bySuit;
}

void JassBuildCardOrder(bool undenufe, bool displayTable, bool noTrumps) {
    TCardOrderTable& table = displayTable ? CardOrderTable2 : CardOrderTable;
    table = TCardOrderTable();
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            if (IsJassRank(rank))
                table.at(suit, rank) = JassOrderValue(makek(rank, suit), undenufe, noTrumps);
}

bool JassTrickIsUndenufe() {
    const int t = JassPlayedType();
    const bool even = JassSt().tricksDone % 2 == 0;
    return t == jgUndenufe || (t == jgSlalomUndenufe && even) || (t == jgSlalomObenabe && !even);
}

void JassSetTrickOrder(bool displayTable) {
    JassBuildCardOrder(JassTrickIsUndenufe(), displayTable, false);
}

bool JassIsTrump(TKarte card) {
    return card.suit == JassSt().trumpType;
}

int JassCardPoints(TKarte card) {
    const int t = JassPlayedType();
    const bool up = t == jgObenabe || t == jgSlalomObenabe;
    const bool down = t == jgUndenufe || t == jgSlalomUndenufe;
    const bool trump = !up && !down && JassIsTrump(card);
    switch (card.rank) {
        case rkJack:
            return trump ? 20 : 2;
        case rkNine:
            return trump ? 14 : 0;
        case rkAce:
            return down ? 0 : 11;
        case rkTen:
            return 10;
        case rkKing:
            return 4;
        case rkQueen:
            return 3;
        case rkEight:
            return (up || down) ? 8 : 0;
        case rkSix:
            return down ? 11 : 0;
        default:
            return 0;
    }
}

int JassHandPoints(const THand& hand) {
    int sum = 0;
    for (int i = 1; i <= hand.anz; ++i)
        sum += JassCardPoints(hand.k(i));
    return sum;
}

int JassPilePoints(int pile) {
    return JassHandPoints(PileCards(pile));
}

std::string JassSeatPointsText(int pile) {
    return std::to_string(JassPilePoints(pile));
}

// --- Follow rules and tricks --------------------------------------------------------------------------
TKarte JassLeadCard() {
    const JassState& st = JassSt();
    return st.trick.anz > 0 ? st.trick.k(1) : TKarte();
}

bool JassMayPlayFrom(TKarte card, TKarte lead, const THand& holdings) {
    if (lead.rank == 0)
        return true;
    bool allowed;
    if (!JassIsTrump(lead)) {
        allowed = !HoldsSuit(holdings, lead.suit) || card.suit == lead.suit || JassIsTrump(card);
    } else {
        int trumps = 0;
        bool jack = false;
        for (int i = 1; i <= holdings.anz; ++i)
            if (JassIsTrump(holdings.k(i))) {
                ++trumps;
                jack = jack || holdings.k(i).rank == rkJack;
            }
        // The jack of trumps alone need not follow a trump lead.
        allowed = trumps == 0 || (trumps == 1 && jack) || JassIsTrump(card);
    }
    if (allowed && !JassIsTrump(lead) && JassIsTrump(card)) {
        // No undertrumping a trump that already wins the trick.
        const TKarte winner = JassTrickWinnerCard();
        if (winner.rank != 0 && JassIsTrump(winner) && mehrwertn(winner, card))
            allowed = false;
    }
    return allowed;
}

bool JassMayPlay(TKarte card, TKarte lead) {
    return JassMayPlayFrom(card, lead, JassSt().currentHand);
}

bool JassFollowsLead(TKarte card) {
    return JassMayPlay(card, JassLeadCard());
}

void JassLegalCardsOf(int seat, int position, THand& out) {
    const JassState& st = JassSt();
    if (seat == 0)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    if (position == 0)
        position = st.trickPos;
    const THand hand = SortedByComparison(PileCards(seat));
    handclear(out);
    const TKarte lead = JassLeadCard();
    for (int i = 1; i <= hand.anz; ++i)
        if (position == 1 || JassMayPlayFrom(hand.k(i), lead, hand))
            handaddk(out, hand.k(i));
    if (out.anz == 0)
        out = hand;
}

void JassLegalCards(int seat, int position, THand& out) {
    if (seat == 0)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    SortSeatCards(TablePile(seat), 1, 0, 0);
    JassLegalCardsOf(seat, position, out);
}

bool JassIsLegal(TKarte card) {
    const THand& legal = JassSt().legal;
    for (int i = 1; i <= legal.anz; ++i)
        if (ksame(legal.k(i), card))
            return true;
    return false;
}

TKarte JassTrickWinnerCard() {
    const THand& trick = JassSt().trick;
    if (trick.anz == 0)
        return TKarte();
    const TKarte lead = trick.k(1);
    TKarte best = lead;
    for (int i = 2; i <= trick.anz; ++i) {
        const TKarte c = trick.k(i);
        if (!mehrwertn(c, best))
            continue;
        if (JassIsTrump(lead) || c.suit == lead.suit || JassIsTrump(c))
            best = c;
    }
    return best;
}

bool JassWouldWinTrick(TKarte card) {
    JassState& st = JassSt();
    if (st.trick.anz >= kHandSize)
        return false;
    handaddk(st.trick, card);
    const TKarte w = JassTrickWinnerCard();
    --st.trick.anz;
    return ksame(w, card);
}

// --- Weis ---------------------------------------------------------------------------------------------
bool JassIsNextInRun(TKarte a, TKarte b) {
    if (a.suit != b.suit)
        return false;
    const int pa = RunPlace(a.rank), pb = RunPlace(b.rank);
    return pa > 0 && pb > 0 && (pa - pb == 1 || pb - pa == 1);
}

int JassWeisTopRank(const THand& run) {
    int best = 0;
    for (int i = 1; i <= run.anz; ++i)
        best = std::max(best, NaturalValue(run.k(i)) % 100);
    return best;
}

int JassLongestRun(const THand& hand, THand& best) {
    handclear(best);
    const THand h = NaturallySorted(hand);
    if (h.anz == 0)
        return 0;
    THand run;
    auto close = [&] {
        if (run.anz > best.anz || (run.anz > 0 && run.anz == best.anz && JassWeisTopRank(run) > JassWeisTopRank(best)))
            best = run;
        handclear(run);
    };
    for (int i = 1; i <= h.anz; ++i) {
        if (run.anz > 0 && !JassIsNextInRun(run.k(run.anz), h.k(i)))
            close();
        handaddk(run, h.k(i));
    }
    close();
    if (best.anz < 2) {
        handclear(best);
        handaddk(best, h.k(1));
    }
    return best.anz;
}

void JassFindWeis(int seat, int kind, THand& out) {
    CheckSeat(seat);
    handclear(out);
    const THand h = NaturallySorted(JassSt().dealtHand[seat]);
    auto fourOf = [&](int rank) {
        THand four;
        for (int i = 1; i <= h.anz; ++i)
            if (h.k(i).rank == rank)
                handaddk(four, h.k(i));
        return four.anz == 4 ? four : THand();
    };
    THand run;
    const int length = JassLongestRun(h, run);
    auto firstOf = [&](int n) {
        for (int i = 1; i <= n; ++i)
            handaddk(out, run.k(i));
    };
    switch (kind) {
        case 200:
            out = fourOf(rkJack);
            break;
        case 150:
            out = fourOf(rkNine);
            break;
        case 100: {
            if (length >= 5)
                out = run;
            const int lowest = NaturalUndenufe() ? rkSix : rkAce;
            for (int rank : {int(rkQueen), int(rkKing), int(rkTen), lowest}) {
                const THand four = fourOf(rank);
                if (four.anz == 4)
                    out = four;
            }
            break;
        }
        case 50:
            if (length >= 4)
                firstOf(4);
            break;
        case 20:
            if (length >= 3)
                firstOf(3);
            break;
        default:
            break;
    }
}

bool JassHasWeis(int seat, int kind) {
    THand h;
    JassFindWeis(seat, kind, h);
    return h.anz > 0;
}

int JassAnnouncePosition(int seat) {
    CheckSeat(seat);
    const JassState& st = JassSt();
    if (seat == st.firstSeat || st.firstSeat < 1 || st.firstSeat > kJassPlayers)
        return 1;
    int p = 1;
    for (int s = JassSeatDown(st.firstSeat, 1), n = 0; n < kJassPlayers; s = JassSeatDown(s, 1), ++n) {
        if (st.weisHand[s].anz > 0)
            ++p;
        if (s == seat)
            break;
    }
    return p;
}

int JassWeisKey(const THand& hand, int level, int seat) {
    switch (level) {
        case 1:
            return hand.anz;
        case 2: {
            const bool down = JassTrickIsUndenufe();
            int best = 0;
            for (int i = 1; i <= hand.anz; ++i)
                best = std::max(best, down ? UndenufeRank(hand.k(i).rank) : ObenabeRank(hand.k(i).rank));
            return best;
        }
        case 3: {
            const bool four = hand.anz >= 2 && hand.k(1).rank == hand.k(2).rank;
            return hand.anz >= 1 && !four && JassIsTrump(hand.k(1)) ? 1 : 0;
        }
        case 4:
            return 10 - JassAnnouncePosition(seat);
        case 5: {
            const TJassServices& s = JassServices();
            return s.Random ? s.Random(100) : Random(100);
        }
        default:
            throw ERangeError();
    }
}

std::string JassWeisText(const THand& hand, int style, int seat) {
    static const char* const kNames[10] = {
        "", "", "", "Dreiblatt", "Vierblatt", "Fünfblatt", "Sechsblatt", "Siebenblatt", "Achtblatt", "Neunblatt"};
    const std::string name = hand.anz >= 0 && hand.anz <= 9 ? plat::W1252(kNames[hand.anz]) : std::string();
    if (style == 55) {
        std::string text;
        for (int i = 1; i <= hand.anz; ++i) {
            const std::string label = RankShortName(hand.k(i));
            text += i == 1 ? label : "," + label.substr(1);
        }
        return text;
    }
    const THand sorted = SortedByComparison(hand);
    const TKarte top = sorted.anz > 0 ? sorted.k(1) : TKarte();
    switch (style) {
        case 1:
            return name;
        case 2:
            return top.rank ? name + " mit " + RankName(top.rank) : name;
        case 3:
            return top.rank ? name + " mit " + CardName(top) : name;
        case 4:
            return "Als " + std::to_string(JassAnnouncePosition(seat)) + ". angesagt";
        default:
            break;
    }
    if (hand.anz >= 2 && hand.k(1).rank == hand.k(2).rank) {
        switch (hand.k(1).rank) {
            case rkJack:
                return "Vier Buben";
            case rkNine:
                return "Vier Neunen";
            case rkTen:
                return "Vier Zehner";
            case rkAce:
                return "Vier Asse";
            case rkKing:
                return plat::W1252("Vier Könige");
            case rkQueen:
                return "Vier Damen";
            case rkSix:
                return "Vier Sechser";
            default:
                break;
        }
    }
    std::string text = name;
    for (int i = 1; i <= hand.anz; ++i)
        text += " " + RankShortName(hand.k(i));
    return text;
}

int JassWeisLevelEnd() {
    JassState& st = JassSt();
    int best = INT_MIN;
    for (int s = 1; s <= kJassPlayers; ++s)
        if (st.weisValue[s] == st.bestWeis && st.bestWeis > 0)
            best = std::max(best, st.weisKey[s]);
    int left = 0;
    for (int s = 1; s <= kJassPlayers; ++s) {
        if (st.bestWeis <= 0 || st.weisValue[s] != st.bestWeis)
            continue;
        if (st.weisKey[s] < best) {
            st.weisKey[s] = 0;
            st.weisValue[s] = 0;
        } else {
            ++left;
        }
    }
    st.contenders = left;
    // The random level has no level after it: it is drawn again until one seat stands alone.
    if (left > 1 && st.weisStage < 4)
        ++st.weisStage;
    return left;
}

// --- Stöck ------------------------------------------------------------------------------------------------
void JassStoeckCheck(int seat, TKarte card) {
    CheckSeat(seat);
    JassState& st = JassSt();
    if (!st.options.stoeck || (card.rank != rkQueen && card.rank != rkKing))
        return;
    if (card.suit < 1 || card.suit > 4)
        throw ERangeError();
    const TKarte other = makek(card.rank == rkQueen ? rkKing : rkQueen, card.suit);
    if (handhask(PileCards(seat), other)) {
        st.stoeck[seat][card.suit] = 1;
    } else if (st.stoeck[seat][card.suit] == 1) {
        st.stoeckPending[seat] = 20;
        st.stoeck[seat][card.suit] = 2;
        Say(plat::W1252("Stöck"), seat);
    }
}

int JassSeatDown(int a, int k) {
    if (a == -1)
        a = cg.gs.akspieler;
    int r = a - k;
    while (r < 1)
        r += kJassPlayers;
    while (r > kJassPlayers)
        r -= kJassPlayers;
    return r;
}

int JassSeatUp(int a, int k) {
    return JassSeatDown(a, -k);
}

// --- The state's record ---------------------------------------------------------------------------------
namespace {
// A hand is written as its count and a fixed number of card words: a THand's whole record (166
// cards) would not fit the game's section eleven times.
void WriteCards(TRecordWriter& w, const THand& h, int max) {
    const int n = std::clamp<int>(h.anz, 0, max);
    w.I16(static_cast<int16_t>(n));
    for (int i = 1; i <= max; ++i)
        w.Card(i <= n ? h.k(i) : TKarte());
}

void ReadCards(TRecordReader& r, THand& h, int max, bool seatInHi, const char* what) {
    handclear(h);
    const int n = r.I16();
    r.Range(n, 0, max, what);
    for (int i = 1; i <= max; ++i) {
        const TKarte k = r.Card();
        if (!r.Ok() || i > n)
            continue;
        if (!IsJassRank(k.rank) || k.suit < 1 || k.suit > 4)
            r.Fail(std::string("an impossible card in ") + what);
        if (seatInHi)
            r.Range(k.hi, 1, kJassPlayers, what);
        handaddk(h, k);
    }
}

void WriteState(TRecordWriter& w, const JassState& s) {
    const JassOptions& o = s.options;
    w.I32(o.deals);
    w.I32(o.target);
    for (bool b : {o.weis, o.stoeck, o.obenabe, o.undenufe, o.slalom})
        w.U8(b ? 1 : 0);
    w.I32(o.bookingOrder);
    for (int32_t v : {s.trumpType, s.firstSeat, s.trickPos, s.trickWinner, s.lastTrickSeat, s.tricksDone})
        w.I32(v);
    WriteCards(w, s.trick, kJassPlayers);
    WriteCards(w, s.currentHand, kJassHandCards);
    WriteCards(w, s.legal, kJassHandCards);
    for (int seat = 1; seat <= kJassPlayers; ++seat) {
        WriteCards(w, s.dealtHand[seat], kJassHandCards);
        WriteCards(w, s.weisHand[seat], kJassHandCards);
        w.I32(s.weisValue[seat]);
        w.I32(s.weisKey[seat]);
        for (int suit = 1; suit <= 4; ++suit)
            w.U8(static_cast<uint8_t>(s.stoeck[seat][suit]));
        for (int32_t v : {s.trickPts[seat], s.weisPts[seat], s.stoeckPts[seat], s.lastPts[seat], s.weisPending[seat],
                          s.stoeckPending[seat]})
            w.I32(v);
    }
    for (int32_t v : {s.bestWeis, s.contenders, s.weisWinner, s.weisStage, s.weisOptionCount})
        w.I32(v);
    for (const JassWeisOption& o2 : s.weisOptions) {
        w.Str(o2.caption, kJassWeisCaption);
        w.I32(o2.code);
    }
    for (int team = 1; team <= 2; ++team) {
        w.I32(s.sources[team].count);
        for (const std::string& word : s.sources[team].words)
            w.Str(word, 32);
    }
    w.I32(s.weisMode);
}

constexpr int kMaxPoints = 100000;

void ReadState(TRecordReader& r, JassState& s) {
    JassOptions& o = s.options;
    o.deals = r.I32();
    r.Range(o.deals, 1, kJassNoDealLimit, "deal count");
    o.target = r.I32();
    r.Range(o.target, 0, kJassNoDealLimit, "target");
    for (bool* b : {&o.weis, &o.stoeck, &o.obenabe, &o.undenufe, &o.slalom}) {
        const uint8_t v = r.U8();
        r.Range(v, 0, 1, "switch");
        *b = v != 0;
    }
    o.bookingOrder = r.I32();
    r.Range(o.bookingOrder, 1, 3, "booking order");
    s.trumpType = r.I32();
    if (r.Ok() && !(s.trumpType == jgNone || (s.trumpType >= 1 && s.trumpType <= 4) ||
                    (s.trumpType >= jgObenabe && s.trumpType <= jgSlalomUndenufe)))
        r.Fail("game type " + std::to_string(s.trumpType) + " out of range");
    s.firstSeat = r.I32();
    r.Range(s.firstSeat, 0, kJassPlayers, "first seat");
    s.trickPos = r.I32();
    r.Range(s.trickPos, 1, kJassPlayers + 1, "trick position");
    for (int32_t* v : {&s.trickWinner, &s.lastTrickSeat}) {
        *v = r.I32();
        r.Range(*v, 0, kJassPlayers, "seat");
    }
    s.tricksDone = r.I32();
    r.Range(s.tricksDone, 0, kJassHandCards, "tricks done");
    ReadCards(r, s.trick, kJassPlayers, true, "trick");
    ReadCards(r, s.currentHand, kJassHandCards, false, "hand on turn");
    ReadCards(r, s.legal, kJassHandCards, false, "legal cards");
    for (int seat = 1; seat <= kJassPlayers; ++seat) {
        ReadCards(r, s.dealtHand[seat], kJassHandCards, false, "dealt hand");
        ReadCards(r, s.weisHand[seat], kJassHandCards, false, "Weis hand");
        s.weisValue[seat] = r.I32();
        r.Range(s.weisValue[seat], 0, 1000, "Weis value");
        s.weisKey[seat] = r.I32();
        r.Range(s.weisKey[seat], 0, 1000, "Weis key");
        for (int suit = 1; suit <= 4; ++suit) {
            s.stoeck[seat][suit] = r.U8();
            r.Range(s.stoeck[seat][suit], 0, 2, "Stöck state");
        }
        for (int32_t* v : {&s.trickPts[seat], &s.weisPts[seat], &s.stoeckPts[seat], &s.lastPts[seat],
                           &s.weisPending[seat], &s.stoeckPending[seat]}) {
            *v = r.I32();
            r.Range(*v, 0, kMaxPoints, "points");
        }
    }
    s.bestWeis = r.I32();
    r.Range(s.bestWeis, 0, 1000, "best Weis");
    s.contenders = r.I32();
    r.Range(s.contenders, 0, kJassPlayers, "contenders");
    s.weisWinner = r.I32();
    r.Range(s.weisWinner, 0, kJassPlayers, "Weis winner");
    s.weisStage = r.I32();
    if (r.Ok() && !((s.weisStage >= 0 && s.weisStage <= 4) || s.weisStage == 10 || s.weisStage == 20 ||
                    s.weisStage == 30 || s.weisStage == 98 || s.weisStage == 99))
        r.Fail("Weis stage " + std::to_string(s.weisStage) + " out of range");
    s.weisOptionCount = r.I32();
    r.Range(s.weisOptionCount, 0, kJassWeisOptions, "Weis option count");
    for (JassWeisOption& o2 : s.weisOptions) {
        o2.caption = r.Str(kJassWeisCaption);
        o2.code = r.I32();
        r.Range(o2.code, 0, 1000, "Weis option code");
    }
    for (int team = 1; team <= 2; ++team) {
        s.sources[team].count = r.I32();
        r.Range(s.sources[team].count, 0, kJassSourceWords, "point source count");
        for (std::string& word : s.sources[team].words)
            word = r.Str(32);
    }
    s.weisMode = r.I32();
    if (r.Ok() && s.weisMode != 0 && s.weisMode != kJassWeisMode)
        r.Fail("Weis mode " + std::to_string(s.weisMode) + " out of range");
}
}  // namespace

size_t JassStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, JassState()); });
    return n;
}

std::vector<uint8_t> EncodeJassState(const JassState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeJassState(const std::vector<uint8_t>& bytes, JassState& out, std::string& why) {
    return ReadStateRecord(bytes, JassStateBytes(), "Jass", ReadState, out, why);
}
