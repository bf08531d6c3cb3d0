#include "tools/playshot_doppelkopf.h"

#include <cstdio>

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/doppelkopfki.h"
#include "table/glu.h"
#include "tools/playshot_jass.h"
#include "tools/playshot_prompt.h"

namespace {
using playshotprompt::Offers;

// The suit seat 1 holds most cards of, queens and jacks aside (the first on a tie).
int LongestSuit() {
    return playshotprompt::LongestSuitBesides({rkQueen, rkJack});
}
}  // namespace

TSeatMove TDoppelkopfScript::Choose() {
    switch (cg.gs.prompt.code) {
        case kDkAskReservation: {
            // Until a solo of its own was played: another seat's later solo reservation may take the game.
            const int answer = solos == 0 && Offers(dkaVorbehalt) ? dkaVorbehalt : dkaGesund;
            reservations += answer == dkaVorbehalt ? 1 : 0;
            return TSeatMove::Answer(answer);
        }
        case kDkAskReservationKind:
            return TSeatMove::Answer(dkaSolo);
        case kDkAskSolo:
            ++solos;
            return TSeatMove::Answer(Offers(LongestSuit()) ? LongestSuit() : cg.gs.prompt.codes[1]);
        case kDkAskAnnouncement: {
            const int answer = announcements == 0 && Offers(dkaAnnounce) ? dkaAnnounce : dkaNoAnnounce;
            announcements += answer == dkaAnnounce ? 1 : 0;
            return TSeatMove::Answer(answer);
        }
        default:
            break;
    }
    // The card the computer player would play for the seat, else the first the game accepts.
    UseTrumpRules(&DoppelkopfTrumpRules());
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
// Doppelkopf's part of playshot: its options are Jass's.
class TDoppelkopfPart : public TPlayshotGame {
public:
    // Doppelkopf asks in the reservations (3), the solo's choice (7) and the announcements (8) too.
    bool AsksInPhase(int phase) const override { return phase == 4 || phase == 3 || phase == 7 || phase == 8; }
    bool OptionsStep(TPlayshotSeat& s, int d, const TGameDialogIds& z) override {
        return JassDealsOptionsStep(s, d, z, targetClicks_);
    }
    // The seat's turn, and the pictures of its moments: the first reservation, solo and
    // announcement question once their buttons have faded in, the table in the middle of a deal
    // the seat plays in, the first extra marked beside a seat.
    void Play(TPlayshotSeat& s) override {
        s.TakeDueShots();
        if (!s.SeatMayAct(8))
            return;
        const int code = cg.gs.prompt.code;
        if (s.PromptShotOnce(code == kDkAskReservation    ? "reservation"
                             : code == kDkAskSolo         ? "solochoice"
                             : code == kDkAskAnnouncement ? "announcement"
                                                          : nullptr))
            return;
        if (s.MidShotOnce(code == kDkAskCard && spi(kDkTrick).anzahl >= 2))
            return;
        bool marked = false;
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            marked = marked || !doppelkopfseatmarkpictures(seat).empty();
        if (s.PromptShotOnce(code == kDkAskCard && marked ? "extras" : nullptr))
            return;
        s.MakeMove("Doppelkopf", script_.Choose());
    }
    void Report() const override {
        std::printf("playshot: the human seat said \"Vorbehalt\" %d times, chose %d solos, announced %d times\n",
                    script_.reservations, script_.solos, script_.announcements);
    }

private:
    TDoppelkopfScript script_;
    int targetClicks_ = 0;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeDoppelkopfPlayshot() {
    return std::make_unique<TDoppelkopfPart>();
}
