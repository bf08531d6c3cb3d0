// The round's result in the message box, in the real main form drawn offscreen at 1280 x 720 and
// 960 x 720: every seat's name and turn marker, the player's own among them, stands clear of the box
// while the result is read (the box lay over the upper half of the player's name in Old Maid).
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Case {
    const char* name;
    int gameType;
    int w, h;
};

std::vector<Case> Cases() {
    const std::pair<const char*, int> games[] = {{"OldMaid", gtOldMaid}, {"MauMau", gtMauMau}};
    std::vector<Case> cases;
    for (const auto& [name, g] : games)
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}})
            cases.push_back({name, g, w, h});
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " at " << c.w << " x " << c.h; }

class ResultNamesGL : public ::testing::TestWithParam<Case> {
protected:
    ResultNamesGL() : folder(true), app(true, kCollectionEdition) {}
    void TearDown() override { CloseFamilyTable(); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(ResultNamesGL, EverySeatsNameStandsClearOfTheResultBox) {
    const Case& c = GetParam();
    ASSERT_TRUE(OpenGameThroughMenus(app, c.w, c.h, c.gameType, 11));
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    // The result shown as the games show it, looked at once the box has faded in, inside its wait.
    const auto shell = app.OnEvent;
    int frames = 0;
    bool looked = false;
    app.OnEvent = [&](int id, int param) {
        shell(id, param);
        if (id != evFrame || looked)
            return;
        clock.Advance(40);
        if (++frames < 30)
            return;
        looked = true;
        DrawnTable(c.w, c.h, true, "LOOKS2_SHOTS", std::string("result_") + c.name + "_" + std::to_string(c.w));
        const TQLXDialog* d = app.Dialog(app.dlg.messageDialog);
        const double sx = c.w / 808.0, sy = c.h / 608.0;
        const std::array<double, 4> box = {d->x * sx, d->y * sy, (d->x + d->width) * sx, (d->y + d->height) * sy};
        bool own = false;
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.kind != 1 && l.kind != 2 && l.kind != kDrawnStatusPicture)
                continue;
            own = own || (l.seat == 1 && l.kind != kDrawnStatusPicture);
            const bool apart = l.box[2] <= box[0] || l.box[0] >= box[2] || l.box[3] <= box[1] || l.box[1] >= box[3];
            EXPECT_TRUE(apart) << "seat " << l.seat << "'s name or marker \"" << l.text << "\" (" << int(l.box[0]) << ","
                               << int(l.box[1]) << ")-(" << int(l.box[2]) << "," << int(l.box[3])
                               << ") lies under the result box (" << int(box[0]) << "," << int(box[1]) << ")-("
                               << int(box[2]) << "," << int(box[3]) << ")";
            EXPECT_TRUE(l.box[1] >= 0 && l.box[3] <= c.h) << "seat " << l.seat << "'s name left the window";
        }
        EXPECT_TRUE(own) << "the player's name is not shown";
        app.AnswerBuiltinDialog(app.dlg.messageDialog, app.dlg.messageOk);
    };
    app.MessageDialog("Ben verliert das Spiel.\rBen: -1 Punkt", app.GetFragment("f_dialog_spielergebnis"), mtOk,
                      "!Weiter", -78, false);
    app.OnEvent = shell;
    EXPECT_TRUE(looked) << "the result box never waited";
}

INSTANTIATE_TEST_SUITE_P(Games, ResultNamesGL, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.name) + "_" + std::to_string(info.param.w);
});

}  // namespace
