# The package installs two shared objects: Tolvane, the four routines of the
# depth over the critical directions, and TolvaneExact, the exact depth over
# all directions, each exporting only its own names.
libs <- paste0(c("Tolvane", "TolvaneExact"), SHLIB_EXT)
dest <- file.path(R_PACKAGE_DIR, paste0("libs", R_ARCH))
dir.create(dest, recursive = TRUE, showWarnings = FALSE)
file.copy(libs, dest, overwrite = TRUE)
if (file.exists("symbols.rds"))
  file.copy("symbols.rds", dest, overwrite = TRUE)
