# kavrena_find_test_program(VARIABLE NAME... [find_program options]): a program that tests run,
# such as Xvfb or a validator; configuring fails without it. A build configured only for its
# compile commands (KAVRENA_COMPILE_COMMANDS_ONLY, the lint presets) runs no test, so there it
# is looked for but may be missing: lint then configures on a machine where the tests' packages
# are not installed yet, whatever program a tier comes to need.
macro(kavrena_find_test_program variable)
    if(KAVRENA_COMPILE_COMMANDS_ONLY)
        find_program(${variable} ${ARGN})
    else()
        find_program(${variable} ${ARGN} REQUIRED)
    endif()
endmacro()
