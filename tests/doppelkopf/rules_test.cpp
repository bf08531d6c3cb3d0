/*
 * Tests the card rules of Doppelkopf: which cards are trump and how they rank, who takes a trick,
 * which cards may be played, how seats wrap, and what each seat knows about the parties. The rule
 * functions read the shared state behind DoppelkopfSt() and cg, so a test first picks a game kind
 * with Kind and deals with SetPile, then asks its questions. Play adds a card to the current trick
 * and NewTrick starts the next one. The order matters, because the answers depend on the kind, the
 * hands and the led card set before.
 */
#include <algorithm>
#include <map>

#include "framework/qlxerrors.h"
#include "tests/doppelkopf/dktest.h"
#include "tests/support/fakes.h"

namespace {

using namespace dk;
using Rules = DoppelkopfTest;

// Takes the first list by value, so top can serve as the base of several trump lists without being
// changed. Appending b behind a keeps the order from strongest to weakest.
std::vector<TKarte> Join(std::vector<TKarte> a, const std::vector<TKarte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds trumpfhand, prlwert, doppelkopftrumpf and istrumpf to one hand-written list per game kind,
// so the separate answers about trumps can't drift apart.
TEST_F(Rules, TrumpOrderOfEveryGameKind) {
    const std::vector<TKarte> queens = {K(Q, C), K(Q, S), K(Q, H), K(Q, D)};
    const std::vector<TKarte> jacks = {K(J, C), K(J, S), K(J, H), K(J, D)};
    // The ten of hearts stands above the queens and jacks. With four diamonds added the list has 1
    // + 4 + 4 + 4 = 13 different cards; the hearts solo adds only three, since its ten is already
    // on top.
    const std::vector<TKarte> top = Join(Join({K(T, H)}, queens), jacks);
    const std::vector<TKarte> diamonds = Join(top, {K(A, D), K(T, D), K(Kg, D), K(N, D)});
    struct Case {
        int kind;
        std::vector<TKarte> trumps;  // strongest first
    } cases[] = {
        {dkNormal, diamonds},
        {dkClubsSolo, Join(top, {K(A, C), K(T, C), K(Kg, C), K(N, C)})},
        {dkSpadesSolo, Join(top, {K(A, S), K(T, S), K(Kg, S), K(N, S)})},
        {dkHeartsSolo, Join(top, {K(A, H), K(Kg, H), K(N, H)})},
        {dkDiamondsSolo, diamonds},
        {dkJacksSolo, jacks},
        {dkQueensSolo, queens},
        {dkFleischlos, {}},
        {dkQueensJacksSolo, Join(queens, jacks)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Kind(c.kind);
        EXPECT_EQ(PlainCardsOf(DoppelkopfSt().trumpfhand), c.trumps);
        // Starting at 1 compares each trump with its stronger neighbour and skips the loop for the
        // empty list of Fleischlos.
        for (size_t i = 1; i < c.trumps.size(); ++i)
            EXPECT_GT(prlwert(c.trumps[i - 1]), prlwert(c.trumps[i]));
        // Without trumps this start value remains, so in Fleischlos the check below only asks that
        // plain cards stay under 1000.
        int weakestTrump = 1000;
        for (TKarte t : c.trumps)
            weakestTrump = std::min(weakestTrump, prlwert(t));
        for (TKarte card : Deck48()) {
            const bool listed = std::any_of(c.trumps.begin(), c.trumps.end(), [&](TKarte t) { return ksame(t, card); });
            EXPECT_EQ(doppelkopftrumpf(card), listed) << int(card.rank) << "/" << int(card.suit);
            EXPECT_EQ(istrumpf(card), listed);
            if (!listed) {
                EXPECT_LT(prlwert(card), weakestTrump);
            }
        }
        // Within a plain suit: ace, ten, king, queen, jack, nine (the trumps left out).
        for (int suit = 1; suit <= 4; ++suit) {
            // The values are collected from ace down to nine, so they have to fall. A suit that is
            // wholly trump, such as diamonds in the normal game, leaves the list empty and passes.
            std::vector<int> strengths;
            for (int rank : {A, T, Kg, Q, J, N})
                if (!doppelkopftrumpf(makek(rank, suit)))
                    strengths.push_back(prlwert(makek(rank, suit)));
            EXPECT_TRUE(std::is_sorted(strengths.rbegin(), strengths.rend())) << "suit " << suit;
            // is_sorted lets equal neighbours pass, so this rules out two ranks of a suit sharing
            // one strength.
            EXPECT_EQ(std::adjacent_find(strengths.begin(), strengths.end()), strengths.end());
        }
    }
    // In the jacks-only solo the ten of hearts is a plain heart between ace and king.
    Kind(dkJacksSolo);
    EXPECT_GT(prlwert(K(A, H)), prlwert(K(T, H)));
    EXPECT_GT(prlwert(K(T, H)), prlwert(K(Kg, H)));
}

// doppelkopfbeats asks whether its first card takes the trick from its second, so swapping the
// arguments changes the answer.
TEST_F(Rules, BeatsAndTrickWinner) {
    Kind(dkNormal);
    EXPECT_TRUE(doppelkopfbeats(K(T, H), K(Q, C)));
    EXPECT_FALSE(doppelkopfbeats(K(Q, C), K(T, H)));
    EXPECT_TRUE(doppelkopfbeats(K(N, D), K(A, C)));   // any trump over a plain card
    EXPECT_FALSE(doppelkopfbeats(K(A, S), K(N, C)));  // another suit never beats
    EXPECT_FALSE(doppelkopfbeats(K(A, C), K(N, D)));

    // Seat 2 leads the Dulle, seat 4 plays the second one.
    const THand trick = HandOf({K(T, H, 2), K(Q, C, 3), K(T, H, 4), K(N, D, 1)});
    EXPECT_EQ(doppelkopftrickwinner(trick), 2);
    // The option stays on for the rest of the test. The two tricks at the end hold no pair of
    // Dullen, so they show that other equal cards still go to the first one played.
    DoppelkopfSt().options.secondDulle = true;
    EXPECT_EQ(doppelkopftrickwinner(trick), 4);
    EXPECT_TRUE(doppelkopfbeats(K(T, H), K(T, H)));
    EXPECT_FALSE(doppelkopfbeats0(K(T, H), K(T, H)));  // the computer player's test ignores the option
    // This variant returns the winning card instead of a seat number.
    EXPECT_TRUE(ksame(doppelkopftrickwinner0(trick), K(T, H)));

    // Of two equal cards the first stays best.
    const THand aces = HandOf({K(A, S, 3), K(A, S, 4), K(N, S, 1), K(Kg, S, 2)});
    EXPECT_EQ(doppelkopftrickwinner(aces), 3);
    // The diamond nine leads as trump, seat 2's spade queen beats it, seat 3's equal queen does
    // not, and the club jack ranks lower.
    const THand queens = HandOf({K(N, D, 1), K(Q, S, 2), K(Q, S, 3), K(J, C, 4)});
    EXPECT_EQ(doppelkopftrickwinner(queens), 2);
}

// A trump lead asks for any trump, a plain lead for a plain card of its suit. The same pair can
// therefore change its answer: after the ace of hearts the ten of hearts does not follow in the
// normal game, but does in Fleischlos.
TEST_F(Rules, FollowingSuitPerGameKind) {
    struct Case {
        const char* name;
        int kind;
        TKarte led, card;
        bool follows;
    } cases[] = {
        {"normal: diamond led is trump, the Dulle follows", dkNormal, K(A, D), K(T, H), true},
        {"normal: diamond led, a plain heart does not", dkNormal, K(A, D), K(A, H), false},
        {"normal: heart led, the Dulle is no heart", dkNormal, K(A, H), K(T, H), false},
        {"normal: club led, the club queen is trump", dkNormal, K(A, C), K(Q, C), false},
        {"hearts solo: heart ace led, only trumps", dkHeartsSolo, K(A, H), K(N, D), false},
        {"hearts solo: heart ace led, a jack follows", dkHeartsSolo, K(A, H), K(J, S), true},
        {"hearts solo: diamond led, a diamond follows", dkHeartsSolo, K(A, D), K(N, D), true},
        {"queens solo: spade queen led, a queen follows", dkQueensSolo, K(Q, S), K(Q, D), true},
        {"queens solo: spade queen led, a spade does not", dkQueensSolo, K(Q, S), K(A, S), false},
        {"queens solo: spade jack led, a plain spade follows", dkQueensSolo, K(J, S), K(N, S), true},
        {"queens solo: spade jack led, the spade queen does not", dkQueensSolo, K(J, S), K(Q, S), false},
        {"Fleischlos: heart led, the ten of hearts follows", dkFleischlos, K(A, H), K(T, H), true},
        {"Fleischlos: club led, the club queen follows", dkFleischlos, K(N, C), K(Q, C), true},
        {"nothing led yet: anything", dkNormal, TKarte{}, K(N, S), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kind(c.kind);
        // The function takes the played card first and the led card second, the reverse of the
        // table's columns.
        EXPECT_EQ(doppelkopffollows(c.card, c.led), c.follows);
    }
    Kind(dkFleischlos);
    for (TKarte card : Deck48())
        EXPECT_FALSE(doppelkopftrumpf(card));
}

TEST_F(Rules, AllowedCardsFollowOrTakeTheWholeHand) {
    Kind(dkNormal);
    // The allowed cards come from the pile of the seat whose turn it is, so this selects the hand
    // dealt below.
    cg.gs.akspieler = 2;
    SetPile(2, {K(A, C), K(N, C), K(Q, C), K(A, S)});
    THand allowed;
    // Leading: the whole hand.
    doppelkopfallowedcards(allowed);
    EXPECT_EQ(allowed.anz, 4);
    // A club led: the two plain clubs, not the club queen.
    Play(1, K(Kg, C));
    doppelkopfallowedcards(allowed);
    // The hand still held four cards from the call before, so a count of 2 also shows that the
    // function replaces the contents instead of adding to them.
    EXPECT_EQ(allowed.anz, 2);
    EXPECT_TRUE(doppelkopfiserlaubt(K(N, C)));
    EXPECT_FALSE(doppelkopfiserlaubt(K(Q, C)));
    // A trump led (a diamond) to a seat holding trumps only the club queen.
    NewTrick();
    Play(1, K(N, D));
    doppelkopfallowedcards(allowed);
    EXPECT_EQ(PlainCardsOf(allowed), std::vector<TKarte>{K(Q, C)});
    // No trump and no heart: any card.
    SetPile(2, {K(A, C), K(A, S)});
    // The diamond nine still leads the trick, but the new pile has no trump, so both aces are
    // allowed.
    doppelkopfallowedcards(allowed);
    EXPECT_EQ(allowed.anz, 2);
    NewTrick();
    Play(1, K(A, H));
    doppelkopfallowedcards(allowed);
    EXPECT_EQ(allowed.anz, 2);
}

TEST_F(Rules, DeckAndAugen) {
    doppelkopfdeck();
    TSpieler& stock = TablePile(kDkStock);
    // The sums and counts below read stock.hand, so it is brought up to date from the pile's cards
    // first.
    handsyncfromcards(stock);
    ASSERT_EQ(stock.anzahl, 48);
    // Ace 11, ten 10, king 4, queen 3 and jack 2 make 30 Augen per suit; four suits in two copies
    // give 240.
    EXPECT_EQ(doppelkopfaugen(stock.hand), 240);
    std::map<std::pair<int, int>, int> seen;
    for (int i = 1; i <= stock.hand.anz; ++i)
        ++seen[{stock.hand.k(i).rank, stock.hand.k(i).suit}];
    // Six ranks in four suits are 24 different cards, each of which must be there twice.
    EXPECT_EQ(seen.size(), 24u);
    for (const auto& [card, n] : seen)
        EXPECT_EQ(n, 2);
    EXPECT_EQ(doppelkopfaugen(HandOf({K(N, C), K(N, S), K(N, H), K(N, D)})), 0);
    EXPECT_EQ(doppelkopfaugen(THand()), 0);
}

TEST_F(Rules, SeatsWrapAndCardsLeft) {
    EXPECT_EQ(doppelkopf::NextSeat(4, 1), 1);
    EXPECT_EQ(doppelkopf::PrevSeat(1, 1), 4);
    // Steps may go round the table more than once: 2 + 7 = 9, less two rounds of four, is seat 1.
    EXPECT_EQ(doppelkopf::NextSeat(2, 7), 1);
    cg.gs.akspieler = 3;
    // A seat of -1 means the seat whose turn it is, so two steps from seat 3 lead over 4 to 1.
    EXPECT_EQ(doppelkopf::NextSeat(-1, 2), 1);
    doppelkopfprevturn();
    EXPECT_EQ(cg.gs.akspieler, 2);
    // Only the step count wraps; a starting seat above 4 throws.
    EXPECT_THROW(doppelkopf::NextSeat(5, 1), ERangeError);
    SetPile(1, {K(A, C), K(N, C)});
    SetPile(3, {K(A, S)});
    EXPECT_EQ(doppelkopfcardsleft(), 3);
}

// Follows who knows what while the two club queens come out. doppelkopfparteiraw takes the seat
// asked about first and the viewer second, with viewer 0 for the table.
TEST_F(Rules, SecondClubQueenRevealsBothParties) {
    Kind(dkNormal);
    // Seats 1 and 3 hold a club queen each.
    SetPile(1, {K(Q, C), K(N, S)});
    SetPile(2, {K(A, S), K(N, H)});
    SetPile(3, {K(Q, C), K(Kg, S)});
    SetPile(4, {K(T, S), K(A, H)});
    // The hands must be dealt before this call, because each seat's own party follows from holding
    // a club queen or not.
    doppelkopfparteievent(1, 0);
    EXPECT_TRUE(doppelkopfanyunknown());
    EXPECT_EQ(doppelkopfparteiraw(1, 1), dkpRe);  // each seat knows its own party
    EXPECT_EQ(doppelkopfparteiraw(2, 2), dkpKontra);
    EXPECT_EQ(doppelkopfparteiraw(1, 2), dkpUnknown);  // not another's
    // These take no viewer and give the actual party, even before a queen has been shown.
    EXPECT_TRUE(doppelkopfiskontra(2));
    EXPECT_FALSE(doppelkopfiskontra(3));

    Play(1, K(Q, C));
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(doppelkopfparteiraw(1, viewer), dkpRe);
    // One queen on the table does not tell who holds the other, so seat 3 stays open.
    EXPECT_EQ(doppelkopfparteiraw(3, 0), dkpUnknown);
    // Seat 3 knows both queens now, so the other two are Kontra in its view.
    EXPECT_EQ(doppelkopfparteiraw(2, 3), dkpKontra);
    EXPECT_EQ(doppelkopfparteiraw(4, 3), dkpKontra);

    Play(2, K(A, S));
    Play(3, K(Q, C));
    // With both queens shown the parties are settled, so seats 2 and 4 become Kontra for each
    // viewer without having revealed anything themselves.
    for (int viewer = 0; viewer <= 4; ++viewer) {
        EXPECT_EQ(doppelkopfparteiraw(3, viewer), dkpRe);
        EXPECT_EQ(doppelkopfparteiraw(2, viewer), dkpKontra);
        EXPECT_EQ(doppelkopfparteiraw(4, viewer), dkpKontra);
    }
    EXPECT_FALSE(doppelkopfanyunknown());
    EXPECT_FALSE(doppelkopfunknownseat(4));
    EXPECT_EQ(doppelkopf::parteievt(4, 0), dkpKontra);
}

TEST_F(Rules, SoloRowsAndEstimates) {
    DoppelkopfState& st = DoppelkopfSt();
    // The soloist alone is Re, so this seat has to be set before the party rows are worked out.
    st.solospieler = 2;
    Kind(dkQueensSolo);
    doppelkopfparteievent(0, 0);
    for (int viewer = 0; viewer <= 4; ++viewer)
        for (int seat = 1; seat <= 4; ++seat) {
            EXPECT_EQ(doppelkopfparteiraw(seat, viewer), seat == 2 ? dkpRe : dkpKontra);
            // Columns 1 to 4 of a row hold what the viewer knows about each seat, columns 5 to 8
            // the estimate for the same seat.
            EXPECT_EQ(st.partei_evt[viewer][seat + 4], seat == 2 ? dkpRe : dkpKontra);
        }
    EXPECT_EQ(st.partei_evt[0][29], dkQueensSolo);
    // An unknown seat answers with the estimate.
    st.partei_evt[3][1] = dkpUnknown;
    // Viewer 3 no longer knows seat 1, but column 1 + 4 = 5 says Re, and parteievt falls back on
    // it.
    st.partei_evt[3][5] = dkpRe;
    EXPECT_EQ(doppelkopf::parteievt(1, 3), dkpRe);
}

TEST_F(Rules, ParteievtOutOfRangeShowsItsMessageAndAnswersUnknown) {
    // Has to exist before the calls, as it collects the messages they show.
    RecordingMessageSink sink;
    EXPECT_EQ(doppelkopf::parteievt(5, 0), dkpUnknown);
    EXPECT_EQ(doppelkopf::parteievt(1, 7), dkpUnknown);
    // The lines below index both entries, so a wrong count must end the test here.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text, "ACHTUNG! doppelkopf.parteievt: Bereichsfehler spinr,viewnr: 5,0");
    EXPECT_EQ(sink.shown[1].text, "ACHTUNG! doppelkopf.parteievt: Bereichsfehler spinr,viewnr: 1,7");
}

TEST_F(Rules, TableHooksAnswerOnlyWhilePlaying) {
    Kind(dkNormal);
    // The allowed hand is set directly, so the answers depend only on the phase and this one card.
    DoppelkopfSt().erlaubthand = HandOf({K(A, C)});
    cg.gs.phase = 3;
    EXPECT_FALSE(doppelkopf::CardSelectable(K(A, C)));
    EXPECT_FALSE(doppelkopf::MoveAllowed(K(A, C), K(N, C)));
    cg.gs.phase = 4;
    EXPECT_TRUE(doppelkopf::CardSelectable(K(A, C)));
    EXPECT_FALSE(doppelkopf::CardSelectable(K(N, C)));
    // Only the first card is looked up among the allowed ones; the club nine as second card does
    // not stop the move.
    EXPECT_TRUE(doppelkopf::MoveAllowed(K(A, C), K(N, C)));
    EXPECT_FALSE(doppelkopf::MoveAllowed(K(Q, C), K(N, C)));
}

}  // namespace
