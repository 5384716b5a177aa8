// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "kinds/kind_registry.h"

#include <algorithm>

#include "kinds/classic/classic_kind.h"
#include "kinds/depth/depth_kind.h"
#include "kinds/sustained/sustained_kind.h"
#include "kinds/verify/verify_kind.h"

namespace velmora {

namespace {

// Keeps the one list of run kinds that lookups walk from the front and KindRegistration adds to
// and removes from. Being a local static, it is built on first use, so a registration made during
// static initialisation finds it ready.
std::vector<const RunKind*>& kinds()
{
    static std::vector<const RunKind*> list{
        &classicKind(),
        &depthKind(),
        &sustainedKind(),
        &verifyKind(),
    };
    return list;
}

}  // namespace

const std::vector<const RunKind*>& registeredKinds()
{
    return kinds();
}

const RunKind* findKind(std::string_view profile)
{
    for (const RunKind* kind : kinds())
        if (kind->profile == profile) return kind;
    return nullptr;
}

const RunKind* kindWithoutProfile()
{
    for (const RunKind* kind : kinds())
        if (kind->unnamedInJson) return kind;
    return nullptr;
}

KindRegistration::KindRegistration(const RunKind& kind) : m_kind(kind)
{
    // Only the address is kept, so the kind must outlive its registration. findKind returns the
    // first match, so an earlier kind with the same profile hides this one.
    kinds().push_back(&kind);
}

KindRegistration::~KindRegistration()
{
    std::vector<const RunKind*>& list = kinds();
    list.erase(std::remove(list.begin(), list.end(), &m_kind), list.end());
}

}  // namespace velmora
