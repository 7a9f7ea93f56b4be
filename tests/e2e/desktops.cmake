# The desktops people log into, each started once for its test file (run_e2e.sh --desktop);
# included from CMakeLists.txt beside this file. Plasma's pointer and keys go through KWin's
# fake-input protocol, with a client built here.
find_program(VELTRAC_WAYLAND_SCANNER wayland-scanner)
find_file(VELTRAC_FAKE_INPUT_XML fake-input.xml PATHS /usr/share/plasma-wayland-protocols
    NO_DEFAULT_PATH)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(VELTRAC_WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
endif()
set(VELTRAC_E2E_DESKTOP_ENVIRONMENT ${VELTRAC_TEST_ENVIRONMENT})
if(VELTRAC_WAYLAND_SCANNER AND VELTRAC_FAKE_INPUT_XML AND VELTRAC_WAYLAND_CLIENT_FOUND)
    enable_language(C)
    set(fake_input_dir ${CMAKE_CURRENT_BINARY_DIR}/fake-input)
    add_custom_command(
        OUTPUT ${fake_input_dir}/fake-input-client-protocol.h ${fake_input_dir}/fake-input-protocol.c
        COMMAND ${CMAKE_COMMAND} -E make_directory ${fake_input_dir}
        COMMAND ${VELTRAC_WAYLAND_SCANNER} client-header ${VELTRAC_FAKE_INPUT_XML}
            ${fake_input_dir}/fake-input-client-protocol.h
        COMMAND ${VELTRAC_WAYLAND_SCANNER} private-code ${VELTRAC_FAKE_INPUT_XML}
            ${fake_input_dir}/fake-input-protocol.c
        DEPENDS ${VELTRAC_FAKE_INPUT_XML}
        VERBATIM)
    add_executable(kwin_fake_input tools/kwin_fake_input.c
        ${fake_input_dir}/fake-input-protocol.c)
    target_include_directories(kwin_fake_input PRIVATE ${fake_input_dir})
    target_link_libraries(kwin_fake_input PRIVATE PkgConfig::VELTRAC_WAYLAND_CLIENT)
    # A tool of the tests, not of the program: no sanitizer, which the desktop's user runs
    # without the build's environment.
    set_target_properties(kwin_fake_input PROPERTIES C_STANDARD 11)
    target_compile_options(kwin_fake_input PRIVATE -fno-sanitize=all)
    target_link_options(kwin_fake_input PRIVATE -fno-sanitize=all)
    list(APPEND VELTRAC_E2E_DESKTOP_ENVIRONMENT
        "VELTRAC_E2E_FAKE_INPUT=$<TARGET_FILE:kwin_fake_input>")
endif()

# veltrac_add_desktop_e2e(NAME DESKTOP SCRIPT [PRINTER]): one test file on one desktop;
# PRINTER gives it a real print queue (run_e2e.sh --printer).
function(veltrac_add_desktop_e2e name desktop script)
    cmake_parse_arguments(ARG "PRINTER" "" "" ${ARGN})
    set(runner_options --desktop ${desktop})
    set(labels e2e desktop ${desktop})
    if(ARG_PRINTER)
        list(APPEND runner_options --printer)
        list(APPEND labels print)
    endif()
    add_test(NAME ${name}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/run_e2e.sh ${runner_options}
            ${VELTRAC_E2E_INSTALL_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${script}
            ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
        LABELS "${labels}"
        FIXTURES_REQUIRED veltrac_installed
        SKIP_RETURN_CODE 77
        TIMEOUT 300
        ENVIRONMENT "${VELTRAC_E2E_DESKTOP_ENVIRONMENT}")
endfunction()

veltrac_add_desktop_e2e(e2e_desktop_gnome gnome desktop_gnome.py)
veltrac_add_desktop_e2e(e2e_desktop_gnome_no_tray gnome-no-tray desktop_gnome_no_tray.py)
veltrac_add_desktop_e2e(e2e_desktop_plasma plasma desktop_plasma.py)
veltrac_add_desktop_e2e(e2e_desktop_xfce xfce desktop_xfce.py)
veltrac_add_desktop_e2e(e2e_desktop_xfce_print xfce desktop_xfce_print.py PRINTER)
veltrac_add_desktop_e2e(e2e_desktop_gnome_print gnome-no-tray desktop_gnome_print.py PRINTER)
veltrac_add_desktop_e2e(e2e_desktop_plasma_print plasma desktop_plasma_print.py PRINTER)
