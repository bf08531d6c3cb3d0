// Seat names fitted to a width, and score texts by game.
#include <cmath>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "framework/qlxapp.h"

// Falls back to the plain number when no formatter is set.
std::string ChipAmountText(int amount) {
    const TResultServices& rs = ResultServices();
    return rs.FormatChipAmount ? rs.FormatChipAmount(amount) : std::to_string(amount);
}

// The override text beats a network or stored name, and those beat the numbered default. With fit
// false the name comes back whole, whatever the width arguments say.
std::string TCG::PlayerNameFit(int seat, bool fit, const std::string& overrideText, bool narrow, int wide) const {
    std::string text = ctlui::Fragment("f_dialog_spieler") + std::to_string(seat);
    if (seat >= 1 && seat <= kMaxSeats) {
        const TResultServices& rs = ResultServices();
        if (IsNetGame())
            text = rs.NetPlayerName ? rs.NetPlayerName(seat) : std::string();
        else if (!seatNames[seat].empty())
            text = seatNames[seat];  // a seat nobody named keeps "Spieler n", as its name plate shows
    }
    if (!overrideText.empty())
        text = overrideText;

    // A NameWidth of 100 is cut to 88 when fitting, then 88 * 1.22 = 107.36 rounds to 107. A set
    // narrow replaces that by 85, and a positive wide replaces both.
    double limit = ResultHooksOf(gameType).Figures.NameWidth;
    if (fit && limit > 88)
        limit = 88;
    limit = std::nearbyint(limit * 1.22);
    if (narrow)
        limit = 85;
    if (wide > 0)
        limit = 195;

    const TQLXApplication* app = QLXApp();
    if (fit && app) {
        // Measured as DrawText draws it, with the second dot a shortened name ends in.
        bool shortened = false;
        // Each pass drops the trailing dot, then one character, and puts the dot back, so "Anna"
        // becomes "Ann." and then "An.".
        while (!text.empty() && limit < app->LineWidth(shortened ? text + "." : text, 1)) {
            if (text.back() == '.')
                text.pop_back();
            if (text.empty())
                break;
            text.pop_back();
            text += '.';
            shortened = true;
            // A single dot that is still too wide cannot get any shorter.
            if (text == ".")
                break;
        }
        if (shortened) {
            // A cut just after a blank would leave "Anna ."; the blank goes, so the result is
            // "Anna..".
            if (text.size() >= 2 && text[text.size() - 2] == ' ')
                text.erase(text.size() - 2, 1);
            text += '.';
        }
    }
    return text;
}

// The 160 only has to be positive: it selects the fixed limit of 195.
std::string TCG::PlayerName(int seat) const {
    return PlayerNameFit(seat, true, "", false, 160);
}

// Only format 1 heeds plusSign and only the last branch heeds showZero. A chip score of 0 is
// always empty text.
std::string TCG::ScoreText(int value, bool showZero, bool plusSign) const {
    const std::string number = std::to_string(value);
    const TResultHooks& game = ResultHooksOf(gameType);
    const int format = game.Figures.ScoreFormat ? game.Figures.ScoreFormat() : 0;
    if (format == 1)
        return (plusSign && value > 0) ? "+" + number : number;
    if (format == 2)
        return number;
    if (game.Figures.UsesChips) {
        if (value == 0)
            return std::string();
        return value > 0 ? "+ " + ChipAmountText(value) : ChipAmountText(value);
    }
    if (value == 0)
        return showZero ? number : std::string();
    return value > 0 ? "+" + number : number;
}
