// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "snapshotpreview.h"

#include "config-ocr.h"
#include "dragoutfolder.h"
#include "drawingtools.h"
#include "editor_debug.h"
#include "editoractions.h"
#include "imagefilename.h"
#include "imagesaver.h"
#include "imageuploader.h"
#include "pictureclipboard.h"
#include "picturedragsource.h"
#include "picturemimedata.h"
#include "pictureorigin.h"
#include "picturewriter.h"
#include "pinnedpicture.h"
#include "plainwindowtitle.h"
#include "preparedimagefile.h"
#include "settings.h"
#include "settingsrequest.h"
#include "snapshotcanvas.h"
#include "ui_snapshotpreview.h"
#include "windowfit.h"
#if VISTREL_WITH_OCR
#include "editortextcopy.h"
#include "picturetext.h"
#endif

#include <KAcceleratorManager>
#include <KActionCollection>
#include <KIconLoader>
#include <KLineEdit>
#include <KLocalizedString>
#include <KMessageBox>
#include <KStandardAction>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>

static void initEditorResources()
{
    // The resources live in a static library: make sure they are linked in.
    Q_INIT_RESOURCE(editor);
}

namespace
{
/// The name field's width in the form, kept for short names.
constexpr int minimumNameFieldWidth = 200;

/// The formats of the format box: the file's suffix and format, whatever the text shown.
constexpr const char *fileFormats[] = {"png", "jpg"};

QIcon toolIcon(const QString &name)
{
    // Through the icon loader, which draws icons made for it in the colours
    // of the current scheme, as it does Breeze's own.
    const auto load = [](const QString &nameOrPath) {
        return KIconLoader::global()->loadIcon(nameOrPath, KIconLoader::Small, 0, KIconLoader::DefaultState, QStringList(), nullptr, true);
    };
    QPixmap icon = load(name);
    if (icon.isNull()) {
        // An uninstalled build carries the program's own icons as resources.
        const QString resource = QStringLiteral(":/icons/hicolor/16x16/actions/%1.svg").arg(name);
        if (QFileInfo::exists(resource)) {
            icon = load(resource);
        }
    }
    return icon.isNull() ? QIcon::fromTheme(name) : QIcon(icon);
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
    loadIcons();
    // The format goes with each entry: a translation changes only the text shown.
    form->formatCmbBox->addItem(i18nc("@item:inlistbox file format", "png"), QString::fromLatin1(fileFormats[0]));
    form->formatCmbBox->addItem(i18nc("@item:inlistbox file format", "jpg"), QString::fromLatin1(fileFormats[1]));

    DrawingToolWidgets toolWidgets;
    toolWidgets.arrowBtn = form->arrowBtn;
    toolWidgets.boxBtn = form->boxBtn;
    toolWidgets.ellipseBtn = form->ellipseBtn;
    toolWidgets.numberedBtn = form->numberedBtn;
    toolWidgets.textBtn = form->textBtn;
    toolWidgets.pixelateBtn = form->pixelateBtn;
    toolWidgets.penBtn = form->penBtn;
    toolWidgets.highlighterBtn = form->highlighterBtn;
    toolWidgets.lineBtn = form->lineBtn;
    toolWidgets.cropBtn = form->cropBtn;
    toolWidgets.propertyToolbar = form->propertyToolbar;
    toolWidgets.colorBtn = form->colorBtn;
    toolWidgets.widthSlider = form->widthSlider;
    toolWidgets.sizeValueLabel = form->sizeValueLabel;
    toolWidgets.formatTextBtn = form->formatTextBtn;
    toolWidgets.snapshotCanvas = form->snapshotCanvas;
    toolkit = wireDrawingTools(toolWidgets, this).toolkit;
    // An annotation beyond the picture widens the canvas's limits.
    connect(form->snapshotCanvas, &SnapshotCanvas::viewAreaChanged, this, &SnapshotPreview::setToolbarsMaxSize);

    preparedFile = new PreparedImageFile(
        form->snapshotCanvas,
        [this] {
            return chosenFormat();
        },
        this);
    // Every edit, undo and redo; text typed is one when its editing ends.
    connect(form->snapshotCanvas->undoStack(), &QUndoStack::indexChanged, preparedFile, &PreparedImageFile::schedule);
    connect(form->formatCmbBox, qOverload<int>(&QComboBox::currentIndexChanged), preparedFile, &PreparedImageFile::schedule);
    // A format the user chooses is the one of the next captures too.
    connect(form->formatCmbBox, qOverload<int>(&QComboBox::activated), this, [this] {
        formatBeforeOpening.reset();
    });
    writer = new PictureWriter(
        [this] {
            PictureWriter::Picture picture;
            picture.pixmap = getFinalPixmap();
            // Taking the picture ends the typing in a text, which is an edit of its own.
            picture.revision = form->snapshotCanvas->undoStack()->index();
            return picture;
        },
        preparedFile,
        this);
    const auto fileName = [this] {
        return filenameFromLineEdit();
    };
    saver = new ImageSaver(this, fileName, writer);
    uploader = new ImageUploader(this, writer, fileName);
    connect(saver, &ImageSaver::saved, this, [this](const QUrl &file) {
        nameWritten(file.fileName());
    });
    connect(uploader, &ImageUploader::uploaded, this, [this](const QUrl &file) {
        nameWritten(file.fileName());
    });
    // A failed or cancelled upload leaves the picture unsaved.
    connect(uploader, &ImageUploader::finished, this, [this](bool uploaded, int revision) {
        if (uploaded) {
            markImageSaved(revision);
        }
    });
    connect(uploader, &ImageUploader::settingsRequested, this, [](const QString &page) {
        if (!SettingsRequest::self()->request(page)) {
            qCWarning(VISTREL_EDITOR) << "No settings dialog in this application";
        }
    });

    connect(form->cancelBtn, &QPushButton::clicked, this, &SnapshotPreview::close);
    connect(form->saveBtn, &QPushButton::clicked, this, &SnapshotPreview::slotSaveAs);
    connect(form->uploadBtn, &QPushButton::clicked, this, &SnapshotPreview::slotUpload);

    connect(form->copyBtn, &QPushButton::clicked, this, &SnapshotPreview::copyToClipboard);
    connect(form->pinBtn, &QPushButton::clicked, this, &SnapshotPreview::pinToScreen);
#if VISTREL_WITH_OCR
    textCopy = new EditorTextCopy(this);
    connect(form->copyTextBtn, &QPushButton::clicked, this, &SnapshotPreview::copyText);
#else
    form->copyTextBtn->hide();
#endif
    new PictureDragSource(form->bottomToolbar, [this] {
        return dragData();
    });

    // The crop's buttons show while its frame does.
    form->cropBar->hide();
    connect(form->snapshotCanvas, &SnapshotCanvas::cropFrameChanged, form->cropBar, &QWidget::setVisible);
    connect(form->applyCropBtn, &QPushButton::clicked, form->snapshotCanvas, &SnapshotCanvas::applyCrop);
    connect(form->leaveCropBtn, &QPushButton::clicked, form->snapshotCanvas, &SnapshotCanvas::leaveCrop);

    setUpActions();
    connect(form->snapshotCanvas, &SnapshotCanvas::zoomChanged, this, &SnapshotPreview::showZoom);
    showZoom();
}

void SnapshotPreview::setUpActions()
{
    actions = new EditorActions(this);
    KActionCollection *collection = actions->collection();
    SnapshotCanvas *canvas = form->snapshotCanvas;

    KStandardAction::save(this, &SnapshotPreview::slotSaveAs, collection);
    KStandardAction::close(this, &SnapshotPreview::close, collection);
    QAction *upload = actions->add(QStringLiteral("upload"), i18nc("@action", "Upload"), QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
        slotUpload();
    });
    upload->setIcon(QIcon::fromTheme(QStringLiteral("upload")));
    actions->add(QStringLiteral("copy_to_clipboard"), i18n("Copy to Clipboard"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] {
        copyToClipboard();
    });
#if VISTREL_WITH_OCR
    actions->add(QStringLiteral("copy_text"), i18n("Copy Text"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), [this] {
        copyText();
    });
#endif
    collection->addAction(canvas->undoAction()->objectName(), canvas->undoAction());
    collection->addAction(canvas->redoAction()->objectName(), canvas->redoAction());

    // One key for each tool, without a modifier; a text being edited takes them as text.
    struct Tool {
        const char *name;
        QString text;
        Qt::Key key;
        QPushButton *button;
        DrawingTool tool;
    };
    const Tool tools[] = {
        {"tool_arrow", i18nc("@action drawing tool", "Arrow"), Qt::Key_A, form->arrowBtn, DrawingTool::Arrow},
        {"tool_line", i18nc("@action drawing tool", "Line"), Qt::Key_L, form->lineBtn, DrawingTool::Line},
        {"tool_box", i18nc("@action drawing tool", "Box"), Qt::Key_B, form->boxBtn, DrawingTool::Box},
        {"tool_ellipse", i18nc("@action drawing tool", "Ellipse"), Qt::Key_E, form->ellipseBtn, DrawingTool::Ellipse},
        {"tool_text", i18nc("@action drawing tool", "Text Box"), Qt::Key_T, form->textBtn, DrawingTool::Text},
        {"tool_number", i18nc("@action drawing tool", "Number"), Qt::Key_N, form->numberedBtn, DrawingTool::Numbered},
        {"tool_pen", i18nc("@action drawing tool", "Pen"), Qt::Key_P, form->penBtn, DrawingTool::Pen},
        {"tool_highlighter", i18nc("@action drawing tool", "Highlighter"), Qt::Key_H, form->highlighterBtn, DrawingTool::Highlighter},
        {"tool_pixelate", i18nc("@action drawing tool", "Pixelate"), Qt::Key_X, form->pixelateBtn, DrawingTool::Pixelate},
        {"tool_crop", i18nc("@action drawing tool", "Crop"), Qt::Key_C, form->cropBtn, DrawingTool::Crop},
    };
    for (const Tool &tool : tools) {
        const DrawingTool chosen = tool.tool;
        actions->addTool(QString::fromLatin1(tool.name), tool.text, QKeySequence(tool.key), tool.button, [this, chosen] {
            toolkit->selectTool(chosen);
        });
    }

    QAction *zoomIn = KStandardAction::zoomIn(canvas, &SnapshotCanvas::zoomIn, collection);
    QAction *zoomOut = KStandardAction::zoomOut(canvas, &SnapshotCanvas::zoomOut, collection);
    QAction *actualSize = KStandardAction::actualSize(canvas, &SnapshotCanvas::zoomToActualSize, collection);
    fitToWindowAction = actions->add(QStringLiteral("view_zoom_fit_window"), i18nc("@action", "Fit to Window"), QKeySequence(), [canvas] {
        canvas->zoomToFitWindow();
    });
    fitToWindowAction->setIcon(QIcon::fromTheme(QStringLiteral("zoom-fit-best")));
    fitToWindowAction->setCheckable(true);
    auto zoomMenu = new QMenu(form->zoomBtn);
    zoomMenu->addAction(fitToWindowAction);
    zoomMenu->addAction(actualSize);
    zoomMenu->addSeparator();
    zoomMenu->addAction(zoomIn);
    zoomMenu->addAction(zoomOut);
    form->zoomBtn->setMenu(zoomMenu);
    // The level is no command to give a key to.
    KAcceleratorManager::setNoAccel(form->zoomBtn);

    QAction *configure = KStandardAction::keyBindings(actions, &EditorActions::configureShortcuts, collection);
    form->shortcutsBtn->setDefaultAction(configure);
    form->shortcutsBtn->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SnapshotPreview::showZoom()
{
    const SnapshotCanvas *canvas = form->snapshotCanvas;
    form->zoomBtn->setText(i18nc("@action:button the zoom level in percent", "%1%", qRound(canvas->zoomLevel() * 100)));
    fitToWindowAction->setChecked(canvas->zoomFitsWindow());
}

KActionCollection *SnapshotPreview::actionCollection() const
{
    return actions->collection();
}

void SnapshotPreview::loadIcons()
{
    form->arrowBtn->setIcon(toolIcon(QStringLiteral("toolbox_arrow")));
    form->boxBtn->setIcon(toolIcon(QStringLiteral("toolbox_box")));
    form->ellipseBtn->setIcon(toolIcon(QStringLiteral("toolbox_ellipse")));
    form->textBtn->setIcon(toolIcon(QStringLiteral("toolbox_text")));
    form->numberedBtn->setIcon(toolIcon(QStringLiteral("toolbox_number")));
    form->pixelateBtn->setIcon(toolIcon(QStringLiteral("toolbox_pixelate")));
    form->penBtn->setIcon(toolIcon(QStringLiteral("toolbox_pen")));
    form->highlighterBtn->setIcon(toolIcon(QStringLiteral("toolbox_highlighter")));
    form->lineBtn->setIcon(toolIcon(QStringLiteral("toolbox_line")));
    form->cropBtn->setIcon(toolIcon(QStringLiteral("toolbox_crop")));
    form->applyCropBtn->setIcon(toolIcon(QStringLiteral("dialog-ok-apply")));
    form->leaveCropBtn->setIcon(toolIcon(QStringLiteral("dialog-cancel")));
    form->formatTextBtn->setIcon(toolIcon(QStringLiteral("draw-text")));
    form->cancelBtn->setIcon(toolIcon(QStringLiteral("dialog-cancel")));
    form->saveBtn->setIcon(toolIcon(QStringLiteral("document-save-as")));
    form->copyBtn->setIcon(toolIcon(QStringLiteral("edit-copy")));
    form->copyTextBtn->setIcon(toolIcon(QStringLiteral("edit-select-text")));
    form->pinBtn->setIcon(QIcon::fromTheme(QStringLiteral("window-pin")));
    form->dragHandle->setPixmap(toolIcon(QStringLiteral("transform-move")).pixmap(KIconLoader::SizeSmallMedium));
    form->uploadBtn->setIcon(QIcon::fromTheme(QStringLiteral("upload")));
}

bool SnapshotPreview::setPixmap(const QPixmap &pixmap, const PictureOrigin &pictureOrigin)
{
    if (!saveAndContinueAction(ReplaceImage)) {
        return false;
    }
    form->snapshotCanvas->setPixmap(pixmap);
    preparedFile->schedule();
    // A new picture has not been saved in any state of its edits.
    form->snapshotCanvas->undoStack()->resetClean();
    origin = pictureOrigin;
    saver->setOwnFolder(origin.folder());
    if (origin.isFile()) {
        // Saved, it replaces its own file, in its own format where the format box has it.
        if (!formatBeforeOpening) {
            formatBeforeOpening = form->formatCmbBox->currentIndex();
        }
        form->formatCmbBox->setCurrentIndex(std::max(form->formatCmbBox->findData(origin.format()), 0));
    } else if (formatBeforeOpening) {
        // A capture is written in the format the user chose last, not in an opened file's.
        form->formatCmbBox->setCurrentIndex(*formatBeforeOpening);
        formatBeforeOpening.reset();
    }
    form->filenameLineEdit->setText(origin.name().isEmpty() ? generateScreenFilename() : origin.name());
    fitNameField();
    setToolbarsMaxSize();
    // The window's size limits follow the new picture now, not at the next
    // layout pass, so that fitting the window to it is not held to the old ones.
    layout()->activate();
    hasImage = true;
    return true;
}

void SnapshotPreview::fitNameField()
{
    // A line edit's size hint is 17 average characters plus its frame, its
    // margins and, while it holds text, its clear button: with those around
    // it the proposed name shows whole, not scrolled to its end.
    KLineEdit *field = form->filenameLineEdit;
    const QFontMetrics metrics(field->font());
    const int around = field->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int cursor = field->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field);
    field->setMinimumWidth(std::max(minimumNameFieldWidth, around + metrics.horizontalAdvance(field->text()) + cursor));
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
    return preparedFile->finalPicture();
}

bool SnapshotPreview::isImageModified() const
{
    if (!hasImage) {
        return false;
    }
    return !form->snapshotCanvas->undoStack()->isClean() || form->snapshotCanvas->hasUnrecordedEdit();
}

void SnapshotPreview::copyToClipboard()
{
    if (!hasImage) {
        return;
    }
    PictureClipboard::copy(getFinalPixmap().toImage());
}

void SnapshotPreview::copyText()
{
#if VISTREL_WITH_OCR
    if (hasImage) {
        textCopy->copyText(PictureText::pictureToRead(form->snapshotCanvas));
    }
#endif
}

void SnapshotPreview::pinToScreen()
{
    if (!hasImage) {
        return;
    }
    // Over the picture as the canvas shows it.
    PinnedPicture::pin(getFinalPixmap().toImage(), form->snapshotCanvas->viewport()->mapToGlobal(QPoint(0, 0)));
}

QMimeData *SnapshotPreview::dragData()
{
    if (!hasImage) {
        return nullptr;
    }
    const QImage picture = getFinalPixmap().toImage();
    const QByteArray png = PictureMimeData::encodedPng(picture);
    auto data = new PictureMimeData(picture, png);
    QString name = origin.savedName(form->filenameLineEdit->text());
    if (name.isEmpty()) {
        name = generateScreenFilename();
    }
    QString error;
    const QString path = DragOutFolder::instance()->write(png, name + QStringLiteral(".png"), &error);
    if (path.isEmpty()) {
        // The picture itself still goes.
        qCWarning(VISTREL_EDITOR) << "No file for the dragged picture:" << error;
    } else {
        data->setUrls({QUrl::fromLocalFile(path)});
    }
    return data;
}

QString SnapshotPreview::lastErrorString() const
{
    return writer->errorString();
}

bool SnapshotPreview::saveAndContinueAction(SaveAndContinueReason reason)
{
    if (!isImageModified()) {
        return true;
    }
    const QString caption = i18nc("@title:window", "Save image");
    const QString text = reason == ReplaceImage ? i18nc("@info the buttons of the question are Save, Discard and Cancel",
                                                        "<qt><p>A new picture is to replace the current one, which is not saved.</p>"
                                                        "<p><b>Save</b> saves the current picture, then shows the new one.<br/>"
                                                        "<b>Discard</b> throws the current picture and its annotations away and shows the new one.<br/>"
                                                        "<b>Cancel</b> keeps the current picture and drops the new one.</p></qt>")
                                                : i18n("The current image is unsaved, do you want to save or discard it?");

    // Closing has Cancel as the default button; replacing has Save, so that
    // neither Enter nor Esc throws the picture away. A cancelled or failed
    // save keeps a closing window open and asks again before a replacement.
    const KMessageBox::Options options = reason == CloseEditor ? KMessageBox::Dangerous : KMessageBox::Notify;
    for (;;) {
        const auto answer = KMessageBox::warningTwoActionsCancel(this,
                                                                 text,
                                                                 caption,
                                                                 KStandardGuiItem::save(),
                                                                 KStandardGuiItem::discard(),
                                                                 KStandardGuiItem::cancel(),
                                                                 QString(),
                                                                 options);
        if (answer == KMessageBox::Cancel) {
            return false;
        }
        if (answer == KMessageBox::SecondaryAction || saveToChosenLocation()) {
            return true;
        }
        if (reason == CloseEditor) {
            return false;
        }
    }
}

void SnapshotPreview::resizeEvent(QResizeEvent *event)
{
    setToolbarsMaxSize();
    QFrame::resizeEvent(event);
}

void SnapshotPreview::fitToScreen()
{
    fittedFrame = windowManagerFrame();
    // Until the window manager has framed a new window its frame is not known.
    fitAwaitsFrame = fittedFrame.isNull();
    const QSize wanted = sizeHint();
    const QSize fitted = WindowFit::size(wanted, minimumSize(), fittedFrame, availableArea(frameGeometry().topLeft()));
    // A picture larger than the screen has room for is shown whole, fitted to the window.
    if (fitted.width() < wanted.width() || fitted.height() < wanted.height()) {
        form->snapshotCanvas->zoomToFitWindow();
    }
    resize(fitted);
}

void SnapshotPreview::moveOnScreen(const QPoint &frameTopLeft)
{
    if (fitAwaitsFrame) {
        wantedFramePosition = frameTopLeft;
    }
    const QSize frameSize = size().grownBy(windowManagerFrame());
    move(WindowFit::position(frameTopLeft, frameSize, availableArea(frameTopLeft)));
}

void SnapshotPreview::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    // The window manager framing the window moves it, once or in steps.
    refitToFrame();
}

bool SnapshotPreview::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    // The frame's extents can arrive after the last move; Qt reads them once it has seen the event.
    if (fitAwaitsFrame && eventType == "xcb_generic_event_t") {
        const uint8_t type = static_cast<xcb_generic_event_t *>(message)->response_type & ~0x80;
        if (type == XCB_PROPERTY_NOTIFY || type == XCB_REPARENT_NOTIFY) {
            QMetaObject::invokeMethod(this, &SnapshotPreview::refitToFrame, Qt::QueuedConnection);
        }
    }
    return QFrame::nativeEvent(eventType, message, result);
}

void SnapshotPreview::refitToFrame()
{
    if (!fitAwaitsFrame || windowManagerFrame() == fittedFrame) {
        return;
    }
    const std::optional<QPoint> wanted = wantedFramePosition;
    fitToScreen();
    fitAwaitsFrame = true;
    if (wanted) {
        moveOnScreen(*wanted);
    }
}

QMargins SnapshotPreview::windowManagerFrame() const
{
    // From _NET_FRAME_EXTENTS or, without it, the frame window the window manager put this one in.
    const QWindow *window = windowHandle();
    return window && isVisible() ? window->frameMargins() : QMargins();
}

QRect SnapshotPreview::availableArea(const QPoint &at) const
{
    const QScreen *shown = QGuiApplication::screenAt(at);
    if (!shown) {
        shown = screen();
    }
    return shown ? shown->availableGeometry() : QRect(QPoint(0, 0), sizeHint());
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
    // Framed and placed: from now on the user sizes and moves the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        refitToFrame();
        if (!fittedFrame.isNull()) {
            fitAwaitsFrame = false;
            wantedFramePosition.reset();
        }
    }
    if (event->type() == QEvent::WindowTitleChange) {
        showPlainWindowTitle(this);
    }
    // The tool icons are drawn in the colours of the scheme.
    if (event->type() == QEvent::PaletteChange && form) {
        loadIcons();
    }
}

QString SnapshotPreview::generateScreenFilename()
{
    proposedName = ProposedFileName::make(Settings::filenamePattern(), origin.windowTitle());
    return proposedName.name();
}

void SnapshotPreview::nameWritten(const QString &name)
{
    proposedName.written(QFileInfo(name).completeBaseName());
}

QString SnapshotPreview::filenameFromLineEdit()
{
    const QString typed = form->filenameLineEdit->text();
    QString name = origin.savedName(typed);
    if (name.isEmpty()) {
        name = generateScreenFilename();
    }
    if (name != typed) {
        form->filenameLineEdit->setText(name);
    }
    return name + QLatin1Char('.') + origin.suffix(chosenFormat());
}

QString SnapshotPreview::chosenFormat() const
{
    const QString format = form->formatCmbBox->currentData().toString();
    return format.isEmpty() ? QString::fromLatin1(fileFormats[0]) : format;
}

bool SnapshotPreview::saveImage(QIODevice *device, const QByteArray &format)
{
    return writer->write(device, format);
}

void SnapshotPreview::slotSaveAs()
{
    saveToChosenLocation();
}

bool SnapshotPreview::saveToChosenLocation()
{
    const std::optional<int> revision = saver->saveToChosenLocation();
    if (!revision) {
        return false;
    }
    markImageSaved(*revision);
    return true;
}

void SnapshotPreview::markImageSaved(int revision)
{
    // Edits made while an upload ran are not in the file: the picture stays
    // unsaved until it is written again.
    QUndoStack *edits = form->snapshotCanvas->undoStack();
    if (edits->index() == revision) {
        edits->setClean();
    }
}

void SnapshotPreview::slotUpload()
{
    uploader->upload();
}
