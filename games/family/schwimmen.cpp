// Schwimmen's rules and flow and its table hooks.
#include "games/family/schwimmen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/recordio.h"
#include "core/results.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "table/glu.h"

namespace {
std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, "", "", "") : std::string();
}
void Log(const std::string& text) {
    ControllerLog("Schwimmen: " + text);
}
void Say(const std::string& text, int seat, int code) {
    if (FamilyServices().PlayVoice)
        FamilyServices().PlayVoice(text, seat, code);
}
// A mood comment: kind 0, the emotion drawn from the codes a..b.
void Comment(int seat, int mood, int a, int b) {
    if (FamilyServices().SayMoodComment)
        FamilyServices().SayMoodComment(seat, 0, mood, a, b);
}

// Moves cards of the table: each (pile, position) onto pile `to` from position `at` up; the cards
// left in each source pile close up. Counts change as the flights land.
void MoveCards(const std::vector<std::pair<int, int>>& cards, int to, int at, float delay = 0) {
    std::vector<int> sources;
    for (const auto& c : cards)
        if (std::find(sources.begin(), sources.end(), c.first) == sources.end())
            sources.push_back(c.first);
    int k = 0;
    for (const auto& c : cards) {
        movecard(c.first, c.second, to, at + k, 1, 2, 14, delay + 0.05f * static_cast<float>(k));
        ++k;
    }
    for (int pile : sources) {
        int kept = 0;
        for (int i = 1; i <= FamilyPileCount(pile); ++i) {
            const bool leaves = std::any_of(cards.begin(), cards.end(), [&](const std::pair<int, int>& c) {
                return c.first == pile && c.second == i;
            });
            if (leaves)
                continue;
            ++kept;
            if (kept != i)
                movecard(pile, i, pile, kept, 0, 2, 14);
        }
    }
}
// The top n cards of a pile, the top first.
std::vector<std::pair<int, int>> TopCards(int pile, int n) {
    std::vector<std::pair<int, int>> v;
    for (int i = FamilyPileCount(pile); i >= 1 && static_cast<int>(v.size()) < n; --i)
        v.push_back({pile, i});
    return v;
}
std::vector<std::pair<int, int>> WholePile(int pile) {
    std::vector<std::pair<int, int>> v;
    for (int i = 1; i <= FamilyPileCount(pile); ++i)
        v.push_back({pile, i});
    return v;
}
}  // namespace

TSchwimmenState& SchwimmenSt() {
    static TSchwimmenState s;
    return s;
}

namespace {
void WriteSchwimmenState(TRecordWriter& w, const TSchwimmenState& s) {
    WriteFamilyOptions(w, s.opt);
    w.I32(s.kartengeber);
    for (uint8_t v : {s.positiv, s.pasch, s.alleTauschen}) w.U8(v);
    w.I32(s.dealer);
    w.I32(s.passes);
    w.U8(s.knocked);
    for (int32_t v : {s.sinceKnock, s.knocker, s.laidPos, s.takePos, s.phaseCounter, s.turnsThisRound}) w.I32(v);
    for (const auto& seat : s.plans)
        for (int32_t v : seat) w.I32(v);
    w.Text(s.resultText, kSwimResultTextBytes);
}

void ReadSchwimmenState(TRecordReader& r, TSchwimmenState& s) {
    ReadFamilyOptions(r, s.opt);
    s.kartengeber = r.I32();
    r.Range(s.kartengeber, 1, kMaxSeats + 1, "dealer entry");
    for (uint8_t* v : {&s.positiv, &s.pasch, &s.alleTauschen}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "option switch");
    }
    s.dealer = r.I32();
    r.Range(s.dealer, 0, kMaxSeats, "dealer");
    s.passes = r.I32();
    r.Range(s.passes, 0, 1000, "passes");
    s.knocked = r.U8();
    r.Range(s.knocked, 0, 1, "knocked");
    for (int32_t* v : {&s.sinceKnock, &s.knocker, &s.laidPos, &s.takePos, &s.phaseCounter, &s.turnsThisRound})
        *v = r.I32();
    r.Range(s.sinceKnock, 0, 1000, "turns since the knock");
    r.Range(s.knocker, 0, kMaxSeats, "knocker");
    r.Range(s.laidPos, 0, 4, "middle place given");
    r.Range(s.takePos, 0, 4, "middle place taken");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.turnsThisRound, 0, INT32_MAX, "turns");
    for (auto& seat : s.plans)
        for (int32_t& v : seat) {
            v = r.I32();
            r.Range(v, -1000000, 1000000, "plan value");
        }
    s.resultText = r.Text(kSwimResultTextBytes);
}
}  // namespace

size_t SchwimmenStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteSchwimmenState(w, TSchwimmenState()); });
    return n;
}

std::vector<uint8_t> EncodeSchwimmenState(const TSchwimmenState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteSchwimmenState(w, s); });
}

bool DecodeSchwimmenState(const std::vector<uint8_t>& bytes, TSchwimmenState& out, std::string& why) {
    return ReadStateRecord(bytes, SchwimmenStateBytes(), "Schwimmen", ReadSchwimmenState, out, why);
}

// --- Values -----------------------------------------------------------------------------------------
int SchwimmenCardValue(TKarte c) {
    return schwimmen::CardValue(c);
}

int SchwimmenHandValue(const TSwimHand& h, bool pasch) {
    return schwimmen::HandValue(h, pasch);
}

TSwimHand SchwimmenPileHand(int pile) {
    TSwimHand h{};
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= 3 && i <= p.anzahl; ++i)
        h[static_cast<size_t>(i - 1)] = p.slot(i).karte;
    return h;
}

int SchwimmenPileValue(int pile) {
    return SchwimmenHandValue(SchwimmenPileHand(pile), SchwimmenSt().pasch != 0);
}

std::string SchwimmenValueText(int value) {
    return schwimmen::ValueText(value);
}

void SchwimmenSortKeys() {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = 500 - 100 * suit + rank;
}

void SchwimmenBuildDeck() {
    TSpieler& stock = TablePile(kSwimStock);
    const THand deck = schwimmen::Deck();
    stock.hand = deck;
    handsynctocards(stock);
    stock.anzahl = deck.anz;
    ShuffleDeck(stock);
    handsyncfromcards(stock);
}

int SchwimmenDealerSeat(int entry, int players) {
    // A dealer entry beyond the player count (a preset or state file made for more seats) counts
    // as random: it must never put a seat on turn that does not play.
    return schwimmen::DealerSeat(entry, players);
}

int SchwimmenDealerEntry(int entry, int players, bool down) {
    return schwimmen::DealerEntry(entry, players, down);
}

std::string SchwimmenResultText(const int values[7], int n, bool positive, int points[7]) {
    const int target = schwimmen::RoundPoints(values, n, positive, points);
    std::vector<int> seats;
    for (int s = 1; s <= n; ++s)
        if (points[s] != 0)
            seats.push_back(s);
    std::string names;
    for (size_t i = 0; i < seats.size(); ++i) {
        if (i > 0)
            names += i + 1 == seats.size() ? " und " : ", ";
        names += cg.PlayerName(seats[i]);
    }
    const bool several = seats.size() > 1;
    std::string verb;
    if (positive)
        verb = several ? " gewinnen mit " : Frag("f_dialog_gewinntmit");
    else
        verb = several ? " verlieren mit " : " verliert mit ";
    return names + verb + SchwimmenValueText(target) + " Augen.";
}

// --- Flow -------------------------------------------------------------------------------------------
namespace {

void NextSeat() {
    FamilyAdvanceTurn(SchwimmenSt().opt);
}

// After a knock, the first other seat (not the knocker nor the seat after him) with a poor hand
// sighs.
void KnockComment(int knocker) {
    const int n = FamilyPlayers();
    const int after = knocker % n + 1;
    for (int s = 1; s <= n; ++s) {
        if (s == knocker || s == after || s == 1)
            continue;
        const int v = SchwimmenPileValue(s);
        if (v <= 120)
            return Comment(s, 90, -1, -3);
        if (v <= 200)
            return Comment(s, 80, -1, -2);
        if (v <= 210)
            return Comment(s, 60, -1, -1);
    }
}

void Awaited(TGameState& gs) {
    gs.move.kind = mkNone;
    gs.promptKind = fmAwaitingAnswer;
    gs.promptState = psAwaiting;
    cg.ShowActionPanel(false, false);
}

void StartTurn(TGameState& gs) {
    TSchwimmenState& st = SchwimmenSt();
    const int n = FamilyPlayers();
    int values[schwimmen::kMaxSeats + 1] = {};
    for (int s = 1; s <= n; ++s)
        values[s] = SchwimmenPileValue(s);
    int knackSeat = 0;
    const schwimmen::TNext next = schwimmen::NextStep(values, n, st.knocked != 0, st.sinceKnock, st.passes, knackSeat);
    if (next == schwimmen::snKnack) {
        gs.akspieler = knackSeat;
        gs.step = kSwimKnack;
        return;
    }
    if (next == schwimmen::snShowdown) {
        gs.step = kSwimShowdown;
        return;
    }
    if (next == schwimmen::snRenewMiddle) {
        MoveCards(WholePile(kSwimMiddle), kSwimDiscards, FamilyPileCount(kSwimDiscards) + 1);
        st.passes = 0;
        gs.step = swsNewMiddle;
        return;
    }
    if (st.knocked) {
        ++st.sinceKnock;
        st.passes = 0;
    }
    ++st.turnsThisRound;
    gs.step = swsTurnAsked;
    cg.ShowPrompt(st.alleTauschen ? swPromptTurnAll : swPromptTurn);
}

void TurnAnswer(TGameState& gs) {
    TSchwimmenState& st = SchwimmenSt();
    const int seat = gs.akspieler;
    const TMoveRecord m = gs.move;
    if (m.kind == mkPlayCard && m.b >= 1 && m.b <= FamilyPileCount(seat)) {
        st.passes = 0;
        MoveCards({{seat, m.b}}, kSwimMiddle, FamilyPileCount(kSwimMiddle) + 1);
        st.laidPos = FamilyPileCount(kSwimMiddle) + 1;
        gs.step = swsCardLaid;
        return;
    }
    if (m.kind == mkAnswer && AnswerOffered(m.b)) {
        if (m.b == swAnswerPass) {
            ++st.passes;
            Say("Schiebt", seat, 12);
            st.laidPos = 0;
            NextSeat();
            gs.step = fsFirst;
            return;
        }
        if (m.b == swAnswerKnock && schwimmen::MayKnock(st.knocked != 0)) {
            st.knocked = 1;
            st.knocker = seat;
            Say("Klopft", seat, 11);
            st.laidPos = 0;
            KnockComment(seat);
            NextSeat();
            st.passes = 0;
            gs.step = fsFirst;
            return;
        }
        if (m.b == swAnswerAll && st.alleTauschen) {
            Say("Alle", seat, 0);
            MoveCards(WholePile(kSwimMiddle), kSwimAside, 1);
            MoveCards(WholePile(seat), kSwimMiddle, 1, 0.2f);
            st.passes = 0;
            gs.step = swsAllTaken;
            return;
        }
    }
    Log("Zug verworfen: " + std::to_string(m.kind) + "/" + std::to_string(m.b) + " von Spieler " +
        std::to_string(seat));
    Awaited(gs);
}

void TakeAnswer(TGameState& gs) {
    TSchwimmenState& st = SchwimmenSt();
    const int seat = gs.akspieler;
    const TMoveRecord m = gs.move;
    const int p = m.kind == mkTakeCard && m.a == kSwimMiddle ? m.b : 0;
    if (p < 1 || p > FamilyPileCount(kSwimMiddle)) {
        Log("Karte " + std::to_string(m.b) + " liegt nicht in der Mitte");
        return Awaited(gs);
    }
    MoveCards({{kSwimMiddle, p}}, seat, FamilyPileCount(seat) + 1);
    if (p < st.laidPos)
        --st.laidPos;
    else if (p == st.laidPos)
        st.laidPos = 0;
    NextSeat();
    gs.step = fsFirst;
}

void Showdown(TGameState& gs) {
    const int n = FamilyPlayers();
    for (int s = 2; s <= n; ++s) {
        float anchor[6];
        GetSeatAnchor(s, anchor);
        StartPileShift(anchor, s, 200.0f);
    }
    for (int s = 1; s <= n; ++s)
        Say(SchwimmenValueText(SchwimmenPileValue(s)) + " Punkte", s, 0);
    gs.step = kSwimResult;
}

void Play(TGameState& gs) {
    TSchwimmenState& st = SchwimmenSt();
    switch (gs.step) {
        case fsFirst:
            StartTurn(gs);
            break;
        case swsTurnAsked:
            TurnAnswer(gs);
            break;
        case swsCardLaid:
            gs.step = swsTakeAsked;
            st.takePos = 0;
            cg.ShowPrompt(swPromptTake);
            break;
        case swsTakeAsked:
            TakeAnswer(gs);
            break;
        case swsAllTaken:
            MoveCards(WholePile(kSwimAside), gs.akspieler, 1);
            NextSeat();
            gs.step = fsFirst;
            break;
        case swsNewMiddle:
            MoveCards(TopCards(kSwimStock, 3), kSwimMiddle, 1);
            gs.step = swsStockOnDiscards;
            break;
        // The discarded middles go under the stock: the stock is laid onto them and the whole pile
        // back, each time from the bottom card up, so the stock keeps its order and its own cards
        // come up first. (Moved top card first, both moves turned the stock over twice and put the
        // middle just discarded back on top: the next renewal brought it back, and a round whose
        // seats all passed showed the same two middles for ever.)
        case swsStockOnDiscards:
            MoveCards(WholePile(kSwimStock), kSwimDiscards, FamilyPileCount(kSwimDiscards) + 1);
            gs.step = swsDiscardsToStock;
            break;
        case swsDiscardsToStock:
            MoveCards(WholePile(kSwimDiscards), kSwimStock, FamilyPileCount(kSwimStock) + 1);
            gs.step = fsFirst;
            break;
        case kSwimKnack:
            Say("Knack", gs.akspieler, 1);
            gs.step = kSwimShowdown;
            break;
        case kSwimShowdown:
            Showdown(gs);
            break;
        case kSwimResult:
            cg.SetMenuButtonMode(2);
            schwimmen::MatchResult();
            break;
        default:
            gs.step = fsFirst;
            break;
    }
}
}  // namespace

namespace {
// The four open cards in the middle: x of cards 1 to 4.
constexpr float kOpenCardX[4] = {-310, -80, 150, 370};

// Schwimmen's table: the stock nearer, the play pile to the left, four open cards in the middle.
// Anchors: x, y, z (larger: nearer the player) and three angles.
void FillTableLayout(TTableHooks& t) {
    t.Layout.StockNearer = 80;
    t.Layout.SeatArc.angleA = 0.91f;
    t.Layout.SeatArc.angleB = 16.65f;
    t.Layout.PlayPilePlace = [](TSpieler& p) {
        p.anker[0] -= 240;
        p.anker[2] += 90;
    };
    t.Layout.MiddlePlace = [](TSpieler& p) {
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[2] = kSchwimmenMiddleZ;
            s.rot[0] = s.rot[1] = 0;
            s.rot[2] = static_cast<float>(Random(20) - 10);
            if (i <= 4) {
                s.pos[0] = kOpenCardX[i - 1];
                s.pos[1] = static_cast<float>(i % 2 == 1 ? Random(20) - 10 : -10 - Random(20));
            }
        }
    };
}
}  // namespace

namespace schwimmen {
void ReadOptions() {
    TSchwimmenState& st = SchwimmenSt();
    FamilyReadOptions(st.opt, gtSchwimmen, 0);
    st.opt.direction = 1;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtSchwimmen);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    auto position = [&](const char* name) {
        const int l = ids.Control(name);
        return l > 0 ? app->GetTopIndex(d, l) : 0;
    };
    auto checked = [&](const char* name, uint8_t& field) {
        if (const int e = ids.Control(name); e > 0)
            field = app->GetChecked(d, e) ? 1 : 0;
    };
    if (const int p = position("dealer"); p >= 1)
        st.kartengeber = p;
    if (const int p = position("scoring"); p >= 1)
        st.positiv = p == 1 ? 1 : 0;
    checked("pasch", st.pasch);
    checked("swapAll", st.alleTauschen);
}

void OptionsDialogSetup(int changed, bool down) {
    TQLXApplication* app = QLXApp();
    const int d = GameDialogs(gtSchwimmen).optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int dealer = GameDialogs(gtSchwimmen).Control("dealer");
    const int players = GameDialogs(gtSchwimmen).playerCountList;
    if (dealer <= 0 || players <= 0 || (changed != 0 && changed != dealer && changed != players))
        return;
    const int n = FamilyClampPlayers(app->GetTopIndex(d, players) + 1);
    const int entry = app->GetTopIndex(d, dealer);
    const int kept = SchwimmenDealerEntry(entry, n, down);
    if (kept != entry)
        app->SetTopIndex(d, dealer, kept);
}

void NewGame(bool newMatch) {
    TSchwimmenState& st = SchwimmenSt();
    TGameState& gs = cg.gs;
    if (newMatch) {
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    FamilySetPlayers(FamilyClampPlayers(SeatCount));
    FamilyNewRoundPiles();
    SchwimmenSortKeys();
    SchwimmenBuildDeck();
    st.passes = 0;
    st.knocked = 0;
    st.knocker = 0;
    st.sinceKnock = 0;
    st.laidPos = 0;
    st.turnsThisRound = 0;
    gs.step = fsFirst;
    gs.phase = phStart;
    gs.stepCounter = 0;
    if (newMatch)
        st.dealer = SchwimmenDealerSeat(st.kartengeber, FamilyPlayers());
    else
        st.dealer = FamilyValidSeat(st.dealer) ? st.dealer % FamilyPlayers() + 1 : 1;
    gs.startSeat = st.dealer;
    gs.dealer = st.dealer;
    gs.akspieler = st.dealer;
}

void Prepare() {
    SchwimmenSortKeys();
    ShowTurnMarker();
}

void ShowTurnMarker() {
    FamilyShowTurnMarker();
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    if (td <= 0)
        return;
    const TSchwimmenState& st = SchwimmenSt();
    const bool playing = cg.gs.phase == phPlay && cg.gs.step != kSwimResult;
    const int shown = !playing ? 0 : st.knocked ? 1 : std::min(st.passes, 8);
    for (int i = 1; i <= 8; ++i) {
        const int e = ids.panelCounters[i];
        if (i <= shown) {
            ctlui::SetImage(td, e, st.knocked ? ids.knockPicture : ids.passPicture);
            // Two by two at the table's left edge, beside the stock and below the left seat's
            // hand: clear of the middle cards and of the hint panel.
            ctlui::Place(td, e, 100 - 45 * ((i - 1) % 2), 290 + 45 * ((i - 1) / 2), 40, 40);
        }
        ctlui::SetVisible(td, e, i <= shown);
    }
}

void FrameStep(TGameState& gs) {
    TSchwimmenState& st = SchwimmenSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    for (int p = 1; p <= kSwimAside; ++p)
        handsyncfromcards(TablePile(p));
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            if (FamilyDealStep(gs, st.opt, [](int) { return 3; }))
                gs.phase = swpDealt;
            break;
        case swpDealt:
            // Every hand has landed: the dealer keeps his hand or takes a second one.
            gs.akspieler = st.dealer;
            gs.phase = swpDealerChoice;
            gs.step = fsFirst;
            cg.ShowPrompt(swPromptDealer);
            break;
        case swpDealerChoice:
            if (gs.move.kind == mkAnswer && gs.move.b == swAnswerNewHand) {
                MoveCards(WholePile(st.dealer), kSwimMiddle, 1);
                MoveCards(TopCards(kSwimStock, 3), st.dealer, 1, 0.3f);
            } else {
                MoveCards(TopCards(kSwimStock, 3), kSwimMiddle, 1);
            }
            gs.akspieler = st.dealer;
            NextSeat();
            gs.step = fsFirst;
            gs.phase = phPlay;
            st.phaseCounter = 0;
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
    if (MenuButtonMode != 0)
        ShowTurnMarker();
}

bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    const TSchwimmenState& st = SchwimmenSt();
    switch (code) {
        case swPromptDealer:
            q.takeExpected = 0;
            q.playExpected = 0;
            SetQuestion({{"!Neue Karten", swAnswerNewHand}, {"!Behalten", swAnswerKeep}});
            q.code = code;
            return true;
        case swPromptTurn:
        case swPromptTurnAll:
            q.takeExpected = 0;
            q.playExpected = 1;
            if (code == swPromptTurnAll)
                SetQuestion(
                    {{"!Schieben", swAnswerPass}, {"!Klopfen", swAnswerKnock}, {"!Alle tauschen", swAnswerAll}});
            else
                SetQuestion({{"!Schieben", swAnswerPass}, {"!Klopfen", swAnswerKnock}});
            // Once someone has knocked nobody knocks again.
            if (!schwimmen::MayKnock(st.knocked != 0))
                RemoveAnswer(2);
            q.code = swPromptTurn;
            return true;
        case swPromptTake:
            q.takeExpected = 1;
            q.playExpected = 0;
            q.takePile = kSwimMiddle;
            q.code = code;
            return true;
        default:
            return false;
    }
}

void MatchResult() {
    const TSchwimmenState& st = SchwimmenSt();
    const int n = FamilyPlayers();
    int values[7] = {}, points[7] = {};
    for (int s = 1; s <= n; ++s)
        values[s] = SchwimmenPileValue(s);
    SchwimmenSt().resultText = SchwimmenResultText(values, n, st.positiv != 0, points);
    TGameResult r;
    int best = 0;
    for (int s = 1; s <= n; ++s) {
        r.scores[s] = points[s];
        if (best == 0 && points[s] != 0)
            best = s;
    }
    r.winner = best;
    r.kind = 0;
    const int shown = schwimmen::RoundPoints(values, n, st.positiv != 0, points);
    r.rowText = SchwimmenValueText(shown) + " Augen";
    r.message = SchwimmenSt().resultText;
    cg.ShowRoundResults(r, false);
}

std::string ResultText(const TGameResult& r) {
    return r.message.empty() ? SchwimmenSt().resultText : r.message;
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(SchwimmenSt().opt, SchwimmenSt().positiv == 0);
}

std::string MatchInfoText(const TGameResult&) {
    const TSchwimmenState& st = SchwimmenSt();
    int m = st.positiv ? cg.gs.totals[1] : -cg.gs.totals[1];
    for (int s = 2; s <= FamilyPlayers(); ++s)
        m = std::max(m, st.positiv ? cg.gs.totals[s] : -cg.gs.totals[s]);
    const std::string rounds = st.opt.roundLimit >= kFamilyNoLimit ? "unbegrenzt" : std::to_string(st.opt.roundLimit);
    const std::string points = st.opt.pointsLimit <= 0 ? "unbegrenzt" : std::to_string(st.opt.pointsLimit);
    return std::to_string(cg.gs.roundCounter) + " von " + rounds + " Runden gespielt, " + std::to_string(m) + " von " +
           points + " max. Punkten erreicht";
}

std::string HighscoreEntry() {
    const int place = InsertHighscore(gtSchwimmen, cg.gs.roundCounter < 11 ? 1 : 2, cg.gs.totals[1], false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

void Register() {
    TGameEntries& e = GameEntries(gtSchwimmen);
    // Where the answer panel stands and how it lays the answers out.
    e.Panel.AnswerColumn = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtSchwimmen);
        rh.Figures.MatchScoreRow = true;
    }
    RegisterSavedRecord(e, SchwimmenSt, EncodeSchwimmenState, DecodeSchwimmenState);
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { SchwimmenAIMove(); };
    e.OnMove = [](int kind, int a, int b) { SchwimmenOnMove(kind, a, b); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TTableHooks& t = TableHooks(gtSchwimmen);
    // How the card drawing and the seat labels show this table.
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    // The hands fill the window's lower edge and a chosen card rises towards the middle cards: the
    // own name stands in the band between the two.
    t.OwnNameHeight = 0.79f;
    TFlightHooks& flights = FlightHooks(gtSchwimmen);
    // The flights: a short deck, cards played to the middle placed by the seat; a landing on or
    // from pile 15 sounds only on its places 1, 4 and 5.
    flights.RanksUpToEight = true;
    flights.PlacesMiddleCards = true;
    // The late exchange's flights go straight; the flights from pile 16 take the common way, the
    // stock's swing out in phase 4, those to a fourth place swing in.
    flights.LateExchange = [] { return cg.gs.phase == 4 && cg.gs.table.subState == 4; };
    flights.Pile16CommonWay = true;
    flights.StockSwingInPhase4 = true;
    flights.FourthPlaceSwingsIn = true;
    flights.LandingSound = [](int from, int to, int toIndex) {
        return !(from == 15 || to == 15) || toIndex == 1 || toIndex == 4 || toIndex == 5;
    };
    t.HandFaceUp = [](int seat) { return seat != 1 && cg.gs.step == kSwimResult; };
    t.CardSelectable = [](const TCardSlot&) { return true; };
    t.MoveAllowed = [](TKarte, int, int) { return true; };
    t.SeatLayout = [](TSpieler& pile, bool, float) { FamilyLessonSeatLayout(pile); };
    FillTableLayout(t);
    // A lesson plays at two seats, the player deals (and so chooses his hand first), all three
    // cards may be exchanged, three of a rank count by their suit; seat 2 moves as the lesson script
    // says.
    TutorialGameRows(gtSchwimmen).FixOptions = [] {
        TutorialFixSeats(2);
        TSchwimmenState& st = SchwimmenSt();
        st.kartengeber = 2;
        st.positiv = 1;
        st.pasch = 0;
        st.alleTauschen = 1;
        cg.gs.dealMode = 0;
    };
    // What the shell and the network table read of the game: its figures and hooks.
    e.LongPauseFactor = 0.5;
    e.CardScale = 0.99f;
    e.OptionsChanged = [](int element, bool backwards) { OptionsDialogSetup(element, backwards); };
    e.OptionsOpened = [] { OptionsDialogSetup(0, false); };
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintOtherHandsAside = true;
}
}  // namespace schwimmen
