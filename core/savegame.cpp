/*
 * Turns a running game into one record of fixed size and back, and keeps it on disk as a game file
 * beside optional files for the table dialog and the computer player's memory. Saving runs from
 * the controller through CaptureSavedGame into a TSavedGame, from there through EncodeGameRecord
 * into bytes, and then through temporary files that are renamed at the end. Loading takes the
 * reverse path: DecodeGameRecord fills and checks a separate TSavedGame before LoadGame assigns it
 * to the controller. The streams carry no field names, so each Write function and its Read partner
 * must list the same values in the same order and width. The random state is also kept aside at
 * load, for ResumeLoadedRandomState to set again later.
 */
#include "core/savegame.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/actionpanel.h"
#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/recordio.h"
#include "framework/lebytes.h"
#include "framework/qlxapp.h"
#include "framework/qlxdialogio.h"
#include "framework/qlxmessages.h"
#include "platform/encoding.h"

namespace {

using TWriter = TRecordWriter;
using TReader = TRecordReader;

// The writers and the readers of the texts pass this same limit; a change has to reach both sides
// at once, and it touches saves that already exist.
constexpr size_t kTextField = 255;  // result rows, prompt captions, names, trace lines

// --- The state every game shares ---------------------------------------------------------------

void WritePrompt(TWriter& w, const TPromptRecord& p) {
    // The position in the stream is all that tells one value from the next. A value added or moved
    // here without the same change in ReadPrompt makes the reader take each later value from the
    // wrong place.
    w.U8(p.takeExpected);
    w.U8(p.playExpected);
    w.U8(p.questionOpen);
    w.I32(p.takePile);
    w.I32(p.secondTakePile);
    w.U8(p.selectionMode);
    w.I32(p.answerCount);
    w.Hand(p.moveCards);
    for (const std::string& t : p.texts) w.Str(t, kTextField);
    for (int16_t c : p.codes) w.I16(c);
    w.I32(p.code);
}

// Mirror of WritePrompt. Reading goes on after a range check that does not hold; whether the
// section was good is asked once, through Ok(), when the whole common part has been read.
void ReadPrompt(TReader& r, TPromptRecord& p) {
    p.takeExpected = r.U8();
    p.playExpected = r.U8();
    p.questionOpen = r.U8();
    p.takePile = r.I32();
    p.secondTakePile = r.I32();
    p.selectionMode = r.U8();
    p.answerCount = r.I32();
    r.Range(p.answerCount, 0, 8, "answer count");
    r.Hand(p.moveCards);
    for (std::string& t : p.texts) t = r.Str(kTextField);
    for (int16_t& c : p.codes) c = r.I16();
    p.code = r.I32();
}

// Used for two things: to fill the common part of the state block, and with an empty buffer to
// measure it (CommonStateBytes). The Zurizud and Rommé parts of the game state are not written
// here; they go through WriteCanasta and WriteRomme into areas of their own.
void WriteCommon(TWriter& w, const TGameState& g) {
    w.U8(g.matchOver);
    w.F32(g.cardScale);
    w.U8(g.meldGroupsInUse);
    w.I32(g.roundCounter);
    for (const std::string& t : g.resultTexts) w.Str(t, kTextField);
    for (const auto& row : g.resultScores)
        for (int32_t v : row) w.I32(v);
    for (int32_t v : g.totals) w.I32(v);
    for (int32_t v : g.relScores) w.I32(v);
    w.U8(g.phase);
    w.I32(g.step);
    w.I32(g.promptKind);
    w.I32(g.lastStepTick);
    // In a captured game this is the time since the last step, put there by CaptureSavedGame, and
    // not the last interval. RebaseClock relies on that when the game is loaded.
    w.I32(g.elapsed);
    w.I32(g.akspieler);
    w.I32(g.dealer);
    w.I32(g.startSeat);
    w.U8(g.tutorial);
    w.U8(g.promptState);
    w.I16(g.move.a);
    w.I16(g.move.b);
    w.U8(g.move.kind);
    for (const TBubbleTimer& b : g.bubbles) {
        w.U8(b.state);
        // A tick of the saving machine's clock, meaningless on its own after a load. RebaseClock
        // moves it by the same distance as the last step's tick.
        w.I32(b.startTick);
        w.I32(b.displayTime);
        w.I16(b.dialog);
        w.I16(b.element);
    }
    w.U8(g.bubbleShowing);
    w.U8(g.voiceBusy);
    w.U8(g.removal.flag);
    w.I16(g.removal.pile);
    w.I16(g.removal.card);
    w.U8(g.computerOff);
    WritePrompt(w, g.prompt);
    WritePrompt(w, g.storedPrompt);
    w.I32(g.storedPromptSeat);
    w.Hand(g.selhand);
    w.Hand(g.canSelhand);
    // The order inside the braces is the order in the file. ReadCommon repeats it with pointers to
    // the same fields, because a braced list of plain values would hold copies and the bytes read
    // would never reach the game state.
    for (uint8_t f : {g.ginFlag, g.sixtySixFlag, g.seventeenFourFlag, g.potLimitFlag, g.splitLimitFlag,
                      g.optionsGameType})
        w.U8(f);
    for (const TSeatSetup& s : g.setup) {
        w.I32(s.level);
        for (int32_t v : s.values) w.I32(v);
    }
    for (const auto& seat : g.roundHands)
        for (const THand& h : seat) w.Hand(h);
    for (const auto& seat : g.roundCounters)
        for (int32_t v : seat) w.I32(v);
    w.I16(g.dealMode);
    w.I16(g.keptSetting);
    w.I16(g.identityValue);
    w.I32(g.stepCounter);
    for (const TSeatIdentity& id : g.identities) {
        w.Str(id.name, kTextField);
        w.U8(id.gender);
        w.U8(id.voice);
    }
    const TTableGameValues& t = g.table;
    w.U8(t.subState);
    for (uint8_t v : t.interaction) w.U8(v);
    for (uint8_t v : t.notLocalSeat) w.U8(v);
    for (int32_t v : t.elementIds) w.I32(v);
    w.F32(t.spinAngle);
    w.U8(t.meldLayout);
    w.I32(t.canastaDecks);
    w.I32(t.blackjackDecks);
    // The suit is signed but travels as a byte: -1 is written as 255, and the cast to int8_t in
    // ReadCommon turns 255 back into -1.
    w.U8(static_cast<uint8_t>(t.wishedSuit));
    w.I32(t.mauMauState);
    w.I32(t.trickCounter);
    for (uint8_t v : t.rommeDisplay) w.U8(v);
    w.Card(t.lastLanded.karte);
    w.I32(t.lastLanded.toPile);
    w.I32(t.lastLanded.toIndex);
    w.I32(t.lastLanded.fromPile);
    w.I32(t.lastLanded.fromIndex);
}

// Mirror of WriteCommon. Seats that are checked here may be 0 as well as 1 to kMaxSeats. Checks
// that need values from outside this part, such as the seat count or the piles, cannot be made
// here and follow in DecodeGameRecord.
void ReadCommon(TReader& r, TGameState& g) {
    g.matchOver = r.U8();
    g.cardScale = r.F32();
    g.meldGroupsInUse = r.U8();
    g.roundCounter = r.I32();
    r.Range(g.roundCounter, 0, INT32_MAX, "round counter");
    for (std::string& t : g.resultTexts) t = r.Str(kTextField);
    for (auto& row : g.resultScores)
        for (int32_t& v : row) v = r.I32();
    for (int32_t& v : g.totals) v = r.I32();
    for (int32_t& v : g.relScores) v = r.I32();
    g.phase = r.U8();
    g.step = r.I32();
    g.promptKind = r.I32();
    g.lastStepTick = r.I32();
    g.elapsed = r.I32();
    // Taken over as it stands: its upper bound is the seat count of this very game, not kMaxSeats,
    // so DecodeGameRecord checks it once this section has been read.
    g.akspieler = r.I32();
    g.dealer = r.I32();
    r.Range(g.dealer, 0, kMaxSeats, "dealer");
    g.startSeat = r.I32();
    r.Range(g.startSeat, 0, kMaxSeats, "start seat");
    g.tutorial = r.U8();
    g.promptState = r.U8();
    g.move.a = r.I16();
    g.move.b = r.I16();
    g.move.kind = r.U8();
    for (TBubbleTimer& b : g.bubbles) {
        b.state = r.U8();
        b.startTick = r.I32();
        b.displayTime = r.I32();
        b.dialog = r.I16();
        b.element = r.I16();
    }
    g.bubbleShowing = r.U8();
    g.voiceBusy = r.U8();
    g.removal.flag = r.U8();
    g.removal.pile = r.I16();
    g.removal.card = r.I16();
    g.computerOff = r.U8();
    ReadPrompt(r, g.prompt);
    ReadPrompt(r, g.storedPrompt);
    g.storedPromptSeat = r.I32();
    r.Range(g.storedPromptSeat, 0, kMaxSeats, "prompt seat");
    r.Hand(g.selhand);
    r.Hand(g.canSelhand);
    for (uint8_t* f : {&g.ginFlag, &g.sixtySixFlag, &g.seventeenFourFlag, &g.potLimitFlag, &g.splitLimitFlag,
                       &g.optionsGameType})
        *f = r.U8();
    for (TSeatSetup& s : g.setup) {
        s.level = r.I32();
        for (int32_t& v : s.values) v = r.I32();
    }
    for (auto& seat : g.roundHands)
        for (THand& h : seat) r.Hand(h);
    for (auto& seat : g.roundCounters)
        for (int32_t& v : seat) v = r.I32();
    g.dealMode = r.I16();
    g.keptSetting = r.I16();
    g.identityValue = r.I16();
    g.stepCounter = r.I32();
    for (TSeatIdentity& id : g.identities) {
        id.name = r.Str(kTextField);
        id.gender = r.U8();
        id.voice = r.U8();
    }
    TTableGameValues& t = g.table;
    t.subState = r.U8();
    for (uint8_t& v : t.interaction) v = r.U8();
    for (uint8_t& v : t.notLocalSeat) v = r.U8();
    for (int32_t& v : t.elementIds) v = r.I32();
    t.spinAngle = r.F32();
    t.meldLayout = r.U8();
    t.canastaDecks = r.I32();
    t.blackjackDecks = r.I32();
    t.wishedSuit = static_cast<int8_t>(r.U8());
    t.mauMauState = r.I32();
    t.trickCounter = r.I32();
    for (uint8_t& v : t.rommeDisplay) v = r.U8();
    t.lastLanded.karte = r.Card();
    t.lastLanded.toPile = r.I32();
    t.lastLanded.toIndex = r.I32();
    t.lastLanded.fromPile = r.I32();
    t.lastLanded.fromIndex = r.I32();
}

// --- Zurizud's sub-record ----------------------------------------------------------------------

void WriteCanasta(TWriter& w, const TCanastaState& c) {
    const TCanastaSettings& s = c.settings;
    // A braced list has one element type, so 32-bit and 8-bit fields are written in separate loops
    // that take turns. The order of the loops is as much a part of the format as the order within
    // each list; joining two loops of the same width across another one would change the layout.
    for (int32_t v : {s.firstDealer, s.nextDealer, s.roundsLimit, s.pointsLimit, s.cardSets}) w.I32(v);
    for (uint8_t v : {s.teamPlay, s.negativeWithoutCanasta, s.wildCanastas}) w.U8(v);
    w.I32(s.cardsDealt);
    w.U8(s.redThreesPositive);
    for (int32_t v : {s.goingOutBonus, s.concealedBonus, s.mixedCanasta, s.naturalCanasta, s.wildCanasta,
                      s.redThreeBonus, s.fourRedThreesBonus, s.jokerValue, s.cardsDrawn, s.startCards})
        w.I32(v);
    w.U8(s.pileAlwaysFrozen);
    for (const auto* a : {&c.teams, &c.sideMelded, &c.sideHasCanasta, &c.meldedEarlier, &c.tookPile})
        for (uint8_t v : *a) w.U8(v);
    w.U8(c.pileFrozen);
    w.U8(c.takeMode);
    w.Card(c.zwangkarte);
    w.Card(c.spielmit2zwang);
    for (int32_t v : {c.planPoints, c.frozenPilePoints, c.minFirstMeld, c.pointsThisTurn, c.wentOut}) w.I32(v);
    w.U8(c.wentOutConcealed);
    const TCanastaFlow& f = c.flow;
    for (int32_t v : {f.lastSeat, f.turnCounter, f.cardsAtDraw, f.meldActions, f.startTick}) w.I32(v);
    w.U8(f.autoLay);
    w.U8(f.redThreeFlag);
    w.I32(f.redThreesOwed);
    w.I32(f.drawnPile);
    for (uint8_t v : {f.pileTaken, f.redThreeFound, f.holdsTwo, f.laidPoints}) w.U8(v);
    w.I32(f.cardsThisTurn);
    w.Card(f.savedZwangkarte);
    w.Card(f.savedMit2zwang);
    w.U8(f.partnerNoticeShown);
    w.U8(f.selectionSent);
    for (const TCanastaHistoryEntry& h : f.history) {
        w.U8(h.group);
        w.U8(h.position);
        w.I16(h.slot);
    }
    w.I32(f.historyCount);
    for (const THand& h : f.planMelds) w.Hand(h);
    w.I32(f.planCount);
    for (const std::string& l : f.debugLines) w.Str(l, kTextField);
    w.I32(f.firstMeldNotices);
}

// Mirror of WriteCanasta, with pointers in the lists where the writer has values. Counts and
// places are held to their limits as they come in, for example the history count to
// kCanastaHistory, so that a damaged file is refused here rather than met later as a loop bound or
// an index.
void ReadCanasta(TReader& r, TCanastaState& c) {
    TCanastaSettings& s = c.settings;
    for (int32_t* v : {&s.firstDealer, &s.nextDealer, &s.roundsLimit, &s.pointsLimit, &s.cardSets}) *v = r.I32();
    r.Range(s.cardSets, 1, 3, "card sets");
    for (uint8_t* v : {&s.teamPlay, &s.negativeWithoutCanasta, &s.wildCanastas}) *v = r.U8();
    s.cardsDealt = r.I32();
    s.redThreesPositive = r.U8();
    for (int32_t* v : {&s.goingOutBonus, &s.concealedBonus, &s.mixedCanasta, &s.naturalCanasta, &s.wildCanasta,
                       &s.redThreeBonus, &s.fourRedThreesBonus, &s.jokerValue, &s.cardsDrawn, &s.startCards})
        *v = r.I32();
    s.pileAlwaysFrozen = r.U8();
    for (auto* a : {&c.teams, &c.sideMelded, &c.sideHasCanasta, &c.meldedEarlier, &c.tookPile})
        for (uint8_t& v : *a) v = r.U8();
    c.pileFrozen = r.U8();
    c.takeMode = r.U8();
    c.zwangkarte = r.Card();
    c.spielmit2zwang = r.Card();
    for (int32_t* v : {&c.planPoints, &c.frozenPilePoints, &c.minFirstMeld, &c.pointsThisTurn, &c.wentOut})
        *v = r.I32();
    r.Range(c.wentOut, 0, kMaxSeats, "seat that went out");
    c.wentOutConcealed = r.U8();
    TCanastaFlow& f = c.flow;
    for (int32_t* v : {&f.lastSeat, &f.turnCounter, &f.cardsAtDraw, &f.meldActions, &f.startTick}) *v = r.I32();
    f.autoLay = r.U8();
    f.redThreeFlag = r.U8();
    f.redThreesOwed = r.I32();
    f.drawnPile = r.I32();
    for (uint8_t* v : {&f.pileTaken, &f.redThreeFound, &f.holdsTwo, &f.laidPoints}) *v = r.U8();
    f.cardsThisTurn = r.I32();
    f.savedZwangkarte = r.Card();
    f.savedMit2zwang = r.Card();
    f.partnerNoticeShown = r.U8();
    f.selectionSent = r.U8();
    for (TCanastaHistoryEntry& h : f.history) {
        h.group = r.U8();
        h.position = r.U8();
        h.slot = r.I16();
        // Group 0 and slot 0 are accepted too. All entries of the history are stored, whatever
        // historyCount says, and an entry not in use has to pass this check like the others.
        r.Range(h.group, 0, kK12Groups, "history group");
        r.Range(h.slot, 0, kPileSlots, "history slot");
    }
    f.historyCount = r.I32();
    r.Range(f.historyCount, 0, kCanastaHistory, "history count");
    for (THand& h : f.planMelds) r.Hand(h);
    f.planCount = r.I32();
    r.Range(f.planCount, 0, 12, "plan count");
    for (std::string& l : f.debugLines) l = r.Str(kTextField);
    f.firstMeldNotices = r.I32();
}

// --- Rommé's and Gin Rummy's record --------------------------------------------------------------

void WriteRomme(TWriter& w, const TRommeState& s) {
    // Also run by RommeStateBytes to find the length of the record. A field added here therefore
    // changes the length DecodeRommeState insists on, and Rommé records of the former length are
    // refused from then on.
    const TRommeOptions& o = s.options;
    w.I32(o.firstDealer);
    w.I32(o.nextDealer);
    w.U8(o.positiveScoring);
    for (int32_t v : {o.handLimit, o.pointLimit, o.firstMeldMinimum, o.decks, o.jokerValue}) w.I32(v);
    for (uint8_t v : {o.cornerRuns, o.doubledSuits, o.layOnOthers, o.sortByValue}) w.U8(v);
    w.I32(o.cardsDealt);
    for (uint8_t v : {o.oklahomaGin, o.layOffOnKnocker, o.layOffOnGin}) w.U8(v);
    w.Card(s.takenDiscard);
    for (uint8_t v : {s.knocked, s.knockFinal, s.secondTurn}) w.U8(v);
    for (int32_t v : {s.knocker, s.knockLimit, s.passes}) w.I32(v);
    w.U8(s.handVoid);
    w.Hand(s.ginDeadwoodHand);
    w.Hand(s.ginLayOffList);
    for (int16_t v : s.deadwoodCache) w.I16(v);
    w.I32(s.cacheCount);
    w.U8(s.deadwoodSearch);
    w.I32(s.turnStartCount);
    w.Hand(s.turnStartHand);
    for (int32_t v : {s.turns, s.decisions, s.waitFrames, s.lastDiscarder, s.frameCounter, s.frameCounter2, s.dealTick})
        w.I32(v);
    w.I16(s.shuffleCounter);
    w.U8(s.firstHand);
    w.U8(s.noGame);
    for (int32_t v : s.jokerStats) w.I32(v);
    for (const auto& seat : s.reserved)
        for (uint8_t v : seat) w.U8(v);
}

// Fills the scratch state that DecodeRommeState provides, so values that turn out to be wrong do
// not reach the caller's state. Each value with a known range is checked soon after it is read;
// the outcome is collected in the reader and asked for at the end.
void ReadRomme(TReader& r, TRommeState& s) {
    TRommeOptions& o = s.options;
    o.firstDealer = r.I32();
    // The option is 1 for a random dealer and k + 1 for seat k, so 4 means seat 3 and the highest
    // value is one above kMaxSeats.
    r.Range(o.firstDealer, 1, kMaxSeats + 1, "first dealer");
    o.nextDealer = r.I32();
    r.Range(o.nextDealer, 1, 7, "next dealer");
    o.positiveScoring = r.U8();
    for (int32_t* v : {&o.handLimit, &o.pointLimit, &o.firstMeldMinimum, &o.decks, &o.jokerValue}) *v = r.I32();
    // 99999 has to pass here and for the point limit, since it is the value that stands for no
    // limit. For the point limit 0 means the same.
    r.Range(o.handLimit, 0, 99999, "hand limit");
    r.Range(o.pointLimit, 0, 99999, "point limit");
    r.Range(o.firstMeldMinimum, 0, 10000, "first meld minimum");
    r.Range(o.decks, 1, 3, "card sets");
    r.Range(o.jokerValue, 0, 1000, "joker value");
    for (uint8_t* v : {&o.cornerRuns, &o.doubledSuits, &o.layOnOthers, &o.sortByValue}) *v = r.U8();
    o.cardsDealt = r.I32();
    r.Range(o.cardsDealt, 0, kHandSize, "cards dealt");
    for (uint8_t* v : {&o.oklahomaGin, &o.layOffOnKnocker, &o.layOffOnGin}) *v = r.U8();
    s.takenDiscard = r.Card();
    r.Range(s.takenDiscard.hi, 0, kHandSize, "taken card's place");
    for (uint8_t* v : {&s.knocked, &s.knockFinal, &s.secondTurn}) *v = r.U8();
    for (int32_t* v : {&s.knocker, &s.knockLimit, &s.passes}) *v = r.I32();
    r.Range(s.knocker, 0, kMaxSeats, "knocker");
    r.Range(s.knockLimit, 0, 1000, "knock limit");
    r.Range(s.passes, 0, kMaxSeats, "passes");
    s.handVoid = r.U8();
    r.Hand(s.ginDeadwoodHand);
    r.Hand(s.ginLayOffList);
    for (int16_t& v : s.deadwoodCache) {
        v = r.I16();
        // The lower bound is -1 and not 0 because -1 marks a value the cache does not know yet.
        r.Range(v, -1, 10000, "deadwood value");
    }
    s.cacheCount = r.I32();
    r.Range(s.cacheCount, 0, kRommeCacheSize, "deadwood cache count");
    s.deadwoodSearch = r.U8();
    s.turnStartCount = r.I32();
    r.Range(s.turnStartCount, 0, kHandSize, "hand count at the draw");
    r.Hand(s.turnStartHand);
    for (int32_t* v : {&s.turns, &s.decisions, &s.waitFrames, &s.lastDiscarder, &s.frameCounter, &s.frameCounter2,
                       &s.dealTick})
        *v = r.I32();
    r.Range(s.turns, 0, INT32_MAX, "turns");
    r.Range(s.lastDiscarder, 0, kMaxSeats, "last discarder");
    s.shuffleCounter = r.I16();
    s.firstHand = r.U8();
    s.noGame = r.U8();
    for (int32_t& v : s.jokerStats) {
        v = r.I32();
        r.Range(v, 0, INT32_MAX, "joker count");
    }
    for (auto& seat : s.reserved)
        for (uint8_t& v : seat) {
            v = r.U8();
            // One mark for each hand position of each seat; a byte other than 0 or 1 shows that
            // the record is damaged or that the reader has lost step with the writer.
            r.Range(v, 0, 1, "kept-back mark");
        }
}

// --- The record's checks across sections -----------------------------------------------------------

bool CardValid(const TKarte& k) { return k.rank <= rkJoker && k.suit <= suTrumps; }

// Every open group names cards that lie in the meld pile, each slot once.
bool MeldGroupsMatchPile(const Tk12Container& k, const TPileRecord& pile, std::string* why) {
    // Slots count from 1, hence one entry more than there are slots, with entry 0 unused. One list
    // serves all groups, so a card named by two different groups is found just like one named
    // twice within a group.
    std::vector<bool> used(kPileSlots + 1, false);
    for (int g = 1; g <= kK12Groups; ++g) {
        // The near groups come first in the numbering and the far groups follow, each kind opened
        // from its start. With nearCount 3 and farCount 2, groups 1 to 3 and groups kK12NearGroups
        // + 1 and + 2 are open; the rest are skipped, whatever they contain.
        const bool open = g <= kK12NearGroups ? g <= k.nearCount : g - kK12NearGroups <= k.farCount;
        if (!open) continue;
        const THand64& grp = k.groups[g];
        for (int j = 1; j <= grp.anz; ++j) {
            const TKarte& e = grp.k(j);
            // In a meld group `hi` holds the card's slot in the meld pile, counted from 1, while
            // karten is indexed from 0. Slot 5 therefore means karten[4].
            const int s = e.hi;
            const bool present = s >= 1 && s <= pile.anzahl && pile.karten[s - 1].rank != 0;
            // An entry of rank 0 names only a slot and agrees with whatever card lies there. Any
            // other entry must agree in both rank and suit.
            const bool same = present && (e.rank == 0 || (e.rank == pile.karten[s - 1].rank &&
                                                          e.suit == pile.karten[s - 1].suit));
            // The order of the two tests matters: `same` holds only for a slot within the pile, so
            // used[s] is not reached with a slot number from the file that lies outside the list.
            if (!same || used[s]) {
                if (why)
                    *why = "meld group " + std::to_string(g) + " names slot " + std::to_string(s) +
                           " that the meld pile does not hold";
                return false;
            }
            used[s] = true;
        }
    }
    return true;
}

}  // namespace

// The common reflected CRC-32, worked out bit by bit without a table: it starts with all bits set
// and is inverted at the end, so no data at all gives 0.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from 0 gives a mask of all ones when the bit is 1 and of all
        // zeros when it is 0. The polynomial is thus mixed in exactly when a 1 is shifted out,
        // without a branch.
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Sets the number of copies in each of the four suits and does not add to it, so a second call for
// the same rank replaces the first. It returns the object itself, which lets calls for different
// ranks be chained.
TDeckCounts& TDeckCounts::Ranks(std::initializer_list<int> ranks, int n) {
    for (int r : ranks)
        for (int su = suClubs; su <= suDiamonds; ++su) copies[r][su] = static_cast<uint8_t>(n);
    return *this;
}

// Thirteen ranks in four suits, n times each: 52 cards for n = 1, 104 for n = 2. Ranks not in the
// list, the joker among them, keep what a fresh TDeckCounts holds.
TDeckCounts TDeckCounts::Full52(int n) {
    TDeckCounts d;
    return d.Ranks({rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing,
                    rkAce},
                   n);
}

// The counts stay in the tally between calls, so a card that appears too often is found even when
// its copies lie in different piles. With Full52(2) two aces of clubs pass, and the third brings
// the count to 3 against 2 and is refused. Rank 0 is an empty slot: it passes and is not counted.
bool TCardTally::Card(TKarte k, const std::string& where, std::string& why) {
    if (k.rank == 0) return true;
    const std::string card = "the card of rank " + std::to_string(k.rank) + " and suit " + std::to_string(k.suit);
    // Rank and suit are tested before they are used as indices into the deck's table; the last
    // condition must stay last.
    if (k.rank > rkJoker || k.suit < suClubs || k.suit > suDiamonds || deck_.copies[k.rank][k.suit] == 0) {
        why = where + " holds " + card + ", which the deck does not have";
        return false;
    }
    ++counted_;
    if (++seen_[k.rank][k.suit] > deck_.copies[k.rank][k.suit]) {
        why = where + " holds " + card + " once more than the deck has it";
        return false;
    }
    return true;
}

// Stops at the first card that does not fit, with the reason in `why`; the tally then holds only
// the cards seen up to that point. The loop ends at kPileSlots even if the pile claims to hold
// more.
bool TCardTally::Pile(const TPileRecord& pile, int number, std::string& why) {
    const std::string where = "pile " + std::to_string(number);
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        if (!Card(pile.karten[i - 1], where, why)) return false;
    return true;
}

bool TCardTally::Hand(const THand& h, const std::string& what, std::string& why) {
    for (int i = 1; i <= h.anz && i <= kHandSize; ++i)
        if (!Card(h.cards[i - 1], what, why)) return false;
    return true;
}

// One tally runs through the piles, so together they may hold no more copies of a card than the
// deck has. Fewer are accepted; a game that needs an exact number compares `counted`, which is set
// only on success.
bool SavedPilesMatchDeck(const TSavedGame& g, const TDeckCounts& deck, std::initializer_list<int> copies,
                         std::string& why, int* counted) {
    TCardTally tally(deck);
    for (int p = 1; p <= kPileRecords; ++p) {
        // Piles listed in `copies` repeat cards that lie elsewhere. Counting them would make each
        // such card appear once too often and refuse a good save. Record 0 is left out by the
        // start of the loop and record 14 by this line.
        if (p == 14 || std::find(copies.begin(), copies.end(), p) != copies.end()) continue;
        if (!tally.Pile(g.piles[p], p, why)) return false;
    }
    if (counted) *counted = tally.Counted();
    return true;
}

// Starts a tally of its own, so the hand is compared with the deck alone: cards that also lie in a
// pile do not count against it.
bool HandMatchesDeck(const THand& h, const TDeckCounts& deck, const std::string& what, std::string& why) {
    TCardTally tally(deck);
    return tally.Hand(h, what, why);
}

// Runs the real writer over a fresh state with no buffer behind it and asks how many bytes it
// used, so the size follows WriteCommon without a number to maintain. The static keeps the result
// after the first call.
size_t CommonStateBytes() {
    static const size_t n = [] {
        TWriter w(nullptr, 0);
        auto g = std::make_unique<TGameState>();
        WriteCommon(w, *g);
        return w.Used();
    }();
    return n;
}

size_t CanastaStateBytes() {
    static const size_t n = [] {
        TWriter w(nullptr, 0);
        TCanastaState c;
        WriteCanasta(w, c);
        return w.Used();
    }();
    return n;
}

size_t RommeStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) {
        auto s = std::make_unique<TRommeState>();
        WriteRomme(w, *s);
    });
    return n;
}

// The buffer has exactly the measured size, which is why there is no check for overflow here,
// unlike for the parts EncodeGameRecord writes into fixed areas.
std::vector<uint8_t> EncodeRommeState(const TRommeState& s) {
    std::vector<uint8_t> b(RommeStateBytes(), 0);
    TWriter w(b.data(), b.size());
    WriteRomme(w, s);
    return b;
}

// The length is compared first, then the bytes are read into a scratch state, and `out` is
// assigned only when every check held. On a refusal it keeps its former value and `why` names the
// reason.
bool DecodeRommeState(const std::vector<uint8_t>& bytes, TRommeState& out, std::string& why) {
    if (bytes.size() != RommeStateBytes()) {
        why = "Rommé: " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(RommeStateBytes());
        return false;
    }
    TReader r(bytes.data(), bytes.size());
    auto s = std::make_unique<TRommeState>();
    ReadRomme(r, *s);
    if (!r.Ok()) {
        why = "Rommé: " + r.Why();
        return false;
    }
    out = *s;
    return true;
}

// Gives the offset of a game's section within the state block, or 0 if the type has none, which
// callers use directly as a condition. Type 5 has slot 4 and so starts 4 * gameBytes after
// `games`; type 4 gives 0. Types 3 and 14, 7 and 10, and 9 and 11 share a slot, which cannot
// collide because a save holds one game.
size_t gsofs::GameSection(int gameType) {
    // The slots in game-type order; Zurizud and the variants take none.
    static const int kSlot[kGameTypes] = {0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 6, 8, 9, 10, 3, 11, 12, 13};
    if (gameType < 0 || gameType >= kGameTypes || kSlot[gameType] < 0) return 0;
    return games + static_cast<size_t>(kSlot[gameType]) * gameBytes;
}

// Copies from the controller and its services and changes nothing there. The piles come from the
// records, not from the table, so the caller must have run CopyTableToRecords and set
// savedPickMode before.
void CaptureSavedGame(const TCG& c, TSavedGame& out) {
    out.gameType = c.gameType;
    out.piles = c.piles;
    out.savedPickMode = c.savedPickMode;
    out.seatCount = c.seatCount;
    out.stepValue = c.stepValue;
    out.gs = c.gs;
    // The clock is this machine's: the save keeps how long ago the last step was, in place of the
    // last interval, so that a load can re-base the step's tick on its own clock.
    out.gs.elapsed = std::max(0, static_cast<int32_t>(ctlui::Now() - static_cast<uint32_t>(c.gs.lastStepTick)));
    out.k12 = k12;
    GetRandomState(out.random);
    // Cleared first so that a game without a chip service writes zeros into its chip block instead
    // of whatever the memory held.
    std::memset(out.chips, 0, sizeof out.chips);
    if (CtlServices().SaveChipStacks) CtlServices().SaveChipStacks(out.chips);
    const TGameEntries& e = GameEntries(PlayedAsType(c.gameType));
    out.record = e.SaveRecord ? e.SaveRecord() : std::vector<uint8_t>();
}

// The record always has kGameRecordBytes bytes and starts out as zeros, so areas that nothing is
// written to are zero in the file. An empty vector means failure, with the reason in `why` if the
// caller passed one.
std::vector<uint8_t> EncodeGameRecord(const TSavedGame& g, std::string* why) {
    std::vector<uint8_t> rec(kGameRecordBytes, 0);
    uint8_t* ctl = rec.data();
    le::PutU32(ctl + ctlofs::gameType, g.gameType);
    for (int p = 0; p <= kPileRecords; ++p) {
        uint8_t* q = ctl + ctlofs::piles + p * ctlofs::pileRecordBytes;
        const TPileRecord& r = g.piles[p];
        for (int i = 0; i < kPileSlots; ++i) {
            // Four bytes to a card, with `hi` stored low byte first: 300 becomes 44 and 1, since 1
            // * 256 + 44 = 300. DecodeGameRecord puts it together again in the same way.
            q[4 * i] = r.karten[i].rank;
            q[4 * i + 1] = r.karten[i].suit;
            q[4 * i + 2] = static_cast<uint8_t>(r.karten[i].hi);
            q[4 * i + 3] = static_cast<uint8_t>(r.karten[i].hi >> 8);
        }
        le::PutI32(q + 4 * kPileSlots, r.anzahl);
        le::PutI32(q + 4 * kPileSlots + 4, r.nummer);
        q[4 * kPileSlots + 8] = r.kind;
    }
    ctl[ctlofs::savedPickMode] = g.savedPickMode;
    le::PutI32(ctl + ctlofs::seatCount, g.seatCount);
    le::PutI32(ctl + ctlofs::stepValue, g.stepValue);

    uint8_t* gs = rec.data() + kGameStateBlockOffset;
    le::PutU32(gs + gsofs::stamp, gsofs::kStamp);
    TWriter common(gs + gsofs::common, gsofs::commonBytes);
    WriteCommon(common, g.gs);
    TWriter can(gs + gsofs::canasta, gsofs::canastaBytes);
    WriteCanasta(can, g.gs.can);
    if (common.Overflow() || can.Overflow()) {
        if (why) *why = "the game state does not fit its block";
        return {};
    }
    if (const size_t at = gsofs::GameSection(g.gameType)) {
        // Rommé keeps its state inside the controller's game state, so its bytes are made here;
        // the other games deliver theirs through SaveRecord, already collected in g.record.
        const std::vector<uint8_t> own = PlayedAsType(g.gameType) == gtRomme ? EncodeRommeState(g.gs.romme) : g.record;
        if (own.size() > gsofs::gameBytes - 4) {
            if (why) *why = "the game's own record does not fit its section";
            return {};
        }
        // The section begins with the length of the record, which takes the four bytes subtracted
        // in the test above. A game that keeps no record writes the length 0, and the decoder then
        // leaves the record out.
        le::PutU32(gs + at, static_cast<uint32_t>(own.size()));
        if (!own.empty()) std::memcpy(gs + at + 4, own.data(), own.size());
    }
    WriteK12State(g.k12, gs + gsofs::k12);
    for (int i = 0; i < kRandomStateWords; ++i) le::PutU32(gs + gsofs::random + 4 * i, g.random[i]);
    // This must stay the last write into the state block. The sum is formed while the four bytes
    // of the check field are still zero, and DecodeGameRecord clears them in a copy before it
    // forms its own.
    le::PutU32(gs + gsofs::check, Crc32(gs, kGameStateBlockBytes));

    std::memcpy(rec.data() + kChipBlockOffset, g.chips, kChipBlockBytes);
    return rec;
}

// Goes from the coarse checks (size, type, stamp, check value) to the single values. `out` is
// filled along the way and is left half filled by a refusal, so callers have to hand in an object
// they can throw away, as LoadGame does.
bool DecodeGameRecord(const uint8_t* data, size_t size, int expectedType, TSavedGame& out, std::string* why) {
    auto refuse = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (!data || size != kGameRecordBytes)
        return refuse("a game file of " + std::to_string(size) + " bytes");
    const uint8_t* ctl = data;
    const uint32_t type = le::GetU32(ctl + ctlofs::gameType);
    // Compared as an unsigned number first: a huge value from a damaged file would otherwise
    // become negative in the cast to int.
    if (type >= static_cast<uint32_t>(kGameTypes) || static_cast<int>(type) != expectedType)
        return refuse("a game of type " + std::to_string(type) + " where " + std::to_string(expectedType) +
                      " was expected");
    const uint8_t* gs = data + kGameStateBlockOffset;
    if (le::GetU32(gs + gsofs::stamp) != gsofs::kStamp) return refuse("an unknown version stamp");
    std::vector<uint8_t> block(gs, gs + kGameStateBlockBytes);
    le::PutU32(block.data() + gsofs::check, 0);
    if (Crc32(block.data(), block.size()) != le::GetU32(gs + gsofs::check))
        return refuse("a game state whose check value does not match");

    out.gameType = static_cast<uint8_t>(type);
    for (int p = 0; p <= kPileRecords; ++p) {
        const uint8_t* q = ctl + ctlofs::piles + p * ctlofs::pileRecordBytes;
        TPileRecord& r = out.piles[p];
        r.anzahl = le::GetI32(q + 4 * kPileSlots);
        r.nummer = le::GetI32(q + 4 * kPileSlots + 4);
        r.kind = q[4 * kPileSlots + 8];
        if (r.anzahl < 0 || r.anzahl > kPileSlots)
            return refuse("pile " + std::to_string(p) + " with " + std::to_string(r.anzahl) + " cards");
        if (r.kind > skRemote) return refuse("pile " + std::to_string(p) + " of seat kind " + std::to_string(r.kind));
        for (int i = 0; i < kPileSlots; ++i) {
            r.karten[i] = TKarte{q[4 * i], q[4 * i + 1], static_cast<uint16_t>(q[4 * i + 2] | (q[4 * i + 3] << 8))};
            // Every slot has to hold a possible card, also those beyond the pile's count. An empty
            // slot with rank 0 and suit 0 passes.
            if (!CardValid(r.karten[i]))
                return refuse("pile " + std::to_string(p) + " with an impossible card at " + std::to_string(i + 1));
        }
    }
    out.savedPickMode = ctl[ctlofs::savedPickMode];
    out.seatCount = le::GetI32(ctl + ctlofs::seatCount);
    out.stepValue = le::GetI32(ctl + ctlofs::stepValue);
    if (out.seatCount < 1 || out.seatCount > kMaxSeats) return refuse("a seat count of " + std::to_string(out.seatCount));

    TReader common(gs + gsofs::common, gsofs::commonBytes);
    ReadCommon(common, out.gs);
    if (!common.Ok()) return refuse("game state: " + common.Why());
    TReader can(gs + gsofs::canasta, gsofs::canastaBytes);
    ReadCanasta(can, out.gs.can);
    if (!can.Ok()) return refuse("Zurizud state: " + can.Why());
    // Possible only now that both the seat count and the common part are known. In a game of four
    // seats 0 to 4 pass and 5 is refused, although it would be a seat in a larger game.
    if (out.gs.akspieler < 0 || out.gs.akspieler > out.seatCount)
        return refuse("seat " + std::to_string(out.gs.akspieler) + " on turn of " + std::to_string(out.seatCount));
    const TPendingRemoval& rm = out.gs.removal;
    // Pile and card matter only while the flag is 3; otherwise they may hold anything. The pile
    // number is tested before it serves as an index, and the card, counted from 1, must lie within
    // that pile.
    if (rm.flag == 3 && (rm.pile < 1 || rm.pile > kPileRecords || rm.card < 1 || rm.card > out.piles[rm.pile].anzahl))
        return refuse("a pending card " + std::to_string(rm.card) + " of pile " + std::to_string(rm.pile));
    // Stays empty for Rommé, whose record goes straight into out.gs.romme, and for a section of
    // length 0. LoadGame takes an empty record to mean that there is nothing to hand to the game.
    out.record.clear();
    if (const size_t at = gsofs::GameSection(out.gameType)) {
        // The game's own record is checked whole here; nothing of it is applied before the load.
        const uint32_t n = le::GetU32(gs + at);
        // Must come before the bytes are copied out: the length is from the file, and one larger
        // than the section would make the copy run on into the data behind it.
        if (n > gsofs::gameBytes - 4) return refuse("a game record of " + std::to_string(n) + " bytes");
        std::vector<uint8_t> own(gs + at + 4, gs + at + 4 + n);
        std::string what;
        if (n == 0) {
            // A save from before the games' sections: the game keeps the record it has.
        } else if (PlayedAsType(out.gameType) == gtRomme) {
            if (!DecodeRommeState(own, out.gs.romme, what)) return refuse(what);
        } else {
            const TGameEntries& e = GameEntries(PlayedAsType(out.gameType));
            if (!e.LoadRecord) return refuse("a record of a game that keeps none");
            if (!e.LoadRecord(own, false, what)) return refuse(what);
            out.record = std::move(own);
        }
    }
    if (!ReadK12State(gs + gsofs::k12, kK12StateBytes, out.k12)) return refuse("the meld groups");
    std::string what;
    // Needs the piles and the meld groups together, so it waits until both have been decoded. The
    // groups only point to slots; a slot without its card would leave a group showing something
    // that is not on the table.
    if (!MeldGroupsMatchPile(out.k12, out.piles[kMeldPile], &what)) return refuse(what);
    for (int i = 0; i < kRandomStateWords; ++i) out.random[i] = le::GetU32(gs + gsofs::random + 4 * i);
    if (out.random[kRandomStateWords - 1] > 624) return refuse("the random source's state");
    std::memcpy(out.chips, data + kChipBlockOffset, kChipBlockBytes);
    // Last, the game's checks across the parts: its cards, its record and its chips together.
    if (gsofs::GameSection(out.gameType)) {
        const TGameEntries& e = GameEntries(PlayedAsType(out.gameType));
        if (e.CheckSave && !e.CheckSave(out, what)) return refuse(what);
    }
    return true;
}

// The name is in Windows-1252, one byte a letter, and the loop takes unsigned chars so that the
// umlaut bytes compare as 0xC4 and the like instead of as negative numbers. Dots and slashes are
// refused along with everything else outside the list, so an accepted name cannot lead into
// another folder. A name of blanks alone is refused too, while a single "-" is enough.
bool ValidSaveName(const std::string& name) {
    if (name.empty() || name.size() > kSaveNameLength || name[0] == '.') return false;
    bool letters = false;
    for (unsigned char c : name) {
        const bool umlaut = c == 0xC4 || c == 0xD6 || c == 0xDC || c == 0xE4 || c == 0xF6 || c == 0xFC || c == 0xDF;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '-' || c == '_' || umlaut;
        if (!ok) return false;
        letters = letters || c != ' ';
    }
    return letters;
}

// For the base "saves/Abend" and the code "abc" the game file is "saves/Abend.abc", the dialog
// file "saves/Abend._abc" and the memory file "saves/Abend.xabc". Any kind other than sfDialog and
// sfMemory gives the game file.
std::string SaveFilePath(const std::string& base, const std::string& code, int kind) {
    const char* mid = kind == sfDialog ? "._" : kind == sfMemory ? ".x" : ".";
    // Only the save's own name is a program text (Windows-1252); the folder before it is a path
    // as the system gave it and stays byte for byte, whatever letters it holds.
    const size_t slash = base.find_last_of('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return base.substr(0, nameAt) + plat::Utf8FromW1252(base.substr(nameAt) + mid + code);
}

// --- Saving and loading --------------------------------------------------------------------------

namespace {

// Exceptions end here on purpose of the callers: SaveGame and LoadGame write their log line from
// within a catch block, where a new exception would leave the function. Without an application the
// line is dropped.
void SaveLog(const std::string& text) {
    if (TQLXApplication* app = QLXApp()) {
        try {
            app->WriteProtocol(text);
        } catch (...) {
        }
    }
}

// The stream is closed before its state is asked, because buffered bytes may reach the disk only
// at the close and a full disk may not show before that.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    return !f.fail();
}

// An empty file counts as read and gives an empty vector; the size check of the decoder then
// refuses it.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

// With the error code variant a path that cannot be examined counts as not there instead of
// throwing. A folder of that name gives false as well.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The temporary file lies in the same folder as its target, so the final rename stays within one
// file system and needs no copying.
std::string TempOf(const std::string& path) { return path + ".tmp"; }

// The random state of the game loaded last, until the game has started again.
bool gRandomPending = false;
uint32_t gRandomLoaded[kRandomStateWords];

// Re-bases the ticks of a loaded game that the controller waits on onto the running clock: its last
// step lies as long ago as it did when the game was saved (at most a minute; a save that kept the
// last interval there instead serves as well), and the speech bubbles' starts move with it. The
// saving machine's clock may have stood far ahead of this one: the computer players would wait for
// this clock to reach it. (The deal ticks the games keep are only written, never waited on.)
void RebaseClock(TGameState& g) {
    // Example: saved with a last step at 900000 and 2000 elapsed, loaded when the clock shows
    // 50000. The step moves to 48000, the shift is -852000, and a bubble begun at 899500 now
    // starts at 47500. One marked 905000 would land at 53000, after now, and is set to 50000. The
    // unsigned arithmetic keeps this right when the tick counter wraps.
    const uint32_t now = ctlui::Now();
    const int32_t since = std::clamp<int32_t>(g.elapsed, 0, 60000);
    const uint32_t step = now - static_cast<uint32_t>(since);
    const int32_t shift = static_cast<int32_t>(step - static_cast<uint32_t>(g.lastStepTick));
    g.lastStepTick = static_cast<int32_t>(step);
    g.elapsed = since;
    for (TBubbleTimer& b : g.bubbles) {
        uint32_t t = static_cast<uint32_t>(b.startTick) + static_cast<uint32_t>(shift);
        if (static_cast<int32_t>(t - now) > 0) t = now;  // no bubble began after now
        b.startTick = static_cast<int32_t>(t);
    }
}

}  // namespace

// LoadGame sets the random state at once, but numbers drawn while the game is being started again
// would move it on. Calling this afterwards puts the saved sequence back to its place. It works
// once for each load; with nothing pending it does nothing.
void ResumeLoadedRandomState() {
    if (gRandomPending) SetRandomState(gRandomLoaded);
    gRandomPending = false;
}

// The result is true when saving FAILED, the opposite of LoadGame. False means that the save was
// made or that it was not to be made, because an existing one was not released for replacement.
bool TCG::SaveGame(const std::string& base, const std::string& question, bool silent) {
    const std::string code = GameNames().code[gameType];
    const std::string files[3] = {SaveFilePath(base, code, sfGame), SaveFilePath(base, code, sfDialog),
                                  SaveFilePath(base, code, sfMemory)};
    std::vector<std::string> written;  // temporary files to remove on failure
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        for (const std::string& t : written) std::filesystem::remove(t, ec);
        SaveLog("Saving the game to " + files[0] + " failed: " + why);
        return true;
    };
    try {
        // Only a save that is not silent asks, and only if the game file is already there. Without
        // an application there is nobody to answer, which counts as a no.
        if (Exists(files[0]) && !silent) {
            TQLXApplication* app = QLXApp();
            if (!app || app->MessageById(7, question) != mrYes) return false;
        }
        // CaptureSavedGame reads the pile records and savedPickMode, so both must be brought up to
        // date from the table and from aStatus first; otherwise the save would hold an earlier
        // position.
        CopyTableToRecords();
        savedPickMode = aStatus;
        auto g = std::make_unique<TSavedGame>();
        CaptureSavedGame(*this, *g);
        std::string why;
        const std::vector<uint8_t> rec = EncodeGameRecord(*g, &why);
        if (rec.empty()) return fail(why);
        // The name goes onto the list before anything is written, so that a file broken off
        // halfway is removed as well.
        written.push_back(TempOf(files[0]));
        if (!WriteWhole(written.back(), rec)) return fail("the game file cannot be written");
        TQLXApplication* app = QLXApp();
        const int table = ShellDialogIds().tableDialog;
        const bool withDialog = app && table >= 1 && app->Dialog(table);
        if (withDialog) {
            written.push_back(TempOf(files[1]));
            if (!app->SaveDialogRecord(table, written.back())) return fail("the dialog file cannot be written");
        }
        // A computer player without a memory writes no file; then the save has none either.
        TAbstractCardAIImpl* ai = GetCardAIByType(gameType);
        bool withMemory = false;
        if (ai) {
            written.push_back(TempOf(files[2]));
            if (!ai->SaveState(written.back())) return fail("the computer player's memory was not saved");
            withMemory = Exists(written.back());
        }
        // Everything is written: only now the previous save gives way. The game file goes last, so
        // a listing never shows a save whose other files are missing.
        std::error_code ec;
        if (withDialog) std::filesystem::rename(TempOf(files[1]), files[1], ec);
        // Each rename clears the error code when it succeeds and runs only if the one before did,
        // so the first error stops the chain and its text is the one reported.
        if (!ec && withMemory) std::filesystem::rename(TempOf(files[2]), files[2], ec);
        if (!ec) std::filesystem::rename(TempOf(files[0]), files[0], ec);
        if (ec) return fail("the files cannot be renamed into place: " + ec.message());
        if (!withDialog) std::filesystem::remove(files[1], ec);  // a stale one would not match
        if (!withMemory) std::filesystem::remove(files[2], ec);
        if (!silent && app) app->MessageById(8, question);
        return false;
    } catch (const std::exception& e) {
        // An exception from any step above, such as a lack of memory, takes the same way out as an
        // ordinary failure: temporary files removed, a log line, true as the result.
        return fail(e.what());
    }
}

// Returns true when the game was loaded. The file must belong to the game type now selected,
// because its ending comes from that type's code and DecodeGameRecord compares the type inside.
// The tutorial value of the running session is kept; the saved one is not taken over.
bool TCG::LoadGame(const std::string& base, bool showRoundEnd) {
    const uint8_t tutorial = gs.tutorial;
    const std::string code = GameNames().code[gameType];
    const std::string gameFile = SaveFilePath(base, code, sfGame);
    const std::string dialogFile = SaveFilePath(base, code, sfDialog);
    const std::string memoryFile = SaveFilePath(base, code, sfMemory);
    auto refuse = [&](const std::string& why) {
        SaveLog("Saved game " + gameFile + " refused: " + why);
        return false;
    };
    try {
        // Everything is read and checked first; the running game stays as it is until all passed.
        std::vector<uint8_t> bytes;
        if (!ReadWhole(gameFile, bytes)) return refuse("the file cannot be read");
        auto g = std::make_unique<TSavedGame>();
        std::string why;
        if (!DecodeGameRecord(bytes.data(), bytes.size(), gameType, *g, &why)) return refuse(why);
        TQLXApplication* app = QLXApp();
        const int table = ShellDialogIds().tableDialog;
        bool withDialog = !tutorial && app && table >= 1 && app->Dialog(table) && Exists(dialogFile);
        if (withDialog) {
            // The dialog file only holds how the table's elements looked: a damaged one costs
            // that look alone, the game loads and the dialogs keep their current state.
            std::vector<uint8_t> d;
            // The record is tried out on a copy of the dialog, so a file that proves damaged
            // halfway through has not altered the real one. The real dialog reads the file only
            // further down, when the rest of the load is done.
            TQLXDialog probe = *app->Dialog(table);
            std::string dialogWhy = "the file cannot be read";
            if (!ReadWhole(dialogFile, d) || !ReadDialogRecord(d.data(), d.size(), probe, &dialogWhy)) {
                SaveLog("Saved game " + gameFile + ": the dialog file " + dialogFile + " is not used (" + dialogWhy +
                        "); the dialogs keep their current state");
                withDialog = false;
            }
        }
        // The memory goes into the freshly registered computer player, which the shell drops again
        // when the load fails.
        if (TAbstractCardAIImpl* ai = GetCardAIByType(gameType); ai && Exists(memoryFile))
            if (!ai->LoadState(memoryFile)) return refuse("the computer player's memory does not load");

        // The last check that can refuse the save. The statements after RebaseClock overwrite the
        // running game, so a new check belongs above this point.
        if (CtlServices().CheckChipStacks && !CtlServices().CheckChipStacks(g->chips))
            return refuse("the chip stacks cannot be laid out");
        RebaseClock(g->gs);

        gs = g->gs;
        gs.tutorial = tutorial;
        gameType = g->gameType;
        piles = g->piles;
        savedPickMode = g->savedPickMode;
        seatCount = g->seatCount;
        stepValue = g->stepValue;
        k12 = g->k12;
        SetRandomState(g->random);
        std::memcpy(gRandomLoaded, g->random, sizeof gRandomLoaded);
        gRandomPending = true;
        if (CtlServices().RestoreChipStacks) CtlServices().RestoreChipStacks(g->chips);
        // The game's own record passed its check with the rest; the table's layout reads it.
        if (const TGameEntries& e = GameEntries(PlayedAsType(gameType)); !g->record.empty() && e.LoadRecord)
            e.LoadRecord(g->record, true, why);
        // Lays out the table from the pile records just assigned. The dialog file is read after
        // it, so that the saved look of the elements comes on top of this layout.
        CopyRecordsToTable();
        if (withDialog) app->LoadDialogRecord(table, dialogFile);
        // The loaded groups replace those the index was built for, so it has to be built again
        // before the groups are used.
        if (gs.meldGroupsInUse) k12.BuildCardIndex();
        aStatus = savedPickMode;
        ShowActionPanel(false, false);
        // Nothing the panel changed survives.
        gs = g->gs;
        gs.tutorial = tutorial;
        // Two separate variables that differ only in the capital letter; the loaded number of
        // seats has to reach both.
        SeatCount = seatCount;
        // A game saved in this phase stood at its round result. The dialogs still open from the
        // session before are hidden, and the result is shown anew with kind 1, so that the round
        // is not counted a second time.
        if (gs.phase == 5) {
            gs.prompt.questionOpen = 0;
            const TShellDialogIds& ids = ShellDialogIds();
            ctlui::HideDialog(ResultDialogIds().roundMessage);
            ctlui::HideDialog(ids.resultListDialog);
            ctlui::HideDialog(ids.actionPanel);
            TGameResult again;
            again.kind = 1;
            ShowRoundResults(again, showRoundEnd);
        }
        return true;
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}
