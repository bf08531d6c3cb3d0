// Skat is played on one machine only (the test: tests/net/nonetwork_test.cpp).
#include "tests/net/nonetwork.h"

INSTANTIATE_TEST_SUITE_P(Skat, NoNetworkTable, ::testing::Values(int(gtSkat)));
