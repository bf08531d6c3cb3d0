// The shell's side of the help: the hint panel's size rule, the term filter that adapts texts to
// the game and the card pictures, and the layout of a help chapter into lines.
#ifndef ZZ_SHELL_HELP_H
#define ZZ_SHELL_HELP_H

#include <functional>
#include <string>
#include <vector>

// Lines a hint counts for the panel's height (a line holds `perLine` characters, a carriage return
// ends one early).
int HintLineCount(const std::string& text, int perLine = 62);
// The hint panel's height for a line count.
int HintPanelHeight(int lines);

// The weight of a seat's name, label or turn marker, of the player's hand and of a control the
// player answers with, among the boxes the hint keeps free: the panel covers none of them wherever a
// place over cards only is left.
constexpr double kHintNameWeight = 25;

// A box on the screen in pixels, y downwards.
struct THintBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double weight = 1;  // what covering it costs a pixel, for a box to keep free
};
// Where the hint panel goes: where it was made unless it covers `avoid`; else the first of the
// places just below `avoid`, right of it and left of it that lies in the w x h window and covers
// no box of `keepFree`. When none does it stays where it was made.
THintBox PlaceHintBox(const THintBox& panel, const THintBox& avoid, const std::vector<THintBox>& keepFree, double w,
                      double h);

// Where the hint panel goes, one rule for every table: of the panel's sizes (`sizes`, widest first,
// each a box at the place the panel is made) and the places on a grid of `step` pixels over the
// w x h window, the one that covers the least of the names and controls (`keepFree` boxes of weight
// kHintNameWeight and more: the area covered times the weight), then of the other full ones (weight
// 1 and more), then of the light ones, then the widest size, then the
// place nearest to where that size is made. `chosen` gets the size's index.
THintBox ChooseHintBox(const std::vector<THintBox>& sizes, const std::vector<THintBox>& keepFree, double w, double h,
                       double step, int& chosen);

// Game terms replaced by game type, card-picture option (2: German suit and court names) and the
// poker terms option.
std::string FilterTerms(const std::string& text, int gameType, int cardPicture, bool germanPokerTerms);

// A hint without the sentences that quote an answer not among `offered` (the captions of the
// question's buttons as the prompt holds them, a leading "!" and blanks ignored): a hint names only
// the buttons the player is shown. Only for hints whose every quoted term is an answer's caption.
std::string KeepOfferedAnswers(const std::string& text, const std::vector<std::string>& offered);

// A chapter's text broken into lines: at blanks so that a line stays narrower than `room` as
// `width` measures it, and at every carriage return. Each line starts with one blank.
std::vector<std::string> BreakHelpLines(const std::string& text, float room,
                                        const std::function<float(const std::string&)>& width);

// Where `search` first stands in the lines (letter case ignored; a hit may run over a line end):
// the line, and for each line from it a mask of '#' under the hit's characters. False when it
// does not stand there.
bool MarkSearchHit(const std::vector<std::string>& lines, const std::string& search, int& firstLine,
                   std::vector<std::string>& masks);

#endif
