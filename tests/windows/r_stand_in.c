/* A stand-in for R.dll, for the R package's Windows build without R: the
 * entries that register a package's routines, which are all of R that the
 * package's DLLs call.  Linked against, and loaded under Wine, in place of
 * R's; nothing here is ever called, as no R loads the DLLs. */
__declspec(dllexport) int R_registerRoutines(void *dll, const void *c, const void *call,
                                             const void *fortran, const void *external) {
  (void)dll, (void)c, (void)call, (void)fortran, (void)external;
  return 1;
}
__declspec(dllexport) int R_useDynamicSymbols(void *dll, int value) {
  (void)dll;
  return value;
}
__declspec(dllexport) int R_forceSymbols(void *dll, int value) {
  (void)dll;
  return value;
}
