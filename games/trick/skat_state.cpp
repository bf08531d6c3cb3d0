// Skat's record in its section of a saved game: the flow's state byte, the contract, the game
// record, the options, the bid table, the Bock/Ramsch queue, the trick and card-memory hands, the
// evaluation fields and the flow's own places, written field by field in a fixed little-endian
// layout. The registration of the game's slot lives here too.
#include <algorithm>
#include <climits>

#include "core/controller.h"
#include "core/moveslots.h"
#include "core/recordio.h"
#include "core/savegame.h"
#include "core/results.h"
#include "core/controller.h"
#include "games/trick/skat.h"
#include "games/trick/skatki.h"
#include "table/glu_draw.h"

namespace {
// A match has at most 200 games: letters beyond that can never be played.
constexpr size_t kQueueMax = 200;
// Skat's hands hold at most the 32 cards of the deck; they are stored as a count and 32 cards.
constexpr int kStoredCards = 32;

void WriteCards(TRecordWriter& w, const THand& h) {
    const int n = std::min<int>(std::max<int>(h.anz, 0), kStoredCards);
    w.I16(static_cast<int16_t>(n));
    for (int i = 1; i <= kStoredCards; ++i)
        w.Card(i <= n ? h.k(i) : TKarte());
}

void ReadCards(TRecordReader& r, THand& h) {
    h = THand();
    const int n = r.I16();
    r.Range(n, 0, kStoredCards, "card count");
    for (int i = 1; i <= kStoredCards; ++i) {
        const TKarte c = r.Card();
        const bool empty = c.rank == 0 && c.suit == 0;
        if (!empty && (c.rank < 1 || c.rank > 8 || c.suit < 1 || c.suit > 4))
            r.Fail("a card that is no Skat card");
        if (i <= n && r.Ok())
            h.cards[i - 1] = c;
    }
    if (r.Ok())
        h.anz = static_cast<int16_t>(n);
}

bool ValidGameType(int64_t g) {
    return g == sgNone || (g >= sgKreuz && g <= sgKaro) || g == sgNull || g == sgGrand || g == sgRamsch ||
           g == sgPassedIn;
}

void WriteGame(TRecordWriter& w, const TSkatGame& g) {
    for (int s = 1; s <= 3; ++s)
        w.I32(g.bid[s]);
    w.I32(g.winningBid);
    w.I32(g.declarer);
    w.I32(g.multiplier);
    w.U32(g.gameType);
    w.U32(g.overbidGame);
    w.I32(g.spitze);
    w.U8(g.spare1);
    w.U8(g.level);
    w.U8(g.hand);
    w.U8(g.spare2);
    w.I32(g.value);
    w.U8(g.won);
    w.I32(g.declarerAugen);
    w.I32(g.defenderAugen);
    w.U8(g.ramsch);
    w.U8(g.schieberamsch);
    w.U8(g.bockGame);
    for (int s = 1; s <= 3; ++s)
        w.U8(g.noTrickYet[s]);
    for (int s = 1; s <= 3; ++s)
        w.U8(g.jungfrau[s]);
    w.I32(g.pushes);
    w.I32(g.spare3);
    w.I32(g.failedJungfrau);
    w.I32(g.kontra);
    w.U8(g.spitzeLost);
    w.U8(g.skatShown);
}

void ReadGame(TRecordReader& r, TSkatGame& g) {
    for (int s = 1; s <= 3; ++s)
        g.bid[s] = r.I32();
    g.winningBid = r.I32();
    g.declarer = r.I32();
    r.Range(g.declarer, 0, 3, "declarer");
    g.multiplier = r.I32();
    g.gameType = r.U32();
    if (!ValidGameType(g.gameType))
        r.Fail("game type " + std::to_string(g.gameType));
    g.overbidGame = r.U32();
    r.Range(g.overbidGame, 0, 20, "overbid game");
    g.spitze = r.I32();
    g.spare1 = r.U8();
    g.level = r.U8();
    r.Range(g.level, 0, 5, "level");
    g.hand = r.U8();
    g.spare2 = r.U8();
    g.value = r.I32();
    g.won = r.U8();
    g.declarerAugen = r.I32();
    r.Range(g.declarerAugen, 0, 120, "Augen");
    g.defenderAugen = r.I32();
    r.Range(g.defenderAugen, 0, 120, "Augen");
    g.ramsch = r.U8();
    g.schieberamsch = r.U8();
    g.bockGame = r.U8();
    for (int s = 1; s <= 3; ++s)
        g.noTrickYet[s] = r.U8();
    for (int s = 1; s <= 3; ++s)
        g.jungfrau[s] = r.U8();
    g.pushes = r.I32();
    g.spare3 = r.I32();
    g.failedJungfrau = r.I32();
    r.Range(g.failedJungfrau, 0, 3, "Jungfrau seat");
    g.kontra = r.I32();
    r.Range(g.kontra, 0, 4, "Kontra level");
    g.spitzeLost = r.U8();
    g.skatShown = r.U8();
}

void WriteOptions(TRecordWriter& w, const TSkatOptions& o) {
    w.U8(o.ruleSet);
    w.I32(o.scoringMode);
    w.U8(o.ownLimit);
    w.I32(o.gameLimit);
    w.I32(o.firstDealer);
    w.U8(o.rum);
    w.U8(o.spitze);
    w.U8(o.grand20);
    w.I32(o.grandBase);
    w.U8(o.kontra);
    for (uint8_t l : o.kontraLevels)
        w.U8(l);
    w.U8(o.kontraAfterDeclaration);
    w.U8(o.bockRamsch);
    w.I32(o.bockLevel);
    w.I32(o.ramschLevel);
    for (uint8_t b : {o.trigPassedIn, o.trigKontraLost, o.trigGrandHandWon, o.trigGrandHandLost, o.ramschNobodyBids,
                      o.trig6060, o.trigOver100, o.trigSchneider, o.trigMatchEnd, o.jacksPushed, o.jungfrau,
                      o.grandHand, o.durchmarsch, o.skatToMostAugen, o.money})
        w.U8(b);
    w.I32(o.moneyPerPoint);
}

void ReadOptions(TRecordReader& r, TSkatOptions& o) {
    o.ruleSet = r.U8();
    o.scoringMode = r.I32();
    r.Range(o.scoringMode, 1, 4, "scoring mode");
    o.ownLimit = r.U8();
    o.gameLimit = r.I32();
    r.Range(o.gameLimit, 1, 200, "game limit");
    o.firstDealer = r.I32();
    r.Range(o.firstDealer, 0, 3, "first dealer");
    o.rum = r.U8();
    o.spitze = r.U8();
    o.grand20 = r.U8();
    o.grandBase = r.I32();
    if (o.grandBase != 20 && o.grandBase != 24)
        r.Fail("Grand base " + std::to_string(o.grandBase));
    o.kontra = r.U8();
    for (uint8_t& l : o.kontraLevels)
        l = r.U8();
    o.kontraAfterDeclaration = r.U8();
    o.bockRamsch = r.U8();
    o.bockLevel = r.I32();
    r.Range(o.bockLevel, 1, 5, "Bock level");
    o.ramschLevel = r.I32();
    r.Range(o.ramschLevel, 1, 5, "Ramsch level");
    for (uint8_t* b : {&o.trigPassedIn, &o.trigKontraLost, &o.trigGrandHandWon, &o.trigGrandHandLost,
                       &o.ramschNobodyBids, &o.trig6060, &o.trigOver100, &o.trigSchneider, &o.trigMatchEnd,
                       &o.jacksPushed, &o.jungfrau, &o.grandHand, &o.durchmarsch, &o.skatToMostAugen, &o.money})
        *b = r.U8();
    o.moneyPerPoint = r.I32();
    r.Range(o.moneyPerPoint, 1, 4, "money per point");
}

void WriteEval(TRecordWriter& w, const TSkatEval& e) {
    for (int16_t v : {e.plannedGame, e.overall, e.jackValue, e.cardValue, e.augenValue})
        w.I16(v);
    for (int i = 1; i <= 16; ++i)
        w.I16(e.gameValues[i]);
    for (int16_t v : {e.strength, e.multiplier, e.highestValue, e.limit, e.nullLevel, e.nullDanger})
        w.I16(v);
    w.I32(e.risky1);
    w.I32(e.risky2);
    for (uint8_t b : {e.hand, e.schneider, e.schwarz, e.offen})
        w.U8(b);
    w.I32(e.seat);
}

void ReadEval(TRecordReader& r, TSkatEval& e) {
    for (int16_t* v : {&e.plannedGame, &e.overall, &e.jackValue, &e.cardValue, &e.augenValue})
        *v = r.I16();
    if (!ValidGameType(e.plannedGame))
        r.Fail("planned game " + std::to_string(e.plannedGame));
    for (int i = 1; i <= 16; ++i)
        e.gameValues[i] = r.I16();
    for (int16_t* v : {&e.strength, &e.multiplier, &e.highestValue, &e.limit, &e.nullLevel, &e.nullDanger})
        *v = r.I16();
    r.Range(e.nullLevel, 0, 2, "Null level");
    e.risky1 = r.I32();
    e.risky2 = r.I32();
    for (uint8_t* b : {&e.hand, &e.schneider, &e.schwarz, &e.offen})
        *b = r.U8();
    e.seat = r.I32();
    r.Range(e.seat, 0, 3, "evaluated seat");
}

void WriteFlow(TRecordWriter& w, const TSkatFlow& f) {
    for (int32_t v : {f.asked, f.frames, f.counter, f.listener, f.bidder, f.currentBid})
        w.I32(v);
    w.U8(f.secondAsked);
    w.I32(f.defenderToAsk);
    w.I32(f.mode);
    w.U8(f.afterMove);
    w.U8(f.ended);
}

bool KnownQuestion(int64_t code) {
    static const int kCodes[] = {0,
                                 kSkatAskKontra,
                                 kSkatAskBid,
                                 kSkatAskHold,
                                 kSkatAskSkat,
                                 kSkatAskRestart,
                                 kSkatAskDiscardDone,
                                 kSkatAskDiscard,
                                 kSkatAskGame,
                                 kSkatAskLevel,
                                 kSkatAskNull,
                                 kSkatAskCard,
                                 kSkatAskSpitze,
                                 kSkatAskSkatRum,
                                 kSkatAskRe,
                                 kSkatAskSup,
                                 kSkatAskHirsch,
                                 kSkatAskGrandHand,
                                 kSkatAskPush,
                                 kSkatAskJungfrau,
                                 kSkatAskSeen};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

void ReadFlow(TRecordReader& r, TSkatFlow& f) {
    f.asked = r.I32();
    if (!KnownQuestion(f.asked))
        r.Fail("question " + std::to_string(f.asked));
    f.frames = r.I32();
    r.Range(f.frames, 0, 1000000000, "frames of the state");
    f.counter = r.I32();
    r.Range(f.counter, 0, 3, "seats counted");
    f.listener = r.I32();
    r.Range(f.listener, 0, 3, "listener");
    f.bidder = r.I32();
    r.Range(f.bidder, 0, 3, "bidder");
    f.currentBid = r.I32();
    r.Range(f.currentBid, 0, 1000, "current bid");
    f.secondAsked = r.U8();
    r.Range(f.secondAsked, 0, 1, "second defender asked");
    f.defenderToAsk = r.I32();
    r.Range(f.defenderToAsk, 0, 3, "defender to ask");
    f.mode = r.I32();
    if (f.mode != spmToPlay && f.mode != spmTakeTrick && f.mode != spmTrickFull)
        r.Fail("play mode " + std::to_string(f.mode));
    f.afterMove = r.U8();
    r.Range(f.afterMove, 0, 1, "move made");
    f.ended = r.U8();
    r.Range(f.ended, 0, 1, "game scored");
}

void WriteVoids(TRecordWriter& w, const TSkatVoids& v) {
    for (int g = 1; g <= 6; ++g) {
        w.U8(v.failed[g]);
        for (int s = 1; s <= 3; ++s)
            w.U8(v.believed[g][s]);
    }
}

void ReadVoids(TRecordReader& r, TSkatVoids& v) {
    for (int g = 1; g <= 6; ++g) {
        v.failed[g] = r.U8();
        r.Range(v.failed[g], 0, 1, "void flag");
        for (int s = 1; s <= 3; ++s) {
            v.believed[g][s] = r.U8();
            r.Range(v.believed[g][s], 0, 1, "void belief");
        }
    }
}

void WriteState(TRecordWriter& w, const SkatState& s) {
    w.U8(s.state);
    w.I32(s.gamesPlayed);
    w.I32(s.play.declarer);
    w.I32(s.play.gameType);
    w.I32(s.play.leader);
    w.I32(s.play.toCome);
    WriteGame(w, s.game);
    WriteOptions(w, s.options);
    w.Str(s.specialGame, 1);
    w.Text(s.specialQueue, kQueueMax);
    for (int i = 1; i <= 102; ++i)
        w.I32(s.bidTable[i]);
    for (const THand* h :
         {&s.trick, &s.trickSeq, &s.lastTrick, &s.played, &s.declarerTricks, &s.defenderTricks, &s.skat, &s.dealtSkat})
        WriteCards(w, *h);
    for (int i = 1; i <= 3; ++i) {
        WriteCards(w, s.seatTricks[i]);
        WriteCards(w, s.dealtHands[i]);
        WriteEval(w, s.eval[i]);
    }
    WriteFlow(w, s.flow);
    for (int i = 1; i <= 3; ++i)
        WriteVoids(w, s.voids[i]);
}

void ReadState(TRecordReader& r, SkatState& s) {
    s.state = r.U8();
    if (s.state != sksIdle && s.state != sksDeal && s.state != sksPlay &&
        !(s.state >= sksBidding && s.state <= sksRamsch))
        r.Fail("state " + std::to_string(s.state));
    s.gamesPlayed = r.I32();
    r.Range(s.gamesPlayed, 0, 100000, "games played");
    s.play.declarer = r.I32();
    r.Range(s.play.declarer, 0, 3, "declarer");
    s.play.gameType = r.I32();
    if (!ValidGameType(s.play.gameType))
        r.Fail("game type " + std::to_string(s.play.gameType));
    s.play.leader = r.I32();
    r.Range(s.play.leader, 0, 3, "leader");
    s.play.toCome = r.I32();
    r.Range(s.play.toCome, -1, 3, "cards to come");
    ReadGame(r, s.game);
    ReadOptions(r, s.options);
    s.specialGame = r.Str(1);
    s.specialQueue = r.Text(kQueueMax);
    if (s.specialGame.find_first_not_of("BR") != std::string::npos ||
        s.specialQueue.find_first_not_of("BR") != std::string::npos)
        r.Fail("special game letter");
    for (int i = 1; i <= 102; ++i)
        s.bidTable[i] = r.I32();
    r.Range(s.bidTable[kSkatBidCount], 0, 100, "bid table count");
    r.Range(s.bidTable[kSkatBidIndex], 0, 100, "bid index");
    for (THand* h :
         {&s.trick, &s.trickSeq, &s.lastTrick, &s.played, &s.declarerTricks, &s.defenderTricks, &s.skat, &s.dealtSkat})
        ReadCards(r, *h);
    for (int i = 1; i <= 3; ++i) {
        ReadCards(r, s.seatTricks[i]);
        ReadCards(r, s.dealtHands[i]);
        ReadEval(r, s.eval[i]);
    }
    ReadFlow(r, s.flow);
    for (int i = 1; i <= 3; ++i)
        ReadVoids(r, s.voids[i]);
}

// The cards of a save against the 32-card deck: the table's piles (piles 4 to 6 only copy the
// hands for the computer players) and each card set of the record on its own.
bool SavedCardsMatchDeck(const TSavedGame& g, const SkatState& s, std::string& why) {
    TDeckCounts deck;
    deck.Ranks({rkSeven, rkEight, rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce});
    if (!SavedPilesMatchDeck(g, deck, {4, 5, 6}, why))
        return false;
    const std::pair<const THand*, const char*> sets[] = {
        {&s.trick, "the trick"},           {&s.trickSeq, "the trick's order"},
        {&s.lastTrick, "the last trick"},  {&s.played, "the played cards"},
        {&s.declarerTricks, "the declarer's tricks"}, {&s.defenderTricks, "the defenders' tricks"},
        {&s.skat, "the Skat"},             {&s.dealtSkat, "the dealt Skat"}};
    for (const auto& [h, what] : sets)
        if (!HandMatchesDeck(*h, deck, what, why))
            return false;
    for (int i = 1; i <= 3; ++i)
        if (!HandMatchesDeck(s.seatTricks[i], deck, "a seat's tricks", why) ||
            !HandMatchesDeck(s.dealtHands[i], deck, "a dealt hand", why))
            return false;
    return true;
}
}  // namespace

size_t SkatStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, SkatState()); });
    return n;
}

std::vector<uint8_t> EncodeSkatState(const SkatState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeSkatState(const std::vector<uint8_t>& bytes, SkatState& out, std::string& why) {
    return ReadStateRecord(bytes, SkatStateBytes(), "Skat", ReadState, out, why);
}

namespace {
// How much further back the lessons lay the player's own trick card, and how much further apart
// the other two seats' cards (table units).
constexpr float kLessonOwnTrickBack = 110.0f;
constexpr float kLessonTrickApart = 90.0f;

// Skat's table: the play pile left of the middle, three open cards there, the trick in a row of
// three near the player, and the two other seats' hands turned towards the table's middle.
// Anchors: x, y, z (larger: nearer the player) and three angles.
void FillTableLayout(TTableHooks& t) {
    t.Layout.PlayPilePlace = [](TSpieler& p) {
        PlacePlayPileLeftOfMiddle(p);
        p.anker[0] += 280;
        p.anker[2] += 280;
    };
    t.Layout.MiddleOpenThree = true;
    t.Layout.MiddleOpenThreeNotFromSide = true;
    t.Layout.TrickBySeat = true;
    t.Layout.TrickSeatOffsets = {0, -10, -120, -100, 120, -100, 140, -90};
    t.Layout.TrickCardTouch = [](int seat, TPlacement& p) {
        p.rot[2] = 0;
        p.pos[1] += 150;
        // On the lessons' smaller table the trick lies nearer the hand and the cards would cover
        // each other's faces: the player's own card lies further back there, in a row between the
        // other two seats' cards, which move apart.
        if (LessonTableShrink() != 1.0f) {
            if (seat == 1)
                p.pos[1] -= kLessonOwnTrickBack;
            else if (seat == 2 || seat == 3)
                p.pos[0] += seat == 2 ? -kLessonTrickApart : kLessonTrickApart;
        }
    };
    t.Layout.AnchorNudges = {{1, 0, 35, 0}, {12, 0, 0, -95}};
    // Every card is bent in at least four strips.
    t.Layout.FineStripPiles = INT_MAX;
    t.Layout.ThreeSeatArc = 0.8;
    t.Layout.ThreeSeatFans = true;
    // A lesson's table brings the other two seats nearer and lays the player's hand shifted, lower.
    t.Layout.LayoutFinish = [] {
        if (!cg.gs.tutorial)
            return;
        spi(2).anker[2] += 305;
        spi(3).anker[2] += 305;
        if (cg.gs.phase != 9) {
            TSpieler& p = spi(1);
            CardTargetPos(p, true, static_cast<float>(p.anzahl));
            p.anker[1] -= 50;
            p.anker[3] += 5;
        }
    };
    // The name plates: beside seat 2's hand, and the third seat's further back, turned round but
    // seen from above.
    t.Layout.SeatPlateAnchor = [](int seat, float anchor[6]) {
        const bool top = IsTopView();
        std::copy(spi(seat).anker, spi(seat).anker + 6, anchor);
        if (seat == 2) {
            anchor[0] -= 160;
            anchor[2] += 100;
        } else if (!top) {
            const float d = seat == 3 ? 100.0f : 0.0f;
            anchor[0] -= d;
            anchor[2] -= d;
            anchor[4] -= 180;
        }
    };
    t.Layout.SeatArcPlace = [](int seat, bool top, bool side, float a[6]) {
        if (seat == 3)
            a[4] += 20;
        if (seat == 2)
            a[4] -= 6;
        if (seat == 2 || seat == 3)
            a[3] = 7;
        if (top) {
            if (seat == 2) {
                a[4] += 9;
                a[5] -= 10;
                a[2] -= 5;
                a[0] += 60;
                a[1] -= 25;
            } else if (seat == 3) {
                a[4] -= 14;
                a[5] += 10;
                a[2] += 110;
                a[0] -= 70;
            }
        }
        if (side) {
            if (seat == 2) {
                a[4] += 10;
                a[0] -= 110;
            } else if (seat == 3) {
                a[4] -= 15;
                a[0] += 40;
            }
        }
    };
}
}  // namespace

namespace skat {
void RegisterRules() {
    TGameEntries& e = GameEntries(gtSkat);
    e.IsTrump = [](TKarte card) { return SkatIsTrump(card); };
    e.BuildDeck = [] { skatdeckbuild(); };
    // The 32 cards: their pictures, how they fade, the deck a network table deals; no chips.
    e.ThirtyTwoCardPictures = true;
    e.NoChipPictures = true;
    e.CardHideStyle = 4;
    e.NetOwnDeck = true;
    e.NetDeckHolds = [](const TKarte& card) { return card.rank <= 8; };
    // What the shell's sort panel, debug panel and network table ask.
    e.SortPanelShown = [] {
        const int phase = cg.gs.phase;
        return phase == 1 || phase == 6 || phase == 7;
    };
    e.DebugInfoText = [] {
        const std::string round = std::to_string(cg.gs.roundCounter);
        return round + "\r\n" + SkatStatsText() + "\r\n>>" + round + "<<";
    };
    e.NetStandingsWait = true;
    e.AnswerPreview = &SkatAnswerPreview;
    e.ApplyNetOptions = &SkatApplyNetOptions;
    // The computer seats play the character of their level (a seat a lost player leaves, that of
    // its own level).
    e.NetSeatsSet = [] {
        for (int seat = 1; seat <= kSkatSeats; ++seat)
            SkatReadCharacter(seat, std::clamp<int>(cg.gs.setup[seat].level, 1, 3));
    };
    RegisterSavedRecord(e, SkatSt, EncodeSkatState, DecodeSkatState);
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        return CheckSavedRecord<SkatState>(
            g, "Skat", DecodeSkatState, [&g](const SkatState& s, std::string& w) { return SavedCardsMatchDeck(g, s, w); },
            why);
    };
    TTableHooks& t = TableHooks(gtSkat);
    // How the card drawing and the seat labels show this table.
    t.ThreeSeatTable = true;
    t.FanOrderFollowsFace = true;
    t.ShrinksLessonTable = true;
    t.OwnNameBesideLessonHand = true;
    t.MarkerBesideName = true;
    t.TrickFadesWithTint = true;
    t.DeepTrickShade = true;
    t.MirrorAlpha = [](float alpha, int pile, bool moving, int target, TKarte card, float v) {
        if (pile == 12 || (moving && target == 12)) {
            // The trick's mirror fades out towards the cards' tops; the card that matches the
            // Skat's first card keeps a little more of it.
            const TTableHooks& game = CurrentTableHooks();
            const TKarte first = game.HiddenMiddleCard ? game.HiddenMiddleCard() : TKarte{};
            const bool skatCard = first.rank != 0 && first.rank == card.rank && first.suit == card.suit;
            const float f = 0.18f * v;
            alpha = std::min(skatCard ? 0.2f - f : 0.13f - f, alpha * (skatCard ? 0.3f : 0.22f) - 0.28f * v);
            // The colour is clamped to 0 when it is set; the value says so too.
            alpha = std::max(alpha, 0.0f);
        } else {
            alpha = std::min(0.3f, 0.8f * alpha);
        }
        return alpha;
    };
    TFlightHooks& flights = FlightHooks(gtSkat);
    TMoveEntries& moves = MoveEntries(gtSkat);
    // The flights and the random move: a short deck, tricks; a timed-out take ends the drag, a
    // question is always answered, and these questions' time-out takes the first answer.
    flights.RanksUpToEight = true;
    flights.PlaysTricks = true;
    flights.SideCardFlights = true;
    flights.HighArcToSecondPlace = true;
    flights.HandToStockTurns = true;
    moves.TimeoutEndsTake = true;
    moves.AlwaysAnswers = true;
    moves.TimeoutFirstAnswerCodes = "2789<BC";
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot.karte); };
    t.MoveAllowed = [](TKarte, int, int) { return MoveAllowed(); };
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat, false); };
    t.AllCardsClickable = [] { return SkatInSkatPhase(); };
    // The card drawing mirrors the middle's card that matches the Skat's first card differently.
    t.HiddenMiddleCard = [] { return SkatSkat.anz >= 1 ? SkatSkat.k(1) : TKarte{}; };
    FillTableLayout(t);
}

void Register() {
    RegisterRules();
    TGameEntries& e = GameEntries(gtSkat);
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtSkat);
        rh.Figures.KeepsSeatMarkers = true;
        rh.Figures.MatchScoreRow = true;
        rh.Figures.KeepsProgressLine = true;
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { skatki::AIMove(); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TResultHooks& rh = GameResultHooks(gtSkat);
    // Applause when the local player won a game of his own (a Ramsch is won by nobody).
    rh.Applause = [] {
        const TSkatGame& g = SkatSt().game;
        return g.won != 0 && g.gameType != sgRamsch && g.value > 0;
    };
    rh.MoneyOption = [] { return SkatSt().options.money != 0; };
    rh.RateCode = [] { return static_cast<int>(SkatSt().options.moneyPerPoint); };
    SkatLessonRows();
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsNoLimitLists = true;
    e.OptionsFixedSeats = true;
    e.OptionsPlayersHeight = 115;
    e.LessonSkip3 = 1;
    e.LessonSkipLater = 2;
    e.CardScale = 0.96f;
    e.TopViewCardScale = 1.08f;
    e.NetChecksumDealer = true;
    e.OptionsChanged = [](int element, bool) { OptionsDialogEvent(element); };
    e.OptionsOpened = [] { OptionsDialogSetup(); };
    e.ScoringPreset = true;
}
}  // namespace skat
