// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

/* The copy test's system calls and nothing else: the reference that VELMORA's
 * copy tests are held against. Copies a file of the given size to a new name
 * with O_DIRECT at both ends, deletes the old one and copies the copy, for the
 * given seconds; two operations per copy and one per deletion.
 *
 *   copy_loop DIRECTORY FILE_BYTES [SECONDS]
 *
 * Prints one line: "copies N operations N elapsedMs N scaledOperations N",
 * the last scaled to the nominal duration as VELMORA scales its own. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static uint32_t now_ms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

static void name_of(char* path, size_t size, const char* directory, unsigned number)
{
    snprintf(path, size, "%s/VELMORA.%03u", directory, number);
}

static int write_first_source(const char* path, const void* buffer, size_t bytes)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int ok = write(fd, buffer, bytes) == (ssize_t)bytes && fsync(fd) == 0;
    close(fd);
    return ok ? 0 : -1;
}

static int copy_one(const char* source, const char* destination, void* buffer, size_t bytes)
{
    int in = open(source, O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (in < 0) return -1;
    int out = open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_DIRECT | O_CLOEXEC, 0600);
    if (out < 0) {
        close(in);
        return -1;
    }
    int ok = read(in, buffer, bytes) >= 0 && write(out, buffer, bytes) >= 0;
    ok = fsync(out) == 0 && ok;
    close(in);
    close(out);
    return ok ? 0 : -1;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: copy_loop DIRECTORY FILE_BYTES [SECONDS]\n");
        return 2;
    }
    const char* directory = argv[1];
    const size_t bytes = strtoul(argv[2], NULL, 10);
    const uint32_t seconds = argc > 3 ? (uint32_t)strtoul(argv[3], NULL, 10) : 10u;
    const int32_t limit_ms = (int32_t)(seconds * 1000u);

    void* buffer = mmap(NULL, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED) return 1;
    char source[4096], destination[4096];
    name_of(source, sizeof source, directory, 0);
    if (write_first_source(source, buffer, bytes) != 0) {
        perror("copy_loop: first source");
        unlink(source);
        return 1;
    }

    unsigned number = 1;
    uint64_t operations = 0;
    int failed = 0;
    const uint32_t start_ms = now_ms();
    int32_t elapsed_ms = (int32_t)(now_ms() - start_ms);
    while (elapsed_ms < limit_ms) {
        name_of(destination, sizeof destination, directory, number);
        if (copy_one(source, destination, buffer, bytes) != 0) {
            perror("copy_loop: copy");
            failed = 1;
            break;
        }
        ++number;
        operations += 2;
        if (unlink(source) == 0) ++operations;
        memcpy(source, destination, sizeof source);
        elapsed_ms = (int32_t)(now_ms() - start_ms);
    }
    unlink(source);
    if (failed) unlink(destination);

    const uint64_t divisor = elapsed_ms < 1 ? 1u : (uint64_t)elapsed_ms;
    printf("copies %u operations %llu elapsedMs %d scaledOperations %llu\n", number - 1,
           (unsigned long long)operations, elapsed_ms,
           (unsigned long long)(operations * seconds * 1000u / divisor));
    return failed;
}
