# tvx_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One Qt Test executable per subject, registered with CTest. The sample photos are
# found at run time through the environment variable TELLVOX_TESTDATA.
function(tvx_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS} ${CMAKE_DL_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # A program that failed nothing but skipped something shows as skipped in CTest's summary, never
  # as passed; a failure still shows as one.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    SKIP_REGULAR_EXPRESSION "Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped"
    ENVIRONMENT "TELLVOX_TESTDATA=${TELLVOX_TESTDATA};QT_LOGGING_RULES=qt.qpa.*=false;QTEST_FUNCTION_TIMEOUT=120000")
endfunction()
