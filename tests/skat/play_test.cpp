// Skat's computer player at the card: the picture of the other hands (the declarer's trumps after
// the bidding, the voids the play has shown), the lead, and whole games of every kind with the
// player on every seat, where each card it chooses must be one the seat may play.
#include <algorithm>
#include <set>
#include <utility>

#include "framework/qlxrandom.h"
#include "games/trick/skatki_play.h"
#include "tests/skat/skattable.h"
#include "tests/skat/skattest.h"

namespace {

using SkatPlay = SkatTest;

void SetCharacters(int krafe, int wafe, int wahrs) {
    for (int s = 1; s <= 3; ++s) {
        std::fill(std::begin(cg.gs.setup[s].values), std::end(cg.gs.setup[s].values), 0);
        cg.gs.setup[s].values[chKrafe] = krafe;
        cg.gs.setup[s].values[chWafe] = wafe;
        cg.gs.setup[s].values[chWahrS] = wahrs;
    }
}

// A game about to be played: the seats' hands, the Skat, the contract; nothing played yet.
void Deal(int type, int declarer, const THand& h1, const THand& h2, const THand& h3, const THand& skat) {
    SkatSt().play.gameType = type;
    SkatSt().game.gameType = static_cast<uint32_t>(type);
    skatcardorder(type);
    SkatSt().play.declarer = declarer;
    SkatSt().game.declarer = declarer;
    TablePile(1).hand = h1;
    TablePile(2).hand = h2;
    TablePile(3).hand = h3;
    SkatSkat = skat;
}

THand Deck() {
    THand d;
    for (int s = 1; s <= 4; ++s)
        for (int r = rkSeven; r <= rkAce; ++r)
            handaddk(d, K(r, s));
    return d;
}

int CountIn(const THand& h, bool (*what)(TKarte)) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += what(h.k(i));
    return n;
}

TEST_F(SkatPlay, ADefenderGivesTheDeclarerTrumpsByTheNumberUnseenAndTheBid) {
    struct Case {
        int unseen, bid, expected;
    } cases[] = {
        {5, 18, 2}, {5, 30, 2}, {4, 18, 2}, {4, 30, 1}, {1, 18, 1},  {1, 30, 0},
        {3, 30, 1}, {0, 18, 0}, {7, 18, 3}, {7, 30, 2}, {10, 24, 4}, {10, 25, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skatki::skatdeclarertrumps(c.unseen, c.bid), c.expected) << c.unseen << " after " << c.bid;

    // In a picture: seat 1 defends a Kreuz game of seat 2 and sees none of the five trumps that
    // lie with seat 3 and in the Skat; after 18 at least two of them are pictured with seat 2.
    SetCharacters(0, 0, 0);
    Deal(sgKreuz, 2,
         H({K(J, Kr), K(J, Pi), K(A, Kr), K(Z, Kr), K(Kg, Kr), K(Q, Kr), K(A, Pi), K(A, He), K(A, Ka), K(Z, Ka)}),
         H({K(Z, Pi), K(Kg, Pi), K(Q, Pi), K(rkNine, Pi), K(rkEight, Pi), K(Z, He), K(Kg, He), K(Q, He), K(rkNine, He),
            K(rkEight, He)}),
         H({K(J, He), K(J, Ka), K(rkNine, Kr), K(rkSeven, Pi), K(rkSeven, He), K(Kg, Ka), K(Q, Ka), K(rkNine, Ka),
            K(rkEight, Ka), K(rkSeven, Ka)}),
         H({K(rkEight, Kr), K(rkSeven, Kr)}));
    for (int bid : {18, 30}) {
        SkatSt().game.winningBid = bid;
        int fewest = 99;
        for (int n = 0; n < 60; ++n)
            fewest = std::min(fewest, CountIn(skatki::skatpicture(1).left, SkatIsTrump));
        EXPECT_EQ(fewest, 2) << "after " << bid << " (seat 2 really holds none)";
    }
}

// The play through the real flow: every seat that fails to follow a group is void in it in every
// picture the other seats make afterwards.
class SkatPlayTable : public SkatTable {};

TEST_F(SkatPlayTable, ASeatThatFailsToFollowIsVoidInEveryLaterPicture) {
    StartMatch(Options());
    std::set<std::pair<int, int>> failures;  // seat, group
    int checks = 0;
    auto stop = [&] {
        if (SkatSt().state != 4 || SkatFlow().asked != kSkatAskCard)
            return false;
        SetCharacters(0, 0, 0);
        for (const auto& [seat, group] : failures)
            for (int viewer = 1; viewer <= 3; ++viewer) {
                if (viewer == seat)
                    continue;
                for (int n = 0; n < 20; ++n) {
                    const skatki::TSkatPicture p = skatki::skatpicture(viewer);
                    const THand& pictured = p.leftSeat == seat ? p.left : p.right;
                    for (int i = 1; i <= pictured.anz; ++i) {
                        const TKarte c = pictured.k(i);
                        EXPECT_NE(SkatIsTrump(c) ? 6 : c.suit, group) << "seat " << viewer << " pictures seat " << seat
                                                                      << " with a card of a group it is void in";
                    }
                    ++checks;
                }
            }
        const int seat = cg.gs.akspieler;
        if (SkatTrickSeq.anz > 0 && skatki::skatfollowing(seat).anz == 0)
            failures.insert({seat, SkatIsTrump(SkatTrickSeq.k(1)) ? 6 : SkatTrickSeq.k(1).suit});
        return false;
    };
    ASSERT_TRUE(Drive({{{1, kSkatAskBid}, {kSkatBid}}, {{1, kSkatAskGame}, {sgGrand}}}, stop));
    ASSERT_FALSE(failures.empty()) << "the deal makes seats fail to follow";
    EXPECT_GT(checks, 0);
    for (const auto& [seat, group] : failures)
        EXPECT_EQ(SkatSt().voids[seat].failed[group], 1) << seat << " in " << group;
}

// Without a void mark the same picture does give the seat cards of the group now and then: the
// void test above is not passed by chance.
TEST_F(SkatPlay, AVoidMarkKeepsTheGroupOutOfThePicture) {
    SetCharacters(0, 0, 0);
    Deal(sgGrand, 1,
         H({K(J, Kr), K(J, Pi), K(A, Kr), K(Z, Kr), K(Kg, Kr), K(Q, Kr), K(rkNine, Kr), K(A, He), K(Z, He),
            K(rkSeven, Ka)}),
         H({K(J, He), K(rkEight, Kr), K(rkSeven, Kr), K(A, Pi), K(Z, Pi), K(Kg, Pi), K(Q, Pi), K(Kg, He), K(Q, He),
            K(rkEight, Ka)}),
         H({K(J, Ka), K(rkNine, Pi), K(rkEight, Pi), K(rkSeven, Pi), K(rkNine, He), K(rkEight, He), K(rkSeven, He),
            K(A, Ka), K(Z, Ka), K(Kg, Ka)}),
         H({K(Q, Ka), K(rkNine, Ka)}));
    SkatSt().game.hand = 1;
    auto pikOfSeat3 = [] {
        int n = 0;
        for (int k = 0; k < 40; ++k) {
            const skatki::TSkatPicture p = skatki::skatpicture(1);
            for (int i = 1; i <= p.right.anz; ++i)
                n += p.right.k(i).suit == Pi && p.right.k(i).rank != J;
        }
        return n;
    };
    EXPECT_GT(pikOfSeat3(), 0);
    // Seat 2 leads Pik, seat 3 throws a Herz.
    handaddk(SkatTrickSeq, K(A, Pi));
    skatki::skatnoteplayed(3, K(rkSeven, He));
    EXPECT_EQ(SkatSt().voids[3].failed[Pi], 1);
    handclear(SkatTrickSeq);
    EXPECT_EQ(pikOfSeat3(), 0);
}

// A high card thrown without winning tells the seat's opponents it has no more of its group; the
// belief shapes only their pictures and ends when the seat follows the group again.
TEST_F(SkatPlay, ACardThrownAsTheHighestOutstandingMakesTheOpponentsBelieveTheSeatVoid) {
    SetCharacters(0, 0, 0);
    Deal(sgGrand, 2, H({K(J, Kr), K(rkNine, Pi), K(A, Kr), K(Z, Kr), K(Q, Kr), K(A, He), K(Z, He), K(rkSeven, Ka)}),
         H({K(J, He), K(rkSeven, Kr), K(Q, Pi), K(Kg, He), K(Q, He), K(rkEight, Ka), K(A, Ka), K(Z, Ka)}),
         H({K(J, Ka), K(rkEight, Pi), K(rkSeven, Pi), K(rkNine, He), K(rkEight, He), K(rkSeven, He), K(Kg, Ka),
            K(Q, Ka), K(rkNine, Ka)}),
         H({K(J, Pi), K(rkNine, Kr)}));
    handaddk(SkatPlayed, K(Z, Pi));
    handaddk(SkatPlayed, K(Kg, Kr));
    handaddk(SkatPlayed, K(rkEight, Kr));
    // The declarer (seat 2) leads the Pik Ass; seat 3 drops the König, the highest Pik the declarer
    // has not seen.
    handaddk(SkatTrickSeq, K(A, Pi));
    skatki::skatnoteplayed(3, K(Kg, Pi));
    EXPECT_EQ(SkatSt().voids[3].believed[Pi][2], 1);
    EXPECT_EQ(SkatSt().voids[3].believed[Pi][1], 0) << "the partner is no opponent";
    EXPECT_EQ(SkatSt().voids[3].failed[Pi], 0) << "seat 3 followed";
    handclear(SkatTrickSeq);
    // Seat 3 still holds two Pik: the declarer's picture gives it none, the partner's does.
    int declarerSees = 0, partnerSees = 0;
    for (int n = 0; n < 40; ++n) {
        const skatki::TSkatPicture byDeclarer = skatki::skatpicture(2);
        const skatki::TSkatPicture byPartner = skatki::skatpicture(1);
        for (int i = 1; i <= byDeclarer.left.anz; ++i)
            declarerSees += byDeclarer.left.k(i).suit == Pi && byDeclarer.left.k(i).rank != J;
        for (int i = 1; i <= byPartner.right.anz; ++i)
            partnerSees += byPartner.right.k(i).suit == Pi && byPartner.right.k(i).rank != J;
    }
    EXPECT_EQ(declarerSees, 0);
    EXPECT_GT(partnerSees, 0);
    // Seat 1 leads Pik and seat 3 follows: the belief is gone.
    handaddk(SkatTrickSeq, K(rkNine, Pi));
    skatki::skatnoteplayed(2, K(Q, Pi));
    skatki::skatnoteplayed(3, K(rkEight, Pi));
    EXPECT_EQ(SkatSt().voids[3].believed[Pi][2], 0);
}

// Against an open game a defender knows every hand: the declarer's lies open, the rest is its
// partner's and the Skat.
TEST_F(SkatPlay, AgainstAnOpenGameTheDefendersPictureIsTheTruth) {
    SetCharacters(0, 0, 0);
    const THand h1 =
        H({K(J, Kr), K(J, Pi), K(J, He), K(J, Ka), K(A, Kr), K(Z, Kr), K(Kg, Kr), K(A, Pi), K(Z, Pi), K(A, He)});
    const THand h2 = H({K(Q, Kr), K(rkNine, Kr), K(rkEight, Kr), K(rkSeven, Kr), K(Kg, Pi), K(Q, Pi), K(rkNine, Pi),
                        K(rkEight, Pi), K(rkSeven, Pi), K(Z, He)});
    const THand h3 = H({K(Kg, He), K(Q, He), K(rkNine, He), K(rkEight, He), K(rkSeven, He), K(A, Ka), K(Z, Ka),
                        K(Kg, Ka), K(Q, Ka), K(rkNine, Ka)});
    Deal(sgGrand, 1, h1, h2, h3, H({K(rkEight, Ka), K(rkSeven, Ka)}));
    SkatSt().game.level = slOffen;
    const skatki::TSkatPicture p = skatki::skatpicture(2);
    ASSERT_EQ(p.leftSeat, 3);
    THand partner = h3;
    handaddk(partner, K(rkEight, Ka));
    handaddk(partner, K(rkSeven, Ka));
    ASSERT_EQ(p.left.anz, partner.anz);
    ASSERT_EQ(p.right.anz, h1.anz);
    for (int i = 1; i <= partner.anz; ++i)
        EXPECT_TRUE(ksame(p.left.k(i), partner.k(i)));
    for (int i = 1; i <= h1.anz; ++i)
        EXPECT_TRUE(ksame(p.right.k(i), h1.k(i)));
}

// The leading seat (seat 1, the declarer) plays by its rules whatever the random source draws.
TEST_F(SkatPlay, TheLeadFollowsItsRules) {
    struct Case {
        const char* what;
        int game;
        THand h1, h2, h3;
        TKarte lead;
    } cases[] = {
        {"with the most and the highest trumps: the top trump", sgHerz,
         H({K(J, Kr), K(J, He), K(A, He), K(Z, He), K(Kg, He), K(Q, He), K(A, Pi), K(Z, Kr), K(rkNine, Kr),
            K(rkSeven, Ka)}),
         H({K(J, Pi), K(rkNine, He), K(rkEight, Kr), K(rkSeven, Kr), K(Z, Pi), K(Kg, Pi), K(Q, Pi), K(A, Ka), K(Q, Kr),
            K(rkEight, Ka)}),
         H({K(J, Ka), K(rkNine, Pi), K(rkEight, Pi), K(rkSeven, Pi), K(rkEight, He), K(A, Kr), K(rkSeven, He),
            K(Kg, Ka), K(Z, Ka), K(Kg, Kr)}),
         K(J, Kr)},
        {"of Kreuz-Unter and Pik-Unter: the Pik-Unter", sgGrand,
         H({K(J, Kr), K(J, Pi), K(J, Ka), K(A, He), K(Z, He), K(Kg, He), K(A, Pi), K(Z, Kr), K(rkNine, Kr),
            K(rkSeven, Ka)}),
         H({K(J, He), K(rkNine, He), K(rkEight, Kr), K(rkSeven, Kr), K(Z, Pi), K(Kg, Pi), K(Q, Pi), K(A, Ka), K(Q, Kr),
            K(rkEight, Ka)}),
         H({K(Q, He), K(rkNine, Pi), K(rkEight, Pi), K(rkSeven, Pi), K(rkEight, He), K(A, Kr), K(rkSeven, He),
            K(Kg, Ka), K(Z, Ka), K(Kg, Kr)}),
         K(J, Pi)},
        // Null: the card the declarer is surest to lose, its single 7 under the others' Kreuz, not
        // a card above all they hold.
        {"the Null declarer: its lone 7 the others can beat", sgNull,
         H({K(rkSeven, Kr), K(A, He), K(Kg, He), K(Q, He), K(J, He), K(Z, He), K(rkNine, He), K(A, Ka), K(Kg, Ka),
            K(Q, Ka)}),
         H({K(A, Kr), K(Kg, Kr), K(Q, Kr), K(J, Kr), K(A, Pi), K(Kg, Pi), K(Q, Pi), K(J, Pi), K(rkEight, He),
            K(J, Ka)}),
         H({K(Z, Kr), K(rkNine, Kr), K(rkEight, Kr), K(Z, Pi), K(rkNine, Pi), K(rkEight, Pi), K(rkSeven, Pi),
            K(rkSeven, He), K(Z, Ka), K(rkNine, Ka)}),
         K(rkSeven, Kr)},
    };
    SetCharacters(0, 0, 0);
    for (const Case& c : cases) {
        THand skat = Deck();
        for (const THand* h : {&c.h1, &c.h2, &c.h3})
            handremoveall(skat, *h);
        ASSERT_EQ(skat.anz, 2) << c.what;
        Deal(c.game, 1, c.h1, c.h2, c.h3, skat);
        for (int n = 0; n < 30; ++n)
            EXPECT_TRUE(ksame(skatki::spielta(1), c.lead)) << c.what;
    }
}

// Late in a game, a seat following the trick: the hands hold the cards not yet played.
TEST_F(SkatPlay, TheFollowingSeatPlaysByItsRules) {
    struct Case {
        const char* what;
        int game, declarer, leader;
        THand trick, h1, h2, h3;
        int seat;
        TKarte card;
    } cases[] = {
        {"a defender gives its partner's winning Sau its Zehn", sgGrand, 1, 1, H({K(rkSeven, Pi), K(A, Pi)}),
         H({K(J, Kr), K(A, He)}), H({K(rkSeven, He), K(rkEight, He)}), H({K(rkEight, Pi), K(Z, Pi), K(rkNine, He)}), 3,
         K(Z, Pi)},
        {"the declarer takes the König and Dame with its Sau", sgGrand, 1, 2, H({K(Kg, He), K(Q, He)}),
         H({K(rkSeven, He), K(A, He), K(J, Kr)}), H({K(rkEight, Pi), K(rkNine, Pi)}), H({K(Z, Pi), K(rkSeven, Pi)}), 1,
         K(A, He)},
        {"the Null declarer stays below the Zehn with its Neun", sgNull, 1, 2, H({K(rkEight, Kr), K(Z, Kr)}),
         H({K(J, Kr), K(rkNine, Kr), K(A, Kr)}), H({K(rkSeven, He), K(rkEight, He)}), H({K(rkNine, He), K(Z, He)}), 1,
         K(rkNine, Kr)},
    };
    SetCharacters(0, 0, 0);
    for (const Case& c : cases) {
        SkatSt() = SkatState();
        Deal(c.game, c.declarer, c.h1, c.h2, c.h3, H({}));
        SkatSt().game.hand = 1;
        SkatSt().play.leader = c.leader;
        SkatTrickSeq = c.trick;
        for (int n = 0; n < 20; ++n)
            EXPECT_TRUE(ksame(skatki::spielta(c.seat), c.card)) << c.what;
    }
}

TEST_F(SkatPlay, NeighboursFollowTheGamesOrder) {
    struct Case {
        int game;
        TKarte card, higher, lower;
    } cases[] = {
        {sgHerz, K(J, Ka), K(J, He), K(A, He)},  // the Unter lead into the trump suit
        {sgHerz, K(rkSeven, He), K(rkEight, He), TKarte()},
        {sgKreuz, K(Kg, He), K(Z, He), K(Q, He)},  // a plain suit: König below Zehn
        {sgGrand, K(A, Pi), TKarte(), K(Z, Pi)},
        {sgNull, K(Z, Kr), K(J, Kr), K(rkNine, Kr)},  // Null: the Zehn between Neun and Unter
        {sgNull, K(J, Kr), K(Q, Kr), K(Z, Kr)},
        {sgGrand, K(J, Kr), TKarte(), K(J, Pi)},
        {sgGrand, K(J, Ka), K(J, He), TKarte()},  // no trump below the Karo-Unter in Grand
    };
    for (const Case& c : cases) {
        SetGame(c.game);
        EXPECT_TRUE(ksame(skatki::skatnexthigher(c.card), c.higher)) << c.game << " " << int(c.card.rank);
        EXPECT_TRUE(ksame(skatki::skatnextlower(c.card), c.lower)) << c.game << " " << int(c.card.rank);
    }
}

TEST_F(SkatPlay, AChoiceThatIsNotPlayableIsLoggedAndTheBestPlayableCardIsPlayed) {
    SetGame(sgGrand);
    const THand playable = H({K(rkNine, He), K(A, He)});
    const TKarte played = skatki::skatcheckedchoice(K(A, Pi), playable, K(A, He));
    EXPECT_TRUE(ksame(played, K(A, He)));
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "FALSCHE KARTE GESPIELT!"), 1);
    EXPECT_TRUE(ksame(skatki::skatcheckedchoice(K(rkNine, He), playable, K(A, He)), K(rkNine, He)));
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "FALSCHE KARTE GESPIELT!"), 1);
}

// Whole games of every kind with the computer player on every seat and characters drawn from the
// three levels: each card it chooses is one the seat may play, and no choice is ever refused.
TEST_F(SkatPlay, EveryChoiceInRandomGamesOfEveryKindIsAPlayableCard) {
    const int characters[4][3] = {{0, 0, 0}, {20, 30, 40}, {50, 15, 20}, {80, 6, 5}};  // krafe, wafe, wahrs
    struct Kind {
        int type;
        uint8_t level;
    } kinds[] = {{sgKreuz, slNormal}, {sgHerz, slSchneiderAngesagt},
                 {sgKaro, slOffen},   {sgGrand, slNormal},
                 {sgGrand, slOffen},  {sgNull, slNormal},
                 {sgNull, slOffen},   {sgRamsch, slNormal}};
    RandSeed(64);
    int decisions = 0;
    for (int game = 0; game < 2000; ++game) {
        const Kind kind = kinds[game % 8];
        SkatSt() = SkatState();
        for (int s = 1; s <= 3; ++s) {
            const int* ch = characters[Random(4)];
            std::fill(std::begin(cg.gs.setup[s].values), std::end(cg.gs.setup[s].values), 0);
            cg.gs.setup[s].values[chKrafe] = ch[0];
            cg.gs.setup[s].values[chWafe] = ch[1];
            cg.gs.setup[s].values[chWahrS] = ch[2];
        }
        THand deck = Deck();
        handshuffle(deck);
        THand hands[3], skat;
        for (int i = 1; i <= 32; ++i)
            handaddk(i <= 30 ? hands[(i - 1) / 10] : skat, deck.k(i));
        const int declarer = kind.type == sgRamsch ? 0 : 1 + Random(3);
        Deal(kind.type, declarer, hands[0], hands[1], hands[2], skat);
        SkatSt().game.level = kind.level;
        SkatSt().game.winningBid = 18 + Random(40);
        SkatSt().game.hand = static_cast<uint8_t>(Random(2));
        SkatSt().game.skatShown = static_cast<uint8_t>(Random(4) == 0);
        int leader = 1 + Random(3);
        for (int trick = 1; trick <= 10; ++trick) {
            handclear(SkatTrickSeq);
            int seat = leader;
            for (int k = 0; k < 3; ++k) {
                const THand playable = skatplayable(TablePile(seat).hand);
                const TKarte c = skatki::spielta(seat);
                ++decisions;
                ASSERT_TRUE(handhask(playable, c)) << "game " << game << " trick " << trick << " seat " << seat;
                skatki::skatnoteplayed(seat, c);
                handremovefirst(TablePile(seat).hand, c);
                handaddk(SkatTrickSeq, c);
                seat = skatnextseat(seat);
            }
            int winner = leader, best = 1;
            for (int k = 2; k <= 3; ++k)
                if (kartebeats(SkatTrickSeq.k(k), SkatTrickSeq.k(best))) {
                    best = k;
                    winner = (leader + k - 2) % 3 + 1;
                }
            handappendall(winner == declarer ? SkatDeclarerTricks : SkatDefenderTricks, SkatTrickSeq);
            handappendall(SkatPlayed, SkatTrickSeq);
            leader = winner;
        }
    }
    EXPECT_EQ(decisions, 2000 * 30);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "FALSCHE KARTE GESPIELT!"), 0);
    EXPECT_EQ(errors.size(), 0u);
}

}  // namespace
