/* A stand-in for R.dll, for the R package's Windows build without R: the
 * entries that register a package's routines, and the few that the exact
 * library's .Call entries use to give R's own vectors as the room of its
 * entries, which are all of R that the package's DLLs call.  Linked
 * against, and loaded under Wine, in place of R's; nothing here is ever
 * called, as no R loads the DLLs. */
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

/* The .Call entries' R: vectors made, protected, filled and named. */
__declspec(dllexport) void *R_NilValue, *R_NamesSymbol, *R_DimNamesSymbol;
__declspec(dllexport) void *R_tryCatchError(void *body, void *data, void *handler, void *hdata) {
  (void)body, (void)data, (void)handler, (void)hdata;
  return 0;
}
__declspec(dllexport) void R_PreserveObject(void *object) { (void)object; }
__declspec(dllexport) void R_ReleaseObject(void *object) { (void)object; }
__declspec(dllexport) void *Rf_allocVector(unsigned type, long long length) {
  (void)type, (void)length;
  return 0;
}
__declspec(dllexport) void *Rf_allocMatrix(unsigned type, int rows, int columns) {
  (void)type, (void)rows, (void)columns;
  return 0;
}
__declspec(dllexport) void *Rf_protect(void *object) { return object; }
__declspec(dllexport) void Rf_unprotect(int count) { (void)count; }
__declspec(dllexport) void *Rf_mkChar(const char *text) {
  (void)text;
  return 0;
}
__declspec(dllexport) void *Rf_setAttrib(void *object, void *name, void *value) {
  (void)name, (void)value;
  return object;
}
__declspec(dllexport) void SET_STRING_ELT(void *vector, long long k, void *value) {
  (void)vector, (void)k, (void)value;
}
__declspec(dllexport) void *SET_VECTOR_ELT(void *vector, long long k, void *value) {
  (void)vector, (void)k;
  return value;
}
__declspec(dllexport) int Rf_length(void *object) {
  (void)object;
  return 0;
}
__declspec(dllexport) int Rf_nrows(void *object) {
  (void)object;
  return 0;
}
__declspec(dllexport) int *INTEGER(void *object) {
  (void)object;
  return 0;
}
__declspec(dllexport) double *REAL(void *object) {
  (void)object;
  return 0;
}
