// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The kinds of run the runner, the history and the windows know, each
// registered by one line: the product's in kind_registry.cpp, a test's own
// by a KindRegistration for as long as the test needs it.

#include <string_view>
#include <vector>

#include "kinds/run_kind.h"

namespace velmora {

// In the order the runner's help names them; the first is the one a run
// without --profile is.
const std::vector<const RunKind*>& registeredKinds();
// The kind of that profile; nullptr: none registered.
const RunKind* findKind(std::string_view profile);
// The kind whose JSON names no profile; nullptr: none registered.
const RunKind* kindWithoutProfile();

class KindRegistration {
public:
    explicit KindRegistration(const RunKind& kind);
    ~KindRegistration();
    KindRegistration(const KindRegistration&) = delete;
    KindRegistration& operator=(const KindRegistration&) = delete;

private:
    const RunKind& m_kind;
};

}  // namespace velmora
