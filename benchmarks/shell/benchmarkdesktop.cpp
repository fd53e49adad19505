// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A desktop to capture in benchmarks: a wallpaper of soft gradients, a source
// file in an editor, a file tree with icons and a table, each in a window of
// the window manager. Runs until it is ended; prints "ready" once everything
// is shown.

#include <KWindowSystem>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Keeps no state: each paint event redraws everything from the current size, so the picture fits
// whatever geometry main gives it.
class Wallpaper : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(22, 40, 74));
        sky.setColorAt(1, QColor(90, 122, 170));
        painter.fillRect(rect(), sky);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centres are fractions of the widget's size, and the last colour value is an alpha that
        // lets the sky show through. On 1920x1080 the first centre is (384, 324).
        const QList<std::pair<QPointF, QColor>> blobs{
            {QPointF(0.2, 0.3), QColor(240, 120, 60, 150)},
            {QPointF(0.75, 0.6), QColor(60, 200, 190, 130)},
            {QPointF(0.5, 0.9), QColor(180, 80, 200, 120)},
        };
        for (const auto &[where, colour] : blobs) {
            const QPointF centre(where.x() * width(), where.y() * height());
            // The gradient ends at the radius of the circle drawn below, so the colour has faded
            // out at its edge. A smaller circle would show a hard rim.
            QRadialGradient glow(centre, width() * 0.35);
            glow.setColorAt(0, colour);
            glow.setColorAt(1, Qt::transparent);
            painter.setBrush(glow);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(centre, width() * 0.35, width() * 0.35);
        }
    }
};

// The path is fixed when the program is built, but the file is read at each start, so the editor's
// text follows the source tree.
QString sourceText()
{
    QFile source(QStringLiteral(VISTREL_SOURCE_DIR "/src/grabber/grabber.cpp"));
    source.open(QIODevice::ReadOnly);
    return QString::fromUtf8(source.readAll());
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QIcon::setThemeName(QStringLiteral("breeze"));
    const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
    // Declared after app, so the widgets are destroyed before the QApplication they depend on.
    std::vector<std::unique_ptr<QWidget>> windows;

    auto wallpaper = std::make_unique<Wallpaper>();
    wallpaper->setGeometry(screen);
    // winId() creates the native window, so the type is already set when show() maps it and the
    // window manager treats it as the desktop from the start.
    KWindowSystem::setType(wallpaper->winId(), NET::Desktop);
    wallpaper->show();
    windows.push_back(std::move(wallpaper));

    // Takes the window over and keeps it alive in windows. Position and size are fractions of the
    // screen, cut to whole pixels: on 1920x1080 the editor lands at (76, 64), 806x669. Callers
    // finish their setup first, since their pointer is empty after the move.
    const auto place = [&](std::unique_ptr<QWidget> window, qreal x, qreal y, qreal w, qreal h, const QString &title) {
        window->setWindowTitle(title);
        window->setGeometry(int(screen.width() * x), int(screen.height() * y), int(screen.width() * w), int(screen.height() * h));
        window->show();
        windows.push_back(std::move(window));
    };

    auto editor = std::make_unique<QPlainTextEdit>();
    editor->setPlainText(sourceText());
    place(std::move(editor), 0.04, 0.06, 0.42, 0.62, QStringLiteral("grabber.cpp"));

    auto icons = std::make_unique<QListWidget>();
    icons->setViewMode(QListView::IconMode);
    icons->setIconSize(QSize(48, 48));
    icons->setGridSize(QSize(110, 90));
    const QDir iconFolder(QStringLiteral("/usr/share/icons/breeze/apps/48"));
    // Sorting by name makes the choice of the first 300 repeatable; with fewer files, all are
    // taken.
    const QFileInfoList iconFiles = iconFolder.entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : iconFiles.mid(0, 300)) {
        icons->addItem(new QListWidgetItem(QIcon(file.filePath()), file.baseName()));
    }
    place(std::move(icons), 0.5, 0.08, 0.3, 0.45, QStringLiteral("Icons"));

    // A view does not own its model, so app is the parent; it also outlives the tree that uses it.
    auto model = new QFileSystemModel(&app);
    model->setRootPath(QStringLiteral("/usr/share/icons/breeze"));

    auto tree = std::make_unique<QTreeView>();
    tree->setModel(model);
    // setRootPath makes the model load and watch the folder; this makes the tree start there
    // instead of at the top of the file system.
    tree->setRootIndex(model->index(QStringLiteral("/usr/share/icons/breeze")));
    tree->header()->resizeSection(0, 500);
    place(std::move(tree), 0.3, 0.45, 0.36, 0.48, QStringLiteral("Files"));

    auto table = std::make_unique<QTableWidget>(60, 8);
    for (int row = 0; row < 60; ++row) {
        for (int column = 0; column < 8; ++column) {
            // Values run from 37.25 in the first cell to 17880.00 in the last. The table owns the
            // items.
            table->setItem(row, column, new QTableWidgetItem(QString::number((row + 1) * 37.25 * (column + 1), 'f', 2)));
        }
    }
    place(std::move(table), 0.7, 0.55, 0.27, 0.4, QStringLiteral("Figures"));

    // The file model fills in its icons from a thread; give it time.
    QTimer::singleShot(1500, &app, [] {
        std::puts("ready");
        // Into a pipe, stdout is buffered in blocks, and the program goes on running: without the
        // flush a waiting reader would not get the line.
        std::fflush(stdout);
    });
    return app.exec();
}
