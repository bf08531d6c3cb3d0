// What the games tell the card flights, the new round, the moves and the random move: two records
// per game type beside its table hooks and entries, filled in the game's Register() and emptied with
// the other slots by ClearGameSlots(). An unset member answers as a game without a rule of its own
// (the answer in brackets).
#ifndef ZZ_CORE_MOVESLOTS_H
#define ZZ_CORE_MOVESLOTS_H

#include <functional>

#include "core/controller.h"

// What the card flights and the table's moves ask of the game (glu_move, glu_anim).
struct TFlightHooks {
    // Cards are placed on the target pile before they fly there (false).
    bool PlacesCardsBeforeFlight = false;
    // The cards dealt to the middle (pile 12) land on its fixed places (false).
    bool BoardKeepsPlaces = false;
    // Drawn cards go after the held ones, which stay where they lie (false: sorted in).
    bool AppendsDrawnCards = false;
    // The seat layout lays out a hand cards are drawn into, so its twin is not laid (false).
    bool SeatLaysDrawnHand = false;
    // A drawn card's new place shows no card until it lands (false).
    bool DrawnCardBlank = false;
    // Cards drawn from the stock keep the stock's order (false: sorted among themselves).
    bool KeepsStockOrder = false;
    // Seat 1's hand with drawn cards sorts by the plain order (false: the game's order).
    bool SortsHandPlain = false;
    // The deck has no rank above 8: a card drawn with a higher one is logged (false).
    bool RanksUpToEight = false;
    // Cards played to the middle form tricks: placed by the seat, a hidden hand plays a random
    // card (false); a trick card lies at the depth of the trick's count (false).
    bool PlaysTricks = false;
    bool TrickDepthByCount = false;
    // Cards played to the middle or pile 16 are placed by the seat at the middle's depth (false).
    bool PlacesMiddleCards = false;
    // Laying out: the selection is laid (false), wild cards first (false), added to the middle
    // without a group (false), from the middle's first place without a group (false); laying off
    // fits the cards in at the clicked card's position (false).
    bool LaysSelection = false;
    bool LaysWildFirst = false;
    bool LaysOntoMiddle = false;
    bool LaysWithoutGroup = false;
    bool LaysOffAtPosition = false;
    // Whether a landing sounds, asked of a landing the common rule lets sound (true).
    std::function<bool(int from, int to, int toIndex)> LandingSound;
    // A factor on a flight's speed (1).
    std::function<float(int from, int to)> FlightTempoFactor;
    // How far a shuffled card swings out of the stack (220).
    double ShuffleSwing = 220;
    // The seats' won-card piles (15 on) step with the seat piles (false).
    bool SeatTrickPilesStep = false;
    // The piles stepped from 11 on end at the seat count plus this (0: at the table's pile count + 10).
    int StepPilesAfterSeats = 0;
    // How high a card of seat 1's hand other than the chosen one is lifted (40).
    double OtherCardLift = 40;
    // How far a lifted card of a hand wobbles, by the number of cards in its pile (2).
    std::function<double(int count)> LiftWobble;
    // A lifted card of the stock or the middle wobbles about the other axis (false).
    bool UpwardWobbleAcross = false;
    // The high arc is a flat one (false).
    bool FlatHighArc = false;
    // The ways of single flights (false for each): the flights out of seat 1 take the long way; a
    // style-7 flight to the stock turns over; the flights to and from the seats' trick piles take the
    // high arc; a flight of style 3 takes the plain high arc at once, or ends with the high arc.
    bool HandFlightsLong = false;
    bool StockFlightsTurn = false;
    bool TrickPileFlightsHigh = false;
    bool Style3Plain = false;
    bool Style3High = false;
    // The side cards (piles 2, 3 and 12) fly their own ways and turn on the way to the stock (false).
    bool SideCardFlights = false;
    // The round's late exchange runs: the flights from pile 16 and the seat's go straight (false).
    std::function<bool()> LateExchange;
    // In the side view the middle's lifted cards rise sideways and its flights run faster (false).
    bool SideViewMiddle = false;
    // The high arc: low off the stock (false), stepped (false), higher to a pile's second place (false);
    // while no question waits, the game's own way (false).
    bool LowArcOffStock = false;
    bool SteppedHighArc = false;
    bool HighArcToSecondPlace = false;
    bool OwnHighArcPath = false;
    // The low flights (false for each): from pile 16 the common way; a dip in the last third; from
    // the stock in phase 4 a swing out; to a fourth place a swing in; seat 1's card to the stock
    // turns and dips. A turning flight (17) lifts flat.
    bool Pile16CommonWay = false;
    bool LowFlightDips = false;
    bool StockSwingInPhase4 = false;
    bool FourthPlaceSwingsIn = false;
    bool HandToStockTurns = false;
    bool TurnFlightsLift = false;
    // Rearranging the melds paces a waiting flight by the moving card's speed (false).
    bool RearrangePacesFlights = false;
    // The landings (false for each): a card a seat plays to the middle lands as the card the game
    // played; every landing counts a card off its source (not only the stock's); a card landing in
    // seat 1's hand shows on the panel, playable or not; a landing on a pile's twin settles in the pile
    // like a card laid in.
    bool LandsPlayedCard = false;
    bool LandingCountsDown = false;
    bool PanelShowsLandedCard = false;
    bool TwinLandingSettles = false;
    // The meld container tracks the middle's cards (false); the card taken from the discard pile keeps
    // its index as the hand is rearranged (false).
    std::function<bool()> MeldCardsTracked;
    std::function<bool()> TakenDiscardFollows;
};

// What the new round, the moves and the random move ask of the game (newround, cgmove, randommove).
struct TMoveEntries {
    // The type number of the variant the game plays in the state's flags (Gin Rummy while Rommé
    // plays with its flag; the game's own type).
    std::function<int(const TGameState& gs)> VariantType;
    // The variant has a player-name field of its own in its options (false), and help of its own
    // while it runs (false).
    bool VariantOwnsPlayerName = false;
    bool VariantOwnsHelp = false;
    // Puts the names the game goes by now into the name tables at a new game (the fixed ones).
    std::function<void(TGameNameTables& names)> CurrentNames;
    // The dealer's cards are placed at a new game (false).
    bool PositionsDealerCards = false;
    // The table's list shows its first six rows only (false: all 54).
    bool SixRowTableList = false;
    // Fills the widths (row 0) and x positions (row 1) of a row of four answers and answers true
    // (false: the common ones).
    std::function<bool(int (&geometry)[2][4])> FourAnswerGeometry;
    // The answer code whose running move timer covers the whole turn in a network game (0: none).
    int WholeTurnTimerCode = 0;
    // The local player's selection is sent with the move that lays it (false).
    bool SendsSelectionWithLay = false;
    // A card is played from another seat's hand: the move names that seat (false: 0, the own hand).
    bool PlaysFromOtherSeat = false;
    // The random move: a timed-out take ends the player's drag (false); a question is always
    // answered, not half the time (false); the answer codes whose time-out takes the first answer
    // (none: the last); in a network game a take ends the drag and takes the stock (false).
    bool TimeoutEndsTake = false;
    bool AlwaysAnswers = false;
    const char* TimeoutFirstAnswerCodes = nullptr;
    bool NetTakeFromStock = false;
    // The game's own random move before the common ones; true when it moved (false).
    std::function<bool()> RandomOwnMove;
};

// The records of a game type (0..kGameTypes-1) and of the game being played (an empty one for no
// valid game type).
TFlightHooks& FlightHooks(int gameType);
const TFlightHooks& CurrentFlightHooks();
TMoveEntries& MoveEntries(int gameType);
const TMoveEntries& CurrentMoveEntries();
// Empties every game type's two records.
void ClearMoveSlots();

#endif
