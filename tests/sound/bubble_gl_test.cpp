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

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
};

bool Project(double& wx, double& wy) {
    double mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * mv[12] + pr[4 + r] * mv[13] + pr[8 + r] * mv[14] + pr[12 + r] * mv[15];
    if (clip[3] <= 0)
        return false;
    wx = vp[0] + (clip[0] / clip[3] + 1) / 2 * vp[2];
    wy = vp[1] + (clip[1] / clip[3] + 1) / 2 * vp[3];
    return true;
}

class BubbleGL : public ::testing::Test {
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
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        cg.Reset();
        ClearTable();
    }
    Frame Render() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        Frame f;
        f.w = app.viewportWidth;
        f.h = app.viewportHeight;
        f.px.resize(static_cast<size_t>(f.w) * f.h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, f.w, f.h, GL_RGB, GL_UNSIGNED_BYTE, f.px.data());
        return f;
    }
    // Clearly changed pixels in a box around the seat's bubble place.
    static int ChangedAtBubble(const Frame& a, const Frame& b, int seat) {
        SetSeatLabelTransform(seat);
        PlaceSpeechBubble(seat);
        double x = 0, y = 0;
        if (!Project(x, y))
            return -1;
        int n = 0;
        for (int py = std::max(0, int(y) - 40); py < std::min(a.h, int(y) + 160); ++py)
            for (int px = std::max(0, int(x) - 120); px < std::min(a.w, int(x) + 200); ++px) {
                const size_t i = (static_cast<size_t>(py) * a.w + px) * 3;
                n += std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) +
                         std::abs(a.px[i + 2] - b.px[i + 2]) > 60;
            }
        return n;
    }

    TempProgramFolder folder;
    Tglapp app;
};

TEST_F(BubbleGL, ASpokenLineShowsAtItsSeatAndGoesAfterItsTime) {
    ASSERT_NE(SoundContainer(), nullptr);
    cg.voices[3] = 4;
    const Frame bare = Render();
    PlayVoice("Zurizud", 3, 1, false);
    const int e = SeatBubbleElement(3);
    ASSERT_GT(e, 0);
    EXPECT_EQ(app.GetElementText(ShellDialogs().ipanel, e), "?Zurizud");
    EXPECT_EQ(SeatLabelHooks().ChatText(3), "Zurizud");
    EXPECT_EQ(SeatLabelHooks().ChatText(2), "");
    const Frame shown = Render();
    EXPECT_GT(ChangedAtBubble(bare, shown, 3), 300) << "the bubble at seat 3";
    EXPECT_LT(ChangedAtBubble(bare, shown, 2), 50) << "nothing at seat 2";
    EXPECT_EQ(cg.gs.bubbles[3].state, kBubbleArmed);

    // The line starts with the next frame; the bubble stays while it speaks, past its time.
    const bool sound = !SoundContainer()->noSound;
    const uint32_t start = plat::GetTickCount();
    cg.AITurn();
    if (sound) {
        EXPECT_EQ(SoundContainer()->VoiceBusy(3), 3);
    }
    cg.gs.bubbles[3].startTick -= 1000;  // its 500 ms are over
    cg.AITurn();
    if (sound) {
        EXPECT_EQ(cg.gs.bubbles[3].state, kBubbleArmed) << "kept while the voice speaks";
    }
    // Once the voice has stopped (the dummy driver plays in real time) the sweep hides it.
    while (SoundContainer()->VoiceBusy(3) != 0 && plat::GetTickCount() - start < 5000)
        plat::SleepMs(20);
    cg.AITurn();
    EXPECT_EQ(cg.gs.bubbles[3].state, 0);
    EXPECT_FALSE(app.IsVisible(ShellDialogs().ipanel, e));
    for (int i = 0; i < 50; ++i) {
        plat::SleepMs(10);
        app.UpdateFades();
    }
    const Frame gone = Render();
    EXPECT_LT(ChangedAtBubble(bare, gone, 3), 50) << "the bubble has gone";
}

}  // namespace
