// Old Maid's rules and flow, its table hooks and its computer player.
#include "games/family/oldmaid.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/recordio.h"
#include "core/randommove.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "games/family/oldmaid_rulebook.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
// Gives an empty string when no application object exists, so callers can join the result into
// longer texts without testing for it.
std::string Frag(const std::string& key, const std::string& s1 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, "", "") : std::string();
}
void Log(const std::string& text) {
    ControllerLog("Schwarzer Peter: " + text);
}
// What the draw rule sees of the seats now.
oldmaid::TOldMaidSeats SeatsNow() {
    // A fresh snapshot is taken at each call, so the rule book answers for the hands and the turn
    // as they stand at that moment. Take a new one after a card or the turn has moved.
    oldmaid::TOldMaidSeats t;
    t.players = std::min(FamilyPlayers(), oldmaid::kSeats);
    t.onTurn = cg.gs.akspieler;
    t.reversed = OldMaidSt().opt.direction == 2;
    for (int s = 1; s <= t.players; ++s)
        t.cards[s] = FamilyPileCount(s);
    return t;
}
}  // namespace

// The state is a function-local static: it is created on first use and the reference stays valid
// until the program ends. Register, the dialog code and the flow all work on this one object.
TOldMaidState& OldMaidSt() {
    static TOldMaidState s;
    return s;
}

namespace {
// The order of the fields is the record's format: ReadOldMaidState must read them in the same
// order and widths. A new field belongs at the same place in both functions.
void WriteOldMaidState(TRecordWriter& w, const TOldMaidState& s) {
    WriteFamilyOptions(w, s.opt);
    w.U8(s.colourRule);
    w.I32(s.oldMaidCard);
    w.U8(s.anySeat);
    w.I32(s.deckSize);
    w.U8(s.opening);
    w.I32(s.passCounter);
    w.I32(s.keepTurn);
    w.Hand(s.pairHand);
    for (int32_t v : {s.pairRank, s.layStep, s.phaseCounter, s.drawsThisRound}) w.I32(v);
}

// Each value is checked right after it is read, or after its group of four, against what the game
// can hold. The deck size may be 0, for a state in which no deck has been built yet.
void ReadOldMaidState(TRecordReader& r, TOldMaidState& s) {
    ReadFamilyOptions(r, s.opt);
    s.colourRule = r.U8();
    r.Range(s.colourRule, 0, 1, "colour rule");
    s.oldMaidCard = r.I32();
    r.Range(s.oldMaidCard, 1, 2, "old maid card");
    s.anySeat = r.U8();
    r.Range(s.anySeat, 0, 1, "draw from any seat");
    s.deckSize = r.I32();
    r.Range(s.deckSize, 0, 54, "deck size");
    s.opening = r.U8();
    r.Range(s.opening, 0, 1, "opening");
    s.passCounter = r.I32();
    r.Range(s.passCounter, 0, 1000, "pass counter");
    s.keepTurn = r.I32();
    r.Range(s.keepTurn, 0, kMaxSeats, "keep-turn flag");
    r.Hand(s.pairHand);
    for (int32_t* v : {&s.pairRank, &s.layStep, &s.phaseCounter, &s.drawsThisRound}) *v = r.I32();
    r.Range(s.pairRank, 0, rkJoker, "pair rank");
    r.Range(s.layStep, 0, kHandSize, "lay step");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.drawsThisRound, 0, INT32_MAX, "draws");
}
}  // namespace

size_t OldMaidStateBytes() {
    // The length is measured once, by encoding a default state, and then kept. DecodeOldMaidState
    // passes it on as the record's size, so a state must encode to the same length whatever it
    // holds.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteOldMaidState(w, TOldMaidState()); });
    return n;
}

std::vector<uint8_t> EncodeOldMaidState(const TOldMaidState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteOldMaidState(w, s); });
}

bool DecodeOldMaidState(const std::vector<uint8_t>& bytes, TOldMaidState& out, std::string& why) {
    return ReadStateRecord(bytes, OldMaidStateBytes(), "Old Maid", ReadOldMaidState, out, why);
}

int OldMaidDiscardPile(int seat) {
    // Seat 1 discards onto pile 15, seat 6 onto pile 20.
    return 14 + seat;
}

int OldMaidCardsFor(int seat) {
    // Depends on deckSize, which OldMaidBuildDeck sets; the deal in FrameStep calls this for its
    // card counts, so the deck must be built first.
    return oldmaid::CardsFor(seat, FamilyPlayers(), OldMaidSt().deckSize);
}

int OldMaidFirstSeatWithCards() {
    // The rule book picks the seat from the snapshot, which includes the turn and the direction of
    // play. Drawn accepts only this seat unless drawing from any seat is on.
    return oldmaid::DrawSource(SeatsNow());
}

// Returns the rank of a pair in the hand of the seat on turn, or 0, and leaves the two cards in
// pairHand for OldMaidLiftPair and LayPair. pairHand is emptied first, so an invalid seat leaves
// no cards of an earlier search behind.
int OldMaidFindPair() {
    TOldMaidState& st = OldMaidSt();
    handclear(st.pairHand);
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers())
        return 0;
    return oldmaid::FindPair(FamilyPileHand(seat), st.colourRule != 0, st.pairHand);
}

void OldMaidLiftPair(int rank) {
    // Only seat 1's cards are lifted; for the other seats the pair stays unmarked in the hand.
    if (cg.gs.akspieler != 1 || rank == 0)
        return;
    const TOldMaidState& st = OldMaidSt();
    for (int k = 1; k <= st.pairHand.anz; ++k) {
        // The card's hi field holds its position in the hand, not a part of its face. The range
        // test skips a position that the hand no longer has.
        const int i = st.pairHand.k(k).hi;
        if (i >= 1 && i <= FamilyPileCount(1))
            LiftCard(TablePile(1).slot(i), 1, 1, i);
    }
}

int OldMaidLastCardSeat() {
    return oldmaid::LastCardSeat(SeatsNow());
}

int OldMaidLostCards(int seat) {
    return oldmaid::RoundPoints(FamilyPileCount(seat));
}

// The deck passes through two forms: the card slots, which are built and shuffled, and the hand
// list, which the rule book reads. Each change to one is copied to the other before the next step
// uses it.
void OldMaidBuildDeck() {
    TOldMaidState& st = OldMaidSt();
    TSpieler& stock = TablePile(kFamilyStock);
    cg.BuildDeck52();
    handsyncfromcards(stock);
    const THand deck = oldmaid::DeckFrom(stock.hand, st.oldMaidCard);
    stock.hand = deck;
    handsynctocards(stock);
    // The pile's count has to follow the new deck, and deckSize keeps the same number because the
    // stock shrinks during the deal while OldMaidCardsFor still needs the full size.
    stock.anzahl = deck.anz;
    st.deckSize = deck.anz;
    ShuffleDeck(stock);
    // The shuffle works on the slots, so the hand list is read again to show the shuffled order.
    handsyncfromcards(stock);
}

bool OldMaidDrawAllowed(int seat, int position) {
    return oldmaid::DrawAllowed(SeatsNow(), OldMaidSt().anySeat != 0, seat, position);
}

// --- Layout hooks ---------------------------------------------------------------------------------
void OldMaidTableLayout() {
    // The discard piles lie before the seats, pulled toward the stock; seat 1's on the cloth beyond
    // its hand.
    const TSpieler& stock = TablePile(kFamilyStock);
    const int n = FamilyPlayers();
    for (int seat = 1; seat <= n; ++seat) {
        TSpieler& pile = TablePile(OldMaidDiscardPile(seat));
        const TSpieler& hand = TablePile(seat);
        // All six anchor values start as the stock's; the lines below then replace the ones that
        // depend on the seat.
        std::copy(stock.anker, stock.anker + 6, pile.anker);
        if (seat == 1) {
            // Left of seat 1's name and far enough back that the fanned hand leaves it free.
            pile.anker[0] = hand.anker[0] - 540;
            pile.anker[2] = hand.anker[2] - 520;
        } else {
            // The pile lies 6 percent of the way from the hand to the stock on this axis and 10
            // percent on the other: with the hand at 1000 and the stock at 0 that gives 940 and
            // 900.
            pile.anker[0] = hand.anker[0] + (stock.anker[0] - hand.anker[0]) * 0.06f;
            pile.anker[2] = hand.anker[2] + (stock.anker[2] - hand.anker[2]) * 0.10f;
            // The last seat sits at the table's right end: its pile lies further in, below its hand,
            // so that a 4:3 window shows it whole.
            if (seat == n && n >= 3) {
                pile.anker[0] -= 200;
                pile.anker[2] += 60;
            }
        }
        pile.anker[5] = pile.anker[4] + 70;
        for (int j = 1; j <= 52; ++j) {
            TCardSlot& s = pile.slot(j);
            // Only the placement part of the slot is copied, so a card held in the slot keeps its
            // face.
            static_cast<TPlacement&>(s) = static_cast<const TPlacement&>(stock.slot(j));
            // The value falls from seat to seat by 70 / n: with three seats it is 130, about 106.7
            // and about 83.3. It stays above 60 for any number of seats.
            s.pos[1] = 130.0f - 70.0f * static_cast<float>(seat - 1) / static_cast<float>(n);
        }
    }
}

// Spreads the fan of another seat when few play; seat 1 is left alone. The values are multiplied
// in place, so a second call on the same layout would spread it again: it needs freshly laid
// slots.
void OldMaidScaleLayout(int pile) {
    const int n = FamilyPlayers();
    if (pile < 2 || pile > n)
        return;
    // With two seats f is 2, so pos[0] grows by 2.4 and the other values by 2; with three it is
    // 1.5, giving 2.05 and 1.75. From five seats on f is 0 and the slots keep their places.
    const float f = n == 2 ? 2.0f : n == 3 ? 1.5f : n == 4 ? 0.8f : 0.0f;
    TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i) {
        TCardSlot& s = p.slot(i);
        s.pos[0] *= 1 + 0.7f * f;
        s.pos[1] *= 1 + 0.5f * f;
        s.pos[2] *= 1 + 0.5f * f;
        s.rot[2] *= 1 + 0.5f * f;
    }
    p.anker[0] -= 50;
    // Both formulas pull the anchor toward 230, which they leave unchanged: 0.8 * 230 + 46 = 230.
    // An anchor at 330 moves to 310 with three or four seats and to 320 with five or more. Two
    // seats keep theirs.
    if (n == 3 || n == 4)
        p.anker[2] = 0.8f * p.anker[2] + 46;
    else if (n >= 5)
        p.anker[2] = 0.9f * p.anker[2] + 23;
}

void OldMaidReverseHandOrder() {
    for (int seat = 1; seat <= FamilyPlayers(); ++seat) {
        TSpieler& p = TablePile(seat);
        // Only the placements are swapped, from the ends inward; the cards stay in their slots, so
        // hand positions remain valid. With five cards 1 and 5 swap, then 2 and 4, and the middle
        // one stays.
        for (int j = 1; j <= p.anzahl / 2; ++j) {
            TPlacement a = p.slot(j);
            static_cast<TPlacement&>(p.slot(j)) = static_cast<const TPlacement&>(p.slot(p.anzahl + 1 - j));
            static_cast<TPlacement&>(p.slot(p.anzahl + 1 - j)) = a;
        }
    }
}

// --- Computer player -------------------------------------------------------------------------------
void TOldMaidAI::Cleanup() {
    Log("done");
}

void TOldMaidAI::MakeMove() {
    // No hand is weighed here: the shared random mover makes the choice.
    RandomAIMove(false);
}

std::unique_ptr<TAbstractCardAIImpl> CreateOldMaidAI() {
    return std::make_unique<TOldMaidAI>();
}

// --- Flow -------------------------------------------------------------------------------------------
namespace {

// The seat on turn looks for a pair; without one the turn passes, and the round may be over.
void LookForPair(TGameState& gs) {
    TOldMaidState& st = OldMaidSt();
    // This ends the opening. Each search without a pair adds one to passCounter, while laying a
    // pair adds nothing, so a seat searches again until it has none. With three players the third
    // pass brings the counter to 3 and the drawing begins.
    if (st.passCounter >= FamilyPlayers()) {
        st.opening = 0;
        gs.promptKind = omDraw;
        return;
    }
    const int rank = OldMaidFindPair();
    if (rank != 0) {
        st.pairRank = rank;
        OldMaidLiftPair(rank);
        // The step is set before the prompt goes up, so that Play no longer starts a new search
        // while the pair is being asked about.
        gs.step = osPairAsked;
        cg.ShowPrompt(kOldMaidPromptPair);
        return;
    }
    ++st.passCounter;
    if (!st.keepTurn) {
        // Seats without cards are skipped. The loop is limited to one round of the table, so it
        // ends even when no hand holds a card.
        for (int k = 0; k < FamilyPlayers(); ++k) {
            FamilyAdvanceTurn(st.opt);
            if (FamilyPileCount(gs.akspieler) > 0)
                break;
        }
    }
    // The flag holds for one pass only: the seat that laid a pair after drawing stays on turn and
    // goes on to draw once more.
    st.keepTurn = 0;
    const int last = OldMaidLastCardSeat();
    // The turn must rest on the seat with the last card before the round ends, because ResultText
    // reads the loser from the seat on turn.
    if (last != 0 && last == gs.akspieler) {
        gs.step = kFamilyRoundEndStep;
        gs.promptKind = fmRoundOver;
        if (last != 1) {
            float anchor[6];
            GetSeatAnchor(last, anchor);
            StartPileShift(anchor, last, 200);
        }
        return;
    }
    gs.promptKind = st.opening ? omPairsOfDrawer : omDraw;
}

// Lays the pair in three steps, one per call: the rank is spoken, the two cards go to the transfer
// pile, and from there to the seat's discards. Drawn starts the chain at osNamePair once the pair
// prompt is answered.
void LayPair(TGameState& gs) {
    TOldMaidState& st = OldMaidSt();
    const int seat = gs.akspieler;
    if (gs.step == osNamePair) {
        FamilyVoice(RankName(st.pairRank), seat, 1);
        gs.step = osLayPair;
        return;
    }
    if (gs.step == osLayPair) {
        // The pair's cards carry their hand positions; the hand is read afresh for them.
        TSpieler& hand = TablePile(seat);
        THand sel;
        // Each wanted card is looked up by its face, and a slot already chosen is passed over by
        // comparing the position too. Two cards with the same face therefore yield two different
        // slots instead of one slot twice.
        for (int k = 1; k <= st.pairHand.anz; ++k) {
            const TKarte want = st.pairHand.k(k);
            for (int i = 1; i <= hand.anzahl; ++i)
                if (ksame(hand.slot(i).karte, want) &&
                    !handhaskexact(sel, TKarte{want.rank, want.suit, static_cast<uint16_t>(i)})) {
                    TKarte c = hand.slot(i).karte;
                    c.hi = static_cast<uint16_t>(i);
                    handaddk(sel, c);
                    break;
                }
        }
        // Anything but two cards means the hand no longer matches pairHand. Going back to fsFirst
        // makes LookForPair search the hand anew.
        if (sel.anz != 2) {
            Log("Paar nicht in der Hand von Spieler " + std::to_string(seat));
            gs.step = fsFirst;
            return;
        }
        // The move takes its cards from the shared selection, so this has to be filled before
        // amove and is emptied once the move has succeeded.
        cg.gs.selhand = sel;
        if (!amove(seat, 0, kOldMaidTransfer, 0, 2, amtLayOut)) {
            Log("Paar konnte nicht abgelegt werden");
            gs.step = fsFirst;
            return;
        }
        handclear(cg.gs.selhand);
        gs.step = osDiscardPair;
        return;
    }
    // osDiscardPair: from the transfer pile onto the seat's discards.
    const int to = OldMaidDiscardPile(seat);
    const int base = FamilyPileCount(to);
    const int n = FamilyPileCount(kOldMaidTransfer);
    if (n >= 2) {
        // The card on place 2 leaves first, so place 1 is still valid for the second move. With
        // four cards already discarded they land on places 5 and 6.
        movecard(kOldMaidTransfer, 2, to, base + 1, 1, 2, 14);
        movecard(kOldMaidTransfer, 1, to, base + 2, 1, 2, 14, 0.3f);
    } else if (n == 1) {
        movecard(kOldMaidTransfer, 1, to, base + 1, 1, 2, 14);
    }
    // After the opening, a seat that laid a pair and still holds cards keeps the turn. During the
    // opening, or with an empty hand, the turn moves on as usual.
    if (!st.opening && FamilyPileCount(seat) > 0)
        st.keepTurn = 1;
    gs.step = fsFirst;
}

// Takes the reply to either prompt and tells them apart by the kind of move: an answer belongs to
// the pair prompt, a played card to the draw. Any other kind has the draw asked again.
void Drawn(TGameState& gs) {
    TOldMaidState& st = OldMaidSt();
    if (gs.move.kind == mkAnswer) {
        gs.step = osNamePair;
        gs.promptKind = omPairsOfDrawer;
        return;
    }
    if (gs.move.kind != mkPlayCard) {
        gs.promptKind = omDraw;
        return;
    }
    // With drawing from any seat the clicked seat is the source, so the comparison below always
    // holds and DrawAllowed alone decides. Otherwise the clicked seat must be the one the draw
    // rule names.
    const int source = st.anySeat ? gs.move.a : OldMaidFirstSeatWithCards();
    // A card that the rule does not let the seat take is refused and the seat is asked again.
    if (!OldMaidDrawAllowed(gs.move.a, gs.move.b) || source != gs.move.a) {
        Log("Zug verworfen: Karte " + std::to_string(gs.move.b) + " von Spieler " + std::to_string(gs.move.a) +
            " fuer Spieler " + std::to_string(gs.akspieler));
        gs.move.kind = mkNone;
        gs.promptKind = omDraw;
        return;
    }
    sortinto(gs.akspieler, 1, 0, 0, source, gs.move.b);
    ++st.drawsThisRound;
    // The move is cleared once carried out, so a later call cannot take it for a new reply.
    gs.move.kind = mkNone;
    gs.step = osCardDrawn;
    gs.promptKind = omDrawn;
}

void Play(TGameState& gs) {
    TOldMaidState& st = OldMaidSt();
    // promptKind says what the round waits for, and each call does one piece of it. The usual
    // circle is search, draw, reply, drawn, then search again for the seat that drew.
    switch (gs.promptKind) {
        case omPairs:
        case omPairsOfDrawer:
            if (gs.step == fsFirst)
                LookForPair(gs);
            else
                LayPair(gs);
            break;
        case omDraw:
            // With all other hands empty there is nothing to draw, so the seat searches its own
            // hand once more; without a pair that pass leads to the test for the end of the round.
            if (FamilyOthersWithoutCards()) {
                gs.promptKind = omPairsOfDrawer;
                gs.step = fsFirst;
                st.passCounter = FamilyPlayers() - 1;
            } else {
                cg.ShowPrompt(kOldMaidPromptDraw);
            }
            break;
        case fmAwaitingAnswer:
            Drawn(gs);
            break;
        case omDrawn:
            gs.promptKind = omPairsOfDrawer;
            gs.step = fsFirst;
            // One below the number of players leaves room for exactly one failed search:
            // LookForPair still looks for a pair, where a full counter would send it straight to
            // the next draw.
            st.passCounter = FamilyPlayers() - 1;
            break;
        case fmRoundOver:
            cg.SetMenuButtonMode(2);
            oldmaid::MatchResult();
            break;
        default:
            gs.promptKind = omPairs;
            break;
    }
}
}  // namespace

void OldMaidSetCardOrder() {
    // Hands sort by suit (diamonds, hearts, spades, clubs), then by rank.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = oldmaid::SortValue(makek(rank, suit));
}

namespace oldmaid {
void ReadOptions() {
    TOldMaidState& st = OldMaidSt();
    // The family's options are read before the dialog is tested, so without an application or
    // dialog only the three Old Maid options below keep their values.
    FamilyReadOptions(st.opt, gtOldMaid, 0);
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtOldMaid);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int colour = ids.Control("colourRule");
    // A dialog without this control counts as unchecked.
    st.colourRule = colour > 0 && app->GetChecked(d, colour) ? 1 : 0;
    auto entry = [&](const char* name) {
        const int l = ids.Control(name);
        return l > 0 ? app->GetCurrentItemText(d, l) : std::string();
    };
    // The choice is recognised by the list entry's displayed text, so these literals must match
    // the list. Any other text, an empty one included, selects 1 here and 0 for the seat to draw
    // from.
    st.oldMaidCard = entry("oldMaidCard") == "Joker" ? 2 : 1;
    st.anySeat = entry("drawFrom") == "Beliebigem Spieler" ? 1 : 0;
}

void NewGame(bool newMatch) {
    TOldMaidState& st = OldMaidSt();
    // Options, direction and card order are set once per match; later rounds keep them and reset
    // only the round's own fields below.
    if (newMatch) {
        st.opt.direction = 1;
        OldMaidSetCardOrder();
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    FamilySetPlayers(FamilyClampPlayers(SeatCount));
    FamilyNewRoundPiles();
    st.passCounter = 0;
    st.pairRank = 0;
    handclear(st.pairHand);
    st.keepTurn = 0;
    st.opening = 1;
    st.phaseCounter = 0;
    st.drawsThisRound = 0;
    // The deck depends on oldMaidCard, so it is built after the options have been read and a
    // lesson has fixed its own.
    OldMaidBuildDeck();
    FamilyChooseFirstSeat(st.opt, newMatch);
}

void FrameStep(TGameState& gs) {
    TOldMaidState& st = OldMaidSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    // Moves change the card slots, while the pair search reads the hand lists. Copying them before
    // Play runs keeps the search from working on an old hand.
    if (gs.phase == phPlay) {
        for (int p = 1; p <= FamilyPlayers(); ++p)
            handsyncfromcards(TablePile(p));
        handsyncfromcards(TablePile(kFamilyStock));
        handsyncfromcards(TablePile(kOldMaidTransfer));
    }
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            // The deal spreads over many calls; only when it reports its end does play begin, with
            // the search for pairs and a pass counter of 0.
            if (FamilyDealStep(gs, st.opt, OldMaidCardsFor)) {
                gs.phase = phPlay;
                gs.step = fsFirst;
                st.phaseCounter = 0;
                handclear(st.pairHand);
                gs.promptKind = omPairs;
                st.passCounter = 0;
            }
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
    ShowTurnMarker();
}

// Fills in the prompt for the two codes of this game and returns false for others. The draw waits
// for a card to be played and asks no question; the pair prompt expects no card at all, only its
// answer.
bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    if (code == kOldMaidPromptDraw) {
        q.takeExpected = 0;
        q.playExpected = 1;
        q.code = code;
        return true;
    }
    if (code == kOldMaidPromptPair) {
        q.takeExpected = 0;
        q.playExpected = 0;
        // The rank's plural name ("Damen"), by the card's rank number 1..14.
        static const char* const kPlural[] = {
            "f_rank_plural1",  "f_rank_plural2",  "f_rank_plural3",  "f_rank_plural4", "f_rank_plural5",
            "f_rank_plural6",  "f_rank_plural7",  "f_rank_plural8",  "f_rank_plural9", "f_rank_plural10",
            "f_rank_plural11", "f_rank_plural12", "f_rank_plural13", "f_rank_plural14"};
        const int rank = OldMaidSt().pairRank;
        // A rank outside 1..14, such as the 0 of a round without a pair, gives an empty name
        // instead of reading past the table.
        const std::string name = rank >= 1 && rank <= 14 ? Frag(kPlural[rank - 1]) : std::string();
        const std::string pair = Frag("f_gofish_paircomplete", name);
        SetQuestion({{"!" + Frag("f_oldmaid_ablegen", pair), kOldMaidPromptPair}});
        q.code = code;
        return true;
    }
    return false;
}

void MatchResult() {
    FamilyMatchResult(OldMaidLostCards, true);
}

std::string ResultText(const TGameResult& r) {
    std::string text = cg.PlayerName(r.winner) + Frag("f_dialog_verliertspiel");
    // The turn stays with the holder of the last card when the round ends, so this seat is the
    // loser and its score is the one shown.
    const int loser = cg.gs.akspieler;
    if (loser >= 1 && loser <= FamilyPlayers()) {
        const int points = r.scores[loser];
        text += "\r" + cg.PlayerName(loser) + ": " + cg.ScoreText(points, true, false) +
                Frag(std::abs(points) == 1 ? "f_dialog_punkt" : "f_dialog_punkte");
    }
    return text;
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(OldMaidSt().opt, true);
}

std::string MatchInfoText(const TGameResult&) {
    return FamilyMatchInfoText(OldMaidSt().opt, true);
}

std::string HighscoreEntry() {
    return FamilyHighscoreEntry(gtOldMaid, 3, FamilyRelativeScore());
}

bool HandFaceUp(int seat) {
    // Hands are opened only after the round, and only those of the other seats that still hold
    // cards.
    return cg.gs.phase == phRoundOver && seat >= 2 && seat <= FamilyPlayers() && FamilyPileCount(seat) > 0;
}

void ShowTurnMarker() {
    const TFamilyServices& sv = FamilyServices();
    // The service is optional and is called only when one has been set.
    if (sv.CardButtons)
        sv.CardButtons(FamilyPileCount(1) + 1);
    FamilyShowTurnMarker();
}

// Connects the game to the shared controller, table and result code through its hook tables. The
// lambdas read the state when they are called, not now, so options changed later take effect
// without registering again.
void Register() {
    TGameEntries& e = GameEntries(gtOldMaid);
    // Where the answer panel stands and how it lays the answers out.
    e.Panel.BaseOffset = -3;
    e.Panel.NarrowLoneAnswer = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtOldMaid);
        rh.Figures.HumansFromSeatTwo = true;
        rh.Figures.NoWinApplause = true;
        rh.Figures.WinsByTotal = [] { return true; };
    }
    RegisterSavedRecord(e, OldMaidSt, EncodeOldMaidState, DecodeOldMaidState);
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    // A loaded game sorts by Old Maid's order, not by the one the game played before left.
    e.Prepare = [](bool) { OldMaidSetCardOrder(); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    // A lesson plays at three seats with the queen of spades, any two cards of a rank a pair and
    // the draw from the right-hand neighbour; its hands are laid after the deal.
    TTutorialGameRows& rows = TutorialGameRows(gtOldMaid);
    rows.Figures.textLines = 20;  // its lesson texts are laid out for 20 lines
    rows.FixOptions = [] {
        TutorialFixSeats(3);
        OldMaidSt().colourRule = 0;
        OldMaidSt().oldMaidCard = 1;
        OldMaidSt().anySeat = 0;
        cg.gs.dealMode = 0;
    };
    TTableHooks& t = TableHooks(gtOldMaid);
    // How the card drawing and the seat labels show this table.
    t.FaceDownDiscardPiles = true;
    t.FanOrderFollowsFace = true;
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    t.MirrorAlpha = [](float alpha, int pile, bool moving, int target, TKarte, float) {
        return FaintStockMirror(alpha, pile, moving, target);
    };
    TFlightHooks& flights = FlightHooks(gtOldMaid);
    TMoveEntries& moves = MoveEntries(gtOldMaid);
    // Pairs are laid from the middle's first place, without a group; a card is drawn from another
    // seat's hand; a question is always answered.
    flights.LaysSelection = true;
    flights.LaysWithoutGroup = true;
    // A lifted card wobbles less the more cards its hand holds.
    flights.LiftWobble = [](int c) { return c >= 10 ? 0.6 : c >= 8 ? 0.9 : c >= 6 ? 1.2 : c >= 4 ? 1.5 : 2.0; };
    moves.PlaysFromOtherSeat = true;
    moves.AlwaysAnswers = true;
    flights.TwinLandingSettles = true;
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    // Any card can be picked during play; whether it may be drawn is decided afterwards in Drawn.
    t.CardSelectable = [](const TCardSlot&) { return cg.gs.phase == phPlay; };
    t.TableLayout = [] { OldMaidTableLayout(); };
    t.SeatLayout = [](TSpieler& pile, bool, float) { FamilyLessonSeatLayout(pile); };
    // Three open cards in the middle, the player's hand a little higher, and with three seats or
    // fewer the other seats' fans spread wider.
    t.Layout.MiddleOpenThree = true;
    t.Layout.AnchorNudges = {{1, 0, 30, 0}};
    t.Layout.FewSeatsWideFan = true;
    TCardAIFactory& f = CardAIFactory(gtOldMaid);
    f.create = [] { return CreateOldMaidAI(); };
    f.seatCount = 6;
    // While a card is to be drawn the other hands can be clicked.
    t.DrawingFromOtherHand = [] {
        // The prompt's code is tested as well as its state, because the pair prompt also waits for
        // a reply but must not open the other hands to clicks.
        return cg.gameType == gtOldMaid && cg.gs.promptState == psAwaiting && cg.gs.prompt.code == kOldMaidPromptDraw;
    };
    TResultHooks& rh = GameResultHooks(gtOldMaid);
    rh.RandomDraw = [] { return OldMaidSt().anySeat != 0; };
    rh.FirstSeatToDraw = [] { return OldMaidFirstSeatWithCards(); };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OpponentNamesPerHalf = 16;
    e.DrawsFromClickedPile = true;
    e.CardScale = 0.9f;
}
}  // namespace oldmaid
