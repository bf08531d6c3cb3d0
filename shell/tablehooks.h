// What the table drawing reads of the program's dialogs and controller: the seats' names, the
// turn pictures and highlights of the in-game panel, the plates' switches and the message box.
#ifndef ZZ_SHELL_TABLEHOOKS_H
#define ZZ_SHELL_TABLEHOOKS_H

class TQLXApplication;

// Installs the label, card-drawing and seat-panel hooks of the table engine; the answers are
// read from the dialogs each frame, so this may run before the dialogs are built.
void InstallTableHooks(TQLXApplication& app);

// The in-game panel's element that stands for a seat's name (seats 0 to 10), 0 before the
// panel is built.
int SeatNameElement(int seat);
// The fade value of a panel element: its alpha while it fades, 1 shown, 0 hidden.
float ElementFade(const TQLXApplication& app, int dialog, int element);

// While the result list is open, the in-game panel's indicator and counter pictures that lie under
// its left edge stand in a column below the row's first picture; when it closes they go back to
// the places their game gave them. Run every frame.
void KeepPanelPicturesClearOfResultList(TQLXApplication& app);

#endif
