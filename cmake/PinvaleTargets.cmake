# Warnings, sanitizers and floating-point rules for every project target.
add_library(pinvale_options INTERFACE)
target_compile_options(pinvale_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  # The game's formulas are exact contracts: no fused multiply-add, no reordering.
  -ffp-contract=off)
# GCC 12 at -O2/-O3 reports overlaps inside libstdc++'s own std::string code that cannot happen
# (GCC bug 105329); the warning stays on for every other compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(pinvale_options INTERFACE -Wno-restrict)
endif()
target_compile_definitions(pinvale_options INTERFACE
  $<$<CONFIG:Debug>:PINVALE_DEBUG=1>
  PINVALE_VERSION="${PROJECT_VERSION}"
  PINVALE_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
if(PINVALE_SANITIZE)
  target_compile_options(pinvale_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(pinvale_options INTERFACE -fsanitize=address,undefined)
endif()
if(PINVALE_TSAN)
  if(PINVALE_SANITIZE OR PINVALE_FUZZ)
    message(FATAL_ERROR "ThreadSanitizer does not combine with AddressSanitizer: PINVALE_TSAN builds a tree of its own")
  endif()
  # GCC warns that standalone fences (Boost.Asio's fenced blocks and reference counts) are
  # invisible to the sanitizer; Asio hands handlers between threads under its scheduler's mutex,
  # which the sanitizer does see.
  target_compile_options(pinvale_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  target_link_options(pinvale_options INTERFACE -fsanitize=thread)
endif()
if(PINVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PINVALE_FUZZ needs clang (the fuzz preset)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  # Clang 14 cannot emit the function-type check into coroutine frames ("cannot represent a
  # difference across sections"), so that one check is left out.
  target_compile_options(pinvale_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  target_link_options(pinvale_options INTERFACE -fsanitize=address,undefined)
endif()

# pinvale_library(NAME DIRS dir... [EXCLUDE dir...] [DEPS target...])
# One library per tier; sources are the .cpp files found under its folders, so adding a file
# needs no edit here. A tier with no sources yet is an interface library.
function(pinvale_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC pinvale_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE pinvale_options ${ARG_DEPS})
  endif()
endfunction()
