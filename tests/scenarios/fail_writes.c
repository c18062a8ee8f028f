// A preloaded library that makes one chosen write fail the way a full disk
// does (ENOSPC), so that scenario runs can watch the programs meet it.
//
//   ZYR_FAIL_WRITE_MATCH  pattern for the base name of the file (fnmatch,
//                         letter case ignored); nothing fails when unset
//   ZYR_FAIL_WRITE_OP     fwrite (default), fflush, fsync, fclose, rename, or
//                         fopen (of a file opened for writing, or a
//                         temporary made by mkstemp, matched on its pattern)
//   ZYR_FAIL_WRITE_AT     which call of that kind on a matching file fails
//                         (1 = the first; default 1)
//   ZYR_FAIL_WRITE_KEEP   fwrite only: how many bytes of the failing call
//                         still reach the file (a torn write; default 0)
//   ZYR_FAIL_WRITE_STICKY when 1, every later call of that kind on a
//                         matching file fails too (the disk stays full)
//   ZYR_FAIL_WRITE_CRASH  fwrite only: when 1, the program ends there
//                         (_exit status 99) after the kept bytes, as if the
//                         power had gone
//   ZYR_FAIL_WRITE_LOG    file to which a line is appended for every
//                         failure made, so a test knows it happened
//
// The programs write through stdio, so the stdio calls are the ones taken
// over; glibc's own buffer flushes do not pass through write(2) by name.
// Buffered bytes of a failing flush or close are dropped, as a full disk
// would drop them; flushes and closes of streams only read are not counted.
// A failing fsync or fdatasync (EIO) keeps what was handed over, as a disk that reports
// its failure late does. A rename is matched on its new name.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum op { OP_FWRITE, OP_FFLUSH, OP_FSYNC, OP_FCLOSE, OP_RENAME, OP_FOPEN };
static const char* const op_names[] = {"fwrite", "fflush", "fsync", "fclose", "rename", "fopen"};

static int calls;  // matching calls of the chosen kind so far

static const char* base_of(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

static long env_number(const char* name, long fallback) {
  const char* v = getenv(name);
  return v && *v ? strtol(v, NULL, 10) : fallback;
}

static void log_failure(enum op op, const char* name) {
  const char* path = getenv("ZYR_FAIL_WRITE_LOG");
  if (!path || !*path) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  char line[PATH_MAX + 64];
  int n = snprintf(line, sizeof line, "%s %s %d\n", op_names[op], name, calls);
  if (n > 0 && write(fd, line, (size_t)n) < 0) n = 0;
  close(fd);
}

// True when this call must fail: the file matches and its turn has come.
static int should_fail(enum op op, const char* name) {
  const char* match = getenv("ZYR_FAIL_WRITE_MATCH");
  if (!match || !*match || !name) return 0;
  const char* wanted = getenv("ZYR_FAIL_WRITE_OP");
  if (strcmp(wanted && *wanted ? wanted : "fwrite", op_names[op]) != 0) return 0;
  if (fnmatch(match, base_of(name), FNM_CASEFOLD) != 0) return 0;
  ++calls;
  long at = env_number("ZYR_FAIL_WRITE_AT", 1);
  if (calls != at && !(calls > at && env_number("ZYR_FAIL_WRITE_STICKY", 0) == 1)) return 0;
  log_failure(op, base_of(name));
  return 1;
}

// The path a descriptor was opened on; NULL when it has none.
static const char* fd_name(int fd, char* buf, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, buf, size - 1);
  if (n <= 0) return NULL;
  buf[n] = '\0';
  return buf;
}

// The path a stream was opened on (it may have been opened by descriptor);
// NULL for a stream without a file or, with writing_only, one only read.
static const char* stream_name(FILE* fp, char* buf, size_t size, int writing_only) {
  if (!fp) return NULL;
  int fd = fileno(fp);
  if (fd < 0) return NULL;
  if (writing_only && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) return NULL;
  return fd_name(fd, buf, size);
}

#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

size_t fwrite(const void* data, size_t size, size_t count, FILE* fp) {
  size_t (*real)(const void*, size_t, size_t, FILE*) =
      REAL("fwrite", size_t(*)(const void*, size_t, size_t, FILE*));
  char buf[PATH_MAX];
  if (size == 0 || count == 0 || !should_fail(OP_FWRITE, stream_name(fp, buf, sizeof buf, 0)))
    return real(data, size, count, fp);
  size_t keep = (size_t)env_number("ZYR_FAIL_WRITE_KEEP", 0);
  if (keep > size * count) keep = size * count;
  int (*real_flush)(FILE*) = REAL("fflush", int (*)(FILE*));
  if (keep > 0) {
    real(data, 1, keep, fp);
    real_flush(fp);
  }
  if (env_number("ZYR_FAIL_WRITE_CRASH", 0) == 1) _exit(99);
  errno = ENOSPC;
  return keep / size;
}

int fflush(FILE* fp) {
  int (*real)(FILE*) = REAL("fflush", int (*)(FILE*));
  char buf[PATH_MAX];
  if (!should_fail(OP_FFLUSH, stream_name(fp, buf, sizeof buf, 1))) return real(fp);
  __fpurge(fp);
  errno = ENOSPC;
  return EOF;
}

// The bytes already handed over stay; the disk reports a failure late.
int fsync(int fd) {
  int (*real)(int) = REAL("fsync", int (*)(int));
  char buf[PATH_MAX];
  if (!should_fail(OP_FSYNC, fd_name(fd, buf, sizeof buf))) return real(fd);
  errno = EIO;
  return -1;
}

// fdatasync is counted and failed as fsync is (the op "fsync").
int fdatasync(int fd) {
  int (*real)(int) = REAL("fdatasync", int (*)(int));
  char buf[PATH_MAX];
  if (!should_fail(OP_FSYNC, fd_name(fd, buf, sizeof buf))) return real(fd);
  errno = EIO;
  return -1;
}

int fclose(FILE* fp) {
  int (*real)(FILE*) = REAL("fclose", int (*)(FILE*));
  char buf[PATH_MAX];
  if (!should_fail(OP_FCLOSE, stream_name(fp, buf, sizeof buf, 1))) return real(fp);
  __fpurge(fp);
  real(fp);
  errno = ENOSPC;
  return EOF;
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) = REAL("rename", int (*)(const char*, const char*));
  if (!should_fail(OP_RENAME, to)) return real(from, to);
  errno = ENOSPC;
  return -1;
}

static FILE* failing_open(const char* path, const char* mode, const char* real_name) {
  FILE* (*real)(const char*, const char*) = REAL(real_name, FILE * (*)(const char*, const char*));
  if (!strpbrk(mode, "wa+") || !should_fail(OP_FOPEN, path)) return real(path, mode);
  errno = ENOSPC;
  return NULL;
}

FILE* fopen(const char* path, const char* mode) {
  return failing_open(path, mode, "fopen");
}
FILE* fopen64(const char* path, const char* mode) {
  return failing_open(path, mode, "fopen64");
}

// A temporary of the pattern `tmpl` ("NAME.~zyrXXXXXX") is matched on it.
static int failing_mkstemp(char* tmpl, int flags, int with_flags) {
  if (should_fail(OP_FOPEN, tmpl)) {
    errno = ENOSPC;
    return -1;
  }
  if (with_flags) return REAL("mkostemp", int (*)(char*, int))(tmpl, flags);
  return REAL("mkstemp", int (*)(char*))(tmpl);
}

int mkstemp(char* tmpl) {
  return failing_mkstemp(tmpl, 0, 0);
}
int mkostemp(char* tmpl, int flags) {
  return failing_mkstemp(tmpl, flags, 1);
}
