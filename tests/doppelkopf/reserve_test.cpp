/*
 * Tests how Doppelkopf settles the kind of game and the parties, from the reservation questions
 * through solo and Hochzeit to the announcements, by calling the rule functions directly on a
 * fixed deal. A scripted round answers the questions, doppelkopfevaluate then turns the recorded
 * wishes into a game, and later steps such as the solo choice or the trick extras build on that
 * result, so this order has to be kept. The outcome is read from the shared Doppelkopf state,
 * where seats[1] to seats[4] belong to the players and seats[0] holds what concerns the whole
 * table, and from the prompt and dealer in cg.gs.
 */
#include <string>
#include <tuple>

#include "core/prompt.h"
#include "tests/doppelkopf/dktest.h"

namespace {

using namespace dk;

// Spoken announcements are recorded in said as text, seat and kind instead of being played. In the
// deal no seat but 2 holds a queen of clubs, so in a normal game seat 2 is Re and the other three
// are Kontra; many expectations below rest on this.
class Reserve : public DoppelkopfTest {
protected:
    Reserve() {
        DoppelkopfServices().PlayVoice = [this](const std::string& text, int seat, int kind) {
            said.emplace_back(text, seat, kind);
        };
        Kind(dkNormal);
        // Twelve cards each; seat 2 holds both queens of clubs.
        Deal({{K(A, C), K(N, C), K(Kg, S), K(A, S), K(N, H), K(Kg, H), K(A, D), K(T, D), K(J, H), K(J, D), K(N, S),
               K(Kg, C)},
              {K(Q, C), K(Q, C), K(Q, S), K(J, C), K(A, H), K(T, S), K(Kg, D), K(N, D), K(T, C), K(Kg, C), K(N, S),
               K(A, S)},
              {K(T, H), K(Q, H), K(Q, D), K(J, S), K(A, C), K(T, C), K(Kg, S), K(T, S), K(A, H), K(Kg, H), K(N, H),
               K(N, C)},
              {K(T, H), K(Q, S), K(Q, H), K(Q, D), K(J, C), K(J, S), K(J, H), K(J, D), K(A, D), K(T, D), K(Kg, D),
               K(N, D)}});
    }
    // Runs the reservation round: each seat's answer to "Gesund"/"Vorbehalt" and to the kind.
    void Round(const int (&first)[5], const int (&second)[5]) {
        // Stands in for the game loop: each pass runs one step, and when a question is waiting it
        // puts that seat's answer in move.b for the next step to pick up. The answer arrays are
        // indexed by seat, so entry 0 is unused. The pass limit turns a round that never finishes
        // into a failure instead of a hang.
        DoppelkopfSt().step = 0;
        for (int guard = 0; guard < 64; ++guard) {
            // Cleared before each step, so that a question from the previous pass isn't taken for
            // a new one and recorded in asked twice.
            cg.gs.promptState = psIdle;
            if (doppelkopfreservationstep())
                return;
            if (cg.gs.promptState == psAwaiting) {
                const int seat = cg.gs.akspieler;
                asked.push_back(seat);
                cg.gs.move.b =
                    static_cast<int16_t>(cg.gs.prompt.code == kDkAskReservation ? first[seat] : second[seat]);
            }
        }
        FAIL() << "the reservation round does not end";
    }
    // Reads whichever prompt was built last; after Round that is the last question asked. Answers
    // count from 1.
    std::vector<std::string> Captions() const {
        std::vector<std::string> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.texts[i]);
        return v;
    }
    std::vector<std::tuple<std::string, int, int>> said;
    std::vector<int> asked;
};

constexpr int G = dkaGesund, V = dkaVorbehalt;

TEST_F(Reserve, RoundAsksEverySeatFromTheDealersNext) {
    cg.gs.dealer = 2;
    Round({0, G, V, G, G}, {0, 0, dkaHochzeit, 0, 0});
    // The four reservation questions from seat 3 on, then seat 2's kind.
    EXPECT_EQ(asked, (std::vector<int>{3, 4, 1, 2, 2}));
    const DoppelkopfState& st = DoppelkopfSt();
    EXPECT_TRUE(st.seats[2].vorbehalt);
    EXPECT_TRUE(st.seats[2].hochzeitwunsch);
    EXPECT_FALSE(st.seats[3].vorbehalt);
    ASSERT_GE(said.size(), 4u);
    // Voices follow the asking order 3, 4, 1, 2, so entry 0 is seat 3 and entry 3 is seat 2.
    EXPECT_EQ(said[0], std::make_tuple(std::string("Gesund"), 3, 13));
    EXPECT_EQ(said[3], std::make_tuple(std::string("Vorbehalt"), 2, 1));

    // False means no further question is needed. A Hochzeit keeps the normal game kind although
    // solospieler names its player, so solospieler alone doesn't tell that a solo is being played.
    EXPECT_FALSE(doppelkopfevaluate());
    EXPECT_EQ(st.seats[0].hochzeitspieler, 2);
    EXPECT_EQ(st.solospieler, 2);
    EXPECT_EQ(st.spielart, dkNormal);
    EXPECT_EQ(std::get<0>(said.back()), "Hochzeit mit 1. fremden Stich");
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(doppelkopfparteiraw(2, viewer), dkpRe);
    EXPECT_TRUE(doppelkopfhochzeitpending());
    // Nobody may announce while the Hochzeit waits for its partner.
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_FALSE(doppelkopfcanannounce(seat)) << seat;
    EXPECT_EQ(doppelkopfleader(), 3);
}

TEST_F(Reserve, LaterSoloInTheOrderPlaysAndAHochzeitIsIgnored) {
    // The last solo in asking order wins, and the order starts after the dealer: with dealer 3 it
    // is 4, 1, 2, 3, so seat 3 beats seat 4 despite its lower number.
    struct Case {
        int dealer;
        int first[5], second[5];
        int soloist;
    } cases[] = {
        // Order 1, 2, 3, 4: seats 1 and 3 reserve a solo, seat 2 a Hochzeit.
        {4, {0, V, V, V, G}, {0, dkaSolo, dkaHochzeit, dkaSolo, 0}, 3},
        // Order 4, 1, 2, 3: the dealer asks last, so seat 3's solo beats seat 4's.
        {3, {0, G, G, V, V}, {0, 0, 0, dkaSolo, dkaSolo}, 3},
        // Order 2, 3, 4, 1: seat 1 is the dealer and last.
        {1, {0, V, G, G, V}, {0, dkaSolo, 0, 0, dkaSolo}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dealer);
        // Wishes from the previous case would otherwise still count in this one; seats[0] has to
        // be cleared too, as it holds the Hochzeit result.
        DoppelkopfSt().seats[0] = DkSeatState();
        for (int seat = 1; seat <= 4; ++seat)
            DoppelkopfSt().seats[seat] = DkSeatState();
        cg.gs.dealer = c.dealer;
        Round(c.first, c.second);
        // True means the soloist still has to name the solo: dkSoloReserved holds the place until
        // then, and the question is already built for that seat.
        EXPECT_TRUE(doppelkopfevaluate());
        EXPECT_EQ(DoppelkopfSt().spielart, dkSoloReserved);
        EXPECT_EQ(DoppelkopfSt().solospieler, c.soloist);
        EXPECT_EQ(DoppelkopfSt().seats[0].hochzeitspieler, 0);
        EXPECT_EQ(cg.gs.akspieler, c.soloist);
        EXPECT_EQ(cg.gs.prompt.code, kDkAskSolo);
    }
}

TEST_F(Reserve, SoloChoiceRebuildsTrumpsPartiesAndLeader) {
    cg.gs.dealer = 4;
    Round({0, G, G, V, G}, {0, 0, 0, dkaSolo, 0});
    ASSERT_TRUE(doppelkopfevaluate());
    // Replaces the reserved kind with the real one. The trump list shrinks to the four queens,
    // clubs highest, and everyone sees seat 3 as Re and the rest as Kontra, whoever holds the
    // queens of clubs.
    doppelkopfsolochosen(dkQueensSolo);
    const DoppelkopfState& st = DoppelkopfSt();
    EXPECT_EQ(st.spielart, dkQueensSolo);
    EXPECT_EQ(PlainCardsOf(st.trumpfhand), (std::vector<TKarte>{K(Q, C), K(Q, S), K(Q, H), K(Q, D)}));
    for (int viewer = 0; viewer <= 4; ++viewer)
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(doppelkopfparteiraw(seat, viewer), seat == 3 ? dkpRe : dkpKontra);
    EXPECT_EQ(said.back(), std::make_tuple(std::string("Damensolo"), 3, 100));
    // With dealer 4 and soloist 3, option 1 lets the soloist lead, option 2 seat 1, which sits
    // after the dealer, and option 3 seat 4, which sits after the soloist.
    const std::tuple<int, int> leaders[] = {{1, 3}, {2, 1}, {3, 4}};
    for (auto [option, leader] : leaders) {
        DoppelkopfSt().options.soloLeader = option;
        EXPECT_EQ(doppelkopfleader(), leader) << option;
    }
}

// An answer that wasn't offered must not be recorded as a wish, even when it arrives as a valid
// code.
TEST_F(Reserve, KindPromptOffersHochzeitOnlyWithBothClubQueens) {
    cg.gs.dealer = 4;
    // Seat 1 (one club queen at most: none) says Vorbehalt and answers Hochzeit anyway.
    Round({0, V, G, G, G}, {0, dkaHochzeit, 0, 0, 0});
    EXPECT_EQ(Captions(), std::vector<std::string>{"!Solo"});
    EXPECT_FALSE(DoppelkopfSt().seats[1].hochzeitwunsch);
    // Seat 2 holds both.
    for (DkSeatState& s : DoppelkopfSt().seats)
        s = DkSeatState();
    Round({0, G, V, G, G}, {0, 0, dkaSolo, 0, 0});
    EXPECT_EQ(Captions(), (std::vector<std::string>{"!Solo", "!Hochzeit"}));
    EXPECT_TRUE(DoppelkopfSt().seats[2].solowunsch);
}

// An answer's place isn't fixed: place 1 is dkQueensSolo without the option and dkQueensJacksSolo
// with it, so a choice has to be read through codes, not by its number.
TEST_F(Reserve, SoloPromptListsTheSolosByOption) {
    cg.gs.akspieler = 1;
    cg.BuildPrompt(kDkAskSolo);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"!Damen", "!Buben", "!Kreuz", "!Pik", "!Herz", "!Karo", "!Fleischlos"}));
    EXPECT_EQ(cg.gs.prompt.codes[1], dkQueensSolo);
    EXPECT_EQ(cg.gs.prompt.codes[7], dkFleischlos);
    DoppelkopfSt().options.queensJacksSolo = true;
    cg.BuildPrompt(kDkAskSolo);
    EXPECT_EQ(Captions().front(), "!Bu.-Damen");
    EXPECT_EQ(cg.gs.prompt.codes[1], dkQueensJacksSolo);
    EXPECT_EQ(cg.gs.prompt.answerCount, 8);
}

TEST_F(Reserve, SoloNamesAndTitles) {
    // The second argument picks the short form used on the answer buttons. A number without a
    // solo, such as 7, gives an empty name, as does an announcement level above 5 below.
    EXPECT_EQ(doppelkopfsoloname(8, false), "Buben-Damen");
    EXPECT_EQ(doppelkopfsoloname(8, true), "Bu.-Damen");
    EXPECT_EQ(doppelkopfsoloname(7, false), "");
    EXPECT_EQ(doppelkopfsolotitle(dkQueensJacksSolo), "Buben-Damensolo");
    EXPECT_EQ(doppelkopfsolotitle(dkJacksSolo), "Bubensolo");
    EXPECT_EQ(doppelkopfsolotitle(dkClubsSolo), "Kreuzsolo");
    EXPECT_EQ(doppelkopfsolotitle(dkFleischlos), "Fleischloses Solo");
    EXPECT_EQ(doppelkopfansage(true, 1), "Kontra");
    EXPECT_EQ(doppelkopfansage(false, 1), "Re");
    EXPECT_EQ(doppelkopfansage(false, 5), "Schwarz");
    EXPECT_EQ(doppelkopfansage(false, 6), "");
}

// The seat holding `cards` cards in a normal game: may it make its party's next announcement?
TEST_F(Reserve, DeadlinesFollowTheAnnouncementOptions) {
    // The fewest cards come to 12 minus the level: 11 for level 1, 10 for level 2, 7 for level 5.
    // Switching a level off makes the next one follow directly but doesn't move its deadline, so
    // Keine 60 stays at 9 cards with Keine 90 off.
    struct Case {
        const char* name;
        bool options[6];
        int reLevel;        // reached so far by Re
        int expectedLevel;  // the next one
        int fewestCards;    // the fewest cards in hand that still allow it
    } cases[] = {
        {"all on: Re", {false, true, true, true, true, true}, 0, 1, 11},
        {"all on: Keine 90 after Re", {false, true, true, true, true, true}, 1, 2, 10},
        {"all on: Schwarz after Keine 30", {false, true, true, true, true, true}, 4, 5, 7},
        {"Keine 90 off: Keine 60 after Re", {false, true, false, true, true, true}, 1, 3, 9},
        {"Re / Kontra off: Keine 90 first", {false, false, true, true, true, true}, 0, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoppelkopfState& st = DoppelkopfSt();
        std::copy(std::begin(c.options), std::end(c.options), st.options.announce);
        st.seats[0].restufe = c.reLevel;
        doppelkopfparteievent(1, 0);
        // Seat 2 holds the club queens: Re.
        EXPECT_EQ(doppelkopfnextansage(2), c.expectedLevel);
        std::vector<TKarte> hand(12, K(N, S));
        // The queen sits first because resize cuts from the end, so seat 2 keeps it down to the
        // last card.
        hand[0] = K(Q, C);
        for (int cards = 12; cards >= 1; --cards) {
            hand.resize(static_cast<size_t>(cards));
            SetPile(2, hand);
            EXPECT_EQ(doppelkopfcanannounce(2), cards >= c.fewestCards) << cards;
        }
    }
    // Every option off: nothing to announce.
    DoppelkopfState& st = DoppelkopfSt();
    // With no level left to offer, the next announcement is 0, and the full hand of twelve cards
    // doesn't help.
    std::fill(std::begin(st.options.announce), std::end(st.options.announce), false);
    st.seats[0].restufe = 0;
    EXPECT_EQ(doppelkopfnextansage(1), 0);
    EXPECT_FALSE(doppelkopfcanannounce(1));
}

TEST_F(Reserve, AnnouncingRevealsThePartyAndRaisesItsLevel) {
    doppelkopfparteievent(1, 0);
    cg.gs.akspieler = 1;
    cg.BuildPrompt(kDkAskAnnouncement);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"!Kontra", "!Keine Ansage"}));
    EXPECT_EQ(cg.gs.prompt.codes[1], dkaAnnounce);
    // Seat 1 has no queen of clubs, so its announcement is Kontra. It raises that party's shared
    // level to 1 and shows the seat's party to every viewer, which makes Keine 90 the next one on
    // offer.
    doppelkopfannounce(1);
    EXPECT_EQ(DoppelkopfSt().seats[0].kontrastufe, 1);
    EXPECT_EQ(said.back(), std::make_tuple(std::string("Kontra"), 1, 1));
    for (int viewer = 0; viewer <= 4; ++viewer)
        EXPECT_EQ(doppelkopfparteiraw(1, viewer), dkpKontra);
    // The card prompt offers the next announcement while the deadline holds.
    cg.BuildPrompt(kDkAskCard);
    EXPECT_EQ(cg.gs.prompt.playExpected, 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"!Keine 90"});
    // Keine 90 needs at least 10 cards, so at 9 the card prompt has no answer button left.
    TablePile(1).anzahl = 9;
    cg.BuildPrompt(kDkAskCard);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0);
    EXPECT_EQ(cg.gs.prompt.questionOpen, 0);
}

TEST_F(Reserve, HochzeitPartnerInTheThirdTrickShiftsTheDeadlines) {
    cg.gs.dealer = 4;
    Round({0, G, V, G, G}, {0, 0, dkaHochzeit, 0, 0});
    ASSERT_FALSE(doppelkopfevaluate());
    DoppelkopfState& st = DoppelkopfSt();
    // Tricks 1 and 2 go to the Hochzeit player, trick 3 to seat 4; nine cards left in each hand.
    for (int trick = 1; trick <= 3; ++trick) {
        // The card counts must be lowered before the trick is evaluated, because the count at the
        // moment the partner is found is stored in kartenbeifund and later shifts the deadlines:
        // 12 - 9 = 3 tricks, so the limit for level 1 drops from 11 cards to 8.
        st.stichnr = trick;
        for (int seat = 1; seat <= 4; ++seat)
            TablePile(seat).anzahl = 12 - trick;
        doppelkopftrickextras(trick < 3 ? 2 : 4);
    }
    EXPECT_EQ(st.seats[0].hochzeitpartner, 4);
    EXPECT_TRUE(st.seats[0].partnergefunden && st.seats[2].partnergefunden && st.seats[4].partnergefunden);
    EXPECT_EQ(st.seats[0].kartenbeifund, 9);
    EXPECT_EQ(said.back(), std::make_tuple(std::string("Hochzeit mit Berta"), 4, 23));
    for (int viewer = 0; viewer <= 4; ++viewer) {
        EXPECT_EQ(doppelkopfparteiraw(4, viewer), dkpRe);
        EXPECT_EQ(doppelkopfparteiraw(1, viewer), dkpKontra);
        EXPECT_EQ(doppelkopfparteiraw(3, viewer), dkpKontra);
    }
    EXPECT_FALSE(doppelkopfhochzeitpending());
    // Re and Kontra may be said down to 8 cards now (three tricks given back), not at 7.
    for (int seat : {1, 4}) {
        TablePile(seat).anzahl = 8;
        EXPECT_TRUE(doppelkopfcanannounce(seat)) << seat;
        TablePile(seat).anzahl = 7;
        EXPECT_FALSE(doppelkopfcanannounce(seat)) << seat;
    }
}

// When the third trick also goes to the Hochzeit player, the game turns into a diamonds solo. The
// player's party is then dkpAlone, not the dkpRe of a soloist who reserved a solo, so a test for
// dkpRe alone would miss this seat.
TEST_F(Reserve, HochzeitPlayerWinningThreeTricksPlaysAlone) {
    cg.gs.dealer = 4;
    Round({0, G, V, G, G}, {0, 0, dkaHochzeit, 0, 0});
    ASSERT_FALSE(doppelkopfevaluate());
    DoppelkopfState& st = DoppelkopfSt();
    for (int trick = 1; trick <= 3; ++trick) {
        st.stichnr = trick;
        doppelkopftrickextras(2);
    }
    EXPECT_EQ(st.spielart, dkDiamondsSolo);
    EXPECT_EQ(st.solospieler, 2);
    for (int viewer = 0; viewer <= 4; ++viewer)
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(doppelkopfparteiraw(seat, viewer), seat == 2 ? dkpAlone : dkpKontra);
    // A fourth trick finds no partner any more.
    st.stichnr = 4;
    // Seat 1 wins this trick, which during the first three would have made it the partner.
    doppelkopftrickextras(1);
    EXPECT_EQ(st.seats[0].hochzeitpartner, 0);
}

TEST_F(Reserve, SilentHochzeitBecomesADiamondsSolo) {
    cg.gs.dealer = 4;
    Round({0, G, G, G, G}, {0, 0, 0, 0, 0});
    ASSERT_FALSE(doppelkopfevaluate());
    DoppelkopfState& st = DoppelkopfSt();
    // The first queen of clubs only proves that seat 2 is Re; another seat might hold the second,
    // so parties stay unknown. When seat 2 plays that one as well, no partner can exist: the game
    // becomes a diamonds solo and the other three are known to be Kontra.
    Play(2, K(Q, C));
    EXPECT_EQ(st.spielart, dkNormal);
    EXPECT_EQ(doppelkopfparteiraw(2, 0), dkpRe);
    EXPECT_TRUE(doppelkopfanyunknown());
    NewTrick();
    Play(2, K(Q, C));
    EXPECT_EQ(st.spielart, dkDiamondsSolo);
    EXPECT_EQ(st.solospieler, 2);
    EXPECT_EQ(st.seats[2].kreuzdamengezeigt, 2);
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(doppelkopfparteiraw(seat, 0), seat == 2 ? dkpAlone : dkpKontra);
    EXPECT_FALSE(doppelkopfanyunknown());
    EXPECT_TRUE(doppelkopfiskontra(1));
    EXPECT_FALSE(doppelkopfiskontra(2));
}

}  // namespace
