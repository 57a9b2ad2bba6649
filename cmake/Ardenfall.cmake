# Shared build settings and helpers for every Ardenfall target.

# Peers of a match must compute every float step alike: no fused multiply-add (gcc fuses a*b+c
# by default wherever the target has FMA, clang within a statement) and no fast math, on every
# target of every tree. The layers tests check each compile command of the build for both.
add_compile_options(-ffp-contract=off -fno-fast-math)

add_library(ardenfall_options INTERFACE)
# A virtual spelt differently from its base is a new function; every override says so.
target_compile_options(ardenfall_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Wsuggest-override>
  $<$<BOOL:${ARDENFALL_WERROR}>:-Werror>)
target_include_directories(ardenfall_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(ardenfall_options INTERFACE
  ARDENFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(ARDENFALL_SANITIZE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit coroutines under -fsanitize=function ("difference across sections"),
    # so the clang fuzz build has the rest of the undefined group; that one check only looks at
    # calls through a function pointer of the wrong type.
    target_compile_options(ardenfall_options INTERFACE
      -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
    target_link_options(ardenfall_options INTERFACE -fsanitize=address,undefined)
  else()
    # GCC's undefined group leaves out float-to-integer overflow; the library assertions
    # check iterators and bounds, which the sanitizers only catch when memory goes bad.
    target_compile_options(ardenfall_options INTERFACE
      -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
      -fno-omit-frame-pointer)
    target_compile_definitions(ardenfall_options INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(ardenfall_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
  endif()
endif()
# A fuzz build gives every library libFuzzer's coverage hooks, so a fuzzer sees the paths
# its input takes through the game's code and not only through its own file.
if(ARDENFALL_FUZZ)
  target_compile_options(ardenfall_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, so it builds a tree of its own
# (scripts/test builds only the tests of the threaded parts there). OFF leaves every flag alone.
option(ARDENFALL_TSAN "Build with ThreadSanitizer (excludes ARDENFALL_SANITIZE)" OFF)
if(ARDENFALL_TSAN)
  if(ARDENFALL_SANITIZE)
    message(FATAL_ERROR "ARDENFALL_TSAN and ARDENFALL_SANITIZE cannot be combined")
  endif()
  # Asio fences around each handler (gcc's -Wtsan: TSan does not model fences); the queue
  # that hands the handler over is a mutex, which it does see.
  target_compile_options(ardenfall_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer
    $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
  target_link_options(ardenfall_options INTERFACE -fsanitize=thread)
endif()

# Every test and fuzz executable links most of the game. Statically, each carries its own copy,
# and under the sanitizers (whose per-check data is most of a binary) a test tree then takes
# over 14 GB; the sanitizer trees build the folder libraries shared instead, one copy each.
# The game and the optimised tree stay static, as players run them.
option(ARDENFALL_SHARED_LIBS "Build the game's folder libraries as shared libraries" OFF)

# ardenfall_library(NAME SOURCES ... [DEPS ...]) — one library per folder.
function(ardenfall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARDENFALL_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ardenfall_options ${ARG_DEPS})
endfunction()

# Cases per shard: each test executable's cases run as a few ctest tests (shards) of about this
# many cases each, one process per shard. A filter (a gtest filter) keeps only the matching cases.
set(ARDENFALL_TEST_SHARD_CASES 40 CACHE STRING "GoogleTest cases per ctest shard")
set(ARDENFALL_TEST_FILTER "" CACHE STRING "Register only the GoogleTest cases this gtest filter matches")
# Compile options for the tests' own files only (the game's libraries keep the tree's flags). The
# sanitizer trees build them at -O0: half the compile time of -O1 under the sanitizers, with every
# check still in.
set(ARDENFALL_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options for the test executables' own sources")

# ardenfall_test(NAME LABEL label SOURCES ... [LIBS ...] [MAIN lib] [DISPLAY] [ALONE pattern ...])
# Registers the GoogleTest cases with ctest under the folder's label, in shards (cmake/shard_tests.cmake).
# DISPLAY marks tests that need an X display (scripts/test runs them under Xvfb).
# MAIN names a library with the main() to use instead of GoogleTest's.
# ALONE names the cases (gtest patterns) that need a process of their own or run long; each becomes
# a test of its own, started before the shards.
function(ardenfall_test name)
  cmake_parse_arguments(ARG "DISPLAY" "LABEL;MAIN" "SOURCES;LIBS;ALONE" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ardenfall_options ${ARG_LIBS} ${ARG_MAIN} GTest::gmock GTest::gtest)
  target_compile_options(${name} PRIVATE ${ARDENFALL_TEST_COMPILE_OPTIONS})
  set(labels ${ARG_LABEL})
  if(ARG_DISPLAY)
    list(APPEND labels display)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(script "${PROJECT_SOURCE_DIR}/cmake/shard_tests.cmake")
  # Lists the cases again whenever the executable, this file or the shard script is newer.
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${name}>]==])\n"
    "  if(NOT EXISTS [==[${base}_shards.cmake]==] OR\n"
    "     NOT [==[${base}_shards.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR\n"
    "     NOT [==[${base}_shards.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT [==[${base}_shards.cmake]==] IS_NEWER_THAN [==[${script}]==])\n"
    "    set(_exe [==[$<TARGET_FILE:${name}>]==])\n"
    "    set(_name [==[${name}]==])\n"
    "    set(_per_shard [==[${ARDENFALL_TEST_SHARD_CASES}]==])\n"
    "    set(_alone [==[${ARG_ALONE}]==])\n"
    "    set(_filter [==[${ARDENFALL_TEST_FILTER}]==])\n"
    "    set(_labels [==[${labels}]==])\n"
    "    set(_env [==[LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp]==])\n"
    "    set(_workdir [==[${PROJECT_SOURCE_DIR}]==])\n"
    "    set(_shard_timeout 900)\n"
    "    set(_case_timeout 900)\n"
    "    set(_xml_dir [==[${CMAKE_BINARY_DIR}/test-results]==])\n"
    "    set(_tests_file [==[${base}_shards.cmake]==])\n"
    "    include([==[${script}]==])\n"
    "  endif()\n"
    "  include([==[${base}_shards.cmake]==])\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# ardenfall_bench(NAME SOURCES ... [LIBS ...] [GAME]) — a Google Benchmark executable.
# GAME: the benchmarks run in the game as the app wires it.
function(ardenfall_bench name)
  cmake_parse_arguments(ARG "GAME" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  if(ARG_GAME)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/support/game_bench_main.cpp)
    target_link_libraries(${name} PRIVATE ardenfall_options ${ARG_LIBS} ardenfall_root benchmark::benchmark)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ardenfall_options ${ARG_LIBS} benchmark::benchmark_main)
  endif()
endfunction()

# ardenfall_fuzz(NAME SOURCES ... [LIBS ...] CORPUS dir LABEL label)
# The source defines LLVMFuzzerTestOneInput. In a fuzz build it becomes a libFuzzer
# binary; in every test build a replay test feeds it each file of the kept corpus.
function(ardenfall_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS;LABEL" "SOURCES;LIBS" ${ARGN})
  if(ARDENFALL_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE ardenfall_options ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY ARDENFALL_FUZZERS "fuzz_${name}|${ARG_CORPUS}")
  elseif(ARDENFALL_TESTS)
    add_executable(replay_${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_link_libraries(replay_${name} PRIVATE ardenfall_options ${ARG_LIBS})
    add_test(NAME fuzz_corpus.${name} COMMAND replay_${name} ${ARG_CORPUS})
    set_tests_properties(fuzz_corpus.${name} PROPERTIES LABELS "${ARG_LABEL}")
  endif()
endfunction()

# ardenfall_folder_library(NAME [DEPS ...] [EXCLUDE dir ...])
# Builds every .cpp below the current folder into one static library, so adding a
# file needs no CMake edit. EXCLUDE names subfolders that build separately.
function(ardenfall_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  _ardenfall_library_of_sources(${name} "${srcs}" "${ARG_DEPS}" "${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()

# A folder with no sources yet still forms a library, so others can link it.
function(_ardenfall_library_of_sources name srcs deps folders)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  ardenfall_library(${name} SOURCES ${srcs} DEPS ${deps})
  foreach(folder IN LISTS folders)
    get_filename_component(folder ${folder} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${folder})
    set_property(GLOBAL APPEND PROPERTY ARDENFALL_LAYERED_LIBS "${name}|${rel}")
  endforeach()
endfunction()

# Fails the configure when a folder's library links one of a higher layer (cmake/layers.txt)
# outside the pairs the table allows.
function(ardenfall_check_library_layers)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/layers.txt lines)
  set(layer 0)
  set(allows "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE " " ";" words "${line}")
    list(GET words 0 first)
    if(first STREQUAL "allow")
      list(GET words 1 from)
      list(GET words 2 to)
      list(APPEND allows "${from}|${to}")
    elseif(NOT first STREQUAL "sdl")
      foreach(f IN LISTS words)
        set(rank_${f} ${layer})
      endforeach()
      math(EXPR layer "${layer} + 1")
    endif()
  endforeach()
  get_property(entries GLOBAL PROPERTY ARDENFALL_LAYERED_LIBS)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 lib)
    list(GET entry 1 folder)
    if(NOT DEFINED rank_${folder})
      message(FATAL_ERROR "cmake/layers.txt gives ${folder} (library ${lib}) no layer")
    endif()
    set(lib_rank_${lib} ${rank_${folder}})
    list(APPEND lib_folders_${lib} ${folder})
    list(APPEND libs ${lib})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  foreach(lib IN LISTS libs)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    foreach(dep IN LISTS deps)
      if(NOT DEFINED lib_rank_${dep} OR dep STREQUAL lib)
        continue()
      endif()
      if(lib_rank_${dep} GREATER lib_rank_${lib})
        set(ok FALSE)
        foreach(allow IN LISTS allows)
          string(REPLACE "|" ";" allow "${allow}")
          list(GET allow 0 from)
          list(GET allow 1 to)
          foreach(f IN LISTS lib_folders_${lib})
            if(from MATCHES "^${f}(/|$)" AND to IN_LIST lib_folders_${dep})
              set(ok TRUE)
            endif()
          endforeach()
        endforeach()
        if(NOT ok)
          message(FATAL_ERROR "${lib} (${lib_folders_${lib}}) links ${dep} (${lib_folders_${dep}}), a higher layer in cmake/layers.txt")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# ardenfall_folder_tests(LABEL label [LIBS ...] [GAME] [ALONE pattern ...])
# One test executable per folder, <folder path>_tests, from every *_test.cpp in it (subfolders add
# their own); ctest runs its cases in shards, and each ALONE case in a process of its own. The *_display_test.cpp files need
# an X display: they form <folder path>_display_tests with the "display" label too. GAME cases start
# with the game wired as the app wires it. Sets ARDENFALL_FOLDER_TEST_TARGETS in the caller.
function(ardenfall_folder_tests)
  cmake_parse_arguments(ARG "GAME" "LABEL" "LIBS;ALONE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix ${folder})
  set(plain ${tests})
  list(FILTER plain EXCLUDE REGEX "_display_test[.]cpp$")
  set(display ${tests})
  list(FILTER display INCLUDE REGEX "_display_test[.]cpp$")
  set(libs ${ARG_LIBS})
  set(main "")
  if(ARG_GAME)
    list(APPEND libs ardenfall_root)
    set(main MAIN ardenfall_game_test_main)
  endif()
  set(targets "")
  if(plain)
    ardenfall_test(${prefix}_tests LABEL ${ARG_LABEL} SOURCES ${plain} LIBS ${libs} ${main} ALONE ${ARG_ALONE})
    list(APPEND targets ${prefix}_tests)
  endif()
  if(display)
    ardenfall_test(${prefix}_display_tests LABEL ${ARG_LABEL} SOURCES ${display} LIBS ${libs} ${main} DISPLAY
      ALONE ${ARG_ALONE})
    list(APPEND targets ${prefix}_display_tests)
  endif()
  set(ARDENFALL_FOLDER_TEST_TARGETS ${targets} PARENT_SCOPE)
endfunction()

# ardenfall_folder_bench(NAME LIBS ... [GAME]) — every .cpp below the folder in one benchmark binary.
function(ardenfall_folder_bench name)
  cmake_parse_arguments(ARG "GAME" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(game "")
  if(ARG_GAME)
    set(game GAME)
  endif()
  if(srcs)
    ardenfall_bench(${name} SOURCES ${srcs} LIBS ${ARG_LIBS} ${game})
  endif()
endfunction()

# ardenfall_folder_fuzz(LABEL label LIBS ...) — one fuzz target per *_fuzz.cpp;
# its corpus is fuzz/corpus/<stem without _fuzz>/.
function(ardenfall_folder_fuzz)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzz.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${stem})
    file(MAKE_DIRECTORY ${ARDENFALL_CORPUS_DIR}/${name})
    ardenfall_fuzz(${name} SOURCES ${src} LIBS ${ARG_LIBS} CORPUS ${ARDENFALL_CORPUS_DIR}/${name} LABEL ${ARG_LABEL})
  endforeach()
endfunction()

# ardenfall_glob_library(NAME DIRS dir ... [DEPS ...]) — a library from the .cpp files of
# the named subfolders of the current folder.
function(ardenfall_glob_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endforeach()
  _ardenfall_library_of_sources(${name} "${srcs}" "${ARG_DEPS}" "${folders}")
endfunction()
