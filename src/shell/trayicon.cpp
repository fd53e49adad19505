// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "trayicon.h"

#include "programicon.h"
#include "recentcapturesmenu.h"

#include <KAboutData>
#include <KHelpMenu>
#include <KLocalizedString>
#include <KStandardAction>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>

namespace
{
const QString programTitle = QStringLiteral("Vistrel");
const QLatin1String noIconWarning("QSystemTrayIcon::setVisible: No Icon set");
QtMessageHandler forwardedMessages = nullptr;

// With a tray of the older XEmbed kind and no status notifier watcher, the
// item's constructor shows its stand-in QSystemTrayIcon before the item can
// be given its icon, which comes right after; Qt warns of the empty icon on
// every start.
void dropNoIconWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message == noIconWarning) {
        return;
    }
    if (forwardedMessages) {
        forwardedMessages(type, context, message);
    }
}

// For the base class's constructor: the handler stays until the icon is set.
QObject *withNoIconWarningDropped(QObject *parent)
{
    forwardedMessages = qInstallMessageHandler(dropNoIconWarning);
    return parent;
}

QString secondsOnIcon(int seconds)
{
    if (seconds < 100) {
        return QString::number(seconds);
    }
    const int minutes = (seconds + 59) / 60;
    return minutes < 100 ? i18nc("minutes left, on the tray icon", "%1m", minutes) : i18nc("hours left, on the tray icon", "%1h", (minutes + 59) / 60);
}

// The program's icon, dimmed, with the time left written large across it.
QIcon countdownIcon(int seconds)
{
    constexpr int size = 64;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QIcon::fromTheme(programIconName()).paint(&painter, pixmap.rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 190));
    painter.drawRoundedRect(pixmap.rect(), size / 6, size / 6);
    const QString text = secondsOnIcon(seconds);
    QFont font;
    font.setBold(true);
    font.setPixelSize(text.size() > 2 ? size * 2 / 5 : size * 3 / 5);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}
}

TrayIcon::TrayIcon(QObject *parent)
    : KStatusNotifierItem(withNoIconWarningDropped(parent))
{
    setIconByName(programIconName());
    qInstallMessageHandler(forwardedMessages);
    setCategory(KStatusNotifierItem::ApplicationStatus);
    setStatus(KStatusNotifierItem::Active);
    setToolTip(programIconName(), programTitle, idleSubTitle());
    setStandardActionsEnabled(false);

    QMenu *menu = contextMenu();
    menu->addAction(KStandardAction::open(this, &TrayIcon::openRequested, this));
    recentCaptures = new RecentCapturesMenu(menu);
    connect(recentCaptures, &RecentCapturesMenu::openRequested, this, &TrayIcon::openFileRequested);
    // Its entry is disabled while the list is empty: the list is read for the whole menu too.
    connect(menu, &QMenu::aboutToShow, recentCaptures, &RecentCapturesMenu::refresh);
    menu->addMenu(recentCaptures);
    addEntry(QStringLiteral("capture"), QStringLiteral("select-rectangular"), i18n("Capture Region…"), &TrayIcon::captureRequested);
    addEntry(QStringLiteral("capture-last-region"), QStringLiteral("edit-redo"), i18n("Capture Last Region"), &TrayIcon::captureLastRegionRequested);
    addEntry(QStringLiteral("capture-fullscreen"), QStringLiteral("view-fullscreen"), i18n("Capture Full Screen"), &TrayIcon::captureFullScreenRequested);
    addEntry(QStringLiteral("capture-active-window"), QStringLiteral("window"), i18n("Capture Active Window"), &TrayIcon::captureActiveWindowRequested);
    menu->addSeparator();
    menu->addAction(KStandardAction::preferences(this, &TrayIcon::configureRequested, this));
    menu->addAction(KStandardAction::keyBindings(this, &TrayIcon::configureShortcutsRequested, this));
    menu->addSeparator();
    auto helpMenu = new KHelpMenu(menu, KAboutData::applicationData(), false);
    menu->addMenu(helpMenu->menu());
    // Vistrel has no handbook: the entry led to the help centre's page saying
    // that the documentation was not found.
    helpMenu->action(KHelpMenu::menuHelpContents)->setVisible(false);
    menu->addSeparator();
    menu->addAction(KStandardAction::quit(this, &TrayIcon::quitRequested, this));
}

void TrayIcon::addEntry(const QString &name, const QString &iconName, const QString &text, void (TrayIcon::*requested)())
{
    auto entry = new QAction(QIcon::fromTheme(iconName), text, this);
    entry->setObjectName(name);
    // The key is shown beside the entry; the global shortcut, not the menu, reads it.
    entry->setShortcutContext(Qt::WidgetShortcut);
    connect(entry, &QAction::triggered, this, requested);
    contextMenu()->addAction(entry);
}

QString TrayIcon::idleSubTitle() const
{
    QString shortcut;
    if (!captureShortcut.inForce.isEmpty()) {
        shortcut = i18n("Capture shortcut: %1", captureShortcut.inForce.toString(QKeySequence::NativeText).toHtmlEscaped());
    } else if (captureShortcut.isTaken()) {
        shortcut = i18n("No capture shortcut: %1 is used by %2 (“%3”)",
                        captureShortcut.taken.toString(QKeySequence::NativeText).toHtmlEscaped(),
                        captureShortcut.holderComponent.toHtmlEscaped(),
                        captureShortcut.holderAction.toHtmlEscaped());
    } else {
        shortcut = i18n("No capture shortcut is set");
    }
    return i18n("Left click to start grabbing the screen") + QLatin1String("<br/>") + shortcut;
}

void TrayIcon::showCaptureShortcut(const CaptureShortcut &shortcut)
{
    captureShortcut = shortcut;
    showEntryShortcut(QStringLiteral("capture"), shortcut.inForce);
    if (!countingDown) {
        setToolTipSubTitle(idleSubTitle());
    }
}

void TrayIcon::showEntryShortcut(const QString &name, const QKeySequence &keys)
{
    if (auto entry = findChild<QAction *>(name, Qt::FindDirectChildrenOnly)) {
        entry->setShortcut(keys);
    }
}

void TrayIcon::showCountdown(int seconds)
{
    countingDown = seconds > 0;
    if (countingDown) {
        setToolTipTitle(i18np("Vistrel: capturing in 1 second", "Vistrel: capturing in %1 seconds", seconds));
        setToolTipSubTitle(i18n("Left click to cancel"));
        setIconByPixmap(countdownIcon(seconds));
    } else {
        setToolTipTitle(programTitle);
        setToolTipSubTitle(idleSubTitle());
        setIconByName(programIconName());
    }
}

void TrayIcon::activate(const QPoint &pos)
{
    if (countingDown) {
        Q_EMIT countdownCancelRequested();
        return;
    }
    // Without a countdown the base class handles the click and toggles the associated window.
    KStatusNotifierItem::activate(pos);
}
