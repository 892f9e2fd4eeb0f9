# The Chinese guide and the English one tell users the same: every command, path and file name
# the Chinese one gives (what it sets as code) is in the English one's part for users, and both
# hold the same panel table (position, label and key) and the box's failure text.
# Run as: cmake -DSOURCE_DIR=... -P check_guides.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SOURCE_DIR}/README.zh-CN.md chinese)
file(READ ${SOURCE_DIR}/README.md english)
string(FIND "${english}" "\n# For developers" end)
string(SUBSTRING "${english}" 0 ${end} english)

string(REGEX MATCHALL "`[^`\n]+`" codes "${chinese}")
list(REMOVE_DUPLICATES codes)
foreach(code IN LISTS codes)
    string(FIND "${english}" "${code}" found)
    if(found EQUAL -1)
        message(SEND_ERROR "README.md's guide does not give ${code}, which README.zh-CN.md does")
    endif()
endforeach()

# The panel table's rows: "| N | label | … | `key` |".
foreach(guide chinese english)
    string(REGEX MATCHALL "\n\\| [0-9]+ \\| [^|\n]+ \\|[^\n]*\\| `[a-z0-9]+` \\|" rows "${${guide}}")
    set(panels${guide} "")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^\n\\| ([0-9]+) \\| ([^|\n]+) \\|.*\\| `([a-z0-9]+)` \\|$" "\\1 \\2 \\3"
                             panel "${row}")
        list(APPEND panels${guide} "${panel}")
    endforeach()
endforeach()
list(LENGTH panelschinese count)
if(count EQUAL 0 OR NOT panelschinese STREQUAL panelsenglish)
    message(SEND_ERROR "the panel tables differ:\n  ${panelschinese}\n  ${panelsenglish}")
endif()

foreach(text "文件生成失败，请联系作者" "生成plist" "/var/mobile/Library/kBatteryDoctor")
    foreach(guide chinese english)
        string(FIND "${${guide}}" "${text}" found)
        if(found EQUAL -1)
            message(SEND_ERROR "the ${guide} guide does not say \"${text}\"")
        endif()
    endforeach()
endforeach()

# The Chinese guide is Chinese throughout: outside commands, paths, links and markers, no run of
# four English words.
string(REGEX REPLACE "`[^`\n]*`" "" prose "${chinese}")
string(REGEX REPLACE "<!--[^\n]*-->" "" prose "${prose}")
string(REGEX REPLACE "!?\\[[^]\n]*\\]\\([^)\n]*\\)" "" prose "${prose}")
string(REGEX MATCH "[A-Za-z][A-Za-z'-]*([ ,]+[A-Za-z][A-Za-z'-]*)([ ,]+[A-Za-z][A-Za-z'-]*)([ ,]+[A-Za-z][A-Za-z'-]*)"
       english_run "${prose}")
if(english_run)
    message(SEND_ERROR "README.zh-CN.md has English in its prose: \"${english_run}\"")
endif()

# A user reads README.md's part for users in about five minutes: at most 140 lines and 1,250
# words (tables and Chinese labels counted as words); what builders need is in docs/.
string(REGEX MATCHALL "\n" user_lines "${english}")
string(REGEX MATCHALL "[^ \t\n]+" user_words "${english}")
list(LENGTH user_lines line_count)
list(LENGTH user_words word_count)
if(line_count GREATER 140 OR word_count GREATER 1250)
    message(SEND_ERROR "README.md's part for users has ${line_count} lines and ${word_count} "
                       "words, more than a user reads in five minutes")
endif()
