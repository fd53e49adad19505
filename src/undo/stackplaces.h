// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QList>

class AnnotationStore;
class VistrelGraphicsItem;

// Where each of the items lies in the store's stack (0 is the bottom).
QList<int> stackIndexesOf(const AnnotationStore *store, const QList<VistrelGraphicsItem *> &items);

// Puts items back at the stack places they had, lowest place first, so that
// every place exists when its item goes in.
void insertAtStackIndexes(AnnotationStore *store, const QList<VistrelGraphicsItem *> &items, const QList<int> &stackIndexes);
