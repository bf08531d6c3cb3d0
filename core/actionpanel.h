// The action panel (the open question's answers as a row of buttons) and the table dialog's card
// and game buttons. The dialogs themselves are built by the shell; it tells the controller their
// ids here. An id of 0 means the dialog or element does not exist, and the controller leaves it.
#ifndef ZZ_CORE_ACTIONPANEL_H
#define ZZ_CORE_ACTIONPANEL_H

#include <string>

#include "core/controller.h"

struct TShellDialogIds {
    // The action panel: one group of answer buttons per answer count (group 8 is group 7 and
    // one further button), the heading and the four bet controls.
    int actionPanel = 0;
    PArray<PArray<int, 1, 8>, 1, 8> answerButtons;  // [count][button]
    int heading = 0;
    PArray<int, 1, 4> betControls;

    // The table dialog: its base element, the listed elements (1..48 the card click areas, in
    // Poker 1..6 the seats and 9..20 their extras; 49..54 the pile buttons), the per-seat list,
    // the element hidden by RefreshActionPanel, the game icon buttons with their default images
    // and the alternative images.
    int tableDialog = 0;
    int tableBase = 0;
    PArray<int, 1, 54> tableList;
    PArray<int, 1, 6> seatList;
    // The in-game panel's first eight buttons (the seat pictures) and the six indicator pictures
    // after them, which Rommé resets with every refresh of the hand.
    PArray<int, 1, 8> panelButtons;
    PArray<int, 1, 6> panelIndicators;
    // A row of small pictures that counts something out, one picture each (Mau-Mau's stacked
    // penalties, Schwimmen's passes in a row), and the pictures the games put on it.
    PArray<int, 1, 8> panelCounters;
    // A text at the table's right, under the right seat's hand (Jass's score board); hidden at
    // every game's start.
    int scoreBoard = 0;
    int drawTwoPicture = 0, sitOutPicture = 0, knockPicture = 0, passPicture = 0;
    int tableHiddenByRefresh = 0;
    PArray<int, 1, 12> icons;
    PArray<int, 1, 12> iconImages;
    PArray<int, 1, 2> icons2;
    PArray<int, 1, 2> icon2Images;
    PArray<int, 1, 8> altImages;

    // Poker's pot panel and its two lines: the pot and the stake to match.
    int potPanel = 0;
    PArray<int, 1, 2> potLines;

    // The inner help panel and its text, the button bar's "?" button.
    int helpPanel = 0;
    int helpText = 0;
    int buttonBar = 0;
    int helpButton = 0;

    // The chat dialog (placed over the panel in a network game).
    int chatDialog = 0;
    // The overlay dialogs that are hidden while the local player must move in a network game:
    // the one whose visibility is tested first, then the result list and two further ones.
    int overlayDialog = 0;
    int resultListDialog = 0;
    int overlayDialog2 = 0;
    int overlayDialog3 = 0;
};
TShellDialogIds& ShellDialogIds();

// --- Answer-button geometry -------------------------------------------------------------------
struct TPanelButtonPlace {
    int designX = 0;
    int liveX = 0;
    int fitWidth = 0;
};

// The base offset of the row for the current game.
int ActionPanelBaseOffset();
// Places n (1..8) buttons around the panel's centre; aspect is the screen's aspect factor
// (aspect value / 4 x 3).
// oneWidth: the width a single answer's caption needs (0: the row's own width); a lone button
// grows to it, so that a long caption keeps its size and its margins.
void ActionPanelLayout(int n, int base, bool oldMaid, double aspect, TPanelButtonPlace out[8], double oneWidth = 0);

// The panel's y: the answer row's top edge in the 808 x 608 layout.
int ActionPanelY(int game);

// Whether the game's answers stand in a column beside its hand instead of a row under it.
bool AnswersInColumn(int game);
// How many answers the first of the row's lines holds (the others stand in a second line under it,
// which ends where a single line ends); n when the n answers stand in one line.
int AnswersInFirstLine(int game, int n);
// From one line of answers to the next (layout units).
constexpr int kAnswerLineStep = 42;
// The question's heading stands this far above the answers' top edge (layout units), a heading in
// large type ("!") kHeadingLift more: it is drawn taller and lower.
constexpr int kHeadingY = -28, kHeadingLift = 36;

// The element ids of the answer group for n answers (button k shows answer k; with eight
// answers the eighth button is the one group 8 adds to group 7).
int AnswerButton(int n, int k);

// --- Dialog access of the controller ----------------------------------------------------------
// Thin wrappers that do nothing without an application object or for the id 0.
namespace ctlui {
void SetVisible(int dialog, int element, bool value);
bool IsVisible(int dialog, int element);
void SetEnabled(int dialog, int element, bool value);
bool GetEnabled(int dialog, int element);
void SetText(int dialog, int element, const std::string& text);
void SetImage(int dialog, int element, int image);
void Place(int dialog, int element, int x, int y, int width, int height);
void HideDialog(int dialog);
// Hidden without fading out: a panel whose text is taken away would fade out empty.
void HideDialogNow(int dialog);
void ShowDialog(int dialog);
bool DialogVisible(int dialog);
void ActivateDialog(int dialog);
void HideAllElements(int dialog);
// The table dialog's seat button of `seat` shows `texture` beside the seat; none (0) hides it.
void ShowSeatPicture(int seat, int texture);
// The table dialog's row of game pictures and counters at its left edge, all hidden: a game shows
// only its own, none of the game before.
void HidePanelPictures();
std::string Fragment(const std::string& key);
bool SparseDrawing();
bool Paused();
uint32_t Now();
}  // namespace ctlui

#endif
