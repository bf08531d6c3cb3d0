// What a player sees of Doppelkopf's questions in the real main form, drawn offscreen at the window
// sizes the program is played at: while seat 1 holds its twelve cards, the answers of the
// reservation, the solo choice (with the queen-and-jack solo on), the announcement and the
// announcement button beside a card lie clear of every card of the hand and of the player's name
// plate, and every caption is drawn at a readable size inside its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxfonts.h"
#include "games/trick/doppelkopf.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {1280, 720}};

class DoppelkopfLooksGL : public ::testing::TestWithParam<Size> {
protected:
    DoppelkopfLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtDoppelkopf, 7, 0, true));
        app.LayoutChanged();
    }
    void TearDown() override { CloseFamilyTable(); }
    // Seat 1's question `code` as the game builds it, on the action panel, faded in.
    void Ask(int code) {
        cg.gs.akspieler = 1;
        ASSERT_TRUE(doppelkopf::BuildPrompt(code));
        cg.ShowActionPanel(true, false);
        app.OpenDialog(ShellDialogIds().actionPanel);
        SettleFades(app, clock);
    }
    ScreenBox ElementBox(int dialog, int element) { return DialogElementBox(app, dialog, element); }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(DoppelkopfLooksGL, TheAnswersLieClearOfTheHandAndTheNameWithReadableCaptions) {
    ASSERT_EQ(RunToSeatOnesPrompt(app, clock), kDkAskReservation);
    ASSERT_EQ(spi(1).anzahl, 12);
    DoppelkopfState& st = DoppelkopfSt();
    st.options.queensJacksSolo = true;
    st.options.announce[1] = true;
    struct Question {
        int code;
        int answers;
    } questions[] = {{kDkAskReservation, 2}, {kDkAskSolo, 8}, {kDkAskAnnouncement, 2}, {kDkAskCard, 1}};
    for (const Question& question : questions) {
        SCOPED_TRACE("question " + std::to_string(question.code));
        ASSERT_NO_FATAL_FAILURE(Ask(question.code));
        const int n = cg.gs.prompt.answerCount;
        ASSERT_EQ(n, question.answers);
        DrawnTable(app.viewportWidth, app.viewportHeight, true, "DOPPELKOPF_SHOTS",
                   "answers" + std::to_string(question.code) + "_" + std::to_string(app.viewportWidth));
        std::vector<ScreenQuad> cards;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            cards.push_back(CardOutline(1, i, 0.02f));
        std::vector<ScreenBox> plates;
        for (const TDrawnLabel& l : DrawnLabels())
            if ((l.kind == 1 || l.kind == 2) && l.seat == 1)
                plates.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
        ASSERT_FALSE(plates.empty()) << "seat 1's name is drawn";
        const int panel = ShellDialogIds().actionPanel;
        for (int k = 1; k <= n; ++k) {
            const int el = AnswerButton(n, k);
            ASSERT_TRUE(app.IsVisible(panel, el));
            const ScreenBox b = ElementBox(panel, el);
            const TQLXElement& button = *app.Element(panel, el);
            SCOPED_TRACE(app.GetElementText(panel, el) + " at " + BoxText(b));
            EXPECT_GE(b[0], 0);
            EXPECT_LE(b[2], app.viewportWidth);
            int on = 0;
            for (const ScreenQuad& q : cards)
                for (double y = b[1]; y <= b[3]; y += 2)
                    for (double x = b[0]; x <= b[2]; x += 2)
                        on += InsideQuad(q, x, y);
            EXPECT_EQ(on, 0) << "the answer lies on the hand";
            for (const ScreenBox& p : plates)
                EXPECT_TRUE(BoxesApart(b, p)) << "the answer lies on the name plate at " << BoxText(p);
            // The caption keeps nearly the button type's full size and fits its button.
            EXPECT_GE(button.textScale, 1.0f) << "the caption is drawn too small to read";
            std::string caption = app.GetElementText(panel, el);
            if (!caption.empty() && caption[0] == '!')
                caption.erase(0, 1);
            TQLXFontTables& ft = QLXFonts();
            const int font = ft.CurrentFont;
            ft.CurrentFont = 3;
            const double drawn = app.LineWidth(caption, button.textScale) / app.DesignRatio();
            ft.CurrentFont = font;
            EXPECT_LE(drawn, button.fitWidth - 24) << "the caption runs past its button";
        }
        app.HideDialog(panel);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoppelkopfLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
