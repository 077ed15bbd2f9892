# Libraries from Debian packages (installed by setup.sh); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(ZLIB REQUIRED)
pkg_check_modules(ZZIP REQUIRED IMPORTED_TARGET zziplib)
