# Libraries from Debian packages (installed by setup.sh); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The keyboard layout's name comes from the X server's keyboard extension.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# ZIP archives are read with zziplib's mmapped disk API (libzzipmmapped) and zlib
# (code/ox3k/util/a_file_archive.cpp).
find_package(ZLIB REQUIRED)
pkg_check_modules(ZZIP REQUIRED IMPORTED_TARGET zzipmmapped)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
# JPEGs and most PNGs are decoded with libjpeg and libpng directly, a band of rows at a time (and
# CMYK JPEGs, which SDL_image hands out unconverted, are turned into RGB); SDL_image reads the rest.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
# libmng ships no pkg-config file.
find_path(MNG_INCLUDE_DIR libmng.h REQUIRED)
find_library(MNG_LIBRARY mng REQUIRED)
add_library(ox3k_mng INTERFACE)
target_include_directories(ox3k_mng INTERFACE ${MNG_INCLUDE_DIR})
target_link_libraries(ox3k_mng INTERFACE ${MNG_LIBRARY})
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)
