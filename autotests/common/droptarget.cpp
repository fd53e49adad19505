// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

// A window of another program that accepts a drop, as a chat or a file
// manager does, and writes down what it received into a folder:
// formats.txt (the offered types, one a line), image.png (the image/png
// data), urls.txt (the URLs, one a line) and url-1, url-2... (the contents of
// each local file, read at the drop). It prints "ready X Y W H" (its global
// client rectangle) once it is shown and "dropped" after a drop, then quits.
//
//   droptarget FOLDER X Y W H

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace
{
bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

class DropTarget : public QWidget
{
public:
    explicit DropTarget(const QString &folder)
        : folder(folder)
    {
        setWindowTitle(QStringLiteral("drop target"));
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        event->acceptProposedAction();
    }

    void dragMoveEvent(QDragMoveEvent *event) override
    {
        event->acceptProposedAction();
    }

    void dropEvent(QDropEvent *event) override
    {
        const QMimeData *data = event->mimeData();
        writeFile(folder + QStringLiteral("/formats.txt"), data->formats().join(QLatin1Char('\n')).toUtf8());
        writeFile(folder + QStringLiteral("/image.png"), data->data(QStringLiteral("image/png")));
        QStringList urls;
        const QList<QUrl> dropped = data->urls();
        for (int i = 0; i < dropped.size(); ++i) {
            urls << dropped.at(i).toString();
            QFile file(dropped.at(i).toLocalFile());
            if (dropped.at(i).isLocalFile() && file.open(QIODevice::ReadOnly)) {
                writeFile(folder + QStringLiteral("/url-%1").arg(i + 1), file.readAll());
            }
        }
        writeFile(folder + QStringLiteral("/urls.txt"), urls.join(QLatin1Char('\n')).toUtf8());
        event->acceptProposedAction();
        QTextStream(stdout) << "dropped" << Qt::endl;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    void showEvent(QShowEvent *) override
    {
        // Once the window manager has placed it.
        QTimer::singleShot(300, this, [this] {
            const QRect client(mapToGlobal(QPoint(0, 0)), size());
            QTextStream(stdout) << "ready " << client.x() << ' ' << client.y() << ' ' << client.width() << ' ' << client.height() << Qt::endl;
        });
    }

private:
    QString folder;
};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        QTextStream(stderr) << "usage: droptarget FOLDER X Y W H" << Qt::endl;
        return 2;
    }
    DropTarget window(args.at(1));
    window.setGeometry(args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt());
    window.show();
    return app.exec();
}
