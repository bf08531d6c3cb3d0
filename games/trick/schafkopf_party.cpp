// What is known of the parties. View 0 is the table's: what every seat has seen. Views 1..4 are
// each seat's own, which may know more (a seat knows whether it holds the called ace), so that a
// computer player reads only what its seat could know.
#include "core/controller.h"
#include "framework/qlxerrors.h"
#include "games/trick/schafkopf.h"
#include "games/trick/trick_kit.h"

namespace {

// Two seats of one party decide the rest: with two on the declarer's side the other two are
// against him, and the other way round. Only while the view belongs to the deal's open bidding
// state (game word 0), which is how every deal's views are reset.
void CompleteCodes(int32_t (&codes)[4]) {
    int declarer = 0, other = 0;
    for (int c : codes) {
        declarer += c == skpDeclarer;
        other += c == skpOther;
    }
    const int fill = declarer >= 2 ? skpOther : other >= 2 ? skpDeclarer : 0;
    if (fill)
        for (int32_t& c : codes)
            if (c == skpUndecided)
                c = fill;
}

void CompleteView(TParteiView& v) {
    if (v.gameWord != 0)
        return;
    CompleteCodes(v.known);
    CompleteCodes(v.guessed);
}

// Sets a seat's code in every view; once the parties are fixed everyone but the lone player is
// against him. A Ramsch has no parties, so its codes of 0 stand alone.
void SetSeatCode(int seat, int value) {
    SchafkopfState& st = SchafkopfSt();
    const bool fixed = schafkopfpartyfixed() && st.current.type != skgRamsch;
    for (TParteiView& v : st.views) {
        v.known[seat - 1] = value;
        v.guessed[seat - 1] = value;
        if (fixed)
            for (int other = 1; other <= kSkfPlayers; ++other)
                if (other != st.lonePlayer) {
                    v.known[other - 1] = skpOther;
                    v.guessed[other - 1] = skpOther;
                }
        CompleteView(v);
    }
}

void ResetViews() {
    SchafkopfState& st = SchafkopfSt();
    TParteiView fresh;
    for (int i = 0; i < kSkfPlayers; ++i)
        fresh.known[i] = skpUndecided;
    fresh.gameWord = st.current.Word();
    const int g = st.current.type;
    if (g != skgNone && g != skgRufspiel) {
        for (int seat = 1; seat <= kSkfPlayers; ++seat)
            fresh.known[seat - 1] = seat == st.lonePlayer ? skpDeclarer : skpOther;
    }
    for (int i = 0; i < kSkfPlayers; ++i)
        fresh.guessed[i] = fresh.known[i];
    CompleteView(fresh);
    for (TParteiView& v : st.views)
        v = fresh;
}

bool HoldsCard(int seat, TKarte card) {
    const TSpieler& pile = TablePile(seat);
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        if (ksame(pile.slot(i).karte, card))
            return true;
    return false;
}

}  // namespace

int parteievt(int seat, int viewer) {
    if (!trick::ValidSeat(seat, kSkfPlayers) || viewer < 0 || viewer > kSkfPlayers) {
        ControllerLog("ACHTUNG! schafkopf.parteievt: Bereichsfehler spinr,viewnr: " + std::to_string(seat) + "," +
                      std::to_string(viewer));
        return skpUndecided;
    }
    const TParteiView& v = SchafkopfSt().views[viewer];
    const int known = v.known[seat - 1];
    return known == skpUndecided ? v.guessed[seat - 1] : known;
}

int schafkopfpartei(int seat, int viewer) {
    if (!trick::ValidSeat(seat, kSkfPlayers) || viewer < 0 || viewer > kSkfPlayers)
        throw ERangeError();
    return SchafkopfSt().views[viewer].known[seat - 1];
}

bool schafkopfanyunknown() {
    for (int c : SchafkopfSt().views[0].known)
        if (c == skpUndecided)
            return true;
    return false;
}

bool schafkopfpartyfixed() {
    SchafkopfState& st = SchafkopfSt();
    const int g = st.current.type;
    if (g != skgRufspiel && g != skgNone)
        return true;
    if (!st.declarerAlone)
        return false;
    st.lonePlayer = st.announcer;
    return true;
}

bool schafkopfpartyopen() {
    return !schafkopfpartyfixed();
}

bool schafkopfkontraallowed(int seat) {
    const SchafkopfState& st = SchafkopfSt();
    const int self = parteievt(seat, seat);
    if (cg.gs.step <= 2 * kSkfPlayers)
        return self == skpOther && st.options.kontra && st.kontraLevel == 0;
    return self == skpDeclarer && st.options.re && st.kontraLevel == 1;
}

void schafkopfpartyevent(int kind, int seat) {
    SchafkopfState& st = SchafkopfSt();
    switch (kind) {
        case 0:
        case 1:
            ResetViews();
            return;
        case 8:
            for (TParteiView& v : st.views)
                CompleteView(v);
            return;
        default:
            break;
    }
    if (!trick::ValidSeat(seat, kSkfPlayers))
        throw ERangeError();
    switch (kind) {
        case 2: {
            if (st.current.type != skgRufspiel || st.trick.anz < 1)
                return;
            const TKarte played = st.trick.k(st.trick.anz);
            if (!ksame(played, makek(rkAce, st.current.suit)))
                return;
            if (seat == st.announcer) {
                st.declarerAlone = 1;
                for (int other = 1; other <= kSkfPlayers; ++other)
                    if (other != seat)
                        SetSeatCode(other, skpOther);
            } else {
                SetSeatCode(seat, skpDeclarer);
            }
            return;
        }
        case 4:
            SetSeatCode(seat, skpOther);
            return;
        case 5:
            SetSeatCode(seat, skpDeclarer);
            return;
        case 9: {
            SetSeatCode(seat, skpUndecided);
            TParteiView& own = st.views[seat];
            const int code = HoldsCard(seat, makek(rkAce, st.current.suit)) ? skpDeclarer : skpOther;
            own.known[seat - 1] = code;
            own.guessed[seat - 1] = code;
            CompleteView(own);
            return;
        }
        case 10:
            SetSeatCode(seat, skpNone);
            return;
        default:
            return;
    }
}

void schafkopfpartystart() {
    const SchafkopfState& st = SchafkopfSt();
    const int g = st.current.type;
    const int announcer = st.announcer;
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        if (g == skgRamsch)
            schafkopfpartyevent(10, seat);
        else if (seat == announcer)
            schafkopfpartyevent(5, seat);
    }
    if (g == skgRamsch)
        return;
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        if (seat != announcer)
            schafkopfpartyevent(g == skgRufspiel ? 9 : 4, seat);
}
