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

file(GLOB KTR_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/*/ui/*.h ${CMAKE_SOURCE_DIR}/src/*/ui/*.ui
  ${CMAKE_SOURCE_DIR}/src/*/qt/*.cpp ${CMAKE_SOURCE_DIR}/src/*/qt/*.h
  ${CMAKE_SOURCE_DIR}/src/*/hid/*.cpp ${CMAKE_SOURCE_DIR}/src/*/hid/*.h
  ${CMAKE_SOURCE_DIR}/src/*/ui/*.qrc)
list(FILTER KTR_UI_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
file(GLOB KTR_UI_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/*/ui)

add_library(ktr_ui STATIC ${KTR_UI_SOURCES})
set_target_properties(ktr_ui PROPERTIES AUTOUIC_SEARCH_PATHS "${KTR_UI_DIRS}")
target_compile_options(ktr_ui PRIVATE ${KTR_WARNINGS})
# Core headers use names such as "slots" and "signals" freely; Qt's keyword
# macros would rewrite them, so Qt code spells Q_SIGNALS / Q_SLOTS / Q_EMIT.
target_compile_definitions(ktr_ui PUBLIC QT_NO_KEYWORDS)
# Lets the about box find the README of the tree the program was built from.
target_compile_definitions(ktr_ui PRIVATE KTR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_include_directories(ktr_ui PUBLIC ${CMAKE_SOURCE_DIR}/src ${QSCINTILLA_INCLUDE_DIR})
target_link_libraries(ktr_ui PUBLIC
  ktr_app ktr_link ktr_protocol ktr_params ktr_compiler ktr_help ktr_workbench ktr_transfer ktr_tools ktr_sim
  Qt6::Widgets Qt6::SerialPort Qt6::Charts ${QSCINTILLA_LIBRARY} PkgConfig::HIDAPI)

file(GLOB KTR_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
if(KTR_TS_FILES)
  qt_add_translations(ktr_ui TS_FILES ${KTR_TS_FILES} RESOURCE_PREFIX /i18n)
endif()

add_executable(ktr-konfigurator ${CMAKE_SOURCE_DIR}/src/app/ui/main.cpp)
target_compile_options(ktr-konfigurator PRIVATE ${KTR_WARNINGS})
target_link_libraries(ktr-konfigurator PRIVATE ktr_ui)

file(GLOB KTR_UI_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/*_test.cpp)
if(KTR_UI_TESTS)
  add_executable(ui_tests ${KTR_UI_TESTS} ${CMAKE_SOURCE_DIR}/tests/ui/ui_test_main.cpp)
  target_compile_options(ui_tests PRIVATE ${KTR_WARNINGS})
  target_include_directories(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(ui_tests PRIVATE ktr_ui Qt6::Test GTest::gtest GTest::gmock)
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
