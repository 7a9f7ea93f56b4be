# The sources of a plain C++ library name nothing of Qt's: a forward declaration of a Qt class
# compiles without Qt's headers, and would put a widget into a plain library's interface.
# Comments may speak of Qt.
#
# Included by VeltracPlain.cmake; also a script of its own, for its test:
#   cmake -DLIBRARY=name "-DFILES=a.h;b.cpp" -P VeltracPlainSources.cmake

# Qt's classes (QWidget, QPointF: a capital Q, a capital, a small letter somewhere), its
# namespace, its macros and its integer types.
set(VELTRAC_QT_NAME
    "(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z0-9_]*[a-z][A-Za-z0-9_]*|Qt::|Q_[A-Z_]+|q(u?int(8|16|32|64)|real|sizetype)([^A-Za-z0-9_]|$))")

# veltrac_check_plain_sources(NAME FILES): fails the configure when a file names Qt's.
function(veltrac_check_plain_sources name files)
    foreach(file IN LISTS files)
        file(STRINGS "${file}" lines REGEX "[Qq]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "//.*$" "" code "${line}")
            if(code MATCHES "${VELTRAC_QT_NAME}")
                string(REGEX MATCH "[A-Za-z0-9_:]+" qt "${CMAKE_MATCH_2}")
                message(FATAL_ERROR "${name} is plain C++: ${file} names ${qt}, which is Qt's")
            endif()
        endforeach()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    veltrac_check_plain_sources("${LIBRARY}" "${FILES}")
endif()
