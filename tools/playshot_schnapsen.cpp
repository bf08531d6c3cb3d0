#include "tools/playshot_schnapsen.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/games.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
#include "platform/encoding.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tools/playshot_prompt.h"

using namespace playshotprompt;

TSeatMove TSchnapsenScript::Choose() {
    marriageLed = false;
    if (Offers(kSnpExchangeTrump)) {
        ++exchanges;
        return TSeatMove::Answer(kSnpExchangeTrump);
    }
    TSpieler& hand = spi(1);
    const bool leading = spi(kSnpTrick).anzahl == 0;
    if (leading) {
        handsyncfromcards(hand);
        for (int i = 1; i <= hand.anzahl; ++i)
            if (SchnapsenMarriagePartner(hand.hand, i) > 0) {
                ++marriages;
                marriageLed = true;
                return TSeatMove::Card(i);
            }
    }
    // Closing once the seat has a trick or two, so that the closed talon is seen in play.
    if (Offers(kSnpCloseTalon) && !closedThisGame && spi(7).anzahl >= 4) {
        ++closings;
        closedThisGame = true;
        return TSeatMove::Answer(kSnpCloseTalon);
    }
    return TSeatMove::Card(FirstSelectableCard());
}

namespace {
// Schnapsen's and Sechsundsechzig's part of playshot.
class TSchnapsenPart : public TPlayshotGame {
public:
    // Their options: closing and exchanging ticked on the "Regeln" page (there and back through
    // the page buttons, with a picture of the ticked page), the match of `rounds` Bummerl; then start.
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        Tglapp& app = s.app;
        const char* ticks[2] = {"Sperren des Talons (Zudrehen) erlaubt ",
                                s.gameType == gtSchnapsen
                                    ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "
                                    : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "};
        if (optionStep_ == 0 || optionStep_ == 2) {
            const int page = app.ElementByCaption(d, optionStep_ == 0 ? "Regeln" : "Allgemein");
            if (page <= 0 || s.ClickOn(d, page))
                ++optionStep_;
            return false;
        }
        if (optionStep_ == 1) {
            for (const char* caption : ticks) {
                const int e = app.ElementByCaption(d, plat::W1252(caption));
                int x = 0, y = 0;
                if (s.trace)
                    std::fprintf(stderr, "frame %ld: option %d ticked %d, visible %d at %d,%d size %d,%d\n", s.frame,
                                 e, e > 0 ? int(app.GetChecked(d, e)) : -1,
                                 e > 0 ? int(playshot::ElementCentre(app, d, e, x, y)) : -1,
                                 e > 0 ? int(app.Element(d, e)->x) : 0, e > 0 ? int(app.Element(d, e)->y) : 0,
                                 e > 0 ? int(app.Element(d, e)->width) : 0, e > 0 ? int(app.Element(d, e)->height) : 0);
                // On the box, as a player ticks it.
                if (e > 0 && !app.GetChecked(d, e) && playshot::ElementCentre(app, d, e, x, y)) {
                    s.ClickOn(d, e, 0.5, 12);
                    s.waitUntil = s.frame + 10;
                    return false;
                }
            }
            s.shot = "options";
            s.waitUntil = s.frame + 5;
            ++optionStep_;
            return false;
        }
        const int top = app.GetTopIndex(d, z.roundsList);
        const int wanted = std::min(s.rounds, 3);  // "1 Bummerl", "2 Bummerl", "3 Bummerl"
        if (top != wanted) {
            s.ClickOn(d, s.Arrow(d, z.roundsList, top < wanted));
            return false;
        }
        return s.StartWith(d, z.startButton);
    }

    void Dealing(TPlayshotSeat&, bool) override { script_.GameStarts(); }

    // The seat's turn, and the pictures of its moments.
    void Play(TPlayshotSeat& s) override {
        const SchnapsenState& st = SchnapsenSt();
        if (s.frame == s.midShotAt)
            s.shot = "midgame";
        if (!marriageShot_ && st.shownCard1 > 0 && st.shownCard2 > 0) {
            marriageShot_ = true;
            s.shot = "marriage";
        }
        if (!closedShot_ && st.closed && FlightsInProgress == 0 && spi(kSnpTrump).anzahl == 0) {
            closedShot_ = true;
            s.shot = "closed";
        }
        if (!s.SeatMayAct(8))
            return;
        if (SweepHand(s))
            return;
        if (s.humanTurns == 4 && !s.midShot) {
            s.midShot = true;
            s.midShotAt = s.frame + 2;
        }
        const TSeatMove m = script_.Choose();
        double x = 0, y = 0;
        if (m.press) {
            if (s.trace)
                std::fprintf(stderr, "frame %ld: Schnapsen answer %d\n", s.frame, m.answer);
            s.PressAnswer(m.answer);
            ++s.humanTurns;
        } else if (m.card > 0 && s.VisibleHandPoint(m.card, 0.45f, x, y)) {
            // On the part of the card the player sees: the next card of the fan covers its middle.
            if (s.trace)
                std::fprintf(stderr, "frame %ld: Schnapsen card %d%s at prompt %d, exchange card %d\n", s.frame,
                             m.card, script_.marriageLed ? " (marriage)" : "", int(cg.gs.prompt.code),
                             SchnapsenTrumpExchangeCard(1));
            s.Point(static_cast<int>(x), static_cast<int>(y), 8);
            ++s.humanTurns;
        }
        s.waitUntil = s.frame + 10;
    }

    void Report() const override {
        std::printf("playshot: %d trump exchanges, %d closings, %d marriages led by the human seat\n",
                    script_.exchanges, script_.closings, script_.marriages);
    }

private:
    // Before each move the mouse passes over the hand from card to card, resting a few frames on
    // each: the computer's look-ahead starts on every card it points at. False once the sweep of
    // this turn is over.
    bool SweepHand(TPlayshotSeat& s) {
        if (sweptTurn_ == s.humanTurns + 1)
            return false;
        double x = 0, y = 0;
        if (++sweepCard_ <= spi(1).anzahl) {
            if (s.VisibleHandPoint(sweepCard_, 0.45f, x, y))
                playshot::Move(static_cast<int>(x), static_cast<int>(y));
            if (s.trace && SchnapsenAISearchPending())
                std::fprintf(stderr, "frame %ld: look-ahead on card %d\n", s.frame, SchnapsenSt().lookAheadCard);
            if (!lookAheadShot_ && SchnapsenAISearchPending() && sweepCard_ >= 3) {
                lookAheadShot_ = true;
                s.shot = "lookahead";
            }
            s.waitUntil = s.frame + 5;
            return true;
        }
        sweepCard_ = 0;
        sweptTurn_ = s.humanTurns + 1;
        return false;
    }

    TSchnapsenScript script_;
    int optionStep_ = 0;  // 0 to the rules page, 1 ticks, 2 back, 3 the match
    bool marriageShot_ = false;
    bool closedShot_ = false;
    int sweepCard_ = 0;
    int sweptTurn_ = 0;
    bool lookAheadShot_ = false;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeSchnapsenPlayshot() {
    return std::make_unique<TSchnapsenPart>();
}
