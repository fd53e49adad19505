// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "inputdriver.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

// A scene shown in a real view, with input sent to its viewport at scene points.
class ViewDriver
{
public:
    ViewDriver()
        : view(&scene)
    {
        scene.setSceneRect(0, 0, 600, 400);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(640, 440);
    }

    bool show()
    {
        view.show();
        view.activateWindow();
        return QTest::qWaitForWindowExposed(&view) && QTest::qWaitForWindowActive(&view);
    }

    QGraphicsScene scene;
    QGraphicsView view;
    InputDriver input = InputDriver::forScene(&view);
};
