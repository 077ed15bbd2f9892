# Compile options shared by every target of the project.
add_library(ox3k_options INTERFACE)
target_compile_options(ox3k_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  $<$<BOOL:${OX3K_WERROR}>:-Werror>)
# GCC 12 reports overlapping copies inside std::string's own operator+ once it is inlined at -O2
# (a false report about its own library, fixed in GCC 13); every other compiler keeps the check.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(ox3k_options INTERFACE -Wno-restrict)
endif()

if(OX3K_SANITIZE)
  set(OX3K_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(ox3k_options INTERFACE ${OX3K_SANITIZER_FLAGS})
  target_link_options(ox3k_options INTERFACE ${OX3K_SANITIZER_FLAGS})
endif()

# ox3k_engine_library(<folder> SOURCES ... DEPENDS ...): one static library per engine folder,
# so a dependency that points the wrong way fails to link.
function(ox3k_engine_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(ox3k_${folder} STATIC ${ARG_SOURCES})
  # Each library publishes only its own include folder: a target sees the headers of the
  # libraries it links, and nothing else.
  target_include_directories(ox3k_${folder} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(ox3k_${folder} PUBLIC ox3k_options ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# The fuzz build's flags. Every library is instrumented for coverage; only the fuzzers link
# libFuzzer's main. Undefined behaviour stops a run as a crash does, so the fuzzer saves the input
# that caused it: recovering, it would print the fault, go on and end the run as a clean one.
set(OX3K_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
if(OX3K_FUZZ)
  target_compile_options(ox3k_options INTERFACE ${OX3K_FUZZ_FLAGS})
  target_link_options(ox3k_options INTERFACE -fsanitize=address,undefined)
endif()
