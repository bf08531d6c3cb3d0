// The question store of the prompt: answers with their codes, and the operations the prompt
// rows use to fill it.
#ifndef ZZ_CORE_PROMPT_H
#define ZZ_CORE_PROMPT_H

#include <initializer_list>
#include <string>
#include <utility>

// Eight captions and eight codes; the first empty caption ends the list. Clears the heading and
// opens the question.
void SetQuestion(const std::string (&captions)[8], const int (&codes)[8]);
// Shorter lists for the rows: the remaining answers are empty.
void SetQuestion(std::initializer_list<std::pair<std::string, int>> answers);
// Removes answer i (1..count); the later answers move up one place.
void RemoveAnswer(int i);
// "!" followed by the text of a fragment: the captions of the prompt rows.
std::string PromptCaption(const std::string& key);

#endif
