// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

#include "output/qt_about_dialog.h"
#include "output/report.h"
#include "res/icons.h"

namespace velmora {
namespace {

// The maker's notice as the report's first line carries it.
QString noticeInReportLine1()
{
    // Default figures and empty texts are enough, since only the first line is used.
    const std::string report = buildReport(ReportFigures{}, "", "", "");
    const std::string line1 = report.substr(0, report.find("\r\n"));
    const std::string head = "***** VELMORA Ver 1.01 ";
    const std::string tail = " *****";
    // rfind with position 0 matches the head only at the very start. The size check keeps the
    // unsigned length below from wrapping round on a line shorter than head and tail together.
    // Either failure gives an empty string, which the caller tests for.
    if (line1.rfind(head, 0) != 0 || line1.size() < head.size() + tail.size()) return {};
    return QString::fromUtf8(line1.substr(head.size(), line1.size() - head.size() - tail.size()));
}

TEST(AboutBoxTest, ShowsCaptionVersionNoticeAndIconInTheUiGothicFace)
{
    AboutDialog box;

    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("バージョン情報 VELMORA"));
    EXPECT_EQ(box.versionLabel()->text(), QStringLiteral("VELMORA Version 1.01"));
    // Without this check, an empty notice in the box would match a notice that could not be cut
    // out of the report.
    EXPECT_FALSE(noticeInReportLine1().isEmpty());
    EXPECT_EQ(box.noticeLabel()->text(), noticeInReportLine1());
    for (QWidget* text :
         {static_cast<QWidget*>(box.versionLabel()), static_cast<QWidget*>(box.noticeLabel())}) {
        // QFontInfo tells the font that was actually matched, not the one asked for, so this fails
        // where IPAPGothic is not installed.
        const QFontInfo face(text->font());
        EXPECT_EQ(face.family(), QStringLiteral("IPAPGothic"));
        EXPECT_EQ(face.pointSize(), 9);
    }
    const QPixmap icon = box.iconLabel()->pixmap();
    ASSERT_FALSE(icon.isNull());
    // Measured in device-independent pixels, because on a scaled screen the pixmap may hold more
    // pixels than 32 by 32.
    EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(icon.toImage(), loadResourceIcon(kIconApp, 32).toImage());
}

TEST(AboutBoxTest, OkIsTheDefaultButtonAndAcceptsTheBox)
{
    AboutDialog box;
    box.show();

    EXPECT_EQ(box.okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box.okButton()->isDefault());
    QTest::mouseClick(box.okButton(), Qt::LeftButton);

    EXPECT_FALSE(box.isVisible());
    // Being hidden is not enough: the result tells accepting from merely closing.
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(AboutBoxTest, EnterEscapeAndTheCloseButtonOnlyCloseIt)
{
    // The lambdas capture nothing, so they convert to the plain function pointers of this table.
    // Return is the main key and Enter the one on the keypad, which Qt reports as different keys.
    const struct {
        const char* how;
        void (*close)(AboutDialog&);
    } ways[] = {
        {"Return", [](AboutDialog& box) { QTest::keyClick(&box, Qt::Key_Return); }},
        {"Enter", [](AboutDialog& box) { QTest::keyClick(&box, Qt::Key_Enter); }},
        {"Escape", [](AboutDialog& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"close button", [](AboutDialog& box) { box.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QWidget owner;
        owner.show();
        // Declared after its owner and so destroyed before it. In the other order the owner's
        // destructor would try to delete a child that lives on the stack.
        AboutDialog box(&owner);
        box.show();
        ASSERT_TRUE(box.isVisible());

        way.close(box);

        EXPECT_FALSE(box.isVisible());
        EXPECT_TRUE(owner.isVisible());
        EXPECT_TRUE(owner.isEnabled());
    }
}

// The box open by ShowAboutBox, seen from inside its modal loop.
struct OpenBoxSeen {
    bool found = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    bool workerCallServed = false;
};

// Finds the box among the application's top-level windows, since showAboutBox is still running and
// has handed out no pointer. Hidden boxes are passed over; null means none is open.
AboutDialog* openAboutBox()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<AboutDialog*>(window);
        if (box != nullptr && box->isVisible()) return box;
    }
    return nullptr;
}

TEST(AboutBoxTest, ShowAboutBoxIsModalToItsParentAndKeepsServingAWorker)
{
    QWidget owner;
    owner.show();
    std::vector<OpenBoxSeen> seen;
    std::thread worker;
    // Lives in the GUI thread, so calls queued to it run there.
    QObject guiSide;

    const int kOpenings = 2;
    // A second opening shows that closing the first box leaves nothing behind that hinders the
    // next.
    for (int opening = 0; opening < kOpenings; ++opening) {
        // Has to be queued before showAboutBox, which does not return until the box closes; the
        // timer fires inside its event loop.
        QTimer::singleShot(0, [&] {
            AboutDialog* box = openAboutBox();
            seen.push_back({box != nullptr, box ? box->windowModality() : Qt::NonModal,
                            box ? box->parentWidget() : nullptr, false});
            if (box == nullptr) return;
            // A run's worker calls into the window and waits for the answer, as a
            // run does while the box is open; the answer also closes the box.
            if (worker.joinable()) worker.join();
            // The previous thread is joined first because assigning to a joinable std::thread ends
            // the program. This one must not be joined inside the callback: it waits for the GUI
            // thread, which would then be waiting for it.
            worker = std::thread([&seen, &guiSide] {
                // The blocking queued connection holds the worker until the GUI thread has run the
                // function. Since that function touches `seen` in the GUI thread, as all other
                // code here does, no lock is needed.
                QMetaObject::invokeMethod(
                    &guiSide,
                    [&seen] {
                        seen.back().workerCallServed = true;
                        if (AboutDialog* open = openAboutBox())
                            QTest::keyClick(open, Qt::Key_Escape);
                    },
                    Qt::BlockingQueuedConnection);
            });
        });
        showAboutBox(&owner);
    }
    // The last worker must end before the objects it refers to go out of scope, and before its own
    // destructor, which ends the program if the thread is still joinable.
    if (worker.joinable()) worker.join();

    ASSERT_EQ(seen.size(), static_cast<size_t>(kOpenings));
    for (const OpenBoxSeen& box : seen) {
        EXPECT_TRUE(box.found);
        EXPECT_EQ(box.modality, Qt::WindowModal);
        EXPECT_EQ(box.parent, &owner);
        EXPECT_TRUE(box.workerCallServed);
    }
    EXPECT_TRUE(owner.findChildren<AboutDialog*>().isEmpty()) << "a box outlived its command";
}

}  // namespace
}  // namespace velmora
