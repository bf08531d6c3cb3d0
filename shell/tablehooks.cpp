#include "shell/tablehooks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "games/casino/poker.h"
#include "net/netglue.h"
#include "games/family/family.h"
#include "games/family/maumau.h"
#include "games/trick/jass.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "net/netz.h"
#include "shell/services.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/sound.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

namespace {
// The hooks outlive any one form: they always ask the form that is alive now, and answer "nothing
// shown" before its dialogs are built.
TQLXApplication* Form() {
    return QLXApp();
}

bool DialogExists(const TQLXApplication& a, int d) {
    return d >= 1 && d <= a.dlg.count;
}

// An element of the in-game panel, checked without a log line: the table asks every frame.
const TQLXElement* PanelElement(int element) {
    const TQLXApplication* a = Form();
    const int d = ShellDialogs().ipanel;
    if (!a || !DialogExists(*a, d) || element < 1 || element > a->dlg.list[static_cast<size_t>(d)].elementCount)
        return nullptr;
    return a->Element(d, element);
}

bool PanelShown() {
    const TQLXApplication* a = Form();
    const int d = ShellDialogs().ipanel;
    return a && DialogExists(*a, d) && a->dlg.list[static_cast<size_t>(d)].visible;
}

bool InGame(int seat) {
    return seat >= 1 && seat <= cg.seatCount && seat <= kMaxSeats;
}

int SeatMarker(int seat) {
    return seat >= 1 && seat <= 8 ? ShellDialogs().seatPictures[seat] : 0;
}

float Fade(int element) {
    return PanelElement(element) ? ElementFade(*Form(), ShellDialogs().ipanel, element) : 0.0f;
}

bool ElementVisible(int element) {
    return PanelElement(element) && Form()->IsVisible(ShellDialogs().ipanel, element);
}

void SetElementVisible(int element, bool visible) {
    if (PanelElement(element))
        Form()->SetVisible(ShellDialogs().ipanel, element, visible);
}

// The message box shows a hand's result while its title is the result fragment.
float ResultBoxAlpha() {
    TQLXApplication* a = Form();
    const int md = a ? a->dlg.messageDialog : 0;
    if (!a || !DialogExists(*a, md))
        return 0;
    const TQLXDialog& d = a->dlg.list[static_cast<size_t>(md)];
    if (!(d.visible || d.fade.direction == 2) || d.fade.alpha <= 0 || d.elementCount < 1)
        return 0;
    if (a->GetElementText(md, 1) != a->GetFragment("f_dialog_spielergebnis"))
        return 0;
    return d.fade.alpha;
}

bool MeldWiggleAllowed() {
    const TQLXApplication* a = Form();
    if (!a)
        return false;
    const TShellDialogs& s = ShellDialogs();
    const int top = a->dlg.active;
    const bool onTop = top > 0 && (top == s.gameList || top == a->dlg.messageDialog);
    const bool help = DialogExists(*a, s.helpPanel) && a->dlg.list[static_cast<size_t>(s.helpPanel)].visible;
    return onTop && !help;
}

// A game's symbol at the table's left edge (Jass's trumps or game direction): the first indicator
// picture, placed there and showing `texture`; 0 hides it.
void ShowTableSymbol(int texture) {
    const TShellDialogIds& ids = ShellDialogIds();
    const int e = ids.panelIndicators[1];
    if (!PanelElement(e))
        return;
    if (texture > 0) {
        ctlui::SetImage(ShellDialogs().ipanel, e, texture);
        ctlui::Place(ShellDialogs().ipanel, e, 10, 240, 40, 40);
    }
    SetElementVisible(e, texture > 0);
}

// Zurizud marks the seat on turn with the turn picture; seat 0 hides every marker.
void ShowSeatMarker(int seat, bool visible) {
    const TQLXElement* turn = PanelElement(ShellDialogs().markerButtons[4]);
    for (int k = 1; k <= 8; ++k) {
        if ((seat != 0 && k != seat) || !PanelElement(SeatMarker(k)))
            continue;
        if (turn && turn->variant > 0)
            Form()->SetElementImage(ShellDialogs().ipanel, SeatMarker(k), turn->variant);
        SetElementVisible(SeatMarker(k), visible);
    }
}

// In a network game a seat's chat lines stand in its bubble; the element fades in while there are
// any and out when they are gone.
std::string NetBubbleText(int seat) {
    const TNetz* n = Netz();
    if (!n || !IsNetGameActive() || !InGame(seat) || n->SeatGone(seat, false, false))
        return std::string();
    const int net = LocalToNetSeat(seat);
    return net >= 1 && net <= kNetSeats ? n->SeatChatText(net) : std::string();
}

std::string BubbleText(int seat) {
    const int e = SeatBubbleElement(seat);
    if (IsNetGameActive()) {
        const std::string chat = NetBubbleText(seat);
        if (PanelElement(e) && ElementVisible(e) != !chat.empty())
            SetElementVisible(e, !chat.empty());
        if (!chat.empty()) {
            if (TNetz* n = Netz())
                n->bubbleState[LocalToNetSeat(seat)] = 3;
            return chat;
        }
    }
    if (!InGame(seat) || !PanelShown() || !PanelElement(e) || Fade(e) <= 0)
        return std::string();
    std::string text = Form()->GetElementText(ShellDialogs().ipanel, e);
    if (!text.empty() && text[0] == '?')
        text.erase(0, 1);
    return text;
}

// Mau-Mau's suit marker shows the suit symbol of the card picture the player chose.
void InstallMauMauHooks() {
    TMauMauServices& m = MauMauServices();
    if (m.SuitPicture)
        return;
    m.SuitPicture = [](int suit) {
        // Loaded once per form: a refresh runs at every prompt.
        static int32_t textures[3][5] = {};
        static const TQLXApplication* owner = nullptr;
        TQLXApplication* app = Form();
        const int style = env.cardPicture == 2 ? 2 : 1;
        if (!app || suit < 1 || suit > 4)
            return 0;
        if (owner != app) {
            owner = app;
            for (auto& row : textures)
                for (int32_t& t : row)
                    t = 0;
        }
        int32_t& t = textures[style][suit];
        if (t == 0)
            app->LoadTextureCached(t, app->programFolder + "/data/bilder/f" + std::to_string(style) +
                                          std::to_string(suit) + ".jpg", false, -1);
        return static_cast<int>(t);
    };
}

// Skat's seat markers: the turn picture while the game is bid and declared, then the game's
// symbol beside the declarer: the trump suit's symbol, or Null's, Grand's or Ramsch's beside them.
void InstallSkatHooks() {
    TSkatFlowServices& k = SkatFlowServices();
    if (k.SymbolPicture)
        return;
    k.SymbolPicture = [](int symbol) {
        TQLXApplication* app = Form();
        if (!app)
            return 0;
        if (symbol == 0) {
            const TQLXElement* turn = PanelElement(ShellDialogs().markerButtons[4]);
            return turn && turn->variant > 0 ? static_cast<int>(turn->variant) : 0;
        }
        if (symbol >= 1 && symbol <= 4) {
            const TMauMauServices& m = MauMauServices();
            return m.SuitPicture ? m.SuitPicture(symbol) : 0;
        }
        if (symbol < 10 || symbol > 12)
            return 0;
        // The form's texture cache loads each picture once (again for another form).
        static int32_t textures[3] = {};
        return static_cast<int>(app->LoadTextureCached(
            textures[symbol - 10], app->programFolder + "/data/bilder/f1" + std::to_string(symbol) + ".jpg", false,
            -1));
    };
}

// Doppelkopf's seat panel: its own pictures of the parties, the solos and the announcements.
void InstallDoppelkopfHooks() {
    TDoppelkopfServices& k = DoppelkopfServices();
    if (!k.MarkerPicture)
        k.MarkerPicture = [](int kind) {
            // The form's texture cache loads each picture once (again for another form).
            static int32_t textures[dkpicKinds] = {};
            TQLXApplication* app = Form();
            const char* file = kind >= 0 && kind < dkpicKinds ? doppelkopfmarkerfile(kind) : nullptr;
            if (!app || !file)
                return 0;
            return static_cast<int>(app->LoadTextureCached(textures[kind],
                                                           app->programFolder + "/data/bilder/" + file, false, -1));
        };
}

// Schafkopf's table markers: its own pictures, and the suit symbols Mau-Mau's marker shows.
void InstallSchafkopfHooks() {
    TSchafkopfServices& k = SchafkopfServices();
    if (!k.MarkerPicture)
        k.MarkerPicture = [](int kind) {
            // The form's texture cache loads each picture once (again for another form).
            static int32_t textures[16] = {};
            TQLXApplication* app = Form();
            const std::string file = kind >= 0 && kind < 16 ? SchafkopfMarkerFile(kind) : "";
            if (!app || file.empty())
                return 0;
            return static_cast<int>(
                app->LoadTextureCached(textures[kind], app->programFolder + "/data/bilder/" + file, false, -1));
        };
    if (!k.SuitPicture)
        k.SuitPicture = [](int suit) {
            const TMauMauServices& m = MauMauServices();
            return m.SuitPicture ? m.SuitPicture(suit) : 0;
        };
}

// Jass's game symbols beside the suit symbols: Obenabe, Undenufe, Slalom Obenabe, Slalom
// Undenufe.
int JassSymbolPicture(int symbol) {
    if (symbol >= 1 && symbol <= 4) {
        const TMauMauServices& m = MauMauServices();
        return m.SuitPicture ? m.SuitPicture(symbol) : 0;
    }
    static const char* const kFiles[4] = {"jass_obenabe.jpg", "jass_undenufe.jpg", "jass_slalomobenabe.jpg",
                                          "jass_slalomundenufe.jpg"};
    const int i = symbol == jgObenabe ? 0 : symbol == jgUndenufe ? 1 : symbol == jgSlalomObenabe ? 2
                : symbol == jgSlalomUndenufe ? 3 : -1;
    static int32_t textures[4] = {};
    TQLXApplication* app = Form();
    if (!app || i < 0)
        return 0;
    return static_cast<int>(app->LoadTextureCached(textures[i], app->programFolder + "/data/bilder/" + kFiles[i],
                                                   false, -1));
}

// Jass's table display: the game symbol at the table's left edge, the turn marker beside the seat
// on turn and the score board at the right under the right seat's hand.
void InstallJassHooks() {
    TJassServices& j = JassServices();
    if (!j.TableDirection)
        j.TableDirection = [] {
            const TFamilyServices& f = FamilyServices();
            return f.TableDirection ? f.TableDirection() : 1;
        };
    if (j.ShowTable)
        return;
    j.ShowTable = [](const JassTableView& view) {
        const TShellDialogIds& ids = ShellDialogIds();
        // The indicator pictures belong to the game that shows them: none of another game's stays.
        for (int i = 2; i <= 6; ++i)
            SetElementVisible(ids.panelIndicators[i], false);
        for (int i = 1; i <= 8; ++i)
            SetElementVisible(ids.panelCounters[i], false);
        ShowTableSymbol(JassSymbolPicture(view.symbol));
        if (view.turnSeat > 0) {
            // The turn passes at once: the marker of the seat before goes without fading out, or
            // two seats would show one for a moment (the Weis comparison passes the turn from one
            // frame to the next).
            for (int seat = 1; seat <= kJassPlayers; ++seat) {
                TQLXElement* marker = seat != view.turnSeat && PanelElement(SeatMarker(seat))
                                          ? Form()->Element(ShellDialogs().ipanel, SeatMarker(seat))
                                          : nullptr;
                if (marker && (marker->visible || marker->fade.direction != 0)) {
                    marker->visible = 0;
                    marker->fade = TQLXFade{};
                }
            }
            ShowSeatMarker(view.turnSeat, true);
        } else {
            ShowSeatMarker(0, false);
        }
        if (PanelElement(ids.scoreBoard)) {
            if (Form()->GetElementText(ShellDialogs().ipanel, ids.scoreBoard) != view.scoreBoard)
                Form()->SetElementText(ShellDialogs().ipanel, ids.scoreBoard, 0, view.scoreBoard);
            SetElementVisible(ids.scoreBoard, view.scoreBoardShown && !view.scoreBoard.empty());
        }
    };
}

// Old Maid keeps the first `count` hand positions of the panel's card row shown: seat 1's cards
// and the one it is drawing keep their elements, so the hide option never dims the player's own
// hand although none of its cards is played.
void InstallOldMaidCardButtons() {
    TFamilyServices& f = FamilyServices();
    if (f.CardButtons)
        return;
    f.CardButtons = [](int count) {
        const TShellDialogIds& ids = ShellDialogIds();
        for (int i = 1; i <= count && i <= 48; ++i)
            SetElementVisible(ids.tableList[i], true);
    };
}

// Shown by the name button of the network game; off in a game on one machine.
int ShowPlatesSwitch = 0;
}  // namespace

int SeatNameElement(int seat) {
    // Behind the marker pictures of the panel lie eleven triples of per-seat elements, seat 0 first;
    // the first of each triple carries the seat's name.
    const int firstMarker = ShellDialogs().markerButtons[3];
    if (firstMarker <= 0 || seat < 0 || seat > 10)
        return 0;
    return firstMarker + 8 + 3 * seat;
}

float ElementFade(const TQLXApplication& app, int dialog, int element) {
    const TQLXElement* el = app.Element(dialog, element);
    if (!el)
        return 0;
    if (el->fade.direction != 0)
        return el->fade.alpha;
    return el->visible ? 1.0f : 0.0f;
}

void InstallTableHooks(TQLXApplication& /*app*/) {
    TSeatLabelHooks& h = SeatLabelHooks();
    // A game may have the seat's label tell something else instead of its name (its last action
    // or its hand, where a money label beside its chips names it), shown only while it says something.
    h.NameText = [](int seat) {
        if (!InGame(seat))
            return std::string();
        const TGameEntries& e = CurrentGameEntries();
        if (e.SeatSays)
            return e.SeatSays(seat);
        return cg.PlayerName(seat);
    };
    // Every seat's name stands at its place while the game's panel is up.
    h.NameFade = [](int seat) {
        const TGameEntries& e = CurrentGameEntries();
        if (e.SeatSays && InGame(seat) && e.SeatSays(seat).empty())
            return 0.0f;
        return InGame(seat) && PanelShown() ? 1.0f : 0.0f;
    };
    h.StatusFade = [](int seat) { return InGame(seat) ? Fade(SeatMarker(seat)) : 0.0f; };
    h.StatusPicture = [](int seat) {
        const TQLXElement* el = PanelElement(SeatMarker(seat));
        if (!el || el->variant <= 0)
            return 0;
        // Where a hidden element still holds the picture of a bid or party it no longer shows (the
        // last deal's, or an unknown party's before a solo made it known), it draws none.
        if (CurrentGameEntries().HiddenSeatPictureOff && !ElementVisible(SeatMarker(seat)))
            return 0;
        return static_cast<int>(el->variant);
    };
    // A game's extras won by a seat stand beside it.
    h.SeatMarks = [](int seat) {
        const TGameEntries& e = CurrentGameEntries();
        if (!e.SeatMarkPictures || !InGame(seat))
            return std::vector<int>();
        return e.SeatMarkPictures(seat);
    };
    h.SeatItemValue = [](int seat) { return SeatItemValue(seat); };
    // The program builds no dialog of its own for the plates.
    h.PlateDialogAlpha = [] { return 0.0f; };
    h.ResultBoxAlpha = [] { return ResultBoxAlpha(); };
    h.ShowPlates = [] { return ShowPlatesSwitch; };
    // Speech bubbles show what a seat says while its bubble element is up; the "?" that marks a
    // spoken text is not drawn.
    h.ChatText = [](int seat) { return BubbleText(seat); };
    h.BubbleAlpha = [](int seat) { return Fade(SeatBubbleElement(seat)); };
    h.NetStatus = [](int seat, const std::string& name) { return NetSeatStatusText(seat, name); };

    TCardDrawHooks& c = CardDrawHooks();
    c.PanelHighlight = [](int element) { return ElementVisible(element) ? Fade(element) : -1.0f; };
    c.StockElement = [] { return ShellDialogs().cardPositions[49]; };
    c.SeatElement = [](int seat) { return SeatMarker(seat); };
    c.MeldWiggleAllowed = [] { return MeldWiggleAllowed(); };

    TSeatPanelHooks& p = SeatPanelHooks();
    p.PlayerCount = [] { return static_cast<int>(cg.seatCount); };
    p.NameItemVisible = [](int seat) { return ElementVisible(SeatNameElement(seat)); };
    p.NameItemAlpha = [](int seat) { return Fade(SeatNameElement(seat)); };
    p.SetNameItemVisible = [](int seat, bool visible) { SetElementVisible(SeatNameElement(seat), visible); };
    p.SetMarkerVisible = [](int seat, bool visible) { SetElementVisible(SeatMarker(seat), visible); };

    TCanastaServices& z = CanastaServices();
    if (!z.ShowSeatMarker)
        z.ShowSeatMarker = ShowSeatMarker;
    // The family games mark the seat on turn the same way.
    TFamilyServices& f = FamilyServices();
    // The display options' "Richtung": entry 1 "Uhrzeigersinn", 2 "Gegen Uhrzeigersinn".
    if (!f.TableDirection)
        f.TableDirection = [] {
            const TShellDialogs& s = ShellDialogs();
            TQLXApplication* app = Form();
            if (!app || s.display <= 0 || s.directionList <= 0 || !app->Element(s.display, s.directionList))
                return 1;
            return app->GetTopIndex(s.display, s.directionList) + 1;
        };
    if (!f.TurnMarker)
        f.TurnMarker = [](int seat) {
            ShowSeatMarker(0, false);
            if (seat > 0)
                ShowSeatMarker(seat, true);
            // The indicator pictures belong to the game that shows them (Mau-Mau's markers).
            for (int i = 1; i <= 6; ++i)
                SetElementVisible(ShellDialogIds().panelIndicators[i], false);
            for (int i = 1; i <= 8; ++i)
                SetElementVisible(ShellDialogIds().panelCounters[i], false);
        };
    // Schafkopf deals in the same direction.
    TSchafkopfFlowServices& skf = SchafkopfFlowServices();
    if (!skf.TableDirection)
        skf.TableDirection = f.TableDirection;
    // So does Skat.
    TSkatFlowServices& skt = SkatFlowServices();
    if (!skt.TableDirection)
        skt.TableDirection = f.TableDirection;
    // Doppelkopf too.
    TDoppelkopfServices& dk = DoppelkopfServices();
    if (!dk.TableDirection)
        dk.TableDirection = f.TableDirection;
    InstallDoppelkopfHooks();
    // Blackjack marks the seat on turn as the other games do, and loads the chip pictures of the
    // currency its options name.
    TBlackjackServices& bj = BlackjackServices();
    if (!bj.TurnMarker)
        bj.TurnMarker = [](int seat, bool shown) {
            if (seat > 0)
                ShowSeatMarker(seat, shown);
        };
    if (!bj.TableDirection)
        bj.TableDirection = f.TableDirection;
    if (!bj.LoadChipPictures)
        bj.LoadChipPictures = [] {
            if (TQLXApplication* app = Form())
                pk_loadchips(*app, ChipCurrency().blackjack == kCurrencyEuroCoins);
        };
    poker::TPokerShellServices& pk = poker::PokerShell();
    if (!pk.LoadChipPictures)
        pk.LoadChipPictures = [] {
            if (TQLXApplication* app = Form())
                pk_loadchips(*app, ChipCurrency().poker == kCurrencyEuroCoins);
        };
    InstallMauMauHooks();
    InstallSkatHooks();
    InstallSchafkopfHooks();
    InstallJassHooks();
    InstallOldMaidCardButtons();
}

namespace {
// The pictures moved off the result list: the place the game gave each and the place it was moved to.
struct TMovedPicture {
    int16_t x = 0, y = 0, movedX = 0, movedY = 0;
};
std::map<int, TMovedPicture>& MovedPanelPictures() {
    static std::map<int, TMovedPicture> moved;
    return moved;
}
}  // namespace

void KeepPanelPicturesClearOfResultList(TQLXApplication& app) {
    const TShellDialogIds& ids = ShellDialogIds();
    const int panel = ShellDialogs().ipanel;
    std::map<int, TMovedPicture>& moved = MovedPanelPictures();
    if (!DialogExists(app, panel)) {
        moved.clear();
        return;
    }
    TQLXDialog& p = app.dlg.list[static_cast<size_t>(panel)];
    const int list = ids.resultListDialog;
    const bool open = DialogExists(app, list) && app.dlg.list[static_cast<size_t>(list)].visible;
    // A picture the game placed again since it was moved is the game's again.
    for (auto it = moved.begin(); it != moved.end();) {
        TQLXElement& e = p.El(it->first);
        const bool still =
            it->first >= 1 && it->first <= p.elementCount && e.x == it->second.movedX && e.y == it->second.movedY;
        if (still && !open) {
            e.x = it->second.x;
            e.y = it->second.y;
        }
        it = still && open ? std::next(it) : moved.erase(it);
    }
    if (!open)
        return;
    const TQLXDialog& l = app.dlg.list[static_cast<size_t>(list)];
    std::vector<int> pictures;
    for (int i = 1; i <= 6; ++i)
        pictures.push_back(ids.panelIndicators[i]);
    for (int i = 1; i <= 8; ++i)
        pictures.push_back(ids.panelCounters[i]);
    auto shown = [&](int e) { return e >= 1 && e <= p.elementCount && p.El(e).visible; };
    auto crosses = [&](int x, int y, int w, int h) {
        return p.x + x < l.x + l.width && l.x < p.x + x + w && p.y + y < l.y + l.height && l.y < p.y + y + h;
    };
    // The row's pictures at the table's left edge lie under the list's left edge where it is open
    // (on every screen shape, the list leaves room for one picture): those under it go into the
    // column below the row's first picture, to the first place free of the panel's other pictures.
    std::vector<int> under;
    int columnX = 0x7fff;
    for (int e : pictures) {
        if (!shown(e))
            continue;
        const TQLXElement& el = p.El(e);
        columnX = std::min<int>(columnX, el.x);
        if (crosses(el.x, el.y, el.width, el.height))
            under.push_back(e);
    }
    std::sort(under.begin(), under.end(), [&](int a, int b) { return p.El(a).x < p.El(b).x; });
    for (int e : under) {
        TQLXElement& el = p.El(e);
        for (int y = el.y + el.height + 5; y + el.height <= 600; y += el.height + 5) {
            bool free = !crosses(columnX, y, el.width, el.height);
            for (int o : pictures)
                if (free && o != e && shown(o)) {
                    const TQLXElement& other = p.El(o);
                    free = !(columnX < other.x + other.width && other.x < columnX + el.width &&
                             y < other.y + other.height && other.y < y + el.height);
                }
            if (!free)
                continue;
            TMovedPicture m{el.x, el.y, static_cast<int16_t>(columnX), static_cast<int16_t>(y)};
            el.x = m.movedX;
            el.y = m.movedY;
            moved[e] = m;
            break;
        }
    }
}
