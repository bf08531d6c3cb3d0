// Skat's card rules: trumps, which card beats which, the trick's winner, the cards a seat may
// play, the seat rotation and the small card-set operations the flow, the scoring, the hand
// evaluation and the computer player share.
#include <cstdio>

#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/trick/skat.h"

// Binds the rule book's pure functions to the running game, so that callers pass only cards and
// seats. SkatSt creates the one shared state on first use; the wrappers take the game type from
// its play record and the led trick from SkatTrickSeq. The computer player's comparisons also read
// gOrder, which has to fit the current game type before winsu, winhand or the weakest and
// strongest card are asked for. Seat rotation and card selection read the controller and the table
// piles as well.
SkatState& SkatSt() {
    static SkatState s;
    return s;
}

// These references alias fields of the one state and are not copies: a write through either
// spelling shows in both.
THand& SkatTrick = SkatSt().trick;
THand& SkatTrickSeq = SkatSt().trickSeq;
THand& SkatLastTrick = SkatSt().lastTrick;
THand& SkatPlayed = SkatSt().played;
THand& SkatDeclarerTricks = SkatSt().declarerTricks;
THand& SkatDefenderTricks = SkatSt().defenderTricks;
PArray<THand, 1, 3>& SkatSeatTricks = SkatSt().seatTricks;
THand& SkatSkat = SkatSt().skat;
std::string& SkatSpecialQueue = SkatSt().specialQueue;
std::string& SkatSpecialGame = SkatSt().specialGame;
PArray<THand, 1, 3>& SkatDealtHands = SkatSt().dealtHands;
THand& SkatDealtSkat = SkatSt().dealtSkat;

TSkatServices& SkatServices() {
    static TSkatServices s;
    return s;
}

// The installed service comes first, then the application; with neither, the text is dropped
// silently.
void SkatLog(const std::string& text) {
    const TSkatServices& sv = SkatServices();
    if (sv.Log)
        sv.Log(text);
    else if (TQLXApplication* app = QLXApp())
        app->WriteProtocol(text);
}

namespace {
// The card order the computer player ranks by now (skatcardorder sets it; it starts as the suit
// games' order).
skat::TRankOrder gOrder = skat::RankOrder(sgKreuz);

int GameType() {
    return SkatSt().play.gameType;
}
bool IsJack(TKarte c) {
    return c.rank == rkJack;
}
int Aug(TKarte c) {
    return skataugen(c.rank);
}
}  // namespace

int skataugen(int rank) {
    return skat::Augen(rank);
}

// Returns a reference into gOrder, so a caller can change a place as well as read it. Index 0 is
// unused, hence the range check.
int& skatorder(int rank) {
    if (rank < 1 || rank > 8)
        throw ERangeError();
    return gOrder[rank];
}

bool SkatIsTrump(TKarte card) {
    return skat::IsTrump(card, GameType());
}

// Only reports a bad card. It gives no result back, so the caller goes on to use the same card.
void cardcheck(TKarte card, const std::string& tag) {
    if (card.rank >= 1 && card.rank <= 8 && card.suit >= 1 && card.suit <= 4)
        return;
    char values[64];
    std::snprintf(values, sizeof values, "Values t: %d f: %d", card.rank, card.suit);
    const std::string text = "ConstructError, Caller: " + tag + "\n\r" + values;
    const TSkatServices& sv = SkatServices();
    if (sv.ShowError)
        sv.ShowError(text);
    else if (TQLXApplication* app = QLXApp())
        app->ShowError(text);
}

bool kartebeats(TKarte x, TKarte y) {
    return skat::Beats(x, y, GameType());
}

int skattrickwinner(const THand& trick, int leader) {
    return skat::TrickWinner(trick, leader, GameType());
}

THand skatfollowcards(const THand& hand) {
    return skat::FollowCards(hand, SkatTrickSeq, GameType());
}

THand skatplayable(const THand& hand) {
    return skat::PlayableCards(hand, SkatTrickSeq, GameType());
}

bool SkatInSkatPhase() {
    const TSkatServices& sv = SkatServices();
    const uint8_t st = SkatSt().state;
    return st == sksBidding || st == sksDeclaration || (sv.Tutorial && sv.Tutorial());
}

int skatnextseat(int s) {
    // -1 stands for the current player.
    if (s == -1)
        s = cg.gs.akspieler;
    int r = s + 1;
    if (r > 3)
        r = 1;
    // Reached only by seats below 0, such as -2; seat 3 becomes 4 above and wraps to 1.
    if (r < 1)
        r = 3;
    return r;
}

int skatprevseat(int s) {
    if (s == -1)
        s = cg.gs.akspieler;
    int r = s - 1;
    if (r < 1)
        r = 3;
    if (r > 3)
        r = 1;
    return r;
}

int skatdealerseat() {
    return cg.gs.dealer;
}
int skatvorhandseat() {
    return skatnextseat(skatdealerseat());
}
int skatmittelhandseat() {
    return skatnextseat(skatvorhandseat());
}

// Differs from winsu2 only in Ramsch's jacks: here Karo ranks above Kreuz, there Kreuz above Karo.
bool winsu(TKarte x, TKarte y) {
    cardcheck(y, "winsu.uk1");
    cardcheck(x, "winsu.uk2");
    return skat::RanksAbove(x, y, GameType(), gOrder, true);
}

bool winsu2(TKarte x, TKarte y) {
    cardcheck(y, "winsu2.uk1");
    cardcheck(x, "winsu2.uk2");
    return skat::RanksAbove(x, y, GameType(), gOrder, false);
}

// The complement of winhand, so it also keeps x itself and plain cards of other suits. With Kreuz
// as trump and x the Herz ten, the Pik ace lands here and the Herz ace in winhand.
THand loosehand(const THand& hand, TKarte x) {
    cardcheck(x, "loosehand.kar");
    THand r;
    for (int i = 1; i <= hand.anz; ++i)
        if (!winsu(hand.k(i), x))
            handaddk(r, hand.k(i));
    return r;
}

THand winhand(const THand& hand, TKarte x) {
    cardcheck(x, "winhand.kar");
    THand r;
    for (int i = 1; i <= hand.anz; ++i)
        if (winsu(hand.k(i), x))
            handaddk(r, hand.k(i));
    return r;
}

THand skatunknowncards(int seat, const THand& a, const THand& b) {
    THand r;
    handmerge(a, b, r);
    const SkatState& st = SkatSt();
    // A declarer without Hand has seen the Skat, so for that seat its cards are not unknown; a
    // shown Skat is known to everybody.
    const bool tookSkat = seat == st.play.declarer && !st.game.hand;
    if (!tookSkat && !st.game.skatShown)
        for (int i = 1; i <= SkatSkat.anz && i <= 2; ++i)
            handaddk(r, SkatSkat.k(i));
    return r;
}

bool skatnullorramsch() {
    return GameType() == sgNull || GameType() == sgRamsch;
}

TKarte skatlowestcode(const THand& hand) {
    TKarte best;
    for (int i = 1; i <= hand.anz; ++i)
        if (i == 1 || hand.k(i).rank < best.rank)
            best = hand.k(i);
    return best;
}

TKarte skatmostaugen(const THand& hand) {
    TKarte best;
    for (int i = 1; i <= hand.anz; ++i)
        if (i == 1 || Aug(hand.k(i)) > Aug(best))
            best = hand.k(i);
    return best;
}

int skataugensum(const THand& hand) {
    return skat::AugenSum(hand);
}

// Outside Null and Ramsch, plain cards of two suits never rank above each other, so the hand's
// order decides between them: with Kreuz as trump, Pik ace followed by Herz seven keeps the ace.
TKarte skatweakestcard(const THand& hand) {
    if (hand.anz < 1)
        return TKarte();
    TKarte c = hand.k(1);
    const bool byAugen = skatnullorramsch();
    for (int i = 2; i <= hand.anz; ++i) {
        const TKarte k = hand.k(i);
        if (byAugen ? Aug(k) < Aug(c) : winsu(c, k))
            c = k;
    }
    // In Schieberamsch a jack overrides the choice above, the lowest suit code first, so Kreuz
    // goes before Pik. Rank 0 marks that no jack has been found yet.
    if (SkatSt().game.schieberamsch) {
        TKarte jack;
        for (int i = 1; i <= hand.anz; ++i)
            if (IsJack(hand.k(i)) && (jack.rank == 0 || hand.k(i).suit < jack.suit))
                jack = hand.k(i);
        if (jack.rank != 0)
            c = jack;
    }
    return c;
}

TKarte skatstrongestcard(const THand& hand) {
    if (hand.anz < 1)
        return TKarte();
    TKarte c = hand.k(1);
    for (int i = 2; i <= hand.anz; ++i)
        if (winsu(hand.k(i), c))
            c = hand.k(i);
    return c;
}

namespace skat {
bool CardSelectable(TKarte card) {
    int seat = 0;
    for (int s = 1; s <= 3; ++s)
        if (handhask(TablePile(s).hand, card))
            seat = s;
    // A card in no pile is tested against seat 1 and so fails the last check, though the early
    // phases below still accept it.
    if (seat == 0)
        seat = 1;
    const SkatState& st = SkatSt();
    if (st.state == sksDeal || st.state == sksBidding || st.state == sksDeclaration)
        return true;
    if (st.state == sksRamsch && IsJack(card) && !st.options.jacksPushed)
        return false;
    return handhask(skatplayable(TablePile(seat).hand), card);
}

bool MoveAllowed() {
    return true;
}
}  // namespace skat
