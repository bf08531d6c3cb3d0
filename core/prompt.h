// The question store of the prompt: answers with their codes, and the operations the prompt
// rows use to fill it.
#ifndef ZZ_CORE_PROMPT_H
#define ZZ_CORE_PROMPT_H

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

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
// What the filtered questions ask of the game being played: Schafkopf's game choice (92) and its
// called suit (91). Unset entries filter nothing.
struct TQuestionFilterHooks {
    // Question 92: the options and the cards of the seat on turn allow the game of this answer code.
    std::function<bool(int code)> GameOffered;
    // The bidding rank of the game of an answer code, played Tout or not.
    std::function<int(int code, bool tout)> GameRank;
    // The rank of the game announced so far in this deal; negative while none is.
    std::function<int()> AnnouncedRank;
    std::function<bool()> ToutAllowed;
    // Question 91: the seat on turn may name this suit.
    std::function<bool(int suit)> SuitOffered;
    // A game choice by direction: the options allow the direction of this answer code (15 from
    // the top, 16 from the bottom, 17 alternating).
    std::function<bool(int code)> DirectionOffered;
};
TQuestionFilterHooks& QuestionFilterHooks();
// As SetQuestion, then the answers of question `code` that the game does not offer are removed.
// At 92, once a game is announced, the answers from the last back to the second that would not
// outbid it are offered Tout where that outbids it, else dropped; the first answer stays.
void SetQuestionFiltered(int code, const std::string (&captions)[8], const int (&codes)[8]);
// As SetQuestion, then the answers Obenabe (15), Undenufe (16) and Slalom (17) that Jass's
// options switch off are removed.
void SetJassQuestion(const std::string (&captions)[8], const int (&codes)[8]);
// "!" followed by the text of a fragment: the captions of the prompt rows.
std::string PromptCaption(const std::string& key);

#endif
