// What a player meets in Texas Hold'em, Blackjack and 17 und 4: hand names whose ranks read without
// guessing, lessons that name bets in the money the table shows, options pages without an empty
// frame, and a bust hand shown face up as it is settled.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/tutorial.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_eval.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/env.h"
#include "shell/optdialogs.h"
#include "table/glu.h"
#include "tests/help/lessonwalk.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"
#include "tools/lessondriver.h"

namespace {

// --- Hand names ---------------------------------------------------------------------------------

// A hand of the category whose first rank is `rank` (the shared rank codes), other ranks beside it.
TPokerHandResult HandOf(int category, int rank) {
    TPokerHandResult r;
    r.category = category;
    r.primary = PokerCardValue(makek(rank, 1));
    // A second rank that is never the first: an ace, or a king beside an ace.
    const int other = rank == rkAce ? rkKing : rkAce;
    r.secondary = PokerCardValue(makek(other, 1));
    return r;
}

struct HandNames : ::testing::Test {
    HandNames() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        FillGameNameTables(app);
        SetupPokerCardValues();
    }
    TempProgramFolder folder{true};
    TQLXApplication app{false};
};

// With abbreviations on, thirteen ranks give thirteen different names in every category that names
// a rank, in German and in English: sixes and sevens, eights and aces, threes and queens, twos and
// tens each read differently.
TEST_F(HandNames, EveryRankHasItsOwnAbbreviation) {
    const int ranks[] = {rkTwo, rkThree, rkFour, rkFive, rkSix,   rkSeven, rkEight,
                         rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};
    for (bool german : {true, false})
        for (int category : {phHighCard, phPair, phTwoPairs, phThreeOfAKind, phFlush, phFullHouse, phFourOfAKind}) {
            std::set<std::string> names;
            for (int rank : ranks)
                names.insert(PokerHandName(HandOf(category, rank), german, 2));
            EXPECT_EQ(names.size(), 13u) << (german ? "de " : "en ") << category;
        }
    // The court cards and the ace by their letter, the number cards by their digits.
    const struct {
        int category, rank;
        bool german;
        const char* name;
    } cases[] = {
        {phPair, rkSix, true, "Paar (6)"},         {phPair, rkSeven, true, "Paar (7)"},
        {phPair, rkEight, true, "Paar (8)"},       {phPair, rkAce, true, "Paar (A)"},
        {phPair, rkThree, true, "Paar (3)"},       {phPair, rkQueen, true, "Paar (D)"},
        {phThreeOfAKind, rkTen, true, "Drilling (10)"}, {phPair, rkJack, false, "Pair (J)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PokerHandName(HandOf(c.category, c.rank), c.german, 2), plat::W1252(c.name));
    }
}

// --- Lessons ------------------------------------------------------------------------------------

class LessonForm : public ::testing::TestWithParam<int> {
protected:
    LessonForm() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~LessonForm() override {
        TutorialServices().EnteringSection = nullptr;
        cg.Reset();
    }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

// Every amount a lesson names is written as the table writes money: the bet the lesson places for
// the player and the limits it states are the amounts of the lesson's table in its currency.
TEST_P(LessonForm, NamesBetsInTheMoneyTheTableShows) {
    const int menu = GetParam();
    std::vector<std::string> texts;
    int32_t bet = 0, least = 0, most = 0;
    std::string money;
    TutorialServices().EnteringSection = [&](int section) {
        const TTutorialState& t = Tutorial();
        if (section >= 0 && section < t.count && t.sections[section].kind == 2)
            texts.push_back(TutorialExpandText(t.sections[section].text));
        const TBlackjackState& st = BlackjackSt();
        if (bet == 0)
            bet = st.saved[1].bet;
        least = st.opt.minBet;
        most = st.opt.maxBet;
        money = FormatChipAmount(st.opt.minBet);
    };
    const TLessonWalkResult r = WalkLesson(app, menu, 1, "", [this] { clock.Advance(20); });
    ASSERT_TRUE(r.ended);
    ASSERT_GT(bet, 0);
    bool namedBet = false, namedLimits = false;
    for (const std::string& text : texts) {
        if (text.find("setzt die Lektion") != std::string::npos) {
            namedBet = true;
            EXPECT_NE(text.find("Lektion " + FormatChipAmount(bet) + plat::W1252(" für Sie")), std::string::npos)
                << text;
        }
        if (text.find("zwischen") != std::string::npos) {
            namedLimits = true;
            EXPECT_NE(text.find(FormatChipAmount(least) + " und " + FormatChipAmount(most)), std::string::npos)
                << text;
        }
    }
    EXPECT_TRUE(namedBet);
    EXPECT_EQ(namedLimits, menu == gtBlackjack);
    // The table's money is what the lesson's words say: euro chips.
    EXPECT_EQ(money, FormatChipAmountIn(kCurrencyEuroChips, least, false));
}

INSTANTIATE_TEST_SUITE_P(Games, LessonForm, ::testing::Values(int(gtBlackjack), int(gtSiebzehnUndVier)),
                         [](const auto& info) { return info.param == gtBlackjack ? "Blackjack" : "SiebzehnUndVier"; });

// --- Options pages ------------------------------------------------------------------------------

class OptionPages : public ShellDialogsTest {
protected:
    // The frames shown on a page that hold no shown control.
    std::vector<std::string> EmptyFrames(int d, int tab, int page) {
        app.SelectTab(d, tab, page);
        const TQLXDialog* dialog = app.Dialog(d);
        std::vector<std::string> empty;
        for (int f = 1; f <= dialog->elementCount; ++f) {
            const TQLXElement& frame = dialog->El(f);
            if (frame.kind != ekGroupFrame || !app.IsVisible(d, f))
                continue;
            int inside = 0;
            for (int e = 1; e <= dialog->elementCount; ++e) {
                const TQLXElement& c = dialog->El(e);
                if (e == f || c.kind == ekGroupFrame || c.kind == ekTabControl || !app.IsVisible(d, e))
                    continue;
                inside += c.x >= frame.x && c.x < frame.x + frame.width && c.y >= frame.y &&
                          c.y < frame.y + frame.height;
            }
            if (inside == 0)
                empty.push_back(app.GetElementText(d, f));
        }
        return empty;
    }
};

TEST_F(OptionPages, NoPageOfSkatOrPokerShowsAnEmptyFrame) {
    for (int game : {int(gtSkat), int(gtPoker)}) {
        const TGameDialogIds& ids = GameDialogs(game);
        ASSERT_GT(ids.optionsDialog, 0);
        ASSERT_GT(ids.tabControl, 0);
        for (int page : {1, 2})
            EXPECT_EQ(EmptyFrames(ids.optionsDialog, ids.tabControl, page), std::vector<std::string>{})
                << "game " << game << " page " << page;
    }
}

// Skat's match length and Poker's general options stand on the first page.
TEST_F(OptionPages, TheGeneralChoicesStandOnTheFirstPage) {
    const struct {
        int game;
        const char* caption;
    } cases[] = {
        {gtSkat, "1 Runde (3 Spiele)"},
        {gtSkat, "Eigene:"},
        {gtPoker, "Offizielle Pokerbegriffe verwenden (Englisch)"},
        {gtPoker, "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")"},
        {gtPoker, "Geschwindigkeit, wenn man gepasst hat"},
    };
    for (const auto& c : cases) {
        const TGameDialogIds& ids = GameDialogs(c.game);
        const int d = ids.optionsDialog;
        app.SelectTab(d, ids.tabControl, 1);
        const int e = app.ElementByCaption(d, U8(c.caption));
        ASSERT_GT(e, 0) << c.caption;
        const TQLXElement* own = app.Element(d, e);
        const int pageOf = own->controlling != 0 && app.Element(d, own->controlling)->kind != ekTabControl
                               ? app.Element(d, own->controlling)->tabNumber
                               : own->tabNumber;
        EXPECT_EQ(pageOf, 1) << c.caption;
        // Inside the page's panel.
        const TQLXElement* panel = app.Element(d, ids.tabControl);
        const TQLXElement* el = app.Element(d, e);
        EXPECT_GE(el->y, panel->y) << c.caption;
        EXPECT_LE(el->y + 25, panel->y + panel->height) << c.caption;
    }
}

// --- 17 und 4: a bust hand at its settlement -------------------------------------------------

class BustShown : public ::testing::Test {
protected:
    BustShown() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        ResetGameAndTableState();
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        BlackjackSt() = TBlackjackState();
        CtlServices().SeedFromClock = [] {};
        InstallChipGameAtFullSpeed(blackjack::Register);
        MenuButtonMode = 0;
    }
    ~BustShown() override {
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        BlackjackServices() = TBlackjackServices();
        ResetGameAndTableState();
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        TablePileHook = nullptr;
    }
    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

// A seat that goes bust during its turn is settled at once: from the frame its settlement begins
// until its cards are taken in, every one of them lies face up, the one dealt face down too. The
// human seat draws until it is bust; the computer seats play as they choose.
TEST_F(BustShown, EveryCardOfABustHandIsFaceUpAtItsSettlement) {
    constexpr int kSeats = 5;
    int computerBusts = 0, checked = 0;
    for (unsigned seed = 41; seed < 61; ++seed) {
        SCOPED_TRACE(seed);
        RandSeed(seed);
        TBlackjackState& st = BlackjackSt();
        st = TBlackjackState();
        st.opt.minBet = BlackjackMinBetOption(1, true, 2);
        st.opt.maxBet = BlackjackMaxBetOption(2, true, 20);
        st.opt.startCapital = 100;
        // 17 und 4 deals every second card face down.
        st.opt.dealerSecondOpen = st.opt.playersSecondOpen = 0;
        SeatCount = kSeats;
        cg.gs.seventeenFourFlag = 1;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSiebzehnUndVier, 0, false);
        cg.StartGame();
        ASSERT_NE(st.variant, 0);
        for (int n = 0; n < 20000 && MenuButtonMode != 2; ++n) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0)
                cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.code == kBlackjackPromptBet ? cg.gs.prompt.codes[1] : kAnswerCard,
                              nullptr, true, false);
            bool playing[kSeats + 1] = {};
            int held[kSeats + 1] = {};
            for (int s = 1; s <= kSeats; ++s) {
                playing[s] = st.saved[s].state == bsPlaying;
                held[s] = TablePile(s).anzahl;
            }
            RunTableFrame(clock);
            // A settlement during the turns is a bust's; the cards the seat held as it was settled
            // (at the table's full speed they are taken in within the frame).
            for (int s = 1; s <= kSeats; ++s) {
                if (s == st.dealer || !playing[s] || st.saved[s].state != bsDone || cg.gs.step >= 10)
                    continue;
                computerBusts += s != 1;
                for (int i = 1; i <= held[s]; ++i) {
                    EXPECT_TRUE(BlackjackCardFaceUp(s, i)) << "seat " << s << ", card " << i << " of " << held[s];
                    ++checked;
                }
            }
        }
        cg.SetMenuButtonMode(0);
    }
    EXPECT_GT(computerBusts, 0);
    EXPECT_GT(checked, 0);
}

}  // namespace
