#include "tools/playshot_jass.h"

#include <cstdio>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/trick/jass.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
using namespace playshotprompt;

// The offered suit the seat holds most cards of (the first offered on a tie), 0 when none is.
int LongestOfferedSuit() {
    int count[5] = {};
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const int s = hand.slot(i).karte.suit;
        if (s >= 1 && s <= 4)
            ++count[s];
    }
    int best = 0;
    for (int s = 1; s <= 4; ++s)
        if (Offers(s) && (best == 0 || count[s] > count[best]))
            best = s;
    return best;
}
}  // namespace

TSeatMove TJassScript::Choose() {
    const TPromptRecord& q = cg.gs.prompt;
    switch (q.code) {
        case kJassAskGame:
        case kJassAskGamePushed:
            if (q.code == kJassAskGame && pushes == 0 && Offers(kJassSchieben)) {
                ++pushes;
                return TSeatMove::Answer(kJassSchieben);
            }
            ++trumps;
            return TSeatMove::Answer(LongestOfferedSuit());
        case kJassAskSlalom:
            return TSeatMove::Answer(jgSlalomObenabe);
        case kJassAskWeis:
        case kJassAskMoreWeis:
            // The list comes highest first; "Kein Weis mehr" (0) stands last.
            if (q.answerCount >= 1 && q.codes[1] > 0) {
                ++weis;
                return TSeatMove::Answer(q.codes[1]);
            }
            if (q.code == kJassAskMoreWeis)
                return TSeatMove::Answer(kJassNoMoreWeis);
            break;
        default:
            break;
    }
    return TSeatMove::Card(FirstSelectableCard());
}

bool JassDealsOptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z, int& targetClicks) {
    Tglapp& app = s.app;
    static const int kDeals[5] = {1, 2, 3, 6, 9};
    int wantedDeals = 1;  // the list's entries count from 1
    for (int i = 0; i < 5; ++i)
        if (kDeals[i] <= s.rounds)
            wantedDeals = i + 1;
    const std::string noLimit = "Keine Grenze";
    const int lists[2] = {z.roundsList, z.pointsList};
    for (int k = 0; k < 2; ++k) {
        const int list = lists[k];
        if (list <= 0 || !app.Element(d, list))
            continue;
        const int top = app.GetTopIndex(d, list);
        if (s.trace && s.frame % 50 == 0)
            std::fprintf(stderr, "frame %ld: Jass's options: list %d top %d item \"%s\" arrows %d %d\n", s.frame,
                         list, top, app.GetCurrentItemText(d, list).c_str(), s.Arrow(d, list, false),
                         s.Arrow(d, list, true));
        if (k == 0 && top != wantedDeals) {
            s.ClickOn(d, s.Arrow(d, list, top < wantedDeals));
            return false;
        }
        // A list without the entry (a settings file of an older program) keeps its target.
        if (k == 1 && app.GetCurrentItemText(d, list) != noLimit && targetClicks < 12) {
            if (s.ClickOn(d, s.Arrow(d, list, true)))
                ++targetClicks;
            return false;
        }
    }
    return s.StartWith(d, z.startButton);
}

namespace {
// Jass's part of playshot.
class TJassPart : public TPlayshotGame {
public:
    // Jass asks for the game in its own phase too.
    bool AsksInPhase(int phase) const override { return phase == 4 || phase == 7; }
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        return JassDealsOptionsStep(s, d, z, targetClicks_);
    }
    // The seat's turn, and the pictures of its moments: the first game question once its buttons
    // have faded in, the Weis of the first trick while they are compared, the table in the middle
    // of a deal the seat plays in.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        if (!weisShot_ && JassSt().weisMode == kJassWeisMode && weisAt_ < 0)
            weisAt_ = s.frame + 25;
        if (!weisShot_ && s.frame == weisAt_) {
            weisShot_ = true;
            s.shot = "weis";
        }
        if (!s.SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (s.PromptShotOnce(code == kJassAskGame || code == kJassAskGamePushed ? "gamechoice" : nullptr))
            return;
        if (s.MidShotOnce(code == kJassAskCard && spi(kJassTrick).anzahl >= 2))
            return;
        s.MakeMove("Jass", script_.Choose());
    }
    void Report() const override {
        std::printf("playshot: the human seat pushed %d times, chose trumps %d times, announced or showed %d Weis\n",
                    script_.pushes, script_.trumps, script_.weis);
    }

private:
    TJassScript script_;
    int targetClicks_ = 0;
    bool weisShot_ = false;
    long weisAt_ = -1;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeJassPlayshot() {
    return std::make_unique<TJassPart>();
}
