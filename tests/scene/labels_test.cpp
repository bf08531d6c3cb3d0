// The text rules of seat labels and speech bubbles, which card carries which number, and the
// flying cards of the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/qlxrandom.h"
#include "table/glu_labels.h"

namespace {

// One unit per byte, so the widths in the wrapping tests below are plain character counts.
float CharWidth(const std::string& s) {
    return static_cast<float>(s.size());
}

TEST(SeatLabelText, SplitsFromThirtyThreeCharacters) {
    // The default rule has its limit at 33: a text of 32 characters stays whole, one of 33 is
    // split.
    const TLabelSplit rule;
    const std::string n32 = "Annabelle Kunigunde von Hohenzol";  // 32 characters
    ASSERT_EQ(n32.size(), 32u);
    EXPECT_EQ(SplitSeatLabel(n32, rule).size(), 1u);
    const std::string n33 = "Annabelle Kunigunde von Hohenzoll";
    ASSERT_EQ(n33.size(), 33u);
    // The break is the first space after character 24.
    const auto lines = SplitSeatLabel("Annabelle Kunigunde Maria von Hohenzollern", rule);
    // "Annabelle Kunigunde Maria" has 25 characters, so the spaces after 9 and 19 are passed over
    // and the one after 25 is taken. That space belongs to neither line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Annabelle Kunigunde Maria");
    EXPECT_EQ(lines[1], "von Hohenzollern");
    // 25 + 1 + 3 + 1 + 3 = 33 characters, the shortest length that splits under the default rule.
    const auto l33 = SplitSeatLabel("Annabelle Kunigunde Maria von Hoh", rule);
    ASSERT_EQ(l33.size(), 2u);
    EXPECT_EQ(l33[0], "Annabelle Kunigunde Maria");
    EXPECT_EQ(l33[1], "von Hoh");
}

TEST(SeatLabelText, TopViewSideSeatsAndPokerSplitEarlier) {
    const TLabelSplit side = SeatLabelSplit(3, true, true, false, 4);
    // The threshold itself already splits: 20 characters give two lines, 19 give one.
    EXPECT_EQ(side.threshold, 20);
    EXPECT_EQ(SplitSeatLabel("Maximilian Oberhuber", side).size(), 2u);  // 20 characters
    EXPECT_EQ(SplitSeatLabel("Maximilian Oberhube", side).size(), 1u);
    // Only the last argument differs between these two calls: 5 lowers the threshold to 22, while
    // 4 leaves it at the default 33.
    EXPECT_EQ(SeatLabelSplit(2, false, false, true, 5).threshold, 22);
    EXPECT_EQ(SeatLabelSplit(2, false, false, true, 4).threshold, 33);
    const auto poker = SplitPokerLabel("Maximilian Oberhuber (250)");
    ASSERT_EQ(poker.size(), 2u);
    // The text has 26 characters and the name alone takes 20, so equal lengths mean that the
    // shorter line is padded. The name is therefore searched for instead of compared.
    EXPECT_EQ(poker[0].size(), poker[1].size());
    EXPECT_NE(poker[0].find("Maximilian Oberhuber"), std::string::npos);
}

TEST(TableLabelText, ABangCentresAndIsNotShown) {
    bool centred = false;
    EXPECT_EQ(StripCentreMark("!Anna", centred), "Anna");
    EXPECT_TRUE(centred);
    // The flag is still true from the call before, so this also shows that each call writes it
    // anew. A bang counts only at the start; at the end it stays part of the text.
    EXPECT_EQ(StripCentreMark("Anna!", centred), "Anna!");
    EXPECT_FALSE(centred);
    EXPECT_EQ(StripCentreMark("", centred), "");
    EXPECT_FALSE(centred);
}

TEST(SpeechBubbleText, WrapsAtTheLastSpace) {
    // "Ich nehme den" would be 13 wide, over the limit of 11, so the break falls back to the space
    // before "den".
    const auto lines = WrapBubbleText("Ich nehme den Stapel jetzt", 11, CharWidth);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Ich nehme");
    EXPECT_EQ(lines[1], "den Stapel");
    EXPECT_EQ(lines[2], "jetzt");
    for (const auto& l : lines)
        EXPECT_LE(l.size(), 11u);
}

TEST(SpeechBubbleText, ALongWordBreaksOnlyPastOneAndAHalfWidths) {
    // 22 characters without a space at width 10: the hard limit is 1.5 * 10 = 15, which leaves 7
    // for the second line.
    const auto lines = WrapBubbleText("Kartenstapelverwaltung", 10, CharWidth);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Kartenstapelver");  // 15 characters fit, the 16th breaks
    EXPECT_EQ(lines[1], "waltung");
}

TEST(SpeechBubbleText, ALongTextIsCutAtSevenLinesWithoutTrailingBlanks) {
    // At width 11 two words fit a line ("Wort Wort" is 9), so the 30 words would need 15 lines and
    // the cut at seven really takes effect.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "Wort ";
    const auto lines = WrapBubbleText(text, 11, CharWidth);
    ASSERT_EQ(static_cast<int>(lines.size()), kBubbleMaxLines);
    for (const auto& l : lines) {
        EXPECT_FALSE(l.empty());
        EXPECT_NE(l.back(), ' ');
    }
    // The x stands after ten breaks, beyond the seventh line, and is cut off. What is left after
    // "Hallo" is blank lines, and these go too.
    std::string breaks = "Hallo";
    for (int i = 0; i < 10; ++i)
        breaks += "\n";
    breaks += "x";
    // The control character keeps its line from counting as blank, so two lines remain and only
    // the empty ones after it are dropped.
    std::string sep = "Hallo\n\x05\n\n";
    const auto cut = WrapBubbleText(breaks, 11, CharWidth);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], "Hallo");
    EXPECT_EQ(WrapBubbleText(sep, 11, CharWidth).size(), 2u);
}

TEST(SpeechBubbleText, FullTablesGetNarrowerLines) {
    EXPECT_EQ(BubbleLineWidth(4), 11);
    EXPECT_EQ(BubbleLineWidth(7), 10);
    EXPECT_EQ(BubbleLineWidth(8), 9);
}

// One stock situation. Card indices count from 1, with the top card at index count.
struct StockCase {
    int count;
    std::vector<int> moving;  // indices in flight
    // What the kind callback reports for the top card; the cards beneath it report 2.
    int kindOfTop;
    // Index of the card expected to show the number, 0 when no card shows it.
    int carrier;
};

TEST(CardLabels, TheStockCountSitsOnItsTopCardFromTenDown) {
    const StockCase cases[] = {
        {42, {}, 0, 0},                        // too many cards to count
        {11, {}, 0, 0},                        //
        {10, {}, 0, 10},                       // from ten down on the top card
        {1, {}, 0, 1},                         //
        {0, {}, 0, 0},                         // empty
        {7, {7}, 1, 7},                        // lifted by the hover: still the top card
        {7, {7}, 2, 6},                        // being drawn off: the card beneath
        {11, {11}, 2, 10}, {7, {7, 6}, 2, 0},  // the card beneath moves too
    };
    for (const auto& c : cases) {
        // Both callbacks answer by card index, so the rule is tested without a real pile. With 11
        // cards and card 11 being drawn off, ten stay behind and card 10 carries the count.
        auto moving = [&c](int i) {
            for (int m : c.moving)
                if (m == i)
                    return true;
            return false;
        };
        auto kind = [&c](int i) { return i == c.count ? c.kindOfTop : 2; };
        EXPECT_EQ(StockCountCarrier(c.count, moving, kind), c.carrier) << c.count;
    }
}

TEST(CardLabels, OtherSeatsMeldGroupsCarryTheOwnerOnTheirLastCard) {
    // The arguments are the card's position in the group, the group's size and the owner's seat; 0
    // means no label.
    EXPECT_EQ(MeldOwnerLabel(4, 4, 3), 3);
    EXPECT_EQ(MeldOwnerLabel(3, 4, 3), 0);
    EXPECT_EQ(MeldOwnerLabel(4, 4, 1), 0);  // seat 1's groups carry nothing
    // In a group of one the first card is also the last and carries the owner.
    EXPECT_EQ(MeldOwnerLabel(1, 1, 2), 2);
}

TEST(CardLabels, TheDealersValueMovesFromTheFirstToTheTopCard) {
    TBlackjackHandView dealer;
    dealer.pile = 1;
    dealer.count = 2;
    dealer.topResting = true;
    dealer.firstFaceUp = true;
    dealer.secondFaceUp = false;
    dealer.lastShownFaceUp = false;
    EXPECT_EQ(BlackjackValueCarrier(dealer), 1);  // hole card face down
    dealer.secondFaceUp = true;
    dealer.lastShownFaceUp = true;
    EXPECT_EQ(BlackjackValueCarrier(dealer), 2);
    dealer.count = 3;
    // Even with the second card reported face down again, a count of three is enough to put the
    // value on the top card.
    dealer.secondFaceUp = false;
    EXPECT_EQ(BlackjackValueCarrier(dealer), 3);  // a third card: on the top card
    TBlackjackHandView player;
    player.pile = 2;
    player.count = 2;
    player.topResting = true;
    player.secondFaceUp = true;
    EXPECT_EQ(BlackjackValueCarrier(player), 2);
    // While the top card is still moving no card carries the value.
    player.topResting = false;
    EXPECT_EQ(BlackjackValueCarrier(player), 0);
}

TEST(MenuScene, CardsAreSevenToKingOfThreeSuits) {
    // A fixed seed makes the 4000 draws, and so the ratio checked below, the same on every run.
    RandSeed(5);
    int sevens = 0, eights = 0;
    TMenuCard c;
    // The slot has to be set before the reset, because z is computed from it: 3 * 350 / 2 - 2000 =
    // -1475.
    c.slot = 3;
    for (int i = 0; i < 4000; ++i) {
        ResetMenuCard(c);
        ASSERT_GE(c.suit, 1);
        ASSERT_LE(c.suit, 3);
        ASSERT_GE(c.rank, 1);
        ASSERT_LE(c.rank, 6);
        ASSERT_GE(c.amplitude, 0);
        ASSERT_LE(c.amplitude, 10);
        sevens += c.rank == 1;
        eights += c.rank == 2;
    }
    // Rounding halves to even: seven and king come half as often as the others.
    EXPECT_NEAR(static_cast<double>(sevens) / eights, 0.5, 0.12);
    EXPECT_FLOAT_EQ(c.x, 380);
    EXPECT_FLOAT_EQ(c.z, 3 * 350 / 2.0f - 2000);
}

TEST(MenuScene, CardsStandStillWhenPausedOrTooSlowAndAreThrownInAgain) {
    RandSeed(9);
    InitMenuScene();
    // The copy is taken after the scene is set up and serves all three comparisons, since neither
    // of the first two steps may move the card.
    const TMenuCard before = MenuCards[4];
    StepMenuScene(60, true);
    EXPECT_FLOAT_EQ(MenuCards[4].y, before.y);
    StepMenuScene(0.05f, false);
    EXPECT_FLOAT_EQ(MenuCards[4].y, before.y);
    StepMenuScene(60, false);
    EXPECT_NE(MenuCards[4].y, before.y);
    // At -900 the card has fallen out of the scene. It is put back at height 1800 even in a step
    // that is too slow to move cards.
    MenuCards[2].y = -900;
    StepMenuScene(0.05f, false);
    EXPECT_FLOAT_EQ(MenuCards[2].y, 1800);
    EXPECT_FLOAT_EQ(MenuCards[2].x, 380);
}

}  // namespace
