// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The capacity check's map of the written space as a widget: draws the
// picture it was last given, and nothing else, with the code the picture
// files and printing use.

#include <QWidget>

#include "output/qt_space_map.h"

namespace velmora {

class SpaceMapView : public QWidget {
public:
    explicit SpaceMapView(QWidget* parent) : QWidget(parent) {}

    void setPicture(SpaceMapPicture picture)
    {
        m_picture = std::move(picture);
        update();
    }
    const SpaceMapPicture& picture() const { return m_picture; }
    void setDark(bool dark)
    {
        m_dark = dark;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpaceMapPicture m_picture;
    bool m_dark = false;
};

}  // namespace velmora
