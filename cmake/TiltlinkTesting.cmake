# Tests do not change language with the machine they run on: the locale is C.UTF-8 and nothing
# overrides it, so a program a test starts chooses Chinese (the source language) unless the
# test asks for another. tiltlink_test_locale(test...) does this for tests added by add_test.
set(TILTLINK_TEST_LOCALE "LANG=set:C.UTF-8" "LC_ALL=unset:" "LC_MESSAGES=unset:" "LANGUAGE=unset:")
function(tiltlink_test_locale)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${TILTLINK_TEST_LOCALE}")
endfunction()

# tiltlink_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [QT])
# Tests link the library targets they exercise; they never relist library sources.
# QT tests run on the offscreen platform so they need no display. Unit tests get a platform
# that does not exist, so a unit test that quietly needs widgets fails instead of passing.
function(tiltlink_add_test)
  cmake_parse_arguments(T "QT;GTEST" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_GTEST)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(_platform offscreen)
  if("unit" IN_LIST T_LABELS)
    if("gui" IN_LIST T_LABELS)
      message(FATAL_ERROR "${T_NAME}: a test is either unit or gui")
    endif()
    set(_platform no-display-for-unit-tests)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
                       ENVIRONMENT "QT_QPA_PLATFORM=${_platform};ASAN_OPTIONS=detect_leaks=0")
  tiltlink_test_locale(${T_NAME})
endfunction()
