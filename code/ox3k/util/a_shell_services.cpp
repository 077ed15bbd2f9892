/*
 * Keeps one process-wide shell host pointer, null until set, never freed here.
 */
#include "ox3k/util/a_shell_services.h"

namespace {
aShellHost* g_host = nullptr;
}

aShellHost* a_shell_host() { return g_host; }

void a_set_shell_host(aShellHost* host) { g_host = host; }
