// The shared default computer player: a random legal answer to whatever the prompt expects.
#ifndef ZZ_CORE_RANDOMMOVE_H
#define ZZ_CORE_RANDOMMOVE_H

// One move for the seat on turn through SubmitMove. timeout: it plays for the local player
// whose move time ran out (the last answer, the first selectable card).
void RandomAIMove(bool timeout);

// The three cards the random move passes in Hearts (numbered 1..3 in hi).
struct THand;
THand& HeartsPassSet();

#endif
