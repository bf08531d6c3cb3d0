// What playshot's human seat does in Blackjack and Siebzehn und Vier at its prompt, kept apart from
// playshot's other games (whose units share some of Blackjack's names).
#ifndef ZZ_TOOLS_PLAYSHOT_BLACKJACK_H
#define ZZ_TOOLS_PLAYSHOT_BLACKJACK_H

// Whether the open prompt asks for the bet; its answer's code.
bool BlackjackBetAsked();
int BlackjackBetAnswer();
// The answer to card, no card or double: double 10 and 11 where doubling is offered, draw below 17,
// stand on the rest.
int BlackjackPlayAnswer(bool doubleOffered);
// The code of the double answer.
int BlackjackDoubleCode();

#endif
