// The trick-taking games' options dialogs as the shell builds them: every list of Skat, Schafkopf,
// Jass and Doppelkopf stepped to each of its entries with its arrows, every check box and every
// choice clicked as a player clicks them, and the value the game then plays with is the one the
// dialog shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "tests/shell/shellfixture.h"

namespace {

class TrickOptions : public ShellDialogsTest {
protected:
    TrickOptions() { Reset(); }
    ~TrickOptions() override { Reset(); }
    static void Reset() {
        SkatSt() = SkatState();
        SchafkopfSt() = SchafkopfState();
        JassSt() = JassState();
        DoppelkopfSt() = DoppelkopfState();
    }
    // Steps a spinner list to an entry with its arrows: back to the first, then forward.
    void ClickTo(int d, int list, int entry) {
        const TQLXElement* el = app.Element(d, list);
        ASSERT_NE(el, nullptr);
        ASSERT_EQ(el->kind, ekSpinnerList);
        ASSERT_GE(el->links.size(), 2u);
        const int back = el->links[0], forward = el->links[1];
        for (int k = 0; k < el->Stringscount; ++k)
            app.ClickElement(d, back);
        for (int k = 1; k < entry; ++k)
            app.ClickElement(d, forward);
    }
    int Entries(int d, int list) { return app.Element(d, list)->Stringscount; }
    std::string Shown(int d, int list) { return app.GetCurrentItemText(d, list); }
    int Box(int d, const char* caption) {
        const int e = app.ElementByCaption(d, U8(caption));
        EXPECT_GT(e, 0) << caption;
        return e;
    }

    // Every entry of a list: stepped to with the arrows, read by the game, and the value the game
    // then plays with compared with the one the entry names.
    void StepThrough(int d, int list, const std::function<void()>& read, const std::function<int()>& value,
                     const std::function<int(const std::string&)>& meant) {
        ASSERT_GT(list, 0);
        const int n = Entries(d, list);
        ASSERT_GT(n, 1);
        for (int k = 1; k <= n; ++k) {
            ClickTo(d, list, k);
            const std::string shown = Shown(d, list);
            SCOPED_TRACE(shown);
            read();
            EXPECT_EQ(value(), meant(shown));
        }
    }

    // Each check box clicked on and off again: after every click the game reads its own switch as
    // the box shows it and every other switch as it was.
    void ClickBoxes(int d, const std::vector<const char*>& captions, const std::function<void()>& read,
                    const std::function<std::vector<int>()>& switches) {
        ASSERT_EQ(switches().size(), captions.size());
        for (size_t i = 0; i < captions.size(); ++i) {
            SCOPED_TRACE(captions[i]);
            const int box = Box(d, captions[i]);
            for (int click = 0; click < 2; ++click) {
                read();
                std::vector<int> want = switches();
                app.ClickElement(d, box);
                want[i] = app.GetChecked(d, box) ? 1 : 0;
                read();
                EXPECT_EQ(switches(), want) << "click " << click;
            }
        }
    }

    // A choice of boxes where one is on: each clicked in turn, and the game reads the one clicked.
    void ClickChoice(int d, const std::vector<const char*>& captions, const std::vector<int>& meant,
                     const std::function<void()>& read, const std::function<int()>& value) {
        for (size_t i = 0; i < captions.size(); ++i) {
            SCOPED_TRACE(captions[i]);
            const int box = Box(d, captions[i]);
            app.ClickElement(d, box);
            ASSERT_TRUE(app.GetChecked(d, box));
            read();
            EXPECT_EQ(value(), meant[i]);
        }
    }

    // The difficulty on the players' page: the level the computer seats of a new round play at.
    void StepLevels(int type, const std::function<void()>& read, const std::function<int()>& value) {
        const TGameDialogIds& ids = GameDialogs(type);
        ASSERT_GT(ids.levelList, 0);
        StepThrough(ids.optionsDialog, ids.levelList, read, value, [this](const std::string& t) {
            return t == U8("Anfänger") ? 1 : t == "Normal" ? 2 : t == "Profi" ? 3 : 0;
        });
    }
    // The level a new round gives a computer seat in the games that leave it to the controller.
    static int RoundLevel(int type) {
        const TControllerServices& sv = CtlServices();
        return sv.OptionsLevelEntry ? sv.OptionsLevelEntry(type) : 0;
    }
};

// The number an entry starts with ("12 Runden", "500 Punkte"); `none` for "Keine Grenze".
std::function<int(const std::string&)> Number(int none) {
    return [none](const std::string& text) { return text == "Keine Grenze" ? none : std::stoi(text); };
}

// "Zufall" or "Spieler n": the dealer of the first deal, 0 for a seat drawn at random.
int DealerShown(const std::string& text) {
    return text == "Zufall" ? 0 : std::stoi(text.substr(text.rfind(' ') + 1));
}

TEST_F(TrickOptions, SchafkopfPlaysWithWhatTheDialogShows) {
    const TGameDialogIds& ids = GameDialogs(gtSchafkopf);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    const SchafkopfOptions& o = SchafkopfSt().options;
    const auto read = [] { schafkopfreadoptions(); };
    // The first deal's dealer as the new match sets it: list index k >= 2 is seat k - 1.
    StepThrough(
        d, ListAfter(d, U8("Kartengeber")), read, [&] { return o.startSeat <= 1 ? 0 : o.startSeat - 1; }, DealerShown);
    StepThrough(d, ids.roundsList, read, [&] { return o.dealLimit; }, Number(kSkfNoDealLimit));
    StepThrough(d, ids.pointsList, read, [&] { return o.pointLimit; }, Number(0));
    StepThrough(d, ListAfter(d, U8("Um Geld spielen")), read, [&] { return o.tariff; },
                [](const std::string& t) { return t == "Ohne Geld" ? 0 : std::stoi(t); });
    StepThrough(d, ListAfter(d, U8("Solo, Wenz und Geier Spielwert")), read, [&] { return o.soloValue; }, Number(0));
    StepLevels(gtSchafkopf, read, [] { return RoundLevel(gtSchafkopf); });
    ClickBoxes(d,
               {"Ramsch, wenn keiner spielen will", "Eigenes As rufen erlauben (Stilles Solo)", "Laufende zählen",
                "Tout", "Farbgeier", "Farbwenz", "Bettel", "Sie", "Kontra", "Re"},
               read, [&] {
                   return std::vector<int>{o.ramsch, o.rufspielWithThreeAces, o.laufende, o.tout,   o.farbgeier,
                                           o.farbwenz, o.bettel,             o.sie,      o.kontra, o.re};
               });
}

TEST_F(TrickOptions, DoppelkopfPlaysWithWhatTheDialogShows) {
    const TGameDialogIds& ids = GameDialogs(gtDoppelkopf);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    const DoppelkopfOptions& o = DoppelkopfSt().options;
    const auto read = [] { doppelkopf::ReadOptions(); };
    StepThrough(
        d, ListAfter(d, U8("Kartengeber")), read, [&] { return o.dealerChoice <= 1 ? 0 : o.dealerChoice - 1; },
        DealerShown);
    StepThrough(d, ids.roundsList, read, [&] { return o.roundLimit; }, Number(kDkNoRoundLimit));
    StepThrough(d, ids.pointsList, read, [&] { return o.pointLimit; }, Number(0));
    StepThrough(d, ListAfter(d, U8("Bei Solo zieht an")), read, [&] { return o.soloLeader; },
                [](const std::string& t) { return t == "Solospieler" ? 1 : t == "normal" ? 2 : 3; });
    StepLevels(gtDoppelkopf, read, [] { return RoundLevel(gtDoppelkopf); });
    ClickBoxes(d,
               {"2. Dulle (Herz Zehn) zählt höher", "Fuchs fangen", "Karlchen Müller", "Doppelkopf", "Re / Kontra",
                "Keine 90", "Keine 60", "Keine 30", "Schwarz", "Buben-Damensolo erlaubt"},
               read, [&] {
                   return std::vector<int>{o.secondDulle, o.fuchs,       o.karlchen,    o.doppelkopf,
                                           o.announce[1], o.announce[2], o.announce[3], o.announce[4],
                                           o.announce[5], o.queensJacksSolo};
               });
}

TEST_F(TrickOptions, JassPlaysWithWhatTheDialogShows) {
    const TGameDialogIds& ids = GameDialogs(gtJass);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    const JassOptions& o = JassSt().options;
    const auto read = [] { JassReadOptions(); };
    StepThrough(d, ids.roundsList, read, [&] { return o.deals; }, Number(kJassNoDealLimit));
    StepThrough(d, ids.pointsList, read, [&] { return o.target; }, Number(0));
    StepThrough(d, ListAfter(d, U8("Reihenfolge bei Spielausgang")), read, [&] { return o.bookingOrder; },
                [](const std::string& t) {
                    return t == U8("Stöck-Weis-Stich") ? 1 : t == U8("Stöck-Stich-Weis") ? 2 : 3;
                });
    StepLevels(gtJass, read, [] { return RoundLevel(gtJass); });
    ClickBoxes(d,
               {"Mit Weisen ", "Mit Stöcken ", "Obenabe - Spiele erlaubt ", "Undenufe - Spiele erlaubt ",
                "Slalom - Spiele erlaubt "},
               read, [&] { return std::vector<int>{o.weis, o.stoeck, o.obenabe, o.undenufe, o.slalom}; });
}

TEST_F(TrickOptions, SkatPlaysWithWhatTheDialogsShow) {
    const TGameDialogIds& ids = GameDialogs(gtSkat);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    const int kontra = ids.subDialogs[1], bock = ids.subDialogs[2], money = ids.subDialogs[3];
    ASSERT_GT(kontra, 0);
    ASSERT_GT(bock, 0);
    ASSERT_GT(money, 0);
    const TSkatOptions& o = SkatSt().options;
    const auto read = [] { skatreadoptions(false); };
    // Skat reads the level itself, for every seat, with the computer characters of that level.
    StepLevels(gtSkat, read, [] {
        const int level = cg.gs.setup[2].level;
        return cg.gs.setup[3].level == level ? level : -1;
    });

    ClickChoice(d, {"1 Runde (3 Spiele)", "12 Runden (36 Spiele)", "24 Runden (72 Spiele)"}, {3, 36, 72}, read,
                [&] { return o.gameLimit; });
    // The own limit: the number typed in its field.
    const int edit = Box(d, "Eigene:") + 8;
    ASSERT_EQ(app.Element(d, edit)->kind, ekEdit);
    app.SetElementText(d, edit, 0, "45");
    ClickChoice(d, {"Eigene:"}, {45}, read, [&] { return o.gameLimit; });
    EXPECT_TRUE(o.ownLimit);
    ClickChoice(d, {"1. Spieler (Mensch)", "2. Spieler (Computer)", "3. Spieler (Computer)", "Zufällig"},
                {1, 2, 3, 0}, read, [&] { return o.firstDealer; });
    ClickChoice(d, {"Standardwertung", "Turnierwertung", "Nur Minuspunkte", "Nur Pluspunkte"}, {1, 2, 3, 4}, read,
                [&] { return o.scoringMode; });
    ClickBoxes(d, {"Mit Rum", "Mit Spitze", "Grand zählt nur 20", "Kontra/Re", "Bock/Ramsch", "Um Geld"}, read, [&] {
        return std::vector<int>{o.rum, o.spitze, o.grand20, o.kontra, o.bockRamsch, o.money};
    });
    // "Grand zählt nur 20": the Grand's base value.
    for (int click = 0; click < 2; ++click) {
        app.ClickElement(d, Box(d, "Grand zählt nur 20"));
        read();
        EXPECT_EQ(o.grandBase, o.grand20 ? 20 : 24);
    }

    // "Kontra": how far the doubling goes, and when it may be given.
    const auto level = [&] { return o.kontraLevels[0] * 1 + o.kontraLevels[1] * 2 + o.kontraLevels[2] * 4; };
    ClickChoice(kontra, {"Mit Kontra", "Mit Kontra und Re", "Mit Kontra, Re, Sup, Hirsch"}, {1, 2, 4}, read, level);
    ClickChoice(kontra, {"Nach der Spielansage", "Nach dem ersten Stich"}, {1, 0}, read,
                [&] { return o.kontraAfterDeclaration; });

    // "Bock und Ramsch": the games a Bock or Ramsch level queues.
    const auto games = [](const std::string& t) {
        return t == "Keine" ? 0 : t == "Ein Spiel" ? 1 : t == "Eine Runde" ? 3 : t == "Zwei Runden" ? 6 : 9;
    };
    const int bockList = ListAfter(bock, "Bockrunden"), ramschList = ListAfter(bock, "Ramschrunden");
    ClickTo(bock, ramschList, 1);
    StepThrough(bock, bockList, read, [] { return skatbockrounds(); }, games);
    ClickTo(bock, bockList, 1);
    StepThrough(bock, ramschList, read, [] { return skatbockrounds(); }, games);
    ClickBoxes(bock,
               {"Bei eingepasstem Spiel", "Kontra verloren", "Wenn Grand Hand gewonnen", "Wenn Grand Hand verloren",
                "Nach 60:60", "Bei Spiel über 100", "Spieler ist Schneider", "Bei Spielabschluss",
                "Buben schieben erlaubt", "Jungfrau ansagen erlaubt", "Grand Hand erlaubt", "Durchmarsch erlaubt",
                "Ramsch, wenn keiner reizt"},
               read, [&] {
                   return std::vector<int>{o.trigPassedIn,  o.trigKontraLost, o.trigGrandHandWon, o.trigGrandHandLost,
                                           o.trig6060,      o.trigOver100,    o.trigSchneider,    o.trigMatchEnd,
                                           o.jacksPushed,   o.jungfrau,       o.grandHand,        o.durchmarsch,
                                           o.ramschNobodyBids};
               });
    ClickChoice(bock, {"Spieler mit meisten Augen", "Gewinner des letzten Stichs"}, {1, 0}, read,
                [&] { return o.skatToMostAugen; });

    // "Um Geld spielen": the money per point.
    ClickChoice(money, {"1/10 Cent", "1/4 Cent", "1/2 Cent", "1 Cent"}, {1, 2, 3, 4}, read,
                [&] { return o.moneyPerPoint; });
}

}  // namespace
