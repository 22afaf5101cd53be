# Tolvane.dll: the export table from the module-definition file (by name,
# ordinals 1 to 4, nothing else), the version resource, and the GCC and C++
# runtimes linked in, so that the DLL needs only KERNEL32 and the C runtime.
enable_language(RC)

set(TOLVANE_DEF_FILE ${CMAKE_CURRENT_BINARY_DIR}/Tolvane.def)
tolvane_write_exports(def ${PROJECT_SOURCE_DIR}/src/critical/boundary/exports.txt ${TOLVANE_DEF_FILE}
                      Tolvane)

# The resource takes its version from the project, which takes it from DESCRIPTION.
set(TOLVANE_VERSION ${PROJECT_VERSION})
set(TOLVANE_VERSION_NUMBERS
    "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(src/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)

target_sources(Tolvane PRIVATE ${TOLVANE_DEF_FILE} ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
set_target_properties(Tolvane PROPERTIES PREFIX "" OUTPUT_NAME Tolvane)
target_link_options(Tolvane PRIVATE -static)
