#!/usr/bin/env bash
# The layers of the code, checked by grep (also a test: Layering.*).
#  1. SDL, OpenGL, X11 and POSIX headers belong to the platform layer only: the engine above it,
#     the game and the samples reach the machine through code/ox3k/platform.
#  2. The platform layer's own headers are the engine's business: outside the engine's
#     libraries (the game, the samples) nothing includes ox3k/platform directly; what a program
#     needs of it comes through the public headers of the libraries above it.
#  3. A service is reached one way, through the engine object that owns it: no static get() or
#     instance() over a live pointer, no installable hosts, and a named singleton is asked for
#     only inside an accessor of the engine object (a line naming aEngine::).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sources() { grep -rEn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$1" code samples || true; }
status=0
report() {
  if [ -n "$2" ]; then
    echo "$1" >&2
    echo "$2" >&2
    status=1
  fi
}

system='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((SDL2?/)?SDL[^">]*|GL/[^">]*|EGL/[^">]*|epoxy/[^">]*|unistd\.h|fcntl\.h|pthread\.h|signal\.h|dlfcn\.h|execinfo\.h|pwd\.h|poll\.h|termios\.h|dirent\.h|sys/[^">]*|X11/[^">]*)[">]'
report "Platform headers used outside code/ox3k/platform:" "$(sources "$system" | grep -v '^code/ox3k/platform/' || true)"

platform='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]ox3k/platform/'
report "ox3k/platform included outside the engine's libraries:" "$(sources "$platform" | grep -v '^code/ox3k/' || true)"

lookups='::get\(\)|::instance\(\)|GetInstance\(\)|getSingleton\(\)|a_shell_host|GetWidgetHost|SetWidgetHost'
report "Services reached other than through the engine object's accessors:" \
  "$(sources "$lookups" | grep -v '^code/ox3k/util/include/ox3k/util/a_singleton\.h:' | grep -v 'aEngine::' || true)"

[ "$status" -eq 0 ] && echo "layering: ok"
exit "$status"
