// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A stand-in for logind on a test's own bus: it owns org.freedesktop.login1,
// answers Manager.Inhibit with the write end of a pipe, as logind does with
// a FIFO's, and tells on stdout what it was asked and when the lock goes:
//
//   login1: ready
//   login1: inhibit WHAT|WHO|WHY|MODE
//   login1: released
//
// It serves the bus that DBUS_SYSTEM_BUS_ADDRESS names until SIGTERM.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>
#include <unistd.h>

#include <cstdio>

namespace {

void say(const char* format, const char* text = "")
{
    std::printf("login1: ");
    std::printf(format, text);
    std::printf("\n");
    std::fflush(stdout);
}

// The lock's read end hangs up once every copy of the write end is closed.
int onLockReleased(sd_event_source* source, int fd, uint32_t, void*)
{
    say("released");
    sd_event_source_disable_unref(source);
    close(fd);
    return 0;
}

int inhibit(sd_bus_message* call, void* event, sd_bus_error*)
{
    const char* what = nullptr;
    const char* who = nullptr;
    const char* why = nullptr;
    const char* mode = nullptr;
    int ends[2];
    if (sd_bus_message_read(call, "ssss", &what, &who, &why, &mode) < 0 ||
        pipe2(ends, O_CLOEXEC) != 0)
        return -EINVAL;
    std::printf("login1: inhibit %s|%s|%s|%s\n", what, who, why, mode);
    std::fflush(stdout);
    sd_event_add_io(static_cast<sd_event*>(event), nullptr, ends[0], EPOLLHUP, onLockReleased,
                    nullptr);
    const int replied = sd_bus_reply_method_return(call, "h", ends[1]);
    close(ends[1]);
    return replied;
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "ssss", "h", inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main()
{
    sd_event* event = nullptr;
    sd_bus* bus = nullptr;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    if (sd_event_default(&event) < 0 ||
        sd_event_add_signal(event, nullptr, SIGTERM, nullptr, nullptr) < 0 ||
        sd_bus_open_system(&bus) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/login1",
                                 "org.freedesktop.login1.Manager", kManager, event) < 0 ||
        sd_bus_request_name(bus, "org.freedesktop.login1", 0) < 0 ||
        sd_bus_attach_event(bus, event, 0) < 0) {
        say("cannot serve the bus");
        return 1;
    }
    say("ready");
    const int status = sd_event_loop(event);
    sd_bus_flush_close_unref(bus);
    sd_event_unref(event);
    return status < 0 ? 1 : 0;
}
