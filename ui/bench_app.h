#pragma once
// The application: runs the main dialog modally; the program ends with it.

#include <QApplication>

namespace velmora {

class CBenchApp : public QApplication {
    Q_OBJECT

public:
    // The program takes no command line: Qt sees the program's path only.
    explicit CBenchApp(char* programPath);

    // Runs the dialog until it has ended (and any run with it); returns the
    // program's exit status.
    int InitInstance();
};

}  // namespace velmora
