#!/usr/bin/env bash
# SDL, OpenGL and POSIX headers belong to the platform layer only: the engine above it, the
# game and the samples reach the machine through code/ox3k/platform.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

forbidden='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((SDL2?/)?SDL[^">]*|GL/[^">]*|EGL/[^">]*|epoxy/[^">]*|unistd\.h|fcntl\.h|pthread\.h|signal\.h|dlfcn\.h|execinfo\.h|pwd\.h|poll\.h|termios\.h|dirent\.h|sys/[^">]*|X11/[^">]*)[">]'

hits=$(grep -rEn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$forbidden" code samples \
  | grep -v '^code/ox3k/platform/' || true)
if [ -n "$hits" ]; then
  echo "Platform headers used outside code/ox3k/platform:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "layering: ok"
