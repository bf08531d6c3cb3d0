// Plays a Zurizud match in the real main form offscreen, with scripted mouse moves, clicks and keys
// fed through the platform's event queue (the path a player's input takes), and saves pictures of
// what the player sees on the way.
//
//   playshot <program folder> <out folder> [--size WxH] [--seed S] [--rounds N] [--auto 1]
//            [--max-frames N] [--take-pile 0|1] [--speed 1..6] [--edition 4|18] [--game NAME]
//            [--save-load save|load] [--seats N] [--quick 1] [--view top|side]
//
// --edition chooses the edition the main form is created in (4 Zurizud, the default; 18 the
// collection). In the collection the main menu's picture is saved as mainmenu.png and the button of
// the game named by its internal name (--game, "canasta" unless told) is clicked; the match then
// returns to the main menu. Zurizud, Schnapsen ("schnapsen"), Sechsundsechzig ("66"), Rommé ("rummy"),
// Gin Rummy ("ginrummy"), War ("war"), Old Maid ("oldmaid"), Go Fish ("gofish") and Hearts ("hearts")
// are played.
//
// The game is started by clicks through the game menu and Zurizud's options (the match set to N
// rounds, 2 unless told). The human's seat is played with the mouse. Where the computer player
// would take the discard pile, its top card is clicked (--take-pile 0: never); that the pile
// reached the hand and the prompt asks for the owed card is checked and printed. Otherwise the
// stock is clicked to draw. The computer player's search for the most points says what to lay; its
// cards are selected by clicks in the hand, then laid out with the answer button or laid onto the
// own meld by a click on it; the melding ends with the answer button, and the discard the computer
// player would choose is clicked in the hand. With --auto 1 the developer switch (Shift+Q) lets the
// computer play the seat. --speed sets the display options' card speed and display time before the
// game starts, as a player would (6 is the fastest; the game is the same, the run shorter).
//
// Before the game starts, "Extras" -> "Hilfe" of the game menu shows the game's help: help.png (the
// contents), then each line of the contents is clicked and each chapter it shows pictured once
// (help1.png, help2.png, ...); not in a network game nor before loading a saved one. Each further
// page of the game's options is pictured too (options2.png "Regeln", options3.png Zurizud's
// "Abrechnung"). A switch the tool does not know, a value it cannot take, a game it has no script
// for and a switch the chosen game's script has no use for are refused by name (exit code 2).
//
// The pictures in the out folder: menu.png, options.png (the game's options as they open), deal.png,
// midgame.png, discardtaken.png (the first take of the pile), canasta.png (the first canasta on the
// table), results1.png .. resultsN.png, the messages message1.png .. (each round's result, the high-
// score congratulation; a message that runs its own modal frames, as the match's result does, is
// answered without a picture) and end.png (the game menu after the match). PLAYSHOT_TRACE=1 in the
// environment traces the script's steps.
//
// --save-load save: after the human's third turn the game is saved from the in-game menu under the
// name the save dialog offers (savedialog.png, the confirmation, savedlist.png), and the program
// ends; a match that ends before that turn fails the run. --save-load load, run on the same program
// folder: "Spiel laden" of the game menu loads it (loaddialog.png, loaded.png; an empty list fails
// the run), the match is played to its end, and "Extras" -> "Bestenliste" shows the high-score list
// (highscore.png); the collection ends the match in its main menu, whose game button opens the game
// menu again first.
//
// Rommé and Gin Rummy start through their options with a match of N rounds (Rommé with --seats N
// seats, as the options stand unless told). The human seat does what
// the computer player would: it clicks the stock or the discard pile's top card (in Gin Rummy the
// up-card offer's button or the up-card), raises a meld's cards by clicks in the hand and lays them
// out with "Auslegen" or lays a card off by a click on the meld card, knocks with the button, ends
// with "Fertig" and discards by a click in the hand. Their pictures: deal.png, midgame.png, layoff.png
// (the first lay-off by the human seat), results1.png .., end.png.
// A run that stops before the match's end saves what the table showed last as stopped.png.
// --view top or side chooses the table's view as the display options' "Perspektive" list does.
//
// Schnapsen and Sechsundsechzig start through their options with closing and exchanging ticked
// and a match of N Bummerl (--rounds, at most 3). The human seat presses the exchange whenever offered,
// leads a marriage whenever it holds one, closes the talon once after its second trick, and
// otherwise clicks the first card the game's card check accepts, at its projected centre. Their
// pictures: deal.png, midgame.png, marriage.png (seat 2's two marriage cards shown), closed.png
// (the closed talon), results1.png .., end.png.
// War and Old Maid start through their options with a match of N rounds (Old Maid with --seats N
// seats; War with "3 Wars" ticked). In War the human seat clicks the top card of its hand and presses "Weiter" after a war;
// in Old Maid it clicks a card of the hand it draws from (the right-hand neighbour, or with
// "Beliebigem Spieler" a random other seat holding cards) and lays its pairs down with the answer
// button. Their pictures: deal.png, midgame.png, war.png (War: the cards of a war before they are
// collected), results1.png .., end.png.
// Go Fish (--seats N) and Hearts start the same way. In Go Fish the human seat raises a card of the
// rank the computer player would ask for and presses the seat's button, and answers the give, go-fish
// and draw prompts with their buttons; in Hearts it raises the three cards the computer player
// would pass and passes them with the button, and clicks the card the normal computer player would
// play. Their pictures: deal.png, question.png (Go Fish) or pass.png (Hearts), midgame.png,
// results1.png .., end.png.
// Mau-Mau (--game maumau, its internal name "crazyeights") and Schwimmen (--seats N) start the same
// way. In Mau-Mau the human seat clicks the card the computer player would play, or the stock,
// and answers the wish, penalty, play-again, pass and last-card prompts with their buttons; in
// Schwimmen it keeps or exchanges the dealt hand as the dealer, exchanges by a click on a hand
// card and then on a middle card, presses "Alle tauschen", knocks from 29 points (or after five own
// turns in a round) and otherwise passes. Their pictures: deal.png, wish.png and penalty.png
// (Mau-Mau: seat 1's first wish and penalty prompt), knock.png (Schwimmen: the first knock),
// midgame.png, results1.png .., end.png.
// Schafkopf (--game schafkopf) starts through its options with the money list on "2 Cent / Punkt"
// (the "Regeln" page, pictured as rules.png) and a match of N deals (at most 3). The human seat says
// "Spielen" with two or more Ober and Unter, chooses the Sie, a suit solo with six trumps, else the
// Rufspiel (its suit the offered one it holds most cards of), else the first game offered, answers
// "Normal" when asked for Tout, gives Kontra and Re where
// its Ober and Unter allow, and otherwise clicks the first card the game's card check accepts.
// Its pictures: deal.png, bidding.png, gamechoice.png and kontra.png (the first of each question),
// bidding2.png (the first bidding question of a later deal, where the last deal's markers are gone),
// midgame.png (a trick with the seat markers), results1.png .. (with the money row), end.png.
// Doppelkopf (--game doppelkopf) starts through its options with a match of N deals and no points
// target, as Jass does. The human seat says "Vorbehalt" and chooses the solo of the suit it holds
// most of until it has chosen one, says Re or Kontra at its first announcement
// question, and otherwise says "Gesund", makes no announcement and clicks the first card the
// game's card check accepts. Its pictures: deal.png, reservation.png, solochoice.png and
// announcement.png (the first of each question), midgame.png (a trick with the seat panel's party
// pictures and announcement markers), extras.png (the first extra, a Doppelkopf trick, Karlchen or
// a caught fox, marked beside the seat that won it), results1.png .., end.png.
// Jass (--game jass) starts through its options with a match of N deals and no points target
// ("Keine Grenze"). The human seat pushes at its first game choice and names the suit it holds
// most of at every later one, announces its best Weis in the first trick and shows every further
// one, and otherwise clicks the first card the game's card check accepts. Its pictures: deal.png,
// gamechoice.png (the first game question), weis.png (the Weis of the first trick compared),
// midgame.png (a trick with the game symbol and the score board), results1.png .., end.png.
//
// --quick 1: the human seat's clicks on cards and answer buttons follow the mouse as soon as the
// table's hover pick has seen it, and the script looks at the table again three frames after a
// click, where it otherwise rests for a hand's pace (six to ten frames before, eight after); the
// cards fly by the largest step per frame the table takes (the one it takes at 10 frames a second
// or fewer). The game is the same; a slow (sanitizer) build plays a match in far fewer frames.
// In a network game (--net) each hand's deck is shuffled from the seed and the hand's number, so
// that a match deals the same cards in every run, whatever the machines' pace.
// Skat over the network (--edition 18 --game skat --net host|join): the host sets Skat's option rows
// ("1 Spiel" with --rounds 1, else "3 Spiele"; "Kont.,Re,Sup,Hirsch", "Ramsch" when nobody bids, Bock
// "Nach 60:60") and gives the third seat to the computer; each copy plays its seat as Skat's human
// seat does. Its pictures are those of Zurizud's network game and Skat's own.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "framework/qlxrandom.h"
#include "games/games.h"
#include "platform/keys.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/exceptions.h"
#include "shell/mainloop.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/scene/midgame.h"
#include "tools/playshot_net.h"
#include "tools/playshot_plugin.h"

namespace {

using playshot::Click;
using playshot::ElementCentre;
using playshot::Key;
using playshot::Move;

// The scripted player: the shared flow through the menus, the options, the help, the results and
// the saved game; the game's part plays its seat. It runs once per frame, inside the frame (nested
// frames of modal dialogs included), and only ever acts through the event queue: mouse moves, clicks
// and keys.
class TScript : public TPlayshotSeat {
public:
    TScript(Tglapp& app, bool autoPlay, uint32_t seed, int rounds, int gameType)
        : TPlayshotSeat(app, autoPlay, seed, rounds, gameType),
          stage_(EditionGame == kCollectionEdition ? -1 : 0) {}

    int saveLoad = 0;  // 1: save the game and end, 2: load it and play on

    void Tick(bool nested) {
        ++frame;
        TraceFrame(nested);
        if (nested) {
            AnswerMessageBox();
            // A network game's round message and standings wait in nested frames.
            if (net && stage_ == 4 && Shown(ShellDialogs().gameList)) {
                stage_ = 5;
                shotAt_ = frame + 40;
            } else if (net && stage_ == 4) {
                NetRoundMessage();
            } else if (net && stage_ == 5) {
                ResultsStep();
            }
            return;
        }
        const TShellDialogs& s = ShellDialogs();
        const TGameDialogIds& z = GameDialogs(gameType);
        const int d = z.optionsDialog;
        switch (stage_) {
            case -1:  // the collection's main menu: the game's button
                if (frame == 20)
                    shot = "mainmenu";
                // Poker's limit variants have their buttons right after Poker's.
                if (frame >= 30 && ClickOn(s.mainMenu, GameMenuButton(gameType) + variant)) {
                    stage_ = 0;
                    menuFrame_ = frame;
                }
                break;
            case 0:  // the game menu: "Neues Spiel", or "Spiel laden"
                if (frame - menuFrame_ == 20 && !helpToured_)
                    shot = "menu";
                // The game's help first, each chapter the player can open (not in a network game,
                // whose other seat waits, nor in a loaded one, whose help the saving run showed).
                if (frame - menuFrame_ >= 30 && !helpToured_ && !net && saveLoad != 2) {
                    if (ClickOn(s.gameMenu, s.gameMenuExtras))
                        stage_ = 50;
                    break;
                }
                if (frame - menuFrame_ >= 30 &&
                    ClickOn(s.gameMenu, saveLoad == 2 ? s.gameMenuLoad : s.gameMenuNew)) {
                    stage_ = saveLoad == 2 ? 20 : 1;
                    shotAt_ = frame + 60;  // the load dialog has faded in by then
                }
                break;
            case 1:  // "Einzelspiel", "Netzwerkspiel", or "Internetspiel"
                if (ClickOn(s.newGameMenu, !net           ? s.newGameSingle
                                           : net->Lobby() ? s.newGameInternet
                                                          : s.newGameNetwork))
                    stage_ = net ? 40 : 2;
                break;
            case 40:  // the network dialogs up to the game's start
                if (net->SetUp(frame, shot))
                    stage_ = 3;
                else if (!net->failure.empty())
                    stage_ = 7;
                break;
            case 2:
                OptionsStep(d, z);
                break;
            case 3:  // the deal: the cards are on their way to the seats
                game->Dealing(*this, !dealing_);
                dealing_ = true;
                if (cg.gs.phase > 1 || (cg.gs.phase == 1 && cg.gs.step >= 3 && FlightsInProgress > 4)) {
                    if (roundsPlayed_ == 0)
                        shot = "deal";
                    stage_ = 4;
                    dealing_ = false;
                    // Through the lobby the way ends at the first deal; a moment on, so that the
                    // other machine has dealt too before this one leaves.
                    if (net && net->Lobby()) {
                        stage_ = 41;
                        waitUntil = frame + 150;
                    }
                }
                break;
            case 4:  // play
                if (saveLoad == 1 && humanTurns >= 3 && HumanToAct() && clickAt == 0 && frame >= waitUntil) {
                    stage_ = 10;
                    break;
                }
                if ((MenuButtonMode == 2 || net) && Shown(s.gameList)) {
                    stage_ = 5;
                    shotAt_ = frame + 40;
                    break;
                }
                if (net && NetRoundMessage())
                    break;
                if (net && net->Play(frame, HumanToAct(), shot))
                    break;
                game->Play(*this);
                break;
            case 5:
                ResultsStep();
                break;
            case 41:
                if (frame >= waitUntil)
                    stage_ = 7;
                break;
            case 6:  // the match's end: the messages are answered in their own frames; then the menu
                // The collection returns to its main menu, the Zurizud edition to its game menu.
                if (MenuButtonMode == 0 && frame >= waitUntil &&
                    (EditionGame == kCollectionEdition ? app.dlg.active == s.mainMenu : Shown(s.gameMenu))) {
                    shot = "end";
                    stage_ = saveLoad == 2 ? 30 : 7;
                }
                break;
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
                SaveStep();
                break;
            case 20:
            case 21:
            case 22:
                LoadStep();
                break;
            case 50:  // "Hilfe" of the extras menu
                if (ClickOn(s.extrasMenu, app.ElementByCaption(s.extrasMenu, "Hilfe"))) {
                    stage_ = 51;
                    shotAt_ = frame + 40;  // the help has faded in by then
                    helpRow_ = 0;
                }
                break;
            case 51:
                HelpStep();
                break;
            case 52:  // the help closed: back from the extras menu to the game menu
                if (ClickOn(s.extrasMenu, BackButtonOf(app, s.extrasMenu))) {
                    helpToured_ = true;
                    stage_ = 0;
                    menuFrame_ = frame;
                }
                break;
            case 30:
            case 31:
            case 32:
                HighScoreStep();
                break;
            default:
                done = true;
                break;
        }
    }

    std::unique_ptr<TNetScript> net;                  // the network game's dialogs, when one is played
    void UseNetwork(NetRole role) {
        net = std::make_unique<TNetScript>(app, role, [this](int d, int e, double down, double across) {
            return ClickOn(d, e, down, across);
        });
    }
    std::function<void(const std::string&)> SaveNow;  // writes a picture of the last frame
    bool done = false;
    bool saved = false;   // --save-load save: the game was saved and listed
    bool failed = false;  // the script could not do what it was asked
    int optionPages = 0;   // options pages pictured after the first
    int helpChapters = 0;  // help chapters pictured
    int roundsPlayed() const { return roundsPlayed_; }

private:
    // PLAYSHOT_TRACE: the game's state, whenever it changed since the last frame.
    void TraceFrame(bool nested) {
        if (!trace)
            return;
        const std::string now = std::to_string(cg.gs.phase) + "/" + std::to_string(cg.gs.step) + " seat " +
                                std::to_string(cg.gs.akspieler) + " prompt " + std::to_string(cg.gs.promptState) +
                                " aStatus " + std::to_string(aStatus) + " flights " +
                                std::to_string(FlightsInProgress) + " menu " + std::to_string(MenuButtonMode) +
                                (nested ? " nested" : "") + " hands " + std::to_string(spi(1).anzahl) + "," +
                                std::to_string(spi(2).anzahl) + "," + std::to_string(spi(3).anzahl) + "," +
                                std::to_string(spi(4).anzahl) + " stock " + std::to_string(spi(11).anzahl) +
                                " stage " + std::to_string(stage_);
        if (now != traced_)
            std::fprintf(stderr, "frame %ld: %s\n", frame, now.c_str());
        traced_ = now;
    }
    // The game's options: pictured as they open, their further pages pictured, then the game's
    // part sets them and starts the match.
    void OptionsStep(int d, const TGameDialogIds& z) {
        if (trace && frame % 50 == 0)
            std::fprintf(stderr, "frame %ld: options dialog %d shown %d, wait %ld\n", frame, d,
                         int(Shown(d)), waitUntil);
        if (frame < waitUntil || !Shown(d))
            return;
        // The options as they open, once they have faded in.
        if (optionsShotAt_ < 0)
            optionsShotAt_ = frame + 30;
        if (frame < optionsShotAt_)
            return;
        if (frame == optionsShotAt_)
            shot = "options";
        if (OptionsPagesStep(d, z))
            return;
        if (game->OptionsStep(*this, d, z))
            stage_ = 3;
    }
    // The game saved from the in-game menu under the name the save dialog offers, the list with it
    // pictured, then the end.
    void SaveStep() {
        const TShellDialogs& s = ShellDialogs();
        switch (stage_) {
            case 10:  // the menu button of the table
                if (ClickOn(ShellDialogIds().buttonBar, 1))
                    stage_ = 11;
                break;
            case 11:  // "Speichern" of the in-game menu
                if (ClickOn(s.gameRunMenu, app.ElementByCaption(s.gameRunMenu, "Speichern"))) {
                    stage_ = 12;
                    shotAt_ = frame + 40;
                }
                break;
            case 12:  // the save dialog with the offered name; "OK" saves, the confirmation follows
                if (frame == shotAt_)
                    shot = "savedialog";
                else if (frame > shotAt_ && ClickOn(s.saveMenu, s.saveOk))
                    stage_ = 13;
                break;
            case 13:  // back in the save dialog, which lists the save now: the program ends
                if (frame >= waitUntil && Shown(s.saveMenu) && app.Element(s.saveMenu, s.saveList)->Stringscount > 0) {
                    shotAt_ = frame + 30;
                    stage_ = 14;
                }
                break;
            case 14:
                if (frame == shotAt_) {
                    shot = "savedlist";
                    saved = true;
                    stage_ = 7;
                }
                break;
            default:
                break;
        }
    }
    // "Spiel laden": the first save of the list loaded, the loaded table pictured, then the play.
    void LoadStep() {
        const TShellDialogs& s = ShellDialogs();
        switch (stage_) {
            case 20:  // "Spiel laden": the first save of the list is picked, "OK" loads it
                // An empty list has nothing to load: the run ends there, as a failure.
                if (frame > shotAt_ && Shown(s.loadMenu) && app.Element(s.loadMenu, s.loadList)->Stringscount == 0) {
                    std::fprintf(stderr, "playshot: the load dialog lists no saved game\n");
                    failed = true;
                    stage_ = 7;
                    break;
                }
                if (frame > shotAt_ && !app.GetEnabled(s.loadMenu, s.loadOk)) {
                    if (ClickOn(s.loadMenu, s.loadList, 0.08))
                        shotAt_ = frame + 30;
                } else if (frame == shotAt_) {
                    shot = "loaddialog";
                } else if (frame > shotAt_ && ClickOn(s.loadMenu, s.loadOk)) {
                    stage_ = 21;
                }
                break;
            case 21:  // the loaded game on the table
                if (MenuButtonMode == 1 && !Shown(s.loadMenu)) {
                    shotAt_ = frame + 40;
                    stage_ = 22;
                }
                break;
            case 22:
                if (frame == shotAt_) {
                    shot = "loaded";
                    stage_ = 4;
                }
                break;
            default:
                break;
        }
    }
    // After a loaded game's match: the high-score list from the game menu's extras, pictured.
    void HighScoreStep() {
        const TShellDialogs& s = ShellDialogs();
        switch (stage_) {
            case 30:  // "Extras", then "Bestenliste"; the collection ends a match in its main menu,
                      // whose game button opens the game menu again
                if (!Shown(s.gameMenu) && EditionGame == kCollectionEdition) {
                    ClickOn(s.mainMenu, GameMenuButton(gameType) + variant);
                    break;
                }
                if (ClickOn(s.gameMenu, s.gameMenuExtras))
                    stage_ = 31;
                break;
            case 31:
                if (ClickOn(s.extrasMenu, app.ElementByCaption(s.extrasMenu, "Bestenliste"))) {
                    shotAt_ = frame + 40;
                    stage_ = 32;
                }
                break;
            case 32:
                if (frame == shotAt_) {
                    shot = "highscore";
                    stage_ = 7;
                }
                break;
            default:
                break;
        }
    }
    // The options' further pages ("Regeln", Zurizud's "Abrechnung"), each pictured once it has
    // faded in (options2.png, options3.png), then the first page again. True while under way.
    bool OptionsPagesStep(int d, const TGameDialogIds& z) {
        if (optionsPage_ > 4)
            return false;
        const int page = optionsPage_ <= 3 ? optionsPage_ : 1;
        const int button = z.tabButtons[page];
        if (button <= 0 || !app.IsVisible(d, button)) {
            ++optionsPage_;
            return true;
        }
        if (pageShotAt_ < 0) {
            if (ClickOn(d, button))
                pageShotAt_ = frame + 30;
            return true;
        }
        // The page is pictured once its fade is over: the frames the fade takes depend on the
        // machine's frame rate (the fade runs on the program's clock).
        if (frame < pageShotAt_ || (Fading(d) && frame < pageShotAt_ + 600))
            return true;
        if (page != 1) {
            shot = "options" + std::to_string(page);
            ++optionPages;
        }
        pageShotAt_ = -1;
        ++optionsPage_;
        return true;
    }
    // The help: its contents (help.png), then each line of the contents clicked in turn, scrolled
    // to by the list's arrows; each chapter a click shows is pictured once (help1.png, ...). A
    // heading shows the first chapter under it, which the next line shows again.
    void HelpStep() {
        const TShellDialogs& s = ShellDialogs();
        const int d = s.help;
        const TQLXElement* list = app.Element(d, s.helpContents);
        if (frame < shotAt_ || !Shown(d) || !list)
            return;
        if (helpRow_ == 0) {
            shot = "help";
            helpRow_ = 1;
            lastChapter_ = app.GetListString(d, s.helpChapterText, 1);
            return;
        }
        if (helpClicked_) {
            const std::string heading = app.GetListString(d, s.helpChapterText, 1);
            if (heading != lastChapter_ || helpChapters == 0) {
                lastChapter_ = heading;
                ++helpChapters;
                shot = "help" + std::to_string(helpChapters);
            }
            helpClicked_ = false;
            ++helpRow_;
            return;
        }
        if (helpRow_ > list->Stringscount) {
            if (ClickOn(d, BackButtonOf(app, d)))
                stage_ = 52;
            return;
        }
        const int rows = std::max<int>(1, list->visibleRows);
        if (helpRow_ > list->TopIndex + rows) {
            ClickOn(d, Arrow(d, s.helpContents, true));
            return;
        }
        if (helpRow_ <= list->TopIndex) {
            ClickOn(d, Arrow(d, s.helpContents, false));
            return;
        }
        // The list's rows start 5 units below its top edge, each as high as its row height.
        const double row = list->iconNumber > 0 ? list->iconNumber : 1;
        const double down = (5 + (helpRow_ - list->TopIndex - 0.5) * row) / list->height;
        if (ClickOn(d, s.helpContents, down)) {
            helpClicked_ = true;
            shotAt_ = frame + 3;
        }
    }

    // The result list, once it has faded in; its button goes on.
    void ResultsStep() {
        const TShellDialogs& s = ShellDialogs();
        if (frame == shotAt_) {
            ++roundsPlayed_;
            shot = "results" + std::to_string(roundsPlayed_);
            lastRound_ = app.GetElementText(s.gameList, 2) == app.GetFragment("f_dialog_ende");
        } else if (frame > shotAt_ + 5 && ClickOn(s.gameList, 2)) {
            stage_ = lastRound_ ? 6 : 3;
        }
    }
    // A network game's round message: its "Weiter" once it has faded in. True while it shows.
    bool NetRoundMessage() {
        const int box = ShellDialogs().messageBox;
        if (!Shown(box) || !app.IsVisible(box, 3))
            return false;
        if (netMessageAt_ < 0)
            netMessageAt_ = frame + 30;
        if (frame >= netMessageAt_ && ClickOn(box, 3))
            netMessageAt_ = -1;
        return true;
    }
    long netMessageAt_ = -1;
    long optionsShotAt_ = -1;  // the frame of options.png
    int optionsPage_ = 2;      // the options page to picture next (4: back to the first)
    long pageShotAt_ = -1;     // the frame of that page's picture, once its button was clicked
    int helpRow_ = 0;          // the help's contents line to click next (0: the contents first)
    bool helpClicked_ = false;  // a contents line was clicked; its chapter is pictured next
    bool helpToured_ = false;   // the help was walked through
    std::string lastChapter_;   // the heading line of the chapter pictured last
    bool dealing_ = false;      // the deal under way was handed to the game's part
    void AnswerMessageBox() {
        const int d = app.dlg.messageDialog;
        int x = 0, y = 0;
        if (d <= 0 || app.dlg.active != d || !ElementCentre(app, d, app.dlg.messageOk, x, y))
            return;
        if (messageShotAt_ == 0) {
            messageShotAt_ = frame + 30;
        } else if (frame == messageShotAt_) {
            ++messages_;
            shot = "message" + std::to_string(messages_);
        } else if (frame == messageShotAt_ + 2) {
            Move(x, y);
        } else if (frame > messageShotAt_ + 8 && frame >= waitUntil) {
            Click(x, y);
            waitUntil = frame + 20;
            messageShotAt_ = 0;
        }
    }

    long menuFrame_ = 0;  // the frame the game menu was reached from the main menu
    int stage_;
    int roundsPlayed_ = 0;
    bool lastRound_ = false;
    long messageShotAt_ = 0;
    int messages_ = 0;
    long shotAt_ = 0;
    std::string traced_;
};


// The framework's start-up up to its main loop, which the tool runs itself.
void StartUpWithoutLoop(Tglapp& app, int width, int height) {
    app.startTick = plat::GetTickCount();
    app.Raise(evOptionsApplied, evOptionsApplied);
    app.InitDisplay(width, height, false);
    // The window's size picks the picture format, as a resized window's does: 1280 x 720 is 16:9.
    app.ResizeHook();
    app.SetView(width, height);
    app.LoadFonts();
    app.LoadSurfaces();
    app.Raise(evStartup, evStartup);
    app.state = qsRunning;
    app.info.sampleTick = app.info.secondTick = plat::GetTickCount();
    app.info.frameCounter = 20;
    app.CreateMessageButtons();
    app.FitDialogsToAspect(true, -1, false);
    app.mainLoopStartTick = plat::GetTickCount();
}

// The command line's switches.
struct TSwitches {
    int width = 1280, height = 720, autoPlay = 0, rounds = 2, takePile = 1, speed = 0, edition = kZurizudEdition;
    int seats = 0;
    int saveLoad = 0;
    int quick = 0;
    int view = 0;  // 0 as the settings say, 1 "Von oben", 2 "Seitlich"
    int pokerVariant = 0;
    std::string game = "canasta";
    std::string netRole, resultFile, lobbyAddress;
    long maxFrames = 60000;
    uint32_t seed = 1;
    std::set<std::string> given;  // the switches given
};

// Refused rather than ignored: a switch the tool does not know, a value it cannot take, a
// switch the chosen game's script has no use for (exit code 2).
int Refuse(const std::string& why) {
    std::fprintf(stderr, "playshot: %s\n", why.c_str());
    return 2;
}

// The switches after the two folders, read and checked against each other: 0, or the exit code of
// a refusal.
int ReadSwitches(int argc, char** argv, TSwitches& w) {
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return Refuse(key + " wants a value");
        const char* value = argv[i + 1];
        const std::string v = value;
        w.given.insert(key);
        if ((key == "--save-load" && v != "save" && v != "load") ||
            (key == "--variant" && v != "nl" && v != "pl" && v != "sl") ||
            (key == "--view" && v != "top" && v != "side"))
            return Refuse(key + " cannot be \"" + v + "\"");
        if (key == "--size")
            std::sscanf(value, "%dx%d", &w.width, &w.height);
        else if (key == "--seed")
            w.seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (key == "--rounds")
            w.rounds = std::max(1, std::atoi(value));
        else if (key == "--auto")
            w.autoPlay = std::atoi(value);
        else if (key == "--take-pile")
            w.takePile = std::atoi(value);
        else if (key == "--speed")
            w.speed = std::clamp(std::atoi(value), 1, 6);
        else if (key == "--seats")
            w.seats = std::max(2, std::atoi(value));
        else if (key == "--max-frames")
            w.maxFrames = std::atol(value);
        else if (key == "--save-load")
            w.saveLoad = std::string(value) == "save" ? 1 : std::string(value) == "load" ? 2 : 0;
        else if (key == "--edition")
            w.edition = std::atoi(value);
        else if (key == "--game")
            w.game = value;
        else if (key == "--net")
            w.netRole = value;
        else if (key == "--result")
            w.resultFile = value;
        else if (key == "--lobby")
            w.lobbyAddress = value;
        else if (key == "--quick")
            w.quick = std::atoi(value);
        else if (key == "--variant")
            w.pokerVariant = std::string(value) == "pl" ? 1 : std::string(value) == "sl" ? 2 : 0;
        else if (key == "--view")
            w.view = std::string(value) == "top" ? 1 : std::string(value) == "side" ? 2 : 0;
        else
            return Refuse("unknown switch " + key);
    }
    const NetRole role = NetRoleByName(w.netRole);
    // Zurizud's edition plays Zurizud over the network (also through the lobby); the collection's Skat
    // plays on the local network.
    const bool netZurizud = w.game == "canasta" && w.edition == kZurizudEdition;
    const bool netSkat = w.game == "skat" && w.edition == kCollectionEdition &&
                         (role == NetRole::kHost || role == NetRole::kJoin);
    if (!w.netRole.empty() && (role == NetRole::kNone || (!netZurizud && !netSkat))) {
        std::fprintf(stderr,
                     "playshot: --net is host, join, lobby-host or lobby-join, in Zurizud's edition, or host or "
                     "join for Skat in the collection\n");
        return 2;
    }
    if ((role == NetRole::kLobbyHost || role == NetRole::kLobbyJoin) == w.lobbyAddress.empty()) {
        std::fprintf(stderr, "playshot: --lobby ADDRESS goes with --net lobby-host and lobby-join\n");
        return 2;
    }
    if (w.edition != kZurizudEdition && w.edition != kCollectionEdition) {
        std::fprintf(stderr, "playshot: --edition is 4 (Zurizud) or 18 (the collection)\n");
        return 2;
    }
    // Each game's seat is played by its own part (PlayshotGameByName). Mau-Mau's internal name is
    // "crazyeights".
    if (w.game == "maumau")
        w.game = "crazyeights";
    return 0;
}

// The switches the game's part has no use for, and a game outside Zurizud's edition: 0, or the exit
// code of a refusal.
int CheckGameSwitches(const TSwitches& w, const TPlayshotGame& part) {
    // Only the collection has the other games; each switch below drives one part of the scripts.
    if (w.game != "canasta" && w.edition != kCollectionEdition)
        return Refuse("the game \"" + w.game + "\" is played in the collection (--edition 18)");
    const bool seatsSet = part.SeatsInOptions();
    if (w.given.count("--variant") && w.game != "poker")
        return Refuse("--variant goes with --game poker, not \"" + w.game + "\"");
    if (w.given.count("--take-pile") && w.game != "canasta")
        return Refuse("--take-pile goes with --game canasta, not \"" + w.game + "\"");
    if (w.given.count("--seats") && !seatsSet)
        return Refuse("--seats is not set in the options of \"" + w.game + "\"");
    if (w.given.count("--auto") && w.game != "canasta" && w.game != "rummy" && w.game != "ginrummy")
        return Refuse("--auto plays only Zurizud, Rommé and Gin Rummy, not \"" + w.game + "\"");
    return 0;
}

// The match played in the program folder `folder`, its pictures written to `outFolder`: the exit code.
int PlayMatch(const TSwitches& w, const char* folder, const char* outFolder, TPlayshotGame& part, int gameType) {
    const NetRole role = NetRoleByName(w.netRole);
    std::string resultFile = w.resultFile;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out = std::filesystem::absolute(outFolder);
    if (!resultFile.empty())
        resultFile = std::filesystem::absolute(resultFile).string();
    std::filesystem::create_directories(out);
    if (chdir(folder) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", folder);
        return 1;
    }
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    int status = 0;
    {
        auto app = std::make_unique<Tglapp>(true, static_cast<uint8_t>(w.edition));
        TScript script(*app, w.autoPlay != 0, w.seed, w.rounds, gameType);
        script.seats = w.seats;
        script.takePile = w.takePile != 0;
        script.saveLoad = w.saveLoad;
        script.quick = w.quick != 0;
        script.variant = w.pokerVariant;
        script.game = &part;
        script.trace = std::getenv("PLAYSHOT_TRACE") != nullptr;
        if (role != NetRole::kNone) {
            script.UseNetwork(role);
            script.net->trace = script.trace;
            script.net->skat = gameType == gtSkat;
            script.net->skatGames = w.rounds == 1 ? 1 : 3;
            // The player's name from the settings store, as the program takes it at its start.
            app->Raise(evReadUserName, evReadUserName);
            // The lobby as the command line names it: a server list's address, or "server:<host>:<port>".
            if (!w.lobbyAddress.empty())
                app->Args = {w.lobbyAddress.rfind("server:", 0) == 0 ? w.lobbyAddress
                                                                      : "serverlist:" + w.lobbyAddress};
        }
        // The same seed for every run, whatever the clock says at the game's start.
        CtlServices().SeedFromClock = [seed = w.seed] { RandSeed(seed); };
        // A network game's deck of each hand from the seed and the hand's number. The random source
        // is drawn from in frames whose number follows the machine's pace (the menu's flying cards,
        // the waits for the other seat) before the host shuffles: the deals, and with them the
        // match's length, would differ from run to run.
        if (role != NetRole::kNone) {
            TGameEntries& entries = GameEntries(gameType);
            entries.BuildDeck = [build = entries.BuildDeck, seed = w.seed] {
                RandSeed(seed * 1000u + static_cast<uint32_t>(cg.gs.roundCounter));
                if (build)
                    build();
            };
        }
        // Quick: the cards move by the table's largest step each frame, the one a machine drawing
        // at the table's lowest counted frame rate sees, however fast this one draws.
        if (w.quick != 0)
            FlightServices().FrameRate = [] { return kMinFrameRate; };
        const auto sink = app->OnEvent;
        std::function<void(const std::string&)> saveNested;
        app->OnEvent = [&](int id, int param) {
            sink(id, param);
            if (id != evFrame)
                return;
            script.Tick(param == 0);
            // A message box waits in frames nested in the outer one, which ends only once it is
            // answered: its picture is taken in its own frame, the dialogs drawn over the scene.
            if (param == 0 && !script.shot.empty() && saveNested) {
                app->DrawGui();
                saveNested(script.shot);
                script.shot.clear();
            }
        };
        StartUpWithoutLoop(*app, w.width, w.height);
        if (w.speed > 0) {
            const TShellDialogs& d = ShellDialogs();
            app->SetTopIndex(d.display, d.speedList, w.speed);
            app->SetTopIndex(d.display, d.showTimeList, w.speed);
        }
        // The table's view as the display options' "Perspektive" list chooses it.
        if (w.view > 0)
            app->SetTopIndex(ShellDialogs().display, ShellDialogs().viewList, w.view);
        if (!app->HasGL()) {
            std::fprintf(stderr, "playshot: no OpenGL context\n");
            return 1;
        }
        long frames = 0;
        script.SaveNow = [&](const std::string& name) {
            const std::string file = (out / (name + ".png")).string();
            glFinish();
            if (WriteFrameImage(file, app->viewportWidth, app->viewportHeight))
                std::printf("playshot: %s (frame %ld)\n", file.c_str(), frames);
            else
                status = 1;
            if (script.trace) {
                std::string piles;
                for (int p = 7; p <= 16; ++p)
                    for (int i = 1; i <= spi(p).anzahl; ++i) {
                        double x = 0, y = 0;
                        CardScreenCentre(p, i, x, y);
                        piles += " " + std::to_string(p) + "." + std::to_string(i) + "@" +
                                 std::to_string(int(x)) + "," + std::to_string(int(y)) + "/" +
                                 std::to_string(int(spi(p).slot(i).rot[0])) + "," +
                                 std::to_string(int(spi(p).slot(i).rot[1])) + "," +
                                 std::to_string(int(spi(p).slot(i).rot[2])) + "/" +
                                 std::to_string(int(spi(p).slot(i).pos[2])) + " m" +
                                 std::to_string(int(spi(p).slot(i).bewegt)) + "," +
                                 std::to_string(int(spi(p).slot(i).animart)) + "," +
                                 std::to_string(int(spi(p).slot(i).zielstapel)) + " k" +
                                 std::to_string(int(spi(p).slot(i).karte.rank)) + "/" +
                                 std::to_string(int(spi(p).slot(i).karte.suit));
                    }
                std::fprintf(stderr, "%s: cards on the table:%s\n", name.c_str(), piles.c_str());
            }
        };
        saveNested = script.SaveNow;
        while (!script.done && !app->IsQuitting() && frames < w.maxFrames) {
            try {
                app->DoFrame(false);
            } catch (...) {
                app->HandleException(std::current_exception());
                status = 1;
                break;
            }
            ++frames;
            if (!script.shot.empty()) {
                script.SaveNow(script.shot);
                script.shot.clear();
            }
        }
        if (!script.done) {
            std::fprintf(stderr, "playshot: stopped after %ld frames (phase %d, step %d)\n", frames, cg.gs.phase,
                         cg.gs.step);
            script.SaveNow("stopped");
            status = 1;
        }
        std::printf(
            "playshot: %ld frames, %d rounds, %d human turns, %d melds and %d lay-offs by clicks, %d pile takes, %d "
            "canastas, %d clicks that changed nothing\n",
            frames, script.roundsPlayed(), script.humanTurns, script.melds, script.layOffs, script.pileTakes,
            script.canastas, script.ignoredClicks);
        std::printf("playshot: %d further options pages, %d help chapters pictured\n", script.optionPages,
                    script.helpChapters);
        if (script.takeFaults > 0 || script.failed)
            status = 1;
        // A match that ended before the human seat's third turn was never saved.
        if (w.saveLoad == 1 && !script.saved) {
            std::fprintf(stderr, "playshot: the game ended before it was saved\n");
            status = 1;
        }
        part.Report();
        if (script.net) {
            if (!script.net->failure.empty()) {
                std::fprintf(stderr, "playshot: %s\n", script.net->failure.c_str());
                status = 1;
            }
            if (status == 0 && !FinishNetGame(*app, role == NetRole::kHost || role == NetRole::kLobbyHost, resultFile))
                status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: playshot <program folder> <out folder> [--size WxH] [--seed S] [--rounds N] "
                     "[--auto 1] [--max-frames N] [--take-pile 0|1] [--speed 1..6] [--edition 4|18] [--game NAME] "
                     "[--save-load save|load] [--seats N] [--net host|join|lobby-host|lobby-join] [--lobby ADDRESS] "
                     "[--result FILE] [--quick 1] [--view top|side]\n");
        return 2;
    }
    TSwitches w;
    if (const int refused = ReadSwitches(argc, argv, w))
        return refused;
    int gameType = 0;
    const std::unique_ptr<TPlayshotGame> part = PlayshotGameByName(w.game, gameType);
    if (!part) {
        std::fprintf(stderr, "playshot: no play is scripted for the game \"%s\" yet\n", w.game.c_str());
        return 2;
    }
    if (const int refused = CheckGameSwitches(w, *part))
        return refused;
    return PlayMatch(w, argv[1], argv[2], *part, gameType);
}
