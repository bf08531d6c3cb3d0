#include "shell/optdialogs.h"

#include <algorithm>
#include <vector>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/names.h"

namespace {
constexpr size_t kNameLength = 50;

std::string W(const std::string& utf8) {
    return plat::W1252(utf8);
}

// --- Tables -------------------------------------------------------------------------------------
struct TLocalisedName {
    int type;
    const char* key;
};
const TLocalisedName kLocalisedNames[] = {
    {gtMauMau, "f_maumau_name"},       {gtSkat, "f_skat_name"},
    {gtRomme, "f_romme_name"},         {gtCanasta, "f_canasta_name"},
    {gtBlackjack, "f_blackjack_name"}, {gtHearts, "f_hearts_name"},
    {gtGinRummy, "f_ginrummy_name"},   {gtWar, "f_war_name"},
    {gtGoFish, "f_gofish_name"},       {gtOldMaid, "f_oldmaid_name"},
};

void FillCardNames(TQLXApplication& app) {
    TCardNameTables& t = CardNameTables();
    const char* french[4] = {"f_franz_farbname_kreuz", "f_franz_farbname_pik", "f_franz_farbname_herz",
                             "f_franz_farbname_karo"};
    const char* english[4] = {"f_en_farbname_kreuz", "f_en_farbname_pik", "f_en_farbname_herz", "f_en_farbname_karo"};
    for (int style = 1; style <= 3; ++style) {
        for (int s = 0; s <= 30; ++s)
            t.Suit(style, s).clear();
        for (int s = 1; s <= 4; ++s)
            t.Suit(style, s) = app.GetFragment(style == 1 ? french[s - 1] : english[s - 1]);
        t.Suit(style, 0) = W("Überreizt");
        t.Suit(style, 10) = "Null";
        t.Suit(style, 11) = "Grand";
        t.Suit(style, 12) = "Ramsch";
        t.Suit(style, 14) = "Kein Spiel";
        t.Suit(style, 15) = "Obenabe";
        t.Suit(style, 16) = "Undenufe";
        t.Suit(style, 17) = "Slalom";
        t.Suit(style, 18) = "Slalom Obenabe";
        t.Suit(style, 19) = "Slalom Undenufe";
    }
    // Rank codes: 1 seven, 2 eight, 3 nine, 4 jack, 5 queen, 6 king, 7 ten, 8 ace, 9..13 two to six,
    // 14 joker.
    const char* digits[15] = {"", "7", "8", "9", "", "", "", "10", "", "2", "3", "4", "5", "6", ""};
    const int pictureRanks[5] = {rkJack, rkQueen, rkKing, rkAce, rkJoker};
    const char* frenchPictures[5] = {"f_franz_bube", "f_franz_dame", "f_franz_könig", "f_franz_as", "f_franz_joker"};
    const char* englishPictures[5] = {"f_en_bube", "f_en_dame", "f_en_könig", "f_en_as", "f_en_joker"};
    const char* fixedPictures[5] = {"Jack", "Queen", "King", "Ace", "Joker"};
    const char* plural[15] = {"",
                              "f_plural_7",
                              "f_plural_8",
                              "f_plural_9",
                              "f_plural_bube",
                              "f_plural_dame",
                              "f_plural_könig",
                              "f_plural_10",
                              "f_plural_as",
                              "f_plural_2",
                              "f_plural_3",
                              "f_plural_4",
                              "f_plural_5",
                              "f_plural_6",
                              "f_plural_joker"};
    for (int style = 1; style <= 5; ++style) {
        for (int r = 0; r <= 20; ++r)
            t.Rank(style, r).clear();
        if (style == 4) {
            for (int r = 1; r <= 14; ++r)
                t.Rank(4, r) = app.GetFragment(W(plural[r]));
            continue;
        }
        for (int r = 1; r <= 14; ++r)
            if (digits[r][0] != '\0')
                t.Rank(style, r) = digits[r];
        for (int i = 0; i < 5; ++i)
            t.Rank(style, pictureRanks[i]) = style == 5   ? std::string(fixedPictures[i])
                                             : style == 1 ? app.GetFragment(W(frenchPictures[i]))
                                                          : app.GetFragment(W(englishPictures[i]));
    }
}

// --- Element helpers ------------------------------------------------------------------------------
// A label and a spinner list with its entries; the list's id.
int LabelList(TQLXApplication& app, int x, int y, const std::string& caption, const std::vector<std::string>& values,
              int listX = 250) {
    app.CreateElement(ekLabel, x, y, W(caption), 180, -1, 0, 1);
    const int list = app.CreateElement(ekSpinnerList, listX, y - 2, "HorList2", 200, 25, 0, 1);
    for (const std::string& v : values)
        app.AddString(list, W(v), 0);
    return list;
}
// A check box that switches the spinner list after it; the list's id.
int CheckList(TQLXApplication& app, int x, int y, const std::string& caption, const std::vector<std::string>& values) {
    const int check = app.CreateElement(ekCheckBox, x, y, W(caption), -1, -1, 0, 1);
    const int list = app.CreateElement(ekSpinnerList, 250, y - 2, "HorList2", 200, 25, 0, 1);
    for (const std::string& v : values)
        app.AddString(list, W(v), 0);
    app.LinkElement(check, list);
    return list;
}
int LabelEdit(TQLXApplication& app, int x, int y, const std::string& caption, const std::string& value, int length,
              int editOffset = 190, float labelScale = 1) {
    app.CreateElement(ekLabel, x, y, W(caption), 180, -1, 0, labelScale);
    return app.CreateElement(ekEdit, x + editOffset, y - 3, value, 70, -1, static_cast<float>(length), 1);
}
int Check(TQLXApplication& app, int x, int y, const std::string& caption) {
    return app.CreateElement(ekCheckBox, x, y, W(caption), -1, -1, 0, 1);
}

const std::vector<std::string> kDealers = {"Zufall",    "Spieler 1", "Spieler 2", "Spieler 3",
                                           "Spieler 4", "Spieler 5", "Spieler 6"};
const std::vector<std::string> kNextDealers = {"Zufall",        "Letzter Spieler", "Gewinner",    "Verlierer",
                                               "Uhrzeigersinn", "gegen Uhrzeiger", "wie 1. Geber"};
std::vector<std::string> RoundsList(const char* longest) {
    return {"1 Runde",   "2 Runden",  "3 Runden",  "6 Runden",  "9 Runden",  "10 Runden", "12 Runden", "15 Runden",
            "18 Runden", "20 Runden", "25 Runden", "30 Runden", "36 Runden", "50 Runden", longest,     "Keine Grenze"};
}

// The standard options dialog of a game: title, header, start button and preset button.
int OptionDialog(TQLXApplication& app, int type, const char* start, const char* preset) {
    if (GameNames().display[type].empty())
        FillGameNameTables(app);
    const int d = app.CreateStandardDialog(1, GameNames().display[type]);
    app.SetDialogHeader(d, 1, "menu2.jpg", 1.8f, 0);
    TGameDialogIds& ids = GameDialogs(type);
    ids = TGameDialogIds();
    ids.optionsDialog = d;
    ids.startButton = app.CreateElement(ekButton, 460, 470, W(start), 150, -1, 0, 1);
    ids.presetButton = app.CreateElement(ekButton, 300, 470, W(preset), 150, -1, 0, 1);
    // Both captions shrink to fit their buttons where they are too long at the full size.
    app.FitElementText(d, ids.startButton, 0, 1, 0.6f);
    app.FitElementText(d, ids.presetButton, 0, 1, 0.6f);
    InstallOptionDialogServices();
    return d;
}

// The slot of the game whose options dialog is concerned; the plain one for a type without a game.
const TGameEntries& OptionsSlot(int gameType) {
    static const TGameEntries plain;
    return gameType >= 0 && gameType < kGameTypes ? GameEntries(gameType) : plain;
}

void Place(TQLXElement& e, int x, int y) {
    e.x = static_cast<int16_t>(x);
    e.y = static_cast<int16_t>(y);
}
void MoveWithLinks(TQLXApplication& app, int d, int e, int x, int y) {
    TQLXElement* el = app.Element(d, e);
    if (!el)
        return;
    const int dx = x - el->x, dy = y - el->y;
    Place(*el, x, y);
    // The parts of a list and the list a check box switches move along.
    app.WalkLinks(d, e, true, [dx, dy](int, TQLXElement& p, bool) {
        Place(p, p.x + dx, p.y + dy);
        return true;
    });
}
}  // namespace

void FillGameNameTables(TQLXApplication& app) {
    TGameNameTables& names = GameNames();
    names.Reset();
    for (const TLocalisedName& n : kLocalisedNames)
        names.display[n.type] = app.GetFragment(n.key).substr(0, kNameLength);
    FillCardNames(app);
}

std::string EditionTitle() {
    return GameNames().display[EditionGame] + " Vandore";
}

// --- Lookups --------------------------------------------------------------------------------------
bool isinga(int id) {
    for (int t = 0; t <= 18; ++t)
        if (GameDialogs(t).optionsDialog == id && id != 0)
            return true;
    return false;
}

int getga(int id) {
    if (id == 0)
        return 18;
    for (int t = 0; t <= 18; ++t) {
        const int d = GameDialogs(t).optionsDialog;
        if (d == id)
            return t;
        if (const int after = OptionsSlot(t).OptionsDialogIdsAfter; after > 0 && d > 0 && id > d && id <= d + after) {
            bool exact = false;
            for (int u = t + 1; u <= 18; ++u)
                exact = exact || GameDialogs(u).optionsDialog == id;
            if (!exact)
                return t;
        }
    }
    return 18;
}

int getRundenElem(int gameType) {
    return OptionsSlot(gameType).OptionsNoLimitLists ? 0 : GameDialogs(gameType).roundsList;
}

int getPunkteElem(int gameType) {
    return OptionsSlot(gameType).OptionsNoLimitLists ? 0 : GameDialogs(gameType).pointsList;
}

// --- Pages ----------------------------------------------------------------------------------------
int maketabcon(TQLXApplication& app, int d) {
    TQLXDialog* dialog = app.Dialog(d);
    if (!dialog)
        return 0;
    const int g = getga(d);
    if (g > 17)
        return 0;
    TGameDialogIds& ids = GameDialogs(g);
    const TGameEntries& slot = OptionsSlot(g);
    // The game with a scoring page (Zurizud) packs its first page tighter.
    const bool zurizud = slot.OptionsScoringPage;
    const int n = dialog->elementCount;
    app.SetCurrentDialog(d);
    const int tab = app.CreateElement(ekTabControl, 35, 100, "Allgemein/Regeln", 570, 345, 0, 1);
    ids.tabControl = tab;

    const int rounds = getRundenElem(g), points = getPunkteElem(g);
    // The scoring page of Zurizud: from "Negative Wertung ..." to the "Wilder Zurizud" value.
    int page3From = 0, page3To = 0, partnership = 0;
    if (zurizud) {
        for (int i = 1; i <= n; ++i) {
            const std::string c = app.GetElementText(d, i);
            if (c == W("Negative Wertung, wenn kein Zurizud vorhanden"))
                page3From = i;
            if (c == W("Wilder Zurizud"))
                page3To = i + 1;
            if (c == W("In Zweierteams spielen (gegenübersitzende Spieler)"))
                partnership = i;
        }
    }
    const int yOffset = slot.OptionsDurationShift;
    // A game without rounds or points lists (Poker) has no duration frame: its general options,
    // from the slot's caption on, stand on the first page in an options frame below the players'
    // frame, one row each.
    const bool optionsFrame = !slot.OptionsFrameFrom.empty();
    int pokerOptionsFrom = 0;
    if (optionsFrame)
        for (int i = 3; i <= n && pokerOptionsFrom == 0; ++i)
            if (app.GetElementText(d, i) == slot.OptionsFrameFrom)
                pokerOptionsFrom = i;
    constexpr int kPokerOptionsTop = 310, kPokerOptionsRow = 32;
    int pokerRow = 0;
    for (int i = 3; i <= n; ++i) {
        TQLXElement& e = dialog->El(i);
        if (e.controlling != 0)
            continue;
        if (pokerOptionsFrom > 0 && i >= pokerOptionsFrom) {
            const int rowY = kPokerOptionsTop + 22 + kPokerOptionsRow * pokerRow;
            if (e.kind == ekSpinnerList) {
                // The list stands on its label's row, right of its long caption.
                MoveWithLinks(app, d, i, 335, rowY - 4 - kPokerOptionsRow);
            } else {
                MoveWithLinks(app, d, i, 75, rowY);
                ++pokerRow;
                // The speed list's long caption a little smaller, clear of the list beside it.
                if (e.kind == ekLabel)
                    e.textScale = std::min(e.textScale, 0.68f);
            }
            if (e.kind == ekButton || e.kind == ekCheckBox)
                e.variant = -1;
            e.tabNumber = 1;
            app.LinkElement(tab, i);
            continue;
        }
        const bool roundsList = i == rounds, roundsLabel = i + 1 == rounds;
        const bool pointsList = i == points, pointsLabel = i + 1 == points;
        const bool limit = roundsList || roundsLabel || pointsList || pointsLabel;
        if (limit || i == partnership) {
            if (e.kind == ekButton || e.kind == ekCheckBox)
                e.variant = -1;
            // The rows sit below the frame's caption, which stands on its top line; Zurizud's three
            // rows a little closer.
            const int rows = zurizud ? 4 : 12, gap = zurizud ? 5 : 0;
            if (roundsList)
                MoveWithLinks(app, d, i, 270, 330 + yOffset + rows);
            else if (roundsLabel)
                MoveWithLinks(app, d, i, 120, 326 + yOffset + rows);
            else if (pointsList)
                MoveWithLinks(app, d, i, 270, 367 + yOffset + rows - gap);
            else if (pointsLabel)
                MoveWithLinks(app, d, i, 120, 363 + yOffset + rows - gap);
            else
                MoveWithLinks(app, d, i, 120, 400 + yOffset + rows - 2 * gap);
            // A list under a check box moves along with it; it then takes its place a little left
            // (Zurizud) or where the other games' limit lists stand, so that its right arrow stays
            // inside the frame.
            if (roundsLabel || pointsLabel)
                if (const TQLXElement* list = app.Element(d, i + 1); list && list->controlling == i)
                    MoveWithLinks(app, d, i + 1, zurizud ? list->x - 14 : 285, list->y);
            // The partnership line is long: a smaller text keeps it inside its frame.
            if (i == partnership)
                e.textScale *= 0.8f;
            e.tabNumber = 1;
        } else if (zurizud && ((page3From > 0 && i >= page3From && i <= page3To) || i == ids.presetButton2)) {
            e.tabNumber = 3;
        } else {
            e.tabNumber = 2;
        }
        // The page's link makes the tab control the box's controlling element; without -1 the
        // boxes of a page would exclude each other as the buttons of a radio group do.
        if (e.kind == ekCheckBox)
            e.variant = -1;
        app.LinkElement(tab, i);
    }

    // A rules page's check box whose caption would run past the page's panel is drawn smaller: the
    // caption begins 50 units right of the box and keeps 10 units from the panel's edge.
    {
        TQLXFontTables& ft = QLXFonts();
        const int font = ft.CurrentFont;
        ft.CurrentFont = 2;
        const TQLXElement& panel = dialog->El(tab);
        for (int i = 3; i <= n; ++i) {
            TQLXElement& e = dialog->El(i);
            const bool pokerOption = pokerOptionsFrom > 0 && i >= pokerOptionsFrom;
            if (e.kind != ekCheckBox || (e.tabNumber < 2 && !pokerOption))
                continue;
            const float room = static_cast<float>(panel.x + panel.width - 10 - (e.x + 50));
            const std::string caption = app.GetElementText(d, i);
            while (app.LineWidth(caption, e.textScale) / app.DesignRatio() > room && e.textScale > 0.6f)
                e.textScale -= 0.03f;
        }
        ft.CurrentFont = font;
    }

    // The seats. The rows start below the frame's caption; the lists leave room for the longest
    // label and the name field for the sex list.
    const int x = zurizud ? 110 : 140, y = 77, dy = 12, dx = 12;
    const int first = dialog->elementCount + 1;
    app.CreateElement(ekLabel, x - 20, y + 80 + dy, "Name", 120, -1, 0, 1);
    ids.nameField = app.CreateElement(ekEdit, x + 100 + dx, y + 77 + dy, "", 180, -1, 20, 1);
    const int away = slot.OptionsNoLevel ? 1000 : 0;
    app.CreateElement(ekLabel, x - 20, y + 117 + away + dy, "Schwierigkeit", 120, -1, 0, 1);
    ids.levelList = app.CreateElement(ekSpinnerList, x + 100 + dx, y + 115 + away + dy, "HorList2", 160, 25, 0, 1);
    for (const char* s : {"Anfänger", "Normal", "Profi"})
        app.AddString(ids.levelList, W(s), 0);
    if (!slot.OptionsFixedSeats) {
        app.CreateElement(ekLabel, x - 20, y + 154 + dy, "Spielerzahl", 120, -1, 0, 1);
        ids.playerCountList = app.CreateElement(ekSpinnerList, x + 100 + dx, y + 152 + dy, "HorList2", 160, 25, 0, 1);
        if (slot.OptionsFromOnePlayer) {
            app.AddString(ids.playerCountList, "1 Spieler1", 0);
            for (int k = 2; k <= 5; ++k)
                app.AddString(ids.playerCountList, std::to_string(k) + " Spieler", 0);
        } else {
            for (int k = 2; k <= 6; ++k)
                app.AddString(ids.playerCountList, std::to_string(k) + " Spieler", 0);
        }
    }
    // The player's sex: entry 1 the female voices, entry 2 the male ones, named in words on a
    // field wide enough for them.
    ids.sexList = app.CreateElement(ekSpinnerList, x + 300, y + 77 + dy, "HorList2", 88, 25, 0, 1);
    app.AddString(ids.sexList, "Frau", 0);
    app.AddString(ids.sexList, "Mann", 0);
    // Where the duration frame moves up (Doppelkopf, Schafkopf), the players' frame holds only its
    // two rows and ends above it.
    const int playersHeight = slot.OptionsPlayersHeight;
    const int durationHeight = slot.OptionsDurationHeight;
    // Both frames lie inside the page's panel (35 to 605), 20 units from its left edge.
    const int frameX = zurizud ? x - 65 : x - 85, frameWidth = zurizud ? 490 : 530;
    app.CreateElement(ekGroupFrame, frameX, y + 60, "Spieler", frameWidth, playersHeight, 0, 1);
    if (optionsFrame)
        app.CreateElement(ekGroupFrame, frameX, kPokerOptionsTop, "Optionen", frameWidth,
                          std::max(1, pokerRow) * kPokerOptionsRow + 26, 0, 1);
    else
        app.CreateElement(ekGroupFrame, frameX, 310 + yOffset - (zurizud ? 6 : 0), "Spieldauer", frameWidth,
                          durationHeight + (zurizud ? 6 : 0), 0, 1);
    for (int i = first; i <= dialog->elementCount; ++i) {
        TQLXElement& e = dialog->El(i);
        if (e.controlling != 0)
            continue;
        e.tabNumber = 1;
        app.LinkElement(tab, i);
    }

    // The tab buttons.
    std::vector<const char*> buttons = {"Zurück", "Allgemein", "Regeln"};
    if (zurizud)
        buttons.push_back("Abrechnung");
    for (size_t k = 0; k < buttons.size(); ++k) {
        const int button = app.CreateTabButton(ekButton, 40 + 150 * static_cast<int>(k), 60, 140, 36, bkTabHeader,
                                               W(buttons[k]), "", 0, 0, 0, 0, 1);
        ids.tabButtons[static_cast<int>(k)] = button;
        // A long caption ("Abrechnung") is drawn smaller, keeping the margin the others keep.
        if (const TQLXElement* el = app.Element(d, button))
            app.FitElementText(d, button, 0, el->textScale, 0.6f);
    }
    app.SelectTab(d, tab, 1);
    return tab;
}

void endis(TQLXApplication& app, int d, bool /*hide*/) {
    TQLXDialog* dialog = app.Dialog(d);
    if (!dialog)
        return;
    app.SetEnabled(d, 1, true);
    const int g = getga(d);
    int keepFrom = dialog->elementCount + 1;
    const std::string marker = OptionsSlot(g).OptionsKeepFrom;
    for (int i = 2; i <= dialog->elementCount && !marker.empty(); ++i)
        if (app.GetElementText(d, i) == marker) {
            keepFrom = i - 1;
            break;
        }
    for (int i = 2; i <= dialog->elementCount; ++i) {
        if (app.GetElementText(d, i) == W("Zurück") || i >= keepFrom)
            continue;
        app.SetEnabled(d, i, true);
    }
}

void SelectMenuGame(TQLXApplication& app, int gameType, int pressed) {
    cg.gameType = static_cast<uint8_t>(PlayedAsType(gameType));
    cg.gs.optionsGameType = static_cast<uint8_t>(gameType);
    // A variant played before leaves its flag set until a game starts: the menu's choice counts
    // now, or Rommé's lessons and help chosen after a game of Gin Rummy would be Gin Rummy's.
    cg.gs.ginFlag = 0;
    cg.gs.sixtySixFlag = 0;
    cg.gs.seventeenFourFlag = 0;
    FillOpponentNames(cg.gameType);
    TGameNameTables& names = GameNames();
    // A game with variant buttons after its menu button (Poker's limits) sets the chosen variant's
    // flags and names, and its dialog's title follows.
    if (const TGameEntries& slot = OptionsSlot(gameType); slot.MenuVariantChosen) {
        const int button = GameMenuButton(gameType);
        const int variant = button > 0 && pressed > button && pressed <= button + MenuVariantButtons(gameType)
                                ? pressed - button
                                : 0;
        slot.MenuVariantChosen(variant);
        if (const int d = GameDialogs(gameType).optionsDialog; d > 0)
            app.SetElementText(d, 1, 0, names.display[gameType]);
    }
    // The game menu names the chosen game in its heading line under the title "Spielmenü" (the
    // menu's title is drawn in the title font, in which longer names would leave the frame).
    if (const int menu = ShellDialogs().gameMenu; menu > 0 && app.Dialog(menu)->elementCount >= 3) {
        app.SetElementText(menu, 2, 0, "");
        app.SetElementText(menu, 3, 0, names.display[gameType]);
    }
}

void resetGameNames(TQLXApplication& app) {
    TGameNameTables& names = GameNames();
    // The games whose variants borrow their names put their own back.
    const auto fragment = [&app](const char* key) { return app.GetFragment(key).substr(0, kNameLength); };
    for (int t = 0; t < kGameTypes; ++t)
        if (const TGameEntries& slot = GameEntries(t); slot.RestoreNames)
            slot.RestoreNames(names, fragment);
    // The options type of the variant being played.
    const TGameEntries& played = OptionsSlot(cg.gameType);
    const int type = played.VariantPlayed ? played.VariantPlayed() : -1;
    if (type >= 0) {
        cg.gameType = static_cast<uint8_t>(type);
        cg.gs.optionsGameType = static_cast<uint8_t>(type);
    }
}

void ziehrunter(TQLXApplication& app) {
    for (int d = 7; d <= app.dlg.count; ++d) {
        TQLXDialog* dialog = app.Dialog(d);
        if (!dialog || (!dialog->name.empty() && dialog->name[0] == '#') || dialog->width < 80 || dialog->height < 280)
            continue;
        const int dy = dialog->y > 50 ? 18 : 8;
        for (int e = 1; e <= dialog->elementCount; ++e)
            dialog->El(e).y = static_cast<int16_t>(dialog->El(e).y + dy);
    }
}

void ktausch(TKarte a, TKarte b) {
    int pa = 0, ia = 0, pb = 0, ib = 0;
    for (int seat = 1; seat <= std::clamp<int>(SeatCount, 1, kMaxSeats); ++seat) {
        TSpieler& p = TablePile(seat);
        handsyncfromcards(p);
        for (int i = 1; i <= p.hand.anz; ++i) {
            if (pa == 0 && ksame(p.hand.k(i), a)) {
                pa = seat;
                ia = i;
            } else if (pb == 0 && ksame(p.hand.k(i), b)) {
                pb = seat;
                ib = i;
            }
        }
    }
    if (pa == 0 || pb == 0)
        return;
    std::swap(TablePile(pa).hand.k(ia), TablePile(pb).hand.k(ib));
    for (int seat = 1; seat <= std::clamp<int>(SeatCount, 1, kMaxSeats); ++seat)
        handsynctocards(TablePile(seat));
}

// --- The dialogs ----------------------------------------------------------------------------------
int BuildRommeOptionsDialog(TQLXApplication& app) {
    const int d = OptionDialog(app, gtRomme, "Spiel Starten", "Standardregeln");
    TGameDialogIds& ids = GameDialogs(gtRomme);
    // The rules page's rows, 30 units apart: the lists, then the three check boxes under them (the
    // limits' rows move to the first page).
    const auto row = [](int k) { return 136 + 30 * k; };
    const auto name = [](const char* n, int element) { return NameOptionControl(gtRomme, n, element); };
    name("firstDealer", LabelList(app, 60, row(0), "1. Kartengeber", kDealers));
    name("nextDealer", LabelList(app, 60, row(1), "Nächster Geber", kNextDealers));
    name("decks", LabelList(app, 60, row(2), "Kartenblatt", {"1 Satz (52+3)", "2 Sätze (104+6)", "3 Sätze (156+9)"}));
    name("scoring", LabelList(app, 60, row(3), "Punkte-Wertung", {"Positiv", "Negativ"}));
    ids.roundsList = CheckList(app, 60, 278, "Rundenzahl", RoundsList("200 Runden"));
    ids.pointsList = CheckList(app, 60, 310, "Spielen bis",
                               {"100 Punkte", "200 Punkte", "300 Punkte", "400 Punkte", "500 Punkte", "750 Punkte",
                                "1000 Punkte", "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte",
                                "4000 Punkte", "5000 Punkte", "10000 Punkte", "Keine Grenze"});
    name("jokerValue", LabelList(app, 60, row(4), "Joker zählt", {"15 Punkte", "20 Punkte", "25 Punkte", "40 Punkte"}));
    name("firstMeldMinimum", LabelList(app, 60, row(5), "1. Satz ab",
                                       {"0 Punkte", "20 Punkte", "25 Punkte", "30 Punkte", "35 Punkte", "40 Punkte"}));
    name("cornerRuns", Check(app, 60, row(7), "Um die Ecke legen erlauben"));
    name("doubledSuits", Check(app, 60, row(8), "Doppelte Farben in Sätzen erlauben"));
    name("layOnOthers", Check(app, 60, row(9), "Anlegen an fremde Sätze erlauben"));
    name("sortBy", LabelList(app, 60, row(6), "Sortieren nach", {"Kartenfarbe", "Kartenwert"}));
    maketabcon(app, d);
    return d;
}

int BuildCanastaOptionsDialog(TQLXApplication& app) {
    const int d = OptionDialog(app, gtCanasta, "Starten", "Zurücksetzen");
    TGameDialogIds& ids = GameDialogs(gtCanasta);
    // The second preset button restores the scoring page; it lies on the same spot as the first.
    ids.presetButton2 = app.CreateElement(ekButton, 300, 470, W("Zurücksetzen"), 150, -1, 0, 1);
    const auto name = [](const char* n, int element) { return NameOptionControl(gtCanasta, n, element); };
    name("firstDealer", LabelList(app, 60, 150, "Erster Kartengeber", kDealers));
    name("nextDealer", LabelList(app, 60, 182, "Nächster Geber", kNextDealers));
    name("cardSets", LabelList(app, 60, 214, "Kartenblatt", {"1 Satz (52+2)", "2 Sätze (104+4)", "3 Sätze (156+6)"}));
    ids.roundsList = CheckList(app, 60, 246, "Rundenzahl", RoundsList("200 Runden"));
    ids.pointsList =
        CheckList(app, 60, 278, "Spielen bis",
                  {"1000 Punkte", "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte", "4000 Punkte",
                   "5000 Punkte", "6000 Punkte", "7500 Punkte", "10000 Punkte", "15000 Punkte", "20000 Punkte",
                   "25000 Punkte", "30000 Punkte", "50000 Punkte", "Keine Grenze"});
    name("startCards", LabelList(app, 60, 246, "Startkarten",
                                 {"Standard", "8 Karten", "9 Karten", "10 Karten", "11 Karten", "12 Karten",
                                  "13 Karten", "14 Karten", "15 Karten", "16 Karten"}));
    name("cardsDrawn", LabelList(app, 60, 278, "Karten ziehen", {"1 Karte", "2 Karten"}));
    name("teamPlay", Check(app, 60, 310, "In Zweierteams spielen (gegenübersitzende Spieler)"));
    name("wildCanastas", Check(app, 60, 342, "Wilde Canastas erlauben"));
    name("pileAlwaysFrozen", Check(app, 60, 374, "Ablagestapel immer eingefroren"));
    app.CreateElement(ekLabel, 60, 400, "", 180, -1, 0, 1);
    name("negativeWithoutCanasta", Check(app, 60, 150, "Negative Wertung, wenn kein Zurizud vorhanden"));
    name("redThreesPositive", Check(app, 60, 180, "Rote 3 immer positiv werten"));
    // Two columns of values; the labels at a smaller text so that the longest stays clear of its
    // field, the rows far enough apart for the fields not to touch.
    const float small = 0.85f;
    name("jokerValue", LabelEdit(app, 60, 216, "Joker", "50", 3, 220, small));
    name("goingOutBonus", LabelEdit(app, 60, 250, "Fertigmachen Bonus", "100", 4, 220, small));
    name("concealedBonus", LabelEdit(app, 60, 284, "Hand fertigmachen Bonus", "200", 4, 220, small));
    name("redThreeBonus", LabelEdit(app, 60, 318, "Rote 3 Bonus", "100", 4, 220, small));
    name("fourRedThreesBonus", LabelEdit(app, 365, 216, "4x Rote 3 Bonus", "800", 4, 155, small));
    name("mixedCanasta", LabelEdit(app, 365, 250, "Unechter Zurizud", "300", 4, 155, small));
    name("naturalCanasta", LabelEdit(app, 365, 284, "Echter Zurizud", "500", 4, 155, small));
    name("wildCanasta", LabelEdit(app, 365, 318, "Wilder Zurizud", "1000", 4, 155, small));
    const int tab = maketabcon(app, d);
    const int frame = app.CreateElement(ekGroupFrame, 45, 200, "Abrechnung", 550, 150, 0, 1);
    app.LinkElement(tab, frame);
    if (TQLXElement* e = app.Element(d, frame))
        e->tabNumber = -1;
    return d;
}

int BuildGinRummyOptionsDialog(TQLXApplication& app) {
    const int d = OptionDialog(app, gtGinRummy, "Spiel Starten", "Standardregeln");
    TGameDialogIds& ids = GameDialogs(gtGinRummy);
    ids.roundsList = CheckList(app, 60, 150, "Rundenzahl", RoundsList("100 Runden"));
    ids.pointsList = CheckList(app, 60, 182, "Bis Punktzahl",
                               {"20 Punkte", "40 Punkte", "60 Punkte", "80 Punkte", "100 Punkte", "150 Punkte",
                                "200 Punkte", "300 Punkte", "500 Punkte", "1000 Punkte", "Keine Grenze"});
    const auto name = [](const char* n, int element) { return NameOptionControl(gtGinRummy, n, element); };
    name("sortBy", LabelList(app, 60, 214, "Sortieren nach", {"Kartenfarbe", "Kartenwert"}));
    name("oklahomaGin", Check(app, 60, 250, "Oklahoma Gin"));
    name("layOffOnKnocker", Check(app, 60, 280, "Zweiter Spieler darf Karten an Hand des Klopfers anlegen"));
    name("layOffOnGin", Check(app, 60, 310, "Zweiter Spieler darf Karten an Gin-Hand des Klopfers anlegen"));
    maketabcon(app, d);
    return d;
}

void InstallOptionDialogServices() {
    ResultServices().OptionsDialog = [](int type) {
        return type >= 0 && type <= 18 ? GameDialogs(type).optionsDialog : 0;
    };
    TControllerServices& sv = CtlServices();
    sv.OptionsLevelEntry = [](int type) {
        TQLXApplication* app = QLXApp();
        const TGameDialogIds& ids = GameDialogs(type >= 0 && type <= 18 ? type : 18);
        const int level = app && ids.levelList > 0 ? app->GetTopIndex(ids.optionsDialog, ids.levelList) : 3;
        return level >= 1 && level <= 3 ? level : 3;
    };
    sv.OptionsPlayerName = [](int type) {
        TQLXApplication* app = QLXApp();
        const TGameDialogIds& ids = GameDialogs(type >= 0 && type <= 18 ? type : 18);
        return app && ids.nameField > 0 ? app->GetElementText(ids.optionsDialog, ids.nameField) : std::string();
    };
}
