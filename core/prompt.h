// The question store of the prompt: answers with their codes, and the operations the prompt
// rows use to fill it.
#ifndef ZZ_CORE_PROMPT_H
#define ZZ_CORE_PROMPT_H

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// The most characters an answer's caption keeps.
constexpr size_t kCaptionLength = 80;

// Eight captions and eight codes; the first empty caption ends the list. Clears the heading and
// opens the question.
void SetQuestion(const std::string (&captions)[8], const int (&codes)[8]);
// Shorter lists for the rows: the remaining answers are empty.
void SetQuestion(std::initializer_list<std::pair<std::string, int>> answers);
// The doubling question of Skat and Schafkopf at `level` (1 Kontra, 2 Re, 3 Sup, 4 Hirsch): the
// answer is the level to double, or -1 not to.
void SetDoublingQuestion(int level);
// Removes answer i (1..count); the later answers move up one place.
void RemoveAnswer(int i);
// Whether the question holds an answer with this code.
bool AnswerOffered(int code);
// The answer (1..8) of the open question that carries `code`; 0 when it offers none.
int AnswerWithCode(int code);
// "!" followed by the text of a fragment: the captions of the prompt rows.
std::string PromptCaption(const std::string& key);

#endif
