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
#include "core/k12.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canastaki.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/games.h"
#include "games/trick/jass.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
#include "platform/encoding.h"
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
#include "tools/playshot_blackjack.h"
#include "tools/playshot_poker.h"
#include "tools/playshot_maumau.h"
#include "tools/playshot_jass.h"
#include "tools/playshot_doppelkopf.h"
#include "tools/playshot_schafkopf.h"
#include "tools/playshot_skat.h"
#include "tools/playshot_schnapsen.h"

namespace {

// The window pixel of the centre of a dialog element (or of a point `down` of its height from its
// top).
// across: where along the element (0 its left edge, 1 its right), or, above 1, that many
// dialog units in from its left edge (a check box's box).
bool ElementCentre(const Tglapp& app, int dialog, int element, int& x, int& y, double down = 0.5,
                   double across = 0.5) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    if (!d || !e || !d->visible || !e->visible)
        return false;
    const double vx = d->x + e->x + (across > 1 ? across : e->width * across), vy = d->y + e->y + e->height * down;
    x = static_cast<int>(vx / 807.0 * app.viewportWidth);
    y = static_cast<int>(vy / 607.0 * app.viewportHeight);
    return true;
}

void Move(int x, int y) {
    plat::Event ev;
    ev.kind = plat::EvKind::MouseMove;
    ev.x = x;
    ev.y = y;
    plat::PushEvent(ev);
}
void Click(int x, int y) {
    plat::Event ev;
    ev.x = x;
    ev.y = y;
    ev.button = plat::mbLeft;
    ev.kind = plat::EvKind::MouseDown;
    ev.shift = plat::ssLeft;
    plat::PushEvent(ev);
    ev.kind = plat::EvKind::MouseUp;
    ev.shift = 0;
    plat::PushEvent(ev);
}
void Key(int vk, int shift) {
    plat::Event ev;
    ev.kind = plat::EvKind::KeyDown;
    ev.vk = vk;
    ev.shift = shift;
    plat::PushEvent(ev);
    ev.kind = plat::EvKind::KeyUp;
    plat::PushEvent(ev);
}

// The hand position of a card of the plan: the first slot of seat 1 holding it that is not taken yet.
int HandSlotOf(TKarte k, const std::vector<int>& taken) {
    for (int i = 1; i <= spi(1).anzahl; ++i)
        if (ksame(spi(1).slot(i).karte, k) && std::find(taken.begin(), taken.end(), i) == taken.end())
            return i;
    return 0;
}

bool Raised(int slot) {
    const TCardSlot& c = spi(1).slot(slot);
    return c.bewegt && c.animart == 1 && c.hubphase != 1;
}

// A point on the part of a hand card the player sees: the next card covers its right side, so in a
// crowded hand the point lies between its left edge and the next card's.
bool HandCardPoint(int slot, double& x, double& y, float v = 0.8f) {
    if (slot >= spi(1).anzahl)
        return CardScreenPoint(1, slot, 0.5f, v, x, y);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!CardScreenPoint(1, slot, 0.0f, v, x0, y0) || !CardScreenPoint(1, slot + 1, 0.0f, v, x1, y1))
        return false;
    double xc = 0, yc = 0;
    if (!CardScreenPoint(1, slot, 0.5f, v, xc, yc))
        return false;
    // Never past the card's own middle.
    x = std::min((x0 + x1) / 2, xc);
    y = (y0 + y1) / 2;
    return true;
}

// The scripted player. It runs once per frame, inside the frame (nested frames of modal dialogs
// included), and only ever acts through the event queue: mouse moves, clicks and keys.
class TScript {
public:
    TScript(Tglapp& app, bool autoPlay, uint32_t seed, int rounds, int gameType)
        : app_(app), autoPlay_(autoPlay), seed_(seed), rounds_(rounds), gameType_(gameType),
          stage_(EditionGame == kCollectionEdition ? -1 : 0) {}

    int saveLoad = 0;  // 1: save the game and end, 2: load it and play on
    int seats = 0;     // Rommé's seat count set in its options (0: as they stand)

    void Tick(bool nested) {
        ++frames_;
        if (trace) {
            const std::string now = std::to_string(cg.gs.phase) + "/" + std::to_string(cg.gs.step) + " seat " +
                                    std::to_string(cg.gs.akspieler) + " prompt " + std::to_string(cg.gs.promptState) +
                                    " aStatus " + std::to_string(aStatus) + " flights " +
                                    std::to_string(FlightsInProgress) + " menu " + std::to_string(MenuButtonMode) +
                                    (nested ? " nested" : "") + " hands " + std::to_string(spi(1).anzahl) + "," +
                                    std::to_string(spi(2).anzahl) + "," + std::to_string(spi(3).anzahl) + "," +
                                    std::to_string(spi(4).anzahl) + " stock " + std::to_string(spi(11).anzahl) +
                                    " stage " + std::to_string(stage_);
            if (now != traced_)
                std::fprintf(stderr, "frame %ld: %s\n", frames_, now.c_str());
            traced_ = now;
        }
        if (nested) {
            AnswerMessageBox();
            // A network game's round message and standings wait in nested frames.
            if (net && stage_ == 4 && Shown(ShellDialogs().gameList)) {
                stage_ = 5;
                shotAt_ = frames_ + 40;
            } else if (net && stage_ == 4) {
                NetRoundMessage();
            } else if (net && stage_ == 5) {
                ResultsStep();
            }
            return;
        }
        const TShellDialogs& s = ShellDialogs();
        const TGameDialogIds& z = GameDialogs(gameType_);
        const int d = z.optionsDialog;
        switch (stage_) {
            case -1:  // the collection's main menu: the game's button
                if (frames_ == 20)
                    shot = "mainmenu";
                // Poker's limit variants have their buttons right after Poker's.
                if (frames_ >= 30 && ClickOn(s.mainMenu, GameMenuButton(gameType_) + (Poker() ? pokerVariant : 0))) {
                    stage_ = 0;
                    menuFrame_ = frames_;
                }
                break;
            case 0:  // the game menu: "Neues Spiel", or "Spiel laden"
                if (frames_ - menuFrame_ == 20 && !helpToured_)
                    shot = "menu";
                // The game's help first, each chapter the player can open (not in a network game,
                // whose other seat waits, nor in a loaded one, whose help the saving run showed).
                if (frames_ - menuFrame_ >= 30 && !helpToured_ && !net && saveLoad != 2) {
                    if (ClickOn(s.gameMenu, s.gameMenuExtras))
                        stage_ = 50;
                    break;
                }
                if (frames_ - menuFrame_ >= 30 &&
                    ClickOn(s.gameMenu, saveLoad == 2 ? s.gameMenuLoad : s.gameMenuNew)) {
                    stage_ = saveLoad == 2 ? 20 : 1;
                    shotAt_ = frames_ + 60;  // the load dialog has faded in by then
                }
                break;
            case 1:  // "Einzelspiel", "Netzwerkspiel", or "Internetspiel"
                if (ClickOn(s.newGameMenu, !net           ? s.newGameSingle
                                           : net->Lobby() ? s.newGameInternet
                                                          : s.newGameNetwork))
                    stage_ = net ? 40 : 2;
                break;
            case 40:  // the network dialogs up to the game's start
                if (net->SetUp(frames_, shot))
                    stage_ = 3;
                else if (!net->failure.empty())
                    stage_ = 7;
                break;
            case 2: {  // Zurizud's options: the rounds of the match, then the start button
                if (trace && frames_ % 50 == 0)
                    std::fprintf(stderr, "frame %ld: options dialog %d shown %d, wars step %d, wait %ld\n", frames_, d,
                                 int(Shown(d)), warsOption_, wait_);
                if (frames_ < wait_ || !Shown(d))
                    break;
                // The options as they open, once they have faded in.
                if (optionsShotAt_ < 0)
                    optionsShotAt_ = frames_ + 30;
                if (frames_ < optionsShotAt_)
                    break;
                if (frames_ == optionsShotAt_)
                    shot = "options";
                if (OptionsPagesStep(d, z))
                    break;
                if (Schnapsen()) {
                    SchnapsenOptions(d, z);
                    break;
                }
                if (Schafkopf()) {
                    SchafkopfOptionsStep(d, z);
                    break;
                }
                if (Skat()) {
                    SkatOptionsStep(d, z);
                    break;
                }
                if (Jass() || Doppelkopf()) {
                    JassOptionsStep(d, z);
                    break;
                }
                if (Poker()) {
                    PokerOptionsStep(d, z);
                    break;
                }
                // Blackjack's rounds list stands alone (no box switches it): the rounds, then start.
                if (Blackjack()) {
                    const int top = app_.GetTopIndex(d, z.roundsList);
                    if (top != rounds_) {
                        ClickOn(d, Arrow(d, z.roundsList, top < rounds_));
                    } else {
                        RandSeed(seed_);
                        if (ClickOn(d, z.startButton))
                            stage_ = 3;
                    }
                    break;
                }
                // War's rounds end after three wars, so that a match shows its results soon.
                // The box lies on the "Regeln" page: there and back through the page buttons.
                if (gameType_ == gtWar && warsOption_ < 3) {
                    const char* steps[3] = {"Regeln", "3 Wars", "Allgemein"};
                    const int e = app_.ElementByCaption(d, steps[warsOption_]);
                    if (e <= 0 || (warsOption_ == 1 && app_.GetChecked(d, e)))
                        ++warsOption_;
                    else if (ClickOn(d, e))
                        ++warsOption_;
                    break;
                }
                const int check = app_.Element(d, z.roundsList)->controlling;
                const int top = app_.GetTopIndex(d, z.roundsList);
                if (trace && frames_ % 50 == 0)
                    std::fprintf(stderr, "frame %ld: options: rounds %d, ticked %d\n", frames_, top,
                                 int(app_.GetChecked(d, check)));
                if (!app_.GetChecked(d, check)) {
                    ClickOn(d, check);
                } else if (top != rounds_) {
                    ClickOn(d, Arrow(d, z.roundsList, top < rounds_));
                } else if (seats > 0 &&
                           (Rummy() || gameType_ == gtOldMaid || gameType_ == gtGoFish || MauMauOrSchwimmen()) &&
                           z.playerCountList > 0 &&
                           app_.GetTopIndex(d, z.playerCountList) != seats - 1) {
                    // The list's entries start at one opponent.
                    ClickOn(d, Arrow(d, z.playerCountList, app_.GetTopIndex(d, z.playerCountList) < seats - 1));
                } else if (autoPlay_ && !app_.input.AutoPlay()) {
                    for (char c : std::string("KLOMP"))
                        Key(c, plat::ssShift);
                    Key('Q', plat::ssShift);
                    wait_ = frames_ + 5;
                } else {
                    // The deck is shuffled before the game seeds the random source: seed it here.
                    RandSeed(seed_);
                    if (ClickOn(d, z.startButton))
                        stage_ = 3;
                }
                break;
            }
            case 3:  // the deal: the cards are on their way to the seats
                snp_.GameStarts();
                // Rommé and Gin Rummy: the mouse leaves the spot of the button that started the
                // round, which lies over the hand; a card the hover raised there would stay up when
                // the draw prompt locks the hand and read as a selection the script cannot lower.
                if (Rummy() && !mouseOffHand_) {
                    Move(app_.viewportWidth / 2, 4);
                    mouseOffHand_ = true;
                }
                if (cg.gs.phase > 1 || (cg.gs.phase == 1 && cg.gs.step >= 3 && FlightsInProgress > 4)) {
                    if (roundsPlayed_ == 0)
                        shot = "deal";
                    stage_ = 4;
                    mouseOffHand_ = false;
                    // Through the lobby the way ends at the first deal; a moment on, so that the
                    // other machine has dealt too before this one leaves.
                    if (net && net->Lobby()) {
                        stage_ = 41;
                        wait_ = frames_ + 150;
                    }
                }
                break;
            case 4:  // play
                if (saveLoad == 1 && humanTurns >= 3 && HumanToAct() && clickAt_ == 0 && frames_ >= wait_) {
                    stage_ = 10;
                    break;
                }
                if ((MenuButtonMode == 2 || net) && Shown(s.gameList)) {
                    stage_ = 5;
                    shotAt_ = frames_ + 40;
                    break;
                }
                if (net && NetRoundMessage())
                    break;
                if (net && net->Play(frames_, HumanToAct(), shot))
                    break;
                if (Schnapsen())
                    PlaySchnapsen();
                else if (Schafkopf())
                    PlaySchafkopf();
                else if (Skat())
                    PlaySkat();
                else if (Jass())
                    PlayJass();
                else if (Doppelkopf())
                    PlayDoppelkopf();
                else if (Blackjack())
                    PlayBlackjack();
                else if (Poker())
                    PlayPoker();
                else if (Family())
                    PlayFamily();
                else if (Rummy() && !autoPlay_)
                    PlayRummy();
                else if (!autoPlay_)
                    Play();
                break;
            case 5:
                ResultsStep();
                break;
            case 41:
                if (frames_ >= wait_)
                    stage_ = 7;
                break;
            case 6:  // the match's end: the messages are answered in their own frames; then the menu
                // The collection returns to its main menu, the Zurizud edition to its game menu.
                if (MenuButtonMode == 0 && frames_ >= wait_ &&
                    (EditionGame == kCollectionEdition ? app_.dlg.active == s.mainMenu : Shown(s.gameMenu))) {
                    shot = "end";
                    stage_ = saveLoad == 2 ? 30 : 7;
                }
                break;
            case 10:  // the menu button of the table
                if (ClickOn(ShellDialogIds().buttonBar, 1))
                    stage_ = 11;
                break;
            case 11:  // "Speichern" of the in-game menu
                if (ClickOn(s.gameRunMenu, app_.ElementByCaption(s.gameRunMenu, "Speichern"))) {
                    stage_ = 12;
                    shotAt_ = frames_ + 40;
                }
                break;
            case 12:  // the save dialog with the offered name; "OK" saves, the confirmation follows
                if (frames_ == shotAt_)
                    shot = "savedialog";
                else if (frames_ > shotAt_ && ClickOn(s.saveMenu, s.saveOk))
                    stage_ = 13;
                break;
            case 13:  // back in the save dialog, which lists the save now: the program ends
                if (frames_ >= wait_ && Shown(s.saveMenu) && app_.Element(s.saveMenu, s.saveList)->Stringscount > 0) {
                    shotAt_ = frames_ + 30;
                    stage_ = 14;
                }
                break;
            case 14:
                if (frames_ == shotAt_) {
                    shot = "savedlist";
                    saved = true;
                    stage_ = 7;
                }
                break;
            case 20:  // "Spiel laden": the first save of the list is picked, "OK" loads it
                // An empty list has nothing to load: the run ends there, as a failure.
                if (frames_ > shotAt_ && Shown(s.loadMenu) && app_.Element(s.loadMenu, s.loadList)->Stringscount == 0) {
                    std::fprintf(stderr, "playshot: the load dialog lists no saved game\n");
                    failed = true;
                    stage_ = 7;
                    break;
                }
                if (frames_ > shotAt_ && !app_.GetEnabled(s.loadMenu, s.loadOk)) {
                    if (ClickOn(s.loadMenu, s.loadList, 0.08))
                        shotAt_ = frames_ + 30;
                } else if (frames_ == shotAt_) {
                    shot = "loaddialog";
                } else if (frames_ > shotAt_ && ClickOn(s.loadMenu, s.loadOk)) {
                    stage_ = 21;
                }
                break;
            case 21:  // the loaded game on the table
                if (MenuButtonMode == 1 && !Shown(s.loadMenu)) {
                    shotAt_ = frames_ + 40;
                    stage_ = 22;
                }
                break;
            case 22:
                if (frames_ == shotAt_) {
                    shot = "loaded";
                    stage_ = 4;
                }
                break;
            case 50:  // "Hilfe" of the extras menu
                if (ClickOn(s.extrasMenu, app_.ElementByCaption(s.extrasMenu, "Hilfe"))) {
                    stage_ = 51;
                    shotAt_ = frames_ + 40;  // the help has faded in by then
                    helpRow_ = 0;
                }
                break;
            case 51:
                HelpStep();
                break;
            case 52:  // the help closed: back from the extras menu to the game menu
                if (ClickOn(s.extrasMenu, BackButtonOf(app_, s.extrasMenu))) {
                    helpToured_ = true;
                    stage_ = 0;
                    menuFrame_ = frames_;
                }
                break;
            case 30:  // "Extras", then "Bestenliste"; the collection ends a match in its main menu,
                      // whose game button opens the game menu again
                if (!Shown(s.gameMenu) && EditionGame == kCollectionEdition) {
                    ClickOn(s.mainMenu, GameMenuButton(gameType_) + (Poker() ? pokerVariant : 0));
                    break;
                }
                if (ClickOn(s.gameMenu, s.gameMenuExtras))
                    stage_ = 31;
                break;
            case 31:
                if (ClickOn(s.extrasMenu, app_.ElementByCaption(s.extrasMenu, "Bestenliste"))) {
                    shotAt_ = frames_ + 40;
                    stage_ = 32;
                }
                break;
            case 32:
                if (frames_ == shotAt_) {
                    shot = "highscore";
                    stage_ = 7;
                }
                break;
            default:
                done = true;
                break;
        }
    }

    std::string shot;                                 // a picture to take after this frame
    std::unique_ptr<TNetScript> net;                  // the network game's dialogs, when one is played
    void UseNetwork(NetRole role) {
        net = std::make_unique<TNetScript>(app_, role, [this](int d, int e, double down, double across) {
            return ClickOn(d, e, down, across);
        });
    }
    std::function<void(const std::string&)> SaveNow;  // writes a picture of the last frame
    bool done = false;
    bool saved = false;   // --save-load save: the game was saved and listed
    bool failed = false;  // the script could not do what it was asked
    int humanTurns = 0;
    int melds = 0, layOffs = 0;
    int pileTakes = 0, takeFaults = 0;
    bool takePile = true;
    int ignoredClicks = 0;
    int canastas = 0;  // canastas that appeared on the table
    int optionPages = 0;   // options pages pictured after the first
    int helpChapters = 0;  // help chapters pictured
    TSchnapsenScript snp_;  // the human seat's choices in Schnapsen
    TSchafkopfScript skf_;  // the human seat's choices in Schafkopf
    TDoppelkopfScript dok_;  // the human seat's choices in Doppelkopf
    TSkatScript skt_;       // the human seat's choices in Skat
    TJassScript jas_;       // and in Jass
    int snpOptionStep_ = 0;  // Schnapsen's options: 0 to the rules page, 1 ticks, 2 back, 3 the match
    int roundsPlayed() const { return roundsPlayed_; }
    const TSchwimmenScript& swim() const { return swim_; }
    bool trace = false;
    bool quick = false;  // the human seat clicks as soon as the table can take it (--quick 1)

private:
    bool Shown(int d) const { return d > 0 && app_.Dialog(d) && app_.Dialog(d)->visible; }
    // An element of the dialog is still fading in or out (a page of tabs changing).
    bool Fading(int d) const {
        const TQLXDialog* D = d > 0 ? app_.Dialog(d) : nullptr;
        if (!D)
            return false;
        for (int e = 1; e <= D->elementCount; ++e)
            if (D->El(e).fade.direction != 0)
                return true;
        return false;
    }
    int Arrow(int d, int list, bool forward) const {
        const TQLXDialog* D = app_.Dialog(d);
        for (int e = 1; e <= D->elementCount; ++e)
            if (D->El(e).controlling == list && D->El(e).kind == ekArrow && (D->El(e).checked != 0) == forward)
                return e;
        return 0;
    }
    // A click on a dialog element: the mouse rests on it a few frames first, as a hand does, so
    // that the element sees the mouse over it before the button goes down.
    bool ClickOn(int dialog, int element, double down = 0.5, double across = 0.5) {
        int x = 0, y = 0;
        if (frames_ < wait_ || !Shown(dialog) || element <= 0 ||
            !ElementCentre(app_, dialog, element, x, y, down, across)) {
            if (trace && frames_ % 50 == 0)
                std::fprintf(stderr, "frame %ld: waiting to click %d/%d (active %d)\n", frames_, dialog, element,
                             app_.dlg.active);
            return false;
        }
        if (aimDialog_ != dialog || aimElement_ != element) {
            aimDialog_ = dialog;
            aimElement_ = element;
            Move(x, y);
            wait_ = frames_ + 5;
            return false;
        }
        Click(x, y);
        aimDialog_ = aimElement_ = 0;
        wait_ = frames_ + 20;
        return true;
    }

    // The options' further pages ("Regeln", Zurizud's "Abrechnung"), each pictured once it has
    // faded in (options2.png, options3.png), then the first page again. True while under way.
    bool OptionsPagesStep(int d, const TGameDialogIds& z) {
        if (optionsPage_ > 4)
            return false;
        const int page = optionsPage_ <= 3 ? optionsPage_ : 1;
        const int button = z.tabButtons[page];
        if (button <= 0 || !app_.IsVisible(d, button)) {
            ++optionsPage_;
            return true;
        }
        if (pageShotAt_ < 0) {
            if (ClickOn(d, button))
                pageShotAt_ = frames_ + 30;
            return true;
        }
        // The page is pictured once its fade is over: the frames the fade takes depend on the
        // machine's frame rate (the fade runs on the program's clock).
        if (frames_ < pageShotAt_ || (Fading(d) && frames_ < pageShotAt_ + 600))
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
        const TQLXElement* list = app_.Element(d, s.helpContents);
        if (frames_ < shotAt_ || !Shown(d) || !list)
            return;
        if (helpRow_ == 0) {
            shot = "help";
            helpRow_ = 1;
            lastChapter_ = app_.GetListString(d, s.helpChapterText, 1);
            return;
        }
        if (helpClicked_) {
            const std::string heading = app_.GetListString(d, s.helpChapterText, 1);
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
            if (ClickOn(d, BackButtonOf(app_, d)))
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
            shotAt_ = frames_ + 3;
        }
    }

    // The result list, once it has faded in; its button goes on.
    void ResultsStep() {
        const TShellDialogs& s = ShellDialogs();
        if (frames_ == shotAt_) {
            ++roundsPlayed_;
            shot = "results" + std::to_string(roundsPlayed_);
            lastRound_ = app_.GetElementText(s.gameList, 2) == app_.GetFragment("f_dialog_ende");
        } else if (frames_ > shotAt_ + 5 && ClickOn(s.gameList, 2)) {
            stage_ = lastRound_ ? 6 : 3;
        }
    }
    // A network game's round message: its "Weiter" once it has faded in. True while it shows.
    bool NetRoundMessage() {
        const int box = ShellDialogs().messageBox;
        if (!Shown(box) || !app_.IsVisible(box, 3))
            return false;
        if (netMessageAt_ < 0)
            netMessageAt_ = frames_ + 30;
        if (frames_ >= netMessageAt_ && ClickOn(box, 3))
            netMessageAt_ = -1;
        return true;
    }
    long netMessageAt_ = -1;

    bool Schnapsen() const { return PlayedAsType(gameType_) == gtSchnapsen; }
    bool Family() const {
        return gameType_ == gtWar || gameType_ == gtOldMaid || gameType_ == gtGoFish || gameType_ == gtHearts ||
               MauMauOrSchwimmen();
    }
    bool MauMauOrSchwimmen() const { return gameType_ == gtMauMau || gameType_ == gtSchwimmen; }

    // The human seat in War and Old Maid: a click on the card the game's random move would take,
    // or the answer button.
    void PlayFamily() {
        if (frames_ == midShotAt_)
            shot = "midgame";
        // The war's cards once the question's button has faded in.
        if (gameType_ == gtWar && !warShot_ && HumanToAct() && cg.gs.prompt.code == kWarPromptGoOn) {
            warShot_ = true;
            warShotAt_ = frames_ + 20;
            wait_ = warShotAt_ + 2;
        }
        if (frames_ == warShotAt_)
            shot = "war";
        WatchKnock();
        if (!SeatMayAct(3))
            return;
        if (humanTurns == 6 && !midShot_) {
            midShot_ = true;
            midShotAt_ = frames_ + 2;
        }
        const int code = cg.gs.prompt.code;
        double x = 0, y = 0;
        int pile = 0, card = 0;
        if (MauMauOrSchwimmen()) {
            PlayMauMauOrSchwimmen(code);
            wait_ = frames_ + 10;
            return;
        }
        if (gameType_ == gtGoFish || gameType_ == gtHearts) {
            if (gameType_ == gtGoFish ? PlayGoFish(code) : PlayHearts(code))
                ++humanTurns;
            wait_ = frames_ + 10;
            return;
        }
        if (code == kWarPromptGoOn || code == kOldMaidPromptPair) {
            if (trace)
                std::fprintf(stderr, "frame %ld: answer %d\n", frames_, code);
            PressAnswer(code);
        } else if (gameType_ == gtWar) {
            pile = 1;
            card = spi(1).anzahl;
        } else if (code == kOldMaidPromptDraw) {
            pile = OldMaidFirstSeatWithCards();
            if (OldMaidSt().anySeat) {
                std::vector<int> seats;
                for (int s = 2; s <= SeatCount; ++s)
                    if (spi(s).anzahl > 0)
                        seats.push_back(s);
                if (!seats.empty())
                    pile = seats[static_cast<size_t>(Random(static_cast<int>(seats.size())))];
            }
            card = pile > 0 ? Random(spi(pile).anzahl) + 1 : 0;
        }
        if (pile > 0 && card > 0) {
            if (CardScreenCentre(pile, card, x, y)) {
                if (trace)
                    std::fprintf(stderr, "frame %ld: card %d of pile %d at %.0f,%.0f\n", frames_, card, pile, x, y);
                // A short hover: a family game's turn is one click, and a match has hundreds.
                Point(static_cast<int>(x), static_cast<int>(y), 3);
            } else if (gameType_ == gtWar) {
                PressAnswer(kWarPromptTurn);
            }
        }
        ++humanTurns;
        wait_ = frames_ + 4;
    }
    // Go Fish and Hearts
    // Points at a hand card of seat 1 and clicks it.
    bool ClickHandCard(int slot) {
        double x = 0, y = 0;
        if (slot < 1 || slot > spi(1).anzahl || !VisibleHandPoint(slot, 0.8f, x, y)) {
            if (trace)
                std::fprintf(stderr, "frame %ld: hand card %d has no point in the window\n", frames_, slot);
            return false;
        }
        if (trace)
            std::fprintf(stderr, "frame %ld: hand card %d at %.0f,%.0f\n", frames_, slot, x, y);
        Point(static_cast<int>(x), static_cast<int>(y), 8);
        return true;
    }
    // Go Fish: the question as the computer player would put it: a card of its rank raised, then the
    // seat's button; every other prompt is answered with its button. True when the turn's answer went.
    bool PlayGoFish(int code) {
        if (code == kGoFishPromptAsk) {
            if (gfSeat_ == 0 || !GoFishMayAsk(gfSeat_) || !GoFishSeatHoldsRank(1, gfRank_)) {
                TGoFishMemory memory;
                if (auto* ai = dynamic_cast<TGoFishAI*>(GetCardAIByType(gtGoFish)))
                    memory = ai->memory;
                TFishPlayer chooser(1, true);
                chooser.Choose(memory);
                gfSeat_ = GoFishMayAsk(chooser.chosenSeat) ? chooser.chosenSeat : GoFishNextAskable(1);
                gfRank_ = chooser.chosenRank;
            }
            int raised = 0, slot = 0;
            for (int i = 1; i <= spi(1).anzahl; ++i) {
                raised += Raised(i) ? 1 : 0;
                if (slot == 0 && spi(1).slot(i).karte.rank == gfRank_)
                    slot = i;
            }
            if (raised == 0) {
                ClickHandCard(slot);
                return false;
            }
            if (!askShot_) {
                askShot_ = true;
                shot = "question";
            }
            const int seat = gfSeat_;
            gfSeat_ = 0;
            return PressAnswer(seat) || PressAnswer(cg.gs.prompt.codes[1]);
        }
        return PressAnswer(cg.gs.prompt.codes[1]);
    }
    // Hearts: the pass the computer player would choose, raised card by card, then passed with the
    // button; the card it would play, clicked in the hand.
    bool PlayHearts(int code) {
        if (code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross) {
            THand pass;
            THeartsAIPlayer(1).ChoosePass(pass);
            for (int k = 1; k <= pass.anz; ++k)
                if (!Raised(pass.k(k).hi)) {
                    ClickHandCard(pass.k(k).hi);
                    return false;
                }
            if (!passShot_) {
                passShot_ = true;
                shot = "pass";
            }
            return PressAnswer(kHeartsPassAcross);
        }
        return ClickHandCard(THeartsProAIPlayer(1).ChooseCard());
    }
    // Mau-Mau and Schwimmen: the choice of the computer player's routines, clicked or pressed; the
    // first wish, penalty and knock pictured.
    void PlayMauMauOrSchwimmen(int code) {
        if (gameType_ == gtMauMau && (code == 33 || code == 31 || code == 32)) {
            bool& taken = code == 33 ? wishShot_ : penaltyShot_;
            if (!taken) {
                taken = true;
                shot = code == 33 ? "wish" : "penalty";
                return;  // the same prompt again next time, after the picture
            }
        }
        if (gameType_ == gtSchwimmen && SchwimmenSt().turnsThisRound < swimRoundTurns_)
            swimOwnTurns_ = 0;  // a new round
        if (gameType_ == gtSchwimmen)
            swimRoundTurns_ = SchwimmenSt().turnsThisRound;
        const TFamilyClick c =
            gameType_ == gtMauMau ? MauMauHumanChoice() : swim_.Choose(code == swPromptTurn ? swimOwnTurns_++ : 0);
        if (trace)
            std::fprintf(stderr, "frame %ld: prompt %d: answer %d, card %d of pile %d\n", frames_, code, c.answer,
                         c.card, c.pile);
        if (c.answer >= 0) {
            if (PressAnswer(c.answer))
                ++humanTurns;
            return;
        }
        double x = 0, y = 0;
        if (c.pile == 1 ? ClickHandCard(c.card) : (c.card > 0 && CardScreenCentre(c.pile, c.card, x, y))) {
            if (c.pile != 1)
                Point(static_cast<int>(x), static_cast<int>(y), 8);
            ++humanTurns;
        }
    }
    // Schwimmen's first knock, once its speech bubble is up.
    void WatchKnock() {
        if (gameType_ == gtSchwimmen && !knockShot_ && SchwimmenSt().knocked) {
            knockShot_ = true;
            knockShotAt_ = frames_ + 15;
        }
        if (frames_ == knockShotAt_)
            shot = "knock";
    }
    TSchwimmenScript swim_;
    int swimOwnTurns_ = 0, swimRoundTurns_ = 0;
    bool wishShot_ = false, penaltyShot_ = false, knockShot_ = false;
    long knockShotAt_ = -1;
    int gfSeat_ = 0, gfRank_ = 0;
    bool askShot_ = false, passShot_ = false;
    bool warShot_ = false;
    long warShotAt_ = -1;
    int warsOption_ = 0;  // War's "3 Wars" box: 0 the page, 1 the box, 2 back, 3 done
    long optionsShotAt_ = -1;  // the frame of options.png
    int optionsPage_ = 2;      // the options page to picture next (4: back to the first)
    long pageShotAt_ = -1;     // the frame of that page's picture, once its button was clicked
    int helpRow_ = 0;          // the help's contents line to click next (0: the contents first)
    bool helpClicked_ = false;  // a contents line was clicked; its chapter is pictured next
    bool helpToured_ = false;   // the help was walked through
    std::string lastChapter_;   // the heading line of the chapter pictured last
    bool mouseOffHand_ = false;  // the mouse was moved off the hand for this deal
    bool Rummy() const { return PlayedAsType(gameType_) == gtRomme; }

    // The human seat in Rommé and Gin Rummy: what the computer player would do, done with the mouse.
    // A meld's cards are raised by clicks in the hand, then laid out with the answer button or laid
    // off by a click on the meld card; the draw is a click on the stock or the discard pile, the
    // discard a click in the hand.
    void PlayRummy() {
        if (frames_ == midShotAt_)
            shot = "midgame";
        if (frames_ == layOffShotAt_)
            shot = "layoff";
        if (frames_ < wait_)
            return;
        if (ClickWhenDue(8))
            return;
        if (!HumanToAct())
            return;
        const TRommeState& st = RommeSt();
        if (clickPending_) {
            clickPending_ = false;
            if (cg.gs.step == lastStep_ && spi(1).anzahl == lastHand_ && st.decisions == lastDecision_) {
                ++ignoredClicks;
                if (trace)
                    std::fprintf(stderr, "frame %ld: the click at %d,%d in step %d changed nothing\n", frames_, px_,
                                 py_, lastStep_);
            }
        }
        lastStep_ = cg.gs.step;
        lastHand_ = spi(1).anzahl;
        lastDecision_ = st.decisions;
        const int key = st.turns * 1000 + st.decisions * 10 + cg.gs.step;
        if (key != turnStep_) {
            turnStep_ = key;
            tries_ = 0;
        }
        if (++tries_ > 60) {
            // The step does not move on: end the melding.
            select_.clear();
            pending_ = -1;
            PressAnswer(rcDone);
            return;
        }
        double cx = 0, cy = 0;
        if (!select_.empty()) {
            const int slot = select_.front();
            if (Raised(slot)) {
                select_.erase(select_.begin());
                return;
            }
            if (VisibleHandPoint(slot, kHeights[(tries_ / 2) % 3], cx, cy))
                Point(static_cast<int>(cx), static_cast<int>(cy), 6);
            return;
        }
        if (pending_ >= 0) {
            // Every card of the meld is up: the answer button, or the click on the meld card.
            if (pending_ == mkAnswer) {
                PressAnswer(pendingB_);
                ++melds;
            } else {
                const int slot = pendingB_;
                double ux = 0, uy = 0, lx = 0, ly = 0;
                if (slot >= 1 && CardScreenPoint(kRommeMelds, slot, 0.5f, 0.25f, ux, uy) &&
                    CardScreenPoint(kRommeMelds, slot, 0.5f, 0.75f, lx, ly)) {
                    Point(static_cast<int>(uy < ly ? ux : lx), static_cast<int>(uy < ly ? uy : ly), 8);
                    clickPending_ = true;
                    ++layOffs;
                    if (layOffShotAt_ == 0)
                        layOffShotAt_ = frames_ + 60;
                }
            }
            pending_ = -1;
            return;
        }
        TRommeChoice c;
        if (!RommeDecide(c))
            return;
        const bool wantsCards = c.select && c.selection.anz > 0;
        // Cards left raised that the choice does not name go down first.
        for (int i = 1; i <= spi(1).anzahl; ++i) {
            bool wanted = false;
            for (int k = 1; k <= c.selection.anz && wantsCards; ++k)
                wanted = wanted || c.selection.k(k).hi == i;
            if (Raised(i) && !wanted && HandCardPoint(i, cx, cy)) {
                Point(static_cast<int>(cx), static_cast<int>(cy), 6);
                return;
            }
        }
        if (trace)
            std::fprintf(stderr, "frame %ld: rummy choice %d/%d/%d with %d cards\n", frames_, c.kind, c.a, c.b,
                         c.selection.anz);
        if (humanTurns >= 4 && !midShot_) {
            midShot_ = true;
            midShotAt_ = frames_ + 30;
        }
        if (wantsCards) {
            for (int k = 1; k <= c.selection.anz; ++k)
                if (!Raised(c.selection.k(k).hi))
                    select_.push_back(c.selection.k(k).hi);
            pending_ = c.kind;
            pendingB_ = c.b;
            return;
        }
        if (c.kind == mkTakeCard && (c.a == kRommeStock || c.a == kRommeDiscard)) {
            const int n = spi(c.a).anzahl;
            if (n >= 1 && CardScreenCentre(c.a, n, cx, cy)) {
                ++humanTurns;
                Point(static_cast<int>(cx), static_cast<int>(cy), 8);
                clickPending_ = true;
            }
        } else if (c.kind == mkAnswer && c.b != rcDone) {
            PressAnswer(c.b);
        } else if (c.kind == mkAnswer) {
            // Gin Rummy offers no "done" before the knock: the discard is clicked at once.
            const bool noDone = cg.gs.prompt.code == 71;
            if (c.b == rcDone && (noDone || !PressAnswer(c.b))) {
                TPromptRecord& prompt = cg.gs.prompt;
                const auto selectionMode = prompt.selectionMode;
                prompt.selectionMode = 0;
                THand allowed;
                RommeDiscardableCards(allowed);
                prompt.selectionMode = selectionMode;
                if (allowed.anz > 0)
                    ClickHand(RommeChooseDiscard(allowed).hi);
            }
        } else if (c.kind == mkPlayCard) {
            ClickHand(c.b);
        }
    }
    // The stock may cover the lower corner of the first cards: a click that found nothing is tried
    // again higher up on the card, as a player would.
    static constexpr float kHeights[3] = {0.8f, 0.45f, 0.15f};
    // A point of the hand card inside the window: a card whose lower part lies below the window's
    // edge is taken higher up.
    bool VisibleHandPoint(int slot, float v, double& x, double& y) const {
        // The outer cards of a low fan show only their upper edge: the top corner is tried too.
        for (float h : {v, 0.95f, 0.45f, 0.15f})
            if (HandCardPoint(slot, x, y, h) && y < app_.viewportHeight - 3)
                return true;
        return false;
    }
    void ClickHand(int slot) {
        double cx = 0, cy = 0;
        const float v = kHeights[(tries_ / 2) % 3];
        if (slot >= 1 && slot <= spi(1).anzahl && VisibleHandPoint(slot, v, cx, cy)) {
            Point(static_cast<int>(cx), static_cast<int>(cy), 10);
            clickPending_ = true;
        }
    }
    int pending_ = -1, pendingB_ = 0;
    int lastDecision_ = 0;
    long layOffShotAt_ = 0;

    // Zurizud's lay-off: the meld group the pointed card must belong to, and which of the group's
    // spots is tried (the rows of groups nearer the player cover the lower part of the rows behind
    // them, and a long group's cards lie under the next group's).
    int layOffGroup_ = 0;
    int layOffSpot_ = 0;
    bool PointsAtGroup(int group) const {
        const THand64& g = k12.groups[group];
        for (int i = 1; i <= g.anz; ++i)
            if (Ziehcard.pile == kCanastaMelds && Ziehcard.index == g.k(i).hi)
                return true;
        return false;
    }
    // Points at the group's spot number `spot`: its cards from the last on, each at its upper edge,
    // its lower edge and its middle, on the side that lies higher on the screen first. False once
    // every spot was tried.
    bool AimAtGroup(int group, int spot) {
        static const float kDown[3][2] = {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.5f, 0.5f}};
        const THand64& g = k12.groups[group];
        for (; spot < 3 * g.anz; ++spot) {
            const int slot = g.k(g.anz - spot / 3).hi;
            double ux = 0, uy = 0, lx = 0, ly = 0;
            const float* down = kDown[spot % 3];
            if (slot < 1 || !CardScreenPoint(kCanastaMelds, slot, 0.5f, 0.25f, ux, uy) ||
                !CardScreenPoint(kCanastaMelds, slot, 0.5f, 0.75f, lx, ly))
                continue;
            const float v = uy < ly ? down[0] : down[1];
            double x = 0, y = 0;
            if (!CardScreenPoint(kCanastaMelds, slot, 0.5f, v, x, y))
                continue;
            layOffGroup_ = group;
            layOffSpot_ = spot;
            Point(static_cast<int>(x), static_cast<int>(y), 8);
            return true;
        }
        return false;
    }

    // Schnapsen's options: closing and exchanging ticked on the "Regeln" page (there and back
    // through the page buttons, with a picture of the ticked page), the match of `rounds_`
    // Bummerl; then start.
    void SchnapsenOptions(int d, const TGameDialogIds& z) {
        const char* ticks[2] = {"Sperren des Talons (Zudrehen) erlaubt ",
                                gameType_ == gtSchnapsen
                                    ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "
                                    : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "};
        if (snpOptionStep_ == 0 || snpOptionStep_ == 2) {
            const int page = app_.ElementByCaption(d, snpOptionStep_ == 0 ? "Regeln" : "Allgemein");
            if (page <= 0 || ClickOn(d, page))
                ++snpOptionStep_;
            return;
        }
        if (snpOptionStep_ == 1) {
            for (const char* caption : ticks) {
                const int e = app_.ElementByCaption(d, plat::W1252(caption));
                int x = 0, y = 0;
                if (trace)
                    std::fprintf(stderr, "frame %ld: option %d ticked %d, visible %d at %d,%d size %d,%d\n", frames_, e,
                                 e > 0 ? int(app_.GetChecked(d, e)) : -1,
                                 e > 0 ? int(ElementCentre(app_, d, e, x, y)) : -1, e > 0 ? int(app_.Element(d, e)->x) : 0,
                                 e > 0 ? int(app_.Element(d, e)->y) : 0, e > 0 ? int(app_.Element(d, e)->width) : 0,
                                 e > 0 ? int(app_.Element(d, e)->height) : 0);
                // On the box, as a player ticks it.
                if (e > 0 && !app_.GetChecked(d, e) && ElementCentre(app_, d, e, x, y)) {
                    ClickOn(d, e, 0.5, 12);
                    wait_ = frames_ + 10;
                    return;
                }
            }
            shot = "options";
            wait_ = frames_ + 5;
            ++snpOptionStep_;
            return;
        }
        const int top = app_.GetTopIndex(d, z.roundsList);
        const int wanted = std::min(rounds_, 3);  // "1 Bummerl", "2 Bummerl", "3 Bummerl"
        if (top != wanted) {
            ClickOn(d, Arrow(d, z.roundsList, top < wanted));
            return;
        }
        RandSeed(seed_);
        if (ClickOn(d, z.startButton))
            stage_ = 3;
    }

    // The human seat's turn in Schnapsen, and the pictures of its moments.
    void PlaySchnapsen() {
        const SchnapsenState& st = SchnapsenSt();
        if (frames_ == midShotAt_)
            shot = "midgame";
        if (!marriageShot_ && st.shownCard1 > 0 && st.shownCard2 > 0) {
            marriageShot_ = true;
            shot = "marriage";
        }
        if (!closedShot_ && st.closed && FlightsInProgress == 0 && spi(kSnpTrump).anzahl == 0) {
            closedShot_ = true;
            shot = "closed";
        }
        if (!SeatMayAct(8))
            return;
        if (SweepSchnapsenHand())
            return;
        if (humanTurns == 4 && !midShot_) {
            midShot_ = true;
            midShotAt_ = frames_ + 2;
        }
        const TSchnapsenChoice c = snp_.Choose();
        double x = 0, y = 0;
        if (c.answer != 0) {
            if (trace)
                std::fprintf(stderr, "frame %ld: Schnapsen answer %d\n", frames_, c.answer);
            PressAnswer(c.answer);
            ++humanTurns;
        } else if (c.card > 0 && VisibleHandPoint(c.card, 0.45f, x, y)) {
            // On the part of the card the player sees: the next card of the fan covers its middle.
            if (trace)
                std::fprintf(stderr, "frame %ld: Schnapsen card %d%s at prompt %d, exchange card %d\n", frames_, c.card,
                             c.marriage ? " (marriage)" : "", int(cg.gs.prompt.code), SchnapsenTrumpExchangeCard(1));
            Point(static_cast<int>(x), static_cast<int>(y), 8);
            ++humanTurns;
        }
        wait_ = frames_ + 10;
    }
    bool marriageShot_ = false;
    bool closedShot_ = false;

    bool Schafkopf() const { return gameType_ == gtSchafkopf; }
    // Schafkopf's options, through the page buttons as a player goes: on the "Regeln" page the
    // money list on 2 cents a point ("Um Geld spielen", so that the result list shows its money
    // row), pictured; back on "Allgemein" the match of `rounds_` deals ("1 Runde", "2 Runden",
    // "3 Runden"); then start.
    void SchafkopfOptionsStep(int d, const TGameDialogIds& z) {
        if (skfPage_ == 0 || skfPage_ == 2) {
            const int page = app_.ElementByCaption(d, skfPage_ == 0 ? "Regeln" : "Allgemein");
            if (page <= 0 || ClickOn(d, page))
                ++skfPage_;
            return;
        }
        const int money = app_.ElementByCaption(d, "Um Geld spielen");
        const int list = skfPage_ == 1 ? (money > 0 ? money + 1 : 0) : z.roundsList;
        const int wanted = skfPage_ == 1 ? 3 : std::min(rounds_, 3);
        const TQLXElement* e = list > 0 ? app_.Element(d, list) : nullptr;
        if (trace && frames_ % 50 == 0)
            std::fprintf(stderr, "frame %ld: Schafkopf's options page %d: list %d visible %d top %d\n", frames_,
                         skfPage_, list, e ? int(e->visible) : -1, e ? app_.GetTopIndex(d, list) : -1);
        if (e && app_.GetTopIndex(d, list) != wanted) {
            ClickOn(d, Arrow(d, list, app_.GetTopIndex(d, list) < wanted));
            return;
        }
        if (skfPage_ == 1) {
            shot = "rules";
            wait_ = frames_ + 5;
            ++skfPage_;
            return;
        }
        RandSeed(seed_);
        if (ClickOn(d, z.startButton))
            stage_ = 3;
    }
    int skfPage_ = 0;  // 0 to the rules page, 1 the money, 2 back, 3 the match

    bool Doppelkopf() const { return gameType_ == gtDoppelkopf; }
    // The human seat's turn in Doppelkopf, and the pictures of its moments: the first reservation,
    // solo and announcement question once their buttons have faded in, the table in the middle of
    // a deal the seat plays in.
    void PlayDoppelkopf() {
        TakeDueShots();
        if (!SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (PromptShotOnce(code == kDkAskReservation    ? "reservation"
                           : code == kDkAskSolo         ? "solochoice"
                           : code == kDkAskAnnouncement ? "announcement"
                                                        : nullptr))
            return;
        if (MidShotOnce(code == kDkAskCard && spi(kDkTrick).anzahl >= 2))
            return;
        bool marked = false;
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            marked = marked || !doppelkopfseatmarkpictures(seat).empty();
        if (PromptShotOnce(code == kDkAskCard && marked ? "extras" : nullptr))
            return;
        const TDoppelkopfChoice c = dok_.Choose();
        TakeChoice("Doppelkopf", c.press, c.answer, c.card);
    }

    bool Skat() const { return gameType_ == gtSkat; }
    // Skat's options: on the rules page the match of one round ("1 Runde (3 Spiele)") and "Kontra/Re",
    // pictured, then start.
    void SkatOptionsStep(int d, const TGameDialogIds& z) {
        // The match length ("1 Runde") on the first page, Kontra on the rules page.
        const int oneRound = 8, kontra = 24;
        if (sktPage_ == 0) {
            if (app_.Element(d, oneRound) && !app_.GetChecked(d, oneRound)) {
                ClickOn(d, oneRound);
                return;
            }
            const int page = app_.ElementByCaption(d, "Regeln");
            if (page <= 0 || ClickOn(d, page))
                ++sktPage_;
            return;
        }
        for (const int e : {kontra})
            if (app_.Element(d, e) && !app_.GetChecked(d, e)) {
                if (trace && frames_ % 50 == 0)
                    std::fprintf(stderr, "frame %ld: Skat's options: element %d visible %d\n", frames_, e,
                                 int(app_.Element(d, e)->visible));
                ClickOn(d, e);
                return;
            }
        if (sktPage_ == 1) {
            shot = "rules";
            wait_ = frames_ + 5;
            ++sktPage_;
            return;
        }
        RandSeed(seed_);
        if (ClickOn(d, z.startButton))
            stage_ = 3;
    }
    int sktPage_ = 0;  // 0 to the rules page, 1 the ticks and the picture, 2 the match
    // The human seat's turn in Skat, and the pictures of its moments: the first bidding question,
    // the Skat put away, the game question, the table in the middle of a game with its symbol.
    void PlaySkat() {
        TakeDueShots();
        if (!SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (PromptShotOnce(code == kSkatAskBid || code == kSkatAskHold ? "bidding"
                           : code == kSkatAskDiscardDone             ? "skatdiscard"
                           : code == kSkatAskGame                    ? "gamechoice"
                           : code == kSkatAskKontra                  ? "kontra"
                                                                     : nullptr))
            return;
        if (MidShotOnce(code == kSkatAskCard && spi(12).anzahl >= 2))
            return;
        const TSkatChoice c = skt_.Choose();
        TakeChoice("Skat", c.press, c.answer, c.card);
    }

    bool Jass() const { return gameType_ == gtJass; }
    // Jass's and Doppelkopf's options: the match of `rounds_` deals ("1 Runde", "2 Runden", "3 Runden", "6 Runden",
    // "9 Runden": the largest entry not above it) and no points target, then start.
    void JassOptionsStep(int d, const TGameDialogIds& z) {
        static const int kDeals[5] = {1, 2, 3, 6, 9};
        int wantedDeals = 1;  // the list's entries count from 1
        for (int i = 0; i < 5; ++i)
            if (kDeals[i] <= rounds_)
                wantedDeals = i + 1;
        const std::string noLimit = "Keine Grenze";
        const int lists[2] = {z.roundsList, z.pointsList};
        for (int k = 0; k < 2; ++k) {
            const int list = lists[k];
            if (list <= 0 || !app_.Element(d, list))
                continue;
            const int top = app_.GetTopIndex(d, list);
            if (trace && frames_ % 50 == 0)
                std::fprintf(stderr, "frame %ld: Jass's options: list %d top %d item \"%s\" arrows %d %d\n", frames_,
                             list, top, app_.GetCurrentItemText(d, list).c_str(), Arrow(d, list, false),
                             Arrow(d, list, true));
            if (k == 0 && top != wantedDeals) {
                ClickOn(d, Arrow(d, list, top < wantedDeals));
                return;
            }
            // A list without the entry (a settings file of an older program) keeps its target.
            if (k == 1 && app_.GetCurrentItemText(d, list) != noLimit && jasTargetClicks_ < 12) {
                if (ClickOn(d, Arrow(d, list, true)))
                    ++jasTargetClicks_;
                return;
            }
        }
        RandSeed(seed_);
        if (ClickOn(d, z.startButton))
            stage_ = 3;
    }
    int jasTargetClicks_ = 0;
    bool jasWeisShot_ = false;
    long jasWeisAt_ = -1;

    // The human seat's turn in Jass, and the pictures of its moments: the first game question once
    // its buttons have faded in, the Weis of the first trick while they are compared, the table in
    // the middle of a deal the seat plays in.
    bool Blackjack() const { return gameType_ == gtBlackjack || gameType_ == gtSiebzehnUndVier; }
    // The human seat in Blackjack: each bet set with the bet buttons (raised twice, lowered once, so
    // that both kinds are pressed) and placed with its answer; in play it doubles 10 and 11 where it
    // may, draws below 17 and stands on the rest. Pictures: the bets on their spots, a hand in play,
    // the dealer's reveal and a settlement.
    void PlayBlackjack() {
        if (frames_ == pendingShotAt_)
            shot = pendingShot_;
        const TGameState& gs = cg.gs;
        if (!bjBetsShot_ && gs.phase == 1) {
            bjBetsShot_ = true;
            shot = "bets";
        }
        if (!bjRevealShot_ && gs.phase == 4 && gs.step == 11) {
            bjRevealShot_ = true;
            pendingShot_ = "reveal";
            pendingShotAt_ = frames_ + 25;
        }
        if (!bjSettleShot_ && gs.phase == 4 && gs.step >= 21 && gs.step < 77) {
            bjSettleShot_ = true;
            pendingShot_ = "settlement";
            pendingShotAt_ = frames_ + 30;
        }
        if (!SeatMayAct(8))
            return;
        if (BlackjackBetAsked()) {
            static const int kPresses[3] = {3, 1, 2};  // large up, small up, small down
            const TShellDialogIds& ids = ShellDialogIds();
            if (bjPresses_ < 3) {
                const int control = ids.betControls[kPresses[bjPresses_]];
                if (!app_.IsVisible(ids.actionPanel, control) || ClickOn(ids.actionPanel, control))
                    ++bjPresses_;
                return;
            }
            bjPresses_ = 0;
            if (PressAnswer(BlackjackBetAnswer()))
                ++humanTurns;
            return;
        }
        if (!bjHandShot_ && humanTurns >= 2) {
            bjHandShot_ = true;
            shot = "hand";
            wait_ = frames_ + 2;
            return;
        }
        if (PressAnswer(BlackjackPlayAnswer(AnswerWithCode(BlackjackDoubleCode()) != 0)))
            ++humanTurns;
    }
    int bjPresses_ = 0;
    bool bjBetsShot_ = false, bjRevealShot_ = false, bjSettleShot_ = false, bjHandShot_ = false;

public:
    int pokerVariant = 0;  // 0 No Limit, 1 Pot Limit, 2 Split Limit
    TPokerScript pkr_;     // the human seat's choices in Poker

private:
    bool Poker() const { return gameType_ == gtPoker; }
    // Poker's options: the seats (six unless --seats says otherwise), then start. The list's top
    // index is the number of the entry it shows, counted from 1, and its first entry is "2 Spieler".
    void PokerOptionsStep(int d, const TGameDialogIds& z) {
        const int wanted = (seats > 0 ? std::min(seats, 6) : 6) - 1;
        if (z.playerCountList > 0 && app_.GetTopIndex(d, z.playerCountList) != wanted) {
            ClickOn(d, Arrow(d, z.playerCountList, app_.GetTopIndex(d, z.playerCountList) < wanted));
            return;
        }
        RandSeed(seed_);
        if (ClickOn(d, z.startButton))
            stage_ = 3;
    }
    // The human seat in Poker: it folds, calls or checks, raises with the raise controls and goes
    // all-in (TPokerScript). Pictures: the blinds and markers after the first deal, a betting round
    // after the flop, a raise set with the raise controls, a showdown with seat 1's best cards lifted
    // under the mouse, one with a side pot, a seat dropping out.
    void PlayPoker() {
        TakeDueShots();
        const TGameState& gs = cg.gs;
        if (!pkBlindsShot_ && gs.phase == 4 && gs.promptState == psAwaiting) {
            pkBlindsShot_ = true;
            pendingShot_ = "blinds";
            pendingShotAt_ = frames_ + 20;
            wait_ = pendingShotAt_ + 1;
            return;
        }
        // At the showdown the mouse rests on seat 1's place, whose best five cards rise.
        const bool showdown = PokerShowdownWithSeat1();
        const bool sidePot = PokerSidePotWon();
        if (showdown && (!pkShowdownShot_ || (sidePot && !pkSidePotShot_))) {
            const double w = app_.windowWidth, h = app_.windowHeight, aspect = app_.AspectFactor();
            Move(static_cast<int>((30.0 / 80 * 1.25 * w - w / 2) / (aspect * 3 / 4) + w / 2),
                 static_cast<int>(32.0 / 60 * 1.33 * h));
            shot = sidePot ? "sidepot" : "showdown";
            (sidePot ? pkSidePotShot_ : pkShowdownShot_) = true;
            return;
        }
        if (!pkDroppedShot_ && PokerSeatDroppedOut()) {
            pkDroppedShot_ = true;
            shot = "elimination";
        }
        if (!SeatMayAct(8) || !PokerBetAsked())
            return;
        // The first betting round after the flop the seat takes part in, once its answers are in.
        if (PromptShotOnce(PokerBoardCards() == 3 ? "flopbetting" : nullptr))
            return;
        if (!pkChosen_) {
            pkChoice_ = pkr_.Choose();
            pkChosen_ = true;
            pkPressed_ = 0;
        }
        const TShellDialogIds& ids = ShellDialogIds();
        if (pkPressed_ < pkChoice_.pressCount) {
            const int control = ids.betControls[pkChoice_.presses[pkPressed_]];
            if (!app_.IsVisible(ids.actionPanel, control) || !app_.GetEnabled(ids.actionPanel, control) ||
                ClickOn(ids.actionPanel, control))
                ++pkPressed_;
            return;
        }
        // The raise as the controls made it, before it is answered.
        if (pkChoice_.answer == PokerRaiseCode() && !pkRaiseShot_ && pkChoice_.pressCount > 0) {
            pkRaiseShot_ = true;
            shot = "raisecontrols";
            wait_ = frames_ + 2;
            return;
        }
        if (PressAnswer(pkChoice_.answer)) {
            ++humanTurns;
            pkChosen_ = false;
        }
    }
    TPokerChoice pkChoice_;
    bool pkChosen_ = false;
    int pkPressed_ = 0;
    bool pkBlindsShot_ = false, pkShowdownShot_ = false, pkSidePotShot_ = false, pkDroppedShot_ = false,
         pkRaiseShot_ = false;

    void PlayJass() {
        TakeDueShots();
        if (!jasWeisShot_ && JassSt().weisMode == kJassWeisMode && jasWeisAt_ < 0)
            jasWeisAt_ = frames_ + 25;
        if (!jasWeisShot_ && frames_ == jasWeisAt_) {
            jasWeisShot_ = true;
            shot = "weis";
        }
        if (!SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (PromptShotOnce(code == kJassAskGame || code == kJassAskGamePushed ? "gamechoice" : nullptr))
            return;
        if (MidShotOnce(code == kJassAskCard && spi(kJassTrick).anzahl >= 2))
            return;
        const TJassChoice c = jas_.Choose();
        TakeChoice("Jass", c.answer >= 0, c.answer, c.card);
    }

    // The human seat's turn in Schafkopf, and the pictures of its moments: the first bidding
    // question, game question and Kontra question once their buttons have faded in, the table in
    // the middle of a deal the seat plays in.
    void PlaySchafkopf() {
        TakeDueShots();
        if (!SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (PromptShotOnce(code == kSkfAskBid       ? (cg.gs.roundCounter >= 1 ? "bidding2" : "bidding")
                           : code == kSkfAskGame   ? "gamechoice"
                           : code == kSkfAskKontra ? "kontra"
                                                   : nullptr))
            return;
        if (MidShotOnce(code == kSkfAskCard && spi(kSkfTrick).anzahl >= 2 && SchafkopfSt().current.type != skgNone))
            return;
        const TSchafkopfChoice c = skf_.Choose();
        TakeChoice("Schafkopf", c.answer != 0, c.answer, c.card);
    }

    // The picture of a prompt's first time once its buttons have faded in: true while it is
    // awaited, the seat's answer after it.
    bool PromptShotOnce(const char* name) {
        if (!name || !promptShots_.insert(name).second)
            return false;
        pendingShot_ = name;
        pendingShotAt_ = frames_ + 20;
        wait_ = pendingShotAt_ + 1;
        return true;
    }
    // The table in the middle of a deal, once, when the seat is about to play its card into a
    // trick of two or more after three turns of its own (`ready`): true while it is awaited.
    bool MidShotOnce(bool ready) {
        if (!ready || humanTurns < 3 || midShot_)
            return false;
        midShot_ = true;
        midShotAt_ = frames_ + 2;
        wait_ = frames_ + 4;
        return true;
    }
    // The seat's choice made with the mouse: the answer button pressed (`isAnswer`), else hand
    // card `card` pointed at where the player sees it and clicked.
    void TakeChoice(const char* game, bool isAnswer, int answer, int card) {
        double x = 0, y = 0;
        if (isAnswer) {
            if (trace)
                std::fprintf(stderr, "frame %ld: %s prompt %d: answer %d\n", frames_, game, int(cg.gs.prompt.code),
                             answer);
            if (PressAnswer(answer))
                ++humanTurns;
        } else if (card > 0 && VisibleHandPoint(card, 0.45f, x, y)) {
            if (trace)
                std::fprintf(stderr, "frame %ld: %s card %d\n", frames_, game, card);
            Point(static_cast<int>(x), static_cast<int>(y), 8);
            ++humanTurns;
        }
        wait_ = frames_ + 10;
    }
    std::set<std::string> promptShots_;  // the prompts pictured
    std::string pendingShot_;
    long pendingShotAt_ = -1;

    // Before each move the mouse passes over the hand from card to card, resting a few frames on
    // each: the computer's look-ahead starts on every card it points at. False once the sweep of
    // this turn is over.
    bool SweepSchnapsenHand() {
        if (sweptTurn_ == humanTurns + 1)
            return false;
        double x = 0, y = 0;
        if (++sweepCard_ <= spi(1).anzahl) {
            if (VisibleHandPoint(sweepCard_, 0.45f, x, y))
                Move(static_cast<int>(x), static_cast<int>(y));
            if (trace && SchnapsenAISearchPending())
                std::fprintf(stderr, "frame %ld: look-ahead on card %d\n", frames_, SchnapsenSt().lookAheadCard);
            if (!lookAheadShot_ && SchnapsenAISearchPending() && sweepCard_ >= 3) {
                lookAheadShot_ = true;
                shot = "lookahead";
            }
            wait_ = frames_ + 5;
            return true;
        }
        sweepCard_ = 0;
        sweptTurn_ = humanTurns + 1;
        return false;
    }
    int sweepCard_ = 0;
    int sweptTurn_ = 0;
    bool lookAheadShot_ = false;

    bool HumanToAct() const {
        // Schwimmen asks its dealer to keep or exchange the hand before the play's phase.
        // Schafkopf asks in the bidding (3), the game choice (7) and the Kontra round (8) too.
        const bool asking = cg.gs.phase == 4 || (gameType_ == gtSchwimmen && cg.gs.phase == 3) ||
                            (Schafkopf() && (cg.gs.phase == 3 || cg.gs.phase == 7 || cg.gs.phase == 8)) ||
                            (Jass() && cg.gs.phase == 7) ||
                            (Doppelkopf() && (cg.gs.phase == 3 || cg.gs.phase == 7 || cg.gs.phase == 8)) ||
                            (Blackjack() && cg.gs.phase == 10) ||
                            (Skat() && (cg.gs.phase == 6 || cg.gs.phase == 7 || cg.gs.phase == 8 || cg.gs.phase == 9));
        return asking && cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && aStatus == asWaiting &&
               FlightsInProgress == 0;
    }

    void AnswerMessageBox() {
        const int d = app_.dlg.messageDialog;
        int x = 0, y = 0;
        if (d <= 0 || app_.dlg.active != d || !ElementCentre(app_, d, app_.dlg.messageOk, x, y))
            return;
        if (messageShotAt_ == 0) {
            messageShotAt_ = frames_ + 30;
        } else if (frames_ == messageShotAt_) {
            ++messages_;
            shot = "message" + std::to_string(messages_);
        } else if (frames_ == messageShotAt_ + 2) {
            Move(x, y);
        } else if (frames_ > messageShotAt_ + 8 && frames_ >= wait_) {
            Click(x, y);
            wait_ = frames_ + 20;
            messageShotAt_ = 0;
        }
    }

    // The answer button with this code, 0 when the prompt offers none.
    int AnswerWithCode(int code) const {
        const int count = cg.gs.prompt.answerCount;
        for (int k = 1; k <= count; ++k)
            if (cg.gs.prompt.codes[k] == code)
                return AnswerButton(count, k);
        return 0;
    }
    bool PressAnswer(int code) {
        int x = 0, y = 0;
        const int button = AnswerWithCode(code);
        if (button == 0 || !ElementCentre(app_, ShellDialogIds().actionPanel, button, x, y))
            return false;
        Point(x, y, 6);
        clickPending_ = true;
        return true;
    }

    // Whether the human seat's script may act in this frame: not while it waits, not in automatic play,
    // not in the frame of a due click (made here, the table given `settle` frames), and only when
    // the seat is asked.
    // The trick games' pictures whose frame has come: the table in the middle of a deal, and a
    // question's picture once its buttons have faded in.
    void TakeDueShots() {
        if (frames_ == midShotAt_)
            shot = "midgame";
        if (frames_ == pendingShotAt_)
            shot = pendingShot_;
    }
    bool SeatMayAct(int settle) {
        if (frames_ < wait_ || autoPlay_)
            return false;
        if (ClickWhenDue(settle))
            return false;
        return HumanToAct();
    }
    // The click `Point` set up: none due, false; else true, and once its frame has come the click
    // is made and the table is given `settle` frames to answer it.
    bool ClickWhenDue(int settle) {
        if (clickAt_ <= 0)
            return false;
        if (frames_ < clickAt_)
            return true;
        if (trace)
            std::fprintf(stderr,
                         "frame %ld: click at %d,%d: pick %s, dialog %d element %d under the mouse, draw card %d.%d, "
                         "hand card %d\n",
                         frames_, px_, py_, PickDebugText().c_str(), FrameState().hoverDialog,
                         FrameState().hoverElement, Ziehcard.pile, Ziehcard.index, Selcard);
        Click(px_, py_);
        clickAt_ = 0;
        wait_ = frames_ + settle;
        return true;
    }

    // Points at a spot, waits until the hover pick has seen it, then clicks there.
    void Point(int x, int y, int settle) {
        Move(x, y);
        px_ = x;
        py_ = y;
        // Quick: the click follows as soon as the hover pick has seen the mouse, the frame after the
        // move (or after the few frames a fast machine picks only every so often).
        clickAt_ = frames_ + (quick ? std::min(settle, 1 + Tglapp::PickInterval(app_.info.fps)) : settle);
    }

    // What seat 1 lays in this step, from the computer player's searches: while the pile's top card
    // is owed, or the first meld after taking the pile is still short, the smallest first meld
    // around that card; otherwise the plan for the most points. The first entry of the plan the
    // rules let it lay now.
    bool PlanMeld() {
        THand hand;
        CanastaSeatHand(1, hand);
        CanastaMoveRecord plan;
        const TCanastaState& st = cg.gs.can;
        const TKarte forced = st.zwangkarte;
        const bool shortFirst = CanastaNotYetMelded(1) && st.pointsThisTurn < st.minFirstMeld;
        const bool fromPile = forced.rank != 0 || (shortFirst && tookPileTurn_ == cg.gs.can.flow.turnCounter);
        if (fromPile)
            Minzug2(1, hand, forced, plan);
        else
            maxzug(1, hand, TKarte(), plan, false);
        if (plan.count < 1 || (!fromPile && shortFirst && st.pointsThisTurn + plan.total < st.minFirstMeld))
            return false;
        for (int m = 1; m <= plan.count; ++m) {
            const CanastaMoveEntry& e = plan.melds[m];
            THand cards;
            handfrom64(e.cards, cards);
            // Keep a card to discard unless the side may go out.
            if (cards.anz < 1 || (spi(1).anzahl - cards.anz < 2 && !CanastaSideHasCanasta(1)))
                continue;
            // The owed card goes first.
            if (forced.rank != 0 && handfindk(cards, forced) == 0)
                continue;
            if (e.target == 0 && !CanastaSelectionValid(cards, 1))
                continue;
            if (e.target != 0 && (e.target > kK12Groups || k12.groups[e.target].anz < 1))
                continue;
            select_.clear();
            for (int i = 1; i <= cards.anz; ++i) {
                const int slot = HandSlotOf(cards.k(i), select_);
                if (slot == 0)
                    break;
                select_.push_back(slot);
            }
            if (static_cast<int>(select_.size()) != cards.anz) {
                select_.clear();
                continue;
            }
            target_ = e.target;
            return true;
        }
        return false;
    }

    // Seat 1 takes the pile where the computer player would: the game offers it, and a side that
    // has not melded yet takes only a pile of more than three cards. A take the game refused in
    // this turn is not tried again.
    bool WantsPile() const {
        const int p = spi(kCanastaDiscard).anzahl;
        return takePile && cg.gs.prompt.secondTakePile == kCanastaDiscard && p >= 1 &&
               (!CanastaNotYetMelded(1) || p > 3) && pileTriedTurn_ != cg.gs.can.flow.turnCounter;
    }

    // After the take: the whole pile is in seat 1's hand (less the three cards the game lays itself
    // for a frozen pile), the pile is empty, and the melding prompt asks for the owed card and
    // offers no end of the melding while it is owed.
    void CheckTake() {
        checkTake_ = false;
        std::vector<TKarte> hand;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            hand.push_back(spi(1).slot(i).karte);
        int inHand = 0;
        for (const TKarte& k : pileCards_) {
            auto it = std::find_if(hand.begin(), hand.end(), [&](const TKarte& h) { return ksame(h, k); });
            if (it != hand.end()) {
                hand.erase(it);
                ++inHand;
            }
        }
        const int pile = static_cast<int>(pileCards_.size());
        // A frozen pile's top card goes out with two partners at once: the game lays them itself.
        const int laid = spi(kCanastaMelds).anzahl - meldsAtTake_;
        bool ok = spi(kCanastaDiscard).anzahl == 0 && laid >= 0 && laid <= 3 && inHand >= pile - (laid > 0 ? 1 : 0);
        const TPromptRecord& q = cg.gs.prompt;
        const bool owed = cg.gs.can.zwangkarte.rank != 0;
        const std::string owedText =
            cg.gs.can.spielmit2zwang.rank != 0 ? app_.GetFragment("f_canasta_bitte_legen", "3")
                                                : app_.GetFragment("f_canasta_bitte_legen1");
        const bool promptOk = q.code == 82 && AnswerWithCode(82) != 0 && AnswerWithCode(83) != 0 &&
                              (!owed || (AnswerWithCode(37) == 0 && q.texts[0].find(owedText) != std::string::npos));
        ok = ok && promptOk;
        if (!promptOk) {
            std::string answers;
            for (int k = 1; k <= q.answerCount; ++k)
                answers += " " + std::to_string(q.codes[k]);
            std::printf("playshot: prompt answers%s, heading \"%s\"\n", answers.c_str(), q.texts[0].c_str());
        }
        std::printf(
            "playshot: pile of %d taken, %d laid by the game: %d of its cards in seat 1's hand, pile now %d, prompt "
            "%d%s%s: %s\n",
            pile, laid, inHand, spi(kCanastaDiscard).anzahl, q.code, owed ? ", top card owed" : "",
            promptOk ? "" : " (wrong prompt)", ok ? "ok" : "FAULT");
        if (!ok)
            ++takeFaults;
    }

    // Canastas on the table: the first one is pictured once its cards have landed.
    void WatchCanastas() {
        int now = 0;
        for (int g = 1; g <= kK12Groups; ++g)
            if (k12.groups[g].anz >= 7)
                ++now;
        if (now > canastasNow_) {
            canastas += now - canastasNow_;
            if (canastaShotAt_ == 0)
                canastaShotAt_ = frames_ + 90;
        }
        canastasNow_ = now;
        if (frames_ == canastaShotAt_)
            shot = "canasta";
    }

    // One action of the human at a time.
    void Play() {
        WatchCanastas();
        if (frames_ == midShotAt_)
            shot = "midgame";
        if (frames_ == takeShotAt_)
            shot = "discardtaken";
        if (frames_ < wait_)
            return;
        if (clickAt_ > 0) {
            if (frames_ < clickAt_)
                return;
            if (trace)
                std::fprintf(stderr, "frame %ld: click at %d,%d: pick %s, draw card %d.%d, hand card %d\n", frames_,
                             px_, py_, PickDebugText().c_str(), Ziehcard.pile, Ziehcard.index, Selcard);
            if (layOffGroup_ > 0 && !PointsAtGroup(layOffGroup_)) {
                // Another group in front covers this spot: the card under the mouse is not one of the
                // target group's. A player looks for a spot of the group that shows; so does the script.
                clickAt_ = 0;
                if (!AimAtGroup(layOffGroup_, ++layOffSpot_)) {
                    layOffGroup_ = 0;
                    clickPending_ = false;
                    ++ignoredClicks;
                    PressAnswer(37);
                }
                return;
            }
            layOffGroup_ = 0;
            Click(px_, py_);
            clickAt_ = 0;
            // The table answers a click in the frame that takes it; quick play looks again soon after.
            wait_ = frames_ + (quick ? 3 : 8);
            return;
        }
        if (!HumanToAct()) {
            idle_ = 0;
            return;
        }
        // A click that left the prompt waiting as it was did nothing.
        if (clickPending_) {
            clickPending_ = false;
            if (cg.gs.step == lastStep_ && spi(1).anzahl == lastHand_) {
                ++ignoredClicks;
                if (trace)
                    std::fprintf(stderr,
                                 "frame %ld: the click at %d,%d in step %d changed nothing (dialog %d element %d "
                                 "under the mouse, card clicks %s, prompt %d)\n",
                                 frames_, px_, py_, lastStep_, FrameState().hoverDialog, FrameState().hoverElement,
                                 cg.gs.prompt.takeExpected ? "taken" : "refused", cg.gs.prompt.code);
            }
        }
        lastStep_ = cg.gs.step;
        lastHand_ = spi(1).anzahl;
        if (cg.gs.can.flow.turnCounter != turn_) {
            // A selection left over from the last turn is not this turn's plan.
            select_.clear();
            selected_ = 0;
        }
        if (cg.gs.step != turnStep_ || cg.gs.can.flow.turnCounter != turn_) {
            turnStep_ = cg.gs.step;
            turn_ = cg.gs.can.flow.turnCounter;
            tries_ = 0;
        }
        if (++tries_ > 40) {
            // The step does not move on: end the melding, or give up the short first meld.
            if (!PressAnswer(37))
                PressAnswer(83);
            return;
        }
        double cx = 0, cy = 0;
        if (checkTake_ && cg.gs.step == 3) {
            CheckTake();
            if (pileTakes == 1) {
                // The answer panel has faded in by then.
                takeShotAt_ = frames_ + 30;
                wait_ = frames_ + 32;
                return;
            }
        }
        if (cg.gs.step == 1 && WantsPile()) {
            // Take the discard pile: a click on its top card.
            const int p = spi(kCanastaDiscard).anzahl;
            if (!CardScreenCentre(kCanastaDiscard, p, cx, cy))
                return;
            pileCards_.clear();
            for (int i = 1; i <= p; ++i)
                pileCards_.push_back(spi(kCanastaDiscard).slot(i).karte);
            meldsAtTake_ = spi(kCanastaMelds).anzahl;
            pileTriedTurn_ = cg.gs.can.flow.turnCounter;
            tookPileTurn_ = pileTriedTurn_ + 1;
            ++pileTakes;
            checkTake_ = true;
            ++humanTurns;
            Point(static_cast<int>(cx), static_cast<int>(cy), 8);
            clickPending_ = true;
        } else if (cg.gs.step == 1) {
            // Draw from the stock.
            const int n = spi(kCanastaStock).anzahl;
            if (n < 1 || !CardScreenCentre(kCanastaStock, n, cx, cy))
                return;
            ++humanTurns;
            Point(static_cast<int>(cx), static_cast<int>(cy), 8);
            clickPending_ = true;
        } else if (cg.gs.step == 3) {
            if (select_.empty() && selected_ == 0 && !PlanMeld()) {
                if (humanTurns >= 3 && !midShot_ && (melds > 0 || humanTurns >= 8)) {
                    // The answer panel has faded in by then.
                    midShotAt_ = frames_ + 30;
                    wait_ = frames_ + 32;
                    midShot_ = true;
                    if (trace) {
                        const int ap = ShellDialogIds().actionPanel;
                        const TQLXDialog* D = app_.Dialog(ap);
                        std::fprintf(
                            stderr, "frame %ld: answer panel %d visible %d at %d,%d size %dx%d, viewport %dx%d\n",
                            frames_, ap, D ? int(D->visible) : -1, D ? int(D->x) : 0, D ? int(D->y) : 0,
                            D ? int(D->width) : 0, D ? int(D->height) : 0, app_.viewportWidth, app_.viewportHeight);
                    }
                    wait_ = frames_ + 2;
                    return;
                }
                PressAnswer(37);
                return;
            }
            if (!select_.empty()) {
                // Select the plan's cards one by one: a click raises a hand card.
                const int slot = select_.front();
                if (Raised(slot)) {
                    select_.erase(select_.begin());
                    ++selected_;
                    return;
                }
                if (trace) {
                    const TCardSlot& c = spi(1).slot(slot);
                    std::fprintf(stderr, "frame %ld: slot %d of %d not up: bewegt %d animart %d hub %d; selection %d\n",
                                 frames_, slot, spi(1).anzahl, c.bewegt, c.animart, c.hubphase, int(select_.size()));
                }
                if (!HandCardPoint(slot, cx, cy))
                    return;
                Point(static_cast<int>(cx), static_cast<int>(cy), 6);
                return;
            }
            // Every card is up: lay them out, or click the own meld they go onto.
            selected_ = 0;
            if (target_ == 0) {
                if (PressAnswer(82))
                    ++melds;
            } else {
                const THand64& g = k12.groups[target_];
                const int slot = g.anz > 0 ? g.k(g.anz).hi : 0;
                if (slot < 1 || !AimAtGroup(target_, 0))
                    return;
                ++layOffs;
                if (trace) {
                    THand sel;
                    CanastaCollectSelected(sel);
                    std::string cards;
                    for (int i = 1; i <= sel.anz; ++i)
                        cards += " " + std::to_string(sel.k(i).rank) + "/" + std::to_string(sel.k(i).suit);
                    std::fprintf(stderr, "frame %ld: lay-off of%s onto group %d (%d cards, owner %d) at its slot %d\n",
                                 frames_, cards.c_str(), target_, g.anz, g.owner, slot);
                }
                clickPending_ = true;
            }
        } else if (cg.gs.step == 6) {
            // The computer player's choice of discard, clicked in the hand.
            const int card = CanastaDiscardScore();
            if (card < 1 || card > spi(1).anzahl || !HandCardPoint(card, cx, cy))
                return;
            Point(static_cast<int>(cx), static_cast<int>(cy), 10);
            clickPending_ = true;
        }
    }

    Tglapp& app_;
    bool autoPlay_;
    uint32_t seed_;
    int rounds_;
    int gameType_;
    long frames_ = 0;
    long wait_ = 0;
    long menuFrame_ = 0;  // the frame the game menu was reached from the main menu
    int stage_;
    int roundsPlayed_ = 0;
    bool lastRound_ = false;
    long messageShotAt_ = 0;
    int messages_ = 0;
    long clickAt_ = 0;
    long shotAt_ = 0;
    long midShotAt_ = 0;
    long takeShotAt_ = 0;
    // The turn in which the pile was clicked, and the turn that click started.
    int pileTriedTurn_ = -1, tookPileTurn_ = -1;
    std::vector<TKarte> pileCards_;
    bool checkTake_ = false;
    int meldsAtTake_ = 0;
    int aimDialog_ = 0, aimElement_ = 0;
    int px_ = 0, py_ = 0;
    bool clickPending_ = false;
    int lastStep_ = 0, lastHand_ = 0;
    int turnStep_ = 0, turn_ = -1, tries_ = 0, idle_ = 0;
    std::vector<int> select_;
    int selected_ = 0;
    int target_ = 0;
    bool midShot_ = false;
    int canastasNow_ = 0;
    long canastaShotAt_ = 0;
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
    // Refused rather than ignored: a switch the tool does not know, a value it cannot take, a
    // switch the chosen game's script has no use for.
    std::set<std::string> given;
    const auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "playshot: %s\n", why.c_str());
        return 2;
    };
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return refuse(key + " wants a value");
        const char* value = argv[i + 1];
        const std::string v = value;
        given.insert(key);
        if ((key == "--save-load" && v != "save" && v != "load") ||
            (key == "--variant" && v != "nl" && v != "pl" && v != "sl") ||
            (key == "--view" && v != "top" && v != "side"))
            return refuse(key + " cannot be \"" + v + "\"");
        if (key == "--size")
            std::sscanf(value, "%dx%d", &width, &height);
        else if (key == "--seed")
            seed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (key == "--rounds")
            rounds = std::max(1, std::atoi(value));
        else if (key == "--auto")
            autoPlay = std::atoi(value);
        else if (key == "--take-pile")
            takePile = std::atoi(value);
        else if (key == "--speed")
            speed = std::clamp(std::atoi(value), 1, 6);
        else if (key == "--seats")
            seats = std::max(2, std::atoi(value));
        else if (key == "--max-frames")
            maxFrames = std::atol(value);
        else if (key == "--save-load")
            saveLoad = std::string(value) == "save" ? 1 : std::string(value) == "load" ? 2 : 0;
        else if (key == "--edition")
            edition = std::atoi(value);
        else if (key == "--game")
            game = value;
        else if (key == "--net")
            netRole = value;
        else if (key == "--result")
            resultFile = value;
        else if (key == "--lobby")
            lobbyAddress = value;
        else if (key == "--quick")
            quick = std::atoi(value);
        else if (key == "--variant")
            pokerVariant = std::string(value) == "pl" ? 1 : std::string(value) == "sl" ? 2 : 0;
        else if (key == "--view")
            view = std::string(value) == "top" ? 1 : std::string(value) == "side" ? 2 : 0;
        else
            return refuse("unknown switch " + key);
    }
    const NetRole role = NetRoleByName(netRole);
    // Zurizud's edition plays Zurizud over the network (also through the lobby); the collection's Skat
    // plays on the local network.
    const bool netZurizud = game == "canasta" && edition == kZurizudEdition;
    const bool netSkat = game == "skat" && edition == kCollectionEdition &&
                         (role == NetRole::kHost || role == NetRole::kJoin);
    if (!netRole.empty() && (role == NetRole::kNone || (!netZurizud && !netSkat))) {
        std::fprintf(stderr,
                     "playshot: --net is host, join, lobby-host or lobby-join, in Zurizud's edition, or host or "
                     "join for Skat in the collection\n");
        return 2;
    }
    if ((role == NetRole::kLobbyHost || role == NetRole::kLobbyJoin) == lobbyAddress.empty()) {
        std::fprintf(stderr, "playshot: --lobby ADDRESS goes with --net lobby-host and lobby-join\n");
        return 2;
    }
    if (edition != kZurizudEdition && edition != kCollectionEdition) {
        std::fprintf(stderr, "playshot: --edition is 4 (Zurizud) or 18 (the collection)\n");
        return 2;
    }
    // Each game's play is scripted here as it comes. Mau-Mau's internal name is "crazyeights".
    if (game == "maumau")
        game = "crazyeights";
    const int gameType = game == "17und4" ? gtSiebzehnUndVier : game == "poker" ? gtPoker : GameTypeByInternalName(game);
    if (game != "canasta" && game != "schnapsen" && game != "66" && game != "rummy" && game != "ginrummy" &&
        game != "war" && game != "oldmaid" && game != "gofish" && game != "hearts" && game != "crazyeights" &&
        game != "schwimmen" && game != "schafkopf" && game != "jass" && game != "doppelkopf" && game != "blackjack" &&
        game != "17und4" && game != "skat" && game != "poker") {
        std::fprintf(stderr, "playshot: no play is scripted for the game \"%s\" yet\n", game.c_str());
        return 2;
    }
    // Only the collection has the other games; each switch below drives one part of the scripts.
    if (game != "canasta" && edition != kCollectionEdition)
        return refuse("the game \"" + game + "\" is played in the collection (--edition 18)");
    const bool seatsSet = game == "rummy" || game == "ginrummy" || game == "oldmaid" || game == "gofish" ||
                          game == "crazyeights" || game == "schwimmen";
    if (given.count("--variant") && game != "poker")
        return refuse("--variant goes with --game poker, not \"" + game + "\"");
    if (given.count("--take-pile") && game != "canasta")
        return refuse("--take-pile goes with --game canasta, not \"" + game + "\"");
    if (given.count("--seats") && !seatsSet)
        return refuse("--seats is not set in the options of \"" + game + "\"");
    if (given.count("--auto") && game != "canasta" && game != "rummy" && game != "ginrummy")
        return refuse("--auto plays only Zurizud, Rommé and Gin Rummy, not \"" + game + "\"");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path out = std::filesystem::absolute(argv[2]);
    if (!resultFile.empty())
        resultFile = std::filesystem::absolute(resultFile).string();
    std::filesystem::create_directories(out);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    InstallErrorLog();
    InstallTableEngine();
    RegisterGames();
    int status = 0;
    {
        auto app = std::make_unique<Tglapp>(true, static_cast<uint8_t>(edition));
        TScript script(*app, autoPlay != 0, seed, rounds, gameType);
        script.seats = seats;
        script.takePile = takePile != 0;
        script.saveLoad = saveLoad;
        script.quick = quick != 0;
        script.pokerVariant = pokerVariant;
        script.trace = std::getenv("PLAYSHOT_TRACE") != nullptr;
        if (role != NetRole::kNone) {
            script.UseNetwork(role);
            script.net->trace = script.trace;
            script.net->skat = gameType == gtSkat;
            script.net->skatGames = rounds == 1 ? 1 : 3;
            // The player's name from the settings store, as the program takes it at its start.
            app->Raise(evReadUserName, evReadUserName);
            // The lobby as the command line names it: a server list's address, or "server:<host>:<port>".
            if (!lobbyAddress.empty())
                app->Args = {lobbyAddress.rfind("server:", 0) == 0 ? lobbyAddress : "serverlist:" + lobbyAddress};
        }
        // The same seed for every run, whatever the clock says at the game's start.
        CtlServices().SeedFromClock = [seed] { RandSeed(seed); };
        // A network game's deck of each hand from the seed and the hand's number. The random source
        // is drawn from in frames whose number follows the machine's pace (the menu's flying cards,
        // the waits for the other seat) before the host shuffles: the deals, and with them the
        // match's length, would differ from run to run.
        if (role != NetRole::kNone) {
            TGameEntries& entries = GameEntries(gameType);
            entries.BuildDeck = [build = entries.BuildDeck, seed] {
                RandSeed(seed * 1000u + static_cast<uint32_t>(cg.gs.roundCounter));
                if (build)
                    build();
            };
        }
        // Quick: the cards move by the table's largest step each frame, the one a machine drawing
        // at the table's lowest counted frame rate sees, however fast this one draws.
        if (quick != 0)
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
        StartUpWithoutLoop(*app, width, height);
        if (speed > 0) {
            const TShellDialogs& d = ShellDialogs();
            app->SetTopIndex(d.display, d.speedList, speed);
            app->SetTopIndex(d.display, d.showTimeList, speed);
        }
        // The table's view as the display options' "Perspektive" list chooses it.
        if (view > 0)
            app->SetTopIndex(ShellDialogs().display, ShellDialogs().viewList, view);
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
        while (!script.done && !app->IsQuitting() && frames < maxFrames) {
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
        if (saveLoad == 1 && !script.saved) {
            std::fprintf(stderr, "playshot: the game ended before it was saved\n");
            status = 1;
        }
        if (gameType == gtSchwimmen)
            std::printf("playshot: the human seat exchanged %d times, all cards %d times, knocked %d times, passed %d "
                        "times\n",
                        script.swim().exchanges, script.swim().allExchanges, script.swim().knocks,
                        script.swim().passes);
        if (gameType == gtSchafkopf)
            std::printf("playshot: the human seat said \"Spielen\" %d times, chose %d games, gave %d Kontra or Re\n",
                        script.skf_.bids, script.skf_.games, script.skf_.kontras);
        if (gameType == gtDoppelkopf)
            std::printf("playshot: the human seat said \"Vorbehalt\" %d times, chose %d solos, announced %d times\n",
                        script.dok_.reservations, script.dok_.solos, script.dok_.announcements);
        if (gameType == gtSkat)
            std::printf("playshot: the human seat bid or held %d times, declared %d games, put %d cards away, gave %d "
                        "Kontra levels\n",
                        script.skt_.bids, script.skt_.games, script.skt_.discards, script.skt_.kontras);
        if (gameType == gtPoker)
            std::printf("playshot: the human seat folded %d times, called or checked %d times, raised %d times, went "
                        "all-in %d times\n",
                        script.pkr_.folds, script.pkr_.calls, script.pkr_.raises, script.pkr_.allIns);
        if (gameType == gtJass)
            std::printf("playshot: the human seat pushed %d times, chose trumps %d times, announced or showed %d Weis\n",
                        script.jas_.pushes, script.jas_.trumps, script.jas_.weis);
        if (PlayedAsType(gameType) == gtSchnapsen)
            std::printf("playshot: %d trump exchanges, %d closings, %d marriages led by the human seat\n",
                        script.snp_.exchanges, script.snp_.closings, script.snp_.marriages);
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
