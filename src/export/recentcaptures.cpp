// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "recentcaptures.h"

#include <KConfigGroup>
#include <KSharedConfig>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace
{
// Keeps a newest-first list of saved and uploaded captures in the state config, one numbered
// subgroup per capture. No copy is held in memory: adding and listing both read the stored list,
// and a changed list is written back whole, followed by changed().
const QString stateGroup = QStringLiteral("RecentCaptures");
const QString uploadedKind = QStringLiteral("uploaded");
const QString savedKind = QStringLiteral("saved");

QString encodedThumbnail(const QImage &thumbnail)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    thumbnail.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

bool isGone(const RecentCapture &capture)
{
    // Only saved local files are looked up on disk; uploads and remote files stay listed even if
    // they no longer exist.
    return capture.kind == RecentCapture::Kind::Saved && capture.file.isLocalFile() && !QFileInfo::exists(capture.file.toLocalFile());
}
}

QString RecentCapture::name() const
{
    return file.fileName();
}

RecentCaptures *RecentCaptures::self()
{
    // Owned by the application object, so the first call has to come after that object is created,
    // and the pointer must not be used once it is destroyed.
    static RecentCaptures *captures = new RecentCaptures(QCoreApplication::instance());
    return captures;
}

RecentCaptures::RecentCaptures(QObject *parent)
    : QObject(parent)
{
}

QList<RecentCapture> RecentCaptures::entries()
{
    QList<RecentCapture> captures = read();
    const auto gone = std::remove_if(captures.begin(), captures.end(), isGone);
    if (gone != captures.end()) {
        captures.erase(gone, captures.end());
        // Listing can thus emit changed(). A slot that calls entries() again finds the vanished
        // files already removed, so the calls do not go round in circles.
        write(captures);
    }
    return captures;
}

void RecentCaptures::addSaved(const QUrl &file, const QImage &picture)
{
    RecentCapture capture;
    capture.kind = RecentCapture::Kind::Saved;
    capture.file = file;
    add(capture, picture);
}

void RecentCaptures::addUploaded(const QUrl &file, const QString &link, const QImage &picture)
{
    RecentCapture capture;
    capture.kind = RecentCapture::Kind::Uploaded;
    // The stored addresses have no password either, so add() can recognise an earlier upload of
    // the same file.
    capture.file = file.adjusted(QUrl::RemovePassword);
    capture.link = link;
    add(capture, picture);
}

void RecentCaptures::add(RecentCapture capture, const QImage &picture)
{
    if (!picture.isNull()) {
        // Only larger pictures are scaled, keeping their proportions: if thumbnailSize were 100,
        // 400x200 would become 100x50, while 80x60 would stay as it is.
        capture.thumbnail = picture.width() > thumbnailSize || picture.height() > thumbnailSize
            ? picture.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    }
    QList<RecentCapture> captures = read();
    // A file written again moves to the top.
    captures.erase(std::remove_if(captures.begin(),
                                  captures.end(),
                                  [&capture](const RecentCapture &earlier) {
                                      // The kind counts too, so a file both saved and uploaded to
                                      // the same URL keeps two entries.
                                      return earlier.kind == capture.kind && earlier.file == capture.file;
                                  }),
                   captures.end());
    captures.prepend(capture);
    write(captures.mid(0, kept));
}

QList<RecentCapture> RecentCaptures::read() const
{
    const KConfigGroup group = KSharedConfig::openStateConfig()->group(stateGroup);
    QList<RecentCapture> captures;
    for (int i = 0; i < kept; ++i) {
        const KConfigGroup entry = group.group(QString::number(i));
        const QUrl file(entry.readEntry("File", QString()));
        // A missing subgroup gives an empty URL, which marks the end of the list; write() numbers
        // the entries without gaps.
        if (!file.isValid() || file.isEmpty()) {
            break;
        }
        RecentCapture capture;
        capture.kind = entry.readEntry("Kind", QString()) == uploadedKind ? RecentCapture::Kind::Uploaded : RecentCapture::Kind::Saved;
        capture.file = file;
        capture.link = entry.readEntry("Link", QString());
        // A missing thumbnail decodes to a null image, which write() leaves out again.
        capture.thumbnail = QImage::fromData(QByteArray::fromBase64(entry.readEntry("Thumbnail", QString()).toLatin1()), "PNG");
        captures << capture;
    }
    return captures;
}

void RecentCaptures::write(const QList<RecentCapture> &captures)
{
    KSharedConfig::Ptr state = KSharedConfig::openStateConfig();
    // Clears the old entries first. If the list shrank from five to three, subgroups 3 and 4 would
    // otherwise remain and read() would bring them back.
    state->deleteGroup(stateGroup);
    KConfigGroup group = state->group(stateGroup);
    for (int i = 0; i < captures.size(); ++i) {
        const RecentCapture &capture = captures.at(i);
        KConfigGroup entry = group.group(QString::number(i));
        entry.writeEntry("Kind", capture.kind == RecentCapture::Kind::Uploaded ? uploadedKind : savedKind);
        entry.writeEntry("File", capture.file.adjusted(QUrl::RemovePassword).toString());
        if (!capture.link.isEmpty()) {
            entry.writeEntry("Link", capture.link);
        }
        if (!capture.thumbnail.isNull()) {
            entry.writeEntry("Thumbnail", encodedThumbnail(capture.thumbnail));
        }
    }
    state->sync();
    Q_EMIT changed();
}
