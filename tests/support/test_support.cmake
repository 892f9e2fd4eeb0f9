# The helpers the test programs share, on either platform: kavrena_test_support (scratch
# directories and recording stand-ins for the platform, with the SOURCES given), and the rules
# of the rows and of the window, written once and compiled into every program that runs them on
# an implementation (kavrena_toggle_list_contract, kavrena_main_window_contract).
#   kavrena_add_test_support([SOURCES file...] LIBRARIES target...)
function(kavrena_add_test_support)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "SOURCES;LIBRARIES")
    set(support ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    add_library(kavrena_test_support STATIC ${support}/scratch_directory.cpp ${arg_SOURCES})
    target_include_directories(kavrena_test_support PUBLIC ${support}/..)
    target_link_libraries(kavrena_test_support PUBLIC kavrena_model ${arg_LIBRARIES}
                          PRIVATE kavrena_warnings)
    foreach(contract toggle_list main_window)
        add_library(kavrena_${contract}_contract OBJECT ${support}/${contract}_contract.cpp)
        target_link_libraries(kavrena_${contract}_contract PUBLIC kavrena_test_support
                              PRIVATE kavrena_warnings)
    endforeach()
endfunction()
