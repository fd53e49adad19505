// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// The editor's undo and redo follow the shortcuts the user chose for the
// whole desktop, read from kdeglobals like every KDE program does.

#include "snapshotpreview.h"

#include "inputdriver.h"
#include "snapshotcanvas.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

class EditorShortcutsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Before anything reads the standard shortcuts.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(folder));
        QFile globals(folder + QStringLiteral("/kdeglobals"));
        QVERIFY(globals.open(QIODevice::WriteOnly));
        globals.write("[Shortcuts]\nUndo=Alt+U\nRedo=Alt+Shift+U\n");
    }

    void cleanupTestCase()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals"));
    }

    void undoAndRedoUseTheUsersShortcuts()
    {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        SnapshotPreview preview(QPixmap::fromImage(picture));
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        auto canvas = preview.findChild<SnapshotCanvas *>(QStringLiteral("snapshotCanvas"));
        QTest::mouseClick(preview.findChild<QPushButton *>(QStringLiteral("boxBtn")), Qt::LeftButton);
        InputDriver::forScene(canvas).drag(QPointF(20, 20), QPointF(120, 100));
        QCOMPARE(canvas->stackingOrder().size(), 1);

        // The usual keys do nothing now.
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(canvas->stackingOrder().size(), 1);
        QTest::keyClick(canvas, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(canvas->stackingOrder().size(), 0);
        QTest::keyClick(canvas, Qt::Key_U, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(canvas->stackingOrder().size(), 1);
    }
};

QTEST_MAIN(EditorShortcutsTest)
#include "editorshortcutstest.moc"
