// Hearts' rules and flow and its table hooks. Each call of the frame step does one step; the
// controller calls it again only when no prompt waits and no card is in flight.
#include "games/family/hearts.h"

#include <algorithm>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/randommove.h"
#include "core/recordio.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "games/family/hearts_rulebook.h"
#include "platform/encoding.h"
#include "table/glu.h"

namespace {
std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}
void Log(const std::string& text) {
    ControllerLog("Hearts: " + text);
}
void Effect(int effect) {
    if (FamilyServices().PlayEffect)
        FamilyServices().PlayEffect(effect);
}
int TrickPile(int seat) {
    return seat + 6;
}
using hearts::IsQueenOfSpades;
THand PileHand(int pile) {
    THand h;
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i) {
        TKarte c = p.slot(i).karte;
        c.hi = static_cast<uint16_t>(i);
        handaddk(h, c);
    }
    return h;
}
// The last prompt the step showed, shown again after an answer it cannot use.
void Show(int code) {
    HeartsSt().lastPrompt = code;
    cg.ShowPrompt(code);
    if (code == kHeartsPromptPass)
        HeartsUpdatePassPrompt();
}
bool PassPromptOpen() {
    const TPromptRecord& q = cg.gs.prompt;
    return cg.gs.phase == phPlay && cg.gs.promptKind == kPromptKindShown &&
           (q.code == kHeartsPassLeft || q.code == kHeartsPassRight || q.code == kHeartsPassAcross);
}
}  // namespace

THeartsState& HeartsSt() {
    static THeartsState s;
    return s;
}

namespace {
void WriteHeartsState(TRecordWriter& w, const THeartsState& s) {
    WriteFamilyOptions(w, s.opt);
    w.I32(s.schieberichtung);
    for (const THand* h : {&s.schiebehand, &s.waehlhand, &s.zughand, &s.herzstich}) w.Hand(*h);
    w.I32(s.herzstichpos);
    w.I32(s.stichsieger);
    w.I32(s.stichzahl);
    w.U8(s.sonneoption);
    w.U8(s.herzgebrochen);
    for (int32_t v : {s.sonnespieler, s.durchmarschspieler, s.phaseCounter, s.passer, s.lastPrompt}) w.I32(v);
    w.Str(s.passHint, 255);
}

void ReadHeartsState(TRecordReader& r, THeartsState& s) {
    ReadFamilyOptions(r, s.opt);
    s.schieberichtung = r.I32();
    r.Range(s.schieberichtung, -1, 2, "pass direction");
    for (THand* h : {&s.schiebehand, &s.waehlhand, &s.zughand, &s.herzstich}) r.Hand(*h);
    s.herzstichpos = r.I32();
    r.Range(s.herzstichpos, 1, kHeartsSeats + 1, "trick place");
    s.stichsieger = r.I32();
    r.Range(s.stichsieger, 0, kHeartsSeats, "trick winner");
    s.stichzahl = r.I32();
    r.Range(s.stichzahl, 0, kHandSize, "trick count");
    s.sonneoption = r.U8();
    r.Range(s.sonneoption, 0, 1, "Sonne option");
    s.herzgebrochen = r.U8();
    r.Range(s.herzgebrochen, 0, 1, "hearts broken");
    for (int32_t* v : {&s.sonnespieler, &s.durchmarschspieler, &s.phaseCounter, &s.passer, &s.lastPrompt}) *v = r.I32();
    r.Range(s.sonnespieler, 0, kHeartsSeats, "Sonne seat");
    r.Range(s.durchmarschspieler, 0, kHeartsSeats, "Durchmarsch seat");
    r.Range(s.phaseCounter, 0, INT32_MAX, "phase counter");
    r.Range(s.passer, 0, kHeartsSeats, "passing seat");
    r.Range(s.lastPrompt, 0, 32767, "last prompt");
    s.passHint = r.Str(255);
}
}  // namespace

size_t HeartsStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteHeartsState(w, THeartsState()); });
    return n;
}

std::vector<uint8_t> EncodeHeartsState(const THeartsState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteHeartsState(w, s); });
}

bool DecodeHeartsState(const std::vector<uint8_t>& bytes, THeartsState& out, std::string& why) {
    return ReadStateRecord(bytes, HeartsStateBytes(), "Hearts", ReadHeartsState, out, why);
}

void HeartsFillOrderTables() {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank) {
            CardOrderTable.at(suit, rank) = hearts::OrderValue(suit, rank);
            CardOrderTable2.at(suit, rank) = hearts::OrderValue2(suit, rank);
        }
}

int HeartsCardPoints(TKarte c) {
    return hearts::CardPoints(c);
}

int HeartsPilePoints(int pile) {
    int n = 0;
    for (int i = 1; i <= FamilyPileCount(pile); ++i)
        n += HeartsCardPoints(TablePile(pile).slot(i).karte);
    return n;
}

bool HeartsFollows(TKarte card, TKarte led) {
    return hearts::Follows(card, led, HeartsSt().zughand);
}

THand HeartsLegalFrom(const THand& hand, TKarte led, bool broken) {
    // A seat still holding a full hand plays to the round's first trick.
    return hearts::LegalCards(hand, led, broken, hand.anz == hearts::kHandCards);
}

TKarte HeartsLedCard() {
    const THand& t = HeartsSt().herzstich;
    return t.anz > 0 ? t.k(1) : TKarte{};
}

void HeartsLegalCards(int seat, int position, THand& out) {
    const THeartsState& st = HeartsSt();
    if (seat == 0)
        seat = cg.gs.akspieler;
    if (position == 0)
        position = st.herzstichpos;
    handclear(out);
    if (seat < 1 || seat > kHeartsSeats)
        return;
    const THand hand = PileHand(seat);
    if (cg.gs.promptKind == htPass && cg.gs.phase == phPlay) {
        out = hand;
        return;
    }
    out = HeartsLegalFrom(hand, position == 1 ? TKarte{} : HeartsLedCard(), st.herzgebrochen != 0);
}

int HeartsTrickWinner() {
    return hearts::TrickWinner(HeartsSt().herzstich);
}

int HeartsPassReceiver(int seat) {
    return hearts::PassReceiver(seat, HeartsSt().schieberichtung);
}

namespace {
// What each seat has taken: its trick pile and, once the round is over, the point cards laid
// out in its hand place.
hearts::TTaken TakenOnTable() {
    hearts::TTaken t;
    for (int s = 1; s <= kHeartsSeats; ++s) {
        t.cards[s] = FamilyPileCount(s) + FamilyPileCount(TrickPile(s));
        t.points[s] = HeartsPilePoints(s) + HeartsPilePoints(TrickPile(s));
    }
    return t;
}
}  // namespace

int HeartsSonneSeat() {
    return hearts::SonneSeat(TakenOnTable(), HeartsSt().sonneoption != 0);
}

int HeartsDurchmarschSeat() {
    return hearts::DurchmarschSeat(TakenOnTable(), HeartsSt().sonneoption != 0);
}

int HeartsRoundScore(int seat) {
    return hearts::RoundScore(TakenOnTable(), HeartsSt().sonneoption != 0, seat);
}

std::string HeartsScoreText(int seat) {
    const THeartsState& st = HeartsSt();
    if (seat == st.durchmarschspieler && seat != 0)
        return Frag("f_hearts_durchmarsch");
    if (seat == st.sonnespieler && seat != 0)
        return Frag("f_hearts_sonne");
    return std::to_string(HeartsRoundScore(seat)) + Frag("f_dialog_punkte");
}

THand HeartsCollectSelected() {
    THand h;
    const TSpieler& p = TablePile(1);
    for (int i = 1; i <= p.anzahl; ++i) {
        const TCardSlot& s = p.slot(i);
        const bool raised = s.bewegt && s.animart == 1 && s.hubphase != 1;
        if (raised) {
            TKarte c = s.karte;
            c.hi = static_cast<uint16_t>(i);
            handaddk(h, c);
        }
    }
    return h;
}

void HeartsUpdatePassPrompt() {
    THeartsState& st = HeartsSt();
    if (cg.gs.akspieler != 1)
        return;
    st.schiebehand = HeartsCollectSelected();
    st.passHint = st.schiebehand.anz == 3 ? std::string() : Frag("f_hearts_3waehlen").substr(0, 80);
    if (!PassPromptOpen() || cg.SeatKind(1) != skLocal)
        return;
    // The pass button answers only with three cards chosen; until then the heading says so.
    TPromptRecord& q = cg.gs.prompt;
    const TShellDialogIds& ids = ShellDialogIds();
    for (int i = 1; i <= q.answerCount; ++i)
        if (q.codes[i] == kHeartsPassAcross)
            ctlui::SetEnabled(ids.actionPanel, AnswerButton(q.answerCount, i), st.passHint.empty());
    q.texts[0] = st.passHint.empty() ? std::string() : "!" + st.passHint;
    if (ids.heading > 0) {
        ctlui::SetText(ids.actionPanel, ids.heading, st.passHint);
        ctlui::SetVisible(ids.actionPanel, ids.heading, !st.passHint.empty());
    }
}

void HeartsCopyPassSelection() {
    if (cg.gs.akspieler != 1 || !PassPromptOpen())
        return;
    THeartsState& st = HeartsSt();
    st.schiebehand = HeartsCollectSelected();
    cg.gs.prompt.moveCards = st.schiebehand;
}

bool HeartsRoundMod4Is(int n) {
    return cg.gs.roundCounter % 4 == n;
}

// --- Flow -------------------------------------------------------------------------------------------
namespace {
// A pass set the seat on turn may give: three different cards of its hand, each with its place.
bool ValidPass(const THand& set, int seat) {
    if (set.anz != 3)
        return false;
    for (int k = 1; k <= 3; ++k) {
        const int i = set.k(k).hi;
        if (i < 1 || i > FamilyPileCount(seat) || !ksame(TablePile(seat).slot(i).karte, set.k(k)))
            return false;
        for (int j = 1; j < k; ++j)
            if (set.k(j).hi == i)
                return false;
    }
    return true;
}

int HolderOfTwoOfClubs() {
    THand hands[kHeartsSeats + 1];
    for (int s = 1; s <= kHeartsSeats; ++s)
        hands[s] = PileHand(s);
    const int s = hearts::FirstLeader(hands);
    return s != 0 ? s : cg.gs.akspieler;
}

void Answered(TGameState& gs) {
    THeartsState& st = HeartsSt();
    const TMoveRecord m = gs.move;
    gs.move.kind = mkNone;
    const int seat = gs.akspieler;
    const int code = gs.prompt.code;
    const bool passing = code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross;
    if (m.kind == mkAnswer && passing &&
        (m.b == kHeartsPassLeft || m.b == kHeartsPassRight || m.b == kHeartsPassAcross)) {
        THand set = gs.prompt.moveCards;
        if (!ValidPass(set, seat))
            set = seat == 1 ? HeartsCollectSelected() : THand();
        handclear(gs.prompt.moveCards);
        if (!ValidPass(set, seat)) {
            Log("Schieben verworfen: " + std::to_string(set.anz) + " Karten von Spieler " + std::to_string(seat));
            Show(kHeartsPromptPass);
            return;
        }
        st.schiebehand = set;
        gs.selhand = set;
        const bool moved = amove(seat, 0, kHeartsMiddle, 0, 3, amtLayOut);
        handclear(gs.selhand);
        if (!moved) {
            Show(kHeartsPromptPass);
            return;
        }
        st.passer = seat;
        gs.promptKind = htPassToPile;
        return;
    }
    if (m.kind == mkPlayCard && !passing) {
        const int i = m.b;
        bool legal = i >= 1 && i <= FamilyPileCount(seat);
        if (legal) {
            const TKarte c = TablePile(seat).slot(i).karte;
            bool inChoice = false;
            for (int k = 1; k <= st.waehlhand.anz; ++k)
                inChoice = inChoice || ksame(st.waehlhand.k(k), c);
            legal = inChoice;
        }
        if (!legal) {
            Log("Karte " + std::to_string(i) + " von Spieler " + std::to_string(seat) + " verworfen");
            Show(HeartsSt().lastPrompt > 0 ? HeartsSt().lastPrompt : kHeartsPromptPlay);
            return;
        }
        TKarte c = TablePile(seat).slot(i).karte;
        if (MoveSelection(seat, i, kHeartsMiddle, FamilyPileCount(kHeartsMiddle) + 1) == 0) {
            Show(kHeartsPromptPlay);
            return;
        }
        c.hi = static_cast<uint16_t>(seat);
        handaddk(st.herzstich, c);
        if (IsQueenOfSpades(c))
            Effect(32);
        else if (hearts::BreaksHearts(c) && !st.herzgebrochen)
            Effect(2);
        if (hearts::BreaksHearts(c))
            st.herzgebrochen = 1;
        gs.promptKind = htCardPlayed;
        return;
    }
    // An answer the prompt did not ask for: the same prompt again.
    Show(HeartsSt().lastPrompt > 0 ? HeartsSt().lastPrompt : kHeartsPromptPlay);
}

// The round's end: the point cards go into the seats' hand places, each seat's bubble tells its score.
void RoundEndDisplay(TGameState& gs) {
    THeartsState& st = HeartsSt();
    st.sonnespieler = HeartsSonneSeat();
    st.durchmarschspieler = HeartsDurchmarschSeat();
    for (int s = 1; s <= kHeartsSeats; ++s) {
        // The trick pile sorted, its point cards on top and the queen of spades last, so that
        // they leave from the top.
        TSpieler& pile = TablePile(TrickPile(s));
        handsyncfromcards(pile);
        SortCards(pile.hand, 1, 0, 0);
        THand plain, points, queen;
        for (int i = 1; i <= pile.hand.anz; ++i) {
            const TKarte c = pile.hand.k(i);
            handaddk(IsQueenOfSpades(c) ? queen : HeartsCardPoints(c) > 0 ? points : plain, c);
        }
        handclear(pile.hand);
        handappendall(pile.hand, plain);
        handappendall(pile.hand, points);
        handappendall(pile.hand, queen);
        handsynctocards(pile);
        int moved = 0;
        for (int i = pile.anzahl; i >= 1 && HeartsCardPoints(pile.slot(i).karte) > 0; --i) {
            ++moved;
            movecard(TrickPile(s), i, s, FamilyPileCount(s) + moved, 1, 2, 14, 0.1f * static_cast<float>(moved));
        }
    }
    for (int s = 1; s <= kHeartsSeats; ++s)
        FamilyVoice(HeartsScoreText(s), s, 0);
    gs.promptKind = fmRoundOver;
}

void Play(TGameState& gs) {
    THeartsState& st = HeartsSt();
    if (gs.step == kFamilyRoundEndStep) {
        if (gs.promptKind == fmRoundOver) {
            cg.SetMenuButtonMode(2);
            hearts::MatchResult();
        } else {
            RoundEndDisplay(gs);
        }
        return;
    }
    switch (gs.promptKind) {
        case htPass:
            if (gs.step > kHeartsSeats || hearts::PassDirection(gs.roundCounter) == 0) {
                gs.akspieler = HolderOfTwoOfClubs();
                gs.step = hsTricks;
                gs.promptKind = htAskCard;
            } else if (gs.step < kHeartsSeats) {
                HeartsLegalCards(0, 0, st.waehlhand);
                ++gs.step;
                Show(kHeartsPromptPass);
            } else {
                // Every seat's three cards go to its receiver.
                for (int i = 1; i <= kHeartsSeats; ++i)
                    if (FamilyPileCount(TrickPile(i)) > 0)
                        sortinto(HeartsPassReceiver(i), FamilyPileCount(TrickPile(i)), 0, 0.1f * static_cast<float>(i),
                                 TrickPile(i), 0);
                ++gs.step;
            }
            break;
        case htPassToPile: {
            const int to = TrickPile(st.passer);
            const int n = FamilyPileCount(kHeartsMiddle);
            for (int k = 1; k <= n; ++k)
                movecard(kHeartsMiddle, n - k + 1, to, FamilyPileCount(to) + k, 1, 2, 14,
                         0.1f * static_cast<float>(k - 1));
            handclear(st.schiebehand);
            FamilyAdvanceTurn(st.opt);
            gs.promptKind = htPass;
            break;
        }
        case htAskCard:
            st.zughand = PileHand(gs.akspieler);
            HeartsLegalCards(0, 0, st.waehlhand);
            Show(kHeartsPromptPlay);
            break;
        case fmAwaitingAnswer:
            Answered(gs);
            break;
        case htCardPlayed:
            if (st.herzstichpos >= kHeartsSeats) {
                FamilyVoice("", gs.akspieler, 0);
                gs.promptKind = fmRoundOver;
            } else {
                ++st.herzstichpos;
                gs.step = hsTricks;
                FamilyAdvanceTurn(st.opt);
                gs.promptKind = htAskCard;
            }
            break;
        case fmRoundOver:
            st.stichsieger = HeartsTrickWinner();
            gs.akspieler = st.stichsieger;
            gs.promptKind = htCollect;
            break;
        case htCollect: {
            const int to = TrickPile(st.stichsieger);
            const int base = FamilyPileCount(to);
            const int n = FamilyPileCount(kHeartsMiddle);
            for (int t = 1; t <= n; ++t)
                movecard(kHeartsMiddle, n + 1 - t, to, base + t, 1, 2, 14, static_cast<float>(t - 1) / 10.0f);
            ++st.stichzahl;
            handclear(st.herzstich);
            if (FamilyPileCount(1) == 0) {
                gs.promptKind = htLastTrick;
            } else {
                st.herzstichpos = 1;
                gs.step = hsTricks;
                gs.promptKind = htAskCard;
            }
            break;
        }
        case htLastTrick:
            gs.step = kFamilyRoundEndStep;
            gs.promptKind = htCardPlayed;
            break;
        default:
            gs.promptKind = htAskCard;
            break;
    }
}
}  // namespace

namespace {
// Hearts' table: three open cards in the middle, the trick spread wider and turned less, the
// fourth seat's won cards further in, and the other seats' hands where the four seats sit.
// Anchors: x, y, z (larger: nearer the player) and three angles.
void FillTableLayout(TTableHooks& t) {
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickPilesStacked = true;
    t.Layout.TrickBySeat = true;
    t.Layout.MiddleSpread = 1.15f;
    t.Layout.MiddleTurn = 0.6f;
    t.Layout.MiddleOpenThree = true;
    t.Layout.MiddleOpenThreeNotFromSide = true;
    // The fourth seat sits at the table's right end: its pile of won tricks lies further in, below
    // its hand, so that a 4:3 window shows it whole.
    t.Layout.TrickPileNudge[6] = -130;
    t.Layout.TopTrickPilesNearer = 220;
    t.Layout.TrickCardTouch = [](int, TPlacement& p) {
        p.rot[2] = 0;
        p.pos[1] += 140;
    };
    t.Layout.AnchorNudges = {{1, 0, 35, 0}, {12, 0, 0, -95}};
    t.Layout.FlatFan = true;
    t.Layout.SeatArc = {false, 1, 0, 0, 0.9f, 0, true, 1, 0};
    t.Layout.SeatArcPlace = [](int seat, bool top, bool side, float a[6]) {
        if (top) {
            if (seat == 2)
                a[0] += 60;
            if (seat == 3)
                a[2] += 80;
            if (seat == 4) {
                a[0] -= 110;
                a[2] += 120;
            }
        }
        if (side) {
            if (seat == 2) {
                a[0] += 20;
                a[2] += 320;
            } else if (seat == 4) {
                a[0] -= 80;
                a[2] += 430;
            }
        }
    };
}
}  // namespace

namespace hearts {
void ReadOptions() {
    THeartsState& st = HeartsSt();
    FamilyReadOptions(st.opt, gtHearts, kHeartsSeats);
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtHearts);
    const int d = ids.optionsDialog;
    if (app && d > 0 && app->Dialog(d)) {
        const int e = ids.Control("shootTheMoon");
        st.sonneoption = e > 0 && app->GetChecked(d, e) ? 1 : 0;
    }
}

void NewGame(bool newMatch) {
    THeartsState& st = HeartsSt();
    if (newMatch) {
        st.opt.direction = 1;
        HeartsFillOrderTables();
        ReadOptions();
        // A lesson's options win over the dialog's.
        TutorialFixOptions();
    }
    FamilySetPlayers(kHeartsSeats);
    FamilyNewRoundPiles();
    st.stichzahl = 0;
    st.sonnespieler = 0;
    st.durchmarschspieler = 0;
    st.herzgebrochen = 0;
    st.herzstichpos = 1;
    st.stichsieger = 0;
    st.phaseCounter = 0;
    st.passer = 0;
    handclear(st.herzstich);
    handclear(st.schiebehand);
    handclear(st.waehlhand);
    handclear(st.zughand);
    HeartsSt().lastPrompt = 0;
    FamilyChooseFirstSeat(st.opt, newMatch);
    cg.gs.akspieler = 1;
}

void Prepare(bool flag) {
    if (!flag) {
        HeartsFillOrderTables();
        HeartsUpdatePassPrompt();
        return;
    }
    // After loading: the trick's cards back in their places in the middle.
    const THand& t = HeartsSt().herzstich;
    for (int i = 1; i <= t.anz && i <= FamilyPileCount(kHeartsMiddle); ++i) {
        TCardSlot& slot = TablePile(kHeartsMiddle).slot(i);
        TrickCardPlacement(t.k(i).hi, i, slot);
        slot.pos[2] = static_cast<float>(i - 97);
    }
    ShowTurnMarker();
}

void FrameStep(TGameState& gs) {
    THeartsState& st = HeartsSt();
    ++gs.stepCounter;
    ++st.phaseCounter;
    if (gs.phase == phPlay)
        for (int p = 1; p <= kPileRecords; ++p)
            handsyncfromcards(TablePile(p));
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = fsFirst;
            st.phaseCounter = 0;
            break;
        case phDeal:
            if (FamilyDealStep(gs, st.opt, [](int) { return 13; })) {
                gs.phase = phPlay;
                gs.step = fsFirst;
                st.phaseCounter = 0;
                gs.promptKind = htPass;
                handclear(st.herzstich);
                st.herzstichpos = 1;
                const int d = hearts::PassDirection(gs.roundCounter);
                if (d != 0)
                    st.schieberichtung = d;
            }
            break;
        case phPlay:
            Play(gs);
            break;
        default:
            break;
    }
    ShowTurnMarker();
}

bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    const THeartsState& st = HeartsSt();
    q.takeExpected = 0;
    q.playExpected = 1;
    if (code == kHeartsPromptPass) {
        q.selectionMode = 1;
        q.takePile = HeartsPassReceiver(cg.gs.akspieler);
        const char* key = st.schieberichtung == -1  ? "f_hearts_links"
                          : st.schieberichtung == 1 ? "f_hearts_rechts"
                                                    : "f_hearts_gegenueber";
        SetQuestion({{"!" + Frag(key), kHeartsPassAcross}});
        // Seat 1's answer tells the direction; every other seat's is the one code.
        q.code = kHeartsPassAcross;
        if (cg.gs.akspieler == 1 && cg.SeatKind(1) == skLocal)
            q.code = st.schieberichtung == -1  ? kHeartsPassLeft
                     : st.schieberichtung == 1 ? kHeartsPassRight
                                               : kHeartsPassAcross;
        return true;
    }
    if (code == kHeartsPromptPlay) {
        // Seat 1's first card of the round has a hint of its own.
        q.code =
            cg.gs.akspieler == 1 && cg.SeatKind(1) == skLocal && FamilyPileCount(1) == 13 ? 118 : kHeartsPromptPlay;
        return true;
    }
    return false;
}

void MatchResult() {
    FamilyMatchResult([](int seat) { return HeartsRoundScore(seat); }, true);
}

std::string ResultText(const TGameResult& r) {
    return r.kind == 0 ? FamilyResultText(r) : std::string();
}

bool IsMatchOver(const TGameResult&) {
    return FamilyIsMatchOver(HeartsSt().opt, false);
}

std::string MatchInfoText(const TGameResult&) {
    return FamilyMatchInfoText(HeartsSt().opt, false);
}

std::string HighscoreEntry() {
    const int place = InsertHighscore(gtHearts, 1, cg.gs.totals[1], true);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

bool HandFaceUp(int seat) {
    return seat >= 2 && seat <= kHeartsSeats && (cg.gs.step == kFamilyRoundEndStep || cg.gs.phase == phRoundOver);
}

bool CardSelectable(const TCardSlot& slot) {
    if (cg.gs.phase != phPlay)
        return false;
    return handhask(HeartsSt().waehlhand, slot.karte);
}

void ShowTurnMarker() {
    FamilyShowTurnMarker();
}

// Seen from the side, seat 1's fan lies lower than the common one, so that cards raised for the
// pass stay clear of the name plate over the hand; a lesson's smaller table brings the fan nearer
// too, in front of the table's rim, as in every family game.
void SeatLayout(TSpieler& pile) {
    FamilyLessonSeatLayout(pile);
    if (pile.nummer != 1 || !IsSideView())
        return;
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        pile.slot(i).pos[1] += 55;
}

bool RandomPass() {
    const TPromptRecord& q = cg.gs.prompt;
    if (!q.playExpected || !q.selectionMode)
        return false;
    THand& pass = HeartsPassSet();
    handclear(pass);
    const int seat = cg.gs.akspieler;
    if (seat >= 1 && seat <= kPileRecords) {
        TSpieler& pile = TablePile(seat);
        handsyncfromcards(pile);
        for (int i = 1; i <= 3 && i <= pile.hand.anz; ++i) {
            TKarte k = pile.hand.k(i);
            k.hi = static_cast<uint16_t>(i);
            handaddk(pass, k);
        }
    }
    cg.SubmitMove(mkSelection, 0, 0, &pass, false, false);
    cg.SubmitMove(mkAnswer, 0, 116, nullptr, false, false);
    return true;
}

void Register() {
    TGameEntries& e = GameEntries(gtHearts);
    // Where the answer panel stands and how it lays the answers out.
    // Above the name plate: the fanned hand reaches from it to the window's edge.
    e.Panel.BaseOffset = 81;
    e.Panel.Top = 342;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtHearts);
        rh.Figures.RanksByPlace = true;
        rh.Figures.ScoresAreTotals = true;
        rh.Figures.LowestWins = true;
    }
    RegisterSavedRecord(e, HeartsSt, EncodeHeartsState, DecodeHeartsState);
    e.Prepare = [](bool flag) { Prepare(flag); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult& r) { return IsMatchOver(r); };
    e.MatchInfoText = [](const TGameResult& r) { return MatchInfoText(r); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TTableHooks& t = TableHooks(gtHearts);
    // How the card drawing and the seat labels show this table.
    t.FanOrderFollowsFace = true;
    t.WonTrickPiles = true;
    t.PassesFaceDown = true;
    t.StockMirrorsBacks = true;
    t.ShrinksLessonTable = true;
    t.MarkerBesideName = true;
    t.DeepTrickShade = true;
    TFlightHooks& flights = FlightHooks(gtHearts);
    TMoveEntries& moves = MoveEntries(gtHearts);
    // The flights and moves: the hand sorts by the plain order, cards are played as tricks at the
    // trick's depth, a laid selection joins the middle; the random move passes the first three cards.
    flights.SortsHandPlain = true;
    flights.PlaysTricks = true;
    flights.TrickDepthByCount = true;
    flights.LaysSelection = true;
    flights.LaysOntoMiddle = true;
    flights.SeatTrickPilesStep = true;
    flights.TrickPileFlightsHigh = true;
    flights.OwnHighArcPath = true;
    moves.RandomOwnMove = [] { return RandomPass(); };
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot); };
    t.MoveAllowed = [](TKarte card, int, int) { return cg.gs.phase == phPlay && HeartsFollows(card, HeartsLedCard()); };
    t.SeatLayout = [](TSpieler& pile, bool, float) { SeatLayout(pile); };
    FillTableLayout(t);
    TCardAIFactory& f = CardAIFactory(gtHearts);
    f.create = [] { return CreateHeartsAI(); };
    f.seatCount = kHeartsSeats;
    // Every fourth round from the second passes across the table.
    TableHooks(gtHearts).PassingAcross = [] { return cg.gameType == gtHearts && HeartsRoundMod4Is(2); };
    // A lesson's snapshot, and a step back's once it is loaded, wait for the lesson's script: no
    // card of the hand may be played until the lesson asks for it.
    TTutorialGameRows& rows = TutorialGameRows(gtHearts);
    // Its lesson texts are laid out for 20 lines; a fixed hand of fifteen lies in columns of four.
    rows.Figures.textLines = 20;
    rows.Figures.fifteenInColumns = true;
    // A lesson deals one hand at a time, so that the deck it lays reaches the hands its texts name.
    rows.FixOptions = [] { cg.gs.dealMode = 0; };
    rows.AfterSnapshot = [] { cg.gs.prompt.playExpected = 0; };
    rows.ResetLabels = [](bool after) {
        if (after)
            cg.gs.prompt.playExpected = 0;
    };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFixedSeats = true;
    e.OpponentNamesPerHalf = 16;
    e.HandCardToggled = [] { HeartsUpdatePassPrompt(); };
    e.CardScale = 0.95f;
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintWonStacksAside = true;
    e.HintOtherHandsAside = true;
    e.HoversMeldArea = true;
    // The cards seat 1 raised to pass, where the pass button's answer finds them.
    e.KeepRaisedCards = [] { HeartsCopyPassSelection(); };
}
}  // namespace hearts
