# With OX3K_PRECOMPILE, every target of the project with a few C++ files and no precompiled header
# of its own (the tests have theirs) precompiles the standard headers, once per target; for a
# target of one or two files that would cost more than it saves. Parsing them is most of what
# compiling an engine, game or tool file costs in a build from nothing, such as the sanitized
# build of `./setup.sh test`. Off in the other builds: there every file compiles on its own, which
# shows a missing include, and compiler caches keep working as they are set up.
option(OX3K_PRECOMPILE "Precompile the standard headers for every target" OFF)

set(OX3K_STD_PRECOMPILED
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream> <string>
  <string_view> <thread> <utility> <vector>)

# The build-system targets of a directory and of every directory below it.
function(ox3k_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ox3k_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target is declared.
function(ox3k_precompile_std_headers)
  if(NOT OX3K_PRECOMPILE)
    return()
  endif()
  ox3k_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources ${sources})
    list(FILTER cxx_sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    list(LENGTH cxx_sources count)
    if(count GREATER_EQUAL 4)
      target_precompile_headers(${target} PRIVATE ${OX3K_STD_PRECOMPILED})
    endif()
  endforeach()
endfunction()
