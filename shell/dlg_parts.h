// The pieces of the dialog construction, one per group of dialogs, called in catalogue order.
#ifndef ZZ_SHELL_DLG_PARTS_H
#define ZZ_SHELL_DLG_PARTS_H

#include <string>
#include <string_view>
#include <vector>

#include "shell/dlgbuild.h"

// A game's options dialog under construction: a standard option dialog with the header
// picture, start and preset buttons, and rows of controls.
class GameOptionsBuilder {
public:
    GameOptionsBuilder(TQLXApplication& app, int gameType, const std::string& title, bool twoColumns,
                       const std::string& start = "Spiel Starten", const std::string& preset = "Standardregeln");
    // `widen`: units the list reaches further left than the column's lists, for entries too long
    // for the usual field.
    int LabelList(const std::string& caption, const std::vector<std::string>& values, int widen = 0);
    // Check box that switches a limit, then its list.
    int CheckList(const std::string& caption, const std::vector<std::string>& values);
    int Check(const std::string& caption);
    // Gives a control the game's options reader reads its name in the game's dialog record
    // (`TGameDialogIds::controls`); returns the control.
    int Name(std::string_view name, int element);
    int Label(const std::string& caption);
    int LabelEdit(const std::string& caption, const std::string& value, int maxLength);
    // A frame drawn around the rows from `fromRow` to the current one. Saved dialog states go by the
    // elements' order, so a frame is made before its rows: CloseFrame then sizes it to the rows made
    // since (in one column they stand indented inside it).
    int FrameSince(int fromY, const std::string& caption);
    void CloseFrame(int frame);
    int RowY() const { return y; }
    // Moves the next row by `dy` (a gap, or back up to the page's top).
    void Skip(int dy) { y += dy; }
    void NextColumn();
    // Adds the "Allgemein/Regeln" pages; returns the tab control (0 when the hook builds none).
    int Finish();

    DlgBuild b;
    int type;
    int dialog = 0;
    int firstControl = 0;

private:
    void Advance();
    bool two;
    int column = 0, x = 0, y = 0, listX = 0, listWidth = 0;
};

// Lists several dialogs share.
std::vector<std::string> RoundsList(bool upTo200);
std::vector<std::string> DealerList(int seats);

// Dialogs by group.
void BuildSkatDialogs(TQLXApplication& app);
void BuildMauMauDialog(TQLXApplication& app);
void BuildSchwimmenDialog(TQLXApplication& app);
void BuildDoppelkopfDialog(TQLXApplication& app);
void BuildSchafkopfDialog(TQLXApplication& app);
void BuildPokerDialog(TQLXApplication& app);
void BuildSchnapsenDialog(TQLXApplication& app, int gameType);  // 7 Schnapsen, 10 Sechsundsechzig
void BuildBlackjackDialog(TQLXApplication& app, int gameType);  // 9 Blackjack, 11 Siebzehn und Vier
void BuildJassDialog(TQLXApplication& app);
void BuildHeartsDialog(TQLXApplication& app);
void BuildGoFishDialog(TQLXApplication& app);
void BuildOldMaidDialog(TQLXApplication& app);
void BuildWarDialog(TQLXApplication& app);
void BuildDisplayDialogs(TQLXApplication& app);                    // 21 and 22
void BuildNetworkTable(TQLXApplication& app);                      // 40
void BuildNetworkDialogs(TQLXApplication& app, int from, int to);  // 41..48 without 44

#endif
