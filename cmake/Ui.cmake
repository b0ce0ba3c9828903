# The Qt side: windows (src/*/ui), platform adapters (src/*/qt, src/*/hid),
# the workbench executable, the Qt-based command-line tool and the window tests.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets SerialPort Charts Test LinguistTools)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h PATHS /usr/include/x86_64-linux-gnu/qt6 REQUIRED)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

# ktr_qt_library(name dir... [DEPS ...]): a static library of the Qt code in
# the given folders (sources, headers, forms, resources), with its
# dependencies declared like the core's. Forms are looked up in its own
# folders only, so a window can use only the forms of its own subsystem.
function(ktr_qt_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  set(dirs)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h
      ${CMAKE_SOURCE_DIR}/${dir}/*.ui ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    list(FILTER found EXCLUDE REGEX ".*/main\\.cpp$")
    list(APPEND srcs ${found})
    list(APPEND dirs ${CMAKE_SOURCE_DIR}/${dir})
  endforeach()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS "${dirs}")
  target_compile_options(${name} PRIVATE ${KTR_WARNINGS})
  # Core headers use names such as "slots" and "signals" freely; Qt's keyword
  # macros would rewrite them, so Qt code spells Q_SIGNALS / Q_SLOTS / Q_EMIT.
  target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Platform adapters: Qt's timers, Qt's serial port, hidapi.
ktr_qt_library(ktr_util_qt   DIRS src/util/qt   DEPS ktr_util Qt6::Core)
ktr_qt_library(ktr_link_qt   DIRS src/link/qt   DEPS ktr_link ktr_util_qt Qt6::SerialPort)
ktr_qt_library(ktr_link_hid  DIRS src/link/hid  DEPS ktr_link Qt6::Core PkgConfig::HIDAPI)

# Windows, one library per subsystem, each on its own core library.
ktr_qt_library(ktr_util_ui      DIRS src/util/ui      DEPS ktr_util Qt6::Widgets)
ktr_qt_library(ktr_link_ui      DIRS src/link/ui      DEPS ktr_link ktr_util_ui Qt6::Widgets Qt6::SerialPort)
ktr_qt_library(ktr_protocol_ui  DIRS src/protocol/ui  DEPS ktr_protocol ktr_util_ui Qt6::Charts)
ktr_qt_library(ktr_params_ui    DIRS src/params/ui    DEPS ktr_params ktr_tools ktr_protocol_ui ktr_util_ui)
ktr_qt_library(ktr_transfer_ui  DIRS src/transfer/ui  DEPS ktr_transfer ktr_app ktr_util_ui)
ktr_qt_library(ktr_tools_ui     DIRS src/tools/ui     DEPS ktr_tools ktr_params ktr_protocol_ui ktr_util_ui)
ktr_qt_library(ktr_workbench_ui DIRS src/workbench/ui DEPS ktr_workbench ktr_help ktr_transfer_ui ktr_protocol_ui
  ktr_util_ui ${QSCINTILLA_LIBRARY})
target_include_directories(ktr_workbench_ui PUBLIC ${QSCINTILLA_INCLUDE_DIR})
# The main window puts the others together, with the link (serial port,
# built-in simulator, USB) behind them.
ktr_qt_library(ktr_app_ui       DIRS src/app/ui       DEPS ktr_app ktr_sim ktr_link_qt ktr_link_hid ktr_link_ui
  ktr_protocol_ui ktr_params_ui ktr_transfer_ui ktr_tools_ui ktr_workbench_ui ktr_util_qt ktr_util_ui)
# Lets the about box find the README of the tree the program was built from.
target_compile_definitions(ktr_app_ui PRIVATE KTR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
file(GLOB KTR_UI_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/*/ui)

file(GLOB KTR_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
if(KTR_TS_FILES)
  qt_add_translations(ktr_app_ui TS_FILES ${KTR_TS_FILES} RESOURCE_PREFIX /i18n)
endif()

add_executable(ktr-konfigurator ${CMAKE_SOURCE_DIR}/src/app/ui/main.cpp)
target_compile_options(ktr-konfigurator PRIVATE ${KTR_WARNINGS})
target_link_libraries(ktr-konfigurator PRIVATE ktr_app_ui)

file(GLOB KTR_UI_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*_test.cpp)
if(KTR_UI_TESTS)
  add_executable(ui_tests ${KTR_UI_TESTS} ${CMAKE_SOURCE_DIR}/tests/ui/ui_test_main.cpp)
  ktr_test_program(ui_tests)
  target_include_directories(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(ui_tests PRIVATE ktr_app_ui Qt6::Test GTest::gtest GTest::gmock)
  # Window tests reach into the generated Ui:: classes of the windows.
  set_target_properties(ui_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    AUTOUIC_SEARCH_PATHS "${KTR_UI_DIRS}")
  gtest_discover_tests(ui_tests DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The hidapi backend against a scripted hidapi (tests/hid/fake_hidapi.cpp),
# linked instead of the library, so read errors and unplugging can be played.
file(GLOB KTR_HID_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hid/*.cpp)
if(KTR_HID_TESTS)
  add_executable(hidapi_backend_tests ${KTR_HID_TESTS} ${CMAKE_SOURCE_DIR}/src/link/hid/hidapi_backend.cpp)
  target_compile_options(hidapi_backend_tests PRIVATE ${KTR_WARNINGS})
  target_include_directories(hidapi_backend_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
    ${HIDAPI_INCLUDE_DIRS})
  target_link_libraries(hidapi_backend_tests PRIVATE ktr_link Qt6::Core Qt6::Test GTest::gtest)
  set_target_properties(hidapi_backend_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(hidapi_backend_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ui)
endif()
