// How the tests pack the pictures they write as fixtures.
#pragma once

#include "image_writer.h"

namespace testing_support {

// As fast as zlib goes: a fixture is read back once and thrown away, and the suites write
// hundreds of them (the demo data's own pictures are packed smaller by the paint tool).
inline constexpr int kFixturePngLevel = 1;

} // namespace testing_support
