/*
 * Tests the hand records in their three sizes (166, 64 and 25 cards): adding, removing, finding,
 * converting, shuffling and storing as bytes. Two rules run through the tests. Positions count
 * from 1 while the cards array counts from 0, and an operation that would pass a limit reports a
 * notice instead of writing outside its record. The mark hi tells equal cards apart; some
 * operations compare it and others ignore it, and the tests pin down which. Fixed random seeds
 * make the shuffle and storage tests repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/pile.h"
#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "platform/encoding.h"
#include "tests/cards/cardtest.h"
#include "tests/support/fakes.h"

namespace {

class Hands : public CardTest {};

// Fills a hand to its limit of 166. Rank and suit pairs repeat every 28 cards, so the running mark
// in hi is what makes each card unique.
THand FullHand() {
    THand h;
    for (int i = 1; i <= kHandSize; ++i)
        handaddk(h, K(1 + i % 14, 1 + i % 4, i));
    return h;
}

TEST_F(Hands, CardWordLayout) {
    const TKarte c = K(rkAce, suHearts, 0x1234);
    // The mark takes the upper 16 bits, the suit the next 8 and the rank the lowest 8: 0x1234, 03
    // and 08.
    EXPECT_EQ(kword(c), 0x12340308u);
    EXPECT_EQ(kfromword(0x12340308u), c);
    EXPECT_EQ(makek(rkTen, suSpades), K(rkTen, suSpades, 0));
    EXPECT_EQ(kfrom16(TKarte16{rkKing, suClubs}), K(rkKing, suClubs));
    // Valid ranks are 1 to 15 and valid suits 1 to 4; the blank card with its zeros is therefore
    // not valid.
    EXPECT_TRUE(kvalid(K(15, 4)));
    EXPECT_FALSE(kvalid(K(16, 4)));
    EXPECT_FALSE(kvalid(K(1, 5)));
    EXPECT_FALSE(kvalid(K(0, 1)));
}

TEST_F(Hands, FullRecordsDropTheCardOnce) {
    THand h = FullHand();
    const auto before = Bytes(h);
    handaddk(h, K(rkAce, suClubs));
    EXPECT_EQ(h.anz, 166);
    // Comparing the stored bytes covers the fields besides the cards as well.
    EXPECT_EQ(Bytes(h), before);

    THand64 h64;
    for (int i = 1; i <= 64; ++i)
        handaddk64(h64, K(rkSeven, 1, i));
    handaddk64(h64, K(rkAce, 1, 65));
    EXPECT_EQ(h64.anz, 64);
    EXPECT_EQ(h64.cards[63], K(rkSeven, 1, 64));

    THand25 h25;
    for (int i = 1; i <= 25; ++i)
        handaddk25(h25, K(rkSeven, 2));
    handaddk25s(h25, TKarte16{rkAce, 3});
    EXPECT_EQ(h25.anz, 25);
    EXPECT_EQ(h25.cards[24], (TKarte16{rkSeven, 2}));

    // One notice per refused card, with the same text for all three record sizes.
    ASSERT_EQ(Notices().size(), 3u);
    for (const auto& n : Notices())
        EXPECT_EQ(n, plat::W1252("ACHTUNG! handaddk: Fehler bei Bereichsüberprüfung"));
}

TEST_F(Hands, OverflowGoesToTheProtocolLog) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    RecordingMessageSink sink;
    THand h = FullHand();
    handaddk(h, K(rkAce, suClubs));
    // The same notice reaches both the log file and the hook, but must not open a message box that
    // would hold up the game.
    EXPECT_NE(folder.Read("proto3.txt").find(HandOverflowText()), std::string::npos);
    EXPECT_TRUE(sink.shown.empty());  // no modal box
    EXPECT_EQ(Notices().size(), 1u);
}

// Operations given a position or a size beyond their limits: each is refused with a notice and
// leaves every byte of its records as it was.
struct LimitCase {
    const char* name;
    std::function<void()> run;
};

TEST_F(Hands, LimitsAreRefusedWithoutTouchingTheRecord) {
    THand h = HandOf({K(1, 1, 1), K(2, 2, 2), K(3, 3, 3)});
    // Non-zero values outside the card list make a stray write there visible in the byte
    // comparison.
    h.owner = 5;
    h.gameBytes[0] = 0xAB;
    THand full = FullHand();
    THand64 h64;
    handaddk64(h64, K(4, 4, 1));
    THand25 h25;
    handaddk25(h25, K(5, 1));
    // Starts with values that are not blank, so the checks at the end prove that a refused removal
    // returns a blank card.
    TKarte got = K(9, 9, 9);
    TKarte16 got16{9, 9};
    // With three cards in h, a removal may name positions 1 to 3 and an insertion 1 to 4, the last
    // meaning append. So 4 is refused for one and 5 for the other. h64 and h25 hold one card each,
    // which puts 2 past their end.
    const LimitCase cases[] = {
        {"handdelat 0", [&] { got = handdelat(h, 0); }},
        {"handdelat anz+1", [&] { got = handdelat(h, 4); }},
        {"handdelat 167", [&] { got = handdelat(h, 167); }},
        {"handdelat64 2", [&] { got = handdelat64(h64, 2); }},
        {"handdelat64 -1", [&] { got = handdelat64(h64, -1); }},
        {"handdelat25 2", [&] { got16 = handdelat25(h25, 2); }},
        {"handinsertk 0", [&] { handinsertk(h, K(8, 1), 0); }},
        {"handinsertk anz+2", [&] { handinsertk(h, K(8, 1), 5); }},
        {"handinsertk full", [&] { handinsertk(full, K(8, 1), 1); }},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All four records are captured in each case, so damage to a neighbouring record shows up
        // too.
        const auto b = Bytes(h), bf = Bytes(full), b64 = Bytes(h64), b25 = Bytes(h25);
        Notices().clear();
        c.run();
        EXPECT_EQ(Notices().size(), 1u);
        EXPECT_EQ(Bytes(h), b);
        EXPECT_EQ(Bytes(full), bf);
        EXPECT_EQ(Bytes(h64), b64);
        EXPECT_EQ(Bytes(h25), b25);
    }
    EXPECT_EQ(got, TKarte{});
    EXPECT_EQ(got16, TKarte16{});
}

TEST_F(Hands, ConvertersAndConcatKeepWhatFits) {
    THand64 a, b;
    for (int i = 1; i <= 40; ++i)
        handaddk64(a, K(1, 1, i));
    for (int i = 1; i <= 40; ++i)
        handaddk64(b, K(2, 2, i));
    a.spare = 0x5A;
    // Of b's 40 cards only 64 - 40 = 24 fit. They land at indexes 40 to 63, the rest is dropped
    // with one notice for the whole call, and the spare byte of a is kept.
    handconcat64(a, b);
    EXPECT_EQ(a.anz, 64);
    EXPECT_EQ(a.cards[40], K(2, 2, 1));
    EXPECT_EQ(a.cards[63], K(2, 2, 24));
    EXPECT_EQ(a.spare, 0x5A);
    EXPECT_EQ(Notices().size(), 1u);

    THand big = FullHand();
    big.owner = 3;
    THand64 r64;
    // Shortening 166 cards to 64 and then to 25 keeps the first ones and the owner where checked.
    // Each conversion adds one notice, which makes three with the one above.
    handto64(big, r64);
    EXPECT_EQ(r64.anz, 64);
    EXPECT_EQ(r64.owner, 3);
    EXPECT_EQ(r64.cards[63], big.cards[63]);
    THand25 r25;
    handto25(big, r25);
    EXPECT_EQ(r25.anz, 25);
    EXPECT_EQ(r25.cards[24], kto16(big.cards[24]));
    EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(Hands, ConcatWithItselfDoublesTheHand) {
    THand64 a;
    handaddk64(a, K(1, 1, 1));
    handaddk64(a, K(2, 1, 2));
    // Source and target are the same record. The old count has to bound the copy, because a loop
    // following the growing count would run on until the record is full.
    handconcat64(a, a);
    EXPECT_EQ(CardsOf(a), (std::vector<TKarte>{K(1, 1, 1), K(2, 1, 2), K(1, 1, 1), K(2, 1, 2)}));
}

TEST_F(Hands, ConvertersCarryTheOwnerAndNumberTheCompactForm) {
    THand h = HandOf({K(rkAce, 1, 7), K(rkTen, 2, 9)});
    h.owner = 4;
    THand64 h64;
    handto64(h, h64);
    THand back;
    handfrom64(h64, back);
    EXPECT_EQ(CardsOf(back), CardsOf(h));
    EXPECT_EQ(back.owner, 4);

    THand25 h25;
    // The 25-card form stores no marks, so 7 and 9 are lost here and handfrom25 numbers the cards
    // 1 and 2 by position. The 64-card form above brings the marks back unchanged.
    handto25(h, h25);
    EXPECT_EQ(h25.owner, 4);
    handfrom25(h25, back);
    EXPECT_EQ(CardsOf(back), (std::vector<TKarte>{K(rkAce, 1, 1), K(rkTen, 2, 2)}));
    EXPECT_TRUE(Notices().empty());
}

TEST_F(Hands, RemoveEveryCopyOrTheFirst) {
    const THand start = HandOf({K(rkAce, 1, 1), K(rkTwo, 2, 2), K(rkAce, 1, 3), K(rkAce, 1, 4)});
    THand h = start;
    // Removal goes by rank and suit and ignores the mark, so all three aces go.
    handremovek(h, K(rkAce, 1));
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(rkTwo, 2, 2)}));
    h = start;
    // Asks for the ace marked 4, yet the first ace, marked 1, is the one removed.
    handremovefirst(h, K(rkAce, 1, 4));
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(rkTwo, 2, 2), K(rkAce, 1, 3), K(rkAce, 1, 4)}));
    h = start;
    handremovefirst(h, K(rkKing, 1));
    EXPECT_EQ(CardsOf(h), CardsOf(start));
    h = start;
    handremoverank(h, rkTwo);
    EXPECT_EQ(h.anz, 3);
}

TEST_F(Hands, RemoveAllAndSubtractWithThemselves) {
    THand h = HandOf({K(1, 1), K(2, 2), K(1, 1)});
    THand g = HandOf({K(1, 1)});
    THand x = h;
    // handsubtract takes out one copy per card listed in g, handremoveall every copy.
    handsubtract(x, g);
    EXPECT_EQ(CardsOf(x), (std::vector<TKarte>{K(2, 2), K(1, 1)}));
    x = h;
    handremoveall(x, g);
    EXPECT_EQ(CardsOf(x), (std::vector<TKarte>{K(2, 2)}));
    x = h;
    // The hand is also its own list of cards to remove, and that list shrinks during the work.
    // Both functions must still end with an empty hand.
    handremoveall(x, x);
    EXPECT_EQ(x.anz, 0);
    x = h;
    handsubtract(x, x);
    EXPECT_EQ(x.anz, 0);
}

TEST_F(Hands, AppendMergeAndSetOne) {
    THand h = HandOf({K(1, 1), K(2, 2)});
    handappendall(h, h);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(1, 1), K(2, 2), K(1, 1), K(2, 2)}));
    THand a = HandOf({K(3, 3)}), b = HandOf({K(4, 4), K(5, 4)}), r;
    handmerge(a, b, r);
    EXPECT_EQ(CardsOf(r), (std::vector<TKarte>{K(3, 3), K(4, 4), K(5, 4)}));
    // The result is also the second input, so b's old cards must survive until a's card has been
    // put in front of them.
    handmerge(a, b, b);
    EXPECT_EQ(CardsOf(b), (std::vector<TKarte>{K(3, 3), K(4, 4), K(5, 4)}));
    handsetone(K(6, 1), r);
    EXPECT_EQ(CardsOf(r), (std::vector<TKarte>{K(6, 1)}));
}

TEST_F(Hands, FindPrefersTheExactCopy) {
    const THand h = HandOf({K(rkAce, 1, 1), K(rkAce, 1, 2), K(rkTen, 2, 3), K(rkAce, 1, 4)});
    struct Case {
        TKarte card;
        int expected;
    } cases[] = {
        {K(rkAce, 1, 9), 4},  // no copy with that number: the last copy
        {K(rkAce, 1, 2), 2},  // the numbered copy, though others follow it
        {K(rkAce, 1, 4), 4},
        {K(rkAce, 2, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handfindk(h, c.card), c.expected);
    // Ignores the mark 1 and returns the last ace. Positions count from 1, which leaves 0 free to
    // mean not found.
    EXPECT_EQ(handfindklast(h, K(rkAce, 1, 1)), 4);
    EXPECT_EQ(handfindrank(h, rkAce), 4);
    EXPECT_EQ(handfindrank(h, rkKing), 0);
    // handhask looks at rank and suit only; handhaskexact wants the mark as well.
    EXPECT_TRUE(handhask(h, K(rkTen, 2, 77)));
    EXPECT_FALSE(handhaskexact(h, K(rkTen, 2, 77)));
    EXPECT_TRUE(handhaskexact(h, K(rkTen, 2, 3)));
    EXPECT_EQ(handcountk(h, K(rkAce, 1)), 3);
    EXPECT_EQ(handcountk2(h, K(rkTen, 2)), 1);
    EXPECT_EQ(handcountrank(h, rkAce), 3);
    THand64 h64;
    handto64(h, h64);
    EXPECT_EQ(handfindk64(h64, K(rkAce, 1, 2)), 2);
    EXPECT_TRUE(handhasrank64(h64, rkTen));
    EXPECT_EQ(handcountrank64val(h64, rkAce), 3);
}

TEST_F(Hands, FindWithAPreferredNumber) {
    const THand h = HandOf({K(rkAce, 1, 5), K(rkAce, 1, 7), K(rkAce, 1, 2)});
    // Only the mark of the third argument matters, not its king of hearts: the ace marked 7 is at
    // position 2. The search tries the preferred mark, then the card's own, then settles for the
    // last copy, and gives 0 if the card itself is absent.
    EXPECT_EQ(handfindkpref(h, K(rkAce, 1, 5), K(rkKing, 3, 7)), 2);  // preferred beats own
    EXPECT_EQ(handfindkpref(h, K(rkAce, 1, 5), K(rkKing, 3, 9)), 1);  // own number
    EXPECT_EQ(handfindkpref(h, K(rkAce, 1, 8), K(rkKing, 3, 9)), 3);  // last copy
    EXPECT_EQ(handfindkpref(h, K(rkTen, 1, 5), K(rkTen, 1, 5)), 0);
}

TEST_F(Hands, NumberingAgainstASource) {
    const THand source = HandOf({K(rkTen, 1), K(rkAce, 2), K(rkAce, 2), K(rkKing, 3)});
    THand dest = HandOf({K(rkAce, 2), K(rkAce, 2), K(rkQueen, 4, 33)});
    xassignfromto(source, dest);
    // The two aces take the source positions 2 and 3 as marks. Either may get either number, but
    // not both the same, so that each stands for its own source card.
    EXPECT_EQ(dest.cards[0].hi + dest.cards[1].hi, 2 + 3);
    EXPECT_NE(dest.cards[0].hi, dest.cards[1].hi);
    EXPECT_EQ(dest.cards[2].hi, 33);  // missing: left as it was, and reported
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0], "ACHTUNG! xassignfromto: hdst.k nicht in hsrc.k enthalten");
    EXPECT_EQ(source.cards[1].rank, rkAce);
}

TEST_F(Hands, InsertAtTheEndsAndRenumber) {
    THand h = HandOf({K(1, 1), K(2, 1)});
    THand added = h;
    handaddk(added, K(3, 1));
    THand ins = h;
    handinsertk(ins, K(3, 1), 3);
    // Inserting at anz + 1 must give the same bytes as appending.
    EXPECT_EQ(Bytes(ins), Bytes(added));
    handinsertk(h, K(3, 1), 1);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(3, 1), K(1, 1), K(2, 1)}));
    handrenumber(h);
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(3, 1, 1), K(1, 1, 2), K(2, 1, 3)}));
    EXPECT_EQ(handdelat(h, 2), K(1, 1, 2));
    // Removing a card leaves the other marks alone, so a gap (1, 3) remains until handrenumber is
    // called again.
    EXPECT_EQ(CardsOf(h), (std::vector<TKarte>{K(3, 1, 1), K(2, 1, 3)}));
}

TEST_F(Hands, DrawFromAnEmptyHand) {
    THand h;
    // Drawing from an empty hand is an ordinary case: it gives a blank card without a notice,
    // unlike handdelat with a position outside the hand.
    EXPECT_EQ(handdrawrandom(h), TKarte{});
    EXPECT_EQ(h.anz, 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(Hands, ClearKeepsTheSeatBytesOnlyInZurizud) {
    THand h = HandOf({K(1, 1)});
    std::memset(h.seatBytes, 7, sizeof h.seatBytes);
    std::memset(h.seatTriples, 8, sizeof h.seatTriples);
    // Game type 4 keeps the seat bytes and triples through handclear; under type 1 they are zeroed
    // along with the cards' count.
    CardRules().GameType = [] { return 4; };
    THand z = h;
    handclear(z);
    EXPECT_EQ(z.anz, 0);
    EXPECT_EQ(z.seatBytes[5], 7);
    EXPECT_EQ(z.seatTriples[5][2], 8);
    CardRules().GameType = [] { return 1; };
    handclear(h);
    for (uint8_t b : h.seatBytes)
        EXPECT_EQ(b, 0);
    for (auto& t : h.seatTriples)
        for (uint8_t b : t)
            EXPECT_EQ(b, 0);
}

TEST_F(Hands, ResetClearsTheFirstTenCardsButKeepsTheirNumbers) {
    THand h;
    // Twelve cards reach past the ten that handreset blanks, so the limit shows: the tenth loses
    // rank and suit but keeps its mark, and the eleventh is untouched although the count is 0.
    for (int i = 1; i <= 12; ++i)
        handaddk(h, K(3, 2, i));
    handreset(h);
    EXPECT_EQ(h.anz, 0);
    EXPECT_EQ(h.cards[9], K(0, 0, 10));
    EXPECT_EQ(h.cards[10], K(3, 2, 11));
}

TEST_F(Hands, SyncWithThePileNumbersEveryCard) {
    TSpieler pile;
    pile.nummer = 11;
    pile.anzahl = 3;
    pile.slot(1).karte = K(rkAce, 1, 40);
    pile.slot(2).karte = K(rkTen, 2, 0);
    pile.slot(3).karte = K(rkAce, 1, 7);
    pile.slot(3).kartenid = 555;
    // The pile's cards go to its hand record and back. On return the marks 40, 0 and 7 have become
    // the positions 1, 2 and 3, while the card id stays with its slot.
    handsyncfromcards(pile);
    EXPECT_EQ(pile.info.nummer, 11);
    handsynctocards(pile);
    EXPECT_EQ(pile.anzahl, 3);
    EXPECT_EQ(pile.slot(1).karte, K(rkAce, 1, 1));
    EXPECT_EQ(pile.slot(2).karte, K(rkTen, 2, 2));
    EXPECT_EQ(pile.slot(3).karte, K(rkAce, 1, 3));
    EXPECT_EQ(pile.slot(3).kartenid, 555);
    EXPECT_THROW(pile.slot(167), ERangeError);
}

// The shuffle must give every arrangement the same chance. Over many shuffles of eight cards,
// the count of each card at each position is tested against the uniform expectation; the old
// draw that gave the last remaining card 0.9 of a share fails this by far.
TEST_F(Hands, ShuffleIsUniform) {
    SeedRandom(4711);
    constexpr int kCards = 8, kRuns = 80000;
    THand start;
    for (int i = 1; i <= kCards; ++i)
        handaddk(start, K(i, 1, i));
    int counts[kCards][kCards] = {};
    for (int run = 0; run < kRuns; ++run) {
        THand h = start;
        handshuffle(h);
        ASSERT_EQ(h.anz, kCards);
        // The marks 1 to 8 name the cards, so counts holds, per card and position, how often the
        // two met.
        for (int pos = 0; pos < kCards; ++pos)
            ++counts[h.cards[pos].hi - 1][pos];
    }
    // 80000 runs over 8 positions make 10000 expected hits per cell. The 49 degrees of freedom
    // below are 7 * 7, since each row and each column has a fixed sum.
    const double expected = double(kRuns) / kCards;
    double chi2 = 0;
    for (auto& row : counts)
        for (int c : row)
            chi2 += (c - expected) * (c - expected) / expected;
    // 49 degrees of freedom; 85.4 is the 0.999 quantile.
    EXPECT_LT(chi2, 85.4);
}

TEST_F(Hands, DrawRandomIsUniform) {
    SeedRandom(99);
    constexpr int kCards = 10, kRuns = 100000;
    THand start;
    for (int i = 1; i <= kCards; ++i)
        handaddk(start, K(1, 1, i));
    int counts[kCards] = {};
    for (int run = 0; run < kRuns; ++run) {
        THand h = start;
        // The cards share rank and suit, so only the mark tells which one was drawn.
        ++counts[handdrawrandom(h).hi - 1];
        ASSERT_EQ(h.anz, kCards - 1);
    }
    const double expected = double(kRuns) / kCards;
    double chi2 = 0;
    for (int c : counts)
        chi2 += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi2, 27.9);  // 9 degrees of freedom, 0.999 quantile
}

TEST_F(Hands, ShuffleKeepsTheCardsAndTheRecord) {
    SeedRandom(1);
    THand h = FullHand();
    h.owner = 2;
    h.gameBytes2[3] = 9;
    THand s = h;
    handshuffle(s);
    EXPECT_EQ(s.anz, h.anz);
    EXPECT_EQ(s.owner, 2);
    EXPECT_EQ(s.gameBytes2[3], 9);
    auto a = CardsOf(h), b = CardsOf(s);
    // Compares the whole card word with its mark, so after sorting, the lists match only if the
    // very same cards are present.
    auto less = [](TKarte x, TKarte y) { return kword(x) < kword(y); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    EXPECT_EQ(a, b);
}

// --- Stored forms -------------------------------------------------------------------------------
std::vector<uint8_t> RandomBlock(size_t size) {
    std::vector<uint8_t> b(size);
    for (auto& x : b)
        x = static_cast<uint8_t>(Random(256));
    return b;
}

TEST_F(Hands, StoredHandsRoundTripByteForByte) {
    SeedRandom(7);
    for (int round = 0; round < 20; ++round) {
        auto block = RandomBlock(kHandBytes);
        // The block is random except for the card count, which must be 0 to 166 or ReadHand
        // refuses it. The count follows the 166 * 4 = 664 card bytes, low byte first.
        block[664] = static_cast<uint8_t>(Random(167));
        block[665] = 0;
        THand h;
        ASSERT_TRUE(ReadHand(block.data(), block.size(), h));
        EXPECT_EQ(Bytes(h), block);

        auto b64 = RandomBlock(kHand64Bytes);
        b64[256] = static_cast<uint8_t>(Random(65));
        b64[257] = 0;
        THand64 h64;
        ASSERT_TRUE(ReadHand64(b64.data(), b64.size(), h64));
        EXPECT_EQ(Bytes(h64), b64);

        auto b25 = RandomBlock(kHand25Bytes);
        // The compact form has 25 cards of two bytes and then a count of a single byte.
        b25[50] = static_cast<uint8_t>(Random(26));
        THand25 h25;
        ASSERT_TRUE(ReadHand25(b25.data(), b25.size(), h25));
        EXPECT_EQ(Bytes(h25), b25);
    }
}

// Pins the stored layout byte by byte, since a changed offset would make records written earlier
// unreadable. Words are stored low byte first, so the mark 0x0102 appears as 02, 01.
TEST_F(Hands, StoredHandOffsets) {
    THand h = HandOf({K(rkAce, suHearts, 0x0102)});
    h.owner = 6;
    h.seatBytes[0] = 0x11;
    h.seatTriples[5][2] = 0x22;
    h.gameBytes[0] = 0x33;
    h.gameBytes2[14] = 0x44;
    const auto b = Bytes(h);
    EXPECT_EQ(b[0], rkAce);
    EXPECT_EQ(b[1], suHearts);
    EXPECT_EQ(b[2], 0x02);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[664], 1);
    EXPECT_EQ(b[665], 0);
    EXPECT_EQ(b[666], 0x33);
    EXPECT_EQ(b[754], 6);
    EXPECT_EQ(b[769], 0x44);
    EXPECT_EQ(b[770], 0x11);
    // Triple 5, byte 2 is 5 * 3 + 2 = 17 bytes into the triples, which therefore start at 776,
    // right after the six seat bytes from 770.
    EXPECT_EQ(b[793], 0x22);

    THand64 h64;
    handaddk64(h64, K(rkTwo, suClubs, 3));
    h64.owner = 2;
    const auto b64 = Bytes(h64);
    EXPECT_EQ(b64[0], rkTwo);
    EXPECT_EQ(b64[2], 3);
    EXPECT_EQ(b64[256], 1);
    EXPECT_EQ(b64[258], 2);

    THand25 h25;
    // The mark 99 has no place in this form; only rank and suit are written.
    handaddk25(h25, K(rkKing, suDiamonds, 99));
    h25.owner = 3;
    const auto b25 = Bytes(h25);
    EXPECT_EQ(b25[0], rkKing);
    EXPECT_EQ(b25[1], suDiamonds);
    EXPECT_EQ(b25[50], 1);
    EXPECT_EQ(b25[51], 3);
}

TEST_F(Hands, BadStoredHandsAreRefused) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    const THand keep = HandOf({K(1, 1, 1)});
    THand h = keep;
    auto block = Bytes(HandOf({K(2, 2)}));
    // One byte short is enough to refuse the block.
    EXPECT_FALSE(ReadHand(block.data(), block.size() - 1, h));
    block[664] = 167;
    EXPECT_FALSE(ReadHand(block.data(), block.size(), h));
    block[664] = 0xFF;
    // The count is read as a signed 16-bit number, so FF FF is -1 and must fail the lower bound.
    block[665] = 0xFF;  // -1
    EXPECT_FALSE(ReadHand(block.data(), block.size(), h));
    // After three refusals the target hand still holds its old card: a refused read changes
    // nothing.
    EXPECT_EQ(Bytes(h), Bytes(keep));

    THand64 h64;
    auto b64 = Bytes(h64);
    b64[256] = 65;
    EXPECT_FALSE(ReadHand64(b64.data(), b64.size(), h64));
    EXPECT_EQ(h64.anz, 0);
    THand25 h25;
    auto b25 = Bytes(h25);
    b25[50] = 26;
    EXPECT_FALSE(ReadHand25(b25.data(), b25.size(), h25));
    EXPECT_FALSE(ReadHand25(nullptr, 0, h25));
    EXPECT_NE(folder.Read("proto3.txt").find("refused"), std::string::npos);
}

}  // namespace
