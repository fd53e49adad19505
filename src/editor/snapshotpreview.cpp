// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotpreview.h"

#include "drawingtools.h"
#include "editor_debug.h"
#include "imagefilename.h"
#include "plainwindowtitle.h"
#include "saveimagedirselectdialog.h"
#include "settings.h"
#include "snapshotcanvas.h"
#include "ui_snapshotpreview.h"

#include <KIO/StatJob>
#include <KIO/StoredTransferJob>
#include <KIconLoader>
#include <KJobWidgets>
#include <KLocalizedString>
#include <KMessageBox>
#include <KNotification>

#include <QBuffer>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPainter>
#include <QSaveFile>
#include <QScopedValueRollback>

#include <algorithm>

static void initEditorResources()
{
    // The resources live in a static library: make sure they are linked in.
    Q_INIT_RESOURCE(editor);
}

namespace
{
constexpr int notificationPictureSize = 256;

QIcon toolIcon(const QString &name)
{
    const QPixmap themed = KIconLoader::global()->loadIcon(name, KIconLoader::Small, 0, KIconLoader::DefaultState, QStringList(), nullptr, true);
    if (!themed.isNull()) {
        return QIcon(themed);
    }
    // An uninstalled build carries the program's own icons as resources.
    const QString resource = QStringLiteral(":/icons/hicolor/16x16/actions/%1.svg").arg(name);
    if (QFileInfo::exists(resource)) {
        return QIcon(resource);
    }
    return QIcon::fromTheme(name);
}

/// A location from the settings: a URL, or a plain absolute path.
QUrl urlFromSetting(const QString &text)
{
    QUrl url;
    url.setUrl(text);
    if (url.isValid() && url.scheme().isEmpty() && QDir::isAbsolutePath(text)) {
        url = QUrl::fromLocalFile(text);
    }
    return url;
}

QString displayText(const QUrl &url)
{
    return url.toDisplayString(QUrl::PreferLocalFile).toHtmlEscaped();
}

/// An error text for the "Reason: <b>%1</b>." line of a message box.
QString reasonText(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    return reason.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QUrl fileInDirectory(const QUrl &directory, const QString &name)
{
    QUrl file = directory;
    QString path = directory.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    file.setPath(path + name);
    return file;
}
}

SnapshotPreview::SnapshotPreview(QWidget *parent)
    : QFrame(parent)
{
    init();
}

SnapshotPreview::SnapshotPreview(const QPixmap &pixmap, QWidget *parent)
    : QFrame(parent)
{
    init();
    setPixmap(pixmap);
}

SnapshotPreview::~SnapshotPreview() = default;

void SnapshotPreview::init()
{
    initEditorResources();
    hasImage = false;

    form = std::make_unique<Ui_SnapshotPreview>();
    form->setupUi(this);

    form->arrowBtn->setIcon(toolIcon(QStringLiteral("toolbox_arrow")));
    form->boxBtn->setIcon(toolIcon(QStringLiteral("toolbox_box")));
    form->ellipseBtn->setIcon(toolIcon(QStringLiteral("toolbox_ellipse")));
    form->textBtn->setIcon(toolIcon(QStringLiteral("toolbox_text")));
    form->numberedBtn->setIcon(toolIcon(QStringLiteral("toolbox_number")));
    form->formatTextBtn->setIcon(toolIcon(QStringLiteral("draw-text")));
    form->cancelBtn->setIcon(toolIcon(QStringLiteral("dialog-cancel")));
    form->saveBtn->setIcon(toolIcon(QStringLiteral("document-save-as")));
    form->uploadBtn->setIcon(QIcon::fromTheme(QStringLiteral("upload")));

    DrawingToolWidgets toolWidgets;
    toolWidgets.arrowBtn = form->arrowBtn;
    toolWidgets.boxBtn = form->boxBtn;
    toolWidgets.ellipseBtn = form->ellipseBtn;
    toolWidgets.numberedBtn = form->numberedBtn;
    toolWidgets.textBtn = form->textBtn;
    toolWidgets.propertyToolbar = form->propertyToolbar;
    toolWidgets.colorBtn = form->colorBtn;
    toolWidgets.widthSlider = form->widthSlider;
    toolWidgets.formatTextBtn = form->formatTextBtn;
    toolWidgets.snapshotCanvas = form->snapshotCanvas;
    toolkit = wireDrawingTools(toolWidgets, this).toolkit;

    connect(form->cancelBtn, &QPushButton::clicked, this, &SnapshotPreview::close);
    connect(form->saveBtn, &QPushButton::clicked, this, &SnapshotPreview::slotSaveAs);
}

bool SnapshotPreview::setPixmap(const QPixmap &pixmap)
{
    if (!saveAndContinueAction(ReplaceImage)) {
        return false;
    }
    form->snapshotCanvas->setPixmap(pixmap);
    setToolbarsMaxSize();
    // The window's size limits follow the new picture now, not at the next
    // layout pass, so that fitting the window to it is not held to the old ones.
    layout()->activate();
    form->filenameLineEdit->setText(generateScreenFilename());
    hasImage = true;
    savedImage = QImage();
    return true;
}

void SnapshotPreview::setToolbarsMaxSize()
{
    // The column keeps its limits cached when only the canvas's limits change.
    form->centralLayout->invalidate();
    const int height = std::max({form->leftToolbar->layout()->minimumSize().height(),
                                 form->rightToolbar->layout()->minimumSize().height(),
                                 form->centralLayout->maximumSize().height()});
    form->leftToolbar->setMaximumHeight(height);
    form->rightToolbar->setMaximumHeight(height);

    const int width = std::max(form->bottomToolbar->layout()->minimumSize().width(), form->snapshotCanvas->maximumWidth());
    form->bottomToolbar->setMaximumWidth(width);

    layout()->invalidate();
}

QPixmap SnapshotPreview::getFinalPixmap() const
{
    SnapshotCanvas *canvas = form->snapshotCanvas;
    canvas->deselectItems();
    QGraphicsScene *scene = canvas->scene();
    if (!scene) {
        return QPixmap();
    }
    // No text cursor in the file.
    scene->clearFocus();
    const QRectF sceneRect = scene->sceneRect();
    const QSize size(int(sceneRect.width()), int(sceneRect.height()));

    // The picture itself, when it fills the scene without transparency: the
    // annotations are painted straight onto a copy of it, which gives the same
    // pixels as rendering the whole scene at a fraction of the cost.
    QGraphicsPixmapItem *background = nullptr;
    const auto items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        auto pixmapItem = qgraphicsitem_cast<QGraphicsPixmapItem *>(item);
        if (pixmapItem && !pixmapItem->parentItem() && pixmapItem->isVisible() && pixmapItem->pos().isNull() && pixmapItem->transform().isIdentity()
            && pixmapItem->offset().isNull() && pixmapItem->pixmap().size() == size && !pixmapItem->pixmap().hasAlpha()) {
            background = pixmapItem;
        }
        break; // only the bottom item can be the picture
    }

    QPixmap pixmap;
    if (background) {
        pixmap = background->pixmap();
        const QBrush backgroundBrush = scene->backgroundBrush();
        background->hide();
        scene->setBackgroundBrush(Qt::NoBrush);
        {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
        }
        scene->setBackgroundBrush(backgroundBrush);
        background->show();
        return pixmap;
    }

    // Otherwise the whole scene, without the shadow around the picture.
    QList<QGraphicsEffect *> hiddenEffects;
    for (QGraphicsItem *item : items) {
        if (!item->parentItem() && qgraphicsitem_cast<QGraphicsPixmapItem *>(item) && item->graphicsEffect() && item->graphicsEffect()->isEnabled()) {
            item->graphicsEffect()->setEnabled(false);
            hiddenEffects.append(item->graphicsEffect());
        }
    }
    pixmap = QPixmap(size);
    // Opaque: the scene's background is painted under everything anyway, and
    // a picture without alpha is written faster and smaller.
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        scene->render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    }
    for (QGraphicsEffect *effect : std::as_const(hiddenEffects)) {
        effect->setEnabled(true);
    }
    return pixmap;
}

bool SnapshotPreview::isImageModified() const
{
    if (!hasImage) {
        return false;
    }
    if (savedImage.isNull()) {
        return true;
    }
    // Any edit since the save shows in the flattened picture.
    return getFinalPixmap().toImage() != savedImage;
}

QString SnapshotPreview::lastErrorString() const
{
    return lastError;
}

bool SnapshotPreview::saveAndContinueAction(SaveAndContinueReason reason)
{
    if (!isImageModified()) {
        return true;
    }
    const QString caption = i18n("Save image");
    const QString text = i18n("The current image is unsaved, do you want to save or discard it?");

    switch (reason) {
    case CloseEditor: {
        const auto answer = KMessageBox::warningTwoActionsCancel(this,
                                                                 text,
                                                                 caption,
                                                                 KStandardGuiItem::save(),
                                                                 KStandardGuiItem::discard(),
                                                                 KStandardGuiItem::cancel(),
                                                                 QString(),
                                                                 KMessageBox::Dangerous);
        if (answer == KMessageBox::PrimaryAction) {
            // A cancelled or failed save keeps the window and its picture.
            return saveToChosenLocation();
        }
        return answer == KMessageBox::SecondaryAction;
    }
    case ReplaceImage:
        // The old picture goes only once it is written or the user discards
        // it; Esc keeps it and drops the new one, Enter saves.
        for (;;) {
            const auto answer = KMessageBox::warningTwoActionsCancel(this,
                                                                     text,
                                                                     caption,
                                                                     KStandardGuiItem::save(),
                                                                     KStandardGuiItem::discard(),
                                                                     KStandardGuiItem::cancel(),
                                                                     QString(),
                                                                     KMessageBox::Notify);
            if (answer == KMessageBox::Cancel) {
                return false;
            }
            if (answer == KMessageBox::SecondaryAction || saveToChosenLocation()) {
                return true;
            }
        }
    }
    return true;
}

void SnapshotPreview::resizeEvent(QResizeEvent *event)
{
    setToolbarsMaxSize();
    QFrame::resizeEvent(event);
}

void SnapshotPreview::closeEvent(QCloseEvent *event)
{
    if (saveAndContinueAction(CloseEditor)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void SnapshotPreview::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    showPlainWindowTitle(this);
}

void SnapshotPreview::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        showPlainWindowTitle(this);
    }
}

QString SnapshotPreview::generateScreenFilename() const
{
    return ImageFileName::screenFilename(QDateTime::currentDateTime());
}

QString SnapshotPreview::filenameFromLineEdit()
{
    QString name = form->filenameLineEdit->text();
    if (name.isEmpty()) {
        name = generateScreenFilename();
        form->filenameLineEdit->setText(name);
    }
    const QString cleaned = ImageFileName::sanitized(name);
    if (cleaned != name) {
        form->filenameLineEdit->setText(cleaned);
    }
    return cleaned + QLatin1Char('.') + form->formatCmbBox->currentText();
}

bool SnapshotPreview::saveImage(QIODevice *device, const QByteArray &format)
{
    QImageWriter writer(device, format);
    if (!writer.canWrite()) {
        lastError = writer.errorString();
        return false;
    }
    if (format.compare("jpeg", Qt::CaseInsensitive) == 0 || format.compare("jpg", Qt::CaseInsensitive) == 0) {
        writer.setQuality(100);
    }
    lastWrittenImage = getFinalPixmap();
    if (!writer.write(lastWrittenImage.toImage())) {
        // The device usually knows the real reason (a full disk, say).
        auto file = qobject_cast<QFileDevice *>(device);
        lastError = file && file->error() != QFileDevice::NoError ? file->errorString() : writer.errorString();
        return false;
    }
    return true;
}

void SnapshotPreview::slotSaveAs()
{
    saveToChosenLocation();
}

bool SnapshotPreview::saveToChosenLocation()
{
    // The prompts and remote transfers below run nested event loops.
    if (saving) {
        return false;
    }
    const QScopedValueRollback<bool> savingGuard(saving, true);
    Settings *settings = Settings::self();

    QUrl directory;
    if (settings->dontAskSaveLocation()) {
        const QString location = settings->defaultSaveLocationUrl();
        directory = urlFromSetting(location);
        // A path that is not absolute (~/shots) names no folder: the file
        // would land relative to wherever the program was started, or fail in
        // the network layer with a malformed address.
        const bool relative = directory.isValid() && (directory.isRelative() || (directory.isLocalFile() && !QDir::isAbsolutePath(directory.toLocalFile())));
        if (!directory.isValid() || relative) {
            const QString reason =
                relative ? i18n("The default folder setting is not a valid folder: it must be an absolute path or a URL") : directory.errorString();
            const QString message = directory.isEmpty()
                ? i18n("No location has been choosen, check your settings.")
                : i18n("Choosen location is invalid: <br>%1<br><i>Reason: <b>%2</b>.</i>", location.toHtmlEscaped(), reasonText(reason));
            KMessageBox::error(this, message, i18n("Invalid location"), KMessageBox::Notify);
            return false;
        }
    } else {
        QString start = settings->lastSaveLocationUrl();
        if (start.isEmpty()) {
            start = QDir::homePath();
        }
        directory = SaveImageDirSelectDialog::selectDirectory(urlFromSetting(start), false, this, QString());
        if (directory.isEmpty()) {
            return false;
        }
    }

    const QString name = filenameFromLineEdit();
    const QUrl fileUrl = fileInDirectory(directory, name);

    bool exists = false;
    if (fileUrl.isLocalFile()) {
        exists = QFileInfo::exists(fileUrl.toLocalFile());
    } else {
        KIO::StatJob *job = KIO::statDetails(fileUrl, KIO::StatJob::DestinationSide, KIO::StatBasic, KIO::HideProgressInfo);
        KJobWidgets::setWindow(job, this);
        exists = job->exec();
    }
    if (exists) {
        const auto answer = KMessageBox::warningContinueCancel(this,
                                                               i18n("<qt>Do you really want to overwrite <b>%1</b>?</qt>", displayText(fileUrl)),
                                                               i18n("File Exists"),
                                                               KGuiItem(i18n("Overwrite")),
                                                               KStandardGuiItem::cancel(),
                                                               QString(),
                                                               KMessageBox::Notify);
        if (answer != KMessageBox::Continue) {
            return false;
        }
    }

    QByteArray format("PNG");
    const QMimeType mimeType = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QList<QByteArray> types = QImageWriter::imageFormatsForMimeType(mimeType.name().toLatin1());
    if (!types.isEmpty()) {
        format = types.first();
    }

    const bool written = fileUrl.isLocalFile() ? writeLocalFile(fileUrl.toLocalFile(), format) : writeRemoteFile(fileUrl, format);
    if (!written) {
        qCDebug(VISTREL_EDITOR) << "Saving to" << fileUrl.toDisplayString() << "failed:" << lastError;
        KMessageBox::error(this,
                           i18n("Vistrel was unable to save the image to<br>%1<br><i>Reason: <b>%2</b>.</i>", displayText(fileUrl), reasonText(lastError)),
                           i18n("Unable to Save Image"),
                           KMessageBox::Notify);
        return false;
    }

    savedImage = lastWrittenImage.toImage();
    settings->setLastSaveLocationUrl(directory.toString(QUrl::RemovePassword));
    settings->save();
    notifySaved(directory);
    return true;
}

bool SnapshotPreview::writeLocalFile(const QString &path, const QByteArray &format)
{
    // Written beside the target and renamed over it: on any failure an older
    // file stays as it was and no partial file is left.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError = file.errorString();
        return false;
    }
    if (!saveImage(&file, format)) {
        file.cancelWriting();
        return false;
    }
    // commit() ignores a failure to write out its buffer (a full disk, say)
    // and would put a short file in place of the old one.
    if (!file.flush()) {
        lastError = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        lastError = file.errorString();
        return false;
    }
    return true;
}

bool SnapshotPreview::writeRemoteFile(const QUrl &url, const QByteArray &format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!saveImage(&buffer, format)) {
        return false;
    }
    // The user has already agreed to replace an existing file.
    KIO::StoredTransferJob *job = KIO::storedPut(buffer.data(), url, -1, KIO::Overwrite | KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, this);
    if (!job->exec()) {
        lastError = job->errorString();
        return false;
    }
    return true;
}

void SnapshotPreview::notifySaved(const QUrl &directory)
{
    auto notification = new KNotification(QStringLiteral("imagesaved"), KNotification::CloseOnTimeout);
    notification->setComponentName(QStringLiteral("vistrel"));
    notification->setWidget(this);
    notification->setTitle(i18n("Vistrel"));
    // A thumbnail: the full picture would be a message of many megabytes on the bus.
    notification->setPixmap(lastWrittenImage.width() > notificationPictureSize || lastWrittenImage.height() > notificationPictureSize
                                ? lastWrittenImage.scaled(notificationPictureSize, notificationPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : lastWrittenImage);
    notification->setText(i18n("Image saved successfully into %1", displayText(directory)));
    notification->sendEvent();
}
