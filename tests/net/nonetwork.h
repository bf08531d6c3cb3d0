// A table for a game that is played on one machine only: hosting a network table for it is
// refused with the network message, nothing listens, and the network seat answers stay those of a
// local game. The test (nonetwork_test.cpp) runs for the game types each program instantiates
// `NoNetworkTable` with.
#pragma once

#include "framework/gametypes.h"
#include "tests/net/netdialogform.h"

class NoNetworkTable : public ::testing::TestWithParam<int>, protected NetDialogForm {
protected:
    NoNetworkTable() : NetDialogForm("Hanna") {}
};
