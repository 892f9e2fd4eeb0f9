# Fails unless the program is built with the protections Windows offers a program: a movable
# image with a 64-bit address space (ASLR, high-entropy VA), data that never runs (DEP), and
# the stack protector in the window's code: its functions call __stack_chk_fail, which the
# front-end defines beside the guard it seeds (stack_guard.cpp).
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
foreach(protection HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)
    string(FIND "${headers}" "\t${protection}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} lacks ${protection}")
    endif()
endforeach()
execute_process(COMMAND ${NM} ${FRONT_END} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
string(REGEX MATCH " U __stack_chk_fail\n" guarded "${symbols}")
if(NOT status EQUAL 0 OR NOT guarded)
    message(FATAL_ERROR "${FRONT_END} was compiled without the stack protector")
endif()
