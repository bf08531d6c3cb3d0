// The names of the hands in German and English, with the ranks abbreviated, in full or left out,
// from the program's own text fragments.
#include <gtest/gtest.h>

#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "shell/optdialogs.h"
#include "tests/poker/pokertest.h"
#include "tests/support/fakes.h"

using namespace pokertest;

namespace {

// Builds an application on a temporary program folder, loads its text fragments and fills the name
// tables, so that PokerHandName can be checked against real names. One test passes language and
// style directly; the other leaves them out, so that they come from two global hooks.
struct PokerNames : ::testing::Test {
    PokerNames() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        FillGameNameTables(app);
    }
    ~PokerNames() override {
        // The hooks are globals that outlive the fixture; left set, they would change the names in
        // whichever test runs next.
        GameEntries(gtPoker).GermanTerms = nullptr;
        PokerNameStyleHook = nullptr;
    }
    // Declared before app, so the folder exists when app is constructed and is removed only after
    // app is destroyed.
    TempProgramFolder folder{true};
    TQLXApplication app{false};
};

TEST_F(PokerNames, BothLanguagesInEveryStyle) {
    // Style 3 writes ranks in full behind a leading "?", 2 abbreviates them, 1 and 0 leave them
    // out. Some hands test the choice of rank: of three pairs only aces and kings are named, the
    // second triple of 9s and 5s serves as the pair, and A-2-3-4-5 counts as 5 high despite the
    // spare king.
    const struct {
        const char* hand;
        bool german;
        int style;
        const char* name;  // UTF-8
    } cases[] = {
        {"Kh Kd 2c 7s 9d", true, 3, "?Paar (Könige)"},
        {"Kh Kd 2c 7s 9d", true, 2, "Paar (K)"},
        {"Kh Kd 2c 7s 9d", true, 1, "Paar"},
        {"Kh Kd 2c 7s 9d", false, 3, "?Pair (Kings)"},
        {"Kh Kd 2c 7s 9d", false, 2, "Pair (K)"},
        {"Kh Kd 2c 7s 9d", false, 0, "Pair"},
        {"Ah Ad Kh Kd 3s 3c 2h", true, 3, "?Zwei Paare (Asse,Könige)"},
        {"Ah Ad Kh Kd 3s 3c 2h", false, 2, "Two Pairs (A,K)"},
        {"9h 9d 9s 5c 5d 5h Kc", false, 3, "?Full House (9s,5s)"},
        {"9h 9d 9s 5c 5d 5h Kc", true, 2, "Full House (9,5)"},
        {"6h 6d 6s 5c Kd", false, 3, "?Three Of A Kind (6s)"},
        {"6h 6d 6s 5c Kd", true, 3, "?Drilling (Sechser)"},
        {"Th Td 6s 5c Kd", true, 2, "Paar (10)"},
        {"Th Td 6s 5c Kd", false, 2, "Pair (10)"},
        {"Th 8d 6s 5c 2d", false, 2, "High Card (10)"},
        {"Qh 8d 6s 5c 2d", true, 3, "?Höchste Karte (Dame)"},
        {"Qh 8d 6s 5c 2d", true, 2, "Höchste Karte (D)"},
        {"Ac 2d 3h 4s 5c Kd", true, 3, "?Straße (5)"},
        {"Ac 2d 3h 4s 5c Kd", false, 2, "Straight (5)"},
        {"Ah 2h 3h 4h 5h", false, 3, "?Straight Flush (5)"},
        {"Th Jh Qh Kh Ah", true, 3, "?Royal Flush (As)"},
        {"Th Jh Qh Kh Ah", false, 2, "Royal Flush (A)"},
        {"Ah Ad As Ac Kh", true, 3, "?Poker (Asse)"},
        {"Ah Ad As Ac Kh", false, 3, "?Four Of A Kind (Aces)"},
        {"Ah 9h 7h 4h 2h", false, 3, "?Flush (Ace)"},
        {"Jh 9h 7h 4h 2h", true, 2, "Flush (B)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hand) + (c.german ? " de " : " en ") + std::to_string(c.style));
        EXPECT_EQ(PokerHandName(Eval(c.hand), c.german, c.style), plat::W1252(c.name));
    }
    // A result that was never evaluated has no name, not even the "?".
    EXPECT_EQ(PokerHandName(TPokerHandResult{}, true, 3), "");
}

TEST_F(PokerNames, TheOptionsChooseLanguageAndStyle) {
    const TPokerHandResult pair = Eval("Kh Kd 2c 7s 9d");
    // With no hooks set the name is English without ranks, although the fixture chose "deutsch"
    // for the application.
    EXPECT_EQ(PokerHandName(pair), "Pair");
    GameEntries(gtPoker).GermanTerms = [] { return true; };
    PokerNameStyleHook = [] { return 3; };
    EXPECT_EQ(PokerHandName(pair), plat::W1252("?Paar (Könige)"));
    PokerNameStyleHook = [] { return 2; };
    EXPECT_EQ(PokerHandName(pair), "Paar (K)");
}

}  // namespace
