// The answer buttons of Mau-Mau, Schwimmen, Schnapsen and Sechsundsechzig over the player's hand,
// drawn offscreen in the real main form: no answer lies on a card of the hand, raised cards included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/handfixture.h"
#include "tests/looks/shapedgui.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Case {
    int gameType;
    int seats;
    int w, h;
    const char* name;
    // The question's answers as the game asks them (fragment keys or plain captions).
    std::vector<std::string> answers;
};

class AnswersBesideTheHand : public HandTableTest<Case> {
protected:
    // The question asked of seat 1 with the game's own answers.
    void Ask(const std::vector<std::string>& answers) {
        TPromptRecord& q = cg.gs.prompt;
        q.questionOpen = 1;
        q.answerCount = static_cast<int>(answers.size());
        q.texts[0].clear();
        for (size_t k = 0; k < answers.size(); ++k) {
            const std::string& a = answers[k];
            q.texts[static_cast<int>(k) + 1] = "!" + (a.rfind("f_", 0) == 0 ? app.GetFragment(a) : a);
        }
        cg.ShowActionPanel(true, false);
        // The panel opens with its question, as the prompt shows it.
        app.OpenDialog(ShellDialogIds().actionPanel);
        SettleFades(app, clock);
    }
    // An element's box on the screen in pixels from the top left.
    ScreenBox ElementBox(int dialog, int element) { return DialogElementBox(app, dialog, element); }
};

// Every card of the hand raised: no point of an answer button lies on a card, and each button lies
// on the screen.
TEST_P(AnswersBesideTheHand, NoAnswerLiesOnTheHand) {
    const Case& c = GetParam();
    RaiseHand();
    Ask(c.answers);
    DrawnTable(app.viewportWidth, app.viewportHeight, true, "LOOKS_SHOTS", HandCaseName<Case>({c, 0}) + "_answers");
    const int panel = ShellDialogIds().actionPanel;
    const int n = static_cast<int>(c.answers.size());
    std::vector<ScreenQuad> cards;
    for (int i = 1; i <= spi(1).anzahl; ++i)
        cards.push_back(CardOutline(1, i, 0.02f));
    for (int k = 1; k <= n; ++k) {
        const int el = AnswerButton(n, k);
        ASSERT_TRUE(app.IsVisible(panel, el)) << "answer " << k;
        const ScreenBox b = ElementBox(panel, el);
        SCOPED_TRACE(app.GetElementText(panel, el) + " at " + std::to_string(b[0]) + "," + std::to_string(b[1]) +
                     " - " + std::to_string(b[2]) + "," + std::to_string(b[3]));
        EXPECT_GE(b[0], 0);
        EXPECT_GE(b[1], 0);
        EXPECT_LE(b[2], app.viewportWidth);
        EXPECT_LE(b[3], app.viewportHeight);
        int on = 0;
        for (double y = b[1]; y <= b[3]; y += 2)
            for (double x = b[0]; x <= b[2]; x += 2)
                for (const ScreenQuad& q : cards)
                    on += InsideQuad(q, x, y);
        EXPECT_EQ(on, 0) << "the answer lies on the hand";
    }
}

const std::vector<std::string> kSuits = {"Kreuz", "Pik", "Herz", "Karo"};
const std::vector<std::string> kSwim = {"Schieben", "Klopfen", "Alle tauschen"};
const std::vector<std::string> kTalon = {"f_snp_talonsperren", "f_snp_trumpftauschen"};

INSTANTIATE_TEST_SUITE_P(Games, AnswersBesideTheHand,
                         ::testing::Values(Case{gtMauMau, 4, 960, 720, "MauMau", kSuits},
                                           Case{gtMauMau, 4, 1280, 720, "MauMau", kSuits},
                                           Case{gtSchwimmen, 4, 960, 720, "Schwimmen", kSwim},
                                           Case{gtSchwimmen, 4, 1280, 720, "Schwimmen", kSwim},
                                           Case{gtSchnapsen, 0, 960, 720, "Schnapsen", kTalon},
                                           Case{gtSchnapsen, 0, 1280, 720, "Schnapsen", kTalon},
                                           Case{gtSechsundsechzig, 0, 960, 720, "Sechsundsechzig", kTalon},
                                           Case{gtSechsundsechzig, 0, 1280, 720, "Sechsundsechzig", kTalon}),
                         HandCaseName<Case>);

// The result list over a table: no seat's name plate, label or marker stands half over the list's
// edge; each lies wholly outside the list's window or is not drawn.
class SeatNamesAndResultList : public AnswersBesideTheHand {};

TEST_P(SeatNamesAndResultList, NoNameStandsOverTheListsEdge) {
    const int rl = ShellDialogIds().resultListDialog;
    cg.ResultLayoutWide();
    app.OpenDialog(rl);
    SettleFades(app, clock);
    const TQLXDialog& d = *app.Dialog(rl);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const double window[4] = {d.x * sx, d.y * sy, (d.x + d.width) * sx, (d.y + d.height) * sy};
    DrawnTable(app.viewportWidth, app.viewportHeight, true, "LOOKS_SHOTS",
               HandCaseName<Case>({GetParam(), 0}) + "_list");
    for (const TDrawnLabel& l : DrawnLabels()) {
        const bool apart =
            l.box[2] <= window[0] || l.box[0] >= window[2] || l.box[3] <= window[1] || l.box[1] >= window[3];
        EXPECT_TRUE(apart) << "\"" << l.text << "\" of seat " << l.seat << " (kind " << l.kind << ") at " << l.box[0]
                           << "," << l.box[1] << " - " << l.box[2] << "," << l.box[3] << " crosses the list at "
                           << window[0] << "," << window[1] << " - " << window[2] << "," << window[3];
    }
    app.HideDialog(rl);
}

INSTANTIATE_TEST_SUITE_P(Games, SeatNamesAndResultList,
                         ::testing::Values(Case{gtWar, 0, 960, 720, "War", {}}, Case{gtWar, 0, 1280, 720, "War", {}},
                                           Case{gtSchwimmen, 4, 960, 720, "Schwimmen", {}},
                                           Case{gtSchwimmen, 4, 1280, 720, "Schwimmen", {}}),
                         HandCaseName<Case>);

// The game menu of the collection: its buttons and the chosen game's name, short or long, stand in
// the window's middle, and the name keeps clear of the first button.
class GameMenuGL : public ShapedGuiTest {
protected:
    GameMenuGL() : ShapedGuiTest(kCollectionEdition) {}
};

TEST_P(GameMenuGL, ButtonsStandInTheMiddleBelowTheName) {
    const TShellDialogs& s = ShellDialogs();
    const int menu = s.gameMenu;
    app.SetElementText(menu, 3, 0, "Sechsundsechzig");
    ShowAlone(menu);
    const TQLXDialog& d = *app.Dialog(menu);
    const double middle = PixelX(d.x + d.width / 2.0);
    InkExtent name{};
    for (int e : {s.gameMenuNew, s.gameMenuLoad, s.gameMenuOptions, s.gameMenuExtras, s.gameMenuBack}) {
        SCOPED_TRACE(app.GetElementText(menu, e));
        const GLFrame with = Gui();
        app.SetVisibleNow(menu, e, false);
        const GLFrame without = Gui();
        app.SetVisibleNow(menu, e, true);
        const InkExtent ink = InkBetween(with, without);
        ASSERT_GT(ink.count, 50) << "not drawn";
        EXPECT_NEAR((ink.left + ink.right) / 2.0, middle, PixelX(d.width) * 0.02);
    }
    for (const char* gameName : {"Krieg", "Sechsundsechzig"}) {
        SCOPED_TRACE(gameName);
        app.SetElementText(menu, 3, 0, gameName);
        const GLFrame with = Gui();
        app.SetVisibleNow(menu, 3, false);
        const GLFrame without = Gui();
        app.SetVisibleNow(menu, 3, true);
        name = InkBetween(with, without);
        ASSERT_GT(name.count, 50) << "the name is not drawn";
        EXPECT_NEAR((name.left + name.right) / 2.0, middle, PixelX(d.width) * 0.02) << "the name is off the middle";
    }
    // The name's lowest ink stays above the first button's top edge.
    const TQLXElement& first = *app.Element(menu, s.gameMenuNew);
    EXPECT_LT(name.bottom, PixelY(d.y + first.y) - 2) << "the name touches the first button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameMenuGL, ::testing::Values(WindowSize{960, 720}, WindowSize{1280, 720}),
                         WindowSizeName);

}  // namespace
