// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "proposedfilename.h"

#include "filenamepattern.h"

#include <KConfigGroup>
#include <KSharedConfig>

#include <algorithm>

namespace
{
// Expands a pattern into a file name and keeps the running count in the state config. make() only
// reads the count, and written() stores it once the name is used: with 7 stored, two proposals in
// a row both get 8 until one is written.
const QString stateGroup = QStringLiteral("FileNames");
const QString lastCountKey = QStringLiteral("LastCount");

KConfigGroup state()
{
    return KSharedConfig::openStateConfig()->group(stateGroup);
}
}

ProposedFileName ProposedFileName::make(const QString &pattern, const QString &windowTitle, const QDateTime &when)
{
    ProposedFileName proposal;
    const int count = nextCount();
    proposal.proposed = FileNamePattern::expand(pattern, {when, count, windowTitle});
    // Without a counter in the pattern the count stays unset, and written() then leaves the stored
    // one alone.
    if (FileNamePattern::usesCounter(pattern)) {
        proposal.count = count;
    }
    return proposal;
}

QString ProposedFileName::name() const
{
    return proposed;
}

void ProposedFileName::written(const QString &writtenName) const
{
    if (!count || proposed.isEmpty() || writtenName != proposed) {
        return;
    }
    KConfigGroup group = state();
    // Written twice (saved, then uploaded), a name counts once.
    group.writeEntry(lastCountKey, std::max(*count, group.readEntry(lastCountKey, 0)));
    group.sync();
}

int ProposedFileName::nextCount()
{
    // With nothing stored yet, the first count is 1.
    return state().readEntry(lastCountKey, 0) + 1;
}
