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
# The texts, and on Windows the one guide made of the two: Chinese first, for the program's users
# read Chinese, then English.
set(texts README.md README.zh-CN.md LICENSE)
foreach(text IN LISTS texts)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${text})
    file(READ ${PROJECT_SOURCE_DIR}/${text} content)
    string(REPLACE "\r\n" "\n" content${text} "${content}")
endforeach()
set(commitLine "")
set(chineseCommitLine "")
if(KAVRENA_SOURCE_COMMIT)
    set(commitLine "\nThis release was built from commit ${KAVRENA_SOURCE_COMMIT}.\n")
    set(chineseCommitLine "\n本版本由提交 ${KAVRENA_SOURCE_COMMIT} 构建。\n")
endif()
if(WIN32)
    kavrena_plain_text_readme("${contentREADME.zh-CN.md}" chinese)
    kavrena_plain_text_readme("${contentREADME.md}" english)
    kavrena_windows_text("${chinese}\n${english}${commitLine}" readme)
    kavrena_windows_text("${contentLICENSE}" license)
    set(archiveTexts README.txt LICENSE.txt)
    set(contentREADME.txt "${readme}")
    set(contentLICENSE.txt "${license}")
else()
    string(APPEND contentREADME.md "${commitLine}")
    string(APPEND contentREADME.zh-CN.md "${chineseCommitLine}")
    set(archiveTexts ${texts})
endif()
foreach(name IN LISTS archiveTexts)
    file(WRITE ${KAVRENA_GENERATED_DIR}/archive/${name} "${content${name}}")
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
