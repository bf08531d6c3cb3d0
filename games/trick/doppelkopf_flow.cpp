// Doppelkopf's game flow: the deal, the reservation round, the choice of the solo and the leader,
// the announcement round before the first card, the twelve tricks and the hand-over to the scoring.
// Each call of the frame step does one step; the controller calls it again only when no answer is
// owed and no card is in flight, and an answer stands in the controller's move record (gs.move)
// when the step after the question reads it.
#include <string>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "framework/qlxrandom.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "table/glu.h"

namespace {
constexpr int kPlayers = kDkPlayers;
// The step after the deal was scored: nothing more happens until the next game.
constexpr int kScored = 77;
// The sub-steps of the evaluation.
enum : int { evEvaluate = 0, evSolo = 2, evLeader = 3 };

int Count(int pile) {
    return TablePile(pile).anzahl;
}

void Say(const std::string& text, int seat, int kind) {
    if (DoppelkopfServices().PlayVoice)
        DoppelkopfServices().PlayVoice(text, seat, kind);
}

// Without a TableDirection hook the deal follows the seat order.
bool AgainstSeatOrder() {
    const TDoppelkopfServices& sv = DoppelkopfServices();
    return sv.TableDirection && sv.TableDirection() == 2;
}

int StartSeat() {
    const int s = cg.gs.startSeat;
    return trick::ValidSeat(s, kPlayers) ? s : 1;
}

// Resets only the record of the trick: the cards in play order, the card of each seat and the
// position, where 1 means that the next card leads. The middle pile itself is not touched here.
void ClearTrick() {
    DoppelkopfState& st = DoppelkopfSt();
    handclear(st.stichhand);
    for (TKarte& c : st.stichkarten)
        c = TKarte{};
    st.stichpos = 1;
}

// --- Phase 1: the deal ----------------------------------------------------------------------------
// Twelve cards each at once, or sixteen packets of three from the seat after the dealer.
void DealStep(TGameState& gs) {
    // Dealing at once sets the step to 16 and falls through to the phase change in the same call.
    // The packet deal returns after each packet, and the phase changes only in a call that finds
    // the step at 16 or more: 16 packets of 3 are the 48 cards.
    if (gs.step == 0 && gs.dealMode == 1) {
        trick::DealAtOnce(
            kPlayers, 12, 0.25f, [](int i) { return AgainstSeatOrder() ? kPlayers + 1 - i : i; },
            trick::DealFrom(kDkStock));
        gs.step = 4 * kPlayers;
    } else if (gs.step < 4 * kPlayers) {
        trick::DealPacket(
            gs.akspieler, gs.step, 3, Count(kDkStock),
            [](int seat) { return AgainstSeatOrder() ? doppelkopf::PrevSeat(seat, 1) : doppelkopf::NextSeat(seat, 1); },
            trick::DealFrom(kDkStock));
        return;
    }
    gs.step = 0;
    gs.phase = trick::phBidding;
    // The reservation round counts in the record's own step, not in gs.step, so both are set to
    // zero here.
    DoppelkopfSt().step = 0;
}

// --- Phase 7: evaluation, solo, leader ------------------------------------------------------------
void StartPlay(TGameState& gs) {
    // Play is the default; the announcement round is put in front of it only when the leader is
    // able to announce. The phase and step set first are then overwritten, and AnnouncementStep
    // sets them again when it is done.
    DoppelkopfState& st = DoppelkopfSt();
    gs.akspieler = doppelkopfleader();
    st.stichnr = 1;
    gs.phase = trick::phPlay;
    gs.step = trick::stAsk;
    if (doppelkopfcanannounce(gs.akspieler)) {
        gs.phase = trick::phBeforePlay;
        gs.step = 0;
        st.announced = 0;
    }
    ClearTrick();
    doppelkopfrebuildtable();
}

// Runs in sub-steps, one for each call. When doppelkopfevaluate answers true it has already asked
// for the solo, so evSolo only reads the answer; otherwise evLeader follows at once. Any other
// step value is led to evLeader, so the phase cannot get stuck.
void EvaluationStep(TGameState& gs) {
    DoppelkopfState& st = DoppelkopfSt();
    switch (gs.step) {
        case evEvaluate:
            gs.step = doppelkopfevaluate() ? evSolo : evLeader;
            return;
        case evSolo: {
            const int kind = gs.move.b;
            // Kind 8 counts as offered only when its option is on. A refused answer leaves the
            // step at evSolo, so the next call reads the answer to the repeated question.
            const bool offered = (kind >= 1 && kind <= 7) || (kind == dkQueensJacksSolo && st.options.queensJacksSolo);
            if (gs.move.kind != mkAnswer || !offered) {
                cg.ShowPrompt(kDkAskSolo);  // not a solo of the question: asked again
                return;
            }
            doppelkopfsolochosen(kind);
            gs.step = evLeader;
            return;
        }
        case evLeader:
            StartPlay(gs);
            return;
        default:
            gs.step = evLeader;
            return;
    }
}

// The seat makes its next announcement; in a solo a comment precedes it.
void Announce(int seat) {
    const DoppelkopfState& st = DoppelkopfSt();
    if (!doppelkopfcanannounce(seat))
        return;
    // The comment has to come before doppelkopfannounce, because doppelkopfnextansage still names
    // the level about to be announced; afterwards it would look past it. Kind 6 is the soloist's
    // comment, kind 5 that of any other seat.
    if (!doppelkopfnormalgame() && st.spielart != dkSoloReserved)
        doppelkopfcomment(seat == st.solospieler ? 6 : 5, seat, doppelkopfnextansage(seat));
    doppelkopfannounce(seat);
}

// --- Phase 8: the announcements before the first card ---------------------------------------------
void AnnouncementStep(TGameState& gs) {
    // Even steps ask and odd steps read the answer. A seat that declines at step 1 leaves step 2,
    // where the next seat is asked. One that announces goes from 1 to -1 and, with the increment
    // below, to 0, so it is asked again. Four declining seats bring the step to 8, which the next
    // call raises to 9, above the limit of 8, and the round ends.
    DoppelkopfState& st = DoppelkopfSt();
    if (gs.step % 2 == 1) {
        // Whether the seat can announce is checked again when the answer is read; anything but a
        // valid announcement, a missing answer included, passes the turn on.
        if (gs.move.kind == mkAnswer && gs.move.b == dkaAnnounce && doppelkopfcanannounce(gs.akspieler)) {
            Announce(gs.akspieler);
            gs.step -= 2;  // the same seat is asked for its next level
            st.announced = 1;
        } else {
            // A seat that has announced and then declines a further level stays silent here; the
            // flag is cleared before the next seat is asked.
            if (!st.announced)
                Say("Keine Ansage", gs.akspieler, 1);  // spoken, not only shown
            st.announced = 0;
            doppelkopfnextturn();
        }
        ++gs.step;
        return;
    }
    ++gs.step;
    // The round also ends as soon as the seat to be asked cannot announce.
    if (gs.step > 2 * kPlayers || !doppelkopfcanannounce(gs.akspieler)) {
        // The leader leads, whoever was asked last.
        gs.akspieler = doppelkopfleader();
        gs.phase = trick::phPlay;
        gs.step = trick::stAsk;
        return;
    }
    ++st.prompts;
    // The old move is wiped before the question, so that the odd step cannot take an earlier
    // answer for this one.
    gs.move.kind = mkNone;
    cg.ShowPrompt(kDkAskAnnouncement);
}

// --- Phase 4: the tricks --------------------------------------------------------------------------
void AskCard(TGameState& gs) {
    // Clearing the move first keeps PlayChosenCard from reading the previous choice again. The
    // step is left alone, so a repeated question is answered in the same step as the first.
    gs.move.kind = mkNone;
    cg.ShowPrompt(kDkAskCard);
    // A move without buttons leaves no panel over the hand.
    if (gs.prompt.answerCount == 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

void PrepareTurn(TGameState& gs) {
    DoppelkopfState& st = DoppelkopfSt();
    // Counted here and not in AskCard, so a card question that has to be repeated counts once.
    ++st.prompts;
    // The seat on turn holds its hand in the game's order when it chooses its card.
    if (trick::ValidSeat(gs.akspieler, kPlayers))
        SortSeatCards(TablePile(gs.akspieler), 1, 0, 0);
    // The allowed cards are gathered before the question is shown, for the seat now on turn.
    doppelkopfallowedcards(st.erlaubthand);
    gs.step = trick::stChosen;
    AskCard(gs);
    doppelkopfguessstats();
}

void PlayChosenCard(TGameState& gs) {
    const int seat = gs.akspieler;
    // An answer, as opposed to a played card, does not use up the turn: Announce ignores it when
    // the seat cannot announce, and the step stays at stChosen until a card comes.
    if (gs.move.kind == mkAnswer) {
        // The announcement button: the card is still owed.
        Announce(seat);
        AskCard(gs);
        return;
    }
    const int i = gs.move.b;
    // The order of these tests matters: the slot is read only after the move is known to be a
    // card, the seat valid and the index within 1 and both the hand's count and the pile's slots.
    const bool valid = gs.move.kind == mkPlayCard && trick::ValidSeat(seat, kPlayers) && i >= 1 && i <= Count(seat) &&
                       i <= kPileSlots && doppelkopfiserlaubt(TablePile(seat).slot(i).karte);
    // MoveSelection runs only for a valid choice and is given the next free place of the middle
    // pile, place 3 when two cards lie there. A result of 0 counts as a refused move, and the card
    // is asked for again.
    if (!valid || MoveSelection(seat, i, kDkTrick, Count(kDkTrick) + 1) == 0) {
        AskCard(gs);  // not a card the seat may play: asked again
        return;
    }
    gs.move.kind = mkNone;
    gs.step = trick::stLanded;
}

void CardLanded(TGameState& gs) {
    DoppelkopfState& st = DoppelkopfSt();
    const int seat = gs.akspieler;
    // The card just played is the last one on the middle pile. With an empty pile or an invalid
    // seat nothing is recorded; the step goes back to asking.
    const int n = Count(kDkTrick);
    if (n < 1 || !trick::ValidSeat(seat, kPlayers)) {
        ControllerLog("ACHTUNG! Logikfehler: Doppelkopf: kein Stich in der Mitte");
        gs.step = trick::stAsk;
        return;
    }
    TKarte card = TablePile(kDkTrick).slot(n).karte;
    // The card is stamped with its seat before it is copied, so both records of the trick tell who
    // played it.
    card.hi = static_cast<uint16_t>(seat);
    st.stichkarten[seat] = card;
    handaddk(st.stichhand, card);
    doppelkopfcardplayed(seat);
    // The position runs from 1 to 4 as the cards land and stands at 5 after the fourth, which
    // passes the turn on like the others. StepAfterCard therefore gets the position less one, the
    // number of cards in the trick.
    if (st.stichpos <= kPlayers)
        doppelkopfnextturn();
    ++st.stichpos;
    gs.step = trick::StepAfterCard(st.stichpos - 1, kPlayers);
}

// Who says something about the trick just won.
void TrickComments(int winner, bool extras, int augen) {
    // Row 0 holds the parties as the table knows them. A seat counts as an opponent only when its
    // party and the winner's are both known and exactly one of them is Kontra, so an undecided
    // party never leads to a gloating or grumbling line.
    const int32_t* table = DoppelkopfSt().partei_evt[0];
    auto opponent = [&](int seat) {
        const int own = table[winner], other = table[seat];
        return own != dkpUnknown && other != dkpUnknown && (own == dkpKontra) != (other == dkpKontra);
    };
    // One random number settles who speaks, so at most one seat comments on a trick. An extra in a
    // normal game takes this branch alone, and the Augen are then not commented on.
    const double r = RandomReal();
    if (extras && doppelkopfnormalgame()) {
        if (r < 0.5) {
            doppelkopfcomment(1, winner, 0);
            return;
        }
        // Searches outward from the winner, on both sides at each distance, and stops at the first
        // known opponent; without one nobody speaks.
        for (int i = 1; i <= kPlayers; ++i)
            for (int seat : {doppelkopf::NextSeat(winner, i), doppelkopf::PrevSeat(winner, i)})
                if (opponent(seat)) {
                    doppelkopfcomment(2, seat, 0);
                    return;
                }
        return;
    }
    // From 0.5 up the winner comments, below it the nearest known opponent. Either may still say
    // nothing, since doppelkopfcomment passes over tricks of fewer than 30 Augen.
    if (r >= 0.5) {
        doppelkopfcomment(3, winner, augen);
        return;
    }
    // Distances 1 and 2 on both sides already cover the three other seats.
    for (int i = 1; i <= 2; ++i)
        for (int seat : {doppelkopf::NextSeat(winner, i), doppelkopf::PrevSeat(winner, i)})
            if (opponent(seat)) {
                doppelkopfcomment(4, seat, augen);
                return;
            }
}

void CollectTrick(TGameState& gs) {
    DoppelkopfState& st = DoppelkopfSt();
    if (st.stichhand.anz < kPlayers) {
        ControllerLog("ACHTUNG! Logikfehler: Doppelkopf: ein Stich ohne vier Karten");
        gs.step = trick::stAsk;
        return;
    }
    const int winner = doppelkopftrickwinner(st.stichhand);
    int augen = 0;
    bool extras = false;
    // The first function fills augen and extras, and the second uses them, so they have to run in
    // that order; otherwise the comments would see 0 and false. Both capture locals by reference
    // and must have run before TakeTrick returns.
    trick::TakeTrick(
        gs, kDkTrick, winner,
        [&] {
            augen = doppelkopfaugen(st.stichhand);
            extras = doppelkopftrickextras(winner) != 0;
        },
        [&] {
            TrickComments(winner, extras, augen);
            // The trick is cleared last: the Augen and the extras are worked out while its cards
            // are still recorded.
            doppelkopfparteievent(8, 0);
            ClearTrick();
        });
}

// The full trick: the seat that played last is given an empty voice line before the take.
void ClearSpeech(TGameState& gs) {
    Say("", gs.akspieler, 0);
}

void CountTrick(TGameState&) {
    ++DoppelkopfSt().stichnr;
}

void PlayStep(TGameState& gs) {
    // The end is tested only at the asking step, so the last card's landing and the taking of the
    // last trick run first. Moving the step to kScored keeps this branch from being entered again,
    // and the deal is scored once.
    if (gs.step == trick::stAsk && doppelkopfcardsleft() == 0) {
        gs.step = kScored;
        cg.SetMenuButtonMode(2);
        doppelkopfresult();
        return;
    }
    // The hooks are plain functions that reach all their data through gs and the record, so one
    // static table serves every call.
    static const trick::TTrickStepHooks hooks{PrepareTurn,  PlayChosenCard, CardLanded, ClearSpeech,
                                              CollectTrick, CountTrick};
    trick::PlayTrickStep(gs, hooks);
}
}  // namespace

// --- Comments -------------------------------------------------------------------------------------
void doppelkopfcomment(int kind, int seat, int value) {
    const TDoppelkopfServices& sv = DoppelkopfServices();
    if (!sv.SayComment || !trick::ValidSeat(seat, kPlayers))
        return;
    // The weight is the second argument here but goes to SayComment as its last one, the mood.
    auto say = [&](int commentKind, int weight, int first, int second) {
        sv.SayComment(seat, commentKind, first, second, weight);
    };
    switch (kind) {
        case 1:
            say(0, 90, 3, 2);
            return;
        case 2:
            say(0, 90, -2, -3);
            return;
        case 3:
        case 4: {
            const bool win = kind == 3;
            // The bands are tested from the top down: 34 Augen miss 36 and take the weight 80, and
            // 29 Augen bring no comment. The winner's codes are positive, the opponent's negative.
            if (value >= 36)
                win ? say(0, 90, 3, 2) : say(0, 90, -2, -3);
            else if (value >= 33)
                win ? say(0, 80, 3, 2) : say(0, 80, -2, -3);
            else if (value >= 30)
                win ? say(0, 60, 2, 1) : say(0, 60, -1, -2);
            return;
        }
        case 5:
        case 6: {
            // Seat 1 makes no spoken comment on an announcement, and a level below 1 means there
            // is nothing to comment on.
            if (seat == 1 || value < 1)
                return;
            // Levels 1, 2 and 3 weigh 60, 80 and 90; everything higher weighs 95.
            const int weight = value == 1 ? 60 : value == 2 ? 80 : value == 3 ? 90 : 95;
            say(2, weight, 0, kind == 5 ? 1 : 2);
            return;
        }
        default:
            return;
    }
}

// --- The seat panel -------------------------------------------------------------------------------
int doppelkopfpanelpicture(int seat) {
    const DoppelkopfState& st = DoppelkopfSt();
    if (!trick::ValidSeat(seat, kPlayers))
        return dkpicNone;
    // Row 1 is the view of seat 1, the local seat, so the panel shows no more than that seat
    // knows.
    const int party = st.partei_evt[1][seat];
    const bool solo = st.spielart >= 1 && st.spielart <= dkQueensJacksSolo;
    // Tested before the solo, so a seat of unknown party shows the unknown picture in every game
    // kind.
    if (party == dkpUnknown)
        return dkpicUnknown;
    // In a solo the Kontra seats get no picture; game kind 3 gives picture 13 for the soloist.
    if (solo)
        return party == dkpKontra ? dkpicNone : dkpicSolo + st.spielart;
    if (party == dkpRe)
        return dkpicRe;
    if (party == dkpKontra)
        return dkpicKontra;
    return dkpicNone;
}

std::string doppelkopfpartydebug(int viewer) {
    std::string line;
    if (!trick::ValidSeat(viewer, kPlayers))
        return line;
    for (int seat = 1; seat <= kPlayers; ++seat) {
        // Goes through parteievt, so an estimate appears where the party is not known. Each seat
        // takes four characters, the viewer's own in brackets: \",(R), K \" for viewer 1 as Re and
        // seat 2 as Kontra. A value outside the three parties is shown as f.
        const int p = doppelkopf::parteievt(seat, viewer);
        const char c = p == dkpUnknown ? ' ' : p == dkpRe ? 'R' : p == dkpKontra ? 'K' : 'f';
        line += ',';
        line += seat == viewer ? '(' : ' ';
        line += c;
        line += seat == viewer ? ')' : ' ';
    }
    return line;
}

const char* doppelkopfmarkerfile(int kind) {
    static const char* const kSolos[9] = {nullptr,         "dk_kreuz.jpg", "dk_pik.jpg",   "dk_herz.jpg",     "dk_karo.jpg",
                                          "dk_buben.jpg",  "dk_damen.jpg", "dk_fleischlos.jpg", "dk_bubendamen.jpg"};
    static const char* const kRe[6] = {nullptr, "dk_re1.jpg", "dk_re2.jpg", "dk_re3.jpg", "dk_re4.jpg", "dk_re5.jpg"};
    static const char* const kKontra[6] = {nullptr,      "dk_ko1.jpg", "dk_ko2.jpg",
                                           "dk_ko3.jpg", "dk_ko4.jpg", "dk_ko5.jpg"};
    if (kind == dkpicRe)
        return "dk_re.jpg";
    if (kind == dkpicKontra)
        return "dk_kontra.jpg";
    if (kind == dkpicUnknown)
        return "dk_unbekannt.jpg";
    if (kind == dkpicDoppelkopf)
        return "dk_doppelkopf.jpg";
    if (kind == dkpicKarlchen)
        return "dk_karlchen.jpg";
    if (kind == dkpicFox)
        return "dk_fuchs.jpg";
    if (kind == dkpicFoxOpen)
        return "dk_fuchs2.jpg";
    // Each range starts one above its base, because entry 0 of the tables is null: kind 13 reads
    // kSolos[3] and kind 22 reads kRe[2]. The upper bounds keep the index inside the tables; a
    // bare base such as 10 falls through to null.
    if (kind > dkpicSolo && kind <= int(dkpicSolo) + int(dkQueensJacksSolo))
        return kSolos[kind - dkpicSolo];
    if (kind > dkpicReLevel && kind <= dkpicReLevel + 5)
        return kRe[kind - dkpicReLevel];
    if (kind > dkpicKontraLevel && kind <= dkpicKontraLevel + 5)
        return kKontra[kind - dkpicKontraLevel];
    return nullptr;
}

std::vector<int> doppelkopfseatmarkpictures(int seat) {
    std::vector<int> kinds;
    if (doppelkopfseatmark1(seat) != 0)
        kinds.push_back(dkpicDoppelkopf);
    if (doppelkopfseatmark2(seat) != 0)
        kinds.push_back(dkpicKarlchen);
    const int fox = doppelkopfseatmark3(seat);
    // Only the value 2 stands for a catch that may still be withdrawn; any other value except 0
    // shows the plain fox.
    if (fox != 0)
        kinds.push_back(fox == 2 ? dkpicFoxOpen : dkpicFox);
    return kinds;
}

void doppelkopfupdatepanel() {
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    // Without a table dialog there is nothing to draw on.
    if (td <= 0)
        return;
    const TDoppelkopfServices& sv = DoppelkopfServices();
    // Gives 0 for no picture, whether the hook is unset or the kind is dkpicNone.
    auto picture = [&](int kind) { return sv.MarkerPicture && kind > 0 ? sv.MarkerPicture(kind) : 0; };
    // Each seat's party as the local seat knows it stands beside the seat: the table draws the
    // seat button's image.
    for (int seat = 1; seat <= kPlayers; ++seat)
        ctlui::ShowSeatPicture(seat, picture(doppelkopfpanelpicture(seat)));
    // The levels each party announced, one picture per level in a row at the table's left edge:
    // Re above, Kontra below.
    ctlui::HidePanelPictures();
    // The first five elements belong to Re, the last five to Kontra. Level 3 of Kontra is index 1
    // * 5 + 3 - 1 = 7, which is panelCounters[8].
    const int elements[10] = {ids.panelCounters[1], ids.panelCounters[2], ids.panelCounters[3], ids.panelCounters[4],
                              ids.panelCounters[5], ids.panelCounters[6], ids.panelCounters[7], ids.panelCounters[8],
                              ids.panelIndicators[1], ids.panelIndicators[2]};
    for (int party = 0; party < 2; ++party) {
        const int level = doppelkopfpartylevel(party == 1);
        for (int l = 1; l <= level && l <= 5; ++l) {
            const int e = elements[party * 5 + l - 1];
            const int texture = picture((party == 1 ? dkpicKontraLevel : dkpicReLevel) + l);
            // The elements were all hidden above, so a level without a texture just leaves a gap,
            // and the others keep their places.
            if (texture <= 0)
                continue;
            ctlui::SetImage(td, e, texture);
            // Level 3 of Kontra stands at x = 10 + 2 * 45 = 100 and y = 240 + 45 = 285.
            ctlui::Place(td, e, 10 + (l - 1) * 45, 240 + party * 45, 40, 40);
            ctlui::SetVisible(td, e, true);
        }
    }
}

// --- Entries --------------------------------------------------------------------------------------
namespace doppelkopf {
void NewGame(bool newMatch) {
    DoppelkopfState& st = DoppelkopfSt();
    TGameState& gs = cg.gs;
    // Only a new match clears the match counters and reads the options; this comes first because
    // the starting seat below depends on them.
    if (newMatch) {
        for (int32_t& n : st.soloStats)
            n = 0;
        st.guessRight = st.guessWrong = st.guessUnknown = 0;
        st.prompts = 0;
        ReadOptions();
    }
    SeatCount = kPlayers;
    cg.seatCount = kPlayers;
    cg.NewRound();
    for (int p = 1; p <= kDkTrick; ++p)
        TablePile(p).anzahl = 0;
    // The game kind and the declarer go back to a normal game before the table and the deck are
    // set up, so nothing of the last deal's solo carries over.
    st.spielart = dkNormal;
    st.solospieler = 0;
    doppelkopfgametable();
    doppelkopfdeck();
    for (DkSeatState& seat : st.seats)
        seat = DkSeatState();
    ClearPlayKnowledge(st.knowledge);
    for (TDoppelkopfSeatPlan& plan : st.plans)
        plan = TDoppelkopfSeatPlan();
    ClearTrick();
    handclear(st.erlaubthand);
    st.stichnr = 1;
    st.announced = 0;
    st.step = 0;
    doppelkopfparteievent(0, 0);
    // A dealer choice of 3 means seat 2, and 1 or less draws a seat at random. Later games of the
    // match move one seat on from the last start.
    if (newMatch)
        gs.startSeat = st.options.dealerChoice <= 1 ? Random(kPlayers) + 1 : st.options.dealerChoice - 1;
    else
        gs.startSeat = NextSeat(StartSeat(), 1);
    // Catches a choice beyond the table: 6 would give seat 5 and becomes seat 1.
    if (!trick::ValidSeat(gs.startSeat, kPlayers))
        gs.startSeat = 1;
    gs.dealer = gs.startSeat;
    gs.akspieler = gs.startSeat;
}

void Prepare() {
    // The controller is prepared first, then the table is rebuilt from the record. In a fresh game
    // the recorded trick is empty, so only a resumed one has cards to put back.
    cg.NewGame();
    doppelkopfrebuildtable();
    // A resumed game finds the trick's cards where their seats laid them.
    PlaceTrickCardsAgain(kDkTrick, DoppelkopfSt().stichhand, 0.5f);
    doppelkopfupdatepanel();
}

void FrameStep(TGameState& gs) {
    DoppelkopfState& st = DoppelkopfSt();
    ++st.frames;
    // One phase handler runs for each call; a phase it sets is acted on in the next call.
    switch (gs.phase) {
        case trick::phStart:
            gs.phase = trick::phDeal;
            gs.step = 0;
            st.announced = 0;
            st.spielart = dkNormal;
            st.solospieler = 0;
            break;
        case trick::phDeal:
            DealStep(gs);
            break;
        case trick::phBidding:
            if (doppelkopfreservationstep()) {
                gs.phase = trick::phChoice;
                gs.step = evEvaluate;
            }
            break;
        case trick::phChoice:
            EvaluationStep(gs);
            break;
        case trick::phBeforePlay:
            AnnouncementStep(gs);
            break;
        case trick::phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
    st.phase = gs.phase;
    // During the reservation round the record's step is that round's own counter and must not be
    // overwritten. DealStep has already changed the phase when it zeroes the counter, so that zero
    // survives this line as well.
    if (gs.phase != trick::phBidding)
        st.step = gs.step;
    doppelkopfupdatepanel();
}
}  // namespace doppelkopf
