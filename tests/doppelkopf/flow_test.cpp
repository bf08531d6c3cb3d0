// Whole Doppelkopf deals on the real card table: the deal in both modes and directions, the
// reservation round into a solo, the announcement round and the announcement button during play,
// and whole matches with the random move on every seat checked against the rules after every move.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/ctlservices.h"
#include "core/prompt.h"
#include "core/randommove.h"
#include "core/results.h"
#include "framework/qlxrandom.h"
#include "games/trick/doppelkopf.h"
#include "tests/doppelkopf/dktest.h"
#include "tests/support/tricktable.h"

namespace {

struct Spoken {
    int seat;
    std::string text;
    bool operator==(const Spoken& o) const { return seat == o.seat && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Spoken& s) {
    return os << s.seat << ":" << s.text;
}

// Seat 1 and seat 3 each hold a queen of clubs (Re), seats 2 and 4 none (Kontra).
TrickDeal SplitDeal() {
    const std::vector<TKarte> deck = Deck48();
    TrickDeal d;
    for (int seat = 0; seat < 4; ++seat)
        d[static_cast<size_t>(seat)] = std::vector<TKarte>(deck.begin() + seat * 12, deck.begin() + seat * 12 + 12);
    return d;
}

class DkFlow : public TrickTable {
protected:
    DkFlow() : TrickTable(600) { Reset(); }
    ~DkFlow() override { Reset(); }
    static void Reset() {
        ResetTable([] { DoppelkopfServices() = TDoppelkopfServices(); }, doppelkopf::Register);
        const char* names[5] = {"", "Anna", "Berta", "Carla", "Dora"};
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat];
        const char* suits[5] = {"", "Kreuz", "Pik", "Herz", "Karo"};
        for (int s = 0; s <= 4; ++s)
            CardNameTables().Suit(1, s) = suits[s];
    }
    void Listen() {
        DoppelkopfServices().PlayVoice = [this](const std::string& text, int seat, int) {
            if (!text.empty())
                spoken.push_back({seat, text});
        };
    }
    // Options with the dealer given; `levels` the announcement levels switched on.
    static DoppelkopfOptions Options(int dealer, std::initializer_list<int> levels = {1, 2, 3, 4, 5}) {
        DoppelkopfOptions o;
        o.dealerChoice = dealer + 1;
        for (int level = 1; level <= 5; ++level)
            o.announce[level] = false;
        for (int level : levels)
            o.announce[level] = true;
        return o;
    }
    // Runs frames until the deal is on the table and the reservation round is about to begin.
    void RunToReservations() {
        for (int n = 0; n < 200; ++n) {
            if (cg.gs.phase == 3 && DoppelkopfSt().step == 0 && FlightsInProgress == 0)
                return;
            Frame();
        }
        ADD_FAILURE() << "the deal did not end";
    }
    // A new match with the options as given (no options dialog is built); with a deal the dealt
    // hands are replaced by it before anybody is asked.
    void StartMatch(const DoppelkopfOptions& o, const TrickDeal* deal = nullptr) {
        DoppelkopfSt().options = o;
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtDoppelkopf, 0, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
        RunToReservations();
        if (deal)
            LayHands(*deal, 12);
    }
    void NextDeal() {
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtDoppelkopf, 1, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
    }

    using Script = std::map<std::pair<int, int>, int>;
    // Answers from the script (else "Gesund" and "Keine Ansage") and the first allowed card, until
    // the deal's result is shown.
    bool Drive(const Script& script) {
        return DriveWith({}, [&](int code, int seat) {
            if (code == kDkAskCard) {
                if (firstCardSeat == 0)
                    firstCardSeat = seat;
                PlayFirstAllowed();
                return;
            }
            asked.push_back({seat, code});
            const auto it = script.find({seat, code});
            if (it != script.end())
                Answer(it->second);
            else if (code == kDkAskReservation)
                Answer(dkaGesund);
            else if (code == kDkAskAnnouncement)
                Answer(dkaNoAnnounce);
            else
                ADD_FAILURE() << "no answer for question " << code << " of seat " << seat;
        });
    }

    static int Won(int seat) { return TablePile(seat + 6).anzahl; }
    static int Augen(int pile) {
        int n = 0;
        const TSpieler& p = TablePile(pile);
        for (int i = 1; i <= p.anzahl; ++i)
            n += doppelkopfkartenaugen(p.slot(i).karte);
        return n;
    }
    static int CardsOnTable() {
        int n = 0;
        for (int p : {1, 2, 3, 4, 7, 8, 9, 10, kDkStock, kDkTrick})
            n += TablePile(p).anzahl;
        return n;
    }
    static int AugenOnTable() {
        int n = 0;
        for (int p : {1, 2, 3, 4, 7, 8, 9, 10, kDkStock, kDkTrick})
            n += Augen(p);
        return n;
    }

    std::vector<Spoken> spoken;
};

// Twelve cards each, dealt at once or in packets of three from the seat after the dealer (before
// it against the seat order); the reservations begin with the seat after the dealer, and the next
// deal's dealer is one seat on.
TEST_F(DkFlow, TheDealInBothModesAndDirections) {
    struct Case {
        int dealMode, direction, firstPacketSeat;
    };
    for (const Case c : {Case{0, 1, 3}, Case{0, 2, 1}, Case{1, 1, 0}, Case{1, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.dealMode) + "/" + std::to_string(c.direction));
        Reset();
        CtlServices().DealMode = [c] { return static_cast<int16_t>(c.dealMode); };
        DoppelkopfServices().TableDirection = [c] { return c.direction; };
        DoppelkopfSt().options = Options(2);
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtDoppelkopf, 0, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
        // The first cards dealt: one packet of three to one seat, or everything at once.
        for (int n = 0; n < 50 && TablePile(kDkStock).anzahl == 48; ++n)
            Frame();
        if (c.firstPacketSeat > 0) {
            for (int seat = 1; seat <= 4; ++seat)
                EXPECT_EQ(TablePile(seat).anzahl, seat == c.firstPacketSeat ? 3 : 0) << seat;
        } else {
            EXPECT_EQ(TablePile(kDkStock).anzahl, 0);
        }
        ASSERT_EQ(RunToPrompt(), kDkAskReservation);
        EXPECT_EQ(cg.gs.akspieler, 3);
        EXPECT_EQ(TablePile(kDkStock).anzahl, 0);
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(TablePile(seat).anzahl, 12) << seat;
        ASSERT_TRUE(Drive({}));
        NextDeal();
        ASSERT_EQ(RunToPrompt(), kDkAskReservation);
        EXPECT_EQ(cg.gs.startSeat, 3);
        EXPECT_EQ(cg.gs.akspieler, 4);
    }
}

// Seat 2 reserves a solo and chooses hearts: it is asked for the kind and the solo after every
// seat has spoken, the game is a hearts solo with seat 2 as soloist, the seat after the dealer
// leads, and the twelve tricks end in the result with every card in a won pile.
TEST_F(DkFlow, AReservedSoloIsChosenAndPlayedToTheEnd) {
    Listen();
    StartMatch(Options(4, {}));
    ASSERT_TRUE(Drive({{{2, kDkAskReservation}, dkaVorbehalt},
                       {{2, kDkAskReservationKind}, dkaSolo},
                       {{2, kDkAskSolo}, dkHeartsSolo}}));
    EXPECT_EQ(asked, (std::vector<TableAsked>{{1, 66}, {2, 66}, {3, 66}, {4, 66}, {2, 84}, {2, 88}}));
    const DoppelkopfState& st = DoppelkopfSt();
    EXPECT_EQ(st.spielart, dkHeartsSolo);
    EXPECT_EQ(st.solospieler, 2);
    EXPECT_EQ(firstCardSeat, 1);
    EXPECT_EQ(st.stichnr, 13) << "one past the twelfth trick";
    EXPECT_EQ(Won(1) + Won(2) + Won(3) + Won(4), 48);
    EXPECT_EQ(Augen(7) + Augen(8) + Augen(9) + Augen(10), 240);
    EXPECT_EQ(spoken[1], (Spoken{2, "Vorbehalt"}));
    EXPECT_EQ(spoken[4], (Spoken{2, "Herzsolo"}));
}

// With "Re / Kontra" and "Keine 90" on: the leader says Re, is asked again and declines without
// saying "Keine Ansage"; seat 2 (Kontra) declines; seat 3 says Keine 90 and has nothing left to
// announce, which ends the round; the leader still leads the first trick.
TEST_F(DkFlow, TheAnnouncementRoundAsksAgainAfterAnAnnouncement) {
    Listen();
    const TrickDeal deal = SplitDeal();
    StartMatch(Options(4, {1, 2}), &deal);
    std::vector<std::string> captions;
    ASSERT_TRUE(DriveWith({}, [&](int code, int seat) {
        if (code == kDkAskCard) {
            if (firstCardSeat == 0)
                firstCardSeat = seat;
            PlayFirstAllowed();
            return;
        }
        asked.push_back({seat, code});
        if (code == kDkAskAnnouncement) {
            captions.push_back(cg.gs.prompt.texts[1]);
            const bool yes = (seat == 1 && captions.size() == 1) || seat == 3;
            Answer(yes ? dkaAnnounce : dkaNoAnnounce);
        } else {
            Answer(dkaGesund);
        }
    }));
    EXPECT_EQ(AskedOf({kDkAskAnnouncement}), (std::vector<TableAsked>{{1, 89}, {1, 89}, {2, 89}, {3, 89}}));
    EXPECT_EQ(captions, (std::vector<std::string>{"!Re", "!Keine 90", "!Kontra", "!Keine 90"}));
    EXPECT_EQ(DoppelkopfSt().seats[0].restufe, 2);
    EXPECT_EQ(DoppelkopfSt().seats[0].kontrastufe, 0);
    EXPECT_EQ(firstCardSeat, 1) << "the leader leads, not the seat asked last";
    std::vector<Spoken> announcements;
    for (const Spoken& s : spoken)
        if (s.text != "Gesund")
            announcements.push_back(s);
    EXPECT_EQ(announcements, (std::vector<Spoken>{{1, "Re"}, {2, "Keine Ansage"}, {3, "Keine 90"}}));
}

// Everybody declines in the round; seat 1 presses the announcement button while its card is
// awaited: the announcement is made, seat 1 is asked for its card again with the next level's
// button, and no card has left its hand.
TEST_F(DkFlow, TheAnnouncementButtonWhileACardIsAwaited) {
    Listen();
    const TrickDeal deal = SplitDeal();
    StartMatch(Options(4), &deal);
    bool pressed = false;
    ASSERT_FALSE(DriveWith([&] { return cg.gs.prompt.code == kDkAskCard && pressed; },
                           [&](int code, int seat) {
                               asked.push_back({seat, code});
                               if (code == kDkAskCard) {
                                   ASSERT_EQ(seat, 1);
                                   ASSERT_EQ(cg.gs.prompt.answerCount, 1);
                                   EXPECT_EQ(cg.gs.prompt.texts[1], "!Re");
                                   Answer(cg.gs.prompt.codes[1]);
                                   pressed = true;
                               } else {
                                   Answer(code == kDkAskReservation ? dkaGesund : dkaNoAnnounce);
                               }
                           }));
    EXPECT_EQ(AskedOf({kDkAskAnnouncement}), (std::vector<TableAsked>{{1, 89}, {2, 89}, {3, 89}, {4, 89}}));
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(DoppelkopfSt().seats[0].restufe, 1);
    EXPECT_EQ(TablePile(1).anzahl, 12);
    ASSERT_EQ(cg.gs.prompt.answerCount, 1);
    EXPECT_EQ(cg.gs.prompt.texts[1], "!Keine 90");
    EXPECT_EQ(spoken.back(), (Spoken{1, "Re"}));
}

// Every announcement switched off: no announcement round, no button beside any card, and the
// seat after the dealer leads.
TEST_F(DkFlow, NoAnnouncementOptionSkipsTheRound) {
    StartMatch(Options(1, {}));
    int buttons = 0;
    ASSERT_TRUE(DriveWith({}, [&](int code, int seat) {
        asked.push_back({seat, code});
        if (code == kDkAskCard) {
            if (firstCardSeat == 0)
                firstCardSeat = seat;
            buttons += cg.gs.prompt.answerCount;
            PlayFirstAllowed();
        } else {
            Answer(dkaGesund);
        }
    }));
    EXPECT_TRUE(AskedOf({kDkAskAnnouncement}).empty());
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(firstCardSeat, 2);
}

// Whole matches with the random move on every seat, the options rotated: after every move the 48
// cards and their 240 Augen are on the table; at each deal's end all twelve tricks lie in the won
// piles with 240 Augen, the table knows every seat's party, and the deal's score changes sum to 0
// whenever a party reached its target. When both parties missed their announcements only the seats
// the extras name as winners score, all by the same value, which the other side's extras may make
// negative. Each match deals from its own seeds, the same every run.
TEST_F(DkFlow, WholeMatchesWithRandomMovesKeepTheRules) {
    for (int match = 0; match < 6; ++match) {
        SCOPED_TRACE("match " + std::to_string(match));
        Reset();
        SeededDeals(static_cast<uint32_t>(1000 * match + 11));
        DoppelkopfOptions o = Options(match % 4 + 1);
        o.roundLimit = 3;
        o.fuchs = o.doppelkopf = o.karlchen = match % 2 == 0;
        o.secondDulle = match % 3 == 1;
        o.queensJacksSolo = match % 2 == 1;
        o.soloLeader = match % 3 + 1;
        if (match == 3)
            for (bool& a : o.announce)
                a = false;
        StartMatch(o);
        for (int deal = 0; deal < 20; ++deal) {
            SCOPED_TRACE("deal " + std::to_string(deal));
            int moves = 0;
            int before[5] = {};
            for (int seat = 1; seat <= 4; ++seat)
                before[seat] = cg.gs.totals[seat];
            ASSERT_TRUE(DriveWith({}, [&](int, int) {
                ++moves;
                ASSERT_EQ(CardsOnTable(), 48);
                ASSERT_EQ(AugenOnTable(), 240);
                RandomAIMove(false);
            }));
            EXPECT_GE(moves, 48 + 4);
            EXPECT_EQ(doppelkopfcardsleft(), 0);
            EXPECT_EQ(Won(1) + Won(2) + Won(3) + Won(4), 48);
            EXPECT_EQ(Augen(7) + Augen(8) + Augen(9) + Augen(10), 240);
            EXPECT_EQ(DoppelkopfSt().stichnr, 13);
            for (int seat = 1; seat <= 4; ++seat)
                EXPECT_NE(DoppelkopfSt().partei_evt[0][seat], dkpUnknown) << seat;
            // When nobody reached the target, the changes are 0 and one value shared by a party.
            int sum = 0;
            std::map<int, int> changes;  // change -> seats
            for (int seat = 1; seat <= 4; ++seat) {
                const int change = cg.gs.totals[seat] - before[seat];
                sum += change;
                ++changes[change];
            }
            if (sum != 0) {
                EXPECT_EQ(changes.size(), 2u) << sum;
                EXPECT_EQ(changes.count(0), 1u) << sum;
            }
            if (cg.gs.matchOver)
                break;
            NextDeal();
        }
        EXPECT_TRUE(cg.gs.matchOver);
        EXPECT_EQ(cg.gs.roundCounter, 3);
    }
}

}  // namespace
