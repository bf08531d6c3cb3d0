#include "tests/support/testchipgame.h"

#include "core/cards.h"
#include "core/ctlservices.h"
#include "platform/ticks.h"
#include "table/glu.h"
#include "framework/gametypes.h"
#include "framework/qlxrandom.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "tests/support/gamefigures.h"

namespace {

void Queue(int from, int to, int amount, int method) {
    TTestChipGame& g = TestChipGame();
    if (ChipQueue() && ChipQueue()->AddMove(from, to, amount, 0, method, 1)) {
        if (from != kChipBank)
            g.ledger[from] -= amount;
        if (to != kChipBank)
            g.ledger[to] += amount;
    }
}

void CheckLedger() {
    TTestChipGame& g = TestChipGame();
    for (int s = 1; s <= 8; ++s)
        if (s != kChipBank && ChipStackTotal(s) != g.ledger[s])
            ++g.ledgerFaults;
}

void NewGameEntry(bool newMatch) {
    TTestChipGame& g = TestChipGame();
    cg.NewRound();
    if (newMatch) {
        for (int s : {kChipBank, kChipPot})
            SetupChipStacks(s, 0);
        for (int s = 1; s <= g.seats; ++s)
            SetupChipStacks(s, 0);
        for (int s = 1; s <= 16; ++s)
            g.ledger[s] = 0;
        g.state = 1;
    } else {
        g.state = 2;
    }
    g.hand = 0;
    g.seatOnTurn = 1;
}

void FrameStepEntry(TGameState& gs) {
    TTestChipGame& g = TestChipGame();
    ++g.steps;
    CheckLedger();
    switch (g.state) {
        case 1:
            // The bank pays the start credit; in this phase the chips fly while it pays.
            gs.phase = 2;
            for (int s = 1; s <= g.seats; ++s)
                Queue(kChipBank, s, g.startCredit, smMixed);
            g.state = 5;
            break;
        case 5:
            gs.phase = 4;
            g.state = 2;
            break;
        case 2: {
            // Change is made with the bank before anyone bets.
            if (ChipQueue()->NeedsChange()) {
                ChipQueue()->LowTerminateNew();
                break;
            }
            // The bet is a random choice of the seat's chips, so that the largest-first split
            // always makes it up exactly.
            const int seat = g.seatOnTurn;
            int bet = 0;
            for (int t = 0; t < 5; ++t)
                bet += ChipTypeValue(t) * Random(ChipStackPresent(seat, t) + 1);
            if (bet > 0)
                Queue(seat, kChipPot, bet, smMax);
            if (++g.seatOnTurn > g.seats)
                g.state = 3;
            break;
        }
        case 3: {
            const int winner = Random(g.seats) + 1;
            if (ChipStackTotal(kChipPot) > 0)
                Queue(kChipPot, winner, ChipStackTotal(kChipPot), smMax);
            g.seatOnTurn = 1;
            if (++g.hand < g.handsPerRound) {
                g.state = 2;
                break;
            }
            g.state = 4;
            TGameResult result;
            result.kind = 0;
            result.winner = 1;
            for (int s = 1; s <= g.seats; ++s)
                result.scores[s] = g.ledger[s];
            result.rowText = "Chips";
            MenuButtonMode = 2;
            cg.ShowRoundResults(result);
            break;
        }
        default:
            break;
    }
}

}  // namespace

TTestChipGame& TestChipGame() {
    static TTestChipGame game;
    return game;
}

void InstallTestChipGame(int seats, int startCredit) {
    TTestChipGame& g = TestChipGame();
    g = TTestChipGame();
    g.seats = seats;
    g.startCredit = startCredit;
    // The game's amounts and chips in its currency, as Poker's setting holds it.
    ChipCurrency().poker = g.currency;
    TGameEntries& e = GameEntries(gtPoker);
    e = TGameEntries();
    e.Prepare = [](bool) { cg.NewGame(); };
    e.NewGame = NewGameEntry;
    e.FrameStep = FrameStepEntry;
    e.ResultText = [](const TGameResult& r) { return cg.GetResultMessage(r); };
    e.IsMatchOver = [](const TGameResult&) { return false; };
    e.MatchInfoText = [](const TGameResult&) { return "Runde " + std::to_string(cg.gs.roundCounter); };
    TableHooks(gtPoker) = TTableHooks();
    // The table looks as Poker's, without the game's other entries.
    poker::RegisterTableLooks();
    TChipGameHooks& h = ChipGameHooks();
    h = TChipGameHooks();
    h.StartCredit = [] { return TestChipGame().startCredit; };
    h.SeatActive = [](int seat) { return seat >= 1 && seat <= TestChipGame().seats; };
}

void RemoveTestChipGame() {
    GameEntries(gtPoker) = TGameEntries();
    TableHooks(gtPoker) = TTableHooks();
    ChipGameHooks() = TChipGameHooks();
    ChipCurrency() = TChipCurrency();
}

void StartTestChipMatch() {
    SeatCount = TestChipGame().seats;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtPoker, 0, false);
    cg.gs.computerOff = 1;
    cg.StartGame();
}

void SetupChipTable(int seats) {
    cg.Reset();
    // How the shared results and labels treat the game type the table plays as (a chip game).
    UseGameFigures();
    ClearTable();
    InstallTableEngine();
    cg.gameType = gtPoker;
    SeatCount = seats;
    cg.seatCount = seats;
    MenuButtonMode = 1;
    cg.gs.akspieler = 1;
    cg.gs.cardScale = 0.826f;
    static const char* const names[7] = {"", "Robin", "Greta", "Paul", "Ida", "Jonas", "Mia"};
    for (int s = 1; s <= seats && s <= 6; ++s) {
        cg.gs.identities[s].name = names[s];
        cg.seatNames[s] = names[s];
    }
    InstallTestChipGame(seats, 400);
    CreateChipQueue();
    ChipQueue()->Clear();
    InstallChipServices();
    SetupTableLayout(true);
    // Two cards in every hand and the five cards of the board, as in a hand of Poker.
    auto put = [](int pile, int rank, int suit) {
        TSpieler& p = spi(pile);
        ++p.anzahl;
        p.slot(p.anzahl).karte = makek(rank, suit);
    };
    for (int s = 1; s <= seats; ++s) {
        put(s, 1 + s, 1 + s % 4);
        put(s, 8 - s, 1 + (s + 1) % 4);
    }
    for (int i = 1; i <= 5; ++i)
        put(12, i + 2, 1 + i % 4);
    SetupTableLayout(false);
    for (int s = 1; s <= kChipStacks; ++s)
        SetupChipStacks(s, s == kChipBank ? 0 : 1);
    uint32_t now = 1000;
    plat::SetTickSource([&now] { return now; });
    tAnimationHandler& q = *ChipQueue();
    auto settle = [&q, &now] {
        for (int f = 0; f < 5000 && !q.CheckIdle(); ++f) {
            now += 16;
            q.Animate();
            RemoveGoneChips();
        }
    };
    // The start credit, flying while the bank pays.
    cg.gs.phase = 2;
    for (int s = 1; s <= seats; ++s)
        q.AddMove(kChipBank, s, 400, 0, smMixed, 1);
    settle();
    cg.gs.phase = 4;
    for (int s = 2; s <= seats; ++s)
        q.AddMove(s, kChipPot, 20 + 4 * s, 0, smMax, 1);
    settle();
    // The bank's markers, its top one first: big blind, small blind, dealer button.
    for (int s : {3, 2, 1})
        q.AddMove(kChipBank, s, kMarkerValue, 1, smMax, 1);
    settle();
    // Chips in the air: a bet from seat 1 and a payout to seat 2 (flights) and a chip of seat 1
    // changed at the bank (an exchange).
    q.AddMove(1, kChipBank, 20, 1, smMax, 1);
    q.CheckIdle();
    // While the bank pays out, moves start beside running ones.
    cg.gs.phase = 2;
    q.AddMove(1, kChipPot, 45, 0, smMax, 1);
    q.AddMove(kChipPot, 2, 24, 0, smMax, 1);
    for (int f = 0; f < 200; ++f) {
        q.CheckIdle();
        bool flying = false, exchanged = false;
        for (int i = 0; i < q.runningCount; ++i) {
            const TRunningChipMove& m = q.running[i];
            flying = flying || (m.kind == rkMove && m.t > 0.35f && m.t < 0.65f);
            exchanged = exchanged || (m.kind == rkExchange && m.t > 0.2f);
        }
        if (flying && exchanged)
            break;
        now += 16;
        q.Animate();
        RemoveGoneChips();
    }
    cg.gs.phase = 4;
    plat::SetTickSource(nullptr);
}
