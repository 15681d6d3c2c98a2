# Shared build rules: every folder under src/ is one library named after it, every folder
# under tests/ one GoogleTest executable registered with CTest.

set(TOLVANE_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
# The data directories of a run from this build: its share/ (laid out as installed) before the
# system's, for programs that are not in its bin/ (tests, copies of an executable).
set(TOLVANE_BUILD_DATA_DIRS "XDG_DATA_DIRS=${CMAKE_BINARY_DIR}/share:/usr/local/share:/usr/share")

function(tolvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                                           -Wnon-virtual-dtor -Woverloaded-virtual -Winvalid-pch)
  if(TOLVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Test programs compile unoptimized in every build: the code under test is built as it ships,
# in the libraries they link, and a test's own code only has to be right, not fast, while
# optimizing GoogleTest's macros costs a clean build on two cores several minutes. Their
# precompiled headers must match (the compiler refuses one built at another level).
function(tolvane_unoptimized target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# Precompiled headers keep a rebuild on two cores short. Every target reuses one of four
# shared ones instead of building a 140 MB header of its own: pure-logic libraries get the Qt
# Core set, the other libraries the widget set as well, and test programs either of those with
# GoogleTest (programs are built position-independent as executables, libraries as shared
# code, and the compiler refuses a header built the other way).
set(TOLVANE_PCH_CORE
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QHash> <QtCore/QSet>
  <QtCore/QList> <QtCore/QPointer> <QtCore/QTimer> <QtCore/QUrl> <QtCore/QUuid>
  <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QDateTime>
  <QtCore/QTimeZone> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QByteArray>
  <algorithm> <cmath> <memory> <optional> <vector> <functional>)
set(TOLVANE_PCH_WIDGETS ${TOLVANE_PCH_CORE}
  <QtGui/QColor> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter> <QtGui/QPainterPath>
  <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QBoxLayout>
  <QtWidgets/QPushButton> <QtWidgets/QToolButton> <QtWidgets/QLineEdit> <QtWidgets/QCheckBox>
  <QtWidgets/QScrollArea>)
set(TOLVANE_PCH_SOURCE ${PROJECT_SOURCE_DIR}/cmake/PchMain.cpp)
add_library(TolvanePchCore STATIC ${TOLVANE_PCH_SOURCE})
add_library(TolvanePchWidgets STATIC ${TOLVANE_PCH_SOURCE})
add_executable(TolvanePchCoreTest ${TOLVANE_PCH_SOURCE})
add_executable(TolvanePchWidgetsTest ${TOLVANE_PCH_SOURCE})
foreach(pch TolvanePchCore TolvanePchCoreTest)
  target_link_libraries(${pch} PRIVATE Qt6::Core)
  set(headers_${pch} ${TOLVANE_PCH_CORE})
endforeach()
foreach(pch TolvanePchWidgets TolvanePchWidgetsTest)
  target_link_libraries(${pch} PRIVATE Qt6::Widgets)
  set(headers_${pch} ${TOLVANE_PCH_WIDGETS})
endforeach()
# The libraries give every function a section of its own, so the link can lay out the code a
# launch runs side by side (see src/App/CMakeLists.txt); their headers are built alike.
foreach(pch TolvanePchCore TolvanePchWidgets)
  target_compile_options(${pch} PRIVATE -ffunction-sections)
endforeach()
foreach(pch TolvanePchCoreTest TolvanePchWidgetsTest)
  target_link_libraries(${pch} PRIVATE GTest::gtest)
  list(APPEND headers_${pch} <gtest/gtest.h>)
  tolvane_unoptimized(${pch})
endforeach()
foreach(pch TolvanePchCore TolvanePchWidgets TolvanePchCoreTest TolvanePchWidgetsTest)
  set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
  tolvane_warnings(${pch})
  target_precompile_headers(${pch} PRIVATE ${headers_${pch}})
endforeach()

# The checksum of each precompiled header's content, next to it: the compile cache hashes
# that instead of reading 140 MB for every file it looks up. Every compile waits for the
# checksums, so a lookup never hashes the header one run and its checksum the next.
set(pch_sums)
foreach(pch TolvanePchCore TolvanePchWidgets TolvanePchCoreTest TolvanePchWidgetsTest)
  set(gch ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${pch}.dir/cmake_pch.hxx.gch)
  add_custom_command(OUTPUT ${gch}.sum
    COMMAND sh -c "sha256sum < \"$1\" > \"$1.sum\"" sh ${gch}
    DEPENDS ${gch} VERBATIM)
  list(APPEND pch_sums ${gch}.sum)
endforeach()
add_custom_target(TolvanePchSums DEPENDS ${pch_sums})

# tolvane_pch(target Core|Widgets): reuse the shared header of that set.
function(tolvane_pch target set)
  add_dependencies(${target} TolvanePchSums)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    tolvane_unoptimized(${target})
    target_precompile_headers(${target} REUSE_FROM TolvanePch${set}Test)
  else()
    target_precompile_headers(${target} REUSE_FROM TolvanePch${set})
  endif()
endfunction()

# Whether a link list reaches Qt's widgets (a library of ours that is not a pure-logic Kit).
function(tolvane_pch_set out)
  set(set Core)
  foreach(link ${ARGN})
    if(link MATCHES "^Qt6::(Gui|Widgets)$" OR (link MATCHES "^Tolvane::" AND NOT link MATCHES "Kit$"))
      set(set Widgets)
    endif()
  endforeach()
  set(${out} ${set} PARENT_SCOPE)
endfunction()

# Unity builds: a target's sources are compiled a batch at a time, so a clean build on two
# cores loads the precompiled header and Qt's templates once per batch instead of once per
# file. Some sources stay on their own: the X11 backends and whatever includes Xlib (its None,
# Bool and Status macros and the backends' like-named xcb helpers break the files they would
# be batched with), and the files below, whose file-local helpers share a name with a
# neighbour's. A new clash shows as a redefinition error: add the file here.
option(TOLVANE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(TOLVANE_UNITY_ALONE
  src/Currency/FloatingCurrencyView.cpp src/KavoList/KavoListSync.cpp
  src/Navigation/GlobalShortcuts.cpp src/Navigation/ModuleBar.cpp
  src/WorldClock/WorldClockSync.cpp tests/Calculator/CalculatorListPanelTests.cpp
  tests/Calendar/BridgeVdirTests.cpp tests/Clipboard/ClipboardListViewTests.cpp
  tests/Clipboard/ClipboardSyncTests.cpp tests/ClipboardHistoryKit/ClipboardSyncTests.cpp
  tests/Settings/AppReachTests.cpp tests/Settings/FloatingToolSettingsTests.cpp
  tests/StatusItems/UpdatesTests.cpp tests/TimerKit/TimerSessionTests.cpp
  tests/TimerKit/TimerStoreTests.cpp tests/WeatherCalendar/EditorVdirTests.cpp)
# The test tool's parts go into two programs of one folder (its suite and tolvane-testtool):
# batched into the suite, the file would be left out of the other.
list(APPEND TOLVANE_UNITY_ALONE tests/TestTool/TestToolParts.cpp)
list(TRANSFORM TOLVANE_UNITY_ALONE PREPEND ${PROJECT_SOURCE_DIR}/)
function(tolvane_unity target)
  if(NOT TOLVANE_UNITY_BUILD)
    return()
  endif()
  # The batches are written here rather than by CMake's own unity build, whose batch files
  # name each source by its absolute path: the compile cache would then miss in every other
  # checkout of the same sources. These name them from the project's root.
  # In a batch every file but the first reads as a header, where a class with a member of a
  # file-local type is worth a warning; in these files it is not.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(binary ${target} BINARY_DIR)
  set(batch "")
  set(count 0)
  set(index 0)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder}/${source})
    endif()
    # A source from another folder may also be compiled by a program that is not batched
    # (the shared test helpers): marking it there would take it from that program.
    string(FIND ${source} ${folder}/ inside)
    set(alone OFF)
    if(NOT inside EQUAL 0 OR source MATCHES "/src/Platform/linux/"
       OR source IN_LIST TOLVANE_UNITY_ALONE)
      set(alone ON)
    else()
      file(STRINGS ${source} xlib REGEX "#include [<\"](X11/|Support/X11Client)" LIMIT_COUNT 1)
      # A tool's parts ask for the app's models, which only a program with the app links
      # (Floating/Panels/ToolServices.h): batched, they would come with their neighbours into
      # every program that links the tool's library.
      file(STRINGS ${source} parts REGEX "^template <> ToolParts (toolParts|pageParts)<"
           LIMIT_COUNT 1)
      if(xlib OR parts)
        set(alone ON)
      endif()
    endif()
    if(alone)
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(APPEND batch "#include \"${relative}\"\n")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target}
      PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR count "${count} + 1")
    if(count EQUAL 8)
      tolvane_unity_batch(${target} ${binary} ${index} "${batch}")
      math(EXPR index "${index} + 1")
      set(batch "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    tolvane_unity_batch(${target} ${binary} ${index} "${batch}")
  endif()
endfunction()

# One batch file, rewritten only when its list changes (so nothing recompiles for nothing).
function(tolvane_unity_batch target binary index content)
  set(file ${binary}/${target}_batches/batch_${index}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
  target_sources(${target} PRIVATE ${file})
  set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOMOC ON)
endfunction()

# tolvane_library(Name SOURCES ... LINKS ...): the library Tolvane::Name.
function(tolvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(Tolvane::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${TOLVANE_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  tolvane_warnings(${name})
  target_compile_options(${name} PRIVATE -ffunction-sections)
  if(name MATCHES "Kit$")
    tolvane_pch(${name} Core)
  else()
    tolvane_pch(${name} Widgets)
  endif()
  tolvane_unity(${name})
endfunction()

# tolvane_tool(Name SOURCES ... LINKS ...): the library of a tool's folder, as tolvane_library,
# which the app links without naming it (tolvane_link_tools).
function(tolvane_tool name)
  tolvane_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TOLVANE_TOOLS Tolvane::${name})
endfunction()

# tolvane_link_tools(target): links every tool's library into `target` once every folder is
# read, so a folder added after the target's own (App comes early in the alphabet) is in too.
function(tolvane_link_tools target)
  # A deferred call reads its arguments when it runs: the target's name goes in as text now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tolvane_link_tools_now [[${target}]])")
endfunction()
function(tolvane_link_tools_now target)
  get_property(tools GLOBAL PROPERTY TOLVANE_TOOLS)
  target_link_libraries(${target} PUBLIC ${tools})
endfunction()

# tolvane_test(Name SOURCES ... LINKS ... [LABELS ...]): tests/Name as one CTest case.
function(tolvane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  set(exe ${name}Tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_include_directories(${exe} PRIVATE ${TOLVANE_SOURCE_ROOT} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${exe} PRIVATE ${ARG_LINKS} GTest::gmock GTest::gtest)
  tolvane_warnings(${exe})
  tolvane_pch_set(set ${ARG_LINKS})
  tolvane_pch(${exe} ${set})
  tolvane_unity(${exe})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if("unit" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY TOLVANE_UNIT_TEST_TARGETS ${exe})
  endif()
  add_test(NAME ${name} COMMAND ${exe} --gtest_brief=1)
  # A test program lies outside the build's bin/: it finds the modules and data of the install
  # layout through the data directories, as a copied executable would.
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;${TOLVANE_BUILD_DATA_DIRS}")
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
