/*
 * Passes the call straight to the platform layer and keeps no state.
 */
#include "ox3k/util/a_memory.h"

#include "ox3k/platform/process.h"

void a_return_freed_memory() { platform::returnFreedMemory(); }
