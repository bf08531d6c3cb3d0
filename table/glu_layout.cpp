// The table layout: where every pile lies for the current game, seat count and view, and the
// placements of the cards on the table piles.
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/qlxrandom.h"
#include "table/glu.h"
#include "table/glu_draw.h"

namespace {
enum : int { aX = 0, aY = 1, aZ = 2, aFirst = 3, aSecond = 4, aThird = 5 };

void SetAnchor(TSpieler& p, float x, float y, float z, float first, float second, float third) {
    p.anker[aX] = x;
    p.anker[aY] = y;
    p.anker[aZ] = z;
    p.anker[aFirst] = first;
    p.anker[aSecond] = second;
    p.anker[aThird] = third;
}

float Random01() {
    return static_cast<float>(RandomReal());
}

const TTableHooks& Game() {
    return CurrentTableHooks();
}

// Where the four trick piles lie: x, z and the addition to the third anchor angle.
struct TTrickPileSpot {
    float x, z, third;
};
constexpr TTrickPileSpot kTrickPileSpots[4] = {{-20, -380, 55}, {180, -1200, 0}, {780, -1240, 0}, {1100, -820, 0}};

// The cards played to the middle keep the height of the play pile's first slot.
bool KeepsMiddleHeight() {
    return Game().Layout.TrickBySeat || Game().Layout.MiddleKeepsHeight;
}

// Three open cards in the middle: x of cards 1 to 3.
constexpr float kOpenThreeX[3] = {0, -200, 200};

bool IsNetGame() {
    return cg.IsNetGame();
}

void LayScenePiles(bool top) {
    TSpieler& p7 = spi(7);
    p7.nummer = 7;
    p7.anker[aX] = -300;
    if (top) {
        p7.anker[aY] = TableHeight(274);
        p7.anker[aZ] = 690;
    } else {
        p7.anker[aY] = TableHeight(474);
        p7.anker[aZ] = 890;
    }
    TSpieler& p8 = spi(8);
    p8.anker[aX] = -1900;
    p8.anker[aY] = TableHeight(-26);
    p8.anker[aZ] = -3110;
    TSpieler& p9 = spi(9);
    p9.anker[aX] = 2500;
    p9.anker[aY] = TableHeight(-26);
    p9.anker[aZ] = -3110;
}

void LayLoosePiles() {
    TablePileCount = 6;
    for (int n = 11; n <= 16; ++n) {
        TSpieler& p = spi(n);
        p.nummer = n;
        SetAnchor(p, 520, 50, -600, -80, -6, 0);
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[0] = s.pos[1] = s.pos[2] = 0;
            s.rot[2] = Random01() - 20.5f;
            s.kipp = Random01() < 0.5f ? 1 : 0;
            s.schraeg = Random01();
            const float r = (Random01() - 0.5f) * 6;
            s.biegung = r / 2;
        }
    }
}

void LayStock(bool fresh) {
    TSpieler& p = spi(11);
    if (fresh && !IsNetGame())
        p.anzahl = 0;
    p.anker[aX] = 40;
    p.anker[aY] = TableHeight(274);
    p.anker[aZ] = -310;
    const TTableHooks& game = Game();
    if (game.Layout.StockNearer != 0)
        p.anker[aZ] += game.Layout.StockNearer;
    if (game.Layout.DealerTable) {
        // The shoe of three decks stands further out and turned.
        if (cg.gs.table.blackjackDecks == 3) {
            p.anker[aZ] += 60;
            p.anker[aX] += 70;
            p.anker[aThird] = -30;
        }
    }
    for (int i = 1; i <= kPileSlots; ++i) {
        TCardSlot& s = p.slot(i);
        s.rot[0] = 180;
        s.rot[2] = 20;
        s.pos[2] = StackHeight(i);
        s.kipp = 0;
        s.schraeg = 0;
        s.biegung = 0;
    }
}

void LayPileFifteen(bool fresh) {
    TSpieler& p = spi(15);
    if (fresh)
        p.anzahl = 0;
    p.anker[aX] = -160;
    p.anker[aY] = TableHeight(274);
    p.anker[aZ] = -470;
    p.anker[aFirst] = p.anker[aFirst] - 9 + static_cast<float>(LayoutSliders.vary - 50);
    p.anker[aSecond] = static_cast<float>(LayoutSliders.varx - 50) - 5;
    if (Game().Layout.PlayPilePlace)
        Game().Layout.PlayPilePlace(p);
    for (int i = 1; i <= kPileSlots; ++i) {
        TCardSlot& s = p.slot(i);
        s.rot[0] = 180;
        s.rot[2] = static_cast<float>(2 * i - 60);
        s.pos[2] = static_cast<float>(2 * i);
        s.kipp = 0;
        s.schraeg = 0;
        s.biegung = 0;
    }
}

void LayPileFourteen(bool fresh) {
    TSpieler& p = spi(14);
    if (fresh)
        p.anzahl = 0;
    p.anker[aX] = 264;
    p.anker[aY] = -125;
    p.anker[aZ] = 140;
    p.anker[aSecond] = -5;
    p.anker[aFirst] += 43;
    const int n = std::min(kPileSlots, std::max(0, p.anzahl) + 20);
    for (int i = 1; i <= n; ++i) {
        TCardSlot& s = p.slot(i);
        s.pos[1] = -50;
        s.pos[2] = 300;
        s.rot[0] = 0;
        s.rot[2] = 0;
    }
}

constexpr int kMiddleSlots = 156;

void LayMiddle(bool fresh, bool side) {
    TSpieler& p = spi(12);
    p.anker[aX] = 550;
    p.anker[aY] = 177;
    p.anker[aZ] = -780;
    for (int i = 1; i <= kMiddleSlots; ++i) {
        TPlacement t;
        TrickCardPlacement(1, 1, t);
        TCardSlot& s = p.slot(i);
        const int32_t group = s.gruppe, groupPos = s.gruppenpos;
        static_cast<TPlacement&>(s) = t;
        s.gruppe = group;
        s.gruppenpos = groupPos;
        s.pos[2] = static_cast<float>(i - 98);
        s.kipp = 0;
        s.schraeg = 0;
        s.biegung = 0;
    }
    const TTableHooks& game = Game();
    const bool openThree = game.Layout.MiddleOpenThree && !(game.Layout.MiddleOpenThreeNotFromSide && side);
    if (openThree) {
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[2] = -97;
            s.rot[0] = s.rot[1] = 0;
            s.rot[2] = static_cast<float>(Random(6) - 3);
            if (i <= 3) {
                s.pos[0] = kOpenThreeX[i - 1];
                s.pos[1] = 0;
            }
        }
        p.anker[aFirst] = 0;
        p.anker[aY] = -50;
        p.anker[aZ] = -580;
    } else if (game.Layout.MiddlePlace) {
        game.Layout.MiddlePlace(p);
    }
    if (fresh)
        p.anzahl = 0;
}

void LayPileSixteen(bool fresh) {
    const TSpieler& middle = spi(12);
    TSpieler& p = spi(16);
    std::copy(middle.anker, middle.anker + 6, p.anker);
    std::copy(middle.ankerjetzt, middle.ankerjetzt + 6, p.ankerjetzt);
    for (int i = 1; i <= kMiddleSlots; ++i)
        static_cast<TPlacement&>(p.slot(i)) = middle.slot(i);
    if (fresh)
        p.anzahl = 0;
}

// Rommé's and Gin Rummy's hand of up to fourteen cards spans the table's near edge: laid where
// Zurizud's stock lies, the stock stood on its leftmost cards. Seen from the side in a window of
// 16:10 or wider it lies left of the hand; in a narrower one further back, left of the discard pile
// below the near row of melds and above the raised hand; seen from above back and left likewise.
constexpr double kRoomLeftOfTheHand = 1.59;
void LayRummyStockBesideTheHand(TSpieler& stock, bool top, bool side) {
    if (side && DisplayAspectRatio() >= kRoomLeftOfTheHand) {
        stock.anker[aX] -= 160;
        stock.anker[aZ] -= 60;
    } else if (side) {
        stock.anker[aX] -= 160;
        stock.anker[aZ] -= 420;
    } else if (top) {
        stock.anker[aX] -= 80;
        stock.anker[aZ] -= 280;
    }
}

void LayDiscard(bool fresh, bool top, bool side) {
    const TTableHooks& game = Game();
    TSpieler& p = spi(13);
    p.anker[aX] = 550;
    p.anker[aY] = 174;
    p.anker[aZ] = -380;
    if (fresh)
        p.anzahl = 0;
    const int count = p.anzahl;
    for (int k = 1; k <= 10; ++k) {
        double c = 1.02;
        if (k > 1) {
            // With one card the heap has no spread to divide; it lies as if in the middle.
            const double share = count == 1 ? 0.0 : (k - 1.0) / (count - 1.0);
            c = (share - 0.5) * kPi / 2 - 0.18;
        }
        TCardSlot& s = p.slot(k);
        s.pos[0] = Random01() * 20 - 10;
        s.pos[1] = Random01() * 20 - 10;
        s.pos[2] = static_cast<float>(k - 100);
        s.rot[2] = static_cast<float>(Random01() * 40 + 180 - 180 * c - 20);
        s.kipp = Random01() < 0.5f ? 1 : 0;
        s.schraeg = Random01();
        s.biegung = Random01();
    }

    TSpieler& stock = spi(11);
    if (game.Layout.StockPlace) {
        game.Layout.StockPlace(fresh);
    } else if (game.Layout.StockBesideDiscard) {
        if (fresh && !IsNetGame())
            stock.anzahl = 0;
        stock.anker[aX] = -18;
        stock.anker[aY] = TableHeight(274);
        stock.anker[aZ] = -210;
        if (side) {
            stock.anker[aZ] += 170;
            stock.anker[aX] += 80;
        }
        if (top) {
            stock.anker[aThird] -= 15;
            stock.anker[aZ] += 40;
            stock.anker[aX] -= 35;
        }
        for (int i = 1; i <= kPileSlots; ++i)
            stock.slot(i).rot[2] = 38;
        if (game.Layout.StockBesideHand)
            LayRummyStockBesideTheHand(stock, top, side);
        if (game.Layout.StockTouch)
            game.Layout.StockTouch(stock);
        const float inset = game.Layout.DiscardInset;
        p.anker[aX] = 212 - 18 * inset;
        p.anker[aZ] = -240 - 16 * inset;
        p.anker[aY] = 274;
        if (side) {
            p.anker[aZ] += 100;
            p.anker[aX] += 85;
            if (game.Layout.NarrowSideDiscardNearer != 0 && !IsWideAspect())
                p.anker[aZ] += game.Layout.NarrowSideDiscardNearer;
        }
        if (top) {
            p.anker[aZ] += 40;
            p.anker[aX] -= 10;
        }
        p.anker[aFirst] = -80;
        p.anker[aSecond] = -6;
        p.anker[aThird] = 0;
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[0] = static_cast<float>(Random(12) - 10);
            s.pos[1] = static_cast<float>(Random(16) - 10);
            s.pos[2] = static_cast<float>(2 * i - 1);
            s.rot[0] = s.rot[1] = 0;
            s.rot[2] = static_cast<float>(Random(10) + 5);
            if (game.Layout.TwosCrosswise && s.karte.rank == rkTwo)
                s.rot[2] += 90;
        }
    }
}

void LayTrickPiles() {
    const TTableHooks& game = Game();
    const int base = game.Layout.TrickPileBase;
    if (base == 0)
        return;
    for (int t = 0; t < 4; ++t) {
        TSpieler& p = spi(base + t);
        p.anker[aFirst] = -80;
        p.anker[aSecond] = -6;
        p.anker[aThird] = 0;
        p.anker[aY] = 274;
        p.nummer = 7 + t;
        const float seatAngle = spi(1 + t).anker[aSecond];
        for (int i = 1; i <= kPileSlots; ++i) {
            TCardSlot& s = p.slot(i);
            s.pos[0] = 0;
            s.pos[1] = 0;
            s.pos[2] = static_cast<float>(2 * i);
            s.rot[0] = 180;
            s.rot[1] = 0;
            s.rot[2] = 1.08f * seatAngle - 30;
        }
        const TTrickPileSpot& spot = kTrickPileSpots[t];
        p.anker[aX] = spot.x;
        p.anker[aZ] = spot.z;
        p.anker[aThird] += spot.third;
        const float dx = game.Layout.TrickPileNudge[2 * t], dz = game.Layout.TrickPileNudge[2 * t + 1];
        if (dx != 0)
            p.anker[aX] += dx;
        if (dz != 0)
            p.anker[aZ] += dz;
    }
}

void ApplyView(bool top, bool side) {
    const TTableHooks& game = Game();
    TSpieler& stock = spi(11);
    TSpieler& middle = spi(12);
    TSpieler& discard = spi(13);
    if (side) {
        stock.anker[aZ] += 150;
        discard.anker[aZ] += 150;
        middle.anker[aZ] += game.Layout.SideMiddleNearer;
    }
    if (top) {
        stock.anker[aZ] += 105;
        middle.anker[aZ] += 340;
        middle.anker[aX] -= 35;
        discard.anker[aZ] += 150;
        if (game.Layout.TopTrickPilesNearer != 0)
            for (int n = 7; n <= 10; ++n)
                spi(n).anker[aZ] += game.Layout.TopTrickPilesNearer;
    }
}
}  // namespace

// The table height that the hidden slider varz moves (274 at rest).
float TableHeight(float base) {
    return static_cast<float>((LayoutSliders.varz - 50) * 2) + base;
}

void PlacePlayPileLeftOfMiddle(TSpieler& p) {
    p.anker[3] = -80;
    p.anker[4] = -6;
    p.anker[5] = 0;
    p.anker[2] = -640;
    p.anker[0] = 80;
}

float StackHeight(int index) {
    const TTableGameValues& t = cg.gs.table;
    const TTableHooks& game = Game();
    double f = game.Layout.StockCardStep ? game.Layout.StockCardStep() : 2;
    if (game.Layout.DealerTable) {
        if (t.blackjackDecks == 3)
            f = cg.gs.seventeenFourFlag ? 1.8 : 1.4;
        if (t.blackjackDecks == 2)
            f = 1.8;
    }
    return static_cast<float>(f * index);
}

void SetupTableLayout(bool fresh) {
    const int gt = cg.gameType;
    const bool dealer = Game().Layout.DealerTable;
    if (dealer)
        fresh = false;
    const bool top = IsTopView();
    const bool side = IsSideView();

    if (!dealer)
        LayScenePiles(top);
    LayLoosePiles();
    for (int seat = 1; seat <= SeatCount; ++seat) {
        TSpieler& p = spi(seat);
        p.nummer = seat;
        CardTargetPos(p, false, static_cast<float>(p.anzahl));
        spi(-seat) = p;
    }
    LayStock(fresh);
    LayPileFifteen(fresh);
    LayPileFourteen(fresh);
    LayMiddle(fresh, side);
    LayPileSixteen(fresh);
    LayDiscard(fresh, top, side);
    LayTrickPiles();

    if (gt < kGameTypes) {
        const TTableHooks& h = TableHooks(gt);
        if (h.TableLayout)
            h.TableLayout();
    }
    const TTableServices& sv = TableServices();
    if (cg.gs.tutorial && cg.gs.phase == 9 && sv.TutorialPlaceCards)
        sv.TutorialPlaceCards();

    ApplyView(top, side);
    for (int n = 11; n <= 13; ++n)
        AdjustPileAnchor(spi(n));
    if (Game().Layout.LayoutFinish)
        Game().Layout.LayoutFinish();
}

void GetSeatAnchor(int seat, float anchor[6]) {
    const TTableHooks& game = Game();
    const bool top = IsTopView();
    if (game.Layout.SeatPlateAnchor) {
        game.Layout.SeatPlateAnchor(seat, anchor);
        return;
    }
    // The name plate follows where the hand would lie shifted along the arc.
    auto copy = std::make_unique<TSpieler>(spi(seat));
    CardTargetPos(*copy, true, static_cast<float>(copy->anzahl));
    std::copy(copy->anker, copy->anker + 6, anchor);
    anchor[aX] -= 120;
    if (top) {
        anchor[aSecond] = (anchor[aSecond] - 180) * 0.5f;
        anchor[aFirst] -= 10;
        const bool wide = IsWideAspect();
        const int slot = SeatScreenSlot(seat);
        if (slot == 2) {
            anchor[aX] += 180;
            anchor[aSecond] -= 25;
            anchor[aFirst] -= 10;
            if (wide)
                anchor[aX] -= 110;
        } else if (slot == 6) {
            anchor[aX] -= 180;
            anchor[aSecond] += 30;
            anchor[aFirst] -= 10;
            if (wide)
                anchor[aX] += 110;
        }
        if (slot == 3)
            anchor[aX] -= 100;
        if (slot == 5)
            anchor[aX] += 100;
        if (slot == 3 || slot == 5)
            anchor[aZ] -= 100;
    } else {
        anchor[aSecond] = (anchor[aSecond] - 180) * 0.5f;
    }
    if (game.Layout.SeatPlateTouch)
        game.Layout.SeatPlateTouch(seat, anchor);
}

// The player's card in the trick lies no nearer the player than kOwnTrickReach (table units, the
// card's nearest corner): the player's name plate stands just beyond, and a card turned at random
// reaches further towards it the nearer its turn comes to the card's diagonal. So the card moves
// back by what its turned outline reaches past that line; a card that stays inside keeps its place.
namespace {
constexpr double kOwnTrickReach = 195;
void KeepOwnTrickCardOffThePlate(TPlacement& p) {
    const double turn = p.rot[2] * kPi / 180;
    const double scale = cg.gs.cardScale > 0 ? cg.gs.cardScale : 1.0;
    // The card as the table draws it: its width and height at 0.99 and 0.87 of the scene's card.
    const double halfWidth = SceneEnv.cardWidth * 0.99 / 2 * scale;
    const double halfHeight = SceneEnv.cardHeight * 0.87 / 2 * scale;
    const double reach = p.pos[1] + halfWidth * std::fabs(std::sin(turn)) + halfHeight * std::fabs(std::cos(turn));
    if (reach > kOwnTrickReach)
        p.pos[1] -= static_cast<float>(reach - kOwnTrickReach);
}

// While the player is asked before its first card in Jass (the Weis, the game's choice), the
// answers stand in a row between the trick and the player's name plate: the cards the other seats
// played lie with their nearest corner no nearer the player than kOthersTrickReach (in the measure
// of pos[1]), or move back by what they reach past it.
constexpr double kOthersTrickReach = -110;
// A card lying in the middle turns about a point beyond its centre (0.65 of its height, as the
// table draws it), so a card turned far swings towards the player as well as sideways: its nearest
// corner, in the measure of pos[1].
double MiddleCardReach(const TPlacement& p) {
    const double scale = cg.gs.cardScale > 0 ? cg.gs.cardScale : 1.0;
    const double width = SceneEnv.cardWidth * 0.99 * scale;
    const double height = SceneEnv.cardHeight * 0.87 * scale;
    const double pivot = 0.65 * height;
    const double turn = p.rot[2] * kPi / 180;
    // The card spans pivot - height / 2 to pivot + height / 2 beyond the point it turns about.
    const double across = std::min((pivot - height / 2) * std::cos(turn), (pivot + height / 2) * std::cos(turn));
    return p.pos[1] + height / 2 - pivot + width / 2 * std::fabs(std::sin(turn)) - across;
}
void KeepOthersTrickCardOffTheAnswers(TPlacement& p) {
    const double reach = MiddleCardReach(p);
    if (reach > kOthersTrickReach)
        p.pos[1] -= static_cast<float>(reach - kOthersTrickReach);
}
}  // namespace

void TrickCardPlacement(int seat, int count, TPlacement& p) {
    p = spi(12).slot(1);
    const double c = seat == 1 ? 1.02 : (0.5 - seat) * kPi / 2 - 0.18;
    const double d = c * kPi;
    p.pos[0] = static_cast<float>(12 * std::sin(d) + RandomReal() * 40 - 20);
    p.pos[1] = static_cast<float>(-12 * std::cos(d) + RandomReal() * 40 + 20);
    const TTableHooks& game = Game();
    if (!KeepsMiddleHeight())
        p.pos[2] = static_cast<float>(-10 * seat - 120);
    p.rot[0] = 0;
    p.rot[1] = 0;
    double h = RandomReal() * 100 + (180 - 180 * c) + 110;
    if (count > 1)
        h -= 360.0 * count;
    p.rot[2] = static_cast<float>(h);
    p.kipp = Random(2) ? 1 : 0;
    p.schraeg = Random01();
    p.biegung = Random01();

    if (game.Layout.TrickBySeat) {
        p.pos[2] = static_cast<float>(0.5 * cg.gs.table.trickCounter - 97);
        if (seat >= 1 && seat <= 4) {
            p.pos[0] += game.Layout.TrickSeatOffsets[2 * (seat - 1)];
            p.pos[1] += game.Layout.TrickSeatOffsets[2 * (seat - 1) + 1];
        }
        double t = RandomReal() * 90 + (135 - 180 * c) + 110;
        if (count > 1)
            t -= 360.0 * count;
        p.rot[2] = static_cast<float>(t);
        p.schraeg = 0;
        p.biegung = 0;
    }
    if (game.Layout.MiddleSpread != 1.0f || game.Layout.MiddleTurn != 1.0f) {
        p.pos[0] *= game.Layout.MiddleSpread;
        p.pos[1] *= game.Layout.MiddleSpread;
        p.rot[2] *= game.Layout.MiddleTurn;
    }
    if (game.TrickPlacement)
        game.TrickPlacement(seat, count, p);
    if (seat == 1 && game.Layout.OwnTrickOffPlate)
        KeepOwnTrickCardOffThePlate(p);
    else if (game.Layout.TrickOffAnswers)
        KeepOthersTrickCardOffTheAnswers(p);
    if (game.Layout.TrickCardTouch)
        game.Layout.TrickCardTouch(seat, p);
}

void PlaceTrickCardsAgain(int pile, const THand& trick, float zStep) {
    TSpieler& middle = TablePile(pile);
    for (int i = 1; i <= middle.anzahl && i <= kPileSlots; ++i) {
        TCardSlot& slot = middle.slot(i);
        const int seat = i <= trick.anz ? trick.k(i).hi : 0;
        if (seat >= 1 && seat <= kMaxSeats)
            TrickCardPlacement(seat, seat, slot);
        slot.pos[2] = zStep * static_cast<float>(i) - 97;
    }
}

// How far Blackjack lifts the far edge of the player's own hidden card (degrees).
constexpr float kOwnHiddenCardLift = 12.0f;

void PositionPileCards(int pile, int first, int count, int mode, int kind, int /*unused*/) {
    const int gt = cg.gameType;
    const TTableHooks& hooks = TableHooks(gt < kGameTypes ? gt : 0);
    auto faceUp = [&hooks](int p, int j) { return hooks.CardFaceUp ? hooks.CardFaceUp(p, j) : true; };
    for (int j = first; j <= first + count - 1; ++j) {
        if (hooks.Layout.PileCardPlace) {
            hooks.Layout.PileCardPlace(pile, j, kind);
            continue;
        }
        if (!hooks.Layout.DealerTable || pile < 1 || pile > SeatCount)
            continue;
        if (kind == 6) {
            TCardSlot& s = spi(-pile).slot(j);
            const TSpieler& src = spi(pile);
            static_cast<TPlacement&>(s) = src.slot(j);
            if (faceUp(pile, j)) {
                if (pile == 1) {
                    s.pos[2] += 250;
                } else {
                    s.rot[0] += 30;
                    s.rot[2] += 30;
                    s.pos[2] += 120;
                    s.pos[1] += 400;
                }
                s.kipp = 0;
                s.biegung = 1.5f;
            } else {
                if (cg.gs.seventeenFourFlag) {
                    const TCardSlot& mirror = src.slot(src.anzahl + 1 - j);
                    std::copy(mirror.pos, mirror.pos + 3, s.pos);
                }
                s.rot[1] += 180;
                s.pos[2] += 120;
                s.kipp = 0;
            }
            continue;
        }
        TPlacement p = spi(pile).slot(j);
        if (mode == 1) {
            p.rot[0] = p.rot[1] = p.rot[2] = 0;
            p.pos[0] = static_cast<float>(180 * j - 500);
            p.pos[1] = 150;
            p.pos[2] = -97;
            p.kipp = 0;
            p.schraeg = 0;
            p.biegung = 0;
        } else if (mode == 2 || mode == 3) {
            p.kipp = 0;
            p.schraeg = 0;
            p.biegung = 0;
            p.rot[1] = 0;
            if (pile == 1) {
                p.rot[0] = first >= 3 ? -1.3f : -1.0f;
                p.rot[2] = 0;
                p.pos[0] = static_cast<float>((RandomReal() - 0.5) * 30 - 160 + 210);
                p.pos[1] = static_cast<float>(110 - 60 * j + (first == 1 ? 20 : 0) + 100);
                p.pos[2] = static_cast<float>(4.5 + (first >= 3 ? 1.2 * j : 0));
            } else {
                p.rot[0] = first == 1 ? 0.0f : 2.0f;
                p.rot[2] = 0;
                p.pos[0] = static_cast<float>((RandomReal() - 0.5) * 30);
                p.pos[1] = static_cast<float>(60 * j + 60);
                p.pos[2] = static_cast<float>(0.3 * j + 1);
                const int side = hooks.SeatSide ? hooks.SeatSide(pile) : 0;
                if (hooks.SeatToAct && hooks.SeatToAct() == pile) {
                    p.pos[0] = static_cast<float>(50 * j - 30);
                    p.pos[1] = 0;
                } else if (side == 0 || side == 1) {
                    p.pos[0] -= 200;
                    p.pos[1] -= 85;
                } else {
                    p.pos[0] -= 240;
                    p.pos[1] -= 145;
                }
            }
            // Seat 1's card hidden from the other seats still shows its face to the player whose
            // card it is, lifted at its far edge as a card looked at under the hand.
            const bool ownHidden = mode == 2 && pile == 1;
            p.rot[1] = mode == 2 && !ownHidden ? -180.0f : 0.0f;
            if (ownHidden)
                p.rot[0] += kOwnHiddenCardLift;
        } else {
            continue;
        }
        static_cast<TPlacement&>(spi(pile).slot(j)) = p;
        static_cast<TPlacement&>(spi(-pile).slot(j)) = p;
    }
}
