// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "cli/health/udisks_drives.h"

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>

#include "cli/health/bus_values.h"

namespace velmora {

namespace {

// Asks the udisks2 service over the system bus which drive a block device belongs to, and reads
// that drive's identity and health. completeIdentity and readHealth both go through drivePathOf,
// which opens the bus on first use and maps the device name to a drive object. readHealth tries
// the ATA interface, then the NVMe one; for either it checks the properties, asks for a fresh
// reading, fetches the properties again and adds the attribute details.
constexpr const char* kService = "org.freedesktop.UDisks2";
constexpr const char* kDrive = "org.freedesktop.UDisks2.Drive";
constexpr const char* kAta = "org.freedesktop.UDisks2.Drive.Ata";
constexpr const char* kNvme = "org.freedesktop.UDisks2.NVMe.Controller";
constexpr uint64_t kCallTimeoutUs = 15'000'000;  // a SMART read may wake a sleeping disk
constexpr double kZeroCelsiusInKelvin = 273.15;

// libatasmart's units for an attribute's interpreted value, as udisks2 passes them on.
enum PrettyUnit {
    kUnknown = 0,
    kNone = 1,
    kMilliseconds = 2,
    kSectors = 3,
    kMillikelvin = 4,
    kSmallPercent = 5,
    kPercent = 6,
    kMegabytes = 7
};

// Drops the one reference a Message holds; a borrowed message must not be put in one.
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

// Owns what sd-bus stores in the error and frees it at scope end. text() returns its own string,
// so the result may outlive the object.
class BusError {
public:
    ~BusError() { sd_bus_error_free(&m_error); }
    sd_bus_error* get() { return &m_error; }
    // Prefers the service's message and falls back to the errno text; sd-bus returns codes
    // negated, so -2 is looked up as 2.
    std::string text(int code) const
    {
        if (m_error.message) return m_error.message;
        return std::strerror(code < 0 ? -code : code);
    }

private:
    sd_bus_error m_error = SD_BUS_ERROR_NULL;
};

// None covers both a missing property and one that is not a count, such as a negative.
std::optional<uint64_t> countIn(const BusDictionary& values, const char* name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : it->second.count();
}

std::optional<double> numberIn(const BusDictionary& values, const char* name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::nullopt : it->second.number();
}

std::string textIn(const BusDictionary& values, const char* name)
{
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second.text;
}

// Zero or less is taken as no reading, and the negated test turns away NaN too; 310.15 gives 37.
std::optional<double> kelvinToCelsius(std::optional<double> kelvin)
{
    if (!kelvin || !(*kelvin > 0)) return std::nullopt;
    return *kelvin - kZeroCelsiusInKelvin;
}

// Every interface's properties of an object; false (with why) when the
// object has not got the interface.
bool getAll(sd_bus* bus, const std::string& path, const char* interface, BusDictionary& values,
            std::string* why)
{
    BusError error;
    sd_bus_message* replied = nullptr;
    const int called =
        sd_bus_call_method(bus, kService, path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
                           error.get(), &replied, "s", interface);
    // Takes over the reply at once, so the returns below release it.
    const Message reply(replied);
    if (called < 0) {
        if (why) *why = error.text(called);
        return false;
    }
    if (!readDictionary(reply.get(), values)) {
        if (why) *why = "an answer that is not a property list";
        return false;
    }
    // An object without the interface answers with no properties at all.
    if (values.empty() && why) *why = std::string("no ") + interface;
    // Entries already in values are kept and would count here, so callers pass it empty.
    return !values.empty();
}

// Asks udisks2 to read the drive now; it may refuse without the user's
// consent, and then what it read last stands.
void smartUpdate(sd_bus* bus, const std::string& path, const char* interface)
{
    BusError error;
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, kService, path.c_str(), interface,
                                       "SmartUpdate") < 0)
        return;
    const Message message(call);
    // One option, a boolean set to true, which stops udisks2 from asking the user for a password;
    // the call then fails instead.
    if (sd_bus_message_append(call, "a{sv}", 1, "auth.no_user_interaction", "b", 1) < 0) return;
    sd_bus_message* replied = nullptr;
    (void)sd_bus_call(bus, call, kCallTimeoutUs, error.get(), &replied);
    sd_bus_message_unref(replied);
}

Message callWithOptions(sd_bus* bus, const std::string& path, const char* interface,
                        const char* method, std::string* why)
{
    BusError error;
    sd_bus_message* replied = nullptr;
    const int called = sd_bus_call_method(bus, kService, path.c_str(), interface, method,
                                          error.get(), &replied, "a{sv}", 0);
    if (called < 0 && why) *why = error.text(called);
    // An empty Message stands for failure, so callers test it before reading.
    return Message(called < 0 ? nullptr : replied);
}

// One entry of SmartGetAttributes: (id, name, flags, value, worst,
// threshold, pretty, pretty unit, expansion).
bool readAttribute(sd_bus_message* reply, AtaAttribute& attribute)
{
    uint8_t id = 0;
    const char* name = nullptr;
    uint16_t flags = 0;
    int32_t value = 0, worst = 0, threshold = 0, unit = 0;
    int64_t pretty = 0;
    // The caller has entered the struct. The expansion is not used, but must be skipped or the
    // struct could not be left.
    if (sd_bus_message_read(reply, "ysqiiixi", &id, &name, &flags, &value, &worst, &threshold,
                            &pretty, &unit) < 0 ||
        sd_bus_message_skip(reply, "a{sv}") < 0)
        return false;
    attribute.id = id;
    attribute.name = name ? name : "";
    attribute.value = value;
    attribute.threshold = threshold;
    // A negative amount is no figure; the entry still counts for its value and threshold.
    if (pretty < 0) return true;
    const uint64_t amount = static_cast<uint64_t>(pretty);
    // The unit picks the field: 7,200,000 ms gives 2 hours, and 310,150 mK gives 37 degrees.
    switch (unit) {
    case kMilliseconds: attribute.hours = static_cast<double>(amount) / 3.6e6; break;
    case kMillikelvin:
        attribute.celsius = static_cast<double>(amount) / 1000.0 - kZeroCelsiusInKelvin;
        break;
    case kMegabytes: attribute.mebibytes = amount; break;
    // Sector counts are kept unconverted here; ataHealth passes the sector size on separately.
    case kNone:
    case kSectors:
    case kUnknown: attribute.raw = amount; break;
    default: break;  // a percentage is the normalised value's business
    }
    return true;
}

std::vector<AtaAttribute> ataAttributes(sd_bus* bus, const std::string& path)
{
    std::vector<AtaAttribute> attributes;
    const Message reply = callWithOptions(bus, path, kAta, "SmartGetAttributes", nullptr);
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(ysqiiixia{sv})") < 0)
        return attributes;
    while (sd_bus_message_enter_container(reply.get(), 'r', "ysqiiixia{sv}") > 0) {
        AtaAttribute attribute;
        // A bad entry ends the list, and the entries read before it are still returned.
        if (!readAttribute(reply.get(), attribute)) break;
        attributes.push_back(attribute);
        if (sd_bus_message_exit_container(reply.get()) < 0) break;
    }
    return attributes;
}

DriveHealth ataHealth(sd_bus* bus, const std::string& path, const BusDictionary& ata,
                      uint32_t sectorBytes)
{
    DriveHealth health;
    health.source = "udisks2";
    // The attributes go in first; the interface's own properties, where present, then replace what
    // they set.
    applyAtaAttributes(ataAttributes(bus, path), sectorBytes, health);
    const std::optional<uint64_t> failing = countIn(ata, "SmartFailing");
    if (failing)
        health.assessment = *failing ? HealthAssessment::Failing : HealthAssessment::Passed;
    if (const std::optional<uint64_t> count = countIn(ata, "SmartNumAttributesFailing"))
        health.failingAttributes = *count;
    // Zero counts as not known and leaves the hours from the attributes; 7200 gives 2, and a part
    // hour is cut.
    if (const std::optional<uint64_t> seconds = countIn(ata, "SmartPowerOnSeconds");
        seconds && *seconds)
        health.powerOnHours = *seconds / 3600;
    if (const std::optional<double> celsius = kelvinToCelsius(numberIn(ata, "SmartTemperature")))
        health.temperatureCelsius = celsius;
    if (const std::optional<uint64_t> updated = countIn(ata, "SmartUpdated"); updated && *updated)
        health.updatedAtSeconds = static_cast<int64_t>(*updated);
    return health;
}

DriveHealth nvmeHealth(sd_bus* bus, const std::string& path, const BusDictionary& controller)
{
    DriveHealth health;
    health.source = "udisks2";
    health.protocol = "NVMe";
    BusDictionary log;
    // If this call fails the log stays empty, and the figures from the controller's properties are
    // still given.
    if (Message reply = callWithOptions(bus, path, kNvme, "SmartGetAttributes", nullptr))
        (void)readDictionary(reply.get(), log);
    const auto warnings = controller.find("SmartCriticalWarning");
    // Without the property the assessment stays unset; with an empty list it is Passed.
    if (warnings != controller.end()) {
        static const std::pair<const char*, unsigned> kBits[] = {
            {"spare", 0},    {"temperature", 1},  {"degraded", 2},
            {"readonly", 3}, {"volatile_mem", 4}, {"pmr_readonly", 5}};
        // Rebuilds the warning bits from the words: "spare" and "readonly" give 1 + 8 = 9. A word
        // not in the table sets no bit.
        unsigned bits = 0;
        for (const std::string& word : warnings->second.texts)
            for (const auto& [name, bit] : kBits)
                if (word == name) bits |= 1u << bit;
        health.criticalWarnings = nvmeWarningWords(bits);
        health.assessment = bits ? HealthAssessment::Failing : HealthAssessment::Passed;
    }
    health.powerOnHours = countIn(controller, "SmartPowerOnHours");
    health.temperatureCelsius = kelvinToCelsius(numberIn(controller, "SmartTemperature"));
    if (const std::optional<uint64_t> updated = countIn(controller, "SmartUpdated");
        updated && *updated)
        health.updatedAtSeconds = static_cast<int64_t>(*updated);
    health.availableSparePercent = countIn(log, "avail_spare");
    health.spareThresholdPercent = countIn(log, "spare_thresh");
    if (const std::optional<uint64_t> used = countIn(log, "percent_used"))
        health.percentUsed = static_cast<double>(*used);
    health.dataReadBytes = countIn(log, "total_data_read");
    health.dataWrittenBytes = countIn(log, "total_data_written");
    health.powerCycles = countIn(log, "power_cycles");
    health.unsafeShutdowns = countIn(log, "unsafe_shutdowns");
    health.mediaErrors = countIn(log, "media_errors");
    health.errorLogEntries = countIn(log, "num_err_log_entries");
    health.warningCelsius = kelvinToCelsius(numberIn(log, "wctemp"));
    health.criticalCelsius = kelvinToCelsius(numberIn(log, "cctemp"));
    return health;
}

}  // namespace

void UdisksDrives::BusClose::operator()(sd_bus* bus) const
{
    sd_bus_flush_close_unref(bus);
}

UdisksDrives::UdisksDrives() = default;
UdisksDrives::~UdisksDrives() = default;

// Escapes the device name the way udisks2 names its objects: "sda" stays as it is and "dm-0"
// becomes "dm_2d0". The underscore is escaped too, so an escape cannot be confused with a plain
// character.
std::string udisksBlockPath(const std::string& device)
{
    std::string path = "/org/freedesktop/UDisks2/block_devices/";
    // Unsigned, so that a byte above 127 prints as two hex digits and not as a sign-extended
    // number.
    for (const unsigned char c : device) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            path += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02x", c);
            path += escaped;
        }
    }
    return path;
}

// Opens the bus at most once per object. A failure is remembered too, so later calls return the
// same reason without trying again.
bool UdisksDrives::connect(std::string* why)
{
    if (!m_tried) {
        m_tried = true;
        sd_bus* opened = nullptr;
        const int status = sd_bus_open_system(&opened);
        if (status < 0) {
            m_connectError = std::string("no system bus (") + std::strerror(-status) + ")";
        } else {
            m_bus.reset(opened);
            sd_bus_set_method_call_timeout(opened, kCallTimeoutUs);
        }
    }
    if (!m_bus && why) *why = m_connectError;
    return m_bus != nullptr;
}

std::string UdisksDrives::drivePathOf(const std::string& device, std::string* why)
{
    if (device.empty() || !connect(why)) return {};
    BusError error;
    sd_bus_message* replied = nullptr;
    int status =
        sd_bus_get_property(m_bus.get(), kService, udisksBlockPath(device).c_str(),
                            "org.freedesktop.UDisks2.Block", "Drive", error.get(), &replied, "o");
    const Message reply(replied);
    const char* drive = nullptr;
    // The reply comes entered into the variant.
    if (status >= 0) status = sd_bus_message_read(reply.get(), "o", &drive);
    // drive points into the reply, so the path is copied.
    std::string path = status >= 0 && drive ? drive : "";
    if (status < 0) {
        if (why) *why = "udisks2: " + error.text(status);
        return {};
    }
    // "/" is how D-Bus writes no object, since an object path cannot be empty.
    if (path.empty() || path == "/") {
        if (why) *why = "udisks2 knows no drive of " + device;
        return {};
    }
    return path;
}

// Fills blanks and leaves what the caller already knows. No drive or no answer leaves the identity
// untouched.
void UdisksDrives::completeIdentity(DriveIdentity& identity)
{
    const std::string path = drivePathOf(identity.device, nullptr);
    BusDictionary drive;
    if (path.empty() || !getAll(m_bus.get(), path, kDrive, drive, nullptr)) return;
    if (identity.model.empty()) identity.model = textIn(drive, "Model");
    if (identity.vendor.empty()) identity.vendor = textIn(drive, "Vendor");
    if (identity.firmware.empty()) identity.firmware = textIn(drive, "Revision");
    if (identity.serial.empty() && !textIn(drive, "Serial").empty())
        setSerial(identity, textIn(drive, "Serial"));
    if (!identity.capacityBytes) {
        if (const std::optional<uint64_t> size = countIn(drive, "Size"); size && *size)
            identity.capacityBytes = size;
    }
    // "usb", "sdio", "ieee1394": where the drive hangs, when sysfs did not say.
    if (identity.interfaceName.empty()) identity.interfaceName = textIn(drive, "ConnectionBus");
    if (!identity.rotationRpm) {
        // Read from the signed number, so that a negative rate can be told apart and leaves the
        // speed unset; 0 is kept.
        const auto rate = drive.find("RotationRate");
        if (rate != drive.end() && rate->second.signedNumber && *rate->second.signedNumber >= 0)
            identity.rotationRpm = static_cast<uint32_t>(*rate->second.signedNumber);
    }
    // Recorded once the drive's properties were read, even if no blank was filled.
    identity.sources.push_back("udisks2");
}

// The ATA interface has to exist and report SMART support; otherwise the NVMe one is tried. SMART
// that is switched off ends the search with its own reason.
std::optional<DriveHealth> UdisksDrives::readHealth(const DriveIdentity& identity, std::string* why)
{
    const std::string path = drivePathOf(identity.device, why);
    if (path.empty()) return std::nullopt;
    BusDictionary values;
    std::string ataWhy;
    if (getAll(m_bus.get(), path, kAta, values, &ataWhy) &&
        countIn(values, "SmartSupported").value_or(0)) {
        if (!countIn(values, "SmartEnabled").value_or(0)) {
            if (why) *why = "SMART is switched off on the drive";
            return std::nullopt;
        }
        // Refreshed before the second fetch, since the properties in hand predate the update; a
        // refusal leaves the last reading.
        smartUpdate(m_bus.get(), path, kAta);
        // getAll adds to the map, so old properties are removed first.
        values.clear();
        (void)getAll(m_bus.get(), path, kAta, values, nullptr);
        return ataHealth(m_bus.get(), path, values, 512);
    }
    // May hold ATA properties of a drive without SMART support, which would make the next getAll
    // look successful.
    values.clear();
    if (getAll(m_bus.get(), path, kNvme, values, nullptr)) {
        smartUpdate(m_bus.get(), path, kNvme);
        values.clear();
        (void)getAll(m_bus.get(), path, kNvme, values, nullptr);
        return nvmeHealth(m_bus.get(), path, values);
    }
    if (why) *why = "udisks2 offers no health of " + identity.device;
    return std::nullopt;
}

}  // namespace velmora
