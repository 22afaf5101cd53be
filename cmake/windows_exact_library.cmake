# TolvaneExact.dll: the export table from the module-definition file written
# from src/exact/entries/exports.txt (by name, ordinals in the list's order, nothing
# else), the version resource of Tolvane.dll (windows_library.cmake), and
# the GCC, C++ and thread runtimes linked in, so that the DLL needs only
# KERNEL32 and the C runtime, like Tolvane.dll.
set(TOLVANE_EXACT_DEF_FILE ${CMAKE_CURRENT_BINARY_DIR}/TolvaneExact.def)
tolvane_write_exports(def ${PROJECT_SOURCE_DIR}/src/exact/entries/exports.txt ${TOLVANE_EXACT_DEF_FILE}
                      TolvaneExact)
target_sources(TolvaneExact PRIVATE ${TOLVANE_EXACT_DEF_FILE} ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
set_target_properties(TolvaneExact PROPERTIES PREFIX "" OUTPUT_NAME TolvaneExact)
target_link_options(TolvaneExact PRIVATE -static)
