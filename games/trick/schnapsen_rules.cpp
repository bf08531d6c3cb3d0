// Schnapsen's rules as the game holds them: the adapters that read the state and the table's piles
// for the rule book (schnapsen_rulebook.h) on card values, the trick winner, the follow rules,
// marriages, the exchange card and the seats' totals; the deck on the table, the sort keys, the
// options and the state's stored form.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/trick/schnapsen.h"
#include "games/trick/trick_kit_app.h"

// One state for the whole program, built on the first call. The reference is live: a change made
// through it shows at once in the trump, variant and marriage lookups below.
SchnapsenState& SchnapsenSt() {
    static SchnapsenState state;
    return state;
}

TSchnapsenServices& SchnapsenServices() {
    static TSchnapsenServices services;
    return services;
}

const char* const kSchnapsenVoiceLines[3] = {"40", "20", "warten.."};

namespace {
// A SeatCount below 1 reads as two seats, so the loops and seat steps also work before ReadOptions
// has set it.
int Players() {
    return SeatCount < 1 ? 2 : SeatCount;
}
// Turns seat 1 or 2 into array index 0 or 1 and throws for anything else, before an array of two
// is touched.
int SeatIndex(int seat) {
    if (seat < 1 || seat > 2)
        throw ERangeError();
    return seat - 1;
}
}  // namespace

// --- Cards --------------------------------------------------------------------------------------
int SchnapsenCardPoints(int rank) {
    return schnapsen::CardPoints(rank);
}

int SchnapsenHandPoints(const THand& hand) {
    // The clamp comes before the span is built: a negative count turned into size_t would become a
    // huge length.
    const size_t n = static_cast<size_t>(std::clamp<int>(hand.anz, 0, kHandSize));
    return schnapsen::HandPoints(std::span<const TKarte>(hand.cards, n));
}

int SchnapsenPilePoints(int pile) {
    const TSpieler& p = TablePile(pile);
    int sum = 0;
    for (int i = 1; i <= p.anzahl && i <= kPileSlots; ++i)
        sum += SchnapsenCardPoints(p.slot(i).karte.rank);
    return sum;
}

// Works the totals out afresh from the won piles instead of adding to them, so repeated calls give
// the same result. SchnapsenGameEnd calls it before it adds the last-trick bonus, because a call
// after that would overwrite the bonus.
bool SchnapsenUpdateTotals() {
    SchnapsenState& st = SchnapsenSt();
    bool reached = false;
    for (int s = 1; s <= Players() && s <= 2; ++s) {
        // Seat 1's won cards lie on pile 7 and seat 2's on pile 8.
        const int tricks = SchnapsenPilePoints(s + 6);
        st.total[s - 1] = schnapsen::CountedAugen(tricks, st.marriagePoints[s - 1]);
        // The flag stays set once a seat has 66, and the loop goes on so that the other seat's
        // total is brought up to date as well.
        reached = reached || st.total[s - 1] >= schnapsen::kAugenToWin;
    }
    return reached;
}

// Takes a won-card pile, 7 or 8; another number makes SeatIndex throw. Marriage points are added
// here even without trick Augen, so a seat with a 20 marriage alone gives 20, while its entry in
// total is 0.
int SchnapsenSeatTotal(int pile) {
    return SchnapsenPilePoints(pile) + SchnapsenSt().marriagePoints[SeatIndex(pile - 6)];
}

// Brackets mark marriage points that do not count yet: a marriage of 20 alone shows as (20), and
// with 4 Augen in tricks as 24.
void SchnapsenSeatPointsText(int pile, std::string& text) {
    const int tricks = SchnapsenPilePoints(pile);
    const int marriages = SchnapsenSt().marriagePoints[SeatIndex(pile - 6)];
    text = tricks > 0 ? std::to_string(tricks + marriages) : "(" + std::to_string(marriages) + ")";
}

int SchnapsenTrickWinner(TKarte first, TKarte second, int seatOfSecond) {
    return schnapsen::TrickWinner(first, second, seatOfSecond, SchnapsenSt().trumpSuit);
}

// Takes the seat on turn to be the one that played the second card, so it must be asked before the
// turn passes on. Without exactly two cards in the trick the answer is 0, no seat.
int SchnapsenTrickWinnerOnTable() {
    const TSpieler& trick = TablePile(kSnpTrick);
    if (trick.anzahl != 2)
        return 0;
    return SchnapsenTrickWinner(trick.slot(1).karte, trick.slot(2).karte, cg.gs.akspieler);
}

// --- Hands --------------------------------------------------------------------------------------
int HandFindCard(const THand& hand, int op1, int value1, int value2, int op2, int combine) {
    return schnapsen::FindCard(hand, op1, value1, value2, op2, combine);
}

bool HandHasCard(const THand& hand, int op1, int value1, int value2, int op2, int combine) {
    return HandFindCard(hand, op1, value1, value2, op2, combine) > 0;
}

bool SchnapsenLegalCard(TKarte candidate, TKarte led, const THand& hand, bool strict) {
    return schnapsen::MayPlay(candidate, led, hand, strict, SchnapsenSt().trumpSuit);
}

bool SchnapsenLegalForSeatOnTurn(TKarte candidate, TKarte led) {
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > kPileRecords)
        throw ERangeError();
    TSpieler& pile = TablePile(seat);
    // The follow rules read pile.hand, so it is synchronised with the pile before the check.
    handsyncfromcards(pile);
    return SchnapsenLegalCard(candidate, led, pile.hand, SchnapsenSt().strict != 0);
}

int SchnapsenTrumpExchangeCard(int seat) {
    if (seat < 1 || seat > 20)
        throw ERangeError();
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    const SchnapsenState& st = SchnapsenSt();
    return schnapsen::ExchangeCard(pile.hand, st.trumpSuit, st.variant != 0);
}

// Recorded indexes are tested for seat 2 alone. The index must be above 0, or an unset shown card
// of 0 or −1 could match a caller's "none".
bool SchnapsenCardShownOpen(int seat, int index) {
    const SchnapsenState& st = SchnapsenSt();
    return cg.gameType == gtSchnapsen && seat == 2 && index > 0 &&
           (index == st.shownCard1 || index == st.shownCard2);
}

// Direction 1 counts k seats forward, any other value k seats back. SchnapsenPrevSeat tests for
// direction 2 instead, so for directions 1 and 2 the two functions step opposite ways.
int SchnapsenNextSeat(int k) {
    const int n = Players();
    return trick::SeatOn(cg.gs.akspieler, SchnapsenSt().playDirection == 1 ? k : -k, n);
}

int SchnapsenPrevSeat(int k) {
    const int n = Players();
    return trick::SeatOn(cg.gs.akspieler, SchnapsenSt().playDirection == 2 ? k : -k, n);
}

void SchnapsenSortKeys() {
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 14; ++r) {
            // The hundreds hold the suit in falling order and the rest the rank, so ranks never
            // cross into another suit: suit 1's ace gets 408, suit 4's nine 103. Ranks above the
            // ace's 8 get 0. Both order tables receive the same key.
            const int key = r <= 8 ? (5 - s) * 100 + r : 0;
            CardOrderTable.at(s, r) = key;
            CardOrderTable2.at(s, r) = key;
        }
}

void SchnapsenBuildDeck() {
    TSpieler& talon = TablePile(kSnpTalon);
    const bool variant = SchnapsenSt().variant != 0;
    const int low = schnapsen::LowestRank(variant);
    // The count must start at 0, since the loop below only ever raises it; a longer talon from
    // before would otherwise keep its old length.
    talon.anzahl = 0;
    for (int r = low; r <= rkAce; ++r)
        for (int s = 1; s <= 4; ++s) {
            // Four slots for each rank, counted from the lowest rank in play. The ace of suit 4
            // lands in slot (8 - 4) * 4 + 4 = 20 in Schnapsen and (8 - 3) * 4 + 4 = 24 in
            // Sechsundsechzig, so the slots are filled without gaps.
            const int slot = (r - low) * 4 + s;
            talon.slot(slot).karte = makek(r, s);
            talon.anzahl = std::max(talon.anzahl, slot);
        }
    // The cards were written straight into the slots, so the hand form is synchronised before the
    // shuffle works on the pile.
    handsyncfromcards(talon);
    ShuffleDeck(talon);
}

int SchnapsenMarriagePartner(const THand& hand, int index) {
    return schnapsen::MarriagePartner(hand, index);
}

int SchnapsenMarriageValue(TKarte card) {
    return schnapsen::MarriageValue(card, SchnapsenSt().trumpSuit);
}

// --- Options ------------------------------------------------------------------------------------
int SchnapsenOptionNumber(const std::string& text) {
    // 99999 stands for "no number" and is what a text gets that does not begin with a digit or has
    // no space after its digits. ReadOptions then replaces it through its range checks.
    int number = 99999;
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return number;
    for (size_t i = 0; i < text.size(); ++i) {
        // Each space ends a prefix that is tried as a number: in "7 Punkte" the prefix is "7",
        // giving 7. A prefix reaching past an earlier space contains that space, fails the digit
        // test and leaves the number found before.
        if (text[i] != ' ')
            continue;
        int64_t v = 0;
        bool digits = i > 0;
        for (size_t k = 0; k < i; ++k) {
            if (!std::isdigit(static_cast<unsigned char>(text[k]))) {
                digits = false;
                break;
            }
            // Capping at each step keeps a long run of digits from overflowing.
            v = std::min<int64_t>(v * 10 + (text[k] - '0'), 99999);
        }
        // A text such as "1 2 Bummerl" would not convert; such items do not exist, the number stays.
        if (digits)
            number = static_cast<int>(v);
    }
    return number;
}

namespace schnapsen {
// Takes the rules of the coming match from the options dialog into the shared state. Seat count
// and variant are set in any case; when there is no application or dialog, the limits and the two
// permissions keep their earlier values.
void ReadOptions() {
    SchnapsenState& st = SchnapsenSt();
    SeatCount = 2;
    cg.seatCount = 2;
    // Must come before the dialog lookup, which picks Schnapsen's or Sechsundsechzig's dialog by
    // it.
    st.variant = cg.gs.sixtySixFlag ? 1 : 0;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(st.variant ? gtSechsundsechzig : gtSchnapsen);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    if (ids.roundsList > 0) {
        const std::string item = app->GetCurrentItemText(d, ids.roundsList);
        // The no-limit value is itself the highest one the range check below accepts, so it passes
        // unchanged.
        st.bummerlLimit = item == "Keine Grenze" ? kSnpNoLimitBummerl : SchnapsenOptionNumber(item);
    }
    if (ids.pointsList > 0) {
        const std::string item = app->GetCurrentItemText(d, ids.pointsList);
        st.pointsPerBummerl = item == "Keine Grenze" ? 0 : SchnapsenOptionNumber(item);
    }
    // A dialog whose lists hold no number keeps a playable match rather than one that never ends.
    if (st.bummerlLimit < 1 || st.bummerlLimit > kSnpNoLimitBummerl)
        st.bummerlLimit = 1;
    // A list item without a number arrives as 99999 and ends as 7 here.
    if (st.pointsPerBummerl < 1 || st.pointsPerBummerl > 99)
        st.pointsPerBummerl = 7;
    auto checked = [&](const char* name) { return trick::OptionTicked(*app, ids, name); };
    st.closingAllowed = checked("closing") ? 1 : 0;
    st.exchangeAllowed = checked("exchange") ? 1 : 0;
}
}  // namespace schnapsen

// --- Stored form ------------------------------------------------------------------------------------
namespace {
// Writes the lowest byte first whatever the machine's own byte order, so stored states can move
// between machines. The unsigned copy gives negative values a defined pattern: −1 becomes four
// bytes of FF. The string must already reach to at + 3.
void Put32(std::string& b, size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
int32_t Get32(const std::string& b, size_t at) {
    uint32_t u = 0;
    // The cast to uint8_t comes first because char may be signed: a byte of 80 or above (hex)
    // would otherwise widen with ones and spoil the higher bytes.
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(i)])) << (8 * i);
    return static_cast<int32_t>(u);
}
uint8_t Get8(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

// Offsets of the stored state.
namespace snpofs {
// Fields are packed without gaps: 4 bytes for a number, 1 for a flag, 8 for a pair of seats. So
// bummerl fills 10 to 17 and total starts at 18, and announceStep at 83 ends with byte 86. Encoder
// and decoder share these offsets; moving one makes states already stored read wrongly.
constexpr size_t bummerlLimit = 0, pointsPerBummerl = 4, closingAllowed = 8, exchangeAllowed = 9, bummerl = 10,
                 total = 18, atClosing = 26, closer = 34, marriagePoints = 38, playDirection = 46, variant = 50,
                 trumpSuit = 51, strict = 55, closed = 56, hintBusy = 57, partnerIndex = 58, lastTrickWinner = 62,
                 shownCard1 = 66, shownCard2 = 70, lookAheadSeat = 74, lookAheadCard = 78, turnState = 82,
                 announceStep = 83;
}  // namespace snpofs
}  // namespace

std::string EncodeSchnapsenState(const SchnapsenState& s) {
    using namespace snpofs;
    // The string gets its full size first, since the writes below replace bytes in place and never
    // append. Within this function a bare name such as closer is an offset, while s.closer is the
    // value.
    std::string b(kSchnapsenStateBytes, '\0');
    Put32(b, bummerlLimit, s.bummerlLimit);
    Put32(b, pointsPerBummerl, s.pointsPerBummerl);
    b[closingAllowed] = static_cast<char>(s.closingAllowed);
    b[exchangeAllowed] = static_cast<char>(s.exchangeAllowed);
    for (size_t i = 0; i < 2; ++i) {
        Put32(b, bummerl + 4 * i, s.bummerl[i]);
        Put32(b, total + 4 * i, s.total[i]);
        Put32(b, atClosing + 4 * i, s.atClosing[i]);
        Put32(b, marriagePoints + 4 * i, s.marriagePoints[i]);
    }
    Put32(b, closer, s.closer);
    Put32(b, playDirection, s.playDirection);
    b[variant] = static_cast<char>(s.variant);
    Put32(b, trumpSuit, s.trumpSuit);
    b[strict] = static_cast<char>(s.strict);
    b[closed] = static_cast<char>(s.closed);
    b[hintBusy] = static_cast<char>(s.hintBusy);
    Put32(b, partnerIndex, s.partnerIndex);
    Put32(b, lastTrickWinner, s.lastTrickWinner);
    Put32(b, shownCard1, s.shownCard1);
    Put32(b, shownCard2, s.shownCard2);
    Put32(b, lookAheadSeat, s.lookAheadSeat);
    Put32(b, lookAheadCard, s.lookAheadCard);
    b[turnState] = static_cast<char>(s.turnState);
    Put32(b, announceStep, s.announceStep);
    return b;
}

// Reads into a local state and hands it over only after all checks pass, so a failed load leaves
// the caller's state as it was and sets the error text. On success the error text is not touched.
bool DecodeSchnapsenState(const std::string& b, SchnapsenState& out, std::string& error) {
    using namespace snpofs;
    // The length is checked before the first read, because Get32 and Get8 index the string without
    // a check of their own.
    if (b.size() != kSchnapsenStateBytes) {
        error = "Schnapsen: " + std::to_string(b.size()) + " bytes instead of " + std::to_string(kSchnapsenStateBytes);
        return false;
    }
    SchnapsenState s;
    s.bummerlLimit = Get32(b, bummerlLimit);
    s.pointsPerBummerl = Get32(b, pointsPerBummerl);
    s.closingAllowed = Get8(b, closingAllowed);
    s.exchangeAllowed = Get8(b, exchangeAllowed);
    for (size_t i = 0; i < 2; ++i) {
        s.bummerl[i] = Get32(b, bummerl + 4 * i);
        s.total[i] = Get32(b, total + 4 * i);
        s.atClosing[i] = Get32(b, atClosing + 4 * i);
        s.marriagePoints[i] = Get32(b, marriagePoints + 4 * i);
    }
    s.closer = Get32(b, closer);
    s.playDirection = Get32(b, playDirection);
    s.variant = Get8(b, variant);
    s.trumpSuit = Get32(b, trumpSuit);
    s.strict = Get8(b, strict);
    s.closed = Get8(b, closed);
    s.hintBusy = Get8(b, hintBusy);
    s.partnerIndex = Get32(b, partnerIndex);
    s.lastTrickWinner = Get32(b, lastTrickWinner);
    s.shownCard1 = Get32(b, shownCard1);
    s.shownCard2 = Get32(b, shownCard2);
    s.lookAheadSeat = Get32(b, lookAheadSeat);
    s.lookAheadCard = Get32(b, lookAheadCard);
    s.turnState = Get8(b, turnState);
    s.announceStep = Get32(b, announceStep);

    // A flag byte must be exactly 0 or 1, although the rules treat any nonzero value as set.
    auto flag = [](uint8_t v) { return v <= 1; };
    auto seatOrNone = [](int32_t v) { return v >= 0 && v <= 2; };
    // Both "none" values are accepted, −1 as FindCard returns it and 0 as MarriagePartner does.
    auto index = [](int32_t v) { return v >= -1 && v <= kPileSlots; };
    // These ranges must admit whatever a running game can hold, or its own saved state would be
    // refused. Trump suit 0 passes besides the four suits, and 0 points per Bummerl passes
    // although ReadOptions itself leaves 1 to 99.
    bool ok = s.bummerlLimit >= 1 && s.bummerlLimit <= kSnpNoLimitBummerl && s.pointsPerBummerl >= 0 &&
              s.pointsPerBummerl <= 99 && flag(s.closingAllowed) && flag(s.exchangeAllowed) && flag(s.variant) &&
              flag(s.strict) && flag(s.closed) && flag(s.hintBusy) && seatOrNone(s.closer) &&
              seatOrNone(s.lastTrickWinner) && (s.playDirection == 1 || s.playDirection == 2) && s.trumpSuit >= 0 &&
              s.trumpSuit <= 4 && index(s.partnerIndex) && index(s.shownCard1) && index(s.shownCard2) &&
              s.lookAheadSeat >= 0 && s.lookAheadSeat <= 200 && index(s.lookAheadCard) && s.turnState <= tsOtherDraws &&
              s.announceStep >= 0 && s.announceStep <= 1000000;
    // The values kept per seat are checked in a loop that stops at the first bad one; after a
    // failure above it does not run at all.
    for (int i = 0; i < 2 && ok; ++i)
        ok = s.bummerl[i] >= 0 && s.bummerl[i] <= kSnpNoLimitBummerl && s.total[i] >= 0 && s.total[i] <= 300 &&
             s.atClosing[i] >= 0 && s.atClosing[i] <= 300 && s.marriagePoints[i] >= 0 && s.marriagePoints[i] <= 240;
    if (!ok) {
        error = "Schnapsen: a value out of range";
        return false;
    }
    out = s;
    return true;
}
