// Blackjack's totals of long hands with several aces, and 17 und 4's saved games found and loaded
// from the menus of a freshly started program.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/savegame.h"
#include "games/casino/blackjack.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/headlessprogram.h"

namespace {

std::vector<TKarte> Cards(std::initializer_list<int> ranks) {
    std::vector<TKarte> v;
    int suit = 0;
    for (int r : ranks)
        v.push_back(makek(r, 1 + (suit++ % 4)));
    return v;
}

// Worked by hand: every ace counts 1 and one of them 11 while that keeps the hand at 21 or less,
// however many cards the hand holds.
TEST(BlackjackFinish, AnAceCountsOneWhereverElevenWouldBust) {
    struct Row {
        const char* name;
        std::vector<TKarte> cards;
        int value;
    };
    const Row rows[] = {
        {"four twos and four aces: 8 + 4", Cards({rkTwo, rkTwo, rkTwo, rkTwo, rkAce, rkAce, rkAce, rkAce}), 12},
        {"the aces dealt first change nothing", Cards({rkAce, rkAce, rkAce, rkAce, rkTwo, rkTwo, rkTwo, rkTwo}), 12},
        {"2, 2, 2, 3 and four aces: 9 + 4", Cards({rkTwo, rkTwo, rkTwo, rkThree, rkAce, rkAce, rkAce, rkAce}), 13},
        {"2, 2, 3, 3 and four aces: 10 + 4", Cards({rkTwo, rkTwo, rkThree, rkThree, rkAce, rkAce, rkAce, rkAce}), 14},
        {"eight aces and a two: 2 + 8 + 10", Cards({rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkTwo}),
         20},
        {"nine aces: 9 + 10", Cards({rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce}), 19},
        {"four twos, a three and four aces: 11 + 4 + 10 busts, so 15",
         Cards({rkTwo, rkTwo, rkTwo, rkTwo, rkThree, rkAce, rkAce, rkAce, rkAce}), 15},
        {"twelve aces and a nine: 9 + 12", Cards({rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce, rkAce,
                                                  rkAce, rkAce, rkNine}),
         21},
        {"seven cards: 2, 2, 2, 3 and three aces: 9 + 3", Cards({rkTwo, rkTwo, rkTwo, rkThree, rkAce, rkAce, rkAce}),
         12},
        {"a bust stays the lowest total: 10 + 10 + 2 + four aces", Cards({rkKing, rkQueen, rkTwo, rkAce, rkAce, rkAce,
                                                                          rkAce}),
         26},
    };
    for (const Row& r : rows)
        for (int mode : {-1, 1})
            EXPECT_EQ(BlackjackCardsValue(r.cards, mode, false), r.value) << r.name << ", mode " << mode;
}

class SeventeenAndFourSaves : public HeadlessProgramTest {
protected:
    SeventeenAndFourSaves() : HeadlessProgramTest(kCollectionEdition) {}

    // The game's button in the collection's main menu opens its game menu.
    void ChooseFromMainMenu(int menuGame) {
        app.ActivateDialog(S().mainMenu);
        Click(S().mainMenu, GameMenuButton(menuGame));
        ASSERT_TRUE(app.Dialog(S().gameMenu)->visible);
    }
    // The program as it stands after a start: no game, the names of the menus' games as built.
    void FreshProgram() {
        cg.Reset();
        ClearTable();
        MenuButtonMode = 0;
        resetGameNames(app);
        for (int d : {S().gameMenu, S().loadMenu, S().saveMenu, S().newGameMenu})
            if (d > 0)
                app.HideDialog(d);
    }
};

TEST_F(SeventeenAndFourSaves, AFreshProgramListsAndLoadsTheSavesOf17Und4) {
    // A game of 17 und 4 is started from the menus and saved.
    ChooseFromMainMenu(gtSiebzehnUndVier);
    const TGameDialogIds& ids = GameDialogs(gtSiebzehnUndVier);
    Click(S().gameMenu, S().gameMenuNew);
    Click(S().newGameMenu, S().newGameSingle);
    Click(ids.optionsDialog, ids.startButton);
    for (int i = 0; i < 3000 && cg.gs.phase != 4; ++i)
        Frames(1);
    ASSERT_EQ(cg.gameType, gtBlackjack);
    ASSERT_TRUE(cg.gs.seventeenFourFlag);
    std::filesystem::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/karten", "karten", true));
    ASSERT_TRUE(std::filesystem::exists("save/karten.174"));
    std::vector<int> hands;
    for (int seat = 1; seat <= SeatCount; ++seat)
        hands.push_back(TablePile(seat).anzahl);
    // A Blackjack save beside it, which 17 und 4's list must not show.
    std::filesystem::copy_file("save/karten.174", "save/fremd.bjk");

    // The program starts again; 17 und 4's game menu lists and loads its own save.
    FreshProgram();
    ChooseFromMainMenu(gtSiebzehnUndVier);
    Click(S().gameMenu, S().gameMenuLoad);
    ASSERT_TRUE(app.Dialog(S().loadMenu)->visible);
    EXPECT_EQ(ListEntries(S().loadMenu, S().loadList), std::vector<std::string>{"karten"});
    Click(S().loadMenu, S().loadList);
    EXPECT_TRUE(app.GetEnabled(S().loadMenu, S().loadOk));
    Click(S().loadMenu, S().loadOk);
    EXPECT_FALSE(app.Dialog(S().loadMenu)->visible);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gameType, gtBlackjack);
    EXPECT_TRUE(cg.gs.seventeenFourFlag);
    for (int seat = 1; seat <= SeatCount; ++seat)
        EXPECT_EQ(TablePile(seat).anzahl, hands[static_cast<size_t>(seat - 1)]) << seat;

    // Blackjack's game menu still lists Blackjack's saves alone.
    FreshProgram();
    ChooseFromMainMenu(gtBlackjack);
    Click(S().gameMenu, S().gameMenuLoad);
    EXPECT_EQ(ListEntries(S().loadMenu, S().loadList), std::vector<std::string>{"fremd"});
}

}  // namespace
