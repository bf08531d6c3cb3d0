// Message boxes, notices and text dialogs; the modal wait runs real nested frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// A headless application whose texts are loaded and whose message box has its buttons. Each
// nested frame calls `onFrame` with the frame's number within the test.
struct BoxFixture : ::testing::Test {
    TempProgramFolder folder;
    TQLXApplication app{false};
    std::function<void(int)> onFrame;
    int frames = 0;
    int md = 0, ok = 0, yes = 0, no = 0;

    void SetUp() override {
        std::filesystem::create_directories("data/local");
        std::ofstream("data/local/fragments.txt", std::ios::binary)
            << "f_dialog_ok#1#OK#OK\r\nf_dialog_ja#2#Ja#Yes\r\nf_dialog_nein#3#Nein#No\r\n";
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.CreateMessageButtons();
        md = app.dlg.messageDialog;
        ok = app.dlg.messageOk;
        yes = ok + 1;
        no = ok + 2;
        app.OnEvent = [this](int id, int param) {
            if (id != evFrame)
                return;
            EXPECT_EQ(param, 0);  // only nested frames run here
            ++frames;
            // A wait that nobody answers must not hang the test.
            if (frames > 50)
                app.state = qsQuit;
            // The handler may replace itself while it runs; call a copy.
            if (auto handler = onFrame)
                handler(frames);
        };
    }
};

TEST_F(BoxFixture, YesNoAnsweredByAClickInANestedFrame) {
    for (const auto& [button, expected] : {std::pair{1, 6}, std::pair{2, 7}}) {
        const int element = button == 1 ? yes : no;
        onFrame = [&](int) {
            EXPECT_TRUE(app.Dialog(md)->visible);
            EXPECT_EQ(app.dlg.active, md);
            EXPECT_EQ(app.GetElementText(md, yes), "!Ja");
            EXPECT_EQ(app.GetElementText(md, no), "!Nein");
            EXPECT_FALSE(app.Element(md, ok)->visible);
            app.AnswerBuiltinDialog(md, element);
        };
        EXPECT_EQ(app.MessageDialog("Wirklich beenden?", "Frage", mtYesNo, "", 0, false), expected);
        EXPECT_FALSE(app.Dialog(md)->visible);
        EXPECT_EQ(app.modal, 0);
    }
}

TEST_F(BoxFixture, ABoxOpenedInsideAnotherKeepsItsOwnAnswer) {
    int inner = -1;
    onFrame = [&](int frame) {
        if (frame == 1) {
            // The inner box is answered with OK in its own first frame.
            const auto outerHandler = onFrame;
            onFrame = [&](int) { app.AnswerBuiltinDialog(md, ok); };
            inner = app.MessageDialog("Hinweis", "Innen", mtOk, "", 0, false);
            onFrame = outerHandler;
            return;
        }
        // The outer box is back with its own text and buttons.
        EXPECT_TRUE(app.Dialog(md)->visible);
        EXPECT_EQ(app.GetElementText(md, app.dlg.messageText), "Aussen?");
        EXPECT_TRUE(app.Element(md, no)->visible);
        app.AnswerBuiltinDialog(md, no);
    };
    EXPECT_EQ(app.MessageDialog("Aussen?", "Frage", mtYesNo, "", 0, false), mrNo);
    EXPECT_EQ(inner, mrOK);
}

TEST_F(BoxFixture, QuittingDuringTheWaitAnswersCancel) {
    app.dlg.answer = mrYes;  // a stale answer of an earlier box
    onFrame = [&](int) { app.state = qsQuit; };
    EXPECT_EQ(app.MessageDialog("Frage", "", mtYesNo, "", 0, false), mrCancel);
}

TEST_F(BoxFixture, SizesByLayoutAndLines) {
    struct Case {
        std::string text;
        int type, layout;
        int height, y, buttonY;
    };
    const std::string longText(150, 'x');  // three lines at 66 characters per line
    const std::vector<Case> cases = {
        {"Eine Zeile", mtOk, 0, 180, 210, 115},
        {longText, mtOk, 0, 234, 183, 169},
        {"Eine Zeile", mtOkOtherLayout, 0, 150, 450, 97},
        {"kurz", mtOk, 100, 120, 480, 57},
        {"kurz", mtOk, -77, 170, 430, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 10) + " layout " + std::to_string(c.layout));
        onFrame = [&](int) {
            const TQLXDialog& d = *app.Dialog(md);
            EXPECT_EQ(d.height, c.height);
            EXPECT_EQ(d.y, c.y);
            for (int e = ok; e <= no; ++e)
                EXPECT_EQ(d.El(e).y, c.buttonY);
            if (c.layout >= 100) {
                EXPECT_EQ(d.x, 370);
                EXPECT_EQ(d.El(app.dlg.messageText).y, 15);
                EXPECT_EQ(app.GetElementText(md, 1), "");
            }
            app.AnswerBuiltinDialog(md, ok);
        };
        EXPECT_EQ(app.MessageDialog(c.text, "Titel", c.type, "", c.layout, false), mrOK);
    }
}

TEST_F(BoxFixture, OwnOkCaption) {
    onFrame = [&](int) {
        EXPECT_EQ(app.GetElementText(md, ok), "!Weiter");
        app.AnswerBuiltinDialog(md, ok);
    };
    EXPECT_EQ(app.MessageDialog("Text", "", mtOk, "Weiter", 0, false), mrOK);
}

TEST_F(BoxFixture, NoticeSizesAndItsButtonClosesIt) {
    app.ShowNotice(std::string(100, 'n'), "Achtung");
    const TQLXDialog& d = *app.Dialog(app.dlg.errorDialog);
    EXPECT_EQ(d.height, 184);
    EXPECT_EQ(d.y, 208);
    EXPECT_EQ(d.El(app.dlg.noticeButton).y, 139);
    EXPECT_EQ(app.GetElementText(app.dlg.errorDialog, 1), "Achtung");
    EXPECT_EQ(app.GetElementText(app.dlg.errorDialog, app.dlg.noticeText), std::string(100, 'n'));
    EXPECT_TRUE(d.visible);
    EXPECT_EQ(frames, 0);  // returns at once
    EXPECT_TRUE(app.AnswerBuiltinDialog(app.dlg.errorDialog, app.dlg.noticeButton));
    EXPECT_FALSE(d.visible);
}

TEST_F(BoxFixture, TextDialogSizedByItsText) {
    const int d = app.CreateDialog(0, 0, 300, 200, true, "#text", false, 0, "", 1);
    const int label = app.AddElement(ekLabel, 0, 0, "");
    const int button = app.AddElement(ekButton, 0, 0, "!OK");
    EXPECT_EQ(app.ShowTextDialog(d, label, false, std::string(90, 't')), 0);
    EXPECT_EQ(app.Dialog(d)->height, 169);
    EXPECT_EQ(app.Dialog(d)->y, 430);
    EXPECT_EQ(app.Element(d, label)->y, 23);
    EXPECT_EQ(app.Element(d, button)->y, 111);
    EXPECT_EQ(app.dlg.active, d);
}

TEST(MessageBoxFallback, SinkOrNoBoxYet) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    // Before the message box has its buttons the operating system's box stands in: OK only.
    EXPECT_EQ(app.MessageDialog("Frage", "T", mtYesNo, "", 0, false), mrOK);
    RecordingMessageSink sink;
    app.CreateMessageButtons();
    sink.answers.push_back(mrYes);
    EXPECT_EQ(app.MessageDialog("Frage", "T", mtYesNo, "", 0, false), mrYes);
    app.ShowError("kaputt");
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[1].text, "kaputt");
}

}  // namespace
