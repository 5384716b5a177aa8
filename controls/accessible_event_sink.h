// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// Where a score button's accessibility change events go in place of Qt's
// accessibility (which passes them on only while assistive technology
// listens): a test's recorder, for one.

class QAccessibleEvent;

namespace velmora {

class AccessibleEventSink {
public:
    virtual ~AccessibleEventSink() = default;
    virtual void send(QAccessibleEvent* event) = 0;
};

}  // namespace velmora
