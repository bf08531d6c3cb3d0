// Jass's rules as the game holds them: the adapters that gather the deal's state, the seats' piles
// and the comparison tables for the rule book (jass_rulebook.h), the card-order tables the table
// sorts and draws by, the Weis texts, Stöck's voice and the state's record.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/recordio.h"
#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "games/trick/jass.h"
#include "platform/encoding.h"

namespace {

// Seats index the state's arrays, which are used from 1, so this check has to come before such an
// access.
void CheckSeat(int seat) {
    if (seat < 1 || seat > kJassPlayers)
        throw ERangeError();
}

bool IsJassRank(int rank) {
    return (rank >= rkSeven && rank <= rkAce) || rank == rkSix;
}

// The deal's game as the rule book reads it.
jass::TJassGame Game() {
    // The values are copied at each call, so a change of trump or a completed trick takes effect
    // with the next question put to the rule book.
    const JassState& st = JassSt();
    return jass::TJassGame{st.trumpType, st.tricksDone};
}

std::span<const TKarte> Cards(const THand& h) {
    // This is a view and not a copy: the hand must outlive it. The clamp keeps a wrong count from
    // reaching outside the card array.
    return std::span<const TKarte>(h.cards, static_cast<size_t>(std::clamp<int>(h.anz, 0, kHandSize)));
}

THand SortedByComparison(const THand& hand) {
    // The copy is sorted, so the caller's hand keeps its order.
    THand h = hand;
    SortCards(h, 1, 0, 0);
    return h;
}

void Say(const std::string& text, int seat) {
    // The voice service is optional; without one the call does nothing.
    if (JassServices().PlayVoice)
        JassServices().PlayVoice(text, seat, 1);
}

THand PileCards(int pile) {
    const TSpieler& p = TablePile(pile);
    THand h;
    // Table slots count from 1. The loop also stops at kHandSize, so a larger pile is cut off at
    // the hand's capacity.
    for (int i = 1; i <= p.anzahl && i <= kHandSize; ++i)
        handaddk(h, p.slot(i).karte);
    return h;
}

}  // namespace

JassState& JassSt() {
    // There is one state for the whole program, created at the first call. Callers get a
    // reference, so what one changes the others see at once.
    static JassState state;
    return state;
}

TJassServices& JassServices() {
    // Shared in the same way as the state. Its entries may be unset, and callers test them before
    // use.
    static TJassServices services;
    return services;
}

// --- Card order and points -------------------------------------------------------------------------
int JassTrumpType() {
    return JassSt().trumpType;
}

int JassPlayedType() {
    // Differs from JassTrumpType only for a Slalom set directly, which is stored as 17 and
    // reported here as 18.
    return jass::PlayedType(JassSt().trumpType);
}

int JassOrderValue(TKarte card, bool undenufe, bool noTrumps) {
    return jass::OrderValue(card, JassSt().trumpType, undenufe, noTrumps);
}

// The table holds computed values and does not follow the state. It has to be built again whenever
// the trump type or the trick's direction changes, or sorting goes by the old order.
void JassBuildCardOrder(bool undenufe, bool displayTable, bool noTrumps) {
    TCardOrderTable& table = displayTable ? CardOrderTable2 : CardOrderTable;
    // Starting from a fresh table removes the values of the previous order, including those of
    // ranks that the loop skips.
    table = TCardOrderTable();
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            if (IsJassRank(rank))
                table.at(suit, rank) = JassOrderValue(makek(rank, suit), undenufe, noTrumps);
}

bool JassTrickIsUndenufe() {
    return jass::TrickIsUndenufe(Game());
}

void JassSetTrickOrder(bool displayTable) {
    // The direction is the current trick's, so in Slalom this is needed after each completed
    // trick. Trump bonuses are included, which puts the trump jack and nine on top in a suit game.
    JassBuildCardOrder(JassTrickIsUndenufe(), displayTable, false);
}

bool JassIsTrump(TKarte card) {
    return jass::IsTrump(card, JassSt().trumpType);
}

int JassCardPoints(TKarte card) {
    return jass::CardPoints(card, JassSt().trumpType);
}

int JassHandPoints(const THand& hand) {
    return jass::HandPoints(Cards(hand), JassSt().trumpType);
}

int JassPilePoints(int pile) {
    // The pile is read from the table at each call, so the sum covers the cards lying there now.
    return JassHandPoints(PileCards(pile));
}

std::string JassSeatPointsText(int pile) {
    return std::to_string(JassPilePoints(pile));
}

// --- Follow rules and tricks --------------------------------------------------------------------------
TKarte JassLeadCard() {
    const JassState& st = JassSt();
    // A blank card with rank 0 stands for an empty trick, and JassMayPlayFrom tests for exactly
    // that.
    return st.trick.anz > 0 ? st.trick.k(1) : TKarte();
}

// `lead` is the current trick's first card (rank 0 while it is empty), as every caller passes it.
bool JassMayPlayFrom(TKarte card, TKarte lead, const THand& holdings) {
    if (lead.rank == 0)
        return true;
    // The lead only answers whether the trick is empty. The cards to follow and to beat come from
    // the stored trick, so that must be up to date.
    return jass::MayPlay(card, Cards(JassSt().trick), Cards(holdings), Game());
}

bool JassMayPlay(TKarte card, TKarte lead) {
    // The holdings are the stored hand on turn and not the table pile, so currentHand must belong
    // to the seat being asked about.
    return JassMayPlayFrom(card, lead, JassSt().currentHand);
}

bool JassFollowsLead(TKarte card) {
    return JassMayPlay(card, JassLeadCard());
}

void JassLegalCardsOf(int seat, int position, THand& out) {
    const JassState& st = JassSt();
    // Seat 0 means the player on turn. It is replaced before the check, which would otherwise
    // reject it.
    if (seat == 0)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    // Position 0 means the current place in the trick.
    if (position == 0)
        position = st.trickPos;
    // In the order the seat's hand shows (the comparison table's), so the list reads as the hand.
    const THand hand = SortedByComparison(PileCards(seat));
    // At position 1 the seat leads, so an empty trick is passed and every card is legal, whatever
    // cards the stored trick holds.
    out = jass::LegalCards(hand, position == 1 ? std::span<const TKarte>() : Cards(st.trick), Game());
}

void JassLegalCards(int seat, int position, THand& out) {
    // Seat 0 has to be resolved here as well, because the table pile is sorted before
    // JassLegalCardsOf is called. Unlike that function, this one reorders the cards on the table.
    if (seat == 0)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    // The seat's turn shows its hand in the trick's order.
    SortSeatCards(TablePile(seat), 1, 0, 0);
    JassLegalCardsOf(seat, position, out);
}

bool JassIsLegal(TKarte card) {
    // Only the stored list is searched and nothing is worked out anew, so it must have been filled
    // for the present turn.
    const THand& legal = JassSt().legal;
    for (int i = 1; i <= legal.anz; ++i)
        if (ksame(legal.k(i), card))
            return true;
    return false;
}

TKarte JassTrickWinnerCard() {
    return jass::TrickWinner(Cards(JassSt().trick), Game());
}

bool JassWouldWinTrick(TKarte card) {
    const JassState& st = JassSt();
    // A trick already at a hand's capacity is answered with false before the card is added.
    if (st.trick.anz >= kHandSize)
        return false;
    // The card is tried on a copy, so the real trick stays unchanged. On an empty trick it becomes
    // the lead and wins. Whether it may legally be played is not asked.
    std::vector<TKarte> trick(Cards(st.trick).begin(), Cards(st.trick).end());
    trick.push_back(card);
    return ksame(jass::TrickWinner(trick, Game()), card);
}

// --- Weis ---------------------------------------------------------------------------------------------
bool JassIsNextInRun(TKarte a, TKarte b) {
    return jass::IsNextInRun(a, b);
}

int JassWeisTopRank(const THand& run) {
    return jass::WeisTopRank(run, JassSt().trumpType);
}

int JassLongestRun(const THand& hand, THand& best) {
    return jass::LongestRun(hand, JassSt().trumpType, best);
}

void JassFindWeis(int seat, int kind, THand& out) {
    CheckSeat(seat);
    // The search uses the hand as dealt, so a Weis can still be found after some of its cards have
    // been played.
    out = jass::FindWeis(JassSt().dealtHand[seat], kind, JassSt().trumpType);
}

bool JassHasWeis(int seat, int kind) {
    THand h;
    JassFindWeis(seat, kind, h);
    return h.anz > 0;
}

int JassAnnouncePosition(int seat) {
    CheckSeat(seat);
    const JassState& st = JassSt();
    std::array<bool, jass::kSeats + 1> hasWeis{};
    // Flags are indexed by seat with slot 0 unused, as the rule book expects. A seat counts once
    // its weisHand has a card.
    for (int s = 1; s <= kJassPlayers; ++s)
        hasWeis[static_cast<size_t>(s)] = st.weisHand[s].anz > 0;
    return jass::AnnouncePosition(seat, st.firstSeat, hasWeis);
}

int JassWeisKey(const THand& hand, int level, int seat) {
    // The rule book rejects level 5, so the draw is made here. A Random service, when set,
    // replaces the built-in generator, which lets the draw be controlled from outside.
    if (level == 5) {
        const TJassServices& s = JassServices();
        return s.Random ? s.Random(100) : Random(100);
    }
    // The announcement position is computed for level 4 alone, as the other levels ignore it. The
    // seat is therefore checked only at that level.
    return jass::WeisKey(hand, level, Game(), level == 4 ? JassAnnouncePosition(seat) : 0);
}

std::string JassWeisText(const THand& hand, int style, int seat) {
    // The index is the number of cards, so the names begin at three; smaller counts have an empty
    // name.
    static const char* const kNames[10] = {
        "", "", "", "Dreiblatt", "Vierblatt", "Fünfblatt", "Sechsblatt", "Siebenblatt", "Achtblatt", "Neunblatt"};
    // A count outside 0..9 gives an empty name instead of reading past the table.
    const std::string name = hand.anz >= 0 && hand.anz <= 9 ? plat::W1252(kNames[hand.anz]) : std::string();
    if (style == 55) {
        std::string text;
        for (int i = 1; i <= hand.anz; ++i) {
            const std::string label = RankShortName(hand.k(i));
            // The first card keeps its whole label. Later labels lose their first character and
            // are joined by commas.
            text += i == 1 ? label : "," + label.substr(1);
        }
        return text;
    }
    // Styles 2 and 3 name the highest card, which is the first after sorting. It is taken from a
    // sorted copy because the hand may arrive in another order.
    const THand sorted = SortedByComparison(hand);
    const TKarte top = sorted.anz > 0 ? sorted.k(1) : TKarte();
    switch (style) {
        case 1:
            return name;
        case 2:
            // An empty hand has no top card, so the name stands alone.
            return top.rank ? name + " mit " + RankName(top.rank) : name;
        case 3:
            return top.rank ? name + " mit " + CardName(top) : name;
        case 4:
            // This is the only style that uses the seat, and it raises ERangeError for an invalid
            // one.
            return "Als " + std::to_string(JassAnnouncePosition(seat)) + ". angesagt";
        default:
            break;
    }
    // Two equal ranks at the front mean four of a kind, since a run has no rank twice. Ranks
    // without a text of their own fall through to the general form below.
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
    // The hand's own order is used here and not the sorted copy: a run of three gives "Dreiblatt"
    // followed by its three labels.
    for (int i = 1; i <= hand.anz; ++i)
        text += " " + RankShortName(hand.k(i));
    return text;
}

int JassWeisLevelEnd() {
    JassState& st = JassSt();
    // The contest is a working copy: the seats' values and keys go in, the rule book drops the
    // losers, and the results are written back. The best value is not copied back because the
    // comparison leaves it unchanged.
    jass::TWeisContest c;
    for (int s = 1; s <= kJassPlayers; ++s) {
        c.value[s] = st.weisValue[s];
        c.key[s] = st.weisKey[s];
    }
    c.best = st.bestWeis;
    c.stage = st.weisStage;
    const int left = jass::WeisLevelEnd(c);
    for (int s = 1; s <= kJassPlayers; ++s) {
        st.weisValue[s] = c.value[s];
        st.weisKey[s] = c.key[s];
    }
    st.contenders = c.contenders;
    // The stage may have risen by one, and the next round of keys must be made for that new level.
    st.weisStage = c.stage;
    return left;
}

// --- Stöck ------------------------------------------------------------------------------------------------
void JassStoeckCheck(int seat, TKarte card) {
    // Must be called while the played card is still in the seat's pile: the first of the pair is
    // recognised by its partner still being there.
    CheckSeat(seat);
    JassState& st = JassSt();
    if (!st.options.stoeck || (card.rank != rkQueen && card.rank != rkKing))
        return;
    // The suit is an array index just below, so a bad one has to be stopped first.
    if (card.suit < 1 || card.suit > 4)
        throw ERangeError();
    // This is a reference, so the assignment below changes the stored state directly.
    int32_t& state = st.stoeck[seat][card.suit];
    const int before = state;
    state = jass::StoeckState(before, card, PileCards(seat));
    // Only the step from 1 to 2 counts. A state already at 2 stays there, so the same pair cannot
    // bring its points twice.
    if (before == 1 && state == 2) {
        // The 20 points are only noted as pending and are not added to the seat's stoeckPts here.
        st.stoeckPending[seat] = jass::kStoeckPoints;
        Say(plat::W1252("Stöck"), seat);
    }
}

int JassSeatDown(int a, int k) {
    // The player on turn is -1 here, while the legal card functions use 0. A real seat is passed
    // on without a check.
    if (a == -1)
        a = cg.gs.akspieler;
    return jass::SeatDown(a, k);
}

int JassSeatUp(int a, int k) {
    // The seat goes through unchanged, so -1 works here too; only the direction is reversed.
    return JassSeatDown(a, -k);
}

// --- The state's record ---------------------------------------------------------------------------------
namespace {
// A hand is written as its count and a fixed number of card words: a THand's whole record (166
// cards) would not fit the game's section eleven times.
void WriteCards(TRecordWriter& w, const THand& h, int max) {
    const int n = std::clamp<int>(h.anz, 0, max);
    w.I16(static_cast<int16_t>(n));
    // Unused places are filled with blank cards: a hand of three with max 9 writes the count 3,
    // three cards and six blanks. The length thus never depends on the hand, which JassStateBytes
    // relies on.
    for (int i = 1; i <= max; ++i)
        w.Card(i <= n ? h.k(i) : TKarte());
}

void ReadCards(TRecordReader& r, THand& h, int max, bool seatInHi, const char* what) {
    handclear(h);
    const int n = r.I16();
    r.Range(n, 0, max, what);
    // All places are read, blanks included, or the next field would start at the wrong position.
    // Once reading has failed, or past the count, cards are read but not added.
    for (int i = 1; i <= max; ++i) {
        const TKarte k = r.Card();
        if (!r.Ok() || i > n)
            continue;
        if (!IsJassRank(k.rank) || k.suit < 1 || k.suit > 4)
            r.Fail(std::string("an impossible card in ") + what);
        // Only a trick's cards carry the seat that played them, so hi is checked for the trick and
        // left alone for the other hands.
        if (seatInHi)
            r.Range(k.hi, 1, kJassPlayers, what);
        handaddk(h, k);
    }
}

// ReadState takes the fields in exactly this order and with the same widths. A field added,
// removed or moved here needs the same change there.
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
    // Every option slot is written and not just the weisOptionCount in use, so the record keeps
    // its fixed layout.
    for (const JassWeisOption& o2 : s.weisOptions) {
        w.Str(o2.caption, kJassWeisCaption);
        w.I32(o2.code);
    }
    for (int team = 1; team <= 2; ++team) {
        w.I32(s.sources[team].count);
        // All word slots are written too, whatever the count says.
        for (const std::string& word : s.sources[team].words)
            w.Str(word, 32);
    }
    w.I32(s.weisMode);
}

// Upper limit for each points field read back; a larger number makes the record invalid.
constexpr int kMaxPoints = 100000;

void ReadState(TRecordReader& r, JassState& s) {
    JassOptions& o = s.options;
    o.deals = r.I32();
    // At least one deal is required, while the target below may be 0, which means none.
    r.Range(o.deals, 1, kJassNoDealLimit, "deal count");
    o.target = r.I32();
    r.Range(o.target, 0, kJassNoDealLimit, "target");
    for (bool* b : {&o.weis, &o.stoeck, &o.obenabe, &o.undenufe, &o.slalom}) {
        // The byte is checked as a number before it becomes a bool, so 2 is refused instead of
        // passing as true.
        const uint8_t v = r.U8();
        r.Range(v, 0, 1, "switch");
        *b = v != 0;
    }
    o.bookingOrder = r.I32();
    r.Range(o.bookingOrder, 1, 3, "booking order");
    s.trumpType = r.I32();
    // The valid types have gaps, so a simple range will not do: -1, 1 to 4 and 15 to 19 pass,
    // while 0 and 5 to 14 fail.
    if (r.Ok() && !(s.trumpType == jgNone || (s.trumpType >= 1 && s.trumpType <= 4) ||
                    (s.trumpType >= jgObenabe && s.trumpType <= jgSlalomUndenufe)))
        r.Fail("game type " + std::to_string(s.trumpType) + " out of range");
    s.firstSeat = r.I32();
    // Zero is accepted as no seat, here and for the seats below.
    r.Range(s.firstSeat, 0, kJassPlayers, "first seat");
    s.trickPos = r.I32();
    // One more than the number of players is valid, which is the position after the last card of a
    // trick.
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
            // The state is limited to 0..2 because JassStoeckCheck gives meaning only to these
            // values.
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
    // The stage is either a comparison level from 0 to 4 or one of the named later steps, and
    // anything else is refused.
    if (r.Ok() && !((s.weisStage >= 0 && s.weisStage <= 4) || s.weisStage == kWeisShow || s.weisStage == kWeisScore ||
                    s.weisStage == kWeisAskMore || s.weisStage == kWeisNextSeat || s.weisStage == kWeisDone))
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
    // Only two values are valid: 0 and kJassWeisMode.
    if (r.Ok() && s.weisMode != 0 && s.weisMode != kJassWeisMode)
        r.Fail("Weis mode " + std::to_string(s.weisMode) + " out of range");
}
}  // namespace

size_t JassStateBytes() {
    // The size is measured once by writing a default state. This holds for every state only as
    // long as WriteState writes the same number of bytes whatever the contents, so a field of
    // varying length would break decoding.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, JassState()); });
    return n;
}

std::vector<uint8_t> EncodeJassState(const JassState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeJassState(const std::vector<uint8_t>& bytes, JassState& out, std::string& why) {
    // The expected size and ReadState go to the shared record reader; the result tells whether
    // decoding worked, and why is there for the reason.
    return ReadStateRecord(bytes, JassStateBytes(), "Jass", ReadState, out, why);
}
