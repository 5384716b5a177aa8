// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "output/drive_text.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/platform/joined_text.h"
#include "engine/platform/printable_text.h"
#include "engine/platform/utc_text.h"

namespace velmora {

namespace {

// Puts a run's drives and conditions into single-line texts for people to read. driveFactLines
// walks the drives in order, asks one function each for the identity, health, warnings and proof,
// and adds the run's conditions last. A text is assembled from parts handed to joined, and a value
// the drive did not report becomes an empty part or none. Texts that carry strings from the
// records go through withControlsEscaped as their last step. No state is kept between calls.
std::string format(const char* pattern, double value)
{
    // snprintf cuts at 63 characters and terminates the text, so an unusually large value shortens
    // the text instead of overrunning it.
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// An absent counter gives an empty text, while a counter at zero is still reported, as "0 media
// errors". The words bring their own leading space.
std::string count(const std::optional<uint64_t>& value, const char* words)
{
    return value ? std::to_string(*value) + words : std::string();
}

std::string celsius(double value)
{
    return format("%.0f °C", value);
}

// The limits are shown only beside a current temperature. 41 with a warning limit of 82 and no
// critical one gives "41 °C (warning 82 °C)".
std::string temperatureText(const DriveHealth& health)
{
    if (!health.temperatureCelsius) return {};
    std::vector<std::string> limits;
    if (health.warningCelsius) limits.push_back("warning " + celsius(*health.warningCelsius));
    if (health.criticalCelsius) limits.push_back("critical " + celsius(*health.criticalCelsius));
    const std::string text = celsius(*health.temperatureCelsius);
    return limits.empty() ? text : text + " (" + joined(limits, ", ") + ")";
}

// Joined with a comma, so that both amounts stay one item in healthText's list, which separates by
// semicolons.
std::string dataText(const DriveHealth& health)
{
    std::vector<std::string> parts;
    if (health.dataWrittenBytes)
        parts.push_back(driveBytesText(*health.dataWrittenBytes) + " written");
    if (health.dataReadBytes) parts.push_back(driveBytesText(*health.dataReadBytes) + " read");
    return joined(parts, ", ");
}

std::string dateText(int64_t seconds)
{
    return utcText(std::chrono::system_clock::from_time_t(static_cast<std::time_t>(seconds)),
                   "%Y-%m-%d %H:%M UTC");
}

// Combines three separate facts: the mount options, each device's discard granularity and the last
// run of the periodic trim.
std::string discardText(const RunConditions& conditions)
{
    std::vector<std::string> parts;
    parts.push_back(conditions.discardOptions.empty()
                        ? "no discard mount option"
                        : "mount option " + joined(conditions.discardOptions, ","));
    for (const DeviceConditions& device : conditions.devices) {
        // An absent granularity means it is not known, and the device is passed over. A
        // granularity of 0 is an answer of its own: the device takes no discards.
        if (!device.discardGranularityBytes) continue;
        parts.push_back(*device.discardGranularityBytes == 0
                            ? device.device + " takes no discards"
                            : device.device + " granularity " +
                                  std::to_string(*device.discardGranularityBytes) + " bytes");
    }
    // A known time is shown whatever fstrimTimerKnown says. The flag only decides, when there is
    // no time, between "has not run" and "unknown".
    if (conditions.fstrimLastRunSeconds)
        parts.push_back("fstrim.timer last ran " + dateText(*conditions.fstrimLastRunSeconds));
    else
        parts.push_back(conditions.fstrimTimerKnown ? "fstrim.timer has not run"
                                                    : "periodic fstrim unknown");
    return "discard: " + joined(parts, ", ");
}

}  // namespace

// The unit is chosen by decimal thresholds: 1,000,204,886,016 bytes give "1.00 TB" and
// 512,110,190,592 give "512.1 GB". Below 1 GB whole megabytes are shown, so 400,000 bytes give "0
// MB".
std::string driveBytesText(uint64_t bytes)
{
    const double value = static_cast<double>(bytes);
    if (value >= 1e12) return format("%.2f TB", value / 1e12);
    if (value >= 1e9) return format("%.1f GB", value / 1e9);
    return format("%.0f MB", value / 1e6);
}

std::string identityText(const DriveIdentity& identity)
{
    std::string serial;
    // A kept serial wins over its hash; the "#" tells a reader that the hash is shown and not the
    // serial.
    if (!identity.serial.empty()) serial = "serial " + identity.serial;
    else if (!identity.serialHash.empty()) serial = "serial #" + identity.serialHash;
    std::string rotation;
    // A rate of 0 rpm stands for a drive without spinning parts, while an absent rate says nothing
    // at all.
    if (identity.rotationRpm)
        rotation = *identity.rotationRpm == 0 ? "solid state"
                                              : std::to_string(*identity.rotationRpm) + " rpm";
    const std::string model = joined({identity.vendor, identity.model}, " ");
    const std::string text =
        joined({model.empty() ? "model unknown" : model, serial,
                identity.firmware.empty() ? "" : "firmware " + identity.firmware,
                identity.capacityBytes ? driveBytesText(*identity.capacityBytes) : "",
                identity.interfaceName, identity.form, rotation},
               ", ");
    // Escaped as a whole, since the device name, model, serial and firmware are all taken over as
    // the record holds them.
    return withControlsEscaped(identity.device + ": " + text);
}

std::string healthText(const DriveHealth& health)
{
    // For an unreadable drive the reason is the whole text, with no figures and no source after
    // it.
    if (!health.readable()) return withControlsEscaped(health.unreadable);
    const char* assessment = health.assessment == HealthAssessment::Passed ? "passed"
                             : health.assessment == HealthAssessment::Failing
                                 ? "FAILING"
                                 : "no overall assessment";
    std::string spare;
    // The threshold appears only together with the spare it belongs to: "100 % spare (threshold 10
    // %)".
    if (health.availableSparePercent)
        spare = std::to_string(*health.availableSparePercent) + " % spare" +
                (health.spareThresholdPercent
                     ? " (threshold " + std::to_string(*health.spareThresholdPercent) + " %)"
                     : "");
    const std::string text =
        joined({assessment, health.percentUsed ? format("%.0f %% used", *health.percentUsed) : "",
                spare, dataText(health), count(health.powerOnHours, " power-on hours"),
                count(health.powerCycles, " power cycles"),
                count(health.unsafeShutdowns, " unsafe shutdowns"),
                count(health.mediaErrors, " media errors"),
                count(health.errorLogEntries, " error log entries"),
                count(health.crcErrors, " interface CRC errors"),
                count(health.reallocatedSectors, " reallocated sectors"),
                count(health.pendingSectors, " pending sectors"), temperatureText(health)},
               "; ");
    return withControlsEscaped(text + " (" + joined({health.source, health.protocol}, ", ") + ")");
}

std::string warningsText(const DriveHealth& health)
{
    return withControlsEscaped(joined(healthWarnings(health), "; "));
}

// Has three outcomes, tested in this order: no counter, a counter that stood still, and a counter
// that grew. The growth is quoted only in the last case. Only numbers and fixed words go in, so
// nothing needs escaping.
std::string proofText(const DriveWriteProof& proof)
{
    const std::string wrote = driveBytesText(proof.runBytes);
    if (!proof.counted)
        return "the drive reports no data-written counter to check the " + wrote +
               " the run wrote against";
    if (!proof.moved())
        return "the drive's data-written counter did not move while the run wrote " + wrote +
               " (it may be updated only from time to time)";
    // The share can exceed 100: a run of 10 GB with a counter that grew by 12 GB gives "120 %".
    // Without the test for zero, a run that wrote nothing would divide by zero.
    const double share = proof.runBytes ? static_cast<double>(proof.driveBytes) * 100.0 /
                                              static_cast<double>(proof.runBytes)
                                        : 0;
    return "the drive's own counter grew by " + driveBytesText(proof.driveBytes) + ", " +
           format("%.0f %%", share) + " of the " + wrote + " the run wrote";
}

std::string conditionsText(const RunConditions& conditions)
{
    const std::optional<double> fill = conditions.fillPercent();
    // Rounded down, so that 99.7 reads "99 % full" and a drive with room left is not called full.
    const std::string fillText = fill ? format("%.0f %% full", std::floor(*fill)) + " (" +
                                            fillBandText(conditions.fillBand()) + ")"
                                      : "fill level unknown";
    const std::string cache = conditions.writeCache();
    const char* blocks = conditions.workFileBlocks == WorkFileBlocks::Fresh ? "fresh blocks"
                         : conditions.workFileBlocks == WorkFileBlocks::Written
                             ? "blocks already written"
                             : "blocks unknown";
    return withControlsEscaped(joined({fillText, discardText(conditions),
                                       "write cache: " + (cache.empty() ? "unknown" : cache),
                                       std::string("work file: ") + blocks},
                                      "; "));
}

std::vector<std::string> driveFactLines(const RunEnd& end)
{
    std::vector<std::string> lines;
    for (const DriveRecord& drive : end.drives) {
        lines.push_back("drive: " + identityText(drive.identity));
        lines.push_back("health: " + healthText(drive.health));
        // Drives without warnings get no line, so a warnings label is never followed by nothing.
        if (const std::string warnings = warningsText(drive.health); !warnings.empty())
            lines.push_back("warnings: " + warnings);
        if (drive.proof) lines.push_back("drive-side proof: " + proofText(*drive.proof));
    }
    // The conditions belong to the run and not to a drive, so they are written once, after the
    // last drive.
    if (end.conditions) lines.push_back("conditions: " + conditionsText(*end.conditions));
    return lines;
}

}  // namespace velmora
