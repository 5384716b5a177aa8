// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/storage/drive_temperature.h"

#include <algorithm>
#include <charconv>

#include "engine/storage/storage_stack_sysfs.h"

namespace velmora {

namespace {

// A millidegree attribute in °C; NaN when missing or not a number.
double celsiusAt(const std::string& path)
{
    const std::string text = stack::SysReader::readAttribute(path);
    long long millidegrees = 0;
    // from_chars takes no leading blank or plus sign and stops at the first character that is not
    // a digit, so the test of `end` below rejects text that only begins with a number: "45000"
    // gives 45.0, "45000x" gives NaN.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millidegrees);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return NAN;
    return static_cast<double>(millidegrees) / 1000.0;
}

// The hwmon directories of a device: hwmonN beside its attributes (NVMe) or
// under hwmon/ (drivetemp).
std::vector<std::string> hwmonDirectories(const std::string& deviceDirectory)
{
    std::vector<std::string> found;
    for (const std::string& base : {deviceDirectory, deviceDirectory + "/hwmon"}) {
        for (const std::string& name : stack::SysReader::listDirectory(base)) {
            // A bare "hwmon" is the parent directory that the second base lists, not a sensor
            // chip, so a name needs something after those five letters.
            if (name.starts_with("hwmon") && name.size() > 5) found.push_back(base + "/" + name);
        }
    }
    return found;
}

// tempN numbers of a hwmon, ascending.
std::vector<int> temperatureNumbers(const std::string& hwmon)
{
    std::vector<int> numbers;
    for (const std::string& name : stack::SysReader::listDirectory(hwmon)) {
        if (!name.starts_with("temp") || !name.ends_with("_input")) continue;
        int number = 0;
        const char* first = name.data() + 4;
        // The number lies between "temp" and the six characters of "_input". For "temp_input" the
        // range is empty and from_chars reports an error, so that name is dropped.
        const char* last = name.data() + name.size() - 6;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc() && end == last) numbers.push_back(number);
    }
    // Sorting the numbers rather than the names puts temp2 before temp10.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::vector<DriveSensor> driveSensors(const std::vector<std::string>& devices,
                                      const SystemRoot& root)
{
    const stack::SysReader reader(root);
    std::vector<DriveSensor> sensors;
    for (const std::string& device : devices) {
        for (const std::string& hwmon :
             hwmonDirectories(reader.sysPath("class/block/" + device + "/device"))) {
            for (const int number : temperatureNumbers(hwmon)) {
                const std::string prefix = hwmon + "/temp" + std::to_string(number);
                std::string label = stack::SysReader::readAttribute(prefix + "_label");
                if (label.empty()) label = "temp" + std::to_string(number);
                // The thresholds are read once, here, and a missing file leaves NaN. Of the
                // reading itself only the path is kept, for readCelsius.
                sensors.push_back({device + " " + label, prefix + "_input",
                                   celsiusAt(prefix + "_max"), celsiusAt(prefix + "_crit")});
            }
        }
    }
    return sensors;
}

double readCelsius(const DriveSensor& sensor)
{
    // The path already carries the system root driveSensors was given, so none is needed here. The
    // file is read anew on each call.
    return celsiusAt(sensor.inputPath);
}

}  // namespace velmora
