// A Rommé hand drawn offscreen as the player sees it: after the deal and after melds were laid and
// laid off, the meld area in the middle of the table shows the cards. ROMME_SHOTS names a folder
// to keep the two pictures in.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "shell/env.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

namespace {

// The suit defaults to clubs, so C(rkNine) below is the nine of clubs.
TKarte C(int rank, int suit = suClubs) {
    return makek(rank, suit);
}

// Plays a hand through the controller frame by frame and measures the result in the rendered
// pixels. Engine, games and options live in globals, so SetUp and TearDown both reset them to keep
// tests independent.
class RommeTableGL : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeTestApp(true);
        ASSERT_TRUE(app->HasGL());
        ResetGameAndTableState();
        InstallTableEngine();
        canasta::Register();
        romme::Register();
        TableServices().View = [] { return static_cast<int>(vwSide); };
        LoadSceneEnvironment(*app, 1, 1);
        InstantFlights = true;
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        ResetGameAndTableState();
        TablePileHook = nullptr;
        InstantFlights = false;
    }
    void Frame() { RunTableFrame(clock); }
    // Runs frames until a move is owed and no card is in flight, whichever seat is asked. After
    // 500 frames without a prompt it returns 0, which fails the caller's check of the code.
    int RunToPrompt() {
        for (int n = 0; n < 500; ++n) {
            if (cg.gs.promptState == psAwaiting && FlightsInProgress == 0)
                return cg.gs.prompt.code;
            Frame();
        }
        return 0;
    }
    // Clears the old choice, then marks one slot per wanted card. The check for an unmarked slot
    // lets two equal cards claim two slots; a card not in the hand is skipped. The selection is
    // recomputed only after all marks are set.
    void Choose(std::initializer_list<TKarte> cards) {
        for (int i = 1; i <= spi(1).anzahl; ++i)
            spi(1).slot(i).bewegt = spi(1).slot(i).animart = 0;
        for (TKarte c : cards)
            for (int i = 1; i <= spi(1).anzahl; ++i)
                if (ksame(spi(1).slot(i).karte, c) && !spi(1).slot(i).bewegt) {
                    spi(1).slot(i).bewegt = 1;
                    spi(1).slot(i).animart = 1;
                    spi(1).slot(i).hubphase = 0;
                    break;
                }
        RommeUpdateSelection();
    }
    static int SlotOf(int pile, TKarte card) {
        for (int i = 1; i <= spi(pile).anzahl; ++i)
            if (ksame(spi(pile).slot(i).karte, card))
                return i;
        return 0;
    }
    // Near-white pixels (card faces) in the middle third of the picture, where the melds lie.
    int CardFacePixelsInTheMiddle(const std::string& name) {
        // A black background keeps the cleared area out of the near-white count.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        const int w = app->viewportWidth, h = app->viewportHeight;
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
        // Rows are stored without padding, as the index (y * w + x) * 3 assumes. The default
        // alignment of 4 could pad rows and write past the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        if (const char* dir = std::getenv("ROMME_SHOTS"))
            WriteFrameImage(std::string(dir) + "/" + name + ".png", w, h);
        int n = 0;
        // Middle third of the height, middle half of the width: a 1200 x 900 picture is counted
        // from x 300 to 899 and y 300 to 599.
        for (int y = h / 3; y < 2 * h / 3; ++y)
            for (int x = w / 4; x < 3 * w / 4; ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
                if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++n;
            }
        return n;
    }

    std::unique_ptr<TQLXApplication> app;
    TempProgramFolder folder{true};
    FakeClock clock;
};

TEST_F(RommeTableGL, LaidMeldsShowInTheMiddleOfTheTable) {
    SeatCount = 3;
    RommeOpt() = TRommeOptions();
    // No minimum, so the first meld can be laid whatever it is worth.
    RommeOpt().firstMeldMinimum = 0;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtRomme, 0, false);
    cg.gs.computerOff = 1;
    cg.gs.dealer = cg.gs.akspieler = 3;
    // Seat 1 is served first and plays first.
    const std::vector<TKarte> seat1 = {C(rkTen),     C(rkJack),    C(rkQueen),   C(rkKing),   C(rkFive, 3),
                                       C(rkFive, 2), C(rkFive, 4), C(rkSeven, 2), C(rkEight, 2), C(rkNine, 2),
                                       C(rkTwo, 4),  C(rkThree, 4), C(rkNine)};
    TSpieler& stock = spi(kRommeStock);
    std::vector<TKarte> cards = seat1;
    for (int i = 0; i < 40; ++i)
        cards.push_back(C(rkSix + 0 * i, 1 + i % 4));
    for (size_t i = 13; i < cards.size(); ++i)
        cards[i] = C(i % 2 ? rkSix : rkFour, 1 + static_cast<int>(i) % 4);
    stock.anzahl = static_cast<int>(cards.size());
    // The list is laid in reverse: of 53 cards, cards[0] goes to slot 53, the top, and cards[52]
    // to slot 1. Seat 1's thirteen thus come off first.
    for (int i = 1; i <= stock.anzahl; ++i)
        stock.slot(i).karte = cards[static_cast<size_t>(stock.anzahl - i)];
    cg.StartGame();
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    const int before = CardFacePixelsInTheMiddle("romme_deal");
    cg.SubmitMove(mkTakeCard, kRommeStock, spi(kRommeStock).anzahl, nullptr, true, false);
    ASSERT_EQ(RunToPrompt(), 79);
    for (auto meld : {std::initializer_list<TKarte>{C(rkTen), C(rkJack), C(rkQueen), C(rkKing)},
                      std::initializer_list<TKarte>{C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)},
                      std::initializer_list<TKarte>{C(rkSeven, 2), C(rkEight, 2), C(rkNine, 2)}}) {
        Choose(meld);
        cg.SubmitMove(mkAnswer, 0, rcLayOut, nullptr, true, false);
        ASSERT_EQ(RunToPrompt(), 79);
    }
    // The nine of clubs extends the laid run from ten to king; the move names the ten's slot as
    // its target.
    Choose({C(rkNine)});
    cg.SubmitMove(mkTakeCard, kMeldPile, SlotOf(kMeldPile, C(rkTen)), nullptr, true, false);
    ASSERT_EQ(RunToPrompt(), 79);
    // Melds of 4, 3 and 3 cards plus the nine laid off.
    ASSERT_EQ(spi(kMeldPile).anzahl, 11);
    for (int i = 0; i < 30; ++i)
        Frame();
    const int after = CardFacePixelsInTheMiddle("romme_melds");
    // Measured against the picture after the deal, so bright areas present in both do not count as
    // melds.
    EXPECT_GT(after, before + 2000) << before << " -> " << after;
}

}  // namespace
