# Packs the release archive of a build as tools/release-archive.sh does, unpacks it and checks
# what a user finds in the folder: the program, and texts their system opens.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DGENERATOR=TGZ|ZIP -P check_archive.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../../tools/release-archive.sh
                        ${BUILD_DIR} ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tools/release-archive.sh failed: ${result}")
endif()
file(GLOB archive ${WORK_DIR}/kavrena-*.tar.gz ${WORK_DIR}/kavrena-*.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive}
                WORKING_DIRECTORY ${WORK_DIR}/unpacked RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${archive}")
endif()
file(GLOB folder ${WORK_DIR}/unpacked/kavrena-*)
file(GLOB entries RELATIVE ${folder} ${folder}/*)
list(SORT entries)
message(STATUS "the archive's folder holds: ${entries}")

if(GENERATOR STREQUAL "ZIP")
    set(expected LICENSE.txt README.txt kavrena.exe)
else()
    # No desktop entry: from an unpacked folder it would start nothing.
    set(expected LICENSE README.md kavrena kavrena-256.png kavrena.svg)
endif()
if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "expected ${expected}")
endif()

# Windows' texts are what every Notepad shows as written: UTF-8 that says so with a byte-order
# mark (Notepad before Windows 10 1903 reads UTF-8 without one in the ANSI code page), lines
# ended by CR LF, every one of them, and no Markdown pointing at pictures or files the archive
# does not hold.
if(GENERATOR STREQUAL "ZIP")
    foreach(text README.txt LICENSE.txt)
        # Read as bytes (as text, CMake drops the CRs), one " xx" for each.
        file(READ ${folder}/${text} content HEX)
        if(NOT content MATCHES "^efbbbf")
            message(FATAL_ERROR "${text} does not start with a UTF-8 byte-order mark")
        endif()
        string(REGEX REPLACE "(..)" " \\1" bytes "${content}")
        string(REGEX MATCHALL " 0a" lineFeeds "${bytes}")
        string(REGEX MATCHALL " 0d 0a" lineEnds "${bytes}")
        list(LENGTH lineFeeds lineFeedCount)
        list(LENGTH lineEnds lineEndCount)
        if(lineFeedCount EQUAL 0 OR NOT lineFeedCount EQUAL lineEndCount)
            message(FATAL_ERROR "${text}: ${lineFeedCount} line feeds, ${lineEndCount} after a CR")
        endif()
    endforeach()
endif()

if(GENERATOR STREQUAL "ZIP")
    file(READ ${folder}/README.txt readme)
    string(REGEX MATCHALL "[A-Za-z0-9_./-]+\\.(png|svg|jpg|md|txt|exe)" named "${readme}")
    foreach(name IN LISTS named)
        if(name MATCHES "\\.(png|svg|jpg|md)$" OR NOT name IN_LIST entries)
            message(FATAL_ERROR "README.txt names ${name}, which the archive does not hold")
        endif()
    endforeach()
    foreach(mark "](" "**" "`" "<!--" "\n## ")
        string(FIND "${readme}" "${mark}" found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "README.txt still has Markdown's \"${mark}\"")
        endif()
    endforeach()
endif()
