// ApplyOptions: what the two option dialogs put into the option record and the renderer's
// switches, the apply button's rule, the soft-shadow box, the fallback after a bad field, the
// graphics and sound pages, the dialogs' buttons and the option files across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfullscreen.h"
#include "tests/support/fakes.h"

namespace {

// Drives the option dialogs without a player: a test sets list entries, check boxes or text fields
// in dialog g or t, calls ApplyOptions, and reads the result from the option record, the
// application's switches or the dialog itself. ApplyOptions(true) takes the settings over as the
// applied state; ApplyOptions(false) is the preview, which brings the apply button up to date
// against that state. Members are destroyed in reverse order, so the application goes first, while
// the event list its handler writes to and the folder still exist.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeTestApp(false);
        app->OnEvent = [this](int id, int) { events.push_back(id); };
        t = app->input.toolsDialog;
        g = app->input.graphicsDialog;
        ASSERT_GE(t, 1);
        ASSERT_GE(g, 1);
        // The tests start without an auxiliary buffer, so soft shadows stay off until a test sets
        // noAuxBuffer to 0.
        app->windowWidth = 640;
        app->noAuxBuffer = 1;
    }
    // Looked up through app on each call, so it stays right after the restart test replaces the
    // application.
    const TQLXOptionElements& El() const { return app->options.elements; }
    // Changes only the dialog; the option record follows at the next ApplyOptions.
    void Choose(int element, int entry) { app->SetTopIndex(g, element, entry); }
    bool ApplyEnabled() const { return app->GetEnabled(g, El().applyButton); }

    TempProgramFolder folder;
    std::vector<int> events;
    std::unique_ptr<TQLXApplication> app;
    int t = 0, g = 0;
};

TEST_F(Options, ListEntriesBecomeLevelsDetailAndCodes) {
    struct Case {
        // The lists run from loud to silent and the levels the other way: level = 7 - entry, so
        // entry 6 gives 1 and entry 1 gives 6.
        int volume, level;       // entry of a volume list and the stored level
        // Entries 5 and 6 both store detail 5; of the two, only entry 6 clears the atMost2 flag.
        int detail, detail3D;    // entry of "3D - Detailstufe" and the stored detail
        uint8_t atMost2;         // effects level flag
        int texture, window;     // texture detail and window-size entries
        bool full;
        int displayCode, detailCode;
    };
    const Case cases[] = {
        {6, 1, 3, 3, 1, 2, 1, false, 14, 2},   // "Ein (100%)", "Standard"
        {1, 6, 6, 5, 0, 3, 2, false, 17, 3},   // "Aus", "Extrem hoch": detail 5, effects level 3
        {3, 4, 5, 5, 1, 1, 3, true, 34, 101},  // full screen doubles the display code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayCode);
        // Every volume list gets the same entry, so a mix-up between speech, effects and music
        // would not show here; the apply button test changes two of them singly.
        for (int e : El().volumeLists) Choose(e, c.volume);
        Choose(El().detailList, c.detail);
        Choose(El().textureList, c.texture);
        Choose(El().windowList, c.window);
        // Both radio buttons are set, so the case does not depend on one switching the other off.
        app->SetChecked(g, El().fullRadio, c.full);
        app->SetChecked(g, El().windowRadio, !c.full);
        app->ApplyOptions(true);
        const TQLXOptions& o = app->options;
        EXPECT_EQ(o.speechLevel, c.level);
        EXPECT_EQ(o.effectsLevel, c.level);
        EXPECT_EQ(o.musicLevel, c.level);
        EXPECT_EQ(o.detail3D, c.detail3D);
        // This flag does not follow o.effectsLevel, which is the volume: the third case has level
        // 4 and the flag is still 1.
        EXPECT_EQ(o.effectsLevelAtMost2, c.atMost2);
        EXPECT_EQ(o.effectsLevelAtMost1, 0);
        EXPECT_EQ(o.displayCode, c.displayCode);
        EXPECT_EQ(o.detailCode, c.detailCode);
        EXPECT_EQ(o.effectsDetail, 3);
        // Whatever was chosen, the texture detail in force is the standard one.
        EXPECT_EQ(o.textureDetail, 2);
        EXPECT_EQ(app->textures.textureDetailOption, 2);
    }
}

TEST_F(Options, TheApplyButtonFollowsChangesFromTheLastApply) {
    app->ApplyOptions(true);
    app->ApplyOptions(false);
    EXPECT_FALSE(ApplyEnabled()) << "the same settings again";
    // Applies a baseline, makes one change, previews it and reads the button. The closing apply
    // takes the change over, so the next call sees its own change alone.
    const auto changed = [&](auto change) {
        app->ApplyOptions(true);
        change();
        app->ApplyOptions(false);
        const bool enabled = ApplyEnabled();
        app->ApplyOptions(true);
        return enabled;
    };
    EXPECT_TRUE(changed([&] { Choose(El().windowList, 2); })) << "display code";
    EXPECT_TRUE(changed([&] { Choose(El().trackList, 3); })) << "music track";
    EXPECT_TRUE(changed([&] { Choose(El().volumeLists[0], 2); })) << "speech level";
    EXPECT_TRUE(changed([&] { Choose(El().volumeLists[1], 4); })) << "effects level";
    // In a window, a window whose width is not the chosen size's.
    app->windowWidth = kWindowSizes[app->options.windowSizeIndex - 1].width;
    // The width now equals that of the chosen size (the index counts from 1), so the preview finds
    // no difference. The 100 pixels added below enable the button though no dialog entry has
    // changed.
    app->ApplyOptions(true);
    app->ApplyOptions(false);
    EXPECT_FALSE(ApplyEnabled());
    app->windowWidth = kWindowSizes[app->options.windowSizeIndex - 1].width + 100;
    app->ApplyOptions(false);
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(Options, SoftShadowsNeedTheShadowEffectAndAnAuxiliaryBuffer) {
    struct Case {
        uint8_t noAux;
        bool shadows, enabled;
    };
    for (const Case c : {Case{1, true, false}, Case{0, false, false}, Case{1, false, false}, Case{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.noAux) << c.shadows);
        app->noAuxBuffer = c.noAux;
        app->SetChecked(g, El().shadowBox, c.shadows);
        // Checked anew for each case, because the preview clears the box wherever soft shadows are
        // not possible.
        app->SetChecked(g, El().softBox, true);
        app->ApplyOptions(false);
        EXPECT_EQ(app->GetEnabled(g, El().softBox), c.enabled);
        EXPECT_EQ(app->GetChecked(g, El().softBox), c.enabled);
        EXPECT_EQ(app->SoftShadowsActive(), c.enabled);
        // Plain shadows do not need the auxiliary buffer: the first case has effShadows 1 with the
        // soft box off.
        EXPECT_EQ(app->effShadows, c.shadows ? 1 : 0);
    }
}

TEST_F(Options, TheEffectBoxesReachTheTableSwitches) {
    app->SetChecked(g, El().shadowBox, true);
    app->SetChecked(g, El().reflectionBox, true);
    app->ApplyOptions(false);
    EXPECT_EQ(app->effShadows, 1);
    EXPECT_EQ(app->options.reflection, 1);
    // The second half shows that clearing a box resets its switch instead of leaving the earlier
    // 1.
    app->SetChecked(g, El().shadowBox, false);
    app->SetChecked(g, El().reflectionBox, false);
    app->ApplyOptions(false);
    EXPECT_EQ(app->effShadows, 0);
    EXPECT_EQ(app->options.reflection, 0);
}

TEST_F(Options, ANonNumberGivesTheFallbackWithColoursInRange) {
    app->SetChecked(g, El().shadowBox, true);
    // One unreadable speed field is enough to bring in the fallback values checked below, which
    // reach beyond the speeds to font, folder and colours.
    app->SetElementText(t, El().speedEdits[1], 0, "1x");
    Choose(El().effectsDetailList, 1);
    app->ApplyOptions(false);
    const TQLXOptions& o = app->options;
    EXPECT_EQ(o.rotationSpeeds[0], 550);
    EXPECT_EQ(o.rotationSpeeds[1], 250);
    EXPECT_EQ(o.rotationSpeeds[2], 50);
    EXPECT_EQ(o.fontName, "Arial");
    EXPECT_EQ(o.folder, "data\\quellux");
    EXPECT_FLOAT_EQ(o.letterSpacing, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(o.colours[i].r, 1.0f);
    // 50/99 is about 0.505, so the alpha is a fraction between 0 and 1 like the other channels.
    for (int i = 3; i < 5; ++i) EXPECT_FLOAT_EQ(o.colours[i].a, 50.0f / 99.0f);
    EXPECT_FLOAT_EQ(app->fontNormal.g, 1.0f);
    EXPECT_EQ(app->effShadows, 0) << "no effects";
    EXPECT_EQ(o.effectsLevelAtMost1, 1) << "the effects level is the entry of \"Effekte Detail\"";
    EXPECT_EQ(app->input.rotationSpeeds[1], 250);
}

TEST_F(Options, TheSoundPageHidesTheDisplayControlsAndTheGraphicsPageShowsThem) {
    const int parts[] = {El().windowRadio, El().fullRadio, El().windowList, El().fullList};
    // A list has further elements linked to it; they must be hidden and shown along with it, or
    // parts of it would stay on the page.
    const auto linked = [&](int list) { return app->Element(g, list)->links; };
    const auto shown = [&](int e) { return app->Element(g, e)->visible != 0; };
    app->ShowSoundOptions();
    // Both pages are the same dialog g; element 1 carries the title that tells them apart.
    EXPECT_EQ(app->GetElementText(g, 1), "Sound");
    for (int e : parts) EXPECT_FALSE(shown(e)) << e;
    for (int list : {El().windowList, El().fullList})
        for (int e : linked(list)) EXPECT_FALSE(shown(e)) << e;
    EXPECT_TRUE(shown(El().volumeLists[0]));
    app->ShowGraphicsOptions();
    EXPECT_EQ(app->GetElementText(g, 1), "Grafik");
    for (int e : parts) EXPECT_TRUE(shown(e)) << e;
    for (int list : {El().windowList, El().fullList})
        for (int e : linked(list)) EXPECT_TRUE(shown(e)) << e;
    EXPECT_FALSE(shown(El().volumeLists[0]));
}

TEST_F(Options, TheGraphicsButtonsApplyAndTellTheMusic) {
    app->ApplyOptions(true);
    Choose(El().trackList, 4);
    app->ApplyOptions(false);
    ASSERT_TRUE(ApplyEnabled());
    EXPECT_TRUE(app->AnswerOptionButtons(g, El().applyButton));
    EXPECT_EQ(app->options.appliedTrack, 4);
    EXPECT_EQ(app->input.graphicsApplied, 1);
    app->ApplyOptions(false);  // the preview of the next frame
    EXPECT_FALSE(ApplyEnabled());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), evMusicSettings);
    // Emptied so that the next check can demand exactly one event from the back button.
    events.clear();
    app->OpenDialog(g);
    EXPECT_TRUE(app->AnswerOptionButtons(g, El().graphicsBack));
    EXPECT_EQ(events, std::vector<int>{evMusicSettings});
    // The tools dialog: its graphics button opens the graphics page.
    EXPECT_TRUE(app->AnswerOptionButtons(t, El().graphicsButton));
    EXPECT_EQ(app->GetElementText(g, 1), "Grafik");
    EXPECT_TRUE(app->AnswerOptionButtons(t, El().borderTab));
    EXPECT_TRUE(app->Element(t, El().colourEdits[3])->visible);
    EXPECT_FALSE(app->Element(t, El().colourEdits[0])->visible);
}

TEST_F(Options, AChangedEffectSurvivesARestart) {
    // The two rounds use opposite values, so defaults alone cannot pass both.
    for (bool shadows : {true, false}) {
        app->SetChecked(g, El().shadowBox, shadows);
        app->SetChecked(g, El().reflectionBox, !shadows);
        Choose(El().detailList, shadows ? 4 : 2);
        app->SaveOptionFiles();
        // The old application is gone before the new one starts, so the settings can only come
        // back through the files saved in the folder.
        app.reset();
        app = MakeTestApp(false);
        g = app->input.graphicsDialog;
        EXPECT_EQ(app->effShadows, shadows ? 1 : 0);
        EXPECT_EQ(app->options.reflection, shadows ? 0 : 1);
        EXPECT_EQ(app->options.detail3D, shadows ? 4 : 2);
    }
}

TEST_F(Options, TheWindowComesFromTheInfoLabelsAndStaysOnTheScreen) {
    // Differs from the fixture's width of 640, which shows that the size is read from the labels.
    // Of the position, -40 is moved to the screen edge at 0, while 30 is kept.
    app->ShowWindowSize(800, 600);
    app->SetElementText(t, app->input.windowLeftField, 0, "-40");
    app->SetElementText(t, app->input.windowTopField, 0, "30");
    app->LoadOptionsAndWindow();
    EXPECT_EQ(app->options.windowWidth, 800);
    EXPECT_EQ(app->options.windowHeight, 600);
    EXPECT_EQ(app->options.windowLeft, 0);
    EXPECT_EQ(app->options.windowTop, 30);
}

}  // namespace
