// What a player types into the network dialogs reaches their fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "table/glu.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/netevents.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

void TypeCharacters(Tglapp& app, const std::string& text) {
    for (const char c : text) {
        plat::Event ch;
        ch.kind = plat::EvKind::Char;
        ch.ch = static_cast<unsigned char>(c);
        app.HandlePlatformEvent(ch);
    }
}

// The chat panel of a running game, opened by typing at the table, takes what is typed next.
TEST(NetDialogTyping, TheChatPanelTakesWhatIsTypedAfterItOpens) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    OpenChatInput(*app);
    TypeCharacters(*app, plat::W1252("Schöne Karten"));
    EXPECT_EQ(app->GetElementText(s.chatPanel, s.chatPanelField), plat::W1252("Schöne Karten"));
}

// While the chat line is open, the keys typed go into it even when a press elsewhere has taken the
// input from its field (the line was lost and an empty one sent).
TEST(NetDialogTyping, TheOpenChatLineTakesTheKeysAfterItsFieldLostTheInput) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    OpenChatInput(*app);
    app->Dialog(s.chatPanel)->inputElement = 0;
    for (const char c : std::string("Gut gemacht")) {
        plat::Event key;
        key.kind = plat::EvKind::KeyDown;
        key.vk = std::toupper(static_cast<unsigned char>(c));
        app->HandlePlatformEvent(key);
        TypeCharacters(*app, std::string(1, c));
    }
    EXPECT_EQ(app->GetElementText(s.chatPanel, s.chatPanelField), "Gut gemacht");
}

// A guest's first chat line is what it types: "Verbinden" leaves the table's chat field empty, as
// the host's is when it opens its table.
TEST(NetDialogChat, AGuestsChatFieldStartsEmpty) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    ASSERT_NE(app->GetElementText(s.netTable, s.chatField), "");
    app->OpenDialog(s.netJoin);
    app->SetElementText(s.netJoin, s.netJoinHost, 0, "127.0.0.1");
    Netz()->bindAddress = "127.0.0.1";
    app->Raise(s.netJoin, app->ElementByCaption(s.netJoin, "Verbinden"));
    EXPECT_EQ(app->GetElementText(s.netTable, s.chatField), "");
    Netz()->CloseClient();
}

// Each field of the network dialogs, pressed as a click presses it, takes a line with umlauts typed
// character by character (the chat line, the name, the host's address, the game's name, the chat
// panel of a running game).
TEST(NetDialogTyping, EveryFieldTakesTypedCharacters) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    const std::string typed = plat::W1252("Grüße, Jürgen 12");
    const struct {
        int dialog, field;
    } fields[] = {{s.netTable, s.chatField},
                  {s.netTable, s.netNameField},
                  {s.netJoin, s.netJoinHost},
                  {s.netHost, s.netHostName},
                  {s.chatPanel, s.chatPanelField}};
    for (const auto& f : fields) {
        SCOPED_TRACE(std::to_string(f.dialog) + "/" + std::to_string(f.field));
        ASSERT_GT(f.field, 0);
        app->OpenDialog(f.dialog);
        app->SetElementText(f.dialog, f.field, 0, "");
        app->PressElement(f.dialog, f.field);
        // As the keyboard sends it: the key goes down, types its character and comes up.
        for (const char c : typed) {
            const unsigned char u = static_cast<unsigned char>(c);
            plat::Event ev;
            ev.kind = plat::EvKind::KeyDown;
            ev.vk = u >= 'a' && u <= 'z' ? u - 32 : u < 128 ? int(u) : int(plat::VK_OEM_7);
            app->HandlePlatformEvent(ev);
            plat::Event ch;
            ch.kind = plat::EvKind::Char;
            ch.ch = u;
            app->HandlePlatformEvent(ch);
            ev.kind = plat::EvKind::KeyUp;
            app->HandlePlatformEvent(ev);
        }
        EXPECT_EQ(app->GetElementText(f.dialog, f.field), typed);
        app->CloseDialog(f.dialog);
    }
}

// The waiting room's chat list shows its newest lines: the first line as soon as it arrives, and
// the last of many (a list box draws the lines after its top index, which counts from 0).
TEST(NetDialogChat, TheChatListShowsItsNewestLines) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    const TShellDialogs& s = ShellDialogs();
    const TQLXElement& list = *app->Element(s.netTable, s.chatList);
    ASSERT_GE(list.visibleRows, 2);
    for (int line = 1; line <= 6; ++line) {
        AddChatLine(*app, "Anna: Zeile " + std::to_string(line));
        ASSERT_EQ(list.Stringscount, line);
        const int top = app->GetTopIndex(s.netTable, s.chatList);
        EXPECT_GE(line, top + 1) << "the newest line lies below the first row shown";
        EXPECT_LE(line, top + list.visibleRows) << "the newest line lies past the rows shown";
        EXPECT_EQ(top, std::max(0, line - list.visibleRows)) << "every row shown holds a line";
    }
}

// A Zurizud meld or lay-off of the local player in a network game carries the cards the player
// raised, and a discard by a click is one the other machines accept: the selection goes to the other machines just before the move that lays it (and only
// then, and only for the own seat's moves).
TEST(NetLocalMeld, TheRaisedCardsGoOutBeforeTheMoveThatLaysThem) {
    ResetGameAndTableState();
    // Zurizud's slot says that a move laying the selection carries it.
    RegisterGames();
    struct Sent {
        int kind, a, b, cards;
    };
    std::vector<Sent> sent;
    CtlServices().net.IsNetGameActive = [] { return true; };
    CtlServices().net.SendInput = [&](int kind, int a, int b, const THand* cards) {
        sent.push_back({kind, a, b, cards ? cards->anz : -1});
    };
    cg.gameType = gtCanasta;
    cg.SetSeatKind(1, skLocal);
    handclear(cg.gs.canSelhand);
    for (int rank : {5, 5, 5})
        handaddk(cg.gs.canSelhand, TKarte(rank, 1));
    const struct {
        int seat, kind, a, b;
        bool selectionFirst;
    } cases[] = {{1, mkAnswer, 0, 82, true},  {1, mkTakeCard, 12, 4, true}, {1, mkAnswer, 0, 37, false},
                 {1, mkTakeCard, 11, 9, false}, {2, mkAnswer, 0, 82, false}, {1, mkPlayCard, 1, 4, false}};
    spi(1).anzahl = 5;
    cg.gs.prompt.playExpected = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seat) + ": " + std::to_string(c.kind) + "/" + std::to_string(c.b));
        sent.clear();
        cg.gs.akspieler = c.seat;
        cg.gs.prompt.takeExpected = true;
        cg.SubmitMove(c.kind, c.a, c.b, nullptr, false, false);
        if (c.seat != 1) {
            EXPECT_TRUE(sent.empty()) << "another seat's move is that machine's to send";
            continue;
        }
        ASSERT_EQ(sent.size(), c.selectionFirst ? 2u : 1u);
        if (c.selectionFirst) {
            EXPECT_EQ(sent[0].kind, mkSelection);
            EXPECT_EQ(sent[0].cards, 3);
        }
        EXPECT_EQ(sent.back().kind, c.kind);
        EXPECT_EQ(sent.back().b, c.b);
        // A discard by a click names no pile (the receivers refuse one that does): the hand is the
        // seat on turn's on every machine, and this machine's seat number is another seat there.
        EXPECT_EQ(sent.back().a, c.kind == mkPlayCard ? 0 : c.a);
    }
    ResetGameAndTableState();
}

// Below 40 frames a second the hover pick skips a resting mouse. A click on a meld card uses up the
// picked card; a second click on the same card without a move of the mouse (a lay-off the game
// refused, tried again) must reach the card again, not nothing.
TEST(NetLayOff, TheCardUnderARestingMouseIsPickedAgainAfterAClick) {
    TempProgramFolder folder(true);
    const std::unique_ptr<Tglapp> app = HeadlessMainForm();
    TFrameState& st = FrameState();
    st.prevMouseCell = TMouseCell();
    ASSERT_TRUE(HoverPickDue(st, 289, 118, 7, 1));
    ASSERT_FALSE(HoverPickDue(st, 289, 118, 7, 1)) << "a resting mouse is not picked again";
    const uint8_t status = aStatus;
    aStatus = 1;
    Ziehcard = TPileIndex{kCanastaMelds, 3};
    app->TableClick();
    aStatus = status;
    EXPECT_EQ(Ziehcard.index, 0) << "the click used the picked card";
    EXPECT_TRUE(HoverPickDue(st, 289, 118, 7, 1)) << "the card under the mouse is found again for the next click";
    ResetGameAndTableState();
}

}  // namespace
