/*
 * Tolvane: bivariate projection depth over a finite set of critical
 * directions derived from the sample: the outlyingness is the largest ratio
 * over them.  The exact depth, with the supremum over all directions, is
 * the other library's (include/tolvane_exact.h).
 *
 * Every argument is the address of a caller-owned array; a single value is
 * an array of one element.  Integers are 32-bit signed, values IEEE doubles,
 * and positions count from 1.  No routine checks its arguments or the
 * lengths of the arrays: the caller supplies at least the element counts
 * given below.  The routines keep nothing between calls.
 */
#ifndef TOLVANE_H
#define TOLVANE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Depth of every point of the sample (x[i], y[i]), i = 1..n, and the
 * critical direction table of the sample.
 *   x      n doubles, shifted in place during the call when some x[i] <= 0
 *          (by 1 - min x[i]), and given back bit for bit before return
 *   y      n doubles, read
 *   n      sample size; n <= 0 writes nothing
 *   dep    n doubles, written: dep[i] = 1 / (1 + outlyingness of point i)
 *   med    2n^2 doubles, written: median of the projections along angle[r]
 *   mad    2n^2 doubles, written: their MAD, or the zero-MAD fallback
 *   angle  2n^2 doubles, written: the direction of row r, in [-pi/2, pi/2]
 * A one-point sample gets depth 1 and the rows (0, its projection, 0) and
 * (pi/2, its projection, 0).
 * Ends the process with a message on standard error, before touching any
 * argument, when its working storage cannot be obtained.
 */
void pdsample_(double *x, const double *y, const int32_t *n, double *dep,
               double *med, double *mad, double *angle);

/*
 * Depth of the further point p = (p[1], p[2]) against the sample and the
 * table that pdsample_ wrote for it.  p takes part in this call's frame; the
 * table rows rate p in the frame pdsample_ had, so a point left of the
 * sample gets the same depth as after translating p and the sample together.
 *   p      2 doubles; p[1] shifted during the call and given back bit for
 *          bit, p[2] read
 *   x, y, n                as passed to pdsample_ (x as in pdsample_)
 *   dep    1 double, written
 *   med, mad, angle        the table from pdsample_, read
 * Ends the process like pdsample_ when its working storage cannot be
 * obtained.
 */
void pdpoint_(double *p, double *x, const double *y, const int32_t *n,
              double *dep, const double *med, const double *mad,
              const double *angle);

/*
 * Returns the k-th smallest of a[1..n] (1 <= k <= n, no NaN) and leaves
 * a[k] at its place, a[1..k-1] <= a[k] <= a[k+1..n].  idx[1..n] is moved
 * in step with a; its content is never read as a number, so it may be
 * uninitialised.  Uses no heap.
 */
double select_(const int32_t *k, const int32_t *n, double *a, int32_t *idx);

/*
 * Sorts a[1..n] in ascending order and permutes idx[1..n] in step
 * (not stable).  n <= 1 leaves both arrays untouched.  Uses no heap.
 */
void quicksort_(const int32_t *n, double *a, int32_t *idx);

#ifdef __cplusplus
}
#endif

#endif /* TOLVANE_H */
