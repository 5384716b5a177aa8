// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

/* A weston module for the desktop tests: a seat with a pointer and a keyboard,
 * which the headless backend lacks, moved and clicked by commands that the
 * test writes to a FIFO, one a line:
 *
 *   move X Y     the pointer to (X, Y) in the compositor's space
 *   click        the left button pressed and released
 *   views        one "view" line for each view shown, then "end"
 *
 * The FIFO's path is in VELMORA_TEST_SEAT_FIFO. Answers go to standard output,
 * each line starting with "seat: ". */

#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <wayland-server.h>

/* libweston exports these for its backends without a public header. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

struct test_seat {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    int fifo;
    char line[256];
    size_t used;
};

static void say(const char* format, ...)
{
    va_list args;

    va_start(args, format);
    printf("seat: ");
    vprintf(format, args);
    printf("\n");
    fflush(stdout);
    va_end(args);
}

static void press(struct test_seat* test, enum wl_pointer_button_state state)
{
    struct timespec now;

    weston_compositor_get_time(&now);
    notify_button(&test->seat, &now, BTN_LEFT, state);
    notify_pointer_frame(&test->seat);
}

static void move(struct test_seat* test, double x, double y)
{
    struct timespec now;

    weston_compositor_get_time(&now);
    notify_motion_absolute(&test->seat, &now, x, y);
    notify_pointer_frame(&test->seat);
    say("moved %.0f %.0f", x, y);
}

/* "view X Y W H ROLE APP_ID" for every view on the screen, "-" for no app id. */
static void list_views(struct test_seat* test)
{
    struct weston_view* view;

    wl_list_for_each(view, &test->compositor->view_list, link)
    {
        struct weston_surface* surface = view->surface;
        const char* role = surface->role_name ? surface->role_name : "none";
        const char* app_id = NULL;
        float x, y;

        if (weston_surface_is_desktop_surface(surface))
            app_id = weston_desktop_surface_get_app_id(weston_surface_get_desktop_surface(surface));
        /* A popup's geometry is its parent's plus its own: where it shows is the sum. */
        weston_view_to_global_float(view, 0, 0, &x, &y);
        say("view %.0f %.0f %d %d %s %s", x, y, surface->width, surface->height, role,
            app_id && *app_id ? app_id : "-");
    }
    say("end");
}

static void run_command(struct test_seat* test, const char* command)
{
    double x, y;

    if (sscanf(command, "move %lf %lf", &x, &y) == 2) {
        move(test, x, y);
    } else if (strcmp(command, "click") == 0) {
        press(test, WL_POINTER_BUTTON_STATE_PRESSED);
        press(test, WL_POINTER_BUTTON_STATE_RELEASED);
        say("clicked");
    } else if (strcmp(command, "views") == 0) {
        list_views(test);
    } else {
        say("unknown command: %s", command);
    }
}

static int on_fifo_readable(int fd, uint32_t mask, void* data)
{
    struct test_seat* test = data;
    ssize_t n = read(fd, test->line + test->used, sizeof test->line - 1 - test->used);
    char* end;

    (void)mask;
    if (n <= 0) return 0;
    test->used += (size_t)n;
    test->line[test->used] = '\0';
    while ((end = strchr(test->line, '\n'))) {
        *end = '\0';
        run_command(test, test->line);
        test->used -= (size_t)(end + 1 - test->line);
        memmove(test->line, end + 1, test->used + 1);
    }
    if (test->used == sizeof test->line - 1) test->used = 0; /* a line too long for any command */
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[])
{
    const char* path = getenv("VELMORA_TEST_SEAT_FIFO");
    struct test_seat* test;

    (void)argc;
    (void)argv;
    if (!path) return -1;
    test = calloc(1, sizeof *test);
    if (!test) return -1;
    test->compositor = compositor;
    /* Read and write: the FIFO never reports end of file between the test's writes. */
    test->fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (test->fifo < 0) {
        free(test);
        return -1;
    }
    weston_seat_init(&test->seat, compositor, "velmora-test");
    weston_seat_init_pointer(&test->seat);
    weston_seat_init_keyboard(&test->seat, NULL);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), test->fifo,
                         WL_EVENT_READABLE, on_fifo_readable, test);
    say("ready");
    return 0;
}
