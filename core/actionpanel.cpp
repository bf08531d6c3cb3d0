#include "core/actionpanel.h"

#include <algorithm>
#include <cmath>

#include "core/ctlservices.h"
#include "core/slotof.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "platform/ticks.h"

TShellDialogIds& ShellDialogIds() {
    static TShellDialogIds ids;
    return ids;
}

// --- Dialog access ----------------------------------------------------------------------------
namespace ctlui {
namespace {
TQLXElement* El(int dialog, int element) {
    TQLXApplication* app = QLXApp();
    if (!app || dialog <= 0 || element <= 0) return nullptr;
    return app->Element(dialog, element);
}
TQLXDialog* Dlg(int dialog) {
    TQLXApplication* app = QLXApp();
    if (!app || dialog <= 0) return nullptr;
    return app->Dialog(dialog);
}
}  // namespace

void SetVisible(int dialog, int element, bool value) {
    if (El(dialog, element)) QLXApp()->SetVisible(dialog, element, value);
}
bool IsVisible(int dialog, int element) {
    return El(dialog, element) && QLXApp()->IsVisible(dialog, element);
}
void SetEnabled(int dialog, int element, bool value) {
    if (El(dialog, element)) QLXApp()->SetEnabled(dialog, element, value);
}
bool GetEnabled(int dialog, int element) {
    return El(dialog, element) && QLXApp()->GetEnabled(dialog, element);
}
void SetText(int dialog, int element, const std::string& text) {
    if (El(dialog, element)) QLXApp()->SetElementText(dialog, element, 0, text);
}
void SetImage(int dialog, int element, int image) {
    if (El(dialog, element)) QLXApp()->SetElementImage(dialog, element, image);
}
void Place(int dialog, int element, int x, int y, int width, int height) {
    if (TQLXElement* el = El(dialog, element)) {
        el->x = static_cast<int16_t>(x);
        el->y = static_cast<int16_t>(y);
        el->width = width;
        el->height = height;
    }
}
void HideDialog(int dialog) {
    if (Dlg(dialog)) QLXApp()->HideDialog(dialog);
}
void HideDialogNow(int dialog) {
    TQLXDialog* d = Dlg(dialog);
    if (!d) return;
    QLXApp()->HideDialog(dialog);
    d->fade = TQLXFade{};
    for (int e = 1; e <= d->elementCount; ++e) d->El(e).fade = TQLXFade{};
}
void ShowDialog(int dialog) {
    if (Dlg(dialog)) QLXApp()->SetDialogVisible(dialog, 1);
}
bool DialogVisible(int dialog) {
    const TQLXDialog* d = Dlg(dialog);
    return d && d->visible;
}
void ActivateDialog(int dialog) {
    if (Dlg(dialog)) QLXApp()->ActivateDialog(dialog);
}
void HideAllElements(int dialog) {
    if (TQLXDialog* d = Dlg(dialog))
        for (int e = 1; e <= d->elementCount && e <= kMaxElements; ++e) d->El(e).visible = 0;
}
void ShowSeatPicture(int seat, int texture) {
    const TShellDialogIds& ids = ShellDialogIds();
    if (seat < 1 || seat > 8)
        return;
    if (texture > 0)
        SetImage(ids.tableDialog, ids.panelButtons[seat], texture);
    SetVisible(ids.tableDialog, ids.panelButtons[seat], texture > 0);
}
void HidePanelPictures() {
    const TShellDialogIds& ids = ShellDialogIds();
    for (int i = 1; i <= 6; ++i)
        SetVisible(ids.tableDialog, ids.panelIndicators[i], false);
    for (int i = 1; i <= 8; ++i)
        SetVisible(ids.tableDialog, ids.panelCounters[i], false);
}
std::string Fragment(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : key;
}
bool SparseDrawing() {
    TQLXApplication* app = QLXApp();
    return app && app->options.sparseDrawing != 0;
}
bool Paused() {
    TQLXApplication* app = QLXApp();
    return app && app->pause != 0;
}
uint32_t Now() {
    return plat::GetTickCount();
}
}  // namespace ctlui

// --- Geometry ---------------------------------------------------------------------------------
namespace {
// The entries of a game type; an empty record for a number that is no game type.
const TGameEntries& EntriesOf(int game) {
    return SlotOrEmpty<TGameEntries, GameEntries>(game);
}
}  // namespace

int ActionPanelBaseOffset() {
    const TControllerServices& sv = CtlServices();
    const TGameEntries& e = CurrentGameEntries();
    // A meld game's row stands right of the discard pile, which stands beside the answers.
    if (e.Panel.OffsetFromTable && sv.PanelBaseOffset)
        return sv.PanelBaseOffset();
    return e.Panel.BaseOffset;
}

void ActionPanelLayout(int n, int base, bool oldMaid, double aspect, TPanelButtonPlace out[8], double oneWidth) {
    if (n < 1 || n > 8) return;
    static const double kWidths[9] = {0, 200, 170, 153, 141, 129, 122, 115, 115};
    constexpr double kGap = 6;
    double w = (n == 1 && oldMaid) ? 185 : kWidths[n];
    if (n == 1 && oneWidth > w) w = std::min(oneWidth, 360.0);
    if (400 + base + n * w / 2 + (n - 1) * kGap / 2 >= 800) {
        w = (800 - 2.8 * base) / n;
        w = w * w / ((n - 1) * kGap / n + w);
    }
    for (int k = 0; k < n; ++k) {
        TPanelButtonPlace& p = out[k];
        p.designX = static_cast<int>(std::nearbyint((2 * k - n) * w / 2 + (2 * k - n - 1) * kGap / 2 + base));
        p.liveX = static_cast<int>(std::nearbyint(p.designX * aspect));
        p.fitWidth = static_cast<int>(std::nearbyint(w));
    }
}

int ActionPanelY(int game) {
    // A game whose hand fills the window's lower edge has its answers stand higher, where they leave
    // every card free to be seen and picked (a card under a button would rise under the pointer).
    return EntriesOf(game).Panel.Top;
}

bool AnswersInColumn(int game) {
    return EntriesOf(game).Panel.AnswerColumn;
}

int AnswersInFirstLine(int game, int n) {
    // Up to eight answers in one line across the window grow so narrow that a long caption shrinks
    // to a size hard to read; in two lines of four each keeps a readable caption.
    if (EntriesOf(game).Panel.AnswersInTwoLines && n > 4)
        return (n + 1) / 2;
    return n;
}

int AnswerButton(int n, int k) {
    return ShellDialogIds().answerButtons[n][k];
}

namespace {
// The button width a lone answer's caption needs to be drawn at nine tenths of the button type
// size with the button's 12 units each side and a little air: a longer caption than the row's
// button holds ("Drei Karten nach links schieben") would otherwise shrink to its smallest size and
// still run to the edges.
double LoneCaptionWidth(const TQLXApplication& app, const std::string& caption) {
    std::string text = caption;
    if (!text.empty() && text[0] == '!') text.erase(0, 1);
    if (text.empty()) return 0;
    TQLXFontTables& ft = QLXFonts();
    const int previous = ft.CurrentFont;
    ft.CurrentFont = 3;
    const double width = app.LineWidth(text, 0.9f) / app.DesignRatio();
    ft.CurrentFont = previous;
    return std::ceil(width) + 24 + 16;
}
}  // namespace

// The answer column of AnswersInColumn, in the 808 x 608 layout: its right edge, the lower edge of
// its last button, its buttons' width and the step from one button to the next.
constexpr int kColumnRight = 768, kColumnBottom = 396, kColumnWidth = 140, kColumnStep = 40, kColumnGap = 6;

// --- The panel --------------------------------------------------------------------------------
void TCG::ShowActionPanel(bool noActivate, bool refreshOnly) {
    const TShellDialogIds& ids = ShellDialogIds();
    TControllerServices& sv = CtlServices();
    const TGameEntries& entries = CurrentGameEntries();
    TQLXApplication* app = QLXApp();
    const int panel = ids.actionPanel;
    ActionPanelShownTick = static_cast<int32_t>(ctlui::Now());

    TQLXDialog* pd = (app && panel > 0) ? app->Dialog(panel) : nullptr;
    if (pd) {
        pd->width = 0;
        pd->height = 0;
        // The row's buttons spread around the panel's point itself: fitted to a wide screen, a
        // panel of no width stays at the design centre instead of moving left by a width it lacks.
        pd->designWidth = 0;
        pd->y = static_cast<int16_t>(ActionPanelY(gameType));
        for (int e = 1; e <= pd->elementCount && e <= kMaxElements; ++e)
            if (pd->El(e).y == 10) pd->El(e).y = 0;
    }

    const bool forOthers = ctlui::SparseDrawing() || SeatKind(gs.akspieler) != skLocal || gs.tutorial;
    if (forOthers) {
        if (!refreshOnly) {
            gs.storedPromptSeat = gs.akspieler;
            gs.storedPrompt = gs.prompt;
            gs.move.b = 0;
        }
    } else {
        if (!refreshOnly) {
            if (TQLXDialog* td = (app && ids.tableDialog > 0) ? app->Dialog(ids.tableDialog) : nullptr)
                td->rememberedFocus = static_cast<int16_t>(ids.tableList[1]);
            aStatus = 1;
        }
        const TPromptRecord& q = gs.prompt;
        const int n = q.answerCount;
        if (q.questionOpen && !refreshOnly) {
            ctlui::HideAllElements(panel);
            if (n >= 1 && n <= 8) {
                TPanelButtonPlace places[8];
                const double aspect = app ? app->aspectValue / 4 * 3 : 1.0;
                const int first = AnswersInFirstLine(gameType, n);
                ActionPanelLayout(first, ActionPanelBaseOffset(), EntriesOf(gameType).Panel.NarrowLoneAnswer, aspect, places,
                                  n == 1 && app ? LoneCaptionWidth(*app, q.texts[1]) : 0);
                if (first < n)
                    ActionPanelLayout(n - first, ActionPanelBaseOffset(), false, aspect, places + first);
                // A second line stands where the single line stands, the first line above it.
                if (first < n && pd)
                    pd->y = static_cast<int16_t>(ActionPanelY(gameType) - kAnswerLineStep);
                // Mau-Mau's, Schwimmen's and Schnapsen's hands fill the window's lower edge from
                // side to side, raised cards higher still: their answers stand in a column at the
                // right, above the hand and right of the middle cards, where no card lies under a
                // button (a card under a button would rise under the pointer and hide the answer).
                const bool column = AnswersInColumn(gameType);
                if (column && pd)
                    pd->y = static_cast<int16_t>(kColumnBottom - n * kColumnStep + kColumnGap);
                for (int k = 1; k <= n; ++k) {
                    const int el = AnswerButton(n, k);
                    ctlui::SetVisible(panel, el, true);
                    ctlui::SetText(panel, el, q.texts[k]);
                    if (n == 4) {
                        const bool enabled =
                            !(q.code == 98 && entries.BetAnswerEnabled && !entries.BetAnswerEnabled(k));
                        ctlui::SetEnabled(panel, el, enabled);
                    }
                    if (pd && el > 0 && el <= kMaxElements) {
                        TQLXElement& e = pd->El(el);
                        e.designX = places[k - 1].designX;
                        e.x = static_cast<int16_t>(places[k - 1].liveX);
                        e.fitWidth = places[k - 1].fitWidth;
                        e.y = static_cast<int16_t>(k > first ? kAnswerLineStep : 0);
                        if (column) {
                            // Right-aligned a little left of the window's right edge, where the sort
                            // buttons stand; fitted to the screen's shape like every element.
                            const double r = 1 / aspect;
                            e.fitWidth = kColumnWidth;
                            e.designX = static_cast<int>(std::nearbyint((kColumnRight - 400) / r)) - kColumnWidth;
                            e.x = static_cast<int16_t>(std::nearbyint(e.designX * r));
                            e.y = static_cast<int16_t>((k - 1) * kColumnStep);
                        }
                        app->FitElementText(panel, el, 0, 1.22f, 0.7f);
                    }
                }
            }
            if (!q.texts[0].empty()) {
                ctlui::SetVisible(panel, ids.heading, true);
                ctlui::SetText(panel, ids.heading, q.texts[0]);
                // A heading in large type ends above the answers, not on them.
                if (pd && ids.heading > 0 && ids.heading <= pd->elementCount && ids.heading <= kMaxElements)
                    pd->El(ids.heading).y =
                        static_cast<int16_t>(q.texts[0][0] == '!' ? kHeadingY - kHeadingLift : kHeadingY);
            }
            if (pd) {
                pd->designX = 400;
                app->FitDialogsToAspect(false, panel, false);
            }
        } else if (!refreshOnly) {
            // A prompt without a question shows no answers: the row of an earlier question (or of
            // another game's, answered by a lesson's script) would come back with the panel.
            ctlui::HideAllElements(panel);
        }
        if ((q.code == 'b' || q.code == 'j') && !EntriesOf(gameType).Panel.NoStakeAnswers) {
            if (entries.UpdateStakeControls) {
                entries.UpdateStakeControls();
            } else {
                for (int i = 1; i <= 4; ++i) {
                    ctlui::SetVisible(panel, ids.betControls[i], false);
                    ctlui::SetEnabled(panel, ids.betControls[i], false);
                }
            }
        } else if (!refreshOnly) {
            for (int i = 1; i <= 4; ++i) ctlui::SetVisible(panel, ids.betControls[i], false);
        }
        if (!noActivate && !refreshOnly) {
            ctlui::ActivateDialog(panel);
            if (IsNetGame() && sv.net.ChatVisible && sv.net.ChatVisible() && sv.net.OpenChatInput)
                sv.net.OpenChatInput();
        }
        if (!refreshOnly && sv.PlaceInnerHelp)
            sv.PlaceInnerHelp();
    }
    if (!refreshOnly) {
        if (entries.UpdateSelection) entries.UpdateSelection();
        UpdateCardButtons();
    }
}

void TCG::UpdateCardButtons() {
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    if (const TGameEntries& entries = CurrentGameEntries(); entries.SeatOut) {
        for (int i = 1; i <= SeatCount && i <= 6; ++i) {
            const bool out = entries.SeatOut(i);
            ctlui::SetVisible(td, ids.tableList[i], !out);
        }
        return;
    }
    const TPromptRecord& q = gs.prompt;
    const bool localTurn = gs.akspieler == 1;
    const bool fromStock = q.takePile == 11 || q.secondTakePile == 11;
    const bool fromMeld = q.takePile == 12 || q.secondTakePile == 12;
    const bool canTake = localTurn && q.takeExpected;
    ctlui::SetVisible(td, ids.tableList[49], canTake && fromStock && TablePile(11).anzahl > 0);
    ctlui::SetVisible(td, ids.tableList[50], false);
    for (int i = 51; i <= 54; ++i)
        ctlui::SetVisible(td, ids.tableList[i], canTake && fromMeld && TablePile(12).anzahl > 0);

    TQLXApplication* app = QLXApp();
    const bool meldGame = EntriesOf(gameType).Panel.MeldGame;
    const bool keyboard = app && app->KeyboardMode();
    if (!localTurn || !q.playExpected || meldGame) {
        for (int i = 1; i <= 48; ++i) {
            ctlui::SetEnabled(td, ids.tableList[i], false);
            if (!gs.tutorial) ctlui::SetVisible(td, ids.tableList[i], true);
        }
    } else {
        const int held = TablePile(1).anzahl;
        for (int i = 1; i <= 48; ++i) {
            const int el = ids.tableList[i];
            if (held < i) {
                ctlui::SetVisible(td, el, false);
                continue;
            }
            const bool selectable = CardSelectable(TablePile(1).slot(i));
            ctlui::SetVisible(td, el, selectable);
            ctlui::SetEnabled(td, el, true);
            if (selectable && keyboard && td > 0 && el > 0) {
                app->FocusShown() = 1;
                app->dlg.focusedDialog = td;
            }
        }
    }
    // Keyboard focus goes to the first card that can be chosen, else to the first answer.
    if (app && app->FocusShown() && localTurn && !meldGame && td > 0) {
        bool placed = false;
        if (q.playExpected || q.takeExpected)
            for (int i = 1; i <= 24 && !placed; ++i) {
                const int el = ids.tableList[i];
                if (el > 0 && ctlui::IsVisible(td, el) && ctlui::GetEnabled(td, el)) {
                    app->dlg.focusedDialog = td;
                    app->dlg.focusedElement = el;
                    placed = true;
                }
            }
        if (!placed && q.questionOpen && q.answerCount >= 1 && q.answerCount <= 8)
            for (int k = 1; k <= q.answerCount && !placed; ++k) {
                const int el = AnswerButton(q.answerCount, k);
                if (el > 0 && ctlui::IsVisible(ids.actionPanel, el) && ctlui::GetEnabled(ids.actionPanel, el)) {
                    app->dlg.focusedDialog = ids.actionPanel;
                    app->dlg.focusedElement = el;
                    placed = true;
                }
            }
    }
}

void TCG::ResetTableIcons() {
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    TQLXApplication* app = QLXApp();
    if (!app || td <= 0 || !app->Dialog(td)) return;
    struct TIconPlace {
        int element, x, y, size, image;
    };
    if (ids.scoreBoard > 0) ctlui::SetVisible(td, ids.scoreBoard, false);
    std::vector<TIconPlace> placed;
    auto place = [&](int element, int x, int y, int size, int image) {
        if (element <= 0) return;
        ctlui::Place(td, element, x, y, size, size);
        if (image >= 0) ctlui::SetImage(td, element, image);
        placed.push_back({element, x, y, size, image});
    };
    static const int kFirstList[8] = {1, 2, 3, 4, 5, 10, 11, 12};
    for (int i : kFirstList) place(ids.icons[i], 16, 470, 60, i == 5 ? -1 : ids.iconImages[i]);
    for (int i = 1; i <= 2; ++i) place(ids.icons2[i], 16, 530, 60, ids.icon2Images[i]);
    // A game with answer icons of its own places them over the shared places.
    if (gameType < kGameTypes) {
        const TGameEntries& entries = GameEntries(gameType);
        if (entries.PlaceTableIcons) entries.PlaceTableIcons(place);
    }
    // The values kept for aspect fitting follow the last place each button got.
    for (const TIconPlace& p : placed)
        if (TQLXElement* el = app->Element(td, p.element)) {
            el->designX = p.x;
            el->fitWidth = p.size;
        }
    app->FitDialogsToAspect(false, -1, false);
}
