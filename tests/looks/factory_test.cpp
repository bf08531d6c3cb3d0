// A start whose presets are lost still plays the factory game: the dialogs built in code take the
// factory settings the preset files were made of.
#include <filesystem>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "shell/presets.h"
#include "tests/shell/shellfixture.h"

namespace {

TEST_F(ShellDialogsTest, WithoutPresetsTheDialogsGetTheFactorySettings) {
    const std::string settings = app.programFolder + "/data/settings/";
    // The display dialog and Zurizud's options lose their presets, and no state file exists.
    const int zurizud = GameDialogs(gtCanasta).optionsDialog;
    const int display = ShellDialogs().display;
    ASSERT_GT(zurizud, 0);
    ASSERT_GT(display, 0);
    for (const std::string& name : {"di_" + std::to_string(zurizud) + "_def.dco", "di_" + std::to_string(zurizud) + "_def2.dco",
                                   "di_" + std::to_string(display) + "_def.dco", std::string("hs.dat")})
        std::filesystem::remove(settings + name);

    // What the factory settings are, on dialogs built afresh.
    Tglapp factory(false);
    factory.programFolder = app.programFolder;
    factory.SetLanguage("deutsch", 1);
    factory.LoadFragments();
    factory.diagcreate();
    ApplyFactorySettings(factory);
    SetMeldFactorySettings(factory);

    LoadPresetsWithoutState(app);
    for (int d : {zurizud, display}) {
        SCOPED_TRACE(d);
        const TQLXDialog& got = *app.Dialog(d);
        const TQLXDialog& want = *factory.Dialog(d);
        ASSERT_EQ(got.elementCount, want.elementCount);
        for (int e = 1; e <= got.elementCount; ++e) {
            EXPECT_EQ(got.El(e).checked, want.El(e).checked) << e;
            if (got.El(e).kind == ekSpinnerList) {
                EXPECT_EQ(got.El(e).TopIndex, want.El(e).TopIndex) << e;
            }
        }
    }
    // The factory game: four players, the side view, normal cards.
    EXPECT_EQ(app.GetTopIndex(zurizud, GameDialogs(gtCanasta).playerCountList), 3);
    EXPECT_EQ(app.GetCurrentItemText(display, ShellDialogs().viewList), "Seitlich");
    EXPECT_EQ(app.GetCurrentItemText(display, ShellDialogs().sizeList), "Normal");
}

TEST_F(ShellDialogsTest, APresentPresetIsNotOverwrittenByTheFactorySettings) {
    // A preset that differs from the factory settings is what a first start takes.
    const int zurizud = GameDialogs(gtCanasta).optionsDialog;
    const int players = GameDialogs(gtCanasta).playerCountList;
    app.SetTopIndex(zurizud, players, 1);
    app.WriteDialogFile(zurizud, app.programFolder + "/data/settings/di_" + std::to_string(zurizud) + "_def.dco");
    std::filesystem::remove(app.programFolder + "/data/settings/di_" + std::to_string(zurizud) + "_def2.dco");
    app.SetTopIndex(zurizud, players, 0);
    LoadPresetsWithoutState(app);
    EXPECT_EQ(app.GetTopIndex(zurizud, players), 1);
}

}  // namespace
