// aPolledFile: a file or a named pipe read a little at a time without ever waiting, for requests
// another program writes to the game while it runs (read once a frame). The platform layer's
// reader, published here for the game, which reaches the platform only through the engine's
// libraries; its header states what a read means.
#pragma once

#include "ox3k/platform/polled_file.h"

using aPolledFile = platform::PolledFile;
