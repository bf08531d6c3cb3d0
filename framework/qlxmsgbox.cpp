// Message boxes and notices: the framework's own dialogs, their sizing by the text, and the wait
// for an answer in nested frames while the scene goes on being drawn.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxgui.h"
#include "framework/qlxmessages.h"

namespace {

// The title's type size, and the smallest that still draws it as a title.
constexpr float kMessageTitleScale = 1.8f;
constexpr float kMessageTitleMinScale = 1.51f;

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}
int16_t To16(int v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// Labels of the built-in dialogs take at most four pieces of the string container; a longer
// text is cut here instead of raising the container's overflow notice from inside a notice.
std::string CutForLabel(const std::string& text) {
    const size_t most = 4 * static_cast<size_t>(kContainerTextLength);
    return text.size() > most ? text.substr(0, most) : text;
}

std::string ButtonCaption(const std::string& caption) {
    return caption.rfind('!', 0) == 0 ? caption : "!" + caption;
}

// Lines of a text beyond the first, breaking after `perLine` characters and at carriage returns
// that are neither the first nor the last character.
int CountExtraLines(const std::string& text, double perLine, bool everyReturn) {
    int lines = 0, column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        column += 1;
        if (column > perLine) {
            lines += 1;
            column = 0;
        }
        if (text[i] == '\r' && (everyReturn || (i > 0 && i + 1 < text.size()))) {
            lines += 1;
            column = 0;
        }
    }
    return lines > 1000 ? 1000 : lines;
}

// Fills, sizes and shows the message box for one call.
void ShowMessageBox(TQLXApplication& app, const TQLXMessageCall& call) {
    TQLXDialogState& s = app.dlg;
    const int md = s.messageDialog, ok = s.messageOk, yes = ok + 1, no = ok + 2;
    TQLXDialog& d = *app.Dialog(md);
    TQLXElement& label = d.El(s.messageText);
    TQLXElement& okButton = d.El(ok);
    const int L = call.layout, T = call.type;

    // Position by layout.
    if (L >= 100) {
        d.x = 370;
        d.width = 420;
        okButton.x = 125;
        label.y = 23;
        label.x = 10;
        label.width = 48;
    } else {
        d.x = 100;
        d.width = 600;
        okButton.x = 225;
        label.y = T == mtOkOtherLayout ? 50 : 60;
        label.x = 20;
        label.width = Round(92 / app.fontScale);
    }
    d.designX = d.x;
    d.designWidth = d.width;
    okButton.designX = okButton.x;
    label.designX = label.x;
    // The label breaks its lines at its fit width: the one the box is sized for below, not the
    // one of the layout shown before.
    label.fitWidth = label.width;
    d.El(no).textScale = d.El(yes).textScale;

    // Buttons by type.
    const std::string okText = "!" + app.GetFragment("f_dialog_ok");
    if (T == mtOkEula || T == mtOk || T == mtOkOtherLayout) {
        const bool own = T != mtOkEula && !call.okCaption.empty();
        app.SetElementText(md, ok, 0, own ? ButtonCaption(call.okCaption) : okText);
        app.SetVisible(md, ok, true);
        app.SetVisible(md, yes, false);
        app.SetVisible(md, no, false);
        s.answerValues[0] = 1;
    } else if (T == mtYesNo) {
        app.SetElementText(md, yes, 0, "!" + app.GetFragment("f_dialog_ja"));
        app.SetElementText(md, no, 0, "!" + app.GetFragment("f_dialog_nein"));
        app.SetVisible(md, ok, false);
        app.SetVisible(md, yes, true);
        app.SetVisible(md, no, true);
        s.answerValues[1] = 6;
        s.answerValues[2] = 7;
    }

    // Lines. The label breaks its text at blanks, which can take more lines than counting
    // characters gives; the box is sized for the lines the label will draw.
    const int counted = CountExtraLines(call.text, label.width / 1.22, false);
    const int broken = static_cast<int>(BreakLabelLines(CutForLabel(call.text), label.width).size()) - 1;
    const int n = std::min(1000, std::max(counted, broken));

    // Size and place.
    int height = 0, y = 0, buttonY = 0;
    if (L >= 100) {
        height = Round(n * 26.84 + 120);
        y = 600 - height;
        buttonY = Round(n * 26.84 + 57);
        if (n < 2)
            label.y = 15;
    } else if (L == -77) {
        height = Round(n * 18.5 * 1.22 + 20) + 150;
        y = 600 - height;
        buttonY = Round(n * 18.5 * 1.22 + 105);
    } else if (T == mtOkOtherLayout) {
        height = Round(n * 26.84 + 150);
        y = 450 - Round(n * 11 * 1.22);
        buttonY = Round(n * 26.84 + 95) + 2;
    } else {
        height = Round(n * 26.84 + 30) + 150;
        y = 210 - Round(n * 11 * 1.22);
        buttonY = Round(n * 26.84 + 115);
    }
    d.height = To16(height);
    d.y = To16(y);
    for (int e = ok; e <= no; ++e)
        d.El(e).y = To16(buttonY);

    // Fit to the screen's aspect.
    app.FitDialogsToAspect(false, md, false);

    // Title and text.
    if (s.messageText != 1) {
        if (!call.title.empty())
            app.SetElementText(md, 1, 0, call.title);
        // A long title keeps inside the box: its type shrinks, as far as it still reads as a title.
        TQLXElement& title = d.El(1);
        // Measured in font 0, the one titles are drawn in, not in whichever font was drawn last.
        TQLXFontTables& fonts = QLXFonts();
        const int lastFont = fonts.CurrentFont;
        fonts.CurrentFont = 0;
        // The title is drawn centred, 1.3 times its scale; it keeps 30 units from either side.
        const std::string shown = call.title.empty() ? app.GetElementText(md, 1) : call.title;
        const float unitWidth = shown.empty() ? 0 : app.LineWidth("!" + shown, 1);
        fonts.CurrentFont = lastFont;
        title.textScale = kMessageTitleScale;
        if (unitWidth > 0)
            title.textScale = std::clamp((d.width - 60) / unitWidth, kMessageTitleMinScale, kMessageTitleScale);
        if (L >= 100)
            app.SetElementText(md, 1, 0, "");
    }
    app.SetElementText(md, s.messageText, 0, CutForLabel(call.text));

    // Open, stacked unless asked not to.
    if (call.withoutStacking)
        app.SetDialogVisible(md, 1);
    else
        app.OpenDialog(md);
}

// Keeps the stack of waiting calls right however the wait ends.
struct MessageCallScope {
    std::vector<TQLXMessageCall*>& calls;
    MessageCallScope(std::vector<TQLXMessageCall*>& c, TQLXMessageCall* call) : calls(c) { calls.push_back(call); }
    ~MessageCallScope() { calls.pop_back(); }
};

}  // namespace

void TQLXApplication::CreateFrameworkDialogs() {
    if (dlg.errorDialog)
        return;
    // The notice dialog.
    dlg.errorDialog =
        CreateDialog(100, 200, 600, 190, true, GetFragment("f_errorin") + " " + programFileName, true, 0, "", 1);
    dlg.noticeText = CreateElement(ekLabel, 20, 45, GetFragment("f_unknownerror"), -1, -1, 0, 1);
    dlg.noticeButton = CreateElement(ekButton, 240, 140, "!OK", 120, 32, 0, 1);
    // The message box; its buttons follow at start-up.
    dlg.messageDialog = CreateDialog(100, 200, 600, 190, true, programFileName, false, 10, "", 1.8f);
    dlg.messageText = CreateElement(ekLabel, 20, 60, "Messagetext", -1, -1, 0, 1);
    // The empty first panel, the hint bubble and the overlay with the window buttons.
    dlg.firstPanel = CreateDialog(0, 0, 808, 608, false, "#firstpanel", false, 0, "", 1);
    dlg.hintDialog = CreateDialog(250, 540, 300, 40, false, "h", false, 0, "", 1);
    dlg.hintText = CreateElement(ekLabel, 10, 8, "Hilfetext", 280, -1, 0, 1);
    dlg.overlayDialog = CreateDialog(0, 0, 808, 608, false, "#overlay", false, 0, "", 1);
    CreateRawElement(ekImageButton, 774, 0, 34, 34, bkQuit, "");
    CreateRawElement(ekImageButton, 740, 0, 34, 34, bkMinimise, "");
    CreateRawElement(ekImageButton, 706, 0, 34, 34, bkWindowTitle, "");
    CreateRawElement(ekImageButton, 774, 574, 34, 34, bkWindowCorner, "");
    dlg.fpsLabel = CreateElement(ekLabel, kFpsLabelX, kFpsLabelY, "FPS:0", -1, -1, 0, 1);
    dlg.infoLabel = CreateElement(ekLabel, kFpsLabelX, kFpsLabelY + 20, "", -1, -1, 0, 0.7f);
    SetVisibleNow(dlg.overlayDialog, dlg.fpsLabel, false);
    SetVisibleNow(dlg.overlayDialog, dlg.infoLabel, false);
    ActivateDialog(dlg.overlayDialog);
    CreateOptionDialogs();
}

void TQLXApplication::CreateMessageButtons() {
    if (dlg.messageOk || !dlg.messageDialog)
        return;
    const int previous = dlg.current;
    SetCurrentDialog(dlg.messageDialog);
    dlg.messageOk = CreateTabButton(ekButton, 215, 135, 170, 36, 0, "!Center", "", 0, 0, 0, 0, 1);
    CreateTabButton(ekButton, 175, 135, 170, 36, 0, "!Left", "", 0, 0, 0, 0, 1);
    CreateTabButton(ekButton, 355, 135, 170, 36, 0, "!Right", "", 0, 0, 0, 0, 1);
    SetCurrentDialog(previous);
}

int TQLXApplication::MessageDialog(const std::string& text, const std::string& title, int type,
                                   const std::string& okCaption, int layout, bool withoutStacking) {
    // Before the message box exists, and when a test listens, the message goes to the sink.
    if (GetMessageSink() || dlg.messageDialog < 1 || dlg.messageOk < 1)
        return MessageText(text, title, GetMessageSink() && type == mtYesNo);
    TQLXMessageCall call;
    call.text = text;
    call.title = title;
    call.type = type;
    call.okCaption = okCaption;
    call.layout = layout;
    call.withoutStacking = withoutStacking;
    {
        MessageCallScope scope(dlg.messageCalls, &call);
        ShowMessageBox(*this, call);
        // Wait for this call's own answer.
        const uint8_t outerModal = modal;
        modal = 1;
        while (!call.answered && modal && dlg.list[static_cast<size_t>(dlg.messageDialog)].visible && state != qsQuit)
            RunFrameGuarded(true);
        modal = outerModal;
    }
    // A box that waits below this one gets its texts and its place back.
    if (!dlg.messageCalls.empty() && state != qsQuit)
        ShowMessageBox(*this, *dlg.messageCalls.back());
    return call.answer;
}

bool TQLXApplication::AnswerBuiltinDialog(int dialog, int element) {
    if (dialog >= 1 && dialog == dlg.messageDialog && dlg.messageOk >= 1 && element >= dlg.messageOk &&
        element <= dlg.messageOk + 2) {
        dlg.answer = dlg.answerValues[element - dlg.messageOk];
        if (!dlg.messageCalls.empty()) {
            dlg.messageCalls.back()->answer = dlg.answer;
            dlg.messageCalls.back()->answered = true;
        }
        CloseDialog(dialog);
        return true;
    }
    if (dialog >= 1 && dialog == dlg.errorDialog && element == dlg.noticeButton) {
        CloseDialog(dialog);
        return true;
    }
    return false;
}

void TQLXApplication::ShowNotice(const std::string& text, const std::string& title) {
    if (GetMessageSink() || dlg.errorDialog < 1 || dlg.noticeButton < 1) {
        MessageText(text, title, false);
        return;
    }
    const int nd = dlg.errorDialog;
    TQLXDialog& d = dlg.list[static_cast<size_t>(nd)];
    const int k = static_cast<int>(std::min<size_t>(text.size(), 100000) / 47);
    d.height = To16(k * 22 + 140);
    d.y = To16(230 - k * 11);
    d.El(dlg.noticeButton).y = To16(k * 22 + 95);
    if (!title.empty() && dlg.noticeText != 1)
        SetElementText(nd, 1, 0, title);
    SetElementText(nd, dlg.noticeText, 0, CutForLabel(text));
    OpenDialog(nd);
}

void TQLXApplication::ShowExceptionNotice(const std::exception& e, const std::string& title) {
    ShowNotice(e.what(), title);
}

void TQLXApplication::ShowError(const std::string& text) {
    ShowExceptionNotice(std::runtime_error(text), "");
}

int TQLXApplication::ShowTextDialog(int dialog, int textElement, bool doNotOpen, const std::string& text) {
    TQLXDialog* d = Dialog(dialog);
    TQLXElement* el = Element(dialog, textElement);
    TQLXElement* button = Element(dialog, textElement + 1);
    if (!d || !el || !button)
        return 0;
    d->x = 370;
    d->width = 420;
    d->designX = d->x;
    d->designWidth = d->width;
    el->visible = 1;
    el->width = 48;
    const int n = CountExtraLines(text, 48 - 6, true);
    d->height = To16(Round(n * 26.84 + 115));
    d->y = To16(Round(484 - n * 26.84));
    el->x = 10;
    el->designX = 10;
    el->y = n > 1 ? 23 : 15;
    button->x = 125;
    button->designX = dialog == dlg.mainFormMessageDialog && textElement == 2 ? 180 : 125;
    button->y = To16(Round(n * 26.84 + 57));
    SetElementText(dialog, textElement, 0, text);
    if (!doNotOpen)
        OpenDialog(dialog);
    return 0;
}
