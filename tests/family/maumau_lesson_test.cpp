// Mau-Mau's and Schwimmen's lessons: both languages hold the same sections, the lesson dialog
// offers each game's two lessons, every delivered snapshot loads, a lesson's snapshot brings Mau-Mau's
// markers back, and each lesson runs headless from its first section to its end through the real
// main form with the table it teaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "games/games.h"
#include "shell/factory.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tools/lessondriver.h"

namespace {

// The cards of a pile as codes (suit digit, two rank digits), in pile order.
std::vector<int> PileCodes(int pile) {
    std::vector<int> codes;
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i)
        codes.push_back(p.slot(i).karte.suit * 100 + p.slot(i).karte.rank);
    return codes;
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(MauMauSchwimmenLessonData, BothLanguagesHoldTheSameTwoLessonsSectionBySection) {
    for (const std::string game : {"crazyeights", "schwimmen"}) {
        std::vector<std::string> headers[2];
        std::vector<int> kinds[2];
        for (int lang = 0; lang < 2; ++lang) {
            std::string fault;
            const std::string path = RepoDataFolder() + "/help/" + (lang ? "en/" : "") + game + "t.txt";
            ASSERT_TRUE(TutorialParseLessons(ReadFile(path), fault)) << path << ": " << fault;
            const TTutorialState& t = Tutorial();
            for (int i = 0; i < t.count; ++i) {
                kinds[lang].push_back(t.sections[i].kind * 1000 + t.sections[i].param1);
                if (t.sections[i].kind == 3 && t.sections[i].param1 == 255)
                    headers[lang].push_back(t.sections[i].text.substr(0, t.sections[i].text.find(' ')));
            }
        }
        EXPECT_EQ(headers[0], (std::vector<std::string>{"I.", "II."})) << game;
        EXPECT_EQ(headers[0], headers[1]) << game;
        EXPECT_EQ(kinds[0], kinds[1]) << game;
    }
}

// A lesson shows the player no answer buttons: the player only clicks cards and piles, and every
// answer of the player's prompts is a move of the lesson itself.
TEST(MauMauSchwimmenLessonData, ThePlayerOnlyClicksCardsAndPiles) {
    for (const std::string game : {"crazyeights", "schwimmen"})
        for (const std::string folder : {"", "en/"}) {
            const auto moves = LessonPlayerMoves(ReadFile(RepoDataFolder() + "/help/" + folder + game + "t.txt"));
            int count = 0;
            for (const auto& [section, list] : moves)
                for (const std::string& move : list) {
                    ++count;
                    const std::string verb = move.substr(0, move.find(' '));
                    EXPECT_TRUE(verb == "discard" || verb == "take" || verb == "pick")
                        << folder << game << " section " << section << ": " << move;
                }
            EXPECT_GE(count, 4) << folder << game;
        }
}

TEST(MauMauSchwimmenLessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    int loaded[2] = {};
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        const std::string code = name.substr(name.find('.') + 1);
        if (name.rfind("tut", 0) != 0 || (code != "crz" && code != "swi"))
            continue;
        cg.Reset();
        cg.gameType = code == "crz" ? gtMauMau : gtSchwimmen;
        GameNames().Reset();
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + name.substr(0, name.find('.')))) << name;
        ++loaded[code == "crz" ? 0 : 1];
    }
    EXPECT_GE(loaded[0], 8);
    EXPECT_GE(loaded[1], 8);
    cg.Reset();
}

class MauMauSchwimmenLessons : public ::testing::Test {
protected:
    MauMauSchwimmenLessons() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~MauMauSchwimmenLessons() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

TEST_F(MauMauSchwimmenLessons, TheLessonDialogOffersEachGamesTwoLessons) {
    const TShellDialogs& s = ShellDialogs();
    const struct {
        int game;
        const char* first;
        const char* second;
    } cases[] = {{gtMauMau, "I. Farbe oder Wert", "II. Sonderkarten"},
                 {gtSchwimmen, "I. Karten tauschen", "II. Schieben und Klopfen"}};
    for (const auto& c : cases) {
        SelectMenuGame(app, c.game, 0);
        cg.gameType = static_cast<uint8_t>(c.game);
        app.OpenLessonDialog();
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[1]), c.first);
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[2]), c.second);
        EXPECT_TRUE(app.IsVisible(s.tutorialMenu, s.lessonButtons[2]));
        EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[3]));
        EXPECT_EQ(app.lessonCount, 2);
        app.CloseDialog(s.tutorialMenu);
    }
}

// What the table shows at a lesson's end: the lesson did what it teaches.
struct LessonCase {
    const char* name;
    int game, lesson;
    std::function<void()> check;
};

// Every card of the deck is still on the table: hands, stock and discards (Mau-Mau's holding pile,
// Schwimmen's middle and the piles of its renewal).
int CardsOnTable(std::initializer_list<int> piles) {
    int n = 0;
    for (int p : piles)
        n += TablePile(p).anzahl;
    return n;
}

const LessonCase kLessons[] = {
    // King of hearts on the nine (suit), ten of diamonds on the ten of hearts (rank), the queen of
    // spades drawn and laid on the queen of diamonds, then the last card announced before the jack.
    {"MauMau1", gtMauMau, 1,
     [] {
         EXPECT_EQ(PileCodes(kMauMauDiscards), (std::vector<int>{303, 306, 307, 407, 405, 205, 212, 210, 110, 104}));
         EXPECT_EQ(PileCodes(1), std::vector<int>{213});
         EXPECT_EQ(PileCodes(2), std::vector<int>{109});
         EXPECT_EQ(MauMauSt().mausagt[1], 1);
         EXPECT_EQ(MauMauSt().mausagt[2], 1);
         EXPECT_EQ(CardsOnTable({1, 2, kMauMauStock, kMauMauDiscards, kMauMauHolding}), 52);
     }},
    // Seat 2's seven made the player draw two (the three of diamonds and the six of clubs); the ace
    // made seat 2 sit out, so the eight followed at once; diamonds wished, seat 2 followed with the
    // king of diamonds.
    {"MauMau2", gtMauMau, 2,
     [] {
         EXPECT_EQ(PileCodes(kMauMauDiscards), (std::vector<int>{312, 304, 301, 308, 102, 406}));
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{113, 213, 405, 410}));
         EXPECT_EQ(Sorted(PileCodes(2)), (std::vector<int>{110, 209, 211}));
         EXPECT_EQ(CardsOnTable({1, 2, kMauMauStock, kMauMauDiscards, kMauMauHolding}), 52);
     }},
    // The hand kept, seat 2 exchanged all three cards, the player's eight of clubs for the ace of
    // hearts: 30.
    {"Schwimmen1", gtSchwimmen, 1,
     [] {
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{303, 306, 308}));
         EXPECT_EQ(SchwimmenPileValue(1), 300);
         EXPECT_EQ(Sorted(PileCodes(2)), (std::vector<int>{206, 207, 403}));
         EXPECT_EQ(Sorted(PileCodes(kSwimMiddle)), (std::vector<int>{102, 105, 401}));
     }},
    // New cards for the dealer, two passes renewed the middle, seat 2 knocked, the player's last
    // turn made 31.
    {"Schwimmen2", gtSchwimmen, 2,
     [] {
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{405, 407, 408}));
         EXPECT_EQ(SchwimmenPileValue(1), 310);
         EXPECT_EQ(SchwimmenSt().knocked, 1);
         EXPECT_EQ(SchwimmenSt().knocker, 2);
         EXPECT_EQ(Sorted(PileCodes(kSwimMiddle)), (std::vector<int>{106, 201, 306}));
         EXPECT_EQ(CardsOnTable({1, 2, kSwimStock, kSwimMiddle, kSwimDiscards, kSwimAside}), 32);
     }},
};

TEST_F(MauMauSchwimmenLessons, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    for (const LessonCase& c : kLessons) {
        SCOPED_TRACE(c.name);
        const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, "", [this] { clock.Advance(20); });
        EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
        EXPECT_EQ(r.problems, std::vector<std::string>{});
        EXPECT_FALSE(cg.gs.tutorial);
        c.check();
    }
    std::ifstream in("proto3.txt");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("Logikfehler"), std::string::npos) << line;
        EXPECT_EQ(line.find("verworfen"), std::string::npos) << line;
        EXPECT_EQ(line.find("nicht"), std::string::npos) << line;
        EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not load"), std::string::npos) << line;
    }
}

// A lesson loads its table as a snapshot once the deal is over: Mau-Mau's markers show the
// direction of play and the suit to follow of the card turned up.
TEST_F(MauMauSchwimmenLessons, ALessonSnapshotBringsMauMausMarkersBack) {
    SelectMenuGame(app, gtMauMau, 0);
    cg.gameType = gtMauMau;
    ASSERT_TRUE(TutorialLoadLessons("crazyeightst.txt"));
    int at = -1;
    for (int i = 0; i < Tutorial().count && at < 0; ++i)
        if (Tutorial().sections[i].kind == 9 && Tutorial().sections[i].param1 == 1)
            at = i;
    ASSERT_GE(at, 0);
    const TShellDialogIds& ids = ShellDialogIds();
    for (int i = 1; i <= 6; ++i)
        ctlui::SetVisible(ids.tableDialog, ids.panelIndicators[i], false);
    cg.gs.tutorial = 1;
    Tutorial().current = at;
    TutorialSectionActions();
    EXPECT_EQ(cg.gs.phase, 4);
    EXPECT_EQ(PileCodes(kMauMauDiscards), std::vector<int>{303});
    EXPECT_TRUE(app.IsVisible(ids.tableDialog, ids.panelIndicators[1]));  // clockwise
    EXPECT_FALSE(app.IsVisible(ids.tableDialog, ids.panelIndicators[2]));
    EXPECT_TRUE(app.IsVisible(ids.tableDialog, ids.panelIndicators[6]));  // hearts to follow
    TutorialEnd();
}

// The snapshot generator's walk: every text gets its snapshot, each loads, and the lesson still ends.
TEST_F(MauMauSchwimmenLessons, MakesASnapshotAtEveryTextThatLoadsAgain) {
    for (const LessonCase& c : kLessons) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.File(std::string("snapshots_") + c.name);
        std::filesystem::create_directories(out);
        const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, out, [this] { clock.Advance(20); });
        EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
        EXPECT_EQ(r.problems, std::vector<std::string>{});
        ASSERT_GE(r.snapshots.size(), 4u);
        for (const std::string& name : r.snapshots) {
            EXPECT_EQ(name.substr(name.find('.') + 1), c.game == gtMauMau ? "crz" : "swi") << name;
            EXPECT_TRUE(cg.LoadGame(out + "/" + name.substr(0, name.find('.')))) << name;
        }
    }
}

}  // namespace
