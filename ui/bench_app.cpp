#include "ui/bench_app.h"

#include "res/fonts.h"
#include "res/strings.h"
#include "ui/bench_dlg.h"
#include "ui/bench_probe.h"

namespace velmora {

namespace {

// QApplication keeps references to its argument count and vector for its
// whole life.
int& ArgumentCount()
{
    static int count = 1;
    return count;
}

char** ArgumentsOf(char* programPath)
{
    static char* arguments[2] = {nullptr, nullptr};
    arguments[0] = programPath;
    return arguments;
}

}  // namespace

CBenchApp::CBenchApp(char* programPath) : QApplication(ArgumentCount(), ArgumentsOf(programPath)) {}

int CBenchApp::InitInstance()
{
    setFont(GothicUiFont(9));
    setWindowIcon(LoadAppIcon());
    setDesktopFileName(QStringLiteral("velmora"));  // ties the window to its menu entry and icon
    BenchDlgOptions options;
    options.drives = BenchProbe::Drives();
    CBenchDlg dialog(std::move(options));
    BenchProbe probe(dialog, [&dialog] { dialog.StartRun(kMaskDisk); });
    connect(&dialog, &CBenchDlg::runEnded, &probe, &BenchProbe::RunEnded);
    dialog.exec();
    return 0;
}

}  // namespace velmora
