// Tests that need a piece of the machine the setup script installs (Xvfb, the XTEST client
// library, a font for the X server): where the tests run as the continuous integration runs them
// (OX3K_CI=1, which `./setup.sh test` sets), every such piece is there, so a missing one fails the
// test with its reason; elsewhere the test is skipped, and says why.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace testing_support {

// OX3K_CI is set to 1.
inline bool piecesRequired()
{
    const char* ci = std::getenv("OX3K_CI");
    return ci && std::strcmp(ci, "1") == 0;
}

} // namespace testing_support

// Ends the test for want of a piece: a failure with the reason under OX3K_CI=1, else a skip.
#define OX3K_SKIP_OR_FAIL_WITHOUT(reason)                                                                        \
    do {                                                                                                       \
        const std::string ox3kWhy = (reason);                                                                  \
        if (::testing_support::piecesRequired())                                                               \
            GTEST_FAIL() << ox3kWhy << " (OX3K_CI=1: ./setup.sh test installs what this test needs)";          \
        else                                                                                                   \
            GTEST_SKIP() << ox3kWhy;                                                                           \
    } while (false)
