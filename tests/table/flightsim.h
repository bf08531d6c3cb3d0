// A table with flights under test control: a fixed frame rate, a fake meld container, and the
// checks that tell a card lost or duplicated.
#ifndef ZZ_TESTS_TABLE_FLIGHTSIM_H
#define ZZ_TESTS_TABLE_FLIGHTSIM_H

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tabletest.h"
#include "tests/support/globals.h"

// Groups as lists of meld-pile slots; a lay is valid whenever the group exists.
struct FakeMeldContainer {
    // Each list holds slot numbers of pile 12, not cards; the cards are looked up there whenever a
    // group is read.
    std::vector<std::vector<int>> groups{std::vector<int>()};  // group 0 unused
    TMeldLayState state;
    int stamps = 0;
    // PrepareLay notes group and number of cards here, and StampLaidCards uses them once the cards
    // have landed.
    int pendingGroup = 0;
    int pendingCount = 0;

    // The hooks capture this object by address and LayState hands out a pointer into it, so they
    // may be called only while it lives and must be replaced afterwards.
    void Install() {
        TMeldContainerHooks& mc = MeldContainer();
        mc = TMeldContainerHooks();
        mc.AddGroup = [this](int, int count) {
            groups.emplace_back();
            const int g = static_cast<int>(groups.size()) - 1;
            const int base = spi(12).anzahl;
            // The slots are reserved before the cards arrive: with 3 cards on the pile, a new
            // group of 2 gets slots 4 and 5.
            for (int k = 1; k <= count; ++k)
                groups[g].push_back(base + k);
            return g;
        };
        auto lay = [this](const THand& cards, int group, THand& result) {
            result = THand();
            // An unknown group leaves the result empty, which is how the container refuses a lay.
            if (group < 1 || group >= static_cast<int>(groups.size()))
                return;
            for (int slot : groups[group]) {
                TKarte k = spi(12).slot(slot).karte;
                // Cards already in the group get hi 0, while the laid cards keep theirs, so the
                // two kinds can be told apart in the result.
                k.hi = 0;
                handaddk(result, k);
            }
            for (int i = 1; i <= cards.anz; ++i)
                handaddk(result, cards.cards[i - 1]);
        };
        mc.calegenanhand = lay;
        mc.legenanhand = [lay](const THand& cards, int group, THand& result, int) { lay(cards, group, result); };
        mc.GetGroupCards = [this](int group, THand& out) {
            out = THand();
            if (group < 1 || group >= static_cast<int>(groups.size()))
                return;
            for (int slot : groups[group])
                handaddk(out, spi(12).slot(slot).karte);
        };
        mc.PrepareLay = [this](const THand&, const THand& laid, const THand&, int group, bool, float, int, bool) {
            state.rearranging = 1;
            state.progress = 0;
            pendingGroup = group;
            pendingCount = laid.anz;
        };
        mc.StampLaidCards = [this] {
            ++stamps;
            const int n = spi(12).anzahl;
            // Takes the last pendingCount slots of the pile as the laid cards: with 5 cards and 2
            // pending, slots 4 and 5. It therefore has to run after the landings.
            for (int k = pendingCount; k >= 1; --k)
                groups[pendingGroup].push_back(n - k + 1);
            state.rearranging = 0;
        };
        mc.LayState = [this] { return &state; };
    }
};

// Resets the global flight services, meld hooks and finished-flight queue before and after each
// test, so that one test's settings do not reach the next.
class FlightTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        FinishedFlightQueue = TFinishedFlightQueue();
        FlightServices() = TFlightServices();
        // Reads fps at each call, so a test can change the frame rate after SetUp.
        FlightServices().FrameRate = [this] { return fps; };
        FlightServices().FlightSpeed = [] { return 15.0f; };
        MeldContainer() = TMeldContainerHooks();
        InstantFlights = false;
        Selcard = RaisedCard = 0;
    }
    void TearDown() override {
        // Drops the services that refer to this fixture before it is destroyed.
        FlightServices() = TFlightServices();
        MeldContainer() = TMeldContainerHooks();
        InstantFlights = false;
        FinishedFlightQueue = TFinishedFlightQueue();
        TableTest::TearDown();
    }

    // Ticks until no flight runs; the number of ticks, or -1 when flights never end.
    int TickUntilIdle(int limit = 5000) {
        // Ticks first and checks afterwards, so the result is at least 1 even on an idle table.
        // Callers test for more than 0 to catch the -1 of flights that never end.
        for (int n = 1; n <= limit; ++n) {
            AnimateFrame();
            if (FlightsInProgress == 0)
                return n;
        }
        return -1;
    }
    // What the shell does once no card flies.
    int Drain() {
        int n = 0;
        TFinishedFlight e;
        // The flight count is checked again before each entry, so the loop stops if removing a
        // card has set another one flying.
        while (FlightsInProgress <= 0 && TakeFinishedFlight(e)) {
            cg.RemovePlayedCard(e.fromPile, e.fromIndex);
            ++n;
        }
        return n;
    }

    // The cards of the table as rank-suit codes; pile 14 only mirrors the play area's last card.
    static std::map<int, int> CardCounts() {
        std::map<int, int> m;
        for (int p = 1; p <= kTablePiles; ++p) {
            if (p == 14)
                continue;
            const TSpieler& pile = spi(p);
            // The code leaves out hi, so equal cards of several decks share one entry: rank 13 of
            // suit 2 is 13 * 16 + 2 = 210, with a count of 3 in a full triple deck.
            for (int i = 1; i <= pile.anzahl; ++i)
                ++m[pile.slot(i).karte.rank * 16 + pile.slot(i).karte.suit];
        }
        return m;
    }
    // Empty text when the table is sound: no card in flight, every counted slot holds a card.
    static std::string TableFault() {
        if (FlightsInProgress != 0)
            return "flights still listed: " + std::to_string(FlightsInProgress);
        for (int p = -kTablePiles; p <= kTablePiles; ++p) {
            if (p == 0)
                continue;
            const TSpieler& pile = spi(p);
            // Checked before the slots are read, because the count is the limit of the last loop.
            if (pile.anzahl < 0 || pile.anzahl > kPileSlots)
                return "pile " + std::to_string(p) + " count";
            // Looks at all slots, also those above the count, where a forgotten flight would
            // otherwise go unnoticed. The negative twins are included for the same reason.
            for (int i = 1; i <= kPileSlots; ++i) {
                const TCardSlot& s = pile.slot(i);
                if (s.bewegt && s.animart != 1)
                    return "slot " + std::to_string(p) + "." + std::to_string(i) + " still in flight";
            }
            // Twins and the mirror pile are not asked for valid cards, only for a sane count and
            // no flight.
            if (p < 0 || p == 14)
                continue;
            for (int i = 1; i <= pile.anzahl; ++i)
                if (!kvalid(pile.slot(i).karte))
                    return "pile " + std::to_string(p) + " slot " + std::to_string(i) + " holds no card";
        }
        return "";
    }

    // Three decks of 54 in the stock.
    static void FillStock162() {
        TSpieler& stock = spi(11);
        stock.anzahl = 0;
        // Each deck adds 52 cards and 2 jokers, 162 in all. hi gets the running stock position
        // from 1 to 162, which keeps equal cards apart.
        for (int d = 0; d < 3; ++d) {
            for (int s = 1; s <= 4; ++s)
                for (int r = 1; r <= 13; ++r) {
                    ++stock.anzahl;
                    stock.slot(stock.anzahl).karte =
                        TKarte{static_cast<uint8_t>(r), static_cast<uint8_t>(s), static_cast<uint16_t>(stock.anzahl)};
                }
            for (int j = 0; j < 2; ++j) {
                ++stock.anzahl;
                stock.slot(stock.anzahl).karte =
                    TKarte{rkJoker, static_cast<uint8_t>(1 + j), static_cast<uint16_t>(stock.anzahl)};
            }
        }
    }

    double fps = 25;
};

#endif
