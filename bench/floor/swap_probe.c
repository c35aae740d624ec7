/* Preloaded into a program (LD_PRELOAD) to see its buffer swaps from outside, so that the
 * game, an older build of it and the floor program are all measured the same way, with no
 * code of their own:
 *
 *   SWAP_PROBE_T0=$EPOCHREALTIME   when the launcher started the program (seconds since the
 *                                  epoch, as bash's EPOCHREALTIME gives it): at the end of
 *                                  the first swap, one line "first_swap wall_ms=... cpu_ms=...
 *                                  peak_rss_mb=..." goes to stderr (or SWAP_PROBE_OUT)
 *   SWAP_PROBE_EXIT=1              and the program ends there, as a cold start measured alone
 *   SWAP_PROBE_COUNT=FILE          every swap counts in the file's first 8 bytes (for frames a
 *                                  second, read from outside while the program runs)
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static double clock_ms(clockid_t id) {
    struct timespec t;
    clock_gettime(id, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

static double peak_rss_mb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    double kb = 0;
    if (!f) return 0;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = strtod(line + 6, NULL);
    fclose(f);
    return kb / 1024.0;
}

static volatile uint64_t* counter(void) {
    static volatile uint64_t* count;
    static int asked;
    if (!asked) {
        asked = 1;
        const char* path = getenv("SWAP_PROBE_COUNT");
        int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
        if (fd >= 0 && ftruncate(fd, 4096) == 0) {
            void* p = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) count = p;
        }
        if (fd >= 0) close(fd);
    }
    return count;
}

static void first_swap_done(void) {
    const char* t0 = getenv("SWAP_PROBE_T0");
    const char* out = getenv("SWAP_PROBE_OUT");
    /* EPOCHREALTIME may use the locale's decimal mark */
    char start[64];
    snprintf(start, sizeof start, "%s", t0 ? t0 : "");
    for (char* c = start; *c; ++c)
        if (*c == ',') *c = '.';
    const double wall = t0 ? clock_ms(CLOCK_REALTIME) - strtod(start, NULL) * 1e3 : -1;
    FILE* f = out ? fopen(out, "a") : stderr;
    if (f) {
        fprintf(f, "first_swap wall_ms=%.1f cpu_ms=%.1f peak_rss_mb=%.0f\n", wall,
                clock_ms(CLOCK_PROCESS_CPUTIME_ID), peak_rss_mb());
        if (f != stderr) fclose(f);
    }
    const char* leave = getenv("SWAP_PROBE_EXIT");
    if (leave && strcmp(leave, "1") == 0) _exit(0);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    static int swaps;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    volatile uint64_t* count = counter();
    if (count) ++*count;
    if (swaps++ == 0) first_swap_done();
}
