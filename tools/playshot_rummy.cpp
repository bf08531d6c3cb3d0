// What playshot's human seat does in Rommé and Gin Rummy: what the computer player would do, done
// with the mouse.
#include <cstdio>
#include <vector>

#include "core/controller.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tools/playshot_plugin.h"

namespace {
class TRummyPart : public TPlayshotGame {
public:
    bool SeatsInOptions() const override { return true; }

    // The mouse leaves the spot of the button that started the round, which lies over the hand; a
    // card the hover raised there would stay up when the draw prompt locks the hand and read as a
    // selection the script cannot lower.
    void Dealing(TPlayshotSeat& s, bool first) override {
        if (first)
            playshot::Move(s.app.viewportWidth / 2, 4);
    }
    // The human seat in Rommé and Gin Rummy: what the computer player would do, done with the mouse.
    // A meld's cards are raised by clicks in the hand, then laid out with the answer button or laid
    // off by a click on the meld card; the draw is a click on the stock or the discard pile, the
    // discard a click in the hand.
    void Play(TPlayshotSeat& s) override {
        if (s.autoPlay)
            return;
        if (s.frame == s.midShotAt)
            s.shot = "midgame";
        if (s.frame == layOffShotAt_)
            s.shot = "layoff";
        if (s.frame < s.waitUntil)
            return;
        if (s.ClickWhenDue(8))
            return;
        if (!s.HumanToAct())
            return;
        const TRommeState& st = RommeSt();
        if (s.clickPending) {
            s.clickPending = false;
            if (cg.gs.step == lastStep_ && spi(1).anzahl == lastHand_ && st.decisions == lastDecision_) {
                ++s.ignoredClicks;
                if (s.trace)
                    std::fprintf(stderr, "frame %ld: the click at %d,%d in step %d changed nothing\n", s.frame, s.px,
                                 s.py, lastStep_);
            }
        }
        lastStep_ = cg.gs.step;
        lastHand_ = spi(1).anzahl;
        lastDecision_ = st.decisions;
        const int key = st.turns * 1000 + st.decisions * 10 + cg.gs.step;
        if (key != turnStep_) {
            turnStep_ = key;
            tries_ = 0;
        }
        if (++tries_ > 60) {
            // The step does not move on: end the melding.
            select_.clear();
            pending_ = -1;
            s.PressAnswer(rcDone);
            return;
        }
        double cx = 0, cy = 0;
        if (!select_.empty()) {
            const int slot = select_.front();
            if (playshot::Raised(slot)) {
                select_.erase(select_.begin());
                return;
            }
            if (s.VisibleHandPoint(slot, kHeights[(tries_ / 2) % 3], cx, cy))
                s.Point(static_cast<int>(cx), static_cast<int>(cy), 6);
            return;
        }
        if (pending_ >= 0) {
            // Every card of the meld is up: the answer button, or the click on the meld card.
            if (pending_ == mkAnswer) {
                s.PressAnswer(pendingB_);
                ++s.melds;
            } else {
                const int slot = pendingB_;
                double ux = 0, uy = 0, lx = 0, ly = 0;
                if (slot >= 1 && CardScreenPoint(kRommeMelds, slot, 0.5f, 0.25f, ux, uy) &&
                    CardScreenPoint(kRommeMelds, slot, 0.5f, 0.75f, lx, ly)) {
                    s.Point(static_cast<int>(uy < ly ? ux : lx), static_cast<int>(uy < ly ? uy : ly), 8);
                    s.clickPending = true;
                    ++s.layOffs;
                    if (layOffShotAt_ == 0)
                        layOffShotAt_ = s.frame + 60;
                }
            }
            pending_ = -1;
            return;
        }
        TRommeChoice c;
        if (!RommeDecide(c))
            return;
        const bool wantsCards = c.select && c.selection.anz > 0;
        // Cards left raised that the choice does not name go down first.
        for (int i = 1; i <= spi(1).anzahl; ++i) {
            bool wanted = false;
            for (int k = 1; k <= c.selection.anz && wantsCards; ++k)
                wanted = wanted || c.selection.k(k).hi == i;
            if (playshot::Raised(i) && !wanted && playshot::HandCardPoint(i, cx, cy)) {
                s.Point(static_cast<int>(cx), static_cast<int>(cy), 6);
                return;
            }
        }
        if (s.trace)
            std::fprintf(stderr, "frame %ld: rummy choice %d/%d/%d with %d cards\n", s.frame, c.kind, c.a, c.b,
                         c.selection.anz);
        if (s.humanTurns >= 4 && !s.midShot) {
            s.midShot = true;
            s.midShotAt = s.frame + 30;
        }
        if (wantsCards) {
            for (int k = 1; k <= c.selection.anz; ++k)
                if (!playshot::Raised(c.selection.k(k).hi))
                    select_.push_back(c.selection.k(k).hi);
            pending_ = c.kind;
            pendingB_ = c.b;
            return;
        }
        if (c.kind == mkTakeCard && (c.a == kRommeStock || c.a == kRommeDiscard)) {
            const int n = spi(c.a).anzahl;
            if (n >= 1 && CardScreenCentre(c.a, n, cx, cy)) {
                ++s.humanTurns;
                s.Point(static_cast<int>(cx), static_cast<int>(cy), 8);
                s.clickPending = true;
            }
        } else if (c.kind == mkAnswer && c.b != rcDone) {
            s.PressAnswer(c.b);
        } else if (c.kind == mkAnswer) {
            // Gin Rummy offers no "done" before the knock: the discard is clicked at once.
            const bool noDone = cg.gs.prompt.code == 71;
            if (c.b == rcDone && (noDone || !s.PressAnswer(c.b))) {
                TPromptRecord& prompt = cg.gs.prompt;
                const auto selectionMode = prompt.selectionMode;
                prompt.selectionMode = 0;
                THand allowed;
                RommeDiscardableCards(allowed);
                prompt.selectionMode = selectionMode;
                if (allowed.anz > 0)
                    ClickHand(s, RommeChooseDiscard(allowed).hi);
            }
        } else if (c.kind == mkPlayCard) {
            ClickHand(s, c.b);
        }
    }

private:
    // The stock may cover the lower corner of the first cards: a click that found nothing is tried
    // again higher up on the card, as a player would.
    static constexpr float kHeights[3] = {0.8f, 0.45f, 0.15f};
    void ClickHand(TPlayshotSeat& s, int slot) {
        double cx = 0, cy = 0;
        const float v = kHeights[(tries_ / 2) % 3];
        if (slot >= 1 && slot <= spi(1).anzahl && s.VisibleHandPoint(slot, v, cx, cy)) {
            s.Point(static_cast<int>(cx), static_cast<int>(cy), 10);
            s.clickPending = true;
        }
    }
    int pending_ = -1, pendingB_ = 0;
    int lastDecision_ = 0;
    long layOffShotAt_ = 0;    int lastStep_ = 0, lastHand_ = 0;
    int turnStep_ = 0, tries_ = 0;
    std::vector<int> select_;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeRummyPlayshot() {
    return std::make_unique<TRummyPart>();
}
