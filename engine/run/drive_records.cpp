// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "engine/run/drive_records.h"

#include "engine/storage/device_counters.h"
#include "engine/storage/drive_temperature.h"

namespace velmora {

namespace {

// The kernel's sensor of the drive, where the health read has no temperature
// or thresholds of its own: the first of the device's (NVMe's Composite).
void addSensorReading(const DriveIdentity& identity, const SystemRoot& root, DriveHealth& health)
{
    const std::vector<DriveSensor> sensors = driveSensors({identity.device}, root);
    if (sensors.empty()) return;
    const DriveSensor& sensor = sensors.front();
    if (!health.temperatureCelsius && !std::isnan(readCelsius(sensor)))
        health.temperatureCelsius = readCelsius(sensor);
    if (!health.warningCelsius && !std::isnan(sensor.warningCelsius))
        health.warningCelsius = sensor.warningCelsius;
    if (!health.criticalCelsius && !std::isnan(sensor.criticalCelsius))
        health.criticalCelsius = sensor.criticalCelsius;
}

// The service's answer where it has one; else why there is none, the
// device's own reason first (a virtio disk has no health to give).
DriveHealth healthOf(const DriveIdentity& identity, const DriveReading& reading)
{
    DriveHealth health;
    if (reading.health) health = reading.health->readHealth(identity);
    if (!health.readable()) {
        const std::string reason = healthlessReason(identity.transport);
        if (!reason.empty()) health.unreadable = "health not readable: " + reason;
        else if (!reading.health) health.unreadable = "health not read: no drive service was asked";
        else if (health.unreadable.empty())
            health.unreadable = "health not readable: the drive service gave no reason";
    }
    if (health.readable()) addSensorReading(identity, reading.root, health);
    return health;
}

}  // namespace

std::string healthlessReason(const std::string& transport)
{
    if (transport == "virtio") return "virtio disks report none";
    if (transport == "Xen") return "Xen virtual disks report none";
    if (transport == "NBD" || transport == "RBD") return "network block devices report none";
    if (transport == "RAM") return "RAM block devices report none";
    return {};
}

std::vector<DriveRecord> readDriveRecords(const StorageStack& stack, const DriveReading& reading)
{
    std::vector<DriveRecord> drives;
    for (const BlockDevice* device : bottomBlockDevices(stack)) {
        if (device->kind != BlockKind::Disk) continue;
        DriveRecord record;
        record.identity = readDriveIdentity(*device, reading.root);
        if (reading.health) reading.health->completeIdentity(record.identity);
        record.health = healthOf(record.identity, reading);
        if (!reading.keepSerial) record.identity.serial.clear();
        drives.push_back(std::move(record));
    }
    return drives;
}

void proveDriveWrites(std::vector<DriveRecord>& drives, const DriveReading& reading,
                      uint64_t runBytes)
{
    for (DriveRecord& drive : drives) {
        if (!drive.health.readable()) continue;
        drive.after = healthOf(drive.identity, reading);
        drive.proof = proveDriveWrites(drive.health, *drive.after, runBytes);
    }
}

}  // namespace velmora
