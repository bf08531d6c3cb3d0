// What playshot's human seat does in Zurizud: it takes the discard pile where the computer player
// would (its top card clicked) and checks the take, else draws from the stock; it lays what the
// computer player's search for the most points says, its cards raised by clicks in the hand, then
// laid out with the answer button or laid onto the own meld by a click on it; the discard the
// computer player would choose is clicked in the hand.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canastaki.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tools/playshot_plugin.h"

namespace {

// The hand position of a card of the plan: the first slot of seat 1 holding it that is not taken yet.
int HandSlotOf(TKarte k, const std::vector<int>& taken) {
    for (int i = 1; i <= spi(1).anzahl; ++i)
        if (ksame(spi(1).slot(i).karte, k) && std::find(taken.begin(), taken.end(), i) == taken.end())
            return i;
    return 0;
}

class TCanastaPart : public TPlayshotGame {
public:
    // One action of the human at a time.
    void Play(TPlayshotSeat& s) override {
        if (s.autoPlay)
            return;
        WatchCanastas(s);
        if (s.frame == s.midShotAt)
            s.shot = "midgame";
        if (s.frame == takeShotAt_)
            s.shot = "discardtaken";
        if (s.frame < s.waitUntil)
            return;
        if (s.clickAt > 0) {
            if (s.frame < s.clickAt)
                return;
            if (s.trace)
                std::fprintf(stderr, "frame %ld: click at %d,%d: pick %s, draw card %d.%d, hand card %d\n", s.frame,
                             s.px, s.py, PickDebugText().c_str(), Ziehcard.pile, Ziehcard.index, Selcard);
            if (layOffGroup_ > 0 && !PointsAtGroup(layOffGroup_)) {
                // Another group in front covers this spot: the card under the mouse is not one of the
                // target group's. A player looks for a spot of the group that shows; so does the script.
                s.clickAt = 0;
                if (!AimAtGroup(s, layOffGroup_, ++layOffSpot_)) {
                    layOffGroup_ = 0;
                    s.clickPending = false;
                    ++s.ignoredClicks;
                    s.PressAnswer(37);
                }
                return;
            }
            layOffGroup_ = 0;
            playshot::Click(s.px, s.py);
            s.clickAt = 0;
            // The table answers a click in the frame that takes it; s.quick play looks again soon after.
            s.waitUntil = s.frame + (s.quick ? 3 : 8);
            return;
        }
        if (!s.HumanToAct()) {
            idle_ = 0;
            return;
        }
        // A click that left the prompt waiting as it was did nothing.
        if (s.clickPending) {
            s.clickPending = false;
            if (cg.gs.step == lastStep_ && spi(1).anzahl == lastHand_) {
                ++s.ignoredClicks;
                if (s.trace)
                    std::fprintf(stderr,
                                 "frame %ld: the click at %d,%d in step %d changed nothing (dialog %d element %d "
                                 "under the mouse, card clicks %s, prompt %d)\n",
                                 s.frame, s.px, s.py, lastStep_, FrameState().hoverDialog, FrameState().hoverElement,
                                 cg.gs.prompt.takeExpected ? "taken" : "refused", cg.gs.prompt.code);
            }
        }
        lastStep_ = cg.gs.step;
        lastHand_ = spi(1).anzahl;
        if (cg.gs.can.flow.turnCounter != turn_) {
            // A selection left over from the last turn is not this turn's plan.
            select_.clear();
            selected_ = 0;
        }
        if (cg.gs.step != turnStep_ || cg.gs.can.flow.turnCounter != turn_) {
            turnStep_ = cg.gs.step;
            turn_ = cg.gs.can.flow.turnCounter;
            tries_ = 0;
        }
        if (++tries_ > 40) {
            // The step does not move on: end the melding, or give up the short first meld.
            if (!s.PressAnswer(37))
                s.PressAnswer(83);
            return;
        }
        double cx = 0, cy = 0;
        if (checkTake_ && cg.gs.step == 3) {
            CheckTake(s);
            if (s.pileTakes == 1) {
                // The answer panel has faded in by then.
                takeShotAt_ = s.frame + 30;
                s.waitUntil = s.frame + 32;
                return;
            }
        }
        if (cg.gs.step == 1 && WantsPile(s)) {
            // Take the discard pile: a click on its top card.
            const int p = spi(kCanastaDiscard).anzahl;
            if (!CardScreenCentre(kCanastaDiscard, p, cx, cy))
                return;
            pileCards_.clear();
            for (int i = 1; i <= p; ++i)
                pileCards_.push_back(spi(kCanastaDiscard).slot(i).karte);
            meldsAtTake_ = spi(kCanastaMelds).anzahl;
            pileTriedTurn_ = cg.gs.can.flow.turnCounter;
            tookPileTurn_ = pileTriedTurn_ + 1;
            ++s.pileTakes;
            checkTake_ = true;
            ++s.humanTurns;
            s.Point(static_cast<int>(cx), static_cast<int>(cy), 8);
            s.clickPending = true;
        } else if (cg.gs.step == 1) {
            // Draw from the stock.
            const int n = spi(kCanastaStock).anzahl;
            if (n < 1 || !CardScreenCentre(kCanastaStock, n, cx, cy))
                return;
            ++s.humanTurns;
            s.Point(static_cast<int>(cx), static_cast<int>(cy), 8);
            s.clickPending = true;
        } else if (cg.gs.step == 3) {
            if (select_.empty() && selected_ == 0 && !PlanMeld()) {
                if (s.humanTurns >= 3 && !s.midShot && (s.melds > 0 || s.humanTurns >= 8)) {
                    // The answer panel has faded in by then.
                    s.midShotAt = s.frame + 30;
                    s.waitUntil = s.frame + 32;
                    s.midShot = true;
                    if (s.trace) {
                        const int ap = ShellDialogIds().actionPanel;
                        const TQLXDialog* D = s.app.Dialog(ap);
                        std::fprintf(
                            stderr, "frame %ld: answer panel %d visible %d at %d,%d size %dx%d, viewport %dx%d\n",
                            s.frame, ap, D ? int(D->visible) : -1, D ? int(D->x) : 0, D ? int(D->y) : 0,
                            D ? int(D->width) : 0, D ? int(D->height) : 0, s.app.viewportWidth, s.app.viewportHeight);
                    }
                    s.waitUntil = s.frame + 2;
                    return;
                }
                s.PressAnswer(37);
                return;
            }
            if (!select_.empty()) {
                // Select the plan's cards one by one: a click raises a hand card.
                const int slot = select_.front();
                if (playshot::Raised(slot)) {
                    select_.erase(select_.begin());
                    ++selected_;
                    return;
                }
                if (s.trace) {
                    const TCardSlot& c = spi(1).slot(slot);
                    std::fprintf(stderr, "frame %ld: slot %d of %d not up: bewegt %d animart %d hub %d; selection %d\n",
                                 s.frame, slot, spi(1).anzahl, c.bewegt, c.animart, c.hubphase, int(select_.size()));
                }
                if (!playshot::HandCardPoint(slot, cx, cy))
                    return;
                s.Point(static_cast<int>(cx), static_cast<int>(cy), 6);
                return;
            }
            // Every card is up: lay them out, or click the own meld they go onto.
            selected_ = 0;
            if (target_ == 0) {
                if (s.PressAnswer(82))
                    ++s.melds;
            } else {
                const THand64& g = k12.groups[target_];
                const int slot = g.anz > 0 ? g.k(g.anz).hi : 0;
                if (slot < 1 || !AimAtGroup(s, target_, 0))
                    return;
                ++s.layOffs;
                if (s.trace) {
                    THand sel;
                    CanastaCollectSelected(sel);
                    std::string cards;
                    for (int i = 1; i <= sel.anz; ++i)
                        cards += " " + std::to_string(sel.k(i).rank) + "/" + std::to_string(sel.k(i).suit);
                    std::fprintf(stderr, "frame %ld: lay-off of%s onto group %d (%d cards, owner %d) at its slot %d\n",
                                 s.frame, cards.c_str(), target_, g.anz, g.owner, slot);
                }
                s.clickPending = true;
            }
        } else if (cg.gs.step == 6) {
            // The computer player's choice of discard, clicked in the hand.
            const int card = CanastaDiscardScore();
            if (card < 1 || card > spi(1).anzahl || !playshot::HandCardPoint(card, cx, cy))
                return;
            s.Point(static_cast<int>(cx), static_cast<int>(cy), 10);
            s.clickPending = true;
        }
    }

private:

    // Zurizud's lay-off: the meld group the pointed card must belong to, and which of the group's
    // spots is tried (the rows of groups nearer the player cover the lower part of the rows behind
    // them, and a long group's cards lie under the next group's).
    int layOffGroup_ = 0;
    int layOffSpot_ = 0;
    bool PointsAtGroup(int group) const {
        const THand64& g = k12.groups[group];
        for (int i = 1; i <= g.anz; ++i)
            if (Ziehcard.pile == kCanastaMelds && Ziehcard.index == g.k(i).hi)
                return true;
        return false;
    }
    // Points at the group's spot number `spot`: its cards from the last on, each at its upper edge,
    // its lower edge and its middle, on the side that lies higher on the screen first. False once
    // every spot was tried.
    bool AimAtGroup(TPlayshotSeat& s, int group, int spot) {
        static const float kDown[3][2] = {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.5f, 0.5f}};
        const THand64& g = k12.groups[group];
        for (; spot < 3 * g.anz; ++spot) {
            const int slot = g.k(g.anz - spot / 3).hi;
            double ux = 0, uy = 0, lx = 0, ly = 0;
            const float* down = kDown[spot % 3];
            if (slot < 1 || !CardScreenPoint(kCanastaMelds, slot, 0.5f, 0.25f, ux, uy) ||
                !CardScreenPoint(kCanastaMelds, slot, 0.5f, 0.75f, lx, ly))
                continue;
            const float v = uy < ly ? down[0] : down[1];
            double x = 0, y = 0;
            if (!CardScreenPoint(kCanastaMelds, slot, 0.5f, v, x, y))
                continue;
            layOffGroup_ = group;
            layOffSpot_ = spot;
            s.Point(static_cast<int>(x), static_cast<int>(y), 8);
            return true;
        }
        return false;
    }

    // What seat 1 lays in this step, from the computer player's searches: while the pile's top card
    // is owed, or the first meld after taking the pile is still short, the smallest first meld
    // around that card; otherwise the plan for the most points. The first entry of the plan the
    // rules let it lay now.
    bool PlanMeld() {
        THand hand;
        CanastaSeatHand(1, hand);
        CanastaMoveRecord plan;
        const TCanastaState& st = cg.gs.can;
        const TKarte forced = st.zwangkarte;
        const bool shortFirst = CanastaNotYetMelded(1) && st.pointsThisTurn < st.minFirstMeld;
        const bool fromPile = forced.rank != 0 || (shortFirst && tookPileTurn_ == cg.gs.can.flow.turnCounter);
        if (fromPile)
            Minzug2(1, hand, forced, plan);
        else
            maxzug(1, hand, TKarte(), plan, false);
        if (plan.count < 1 || (!fromPile && shortFirst && st.pointsThisTurn + plan.total < st.minFirstMeld))
            return false;
        for (int m = 1; m <= plan.count; ++m) {
            const CanastaMoveEntry& e = plan.melds[m];
            THand cards;
            handfrom64(e.cards, cards);
            // Keep a card to discard unless the side may go out.
            if (cards.anz < 1 || (spi(1).anzahl - cards.anz < 2 && !CanastaSideHasCanasta(1)))
                continue;
            // The owed card goes first.
            if (forced.rank != 0 && handfindk(cards, forced) == 0)
                continue;
            if (e.target == 0 && !CanastaSelectionValid(cards, 1))
                continue;
            if (e.target != 0 && (e.target > kK12Groups || k12.groups[e.target].anz < 1))
                continue;
            select_.clear();
            for (int i = 1; i <= cards.anz; ++i) {
                const int slot = HandSlotOf(cards.k(i), select_);
                if (slot == 0)
                    break;
                select_.push_back(slot);
            }
            if (static_cast<int>(select_.size()) != cards.anz) {
                select_.clear();
                continue;
            }
            target_ = e.target;
            return true;
        }
        return false;
    }

    // Seat 1 takes the pile where the computer player would: the game offers it, and a side that
    // has not melded yet takes only a pile of more than three cards. A take the game refused in
    // this turn is not tried again.
    bool WantsPile(const TPlayshotSeat& s) const {
        const int p = spi(kCanastaDiscard).anzahl;
        return s.takePile && cg.gs.prompt.secondTakePile == kCanastaDiscard && p >= 1 &&
               (!CanastaNotYetMelded(1) || p > 3) && pileTriedTurn_ != cg.gs.can.flow.turnCounter;
    }

    // After the take: the whole pile is in seat 1's hand (less the three cards the game lays itself
    // for a frozen pile), the pile is empty, and the melding prompt asks for the owed card and
    // offers no end of the melding while it is owed.
    void CheckTake(TPlayshotSeat& s) {
        checkTake_ = false;
        std::vector<TKarte> hand;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            hand.push_back(spi(1).slot(i).karte);
        int inHand = 0;
        for (const TKarte& k : pileCards_) {
            auto it = std::find_if(hand.begin(), hand.end(), [&](const TKarte& h) { return ksame(h, k); });
            if (it != hand.end()) {
                hand.erase(it);
                ++inHand;
            }
        }
        const int pile = static_cast<int>(pileCards_.size());
        // A frozen pile's top card goes out with two partners at once: the game lays them itself.
        const int laid = spi(kCanastaMelds).anzahl - meldsAtTake_;
        bool ok = spi(kCanastaDiscard).anzahl == 0 && laid >= 0 && laid <= 3 && inHand >= pile - (laid > 0 ? 1 : 0);
        const TPromptRecord& q = cg.gs.prompt;
        const bool owed = cg.gs.can.zwangkarte.rank != 0;
        const std::string owedText =
            cg.gs.can.spielmit2zwang.rank != 0 ? s.app.GetFragment("f_canasta_bitte_legen", "3")
                                                : s.app.GetFragment("f_canasta_bitte_legen1");
        const bool promptOk = q.code == 82 && s.AnswerWithCode(82) != 0 && s.AnswerWithCode(83) != 0 &&
                              (!owed || (s.AnswerWithCode(37) == 0 && q.texts[0].find(owedText) != std::string::npos));
        ok = ok && promptOk;
        if (!promptOk) {
            std::string answers;
            for (int k = 1; k <= q.answerCount; ++k)
                answers += " " + std::to_string(q.codes[k]);
            std::printf("playshot: prompt answers%s, heading \"%s\"\n", answers.c_str(), q.texts[0].c_str());
        }
        std::printf(
            "playshot: pile of %d taken, %d laid by the game: %d of its cards in seat 1's hand, pile now %d, prompt "
            "%d%s%s: %s\n",
            pile, laid, inHand, spi(kCanastaDiscard).anzahl, q.code, owed ? ", top card owed" : "",
            promptOk ? "" : " (wrong prompt)", ok ? "ok" : "FAULT");
        if (!ok)
            ++s.takeFaults;
    }

    // Canastas on the table: the first one is pictured once its cards have landed.
    void WatchCanastas(TPlayshotSeat& s) {
        int now = 0;
        for (int g = 1; g <= kK12Groups; ++g)
            if (k12.groups[g].anz >= 7)
                ++now;
        if (now > canastasNow_) {
            s.canastas += now - canastasNow_;
            if (canastaShotAt_ == 0)
                canastaShotAt_ = s.frame + 90;
        }
        canastasNow_ = now;
        if (s.frame == canastaShotAt_)
            s.shot = "canasta";
    }


    long takeShotAt_ = 0;
    // The turn in which the pile was clicked, and the turn that click started.
    int pileTriedTurn_ = -1, tookPileTurn_ = -1;
    std::vector<TKarte> pileCards_;
    bool checkTake_ = false;
    int meldsAtTake_ = 0;
    int lastStep_ = 0, lastHand_ = 0;
    int turnStep_ = 0, turn_ = -1, tries_ = 0, idle_ = 0;
    std::vector<int> select_;
    int selected_ = 0;
    int target_ = 0;
    int canastasNow_ = 0;
    long canastaShotAt_ = 0;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeCanastaPlayshot() {
    return std::make_unique<TCanastaPart>();
}
