// The controller with an application object, the delivered texts and stand-ins for the shell's
// result list (its button, score list, totals list and progress label), so that the results can
// be read back cell by cell.
#ifndef ZZ_TESTS_CONTROLLER_RESULTFIXTURE_H
#define ZZ_TESTS_CONTROLLER_RESULTFIXTURE_H

#include <string>
#include <vector>

#include "core/results.h"
#include "tests/controller/ctlfixture.h"

inline void ResetResultGlobals() {
    ResultServices() = TResultServices();
    ResultDialogIds() = TResultDialogIds();
}

class ResultTest : public ControllerTest {
protected:
    ResultTest() {
        ResetResultGlobals();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        BuildResultList();
    }
    ~ResultTest() override { ResetResultGlobals(); }

    void BuildResultList() {
        const int rl = app.CreateDialog(80, 50, 640, 500, true, "Spielliste", false, 0, "", 1);
        app.SetCurrentDialog(rl);
        const int button = app.CreateElement(ekButton, 205, 440, "!Weiter", 200, 32, 0, 1);
        TResultDialogIds& ids = ResultDialogIds();
        ids.scoreList = app.CreateElement(ekMultiColumnList, 20, 40, "", 580, 180, 6, 1);
        ids.totalsList = app.CreateElement(ekMultiColumnList, 20, 260, "", 580, 100, 7, 1);
        ids.progressLabel = app.CreateElement(ekLabel, 200, 401, "", -1, -1, 0, 1);
        ShellDialogIds().resultListDialog = rl;
        EXPECT_EQ(button, 2);
    }

    // The cells of a list of the result list.
    std::vector<std::string> Cells(int list) {
        const int rl = ShellDialogIds().resultListDialog;
        std::vector<std::string> cells;
        const TQLXElement* el = app.Element(rl, list);
        for (int k = 1; k <= el->Stringscount; ++k)
            cells.push_back(app.GetListString(rl, list, k));
        return cells;
    }
    // Row `row` (0-based) of a list of `columns` cells.
    std::vector<std::string> Row(int list, int columns, int row) {
        const std::vector<std::string> c = Cells(list);
        return std::vector<std::string>(c.begin() + row * columns, c.begin() + (row + 1) * columns);
    }
    std::string F(const std::string& key) { return app.GetFragment(key); }

    TempProgramFolder folder{true};
    TQLXApplication app{false};
    RecordingMessageSink sink;
};

#endif
