// A spoken line's speech bubble on the real table, offscreen: it shows at its seat while the
// line plays and goes once its time is up and the voice has stopped.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "platform/ticks.h"
#include "shell/diagcreate.h"
#include "shell/sound.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/sound/soundfiles.h"

namespace {

class BubbleGL : private soundtest::DummyAudioDriver, public ::testing::Test {
protected:
    BubbleGL() : folder(true), app(true) {}
    void SetUp() override {
        app.InitDisplay(1024, 768, false);
        ASSERT_TRUE(app.HasGL());
        app.LoadFonts();
        app.LoadFrameworkTextures();
        app.LoadSurfaces();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
        app.SetView(1024, 768);
        RegisterGames();
        app.SetTopIndex(GameDialogs(gtCanasta).optionsDialog, GameDialogs(gtCanasta).playerCountList, 3);
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        cg.StartGame();
        LoadSceneEnvironment(app, 1, 1);
        SetupMidGameTable();
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
        CtlServices().ReplyDelay = [] { return 500; };
        // The volumes, as the start-up's music selection sets them.
        if (SoundContainer())
            SoundContainer()->ApplyVolumes(false);
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        cg.Reset();
        ClearTable();
    }
    GLFrame Render() { return RenderTableFrame(app.viewportWidth, app.viewportHeight); }
    // Clearly changed pixels in a box around the seat's bubble place.
    static int ChangedAtBubble(const GLFrame& a, const GLFrame& b, int seat) {
        SetSeatLabelTransform(seat);
        PlaceSpeechBubble(seat);
        double x = 0, y = 0;
        if (!ProjectToWindow(0, 0, 0, x, y))
            return -1;
        return ChangedPixels(a, b, x - 120, y - 40, x + 200, y + 160);
    }

    TempProgramFolder folder;
    Tglapp app;
};

TEST_F(BubbleGL, ASpokenLineShowsAtItsSeatAndGoesAfterItsTime) {
    ASSERT_NE(SoundContainer(), nullptr);
    ASSERT_FALSE(SoundContainer()->noSound) << "the dummy audio driver gives a device";
    cg.voices[3] = 4;
    const GLFrame bare = Render();
    PlayVoice("Zurizud", 3, 1, false);
    const int e = SeatBubbleElement(3);
    ASSERT_GT(e, 0);
    EXPECT_EQ(app.GetElementText(ShellDialogs().ipanel, e), "?Zurizud");
    EXPECT_EQ(SeatLabelHooks().ChatText(3), "Zurizud");
    EXPECT_EQ(SeatLabelHooks().ChatText(2), "");
    const GLFrame shown = Render();
    EXPECT_GT(ChangedAtBubble(bare, shown, 3), 300) << "the bubble at seat 3";
    EXPECT_LT(ChangedAtBubble(bare, shown, 2), 50) << "nothing at seat 2";
    EXPECT_EQ(cg.gs.bubbles[3].state, kBubbleArmed);

    // The line starts with the next frame; the bubble stays while it speaks, past its time.
    const uint32_t start = plat::GetTickCount();
    cg.AITurn();
    EXPECT_EQ(SoundContainer()->VoiceBusy(3), 3);
    cg.gs.bubbles[3].startTick -= 1000;  // its 500 ms are over
    cg.AITurn();
    EXPECT_EQ(cg.gs.bubbles[3].state, kBubbleArmed) << "kept while the voice speaks";
    // Once the voice has stopped (the dummy driver plays in real time) the sweep hides it.
    while (SoundContainer()->VoiceBusy(3) != 0 && plat::GetTickCount() - start < 1000u * ScaledSeconds(5))
        plat::SleepMs(20);
    cg.AITurn();
    EXPECT_EQ(cg.gs.bubbles[3].state, 0);
    EXPECT_FALSE(app.IsVisible(ShellDialogs().ipanel, e));
    for (int i = 0; i < 50; ++i) {
        plat::SleepMs(10);
        app.UpdateFades();
    }
    const GLFrame gone = Render();
    EXPECT_LT(ChangedAtBubble(bare, gone, 3), 50) << "the bubble has gone";
}

}  // namespace
