// What the shell reads from a game's slot: the options dialog's figures, the menu's variant
// buttons, the variant a game's flags play and the opponents' names, each with the games
// registered as the program registers them.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "games/trick/skat.h"
#include "net/netglue.h"
#include "shell/diagcreate.h"
#include "shell/names.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

namespace {

class ShellSlots : public ::testing::Test {
protected:
    ShellSlots() : folder(true), app(false, kCollectionEdition) {
        RegisterGames();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
    }

    TempProgramFolder folder;
    Tglapp app;
};

TEST_F(ShellSlots, OptionsDialogsTakeTheirGamesFigures) {
    struct Case {
        int type;
        const char* firstCount;  // the player count list's first entry; nullptr: no list
        bool levelShown, scoringTab;
    };
    const Case cases[] = {
        {gtMauMau, "2 Spieler", true, false},   {gtCanasta, "2 Spieler", true, true},
        {gtBlackjack, "1 Spieler1", true, false}, {gtHearts, nullptr, true, false},
        {gtGinRummy, nullptr, true, false},     {gtSechsundsechzig, nullptr, true, false},
        {gtWar, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TGameDialogIds& ids = GameDialogs(c.type);
        ASSERT_GT(ids.optionsDialog, 0);
        if (c.firstCount) {
            ASSERT_GT(ids.playerCountList, 0);
            EXPECT_EQ(app.GetListString(ids.optionsDialog, ids.playerCountList, 1), c.firstCount);
        } else {
            EXPECT_EQ(ids.playerCountList, 0);
        }
        // A level list the game has no use for lies below the dialog's foot.
        const TQLXElement* level = app.Element(ids.optionsDialog, ids.levelList);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->y < 480, c.levelShown);
        EXPECT_EQ(ids.tabButtons[3] > 0, c.scoringTab);
    }
}

TEST_F(ShellSlots, PokersVariantButtonsChooseItsLimit) {
    struct Case {
        int offset;  // from Poker's own menu button
        const char* internal;
        int potLimit, splitLimit;
    };
    const Case cases[] = {
        {0, "nlpoker", 0, 0},
        {1, "plpoker", 1, 0},
        {2, "slpoker", 0, 1},
        {3, "nlpoker", 0, 0},  // past the variants: the game itself
    };
    const int button = GameMenuButton(gtPoker);
    ASSERT_GT(button, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        cg.gs.potLimitFlag = 1;
        cg.gs.splitLimitFlag = 1;
        SelectMenuGame(app, gtPoker, button + c.offset);
        EXPECT_EQ(GameNames().internal[gtPoker], c.internal);
        EXPECT_EQ(cg.gs.potLimitFlag, c.potLimit);
        EXPECT_EQ(cg.gs.splitLimitFlag, c.splitLimit);
        // The options dialog's title names the chosen variant.
        EXPECT_EQ(app.GetElementText(GameDialogs(gtPoker).optionsDialog, 1), GameNames().display[gtPoker]);
    }
}

TEST_F(ShellSlots, AVariantsFlagGivesItsOptionsTypeAndTheNamesComeBack) {
    struct Case {
        int played;
        uint8_t TGameState::*flag;
        int expected;
    };
    const Case cases[] = {
        {gtRomme, &TGameState::ginFlag, gtGinRummy},
        {gtBlackjack, &TGameState::seventeenFourFlag, gtSiebzehnUndVier},
        {gtSchnapsen, &TGameState::sixtySixFlag, gtSechsundsechzig},
        {gtRomme, nullptr, gtRomme},
        {gtSkat, nullptr, gtSkat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        cg.gameType = static_cast<uint8_t>(c.played);
        cg.gs.optionsGameType = static_cast<uint8_t>(c.played);
        cg.gs.ginFlag = cg.gs.seventeenFourFlag = cg.gs.sixtySixFlag = 0;
        if (c.flag)
            cg.gs.*c.flag = 1;
        for (int t : {gtRomme, gtBlackjack, gtSchnapsen})
            GameNames().internal[t] = "borrowed";
        resetGameNames(app);
        EXPECT_EQ(cg.gameType, c.expected);
        EXPECT_EQ(cg.gs.optionsGameType, c.expected);
        EXPECT_EQ(GameNames().internal[gtRomme], "rummy");
        EXPECT_EQ(GameNames().internal[gtBlackjack], "blackjack");
        EXPECT_EQ(GameNames().internal[gtSchnapsen], "schnapsen");
    }
}

TEST_F(ShellSlots, FamilyGamesDrawTheirOpponentsFromFewerNames) {
    const std::pair<int, int> cases[] = {{gtWar, 16}, {gtHearts, 16}, {gtOldMaid, 16}, {gtSkat, 30}, {18, 30}};
    for (const auto& [type, perHalf] : cases) {
        OpponentNames().namesPerHalf = 0;
        FillOpponentNames(type);
        EXPECT_EQ(OpponentNames().namesPerHalf, perHalf) << type;
    }
    // A slot the game left empty answers as the plain game.
    ClearGameSlots();
    FillOpponentNames(gtWar);
    EXPECT_EQ(OpponentNames().namesPerHalf, 30);
}

// What the shell's hints, pictures and network table ask of the game being played: a variant's
// own type number (66) answers as the game that plays it, a game that sets nothing as the plain one.
TEST_F(ShellSlots, TheShellAsksThePlayedGamesSlot) {
    struct Case {
        int type;
        int netStock;  // the cards a network table deals
        bool wonStacksAside, otherHandsAside, quotesAnswers;
        int hideStyle;
        bool noChips;
    };
    const Case cases[] = {
        {gtSkat, 32, false, false, false, 4, true},
        {gtCanasta, 108, false, true, false, 1, true},
        {gtSchnapsen, 52, true, true, false, 1, false},
        {gtSechsundsechzig, 52, true, true, false, 1, false},
        {gtHearts, 52, true, true, false, 1, false},
        {gtDoppelkopf, 52, false, false, true, 1, false},
        {gtPoker, 52, false, false, false, 1, false},
        {gtOldMaid, 52, false, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cg.gameType = static_cast<uint8_t>(c.type);
        const TGameEntries& e = CurrentGameEntries();
        TablePile(11).anzahl = 0;
        NetBuildDeck();
        EXPECT_EQ(TablePile(11).anzahl, c.netStock);
        EXPECT_EQ(e.HintWonStacksAside, c.wonStacksAside);
        EXPECT_EQ(e.HintOtherHandsAside, c.otherHandsAside);
        EXPECT_EQ(e.HintQuotesAnswers, c.quotesAnswers);
        EXPECT_EQ(e.CardHideStyle, c.hideStyle);
        EXPECT_EQ(e.NoChipPictures, c.noChips);
    }
}

// The trick games that preview an answer under the pointer (the hand sorted as the game it names)
// say so in their slots, and the two network games turn a table's choices into their options.
TEST_F(ShellSlots, AnswerPreviewsAndNetworkOptionsAreTheGames) {
    for (int type = 0; type < kGameTypes; ++type) {
        const bool previews = type == gtSkat || type == gtSchafkopf || type == gtJass || type == gtDoppelkopf;
        EXPECT_EQ(static_cast<bool>(GameEntries(type).AnswerPreview), previews) << type;
        const bool network = type == gtSkat || type == gtCanasta;
        EXPECT_EQ(static_cast<bool>(GameEntries(type).ApplyNetOptions), network) << type;
    }
    // Skat: 12 games, Kontra and Re, Ramsch when nobody bids, Bock after 60:60, Spitze (Zurizud's
    // choices are the network dialog's test).
    const int skat[9] = {0, 0, 0, 4, 3, 2, 2, 1, 3};
    GameEntries(gtSkat).ApplyNetOptions([&](int k) { return skat[k]; }, [](int k) { return k == 3 ? 12 : 0; });
    const TSkatOptions& o = SkatSt().options;
    EXPECT_EQ(o.gameLimit, 12);
    EXPECT_TRUE(o.kontraLevels[0] && o.kontraLevels[1] && !o.kontraLevels[2]);
    EXPECT_EQ(o.ramschNobodyBids, 1);
    EXPECT_TRUE(o.bockRamsch && o.trig6060 && !o.trigOver100);
    EXPECT_EQ(o.bockLevel, 2);
    EXPECT_EQ(o.ramschLevel, 1);
    EXPECT_TRUE(o.spitze && !o.rum && !o.grand20);
    SkatSt() = SkatState();
}

// The first number of an answer's move: the answer itself where the game says so, else 0.
TEST_F(ShellSlots, AnAnswersFirstNumberIsTheGames) {
    const std::pair<int, int> cases[] = {{gtSchafkopf, 3}, {gtSkat, 0}, {gtHearts, 0}};
    for (const auto& [type, first] : cases) {
        const TGameEntries& e = GameEntries(type);
        EXPECT_EQ(e.AnswerFirstNumber ? e.AnswerFirstNumber(3) : 0, first) << type;
    }
}

}  // namespace
