#include "tools/playshot_schafkopf.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schafkopfki.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
// The answer codes of the bidding's and the game choice's buttons.
constexpr int kPlay = 93, kWeiter = 37, kPlayOn = 96, kPass = 43, kNormal = 95;

using playshotprompt::Offers;

struct THandCount {
    int oberUnter = 0, aces = 0;
    int suit[5] = {};  // the cards of each suit besides the Ober and Unter
};
THandCount CountHand() {
    THandCount c;
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        if (k.rank == rkQueen || k.rank == rkJack)
            ++c.oberUnter;
        else if (k.suit >= 1 && k.suit <= 4)
            ++c.suit[k.suit];
        if (k.rank == rkAce)
            ++c.aces;
    }
    return c;
}

// The offered suit the seat holds most cards of (the first offered on a tie), 0 when none is.
int BestOfferedSuit(const THandCount& c) {
    int best = 0;
    for (int s = 1; s <= 4; ++s)
        if (Offers(s) && (best == 0 || c.suit[s] > c.suit[best]))
            best = s;
    return best;
}
}  // namespace

TSeatMove TSchafkopfScript::Choose() {
    const THandCount h = CountHand();
    switch (cg.gs.prompt.code) {
        case kSkfAskBid: {
            const int answer = h.oberUnter >= 2 && Offers(kPlay) ? kPlay : kWeiter;
            bids += answer == kPlay ? 1 : 0;
            return TSeatMove::Answer(answer);
        }
        case kSkfAskPlayOn:
            return TSeatMove::Answer(h.oberUnter >= 3 ? kPlayOn : kPass);
        case kSkfAskGame: {
            int strongest = 1;
            for (int s = 2; s <= 4; ++s)
                if (h.suit[s] > h.suit[strongest])
                    strongest = s;
            soloSuit = strongest;
            if (Offers(skgSie))
                chosenGame = skgSie;
            else if (Offers(skgFarbsolo) && h.oberUnter + h.suit[strongest] >= 6)
                chosenGame = skgFarbsolo;
            else if (Offers(skgRufspiel))
                chosenGame = skgRufspiel;
            else {
                chosenGame = 0;
                for (int g = skgSie; g <= skgRufspiel && chosenGame == 0; ++g)
                    if (Offers(g))
                        chosenGame = g;
            }
            games += chosenGame != 0 ? 1 : 0;
            return TSeatMove::Answer(chosenGame != 0 ? chosenGame : kPass);
        }
        case kSkfAskSuit: {
            // A solo's suit where it is offered, else the offered suit with the most cards; a called
            // suit likewise (the ace of it is not the seat's own). No suit offered: no move.
            const int suit = chosenGame != skgRufspiel && Offers(soloSuit) ? soloSuit : BestOfferedSuit(h);
            return suit != 0 ? TSeatMove::Answer(suit) : TSeatMove();
        }
        case kSkfAskTout:
            return TSeatMove::Answer(kNormal);
        case kSkfAskKontra:
        case kSkfAskRe: {
            const int give = cg.gs.prompt.code == kSkfAskKontra ? 1 : 2;
            const bool strong = h.oberUnter >= 3 || (give == 1 && h.oberUnter >= 2 && h.aces >= 1);
            const int answer = strong && Offers(give) ? give : -1;
            kontras += answer == give ? 1 : 0;
            return TSeatMove::Answer(answer);
        }
        default:
            break;
    }
    // The card the computer player would play for the seat, else the first the game accepts.
    UseTrumpRules(&SchafkopfTrumpRules());
    PrepareView(1);
    const TKarte chosen = ChooseCard();
    const TSpieler& hand = spi(1);
    int card = 0;
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)) && (card == 0 || ksame(hand.slot(i).karte, chosen)))
            card = i;
    return TSeatMove::Card(card);
}

namespace {
// Schafkopf's part of playshot.
class TSchafkopfPart : public TPlayshotGame {
public:
    // Schafkopf asks in the bidding (3), the game choice (7) and the Kontra round (8) too.
    bool AsksInPhase(int phase) const override { return phase == 4 || phase == 3 || phase == 7 || phase == 8; }

    // Schafkopf's options, through the page buttons as a player goes: on the "Regeln" page the
    // money list on 2 cents a point ("Um Geld spielen", so that the result list shows its money
    // row), pictured; back on "Allgemein" the match of `rounds` deals ("1 Runde", "2 Runden",
    // "3 Runden"); then start.
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        Tglapp& app = s.app;
        if (page_ == 0 || page_ == 2) {
            const int page = app.ElementByCaption(d, page_ == 0 ? "Regeln" : "Allgemein");
            if (page <= 0 || s.ClickOn(d, page))
                ++page_;
            return false;
        }
        const int money = app.ElementByCaption(d, "Um Geld spielen");
        const int list = page_ == 1 ? (money > 0 ? money + 1 : 0) : z.roundsList;
        const int wanted = page_ == 1 ? 3 : std::min(s.rounds, 3);
        const TQLXElement* e = list > 0 ? app.Element(d, list) : nullptr;
        if (s.trace && s.frame % 50 == 0)
            std::fprintf(stderr, "frame %ld: Schafkopf's options page %d: list %d visible %d top %d\n", s.frame,
                         page_, list, e ? int(e->visible) : -1, e ? app.GetTopIndex(d, list) : -1);
        if (e && app.GetTopIndex(d, list) != wanted) {
            s.ClickOn(d, s.Arrow(d, list, app.GetTopIndex(d, list) < wanted));
            return false;
        }
        if (page_ == 1) {
            s.shot = "rules";
            s.waitUntil = s.frame + 5;
            ++page_;
            return false;
        }
        return s.StartWith(d, z.startButton);
    }

    // The seat's turn, and the pictures of its moments: the first bidding question, game question
    // and Kontra question once their buttons have faded in, the table in the middle of a deal the
    // seat plays in.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        if (!s.SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (s.PromptShotOnce(code == kSkfAskBid      ? (cg.gs.roundCounter >= 1 ? "bidding2" : "bidding")
                             : code == kSkfAskGame   ? "gamechoice"
                             : code == kSkfAskKontra ? "kontra"
                                                     : nullptr))
            return;
        if (s.MidShotOnce(code == kSkfAskCard && spi(kSkfTrick).anzahl >= 2 &&
                          SchafkopfSt().current.type != skgNone))
            return;
        s.MakeMove("Schafkopf", script_.Choose());
    }
    void Report() const override {
        std::printf("playshot: the human seat said \"Spielen\" %d times, chose %d games, gave %d Kontra or Re\n",
                    script_.bids, script_.games, script_.kontras);
    }

private:
    TSchafkopfScript script_;
    int page_ = 0;  // 0 to the rules page, 1 the money, 2 back, 3 the match
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeSchafkopfPlayshot() {
    return std::make_unique<TSchafkopfPart>();
}
