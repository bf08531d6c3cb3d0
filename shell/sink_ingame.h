// The in-game question dialog's answer buttons.
#ifndef ZZ_SHELL_SINK_INGAME_H
#define ZZ_SHELL_SINK_INGAME_H

// The answer (1..8) an element of the question dialog stands for; 0 for any other element.
int QuestionAnswerNumber(int element);
// One of the question dialog's four bet controls.
bool IsBetControl(int element);

#endif
