// What a player meets at the tables of Schafkopf, Doppelkopf and Jass, through the whole program
// without a window: the seats' party pictures between two deals and around a saved Doppelkopf
// solo, Schafkopf's card names per card picture, and hints that name only the buttons offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/help.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/support/headlessprogram.h"

namespace {

class TableProgram : public HeadlessProgramTest {
protected:
    TableProgram() : HeadlessProgramTest(18, 5) {}

    // Starts the game from the main menu with its options as they stand; seat 1 is the player's.
    void Start(int type) {
        const TGameDialogIds& ids = GameDialogs(type);
        app.ActivateDialog(S().mainMenu);
        Click(S().mainMenu, GameMenuButton(type));
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        ASSERT_EQ(app.dlg.active, ids.optionsDialog);
        Click(ids.optionsDialog, ids.startButton);
        ASSERT_EQ(MenuButtonMode, 1);
    }
    bool PlayerAsked() const { return cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1; }
    bool ResultListShown() {
        const int list = S().gameList;
        return MenuButtonMode == 2 && list > 0 && app.Dialog(list)->visible;
    }
    static void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }
    // The picture the table draws beside each seat (0: none).
    static std::vector<int> Drawn() {
        std::vector<int> v;
        for (int seat = 1; seat <= 4; ++seat)
            v.push_back(SeatLabelHooks().StatusPicture(seat));
        return v;
    }
    // The hint of the question as the game builds it for seat 1.
    std::string HintOf(int code) {
        cg.gs.akspieler = 1;
        cg.ShowPrompt(code);
        return app.CurrentHintText();
    }
    static std::vector<std::string> Offered() {
        std::vector<std::string> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.texts[i]);
        return v;
    }
    static bool Names(const std::string& hint, const std::string& caption) {
        return hint.find("\"" + caption + "\"") != std::string::npos;
    }
};

// --- Schafkopf: the pictures of the deal before -----------------------------------------------------
// The computer plays deals for the player until one shows parties; in the next deal's bidding, when
// the player is asked, each seat shows only what this bidding gives it (its wish to play), none of
// the last deal's game and parties.
TEST_F(TableProgram, SchafkopfsPartyPicturesOfTheLastDealGoWithIt) {
    Start(gtSchafkopf);
    int shown = 0;
    for (int deal = 1; deal <= 6 && shown == 0; ++deal) {
        for (int s = 1; s <= 4; ++s)
            cg.SetSeatKind(s, skComputer);
        for (int i = 0; i < 20000 && !ResultListShown(); ++i) {
            Frames(1);
            for (int seat = 1; seat <= 4; ++seat)
                shown += SchafkopfSeatMarker(seat) >= skmDeclarerParty && Drawn()[seat - 1] != 0;
        }
        ASSERT_TRUE(ResultListShown());
        Click(S().gameList, app.ElementByCaption(S().gameList, "Weiter"));
    }
    ASSERT_GT(shown, 0) << "no deal showed a party";
    // The player's seat is his again in the new deal: he is asked in the bidding.
    for (int i = 0; i < 5000 && !(PlayerAsked() && cg.gs.phase == 3); ++i)
        Frames(1);
    ASSERT_TRUE(PlayerAsked() && cg.gs.phase == 3);
    std::vector<int> expected;
    for (int seat = 1; seat <= 4; ++seat) {
        const int kind = SchafkopfSeatMarker(seat);
        EXPECT_TRUE(kind == 0 || kind == skmWantsToPlay) << seat;
        expected.push_back(kind == 0 ? 0 : SchafkopfServices().MarkerPicture(kind));
    }
    EXPECT_EQ(Drawn(), expected);
}

// --- Doppelkopf: the player's solo, saved and loaded --------------------------------------------------
// The player reserves a clubs solo. The three others are the Kontra party, known from the
// announcement: they show no picture, the player the solo's; the same after the game is saved and
// loaded through the dialogs.
TEST_F(TableProgram, DoppelkopfSoloShowsItsPartiesBeforeAndAfterLoading) {
    Start(gtDoppelkopf);
    for (int i = 0; i < 20000 && !(PlayerAsked() && cg.gs.prompt.code == kDkAskCard && cg.gs.phase == 4); ++i) {
        if (PlayerAsked())
            switch (cg.gs.prompt.code) {
                case kDkAskReservation:
                    Answer(dkaVorbehalt);
                    break;
                case kDkAskReservationKind:
                    Answer(dkaSolo);
                    break;
                case kDkAskSolo:
                    Answer(dkClubsSolo);
                    break;
                case kDkAskAnnouncement:
                    Answer(dkaNoAnnounce);
                    break;
                default:
                    break;
            }
        Frames(1);
    }
    ASSERT_TRUE(PlayerAsked() && cg.gs.prompt.code == kDkAskCard);
    ASSERT_EQ(DoppelkopfSt().solospieler, 1);
    ASSERT_EQ(DoppelkopfSt().spielart, dkClubsSolo);
    const TDoppelkopfServices& dk = DoppelkopfServices();
    const std::vector<int> solo = {dk.MarkerPicture(int(dkpicSolo) + int(dkClubsSolo)), 0, 0, 0};
    ASSERT_GT(solo[0], 0);
    EXPECT_EQ(Drawn(), solo) << "during the solo";

    std::filesystem::create_directories("save");
    Click(ShellDialogIds().buttonBar, 1);
    Click(S().gameRunMenu, app.ElementByCaption(S().gameRunMenu, "Speichern"));
    ASSERT_EQ(app.dlg.active, S().saveMenu);
    app.SetElementText(S().saveMenu, S().saveNameField, 0, "solo");
    Click(S().saveMenu, S().saveOk);
    ForgetRunningGame(gtDoppelkopf);
    LoadFromDialog();
    ASSERT_EQ(MenuButtonMode, 1) << Protocol();
    ASSERT_EQ(DoppelkopfSt().solospieler, 1);
    Frames(1);
    EXPECT_EQ(Drawn(), solo) << "after loading";
}

// --- Schafkopf: card names as the card picture shows them -------------------------------------------
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of `names` that stand in the text as words of their own.
std::vector<std::string> WordsIn(const std::string& text, const std::vector<std::string>& names) {
    // A letter, an umlaut's or another accented letter's byte in Windows-1252.
    auto letter = [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalpha(u) || u >= 0xC0;
    };
    std::vector<std::string> found;
    for (const std::string& n : names) {
        const std::string w = plat::W1252(n.c_str());
        for (size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1))
            if ((at == 0 || !letter(text[at - 1])) && (at + w.size() == text.size() || !letter(text[at + w.size()]))) {
                found.push_back(n);
                break;
            }
    }
    return found;
}

// Schafkopf's rules, hints and lessons in both languages, through the term filter of each card
// picture: with the French picture the cards are named as its faces show them (Kreuz, Pik, Bube,
// Dame, As, as the game's own "Pik-Rufspiel"), with the other picture by the German names the term
// filter gives, and "Grün" is the one name of that suit in every game's help.
TEST(SchafkopfCardNames, TheHelpNamesTheCardsAsThePictureInUse) {
    const std::string help = RepoDataFolder() + "/help/";
    const std::vector<std::string> german = {"Eichel", "Gras", "Grün", "Schellen", "Ober", "Unter", "Sau", "Sauen"};
    const std::vector<std::string> french = {"Kreuz", "Pik", "Karo", "Bube", "Buben", "Dame", "Damen", "Gras"};
    for (const char* file : {"schafkopf.txt", "schafkopfi.txt", "schafkopft.txt", "en/schafkopf.txt",
                             "en/schafkopfi.txt", "en/schafkopft.txt"}) {
        SCOPED_TRACE(file);
        const std::string text = Bytes(help + file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(WordsIn(FilterTerms(text, gtSchafkopf, 1, false), german), std::vector<std::string>{});
        EXPECT_EQ(WordsIn(FilterTerms(text, gtSchafkopf, 2, false), french), std::vector<std::string>{});
    }
    // The German lesson asks for the jack of clubs the hand shows.
    const std::string lessons = Bytes(help + "schafkopft.txt");
    EXPECT_NE(FilterTerms(lessons, gtSchafkopf, 1, false).find("den Kreuz-Buben aus"), std::string::npos);
    EXPECT_NE(FilterTerms(lessons, gtSchafkopf, 2, false).find("den Eichel-Unter aus"), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(help)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(WordsIn(FilterTerms(Bytes(entry.path().string()), gtSkat, 2, false), {"Gras"}),
                  std::vector<std::string>{});
    }
}

// --- Hints: only the buttons offered -------------------------------------------------------------------
// Schafkopf: "Passen" is named only where the game choice offers it (after a bid was compared, in
// place of the Rufspiel), "Spielen" and "Auch spielen" only where offered.
TEST_F(TableProgram, SchafkopfsHintsNameOnlyTheButtonsOffered) {
    SchafkopfState& st = SchafkopfSt();
    // A hand with an ace to call: the first deal is dealt before the game's seed is drawn, so a
    // new match is started until the game choice offers the Rufspiel.
    bool callable = false;
    for (int attempt = 0; attempt < 20 && !callable; ++attempt) {
        ForgetRunningGame(gtSchafkopf);
        Start(gtSchafkopf);
        for (int i = 0; i < 5000 && !PlayerAsked(); ++i)
            Frames(1);
        ASSERT_TRUE(PlayerAsked());
        st.bidCounter = 0;
        st.bidders = 1;
        st.firstAnnouncer = 2;
        st.highestBid = SchafkopfGameChoice{};
        HintOf(kSkfAskGame);
        const std::vector<std::string> offered = Offered();
        callable = std::find(offered.begin(), offered.end(), std::string("!Rufspiel")) != offered.end();
    }
    ASSERT_TRUE(callable) << "no hand to call an ace with";
    const struct {
        int code, bidCounter, bidders;
        const char* offered;
        const char* notOffered;
    } cases[] = {
        {kSkfAskGame, 0, 1, "Rufspiel", "Passen"},  {kSkfAskGame, 1, 1, "Passen", "Rufspiel"},
        {kSkfAskBid, 0, 0, "Spielen", "Auch spielen"}, {kSkfAskBid, 0, 1, "Auch spielen", "Spielen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + ", bid counter " + std::to_string(c.bidCounter) + ", bidders " +
                     std::to_string(c.bidders));
        st.bidCounter = c.bidCounter;
        st.bidders = c.bidders;
        st.firstAnnouncer = c.bidders > 0 ? 2 : 0;
        // No game announced yet, whatever the computer seats wished in this deal: a higher one
        // would leave the Rufspiel out.
        st.highestBid = SchafkopfGameChoice{};
        const std::string hint = HintOf(c.code);
        const std::vector<std::string> offered = Offered();
        ASSERT_NE(std::find(offered.begin(), offered.end(), std::string("!") + c.offered), offered.end());
        ASSERT_EQ(std::find(offered.begin(), offered.end(), std::string("!") + c.notOffered), offered.end());
        EXPECT_FALSE(Names(hint, c.notOffered)) << hint;
        if (std::string(c.offered) != "Rufspiel") {
            EXPECT_TRUE(Names(hint, c.offered)) << hint;
        }
        EXPECT_FALSE(hint.empty());
    }
}

// Jass: the game directions switched off in the options are not named, the others and "Schieben" are.
TEST_F(TableProgram, JasssHintsNameOnlyTheGamesTheOptionsOffer) {
    Start(gtJass);
    for (int i = 0; i < 5000 && !PlayerAsked(); ++i)
        Frames(1);
    ASSERT_TRUE(PlayerAsked());
    JassOptions& o = JassSt().options;
    for (int code : {kJassAskGame, kJassAskGamePushed}) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::to_string(code) + (on ? ", directions on" : ", directions off"));
            o.obenabe = o.undenufe = o.slalom = on;
            const std::string hint = HintOf(code);
            for (const char* game : {"Obenabe", "Undenufe", "Slalom"})
                EXPECT_EQ(Names(hint, game), on) << game << ": " << hint;
            EXPECT_EQ(Names(hint, "Schieben"), code == kJassAskGame) << hint;
            EXPECT_NE(hint.find("Farbe"), std::string::npos) << hint;
        }
    }
}

// Doppelkopf: the Hochzeit only with both queens of clubs, and the announcement the seat's party
// makes, Re or Kontra.
TEST_F(TableProgram, DoppelkopfsHintsNameOnlyTheButtonsOffered) {
    Start(gtDoppelkopf);
    for (int i = 0; i < 5000 && !PlayerAsked(); ++i)
        Frames(1);
    ASSERT_TRUE(PlayerAsked());
    DoppelkopfState& st = DoppelkopfSt();
    for (int queens : {0, 1}) {
        st.seats[0].zweikreuzdamen = queens;
        const std::string hint = HintOf(kDkAskReservationKind);
        EXPECT_TRUE(Names(hint, "Solo")) << hint;
        EXPECT_EQ(Names(hint, "Hochzeit"), queens == 1) << hint;
    }
    const bool kontra = doppelkopfiskontra(1);
    const std::string hint = HintOf(kDkAskAnnouncement);
    EXPECT_EQ(Names(hint, "Re"), !kontra) << hint;
    EXPECT_EQ(Names(hint, "Kontra"), kontra) << hint;
    EXPECT_TRUE(Names(hint, "Keine Ansage")) << hint;
}

// The rule itself: a sentence goes with the first quoted answer not offered; quotes keep a sentence
// end inside them; what is offered stays word for word.
TEST(KeepOfferedAnswers, ASentenceNamingAButtonNotOfferedIsLeftOut) {
    const std::string text = "Erst dies. \"A\" tut a. \"B\" oder \"A\" tut b! Frage \"C!\"? Ende.";
    const struct {
        std::vector<std::string> offered;
        std::string kept;
    } cases[] = {
        {{"!A", "! B", "!C!"}, text},
        {{"!A"}, "Erst dies. \"A\" tut a. Ende."},
        {{"!B", "!C!"}, "Erst dies. Frage \"C!\"? Ende."},
        {{}, "Erst dies. Ende."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOfferedAnswers(text, c.offered), c.kept);
}

}  // namespace
