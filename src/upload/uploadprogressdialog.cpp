// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "uploadprogressdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int logIconSize = 16;
}

UploadProgressDialog::UploadProgressDialog(QWidget *parent, const QString &caption, const QString &text, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , label(new QLabel(text, this))
    , bar(new QProgressBar(this))
    , logIconLabel(new QLabel(this))
    , logTextLabel(new QLabel(this))
    , buttons(new QDialogButtonBox(this))
{
    setObjectName(QStringLiteral("uploadProgressDialog"));
    setWindowTitle(caption);
    // Modal to the editor only: the tray and the other windows go on taking input.
    setWindowModality(Qt::WindowModal);
    label->setObjectName(QStringLiteral("labelText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    logIconLabel->setObjectName(QStringLiteral("logIconLabel"));
    logIconLabel->setFixedSize(logIconSize, logIconSize);
    logTextLabel->setObjectName(QStringLiteral("logTextLabel"));
    logTextLabel->setTextFormat(Qt::RichText);
    logTextLabel->setWordWrap(true);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto logRow = new QHBoxLayout;
    logRow->addWidget(logIconLabel, 0);
    logRow->addWidget(logTextLabel, 1);
    auto layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addLayout(logRow);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &UploadProgressDialog::reject);
    setButton(Button::Cancel);
}

UploadProgressDialog::~UploadProgressDialog() = default;

void UploadProgressDialog::setLabelText(const QString &text)
{
    label->setText(text);
    fitText();
}

QString UploadProgressDialog::labelText() const
{
    return label->text();
}

QProgressBar *UploadProgressDialog::progressBar() const
{
    return bar;
}

void UploadProgressDialog::setButton(Button button)
{
    shownButton = button;
    buttons->setStandardButtons(button == Button::Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
}

void UploadProgressDialog::setLogInfo(const QIcon &icon, const QString &text, const QString &details)
{
    logIconLabel->setPixmap(icon.pixmap(logIconSize, logIconSize, QIcon::Normal, QIcon::Off));
    // Texts of the transfer layer and of servers: never markup of their own.
    const auto asHtml = [](const QString &plain) {
        return plain.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    };
    QString html = QLatin1String("<i>") + asHtml(text) + QLatin1String("</i>");
    if (!details.isEmpty()) {
        html += QLatin1String("<br>") + asHtml(details);
    }
    logTextLabel->setText(html);
    fitText();
}

void UploadProgressDialog::clearLogInfo()
{
    logIconLabel->clear();
    logTextLabel->clear();
    fitText();
}

void UploadProgressDialog::fitText()
{
    // A word-wrapped label asks for the height of its lines at the width it
    // gets, which the dialog's own size ignores: it is grown to hold all of
    // them, and as wide as a line of the text asks, within the screen.
    layout()->activate();
    int width = std::max(this->width(), sizeHint().width());
    if (const QScreen *shownOn = screen()) {
        width = std::min(width, shownOn->availableGeometry().width() * 2 / 3);
    }
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setMinimumHeight(height);
    if (width != this->width() || height > this->height()) {
        resize(width, std::max(height, this->height()));
    }
}

void UploadProgressDialog::reject()
{
    if (shownButton == Button::Cancel) {
        Q_EMIT cancelClicked();
        return;
    }
    QDialog::reject();
}
