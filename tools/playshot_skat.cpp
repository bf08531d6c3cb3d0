#include "tools/playshot_skat.h"

#include <cstdio>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/trick/skat.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
int Jacks() {
    int n = 0;
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        n += hand.slot(i).karte.rank == rkJack ? 1 : 0;
    return n;
}

// The suit of which the hand holds the most cards besides the jacks.
int LongestSuit() {
    return playshotprompt::LongestSuitBesides({rkJack});
}

// The hand's card with the fewest Augen that is no jack (the last such on a tie).
int LowestCard() {
    const TSpieler& hand = spi(1);
    int best = 0, bestAugen = 99;
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        const int a = skataugen(k.rank);
        if (k.rank != rkJack && a <= bestAugen) {
            best = i;
            bestAugen = a;
        }
    }
    return best > 0 ? best : hand.anzahl;
}
}  // namespace

TSeatMove TSkatScript::Choose() {
    const int code = cg.gs.prompt.code;
    const TSkatFlow& f = SkatFlow();
    switch (code) {
        case kSkatAskBid:
        case kSkatAskHold: {
            const int index = SkatSt().bidTable[kSkatBidIndex];
            const int value = code == kSkatAskHold             ? f.currentBid
                              : index >= 1 && index <= 100 ? SkatSt().bidTable[index]
                                                           : 0;
            const bool go = Jacks() >= 2 && value > 0 && value <= 30 && cg.gs.prompt.answerCount >= 2;
            bids += go ? 1 : 0;
            return TSeatMove::Answer(go ? (code == kSkatAskBid ? kSkatBid : kSkatHold) : kSkatPass);
        }
        case kSkatAskSkat:
        case kSkatAskSkatRum:
            return TSeatMove::Answer(kSkatTake);
        case kSkatAskDiscard: {
            const int card = LowestCard();
            // A click that did not reach the card is asked again with the same hand: counted once.
            if (spi(1).anzahl != discardHand_) {
                ++discards;
                discardHand_ = spi(1).anzahl;
            }
            return TSeatMove::Card(card);
        }
        case kSkatAskDiscardDone:
            return TSeatMove::Answer(kSkatDone);
        case kSkatAskGame:
            ++games;
            return TSeatMove::Answer(Jacks() >= 3 ? int(sgGrand) : LongestSuit());
        case kSkatAskLevel:
        case kSkatAskNull:
            return TSeatMove::Answer(1);
        case kSkatAskSpitze:
            return TSeatMove::Answer(kSkatSpitzeNo);
        case kSkatAskKontra:
        case kSkatAskRe:
        case kSkatAskSup:
        case kSkatAskHirsch: {
            const int level = code == kSkatAskKontra ? 1 : code == kSkatAskRe ? 2 : code == kSkatAskSup ? 3 : 4;
            const bool give = Jacks() >= 2 || SkatSt().game.declarer == 1;
            kontras += give ? 1 : 0;
            return TSeatMove::Answer(give ? level : -1);
        }
        case kSkatAskGrandHand:
            return TSeatMove::Answer(kSkatGesund);
        case kSkatAskPush:
            return TSeatMove::Answer(kSkatHandGame);
        case kSkatAskJungfrau:
            return TSeatMove::Answer(0);
        case kSkatAskSeen:
            return TSeatMove::Answer(kSkatAskSeen);
        default: {
            const TSpieler& hand = spi(1);
            for (int i = 1; i <= hand.anzahl; ++i)
                if (GameCardSelectable(hand.slot(i)))
                    return TSeatMove::Card(i);
            return TSeatMove::Card(1);
        }
    }
}

namespace {
// Skat's part of playshot: its options, its seat's turns and the pictures of its moments.
class TSkatPart : public TPlayshotGame {
public:
    // Skat asks in the bidding, the Skat's taking and putting away and the game's declaration too.
    bool AsksInPhase(int phase) const override { return phase == 4 || (phase >= 6 && phase <= 9); }

    // Skat's options: the match of one round ("1 Runde (3 Spiele)") on the first page, "Kontra/Re"
    // on the rules page, pictured, then start.
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        Tglapp& app = s.app;
        const int oneRound = 8, kontra = 24;
        if (page_ == 0) {
            if (app.Element(d, oneRound) && !app.GetChecked(d, oneRound)) {
                s.ClickOn(d, oneRound);
                return false;
            }
            const int page = app.ElementByCaption(d, "Regeln");
            if (page <= 0 || s.ClickOn(d, page))
                ++page_;
            return false;
        }
        if (app.Element(d, kontra) && !app.GetChecked(d, kontra)) {
            if (s.trace && s.frame % 50 == 0)
                std::fprintf(stderr, "frame %ld: Skat's options: element %d visible %d\n", s.frame, kontra,
                             int(app.Element(d, kontra)->visible));
            s.ClickOn(d, kontra);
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

    // The seat's turn, and the pictures of its moments: the first bidding question, the Skat put
    // away, the game question, the table in the middle of a game with its symbol.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        if (!s.SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (s.PromptShotOnce(code == kSkatAskBid || code == kSkatAskHold ? "bidding"
                             : code == kSkatAskDiscardDone             ? "skatdiscard"
                             : code == kSkatAskGame                    ? "gamechoice"
                             : code == kSkatAskKontra                  ? "kontra"
                                                                       : nullptr))
            return;
        if (s.MidShotOnce(code == kSkatAskCard && spi(12).anzahl >= 2))
            return;
        s.MakeMove("Skat", script_.Choose());
    }

    void Report() const override {
        std::printf("playshot: the human seat bid or held %d times, declared %d games, put %d cards away, gave %d "
                    "Kontra levels\n",
                    script_.bids, script_.games, script_.discards, script_.kontras);
    }

private:
    TSkatScript script_;
    int page_ = 0;  // 0 to the rules page, 1 the ticks and the picture, 2 the match
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeSkatPlayshot() {
    return std::make_unique<TSkatPart>();
}
