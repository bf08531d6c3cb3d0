// The display options, the options menu and the network and chat dialogs.
#include <algorithm>

#include "framework/qlxfonts.h"
#include "shell/diagcreate.h"
#include "shell/dlg_parts.h"
#include "shell/env.h"

namespace {
TShellDialogs& S() {
    return ShellDialogs();
}
// The player's voice choice, a click on it steps between the female voices (entry 1) and the male
// ones: its entry button at (x, y), `width` wide, shows the voices' names. Made with a narrow width
// the list lies on its entry button; both then take the width the names need.
int VoiceList(TQLXApplication& app, int x, int y, int width) {
    DlgBuild b{app};
    const int list = b.List(x - 35, y, 40, Strings({"Frau", "Mann"}), "HorList3");
    for (int e : {list, list + 1})
        if (TQLXElement* el = app.Element(app.dlg.current, e))
            el->width = static_cast<int16_t>(width);
    return list;
}
std::vector<std::string> Series(const char* word, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(U(word) + " " + std::to_string(i));
    return out;
}
}  // namespace

void BuildDisplayDialogs(TQLXApplication& app) {
    DlgBuild b{app};
    TShellDialogs& s = S();
    // "Anzeige" (21).
    s.display = app.CreateStandardDialog(1, "Anzeige");
    app.SetDialogHeader(s.display, 1, "menu2.jpg", 1.8f, 0);
    s.displayBack = b.Button(250, 470, U("Zurück"), 140, 40);
    b.Label(40, 100, "");
    b.Label(40, 100, "");
    // The three picture lists show their entry as a cut of their picture strip.
    s.tableList = b.List(45, 118, 150, Series("Tisch", 5), "HorList2", 0.9f);
    b.Group(22, 90, 596, 70, "Spezial");
    b.Label(230, 100, "");
    s.backList = b.List(240, 118, 150, Series("Rückseite", 5), "HorList2", 0.9f);
    const int lx = 35, ly = 200, rx = 325;
    const auto row = [&](int x, int y, int offset, const char* caption, std::initializer_list<const char*> values) {
        b.Label(x, y + 4, U(caption));
        const int list = b.List(x + offset, y,
                                std::string(caption) == "Sprache" ? 145
                                : x == lx                         ? 120
                                                                  : 125,
                                Strings(values));
        // The longer values take a smaller text in the shown entry, so that they stay inside it.
        size_t longest = 0;
        for (const char* v : values)
            longest = std::max(longest, U(v).size());
        if (TQLXElement* shown = app.Element(s.display, list + 3))
            shown->textScale = longest > 14 ? 0.66f : longest > 12 ? 0.72f : 0.8f;
        return list;
    };
    s.deckList = row(lx, ly, 125, "Kartenbild", {"Französisch", "Englisch"});
    s.fadeList = row(lx, ly + 34, 125, "Ausblenden", {"Nicht", "Dunkel", "Transparent", "Dunkel&Transp."});
    s.sizeList = row(lx, ly + 68, 125, "Kartengröße", {"Mini", "Klein", "Normal"});
    s.viewList = row(lx, ly + 102, 125, "Perspektive", {"Von oben", "Seitlich"});
    b.Group(20, ly - 26, 300, 170, "Karten");
    // The right column's lists leave room for "Geschwindigkeit".
    const int ro = 158;
    s.speedList = row(rx, ly, ro, "Geschwindigkeit",
                      {"Sehr langsam", "Langsam", "Normal", "Schnell", "Sehr schnell", "Blitzschnell"});
    s.showTimeList =
        row(rx, ly + 34, ro, "Anzeigedauer", {"Sehr lange", "Lange", "Normal", "Kurz", "Sehr kurz", "Minimal"});
    b.Label(rx, ly + 68, "");
    s.dealList = row(rx, ly + 68, ro, "Austeilen", {"Alle auf einmal", "Einzeln"});
    s.directionList = row(rx, ly + 102, ro, "Richtung", {"Uhrzeigersinn", "Gegen Uhrzeigersinn"});
    b.Label(rx, ly + 136, "");
    s.speechList = row(lx, ly + 170, 125, "Sprache", {"Ausgeschaltet", "Nur Kommentare", "Eingeschaltet"});
    s.hintCheck = b.Check(lx, ly + 215, "Hilfshinweise automatisch zeigen");
    s.roomList = b.List(435, 118, 150, Series("Raum", 5), "HorList2", 0.9f);

    // The environment reads its choices from here (1-based entries; no entry keeps its value).
    TEnvServices& env = EnvServices();
    env.cardSizeElement = s.sizeList;
    // The chosen size, before the table lowers it for a crowded meld area.
    env.CardSizeChoice = [] {
        TQLXApplication* a = QLXApp();
        const TShellDialogs& d = ShellDialogs();
        const int t = a && d.display > 0 && a->Dialog(d.display) ? a->GetTopIndex(d.display, d.sizeList) : 0;
        return t >= 1 ? t : 3;
    };
    env.ReadDisplayDialog = [](TEnvChoices& c) {
        TQLXApplication* a = QLXApp();
        const TShellDialogs& d = ShellDialogs();
        if (!a || d.display <= 0 || !a->Dialog(d.display))
            return false;
        const auto read = [&](int list, int32_t& value) {
            const int t = list > 0 ? a->GetTopIndex(d.display, list) : 0;
            if (t >= 1)
                value = t;
        };
        read(d.tableList, c.table);
        read(d.roomList, c.room);
        read(d.backList, c.cardBack);
        read(d.deckList, c.cardPicture);
        read(d.sizeList, c.cardSize);
        read(d.fadeList, c.hideStyle);
        read(d.speedList, c.cardSpeed);
        read(d.showTimeList, c.displayTime);
        read(d.dealList, c.dealMode);
        read(d.speechList, c.voice);
        read(d.viewList, c.view);
        c.showHints = a->GetChecked(d.display, d.hintCheck) ? 1 : 0;
        return true;
    };

    // "Optionen" (22).
    s.optionsMenu = app.CreateStandardDialog(3, "Optionen");
    s.optionsDisplay = b.MenuButton(60, "Anzeige");
    s.optionsGraphics = b.MenuButton(110, "Grafik");
    s.optionsSound = b.MenuButton(160, "Sound");
    s.optionsBack = b.MenuButton(360, U("Zurück"));
}

// --- Network ---------------------------------------------------------------------------------

void BuildNetworkTable(TQLXApplication& app) {
    DlgBuild b{app};
    TShellDialogs& s = S();
    s.netTable = app.CreateStandardDialog(1, "Netzwerkspiel");
    const int d = s.netTable;
    TQLXDialog* D = app.Dialog(d);
    D->width = static_cast<int16_t>(D->width + 112);
    D->x = 22;
    D->El(1).width = D->width;
    b.Button(20, 470, "Abbruch", 129, 43, 1.3f);
    b.Button(600, 470, "Start", 131, 43, 1.3f);
    // The seat rows need little room once a seat is taken (its name stands where its lists were);
    // the rules' names need more beside their lists.
    b.Group(15, 26, 330, 300, "Spieler");
    b.Group(355, 26, 390, 300, "Regeln");
    b.Group(15, 335, 420, 130, "Chat");
    for (int i = 1; i <= 8; ++i) {
        const int y = 60 + 33 * (i - 1);
        s.ruleLabels[i] = b.Label(360, y + 4, "Regel" + std::to_string(i), -1, 0.75f);
        s.ruleLists[i] = b.List(488, y, 217, {}, "HorList2", 0.85f);
    }
    if (EditionGame == 4)
        app.Element(d, s.ruleLists[5])->textScale = 0.92f;
    for (int i = 1; i <= 8; ++i) {
        const int y = 60 + 33 * (i - 1);
        s.seatKind[i] = b.List(25, y, 120, Strings({"Frei", "Computer"}), "HorList3", 0.85f);
        s.seatLevel[i] = b.List(170, y, 110, Strings({"Anfänger", "Normal", "Profi"}), "HorList2", 0.85f);
        // A taken seat's lists are hidden and its name shows in their place.
        s.seatName[i] = b.Label(30, y + 4, app.GetFragment("f_leer"), -1, 0.85f);
        s.seatRemove[i] = app.CreateRawElement(ekImageButton, 318, y + 3, 18, 18, bkIconButton, "");
        if (TQLXElement* el = app.Element(d, s.seatRemove[i]))
            el->width = el->height = 18;
        // The remove buttons share one hover-hint entry of their own, which the one under the mouse
        // takes; entry 13 is the help button's.
        app.SetButtonIcon(d, s.seatRemove[i], kSeatRemoveIcon, app.GetFragment("f_removeplayer"));
        // Removing a player shows the cross.
        app.SetElementImage(d, s.seatRemove[i], app.textures.icons.windowQuit);
    }
    // The chat group holds the lines and the field to write one; the column under the rules holds
    // the hint, the own name and the ready box.
    s.chatList = b.ScrollList(25, 355, 340, 66, "ChatLB", 0.87f);
    s.chatField = b.Edit(25, 428, "Nachricht", 64, 300);
    s.chatSend = b.Button(335, 424, "Senden", 90, 34);
    b.Label(455, 328, app.GetFragment("f_multiplayerinfo1") + "\r\n" + app.GetFragment("f_multiplayerinfo2"), 52,
            0.7f);
    b.Label(455, 408, "Name:");
    s.netNameField = b.Edit(527, 404, "Spieler 1", 20, 138);
    s.netVoiceList = VoiceList(app, 670, 404, 62);
    s.netReady = b.Check(455, 439, "Bereit zum Start");
    b.Button(300, 470, "IP", 80, 43);
    // The start countdown's line: hidden until a countdown runs.
    const int countdown = b.Label(400, 480, "Info");
    app.SetVisibleNow(d, countdown, false);
}

void BuildNetworkDialogs(TQLXApplication& app, int from, int to) {
    DlgBuild b{app};
    TShellDialogs& s = S();
    for (int n = from; n <= to; ++n) {
        switch (n) {
            case 41:
                s.netMenu = app.CreateStandardDialog(3, "Netzwerkspiel");
                b.MenuButton(60, "Einleiten");
                b.MenuButton(110, "Teilnehmen");
                b.MenuButton(360, U("Zurück"));
                break;
            case 42:
                s.netJoin = app.CreateDialog(100, 170, 600, 280, true, "Netzwerkspiel teilnehmen", true, 0, "", 1);
                b.Button(60, 220, U("Zurück"), 140, 40);
                b.Label(60, 84, "Host/IP");
                s.netJoinHost = b.Edit(180, 80, "", 28, 330);
                b.Button(400, 220, "Verbinden", 140, 40);
                s.netJoinStatus = b.Label(60, 140, "");
                break;
            case 43:
                s.chatPanel = app.CreateDialog(185, 230, 440, 85, true, "#chatpanel", false, 0, "", 1);
                b.Label(15, 10, "Chat-Nachricht:");
                s.chatPanelField = b.Edit(15, 40, "", 64, 300);
                b.Button(325, 36, "Senden", 80, 34);
                // The button that closes the chat line shows the cross.
                app.SetElementImage(s.chatPanel, app.CreateRawElement(ekImageButton, 410, 5, 34, 34, bkIconButton, ""),
                                    app.textures.icons.windowQuit);
                break;
            case 45:
                s.netGames = app.CreateDialog(120, 120, 580, 378, true, "Spiele im Netzwerk", true, 0, "", 1);
                s.netGamesList = b.ScrollList(15, 80, 550, 160, "GameLB");  // room for a cut game name and its options
                b.Label(25, 260, U("Bitte Spiel wählen."));
                b.Button(40, 310, "!Abbruch", 180, 40);
                b.Button(340, 310, "!Teilnehmen", 180, 40);
                break;
            case 46:
                s.internetInfo =
                    app.CreateDialog(90, 240, 620, 120, true, TextColorCode(0) + "Internetspiel", false, 10, "", 1.8f);
                b.Label(20, 60, "Info");
                break;
            case 47:
                s.lobby = app.CreateStandardDialog(1, "Internetspiel");
                b.Button(250, 470, U("Zurück"), 140, 40);
                b.Label(40, 60, "InternetTEXT");
                s.lobbyList = b.ScrollList(40, 120, 544, 268, "InternetLB");
                for (int i = 1; i <= 3; ++i) {
                    s.lobbyButtons[i] = b.Button(40 + 190 * (i - 1), 410, "Button" + std::to_string(i), 170, 38);
                    app.SetVisibleNow(s.lobby, s.lobbyButtons[i], false);
                }
                break;
            case 48:
                s.netHost = app.CreateDialog(100, 140, 600, 320, true, "Netzwerkspiel einleiten", true, 0, "", 1);
                b.Label(40, 74, "Spielname:");
                b.Label(40, 44, U("Bitte geben Sie einen Namen für das Spiel ein."), -1, 0.8f);
                s.netHostName = b.Edit(180, 70, "Spiel", 28, 300);
                b.Button(60, 260, U("Zurück"), 140, 40);
                b.Button(400, 260, "OK", 140, 40);
                s.netHostVoice = VoiceList(app, 490, 70, 62);
                s.netHostPrivate = b.Check(40, 120, "Privater Bereich");
                b.Label(40, 164, "Passwort:");
                // The key of a private game: masked on screen, never in a state file or the log.
                s.netHostKey = b.Edit(180, 160, "", 10, 160);
                if (TQLXElement* key = app.Element(s.netHost, s.netHostKey))
                    key->secret = 1;
                b.Button(350, 160, "?", 30, 28);
                break;
            default:
                break;
        }
    }
}
