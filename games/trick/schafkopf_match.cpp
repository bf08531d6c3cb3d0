// Schafkopf around the deals: the match end, its status line and high scores, the standings in
// money, the answer previews of the game choice, the table markers and the seats' spoken lines.
#include <algorithm>
#include <array>
#include <string>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/highscore.h"
#include "core/results.h"
#include "games/trick/schafkopf.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_steps.h"

// --- Match end and high scores -----------------------------------------------------------------
namespace {
std::array<int, kSkfPlayers> Totals() {
    std::array<int, kSkfPlayers> t{};
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        t[seat - 1] = cg.gs.totals[seat];
    return t;
}
}  // namespace

bool SchafkopfIsMatchOver() {
    const SchafkopfOptions& o = SchafkopfSt().options;
    return trick::MatchOver(cg.gs.roundCounter, o.dealLimit, o.pointLimit, Totals());
}

std::string SchafkopfMatchInfoText() {
    const SchafkopfOptions& o = SchafkopfSt().options;
    return trick::RoundsAndPointsText(cg.gs.roundCounter, o.dealLimit, kSkfNoDealLimit, trick::HighestTotal(Totals()),
                                      o.pointLimit);
}

int SchafkopfHighscoreTable(int deals) {
    return deals <= 10 ? 1 : (deals <= 25 ? 2 : 3);
}

std::string SchafkopfHighscoreEntry() {
    // The shared rule: the first place whose score is not above the total, a total above 0 only.
    return trick::HighscorePlaceText(
        InsertHighscore(gtSchafkopf, SchafkopfHighscoreTable(cg.gs.roundCounter), cg.gs.totals[1], false));
}

// --- Answer previews ---------------------------------------------------------------------------
void SchafkopfAnswerPreview(int questionCode, int option) {
    SchafkopfGameChoice& game = SchafkopfSt().current;
    if (questionCode == 92) {
        // "Passen" stands where "Rufspiel" would: the hand is shown as in a Rufspiel.
        const int type = option == 43 ? int(skgRufspiel) : option;
        if (type < skgNone || type > skgRamsch)
            return;
        game.type = static_cast<uint8_t>(type);
        game.suit = static_cast<uint8_t>(type == skgRufspiel ? 3 : 0);
    } else if (questionCode == 91) {
        // A Rufspiel's called suit changes no trump.
        if (game.type != skgRufspiel) {
            if (option < 1 || option > 4)
                return;
            game.suit = static_cast<uint8_t>(option);
        }
    } else {
        return;
    }
    schafkopfbuildtrumps();
    const int seat = cg.LocalHumanSeat();
    if (seat < 1 || seat > kSkfPlayers)
        return;
    TSpieler& hand = TablePile(seat);
    SortSeatCards(hand, 1, 0, 0);
    handsyncfromcards(hand);
}

// --- Table markers -----------------------------------------------------------------------------
const char* SchafkopfMarkerFile(int kind) {
    switch (kind) {
        case skgSie:
            return "skf_sie.jpg";
        case skgFarbsolo:
            return "skf_solo.jpg";
        case skgWenz:
            return "skf_wenz.jpg";
        case skgGeier:
            return "skf_geier.jpg";
        case skgFarbwenz:
            return "skf_farbwenz.jpg";
        case skgFarbgeier:
            return "skf_farbgeier.jpg";
        case skgBettel:
            return "skf_bettel.jpg";
        case skgRufspiel:
            return "skf_ruf.jpg";
        case skmWantsToPlay:
            return "skf_spielt.jpg";
        case skmDeclarerParty:
            return "skf_r.jpg";
        case skmOtherParty:
            return "skf_k.jpg";
        case skmRamsch:
            return "skf_ramsch.jpg";
        case skmKontra:
            return "skf_kontra.jpg";
        case skmRe:
            return "skf_re.jpg";
        default:
            return "";
    }
}

namespace {
bool Bidding() {
    return cg.gs.phase == trick::phBidding || cg.gs.phase == trick::phChoice;
}

// The game has been set and is played or scored.
bool Playing() {
    return cg.gs.phase == trick::phBeforePlay || cg.gs.phase == trick::phPlay || cg.gs.phase == trick::phRoundOver;
}
}  // namespace

int SchafkopfSeatMarker(int seat) {
    const SchafkopfState& st = SchafkopfSt();
    if (!trick::ValidSeat(seat, kSkfPlayers))
        return 0;
    if (Bidding()) {
        const int bid = st.seatBid[seat - 1].type;
        if (bid >= skgSie && bid <= skgRufspiel)
            return bid;
        const bool wants = seat == st.firstAnnouncer || seat == st.secondAnnouncer || seat == st.highestBidder;
        return wants && st.bidders > 0 ? int(skmWantsToPlay) : 0;
    }
    if (!Playing())
        return 0;
    const int game = st.current.type;
    if (game < skgSie || game > skgRufspiel)
        return 0;  // no game, or a Ramsch: nobody plays against anybody
    if (seat == st.announcer)
        return game;
    // The other seats show their party once the table knows it.
    switch (st.views[0].known[seat - 1]) {
        case skpDeclarer:
            return skmDeclarerParty;
        case skpOther:
            return skmOtherParty;
        default:
            return 0;
    }
}

void schafkopfmarkers() {
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    if (td <= 0)
        return;
    const TSchafkopfServices& sv = SchafkopfServices();
    auto picture = [&](int kind) { return sv.MarkerPicture ? sv.MarkerPicture(kind) : 0; };
    // Each seat's picture stands beside the seat: the table draws the seat button's image.
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        const int kind = SchafkopfSeatMarker(seat);
        ctlui::ShowSeatPicture(seat, kind > 0 ? picture(kind) : 0);
    }
    // The row at the table's left edge: the called suit, then Ramsch or Kontra and Re.
    ctlui::HidePanelPictures();
    if (!Playing())
        return;
    const SchafkopfState& st = SchafkopfSt();
    int x = 10;
    auto show = [&](int element, int texture) {
        if (texture <= 0)
            return;
        ctlui::SetImage(td, element, texture);
        ctlui::Place(td, element, x, 240, 40, 40);
        ctlui::SetVisible(td, element, true);
        x += 45;
    };
    if (st.current.type == skgRufspiel && st.current.suit >= 1 && st.current.suit <= 4 && sv.SuitPicture)
        show(ids.panelIndicators[6], sv.SuitPicture(st.current.suit));
    if (st.current.type == skgRamsch)
        show(ids.panelCounters[1], picture(skmRamsch));
    if (st.kontraLevel >= 1)
        show(ids.panelCounters[2], picture(skmKontra));
    if (st.kontraLevel >= 2)
        show(ids.panelCounters[3], picture(skmRe));
}

// --- Spoken lines ------------------------------------------------------------------------------
const char* const kSchafkopfVoiceLines[skvLines] = {"Weiter", "Ich spiele", "Ich spiele auch", "Ramsch", "Kein Spiel",
                                                    "Kontra", "Re"};

void schafkopfsay(int line, int seat) {
    const TSchafkopfServices& sv = SchafkopfServices();
    if (line < 0 || line >= skvLines || !sv.PlayVoice)
        return;
    sv.PlayVoice(kSchafkopfVoiceLines[line], seat, 1);
}

void schafkopfsaygame(const SchafkopfGameChoice& game, int seat) {
    const TSchafkopfServices& sv = SchafkopfServices();
    if (!sv.PlayVoice)
        return;
    std::string name;
    schafkopfgamename(game, name);
    sv.PlayVoice(name, seat, 101);
}
