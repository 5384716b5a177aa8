#include "ui/bench_app.h"

int main(int, char** argv)
{
    velmora::CBenchApp app(argv[0]);
    return app.InitInstance();
}
