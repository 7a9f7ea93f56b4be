# Plain C++ libraries: standard C++ (with the C library's POSIX calls), no Qt. Such a library gets the project root as its
# only include folder and may link only other plain libraries of the tree, so a Qt header in
# its sources fails to compile; the check at the end of configuring makes a Qt library (or any
# other) added to its link line, an extra include folder, or a Qt name in the sources and
# headers of its folder (VeltracPlainSources.cmake) fail the configure.

include(${CMAKE_CURRENT_LIST_DIR}/VeltracPlainSources.cmake)

# veltrac_plain_library(NAME SOURCES...): a static plain library.
function(veltrac_plain_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES VELTRAC_PLAIN ON AUTOMOC OFF AUTORCC OFF)
    set_property(GLOBAL APPEND PROPERTY VELTRAC_PLAIN_LIBRARIES ${name})
endfunction()

function(veltrac_check_plain_libraries)
    get_property(plain GLOBAL PROPERTY VELTRAC_PLAIN_LIBRARIES)
    foreach(name IN LISTS plain)
        get_target_property(links ${name} LINK_LIBRARIES)
        if(NOT links)
            set(links "")
        endif()
        foreach(lib IN LISTS links)
            set(lib_plain OFF)
            if(TARGET ${lib})
                get_target_property(lib_plain ${lib} VELTRAC_PLAIN)
            endif()
            if(NOT lib_plain)
                message(FATAL_ERROR
                    "${name} is plain C++: it may link only plain libraries of the tree, not ${lib}")
            endif()
        endforeach()
        get_target_property(includes ${name} INCLUDE_DIRECTORIES)
        if(NOT includes STREQUAL PROJECT_SOURCE_DIR)
            message(FATAL_ERROR
                "${name} is plain C++: its only include folder is the project root, not ${includes}")
        endif()
        get_target_property(folder ${name} SOURCE_DIR)
        file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.h" "${folder}/*.cpp")
        veltrac_check_plain_sources(${name} "${sources}")
    endforeach()
endfunction()

# Runs once every folder has set its libraries up.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL veltrac_check_plain_libraries)
