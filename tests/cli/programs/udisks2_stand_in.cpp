// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

// A stand-in for udisks2 on a test's own bus: it owns org.freedesktop.UDisks2
// and publishes the block devices and drives a JSON file describes, each
// property as [D-Bus type, value]:
//
//   {"drives": [{"block": "vda", "drive": {"Model": ["s", "..."], ...},
//                "ata": {"SmartSupported": ["b", true], ...,
//                        "attributes": [[id, name, flags, value, worst, threshold,
//                                        pretty, prettyUnit], ...]},
//                "nvme": {"SmartCriticalWarning": ["as", ["spare"]], ...,
//                         "log": {"media_errors": ["t", 12], ...}},
//                "countsWritesOf": "vda"}]}
//
// With "countsWritesOf", the drive's data-written counters (ATA attribute
// 241 in LBAs, NVMe total_data_written in bytes of whole 512000-byte units)
// grow by what the kernel counts written to that block device since the
// stand-in started, as a drive's firmware would count it. It answers
// Properties.Get and GetAll, SmartUpdate and SmartGetAttributes, tells on
// stdout "udisks2: ready" and each "udisks2: SmartUpdate auth.no_user_interaction=1",
// and serves the bus DBUS_SYSTEM_BUS_ADDRESS names until SIGTERM.

#include <errno.h>
#include <signal.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Answers D-Bus calls from a JSON description held in memory. main keeps one Drive per entry and
// registers onCall on two object paths for it, one for the block device and one for the drive,
// with that Drive as the user data. onCall chooses a reply by path, interface and member, and
// values stay as JSON pairs of type and value until appendValue writes them to the message.
// Written-data counters are worked out anew for each reply from the kernel's count and the count
// taken at start. Objects are added before the bus name is requested, and readiness is announced
// last.
constexpr const char* kBlock = "org.freedesktop.UDisks2.Block";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";
constexpr const char* kAta = "org.freedesktop.UDisks2.Drive.Ata";
constexpr const char* kNvme = "org.freedesktop.UDisks2.NVMe.Controller";
constexpr uint64_t kNvmeUnitBytes = 512000;

void say(const std::string& text)
{
    std::printf("udisks2: %s\n", text.c_str());
    // Output to a pipe is buffered in blocks, so without the flush a test waiting for a line would
    // not see it in time.
    std::fflush(stdout);
}

uint64_t sectorsWritten(const std::string& device)
{
    std::ifstream stat("/sys/class/block/" + device + "/stat");
    // The seventh number in a block device's stat file is its sectors written, in units of 512
    // bytes whatever the device's own sector size. A file that cannot be opened leaves the zeros
    // in place, and the result is 0.
    uint64_t fields[7] = {};
    for (uint64_t& field : fields) stat >> field;
    return fields[6];
}

struct Drive {
    Json description;
    std::string blockPath;
    std::string drivePath;
    uint64_t sectorsAtStart = 0;

    uint64_t bytesWrittenSince() const
    {
        const std::string device = description.value("countsWritesOf", "");
        return device.empty() ? 0 : (sectorsWritten(device) - sectorsAtStart) * 512;
    }
};

// Writes one value in the D-Bus type named by the pair's first element. The result follows sd-bus:
// negative for an error, otherwise success. The two array types are tested first because the
// switch looks at the first letter alone; a type not handled here gives -EINVAL.
int appendValue(sd_bus_message* message, const Json& typed)
{
    const std::string type = typed.at(0).get<std::string>();
    const Json& value = typed.at(1);
    if (type == "as") {
        // After a failed step the remaining appends are skipped, so the first error is the one
        // returned and the container is not closed.
        int status = sd_bus_message_open_container(message, 'a', "s");
        for (const Json& item : value)
            if (status >= 0)
                status = sd_bus_message_append_basic(message, 's', item.get<std::string>().c_str());
        return status < 0 ? status : sd_bus_message_close_container(message);
    }
    if (type == "aq") {
        int status = sd_bus_message_open_container(message, 'a', "q");
        for (const Json& item : value) {
            const uint16_t number = item.get<uint16_t>();
            if (status >= 0) status = sd_bus_message_append_basic(message, 'q', &number);
        }
        return status < 0 ? status : sd_bus_message_close_container(message);
    }
    switch (type[0]) {
    case 's':
    case 'o':
        return sd_bus_message_append_basic(message, type[0], value.get<std::string>().c_str());
    case 'b': {
        // sd-bus reads a boolean through a pointer to int, so a C++ bool, which is usually one
        // byte, cannot be passed directly.
        const int flag = value.get<bool>();
        return sd_bus_message_append_basic(message, 'b', &flag);
    }
    case 'y': {
        // Numbers are passed by address and read at the exact width of the D-Bus type, so each
        // case first converts the JSON number to a local of that width.
        const uint8_t number = value.get<uint8_t>();
        return sd_bus_message_append_basic(message, 'y', &number);
    }
    case 'q': {
        const uint16_t number = value.get<uint16_t>();
        return sd_bus_message_append_basic(message, 'q', &number);
    }
    case 'i': {
        const int32_t number = value.get<int32_t>();
        return sd_bus_message_append_basic(message, 'i', &number);
    }
    case 'x': {
        const int64_t number = value.get<int64_t>();
        return sd_bus_message_append_basic(message, 'x', &number);
    }
    case 't': {
        const uint64_t number = value.get<uint64_t>();
        return sd_bus_message_append_basic(message, 't', &number);
    }
    case 'd': {
        const double number = value.get<double>();
        return sd_bus_message_append_basic(message, 'd', &number);
    }
    default: return -EINVAL;
    }
}

int appendVariant(sd_bus_message* message, const Json& typed)
{
    const std::string type = typed.at(0).get<std::string>();
    // A variant is opened with the signature of what it holds. The same type string then steers
    // appendValue, which keeps signature and content in step.
    int status = sd_bus_message_open_container(message, 'v', type.c_str());
    if (status >= 0) status = appendValue(message, typed);
    return status < 0 ? status : sd_bus_message_close_container(message);
}

// The properties of one interface, with the counters grown where they grow.
Json propertiesOf(const Drive& drive, const std::string& interface)
{
    const Json& d = drive.description;
    // The nested braces make an object with one member, Drive, whose value is the array of type
    // "o" and path, the same pair form as in the file. This property leads a client from the block
    // device to its drive object.
    if (interface == kBlock) return Json{{"Drive", {"o", drive.drivePath}}};
    if (interface == kDrive) return d.value("drive", Json::object());
    Json properties = d.value(interface == kAta ? "ata" : "nvme", Json::object());
    // These two members are not pairs of type and value, so appendVariant would throw on them.
    // They are served through SmartGetAttributes, where the counters' growth is added as well.
    properties.erase("attributes");
    properties.erase("log");
    return properties;
}

// Writes an object as a D-Bus dictionary: an array of entries, each a name and a variant. An
// object with no members gives a valid empty array.
int appendDictionary(sd_bus_message* message, const Json& properties)
{
    int status = sd_bus_message_open_container(message, 'a', "{sv}");
    for (const auto& [name, typed] : properties.items()) {
        if (status >= 0) status = sd_bus_message_open_container(message, 'e', "sv");
        if (status >= 0) status = sd_bus_message_append_basic(message, 's', name.c_str());
        if (status >= 0) status = appendVariant(message, typed);
        if (status >= 0) status = sd_bus_message_close_container(message);
    }
    return status < 0 ? status : sd_bus_message_close_container(message);
}

int replyAtaAttributes(sd_bus_message* call, const Drive& drive)
{
    sd_bus_message* reply = nullptr;
    int status = sd_bus_message_new_method_return(call, &reply);
    if (status >= 0) status = sd_bus_message_open_container(reply, 'a', "(ysqiiixia{sv})");
    for (const Json& row : drive.description["ata"].value("attributes", Json::array())) {
        int64_t pretty = row.at(6).get<int64_t>();
        // This attribute counts blocks of 512 bytes, so the growth is divided by 512: 1024000
        // bytes written add 2000 to the described value.
        if (row.at(0).get<int>() == 241)
            pretty += static_cast<int64_t>(drive.bytesWrittenSince() / 512);
        // The arguments must match the signature in order and width, as a variadic call converts
        // nothing to fit. The closing 0 is the number of entries in the trailing dictionary, which
        // is left empty.
        if (status >= 0)
            status = sd_bus_message_append(reply, "(ysqiiixia{sv})", row.at(0).get<uint8_t>(),
                                           row.at(1).get<std::string>().c_str(),
                                           row.at(2).get<uint16_t>(), row.at(3).get<int32_t>(),
                                           row.at(4).get<int32_t>(), row.at(5).get<int32_t>(),
                                           pretty, row.at(7).get<int32_t>(), 0);
    }
    if (status >= 0) status = sd_bus_message_close_container(reply);
    // With no bus given, the message goes out on the bus it was created for.
    if (status >= 0) status = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    // A positive result tells sd-bus that the call has been handled; a negative one makes it
    // answer with an error.
    return status < 0 ? status : 1;
}

int replyNvmeLog(sd_bus_message* call, const Drive& drive)
{
    // A copy is changed, so each call grows the figure from the described base and growth already
    // reported is not added twice.
    Json log = drive.description["nvme"].value("log", Json::object());
    if (log.contains("total_data_written")) {
        const uint64_t base = log["total_data_written"][1].get<uint64_t>();
        // Base and growth are each rounded down to whole units before they are added. A base of
        // 1024000 is 2 units and 1300000 bytes written are also 2, so the reply says 4 * 512000 =
        // 2048000.
        const uint64_t units = base / kNvmeUnitBytes + drive.bytesWrittenSince() / kNvmeUnitBytes;
        log["total_data_written"][1] = units * kNvmeUnitBytes;
    }
    sd_bus_message* reply = nullptr;
    int status = sd_bus_message_new_method_return(call, &reply);
    if (status >= 0) status = appendDictionary(reply, log);
    if (status >= 0) status = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return status < 0 ? status : 1;
}

// SmartUpdate's options, as the caller gave them.
std::string optionsOf(sd_bus_message* call)
{
    std::string text;
    if (sd_bus_message_enter_container(call, 'a', "{sv}") < 0) return text;
    // Entering an entry returns 0 at the end of the array, which ends the loop.
    while (sd_bus_message_enter_container(call, 'e', "sv") > 0) {
        const char* name = nullptr;
        int flag = 0;
        // Only boolean options can be read. Any other type stops the loop, and the options
        // gathered so far are returned, each with a leading space so that the text can follow the
        // method's name.
        if (sd_bus_message_read(call, "s", &name) < 0 ||
            sd_bus_message_read(call, "v", "b", &flag) < 0)
            break;
        text += std::string(" ") + name + "=" + std::to_string(flag);
        sd_bus_message_exit_container(call);
    }
    return text;
}

int onCall(sd_bus_message* call, void* userdata, sd_bus_error*)
{
    const Drive& drive = *static_cast<const Drive*>(userdata);
    // One handler serves both objects of a drive, so the path tells which of them was called.
    const bool isBlock = std::string(sd_bus_message_get_path(call)) == drive.blockPath;
    // A D-Bus method call may leave out its interface, and building a std::string from a null
    // pointer is undefined.
    const std::string interface =
        sd_bus_message_get_interface(call) ? sd_bus_message_get_interface(call) : "";
    const std::string member =
        sd_bus_message_get_member(call) ? sd_bus_message_get_member(call) : "";
    // The block object has the block interface alone. The drive object has the drive interface,
    // and the ATA or NVMe one only when the description has that member, so a client can tell the
    // kinds of drive apart.
    auto offered = [&](const std::string& name) {
        if (isBlock) return name == kBlock;
        return name == kDrive || (name == kAta && drive.description.contains("ata")) ||
               (name == kNvme && drive.description.contains("nvme"));
    };
    if (interface == "org.freedesktop.DBus.Properties" && (member == "GetAll" || member == "Get")) {
        const char* asked = nullptr;
        const char* property = nullptr;
        // Reading moves through the message, so the interface name has to be read before the
        // property name that follows it.
        if (sd_bus_message_read(call, "s", &asked) < 0) return -EINVAL;
        if (member == "Get" && sd_bus_message_read(call, "s", &property) < 0) return -EINVAL;
        if (!offered(asked))
            return sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.InvalidArgs",
                                              "No such interface '%s'", asked);
        const Json properties = propertiesOf(drive, asked);
        sd_bus_message* reply = nullptr;
        int status = sd_bus_message_new_method_return(call, &reply);
        if (member == "GetAll") {
            if (status >= 0) status = appendDictionary(reply, properties);
        } else if (!properties.contains(property)) {
            // The method return already created is dropped, since the caller is to get an error in
            // its place.
            sd_bus_message_unref(reply);
            return sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.InvalidArgs",
                                              "No such property '%s'", property);
        } else if (status >= 0) {
            status = appendVariant(reply, properties[property]);
        }
        if (status >= 0) status = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return status < 0 ? status : 1;
    }
    // Returning 0 leaves the call unhandled, and sd-bus goes on to its own handling of it.
    if (isBlock || !offered(interface)) return 0;
    if (member == "SmartUpdate") {
        // The line is printed and flushed before the reply is sent, so it is already out when the
        // caller gets its answer.
        say("SmartUpdate" + optionsOf(call));
        return sd_bus_reply_method_return(call, "");
    }
    if (member == "SmartGetAttributes")
        return interface == kAta ? replyAtaAttributes(call, drive) : replyNvmeLog(call, drive);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: udisks2_stand_in DRIVES.json\n");
        return 2;
    }
    std::ifstream file(argv[1]);
    // With exceptions turned off, a parse error yields a discarded value. That is no object, so an
    // unreadable file, malformed text and a top-level array all end in the message below.
    const Json description = Json::parse(file, nullptr, false);
    if (!description.is_object()) {
        say("cannot read " + std::string(argv[1]));
        return 1;
    }
    sd_event* event = nullptr;
    sd_bus* bus = nullptr;
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    // sd_event_add_signal requires the signal to be blocked already. Unblocked, SIGTERM would end
    // the process at once instead of ending the loop.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    // A signal source added without a handler makes the event loop exit when the signal arrives,
    // which is how main reaches its clean-up.
    if (sd_event_default(&event) < 0 ||
        sd_event_add_signal(event, nullptr, SIGTERM, nullptr, nullptr) < 0 ||
        sd_bus_open_system(&bus) < 0) {
        say("cannot serve the bus");
        return 1;
    }
    // sd-bus keeps a pointer to each Drive, so the elements must not move. A list leaves them in
    // place as it grows, where a vector could relocate them.
    std::list<Drive> drives;
    int number = 0;
    for (const Json& entry : description.value("drives", Json::array())) {
        Drive& drive = drives.emplace_back();
        drive.description = entry;
        drive.blockPath = "/org/freedesktop/UDisks2/block_devices/" + entry.value("block", "");
        drive.drivePath = "/org/freedesktop/UDisks2/drives/drive" + std::to_string(number++);
        // The starting count is taken before readiness is announced, so what a test writes after
        // seeing that line is included in the growth.
        if (entry.contains("countsWritesOf"))
            drive.sectorsAtStart = sectorsWritten(entry["countsWritesOf"].get<std::string>());
        for (const std::string* path : {&drive.blockPath, &drive.drivePath}) {
            if (sd_bus_add_object(bus, nullptr, path->c_str(), onCall, &drive) < 0) {
                say("cannot publish " + *path);
                return 1;
            }
        }
    }
    // The name is requested once every object is in place, so a client that sees the name appear
    // finds the drives already there.
    if (sd_bus_request_name(bus, "org.freedesktop.UDisks2", 0) < 0 ||
        sd_bus_attach_event(bus, event, 0) < 0) {
        say("cannot serve the bus");
        return 1;
    }
    say("ready");
    const int status = sd_event_loop(event);
    // Sends any replies still queued before closing. The list of drives is still alive here, so
    // the pointers held by the bus stay valid until it is gone.
    sd_bus_flush_close_unref(bus);
    sd_event_unref(event);
    return status < 0 ? 1 : 0;
}
