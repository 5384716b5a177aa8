// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/sd_bus_inhibitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>

#include <memory>

namespace velmora {

namespace {

// Flushes what is queued before closing, then drops the reference.
struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};

// The reply's descriptor belongs to the reply: the lock keeps a copy of its own.
int ownCopyOfDescriptor(sd_bus_message* reply)
{
    int descriptor = -1;
    if (sd_bus_message_read(reply, "h", &descriptor) < 0) return -1;
    // Starting at 3 keeps the copy off standard input, output and error, and close-on-exec keeps
    // child programs from inheriting it and so holding the lock after the runner. A failed copy
    // gives -1 too.
    return fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
}

}  // namespace

// The lock lasts as long as the returned descriptor stays open, so closing the bus here does not
// release it. The caller owns the descriptor; -1 means no lock.
int SdBusInhibitor::inhibit()
{
    sd_bus* opened = nullptr;
    if (sd_bus_open_system(&opened) < 0) return -1;
    const std::unique_ptr<sd_bus, BusClose> bus(opened);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* replied = nullptr;
    const int called =
        sd_bus_call_method(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
                           "org.freedesktop.login1.Manager", "Inhibit", &error, &replied, "ssss",
                           kInhibitWhat, kInhibitWho, kInhibitWhy, kInhibitMode);
    sd_bus_error_free(&error);
    // A failed call leaves `replied` null, for which the deleter is not run. Declared after the
    // bus, the reply is released before it.
    const std::unique_ptr<sd_bus_message, MessageUnref> reply(replied);
    return called < 0 ? -1 : ownCopyOfDescriptor(reply.get());
}

}  // namespace velmora
