# Shared build rules: compiler settings, sanitizers, and helpers that give every
# folder of the layout one library and one labelled test program.

find_program(QM_CCACHE ccache)
if(QM_CCACHE)
  # The tests' precompiled header is cached only when ccache may ignore the
  # time stamps and macros that a header's precompiled form records.
  set(QM_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QM_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${QM_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QM_CCACHE_LAUNCHER})
endif()

add_compile_options(-Wall -Wextra)

# QM_SANITIZE names one sanitizer or a comma-separated list of them
# (scripts/test --sanitize address builds with "address,undefined").
if(QM_SANITIZE)
  string(REPLACE "," ";" QM_SANITIZERS "${QM_SANITIZE}")
  foreach(sanitizer ${QM_SANITIZERS})
    if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
      message(FATAL_ERROR "QM_SANITIZE must list address, undefined or thread, not '${QM_SANITIZE}'")
    endif()
  endforeach()
  if("thread" IN_LIST QM_SANITIZERS AND "address" IN_LIST QM_SANITIZERS)
    message(FATAL_ERROR "the address and thread sanitizers cannot share a build")
  endif()
  add_compile_options(-fsanitize=${QM_SANITIZE} -fno-omit-frame-pointer)
  # The first report ends the test, so that it fails instead of printing and
  # going on.
  add_compile_options(-fno-sanitize-recover=all)
  # Assertions stay on under a sanitizer whatever the build type says.
  add_compile_options(-UNDEBUG)
  add_link_options(-fsanitize=${QM_SANITIZE})
  # Under a sanitizer the paint-core memory manager serves every request from
  # malloc, so that the sanitizer sees each block.
  add_compile_definitions(QM_SANITIZER_BUILD=1)
endif()

# The environment of every test. Leaks and races inside system libraries are
# not ours: a sanitizer build's tests leave them out of its reports.
set(QM_TEST_ENVIRONMENT "LC_ALL=C")
if("address" IN_LIST QM_SANITIZERS)
  string(APPEND QM_TEST_ENVIRONMENT ";LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan-system-libraries.supp")
  # This compiler's run time takes a dynamic TLS block whose address falls at
  # offset 16 of a page for one with an old glibc header and reads a bogus
  # range before it, so the leak check at exit dies in its tracer (exit 1,
  # no report) by the chance of an allocation's address. Turned off, the
  # check still scans static TLS, where all of our thread-local data lives;
  # only blocks made on demand for libraries opened at run time go unscanned.
  string(APPEND QM_TEST_ENVIRONMENT ";ASAN_OPTIONS=intercept_tls_get_addr=0")
endif()
if("undefined" IN_LIST QM_SANITIZERS)
  string(APPEND QM_TEST_ENVIRONMENT ";UBSAN_OPTIONS=print_stacktrace=1")
endif()
if("thread" IN_LIST QM_SANITIZERS)
  string(APPEND QM_TEST_ENVIRONMENT
         ";TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/tsan-system-libraries.supp:second_deadlock_stack=1")
endif()

# Results of paint-core and geometry arithmetic are fixed bit for bit: no
# contraction into fused multiply-adds, never -ffast-math.
set(QM_STRICT_FP_OPTIONS -ffp-contract=off -fno-fast-math)

# qm_library(<name> [STRICT_FP] SOURCES <files...> [DEPENDS <targets...>])
# One static library per folder; includes are written from the repository root.
function(qm_library name)
  cmake_parse_arguments(ARG "STRICT_FP" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(ARG_STRICT_FP)
    target_compile_options(${name} PRIVATE ${QM_STRICT_FP_OPTIONS})
  endif()
endfunction()

# qm_add_tests(): the folder's tests/ sub-folder, when tests are built. A
# tests/ folder may then take its test program for granted and look for
# packages that only the tests need.
function(qm_add_tests)
  if(QM_BUILD_TESTS)
    add_subdirectory(tests)
  endif()
endfunction()

# qm_gtest_pch(<name> [DEPENDS <targets...>]): GoogleTest's header is most of
# what a test file costs to compile. It is precompiled once, into a target that
# test programs reuse through QM_TEST_PCH: a precompiled header is some 80 MB,
# too much to keep one per program. A folder whose libraries change the
# compiler's settings (Qt asks for -fPIC) makes its own and names it in
# QM_TEST_PCH; an empty QM_TEST_PCH compiles without one.
function(qm_gtest_pch name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/gtest_pch.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest ${ARG_DEPENDS})
  target_precompile_headers(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>)
endfunction()

# qm_label_program(<label> <target>): tests_<label> builds the programs
# whose tests carry the label, so that a run of some labels (a sanitizer run
# of the readers, say) builds no more than it needs.
function(qm_label_program label target)
  if(NOT TARGET tests_${label})
    add_custom_target(tests_${label})
  endif()
  add_dependencies(tests_${label} ${target})
endfunction()

# qm_tests(<label> SOURCES <files...> DEPENDS <targets...>)
# One GoogleTest program per library; every test runs in its own process and
# carries the library's CTest label.
function(qm_tests label)
  if(NOT QM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(exe ${label}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  if(QM_TEST_PCH)
    target_precompile_headers(${exe} REUSE_FROM ${QM_TEST_PCH})
  endif()
  set(tmp "${CMAKE_BINARY_DIR}/test-tmp/${label}")
  file(MAKE_DIRECTORY "${tmp}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label})
  # The discovered tests get their environment from a script that CTest reads
  # after discovery: a list-valued property cannot pass through the discovery
  # step intact.
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake")
  file(WRITE "${env_script}"
    "if(${exe}_TESTS)\n"
    "  set_tests_properties(\${${exe}_TESTS} PROPERTIES ENVIRONMENT \"${QM_TEST_ENVIRONMENT};TMPDIR=${tmp}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
  qm_label_program(${label} ${exe})
endfunction()

# Fuzzing. Every reader of outside data has a libFuzzer target: built with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer when QM_FUZZ is on
# (scripts/fuzz), and replayed over its seeds and past crashers as an ordinary
# test in every build.
option(QM_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(QM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Libraries under a fuzz target are instrumented too, so that the
  # sanitizers see their faults: qm_fuzz_instrument(<library>).
  set(QM_FUZZ_OPTIONS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_custom_target(fuzz_targets)
endif()

function(qm_fuzz_instrument library)
  if(QM_FUZZ)
    target_compile_options(${library} PRIVATE ${QM_FUZZ_OPTIONS})
    target_link_options(${library} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# qm_fuzz_target(<name> LABEL <label> SOURCES <files...> DEPENDS <targets...>
#                SEEDS <folder> [CRASHERS <folder>] [RUNS <count>])
# The sources define LLVMFuzzerTestOneInput and may read their input through
# "fuzz_input.h" (cmake/). The replay test runs it once
# over every seed and every past crasher; a named folder that is missing
# fails it (an empty crashers folder holds a ".keep" file). RUNS is how many
# inputs a reproducible run (the one CI makes) tries: about ten seconds'
# worth on a small machine; 2000 unless a target is slower than that.
function(qm_fuzz_target name)
  cmake_parse_arguments(ARG "" "LABEL;SEEDS;CRASHERS;RUNS" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 2000)
  endif()
  if(QM_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_compile_options(${name} PRIVATE ${QM_FUZZ_OPTIONS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds "${ARG_SEEDS}\n")
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.runs "${ARG_RUNS}\n")
    add_dependencies(fuzz_targets ${name})
  endif()
  if(QM_BUILD_TESTS)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPENDS})
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    qm_label_program(${ARG_LABEL} ${name}_replay)
    set(tmp "${CMAKE_BINARY_DIR}/test-tmp/${ARG_LABEL}")
    file(MAKE_DIRECTORY "${tmp}")
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_SEEDS} ${ARG_CRASHERS})
    set_tests_properties(${name}_replay PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${QM_TEST_ENVIRONMENT};TMPDIR=${tmp}")
  endif()
endfunction()
