# The check that a plain library's sources name nothing of Qt's, on one header per case:
# whether it refuses the header, and what it names when it does.
# cmake -DCHECK=VeltracPlainSources.cmake -DWORK=folder -P PlainSourcesCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# NAME, the header's text ("|" between lines), what the refusal names ("" when none).
set(cases
    "a widget declared ahead for a parameter"
    "class QWidget|void ChoosePrinter(QWidget* parent)|"
    "QWidget"
    "a class of Qt's ending in a capital"
    "QPointF Where()|"
    "QPointF"
    "Qt's namespace"
    "int colour = Qt::red|"
    "Qt::"
    "a macro of Qt's"
    "Q_DECLARE_METATYPE(TNote)"
    "Q_DECLARE_METATYPE"
    "an integer type of Qt's"
    "struct TSize { qint64 bytes|}|"
    "qint64"
    "a Qt name after code on its line"
    "int x = 0| QString y|"
    "QString"
    "Qt spoken of in comments"
    "// Unlike QWidget, no parent: Qt::red is not used.|int x = 0| // as QString would"
    ""
    "names that only begin like Qt's"
    "constexpr int QUOTA = 1|int Quarter()|int kQWidget = 2|int qint = 3|int QTY_MAX = 4"
    "")

set(failed 0)
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET cases ${i} name)
    list(GET cases ${j} text)
    list(GET cases ${k} named)
    string(REPLACE "|" ";\n" text "${text}")
    set(header "${WORK}/case${i}.h")
    file(WRITE "${header}" "#pragma once\n${text}\n")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DLIBRARY=veltrac_sample -DFILES=${header} -P ${CHECK}
        RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
    # CMake breaks its messages into lines.
    string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
    if(named STREQUAL "")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${name}: refused, but names nothing of Qt's: ${error}")
            set(failed 1)
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${name}: let through, but names ${named}")
        set(failed 1)
    elseif(NOT error MATCHES "veltrac_sample is plain C\\+\\+: .*case${i}\\.h names ${named},")
        message(SEND_ERROR "${name}: refused without saying it names ${named}: ${error}")
        set(failed 1)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "the plain sources check let a case through or refused one wrongly")
endif()
