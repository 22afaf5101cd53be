/*
 * Tolvane exact depth: the projection depth whose outlyingness is the
 * supremum of |x . u - med(u)| / mad(u) over ALL directions u, found by an
 * angular sweep of the sample, beside the four routines of tolvane.h, whose
 * outlyingness is the maximum over a finite set of critical directions.
 *
 * Along u the median follows the rule of the four routines (for odd n the
 * middle projection, for even n half the sum of the two middle ones) and the
 * MAD is the raw median of the absolute deviations (no consistency factor),
 * or, as the entries that sweep the sample take it as an option, the
 * high-breakdown MAD one rank above (TOLVANE_EXACT_MAD_HIGH_BREAKDOWN).
 * The supremum is taken over the directions where the MAD is positive; where
 * it is 0, a point whose projection is off the median has ratio +infinity
 * (so a point off a line that holds more than half of the sample has depth
 * 0) and a point on it contributes nothing: the zero-MAD fallback of the
 * four routines, a repair of single directions, never decides a supremum.
 *
 * The exact table lists each direction that ends an arc of the half-turn on
 * which the median and the MAD are fixed linear functions of u, with those
 * functions; the outlyingness of any point is its largest ratio over the
 * rows.  It has about 4n rows for samples in general position (3.9n to
 * 4.6n measured up to n = 10^6).
 *
 * The interface has plain C linkage and follows the convention of the four
 * routines, so R can call it through .C: every argument is the address of a
 * caller-owned array, integers are 32-bit, values IEEE doubles (but for the
 * entries ending in _into, which take a room function).  Points are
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

/* Values of *status.  Every entry writes *status; on any value but
 * TOLVANE_EXACT_OK it writes nothing else, except where its comment says.
 * tolvane_exact_describe gives each value's text. */
enum {
  TOLVANE_EXACT_OK = 0,
  TOLVANE_EXACT_TABLE_FULL = 1,  /* an output needs more room than its capacity: the
                                    entry wrote the room it needs, call again; it may
                                    have used the output's cells as scratch */
  TOLVANE_EXACT_NO_MEMORY = 2,   /* the working storage could not be obtained */
  TOLVANE_EXACT_BAD_SIZE = 3,    /* n < 1, or a count, capacity or thread count out of range */
  TOLVANE_EXACT_BAD_VALUE = 4,   /* a sample coordinate or an argument value is NaN or
                                    infinite, a level is outside (0, 1], or split
                                    directions are out of order or on an event */
  TOLVANE_EXACT_BAD_RANGE = 5,   /* the sample's nonzero coordinates span more than one
                                    power-of-two scale can bring into the predicates' range */
  TOLVANE_EXACT_BAD_TABLE = 6,   /* the table is not one of this sample: its size, point
                                    numbers, order of directions or continuity */
  TOLVANE_EXACT_POINT_RANGE = 7, /* a point to rate has a nonzero coordinate too far
                                    below or beyond the sample's for the predicates */
  TOLVANE_EXACT_MAP_RANGE = 8,   /* a MAD of the map is so small beside the sample's
                                    coordinates that the geometry's predicates leave
                                    their range, or a region's vertex is beyond the
                                    largest double */
  TOLVANE_EXACT_FAULT = 9        /* the library met a state it holds impossible: a fault
                                    of the library, nothing of the call's doing */
};

/*
 * The text of a status, for a host to show after the name of the argument
 * at fault ("'x' has nonzero coordinates that span ..."): a clause that
 * starts with a verb, in English, without a final stop.  A value that is no
 * status has a text too.
 *   status        read
 *   text          written: the address of a constant, NUL-terminated text
 */
TOLVANE_EXACT_API void tolvane_exact_describe(const int32_t *status, const char **text);

/* Power-of-two scaling.  The depth does not change when the sample and the
 * points are scaled together, so every entry scales the sample by one power
 * of two 2^e, chosen from the sample alone, into the range where the exact
 * predicates cannot underflow or overflow.  The table's MED, MAD and SCALE
 * are in that scaled frame; vertices and locations written by the geometry
 * entries are in the caller's frame.  e = 0 for every sample whose
 * coordinates are of ordinary size.
 *
 * The map, the regions, the median and the rating of further points work
 * in a frame of their own, the sample times 2^g with g a function of the
 * sample's binary exponents alone (the power of two that brings its largest
 * coordinate nearest to 1 within the range below), the table's columns
 * brought there exactly.  So a sample times 2^k gives its map, median and
 * regions times 2^k bit for bit, as its depths; where a vertex or the
 * median is subnormal in the caller's frame, it is that result rounded
 * once more, to a multiple of 2^-1074.
 *
 * With E and F the binary exponents of the largest and the smallest nonzero
 * coordinate after scaling, the range is E <= 496, F >= -480 and
 * 2F - E >= -900: a sample is in range, for some e, exactly when its
 * nonzero coordinates span at most about 2^698 (E - F <= 698), whatever
 * their size; otherwise TOLVANE_EXACT_BAD_RANGE.  Every finite coordinate
 * within that span is allowed, up to the largest double.  A point's nonzero
 * coordinates, in the frame 2^g, must have exponents from
 * max(-1022, -960 - F) to 1000 - E (for a sample near 1, from about 1e-286
 * to 1e300, whatever the sample's own size); otherwise
 * TOLVANE_EXACT_POINT_RANGE. */

/* The MADs of the sweep.  With the absolute deviations |x . u - med| of
 * the sample along u sorted, d_(1) <= ... <= d_(n): */
enum {
  /* their median: d_((n+1)/2) for odd n, (d_(n/2) + d_(n/2+1)) / 2 for
   * even n, the MAD of the four routines */
  TOLVANE_EXACT_MAD_MEDIAN = 0,
  /* the high-breakdown MAD, one rank above: d_((n+3)/2) for odd n,
   * (d_(n/2+1) + d_(n/2+2)) / 2 for even n, n at least 3.  rrcov's CovSde
   * takes it (after Tyler 1994 and Gather and Hilker 1997): its
   * outlyingness over every pair's normal is this one's times a constant
   * of n.  Its MAD vanishes only where a line holds at least n/2 + 2 of
   * the sample (for odd n, (n + 3) / 2), one point more than for the
   * median's. */
  TOLVANE_EXACT_MAD_HIGH_BREAKDOWN = 1
};

/*
 * The exact table of the sample (x[i], y[i]), i = 1..n, and the exact
 * outlyingness and depth 1 / (1 + outlyingness) of every sample point.
 *   x, y          n doubles each, read
 *   n             sample size, at least 1
 *   mad           TOLVANE_EXACT_MAD_MEDIAN or TOLVANE_EXACT_MAD_HIGH_BREAKDOWN
 *                 (another value: TOLVANE_EXACT_BAD_VALUE; the latter with
 *                 n < 3: TOLVANE_EXACT_BAD_SIZE); the table is that MAD's,
 *                 and so is everything read from it (the map, regions,
 *                 median, ratings and estimators)
 *   threads       worker threads for the sweep and the rating, at least 1;
 *                 every count gives the same bits
 *   capacity      rows the caller has room for: table holds
 *                 capacity * TOLVANE_EXACT_COLUMNS doubles
 *   table         written: the first *rows * TOLVANE_EXACT_COLUMNS doubles
 *                 are the canonical table, column by column
 *   rows          written: the number of rows of the table (also on
 *                 TOLVANE_EXACT_TABLE_FULL, when the table's cells may have
 *                 been overwritten)
 *   exponent      written: e, the table's frame is the sample times 2^e
 *   outlyingness  n doubles, written (+infinity possible)
 *   depth         n doubles, written
 *   argmax        n int32, written: the table row (from 1) at which each
 *                 point's outlyingness is attained, the first such row
 *   status        written
 */
TOLVANE_EXACT_API void tolvane_exact_sample(const double *x, const double *y, const int32_t *n,
                                            const int32_t *mad, const int32_t *threads,
                                            const int32_t *capacity, double *table, int32_t *rows,
                                            int32_t *exponent, double *outlyingness, double *depth,
                                            int32_t *argmax, int32_t *status);

/*
 * The fit of a sample: tolvane_exact_sample's table and ratings, with the
 * depth map that rated them and the frame that rates further points
 * (tolvane_exact_rate), from one build of the map.
 *   capacity      rows the caller has room for in table, and in index
 *   map_rows      written: the rows of the depth map (tolvane_exact_map)
 *   index         written: each map row's row in the table, from 1, in table
 *                 order; the map is those rows of the table
 *   frame         TOLVANE_EXACT_FRAME_SIZE doubles, written
 *   the rest as for tolvane_exact_sample (the exponent is the frame's too)
 */
TOLVANE_EXACT_API void tolvane_exact_fit(const double *x, const double *y, const int32_t *n,
                                         const int32_t *mad, const int32_t *threads,
                                         const int32_t *capacity, double *table, int32_t *rows,
                                         int32_t *map_rows, int32_t *index, double *frame,
                                         double *outlyingness, double *depth, int32_t *argmax,
                                         int32_t *status);

/* Room for an output whose size only the work finds.  An entry that takes
 * a room function asks it once for each such output, on the calling
 * thread, with the output's exact count, after the work that finds it and
 * before writing it; the function returns the caller's block for that
 * many elements, or NULL, which for a positive count stops the entry with
 * TOLVANE_EXACT_NO_MEMORY (a count of 0 needs no block).  Where the count
 * would exceed the largest int32 the function is not asked and the status
 * is TOLVANE_EXACT_BAD_SIZE.  One allocation of the exact size, however
 * many rows the sample needs (the sweep keeps its rows in 64 bytes each
 * until the table's room is given, and gives them back as it writes them).
 * Blocks given are the caller's, also on a status other than
 * TOLVANE_EXACT_OK.  The function must not throw or unwind through the
 * entry. */
enum {
  TOLVANE_EXACT_ROOM_TABLE = 0,    /* count rows: count * TOLVANE_EXACT_COLUMNS doubles */
  TOLVANE_EXACT_ROOM_INDEX = 1,    /* count int32: rows' numbers in a table (the map's
                                      index, a map piece's numbers) */
  TOLVANE_EXACT_ROOM_VERTICES = 2, /* count vertices: 2 * count doubles, every x, then
                                      every y */
  TOLVANE_EXACT_ROOM_LINES = 3     /* count int32: the sizes of the lines */
};
typedef void *(*tolvane_exact_room_fn)(void *context, int32_t output, int32_t count);

/*
 * tolvane_exact_fit with its table and the map's index in the room the
 * function gives: the same bits, from one sweep, without a guess.
 *   room, context the room function, and what it is passed
 *   rows          written: the table's rows, whose room was asked
 *                 (TOLVANE_EXACT_ROOM_TABLE)
 *   map_rows      written: the map's rows, the index's room
 *                 (TOLVANE_EXACT_ROOM_INDEX, asked after the table's)
 *   the rest as for tolvane_exact_fit
 */
TOLVANE_EXACT_API void tolvane_exact_fit_into(const double *x, const double *y, const int32_t *n,
                                              const int32_t *mad, const int32_t *threads,
                                              tolvane_exact_room_fn room, void *context,
                                              int32_t *rows, int32_t *map_rows, double *frame,
                                              double *outlyingness, double *depth, int32_t *argmax,
                                              int32_t *status);

/* Doubles of a fit's frame: what rating needs of the sample beyond the
 * rows it rates against (the frames' exponents, the exponents of the
 * sample's extremes, its coordinatewise middle values and its size), found
 * once, in O(n), so that each later call costs O(rows). */
enum { TOLVANE_EXACT_FRAME_SIZE = 7 };

/*
 * The frame of a sample, as tolvane_exact_fit writes it: for fits kept
 * without one, and to check a kept one.  O(n).
 *   frame         TOLVANE_EXACT_FRAME_SIZE doubles, written
 */
TOLVANE_EXACT_API void tolvane_exact_frame(const double *x, const double *y, const int32_t *n,
                                           double *frame, int32_t *status);

/*
 * tolvane_exact_points with the fit's frame: the same bits, in O(rows +
 * count) time whatever n, for a table or a map of the sample whose frame
 * it is.  It checks the frame's form and of the table what reading it and
 * the sample through it needs: its angles in order, which finds a wrong
 * row count, and its point numbers (TOLVANE_EXACT_BAD_TABLE);
 * the rest the caller vouches for, as for a table it checked once
 * (tolvane_exact_check): a frame or cells of another sample give other
 * bits, never a read outside the arrays.
 */
TOLVANE_EXACT_API void tolvane_exact_rate(const double *px, const double *py,
                                          const int32_t *count, const double *x,
                                          const double *y, const int32_t *n, const double *frame,
                                          const double *table, const int32_t *rows,
                                          const int32_t *threads, double *outlyingness,
                                          double *depth, int32_t *argmax, int32_t *status);

/*
 * Decides whether a table is the exact table of the sample, bit for bit:
 * its form (size, point numbers, directions), then the sample swept again
 * on one thread, with the MAD of its fit (mad as for tolvane_exact_sample),
 * and every cell compared.  No check from the rows alone is
 * complete (a point appended to the sample, or one moved where its rows
 * keep their forms, passes every row's own test): the ranks that decide
 * each row are the sweep's.  So it costs the sweep of tolvane_exact_sample
 * on one thread, O(n log n) time and a table's room, less than a fit
 * (which rates the sample too); a host that checks an object once, when it
 * first meets it, pays it once.
 *   status        written: TOLVANE_EXACT_OK or TOLVANE_EXACT_BAD_TABLE (or
 *                 the sample's own status)
 */
TOLVANE_EXACT_API void tolvane_exact_check(const double *x, const double *y, const int32_t *n,
                                           const int32_t *mad, const double *table,
                                           const int32_t *rows, int32_t *status);

/*
 * The depth map: the rows of the table that can attain the outlyingness of
 * some point of the plane, within the rounding bound, in table order.
 * Rating a point against the map gives the same bits as against the table.
 * It keeps every row whose exact ratio comes within a relative 2^-40 (and
 * the rounding of the table's columns, measured per sample) of the largest
 * at some point, and the first row, and every row whose MAD is 0; where
 * that rounding leaves no margin, or the rows' direction / MAD and
 * median / MAD span more than 2^300 (a MAD tiny beside the coordinates),
 * it is the whole table.  About sqrt(n)
 * rows for samples in general position (67 of faithful's 1487).
 *   capacity      rows the caller has room for in map and index
 *   map           written: *map_rows rows of TOLVANE_EXACT_COLUMNS, column
 *                 by column, a table in its own right
 *   map_rows      written (also on TOLVANE_EXACT_TABLE_FULL)
 *   index         *map_rows int32, written: each map row's row in the table,
 *                 from 1
 */
TOLVANE_EXACT_API void tolvane_exact_map(const double *x, const double *y, const int32_t *n,
                                         const double *table, const int32_t *rows,
                                         const int32_t *capacity, double *map,
                                         int32_t *map_rows, int32_t *index, int32_t *status);

/*
 * Exact outlyingness and depth of the points (px[j], py[j]), j = 1..count,
 * against the sample and its table, or its map (the same bits, faster).
 * Checks the table's size and point numbers (TOLVANE_EXACT_BAD_TABLE).
 *   px, py        count doubles each, read; a NaN coordinate gives NaN, an
 *                 infinite one outlyingness +infinity and depth 0
 *   count         at least 0
 *   threads       worker threads, at least 1
 *   outlyingness, depth   count doubles each, written
 *   argmax        count int32, written: the row (from 1) of the table given
 *                 at which the outlyingness is attained, 0 for a point with
 *                 a non-finite coordinate
 *   status        TOLVANE_EXACT_BAD_TABLE for a table of the wrong size or
 *                 with point numbers outside the sample (not a full check:
 *                 tolvane_exact_check), TOLVANE_EXACT_POINT_RANGE for a
 *                 point out of the scaled range
 */
TOLVANE_EXACT_API void tolvane_exact_points(const double *px, const double *py,
                                            const int32_t *count, const double *x,
                                            const double *y, const int32_t *n,
                                            const double *table, const int32_t *rows,
                                            const int32_t *threads, double *outlyingness,
                                            double *depth, int32_t *argmax, int32_t *status);

/*
 * Depth regions {z : depth(z) >= level} for levels[l], l = 1..level_count,
 * from the map (or the table).  Each region is a convex polygon, its
 * vertices counterclockwise; a segment (2 vertices) or a point (1) where it
 * is degenerate; empty (0) above the largest depth.
 * The largest depth is that of the median (tolvane_exact_median): at that
 * level the region is the median alone, above it empty.  Below it, the
 * polygon is the intersection of every row's strip |u . z - med| <= c mad,
 * c = 1 / level - 1, in the table's rounded columns, decided exactly; each
 * vertex is the crossing of two of its lines within a few units in the last
 * place, so its outlyingness is c within 32u (c + (|vx| + |vy| + G) / m),
 * u = 2^-53, G = max |x_i| + |y_i|, m the smallest positive MAD of the map
 * (and 2^-1074 / m more where the caller's frame makes it subnormal).
 * Every sample point whose depth (as tolvane_exact_points rates it) is at
 * least the level lies in its region: where the rounded strips miss one
 * (a strip thinner than the rounding of its median, as where most points
 * lie nearly on a line), the region is the convex hull of the polygon and
 * those points, and along a line the segment reaches them.  Levels below
 * about 2^-440 / G are found for z / 2^k, where c mad cannot overflow.
 * TOLVANE_EXACT_MAP_RANGE where a MAD of the map is so small beside the
 * sample's coordinates (by more than 2^300 in the rows' direction / MAD
 * and median / MAD) that the median's predicates would leave their range;
 * the map is then the whole table; also where a vertex in the caller's
 * frame is beyond the largest double (a low level of a sample near it).
 * Where more than half of the sample lies on a line, the regions are
 * segments of that line (outlyingness along it, rounded); where the
 * points of finite outlyingness are one point, that point.
 * TOLVANE_EXACT_BAD_TABLE, beside the map's form, where its rows of zero
 * MAD cannot be the sample's: a line that holds half of the sample or
 * less, two that share no sample point, or parallel ones apart.
 *   levels        level_count doubles in (0, 1], read
 *   capacity      vertices the caller has room for in vx, vy (all levels)
 *   vx, vy        written: the vertices of level 1, then of level 2, ...
 *   vertices      level_count int32, written: the vertex count of each level
 *   total         written: the sum of vertices (also on TABLE_FULL)
 */
TOLVANE_EXACT_API void tolvane_exact_regions(const double *x, const double *y, const int32_t *n,
                                             const double *map, const int32_t *map_rows,
                                             const double *levels, const int32_t *level_count,
                                             const int32_t *capacity, double *vx, double *vy,
                                             int32_t *vertices, int32_t *total,
                                             int32_t *status);

/*
 * tolvane_exact_regions with the vertices in the room the function gives
 * (TOLVANE_EXACT_ROOM_VERTICES, asked once with *total): the same bits,
 * without a guess.
 */
TOLVANE_EXACT_API void tolvane_exact_regions_into(const double *x, const double *y,
                                                  const int32_t *n, const double *map,
                                                  const int32_t *map_rows, const double *levels,
                                                  const int32_t *level_count,
                                                  tolvane_exact_room_fn room, void *context,
                                                  int32_t *vertices, int32_t *total,
                                                  int32_t *status);

/*
 * The projection median: the location of maximum depth, unique where that
 * depth is positive.  In the plane it solves the linear program
 * min c subject to |u . z - med| <= c mad for every row of the map, in the
 * table's rounded columns: the crossing of the three active constraints,
 * within a few units in the last place of that program's solution; its
 * outlyingness and depth are those a further point at it gets.  On a line
 * that holds more than half of the sample the median is on it, with the
 * outlyingness along it (two active rows, one rising and one falling along
 * the line), sought again from the line's sample point nearest to it while
 * 32u d a is above 2^-30, d its distance from the point it was sought
 * from and a the steepest slope of the ratios along the line (points close
 * together far from the line's first point); beside it only the line's
 * own sample points are rated, each of them where
 * 32u a (|z_x v_x| + |z_y v_y|) is above 2^-30, v the line's direction.
 * Where only one point has finite outlyingness, that point (with the rows
 * whose zero MAD puts it there).  Every depth is 0 when the lines
 * of zero MAD share no point (three points in general position).  Where a
 * MAD is so tiny beside the coordinates that the rounded program cannot be
 * trusted (32u (|z| + G) / m above 2^-30: points on a line in decimals but
 * not in binary, points 2^-100 apart beside points near 1), every sample
 * point is rated too, and the deepest taken when it beats the program's
 * solution (as also the nearest sample point, where it is rated a rounding
 * deeper), with the certificate found at it among the rows within a
 * relative 2^-30 of its largest ratio in the rounded columns or, where
 * none is (in a steep sample their rounding can pass that), within
 * 32u (c + (|z| + G) / mad) of its outlyingness.  At outlyingness 0 every
 * row is tight on both sides of its strip, and the certificate is three
 * rows of distinct directions, their sides chosen to surround the origin.
 * TOLVANE_EXACT_MAP_RANGE and TOLVANE_EXACT_BAD_TABLE as for the regions.
 *   median        2 doubles, written: the location, NaN when every depth is 0
 *   outlyingness  written: its outlyingness (+infinity when every depth is 0)
 *   depth         written
 *   active        3 int32, written: the certificate, the signed map rows
 *                 (from 1; - for the lower side of the row's strip) whose
 *                 constraints are tight at the median, 0 for none: each
 *                 signed ratio (u . z - med) / mad there is the
 *                 outlyingness (within the rounded columns' bound above),
 *                 and the origin lies in the triangle (or on the segment)
 *                 of their signed u / mad, so no move of the point lowers
 *                 them all; on a line of zero MAD one rising and one
 *                 falling along it; where the point is pinned by zero MADs,
 *                 those rows.  All 0 where every depth is 0 (and, not
 *                 met on any sample tried, where no such rows are found)
 */
TOLVANE_EXACT_API void tolvane_exact_median(const double *x, const double *y, const int32_t *n,
                                            const double *map, const int32_t *map_rows,
                                            double *median, double *outlyingness,
                                            double *depth, int32_t *active, int32_t *status);

/*
 * Rows of a depth map numbered in its table: each signed map row (from 1,
 * negative for the lower side of a row's strip, as the median's
 * certificate gives them; 0 for none, kept) becomes the signed row of the
 * table that the map's index names.
 *   index         map_rows int32, read: each map row's row in the table,
 *                 from 1, as tolvane_exact_fit writes it
 *   count         the rows to renumber, at least 0
 *   rows          count int32, read and written in place
 *   status        written: TOLVANE_EXACT_BAD_VALUE for a row beyond the
 *                 map's (nothing written then)
 */
TOLVANE_EXACT_API void tolvane_exact_table_rows(const int32_t *index, const int32_t *map_rows,
                                                const int32_t *count, int32_t *rows,
                                                int32_t *status);

/*
 * The room for the table of n points that nearly always suffices,
 * 8n + 16 rows, about twice what samples in general position need (a fit
 * that needs more says so with TOLVANE_EXACT_TABLE_FULL and the rows), and
 * the largest n whose room, rows of TOLVANE_EXACT_COLUMNS doubles, is one
 * array of at most 2^31 - 1 doubles (what a host with 32-bit array sizes
 * can hand over).
 *   n             read, at least 0
 *   rows          written, capped at the largest int32
 *   largest       written
 */
TOLVANE_EXACT_API void tolvane_exact_room(const int32_t *n, int32_t *rows, int32_t *largest);

/*
 * The limits both hosts check before their calls, one definition each.
 *   critical_size        written: the four routines' largest sample, 11585
 *                        (their largest work array's byte count, 16n^2, is
 *                        formed in signed 32-bit arithmetic)
 *   critical_coordinate  written: the four routines' largest coordinate in
 *                        absolute value, 1e150 (their squares stay finite)
 *   exact_size           written: the largest exact sample, as
 *                        tolvane_exact_room gives it
 *   cutoff               written: the depth below which a sample point is
 *                        called an outlier by default,
 *                        1 / (1 + sqrt(qchisq(0.975, 2)) / qnorm(0.75))
 */
TOLVANE_EXACT_API void tolvane_exact_limits(int32_t *critical_size, double *critical_coordinate,
                                            int32_t *exact_size, double *cutoff);

/*
 * What the library's own work costs, from one model of its code measured
 * against it; hosts add the arrays they hold.  Every argument is read but
 * the four results.
 *   n, distinct   the sample's size and its count of distinct points
 *   rows          the rows further points are rated against (a map's)
 *   points        the count of further points
 *   threads       threads of the work, at least 1
 *   fit_seconds, fit_bytes         about the time and the working storage
 *                 of the fit (tolvane_exact_fit) on `threads` threads
 *   rating_seconds, rating_bytes   the same of rating the points in one
 *                 call (tolvane_exact_rate)
 */
TOLVANE_EXACT_API void tolvane_exact_costs(const int32_t *n, const int32_t *distinct,
                                           const int32_t *rows, const double *points,
                                           const int32_t *threads, double *fit_seconds,
                                           double *fit_bytes, double *rating_seconds,
                                           double *rating_bytes);

/*
 * The estimators below read a fit's depths (and outlyingness): depth
 * holds n doubles in [0, 1], those of tolvane_exact_sample (or join) for
 * the sample; TOLVANE_EXACT_BAD_VALUE otherwise.
 */

/*
 * The depth level of each coverage: the level of coverage p, 0 < p <= 1,
 * is the depth of the ceil(p n)-th deepest sample point (p n within 1e-9
 * of a whole number taken as that number), so that the region at that
 * level holds at least that share of the sample, more where depths tie.
 * A level may be 0 (a coverage that needs points of depth 0), which no
 * region entry takes.
 *   coverage      count doubles in (0, 1], read
 *   levels        count doubles, written
 *   achieved      count doubles, written: the share of the sample at or
 *                 above each level
 */
TOLVANE_EXACT_API void tolvane_exact_coverage(const double *depth, const int32_t *n,
                                              const double *coverage, const int32_t *count,
                                              double *levels, double *achieved,
                                              int32_t *status);

/*
 * The depth-trimmed mean: the mean of the sample points of depth at least
 * level, summed in sample order.
 *   level         in (0, 1]
 *   mean          2 doubles, written: NaN when no point is that deep
 *   held          written: the number of points averaged
 */
TOLVANE_EXACT_API void tolvane_exact_trimmed_mean(const double *x, const double *y,
                                                  const int32_t *n, const double *depth,
                                                  const double *level, double *mean,
                                                  int32_t *held, int32_t *status);

/* Weight functions of tolvane_exact_stahel_donoho. */
enum {
  /* rrcov's CovSde: with r the outlyingness over the MAD scaled to
   * consistency at the normal (the library's times the MAD's constant, see
   * tolvane_exact_stahel_donoho) and the cutoff c = sqrt(qchisq(tune, 2)), 1 for r <= 0.8 c, 0 for
   * r >= c and 1 - 3v^2 + 2v^3 between, v = ((r / c)^2 - 0.64) / 0.36; the scatter takes the
   * weights squared. */
  TOLVANE_EXACT_WEIGHT_SDE = 1,
  /* Zuo, Cui and He (2004): with c the median depth of the sample, 1 for a
   * depth d >= c, (exp(-k (1 - d / c)^2) - exp(-k)) / (1 - exp(-k)) below;
   * the scatter takes the weights. */
  TOLVANE_EXACT_WEIGHT_DEPTH = 2
};

/*
 * The Stahel-Donoho estimate: the mean of the sample weighted by each
 * point's weight, and their scatter about it (weights as the weight
 * function says), rescaled so that the median squared robust distance is
 * qchisq(0.5, 2) = 2 log 2, that of a normal sample.  Where the weighted
 * scatter's reciprocal condition number (1-norm) is below the double
 * epsilon (the points of positive weight on one line) it is not rescaled.
 *   mad           the MAD of the fit that gave the outlyingness (as for
 *                 tolvane_exact_sample), which gives the constant that
 *                 scales the outlyingness to consistency at the normal:
 *                 qnorm(3/4) for the median's, and for the high-breakdown
 *                 MAD qnorm(1/2 + k / (2n)), k = floor((n + 3) / 2) its
 *                 (lower) rank, the quantile of |N(0, 1)| that the k-th of
 *                 n absolute deviations estimates, as rrcov's CovSde takes
 *                 it (CovSde from the approximation 26.2.23 of Abramowitz
 *                 and Stegun, within 4.5e-4); n at least 4 for it
 *                 (TOLVANE_EXACT_BAD_SIZE), where the quantile is finite
 *   outlyingness  n doubles, read: the library's (over the raw MAD), as
 *                 tolvane_exact_sample gives them (+infinity allowed)
 *   weight        TOLVANE_EXACT_WEIGHT_SDE or TOLVANE_EXACT_WEIGHT_DEPTH
 *   tune          in (0, 1): the cutoff's quantile (sde)
 *   k             positive: the depth weight's steepness (depth)
 *   center        2 doubles, written (NaN when no point has positive weight)
 *   cov           4 doubles, written: the scatter, column by column
 *   cutoff        written: c of the weight function
 *   weights       n doubles, written
 *   scaled        n doubles, written: the outlyingness times the MAD's
 *                 constant
 *   distances     n doubles, written: each point's robust distance, the
 *                 square root of its Mahalanobis distance from center in
 *                 cov (NaN where the scatter is singular)
 *   classical     n doubles, written: the same from the sample mean and
 *                 covariance (denominator n - 1; NaN where singular, n < 2)
 *   positive      written: the points of positive weight (0: no estimate)
 *   singular      written: 1 where the scatter is singular, else 0
 */
TOLVANE_EXACT_API void tolvane_exact_stahel_donoho(
    const double *x, const double *y, const int32_t *n, const int32_t *mad,
    const double *outlyingness, const double *depth, const int32_t *weight, const double *tune,
    const double *k, double *center, double *cov, double *cutoff, double *weights, double *scaled,
    double *distances, double *classical, int32_t *positive, int32_t *singular, int32_t *status);

/*
 * The area of the depth region of each level in (0, 1] (the regions of
 * tolvane_exact_regions, by the shoelace formula from their first vertex;
 * 0 for a segment, a point or an empty region), the share of the sample
 * at or above the level, and the region's vertex count.
 *   area, achieved   level_count doubles each, written
 *   vertices      level_count int32, written
 */
TOLVANE_EXACT_API void tolvane_exact_region_areas(const double *x, const double *y,
                                                  const int32_t *n, const double *map,
                                                  const int32_t *map_rows, const double *depth,
                                                  const double *levels,
                                                  const int32_t *level_count, double *area,
                                                  double *achieved, int32_t *vertices,
                                                  int32_t *status);

/* Forms of the bagplot's bag and loop. */
enum {
  /* As Rousseeuw, Ruts and Tukey (1999): between the depth regions around
   * n / 2 points, the inner one holding at most floor(n / 2) sample points
   * and the outer one more, interpolated along each ray from the median,
   * r = (1 - lambda) r_inner + lambda r_outer with
   * lambda = (n / 2 - inner count) / (outer count - inner count), at the
   * directions of both regions' vertices; the inner region is the median
   * alone when the deepest points hold more than floor(n / 2), and the bag
   * is that point where it holds more itself (more than half of the
   * sample coincides there). */
  TOLVANE_EXACT_BAG_INTERPOLATED = 0,
  /* The depth region at the level of coverage 1/2 (tolvane_exact_coverage),
   * which holds at least half of the sample, more where depths tie. */
  TOLVANE_EXACT_BAG_REGION = 1,
  /* The loop: the convex hull of the sample points inside the fence. */
  TOLVANE_EXACT_LOOP_POINTS = 0,
  /* The hull of those points and of the bag's vertices, which holds the
   * whole bag (the bag can reach past the points). */
  TOLVANE_EXACT_LOOP_WITH_BAG = 1
};

/*
 * The bagplot: the bag (bag_form), the fence (the bag inflated `factor`
 * times about the projection median), the loop (loop_form) and where each
 * sample point lies.  A point is in the bag when its depth is at least the
 * inner level, or at least the outer level and it lies in the bag's
 * polygon; it is outside when it lies outside the fence's polygon, decided
 * exactly on its vertices (a point on the fence is inside, as the paper
 * flags only the points outside), and always when its depth is 0.  Where
 * the regions are segments of a line that holds more than half of the
 * sample, so are the bag and the fence, and a point is placed along it.
 * Where a depth is positive more than half of the sample is (a line or a
 * point holds the points of positive depth, and more than half of the
 * sample), so both regions exist; where every depth is 0 there is no bag
 * (no vertices, every point outside, median NaN).  The bag's vertices are constructions:
 * each is within a few units in the last place of its ray's interpolation;
 * decisions are exact on them.
 *   factor        at least 1
 *   bag_form      TOLVANE_EXACT_BAG_INTERPOLATED or TOLVANE_EXACT_BAG_REGION
 *   loop_form     TOLVANE_EXACT_LOOP_POINTS or TOLVANE_EXACT_LOOP_WITH_BAG
 *   capacity      vertices the caller has room for in each of the bag, the
 *                 fence and the loop; n + 4 * map_rows + 4 always suffices
 *   median        2 doubles, written
 *   levels        3 doubles, written: the inner and the outer level (0 for
 *                 none) and lambda; the region form gives its level twice
 *                 and lambda 0
 *   bag_x, bag_y, fence_x, fence_y   written: *bag_vertices each,
 *                 counterclockwise
 *   loop_x, loop_y   written: *loop_vertices, counterclockwise
 *   bag_vertices, loop_vertices   written (also on TOLVANE_EXACT_TABLE_FULL)
 *   where         n int32, written: 1 in the bag, 2 in the loop (inside the
 *                 fence, outside the bag), 3 outside the fence
 *   held          written: the points in the bag
 */
TOLVANE_EXACT_API void tolvane_exact_bagplot(
    const double *x, const double *y, const int32_t *n, const double *map,
    const int32_t *map_rows, const double *depth, const double *factor,
    const int32_t *bag_form, const int32_t *loop_form, const int32_t *capacity,
    double *median, double *levels, double *bag_x, double *bag_y, int32_t *bag_vertices,
    double *fence_x, double *fence_y, double *loop_x, double *loop_y, int32_t *loop_vertices,
    int32_t *where, int32_t *held, int32_t *status);

/*
 * The half-turn split into arcs of about equal work, for sweeping them
 * apart (threads, processes, machines).  A split direction is no event
 * direction of the sweep; arc a (from 1) runs from split a - 1 to split a,
 * with t = 0 and t = pi as the outer ends.
 *   mad           the MAD of the fit, as for tolvane_exact_sample: its
 *                 events are the ones a split avoids
 *   arcs          at least 1
 *   splits        2 * (arcs - 1) doubles, written: each split direction as
 *                 a vector (x, y) with y > 0, exact
 */
TOLVANE_EXACT_API void tolvane_exact_splits(const double *x, const double *y, const int32_t *n,
                                            const int32_t *mad, const int32_t *arcs, double *splits,
                                            int32_t *status);

/*
 * The table rows of arcs first .. first + count - 1 (from 1) of a split, on
 * `threads` threads, in table order.  Joining the rows of every arc in
 * order gives the canonical table of tolvane_exact_sample bit for bit.
 *   mad           as for tolvane_exact_splits, the same for every arc
 *   splits, arcs  as from tolvane_exact_splits
 *   capacity, table, rows   as for tolvane_exact_sample
 */
TOLVANE_EXACT_API void tolvane_exact_arcs(const double *x, const double *y, const int32_t *n,
                                          const int32_t *mad, const double *splits,
                                          const int32_t *arcs, const int32_t *first,
                                          const int32_t *count, const int32_t *threads,
                                          const int32_t *capacity, double *table, int32_t *rows,
                                          int32_t *status);

/*
 * tolvane_exact_arcs with the rows in the room the function gives
 * (TOLVANE_EXACT_ROOM_TABLE, asked once with *rows): the same bits,
 * without a guess.
 */
TOLVANE_EXACT_API void tolvane_exact_arcs_into(const double *x, const double *y, const int32_t *n,
                                               const int32_t *mad, const double *splits,
                                               const int32_t *arcs, const int32_t *first,
                                               const int32_t *count, const int32_t *threads,
                                               tolvane_exact_room_fn room, void *context,
                                               int32_t *rows, int32_t *status);

/*
 * The join: checks a table joined from arcs and rates the sample's points
 * through its map, as tolvane_exact_fit does.  The check is of each
 * row on its own, in O(rows): its size, point numbers and directions in
 * order, each row's median and MAD the forms of its named points, and
 * continuous from row to row, within the rounding bound.  It finds arcs
 * damaged, dropped, repeated or of another split; it is not the complete
 * check of tolvane_exact_check, which would cost the sweep that the arcs
 * spared (a table built for another sample may pass it).
 *   exponent      written: e of the table's frame, as tolvane_exact_sample's
 *   map_rows, index, frame   written, as by tolvane_exact_fit (index: room
 *                 for rows)
 *   outlyingness, depth, argmax   n each, written
 */
TOLVANE_EXACT_API void tolvane_exact_join(const double *x, const double *y, const int32_t *n,
                                          const double *table, const int32_t *rows,
                                          const int32_t *threads, int32_t *exponent,
                                          int32_t *map_rows, int32_t *index, double *frame,
                                          double *outlyingness, double *depth,
                                          int32_t *argmax, int32_t *status);

/* Doubles of a map piece: what the join of map pieces needs of the rows a
 * piece did not keep (their count, the extremes and the rounding of their
 * dual points, whether those stay in range), all finite. */
enum { TOLVANE_EXACT_PIECE_SIZE = 7 };

/*
 * The fit that keeps only the depth map, in arcs: tolvane_exact_arcs for a
 * sample whose table is not wanted.  Each arc's rows are handed on as they
 * are swept, a chunk at a time, and only those that can still be rows of
 * the map are kept (those near the hull of the kept rows' dual points):
 * the arcs' table is never held, only the sweep's storage, a chunk and
 * the kept rows, which number far fewer than the table's (a few times the
 * map's on samples in general position).
 *   mad, splits, arcs, first, count, threads   as for tolvane_exact_arcs
 *   capacity      rows the caller has room for in table and numbers
 *   table         written: the *rows kept rows, column by column
 *   rows          written (also on TOLVANE_EXACT_TABLE_FULL)
 *   numbers       written: each kept row's row among the arcs' rows, from 1
 *   piece         TOLVANE_EXACT_PIECE_SIZE doubles, written
 */
TOLVANE_EXACT_API void tolvane_exact_arcs_map(const double *x, const double *y, const int32_t *n,
                                              const int32_t *mad, const double *splits,
                                              const int32_t *arcs, const int32_t *first,
                                              const int32_t *count, const int32_t *threads,
                                              const int32_t *capacity, double *table, int32_t *rows,
                                              int32_t *numbers, double *piece, int32_t *status);

/*
 * tolvane_exact_arcs_map with the kept rows in the room the function gives:
 * the same bits, without a guess.  The room is asked once for the table
 * (TOLVANE_EXACT_ROOM_TABLE), then once for the numbers
 * (TOLVANE_EXACT_ROOM_INDEX), each with *rows.
 *   room, context the room function, and what it is passed
 *   rows          written: the kept rows
 *   the rest as for tolvane_exact_arcs_map
 */
TOLVANE_EXACT_API void tolvane_exact_arcs_map_into(const double *x, const double *y,
                                                   const int32_t *n, const int32_t *mad,
                                                   const double *splits, const int32_t *arcs,
                                                   const int32_t *first, const int32_t *count,
                                                   const int32_t *threads,
                                                   tolvane_exact_room_fn room, void *context,
                                                   int32_t *rows, double *piece,
                                                   int32_t *status);

/*
 * The room for the rows that tolvane_exact_arcs_map keeps of n points that
 * nearly always suffices (1024 + 64 ceil(sqrt(n)); a call that needs more
 * says so with TOLVANE_EXACT_TABLE_FULL and the rows): what a host's
 * estimate of a map-only fit's memory counts for the kept rows, since
 * tolvane_exact_arcs_map_into needs no guess.
 *   n             read, at least 0
 *   rows          written
 */
TOLVANE_EXACT_API void tolvane_exact_map_room(const int32_t *n, int32_t *rows);

/*
 * The join of map pieces: the depth map of the whole table from the
 * pieces of every arc, in order (one call of tolvane_exact_arcs_map or
 * tolvane_exact_arcs_map_into each, of any runs of arcs of one split), and
 * the sample's points rated through it, the bits of tolvane_exact_fit's map, index, frame and ratings.  The
 * map is decided as tolvane_exact_map decides it, from the kept rows:
 * where that needs the whole table (the map is the whole table, or a row's
 * dual point lies within 2^-44 of the level that decides it, where the
 * rounding of another triangulation of the same hull could tip it),
 * *map_rows is 0 and nothing else is written: fit the sample with its
 * table.  The pieces' form is checked (sizes, point numbers, directions in
 * order, each piece's numbers ascending within its rows), not that they
 * are the sample's: a piece of another sample or split passes unseen.
 *   pieces        the number of pieces, at least 1
 *   piece         pieces * TOLVANE_EXACT_PIECE_SIZE doubles, read
 *   piece_rows    pieces int32: the kept rows of each piece
 *   table, numbers   every piece's kept rows and numbers, one after the
 *                 other: the table column by column, of their total rows
 *   map           room for that total of rows, written: *map_rows rows
 *   map_rows      written: the map's rows, or 0 (above)
 *   index         room for the total, written: each map row's row in the
 *                 whole table, from 1
 *   table_rows    written: the whole table's rows
 *   frame, outlyingness, depth, argmax   written, as by tolvane_exact_join
 *                 (argmax: rows of the whole table)
 */
TOLVANE_EXACT_API void tolvane_exact_join_map(const double *x, const double *y,
                                              const int32_t *n, const int32_t *pieces,
                                              const double *piece, const int32_t *piece_rows,
                                              const double *table, const int32_t *numbers,
                                              const int32_t *threads, double *map,
                                              int32_t *map_rows, int32_t *index,
                                              int32_t *table_rows, double *frame,
                                              double *outlyingness, double *depth,
                                              int32_t *argmax, int32_t *status);

/*
 * The lines through sample points that hold more than half of the sample
 * (a coinciding point counts on every line through it), where the MAD
 * along their normals vanishes in exact arithmetic: from each distinct
 * point among the first n / 2 + 1, the directions to the other distinct
 * points sorted in [0, pi) and cut into runs whose neighbours are within
 * 1e-10 radians (points on a line in decimals, not in binary, count on
 * it).  Lines of the same points found from several points are one.
 * O(n log n + d^2 log d) for d distinct points.
 *   capacity      lines the caller has room for in sizes
 *   sizes         written: the sample points on each line, *count of them
 *   count         written (also on TOLVANE_EXACT_TABLE_FULL)
 *   off           n int32, written: 1 for a point off one of the lines
 *                 (or more), 0 for a point on every one
 *   ends          4 doubles, written: where exactly one line holds more
 *                 than half of the sample, its two points farthest apart
 *                 along it (x1, y1, x2, y2), through which a picture draws
 *                 it; NaN where no line or several do
 */
TOLVANE_EXACT_API void tolvane_exact_lines(const double *x, const double *y, const int32_t *n,
                                           const int32_t *capacity, int32_t *sizes,
                                           int32_t *count, int32_t *off, double *ends,
                                           int32_t *status);

/*
 * tolvane_exact_lines with the lines' sizes in the room the function gives
 * (TOLVANE_EXACT_ROOM_LINES, asked once with *count).
 */
TOLVANE_EXACT_API void tolvane_exact_lines_into(const double *x, const double *y,
                                                const int32_t *n, tolvane_exact_room_fn room,
                                                void *context, int32_t *count, int32_t *off,
                                                double *ends, int32_t *status);

/* Pictures of an exact fit, for tolvane_exact_note. */
enum {
  TOLVANE_EXACT_PICTURE_REGIONS = 0, /* the depth regions over the sample */
  TOLVANE_EXACT_PICTURE_BAGPLOT = 1  /* the bagplot */
};

/*
 * The note a picture of an exact fit shows above a sample with points of
 * depth 0, in English, to be formatted by the host (printf's %d and nothing
 * else): where one line holds more than half of the sample (tolvane_exact_lines),
 * the points on it, n and the points of depth 0, in that order; otherwise
 * the points of depth 0 and n.  Any other picture is taken as the regions'.
 *   picture       read: TOLVANE_EXACT_PICTURE_REGIONS or _BAGPLOT
 *   line          read: 1 where one line holds more than half of the
 *                 sample and has two distinct points, 0 otherwise
 *   text          written: the address of a constant, NUL-terminated UTF-8
 *                 text
 */
TOLVANE_EXACT_API void tolvane_exact_note(const int32_t *picture, const int32_t *line,
                                          const char **text);

/*
 * Resamples drawn by the library's own generator (splitmix64), the same on
 * every platform, compiler and thread count for a seed: `replicates`
 * resamples of `size` indices from 1 to n each, with replacement (replace
 * 1: the bootstrap) or without (replace 0: the first `size` of a uniform
 * permutation of 1..n, for permutation tests and subsamples; size at most
 * n).  Replicate r draws from a stream of its own, so the draws do not
 * depend on how the replicates are split.
 *   n, size, replicates   size * replicates at most 2^31 - 1
 *   replace       1 or 0
 *   seed          any int32
 *   indices       size * replicates int32, written, replicate by replicate
 *   status        written: TOLVANE_EXACT_OK or TOLVANE_EXACT_BAD_SIZE
 */
TOLVANE_EXACT_API void tolvane_exact_draws(const int32_t *n, const int32_t *size,
                                           const int32_t *replicates, const int32_t *replace,
                                           const int32_t *seed, int32_t *indices,
                                           int32_t *status);

/*
 * Many small exact fits in one call: the fits of `resamples` samples made
 * of the sample's points by their indices, one resample a task on up to
 * `threads` threads (every count gives the same bits), each the fit that
 * tolvane_exact_sample makes of the points (x[i], y[i]) for i in its
 * indices; against each, the depths of the same further points and, if
 * asked, its projection median.
 *   mad           the MAD of every resample's fit, as for
 *                 tolvane_exact_sample (a resample of fewer than 3 points
 *                 with the high-breakdown MAD: TOLVANE_EXACT_BAD_SIZE)
 *   indices       sum of sizes int32 from 1 to n, read: resample 1's, then
 *                 resample 2's, ...
 *   sizes         resamples int32, each at least 1
 *   resamples     at least 0
 *   px, py, count the points rated against every resample (count >= 0)
 *   medians       1: write each resample's median; 0: leave median alone
 *   threads       at least 1
 *   depth         count * resamples doubles, written: point j's depth
 *                 against resample r at depth[r * count + j] (from 0), the
 *                 bits tolvane_exact_points gives against that fit
 *   median        2 * resamples doubles, written when asked: resample r's
 *                 (x, y) at median[2 r], the bits of tolvane_exact_median,
 *                 NaN where every depth is 0
 *   status        written: TOLVANE_EXACT_BAD_SIZE for an index outside
 *                 1..n or a size below 1; otherwise the first status, in
 *                 resample order, that is not TOLVANE_EXACT_OK among the
 *                 resamples' fits (TOLVANE_EXACT_POINT_RANGE where a point
 *                 is out of a resample's range, TOLVANE_EXACT_MAP_RANGE
 *                 where its median's MADs are out of the predicates'
 *                 range); the outputs are then incomplete
 */
TOLVANE_EXACT_API void tolvane_exact_resamples(const double *x, const double *y, const int32_t *n,
                                               const int32_t *mad, const int32_t *indices,
                                               const int32_t *sizes, const int32_t *resamples,
                                               const double *px, const double *py,
                                               const int32_t *count, const int32_t *medians,
                                               const int32_t *threads, double *depth,
                                               double *median, int32_t *status);

/*
 * The bootstrap of the Stahel-Donoho estimate (as tolvane_exact_stahel_donoho
 * gives it): the estimate of each of `resamples` resamples of the sample's
 * points by their indices, each resample fitted as tolvane_exact_sample
 * fits its points, one a task on up to `threads` threads (every count gives
 * the same bits), and the percentile intervals of the scatter's entries.
 *   mad           the MAD of every resample's fit and of its estimate's
 *                 scale, as tolvane_exact_stahel_donoho takes it (the
 *                 high-breakdown MAD needs size >= 4: TOLVANE_EXACT_BAD_SIZE)
 *   indices       size * resamples int32 from 1 to n, read, resample by
 *                 resample (as tolvane_exact_draws writes them)
 *   weight, tune, k   as tolvane_exact_stahel_donoho takes them
 *   level         in (0, 1): the intervals' coverage
 *   center        2 * resamples doubles, written: resample r's location at
 *                 center[2 r], NaN where no point has positive weight
 *   scatter       3 * resamples doubles, written: resample r's var x, cov
 *                 and var y at scatter[3 r], NaN where there is no location
 *                 or the scatter is singular
 *   intervals     6 doubles, written: the lower and upper ends for var x,
 *                 cov and var y, the quantiles (1 -+ level) / 2 of the
 *                 resamples' entries that are not NaN, interpolated
 *                 linearly between order statistics (R's quantile() type
 *                 7); NaN where every entry is
 *   status        written: TOLVANE_EXACT_BAD_SIZE for an index outside
 *                 1..n or sizes below 1, TOLVANE_EXACT_BAD_VALUE for the
 *                 weight's arguments or the level, otherwise the first
 *                 status in resample order that is not TOLVANE_EXACT_OK
 *                 among the resamples' fits
 */
TOLVANE_EXACT_API void tolvane_exact_sd_resamples(
    const double *x, const double *y, const int32_t *n, const int32_t *mad, const int32_t *indices,
    const int32_t *size, const int32_t *resamples, const int32_t *weight, const double *tune,
    const double *k, const double *level, const int32_t *threads, double *center, double *scatter,
    double *intervals, int32_t *status);

/*
 * Two-sample depth rank tests with their permutation p-values.  The pooled
 * sample (x[i], y[i]), i = 1..n, holds the first sample in its first m
 * points and the second in the rest.
 *   statistic     1: Liu and Singh's quality index Q, the share of pairs
 *                 (a point X of the first sample, a point Y of the second)
 *                 with D(X) <= D(Y), depths against the first sample's
 *                 exact fit; 1/2 under the null, small where the second
 *                 sample is shifted or more spread.  2: the Wilcoxon rank
 *                 sum of the second sample's depths in the pooled sample
 *                 (mid-ranks for ties), small where it is more spread.
 *                 3: the scale curves' comparison, log(A1 / A2) with Ai the
 *                 mean area of sample i's depth regions holding the shares
 *                 k / 20, k = 1..20, of it (the area under its scale curve;
 *                 +infinity where a share needs points of depth 0), 0 where
 *                 both are 0 or both infinite; 0 under the null, small
 *                 where the second sample is more spread.
 *   permutations  at least 1, below 2^31 - 1: every one of the C(n, m)
 *                 splits of the pooled sample where they number at most
 *                 this, otherwise the observed split and this many drawn
 *                 as tolvane_exact_draws draws them without replacement
 *                 (replicate r's first m indices are the first sample)
 *   seed          for the drawn splits
 *   threads       every count gives the same bits
 *   observed      written: Q, the rank sum, or the log ratio of the areas
 *   pvalue        written: the share of the splits counted whose statistic
 *                 is at most the observed one (compared exactly), one-sided
 *   splits        written: the splits counted (the observed among them)
 *   exact         written: 1 where every split was counted, 0 by Monte Carlo
 *   status        written: TOLVANE_EXACT_BAD_SIZE unless 1 <= m < n,
 *                 TOLVANE_EXACT_BAD_VALUE for another statistic, or a fit's
 *                 status
 */
TOLVANE_EXACT_API void tolvane_exact_rank_test(const double *x, const double *y,
                                               const int32_t *n, const int32_t *m,
                                               const int32_t *statistic,
                                               const int32_t *permutations,
                                               const int32_t *seed, const int32_t *threads,
                                               double *observed, double *pvalue,
                                               int32_t *splits, int32_t *exact,
                                               int32_t *status);

/*
 * DD-classification: a point's exact depths with respect to each class's
 * sample place it in the depth space, where it is classified by the class
 * of largest depth (k = 0; the first such class on ties) or by the
 * majority of its k nearest training points (Euclidean distance between
 * depth vectors, ties in distance by the lower point number; ties in the
 * vote by the class of the nearest point among the tied classes).  The
 * training sample (x[i], y[i]), i = 1..n, has point i in class classes[i].
 *
 * Cross-validation: each fold's points are held out, every class refitted
 * exactly without them, and each held-out point classified from its depths
 * against those fits among the other points at theirs; folds of one point
 * each are the exact leave-one-out.  A class left without points gives
 * depth 0.
 *   classes       n int32 from 1 to classes_count, every class present
 *   fold_count    from 2 to n: the points of a permutation drawn as
 *                 tolvane_exact_draws draws it (one replicate, without
 *                 replacement) dealt out to the folds in turn; 0: each
 *                 point its own fold, the exact leave-one-out
 *   seed          for the permutation
 *   k_most        from 0 to n - 1: the neighbour counts tried
 *   threads       the folds' fits spread over them; every count gives the
 *                 same result
 *   folds         n int32, written: each point's fold, from 1
 *   predicted     n * (k_most + 1) int32, written: each point's class from
 *                 the points outside its fold, by the largest depth at
 *                 predicted[i - 1] and by k = 1..k_most neighbours at
 *                 predicted[k * n + i - 1]
 *   status        written: TOLVANE_EXACT_BAD_VALUE for classes out of range
 *                 or a class without points, or a fit's status
 */
TOLVANE_EXACT_API void tolvane_exact_dd_cv(const double *x, const double *y, const int32_t *n,
                                           const int32_t *classes,
                                           const int32_t *classes_count,
                                           const int32_t *fold_count, const int32_t *seed,
                                           const int32_t *k_most, const int32_t *threads,
                                           int32_t *folds, int32_t *predicted,
                                           int32_t *status);

/*
 * The classes of further points (px[j], py[j]), j = 1..count, by the rule
 * of k (as for tolvane_exact_dd_cv) against the whole training sample.
 *   depth         count * classes_count doubles, written: point j's depth
 *                 against class c at depth[(c - 1) * count + j - 1]
 *   predicted     count int32, written: each point's class
 */
TOLVANE_EXACT_API void tolvane_exact_dd_predict(const double *x, const double *y,
                                                const int32_t *n, const int32_t *classes,
                                                const int32_t *classes_count,
                                                const double *px, const double *py,
                                                const int32_t *count, const int32_t *k,
                                                const int32_t *threads, double *depth,
                                                int32_t *predicted, int32_t *status);

/*
 * DD-classification by polynomial separators of the DD-plot (Li,
 * Cuesta-Albertos and Liu 2012).  For the classes a < b of a pair, a point
 * at depths (u, v) with respect to a and b is of class b where v > r(u)
 * (unmirrored) or where not u > r(v) (mirrored), else of class a, with
 * r(t) = t * (a1 + t * (a2 + t * a3)) through the origin.  Each pair's
 * separator of degree d is fitted to the points of its two classes at
 * their depths: the fewest training errors among the polynomials through
 * d of them (all subsets where there are at most 20,000, else those of the
 * points nearest the separator of degree d - 1), then refined by a
 * logistic smoothing of the errors, kept where it errs no more; the
 * orientation of fewer errors, the unmirrored one on ties.  With more than
 * two classes the pairs vote: the class of the most votes, on ties the one
 * of largest depth among them, then the first.  The pairs run in the order
 * (1, 2), (1, 3), ..., (1, K), (2, 3), ..., (K - 1, K).
 *
 * Cross-validation as for tolvane_exact_dd_cv (the same folds for the same
 * seed), every class and every separator refitted without the fold, and
 * the separators of the whole sample at the training points' own depths.
 *   fold_count    from 2 to n, or 0 for the exact leave-one-out
 *   threads       the folds' fits, then the pairs, spread over them; every
 *                 count gives the same result
 *   folds         n int32, written: each point's fold, from 1
 *   predicted     3 * n int32, written: each point's class from the points
 *                 outside its fold by the separators of degree d at
 *                 predicted[(d - 1) * n + i - 1]
 *   coefficients  9 * pairs doubles (pairs = K (K - 1) / 2), written: the
 *                 whole sample's separator of degree d for pair p (from 0)
 *                 at coefficients[3 * ((d - 1) * pairs + p) + k - 1], a_k,
 *                 0 above the degree
 *   mirrored      3 * pairs int32, written: 1 where that separator is
 *                 mirrored, else 0, at mirrored[(d - 1) * pairs + p]
 *   status        written: TOLVANE_EXACT_BAD_VALUE for classes out of range
 *                 or a class without points, or a fit's status
 */
TOLVANE_EXACT_API void tolvane_exact_dd_polynomial(const double *x, const double *y,
                                                   const int32_t *n, const int32_t *classes,
                                                   const int32_t *classes_count,
                                                   const int32_t *fold_count,
                                                   const int32_t *seed, const int32_t *threads,
                                                   int32_t *folds, int32_t *predicted,
                                                   double *coefficients, int32_t *mirrored,
                                                   int32_t *status);

/*
 * The classes of further points (px[j], py[j]), j = 1..count, by the
 * separators of the pairs against the whole training sample's classes.
 *   coefficients  3 * pairs doubles: pair p's a_1, a_2, a_3 at
 *                 coefficients[3 * p ...], finite
 *   mirrored      pairs int32, 0 or 1
 *   depth         count * classes_count doubles, written: point j's depth
 *                 against class c at depth[(c - 1) * count + j - 1]
 *   predicted     count int32, written: each point's class
 *   status        written: TOLVANE_EXACT_BAD_VALUE for classes as above, a
 *                 coefficient not finite or a flag not 0 or 1
 */
TOLVANE_EXACT_API void tolvane_exact_dd_polynomial_predict(
    const double *x, const double *y, const int32_t *n, const int32_t *classes,
    const int32_t *classes_count, const double *coefficients, const int32_t *mirrored,
    const double *px, const double *py, const int32_t *count, const int32_t *threads,
    double *depth, int32_t *predicted, int32_t *status);

/*
 * The library's version, the Version of the R package's DESCRIPTION (so also
 * the R and Python packages' version when they carry this library).
 *   version       written: a static, NUL-terminated string such as "1.0.1"
 * From R, .C("tolvane_exact_version", version = "")$version.
 */
TOLVANE_EXACT_API void tolvane_exact_version(const char **version);

#ifdef __cplusplus
}
#endif

#endif
