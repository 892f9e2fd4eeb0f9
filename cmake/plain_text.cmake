# The texts of the Windows archive: what the README tells its users, as plain text that every
# Notepad shows as written (UTF-8 with a byte-order mark, CR LF line ends). The README is the one
# source: its part before "# For developers", less what lies between the markers
#   <!-- README.txt leaves out --> and <!-- README.txt takes again -->
# (pictures, and what concerns Linux alone), with the Markdown marks taken away.

# Drops every marked region of TEXT.
function(_kavrena_drop_marked_regions text out)
    set(leave "<!-- README.txt leaves out -->")
    set(take "<!-- README.txt takes again -->")
    string(FIND "${text}" "${leave}" start)
    while(NOT start EQUAL -1)
        string(FIND "${text}" "${take}" end)
        if(end LESS start)
            message(FATAL_ERROR "README.md: a \"${leave}\" without its \"${take}\"")
        endif()
        string(LENGTH "${take}\n" takeLength)
        math(EXPR after "${end} + ${takeLength}")
        string(SUBSTRING "${text}" 0 ${start} before)
        string(SUBSTRING "${text}" ${after} -1 rest)
        set(text "${before}${rest}")
        string(FIND "${text}" "${leave}" start)
    endwhile()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Underlines the headings: "# Title" with "=", "## Title" with "-".
function(_kavrena_underline_headings text out)
    string(REGEX MATCHALL "(^|\n)##? [^\n]+" headings "${text}")
    foreach(heading IN LISTS headings)
        string(REGEX REPLACE "^\n?(#+) (.*)$" "\\1" level "${heading}")
        string(REGEX REPLACE "^\n?(#+) (.*)$" "\\2" title "${heading}")
        string(LENGTH "${title}" length)
        set(mark "=")
        if(level STREQUAL "##")
            set(mark "-")
        endif()
        string(REPEAT "${mark}" ${length} underline)
        string(REGEX REPLACE "^\n" "" heading "${heading}")
        string(REPLACE "${heading}" "${title}\n${underline}" text "${text}")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets OUT to the user's part of the Markdown MARKDOWN as plain text with LF line ends.
function(kavrena_plain_text_readme markdown out)
    string(REPLACE "\r\n" "\n" text "${markdown}")
    string(FIND "${text}" "\n# For developers" end)
    string(SUBSTRING "${text}" 0 ${end} text)
    _kavrena_drop_marked_regions("${text}" text)
    string(REGEX REPLACE "!\\[[^]\n]*\\]\\([^)\n]*\\)\n?" "" text "${text}")  # pictures
    string(REGEX REPLACE "\\[([^]\n]*)\\]\\([^)\n]*\\)" "\\1" text "${text}") # links
    string(REGEX REPLACE "\\*\\*([^*\n]*)\\*\\*" "\\1" text "${text}")       # bold
    string(REGEX REPLACE "`([^`\n]*)`" "\\1" text "${text}")                  # code
    # Tables: the rule under the header goes, the cells are set apart by spaces.
    string(REGEX REPLACE "\n\\|( ---+ \\|)+" "" text "${text}")
    string(REGEX REPLACE "\n\\| \\| " "\n    " text "${text}")
    string(REGEX REPLACE "\n\\| " "\n" text "${text}")
    string(REGEX REPLACE " \\|\n" "\n" text "${text}")
    string(REPLACE " | " "   " text "${text}")
    _kavrena_underline_headings("${text}" text)
    string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
    string(REGEX REPLACE "\n+$" "\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# TEXT as Windows' Notepad reads it: a UTF-8 byte-order mark, then CR LF line ends.
function(kavrena_windows_text text out)
    string(ASCII 239 187 191 byteOrderMark)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    set(${out} "${byteOrderMark}${text}" PARENT_SCOPE)
endfunction()
