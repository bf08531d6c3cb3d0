// Doppelkopf's reservations, solos and announcements: the round of "Gesund" and "Vorbehalt", the
// choice of the game kind and the declarer, the solo names, the announcements with their deadlines
// and the Hochzeit's partner, open or silent.
#include <algorithm>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "framework/qlxerrors.h"
#include "games/trick/doppelkopf.h"

namespace {

// With four seats, steps 0 to 7 make up the first round and steps 8 to 15 the second, in which the
// seats with a Vorbehalt name its kind. The number must stay even, since doppelkopfreservationstep
// takes an even step as a question and an odd one as its answer in both rounds.
constexpr int kRoundSteps = 2 * kDkPlayers;  // two steps per seat: the question and its answer

// The voice is optional: without a PlayVoice hook nothing happens, so no game state may hang on a
// call made here.
void Say(const std::string& text, int seat, int kind) {
    if (DoppelkopfServices().PlayVoice)
        DoppelkopfServices().PlayVoice(text, seat, kind);
}

// Reads the count the pile keeps itself, without a sync of the hand list. The announcement
// deadlines, the moment of the Hochzeit's find and the test for the last trick rest on this
// number.
int HandCount(int seat) {
    return TablePile(seat).anzahl;
}

int ClubQueens(int seat) {
    TSpieler& pile = TablePile(seat);
    // The loop below reads the hand list, not the cards, so the list is brought up to date first.
    handsyncfromcards(pile);
    int n = 0;
    for (int i = 1; i <= pile.hand.anz; ++i)
        n += pile.hand.k(i).rank == rkQueen && pile.hand.k(i).suit == suClubs;
    return n;
}

}  // namespace

// --- Texts ------------------------------------------------------------------------------------------
std::string doppelkopfansage(bool kontra, int level) {
    // Only the first level has different words for the two parties. Level 0, meaning nothing
    // announced, and numbers above 5 give an empty text.
    switch (level) {
        case 1:
            return kontra ? "Kontra" : "Re";
        case 2:
            return "Keine 90";
        case 3:
            return "Keine 60";
        case 4:
            return "Keine 30";
        case 5:
            return "Schwarz";
        default:
            return std::string();
    }
}

// Kinds 1 to 4 are named by their suit, 5, 6 and 8 by their ranks; other kinds give an empty
// string. The deck style is clamped to 1 to 3 for suit names, while rank names take it as it is.
std::string doppelkopfsoloname(int kind, bool shortName) {
    const int style = DeckStyle();
    const int suitStyle = std::clamp(style, 1, 3);
    if (kind >= 1 && kind <= 4)
        return CardNameTables().Suit(suitStyle, kind);
    const std::string jack = CardNameTables().Rank(style, rkJack);
    const std::string queen = CardNameTables().Rank(style, rkQueen);
    // The first deck's names are German: "Bube" and "Dame" take the plural "n".
    const std::string plural = style == 1 ? "n" : "";
    switch (kind) {
        case 5:
            return jack + plural;
        case 6:
            return queen + plural;
        case 8:
            // With the first deck the short form is "Bu.-Damen" and the long one "Buben-Damen".
            if (shortName)
                return jack.substr(0, 2) + ".-" + queen + plural;
            return jack + (style == 1 ? "n-" : "-") + queen + plural;
        default:
            return std::string();
    }
}

std::string doppelkopfsolotitle(int kind) {
    if (kind == dkFleischlos)
        return "Fleischloses Solo";
    if ((kind >= 1 && kind <= 6) || kind == 8)
        return doppelkopfsoloname(kind, false) + "solo";
    return std::string();
}

// --- Announcements ----------------------------------------------------------------------------------
bool doppelkopfansageallowed(int level) {
    // The range test stands first because the level is an index into the option array.
    return level >= 1 && level <= 5 && DoppelkopfSt().options.announce[level];
}

// Entry 0 of seats is no player but the record of the whole game. The level is kept there per
// party, so partners climb one common ladder: after one says "Re", the other goes on with the next
// level.
int doppelkopfpartylevel(bool kontra) {
    const DkSeatState& game = DoppelkopfSt().seats[0];
    return kontra ? game.kontrastufe : game.restufe;
}

int doppelkopfnextlevel(bool kontra) {
    return doppelkopf::NextLevel(doppelkopfpartylevel(kontra), DoppelkopfSt().options.announce);
}

int doppelkopfnextansage(int seat) {
    return doppelkopfnextlevel(doppelkopfiskontra(seat));
}

// True from the call of a Hochzeit until a partner is entered. Meanwhile doppelkopfcanannounce
// refuses every seat, as the parties are still open.
bool doppelkopfhochzeitpending() {
    const DkSeatState& game = DoppelkopfSt().seats[0];
    return game.hochzeitspieler >= 1 && game.hochzeitpartner == 0;
}

// A find in the second trick leaves the winner 10 cards, so 2 tricks are given back and the first
// level is in time with 9 cards in hand instead of 11. Each higher level allows one card fewer.
bool doppelkopfcanannounce(int seat) {
    const int level = doppelkopfnextansage(seat);
    const DkSeatState& game = DoppelkopfSt().seats[0];
    // After a Hochzeit the deadlines count from the find: the tricks before it are given back.
    const int given = game.partnergefunden ? 12 - game.kartenbeifund : 0;
    return level != 0 && !doppelkopfhochzeitpending() && doppelkopf::AnnouncementInTime(level, HandCount(seat), given);
}

std::string doppelkopfansagetext(int seat, bool next) {
    const bool kontra = doppelkopfiskontra(seat);
    return doppelkopfansage(kontra, next ? doppelkopfnextlevel(kontra) : doppelkopfpartylevel(kontra));
}

// Raises the level of the seat's party by one permitted step and does nothing when none is left.
// The deadline is not tested here; that is the task of doppelkopfcanannounce, which the caller has
// to ask beforehand.
void doppelkopfannounce(int seat) {
    DkSeatState& game = DoppelkopfSt().seats[0];
    const bool kontra = doppelkopfiskontra(seat);
    const int level = doppelkopfnextlevel(kontra);
    if (level == 0)
        return;
    if (kontra) {
        doppelkopfparteievent(4, seat);
        game.kontrastufe = level;
    } else {
        doppelkopfparteievent(5, seat);
        game.restufe = level;
    }
    // The text is built from the stored level, so the level has to be raised before this call.
    Say(doppelkopfansagetext(seat, false), seat, 1);
}

// --- The reservation round --------------------------------------------------------------------------
bool doppelkopfreservationstep() {
    // Each call does one step and returns false until both rounds are over. A question and the
    // handling of its answer lie in separate calls: the even step shows the prompt, and the next
    // call finds the answer in gs.move.b. The position between calls is kept in st.step and
    // gs.akspieler.
    DoppelkopfState& st = DoppelkopfSt();
    TGameState& gs = cg.gs;
    int& s = st.step;
    if (s == 0) {
        doppelkopfparteievent(1, 0);
        gs.akspieler = doppelkopf::NextSeat(gs.dealer >= 1 && gs.dealer <= kDkPlayers ? gs.dealer : 1, 0);
    }
    if (s < kRoundSteps) {
        if (s % 2 == 0) {
            doppelkopfnextturn();
            st.seats[gs.akspieler].vorbehalt = 0;
            cg.ShowPrompt(kDkAskReservation);
        } else {
            // Any answer other than "Gesund" counts as a reservation; its kind is asked in the
            // second round.
            const bool reserved = gs.move.b != dkaGesund;
            Say(reserved ? "Vorbehalt" : "Gesund", gs.akspieler, reserved ? 1 : 13);
            st.seats[gs.akspieler].vorbehalt = reserved ? 1 : 0;
        }
        ++s;
        return false;
    }
    // The answer belongs to the seat asked in the step before, and seats[0].zweikreuzdamen still
    // describes that seat's hand.
    if (s % 2 == 1) {
        const int answer = gs.move.b;
        DkSeatState& seat = st.seats[gs.akspieler];
        // A Hochzeit needs both queens of clubs, whatever was answered.
        seat.hochzeitwunsch = answer == dkaHochzeit && st.seats[0].zweikreuzdamen ? 1 : 0;
        seat.solowunsch = answer == dkaSolo ? 1 : 0;
        ++s;
        return false;
    }
    if (s >= 2 * kRoundSteps)
        return true;
    // Seats that said "Gesund" are passed over at two steps each, so the count stays in line with
    // the seats. If only the third seat asked has a reservation, s goes from 8 to 12, the question
    // and answer bring it to 14, and the fourth seat's skip ends the round at 16.
    for (;;) {
        doppelkopfnextturn();
        if (st.seats[gs.akspieler].vorbehalt)
            break;
        s += 2;
        if (s >= 2 * kRoundSteps)
            break;
    }
    DkSeatState& game = st.seats[0];
    // Set before the prompt is shown, because BuildPrompt offers the Hochzeit by this flag.
    game.zweikreuzdamen = ClubQueens(gs.akspieler) >= 2 ? 1 : 0;
    game.hochzeitspieler = 0;
    game.hochzeitpartner = 0;
    if (s >= 2 * kRoundSteps)
        return true;
    cg.ShowPrompt(kDkAskReservationKind);
    ++s;
    return false;
}

// Turns the wishes into a game kind and a declarer. True means that the soloist is now being asked
// for the solo; false means that no question is open, be it a normal game or a Hochzeit.
bool doppelkopfevaluate() {
    DoppelkopfState& st = DoppelkopfSt();
    TGameState& gs = cg.gs;
    const int dealer = gs.dealer >= 1 && gs.dealer <= kDkPlayers ? gs.dealer : kDkPlayers;
    st.spielart = dkNormal;
    bool soloWish[kDkPlayers + 1] = {}, hochzeitWish[kDkPlayers + 1] = {};
    for (int seat = 1; seat <= kDkPlayers; ++seat) {
        soloWish[seat] = st.seats[seat].solowunsch != 0;
        hochzeitWish[seat] = st.seats[seat].hochzeitwunsch != 0;
    }
    const doppelkopf::TReservations chosen = doppelkopf::EvaluateReservations(dealer, soloWish, hochzeitWish);
    // Every seat was asked, the dealer last.
    gs.akspieler = dealer;
    const bool solo = chosen.soloist != 0;
    if (solo) {
        st.solospieler = chosen.soloist;
        // Marks a solo whose kind is not known yet; doppelkopfsolochosen puts the chosen kind in
        // its place.
        st.spielart = dkSoloReserved;
    } else if (chosen.hochzeit != 0) {
        // A Hochzeit also enters its player as solospieler, but spielart stays dkNormal. Code that
        // looks for a solo must therefore test spielart, as doppelkopfleader does.
        st.solospieler = chosen.hochzeit;
        st.seats[0].hochzeitspieler = chosen.hochzeit;
    }
    if (solo) {
        gs.akspieler = st.solospieler;
        cg.ShowPrompt(kDkAskSolo);
        return true;
    }
    if (st.seats[0].hochzeitspieler >= 1) {
        gs.akspieler = st.seats[0].hochzeitspieler;
        doppelkopfparteievent(5, gs.akspieler);
        Say("Hochzeit mit 1. fremden Stich", gs.akspieler, 1);
    }
    return false;
}

void doppelkopfsolochosen(int kind) {
    DoppelkopfState& st = DoppelkopfSt();
    if (kind < 1 || kind > 8)
        throw ERangeError();
    // The kind is stored before the table is rebuilt and the hand sorted, since neither call is
    // handed the kind. A kind out of range has thrown by then, with the state untouched.
    st.spielart = kind;
    doppelkopfrebuildtable();
    const int human = cg.LocalHumanSeat();
    if (human >= 1 && human <= kDkPlayers) {
        TSpieler& pile = TablePile(human);
        SortSeatCards(pile, 1, 0, 0);
        handsyncfromcards(pile);
    }
    doppelkopfparteievent(1, 0);
    Say(doppelkopfsolotitle(kind), cg.gs.akspieler, 100);
}

// With dealer 4 and soloist 2, soloLeader 1 lets seat 2 lead, 3 lets seat 3 lead, and other values
// leave the lead with seat 1, as in a normal game.
int doppelkopfleader() {
    const DoppelkopfState& st = DoppelkopfSt();
    const int dealer = cg.gs.dealer >= 1 && cg.gs.dealer <= kDkPlayers ? cg.gs.dealer : kDkPlayers;
    int leader = doppelkopf::NextSeat(dealer, 1);
    if (st.spielart >= 1 && st.solospieler >= 1) {
        if (st.options.soloLeader == 1)
            leader = st.solospieler;
        else if (st.options.soloLeader == 3)
            leader = doppelkopf::NextSeat(st.solospieler, 1);
    }
    return leader;
}

// --- During play ------------------------------------------------------------------------------------
void doppelkopfcardplayed(int seat) {
    DoppelkopfState& st = DoppelkopfSt();
    // The played card must already lie in stichkarten, from where it is read below.
    doppelkopfparteievent(2, seat);
    const TKarte card = st.stichkarten[seat];
    if (!doppelkopfnormalgame() || card.rank != rkQueen || card.suit != suClubs)
        return;
    ++st.seats[seat].kreuzdamengezeigt;
    ++st.seats[0].kreuzdamengezeigt;
    // Both queens of clubs in one hand without a Hochzeit declared: a silent Hochzeit, played
    // alone as a diamonds solo.
    if (st.seats[seat].kreuzdamengezeigt == 2 && st.seats[0].hochzeitspieler == 0)
        doppelkopfparteievent(7, seat);
}

namespace {
// The Hochzeit's partner: the first of the first three tricks another seat wins.
void HochzeitPartner(int winner) {
    DoppelkopfState& st = DoppelkopfSt();
    DkSeatState& game = st.seats[0];
    if (!doppelkopfnormalgame() || !doppelkopfhochzeitpending() || st.stichnr > 3)
        return;
    const int player = game.hochzeitspieler;
    if (winner != player) {
        game.hochzeitpartner = winner;
        game.partnergefunden = 1;
        st.seats[player].partnergefunden = 1;
        st.seats[winner].partnergefunden = 1;
        // The winner has already played to this trick, so this is the number of cards left after
        // it. doppelkopfcanannounce derives the tricks given back from it.
        game.kartenbeifund = HandCount(winner);
        doppelkopfparteievent(6, winner);
        Say("Hochzeit mit " + cg.PlayerNameFit(player, false, "", false, 0), winner, 23);
    } else if (st.stichnr == 3) {
        // The player won the third trick too and found nobody; the party event is the one a silent
        // Hochzeit raises.
        doppelkopfparteievent(7, player);
    }
}

// Two slots are enough, as the deck holds two aces of diamonds. The first catch fills slot 1, the
// next slot 2, each with the seat that lost the fox.
void NoteFox(DkSeatState& catcher, int victim) {
    if (catcher.fuchs1) {
        catcher.fuchs2 = 1;
        catcher.fuchs2von = victim;
    } else {
        catcher.fuchs1 = 1;
        catcher.fuchs1von = victim;
    }
}
}  // namespace

int doppelkopftrickextras(int winner) {
    DoppelkopfState& st = DoppelkopfSt();
    if (winner < 1 || winner > kDkPlayers)
        throw ERangeError();
    // Comes before the extras, since a partner found by this very trick can change the parties by
    // which a fox is judged.
    HochzeitPartner(winner);
    if (!doppelkopfnormalgame())
        return 0;
    DkSeatState& w = st.seats[winner];
    doppelkopf::TExtraOptions options;
    options.fuchs = st.options.fuchs;
    options.doppelkopf = st.options.doppelkopf;
    options.karlchen = st.options.karlchen;
    // A catch is judged by what seat 1's view knows of the parties.
    int32_t view[kDkPlayers + 1];
    for (int seat = 0; seat <= kDkPlayers; ++seat)
        view[seat] = st.partei_evt[1][seat];
    // An empty hand of the winner marks the last trick, so the played cards must have left the
    // hands before this call.
    const doppelkopf::TTrickExtras x = doppelkopf::TrickExtras(st.spielart, options, st.stichkarten, st.stichhand,
                                                               winner, HandCount(winner) == 0, view);
    int noted = 0;
    if (x.karlchen) {
        w.karlchen = 1;
        noted = 1;
    }
    if (x.doppelkopf) {
        w.doppelkopf = 1;
        ++w.doppelkopfzahl;
        noted = 1;
    }
    for (int victim : x.foxesCaughtFrom) {
        NoteFox(w, victim);
        noted = 1;
    }
    return noted;
}

// --- The answer preview ----------------------------------------------------------------------------
namespace doppelkopf {
void AnswerPreview(int questionCode, int option) {
    if (questionCode != kDkAskSolo || option < 1 || option > 8)
        return;
    // The preview writes to the real game state, not to a copy. It sorts the hand as
    // doppelkopfsolochosen does, but without voice or party event; the final answer then sets
    // spielart again.
    DoppelkopfSt().spielart = option;
    doppelkopfgametable();
    const int seat = cg.LocalHumanSeat();
    if (seat < 1 || seat > kDkPlayers)
        return;
    TSpieler& hand = TablePile(seat);
    SortSeatCards(hand, 1, 0, 0);
    handsyncfromcards(hand);
}
}  // namespace doppelkopf

// --- The prompt rows --------------------------------------------------------------------------------
namespace doppelkopf {
// Fills the prompt record for a question code. On an unknown code, or an announcement without a
// valid seat, it returns false and leaves q.code as it was, though the two expectation flags are
// already cleared.
bool BuildPrompt(int code) {
    const DoppelkopfState& st = DoppelkopfSt();
    TPromptRecord& q = cg.gs.prompt;
    const int seat = cg.gs.akspieler;
    const bool validSeat = seat >= 1 && seat <= kDkPlayers;
    q.takeExpected = 0;
    q.playExpected = 0;
    switch (code) {
        case kDkAskReservation:
            SetQuestion(
                {{PromptCaption("f_skat_gesund"), dkaGesund}, {PromptCaption("f_skat_vorbehalt"), dkaVorbehalt}});
            break;
        case kDkAskReservationKind:
            if (st.seats[0].zweikreuzdamen)
                SetQuestion({{"!Solo", dkaSolo}, {"!Hochzeit", dkaHochzeit}});
            else
                SetQuestion({{"!Solo", dkaSolo}});
            break;
        case kDkAskSolo: {
            // Eight entries are just enough: queens and jacks, queens, jacks, four suits and
            // Fleischlos. Another solo kind needs larger arrays.
            std::string captions[8];
            int codes[8] = {};
            int n = 0;
            auto add = [&](const std::string& caption, int kind) {
                captions[n] = caption;
                codes[n++] = kind;
            };
            if (st.options.queensJacksSolo)
                add("!" + doppelkopfsoloname(dkQueensJacksSolo, true), dkQueensJacksSolo);
            add("!" + doppelkopfsoloname(dkQueensSolo, false), dkQueensSolo);
            add("!" + doppelkopfsoloname(dkJacksSolo, false), dkJacksSolo);
            for (int suit = 1; suit <= 4; ++suit)
                add("!" + doppelkopfsoloname(suit, false), suit);
            add("!Fleischlos", dkFleischlos);
            SetQuestion(captions, codes);
            break;
        }
        case kDkAskAnnouncement:
            if (!validSeat)
                return false;
            SetQuestion({{"!" + doppelkopfansage(doppelkopfiskontra(seat), doppelkopfnextansage(seat)), dkaAnnounce},
                         {"!Keine Ansage", dkaNoAnnounce}});
            break;
        case kDkAskCard:
            q.playExpected = 1;
            // Clears the answers of an earlier question, so that none stay open when the seat may
            // not announce.
            q.answerCount = 0;
            q.questionOpen = 0;
            // While the seat may announce, one button makes the announcement.
            if (validSeat && doppelkopfcanannounce(seat))
                SetQuestion({{"!" + doppelkopfansagetext(seat, true), 0}});
            break;
        default:
            return false;
    }
    q.code = code;
    return true;
}
}  // namespace doppelkopf
