// Texas Hold'em at the table: the restore after a load, the dealer button and the blind markers,
// the cards of the winning hands lifted under the mouse, the seats' speech and table talk, and the
// match's texts and high-score entry the controller asks for.
#include <algorithm>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/highscore.h"
#include "core/moveslots.h"
#include "core/pile.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_eval.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace poker {

namespace {

struct TStackChips : IPokerChips {
    int32_t Stack(int seat) const override { return ChipStackTotal(seat); }
    void ToPot(int, int32_t) override {}
};

// Marker kinds as the chips carry them.
enum { mkDealer = 0, mkBigBlind = 1, mkSmallBlind = 2 };

// The kinds of the present markers of a stack, bottom first.
std::vector<int> MarkersOf(int stack) {
    std::vector<int> kinds;
    const TChipPile& p = ChipPile(stack, kChipMarker);
    for (int i = 0; i < p.count; ++i)
        if (p.chips[i].state == csPresent)
            kinds.push_back(p.chips[i].value);
    return kinds;
}

}  // namespace

TPokerTalkServices& PokerTalk() {
    static TPokerTalkServices s;
    return s;
}

void InstallPokerChipHooks() {
    TChipGameHooks& h = ChipGameHooks();
    h.StartCredit = [] { return static_cast<int>(PokerSt().t.startCredit); };
    h.SeatActive = [](int seat) { return PokerSeatActive(PokerSt().t, seat); };
    h.SeatHandFaceUp = [](int seat) { return HandFaceUp(seat); };
    // A seat's label shows only while it says something.
    h.SeatNameLabelFade = [](int seat) { return PokerSt().t.seats[seat].label.empty() ? 0.0f : 1.0f; };
}

// --- Markers ------------------------------------------------------------------------------------
std::vector<TMarkerMove> PlanMarkerMoves(const std::vector<int> (&stacks)[kBank + 1], int dealer, int smallBlind,
                                         int bigBlind) {
    std::vector<TMarkerMove> moves;
    auto target = [&](int kind) { return kind == mkDealer ? dealer : kind == mkBigBlind ? bigBlind : smallBlind; };
    // The queue starts the moves of one batch together, the last added first, each taking the top
    // marker of its stack as it stands before anything lands. So every stack gives up its markers
    // from the top down to its lowest one that belongs elsewhere, each added bottom first; one of
    // them that belongs here is lifted and laid back on top.
    for (int s = 1; s <= kBank; ++s) {
        const std::vector<int>& kinds = stacks[s];
        int lowest = -1;
        for (int i = static_cast<int>(kinds.size()) - 1; i >= 0; --i) {
            const int to = target(kinds[i]);
            if (to >= 1 && to <= kMaxSeats && to != s)
                lowest = i;
        }
        if (lowest < 0)
            continue;
        for (int i = lowest; i < static_cast<int>(kinds.size()); ++i) {
            const int to = target(kinds[i]);
            moves.push_back({s, to >= 1 && to <= kMaxSeats ? to : s});
        }
    }
    return moves;
}

void PlaceMarkers() {
    const TPokerTable& t = PokerSt().t;
    std::vector<int> stacks[kBank + 1];
    for (int s = 1; s <= kBank; ++s)
        if (s <= t.n || s == kBank)
            stacks[s] = MarkersOf(s);
    for (const TMarkerMove& m : PlanMarkerMoves(stacks, t.dealerSeat, t.smallBlindSeat, t.bigBlindSeat))
        if (ChipQueue())
            ChipQueue()->AddMove(m.from, m.to, kMarkerValue, 1, 4, 1);
}

// --- After a load -------------------------------------------------------------------------------
void PokerAfterLoad() {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    // The controller takes the saved seat count over at the end of the load; the stacks are laid
    // out for it now.
    t.n = std::clamp<int>(t.n, 2, kMaxSeats);
    SeatCount = t.n;
    InstallPokerChipHooks();
    ChipCurrency().poker = st.currency;
    // The saved block keeps the kinds of a stack's first two markers only: the bank's three,
    // before the first blinds, are the dealer button and both blind markers.
    TChipPile& bank = ChipPile(kBank, kChipMarker);
    if (bank.count == 3) {
        bank.chips[0].value = mkDealer;
        bank.chips[1].value = mkSmallBlind;
        bank.chips[2].value = mkBigBlind;
    }
    if (CtlServices().SetupTableLayout)
        CtlServices().SetupTableLayout(false);
    RelayoutChipStacks();
    LayoutAllChipStacks();
    PokerTableTexts();
}

// --- The highlight ------------------------------------------------------------------------------
float ChipAreaHighlight(int pile, int index) {
    const TPokerState& st = PokerSt();
    const TPokerTable& t = st.t;
    const int seat = ChipStackAtMouse(true, 0);
    if (seat < 1 || seat > t.n || index < 1 || index > 5 || MenuButtonMode == 2)
        return 0;
    if (seat != 1 && !HandFaceUp(seat))
        return 0;
    if (PokerSeatsInHand(t) < 2)
        return 0;
    const float fade = pile == kBoard ? 1.0f : SeatLabelFade(pile);
    if (fade <= 0)
        return 0;
    int flag = 0;
    if (pile == seat && index <= 2)
        flag = index;
    else if (pile == kBoard)
        flag = index + 2;
    return flag > 0 && t.seats[seat].combination[flag - 1] ? fade : 0.0f;
}

// --- The raise controls -------------------------------------------------------------------------
void PlaceRaiseControls() {
    // A row of the four controls (up, down, minus, plus) right above the all-in answer, the last of
    // the betting prompt's four: above the raise answer beside it they stood on the player's hand.
    TQLXApplication* app = QLXApp();
    const TShellDialogIds& ids = ShellDialogIds();
    TQLXDialog* d = app && ids.actionPanel > 0 ? app->Dialog(ids.actionPanel) : nullptr;
    const int allIn = AnswerButton(4, 4);
    if (!d || allIn <= 0 || allIn > d->elementCount)
        return;
    const TQLXElement& r = d->El(allIn);
    constexpr int kStep = 22;
    for (int i = 1; i <= 4; ++i) {
        const int e = ids.betControls[i];
        if (e <= 0 || e > d->elementCount)
            continue;
        TQLXElement& c = d->El(e);
        c.designX = r.designX + (i - 1) * kStep;
        c.x = static_cast<int16_t>(r.x + (i - 1) * kStep);
        c.y = static_cast<int16_t>(r.y - kStep);
    }
}

// --- Speech and talk ----------------------------------------------------------------------------
void PokerSpeak(int seat, const std::string& text) {
    if (seat < 1 || seat > kMaxSeats)
        return;
    TPokerSeat& p = PokerSt().t.seats[seat];
    p.speech = text.substr(0, 150);
    p.speechAge = 0;
}

bool PokerComment(int kind, int seat, int mood) {
    const TPokerTalkServices& talk = PokerTalk();
    if (!talk.SayComment)
        return false;
    static const int kMoods[6][3] = {{1, 1, 2}, {2, 2, 3}, {3, 3, 3}, {11, -2, -1}, {12, -3, -2}, {13, -3, -3}};
    for (const auto& m : kMoods)
        if (m[0] == kind)
            return talk.SayComment(seat, 0, m[1], m[2], mood);
    if (kind >= 36 && kind <= 38) {
        // Each of these once a hand; the recordings of 37 and 38 lie the other way round.
        uint8_t& flags = PokerSt().commentFlags;
        const uint8_t bit = static_cast<uint8_t>(1u << (kind - 36));
        if (flags & bit)
            return false;
        flags |= bit;
        const int code = kind == 36 ? 36 : kind == 37 ? 38 : 37;
        return talk.SayComment(seat, 3, code, 0, mood);
    }
    return false;
}

void HumanRaiseTalk(int32_t raise) {
    const TPokerTalkServices& talk = PokerTalk();
    if (!talk.SeatSituation)
        return;
    const TPokerTable& t = PokerSt().t;
    for (int s = 2; s <= t.n; ++s) {
        if (!PokerSeatActive(t, s))
            continue;
        const double a = RandomReal(), b = RandomReal(), c = RandomReal();
        const int32_t m = t.minimum;
        if (!((raise >= 2 * m && a < 0.1) || (raise >= 5 * m && b < 0.2) || (raise >= 10 * m && c < 0.3)))
            continue;
        float win = 0;
        if (!talk.SeatSituation(s, win))
            continue;
        if (win < (t.stage <= 1 ? 68 : 60))
            continue;
        if (!talk.SeatAILevel || talk.SeatAILevel(s) != 3)
            continue;
        const int offset = win >= 90 ? 10 : win >= 84 ? 5 : win >= 76 ? 0 : win >= 68 ? -4 : -8;
        PokerComment(36, s, std::min(100, offset + 85));
        return;
    }
}

std::vector<TTalk> ShowdownTalk(const TPokerTable& t, const IPokerChips& chips, int32_t startCredit, double random) {
    std::vector<TTalk> talk;
    const int32_t m = t.minimum, S = startCredit;
    const int inHand = PokerSeatsInHand(t);
    int winner = 0, winners = 0, loser = 0;
    for (int s = 1; s <= t.n; ++s) {
        const TPokerSeat& p = t.seats[s];
        if (p.state != ssInHand)
            continue;
        if (p.winnings >= 1 && p.firstPotWon == 1) {
            ++winners;
            if (winner == 0 || p.winnings > t.seats[winner].winnings)
                winner = s;
        }
        if (p.winnings == 0 && (loser == 0 || p.setsum > t.seats[loser].setsum))
            loser = s;
    }
    if (winners == 1) {
        const TPokerSeat& w = t.seats[winner];
        const int32_t b = w.winnings;
        if (b >= 3 * m && (inHand >= 2 || random > 0.5)) {
            const float v = w.winValue;
            int offset = v <= 40 ? 10 : v <= 50 ? 5 : v <= 62 ? 0 : v <= 75 ? -3 : v <= 100 ? -6 : 0;
            if (inHand == 1)
                offset = -20;
            const int32_t total = chips.Stack(winner) + w.setsum;
            if (b >= 3 * total || b >= 2 * S || b >= 30 * m)
                talk.push_back({3, winner, std::min(100, offset + 92)});
            else if (b >= 2 * total || b >= S)
                talk.push_back({2, winner, std::min(100, offset + 88)});
            else if (b >= total || 2 * b >= S || b >= 10 * m)
                talk.push_back({1, winner, std::min(100, offset + 85)});
        }
    }
    if (loser > 0) {
        const TPokerSeat& l = t.seats[loser];
        const int32_t a = l.setsum;
        if (a >= 2 * m && l.gain >= 2 * m) {
            const float v = l.winValue;
            const int offset = v >= 75 ? 10 : v >= 60 ? 5 : v >= 45 ? 0 : v >= 30 ? -4 : v >= -100 ? -8 : 0;
            const int32_t total = chips.Stack(loser) + a;
            if (a >= total || a >= S || a >= 20 * m)
                talk.push_back({13, loser, std::min(100, offset + 95)});
            else if (2 * a >= total || 2 * a >= S || a >= 12 * m)
                talk.push_back({12, loser, std::min(100, offset + 92)});
            else if (4 * a >= total || 4 * a >= S || a >= 6 * m)
                talk.push_back({11, loser, std::min(100, offset + 88)});
        }
    }
    return talk;
}

bool PokerShowdownComments() {
    // The seats' win and gain values come from the computer player's reading of the table; until
    // it reads it the table stays silent.
    if (!PokerTalk().SeatSituation)
        return false;
    const TPokerTable& t = PokerSt().t;
    bool spoken = false;
    for (const TTalk& c : ShowdownTalk(t, TStackChips(), t.startCredit, RandomReal()))
        spoken |= PokerComment(c.kind, c.seat, c.mood);
    return spoken;
}

// --- The match's texts --------------------------------------------------------------------------
std::string MatchInfoText() {
    // A poker match has no limit of games or points, and its totals are no points of a goal: the
    // line tells the games played alone.
    const int n = cg.gs.roundCounter;
    return std::to_string(n) + (n == 1 ? " Runde gespielt" : " Runden gespielt");
}

int HighscoreTable() {
    return cg.gs.splitLimitFlag ? 3 : cg.gs.potLimitFlag ? 2 : 1;
}

std::string HighscoreEntry() {
    if (SeatCount != 6)
        return std::string();
    // The value encodes the human's place (7 - value div 10000): the last place of the table is a
    // lost tournament, which earns no place on the list, not even on a list with free places.
    const int value = cg.gs.relScores[1];
    if (7 - value / 10000 >= SeatCount)
        return std::string();
    const int place = InsertHighscore(gtPoker, HighscoreTable(), value, false);
    if (place <= 0)
        return std::string();
    return "Sie haben den " + std::to_string(place) + ". Platz in der Bestenliste erreicht.";
}

// --- Seat queries the program asks --------------------------------------------------------------
bool PokerHumanEliminated() {
    return cg.gameType == gtPoker && PokerSt().t.seats[1].state != ssInHand;
}

double PokerSpeedFactor() {
    const int speed = PokerSt().speed;
    return speed == 3 ? 2.8 : speed == 2 ? 1.7 : 1.0;
}

namespace {
// The board: how far its row lies beyond the middle pile's place, and the room between two of its
// cards (table units): enough for a card of the winning hand that rises and sways under the mouse
// to keep off its neighbours.
constexpr float kBoardBack = 440;
constexpr float kBoardGap = 50;
// How far the stock lies further back and to the right than its place in front of the bank.
constexpr float kStockBack = 200;
constexpr float kStockRight = -160;

// Poker's table: the board in the middle, the stock below the bank, small fans, chips.
// Anchors: x, y, z (larger: nearer the player) and three angles.
void FillTableLayout(TTableHooks& t) {
    t.Layout.MiddlePlace = [](TSpieler& p) {
        // The board lies beyond seat 1's chips and label, short of the pot's chips and money label
        // and of the far seats' cards, right of the bank: five cards side by side, drawn smaller
        // than the hands' so that the row fits there with each card's face whole.
        p.anker[0] += 10;
        p.anker[2] -= kBoardBack;
        const double scale = cg.gs.cardScale > 0 ? cg.gs.cardScale : 1.0;
        const float apart = static_cast<float>(SceneEnv.cardWidth * 0.99 * scale * kPokerBoardCardScale) + kBoardGap;
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[2] = -97;
            s.rot[0] = s.rot[1] = 0;
            s.rot[2] = static_cast<float>(Random(4) - 2);
            if (i <= 5) {
                s.pos[0] = static_cast<float>(i - 3) * apart + 20;
                if (i == 1 || i == 3)
                    s.pos[1] = static_cast<float>(Random(6) - 5);
                else if (i == 2)
                    s.pos[1] = static_cast<float>(-5 - Random(6));
                else
                    s.pos[1] = static_cast<float>(-5 - Random(12));
            }
            s.pos[0] += 20;
            s.pos[1] += 110;
        }
    };
    t.Layout.StockPlace = [](bool fresh) {
        TSpieler& stock = spi(11);
        if (fresh)
            stock.anzahl = 0;
        // Further back than the hands' stock of the other games: at the front it stood large
        // before the bank. It lies below the bank, left of seat 1's label.
        stock.anker[0] = 85 + kStockRight;
        stock.anker[1] = TableHeight(274);
        stock.anker[2] = -350 - kStockBack;
        for (int i = 1; i <= kPileSlots; ++i)
            stock.slot(i).rot[2] = 12;
    };
    t.Layout.ChipGame = true;
    t.Layout.SmallFan = true;
    t.Layout.SeatArc = {true, 0.895f, -0.025f, 0, 1, 0, false, 1, 0};
}
}  // namespace

void RegisterTableLooks() {
    TTableHooks& th = TableHooks(gtPoker);
    th.CommunityCards = true;
    th.ShrinksLessonTable = true;
    th.GreyHandShade = true;
    FillTableLayout(th);
    // What the shell's seat labels and hints read of the table.
    TGameEntries& e = GameEntries(gtPoker);
    // The seat's label tells its last action or its hand instead of its name (the money label
    // beside its chips names it).
    e.SeatSays = [](int seat) { return PokerSt().t.seats[seat].label; };
    e.HintFaceUpHandsFree = true;
    e.HintCoversSpeech = true;
}

}  // namespace poker

// --- The evaluation at the table: the shared card order, the names in the options' style and the
// showdown over the seats' piles ----------------------------------------------------------------

// --- Card values --------------------------------------------------------------------------------

void SetupPokerCardValues() {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = PokerCardValue(makek(rank, suit));
}

// --- Names --------------------------------------------------------------------------------------

int (*PokerNameStyleHook)() = nullptr;

std::string poker::PokerHandName(const TPokerHandResult& result) {
    const auto& german = GameEntries(gtPoker).GermanTerms;
    return PokerHandName(result, german && german(), PokerNameStyleHook ? PokerNameStyleHook() : 0);
}

// --- Showdown -----------------------------------------------------------------------------------

void SeatSevenCards(int seat, THand64& hand) {
    TSpieler& own = spi(seat);
    TSpieler& board = spi(12);
    handsyncfromcards(own);
    handsyncfromcards(board);
    handto64(own.hand, hand);
    THand64 boardCards;
    handto64(board.hand, boardCards);
    handappendall64(hand, boardCards);
}

void FindShowdownWinners(const bool (&eligible)[6], int n, TPokerShowdownSeat (&seats)[6]) {
    // Only the seats the showdown reads are read from the table (reading brings a pile's hand up to
    // date from its card slots).
    THand64 sevens[6];
    for (int seat = 1; seat <= 6; ++seat)
        if (poker::PokerShowdownReads(eligible, n, seats, seat))
            SeatSevenCards(seat, sevens[seat - 1]);
    poker::PokerShowdownWinners(sevens, eligible, n, seats);
}

void ShowdownAllSeats(int n, TPokerShowdownSeat (&seats)[6]) {
    const bool all[6] = {true, true, true, true, true, true};
    FindShowdownWinners(all, n, seats);
}
