#include "games/trick/trick_kit_app.h"

#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "table/glu.h"

namespace trick {

TDealCards DealFrom(int stock) {
    return [stock](int seat, int cards, int below, float delay) { sortinto(seat, cards, below, delay, stock, 0); };
}

int OptionElement(const TQLXApplication& app, int d, const char* caption) {
    return app.ElementByCaption(d, plat::W1252(caption));
}

bool OptionTicked(const TQLXApplication& app, int d, int element) {
    return element > 0 && app.GetChecked(d, element);
}

bool OptionChecked(const TQLXApplication& app, int d, const char* caption) {
    return OptionTicked(app, d, OptionElement(app, d, caption));
}

int OptionListAfter(const TQLXApplication& app, int d, const char* label) {
    const int l = OptionElement(app, d, label);
    return l > 0 ? l + 1 : 0;
}

}  // namespace trick
