// The dialog construction in both editions: the same dialogs and element numbers, which the state
// and preset files rely on; the collection's game buttons in the main menu; the titles.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"

namespace {

struct ElementShape {
    int kind = 0;
    std::string caption;
};
struct DialogShape {
    std::string name;
    std::vector<ElementShape> elements;
};

struct Built {
    std::vector<DialogShape> dialogs;  // index 0 is dialog 8
    std::string title;
    int mainMenu = 0, gameMenuBack = 0;
};

// A headless main form of the edition with every dialog built and Zurizud's rules registered.
class EditionForm {
public:
    // moreRules: registers rules of further games beside Zurizud's.
    explicit EditionForm(uint8_t edition, const std::function<void()>& moreRules = {})
        : folder(true), app(false, edition) {
        ClearGameSlots();
        RegisterGames();
        if (moreRules)
            moreRules();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
    }
    Built Shape() {
        Built b;
        for (int d = 8; d <= 65; ++d) {
            const TQLXDialog* D = app.Dialog(d);
            DialogShape shape;
            if (D) {
                shape.name = D->name;
                for (int e = 1; e <= D->elementCount; ++e)
                    shape.elements.push_back({D->El(e).kind, app.GetElementText(d, e)});
            }
            b.dialogs.push_back(shape);
        }
        b.title = app.Title;
        b.mainMenu = ShellDialogs().mainMenu;
        b.gameMenuBack = ShellDialogs().gameMenuBack;
        return b;
    }
    TempProgramFolder folder;
    Tglapp app;
};

TEST(EditionConstruction, BothEditionsBuildTheSameDialogsWithTheSameElementNumbers) {
    const Built one = EditionForm(kZurizudEdition).Shape();
    const Built all = EditionForm(kCollectionEdition).Shape();
    ASSERT_EQ(one.mainMenu, 24);
    ASSERT_EQ(all.mainMenu, 24);
    ASSERT_EQ(one.dialogs.size(), all.dialogs.size());
    const std::set<std::pair<int, int>> followsEdition = {{12, 3}, {12, one.gameMenuBack}, {24, 1}};
    for (int d = 8; d <= 65; ++d) {
        SCOPED_TRACE(d);
        const DialogShape& a = one.dialogs[static_cast<size_t>(d - 8)];
        const DialogShape& b = all.dialogs[static_cast<size_t>(d - 8)];
        ASSERT_FALSE(a.elements.empty());
        // The main menu is named by the window title; it alone gets the game buttons, after the
        // elements both editions share.
        if (d == 24) {
            EXPECT_EQ(a.name, one.title);
            EXPECT_EQ(b.name, all.title);
            EXPECT_EQ(b.elements.size(), a.elements.size() + 20);
        } else {
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.elements.size(), b.elements.size());
        }
        for (size_t i = 0; i < a.elements.size() && i < b.elements.size(); ++i) {
            const int e = static_cast<int>(i) + 1;
            EXPECT_EQ(a.elements[i].kind, b.elements[i].kind) << "element " << e;
            // The game menu's heading and back button and the main menu's title follow the edition.
            if (!followsEdition.count({d, e})) {
                EXPECT_EQ(a.elements[i].caption, b.elements[i].caption) << "element " << e;
            }
        }
    }
}

TEST(EditionConstruction, OnlyTheCollectionHasGameButtonsInsideItsMainMenu) {
    {
        EditionForm form(kZurizudEdition);
        for (int t = 0; t <= 18; ++t)
            EXPECT_EQ(GameMenuButton(t), 0) << t;
        EXPECT_EQ(form.app.Title, GameDisplayName(form.app, gtCanasta) + " Vandore");
        EXPECT_EQ(form.app.GetElementText(ShellDialogs().mainMenu, 1), form.app.Title);
        EXPECT_EQ(cg.gameType, gtCanasta);
    }
    EditionForm form(kCollectionEdition);
    Tglapp& app = form.app;
    const TShellDialogs& s = ShellDialogs();
    const TQLXDialog* menu = app.Dialog(s.mainMenu);
    EXPECT_EQ(app.Title, "Zurizud");
    EXPECT_EQ(app.GetElementText(s.mainMenu, 1), "Zurizud");
    // No game is chosen until a button picks one.
    EXPECT_EQ(cg.gameType, 18);
    EXPECT_EQ(GameMenuButton(18), 0);

    // Twenty buttons: one per game type and Poker's two limit variants right after Poker's.
    std::vector<std::pair<int, std::string>> buttons;
    for (int t = 0; t <= 17; ++t) {
        ASSERT_GT(GameMenuButton(t), s.mainMenuLogo) << t;
        buttons.push_back({GameMenuButton(t), GameDisplayName(app, t)});
    }
    buttons.push_back({GameMenuButton(gtPoker) + 1, "Pot Limit Poker"});
    buttons.push_back({GameMenuButton(gtPoker) + 2, "Split Limit Poker"});
    EXPECT_EQ(menu->elementCount, s.mainMenuLogo + 20);
    for (const auto& [e, caption] : buttons) {
        SCOPED_TRACE(caption);
        const TQLXElement& el = menu->El(e);
        EXPECT_EQ(el.kind, ekButton);
        EXPECT_EQ(app.GetElementText(s.mainMenu, e), caption);
        EXPECT_EQ(el.width, 140);
        EXPECT_EQ(el.height, 38);
        EXPECT_GE(el.x, 0);
        EXPECT_LE(el.x + el.width, menu->width);
        // Below the title, above "Ende", inside the dialog.
        const TQLXElement& title = menu->El(1);
        const TQLXElement& end = menu->El(s.mainMenuEnd);
        EXPECT_GE(el.y, title.y + 40);
        EXPECT_LE(el.y + el.height, end.y);
        EXPECT_LE(el.y + el.height, menu->height);
        // Only the games whose rules are in the program can be chosen.
        bool playable = false;
        for (int t = 0; t <= 17; ++t)
            if (caption == GameDisplayName(app, t))
                playable = static_cast<bool>(GameEntries(PlayedAsType(t)).FrameStep);
        // Poker's limit variants are Poker's rules.
        if (caption == "Pot Limit Poker" || caption == "Split Limit Poker")
            playable = static_cast<bool>(GameEntries(gtPoker).FrameStep);
        EXPECT_EQ(el.enabled != 0, playable) << "enabled " << int(el.enabled);
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t k = i + 1; k < buttons.size(); ++k) {
            const TQLXElement& a = menu->El(buttons[i].first);
            const TQLXElement& b = menu->El(buttons[k].first);
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << buttons[i].second << " / " << buttons[k].second;
        }
}

// A game's button follows its slot: registering the rules is all it takes to offer the game.
TEST(EditionConstruction, RegisteringAGamesRulesEnablesItsButton) {
    // Every game registers its rules; with Poker's slot emptied its three buttons are off.
    const auto withoutPoker = [] { GameEntries(gtPoker) = TGameEntries(); };
    {
        EditionForm form(kCollectionEdition, withoutPoker);
        const TQLXDialog* menu = form.app.Dialog(ShellDialogs().mainMenu);
        EXPECT_TRUE(menu->El(GameMenuButton(gtSchnapsen)).enabled);
        // Sechsundsechzig is played as Schnapsen and comes with its rules.
        EXPECT_TRUE(menu->El(GameMenuButton(gtSechsundsechzig)).enabled);
        for (int k = 0; k <= 2; ++k)
            EXPECT_FALSE(menu->El(GameMenuButton(gtPoker) + k).enabled) << k;
    }
    EXPECT_FALSE(GameHasRules(18));
    ClearGameSlots();
    EXPECT_FALSE(GameHasRules(gtCanasta));
    EXPECT_FALSE(GameHasRules(gtPoker));
    RegisterGames();
    EXPECT_TRUE(GameHasRules(gtCanasta));
    EXPECT_TRUE(GameHasRules(gtPoker));
}

}  // namespace
