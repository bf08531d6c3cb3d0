// Go Fish's rules and flow and its table hooks. Each call of the frame step does one step; the
// controller calls it again only when no prompt waits and no card is in flight.
#include "games/family/gofish.h"

#include <algorithm>
#include <vector>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/recordio.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/family/gofish_rulebook.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}
void Log(const std::string& text) {
    ControllerLog("Go Fish: " + text);
}
// Reports events to the computer players, if they exist. Besides real seats it carries agreed
// codes: the asker plus 100 for a question, the asked seat twice with suit 255 for "has none", and
// -1 twice for a new round. The receiver must know the same codes.
void TellAI(int a, int b, TKarte card) {
    if (TAbstractCardAIImpl* ai = GetCardAIByType(gtGoFish))
        ai->karte_bewegt(a, b, static_cast<int32_t>(kword(card)));
}
// What the question rule sees of the seats now.
gofish::TGoFishSeats SeatsNow() {
    // A snapshot built afresh on each call, so it must not be kept across a move of cards.
    gofish::TGoFishSeats t;
    // Cut to kSeats, the rule book's own number of seats.
    t.players = std::min(FamilyPlayers(), gofish::kSeats);
    t.onTurn = cg.gs.akspieler;
    for (int s = 1; s <= t.players; ++s)
        t.cards[s] = FamilyPileCount(s);
    return t;
}
bool StockAndHandsEmpty() {
    return gofish::RoundOver(SeatsNow(), FamilyPileCount(kFamilyStock));
}
bool EveryHandEmpty() {
    // A stock of 0 is passed so that the hands alone decide, whatever still lies in the stock.
    return gofish::RoundOver(SeatsNow(), 0);
}
// The last prompt the step showed, shown again after an answer it cannot use.
void Show(int code) {
    GoFishSt().lastPrompt = code;
    cg.ShowPrompt(code);
}
}  // namespace

TGoFishState& GoFishSt() {
    static TGoFishState s;
    return s;
}

namespace {
// The sequence and widths written here are the record's format. ReadGoFishState must take the
// fields in the same order, so a new field goes into both at the same place.
void WriteGoFishState(TRecordWriter& w, const TGoFishState& s) {
    WriteFamilyOptions(w, s.opt);
    w.I32(s.cardsPerHand);
    w.U8(s.pairs);
    w.U8(s.spreadDraw);
    w.I32(s.bookSize);
    w.I32(s.drawCount);
    w.U8(s.endFlag);
    for (int32_t v : {s.askedSeat, s.askedRank, s.asker}) w.I32(v);
    w.Hand(s.givenCards);
    w.Hand(s.bookHand);
    for (int32_t v : {s.bookRank, s.continueFlag, s.phaseCounter, s.lastPrompt}) w.I32(v);
    for (int32_t v : s.askCounters) w.I32(v);
}

void ReadGoFishState(TRecordReader& r, TGoFishState& s) {
    ReadFamilyOptions(r, s.opt);
    s.cardsPerHand = r.I32();
    r.Range(s.cardsPerHand, 0, kHandSize, "cards per hand");
    s.pairs = r.U8();
    r.Range(s.pairs, 0, 1, "pairs");
    s.spreadDraw = r.U8();
    r.Range(s.spreadDraw, 0, 1, "spread draw");
    s.bookSize = r.I32();
    r.Range(s.bookSize, 1, 4, "book size");
    s.drawCount = r.I32();
    // The -1 that ReadOptions uses for "a full starting hand" is replaced before that function
    // returns, so 0 is the lowest stored value.
    r.Range(s.drawCount, 0, kHandSize, "draw count");
    s.endFlag = r.U8();
    r.Range(s.endFlag, 0, 1, "end flag");
    for (int32_t* v : {&s.askedSeat, &s.askedRank, &s.asker}) *v = r.I32();
    r.Range(s.askedSeat, 0, kMaxSeats, "asked seat");
    r.Range(s.askedRank, 0, rkJoker, "asked rank");
    r.Range(s.asker, 0, kMaxSeats, "asking seat");
    r.Hand(s.givenCards);
    r.Hand(s.bookHand);
    for (int32_t* v : {&s.bookRank, &s.continueFlag, &s.phaseCounter, &s.lastPrompt}) *v = r.I32();
    r.Range(s.bookRank, 0, rkJoker, "book rank");
    // 0 means nothing decided yet, 1 the turn passes on, 2 the same seat goes on.
    r.Range(s.continueFlag, 0, 2, "continue flag");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.lastPrompt, 0, 32767, "last prompt");
    for (int32_t& v : s.askCounters) {
        v = r.I32();
        r.Range(v, 0, INT32_MAX, "ask counter");
    }
}
}  // namespace

size_t GoFishStateBytes() {
    // Measured once by writing a default state, so the size follows the writer when a field is
    // added. This holds only while a record's length does not depend on its contents.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteGoFishState(w, TGoFishState()); });
    return n;
}

std::vector<uint8_t> EncodeGoFishState(const TGoFishState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteGoFishState(w, s); });
}

bool DecodeGoFishState(const std::vector<uint8_t>& bytes, TGoFishState& out, std::string& why) {
    return ReadStateRecord(bytes, GoFishStateBytes(), "Go Fish", ReadGoFishState, out, why);
}

int GoFishCardsForPlayers(int cards, int players) {
    return gofish::CardsForPlayers(cards, players);
}

void GoFishSetCardOrder() {
    // Hands run from the ace down to the two, within a rank spades, hearts, diamonds, clubs.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank) {
            const int value = gofish::SortValue(makek(rank, suit));
            CardOrderTable.at(suit, rank) = value;
            CardOrderTable2.at(suit, rank) = value;
        }
}

int GoFishBookPile(int seat) {
    // Seats 1 to 6 own piles 15 to 20.
    return 14 + seat;
}

int GoFishBookCount(int seat) {
    // Takes a seat or a book pile: 3 and 17 both count pile 17. Numbers that lead outside 15 to 20
    // give 0, such as the stock's 11, which becomes 25.
    const int pile = seat < 14 ? seat + 14 : seat;
    if (pile < 15 || pile > 20)
        return 0;
    return gofish::Books(FamilyPileCount(pile), GoFishSt().pairs != 0);
}

int GoFishSeatAfter(int n) {
    return FamilySeatAfter(GoFishSt().opt, n);
}

bool GoFishRaised(const TCardSlot& slot) {
    // The common test for a chosen hand card. It reads the slot's animation state, so the
    // selection lives on the table and is not kept anywhere else.
    return slot.bewegt && slot.animart == 1 && slot.hubphase != 1;
}

int GoFishSelectedCount() {
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers())
        return 0;
    int n = 0;
    for (int i = 1; i <= FamilyPileCount(seat); ++i)
        n += GoFishRaised(TablePile(seat).slot(i)) ? 1 : 0;
    return n;
}

int GoFishFindBook() {
    TGoFishState& st = GoFishSt();
    // Book size and book hand are set afresh on each search, so a search that finds nothing leaves
    // the book hand empty. Naming and laying a book use bookRank and bookHand from here, so this
    // must run before them.
    st.bookSize = gofish::BookSize(st.pairs != 0);
    handclear(st.bookHand);
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers())
        return 0;
    const int rank = gofish::FindBook(FamilyPileHand(seat), st.bookSize, st.bookHand);
    // The rank of the last book found stays when there is none now.
    if (rank != 0)
        st.bookRank = rank;
    return rank;
}

bool GoFishSeatHoldsRank(int seat, int rank) {
    // A seat of 0 is legal here and answers false; it stands for no asker or no asked seat.
    if (seat < 1 || seat > FamilyPlayers())
        return false;
    return gofish::HoldsRank(FamilyPileHand(seat), rank);
}

bool GoFishMayAsk(int seat) {
    return gofish::MayAsk(SeatsNow(), seat);
}

int GoFishNextAskable(int seat) {
    return gofish::NextAskable(SeatsNow(), seat);
}

void GoFishRankToHandEnd(int seat, int rank) {
    if (seat < 1 || seat > FamilyPlayers())
        return;
    TSpieler& pile = TablePile(seat);
    THand hand = FamilyPileHand(seat);
    gofish::RankToEnd(hand, rank);
    // Only the cards change slots; the count and the slots' other data stay. The hand record is
    // rebuilt afterwards, since it would still show the old order.
    for (int i = 1; i <= pile.anzahl; ++i)
        pile.slot(i).karte = hand.k(i);
    handsyncfromcards(pile);
}

void GoFishTableLayout() {
    TSpieler& stock = TablePile(kFamilyStock);
    // The shifts are relative to the present anchor, so the anchors must be freshly set before
    // this runs. A second run on the same values would move the stock by the same amounts again.
    stock.anker[2] -= 440;
    stock.anker[0] += 570;
    stock.anker[5] = 60;
    const int n = FamilyPlayers();
    for (int seat = 1; seat <= n; ++seat) {
        TSpieler& pile = TablePile(GoFishBookPile(seat));
        const TSpieler& hand = TablePile(seat);
        // A book pile starts from its seat's hand and is then moved, so it follows the hand's
        // place for any number of players.
        std::copy(hand.anker, hand.anker + 6, pile.anker);
        if (seat == 1) {
            pile.anker[0] -= 420;
            pile.anker[2] -= 200;
        } else {
            // Pulls the pile a little from the hand towards the stock, already shifted above: a
            // hand at 1000 and a stock at 500 give 970 on this axis.
            pile.anker[0] = 0.94f * pile.anker[0] + 0.06f * stock.anker[0];
            pile.anker[2] = 0.9f * pile.anker[2] + 0.1f * stock.anker[2];
        }
        // Must come before anker[4] is overwritten below, because it builds on the hand's value
        // and not on the stock's.
        pile.anker[5] = pile.anker[4] + 70;
        pile.anker[1] = stock.anker[1];
        pile.anker[3] = stock.anker[3];
        pile.anker[4] = stock.anker[4];
        // All 52 slots are prepared, so books can land in any of them without another layout. The
        // cast copies the placement alone and leaves the slot's card untouched.
        for (int j = 1; j <= 52; ++j) {
            TCardSlot& s = pile.slot(j);
            static_cast<TPlacement&>(s) = static_cast<const TPlacement&>(stock.slot(j));
            // Lowers the piles seat by seat: with 4 players they get 130, 112.5, 95 and 77.5.
            s.pos[1] = 130.0f - 70.0f * static_cast<float>(seat - 1) / static_cast<float>(n);
        }
    }
}

// --- Flow -------------------------------------------------------------------------------------------
namespace {
void EndRound(TGameState& gs) {
    // Only marks the end. The next call of Play sees fmRoundOver and shows the result.
    gs.step = kFamilyRoundEndStep;
    gs.promptKind = fmRoundOver;
}

// The seat on turn has no cards: the out-of-cards rule.
void Empty(TGameState& gs) {
    const TGoFishState& st = GoFishSt();
    // The rule book decides from the end option, the draw count, the stock and whether any hand
    // still has cards.
    const gofish::TOutOfCards rule =
        gofish::OutOfCards(st.endFlag != 0, st.drawCount, FamilyPileCount(kFamilyStock), EveryHandEmpty());
    if (rule.endRound) {
        EndRound(gs);
        return;
    }
    if (rule.draw > 0)
        sortinto(gs.akspieler, rule.draw, 0, 0, kFamilyStock, 0);
    // Drawing and passing are separate, so a rule may ask for both. The mode stays gfAct, and the
    // next call looks again at whichever seat is then on turn.
    if (rule.passTurn)
        FamilyAdvanceTurn(st.opt);
}

// The answer to the prompt that waited.
void Answered(TGameState& gs) {
    TGoFishState& st = GoFishSt();
    const int code = gs.prompt.code;
    // Copied before the kind is cleared: the code below still needs the move, while the game state
    // must not offer it a second time.
    const TMoveRecord m = gs.move;
    gs.move.kind = mkNone;
    // No test of the move's kind, because a click on the stock answers this prompt as well as the
    // button does.
    if (code == kGoFishPromptDraw || code == kGoFishPromptDrawSeat1) {
        gs.step = gsDraw;
        gs.promptKind = gfCarryOut;
        return;
    }
    if ((code == kGoFishPromptGive || code == kGoFishPromptGiveSeat1) && m.kind == mkAnswer) {
        gs.step = gsGiveCards;
        gs.promptKind = gfCarryOut;
        return;
    }
    if (code == kGoFishPromptNone && m.kind == mkAnswer) {
        // The computer players learn that this seat holds no card of the rank.
        TellAI(st.askedSeat, st.askedSeat, makek(st.askedRank, 255));
        // In about 8 of 100 refusals two lines are spoken, otherwise one.
        if (RandomReal() < 0.08) {
            FamilyVoice("", st.askedSeat, 24);
            FamilyVoice(Frag("f_say_gofish"), st.askedSeat, 26);
        } else {
            FamilyVoice(Frag("f_say_gofish"), st.askedSeat, 25);
        }
        // The asked seat was on turn to answer. The asker must be back on turn before the draw,
        // because gsDraw deals to the seat on turn.
        gs.akspieler = st.asker;
        Show(st.asker == 1 ? kGoFishPromptDrawSeat1 : kGoFishPromptDraw);
        return;
    }
    if (code != kGoFishPromptAsk) {
        // An answer the prompt did not ask for: the same prompt again.
        Show(GoFishSt().lastPrompt > 0 ? GoFishSt().lastPrompt : code);
        return;
    }
    if (m.kind == mkPlayCard) {
        // A played card gives the rank but no seat. The position is checked against the hand
        // before the slot is read.
        if (m.b >= 1 && m.b <= FamilyPileCount(gs.akspieler))
            st.askedRank = TablePile(gs.akspieler).slot(m.b).karte.rank;
    } else if (m.kind == mkAnswer) {
        if (gs.akspieler == 1) {
            handclear(st.givenCards);
            TSpieler& hand = TablePile(1);
            // Seat 1 names the rank by raising cards. Their slot numbers are kept in hi so that
            // the cards can be found again.
            for (int i = 1; i <= hand.anzahl; ++i)
                if (GoFishRaised(hand.slot(i))) {
                    TKarte c = hand.slot(i).karte;
                    c.hi = static_cast<uint16_t>(i);
                    handaddk(st.givenCards, c);
                }
            gs.selhand = st.givenCards;
            if (st.givenCards.anz > 0) {
                // With cards of different ranks raised, the first in hand order decides. With none
                // raised the rank stays as it was.
                const int at = st.givenCards.k(1).hi;
                st.askedRank = st.givenCards.k(1).rank;
                LiftCard(hand.slot(at), 1, 1, at);
            }
        }
        // The answer's value is the seat number that BuildPrompt gave the button.
        st.askedSeat = m.b;
    }
    // A question may name only another seat that holds cards, and a rank the asker holds.
    if (st.askedSeat != 0 && !GoFishMayAsk(st.askedSeat)) {
        Log("Frage an Spieler " + std::to_string(st.askedSeat) + " verworfen (keine Karten oder eigener Platz)");
        st.askedSeat = 0;
    }
    if (st.askedRank != 0 && !GoFishSeatHoldsRank(st.asker, st.askedRank)) {
        Log("Frage nach Rang " + std::to_string(st.askedRank) + " verworfen (nicht in der Hand)");
        st.askedRank = 0;
    }
    if (st.askedRank > 0 && st.askedSeat > 0) {
        // Voice and report come before the turn changes, while the seat on turn is still the
        // asker.
        FamilyVoice(RankName(st.askedRank), gs.akspieler, 23);
        TellAI(st.asker + 100, st.askedSeat, makek(st.askedRank, 0));
        gs.akspieler = st.askedSeat;
        gs.promptKind = gfCarryOut;
        gs.step = gsAnswer;
        return;
    }
    // Half a question is kept: a computer seat may name the rank with one move and the seat with
    // the next. The prompt is shown again until both are known.
    gs.promptKind = gfOpenQuestion;
}

// Does one step per call, so cards have landed before the next step counts piles. A question runs
// through gsAnswer, a prompt, gsGiveCards and gsTakeCards, or after a refusal through gsDraw. Both
// ways lead to gsLookForBook, which repeats with the three book steps until no book is left, and
// then to gsTurnDone.
void CarryOut(TGameState& gs) {
    TGoFishState& st = GoFishSt();
    switch (gs.step) {
        case gsAnswer:
            if (GoFishSeatHoldsRank(st.askedSeat, st.askedRank)) {
                // Lifts the cards seat 1 has to give up, skipping those already raised.
                if (st.askedSeat == 1) {
                    TSpieler& hand = TablePile(1);
                    for (int i = 1; i <= hand.anzahl; ++i)
                        if (hand.slot(i).karte.rank == st.askedRank && !GoFishRaised(hand.slot(i)))
                            LiftCard(hand.slot(i), 0, 1, i);
                }
                Show(st.askedSeat == 1 ? kGoFishPromptGiveSeat1 : kGoFishPromptGive);
            } else {
                Show(kGoFishPromptNone);
            }
            break;
        case gsGiveCards: {
            // Every card of the asked rank goes to the transfer pile. A computer seat's cards of
            // the rank first move to its hand's end, so the places they leave from tell nothing of
            // its sorted hand.
            if (st.askedSeat != 1)
                GoFishRankToHandEnd(st.askedSeat, st.askedRank);
            // Taken after the reordering, so the selection matches the hand as it now lies.
            const THand sel = gofish::CardsOfRank(FamilyPileHand(st.askedSeat), st.askedRank);
            cg.gs.selhand = sel;
            const bool moved = sel.anz > 0 && amove(st.askedSeat, 0, kGoFishTransfer, 0, sel.anz, amtLayOut);
            // Cleared whether or not the move succeeded, so no later move works with an old
            // selection.
            handclear(cg.gs.selhand);
            if (!moved) {
                Log("Karten konnten nicht uebergeben werden");
                gs.akspieler = st.asker;
                gs.step = gsLookForBook;
                break;
            }
            gs.step = gsTakeCards;
            break;
        }
        case gsTakeCards:
            if (FamilyPileCount(kGoFishTransfer) > 0)
                sortinto(st.asker, FamilyPileCount(kGoFishTransfer), 0, 0, kGoFishTransfer, 0);
            // A successful question keeps the turn with the asker.
            st.continueFlag = 2;
            gs.akspieler = st.asker;
            gs.step = gsLookForBook;
            break;
        case gsDraw:
            if (FamilyPileCount(kFamilyStock) > 0)
                sortinto(gs.akspieler, 1, 0, 0, kFamilyStock, 0);
            // An empty stock passes the turn as well, so a seat never asks again for nothing.
            st.continueFlag = 1;
            gs.step = gsLookForBook;
            break;
        case gsLookForBook:
            if (GoFishFindBook() != 0) {
                // A book keeps the turn too, even where a draw has just set the flag to 1.
                st.continueFlag = 2;
                if (gs.akspieler == 1)
                    for (int k = 1; k <= st.bookHand.anz; ++k) {
                        // The search leaves the slot number of each book card in hi.
                        const int i = st.bookHand.k(k).hi;
                        if (!GoFishRaised(TablePile(1).slot(i)))
                            LiftCard(TablePile(1).slot(i), 0, 1, i);
                    }
                gs.step = gsNameBook;
            } else {
                gs.step = gsTurnDone;
            }
            break;
        case gsNameBook:
            // Uses the rank stored by the search in the step before.
            FamilyVoice(RankName(st.bookRank), gs.akspieler, 1);
            gs.step = gsLayBook;
            break;
        case gsLayBook: {
            cg.gs.selhand = st.bookHand;
            const bool moved = amove(gs.akspieler, 0, kGoFishTransfer, 0, st.bookHand.anz, amtLayOut);
            handclear(cg.gs.selhand);
            if (!moved) {
                Log("Buch konnte nicht ausgelegt werden");
                // Goes to the turn's end and not back to the search, which would find the same
                // book again and never finish.
                gs.step = gsTurnDone;
                break;
            }
            gs.step = gsBookToPile;
            break;
        }
        case gsBookToPile: {
            // From the transfer pile onto the seat's books.
            const int to = GoFishBookPile(gs.akspieler);
            // Both counts are read before the loop, because the moves change them.
            const int base = FamilyPileCount(to);
            const int n = FamilyPileCount(kGoFishTransfer);
            // Takes the transfer pile from its end, so the places still to be read do not shift.
            // For a book of 4 on a pile of 8, card 4 goes to place 9 and card 1 to place 12, with
            // the last argument rising from 0 to 0.45.
            for (int k = 1; k <= n; ++k)
                movecard(kGoFishTransfer, n - k + 1, to, base + k, 1, 2, 14, 0.15f * static_cast<float>(k - 1));
            // The hand may hold a further book, so the search runs again.
            gs.step = gsLookForBook;
            break;
        }
        case gsTurnDone:
        default:
            // An unknown step ends the turn in the same way. Without flag 1 the same seat acts
            // again.
            gs.promptKind = gfAct;
            if (st.continueFlag == 1)
                FamilyAdvanceTurn(st.opt);
            break;
    }
}

void Play(TGameState& gs) {
    TGoFishState& st = GoFishSt();
    // Tested first, because with stock and hands empty the test below would end the round over and
    // over and never reach the result.
    if (gs.promptKind == fmRoundOver) {
        cg.SetMenuButtonMode(2);
        gofish::MatchResult();
        return;
    }
    // Cards on the transfer pile are in no hand and not in the stock. Without the second test a
    // last book on its way would be missing from the count.
    if (StockAndHandsEmpty() && FamilyPileCount(kGoFishTransfer) == 0) {
        EndRound(gs);
        return;
    }
    switch (gs.promptKind) {
        case gfAct:
            if (FamilyPileCount(gs.akspieler) == 0) {
                Empty(gs);
                break;
            }
            // Clears the previous question and remembers the asker, since the turn goes to the
            // asked seat while it answers.
            gs.step = fsFirst;
            st.askedRank = 0;
            st.askedSeat = 0;
            st.asker = gs.akspieler;
            handclear(st.givenCards);
            gs.promptKind = gfOpenQuestion;
            break;
        case gfOpenQuestion:
            // Also brings the turn back to the asker when an unusable answer reopens the question.
            gs.akspieler = st.asker;
            // With nobody left to ask, the seat draws instead.
            if (FamilyOthersWithoutCards()) {
                Show(st.asker == 1 ? kGoFishPromptDrawSeat1 : kGoFishPromptDraw);
            } else {
                ++gs.step;
                Show(kGoFishPromptAsk);
            }
            break;
        case fmAwaitingAnswer:
            Answered(gs);
            break;
        case gfCarryOut:
            CarryOut(gs);
            break;
        default:
            gs.promptKind = gfAct;
            break;
    }
}
}  // namespace

namespace gofish {
void ReadOptions() {
    TGoFishState& st = GoFishSt();
    FamilyReadOptions(st.opt, gtGoFish, 0);
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtGoFish);
    const int d = ids.optionsDialog;
    if (app && d > 0 && app->Dialog(d)) {
        // A control missing from the dialog reads as unchecked or as an empty text, so a dialog
        // need not contain them all.
        auto checked = [&](const char* name) {
            const int e = ids.Control(name);
            return e > 0 && app->GetChecked(d, e);
        };
        auto entry = [&](const char* name) {
            const int l = ids.Control(name);
            return l > 0 ? app->GetCurrentItemText(d, l) : std::string();
        };
        st.pairs = checked("pairs") ? 1 : 0;
        st.spreadDraw = checked("spreadDraw") ? 1 : 0;
        const int cards = FamilyParseLimit(entry("startCards"));
        // An entry without a number leaves the present hand size alone.
        if (cards != kFamilyNoLimit)
            st.cardsPerHand = cards;
        // The entry is compared with its exact wording, so a changed text in the list must be
        // changed here too. Other texts leave both values at 0.
        const std::string rule = entry("emptyHand");
        st.endFlag = 0;
        st.drawCount = 0;
        if (rule == "1 Karte nachziehen")
            st.drawCount = 1;
        else if (rule == "Startkartensatz nachziehen")
            st.drawCount = -1;  // the cards-per-hand value, taken below
        else if (rule == "Spiel ist beendet")
            st.endFlag = 1;
    }
    // Six seats cannot be dealt nine cards each from 52, whoever set the value.
    st.cardsPerHand = GoFishCardsForPlayers(st.cardsPerHand, FamilyPlayers());
    // Replaced only now, so the draw equals the hand size after its limit for the number of
    // players.
    if (st.drawCount < 0)
        st.drawCount = st.cardsPerHand;
    st.bookSize = st.pairs ? 2 : 4;
}

void OptionsDialogSetup() {
    // Stores the choices first, even when there is no dialog to adjust.
    ReadOptions();
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(gtGoFish).optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const TGameDialogIds& ids = GameDialogs(gtGoFish);
    const int cards = ids.Control("startCards");
    // Six hands of nine need 54 cards, more than the deck has, so the list moves to its entry with
    // index 3.
    if (cards > 0 && ids.playerCountList > 0 && app->GetTopIndex(d, ids.playerCountList) + 1 == 6 &&
        app->GetCurrentItemText(d, cards) == "9 Karten")
        app->SetTopIndex(d, cards, 3);
    const int spread = ids.Control("spreadDraw");
    if (spread > 0) {
        // Hidden and also taken out of the tab order, so the keyboard cannot reach it.
        app->SetVisible(d, spread, false);
        if (TQLXElement* e = app->Element(d, spread))
            e->tabNumber = -1;
    }
}

void NewGame(bool newMatch) {
    TGoFishState& st = GoFishSt();
    // Options are read once per match; later rounds keep them.
    if (newMatch) {
        st.opt.direction = 1;
        GoFishSetCardOrder();
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    // Repeated in later rounds and after a lesson's changes. The hand size depends on the count
    // and so follows it.
    FamilySetPlayers(FamilyClampPlayers(SeatCount));
    st.cardsPerHand = GoFishCardsForPlayers(st.cardsPerHand, FamilyPlayers());
    FamilyNewRoundPiles();
    st.bookRank = 0;
    st.continueFlag = 0;
    st.askedRank = 0;
    st.askedSeat = 0;
    st.asker = 0;
    st.phaseCounter = 0;
    handclear(st.bookHand);
    handclear(st.givenCards);
    GoFishSt().lastPrompt = 0;
    // Needs the final number of seats for the random start and for the rotation.
    FamilyChooseFirstSeat(st.opt, newMatch);
    // Two seats of -1 cannot be a move, so the computer players can tell a new round by them.
    TellAI(-1, -1, makek(0, 0));
}

void Prepare(bool flag) {
    if (!flag)
        GoFishSetCardOrder();
    ShowTurnMarker();
}

void FrameStep(TGameState& gs) {
    TGoFishState& st = GoFishSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    if (gs.phase == phPlay) {
        // Rebuilds the hand records from the cards on the table before the step runs, so cards
        // that landed since the last call are included.
        for (int p = 1; p <= FamilyPlayers(); ++p) {
            handsyncfromcards(TablePile(p));
            handsyncfromcards(TablePile(GoFishBookPile(p)));
        }
        handsyncfromcards(TablePile(kFamilyStock));
        handsyncfromcards(TablePile(kGoFishTransfer));
    }
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            // Stays in this phase until the last hand is dealt. All seats get the same number of
            // cards.
            if (FamilyDealStep(gs, st.opt, [](int) { return GoFishSt().cardsPerHand; })) {
                gs.phase = phPlay;
                gs.step = fsFirst;
                st.phaseCounter = 0;
                gs.promptKind = gfAct;
            }
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
    // Comes last, because the step may have changed the turn or ended the round.
    ShowTurnMarker();
}

bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    const TGoFishState& st = GoFishSt();
    // Cleared for all codes, so nothing expected by the previous prompt is left over.
    q.takeExpected = 0;
    q.playExpected = 0;
    switch (code) {
        case kGoFishPromptAsk: {
            // One button for each other seat that holds cards, in turn order; hand cards may be
            // raised (seat 1) or named (a computer seat's move of a card).
            q.playExpected = 1;
            q.selectionMode = cg.gs.akspieler == 1 ? 1 : 0;
            std::string captions[8];
            int codes[8] = {};
            int k = 0;
            // Counting from 1 to one less than the players visits the other seats once. The second
            // test keeps k within the two arrays.
            for (int n = 1; n < FamilyPlayers() && k < 8; ++n) {
                const int s = GoFishSeatAfter(n);
                if (s == cg.gs.akspieler || FamilyPileCount(s) == 0)
                    continue;
                // The name fitted, so that the caption stays inside its button.
                captions[k] = "!" + Frag("f_gofish_frage") + " " + cg.PlayerNameFit(s, true, "", true, 0);
                codes[k] = s;
                ++k;
            }
            SetQuestion(captions, codes);
            break;
        }
        case kGoFishPromptNone:
            SetQuestion({{"!" + Frag("f_say_gofish"), kGoFishPromptNone}});
            break;
        case kGoFishPromptGive:
        case kGoFishPromptGiveSeat1: {
            // Counts the matching cards to choose between the singular and the plural text.
            int same = 0;
            for (int i = 1; i <= FamilyPileCount(st.askedSeat); ++i)
                same += TablePile(st.askedSeat).slot(i).karte.rank == st.askedRank ? 1 : 0;
            SetQuestion({{"!" + Frag(same == 1 ? "f_gofish_givecard" : "f_gofish_givecards"), kGoFishPromptGive}});
            break;
        }
        case kGoFishPromptDraw:
        case kGoFishPromptDrawSeat1:
            // The stock may be clicked as well as the button.
            q.takeExpected = FamilyPileCount(kFamilyStock) > 0 ? 1 : 0;
            q.takePile = kFamilyStock;
            SetQuestion({{"!" + Frag(FamilyPileCount(kFamilyStock) > 0 ? "f_gofish_drawcard" : "f_dialog_weiter"),
                          kGoFishPromptDraw}});
            break;
        default:
            return false;
    }
    q.code = code;
    return true;
}

void MatchResult() {
    // A round point is one finished book, and the most books win.
    FamilyMatchResult([](int seat) { return GoFishBookCount(seat); }, false);
}

std::string ResultText(const TGameResult& r) {
    return FamilyResultText(r);
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(GoFishSt().opt, false);
}

std::string MatchInfoText(const TGameResult&) {
    return FamilyMatchInfoText(GoFishSt().opt, false);
}

std::string HighscoreEntry() {
    // Scores the match total of seat 1, in the table chosen by the level of seat 2.
    return FamilyHighscoreEntry(gtGoFish, 3, cg.gs.totals[1]);
}

bool CardSelectable(const TCardSlot&) {
    return true;
}

void ShowTurnMarker() {
    FamilyShowTurnMarker();
}

void Register() {
    TGameEntries& e = GameEntries(gtGoFish);
    // Where the answer panel stands and how it lays the answers out.
    // Above the name plate: the fanned hand reaches from it to the window's edge.
    e.Panel.Top = 342;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtGoFish);
        rh.Figures.RanksByPlace = true;
        rh.Figures.ScoresAreTotals = true;
    }
    // The ask counters live with the computer players: they go into the record before it is
    // written and back to the players after a load.
    RegisterSavedRecord(
        e, GoFishSt,
        [](const TGoFishState& s) {
            GoFishKeepAskCounters();
            return EncodeGoFishState(s);
        },
        DecodeGoFishState, [](const TGoFishState&) { GoFishGiveAskCounters(); });
    e.Prepare = [](bool flag) { Prepare(flag); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    // A lesson plays at three seats, five cards each, books of four, and deals one hand at a time
    // so that the deck it lays reaches the hands its texts name.
    TutorialGameRows(gtGoFish).Figures.textLines = 20;  // its lesson texts are laid out for 20 lines
    // Runs from NewGame after the dialog has been read, so it sets the options the rules depend
    // on, whatever the player chose there.
    TutorialGameRows(gtGoFish).FixOptions = [] {
        TutorialFixSeats(3);
        TGoFishState& st = GoFishSt();
        st.cardsPerHand = 5;
        st.pairs = 0;
        st.bookSize = 4;
        st.drawCount = 0;
        st.endFlag = 0;
        cg.gs.dealMode = 0;
    };
    TTableHooks& t = TableHooks(gtGoFish);
    // How the card drawing and the seat labels show this table.
    t.UprightTextures = true;
    t.FanOrderFollowsFace = true;
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    t.MirrorAlpha = [](float alpha, int pile, bool moving, int target, TKarte, float) {
        return FaintStockMirror(alpha, pile, moving, target);
    };
    // The other hands are shown openly only once the round is over.
    t.HandFaceUp = [](int seat) { return cg.gs.phase == phRoundOver && seat >= 2 && seat <= FamilyPlayers(); };
    TFlightHooks& flights = FlightHooks(gtGoFish);
    // A laid book starts at the middle's first place, without a group.
    flights.LaysSelection = true;
    flights.LaysWithoutGroup = true;
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
    t.TableLayout = [] { GoFishTableLayout(); };
    t.SeatLayout = [](TSpieler& pile, bool, float) { FamilyLessonSeatLayout(pile); };
    TCardAIFactory& f = CardAIFactory(gtGoFish);
    f.create = [] { return CreateGoFishAI(); };
    f.seatCount = 6;
    // The hook passes a pile number, which GoFishBookCount accepts as well as a seat.
    TableHooks(gtGoFish).HandShare = [](int pile) { return GoFishBookCount(pile); };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OpponentNamesPerHalf = 16;
    e.LiftsOneCard = true;
    e.ShortPauseFactor = 1.5;
    e.LongPauseFactor = 2.0;
    e.CardScale = 0.92f;
    // Runs again on any change, so choosing six players after nine cards corrects the hand size
    // too.
    e.OptionsChanged = [](int, bool) { OptionsDialogSetup(); };
    e.OptionsOpened = [] { OptionsDialogSetup(); };
    // The books go to the piles from 15 on; three open cards in the middle; the player's hand
    // (anchor x, y, z) a little higher, the stock a little further back.
    t.Layout.TrickPileBase = 15;
    t.Layout.MiddleOpenThree = true;
    t.Layout.AnchorNudges = {{1, 0, 30, 0}, {11, 0, 0, -15}};
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintOtherHandsAside = true;
}
}  // namespace gofish
