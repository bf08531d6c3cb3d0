// The options dialogs of the trick-taking, casino and family games.
#include "core/gamedialogs.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/dlg_parts.h"
#include "shell/optdialogs.h"

namespace {

TShellDialogs& S() {
    return ShellDialogs();
}

std::vector<std::string> Numbered(const std::vector<int>& values, const char* unit) {
    std::vector<std::string> out;
    for (int v : values)
        out.push_back(std::to_string(v) + unit);
    out.push_back("Keine Grenze");
    return out;
}

std::vector<std::string> Points(const std::vector<int>& values) {
    return Numbered(values, " Punkte");
}

// The pages come from the option routines, which find the dialog's own ids in the game table.
void RoutinePages(TQLXApplication& app, int gameType, int /*firstControl*/) {
    TShellDialogs& s = S();
    TGameDialogIds& ids = GameDialogs(gameType);
    ids.optionsDialog = s.optionsDialog[gameType];
    ids.startButton = s.startButton[gameType];
    ids.presetButton = s.presetButton[gameType];
    ids.presetButton2 = s.presetButton2[gameType];
    ids.roundsList = s.roundsList[gameType];
    ids.pointsList = s.pointsList[gameType];
    s.tabControl[gameType] = maketabcon(app, s.optionsDialog[gameType]);
}

// Moves a spinner list made as "HorList2" to (x, y) at `width`, its arrows and its entry field laid
// out as the list makes them, and draws the entry at `scale`.
void PlaceList(TQLXApplication& app, int dialog, int list, int x, int y, int width, float scale = 1) {
    TQLXElement* e = app.Element(dialog, list);
    if (!e)
        return;
    e->x = static_cast<int16_t>(x);
    e->y = static_cast<int16_t>(y);
    e->width = static_cast<int16_t>(width);
    for (const int16_t id : e->links) {
        TQLXElement* part = app.Element(dialog, id);
        if (!part)
            continue;
        part->y = static_cast<int16_t>(y);
        if (part->kind == ekArrow) {
            // The right arrow is the one made checked.
            part->x = static_cast<int16_t>(part->checked ? x + width + 6 : x + 6);
        } else if (part->kind == ekImageButton) {
            part->x = static_cast<int16_t>(x + 35);
            part->width = static_cast<int16_t>(width - 29);
            part->textScale = scale;
        }
    }
}

// A label moved to (x, y), drawn at `scale`.
void PlaceLabel(TQLXApplication& app, int dialog, int label, int x, int y, float scale = 1) {
    if (TQLXElement* e = app.Element(dialog, label)) {
        e->x = static_cast<int16_t>(x);
        e->y = static_cast<int16_t>(y);
        e->textScale = scale;
    }
}

// A group frame moved to (x, y) at width x height, its caption a little smaller, so that it stays
// well inside the narrower frames.
void PlaceFrame(TQLXApplication& app, int dialog, int frame, int x, int y, int width, int height) {
    if (TQLXElement* f = app.Element(dialog, frame)) {
        f->x = static_cast<int16_t>(x);
        f->y = static_cast<int16_t>(y);
        f->width = static_cast<int16_t>(width);
        f->height = static_cast<int16_t>(height);
        f->textScale = 1.2f;
    }
}

}  // namespace

std::function<void(TQLXApplication&, int, int)>& MakeTabControlHook() {
    static std::function<void(TQLXApplication&, int, int)> hook = RoutinePages;
    return hook;
}

std::vector<std::string> RoundsList(bool upTo200) {
    std::vector<std::string> out = {"1 Runde"};
    for (int n : {2, 3, 6, 9, 10, 12, 15, 18, 20, 25, 30, 36, 50})
        out.push_back(std::to_string(n) + " Runden");
    out.push_back(upTo200 ? "200 Runden" : "100 Runden");
    out.push_back("Keine Grenze");
    return out;
}

std::vector<std::string> DealerList(int seats) {
    std::vector<std::string> out = {"Zufall"};
    for (int n = 1; n <= seats; ++n)
        out.push_back("Spieler " + std::to_string(n));
    return out;
}

// --- The builder -------------------------------------------------------------------------------

GameOptionsBuilder::GameOptionsBuilder(TQLXApplication& app, int gameType, const std::string& title, bool twoColumns,
                                       const std::string& start, const std::string& preset)
    : b{app}, type(gameType), two(twoColumns) {
    dialog = app.CreateStandardDialog(1, title);
    app.SetDialogHeader(dialog, 1, "menu2.jpg", 1.8f, 0);
    S().optionsDialog[gameType] = dialog;
    GameDialogs(gameType) = TGameDialogIds();
    GameDialogs(gameType).optionsDialog = dialog;
    S().startButton[gameType] = b.Button(470, 470, U(start.c_str()), 150, 40);
    S().presetButton[gameType] = b.Button(30, 470, U(preset.c_str()), 170, 40);
    // Both captions shrink to fit their buttons where they are too long at the full size.
    app.FitElementText(dialog, S().startButton[gameType], 0, 1, 0.6f);
    app.FitElementText(dialog, S().presetButton[gameType], 0, 1, 0.6f);
    column = -1;
    NextColumn();
}

void GameOptionsBuilder::NextColumn() {
    column += 1;
    y = 118;
    if (two) {
        x = column == 0 ? 30 : 335;
        listX = x + 130;
        listWidth = 130;
    } else {
        x = 45;
        listX = 330;
        listWidth = 210;
    }
}

void GameOptionsBuilder::Advance() {
    y += 31;
}

int GameOptionsBuilder::LabelList(const std::string& caption, const std::vector<std::string>& values, int widen) {
    const int l = b.Label(x, y + 4, caption);
    if (!firstControl)
        firstControl = l;
    const int list = b.List(listX - widen, y, listWidth + widen, values);
    Advance();
    return list;
}

int GameOptionsBuilder::CheckList(const std::string& caption, const std::vector<std::string>& values) {
    const int c = b.Check(x, y, caption);
    if (!firstControl)
        firstControl = c;
    const int list = b.List(listX, y, listWidth, values);
    // The box switches the list on and off, and the game reads the limit only while it is ticked.
    b.a.LinkElement(c, list);
    Advance();
    return list;
}

int GameOptionsBuilder::Name(std::string_view name, int element) {
    return NameOptionControl(type, name, element);
}

int GameOptionsBuilder::Check(const std::string& caption) {
    const int c = b.Check(x, y, caption);
    if (!firstControl)
        firstControl = c;
    Advance();
    return c;
}

int GameOptionsBuilder::Label(const std::string& caption) {
    const int l = b.Label(x, y + 4, caption);
    if (!firstControl)
        firstControl = l;
    Advance();
    return l;
}

int GameOptionsBuilder::LabelEdit(const std::string& caption, const std::string& value, int maxLength) {
    const int l = b.Label(x, y + 4, caption);
    if (!firstControl)
        firstControl = l;
    const int e = b.Edit(listX, y, value, maxLength);
    Advance();
    return e;
}

int GameOptionsBuilder::FrameSince(int fromY, const std::string& caption) {
    // The frames end inside the page's panel (35 to 605).
    const int e = two ? b.Group(x - 12, fromY - 14, 270, y - fromY + 20, caption)
                      : b.Group(x, fromY - 14, 540, y - fromY + 20, caption);
    if (!two)
        x += 20;
    if (!firstControl)
        firstControl = e;
    return e;
}

void GameOptionsBuilder::CloseFrame(int frame) {
    // The frame's panel starts 10 units below its top line and ends a little under the last row.
    if (TQLXElement* f = b.a.Element(dialog, frame))
        f->height = static_cast<int16_t>(y - f->y - 1);
    if (!two)
        x -= 20;
}

int GameOptionsBuilder::Finish() {
    const int before = S().tabControl[type];
    if (MakeTabControlHook())
        MakeTabControlHook()(b.a, type, firstControl ? firstControl : S().presetButton[type] + 1);
    return S().tabControl[type] != before ? S().tabControl[type] : 0;
}

// --- Skat -----------------------------------------------------------------------------------------

namespace {
// Skat's match length (the "Runden" choice with its own count of games) stands on the first page,
// in the duration frame the pages made there, in two columns of two rows; the rules page's own
// frame around it is left hidden.
void SkatDurationOnFirstPage(TQLXApplication& app, int d, int rounds) {
    TQLXDialog* dialog = app.Dialog(d);
    if (!dialog)
        return;
    int frame = 0;
    for (int i = 1; i <= dialog->elementCount; ++i)
        if (dialog->El(i).kind == ekGroupFrame && dialog->El(i).tabNumber == 1 &&
            app.GetElementText(d, i) == "Spieldauer")
            frame = i;
    if (frame == 0)
        return;
    const TQLXElement& f = dialog->El(frame);
    const int left = f.x + 20, right = f.x + f.width / 2 + 10, top = f.y + 26, row = 32;
    const int places[4][2] = {{left, top}, {left, top + row}, {right, top}, {right, top + row}};
    for (int k = 0; k < 4; ++k) {
        TQLXElement* box = app.Element(d, 8 + k);
        if (!box)
            return;
        box->x = static_cast<int16_t>(places[k][0]);
        box->y = static_cast<int16_t>(places[k][1]);
    }
    // The count of games beside "Eigene:", and its word behind it.
    if (TQLXElement* edit = app.Element(d, 19)) {
        edit->x = static_cast<int16_t>(right + 110);
        edit->y = static_cast<int16_t>(top + row - 4);
        edit->tabNumber = 1;
    }
    if (TQLXElement* word = app.Element(d, 20)) {
        word->x = static_cast<int16_t>(right + 166);
        word->y = static_cast<int16_t>(top + row);
        word->tabNumber = 1;
    }
    if (TQLXElement* group = app.Element(d, rounds))
        group->tabNumber = 1;
    // The rules page's frame of the same name would stand empty.
    if (TQLXElement* old = app.Element(d, 7)) {
        old->tabNumber = 0;
        app.SetVisibleNow(d, 7, false);
    }
    const int height = top + 2 * row + 8 - f.y;
    dialog->El(frame).height = static_cast<int16_t>(height);
}
}  // namespace

void BuildSkatDialogs(TQLXApplication& app) {
    DlgBuild b{app};
    // The sub-dialogs' controls Skat reads, named once the main dialog's builder has begun the
    // game's record.
    std::vector<std::pair<const char*, int>> named;
    const auto name = [&](const char* n, int element) {
        named.emplace_back(n, element);
        return element;
    };
    // "Kontra" (16).
    S().skatKontra = app.CreateStandardDialog(1, "Kontra");
    b.Button(242, 440, U("Zurück"));
    b.Group(60, 90, 520, 140, "Kontra");
    int g = b.Radio("Kontra");
    const char* kontraNames[] = {"kontra", "kontraRe", "kontraReSupHirsch"};
    for (int i = 0; i < 3; ++i)
        app.LinkElement(g, name(kontraNames[i], b.Check(90, 120 + 32 * i,
                                                        U(i == 0   ? "Mit Kontra"
                                                          : i == 1 ? "Mit Kontra und Re"
                                                                   : "Mit Kontra, Re, Sup, Hirsch"))));
    b.Group(60, 260, 520, 110, "Kontra/Re Ansage");
    g = b.Radio("Kontraansage");
    app.LinkElement(g, name("kontraAfterDeclaration", b.Check(90, 290, "Nach der Spielansage")));
    app.LinkElement(g, name("kontraAfterFirstTrick", b.Check(90, 322, "Nach dem ersten Stich")));

    // "Bock und Ramsch" (17).
    S().skatBock = app.CreateStandardDialog(1, "Bock und Ramsch");
    b.Button(242, 462, U("Zurück"));
    b.Group(20, 55, 308, 270, "Bock/Ramschspiele");
    const int bockWenn = b.Radio("BockWenn");
    const char* triggers[] = {"Bei eingepasstem Spiel",   "Kontra verloren",   "Wenn Grand Hand gewonnen",
                              "Wenn Grand Hand verloren", "Nach 60:60",        "Bei Spiel über 100",
                              "Spieler ist Schneider",    "Bei Spielabschluss"};
    const char* triggerNames[] = {"bockPassedIn", "bockKontraLost", "bockGrandHandWon", "bockGrandHandLost",
                                  "bock6060",     "bockOver100",    "bockSchneider",    "bockMatchEnd"};
    for (int i = 0; i < 8; ++i) {
        const int c = name(triggerNames[i], b.Check(35, 80 + 30 * i, U(triggers[i])));
        if (i != 1)
            app.AddLink(bockWenn, c);
    }
    const std::vector<std::string> spans = Strings({"Keine", "Ein Spiel", "Eine Runde", "Zwei Runden", "Drei Runden"});
    // The lists are wide enough for "Zwei Runden" between their arrows, and clear of their labels.
    b.Label(25, 345, "Bockrunden");
    name("bockRounds", b.List(172, 341, 152, spans));
    b.Label(25, 377, "Ramschrunden");
    name("ramschRounds", b.List(172, 373, 152, spans));
    const char* extras[] = {"Buben schieben erlaubt", "Jungfrau ansagen erlaubt", "Grand Hand erlaubt",
                            "Durchmarsch erlaubt"};
    const char* extraNames[] = {"jacksPushed", "jungfrau", "grandHand", "durchmarsch"};
    for (int i = 0; i < 4; ++i)
        name(extraNames[i], b.Check(340, 70 + 30 * i, extras[i]));
    b.Group(335, 215, 285, 105, "Skat");
    g = b.Radio("Skatgehtan");
    app.LinkElement(g, name("skatToMostAugen", b.Check(339, 245, "Spieler mit meisten Augen")));
    app.LinkElement(g, name("skatToLastTrick", b.Check(339, 277, "Gewinner des letzten Stichs")));
    b.Group(355, 345, 265, 60, "Ramsch");
    name("ramschNobodyBids", b.Check(354, 370, "Ramsch, wenn keiner reizt"));
    b.Label(340, 192, "Beim Ramsch geht der Skat an");

    // "Um Geld spielen" (18).
    S().skatMoney = app.CreateStandardDialog(1, "Um Geld spielen");
    b.Button(242, 440, U("Zurück"));
    b.Group(60, 90, 520, 180, "Geldbetrag pro Punkt");
    g = b.Radio("Geldbetrag");
    const char* money[] = {"1/10 Cent", "1/4 Cent", "1/2 Cent", "1 Cent"};
    const char* moneyNames[] = {"cents10th", "cents4th", "cents2nd", "cents1"};
    for (int i = 0; i < 4; ++i)
        app.LinkElement(g, name(moneyNames[i], b.Check(90, 120 + 32 * i, money[i])));

    // The main dialog (19): its element numbers are fixed, the links use them.
    GameOptionsBuilder o(app, 1, GameDisplayName(app, 1), true, "Starten", "");
    GameDialogs(gtSkat).subDialogs[1] = S().skatKontra;
    GameDialogs(gtSkat).subDialogs[2] = S().skatBock;
    GameDialogs(gtSkat).subDialogs[3] = S().skatMoney;
    for (const auto& [n, element] : named)
        o.Name(n, element);
    // The builder's preset button belongs at the end here: take its number back by making the
    // start button the second element and building the rest in order.
    TQLXDialog* D = app.Dialog(o.dialog);
    D->elementCount = 2;  // keep title (1) and start button (2); the preset follows as 38/39
    S().presetButton[1] = 0;
    b.Label(30, 95, "REGELWERK");                               // 3
    b.Check(30, 120, "Internationale Skatordnung");             // 4
    b.Check(30, 150, "Eigene");                                 // 5
    b.Radio("Regelwerk");                                       // 6
    // The rules page's boxes and controls lie inside the page's panel (35 to 605 across, 100 to
    // 450 down), in rows 28 units apart.
    b.Group(45, 100, 270, 158, "Spieldauer");                   // 7
    const int d8 = b.Check(55, 122, "1 Runde (3 Spiele)");      // 8
    const int d9 = b.Check(55, 150, "12 Runden (36 Spiele)");   // 9
    const int d10 = b.Check(55, 178, "24 Runden (72 Spiele)");  // 10
    const int d11 = b.Check(55, 206, "Eigene:");                // 11
    const int rounds = b.Radio("Runden");                       // 12
    const int xGeber1 = b.Radio("xGeber 1. Spiel");             // 13
    const char* dealers[] = {"1. Spieler (Mensch)", "2. Spieler (Computer)", "3. Spieler (Computer)", "Zufällig"};
    int dealer[4];
    for (int i = 0; i < 4; ++i)
        dealer[i] = b.Check(345, 122 + 28 * i, U(dealers[i]));  // 14..17
    const int xGeber = b.Radio("xGeber");                       // 18
    b.Edit(170, 206, "10", 3, 50);                              // 19
    b.Label(230, 210, "Spiele");                                // 20
    const char* extras2[] = {"Mit Rum", "Mit Spitze", "Grand zählt nur 20", "Kontra/Re", "Bock/Ramsch", "Um Geld"};
    for (int i = 0; i < 6; ++i)
        b.Check(345, 245 + 28 * i, U(extras2[i]));  // 21..26
    for (int i = 0; i < 3; ++i)
        b.Button(510, 329 + 28 * i, "Optionen", 88, 26, 0.8f);  // 27..29
    const int xList = b.Radio("xSpielliste");                   // 30
    const char* scoring[] = {"Standardwertung", "Turnierwertung", "Nur Minuspunkte", "Nur Pluspunkte"};
    int score[4];
    for (int i = 0; i < 4; ++i)
        score[i] = b.Check(55, 288 + 28 * i, scoring[i]);                  // 31..34
    const int wertung = b.Radio("Wertung");                                // 35
    const int sonst = b.Label(345, 245, "#SONSTIGES");                     // 36
    b.Check(45, 415, "Internationale Skatordnung (ISkO)");                 // 37
    S().presetButton[1] = b.Button(30, 470, U("Zurücksetzen"), 170, 40);   // 38
    S().presetButton2[1] = b.Button(30, 470, U("Zurücksetzen"), 170, 40);  // 39, on the same spot
    for (int e : {d8, d9, d10, d11})
        app.LinkElement(rounds, e);
    app.LinkElement(xGeber, xGeber1);
    for (int e : dealer)
        app.LinkElement(xGeber, e);
    for (int e : score)
        app.LinkElement(wertung, e);
    app.AddLink(wertung, xList);
    for (int e = 21; e <= 25; ++e)
        app.AddLink(sonst, e);
    app.AddLink(5, d11);
    app.AddLink(5, sonst);
    app.AddLink(5, wertung);
    app.SetVisibleNow(o.dialog, 3, false);
    app.SetVisibleNow(o.dialog, 4, false);
    app.SetVisibleNow(o.dialog, 5, false);
    app.SetVisibleNow(o.dialog, sonst, false);
    o.firstControl = 3;
    const int tab = o.Finish();
    // The hidden rule-book block keeps its numbers but never shows on a page.
    for (int e : {3, 4, 5, sonst}) {
        app.Element(o.dialog, e)->tabNumber = 0;
        app.SetVisibleNow(o.dialog, e, false);
    }
    const int f1 = b.Group(335, 100, 260, 135, "Geber (1. Spiel)");
    const int f2 = b.Group(45, 268, 270, 132, "Spielliste");
    if (tab) {
        app.LinkElement(tab, f1);
        app.LinkElement(tab, f2);
        app.Element(o.dialog, f1)->tabNumber = 2;
        app.Element(o.dialog, f2)->tabNumber = 2;
        SkatDurationOnFirstPage(app, o.dialog, rounds);
    }
}

// --- Family games --------------------------------------------------------------------------------

void BuildMauMauDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 0, GameDisplayName(app, 0), true);
    // The rules page holds fifteen controls: they are laid out below, in rows 30 units apart, at
    // four fifths of the usual text size or less, so that every caption fits beside its list.
    const float small = 0.8f;
    const auto row = [](int k) { return 106 + 30 * k; };
    std::vector<int> general;
    general.push_back(o.Name("dealer", o.LabelList("Kartengeber", DealerList(6))));
    general.push_back(o.Name("deck", o.LabelList("Kartenblatt", Strings({"1x 32 Karten", "2x 32 Karten"}))));
    general.push_back(o.Name("startCards", o.LabelList("Startkarten", Strings({"3 Karten", "4 Karten", "5 Karten",
                                                                               "6 Karten", "7 Karten"}))));
    general.push_back(o.Name("scoring", o.LabelList("Punkte-Wertung", Strings({"Positiv", "Negativ"}))));
    S().roundsList[0] = o.CheckList("Rundenzahl", RoundsList(false));
    S().pointsList[0] =
        o.CheckList("Bis Punktzahl", Points({100, 150, 200, 250, 300, 400, 500, 600, 800, 1000, 1200, 1500, 2000}));
    // The role lists: the twelve ranks in the order the game reads them, then none; draw two on
    // the seven and sit out on the ace at first.
    std::vector<std::string> ranks;
    for (const char* r : {"Ass", "Zwei", "Drei", "Vier", "Fünf", "Sechs", "Sieben", "Neun", "Zehn", "Bube", "Dame",
                          "König", "*Keine"})
        ranks.push_back(U(r));
    const struct {
        const char* caption;
        const char* name;
        int first;
    } roles[] = {{"Karte \"2 Ziehen\"", "drawTwoCard", 7},
                 {"Karte \"Aussetzen\"", "sitOutCard", 1},
                 {"Karte \"Richtungswechsel\"", "reverseCard", 13},
                 {"Karte \"Nochmal ablegen\"", "againCard", 13},
                 {"Karte \"Farbe wählen\"", "wishCard", 10}};
    std::vector<int> roleLists;
    for (const auto& r : roles) {
        const int list = o.Name(r.name, o.LabelList(U(r.caption), ranks));
        app.SetTopIndex(o.dialog, list, r.first);
        roleLists.push_back(list);
    }
    o.NextColumn();
    std::vector<int> stacking;
    stacking.push_back(o.Name("stackDrawTwo", o.LabelList(U("Mehrere \"2 Ziehen\"-Karten aufeinander gelegt"),
                                                          Strings({"Nur 2 Karten ziehen", "4,6 usw. Karten ziehen"}))));
    stacking.push_back(o.Name("stackSitOut", o.LabelList(U("Mehrere \"Aussetzen\"-Karten aufeinander gel."),
                                                         Strings({"Nur einer setzt aus", "Mehrere setzen aus"}))));
    const int jackOnJack = o.Name("jackOnJack", o.Check("Bube darf auf Bube gelegt werden"));
    o.Label("");
    const int sortList = o.Name("sortBy", o.b.List(365, o.RowY() + 10, 200, Strings({"Kartenfarbe", "Kartenwert"})));
    const int reshuffle = o.Name("reshuffle", o.Check("Karten neu mischen, wenn der Stapel aufgebraucht ist"));
    const int lastCard =
        o.Name("lastCardCall", o.Check(U("Wer die letzte Karte nicht ankündigt, muss 2 Karten ziehen")));

    // The rows. Each list's label is the element made just before it.
    const int d = o.dialog;
    // Rows 0 and 1: the four general lists, two to a row; the longer captions and entries on the left.
    const int generalSpots[4][2] = {{345, 0}, {45, 0}, {345, 1}, {45, 1}};
    for (size_t k = 0; k < general.size(); ++k) {
        const int x = generalSpots[k][0], y = row(generalSpots[k][1]);
        PlaceLabel(app, d, general[k] - 1, x, y + 4, small);
        PlaceList(app, d, general[k], x + (x == 45 ? 130 : 105), y, x == 45 ? 125 : 110, small);
    }
    // Rows 2 to 6: the role lists on the left, their captions a little smaller; beside them the
    // sorting frame and the jack rule.
    const float smaller = 0.75f;
    for (size_t k = 0; k < roleLists.size(); ++k) {
        const int y = row(2 + static_cast<int>(k));
        PlaceLabel(app, d, roleLists[k] - 1, 45, y + 4, smaller);
        PlaceList(app, d, roleLists[k], 228, y, 80, smaller);
    }
    const int sortY = row(2) + 6;
    PlaceList(app, d, sortList, 395, sortY + 22, 140, small);
    PlaceLabel(app, d, jackOnJack, 350, row(5) + 12, 0.7f);
    // Rows 7 and 8: the stacking rules across the page, their long captions smaller; then the
    // long check boxes.
    for (size_t k = 0; k < stacking.size(); ++k) {
        const int y = row(7 + static_cast<int>(k));
        PlaceLabel(app, d, stacking[k] - 1, 45, y + 4, smaller);
        PlaceList(app, d, stacking[k], 362, y, 195, small);
    }
    PlaceLabel(app, d, reshuffle, 45, row(9) + 2, small);
    PlaceLabel(app, d, lastCard, 45, row(9) + 30, small);

    const int tab = o.Finish();
    // The limits' lists, moved under their boxes on the first page, as wide as the one-column games'
    // so that "Keine Grenze" fits its field.
    for (const int list : {S().roundsList[0], S().pointsList[0]})
        if (const TQLXElement* e = app.Element(d, list))
            PlaceList(app, d, list, e->x, e->y, 210);
    const int frame = o.b.Group(355, sortY, 240, 66, "Sortieren nach");
    if (TQLXElement* f = app.Element(d, frame))
        f->textScale = 1.2f;
    if (tab) {
        app.LinkElement(tab, frame);
        app.Element(o.dialog, frame)->tabNumber = 2;
    }
}

void BuildSchwimmenDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 2, GameDisplayName(app, 2), false);
    o.Name("dealer", o.LabelList("Kartengeber", DealerList(6)));
    o.Name("scoring", o.LabelList("Punkte-Wertung", Strings({"Positiv", "Negativ"})));
    S().roundsList[2] = o.CheckList("Rundenzahl", RoundsList(true));
    S().pointsList[2] = o.CheckList("Spielen bis", Points({3, 5, 10, 12, 15, 20, 25, 30, 40, 50, 75, 100, 200}));
    o.Name("pasch", o.Check("Mit 3er Pasch"));
    o.Name("swapAll", o.Check("Alle Karten tauschen erlaubt"));
    o.Finish();
}

void BuildHeartsDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 13, GameDisplayName(app, 13), false);
    S().roundsList[13] = o.CheckList("Rundenzahl", RoundsList(false));
    S().pointsList[13] =
        o.CheckList("Bis Punktzahl", Points({80, 90, 100, 110, 120, 150, 200, 250, 300, 350, 400, 450, 500, 1000}));
    o.Name("shootTheMoon", o.Check(U("Mit Sonderregel \"Die Sonne abschießen\"")));
    o.Finish();
}

void BuildGoFishDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 16, GameDisplayName(app, 16), false);
    S().roundsList[16] = o.CheckList("Rundenzahl", RoundsList(false));
    S().pointsList[16] = o.CheckList("Bis Punktzahl", Points({10, 20, 30, 40, 50, 75, 100, 150, 200}));
    o.Name("startCards",
           o.LabelList("Startkarten", Strings({"5 Karten", "6 Karten", "7 Karten", "8 Karten", "9 Karten"})));
    o.Name("pairs", o.Check("Paare statt Quartette auslegen"));
    o.Name("spreadDraw", o.Check("Karten aus einer Kartenmenge statt von einem Stapel ziehen"));
    const int y = o.RowY();
    const int refill = o.Name("emptyHand", o.LabelList("Wenn ein Spieler keine Karten mehr hat:",
                                                       Strings({"Nicht nachziehen", "1 Karte nachziehen",
                                                                "Startkartensatz nachziehen", "Spiel ist beendet"})));
    // The long question takes the row; its list, wide enough for its longest answer, the next.
    PlaceList(app, o.dialog, refill, 280, y + 31, 280);
    o.Finish();
}

void BuildOldMaidDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 17, GameDisplayName(app, 17), false);
    S().roundsList[17] = o.CheckList("Rundenzahl", RoundsList(false));
    S().pointsList[17] = o.CheckList("Bis Punktzahl", Points({10, 20, 30, 40, 50, 75, 100, 150, 200}));
    o.Name("colourRule", o.Check(TQLXApplication::InsertSuitSymbols(
                             U("Bei einem Paar müssen die Farben passen (s_kreuz+s_pik,s_herz+s_karo)"))));
    o.Name("oldMaidCard", o.LabelList("Old Maid Karte", Strings({"Pik Dame", "Joker"})));
    o.Name("drawFrom", o.LabelList("Karte ziehen von", Strings({"Rechtem Spieler", "Beliebigem Spieler"})));
    o.Finish();
}

void BuildWarDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 15, GameDisplayName(app, 15), false);
    S().roundsList[15] = o.CheckList("Rundenzahl", RoundsList(false));
    S().pointsList[15] = o.CheckList("Bis Punktzahl", Points({10, 20, 30, 40, 50, 75, 100, 150, 200}));
    o.Name("jokers", o.Check("Automatischer War bei einer Jokerkarte"));
    const int y = o.RowY() + 20;
    const int tab = o.Finish();
    // Inside the page's panel (35 to 605), the boxes indented in it.
    const int group = o.b.Group(45, y, 540, 150, "Spielgewinn bei");
    if (tab) {
        app.LinkElement(tab, group);
        // The rules page, under the joker box: on the first page it covered the match's limits.
        app.Element(o.dialog, group)->tabNumber = 2;
    }
    const char* wins[] = {"3 Wars", "6 Wars", "9 Wars", "Spielen, bis einer keine Karten mehr hat"};
    const char* winNames[] = {"wars3", "wars6", "wars9", "noCardsLeft"};
    for (int i = 0; i < 4; ++i)
        app.LinkElement(group, o.Name(winNames[i], o.b.Check(65, y + 25 + 30 * i, wins[i])));
    // The dialog opens on its first page: the group, made after the pages were set up, is hidden
    // with its boxes until the rules page is chosen (it showed over the match's limits before).
    if (tab)
        app.SelectTab(o.dialog, tab, 1);
}

// --- Trick-taking games --------------------------------------------------------------------------

void BuildDoppelkopfDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 5, GameDisplayName(app, 5), true);
    const int dealer = o.Name("dealer", o.LabelList("Kartengeber", DealerList(4)));
    S().roundsList[5] = o.LabelList("Rundenzahl", RoundsList(true));
    S().pointsList[5] = o.LabelList("Spielen bis", Points({3, 5, 10, 12, 15, 20, 25, 30, 40, 50, 75, 100, 200}));
    const int dulle = o.Name("secondDulle", o.Check(U("2. Dulle (Herz Zehn) zählt höher")));
    o.NextColumn();
    o.Label("");
    const int extrasFrame = o.FrameSince(o.RowY(), "Sonderpunkte");
    std::vector<int> extras;
    for (const auto& [c, name] : {std::pair{"Fuchs fangen", "fuchs"}, std::pair{"Karlchen Müller", "karlchen"},
                                  std::pair{"Doppelkopf", "doppelkopf"}})
        extras.push_back(o.Name(name, o.Check(U(c))));
    o.Label("");
    const int limitsFrame = o.FrameSince(o.RowY(), "Limits");
    std::vector<int> limits;
    for (const auto& [c, name] :
         {std::pair{"Re / Kontra", "reKontra"}, std::pair{"Keine 90", "keine90"}, std::pair{"Keine 60", "keine60"},
          std::pair{"Keine 30", "keine30"}, std::pair{"Schwarz", "schwarz"}})
        limits.push_back(o.Name(name, o.Check(c)));
    o.Label("");
    const int soloFrame = o.FrameSince(o.RowY(), "Solo");
    const int leader =
        o.Name("soloLeader", o.LabelList("Bei Solo zieht an", Strings({"Solospieler", "normal", "nicht Solospieler"})));
    const int queensJacks = o.Name("queensJacksSolo", o.Check("Buben-Damensolo erlaubt"));

    // The rules page. The match's limits move to the first page, so the dealer's list and the second
    // Dulle take the left column's top rows, the solo frame under them; on the right the
    // announcements' frame and under it the extra points'. The frames, made before their rows (saved
    // dialog states go by the elements' order), enclose them inside the page's panel: a frame's first
    // row lies 25 units below its top line, which carries its caption.
    const int d = o.dialog;
    const int row0 = 118, step = 31, left = 45;
    PlaceLabel(app, d, dealer - 1, left, row0 + 4, 0.85f);
    PlaceList(app, d, dealer, 165, row0, 135, 0.75f);
    PlaceLabel(app, d, dulle, left, row0 + step, 0.8f);
    // The limits' entries ("Keine Grenze") fit their narrower fields a little smaller.
    for (const int list : {S().roundsList[5], S().pointsList[5]})
        if (const TQLXElement* e = app.Element(d, list))
            PlaceList(app, d, list, e->x, e->y, e->width, 0.8f);
    const auto placeFrame = [&](int frame, int x, int y, int width, int rows) {
        PlaceFrame(app, d, frame, x, y, width, step * rows + 20);
    };
    // Left: the solo frame, its caption over its list, which is wide enough for "nicht Solospieler".
    const int soloTop = row0 + step * 2 + 12;
    placeFrame(soloFrame, 40, soloTop, 280, 3);
    PlaceLabel(app, d, leader - 1, 60, soloTop + 25 + 4, 0.9f);
    PlaceList(app, d, leader, 95, soloTop + 25 + step, 180, 0.85f);
    PlaceLabel(app, d, queensJacks, 60, soloTop + 25 + step * 2, 0.9f);
    // Right: the announcements, and under them the extra points.
    const int rightX = 340, rightWidth = 250;
    const int limitsTop = row0 + 6;
    placeFrame(limitsFrame, rightX, limitsTop, rightWidth, 5);
    for (size_t row = 0; row < limits.size(); ++row)
        PlaceLabel(app, d, limits[row], rightX + 15, limitsTop + 25 + step * static_cast<int>(row));
    const int extrasTop = limitsTop + step * 5 + 19 + 20;
    placeFrame(extrasFrame, rightX, extrasTop, rightWidth, 3);
    for (size_t row = 0; row < extras.size(); ++row)
        PlaceLabel(app, d, extras[row], rightX + 15, extrasTop + 25 + step * static_cast<int>(row));
    o.Finish();
}

void BuildSchafkopfDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 6, GameDisplayName(app, 6), true);
    const int dealer = o.Name("dealer", o.LabelList("Kartengeber", DealerList(4)));
    S().roundsList[6] = o.LabelList("Rundenzahl", RoundsList(true));
    S().pointsList[6] = o.LabelList("Spielen bis", Points({3, 5, 10, 12, 15, 20, 25, 30, 40, 50, 75, 100, 200}));
    const int money = o.Name(
        "tariff",
        o.LabelList("Um Geld spielen", Strings({"Ohne Geld", "1 Cent / Punkt", "2 Cent / Punkt", "5 Cent / Punkt",
                                                "10 Cent / Punkt", "20 Cent / Punkt", "50 Cent / Punkt"})));
    const int ramsch = o.Name("ramsch", o.Check("Ramsch, wenn keiner spielen will"));
    const int ownAce = o.Name("ownAce", o.Check("Eigenes As rufen erlauben (Stilles Solo)"));
    const int laufende = o.Name("laufende", o.Check(U("Laufende zählen")));
    o.NextColumn();
    int y = o.RowY();
    o.Label("");
    const int variantsFrame = o.FrameSince(y + 20, "Spielvarianten");
    std::vector<int> variants;
    for (const auto& [c, name] :
         {std::pair{"Tout", "tout"}, std::pair{"Farbgeier", "farbgeier"}, std::pair{"Farbwenz", "farbwenz"},
          std::pair{"Bettel", "bettel"}, std::pair{"Sie", "sie"}})
        variants.push_back(o.Name(name, o.Check(c)));
    y = o.RowY();
    o.Label("");
    const int kontraFrame = o.FrameSince(y + 20, "Kontra und Re");
    const int kontra = o.Name("kontra", o.Check("Kontra"));
    const int re = o.Name("re", o.Check("Re"));
    y = o.RowY();
    o.Label("");
    const int valueFrame = o.FrameSince(y + 20, "Wertung");
    const int valueList = o.Name(
        "soloValue", o.LabelList("Solo, Wenz und Geier Spielwert", Strings({"2 Punkte", "4 Punkte", "5 Punkte"})));

    // The rules page. The match's limits move to the first page, so the money list takes the row
    // under the dealer's; both lists start right of their captions and draw their entries a little
    // smaller, and the left column's check boxes end before the right column's frames.
    const int d = o.dialog;
    const int row0 = 118, step = 31, left = 45;
    PlaceLabel(app, d, dealer - 1, left, row0 + 4, 0.85f);
    PlaceList(app, d, dealer, 165, row0, 135, 0.75f);
    PlaceLabel(app, d, money - 1, left, row0 + step + 4, 0.8f);
    PlaceList(app, d, money, 165, row0 + step, 135, 0.75f);
    int k = 2;
    for (const int box : {ramsch, ownAce, laufende})
        PlaceLabel(app, d, box, left, row0 + step * k++, 0.66f);
    // The limits' entries ("Keine Grenze") fit their narrower fields a little smaller.
    for (const int list : {S().roundsList[6], S().pointsList[6]})
        if (const TQLXElement* e = app.Element(d, list))
            PlaceList(app, d, list, e->x, e->y, e->width, 0.8f);
    // The frames, made before their rows (saved dialog states go by the elements' order), enclose
    // them inside the page's panel. A frame's first row lies 25 units below its top line, which
    // carries its caption; its panel starts 10 units below that line. On the right the variants and
    // under them the value, whose long caption stands over its list; on the left, under the check
    // boxes, Kontra and Re side by side.
    const auto placeFrame = [&](int frame, int x, int y, int width, int rows) {
        PlaceFrame(app, d, frame, x, y, width, step * rows + 20);
    };
    const int rightX = 340, rightWidth = 250;
    const int variantsTop = row0 + 6;
    placeFrame(variantsFrame, rightX, variantsTop, rightWidth, 5);
    for (size_t row = 0; row < variants.size(); ++row)
        PlaceLabel(app, d, variants[row], rightX + 15, variantsTop + 25 + step * static_cast<int>(row));
    const int valueTop = variantsTop + step * 5 + 19 + 20;
    placeFrame(valueFrame, rightX, valueTop, rightWidth, 2);
    PlaceLabel(app, d, valueList - 1, rightX + 15, valueTop + 25 + 4, 0.75f);
    PlaceList(app, d, valueList, rightX + 60, valueTop + 25 + step, 130);
    const int kontraTop = row0 + step * 5 + 12;
    placeFrame(kontraFrame, 40, kontraTop, 280, 1);
    PlaceLabel(app, d, kontra, 60, kontraTop + 25);
    PlaceLabel(app, d, re, 185, kontraTop + 25);
    o.Finish();
}

void BuildSchnapsenDialog(TQLXApplication& app, int gameType) {
    GameOptionsBuilder o(app, gameType, GameDisplayName(app, gameType), false);
    std::vector<std::string> bummerl = {"1 Bummerl"};
    for (int n : {2, 3, 6, 9, 10, 12, 15, 18, 20, 25, 30, 36, 50, 100})
        bummerl.push_back(std::to_string(n) + " Bummerl");
    bummerl.push_back("Keine Grenze");
    S().roundsList[gameType] = o.LabelList("Bummerl/Partie", bummerl);
    S().pointsList[gameType] = o.LabelList("Punkte/Bummerl", Strings({"7 Punkte", "11 Punkte"}));
    o.Name("closing", o.Check("Sperren des Talons (Zudrehen) erlaubt "));
    o.Name("exchange", o.Check(gameType == 7 ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "
                                             : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "));
    o.Finish();
}

void BuildJassDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 12, GameDisplayName(app, 12), false);
    const int top = o.RowY();
    S().roundsList[12] = o.LabelList("Rundenzahl", RoundsList(true));
    // The targets end with "Keine Grenze", as every points list does.
    S().pointsList[12] = o.LabelList("Spielen bis", Points({500, 750, 1000, 1500, 2000, 2500, 3000, 5000}));
    // The limits move to the first page: the rules page's frames begin at the page's top, each
    // around its rows, the second a little below the first.
    o.Skip(top - o.RowY());
    int y = o.RowY();
    o.Label("");
    const int weis = o.FrameSince(y + 20, U("Weis und Stöck"));
    o.Name("weis", o.Check("Mit Weisen "));
    o.Name("stoeck", o.Check(U("Mit Stöcken ")));
    const int order =
        o.Name("bookingOrder", o.LabelList("Reihenfolge bei Spielausgang",
                                           Strings({"Stöck-Weis-Stich", "Stöck-Stich-Weis", "Stich-Stöck-Weis"})));
    // The long caption a little smaller, clear of its list's arrow.
    if (const TQLXElement* label = app.Element(o.dialog, order - 1))
        PlaceLabel(app, o.dialog, order - 1, label->x, label->y, 0.9f);
    o.CloseFrame(weis);
    o.Skip(15);
    y = o.RowY();
    o.Label("");
    const int directions = o.FrameSince(y + 20, "Spielrichtungen");
    o.Name("obenabe", o.Check("Obenabe - Spiele erlaubt "));
    o.Name("undenufe", o.Check("Undenufe - Spiele erlaubt "));
    o.Name("slalom", o.Check("Slalom - Spiele erlaubt "));
    o.CloseFrame(directions);
    o.Finish();
}

// --- Casino games --------------------------------------------------------------------------------

namespace {
std::vector<std::string> StartingMoney() {
    return Strings({"1000 €", "2000 €", "5000 €"});
}
std::vector<std::string> Currencies() {
    return Strings({"Euromünzen", "Chips (Euro)", "Chips (Dollar)"});
}
}  // namespace

void BuildPokerDialog(TQLXApplication& app) {
    GameOptionsBuilder o(app, 8, GameDisplayName(app, 8), false);
    // The money lists in the poker currency; the options routine writes them anew when it changes.
    const int32_t currency = ChipCurrency().poker;
    std::vector<std::string> credits, blinds;
    for (int k = 1; k <= 4; ++k)
        credits.push_back(FormatChipAmountIn(currency, poker::StartCreditOfEntry(k), false));
    for (int k = 1; k <= 3; ++k) {
        const int32_t big = poker::BigBlindOfEntry(k);
        blinds.push_back(FormatChipAmountIn(currency, big, false) + " (B), " + FormatChipAmountIn(currency, big / 2, false) +
                         " (S)");
    }
    o.Name("credit", o.LabelList("Startguthaben", credits));
    o.Name("blinds", o.LabelList("Blinds", blinds));
    o.Name("blindRise",
           o.LabelList(U("Blinds erhöhen"), Strings({"Nie", "Alle 7 Spiele", "Alle 10 Spiele", "Alle 15 Spiele",
                                                     "Alle 20 Spiele", "Alle 25 Spiele", "Alle 30 Spiele"})));
    o.Name("currency", o.LabelList(U("Spielwährung"), Currencies()));
    o.Name("englishTerms", o.Check("Offizielle Pokerbegriffe verwenden (Englisch)"));
    o.Name("abbreviations", o.Check(U("Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")")));
    const int speed = o.Name("speedFolded", o.LabelList("Geschwindigkeit, wenn man gepasst hat",
                                                        Strings({"Normal", "Doppelt", "Dreifach"})));
    // The long caption a little smaller, clear of its list's arrow.
    if (const TQLXElement* label = app.Element(o.dialog, speed - 1))
        PlaceLabel(app, o.dialog, speed - 1, label->x, label->y, 0.8f);
    o.Finish();
}

void BuildBlackjackDialog(TQLXApplication& app, int gameType) {
    const bool variant = gameType == 11;
    GameOptionsBuilder o(app, gameType, GameDisplayName(app, gameType), false);
    o.Name("decks",
           o.LabelList("Kartenblatt",
                       variant ? Strings({"1 Satz (32 Karten)", "2 Sätze (64 Karten)", "3 Sätze (96 Karten)"})
                               : Strings({"1 Satz (52 Karten)", "2 Sätze (104 Karten)", "3 Sätze (156 Karten)"}),
                       16));
    o.Name("credit", o.LabelList("Startguthaben", StartingMoney()));
    o.Name("currency", o.LabelList(U("Spielwährung"), Currencies()));
    std::vector<std::string> least, most;
    for (int k = 1; k <= (variant ? 5 : 6); ++k)
        least.push_back(FormatChipAmountIn(ChipCurrency().blackjack, BlackjackMinBetOption(k, variant, 0), false));
    for (int k = 1; k <= 5; ++k)
        most.push_back(FormatChipAmountIn(ChipCurrency().blackjack, BlackjackMaxBetOption(k, variant, 0), false));
    if (!variant)
        most.push_back(app.GetFragment("f_unbegrenzt"));
    o.Name("minBet", o.LabelList("Mindesteinsatz", least));
    o.Name("maxBet", o.LabelList(U("Höchsteinsatz"), most));
    if (variant) {
        o.Name(
            "dealerChange",
            o.LabelList("Dealer wechselt",
                        Strings({"Nur wenn D. pleite ist", "Alle 3 Runden", "Alle 5 Runden", "Alle 10 Runden"}), 16));
        o.Name("twoAcesDouble", o.Check("Zwei Asse gewinnen doppelt   "));
        o.Name("newShoe", o.Check("Stapel vor jedem Spiel mischen   "));
    } else {
        o.Name("secondCard",
               o.LabelList("Zweite Karte", Strings({"Bei allen offen", "Bei Dealer verdeckt", "Bei allen verdeckt"})));
        o.Name("standOnSoft17", o.Check("Dealer zieht bei \"Soft 17\" (As und 6) keine weitere Karte   "));
        o.Name("newShoe", o.Check("Stapel vor jedem Spiel mischen   "));
        o.Name("doubling", o.Check("Verdoppeln erlaubt  "));
    }
    S().roundsList[gameType] = o.Name("rounds", o.LabelList("Rundenzahl", RoundsList(false)));
    o.Finish();
}


