# Shared build settings and helpers for every Ardenfall target.

add_library(ardenfall_options INTERFACE)
target_compile_options(ardenfall_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<BOOL:${ARDENFALL_WERROR}>:-Werror>)
target_include_directories(ardenfall_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(ardenfall_options INTERFACE
  ARDENFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(ARDENFALL_SANITIZE)
  # clang 14 cannot emit coroutines under UBSan ("difference across sections"), so the
  # clang fuzz build keeps AddressSanitizer only; the gcc test build has both.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(ardenfall_options INTERFACE -fsanitize=address -fno-omit-frame-pointer)
    target_link_options(ardenfall_options INTERFACE -fsanitize=address)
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

# ardenfall_library(NAME SOURCES ... [DEPS ...]) — one static library per folder.
function(ardenfall_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ardenfall_options ${ARG_DEPS})
endfunction()

# ardenfall_test(NAME LABEL label SOURCES ... [LIBS ...] [DISPLAY])
# Registers each GoogleTest case with ctest under the folder's label.
# DISPLAY marks tests that need an X display (scripts/test runs them under Xvfb).
function(ardenfall_test name)
  cmake_parse_arguments(ARG "DISPLAY" "LABEL" "SOURCES;LIBS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ardenfall_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  set(labels ${ARG_LABEL})
  if(ARG_DISPLAY)
    list(APPEND labels display)
  endif()
  # Discovery passes properties through once more; keep the label list in one piece.
  string(REPLACE ";" "\\;" labels "${labels}")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}"
               ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# ardenfall_bench(NAME SOURCES ... [LIBS ...]) — a Google Benchmark executable.
function(ardenfall_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ardenfall_options ${ARG_LIBS} benchmark::benchmark_main)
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
  _ardenfall_library_of_sources(${name} "${srcs}" "${ARG_DEPS}")
endfunction()

# A folder with no sources yet still forms a library, so others can link it.
function(_ardenfall_library_of_sources name srcs deps)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  ardenfall_library(${name} SOURCES ${srcs} DEPS ${deps})
endfunction()

# ardenfall_folder_tests(LABEL label LIBS ...)
# One test executable per *_test.cpp in the current folder (subfolders add their own). Files named
# *_display_test.cpp need an X display and get the "display" label too.
function(ardenfall_folder_tests)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  string(REPLACE "-" "_" prefix ${ARG_LABEL})
  foreach(src IN LISTS tests)
    get_filename_component(stem ${src} NAME_WE)
    set(display "")
    if(stem MATCHES "_display_test$")
      set(display DISPLAY)
    endif()
    ardenfall_test(${prefix}_${stem} LABEL ${ARG_LABEL} SOURCES ${src} LIBS ${ARG_LIBS} ${display})
  endforeach()
endfunction()

# ardenfall_folder_bench(NAME LIBS ...) — every .cpp below the folder in one benchmark binary.
function(ardenfall_folder_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    ardenfall_bench(${name} SOURCES ${srcs} LIBS ${ARG_LIBS})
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
  endforeach()
  _ardenfall_library_of_sources(${name} "${srcs}" "${ARG_DEPS}")
endfunction()
