// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A kind of run as the runner, the history and the windows know it, declared
// once in the kind's folder (kinds/KIND) and listed in the registry: its
// profile, its settings with their defaults, its figures and where its JSON
// holds them, and the runner's part of it. The runner's options and help,
// the JSON's request, the history's key and figures and the windows' lists
// come from here.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/depth/depth_engine.h"
#include "engine/platform/platform_file.h"
#include "engine/platform/sleep_inhibitor.h"
#include "engine/platform/tick_source.h"
#include "engine/run/run_end.h"
#include "engine/run/run_frame.h"
#include "engine/storage/drive_health.h"
#include "kinds/kind_setting.h"
#include "output/json/run_json.h"

// A text the windows translate in `scope` (the history window's kind
// captions); Qt's own macro where Qt is included, so that lupdate finds it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

class QPainter;
class QRectF;

namespace velmora {

// One figure of each test of a kind, and where the kind's JSON holds it.
struct KindFigure {
    std::string_view figure{};  // the JSON member, and the figure's name in the history: "mbPerSec"
    std::string_view unit{};    // "MB/s", "µs"
    std::string_view label{};   // with its unit as a table shows it: "p99 µs"
    bool higherIsBetter = true;
    // The run's member that holds every test's figures under the test's
    // name ("pairs": {"2k": {"kbPerSec": 400}}); empty: the test's own object.
    std::string_view byTest{};
    // The entry under the test's name is the figure itself ("scores": {"read": 123456}).
    bool whole = false;
};

// Where a kind's JSON lists its tests: an array of objects, each with its
// test's name and caption and its cache verdict ("cache": {"verdict"}); or
// the run itself as its one test.
struct FigurePlace {
    std::string_view tests = "tests";  // the run's member; empty: the run is the one test
    std::string_view testKey = "test";
    std::string_view captionKey = "name";
    std::string_view testName{};     // the one test's name, "sustained"
    std::string_view testCaption{};  // and caption, "Sustained write"
};

// What the runner gives a kind's run besides its settings.
struct KindRunContext {
    FileOps& files;
    TickSource& tick;
    const std::atomic<bool>* cancel = nullptr;
    SleepInhibitor* sleepInhibitor = nullptr;
    DriveHealthSource* driveHealth = nullptr;  // reads the drives' health; nullptr: not read
    bool keepSerial = false;           // the drives' serials kept in the run, not only their hashes
    std::ostream* progress = nullptr;  // where each test's start is told; nullptr: nowhere
    DepthEngineChoice depthEngine = DepthEngineChoice::Automatic;
    uint32_t copySeconds = 10;  // the classic copy tests' length
};

// One run of a kind as the runner hands it on: its end, its members of the
// run's JSON, its text and what it counts.
class KindRun {
public:
    virtual ~KindRun() = default;
    virtual RunEnd& end() = 0;
    virtual const RunJsonParts& json() const = 0;
    // The run in the frame on driveRoot.
    virtual void run(const std::string& driveRoot) = 0;
    // After a run that tested: the result lines on `lines`, the table or the
    // report on `out`.
    virtual void printText(std::ostream& out, std::ostream& lines) const = 0;
    // After a stop, what the run found so far where it has a text for that
    // (the capacity check's verdict); nothing by default.
    virtual void printStopped(std::ostream& /*out*/) const {}
    virtual size_t testsSelected() const = 0;
    virtual size_t testsRecorded() const = 0;
    // After the output, what the settings ask for beside it (a picture);
    // why it could not be written.
    virtual std::optional<std::string> writeBeside() const { return std::nullopt; }
    // The exit status of what the run found, which stands before a failed
    // test's (the capacity check's 4: data lost, or a fake); 0: none.
    virtual int findingsStatus() const { return 0; }
};

// The most of a kind's run: its settings, the runner's context and the outcome.
template <typename Settings, typename Outcome>
class KindRunOf : public KindRun {
public:
    KindRunOf(const Settings& settings, const KindRunContext& context)
        : m_settings(settings), m_context(context)
    {
    }

    RunEnd& end() override { return m_outcome; }

protected:
    // The frame's setting, as the runner's context gives it.
    RunSetting frameSetting() const
    {
        RunSetting setting{m_context.files, m_context.tick, m_context.cancel, nullptr,
                           m_context.sleepInhibitor};
        setting.driveHealth = m_context.driveHealth;
        setting.keepSerial = m_context.keepSerial;
        return setting;
    }

    const Settings m_settings;
    const KindRunContext& m_context;
    Outcome m_outcome;
};

struct RunKind {
    // --profile's word, the JSON's "profile" and the history's kind: "depth".
    std::string_view profile{};
    // Its JSON names no profile, as the first versions wrote the classic
    // run's: a run without one is of this kind.
    bool unnamedInJson = false;
    // The history window's name for it, which the window translates in
    // velmora::HistoryDialog: "Queue depth".
    std::string_view caption{};
    // The runner's help: its usage after "velmora-cli [--profile NAME] " (lines
    // apart by '\n'), what --profile says of it, and a paragraph on its output
    // (empty: none).
    std::string_view usage{};
    std::string_view profileHelp{};
    std::string_view outputHelp{};
    // Why a kind without --runs is not repeated, said where one asks for it:
    // "the sustained write is one long run"; empty: nothing.
    std::string_view oneRun{};
    // The help's words for the exit status findingsStatus gives ("4 the
    // capacity check found ..."); empty: none.
    std::string_view exitStatusHelp{};
    std::span<const KindSetting> settings{};
    std::span<const KindFigure> figures{};
    FigurePlace figurePlace{};
    // Its chart on a run's result card, drawn from the run's JSON into
    // `area` (a build with Qt's); nullptr: the kind has none.
    void (*paintCardChart)(QPainter& painter, const QRectF& area, const Json& run,
                           bool dark) = nullptr;
    // Its settings record, every setting at its default.
    std::unique_ptr<KindSettings> (*defaults)() = nullptr;
    // Once every option is applied, what follows from them together; nullptr: nothing.
    void (*settle)(KindSettings& settings) = nullptr;
    // A run with these settings, not yet started; it measures through the
    // context, which outlives it.
    std::unique_ptr<KindRun> (*makeRun)(const KindSettings& settings,
                                        const KindRunContext& context) = nullptr;

    // The setting its option names; nullptr: none.
    const KindSetting* setting(std::string_view option) const;
    // The run's JSON "profile": none for a kind whose JSON names none.
    const char* jsonProfile() const { return unnamedInJson ? nullptr : profile.data(); }
};

// An entry's defaults and makeRun for the kind's settings record and run.
template <typename Record>
std::unique_ptr<KindSettings> defaultSettings()
{
    return std::make_unique<SettingsRecord<Record>>();
}
template <typename Run, typename Record>
std::unique_ptr<KindRun> makeKindRun(const KindSettings& settings, const KindRunContext& context)
{
    return std::make_unique<Run>(recordOf<Record>(settings), context);
}

}  // namespace velmora
