// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/space_map_view.h"

#include <QPainter>

namespace velmora {

void SpaceMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSpaceMap(painter, rect(), m_picture, spaceMapColours(m_dark));
}

}  // namespace velmora
