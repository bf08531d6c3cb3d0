// What playshot's human seat does in War, Old Maid, Go Fish and Hearts.
#include "tools/playshot_family.h"

#include <cstdio>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/icardai.h"
#include "framework/qlxrandom.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "games/games.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"

void TFamilyPart::Play(TPlayshotSeat& s) {
    if (s.frame == s.midShotAt)
        s.shot = "midgame";
    Watch(s);
    if (!s.SeatMayAct(3))
        return;
    if (s.humanTurns == 6 && !s.midShot) {
        s.midShot = true;
        s.midShotAt = s.frame + 2;
    }
    Turn(s, cg.gs.prompt.code);
}

namespace {

// War and Old Maid: a click on the card the game's random move would take, or the answer button.
class TWarOrOldMaidPart : public TFamilyPart {
public:
    explicit TWarOrOldMaidPart(bool war) : war_(war) {}
    bool SeatsInOptions() const override { return !war_; }

    // War's rounds end after three wars, so that a match shows its results soon. The box lies on
    // the "Regeln" page: there and back through the page buttons.
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        if (war_ && warsOption_ < 3) {
            const char* steps[3] = {"Regeln", "3 Wars", "Allgemein"};
            const int e = s.app.ElementByCaption(d, steps[warsOption_]);
            if (e <= 0 || (warsOption_ == 1 && s.app.GetChecked(d, e)))
                ++warsOption_;
            else if (s.ClickOn(d, e))
                ++warsOption_;
            return false;
        }
        return TFamilyPart::OptionsStep(s, d, z);
    }

private:
    // The war's cards once the question's button has faded in.
    void Watch(TPlayshotSeat& s) override {
        if (war_ && !warShot_ && s.HumanToAct() && cg.gs.prompt.code == kWarPromptGoOn) {
            warShot_ = true;
            warShotAt_ = s.frame + 20;
            s.waitUntil = warShotAt_ + 2;
        }
        if (s.frame == warShotAt_)
            s.shot = "war";
    }

    void Turn(TPlayshotSeat& s, int code) override {
        double x = 0, y = 0;
        int pile = 0, card = 0;
        if (code == kWarPromptGoOn || code == kOldMaidPromptPair) {
            if (s.trace)
                std::fprintf(stderr, "frame %ld: answer %d\n", s.frame, code);
            s.PressAnswer(code);
        } else if (war_) {
            pile = 1;
            card = spi(1).anzahl;
        } else if (code == kOldMaidPromptDraw) {
            pile = OldMaidFirstSeatWithCards();
            if (OldMaidSt().anySeat) {
                std::vector<int> seats;
                for (int seat = 2; seat <= SeatCount; ++seat)
                    if (spi(seat).anzahl > 0)
                        seats.push_back(seat);
                if (!seats.empty())
                    pile = seats[static_cast<size_t>(Random(static_cast<int>(seats.size())))];
            }
            card = pile > 0 ? Random(spi(pile).anzahl) + 1 : 0;
        }
        if (pile > 0 && card > 0) {
            if (CardScreenCentre(pile, card, x, y)) {
                if (s.trace)
                    std::fprintf(stderr, "frame %ld: card %d of pile %d at %.0f,%.0f\n", s.frame, card, pile, x, y);
                // A short hover: a family game's turn is one click, and a match has hundreds.
                s.Point(static_cast<int>(x), static_cast<int>(y), 3);
            } else if (war_) {
                s.PressAnswer(kWarPromptTurn);
            }
        }
        ++s.humanTurns;
        s.waitUntil = s.frame + 4;
    }

    const bool war_;
    bool warShot_ = false;
    long warShotAt_ = -1;
    int warsOption_ = 0;  // War's "3 Wars" box: 0 the page, 1 the box, 2 back, 3 done
};

// Go Fish: the question as the computer player would put it: a card of its rank raised, then the
// seat's button; every other prompt is answered with its button.
class TGoFishPart : public TFamilyPart {
public:
    bool SeatsInOptions() const override { return true; }

private:
    void Turn(TPlayshotSeat& s, int code) override {
        if (Ask(s, code))
            ++s.humanTurns;
        s.waitUntil = s.frame + 10;
    }
    // True when the turn's answer went.
    bool Ask(TPlayshotSeat& s, int code) {
        if (code != kGoFishPromptAsk)
            return s.PressAnswer(cg.gs.prompt.codes[1]);
        if (seat_ == 0 || !GoFishMayAsk(seat_) || !GoFishSeatHoldsRank(1, rank_)) {
            TGoFishMemory memory;
            if (auto* ai = dynamic_cast<TGoFishAI*>(GetCardAIByType(gtGoFish)))
                memory = ai->memory;
            TFishPlayer chooser(1, true);
            chooser.Choose(memory);
            seat_ = GoFishMayAsk(chooser.chosenSeat) ? chooser.chosenSeat : GoFishNextAskable(1);
            rank_ = chooser.chosenRank;
        }
        int raised = 0, slot = 0;
        for (int i = 1; i <= spi(1).anzahl; ++i) {
            raised += playshot::Raised(i) ? 1 : 0;
            if (slot == 0 && spi(1).slot(i).karte.rank == rank_)
                slot = i;
        }
        if (raised == 0) {
            s.ClickHandCard(slot);
            return false;
        }
        if (!askShot_) {
            askShot_ = true;
            s.shot = "question";
        }
        const int seat = seat_;
        seat_ = 0;
        return s.PressAnswer(seat) || s.PressAnswer(cg.gs.prompt.codes[1]);
    }
    int seat_ = 0, rank_ = 0;
    bool askShot_ = false;
};

// Hearts: the pass the computer player would choose, raised card by card, then passed with the
// button; the card it would play, clicked in the hand.
class THeartsPart : public TFamilyPart {
    void Turn(TPlayshotSeat& s, int code) override {
        if (PassOrPlay(s, code))
            ++s.humanTurns;
        s.waitUntil = s.frame + 10;
    }
    // True when the turn's answer went.
    bool PassOrPlay(TPlayshotSeat& s, int code) {
        if (code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross) {
            THand pass;
            THeartsAIPlayer(1).ChoosePass(pass);
            for (int k = 1; k <= pass.anz; ++k)
                if (!playshot::Raised(pass.k(k).hi)) {
                    s.ClickHandCard(pass.k(k).hi);
                    return false;
                }
            if (!passShot_) {
                passShot_ = true;
                s.shot = "pass";
            }
            return s.PressAnswer(kHeartsPassAcross);
        }
        return s.ClickHandCard(THeartsProAIPlayer(1).ChooseCard());
    }
    bool passShot_ = false;
};

}  // namespace

std::unique_ptr<TPlayshotGame> MakeWarPlayshot() {
    return std::make_unique<TWarOrOldMaidPart>(true);
}
std::unique_ptr<TPlayshotGame> MakeOldMaidPlayshot() {
    return std::make_unique<TWarOrOldMaidPart>(false);
}
std::unique_ptr<TPlayshotGame> MakeGoFishPlayshot() {
    return std::make_unique<TGoFishPart>();
}
std::unique_ptr<TPlayshotGame> MakeHeartsPlayshot() {
    return std::make_unique<THeartsPart>();
}
