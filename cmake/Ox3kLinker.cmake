# LLVM's linker where the toolchain can use it: the build links some seventy programs (most of them
# test programs carrying the whole engine and game), and lld links each about three times faster
# than the GNU linker, which on a two-core machine is minutes of every build from nothing.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" OX3K_HAVE_LLD)
if(OX3K_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
