// The options dialogs of the meld games, Zurizud's options reader and the page's own set-up, the
// leading numbers of list entries, the name tables, and the factory presets.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "platform/encoding.h"
#include "shell/optdialogs.h"
#include "shell/presets.h"
#include "tests/zurizud/zztest.h"

namespace {

// The literals here are UTF-8, while the dialogs hold Windows-1252. Without the conversion a
// caption with an umlaut would never match, as one letter is two bytes in the first and one in the
// second.
std::string W(const std::string& s) {
    return plat::W1252(s);
}

TEST(CanastaLeadingNumber, ReadsTheLeadingDigits) {
    struct Case {
        const char* text;
        int32_t fallback, lo, hi, expected;
    };
    // Digits at the start win over whatever follows, so "5x" gives 5, while "x5" and the empty
    // text have none and give the fallback. The number found is held within the limits: the
    // fourteen nines end at 9999 without overflowing, and "0" is raised to 1.
    const Case cases[] = {
        {"16 Karten", 0, 0, 16, 16},
        {"50", 0, 0, 999, 50},
        {"Keine Grenze", 99999, 0, 99999, 99999},
        {"Standard", 0, 0, 16, 0},
        {"5x", 100, 0, 9999, 5},
        {"", 200, 0, 9999, 200},
        {"x5", 300, 0, 9999, 300},
        {"99999999999999", 7, 0, 9999, 9999},
        {"0", 1, 1, 2, 1},
        {"2 Karten", 1, 1, 2, 2},
        {"1000 Punkte", 5000, 0, 99999, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanastaReadLeadingNumber(c.text, c.fallback, c.lo, c.hi), c.expected) << c.text;
}

// Fixture that builds the option dialogs of the three meld games in an application of its own. The
// dialog table and the result services are global, so they are reset both before and after each
// test; otherwise one test would see entries made for the application of another.
class OptionDialogTest : public ZurizudTest {
protected:
    OptionDialogTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        ClearGameDialogs();
        ResultServices() = TResultServices();
        // The outcome is kept and checked in each test, because a fatal googletest assertion
        // cannot be used in a constructor.
        built = BuildMeldOptionDialogs(app);
        d = GameDialogs(gtCanasta).optionsDialog;
    }
    ~OptionDialogTest() override {
        ClearGameDialogs();
        ResultServices() = TResultServices();
    }
    // Elements by caption (UTF-8), and the spinner list after one.
    int Find(int dialog, const std::string& caption, int nth = 1) {
        const TQLXDialog* dl = app.Dialog(dialog);
        for (int e = 1; dl && e <= dl->elementCount; ++e)
            if (app.GetElementText(dialog, e) == W(caption) && --nth == 0)
                return e;
        return 0;
    }
    int Count(int dialog, const std::string& caption) {
        int n = 0;
        const TQLXDialog* dl = app.Dialog(dialog);
        for (int e = 1; dl && e <= dl->elementCount; ++e)
            if (app.GetElementText(dialog, e) == W(caption))
                ++n;
        return n;
    }
    // Returns the first spinner list after the caption, or 0. For an unknown dialog Find gives 0,
    // and the test e > 0 then ends the loop before the null dialog is read.
    int List(int dialog, const std::string& caption) {
        const int e = Find(dialog, caption);
        const TQLXDialog* dl = app.Dialog(dialog);
        for (int k = e + 1; e > 0 && k <= dl->elementCount; ++k)
            if (dl->El(k).kind == ekSpinnerList)
                return k;
        return 0;
    }
    // List entries count from 1 in the dialog but from 0 in the vector returned, so entry 15 is
    // found at index 14.
    std::vector<std::string> Entries(int dialog, int list) {
        std::vector<std::string> v;
        const TQLXElement* el = app.Element(dialog, list);
        for (int k = 1; el && k <= el->Stringscount; ++k)
            v.push_back(app.GetListString(dialog, list, k));
        return v;
    }
    // Collects the page numbers of the elements a tab control links to. Elements whose number is
    // not above 0 belong to no page and are left out.
    std::set<int> Pages(int dialog, int tab) {
        std::set<int> pages;
        for (int16_t e : app.Element(dialog, tab)->links)
            if (app.Element(dialog, e)->tabNumber > 0)
                pages.insert(app.Element(dialog, e)->tabNumber);
        return pages;
    }
    void SetFactory() { SetMeldFactorySettings(app); }
    // The list starts with two players at entry 1, so four seats are entry 3.
    void SetSeats(int seats) { app.SetTopIndex(d, GameDialogs(gtCanasta).playerCountList, seats - 1); }

    // Members are built in this order and destroyed in reverse, so the temporary folder is there
    // before the application starts and outlasts it.
    TempProgramFolder folder{true};
    TQLXApplication app{false};
    bool built = false;
    int d = 0;
};

TEST_F(OptionDialogTest, TheDialogsGetTheirIds) {
    ASSERT_TRUE(built);
    EXPECT_EQ(GameDialogs(gtRomme).optionsDialog, 34);
    EXPECT_EQ(d, 35);
    EXPECT_EQ(GameDialogs(gtGinRummy).optionsDialog, 62);
    EXPECT_EQ(getga(35), gtCanasta);
    // An id that belongs to no options dialog gives 18, the index whose display name is empty in
    // the name table.
    EXPECT_EQ(getga(999), 18);
    EXPECT_TRUE(isinga(62));
    EXPECT_EQ(app.GetElementText(d, 1), GameNames().display[gtCanasta]);
    // The function gives the spinner list behind the caption, not the caption element itself.
    EXPECT_EQ(getRundenElem(gtCanasta), List(d, "Rundenzahl"));
    EXPECT_EQ(getPunkteElem(gtGinRummy), List(62, "Bis Punktzahl"));
}

TEST_F(OptionDialogTest, EveryCaptionStandsOnce) {
    ASSERT_TRUE(built);
    // Find returns the first match, so the other tests reach the right element only as long as
    // each of these captions stands once in its dialog.
    const std::map<int, std::vector<std::string>> captions = {
        {35,
         {"Starten",
          "Erster Kartengeber",
          "Nächster Geber",
          "Kartenblatt",
          "Rundenzahl",
          "Spielen bis",
          "Startkarten",
          "Karten ziehen",
          "In Zweierteams spielen (gegenübersitzende Spieler)",
          "Wilde Canastas erlauben",
          "Ablagestapel immer eingefroren",
          "Negative Wertung, wenn kein Zurizud vorhanden",
          "Rote 3 immer positiv werten",
          "Joker",
          "Fertigmachen Bonus",
          "Hand fertigmachen Bonus",
          "Rote 3 Bonus",
          "4x Rote 3 Bonus",
          "Unechter Zurizud",
          "Echter Zurizud",
          "Wilder Zurizud",
          "Allgemein/Regeln"}},
        {34,
         {"Spiel Starten", "Standardregeln", "1. Kartengeber", "Nächster Geber", "Kartenblatt", "Punkte-Wertung",
          "Rundenzahl", "Spielen bis", "Joker zählt", "1. Satz ab", "Um die Ecke legen erlauben",
          "Doppelte Farben in Sätzen erlauben", "Anlegen an fremde Sätze erlauben", "Sortieren nach",
          "Allgemein/Regeln"}},
        {62,
         {"Spiel Starten", "Standardregeln", "Rundenzahl", "Bis Punktzahl", "Sortieren nach", "Oklahoma Gin",
          "Zweiter Spieler darf Karten an Hand des Klopfers anlegen",
          "Zweiter Spieler darf Karten an Gin-Hand des Klopfers anlegen", "Allgemein/Regeln"}},
    };
    for (const auto& [dialog, list] : captions)
        for (const std::string& c : list)
            EXPECT_EQ(Count(dialog, c), 1) << dialog << ": " << c;
    EXPECT_EQ(Count(35, "Zurücksetzen"), 2);
    // The scoring frame and the tab button of its page.
    EXPECT_EQ(Count(35, "Abrechnung"), 2);
    // Edit fields carry their factory values.
    EXPECT_EQ(app.GetElementText(d, Find(d, "Joker") + 1), "50");
    EXPECT_EQ(app.GetElementText(d, Find(d, "Wilder Zurizud") + 1), "1000");
    // Lists in their order; Rommé counts three jokers a set, Zurizud two.
    EXPECT_EQ(Entries(d, List(d, "Kartenblatt")),
              (std::vector<std::string>{"1 Satz (52+2)", W("2 Sätze (104+4)"), W("3 Sätze (156+6)")}));
    EXPECT_EQ(Entries(34, List(34, "Kartenblatt")).front(), "1 Satz (52+3)");
    EXPECT_EQ(Entries(34, List(34, "Rundenzahl"))[14], "200 Runden");
    EXPECT_EQ(Entries(62, List(62, "Rundenzahl"))[14], "100 Runden");
    // The sixteenth entry is the choice without a limit, which the reader test below selects by
    // that number.
    EXPECT_EQ(Entries(d, List(d, "Spielen bis")).size(), 16u);
    EXPECT_EQ(Entries(d, List(d, "Startkarten")).back(), "16 Karten");
    EXPECT_EQ(Entries(d, GameDialogs(gtCanasta).playerCountList).front(), "2 Spieler");
}

TEST_F(OptionDialogTest, ZurizudHasThreePagesTheOthersTwo) {
    ASSERT_TRUE(built);
    EXPECT_EQ(Pages(35, GameDialogs(gtCanasta).tabControl), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(Pages(34, GameDialogs(gtRomme).tabControl), (std::set<int>{1, 2}));
    EXPECT_EQ(Pages(62, GameDialogs(gtGinRummy).tabControl), (std::set<int>{1, 2}));
    EXPECT_GT(Find(35, "Abrechnung"), 0);
    EXPECT_EQ(Count(34, "Abrechnung"), 0);
    // The scoring fields are on page 3, the rules on page 2, the limits and the partnership on page 1.
    EXPECT_EQ(app.Element(d, Find(d, "Joker"))->tabNumber, 3);
    EXPECT_EQ(app.Element(d, Find(d, "Kartenblatt"))->tabNumber, 2);
    EXPECT_EQ(app.Element(d, Find(d, "Rundenzahl"))->tabNumber, 1);
    EXPECT_EQ(app.Element(d, Find(d, "In Zweierteams spielen (gegenübersitzende Spieler)"))->tabNumber, 1);
    // endis never enables the "Zurück" button.
    const int back = GameDialogs(gtCanasta).tabButtons[0];
    app.SetEnabled(d, back, false);
    endis(app, d, false);
    EXPECT_FALSE(app.GetEnabled(d, back));
}

TEST_F(OptionDialogTest, SetupKeepsTheSeatsDealerSetsAndTeamsConsistent) {
    ASSERT_TRUE(built);
    const int players = GameDialogs(gtCanasta).playerCountList;
    const int team = Find(d, "In Zweierteams spielen (gegenübersitzende Spieler)");
    const int sets = List(d, "Kartenblatt");
    const int dealer = List(d, "Erster Kartengeber");

    // Teams need partners facing each other, so five seats both lock the box and take its tick
    // away. Locking alone would leave team play chosen for a count that cannot have it.
    SetSeats(5);
    app.SetChecked(d, team, true);
    // The first argument is the element that was just changed, the second tells whether its list
    // was stepped backwards. The direction decides where an entry that is no longer allowed moves
    // to.
    canasta::OptionsDialogSetup(players, false);
    EXPECT_FALSE(app.GetEnabled(d, team));
    EXPECT_FALSE(app.GetChecked(d, team));
    SetSeats(4);
    canasta::OptionsDialogSetup(players, true);
    EXPECT_TRUE(app.GetEnabled(d, team));

    // Six seats down to three with "Spieler 5" stepping backwards: "Spieler 3".
    SetSeats(6);
    // Entry 1 is the random dealer, so player n stands at entry n + 1: entry 6 is player 5, and
    // the expected entry 4 is player 3.
    app.SetTopIndex(d, dealer, 6);
    SetSeats(3);
    canasta::OptionsDialogSetup(players, true);
    EXPECT_EQ(app.GetTopIndex(d, dealer), 4);
    // Forwards it runs past the last seat to "Zufall".
    app.SetTopIndex(d, dealer, 6);
    canasta::OptionsDialogSetup(dealer, false);
    EXPECT_EQ(app.GetTopIndex(d, dealer), 1);

    // Two or three seats may not use three sets, so entry 3 falls back to 2.
    for (int seats : {2, 3}) {
        SetSeats(seats);
        app.SetTopIndex(d, sets, 3);
        canasta::OptionsDialogSetup(players, false);
        EXPECT_EQ(app.GetTopIndex(d, sets), 2) << seats;
    }
    // Four seats cannot play with one set, so the choice is raised to two.
    SetSeats(4);
    app.SetTopIndex(d, sets, 1);
    canasta::OptionsDialogSetup(sets, false);
    EXPECT_EQ(app.GetTopIndex(d, sets), 2);
    // Only the edit field is locked; its caption stays enabled.
    EXPECT_FALSE(app.GetEnabled(d, Find(d, "Wilder Zurizud") + 1));
    EXPECT_TRUE(app.GetEnabled(d, Find(d, "Wilder Zurizud")));
}

TEST_F(OptionDialogTest, ReadOptionsTakesLimitsStartCardsAndValues) {
    ASSERT_TRUE(built);
    SetFactory();
    const int rounds = List(d, "Rundenzahl"), points = List(d, "Spielen bis");
    // Points limit on "Keine Grenze": none.
    app.SetTopIndex(d, points, 16);
    ASSERT_TRUE(canasta::ReadOptions());
    // A missing points limit is stored as 0, a missing rounds limit as 99999. Code that compares
    // against the points limit has to treat 0 as none.
    EXPECT_EQ(Settings().pointsLimit, 0);
    EXPECT_EQ(Settings().roundsLimit, 99999);
    // Rounds limit switched on with "Keine Grenze": 99999 rounds, the points limit dropped.
    app.SetChecked(d, Find(d, "Rundenzahl"), true);
    app.SetTopIndex(d, rounds, 16);
    app.SetTopIndex(d, points, 7);
    ASSERT_TRUE(canasta::ReadOptions());
    EXPECT_EQ(Settings().roundsLimit, 99999);
    EXPECT_EQ(Settings().pointsLimit, 0);
    // Entry 4 stands for six rounds: the setting comes from the number in the entry's text and not
    // from the entry's index.
    app.SetTopIndex(d, rounds, 4);
    ASSERT_TRUE(canasta::ReadOptions());
    EXPECT_EQ(Settings().roundsLimit, 6);

    // "Standard" leaves the count to the deal rule; an edit field without digits keeps its factory value.
    app.SetTopIndex(d, List(d, "Startkarten"), 1);
    // With no leading digit the reader falls back to 50, while the valid 150 in the other field is
    // taken in the same call, so one bad field does not spoil the rest.
    app.SetElementText(d, Find(d, "Joker") + 1, 0, "x");
    app.SetElementText(d, Find(d, "Rote 3 Bonus") + 1, 0, "150");
    ASSERT_TRUE(canasta::ReadOptions());
    EXPECT_EQ(Settings().startCards, 0);
    EXPECT_EQ(Settings().jokerValue, 50);
    EXPECT_EQ(Settings().redThreeBonus, 150);
    app.SetTopIndex(d, List(d, "Startkarten"), 10);
    ASSERT_TRUE(canasta::ReadOptions());
    // startCards keeps the player's choice and cardsDealt the number really dealt. They agree
    // here, but with the standard choice the first is 0 and the second comes from the deal rule.
    EXPECT_EQ(Settings().startCards, 16);
    EXPECT_EQ(Settings().cardsDealt, 16);
}

TEST_F(OptionDialogTest, ReadOptionsNeverDealsMoreCardsThanTheDeckHolds) {
    ASSERT_TRUE(built);
    SetFactory();
    // A state file may hold one set with six seats: 78 cards from 54 would be dealt.
    SetSeats(6);
    app.SetTopIndex(d, List(d, "Kartenblatt"), 1);
    ASSERT_TRUE(canasta::ReadOptions());
    EXPECT_EQ(SeatCount, 6);
    EXPECT_GE(Settings().cardSets, 2);
    // Every seat's cards and seven more have to fit. With 13 cards each that is 85, too many for
    // one set of 54 but within the 108 of two.
    EXPECT_GE(54 * Settings().cardSets, 6 * Settings().cardsDealt + 7);
    // Sixteen cards for six seats need the third set; a list index beyond the list counts as the factory value.
    app.SetTopIndex(d, List(d, "Startkarten"), 10);
    app.SetTopIndex(d, List(d, "Kartenblatt"), 9);
    ASSERT_TRUE(canasta::ReadOptions());
    // The inequality above would already hold with two sets, 108 against 103, so the expected 3
    // pins down more than it does.
    EXPECT_EQ(Settings().cardSets, 3);
    // Two seats play with one set.
    SetSeats(2);
    app.SetTopIndex(d, List(d, "Kartenblatt"), 1);
    app.SetTopIndex(d, List(d, "Startkarten"), 1);
    ASSERT_TRUE(canasta::ReadOptions());
    EXPECT_EQ(Settings().cardSets, 1);
    // Two seats with fifteen cards each take 30 of the 54, so here the single set stays as chosen.
    EXPECT_EQ(Settings().cardsDealt, 15);
}

TEST_F(OptionDialogTest, TheFactoryPresetsReadIntoTheFactorySettings) {
    ASSERT_TRUE(built);
    // Every control away from its factory choice first.
    app.SetTopIndex(d, List(d, "Nächster Geber"), 2);
    app.SetTopIndex(d, List(d, "Karten ziehen"), 2);
    app.SetChecked(d, Find(d, "Rote 3 immer positiv werten"), true);
    app.SetElementText(d, Find(d, "Echter Zurizud") + 1, 0, "7");
    app.SetTopIndex(d, GameDialogs(gtCanasta).playerCountList, 3);
    app.SetChecked(d, Find(d, "Spielen bis"), true);
    app.SetTopIndex(d, List(d, "Spielen bis"), 7);
    app.SetTopIndex(d, List(d, "Rundenzahl"), 16);
    // The presets are read from the repository's data folder, not from the temporary one, so the
    // test covers the files themselves.
    const std::string settings = RepoDataFolder() + "/settings/";
    // Zurizud's preset is split over two files, loaded with 2 and 3; the other two games have one
    // file each, loaded with 0. Both have to be loaded before the options are read.
    app.LoadDialogFile(d, settings + "di_35_def.dco", 2);
    app.LoadDialogFile(d, settings + "di_35_def2.dco", 3);
    ASSERT_TRUE(canasta::ReadOptions());
    const TCanastaSettings& s = Settings();
    EXPECT_EQ(SeatCount, 4);
    EXPECT_EQ(s.firstDealer, 1);
    EXPECT_EQ(s.nextDealer, 5);
    EXPECT_EQ(s.cardSets, 2);
    EXPECT_EQ(s.roundsLimit, 99999);
    EXPECT_EQ(s.pointsLimit, 5000);
    EXPECT_EQ(s.startCards, 0);
    // The standard choice is stored as 0 above, and the deal rule turns it into eleven cards for
    // four seats.
    EXPECT_EQ(s.cardsDealt, 11);
    EXPECT_EQ(s.cardsDrawn, 1);
    EXPECT_EQ(s.teamPlay, 0);
    EXPECT_EQ(s.wildCanastas, 0);
    EXPECT_EQ(s.pileAlwaysFrozen, 0);
    EXPECT_EQ(s.negativeWithoutCanasta, 0);
    EXPECT_EQ(s.redThreesPositive, 0);
    EXPECT_EQ(s.jokerValue, 50);
    EXPECT_EQ(s.goingOutBonus, 100);
    EXPECT_EQ(s.concealedBonus, 200);
    EXPECT_EQ(s.redThreeBonus, 100);
    EXPECT_EQ(s.fourRedThreesBonus, 800);
    EXPECT_EQ(s.mixedCanasta, 300);
    EXPECT_EQ(s.naturalCanasta, 500);
    EXPECT_EQ(s.wildCanasta, 1000);
    // The Rommé and Gin Rummy presets fit their dialogs.
    app.LoadDialogFile(34, settings + "di_34_def.dco", 0);
    EXPECT_EQ(app.GetTopIndex(34, List(34, "Nächster Geber")), 5);
    EXPECT_TRUE(app.GetChecked(34, Find(34, "Anlegen an fremde Sätze erlauben")));
    app.LoadDialogFile(62, settings + "di_62_def.dco", 0);
    EXPECT_TRUE(app.GetChecked(62, Find(62, "Bis Punktzahl")));
    EXPECT_EQ(app.GetCurrentItemText(62, List(62, "Bis Punktzahl")), "100 Punkte");
}

TEST_F(OptionDialogTest, NameTablesAndTitle) {
    FillGameNameTables(app);
    EXPECT_EQ(GameNames().display[gtCanasta], app.GetFragment("f_canasta_name"));
    EXPECT_EQ(GameNames().display[gtPoker], "Texas Hold`em Poker");
    EXPECT_EQ(GameNames().display[18], "");
    EXPECT_EQ(GameNames().code[gtSechsundsechzig], "66_");
    EXPECT_EQ(EditionTitle(), app.GetFragment("f_canasta_name") + " Vandore");
    const TCardNameTables& t = CardNameTables();
    // The first argument picks one of the name tables: the seven is a digit in table 1, and the
    // king has an English name in table 5.
    EXPECT_EQ(CardNameTables().Rank(1, rkSeven), "7");
    EXPECT_EQ(CardNameTables().Rank(5, rkKing), "King");
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(CardNameTables().Suit(2, s), CardNameTables().Suit(3, s));
    // Suit codes go beyond the four card suits; the tables also name a game type such as Grand.
    EXPECT_EQ(CardNameTables().Suit(1, 11), "Grand");
    EXPECT_FALSE(CardNameTables().Rank(4, rkAce).empty());
    (void)t;
}

TEST_F(OptionDialogTest, KtauschSwapsOnlyCardsThatExist) {
    SetPile(1, H({C(rkAce), C(rkKing)}));
    SetPile(2, H({C(rkNine, suHearts)}));
    // The two cards are looked up by value and lie in different piles, so each has to end up in
    // the other's slot.
    ktausch(C(rkAce), C(rkNine, suHearts));
    EXPECT_EQ(TablePile(1).slot(1).karte.rank, rkNine);
    EXPECT_EQ(TablePile(2).slot(1).karte.rank, rkAce);
    // No pile holds the queen. The swap must then be dropped as a whole, as writing only one half
    // would leave a card twice or lose one.
    ktausch(C(rkQueen), C(rkKing));
    EXPECT_EQ(TablePile(1).slot(2).karte.rank, rkKing);
    EXPECT_EQ(TablePile(2).slot(1).karte.rank, rkAce);
}

}  // namespace
