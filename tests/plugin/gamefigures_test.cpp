// The figures every game gives its slot for the shared results, standings, score texts and prompt
// rows, the answer panel and the core's helpers; the tests of the shared code get the same, and a
// slot without them answers as a game without rules of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/games.h"
#include "games/trick/skat.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"
#include "tests/support/globals.h"

namespace {

// The figures of a slot, each with its name; the game's own answers once as Rommé and once as
// Gin Rummy (the flag is the only state they read).
std::vector<std::string> Figures(int type) {
    const TResultHooks& h = GameResultHooks(type);
    std::vector<std::string> f;
    auto add = [&f](const char* name, int value) { f.push_back(std::string(name) + "=" + std::to_string(value)); };
    add("UsesChips", h.Figures.UsesChips);
    add("HouseDealer", h.Figures.HouseDealer);
    add("RoundsUnannounced", h.Figures.RoundsUnannounced);
    add("NoWinApplause", h.Figures.NoWinApplause);
    add("KeepsSeatMarkers", h.Figures.KeepsSeatMarkers);
    add("RoundMessageLayout", h.Figures.RoundMessageLayout);
    add("CountsRounds", h.Figures.CountsRounds);
    add("HumansFromSeatTwo", h.Figures.HumansFromSeatTwo);
    add("RanksByPlace", h.Figures.RanksByPlace);
    add("ScoresByBestLead", h.Figures.ScoresByBestLead);
    add("ScoresAreTotals", h.Figures.ScoresAreTotals);
    add("LowestWins", h.Figures.LowestWins);
    add("WinsByListTotal", h.Figures.WinsByListTotal);
    add("WinsByLossMarks", h.Figures.WinsByLossMarks);
    add("TeamsToTarget", h.Figures.TeamsToTarget);
    add("OwnScoreTable", h.Figures.OwnScoreTable);
    add("ScoreTableProgress", h.Figures.ScoreTableProgress);
    add("MatchScoreRow", h.Figures.MatchScoreRow);
    add("TariffRow", h.Figures.TariffRow);
    add("KeepsProgressLine", h.Figures.KeepsProgressLine);
    add("FoldedStayIn", h.Figures.FoldedStayIn);
    add("HighscoresByVariant", h.Figures.HighscoresByVariant);
    add("NameWidth", h.Figures.NameWidth);
    const TGameEntries& e = GameEntries(type);
    add("NoPlayAtContinue", e.Panel.NoPlayAtContinue);
    add("PanelBaseOffset", e.Panel.BaseOffset);
    add("PanelOffsetFromTable", e.Panel.OffsetFromTable);
    add("PanelY", e.Panel.Top);
    add("AnswerColumn", e.Panel.AnswerColumn);
    add("AnswersInTwoLines", e.Panel.AnswersInTwoLines);
    add("NarrowLoneAnswer", e.Panel.NarrowLoneAnswer);
    add("NoStakeAnswers", e.Panel.NoStakeAnswers);
    add("MeldGame", e.Panel.MeldGame);
    add("CanastaMelds", e.Core.CanastaMelds);
    add("GinByFlag", e.Core.GinByFlag);
    add("FewLimitedComments", e.Core.FewLimitedComments);
    add("OneCommentPerTurn", e.Core.OneCommentPerTurn);
    add("VoiceNamesKeepMarks", e.Core.VoiceNamesKeepMarks);
    add("HoldsXComments", e.Core.HoldsXComments);
    add("PlacesTableIcons", static_cast<bool>(e.PlaceTableIcons));
    for (int gin = 0; gin <= 1; ++gin) {
        cg.gs.ginFlag = static_cast<uint8_t>(gin);
        add("WinsByTotal", h.Figures.WinsByTotal ? 1 + h.Figures.WinsByTotal() : 0);
        add("BonusRows", h.Figures.BonusRows ? 1 + h.Figures.BonusRows() : 0);
        add("ScoreFormat", h.Figures.ScoreFormat ? 1 + h.Figures.ScoreFormat() : 0);
    }
    cg.gs.ginFlag = 0;
    return f;
}

class GameFiguresTest : public ::testing::Test {
protected:
    GameFiguresTest() { ResetGameAndTableState(); }
    ~GameFiguresTest() override {
        ChipGameHooks() = TChipGameHooks();
        BlackjackServices() = TBlackjackServices();
        ResetGameAndTableState();
    }

    TempProgramFolder folder{true};
    TQLXApplication app{false};
};

TEST_F(GameFiguresTest, EachGameRegistersHowTheSharedResultsTreatIt) {
    // A figure of a game that the shared code once tested by the game's name, and its value.
    struct Case {
        int type;
        const char* figure;
    };
    const Case cases[] = {
        {gtBlackjack, "UsesChips=1"},       {gtBlackjack, "HouseDealer=1"},
        {gtBlackjack, "NameWidth=85"},      {gtBlackjack, "PanelBaseOffset=-23"},
        {gtSiebzehnUndVier, "HouseDealer=1"}, {gtPoker, "UsesChips=1"},
        {gtPoker, "FoldedStayIn=1"},        {gtHearts, "LowestWins=1"},
        {gtHearts, "RanksByPlace=1"},       {gtGoFish, "PanelY=342"},
        {gtJass, "TeamsToTarget=1"},        {gtJass, "OwnScoreTable=1"},
        {gtSchnapsen, "WinsByLossMarks=1"}, {gtSchnapsen, "NoStakeAnswers=1"},
        {gtDoppelkopf, "AnswersInTwoLines=1"}, {gtSchafkopf, "TariffRow=1"},
        {gtSkat, "KeepsProgressLine=1"},    {gtOldMaid, "HumansFromSeatTwo=1"},
        {gtMauMau, "ScoresByBestLead=1"},   {gtWar, "NoPlayAtContinue=1"},
        {gtCanasta, "MeldGame=1"},          {gtCanasta, "PanelY=372"},
        {gtRomme, "MeldGame=1"},            {gtSchwimmen, "AnswerColumn=1"},
        // Rommé's winners are named by their totals, Gin Rummy's are not; Gin Rummy's sheet has
        // bonus rows and writes its scores without a sign.
        {gtRomme, "WinsByTotal=2"},         {gtRomme, "WinsByTotal=1"},
        {gtRomme, "BonusRows=1"},           {gtRomme, "BonusRows=2"},
        {gtWar, "ScoreFormat=3"},
        // How the core's helpers treat the game: melds, comments and voices, table icons.
        {gtCanasta, "CanastaMelds=1"},      {gtRomme, "GinByFlag=1"},
        {gtBlackjack, "FewLimitedComments=1"}, {gtBlackjack, "VoiceNamesKeepMarks=1"},
        {gtMauMau, "OneCommentPerTurn=1"},  {gtDoppelkopf, "OneCommentPerTurn=1"},
        {gtWar, "HoldsXComments=1"},        {gtSchafkopf, "PlacesTableIcons=1"},
        {gtDoppelkopf, "PlacesTableIcons=1"},
    };
    ClearGameSlots();
    const std::vector<std::string> none = Figures(0);
    RegisterGames();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("game type ") + std::to_string(c.type) + " " + c.figure);
        const std::vector<std::string> f = Figures(c.type);
        EXPECT_NE(std::find(f.begin(), f.end(), c.figure), f.end());
        EXPECT_EQ(std::find(none.begin(), none.end(), c.figure), none.end());
    }
}

// The card tools' trump test asks the game being played: in Skat its jacks are trumps, in a game
// without a trump test of its own no card is, whatever Skat's record says (such a game once got
// Skat's rule on Skat's record).
TEST_F(GameFiguresTest, ACardIsATrumpOnlyByTheRulesOfTheGamePlayed) {
    RegisterGames();
    // Skat's record holds a Grand: its jacks are trumps.
    SkatSt().play.gameType = sgGrand;
    const TKarte jack{rkJack, suClubs};
    cg.gameType = gtSkat;
    ASSERT_TRUE(istrumpf(jack));
    for (const int type : {gtMauMau, gtSchwimmen, gtRomme, gtCanasta, gtSchnapsen, gtPoker, gtBlackjack, gtHearts,
                           gtWar, gtGoFish, gtOldMaid}) {
        SCOPED_TRACE("game type " + std::to_string(type));
        ASSERT_FALSE(GameEntries(type).IsTrump);
        cg.gameType = static_cast<uint8_t>(type);
        for (uint8_t suit = suClubs; suit <= suDiamonds; ++suit)
            for (uint8_t rank = 1; rank <= 13; ++rank)
                EXPECT_FALSE(istrumpf(TKarte{rank, suit})) << int(suit) << "/" << int(rank);
    }
    cg.gameType = kGameTypes;
    EXPECT_FALSE(istrumpf(jack));
    SkatSt() = SkatState();
}

TEST_F(GameFiguresTest, TheTestsFiguresAreTheRegisteredOnesAndNothingElseOfTheGame) {
    RegisterGames();
    std::vector<std::vector<std::string>> registered;
    for (int type = 0; type < kGameTypes; ++type)
        registered.push_back(Figures(type));
    ClearGameSlots();
    UseGameFigures();
    for (int type = 0; type < kGameTypes; ++type) {
        SCOPED_TRACE("game type " + std::to_string(type));
        EXPECT_EQ(Figures(type), registered[static_cast<size_t>(type)]);
        EXPECT_FALSE(GameResultHooks(type).AIMove);
        EXPECT_FALSE(GameEntries(type).ScoreTable);
    }
}

TEST_F(GameFiguresTest, EachGameRegistersHowItsLessonsAreShown) {
    // The lines of a lesson text the panel shows, and whom the lessons seat at seat 2 ("" none).
    struct Case {
        int type;
        int lines;
        const char* seat2;
    };
    const Case cases[] = {
        {gtHearts, 20, ""}, {gtMauMau, 20, ""}, {gtWar, 20, ""},     {gtGoFish, 20, ""},  {gtOldMaid, 20, ""},
        {gtSkat, 6, "Paul"}, {gtCanasta, 6, "Lena"}, {gtRomme, 6, ""}, {gtPoker, 6, ""},
    };
    UseLessonFigures();
    cg.gs.tutorial = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("game type " + std::to_string(c.type));
        EXPECT_EQ(TutorialTextLines(c.type), c.lines);
        cg.gameType = static_cast<uint8_t>(c.type);
        cg.seatNames[1] = cg.seatNames[2] = "-";
        TutorialSetPlayerNames();
        EXPECT_EQ(cg.seatNames[2], *c.seat2 ? c.seat2 : "-");
        EXPECT_EQ(cg.seatNames[1], *c.seat2 ? "Spieler 1" : "-");
    }
    for (int type = 0; type < kGameTypes; ++type)
        TutorialGameRows(type) = TTutorialGameRows();
}

TEST_F(GameFiguresTest, ClearedSlotsAnswerAsAGameWithoutRulesOfItsOwn) {
    RegisterGames();
    ClearGameSlots();
    for (int type = 0; type < kGameTypes; ++type) {
        SCOPED_TRACE("game type " + std::to_string(type));
        const TResultHooks& h = GameResultHooks(type);
        EXPECT_FALSE(h.Figures.UsesChips || h.Figures.HouseDealer || h.Figures.KeepsSeatMarkers || h.Figures.RanksByPlace || h.Figures.MatchScoreRow ||
                     h.Figures.WinsByTotal || h.Figures.ScoreFormat || GameEntries(type).Panel.NoPlayAtContinue);
        const TGameEntries& e = GameEntries(type);
        EXPECT_FALSE(e.Core.CanastaMelds || e.Core.GinByFlag || e.Core.OneCommentPerTurn ||
                     e.Core.HoldsXComments || e.PlaceTableIcons);
        EXPECT_EQ(h.Figures.RoundMessageLayout, -78);
        EXPECT_EQ(GameEntries(type).Panel.Top, 560);
        EXPECT_EQ(GameEntries(type).Panel.BaseOffset, 43);
        EXPECT_EQ(h.Figures.NameWidth, 125);
    }
    // A number that is no game type reads an empty table.
    EXPECT_EQ(ResultHooksOf(kGameTypes).Figures.NameWidth, 125);
    EXPECT_FALSE(ResultHooksOf(-1).Figures.UsesChips);
}

}  // namespace
