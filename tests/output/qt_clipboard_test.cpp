// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include "output/qt_clipboard.h"
#include "output/report.h"

namespace velmora {
namespace {

// Puts whole reports on the clipboard through placeReportOnClipboard and reads them back, both as
// Qt text and as raw bytes. The reports come from buildReport by way of this helper, differing
// only in their drive root. The cases are built as test parameters, so one test body runs for each
// of them.
std::string sampleReport(const std::string& driveRoot)
{
    ReportFigures figures;
    figures.disk = 324;
    figures.read = 730;
    figures.copyOpsPerMin[0] = 840;
    figures.copyKbPerSec[3] = 960;
    return buildReport(figures, driveRoot, "100MB", "1MB");
}

struct ClipboardCase {
    const char* name;
    std::string text;
};

// GoogleTest finds this overload by the parameter's type and prints the short name instead of the
// struct's raw bytes.
void PrintTo(const ClipboardCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipboardTest : public ::testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardTest, HoldsExactlyTheReportBytesAsPlainText)
{
    const std::string& text = GetParam().text;
    // Known earlier content makes the test fail if the call leaves the clipboard untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("former content"));

    placeReportOnClipboard(text);

    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_EQ(clipboard->text().toStdString(), text);
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasText());
    // text() above returns a decoded string; this looks at the encoded bytes. Building the string
    // with an explicit size keeps a trailing zero byte visible.
    const QByteArray bytes = mime->data(QStringLiteral("text/plain"));
    EXPECT_EQ(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), text)
        << "plain UTF-8, CR LF kept, no terminating zero byte";
}

INSTANTIATE_TEST_SUITE_P(Reports, ClipboardTest,
                         ::testing::Values(ClipboardCase{"AsciiDrive", sampleReport("/")},
                                           ClipboardCase{"JapaneseMountPoint",
                                                         sampleReport("/media/ann/ドライブ")},
                                           ClipboardCase{"NoDriveSelected", sampleReport("")}),
                         [](const ::testing::TestParamInfo<ClipboardCase>& info) {
                             // Becomes part of the test's name, so it must be unique and made of
                             // letters and digits.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora
