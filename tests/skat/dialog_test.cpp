// The Skat options dialog's events: element 37 sets the standard rules, each "Optionen" button
// opens its sub-dialog only while its check box is on.
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/trick/skat.h"
#include "shell/factory.h"
#include "tests/shell/shellfixture.h"

namespace {

// Sends element events to skat::OptionsDialogEvent and reads the effect back from the dialog's
// check marks, enabled flags and visible sub-dialogs. The Skat state and services are global, so
// they are reset before and after each test.
class SkatDialogEvents : public ShellDialogsTest {
protected:
    SkatDialogEvents() {
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
        SkatServices().ProgramFolder = [this] { return folder.Path(); };
        d = GameDialogs(gtSkat).optionsDialog;
    }
    ~SkatDialogEvents() override {
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
    }
    int Sub(int i) const { return GameDialogs(gtSkat).subDialogs[i]; }
    int d = 0;
};

TEST_F(SkatDialogEvents, Element37SetsTheStandardRules) {
    ASSERT_GT(d, 0);
    for (int e : {21, 22, 23, 24, 25})
        app.SetChecked(d, e, true);
    // With box 21 on, its event must leave element 37 off; the event of 37 then turns all five
    // boxes off again.
    skat::OptionsDialogEvent(21);
    EXPECT_FALSE(app.GetChecked(d, 37));
    skat::OptionsDialogEvent(37);
    EXPECT_TRUE(app.GetChecked(d, 37));
    for (int e : {21, 22, 23, 24, 25})
        EXPECT_FALSE(app.GetChecked(d, e)) << e;
}

// Box, button and sub-dialog share an offset: for i = 0 they are element 24, element 27 and
// sub-dialog 1.
TEST_F(SkatDialogEvents, OptionButtonsOpenTheirDialogOnlyWithTheirCheck) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_GT(Sub(i + 1), 0);
        app.SetChecked(d, 24 + i, false);
        skat::OptionsDialogEvent(24 + i);
        EXPECT_FALSE(app.GetEnabled(d, 27 + i));
        // The event is sent although the button is disabled, so the handler itself has to refuse
        // it.
        skat::OptionsDialogEvent(27 + i);
        EXPECT_FALSE(app.Dialog(Sub(i + 1))->visible) << "button " << 27 + i;
        app.SetChecked(d, 24 + i, true);
        skat::OptionsDialogEvent(24 + i);
        EXPECT_TRUE(app.GetEnabled(d, 27 + i));
        skat::OptionsDialogEvent(27 + i);
        EXPECT_TRUE(app.Dialog(Sub(i + 1))->visible) << "button " << 27 + i;
        app.CloseDialog(Sub(i + 1));
    }
}
}  // namespace
