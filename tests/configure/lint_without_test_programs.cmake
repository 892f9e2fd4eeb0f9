# A tier that comes to need one program more: the lint preset still configures without it,
# where a build that runs the tests stops and names it. Run on a copy of the sources with that
# tier planted.
#   cmake -DSOURCE_DIR=<the sources> -DWORK_DIR=<scratch> -P lint_without_test_programs.cmake
set(sources ${WORK_DIR}/sources)
file(REMOVE_RECURSE ${WORK_DIR})
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(REMOVE_ITEM entries build)
foreach(entry IN LISTS entries)
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${sources})
endforeach()
set(program kavrena-scratch-tier-program)
file(APPEND ${sources}/tests/e2e/CMakeLists.txt
     "kavrena_find_test_program(KAVRENA_SCRATCH_TIER_PROGRAM ${program})\n")

execute_process(COMMAND ${CMAKE_COMMAND} --preset lint
                WORKING_DIRECTORY ${sources}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The lint preset did not configure without ${program}:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${sources} -B ${WORK_DIR}/tests
                        -DKAVRENA_END_TO_END_TESTS=ON
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0 OR NOT output MATCHES "${program}")
    message(FATAL_ERROR "A build with the end-to-end tests configured without ${program}, or "
                        "failed without naming it:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
