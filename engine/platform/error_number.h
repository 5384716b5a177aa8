// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// How an engine operation that can fail went: the system's error number
// (errno), none when it succeeded. There is no conversion to bool, so a
// caller asks ok() or looks at code(); a result nobody looks at is a warning.

namespace velmora {

class [[nodiscard]] Errno {
public:
    constexpr Errno() = default;  // success
    constexpr explicit Errno(int code) : m_code(code) {}

    constexpr bool ok() const { return m_code == 0; }
    constexpr int code() const { return m_code; }

private:
    int m_code = 0;
};

}  // namespace velmora
