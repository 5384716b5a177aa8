#include "output/qt_print_error_box.h"

#include <QMessageBox>
#include <QString>

namespace velmora {
namespace {

StartDocErrorShower g_shower = nullptr;

}  // namespace

std::unique_ptr<QMessageBox> MakeStartDocErrorBox(QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QString::fromLatin1(kProgramTitle),
                                             QString::fromLatin1(kStartDocErrorText), QMessageBox::Ok,
                                             parent);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void ShowStartDocError(QWidget* parent)
{
    if (g_shower != nullptr) {
        g_shower(parent);
        return;
    }
    MakeStartDocErrorBox(parent)->exec();
}

StartDocErrorShower SetStartDocErrorShowerForTests(StartDocErrorShower shower)
{
    StartDocErrorShower previous = g_shower;
    g_shower = shower;
    return previous;
}

}  // namespace velmora
