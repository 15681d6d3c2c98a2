# tolvane_x11_test(Name SOURCES ... LINKS ...): tests/Name against a real X server. Each run
# starts an Xvfb display of its own (1440×900, no TCP) and runs the tests on it with Qt on xcb
# (tests/Support/X11Main.cpp); tests/Support/X11Client.h is the second client that presses and
# moves. Not registered where xvfb-run is missing.
function(tolvane_x11_test name)
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  set(exe ${name}Tests)
  add_executable(${exe} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/Support/X11Main.cpp)
  target_include_directories(${exe} PRIVATE ${TOLVANE_SOURCE_ROOT} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${ARG_LINKS} X11 Xtst GTest::gtest)
  tolvane_warnings(${exe})
  tolvane_pch(${exe} Widgets)
  tolvane_unity(${exe})
  add_test(NAME ${name}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1440x900x24 -nolisten tcp"
            $<TARGET_FILE:${exe}> --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;LC_ALL=C.UTF-8;TZ=UTC")
endfunction()
