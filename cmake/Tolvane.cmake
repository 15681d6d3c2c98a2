# Shared build rules: every folder under src/ is one library named after it, every folder
# under tests/ one GoogleTest executable registered with CTest.

set(TOLVANE_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

function(tolvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                           -Wnon-virtual-dtor -Woverloaded-virtual -Winvalid-pch)
  if(TOLVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Precompiled Qt headers keep a rebuild on two cores short. Every target reuses one of two
# precompiled headers (position-independent code for the libraries, position-independent
# executables for the programs: the compiler refuses a header built with the other), instead
# of building a 140 MB header of its own per target.
set(TOLVANE_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QHash> <QtCore/QList>
  <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QDateTime>
  <QtCore/QDir> <QtCore/QFile> <memory> <optional> <vector> <functional>)
set(TOLVANE_PCH_SOURCE ${PROJECT_SOURCE_DIR}/cmake/PchMain.cpp)
add_library(TolvanePchLibrary STATIC ${TOLVANE_PCH_SOURCE})
add_executable(TolvanePchProgram ${TOLVANE_PCH_SOURCE})
foreach(pch TolvanePchLibrary TolvanePchProgram)
  set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${pch} PRIVATE Qt6::Core)
  tolvane_warnings(${pch})
  target_precompile_headers(${pch} PRIVATE ${TOLVANE_PCH_HEADERS})
endforeach()

function(tolvane_pch target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_precompile_headers(${target} REUSE_FROM TolvanePchProgram)
  else()
    target_precompile_headers(${target} REUSE_FROM TolvanePchLibrary)
  endif()
endfunction()

# tolvane_library(Name SOURCES ... LINKS ...): the library Tolvane::Name.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(Tolvane::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${TOLVANE_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  tolvane_warnings(${name})
  tolvane_pch(${name})
endfunction()

# tolvane_test(Name SOURCES ... LINKS ... [LABELS ...]): tests/Name as one CTest case.
function(tolvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  set(exe ${name}Tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_include_directories(${exe} PRIVATE ${TOLVANE_SOURCE_ROOT} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${ARG_LINKS} GTest::gmock GTest::gtest)
  tolvane_warnings(${exe})
  tolvane_pch(${exe})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if("unit" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TOLVANE_UNIT_TEST_TARGETS ${exe})
  endif()
  add_test(NAME ${name} COMMAND ${exe} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC")
endfunction()

# TOLVANE_SKIP_FOLDERS (a list of folder names) leaves folders out of a local build.
# Adds every direct sub-folder of the current folder that has a CMakeLists.txt.
function(tolvane_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(child IN_LIST TOLVANE_SKIP_FOLDERS)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
