# The version is written once, in project(VERSION); everything that shows it is generated from
# there into the build tree: a header for the code, and the Windows resource script and
# manifest. The caption is the product's name and its major.minor version.
set(KAVRENA_CAPTION "${PROJECT_NAME}${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(KAVRENA_RELEASE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(KAVRENA_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")

configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/kavrena_version.h.in
               ${KAVRENA_GENERATED_DIR}/kavrena_version.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/win32/kavrena.rc.in ${KAVRENA_GENERATED_DIR}/kavrena.rc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/win32/kavrena.manifest.in
               ${KAVRENA_GENERATED_DIR}/kavrena.manifest @ONLY)
