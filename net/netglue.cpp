// The network game between hands and at the table: seat presence, the sorted hand on turn, the
// deck the acting host hands to everyone, the transfer loop and the state summaries.
#include "net/netglue.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/deck.h"
#include "core/pile.h"
#include "framework/qlxapp.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"

// One set of hooks for the whole program, built on the first call and handed out by reference. The
// functions below test each hook before they call it, so one that was not set is simply passed
// over.
TNetGlueServices& NetGlueServices() {
    static TNetGlueServices services;
    return services;
}

namespace {

// The table pile in which the deck is built. NetTransferSync sends this pile out, and
// NetReceivePile replaces it with the received one.
constexpr int kStockPile = 11;

// Narrower than SessionOpen: a game that is merely offline holds no role. Exchanges with other
// machines ask for a role, while seat numbers are still translated offline.
bool RoleHeld() {
    const TNetz* n = Netz();
    return n && (n->isHost || n->isClient);
}

bool SessionOpen() {
    const TNetz* n = Netz();
    return n && (n->isHost || n->isClient || n->offline);
}

bool Quitting() {
    const TNetGlueServices& g = NetGlueServices();
    return g.Quitting && g.Quitting();
}

// One step of waiting inside NetTransferSync. Without a frame hook the sockets are polled here,
// since the wait can only end early on something that arrives, and the short sleep keeps the loop
// from taking a whole processor core.
void NestedFrame() {
    const TNetGlueServices& g = NetGlueServices();
    if (g.RunNestedFrame) {
        g.RunNestedFrame();
        return;
    }
    plat::PollNetwork();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The hand count at the front of a summary: "12_..." gives "12_", "1_..." gives "1_".
std::string HandCountPrefix(const std::string& own) {
    return own.substr(0, own.size() > 1 && own[1] == '_' ? 2 : 3);
}

// Compares the hand counts alone, because turn and totals are left to CompareChecksums after the
// exchange. An empty own summary gives an empty prefix, which matches any other text.
bool SameHandCount(const std::string& own, const std::string& other) {
    const std::string prefix = HandCountPrefix(own);
    return other.compare(0, prefix.size(), prefix) == 0;
}

std::string TF(bool b) {
    return b ? "T" : "F";
}

// Rank and suit as one key, for comparing decks card by card.
int CardKey(const TKarte& k) {
    // Ranks stay below 15, so no two cards share a key: suit 3, rank 12 gives 57. It is the same
    // number PileText writes as a card's byte, which lets NetReceivePile count both kinds in equal
    // tables.
    return k.suit * 15 + k.rank;
}

}  // namespace

// --- Seats --------------------------------------------------------------------------------------

bool TNetz::SeatGone(int localSeat, bool otherThanOwn, bool silent) const {
    // Tells whether a seat's player has dropped out; the two flags narrow the answer further.
    // Without a session nobody is gone.
    if (!(isHost || isClient || offline))
        return false;
    // Seats above the network's range can have no slot and count as gone, while numbers below 1
    // are no seats and do not.
    if (localSeat > kNetSeats)
        return true;
    if (localSeat < 1)
        return false;
    // Locally the own player sits at seat 1, while the slots go by the shared numbering. With own
    // seat 3 of 4, local seat 2 is slot 4 and local seat 3 wraps from 5 to slot 1.
    const int net = LocalToNetSeatFor(localSeat, ownSeat, cg.seatCount);
    if (net < 1 || net > kNetSeats)
        return false;
    bool gone = slots[net].state == nsDropped;
    if (otherThanOwn)
        gone = gone && localSeat != 1;
    // Here a dropped seat must also have been quiet for more than five seconds.
    if (silent)
        gone = gone && plat::GetTickCount() - slots[net].lastTick > 5000;
    return gone;
}

bool TNetz::SeatHuman(int localSeat) const {
    const int net = LocalToNetSeatFor(localSeat, ownSeat, cg.seatCount);
    if (net < 1 || net > kNetSeats)
        return false;
    return slots[net].state == nsClient || slots[net].state == nsHost;
}

int TNetz::HostSeat() const {
    if (isHost)
        return ownSeat;
    // At a relayed table every player is a client: the lowest connected seat acts as the host.
    if (IsInternetSession())
        for (int s = 1; s <= 7; ++s)
            if (slots[s].state == nsClient)
                return s;
    for (int s = 1; s <= kNetSeats; ++s)
        if (slots[s].state == nsHost)
            return s;
    return 0;
}

// The checks run by precedence: a dropped seat hides the transfer marks, and these hide the mark
// of the player on turn. An empty text means there is nothing to show. SessionOpen also covers a
// null Netz(), so it has to stay ahead of the first use of n.
std::string NetSeatStatusText(int localSeat, const std::string& name) {
    const TNetz* n = Netz();
    if (!SessionOpen() || !n->gameStarted || localSeat < 1 || localSeat > cg.seatCount)
        return std::string();
    const int net = LocalToNetSeatFor(localSeat, n->ownSeat, cg.seatCount);
    if (net < 1 || net > kNetSeats)
        return std::string();
    const TNetSeat& slot = n->slots[net];
    const auto fragment = [](const char* key) {
        TQLXApplication* app = QLXApp();
        return app ? app->GetFragment(key) : std::string(key);
    };
    // Must come before the general test for dropped seats, which would otherwise replace the name
    // with the fragment for players who are out.
    if (localSeat != 1 && n->offline && slot.state == nsDropped) {
        std::string shown = name;
        shown.erase(std::remove(shown.begin(), shown.end(), '?'), shown.end());
        return "\x01" + shown;
    }
    if (slot.state == nsDropped)
        return fragment("f_ausgeschieden2");
    if (n->transferRunning && n->allSynced != 1) {
        if (localSeat == 1)
            return fragment("f_warteaufspieler");
        if (slot.state == nsClient || slot.state == nsHost)
            return std::string(1, slot.syncValue == 1 ? '\x11' : '\x04');
        return std::string();
    }
    if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == localSeat) {
        // With a time limit running, the share of it left follows the cross (100 + percent).
        if (!n->timerRunning)
            return std::string(1, '\x12');
        // Half of the time left gives 50 and the byte 150. Where char is signed that byte is
        // negative, so a reader has to convert it to unsigned char before taking off the 100.
        const int percent = static_cast<int>(std::nearbyint(n->MoveTimeLeft() * 100));
        return std::string(1, '\x12') + static_cast<char>(100 + percent);
    }
    return std::string();
}

// -1 differs from both values the exchange uses, 0 and 1, so a report left over from an earlier
// exchange cannot pass as ready. The machine's own n->syncValue is not touched; NetSeatSyncStatus
// copies it into the own slot again.
void TNetz::ResetSyncValues() {
    for (int s = 1; s <= kNetSeats; ++s)
        slots[s].syncValue = -1;
}

// Without a network role each valid seat counts as present, so game code can ask this in a local
// game too.
bool NetSeatPresent(int localSeat) {
    if (localSeat < 1 || localSeat > cg.seatCount)
        return false;
    if (!RoleHeld())
        return true;
    return !Netz()->SeatGone(localSeat, false, false);
}

// Stricter than the opposite of NetSeatPresent: a player lost at the very start of the first hand
// is not present, yet not counted as dropped either. Code that must catch both cases asks both
// functions, as NetTransferSync does.
bool NetSeatDropped(int localSeat) {
    if (!RoleHeld() || !Netz()->SeatGone(localSeat, false, false))
        return false;
    return cg.gs.movesThisHand > 1 || cg.gs.roundCounter >= 1;
}

// The own seat is included, so a connected player at this machine is enough for true.
bool NetHumansConnected() {
    if (!Netz())
        return false;
    for (int s = 1; s <= cg.seatCount && s <= kNetSeats; ++s)
        if (NetSeatPresent(s) && !NetSeatDropped(s) && Netz()->SeatHuman(s))
            return true;
    return false;
}

int CountActivePlayers(bool onlyPresent) {
    if (!onlyPresent)
        return cg.seatCount;
    int n = 0;
    for (int s = 1; s <= cg.seatCount; ++s)
        n += NetSeatPresent(s) ? 1 : 0;
    return n;
}

// Goes by the slots in network numbering, not by cg.seatCount. Computer players count as occupied,
// dropped seats do not.
int NetOccupiedSeats() {
    const TNetz* n = Netz();
    if (!n)
        return 0;
    int count = 0;
    for (int s = 1; s <= n->seatSlots && s <= kNetSeats; ++s) {
        const uint8_t st = n->slots[s].state;
        count += (st == nsComputer || st == nsClient || st == nsHost) ? 1 : 0;
    }
    return count;
}

// Sorts the hand of the seat on turn. With noWriteBack only the mirror in pile.hand is sorted and
// the pile's slots keep their order. The result is false on every path and says nothing about
// success.
bool NetSortCurrentHand(bool noWriteBack) {
    if (!RoleHeld())
        return false;
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > kMaxSeats)
        return false;
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    if (noWriteBack) {
        NetSortHand(pile.hand);
        return false;
    }
    // The cards change places with all they carry: the mirror numbers its cards by position,
    // which must not reach the slots (the melds read a laid card's own value).
    THand cards;
    cards.anz = static_cast<int16_t>(pile.anzahl);
    for (int i = 0; i < pile.anzahl; ++i)
        cards.cards[i] = pile.karten[i].karte;
    NetSortHand(cards);
    for (int i = 0; i < pile.anzahl; ++i)
        pile.karten[i].karte = cards.cards[i];
    // The slots have just changed order, so the mirror is rebuilt to keep its positions in line
    // with them.
    handsyncfromcards(pile);
    return false;
}

// --- The deck -----------------------------------------------------------------------------------

void NetBuildDeck() {
    const TGameEntries& e = CurrentGameEntries();
    // A game's own deck needs both the flag and the builder; with either one absent the 52-card
    // deck is built.
    if (e.NetOwnDeck) {
        if (e.BuildDeck) {
            e.BuildDeck();
            return;
        }
    }
    BuildDeck52(TablePile(kStockPile));
}

// The bounds come before the game's hook, so a hook only ever sees suits 1 to 4 and ranks from 1
// up. Rank 14 gets through CardCode but is refused here unless the game's own hook accepts it.
bool NetDeckHolds(const TKarte& card) {
    if (card.suit < 1 || card.suit > 4 || card.rank < 1)
        return false;
    const TGameEntries& e = CurrentGameEntries();
    if (e.NetDeckHolds)
        return e.NetDeckHolds(card);
    return card.rank <= 13;
}

bool NetReceivePile(const std::string& text) {
    // The deck is built and the text laid into a scratch pile: the stock in play is replaced only
    // by a pile that holds exactly the cards of this game's deck.
    TSpieler& stock = TablePile(kStockPile);
    // NetBuildDeck writes straight into the stock on the table. The pile in play is therefore
    // saved, the fresh deck copied out and the saved pile put back before the text is looked at.
    const TSpieler kept = stock;
    NetBuildDeck();
    TSpieler scratch = stock;
    stock = kept;
    const int built = std::clamp(scratch.anzahl, 0, kPileSlots);
    // The text must hold exactly the cards of the deck just built, in any order.
    std::array<int, 80> want{}, got{};
    for (int i = 1; i <= built; ++i)
        ++want[static_cast<size_t>(CardKey(scratch.slot(i).karte)) % want.size()];
    // The digits are tested before std::stoi, which would throw on a text without a number. For a
    // 52-card deck the text is "052" plus at least 52 bytes.
    bool ok = text.size() >= 3 && std::all_of(text.begin(), text.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
    const int count = ok ? std::stoi(text.substr(0, 3)) : -1;
    ok = ok && count == built && text.size() >= 3 + static_cast<size_t>(count);
    for (int i = 0; ok && i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[3 + static_cast<size_t>(i)]);
        // A byte of 80 or more would index past the table, and no valid card key reaches that far.
        if (c >= got.size()) {
            ok = false;
            break;
        }
        ++got[c];
    }
    // Equal tables mean the same cards in the same numbers: one card sent twice gives 2 where 1 is
    // wanted and is refused. LoadPileText writes only to the scratch pile, so a failure here still
    // leaves the stock alone.
    ok = ok && got == want && LoadPileText(scratch, text);
    if (ok) {
        stock = scratch;
        handsyncfromcards(stock);
        // NetTransferSync reads this flag to see that the deck came before its own wait began.
        if (Netz())
            Netz()->pileReceived = true;
        return true;
    }
    // Refused, and the game goes on with the table as it was.
    if (TNetz* n = Netz())
        n->Log("Stapel abgewiesen (nicht das eigene Blatt): " + std::to_string(count) + " von " +
               std::to_string(built) + " Karten");
    return false;
}

// --- Summaries and the transfer loop ------------------------------------------------------------

std::string BuildChecksumString() {
    // Seats and totals go in network order, so machines with the same state write the same text.
    // Round 12, seat 3 on turn and totals 40, 25 and 0 give "12_3_40250"; with dealer seat 1
    // included it is "12_31_40250".
    std::string s = std::to_string(cg.gs.roundCounter) + "_" + std::to_string(LocalToNetSeat(cg.gs.akspieler));
    if (CurrentGameEntries().NetChecksumDealer)
        s += std::to_string(LocalToNetSeat(cg.gs.dealer));
    s += "_";
    for (int n = 1; n <= cg.seatCount && n <= kMaxSeats; ++n) {
        const int local = NetToLocalSeat(n);
        s += std::to_string(local >= 1 && local <= kMaxSeats ? cg.gs.totals[local] : 0);
    }
    return s;
}

// Decides whether every connected player is ready for the next deck. It only ever raises
// allSynced, never lowers it, and only on the acting host; NetTransferSync clears the value before
// and after each exchange.
void NetSeatSyncStatus() {
    TNetz* n = Netz();
    if (!n)
        return;
    bool all = true;
    const std::string own = n->ownSeat >= 1 && n->ownSeat <= kNetSeats ? n->slots[n->ownSeat].checksum : "";
    for (int s = 1; s <= kNetSeats; ++s) {
        TNetSeat& slot = n->slots[s];
        if (s == n->ownSeat) {
            slot.syncValue = n->syncValue;
            all = all && n->syncValue == 1;
            continue;
        }
        // Computer players, free seats and dropped ones send no reports, so waiting for them would
        // never end.
        if (slot.state != nsClient && slot.state != nsHost)
            continue;
        const int local = NetToLocalSeatFor(s, n->ownSeat, cg.seatCount);
        const bool same = SameHandCount(own, slot.checksum);
        if (!NetSeatPresent(local) || NetSeatDropped(local)) {
            if (slot.syncValue == 1 && !same) {
                n->Log(plat::W1252("Überschneidung zweiter Art verhindert."));
                all = false;
            } else if (slot.syncValue != 1) {
                all = false;
            }
        } else if (slot.syncValue != 1 || !same) {
            // The seat reports ready but for another hand, say "11_" against the own "12_".
            // Accepting that would let the deck go out while this player is still a hand behind.
            if (slot.syncValue == 1)
                n->Log(plat::W1252("Überschneidung erster Art verhindert."));
            all = false;
        }
    }
    if (n->IsActingHost() && all && !n->recoveryRunning)
        n->allSynced = 1;
}

// Runs only where the own slot is marked as host, so a client acting as host at a relayed table
// compares nothing. Unlike the check during the exchange, the whole summary has to match here.
void CompareChecksums() {
    TNetz* n = Netz();
    if (!n || n->ownSeat < 1 || n->ownSeat > kNetSeats || n->slots[n->ownSeat].state != nsHost)
        return;
    if (cg.gs.roundCounter < 1)
        return;
    const std::string own = n->slots[n->ownSeat].checksum;
    std::string list = "Eigene: " + own + "\r";
    int differ = 0;
    for (int s = 1; s <= cg.seatCount && s <= kNetSeats; ++s) {
        if (s == n->ownSeat || n->slots[s].state != nsClient)
            continue;
        list += n->slots[s].name + ": " + n->slots[s].checksum + "\r";
        differ += n->slots[s].checksum != own ? 1 : 0;
    }
    if (!RoleHeld() || Quitting() || differ == 0)
        return;
    n->Log("CHECKSUM-ERROR!!!");
    n->SendBlockMsg();
    const TNetGlueServices& g = NetGlueServices();
    if (g.ShowChecksumMismatch)
        g.ShowChecksumMismatch(differ, list);
}

// Holds this machine until all players have finished the hand, then moves the new deck. Frames
// keep running inside the wait, so the session may end or the role be lost at any point; this is
// why RoleHeld is asked again after the loop.
void NetTransferSync(int /*mode*/) {
    TNetz* n = Netz();
    if (!n)
        return;
    n->Log(">in - TRANSFER.");
    const bool internet = n->ui.InternetGame && n->ui.InternetGame();
    const uint32_t w = internet ? 450 : 280;
    // The host may have finished this exchange before this machine began it (its deck came
    // already): then there is nothing left to wait for.
    const bool released = !n->IsActingHost() && n->pileReceived;
    // The clearing must come before released is applied, or the early release would be wiped out
    // and this machine would wait for an exchange that is already over.
    n->allSynced = 0;
    n->ResetSyncValues();
    n->transferRunning = true;
    if (released)
        n->allSynced = 1;
    int pass = 0;
    for (;;) {
        ++pass;
        const uint32_t start = plat::GetTickCount();
        // A player who is out has nothing left to finish and reports ready, so the others are not
        // held up.
        if (NetSeatDropped(1) || !NetSeatPresent(1))
            n->syncValue = 1;
        // The report is repeated on passes 5, 10, 15 and so on. At 280 ms a pass that is about
        // every 1.4 seconds when the waits run their full length.
        if (pass == 1 || pass % 5 == 0)
            n->SendSync(false);
        NetSeatSyncStatus();
        while (plat::GetTickCount() - start < w && n->allSynced != 1 && !Quitting() && RoleHeld())
            NestedFrame();
        if ((n->allSynced == 1 && !n->recoveryRunning) || Quitting() || !RoleHeld())
            break;
    }
    n->transferRunning = false;
    std::string line = ">out - TRANSFER syncs:" + std::to_string(n->allSynced) + ", recon:" + TF(n->recoveryRunning) +
                       ", clos:" + TF(Quitting()) + ", pknet:" + TF(RoleHeld()) + ", syncs:";
    for (int s = 1; s <= kNetSeats; ++s)
        line += std::to_string(n->slots[s].syncValue) + ".";
    line += ".pplives: ";
    for (int s = 1; s <= kNetSeats; ++s)
        line += std::string(s > 1 ? "," : "") + (NetSeatPresent(s) ? "1" : "0");
    line += ".spielerraus: ";
    for (int s = 1; s <= kNetSeats; ++s)
        line += std::string(s > 1 ? "," : "") + (NetSeatDropped(s) ? "1" : "0");
    n->Log(line);

    if (RoleHeld()) {
        if (n->IsActingHost()) {
            // Players that came back take their seats now, before the deck goes out to everyone.
            n->GiveBackSeats();
            // The order matters: returned seats first, so that they get the deck as well, then the
            // deck into the stock, then its text to everyone, and the closing sync last.
            NetBuildDeck();
            n->SendPile(PileText(TablePile(kStockPile)));
            n->SendSync(true);
        } else {
            // The ready mark is taken back and the others are told, so it cannot be read as ready
            // for the following hand.
            n->syncValue = 0;
            n->allSynced = 0;
            n->SendSync(false);
        }
    }
    n->syncValue = 0;
    n->allSynced = 0;
    // Cleared only at the end, because a deck may arrive before the exchange starts here and must
    // still be noticed then.
    n->pileReceived = false;
}

// Closes a hand: held rejoin state, summary, exchange, comparison, new round, in that order.
// Without a role only the deck is built and the caller starts the round itself. The result is
// false either way.
bool NetFinishMove(bool newMatch) {
    TNetz* n = Netz();
    if (!RoleHeld()) {
        NetBuildDeck();
        return false;
    }
    if (newMatch)
        n->syncValue = 1;
    // A seat given back starts from the match as the host has it, so its summary is the host's.
    NetApplyRejoinState(false);
    if (NetSeatDropped(1))
        n->syncValue = 1;
    if (SessionOpen()) {
        n->Log("----------------to>" + std::to_string(cg.gs.phase) + "> akspi:" + std::to_string(cg.gs.akspieler) +
               ", d,sb,bb:0,0,0");
        // The summary has to be in the own slot before NetTransferSync runs, since
        // NetSeatSyncStatus takes the own hand count from there.
        n->checksumText = BuildChecksumString();
        n->Log(std::to_string(cg.gs.roundCounter) + ". CHECKSUM:" + n->checksumText);
        if (n->ownSeat >= 1 && n->ownSeat <= kNetSeats)
            n->slots[n->ownSeat].checksum = n->checksumText.substr(0, kNetChecksumMax);
    }
    NetTransferSync(1);
    const TNetGlueServices& g = NetGlueServices();
    if (g.SkipNextFrame)
        g.SkipNextFrame();
    n->syncValue = 0;
    CompareChecksums();
    // Asked again because the role can be lost during the exchange; then no new round starts from
    // here.
    if (RoleHeld() && !n->offline)
        cg.NewRound();
    return false;
}

// Lays the host's totals, round, turn and dealer over the local game. With done false the state
// stays held and can be applied again; the call with done true writes totals and round once more,
// leaves turn and dealer alone and releases it.
void NetApplyRejoinState(bool done) {
    TNetz* n = Netz();
    if (!n || !n->rejoinStateHeld || !RoleHeld())
        return;
    const int seats = std::min<int>(static_cast<int>(n->rejoinTotals.size()), kNetSeats);
    for (int net = 1; net <= seats; ++net) {
        const int local = NetToLocalSeat(net);
        // The totals come in network order starting at index 0, so network seat 1 is element 0.
        if (local >= 1 && local <= kMaxSeats)
            cg.gs.totals[local] = n->rejoinTotals[static_cast<size_t>(net - 1)];
    }
    cg.gs.roundCounter = n->rejoinRound;
    if (!done) {
        // With own seat 3 of 4, network seat 1 becomes local seat 3. The inner max keeps the upper
        // bound from falling below 1, which std::clamp does not allow.
        cg.gs.akspieler = std::clamp(NetToLocalSeat(n->rejoinTurn), 1, std::max(1, cg.seatCount));
        cg.gs.dealer = std::clamp(NetToLocalSeat(n->rejoinDealer), 1, std::max(1, cg.seatCount));
    }
    if (done) {
        n->rejoinStateHeld = false;
        n->Log("Spielstand uebernommen: Runde " + std::to_string(n->rejoinRound));
    }
}

// Only redraws standings that are already open; it never opens them.
void NetRefreshStandings() {
    const TNetGlueServices& g = NetGlueServices();
    if (g.StandingsOpen && g.StandingsOpen())
        cg.ShowStandings(false);
}
