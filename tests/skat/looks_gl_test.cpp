// What a player sees of Skat's table in the real main form, in the side view the program starts
// in, drawn offscreen at the window sizes the program is played at: the Skat's two cards lie face
// down in the middle after the deal, face up in the middle while the declarer shows them around
// ("Rum"), go into the declarer's hand when taken up and lie face down again once two cards are
// put away; beside the seats stands the marker of the seat on turn while the game is bid, and the
// game's symbol beside the declarer while it is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxtextures.h"
#include "games/trick/skat.h"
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

// A picture as a 6 x 6 grid of mean colours, the top row first.
constexpr int kGrid = 6;
using Grid = std::array<std::array<double, 3>, kGrid * kGrid>;

Grid PictureGrid(const std::string& file) {
    Grid g{};
    std::string bytes, error;
    TDecodedImage img;
    if (!ReadWholeFile(std::string(ZZ_SOURCE_DIR) + "/data/bilder/" + file, bytes) || !DecodeJpeg(bytes, img, error)) {
        ADD_FAILURE() << file << " does not read: " << error;
        return g;
    }
    std::array<int, kGrid * kGrid> n{};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int cell = (y * kGrid / img.height) * kGrid + x * kGrid / img.width;
            const uint8_t* p = &img.rgb[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 3];
            for (int c = 0; c < 3; ++c)
                g[cell][c] += p[c];
            ++n[cell];
        }
    for (int i = 0; i < kGrid * kGrid; ++i)
        for (int c = 0; c < 3; ++c)
            g[i][c] /= std::max(1, n[i]);
    return g;
}

// The same grid of the screen inside a box (pixels from the top left), its rim left out.
Grid ScreenGrid(const std::vector<unsigned char>& px, int w, int h, const float (&box)[4]) {
    Grid g{};
    std::array<int, kGrid * kGrid> n{};
    const double x0 = box[0], y0 = box[1], bw = box[2] - box[0], bh = box[3] - box[1];
    for (int y = static_cast<int>(y0 + 0.05 * bh); y < y0 + 0.95 * bh; ++y)
        for (int x = static_cast<int>(x0 + 0.05 * bw); x < x0 + 0.95 * bw; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h)
                continue;
            const int cx = std::clamp(static_cast<int>((x - x0) * kGrid / bw), 0, kGrid - 1);
            const int cy = std::clamp(static_cast<int>((y - y0) * kGrid / bh), 0, kGrid - 1);
            const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            for (int c = 0; c < 3; ++c)
                g[cy * kGrid + cx][c] += p[c];
            ++n[cy * kGrid + cx];
        }
    for (int i = 0; i < kGrid * kGrid; ++i)
        for (int c = 0; c < 3; ++c)
            g[i][c] /= std::max(1, n[i]);
    return g;
}

double Distance(const Grid& a, const Grid& b) {
    double d = 0;
    for (int i = 0; i < kGrid * kGrid; ++i)
        for (int c = 0; c < 3; ++c)
            d += std::abs(a[i][c] - b[i][c]);
    return d;
}

// The pictures a seat's marker may show: the seat on turn's and the games' symbols (the suits
// of the card picture the table starts with).
const char* const kPictures[] = {"dran.jpg", "f11.jpg",  "f12.jpg",  "f13.jpg",
                                 "f14.jpg",  "f110.jpg", "f111.jpg", "f112.jpg"};

// Of the pictures above, the one the drawn box shows most alike.
std::string NearestPicture(const std::vector<unsigned char>& px, int w, int h, const float (&box)[4]) {
    const Grid shown = ScreenGrid(px, w, h, box);
    std::string best;
    double bestDistance = 1e18;
    for (const char* file : kPictures) {
        const double d = Distance(shown, PictureGrid(file));
        if (d < bestDistance) {
            bestDistance = d;
            best = file;
        }
    }
    return best;
}

// The pixels inside a card's outline, how many of them show a face's white and how many the red
// of the card backs the table starts with.
struct TWhite {
    long inside = 0, white = 0, red = 0;
};
TWhite CardWhite(const std::vector<unsigned char>& px, int w, int h, int pile, int index) {
    const ScreenQuad card = CardOutline(pile, index, 0.1f);
    TWhite r;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InsideQuad(card, x + 0.5, y + 0.5))
                continue;
            ++r.inside;
            const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            r.white += p[0] > 200 && p[1] > 200 && p[2] > 200;
            r.red += p[0] > p[1] + 50 && p[0] > p[2] + 50;
        }
    return r;
}

class SkatLooksGL : public ::testing::TestWithParam<Size> {
protected:
    SkatLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        // The display options as the program's start loads them: the side view from the deal on
        // (the middle's places are laid out for the view the game starts in).
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtSkat, 11, 0, true));
        ASSERT_TRUE(IsSideView());
        // The declarer may show the Skat around; no Kontra, no Spitze.
        SkatSt().options.rum = 1;
        SkatSt().options.kontra = 0;
        SkatSt().options.spitze = 0;
    }
    void TearDown() override { CloseFamilyTable(); }

    std::vector<unsigned char> Draw(const std::string& shot) {
        return DrawnTable(app.viewportWidth, app.viewportHeight, false, "SKAT_SHOTS",
                          shot + "_" + std::to_string(app.viewportWidth));
    }
    // The status pictures drawn beside the seats in the last picture.
    static std::vector<TDrawnLabel> Markers() {
        std::vector<TDrawnLabel> m;
        for (const TDrawnLabel& l : DrawnLabels())
            if (l.kind == kDrawnStatusPicture)
                m.push_back(l);
        return m;
    }
    // Frames until the markers' fades have run.
    void Settle() {
        for (int i = 0; i < 30; ++i)
            UndrawnFrame(app, clock, 40);
    }
    // Seat 1 bids and holds as long as it may, shows the Skat around, puts its first cards away,
    // declares a Grand without announcements and plays its first card allowed.
    void AnswerSeatOne(int code) {
        if (code == kSkatAskDiscard) {
            putAway.push_back(spi(1).slot(1).karte);
            cg.SubmitMove(mkPlayCard, 0, 1, nullptr, false, false);
            return;
        }
        if (code == kSkatAskCard) {
            ASSERT_TRUE(PlayFirstAllowedCard()) << "seat 1 may play no card";
            return;
        }
        const TPromptRecord& q = cg.gs.prompt;
        int answer = 1;
        switch (code) {
            case kSkatAskBid:
                answer = OfferedAnswer(kSkatBid) ? OfferedAnswer(kSkatBid) : OfferedAnswer(kSkatPass);
                break;
            case kSkatAskHold:
                answer = OfferedAnswer(kSkatHold);
                break;
            case kSkatAskSkatRum:
                answer = OfferedAnswer(kSkatShow);
                break;
            case kSkatAskSkat:
                answer = OfferedAnswer(kSkatTake);
                break;
            case kSkatAskDiscardDone:
                answer = OfferedAnswer(kSkatDone);
                break;
            case kSkatAskGame:
                answer = OfferedAnswer(sgGrand);
                break;
            default:
                break;
        }
        ASSERT_GE(answer, 1) << "prompt " << code;
        ASSERT_LE(answer, q.answerCount) << "prompt " << code;
        cg.SubmitMove(mkAnswer, answer, q.codes[answer], nullptr, false, false);
    }
    // Answers seat 1's questions until it is asked `code`.
    void RunTo(int code) {
        for (int k = 0; k < 80; ++k) {
            const int asked = RunToSeatOnesPrompt(app, clock);
            ASSERT_NE(asked, 0);
            if (asked == code)
                return;
            ASSERT_NE(asked, kSkatAskCard) << "play began before seat 1 was asked " << code;
            ASSERT_NO_FATAL_FAILURE(AnswerSeatOne(asked));
        }
        FAIL() << "seat 1 was never asked " << code;
    }
    // Frames until the flights are over and the middle holds `cards`.
    void RunUntilMiddleHolds(int cards) {
        for (int i = 0; i < 400; ++i) {
            if (FlightsInProgress == 0 && spi(12).anzahl == cards)
                return;
            UndrawnFrame(app, clock, 40);
        }
        FAIL() << "the middle never held " << cards << " cards";
    }
    void ExpectFaceDown(const std::vector<unsigned char>& px, int pile, const std::string& when) {
        const int w = app.viewportWidth, h = app.viewportHeight;
        for (int i = 1; i <= spi(pile).anzahl; ++i) {
            const TWhite c = CardWhite(px, w, h, pile, i);
            ASSERT_GT(c.inside, 400) << when << ": card " << i << " of pile " << pile << " lies on the screen";
            EXPECT_LT(c.white * 10, c.inside) << when << ": " << c.white << " of " << c.inside << " pixels of card "
                                              << i << " of pile " << pile << " show a face's white";
            EXPECT_GT(c.red * 2, c.inside) << when << ": only " << c.red << " of " << c.inside << " pixels of card "
                                           << i << " of pile " << pile << " show the back's red";
        }
    }
    void ExpectFaceUp(const std::vector<unsigned char>& px, int pile, const std::string& when) {
        const int w = app.viewportWidth, h = app.viewportHeight;
        for (int i = 1; i <= spi(pile).anzahl; ++i) {
            const TWhite c = CardWhite(px, w, h, pile, i);
            ASSERT_GT(c.inside, 400) << when << ": card " << i << " of pile " << pile << " lies on the screen";
            EXPECT_GT(c.white * 3, c.inside) << when << ": only " << c.white << " of " << c.inside << " pixels of card "
                                             << i << " of pile " << pile << " show a face's white";
        }
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    std::vector<TKarte> putAway;
};

TEST_P(SkatLooksGL, TheSkatLiesWhereItsPhasePutsIt) {
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    ASSERT_EQ(SkatSt().state, 6) << "the bidding";
    ASSERT_EQ(spi(kSkatStock).anzahl, 2);
    const std::vector<unsigned char> dealt = Draw("dealt");
    ExpectFaceDown(dealt, kSkatStock, "after the deal");
    // The hands' copies the game keeps are not on the table, wherever their piles would lie (on a
    // wide window one stood beside seat 3's fan).
    for (int p = 4; p <= 6; ++p) {
        ASSERT_EQ(spi(p).anzahl, 10) << "pile " << p << " holds the copy of hand " << p - 3;
        std::copy(spi(3).anker, spi(3).anker + 6, spi(p).anker);
    }
    EXPECT_TRUE(Draw("copies") == dealt) << "a copy of a hand is drawn";

    // "Rum": the two cards lie open in the middle while the other seats look at them.
    ASSERT_NO_FATAL_FAILURE(RunTo(kSkatAskSkatRum));
    cg.gs.computerOff = 1;
    ASSERT_NO_FATAL_FAILURE(AnswerSeatOne(kSkatAskSkatRum));
    ASSERT_NO_FATAL_FAILURE(RunUntilMiddleHolds(2));
    EXPECT_EQ(spi(kSkatStock).anzahl, 0);
    ExpectFaceUp(Draw("rum"), 12, "shown around");
    cg.gs.computerOff = 0;

    // Taken up into the hand, then put away again face down.
    ASSERT_NO_FATAL_FAILURE(RunTo(kSkatAskDiscard));
    EXPECT_EQ(spi(1).anzahl, 12);
    EXPECT_EQ(spi(12).anzahl, 0);
    EXPECT_EQ(spi(kSkatStock).anzahl, 0);
    ASSERT_NO_FATAL_FAILURE(RunTo(kSkatAskDiscardDone));
    ASSERT_EQ(spi(kSkatStock).anzahl, 2);
    ASSERT_EQ(putAway.size(), 2u);
    for (int i = 1; i <= 2; ++i) {
        const TKarte k = spi(kSkatStock).slot(i).karte;
        EXPECT_TRUE((k.rank == putAway[0].rank && k.suit == putAway[0].suit) ||
                    (k.rank == putAway[1].rank && k.suit == putAway[1].suit))
            << "the Skat holds the cards put away";
    }
    EXPECT_EQ(spi(1).anzahl, 10);
    ExpectFaceDown(Draw("putaway"), kSkatStock, "put away");
}

TEST_P(SkatLooksGL, TheDeclarersGameSymbolStandsBesideIt) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
    ASSERT_EQ(cg.gs.akspieler, 1);
    Settle();
    std::vector<unsigned char> px = Draw("bidding");
    std::vector<TDrawnLabel> markers = Markers();
    ASSERT_EQ(markers.size(), 1u) << "the seat on turn alone is marked while the game is bid";
    EXPECT_EQ(markers[0].seat, 1);
    EXPECT_EQ(NearestPicture(px, w, h, markers[0].box), "dran.jpg");

    ASSERT_NO_FATAL_FAILURE(RunTo(kSkatAskCard));
    ASSERT_EQ(SkatSt().game.declarer, 1);
    ASSERT_EQ(static_cast<int>(SkatSt().game.gameType), sgGrand);
    struct Case {
        int type;
        int declarer;
        std::string picture;
    };
    const Case cases[] = {
        {sgGrand, 1, "f111.jpg"}, {sgNull, 2, "f110.jpg"}, {sgRamsch, 1, "f112.jpg"}, {sgKreuz, 3, "f11.jpg"}};
    for (const Case& c : cases) {
        SkatSt().game.gameType = static_cast<uint32_t>(c.type);
        SkatSt().game.declarer = c.declarer;
        SkatShowGameInfo();
        Settle();
        px = Draw("symbol" + std::to_string(c.type));
        markers = Markers();
        ASSERT_EQ(markers.size(), 1u) << "game " << c.type << ": the declarer alone shows a picture";
        EXPECT_EQ(markers[0].seat, c.declarer) << "game " << c.type;
        const float* b = markers[0].box;
        EXPECT_EQ(NearestPicture(px, w, h, markers[0].box), c.picture)
            << "game " << c.type << ", the marker at " << int(b[0]) << "," << int(b[1]) << " - " << int(b[2]) << ","
            << int(b[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SkatLooksGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
