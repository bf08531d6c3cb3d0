// Mau-Mau and Schwimmen are played on one machine only (the test: nonetwork_test.cpp).
#include "tests/net/nonetwork.h"

INSTANTIATE_TEST_SUITE_P(MauMauAndSchwimmen, NoNetworkTable, ::testing::Values(int(gtMauMau), int(gtSchwimmen)));
