# Shared build settings: compiler cache, warnings and sanitizers.

find_program(ZELVAR_CCACHE ccache)
if(ZELVAR_CCACHE)
  # A base directory lets build folders of the same checkout share cached objects.
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${ZELVAR_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

set(ZELVAR_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(ZELVAR_SANITIZE)
  add_compile_options(-fsanitize=${ZELVAR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ZELVAR_SANITIZE})
endif()

# Warnings for our own targets only (third-party headers come in as SYSTEM).
function(zelvar_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(ZELVAR_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Registers a GoogleTest executable with ctest; extra arguments are its sources.
# Widget tests (those with the editor's test main) share one X server: two at once would take
# each other's keyboard focus and cover each other's windows when a test reads what a window
# shows, so they take turns on the display while other tests run beside them.
function(zelvar_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main)
  zelvar_target_warnings(${name})
  set(lock "")
  if(ZelvarEditorTestMain IN_LIST ARG_LIBRARIES)
    set(lock RESOURCE_LOCK display)
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}" ${lock})
endfunction()
