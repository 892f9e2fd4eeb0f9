# Run by cmake --install: writes the menu entry with the program's full path as installed, so
# that a desktop starts it at once, whether or not the prefix's bin folder is on PATH (Debian
# puts ~/.local/bin there only from the next login). The prefix is the one given to
# cmake --install, known only now. Set beforehand: KAVRENA_DESKTOP_ENTRY (the entry's source),
# KAVRENA_BINDIR and KAVRENA_DATADIR (relative to the prefix).
file(READ ${KAVRENA_DESKTOP_ENTRY} entry)
set(program "${CMAKE_INSTALL_PREFIX}/${KAVRENA_BINDIR}/kavrena")
# Exec takes a quoted path with \, ", ` and $ escaped, and each \ of that escaped again as a
# desktop entry's string.
string(REPLACE "\\" "\\\\\\\\" quoted "${program}")
foreach(character "\"" "`" "$")
    string(REPLACE "${character}" "\\\\${character}" quoted "${quoted}")
endforeach()
string(REPLACE "\nExec=kavrena\n" "\nExec=\"${quoted}\"\n" entry "${entry}")
set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${KAVRENA_DATADIR}/applications")
message(STATUS "Installing: ${destination}/kavrena.desktop")
file(WRITE ${destination}/kavrena.desktop "${entry}")
