/*
 * Tolvane exact depth: the projection depth whose outlyingness is the
 * supremum of |x . u - med(u)| / mad(u) over ALL directions u, found by an
 * angular sweep of the sample, beside the four routines of tolvane.h, whose
 * outlyingness is the maximum over a finite set of critical directions.
 *
 * Along u the median follows the rule of the four routines (for odd n the
 * middle projection, for even n half the sum of the two middle ones) and the
 * MAD is the raw median of the absolute deviations (no consistency factor).
 * The supremum is taken over the directions where the MAD is positive; where
 * it is 0, a point whose projection is off the median has ratio +infinity
 * (so a point off a line that holds more than half of the sample has depth
 * 0) and a point on it contributes nothing: the zero-MAD fallback of the
 * four routines, a repair of single directions, never decides a supremum.
 *
 * The exact table lists each direction that ends an arc of the half-turn on
 * which the median and the MAD are fixed linear functions of u, with those
 * functions; the outlyingness of any point is its largest ratio over the
 * rows.  It has about 4n to 6n rows for samples in general position.
 *
 * The interface has plain C linkage and follows the convention of the four
 * routines, so R can call it through .C: every argument is the address of a
 * caller-owned array, integers are 32-bit, values IEEE doubles.  Points are
 * numbered from 1 in the table.  Nothing is kept between calls; the calls
 * are safe on different arrays from several threads at once.
 */
#ifndef TOLVANE_EXACT_H
#define TOLVANE_EXACT_H

#include <stdint.h>

#if defined(_WIN32)
#define TOLVANE_EXACT_API __declspec(dllexport)
#else
#define TOLVANE_EXACT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Columns of the exact table, stored column by column (column c of row r at
 * table[c * rows + r], r counted from 0). */
enum {
  TOLVANE_EXACT_ANGLE = 0, /* the direction t in [0, pi]: u = (cos t, sin t) */
  TOLVANE_EXACT_COS = 1,   /* u, rounded */
  TOLVANE_EXACT_SIN = 2,
  TOLVANE_EXACT_MED = 3,   /* the median of the projections onto u */
  TOLVANE_EXACT_MAD = 4,   /* their MAD (0 exactly where it vanishes) */
  /* The rest describes the row exactly, for the cases that rounding cannot
   * settle: the key k of the direction (u = (-k.y, k.x) / |k|) is the sum of
   * sign * point over the signed point numbers in KEY1..KEY4 (0: no term; a
   * row without terms has u = (COS, SIN) exactly); the median is the mean of
   * the points MEDIAN1 and MEDIAN2; the MAD is w . u with
   * w = (s1 (z1 - m) + s2 (z2 - m)) / 2 for the signed point numbers
   * s1 * i1 in MAD1 and s2 * i2 in MAD2; SCALE is k x 4w, 4 |k| times the
   * MAD. */
  TOLVANE_EXACT_SCALE = 5,
  TOLVANE_EXACT_KEY1 = 6,
  TOLVANE_EXACT_KEY2 = 7,
  TOLVANE_EXACT_KEY3 = 8,
  TOLVANE_EXACT_KEY4 = 9,
  TOLVANE_EXACT_MEDIAN1 = 10,
  TOLVANE_EXACT_MEDIAN2 = 11,
  TOLVANE_EXACT_MAD1 = 12,
  TOLVANE_EXACT_MAD2 = 13,
  TOLVANE_EXACT_COLUMNS = 14
};

/* Values of *status. */
enum {
  TOLVANE_EXACT_OK = 0,
  TOLVANE_EXACT_TABLE_FULL = 1,   /* *rows > *capacity: call again with room for *rows */
  TOLVANE_EXACT_NO_MEMORY = 2,    /* the O(n) working storage could not be obtained */
  TOLVANE_EXACT_BAD_SIZE = 3      /* n < 1 */
};

/*
 * The exact table of the sample (x[i], y[i]), i = 1..n, and the exact
 * outlyingness and depth 1 / (1 + outlyingness) of every sample point.
 *   x, y          n doubles each, read (finite, |value| <= 1e150)
 *   n             sample size, at least 1
 *   capacity      rows the caller has room for: table holds
 *                 capacity * TOLVANE_EXACT_COLUMNS doubles
 *   table         written: the first *rows * TOLVANE_EXACT_COLUMNS doubles
 *                 are the table, column by column
 *   rows          written: the number of rows of the table
 *   outlyingness  n doubles, written (+infinity possible)
 *   depth         n doubles, written
 *   status        written: TOLVANE_EXACT_OK, or the reason nothing but
 *                 *rows was written
 * Working memory is O(n) besides the table; time O(n^2 log n) for the sweep
 * and O(n * rows) for rating the sample points.
 */
TOLVANE_EXACT_API void tolvane_exact_sample(const double *x, const double *y, const int32_t *n,
                                            const int32_t *capacity, double *table,
                                            int32_t *rows, double *outlyingness, double *depth,
                                            int32_t *status);

/*
 * Exact outlyingness and depth of the points (px[j], py[j]), j = 1..count,
 * against the sample and its table from tolvane_exact_sample.  Uses no heap.
 *   px, py        count doubles each, read; count <= 0 writes nothing
 *   x, y, n       the sample, as passed to tolvane_exact_sample
 *   table, rows   its table, read
 *   outlyingness, depth   count doubles each, written
 */
TOLVANE_EXACT_API void tolvane_exact_points(const double *px, const double *py,
                                            const int32_t *count, const double *x,
                                            const double *y, const int32_t *n,
                                            const double *table, const int32_t *rows,
                                            double *outlyingness, double *depth);

#ifdef __cplusplus
}
#endif

#endif
