// The option dialogs: captions, lists and the element numbers that other code relies on.
#include "tests/shell/shellfixture.h"

namespace {

// Pins elements 2 to 39 of dialog 19 to their captions and then checks the group links between
// those numbers. If an element is added or dropped in the middle, the captions after it stop
// matching, so the first number reported marks the place of the change.
TEST_F(ShellDialogsTest, SkatMainDialogNumbering) {
    const int d = 19;
    // The literals are UTF-8 and go through U8, because the dialog holds its text in Windows-1252.
    // Several captions repeat, such as "Optionen" at 27, 28 and 29, so a search by caption could
    // not tell these elements apart and the number has to. A leading "x" or "#" belongs to the
    // compared text.
    const std::pair<int, const char*> numbered[] = {
        {2, "Starten"},
        {3, "REGELWERK"},
        {4, "Internationale Skatordnung"},
        {5, "Eigene"},
        {6, "Regelwerk"},
        {7, "Spieldauer"},
        {8, "1 Runde (3 Spiele)"},
        {9, "12 Runden (36 Spiele)"},
        {10, "24 Runden (72 Spiele)"},
        {11, "Eigene:"},
        {12, "Runden"},
        {13, "xGeber 1. Spiel"},
        {14, "1. Spieler (Mensch)"},
        {15, "2. Spieler (Computer)"},
        {16, "3. Spieler (Computer)"},
        {17, "Zufällig"},
        {18, "xGeber"},
        {19, "10"},
        {20, "Spiele"},
        {21, "Mit Rum"},
        {22, "Mit Spitze"},
        {23, "Grand zählt nur 20"},
        {24, "Kontra/Re"},
        {25, "Bock/Ramsch"},
        {26, "Um Geld"},
        {27, "Optionen"},
        {28, "Optionen"},
        {29, "Optionen"},
        {30, "xSpielliste"},
        {31, "Standardwertung"},
        {32, "Turnierwertung"},
        {33, "Nur Minuspunkte"},
        {34, "Nur Pluspunkte"},
        {35, "Wertung"},
        {36, "#SONSTIGES"},
        {37, "Internationale Skatordnung (ISkO)"},
        {38, "Zurücksetzen"},
        {39, "Zurücksetzen"},
    };
    // EXPECT instead of ASSERT lets one run report the whole range of shifted numbers.
    for (const auto& [e, caption] : numbered)
        EXPECT_EQ(Text(d, e), U8(caption)) << e;
    const TQLXDialog& D = *app.Dialog(d);
    // The "10" listed for element 19 is therefore the content of an input field and not a label.
    EXPECT_EQ(D.El(19).kind, ekEdit);
    // Copies the links into a vector of int, since they are stored as int16_t and vectors of
    // different element types do not compare.
    const auto links = [&](int e) { return std::vector<int>(D.El(e).links.begin(), D.El(e).links.end()); };
    // Vector equality also checks the order of the links. It need not be ascending: the group at
    // 35 names 31 to 34 first and 30 last.
    EXPECT_EQ(links(12), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(links(18), (std::vector<int>{13, 14, 15, 16, 17}));
    EXPECT_EQ(links(35), (std::vector<int>{31, 32, 33, 34, 30}));
    EXPECT_EQ(links(36), (std::vector<int>{21, 22, 23, 24, 25}));
    // Groups nest and overlap: 5 links to the group captions 36 and 35, and also to 11, which is
    // in the list of 12 as well.
    EXPECT_EQ(links(5), (std::vector<int>{11, 36, 35}));
    // Membership is stored in both directions. Element 12 lists 8 to 11 in its links, and 8 and 11
    // name 12 in controlling; a change to one side has to keep the other in step.
    EXPECT_EQ(D.El(8).controlling, 12);
    EXPECT_NE(D.El(30).controlling, 35);  // linked without control
    EXPECT_EQ(D.El(11).controlling, 12);
    // Both buttons read "Zurücksetzen" and, as the coordinates below show, lie on the same spot.
    // Neither caption nor position separates them, so code must go by these two stored numbers.
    EXPECT_EQ(ShellDialogs().presetButton[1], 38);
    EXPECT_EQ(ShellDialogs().presetButton2[1], 39);
    EXPECT_EQ(D.El(38).x, D.El(39).x);
    EXPECT_EQ(D.El(38).y, D.El(39).y);
    // Hidden elements still return their text: the table above has just read the captions of these
    // three while they are invisible.
    for (int e : {3, 4, 5})
        EXPECT_FALSE(app.IsVisible(d, e));
    // Count compares whole texts, so "xGeber 1. Spiel" at 13 and "xSpielliste" at 30 do not count
    // here. The matches must be other elements than those in the table.
    EXPECT_EQ(Count(d, "Geber (1. Spiel)"), 1);
    EXPECT_EQ(Count(d, "Spielliste"), 1);
}

// Checks dialogs 16, 17 and 18 by caption, by one group's links and by the position of element 2,
// which is the back button in all three.
TEST_F(ShellDialogsTest, SkatSubDialogs) {
    EXPECT_EQ(Count(16, "Mit Kontra, Re, Sup, Hirsch"), 1);
    EXPECT_EQ(Count(16, "Kontraansage"), 1);
    // "Kontra verloren" is not governed by "BockWenn"; the other seven triggers are.
    const int bockWenn = [&] {
        // Element numbers start at 1 and include elementCount, which leaves 0 free to mean that
        // nothing was found.
        for (int e = 1; e <= app.Dialog(17)->elementCount; ++e)
            if (Text(17, e) == "BockWenn")
                return e;
        return 0;
    }();
    // Stops the test here, since the next line would otherwise ask dialog 17 for element 0.
    ASSERT_GT(bockWenn, 0);
    const std::vector<int16_t>& links = app.Element(17, bockWenn)->links;
    // The size has to be checked beside the loop: with an empty list the loop would run no
    // comparison and the test would pass.
    EXPECT_EQ(links.size(), 7u);
    for (int16_t e : links)
        EXPECT_NE(Text(17, e), "Kontra verloren");
    // Shows that the caption exists in the dialog. Without this, a renamed caption would also be
    // absent from the links and the loop above would prove nothing.
    EXPECT_EQ(Count(17, "Kontra verloren"), 1);
    // "Zurück" at y 440 in dialogs 16 and 18, 462 in dialog 17 (all moved alike under the header).
    EXPECT_EQ(app.Element(17, 2)->y - app.Element(16, 2)->y, 22);
    EXPECT_EQ(app.Element(18, 2)->y, app.Element(16, 2)->y);
    EXPECT_EQ(app.Element(16, 2)->x, 242);
    EXPECT_EQ(Count(18, "1/10 Cent"), 1);
}

// One dialog number with captions to look for in it. The list is a selection and need not name
// every element of the dialog.
struct CaptionCase {
    int dialog;
    std::vector<const char*> captions;
};

// A count of exactly 1 catches a missing caption, which gives 0, as well as a doubled one, which
// gives 2. The second case matters because ListsHoldTheirValues hands some of these captions, such
// as "Höchsteinsatz" in dialog 54, to ListAfter to locate a list.
TEST_F(ShellDialogsTest, EveryCaptionStandsOnceInItsDialog) {
    const CaptionCase cases[] = {
        {20,
         {"Kartengeber", "Kartenblatt", "Startkarten", "Punkte-Wertung", "Rundenzahl", "Bis Punktzahl",
          "Karte \"2 Ziehen\"", "Karte \"Farbe wählen\"", "Mehrere \"Aussetzen\"-Karten aufeinander gel.",
          "Bube darf auf Bube gelegt werden", "Sortieren nach",
          "Wer die letzte Karte nicht ankündigt, muss 2 Karten ziehen", "Spiel Starten", "Standardregeln"}},
        {33,
         {"Kartengeber", "Punkte-Wertung", "Rundenzahl", "Spielen bis", "Mit 3er Pasch",
          "Alle Karten tauschen erlaubt"}},
        {36,
         {"Kartengeber", "2. Dulle (Herz Zehn) zählt höher", "Sonderpunkte", "Karlchen Müller", "Limits", "Schwarz",
          "Solo", "Bei Solo zieht an", "Buben-Damensolo erlaubt"}},
        {37,
         {"Spielvarianten", "Farbwenz", "Kontra und Re", "Kontra", "Re", "Um Geld spielen",
          "Eigenes As rufen erlauben (Stilles Solo)", "Wertung", "Solo, Wenz und Geier Spielwert", "Laufende zählen"}},
        {38,
         {"Startguthaben", "Blinds", "Blinds erhöhen", "Spielwährung", "Offizielle Pokerbegriffe verwenden (Englisch)",
          "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")", "Geschwindigkeit, wenn man gepasst hat"}},
        {53,
         {"Bummerl/Partie", "Punkte/Bummerl", "Sperren des Talons (Zudrehen) erlaubt ",
          "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "}},
        {56, {"Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "}},
        {54,
         {"Kartenblatt", "Mindesteinsatz", "Höchsteinsatz", "Zweite Karte",
          "Dealer zieht bei \"Soft 17\" (As und 6) keine weitere Karte   ", "Stapel vor jedem Spiel mischen   ",
          "Verdoppeln erlaubt  ", "Rundenzahl"}},
        {55, {"Dealer wechselt", "Zwei Asse gewinnen doppelt   ", "Stapel vor jedem Spiel mischen   "}},
        {57,
         {"Weis und Stöck", "Mit Weisen ", "Mit Stöcken ", "Reihenfolge bei Spielausgang", "Spielrichtungen",
          "Obenabe - Spiele erlaubt ", "Undenufe - Spiele erlaubt ", "Slalom - Spiele erlaubt "}},
        {58, {"Rundenzahl", "Bis Punktzahl", "Mit Sonderregel \"Die Sonne abschießen\""}},
        {59,
         {"Startkarten", "Paare statt Quartette auslegen", "Karten aus einer Kartenmenge statt von einem Stapel ziehen",
          "Wenn ein Spieler keine Karten mehr hat:"}},
        {60, {"Old Maid Karte", "Karte ziehen von"}},
        {61,
         {"Automatischer War bei einer Jokerkarte", "Spielgewinn bei", "3 Wars", "9 Wars",
          "Spielen, bis einer keine Karten mehr hat"}},
        {21,
         {"Zurück", "Spezial", "Kartenbild", "Ausblenden", "Kartengröße", "Perspektive", "Karten", "Geschwindigkeit",
          "Anzeigedauer", "Austeilen", "Richtung", "Sprache", "Hilfshinweise automatisch zeigen"}},
        {40, {"Abbruch", "Start", "Spieler", "Regeln", "Chat", "ChatLB", "Senden", "Name:", "Bereit zum Start", "IP"}},
        {48, {"Spielname:", "Privater Bereich", "Passwort:", "?", "OK", "Zurück"}},
    };
    // The failure message carries the dialog number and the UTF-8 literal, because the converted
    // text would not print properly on a UTF-8 console.
    for (const CaptionCase& c : cases)
        for (const char* caption : c.captions)
            EXPECT_EQ(Count(c.dialog, U8(caption)), 1) << c.dialog << " \"" << caption << "\"";
    // Trailing blanks belong to the caption.
    EXPECT_EQ(Count(53, "Sperren des Talons (Zudrehen) erlaubt"), 0);
}

// Checks the length of the lists and selected entries. Lists are found through the numbers in
// ShellDialogs or through the caption in front of them, so the test does not depend on fixed
// element numbers for them.
TEST_F(ShellDialogsTest, ListsHoldTheirValues) {
    const TShellDialogs& s = ShellDialogs();
    // List strings are counted from 1, so Stringscount is itself the index of the last entry.
    const auto last = [&](int d, int e) { return app.GetListString(d, e, app.Element(d, e)->Stringscount); };
    const auto count = [&](int d, int e) { return app.Element(d, e)->Stringscount; };
    // Rounds lists: Schwimmen, Doppelkopf, Schafkopf and Jass go to 200, the family and casino games to 100.
    for (int t : {2, 5, 6, 12})
        EXPECT_EQ(app.GetListString(s.optionsDialog[t], s.roundsList[t], 15), "200 Runden") << t;
    // optionsDialog and roundsList are parallel arrays: the same t picks a dialog and the list
    // inside it.
    for (int t : {0, 9, 11, 13, 15, 16, 17})
        EXPECT_EQ(app.GetListString(s.optionsDialog[t], s.roundsList[t], 15), "100 Runden") << t;
    // Blackjack's maximum stake ends unlimited, Siebzehn und Vier's does not.
    const int bjMax = ListAfter(54, U8("Höchsteinsatz")), svMax = ListAfter(55, U8("Höchsteinsatz"));
    // Within each of the two dialogs the minimum and maximum lists have the same length: 6 and 6
    // in dialog 54, 5 and 5 in dialog 55.
    EXPECT_EQ(count(54, bjMax), 6);
    // Compared with the language fragment instead of a literal, so a reworded translation does not
    // break the test.
    EXPECT_EQ(last(54, bjMax), app.GetFragment("f_unbegrenzt"));
    EXPECT_EQ(count(55, svMax), 5);
    EXPECT_EQ(count(54, ListAfter(54, "Mindesteinsatz")), 6);
    EXPECT_EQ(count(55, ListAfter(55, "Mindesteinsatz")), 5);
    // Dealer lists stop at four seats in Doppelkopf and Schafkopf.
    EXPECT_EQ(last(36, ListAfter(36, "Kartengeber")), "Spieler 4");
    EXPECT_EQ(last(37, ListAfter(37, "Kartengeber")), "Spieler 4");
    EXPECT_EQ(last(20, ListAfter(20, "Kartengeber")), "Spieler 6");
    // The display options: two views, three sizes, two deck styles.
    EXPECT_EQ(count(21, s.viewList), 2);
    EXPECT_EQ(count(21, s.sizeList), 3);
    EXPECT_EQ(count(21, s.deckList), 2);
    EXPECT_EQ(app.GetListString(21, s.tableList, 5), "Tisch 5");
    EXPECT_EQ(app.GetListString(21, s.roomList, 1), "Raum 1");
    // The five card lists of Mau-Mau hold the twelve ranks and "*Keine".
    EXPECT_EQ(count(20, ListAfter(20, "Karte \"Aussetzen\"")), 13);
    // The poker name keeps its back-quote; 17 und 4 and 66 have their own dialogs.
    EXPECT_EQ(Text(38, 1), "Texas Hold`em Poker");
}

// The caption is written with the placeholders s_kreuz and s_karo, and neither name may be left in
// the text that the dialog holds.
TEST_F(ShellDialogsTest, OldMaidCaptionShowsSuitSymbols) {
    bool found = false;
    for (int e = 1; e <= app.Dialog(60)->elementCount; ++e) {
        const std::string t = Text(60, e);
        // rfind with position 0 can match at the very start only, which makes this a test for the
        // prefix. The rest of the caption is left open because it contains the symbols.
        if (t.rfind("Bei einem Paar", 0) == 0) {
            found = true;
            EXPECT_EQ(t.find("s_kreuz"), std::string::npos);
            EXPECT_EQ(t.find("s_karo"), std::string::npos);
        }
    }
    // Without the flag the test would pass if no caption had this prefix, since the checks inside
    // the loop would not run.
    EXPECT_TRUE(found);
}

// Walks through rows 1 to 8 of dialog 40; slot 0 of the row arrays is not read here. For each row
// it checks the rule caption, the kind of the rule list, one entry each of the seat and level
// lists, and the seat name.
TEST_F(ShellDialogsTest, NetworkTableHasEightSeatAndRuleRows) {
    const TShellDialogs& s = ShellDialogs();
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(Count(40, "Regel" + std::to_string(i)), 1);
        EXPECT_EQ(app.Element(40, s.ruleLists[i])->kind, ekSpinnerList);
        EXPECT_EQ(app.GetListString(40, s.seatKind[i], 2), "Computer");
        EXPECT_EQ(app.GetListString(40, s.seatLevel[i], 3), "Profi");
        // A freshly built table shows the text for an empty seat in each name field.
        EXPECT_EQ(Text(40, s.seatName[i]), app.GetFragment("f_leer"));
    }
    // Together with the loop this fixes the number of rows: the eighth exists and a ninth does
    // not.
    EXPECT_EQ(Count(40, "Regel9"), 0);
    // The scale is a float, so it is compared with a tolerance instead of exactly.
    EXPECT_NEAR(app.Element(40, s.ruleLists[5])->textScale, 0.92f, 1e-6);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(app.IsVisible(47, s.lobbyButtons[i]));
}

// Types a key into the host dialog, writes the dialog's state file and searches the file for the
// key's text.
TEST_F(ShellDialogsTest, PrivateGameKeyNeverReachesTheStateFile) {
    const TShellDialogs& s = ShellDialogs();
    // The secret flag is the precondition of the test, so nothing is written if it is not set.
    ASSERT_TRUE(app.Element(48, s.netHostKey)->secret);
    app.SetElementText(48, s.netHostKey, 0, "geheim42");
    const std::string file = folder.File("di_48.dco");
    app.WriteDialogFile(48, file);
    EXPECT_EQ(folder.Read("di_48.dco").find("geheim42"), std::string::npos);
    // An empty file would pass the search above too. Finding "Spiel" shows that the dialog's other
    // content was written.
    EXPECT_NE(folder.Read("di_48.dco").find("Spiel"), std::string::npos);
}

// Fixes the two dialog numbers first, because the rest of the test uses 6 and 7 as literals.
TEST_F(ShellDialogsTest, BuiltinOptionDialogs) {
    EXPECT_EQ(app.input.toolsDialog, 6);
    EXPECT_EQ(app.input.graphicsDialog, 7);
    // GraphicsAndSoundOpenOnTheirPages relies on this place: it clicks element 2 of the dialog to
    // get back to the options menu.
    EXPECT_EQ(Text(7, 2), U8("Zurück"));
    EXPECT_EQ(Count(7, U8("Änderungen übernehmen")), 1);
    for (const char* c : {"Fenster", "Vollbild", "Texturgenauigkeit", "3D - Detailstufe", "Schatteneffekt",
                          "Spiegelung", "Weiche Schatten", "Sprachausgabe", "Soundeffekte", "Musik", "Musiktitel"})
        EXPECT_EQ(Count(7, c), 1) << c;
    for (const char* c : {"Schrift", "Border", "Aktualisieren", "Grafikoptionen", "GLInfo", "Version 4.0",
                          "Quellux-Ordner:", "GL_CULL_FACE:", "Drehgeschw."})
        EXPECT_EQ(Count(6, c), 1) << c;
    EXPECT_EQ(Text(app.input.toolsDialog, app.input.windowLeftField), "0");
    // A ratio is added for 16:10 and 16:9: 1920 / 1200 = 1.6 and 1920 / 1080 = 1.78. For 1280 /
    // 1024 = 1.25, which is 5:4, the text is the bare size.
    EXPECT_EQ(WindowSizeText(1920, 1200), "1920 x 1200 (16:10)");
    EXPECT_EQ(WindowSizeText(1920, 1080), "1920 x 1080 (16:9)");
    EXPECT_EQ(WindowSizeText(1280, 1024), "1280 x 1024");
}

}  // namespace
