// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/bench_app.h"

int main(int argc, char** argv)
{
    velmora::BenchApp app(argc, argv);
    return app.initInstance();
}
