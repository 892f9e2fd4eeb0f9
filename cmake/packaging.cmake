# The release archive: one flat folder holding the program and what belongs beside it, to be
# unpacked into any folder its user can write and run from there (the program writes its file
# beside itself). What goes in is the "archive" install component; tools/release-archive.sh
# packs it, under the name and in the format written here.
#   Linux:   kavrena-MAJOR.MINOR.PATCH-linux-x86_64.tar.gz
#   Windows: kavrena-MAJOR.MINOR.PATCH-windows-x86_64.zip
# On Windows the texts are plain .txt files that every Notepad opens (cmake/plain_text.cmake).
set(KAVRENA_SOURCE_COMMIT "" CACHE STRING
    "The commit the release is built from, named at the end of the archive's README")

include(${CMAKE_CURRENT_LIST_DIR}/plain_text.cmake)
foreach(text README.md LICENSE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    if(WIN32 AND text STREQUAL "README.md")
        kavrena_plain_text_readme("${content}" content)
    endif()
    if(text STREQUAL "README.md" AND KAVRENA_SOURCE_COMMIT)
        string(APPEND content "\nThis release was built from commit ${KAVRENA_SOURCE_COMMIT}.\n")
    endif()
    if(WIN32)
        kavrena_windows_text("${content}" content)
        get_filename_component(name ${text} NAME_WE)
        set(name ${name}.txt)
    else()
        set(name ${text})
    endif()
    file(WRITE ${KAVRENA_GENERATED_DIR}/archive/${name} "${content}")
    install(FILES ${KAVRENA_GENERATED_DIR}/archive/${name} DESTINATION . COMPONENT archive
            EXCLUDE_FROM_ALL)
endforeach()

set(archive_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
if(WIN32)
    set(archive_name kavrena-${archive_version}-windows-x86_64.zip)
else()
    set(archive_name kavrena-${archive_version}-linux-x86_64.tar.gz)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/release-archive-name "${archive_name}\n")
