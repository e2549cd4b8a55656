/* lzring.c -- a small LZ77 stream coder over a ring window
 * Copyright (C) 2009-2023 The Lzring Authors
 * For conditions of distribution and use, see the notice in lzring.h
 */

#include "lzring.h"
#include <string.h>

#define WINDOW_BITS 12
#define WINDOW_SIZE (1 << WINDOW_BITS)
#define WINDOW_MASK (WINDOW_SIZE - 1)
#define MIN_MATCH 3
#define MAX_MATCH 18

const char lzring_copyright[] =
   " lzring 1.5.0 Copyright 2009-2023 The Lzring Authors ";

typedef struct ring_state {
    lr_streamp strm;        /* the stream that owns this state */
    int status;             /* INIT_STATE, BUSY_STATE or FINISH_STATE */
    unsigned char *window;  /* the ring of recent bytes */
    unsigned wpos;          /* next write position in the window */
    unsigned wfill;         /* bytes of the window in use */
    unsigned short *head;   /* hash heads */
    unsigned short *prev;   /* hash chains */
    unsigned level;         /* how hard to look for matches */
    unsigned long bits;     /* bit buffer */
    int nbits;              /* valid bits in the bit buffer */
    unsigned long check;    /* running check value */
} ring_state;

#define INIT_STATE    1
#define BUSY_STATE    2
#define FINISH_STATE  3

/* ========================================================================= */
static int ring_check(lr_streamp strm) {
    ring_state *s;

    if (strm == LR_NULL || strm->alloc_fn == (lr_alloc_fn)0 ||
        strm->free_fn == (lr_free_fn)0)
        return 1;
    s = (ring_state *)strm->state;
    if (s == LR_NULL || s->strm != strm)
        return 1;
    return s->status < INIT_STATE || s->status > FINISH_STATE;
}

/* =========================================================================
 * Puts the count low bits of value into the bit buffer, writing out whole
 * bytes as they fill.
 */
static void put_bits(ring_state *s, unsigned value, int count) {
    lr_streamp strm = s->strm;

    s->bits |= (unsigned long)value << s->nbits;
    s->nbits += count;
    while (s->nbits >= 8) {
        if (strm->avail_out == 0) return;
        *strm->next_out++ = (unsigned char)(s->bits & 0xff);
        strm->avail_out--;
        strm->total_out++;
        s->bits >>= 8;
        s->nbits -= 8;
    }
}

/* =========================================================================
 * Writes out the last partial byte of the bit buffer.
 */
static void flush_bits(ring_state *s) {
    lr_streamp strm = s->strm;

    if (s->nbits > 0 && strm->avail_out != 0) {
        *strm->next_out++ = (unsigned char)(s->bits & 0xff);
        strm->avail_out--;
        strm->total_out++;
        s->bits = 0;
        s->nbits = 0;
    }
}

/* ===========================================================================
 * Moves input into the ring window until the window holds enough lookahead
 * for a match or the input runs out. Updates the running check value over
 * the bytes taken and returns how many were taken. The window is a ring, so
 * bytes older than WINDOW_SIZE are overwritten as new ones arrive; their hash
 * chain entries become stale and are dropped by the distance test in
 * longest().
 */
static unsigned refill(ring_state *s, unsigned want) {
    lr_streamp strm = s->strm;
    unsigned taken = 0;
    unsigned room;
    unsigned pos;
    unsigned n;

    if (want > WINDOW_SIZE - MAX_MATCH)
        want = WINDOW_SIZE - MAX_MATCH;
    while (taken < want && strm->avail_in != 0) {
        pos = s->wpos & WINDOW_MASK;
        room = WINDOW_SIZE - pos;
        n = want - taken;
        if (n > room) n = room;
        if (n > strm->avail_in) n = strm->avail_in;

        memcpy(s->window + pos, strm->next_in, n);
        if (pos < MAX_MATCH) {
            /* keep a copy past the end so matches may run over the wrap */
            memcpy(s->window + WINDOW_SIZE + pos, strm->next_in,
                     n < MAX_MATCH - pos ? n : MAX_MATCH - pos);
        }
        s->check = lr_checksum(s->check, strm->next_in, n);

        strm->next_in  += n;
        strm->avail_in -= n;
        strm->total_in += n;
        s->wpos += n;
        taken += n;

        if (s->wfill < WINDOW_SIZE) {
            s->wfill += n;
            if (s->wfill > WINDOW_SIZE)
                s->wfill = WINDOW_SIZE;
        }
    }
    return taken;
}

/* ========================================================================= */
static unsigned hash_at(ring_state *s, unsigned pos) {
    unsigned h;

    h = s->window[pos & WINDOW_MASK];
    h = (h << 4) ^ s->window[(pos + 1) & WINDOW_MASK];
    h = (h << 4) ^ s->window[(pos + 2) & WINDOW_MASK];
    return h & WINDOW_MASK;
}

/* ========================================================================= */
static void insert_string(ring_state *s, unsigned pos) {
    unsigned h;

    h = hash_at(s, pos);
    s->prev[pos & WINDOW_MASK] = s->head[h];
    s->head[h] = (unsigned short)pos;
}

/* =========================================================================
 * Finds the longest match for the bytes at pos in the window. Returns its
 * length (0 when shorter than MIN_MATCH) and puts its distance in *dist.
 */
static unsigned longest(ring_state *s, unsigned pos, unsigned *dist) {
    unsigned chain = 4u << s->level;
    unsigned best = 0;
    unsigned cand;
    unsigned len;

    cand = s->head[hash_at(s, pos)];
    while (chain-- != 0 && cand != 0 && pos - cand < WINDOW_SIZE) {
        len = 0;
        while (len < MAX_MATCH &&
               s->window[(cand + len) & WINDOW_MASK] ==
               s->window[(pos + len) & WINDOW_MASK])
            len++;
        if (len > best) {
            best = len;
            *dist = pos - cand;
            if (len == MAX_MATCH) break;
        }
        cand = s->prev[cand & WINDOW_MASK];
    }
    return best >= MIN_MATCH ? best : 0;
}

/* ========================================================================= */
int LR_API lzring_init(lr_streamp strm, int level) {
    ring_state *s;

    if (strm == LR_NULL) return LR_STREAM_ERROR;
    strm->msg = LR_NULL;
    if (strm->alloc_fn == (lr_alloc_fn)0) {
        strm->alloc_fn = lr_default_alloc;
        strm->alloc_arg = NULL;
    }
    if (strm->free_fn == (lr_free_fn)0)
        strm->free_fn = lr_default_free;

    if (level == LR_DEFAULT_LEVEL) level = 6;
    if (level < 0 || level > 9)
        return LR_STREAM_ERROR;

    s = (ring_state *) LR_ALLOC(strm, 1, sizeof(ring_state));
    if (s == LR_NULL) return LR_MEM_ERROR;
    strm->state = (struct lr_internal *)s;
    s->strm = strm;
    s->status = INIT_STATE;
    s->level = (unsigned)level;

    s->window = (unsigned char *) LR_ALLOC(strm, WINDOW_SIZE, 2);
    s->head = (unsigned short *) LR_ALLOC(strm, WINDOW_SIZE, sizeof(unsigned short));
    s->prev = (unsigned short *) LR_ALLOC(strm, WINDOW_SIZE, sizeof(unsigned short));
    if (s->window == LR_NULL || s->head == LR_NULL || s->prev == LR_NULL) {
        s->status = FINISH_STATE;
        strm->msg = lr_error_text(LR_MEM_ERROR);
        lzring_end (strm);
        return LR_MEM_ERROR;
    }
    return lzring_reset(strm);
}

/* ========================================================================= */
int LR_API lzring_reset(lr_streamp strm) {
    ring_state *s;

    if (ring_check(strm)) return LR_STREAM_ERROR;
    s = (ring_state *)strm->state;

    strm->total_in = strm->total_out = 0;
    strm->msg = LR_NULL;
    s->wpos = 0;
    s->wfill = 0;
    s->bits = 0;
    s->nbits = 0;
    s->check = 1L;
    s->status = INIT_STATE;
    memset(s->head, 0, WINDOW_SIZE * sizeof(unsigned short));
    return LR_OK;
}

/* ========================================================================= */
int LR_API lzring_params(lr_streamp strm, int level) {
    ring_state *s;

    if (ring_check(strm)) return LR_STREAM_ERROR;
    s = (ring_state *)strm->state;

    if (level == LR_DEFAULT_LEVEL) level = 6;
    if (level < 0 || level > 9)
        return LR_STREAM_ERROR;
    s->level = (unsigned)level;
    return LR_OK;
}

/* ========================================================================= */
int LR_API lzring_pending(lr_streamp strm, unsigned *pending, int *bits) {
    ring_state *s;

    if (ring_check(strm)) return LR_STREAM_ERROR;
    s = (ring_state *)strm->state;

    if (pending != LR_NULL)
        *pending = (unsigned)(s->nbits >> 3);
    if (bits != LR_NULL)
        *bits = s->nbits & 7;
    return LR_OK;
}

/* ========================================================================= */
int LR_API lzring(lr_streamp strm, int flush) {
    ring_state *s;
    unsigned len;
    unsigned dist;

    if (ring_check(strm) || flush > LR_FINISH || flush < 0)
        return LR_STREAM_ERROR;
    s = (ring_state *)strm->state;

    if (strm->next_out == LR_NULL ||
        (strm->avail_in != 0 && strm->next_in == LR_NULL) ||
        (s->status == FINISH_STATE && flush != LR_FINISH)) {
        LR_FAIL(strm, LR_STREAM_ERROR);
    }
    if (strm->avail_out == 0) LR_FAIL(strm, LR_BUF_ERROR);
    s->status = BUSY_STATE;

    while (strm->avail_in != 0 && strm->avail_out != 0) {
        if (refill(s, 1) == 0) break;
        if (s->wfill < MIN_MATCH) continue;

        len = longest(s, s->wpos - MIN_MATCH, &dist);
        if (len != 0) {
            put_bits(s, 1, 1);
            put_bits(s, dist, WINDOW_BITS);
            put_bits(s, len - MIN_MATCH, 4);
        } else {
            put_bits(s, 0, 1);
            put_bits(s, s->window[(s->wpos - MIN_MATCH) & WINDOW_MASK], 8);
        }
        insert_string(s, s->wpos - MIN_MATCH);
        if (s->nbits >= 16) break;
    }

    if (flush == LR_FINISH && strm->avail_in == 0) {
        flush_bits(s);
        s->status = FINISH_STATE;
        return LR_STREAM_END;
    }
    return LR_OK;
}

/* ========================================================================= */
int LR_API lzring_end(lr_streamp strm) {
    ring_state *s;
    int status;

    if (ring_check(strm)) return LR_STREAM_ERROR;
    s = (ring_state *)strm->state;

    status = s->status;
    LR_FREE_IF(strm, s->prev);
    LR_FREE_IF(strm, s->head);
    LR_FREE_IF(strm, s->window);
    LR_FREE(strm, s);
    strm->state = LR_NULL;

    return status == BUSY_STATE ? LR_DATA_ERROR : LR_OK;
}

/* ========================================================================= */
unsigned long LR_API lzring_bound(lr_streamp strm, unsigned long source_len) {
    (void)strm;
    return source_len + (source_len >> 3) + (source_len >> 5) + 18;
}

/* ========================================================================= */
int LR_API lzring_copy(lr_streamp dest, lr_streamp source) {
    ring_state *ds;
    ring_state *ss;

    if (ring_check(source) || dest == LR_NULL) {
        return LR_STREAM_ERROR;
    }

    ss = (ring_state *)source->state;

    *dest = *source;

    ds = (ring_state *) LR_ALLOC(dest, 1, sizeof(ring_state));
    if (ds == LR_NULL) return LR_MEM_ERROR;
    dest->state = (struct lr_internal *) ds;
    memcpy(ds, ss, sizeof(ring_state));
    ds->strm = dest;

    ds->window = (unsigned char *) LR_ALLOC(dest, WINDOW_SIZE, 2);
    ds->head = (unsigned short *) LR_ALLOC(dest, WINDOW_SIZE, sizeof(unsigned short));
    ds->prev = (unsigned short *) LR_ALLOC(dest, WINDOW_SIZE, sizeof(unsigned short));
    if (ds->window == LR_NULL || ds->head == LR_NULL || ds->prev == LR_NULL) {
        lzring_end (dest);
        return LR_MEM_ERROR;
    }
    memcpy(ds->window, ss->window, WINDOW_SIZE * 2);
    memcpy(ds->head, ss->head, WINDOW_SIZE * sizeof(unsigned short));
    memcpy(ds->prev, ss->prev, WINDOW_SIZE * sizeof(unsigned short));
    return LR_OK;
}
