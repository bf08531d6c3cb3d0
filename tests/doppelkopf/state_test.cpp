/*
 * Tests the save record of the Doppelkopf state: encoding it to bytes, decoding it with range
 * checks, and saving and loading through the game's entries. Sample supplies a filled state, which
 * the tests encode, sometimes damage at a computed offset, and decode again. A refused record must
 * give a reason and leave the target state as it was. The offsets repeat the layout of the record,
 * so moving or resizing a field means changing them too.
 */
#include "core/savegame.h"
#include "tests/doppelkopf/dktest.h"

namespace {

using namespace dk;
using State = DoppelkopfTest;

// Sets values that mostly differ from one another, so a field that is dropped or swapped shows up.
// They have to stay within the ranges the decoder checks, since several tests expect this record
// to load.
DoppelkopfState Sample() {
    DoppelkopfState s;
    s.options.roundLimit = 12;
    s.options.pointLimit = 50;
    s.options.dealerChoice = 3;
    s.options.soloLeader = 1;
    s.options.secondDulle = true;
    s.options.announce[2] = false;
    s.spielart = dkQueensJacksSolo;
    s.solospieler = 3;
    s.stichnr = 7;
    s.stichpos = 3;
    handaddk(s.stichhand, K(Q, C, 2));
    handaddk(s.stichhand, K(T, H, 3));
    s.stichkarten[2] = K(Q, C, 2);
    s.stichkarten[3] = K(T, H, 3);
    handaddk(s.erlaubthand, K(A, S));
    handaddk(s.erlaubthand, K(N, D));
    for (int v = 0; v <= 4; ++v) {
        // i % 4 == 3 picks columns 3 and 7, the known party and the estimate for seat 3, which is
        // also the soloist.
        for (int i = 1; i <= 8; ++i)
            s.partei_evt[v][i] = i % 4 == 3 ? dkpRe : dkpKontra;
        // Differs from row to row and does not fit in one byte, so mixed-up rows or a cut-off
        // number are noticed.
        s.partei_evt[v][13] = 1234 + v;
        s.partei_evt[v][29] = dkQueensJacksSolo;
        s.parteiflag[v] = static_cast<uint8_t>(v);
    }
    s.seats[0].hochzeitspieler = 2;
    s.seats[0].hochzeitpartner = 4;
    s.seats[0].kartenbeifund = 10;
    s.seats[0].restufe = 3;
    s.seats[0].kontrastufe = 1;
    s.seats[2].fuchs2 = 1;
    s.seats[2].fuchs2von = 1;
    s.seats[4].doppelkopfzahl = 2;
    s.guessRight = 17;
    s.soloStats[dksFleischlosWon] = 4;
    s.phase = 4;
    s.step = 555;
    s.frames = 99;
    s.knowledge.seats[1].voids[5] = 1;
    handaddk(s.knowledge.seats[2].sureCards, K(Q, C));
    s.plans[0].planLevel = 2;
    s.plans[1].chosenSolo = dkQueensSolo;
    s.plans[1].soloistLevel[dkQueensSolo - 1] = 3;
    s.plans[3].defenderLevel[dkFleischlos - 1] = 4;
    // A negative value shows whether the sign survives the bytes.
    s.plans[3].handScore = -3;
    s.plans[3].weakCount = 7;
    return s;
}

TEST_F(State, RoundTripKeepsEveryField) {
    const DoppelkopfState s = Sample();
    const std::vector<uint8_t> bytes = EncodeDoppelkopfState(s);
    ASSERT_EQ(bytes.size(), DoppelkopfStateBytes());
    EXPECT_LE(bytes.size(), gsofs::gameBytes);
    DoppelkopfState back;
    std::string why;
    ASSERT_TRUE(DecodeDoppelkopfState(bytes, back, why)) << why;
    // Encoding again compares all the encoded fields at once. A field that both encoder and
    // decoder leave out would still pass, which is why single values are checked below.
    EXPECT_EQ(EncodeDoppelkopfState(back), bytes);
    EXPECT_EQ(back.spielart, dkQueensJacksSolo);
    EXPECT_EQ(PlainCardsOf(back.stichhand), (std::vector<TKarte>{K(Q, C), K(T, H)}));
    // PlainCardsOf leaves out the seat a card came from, so it is checked here on its own.
    EXPECT_EQ(back.stichhand.k(2).hi, 3);
    EXPECT_EQ(back.partei_evt[4][13], 1238);
    EXPECT_EQ(back.seats[0].restufe, 3);
    EXPECT_EQ(back.seats[4].doppelkopfzahl, 2);
    EXPECT_TRUE(back.options.secondDulle);
    EXPECT_FALSE(back.options.announce[2]);
    EXPECT_EQ(back.knowledge.seats[1].voids[5], 1);
    EXPECT_EQ(PlainCardsOf(back.knowledge.seats[2].sureCards), (std::vector<TKarte>{K(Q, C)}));
    EXPECT_EQ(back.plans[0].planLevel, 2);
    EXPECT_EQ(back.plans[1].chosenSolo, dkQueensSolo);
    EXPECT_EQ(back.plans[1].soloistLevel[dkQueensSolo - 1], 3);
    EXPECT_EQ(back.plans[3].defenderLevel[dkFleischlos - 1], 4);
    EXPECT_EQ(back.plans[3].handScore, -3);
    EXPECT_EQ(back.plans[3].weakCount, 7);
}

// The computer player's block lies at the record's end, in the reserve: an older save with zeros
// there loads without plans, and a plan out of its range is refused.
TEST_F(State, TheComputerPlayersBlockIsCheckedAndZerosMeanNoPlans) {
    const std::vector<uint8_t> good = EncodeDoppelkopfState(Sample());
    // Counts back from the end of the record, so fields added before the block do not move this
    // offset.
    const size_t block = good.size() - kDkAIReserveBytes;
    std::vector<uint8_t> zeros = good;
    std::fill(zeros.begin() + static_cast<std::ptrdiff_t>(block), zeros.end(), uint8_t{0});
    DoppelkopfState out;
    std::string why;
    ASSERT_TRUE(DecodeDoppelkopfState(zeros, out, why)) << why;
    EXPECT_EQ(out.plans[0].planLevel, 0);
    EXPECT_EQ(out.knowledge.seats[2].sureCards.anz, 0);
    // Seat 1's plan follows the four seats' knowledge (6 voids, a count, twelve cards of 2 bytes).
    const size_t plan = block + 4 * (6 + 1 + 2 * 12);
    struct Case {
        size_t at;
        uint8_t value;
        const char* why;
    };
    // Within a plan, byte 4 starts two lists of eight levels, and the chosen solo follows at 4 + 8
    // + 8 = 20. In the block, byte 6 is the first seat's card count, where 13 exceeds the twelve
    // places, and byte 7 begins its first card.
    const Case cases[] = {
        {plan, 6, "planned announcement"},
        {plan + 4, 5, "defender level"},
        {plan + 4 + 8 + 8, 9, "planned solo"},
        {block + 6, 13, "known cards"},
        {block + 7, 2, "impossible known card"},  // a rank below the nine
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        // The sample gives this seat no known cards, so the count is raised to 1 to make the
        // decoder look at the card.
        if (c.at == block + 7)
            bad[block + 6] = 1;
        // A marker that differs from the sample's game kind; finding it afterwards shows that the
        // refused record changed nothing.
        out.spielart = dkFleischlos;
        EXPECT_FALSE(DecodeDoppelkopfState(bad, out, why)) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(out.spielart, dkFleischlos);
    }
}

TEST_F(State, DecoderRefusesBadRecordsAndKeepsTheState) {
    const std::vector<uint8_t> good = EncodeDoppelkopfState(Sample());
    DoppelkopfState out;
    out.spielart = dkFleischlos;
    std::string why;
    // One byte short: the length is checked, and the reason names it.
    EXPECT_FALSE(DecodeDoppelkopfState(std::vector<uint8_t>(good.begin(), good.end() - 1), out, why));
    EXPECT_NE(why.find("bytes instead of"), std::string::npos);
    // The game kind (after the options' 16 + 5 + 5 bytes) set to 9.
    std::vector<uint8_t> bad = good;
    bad[26] = 9;
    EXPECT_FALSE(DecodeDoppelkopfState(bad, out, why));
    EXPECT_NE(why.find("game kind"), std::string::npos);
    // The first party code of row 0 set to 12: each party entry follows the trick cards and the
    // playable cards.
    const size_t partyStart = 26 + 16 + (1 + 4 * 4) + 4 * 4 + (1 + 12 * 4);
    bad = good;
    // Seat 1 is Kontra in the sample, so this stops the test if the offset no longer points at the
    // party rows.
    ASSERT_EQ(bad[partyStart], dkpKontra);
    bad[partyStart] = 12;
    EXPECT_FALSE(DecodeDoppelkopfState(bad, out, why));
    EXPECT_NE(why.find("party code"), std::string::npos);
    EXPECT_EQ(out.spielart, dkFleischlos);
}

TEST_F(State, TheSlotSavesAndLoadsTheRecordAndRebuildsTheTrumps) {
    const TGameEntries& e = GameEntries(gtDoppelkopf);
    ASSERT_TRUE(e.SaveRecord && e.LoadRecord);
    DoppelkopfSt() = Sample();
    const std::vector<uint8_t> bytes = e.SaveRecord();
    // Resets the state, so that the values found after loading can't be left over from the sample.
    DoppelkopfSt() = DoppelkopfState();
    std::string why;
    // With false as second argument the record is only checked; true also takes it over.
    ASSERT_TRUE(e.LoadRecord(bytes, false, why)) << why;
    EXPECT_EQ(DoppelkopfSt().spielart, dkNormal);  // a check changes nothing
    ASSERT_TRUE(e.LoadRecord(bytes, true, why)) << why;
    EXPECT_EQ(DoppelkopfSt().spielart, dkQueensJacksSolo);
    // Sample does not fill trumpfhand, so these four queens and four jacks were worked out from
    // the loaded game kind.
    EXPECT_EQ(DoppelkopfSt().trumpfhand.anz, 8);
    EXPECT_TRUE(istrumpf(K(J, D)));
    // The ten of hearts is trump in a normal game but not in this solo, so trumps of the wrong
    // kind would be noticed.
    EXPECT_FALSE(istrumpf(K(T, H)));
}

}  // namespace
