// Self-play runner: plays rounds or matches of one game type headless, with instant card
// flights, a fake clock and a fixed seed: seat 1 is played by the generic random move, the other
// seats by the game's computer player. Rounds end through the controller's round results, and a
// finished match goes through the match result into the high-score list, as the result list's
// button would lead it. It fails when a logic-error line reaches the protocol log, a card is lost
// or duplicated, a round ends without its result, the high-score file does not read back, or the
// game stops making progress.
//
//   selfplay --game <zurizud or an internal name> [--matches N] [--rounds N] [--seed S] [--seats N]
//            [--frame-cap F] [--players random|computer] [--level L] [--first-level L]
//            [--levels L1,L2,...] [--rotate-levels] [--turn-cap T] [--save-every-round]
//            [--save-at-round R --save-to <path>] [--load <path>] [--round-totals]
//            [--worker] [--decision-times] [--bench]
//
// Seat 1 plays the random move and the others the game's computer player; --players random puts
// the random move on every seat, --players computer the computer player. --level sets every
// computer seat's level (0: drawn 1..3 per seat and match), --first-level seat 1's alone, --levels
// one level per seat from seat 1 on, 0 for a seat that plays the random move instead; with
// --rotate-levels match m gives seat s the level listed for seat s + m. Every run reports the
// slowest computer decision; Zurizud runs also the match wins per seat, Schafkopf runs the average
// final total and the share of matches won per level, and its slowest bidding evaluation and card
// choice apart.
// --save-every-round saves each round once its first move is owed, empties the controller, the
// meld groups, the table, every game's own record and the computer players as a fresh start
// has them, loads the save back and plays on from it; the final totals line then matches a run
// without it for the same seed.
// --save-at-round R --save-to <path> saves round R at that point to <path> (folder and name, no
// extension) and ends the run; --load <path> starts a fresh run from such a save and plays on. The
// runner's own bookkeeping goes beside the save ("<path>.selfplay": its clock, the match's number,
// the seats' levels), and the loading run takes it back before it loads the game. The chip games
// (Texas Hold'em, Blackjack, 17 und 4) save their game R (counted over the run) at its first owed
// move and play the loaded match to its end; they take no --save-every-round and no --rounds.
// --round-totals prints every seat's match total after each round, for comparing the two, and the
// levels the round was played at.
// --worker runs the computer players' searches on a computer-player worker, as the program does
// (the runner waits for the worker's queue while a decision is out there, and the Schnapsen
// search's time limit reads a clock that stands still, as the runner's own does): the digest
// matches a run without it for the same seed.
// --decision-times prints one line "decide <game> <median ms> <worst ms> <main ms>": the computer
// decisions' processor times (their calls on the main thread and the worker's jobs for them,
// summed) and the longest single call on the main thread any of them made.
// --bench prints one line "selfplay <game> <wall s> <digest>" for the benchmark's table, with the
// run's processor time after it. Every game prints both, the chip games too (their digest folds
// each match's final totals, the money every seat won or lost).
//
// Zurizud ("canasta") plays on the real card table with instant flights, the random move on every
// seat, and each match drawn with two to six seats, team play on or off and one to three card sets.
//
// Rommé ("rummy") and Gin Rummy ("ginrummy") play on the real card table, each match with its rules
// drawn (seats, card sets, scoring, corner runs, doubled suits, lay-on, Oklahoma and both lay-off
// switches) and one to three hands. With --players random the random move plays every seat; a random
// player rarely goes out, so a hand that reaches the turn cap (--turn-cap, 60 turns) is cut: it ends
// without a winner. After every turn each group on the table must be a valid meld and a seat's first
// meld must reach the minimum; with --players computer no move of the computer player may be one the
// flow refuses.
// Texas Hold'em ("poker", --variant nl, pl or sl, else drawn for each match) plays there too, two to
// six seats, every seat a computer player, with the runner's own check of every move, the pot's
// layers and the chips after every hand (selfplay_poker.cpp).
// Blackjack ("blackjack") and Siebzehn und Vier ("17und4") play there too, two to six seats, every
// seat a computer player, each match with its options drawn, with the runner's own check of every
// bet, result and settlement (selfplay_blackjack.cpp).
// In these chip games --level L sets every seat's level (Poker plays seat 1 as a strong seat
// whatever its level); without it seat 1 plays at level 3 and the others at levels drawn per match.
// Of the other options they take --matches, --seed, --seats, --variant, --worker, --decision-times
// and --bench.
// Schnapsen ("schnapsen") and Sechsundsechzig ("66") play there too, two seats, one Bummerl a match,
// with the runner's own check of their rules after every frame (selfplay_schnapsen.cpp).
// The family games War ("war"), Old Maid ("oldmaid", two to six seats), Go Fish ("gofish") and
// Hearts ("hearts") play there as well, each match with its options drawn, and the runner's own
// check of their rules after every frame and round (selfplay_family.cpp); a consistency message
// of theirs ("ACHTUNG! ", "ConstructError") fails the run like a logic error. Mau-Mau ("maumau")
// and Schwimmen ("schwimmen") play there too, with the runner's own check (selfplay_maumau.cpp);
// a round of theirs that reaches the turn cap (--turn-cap; 3000 and 300 turns) fails the run.
// Schafkopf ("schafkopf") plays there too, four seats, each match with its options drawn from a
// rotation and a short deal limit, with the runner's own check of its rules after every frame
// and deal (selfplay_schafkopf.cpp); a consistency message of its fails the run.
// Skat ("skat") plays there too, three seats, each match of three games with its options drawn
// from a rotation (standard rules; Rum and Spitze; Kontra up to Hirsch; Bock and Ramsch with
// Schieberamsch, Jungfrau and Durchmarsch; the scoring modes; "Grand zählt nur 20" in every third
// match), with the runner's own check of its rules after every frame and game (selfplay_skat.cpp).
// Its computer seats play with the characters of their levels and the program's weight tables
// (copied from the source's data folder), must answer each question in the frame it is asked with
// an offered code, and the run ends with each level's points per game and matches won.
// Doppelkopf ("doppelkopf") plays there too, four seats, each match with its extras, announcements,
// queen-and-jack solo, second Dulle and solo-lead options rotated and a short limit, with the
// runner's own check of its rules after every frame and deal (selfplay_doppelkopf.cpp).
// Its computer seats answer every question in the frame it is asked with an offered code (the
// announcement round declined with the value 2, which the game takes as no announcement) and
// announce only within the deadline; a run of computer seats ends with the average final total and
// the matches won per level, the party guesses of the level-3 seats, and the slowest hand
// evaluation and card choice.
// Jass ("jass") plays there too, four seats, each match with its Weis, Stöck, direction and
// booking-order options rotated and short limits, with the runner's own check of its rules after
// every frame and deal (selfplay_jass.cpp); a consistency message of its fails the run.
// Every deal of a Jass match is played at the levels the match began with, and the run ends with
// the matches won by each team and team 1's average margin.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "core/randommove.h"
#include "core/savegame.h"
#include "core/workers.h"
#include "framework/qlxapp.h"
#include "framework/qlxmessages.h"
#include "framework/qlxrandom.h"
#include "games/casino/poker_eval.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "core/icardai.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/trick/jass.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "tests/support/testgame.h"
#include "tools/selfplay_blackjack.h"
#include "tools/selfplay_book.h"
#include "tools/selfplay_chips.h"
#include "tools/selfplay_poker.h"
#include "tools/selfplay_family.h"
#include "tools/selfplay_jass.h"
#include "tools/selfplay_measure.h"
#include "tools/selfplay_maumau.h"
#include "tools/selfplay_doppelkopf.h"
#include "tools/selfplay_schafkopf.h"
#include "tools/selfplay_skat.h"
#include "tools/selfplay_schnapsen.h"

namespace {
struct TOptions {
    std::string game;
    std::string variant;  // Poker: "nl", "pl" or "sl"; empty draws it for each match
    std::string shownName;  // the game's name as given, for the benchmark's lines
    int matches = 0;
    int rounds = 0;
    uint32_t seed = 1;
    int seats = 4;
    bool seatsGiven = false;
    long frameCap = 200000;  // frames one round may take
    bool computerSeat1 = false;
    bool randomAll = false;
    int level = 3;
    bool levelGiven = false;
    int firstLevel = -1;
    int turnCap = 60;
    bool turnCapGiven = false;
    bool saveEveryRound = false;
    int saveAtRound = 0;
    std::string saveTo, loadFrom;
    bool roundTotals = false;
    bool worker = false;
    bool decisionTimes = false;
    bool bench = false;
    std::vector<int> levels;  // per seat from seat 1; empty: --level and --first-level decide
    bool rotateLevels = false;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: selfplay --game <zurizud or an internal name> [--matches N] [--rounds N] [--seed S] [--seats N] "
                 "[--frame-cap F] [--players random|computer] [--level L] [--first-level L] [--levels L1,L2,...] "
                 "[--rotate-levels] "
                 "[--turn-cap T] [--save-every-round] [--save-at-round R --save-to <path>] [--load <path>] "
                 "[--round-totals] [--worker] [--decision-times] [--bench] [--variant nl|pl|sl]\n");
    return 2;
}

bool gTable = false;  // the game plays on the card table

// Skat keeps copies of the hands in piles 4 to 6, which are no cards of their own.
bool gSkat = false;

int CardsOnTable() {
    int n = 0;
    for (int p = 1; p <= kPileRecords; ++p) {
        if (gSkat && p >= 4 && p <= 6)
            continue;
        // Pile 14 only mirrors the last card laid on the table.
        if (gTable && p == 14)
            continue;
        const TSpieler& pile = TablePile(p);
        for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
            if (pile.slot(i).karte.rank != 0)
                ++n;
    }
    return n;
}

// Seat 1 is the random move's, the others the computer player's.
bool gComputerSeat1 = false;

void SetSeatKinds() {
    cg.SetSeatKind(1, gComputerSeat1 ? skComputer : skLocal);
    for (int s = 2; s <= 8; ++s)
        cg.SetSeatKind(s, skComputer);
}

// Every message box is answered at once; the runner only counts them.
class TCountingSink : public TQLXMessageSink {
public:
    int Show(const std::string&, const std::string&, bool yesNo) override {
        ++shown;
        return yesNo ? mrYes : mrOK;
    }
    int shown = 0;
};

// The chip games' message boxes (every hand's result) are answered as a program without a window
// answers them, and not written to stderr, where the benchmark's log would collect thousands.
class TQuietSink : public TQLXMessageSink {
public:
    int Show(const std::string&, const std::string&, bool) override { return mrOK; }
};

// The high-score file reads back as the tables in memory.
bool HighscoreFileMatches() {
    std::ifstream in(HighscoreFilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in && s.str() == EncodeHighscores(cg.highscores);
}

// A Zurizud match of its own: seats (2..6 when not given), team play, card sets and a short match.
void DrawCanastaMatch(int seats) {
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    TCanastaSettings& s = cg.gs.can.settings;
    s = TCanastaSettings();
    s.teamPlay = Random(2);
    s.cardSets = Random(3) + 1;
    s.cardsDrawn = Random(2) + 1;
    s.wildCanastas = Random(2);
    s.pileAlwaysFrozen = Random(4) == 0 ? 1 : 0;
    s.firstDealer = Random(SeatCount + 1) + 1;
    s.nextDealer = Random(7) + 1;
    s.roundsLimit = Random(3) + 1;
    s.pointsLimit = 0;
    cg.gameType = gtCanasta;
    CanastaFitCardSets();
    s.cardsDealt = CanastaDealCount();
}

// A rummy match of its own: the rules drawn as a player could set them in the options dialog.
void DrawRummyMatch(bool gin, int seats) {
    TRommeOptions& o = cg.gs.romme.options;
    o = TRommeOptions();
    o.handLimit = Random(3) + 1;
    o.pointLimit = 0;
    if (gin) {
        SeatCount = 2;
        o.oklahomaGin = Random(2);
        o.layOffOnKnocker = Random(2);
        o.layOffOnGin = Random(2);
        return;
    }
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    static const int kMinimum[] = {0, 20, 25, 30, 35, 40};
    static const int kJoker[] = {15, 20, 25, 40};
    o.decks = Random(3) + 1;
    o.positiveScoring = Random(2);
    o.firstMeldMinimum = kMinimum[Random(6)];
    o.jokerValue = kJoker[Random(4)];
    o.cornerRuns = Random(2);
    o.doubledSuits = Random(2);
    o.layOnOthers = Random(2);
    o.sortByValue = Random(2);
    o.firstDealer = Random(SeatCount + 1) + 1;
    o.nextDealer = Random(7) + 1;
}

// The random move of the rummy games: at the meld prompt, half the time one meld or lay-off the
// search finds is chosen at random and played as a player would (the selection, then the lay-out
// button or a click on the group); otherwise the generic random move.
void RummyRandomMove() {
    const int code = cg.gs.prompt.code;
    if ((code == 79 || code == 125) && Random(2) == 0) {
        THand hand;
        RommeSeatHand(cg.gs.akspieler, hand);
        RommeSearchSingle(hand);
        const TZugbuffer& b = Zugbuffer();
        if (b.count > 0) {
            const TRommeMeldRecord& r = b.entries[Random(b.count) + 1].records[0];
            THand sel;
            handfrom64(r.cards, sel);
            cg.gs.selhand = sel;
            cg.SubmitMove(mkSelection, 0, 0, &sel, false, false);
            if (r.kind == 0)
                cg.SubmitMove(mkAnswer, 0, rcLayOut, nullptr, false, false);
            else
                cg.SubmitMove(mkTakeCard, kMeldPile, r.target, nullptr, false, false);
            return;
        }
    }
    RandomAIMove(false);
}

// Every group on the table is a valid meld: Zurizud's test, or for the rummy games Rommé's for the
// seat that opened the group.
bool GroupsValid(bool rummy, std::string& what) {
    THand h;
    for (int g = 1; g <= kK12Groups; ++g) {
        if (g > k12.nearCount && g <= kK12NearGroups)
            continue;
        if (g > kK12NearGroups + k12.farCount)
            break;
        k12.GetGroupCards(g, h);
        if (h.anz > 0 && !(rummy ? isset(h, h.owner, false, true) : ismeldung(h))) {
            what = "group " + std::to_string(g) + " of " + std::to_string(h.anz) + " cards";
            return false;
        }
    }
    return true;
}

// The last lines of the protocol, to see where a game got stuck.
void PrintProtocolTail(const std::string& file, size_t n) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
        if (lines.size() > n)
            lines.erase(lines.begin());
    }
    for (const std::string& l : lines)
        std::fprintf(stderr, "protocol: %s\n", l.c_str());
}

// Every game's own record as a freshly started program has it.
void ResetGameRecords() {
    SchnapsenSt() = SchnapsenState();
    SchafkopfSt() = SchafkopfState();
    SkatSt() = SkatState();
    DoppelkopfSt() = DoppelkopfState();
    JassSt() = JassState();
    WarSt() = TWarState();
    OldMaidSt() = TOldMaidState();
    GoFishSt() = TGoFishState();
    HeartsSt() = THeartsState();
    MauMauSt() = TMauMauState();
    SchwimmenSt() = TSchwimmenState();
}

// Loads a save into the running program as the shell's load does, into a fresh computer player.
bool LoadSave(const std::string& base, uint8_t type) {
    cg.gameType = type;
    cg.gs.tutorial = 0;
    CreateCardAIs();
    if (!cg.LoadGame(base))
        return false;
    cg.SetMenuButtonMode(1);
    cg.StartGame();
    return true;
}

// Saves the running game, empties the controller, the meld groups, the table, the games' own
// records and the computer players, and loads the save back. False when the save or the load failed.
bool SaveAndReload(int round) {
    const std::string base = "save/round" + std::to_string(round % 2);
    if (cg.SaveGame(base, "", true))
        return false;
    const uint8_t type = cg.gameType;
    CleanupCardAIs();
    cg.Reset();
    k12 = Tk12Container();
    ClearTable();
    ResetGameRecords();
    return LoadSave(base, type);
}

// "L1,L2,...": one level 1..3 per seat, 0: the seat plays the random move.
bool ParseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int l = std::atoi(item.c_str());
        if (l < 0 || l > 3 || static_cast<int>(levels.size()) >= kMaxSeats)
            return false;
        levels.push_back(l);
    }
    return !levels.empty();
}

// --- Trick games ----------------------------------------------------------------------------------
bool IsSchnapsen(const std::string& game) {
    return game == "schnapsen" || game == "66";
}

// Schnapsen and Sechsundsechzig on the card table: two seats, the options of a match of one
// Bummerl to 7 points with closing and exchanging allowed.
void InstallSchnapsen() {
    InstallTableEngine();
    schnapsen::Register();
    InstantFlights = true;
    SchnapsenServices().SelfPlay = [] { return true; };
    // The computer player's search runs in the slices of a table at 60 frames per second.
    SchnapsenAIServices().FrameRate = [] { return 60.0; };
}
void DrawSchnapsenMatch() {
    SchnapsenState& st = SchnapsenSt();
    st.bummerlLimit = 1;
    st.pointsPerBummerl = 7;
    st.closingAllowed = 1;
    st.exchangeAllowed = 1;
    SeatCount = 2;
}

// --- Schafkopf ------------------------------------------------------------------------------------
void InstallSchafkopf() {
    InstallTableEngine();
    schafkopf::Register();
    InstantFlights = true;
}
// The options of a match, from a rotation of sets: every switch on; no Ramsch and no Tout; no
// Kontra, Re, Sie or suit Wenz and Geier; the own ace callable and no Bettel. Two to four deals.
void DrawSchafkopfMatch(int match) {
    SchafkopfOptions o;
    switch (match % 4) {
        case 1:
            o.ramsch = false;
            o.tout = false;
            break;
        case 2:
            o.kontra = o.re = o.sie = o.farbwenz = o.farbgeier = false;
            o.laufende = false;
            break;
        case 3:
            o.rufspielWithThreeAces = true;
            o.bettel = false;
            o.soloValue = 5;
            break;
        default:
            break;
    }
    o.startSeat = 1 + match % 5;
    o.dealLimit = 2 + match % 3;
    SchafkopfSt().options = o;
    SeatCount = 4;
}
// --- Skat -----------------------------------------------------------------------------------------
void InstallSkat() {
    InstallTableEngine();
    skat::RegisterFlow();
    InstantFlights = true;
    // The computer seats value their hands with the program's weight tables and play with its
    // characters: the run's program folder gets a copy of them.
    std::error_code ec;
    std::filesystem::create_directories("data/oldsk", ec);
    for (const char* file : {"buben.txt", "karten.txt", "kartenf.txt", "ch.txt"})
        std::filesystem::copy_file(std::string(ZZ_DATA_DIR) + "/oldsk/" + file, std::string("data/oldsk/") + file,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "selfplay: Skat's weight tables and characters are not found in %s/oldsk\n", ZZ_DATA_DIR);
}
// The options of a match of three games, from a rotation of sets, each scoring mode in turn.
void DrawSkatMatch(int match) {
    TSkatOptions o;
    switch (match % 5) {
        case 1:
            o.rum = 1;
            o.spitze = 1;
            break;
        case 2:
            o.kontra = 1;
            o.kontraLevels[2] = 1;
            o.kontraAfterDeclaration = static_cast<uint8_t>(match / 5 % 2);
            break;
        case 3:
        case 4:
            o.bockRamsch = 1;
            o.ramschNobodyBids = 1;
            o.bockLevel = 2;
            o.ramschLevel = match % 5 == 3 ? 2 : 3;
            o.trigMatchEnd = 1;
            o.trigPassedIn = o.trigKontraLost = o.trigGrandHandWon = o.trigGrandHandLost = 1;
            o.trig6060 = o.trigOver100 = o.trigSchneider = 1;
            o.jungfrau = 1;
            o.durchmarsch = 1;
            o.grandHand = 1;
            o.jacksPushed = static_cast<uint8_t>(match % 2);
            o.skatToMostAugen = static_cast<uint8_t>(match / 5 % 2);
            o.kontra = 1;
            break;
        default:
            break;
    }
    o.scoringMode = 1 + match / 5 % 4;
    // "Grand zählt nur 20" in every third match, across the other sets.
    if (match % 3 == 2) {
        o.grand20 = 1;
        o.grandBase = 20;
    }
    o.gameLimit = 3;
    o.firstDealer = match % 4;  // 0: drawn
    SkatSt().options = o;
    SeatCount = 3;
}
TSkatAnnounced SkatAnnounced() {
    const SkatState& st = SkatSt();
    TSkatAnnounced a;
    a.type = static_cast<int>(st.game.gameType);
    // An overbid game is scored as no game; it was played as the game remembered.
    if (a.type == 0 && st.game.overbidGame != 0)
        a.type = static_cast<int>(st.game.overbidGame);
    a.declarer = st.game.declarer;
    a.state = st.state;
    a.ended = st.game.spare1 != 0 || (TablePile(1).anzahl > 0 && st.state != 6 && st.state != 7);
    a.declarerAugen = st.game.declarerAugen;
    a.defenderAugen = st.game.defenderAugen;
    a.scoringMode = st.options.scoringMode;
    return a;
}

// The game as the table announced it.
TSkfAnnounced SchafkopfAnnounced() {
    const SchafkopfGameChoice& g = SchafkopfSt().current;
    return TSkfAnnounced{g.type, g.suit, g.tout != 0};
}

// --- Doppelkopf -----------------------------------------------------------------------------------
void InstallDoppelkopf() {
    InstallTableEngine();
    doppelkopf::Register();
    InstantFlights = true;
}
// The options of a match, rotated: the extras on or off, the announcement levels all, none or
// only some, the queen-and-jack solo, the second Dulle and who leads a solo. Two to four deals.
void DrawDoppelkopfMatch(int match) {
    DoppelkopfOptions o;
    o.fuchs = o.doppelkopf = o.karlchen = match % 2 == 0;
    for (int level = 1; level <= 5; ++level) {
        switch (match % 3) {
            case 1:
                o.announce[level] = false;
                break;
            case 2:
                o.announce[level] = level != 2 && level != 4;
                break;
            default:
                o.announce[level] = true;
                break;
        }
    }
    o.queensJacksSolo = match % 2 == 1;
    o.secondDulle = match % 4 >= 2;
    o.soloLeader = 1 + match % 3;
    o.dealerChoice = 1 + match % 5;
    o.roundLimit = 2 + match % 3;
    o.pointLimit = 0;
    DoppelkopfSt().options = o;
    SeatCount = 4;
}
// The table's party of each seat at the deal's end.
void DoppelkopfParties(int (&parties)[5]) {
    for (int s = 0; s <= 4; ++s)
        parties[s] = DoppelkopfSt().partei_evt[0][s];
}

// --- Jass -----------------------------------------------------------------------------------------
void InstallJass() {
    InstallTableEngine();
    jass::Register();
    InstantFlights = true;
}
// The options of a match, rotated: the Weis, Stöck and the three game directions each off in one
// match of a few, the booking order 1 to 3, two to four deals and a target of none, 300, 700 or
// 1500 points (a low one ends deals in the middle).
void DrawJassMatch(int match) {
    JassOptions o;
    o.weis = match % 5 != 1;
    o.stoeck = match % 4 != 2;
    o.obenabe = match % 6 != 3;
    o.undenufe = match % 7 != 4;
    o.slalom = match % 3 != 0;
    o.bookingOrder = 1 + match % 3;
    o.deals = 2 + match % 3;
    static const int kTargets[4] = {0, 300, 700, 1500};
    o.target = kTargets[match % 4];
    JassSt().options = o;
    SeatCount = 4;
}
// The game and the deal's bookings as the table shows them.
TJassAnnounced JassAnnounced() {
    const JassState& st = JassSt();
    TJassAnnounced a;
    a.game = st.trumpType;
    a.target = st.options.target;
    a.weisWinner = st.weisWinner;
    for (int s = 1; s <= 4; ++s) {
        a.tricks[s] = st.trickPts[s];
        a.weis[s] = st.weisPts[s];
        a.stoeck[s] = st.stoeckPts[s];
        a.last[s] = st.lastPts[s];
    }
    return a;
}

// --- Family games ---------------------------------------------------------------------------------
// The game type of a family game the runner plays, -1 for the others.
int FamilyGame(const std::string& game) {
    if (game == "war")
        return gtWar;
    if (game == "oldmaid")
        return gtOldMaid;
    if (game == "gofish")
        return gtGoFish;
    if (game == "hearts")
        return gtHearts;
    return -1;
}
void InstallFamilyGame(int type) {
    InstallTableEngine();
    if (type == gtWar)
        war::Register();
    if (type == gtOldMaid)
        oldmaid::Register();
    if (type == gtGoFish)
        gofish::Register();
    if (type == gtHearts)
        hearts::Register();
    InstantFlights = true;
}

// The rummy flow's log lines for a move it refused or repaired: with the computer player on every
// seat, each is a move no player could have made at that step.
int CountRummyRefusals(const std::string& file) {
    static const char* kMarks[] = {"refused", "may not discard", "is not offered now", "unexpected move",
                                   "wrong KI input", "Rummy Error", "Fehler 1", "drops a", "plays too much",
                                   "decisions"};
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos) {
                if (n < 5)
                    std::fprintf(stderr, "protocol: %s\n", line.c_str());
                ++n;
                break;
            }
    return n;
}

// consistency: also the consistency messages of the family games.
int CountLogicErrors(const std::string& file, bool consistency) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    std::vector<std::string> before;  // the lines leading up to an error
    while (std::getline(in, line)) {
        if (line.find("Logikfehler") != std::string::npos || line.find("Fehler bei precalc") != std::string::npos ||
            (consistency && (line.find("ACHTUNG!") != std::string::npos ||
                             line.find("ConstructError") != std::string::npos))) {
            for (const std::string& b : before) std::fprintf(stderr, "protocol:   %s\n", b.c_str());
            std::fprintf(stderr, "protocol: %s\n", line.c_str());
            ++n;
        }
        before.push_back(line);
        if (before.size() > 6) before.erase(before.begin());
    }
    return n;
}
}  // namespace

int main(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--save-every-round" || a == "--round-totals") {
            (a == "--round-totals" ? o.roundTotals : o.saveEveryRound) = true;
            continue;
        }
        if (a == "--rotate-levels") {
            o.rotateLevels = true;
            continue;
        }
        if (a == "--worker" || a == "--decision-times" || a == "--bench") {
            (a == "--worker" ? o.worker : a == "--bench" ? o.bench : o.decisionTimes) = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string v = argv[++i];
        if (a == "--game") {
            o.game = v == "zurizud" ? "canasta" : v == "maumau" ? "crazyeights" : v;  // the game's name, or its internal one
            o.shownName = v;
        }
        else if (a == "--variant" && (v == "nl" || v == "pl" || v == "sl"))
            o.variant = v;
        else if (a == "--matches")
            o.matches = std::atoi(v.c_str());
        else if (a == "--rounds")
            o.rounds = std::atoi(v.c_str());
        else if (a == "--seed")
            o.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--seats") {
            o.seats = std::atoi(v.c_str());
            o.seatsGiven = true;
        } else if (a == "--frame-cap")
            o.frameCap = std::atol(v.c_str());
        else if (a == "--players" && (v == "random" || v == "computer"))
            (v == "computer" ? o.computerSeat1 : o.randomAll) = true;
        else if (a == "--level") {
            o.level = std::atoi(v.c_str());
            o.levelGiven = true;
        } else if (a == "--first-level")
            o.firstLevel = std::atoi(v.c_str());
        else if (a == "--turn-cap") {
            o.turnCap = std::atoi(v.c_str());
            o.turnCapGiven = true;
        }
        else if (a == "--save-at-round")
            o.saveAtRound = std::atoi(v.c_str());
        else if (a == "--save-to")
            o.saveTo = v;
        else if (a == "--load")
            o.loadFrom = v;
        else if (a == "--levels") {
            if (!ParseLevels(v, o.levels))
                return Usage();
        } else
            return Usage();
    }
    if (o.game.empty() || (o.matches <= 0 && o.rounds <= 0) || o.seats < 1 || o.seats > kMaxSeats)
        return Usage();
    if ((o.saveAtRound > 0) != !o.saveTo.empty())
        return Usage();
    // The chip games' runners save one game and load it in another run, but do not save and load
    // back every round, and play whole matches.
    if ((o.game == "poker" || o.game == "blackjack" || o.game == "17und4") && (o.saveEveryRound || o.rounds > 0)) {
        std::fprintf(stderr, "selfplay: %s plays whole matches: no --save-every-round or --rounds\n",
                     o.shownName.c_str());
        return 2;
    }
    // The save's path is the caller's, not the run's own folder.
    for (std::string* path : {&o.saveTo, &o.loadFrom})
        if (!path->empty())
            *path = std::filesystem::absolute(*path).string();
    if (o.level < 0 || o.level > 3 || o.firstLevel > 3)
        return Usage();
    gComputerSeat1 = o.computerSeat1;

    // A program folder of its own, so the protocol log is this run's alone.
    std::string folder = (std::filesystem::temp_directory_path() / "zzselfplay-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 2;
    std::filesystem::current_path(folder);

    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    uint32_t now = 100000;
    plat::SetTickSource([&now] { return now; });
    int status = 0;
    if (o.game == "poker" || o.game == "blackjack" || o.game == "17und4") {
        TQLXApplication app(false);
        // Poker's computer players' chances before the flop come from the program's pre-flop table.
        if (o.game == "poker" && !PreflopTable(std::string(ZZ_DATA_DIR) + "/..")) {
            std::fprintf(stderr, "selfplay: the pre-flop table is not found in %s\n", ZZ_DATA_DIR);
            return 2;
        }
        TQuietSink sink;
        SetMessageSink(&sink);
        // The chip games: their own runners, with the computer-player worker as the program has one
        // (a game that posts no search leaves it idle), the run's level for every seat when given,
        // and the same figures for the benchmark as the other games.
        std::unique_ptr<TAIThread> worker;
        if (o.worker) {
            worker = std::make_unique<TAIThread>();
            cg.aiThread = worker.get();
        }
        TDecisionTimes decisionTimes(o.decisionTimes, worker.get());
        TChipRunFigures figures;
        figures.level = o.levelGiven ? o.level : 0;
        figures.worker = worker.get();
        figures.times = &decisionTimes;
        figures.saveAtRound = o.saveAtRound;
        figures.saveTo = o.saveTo;
        figures.loadFrom = o.loadFrom;
        figures.roundTotals = o.roundTotals;
        const int seats = o.seatsGiven ? o.seats : 0;
        if (o.game == "poker") {
            const int variant = o.variant == "nl" ? 0 : o.variant == "pl" ? 1 : o.variant == "sl" ? 2 : -1;
            status = RunPokerSelfPlay(variant, std::max(o.matches, 1), o.seed, seats, now, figures);
        } else {
            status = RunBlackjackSelfPlay(o.game == "17und4", std::max(o.matches, 1), o.seed, seats, now, figures);
        }
        SetMessageSink(nullptr);
        if (worker) {
            worker->Terminate();
            worker->WaitFor();
            cg.aiThread = nullptr;
        }
        if (CountLogicErrors(app.protocolFile, true) > 0)
            status = 1;
        std::printf("selfplay: final totals digest %ld\n", figures.digest);
        if (o.bench)
            PrintBenchLine(o.shownName, wallStart, processorStart, figures.digest, status == 0);
        if (o.decisionTimes)
            decisionTimes.Print(o.shownName);
    } else {
        TQLXApplication app(false);
        if (o.game == "testgame")
            InstallTestGame(gtWar);
        if (IsSchnapsen(o.game)) {
            InstallSchnapsen();
            gTable = true;
        }
        const bool skf = o.game == "schafkopf";
        if (skf) {
            InstallSchafkopf();
            gTable = true;
        }
        const bool skt = o.game == "skat";
        if (skt) {
            InstallSkat();
            gTable = true;
            gSkat = true;
        }
        const bool dok = o.game == "doppelkopf";
        if (dok) {
            InstallDoppelkopf();
            gTable = true;
        }
        const bool jas = o.game == "jass";
        if (jas) {
            InstallJass();
            gTable = true;
        }
        // Mau-Mau: its own checks (selfplay_maumau.cpp).
        const bool mauMau = o.game == "crazyeights";
        const bool swim = o.game == "schwimmen";
        if (mauMau || swim) {
            InstallTableEngine();
            maumau::Register();
            schwimmen::Register();
            InstantFlights = true;
            gTable = true;
        }
        const int family = FamilyGame(o.game);
        if (family >= 0) {
            InstallFamilyGame(family);
            gTable = true;
        }
        if (o.game == "canasta") {
            InstallTableEngine();
            canasta::Register();
            InstantFlights = true;
            gTable = true;
            CanastaServices().SelfPlay = [] { return true; };
        }
        const bool rummy = o.game == "rummy" || o.game == "ginrummy";
        if (rummy) {
            InstallTableEngine();
            canasta::Register();
            romme::Register();
            InstantFlights = true;
            gTable = true;
            CanastaServices().SelfPlay = [] { return true; };
            if (o.randomAll)
                GameEntries(gtRomme).AIMove = [] { RummyRandomMove(); };
        }
        if (o.randomAll && o.game == "canasta")
            GameEntries(gtCanasta).AIMove = [] { RandomAIMove(false); };
        if (o.randomAll && skt)
            GameEntries(gtSkat).AIMove = [] { RandomAIMove(false); };
        // The slowest decision of the game's computer player.
        double slowestMs = 0;
        const int playedType = PlayedAsType(std::max(0, GameTypeByInternalName(o.game)));
        if (TGameEntries& e = GameEntries(playedType); e.AIMove) {
            e.AIMove = [inner = e.AIMove, &slowestMs] {
                const auto t0 = std::chrono::steady_clock::now();
                inner();
                const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
                slowestMs = std::max(slowestMs, d.count());
            };
        }
        // Schnapsen: each decision of the computer player timed whole (its slices summed), and the
        // exchange of the trump card taken whenever it is offered.
        // The times are the runner's own processor time, so that other work on the machine does not
        // count.
        double slowestDecisionMs = 0, decisionMs = 0, slowestSliceMs = 0;
        int missedExchanges = 0;
        if (IsSchnapsen(o.game)) {
            TGameEntries& e = GameEntries(playedType);
            e.AIMove = [inner = e.AIMove, &slowestDecisionMs, &decisionMs, &slowestSliceMs, &missedExchanges] {
                const int code = cg.gs.prompt.code;
                const bool offered = code == kSnpPromptExchange || code == kSnpPromptBoth;
                const double t0 = ThreadMs();
                inner();
                const double d = ThreadMs() - t0;
                slowestSliceMs = std::max(slowestSliceMs, d);
                decisionMs += d;
                if (cg.gs.promptState != psAwaiting) {
                    slowestDecisionMs = std::max(slowestDecisionMs, decisionMs);
                    decisionMs = 0;
                    if (offered && !(cg.gs.move.kind == mkAnswer && cg.gs.move.b == kSnpExchangeTrump))
                        ++missedExchanges;
                }
            };
        }
        // Seats that play the random move instead of the computer player (a level of 0).
        PArray<uint8_t, 1, kMaxSeats> randomSeat;
        if (TGameEntries& e = GameEntries(playedType); e.AIMove) {
            e.AIMove = [inner = e.AIMove, &randomSeat] {
                const int s = cg.gs.akspieler;
                if (s >= 1 && s <= kMaxSeats && randomSeat[s])
                    RandomAIMove(false);
                else
                    inner();
            };
        }
        // Schafkopf and Doppelkopf: the slowest bidding (hand) evaluation, card choice and other
        // answer apart.
        double skfBidMs = 0, skfCardMs = 0, skfOtherMs = 0;
        TMoveRecord skfMove;  // the last move submitted, as the move hook saw it
        if (skf || dok) {
            TGameEntries& e = GameEntries(playedType);
            e.OnMove = [inner = e.OnMove, &skfMove](int kind, int a, int b) {
                skfMove.kind = static_cast<uint8_t>(kind);
                skfMove.b = static_cast<int16_t>(b);
                if (inner)
                    inner(kind, a, b);
            };
            e.AIMove = [inner = e.AIMove, &skfBidMs, &skfCardMs, &skfOtherMs, dok] {
                const bool bid = cg.gs.prompt.questionOpen && cg.gs.prompt.code == (dok ? int(kDkAskReservation) : int(kSkfAskBid));
                const bool card = (dok || !cg.gs.prompt.questionOpen) && cg.gs.prompt.playExpected;
                const double t0 = ThreadMs();
                inner();
                const double d = ThreadMs() - t0;
                double& slot = bid ? skfBidMs : card ? skfCardMs : skfOtherMs;
                slot = std::max(slot, d);
            };
        }
        PArray<long, 0, 3> levelTotals;  // Schafkopf: final totals, matches and wins by level (0 random)
        PArray<int, 0, 3> levelSeatMatches, levelWins;
        PArray<int, 1, kMaxSeats> seatLevel;
        int skfOpenFrames = 0;  // frames a computer seat's question has stayed open
        long sktAnswers = 0;    // Skat: the computer seats' answers checked
        // Skat: the move the computer player submitted in its last call (the action panel clears
        // the controller's copy when it shows the next seat's question).
        TMoveRecord sktMove;
        bool sktMoved = false;
        if (skt) {
            TGameEntries& e = GameEntries(playedType);
            e.AIMove = [inner = e.AIMove, &sktMove, &sktMoved] {
                const int before = cg.gs.movesThisHand;
                inner();
                sktMoved = cg.gs.movesThisHand != before;
                sktMove = cg.gs.move;
            };
        }
        PArray<long, 0, 3> levelGames;  // Skat: the games played at each level
        // Doppelkopf: the party guesses of the level-3 seats at each card question, counted as the
        // game counts its own.
        int32_t guessRight3 = 0, guessWrong3 = 0, guessUnknown3 = 0;
        int dokPrompts = 0;
        // Jass: the processor time of the slowest decision (the look-ahead included: without
        // --worker it runs inside the call), which a busy machine does not stretch.
        double jassSlowestMs = 0;
        if (o.game == "jass") {
            TGameEntries& e = GameEntries(playedType);
            e.AIMove = [inner = e.AIMove, &jassSlowestMs] {
                const double t0 = ThreadMs();
                inner();
                jassSlowestMs = std::max(jassSlowestMs, ThreadMs() - t0);
            };
        }
        PArray<int, 1, 3> levelBummerl, levelMatches;  // Schnapsen: Bummerl won by each level
        PArray<int, 1, 2> schnapsenLevels;
        PArray<int, 1, kMaxSeats> wins;
        PArray<int, 1, kMaxSeats> seatMatches;
        PArray<int, 1, kMaxSeats> matchLevels;
        PArray<long, 1, kMaxSeats> totalsSum;  // each seat's final totals, summed over the matches
        PArray<int, 1, 3> jassTeamWins;  // Jass matches won by team 1, by team 2, drawn
        long jassMarginSum = 0;          // Jass: team 1's final total less team 2's, summed
        const int type = GameTypeByInternalName(o.game);
        if (type < 0 || !GameEntries(PlayedAsType(type)).FrameStep) {
            std::fprintf(stderr, "selfplay: no playable game \"%s\"\n", o.game.c_str());
            status = 2;
        } else {
            TCountingSink sink;
            SetMessageSink(&sink);
            // The computer-player worker, as the program has one; ended before anything it
            // touches goes.
            std::unique_ptr<TAIThread> worker;
            if (o.worker) {
                worker = std::make_unique<TAIThread>();
                cg.aiThread = worker.get();
                SchnapsenAIServices().WorkerClock = [] { return 0u; };
            }
            TDecisionTimes decisionTimes(o.decisionTimes, worker.get());
            std::filesystem::create_directories("data/settings");
            std::filesystem::create_directories("save");
            long totalsDigest = 0;  // every final total, weighted by seat and match
            cg.LoadHighscores();
            RandSeed(o.seed);
            CtlServices().SeedFromClock = [] {};
            SeatCount = IsSchnapsen(o.game) ? 2 : o.seats;
            TSchnapsenCheck snpCheck(o.game == "66");
            TSchafkopfCheck skfCheck;
            TSkatCheck sktCheck;
            TDoppelkopfCheck dokCheck;
            TJassCheck jasCheck;
            TFamilyCheck familyCheck(family);
            TMauMauCheck mauMauCheck;
            TSchwimmenCheck swimCheck;
            int roundsPlayed = 0, matchesPlayed = 0, roundsInMatch = 0, highscores = 0;
            // The number of the run's first match: a run from a save goes on with the saving run's
            // match, so the matches after it draw the options that run would have drawn.
            int matchBase = 0;
            PArray<int, 1, kMaxSeats> roundStartTotals;  // every seat's total when the round began
            bool newMatch = true;
            // A run from a save goes on with the loaded round instead of beginning one.
            bool resumed = false;
            if (!o.loadFrom.empty()) {
                SetSeatKinds();
                // The saving run's clock goes on first: the saved game's times are read from it.
                TRunnerBook book;
                std::string why;
                std::vector<long> clock, match, levels, totals;
                if (!ReadRunnerBook(o.loadFrom, book, why) || !BookValues(book, "clock", 1, clock) ||
                    !BookValues(book, "match", 1, match) || !BookValues(book, "levels", kMaxSeats, levels) ||
                    !BookValues(book, "totals", kMaxSeats, totals) ||
                    match[0] < 0 || match[0] > 1000000 || clock[0] < 0 || clock[0] > 0xFFFFFFFFL) {
                    std::fprintf(stderr, "selfplay: the save %s holds no runner's book: %s\n", o.loadFrom.c_str(),
                                 why.empty() ? "an entry is missing or out of range" : why.c_str());
                    status = 1;
                } else {
                    now = static_cast<uint32_t>(clock[0]);
                    matchBase = static_cast<int>(match[0]);
                    for (int s = 1; s <= kMaxSeats; ++s) {
                        seatLevel[s] = static_cast<int>(std::clamp(levels[s - 1], 0L, 3L));
                        randomSeat[s] = seatLevel[s] == 0 ? 1 : 0;
                        roundStartTotals[s] = static_cast<int>(std::clamp(totals[s - 1], -1000000000L, 1000000000L));
                    }
                }
                // A variant's save goes by its own name, as the game menu's choice sets it.
                if (type != PlayedAsType(type))
                    GameNames().CopyEntry(type, PlayedAsType(type));
                if (status == 0 && !LoadSave(o.loadFrom, static_cast<uint8_t>(PlayedAsType(type)))) {
                    std::fprintf(stderr, "selfplay: the save %s does not load\n", o.loadFrom.c_str());
                    PrintProtocolTail(app.protocolFile, 5);
                    status = 1;
                }
                resumed = true;
                newMatch = false;
                roundsInMatch = cg.gs.roundCounter;
                for (int s = 1; s <= kMaxSeats; ++s)
                    matchLevels[s] = cg.gs.setup[s].level;
                for (int s = 1; s <= 2; ++s)
                    schnapsenLevels[s] = cg.gs.setup[s].level;
            }
            bool savedToExit = false;
            while (status == 0 &&
                   !((o.rounds > 0 && roundsPlayed >= o.rounds) || (o.matches > 0 && matchesPlayed >= o.matches))) {
                if (!resumed) {
                cg.SetMenuButtonMode(1);
                if (newMatch && o.game == "canasta")
                    DrawCanastaMatch(o.seatsGiven ? o.seats : 0);
                if (newMatch && rummy)
                    DrawRummyMatch(o.game == "ginrummy", o.seatsGiven ? o.seats : 0);
                if (newMatch && IsSchnapsen(o.game))
                    DrawSchnapsenMatch();
                if (newMatch && skf)
                    DrawSchafkopfMatch(matchBase + matchesPlayed);
                if (newMatch && dok)
                    DrawDoppelkopfMatch(matchBase + matchesPlayed);
                if (newMatch && jas)
                    DrawJassMatch(matchBase + matchesPlayed);
                if (newMatch && skt)
                    DrawSkatMatch(matchBase + matchesPlayed);
                if (newMatch && family >= 0)
                    familyCheck.DrawMatch(o.seatsGiven ? o.seats : 0);
                if (newMatch && mauMau)
                    mauMauCheck.DrawMatch(o.seatsGiven ? o.seats : 0);
                if (newMatch && swim)
                    swimCheck.DrawMatch(o.seatsGiven ? o.seats : 0);
                cg.SelectGame(type, newMatch ? 0 : 1, false);
                SetSeatKinds();
                if (newMatch) {
                    roundsInMatch = 0;
                    cg.StartGame();
                    SetSeatKinds();
                    for (int s = 1; s <= kMaxSeats; ++s) {
                        int level = o.level == 0 ? Random(3) + 1 : o.level;
                        if (s == 1 && o.firstLevel >= 1)
                            level = o.firstLevel;
                        const size_t listed = o.levels.size();
                        const size_t at = static_cast<size_t>(s - 1 + (o.rotateLevels ? matchBase + matchesPlayed : 0));
                        if (s <= static_cast<int>(listed) || (o.rotateLevels && listed > 0))
                            level = o.levels[at % listed];
                        randomSeat[s] = level == 0 ? 1 : 0;
                        seatLevel[s] = level;
                        level = std::max(level, 1);
                        cg.gs.setup[s].level = level;
                        matchLevels[s] = level;
                        // Skat's computer seats play with the character of their level.
                        if (skt && s <= kSkatSeats)
                            SkatReadCharacter(s, level);
                    }
                } else if (family == gtGoFish || family == gtHearts || jas || dok) {
                    // A new round reads the levels from the options: the match keeps those it drew.
                    for (int s = 1; s <= kMaxSeats; ++s)
                        cg.gs.setup[s].level = matchLevels[s];
                }
                // Every game of a Schnapsen match reads the seats' levels from the options again:
                // the match keeps the levels drawn at its start.
                for (int s = 1; IsSchnapsen(o.game) && s <= 2; ++s) {
                    if (newMatch)
                        schnapsenLevels[s] = cg.gs.setup[s].level;
                    else
                        cg.gs.setup[s].level = schnapsenLevels[s];
                }
                }
                // The round loaded in its middle: the checks take what was played before from the table.
                const bool resumedRound = resumed;
                resumed = false;
                if (IsSchnapsen(o.game)) {
                    if (resumedRound)
                        snpCheck.GameResumes();
                    else
                        snpCheck.GameStarts();
                }
                // The totals at the round's start, for the checks of its bookings (a loaded round's
                // from the saving run's book).
                if (!resumedRound)
                    for (int s = 1; s <= kMaxSeats; ++s)
                        roundStartTotals[s] = cg.gs.totals[s];
                const int fourTotals[4] = {roundStartTotals[1], roundStartTotals[2], roundStartTotals[3],
                                           roundStartTotals[4]};
                if (skf && resumedRound)
                    skfCheck.DealResumes(fourTotals);
                else if (skf)
                    skfCheck.DealStarts();
                if (dok && resumedRound)
                    dokCheck.DealResumes(fourTotals);
                else if (dok)
                    dokCheck.DealStarts();
                if (jas && resumedRound)
                    jasCheck.DealResumes(fourTotals);
                else if (jas)
                    jasCheck.DealStarts();
                if (skt) {
                    const int t[4] = {0, roundStartTotals[1], roundStartTotals[2], roundStartTotals[3]};
                    if (resumedRound)
                        sktCheck.DealResumes(t);
                    else
                        sktCheck.DealStarts(t);
                }
                if (family >= 0 && resumedRound) {
                    const int sixTotals[6] = {roundStartTotals[1], roundStartTotals[2], roundStartTotals[3],
                                              roundStartTotals[4], roundStartTotals[5], roundStartTotals[6]};
                    familyCheck.RoundResumes(sixTotals);
                } else if (family >= 0) {
                    familyCheck.RoundStarts();
                }
                if (mauMau)
                    mauMauCheck.RoundStarts();
                if (swim)
                    swimCheck.RoundStarts();
                const int cards = CardsOnTable();
                long frames = 0;
                int draws = 0;  // turns of the rummy hand (the flow's own count restarts with a turned stock)
                bool hadGroups = true;  // the seat on turn had groups on the table when it drew
                bool saved = !o.saveEveryRound;
                while (MenuButtonMode != 2) {
                    if (o.saveAtRound == roundsPlayed + 1 && cg.gs.promptState == psAwaiting &&
                        cg.gs.akspieler != 1 && FlightsInProgress <= 0) {
                        // The runner's own bookkeeping goes beside the save: its clock, which the
                        // saved game's times were taken from, the match's number and the levels
                        // the seats were given (0: the random move).
                        TRunnerBook book;
                        book["clock"] = {static_cast<long>(now)};
                        book["match"] = {static_cast<long>(matchBase + matchesPlayed)};
                        for (int s = 1; s <= kMaxSeats; ++s) {
                            book["levels"].push_back(seatLevel[s]);
                            book["totals"].push_back(roundStartTotals[s]);
                        }
                        if (cg.SaveGame(o.saveTo, "", true) || !WriteRunnerBook(o.saveTo, book)) {
                            std::fprintf(stderr, "selfplay: round %d did not save\n", roundsPlayed + 1);
                            status = 1;
                        } else {
                            std::printf("selfplay: round %d saved to %s\n", roundsPlayed + 1, o.saveTo.c_str());
                        }
                        savedToExit = true;
                        break;
                    }
                    if (!saved && cg.gs.promptState == psAwaiting && cg.gs.akspieler != 1 && FlightsInProgress <= 0) {
                        saved = true;
                        if (!SaveAndReload(roundsPlayed)) {
                            std::fprintf(stderr, "selfplay: round %d: the game did not save and load back\n",
                                         roundsPlayed + 1);
                            PrintProtocolTail(app.protocolFile, 5);
                            status = 1;
                            break;
                        }
                    }
                    now += 16;
                    // Now and then the random move plays as if seat 1's move time had run out.
                    if (!gComputerSeat1 && cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1) {
                        if (rummy)
                            RummyRandomMove();
                        else
                            RandomAIMove(Random(10) == 0);
                    }
                    // A rummy hand that reaches the turn cap ends without a winner at the next draw.
                    if (rummy && cg.gs.phase == 4 && cg.gs.step == 1 && cg.gs.promptState == psAwaiting &&
                        draws >= o.turnCap) {
                        cg.gs.romme.noGame = 1;
                        cg.gs.promptState = psIdle;
                        cg.gs.step = 10;
                    }
                    // Every Mau-Mau and Schwimmen round ends: one that reaches the turn cap (3000
                    // and 300 turns unless --turn-cap is given) is going round in circles.
                    const int turnsTaken = mauMau ? MauMauSt().zugzaehler : swim ? SchwimmenSt().turnsThisRound : 0;
                    const int turnLimit = o.turnCapGiven ? o.turnCap : mauMau ? 3000 : 300;
                    if ((mauMau || swim) && cg.gs.phase == 4 && turnsTaken >= turnLimit) {
                        std::fprintf(stderr, "selfplay: round %d (in match %d) did not end within %d turns\n",
                                     roundsPlayed + 1, matchesPlayed + 1, turnLimit);
                        PrintProtocolTail(app.protocolFile, 8);
                        status = 1;
                        break;
                    }
                    const int stepBefore = cg.gs.step;
                    const int seatBefore = cg.gs.akspieler;
                    if (family >= 0 && cg.gs.promptState == psAwaiting)
                        familyCheck.BeforeMove();
                    // A game whose computer players are objects: their decision is timed with the turn.
                    const bool cardAIMove = cg.gs.promptState == psAwaiting && GetCardAIByType(cg.gameType) != nullptr;
                    const auto turnStart = cardAIMove ? std::chrono::steady_clock::now()
                                                      : std::chrono::steady_clock::time_point();
                    if (mauMau && cg.gs.promptState == psAwaiting)
                        mauMauCheck.BeforeMove();
                    if (swim && cg.gs.promptState == psAwaiting)
                        swimCheck.BeforeMove();
                    const bool computerOnTurn = cg.gs.promptState == psAwaiting &&
                                                cg.SeatKind(cg.gs.akspieler) == skComputer;
                    decisionTimes.BeforeTurn(computerOnTurn);
                    const bool skfAsked = (skf || dok) && computerOnTurn && cg.gs.prompt.questionOpen &&
                                          !randomSeat[std::clamp(cg.gs.akspieler, 1, kMaxSeats)];
                    // Doppelkopf: an announcement only while the seat's party may make its next one.
                    const bool mayAnnounce = dok && doppelkopfcanannounce(std::clamp(cg.gs.akspieler, 1, kDkPlayers));
                    const TPromptRecord skfPrompt = cg.gs.prompt;
                    skfMove = TMoveRecord();
                    skfMove.kind = mkNone;
                    const bool sktAsked = skt && !o.randomAll && computerOnTurn && !randomSeat[std::clamp(cg.gs.akspieler, 1, kMaxSeats)];
                    const TPromptRecord sktPrompt = cg.gs.prompt;
                    sktMoved = false;
                    cg.AITurn();
                    // Skat's computer seats answer every question in the frame it is asked, with
                    // one of the codes offered; putting the Skat away and a card to play are card
                    // moves (the Skat's two cards one a frame).
                    if (sktAsked) {
                        const bool answered = sktMoved;
                        const bool cards = sktPrompt.code == kSkatAskDiscard || sktPrompt.code == kSkatAskCard;
                        bool offered = cards && sktMove.kind == mkPlayCard;
                        for (int i = 1; !cards && i <= sktPrompt.answerCount && i <= 8; ++i)
                            offered = offered || (sktMove.kind == mkAnswer && sktPrompt.codes[i] == sktMove.b);
                        if (!answered || !offered) {
                            std::fprintf(stderr, "selfplay: round %d: seat %d %s question %d (move %d/%d)\n",
                                         roundsPlayed + 1, seatBefore,
                                         answered ? "answers outside the offered codes" : "leaves open",
                                         sktPrompt.code, sktMove.kind, sktMove.b);
                            PrintProtocolTail(app.protocolFile, 8);
                            status = 1;
                            break;
                        }
                        ++sktAnswers;
                    }
                    // A computer seat (not one playing the random move) answers its question in the
                    // frame it is asked, with one of the codes offered.
                    if (skfAsked) {
                        // A Doppelkopf seat that announced is asked the same question again.
                        const bool open = cg.gs.promptState == psAwaiting && cg.gs.akspieler == seatBefore &&
                                          cg.gs.prompt.code == skfPrompt.code && !(dok && skfMove.kind != mkNone);
                        skfOpenFrames = open ? skfOpenFrames + 1 : 0;
                        bool offered = false;
                        for (int i = 1; i <= skfPrompt.answerCount && i <= 8; ++i)
                            offered = offered || skfPrompt.codes[i] == skfMove.b;
                        bool answered = skfMove.kind == mkAnswer && offered;
                        if (dok) {
                            // Doppelkopf's card question may carry the announcement's button; the
                            // announcement round is declined with the value 2, which no button has.
                            const bool card = skfPrompt.code == kDkAskCard && skfMove.kind == mkPlayCard;
                            const bool decline = skfPrompt.code == kDkAskAnnouncement && skfMove.kind == mkAnswer &&
                                                 skfMove.b == 2;
                            const bool announces = skfMove.kind == mkAnswer &&
                                                   (skfPrompt.code == kDkAskCard ||
                                                    (skfPrompt.code == kDkAskAnnouncement && skfMove.b == dkaAnnounce));
                            answered = (answered || card || decline) && (!announces || mayAnnounce);
                        }
                        if (skfOpenFrames > 1 || (!open && !answered)) {
                            std::fprintf(stderr, "selfplay: round %d: seat %d %s question %d (move %d/%d)\n", roundsPlayed + 1,
                                         seatBefore, open ? "leaves open" : "answers outside the offered codes",
                                         skfPrompt.code, skfMove.kind, skfMove.b);
                            status = 1;
                            break;
                        }
                    }
                    decisionTimes.AfterTurn();
                    if (worker && computerOnTurn && cg.gs.promptState == psAwaiting)
                        WaitForWorkerQueue(*worker);
                    if (cardAIMove) {
                        const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - turnStart;
                        slowestMs = std::max(slowestMs, d.count());
                    }
                    if (rummy && cg.gs.phase == 4 && stepBefore == 1 && cg.gs.step == 2) {
                        ++draws;
                        THand laid;
                        k12.GetSeatGroups(seatBefore, laid);
                        hadGroups = laid.anz > 0;
                    }
                    // A seat's first meld reaches the minimum by the end of its turn.
                    if (rummy && !cg.gs.ginFlag && cg.gs.phase == 4 && stepBefore == 7 && cg.gs.step == 0 &&
                        !hadGroups) {
                        THand laid;
                        k12.GetSeatGroups(seatBefore, laid);
                        const int minimum = RommeOpt().firstMeldMinimum;
                        if (laid.anz > 0 && RommeSeatMeldPoints(seatBefore) < minimum) {
                            std::fprintf(stderr, "selfplay: round %d: seat %d's first meld of %d points, minimum %d\n",
                                         roundsPlayed + 1, seatBefore, RommeSeatMeldPoints(seatBefore), minimum);
                            status = 1;
                            break;
                        }
                    }
                    if (rummy && cg.gs.phase == 4 && cg.gs.step == 0 && stepBefore == 7) {
                        std::string what;
                        if (!GroupsValid(true, what)) {
                            std::fprintf(stderr, "selfplay: round %d: %s is no valid meld\n", roundsPlayed + 1,
                                         what.c_str());
                            status = 1;
                            break;
                        }
                    }
                    if (o.game == "canasta" && cg.gs.phase == 4 && cg.gs.step != stepBefore) {
                        std::string what;
                        const TCanastaState& st = cg.gs.can;
                        // A turn ends: its groups are valid and a first meld reached its minimum.
                        if (cg.gs.step == 7 && st.pointsThisTurn > 0 && st.pointsThisTurn < st.minFirstMeld) {
                            std::fprintf(stderr, "selfplay: round %d: seat %d melded %d of a minimum of %d\n",
                                         roundsPlayed + 1, cg.gs.akspieler, st.pointsThisTurn, st.minFirstMeld);
                            status = 1;
                            break;
                        }
                        if (cg.gs.step == 0 && !GroupsValid(false, what)) {
                            std::fprintf(stderr, "selfplay: round %d: %s is no valid meld\n", roundsPlayed + 1,
                                         what.c_str());
                            status = 1;
                            break;
                        }
                    }
                    if (gTable) {
                        // The flights land in this tick; the shell hands them to the controller.
                        AnimateFrame();
                        TFinishedFlight done;
                        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                            cg.RemovePlayedCard(done.fromPile, done.fromIndex);
                    }
                    // Card flights end at once.
                    if (cg.gs.removal.flag == 3)
                        cg.RemovePlayedCard(cg.gs.removal.pile, cg.gs.removal.card);
                    // Doppelkopf asked a card: the level-3 seats' guesses of the parties they do not know.
                    if (dok && DoppelkopfSt().prompts != dokPrompts) {
                        dokPrompts = DoppelkopfSt().prompts;
                        for (int v = 1; cg.gs.phase == 4 && v <= kDkPlayers; ++v)
                            if (seatLevel[v] == 3)
                                doppelkopfguesscount(v, guessRight3, guessWrong3, guessUnknown3);
                    }
                    {
                        // The game's own check of the frame; Schnapsen's faults need no protocol lines.
                        std::string fault;
                        const bool ok = IsSchnapsen(o.game) ? snpCheck.AfterFrame(fault)
                                        : skf               ? skfCheck.AfterFrame(SchafkopfAnnounced(), fault)
                                        : dok               ? dokCheck.AfterFrame(DoppelkopfSt().spielart, fault)
                                        : jas               ? jasCheck.AfterFrame(JassAnnounced(), fault)
                                        : skt ? sktCheck.AfterFrame(SkatAnnounced(), FlightsInProgress > 0, fault)
                                        : mauMau            ? mauMauCheck.AfterFrame(fault)
                                        : swim              ? swimCheck.AfterFrame(fault)
                                        : family >= 0       ? familyCheck.AfterFrame(fault)
                                                            : true;
                        if (!ok) {
                            std::fprintf(stderr, "selfplay: round %d: %s\n", roundsPlayed + 1, fault.c_str());
                            if (!IsSchnapsen(o.game))
                                PrintProtocolTail(app.protocolFile, 8);
                            status = 1;
                            break;
                        }
                    }
                    if (CardsOnTable() != cards) {
                        std::fprintf(stderr, "selfplay: round %d: %d cards on the table, %d dealt\n", roundsPlayed + 1,
                                     CardsOnTable(), cards);
                        std::fprintf(stderr, "selfplay: phase %d, step %d, last move %d/%d/%d, flights %d\n", cg.gs.phase,
                                     cg.gs.step, cg.gs.move.kind, cg.gs.move.a, cg.gs.move.b, FlightsInProgress);
                        for (int k = 1; k <= FlightsInProgress; ++k)
                            std::fprintf(stderr, "flight %d.%d -> %d.%d style %d\n", flugliste[k].fromPile,
                                         flugliste[k].fromIndex, flugliste[k].toPile, flugliste[k].toIndex,
                                         flugliste[k].style);
                        PrintProtocolTail(app.protocolFile, 8);
                        for (int pp = 1; pp <= 20; ++pp) {
                            int z = 0;
                            for (int i = 1; i <= TablePile(pp).anzahl && i <= kPileSlots; ++i)
                                z += TablePile(pp).slot(i).karte.rank == 0;
                            if (TablePile(pp).anzahl > 0)
                                std::fprintf(stderr, "pile %d: %d cards, %d blank\n", pp, TablePile(pp).anzahl, z);
                            if (pp == 12 || pp == 1)
                                for (int i = 1; i <= TablePile(pp).anzahl; ++i)
                                    std::fprintf(stderr, "  %d: %d/%d g%d p%d\n", i, TablePile(pp).slot(i).karte.rank,
                                                 TablePile(pp).slot(i).karte.suit, TablePile(pp).slot(i).gruppe,
                                                 TablePile(pp).slot(i).gruppenpos);
                        }
                        status = 1;
                        break;
                    }
                    if (++frames > o.frameCap) {
                        std::fprintf(stderr, "selfplay: round %d made no progress within %ld frames\n",
                                     roundsPlayed + 1, o.frameCap);
                        PrintProtocolTail(app.protocolFile, 25);
                        std::fprintf(stderr,
                                     "selfplay: phase %d, step %d, seat %d, prompt state %d, flights %d, "
                                     "menu mode %d\n",
                                     cg.gs.phase, cg.gs.step, cg.gs.akspieler, cg.gs.promptState, FlightsInProgress,
                                     MenuButtonMode);
                        std::fprintf(stderr, "selfplay: pile counts");
                        for (int pp = 1; pp <= 16; ++pp)
                            std::fprintf(stderr, " %d:%d", pp, TablePile(pp).anzahl);
                        std::fprintf(stderr, "\n");
                        for (int k = 1; k <= FlightsInProgress; ++k) {
                            const TFlightRecord& r = flugliste[k];
                            const TCardSlot& sl = spi(r.fromPile).slot(r.fromIndex);
                            std::fprintf(stderr, "flight %d.%d -> %d.%d style %d moving %d progress %.2f wait %.2f\n",
                                         r.fromPile, r.fromIndex, r.toPile, r.toIndex, r.style, sl.bewegt,
                                         sl.fortschritt, sl.wartezeit);
                        }
                        status = 1;
                        break;
                    }
                }
                if (status || savedToExit)
                    break;
                ++roundsPlayed;
                ++roundsInMatch;
                if (cg.gs.phase != 5 || cg.gs.roundCounter != roundsInMatch) {
                    std::fprintf(stderr, "selfplay: round %d ended without its result (phase %d, %d rounds counted)\n",
                                 roundsPlayed, cg.gs.phase, cg.gs.roundCounter);
                    status = 1;
                    break;
                }
                newMatch = cg.gs.matchOver != 0;
                {
                    // The trick games' check of the deal, before its totals are shown.
                    std::string fault;
                    const int t[4] = {0, cg.gs.totals[1], cg.gs.totals[2], cg.gs.totals[3]};
                    int parties[5] = {};
                    DoppelkopfParties(parties);
                    const bool ok = skf   ? skfCheck.AfterDeal(SchafkopfAnnounced(), fault)
                                    : dok ? dokCheck.AfterDeal(DoppelkopfSt().spielart, parties, fault)
                                    : jas ? jasCheck.AfterDeal(JassAnnounced(), fault)
                                    : skt ? sktCheck.AfterDeal(SkatAnnounced(), t, fault)
                                          : true;
                    if (!ok) {
                        std::fprintf(stderr, "selfplay: round %d: %s\n", roundsPlayed, fault.c_str());
                        status = 1;
                        break;
                    }
                }
                if (o.roundTotals) {
                    std::printf("selfplay: match %d round %d totals", matchesPlayed + 1, cg.gs.roundCounter);
                    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
                        std::printf(" %d", cg.gs.totals[s]);
                    std::printf("\n");
                    // The levels the round was played at, seat by seat.
                    std::printf("selfplay: match %d round %d levels", matchesPlayed + 1, cg.gs.roundCounter);
                    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
                        std::printf(" %d", cg.gs.setup[s].level);
                    std::printf("\n");
                }
                {
                    // The family games' check of the round, after its totals are shown.
                    std::string fault;
                    const bool ok = mauMau        ? mauMauCheck.AfterRound(fault)
                                    : swim        ? swimCheck.AfterRound(fault)
                                    : family >= 0 ? familyCheck.AfterRound(fault)
                                                  : true;
                    if (!ok) {
                        std::fprintf(stderr, "selfplay: round %d: %s\n", roundsPlayed, fault.c_str());
                        status = 1;
                        break;
                    }
                }
                if (IsSchnapsen(o.game)) {
                    std::string fault;
                    const TResultServices& rs = ResultServices();
                    const bool ok = snpCheck.AfterGame(fault) &&
                                    (!newMatch || snpCheck.AfterMatch(rs.SchnapsenBummerl(1), rs.SchnapsenBummerl(2), fault));
                    if (!ok) {
                        std::fprintf(stderr, "selfplay: round %d: %s\n", roundsPlayed, fault.c_str());
                        status = 1;
                        break;
                    }
                    for (int s = 1; newMatch && s <= 2; ++s) {
                        const int level = std::clamp<int>(cg.gs.setup[s].level, 1, 3);
                        ++levelMatches[level];
                        levelBummerl[level] += rs.SchnapsenBummerl(s) > 0 ? 1 : 0;
                    }
                }
                if (newMatch) {
                    // What the result list's button does at the end of a match.
                    cg.ShowGameResult();
                    if (!cg.EnterHighscore().empty())
                        ++highscores;
                    ++matchesPlayed;
                    int best = 1;
                    AddMatchTotals(totalsDigest, SeatCount);
                    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s) {
                        ++seatMatches[s];
                        if (cg.gs.totals[s] > cg.gs.totals[best])
                            best = s;
                    }
                    ++wins[best];
                    for (int s = 1; s <= SeatCount && s <= kMaxSeats; ++s)
                        totalsSum[s] += cg.gs.totals[s];
                    for (int s = 1; (skf || dok || skt) && s <= (skt ? kSkatSeats : kSkfPlayers); ++s) {
                        const int l = std::clamp(seatLevel[s], 0, 3);
                        levelTotals[l] += cg.gs.totals[s];
                        ++levelSeatMatches[l];
                        levelWins[l] += s == best ? 1 : 0;
                        levelGames[l] += roundsInMatch;
                    }
                    // Jass: seats 1 and 3 play against seats 2 and 4, each team's score held by its
                    // first seat.
                    if (jas) {
                        const int margin = cg.gs.totals[1] - cg.gs.totals[2];
                        ++jassTeamWins[margin > 0 ? 1 : margin < 0 ? 2 : 3];
                        jassMarginSum += margin;
                    }
                }
            }
            if (status == 0 && highscores > 0 && !HighscoreFileMatches()) {
                std::fprintf(stderr, "selfplay: the high-score file does not read back\n");
                status = 1;
            }
            SetMessageSink(nullptr);
            if (worker) {
                worker->Terminate();
                worker->WaitFor();
                cg.aiThread = nullptr;
                worker.reset();
            }
            const int errors =
                CountLogicErrors(app.protocolFile, family >= 0 || mauMau || swim || skf || dok || jas || skt);
            if (errors > 0 && status == 0)
                status = 1;
            if (missedExchanges > 0) {
                std::fprintf(stderr, "selfplay: the computer left the trump exchange %d times\n", missedExchanges);
                status = 1;
            }
            if (rummy && gComputerSeat1 && !o.randomAll) {
                const int refused = CountRummyRefusals(app.protocolFile);
                if (refused > 0) {
                    std::fprintf(stderr, "selfplay: %d moves the flow refused or repaired\n", refused);
                    if (status == 0)
                        status = 1;
                }
            }
            std::printf(
                "selfplay: %s, %d rounds, %d matches, %d high-score entries, %d messages, seed %u, "
                "%d logic errors: %s\n",
                o.game.c_str(), roundsPlayed, matchesPlayed, highscores, sink.shown, o.seed, errors,
                status == 0 ? "ok" : "FAILED");
            if (o.game == "canasta" || rummy) {
                std::printf("selfplay: match wins per seat (of matches played at it):");
                for (int s = 1; s <= kMaxSeats; ++s)
                    if (seatMatches[s] > 0)
                        std::printf(" %d: %d/%d", s, wins[s], seatMatches[s]);
                std::printf("\n");
            }
            if (skf) {
                std::printf("selfplay: %d deals, %d tricks checked; %d Ramsch, %d without a game, %d ended early\n",
                            skfCheck.deals, skfCheck.TricksPlayed(), skfCheck.ramsch, skfCheck.noGame,
                            skfCheck.endedEarly);
                std::printf("selfplay: per level (0 the random move): average final total, matches won");
                for (int l = 0; l <= 3; ++l)
                    if (levelSeatMatches[l] > 0)
                        std::printf("; %d: %.1f, %d of %d seat matches", l,
                                    static_cast<double>(levelTotals[l]) / levelSeatMatches[l], levelWins[l],
                                    levelSeatMatches[l]);
                std::printf("\nselfplay: processor time of the slowest bidding evaluation %.2f ms, card choice %.2f ms, "
                            "other answer %.2f ms\n",
                            skfBidMs, skfCardMs, skfOtherMs);
            }
            if (skt)
                std::printf("selfplay: %d games, %d tricks checked; %d Ramsch, %d passed in, %d ended early\n",
                            sktCheck.deals, sktCheck.tricks, sktCheck.ramsch, sktCheck.passedIn, sktCheck.endedEarly);
            if (skt && !o.randomAll) {
                std::printf("selfplay: %ld answers of the computer seats checked, each in the frame it was asked\n",
                            sktAnswers);
                // The best total of a match wins it (a tie goes to the lower seat).
                std::printf("selfplay: per level (0 the random move): points per game, average final total, matches won");
                for (int l = 0; l <= 3; ++l)
                    if (levelSeatMatches[l] > 0)
                        std::printf("; %d: %.2f, %.1f, %d of %d seat matches", l,
                                    levelGames[l] > 0 ? static_cast<double>(levelTotals[l]) / levelGames[l] : 0.0,
                                    static_cast<double>(levelTotals[l]) / levelSeatMatches[l], levelWins[l],
                                    levelSeatMatches[l]);
                std::printf("\n");
            }
            if (dok)
                std::printf("selfplay: %d deals, %d tricks checked; %d solos, %d won by nobody\n", dokCheck.deals,
                            dokCheck.TricksPlayed(), dokCheck.solos, dokCheck.undecided);
            if (dok && !o.randomAll) {
                std::printf("selfplay: per level: average final total, matches won");
                for (int l = 1; l <= 3; ++l)
                    if (levelSeatMatches[l] > 0)
                        std::printf("; %d: %.1f, %d of %d seat matches", l,
                                    static_cast<double>(levelTotals[l]) / levelSeatMatches[l], levelWins[l],
                                    levelSeatMatches[l]);
                std::printf("\nselfplay: party guesses of the level-3 seats: Richtig %d, Falsch %d, Unknown %d\n",
                            guessRight3, guessWrong3, guessUnknown3);
                std::printf("selfplay: processor time of the slowest hand evaluation %.2f ms, card choice %.2f ms, "
                            "other answer %.2f ms\n",
                            skfBidMs, skfCardMs, skfOtherMs);
            }
            if (jas)
                std::printf("selfplay: %d deals, %d tricks checked; %d ended by the target, %d with Weis booked, %d "
                            "with Stöck\n",
                            jasCheck.deals, jasCheck.TricksPlayed(), jasCheck.endedByTarget, jasCheck.weisDeals,
                            jasCheck.stoeckBooked);
            if (jas && matchesPlayed > 0)
                std::printf("selfplay: Jass teams: seats 1+3 (levels %d,%d) won %d, seats 2+4 (levels %d,%d) won %d, %d "
                            "drawn of %d matches; average margin of seats 1+3 %.1f points\n",
                            matchLevels[1], matchLevels[3], jassTeamWins[1], matchLevels[2], matchLevels[4],
                            jassTeamWins[2], jassTeamWins[3], matchesPlayed,
                            static_cast<double>(jassMarginSum) / matchesPlayed);
            if (jas)
                std::printf("selfplay: processor time of the slowest Jass decision %.2f ms\n", jassSlowestMs);
            if (IsSchnapsen(o.game)) {
                std::printf("selfplay: %d games, %d tricks checked\n", snpCheck.games, snpCheck.tricksPlayed);
                if (!o.randomAll) {
                    std::printf("selfplay: Bummerl won per level (of matches played at it):");
                    for (int l = 1; l <= 3; ++l)
                        if (levelMatches[l] > 0)
                            std::printf(" %d: %d/%d", l, levelBummerl[l], levelMatches[l]);
                    std::printf("\nselfplay: processor time of the slowest slice %.2f ms, of the slowest whole decision "
                                "%.2f ms\n",
                                slowestSliceMs, slowestDecisionMs);
                }
            }
            if (family == gtWar)
                std::printf("selfplay: %d battles, %d wars checked; longest round %d battles\n", familyCheck.battles,
                            familyCheck.wars, familyCheck.longestRound);
            if (family == gtOldMaid)
                std::printf("selfplay: %d pairs checked; longest round %d draws\n", familyCheck.pairs,
                            familyCheck.longestRound);
            if (family == gtGoFish)
                std::printf("selfplay: %d questions checked, %d books laid\n", familyCheck.questions,
                            familyCheck.books);
            if (family == gtHearts && matchesPlayed > 0) {
                std::printf("selfplay: average final totals per seat (level):");
                for (int s = 1; s <= 4; ++s)
                    std::printf(" %d (%d): %.1f", s, cg.gs.setup[s].level,
                                static_cast<double>(totalsSum[s]) / matchesPlayed);
                std::printf("\n");
            }
            if (family == gtHearts)
                std::printf("selfplay: %d tricks, %d cards and %d passes checked; %d Durchmarsch, %d Sonne\n",
                            familyCheck.tricks, familyCheck.cardsPlayed, familyCheck.passes, familyCheck.moons,
                            familyCheck.suns);
            if (mauMau)
                std::printf("selfplay: %d cards played and %d penalties checked, %d stocks refilled, %d rounds "
                            "without a winner; longest round %d turns\n",
                            mauMauCheck.cardsPlayed, mauMauCheck.penalties, mauMauCheck.refills, mauMauCheck.noWinner,
                            mauMauCheck.longestRound);
            if (swim)
                std::printf("selfplay: %d turns, %d knocks, %d rounds ended by 31, %d middles renewed; longest "
                            "round %d turns\n",
                            swimCheck.turns, swimCheck.knocks, swimCheck.thirtyOnes, swimCheck.renewals,
                            swimCheck.longestRound);
            std::printf("selfplay: slowest computer decision %.2f ms\n", slowestMs);
            std::printf("selfplay: final totals digest %ld\n", totalsDigest);
            if (o.bench)
                PrintBenchLine(o.shownName, wallStart, processorStart, totalsDigest, status == 0);
            if (o.decisionTimes)
                decisionTimes.Print(o.shownName);
        }
    }
    plat::SetTickSource(nullptr);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder, ec);
    return status;
}
