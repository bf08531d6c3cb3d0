// The help dialog "Hilfe", the in-game hint panel "#helppanel" and the term filter.
#include "shell/help.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/help.h"
#include "core/slotof.h"
#include "framework/qlxelements.h"
#include "framework/qlxgui.h"
#include "games/casino/chips.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/services.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

namespace {

// A hint with nothing to read: no text, the chapter's "0", or only blanks and line breaks.
bool HintIsEmpty(const std::string& text) {
    return text == "0" || text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Every occurrence of `from` becomes `to`; a plural "n" right after it goes too.
void ReplaceTerm(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    size_t i = 0;
    while ((i = text.find(from, i)) != std::string::npos) {
        size_t length = from.size();
        if (i + length < text.size() && text[i + length] == 'n')
            ++length;
        text.replace(i, length, to);
        i += to.size();
    }
}

// A caption or a quoted term as compared: without the "!" that marks a caption as plain text,
// without blanks around it, in lower case.
std::string AnswerKey(const std::string& caption) {
    size_t a = 0, b = caption.size();
    while (a < b && (caption[a] == '!' || caption[a] == ' '))
        ++a;
    while (b > a && caption[b - 1] == ' ')
        --b;
    std::string key = caption.substr(a, b - a);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

std::string KeepOfferedAnswers(const std::string& text, const std::vector<std::string>& offered) {
    std::vector<std::string> keys;
    for (const std::string& caption : offered)
        keys.push_back(AnswerKey(caption));
    auto isOffered = [&](const std::string& quoted) {
        return std::find(keys.begin(), keys.end(), AnswerKey(quoted)) != keys.end();
    };
    std::string kept;
    size_t from = 0;
    while (from < text.size()) {
        // One sentence: up to a full stop, "!" or "?" outside quotes that a blank, a line break
        // or the text's end follows, with the blanks after it.
        bool quoted = false;
        size_t end = from;
        for (; end < text.size(); ++end) {
            const char c = text[end];
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (c == '.' || c == '!' || c == '?') &&
                     (end + 1 == text.size() || text[end + 1] == ' ' || text[end + 1] == '\r' || text[end + 1] == '\n'))
                break;
        }
        end = std::min(end + 1, text.size());
        while (end < text.size() && text[end] == ' ')
            ++end;
        const std::string sentence = text.substr(from, end - from);
        bool keep = true;
        for (size_t q = sentence.find('"'); q != std::string::npos && keep;) {
            const size_t close = sentence.find('"', q + 1);
            if (close == std::string::npos)
                break;
            keep = isOffered(sentence.substr(q + 1, close - q - 1));
            q = sentence.find('"', close + 1);
        }
        if (keep)
            kept += sentence;
        from = end;
    }
    while (!kept.empty() && kept.back() == ' ')
        kept.pop_back();
    return kept;
}

int HintLineCount(const std::string& text, int perLine) {
    perLine = std::max(perLine, 8);
    std::string rest = text;
    int lines = 0;
    for (size_t cr = rest.find('\r'); cr != std::string::npos; cr = rest.find('\r')) {
        lines += 1 + static_cast<int>(cr + 1) / (perLine + 8);
        rest.erase(0, cr + 1);
    }
    return lines + static_cast<int>(rest.size()) / perLine;
}

int HintPanelHeight(int lines) {
    static const int kHeights[] = {77, 100, 130, 160, 190, 220, 250, 290, 330, 370};
    if (lines >= 10)
        return 410;
    return kHeights[std::max(0, lines)];
}

namespace {
bool Covers(const THintBox& a, const THintBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
}  // namespace

THintBox PlaceHintBox(const THintBox& panel, const THintBox& avoid, const std::vector<THintBox>& keepFree, double w,
                      double h) {
    if (!Covers(panel, avoid))
        return panel;
    const double gap = 6, pw = panel.x1 - panel.x0, ph = panel.y1 - panel.y0;
    const THintBox places[] = {
        {panel.x0, avoid.y1 + gap, panel.x1, avoid.y1 + gap + ph},
        {avoid.x1 + gap, panel.y0, avoid.x1 + gap + pw, panel.y1},
        {avoid.x0 - gap - pw, panel.y0, avoid.x0 - gap, panel.y1},
    };
    for (const THintBox& p : places) {
        if (p.x0 < 0 || p.y0 < 0 || p.x1 > w || p.y1 > h)
            continue;
        if (std::none_of(keepFree.begin(), keepFree.end(), [&p](const THintBox& k) { return Covers(p, k); }))
            return p;
    }
    return panel;
}

namespace {
double OverlapArea(const THintBox& a, const THintBox& b) {
    const double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    return w > 0 && h > 0 ? w * h : 0;
}

// What a box covers of the boxes to keep free, apart for the names and controls (weight
// kHintNameWeight and more), the other full ones (weight 1 and more) and the light ones: a place
// over cards only is better than any over a name, one over light boxes only better than any over a
// card. Weighed in one sum, a sliver of a name on a full table cost less than a panel over cards
// and the panel was laid over the far seats' names.
struct THintCover {
    double names = 0, full = 0, light = 0;
};
THintCover CoverOf(const THintBox& p, const std::vector<THintBox>& keepFree) {
    THintCover c;
    for (const THintBox& k : keepFree)
        (k.weight >= kHintNameWeight ? c.names : k.weight >= 1 ? c.full : c.light) += OverlapArea(p, k) * k.weight;
    return c;
}
// Less of the names, then of the full boxes, then of the light ones (half a pixel is no difference).
bool LessCovered(const THintCover& a, const THintCover& b) {
    if (a.names < b.names - 0.5)
        return true;
    if (a.names > b.names + 0.5)
        return false;
    return a.full < b.full - 0.5 || (a.full <= b.full + 0.5 && a.light < b.light - 0.5);
}
bool SameCover(const THintCover& a, const THintCover& b) { return !LessCovered(a, b) && !LessCovered(b, a); }
}  // namespace

THintBox ChooseHintBox(const std::vector<THintBox>& sizes, const std::vector<THintBox>& keepFree, double w, double h,
                       double step, int& chosen) {
    chosen = -1;
    THintBox best{};
    THintCover bestCovered;
    double bestDistance = 0;
    step = std::max(step, 1.0);
    for (size_t n = 0; n < sizes.size(); ++n) {
        const THintBox& made = sizes[n];
        const double pw = made.x1 - made.x0, ph = made.y1 - made.y0;
        if (pw > w || ph > h)
            continue;
        // The places: the grid, the window's far edges and the place the panel is made.
        std::vector<double> xs, ys;
        for (double x = 0; x + pw <= w; x += step)
            xs.push_back(x);
        xs.push_back(w - pw);
        if (made.x0 >= 0 && made.x1 <= w)
            xs.push_back(made.x0);
        for (double y = 0; y + ph <= h; y += step)
            ys.push_back(y);
        ys.push_back(h - ph);
        // Flush below or above each thing to keep free: a gap narrower than the grid's step between
        // two rows of things is found too.
        // Flush beside them as well: the gap between the trick and a score board may be a few
        // pixels wider than the panel, narrower than the grid's step leaves room for.
        for (const THintBox& k : keepFree) {
            for (double y : {k.y1, k.y0 - ph})
                if (y >= 0 && y + ph <= h)
                    ys.push_back(y);
            for (double x : {k.x1, k.x0 - pw})
                if (x >= 0 && x + pw <= w)
                    xs.push_back(x);
        }
        if (made.y0 >= 0 && made.y1 <= h)
            ys.push_back(made.y0);
        for (std::vector<double>* v : {&xs, &ys}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        std::vector<THintBox> row;
        for (double y : ys) {
            // Only the boxes the row's height meets can be covered anywhere along it: the others add
            // nothing to any place's cover, so the sums are the same without them.
            row.clear();
            for (const THintBox& k : keepFree)
                if (std::min(y + ph, k.y1) - std::max(y, k.y0) > 0)
                    row.push_back(k);
            for (double x : xs) {
                const THintBox p{x, y, x + pw, y + ph};
                const THintCover covered = CoverOf(p, row);
                const double distance = std::hypot(x - made.x0, y - made.y0);
                // Less covered wins; at the same cover the wider size (earlier in the list), then
                // the nearer place.
                const bool better = chosen < 0 || LessCovered(covered, bestCovered) ||
                                    (SameCover(covered, bestCovered) && static_cast<int>(n) == chosen &&
                                     distance < bestDistance);
                if (better) {
                    best = p;
                    bestCovered = covered;
                    bestDistance = distance;
                    chosen = static_cast<int>(n);
                }
            }
        }
    }
    return best;
}

std::string FilterTerms(const std::string& textArgument, int gameType, int cardPicture, bool germanPokerTerms) {
    std::string text = textArgument;
    const TGameEntries& game = SlotOrEmpty<TGameEntries, GameEntries>(gameType);
    if (game.HintTerms)
        for (const auto& [from, to] : game.HintTerms(germanPokerTerms))
            ReplaceTerm(text, from, to);
    // The German picture set's suits and courts.
    if (!game.KeepsCardNames && cardPicture == 2) {
        using plat::W1252;
        static const char* const kCourt[][2] = {
            {"Kreuz", "Eichel"}, {"Pik", "Grün"}, {"Karo", "Schellen"}, {"Bube", "Unter"}, {"Dame", "Ober"}};
        for (const auto& p : kCourt)
            ReplaceTerm(text, W1252(p[0]), W1252(p[1]));
    }
    return text;
}

std::vector<std::string> BreakHelpLines(const std::string& textArgument, float room,
                                        const std::function<float(const std::string&)>& width) {
    std::string text = textArgument;
    if (!text.empty() && text[0] == '\r')
        text.erase(0, 1);
    if (!text.empty() && text[0] == '\n')
        text.erase(0, 1);
    std::vector<std::string> lines;
    // Paragraphs end at carriage returns; the line feeds after them are layout of the file.
    size_t from = 0;
    for (;;) {
        const size_t cr = text.find('\r', from);
        std::string paragraph = text.substr(from, cr == std::string::npos ? std::string::npos : cr - from);
        paragraph.erase(std::remove(paragraph.begin(), paragraph.end(), '\n'), paragraph.end());
        std::string line;
        size_t i = 0;
        while (i <= paragraph.size()) {
            const size_t blank = paragraph.find(' ', i);
            const std::string word = paragraph.substr(i, blank == std::string::npos ? std::string::npos : blank - i);
            const std::string tried = line.empty() ? word : line + " " + word;
            if (!line.empty() && width(tried) >= room) {
                lines.push_back(" " + line);
                line = word;
            } else {
                line = tried;
            }
            if (blank == std::string::npos)
                break;
            i = blank + 1;
        }
        lines.push_back(" " + line);
        if (cr == std::string::npos)
            break;
        from = cr + 1;
    }
    // Blank lines at the end are the file's line break before the next chapter.
    while (lines.size() > 1 && lines.back() == " ")
        lines.pop_back();
    return lines;
}

bool MarkSearchHit(const std::vector<std::string>& lines, const std::string& search, int& firstLine,
                   std::vector<std::string>& masks) {
    masks.assign(lines.size(), std::string());
    if (search.empty())
        return false;
    // The lines joined as they read: each line's own text (its leading blank left out), one blank
    // between two lines.
    std::string joined;
    std::vector<size_t> start;
    for (const std::string& l : lines) {
        if (!joined.empty())
            joined += ' ';
        start.push_back(joined.size());
        joined += l.size() > 1 ? l.substr(1) : std::string();
    }
    size_t at = std::string::npos;
    for (size_t i = 0; i + search.size() <= joined.size() && at == std::string::npos; ++i) {
        size_t k = 0;
        while (k < search.size() && FoldCase(joined[i + k]) == FoldCase(search[k]))
            ++k;
        if (k == search.size())
            at = i;
    }
    if (at == std::string::npos)
        return false;
    firstLine = -1;
    for (size_t n = 0; n < lines.size(); ++n) {
        const size_t a = start[n], b = a + (lines[n].size() > 1 ? lines[n].size() - 1 : 0);
        const size_t from = std::max(a, at), to = std::min(b, at + search.size());
        if (from >= to)
            continue;
        if (firstLine < 0)
            firstLine = static_cast<int>(n);
        // The mask lies under the line as shown, its leading blank included.
        std::string mask(lines[n].size(), ' ');
        for (size_t c = from; c < to; ++c)
            mask[c - a + 1] = '#';
        masks[n] = mask;
    }
    return firstLine >= 0;
}

// --- Tglapp ------------------------------------------------------------------------------------

std::string Tglapp::filtertext(const std::string& text) {
    const TGameEntries& entries = CurrentGameEntries();
    const bool german = entries.GermanTerms && entries.GermanTerms();
    return FilterTerms(text, cg.gameType, env.cardPicture, german);
}

std::string Tglapp::CurrentHintText() const {
    std::string text = innerHelpContainer ? innerHelpContainer->GetChapter(cg.gs.prompt.code).text : std::string();
    const TGameEntries& entries = CurrentGameEntries();
    if (entries.HintSpaceBeforeLast && !text.empty()) {
        // The game adds its note on a pending special card before the text's last character.
        text.insert(text.size() - 1, " ");
    }
    // The file's line break before the next chapter is no part of the hint.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    while (!text.empty() && (text.front() == '\n' || text.front() == '\r'))
        text.erase(0, 1);
    // A game whose hints quote nothing but answer captions: a quoted term not offered marks a
    // sentence about a button the player does not see.
    if (entries.HintQuotesAnswers) {
        const TPromptRecord& q = cg.gs.prompt;
        std::vector<std::string> offered;
        for (int i = 1; i <= q.answerCount && i < 9; ++i)
            offered.push_back(q.texts[i]);
        text = KeepOfferedAnswers(text, offered);
    }
    if (entries.HintLongStartsNewLine && text.size() > 80)
        text = "\r" + text;
    return text;
}

void Tglapp::showinnerhelp() {
    const TShellDialogs& s = ShellDialogs();
    const std::string text = CurrentHintText();
    SetElementText(s.helpPanel, s.helpText, 0, text);
    if (HintIsEmpty(text)) {
        // A prompt without a hint shows no panel: one left from the question before would stand
        // empty over the table.
        HideDialog(s.helpPanel);
        if (TQLXDialog* panel = Dialog(s.helpPanel)) {
            panel->fade = TQLXFade{};
            for (int e = 1; e <= panel->elementCount; ++e)
                panel->El(e).fade = TQLXFade{};
        }
        return;
    }
    PlaceHintPanel();
    OpenDialog(s.helpPanel);
    const TShellDialogIds& ids = ShellDialogIds();
    if (ids.buttonBar > 0 && ids.helpButton > 0)
        SetVisible(ids.buttonBar, ids.helpButton, false);
}

namespace {
// The widths the hint panel tries, widest first (design units; the widest is the panel as made).
// The narrow ones, from 260 down, stand beside a crowded table: a column at the window's edge, or the
// gap between the piles and the seats. The steps between let a panel fill the room a table leaves.
constexpr int kHintWidths[] = {620, 560, 500, 460, 420, 380, 340, 300, 260, 230, 200};
// The first of the narrow widths.
constexpr int kHintTightWidth = 260;

// A size the panel tries: a width, and whether the widest is as tall as its text's lines rather than
// as made.
struct THintSize {
    int width = kHintWidths[0];
    bool fitted = false;
    double scale = 1;  // the panel drawn this much smaller, its lines as they break at `width`
};
// The scales a crowded table makes the panel try in turn where no size at the full one finds a
// place that covers nothing the player must see: the same text, its letters and lines smaller.
constexpr double kHintScales[] = {1, 0.85, 0.72, 0.62, 0.56};
// The hint's letters as the panel is made.
constexpr float kHintTextScale = 0.9f;
// The sizes in the order they are tried: the usual widths, then the widest as tall as its lines (the
// band a crowded table leaves free above its middle may be too low for the panel as made, which
// leaves room below its text), then the narrow widths.
std::vector<THintSize> HintSizes(double scale = 1) {
    std::vector<THintSize> sizes;
    for (int width : kHintWidths) {
        if (width == kHintTightWidth)
            sizes.push_back({kHintWidths[0], true, scale});
        sizes.push_back({width, false, scale});
    }
    return sizes;
}

// The characters a hint's line holds in a panel `width` design units wide: 62 in the widest.
int HintCharsPerLine(int width) { return 62 * (width - 40) / 580; }

// The hint panel made `size.width` design units wide for `text`: its text breaks after the
// characters that width holds, its height follows the lines, its close button keeps to the right
// edge; then it is fitted to the screen's shape as every dialog is.
void SizeHintPanel(Tglapp& app, THintSize size, const std::string& text) {
    const int width = size.width;
    const double k = size.scale;
    const auto scaled = [k](double v) { return static_cast<int>(std::lround(v * k)); };
    const TShellDialogs& s = ShellDialogs();
    TQLXDialog* panel = app.Dialog(s.helpPanel);
    if (!panel)
        return;
    const int perLine = HintCharsPerLine(width);
    panel->designWidth = scaled(width);
    panel->width = static_cast<int16_t>(panel->designWidth);
    panel->height = static_cast<int16_t>(HintPanelHeight(HintLineCount(text, perLine)));
    if (TQLXElement* label = app.Element(s.helpPanel, s.helpText)) {
        label->fitWidth = static_cast<int32_t>(std::ceil(perLine * 1.22));
        label->width = static_cast<int16_t>(label->fitWidth);
        // A smaller panel is the panel of `width` drawn smaller: its letters, its lines' step and
        // its margins shrink alike, and the text breaks where it breaks at the full size.
        label->textScale = static_cast<float>(kHintTextScale * k);
        label->lineStep = k < 1 ? static_cast<float>(20.88 * k) : 0.0f;
        label->designX = scaled(20);
        label->x = static_cast<int16_t>(label->designX);
        label->y = static_cast<int16_t>(scaled(30));
        // Every panel narrower or smaller than as made is as tall as its text's lines (the label
        // draws a line every 21 units below its top at 30) and a margin: the line-count heights of
        // the panel as made leave room below the text that would cover the cards beside a smaller
        // panel, and would make a narrow one taller than the window.
        if (width < kHintWidths[0] || size.fitted || k < 1) {
            const int lines = static_cast<int>(BreakLabelLines(text, label->fitWidth).size());
            panel->height = static_cast<int16_t>(std::min(608, scaled(30 + 21 * lines + 16)));
        }
        label->height = panel->height;
    }
    if (TQLXElement* close = app.Element(s.helpPanel, s.helpButton)) {
        close->designX = panel->designWidth - scaled(40);
        close->x = static_cast<int16_t>(close->designX);
        close->y = static_cast<int16_t>(scaled(4));
        close->width = close->height = scaled(34);
    }
    app.FitDialogsToAspect(false, s.helpPanel, false);
}


THintBox Inflated(const THintBox& b, double by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by, b.weight}; }

// The screen box of a card of a pile; false when it has none.
bool CardBox(int pile, int index, THintBox& box) {
    bool any = false;
    for (float u : {0.0f, 1.0f})
        for (float v : {0.0f, 1.0f}) {
            double x = 0, y = 0;
            if (!CardScreenPoint(pile, index, u, v, x, y))
                continue;
            box = any ? THintBox{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)}
                      : THintBox{x, y, x, y};
            any = true;
        }
    return any;
}

// Everything on the screen a hint must leave free: every card of the table's piles and melds, the
// seats' names, labels and turn markers, the chips on the table and their money plates, the answer
// buttons and the window's buttons. A question is about the cards, piles, names and stakes on the
// table, and the player answers with the hand and the buttons: the panel finds its place among them
// by one rule for every game.
std::vector<THintBox> HintKeepFree(Tglapp& app) {
    std::vector<THintBox> boxes;
    const TShellDialogs& s = ShellDialogs();
    const double margin = 4;
    // The scene draws every pile but 14, which keeps cards out of sight. The stacks of won tricks
    // (seat + 6 where the games keep them) and the opponents' closed hands (piles 2 to the seat
    // count) in the games where the player neither clicks nor reads them are what no question is
    // about: where no place is free, the panel rather lies over them than over the cards the player
    // plays, the piles in the middle or a name. A won stack whose top card carries its points keeps
    // that card free: the player reads the points there.
    // The games whose opponents' hands lie closed and are never clicked let the panel lie over
    // them: the player asks, passes and answers with the own hand and the buttons. Where the player
    // watches the others' hands shrink and their cards come to the trick or the showdown, they stay
    // free, the panel drawn smaller where the table leaves no other room.
    const TGameEntries& entries = CurrentGameEntries();
    const bool wonStacks = entries.HintWonStacksAside;
    const bool otherHands = entries.HintOtherHandsAside;
    for (int pile = 1; pile <= kTablePiles; ++pile) {
        const bool wonStack = wonStacks && pile >= 7 && pile <= 6 + std::min<int>(cg.seatCount, 4);
        const bool closed = !entries.HintFaceUpHandsFree || !GameHandFaceUp(pile);
        const bool aside = wonStack || (otherHands && closed && pile >= 2 && pile <= std::min<int>(cg.seatCount, 6));
        const int count = spi(pile).anzahl;
        const bool pointsOnTop = wonStack && !GameTrickPointsText(pile).empty();
        for (int i = 1; pile != 14 && i <= count && i <= kPileSlots; ++i)
            if (THintBox b; CardBox(pile, i, b)) {
                b = Inflated(b, margin);
                b.weight = aside && !(pointsOnTop && i == count) ? 0.1 : pile == 1 ? kHintNameWeight : 1;
                boxes.push_back(b);
            }
    }
    for (const TDrawnMeldCard& c : DrawnMeldCards())
        boxes.push_back(Inflated({c.box[0], c.box[1], c.box[2], c.box[3]}, margin));
    for (const TDrawnLabel& l : DrawnMeldBadges())
        boxes.push_back(Inflated({l.box[0], l.box[1], l.box[2], l.box[3]}, margin));
    // Every seat's name, label and marker stays free: Poker's far seats' labels say what each did in
    // this betting round, what the player answers to. Poker's talk says so only for a moment: the
    // panel rather lies over it than over a card, a name plate or the stakes.
    for (const TDrawnLabel& l : DrawnLabels()) {
        const bool talk = entries.HintCoversSpeech && l.kind == kDrawnSpeechBubble;
        const double weight = talk ? 0.1 : kHintNameWeight;
        boxes.push_back(Inflated({l.box[0], l.box[1], l.box[2], l.box[3], weight}, margin));
    }
    // The chip games' chips lying on the table, and their money plates, which name the far seats in
    // Poker: the stakes the question is about.
    for (const auto& c : DrawnChipBoxes())
        boxes.push_back(Inflated({c[0], c[1], c[2], c[3]}, margin));
    for (const TDrawnChipLabel& l : DrawnChipLabels())
        if (l.box[0] < l.box[2])
            boxes.push_back(Inflated({l.box[0], l.box[1], l.box[2], l.box[3], kHintNameWeight}, margin));
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const TShellDialogIds& ids = ShellDialogIds();
    // An element captioned "_" and a text holder are never drawn (the info panel keeps the card
    // positions in a row of them across the top): nothing there to keep free.
    const auto element = [&](const TQLXDialog& d, const TQLXElement& el) {
        if (el.visible && el.width > 0 && el.height > 0 && el.caption != "_" && el.kind != ekTextHolder)
            boxes.push_back(Inflated({(d.x + el.x) * sx, (d.y + el.y) * sy, (d.x + el.x + el.width) * sx,
                                      (d.y + el.y + el.height) * sy, kHintNameWeight},
                                     margin));
    };
    // A dialog is on the screen when it is shown and, if it shows only while active, is the active
    // one: the menus a game was started through stay visible behind it, inactive and not drawn, and
    // their buttons filled the middle of the table with places the panel had to avoid.
    const auto onScreen = [&](int n) {
        const TQLXDialog* d = app.Dialog(n);
        return d && d->exists && d->visible && d->name != "#" && (app.dlg.active == n || !d->activeOnly);
    };
    const auto elements = [&](int dialog, bool buttonsOnly) {
        const TQLXDialog* d = app.Dialog(dialog);
        if (!d || !onScreen(dialog))
            return;
        for (int e = 1; e <= d->elementCount; ++e)
            if (!buttonsOnly || d->El(e).kind == ekButton || d->El(e).kind == ekImageButton)
                element(*d, d->El(e));
    };
    elements(ids.actionPanel, false);
    // The question's heading draws its text in a bubble as wide as the text, past its own box.
    if (const TQLXDialog* d = app.Dialog(ids.actionPanel); d && onScreen(ids.actionPanel))
        for (int e = 1; e <= d->elementCount; ++e)
            if (double b[4]; d->El(e).visible && LabelBubbleBox(app, ids.actionPanel, e, b))
                boxes.push_back(Inflated({b[0] * sx, b[1] * sy, b[2] * sx, b[3] * sy, kHintNameWeight}, margin));
    elements(app.dlg.overlayDialog, true);
    elements(app.dlg.firstPanel, true);
    // Whatever else the player may click on the table's screen (a hand's scroll arrows, the game's
    // buttons) stays free as well; a control as large as a quarter of the window is a layer, not one.
    for (int n = 1; n <= app.dlg.count; ++n) {
        const TQLXDialog& d = app.dlg.list[static_cast<size_t>(n)];
        if (n == s.helpPanel || n == ids.actionPanel || n == app.dlg.overlayDialog || n == app.dlg.firstPanel ||
            !onScreen(n))
            continue;
        for (int e = 1; e <= d.elementCount; ++e) {
            const TQLXElement& el = d.El(e);
            const bool control = el.kind == ekButton || el.kind == ekImageButton || el.kind == ekArrow;
            if (control && el.width * el.height * 4 < 808 * 608)
                element(d, el);
        }
    }
    // Jass's score board, with every line of its text (the label is one line high as made).
    if (const TQLXDialog* d = app.Dialog(s.ipanel);
        d && onScreen(s.ipanel) && ids.scoreBoard >= 1 && ids.scoreBoard <= d->elementCount) {
        const TQLXElement& el = d->El(ids.scoreBoard);
        const std::string text = app.GetElementText(s.ipanel, ids.scoreBoard);
        if (el.visible && el.width > 0 && !text.empty()) {
            const int lines = static_cast<int>(app.LabelLines(*d, el, text).size());
            boxes.push_back(Inflated({(d->x + el.x) * sx, (d->y + el.y) * sy, (d->x + el.x + el.width) * sx,
                                      (d->y + el.y + 21 * std::max(1, lines)) * sy, kHintNameWeight},
                                     margin));
        }
    }
    // The table panel's markers: the direction of play, the suit to follow, the counted penalties.
    if (const TQLXDialog* d = app.Dialog(ids.tableDialog); d && onScreen(ids.tableDialog)) {
        for (int i = 1; i <= 6; ++i)
            if (const int e = ids.panelIndicators[i]; e >= 1 && e <= d->elementCount)
                element(*d, d->El(e));
        for (int i = 1; i <= 8; ++i)
            if (const int e = ids.panelCounters[i]; e >= 1 && e <= d->elementCount)
                element(*d, d->El(e));
    }
    return boxes;
}

// What the panel covers of the full boxes it must leave free (pixels squared): a card, name or
// button that comes under it. The light ones (closed hands, won stacks) grow and shrink as cards are
// played and would hide a name that came under the panel as a hand beneath it got smaller.
double HintCover(Tglapp& app, const TQLXDialog& panel) {
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const THintBox box{panel.x * sx, panel.y * sy, (panel.x + panel.width) * sx, (panel.y + panel.height) * sy};
    const THintCover c = CoverOf(box, HintKeepFree(app));
    return c.names + c.full;
}

// What the panel covers of the seats' names, labels and markers as drawn, without the margin the
// placement keeps around them: a name that moves under the panel by a pixel or two adds less to the
// cover above than its move is worth, but a covered name is covered.
double HintNameCover(Tglapp& app, const TQLXDialog& panel) {
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const THintBox box{panel.x * sx, panel.y * sy, (panel.x + panel.width) * sx, (panel.y + panel.height) * sy};
    double cover = 0;
    for (const TDrawnLabel& l : DrawnLabels())
        cover += OverlapArea(box, {l.box[0], l.box[1], l.box[2], l.box[3]});
    return cover;
}
}  // namespace

void Tglapp::PlaceHintPanel() {
    const TShellDialogs& s = ShellDialogs();
    TQLXDialog* panel = Dialog(s.helpPanel);
    if (!panel)
        return;
    const std::string text = GetElementText(s.helpPanel, s.helpText);
    // Every hint starts from the panel as made: over the opponents' side of the table.
    panel->y = kHintPanelY;
    SizeHintPanel(*this, THintSize{}, text);
    if (!HasGL() || viewportWidth <= 0 || viewportHeight <= 0)
        return;
    const double sx = viewportWidth / 808.0, sy = viewportHeight / 608.0;
    const std::vector<THintBox> keepFree = HintKeepFree(*this);
    const double step = 12 * std::max(1.0, sx);
    // The place of one scale: each size where it is made (the panel's fitted box at the top, centred
    // as made); the panel's usual sizes first, the narrow ones beside the table only where the usual
    // ones find no free place and a narrow one covers less (a column at the edge reads worse).
    const auto choose = [&](double scale, THintSize& size, THintBox& placed) {
        const std::vector<THintSize> tried = HintSizes(scale);
        std::vector<THintBox> sizes;
        for (const THintSize& z : tried) {
            SizeHintPanel(*this, z, text);
            sizes.push_back(
                {panel->x * sx, panel->y * sy, (panel->x + panel->width) * sx, (panel->y + panel->height) * sy});
        }
        const size_t usual = std::find_if(tried.begin(), tried.end(), [](const THintSize& z) {
                                 return z.width == kHintTightWidth;
                             }) - tried.begin();
        int chosen = -1;
        placed = ChooseHintBox({sizes.begin(), sizes.begin() + static_cast<long>(usual)}, keepFree, viewportWidth,
                               viewportHeight, step, chosen);
        const THintCover none;
        if (chosen < 0 || LessCovered(none, CoverOf(placed, keepFree))) {
            int narrow = -1;
            const THintBox beside = ChooseHintBox({sizes.begin() + static_cast<long>(usual), sizes.end()}, keepFree,
                                                  viewportWidth, viewportHeight, step, narrow);
            // A narrow column where it covers less: nothing, or only what no question is about where
            // the usual sizes find no place off the full boxes.
            if (narrow >= 0 && (chosen < 0 || LessCovered(CoverOf(beside, keepFree), CoverOf(placed, keepFree)))) {
                placed = beside;
                chosen = static_cast<int>(usual) + narrow;
            }
        }
        if (chosen >= 0)
            size = tried[static_cast<size_t>(chosen)];
        return chosen >= 0;
    };
    // The panel as made where it finds room off everything the player must see; smaller where only
    // a smaller one does; else where it covers least, the larger scale at the same cover.
    bool found = false;
    THintSize size;
    THintBox placed;
    THintCover cover;
    for (const double scale : kHintScales) {
        THintSize z;
        THintBox p;
        if (!choose(scale, z, p))
            continue;
        const THintCover c = CoverOf(p, keepFree);
        if (!found || LessCovered(c, cover)) {
            found = true;
            size = z;
            placed = p;
            cover = c;
        }
        if (cover.names + cover.full <= 0.5)
            break;
    }
    if (!found) {
        SizeHintPanel(*this, THintSize{}, text);
        hintPlacedCover = HintCover(*this, *panel);
        hintPlacedNameCover = HintNameCover(*this, *panel);
        return;
    }
    SizeHintPanel(*this, size, text);
    // Inside the window in design units too: the rounding never pushes it past an edge.
    panel->x = static_cast<int16_t>(std::clamp<long>(std::lround(placed.x0 / sx), 0, std::max(0, 808 - panel->width)));
    panel->y = static_cast<int16_t>(std::clamp<long>(std::lround(placed.y0 / sy), 0, std::max(0, 608 - panel->height)));
    hintPlacedCover = HintCover(*this, *panel);
    hintPlacedNameCover = HintNameCover(*this, *panel);
}

void Tglapp::KeepHintClear() {
    const TQLXDialog* panel = Dialog(ShellDialogs().helpPanel);
    // Cards in flight pass under the panel: it waits for them to land.
    if (!panel || !panel->visible || !HasGL() || viewportWidth <= 0 || viewportHeight <= 0 || FlightsInProgress != 0)
        return;
    // A few pixels of rounding are no reason to move a panel the player reads; a name that came
    // under it is.
    if (HintCover(*this, *panel) > hintPlacedCover + 100 || HintNameCover(*this, *panel) > hintPlacedNameCover + 1)
        PlaceHintPanel();
}

void Tglapp::KeepAnswersClear() {
    const TShellDialogIds& ids = ShellDialogIds();
    TQLXDialog* d = Dialog(ids.actionPanel);
    // Cards in flight pass under the answers: they wait for them to land.
    if (!d || !d->visible || !HasGL() || viewportWidth <= 0 || viewportHeight <= 0 || FlightsInProgress != 0 ||
        cg.gs.akspieler != 1 || AnswersInColumn(cg.gameType))
        return;
    const double sx = viewportWidth / 808.0, sy = viewportHeight / 608.0;
    std::vector<THintBox> buttons;
    for (int e = 1; e <= d->elementCount; ++e) {
        const TQLXElement& el = d->El(e);
        if (el.visible && el.kind == ekButton && el.width > 0 && el.height > 0)
            buttons.push_back({(d->x + el.x) * sx, (d->y + el.y) * sy, (d->x + el.x + el.width) * sx,
                               (d->y + el.y + el.height) * sy});
    }
    if (buttons.empty())
        return;
    // What the answers keep off: the cards on the table, the seats' names, labels and markers, the
    // stakes and the score board. The row at the window's foot stands over the lower half of the
    // player's own cards as every game lays it: the own hand counts only for a row made clear of it.
    std::vector<THintBox> table;
    const bool talk = CurrentGameEntries().HintCoversSpeech;
    for (const TDrawnLabel& l : DrawnLabels())
        if (!(talk && l.kind == kDrawnSpeechBubble))
            table.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
    for (const auto& c : DrawnChipBoxes())
        table.push_back({c[0], c[1], c[2], c[3]});
    std::vector<THintBox> hand;
    for (int pile = 1; pile <= kTablePiles; ++pile)
        for (int i = 1; pile != 14 && i <= spi(pile).anzahl && i <= kPileSlots; ++i)
            if (THintBox b; CardBox(pile, i, b))
                (pile == 1 ? hand : table).push_back(b);
    const auto covers = [](const std::vector<THintBox>& row, double dx, double dy, const std::vector<THintBox>& boxes) {
        for (const THintBox& b : row)
            for (const THintBox& k : boxes)
                if (Covers({b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}, k))
                    return true;
        return false;
    };
    if (!covers(buttons, 0, 0, table))
        return;
    const bool handCounts = !covers(buttons, 0, 0, hand);
    if (handCounts)
        table.insert(table.end(), hand.begin(), hand.end());
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const THintBox& b : buttons) {
        x0 = std::min(x0, b.x0);
        x1 = std::max(x1, b.x1);
        y0 = std::min(y0, b.y0);
        y1 = std::max(y1, b.y1);
    }
    // The nearest shift (design units, in steps of two) that keeps the row inside the window.
    static const std::vector<std::pair<int, int>> shifts = [] {
        std::vector<std::pair<int, int>> v;
        for (int uy = -300; uy <= 300; uy += 2)
            for (int ux = -400; ux <= 400; ux += 2)
                v.push_back({ux, uy});
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
            return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
        });
        return v;
    }();
    for (const auto& [ux, uy] : shifts) {
        const double dx = ux * sx, dy = uy * sy;
        if (x0 + dx < 0 || x1 + dx > viewportWidth || y0 + dy < 0 || y1 + dy > viewportHeight ||
            covers(buttons, dx, dy, table))
            continue;
        d->x = static_cast<int16_t>(d->x + ux);
        d->y = static_cast<int16_t>(d->y + uy);
        return;
    }
}

void Tglapp::HintMakesWayForChat() {
    const TShellDialogs& s = ShellDialogs();
    const TQLXDialog* panel = Dialog(s.helpPanel);
    const TNetz* n = Netz();
    if (!panel)
        return;
    const bool playing = n && MenuButtonMode != 0 && IsNetGameActive();
    bool otherChat = false;
    if (playing)
        for (int seat = 2; seat <= cg.seatCount && !otherChat; ++seat) {
            const int net = LocalToNetSeat(seat);
            otherChat = net >= 1 && net <= kNetSeats && !n->SeatChatText(net).empty();
        }
    if (otherChat && panel->visible) {
        HideDialog(s.helpPanel);
        hintAsideForChat = true;
    } else if (!otherChat && hintAsideForChat) {
        hintAsideForChat = false;
        // The hint of a prompt that is over was cleared meanwhile.
        const std::string text = GetElementText(s.helpPanel, s.helpText);
        if (playing && cg.gs.akspieler == 1 && !text.empty() && text != "0")
            OpenDialog(s.helpPanel);
    }
}

void Tglapp::bildrebuild() {
    const TShellDialogs& s = ShellDialogs();
    if (innerHelpContainer)
        innerHelpContainer->Reload();
    if (const TQLXDialog* panel = Dialog(s.helpPanel); panel && panel->visible) {
        const std::string text = CurrentHintText();
        SetElementText(s.helpPanel, s.helpText, 0, text);
        if (text.empty() || text == "0")
            HideDialog(s.helpPanel);
    }
    if (const TQLXDialog* ip = Dialog(s.ipanel))
        for (int seat = 1; seat <= 8 && seat <= 10; ++seat) {
            const int e = s.seatPictures[seat];
            if (e > 0 && e <= ip->elementCount)
                SetElementText(s.ipanel, e, 0, filtertext(GetElementText(s.ipanel, e)));
        }
}

void Tglapp::buildhelp(const std::string& licence) {
    const TShellDialogs& s = ShellDialogs();
    THelpContainer* help = helpContainer;
    if (!help || !Dialog(s.help))
        return;
    const bool isLicence = !licence.empty();
    for (int e : {s.helpPage1, s.helpPage2, s.helpContents, s.helpField, s.helpStart, s.helpAgain, s.helpResults,
                  s.helpTab, s.helpSearchTab, s.helpSearchLabel, s.helpResultLabel, s.helpChapterText})
        if (e > 0) {
            SetVisible(s.help, e, !isLicence);
            SetLinkedVisible(s.help, e, !isLicence);
        }
    SetVisible(s.help, s.helpLicenceText, isLicence);
    SetLinkedVisible(s.help, s.helpLicenceText, isLicence);
    SetElementText(s.help, 1, 0, GetFragment(isLicence ? "f_eulacaption" : "f_helpcaption"));
    help->dialog = s.help;
    help->contentsList = s.helpContents;
    help->resultList = s.helpResults;
    help->textElement = isLicence ? s.helpLicenceText : s.helpChapterText;
    if (isLicence) {
        help->LoadFromFile(licence);
    } else {
        help->LoadFromFile(GameNames().internal[cg.ChosenGameType()]);
    }
    // Contents lines stand for the chapters of level 0 to 2, in file order.
    helpContentsChapters.clear();
    for (int i = 1; i <= help->count; ++i)
        if (help->chapters[i].level >= 0 && help->chapters[i].level <= 2)
            helpContentsChapters.push_back(i);
    help->ShowTopic(help->textElement);
    if (!isLicence)
        ShowHelpPage(1, 1);
}

// The contents (page 1) or the search (page 2) with its field (1) or its results (2). The two tab
// controls share one place; their elements are shown and hidden here, list parts with them.
void Tglapp::ShowHelpPage(int page, int searchPage) {
    const TShellDialogs& s = ShellDialogs();
    const auto show = [&](int e, bool on) {
        if (e <= 0)
            return;
        SetVisible(s.help, e, on);
        SetLinkedVisible(s.help, e, on);
    };
    show(s.helpContents, page == 1);
    for (int e : {s.helpField, s.helpStart, s.helpSearchLabel})
        show(e, page == 2 && searchPage == 1);
    for (int e : {s.helpAgain, s.helpResults, s.helpResultLabel})
        show(e, page == 2 && searchPage == 2);
    helpPage = page;
    helpSearchPage = searchPage;
}

void Tglapp::writehelptext(int element, const std::string& heading, const std::string& search, const std::string& text,
                           const std::string& title) {
    const int d = ShellDialogs().help;
    TQLXElement* list = Element(d, element);
    if (!list)
        return;
    ClearList(d, element, true);
    const float room = static_cast<float>(list->width) - 40 - 42 / AspectFactor();
    const std::vector<std::string> lines =
        BreakHelpLines(text, room, [this](const std::string& l) { return TextWidth(l) * 11.5f * 1.0f; });
    const int previous = dlg.current;
    SetCurrentDialog(d);
    AddString(element, "^  " + (heading.empty() || heading == title ? title : heading + ": " + title), 0);
    for (const std::string& l : lines)
        AddString(element, l, 0);
    AddString(element, " ", 0);
    // The marks under a search hit; entry 1 is the heading line.
    int first = 0;
    std::vector<std::string> masks;
    const bool hit = MarkSearchHit(lines, search, first, masks);
    for (int n = 1; n <= list->Stringscount; ++n) {
        const size_t line = static_cast<size_t>(n - 2);
        AddString(element, n >= 2 && line < masks.size() ? masks[line] : std::string(), n);
    }
    SetCurrentDialog(previous);
    SetThirdText(d, element, hit ? "1" : "");
    list->TopIndex = static_cast<int16_t>(hit ? std::max(0, first - 1) : 0);
}

void Tglapp::HelpDialogEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.help;
    THelpContainer* help = helpContainer;
    if (e == BackButtonOf(*this, d)) {
        CloseDialog(d);
        return;
    }
    if (!help)
        return;
    if (e == s.helpPage1) {
        ShowHelpPage(1, 1);
    } else if (e == s.helpPage2) {
        ShowHelpPage(2, helpSearchPage);
    } else if (e == s.helpAgain) {
        ShowHelpPage(2, 1);
    } else if (e == s.helpStart) {
        help->BuildTopicList(GetElementText(d, s.helpField));
        if (help->results.count >= 2)
            ShowHelpPage(2, 2);
    } else if (e == s.helpResults) {
        const int sel = GetSelIndex(d, s.helpResults);
        if (help->results.count >= 1 && sel >= 1 && sel <= help->results.count) {
            const THelpIndex& r = help->results.entries[sel];
            const THelpChapter& c = help->chapters[r.chapter];
            writehelptext(s.helpChapterText, c.heading, r.searchText, c.text, c.title);
        }
    } else if (e == s.helpContents) {
        // From the chosen line on, the first ordinary chapter: a heading shows the first chapter
        // below it.
        const int sel = GetSelIndex(d, s.helpContents);
        for (size_t k = static_cast<size_t>(std::max(sel, 1)) - 1; k < helpContentsChapters.size(); ++k) {
            const THelpChapter& c = help->chapters[helpContentsChapters[k]];
            if (c.level != 0)
                continue;
            if (c.id != 0)
                writehelptext(s.helpChapterText, c.heading, "", c.text, c.title);
            break;
        }
    }
}

// The help containers and the services that reach this form.
void Tglapp::InstallHelpServices() {
    if (!helpContainer)
        helpContainer = new THelpContainer();
    if (!innerHelpContainer)
        innerHelpContainer = new THelpContainer();
    // A game without hints has no hint file: that is no fault to tell the player about.
    innerHelpContainer->quietWhenMissing = true;
    THelpServices& h = HelpServices();
    h.FilterText = [this](const std::string& text) { return filtertext(text); };
    h.WriteHelpText = [this](int element, const std::string& heading, const std::string& search,
                             const std::string& text,
                             const std::string& title) { writehelptext(element, heading, search, text, title); };
    h.Notice = [this](const std::string& text) { ShowNotice(text, GetFragment("f_helpcaption")); };
    TControllerServices& sv = CtlServices();
    sv.AutoHelp = [] { return env.showHints != 0; };
    sv.ShowInnerHelp = [this] { showinnerhelp(); };
    sv.PlaceInnerHelp = [this] {
        if (const TQLXDialog* panel = Dialog(ShellDialogs().helpPanel); panel && panel->visible)
            PlaceHintPanel();
    };
    sv.LoadInnerHelp = [](const std::string& name) {
        if (innerHelpContainer)
            innerHelpContainer->LoadFromFile(name);
    };
    sv.HasInnerHelpChapter = [](int code) {
        return innerHelpContainer && code != 0 && innerHelpContainer->GetChapter(code).id == code;
    };
}

void Tglapp::RemoveHelpServices() {
    THelpServices& h = HelpServices();
    h = THelpServices();
    TControllerServices& sv = CtlServices();
    sv.AutoHelp = nullptr;
    sv.ShowInnerHelp = nullptr;
    sv.PlaceInnerHelp = nullptr;
    sv.LoadInnerHelp = nullptr;
    sv.HasInnerHelpChapter = nullptr;
    delete helpContainer;
    helpContainer = nullptr;
    delete innerHelpContainer;
    innerHelpContainer = nullptr;
}
