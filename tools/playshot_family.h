// The family games' common turn in playshot: a picture of the table after the seat's sixth turn,
// the seat's turn taken once the table has settled three frames after its last click.
#ifndef ZZ_TOOLS_PLAYSHOT_FAMILY_H
#define ZZ_TOOLS_PLAYSHOT_FAMILY_H

#include "tools/playshot_plugin.h"

class TFamilyPart : public TPlayshotGame {
public:
    void Play(TPlayshotSeat& s) override;

protected:
    // Each frame before the seat may act: the game's own pictures.
    virtual void Watch(TPlayshotSeat&) {}
    // The seat's turn at the prompt with this code.
    virtual void Turn(TPlayshotSeat& s, int code) = 0;
};

#endif
