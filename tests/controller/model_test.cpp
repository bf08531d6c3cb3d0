/*
 * Checks small pieces of the controller's global state without a fixture: game variants and names,
 * one-based arrays with range checks, voice numbers and pile copies. No set-up code runs between
 * tests, so those that use cg or GameNames() reset them first; the pile test works on local
 * objects.
 */
#include <gtest/gtest.h>

#include "core/controller.h"

TEST(ControllerModel, PlayedAsMapsOnlyTheThreeVariants) {
    for (int t = 0; t < kGameTypes; ++t) {
        const int expected = t == 10 ? 7 : t == 11 ? 9 : t == 14 ? 3 : t;
        EXPECT_EQ(PlayedAsType(t), expected) << t;
    }
}

TEST(ControllerModel, NameTablesHoldCodesAndInternalNames) {
    GameNames().Reset();
    EXPECT_EQ(GameNames().code[10], "66_");
    EXPECT_EQ(GameNames().code[4], "can");
    EXPECT_EQ(GameNames().internal[14], "ginrummy");
    EXPECT_EQ(GameNames().code[18], "");
    EXPECT_EQ(GameTypeByInternalName("oldmaid"), 17);
    EXPECT_EQ(GameTypeByInternalName("nosuchgame"), -1);
}

TEST(ControllerModel, OneBasedRecordsAreChecked) {
    cg.Reset();
    EXPECT_NO_THROW(cg.seatNames[6] = "x");
    EXPECT_THROW(cg.seatNames[0], ERangeError);
    EXPECT_THROW(cg.gs.totals[7], ERangeError);
    EXPECT_NO_THROW(cg.piles[0].k(166));
    EXPECT_THROW(cg.piles[21], ERangeError);
    EXPECT_THROW(GameEntries(18), ERangeError);
}

TEST(ControllerModel, VoicesOutsideTheRangeBecomeFour) {
    cg.Reset();
    cg.SetVoice(3, 6);
    EXPECT_EQ(cg.voices[3], 6);
    // An out-of-range voice does not leave the old 6 in place; it is replaced by 4.
    cg.SetVoice(3, 7);
    EXPECT_EQ(cg.voices[3], 4);
    cg.SetVoice(8, 0);
    EXPECT_EQ(cg.voices[8], 4);
}

TEST(ControllerModel, PileCopiesCarryCardsCountAndNumberOnly) {
    TSpieler pile;
    pile.anzahl = 2;
    pile.nummer = 11;
    pile.karten[0].karte = makek(rkAce, suHearts);
    pile.karten[1].karte = makek(rkTwo, suClubs);
    pile.karten[1].kartenid = 77;
    TPileRecord rec;
    CopyPileToRecord(rec, pile);
    EXPECT_EQ(rec.anzahl, 2);
    EXPECT_EQ(rec.nummer, 11);
    EXPECT_EQ(rec.k(1), makek(rkAce, suHearts));
    rec.k(2) = makek(rkKing, suSpades);
    CopyRecordToPile(pile, rec);
    // Index 1 of karten is card 2 of the record. The copy back changes the card and leaves
    // kartenid at 77.
    EXPECT_EQ(pile.karten[1].karte, makek(rkKing, suSpades));
    EXPECT_EQ(pile.karten[1].kartenid, 77);
}
