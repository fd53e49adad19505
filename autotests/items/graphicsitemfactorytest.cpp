// SPDX-FileCopyrightText: 2026 Vistrel contributors
// SPDX-License-Identifier: GPL-2.0-or-later

#include "graphicsitemfactory.h"
#include "arrowgraphicsitem.h"
#include "boxgraphicsitem.h"
#include "boxtextgraphicsitem.h"
#include "ellipsegraphicsitem.h"
#include "numbereditem.h"
#include "vistrelgraphicsitem.h"

#include <QGraphicsRectItem>
#include <QPointer>
#include <QTest>

// Classes of the kinds the factory has to tell apart.
class DragProbe : public VistrelGraphicsItem
{
    Q_OBJECT

public:
    // Q_INVOKABLE puts this constructor into the class's meta-object, where
    // QMetaObject::newInstance() can find it. Without it the class could still be registered, as
    // SealedProbe is, but the factory could make no items from it.
    Q_INVOKABLE explicit DragProbe(QGraphicsItem *parent = nullptr)
        : VistrelGraphicsItem(new QGraphicsRectItem, parent)
    {
    }
    // Both points are ignored. The override is here because the probe has to be a complete class,
    // and it takes no part in the factory's lookups.
    void createShape(const QPointF &, const QPointF &) override
    {
        setCreated();
    }
    // The copy is a fresh probe, and neither the created state nor any property value is carried
    // over to it.
    VistrelGraphicsItem *copy() const override
    {
        return new DragProbe;
    }
};

// Only Q_OBJECT sets this class apart from its base: it gives the class its own meta-object and so
// its own className(). Without the macro its instances would report "DragProbe", and the two
// prototypes would claim the same name.
class DerivedDragProbe : public DragProbe
{
    Q_OBJECT

public:
    // Meta-object constructors are not inherited, so the derived class has to declare its own as
    // invokable.
    Q_INVOKABLE explicit DerivedDragProbe(QGraphicsItem *parent = nullptr)
        : DragProbe(parent)
    {
    }
};

// No invokable constructor: the meta-object cannot make one.
class SealedProbe : public DragProbe
{
    Q_OBJECT

public:
    explicit SealedProbe(QGraphicsItem *parent = nullptr)
        : DragProbe(parent)
    {
    }
};

// Checks the factory as a registry from class name to prototype. A prototype goes in through
// registerPrototype(), which returns the name it is filed under, and that name then leads to the
// prototype, its creation policy and new items. Every test makes its own factory, so no
// registration carries over from one test to the next.
class GraphicsItemFactoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorTools_data();
    void editorTools();
    void registersUnderMostDerivedName();
    void unknownNames_data();
    void unknownNames();
    void nullPrototypeRegistersNothing();
    void classWithoutInvokableConstructor();
    void prototypesAreReleasedLater();
};

// The policy travels as an int, so the enum needs no meta-type of its own for the column. Four
// tools are created by dragging; NumberedItem is the one created by the press alone.
void GraphicsItemFactoryTest::editorTools_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("policy");
    QTest::newRow("arrow") << QStringLiteral("ArrowGraphicsItem") << int(GraphicsItemFactory::CreateOnDrag);
    QTest::newRow("box") << QStringLiteral("BoxGraphicsItem") << int(GraphicsItemFactory::CreateOnDrag);
    QTest::newRow("text box") << QStringLiteral("BoxTextGraphicsItem") << int(GraphicsItemFactory::CreateOnDrag);
    QTest::newRow("ellipse") << QStringLiteral("EllipseGraphicsItem") << int(GraphicsItemFactory::CreateOnDrag);
    QTest::newRow("numbered") << QStringLiteral("NumberedItem") << int(GraphicsItemFactory::CreateOnPress);
}

void GraphicsItemFactoryTest::editorTools()
{
    QFETCH(QString, className);
    QFETCH(int, policy);

    GraphicsItemFactory factory;
    // All five are registered for every row, so each lookup has to pick the right prototype among
    // the others.
    const QList<VistrelGraphicsItem *> prototypes = {new ArrowGraphicsItem,
                                                     new BoxGraphicsItem,
                                                     new BoxTextGraphicsItem,
                                                     new EllipseGraphicsItem,
                                                     new NumberedItem};
    QStringList names;
    for (VistrelGraphicsItem *prototype : prototypes) {
        names.append(factory.registerPrototype(prototype));
    }
    QVERIFY(names.contains(className));
    VistrelGraphicsItem *prototype = factory.prototype(className);
    QVERIFY(prototype);
    // metaObject() is virtual, so this is the name of the object's real class and not of the
    // pointer's type.
    QCOMPARE(QString::fromLatin1(prototype->metaObject()->className()), className);
    QCOMPARE(int(factory.creationPolicy(className)), policy);

    // The new item has neither parent nor scene, so nothing else would delete it and the caller
    // has to own it.
    std::unique_ptr<VistrelGraphicsItem> item(factory.newInstance(className));
    QVERIFY(item);
    QVERIFY(item.get() != prototype);
    // Equal meta-object pointers mean exactly the same class; a base or derived class would have
    // another one.
    QCOMPARE(item->metaObject(), prototype->metaObject());
    QVERIFY(!item->parentItem());
    QVERIFY(!item->scene());
    QVERIFY(!item->isCreated());

    // Prototype values are not handed on: a new item has its class's defaults.
    prototype->setProperty("color", QColor(Qt::yellow));
    std::unique_ptr<VistrelGraphicsItem> another(factory.newInstance(className));
    // This item was made after the prototype turned yellow. A factory that cloned its prototype
    // would fail here, while one that runs the constructor passes.
    QVERIFY(another->property("color").value<QColor>() != QColor(Qt::yellow));
}

void GraphicsItemFactoryTest::registersUnderMostDerivedName()
{
    GraphicsItemFactory factory;
    auto *derived = new DerivedDragProbe;
    QCOMPARE(factory.registerPrototype(derived), QStringLiteral("DerivedDragProbe"));
    // A derived class does not stand in for its base.
    QVERIFY(!factory.prototype(QStringLiteral("DragProbe")));
    QCOMPARE(factory.creationPolicy(QStringLiteral("DragProbe")), GraphicsItemFactory::NoCreation);

    auto *base = new DragProbe;
    // Registering the base second must add an entry and leave the derived one alone, so both names
    // are looked up afterwards.
    QCOMPARE(factory.registerPrototype(base), QStringLiteral("DragProbe"));
    QCOMPARE(factory.prototype(QStringLiteral("DragProbe")), base);
    QCOMPARE(factory.prototype(QStringLiteral("DerivedDragProbe")), derived);
}

// With only DragProbe registered, each row is a near miss: names match exactly, with no folding of
// case, no trimming and no walk up the inheritance chain.
void GraphicsItemFactoryTest::unknownNames_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("never registered") << QStringLiteral("EllipseProbe");
    QTest::newRow("lower case") << QStringLiteral("dragprobe");
    QTest::newRow("upper case") << QStringLiteral("DRAGPROBE");
    QTest::newRow("trailing space") << QStringLiteral("DragProbe ");
    QTest::newRow("empty") << QString();
    QTest::newRow("base class name") << QStringLiteral("VistrelGraphicsItem");
}

// An unknown name gives the same answer from all three lookups: no prototype, NoCreation and no
// new item.
void GraphicsItemFactoryTest::unknownNames()
{
    QFETCH(QString, className);
    GraphicsItemFactory factory;
    factory.registerPrototype(new DragProbe);
    QVERIFY(!factory.prototype(className));
    QCOMPARE(factory.creationPolicy(className), GraphicsItemFactory::NoCreation);
    QVERIFY(!factory.newInstance(className));
}

void GraphicsItemFactoryTest::nullPrototypeRegistersNothing()
{
    GraphicsItemFactory factory;
    auto *prototype = new DragProbe;
    // A valid prototype goes in first, so a null registration that replaced or dropped it would
    // show up below.
    factory.registerPrototype(prototype);
    const QString name = factory.registerPrototype(nullptr);
    // isNull() is stricter than isEmpty(): an empty but non-null string would fail.
    QVERIFY(name.isNull());
    QCOMPARE(factory.prototype(QStringLiteral("DragProbe")), prototype);
    QVERIFY(!factory.prototype(QString()));
}

void GraphicsItemFactoryTest::classWithoutInvokableConstructor()
{
    GraphicsItemFactory factory;
    QCOMPARE(factory.registerPrototype(new SealedProbe), QStringLiteral("SealedProbe"));
    // A policy other than NoCreation does not promise that newInstance() succeeds, so callers have
    // to test its result for null.
    QCOMPARE(factory.creationPolicy(QStringLiteral("SealedProbe")), GraphicsItemFactory::CreateOnDrag);
    QVERIFY(!factory.newInstance(QStringLiteral("SealedProbe")));
}

void GraphicsItemFactoryTest::prototypesAreReleasedLater()
{
    // QPointer turns null when its object is destroyed, which lets the test see when each
    // prototype goes without touching freed memory.
    QPointer<VistrelGraphicsItem> first = new DragProbe;
    QPointer<VistrelGraphicsItem> replacement = new DragProbe;
    QPointer<VistrelGraphicsItem> other = new DerivedDragProbe;
    {
        GraphicsItemFactory factory;
        factory.registerPrototype(first);
        factory.registerPrototype(first);
        // This has the same class name as first and takes over its entry, whereas other has a name
        // of its own.
        factory.registerPrototype(replacement);
        factory.registerPrototype(other);
        QCOMPARE(factory.prototype(QStringLiteral("DragProbe")), replacement.data());
        // Objects passed to deleteLater() wait for a DeferredDelete event, which processEvents()
        // does not deliver. Sending that event type explicitly makes the deletion happen at this
        // line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A replaced prototype goes, the registered ones stay; registering the same one twice keeps it.
        QVERIFY(first.isNull());
        QVERIFY(replacement);
        QVERIFY(other);
    }
    // The factory is gone by now, yet its prototypes are still alive: its destructor only
    // schedules their deletion, and the next event delivery carries it out.
    QVERIFY(replacement);
    QVERIFY(other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(replacement.isNull());
    QVERIFY(other.isNull());
}

QTEST_MAIN(GraphicsItemFactoryTest)

#include "graphicsitemfactorytest.moc"
