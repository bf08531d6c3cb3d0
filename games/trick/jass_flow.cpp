// Jass's game flow: the deal, the game choice with Schieben, the nine tricks, the Weis of the
// first trick compared level by level and shown by the team that has precedence, the bookings
// after every trick and the hand-over to the deal's result. Each call of the frame step does one
// step; the controller calls it again only when no answer is owed and no card is in flight. The
// sub-step of the play is the controller's prompt kind, which showing a question sets to 3; an
// answer stands in the controller's move record when the step after the question reads it.
#include <algorithm>
#include <string>
#include <utility>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/recordio.h"
#include "core/results.h"
#include "core/savegame.h"
#include "framework/qlxerrors.h"
#include "framework/qlxrandom.h"
#include "games/trick/jass.h"
#include "games/trick/jasski.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
constexpr int kPlayers = kJassPlayers;

int Count(int pile) {
    return TablePile(pile).anzahl;
}

void CheckSeat(int seat) {
    if (!trick::ValidSeat(seat, kPlayers))
        throw ERangeError();
}

THand PileHand(int pile) {
    TSpieler& p = TablePile(pile);
    handsyncfromcards(p);
    return p.hand;
}

void Say(const std::string& text, int seat, int kind = 1) {
    if (JassServices().PlayVoice)
        JassServices().PlayVoice(text, seat, kind);
}

// A Weis text is spoken where it names no single cards (the kind of run, the announcement's place,
// four of a kind); the texts that list ranks or cards stand in the seat's bubble alone.
void SayWeis(const THand& weis, int style, int seat) {
    const bool fourOfAKind = weis.anz == 4 && weis.k(1).rank == weis.k(2).rank;
    const bool spoken = style == 1 || style == 4 || (style == 5 && fourOfAKind);
    Say(JassWeisText(weis, style, seat), seat, spoken ? 1 : 0);
}

bool AgainstSeatOrder() {
    const TJassServices& sv = JassServices();
    return sv.TableDirection && sv.TableDirection() == 2;
}

int Partner(int seat) {
    return jass::Partner(seat);
}

std::string GameName(int code) {
    return CardNameTables().Suit(DeckStyle() >= 1 && DeckStyle() <= 3 ? DeckStyle() : 1, code);
}

// The answer stands for the open question: it was asked and answered since.
bool Answered(const TGameState& gs) {
    return gs.promptKind == kPromptKindShown;
}

// --- Phase 1: the deal ----------------------------------------------------------------------------
void DealStep(TGameState& gs) {
    const int dealer = trick::ValidSeat(gs.dealer, kPlayers) ? gs.dealer : 1;
    if (gs.step < 12 && gs.dealMode == 1) {
        // Nine cards a seat at once, from the seat after the dealer round to the dealer.
        trick::DealAtOnce(
            kPlayers, kJassHandCards, 0.25f,
            [dealer](int i) { return AgainstSeatOrder() ? JassSeatDown(dealer, i) : JassSeatUp(dealer, i); },
            trick::DealFrom(kJassDeck));
        gs.step = 12;
        return;
    }
    if (gs.step < 12) {
        trick::DealPacket(
            gs.akspieler, gs.step, 3, Count(kJassDeck),
            [](int seat) { return AgainstSeatOrder() ? JassSeatDown(seat, 1) : JassSeatUp(seat, 1); },
            trick::DealFrom(kJassDeck));
        return;
    }
    JassState& st = JassSt();
    gs.step = 0;
    st.weisMode = 0;
    gs.phase = trick::phChoice;
    gs.promptKind = kJassTurnStarts;
    gs.akspieler = JassSeatDown(dealer, 1);
    st.firstSeat = gs.akspieler;
}

// --- Phase 7: the game choice ---------------------------------------------------------------------
void StartPlay(TGameState& gs, int game) {
    JassState& st = JassSt();
    Say(GameName(game), gs.akspieler);
    JassSortHand(game);
    gs.phase = trick::phPlay;
    gs.step = kJassStepTurn;
    gs.promptKind = kJassTurnStarts;
    st.trickPos = 1;
    handclear(st.trick);
    gs.akspieler = trick::ValidSeat(st.firstSeat, kPlayers) ? st.firstSeat : gs.akspieler;
}

void ChoiceStep(TGameState& gs) {
    JassState& st = JassSt();
    const int asked = gs.prompt.code;
    if (Answered(gs) && (asked == kJassAskGame || asked == kJassAskGamePushed || asked == kJassAskSlalom)) {
        const int answer = gs.move.b;
        const bool valid = gs.move.kind == mkAnswer && AnswerOffered(answer);
        if (valid && answer == jgSlalom && asked != kJassAskSlalom) {
            cg.ShowPrompt(kJassAskSlalom);
            return;
        }
        if (valid && answer == kJassSchieben) {
            Say("Schiebt", gs.akspieler);
            gs.akspieler = Partner(gs.akspieler);
            ++gs.step;
            gs.promptKind = kJassTurnStarts;
            return;
        }
        if (valid && ((answer >= 1 && answer <= 4) || answer == jgObenabe || answer == jgUndenufe ||
                      answer == jgSlalomObenabe || answer == jgSlalomUndenufe)) {
            StartPlay(gs, answer);
            return;
        }
        // Not an answer of the question: asked again of the seat choosing.
        cg.ShowPrompt(asked == kJassAskSlalom ? kJassAskSlalom : kJassAskGamePushed);
        return;
    }
    if (gs.promptKind == kJassTurnStarts && gs.step == 0) {
        for (int seat = 1; seat <= kPlayers; ++seat)
            st.dealtHand[seat] = PileHand(seat);
        cg.ShowPrompt(kJassAskGame);
        return;
    }
    cg.ShowPrompt(kJassAskGamePushed);
}

// --- Phase 4: the tricks --------------------------------------------------------------------------
void TurnStarts(TGameState& gs) {
    JassState& st = JassSt();
    const int seat = gs.akspieler;
    CheckSeat(seat);
    JassSetTrickOrder(false);
    st.currentHand = PileHand(seat);
    JassLegalCards(seat, st.trickPos, st.legal);
    gs.step = kJassStepAsked;
    if (st.tricksDone == 0) {
        JassCollectWeisOptions();
        cg.ShowPrompt(kJassAskWeis);
    } else {
        cg.ShowPrompt(kJassAskCard);
    }
    // A move without buttons leaves no panel over the hand.
    if (gs.prompt.answerCount == 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

void Announce(TGameState& gs, int value) {
    JassState& st = JassSt();
    const int seat = gs.akspieler;
    st.weisValue[seat] = value;
    if (value > st.bestWeis)
        st.contenders = 1;
    else if (value == st.bestWeis)
        ++st.contenders;
    st.bestWeis = std::max(st.bestWeis, value);
    Say(std::to_string(value), seat);
    JassFindWeis(seat, value, st.weisHand[seat]);
    cg.ShowPrompt(kJassAskCard);
}

bool IsWeisOption(int code) {
    const JassState& st = JassSt();
    for (int i = 0; i < st.weisOptionCount && i < kJassWeisOptions; ++i)
        if (st.weisOptions[i].code == code)
            return true;
    return false;
}

TKarte gFlyingCard;  // the card last played to the trick

void PlayCard(TGameState& gs) {
    JassState& st = JassSt();
    const int seat = gs.akspieler;
    CheckSeat(seat);
    const int i = gs.move.b;
    const bool valid = i >= 1 && i <= Count(seat) && i <= kPileSlots && JassIsLegal(TablePile(seat).slot(i).karte);
    if (!valid) {
        cg.ShowPrompt(gs.prompt.code == kJassAskNoWeis ? kJassAskWeis : gs.prompt.code);
        return;
    }
    TKarte card = TablePile(seat).slot(i).karte;
    JassStoeckCheck(seat, card);
    JassSetTrickOrder(true);
    gFlyingCard = card;
    if (MoveSelection(seat, i, kJassTrick, Count(kJassTrick) + 1) == 0) {
        cg.ShowPrompt(gs.prompt.code);
        return;
    }
    gs.step = kJassStepPlayed;
    gs.promptKind = kJassCardPlayed;
    card.hi = static_cast<uint16_t>(seat);
    handaddk(st.trick, card);
}

void Answer(TGameState& gs) {
    const int asked = gs.prompt.code;
    if (gs.move.kind == mkPlayCard) {
        PlayCard(gs);
        return;
    }
    if (gs.move.kind == mkAnswer && (asked == kJassAskWeis || asked == kJassAskNoWeis) && IsWeisOption(gs.move.b) &&
        gs.move.b > 0) {
        Announce(gs, gs.move.b);
        return;
    }
    cg.ShowPrompt(asked == kJassAskNoWeis ? kJassAskWeis : asked);
}

void CardPlayed(TGameState& gs) {
    JassState& st = JassSt();
    if (st.trickPos >= kPlayers) {
        Say("", gs.akspieler, 0);
        gs.promptKind = kJassTrickFull;
        return;
    }
    gs.akspieler = JassSeatDown(gs.akspieler, 1);
    ++st.trickPos;
    gs.promptKind = kJassTurnStarts;
    gs.step = kJassStepTurn;
}

void TrickFull(TGameState& gs) {
    JassState& st = JassSt();
    if (st.contenders > 0) {
        st.weisStage = 0;
        gs.step = 0;
        st.weisMode = kJassWeisMode;
        return;
    }
    const TKarte best = JassTrickWinnerCard();
    const int winner = trick::ValidSeat(best.hi, kPlayers) ? best.hi : gs.akspieler;
    st.trickWinner = winner;
    gs.akspieler = winner;
    if (JassBookTrickEnd())
        gs.step = kJassDealOver;
    else
        gs.promptKind = kJassCollect;
}

void CollectTrick(TGameState& gs) {
    JassState& st = JassSt();
    const int winner = trick::ValidSeat(st.trickWinner, kPlayers) ? st.trickWinner : gs.akspieler;
    trick::FlyTrickToWinner(kJassTrick, winner);
    ++st.tricksDone;
    handclear(st.trick);
    st.trickPos = 1;
    gs.promptKind = kJassTurnStarts;
    gs.step = kJassStepTurn;
    if (Count(1) == 0) {
        st.lastTrickSeat = winner;
        st.lastPts[winner] += jass::kLastTrickPoints;
        gs.step = kJassDealOver;
    }
}

// --- The Weis of the first trick ------------------------------------------------------------------
// One action per step: the contenders of the best announced value are compared level by level
// (each says its key's text), the seat left has precedence, shows its Weis and every further one
// it holds, then its partner shows his; the other team's announcements score nothing.
void WeisStep(TGameState& gs) {
    JassState& st = JassSt();
    if (st.contenders > 1) {
        const int level = std::min(st.weisStage + 1, 5);
        if (gs.step < st.contenders) {
            int seat = gs.akspieler;
            for (int n = 0; n < kPlayers; ++n) {
                seat = JassSeatDown(seat, 1);
                if (st.weisValue[seat] == st.bestWeis)
                    break;
            }
            gs.akspieler = seat;
            SayWeis(st.weisHand[seat], level, seat);
            st.weisKey[seat] = JassWeisKey(st.weisHand[seat], level, seat);
            ++gs.step;
            return;
        }
        if (JassWeisLevelEnd() > 1) {
            gs.step = 0;
            return;
        }
        for (int seat = 1; seat <= kPlayers; ++seat)
            if (st.weisValue[seat] == st.bestWeis)
                gs.akspieler = seat;
        Say("Hat Vorrang", gs.akspieler);
        return;
    }
    if (st.contenders == 1 && st.weisWinner == 0) {
        for (int seat = 1; seat <= kPlayers; ++seat)
            if (st.weisValue[seat] == st.bestWeis && st.bestWeis > 0) {
                gs.akspieler = seat;
                st.weisWinner = seat;
            }
        if (st.weisWinner == 0) {
            ControllerLog("ACHTUNG! Logikfehler: Jass: kein Weis mit Vorrang");
            st.weisStage = kWeisDone;
        } else {
            st.weisStage = kWeisShow;
        }
        return;
    }
    const int seat = gs.akspieler;
    CheckSeat(seat);
    if (Answered(gs) && gs.prompt.code == kJassAskMoreWeis) {
        const int v = gs.move.b;
        if (gs.move.kind == mkAnswer && v == kJassNoMoreWeis) {
            st.weisStage = kWeisNextSeat;
            gs.promptKind = kJassCardPlayed;
        } else if (gs.move.kind == mkAnswer && IsWeisOption(v)) {
            JassFindWeis(seat, v, st.weisHand[seat]);
            st.weisValue[seat] = v;
            st.weisStage = kWeisShow;
            gs.promptKind = kJassCardPlayed;
        } else {
            cg.ShowPrompt(kJassAskMoreWeis);
        }
        return;
    }
    switch (st.weisStage) {
        case kWeisShow: {
            SayWeis(st.weisHand[seat], 5, seat);
            THand& dealt = st.dealtHand[seat];
            const THand& shown = st.weisHand[seat];
            for (int i = 1; i <= shown.anz; ++i)
                if (const int at = handfindk(dealt, shown.k(i)); at > 0)
                    handdelat(dealt, at);
            st.weisStage = kWeisScore;
            return;
        }
        case kWeisScore:
            Say("+" + std::to_string(st.weisValue[seat]) + " Punkte", seat);
            st.weisPending[seat] += st.weisValue[seat];
            st.weisStage = kWeisAskMore;
            return;
        case kWeisAskMore:
            st.bestWeis = 0;
            JassCollectWeisOptions();
            if (st.weisOptionCount > 0)
                cg.ShowPrompt(kJassAskMoreWeis);
            else
                st.weisStage = kWeisNextSeat;
            return;
        case kWeisNextSeat:
            if (seat == st.weisWinner) {
                gs.akspieler = Partner(seat);
                st.weisStage = kWeisAskMore;
            } else {
                st.weisStage = kWeisDone;
            }
            return;
        default:
            st.contenders = 0;
            st.weisMode = 0;
            return;
    }
}

void PlayStep(TGameState& gs) {
    JassState& st = JassSt();
    if (st.weisMode == kJassWeisMode) {
        WeisStep(gs);
        return;
    }
    if (gs.step == kJassDealOver) {
        gs.step = kJassDealOver + 1;  // scored once: the controller takes over with the result
        cg.SetMenuButtonMode(2);
        // The game symbol and the turn marker go before the result's window opens over the table.
        JassTableDisplay();
        JassDealResult();
        return;
    }
    if (gs.step > kJassDealOver)
        return;
    switch (gs.promptKind) {
        case kJassTurnStarts:
            TurnStarts(gs);
            return;
        case kPromptKindShown:
            Answer(gs);
            return;
        case kJassCardPlayed:
            CardPlayed(gs);
            return;
        case kJassTrickFull:
            TrickFull(gs);
            return;
        case kJassCollect:
            CollectTrick(gs);
            return;
        default:
            gs.promptKind = kJassTurnStarts;
            return;
    }
}

}  // namespace

// --- Deck, hand order and the Weis list -----------------------------------------------------------
void JassBuildDeck() {
    TSpieler& deck = TablePile(kJassDeck);
    deck.anzahl = 0;
    for (int rank : {int(rkSeven), int(rkEight), int(rkNine), int(rkJack), int(rkQueen), int(rkKing), int(rkTen),
                     int(rkAce), int(rkSix)})
        for (int suit = 1; suit <= 4; ++suit) {
            ++deck.anzahl;
            deck.slot(deck.anzahl).karte = makek(rank, suit);
        }
    handsyncfromcards(deck);
    ShuffleDeck(deck);
}

TKarte JassFlyingCard() {
    return gFlyingCard;
}

void JassSortHand(int gameType) {
    if (gameType == jgSlalom)
        gameType = jgSlalomObenabe;
    JassState& st = JassSt();
    st.trumpType = gameType;
    const bool undenufe = gameType == jgUndenufe || gameType == jgSlalomUndenufe;
    JassBuildCardOrder(undenufe, false, false);
    SortSeatCards(TablePile(1), 1, 0, 0);
}

void JassAnswerPreview(int questionCode, int option) {
    if (questionCode != kJassAskGame && questionCode != kJassAskSlalom)
        return;
    if ((option >= 1 && option <= 4) || (option >= jgObenabe && option <= jgSlalomUndenufe))
        JassSortHand(option);
}

void JassAddWeisOption(const std::string& caption, int code) {
    JassState& st = JassSt();
    if (st.weisOptionCount >= kJassWeisOptions)
        return;
    JassWeisOption& o = st.weisOptions[st.weisOptionCount++];
    o.caption = caption.substr(0, kJassWeisCaption);
    o.code = code;
}

void JassCollectWeisOptions() {
    JassState& st = JassSt();
    for (JassWeisOption& o : st.weisOptions)
        o = JassWeisOption();
    st.weisOptionCount = 0;
    if (!st.options.weis)
        return;
    const int seat = cg.gs.akspieler;
    CheckSeat(seat);
    for (int kind : {200, 150, 100, 50, 20}) {
        if (kind < st.bestWeis || !JassHasWeis(seat, kind))
            continue;
        if (st.weisMode == kJassWeisMode) {
            THand h;
            JassFindWeis(seat, kind, h);
            JassAddWeisOption("!" + JassWeisText(h, 55, seat), kind);
        } else {
            JassAddWeisOption("!" + std::to_string(kind), kind);
        }
    }
}

namespace {
// Whether the options offer the answer: Obenabe, Undenufe and Slalom can be switched off.
bool DirectionOffered(int code) {
    const JassOptions& o = JassSt().options;
    switch (code) {
        case jgObenabe:
            return o.obenabe;
        case jgUndenufe:
            return o.undenufe;
        case jgSlalom:
            return o.slalom;
        default:
            return true;
    }
}

// Asks the question without the directions of play that the options switch off.
void AskWithDirections(const std::string (&captions)[8], const int (&codes)[8]) {
    SetQuestion(captions, codes);
    TPromptRecord& q = cg.gs.prompt;
    for (int i = q.answerCount; i >= 1; --i)
        if (!DirectionOffered(q.codes[i])) RemoveAnswer(i);
}
}  // namespace

// --- Entries --------------------------------------------------------------------------------------
namespace jass {
void NewGame(bool newMatch) {
    JassState& st = JassSt();
    TGameState& gs = cg.gs;
    // A look-ahead still on the worker belongs to the last deal.
    jasski::Reset();
    if (newMatch)
        JassReadOptions();
    SeatCount = kPlayers;
    cg.seatCount = kPlayers;
    cg.NewRound();
    for (int p = 1; p <= 13; ++p)
        TablePile(p).anzahl = 0;
    for (int seat = 1; seat <= kPlayers; ++seat) {
        st.trickPts[seat] = st.weisPts[seat] = st.stoeckPts[seat] = st.lastPts[seat] = 0;
        st.weisPending[seat] = st.stoeckPending[seat] = 0;
        for (int suit = 0; suit <= 4; ++suit)
            st.stoeck[seat][suit] = 0;
        st.weisValue[seat] = st.weisKey[seat] = 0;
        handclear(st.weisHand[seat]);
        handclear(st.dealtHand[seat]);
    }
    for (JassSources& s : st.sources)
        s = JassSources();
    st.bestWeis = st.contenders = st.weisStage = st.weisWinner = 0;
    st.weisMode = 0;
    st.weisOptionCount = 0;
    st.trumpType = jgNone;
    st.tricksDone = 0;
    st.trickPos = 1;
    st.trickWinner = st.lastTrickSeat = 0;
    handclear(st.trick);
    handclear(st.currentHand);
    handclear(st.legal);
    JassBuildCardOrder(false, false, true);
    JassBuildDeck();
    if (newMatch)
        gs.dealer = Random(kPlayers) + 1;
    else
        gs.dealer = JassSeatDown(trick::ValidSeat(gs.dealer, kPlayers) ? gs.dealer : 1, 1);
    // A lesson's cards are laid for seat 2 dealing, so that the player chooses the game and leads.
    if (gs.tutorial)
        gs.dealer = 2;
    gs.akspieler = gs.dealer;
}

void Prepare() {
    JassState& st = JassSt();
    // A game resumed in the middle of a trick goes on in that trick's order (from the bottom in
    // Undenufe), as the hands were sorted and the trick is judged by it.
    if (cg.gs.phase == trick::phPlay)
        JassSetTrickOrder(false);
    else
        JassBuildCardOrder(false, false, false);
    cg.NewGame();
    // A resumed game finds the trick's cards where their seats laid them.
    PlaceTrickCardsAgain(kJassTrick, st.trick, 1.0f);
    // The legal cards without sorting the seat's pile again: a resumed hand keeps the order it was
    // saved in, which the seat's own turn had already given it (a beginner's random card is taken
    // by its place in the hand).
    if (trick::ValidSeat(cg.gs.akspieler, kPlayers))
        JassLegalCardsOf(cg.gs.akspieler, 0, st.legal);
    JassTableDisplay();
}

void FrameStep(TGameState& gs) {
    switch (gs.phase) {
        case trick::phStart:
            gs.phase = trick::phDeal;
            gs.step = 0;
            JassSt().weisMode = 0;
            break;
        case trick::phDeal:
            DealStep(gs);
            break;
        case trick::phChoice:
            ChoiceStep(gs);
            break;
        case trick::phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
    JassTableDisplay();
}

bool MoveAllowed(TKarte card, TKarte lead) {
    return cg.gs.phase == trick::phPlay && JassMayPlay(card, lead);
}

bool CardSelectable(TKarte card) {
    return cg.gs.phase == trick::phPlay && JassIsLegal(card);
}

bool BuildPrompt(int code) {
    const JassState& st = JassSt();
    TPromptRecord& q = cg.gs.prompt;
    switch (code) {
        case kJassAskGame:
        case kJassAskGamePushed: {
            q.takeExpected = 0;
            q.playExpected = 0;
            std::string captions[8];
            int codes[8] = {};
            int n = 0;
            for (int suit = 1; suit <= 4; ++suit) {
                captions[n] = "!" + GameName(suit);
                codes[n++] = suit;
            }
            for (const auto& [caption, c] : {std::pair<const char*, int>{"! Obenabe", jgObenabe},
                                             {"! Undenufe", jgUndenufe},
                                             {"! Slalom", jgSlalom}}) {
                captions[n] = caption;
                codes[n++] = c;
            }
            if (code == kJassAskGame) {
                captions[n] = "! Schieben";
                codes[n++] = kJassSchieben;
            }
            AskWithDirections(captions, codes);
            q.code = code;
            return true;
        }
        case kJassAskSlalom:
            q.takeExpected = 0;
            q.playExpected = 0;
            SetQuestion({{"!Slalom Obenabe", jgSlalomObenabe}, {"!Slalom Undenufe", jgSlalomUndenufe}});
            q.code = code;
            return true;
        case kJassAskWeis:
        case kJassAskMoreWeis:
        case kJassAskNoWeis: {
            q.takeExpected = 0;
            q.playExpected = 1;
            q.questionOpen = 0;
            q.answerCount = 0;
            const int n = std::min<int>(st.weisOptionCount, kJassWeisOptions);
            if (n == 0) {
                q.code = kJassAskNoWeis;
                return true;
            }
            std::string captions[8];
            int codes[8] = {};
            int k = 0;
            for (int i = 0; i < n && k < 8; ++i, ++k) {
                captions[k] = st.weisOptions[i].caption;
                codes[k] = st.weisOptions[i].code;
            }
            // "No more Weis" is an answer of this question alone, not an entry of the list.
            if (code == kJassAskMoreWeis && k < 8) {
                captions[k] = "!Kein Weis mehr";
                codes[k] = kJassNoMoreWeis;
            }
            AskWithDirections(captions, codes);
            q.code = code;
            return true;
        }
        case kJassAskCard:
            q.takeExpected = 0;
            q.playExpected = 1;
            q.answerCount = 0;
            q.code = code;
            return true;
        default:
            return false;
    }
}

void RegisterRules() {
    TGameEntries& e = GameEntries(gtJass);
    // Its hints quote nothing but answer captions.
    e.HintQuotesAnswers = true;
    e.IsTrump = [](TKarte card) { return JassIsTrump(card); };
    e.AnswerPreview = &JassAnswerPreview;
    RegisterSavedRecord(e, JassSt, EncodeJassState, DecodeJassState);
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        // The 36-card deck: the table's piles together, each card set of the record on its own.
        return CheckSavedRecord<JassState>(
            g, "Jass", DecodeJassState,
            [&g](const JassState& s, std::string& w) {
                TDeckCounts deck;
                deck.Ranks({rkSix, rkSeven, rkEight, rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce});
                if (!SavedPilesMatchDeck(g, deck, {}, w) || !HandMatchesDeck(s.trick, deck, "the trick", w) ||
                    !HandMatchesDeck(s.currentHand, deck, "the hand on turn", w) ||
                    !HandMatchesDeck(s.legal, deck, "the legal cards", w))
                    return false;
                for (int seat = 1; seat <= 4; ++seat)
                    if (!HandMatchesDeck(s.dealtHand[seat], deck, "a dealt hand", w) ||
                        !HandMatchesDeck(s.weisHand[seat], deck, "a Weis", w))
                        return false;
                return true;
            },
            why);
    };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    e.ScoreTable = [](bool over) { ScoreTable(over); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    GameResultHooks(gtJass).TargetScore = [] { return static_cast<int>(JassSt().options.target); };
    TableHooks(gtJass).TrickPointsText = [](int pile) {
        return pile >= 7 && pile <= 10 ? JassSeatPointsText(pile) : std::string();
    };
}

void Register() {
    RegisterRules();
    JassLessonRows();
    TGameEntries& e = GameEntries(gtJass);
    // Where the answer panel stands and how it lays the answers out.
    // Right above the own name, below the trick: the hand fills the window's lower edge.
    e.Panel.Top = 331;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtJass);
        rh.Figures.WinsByListTotal = true;
        rh.Figures.TeamsToTarget = true;
        rh.Figures.OwnScoreTable = true;
        rh.Figures.ScoreTableProgress = true;
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.BuildDeck = [] { JassBuildDeck(); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { jasski::AIMove(); };
    e.OnMove = [](int, int, int) {};
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    TTableHooks& t = TableHooks(gtJass);
    // How the card drawing and the seat labels show this table.
    t.WonTrickPiles = true;
    t.ShrinksLessonTable = true;
    t.OwnNameBesideLessonHand = true;
    t.MarkerBesideName = true;
    TFlightHooks& flights = FlightHooks(gtJass);
    flights.PlaysTricks = true;
    flights.TrickDepthByCount = true;
    flights.LandsPlayedCard = true;
    t.PlayedCard = [] { return JassFlyingCard(); };
    t.CardSelectable = [](const TCardSlot& slot) { return CardSelectable(slot.karte); };
    t.MoveAllowed = [](TKarte card, int, int) { return MoveAllowed(card, JassLeadCard()); };
    // A lesson's smaller table brings the player's hand nearer, clear of the own name plate.
    t.SeatLayout = [](TSpieler& pile, bool, float) { LessonHandNearer(pile); };
    // The tricks lie by seat in the middle, spread wider and turned less, the player's card clear of
    // its name plate and the others' clear of the answers asked before it; they stack on the
    // won-card piles 7 to 10, each showing its points.
    t.Layout.TrickPileBase = 7;
    t.Layout.TrickBySeat = true;
    t.Layout.TrickPilesStacked = true;
    t.Layout.MiddleSpread = 1.3f;
    t.Layout.MiddleTurn = 0.3f;
    t.Layout.OwnTrickOffPlate = true;
    t.Layout.TrickOffAnswers = true;
    t.Layout.TrickPointsPiles = 4;
    t.Layout.TrickPointsPerPile = true;
    t.Layout.SeatArc = {false, 1, 0, 0, 0.9f, 0, true, 0.82f, 33.3f};
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsFixedSeats = true;
    e.ShortPauseFactor = 1.5;
    e.LongPauseFactor = 2.0;
    e.CardScale = 0.92f;
    e.CardScale2 = 0.95f;
    e.OptionsChanged = [](int, bool) { OptionsDialogSetup(); };
    e.OptionsOpened = [] { OptionsDialogSetup(); };
}
}  // namespace jass
