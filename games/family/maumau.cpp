// Mau-Mau's rules and flow and its table hooks.
#include "games/family/maumau.h"

#include <algorithm>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/recordio.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/family/schwimmen.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
// Without an application object this yields an empty string, so captions and spoken lines built
// from it come out blank instead of failing.
std::string Frag(const std::string& key, const std::string& s1 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, "", "") : std::string();
}
void Log(const std::string& text) {
    ControllerLog("Mau-Mau: " + text);
}
void Say(const std::string& text, int seat, int code) {
    // The voice service is an optional hook. When none is set, the line is dropped and the game
    // goes on silently.
    if (FamilyServices().PlayVoice)
        FamilyServices().PlayVoice(text, seat, code);
}
// A mood comment: kind 0, the emotion drawn from the codes a..b.
void Comment(int seat, int mood, int a, int b) {
    if (FamilyServices().SayMoodComment)
        FamilyServices().SayMoodComment(seat, 0, mood, a, b);
}
bool Announced(int seat) {
    // The seat is checked before it indexes mausagt, so an invalid seat counts as not announced.
    return FamilyValidSeat(seat) && MauMauSt().mausagt[seat] != 0;
}
}  // namespace

TMauMauState& MauMauSt() {
    // The single state of the game, built on first use. The flow, the prompts, the options dialog
    // and the registered hooks all work on this one object, so a change made by one is seen by the
    // others at once.
    static TMauMauState s;
    return s;
}

// Copies what the pure rule functions need into a value of its own. It is built anew for each
// query, so a changed option counts from the next call. The two stacking switches are not in it;
// they reach the rules through PenaltyStep.
maumau::TRules MauMauRules(const TMauMauState& s) {
    maumau::TRules r;
    for (int i = 0; i < maumau::kRoles; ++i)
        r.sonderkarten[i] = s.sonderkarten[i];
    r.bubeaufbube = s.bubeaufbube != 0;
    r.positivwertung = s.positivwertung != 0;
    r.mauzwang = s.mauzwang != 0;
    return r;
}

namespace {
// The order and width of these writes are the record's layout. ReadMauMauState reads the same
// fields in the same sequence, so a field added, moved or resized here must change there too.
void WriteMauMauState(TRecordWriter& w, const TMauMauState& s) {
    WriteFamilyOptions(w, s.opt);
    w.Card(s.offenekarte);
    for (int32_t v : {s.wunschfarbe, s.strafzaehler, s.gemerkteabfrage, s.letztesonderabfrage}) w.I32(v);
    for (int32_t v : s.sonderkarten) w.I32(v);
    for (int32_t v : {s.kartenblatt, s.kartengeber, s.startkarten}) w.I32(v);
    for (uint8_t v : {s.positivwertung, s.bubeaufbube, s.zweiziehenaddieren, s.aussetzenaddieren, s.sortiertnachwert,
                      s.neumischen, s.mauzwang})
        w.U8(v);
    for (uint8_t v : s.mausagt) w.U8(v);
    for (int32_t v : {s.passzaehler, s.zugzaehler, s.phaseCounter, s.shuffleCountdown, s.snapCode}) w.I32(v);
    w.U8(s.snapRuleCheck);
    w.U8(s.snapAnswers);
}

// Mirrors WriteMauMauState field by field. Each number read is held against its limits, with a
// label naming it, before the game can use it as an index, a count or a switch.
void ReadMauMauState(TRecordReader& r, TMauMauState& s) {
    ReadFamilyOptions(r, s.opt);
    s.offenekarte = r.CheckedCard("open card");
    for (int32_t* v : {&s.wunschfarbe, &s.strafzaehler, &s.gemerkteabfrage, &s.letztesonderabfrage}) *v = r.I32();
    r.Range(s.wunschfarbe, 0, 4, "wished suit");
    r.Range(s.strafzaehler, 0, 10000, "penalty counter");
    // The field has two uses, told apart by its sign. Negative is the negated code of a prompt to
    // show again after an announcement; positive is a penalty count put aside while a forgotten
    // Mau is punished. The lower limit leaves room for any negated prompt code, as those end at
    // 32767.
    r.Range(s.gemerkteabfrage, -32768, 1000000, "kept prompt");
    r.Range(s.letztesonderabfrage, 0, 100, "last special prompt");
    for (int32_t& v : s.sonderkarten) {
        v = r.I32();
        // -1 marks a role that no rank is bound to.
        r.Range(v, -1, rkJoker, "special card rank");
    }
    for (int32_t* v : {&s.kartenblatt, &s.kartengeber, &s.startkarten}) *v = r.I32();
    r.Range(s.kartenblatt, 1, 2, "card sets");
    // This is an entry of the dealer list, not a seat. Entry 3 stands for seat 2, for example, so
    // the range ends one past the last seat.
    r.Range(s.kartengeber, 1, kMaxSeats + 1, "dealer entry");
    r.Range(s.startkarten, 1, 20, "start cards");
    for (uint8_t* v : {&s.positivwertung, &s.bubeaufbube, &s.zweiziehenaddieren, &s.aussetzenaddieren,
                       &s.sortiertnachwert, &s.neumischen, &s.mauzwang}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "option switch");
    }
    for (uint8_t& v : s.mausagt) {
        v = r.U8();
        r.Range(v, 0, 1, "Mau said");
    }
    for (int32_t* v : {&s.passzaehler, &s.zugzaehler, &s.phaseCounter, &s.shuffleCountdown, &s.snapCode}) *v = r.I32();
    r.Range(s.passzaehler, 0, 1000, "pass counter");
    r.Range(s.zugzaehler, 0, INT32_MAX, "turn counter");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.shuffleCountdown, 0, 10000, "shuffle countdown");
    r.Range(s.snapCode, 0, 32767, "prompt code");
    s.snapRuleCheck = r.U8();
    r.Range(s.snapRuleCheck, 0, 1, "rule check");
    s.snapAnswers = r.U8();
    r.Range(s.snapAnswers, 0, 1, "prompt answers");
}
}  // namespace

size_t MauMauStateBytes() {
    // The length is measured once by writing a default state. That works because the record has no
    // part whose length depends on its content, and DecodeMauMauState hands the figure on as the
    // expected size.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteMauMauState(w, TMauMauState()); });
    return n;
}

std::vector<uint8_t> EncodeMauMauState(const TMauMauState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteMauMauState(w, s); });
}

bool DecodeMauMauState(const std::vector<uint8_t>& bytes, TMauMauState& out, std::string& why) {
    return ReadStateRecord(bytes, MauMauStateBytes(), "Mau-Mau", ReadMauMauState, out, why);
}

// --- Cards ------------------------------------------------------------------------------------------
void MauMauBuildDeck() {
    TMauMauState& st = MauMauSt();
    TSpieler& stock = TablePile(kMauMauStock);
    // The clamp keeps the number of card sets at one or two, whatever the state holds when the
    // deck is built.
    const THand deck = maumau::Deck(std::clamp(st.kartenblatt, 1, 2));
    stock.hand = deck;
    handsynctocards(stock);
    stock.anzahl = deck.anz;
    // The shuffle works on the pile's card slots, so the deck is copied from the hand into the
    // slots first and back into the hand afterwards. Without the second copy the hand would still
    // hold the unshuffled order.
    ShuffleDeck(stock);
    handsyncfromcards(stock);
}

int MauMauSpecialRole(TKarte card) {
    return maumau::SpecialRole(card, MauMauRules(MauMauSt()));
}

int MauMauRankFromOption(int position) {
    return maumau::RankFromOption(position);
}

std::string MauMauRankName(int rank) {
    // The index is the rank's number, not its face value: seven is 1, ace is 8, and two to six
    // follow as 9 to 13. A number outside 1 to 13 gives an empty name.
    static const char* const kNames[14] = {"",     "Sieben", "Acht", "Neun", "Bube", "Dame", "König",
                                           "Zehn", "Ass",    "Zwei", "Drei", "Vier", "Fünf", "Sechs"};
    return rank >= 1 && rank <= 13 ? plat::W1252(kNames[rank]) : std::string();
}

// Adds up the points of every card in the pile. Slots count from 1, and an empty pile gives 0.
int MauMauCardPoints(int pile) {
    const TSpieler& p = TablePile(pile);
    int sum = 0;
    for (int i = 1; i <= p.anzahl; ++i)
        sum += maumau::CardPoints(p.slot(i).karte);
    return sum;
}

void MauMauFillOrderTables() {
    // Sort weights by rank number. They put the low cards first: two to six weigh 9 to 13, seven
    // to nine 31 to 33, ten 37, then jack, queen, king and ace 44 to 48. All stay below 100, which
    // keeps the two parts of the sort key apart.
    static const int kValue[14] = {0, 31, 32, 33, 44, 45, 46, 37, 48, 9, 10, 11, 12, 13};
    const bool byValue = MauMauSt().sortiertnachwert != 0;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            CardOrderTable.at(suit, rank) = byValue ? 100 * kValue[rank] + 5 - suit : 500 - 100 * suit + kValue[rank];
}

void MauMauSetSortMode(bool byValue) {
    TMauMauState& st = MauMauSt();
    if ((st.sortiertnachwert != 0) == byValue)
        return;
    st.sortiertnachwert = byValue ? 1 : 0;
    // The order table has to be rebuilt before the hand is sorted, because the sort goes by it.
    MauMauFillOrderTables();
    // The hand is rearranged at once only if this game is on the table, there is something to sort
    // and no card is in flight. Otherwise just the mode and the table change, and later sorts
    // follow them.
    if (cg.gameType == gtMauMau && FamilyPileCount(1) > 1 && FlightsInProgress == 0) {
        TSpieler& hand = TablePile(1);
        SortSeatCards(hand, 1, hand.anzahl, 1);
        PositionPileCards(1, 1, hand.anzahl, 0, 0, 0);
        // The elements go by hand position, so after sorting they have to be matched to the cards
        // anew.
        MauMauCardElements();
    }
}

TMauMauServices& MauMauServices() {
    static TMauMauServices s;
    return s;
}

// Sets the visibility of the 48 card elements. On seat 1's turn an element shows only if the card
// at its position may be laid now; positions beyond the hand stay hidden, and a forgotten
// announcement hides them all. At other times all 48 are shown.
void MauMauCardElements() {
    const TShellDialogIds& ids = ShellDialogIds();
    if (ids.tableDialog <= 0 || cg.gameType != gtMauMau)
        return;
    const TGameState& gs = cg.gs;
    const bool humanTurn = gs.phase == phPlay && gs.akspieler == 1 && gs.step != kFamilyRoundEndStep;
    const bool forgot = humanTurn && MauMauForgotMau();
    const TSpieler& hand = TablePile(1);
    const TKarte top = MauMauTopCard();
    // Position 49 is the stock's element: drawing stays a click on the stock.
    for (int i = 1; i <= 48; ++i) {
        bool show = !humanTurn;
        if (humanTurn && !forgot && i <= hand.anzahl)
            show = MauMauMoveAllowed(hand.slot(i).karte, top, false);
        ctlui::SetVisible(ids.tableDialog, ids.tableList[i], show);
    }
}

// The panel's indicator pictures as Mau-Mau uses them: 1 and 2 the direction arrows, 3 the
// sit-out and 5 the draw-two picture, 6 the suit to follow. They stand in a column at the table's
// left edge, below the seat markers and clear of the hint panel.
void MauMauRefreshButtons() {
    TMauMauState& st = MauMauSt();
    // A wish lasts only while a wishing card lies on top. Once another card or none is there, the
    // wish is dropped here, and the table's copy is brought into line just below.
    if (MauMauSpecialRole(MauMauTopCard()) != mmWish)
        st.wunschfarbe = 0;
    cg.gs.table.wishedSuit = static_cast<int8_t>(st.wunschfarbe);
    FamilyShowTurnMarker();
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    if (td <= 0)
        return;
    enum { kClockwise = 1, kAgainst = 2, kSitOut = 3, kDrawTwo = 5, kSuit = 6 };
    // All pictures are hidden first and only the ones needed are put back. A penalty count that
    // has fallen, or a round that has ended, therefore leaves no old picture standing.
    ctlui::HidePanelPictures();
    const bool playing = cg.gs.phase == phPlay && cg.gs.step != kFamilyRoundEndStep && MauMauTopCard().rank != 0;
    if (!playing) {
        MauMauCardElements();
        return;
    }
    const int direction = st.opt.direction == 2 ? kAgainst : kClockwise;
    // The markers stand in a row above the stock and the counted penalty pictures in a column at the
    // table's left edge below them: a stock of two deck sets rises to just below the row, and its top
    // card must stay free to be clicked.
    ctlui::Place(td, ids.panelIndicators[direction], 55, 240, 40, 40);
    ctlui::SetVisible(td, ids.panelIndicators[direction], true);
    int marker = 0;
    // A pending penalty takes the marker's place before the suit does, since the seat must first
    // deal with the penalty. letztesonderabfrage tells which kind of penalty the counter stands
    // for.
    if (st.strafzaehler > 0 && st.letztesonderabfrage == 31)
        marker = kDrawTwo;
    else if (st.strafzaehler > 0 && st.letztesonderabfrage == 32)
        marker = kSitOut;
    // While the wish is still to be made there is no suit to follow yet.
    const bool wishOpen = MauMauSpecialRole(MauMauTopCard()) == mmWish && st.wunschfarbe == 0;
    const int suit = wishOpen ? 0 : MauMauSuitToFollow();
    // The picture comes from an optional hook. Without the hook, or without a suit from 1 to 4,
    // the number stays 0 and no suit marker is shown.
    const int suitPicture = MauMauServices().SuitPicture && suit >= 1 && suit <= 4 ? MauMauServices().SuitPicture(suit) : 0;
    if (marker == 0 && suitPicture > 0) {
        marker = kSuit;
        ctlui::SetImage(td, ids.panelIndicators[kSuit], suitPicture);
    }
    if (marker != 0) {
        ctlui::Place(td, ids.panelIndicators[marker], 10, 240, 40, 40);
        ctlui::SetVisible(td, ids.panelIndicators[marker], true);
    }
    // One picture per counted penalty: the first is the marker, the others follow below it.
    if (marker == kDrawTwo || marker == kSitOut) {
        const int picture = marker == kDrawTwo ? ids.drawTwoPicture : ids.sitOutPicture;
        // With a penalty count of 3 the marker stands at height 240 and two counters follow at 285
        // and 330. At most six counters are placed, so higher counts show the same seven pictures
        // as a count of 7.
        for (int i = 1; i < st.strafzaehler && i <= 6; ++i) {
            ctlui::SetImage(td, ids.panelCounters[i], picture);
            ctlui::Place(td, ids.panelCounters[i], 10, 240 + 45 * i, 40, 40);
            ctlui::SetVisible(td, ids.panelCounters[i], true);
        }
    }
    MauMauCardElements();
}

TKarte MauMauTopCard() {
    const TSpieler& top = TablePile(kMauMauTop);
    // An empty pile gives a blank card with rank 0, which callers take as no open card.
    return top.anzahl > 0 ? top.slot(1).karte : TKarte{};
}

int MauMauSuitToFollow() {
    return maumau::SuitToFollow(MauMauTopCard(), MauMauSt().wunschfarbe, MauMauRules(MauMauSt()));
}

// Looks at the seat on turn only, going by its present hand size and its announced flag. The
// answer changes as soon as cards are drawn or the turn passes, so callers must ask before doing
// either.
bool MauMauForgotMau() {
    const TMauMauState& st = MauMauSt();
    const int seat = cg.gs.akspieler;
    return FamilyValidSeat(seat) && maumau::ForgotMau(MauMauRules(st), FamilyPileCount(seat), st.mausagt[seat] != 0);
}

// Tests card a against card b, the open card. With snapshot set it uses the prompt code and rule
// check saved when the prompt was shown, so a move is judged by what the player saw; without it
// the live values count, as the display and BuildPrompt need. A forgotten announcement blocks
// every card.
bool MauMauMoveAllowed(TKarte a, TKarte b, bool snapshot) {
    const TMauMauState& st = MauMauSt();
    // The prompt shown tells the penalty the seat faces; the table's rule check may stop every play.
    const int code = snapshot ? st.snapCode : cg.gs.prompt.code;
    const bool ruleCheck = snapshot ? st.snapRuleCheck != 0 : cg.gs.table.interaction[2] != 0;
    const int pending = code == mmAnswerDraw ? mmDrawTwo : code == mmAnswerSitOut ? mmSitOut : 0;
    return maumau::MayLay(a, b, st.wunschfarbe, pending, MauMauRules(st)) && ruleCheck && !MauMauForgotMau();
}

bool MauMauCardSelectable(const TCardSlot& slot) {
    return MauMauMoveAllowed(slot.karte, MauMauTopCard(), false);
}

// Returns hand positions counted from 1, not cards. The list is valid only until the hand is
// changed or sorted, and it is empty when the seat on turn is invalid.
std::vector<int> MauMauPlayableCards() {
    std::vector<int> v;
    const int seat = cg.gs.akspieler;
    if (!FamilyValidSeat(seat))
        return v;
    const TSpieler& hand = TablePile(seat);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (MauMauCardSelectable(hand.slot(i)))
            v.push_back(i);
    return v;
}

int MauMauSeatAfter(int n) {
    return FamilySeatAfter(MauMauSt().opt, n);
}

int MauMauSeatBefore(int n) {
    return FamilySeatBefore(MauMauSt().opt, n);
}

int MauMauFirstSeat(int entry, int players) {
    return SchwimmenDealerSeat(entry, players);
}

// Readies the stock for drawing n cards, spread over several calls. False means cards are moving
// and the caller must stop and ask again on a later step. True means go on, but not that n cards
// are there: with reshuffling off or too few discards the stock may still be short or empty.
bool MauMauRefillStock(int n) {
    TMauMauState& st = MauMauSt();
    if (st.shuffleCountdown > 0) {
        // The riffle: the stock's cards lift and settle, then the stock is shuffled and the
        // kept top card returns onto the discard pile.
        TSpieler& stock = TablePile(kMauMauStock);
        for (int i = 1; i <= stock.anzahl; ++i)
            movecard(kMauMauStock, i, kMauMauStock, i, 0, 5, 1, 0.002f * static_cast<float>(i), 0, 8.0f);
        // The countdown starts at 2. The first call after the move lifts the cards and leaves 1;
        // the second lifts them again, reaches 0, shuffles and sends the kept card back. Only a
        // later call can return true.
        if (--st.shuffleCountdown == 0) {
            ShuffleDeck(stock);
            if (FamilyPileCount(kMauMauHolding) > 0)
                movecard(kMauMauHolding, 1, kMauMauDiscards, FamilyPileCount(kMauMauDiscards) + 1, 1, 2, 14);
        }
        return false;
    }
    // With reshuffling off, or with no more than two cards in the three piles together, there is
    // nothing worth moving and play goes on with the stock as it is.
    if (!st.neumischen ||
        FamilyPileCount(kMauMauStock) + FamilyPileCount(kMauMauDiscards) + FamilyPileCount(kMauMauHolding) <= 2)
        return true;
    if (FamilyPileCount(kMauMauHolding) > 0) {
        // A holding card from an earlier refill goes back before anything else.
        movecard(kMauMauHolding, 1, kMauMauDiscards, FamilyPileCount(kMauMauDiscards) + 1, 1, 2, 14);
        return false;
    }
    // One discard must stay as the open card, so fewer than two leave nothing to move.
    if (FamilyPileCount(kMauMauStock) >= n || FamilyPileCount(kMauMauDiscards) < 2)
        return true;
    // Both counts are taken before any card moves, so the target positions below do not depend on
    // piles that are already changing.
    const int discards = FamilyPileCount(kMauMauDiscards);
    const int stock = FamilyPileCount(kMauMauStock);
    movecard(kMauMauDiscards, discards, kMauMauHolding, 1, 1, 2, 14);
    // Takes the discards from the top down, so the positions still to come stay valid. With 6
    // discards and 1 card in the stock, card 6 goes to the holding pile and cards 5 to 1 land on
    // stock positions 2 to 6.
    for (int i = discards - 1, k = 0; i >= 1; --i, ++k)
        movecard(kMauMauDiscards, i, kMauMauStock, stock + k + 1, 1, 2, 16, 0.2f * static_cast<float>(k) / 10.0f);
    st.shuffleCountdown = 2;
    Log("Stapel neu gemischt (" + std::to_string(discards - 1) + " Karten)");
    return false;
}

// --- Options ----------------------------------------------------------------------------------------
namespace {
// The role lists' names in the dialog, in the order of the roles (mmDrawTwo .. mmPlayAgain).
const char* const kRoleLists[5] = {"drawTwoCard", "sitOutCard", "wishCard", "reverseCard", "againCard"};
}  // namespace

namespace maumau {
// Takes the dialog's settings into the state. A control that is missing gives position 0, and each
// field is then left as it was, so the values already in the state serve as defaults. Without an
// application or a dialog only the family options and the direction are set.
void ReadOptions() {
    TMauMauState& st = MauMauSt();
    FamilyReadOptions(st.opt, gtMauMau, 0);
    st.opt.direction = 1;
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(gtMauMau).optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const TGameDialogIds& ids = GameDialogs(gtMauMau);
    auto position = [&](const char* name) {
        const int l = ids.Control(name);
        return l > 0 ? app->GetTopIndex(d, l) : 0;
    };
    for (int role = 0; role < 5; ++role) {
        const int p = position(kRoleLists[role]);
        // Entry 13 of a role list means no card and is stored as -1; entries 1 to 12 are turned
        // into ranks.
        if (p >= 1)
            st.sonderkarten[role] = p < 13 ? MauMauRankFromOption(p) : -1;
    }
    // The eight always wishes, whatever its list shows.
    st.sonderkarten[mmWish - mmDrawTwo] = rkEight;
    if (const int p = position("dealer"); p >= 1)
        st.kartengeber = p;
    if (const int p = position("deck"); p >= 1)
        st.kartenblatt = std::clamp(p, 1, 2);
    if (const int p = position("startCards"); p >= 1)
        st.startkarten = std::clamp(p + 2, 3, 7);
    if (const int p = position("scoring"); p >= 1)
        st.positivwertung = p == 1 ? 1 : 0;
    if (const int p = position("stackDrawTwo"); p >= 1)
        st.zweiziehenaddieren = p == 2 ? 1 : 0;
    if (const int p = position("stackSitOut"); p >= 1)
        st.aussetzenaddieren = p == 2 ? 1 : 0;
    auto checked = [&](const char* name, uint8_t& field) {
        if (const int e = ids.Control(name); e > 0)
            field = app->GetChecked(d, e) ? 1 : 0;
    };
    checked("reshuffle", st.neumischen);
    checked("lastCardCall", st.mauzwang);
    // The jack box's caption changes with the wish list.
    checked("jackOnJack", st.bubeaufbube);
}

// Brings the dialog's controls into agreement after a change. changed is the element just
// operated, or 0 when the dialog opens, and down tells which way its list was stepped. The later
// steps read the lists as corrected by the earlier ones, so their order matters.
void OptionsDialogSetup(int changed, bool down) {
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtMauMau);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    int roles[5] = {};
    for (int r = 0; r < 5; ++r)
        roles[r] = ids.Control(kRoleLists[r]);
    // A list's label stands just before it.
    const int sitOutList = ids.Control("stackSitOut"), drawList = ids.Control("stackDrawTwo");
    const int sitOutLabel = sitOutList > 0 ? sitOutList - 1 : 0;
    const int drawLabel = drawList > 0 ? drawList - 1 : 0;
    const int jackCheck = ids.Control("jackOnJack");
    const int sortList = ids.Control("sortBy");
    if (sortList > 0 && (changed == 0 || changed == sortList))
        MauMauSetSortMode(app->GetTopIndex(d, sortList) == 2);
    // The dealer list stays at "Zufall" or at a seat that plays.
    const int dealer = ids.Control("dealer");
    if (dealer > 0 && ids.playerCountList > 0) {
        // The player list's index starts at 0 for the first entry here, hence the 1 added before
        // clamping. The dealer entry is then checked against that number of seats.
        const int n = FamilyClampPlayers(app->GetTopIndex(d, ids.playerCountList) + 1);
        const int entry = app->GetTopIndex(d, dealer);
        const int kept = SchwimmenDealerEntry(entry, n, down);
        if (kept != entry)
            app->SetTopIndex(d, dealer, kept);
    }
    // A role list steps past the ranks bound to the other roles; "*Keine" may repeat.
    for (int r = 0; r < 5; ++r) {
        // Only the list just operated may move. When the dialog opens, changed is 0 and no role
        // list is touched.
        if (roles[r] <= 0 || roles[r] != changed)
            continue;
        int p = app->GetTopIndex(d, roles[r]);
        bool up = !down;
        // Steps on in the direction of the change until the entry is free. Stepping down onto
        // entry 1 while another role holds it gives 0, which is set back to 1 with the direction
        // turned upward, and the next pass tries 2. Four other lists can block at most four
        // entries, so the guard is not normally reached.
        for (int guard = 0; guard < 14; ++guard) {
            if (p < 1) {
                p = 1;
                up = true;
            } else if (p > 13) {
                p = 1;
            }
            bool taken = false;
            for (int o = 0; o < 5; ++o)
                taken = taken || (o != r && roles[o] > 0 && p != 13 && app->GetTopIndex(d, roles[o]) == p);
            if (!taken)
                break;
            p += up ? 1 : -1;
        }
        app->SetTopIndex(d, roles[r], p);
    }
    // The check box names the card of the wish list by a naming of its own.
    const int wishList = roles[mmWish - mmDrawTwo];
    if (jackCheck > 0 && wishList > 0) {
        const int p = app->GetTopIndex(d, wishList);
        if (p == 9) {
            app->SetElementText(d, jackCheck, 0, Frag("f_maumauoption2"));
            app->SetEnabled(d, jackCheck, false);
        } else {
            // Entries 1 to 5 name the two to the six, the later ones start at the seven: entry 2
            // gives rank 10, Drei, and entry 7 gives rank 2, Acht.
            const std::string name = MauMauRankName(p <= 5 ? p + 8 : p - 5);
            app->SetElementText(d, jackCheck, 0, name + Frag("f_maumauoption1") + name);
            app->SetEnabled(d, jackCheck, true);
        }
    }
    // The stacking lists count only while their role is bound.
    const bool sitOut = roles[1] > 0 && app->GetTopIndex(d, roles[1]) != 13;
    const bool drawTwo = roles[0] > 0 && app->GetTopIndex(d, roles[0]) != 13;
    for (int e : {sitOutLabel, sitOutLabel + 1})
        if (sitOutLabel > 0)
            app->SetEnabled(d, e, sitOut);
    for (int e : {drawLabel, drawLabel + 1})
        if (drawLabel > 0)
            app->SetEnabled(d, e, drawTwo);
}
}  // namespace maumau

// --- Prompts ----------------------------------------------------------------------------------------
namespace {
// Goes by the live prompt code, so while a prompt is being built the answer depends on the code
// already written into it.
bool CanPlay() {
    return !MauMauPlayableCards().empty();
}
// The seat on turn may announce its last card: two cards, one of them playable, not announced.
bool MauOffered() {
    const int seat = cg.gs.akspieler;
    return FamilyValidSeat(seat) && FamilyPileCount(seat) == 2 && !Announced(seat) && CanPlay();
}
// Counts the penalty for the prompt being built; adds is the stacking switch of its kind. The test
// below matches MauOffered except that the announcement has been made, which is the state in which
// the same prompt is shown a second time.
void PenaltyStep(bool adds) {
    TMauMauState& st = MauMauSt();
    const int seat = cg.gs.akspieler;
    // A prompt rebuilt after the announcement counts nothing again.
    if (Announced(seat) && FamilyPileCount(seat) == 2 && CanPlay())
        return;
    st.strafzaehler = maumau::PenaltyAfter(st.strafzaehler, adds);
}
std::string SuitName(int suit) {
    static const char* const kKeys[5] = {"", "f_franz_farbname_kreuz", "f_franz_farbname_pik", "f_franz_farbname_herz",
                                         "f_franz_farbname_karo"};
    return suit >= 1 && suit <= 4 ? Frag(kKeys[suit]) : std::string();
}
}  // namespace

namespace maumau {
bool BuildPrompt(int code) {
    TMauMauState& st = MauMauSt();
    TPromptRecord& q = cg.gs.prompt;
    switch (code) {
        case 31: {
            q.takeExpected = 0;
            // The code must be in place before PenaltyStep and MauOffered run. Both ask CanPlay,
            // which reads it to learn which penalty is pending; with the previous prompt's code
            // they would judge the hand by the wrong rule.
            q.code = code;
            // The count is raised before the caption is built, because the caption names the
            // number of cards to draw.
            PenaltyStep(st.zweiziehenaddieren != 0);
            const std::string caption =
                "!" + Frag("f_dialog_draw") + std::to_string(maumau::DrawPenaltyCards(st.strafzaehler)) +
                Frag("f_dialog_ziehen");
            if (MauOffered())
                SetQuestion({{caption, mmAnswerDraw}, {PromptCaption("f_saylastcard"), mmAnswerMau}});
            else
                SetQuestion({{caption, mmAnswerDraw}});
            // Kept after the prompt is gone: it tells the markers which penalty picture to show,
            // and tells ShowNextPrompt whether a remaining count is a sit-out.
            st.letztesonderabfrage = 31;
            return true;
        }
        case 32:
            q.takeExpected = 0;
            q.code = code;
            if (MauOffered())
                SetQuestion({{PromptCaption("f_dialog_aussetzen"), mmAnswerSitOut},
                             {PromptCaption("f_saylastcard"), mmAnswerMau}});
            else
                SetQuestion({{PromptCaption("f_dialog_aussetzen"), mmAnswerSitOut}});
            PenaltyStep(st.aussetzenaddieren != 0);
            st.letztesonderabfrage = 32;
            return true;
        case 33:
            q.takeExpected = 0;
            q.playExpected = 0;
            q.code = code;
            // The answer codes are the suit numbers themselves, so Answer can store the chosen one
            // directly as the wish.
            SetQuestion(
                {{"!" + SuitName(1), 1}, {"!" + SuitName(2), 2}, {"!" + SuitName(3), 3}, {"!" + SuitName(4), 4}});
            return true;
        case 35:
            q.takeExpected = 0;
            q.code = mmAnswerGoOn;
            SetQuestion({{PromptCaption("f_dialog_weiter"), mmAnswerGoOn}});
            return true;
        case 37:
            q.takeExpected = FamilyPileCount(kMauMauStock) > 0 ? 1 : 0;
            q.playExpected = 1;
            q.code = code;
            // With nothing to draw and nothing to lay, passing is the only way on. The code
            // changes to the pass answer, which Answer later compares with the snapshot; without
            // this prompt the seat would be stuck.
            if (FamilyPileCount(kMauMauStock) == 0 && !CanPlay()) {
                SetQuestion({{PromptCaption("f_ginrummy_pass"), mmAnswerPass}});
                q.code = mmAnswerPass;
            } else if (MauOffered()) {
                SetQuestion({{PromptCaption("f_saylastcard"), mmAnswerMau}});
            } else {
                // No buttons are needed here: the seat answers by laying a card or by drawing from
                // the stock.
                q.questionOpen = 0;
                q.answerCount = 0;
            }
            return true;
        default:
            return false;
    }
}
}  // namespace maumau

// --- Flow -------------------------------------------------------------------------------------------
namespace {
// Marks the open card's effect as still to be carried out. ShowNextPrompt sets the rank to 0 once
// it has used the effect, so a card acts once unless it is recorded again.
void RecordTopCard() {
    const TKarte top = MauMauTopCard();
    MauMauSt().offenekarte = makek(top.rank, top.suit);
}

void PassTurn() {
    TMauMauState& st = MauMauSt();
    FamilyAdvanceTurn(st.opt);
    ++st.zugzaehler;
}

int PendingRole() {
    const TKarte open = MauMauSt().offenekarte;
    // Rank 0 means the open card's effect is used up or there was none.
    return open.rank == 0 ? 0 : MauMauSpecialRole(open);
}

// Lets a computer seat remark on its position. It must run after the prompt has been shown,
// because building the prompt sets the penalty count that the choice below depends on.
void ComputerComment(int code) {
    const TMauMauState& st = MauMauSt();
    const int seat = cg.gs.akspieler;
    // Seat 1 never comments, nor does a seat that has already drawn. Prompt codes 33, 35, 36 and
    // 38 are passed over, while 37, the ordinary turn, goes through.
    if (seat == 1 || cg.gs.step >= msDrawn || code == 33 || (code >= 35 && code <= 38 && code != 37))
        return;
    const std::vector<int> playable = MauMauPlayableCards();
    const TKarte top = MauMauTopCard();
    const int topRole = MauMauSpecialRole(top);
    if (playable.empty()) {
        if (code == 32)
            Comment(seat, 80, -1, -2);
        else if (code == 31)
            st.strafzaehler < 2    ? Comment(seat, 80, 0, -1)
            : st.strafzaehler == 2 ? Comment(seat, 90, 0, -2)
            : st.strafzaehler == 3 ? Comment(seat, 95, 0, -3)
                                   : Comment(seat, 100, 0, -3);
        else if (topRole == mmWish)
            Comment(seat, 80, 0, -1);
        return;
    }
    if (code == 31)
        st.strafzaehler < 2    ? Comment(seat, 40, 0, 1)
        : st.strafzaehler == 2 ? Comment(seat, 50, 0, 2)
                               : Comment(seat, 60, 0, 3);
    else if (code == 32)
        Comment(seat, 40, 0, 1);
    else if (topRole == mmWish) {
        const TSpieler& hand = TablePile(seat);
        int ofSuit = 0, aces = 0;
        bool wishedAce = false;
        for (int i = 1; i <= hand.anzahl; ++i) {
            const TKarte c = hand.slot(i).karte;
            ofSuit += c.suit == st.wunschfarbe;
            aces += c.rank == rkAce;
            wishedAce = wishedAce || (c.rank == rkAce && c.suit == st.wunschfarbe);
        }
        // Looks for a playable card that has no role or only plays again, so that hands with
        // nothing but other special cards to lay draw no remark.
        const bool plain = std::any_of(playable.begin(), playable.end(), [&](int i) {
            const int role = MauMauSpecialRole(hand.slot(i).karte);
            return role == 0 || role == mmPlayAgain;
        });
        if (plain)
            (wishedAce && ofSuit >= 2) || aces >= 2 ? Comment(seat, 100, 0, 3) : Comment(seat, 90, 2, 1);
    } else if (topRole == mmReverse) {
        Comment(seat, 80, 2, 1);
    }
}

// Picks the next question for the seat on turn, shows it and saves it for Answer. Special prompts
// are possible only before the seat has drawn; after that it is always the ordinary prompt 37. The
// order of the tests ranks the effects, with a prompt interrupted by an announcement first.
void ShowNextPrompt(TGameState& gs) {
    TMauMauState& st = MauMauSt();
    gs.promptKind = fmAwaitingAnswer;
    int code = 37;
    if (gs.step < msDrawn) {
        const int role = PendingRole();
        if (st.gemerkteabfrage < 0) {
            // The announcement left the prompt's code here with its sign turned: -31 brings back
            // prompt 31. The field is cleared at once so that the prompt returns only once.
            code = -st.gemerkteabfrage;
            st.gemerkteabfrage = 0;
            // A kept pass or go-on code comes back as the ordinary prompt, which offers passing by
            // itself if it is still the only way.
            if (code == mmAnswerPass || code == mmAnswerGoOn)
                code = 37;
        } else if (role == mmWish) {
            code = 33;
            st.offenekarte.rank = 0;
        } else if (role == mmDrawTwo || MauMauForgotMau()) {
            // The same draw prompt also punishes a forgotten announcement. In that case the open
            // card's own effect is left pending, since only a draw-two card is used up here.
            code = 31;
            if (role == mmDrawTwo)
                st.offenekarte.rank = 0;
        } else if (role == mmPlayAgain && st.phaseCounter > 2) {
            code = 35;
            st.offenekarte.rank = 0;
        } else if (role == mmSitOut || (st.strafzaehler > 0 && st.letztesonderabfrage == 32)) {
            code = 32;
            if (role == mmSitOut)
                st.offenekarte.rank = 0;
            else
                --st.strafzaehler;
        } else if (role == mmReverse) {
            // The reverse card's effect was applied as it landed. Any other effect shown no prompt
            // of its own here (the play-again card turned up at the round's start) stays pending.
            st.offenekarte.rank = 0;
        }
    }
    gs.step = msAsked;
    cg.ShowPrompt(code);
    // The prompt as it was shown: the answers' legality is tested against it.
    st.snapCode = cg.gs.prompt.code;
    st.snapRuleCheck = cg.gs.table.interaction[2];
    st.snapAnswers = cg.gs.prompt.questionOpen;
    cg.gs.table.mauMauState = st.snapCode;
    // The markers read the penalty count and the last special prompt, both set while the prompt
    // was built, so they are refreshed only now.
    maumau::ShowTurnMarker();
    ComputerComment(code);
}

void DrawPenalty(TGameState& gs) {
    TMauMauState& st = MauMauSt();
    const int seat = gs.akspieler;
    if (!MauMauRefillStock(maumau::DrawPenaltyCards(st.strafzaehler))) {
        // The stock is being refilled; the answer comes again once it is ready.
        gs.promptKind = fmAwaitingAnswer;
        return;
    }
    // A stock that cannot supply the whole penalty gives what it has, and the rest is waived, as
    // the count is cleared either way.
    const int n = std::min(maumau::DrawPenaltyCards(st.strafzaehler), FamilyPileCount(kMauMauStock));
    if (n > 0) {
        Say(n == 1 ? Frag("f_maumau_ziehtkarte", "1") : Frag("f_maumau_ziehtkarten", std::to_string(n)), seat, 0);
        // Must be read before the cards are drawn: afterwards the hand has grown and the
        // announcement is cleared, so the test would no longer tell.
        const bool forgot = MauMauForgotMau();
        sortinto(seat, n, 0, 0, kMauMauStock, 0);
        st.mausagt[seat] = 0;
        st.strafzaehler = 0;
        gs.promptKind = mmAfterPenalty;
        if (forgot) {
            // The forgetful seat has already laid its card, so its turn normally ends here. If
            // that card was a wishing card with the suit still open, it is recorded again instead,
            // and the same seat is asked for its wish first.
            const TKarte top = MauMauTopCard();
            if (MauMauSpecialRole(top) == mmWish && st.wunschfarbe == 0)
                RecordTopCard();
            else
                PassTurn();
        }
    } else {
        Say(Frag("f_maumau_zerokarte"), seat, 0);
        gs.promptKind = mmShowPrompt;
        gs.step = fsFirst;
        if (MauMauForgotMau())
            st.mausagt[seat] = 1;
    }
    st.strafzaehler = 0;
    if (st.gemerkteabfrage >= 1) {
        // Gives back the penalty that Play put aside. One less is restored because the open card
        // is recorded again and its own prompt will count it for the next seat. A kept count of 2
        // becomes 1 and is counted on from there.
        st.strafzaehler = st.gemerkteabfrage - 1;
        st.gemerkteabfrage = 0;
        RecordTopCard();
    }
}

// Whether the prompt shown offers a button with this answer.
bool Offered(int code) {
    return cg.gs.prompt.questionOpen && AnswerOffered(code);
}

// Drops the move and returns to waiting, so the prompt stays as it was and the seat can try
// something else. No turn is passed and the snapshot remains valid.
void Refuse(TGameState& gs, const std::string& why) {
    Log(why + " (Spieler " + std::to_string(gs.akspieler) + ")");
    gs.move.kind = mkNone;
    gs.promptKind = fmAwaitingAnswer;
    gs.promptState = psAwaiting;
    cg.ShowActionPanel(false, false);
}

// Carries out the move of the seat on turn, checked against the prompt as it was shown. An
// accepted move has to leave the waiting state; where only a refill is under way the state is
// kept, and the same move is taken up again at the next step.
void Answer(TGameState& gs) {
    TMauMauState& st = MauMauSt();
    const int seat = gs.akspieler;
    const TMoveRecord m = gs.move;
    const int expected = st.snapCode;
    if (m.kind == mkAnswer) {
        if (!Offered(m.b))
            return Refuse(gs, "Antwort " + std::to_string(m.b) + " wird nicht angeboten");
        if (m.b == mmAnswerMau) {
            st.mausagt[seat] = 1;
            // The interrupted prompt is kept with its sign turned, so ShowNextPrompt can show it
            // again without the announcement button.
            st.gemerkteabfrage = -expected;
            gs.promptKind = mmShowPrompt;
            // The step is held at msAsked or below because ShowNextPrompt looks at the kept prompt
            // only before msDrawn.
            gs.step = std::min<int32_t>(gs.step, msAsked);
        } else if (expected == 33) {
            st.wunschfarbe = m.b;
            cg.gs.table.wishedSuit = static_cast<int8_t>(m.b);
            Say(SuitName(m.b), seat, 10);
            PassTurn();
            gs.promptKind = mmShowPrompt;
            gs.step = fsFirst;
        } else if (m.b == mmAnswerDraw && expected == 31) {
            DrawPenalty(gs);
        } else if (m.b == mmAnswerSitOut && expected == 32) {
            Say(Frag("f_maumau_setztaus"), seat, 1);
            PassTurn();
            gs.promptKind = mmShowPrompt;
            gs.step = fsFirst;
            // One sit-out is served. Anything left in the count meets the next seat, which gets
            // prompt 32 in turn.
            --st.strafzaehler;
        } else if (m.b == mmAnswerPass && expected == mmAnswerPass) {
            Say(Frag("f_ginrummy_passe"), seat, 0);
            // Counts passes in a row, as laying a card sets it back to 0. When it reaches the
            // number of players the round has no winner.
            ++st.passzaehler;
            PassTurn();
            gs.promptKind = mmShowPrompt;
            gs.step = fsFirst;
        } else if (m.b == mmAnswerGoOn && expected == mmAnswerGoOn) {
            PassTurn();
            gs.promptKind = mmShowPrompt;
            gs.step = fsFirst;
        } else {
            return Refuse(gs, "Antwort " + std::to_string(m.b) + " passt nicht zur Frage " + std::to_string(expected));
        }
        return;
    }
    if (m.kind == mkTakeCard) {
        if (!cg.gs.prompt.takeExpected || FamilyPileCount(kMauMauStock) == 0)
            return Refuse(gs, "Ziehen nicht erlaubt");
        if (!MauMauRefillStock(1)) {
            gs.promptKind = fmAwaitingAnswer;
            return;
        }
        sortinto(seat, 1, 0, 0, kMauMauStock, 0);
        // The hand has grown, so an earlier announcement no longer holds and must be made again.
        st.mausagt[seat] = 0;
        gs.promptKind = mmAfterDraw;
        return;
    }
    if (m.kind == mkPlayCard) {
        const int pos = m.b;
        if (pos < 1 || pos > FamilyPileCount(seat))
            return Refuse(gs, "Karte " + std::to_string(pos) + " nicht in der Hand");
        const TKarte card = TablePile(seat).slot(pos).karte;
        if (!MauMauMoveAllowed(card, MauMauTopCard(), true))
            return Refuse(gs, "Karte " + std::to_string(card.rank) + "/" + std::to_string(card.suit) +
                                  " darf nicht gelegt werden");
        if (FamilyPileCount(seat) == 2 && Announced(seat))
            Say(Frag("f_maumau_mausagen"), seat, 1);
        // Hand sizes are read before the card leaves, so 1 here means the last card is being laid.
        if (FamilyPileCount(seat) == 1)
            Say(Frag("f_maumau_maumausagen"), seat, 1);
        st.passzaehler = 0;
        if (MoveSelection(seat, pos, -1, 0) == 0)
            return Refuse(gs, "Karte konnte nicht gelegt werden");
        gs.promptKind = mmCardPlayed;
        // Cleared only after the legality test above, which still needed the old wish.
        st.wunschfarbe = 0;
        cg.gs.table.wishedSuit = 0;
        // The direction turns before the landed card passes the turn on, so a reverse card already
        // decides who comes next.
        st.opt.direction = maumau::DirectionAfter(card, st.opt.direction, MauMauRules(st));
        return;
    }
    Refuse(gs, "unerwarteter Zug " + std::to_string(m.kind));
}

// Opens the end of the round: the other seats' piles are shifted and each seat's result is spoken.
// The step set here makes the next call of Play go to MatchResult, and it also turns the other
// hands face up.
void RoundEnd(TGameState& gs) {
    const int n = FamilyPlayers();
    for (int s = 2; s <= n; ++s) {
        float anchor[6];
        GetSeatAnchor(s, anchor);
        StartPileShift(anchor, s, 200.0f);
    }
    for (int s = 1; s <= n; ++s)
        Say(s == gs.akspieler && FamilyPileCount(s) == 0
                ? Frag("f_dialog_gewinner")
                : std::to_string(MauMauCardPoints(s)) + Frag("f_dialog_punkte"),
            s, 0);
    gs.step = kFamilyRoundEndStep;
    maumau::ShowTurnMarker();
}

void Play(TGameState& gs) {
    TMauMauState& st = MauMauSt();
    // Nothing else happens in the round until a refill under way has finished.
    if (!MauMauRefillStock(1))
        return;
    if (gs.step == kMauMauForgotStep) {
        Say(Frag("f_maumau_maumauvergessen"), gs.akspieler, 1);
        gs.promptKind = mmShowPrompt;
        gs.step = fsFirst;
        const int role = MauMauSpecialRole(MauMauTopCard());
        // A seven or other penalty card just laid has not been counted yet, so it is added before
        // the count is put aside. If nothing was open, 0 becomes 1 and is kept; DrawPenalty
        // restores 0, and the next seat's prompt counts the card. The count is zeroed so that the
        // forgetful seat draws only for its own omission.
        if (role == mmDrawTwo || role == mmSitOut)
            ++st.strafzaehler;
        st.gemerkteabfrage = st.strafzaehler;
        st.strafzaehler = 0;
        return;
    }
    if (gs.step == kFamilyRoundEndStep) {
        cg.SetMenuButtonMode(2);
        maumau::MatchResult();
        return;
    }
    // Tested only once a card has landed or been drawn. In the two prompt states the penalty is
    // already being asked for, and catching it there again would never let the seat answer.
    if (MauMauForgotMau() && gs.promptKind != fmAwaitingAnswer && gs.promptKind != mmShowPrompt) {
        gs.step = kMauMauForgotStep;
        return;
    }
    // This has to come before the landed card is handled. Passing the turn would move akspieler
    // off the seat that has emptied its hand, and RoundEnd and MatchResult both take akspieler as
    // the winner.
    if (maumau::RoundOver(st.passzaehler, FamilyPlayers(), FamilyPileCount(gs.akspieler))) {
        RoundEnd(gs);
        return;
    }
    aStatus = asMauMauStep;
    switch (gs.promptKind) {
        case mmAfterPenalty:
            gs.promptKind = mmShowPrompt;
            gs.step = fsFirst;
            break;
        case mmAfterDraw:
            gs.promptKind = mmShowPrompt;
            // Marks that the seat has drawn, so ShowNextPrompt goes straight to the ordinary
            // prompt and asks for no penalty or wish.
            gs.step = msDrawn;
            break;
        case mmCardPlayed: {
            RecordTopCard();
            const int role = MauMauSpecialRole(MauMauTopCard());
            // These two roles keep the turn with the seat that laid the card: it still has to name
            // a suit or may play once more. After any other card the next seat is on turn.
            if (role == mmWish || role == mmPlayAgain) {
                gs.step = msAsked;
            } else {
                PassTurn();
                gs.step = fsFirst;
            }
            gs.promptKind = mmShowPrompt;
            // The markers follow the card that has just landed (a lesson may hold the table here).
            maumau::ShowTurnMarker();
            break;
        }
        case mmShowPrompt:
            ShowNextPrompt(gs);
            break;
        case fmAwaitingAnswer:
            Answer(gs);
            break;
        default:
            gs.promptKind = mmShowPrompt;
            break;
    }
}
}  // namespace

namespace maumau {
// Sets up a round. Options are read only for a new match, so a changed dialog does not alter the
// rules between rounds. The fixed order is options, then players and piles, then the sort table
// and the deck, since the deck depends on the number of card sets chosen.
void NewGame(bool newMatch) {
    TMauMauState& st = MauMauSt();
    TGameState& gs = cg.gs;
    if (newMatch) {
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    FamilySetPlayers(FamilyClampPlayers(SeatCount));
    gs.prompt.code = 1;
    st.strafzaehler = 0;
    st.gemerkteabfrage = 0;
    st.letztesonderabfrage = 0;
    st.passzaehler = 0;
    st.zugzaehler = 0;
    st.wunschfarbe = 0;
    st.offenekarte = TKarte{};
    st.shuffleCountdown = 0;
    st.snapCode = 0;
    cg.gs.table.wishedSuit = 0;
    FamilyNewRoundPiles();
    MauMauFillOrderTables();
    MauMauBuildDeck();
    // A reverse card may have turned the last round, so each round starts clockwise again.
    st.opt.direction = 1;
    std::fill(std::begin(st.mausagt), std::end(st.mausagt), 0);
    gs.step = fsFirst;
    gs.phase = phStart;
    gs.stepCounter = 0;
    if (newMatch) {
        gs.startSeat = MauMauFirstSeat(st.kartengeber, FamilyPlayers());
        gs.akspieler = gs.startSeat;
    } else {
        // The next round starts where the last one ended.
        if (!FamilyValidSeat(gs.akspieler))
            gs.akspieler = 1;
        gs.startSeat = gs.akspieler;
    }
}

void Prepare() {
    // The sort table is not part of the saved record, so it is rebuilt here from the stored sort
    // mode.
    MauMauFillOrderTables();
    ShowTurnMarker();
}

// Advances the game by one step through its phases: start, deal, turning up the first card, then
// play. The two counters are raised before the phase runs, so the first step of play sees a
// phaseCounter of 1.
void FrameStep(TGameState& gs) {
    TMauMauState& st = MauMauSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    for (int p = 1; p <= kMauMauTop; ++p)
        handsyncfromcards(TablePile(p));
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            // The last hand is still on its way when the deal ends: the card is turned up at the
            // next step.
            if (FamilyDealStep(gs, st.opt, [](int) { return MauMauSt().startkarten; }))
                gs.phase = mpTurnUp;
            break;
        case mpTurnUp: {
            gs.phase = phPlay;
            gs.step = fsFirst;
            gs.stepCounter = 0;
            st.phaseCounter = 0;
            // The first card is handled as if the start seat had laid it, so its effect applies
            // and the turn passes on. With two players and start seat 2, seat 1 makes the first
            // move; a wishing or play-again card leaves seat 2 on turn.
            gs.promptKind = mmCardPlayed;
            // The deal passed the turn round the table: the first seat of the round is on turn.
            if (FamilyValidSeat(gs.startSeat))
                gs.akspieler = gs.startSeat;
            st.wunschfarbe = 0;
            const int top = FamilyPileCount(kMauMauStock);
            // The card is read before it is moved, because its slot in the stock is given up and
            // the direction still depends on it.
            const TKarte card = TablePile(kMauMauStock).slot(top).karte;
            MoveCardRecorded(kMauMauStock, top, kMauMauDiscards, FamilyPileCount(kMauMauDiscards) + 1, 1, 2, 14, 0.1f);
            st.opt.direction = maumau::DirectionAfter(card, st.opt.direction, MauMauRules(st));
            break;
        }
        case mpPassTurn:
            PassTurn();
            gs.phase = phPlay;
            gs.stepCounter = 0;
            st.phaseCounter = 0;
            gs.promptKind = mmShowPrompt;
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
}

void MatchResult() {
    const TMauMauState& st = MauMauSt();
    const int n = FamilyPlayers();
    TGameResult r;
    const bool noWinner = st.passzaehler >= n;
    int points[maumau::kMaxSeats + 1] = {}, scores[maumau::kMaxSeats + 1] = {};
    for (int s = 1; s <= n; ++s) {
        handsynctocards(TablePile(s));
        points[s] = MauMauCardPoints(s);
    }
    // points holds what each seat has left in its hand; RoundScores turns that into the round's
    // scores by the scoring variant. Without a winner akspieler is just the seat that happens to
    // be on turn, hence the separate flag.
    maumau::RoundScores(points, n, cg.gs.akspieler, noWinner, MauMauRules(st), scores);
    for (int s = 1; s <= n; ++s)
        r.scores[s] = scores[s];
    r.winner = noWinner ? 0 : cg.gs.akspieler;
    r.kind = 0;
    r.flag = 0;
    r.rowText = noWinner ? Frag("f_crazyeights_nowingame") : cg.PlayerName(r.winner) + Frag("f_dialog_gewinntspiel");
    cg.ShowRoundResults(r, false);
}

std::string ResultText(const TGameResult& r) {
    const TMauMauState& st = MauMauSt();
    if (r.winner < 1 || r.winner > FamilyPlayers())
        return Frag("f_crazyeights_nowingame");
    std::string text =
        cg.PlayerName(r.winner) + Frag("f_dialog_gewinntspiel") + "\r\r" + Frag("f_dialog_abrechnung") + ": ";
    for (int s = 1; s <= FamilyPlayers(); ++s) {
        // Under positive scoring, seats that gained nothing are left out of the list.
        if (st.positivwertung && r.scores[s] < 1)
            continue;
        text += "\r" + cg.PlayerName(s) + ": " + cg.ScoreText(r.scores[s], true, false) + Frag("f_dialog_punkte");
    }
    return text;
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(MauMauSt().opt, MauMauSt().positivwertung == 0);
}

std::string MatchInfoText(const TGameResult&) {
    return FamilyMatchInfoText(MauMauSt().opt, MauMauSt().positivwertung == 0);
}

std::string HighscoreEntry() {
    const int score = FamilyRelativeScore();
    if (score <= 0)
        return std::string();
    // Only a score above zero is entered. A round counter of 10 still goes to the first list, 11
    // and above to the second. A place of 0 means the score did not get in, and no text is
    // returned.
    const int place = InsertHighscore(gtMauMau, cg.gs.roundCounter < 11 ? 1 : 2, score, false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

bool HandFaceUp(int seat) {
    // Other hands are turned over once the round has ended, so that the points counted can be
    // checked against the cards.
    return seat != 1 && cg.gs.step == kFamilyRoundEndStep;
}

void ShowTurnMarker() {
    MauMauRefreshButtons();
}

// Hooks the game into the core's tables. The shared code calls the game through these entries, so
// a hook must keep working whatever phase the game is in. The lambdas hold no data of their own
// and reach the state through MauMauSt.
void Register() {
    TGameEntries& e = GameEntries(gtMauMau);
    // How the core's helpers treat the game.
    e.Core.OneCommentPerTurn = true;
    // Where the answer panel stands and how it lays the answers out.
    e.Panel.AnswerColumn = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtMauMau);
        rh.Figures.ScoresByBestLead = true;
    }
    RegisterSavedRecord(e, MauMauSt, EncodeMauMauState, DecodeMauMauState);
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { MauMauAIMove(); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TTableHooks& t = TableHooks(gtMauMau);
    // How the card drawing and the seat labels show this table.
    t.FanOrderFollowsFace = true;
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    // Caps the mirror image of pile 12 at 0.3: an alpha of 1.0 becomes 0.3, while 0.2 stays as it
    // is. Other piles keep theirs.
    t.MirrorAlpha = [](float alpha, int pile, bool, int, TKarte, float) {
        return pile == 12 ? std::min(alpha, 0.3f) : alpha;
    };
    TFlightHooks& flights = FlightHooks(gtMauMau);
    // A card landing in the player's hand shows on the panel, playable or not.
    flights.PanelShowsLandedCard = true;
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    // A flag other than 0 asks for the test against the prompt as shown instead of the live one.
    t.MoveAllowed = [](TKarte card, int, int flag) { return MauMauMoveAllowed(card, MauMauTopCard(), flag != 0); };
    t.CardSelectable = [](const TCardSlot& slot) { return MauMauCardSelectable(slot); };
    t.AllCardsClickable = [] { return false; };
    t.SpecialRole = [](TKarte card) { return MauMauSpecialRole(card); };
    t.SeatLayout = [](TSpieler& pile, bool, float) { FamilyLessonSeatLayout(pile); };
    // The table: the play pile left of the middle (anchor x, y, z, larger z nearer, three angles);
    // seen from the side the discard heap stays behind seat 1's name plate, which that view raises.
    t.Layout.PlayPilePlace = [](TSpieler& p) { PlacePlayPileLeftOfMiddle(p); };
    t.Layout.SideMiddleNearer = 360;
    t.Layout.SeatArc.angleA = 0.91f;
    t.Layout.SeatArc.angleB = 16.65f;
    t.Layout.AnchorNudges = {{1, 0, 35, 0}, {12, 0, 0, -95}, {13, -330, 0, -400}};
    GameEntries(gtMauMau).ClearPenalty = [] {
        // Both fields are cleared together, as the markers and the sit-out prompt depend on the
        // pair.
        MauMauSt().strafzaehler = 0;
        MauMauSt().letztesonderabfrage = 0;
    };
    GameResultHooks(gtMauMau).CountingVariant = [] { return MauMauSt().positivwertung == 0; };
    TutorialGameRows(gtMauMau).AfterLessonLoad = [] { MauMauRefreshButtons(); };
    // A lesson plays at two seats with the factory rules (the seven draws two, the ace sits out,
    // the eight wishes, five cards each); seat 2 counts as the round's first seat, so the deal
    // serves seat 2 first and the player plays on the card turned up. Seat 2 moves as the lesson
    // script says.
    TutorialGameRows(gtMauMau).Figures.textLines = 20;  // its lesson texts are laid out for 20 lines
    TutorialGameRows(gtMauMau).FixOptions = [] {
        TutorialFixSeats(2);
        TMauMauState& st = MauMauSt();
        // The order is draw two, sit out, wish, reverse and play again, as in the dialog's lists.
        // The last two stay unbound.
        const int32_t roles[5] = {rkSeven, rkAce, rkEight, -1, -1};
        std::copy(std::begin(roles), std::end(roles), std::begin(st.sonderkarten));
        // A dealer entry, not a seat number: 3 picks seat 2.
        st.kartengeber = 3;
        st.kartenblatt = 1;
        st.startkarten = 5;
        st.positivwertung = 1;
        st.bubeaufbube = 0;
        st.zweiziehenaddieren = 1;
        st.aussetzenaddieren = 0;
        st.neumischen = 1;
        st.mauzwang = 1;
        cg.gs.dealMode = 0;
    };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OpponentNamesPerHalf = 16;
    e.SetSortMode = [](bool byValue) { MauMauSetSortMode(byValue); };
    e.CardScale = 0.98f;
    e.CardScale2 = 0.9f;
    e.OptionsChanged = [](int element, bool backwards) { OptionsDialogSetup(element, backwards); };
    // Element 0 means that nothing was operated: the dependent controls are refreshed and no role
    // list is moved.
    e.OptionsOpened = [] { OptionsDialogSetup(0, false); };
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    // The note on a pending special card goes before the hint's last character.
    e.HintSpaceBeforeLast = true;
    e.HintOtherHandsAside = true;
}
}  // namespace maumau
