# One test program per layer group, each linking only the libraries of its layers, and
# one end-to-end program that runs the real client (its path comes from the environment,
# QCLIENT_BINARY, so those files compile like any other and join the unity batches).
# A change to a feature then relinks and reruns the programs that hold it, not all tests.
#
#   lower       base .. core           qc_core
#   subsystems  world .. windows       qc_windows
#   battle      + battle               qc_battle
#   features    + every feature        the feature libraries
#   client      handlers, games, app, root, and every test that builds the whole client
#   e2e         every *_e2e_test.cpp   the whole client, and runs the program
#
# scripts/test-groups sorts the files by what they include (see there). This file is
# included from the top CMakeLists.txt, so the programs share the directory in which the
# folders set their source properties (TARGET_DIRECTORY qclient_tests).

get_target_property(qclient_test_sources qclient_tests SOURCES)
set(qclient_test_list ${CMAKE_CURRENT_BINARY_DIR}/test_sources.txt)
list(JOIN qclient_test_sources "\n" qclient_test_lines)
file(WRITE ${qclient_test_list} "${qclient_test_lines}\n")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The tests start Python often (the test peer for every end-to-end case, the peer's record
# builders in the unit tests), always as `python3` from the PATH. Where that is a version
# manager's shim (pyenv's is a shell script that runs pyenv), each start cost over a second
# of processor time, most of the suite's Python time. The tests get a PATH whose first
# folder holds `python3` as a link to the interpreter the shim runs.
execute_process(
  COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE qclient_real_python OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE qclient_python_result)
set(qclient_python_bin ${CMAKE_BINARY_DIR}/python-bin)
set(qclient_python_path "")
if(qclient_python_result EQUAL 0 AND EXISTS "${qclient_real_python}")
  file(MAKE_DIRECTORY ${qclient_python_bin})
  file(CREATE_LINK ${qclient_real_python} ${qclient_python_bin}/python3 SYMBOLIC)
  set(qclient_python_path "PATH=path_list_prepend:${qclient_python_bin}")
endif()
# Python compiles every module it imports from source again unless it may keep the compiled
# code: about 0.1 s of processor time at each start of the test peer (which imports some
# forty record modules), a few hundred starts a suite. The tests let it keep that code in
# the build folder (never beside the sources), whatever the caller's environment says.
list(APPEND qclient_python_path "PYTHONPYCACHEPREFIX=set:${CMAKE_BINARY_DIR}/python-cache"
  "PYTHONDONTWRITEBYTECODE=unset:")
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/test-groups
    ${qclient_test_list} ${CMAKE_CURRENT_BINARY_DIR}/test_groups.txt
  RESULT_VARIABLE qclient_groups_result)
if(NOT qclient_groups_result EQUAL 0)
  message(FATAL_ERROR "scripts/test-groups failed")
endif()
# The sorting follows the test files' includes, read at configure time. Reconfiguring on
# every edit of a test would cost more than it saves: a test that starts to include a
# higher layer fails to link in its old program until the next configure
# (`cmake --preset test`), which CI always runs.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/scripts/test-groups)
file(STRINGS ${CMAKE_CURRENT_BINARY_DIR}/test_groups.txt qclient_group_lines)

set(qclient_test_groups lower subsystems battle features client e2e)
set(qclient_group_libs_lower qc_core qclient_test_support)
set(qclient_group_libs_subsystems qc_windows qclient_test_support)
set(qclient_group_libs_battle qc_battle qclient_test_support)
set(qclient_group_libs_features ${QC_FEATURE_LIBS} qclient_test_support qclient_demogen)
set(qclient_group_libs_client qclient_test_client qclient_demogen)
set(qclient_group_libs_e2e qclient_test_client qclient_demogen)
# ctest shards per program (QCLIENT_TEST_PER_CASE=ON lists every case instead). Each
# end-to-end case runs the sanitizer-built client for several seconds: a few cases a
# shard keep a shard far under the 600 s limit on a loaded machine.
set(qclient_group_shards_lower 3)
set(qclient_group_shards_subsystems 3)
set(qclient_group_shards_battle 1)
set(qclient_group_shards_features 1)
set(qclient_group_shards_client 4)
set(qclient_group_shards_e2e 12)

option(QCLIENT_TEST_PER_CASE "One ctest entry per test case" OFF)
# The headers of the precompiled header below, as a plain header for the sanitizer build.
set(qclient_test_prelude ${CMAKE_CURRENT_BINARY_DIR}/test_prelude.h)
set(qclient_test_prelude_text "")
foreach(header gtest/gtest.h gmock/gmock.h algorithm cstdint cstring filesystem functional map memory optional
    string string_view vector)
  string(APPEND qclient_test_prelude_text "#include <${header}>\n")
endforeach()
file(CONFIGURE OUTPUT ${qclient_test_prelude} CONTENT "${qclient_test_prelude_text}")
include(GoogleTest)
# The demo data the test programs copy for their cases, written afresh by each test run
# (the old set is removed first, so no file of an older generator stays).
set(qclient_demo_data_dir ${CMAKE_CURRENT_BINARY_DIR}/demo-data)
add_test(NAME qclient_demo_data_clear COMMAND ${CMAKE_COMMAND} -E rm -rf ${qclient_demo_data_dir})
add_test(NAME qclient_demo_data_write COMMAND qclient_demogen_tool ${qclient_demo_data_dir})
set_tests_properties(qclient_demo_data_clear qclient_demo_data_write PROPERTIES FIXTURES_SETUP qclient_demo_data)
set_tests_properties(qclient_demo_data_write PROPERTIES DEPENDS qclient_demo_data_clear)

foreach(group IN LISTS qclient_test_groups)
  set(files)
  foreach(line IN LISTS qclient_group_lines)
    if(line MATCHES "^${group};(.*)$")
      list(APPEND files ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT files)
    continue()
  endif()
  # A file that its folder marks SKIP_UNITY_BUILD_INCLUSION was left out of the batches so
  # that adding it kept the other files' batches (and their cached objects) as they were.
  # Compiled one by one, those files cost several minutes of a clean build; they build in
  # batches of their own instead, generated here and compiled after the others' batches as
  # those files were. The other files' batches stay just the same, and so does the order in
  # which the program runs the tests (first the other files', then these, in their order).
  set(early)
  set(late)
  foreach(file IN LISTS files)
    get_source_file_property(alone ${file} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      list(APPEND late ${file})
    else()
      list(APPEND early ${file})
    endif()
  endforeach()
  set(program qclient_tests_${group})
  if(QCLIENT_UNITY AND late)
    set(late_batches)
    set(text "")
    set(in_batch 0)
    list(LENGTH late count)
    set(done 0)
    foreach(file IN LISTS late)
      string(APPEND text "#include \"${file}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      math(EXPR done "${done} + 1")
      if(in_batch EQUAL QCLIENT_UNITY_BATCH OR done EQUAL count)
        list(LENGTH late_batches index)
        set(batch ${CMAKE_CURRENT_BINARY_DIR}/late_tests/${program}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch}
          CONTENT "// Generated by tests/test_programs.cmake: test files compiled as one unit.\n${text}" @ONLY)
        list(APPEND late_batches ${batch})
        set(text "")
        set(in_batch 0)
      endif()
    endforeach()
    set_source_files_properties(${late_batches} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set(late ${late_batches})
  endif()
  add_executable(${program} ${early} ${late})
  add_dependencies(qclient_tests ${program})
  # The test files build in unity batches too: compiling them one by one took most of a
  # clean build. Helpers in anonymous namespaces must therefore be unique per program.
  set_target_properties(${program} PROPERTIES UNITY_BUILD ${QCLIENT_UNITY} UNITY_BUILD_BATCH_SIZE ${QCLIENT_UNITY_BATCH})
  target_link_libraries(${program} PRIVATE ${qclient_group_libs_${group}} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # -O0 and the address sanitizer only, in the sanitizer build (see the top CMakeLists.txt).
  qclient_harness_code(${program})
  # GoogleTest and the standard headers that nearly every test includes, parsed once for
  # all the programs. In the sanitizer build (CI) they are included as plain headers
  # instead: a precompiled header is compiled in each build folder and holds its paths, and
  # the compiler cache hashes it into every test object, so a checkout in another folder
  # hit the cache for none of them (each batch costs about 2 s more this way).
  if(QCLIENT_SANITIZE)
    target_compile_options(${program} PRIVATE -include ${qclient_test_prelude})
  elseif(group STREQUAL "lower")
    target_precompile_headers(${program} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional>
      <string> <string_view> <vector>)
  else()
    target_precompile_headers(${program} REUSE_FROM qclient_tests_lower)
  endif()
  set(environment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(group STREQUAL "e2e")
    add_dependencies(${program} qclient)
    list(APPEND environment "QCLIENT_BINARY=$<TARGET_FILE:qclient>")
  endif()
  # The programs with the demo generator copy the demo data for their cases from the one
  # set the fixture below writes before them, instead of each shard writing its own
  # (seconds of processor time a shard in the sanitizer build). Run by hand, without the
  # variable, a program writes its own set as before.
  set(fixtures "")
  if(qclient_demogen IN_LIST qclient_group_libs_${group})
    add_dependencies(${program} qclient_demogen_tool)
    list(APPEND environment "QCLIENT_TEST_DEMO_DATA=${qclient_demo_data_dir}")
    set(fixtures qclient_demo_data)
  endif()
  # A program runs as a fixed number of shards: one process per test case would spend
  # most of the suite's time starting the sanitizer-built programs (over a thousand
  # starts).
  if(QCLIENT_TEST_PER_CASE)
    gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${environment}"
      ENVIRONMENT_MODIFICATION "${qclient_python_path}" FIXTURES_REQUIRED "${fixtures}")
  else()
    set(shards ${qclient_group_shards_${group}})
    math(EXPR last_shard "${shards} - 1")
    foreach(shard RANGE 0 ${last_shard})
      add_test(NAME ${program}_shard_${shard} COMMAND ${program} --gtest_brief=1)
      set_tests_properties(${program}_shard_${shard} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
        ENVIRONMENT_MODIFICATION "${qclient_python_path}" FIXTURES_REQUIRED "${fixtures}")
    endforeach()
  endif()
endforeach()

# The test peer's record decoders on records of known layout.
add_test(NAME peer_self_checks
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/peer/self_check.py)

# The rules of scripts/check-layers, case by case.
add_test(NAME check_layers_rules
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_layers_test.py)
set_tests_properties(check_layers_rules PROPERTIES ENVIRONMENT_MODIFICATION "${qclient_python_path}")

# The rules of scripts/not-built's check, and that no file logs "not built" but its sites.
add_test(NAME not_built_rules
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/not_built_test.py)
