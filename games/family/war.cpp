// War's rules and flow. Each call of the frame step does one step; the controller calls it again
// only when no prompt waits and no card is in flight.
#include "games/family/war.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/randommove.h"
#include "core/recordio.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chipstacks.h"
#include "games/family/war_rulebook.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}
int Battle(int seat) {
    return seat + 14;
}
int Won(int seat) {
    return seat + 6;
}
TKarte Top(int pile) {
    return FamilyPileCount(pile) > 0 ? TablePile(pile).slot(FamilyPileCount(pile)).karte : TKarte{};
}
// What the rules see of the seats' piles now.
war::TWarTable SeatsNow() {
    war::TWarTable t;
    t.players = std::min(FamilyPlayers(), war::kSeats);
    for (int s = 1; s <= t.players; ++s) {
        war::TWarSeat& seat = t.seats[s];
        seat.hand = FamilyPileCount(s);
        seat.won = FamilyPileCount(Won(s));
        seat.battle = FamilyPileCount(Battle(s));
        seat.top = Top(Battle(s));
    }
    return t;
}
// Flights of War's cards: kind 6 places the card face up or down as it lands.
constexpr uint8_t kWarKind = 6;
constexpr uint8_t kTurnStyle = 7, kGatherStyle = 16;

void WriteState(TRecordWriter& w, const TWarState& s) {
    WriteFamilyOptions(w, s.opt);
    w.U8(s.jokers);
    w.I32(s.warsLimit);
    for (int32_t v : s.wars) w.I32(v);
    for (const auto& row : s.visible)
        for (uint8_t v : row) w.U8(v);
    for (int32_t v : {s.comparisons, s.lastWarComment, s.leader, s.collected, s.savedSeat, s.shuffleCounter,
                      s.shuffleSeat, s.phaseCounter, s.battlesThisRound})
        w.I32(v);
    for (const auto& row : s.turned)
        for (uint8_t v : row) w.U8(v);
}

void ReadState(TRecordReader& r, TWarState& s) {
    ReadFamilyOptions(r, s.opt);
    s.jokers = r.U8();
    r.Range(s.jokers, 0, 1, "jokers");
    s.warsLimit = r.I32();
    r.Range(s.warsLimit, 0, 99, "wars limit");
    for (int32_t& v : s.wars) {
        v = r.I32();
        r.Range(v, 0, 1000000, "wars won");
    }
    for (auto& row : s.visible)
        for (uint8_t& v : row) {
            v = r.U8();
            r.Range(v, 0, 1, "visibility");
        }
    for (int32_t* v : {&s.comparisons, &s.lastWarComment, &s.leader, &s.collected, &s.savedSeat, &s.shuffleCounter,
                       &s.shuffleSeat, &s.phaseCounter, &s.battlesThisRound})
        *v = r.I32();
    r.Range(s.comparisons, 0, INT32_MAX, "battles");
    r.Range(s.lastWarComment, -100, INT32_MAX, "last war comment");
    r.Range(s.leader, 0, kMaxSeats, "leader");
    r.Range(s.collected, 0, kPileSlots, "cards collected");
    r.Range(s.savedSeat, 0, kMaxSeats, "seat kept");
    r.Range(s.shuffleCounter, 0, 1000, "shuffle passes");
    r.Range(s.shuffleSeat, 0, kMaxSeats, "shuffling seat");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.battlesThisRound, 0, INT32_MAX, "battles of the round");
    for (auto& row : s.turned)
        for (uint8_t& v : row) {
            v = r.U8();
            r.Range(v, 0, 1, "turned mark");
        }
}

void SetVisible(int row, int position, bool up) {
    if (row >= 1 && row <= kWarPiles && position >= 1 && position <= kWarPositions)
        WarSt().visible[row - 1][position - 1] = up ? 1 : 0;
}
}  // namespace

TWarState& WarSt() {
    static TWarState s;
    return s;
}

size_t WarStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, TWarState()); });
    return n;
}

std::vector<uint8_t> EncodeWarState(const TWarState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeWarState(const std::vector<uint8_t>& bytes, TWarState& out, std::string& why) {
    return ReadStateRecord(bytes, WarStateBytes(), "War", ReadState, out, why);
}

int WarDeckSize() {
    return war::DeckSize(WarSt().jokers != 0);
}

std::string WarWarsText(int seat) {
    const int wars = seat >= 1 && seat <= kMaxSeats ? WarSt().wars[seat] : 0;
    return Frag("f_war_wars") + " " + std::to_string(wars);
}

bool WarCardVisible(int pile, int position) {
    if (cg.gs.promptKind == wmCollect && cg.gs.step == wsCollectAsk)
        return true;
    if (pile < 0)
        pile = -pile;
    if (pile > 14)
        pile -= 14;
    if (pile < 1 || pile > kWarPiles || position < 1 || position > kWarPositions)
        return true;
    return WarSt().visible[pile - 1][position - 1] != 0;
}

void WarSetCardOrder() {
    // The shared order follows the battle values: two lowest up to the ace, the joker above all.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = war::CardValue(makek(rank, suit));
}

bool WarRefill(int seat, int needed) {
    TWarState& st = WarSt();
    const int hand = FamilyPileCount(seat);
    const int won = FamilyPileCount(Won(seat));
    if (war::TakesWonPile(hand, won, needed)) {
        for (int i = 1; i <= won; ++i)
            movecard(Won(seat), won - i + 1, seat, hand + i, 0, kWarKind, kGatherStyle, static_cast<float>(i) * 0.002f);
        st.shuffleCounter = 3;
        st.shuffleSeat = seat;
        return false;
    }
    if (st.shuffleCounter > 0) {
        const int s = st.shuffleSeat;
        const float r = static_cast<float>(RandomReal());
        const float lift = st.shuffleCounter == 1 ? r * 0.2f + 1.47f : r * 0.2f - 0.1f;
        for (int i = 1; i <= FamilyPileCount(s); ++i)
            movecard(s, i, s, i, 0, 5, 1, 0, 0, lift);
        if (--st.shuffleCounter == 0) {
            ShuffleDeck(TablePile(s));
            handsyncfromcards(TablePile(s));
        }
        return false;
    }
    return hand >= needed;
}

int WarRoundOver() {
    return war::RoundOver(SeatsNow(), WarSt().wars, WarSt().warsLimit);
}

int WarLeader() {
    return war::Leader(SeatsNow());
}

bool WarTie(int pileA, int pileB) {
    if (pileA == pileB || FamilyPileCount(pileA) == 0 || FamilyPileCount(pileB) == 0)
        return false;
    return war::Tie(Top(pileA), Top(pileB), WarSt().jokers != 0);
}

bool WarIsWar() {
    return war::IsWar(SeatsNow(), WarSt().jokers != 0);
}

void WarCopyDeckLayout(int pile) {
    const TSpieler& stock = TablePile(kFamilyStock);
    TSpieler& p = TablePile(pile);
    for (int i = 1; i <= 54; ++i)
        static_cast<TPlacement&>(p.slot(i)) = static_cast<const TPlacement&>(stock.slot(i));
}

namespace {
// Seat 1's stack lies far enough back and to the left that the answer button at the bottom of the
// window leaves it free. Seen from above the camera comes nearer and the table's ends leave the
// window: there seat 1's stack moves back, seat 2's forward far enough that its name shows above it,
// and the battle rows toward seat 1 to keep clear of seat 2's stack.
float HandZ(int seat) {
    if (seat == 1)
        return IsSideView() ? -330.0f : IsTopView() ? -420.0f : -450.0f;
    return seat == 2 ? (IsTopView() ? -1400.0f : -1640.0f) : -1460.0f;
}
// The depth the battle rows are measured from: the side view's, so that the rows keep their place
// in the middle whatever the view.
float RowZ(int seat) {
    return seat == 1 ? -330.0f : seat == 2 ? -1640.0f : -1460.0f;
}
}  // namespace

void WarLayHand(TSpieler& hand, int seat) {
    if (seat < 1 || seat > FamilyPlayers())
        return;
    // A hand is a face-down stack lying on the table like the stock, not a fan held up: it takes the
    // stock's height, tilt and card places at its own spot.
    const TSpieler& stock = TablePile(kFamilyStock);
    std::copy(stock.anker, stock.anker + 6, hand.anker);
    hand.anker[0] = seat == 1 ? (IsSideView() ? 150.0f : 120.0f) : seat == 2 ? 410.0f : static_cast<float>(600 * seat - 1810);
    hand.anker[2] = HandZ(seat);
    for (int i = 1; i <= 54; ++i)
        static_cast<TPlacement&>(hand.slot(i)) = static_cast<const TPlacement&>(stock.slot(i));
}

namespace {
// How far a face-down battle card is set back, in card heights: the leaning rows of the side view
// set it back a little further to keep it level with the turned cards.
float DownShift() {
    return IsSideView() ? -1.38f : -1.3f;
}
// How far the battle rows lean towards the player, in degrees, and come forward, in table units.
float RowTilt() {
    return IsTopView() ? 0.0f : IsSideView() ? 20.0f : 15.0f;
}
float RowForward() {
    return IsTopView() ? 0.0f : IsSideView() ? 335.0f : 200.0f;
}
}  // namespace

void WarTableLayout(int battlePile, int newPosition) {
    const TSpieler& stock = TablePile(kFamilyStock);
    for (int i = 1; i <= FamilyPlayers(); ++i) {
        TSpieler& hand = TablePile(i);
        WarLayHand(hand, i);
        TSpieler& won = TablePile(Won(i));
        std::copy(hand.anker, hand.anker + 6, won.anker);
        // The won pile lies on the table beside the hand, at the same height; seat 1's near enough
        // that it stays inside a 4:3 window.
        // Seen from above seat 2's won pile moves aside to leave its name free.
        const float shift[3] = {i == 1 ? 690.0f : IsTopView() ? 280.0f : 60.0f, 0.0f, i == 1 ? 110.0f : 90.0f};
        for (int k = 0; k < 3; ++k)
            won.anker[k] += shift[k];
        WarCopyDeckLayout(Won(i));
        for (int j = 1; j <= 54; ++j) {
            TCardSlot& s = won.slot(j);
            s.pos[0] += JitterFromIndices(j, i, 0) * 20 - 10;
            s.pos[1] += JitterFromIndices(j, i, 1) * 30 - 15;
            s.rot[0] = 180;
        }
        TSpieler& battle = TablePile(Battle(i));
        std::copy(stock.anker, stock.anker + 6, battle.anker);
        // Seat 2's row runs in line with seat 1's, in front of seat 2's stack and clear of seat 1's
        // first card.
        battle.anker[0] = i == 1 ? 375.0f : i == 2 ? 600.0f : static_cast<float>(600 * i - 1575);
        battle.anker[2] = 0.14f * RowZ(i) - 590 + (i == 2 ? 190.0f : 0.0f) + (IsTopView() ? 215.0f : 0.0f);
        // Lying flat at the table's far middle the cards of a war were seen edge-on, small and blurred:
        // away from the top view the rows come forward into the free middle of the table and lean
        // towards the player, far enough to read and clear of seat 2's stack and seat 1's name.
        battle.anker[3] += RowTilt();
        battle.anker[2] += RowForward();
        if (battlePile == Battle(i) && newPosition >= 1 && newPosition <= kWarPositions)
            WarSt().turned[i][newPosition] = 1;
        const bool spent = FamilyPileCount(i) + FamilyPileCount(Won(i)) == 0;
        for (int j = 1; j <= 54; ++j) {
            TCardSlot& s = battle.slot(j);
            const float step = 45.0f * static_cast<float>(j - 1);
            s.pos[0] = i == 1 ? -step : step;
            const bool up = WarSt().turned[i][j] || (spent && j == FamilyPileCount(Battle(i)));
            // A card turned over pivots off its middle and would lie a card's length nearer the
            // front: the face-down cards of a war are set back onto the row of the turned ones.
            s.pos[1] = up ? 0 : DownShift() * static_cast<float>(SceneEnv.cardHeight);
            // Each card a stock card's thickness above the one below it, the first clear of the
            // cloth: cards laid barely above it showed only faintly in the side view.
            s.pos[2] = 2.0f * static_cast<float>(j) + 6;
            SetVisible(i, j, up);
            s.rot[0] = up ? 0 : 180;
            s.rot[1] = 0;
            s.rot[2] = 0;
        }
    }
}

int WarCardsCollectedWars(int cards) {
    return war::WarsWorth(cards);
}

namespace {
void Comment(int kind, int weight, int code) {
    if (FamilyServices().SayComment)
        FamilyServices().SayComment(2, kind, weight, code);
}

void Decide(TGameState& gs) {
    TWarState& st = WarSt();
    if (gs.step < wsBothSeats) {
        FamilyAdvanceTurn(st.opt);
        gs.promptKind = wmAsk;
        return;
    }
    st.leader = WarLeader();
    if (FamilyServices().PlayVoice)
        FamilyServices().PlayVoice("", 0, 0);
    if (WarIsWar()) {
        if (FamilyServices().PlayEffect)
            FamilyServices().PlayEffect(32);
        if (st.comparisons - st.lastWarComment >= 2) {
            const int first = FamilyPileCount(Battle(1));
            Comment(5, first < 2 ? 40 : first < 6 ? 90 : 95, 41);
            st.lastWarComment = st.comparisons;
        }
        gs.promptKind = wmWar;
        gs.step = fsFirst;
        return;
    }
    if (FamilyPileCount(Battle(1)) > 1)
        Comment(5, (FamilyPileCount(Battle(1)) + FamilyPileCount(Battle(2))) * 3 + 40, st.leader == 2 ? 39 : 40);
    gs.promptKind = wmCollect;
    gs.step = wsCollectShow;
}

void TurnCard(TGameState& gs) {
    const int seat = gs.akspieler;
    if (FamilyPileCount(seat) + FamilyPileCount(Won(seat)) == 0) {
        gs.promptKind = wmDecide;
        gs.step = wsBothSeats;
        return;
    }
    if (!WarRefill(seat, 1))
        return;
    const int to = FamilyPileCount(Battle(seat)) + 1;
    WarTableLayout(Battle(seat), to);
    movecard(seat, FamilyPileCount(seat), Battle(seat), to, 1, kWarKind, kTurnStyle);
    ++gs.step;
    gs.promptKind = wmDecide;
}

void LayWarCards(TGameState& gs) {
    TWarState& st = WarSt();
    if (gs.step >= wsBothSeats) {
        gs.step = fsFirst;
        gs.promptKind = wmAsk;
        return;
    }
    const int seat = gs.akspieler;
    if (!WarRefill(seat, war::CardsNeededForWar(FamilyPileCount(seat), FamilyPileCount(Won(seat)))))
        return;
    WarTableLayout(0, 0);
    const int hand = FamilyPileCount(seat);
    const int base = FamilyPileCount(Battle(seat));
    for (int i = 1; i <= war::FaceDownCards(hand); ++i)
        movecard(seat, hand - i + 1, Battle(seat), base + i, 1, kWarKind, kTurnStyle, static_cast<float>(i) * 0.2f);
    ++gs.step;
    FamilyAdvanceTurn(st.opt);
}

void Collect(TGameState& gs) {
    TWarState& st = WarSt();
    const bool fought = FamilyPileCount(Battle(1)) > 1 || FamilyPileCount(Battle(2)) > 1;
    if (gs.step == wsCollectShow) {
        // Every battle card shown before the human is asked to go on.
        gs.step = wsCollectAsk;
        if (fought)
            for (int s = 1; s <= FamilyPlayers(); ++s)
                for (int j = 1; j <= FamilyPileCount(Battle(s)); ++j) {
                    SetVisible(s, j, true);
                    TCardSlot& c = TablePile(Battle(s)).slot(j);
                    c.rot[0] = 0;
                    c.pos[1] = 0;
                }
        return;
    }
    if (gs.step == wsCollectAsk) {
        if (fought) {
            st.savedSeat = gs.akspieler;
            gs.akspieler = 1;
            cg.ShowPrompt(kWarPromptGoOn);
        } else {
            gs.step = wsCollectTake;
        }
        return;
    }
    ++st.comparisons;
    ++st.battlesThisRound;
    gs.step = fsFirst;
    st.leader = WarLeader();
    TSpieler& won = TablePile(Won(st.leader));
    int to = won.anzahl;
    int moved = 0;
    for (int s = 1; s <= FamilyPlayers(); ++s) {
        const int n = FamilyPileCount(Battle(s));
        for (int j = n; j >= 1; --j) {
            movecard(Battle(s), j, Won(st.leader), ++to, 1, kWarKind, kGatherStyle, static_cast<float>(moved) * 0.03f);
            ++moved;
        }
    }
    st.collected = moved;
    for (int s = 1; s <= kMaxSeats; ++s)
        std::fill(std::begin(WarSt().turned[s]), std::end(WarSt().turned[s]), uint8_t{0});
    gs.promptKind = wmRefill;
}

void CreditCollectedWars() {
    TWarState& st = WarSt();
    if (st.leader >= 1 && st.leader <= kMaxSeats)
        st.wars[st.leader] += WarCardsCollectedWars(st.collected);
    st.collected = 0;
}

void AfterCollect(TGameState& gs) {
    // Both hands are made ready before the next battle.
    const bool first = WarRefill(1, 1);
    if (!first || !WarRefill(2, 1))
        return;
    CreditCollectedWars();
    WarTableLayout(0, 0);
    gs.promptKind = wmDecide;
}

void Play(TGameState& gs) {
    TWarState& st = WarSt();
    if (gs.step == kFamilyRoundEndStep && gs.promptKind == fmRoundOver) {
        cg.SetMenuButtonMode(2);
        war::MatchResult();
        return;
    }
    if (WarRoundOver() != 0) {
        // A war that took the last cards of a seat still counts for its winner.
        if (gs.promptKind == wmRefill)
            CreditCollectedWars();
        gs.promptKind = fmRoundOver;
        gs.step = kFamilyRoundEndStep;
        return;
    }
    switch (gs.promptKind) {
        case wmAsk:
            cg.ShowPrompt(kWarPromptTurn);
            break;
        case fmAwaitingAnswer:
            if (gs.prompt.code == kWarPromptGoOn) {
                gs.akspieler = st.savedSeat;
                gs.promptKind = wmCollect;
                gs.step = wsCollectTake;
            } else {
                gs.promptKind = wmTurnCard;
            }
            break;
        case wmTurnCard:
            TurnCard(gs);
            break;
        case wmDecide:
            Decide(gs);
            break;
        case wmWar:
            LayWarCards(gs);
            break;
        case wmCollect:
            Collect(gs);
            break;
        case wmRefill:
            AfterCollect(gs);
            break;
        default:
            gs.promptKind = wmAsk;
            break;
    }
}
}  // namespace

namespace war {
void ReadOptions() {
    TWarState& st = WarSt();
    FamilyReadOptions(st.opt, gtWar, 2);
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtWar);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    auto checked = [&](const char* name) {
        const int e = ids.Control(name);
        return e > 0 && app->GetChecked(d, e);
    };
    st.jokers = checked("jokers") ? 1 : 0;
    st.warsLimit = 0;
    if (checked("wars3"))
        st.warsLimit = 3;
    if (checked("wars6"))
        st.warsLimit = 6;
    if (checked("wars9"))
        st.warsLimit = 9;
}

void NewGame(bool newMatch) {
    TWarState& st = WarSt();
    std::memset(st.visible, 1, sizeof st.visible);
    for (int s = 0; s <= kMaxSeats; ++s)
        std::fill(std::begin(WarSt().turned[s]), std::end(WarSt().turned[s]), uint8_t{0});
    if (newMatch) {
        st.comparisons = 0;
        st.lastWarComment = -100;
        st.opt.direction = 1;
        WarSetCardOrder();
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    FamilySetPlayers(2);
    FamilyNewRoundPiles();
    for (int s = 0; s <= kMaxSeats; ++s)
        st.wars[s] = 0;
    st.leader = 0;
    st.collected = 0;
    st.shuffleCounter = 0;
    st.battlesThisRound = 0;
    st.phaseCounter = 0;
    TSpieler& stock = TablePile(kFamilyStock);
    if (st.jokers) {
        for (int suit = 1; suit <= 2; ++suit) {
            TKarte& k = stock.slot(++stock.anzahl).karte;
            k = TKarte{};
            k.rank = rkJoker;
            k.suit = static_cast<uint8_t>(suit);
        }
        ShuffleDeck(stock);
    }
    handsyncfromcards(stock);
    FamilyChooseFirstSeat(st.opt, newMatch);
}

void Prepare() {
    WarSetCardOrder();
    WarTableLayout(0, 0);
    FamilyShowTurnMarker();
}

void FrameStep(TGameState& gs) {
    TWarState& st = WarSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    for (int p = 1; p <= FamilyPlayers() + 14 && p <= kPileRecords; ++p)
        handsyncfromcards(TablePile(p));
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            if (FamilyDealStep(gs, st.opt, [](int) { return WarDeckSize() / 2; })) {
                gs.phase = phPlay;
                st.phaseCounter = 0;
                gs.step = fsFirst;
                gs.promptKind = wmAsk;
                gs.akspieler = 1;
                WarTableLayout(0, 0);
            }
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
    FamilyShowTurnMarker();
}

bool BuildPrompt(int code) {
    if (code != kWarPromptTurn)
        return false;
    TPromptRecord& q = cg.gs.prompt;
    q.takeExpected = 1;
    q.takePile = cg.gs.akspieler;
    SetQuestion({{PromptCaption("f_gofish_drawcard"), kWarPromptTurn}});
    q.code = code;
    return true;
}

void MatchResult() {
    FamilyMatchResult([](int seat) { return WarSt().wars[seat]; }, false);
}

std::string ResultText(const TGameResult& r) {
    // The result sentence ends with its full stop already in the shipped texts.
    std::string text = cg.GetResultMessage(r);
    if (text.empty() || text.back() != '.')
        text += ".";
    text += "\r\r" + Frag("f_dialog_abrechnung") + ": ";
    for (int s = 1; s <= FamilyPlayers(); ++s)
        text += "\r" + cg.PlayerName(s) + ": " + cg.ScoreText(r.scores[s], true, false) + " " +
                Frag(r.scores[s] == 1 ? "f_war_wars1" : "f_war_wars2");
    return text;
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(WarSt().opt, false);
}

std::string MatchInfoText(const TGameResult&) {
    return FamilyMatchInfoText(WarSt().opt, false);
}

std::string HighscoreEntry() {
    return FamilyHighscoreEntry(gtWar, 1, FamilyRelativeScore());
}

void Register() {
    TGameEntries& e = GameEntries(gtWar);
    // How the core's helpers treat the game.
    e.Core.HoldsXComments = true;
    e.Panel.NoPlayAtContinue = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtWar);
        rh.Figures.ScoresAreTotals = true;
        rh.Figures.ScoreFormat = [] { return 2; };
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { RandomAIMove(false); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    RegisterSavedRecord(e, WarSt, EncodeWarState, DecodeWarState);
    // A lesson plays without jokers and deals one hand at a time, so the deck it lays reaches
    // the hands its texts name.
    TTutorialGameRows& rows = TutorialGameRows(gtWar);
    rows.Figures.textLines = 20;  // its lesson texts are laid out for 20 lines
    rows.FixOptions = [] {
        WarSt().jokers = 0;
        cg.gs.dealMode = 0;
    };
    TTableHooks& t = TableHooks(gtWar);
    // How the card drawing and the seat labels show this table.
    t.LastHandPile = 3;
    t.HandsAsStacks = true;
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    TFlightHooks& flights = FlightHooks(gtWar);
    // The flights: cards are placed before they fly, the stacks take cards after their own in the
    // stock's order, and the shuffle swings wider.
    flights.PlacesCardsBeforeFlight = true;
    flights.AppendsDrawnCards = true;
    flights.KeepsStockOrder = true;
    flights.ShuffleSwing = 320;
    // The seats' won-card stacks step with the seats, the piles after them up to the seat count + 14,
    // and a lifted stock card wobbles about the other axis.
    flights.SeatTrickPilesStep = true;
    flights.StepPilesAfterSeats = 14;
    flights.UpwardWobbleAcross = true;
    // Its flights: style 3 takes the plain high arc, the high arc is stepped, a turning flight
    // lifts flat, and every landing counts a card off its source.
    flights.Style3Plain = true;
    flights.SteppedHighArc = true;
    flights.TurnFlightsLift = true;
    flights.LandingCountsDown = true;
    t.HandFaceUp = [](int) { return false; };
    // The seat on turn turns its top card, wherever in its hand the player clicks.
    t.CardSelectable = [](const TCardSlot&) { return cg.gs.phase == phPlay; };
    t.CardFaceUp = [](int pile, int index) { return WarCardVisible(pile, index); };
    t.TableLayout = [] { WarTableLayout(0, 0); };
    // A card landing in a hand lays the engine's fan out again: the hand goes back to its stack.
    t.SeatLayout = [](TSpieler& pile, bool, float) { WarLayHand(pile, pile.nummer); };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFixedSeats = true;
    e.OptionsNoLevel = true;
    e.OptionsPlayersHeight = 115;
    e.OpponentNamesPerHalf = 16;
    e.CardScale = 1.06f;
    // Won cards go to the piles from 15 on; three open cards in the middle; the piles after the
    // three hands lie flat.
    t.Layout.TrickPileBase = 15;
    t.Layout.MiddleOpenThree = true;
    t.Layout.LastBentPile = 3;
    // As a hand's cards turn, the open ones rise and turn up beyond the first, the hidden ones sink
    // and turn over.
    t.Layout.PileCardPlace = [](int pile, int j, int kind) {
        if (kind != 6)
            return;
        TCardSlot& s = spi(-pile).slot(j);
        static_cast<TPlacement&>(s) = spi(pile).slot(j);
        if (WarCardVisible(pile, j)) {
            if (j > 1) {
                s.pos[1] += 500;
                s.pos[2] += 240;
                s.rot[0] += 95;
            }
        } else {
            s.pos[1] -= 500;
            s.pos[2] += 200;
            s.rot[0] += 180;
        }
        s.kipp = 0;
    };
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintWonStacksAside = true;
}
}  // namespace war
