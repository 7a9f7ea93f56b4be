# Helpers shared by the test folders.

# Environment of every test: its own runtime folder, a fixed time zone other than UTC, the
# French locale the program is written for, and Qt without any display.
set(VELTRAC_TEST_RUNTIME_DIR "${CMAKE_BINARY_DIR}/test-runtime")
file(MAKE_DIRECTORY "${VELTRAC_TEST_RUNTIME_DIR}")
file(CHMOD "${VELTRAC_TEST_RUNTIME_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(VELTRAC_TEST_ENVIRONMENT
    "XDG_RUNTIME_DIR=${VELTRAC_TEST_RUNTIME_DIR}"
    "TZ=Europe/Paris"
    "LANG=fr_FR.UTF-8"
    "LC_ALL="
    # Qt, fontconfig and the GL stack keep caches for the life of the process.
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
)

# A GoogleTest executable; every test case becomes a CTest test.
function(veltrac_add_gtest name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${VELTRAC_TEST_ENVIRONMENT}")
endfunction()

# A Qt Test executable run on the offscreen platform.
function(veltrac_add_qtest name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}"
        ENVIRONMENT "${VELTRAC_TEST_ENVIRONMENT};QT_QPA_PLATFORM=offscreen")
endfunction()
