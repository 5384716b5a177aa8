// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/bench_app.h"

int main(int, char** argv)
{
    velmora::BenchApp app(argv[0]);
    return app.initInstance();
}
