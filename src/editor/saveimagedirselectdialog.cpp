// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "saveimagedirselectdialog.h"

#include "settings.h"

#include <KFileFilterCombo>
#include <KFileWidget>
#include <KGuiItem>
#include <KIO/StatJob>
#include <KJobWidgets>
#include <KLocalizedString>

#include <KUrlComboBox>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace
{
// The trailing slash makes the file widget open the folder itself rather
// than propose its name in the location line.
QUrl asFolder(const QUrl &url)
{
    QUrl folder = url;
    if (!folder.path().endsWith(QLatin1Char('/'))) {
        folder.setPath(folder.path() + QLatin1Char('/'));
    }
    return folder;
}
}

SaveImageDirSelectDialog::SaveImageDirSelectDialog(const QUrl &startDir, bool localOnly, QWidget *parent)
    : KFileCustomDialog(asFolder(startDir), parent)
{
    setWindowTitle(i18nc("@title:window", "Save Image Into Folder"));
    setOperationMode(KFileWidget::Opening);
    KFile::Modes mode = KFile::Directory | KFile::ExistingOnly;
    if (localOnly) {
        mode |= KFile::LocalOnly;
    }
    fileWidget()->setMode(mode);
    fileWidget()->locationEdit()->setEditText(QString());
    fileWidget()->setLocationLabel(i18nc("@label:textbox", "Folder:"));
    // The file widget's Open: choosing the folder saves the image there.
    KGuiItem::assign(fileWidget()->okButton(), KGuiItem(i18nc("@action:button", "Save Here"), QStringLiteral("document-save")));
    // Only folders are listed: a filter of file names has nothing to do.
    QWidget *filter = fileWidget()->filterWidget();
    filter->hide();
    const auto labels = fileWidget()->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->buddy() == filter) {
            label->hide();
        }
    }

    // In a container of its own: the file widget would move a bare check box's text into a label.
    auto container = new QWidget(this);
    auto containerLayout = new QHBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    dontAskCheckBox = new QCheckBox(i18n("Don't ask me again"), container);
    dontAskCheckBox->setObjectName(QStringLiteral("dontAskCheckBox"));
    containerLayout->addWidget(dontAskCheckBox);
    dontAskCheckBox->setToolTip(
        i18n("This option will set the choosen directoy as default, next time you will not be prompted where to save.\n"
             "This behavior can be changed from the settings panel"));
    setCustomWidget(container);
    // With nothing typed the file widget's Open would do nothing in folder
    // mode: the folder shown is the choice, so name it in the location line.
    connect(fileWidget()->okButton(), &QPushButton::pressed, this, &SaveImageDirSelectDialog::nameFolderShown);
    // Return in the empty location line chooses the folder shown, as Open
    // does. The combo box gets the keys and hands them to its line itself.
    fileWidget()->locationEdit()->installEventFilter(this);
}

bool SaveImageDirSelectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == fileWidget()->locationEdit() && fileWidget()->locationEdit()->currentText().trimmed().isEmpty()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Not the folder's path typed into the line: with Return the file
            // widget would open that folder instead of choosing it.
            fileWidget()->okButton()->click();
            return true;
        }
    }
    return KFileCustomDialog::eventFilter(watched, event);
}

void SaveImageDirSelectDialog::nameFolderShown()
{
    rememberChoice();
    if (fileWidget()->locationEdit()->currentText().trimmed().isEmpty()) {
        fileWidget()->locationEdit()->setEditText(chosenDirectory.toDisplayString(QUrl::PreferLocalFile));
    }
}

SaveImageDirSelectDialog::~SaveImageDirSelectDialog() = default;

bool SaveImageDirSelectDialog::dontAskMeAgain() const
{
    return dontAskCheckBox && dontAskCheckBox->isChecked();
}

QUrl SaveImageDirSelectDialog::selectedDirectory() const
{
    return chosenDirectory;
}

void SaveImageDirSelectDialog::accept()
{
    rememberChoice();
    KFileCustomDialog::accept();
}

void SaveImageDirSelectDialog::rememberChoice()
{
    // Taken before the file widget handles the confirmation: with nothing
    // typed it may fall back to the folder the dialog was opened on.
    const QString typed = fileWidget()->locationEdit()->currentText().trimmed();
    if (typed.isEmpty()) {
        chosenDirectory = fileWidget()->baseUrl();
    } else {
        const QUrl url = QUrl::fromUserInput(typed, fileWidget()->baseUrl().toLocalFile(), QUrl::AssumeLocalFile);
        chosenDirectory = url.isRelative() ? fileWidget()->baseUrl().resolved(url) : url;
    }
}

QUrl SaveImageDirSelectDialog::selectDirectory(const QUrl &startDir, bool localOnly, QWidget *parent, const QString &caption)
{
    // The parent may go away while the dialog runs its own event loop.
    QPointer<SaveImageDirSelectDialog> dialog = new SaveImageDirSelectDialog(startDir, localOnly, parent);
    if (!caption.isNull()) {
        dialog->setWindowTitle(caption);
    }
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    if (!accepted) {
        delete dialog.data();
        return QUrl();
    }
    const QUrl chosen = dialog->selectedDirectory().isEmpty() ? dialog->fileWidget()->selectedUrl() : dialog->selectedDirectory();
    const bool storeAsDefault = dialog->dontAskMeAgain();
    delete dialog.data();
    if (chosen.isEmpty()) {
        return QUrl();
    }

    if (storeAsDefault) {
        Settings *settings = Settings::self();
        settings->setDefaultSaveLocationUrl(chosen.toString(QUrl::RemovePassword));
        settings->setDontAskSaveLocation(true);
        settings->save();
    }

    KIO::StatJob *job = KIO::mostLocalUrl(chosen, KIO::HideProgressInfo);
    KJobWidgets::setWindow(job, parent);
    return job->exec() ? job->mostLocalUrl() : chosen;
}
