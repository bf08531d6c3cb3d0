// Doppelkopf's state as one record of fixed size, the game's section of a saved game, and the
// entries of Doppelkopf's slot that stand so far.
#include <algorithm>
#include <climits>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/moveslots.h"
#include "core/recordio.h"
#include "core/results.h"
#include "core/savegame.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/doppelkopfki.h"

namespace {

constexpr int kMaxCardsInHand = 12;

// A hand of at most `slots` cards as a count and `slots` card fields: a trick needs four, the
// playable cards twelve, far less than a whole hand record.
void WriteCards(TRecordWriter& w, const THand& h, int slots) {
    const int n = h.anz < 0 ? 0 : (h.anz > slots ? slots : h.anz);
    w.U8(static_cast<uint8_t>(n));
    for (int i = 1; i <= slots; ++i)
        w.Card(i <= n ? h.k(i) : TKarte{});
}

bool DoppelkopfCard(TKarte k) {
    return k.suit >= 1 && k.suit <= 4 &&
           (k.rank == rkNine || k.rank == rkJack || k.rank == rkQueen || k.rank == rkKing || k.rank == rkTen ||
            k.rank == rkAce);
}

void ReadCards(TRecordReader& r, THand& h, int slots, bool seats, const char* what) {
    handclear(h);
    const int n = r.U8();
    r.Range(n, 0, slots, what);
    for (int i = 1; i <= slots; ++i) {
        const TKarte k = r.Card();
        if (i > n || !r.Ok())
            continue;
        if (!DoppelkopfCard(k))
            r.Fail(std::string("an impossible card in ") + what);
        if (seats)
            r.Range(k.hi, 1, kDkPlayers, what);
        handaddk(h, k);
    }
}

void WriteSeat(TRecordWriter& w, const DkSeatState& s) {
    for (uint8_t v : {s.vorbehalt, s.solowunsch, s.hochzeitwunsch, s.zweikreuzdamen, s.partnergefunden, s.fuchs1,
                      s.fuchs2, s.doppelkopf, s.karlchen})
        w.U8(v);
    for (int32_t v : {s.hochzeitspieler, s.hochzeitpartner, s.fuchs1von, s.fuchs2von, s.kartenbeifund, s.kontrastufe,
                      s.restufe, s.kreuzdamengezeigt, s.doppelkopfzahl})
        w.I32(v);
}

void ReadSeat(TRecordReader& r, DkSeatState& s) {
    for (uint8_t* v : {&s.vorbehalt, &s.solowunsch, &s.hochzeitwunsch, &s.zweikreuzdamen, &s.partnergefunden, &s.fuchs1,
                       &s.fuchs2, &s.doppelkopf, &s.karlchen}) {
        *v = r.U8();
        r.Range(*v, 0, 1, "flag");
    }
    for (int32_t* v : {&s.hochzeitspieler, &s.hochzeitpartner, &s.fuchs1von, &s.fuchs2von}) {
        *v = r.I32();
        r.Range(*v, 0, kDkPlayers, "seat");
    }
    s.kartenbeifund = r.I32();
    r.Range(s.kartenbeifund, 0, kMaxCardsInHand, "cards at the partner's find");
    for (int32_t* v : {&s.kontrastufe, &s.restufe}) {
        *v = r.I32();
        r.Range(*v, 0, 5, "announcement level");
    }
    s.kreuzdamengezeigt = r.I32();
    r.Range(s.kreuzdamengezeigt, 0, 2, "queens of clubs played");
    s.doppelkopfzahl = r.I32();
    r.Range(s.doppelkopfzahl, 0, 12, "Doppelkopf tricks");
}

// The computer player's block keeps the size of the reserve older saves hold there (zeros: no
// knowledge, no plans): per seat its voids and the cards it surely holds, then per seat its plan,
// then zeros to the reserve's end. What the knowledge derives from the table is not kept.
constexpr int kSureCardsKept = kMaxCardsInHand;
constexpr int kPlanValues = 9;
constexpr size_t kAIBlockUsed = PlayKnowledgeBytes(kSureCardsKept) + 4 * (4 + 8 + 8 + 4 + 4 * kPlanValues);
constexpr int kPlanValueLimit = 1000;  // the evaluation's working values stay far inside this

static_assert(kAIBlockUsed <= kDkAIReserveBytes, "the computer player's block outgrows its reserve");

int32_t* PlanValues(TDoppelkopfSeatPlan& p, int i) {
    int32_t* v[kPlanValues] = {&p.queenTenScore, &p.aceScore, &p.voidScore, &p.shortAceScore, &p.trumpScore,
                               &p.handScore,     &p.topScore, &p.sideScore, &p.weakCount};
    return v[i];
}

void WriteAI(TRecordWriter& w, const DoppelkopfState& s) {
    WritePlayKnowledge(w, s.knowledge, kSureCardsKept);
    for (const TDoppelkopfSeatPlan& p : s.plans) {
        w.I32(p.planLevel);
        for (uint8_t v : p.defenderLevel)
            w.U8(v);
        for (uint8_t v : p.soloistLevel)
            w.U8(v);
        w.I32(p.chosenSolo);
        TDoppelkopfSeatPlan copy = p;
        for (int i = 0; i < kPlanValues; ++i)
            w.I32(*PlanValues(copy, i));
    }
    for (size_t i = kAIBlockUsed; i < kDkAIReserveBytes; ++i)
        w.U8(0);
}

void ReadAI(TRecordReader& r, DoppelkopfState& s) {
    ReadPlayKnowledge(r, s.knowledge, kSureCardsKept, DoppelkopfCard);
    for (TDoppelkopfSeatPlan& p : s.plans) {
        p = TDoppelkopfSeatPlan();
        p.planLevel = r.I32();
        r.Range(p.planLevel, 0, 5, "planned announcement");
        for (uint8_t& v : p.defenderLevel) {
            v = r.U8();
            r.Range(v, 0, 4, "defender level");
        }
        for (uint8_t& v : p.soloistLevel) {
            v = r.U8();
            r.Range(v, 0, 4, "soloist level");
        }
        p.chosenSolo = r.I32();
        r.Range(p.chosenSolo, 0, dkQueensJacksSolo, "planned solo");
        for (int i = 0; i < kPlanValues; ++i) {
            int32_t* v = PlanValues(p, i);
            *v = r.I32();
            r.Range(*v, -kPlanValueLimit, kPlanValueLimit, "hand evaluation value");
        }
    }
    for (size_t i = kAIBlockUsed; i < kDkAIReserveBytes; ++i)
        r.U8();
}

void WriteState(TRecordWriter& w, const DoppelkopfState& s) {
    const DoppelkopfOptions& o = s.options;
    for (int32_t v : {o.roundLimit, o.pointLimit, o.dealerChoice, o.soloLeader})
        w.I32(v);
    for (bool b : {o.fuchs, o.doppelkopf, o.karlchen, o.secondDulle, o.queensJacksSolo})
        w.U8(b ? 1 : 0);
    for (int level = 1; level <= 5; ++level)
        w.U8(o.announce[level] ? 1 : 0);
    for (int32_t v : {s.spielart, s.solospieler, s.stichnr, s.stichpos})
        w.I32(v);
    WriteCards(w, s.stichhand, kDkPlayers);
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        w.Card(s.stichkarten[seat]);
    WriteCards(w, s.erlaubthand, kMaxCardsInHand);
    for (int v = 0; v <= kDkPlayers; ++v) {
        for (int i = 1; i <= 33; ++i)
            w.I32(s.partei_evt[v][i]);
        w.U8(s.parteiflag[v]);
    }
    for (const DkSeatState& seat : s.seats)
        WriteSeat(w, seat);
    for (int32_t v : {s.guessRight, s.guessWrong, s.guessUnknown})
        w.I32(v);
    for (int32_t v : s.soloStats)
        w.I32(v);
    for (int32_t v : {s.phase, s.step, s.frames})
        w.I32(v);
    w.U8(s.announced);
    w.I32(s.prompts);
    WriteAI(w, s);
}

bool PartyCode(int32_t c) {
    return c == 0 || c == dkpAlone || c == dkpUnknown || c == dkpRe || c == dkpKontra;
}

bool GameKind(int32_t g) {
    return (g >= dkNormal && g <= dkQueensJacksSolo) || g == dkSoloReserved;
}

void ReadState(TRecordReader& r, DoppelkopfState& s) {
    DoppelkopfOptions& o = s.options;
    o.roundLimit = r.I32();
    r.Range(o.roundLimit, 1, kDkNoRoundLimit, "rounds limit");
    o.pointLimit = r.I32();
    r.Range(o.pointLimit, 0, kDkNoRoundLimit, "points limit");
    o.dealerChoice = r.I32();
    r.Range(o.dealerChoice, 1, kDkPlayers + 1, "dealer choice");
    o.soloLeader = r.I32();
    r.Range(o.soloLeader, 1, 3, "solo leader");
    for (bool* b : {&o.fuchs, &o.doppelkopf, &o.karlchen, &o.secondDulle, &o.queensJacksSolo}) {
        const uint8_t v = r.U8();
        r.Range(v, 0, 1, "switch");
        *b = v != 0;
    }
    for (int level = 1; level <= 5; ++level) {
        const uint8_t v = r.U8();
        r.Range(v, 0, 1, "announcement switch");
        o.announce[level] = v != 0;
    }
    s.spielart = r.I32();
    if (r.Ok() && !GameKind(s.spielart))
        r.Fail("game kind " + std::to_string(s.spielart) + " out of range");
    s.solospieler = r.I32();
    r.Range(s.solospieler, 0, kDkPlayers, "declarer");
    s.stichnr = r.I32();
    r.Range(s.stichnr, 1, kMaxCardsInHand + 1, "trick number");
    s.stichpos = r.I32();
    r.Range(s.stichpos, 1, kDkPlayers + 1, "trick position");
    ReadCards(r, s.stichhand, kDkPlayers, true, "the trick");
    s.stichkarten[0] = TKarte{};
    for (int seat = 1; seat <= kDkPlayers; ++seat) {
        s.stichkarten[seat] = r.CheckedCard("a seat's trick card");
        if (r.Ok() && s.stichkarten[seat].rank != 0 && !DoppelkopfCard(s.stichkarten[seat]))
            r.Fail("an impossible trick card");
    }
    ReadCards(r, s.erlaubthand, kMaxCardsInHand, false, "the playable cards");
    for (int v = 0; v <= kDkPlayers; ++v) {
        s.partei_evt[v][0] = 0;
        for (int i = 1; i <= 33; ++i)
            s.partei_evt[v][i] = r.I32();
        for (int i = 1; i <= 8 && r.Ok(); ++i)
            if (!PartyCode(s.partei_evt[v][i]))
                r.Fail("party code " + std::to_string(s.partei_evt[v][i]) + " out of range");
        if (r.Ok() && !GameKind(s.partei_evt[v][29]))
            r.Fail("a party row's game kind out of range");
        s.parteiflag[v] = r.U8();
    }
    for (DkSeatState& seat : s.seats)
        ReadSeat(r, seat);
    for (int32_t* v : {&s.guessRight, &s.guessWrong, &s.guessUnknown}) {
        *v = r.I32();
        r.Range(*v, 0, INT32_MAX, "guess counter");
    }
    for (int32_t& v : s.soloStats) {
        v = r.I32();
        r.Range(v, 0, INT32_MAX, "solo counter");
    }
    s.phase = r.I32();
    r.Range(s.phase, 0, 255, "phase");
    s.step = r.I32();
    r.Range(s.step, 0, 100000, "step");
    s.frames = r.I32();
    s.announced = r.U8();
    r.Range(s.announced, 0, 1, "announced flag");
    s.prompts = r.I32();
    r.Range(s.prompts, 0, INT32_MAX, "question counter");
    ReadAI(r, s);
}

}  // namespace

size_t DoppelkopfStateBytes() {
    static const size_t n = RecordBytes([](TRecordWriter& w) { WriteState(w, DoppelkopfState()); });
    return n;
}

std::vector<uint8_t> EncodeDoppelkopfState(const DoppelkopfState& s) {
    return WriteRecord([&s](TRecordWriter& w) { WriteState(w, s); });
}

bool DecodeDoppelkopfState(const std::vector<uint8_t>& bytes, DoppelkopfState& out, std::string& why) {
    // The trumps are not in the record: they follow from the game kind when the record is applied.
    DoppelkopfState fresh;
    fresh.trumpfhand = out.trumpfhand;
    return ReadStateRecord(bytes, DoppelkopfStateBytes(), "Doppelkopf", ReadState, out, why, fresh);
}

namespace doppelkopf {
void Register() {
    DoppelkopfLessonRows();
    TGameEntries& e = GameEntries(gtDoppelkopf);
    e.IsTrump = &DoppelkopfIsTrump;
    e.AnswerPreview = &AnswerPreview;
    // How the core's helpers treat the game.
    e.Core.OneCommentPerTurn = true;
    // The answer icons stand in a column of five, each with its partner icon beside it, the first
    // partner icon showing the first of the other pictures.
    e.PlaceTableIcons = [](const TPlaceIcon& place) {
        const TShellDialogIds& ids = ShellDialogIds();
        for (int j = 1; j <= 5; ++j) {
            const int y = 535 - 55 * (j - 1);
            place(ids.icons[j], 20, y, 50, ids.altImages[j + 1]);
            const int partner = j <= 2 ? ids.icons2[j] : ids.icons[j + 7];
            place(partner, 80, y, 50, ids.altImages[j + 1]);
        }
        ctlui::SetImage(ids.tableDialog, ids.icons2[1], ids.altImages[1]);
    };
    // Where the answer panel stands and how it lays the answers out.
    // Right above the own name, below the trick: the fan of twelve cards fills the lower edge; the
    // solo choice's eight answers in two lines of four keep readable captions.
    e.Panel.Top = 331;
    e.Panel.AnswersInTwoLines = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtDoppelkopf);
        rh.Figures.KeepsSeatMarkers = true;
        rh.Figures.MatchScoreRow = true;
    }
    RegisterSavedRecord(e, DoppelkopfSt, EncodeDoppelkopfState, DecodeDoppelkopfState,
                        [](const DoppelkopfState&) { doppelkopfgametable(); });
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        // The doubled deck of nines to aces holds every card twice: no card more often, in the
        // table's piles together and in each card set of the record on its own.
        return CheckSavedRecord<DoppelkopfState>(
            g, "Doppelkopf", DecodeDoppelkopfState,
            [&g](const DoppelkopfState& s, std::string& w) {
                TDeckCounts deck;
                deck.Ranks({rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce}, 2);
                if (!SavedPilesMatchDeck(g, deck, {}, w) || !HandMatchesDeck(s.trumpfhand, deck, "the trump list", w) ||
                    !HandMatchesDeck(s.stichhand, deck, "the trick", w) ||
                    !HandMatchesDeck(s.erlaubthand, deck, "the playable cards", w))
                    return false;
                TCardTally trick(deck);
                for (int seat = 1; seat <= kDkPlayers; ++seat)
                    if (!trick.Card(s.stichkarten[seat], "the trick's cards by seat", w))
                        return false;
                return true;
            },
            why);
    };
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { doppelkopfki::AIMove(); };
    e.OnMove = [](int kind, int a, int b) { doppelkopfki::OnMove(kind, a, b); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TTableHooks& t = TableHooks(gtDoppelkopf);
    // How the card drawing and the seat labels show this table.
    t.WonTrickPiles = true;
    t.ShrinksLessonTable = true;
    t.OwnNameBesideLessonHand = true;
    t.MarkerBesideName = true;
    t.MarkersAlwaysShown = true;
    TFlightHooks& flights = FlightHooks(gtDoppelkopf);
    flights.PlaysTricks = true;
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot.karte); };
    t.MoveAllowed = [](TKarte card, int, int) { return MoveAllowed(card, doppelkopfledcard()); };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFixedSeats = true;
    e.OptionsDurationShift = -30;
    e.OptionsPlayersHeight = 115;
    e.CardScale = 0.9f;
    e.CardScale2 = 0.95f;
    // The tricks lie by seat in the middle and stack on the won-card piles from 7 on.
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickBySeat = true;
    t.Layout.TrickPilesStacked = true;
    t.Layout.SeatArc = {false, 1, 0, 0, 0.9f, 0, true, 0.91f, 16.65f};
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.HintQuotesAnswers = true;
    e.HiddenSeatPictureOff = true;
    // The extras (a Doppelkopf trick, Karlchen, a caught fox) stand beside the seat that won them.
    e.SeatMarkPictures = [](int seat) {
        std::vector<int> textures;
        const TDoppelkopfServices& dk = DoppelkopfServices();
        if (!dk.MarkerPicture)
            return textures;
        for (int kind : doppelkopfseatmarkpictures(seat))
            textures.push_back(dk.MarkerPicture(kind));
        return textures;
    };
}
}  // namespace doppelkopf
