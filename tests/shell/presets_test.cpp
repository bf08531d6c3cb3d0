// The shipped preset files: one per option dialog, each loads into its dialog with the factory
// values.
#include "core/controller.h"
#include "games/canasta/canasta.h"
#include "platform/paths.h"
#include "tests/shell/shellfixture.h"

namespace {

// Compares two sources of the same defaults: a second form gets them from ApplyFactorySettings,
// the fixture's form from the shipped files. A default changed in one place and not in the other
// shows up here.
TEST_F(ShellDialogsTest, EveryPresetLoadsWithTheFactoryValues) {
    Tglapp factory(false);
    // Repeats the fixture's steps in the same order on the same folder. The games were already
    // registered by the fixture's constructor.
    factory.programFolder = app.programFolder;
    factory.SetLanguage("deutsch", 1);
    factory.LoadFragments();
    factory.diagcreate();
    const std::vector<int> dialogs = ApplyFactorySettings(factory);
    // Guards the loop: a short or empty list would let the test pass with few comparisons or none.
    ASSERT_GE(dialogs.size(), 19u);
    for (int d : dialogs) {
        // Adds the dialog number to each failure below, where the messages name the element alone.
        SCOPED_TRACE(d);
        const std::string file = app.programFolder + "/data/settings/di_" + std::to_string(d) + "_def.dco";
        ASSERT_TRUE(plat::FileExists(file));
        app.LoadDialogFile(d, file, 0);
        const TQLXDialog& got = *app.Dialog(d);
        const TQLXDialog& want = *factory.Dialog(d);
        // Must hold before the loop, which uses one element number in both dialogs.
        ASSERT_EQ(got.elementCount, want.elementCount);
        for (int e = 1; e <= got.elementCount; ++e) {
            EXPECT_EQ(got.El(e).checked, want.El(e).checked) << e;
            if (got.El(e).kind == ekSpinnerList) {
                EXPECT_EQ(got.El(e).TopIndex, want.El(e).TopIndex) << e;
            }
        }
    }
}

// Reads the visible text of the current entries, so a reordered list fails here even if the stored
// index stays the same.
TEST_F(ShellDialogsTest, DisplayDefaults) {
    const TShellDialogs& s = ShellDialogs();
    app.LoadDialogFile(21, app.programFolder + "/data/settings/di_21_def.dco", 0);
    const auto shown = [&](int e) { return app.GetCurrentItemText(21, e); };
    EXPECT_EQ(shown(s.tableList), "Tisch 1");
    EXPECT_EQ(shown(s.roomList), "Raum 1");
    EXPECT_EQ(shown(s.backList), U8("Rückseite 1"));
    EXPECT_EQ(shown(s.deckList), U8("Französisch"));
    EXPECT_EQ(shown(s.sizeList), "Normal");
    EXPECT_EQ(shown(s.viewList), "Seitlich");
    EXPECT_EQ(shown(s.speedList), "Normal");
}

TEST_F(ShellDialogsTest, FirstStartTakesThePresetsAndAStateFileWins) {
    const TShellDialogs& s = ShellDialogs();
    // A state file of the display dialog with the top view.
    app.SetTopIndex(21, s.viewList, 1);
    app.WriteDialogFile(21, app.programFolder + "/data/settings/di_21.dco");
    // Sets the view back after writing 1 to the file. If LoadPresetsWithoutState read the state
    // file, the 1 would come back.
    app.SetTopIndex(21, s.viewList, 0);
    // Moves the list away from its preset, so the 3 expected below has to come from the loader.
    app.SetTopIndex(20, ListAfter(20, "Startkarten"), 0);
    LoadPresetsWithoutState(app);
    EXPECT_EQ(app.GetTopIndex(21, s.viewList), 0);  // the state file is loaded by the state loader, not here
    EXPECT_EQ(app.GetTopIndex(20, ListAfter(20, "Startkarten")), 3);
}

TEST_F(ShellDialogsTest, FirstStartPresetsKeepThePagesAsShown) {
    const int d = ShellDialogs().optionsDialog[4];
    std::vector<uint8_t> before;
    // Element e is stored at index e - 1, since elements count from 1 and the vector from 0.
    for (int e = 1; e <= app.Dialog(d)->elementCount; ++e)
        before.push_back(app.Dialog(d)->El(e).visible);
    LoadPresetsWithoutState(app);
    for (int e = 1; e <= app.Dialog(d)->elementCount; ++e)
        EXPECT_EQ(app.Dialog(d)->El(e).visible, before[static_cast<size_t>(e - 1)]) << e;
    // The Zurizud presets read back through the game's own reader.
    ASSERT_TRUE(canasta::ReadOptions());
    // ReadOptions takes the values from the dialog into the settings, so these numbers show that
    // the loaded preset passes through to the game.
    EXPECT_EQ(cg.gs.can.settings.cardSets, 2);
    EXPECT_EQ(cg.gs.can.settings.nextDealer, 5);
    EXPECT_EQ(cg.gs.can.settings.naturalCanasta, 500);
}

}  // namespace
