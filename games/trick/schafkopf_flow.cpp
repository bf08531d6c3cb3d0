// Schafkopf's game flow: the deal, the bidding with its game choices, the Kontra phase, the eight
// tricks and the hand-over to the scoring. Each call of the frame step does one step; the
// controller calls it again only when no answer is owed and no card is in flight, and an answer
// stands in the controller's move record (gs.move.b) when the step after the question reads it.
#include <algorithm>
#include <string>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/moveslots.h"
#include "core/savegame.h"
#include "core/prompt.h"
#include "core/randommove.h"
#include "core/recordio.h"
#include "core/results.h"
#include "framework/qlxrandom.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schafkopfki.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "table/glu.h"
#include "table/glu_draw.h"

// The table of callbacks is built on first use and kept for the program's life, so the shell can
// fill it before the first deal. Both readers here, AgainstSeatOrder and schafkopfreaction, test
// their entry before calling it, and an unset entry costs nothing but the effect.
TSchafkopfFlowServices& SchafkopfFlowServices() {
    static TSchafkopfFlowServices services;
    return services;
}

namespace {
// Steps here and in the rule checks count in multiples of this: two bidding steps per seat end at
// 8, the Kontra steps end at 16.
constexpr int kPlayers = kSkfPlayers;
// The play is over: the next frame scores the hand and leaves the step one past this.
constexpr int pkEnd = 77;
// The controller's answer codes the flow reads.
enum : int { akWeiter = 37, akPlay = 93, akPlayOn = 96, akPass = 43, akTout = 94, akNormal = 95 };

int Count(int pile) {
    return TablePile(pile).anzahl;
}

std::string GameName(const SchafkopfGameChoice& g) {
    std::string name;
    schafkopfgamename(g, name);
    return name;
}

// A start seat outside 1..4 counts as seat 1, so the seat arithmetic of the bidding, the lead and
// the next deal starts from a real seat.
int StartSeat() {
    const int s = cg.gs.startSeat;
    return s >= 1 && s <= kPlayers ? s : 1;
}

// The hand list is a second form of the pile's card slots. It is refreshed from the slots before
// it is returned, because rule checks on a list left from before the last card movement would
// judge the wrong cards.
THand HandOf(int seat) {
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    return pile.hand;
}

// The seat the bidding asks at a step: two steps per seat, from the seat after the starting seat.
int BidSeat(int step) {
    // With starting seat 1, steps 0 and 1 belong to seat 2, steps 2 and 3 to seat 3, steps 4 and 5
    // to seat 4, and steps 6 and 7 to seat 1: the starting seat speaks last. The integer division
    // gives the question and its answer the same seat.
    return schafkopfseatnext(StartSeat(), step / 2 + 1);
}

bool AgainstSeatOrder() {
    const TSchafkopfFlowServices& sv = SchafkopfFlowServices();
    return sv.TableDirection && sv.TableDirection() == 2;
}

// --- Phase 1: the deal ----------------------------------------------------------------------------
void DealStep(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    // Eight packets of four cards hand out the whole deck, 2 * 4 * 4 = 32, which leaves each seat
    // with 8. The bidding starts at step 0, and BidStep uses that zero to recognise the opening of
    // the auction.
    if (gs.step >= 2 * kPlayers) {
        gs.phase = trick::phBidding;
        gs.step = 0;
        st.phaseFrames = 0;
        return;
    }
    if (gs.dealMode == 1) {
        trick::DealAtOnce(
            kPlayers, 8, 0.25f, [](int i) { return AgainstSeatOrder() ? kPlayers + 1 - i : i; },
            trick::DealFrom(kSkfDeck));
        // Any step from 8 up ends the deal: the next call takes the branch at the top of this
        // function and opens the bidding.
        gs.step = 4 * kPlayers;
        return;
    }
    trick::DealPacket(
        gs.akspieler, gs.step, 4, Count(kSkfDeck),
        [](int seat) { return AgainstSeatOrder() ? schafkopfseatprev(seat, 1) : schafkopfseatnext(seat, 1); },
        trick::DealFrom(kSkfDeck));
}

// --- Phase 3: the bidding -------------------------------------------------------------------------
// The highest bid becomes the game, the parties take their places and the first trick is led by
// the seat before the starting seat; with Kontra allowed the opponents are asked first.
void StartPlay(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    // The bid has to become the current game first: the Kontra test below reads st.current, and
    // the party start needs the announcer and partner that this call settles.
    schafkopfsetgame(st.highestBid);
    schafkopfpartystart();
    handclear(st.trick);
    st.trickPos = 1;
    st.wait = 0;
    st.phaseFrames = 0;
    const int g = st.current.type;
    // Kontra needs a declarer to speak against, so a deal without a game and a Ramsch go straight
    // to the tricks.
    if (st.options.kontra && g != skgNone && g != skgRamsch) {
        gs.phase = trick::phBeforePlay;
        gs.step = 0;
        // The seat after the declarer is asked first. A highest bidder of 0 has no neighbour, so
        // the count then starts from the starting seat.
        gs.akspieler =
            schafkopfseatnext(trick::ValidSeat(st.highestBidder, kPlayers) ? st.highestBidder : StartSeat(), 1);
    } else {
        gs.phase = trick::phPlay;
        gs.step = trick::stAsk;
        gs.akspieler = schafkopfseatprev(StartSeat(), 1);
    }
}

// Takes a finished or refused game choice back into the auction. BidStep calls it when the
// sub-step shows that a choice took place; it decides which seat's bid stands as the highest, has
// the game spoken and ends the auction early when nothing can outbid it.
void BackFromChoice() {
    SchafkopfState& st = SchafkopfSt();
    TGameState& gs = cg.gs;
    st.wait = 0;
    // From three on, the count means that the later announcer has just chosen. Its bid replaces
    // the standing one only with a strictly higher rank, so on equal rank the earlier bidder keeps
    // the game.
    if (st.bidders >= 3) {
        if (trick::ValidSeat(st.secondAnnouncer, kPlayers)) {
            const SchafkopfGameChoice& bid = st.seatBid[st.secondAnnouncer - 1];
            if (schafkopfgamerank(bid) > schafkopfgamerank(st.highestBid)) {
                st.highestBid = bid;
                st.highestBidder = st.secondAnnouncer;
            }
        }
    } else if (st.bidders == 2 && trick::ValidSeat(st.firstAnnouncer, kPlayers)) {
        // At two, the first announcer has just chosen, and there is nothing to compare with: its
        // bid simply becomes the highest.
        st.highestBid = st.seatBid[st.firstAnnouncer - 1];
        st.highestBidder = st.firstAnnouncer;
        // The second announcer's "play too" was put on hold while the first one chose. This answer
        // lets BidStep, still at that seat's odd step, take the announcement up again; being a
        // different code from akPlay, it keeps the line "Ich spiele auch" from being spoken twice.
        gs.move.b = akPlayOn;
    }
    if (trick::ValidSeat(st.highestBidder, kPlayers))
        schafkopfsaygame(st.highestBid, st.highestBidder);
    ++st.bidCounter;
    // Seats that have not been asked yet could not win the auction any more. All are marked as
    // having spoken, and step 8 sends BidStep past its questions in this same call.
    if (schafkopfnohighergame()) {
        for (uint8_t& spoken : st.seatSpoken)
            spoken = 1;
        gs.step = 2 * kPlayers;
    }
}

// Even steps ask a seat and odd steps read its answer. A second announcement interrupts this with
// the choice phase: say seat 2 announces at step 1 and seat 3 at step 3. Seat 2 is asked whether
// it plays on and names its game, then step 3 runs again for seat 3, which names its own, and the
// questions go on at step 4.
void BidStep(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    if (gs.step == 0 && st.wait == 0)
        schafkopfpartyevent(1, 0);
    // A nonzero sub-step here can only come from the choice phase, because each entry into that
    // phase starts at 0. This must run before the answer below is read, since it may replace that
    // answer.
    if (st.wait >= 1)
        BackFromChoice();
    if (gs.step < 2 * kPlayers) {
        if (gs.step % 2 == 0) {
            gs.akspieler = BidSeat(gs.step);
            ++gs.step;
            cg.ShowPrompt(kSkfAskBid);
            return;
        }
        const int seat = BidSeat(gs.step);
        st.seatSpoken[seat - 1] = 1;
        // The answer belongs to the question shown at the even step before. An answer that is
        // neither "Weiter" nor an announcement counts as silence: the seat is passed over without
        // a spoken line.
        const int answer = gs.move.b;
        if (answer == akWeiter) {
            schafkopfsay(skvWeiter, seat);
        } else if (answer == akPlay || answer == akPlayOn) {
            // The first announcer only says that it wants to play. Its game is asked for later,
            // when a second seat competes or when all the others have passed.
            if (st.bidders == 0) {
                schafkopfsay(skvIchSpiele, seat);
                st.firstAnnouncer = seat;
                st.bidders = 1;
            } else {
                if (answer == akPlay)
                    schafkopfsay(skvIchSpieleAuch, seat);
                // The latest announcer always takes this place, so with a third announcing seat it
                // is that seat's bid BackFromChoice compares with the standing one.
                st.secondAnnouncer = seat;
                ++st.bidders;
                if (st.bidders == 2) {
                    gs.akspieler = st.firstAnnouncer;
                    // Taking one off here cancels the increment at the end of the step, so the
                    // step stays odd and this seat's announcement is handled again after the first
                    // announcer has answered.
                    --gs.step;
                    st.question97 = 1;
                    cg.ShowPrompt(kSkfAskPlayOn);
                } else {
                    gs.akspieler = seat;
                }
                gs.phase = trick::phChoice;
                st.wait = 0;
                st.phaseFrames = 0;
            }
        }
        ++gs.step;
        return;
    }
    // Every seat has spoken.
    if (st.bidders == 0) {
        // Without Ramsch, an auction in which nobody plays has no tricks. The play phase is
        // entered at its end step, so PlayStep goes directly to the result while the hands are
        // still full.
        if (!st.options.ramsch) {
            schafkopfsay(skvKeinSpiel, gs.akspieler);
            gs.phase = trick::phPlay;
            gs.step = pkEnd;
            return;
        }
        schafkopfsay(skvRamsch, gs.akspieler);
        // A fresh choice keeps suit, Tout and caption empty, and bidder 0 says that no seat
        // declared. StartPlay then leaves out the Kontra phase for this type.
        st.highestBid = SchafkopfGameChoice();
        st.highestBid.type = skgRamsch;
        st.highestBidder = 0;
        st.bidders = 3;
    } else if (st.bidders == 1) {
        // The lone announcer names its game now, without competition. Counting it as two makes
        // BackFromChoice take the branch that adopts the first announcer's bid. The step stays at
        // 8, so the call after the choice runs through to StartPlay.
        st.bidders = 2;
        gs.phase = trick::phChoice;
        st.wait = 0;
        st.phaseFrames = 0;
        gs.akspieler = st.firstAnnouncer;
        return;
    }
    StartPlay(gs);
}

// --- Phase 7: the game choice ---------------------------------------------------------------------
std::string AnswerCaption(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int i = 1; i <= q.answerCount && i <= 8; ++i)
        if (q.codes[i] == code)
            return q.texts[i];
    return std::string();
}

// Each call does one sub-step: 0 asks for the game, 1 reads it, 2 asks for the suit, 3 reads it, 4
// settles or asks for Tout, 5 reads that, 6 returns to the bidding. A Wenz goes 0, 1, 3, 4, 5, 6;
// a Rufspiel goes 0, 1, 2, 3, 5, 6. The sub-step is left nonzero on the way out, which tells
// BidStep to take in the result.
void ChoiceStep(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    // This call reads the first announcer's reply to the question whether it plays on against the
    // second one.
    if (st.question97) {
        st.question97 = 0;
        // On a pass the second announcer moves up to first place and the count drops back to one.
        // The step goes on to the next seat's question, and because the sub-step is still 0,
        // BidStep does not treat this as a completed choice.
        if (gs.move.b == akPass) {
            st.firstAnnouncer = st.secondAnnouncer;
            st.highestBidder = st.firstAnnouncer;
            st.secondAnnouncer = 0;
            --st.bidders;
            gs.phase = trick::phBidding;
            ++gs.step;
        }
        // When the first announcer plays on, the phase stays and the next call asks it for its
        // game at sub-step 0.
        return;
    }
    const int seat = gs.akspieler;
    // Without a valid seat there is no bid to fill, and the index seat - 1 below would leave the
    // array.
    if (!trick::ValidSeat(seat, kPlayers)) {
        gs.phase = trick::phBidding;
        return;
    }
    SchafkopfGameChoice& bid = st.seatBid[seat - 1];
    const int answer = gs.move.b;
    switch (st.wait) {
        case 0:
            cg.ShowPrompt(kSkfAskGame);
            st.wait = 1;
            return;
        case 1:
            if (answer == akPass) {
                // Only the type is cleared, so the bid counts as no game. The sub-step stays at 1,
                // and BackFromChoice therefore still runs and counts this choice.
                bid.type = skgNone;
                if (trick::ValidSeat(st.secondAnnouncer, kPlayers))
                    gs.akspieler = st.secondAnnouncer;
                gs.phase = trick::phBidding;
                return;
            }
            if (answer < skgSie || answer > skgRufspiel) {
                st.wait = 0;  // not an answer of the question: asked again
                return;
            }
            // The bid starts afresh, so suit and Tout of an earlier choice by this seat cannot
            // leak into the new one. The caption is cut to the 20 characters the saved record
            // holds.
            bid = SchafkopfGameChoice();
            bid.type = static_cast<uint8_t>(answer);
            bid.caption = AnswerCaption(answer).substr(0, 20);
            if (answer == skgFarbsolo || answer == skgFarbwenz || answer == skgFarbgeier || answer == skgRufspiel) {
                st.wait = 2;
            } else {
                gs.move.b = 0;
                st.wait = 3;
            }
            return;
        case 2:
            cg.ShowPrompt(kSkfAskSuit);
            st.wait = 3;
            return;
        case 3: {
            const bool suitGame = bid.type == skgFarbsolo || bid.type == skgFarbwenz || bid.type == skgFarbgeier ||
                                  bid.type == skgRufspiel;
            if (suitGame && (answer < 1 || answer > 4)) {
                st.wait = 2;  // no suit named: asked again
                return;
            }
            bid.suit = static_cast<uint8_t>(suitGame ? answer : 0);
            // Sie, Bettel and Rufspiel lie outside this range and have no Tout question. They are
            // given the "Normal" answer and go directly to the sub-step that reads it.
            if (bid.type < skgFarbsolo || bid.type > skgFarbgeier) {
                gs.move.b = akNormal;
                st.wait = 5;
            } else {
                st.wait = 4;
            }
            return;
        }
        case 4: {
            // AskGame adds "-Tout" to a game that outbids only as Tout. Such a caption, for
            // example "Wenz-Tout", already contains the decision, so the answer is filled in and
            // the question is not put again.
            const std::string& c = bid.caption;
            if (c.size() >= 3 && c.compare(c.size() - 3, 3, "out") == 0)
                gs.move.b = akTout;
            else if (st.options.tout)
                cg.ShowPrompt(kSkfAskTout);
            else
                gs.move.b = 0;
            st.wait = 5;
            return;
        }
        case 5:
            bid.tout = answer == akTout ? 1 : 0;
            st.wait = 6;
            return;
        default:
            // The turn goes to the second announcer, whose announcement is next in the auction.
            // With a lone announcer that place is 0 and the turn stays where it is.
            if (trick::ValidSeat(st.secondAnnouncer, kPlayers))
                gs.akspieler = st.secondAnnouncer;
            gs.phase = trick::phBidding;
            return;
    }
}

// --- Phase 8: Kontra and Re -----------------------------------------------------------------------
void StartTricks(TGameState& gs) {
    gs.phase = trick::phPlay;
    gs.step = trick::stAsk;
    gs.akspieler = schafkopfseatprev(StartSeat(), 1);
    SchafkopfSt().phaseFrames = 0;
}

// Even steps ask and odd steps read, and a seat that may not speak uses up both in one call. Steps
// 0 to 15 make eight visits, two rounds of the table. With declarer 1 the order is 2, 3, 4, 1, 2,
// 3, 4, 1, so the declarer still has a turn after a Kontra from any opponent, even in the second
// round.
void KontraStep(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    if (gs.step % 2 == 0) {
        ++gs.step;
        if (gs.step <= 4 * kPlayers && schafkopfkontraallowed(gs.akspieler)) {
            cg.ShowPrompt(st.kontraLevel >= 1 ? kSkfAskRe : kSkfAskKontra);
            return;
        }
        // The step has already been raised, so the ninth visit arrives here as 17 and ends the
        // phase.
        if (gs.step > 4 * kPlayers) {
            StartTricks(gs);
            return;
        }
        ++gs.step;
        gs.akspieler = schafkopfseatnext(gs.akspieler, 1);
        return;
    }
    const int seat = gs.akspieler;
    // The first call makes level 1, the second level 2, and the limit stops a third. Whether the
    // seat may speak at all was decided before the question was shown.
    if (gs.move.b >= 1 && st.kontraLevel < 2) {
        const bool re = st.kontraLevel == 1;
        st.kontraLevel = re ? 2 : 1;
        schafkopfpartyevent(re ? 5 : 4, seat);
        // A spoken reaction tells which side the seat is on, so it is held back until the parties
        // are fixed. The call has been reported as a party event before this test.
        if (schafkopfpartyfixed()) {
            if (seat == st.lonePlayer)
                schafkopfreaction(6, seat, 2);
            else
                schafkopfreaction(5, seat, 1);
        }
        schafkopfsay(re ? skvRe : skvKontra, seat);
    }
    // The answer is used up here so that a later step does not read it as another call.
    gs.move.b = 0;
    gs.akspieler = schafkopfseatnext(seat, 1);
    ++gs.step;
}

// --- Phase 4: the tricks --------------------------------------------------------------------------
void PlayChosenCard(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    const int seat = gs.akspieler;
    const int i = gs.move.b;
    const bool valid = gs.move.kind == mkPlayCard && trick::ValidSeat(seat, kPlayers) && i >= 1 && i <= Count(seat) &&
                       i <= kPileSlots && schafkopfcanplay(TablePile(seat).slot(i).karte);
    if (!valid) {
        cg.ShowPrompt(kSkfAskCard);  // not a card the seat may play: asked again
        return;
    }
    // The card is copied before the move, because afterwards slot i no longer holds it.
    const TKarte card = TablePile(seat).slot(i).karte;
    if (MoveSelection(seat, i, kSkfTrick, Count(kSkfTrick) + 1) == 0) {
        cg.ShowPrompt(kSkfAskCard);
        return;
    }
    // The flag is set only after the move has succeeded, so a refused move does not mark the
    // called ace as played.
    if (st.current.type == skgRufspiel && ksame(card, makek(rkAce, st.current.suit)))
        st.calledAcePlayed = 1;
    gs.move.kind = mkNone;
    gs.step = trick::stLanded;
}

// Enters the card on top of the middle pile into the trick record with its seat. The record, not
// the pile, is what winner, points and follow rules are worked out from, so each card must pass
// through here exactly once.
void CardLanded(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    const int seat = gs.akspieler;
    const int n = Count(kSkfTrick);
    if (n < 1 || !trick::ValidSeat(seat, kPlayers)) {
        ControllerLog("ACHTUNG! Logikfehler: Schafkopf: kein Stich in der Mitte");
        gs.step = trick::stAsk;
        return;
    }
    TKarte card = TablePile(kSkfTrick).slot(n).karte;
    // Once the card lies in the middle, this field is the only trace of who played it; a trick
    // without it would have no winning seat.
    card.hi = static_cast<uint16_t>(seat);
    handaddk(st.trick, card);
    // Once its suit is led the called ace is free (its holder may have run away from it).
    if (st.trick.anz == 1 && st.current.type == skgRufspiel && card.suit == st.current.suit && !schafkopftrumpf(card))
        st.calledSuitLed = 1;
    // The event comes after the card has entered the record and before the turn moves on, while
    // seat still names the player of that card.
    schafkopfpartyevent(2, seat);
    if (st.trickPos <= kPlayers)
        gs.akspieler = schafkopfseatnext(seat, 1);
    // The position runs from 1 to 5: after the fourth card it is 5, and StepAfterCard receives 4
    // of 4, a complete trick.
    ++st.trickPos;
    gs.step = trick::StepAfterCard(st.trickPos - 1, kPlayers);
}

// At most one seat comments on a trick. Half the time it is the winner, otherwise the nearest seat
// known to be of the other party. For winner 2 the order is 3, 1, 4 and 4 again; the seat opposite
// is reached from both sides, which does no harm because the search stops at the first hit.
void TrickReactions(int winner, int augen) {
    if (schafkopfisbettelorramsch())
        return;
    if (RandomReal() < 0.5) {
        schafkopfreaction(1, winner, augen);
        return;
    }
    // View 0 is what the whole table knows. A comment based on a seat's private knowledge would
    // give away a partnership that is still open, so undecided seats are left out.
    const int own = schafkopfpartei(winner, 0);
    if (own == skpUndecided)
        return;
    for (int i = 1; i <= 2; ++i)
        for (int seat : {schafkopfseatnext(winner, i), schafkopfseatprev(winner, i)}) {
            const int p = schafkopfpartei(seat, 0);
            if (p != skpUndecided && p != own) {
                schafkopfreaction(2, seat, augen);
                return;
            }
        }
}

void CollectTrick(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    if (st.trick.anz < 1) {
        gs.step = trick::stAsk;
        return;
    }
    // The winner is fixed before the cards are moved, and both callbacks still find the trick in
    // the record: the first counts its points, the second clears it.
    const int winner = schafkopftrickwinner(st.trick);
    trick::TakeTrick(
        gs, kSkfTrick, winner, [&] { TrickReactions(winner, schafkopfaugen(st.trick)); },
        [&] {
            // The event is reported while the record still holds the finished trick; clearing
            // first would leave it an empty one.
            schafkopfpartyevent(8, 0);
            handclear(st.trick);
            st.trickPos = 1;
        });
}

// A Bettel is lost with the declarer's first trick, a Tout with its first lost trick.
bool EndsEarly() {
    // Pile seat + 6 holds what a seat has won, so this must run after the trick has been
    // collected. For declarer 3 in a Tout, cards on pile 7, 8 or 10 end the play. A game without a
    // lone player is played to the last card.
    const SchafkopfState& st = SchafkopfSt();
    if (!trick::ValidSeat(st.lonePlayer, kPlayers))
        return false;
    if (st.current.type == skgBettel)
        return Count(st.lonePlayer + 6) > 0;
    if (st.current.tout)
        for (int seat = 1; seat <= kPlayers; ++seat)
            if (seat != st.lonePlayer && Count(seat + 6) > 0)
                return true;
    return false;
}

void PrepareTurn(TGameState& gs) {
    // The seat on turn holds its hand in the game's order when it chooses its card.
    if (trick::ValidSeat(gs.akspieler, kPlayers))
        SortSeatCards(TablePile(gs.akspieler), 1, 0, 0);
    THand playable;
    schafkopfplayable(playable);
    // PlayChosenCard accepts only a move of kind mkPlayCard, so clearing the kind keeps the
    // previous card's move from being taken as this seat's choice. The hand was sorted before,
    // because the answer is an index into the sorted pile.
    gs.move.kind = mkNone;
    gs.step = trick::stChosen;
    cg.ShowPrompt(kSkfAskCard);
    // A move without buttons leaves no panel over the hand.
    if (gs.prompt.answerCount == 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

void TrickCollected(TGameState& gs) {
    // During the play this counter holds the tricks completed, since StartPlay set it back to 0.
    ++SchafkopfSt().wait;
    if (EndsEarly())
        gs.step = pkEnd;
}

void PlayStep(TGameState& gs) {
    // Empty hands are noticed only when the next card would be asked for, which is after the last
    // trick has been collected. The end is then handled in this same call.
    if (gs.step == trick::stAsk && schafkopfcardsinhands() == 0)
        gs.step = pkEnd;
    if (gs.step == pkEnd) {
        gs.step = pkEnd + 1;  // scored once: the controller takes over with the result
        cg.SetMenuButtonMode(2);
        schafkopfresult();
        return;
    }
    static const trick::TTrickStepHooks hooks{PrepareTurn, PlayChosenCard, CardLanded,
                                              nullptr,     CollectTrick,   TrickCollected};
    trick::PlayTrickStep(gs, hooks);
}
}  // namespace

// --- Rules the flow asks ------------------------------------------------------------------------
bool SchafkopfSuitCallable(int seat, int suit) {
    if (!trick::ValidSeat(seat, kPlayers))
        return false;
    return schafkopf::SuitCallable(SchafkopfOrderNow(), HandOf(seat), suit,
                                   SchafkopfSt().options.rufspielWithThreeAces);
}

namespace {
// The game choice offers a game where the options and the cards of the seat on turn allow it.
bool GameOffered(int code) {
    // Codes without a case of their own pass, among them "Passen", Farbsolo, Wenz and Geier, which
    // no option turns off.
    const SchafkopfOptions& o = SchafkopfSt().options;
    const int seat = cg.gs.akspieler;
    switch (code) {
        case skgSie:
            return o.sie && seat >= 1 && seat <= kSkfPlayers && schafkopfhassie(HandOf(seat));
        case skgFarbwenz:
            return o.farbwenz;
        case skgFarbgeier:
            return o.farbgeier;
        case skgBettel:
            return o.bettel;
        case skgRufspiel: {
            if (seat < 1 || seat > kSkfPlayers)
                return false;
            const THand hand = HandOf(seat);
            // Suit 3 is left out because its ace is not one that can be called.
            const bool threeAces = handhask(hand, makek(rkAce, 1)) && handhask(hand, makek(rkAce, 2)) &&
                                   handhask(hand, makek(rkAce, 4));
            if (threeAces && !o.rufspielWithThreeAces)
                return false;
            // Offered only with a suit left to call.
            for (int suit = 1; suit <= 4; ++suit)
                if (SchafkopfSuitCallable(seat, suit))
                    return true;
            return false;
        }
        default:
            return true;
    }
}

// The bidding rank of the game of an answer code, played Tout or not.
int AnswerRank(int code, bool tout) {
    // The rank is taken without a suit, since the question for the suit comes after this one. A
    // code that does not fit the type's byte counts as no game.
    SchafkopfGameChoice g;
    g.type = static_cast<uint8_t>(code >= 0 && code <= 255 ? code : 0);
    g.tout = tout ? 1 : 0;
    return schafkopfgamerank(g);
}

// Asks for the game: the answers the options and the cards do not allow are removed. Once a game is
// announced, the answers from the last back to the second that would not outbid it are offered Tout
// where that outbids it, else dropped; the first answer stays.
void AskGame(const std::string (&captions)[8], const int (&codes)[8]) {
    SetQuestion(captions, codes);
    TPromptRecord& q = cg.gs.prompt;
    // The loop runs backwards because removing an answer moves the later ones down; forwards, the
    // answer after a removed one would go unchecked.
    for (int i = q.answerCount; i >= 1; --i)
        if (!GameOffered(q.codes[i])) RemoveAnswer(i);
    const SchafkopfGameChoice& highest = SchafkopfSt().highestBid;
    const int announced = highest.type == skgNone ? -1 : schafkopfgamerank(highest);
    if (announced < 0) return;
    const bool tout = SchafkopfSt().options.tout;
    for (int i = q.answerCount; i >= 2; --i) {
        // Stopping here relies on the answers standing from the highest game down to the lowest:
        // once one outbids the announced game, so do those before it. A new game in the list must
        // keep that order.
        if (AnswerRank(q.codes[i], false) > announced) break;
        // The suffix is more than display: ChoiceStep recognises it at the end of the caption and
        // sets the Tout without asking.
        if (tout && AnswerRank(q.codes[i], true) > announced)
            q.texts[i] = (q.texts[i] + "-Tout").substr(0, kCaptionLength);
        else
            RemoveAnswer(i);
    }
}

// Asks for the suit to call: a seat that plays a Rufspiel is offered the suits it may call.
void AskSuit(const std::string (&captions)[8], const int (&codes)[8]) {
    SetQuestion(captions, codes);
    TPromptRecord& q = cg.gs.prompt;
    const int seat = cg.gs.akspieler;
    // Solo games may name any suit, so only a Rufspiel is narrowed. GameOffered has let the
    // Rufspiel through only with a callable suit, which means that at least one answer remains.
    if (seat < 1 || seat > kSkfPlayers || SchafkopfSt().seatBid[seat - 1].type != skgRufspiel)
        return;
    for (int i = q.answerCount; i >= 1; --i)
        if (!SchafkopfSuitCallable(seat, q.codes[i])) RemoveAnswer(i);
}
}  // namespace

bool schafkopfnohighergame() {
    const SchafkopfState& st = SchafkopfSt();
    const SchafkopfOptions& o = st.options;
    // All four hands are examined, not just those still to speak, so a Sie anywhere keeps the
    // auction open as long as the option offers it.
    bool anySie = false;
    for (int seat = 1; seat <= kPlayers; ++seat)
        anySie = anySie || schafkopfhassie(HandOf(seat));
    schafkopf::TOfferedGames offered;
    offered.sie = o.sie;
    offered.farbgeier = o.farbgeier;
    offered.farbwenz = o.farbwenz;
    offered.bettel = o.bettel;
    offered.tout = o.tout;
    return schafkopf::NoHigherGame(offered, anySie, SchafkopfRulesGame(st.highestBid));
}

// Turns an event into numbers for the spoken comment. Kinds 1 and 2 are winning and losing a trick
// worth n points: 34 points give the loser -2, -1 and 80, and below 30 nobody speaks. Kinds 5 and
// 6 follow Kontra and Re, where n picks the last number, for example 60 for 1 and 80 for 2.
void schafkopfreaction(int kind, int seat, int n) {
    const TSchafkopfFlowServices& sv = SchafkopfFlowServices();
    if (!sv.SayComment)
        return;
    auto call = [&](int mode, int a, int b, int c) { sv.SayComment(seat, mode, a, b, c); };
    switch (kind) {
        case 1:
        case 2: {
            const bool win = kind == 1;
            if (n >= 40)
                win ? call(0, 2, 3, 95) : call(0, -3, -2, 95);
            else if (n >= 36)
                win ? call(0, 2, 3, 90) : call(0, -3, -2, 90);
            else if (n >= 33)
                win ? call(0, 2, 3, 80) : call(0, -2, -1, 80);
            else if (n >= 30)
                win ? call(0, 1, 2, 60) : call(0, -2, -1, 60);
            return;
        }
        case 3:
            call(0, 2, 3, 90);
            return;
        case 4:
            call(0, -3, -2, 90);
            return;
        case 5:
        case 6: {
            // Seat 1 makes no comment on these two kinds.
            if (seat == 1 || n < 1)
                return;
            const int weight = n == 1 ? 60 : n == 2 ? 80 : n == 3 ? 90 : 95;
            call(2, kind == 5 ? 1 : 2, 0, weight);
            return;
        }
        default:
            return;
    }
}

// Eight ranks in four suits give the 32 cards. The count is raised before each write because slots
// are numbered from 1, and the hand list is brought into line before the shuffle.
void schafkopfbuilddeck() {
    TSpieler& deck = TablePile(kSkfDeck);
    deck.anzahl = 0;
    for (int r = rkSeven; r <= rkAce; ++r)
        for (int suit = 1; suit <= 4; ++suit) {
            ++deck.anzahl;
            deck.slot(deck.anzahl).karte = makek(r, suit);
        }
    handsyncfromcards(deck);
    ShuffleDeck(deck);
}

// --- Entries --------------------------------------------------------------------------------------
namespace schafkopf {
// Sets up one deal; newMatch also clears the statistics and reads the options. The order matters:
// the current game is reset before the trump list is built from it, and all piles are emptied
// before the deck is filled, so that no card of the last deal is left on the table.
void NewGame(bool newMatch) {
    SchafkopfState& st = SchafkopfSt();
    TGameState& gs = cg.gs;
    if (newMatch)
        for (int32_t& n : st.stats)
            n = 0;
    st.firstAnnouncer = 0;
    st.secondAnnouncer = 0;
    st.highestBidder = 0;
    st.highestBid = SchafkopfGameChoice();
    st.bidders = 0;
    st.current = SchafkopfGameChoice();
    st.declarerAlone = 0;
    st.calledAcePlayed = 0;
    st.calledSuitLed = 0;
    st.bidCounter = 0;
    st.kontraLevel = 0;
    st.announcer = 0;
    st.lonePlayer = 0;
    st.partner = 0;
    st.wait = 0;
    st.question97 = 0;
    st.trickPos = 1;
    handclear(st.trick);
    handclear(st.playable);
    ClearPlayKnowledge(st.knowledge);
    for (TSchafkopfSeatPlan& plan : st.plans)
        plan = TSchafkopfSeatPlan();
    if (newMatch)
        schafkopfreadoptions();
    SeatCount = kPlayers;
    cg.seatCount = kPlayers;
    cg.NewRound();
    for (int p = 1; p <= 16; ++p)
        TablePile(p).anzahl = 0;
    schafkopfbuildtrumps();
    schafkopfbuilddeck();
    for (int seat = 1; seat <= kPlayers; ++seat) {
        st.seatBid[seat - 1] = SchafkopfGameChoice();
        st.seatSpoken[seat - 1] = 0;
        st.laufende[seat - 1] = 0;
    }
    schafkopfpartyevent(0, 0);
    // Option 1 draws a seat at random, and option 3, for example, means seat 2. Later deals ignore
    // the option and move the start one seat on.
    if (newMatch)
        gs.startSeat = st.options.startSeat <= 1 ? Random(kPlayers) + 1 : st.options.startSeat - 1;
    else
        gs.startSeat = schafkopfseatnext(StartSeat(), 1);
    if (!trick::ValidSeat(gs.startSeat, kPlayers))
        gs.startSeat = 1;
    gs.akspieler = gs.startSeat;
}

void Prepare() {
    cg.NewGame();
    // The trump list is not part of a saved game, so it is built here from the current game before
    // anything is sorted or tested.
    schafkopfbuildtrumps();
    // A resumed game finds the trick's cards where their seats laid them.
    PlaceTrickCardsAgain(kSkfTrick, SchafkopfSt().trick, 0.5f);
    schafkopfmarkers();
}

// Does one step of the current phase. The usual path is start, deal, bidding, Kontra, play, with
// the choice phase called in from the bidding and returning to it. The markers are set after the
// step, so they already show what it changed.
void FrameStep(TGameState& gs) {
    SchafkopfState& st = SchafkopfSt();
    ++st.frames;
    ++st.phaseFrames;
    switch (gs.phase) {
        case trick::phStart:
            gs.phase = trick::phDeal;
            gs.step = 0;
            st.wait = 0;
            st.current = SchafkopfGameChoice();
            st.startTick = static_cast<int32_t>(ctlui::Now());
            st.phaseFrames = 0;
            break;
        case trick::phDeal:
            DealStep(gs);
            break;
        case trick::phBidding:
            BidStep(gs);
            break;
        case trick::phChoice:
            ChoiceStep(gs);
            break;
        case trick::phBeforePlay:
            KontraStep(gs);
            break;
        case trick::phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
    schafkopfmarkers();
}

// Tests only whether the card follows the given lead. CardSelectable asks the fuller question
// whether the seat may play it now. Outside the play phase both refuse every card.
bool MoveAllowed(TKarte card, TKarte lead) {
    return cg.gs.phase == trick::phPlay && schafkopffollows(card, lead);
}

bool CardSelectable(TKarte card) {
    return cg.gs.phase == trick::phPlay && schafkopfcanplay(card);
}

bool BuildPrompt(int code) {
    const SchafkopfState& st = SchafkopfSt();
    TPromptRecord& q = cg.gs.prompt;
    // Both flags are cleared first, or a question with buttons after a card question would still
    // wait for a card.
    q.takeExpected = 0;
    q.playExpected = 0;
    switch (code) {
        case kSkfAskBid: {
            const std::string weiter = PromptCaption("f_dialog_weiter");
            if (st.bidders >= 1) {
                SetQuestion({{"!Auch spielen", akPlay}, {weiter, akWeiter}});
                // The line above the answers names the standing bid. Before any game has been
                // chosen it can only say who wants to play.
                if (st.highestBid.type != skgNone && trick::ValidSeat(st.highestBidder, kPlayers))
                    q.texts[0] = cg.PlayerName(st.highestBidder) + ": " + GameName(st.highestBid);
                else if (trick::ValidSeat(st.firstAnnouncer, kPlayers))
                    q.texts[0] = cg.PlayerName(st.firstAnnouncer) + " will spielen";
            } else {
                SetQuestion({{"!Spielen", akPlay}, {weiter, akWeiter}});
            }
            break;
        }
        case kSkfAskPlayOn:
            SetQuestion({{PromptCaption("f_skat_spielansagen"), akPlayOn}, {PromptCaption("f_skat_passen"), akPass}});
            break;
        case kSkfAskGame: {
            static const char* const kGames[8] = {"!Sie",      "!Farbsolo",  "!Wenz",   "!Geier",
                                                  "!Farbwenz", "!Farbgeier", "!Bettel", "!Rufspiel"};
            std::string captions[8];
            int codes[8] = {};
            int n = 0;
            // The count is 1 exactly while the second announcer faces the first one's finished
            // bid, and only then may it still withdraw. "Passen" takes one of the eight places, so
            // the loop below ends with Bettel and Rufspiel is not listed.
            if (st.bidCounter == 1) {
                captions[n] = "!Passen";
                codes[n++] = akPass;
            }
            for (int g = 1; g <= 8 && n < 8; ++g) {
                captions[n] = kGames[g - 1];
                // The answer code is the game type itself, which ChoiceStep stores directly; the
                // captions must stay in the order of the types.
                codes[n++] = g;
            }
            AskGame(captions, codes);
            break;
        }
        case kSkfAskSuit: {
            std::string captions[8];
            int codes[8] = {};
            for (int s = 1; s <= 4; ++s) {
                std::string name;
                schafkopfsuitname(s, name);
                captions[s - 1] = "!" + name;
                // The code is the suit number, which ChoiceStep takes over unchanged.
                codes[s - 1] = s;
            }
            AskSuit(captions, codes);
            break;
        }
        case kSkfAskTout:
            SetQuestion({{"!Tout", akTout}, {"!Normal", akNormal}});
            break;
        case kSkfAskKontra:
            SetDoublingQuestion(1);
            break;
        case kSkfAskRe:
            SetDoublingQuestion(2);
            break;
        case kSkfAskCard:
            q.playExpected = 1;
            // No answers means no buttons, and PrepareTurn hides the panel on that ground.
            q.answerCount = 0;
            break;
        default:
            // An unknown code leaves the record's question code as it was.
            return false;
    }
    q.code = code;
    return true;
}
}  // namespace schafkopf

// --- The saved state ------------------------------------------------------------------------------
// The trump list is not kept: it follows from the game being played and is rebuilt on loading.
namespace {
constexpr size_t kCaptionChars = 20;

// Writer and reader of each part must name the same fields in the same order and width, because
// the record carries no field names. The caption takes a fixed width whatever its length.
void WriteChoice(TRecordWriter& w, const SchafkopfGameChoice& c) {
    w.U8(c.type);
    w.U8(c.suit);
    w.U8(c.spare);
    w.U8(c.tout);
    w.Str(c.caption, kCaptionChars);
}

void ReadChoice(TRecordReader& r, SchafkopfGameChoice& c) {
    c.type = r.U8();
    r.Range(c.type, 0, skgRamsch, "game");
    c.suit = r.U8();
    r.Range(c.suit, 0, 4, "suit");
    c.spare = r.U8();
    c.tout = r.U8();
    r.Range(c.tout, 0, 1, "Tout flag");
    c.caption = r.Str(kCaptionChars);
}

void WriteView(TRecordWriter& w, const TParteiView& v) {
    for (int i = 0; i < 4; ++i) {
        w.I32(v.known[i]);
        w.I32(v.guessed[i]);
        w.I32(v.total[i]);
        for (int j = 0; j < 4; ++j)
            w.I32(v.partei_evt[i][j]);
    }
    w.I32(v.gameWord);
    w.U8(v.flag);
}

void ReadView(TRecordReader& r, TParteiView& v) {
    for (int i = 0; i < 4; ++i) {
        v.known[i] = r.I32();
        v.guessed[i] = r.I32();
        for (int32_t code : {v.known[i], v.guessed[i]})
            if (code != skpNone && code != skpUndecided && code != skpDeclarer && code != skpOther)
                r.Range(code, skpNone, skpNone, "party code");
        v.total[i] = r.I32();
        for (int j = 0; j < 4; ++j)
            v.partei_evt[i][j] = r.I32();
    }
    v.gameWord = r.I32();
    v.flag = r.U8();
}

// The computer player's block keeps the size of the reserve older saves hold there (zeros: no
// knowledge, no plans): per seat its voids and the cards it surely holds, then per seat its plan,
// then the called suit's lead flag, then zeros to the reserve's end. What the knowledge derives
// from the table is not kept. The lead flag came later: an older save reads it as not yet led.
constexpr int kSureCardsKept = 8;
// The plans take 4 * (3 + 2 * 9 * 5) = 372 bytes: type, suit and Tout plus two tables of 9 by 5
// for each seat. Together with the flag byte that leaves up to 139 of the 512 bytes for the
// knowledge, and the assertion below stops the build if it grows beyond that.
constexpr size_t kAIBlockUsed = PlayKnowledgeBytes(kSureCardsKept) + 4 * (3 + 2 * 9 * 5);
constexpr size_t kReserveUsed = kAIBlockUsed + 1;

static_assert(kReserveUsed <= kSkfAIReserveBytes, "the computer player's block outgrows its reserve");

bool SchafkopfCard(TKarte c) {
    return c.rank >= rkSeven && c.rank <= rkAce && c.suit >= 1 && c.suit <= 4;
}

void WriteAI(TRecordWriter& w, const SchafkopfState& s) {
    WritePlayKnowledge(w, s.knowledge, kSureCardsKept);
    for (const TSchafkopfSeatPlan& p : s.plans) {
        w.U8(p.desired.type);
        w.U8(p.desired.suit);
        w.U8(p.desired.tout);
        for (const auto& row : p.declarer)
            for (uint8_t v : row)
                w.U8(v);
        for (const auto& row : p.defender)
            for (uint8_t v : row)
                w.U8(v);
    }
    w.U8(s.calledSuitLed);
    // The zeros keep the block at 512 bytes, so the total size of a record stays the same when
    // part of the reserve is put to use.
    for (size_t i = kReserveUsed; i < kSkfAIReserveBytes; ++i)
        w.U8(0);
}

void ReadAI(TRecordReader& r, SchafkopfState& s) {
    ReadPlayKnowledge(r, s.knowledge, kSureCardsKept, SchafkopfCard);
    for (TSchafkopfSeatPlan& p : s.plans) {
        p = TSchafkopfSeatPlan();
        p.desired.type = r.U8();
        r.Range(p.desired.type, 0, skgRamsch, "planned game");
        p.desired.suit = r.U8();
        r.Range(p.desired.suit, 0, 4, "planned suit");
        p.desired.tout = r.U8();
        r.Range(p.desired.tout, 0, 1, "planned Tout");
        for (auto& row : p.declarer)
            for (uint8_t& v : row) {
                v = r.U8();
                r.Range(v, 0, 3, "declarer level");
            }
        for (auto& row : p.defender)
            for (uint8_t& v : row) {
                v = r.U8();
                r.Range(v, 0, 4, "defender level");
            }
    }
    s.calledSuitLed = r.U8();
    r.Range(s.calledSuitLed, 0, 1, "called-suit flag");
    // The rest of the reserve is read and dropped, whatever it holds, to bring the reader to the
    // end of the block.
    for (size_t i = kReserveUsed; i < kSkfAIReserveBytes; ++i)
        r.U8();
}

// Writes everything but the trump list at a size that does not depend on the contents. The size
// check on loading builds on that, and ReadState has to follow every change made here.
void WriteState(TRecordWriter& w, const SchafkopfState& s) {
    const SchafkopfOptions& o = s.options;
    for (int32_t v : {o.startSeat, o.dealLimit, o.pointLimit, o.soloValue, o.tariff})
        w.I32(v);
    for (bool b : {o.tout, o.farbgeier, o.farbwenz, o.bettel, o.sie, o.kontra, o.re, o.ramsch, o.laufende,
                   o.rufspielWithThreeAces})
        w.U8(b ? 1 : 0);
    WriteChoice(w, s.current);
    WriteChoice(w, s.highestBid);
    for (const SchafkopfGameChoice& c : s.seatBid)
        WriteChoice(w, c);
    for (int i = 0; i < 4; ++i) {
        w.U8(s.seatSpoken[i]);
        w.I32(s.laufende[i]);
    }
    for (int32_t v : {s.bidders, s.firstAnnouncer, s.secondAnnouncer, s.highestBidder, s.partner, s.announcer,
                      s.lonePlayer, s.bidCounter, s.kontraLevel, s.trickPos})
        w.I32(v);
    w.Hand(s.trick);
    w.U8(s.calledAcePlayed);
    w.Hand(s.playable);
    for (const TParteiView& v : s.views)
        WriteView(w, v);
    w.U8(s.declarerAlone);
    for (int32_t v : s.stats)
        w.I32(v);
    w.I32(s.wait);
    w.U8(s.question97);
    w.I32(s.frames);
    w.I32(s.phaseFrames);
    w.I32(s.startTick);
    WriteAI(w, s);
}

void ReadState(TRecordReader& r, SchafkopfState& s) {
    SchafkopfOptions& o = s.options;
    o.startSeat = r.I32();
    // Five values: 1 for a random seat and 2 to 5 for seats 1 to 4.
    r.Range(o.startSeat, 1, kSkfPlayers + 1, "starting seat");
    for (int32_t* v : {&o.dealLimit, &o.pointLimit, &o.soloValue}) {
        *v = r.I32();
        r.Range(*v, 0, kSkfNoDealLimit, "limit");
    }
    o.tariff = r.I32();
    r.Range(o.tariff, 0, 50, "tariff");
    for (bool* b : {&o.tout, &o.farbgeier, &o.farbwenz, &o.bettel, &o.sie, &o.kontra, &o.re, &o.ramsch, &o.laufende,
                    &o.rufspielWithThreeAces}) {
        const uint8_t v = r.U8();
        r.Range(v, 0, 1, "switch");
        *b = v != 0;
    }
    ReadChoice(r, s.current);
    ReadChoice(r, s.highestBid);
    for (SchafkopfGameChoice& c : s.seatBid)
        ReadChoice(r, c);
    for (int i = 0; i < 4; ++i) {
        s.seatSpoken[i] = r.U8();
        r.Range(s.seatSpoken[i], 0, 1, "spoken flag");
        s.laufende[i] = r.I32();
        r.Range(s.laufende[i], 0, 32, "Laufende");
    }
    for (int32_t* v : {&s.bidders, &s.firstAnnouncer, &s.secondAnnouncer, &s.highestBidder, &s.partner, &s.announcer,
                       &s.lonePlayer}) {
        *v = r.I32();
        r.Range(*v, 0, kSkfPlayers, "seat");
    }
    s.bidCounter = r.I32();
    r.Range(s.bidCounter, 0, 1000, "bid counter");
    s.kontraLevel = r.I32();
    r.Range(s.kontraLevel, 0, 2, "Kontra level");
    s.trickPos = r.I32();
    // 5 is valid: it is the position after the fourth card, before the trick is collected.
    r.Range(s.trickPos, 1, kSkfPlayers + 1, "trick position");
    r.Hand(s.trick);
    r.Range(s.trick.anz, 0, kSkfPlayers, "trick");
    // The loop also asks whether the reader is still sound, so a card count refused just above is
    // not used to index the list.
    for (int i = 1; i <= s.trick.anz && r.Ok(); ++i) {
        const TKarte k = s.trick.k(i);
        r.Range(k.suit, 1, 4, "trick card");
        r.Range(k.rank, rkSeven, rkAce, "trick card");
        r.Range(k.hi, 1, kSkfPlayers, "trick card's seat");
    }
    s.calledAcePlayed = r.U8();
    r.Range(s.calledAcePlayed, 0, 1, "called-ace flag");
    r.Hand(s.playable);
    // A seat never holds more than 8 cards, so neither can its playable ones.
    r.Range(s.playable.anz, 0, 8, "playable cards");
    for (TParteiView& v : s.views)
        ReadView(r, v);
    s.declarerAlone = r.U8();
    r.Range(s.declarerAlone, 0, 1, "plays-alone flag");
    for (int32_t& v : s.stats) {
        v = r.I32();
        r.Range(v, 0, INT32_MAX, "statistics counter");
    }
    s.wait = r.I32();
    r.Range(s.wait, 0, 1000, "sub-step");
    s.question97 = r.U8();
    r.Range(s.question97, 0, 1, "question flag");
    s.frames = r.I32();
    s.phaseFrames = r.I32();
    s.startTick = r.I32();
    ReadAI(r, s);
}
}  // namespace

size_t SchafkopfStateBytes() {
    // The size is measured once by writing a default state, which spares a hand-kept number that
    // would have to follow every new field.
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, SchafkopfState()); });
    return n;
}

std::vector<uint8_t> EncodeSchafkopfState(const SchafkopfState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeSchafkopfState(const std::vector<uint8_t>& bytes, SchafkopfState& out, std::string& why) {
    // What the record does not carry stays as it is.
    SchafkopfState fresh;
    // Decoding fills a separate state, and a refused record leaves the caller's as it was. The
    // trump list is carried over because a default one would otherwise overwrite it.
    fresh.trumps = out.trumps;
    return ReadStateRecord(bytes, SchafkopfStateBytes(), "Schafkopf", ReadState, out, why, fresh);
}

namespace schafkopf {
void RegisterRules() {
    TGameEntries& e = GameEntries(gtSchafkopf);
    // The rule checks outside this game reach its trump test through this slot. The result and
    // score entries below read the record when they are called, so they may be registered before
    // any match exists.
    e.IsTrump = &SchafkopfIsTrump;
    e.AnswerPreview = &SchafkopfAnswerPreview;
    // The match: its end, status line, result text and high scores; the standings show the totals
    // in money at the tariff the options set (cents per point).
    e.IsMatchOver = [](const TGameResult&) { return SchafkopfIsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return SchafkopfMatchInfoText(); };
    e.ResultText = [](const TGameResult& r) { return r.message; };
    e.HighscoreEntry = [] { return SchafkopfHighscoreEntry(); };
    GameResultHooks(gtSchafkopf).CentsPerPoint = [] { return static_cast<int>(SchafkopfSt().options.tariff); };
    // What the shell's hints, seat pictures and answers read of the game.
    e.HintQuotesAnswers = true;
    e.HiddenSeatPictureOff = true;
    // The first number of an answer's move is the answer itself.
    e.AnswerFirstNumber = [](int answer) { return answer; };
}

void Register() {
    // The rules go in first, and the lines below add the flow, the saving and the table to the
    // same slot.
    RegisterRules();
    SchafkopfLessonRows();
    TGameEntries& e = GameEntries(gtSchafkopf);
    // The two answer icons stand side by side, their pictures swapped.
    e.PlaceTableIcons = [](const TPlaceIcon& place) {
        const TShellDialogIds& ids = ShellDialogIds();
        place(ids.icons2[1], 20, 535, 50, ids.altImages[2]);
        place(ids.icons2[2], 75, 535, 50, ids.altImages[1]);
    };
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtSchafkopf);
        rh.Figures.KeepsSeatMarkers = true;
        rh.Figures.WinsByListTotal = true;
        rh.Figures.TariffRow = true;
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { schafkopfki::AIMove(); };
    e.OnMove = [](int kind, int a, int b) { schafkopfki::OnMove(kind, a, b); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    // The last argument runs after a state has been loaded and rebuilds the trump list for the
    // loaded game, which the decoder cannot supply.
    RegisterSavedRecord(e, SchafkopfSt, EncodeSchafkopfState, DecodeSchafkopfState,
                        [](const SchafkopfState&) { schafkopfbuildtrumps(); });
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        // The 32-card deck: the table's piles together, the trick and the card lists on their own.
        return CheckSavedRecord<SchafkopfState>(
            g, "Schafkopf", DecodeSchafkopfState,
            [&g](const SchafkopfState& s, std::string& w) {
                TDeckCounts deck;
                deck.Ranks({rkSeven, rkEight, rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce});
                return SavedPilesMatchDeck(g, deck, {}, w) && HandMatchesDeck(s.trick, deck, "the trick", w) &&
                       HandMatchesDeck(s.trumps, deck, "the trump list", w) &&
                       HandMatchesDeck(s.playable, deck, "the playable cards", w);
            },
            why);
    };
    TTableHooks& t = TableHooks(gtSchafkopf);
    // How the card drawing and the seat labels show this table.
    t.WonTrickPiles = true;
    t.ShrinksLessonTable = true;
    t.OwnNameBesideLessonHand = true;
    t.MarkerBesideName = true;
    t.MarkersAlwaysShown = true;
    TFlightHooks& flights = FlightHooks(gtSchafkopf);
    TMoveEntries& moves = MoveEntries(gtSchafkopf);
    flights.PlaysTricks = true;
    // A row of four answers is wider.
    moves.FourAnswerGeometry = [](int(&geo)[2][4]) {
        static const int kGeometry[2][4] = {{105, 105, 105, 105}, {-80, 30, 140, 250}};
        // Both tables are two rows of four in one block, so eight numbers copied from the first
        // element fill them completely.
        std::copy(&kGeometry[0][0], &kGeometry[0][0] + 8, &geo[0][0]);
        return true;
    };
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot.karte); };
    t.MoveAllowed = [](TKarte card, int, int) { return MoveAllowed(card, schafkopfleadcard()); };
    // A lesson's smaller table brings the player's hand nearer, clear of the own name plate.
    t.SeatLayout = [](TSpieler& pile, bool, float) { LessonHandNearer(pile); };
    // The tricks lie by seat in the middle, the player's card clear of its name plate, and stack on
    // the won-card piles from 7 on.
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickBySeat = true;
    t.Layout.TrickPilesStacked = true;
    t.Layout.OwnTrickOffPlate = true;
    t.Layout.SeatArc = {false, 1, 0, 0, 0.94f, 0, true, 0.82f, 33.3f};

    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFixedSeats = true;
    e.OptionsDurationShift = -30;
    e.OptionsPlayersHeight = 115;
    e.CardScale = 0.92f;
    e.CardScale2 = 0.95f;
}
}  // namespace schafkopf
