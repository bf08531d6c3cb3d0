// The lesson reader, the placeholders, the fixed hand and the step engine.
#include "core/tutorial.h"

#include <gtest/gtest.h>

#include <ostream>

#include "core/controller.h"
#include "tests/support/fakes.h"
#include "tests/support/gamefigures.h"
#include "tests/support/globals.h"

namespace {

struct ReadCase {
    const char* name;
    std::string file;
    std::vector<std::array<int, 3>> headers;  // kind, parameter 1, parameter 2
    std::vector<std::string> texts;
};
// Names the case in test listings (a byte dump would change with every build).
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


class LessonReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LessonReaderTest, ReadsHeadersAndTexts) {
    const ReadCase& c = GetParam();
    std::string fault;
    ASSERT_TRUE(TutorialParseLessons(c.file, fault)) << fault;
    const TTutorialState& t = Tutorial();
    ASSERT_EQ(t.count, static_cast<int>(c.headers.size()));
    for (int i = 0; i < t.count; ++i) {
        EXPECT_EQ(t.sections[i].kind, c.headers[i][0]) << i;
        EXPECT_EQ(t.sections[i].param1, c.headers[i][1]) << i;
        EXPECT_EQ(t.sections[i].param2, c.headers[i][2]) << i;
        EXPECT_EQ(t.sections[i].text, c.texts[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LessonReaderTest,
    ::testing::Values(
        ReadCase{"params", "x25#A#305#B", {{2, 5, 255}, {3, 255, 5}}, {"A", "B"}},
        ReadCase{"bar", "2#Hello|World#", {{2, 255, 255}}, {"HelloWorld"}},
        ReadCase{"comment", "2#A/ a comment\r\nB", {{2, 255, 255}}, {"A\nB"}},
        ReadCase{"linebreaks", "\r\n2#one\r\ntwo#\r\n6##\r\n", {{2, 255, 255}, {6, 255, 255}}, {"one\r\ntwo", ""}},
        ReadCase{"header comment", "/ lesson one\r\n91#tut3#", {{9, 1, 255}}, {"tut3"}},
        ReadCase{"cards", "99#108307#", {{9, 9, 255}}, {"108307"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(LessonReader, FaultsLeaveTheLessonUnread) {
    const struct {
        std::string file;
        const char* place;
    } cases[] = {
        {"2#A#x#B", "header"},
    };
    std::string many;
    for (int i = 0; i < 352; ++i)
        many += "6##";
    for (const auto& c : cases) {
        std::string ignored;
        ASSERT_TRUE(TutorialParseLessons("2#kept", ignored));
        std::string fault;
        EXPECT_FALSE(TutorialParseLessons(c.file, fault)) << c.file;
        EXPECT_NE(fault.find(c.place), std::string::npos) << fault;
        EXPECT_EQ(Tutorial().count, 1);
        EXPECT_EQ(Tutorial().sections[0].text, "kept");
    }
    std::string fault;
    EXPECT_FALSE(TutorialParseLessons(many, fault));
    EXPECT_NE(fault.find("351"), std::string::npos);
    std::string fits;
    for (int i = 0; i < 351; ++i)
        fits += "6##";
    EXPECT_TRUE(TutorialParseLessons(fits, fault)) << fault;
    EXPECT_EQ(Tutorial().count, 351);
}

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        ResetGameAndTableState();
        TTutorialServices& sv = TutorialServices();
        sv.ShowPanelText = [this](const std::string& t) { panel = t; };
        sv.ShowNextButtons = [this](bool shown) { nextShown = shown; };
        sv.StartNewGame = [this] { ++newGames; };
        sv.EndLessonButton = [this] { ++ended; };
        sv.MessageBox = [this](const std::string& t, const std::string&) { messages.push_back(t); };
        sv.FileExists = [this](const std::string& path) {
            asked.push_back(path.substr(path.rfind('/') + 1));
            return path.size() >= existing.size() && !existing.empty() &&
                   path.compare(path.size() - existing.size(), existing.size(), existing) == 0;
        };
        sv.ProgramFolder = [] { return std::string("/nowhere"); };
        cg.gameType = gtCanasta;
        cg.gs.tutorial = 1;
    }
    ~TutorialTest() override {
        TutorialServices() = TTutorialServices();
        for (int g = 0; g <= 18; ++g)
            TutorialGameRows(g) = TTutorialGameRows();
        ResetGameAndTableState();
    }
    void Lesson(const std::string& file, int current) {
        std::string fault;
        ASSERT_TRUE(TutorialParseLessons(file, fault)) << fault;
        Tutorial().current = current;
        Tutorial().actionsRanFor = -1;
        Tutorial().refSeat = 0;
    }
    std::string panel;
    bool nextShown = false;
    int newGames = 0, ended = 0;
    std::vector<std::string> messages, asked;
    std::string existing;
};

TEST_F(TutorialTest, PlaceholdersNameSeatsPronounsAndLineBreaks) {
    cg.seatNames[1] = "Birgit";
    cg.seatNames[2] = "Anna";
    cg.seatNames[3] = "Tom";
    cg.voices[2] = 2;
    cg.voices[3] = 5;
    const struct {
        std::string header, text, out;
    } cases[] = {
        {"22", "%aX", "AnnaX"},     {"22", "%1 and %3", "Birgit and Tom"}, {"22", "%n Next", "\rNext"},
        {"22", "%nNext", "\rNext"}, {"22", "%b %c %d", "f_b f_c f_d"},     {"23", "%b %c %d", "f_e f_f f_g"},
        {"22", "100%", "100%"},     {"22", "%z stays", "%z stays"},
    };
    for (const auto& c : cases) {
        Lesson(c.header + "#x", 0);
        EXPECT_EQ(TutorialExpandText(c.text), c.out) << c.header << " " << c.text;
    }
    // Without a parameter the reference seat is the one on turn.
    Lesson("2#x", 0);
    cg.gs.akspieler = 3;
    EXPECT_EQ(TutorialExpandText("%a"), "Tom");
}

TEST_F(TutorialTest, FindsSectionsByPrefixAndCutsTheCaptionBeforeThePercent) {
    Lesson("3#I. First turn %ntext#2#II. Taking the pile % more#2#Start here", 0);
    EXPECT_EQ(TutorialFindSection("II."), 2);
    EXPECT_EQ(TutorialFindSection("IV."), 0);
    EXPECT_EQ(TutorialSectionText("I."), "I. First turn");
    EXPECT_EQ(TutorialSectionText("II."), "II. Taking the pile");
    EXPECT_EQ(TutorialSectionText("Start"), "Start here");
    EXPECT_EQ(TutorialSectionText("V."), "");
}

TEST_F(TutorialTest, FixedHandAnchorsByCardCountAndGame) {
    UseLessonFigures();  // where each game's lessons lay the fixed hand
    const struct {
        int game;
        std::string codes;
        float x, y, z, spacing;
    } cases[] = {
        {gtCanasta, "108307", 220, 180, -300, 180},
        {gtRomme, "108", 320, 100, -600, 180},
        {gtRomme, "108307101", 120, 100, -600, 180},
        {gtRomme, "101102103104105", 300 - 70 * 5, 100, -600, 175},
        {gtRomme, "101102103104105106107108109110", 300 - 50 * 10, 100, -600, 120},
        {gtSkat, "101102103104105106107108109110", 300 - 50 * 10 + 75, 140, -270, 102},
    };
    for (const auto& c : cases) {
        cg.gameType = static_cast<uint8_t>(c.game);
        TablePile(11).anzahl = 5;
        TutorialPlaceCards(c.codes);
        const TSpieler& p = TablePile(1);
        EXPECT_EQ(p.anzahl, static_cast<int>(c.codes.size() / 3)) << c.codes;
        EXPECT_EQ(TablePile(11).anzahl, 0);
        EXPECT_FLOAT_EQ(p.anker[0], c.x) << c.game << " " << c.codes;
        EXPECT_FLOAT_EQ(p.anker[1], c.y) << c.game;
        EXPECT_FLOAT_EQ(p.anker[2], c.z) << c.game;
        EXPECT_FLOAT_EQ(p.slot(2).pos[0], 2 * c.spacing) << c.game << " " << c.codes;
    }
    cg.gameType = gtCanasta;
    TutorialPlaceCards("108307");
    EXPECT_EQ(TablePile(1).slot(1).karte.rank, 8);
    EXPECT_EQ(TablePile(1).slot(1).karte.suit, 1);
    EXPECT_EQ(TablePile(1).slot(2).karte.rank, 7);
    EXPECT_EQ(TablePile(1).slot(2).karte.suit, 3);
}

TEST_F(TutorialTest, SetPileAndTopCards) {
    TutorialSetPile(12, "101202");
    EXPECT_EQ(TablePile(12).anzahl, 2);
    EXPECT_EQ(TablePile(12).slot(2).karte.suit, 2);
    TutorialSetTopCards(12, "408");
    EXPECT_EQ(TablePile(12).anzahl, 2);
    EXPECT_EQ(TablePile(12).slot(2).karte.suit, 4);
    EXPECT_EQ(TablePile(12).slot(2).karte.rank, 8);
    EXPECT_EQ(TablePile(12).slot(1).karte.suit, 1);
}

TEST_F(TutorialTest, AWaitForASeatHoldsTheGameWhenThatSeatIsOnTurn) {
    Lesson("1#a3#2#after", 0);
    cg.gs.akspieler = 2;
    EXPECT_TRUE(TutorialGate());
    EXPECT_FALSE(nextShown);
    cg.gs.akspieler = 3;
    EXPECT_FALSE(TutorialGate());
    EXPECT_TRUE(nextShown);
    // A speech bubble keeps the button hidden.
    cg.gs.bubbleShowing = 3;
    EXPECT_FALSE(TutorialGate());
    EXPECT_FALSE(nextShown);
    cg.gs.bubbleShowing = 0;
    TutorialButtonClick(1);
    EXPECT_EQ(Tutorial().current, 1);
    EXPECT_NE(panel.find("after"), std::string::npos);
}

TEST_F(TutorialTest, AProgressWaitComparesPhaseAndStep) {
    Lesson("1#2003#6#", 0);
    cg.gs.phase = 2;
    cg.gs.step = 2;
    EXPECT_TRUE(TutorialGate());
    cg.gs.step = 3;
    EXPECT_FALSE(TutorialGate());
    EXPECT_EQ(TutorialProgress(), 2003);
}

TEST_F(TutorialTest, AScriptedMoveArmsWhileThePromptWaitsAndGoesOnWhenTheSeatChanges) {
    Lesson("5#b1#6#", 0);
    cg.gs.akspieler = 2;
    cg.gs.promptState = psIdle;
    EXPECT_TRUE(TutorialGate());
    EXPECT_EQ(Tutorial().refSeat, 0);
    cg.gs.promptState = psAwaiting;
    cg.gs.step = 4;
    EXPECT_TRUE(TutorialGate());
    EXPECT_EQ(Tutorial().refSeat, 2);
    EXPECT_TRUE(TutorialGate());
    EXPECT_EQ(Tutorial().current, 0);
    cg.gs.akspieler = 3;
    EXPECT_FALSE(TutorialGate());
    EXPECT_EQ(Tutorial().current, 1);
    EXPECT_EQ(Tutorial().refSeat, 0);
}

// A game whose answer only changes the question asked (seat, step and phase stay) names that as its
// mark: the section ends when the mark changes, and holds while it does not.
TEST_F(TutorialTest, AScriptedMoveGoesOnWhenOnlyTheGamesMarkChanges) {
    int question = 110;
    TutorialGameRows(gtCanasta).MoveMark = [&question] { return question; };
    Lesson("5#b7#6#", 0);
    cg.gs.akspieler = 1;
    cg.gs.step = 0;
    cg.gs.promptState = psAwaiting;
    EXPECT_TRUE(TutorialGate());
    EXPECT_EQ(Tutorial().refSeat, 1);
    EXPECT_TRUE(TutorialGate());
    EXPECT_EQ(Tutorial().current, 0);
    question = 112;
    EXPECT_FALSE(TutorialGate());
    EXPECT_EQ(Tutorial().current, 1);
}

TEST_F(TutorialTest, ASectionRunsItsActionsOncePerEntry) {
    // Kind 7 starts the lesson game; entered by an advance it must not start a second one when
    // the gate passes it.
    Lesson("6##7#2#6#", 0);
    TutorialButtonClick(1);
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(Tutorial().current, 1);
    EXPECT_FALSE(TutorialGate());
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(Tutorial().current, 2);
    EXPECT_EQ(Tutorial().playerCount, 2);
    // A section made current without an advance runs its actions in the gate, once.
    Lesson("7#3#6#", 0);
    EXPECT_FALSE(TutorialGate());
    EXPECT_EQ(newGames, 2);
    EXPECT_EQ(Tutorial().current, 1);
}

TEST_F(TutorialTest, ANumberThatIsNoNumberSkipsItsSection) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    Lesson("6##7#zwei#2#next", 0);
    TutorialButtonClick(1);
    EXPECT_EQ(newGames, 0);
    EXPECT_EQ(Tutorial().current, 2);
    EXPECT_NE(panel.find("next"), std::string::npos);
    EXPECT_NE(folder.Read("proto3.txt").find("zwei"), std::string::npos);
}

TEST_F(TutorialTest, AfterTheLastSectionTheLessonEndsAsItsEndButtonDoes) {
    Lesson("2#a#6#", 1);
    TutorialButtonClick(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(TutorialGate());
}

TEST_F(TutorialTest, StepBackGoesToTheTextBeforeTheCurrentOneAndLoadsANeighbouringSnapshot) {
    Lesson("2#T0#6##2#T2#6##2#T4#6#", 5);
    existing = "tut3.can";
    TutorialButtonClick(2);
    EXPECT_EQ(asked, (std::vector<std::string>{"tut2.can", "tut1.can", "tut3.can"}));
    EXPECT_EQ(Tutorial().current, 2);
    EXPECT_NE(panel.find("T2"), std::string::npos);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TutorialTest, StepBackWithoutASnapshotSaysWhichFileIsMissing) {
    Lesson("2#T0#6##2#T2#6#", 3);
    TutorialButtonClick(2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: File /nowhere/data/help/tut0.can is missing.");
    EXPECT_EQ(Tutorial().current, 0);
}

TEST_F(TutorialTest, StepBackStopsAtTheFirstSection) {
    Lesson("8#label#1#a2#1#a3", 2);
    TutorialStepBack();
    EXPECT_EQ(Tutorial().current, 0);
    EXPECT_EQ(Tutorial().labels[1], "");
}

TEST_F(TutorialTest, SkatPrefersTheSnapshotItsRowNames) {
    cg.gameType = gtSkat;
    TutorialGameRows(gtSkat).PreferredSnapshot = [](int current) { return current == 113 ? current + 3 : -1; };
    std::string file;
    for (int i = 0; i < 120; ++i)
        file += i == 113 ? "2#T#" : "6##";
    Lesson(file, 116);
    existing = ".ska";
    TutorialStepBack();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], "tut116.ska");
}

TEST_F(TutorialTest, LabelsAreCutTo32Characters) {
    Lesson("6##82#" + std::string(40, 'L'), 0);
    TutorialButtonClick(1);
    EXPECT_EQ(Tutorial().labels[2], std::string(32, 'L'));
}

}  // namespace

// A game whose lessons lay named cards over dealt ones keeps one whole deck: each named card
// changes places with the card it covers, wherever it lay (a hand laid, then the stock's top); a
// game without the switch lays the named cards over the others as before.
TEST_F(TutorialTest, ALayOverDealtCardsKeepsTheDeckWhole) {
    auto count = [](int suit, int rank) {
        int n = 0;
        for (int p = 1; p <= kPileRecords; ++p)
            for (int i = 1; i <= TablePile(p).anzahl; ++i)
                n += TablePile(p).slot(i).karte.suit == suit && TablePile(p).slot(i).karte.rank == rank;
        return n;
    };
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "keeps the deck" : "lays over");
        cg.gameType = gtPoker;
        TTutorialGameRows& rows = TutorialGameRows(gtPoker);
        const bool before = rows.layKeepsDeck;
        rows.layKeepsDeck = keeps;
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p).anzahl = 0;
        TutorialSetPile(11, "101102103104");  // the stock, 104 on top
        TutorialSetPile(2, "105");
        TutorialSetPile(1, "106107");         // seat 1's two dealt cards
        TutorialSetPile(1, "101103");         // laid over with two cards of the stock
        TutorialSetTopCards(11, "105");       // the stock's top takes seat 2's card
        rows.layKeepsDeck = before;
        EXPECT_EQ(TablePile(1).slot(1).karte.rank, 1);
        EXPECT_EQ(TablePile(1).slot(2).karte.rank, 3);
        EXPECT_EQ(TablePile(11).slot(4).karte.rank, 5);
        if (keeps) {
            for (int rank = 1; rank <= 7; ++rank)
                EXPECT_EQ(count(1, rank), 1) << "card " << rank;
        } else {
            EXPECT_EQ(count(1, 1), 2);
        }
    }
}
